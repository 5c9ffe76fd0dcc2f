// The modal frame window core of the wxWidgets back-end: a native wxDialog for
// a toolkit modal frame. For the back-end only: it includes wxWidgets headers.
#ifndef ZUVO_GUI_WX_CORES_COREMODALFRAMEWINDOW_H
#define ZUVO_GUI_WX_CORES_COREMODALFRAMEWINDOW_H

#include "zuvo/gui/containers/ModalFrameWindow.h"
#include "zuvo/gui/wx/cores/CoreFrameWindow.h"

class wxDialog;

namespace zuvo {
namespace gui {
namespace wx {

// A frame core (style, parent, ID, background, shape, opacity, listeners and
// close action as there) over a dialog that runs modally on request. A close
// that every frame listener agrees to ends the run with the close modal result
// (0 until set); a refused one leaves the dialog open and its run going. The
// owner window stays alive as long as the core. Used on the GUI thread only.
class ZUVO_API CCoreModalFrameWindow : public CCoreFrameWindow, public virtual ICoreModalFrameWindow {
public:
    // Throws CCastError when the frame has a parent window whose content
    // window is of another back-end, before the dialog is made. The options
    // are not read.
    static PT<CCoreModalFrameWindow> newInstance(IModalFrameWindow* frame, IWXWindowSystem* windowSystem,
                                                 TConstOptArg<IValueList> options);
    CCoreModalFrameWindow(IModalFrameWindow* frame, IWXWindowSystem* windowSystem, wxDialog* dialog);
    // Lets the owner window go, then destroys the dialog as a frame core does.
    ~CCoreModalFrameWindow() override;

    void setCloseModalResult(int32_t result) override;
    int32_t getCloseModalResult() const { return m_closeModalResult; }
    // Hides the dialog, runs it modally and answers the result of the run; 0
    // once the dialog is gone.
    int32_t doModal() override;
    // Ends a running run with the result; nothing when none runs. Called
    // again before the run has returned (two handlers of one click), the last
    // result is the run's.
    void endModal(int32_t result) override;

protected:
    // As the frame core's; an agreed close also ends the run with the close
    // modal result.
    bool handleCloseEvent(wxCloseEvent& event) override;

    wxDialog* getDialog() const;
    IModalFrameWindow* getModalFrameWindow() const { return m_modalFrame; }

private:
    IModalFrameWindow* m_modalFrame;
    int32_t m_closeModalResult;
    // Nesting of doModal calls still on the stack.
    int m_runDepth;
    P<IWindow> m_ownerWindow;
};

class ZUVO_API CCoreModalFrameWindowFactory : public CObject, public virtual ICoreModalFrameWindowFactory {
public:
    // The window system is not held: it holds the factory.
    explicit CCoreModalFrameWindowFactory(IWXWindowSystem* windowSystem);
    ~CCoreModalFrameWindowFactory() override;

    // Null when no core was made.
    PT<ICoreModalFrameWindow> createCoreModalFrameWindow(IModalFrameWindow* window,
                                                         TConstOptArg<IValueList> options) override;

private:
    IWXWindowSystem* m_windowSystem;
};

} // namespace wx
} // namespace gui
} // namespace zuvo

#endif
