// The project commands of the wizard: the save question, New, Open, Save,
// Save as, Export, the cover-file import, template saving and Quit.
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include "graphics/components/GuiUtil.h"
#include "graphics/text/FormatString.h"
#include "slv/App.h"
#include "slv/AppWindowHost.h"
#include "slv/Content.h"
#include "slv/SafeFile.h"
#include "slv/SaveFailure.h"
#include "slv/SaveFileName.h"
#include "slv/SkinManager.h"
#include "slv/StatusFrame.h"
#include "slv/WorkProgress.h"
#include "slv/document/Document.h"
#include "slv/document/Item.h"
#include "slv/project/Project.h"
#include "slv/wizard/ProjectFileNotices.h"
#include "slv/wizard/Wizard.h"
#include "slv/wizard/WizardPage.h"
#include "wxutil/WXString.h"
#include "zuvo/services/LogManager.h"

namespace slv {

namespace {

wxString const ProjectExtension = "*.slvprj";
wxString const CoverExtension = "*.slvcovers";
wxString const ExportExtension = "*.xml";

// Project dialogs open in the project's folder, else the user's documents.
wxString ProjectDialogFolder(CProject* project) {
    // A null project or one not yet saved yields an empty name, and DialogFolder then gets an
    // empty candidate. For C:\discs\a.slvprj it gets C:\discs.
    wxString const file = project != nullptr ? project->GetFileName() : wxString();
    return graphics::DialogFolder({file.empty() ? wxString() : wxFileName(file).GetPath()});
}

// The status window of a command over the main window, with the busy cursor
// when asked for; both go with this object, on every path. Its bar shows how
// far the command's work is, and the windows are kept drawn meanwhile (user
// input waits, CWorkProgress).
class CCommandStatus {
public:
    // A measured command shows its bar.
    CCommandStatus(wxString const& bitmapName, wxString const& text, bool measured = false)
        : m_frame(nullptr), m_busy(false) {
        // The frame is held by a plain pointer, and a constructor that throws never runs its
        // destructor. So whatever fails from here on must go through the catch below, which closes
        // what was opened before it passes the exception on.
        m_frame = new CStatusFrame(GetAppWindowHost().GetMainWindow(), measured, false);
        try {
            if (wxBitmap* bitmap = CSkinManager::Get()->GetBitmap(bitmapName, true)) m_frame->SetBitmap(*bitmap);
            m_frame->SetText(text);
            m_frame->Centre(wxBOTH);
            m_frame->Show(true);
            // Made last, since it works on the finished and visible frame. Progress and Done rely
            // on it, so both may be called only before Close.
            m_progress.reset(new CWorkProgress(m_frame, measured));
        } catch (...) {
            Close();
            throw;
        }
    }
    ~CCommandStatus() { Close(); }
    CCommandStatus(CCommandStatus const&) = delete;
    CCommandStatus& operator=(CCommandStatus const&) = delete;

