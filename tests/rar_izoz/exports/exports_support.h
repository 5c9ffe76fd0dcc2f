// What the tests of the exported functions share. Every test that touches the
// services runs in a process of its own (FRESH_TEST), as a host would: the
// application object, its flags and its channels exist once per process.
// That process has its own folder with HOME and TMPDIR, a recording xdg-open
// first on PATH and a hook that answers every modal box and records it.
#ifndef RAR_IZOZ_TESTS_EXPORTS_SUPPORT_H
#define RAR_IZOZ_TESTS_EXPORTS_SUPPORT_H

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class wxWindow;

namespace exportstest {

// Runs the test Fresh.DISABLED_<name> in a new process of this program and
// fails with its output when it does not pass.
void runFresh(std::string const& name);

// The test's own folder (the process's).
std::string const& root();
std::string makeFolder(std::string const& path);
std::string readFile(std::string const& path);
void writeFile(std::string const& path, std::string const& bytes);
bool exists(std::string const& path);

struct SBox {
    std::string caption;
    std::string text;
    bool error; // shown with the error icon
    wxWindow* parent = nullptr;
};
// Every box shown so far, answered at once.
std::vector<SBox>& boxes();

// The argument lists that xdg-open was called with, waiting up to `timeout`
// ms for at least `count` of them.
std::vector<std::vector<std::string>> waitForOpens(size_t count, int timeout = 5000);
// The calls so far, without waiting.
std::vector<std::vector<std::string>> opens();

// Wide text as UTF-8; "<null>" for a null pointer. Frees the array.
std::string takeWide(wchar_t* text);
// Narrow text; "<null>" for a null pointer. Frees the array.
std::string takeNarrow(char* text);

// Runs the python script with the arguments; its standard output.
std::string python(std::string const& script, std::vector<std::string> const& arguments);

} // namespace exportstest

// A test that runs in a process of its own.
#define FRESH_TEST(suite, name)                                                    \
    static void suite##_##name##_body();                                           \
    TEST(suite, name) { ::exportstest::runFresh(#suite "_" #name); }               \
    TEST(Fresh, DISABLED_##suite##_##name) { suite##_##name##_body(); }            \
    static void suite##_##name##_body()

#endif
