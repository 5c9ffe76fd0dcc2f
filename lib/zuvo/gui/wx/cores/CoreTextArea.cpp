#include "zuvo/gui/wx/cores/CoreTextArea.h"

#include <wx/stattext.h>

#include "zuvo/containers/ValueList.h"
#include "zuvo/gui/wx/Font.h"
#include "zuvo/gui/wx/cores/ControlCore.h"
#include "zuvo/gui/wx/cores/NativeParent.h"
#include "zuvo/gui/wx/cores/StaticTextAlign.h"

namespace zuvo {
namespace gui {
namespace wx {

namespace {

bool isHardBreak(wchar_t c) {
    return c == 0 || c == L'\n' || c == L'\r';
}

bool isBreak(wchar_t c) {
    return isHardBreak(c) || c == L' ' || c == L'\t';
}

// Size type 1 has a cache entry of its own; every other cached type is the
// minimum's.
int cacheIndex(int sizeType) {
    return sizeType == 1 ? 1 : 0;
}

} // namespace

PT<CCoreTextArea> CCoreTextArea::newInstance(ITextArea* area, IWXWindowSystem* windowSystem,
                                             TConstOptArg<IValueList>) {
    long const style = staticTextAlignStyle(area->getTextAlign()) | wxST_NO_AUTORESIZE;
    P<IWXCoreWindow> parent;
    wxWindow* parentWindow = findNativeParent(area, parent);
    wxStaticText* control = new wxStaticText();
    control->Create(parentWindow, parent->newChildID(), wxEmptyString, wxPoint(0, 0), wxSize(0, 0), style,
                    wxStaticTextNameStr);
    control->Show(area->isVisible());
    return newObj<CCoreTextArea>(area, windowSystem, control);
}

CCoreTextArea::CCoreTextArea(ITextArea* area, IWXWindowSystem* windowSystem, wxStaticText* control)
    : CCoreWindow(area, windowSystem, control, true), m_lastLayoutWidth(-1), m_cached{false, false} {
    setTextAlign(area->getTextAlign());
}

CCoreTextArea::~CCoreTextArea() {
    releaseControlWindow(getWxWindow());
}

wxStaticText* CCoreTextArea::getStaticText() const {
    return static_cast<wxStaticText*>(getWxWindow());
}

void CCoreTextArea::setTextAlign(int align) {
    wxStaticText* control = getStaticText();
    if (!control) return;
    setStaticTextAlign(control, align);
    control->Refresh(true, nullptr);
}

int CCoreTextArea::getTextAlign() const {
    wxStaticText* control = getStaticText();
    return control ? staticTextAlignFromStyle(control->GetWindowStyleFlag()) : 0;
}

// ---------------------------------------------------------------- line breaking

void CCoreTextArea::findLineEnd(int& lineEnd, int& nextStart, wchar_t const* text, int length,
                                IWXFont const* font, int width) const {
    lineEnd = -1;
    nextStart = -1;
    for (int i = 0;; ++i) {
        wchar_t const c = i < length ? text[i] : 0;
        if (!isBreak(c)) continue;
        int const measured = calcFontTextSize(font, text, i, true).width;
        if (lineEnd != -1 && measured > width) return;
        lineEnd = i;
        nextStart = c == L'\r' && i + 1 < length && text[i + 1] == L'\n' ? i + 2 : i + 1;
        if (isHardBreak(c)) return;
    }
}

int CCoreTextArea::calcLineCountFromWidth(String const& text, int width, IWXFont const* font) const {
    if (width < 1 || text->isNull() || text->isEmpty()) return 1;
    String const wide = toWCharZ(text);
    wchar_t const* position = reinterpret_cast<wchar_t const*>(wide->getData());
    int left = wide->getLength();
    int count = 0;
    while (left > 0) {
        int lineEnd = 0, nextStart = 0;
        findLineEnd(lineEnd, nextStart, position, left, font, width);
        ++count;
        left -= nextStart;
        position += nextStart;
    }
    return count < 1 ? 1 : count;
}

int CCoreTextArea::calcHeightFromWidth(String const& text, int width, IWXFont const* font) const {
    return calcLineCountFromWidth(text, width, font) * calcFontHeight(font);
}

int CCoreTextArea::calcHeightFromWidth(String const& text, int width) const {
    P<IFont> font = getFont();
    IWXFont const* native = cast<IWXFont>(static_cast<IBase const*>(font.get()));
    // No font: no native window, so nothing to measure with.
    if (!native) return 0;
    return calcHeightFromWidth(text, width, native);
}

// ---------------------------------------------------------------- layout

void CCoreTextArea::layoutBeginImpl() {
    CCoreWindow::layoutBeginImpl();
    for (int i = 0; i < 2; ++i) {
        m_cachedSizes[i].widthFinal = true;
        m_cachedSizes[i].heightFinal = false;
        m_cached[i] = false;
    }
    m_lastLayoutWidth = -1;
}

bool CCoreTextArea::layoutContinueImpl(bool force) {
    bool const again = CCoreWindow::layoutContinueImpl(force);
    CLayoutSize const current = getCurrentLayoutSize();
    if (current.width != m_lastLayoutWidth) {
        m_cached[0] = m_cached[1] = false;
        m_lastLayoutWidth = current.width;
    }
    bool changed = false;
    if (current.widthFinal) {
        for (int i = 0; i < 2; ++i) {
            if (m_cachedSizes[i].heightFinal) continue;
            m_cachedSizes[i].heightFinal = true;
            changed = true;
        }
    }
    return again || changed;
}

CLayoutSize CCoreTextArea::layoutGetDesiredSizeImpl(int sizeType) const {
    if (sizeType == 2) return CLayoutSize(-1, -1, true, true);
    int const index = cacheIndex(sizeType);
    if (!m_cached[index]) {
        m_cachedSizes[index].width = 0;
        m_cachedSizes[index].height = calcHeightFromWidth(getText(), getCurrentLayoutSize().width);
        m_cached[index] = true;
    }
    return m_cachedSizes[index];
}

// ---------------------------------------------------------------- factory

CCoreTextAreaFactory::CCoreTextAreaFactory(IWXWindowSystem* windowSystem) : m_windowSystem(windowSystem) {}

CCoreTextAreaFactory::~CCoreTextAreaFactory() {}

PT<ICoreTextArea> CCoreTextAreaFactory::createCoreTextArea(ITextArea* area, TConstOptArg<IValueList> options) {
    return PT<ICoreTextArea>(CCoreTextArea::newInstance(area, m_windowSystem, options));
}

} // namespace wx
} // namespace gui
} // namespace zuvo
