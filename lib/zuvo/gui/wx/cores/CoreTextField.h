// The text field core of the wxWidgets back-end: a native wxStaticText for a
// toolkit text field, one line of text the user cannot edit. For the back-end
// only: it includes wxWidgets headers.
#ifndef ZUVO_GUI_WX_CORES_CORETEXTFIELD_H
#define ZUVO_GUI_WX_CORES_CORETEXTFIELD_H

#include "zuvo/gui/controls/TextField.h"
#include "zuvo/gui/wx/CoreWindow.h"

class wxStaticText;

namespace zuvo {
namespace gui {
namespace wx {

// The label is made with the next child ID of the parent's content core, an
// empty text at (0, 0), 0 by 0, with wxST_NO_AUTORESIZE only, shown as the
// field is; its size comes from the layout alone. The alignment lives in the
// label's style bits (0 left, 1 wxALIGN_CENTRE, 2 wxALIGN_RIGHT, any other
// value left). Every window operation is the window core's. Used on the GUI
// thread only.
class ZUVO_API CCoreTextField : public CCoreWindow, public virtual ICoreTextField {
public:
    // Throws CCastError when the field's parent has a content window of
    // another back-end and CInvalidObjectStateError when there is no native
    // parent, before any native window is made. The options are not read.
    static PT<CCoreTextField> newInstance(ITextField* field, IWXWindowSystem* windowSystem,
                                          TConstOptArg<IValueList> options);
    // Applies the field's alignment.
    CCoreTextField(ITextField* field, IWXWindowSystem* windowSystem, wxStaticText* control);
    ~CCoreTextField() override;

    // Sets the style bits and aligns the native label; no repaint, no layout.
    void setTextAlign(int align) override;
    // Read back from the style bits; 0 without the label.
    int getTextAlign() const override;

protected:
    // Maximum (-1, -1); minimum and preferred the current text's width in the
    // window's font by the font's ascent plus descent, measured at each call.
    CLayoutSize layoutGetDesiredSizeImpl(int sizeType) const override;
    // Leaves the size as it is.
    void validateSizeImpl(CSize& size) const override;

private:
    wxStaticText* getStaticText() const;
};

class ZUVO_API CCoreTextFieldFactory : public CObject, public virtual ICoreTextFieldFactory {
public:
    // The window system is not held: it holds the factory.
    explicit CCoreTextFieldFactory(IWXWindowSystem* windowSystem);
    ~CCoreTextFieldFactory() override;

    PT<ICoreTextField> createCoreTextField(ITextField* field, TConstOptArg<IValueList> options) override;

private:
    IWXWindowSystem* m_windowSystem;
};

} // namespace wx
} // namespace gui
} // namespace zuvo

#endif
