// Helpers of the crash-handling tests: file URIs for folders, temporary
// folders, signal actions, code under a delegate and forked children.
#ifndef CRASHHANDLING_SUPPORT_H
#define CRASHHANDLING_SUPPORT_H

#include <signal.h>

#include <functional>
#include <string>
#include <vector>

#include "zuvo/services/Crash.h"

namespace crashtest {

std::string utf8(zuvo::String const& text);
zuvo::String str(std::string const& text);

// A file URI that names the native folder for the system service.
zuvo::PT<zuvo::IURI> folderURI(std::string const& nativeFolder);

// A fresh folder under the temporary folder, removed with its files at the end.
class CTempFolder {
public:
    CTempFolder();
    ~CTempFolder();
    CTempFolder(CTempFolder const&) = delete;
    CTempFolder& operator=(CTempFolder const&) = delete;

    // The path, without a closing "/".
    std::string const& path() const { return m_path; }
    std::vector<std::string> names() const;

private:
    std::string m_path;
};

// The action in force for a signal, in a form that compares completely.
struct SAction {
    void* handler;
    int flags;
    std::vector<int> blocked;
    bool operator==(SAction const& other) const {
        return handler == other.handler && flags == other.flags && blocked == other.blocked;
    }
};
SAction actionOf(int signal);
std::vector<SAction> actionsOf(std::vector<int> const& signals);
std::vector<int> localSignals();
std::vector<int> globalSignals();

// Code for catchLocalCrash: the delegate calls the function.
class CCode : public zuvo::CObject {
public:
    explicit CCode(std::function<void()> body) : m_body(std::move(body)) {}
    void run() { m_body(); }

private:
    std::function<void()> m_body;
};

// A crash handler that answers with a function of the call's number (from 1).
class CHandler : public zuvo::CObject, public virtual zuvo::ICrashHandler {
public:
    explicit CHandler(std::function<int(zuvo::ICrashTools*, int)> answer) : m_answer(std::move(answer)) {}
    int handleCrash(zuvo::ICrashTools* tools) override {
        lastTools = tools;
        return m_answer(tools, ++calls);
    }

    int calls = 0;
    zuvo::ICrashTools* lastTools = nullptr;

private:
    std::function<int(zuvo::ICrashTools*, int)> m_answer;
};

// Runs the body under catchLocalCrash of the global crash manager.
zuvo::PT<zuvo::ICrashTools> catchLocal(std::function<void()> body, zuvo::ICrashHandler* handler = nullptr,
                                       zuvo::IURI const* baseFolder = nullptr);

// The end of a forked child: its wait status and the number its body
// returned (-1 when it did not return; 100 when it threw). The number travels
// through a pipe, since a sanitizer may change the exit code.
struct SChildEnd {
    int status;
    int result;
};
SChildEnd runInChild(std::function<int()> body);

// The file's whole contents; empty when it cannot be read.
std::string readFile(std::string const& path);
// Runs a program with arguments (no shell); its exit code, or -1.
int runProgram(std::vector<std::string> const& argv);

} // namespace crashtest

#endif
