// What the parser's tests share: fake fonts with style bits, a recording font
// factory, a window system whose default font is 13 pixels high, a recording
// image manager, an HTML control in a linked frame, and readers of the
// element chain.
#ifndef TESTS_MINIHTML_SUPPORT_H
#define TESTS_MINIHTML_SUPPORT_H

#include <set>
#include <string>
#include <vector>

#include "minihtml/HTMLControl.h"
#include "minihtml/HTMLElement.h"
#include "minihtml/HTMLImage.h"
#include "minihtml/HTMLListItemSymbol.h"
#include "minihtml/HTMLMap.h"
#include "minihtml/HTMLText.h"
#include "minihtml/Parser.h"
#include "minihtml/Style.h"
#include "zuvo/core/Errors.h"
#include "zuvo/gui/drawing/Font.h"
#include "zuvo/gui/imaging/PixelFormat.h"
#include "zuvo/gui/imaging/RGBAImage.h"

#include "zuvo/gui/containers/ContainerTests.h"
#include "zuvo/gui/support/FakeFont.h"
#include "zuvo/gui/support/FakeWindowSystem.h"

namespace htmltest {

using namespace zuvo;
using namespace minihtml;

inline std::string str8(String const& text) {
    return gui_test::textOf(text);
}

// A fake font (6 pixels a character) with a face name and style bits.
class CStyledFont : public gui_test::CFakeFont {
public:
    CStyledFont(std::string const& face, int height, int style)
        : gui_test::CFakeFont(6, height - height / 4, height / 4, 0, face), style(style) {}
    int getStyle() const override { return style; }
    int style;
};

// Makes CStyledFonts of the asked face, height and style and logs each call
// as "face/height/style". Faces in `installed` are installed; with useReal the
// wx factory answers instead. A style in throwOnStyle makes it throw.
class CFakeFontFactory : public CObject, public virtual gui::IFontFactory {
public:
    PT<gui::IFont> createFont(String const& name, int height, int style, int, TConstOptArg<IValueList>) override {
        calls.push_back(str8(name) + "/" + std::to_string(height) + "/" + std::to_string(style));
        if (throwOnStyle >= 0 && style == throwOnStyle) {
            throw CInvalidArgError(String("no such font"), String(nil), nullptr, nullptr);
        }
        return newObj<CStyledFont>(str8(name), height, style);
    }
    bool isFontInstalled(String const& name) override {
        asked.push_back(str8(name));
        if (real) return real->isFontInstalled(name);
        return installed.count(str8(name)) > 0;
    }

    std::vector<std::string> calls;
    std::vector<std::string> asked;
    std::set<std::string> installed;
    P<gui::IFontFactory> real;
    int throwOnStyle = -1;
};

// A default mouse cursor that knows its number.
class CNumberedCursor : public CObject, public virtual gui::IMouseCursor {
public:
    explicit CNumberedCursor(int number) : number(number) {}
    int number;
};

// The number of a window's cursor; -1 for none or one of another kind.
inline int cursorNumber(gui::IWindow const* window) {
    P<gui::IMouseCursor> cursor = window->getMouseCursor();
    CNumberedCursor const* numbered = dynamic_cast<CNumberedCursor const*>(cursor.get());
    return numbered ? numbered->number : -1;
}

// The default font of documents: 13 high (ascent 10, descent 3); default
// cursors 0 to 11 are numbered cursors.
class CDefaultFontWindowSystem : public gui_test::CFakeWindowSystem {
public:
    PT<gui::IFont> getDefaultFont() override;
    PT<gui::IMouseCursor> getDefaultMouseCursor(int number) override;

private:
    P<gui::IMouseCursor> m_cursors[12];
};

P<CFakeFontFactory>& fakeFontFactory();
P<gui::IFont>& defaultFont();
void installFakeFontFactory();
void releaseGlobals();

// A picture of the size.
inline P<gui::IImage> makeImage(int width, int height) {
    return newObj<gui::CRGBAImage>(CSize(width, height),
                                   gui::CRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24));
}

