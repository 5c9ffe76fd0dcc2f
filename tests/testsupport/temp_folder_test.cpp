// The tests' temporary folders: made in TMPDIR, removed however deep and
// whatever their rights, and only by the process that made them.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "testsupport/files.h"

namespace {

using supporttest::exists;
using testsupport::CTempFolder;

// Sets an environment variable for the life of the object.
class CVariable {
public:
    CVariable(char const* name, std::string const& value) : m_name(name) {
        char const* old = std::getenv(name);
        // An unset variable and an empty one are kept apart, so that the destructor unsets the
        // first and sets the second back to "".
        m_had = old != nullptr;
        // Copied before setenv, which may overwrite or free what getenv's pointer refers to.
        if (m_had) m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~CVariable() {
        if (m_had) {
            setenv(m_name, m_old.c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

private:
    // Only the pointer is held, so the name must outlive the object, as the string literals passed
    // here do.
    char const* m_name;
    bool m_had;
    std::string m_old;
};

TEST(TempFolder, IsMadeInTMPDIRForTheUserAloneAndGoesWithItsObject) {
    CTempFolder outer("outer");
    ASSERT_FALSE(outer.path().empty());
    std::string path;
    {
        // A trailing "/" of TMPDIR makes no "//".
        CVariable tmpdir("TMPDIR", outer.path() + "/");
        EXPECT_EQ(outer.path(), testsupport::tempFolder());
        CTempFolder folder("made");
        path = folder.path();
        // Six characters that vary follow the dash; cutting them off leaves the folder, the given
        // name and "-", with a single "/" between.
        ASSERT_EQ(outer.path() + "/made-", path.substr(0, path.size() - 6));
        struct stat info;
        ASSERT_EQ(0, ::stat(path.c_str(), &info));
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        // The mask drops the file type but keeps the set-id and sticky bits, so these must be
        // clear too.
        EXPECT_EQ(0700u, info.st_mode & 07777u);
        // The unnamed stream closes at the end of the statement, leaving a folder that is not
        // empty to be removed.
        std::ofstream(path + "/file") << "x";
    }
    EXPECT_FALSE(exists(path));
    {
        // An empty TMPDIR counts as none, and the fallback is /tmp.
        CVariable tmpdir("TMPDIR", "");
        EXPECT_EQ("/tmp", testsupport::tempFolder());
    }
}

TEST(TempFolder, AForkedChildLeavesTheFolderToItsParent) {
    auto folder = std::make_unique<CTempFolder>("forked");
    ASSERT_FALSE(folder->path().empty());
    std::string const path = folder->path();
    pid_t const child = ::fork();
    if (child == 0) {
        // Runs the destructor in the child's copy of the object. _exit then ends the child without
        // the exit handlers and remaining tests it inherited.
        folder.reset();
        ::_exit(exists(path) ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child removed its parent's folder";
    EXPECT_TRUE(exists(path));
    folder.reset();
    EXPECT_FALSE(exists(path));
}

TEST(RemoveTree, RemovesATreeDeeperThanPATH_MAX) {
    CTempFolder scratch("deep");
    ASSERT_FALSE(scratch.path().empty());
    std::string const top = scratch.path() + "/tree";
    ASSERT_EQ(0, ::mkdir(top.c_str(), 0700));
    // Built by descriptor, as no path reaches the bottom.
    std::string const name(40, 'd');
    int folder = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    // With a PATH_MAX of 4096 this is 8192 / 41 = 199 levels, whose names and slashes take 8159
    // bytes, nearly twice the limit.
    int const levels = 2 * PATH_MAX / static_cast<int>(name.size() + 1);
    for (int level = 0; level < levels; ++level) {
        // A file on each level means that no folder can go before its contents do.
        int const file = ::openat(folder, "file", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(file, 0);
        ::close(file);
        ASSERT_EQ(0, ::mkdirat(folder, name.c_str(), 0700)) << level;
        int const next = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(folder);
        // The parent is closed once its child is open, so the depth of the tree does not use up
        // descriptors.
        folder = next;
        ASSERT_GE(folder, 0) << level;
    }
    ::close(folder);
    EXPECT_TRUE(testsupport::removeTree(top));
    EXPECT_FALSE(exists(top));
}

TEST(RemoveTree, RemovesFoldersWithoutRightsAndFollowsNoLink) {
    CTempFolder scratch("rights");
    ASSERT_FALSE(scratch.path().empty());
    std::string const outside = scratch.path() + "/outside";
    std::string const top = scratch.path() + "/tree";
    ASSERT_EQ(0, ::mkdir(outside.c_str(), 0700));
    std::ofstream(outside + "/kept") << "kept";
    ASSERT_EQ(0, ::mkdir(top.c_str(), 0700));
    ASSERT_EQ(0, ::mkdir((top + "/closed").c_str(), 0700));
    std::ofstream(top + "/closed/inner") << "x";
    ASSERT_EQ(0, ::mkdir((top + "/readonly").c_str(), 0700));
    std::ofstream(top + "/readonly/inner") << "x";
    ASSERT_EQ(0, ::symlink(outside.c_str(), (top + "/link").c_str()));
    // Rights are taken away only after everything is made, as the user could not add entries
    // afterwards. Mode 0 stops listing and entering, while 0500 allows both but stops deleting
    // entries. Root is held back by neither.
    ASSERT_EQ(0, ::chmod((top + "/closed").c_str(), 0));
    ASSERT_EQ(0, ::chmod((top + "/readonly").c_str(), 0500));
    ASSERT_EQ(0, ::chmod(top.c_str(), 0500));
    EXPECT_TRUE(testsupport::removeTree(top));
    EXPECT_FALSE(exists(top));
    // The link went with the tree, but the folder it points to kept its file.
    EXPECT_TRUE(exists(outside + "/kept"));
    // A file, and a path that is not there.
    EXPECT_TRUE(testsupport::removeTree(outside + "/kept"));
    EXPECT_FALSE(exists(outside + "/kept"));
    // Nothing to remove counts as success.
    EXPECT_TRUE(testsupport::removeTree(outside + "/missing"));
}

} // namespace
