#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "support/temp_folder.h"
#include "zuvo/services/DebugOutput.h"
#include "zuvo/wx/DebugOutputManager.h"

using namespace zuvo;

namespace {

String str(std::string const& text) {
    return toStringObjectFromUTF8(text.data(), static_cast<int>(text.size()));
}

// What the code writes to standard error while it runs.
template <class F> std::string capturedStderr(F code) {
    std::string name = testsupport::tempFolder() + "/zuvo-debug-XXXXXX";
    int file = mkstemp(&name[0]);
    if (file < 0) throw std::runtime_error("no temporary file");
    ::unlink(name.c_str());
    std::fflush(stderr);
    int saved = ::dup(2);
    ::dup2(file, 2);
    code();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::string text;
    ::lseek(file, 0, SEEK_SET);
    char buffer[256];
    ssize_t n;
    while ((n = ::read(file, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    ::close(file);
    return text;
}

TEST(DebugOutput, WritesTheTextUnchangedWithOneLineBreak) {
    struct SCase {
        std::string text;
        std::string written;
    };
    SCase const cases[] = {
        {"plain", "plain\n"},
        {"100% sure: %s %d %%", "100% sure: %s %d %%\n"},
        {"", "\n"},
        {"two\nlines", "two\nlines\n"},
        {"caf\xc3\xa9", "caf\xc3\xa9\n"},
    };
    P<IDebugOutputManager> output = IDebugOutputManager::getGlobalInstance();
    ASSERT_NE(nullptr, tryCast<wx::CDebugOutputManager>(output.get()));
    for (SCase const& c : cases) {
        EXPECT_EQ(c.written, capturedStderr([&] { output->outputDebug(str(c.text)); })) << c.text;
    }
    EXPECT_EQ("\n", capturedStderr([&] { output->outputDebug(String(nil)); }));
}

} // namespace
