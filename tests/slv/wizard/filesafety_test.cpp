// Project files through saves that do not finish and through other windows:
// a save killed while it wrote the file in place is told at the next open,
// which offers the project as it was; a file left mixed is refused with the
// reason, never read; windows see each other's marks whatever their
// environment.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "UnfinishedSaveFixtures.h"
#include "WizardFixtures.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicImage.h"
#include "slv/Content.h"
#include "slv/SafeFile.h"
#include "slv/document/Document.h"
#include "slv/document/Item.h"
#include "slv/project/OpenFiles.h"
#include "slv/project/Project.h"
#include "slv/project/ProjectFixtures.h"
#include "support/build_paths.h"
#include "zuvo/io/SafeFile.h"

extern char** environ;

using namespace wizardtest;

// A project file with a second name is saved in place. The save, killed at
// each step, leaves the file as it was or whole and new (the open reads it
// unasked and the journal goes), or mixed with the journal of the project as
// it was beside it: the open asks, Cancel the default; Cancel opens nothing,
// "Open as it is" refuses the mixed file with the reason (and without the
// journal too), "Put it back" opens the project as it was; the next save is
// whole and leaves nothing beside the file.
TEST(UnfinishedSaves, TheNextOpenOffersTheProjectAsItWas) {
    for (std::string const step : {"writing", "copied", "half", "written", "truncated", "removing"}) {
        SCOPED_TRACE(step);
        std::string const folder = slvtest::newFolder("unfinished");
        std::string const path = folder + "/p.slvprj";
        std::string const link = folder + "/shared.slvprj";
        std::string const copy = folder + "/.p.slvprj.bak";
        CStatusHost host;
        CDialogHook hook;
        {
            CTestWizard source(nullptr);
            MakeProjectWithTwoPictures(source);
            ASSERT_TRUE(source.SaveProjectFile(Name(path)));
            ASSERT_EQ(0, ::link(path.c_str(), link.c_str()));
            // The next version starts with the other picture and is shorter.
            DiscPage(source)->Remove(DiscPage(source)->GetItem(0).get());
            source.GetProject()->GetContent()->SetTitle("Changed");
            SaveKilledAt(source, step);
            source.GetProject()->SetModified(false);
        }
        CTestWizard wizard(nullptr);
        if (step != "half" && step != "written") {
            // The file was not touched yet, or is whole and new: it opens as
            // it is, unasked.
            bool const touched = step == "truncated" || step == "removing";
            hook.asked.clear();
            ASSERT_TRUE(wizard.OpenProjectFile(Name(path)));
            EXPECT_TRUE(hook.asked.empty());
            EXPECT_EQ(PictureCount(wizard), touched ? 1 : 2);
            EXPECT_EQ(slvtest::utf8(wizard.GetProject()->GetContent()->GetTitle()), touched ? "Changed" : "As it was");
            EXPECT_EQ(slvtest::listFolder(folder), (std::vector<std::string>{"p.slvprj", "shared.slvprj"}));
            continue;
        }
        std::string const mixed = slvtest::readFile(path);

        hook.asked.clear();
        hook.answers = {wxID_CANCEL};
        EXPECT_FALSE(wizard.OpenProjectFile(Name(path)));
        ASSERT_EQ(hook.asked.size(), 1u);
        EXPECT_TRUE(IsUnfinishedQuestion(hook.asked[0], path, copy)) << hook.asked[0].text;
        EXPECT_EQ(hook.asked[0].parent, wizard.frame);
        EXPECT_TRUE(wizard.GetProject()->GetFileName().empty());

        // As it is, the file is refused by the reason: its entries do not
        // match its directory. The copy stays.
        hook.asked.clear();
        hook.answers = {wxID_NO, wxID_OK};
        EXPECT_FALSE(wizard.OpenProjectFile(Name(path)));
        ASSERT_EQ(hook.asked.size(), 2u);
        EXPECT_EQ(hook.asked[1].caption, "Error");
        EXPECT_NE(hook.asked[1].text.find("\"" + path + "\" cannot be opened as a project: it is damaged: the entry "),
                  std::string::npos)
            << hook.asked[1].text;
        EXPECT_NE(hook.asked[1].text.find("does not match the zip directory"), std::string::npos)
            << hook.asked[1].text;
        EXPECT_TRUE(slvtest::exists(copy));
        EXPECT_EQ(slvtest::readFile(path), mixed);

        // Without its copy the mixed file is refused the same way, unasked.
        ASSERT_EQ(0, std::rename(copy.c_str(), (folder + "/kept").c_str()));
        hook.asked.clear();
        hook.answers = {wxID_OK};
        EXPECT_FALSE(wizard.OpenProjectFile(Name(path)));
        ASSERT_EQ(hook.asked.size(), 1u);
        EXPECT_NE(hook.asked[0].text.find("it is damaged: the entry "), std::string::npos) << hook.asked[0].text;
        ASSERT_EQ(0, std::rename((folder + "/kept").c_str(), copy.c_str()));

        hook.asked.clear();
        hook.answers = {wxID_YES};
        ASSERT_TRUE(wizard.OpenProjectFile(Name(path)));
        EXPECT_EQ(hook.asked.size(), 1u);
        EXPECT_EQ(PictureCount(wizard), 2);
        EXPECT_EQ(slvtest::utf8(wizard.GetProject()->GetContent()->GetTitle()), "As it was");
        EXPECT_EQ(slvtest::listFolder(folder), (std::vector<std::string>{"p.slvprj", "shared.slvprj"}));

        // The next save, in place again, is whole.
        wizard.GetProject()->GetContent()->SetTitle("Saved again");
        hook.asked.clear();
        ASSERT_TRUE(wizard.SaveProject());
        EXPECT_TRUE(hook.asked.empty());
        ASSERT_TRUE(wizard.NewProject());
        CTestWizard reader(nullptr);
        ASSERT_TRUE(reader.OpenProjectFile(Name(link)));
        EXPECT_TRUE(hook.asked.empty());
        EXPECT_EQ(slvtest::utf8(reader.GetProject()->GetContent()->GetTitle()), "Saved again");
        EXPECT_EQ(PictureCount(reader), 2);
        EXPECT_EQ(slvtest::listFolder(folder), (std::vector<std::string>{"p.slvprj", "shared.slvprj"}));
    }
}

