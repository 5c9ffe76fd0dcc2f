/*
 * Runs a frame as a modal dialog, building on the frame core with a wxDialog as the native window.
 * doModal blocks inside ShowModal, whose event loop keeps delivering events to this core, until
 * endModal supplies the result. endModal is called by the program or by an agreed close, which
 * passes the result stored by setCloseModalResult. m_runDepth tells endModal whether a doModal
 * call is still on the stack.
 */
#include "zuvo/gui/wx/cores/CoreModalFrameWindow.h"

#include <wx/dialog.h>
#include <wx/settings.h>

#include "zuvo/containers/ValueList.h"

namespace zuvo {
namespace gui {
namespace wx {

// ---------------------------------------------------------------- making

PT<CCoreModalFrameWindow> CCoreModalFrameWindow::newInstance(IModalFrameWindow* frame, IWXWindowSystem* windowSystem,
                                                             TConstOptArg<IValueList>) {
    P<IWindowShapeMask> mask = frame->getShapeMask();
    long const style = frameWindowStyle(frame->getStyle(), !mask.isNull());
    wxWindow* parent = nullptr;
    int id = wxID_ANY;
    frameWindowParentAndID(frame, parent, id);
    wxDialog* dialog = new wxDialog();
    dialog->Create(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, style, wxDialogNameStr);
    dialog->SetAutoLayout(false);
    dialog->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    showTopLevel(dialog, frame->isVisible());
    try {
        return newObj<CCoreModalFrameWindow>(frame, windowSystem, dialog);
    } catch (...) {
        // As for the plain frame, a constructor that throws leaves no core whose destructor could
        // destroy the dialog.
        dialog->Destroy();
        throw;
    }
}

CCoreModalFrameWindow::CCoreModalFrameWindow(IModalFrameWindow* frame, IWXWindowSystem* windowSystem,
                                             wxDialog* dialog)
    : CCoreFrameWindow(frame, windowSystem, dialog), m_modalFrame(frame), m_closeModalResult(0), m_runDepth(0) {
    m_ownerWindow = frame->getOwnerWindow();
}

CCoreModalFrameWindow::~CCoreModalFrameWindow() {
    m_ownerWindow = nullptr;
}

wxDialog* CCoreModalFrameWindow::getDialog() const {
    // Unchecked cast; the constructor takes nothing but a wxDialog.
    return static_cast<wxDialog*>(getWxWindow());
}

// ---------------------------------------------------------------- the modal run

void CCoreModalFrameWindow::setCloseModalResult(int32_t result) {
    m_closeModalResult = result;
}

int32_t CCoreModalFrameWindow::doModal() {
    wxDialog* dialog = getDialog();
    if (!dialog) return 0;
    // Whatever runs meanwhile may drop the frame's hold on this core.
    P<IBase> keep(static_cast<IBase*>(this));
    // newInstance or a later call may have shown the dialog already. It is hidden so that
    // ShowModal does the showing.
    dialog->Show(false);
    // Counts the run for as long as this object lives, also when ShowModal is left by an
    // exception. It refers to a member of the core, so it must be declared after keep: locals are
    // destroyed in reverse order, and the count goes down before the hold is released.
    struct SDepth {
        int& depth;
        explicit SDepth(int& d) : depth(d) { ++depth; }
        ~SDepth() { --depth; }
    } const running(m_runDepth);
    return dialog->ShowModal();
}

void CCoreModalFrameWindow::endModal(int32_t result) {
    wxDialog* dialog = getDialog();
    // wxWidgets insists on a running run.
    if (!dialog) return;
    if (dialog->IsModal()) {
        dialog->EndModal(result);
    } else if (m_runDepth > 0) {
        // Ended already, but the run has not returned yet: the last code counts.
        dialog->SetReturnCode(result);
    }
}

// Called from the frame core's ProcessEvent, which clears the refusal flag beforehand and catches
// what listeners throw. It repeats the frame core's steps instead of calling them, because the run
// has to end between telling the listeners and passing the event on.
bool CCoreModalFrameWindow::handleCloseEvent(wxCloseEvent& event) {
    if (!confirmFrameWindowClose()) {
        if (event.CanVeto()) event.Veto();
        setCloseRefused(true);
        return true;
    }
    notifyFrameWindowClose();
    // Comes after the listeners are told, so one of them can still choose the result with
    // setCloseModalResult. If nobody sets it, the result is 0.
    endModal(m_closeModalResult);
    event.Skip();
    return true;
}

// ---------------------------------------------------------------- factory

CCoreModalFrameWindowFactory::CCoreModalFrameWindowFactory(IWXWindowSystem* windowSystem)
    : m_windowSystem(windowSystem) {}

CCoreModalFrameWindowFactory::~CCoreModalFrameWindowFactory() {}

PT<ICoreModalFrameWindow> CCoreModalFrameWindowFactory::createCoreModalFrameWindow(IModalFrameWindow* window,
                                                                                   TConstOptArg<IValueList> options) {
    P<CCoreModalFrameWindow> core = CCoreModalFrameWindow::newInstance(window, m_windowSystem, options);
    return PT<ICoreModalFrameWindow>(core.get());
}

} // namespace wx
} // namespace gui
} // namespace zuvo
