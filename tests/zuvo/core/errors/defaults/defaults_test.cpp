// The library's own localizer and system service, as the first request makes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zuvo/core/Enum.h"
#include "zuvo/core/Errors.h"
#include "zuvo/values/StringLocalizer.h"
#include "zuvo/services/System.h"
#include "zuvo/core/errors/Fakes.h"

using namespace zuvo;
using namespace errors_test;

TEST(DefaultServices, LocalizerAnswersTheDefault) {
    P<IStringLocalizer>& localizer = IStringLocalizer::getGlobalInstance();
    EXPECT_NE(nullptr, dynamic_cast<CStringLocalizer*>(localizer.get()));
    // The function returns a reference to one shared holder, so comparing the addresses of the
    // holders shows that no second one is made.
    EXPECT_EQ(&localizer, &IStringLocalizer::getGlobalInstance());
    String fallback(L"The file was not found.");
    String answer = localizer->getLocalString(String("zuvo.CFileNotFoundError.GeneralDesc"), fallback);
    // Comparing pointers rather than text shows that no copy of the string is made.
    EXPECT_EQ(fallback.get(), answer.get()) << "the default itself comes back";
    EXPECT_TRUE(localizer->getLocalString(String("any.key"), nil)->isNull());
}

TEST(DefaultServices, ErrorsInEnglish) {
    EXPECT_EQ("The file was not found.", utf8(CFileNotFoundError().getText()));
    // The native path comes from the decoded path part, not from the URI's text: %20 appears as a
    // space, and the first of the two leading slashes is dropped.
    EXPECT_EQ("The file '/home/u/a b.txt' was not found.",
              utf8(CFileNotFoundError(*fakeURI("file:////home/u/a%20b.txt", "file", "", "//home/u/a b.txt")).getText()));
    P<IEnum> e = newObj<CEmptyEnum>();
    try {
        e->nextConst();
        FAIL() << "no end of enumeration";
    } catch (CEndOfEnumError const& error) {
        // The enumeration's own text is asked for at run time, as it is part of the message.
        EXPECT_EQ("The object is in an invalid state (object: " + utf8(e->toString()) +
                      "): end of enumeration already reached.",
                  utf8(error.getText()));
    }
}

TEST(DefaultServices, NativePathsOfURIs) {
    struct Case {
        char const* text;
        char const* scheme;
        char const* host;
        char const* path;
        bool otherSchemesAsText;
        std::string expected;
    };
    // For a file URI without a host, the path loses its first slash: "//home/u/a.txt" becomes
    // "/home/u/a.txt" and "/x" becomes "x". Query and fragment do not appear, and the scheme is
    // matched without regard to case. A relative path without a scheme stays as it is. For http
    // the flag decides between the URI's full text and an empty result.
    std::vector<Case> cases = {
        {"", nullptr, nullptr, nullptr, true, ""},
        {"file:////home/u/a.txt", "file", "", "//home/u/a.txt", false, "/home/u/a.txt"},
        {"FILE:////home/u/a.txt", "FILE", "", "//home/u/a.txt", false, "/home/u/a.txt"},
        {"file://srv/share/a.txt", "file", "srv", "/share/a.txt", false, "//srv//share/a.txt"},
        {"file://srv", "file", "srv", nullptr, false, "//srv//"},
        {"a/b.txt", nullptr, nullptr, "a/b.txt", false, "a/b.txt"},
        {"file:///x?q#f", "file", "", "/x", false, "x"},
        {"http://example.org/a", "http", "example.org", "/a", true, "http://example.org/a"},
        {"http://example.org/a", "http", "example.org", "/a", false, ""},
    };
    P<ISystem>& system = ISystem::getGlobalInstance();
    for (Case const& c : cases) {
        P<IURI> uri = fakeURI(c.text, c.scheme, c.host, c.path);
        EXPECT_EQ(c.expected, utf8(system->uriToNativePath(*uri, c.otherSchemesAsText))) << c.text;
    }
}

// The signal lives in the shared system service and is not taken back here. The first check
// therefore needs a process in which no one has signalled an exit yet, and code that runs later in
// the same process sees the signal as set.
TEST(DefaultServices, ExitSignal) {
    P<ISystem>& system = ISystem::getGlobalInstance();
    EXPECT_FALSE(system->isExitSignalled());
    system->signalExit();
    EXPECT_TRUE(system->isExitSignalled());
}
