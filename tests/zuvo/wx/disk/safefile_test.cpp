// The one safe-file path: a new file beside the target, synced and renamed
// over it; failures leave the target and nothing else behind.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/io/SafeFile.h"
#include "zuvo/wx/disk/support.h"

namespace {

using namespace disktest;

int writeText(std::string const& path, std::string const& text) {
    return zuvo::replaceFile(path, [&text](int fd) { return zuvo::writeAllBytes(fd, text.data(), text.size()); });
}

// Files may grow to the limit only while it lives: writes beyond fail with
// EFBIG, as on a full disk (where they fail with ENOSPC).
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~CFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    struct rlimit m_previous;
    void (*m_handler)(int);
};

// Sets the file's last change that many seconds back.
void age(std::string const& path, int seconds) {
    struct timeval times[2];
    gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ASSERT_EQ(0, utimes(path.c_str(), times));
}

TEST(SafeFile, ReplacesTheFileAndKeepsItsPermissions) {
    std::string const folder = makeFolder("replace");
    std::string const path = folder + "/settings.xml";
    EXPECT_EQ(0, writeText(path, "first"));
    EXPECT_EQ("first", readFile(path));
    chmod(path.c_str(), 0640);
    EXPECT_EQ(0, writeText(path, "second"));
    EXPECT_EQ("second", readFile(path));
    struct stat info;
    ASSERT_EQ(0, stat(path.c_str(), &info));
    EXPECT_EQ(0640u, info.st_mode & 07777);
    EXPECT_EQ(std::vector<std::string>{"settings.xml"}, listFolder(folder));
}

TEST(SafeFile, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    std::string const folder = makeFolder("failing");
    std::string const path = folder + "/project.slvprj";
    std::string const old(3000, 'o');
    ASSERT_EQ(0, writeText(path, old));
    std::string const longer(10000, 'n');
    int error = 0;
    {
        CFileSizeLimit limit(4096);
        error = writeText(path, longer);
    }
    EXPECT_EQ(EFBIG, error);
    EXPECT_EQ(old, readFile(path));
    EXPECT_EQ(std::vector<std::string>{"project.slvprj"}, listFolder(folder));
    // A writer's own failure is given back as it is.
    EXPECT_EQ(ENOSPC, zuvo::replaceFile(path, [](int) { return ENOSPC; }));
    EXPECT_EQ(old, readFile(path));
    EXPECT_EQ(std::vector<std::string>{"project.slvprj"}, listFolder(folder));
}

TEST(SafeFile, AFileWithoutWritePermissionIsNotReplaced) {
    std::string const folder = makeFolder("readonly");
    std::string const path = folder + "/formats.xml";
    ASSERT_EQ(0, writeText(path, "mine"));
    chmod(path.c_str(), 0444);
    // Also for the superuser: the user made it read-only.
    EXPECT_EQ(EACCES, writeText(path, "theirs"));
    EXPECT_EQ("mine", readFile(path));
    EXPECT_EQ(std::vector<std::string>{"formats.xml"}, listFolder(folder));
    // Through a link the file it leads to counts.
    std::string const link = folder + "/link.xml";
    ASSERT_EQ(0, symlink(path.c_str(), link.c_str()));
    EXPECT_EQ(EACCES, writeText(link, "theirs"));
    EXPECT_EQ("mine", readFile(path));
    chmod(path.c_str(), 0644);
    EXPECT_EQ(0, writeText(link, "theirs"));
    EXPECT_EQ("theirs", readFile(path));
    struct stat info;
    ASSERT_EQ(0, lstat(link.c_str(), &info));
    EXPECT_TRUE(S_ISLNK(info.st_mode));
}

TEST(SafeFile, TemporariesOfInterruptedSavesGoWhenTheFileIsSavedOrOpened) {
    std::string const folder = makeFolder("stale");
    std::string const path = folder + "/a.slvprj";
    std::vector<std::string> const stale = {".a.slvprj.0123abcd.tmp", ".a.slvprj.ffffffff.tmp"};
    // Not stale: written after this process started, another file's, or not
    // made by a save.
    std::vector<std::string> const kept = {".a.slvprj.00000001.tmp", ".b.slvprj.0123abcd.tmp",
                                           ".a.slvprj.0123ABCD.tmp", ".a.slvprj.tmp", "a.slvprj.0123abcd.tmp",
                                           ".a.slvprj.0123abcd.tmp.keep"};
    auto plant = [&] {
        for (std::string const& name : stale) {
            writeFile(folder + "/" + name, "half a project");
            age(folder + "/" + name, 3600);
        }
        for (size_t i = 0; i < kept.size(); ++i) {
            writeFile(folder + "/" + kept[i], "other");
            if (i > 0) age(folder + "/" + kept[i], 3600);
        }
    };
    std::vector<std::string> expected = kept;
    expected.push_back("a.slvprj");
    std::sort(expected.begin(), expected.end());

    plant();
    ASSERT_EQ(0, writeText(path, "saved"));
    EXPECT_EQ(expected, listFolder(folder));

    plant();
    zuvo::removeStaleTemporaries(path);
    EXPECT_EQ(expected, listFolder(folder));
    EXPECT_EQ("saved", readFile(path));
}

} // namespace
