// The absolute path of a source file named by __FILE__. A compiler cache may
// hand the compiler source paths relative to the build folder (where Ninja runs
// it); test programs live one folder below that.
#ifndef TESTS_SUPPORT_SOURCE_PATH_H
#define TESTS_SUPPORT_SOURCE_PATH_H

#include <climits>
#include <cstdlib>
#include <string>

namespace testsupport {

inline std::string sourcePath(char const* file) {
    std::string path = file;
    if (!path.empty() && path[0] == '/') return path;
    char program[PATH_MAX];
    if (!::realpath("/proc/self/exe", program)) return path;
    std::string buildFolder = program;
    for (int up = 0; up < 2; ++up) buildFolder = buildFolder.substr(0, buildFolder.rfind('/'));
    return buildFolder + "/" + path;
}

} // namespace testsupport

#endif
