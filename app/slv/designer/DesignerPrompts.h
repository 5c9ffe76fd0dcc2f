// How the template and theme editor windows ask the user: their file dialogs
// and message boxes go through here, so tests can answer them.
#ifndef SLV_DESIGNER_DESIGNERPROMPTS_H
#define SLV_DESIGNER_DESIGNERPROMPTS_H

#include <functional>

#include <wx/string.h>

class wxWindow;

namespace slv {

struct SFileRequest {
    wxWindow* parent;
    wxString message;
    // The folder the dialog starts in.
    wxString folder;
    wxString wildcard;
    // wxFD_OPEN, or wxFD_SAVE | wxFD_OVERWRITE_PROMPT.
    long style;
};

struct SMessageRequest {
    wxWindow* parent;
    wxString message;
    wxString caption;
    // wx message box flags.
    long style;
};

struct SDesignerPrompts {
    // The chosen path; empty when the dialog was cancelled.
    std::function<wxString(SFileRequest const& request)> askFile;
    // The answer as a button id (wxID_YES, wxID_NO, wxID_CANCEL, wxID_OK).
    std::function<int(SMessageRequest const& request)> askMessage;
};

// An empty function puts the modal wx dialog back.
void SetDesignerPrompts(SDesignerPrompts const& prompts);
wxString AskDesignerFile(SFileRequest const& request);
int AskDesignerMessage(SMessageRequest const& request);

} // namespace slv

#endif
