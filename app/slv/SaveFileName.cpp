/*
 * Settles the name of a save without writing anything: a name typed with an extension is final at
 * once, then one that no file has, and only what is left leads to the question.
 */
#include "slv/SaveFileName.h"

#include <wx/msgdlg.h>

#include "graphics/text/FormatString.h"
#include "wxutil/WXString.h"

namespace slv {

wxFileName FinalSaveFileName(wxWindow* parent, wxString const& path, wxString const& extension) {
    wxFileName file(path);
    // Any extension counts, not just the wanted one: with "abc" wanted, "cover.txt" stays and
    // "cover" becomes "cover.abc".
    if (file.HasExt()) return file;
    file.SetExt(extension);
    if (!file.FileExists()) return file;
    graphics::CFormatString const question(
        wxutil::_wx("slv.SaveFileName.ReplaceExisting",
                    L"A file named \"%FILENAME%\" already exists.\nDo you want to replace it?"),
        "FILENAME", file.GetFullName());
    // No is the default button, so a hasty Enter keeps the existing file.
    wxMessageDialog ask(parent, question, wxutil::_wx("slv.CWizard.Warning", "Warning"),
                        wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    if (ask.ShowModal() != wxID_YES) return wxFileName();
    return file;
}

} // namespace slv
