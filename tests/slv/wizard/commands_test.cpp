// The wizard's project commands: the save question, New, Open, Save, Save as,
// Export, the cover-file import, template saving, their permission, status
// windows and failures, and GotoPrintPage.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/utils.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "WizardFixtures.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicImage.h"
#include "slv/Content.h"
#include "slv/document/Document.h"
#include "slv/format/FormatsManager.h"
#include "slv/project/OpenFiles.h"
#include "slv/project/Project.h"
#include "slv/project/ProjectFixtures.h"

using namespace wizardtest;
using ::testing::ElementsAre;

namespace {

// Cancel is the default button: no single key gives the changes up.
long const QuestionStyle = wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT | wxICON_QUESTION;

std::string Folder(std::string const& stem) {
    return slvtest::newFolder(stem);
}

// A cover file whose only entry is no cover picture.
std::string CoverFile(std::string const& path) {
    projecttest::WriteZip(path, {{"readme.txt", "no pictures"}});
    return path;
}

// The style is compared by mask, so further bits set by the dialog do not fail the check, while a
// missing button or icon does. wxNO_DEFAULT is looked for on its own, as the mask would let it
// pass beside wxCANCEL_DEFAULT. The parent is compared by pointer and has to be the wizard's
// frame, not the panel that GetWizardWindow returns.
void ExpectSaveQuestion(SAsked const& asked, wxWindow* parent) {
    EXPECT_EQ(asked.kind, "message");
    EXPECT_EQ(asked.caption, "Warning");
    EXPECT_EQ(asked.text, "The changes have not been saved!\nDo you want to save the changes?");
    EXPECT_EQ(asked.style & QuestionStyle, QuestionStyle);
    EXPECT_EQ(asked.style & wxNO_DEFAULT, 0);
    EXPECT_EQ(asked.parent, parent);
}

// With position 0, rfind compares at the start of the text alone: it gives 0 when the text begins
// with the heading and npos otherwise. The part is looked for anywhere and tells one failure from
// another, such as a piece of the path. Both text checks print the whole message when they fail.
void ExpectError(SAsked const& asked, std::string const& part) {
    EXPECT_EQ(asked.kind, "message");
    EXPECT_EQ(asked.caption, "Error");
    EXPECT_EQ(asked.text.rfind("An error occurred:\n\n", 0), 0u) << asked.text;
    EXPECT_NE(asked.text.find(part), std::string::npos) << asked.text;
}

} // namespace

// ------------------------------------------------------------------ save question

TEST(SaveQuestion, Answers) {
    std::string const folder = Folder("question");
    // The second case needs no queued path: Yes on a project without a file leads to the save
    // dialog, the hook finds its path queue empty and answers wxID_CANCEL, so CanLeaveProject
    // gives false and the project stays modified. No is the one answer here that clears the flag
    // without writing a file.
    struct Case {
        char const* name;
        int answer;
        bool saved;          // the project has a file to save to
        bool expected;
        bool modifiedAfter;
    } const cases[] = {
        {"yes saves", wxID_YES, true, true, false},
        {"yes without a file, dialog cancelled", wxID_YES, false, false, true},
        {"no gives the changes up", wxID_NO, false, true, false},
        {"cancel", wxID_CANCEL, true, false, true},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own hook and window, so no leftover answer and no file name reaches
        // the next one. The hook stands before the window and is therefore destroyed after it,
        // still registered while the window goes.
        CDialogHook hook;
        CTestWizard wizard(nullptr);
        // The subtraction gives the index of the case, as c is a reference into the array: the
        // first case writes 0.slvprj, the fourth 3.slvprj. A copy in the loop head would make it
        // meaningless.
        std::string const file = folder + "/" + std::to_string(&c - cases) + ".slvprj";
        if (c.saved) {
            ASSERT_TRUE(wizard.SaveProjectFile(Name(file)));
        }
        wizard.GetProject()->SetModified(true);
        hook.answers = {c.answer};
        EXPECT_EQ(wizard.CanLeaveProject(), c.expected);
        EXPECT_EQ(wizard.GetProject()->GetModified(), c.modifiedAfter);
        ASSERT_GE(hook.asked.size(), 1u);
        ExpectSaveQuestion(hook.asked[0], wizard.frame);
    }
    // Unmodified: no question.
    CDialogHook hook;
    CTestWizard wizard(nullptr);
    EXPECT_TRUE(wizard.CanLeaveProject());
    EXPECT_TRUE(hook.asked.empty());
}

// Two ways lead to the same dialog: SaveProject reaches it at once because the project has no file
// name yet, CanLeaveProject by way of the save question answered Yes. An empty path stands for the
// cancel and is taken out of the queue by the hook, so it is queued anew for the second round.
TEST(SaveQuestion, CancelledSaveDialogOfANeverSavedProject) {
    CDialogHook hook;
    CTestWizard wizard(nullptr);
    wizard.GetProject()->SetModified(true);
    hook.paths = {""};
    EXPECT_FALSE(wizard.SaveProject());
    ASSERT_EQ(hook.asked.size(), 1u);
    EXPECT_EQ(hook.asked[0].kind, "file");
    EXPECT_EQ(hook.asked[0].name, "project.slvprj");
    hook.answers = {wxID_YES};
    hook.paths = {""};
    EXPECT_FALSE(wizard.CanLeaveProject());
    EXPECT_TRUE(wizard.GetProject()->GetModified());
}

TEST(NewProject, AfterNoStartsFromTheLastSettings) {
    std::string const folder = Folder("new");
    for (bool pageCurrent : {true, false}) {
        SCOPED_TRACE(pageCurrent ? "page current" : "no page");
        ResetConfig();
        // Fetched after ResetConfig, which deletes the configuration object installed before it; a
        // pointer kept from the round before would dangle. Get(false) returns the installed object
        // and does not create one.
        wxConfigBase* config = wxConfigBase::Get(false);
        config->Write("/print-cutmarks", 1L);
        config->Write("/print-coloured", 1L);
        // Only target2 gets a design entry, and below the document of target type 2 is expected to
        // have a design while that of type 1 has none. The number in the key selects the document,
        // and a setting read for the wrong one would show.
        config->Write("/target2/design", 1L);
        Log log;
        CDialogHook hook(&log);
        CTestWizard wizard(&log);
        wizard.Add("a");
        wizard.Add("b");
        ASSERT_TRUE(wizard.SaveProjectFile(Name(folder + "/old.slvprj")));
        wizard.GetProject()->GetContent()->SetTitle("Old title");
        if (pageCurrent) {
            ASSERT_TRUE(wizard.SetCurrentPage(1, false));
        }
        wizard.GetProject()->SetModified(true);
        hook.answers = {wxID_NO};
        log.clear();
        ASSERT_TRUE(wizard.NewProject());
        slv::CProject* project = wizard.GetProject();
        EXPECT_FALSE(project->GetModified());
        EXPECT_EQ(project->GetFileName(), "");
        EXPECT_EQ(project->GetContent()->GetTitle(), "My disc");
        EXPECT_EQ(project->GetContent()->GetSubtitle(), "My subtitle");
        EXPECT_TRUE(project->GetPrintCutmarks());
        EXPECT_TRUE(project->GetPrintColoured());
        EXPECT_TRUE(project->GetDocument(static_cast<slv::TargetType>(2))->GetDesign());
        EXPECT_FALSE(project->GetDocument(static_cast<slv::TargetType>(1))->GetDesign());
        if (pageCurrent) {
            EXPECT_EQ(wizard.GetCurrentPage(), 0);
            // The question comes first, so that Cancel can still stop the command. Then page 1 is
            // left towards -1 and writes its data, and page 0 is entered from -1 and reads the
            // project, with the frame label updated after each half. The ending ",p)" says that
            // the hook was given a project and not null.
            EXPECT_THAT(log, ElementsAre("dialog.message", "b.PageLeaveOk(1,-1,p)", "b.WriteToProject",
                                         "wizard.UpdateFrameLabel", "a.PageEnterOk(-1,0,p)", "a.ReadFromProject",
                                         "wizard.UpdateFrameLabel"));
        } else {
            EXPECT_EQ(wizard.GetCurrentPage(), -1);
            EXPECT_THAT(log, ElementsAre("dialog.message", "wizard.UpdateFrameLabel"));
        }
    }
    // Empties the configuration again, as the print settings written in the last round would
    // otherwise be the starting values of new projects in later tests of this process.
    ResetConfig();
}