// Records every request as "url" (with "#n" for a frame of index n, "style"
// for the page style); delivers `image` at once when one is set.
class CRecordingImageManager : public CObject, public virtual CHTMLControl::IImageManager {
public:
    struct Request {
        CHTMLElement* element;
        std::string url;
        IBase* userData;
    };
    void requestImage(CHTMLControl* control, CHTMLElement* element, String const& url, IBase* userData) override {
        requests.push_back(Request{element, str8(url), userData});
        // What the host can already see when it answers from within the call.
        bool inChain = element == nullptr;
        for (CFlowElement* e = control->getFirstElement(); e; e = e->getNext()) inChain = inChain || e == element;
        CImageFrame* asked = dynamic_cast<CImageFrame*>(userData);
        CHTMLImageAnimation* owner = dynamic_cast<CHTMLImageAnimation*>(element);
        bool frameListed = !asked;
        for (int i = 0; owner && asked && i < owner->getFrameCount(); ++i) frameListed = frameListed || owner->getFrame(i) == asked;
        if (!inChain || !frameListed) ++requestedTooEarly;
        std::string line = str8(url);
        if (CImageFrame* frame = dynamic_cast<CImageFrame*>(userData)) line += "#" + std::to_string(frame->getIndex());
        if (dynamic_cast<CStyle*>(userData)) line += "(style)";
        log.push_back(line);
        if (image) {
            bool relayout = true;
            control->deliverImage(element, url, image.get(), userData, relayout);
        }
    }
    void cancelImageRequests(CHTMLControl*) override { ++cancels; }

    std::vector<Request> requests;
    std::vector<std::string> log;
    P<gui::IImage> image;
    int cancels = 0;
    int requestedTooEarly = 0;
};

class CRecordingLinkHandler : public CObject, public virtual CHTMLControl::ILinkHandler {
public:
    void onLinkClicked(CHTMLControl*, String const& url, String const& target) override {
        clicks.push_back(str8(url) + "|" + str8(target));
    }
    std::vector<std::string> clicks;
};

// An HTML control in a linked frame over fake cores, with a recording image
// manager and link handler.
struct SHtml {
    // With realWidths the control's windows measure wx fonts as the screen
    // does (other fonts as the fake cores do).
    explicit SHtml(bool realWidths = false);
    ~SHtml();
    // Parses the text with a parser of its own; the parser's result.
    bool load(char const* text);
    bool loadElement(TiXmlElement* root);

    gui_test::SContainerFrame frame;
    P<CHTMLControl> control;
    P<CRecordingImageManager> images;
    P<CRecordingLinkHandler> links;
};

// The width and height of the text in a wx font on a memory context; the
// height is the font's ascent plus descent when fullLineHeight is set.
CSize measureWx(String const& text, gui::IFont const* font, bool fullLineHeight);

// Makes the process-wide font factory the wx one for its life.
struct SRealFontFactory {
    SRealFontFactory();
    ~SRealFontFactory();
    P<gui::IFontFactory> previous;
};

// The elements of the chain, in order.
std::vector<CHTMLElement*> chainOf(CHTMLControl* control);
// One word per element: a run's text in quotes, "_" for a whitespace
// element, "BR<h>" for a line break ("br<h>" when skipped at line begin),
// "/<id>" for an end marker (left out for -1 unless keepAll), "[text]" for a
// list symbol, "IMG(src)" and "ANIM(src)" for images.
std::string describe(CHTMLControl* control, bool keepAll = false);
// Only the texts of the runs, joined by "|".
std::string runs(CHTMLControl* control);
// The runs' texts of the elements of that type.
std::vector<CHTMLText*> textsOf(CHTMLControl* control);
std::vector<CHTMLListItemSymbol*> symbolsOf(CHTMLControl* control);

// A document whose body holds the content.
inline std::string page(std::string const& content) {
    return "<html><body>" + content + "</body></html>";
}

} // namespace htmltest

#endif
