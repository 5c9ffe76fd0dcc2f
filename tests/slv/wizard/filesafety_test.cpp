// Project files through saves that do not finish: a save killed while it
// wrote the file in place is told at the next open, which offers the project
// as it was; a file left mixed is refused with the reason, never read.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "WizardFixtures.h"
#include "graphics/model/GraphicDocument.h"
#include "graphics/model/GraphicImage.h"
#include "slv/Content.h"
#include "slv/SafeFile.h"
#include "slv/document/Document.h"
#include "slv/document/Item.h"
#include "slv/project/Project.h"
#include "slv/project/ProjectFixtures.h"
#include "zuvo/io/SafeFile.h"

using namespace wizardtest;

namespace {

wxFileName Name(std::string const& path) {
    return wxFileName(wxString::FromUTF8(path));
}

// A picture of noise, which no compression makes much smaller.
wxBitmap Noise(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    wxImage image(width, height);
    unsigned char* data = image.GetData();
    for (int i = 0; i < width * height * 3; ++i) data[i] = static_cast<unsigned char>(random());
    return wxBitmap(image);
}

zuvo::P<graphics::CGraphicDocument> DiscPage(CTestWizard& wizard) {
    return wizard.GetProject()->GetDocument(slv::TargetTypeDisc)->GetItem(0)->GetGraphicDocument();
}

// The window's project: a disc with two pictures of noise, the first larger.
void MakeProjectWithTwoPictures(CTestWizard& wizard) {
    zuvo::P<slv::CDocumentFormat> format = projecttest::AddFormat("unfinished-disc", {slv::ItemTypeDisc});
    zuvo::P<slv::CDocument> disc = wizard.GetProject()->GetDocument(slv::TargetTypeDisc);
    disc->SetDesign(true);
    disc->SetFormat(format.get());
    unsigned seed = 1;
    for (int size : {300, 240}) {
        zuvo::P<graphics::CGraphicImage> image = projecttest::ImageElement(Noise(size, size, seed++), 5, 5);
        DiscPage(wizard)->Add(image.get());
    }
    wizard.GetProject()->GetContent()->SetTitle("As it was");
}

int PictureCount(CTestWizard& wizard) {
    return DiscPage(wizard)->GetItemCount();
}

std::string g_stop;

// Saves the window's project over its file in a child process that stops
// itself at the save's step ("copied", "written", or "half": after the first
// piece of the write) and is killed there.
void SaveKilledAt(CTestWizard& wizard, std::string const& step) {
    g_stop = step;
    std::fflush(nullptr);
    pid_t const child = fork();
    if (child == 0) {
        zuvo::setSaveStepForTests([](char const* name) {
            if (g_stop == name) raise(SIGSTOP);
        });
        size_t written = 0;
        wizard.GetProject()->SetFileWriter([&written](int fd, char const* data, size_t size) {
            if (written > 0 && g_stop == "half") raise(SIGSTOP);
            written += size;
            return slv::WriteAll(fd, data, size);
        });
        try {
            wizard.GetProject()->SaveToFile(wxFileName(wizard.GetProject()->GetFileName()));
        } catch (...) {
        }
        _exit(0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, WUNTRACED));
    EXPECT_TRUE(WIFSTOPPED(status)) << "the save ended before " << step;
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
}

bool IsUnfinishedQuestion(SAsked const& asked, std::string const& path, std::string const& copy) {
    return asked.kind == "message" && asked.caption == "Warning" &&
           asked.text.find("A save of the project file \"" + path + "\" did not finish") != std::string::npos &&
           asked.text.find("kept in \"" + copy + "\"") != std::string::npos && (asked.style & wxCANCEL) != 0 &&
           (asked.style & (wxNO_DEFAULT | wxCANCEL_DEFAULT)) == 0;
}

} // namespace

// A project file with a second name is saved in place. The save, killed at
// each step, leaves the file as it was (the open reads it), or mixed with
// the copy of the project as it was beside it: the open asks; Cancel opens
// nothing, "Open as it is" refuses the mixed file with the reason (and
// without the copy too), "Put it back" opens the project as it was; the next
// save is whole and leaves nothing beside the file.
TEST(UnfinishedSaves, TheNextOpenOffersTheProjectAsItWas) {
    for (std::string const step : {"copied", "half", "written"}) {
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
        if (step == "copied") {
            // The file was not touched yet: it opens as it was, unasked.
            hook.asked.clear();
            ASSERT_TRUE(wizard.OpenProjectFile(Name(path)));
            EXPECT_TRUE(hook.asked.empty());
            EXPECT_EQ(PictureCount(wizard), 2);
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

// "Open as it is" on a file that reads whole (the kill came after the whole
// new project was written over a shorter one) opens it and drops the copy.
TEST(UnfinishedSaves, OpenedAsItIsAWholeFileGoesOnWithoutTheCopy) {
    std::string const folder = slvtest::newFolder("as-it-is");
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
    CTestWizard wizard(nullptr);
    hook.answers = {wxID_NO};
    ASSERT_TRUE(wizard.OpenProjectFile(Name(path)));
    ASSERT_EQ(hook.asked.size(), 1u);
    EXPECT_TRUE(IsUnfinishedQuestion(hook.asked[0], path, folder + "/.p.slvprj.bak")) << hook.asked[0].text;
    EXPECT_EQ(slvtest::utf8(wizard.GetProject()->GetContent()->GetTitle()), "Long");
    EXPECT_EQ(PictureCount(wizard), 2);
    EXPECT_EQ(slvtest::listFolder(folder), (std::vector<std::string>{"p.slvprj", "shared.slvprj"}));
}