// A project the program opened without a word that holds an entry it never
// names whose checksum is wrong (another program's; made by
// tests/fuzz/make_zip_forms.py), saved in place and killed halfway: its kept
// copy was not offered, as that entry does not read whole, and the mixed
// file was refused, the user's last good version hidden. A kept copy reads
// whole as the open reads a file, by what the project uses: it is offered,
// and put back as it was.
TEST(UnfinishedSaves, AKeptProjectIsOfferedWhateverAnEntryItNeverNamesHolds) {
    std::string const folder = slvtest::newFolder("unnamed-entry");
    std::string const path = folder + "/p.slvprj";
    std::string const copy = folder + "/.p.slvprj.bak";
    std::string const kept =
        slvtest::readFile(buildpaths::sourceDir() + "/tests/fuzz/regressions/project/unnamed-entry-of-wrong-crc.slvprj");
    slvtest::writeFile(path, kept);
    CStatusHost host;
    CDialogHook hook;
    {
        CTestWizard source(nullptr);
        ASSERT_TRUE(source.OpenProjectFile(Name(path)));
        EXPECT_TRUE(hook.asked.empty());
        ASSERT_EQ(PictureCount(source), 1);
        ASSERT_EQ(0, ::link(path.c_str(), (folder + "/shared.slvprj").c_str()));
        source.GetProject()->GetContent()->SetTitle("Changed");
        SaveKilledAt(source, "half");
        source.GetProject()->SetModified(false);
    }
    ASSERT_TRUE(slvtest::exists(copy));
    ASSERT_FALSE(slv::CProject::FileReadsWhole(wxString::FromUTF8(path)));
    CTestWizard wizard(nullptr);
    hook.asked.clear();
    hook.answers = {wxID_YES};
    ASSERT_TRUE(wizard.OpenProjectFile(Name(path)));
    ASSERT_EQ(hook.asked.size(), 1u);
    EXPECT_TRUE(IsUnfinishedQuestion(hook.asked[0], path, copy)) << hook.asked[0].text;
    EXPECT_EQ(slvtest::utf8(wizard.GetProject()->GetContent()->GetTitle()), "T");
    EXPECT_EQ(PictureCount(wizard), 1);
    EXPECT_EQ(slvtest::readFile(path), kept);
    EXPECT_FALSE(slvtest::exists(copy));
}

// A save killed after it wrote the whole new project over a shorter one
// leaves the file whole and new: the open asks nothing, opens it and drops
// the journal (never "Put it back" over a whole file).
TEST(UnfinishedSaves, AWholeNewFileOpensUnaskedWithoutTheJournal) {
    std::string const folder = slvtest::newFolder("whole-new");
    std::string const path = folder + "/p.slvprj";
    CStatusHost host;
    CDialogHook hook;
    {
        CTestWizard source(nullptr);
        source.GetProject()->GetContent()->SetTitle("Short");
        ASSERT_TRUE(source.SaveProjectFile(Name(path)));
        ASSERT_EQ(0, ::link(path.c_str(), (folder + "/shared.slvprj").c_str()));
        MakeProjectWithTwoPictures(source);
        source.GetProject()->GetContent()->SetTitle("Long");
        SaveKilledAt(source, "written");
        source.GetProject()->SetModified(false);
    }
    EXPECT_EQ(slvtest::listFolder(folder),
              (std::vector<std::string>{".p.slvprj.bak", "p.slvprj", "shared.slvprj"}));
    CTestWizard wizard(nullptr);
    hook.answers = {wxID_YES};
    ASSERT_TRUE(wizard.OpenProjectFile(Name(path)));
    EXPECT_TRUE(hook.asked.empty());
    EXPECT_EQ(slvtest::utf8(wizard.GetProject()->GetContent()->GetTitle()), "Long");
    EXPECT_EQ(PictureCount(wizard), 2);
    EXPECT_EQ(slvtest::listFolder(folder), (std::vector<std::string>{"p.slvprj", "shared.slvprj"}));
}


