// The skinned cores of the static texts: the one-line text field and the
// multi-line text area. With a field skin every layer of it is shown while the
// window is visible, and its text layers draw the text; without a skin the
// core draws the text itself in its font and text colour.
#ifndef ZUVO_GUI_SKIN_CORETEXTFIELDS_H
#define ZUVO_GUI_SKIN_CORETEXTFIELDS_H

#include "zuvo/gui/controls/TextArea.h"
#include "zuvo/gui/controls/TextField.h"
#include "zuvo/gui/skin/CoreWindow.h"

namespace zuvo {
namespace gui {
namespace skin {

class IFieldSkin;

// One line, placed left (0), centred (1) or right (2) and centred
// vertically; any other alignment draws as left. Unskinned, it wants the size
// of its text. A skin that is no field skin shows nothing.
class ZUVO_API CCoreTextField : public CCoreWindow, public virtual ICoreTextField {
public:
    CCoreTextField(ITextField* textField, TConstOptArg<IValueList> options);
    ~CCoreTextField() override;

    // Kept without a range check; the window is invalidated.
    void setTextAlign(int align) override;
    int getTextAlign() const override;

protected:
    void paintUnskinned(IDraw& draw) override;
    CLayoutSize layoutGetDesiredSizeUnskinned(int sizeType) const override;
    void onSkinChanged() override;
    void updateActiveLayers(bool repaint) override;
    // Repaints at once, also for the text it already has.
    void setTextImpl(String const& text) override;

    int m_textAlign;
    PC<IFieldSkin> m_fieldSkin;
};

// Lines broken at the window's width, drawn from the top edge. Unskinned, it
// claims no width and the height its text needs at the width the layout gave
// it, settled once that width is.
class ZUVO_API CCoreTextArea : public CCoreWindow, public virtual ICoreTextArea {
public:
    CCoreTextArea(ITextArea* textArea, TConstOptArg<IValueList> options);
    ~CCoreTextArea() override;

    void setTextAlign(int align) override;
    int getTextAlign() const override;

protected:
    void paintUnskinned(IDraw& draw) override;
    CLayoutSize layoutGetDesiredSizeUnskinned(int sizeType) const override;
    void onSkinChanged() override;
    void updateActiveLayers(bool repaint) override;
    void setTextImpl(String const& text) override;

    int m_textAlign;
    PC<IFieldSkin> m_fieldSkin;
};

class ZUVO_API CCoreTextFieldFactory : public CObject, public virtual ICoreTextFieldFactory {
public:
    PT<ICoreTextField> createCoreTextField(ITextField* textField, TConstOptArg<IValueList> options) override;
};

class ZUVO_API CCoreTextAreaFactory : public CObject, public virtual ICoreTextAreaFactory {
public:
    PT<ICoreTextArea> createCoreTextArea(ITextArea* textArea, TConstOptArg<IValueList> options) override;
};

} // namespace skin
} // namespace gui
} // namespace zuvo

#endif