    void BeginBusyCursor() {
        // A second call does nothing, because wxBeginBusyCursor counts its calls and Close ends
        // the cursor only once.
        if (m_busy) return;
        wxBeginBusyCursor();
        m_busy = true;
    }
    // Tells the bar how far the work is.
    CProject::Progress Progress() { return m_progress->Sink(); }
    // The work is done: the bar full and drawn.
    void Done() {
        m_progress->Report(1.0);
        m_progress->Draw();
    }
    void Close() {
        // The progress object holds the frame's pointer, so it goes before the frame is deleted.
        // Each step leaves its member empty, so a second call finds nothing left to do.
        m_progress.reset();
        if (m_busy) {
            wxEndBusyCursor();
            m_busy = false;
        }
        if (m_frame != nullptr) {
            delete m_frame;
            m_frame = nullptr;
        }
    }

private:
    CStatusFrame* m_frame;
    std::unique_ptr<CWorkProgress> m_progress;
    bool m_busy;
};

void ProcessMessages() {
    // Lets waiting paint events through, so that a status window just shown gets drawn before long
    // work keeps this thread busy.
    GetAppWindowHost().ProcessMessages();
}

// The configuration that keeps the last project settings: the
// application's; before its set-up opened one, the process's (if any).
wxConfigBase* AppConfig() {
    if (wxConfigBase* config = CApp::getGlobalInstance()->GetConfig()) return config;
    // False keeps wxWidgets from creating a configuration on demand, so the result can be null.
    // QuitWizard tests for that.
    return wxConfigBase::Get(false);
}

// A new project's title, subtitle and last settings.
void StartNewProject(CProject* project) {
    // The reset comes first: the title, subtitle and settings that follow are put on the fresh
    // project and would otherwise be lost with the old content.
    project->NewProject();
    zuvo::P<CContent> content = project->GetContent();
    content->SetTitle(wxutil::_wx("slv.CWizard.ThisIsTheTitle", "My disc"));
    content->SetSubtitle(wxutil::_wx("slv.CWizard.ThisIsTheSubtitle", "My subtitle"));
    project->ReadFromConfig(AppConfig());
}


// While it lives, a wait of this thread's saves, opens and put-backs for
// another save of the file shows a status window that says so, and on which
// computer, with a button that stops the wait; the other windows take no
// input meanwhile.
class CWaitForOtherSave {
public:
    // Creating the object shows nothing. The window is opened by the first look that the watch
    // reports, so a save that need not wait passes without a window appearing.
    explicit CWaitForOtherSave(wxString const& path)
        : m_path(path), m_watch([this](std::string const& host) { return Look(host); }) {}
    ~CWaitForOtherSave() {
        // The other windows take input again before the frame goes, so that the activation can
        // return to one of them. The frame is null when no wait took place, and deleting null does
        // nothing.
        m_disabler.reset();
        delete m_frame;
    }
    CWaitForOtherSave(CWaitForOtherSave const&) = delete;
    CWaitForOtherSave& operator=(CWaitForOtherSave const&) = delete;

private:
    // One look of the wait: false once the user stopped it.
    bool Look(std::string const& host) {
        try {
            // Only the first look opens the window; later ones keep it and refresh its text when
            // the host changes.
            if (m_frame == nullptr) Open();
            wxString const shown = wxString::FromUTF8(host.c_str());
            // The test for an empty text covers the first look at a save on this computer: the
            // host is then empty and equals the initial m_host, so comparing hosts alone would
            // leave the window without its message.
            if (shown != m_host || m_text.empty()) Tell(shown);
            ProcessMessages();
        } catch (...) {
            // Nothing passes through the library's wait: it goes on unseen.
        }
        // m_stop is null until the window has been opened. If opening failed there is no button to
        // press, and the wait goes on as if nobody had stopped it.
        return m_stop.isNull() || !m_stop->isSet();
    }
    void Open() {
        m_frame = new CStatusFrame(GetAppWindowHost().GetMainWindow(), false, true);
        if (wxBitmap* bitmap = CSkinManager::Get()->GetBitmap(BITMAP_24X24_SAVE, true)) m_frame->SetBitmap(*bitmap);
        if (wxWindow* button = m_frame->FindWindow(XRCID("AbortButton")))
            button->SetLabel(wxutil::_wx("slv.CWizard.StopWaiting", "&Stop waiting"));
        // The signal behind the stop button. Look reads it after messages were processed, so a
        // click takes effect in the same look.
        m_stop = m_frame->GetSignal();
        m_frame->Centre(wxBOTH);
        m_frame->Show(true);
        // Every top-level window except this frame is disabled. Messages run during the wait, and
        // without this the user could start another command in the middle of a save or open.
        m_disabler.reset(new wxWindowDisabler(m_frame));
    }
    void Tell(wxString const& host) {
        m_host = host;
        if (host.empty()) {
            m_text = wxutil::_wx("slv.CWizard.WaitingForSave",
                                 L"Waiting for another save of \"%FILE%\" on this computer to end (at most half a "
                                 L"minute)...");
        } else {
            m_text = wxutil::_wx("slv.CWizard.WaitingForRemoteSave",
                                 L"Waiting for a save of \"%FILE%\" on the computer \"%HOST%\" to end, or to have "
                                 L"been left alone for five minutes (at most half a minute)...");
            m_text.Replace("%HOST%", wxutil::ShownName(host), true);
        }
        // The file name goes in after the host, so a file whose name contains %HOST% keeps it as
        // it is.
        m_text.Replace("%FILE%", wxutil::ShownName(m_path), true);
        m_frame->SetText(m_text);
        if (auto* label = wxDynamicCast(m_frame->FindWindow(XRCID("StatusLabel")), wxStaticText))
            label->Wrap(m_frame->FromDIP(420));
        // The new text may need another size, so the frame is fitted to the wrapped label first
        // and centred by its new size afterwards.
        m_frame->Fit();
        m_frame->Centre(wxBOTH);
    }