// "Put it back" after another save of the file came while the question was
// open: the open says that the file was saved meanwhile and writes nothing.
TEST(UnfinishedSaves, PutBackAfterASaveMeanwhileSaysSoAndWritesNothing) {
    std::string const folder = slvtest::newFolder("meanwhile");
    std::string const path = folder + "/p.slvprj";
    CStatusHost host;
    {
        CDialogHook quiet;
        LeaveMixedProject(folder, path);
    }
    CActingHook hook([&] {
        EXPECT_TRUE(slv::ReplaceFileContents(wxString::FromUTF8(folder + "/shared.slvprj"), "saved meanwhile"));
    });
    hook.answers = {wxID_YES, wxID_OK};
    CTestWizard wizard(nullptr);
    EXPECT_FALSE(wizard.OpenProjectFile(Name(path)));
    ASSERT_EQ(hook.asked.size(), 2u);
    EXPECT_TRUE(IsUnfinishedQuestion(hook.asked[0], path, folder + "/.p.slvprj.bak")) << hook.asked[0].text;
    EXPECT_EQ(hook.asked[1].caption, "Error");
    EXPECT_EQ(hook.asked[1].text, "An error occurred:\n\nCould not put the kept project back into \"" + path +
                                      "\": the file was saved meanwhile. Open it again to see what it holds now.");
    EXPECT_EQ(slvtest::readFile(path), "saved meanwhile");
    EXPECT_EQ(slvtest::listFolder(folder), (std::vector<std::string>{"p.slvprj", "shared.slvprj"}));
}

// Where no lock works, the journal of a save on another computer is offered
// with that computer named: whether its save still runs cannot be told.
// Once it has been quiet for a while, putting it back into a file of two
// names goes whole, by a new file, and says so: the other name keeps the
// file as it was; the project as it was opens.
TEST(UnfinishedSaves, AnotherComputersSaveIsNamedInTheQuestion) {
    std::string const folder = slvtest::newFolder("elsewhere");
    std::string const path = folder + "/p.slvprj";
    std::string const journal = folder + "/.p.slvprj.bak";
    CStatusHost host;
    CDialogHook hook;
    LeaveMixedProject(folder, path);
    SetJournalHost(journal, "elsewhere.example");
    Age(journal, 600);
    Age(path, 600);
    std::string const mixed = slvtest::readFile(path);
    zuvo::setLocalFileSystemForTests([](int) { return false; });
    CTestWizard wizard(nullptr);
    hook.asked.clear();
    hook.answers = {wxID_YES, wxID_OK};
    bool const opened = wizard.OpenProjectFile(Name(path));
    zuvo::setLocalFileSystemForTests(nullptr);
    EXPECT_TRUE(opened);
    ASSERT_EQ(hook.asked.size(), 2u);
    EXPECT_TRUE(IsUnfinishedQuestion(hook.asked[0], path, journal)) << hook.asked[0].text;
    EXPECT_NE(hook.asked[0].text.find("That save ran on the computer \"elsewhere.example\""), std::string::npos)
        << hook.asked[0].text;
    EXPECT_EQ(hook.asked[1].caption, "Warning");
    EXPECT_NE(hook.asked[1].text.find("The project file \"" + path + "\" has another name too (a hard link"),
              std::string::npos)
        << hook.asked[1].text;
    EXPECT_NE(hook.asked[1].text.find("the other name keeps what the file held before"), std::string::npos)
        << hook.asked[1].text;
    EXPECT_EQ(slvtest::utf8(wizard.GetProject()->GetContent()->GetTitle()), "As it was");
    EXPECT_EQ(PictureCount(wizard), 2);
    EXPECT_EQ(slvtest::readFile(folder + "/shared.slvprj"), mixed);
    EXPECT_EQ(slvtest::listFolder(folder), (std::vector<std::string>{"p.slvprj", "shared.slvprj"}));
}

// Where no lock works, a save over a project file of two names replaces it
// whole and tells, once, that the other name keeps the project as it was:
// the project is saved, the other name holds the version before, and the
// next save says nothing.
TEST(UnfinishedSaves, WhereNoLockWorksASaveOfAFileOfTwoNamesGoesWholeAndSaysSo) {
    std::string const folder = slvtest::newFolder("two-names");
    std::string const path = folder + "/p.slvprj";
    CStatusHost host;
    CDialogHook hook;
    CTestWizard wizard(nullptr);
    MakeProjectWithTwoPictures(wizard);
    ASSERT_TRUE(wizard.SaveProjectFile(Name(path)));
    ASSERT_EQ(0, ::link(path.c_str(), (folder + "/shared.slvprj").c_str()));
    std::string const before = slvtest::readFile(path);
    DiscPage(wizard)->Remove(DiscPage(wizard)->GetItem(0).get());
    wizard.GetProject()->SetModified(true);
    hook.asked.clear();
    hook.answers = {wxID_OK};
    zuvo::setLocalFileSystemForTests([](int) { return false; });
    bool const saved = wizard.SaveProjectFile(Name(path));
    std::vector<SAsked> const told = hook.asked;
    wizard.GetProject()->GetContent()->SetTitle("Saved again");
    wizard.GetProject()->SetModified(true);
    hook.asked.clear();
    bool const savedAgain = wizard.SaveProject();
    zuvo::setLocalFileSystemForTests(nullptr);
    EXPECT_TRUE(saved);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].caption, "Warning");
    EXPECT_NE(told[0].text.find("The project file \"" + path + "\" had another name too (a hard link"),
              std::string::npos)
        << told[0].text;
    EXPECT_NE(told[0].text.find("the other name keeps the project as it was before this save"), std::string::npos)
        << told[0].text;
    EXPECT_TRUE(savedAgain);
    EXPECT_TRUE(hook.asked.empty());
    EXPECT_FALSE(wizard.GetProject()->GetModified());
    EXPECT_EQ(slvtest::readFile(folder + "/shared.slvprj"), before);
    ASSERT_TRUE(wizard.NewProject());
    CTestWizard reader(nullptr);
    ASSERT_TRUE(reader.OpenProjectFile(Name(path)));
    EXPECT_TRUE(hook.asked.empty());
    EXPECT_EQ(slvtest::utf8(reader.GetProject()->GetContent()->GetTitle()), "Saved again");
    EXPECT_EQ(PictureCount(reader), 1);
    EXPECT_EQ(slvtest::listFolder(folder), (std::vector<std::string>{"p.slvprj", "shared.slvprj"}));
}

