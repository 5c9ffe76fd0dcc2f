// Helpers shared by the networking tests.
#ifndef ZUVO_TESTS_NET_SUPPORT_H
#define ZUVO_TESTS_NET_SUPPORT_H

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/core/Exception.h"
#include "zuvo/core/String.h"

namespace nettest {

// The text as UTF-8, or "<null>" for the null String.
inline std::string utf8(zuvo::String const& text) {
    if (text->isNull()) return "<null>";
    zuvo::String z = zuvo::toUTF8Z(text);
    return std::string(reinterpret_cast<char const*>(z->getData()), z->getDataBytes());
}

inline std::string textOf(zuvo::IBase const* object) {
    return object ? utf8(object->toString()) : std::string("<null>");
}

// Runs the action and returns the text of the error of type E it throws, or a
// note when it throws nothing or something else.
template <class E> std::string errorText(std::function<void()> const& action) {
    try {
        action();
    } catch (E const& error) {
        return utf8(error.getText());
    } catch (zuvo::CException const& error) {
        return "unexpected " + std::string(typeid(error).name()) + ": " + utf8(error.getText());
    } catch (...) {
        return "unexpected foreign exception";
    }
    return "no error";
}

// Common set-up of the test programs: locale, no accessibility bridge.
inline void prepareProcess() {
    std::setlocale(LC_ALL, "C.UTF-8");
    setenv("NO_AT_BRIDGE", "1", 1);
}

extern "C" char** environ;

// Runs a program (no shell) and returns what it wrote to its standard output;
// the exit status goes to status.
inline std::string runProgram(std::vector<std::string> const& arguments, int* status = nullptr) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return "<no pipe>";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    std::vector<char*> argv;
    for (std::string const& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    std::string output;
    if (error == 0) {
        char buffer[4096];
        for (;;) {
            ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
            if (got > 0) {
                output.append(buffer, static_cast<size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                break;
            }
        }
        int result = 0;
        while (::waitpid(child, &result, 0) < 0 && errno == EINTR) {
        }
        if (status) *status = result;
    } else if (status) {
        *status = -1;
    }
    ::close(pipeEnds[0]);
    return output;
}

} // namespace nettest

#endif