    wxString m_path;
    wxString m_host;
    wxString m_text;
    CStatusFrame* m_frame = nullptr;
    std::unique_ptr<wxWindowDisabler> m_disabler;
    // Null until Open has run.
    zuvo::P<zuvo::ISignal> m_stop;
    // Last: it goes first.
    zuvo::CSaveWaitWatch m_watch;
};

// The designed items of the project in the order of the page sequence: what
// the editor pages are made from.
std::vector<zuvo::P<CItem>> DesignedItems(CProject* project) {
    std::vector<zuvo::P<CItem>> items;
    for (int target = TargetTypeDVDCase; target <= TargetTypeDisc; ++target) {
        zuvo::P<CDocument> document = project->GetDocument(static_cast<TargetType>(target));
        // Targets without a document or without a design are skipped, so the list can be empty.
        if (document.isNull() || !document->GetDesign()) continue;
        for (int i = 0; i < document->GetItemCount(); ++i) items.push_back(document->GetItem(i));
    }
    return items;
}

// Compares identity, not content: the same objects in the same order. Items that a load created
// anew count as different even when they look alike, because editor pages made for the old objects
// would no longer fit.
bool SameItems(std::vector<zuvo::P<CItem>> const& one, std::vector<zuvo::P<CItem>> const& other) {
    if (one.size() != other.size()) return false;
    for (size_t i = 0; i < one.size(); ++i)
        if (one[i].get() != other[i].get()) return false;
    return true;
}

} // namespace

bool CWizard::CanLeaveProject() {
    // An unmodified project is left without a question, and m_changesGivenUp then keeps its value
    // from an earlier call. Callers must therefore read it only when the project was modified
    // before the call.
    if (!m_project->GetModified()) return true;
    m_changesGivenUp = false;
    // Cancel is the default: no single key (Return, Space) gives the changes up.
    wxMessageDialog question(graphics::FindTopLevelWindow(GetWizardWindow()),
                             wxutil::_wx("slv.CWizard.ChangesNotSaved",
                                         L"The changes have not been saved!\nDo you want to save the changes?"),
                             wxutil::_wx("slv.CWizard.Warning", "Warning"),
                             wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT | wxICON_QUESTION);
    switch (question.ShowModal()) {
    case wxID_YES:
        // A save that failed or was cancelled keeps the user in the project, with the changes
        // still marked.
        if (!SaveProject()) return false;
        m_project->SetModified(false);
        return true;
    case wxID_NO:
        // Clearing the flag keeps a second call within the same command from asking again.
        // m_changesGivenUp remembers that changes were dropped, so that OpenProjectDlg and
        // OpenProjectFile can mark the project modified again when nothing gets opened.
        m_project->SetModified(false);
        m_changesGivenUp = true;
        return true;
    case wxID_CANCEL:
        return false;
    default:
        return true;
    }
}

bool CWizard::CanSaveProject() {
    CWizardPage* page = GetCurrentWizardPage();
    if (page == nullptr) return true;
    // Asks the page as if the user were going on to the next one, but changes no page. On page 2
    // the question is from 2 to 3. A page that refuses stops the save or export before anything is
    // written.
    return page->PageLeaveOk(m_project.get(), m_currentPage, m_currentPage + 1);
}

bool CWizard::NewProject() {
    if (!CanLeaveProject()) return false;
    // Whether a page is shown decides if one is shown afterwards. With m_currentPage at -1 only
    // the project is reset and no page is entered.
    bool const hadPage = m_currentPage != -1;
    // The page is left before the project is reset, so that it does not stay open over content
    // that is being replaced.
    if (hadPage) SetCurrentPage(-1, false);
    StartNewProject(m_project.get());
    UpdateFrameLabel();
    if (hadPage) SetCurrentPage(0, false);
    return true;
}

bool CWizard::OpenProjectDlg() {
    // Read before the question, because CanLeaveProject clears the flag on both Yes and No.
    bool const modified = m_project->GetModified();
    if (!CanLeaveProject()) return false;
    // True only for an answer of No given just now. After Yes the changes are in the file, and for
    // an unmodified project m_changesGivenUp may be left from an earlier command.
    bool const givenUp = modified && m_changesGivenUp;
    // wxWidgets reads this as pairs of description and pattern. After the replacements the first
    // pair is "All files" with *.slvprj;*.slvcovers, so that entry shows both kinds the wizard
    // opens.
    graphics::CFormatString filter(
        "%ALLFILES%|%PROJECTEXT%;%COVEREXT%|%PROJECTFILE% (%PROJECTEXT%)|%PROJECTEXT%|%COVERFILE% (%COVEREXT%)|%COVEREXT%");
    filter.ReplaceVar("ALLFILES", wxutil::_wx("slv.CWizard.AllFiles", "All files"));
    filter.ReplaceVar("PROJECTFILE", wxutil::_wx("slv.CWizard.ProjectFile", "Project file"));
    filter.ReplaceVar("COVERFILE", wxutil::_wx("slv.CWizard.VirazFile", "Viraz File"));
    filter.ReplaceVar("PROJECTEXT", ProjectExtension);
    filter.ReplaceVar("COVEREXT", CoverExtension);
    wxString path;
    {
        wxFileDialog dialog(graphics::FindTopLevelWindow(GetWizardWindow()),
                            wxutil::_wx("slv.CWizard.OpenDialog", "Open project"), ProjectDialogFolder(m_project.get()), wxEmptyString,
                            filter, wxFD_OPEN);
        dialog.Centre(wxBOTH);
        if (dialog.ShowModal() != wxID_OK) {
            // Nothing was opened: the changes are still there to be saved.
            if (givenUp) SetModified(true);
            return false;
        }
        path = dialog.GetPath();
    }
    ProcessMessages();
    wxFileName const file(path);
    // Mid(1) turns *.slvcovers into .slvcovers, compared without regard to case, so a.SLVCOVERS is
    // imported too. Any other extension is opened as a project.
    if (("." + file.GetExt()).CmpNoCase(CoverExtension.Mid(1)) == 0) return NewProjectFromVirazFile(file);
    // Hands the answer on to OpenProjectFile. The flag is already cleared there, so its own
    // CanLeaveProject does not ask and could not tell that changes were given up.
    m_openAfterGivingUp = givenUp;
    return OpenProjectFile(file);
}

bool CWizard::OpenProjectFile(wxFileName const& file) {
    // Taken and reset at once, so that no early return leaves the answer behind for a later open
    // that has nothing to do with it.
    bool givenUp = m_openAfterGivingUp;
    m_openAfterGivingUp = false;
    bool const modified = m_project->GetModified();
    if (!CanLeaveProject()) return false;
    // A project still modified here was asked about in this call, so this answer counts. Coming
    // from the dialog after No, modified is false and the value handed over stays true.
    if (modified) givenUp = m_changesGivenUp;
    // A save that wrote the file in place and did not finish left the
    // project as it was before beside it: the user chooses.
    wxString const path = file.GetFullPath();
    bool discard = false;
    // A file that reads whole is opened as it is, whoever saved it.
    SUnfinishedSave unfinished;
    {
        // The wait lives only in this block, so its window is gone and the others take input again
        // before any of the questions below appear.
        CWaitForOtherSave wait(path);
        unfinished = FindUnfinishedSave(path, &CProject::FileReadsWhole, &CProject::KeptReadsWhole);
    }
    TellIgnoredJournals(graphics::FindTopLevelWindow(GetWizardWindow()), unfinished.ignored);
    TellRetiredJournals(graphics::FindTopLevelWindow(GetWizardWindow()), path, unfinished);
    // The remote copy is discarded only on Yes; any other answer leaves it where it is, and the
    // open goes on.
    if (!unfinished.remoteCopy.empty() &&
        AskRemoteSave(graphics::FindTopLevelWindow(GetWizardWindow()), path, unfinished) == wxID_YES)
        DiscardRemoteSave(path, unfinished);
    unsigned long long otherNames = 0;
    if (!unfinished.copy.empty()) {
        int restoreError = 0;
        // Yes puts the kept project back before loading, No loads the file as it stands, and
        // anything else ends the open.
        switch (AskUnfinishedSave(graphics::FindTopLevelWindow(GetWizardWindow()), path, unfinished)) {
        case wxID_YES: {
            bool restored = false;
            {
                CWaitForOtherSave wait(path);
                restored = RestoreUnfinishedSave(path, unfinished, &restoreError, &otherNames);
            }
            if (restored) {
                TellOtherNamesParted(graphics::FindTopLevelWindow(GetWizardWindow()), path, otherNames, true);
                break;
            }
            // Stopping the wait leaves the file as it is, unopened.
            if (restoreError != ECANCELED)
                ReportError(WriteFailureText(wxutil::_wx("slv.SaveFailure.PutBack",
                                                         "Could not put the kept project back into"),
                                             path, restoreError));
            if (givenUp) SetModified(true);
            return false;
        }
        case wxID_NO:
            // Only noted here. The kept copy is discarded after the file has loaded, so a load
            // that fails does not cost the user the other version.
            discard = true;
            break;
        default:
            // Nothing was opened: the changes are still there to be saved.
            if (givenUp) SetModified(true);
            return false;
        }
    }
    wxString error;
    {
        // The block closes the status window and ends the busy cursor before any message box is
        // shown.
        CCommandStatus status(BITMAP_24X24_OPEN, wxutil::_wx("slv.CWizard.OpeningProject", "Opening project"), true);
        ProcessMessages();
        status.BeginBusyCursor();
        try {
            int const page = m_currentPage;
            // The page is left before the items are noted and the load may replace them.
            if (page != -1) SetCurrentPage(-1, true);
            // Noted before the load, to find out afterwards whether the design was touched.
            std::vector<zuvo::P<CItem>> const before = DesignedItems(m_project.get());
            bool loaded = false;
            try {
                // A file that cannot be opened leaves the project as it was,
                // changes included; a reset for the load clears the flag.
                if (givenUp) m_project->SetModified(true);
                m_project->LoadFromFile(file, status.Progress());
                m_project->SetModified(false);
                loaded = true;
            } catch (std::exception const& e) {
                // Caught here and not further out, so that the label and pages below are brought
                // in line with the project after a failed load too.
                error = wxutil::ErrorText(e);
            }
            UpdateFrameLabel();
            // A load that failed before it touched the design goes back to
            // the page the user was on, with its editor pages as they were.
            bool const kept = !loaded && SameItems(before, DesignedItems(m_project.get()));
            // Editor pages belong to the designed items, so they are made anew unless the very
            // same items are still there.
            if (!kept) UpdateWizardPages();
            // If page 3 was shown and the load failed early, page 3 comes back. After a successful
            // load, or when page 3 no longer exists, page 0 is shown. With no page before, none is
            // entered.
            if (page != -1) SetCurrentPage(kept && page < GetPageInfoCount() ? page : 0, true);
            status.Done();
        } catch (std::exception const& e) {
            // The first error is kept: a failure while the pages are put back must not hide why
            // the load failed.
            if (error.empty()) error = wxutil::ErrorText(e);
        }
    }
    if (error.empty()) {
        // The file opened as it is: the user keeps it so.
        if (discard) DiscardUnfinishedSave(path, unfinished);
        TellOthersJournals(graphics::FindTopLevelWindow(GetWizardWindow()), path, unfinished);
        ReportOpenProblems();
        if (m_project->IsFileOpenElsewhere()) {
            wxString text = wxutil::_wx("slv.CWizard.OpenElsewhere",
                                        L"The project \"%FILE%\" is open in another window of the program too.\n\n"
                                        L"What one window saves, the other can save over: before saving, you will "
                                        L"be asked when the file has been changed.");
            text.Replace("%FILE%", wxutil::ShownName(m_project->GetFileName()), true);
            wxMessageDialog notice(graphics::FindTopLevelWindow(GetWizardWindow()), text,
                                   wxutil::_wx("slv.CWizard.Warning", "Warning"), wxOK | wxICON_INFORMATION);
            notice.ShowModal();
        }
        return true;
    }
    // Another user's save that did not finish may have left the file so.
    wxString const others = OthersCopiesOfDamagedFile(unfinished);
    // The load error comes first; what is known about other users' copies is added after an empty
    // line.
    ReportError(others.empty() ? error : error + "\n\n" + others);
    return false;
}

bool CWizard::SaveProject() {
    // A project without a file name has nothing to save over, so the user is asked for one.
    if (m_project->GetFileName().empty()) return SaveProjectDlg();
    if (!CanSaveProject()) {
        UpdateControls();
        return false;
    }
    // Another program or window wrote the file: overwrite only when asked to.
    if (m_project->IsFileChangedOnDisk()) {
        switch (AskChangedOnDisk(graphics::FindTopLevelWindow(GetWizardWindow()), m_project->GetFileName())) {
        case wxID_YES:
            break;
        case wxID_NO:
            // No means another name: the file that was changed on disk is left alone and the Save
            // as dialog takes over.
            return SaveProjectDlg();
        default:
            UpdateControls();
            return false;
        }
    }
    wxString error;
    {
        CCommandStatus status(BITMAP_24X24_SAVE, wxutil::_wx("slv.CWizard.SavingProject", "Saving project"), true);
        try {
            // Entries still on the current page go into the project first; otherwise the file
            // would lack them.
            WritePageDataToProject();
            ProcessMessages();
            // Declared after the status, so it goes first, on an exception too. It covers only the
            // write that may have to wait.
            CWaitForOtherSave wait(m_project->GetFileName());
            m_project->SaveToFile(wxFileName(m_project->GetFileName()), status.Progress());
            status.Done();
            // Reached only when SaveToFile did not throw. After a failure the flag stays set, and
            // leaving the project asks again.
            m_project->SetModified(false);
            UpdateFrameLabel();
        } catch (std::exception const& e) {
            error = wxutil::ErrorText(e);
        }
    }
    if (error.empty()) {
        TellOtherNamesParted(graphics::FindTopLevelWindow(GetWizardWindow()), m_project->GetFileName(),
                             m_project->GetOtherNamesParted(), false);
        return true;
    }
    ReportError(error);
    return false;
}

// Writes the project to the given name without a question about changes on disk; SaveProjectDlg
// has let its dialog confirm an overwrite before. Returns false both when the page refuses and
// when the write fails, but only the failed write reports an error.
bool CWizard::SaveProjectFile(wxFileName const& file) {
    if (!CanSaveProject()) return false;
    wxString error;
    {
        CCommandStatus status(BITMAP_24X24_SAVE, wxutil::_wx("slv.CWizard.SavingProject", "Saving project"), true);
        try {
            ProcessMessages();
            status.BeginBusyCursor();
            WritePageDataToProject();
            CWaitForOtherSave wait(file.GetFullPath());
            m_project->SaveToFile(file, status.Progress());
            status.Done();
            m_project->SetModified(false);
            UpdateFrameLabel();
        } catch (std::exception const& e) {
            error = wxutil::ErrorText(e);
        }
    }
    if (error.empty()) {
        TellOtherNamesParted(graphics::FindTopLevelWindow(GetWizardWindow()), file.GetFullPath(),
                             m_project->GetOtherNamesParted(), false);
        return true;
    }
    ReportError(error);
    return false;
}

// Takes the same steps as SaveProjectFile, with ExportToFile doing the writing: page data first,
// then the wait for other saves, then the file. An exception becomes a message once the status
// window is closed.
bool CWizard::ExportProjectFile(wxFileName const& file) {
    if (!CanSaveProject()) return false;
    wxString error;
    {
        CCommandStatus status(BITMAP_24X24_SAVE, wxutil::_wx("slv.CWizard.ExportingProject", "Exporting project"),
                              true);
        try {
            ProcessMessages();
            status.BeginBusyCursor();
            WritePageDataToProject();
            CWaitForOtherSave wait(file.GetFullPath());
            m_project->ExportToFile(file, status.Progress());
            status.Done();
            m_project->SetModified(false);
            UpdateFrameLabel();
        } catch (std::exception const& e) {
            error = wxutil::ErrorText(e);
        }
    }
    if (error.empty()) {
        TellOtherNamesParted(graphics::FindTopLevelWindow(GetWizardWindow()), file.GetFullPath(),
                             m_project->GetOtherNamesParted(), false);
        return true;
    }
    ReportError(error);
    return false;
}

bool CWizard::SaveProjectDlg() {
    // Asked before the dialog, so that nobody picks a name for a save the page would refuse.
    // SaveProjectFile asks again when it is called.
    if (!CanSaveProject()) {
        UpdateControls();
        return false;
    }
    graphics::CFormatString filter("%PROJECTFILE% (%PROJECTEXT%)|%PROJECTEXT%");
    filter.ReplaceVar("PROJECTFILE", wxutil::_wx("slv.CWizard.ProjectFile", "Project file"));
    filter.ReplaceVar("PROJECTEXT", ProjectExtension);
    bool saved = false;
    wxString path;
    {
        wxFileDialog dialog(graphics::FindTopLevelWindow(GetWizardWindow()),
                            wxutil::_wx("slv.CWizard.SaveDialog", "Save project"), ProjectDialogFolder(m_project.get()), "project.slvprj",
                            filter, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        dialog.Centre(wxBOTH);
        if (dialog.ShowModal() == wxID_OK) path = dialog.GetPath();
    }
    // The path stays empty when the dialog was cancelled; the method then returns false without
    // writing.
    if (!path.empty()) {
        ProcessMessages();
        // A name without any extension gets the filter's.
        wxFileName const file = FinalSaveFileName(graphics::FindTopLevelWindow(GetWizardWindow()), path,
                                                  ProjectExtension.AfterFirst('.'));
        // A name that is not valid saves nothing, and the result stays false.
        if (file.IsOk()) saved = SaveProjectFile(file);
    }
    UpdateControls();
    return saved;
}

bool CWizard::ExportProjectDlg() {
    // As in SaveProjectDlg, the page is asked before the user has to choose a name.
    if (!CanSaveProject()) {
        UpdateControls();
        return false;
    }
    graphics::CFormatString filter("%PROJECTFILE% (%PROJECTEXT%)|%PROJECTEXT%");
    filter.ReplaceVar("PROJECTFILE", wxutil::_wx("slv.CWizard.XmlFile", "Xml file"));
    filter.ReplaceVar("PROJECTEXT", ExportExtension);
    bool exported = false;
    wxString path;
    {
        wxFileDialog dialog(graphics::FindTopLevelWindow(GetWizardWindow()),
                            wxutil::_wx("slv.CWizard.ExportDialog", "Export project"), ProjectDialogFolder(m_project.get()), "project.xml",
                            filter, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        dialog.Centre(wxBOTH);
        if (dialog.ShowModal() == wxID_OK) path = dialog.GetPath();
    }
    // Empty after a cancelled dialog. AfterFirst('.') below turns *.xml into xml, the extension
    // handed on for the final name.
    if (!path.empty()) {
        ProcessMessages();
        wxFileName const file = FinalSaveFileName(graphics::FindTopLevelWindow(GetWizardWindow()), path,
                                                  ExportExtension.AfterFirst('.'));
        if (file.IsOk()) exported = ExportProjectFile(file);
    }
    UpdateControls();
    return exported;
}

bool CWizard::NewProjectFromVirazFile(wxFileName const& file) {
    // Coming from OpenProjectDlg this returns at once, since the question there has cleared the
    // flag. It asks only when the import is started with changes still marked.
    if (!CanLeaveProject()) return false;
    wxString error;
    {
        // Not measured, so the status window shows no bar and Done is not called.
        CCommandStatus status(BITMAP_24X24_OPEN, wxutil::_wx("slv.CWizard.NewProjectFromVirazFile",
                                                             "Start new project from cover graphics"));
        try {
            ProcessMessages();
            SetCurrentPage(-1, true);
            StartNewProject(m_project.get());
            // An import that fails is noted here, so that the label, the pages and page 0 are
            // still set up for the new project that has already replaced the old one.
            try {
                m_project->ImportFromVirazFile(file);
            } catch (std::exception const& e) {
                error = wxutil::ErrorText(e);
            }
            // The project differs from any file now, so leaving it brings up the save question.
            m_project->SetModified(true);
            UpdateFrameLabel();
            UpdateWizardPages();
            SetCurrentPage(0, true);
        } catch (std::exception const& e) {
            if (error.empty()) error = wxutil::ErrorText(e);
        }
    }
    if (error.empty()) return true;
    ReportError(error);
    return false;
}

bool CWizard::SaveTemplateFile(wxFileName const& file) {
    if (!CanSaveProject()) {
        UpdateControls();
        return false;
    }
    wxString error;
    {
        CCommandStatus status(BITMAP_24X24_SAVE, wxutil::_wx("slv.CWizard.SavingTemplate", "Saving template"));
        try {
            WritePageDataToProject();
            ProcessMessages();
            CWaitForOtherSave wait(file.GetFullPath());
            // Unlike a save of the project, this does not clear the modified flag, so unsaved
            // changes are still asked about later.
            m_project->SaveToTemplate(file);
        } catch (std::exception const& e) {
            error = wxutil::ErrorText(e);
        }
    }
    if (error.empty()) return true;
    ReportError(error);
    return false;
}

bool CWizard::QuitWizard() {
    // The current page's entries go in first, so that the project is complete before the question
    // is asked and the settings are kept.
    WritePageDataToProject();
    if (!CanLeaveProject()) return false;
    if (wxConfigBase* config = AppConfig()) {
        m_project->SaveToConfig(config);
        // Writes the settings out now instead of leaving it to the configuration's destruction.
        config->Flush();
    }
    // Only asks the main loop to end: the call returns, and the program goes on until the loop
    // comes to it.
    if (wxTheApp != nullptr) wxTheApp->ExitMainLoop();
    return true;
}

} // namespace slv