// A save in place that ends in mid-write; someone who may write the file
// sets the word that a save finished on the mixed file; the next save ends
// in mid-write too, its journal keeping the mixed file. The open offers only
// the journal whose project reads whole, the older one, whatever the word
// says: "Put it back" opens the project as it was, and the other journal,
// which guards nothing then, is retired at the next open.
TEST(UnfinishedSaves, OnlyAKeptProjectThatReadsWholeIsOffered) {
    std::string const folder = slvtest::newFolder("forged");
    std::string const path = folder + "/p.slvprj";
    std::string const older = folder + "/.p.slvprj.bak";
    CStatusHost host;
    CDialogHook hook;
    {
        CTestWizard source(nullptr);
        MakeProjectWithTwoPictures(source);
        ASSERT_TRUE(source.SaveProjectFile(Name(path)));
        ASSERT_EQ(0, ::link(path.c_str(), (folder + "/shared.slvprj").c_str()));
        DiscPage(source)->Remove(DiscPage(source)->GetItem(0).get());
        source.GetProject()->GetContent()->SetTitle("Changed");
        SaveKilledAt(source, "half");
        ASSERT_TRUE(slvtest::exists(older));
        int const fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        std::string digest;
        EXPECT_TRUE(zuvo::digestOfFile(fd, digest));
        std::string text;
        char pair[3];
        for (unsigned char c : digest) {
            std::snprintf(pair, sizeof pair, "%02x", c);
            text += pair;
        }
        EXPECT_EQ(0, fsetxattr(fd, "user.zuvo.saved", text.data(), text.size(), 0));
        close(fd);
        source.GetProject()->GetContent()->SetTitle("Changed again");
        SaveKilledAt(source, "half");
        source.GetProject()->SetModified(false);
    }
    ASSERT_EQ(slvtest::listFolder(folder).size(), 4u);
    CTestWizard wizard(nullptr);
    hook.asked.clear();
    hook.answers = {wxID_YES};
    ASSERT_TRUE(wizard.OpenProjectFile(Name(path)));
    ASSERT_EQ(hook.asked.size(), 1u);
    EXPECT_TRUE(IsUnfinishedQuestion(hook.asked[0], path, older)) << hook.asked[0].text;
    EXPECT_EQ(slvtest::utf8(wizard.GetProject()->GetContent()->GetTitle()), "As it was");
    EXPECT_EQ(PictureCount(wizard), 2);
    ASSERT_TRUE(wizard.NewProject());
    CTestWizard reader(nullptr);
    hook.asked.clear();
    ASSERT_TRUE(reader.OpenProjectFile(Name(path)));
    ASSERT_EQ(hook.asked.size(), 1u);
    EXPECT_NE(hook.asked[0].text.find("did not finish"), std::string::npos) << hook.asked[0].text;
    EXPECT_EQ(slvtest::utf8(reader.GetProject()->GetContent()->GetTitle()), "As it was");
    EXPECT_EQ(slvtest::listFolder(folder), (std::vector<std::string>{"p.slvprj", "shared.slvprj"}));
}