// The title and the flag are set to what a new project would not have, "My disc" and unmodified,
// so either would give away a project that was replaced after all. The page index alone would not
// tell, as a new project ends on page 0 too.
TEST(NewProject, CancelChangesNothing) {
    CDialogHook hook;
    CTestWizard wizard(nullptr);
    wizard.Add("a");
    ASSERT_TRUE(wizard.SetCurrentPage(0, false));
    wizard.GetProject()->GetContent()->SetTitle("Kept");
    wizard.GetProject()->SetModified(true);
    hook.answers = {wxID_CANCEL};
    EXPECT_FALSE(wizard.NewProject());
    EXPECT_EQ(wizard.GetProject()->GetContent()->GetTitle(), "Kept");
    EXPECT_TRUE(wizard.GetProject()->GetModified());
    EXPECT_EQ(wizard.GetCurrentPage(), 0);
}

// ------------------------------------------------------------------ dialogs

TEST(OpenDialog, FilterAndChoiceByExtension) {
    std::string const folder = Folder("open");
    CStatusHost host;
    CDialogHook hook;
    CTestWizard source(nullptr);
    source.GetProject()->GetContent()->SetTitle("Stored title");
    ASSERT_TRUE(source.SaveProjectFile(Name(folder + "/stored.slvprj")));
    // A project file under another extension is opened as a project.
    ASSERT_EQ(0, ::rename((folder + "/stored.slvprj").c_str(), (folder + "/a.xml").c_str()));
    CoverFile(folder + "/a.SLVCOVERS");

    Log log;
    CTestWizard wizard(&log);
    hook.paths = {folder + "/a.xml"};
    ASSERT_TRUE(wizard.OpenProjectDlg());
    ASSERT_EQ(hook.asked.size(), 1u);
    // A reference into the hook's vector: the next dialog appends to that vector and may move its
    // elements, so the checks made through it stand before any further command that asks
    // something.
    SAsked const& asked = hook.asked[0];
    EXPECT_EQ(asked.kind, "file");
    EXPECT_EQ(asked.caption, "Open project");
    EXPECT_EQ(asked.filter,
              "All files|*.slvprj;*.slvcovers|Project file (*.slvprj)|*.slvprj|Viraz File (*.slvcovers)|*.slvcovers");
    EXPECT_EQ(asked.name, "");
    EXPECT_TRUE(asked.style & wxFD_OPEN);
    EXPECT_EQ(asked.parent, wizard.frame);
    EXPECT_EQ(wizard.GetProject()->GetContent()->GetTitle(), "Stored title");
    EXPECT_EQ(utf8(wizard.GetProject()->GetFileName()), folder + "/a.xml");
    EXPECT_FALSE(wizard.GetProject()->GetModified());
    EXPECT_EQ(wizard.GetCurrentPage(), -1);

    // The cover extension in capitals imports, and page 0 follows even with none current.
    wizard.Add("a");
    log.clear();
    hook.paths = {folder + "/a.SLVCOVERS"};
    ASSERT_TRUE(wizard.OpenProjectDlg());
    EXPECT_TRUE(wizard.GetProject()->GetModified());
    EXPECT_EQ(wizard.GetProject()->GetFileName(), "");
    EXPECT_EQ(wizard.GetProject()->GetContent()->GetTitle(), "My disc");
    EXPECT_EQ(wizard.GetCurrentPage(), 0);
    // No page was current, so there is no leave question and no WriteToProject at the start. The
    // pages are rebuilt before page 0 is entered, so the page is chosen from the sequence as it
    // stands after the import. The hook has no log in this test, which is why the file dialog
    // leaves no entry.
    EXPECT_THAT(log, ElementsAre("wizard.UpdateFrameLabel", "wizard.UpdateWizardPages", "a.PageEnterOk(-1,0,p)",
                                 "a.ReadFromProject", "wizard.UpdateFrameLabel"));
    ASSERT_FALSE(host.seen.empty());
    EXPECT_EQ(host.seen.back().text, "Start new project from cover graphics");
    EXPECT_EQ(host.seen.back().bitmap, "24x24_Open.png");
    EXPECT_EQ(OpenStatusWindows(), 0);

    // Cancelled: nothing.
    wizard.GetProject()->SetModified(false);
    hook.paths = {""};
    EXPECT_FALSE(wizard.OpenProjectDlg());
    EXPECT_EQ(wizard.GetProject()->GetFileName(), "");
}

