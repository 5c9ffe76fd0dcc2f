// The wait window of the services: a title, one text and a cancel button,
// built from the layout "status".
#ifndef RAR_IZOZ_STATUSWINDOW_H
#define RAR_IZOZ_STATUSWINDOW_H

#include "zuvo/core/Object.h"
#include "zuvo/core/String.h"
#include "zuvo/gui/containers/FrameWindow.h"

namespace zuvo {
class ISignal;
namespace gui {
class IButton;
class IModalFrameWindow;
class ITextArea;
} // namespace gui
} // namespace zuvo

namespace rar_izoz {

// Owns the window tree; it is no window itself and leaves its parent's enabled
// state and focus alone. A cancel sets the flag and the cancel signal; the
// cancel button also ends a modal run with 1. The frame and the button hold
// the object without a reference. GUI thread only.
class ZUVO_API CStatusWindow : public zuvo::CObject, public virtual zuvo::gui::IFrameWindowListener {
public:
    // Raises the builder's error without a layout "status" and CCastError for
    // a control of the wrong kind.
    CStatusWindow(zuvo::TOptArg<zuvo::gui::IWindow> parent, zuvo::String const& title, zuvo::String const& text);
    ~CStatusWindow() override;
    CStatusWindow(CStatusWindow const&) = delete;
    CStatusWindow& operator=(CStatusWindow const&) = delete;

    bool confirmFrameWindowClose(zuvo::gui::IFrameWindow* frame) override;
    void onFrameWindowClose(zuvo::gui::IFrameWindow* frame) override;

    // True centres the frame over the parent and shows it, false hides it;
    // either way one step of the framework's work loop runs afterwards.
    void setVisible(bool visible);
    // Centred relative to the parent; 1 after the cancel button, else the
    // frame's result.
    int doModal();
    void setEnabled(bool enabled);
    void fetchFocus();

    // Null removes the signal.
    void setCancelSignal(zuvo::ISignal* signal);
    zuvo::PT<zuvo::ISignal> getCancelSignal() const;
    bool wasCancelClicked() const { return m_bCancelClicked; }

    // Sets the flag and the signal; touches neither the frame nor a modal run.
    void cancel();
    // The cancel button: cancels and ends a modal run with 1.
    void onCancel(zuvo::gui::IButton* button);

private:
    zuvo::P<zuvo::gui::IModalFrameWindow> m_pFrame;
    zuvo::P<zuvo::gui::ITextArea> m_pText;
    zuvo::P<zuvo::gui::IButton> m_pCancelButton;
    zuvo::P<zuvo::ISignal> m_pCancelSignal;
    bool m_bCancelClicked;
    zuvo::P<zuvo::gui::IWindow> m_pParentWindow;
};

} // namespace rar_izoz

#endif
