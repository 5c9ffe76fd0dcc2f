// The name a save dialog's answer stands for.
#ifndef SLV_SAVEFILENAME_H
#define SLV_SAVEFILENAME_H

#include <wx/filename.h>
#include <wx/string.h>

class wxWindow;

namespace slv {

// The path with the extension (without dot) appended when it has none. When
// that makes another name and a file of that name exists, the user is asked
// whether to replace it: the dialog asked only about the name as typed. An
// empty name when the user does not want it replaced.
wxFileName FinalSaveFileName(wxWindow* parent, wxString const& path, wxString const& extension);

} // namespace slv

#endif
