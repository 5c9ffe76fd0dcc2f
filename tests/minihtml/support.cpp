#include "minihtml/support.h"

#include <tinyxml.h>

namespace htmltest {

P<CFakeFontFactory>& fakeFontFactory() {
    static P<CFakeFontFactory> factory = newObj<CFakeFontFactory>();
    return factory;
}

P<gui::IFont>& defaultFont() {
    static P<gui::IFont> font = newObj<CStyledFont>("Default", 13, 0);
    return font;
}

PT<gui::IFont> CDefaultFontWindowSystem::getDefaultFont() {
    return PT<gui::IFont>(defaultFont().get());
}

void installFakeFontFactory() {
    gui::IFontFactory::getGlobalInstance() = fakeFontFactory();
}

void releaseGlobals() {
    fakeFontFactory() = nullptr;
    defaultFont() = nullptr;
}

SHtml::SHtml()
    : control(newObj<CHTMLControl>(frame.frame.get(), nullptr, 1)), images(newObj<CRecordingImageManager>()),
      links(newObj<CRecordingLinkHandler>()) {
    control->setImageManager(images);
    control->setLinkHandler(links);
    P<CFakeFontFactory> fonts = fakeFontFactory();
    fonts->calls.clear();
    fonts->asked.clear();
    fonts->installed.clear();
    fonts->real = nullptr;
    fonts->throwOnStyle = -1;
}

SHtml::~SHtml() {
    control->setImageManager(nullptr);
    control->clear();
}

bool SHtml::load(char const* text) {
    CParser parser(control.get());
    return parser.fromString(text);
}

bool SHtml::loadElement(TiXmlElement* root) {
    CParser parser(control.get());
    return parser.fromElement(root);
}

std::vector<CHTMLElement*> chainOf(CHTMLControl* control) {
    std::vector<CHTMLElement*> out;
    for (CFlowElement* e = control->getFirstElement(); e; e = e->getNext()) {
        out.push_back(dynamic_cast<CHTMLElement*>(e));
    }
    return out;
}

std::string describe(CHTMLControl* control, bool keepAll) {
    std::string out;
    for (CHTMLElement* e : chainOf(control)) {
        std::string word;
        if (CHTMLText* text = dynamic_cast<CHTMLText*>(e)) {
            word = text->skipAtLineBegin() ? "_" : "'" + str8(text->getText()) + "'";
        } else if (e->getType() == CHTMLElement::TypeLineBreak) {
            word = (e->skipAtLineBegin() ? "br" : "BR") + std::to_string(e->getHeight());
        } else if (e->getType() == CHTMLElement::TypeEndAnchorExpansion) {
            if (e->getEndAnchorExpansionID() == -1 && !keepAll) continue;
            word = "/" + std::to_string(e->getEndAnchorExpansionID());
        } else if (CHTMLListItemSymbol* symbol = dynamic_cast<CHTMLListItemSymbol*>(e)) {
            word = "[" + str8(symbol->getText()) + "]";
        } else if (CHTMLImageAnimation* animation = dynamic_cast<CHTMLImageAnimation*>(e)) {
            word = "ANIM(" + str8(animation->getSrc()) + ")";
        } else if (CHTMLImage* image = dynamic_cast<CHTMLImage*>(e)) {
            word = "IMG(" + str8(image->getSrc()) + ")";
        } else {
            word = "?";
        }
        out += (out.empty() ? "" : " ") + word;
    }
    return out;
}

std::string runs(CHTMLControl* control) {
    std::string out;
    for (CHTMLText* text : textsOf(control)) {
        if (text->skipAtLineBegin()) continue;
        out += (out.empty() ? "" : "|") + str8(text->getText());
    }
    return out;
}

std::vector<CHTMLText*> textsOf(CHTMLControl* control) {
    std::vector<CHTMLText*> out;
    for (CHTMLElement* e : chainOf(control)) {
        if (CHTMLText* text = dynamic_cast<CHTMLText*>(e)) out.push_back(text);
    }
    return out;
}

std::vector<CHTMLListItemSymbol*> symbolsOf(CHTMLControl* control) {
    std::vector<CHTMLListItemSymbol*> out;
    for (CHTMLElement* e : chainOf(control)) {
        if (CHTMLListItemSymbol* symbol = dynamic_cast<CHTMLListItemSymbol*>(e)) out.push_back(symbol);
    }
    return out;
}

} // namespace htmltest
