#include "slv/wizard/ProjectFileNotices.h"

#include <string>
#include <vector>

#include <wx/msgdlg.h>
#include <wx/window.h>

#include "wxutil/WXString.h"
#include "zuvo/services/LogManager.h"

namespace slv {

namespace {

// The names, each on a line of its own, quoted and shown safely.
wxString NamesListed(std::vector<wxString> const& names) {
    wxString listed;
    for (wxString const& name : names) listed += "\n\"" + wxutil::ShownName(name) + "\"";
    return listed;
}

// Logs the notice as a warning and shows it.
void ShowNotice(wxWindow* parent, wxString const& text, long icon) {
    std::wstring log(text.wc_str());
    zuvo::ILogManager::getGlobalInstance()->logWarning(zuvo::String("slv"), zuvo::String(log.data()));
    wxMessageDialog notice(parent, text, wxutil::_wx("slv.CWizard.Warning", "Warning"), wxOK | icon);
    notice.ShowModal();
}

// Other users' copies beside the file, each on a line of its own with its
// user, quoted and shown safely.
wxString OthersListed(std::vector<SUnfinishedSave::SOthers> const& others) {
    wxString listed;
    for (SUnfinishedSave::SOthers const& each : others)
        listed += "\n\"" + wxutil::ShownName(each.path) + "\" (" + wxutil::ShownName(each.user) + ")";
    return listed;
}

} // namespace

// Asks what becomes of a project file that another program or window
// changed since this window read or wrote it: wxID_YES overwrites it,
// wxID_NO saves under another name, anything else keeps it.
int AskChangedOnDisk(wxWindow* parent, wxString const& path) {
    wxString text = wxutil::_wx("slv.CWizard.ChangedOnDisk",
                                L"The project file \"%FILE%\" was changed by another program or window after this "
                                L"window opened or last saved it.\n\nOverwrite it with this window's project, save "
                                L"this project under another name, or cancel?");
    text.Replace("%FILE%", wxutil::ShownName(path), true);
    wxMessageDialog question(parent, text, wxutil::_wx("slv.CWizard.Warning", "Warning"),
                             wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING);
    question.SetYesNoCancelLabels(wxutil::_wx("slv.CWizard.Overwrite", "&Overwrite"),
                                  wxutil::_wx("slv.CWizard.SaveAs", "Save &As..."),
                                  wxutil::_wx("slv.CWizard.Cancel", "Cancel"));
    return question.ShowModal();
}

// Asks what becomes of a project file that a save wrote in place and did not
// finish, which holds neither the project before that save (kept in the
// journal) nor the one that save wrote, and does not read whole: wxID_YES
// puts the kept project back, wxID_NO opens the file as it is, anything else
// (the default) opens nothing.
int AskUnfinishedSave(wxWindow* parent, wxString const& path, SUnfinishedSave const& unfinished) {
    wxString text = wxutil::_wx("slv.CWizard.UnfinishedSave",
                                L"A save of the project file \"%FILE%\" did not finish: what wrote it was ended "
                                L"before it was done, and the file, which holds neither the project as it was "
                                L"before that save nor the one it wrote, may be damaged.%HOST%\n\nThe project as it "
                                L"was before that save is kept in \"%COPY%\". Put it back, open the file as it is "
                                L"(the kept project is then removed), or cancel?");
    wxString host;
    if (!unfinished.host.empty()) {
        host = wxutil::_wx("slv.CWizard.UnfinishedSaveHost",
                           L" That save ran on the computer \"%HOST%\": whether it still runs cannot be told "
                           L"from here.");
        host.Replace("%HOST%", wxutil::ShownName(unfinished.host), true);
    }
    text.Replace("%FILE%", wxutil::ShownName(path), true);
    text.Replace("%HOST%", host, true);
    text.Replace("%COPY%", wxutil::ShownName(unfinished.copy), true);
    wxMessageDialog question(parent, text, wxutil::_wx("slv.CWizard.Warning", "Warning"),
                             wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING);
    question.SetYesNoCancelLabels(wxutil::_wx("slv.CWizard.PutBack", "&Put it back"),
                                  wxutil::_wx("slv.CWizard.OpenAsItIs", "&Open as it is"),
                                  wxutil::_wx("slv.CWizard.Cancel", "Cancel"));
    return question.ShowModal();
}

// Tells of files at the names of a project file's journals that are not
// the user's journals of that file: they are left as they are.
void TellIgnoredJournals(wxWindow* parent, std::vector<wxString> const& ignored) {
    if (ignored.empty()) return;
    wxString text = wxutil::_wx("slv.CWizard.IgnoredJournals",
                                L"These files lie where the program keeps a project as it was during a save, but "
                                L"they are not this user's kept projects of this file, or do not match it:"
                                L"%FILES%\n\nThey were ignored and left as they are.");
    text.Replace("%FILES%", NamesListed(ignored), true);
    ShowNotice(parent, text, wxICON_WARNING);
}

// Tells that saves of the project file by this user began earlier and did
// not finish, and that the file reads whole: it opens as it is, and what
// those saves kept of the project before them is no longer kept for it.
// Only where a save told the file's content whole since is that said.
void TellRetiredJournals(wxWindow* parent, wxString const& path, SUnfinishedSave const& unfinished) {
    if (unfinished.retired.empty()) return;
    wxString text =
        unfinished.savedSince
            ? wxutil::_wx("slv.CWizard.RetiredJournals",
                          L"An earlier save of the project file \"%FILE%\" by you did not finish, and the file has "
                          L"been saved since: it is opened as it is now. The project as it was before that earlier "
                          L"save is no longer kept:%FILES%")
            : wxutil::_wx("slv.CWizard.RetiredJournalsReadsWhole",
                          L"An earlier save of the project file \"%FILE%\" by you did not finish, but the file "
                          L"reads whole: it is opened as it is now. What that save kept of the project as it was "
                          L"before it is no longer kept:%FILES%");
    text.Replace("%FILE%", wxutil::ShownName(path), true);
    text.Replace("%FILES%", NamesListed(unfinished.retired), true);
    ShowNotice(parent, text, wxICON_INFORMATION);
}

// Tells, once the project file was saved or put back whole, that it had
// other names (hard links), which keep the content it had before: where no
// lock keeps saves apart, a file is only replaced whole, by a new file.
void TellOtherNamesParted(wxWindow* parent, wxString const& path, unsigned long long count, bool putBack) {
    if (count == 0) return;
    wxString text =
        putBack ? wxutil::_wx("slv.CWizard.OtherNamesPartedPutBack",
                              L"The project file \"%FILE%\" has another name too (a hard link, made perhaps in "
                              L"another user's folder, or by a backup that links its files). It lies on a network "
                              L"or user-space file system, where no lock keeps saves apart, so the project as it "
                              L"was has been put back as a new file: the other name keeps what the file held "
                              L"before, and no longer follows its saves.")
                : wxutil::_wx("slv.CWizard.OtherNamesParted",
                              L"The project file \"%FILE%\" had another name too (a hard link, made perhaps in "
                              L"another user's folder, or by a backup that links its files). It lies on a network "
                              L"or user-space file system, where no lock keeps saves apart, so it has been saved "
                              L"whole, as a new file: the other name keeps the project as it was before this save, "
                              L"and no longer follows the file's saves.");
    text.Replace("%FILE%", wxutil::ShownName(path), true);
    ShowNotice(parent, text, wxICON_INFORMATION);
}

// What a file that did not open is told of other users' copies beside it:
// the save of such a user did not finish, and that user can put the project
// back. Empty when there are none.
wxString OthersCopiesOfDamagedFile(SUnfinishedSave const& unfinished) {
    if (unfinished.others.empty()) return wxString();
    wxString text = wxutil::_wx("slv.CWizard.OthersUnfinishedSave",
                                L"Beside the file lie copies that saves of it by other users keep until they are "
                                L"done, so a save of theirs did not finish and may have left the file so:%FILES%\n\n"
                                L"Only the user named can read such a copy, and can put the project as it was "
                                L"before that save back by opening the file.");
    text.Replace("%FILES%", OthersListed(unfinished.others), true);
    return text;
}

// Tells of other users' copies beside a file that opened: left as they are.
void TellOthersJournals(wxWindow* parent, wxString const& path, SUnfinishedSave const& unfinished) {
    if (unfinished.others.empty()) return;
    wxString text = wxutil::_wx("slv.CWizard.OthersJournals",
                                L"Beside the project file \"%FILE%\" lie copies that saves of it by other users keep "
                                L"until they are done:%FILES%\n\nThe file reads whole and is opened as it is. Only "
                                L"the user named can read or remove such a copy; they were left as they are.");
    text.Replace("%FILE%", wxutil::ShownName(path), true);
    text.Replace("%FILES%", OthersListed(unfinished.others), true);
    ShowNotice(parent, text, wxICON_INFORMATION);
}

// Asks what becomes of the journal of a save of the project file on another
// computer that did not finish or may still run, while the file reads whole
// (it holds the project that save began from, or one saved since): wxID_YES
// removes it, anything else (the default) leaves it (saves here do not wait
// for it: where no lock tells, they replace the file whole).
int AskRemoteSave(wxWindow* parent, wxString const& path, SUnfinishedSave const& unfinished) {
    wxString text = wxutil::_wx("slv.CWizard.RemoteSave",
                                L"A save on \"%HOST%\" of the project file \"%FILE%\" did not finish or may still "
                                L"run. The file reads whole and is opened as it is. That save kept the project as it "
                                L"was before it in \"%COPY%\"; saves of the file here do not wait for it.\n\nRemove "
                                L"the kept copy (only when that save no longer runs), or leave it?");
    text.Replace("%HOST%", wxutil::ShownName(unfinished.remoteHost), true);
    text.Replace("%FILE%", wxutil::ShownName(path), true);
    text.Replace("%COPY%", wxutil::ShownName(unfinished.remoteCopy), true);
    wxMessageDialog question(parent, text, wxutil::_wx("slv.CWizard.Warning", "Warning"),
                             wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
    question.SetYesNoLabels(wxutil::_wx("slv.CWizard.RemoveIt", "&Remove it"),
                            wxutil::_wx("slv.CWizard.LeaveIt", "&Leave it"));
    return question.ShowModal();
}

} // namespace slv
