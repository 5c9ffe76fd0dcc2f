// Helpers of the tests of the tests' support: whether a path is there.
#ifndef TESTS_TESTSUPPORT_FILES_H
#define TESTS_TESTSUPPORT_FILES_H

#include <sys/stat.h>

#include <string>

namespace supporttest {

// Whether anything is at the path, a dangling link too.
inline bool exists(std::string const& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace supporttest

#endif
