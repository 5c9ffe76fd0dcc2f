/*
 * Shows file and message prompts through two replaceable functions held in one static pair. The
 * Ask functions forward to whatever is set; until replaced, that is a modal wx dialog.
 */
#include "slv/designer/DesignerPrompts.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include "graphics/components/GuiUtil.h"

namespace slv {

namespace {

wxString ShowFileDialog(SFileRequest const& request) {
    wxFileDialog dialog(request.parent, request.message, wxEmptyString, wxEmptyString, request.wildcard,
                        request.style);
    dialog.Centre(wxBOTH);
    dialog.SetDirectory(graphics::DialogFolder({request.folder}));
    if (dialog.ShowModal() != wxID_OK) return wxString();
    return dialog.GetPath();
}

int ShowMessage(SMessageRequest const& request) {
    wxMessageDialog dialog(request.parent, request.message, request.caption, request.style);
    return dialog.ShowModal();
}

SDesignerPrompts& Prompts() {
    static SDesignerPrompts prompts{&ShowFileDialog, &ShowMessage};
    return prompts;
}

} // namespace

// Each function is replaced on its own: one left empty falls back to its wx dialog, so the Ask
// functions never call an empty std::function.
void SetDesignerPrompts(SDesignerPrompts const& prompts) {
    Prompts().askFile = prompts.askFile ? prompts.askFile : &ShowFileDialog;
    Prompts().askMessage = prompts.askMessage ? prompts.askMessage : &ShowMessage;
}

wxString AskDesignerFile(SFileRequest const& request) {
    return Prompts().askFile(request);
}

int AskDesignerMessage(SMessageRequest const& request) {
    return Prompts().askMessage(request);
}

} // namespace slv
