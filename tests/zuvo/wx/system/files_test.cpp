// The system object's paths, temporary files, file tests and deletion, the
// working folder and the opening of files and addresses.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/core/Errors.h"
#include "zuvo/core/SysError.h"

using namespace zuvo;
using namespace systemtest;

namespace {

// Sets an environment variable for the life of the object.
class CEnvironment {
public:
    // Keeps the name pointer itself, so the name must outlive the object; the tests pass string
    // literals. The value needs no such care, because setenv copies it.
    CEnvironment(char const* name, std::string const& value) : m_name(name) {
        char const* old = std::getenv(name);
        // A null result means the variable was not set at all, which the destructor must tell
        // apart from a variable set to empty text.
        m_had = old != nullptr;
        // The old text is copied before setenv runs, since that call may invalidate the pointer
        // getenv returned.
        if (m_had) m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~CEnvironment() {
        // A variable that was unset is removed again instead of being left empty. Objects for the
        // same name may nest: they are destroyed in reverse order, so each puts back what it
        // found.
        if (m_had) {
            setenv(m_name, m_old.c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

private:
    char const* m_name;
    bool m_had;
    std::string m_old;
};

// The part before the last "/": "/tmp/a" gives "/tmp". A path ending in "/" only loses that slash,
// so callers strip it first to reach the parent. Without a slash the whole text comes back.
std::string folderOf(std::string const& path) {
    return path.substr(0, path.rfind('/'));
}

// The part after the last "/". Without a slash, npos + 1 wraps to 0 and the whole text is
// returned.
std::string nameOf(std::string const& path) {
    return path.substr(path.rfind('/') + 1);
}

// Lower-case digits fail and empty text passes, so the length has to be checked separately where
// it matters.
bool isUpperHex(std::string const& text) {
    for (char c : text) {
        // The cast is needed because isdigit is undefined for negative values, which a plain char
        // above 0x7F can have.
        if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'A' || c > 'F')) return false;
    }
    return true;
}

// Yields empty text when the file cannot be opened, so a missing record shows up as a failed
// comparison and not as an exception.
std::string readFile(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeExecutable(std::string const& path, std::string const& text) {
    // The stream is a temporary that closes at the end of this statement. The script is therefore
    // complete before it gets its execute right, and no open writer blocks its start.
    std::ofstream(path, std::ios::binary) << text;
    ::chmod(path.c_str(), 0755);
}

} // namespace

// Each native path is turned into a URI, checked part by part, then turned back twice: from the
// URI object and from its text form parsed anew.
TEST(SystemPaths, NativePathsBecomeURIsAndBack) {
    struct Case {
        char const* native;
        // True for absolute paths, which get the "file" scheme. Relative and empty paths get no
        // scheme at all.
        bool isFile;
        char const* host; // null: none
        char const* path; // null: none
        char const* text;
        // The path after the way back. It differs from the input for server paths:
        // "//server/share/x" returns as "//server//share/x", as a "/" is put between the host and
        // a path that already starts with one.
        char const* back;
    };
    // An absolute path keeps its own "/" behind the one that starts the URI path. "/Users/a/b.txt"
    // has an empty host and the path "//Users/a/b.txt", hence four slashes after "file:". In the
    // text form a space becomes %20, while bytes beyond ASCII stay as they are.
    std::vector<Case> cases = {
        {"/Users/a/b.txt", true, "", "//Users/a/b.txt", "file:////Users/a/b.txt", "/Users/a/b.txt"},
        {"//server/share/x", true, "server", "/share/x", "file://server/share/x", "//server//share/x"},
        {"//server", true, "server", nullptr, "file://server", "//server//"},
        {"docs/a.txt", false, nullptr, "docs/a.txt", "docs/a.txt", "docs/a.txt"},
        {"/a b/\xc3\xbc.txt", true, "", "//a b/\xc3\xbc.txt", "file:////a%20b/\xc3\xbc.txt", "/a b/\xc3\xbc.txt"},
        // Characters beyond Latin-1 (a user's folder with a Chinese name) stay whole.
        {"/home/\xe7\x94\xa8\xe6\x88\xb7/f\xcf\xa9t.txt", true, "", "//home/\xe7\x94\xa8\xe6\x88\xb7/f\xcf\xa9t.txt",
         "file:////home/\xe7\x94\xa8\xe6\x88\xb7/f\xcf\xa9t.txt", "/home/\xe7\x94\xa8\xe6\x88\xb7/f\xcf\xa9t.txt"},
        {"", false, nullptr, "", "", ""},
    };
    P<ISystem>& system = ISystem::getGlobalInstance();
    for (Case const& c : cases) {
        P<IURI> uri = system->nativePathToURI(str(c.native));
        EXPECT_EQ(c.isFile, uri->hasScheme(String("file"))) << c.native;
        EXPECT_EQ(c.isFile, uri->hasScheme()) << c.native;
        // An empty host is still a host: absolute local paths have one, relative paths have none.
        EXPECT_EQ(c.host != nullptr, uri->hasHost()) << c.native;
        if (c.host) {
            EXPECT_EQ(c.host, utf8(uri->getHost())) << c.native;
        }
        if (c.path) {
            EXPECT_EQ(c.path, utf8(uri->getPath())) << c.native;
        } else {
            EXPECT_FALSE(uri->hasPath()) << c.native;
        }
        EXPECT_EQ(c.text, utf8(uri->toString())) << c.native;
        EXPECT_EQ(c.back, utf8(system->uriToNativePath(*uri, false))) << c.native;
        // The text form reads back as the same path.
        EXPECT_EQ(c.back, utf8(system->uriToNativePath(CURI(uri->toString()), false))) << c.native;
        // A character lost to "?" in the text form would begin a query here and cut the path
        // short.
        EXPECT_FALSE(CURI(uri->toString()).hasQuery()) << c.native;
    }
    EXPECT_TRUE(system->nativePathToURI(String(""))->isEmpty());
}

TEST(SystemPaths, URIsBecomeNativePaths) {
    struct Case {
        char const* uri;
        // Decides what a URI of a scheme other than "file" gives: its full text if true, empty
        // text if false.
        bool otherSchemesAsText;
        char const* native;
    };
    std::vector<Case> cases = {
        {"file:///x", false, "x"},
        {"FILE:////tmp/a", false, "/tmp/a"},
        {"file:///x?q#f", false, "x"},
        {"file://srv/a", false, "//srv//a"},
        {"rel/a.txt", false, "rel/a.txt"},
        {"", true, ""},
        {"http://example.org/a", false, ""},
        {"http://example.org/a", true, "http://example.org/a"},
    };
    P<ISystem>& system = ISystem::getGlobalInstance();
    for (Case const& c : cases) {
        P<IURI> uri = newObj<CURI>(str(c.uri));
        EXPECT_EQ(c.native, utf8(system->uriToNativePath(*uri, c.otherSchemesAsText))) << c.uri;
    }
}

TEST(SystemFiles, TemporaryFilesAndFoldersLandInsideTheTemporaryFolder) {
    // Declared before the environment object, so TMPDIR is restored before the folder it names is
    // deleted.
    CScratchFolder scratch;
    // Given without the trailing "/".
    CEnvironment tmpdir("TMPDIR", scratch.path());
    P<ISystem>& system = ISystem::getGlobalInstance();
    P<IURI> folder = system->getTempFolder();
    // The system adds the missing "/", which marks the URI as a folder for the names created below
    // it.
    EXPECT_EQ(scratch.path() + "/", nativePath(*folder));

    struct Case {
        char const* prefix;
        char const* suffix;
    };
    // Null stands for a nil prefix or suffix, which must add nothing to the name.
    for (Case const& c : std::vector<Case>{{nullptr, nullptr}, {"a", ".tmp"}}) {
        String prefix = c.prefix ? String(c.prefix) : String(nil);
        String suffix = c.suffix ? String(c.suffix) : String(nil);
        std::string before = c.prefix ? c.prefix : "";
        std::string after = c.suffix ? c.suffix : "";

        std::string file = nativePath(*system->createTempFile(prefix, suffix));
        EXPECT_EQ(scratch.path(), folderOf(file));
        std::string name = nameOf(file);
        // A name is prefix, eight hexadecimal digits and suffix: "a" and ".tmp" make 1 + 8 + 4 =
        // 13 characters. The assertion stops the test before the pieces are cut out at these
        // offsets.
        ASSERT_EQ(before.size() + 8 + after.size(), name.size()) << name;
        EXPECT_EQ(before, name.substr(0, before.size()));
        EXPECT_TRUE(isUpperHex(name.substr(before.size(), 8))) << name;
        EXPECT_EQ(after, name.substr(before.size() + 8));
        struct stat info;
        ASSERT_EQ(0, ::stat(file.c_str(), &info));
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(0, info.st_size);
        // Only the owner may read and write the file, whatever the umask of the test run.
        EXPECT_EQ(0600u, info.st_mode & 0777u);

        P<IURI> made = system->createTempFolder(prefix, suffix);
        std::string madeFolder = nativePath(*made);
        ASSERT_EQ('/', madeFolder.back());
        // The trailing "/" must go first, or folderOf would return the new folder itself and not
        // its parent.
        madeFolder.pop_back();
        EXPECT_EQ(scratch.path(), folderOf(madeFolder));
        EXPECT_TRUE(isUpperHex(nameOf(madeFolder).substr(before.size(), 8))) << madeFolder;
        EXPECT_TRUE(system->folderExists(*made));
        EXPECT_FALSE(system->fileExists(*made));
        ASSERT_EQ(0, ::stat(madeFolder.c_str(), &info));
        // The wider mask also covers the set-user, set-group and sticky bits, so none of them may
        // be set on the folder.
        EXPECT_EQ(0700u, info.st_mode & 07777u) << "the user's own";
        EXPECT_TRUE(system->fileExists(*fileURI(file)));
        EXPECT_FALSE(system->folderExists(*fileURI(file)));
    }
    // Names already taken are not reused.
    P<IURI> first = system->createFileWithUniqueName(*folder, String("same"), nil);
    // The same prefix in the same folder must still give a second name, because the first file
    // exists by now.
    P<IURI> second = system->createFileWithUniqueName(*folder, String("same"), nil);
    EXPECT_NE(nativePath(*first), nativePath(*second));
}

// A missing parent is an error at once and not a reason to try further names. Files and folders
// report it differently: the file call throws CFileNotFoundError, the folder call an error with a
// fixed text.
TEST(SystemFiles, UniqueNamesInAMissingFolderFail) {
    CScratchFolder scratch;
    P<ISystem>& system = ISystem::getGlobalInstance();
    P<IURI> missing = fileURI(scratch.path() + "/missing/");
    EXPECT_THROW(system->createFileWithUniqueName(*missing, nil, nil), CFileNotFoundError);
    try {
        system->createFolderWithUniqueName(*missing, nil, nil);
        ADD_FAILURE() << "no error";
    } catch (CError const& error) {
        EXPECT_EQ("Error creating unique folder name. -1", utf8(error.getText()));
    }
}

// URIs that name no local file, and empty ones, answer false to both questions and do not throw.
TEST(SystemFiles, ExistenceTestsOfOtherThings) {
    P<ISystem>& system = ISystem::getGlobalInstance();
    CScratchFolder scratch;
    P<IURI> web = newObj<CURI>(String("http://example.org/"));
    EXPECT_FALSE(system->fileExists(*web));
    EXPECT_FALSE(system->folderExists(*web));
    EXPECT_FALSE(system->fileExists(*newObj<CURI>()));
    EXPECT_FALSE(system->folderExists(*newObj<CURI>()));
    EXPECT_FALSE(system->fileExists(*fileURI(scratch.path() + "/none")));
    // A folder is recognised without a trailing "/" too.
    EXPECT_TRUE(system->folderExists(*fileURI(scratch.path())));
}

// Deletion has three outcomes: true when the file was removed, false when there is no such file or
// the URI is not a local one, and an exception for other failures.
TEST(SystemFiles, DeleteFile) {
    P<ISystem>& system = ISystem::getGlobalInstance();
    CScratchFolder scratch;
    std::string file = scratch.path() + "/f";
    std::ofstream(file) << "x";
    EXPECT_TRUE(system->deleteFile(*fileURI(file)));
    EXPECT_FALSE(std::filesystem::exists(file));
    // The file is gone by now, so the same call reports false.
    EXPECT_FALSE(system->deleteFile(*fileURI(file)));
    EXPECT_FALSE(system->deleteFile(*newObj<CURI>(String("http://example.org/f"))));

    // Any other failure is the C library's error.
    std::string folder = scratch.path() + "/sub";
    ::mkdir(folder.c_str(), 0700);
    try {
        system->deleteFile(*fileURI(folder));
        ADD_FAILURE() << "no error";
    } catch (wx::CSysError const& error) {
        // On Linux, unlinking a folder fails with EISDIR. The folder is not removed, and the steps
        // below go on using it.
        EXPECT_EQ(std::strerror(EISDIR), utf8(error.getText()));
    }
    if (::geteuid() == 0) return; // root may delete in a read-only folder
    std::string locked = folder + "/f";
    // Written while the folder still allows it. Unlinking needs the write right on the folder and
    // not on the file, so mode 0500 makes the deletion fail with EACCES. The right is given back
    // afterwards.
    std::ofstream(locked) << "x";
    ::chmod(folder.c_str(), 0500);
    try {
        system->deleteFile(*fileURI(locked));
        ADD_FAILURE() << "no error";
    } catch (wx::CSysError const& error) {
        EXPECT_EQ(std::strerror(EACCES), utf8(error.getText()));
    }
    ::chmod(folder.c_str(), 0700);
}

TEST(SystemFiles, CurrentWorkingFolder) {
    char buffer[4096];
    ASSERT_NE(nullptr, ::getcwd(buffer, sizeof buffer));
    P<IURI> folder = ISystem::getGlobalInstance()->getCurrentWorkingFolder();
    EXPECT_TRUE(folder->hasScheme(String("file")));
    EXPECT_TRUE(folder->isFolder());
    // getcwd gives no trailing "/" for a folder below the root, while the system's URI has one.
    EXPECT_EQ(std::string(buffer) + "/", nativePath(*folder));
}

TEST(SystemFiles, ExecuteFileHandsTheTargetToXdgOpenAlone) {
    CScratchFolder bin;
    std::string record = bin.path() + "/record";
    // The script writes to a side file and then renames it. A rename within one folder is a single
    // step, so the waiting loop below can never find a half-written record.
    writeExecutable(bin.path() + "/xdg-open",
                    "#!/bin/sh\n"
                    "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" +
                        record + ".part'\n"
                        "mv '" + record + ".part' '" + record + "'\n");
    char const* oldPath = std::getenv("PATH");
    // The old search path stays behind the scratch folder because the script itself needs mv.
    CEnvironment path("PATH", bin.path() + ":" + (oldPath ? oldPath : "/usr/bin:/bin"));
    // Comes into being only if a shell carries out one of the touch commands hidden in the
    // targets.
    std::string marker = bin.path() + "/marker";

    P<ISystem>& system = ISystem::getGlobalInstance();
    std::vector<std::pair<P<IURI>, std::string>> targets;
    // A quote, a space and both forms of command substitution in one file name. A file target
    // reaches the opener as its native path, a web target as its URI text.
    std::string odd = bin.path() + "/a\"b $(touch " + marker + ") `touch " + marker + "`.txt";
    targets.emplace_back(fileURI(odd), odd);
    P<IURI> web = newObj<CURI>(str("http://example.org/p?q=$(touch%20" + marker + ")&r=`id`"));
    targets.emplace_back(web, utf8(web->toString()));

    for (auto const& target : targets) {
        // The record of the previous target would otherwise end the wait at once and be compared
        // with the wrong text.
        std::filesystem::remove(record);
        system->executeFile(*target.first);
        // The opener runs on its own after executeFile returns, so its record is awaited for at
        // most 500 x 10 ms = 5 s.
        for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The leading "1" is the argument count: a target split at its spaces would give a higher
        // number.
        EXPECT_EQ("1\n" + target.second + "\n", readFile(record));
    }
    EXPECT_FALSE(std::filesystem::exists(marker));

    // Only a failed start throws; a missing opener is named.
    CEnvironment nowhere("PATH", bin.path() + "/none");
    try {
        system->executeFile(*web);
        ADD_FAILURE() << "no error without xdg-open";
    } catch (CFileNotFoundError const& error) {
        EXPECT_EQ("No program to open web pages or help was found: xdg-open is missing.", utf8(error.getText()));
    }
}

namespace {

// Notes the failures of openings that the system reports.
class COpenFailures : public CObject {
public:
    // Adds itself to a handler list that belongs to the whole process, so openings started through
    // any system object are noted.
    COpenFailures() {
        ISystem::handlersOpenFailed().add(TDelegate1V<CException const&>(this, &COpenFailures::onFailed, false));
    }
    // Takes the delegate out again, so that the process-wide list does not keep calling an object
    // that is gone.
    ~COpenFailures() override { ISystem::handlersOpenFailed().remove(this, &COpenFailures::onFailed); }
    // Keeps the text only, since the exception is passed by reference and need not outlive the
    // call.
    void onFailed(CException const& error) { texts.push_back(utf8(error.getText())); }
    std::vector<std::string> texts;
};

} // namespace

// An opener that ends with an error is reported once, in a work step after
// executeFile returned, naming the target; one that ends well is not.
TEST(SystemFiles, AnOpenerEndingWithAnErrorIsReportedOnce) {
    CScratchFolder bin;
    // Written by the script for the good target, so the test can see that this opener ran although
    // nothing is reported for it.
    std::string const done = bin.path() + "/good-done";
    writeExecutable(bin.path() + "/xdg-open", "#!/bin/sh\n"
                                              "case \"$1\" in *good*) touch '" + done + "'; exit 0;; esac\n"
                                              "exit 3\n");
    char const* oldPath = std::getenv("PATH");
    CEnvironment path("PATH", bin.path() + ":" + (oldPath ? oldPath : "/usr/bin:/bin"));
    P<COpenFailures> failures = newObj<COpenFailures>();
    P<ISystem>& system = ISystem::getGlobalInstance();
    system->executeFile(*newObj<CURI>(str("http://good.example/")));
    system->executeFile(*newObj<CURI>(str("http://bad.example/page")));
    // No work step has run yet, so even an opener that has already failed must not have been
    // reported.
    EXPECT_TRUE(failures->texts.empty());
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Waits for both openers, in whichever order they end. The report arrives only through work(),
    // so the loop has to call it; the deadline keeps a lost report from hanging the test.
    while ((failures->texts.empty() || !std::filesystem::exists(done)) && std::chrono::steady_clock::now() < deadline) {
        system->work();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Both have ended: later steps report nothing more.
    for (int i = 0; i < 3; ++i) system->work();
    // Comparing the whole list checks three things at once: the failure came once, the good target
    // is absent, and the text names target and exit status.
    EXPECT_EQ(failures->texts,
              std::vector<std::string>{"No program could open \"http://bad.example/page\" (xdg-open ended with status 3)."});
}