// A save of the user's in place that did not finish, after which the file
// was written whole in place, by another program or by a colleague's save:
// the file reads whole, so it opens as it is, unasked; the user is told that
// the earlier save did not finish, and that the file has been saved since
// only where a save told so, and the journal of the project before that save
// goes. Nothing is put back over it.
TEST(UnfinishedSaves, AFileWrittenWholeSinceOpensAsItIsAndTheEarlierJournalGoes) {
    for (std::string const since : {"another program", "a colleague's save"}) {
        SCOPED_TRACE(since);
        if (since == "a colleague's save" && geteuid() != 0) {
            std::printf("[ SKIPPED  ] %s: needs the superuser to save as another user\n", since.c_str());
            continue;
        }
        std::string const folder = slvtest::newFolder("saved-since");
        std::string const path = folder + "/p.slvprj";
        std::string const journal = folder + "/.p.slvprj.bak";
        CStatusHost host;
        CDialogHook hook;
        LeaveMixedProject(folder, path);
        ASSERT_TRUE(slvtest::exists(journal));
        {
            CTestWizard other(nullptr);
            other.GetProject()->GetContent()->SetTitle("Saved since");
            ASSERT_TRUE(other.SaveProjectFile(Name(folder + "/other.slvprj")));
            ASSERT_TRUE(other.NewProject());
        }
        std::string const bytes = slvtest::readFile(folder + "/other.slvprj");
        ASSERT_EQ(0, std::remove((folder + "/other.slvprj").c_str()));
        if (since == "another program") {
            // Written over the file in place, as the first name holds it.
            slvtest::writeFile(path, bytes);
        } else {
            // A colleague, who cannot read the journal, saves in place.
            OpenToOthers(folder);
            ASSERT_EQ(0, chmod(path.c_str(), 0666));
            std::fflush(nullptr);
            pid_t const child = fork();
            if (child == 0) {
                if (setgroups(0, nullptr) != 0 || setgid(65533) != 0 || setuid(65533) != 0) _exit(1);
                _exit(slv::ReplaceFileContents(wxString::FromUTF8(path), bytes) ? 0 : 2);
            }
            int status = -1;
            ASSERT_EQ(child, waitpid(child, &status, 0));
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        CTestWizard wizard(nullptr);
        hook.asked.clear();
        hook.answers = {wxID_OK};
        ASSERT_TRUE(wizard.OpenProjectFile(Name(path)));
        ASSERT_EQ(hook.asked.size(), 1u);
        EXPECT_EQ(hook.asked[0].caption, "Warning");
        std::string const told = since == "another program"
                                     ? "\" by you did not finish, but the file reads whole"
                                     : "\" by you did not finish, and the file has been saved since";
        EXPECT_NE(hook.asked[0].text.find("An earlier save of the project file \"" + path + told), std::string::npos)
            << hook.asked[0].text;
        EXPECT_NE(hook.asked[0].text.find("\n\"" + journal + "\""), std::string::npos) << hook.asked[0].text;
        EXPECT_EQ((hook.asked[0].style & wxYES_NO), 0);
        EXPECT_EQ(slvtest::utf8(wizard.GetProject()->GetContent()->GetTitle()), "Saved since");
        EXPECT_EQ(slvtest::listFolder(folder), (std::vector<std::string>{"p.slvprj", "shared.slvprj"}));
    }
}

// Where no lock works, a save on another computer ended right after making
// its journal (the file whole, as it was): the open names that computer, says
// that its save did not finish or may still run, and lets the user remove its
// journal, leaving it by default. The file opens as it is either way, and a
// save here, whether the journal is left or not, replaces the file whole at
// once: it neither waits nor says that it would.
TEST(UnfinishedSaves, AnotherComputersSaveThatMayStillRunIsNamedAndMayBeRemoved) {
    for (int answer : {wxID_NO, wxID_YES}) {
        SCOPED_TRACE(answer);
        std::string const folder = slvtest::newFolder("may-still-run");
        std::string const path = folder + "/p.slvprj";
        std::string const journal = folder + "/.p.slvprj.bak";
        CStatusHost host;
        CDialogHook hook;
        {
            CTestWizard source(nullptr);
            MakeProjectWithTwoPictures(source);
            ASSERT_TRUE(source.SaveProjectFile(Name(path)));
            ASSERT_EQ(0, ::link(path.c_str(), (folder + "/shared.slvprj").c_str()));
            source.GetProject()->GetContent()->SetTitle("Changed");
            SaveKilledAt(source, "copied");
            source.GetProject()->SetModified(false);
        }
        SetJournalHost(journal, "other-pc");
        // The file of one name: saves replace it by a new file.
        ASSERT_EQ(0, std::remove((folder + "/shared.slvprj").c_str()));
        zuvo::setLocalFileSystemForTests([](int) { return false; });
        CTestWizard wizard(nullptr);
        hook.asked.clear();
        hook.answers = {answer};
        EXPECT_TRUE(wizard.OpenProjectFile(Name(path)));
        ASSERT_EQ(hook.asked.size(), 1u);
        SAsked const& asked = hook.asked[0];
        EXPECT_EQ(asked.caption, "Warning");
        EXPECT_NE(asked.text.find("A save on \"other-pc\" of the project file \"" + path +
                                  "\" did not finish or may still run"),
                  std::string::npos)
            << asked.text;
        EXPECT_NE(asked.text.find("The file reads whole and is opened as it is."), std::string::npos) << asked.text;
        EXPECT_NE(asked.text.find(" in \"" + journal + "\"; saves of the file here do not wait for it."),
                  std::string::npos)
            << asked.text;
        EXPECT_NE(asked.style & wxNO_DEFAULT, 0);
        EXPECT_EQ(slvtest::utf8(wizard.GetProject()->GetContent()->GetTitle()), "As it was");
        EXPECT_EQ(slvtest::exists(journal), answer == wxID_NO);

        wizard.GetProject()->GetContent()->SetTitle("Saved here");
        hook.asked.clear();
        host.seen.clear();
        bool const saved = wizard.SaveProject();
        zuvo::setLocalFileSystemForTests(nullptr);
        EXPECT_TRUE(saved);
        EXPECT_TRUE(hook.asked.empty());
        for (SStatus const& status : host.seen) EXPECT_EQ(status.text.find("Waiting"), std::string::npos);
        CTestWizard reader(nullptr);
        ASSERT_TRUE(reader.OpenProjectFile(Name(path)));
        EXPECT_EQ(slvtest::utf8(reader.GetProject()->GetContent()->GetTitle()), "Saved here");
    }
}

// A name with a line break (or another control character) in the messages
// of the open is shown with it escaped: it cannot put sentences of its own
// into them.
TEST(UnfinishedSaves, NamesInTheMessagesShowTheirControlCharactersEscaped) {
    std::string const top = slvtest::newFolder("names");
    std::string const folder = top + "/two\nThe file is safe. Put it back.\x1b[0m";
    std::string const shownFolder = top + "/two\\nThe file is safe. Put it back.\\x1b[0m";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    std::string const path = folder + "/p.slvprj";
    std::string const journal = folder + "/.p.slvprj.bak";
    CStatusHost host;
    CDialogHook hook;
    {
        CTestWizard source(nullptr);
        ASSERT_TRUE(source.SaveProjectFile(Name(path)));
        ASSERT_EQ(0, ::link(path.c_str(), (folder + "/x.slvprj").c_str()));
    }
    slvtest::writeFile(journal, "someone else's");
    CTestWizard wizard(nullptr);
    hook.answers = {wxID_OK};
    ASSERT_TRUE(wizard.OpenProjectFile(Name(path)));
    ASSERT_EQ(hook.asked.size(), 1u);
    EXPECT_NE(hook.asked[0].text.find("\n\"" + shownFolder + "/.p.slvprj.bak\"\n"), std::string::npos)
        << hook.asked[0].text;
    EXPECT_EQ(hook.asked[0].text.find(folder), std::string::npos) << hook.asked[0].text;
    ASSERT_TRUE(wizard.NewProject());
    ASSERT_EQ(0, std::remove(journal.c_str()));
    ASSERT_EQ(0, std::remove((folder + "/x.slvprj").c_str()));

    LeaveMixedProject(folder, path);
    hook.asked.clear();
    hook.answers = {wxID_CANCEL};
    EXPECT_FALSE(wizard.OpenProjectFile(Name(path)));
    ASSERT_EQ(hook.asked.size(), 1u);
    EXPECT_TRUE(IsUnfinishedQuestion(hook.asked[0], shownFolder + "/p.slvprj", shownFolder + "/.p.slvprj.bak"))
        << hook.asked[0].text;
    EXPECT_EQ(hook.asked[0].text.find(folder), std::string::npos) << hook.asked[0].text;
}

// A file at the journal's name that is not the user's journal of the
// project (here one of the wrong mode) is left alone: the open tells its
// name and opens the project, and saves go on.
TEST(UnfinishedSaves, AFileAtTheJournalsNameThatIsNotTheUsersIsNamedAndLeftAlone) {
    std::string const folder = slvtest::newFolder("not-ours");
    std::string const path = folder + "/p.slvprj";
    std::string const planted = folder + "/.p.slvprj.bak";
    CStatusHost host;
    CDialogHook hook;
    {
        CTestWizard source(nullptr);
        source.GetProject()->GetContent()->SetTitle("Own");
        ASSERT_TRUE(source.SaveProjectFile(Name(path)));
        ASSERT_EQ(0, ::link(path.c_str(), (folder + "/x.slvprj").c_str()));
    }
    slvtest::writeFile(planted, "someone else's");
    CTestWizard wizard(nullptr);
    hook.answers = {wxID_OK};
    ASSERT_TRUE(wizard.OpenProjectFile(Name(path)));
    ASSERT_EQ(hook.asked.size(), 1u);
    EXPECT_EQ(hook.asked[0].caption, "Warning");
    EXPECT_NE(hook.asked[0].text.find("\n\"" + planted + "\"\n"), std::string::npos) << hook.asked[0].text;
    EXPECT_NE(hook.asked[0].text.find("ignored and left as they are"), std::string::npos) << hook.asked[0].text;
    EXPECT_EQ(slvtest::utf8(wizard.GetProject()->GetContent()->GetTitle()), "Own");
    wizard.GetProject()->GetContent()->SetTitle("Saved");
    hook.asked.clear();
    ASSERT_TRUE(wizard.SaveProject());
    EXPECT_TRUE(hook.asked.empty());
    EXPECT_EQ(slvtest::readFile(planted), "someone else's");
    EXPECT_EQ(slvtest::listFolder(folder), (std::vector<std::string>{".p.slvprj.bak", "p.slvprj", "x.slvprj"}));
}

// ------------------------------------------------------------------ marks

namespace {

// Marks the file named by ZIRI_MARK with the program's open mark, tells
// whether another window had it, and keeps the mark until its input ends.
TEST(Child, DISABLED_HoldMark) {
    char const* file = getenv("ZIRI_MARK");
    ASSERT_NE(file, nullptr);
    slv::COpenFileMark mark;
    bool const other = mark.Mark(file);
    std::printf("marked %d %d\n", mark.IsMarked() ? 1 : 0, other ? 1 : 0);
    std::fflush(stdout);
    char byte;
    while (read(0, &byte, 1) > 0) {
    }
}

// The variable set while it lives, as it was after.
class CEnvironment {
public:
    CEnvironment(char const* name, std::string const& value) : m_name(name) {
        char const* old = getenv(name);
        m_had = old != nullptr;
        if (m_had) m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~CEnvironment() {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }
    CEnvironment(CEnvironment const&) = delete;
    CEnvironment& operator=(CEnvironment const&) = delete;

private:
    char const* m_name;
    bool m_had = false;
    std::string m_old;
};

// This test program in a process of its own, holding the mark on the file
// until it goes; started without XDG_RUNTIME_DIR.
class CMarkHolder {
public:
    explicit CMarkHolder(std::string const& file) {
        char self[PATH_MAX];
        ssize_t const length = readlink("/proc/self/exe", self, sizeof self - 1);
        if (length <= 0) return;
        std::string program(self, static_cast<size_t>(length));
        std::string filter = "--gtest_filter=Child.DISABLED_HoldMark";
        std::string disabled = "--gtest_also_run_disabled_tests";
        char* argv[] = {&program[0], &filter[0], &disabled[0], nullptr};
        std::vector<std::string> lines = {"ZIRI_MARK=" + file};
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (std::string(*entry).rfind("XDG_RUNTIME_DIR=", 0) != 0) lines.push_back(*entry);
        }
        std::vector<char*> envp;
        for (std::string& line : lines) envp.push_back(&line[0]);
        envp.push_back(nullptr);
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        m_in = in[1];
        m_out = out[0];
    }
    ~CMarkHolder() { Release(); }
    CMarkHolder(CMarkHolder const&) = delete;
    CMarkHolder& operator=(CMarkHolder const&) = delete;

    // The child's answer, "marked M O" (M: it holds a mark, O: another
    // window had one), once it has marked; empty when it does not tell
    // within two minutes.
    std::string Answer() {
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (m_output.find('\n', m_output.find("marked ")) == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            pollfd ready = {m_out, POLLIN, 0};
            if (poll(&ready, 1, 100) <= 0) continue;
            char buffer[256];
            ssize_t const got = read(m_out, buffer, sizeof buffer);
            if (got <= 0) break;
            m_output.append(buffer, static_cast<size_t>(got));
        }
        size_t const at = m_output.find("marked ");
        return at == std::string::npos ? std::string() : m_output.substr(at, 10);
    }

    // Ends the child, and its mark with it.
    void Release() {
        if (m_in >= 0) close(m_in);
        m_in = -1;
        if (m_pid > 0) waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        if (m_out >= 0) close(m_out);
        m_out = -1;
    }

private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_output;
};

} // namespace

// Opens the project file named by ZIRI_OPEN in a window, as a new start of
// the program would, where no lock works when ZIRI_NO_LOCKS is set; tells
// "opened O asked A title T".
TEST(Child, DISABLED_OpenAfresh) {
    char const* file = getenv("ZIRI_OPEN");
    ASSERT_NE(file, nullptr);
    if (getenv("ZIRI_NO_LOCKS") != nullptr) zuvo::setLocalFileSystemForTests([](int) { return false; });
    CStatusHost host;
    CDialogHook hook;
    CTestWizard wizard(nullptr);
    bool const opened = wizard.OpenProjectFile(Name(file));
    std::printf("opened %d asked %zu title %s\n", opened ? 1 : 0, hook.asked.size(),
                slvtest::utf8(wizard.GetProject()->GetContent()->GetTitle()).c_str());
    std::fflush(stdout);
    zuvo::setLocalFileSystemForTests(nullptr);
}

// This test program's child scenario Child.DISABLED_<name> in a process of
// its own with the variables set: its line that begins with the word, or
// all it wrote when none does.
namespace {

std::string RunChildScenario(char const* name, std::vector<std::string> lines, std::string const& word) {
    char self[PATH_MAX];
    ssize_t const length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return "no program";
    std::string program(self, static_cast<size_t>(length));
    std::string filter = std::string("--gtest_filter=Child.DISABLED_") + name;
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {&program[0], &filter[0], &disabled[0], nullptr};
    for (char** entry = environ; *entry != nullptr; ++entry) lines.push_back(*entry);
    std::vector<char*> envp;
    for (std::string& line : lines) envp.push_back(&line[0]);
    envp.push_back(nullptr);
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return "no pipe";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string output;
    char buffer[4096];
    ssize_t got = 0;
    while (pid > 0 && (got = read(out[0], buffer, sizeof buffer)) != 0) {
        if (got > 0) output.append(buffer, static_cast<size_t>(got));
        else if (errno != EINTR) break;
    }
    close(out[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    size_t const at = output.find(word);
    return at == std::string::npos ? output : output.substr(at, output.find('\n', at) - at);
}

} // namespace

// A window started without XDG_RUNTIME_DIR and one started with it keep
// their marks in the same folder: each is told that the other has the file.
TEST(OpenFileMarks, AWindowWithoutARuntimeFolderSeesTheOthersAndIsSeen) {
    std::string const folder = slvtest::newFolder("runtime-marks");
    // This window's runtime folder is one that the other cannot know of.
    ASSERT_EQ(mkdir((folder + "/runtime").c_str(), 0700), 0);
    CEnvironment runtime("XDG_RUNTIME_DIR", folder + "/runtime");
    std::string const file = folder + "/p.slvprj";
    CStatusHost host;
    CDialogHook hook;
    {
        CTestWizard source(nullptr);
        ASSERT_TRUE(source.SaveProjectFile(Name(file)));
        ASSERT_TRUE(source.NewProject());
    }
    // The other window first: this one is told when it opens the file.
    {
        CMarkHolder other(file);
        ASSERT_EQ(other.Answer(), "marked 1 0");
        CTestWizard wizard(nullptr);
        hook.asked.clear();
        ASSERT_TRUE(wizard.OpenProjectFile(Name(file)));
        ASSERT_EQ(hook.asked.size(), 1u);
        EXPECT_NE(hook.asked[0].text.find("\"" + file + "\" is open in another window"), std::string::npos)
            << hook.asked[0].text;
        EXPECT_TRUE(wizard.GetProject()->IsFileOpenElsewhere());
        other.Release();
        ASSERT_TRUE(wizard.NewProject());
    }
    // This window first: the other one is told.
    CTestWizard wizard(nullptr);
    hook.asked.clear();
    ASSERT_TRUE(wizard.OpenProjectFile(Name(file)));
    EXPECT_TRUE(hook.asked.empty());
    CMarkHolder other(file);
    EXPECT_EQ(other.Answer(), "marked 1 1");
}

// Without a runtime folder of the user's own (none, a link there, another
// user's), the marks lie in the user's own data folder, made for the user
// alone; two marks of one file there see each other, and go with the last.
TEST(OpenFileMarks, WithoutARuntimeFolderTheMarksLieInTheUsersDataFolder) {
    std::vector<std::string> runtimes = {"none", "link"};
    if (geteuid() == 0) runtimes.push_back("another user's");
    for (std::string const& runtime : runtimes) {
        SCOPED_TRACE(runtime);
        std::string const folder = slvtest::newFolder("data-marks");
        std::string const root = folder + "/run";
        std::string const home = folder + "/home";
        std::string const user = std::to_string(geteuid());
        ASSERT_EQ(mkdir(root.c_str(), 0755), 0);
        ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
        ASSERT_EQ(mkdir((folder + "/squat").c_str(), 0700), 0);
        if (runtime == "link") {
            ASSERT_EQ(symlink((folder + "/squat").c_str(), (root + "/" + user).c_str()), 0);
        }
        if (runtime == "another user's") {
            ASSERT_EQ(mkdir((root + "/" + user).c_str(), 0700), 0);
            ASSERT_EQ(chown((root + "/" + user).c_str(), 65533, 65533), 0);
        }
        slv::COpenFileMark::SetPlacesForTests(root, home);
        std::string const file = folder + "/p.slvprj";
        std::string const marks = home + "/.local/share/ziriredo-open";
        {
            slv::COpenFileMark first, second;
            EXPECT_FALSE(first.Mark(file));
            EXPECT_TRUE(first.IsMarked());
            EXPECT_TRUE(second.Mark(file));
            struct stat info;
            ASSERT_EQ(lstat(marks.c_str(), &info), 0);
            EXPECT_TRUE(S_ISDIR(info.st_mode));
            EXPECT_EQ(info.st_uid, geteuid());
            EXPECT_EQ(info.st_mode & 07777, 0700u);
            EXPECT_EQ(slvtest::listFolder(marks).size(), 1u);
            EXPECT_TRUE(slvtest::listFolder(folder + "/squat").empty());
        }
        slv::COpenFileMark::SetPlacesForTests(std::string(), std::string());
        EXPECT_FALSE(slvtest::exists(marks));
    }
}

// A save of a project file by a new file killed at each of its steps, where
// no lock works (the file of two names: the file that learns what owner and
// group a new file gets there, the project half written, complete before
// its rename) and where locks work (a file of one name: half written,
// complete): the file stays as it was, with a temporary beside it; the next
// start of the program opens the file as it is, unasked, and removes the
// temporary. (The superuser's saves need to learn nothing of new files.)
TEST(UnfinishedSaves, AKilledSaveLeavesNothingAfterTheNextStart) {
    struct SCase {
        bool locks;
        char const* step;
    } const cases[] = {{false, "probed"}, {false, "writing"}, {false, "renaming"}, {true, "writing"},
                       {true, "renaming"}};
    for (SCase const& c : cases) {
        std::string const step = c.step;
        SCOPED_TRACE(step + (c.locks ? " where locks work" : " where no lock works"));
        if (step == "probed" && geteuid() == 0) continue;
        std::string const folder = slvtest::newFolder("killed");
        std::string const path = folder + "/p.slvprj";
        std::vector<std::string> const names =
            c.locks ? std::vector<std::string>{"p.slvprj"} : std::vector<std::string>{"p.slvprj", "shared.slvprj"};
        CStatusHost host;
        CDialogHook hook;
        {
            CTestWizard source(nullptr);
            MakeProjectWithTwoPictures(source);
            ASSERT_TRUE(source.SaveProjectFile(Name(path)));
            if (!c.locks) {
                ASSERT_EQ(0, ::link(path.c_str(), (folder + "/shared.slvprj").c_str()));
            }
            source.GetProject()->GetContent()->SetTitle("Changed");
            if (!c.locks) zuvo::setLocalFileSystemForTests([](int) { return false; });
            SaveKilledAt(source, step);
            zuvo::setLocalFileSystemForTests(nullptr);
            source.GetProject()->SetModified(false);
        }
        std::vector<std::string> const left = slvtest::listFolder(folder);
        ASSERT_EQ(left.size(), names.size() + 1);
        // The next start comes a while later.
        for (std::string const& name : left) Age(folder + "/" + name, 60);
        std::vector<std::string> variables = {"ZIRI_OPEN=" + path};
        if (!c.locks) variables.push_back("ZIRI_NO_LOCKS=1");
        EXPECT_EQ(RunChildScenario("OpenAfresh", variables, "opened "), "opened 1 asked 0 title As it was");
        EXPECT_EQ(slvtest::listFolder(folder), names);
    }
}
