// What the tests of project saves that do not finish share: a project of
// two pictures, a save of it killed at a step in a child process, the
// question that offers the project as it was, and the journal's record and
// times changed as other computers leave them.
#ifndef TESTS_SLV_WIZARD_UNFINISHEDSAVEFIXTURES_H
#define TESTS_SLV_WIZARD_UNFINISHEDSAVEFIXTURES_H

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "WizardFixtures.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicImage.h"
#include "slv/Content.h"
#include "slv/SafeFile.h"
#include "slv/document/Document.h"
#include "slv/document/Item.h"
#include "slv/project/Project.h"
#include "slv/project/ProjectFixtures.h"
#include "support/temp_folder.h"
#include "zuvo/io/SafeFile.h"

namespace wizardtest {

// A picture of noise, which no compression makes much smaller.
inline wxBitmap Noise(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    wxImage image(width, height);
    unsigned char* data = image.GetData();
    for (int i = 0; i < width * height * 3; ++i) data[i] = static_cast<unsigned char>(random());
    return wxBitmap(image);
}

inline zuvo::P<graphics::CGraphicDocument> DiscPage(CTestWizard& wizard) {
    return wizard.GetProject()->GetDocument(slv::TargetTypeDisc)->GetItem(0)->GetGraphicDocument();
}

// The window's project: a disc with two pictures of noise, the first larger.
inline void MakeProjectWithTwoPictures(CTestWizard& wizard) {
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

inline int PictureCount(CTestWizard& wizard) {
    return DiscPage(wizard)->GetItemCount();
}

// The step at which the saving child stops.
inline std::string& StopStep() {
    static std::string step;
    return step;
}

// Saves the window's project over its file in a child process that stops
// itself at the save's step ("linked", "copied", "half", "written",
// "truncated", "removing", or "writing": after the first piece of the
// project's write) and is killed there; as the user of that number (in its
// own group alone) when given.
inline void SaveKilledAt(CTestWizard& wizard, std::string const& step, uid_t user = 0) {
    StopStep() = step;
    std::fflush(nullptr);
    pid_t const child = fork();
    if (child == 0) {
        if (user != 0 && (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0)) _exit(1);
        zuvo::setSaveStepForTests([](char const* name) {
            if (StopStep() == name) raise(SIGSTOP);
        });
        size_t written = 0;
        wizard.GetProject()->SetFileWriter([&written](int fd, char const* data, size_t size) {
            if (written > 0 && StopStep() == "writing") raise(SIGSTOP);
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

inline bool IsUnfinishedQuestion(SAsked const& asked, std::string const& path, std::string const& copy) {
    return asked.kind == "message" && asked.caption == "Warning" &&
           asked.text.find("A save of the project file \"" + path + "\" did not finish") != std::string::npos &&
           asked.text.find("kept in \"" + copy + "\"") != std::string::npos && (asked.style & wxCANCEL) != 0 &&
           (asked.style & wxCANCEL_DEFAULT) != 0;
}

// Runs the action when the first dialog comes, then answers as its base.
class CActingHook : public CDialogHook {
public:
    explicit CActingHook(std::function<void()> action) : m_action(std::move(action)) {}
    int Enter(wxDialog* dialog) override {
        if (m_action) {
            std::function<void()> const action = m_action;
            m_action = nullptr;
            action();
        }
        return CDialogHook::Enter(dialog);
    }

private:
    std::function<void()> m_action;
};

// Rewrites the computer that the journal's record names.
inline void SetJournalHost(std::string const& journal, std::string const& host) {
    std::string bytes = slvtest::readFile(journal);
    ASSERT_GE(bytes.size(), 512u);
    std::string record = bytes.substr(bytes.size() - 512);
    size_t const by = record.find("\nby ");
    ASSERT_NE(by, std::string::npos);
    size_t const start = record.find(' ', by + 4) + 1;
    record.replace(start, record.find(' ', start) - start, host);
    record.resize(record.find_last_not_of(' ', 510) + 1);
    record.resize(511, ' ');
    record += '\n';
    bytes.replace(bytes.size() - 512, 512, record);
    int const fd = open(journal.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(slv::WriteAll(fd, bytes.data(), bytes.size()));
    close(fd);
}

// Sets the file's last change that many seconds back.
inline void Age(std::string const& path, int seconds) {
    struct timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW));
}

// A project saved in place and killed in the middle of its write: the file
// holds neither project, its journal the one titled "As it was".
inline void LeaveMixedProject(std::string const& folder, std::string const& path) {
    CTestWizard source(nullptr);
    MakeProjectWithTwoPictures(source);
    ASSERT_TRUE(source.SaveProjectFile(Name(path)));
    ASSERT_EQ(0, ::link(path.c_str(), (folder + "/shared.slvprj").c_str()));
    DiscPage(source)->Remove(DiscPage(source)->GetItem(0).get());
    source.GetProject()->GetContent()->SetTitle("Changed");
    SaveKilledAt(source, "half");
    source.GetProject()->SetModified(false);
}

// Lets other users pass through the folder and the test's own folders above
// it, which are made for this user alone, and write into the folder.
inline void OpenToOthers(std::string const& folder) {
    ASSERT_EQ(0, chmod(folder.c_str(), 01777));
    std::string top = testsupport::tempFolder();
    std::string::size_type const slash = top.rfind('/');
    if (slash != std::string::npos && top.find("/ziri-test-") != std::string::npos) top = top.substr(0, slash);
    std::string path = folder.substr(0, folder.rfind('/'));
    while (path.size() >= top.size() && path.compare(0, top.size(), top) == 0) {
        struct stat info;
        if (stat(path.c_str(), &info) != 0 || info.st_uid != geteuid()) break;
        chmod(path.c_str(), (info.st_mode & 07777) | 0711);
        if (path == top) break;
        path = path.substr(0, path.rfind('/'));
    }
}

} // namespace wizardtest

#endif
