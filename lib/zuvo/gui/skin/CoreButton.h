// The skinned push button core: mouse enter, leave, press and release drive
// the four button skin states (0 normal, 1 hover, 2 down, 3 disabled) and a
// left-button release clicks.
#ifndef ZUVO_GUI_SKIN_COREBUTTON_H
#define ZUVO_GUI_SKIN_COREBUTTON_H

#include "zuvo/gui/controls/Button.h"
#include "zuvo/gui/skin/CoreWindow.h"

namespace zuvo {
namespace gui {
namespace skin {

class IButtonSkin;

class ZUVO_API CCoreButton : public CCoreWindow, public virtual ICoreButton {
public:
    // Copies the facade's button listeners with their holds; the facade is
    // not held (it owns the core).
    CCoreButton(IButton* button, TConstOptArg<IValueList> options);
    ~CCoreButton() override;

    void addButtonListenerStrong(IButtonListener* listener) override;
    void addButtonListenerWeak(IButtonListener* listener) override;
    bool removeButtonListener(IButtonListener* listener) override;

    int getState() const { return m_state; }
    int getEnabledState() const { return m_enabledState; }

    void setState(int state);
    void setEnabledState(int state);
    void updateActiveLayers(bool repaint, int previousState);
    // Listeners newest first, then the facade's clicked handlers.
    void notifyButtonClicked();

protected:
    void updateActiveLayers(bool repaint) override;
    void onSkinChanged() override;
    unsigned int calcEventMask() const override;
    void setTextImpl(String const& text) override;
    void setEnabledImpl(bool enabled) override;
    void paintUnskinned(IDraw& draw) override;
    CLayoutSize layoutGetDesiredSizeUnskinned(int sizeType) const override;
    void virtualWindowHandleMouseButtonEventImpl(IMouseButtonEvent const& event) override;
    void virtualWindowHandleMouseCrossEventImpl(IMouseCrossEvent const& event) override;

private:
    IButton* m_button;
    int m_state;
    int m_enabledState;
    PC<IButtonSkin> m_buttonSkin;
    TFrailArray<IButtonListener> m_buttonListeners;
};

class ZUVO_API CCoreButtonFactory : public CObject, public virtual ICoreButtonFactory {
public:
    PT<ICoreButton> createCoreButton(IButton* facade, TConstOptArg<IValueList> options) override;
};

} // namespace skin
} // namespace gui
} // namespace zuvo

#endif
