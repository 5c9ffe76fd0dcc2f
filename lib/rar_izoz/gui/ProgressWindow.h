// The window the services show while they download: a text, an overall and an
// item progress bar and a cancel button, built from the layout "progress".
#ifndef RAR_IZOZ_PROGRESSWINDOW_H
#define RAR_IZOZ_PROGRESSWINDOW_H

#include "zuvo/core/Object.h"
#include "zuvo/core/String.h"
#include "zuvo/gui/controls/Button.h"
#include "zuvo/gui/containers/FrameWindow.h"

namespace zuvo {
class ISignal;
namespace gui {
class IModalFrameWindow;
class IProgressBar;
class ITextArea;
} // namespace gui
} // namespace zuvo

namespace rar_izoz {

// Owns the window tree; it is no window itself. The parent is disabled from the
// end of construction until a cancel or the destruction, which enable and
// focus it again. A cancel (the cancel button, closing the frame) sets the
// flag and the cancel signal; it ends no modal run. The frame and the button
// hold the object without a reference. GUI thread only.
class ZUVO_API CProgressWindow : public zuvo::CObject,
                                 public virtual zuvo::gui::IButtonListener,
                                 public virtual zuvo::gui::IFrameWindowListener {
public:
    // The frame title, the text of the control "text", and whether the item
    // bar shows (without it the item bar leaves the layout but still takes
    // values). Raises the builder's error without a layout "progress" and
    // CCastError for a control of the wrong kind.
    CProgressWindow(zuvo::TOptArg<zuvo::gui::IWindow> parent, zuvo::String const& title, zuvo::String const& text,
                    bool showItemProgress);
    ~CProgressWindow() override;
    CProgressWindow(CProgressWindow const&) = delete;
    CProgressWindow& operator=(CProgressWindow const&) = delete;

    void onButtonClicked(zuvo::gui::IButton* button) override;
    bool confirmFrameWindowClose(zuvo::gui::IFrameWindow* frame) override;
    void onFrameWindowClose(zuvo::gui::IFrameWindow* frame) override;

    // True centres the frame over the parent, then shows it.
    void setVisible(bool visible);
    // Centred relative to the parent; the frame's modal result.
    int doModal();
    void setEnabled(bool enabled);
    void fetchFocus();

    // Passed unchanged to the bar; nothing without one.
    void setProgress(double progress);
    void setItemProgress(double progress);
    zuvo::PT<zuvo::gui::IProgressBar> getProgressBar() const;
    zuvo::PT<zuvo::gui::IProgressBar> getItemProgressBar() const;

    // Null removes the signal.
    void setCancelSignal(zuvo::ISignal* signal);
    zuvo::PT<zuvo::ISignal> getCancelSignal() const;
    bool wasCancelClicked() const { return m_bCancelClicked; }

    // Sets the flag, enables and focuses the parent, sets the signal.
    void cancel();
    void onCancel(zuvo::gui::IButton* button);

private:
    zuvo::P<zuvo::gui::IModalFrameWindow> m_pFrame;
    zuvo::P<zuvo::gui::ITextArea> m_pText;
    zuvo::P<zuvo::gui::IProgressBar> m_pProgressBar;
    zuvo::P<zuvo::gui::IProgressBar> m_pItemProgressBar;
    zuvo::P<zuvo::gui::IButton> m_pCancelButton;
    zuvo::P<zuvo::ISignal> m_pCancelSignal;
    bool m_bCancelClicked;
    zuvo::P<zuvo::gui::IWindow> m_pParentWindow;
};

// The frame's rectangle centred over the parent, whose position is made
// absolute by adding the positions of all its ancestors; halves truncate
// toward zero. Shared by the services' wait windows.
ZUVO_API zuvo::CRect centreOverParent(zuvo::CRect frame, zuvo::gui::IWindow* parent);

// Starts the services, builds the layout with the given root ID (handing it
// the application's icon) and gives its modal frame titled as asked and owned
// by the parent; throws when there is no builder or no frame. Shared by the
// services' wait windows.
ZUVO_API zuvo::P<zuvo::gui::IModalFrameWindow> buildWaitFrame(zuvo::String const& id, zuvo::String const& title,
                                                              zuvo::gui::IWindow* parent);

} // namespace rar_izoz

#endif
