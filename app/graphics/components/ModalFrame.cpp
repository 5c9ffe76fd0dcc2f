#include "graphics/components/ModalFrame.h"

#include <exception>

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

#include "graphics/components/FrameExtents.h"
#include "graphics/components/GuiUtil.h"
#include "zuvo/services/LogManager.h"

namespace graphics::components {

namespace {

// Runs an event handler's body; what it throws is logged and goes no further.
template <class F> void GuardedFrameHandler(char const* what, F const& body) {
    try {
        body();
    } catch (std::exception const& error) {
        zuvo::ILogManager::getGlobalInstance()->logError(
            zuvo::String("graphics"),
            zuvo::String((wxString("CModalFrame ") + what + ": " + error.what()).utf8_str()));
    } catch (...) {
        zuvo::ILogManager::getGlobalInstance()->logError(
            zuvo::String("graphics"), zuvo::String((wxString("CModalFrame ") + what + ": unknown error").utf8_str()));
    }
}

} // namespace

// ------------------------------------------------------------------ run state

CDialogModalData::CDialogModalData(wxFrame* frame)
    : m_result(-1), m_exited(false), m_listenerObject(nullptr), m_frame(frame), m_loop(nullptr) {}

CDialogModalData::~CDialogModalData() = default;

void CDialogModalData::RunLoop() {
    if (m_exited) return;
    CModalEventLoop loop(m_frame, this);
    // Idle processing goes on inside: update-UI handlers keep running.
    // Nothing is dispatched before Run: only handlers inside it see the loop.
    m_loop = &loop;
    loop.Run();
    m_loop = nullptr;
}

void CDialogModalData::ExitLoop() {
    m_exited = true;
    // Set only while the loop runs, so that it can be told to stop.
    if (m_loop != nullptr) m_loop->ScheduleExit(0);
}

bool CDialogModalData::IsInnermost() const {
    return m_loop != nullptr && wxEventLoopBase::GetActive() == m_loop;
}

void CDialogModalData::SetResult(int code) {
    m_result = code;
    ExitLoop();
}

CModalFrameModalData::CModalFrameModalData(CModalFrame* frame) : CDialogModalData(frame) {}

// ------------------------------------------------------------------ loop

CModalEventLoop::CModalEventLoop(wxFrame* frame, CDialogModalData* data)
    : m_keeper(new CKeyboardKeeper), m_disabler(new wxWindowDisabler(frame)), m_data(data) {}

CModalEventLoop::~CModalEventLoop() {
    m_disabler.reset();
    m_keeper.reset();
}

void CModalEventLoop::OnExit() {
    // Enables what this run disabled, and nothing else, and gives each
    // window its keyboard back.
    m_disabler.reset();
    m_keeper.reset();
    wxGUIEventLoop::OnExit();
}

// ------------------------------------------------------------------ frame

wxIMPLEMENT_DYNAMIC_CLASS(CModalFrame, wxFrame);

wxBEGIN_EVENT_TABLE(CModalFrame, wxFrame)
    EVT_BUTTON(wxID_ANY, CModalFrame::OnButton)
    EVT_CHAR_HOOK(CModalFrame::OnCharHook)
    EVT_IDLE(CModalFrame::OnIdle)
wxEND_EVENT_TABLE()

void CModalFrame::Init() {
    m_affirmativeId = wxID_OK;
    m_escapeId = wxID_CANCEL;
    m_modal = false;
    m_wasActive = false;
}

CModalFrame::CModalFrame() {
    Init();
}

CModalFrame::CModalFrame(wxWindow* parent, int id, wxString const& title, wxPoint const& pos, wxSize const& size,
                         long style, wxString const& name) {
    Init();
    Create(parent, id, title, pos, size, style, name);
}

CModalFrame::~CModalFrame() = default;

bool CModalFrame::Create(wxWindow* parent, int id, wxString const& title, wxPoint const& pos, wxSize const& size,
                         long style, wxString const& name) {
    // wxWidgets validates and transfers recursively in any case; the flag
    // says so where it still means something.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    // Closed windows leave wxWidgets the frame size for this one.
    KeepFrameExtentsOfHiddenWindows();
    if (!wxFrame::Create(parent, id, title, pos, size, style | wxTAB_TRAVERSAL, name)) return false;
    GuessFrameExtents(this);
    if (!m_hasFont) SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    return true;
}

int CModalFrame::ShowModal() {
    m_modal = true;
    Show(true);
    zuvo::P<CModalFrameModalData> data = zuvo::newObj<CModalFrameModalData>(this);
    m_modalData = data;
    m_wasActive = IsActive();
    RunLoop();
    m_modal = false;
    // A run ended by a code alone leaves the frame hidden too.
    if (IsShown()) wxFrame::Show(false);
    return data->GetResult();
}

void CModalFrame::RunLoop() {
    zuvo::P<CModalFrameModalData> data = m_modalData;
    if (data != nullptr) data->RunLoop();
}

void CModalFrame::EndModal(int code) {
    if (Close(false)) SetReturnCode(code);
}

void CModalFrame::EndDialog(int code) {
    if (IsModal()) EndModal(code);
    else Show(false);
}

void CModalFrame::AcceptAndClose() {
    if (Validate() && TransferDataFromWindow()) EndDialog(m_affirmativeId);
}

void CModalFrame::SetReturnCode(int code) {
    if (m_modalData != nullptr) m_modalData->SetResult(code);
}

int CModalFrame::GetReturnCode() const {
    return m_modalData != nullptr ? m_modalData->GetResult() : -1;
}

bool CModalFrame::Show(bool show) {
    if (!show && m_modalData != nullptr) m_modalData->ExitLoop();
    return wxFrame::Show(show);
}

bool CModalFrame::Destroy() {
    if (m_modal) {
        Show(false);
        return true;
    }
    return wxFrame::Destroy();
}

void CModalFrame::OnButton(wxCommandEvent& event) {
    int const id = event.GetId();
    GuardedFrameHandler("button", [&] {
        if (id == m_affirmativeId) {
            AcceptAndClose();
        } else if (id == wxID_APPLY) {
            if (Validate()) TransferDataFromWindow();
        } else if (id == m_escapeId) {
            if (!LeaveEscapeToMenu(event)) EndDialog(wxID_CANCEL);
        } else {
            event.Skip();
        }
    });
}

void CModalFrame::OnCharHook(wxKeyEvent& event) {
    bool consumed = false;
    GuardedFrameHandler("key", [&] {
        consumed = event.GetKeyCode() == WXK_ESCAPE && !IsMenuOpen() && EmulateButtonClickIfPresent(m_escapeId);
    });
    if (!consumed) event.Skip();
}

bool CModalFrame::EmulateButtonClickIfPresent(int id) {
    wxButton* button = wxDynamicCast(FindWindow(id), wxButton);
    if (button == nullptr || !button->IsEnabled() || !button->IsShown()) return false;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    return true;
}

bool CModalFrame::LeaveEscapeToMenu(wxCommandEvent& event) {
    if (!IsMenuOpen()) return false;
    // Nobody else takes it either (a frame's commands go on to its parent):
    // unhandled, the key goes on to the menu.
    event.Skip();
    event.StopPropagation();
    return true;
}

bool CModalFrame::IsMenuOpen() const {
    // A menu shown from the bar without an item chosen hands its keys to the
    // bar, a child of this frame: they reach the frame's key handling first.
#ifdef __WXGTK__
    wxMenuBar const* bar = GetMenuBar();
    if (bar == nullptr) return false;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        wxMenu const* menu = bar->GetMenu(i);
        if (menu != nullptr && menu->m_menu != nullptr && gtk_widget_get_mapped(menu->m_menu)) return true;
    }
#endif
    return false;
}

