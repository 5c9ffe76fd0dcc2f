// The text area core of the wxWidgets back-end: a native wxStaticText for a
// toolkit text area, a text the user cannot edit on as many lines as the
// width the layout gives it needs. For the back-end only: it includes
// wxWidgets headers.
#ifndef ZUVO_GUI_WX_CORES_CORETEXTAREA_H
#define ZUVO_GUI_WX_CORES_CORETEXTAREA_H

#include "zuvo/gui/controls/TextArea.h"
#include "zuvo/gui/wx/CoreWindow.h"

class wxStaticText;

namespace zuvo {
namespace gui {
namespace wx {

// The label is made with the next child ID of the parent's content core, an
// empty text at (0, 0), 0 by 0, with wxST_NO_AUTORESIZE and the area's
// alignment bits, shown as the area is. The label gets the text unchanged:
// line breaks are computed here only for the desired height, and the label is
// never wrapped.
//
// The core asks for no width. Its height needs a settled width, so it takes
// part in a layout in two passes: after layoutBegin its minimum and preferred
// heights are not final; the first layoutContinue with a final width makes
// them final and asks for one more pass, in which the height for that width is
// asked. Heights are computed once per size type and width. Used on the GUI
// thread only.
class ZUVO_API CCoreTextArea : public CCoreWindow, public virtual ICoreTextArea {
public:
    // Throws CCastError when the area's parent has a content window of
    // another back-end and CInvalidObjectStateError when there is no native
    // parent, before any native window is made. The options are not read.
    static PT<CCoreTextArea> newInstance(ITextArea* area, IWXWindowSystem* windowSystem,
                                         TConstOptArg<IValueList> options);
    // Applies the area's alignment, with a repaint.
    CCoreTextArea(ITextArea* area, IWXWindowSystem* windowSystem, wxStaticText* control);
    ~CCoreTextArea() override;

    // Sets the style bits, aligns the native label and repaints it whole.
    void setTextAlign(int align) override;
    // Read back from the style bits; 0 without the label.
    int getTextAlign() const override;

    // Where the line that starts at text ends (lineEnd, relative to text, the
    // break character left out) and where the next one starts (nextStart).
    // Lines break at the terminating zero, line feed, carriage return, blank
    // and tab; a carriage return with a line feed is one break. The first
    // break of a line is always taken, so a word wider than the width makes a
    // line of its own; a later one only while the text before it is no wider
    // than the width. The search ends at the terminating zero or after length
    // characters, whichever comes first.
    void findLineEnd(int& lineEnd, int& nextStart, wchar_t const* text, int length, IWXFont const* font,
                     int width) const;
    // At least 1: an empty text, or a width below 1, takes one line. A text
    // that ends with one line feed has no empty last line.
    int calcLineCountFromWidth(String const& text, int width, IWXFont const* font) const;
    // The line count times the height of "QAY" in the font.
    int calcHeightFromWidth(String const& text, int width, IWXFont const* font) const;
    // In the window's font; throws CCastError for a font of another back-end.
    int calcHeightFromWidth(String const& text, int width) const;

protected:
    // The window core's, then the cached heights are dropped and not final,
    // and no width is known.
    void layoutBeginImpl() override;
    // A new width drops the cached heights; a final width makes the heights
    // final and reports one more pass when that changed a flag.
    bool layoutContinueImpl(bool force) override;
    // Maximum (-1, -1); minimum and preferred width 0 and the text's height at
    // the current layout width.
    CLayoutSize layoutGetDesiredSizeImpl(int sizeType) const override;

private:
    wxStaticText* getStaticText() const;

    // The last width seen by layoutContinue; -1 for none since layoutBegin.
    int m_lastLayoutWidth;
    // Per size type 0 and 1: whether the cached size is up to date, and the
    // size.
    mutable bool m_cached[2];
    mutable CLayoutSize m_cachedSizes[2];
};

class ZUVO_API CCoreTextAreaFactory : public CObject, public virtual ICoreTextAreaFactory {
public:
    // The window system is not held: it holds the factory.
    explicit CCoreTextAreaFactory(IWXWindowSystem* windowSystem);
    ~CCoreTextAreaFactory() override;

    PT<ICoreTextArea> createCoreTextArea(ITextArea* area, TConstOptArg<IValueList> options) override;

private:
    IWXWindowSystem* m_windowSystem;
};

} // namespace wx
} // namespace gui
} // namespace zuvo

#endif
