// The files of a file log: the log file itself, its lock file beside it and
// the numbered copies of earlier logs.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/core/Errors.h"
#include "zuvo/services/LockFile.h"
#include "zuvo/services/TextFileLog.h"

using namespace logtest;
using zuvo::P;
using zuvo::String;

namespace {

long long fileSize(std::string const& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

P<zuvo::CTextFileLog> openLog(std::string const& path) {
    return zuvo::newObj<zuvo::CTextFileLog>(*fileURI(path), String("slv"), true);
}

// ---------------------------------------------------------------- lock file

TEST(LockFile, ExistsEmptyWhileHeldAndIsGoneAfterwards) {
    std::string const folder = makeFolder("lock");
    std::string const path = folder + "/res.lock";
    {
        P<zuvo::CLockFile> lock = zuvo::newObj<zuvo::CLockFile>(*fileURI(path));
        EXPECT_EQ(fileSize(path), 0);
    }
    EXPECT_FALSE(exists(path));
}

TEST(LockFile, StaleLockIsTakenOverAndDeleted) {
    std::string const folder = makeFolder("stale");
    std::string const path = folder + "/res.lock";
    writeFile(path, "left over from a crash");
    {
        P<zuvo::CLockFile> lock = zuvo::newObj<zuvo::CLockFile>(*fileURI(path));
        EXPECT_EQ(fileSize(path), 0);
    }
    EXPECT_FALSE(exists(path));
}

TEST(LockFile, SecondLockOnOneNameEndsQuietly) {
    std::string const folder = makeFolder("twice");
    std::string const path = folder + "/res.lock";
    P<zuvo::CLockFile> first = zuvo::newObj<zuvo::CLockFile>(*fileURI(path));
    P<zuvo::CLockFile> second = zuvo::newObj<zuvo::CLockFile>(*fileURI(path));
    first = nullptr;
    EXPECT_FALSE(exists(path));
    EXPECT_NO_THROW(second = nullptr);
    EXPECT_FALSE(exists(path));
}

TEST(LockFile, FileRemovedBySomeoneElseEndsQuietly) {
    std::string const folder = makeFolder("removed");
    std::string const path = folder + "/res.lock";
    P<zuvo::CLockFile> lock = zuvo::newObj<zuvo::CLockFile>(*fileURI(path));
    ASSERT_EQ(::unlink(path.c_str()), 0);
    EXPECT_NO_THROW(lock = nullptr);
}

TEST(LockFile, MissingFolderFailsWithTheFileError) {
    std::string const folder = makeFolder("nofolder");
    std::string const path = folder + "/missing/res.lock";
    try {
        zuvo::newObj<zuvo::CLockFile>(*fileURI(path));
        FAIL() << "no error";
    } catch (zuvo::CFileNotFoundError const& error) {
        EXPECT_NE(utf8(error.getText()).find(path), std::string::npos) << utf8(error.getText());
    }
    EXPECT_FALSE(exists(folder + "/missing"));
}

// ---------------------------------------------------------------- log file

TEST(FileLog, EmptiesTheLogAndHoldsItsLockUntilTheLastRelease) {
    std::string const folder = makeFolder("log");
    writeFile(folder + "/log.txt", "yesterday's log\n");
    P<zuvo::CTextFileLog> log = openLog(folder + "/log.txt");
    EXPECT_EQ(fileSize(folder + "/log.txt"), 0);
    EXPECT_EQ(fileSize(folder + "/log.txtslv"), 0);
    EXPECT_EQ(utf8(log->getLogFile()->toString()), utf8(fileURI(folder + "/log.txt")->toString()));
    log->log(1, "slv", "Started", 32707000);
    // Flushed at once.
    EXPECT_EQ(readFile(folder + "/log.txt"), "09:05:07 [slv] - Started\n");

    P<zuvo::CTextFileLog> other = log;
    log = nullptr;
    EXPECT_TRUE(exists(folder + "/log.txtslv"));
    other = nullptr;
    EXPECT_FALSE(exists(folder + "/log.txtslv"));
    EXPECT_EQ(disktest::listFolder(folder), std::vector<std::string>({"log.txt"}));
}

TEST(FileLog, WithoutAutoFlushTheLinesArriveAtTheEnd) {
    std::string const folder = makeFolder("noflush");
    {
        P<zuvo::CTextFileLog> log = zuvo::newObj<zuvo::CTextFileLog>(*fileURI(folder + "/log.txt"), String("slv"),
                                                                     false);
        log->log(1, "", "kept", 32707000);
    }
    EXPECT_EQ(readFile(folder + "/log.txt"), "09:05:07 - kept\n");
}

TEST(FileLog, StaleLockIsTakenOver) {
    std::string const folder = makeFolder("stalelog");
    writeFile(folder + "/log.txtslv", "stale");
    {
        P<zuvo::CTextFileLog> log = openLog(folder + "/log.txt");
        EXPECT_EQ(fileSize(folder + "/log.txtslv"), 0);
    }
    EXPECT_FALSE(exists(folder + "/log.txtslv"));
}

TEST(FileLog, MissingFolderNamesTheFileAndLeavesNothing) {
    std::string const folder = makeFolder("missing");
    std::string const path = folder + "/gone/log.txt";
    try {
        openLog(path);
        FAIL() << "no error";
    } catch (zuvo::CFileNotFoundError const& error) {
        EXPECT_NE(utf8(error.getText()).find(folder + "/gone/log.txt"), std::string::npos) << utf8(error.getText());
        P<zuvo::IURI> uri = error.getURIImpl();
        ASSERT_FALSE(uri.isNull());
        EXPECT_EQ(utf8(uri->getFilename()), "log.txtslv");
    }
    EXPECT_TRUE(disktest::listFolder(folder).empty());
}

TEST(FileLog, LogFileThatIsAFolderFailsAndLeavesNoLock) {
    std::string const folder = makeFolder("isfolder");
    ASSERT_EQ(::mkdir((folder + "/log.txt").c_str(), 0755), 0);
    try {
        openLog(folder + "/log.txt");
        FAIL() << "no error";
    } catch (zuvo::CFileNotFoundError const& error) {
        P<zuvo::IURI> uri = error.getURIImpl();
        ASSERT_FALSE(uri.isNull());
        EXPECT_EQ(utf8(uri->getFilename()), "log.txt");
    }
    EXPECT_EQ(disktest::listFolder(folder), std::vector<std::string>({"log.txt"}));
}

TEST(FileLog, BackupNames) {
    P<zuvo::IURI> file = fileURI("/var/log/app/log.txt");
    EXPECT_EQ(utf8(zuvo::CTextFileLog::getBackupFile(*file, ".", 2)->toString()),
              utf8(fileURI("/var/log/app/log.txt.2")->toString()));
    EXPECT_EQ(utf8(zuvo::CTextFileLog::getBackupFile(*file, "-old-", 0)->getFilename()), "log.txt-old-0");
    EXPECT_EQ(utf8(zuvo::CTextFileLog::getBackupFile(*file, "", 12)->getFilename()), "log.txt12");
    EXPECT_EQ(utf8(zuvo::CTextFileLog::getBackupFile(*file, ".", -1)->getFilename()), "log.txt.-1");
}

// ---------------------------------------------------------------- rotation

struct RotationCase {
    char const* name;
    std::vector<std::string> present;   // of "log.txt", "log.txt.0", ...
    std::vector<std::pair<std::string, std::string>> copies;
    std::vector<std::pair<std::string, std::string>> contents;  // after opening
};

RotationCase const RotationCases[] = {
    {"AllPresent",
     {"log.txt", "log.txt.0", "log.txt.1", "log.txt.2"},
     {{"log.txt.1", "log.txt.2"}, {"log.txt.0", "log.txt.1"}, {"log.txt", "log.txt.0"}},
     {{"log.txt", ""}, {"log.txt.0", "log.txt"}, {"log.txt.1", "log.txt.0"}, {"log.txt.2", "log.txt.1"}}},
    {"MissingSourcesSkipped",
     {"log.txt", "log.txt.1"},
     {{"log.txt.1", "log.txt.2"}, {"log.txt", "log.txt.0"}},
     {{"log.txt", ""}, {"log.txt.0", "log.txt"}, {"log.txt.1", "log.txt.1"}, {"log.txt.2", "log.txt.1"}}},
    {"FirstRun", {}, {}, {{"log.txt", ""}}},
};

class Rotation : public ::testing::TestWithParam<RotationCase> {
protected:
    void TearDown() override {
        testSystem().copies = false;
        testSystem().copied.clear();
    }
};

TEST_P(Rotation, CopiesTheEarlierLogsBeforeTheFileIsEmptied) {
    RotationCase const& c = GetParam();
    std::string const folder = makeFolder(std::string("rotation") + c.name);
    // Each file holds its own name.
    for (std::string const& name : c.present) writeFile(folder + "/" + name, name);
    testSystem().copies = true;
    {
        P<zuvo::CTextFileLog> log =
            zuvo::newObj<zuvo::CTextFileLog>(*fileURI(folder + "/log.txt"), String("slv"), String("."), 3, true);
        EXPECT_TRUE(exists(folder + "/log.txtslv"));
    }
    EXPECT_EQ(testSystem().copied, c.copies);
    for (auto const& content : c.contents) EXPECT_EQ(readFile(folder + "/" + content.first), content.second);
    EXPECT_FALSE(exists(folder + "/log.txt.3"));
    EXPECT_FALSE(exists(folder + "/log.txtslv"));
}

INSTANTIATE_TEST_SUITE_P(FileLog, Rotation, ::testing::ValuesIn(RotationCases),
                         [](::testing::TestParamInfo<RotationCase> const& info) { return info.param.name; });

TEST(FileLog, NoBackupCountCopiesNothing) {
    std::string const folder = makeFolder("nobackup");
    writeFile(folder + "/log.txt", "old");
    testSystem().copies = true;
    zuvo::newObj<zuvo::CTextFileLog>(*fileURI(folder + "/log.txt"), String("slv"), String("."), 0, true);
    EXPECT_TRUE(testSystem().copied.empty());
    testSystem().copies = false;
    EXPECT_EQ(disktest::listFolder(folder), std::vector<std::string>({"log.txt"}));
}

TEST(FileLog, PlatformWithoutFileCopyFailsRotationAndRemovesTheLock) {
    std::string const folder = makeFolder("nocopy");
    writeFile(folder + "/log.txt", "previous");
    EXPECT_THROW(zuvo::newObj<zuvo::CTextFileLog>(*fileURI(folder + "/log.txt"), String("slv"), String("."), 2, true),
                 zuvo::CMethodNotImplementedError);
    EXPECT_EQ(disktest::listFolder(folder), std::vector<std::string>({"log.txt"}));
    EXPECT_EQ(readFile(folder + "/log.txt"), "previous");
    // Nothing to copy: the platform's own system serves.
    std::string const fresh = makeFolder("nocopyfresh");
    {
        P<zuvo::CTextFileLog> log =
            zuvo::newObj<zuvo::CTextFileLog>(*fileURI(fresh + "/log.txt"), String("slv"), String("."), 2, true);
    }
    EXPECT_EQ(disktest::listFolder(fresh), std::vector<std::string>({"log.txt"}));
}

} // namespace
