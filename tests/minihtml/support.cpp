/*
 * Gives the parser's tests a control to load HTML into and turns the resulting elements into short
 * strings to compare. An SHtml builds its control in a frame of fake window cores, load parses
 * into that control, and describe, runs and the other readers walk the element chain through
 * chainOf. Text is measured by the fakes unless real widths are asked for; then the core factories
 * are replaced by ones that measure wx fonts through a memory DC. The fake font factory and the
 * default font are shared by the whole process: each new SHtml resets the factory's records and
 * settings, and releaseGlobals ends the use of both.
 */
#include "minihtml/support.h"

#include <tinyxml.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "zuvo/gui/wx/Font.h"

namespace htmltest {

// Returned by reference so that releaseGlobals can empty it. The static is initialised only once,
// so after that the function returns null and doesn't make a new factory.
P<CFakeFontFactory>& fakeFontFactory() {
    static P<CFakeFontFactory> factory = newObj<CFakeFontFactory>();
    return factory;
}

P<gui::IFont>& defaultFont() {
    static P<gui::IFont> font = newObj<CStyledFont>("Default", 13, 0);
    return font;
}

// Hands out the one shared font, so repeated calls give the same object and tests may compare
// pointers.
PT<gui::IFont> CDefaultFontWindowSystem::getDefaultFont() {
    return PT<gui::IFont>(defaultFont().get());
}

PT<gui::IMouseCursor> CDefaultFontWindowSystem::getDefaultMouseCursor(int number) {
    // Twelve cursors exist, numbered 0 to 11; -1 or 12 gives null.
    if (number < 0 || number > 11) return nullptr;
    // Made at the first request and then kept, so a cursor can be recognised by its pointer.
    if (!m_cursors[number]) m_cursors[number] = newObj<CNumberedCursor>(number);
    return PT<gui::IMouseCursor>(m_cursors[number].get());
}

void installFakeFontFactory() {
    gui::IFontFactory::getGlobalInstance() = fakeFontFactory();
}

// Drops the references held by the two function statics while wx is still running, rather than at
// static destruction, which comes after wxEntryCleanup. No SHtml may be made afterwards, since its
// constructor uses the factory.
void releaseGlobals() {
    fakeFontFactory() = nullptr;
    defaultFont() = nullptr;
}

CSize measureWx(String const& text, gui::IFont const* font, bool fullLineHeight) {
    gui::wx::IWXFont const* native = dynamic_cast<gui::wx::IWXFont const*>(font);
    // A font that isn't backed by wx can't be measured here and gives 0 x 0.
    if (!native) return CSize(0, 0);
    // A memory DC needs a selected bitmap before it can measure. Its 8 x 8 pixels don't limit the
    // extent of the text.
    wxBitmap bitmap(8, 8);
    wxMemoryDC dc(bitmap);
    wxFont const wxf = native->getWxFont();
    // Kept in a local because the pointer passed below leads into its buffer. The wxString
    // constructor reads up to the terminating zero.
    String const wide = toWCharZ(text);
    int width = 0, height = 0;
    dc.GetTextExtent(wxString(reinterpret_cast<wchar_t const*>(wide->getData())), &width, &height, nullptr, nullptr,
                     &wxf);
    dc.SelectObject(wxNullBitmap);
    // The height wx measured gives way to the font's own ascent plus descent; the width stays.
    if (fullLineHeight) height = font->getAscent() + font->getDescent();
    return CSize(width, height);
}

// The current factory is saved in the initialiser list, before the body replaces it with a new one
// from the creation function. Scopes of this kind have to end in reverse order, or an outer
// factory is not the one restored.
SRealFontFactory::SRealFontFactory() : previous(gui::IFontFactory::getGlobalInstance()) {
    gui::IFontFactory::getGlobalInstance() = gui::IFontFactory::creationFunction()();
}

SRealFontFactory::~SRealFontFactory() {
    gui::IFontFactory::getGlobalInstance() = previous;
}

namespace {

// Fake cores that measure wx fonts for real.
template <class Base, class Facade> class CWxMeasuringCore : public Base {
public:
    CWxMeasuringCore(Facade* facade, gui_test::CCoreLog* log, std::string const& name) : Base(facade, log, name) {}
    CSize calcTextSize(String const& text, TConstOptArg<gui::IFont> font, bool fullLineHeight) const override {
        // Only wx fonts are measured for real. The cast also gives null when there is no font, so
        // that case goes to the fake's own calculation as well.
        if (dynamic_cast<gui::wx::IWXFont const*>(font.get())) return measureWx(text, font.get(), fullLineHeight);
        return Base::calcTextSize(text, font, fullLineHeight);
    }
};

// One object serves as factory for both kinds of core, and the cores it makes write to the log it
// was given.
class CWxMeasuringFactory : public CObject,
                            public virtual gui::ICoreScrollPanelFactory,
                            public virtual gui::ICoreCanvasWindowFactory {
public:
    CWxMeasuringFactory(gui_test::CCoreLog* log, std::string const& name) : log(log), name(name) {}
    PT<gui::ICoreScrollPanel> createCoreScrollPanel(gui::IScrollPanel* facade, TConstOptArg<IValueList>) override {
        return newObj<CWxMeasuringCore<gui_test::CFakeCoreScrollPanel, gui::IScrollPanel> >(facade, log.get(), name);
    }
    PT<gui::ICoreCanvasWindow> createCoreCanvasWindow(gui::ICanvasWindow* facade, TConstOptArg<IValueList>) override {
        return newObj<CWxMeasuringCore<gui_test::CFakeCoreCanvasWindow, gui::ICanvasWindow> >(facade, log.get(),
                                                                                              name);
    }
    P<gui_test::CCoreLog> log;
    std::string name;
};

P<CHTMLControl> makeControl(gui_test::SContainerFrame& frame, bool realWidths) {
    if (realWidths) {
        // The factories are exchanged before the control is made, so that the windows it creates
        // get measuring cores. Each cast names the interface whose type is being removed or added,
        // as one object can implement several.
        gui::IWindowSystem* system = frame.ui.gui.system;
        system->removeSubSystem(gui::ICoreScrollPanelFactory::SysType,
                                static_cast<gui::ICoreScrollPanelFactory*>(frame.containers.containers.get()));
        system->removeSubSystem(gui::ICoreCanvasWindowFactory::SysType,
                                static_cast<gui::ICoreCanvasWindowFactory*>(frame.ui.controls.get()));
        // Takes over the frame's log and system name, so calls of the measuring cores are recorded
        // where those of the plain fakes would be.
        P<CWxMeasuringFactory> measuring =
            newObj<CWxMeasuringFactory>(frame.ui.gui.factory->log.get(), frame.ui.gui.system->name);
        system->addSubSystem(gui::ICoreScrollPanelFactory::SysType,
                             static_cast<gui::ICoreScrollPanelFactory*>(measuring.get()));
        system->addSubSystem(gui::ICoreCanvasWindowFactory::SysType,
                             static_cast<gui::ICoreCanvasWindowFactory*>(measuring.get()));
    }
    return newObj<CHTMLControl>(frame.frame.get(), nullptr, 1);
}

} // namespace

// The frame has to be initialised before the control, which is built inside it; members are
// initialised in the order of their declaration, not of this list.
SHtml::SHtml(bool realWidths)
    : control(makeControl(frame, realWidths)), images(newObj<CRecordingImageManager>()),
      links(newObj<CRecordingLinkHandler>()) {
    control->setImageManager(images);
    control->setLinkHandler(links);
    P<CFakeFontFactory> fonts = fakeFontFactory();
    // The factory outlives each test, so what an earlier one recorded or set is cleared. This
    // happens after the control is made, so font calls from its construction don't count either.
    fonts->calls.clear();
    fonts->asked.clear();
    fonts->installed.clear();
    fonts->real = nullptr;
    fonts->throwOnStyle = -1;
}

SHtml::~SHtml() {
    // The manager is detached first, so that clearing the elements can't reach it through the
    // control.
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

// Collects the chain in document order as borrowed pointers that hold no reference. A flow element
// that is no CHTMLElement keeps its place as a null entry.
std::vector<CHTMLElement*> chainOf(CHTMLControl* control) {
    std::vector<CHTMLElement*> out;
    for (CFlowElement* e = control->getFirstElement(); e; e = e->getNext()) {
        out.push_back(dynamic_cast<CHTMLElement*>(e));
    }
    return out;
}

// Writes one word per element, separated by spaces. A text "a", a text skipped at the line's
// beginning and a break 13 high that isn't skipped there give 'a' _ BR13.
std::string describe(CHTMLControl* control, bool keepAll) {
    std::string out;
    for (CHTMLElement* e : chainOf(control)) {
        std::string word;
        if (CHTMLText* text = dynamic_cast<CHTMLText*>(e)) {
            word = text->skipAtLineBegin() ? "_" : "'" + str8(text->getText()) + "'";
        } else if (e->getType() == CHTMLElement::TypeLineBreak) {
            word = (e->skipAtLineBegin() ? "br" : "BR") + std::to_string(e->getHeight());
        } else if (e->getType() == CHTMLElement::TypeEndAnchorExpansion) {
            // An ID of -1 is left out unless keepAll is set; continuing here also avoids a stray
            // space.
            if (e->getEndAnchorExpansionID() == -1 && !keepAll) continue;
            word = "/" + std::to_string(e->getEndAnchorExpansionID());
        } else if (CHTMLListItemSymbol* symbol = dynamic_cast<CHTMLListItemSymbol*>(e)) {
            // The animation is tested before the image, since an animation that is also an image
            // would otherwise be written as IMG.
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

// Joins the texts that aren't skipped at a line's beginning, so "a", a skipped space and "b" give
// a|b, which shows where the parser split the text.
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
