// Helpers of the disk and value-store tests: a scratch folder, files as bytes,
// URIs made the system's way and the texts of errors.
#ifndef TESTS_ZUVO_DISK_SUPPORT_H
#define TESTS_ZUVO_DISK_SUPPORT_H

#include <dirent.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "zuvo/core/Exception.h"
#include "zuvo/services/System.h"

extern char** environ;

namespace disktest {

inline std::string utf8(zuvo::String const& text) {
    zuvo::String bytes = zuvo::toUTF8N(text);
    return std::string(reinterpret_cast<char const*>(bytes->getData()), static_cast<size_t>(bytes->getDataBytes()));
}

inline zuvo::String str(std::string const& text) {
    return zuvo::toStringObjectFromUTF8(text.data(), static_cast<int>(text.size()));
}

// A fresh folder per process, removed by main (or when the process ends).
inline std::string const& scratchFolder() {
    static testsupport::CTempFolder const folder("zuvo-disk");
    return folder.path();
}

// Lets other users pass through the scratch folder and the test's own
// temporary folders above it, which are made for this user alone: for the
// tests that act as another user. Nothing above them changes.
inline void openScratchToOthers() {
    std::string top = testsupport::tempFolder();
    // Under the test launcher, its folder holds the temporary folder.
    std::string::size_type const slash = top.rfind('/');
    if (slash != std::string::npos && top.compare(slash, std::string::npos, "/tmp") == 0 &&
        top.find("/ziri-test-") != std::string::npos)
        top = top.substr(0, slash);
    std::string path = scratchFolder();
    while (path.size() >= top.size() && path.compare(0, top.size(), top) == 0) {
        struct stat info;
        if (stat(path.c_str(), &info) != 0 || info.st_uid != geteuid()) break;
        chmod(path.c_str(), (info.st_mode & 07777) | 0711);
        if (path == top) break;
        path = path.substr(0, path.rfind('/'));
    }
}

inline void removeTree(std::string const& path) {
    testsupport::removeTree(path);
}

// A new empty folder inside the scratch folder.
inline std::string makeFolder(std::string const& name) {
    std::string path = scratchFolder() + "/" + name;
    removeTree(path);
    mkdir(path.c_str(), 0755);
    return path;
}

inline void writeFile(std::string const& path, std::string const& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string readFile(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool exists(std::string const& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// The names in a folder, sorted, without "." and "..".
inline std::vector<std::string> listFolder(std::string const& path) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The file URI of a native path, made the system's way.
inline zuvo::PT<zuvo::IURI> fileURI(std::string const& path) {
    return zuvo::ISystem::getGlobalInstance()->nativePathToURI(str(path));
}

// Runs the function and returns the text of the exception of type E it
// throws; fails the test when it throws none.
template <class E> std::string errorText(std::function<void()> const& function) {
    try {
        function();
    } catch (E const& error) {
        return utf8(error.getText());
    }
    ADD_FAILURE() << "no exception";
    return std::string();
}

// The exit status of xmllint --noout on the file (0: well-formed).
inline int xmllint(std::string const& path) {
    char program[] = "xmllint";
    char noout[] = "--noout";
    std::string file = path;
    char* argv[] = {program, noout, &file[0], nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace disktest

#endif
