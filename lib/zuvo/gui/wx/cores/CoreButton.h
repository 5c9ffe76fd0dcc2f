// The button core of the wxWidgets back-end: a native wxButton for a toolkit
// button. For the back-end only: it includes wxWidgets headers.
#ifndef ZUVO_GUI_WX_CORES_COREBUTTON_H
#define ZUVO_GUI_WX_CORES_COREBUTTON_H

#include "zuvo/gui/controls/Button.h"
#include "zuvo/gui/wx/CoreWindow.h"

class wxButton;
class wxCommandEvent;

namespace zuvo {
namespace gui {
namespace wx {

// The native button is made at (0, 0), 0 by 0, with style 0 and the next child
// ID of the parent's content core. An ampersand of the toolkit text shows as
// itself and marks no mnemonic. A click tells the button listeners, the one
// added last first, then runs the button's clicked delegates; the click goes
// no further (no handler of the native button or of a parent window sees it).
// The window operations are the window core's. A core given up while its
// native button lives hides the button and has it deleted when wxWidgets is
// next idle. Used on the GUI thread only.
class ZUVO_API CCoreButton : public CCoreWindow, public virtual ICoreButton {
public:
    // Throws CCastError when the button's parent has a content window of
    // another back-end, before any native window is made. The options are not
    // read.
    static PT<CCoreButton> newInstance(IButton* button, IWXWindowSystem* windowSystem,
                                       TConstOptArg<IValueList> options);
    // Takes the button's text (again, through this core's text hook) and its
    // listeners with their holds.
    CCoreButton(IButton* button, IWXWindowSystem* windowSystem, wxButton* native);
    ~CCoreButton() override;

    // A click of the native button is this core's: it is handled here and
    // answered handled; what a listener or delegate throws is written to the
    // debug output. Every other event goes to the window core.
    bool ProcessEvent(wxEvent& event) override;

    // Appended after the last entry; a listener may stand twice. Null is ignored.
    void addButtonListenerStrong(IButtonListener* listener) override;
    void addButtonListenerWeak(IButtonListener* listener) override;
    // The first entry of the listener; false when there is none.
    bool removeButtonListener(IButtonListener* listener) override;

    // Clicks the button from the program: the same listeners and delegates in
    // the same order as a native click; what they throw passes on.
    void onClicked();

protected:
    // Maximum (-1, -1); every other size type the text's extent (the font's
    // ascent and descent high) and the button's frame.
    CLayoutSize layoutGetDesiredSizeImpl(int sizeType) const override;
    // Twice the native edge metrics (16 across and 8 down where unknown) and
    // 8 across, 3 down.
    CSize calcFullSizeFromContentSizeImpl(CSize const& size) const override;
    // The native label has every ampersand doubled; reading halves them again.
    void setTextImpl(String const& text) override;
    String getTextImpl() const override;

    virtual bool handleCommandButtonClickedEvent(wxCommandEvent& event);
    // The button is held while its listeners and delegates run.
    void notifyButtonClicked();

    IButton* getButton() const { return m_button; }

private:
    IButton* m_button;
    TFrailArray<IButtonListener> m_buttonListeners;
};

class ZUVO_API CCoreButtonFactory : public CObject, public virtual ICoreButtonFactory {
public:
    // The window system is not held: it holds the factory.
    explicit CCoreButtonFactory(IWXWindowSystem* windowSystem);
    ~CCoreButtonFactory() override;

    PT<ICoreButton> createCoreButton(IButton* facade, TConstOptArg<IValueList> options) override;

private:
    IWXWindowSystem* m_windowSystem;
};

} // namespace wx
} // namespace gui
} // namespace zuvo

#endif
