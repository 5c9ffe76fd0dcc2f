// The skinned check box and select field cores. Both show one of eight states
// made of the checked (selected) flag, the enabled flag, the mouse-inside flag
// and the pressed flag:
//   0 checked normal, 1 checked hover, 2 checked disabled, 3 checking (held),
//   4 unchecked normal, 5 unchecked hover, 6 unchecked disabled, 7 unchecking.
#ifndef ZUVO_GUI_SKIN_CORECHECKFIELDS_H
#define ZUVO_GUI_SKIN_CORECHECKFIELDS_H

#include "zuvo/gui/controls/CheckBox.h"
#include "zuvo/gui/controls/SelectField.h"
#include "zuvo/gui/skin/CoreWindow.h"

namespace zuvo {
namespace gui {
namespace skin {

// What the two cores share: the flags, the state, the layers of the skin
// (of the kind the derived core takes) and the fallback size.
class ZUVO_API CCoreCheckField : public CCoreWindow {
public:
    int getState() const { return m_state; }
    bool isMouseInside() const { return m_mouseInside; }
    bool isPressed() const { return m_pressed; }

    // Computes the state and, when it differs, makes it current.
    void updateState();
    void updateActiveLayers(bool repaint, int previousState);

protected:
    CCoreCheckField(IWindow* window, TConstOptArg<IValueList> options);
    ~CCoreCheckField() override;

    // The derived constructor sets the default skin ID, then calls this with
    // the facade's flag: first state, skin lookup, event mask.
    void initCheckField(bool checked);
    void setFlag(bool checked);
    bool getFlag() const { return m_checked; }
    int calcState() const;
    // The skin cast to the derived core's kind; null for another kind.
    virtual PCT<ISkin> castSkin(ISkin const* skin) const = 0;
    virtual PT<IConstEnum> getStateLayers(int state) const = 0;
    virtual PT<IConstEnum> getTransitionLayers(int from, int to) const = 0;
    // A left-button release on the enabled core, the pressed flag cleared.
    virtual void onRelease() = 0;
    // The mark in the 9 x 9 box; the pen has the text colour.
    virtual void paintMark(IDraw& draw, CRect const& box) = 0;

    void updateActiveLayers(bool repaint) override;
    void onSkinChanged() override;
    unsigned int calcEventMask() const override;
    void setTextImpl(String const& text) override;
    void setEnabledImpl(bool enabled) override;
    void paintUnskinned(IDraw& draw) override;
    CLayoutSize layoutGetDesiredSizeUnskinned(int sizeType) const override;
    void virtualWindowHandleMouseButtonEventImpl(IMouseButtonEvent const& event) override;
    void virtualWindowHandleMouseCrossEventImpl(IMouseCrossEvent const& event) override;

    PC<ISkin> m_fieldSkin;

private:
    int m_state;
    bool m_checked;
    bool m_mouseInside;
    bool m_pressed;
};

class ZUVO_API CCoreCheckBox : public CCoreCheckField, public virtual ICoreCheckBox {
public:
    CCoreCheckBox(ICheckBox* checkBox, TConstOptArg<IValueList> options);
    ~CCoreCheckBox() override;

    void setChecked(bool checked) override;
    bool isChecked() const override;
    // The facade keeps and tells its state listeners; the core keeps none.
    void addCheckBoxStateListenerStrong(ICheckBoxStateListener* listener) override;
    void addCheckBoxStateListenerWeak(ICheckBoxStateListener* listener) override;
    bool removeCheckBoxStateListener(ICheckBoxStateListener* listener) override;

protected:
    PCT<ISkin> castSkin(ISkin const* skin) const override;
    PT<IConstEnum> getStateLayers(int state) const override;
    PT<IConstEnum> getTransitionLayers(int from, int to) const override;
    void onRelease() override;
    void paintMark(IDraw& draw, CRect const& box) override;

private:
    ICheckBox* m_checkBox;
};

// A click selects and never deselects; the fallback mark is a circle, red
// while the button is held.
class ZUVO_API CCoreSelectField : public CCoreCheckField, public virtual ICoreSelectField {
public:
    CCoreSelectField(ISelectField* selectField, TConstOptArg<IValueList> options);
    ~CCoreSelectField() override;

    void setSelected(bool selected) override;
    bool isSelected() const override;

protected:
    PCT<ISkin> castSkin(ISkin const* skin) const override;
    PT<IConstEnum> getStateLayers(int state) const override;
    PT<IConstEnum> getTransitionLayers(int from, int to) const override;
    void onRelease() override;
    void paintMark(IDraw& draw, CRect const& box) override;

private:
    ISelectField* m_selectField;
};

class ZUVO_API CCoreCheckBoxFactory : public CObject, public virtual ICoreCheckBoxFactory {
public:
    PT<ICoreCheckBox> createCoreCheckBox(ICheckBox* facade, TConstOptArg<IValueList> options) override;
};

class ZUVO_API CCoreSelectFieldFactory : public CObject, public virtual ICoreSelectFieldFactory {
public:
    PT<ICoreSelectField> createCoreSelectField(ISelectField* facade, TConstOptArg<IValueList> options) override;
};

} // namespace skin
} // namespace gui
} // namespace zuvo

#endif