void CModalFrame::OnIdle(wxIdleEvent& event) {
    // A run keeps its frame in front: when another window became active, the
    // frame comes back on top once. A dialog opened from the frame runs a
    // loop of its own and stays in front of it.
    if (m_modal && m_modalData != nullptr && !m_modalData->HasExited() && m_modalData->IsInnermost()) {
        bool const active = IsActive();
        if (m_wasActive && !active) Raise();
        m_wasActive = active;
    }
    event.Skip();
}

// ------------------------------------------------------------------ resource handler

wxIMPLEMENT_DYNAMIC_CLASS(CModalFrameXmlHandler, wxXmlResourceHandler);

CModalFrameXmlHandler::CModalFrameXmlHandler() {
    // Names of older resources; the styles wxWidgets no longer has count as 0.
    AddStyle("wxSTAY_ON_TOP", wxSTAY_ON_TOP);
    AddStyle("wxCAPTION", wxCAPTION);
    AddStyle("wxDEFAULT_DIALOG_STYLE", wxDEFAULT_DIALOG_STYLE);
    AddStyle("wxSYSTEM_MENU", wxSYSTEM_MENU);
    AddStyle("wxRESIZE_BORDER", wxRESIZE_BORDER);
    AddStyle("wxCLOSE_BOX", wxCLOSE_BOX);
    AddStyle("wxDIALOG_NO_PARENT", wxDIALOG_NO_PARENT);
    AddStyle("wxTAB_TRAVERSAL", wxTAB_TRAVERSAL);
    AddStyle("wxWS_EX_VALIDATE_RECURSIVELY", wxWS_EX_VALIDATE_RECURSIVELY);
    AddStyle("wxDIALOG_EX_METAL", wxDIALOG_EX_METAL);
    AddStyle("wxMAXIMIZE_BOX", wxMAXIMIZE_BOX);
    AddStyle("wxMINIMIZE_BOX", wxMINIMIZE_BOX);
    AddStyle("wxFRAME_SHAPED", wxFRAME_SHAPED);
    AddStyle("wxDIALOG_EX_CONTEXTHELP", wxDIALOG_EX_CONTEXTHELP);
    AddStyle("wxDIALOG_MODAL", 0);
    AddStyle("wxTHICK_FRAME", 0);
    AddStyle("wxRESIZE_BOX", 0);
    AddStyle("wxDIALOG_MODELESS", 0);
    AddStyle("wxNO_3D", 0);
    AddWindowStyles();
}

bool CModalFrameXmlHandler::IsOfSubClass(wxXmlNode* node, wxString const& name) {
    return node != nullptr && node->GetAttribute("subclass", wxEmptyString) == name;
}

bool CModalFrameXmlHandler::CanHandle(wxXmlNode* node) {
    return IsOfClass(node, "wxFrame") && IsOfSubClass(node, "CModalFrame");
}

wxObject* CModalFrameXmlHandler::DoCreateResource() {
    CModalFrame* frame = m_instance != nullptr ? wxStaticCast(m_instance, CModalFrame) : new CModalFrame();
    frame->Create(m_parentAsWindow, GetID(), GetText("title"), wxDefaultPosition, wxDefaultSize,
                  GetStyle("style", wxDEFAULT_DIALOG_STYLE), GetName());
    if (HasParam("size")) frame->SetClientSize(GetSize("size", frame));
    if (HasParam("pos")) frame->Move(GetPosition());
    if (HasParam("icon")) frame->SetIcon(GetIcon("icon", wxART_FRAME_ICON));
    SetupWindow(frame);
    CreateChildren(frame);
    if (GetBool("centered", false)) frame->Centre();
    return frame;
}

} // namespace graphics::components
