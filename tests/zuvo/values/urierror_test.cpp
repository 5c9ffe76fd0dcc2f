/*
 * Checks how CURIError turns a text with %URI% placeholders and a URI into its message, and what
 * it does with the URI object. A table of cases covers the wording and shows that the error holds
 * a clone of the URI passed in. A further test compares raw pointers to see which objects copies
 * share, and the last one catches the error through its base class. Most URIs are fakes built from
 * a text, a scheme and a path, so each case sets these parts itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fakes.h"
#include "zuvo/core/Errors.h"

using namespace zuvo;
using namespace values_test;

namespace {

// The single quotes belong to the text and not to the replacement, so an empty URI still leaves ''
// in the message.
const char* const Resolving = "Error resolving the network name '%URI%'.";

// The text holds %20 where the path holds a blank, so a message built from the undecoded text
// would not match.
PT<IURI> fileURI() {
    return fakeURI("file:///srv/data/a%20b.txt", "file", "/srv/data/a b.txt");
}

} // namespace

TEST(URIError, FakeSystemIsTheSystemService) {
    EXPECT_NE(nullptr, dynamic_cast<CFakeSystem*>(ISystem::getGlobalInstance().get()));
}

TEST(URIError, PlaceholderNamesTheURIInDisplayForm) {
    struct Case {
        std::string what;
        char const* text;
        P<IURI> uri;
        std::string expected;
    };
    // A file URI shows its decoded path, while the http case shows its whole text: its path is /a,
    // but '?b=1' is expected too. Placeholders match by exact case and need both percent signs.
    // Inserted text is not searched again, so 'x:%URI%' stays as it is.
    std::vector<Case> cases = {
        {"file URI", Resolving, fileURI(), "Error resolving the network name '/srv/data/a b.txt'."},
        {"URI without scheme", Resolving, fakeURI("rel/x", nullptr, "rel/x"),
         "Error resolving the network name 'rel/x'."},
        {"parsed file URI", Resolving, newObj<CURI>(String("file:///srv/x%20y.txt")),
         "Error resolving the network name '/srv/x y.txt'."},
        {"http URI", Resolving, fakeURI("http://example.org/a?b=1", "http", "/a"),
         "Error resolving the network name 'http://example.org/a?b=1'."},
        {"empty URI", Resolving, fakeURI("", nullptr, nullptr), "Error resolving the network name ''."},
        {"no URI", Resolving, nullptr, "Error resolving the network name '<uri unknown>'."},
        {"two placeholders", "%URI% -> %URI%", fileURI(), "/srv/data/a b.txt -> /srv/data/a b.txt"},
        {"no placeholder", "Plain text.", fileURI(), "Plain text."},
        {"other placeholders stay", "%FILE% %uri% %URI", fileURI(), "%FILE% %uri% %URI"},
        {"placeholder in the URI", "at %URI%", fakeURI("x:%URI%", "x", "/"), "at x:%URI%"},
        {"empty text", "", fileURI(), ""},
        {"null text", nullptr, fileURI(), "Unspecified error"},
    };
    for (Case const& c : cases) {
        CURIError error(str(c.text), c.uri);
        EXPECT_EQ(c.expected, utf8(error.getText())) << c.what;
        EXPECT_EQ("Error", utf8(error.getType())) << c.what;
        P<IURI> kept = error.getURIImpl();
        if (c.uri.isNull()) {
            EXPECT_TRUE(kept.isNull()) << c.what;
        } else {
            // Its own clone: equal to the URI passed but another object.
            ASSERT_FALSE(kept.isNull()) << c.what;
            EXPECT_NE(c.uri.get(), kept.get()) << c.what;
            EXPECT_EQ(utf8(c.uri->toString()), utf8(kept->toString())) << c.what;
            EXPECT_EQ(typeid(*c.uri), typeid(*kept)) << c.what;
        }
    }
}

TEST(URIError, CopiesShareTheURIClone) {
    P<IURI> uri = fileURI();
    CURIError error(String(Resolving), uri);
    P<IURI> kept = error.getURIImpl();

    P<CException> clone = error.cloneException();
    CURIError* copy = dynamic_cast<CURIError*>(clone.get());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(typeid(CURIError), typeid(*copy));
    EXPECT_EQ(kept.get(), P<IURI>(copy->getURIImpl()).get());
    // Equal pointers mean that the copy refers to the same string objects and did not build its
    // message again.
    EXPECT_EQ(error.getText().get(), copy->getText().get());
    EXPECT_EQ(error.getType().get(), copy->getType().get());

    CURIError copied(error);
    EXPECT_EQ(kept.get(), P<IURI>(copied.getURIImpl()).get());

    // Without a URI there is nothing to clone, and the copy must report null as well.
    CURIError none(String("x"), nil);
    P<CException> noneClone = none.cloneException();
    EXPECT_TRUE(P<IURI>(dynamic_cast<CURIError*>(noneClone.get())->getURIImpl()).isNull());
}

TEST(URIError, ThrownAndCaughtAsAnError) {
    try {
        throw CURIError(String(Resolving), fileURI());
    } catch (CError const& e) {
        EXPECT_STREQ("Error resolving the network name '/srv/data/a b.txt'.", e.what());
    }
}
