// A top-level frame that runs modally like a dialog and keeps the dialog's
// button protocol: the affirmative button validates, transfers and ends the
// run with its id, the escape button and the Escape key end it with
// wxID_CANCEL, the apply button validates and transfers and goes on. While a
// menu of the frame's menu bar is open, Escape is the menu's: it closes the
// menu alone.
//
// A run disables every other top-level window of the application that is
// shown and enabled, spins its own event loop (with idle processing) until
// the run ends, and re-enables exactly the windows it disabled, each with its
// keyboard on the control that had it (GTK takes it from a disabled window).
// Closing the frame during a run only hides it, so its owner can read the
// results after ShowModal; the owner destroys the frame when done (Destroy
// outside a run destroys it, deferred, as wxWidgets does).
#ifndef GRAPHICS_COMPONENTS_MODALFRAME_H
#define GRAPHICS_COMPONENTS_MODALFRAME_H

#include <memory>

#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/xrc/xmlreshandler.h>

#include "zuvo/core/Object.h"

class wxWindowDisabler;

namespace graphics {
class CKeyboardKeeper;
}

namespace graphics::components {

// The state of one modal run.
class CDialogModalData : public zuvo::CObject {
public:
    class IMessageListener : public virtual zuvo::IBase {};
    class IMessageListenerObject {
    public:
        virtual ~IMessageListenerObject() {}
    };

    explicit CDialogModalData(wxFrame* frame);
    ~CDialogModalData() override;

    // Processes events, waiting for them, until the run has exited.
    virtual void RunLoop();
    void ExitLoop();
    bool HasExited() const { return m_exited; }
    // Whether the run's own loop is the innermost one (no dialog opened from
    // the frame runs its loop on top of it).
    bool IsInnermost() const;
    // Marks the run as exited, too.
    void SetResult(int code);
    int GetResult() const { return m_result; }

    void SetMessageListener(IMessageListener* listener) { m_listener = listener; }
    zuvo::P<IMessageListener> GetMessageListener() const { return m_listener; }
    void SetMessageListenerObject(IMessageListenerObject* object) { m_listenerObject = object; }
    IMessageListenerObject* GetMessageListenerObject() const { return m_listenerObject; }

    wxFrame* GetFrame() const { return m_frame; }

private:
    int m_result;
    bool m_exited;
    zuvo::P<IMessageListener> m_listener;
    IMessageListenerObject* m_listenerObject;
    wxFrame* m_frame;
    // The loop of the running run, while it runs.
    wxEventLoopBase* m_loop;
};

class CModalFrame;

class CModalFrameModalData : public CDialogModalData {
public:
    explicit CModalFrameModalData(CModalFrame* frame);
};

// The event loop of a run: every other top-level window is disabled while it
// exists; those it disabled are enabled again when it ends.
class CModalEventLoop : public wxGUIEventLoop {
public:
    CModalEventLoop(wxFrame* frame, CDialogModalData* data);
    ~CModalEventLoop() override;

    CDialogModalData* GetModalData() const { return m_data; }

protected:
    void OnExit() override;

private:
    // Made before the disabler, gone after it: the windows it disabled get
    // their keyboard back.
    std::unique_ptr<graphics::CKeyboardKeeper> m_keeper;
    std::unique_ptr<wxWindowDisabler> m_disabler;
    CDialogModalData* m_data;
};

class CModalFrame : public wxFrame {
public:
    CModalFrame();
    CModalFrame(wxWindow* parent, int id, wxString const& title, wxPoint const& pos = wxDefaultPosition,
                wxSize const& size = wxDefaultSize, long style = wxDEFAULT_FRAME_STYLE,
                wxString const& name = wxFrameNameStr);
    ~CModalFrame() override;

    // The style gets wxTAB_TRAVERSAL; the system's GUI font unless a font
    // was set. Validation and transfer reach every child.
    bool Create(wxWindow* parent, int id, wxString const& title, wxPoint const& pos = wxDefaultPosition,
                wxSize const& size = wxDefaultSize, long style = wxDEFAULT_FRAME_STYLE,
                wxString const& name = wxFrameNameStr);

    // Shows the frame and runs it modally; the end code (-1 when it was only
    // hidden or closed).
    int ShowModal();
    // Closes the frame; when the close goes through, the code ends the run.
    void EndModal(int code);
    // During a run as EndModal, otherwise hides the frame.
    void EndDialog(int code);
    // Validates and transfers the data, then ends with the affirmative id.
    void AcceptAndClose();
    bool IsModal() const { return m_modal; }
    // Ends the run with the code. Only on a frame that has run modally.
    void SetReturnCode(int code);
    int GetReturnCode() const;
    int GetAffirmativeId() const { return m_affirmativeId; }
    int GetEscapeId() const { return m_escapeId; }

    // Hiding ends a run.
    bool Show(bool show = true) override;
    // During a run: hides the frame. Otherwise destroys it (deferred).
    bool Destroy() override;
    virtual void RunLoop();

    // Whether a menu of the frame's menu bar is open.
    bool IsMenuOpen() const;
    // While a menu is open: leaves the escape id's command (from the escape
    // button's accelerator) unhandled, here and above, so that the Escape key
    // goes on to the menu, and answers true. Otherwise false.
    bool LeaveEscapeToMenu(wxCommandEvent& event);

    void OnButton(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    // Clicks the enabled, shown button of that id in this frame, at once.
    bool EmulateButtonClickIfPresent(int id);

private:
    void Init();
    void OnIdle(wxIdleEvent& event);

    zuvo::P<CModalFrameModalData> m_modalData;
    int m_affirmativeId;
    int m_escapeId;
    bool m_modal;
    // Whether the frame was active at the last idle time of a run.
    bool m_wasActive;

    wxDECLARE_DYNAMIC_CLASS(CModalFrame);
    wxDECLARE_EVENT_TABLE();
};

// Builds "wxFrame" objects with the subclass "CModalFrame" (exact case). The
// standard frame handler answers such objects too: insert this handler before
// it (wxXmlResource::InsertHandler).
class CModalFrameXmlHandler : public wxXmlResourceHandler {
public:
    CModalFrameXmlHandler();
    wxObject* DoCreateResource() override;
    bool CanHandle(wxXmlNode* node) override;
    // Whether the node's "subclass" attribute (empty when missing) is the name.
    bool IsOfSubClass(wxXmlNode* node, wxString const& name);

private:
    wxDECLARE_DYNAMIC_CLASS(CModalFrameXmlHandler);
};

} // namespace graphics::components

#endif
