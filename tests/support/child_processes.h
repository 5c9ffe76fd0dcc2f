// The processes a test process started, for tests that show that the
// program started none: a process it starts stays this process's child,
// running or ended, until it is waited for.
#ifndef TESTS_SUPPORT_CHILD_PROCESSES_H
#define TESTS_SUPPORT_CHILD_PROCESSES_H

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

namespace testsupport {

// The process IDs of this process's children that have not been waited for
// (its private display's server and window manager among them).
inline std::set<int> childProcesses() {
    std::set<int> children;
    DIR* processes = ::opendir("/proc");
    if (processes == nullptr) return children;
    while (dirent* entry = ::readdir(processes)) {
        std::string const pid = entry->d_name;
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat("/proc/" + pid + "/stat");
        std::string line;
        std::getline(stat, line);
        // The parent follows the state, after the name in parentheses.
        size_t const end = line.rfind(')');
        int parent = 0;
        if (end != std::string::npos && std::sscanf(line.c_str() + end + 1, " %*c %d", &parent) == 1 &&
            parent == ::getpid())
            children.insert(std::atoi(pid.c_str()));
    }
    ::closedir(processes);
    return children;
}

// The children now that were not among `before`.
inline std::set<int> childProcessesSince(std::set<int> const& before) {
    std::set<int> started;
    for (int child : childProcesses()) {
        if (!before.count(child)) started.insert(child);
    }
    return started;
}

} // namespace testsupport

#endif