// One window goes through three saves, each building on the one before: a bare name gets the
// project extension, a name with another extension is kept, and SaveProject then writes to the
// name that the second save left behind. The order of the parts matters for that reason.
TEST(SaveDialog, PresetFilterAndBareName) {
    std::string const folder = Folder("saveas");
    CDialogHook hook;
    Log log;
    CTestWizard wizard(&log);
    wizard.GetProject()->SetModified(true);
    hook.paths = {folder + "/foo"};
    ASSERT_TRUE(wizard.SaveProjectDlg());
    ASSERT_EQ(hook.asked.size(), 1u);
    SAsked const& asked = hook.asked[0];
    EXPECT_EQ(asked.caption, "Save project");
    EXPECT_EQ(asked.filter, "Project file (*.slvprj)|*.slvprj");
    EXPECT_EQ(asked.name, "project.slvprj");
    EXPECT_EQ(asked.style & (wxFD_SAVE | wxFD_OVERWRITE_PROMPT), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    EXPECT_EQ(asked.parent, wizard.frame);
    std::string const saved = folder + "/foo.slvprj";
    EXPECT_EQ(utf8(wizard.GetProject()->GetFileName()), saved);
    EXPECT_FALSE(wizard.GetProject()->GetModified());
    EXPECT_EQ(log.back(), "wizard.UpdateControls");
    // A real zip that holds the project.
    chftest::ProgramResult const test = chftest::runProgram({"unzip", "-t", saved}, folder);
    EXPECT_EQ(test.status, 0) << test.out << test.err;
    chftest::ProgramResult const list = chftest::runProgram({"unzip", "-l", saved}, folder);
    EXPECT_NE(list.out.find("project.xml"), std::string::npos) << list.out;

    // A name with an extension is kept as it is.
    hook.paths = {folder + "/bar.data"};
    ASSERT_TRUE(wizard.SaveProjectDlg());
    EXPECT_EQ(utf8(wizard.GetProject()->GetFileName()), folder + "/bar.data");
    EXPECT_TRUE(slvtest::exists(folder + "/bar.data"));

    // Save goes to the known file without a dialog.
    wizard.GetProject()->SetModified(true);
    hook.asked.clear();
    ASSERT_TRUE(wizard.SaveProject());
    EXPECT_TRUE(hook.asked.empty());
    EXPECT_FALSE(wizard.GetProject()->GetModified());
}

TEST(SaveDialog, AsksAboutTheNameWithItsExtension) {
    std::string const folder = Folder("finalname");
    slvtest::writeFile(folder + "/foo.slvprj", "an older project");
    slvtest::writeFile(folder + "/out.xml", "an older export");
    CDialogHook hook;
    CTestWizard wizard(nullptr);
    wizard.GetProject()->SetModified(true);
    // The hook puts the typed path into the dialog; the existing one is the file it leads to once
    // the extension is added, and the shown name is its last part as the question prints it. For
    // the first case "foo" is typed and "foo.slvprj" is there, so one question follows the file
    // dialog.
    struct Case {
        char const* name;
        std::function<bool()> run;
        std::string typed;
        std::string existing;
        std::string shownName;
    } const cases[] = {
        {"save", [&] { return wizard.SaveProjectDlg(); }, folder + "/foo", folder + "/foo.slvprj", "foo.slvprj"},
        {"export", [&] { return wizard.ExportProjectDlg(); }, folder + "/out", folder + "/out.xml", "out.xml"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const before = slvtest::readFile(c.existing);
        // Typed without the extension: the dialog asked about "foo", the
        // file to be replaced is "foo.slvprj".
        hook.asked.clear();
        hook.paths = {c.typed};
        hook.answers = {wxID_NO};
        EXPECT_FALSE(c.run());
        ASSERT_EQ(hook.asked.size(), 2u);
        EXPECT_EQ(hook.asked[1].kind, "message");
        EXPECT_EQ(hook.asked[1].text,
                  "A file named \"" + c.shownName + "\" already exists.\nDo you want to replace it?");
        EXPECT_EQ(hook.asked[1].parent, wizard.frame);
        EXPECT_EQ(slvtest::readFile(c.existing), before);
        EXPECT_TRUE(wizard.GetProject()->GetModified());

        hook.asked.clear();
        hook.paths = {c.typed};
        hook.answers = {wxID_YES};
        EXPECT_TRUE(c.run());
        EXPECT_EQ(hook.asked.size(), 2u);
        EXPECT_NE(slvtest::readFile(c.existing), before);
        // The command answered with Yes cleared the flag. It is set again because the next case
        // expects to find it still set after its No.
        wizard.GetProject()->SetModified(true);
    }
    // A new name: no question.
    hook.asked.clear();
    hook.paths = {folder + "/new"};
    EXPECT_TRUE(wizard.SaveProjectDlg());
    EXPECT_EQ(hook.asked.size(), 1u);
}

// Export and save differ in what they leave behind: both clear the modified flag, but the export
// keeps the project's own file name, so it does not move the project to the XML file. The first
// save gives the project a name; without it there would be nothing to keep.
TEST(ExportDialog, PresetFilterFlagAndName) {
    std::string const folder = Folder("export");
    CDialogHook hook;
    CTestWizard wizard(nullptr);
    ASSERT_TRUE(wizard.SaveProjectFile(Name(folder + "/kept.slvprj")));
    wizard.GetProject()->SetModified(true);
    hook.paths = {folder + "/out"};
    ASSERT_TRUE(wizard.ExportProjectDlg());
    ASSERT_EQ(hook.asked.size(), 1u);
    EXPECT_EQ(hook.asked[0].caption, "Export project");
    EXPECT_EQ(hook.asked[0].filter, "Xml file (*.xml)|*.xml");
    EXPECT_EQ(hook.asked[0].name, "project.xml");
    EXPECT_EQ(hook.asked[0].style & (wxFD_SAVE | wxFD_OVERWRITE_PROMPT), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    EXPECT_FALSE(wizard.GetProject()->GetModified());
    EXPECT_EQ(utf8(wizard.GetProject()->GetFileName()), folder + "/kept.slvprj");
    std::string const xml = slvtest::readFile(folder + "/out.xml");
    EXPECT_NE(xml.find("<?xml"), std::string::npos);

    hook.paths = {""};
    EXPECT_FALSE(wizard.ExportProjectDlg());
}

// ------------------------------------------------------------------ permission, status, failures

TEST(SavePermission, ARefusingPageBlocksSaving) {
    std::string const folder = Folder("permission");
    Log log;
    CDialogHook hook(&log);
    CTestWizard wizard(&log);
    wizard.Add("a");
    CRecordingPage* b = wizard.Add("b");
    ASSERT_TRUE(wizard.SetCurrentPage(1, false));
    // Done while b still lets itself be left: it gives the project a file name, so SaveProject in
    // the cases below would write without a dialog if the page's refusal did not stop it.
    ASSERT_TRUE(wizard.SaveProjectFile(Name(folder + "/p.slvprj")));
    wizard.GetProject()->SetModified(true);
    b->leaveOk = false;
    std::string const templ = folder + "/t.slvtemplate";
    struct Case {
        char const* name;
        std::function<bool()> run;
    } const cases[] = {
        {"save", [&] { return wizard.SaveProject(); }},
        {"save dialog", [&] { return wizard.SaveProjectDlg(); }},
        {"export dialog", [&] { return wizard.ExportProjectDlg(); }},
        {"template", [&] { return wizard.SaveTemplateFile(Name(templ)); }},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        EXPECT_FALSE(c.run());
        // The page is asked about leaving from 1 to 2, the index after the current one, although
        // the sequence ends at 1. The refusal comes before WriteToProject and before a dialog: the
        // hook writes into the same log, where a file dialog would appear as "dialog.file".
        EXPECT_THAT(log, ElementsAre("b.PageLeaveOk(1,2,p)", "wizard.UpdateControls"));
    }
    // The commands that take a file name are refused as well, so the permission does not hang on
    // the dialogs. None of the refused targets may exist afterwards, not even as an empty file.
    EXPECT_FALSE(wizard.SaveProjectFile(Name(folder + "/other.slvprj")));
    EXPECT_FALSE(wizard.ExportProjectFile(Name(folder + "/other.xml")));
    EXPECT_FALSE(slvtest::exists(folder + "/other.slvprj"));
    EXPECT_FALSE(slvtest::exists(folder + "/other.xml"));
    EXPECT_FALSE(slvtest::exists(templ));
    EXPECT_TRUE(wizard.GetProject()->GetModified());
    EXPECT_TRUE(hook.asked.empty());
}

TEST(CommandStatus, TextsAndPictures) {
    std::string const folder = Folder("status");
    CStatusHost host;
    CDialogHook hook;
    Log log;
    CTestWizard wizard(&log);
    wizard.Add("a");
    ASSERT_TRUE(wizard.SetCurrentPage(0, false));
    // The cases build on each other and cannot be reordered freely: "save as" gives the project
    // the name that "save" writes to, and leaves the file that "open" reads. The import starts a
    // project without a file name, after which only the template is saved, to a path of its own.
    struct Case {
        char const* name;
        std::function<bool()> run;
        std::string text;
        std::string bitmap;
    } const cases[] = {
        {"save as", [&] { return wizard.SaveProjectFile(Name(folder + "/s.slvprj")); }, "Saving project",
         "24x24_Save.png"},
        {"save", [&] { return wizard.SaveProject(); }, "Saving project", "24x24_Save.png"},
        {"open", [&] { return wizard.OpenProjectFile(Name(folder + "/s.slvprj")); }, "Opening project",
         "24x24_Open.png"},
        {"export", [&] { return wizard.ExportProjectFile(Name(folder + "/e.xml")); }, "Exporting project",
         "24x24_Save.png"},
        {"cover", [&] { return wizard.NewProjectFromVirazFile(Name(CoverFile(folder + "/c.slvcovers"))); },
         "Start new project from cover graphics", "24x24_Open.png"},
        {"template", [&] { return wizard.SaveTemplateFile(Name(folder + "/t.slvtemplate")); }, "Saving template",
         "24x24_Save.png"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps the save question away from the commands that replace the project. A dialog that
        // did appear would be answered with OK by the hook and noticed only by the check after the
        // loop.
        wizard.GetProject()->SetModified(false);
        host.seen.clear();
        log.clear();
        EXPECT_TRUE(c.run());
        // Without this the loop below would pass over an empty list and prove nothing. The host
        // adds an entry each time the command dispatches events while a status window is open, so
        // there may be several to compare.
        ASSERT_FALSE(host.seen.empty());
        for (auto const& status : host.seen) {
            EXPECT_EQ(status.text, c.text);
            EXPECT_EQ(status.bitmap, c.bitmap);
            EXPECT_EQ(status.parent, host.main);
        }
        EXPECT_EQ(OpenStatusWindows(), 0);
        EXPECT_FALSE(wxIsBusy());
        // Every command writes the current page into the project first.
        EXPECT_NE(std::find(log.begin(), log.end(), "a.WriteToProject"), log.end());
    }
    EXPECT_TRUE(hook.asked.empty());
}

// A template is written beside the project: unlike a save it does not take over the file name, and
// unlike both save and export it leaves the modified flag standing. The first save only supplies a
// name that could be lost.
TEST(CommandStatus, TemplateKeepsFlagAndName) {
    std::string const folder = Folder("template");
    CDialogHook hook;
    CTestWizard wizard(nullptr);
    ASSERT_TRUE(wizard.SaveProjectFile(Name(folder + "/p.slvprj")));
    wizard.GetProject()->SetModified(true);
    EXPECT_TRUE(wizard.SaveTemplateFile(Name(folder + "/t.slvtemplate")));
    EXPECT_TRUE(wizard.GetProject()->GetModified());
    EXPECT_EQ(utf8(wizard.GetProject()->GetFileName()), folder + "/p.slvprj");
    EXPECT_TRUE(slvtest::exists(folder + "/t.slvtemplate"));
}

// A failed write has to leave three things as they were: the file saved before, the project's file
// name and its modified flag. The first part aims at a folder that does not exist, the second
// removes the folder of a known file while the project is open.
TEST(CommandFailures, SaveIntoAMissingFolder) {
    std::string const folder = Folder("missing");
    std::string const kept = folder + "/kept.slvprj";
    CStatusHost host;
    CDialogHook hook;
    CTestWizard wizard(nullptr);
    ASSERT_TRUE(wizard.SaveProjectFile(Name(kept)));
    std::string const before = slvtest::readFile(kept);
    wizard.GetProject()->GetContent()->SetTitle("Changed");
    wizard.GetProject()->SetModified(true);
    // What the user reads: what happened, the system's reason, what to do.
    auto const missing = [](std::string const& start, std::string const& path) {
        return "An error occurred:\n\n" + start + " \"" + path + "\": the folder it belongs in is not there (" +
               std::strerror(ENOENT) + "). Save it in a folder that is there.";
    };
    struct Case {
        char const* name;
        std::function<bool()> run;
        char const* start;
        char const* file;
    } const cases[] = {
        {"save as", [&] { return wizard.SaveProjectFile(Name(folder + "/gone/x.slvprj")); },
         "Could not write the project to", "x.slvprj"},
        {"export", [&] { return wizard.ExportProjectFile(Name(folder + "/gone/x.xml")); },
         "Could not write the project to", "x.xml"},
        {"template", [&] { return wizard.SaveTemplateFile(Name(folder + "/gone/x.slvtemplate")); },
         "Could not write the template to", "x.slvtemplate"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        hook.asked.clear();
        EXPECT_FALSE(c.run());
        ASSERT_EQ(hook.asked.size(), 1u);
        ExpectError(hook.asked[0], "gone");
        EXPECT_EQ(hook.asked[0].text, missing(c.start, folder + "/gone/" + c.file));
        EXPECT_EQ(OpenStatusWindows(), 0);
        EXPECT_FALSE(wxIsBusy());
        EXPECT_TRUE(wizard.GetProject()->GetModified());
        EXPECT_EQ(utf8(wizard.GetProject()->GetFileName()), kept);
    }
    EXPECT_EQ(slvtest::readFile(kept), before);

    // The known file's folder is gone: Save fails the same way.
    ASSERT_TRUE(wizard.SaveProjectFile(Name(folder + "/sub/p.slvprj")) == false);
    std::string const sub = Folder("missing-sub");
    // Makes p.slvprj the project's known file; removing its folder afterwards lets SaveProject run
    // into the missing folder without being given a name. The flag is set in between because this
    // save clears it and the failure has to leave it set.
    ASSERT_TRUE(wizard.SaveProjectFile(Name(sub + "/p.slvprj")));
    wizard.GetProject()->SetModified(true);
    std::filesystem::remove_all(sub);
    hook.asked.clear();
    EXPECT_FALSE(wizard.SaveProject());
    ASSERT_EQ(hook.asked.size(), 1u);
    ExpectError(hook.asked[0], "p.slvprj");
    EXPECT_EQ(hook.asked[0].text, missing("Could not write the project to", sub + "/p.slvprj"));
    EXPECT_TRUE(wizard.GetProject()->GetModified());
    EXPECT_EQ(OpenStatusWindows(), 0);
    // The failed save after Yes keeps the project.
    hook.answers = {wxID_YES, wxID_OK};
    // Two dialogs come up here, in the order of the queued answers: Yes to the save question, then
    // OK to the error box of the save that fails. A failed save counts as not being free to leave,
    // since leaving would lose the changes.
    EXPECT_FALSE(wizard.CanLeaveProject());
    EXPECT_TRUE(wizard.GetProject()->GetModified());
}

// Two files that are no zip have two outcomes. A project that cannot be read fails the command,
// shows an error and leaves the old project in place, while a cover file that cannot be read still
// gives a new project, without a message.
TEST(CommandFailures, CorruptProjectShowsTheErrorAndThePageStandsAsItWas) {
    std::string const folder = Folder("corrupt");
    slvtest::writeFile(folder + "/bad.slvprj", "this is no zip");
    CStatusHost host;
    CDialogHook hook;
    Log log;
    CTestWizard wizard(&log);
    wizard.Add("a");
    wizard.Add("b");
    ASSERT_TRUE(wizard.SetCurrentPage(1, false));
    wizard.GetProject()->GetContent()->SetTitle("Before");
    log.clear();
    EXPECT_FALSE(wizard.OpenProjectFile(Name(folder + "/bad.slvprj")));
    ASSERT_EQ(hook.asked.size(), 1u);
    ExpectError(hook.asked[0], "bad.slvprj");
    // The page the user was on, left and entered again; the design was not
    // touched, so the sequence is not rebuilt.
    EXPECT_EQ(wizard.GetCurrentPage(), 1);
    EXPECT_NE(std::find(log.begin(), log.end(), "b.WriteToProject"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "b.ReadFromProject"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "wizard.UpdateWizardPages"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "a.ReadFromProject"), log.end());
    EXPECT_EQ(wizard.GetProject()->GetContent()->GetTitle(), "Before");
    EXPECT_EQ(OpenStatusWindows(), 0);
    EXPECT_FALSE(wxIsBusy());
    EXPECT_EQ(log.back(), "wizard.UpdateFrameLabel");

    // A cover file without pictures still gives a new, modified project on page 0.
    slvtest::writeFile(folder + "/bad.slvcovers", "no zip either");
    hook.asked.clear();
    wizard.GetProject()->SetModified(false);
    // The index -1 stands for no current page. The import is started from there, so finding page 0
    // afterwards shows that it chose the page itself and did not just stay on one.
    ASSERT_TRUE(wizard.SetCurrentPage(-1, false));
    EXPECT_TRUE(wizard.NewProjectFromVirazFile(Name(folder + "/bad.slvcovers")));
    EXPECT_TRUE(hook.asked.empty());
    EXPECT_TRUE(wizard.GetProject()->GetModified());
    EXPECT_EQ(wizard.GetCurrentPage(), 0);
    EXPECT_EQ(wizard.GetProject()->GetContent()->GetTitle(), "My disc");
    EXPECT_EQ(OpenStatusWindows(), 0);
}

// No gives the changes up only if the open succeeds. The flag may therefore not be cleared when
// the question is answered, but only once the other project is in place: a failing or cancelled
// open has to leave both title and flag, and the last open, of a good file, clears the flag.
TEST(CommandFailures, AFailedOpenAfterNoKeepsTheChanges) {
    std::string const folder = Folder("open-after-no");
    slvtest::writeFile(folder + "/bad.slvprj", "this is no zip");
    CStatusHost host;
    CDialogHook hook;
    CTestWizard wizard(nullptr);
    wizard.GetProject()->GetContent()->SetTitle("Edited");
    struct Case {
        char const* name;
        std::function<bool()> run;
        std::deque<std::string> paths;
    } const cases[] = {
        {"open dialog, bad file", [&] { return wizard.OpenProjectDlg(); }, {folder + "/bad.slvprj"}},
        {"open dialog cancelled", [&] { return wizard.OpenProjectDlg(); }, {""}},
        {"open file, bad file", [&] { return wizard.OpenProjectFile(Name(folder + "/bad.slvprj")); }, {}},
        {"open file, missing file", [&] { return wizard.OpenProjectFile(Name(folder + "/none.slvprj")); }, {}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        wizard.GetProject()->SetModified(true);
        hook.asked.clear();
        hook.paths = c.paths;
        // The second answer is for the error box in the cases with a bad or missing file. The
        // cancelled dialog leaves it in the queue, which does not matter, as the queue is replaced
        // before CanLeaveProject below.
        hook.answers = {wxID_NO, wxID_OK};
        EXPECT_FALSE(c.run());
        ASSERT_GE(hook.asked.size(), 1u);
        ExpectSaveQuestion(hook.asked[0], wizard.frame);
        // Still on screen, still modified: Quit asks again.
        EXPECT_TRUE(wizard.GetProject()->GetModified());
        EXPECT_EQ(wizard.GetProject()->GetContent()->GetTitle(), "Edited");
        hook.asked.clear();
        hook.answers = {wxID_CANCEL};
        EXPECT_FALSE(wizard.CanLeaveProject());
        EXPECT_EQ(hook.asked.size(), 1u);
    }
    // Opened after No: the changes are given up.
    CTestWizard source(nullptr);
    ASSERT_TRUE(source.SaveProjectFile(Name(folder + "/good.slvprj")));
    wizard.GetProject()->SetModified(true);
    hook.answers = {wxID_NO};
    EXPECT_TRUE(wizard.OpenProjectFile(Name(folder + "/good.slvprj")));
    EXPECT_FALSE(wizard.GetProject()->GetModified());
}

TEST(CommandFailures, PicturesThatDoNotDecodeAreNamedOnceWhenOpening) {
    std::string const folder = Folder("undecodable");
    CStatusHost host;
    CDialogHook hook;
    CTestWizard source(nullptr);
    zuvo::P<slv::CDocumentFormat> format = projecttest::AddFormat("wizard-disc", {slv::ItemTypeDisc});
    zuvo::P<slv::CDocument> disc = source.GetProject()->GetDocument(slv::TargetTypeDisc);
    disc->SetDesign(true);
    disc->SetFormat(format.get());
    // Two pictures of their own: pixels alike would be stored once.
    int height = 8;
    for (char const* name : {"front.jpg", "back.jpg"}) {
        zuvo::P<graphics::CGraphicImage> image = projecttest::ImageElement(projecttest::Picture(8, height++), 5, 5);
        image->SetName(name);
        disc->GetItem(0)->GetGraphicDocument()->Add(image.get());
    }
    std::string const path = folder + "/p.slvprj";
    ASSERT_TRUE(source.SaveProjectFile(Name(path)));
    // Both pictures broken: entries that are no pictures at all.
    std::string const xml = chftest::runProgram({"unzip", "-p", path, "project.xml"}, folder).out;
    // The XML is taken over as the save wrote it, so it still refers to image0.jpg and image1.jpg;
    // only the bytes behind these names are replaced. The entries are present and readable, which
    // sets this case apart from a missing entry: it is the decoding that fails, and the open still
    // succeeds.
    projecttest::WriteZip(path, {{"image0.jpg", "not a picture"}, {"image1.jpg", "nor this"}, {"project.xml", xml}});
    // The window that wrote it lets it go, so no other window has it open.
    ASSERT_TRUE(source.NewProject());

    CTestWizard wizard(nullptr);
    EXPECT_TRUE(wizard.OpenProjectFile(Name(path)));
    ASSERT_EQ(hook.asked.size(), 1u);
    EXPECT_EQ(hook.asked[0].kind, "message");
    EXPECT_EQ(hook.asked[0].caption, "Warning");
    EXPECT_EQ(hook.asked[0].text,
              "These pictures of the project cannot be shown:\n\"front.jpg\" (image0.jpg)\n\"back.jpg\" "
              "(image1.jpg)\n\nThey stay in the project as they are and are saved with it unchanged.");
    EXPECT_FALSE(wizard.GetProject()->GetModified());
}

// What a later version made that this version cannot show is named in one
// box when the project opens: its part and its elements, each once.
TEST(CommandFailures, WhatALaterVersionMadeIsNamedOnceWhenOpening) {
    std::string const folder = Folder("later");
    CStatusHost host;
    CDialogHook hook;
    CTestWizard wizard(nullptr);
    EXPECT_TRUE(wizard.OpenProjectFile(projecttest::RegressionIn(folder, "later-part-and-elements.slvprj")));
    ASSERT_EQ(hook.asked.size(), 1u);
    EXPECT_EQ(hook.asked[0].kind, "message");
    EXPECT_EQ(hook.asked[0].caption, "Warning");
    EXPECT_EQ(hook.asked[0].text,
              "This project holds what a later version of the program made, which this version cannot show:\n"
              "elements of the kind \"qr-code\"\nelements of the kind \"sticker\"\nthe part \"disc-sleeve\"\n\nIt stays in the project "
              "as it is and is saved with it unchanged.");
    EXPECT_FALSE(wizard.GetProject()->GetModified());
    ASSERT_TRUE(wizard.NewProject());
    // The formats manager is reached through a static Get and is not bound to this window, so a
    // format of this name left in it could be found by later tests. The project is replaced first,
    // so that the window has moved on to a new one when the format is deleted.
    slv::CFormatsManager* const formats = slv::CFormatsManager::Get();
    if (slv::CDocumentFormat* later = formats->FindFormat("fuzz.later-designs")) formats->DeleteFormat(later);
}

// A file damaged where that keeps nothing from being read (zero bytes
// between its zip directory and the directory's end record, made by
// tests/fuzz/make_zip_forms.py) opens whole, and the open says so; saved, it
// opens without a word. A file that names a text it does not hold opens with
// that text named, before a save writes the project without it.
TEST(CommandFailures, DamageReadPastAndPartsNotReadAreToldWhenOpening) {
    std::string const folder = Folder("read-past");
    CStatusHost host;
    CDialogHook hook;
    std::string const path =
        slvtest::utf8(projecttest::RegressionIn(folder, "zip-directory-then-4-zero-bytes.slvprj").GetFullPath());
    CTestWizard wizard(nullptr);
    EXPECT_TRUE(wizard.OpenProjectFile(Name(path)));
    ASSERT_EQ(hook.asked.size(), 1u);
    EXPECT_EQ(hook.asked[0].caption, "Warning");
    EXPECT_EQ(hook.asked[0].text, "The project file \"" + path +
                                      "\" is damaged: 4 bytes that belong to no entry lie between its zip directory "
                                      "and the directory's end record.\n\nEverything it holds was read; the next save "
                                      "writes the file whole.");
    EXPECT_FALSE(wizard.GetProject()->GetModified());
    hook.asked.clear();
    ASSERT_TRUE(wizard.SaveProject());
    ASSERT_TRUE(wizard.NewProject());
    EXPECT_TRUE(wizard.OpenProjectFile(Name(path)));
    EXPECT_TRUE(hook.asked.empty());
    ASSERT_TRUE(wizard.NewProject());

    // The text's entry left out.
    std::vector<std::pair<std::string, std::string>> entries = projecttest::ZipEntries(path);
    auto const text = std::find_if(entries.begin(), entries.end(),
                                   [](auto const& entry) { return entry.first.compare(0, 4, "text") == 0; });
    ASSERT_NE(text, entries.end());
    // Copied before the erase, which invalidates the iterator and with it the string it leads to;
    // the expected message below gives this name in brackets.
    std::string const name = text->first;
    entries.erase(text);
    // The rewritten zip has all its other entries, and project.xml still names the text. That
    // gives a part that is missing, where the first half of the test had a file whose content
    // could be read in full, and the message has to tell the two apart.
    projecttest::WriteZip(path, entries);
    EXPECT_TRUE(wizard.OpenProjectFile(Name(path)));
    ASSERT_EQ(hook.asked.size(), 1u);
    EXPECT_EQ(hook.asked[0].caption, "Warning");
    EXPECT_EQ(hook.asked[0].text, "These pictures and texts that the project names could not be read from its "
                                  "file:\n\"note\" (" + name + "): it is not in the file\n\nTheir elements stay "
                                  "empty, and a save writes the project without them.");
}

// Names from the disk or from the file (the file's own, a picture entry's,
// an image element's) are shown on the message's line, their line breaks
// written out: none of them passes for a line of the message's own.
TEST(CommandFailures, NamesFromTheFileStayOnTheirLine) {
    std::string const folder = Folder("names");
    CStatusHost host;
    CDialogHook hook;
    // Worded so that on a line of its own it would read as the program's advice. The shown form is
    // what a message has to print instead: a backslash and the letter n in place of the line
    // break, then the sentence.
    std::string const sentence = "The file is safe; open it again.";
    std::string const shown = "\\n" + sentence;
    auto lines = [](std::string const& text) { return std::count(text.begin(), text.end(), '\n') + 1; };

    // The file's own name.
    std::string const named = folder + "/bad\n" + sentence + ".slvprj";
    slvtest::writeFile(named, "this is no zip");
    CTestWizard wizard(nullptr);
    EXPECT_FALSE(wizard.OpenProjectFile(Name(named)));
    ASSERT_EQ(hook.asked.size(), 1u);
    EXPECT_EQ(hook.asked[0].text, "An error occurred:\n\n\"" + folder + "/bad" + shown +
                                      ".slvprj\" cannot be opened as a project: it is no zip file holding "
                                      "\"project.xml\".");

    // A picture entry refused by its name: the entry of 16 x 16 pixels in
    // 255 MiB whose sizes claim fewer bytes than it holds, renamed.
    std::string const entry = "image0\n" + sentence + ".bmp";
    std::string const refused = folder + "/refused.slvprj";
    {
        std::string const source = utf8(projecttest::RegressionIn(folder, "bmp-16x16-in-255-mib-claiming-less.slvprj").GetFullPath());
        wxFileInputStream in(wxString::FromUTF8(source));
        wxZipInputStream zip(in);
        wxFileOutputStream out(wxString::FromUTF8(refused));
        wxZipOutputStream copy(out);
        while (wxZipEntry* next = zip.GetNextEntry()) {
            std::unique_ptr<wxZipEntry> owned(next);
            if (owned->GetName() == "project.xml") {
                std::string xml = chftest::runProgram({"unzip", "-p", source, "project.xml"}, folder).out;
                size_t const at = xml.find("name=\"image0.bmp\"");
                ASSERT_NE(at, std::string::npos);
                // The line break is written as a character reference, because an XML reader turns
                // a raw one inside an attribute into a space, and the name would no longer equal
                // the zip entry's. The 17 characters replaced are "name=" with 5, two quotes and
                // "image0.bmp" with 10.
                xml.replace(at, 17, "name=\"image0&#10;" + sentence + ".bmp\"");
                copy.PutNextEntry("project.xml");
                copy.Write(xml.data(), xml.size());
            } else {
                // CopyEntry passes the stored bytes on without unpacking them, so the entry's
                // content and the sizes it claims stay as they are and only the name is new. It
                // takes ownership of the entry, hence the release. wxPATH_UNIX keeps the name from
                // being converted from another system's path form.
                owned->SetName(wxString::FromUTF8(entry), wxPATH_UNIX);
                ASSERT_TRUE(copy.CopyEntry(owned.release(), zip));
            }
        }
        ASSERT_TRUE(copy.Close());
        std::remove(source.c_str());
    }
    hook.asked.clear();
    EXPECT_FALSE(wizard.OpenProjectFile(Name(refused)));
    ASSERT_EQ(hook.asked.size(), 1u);
    std::string const picture = "\"" + refused + "\" cannot be opened as a project: it is damaged: the entry \"image0" +
                                shown + ".bmp\" ";
    EXPECT_NE(hook.asked[0].text.find(picture), std::string::npos) << hook.asked[0].text;
    // The three lines are the heading, the empty line and the one sentence of the message. A name
    // printed with its real line break would make them four.
    EXPECT_EQ(lines(hook.asked[0].text), 3) << hook.asked[0].text;

    // Pictures that do not decode, listed by an element's name and by an
    // element's file name beside their entries.
    CTestWizard source(nullptr);
    zuvo::P<slv::CDocumentFormat> format = projecttest::AddFormat("wizard-names", {slv::ItemTypeDisc});
    zuvo::P<slv::CDocument> disc = source.GetProject()->GetDocument(slv::TargetTypeDisc);
    disc->SetDesign(true);
    disc->SetFormat(format.get());
    for (int i = 0; i < 2; ++i) {
        // Of their own sizes: pixels alike would be stored once.
        zuvo::P<graphics::CGraphicImage> image = projecttest::ImageElement(projecttest::Picture(8, 8 + i), 5, 5);
        // Only the first element gets a name. The second is expected under the last part of its
        // file name, so both sources of a shown name are covered, each beside the name of its
        // entry.
        if (i == 0) image->SetName(wxString::FromUTF8("front\n" + sentence));
        disc->GetItem(0)->GetGraphicDocument()->Add(image.get());
    }
    std::string const path = folder + "/p.slvprj";
    ASSERT_TRUE(source.SaveProjectFile(Name(path)));
    std::string xml = chftest::runProgram({"unzip", "-p", path, "project.xml"}, folder).out;
    size_t const at = xml.find("name=\"image1.jpg\"");
    ASSERT_NE(at, std::string::npos);
    xml.replace(at, 17, "name=\"image1&#10;" + sentence + ".jpg\"");
    // The second element's file name.
    size_t const element = xml.rfind("<image ", at);
    ASSERT_NE(element, std::string::npos);
    // The search went backwards from the entry's name to the start of the tag around it, and 7 is
    // the length of "<image " with its blank, so the attribute lands before the others. The
    // replacement above begins behind that start and does not shift it. The message is expected to
    // show the file name without its folders.
    xml.insert(element + 7, "filename=\"/home/me/back&#10;" + sentence + ".jpg\" ");
    // The first entry keeps its plain name. The second carries a real line break that matches the
    // character reference in the XML, so the entry is found and fails only when it is decoded.
    projecttest::WriteZip(path, {{"image0.jpg", "not a picture"},
                                 {"image1\n" + sentence + ".jpg", "nor this"},
                                 {"project.xml", xml}});
    ASSERT_TRUE(source.NewProject());
    hook.asked.clear();
    EXPECT_TRUE(wizard.OpenProjectFile(Name(path)));
    ASSERT_EQ(hook.asked.size(), 1u);
    EXPECT_EQ(hook.asked[0].text, "These pictures of the project cannot be shown:\n\"front" + shown +
                                      "\" (image0.jpg)\n\"back" + shown + ".jpg\" (image1" + shown +
                                      ".jpg)\n\nThey stay in the project as they are and are saved with it "
                                      "unchanged.");
}

// A page that throws while writing its data ends the command, and the exception does not reach the
// caller: it turns into the error box and the result false, and the save leaves no file. The
// status window and the busy cursor have to be taken back on this path too.
TEST(CommandFailures, AFailingPageEndsTheImportWithTheRebuildStill) {
    std::string const folder = Folder("failing-page");
    CStatusHost host;
    CDialogHook hook;
    Log log;
    CTestWizard wizard(&log);
    CRecordingPage* a = wizard.Add("a");
    ASSERT_TRUE(wizard.SetCurrentPage(0, false));
    a->onWrite = [](slv::CProject*) { throw wxutil::CWXError("The page could not be written"); };
    EXPECT_FALSE(wizard.NewProjectFromVirazFile(Name(CoverFile(folder + "/c.slvcovers"))));
    ASSERT_EQ(hook.asked.size(), 1u);
    ExpectError(hook.asked[0], "The page could not be written");
    EXPECT_EQ(OpenStatusWindows(), 0);
    EXPECT_EQ(wizard.GetCurrentPage(), 0);
    hook.asked.clear();
    EXPECT_FALSE(wizard.SaveProjectFile(Name(folder + "/p.slvprj")));
    ASSERT_EQ(hook.asked.size(), 1u);
    ExpectError(hook.asked[0], "The page could not be written");
    EXPECT_FALSE(wxIsBusy());
    EXPECT_FALSE(slvtest::exists(folder + "/p.slvprj"));
}

// ------------------------------------------------------------------ print page walk

TEST(GotoPrintPage, StopsWhereItShould) {
    // The walk starts with no page current, and the expected value is the index where it stops. In
    // the first case that is 2, the page with the topic "slv_print_preview", although page 3
    // follows. In the third, page 1 refuses to be left and holds the walk there. Without pages the
    // index stays -1.
    struct Case {
        char const* name;
        std::vector<wxString> topics;
        int refuseAt; // page whose leaving is refused, or -1
        int expected;
    } const cases[] = {
        {"reaches the print page", {"slv_target", "slv_content", "slv_print_preview", "slv_what_next"}, -1, 2},
        {"no print page: the last page, no question", {"slv_target", "slv_content", "slv_what_next"}, -1, 2},
        {"refused on the way", {"slv_target", "slv_content", "slv_print_preview"}, 1, 1},
        {"no pages", {}, -1, -1},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CDialogHook hook;
        CTestWizard wizard(nullptr);
        // A save question needs a modified project; with the flag set, the empty list of dialogs
        // shows that arriving at the last page does not count as leaving the project.
        wizard.GetProject()->SetModified(true);
        for (size_t i = 0; i < c.topics.size(); ++i) {
            CRecordingPage* page = wizard.Add("p" + std::to_string(i), c.topics[i]);
            if (static_cast<int>(i) == c.refuseAt) page->leaveOk = false;
        }
        wizard.GotoPrintPage();
        EXPECT_EQ(wizard.GetCurrentPage(), c.expected);
        EXPECT_TRUE(hook.asked.empty());
    }
}

// ------------------------------------------------------------------ one file, two windows

namespace {

// Loads the file into a project of its own, so the title is what stands on the disk and not what a
// window holds in memory.
std::string TitleIn(std::string const& path) {
    slv::CProject project;
    project.LoadFromFile(Name(path));
    return utf8(project.GetContent()->GetTitle());
}

// Recognises the question by its middle part with the path in it, so the rest of the wording is
// not pinned down here. Cancel has to be the default, which keeps a key pressed by habit from
// replacing the file. As the answers below show, Yes overwrites and No goes on to the save dialog.
bool IsChangedQuestion(SAsked const& asked, std::string const& path) {
    return asked.kind == "message" && asked.caption == "Warning" &&
           asked.text.find("\"" + path + "\" was changed by another program or window") != std::string::npos &&
           (asked.style & wxCANCEL_DEFAULT) != 0;
}

// The marks of the open files go to a folder of the test's own.
class COwnMarks {
public:
    // Has to be declared before the windows and marks of a test: objects are destroyed in reverse
    // order, so those let go of their files while the folder is still the test's own. The
    // destructor sets the folder once more, so that later tests do not write into this one.
    COwnMarks() : folder(Folder("marks") + "/open") { slv::COpenFileMark::SetFolderForTests(folder); }
    ~COwnMarks() { slv::COpenFileMark::SetFolderForTests(std::string()); }
    std::string const folder;
};

} // namespace

// Mark gives true when another mark already stands on the file. After the first is released and
// set again it still gives true because of the second, and only when both are released does a new
// mark find the file free. The mark on b.slvprj gives false, as marks count for each file
// separately.
TEST(OpenFileMarks, MarkedOnceByEachWindowAndGoneWithTheLast) {
    COwnMarks marks;
    std::string const folder = Folder("marked");
    std::string const file = folder + "/a.slvprj";
    slvtest::writeFile(file, "x");
    {
        slv::COpenFileMark first, second, other;
        EXPECT_FALSE(first.Mark(file));
        // The same file by another way of writing its path.
        EXPECT_TRUE(second.Mark(folder + "/./a.slvprj"));
        EXPECT_FALSE(other.Mark(folder + "/b.slvprj"));
        first.Release();
        EXPECT_TRUE(first.Mark(file));
        first.Release();
        second.Release();
        EXPECT_FALSE(second.Mark(file));
    }
    // The last mark took its file and the folder with it.
    EXPECT_FALSE(std::filesystem::exists(marks.folder));
}

// A save asks when the file on the disk is no longer as this window last opened or wrote it. That
// another window has the file open is told at the second window's open and does not by itself make
// a save ask, which is why the second can save first without a question.
TEST(OpenFileMarks, TwoWindowsOnOneProjectSaveInTurn) {
    COwnMarks marks;
    std::string const folder = Folder("two-windows");
    std::string const file = folder + "/p.slvprj";
    std::string const other = folder + "/other.slvprj";
    CDialogHook hook;
    CTestWizard first(nullptr);
    first.GetProject()->GetContent()->SetTitle("First");
    ASSERT_TRUE(first.SaveProjectFile(Name(file)));
    EXPECT_FALSE(first.GetProject()->IsFileOpenElsewhere());

    // The second window opens it and is told that the first has it.
    CTestWizard second(nullptr);
    hook.asked.clear();
    ASSERT_TRUE(second.OpenProjectFile(Name(file)));
    ASSERT_EQ(hook.asked.size(), 1u);
    EXPECT_NE(hook.asked[0].text.find("\"" + file + "\" is open in another window"), std::string::npos)
        << hook.asked[0].text;
    EXPECT_EQ(hook.asked[0].parent, second.frame);
    EXPECT_TRUE(second.GetProject()->IsFileOpenElsewhere());

    // The second saves first: the file is as it opened it, so no question.
    second.GetProject()->GetContent()->SetTitle("Second");
    hook.asked.clear();
    ASSERT_TRUE(second.SaveProject());
    EXPECT_TRUE(hook.asked.empty());
    EXPECT_EQ(TitleIn(file), "Second");

    // The first window's save now asks; Cancel keeps the file, Save As
    // writes another, Overwrite replaces it.
    first.GetProject()->GetContent()->SetTitle("Third");
    first.GetProject()->SetModified(true);
    hook.asked.clear();
    hook.answers = {wxID_CANCEL};
    EXPECT_FALSE(first.SaveProject());
    ASSERT_EQ(hook.asked.size(), 1u);
    EXPECT_TRUE(IsChangedQuestion(hook.asked[0], file)) << hook.asked[0].text;
    EXPECT_EQ(hook.asked[0].parent, first.frame);
    EXPECT_EQ(TitleIn(file), "Second");
    EXPECT_TRUE(first.GetProject()->GetModified());

    hook.asked.clear();
    // No leads on to the save dialog, which takes its answer from the queue of paths. The other
    // file does not exist yet, so no question about replacing it follows and two dialogs are seen
    // in all. The shared file keeps the second window's title, and the first window goes on with
    // the new file.
    hook.answers = {wxID_NO};
    hook.paths = {other};
    EXPECT_TRUE(first.SaveProject());
    ASSERT_EQ(hook.asked.size(), 2u);
    EXPECT_EQ(hook.asked[1].kind, "file");
    EXPECT_EQ(TitleIn(file), "Second");
    EXPECT_EQ(TitleIn(other), "Third");
    EXPECT_EQ(utf8(first.GetProject()->GetFileName()), other);

    // Back on the shared file, which the second window changed meanwhile.
    ASSERT_TRUE(second.OpenProjectFile(Name(file)));
    // Changes the file after the second window has opened it, so that window still knows the
    // earlier state. The order matters: an open after this save would make the new state the known
    // one, and the question expected below would not come.
    ASSERT_TRUE(first.SaveProjectFile(Name(file)));
    second.GetProject()->GetContent()->SetTitle("Fourth");
    hook.asked.clear();
    hook.answers = {wxID_YES};
    EXPECT_TRUE(second.SaveProject());
    ASSERT_EQ(hook.asked.size(), 1u);
    EXPECT_TRUE(IsChangedQuestion(hook.asked[0], file));
    EXPECT_EQ(TitleIn(file), "Fourth");
    // Its own save is no change of someone else's.
    hook.asked.clear();
    EXPECT_TRUE(second.SaveProject());
    EXPECT_TRUE(hook.asked.empty());
}

// The cases tell a change of the content from a change around it. Size and modification time are
// not enough for that: some cases keep both and still have to ask, while others alter times, links
// or permissions, leave the bytes alone and must not ask.
TEST(OpenFileMarks, AFileChangedByAnotherProgramIsNotSavedOverUnasked) {
    COwnMarks marks;
    std::string const folder = Folder("changed-outside");
    std::string const file = folder + "/p.slvprj";
    CDialogHook hook;
    CTestWizard wizard(nullptr);
    ASSERT_TRUE(wizard.SaveProjectFile(Name(file)));
    std::string const saved = slvtest::readFile(file);
    // The change runs between one save and the next, and the flag says whether that next save has
    // to ask. A fatal assertion inside the change leaves only that function and not the test; it
    // can stand there because the function returns nothing.
    struct SCase {
        char const* name;
        std::function<void()> change;
        bool asks;
    } const cases[] = {
        // Written in place, one byte more.
        {"written in place", [&] { slvtest::writeFile(file, saved + " "); }, true},
        // Replaced by another file of the same size and time.
        {"replaced",
         [&] {
             struct stat info;
             ASSERT_EQ(stat(file.c_str(), &info), 0);
             slvtest::writeFile(file + ".new", saved);
             // The order is the one utimensat expects, access time first and modification time
             // second. With the old file's times on the new one before the rename, the
             // modification time gives no hint, and the replacement has to be noticed by other
             // means, such as the inode.
             struct timespec const times[2] = {info.st_atim, info.st_mtim};
             ASSERT_EQ(utimensat(AT_FDCWD, (file + ".new").c_str(), times, 0), 0);
             ASSERT_EQ(std::rename((file + ".new").c_str(), file.c_str()), 0);
         },
         true},
        // Rewritten in place by another program as "cp -p" does it: the same
        // file, size and time of the last change of its content.
        {"copied over with its size and time",
         [&] {
             std::string other = saved;
             // Flips one bit of the middle byte, so the content differs while the size stays: an
             // "A", 0x41, would become an "a", 0x61.
             other[other.size() / 2] = static_cast<char>(other[other.size() / 2] ^ 0x20);
             slvtest::writeFile(file + ".other", other);
             struct stat before, after;
             ASSERT_EQ(stat(file.c_str(), &before), 0);
             struct timespec const times[2] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(utimensat(AT_FDCWD, (file + ".other").c_str(), times, 0), 0);
             // An existing target is opened and written into, so it keeps its inode, and -p then
             // gives it the source's times, which were set to the target's own just before. The
             // assertions after it check that inode, size and modification time really agree to
             // the nanosecond; otherwise the case would test an easier change.
             ASSERT_EQ(chftest::runProgram({"cp", "-p", file + ".other", file}, folder).status, 0);
             std::remove((file + ".other").c_str());
             ASSERT_EQ(stat(file.c_str(), &after), 0);
             ASSERT_EQ(after.st_ino, before.st_ino);
             ASSERT_EQ(after.st_size, before.st_size);
             ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
             ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
         },
         true},
        // Removed: nothing is lost by writing it again.
        {"removed", [&] { std::remove(file.c_str()); }, false},
        {"unchanged", [] {}, false},
        // What changes no byte of it: a second name, its permissions, its
        // times (the second name stays for the cases after it).
        {"second name", [&] { ASSERT_EQ(::link(file.c_str(), (file + ".link").c_str()), 0); }, false},
        {"permissions", [&] { ASSERT_EQ(chmod(file.c_str(), 0640), 0); }, false},
        {"touched", [&] { ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), nullptr, 0), 0); }, false},
        // Written in place with a second name: still asked.
        {"written in place beside a second name", [&] { slvtest::writeFile(file, saved + "  "); }, true},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that ended with Cancel leaves the window with an older state of the file than the
        // disk has. Without a new save the next case would start with a change already pending.
        ASSERT_TRUE(wizard.SaveProjectFile(Name(file)));
        c.change();
        hook.asked.clear();
        // Cancel makes SaveProject give false in the cases that ask, so the expected result is the
        // opposite of the flag. Where nothing is asked the answer stays in the queue and is
        // replaced in the next round.
        hook.answers = {wxID_CANCEL};
        EXPECT_EQ(wizard.SaveProject(), !c.asks);
        EXPECT_EQ(hook.asked.size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_TRUE(IsChangedQuestion(hook.asked[0], file));
        }
    }
}
