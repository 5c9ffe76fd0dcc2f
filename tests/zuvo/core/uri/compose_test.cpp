// URIs composed from their parts, their text forms and parent folders.
#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/core/Errors.h"
#include "zuvo/core/URI.h"

using namespace zuvo;
using uritest::part;
using uritest::u8;
using uritest::utf8;

namespace {

struct Composed {
    char const* scheme;
    char const* path;
    char const* host;
    char const* port;
    char const* userInfo;
    char const* query;
    char const* fragment;
    char const* text;
};

// The constructor takes the path before the host, unlike the order in the text form.
CURI compose(Composed const& t) {
    return CURI(u8(t.scheme), u8(t.path), u8(t.host), u8(t.port), u8(t.userInfo), u8(t.query), u8(t.fragment));
}

TEST(URICompose, TextForms) {
    // Parts are given unescaped, so a "%" in them becomes "%25". Each part has its own set of
    // characters that stay as they are: "?" is escaped in a path but not in a query, and "@" is
    // escaped in user info but not in a path. A path after a host gets its leading "/" if it lacks
    // one, and "." and ".." segments are resolved.
    Composed const cases[] = {
        {"tcp", "a/b", "h", nullptr, nullptr, nullptr, nullptr, "tcp://h/a/b"},
        {"tcp", "/a/b", "h", nullptr, nullptr, nullptr, nullptr, "tcp://h/a/b"},
        {"tcp", "", "h", nullptr, nullptr, nullptr, nullptr, "tcp://h/"},
        {"tcp", nullptr, "h", nullptr, nullptr, nullptr, nullptr, "tcp://h"},
        {"file", "/Users/x/My File.txt", "", nullptr, nullptr, nullptr, nullptr, "file:///Users/x/My%20File.txt"},
        {"file", "/a", "", nullptr, nullptr, nullptr, nullptr, "file:///a"},
        {"file", "/a/100%.txt", "", nullptr, nullptr, nullptr, nullptr, "file:///a/100%25.txt"},
        {"file", "/a/../b/./c", "", nullptr, nullptr, nullptr, nullptr, "file:///b/c"},
        {"file", "/a/caf\xc3\xa9 #1.txt", "", nullptr, nullptr, nullptr, nullptr,
         "file:///a/caf\xc3\xa9%20%231.txt"},
        {"dns", "example", nullptr, nullptr, nullptr, nullptr, nullptr, "dns:example"},
        {nullptr, "a/b/", nullptr, nullptr, nullptr, nullptr, nullptr, "a/b/"},
        {nullptr, nullptr, "h", "8080", nullptr, nullptr, nullptr, "//h:8080"},
        {"tcp", nullptr, "h", nullptr, "u@x", nullptr, nullptr, "tcp://u%40x@h"},
        {"tcp", nullptr, "h", nullptr, "u:p;a,&=+$ x", nullptr, nullptr, "tcp://u:p;a,&=+$%20x@h"},
        {"tcp", "/p", "h", nullptr, nullptr, "a=1&b=2", "sec 1", "tcp://h/p?a=1&b=2#sec%201"},
        {"tcp", "/p", "h", nullptr, nullptr, "a/b?c:d@e", "/f?g#", "tcp://h/p?a/b?c:d@e#/f?g%23"},
        {"tcp", "/p;q:r,s@t&u=v+w$x?y", "h", nullptr, nullptr, nullptr, nullptr,
         "tcp://h/p;q:r,s@t&u=v+w$x%3fy"},
        {"tcp", nullptr, nullptr, nullptr, nullptr, "", "", "tcp:?#"},
        {"mailto", nullptr, "", nullptr, "x", nullptr, nullptr, "mailto://x@"},
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ""},
    };
    for (auto const& t : cases) {
        CURI uri = compose(t);
        EXPECT_EQ(t.text, utf8(uri.toString())) << t.text;
        // The scheme-specific part is the text after the scheme.
        std::string text = t.text;
        std::string ssp = t.scheme ? text.substr(std::string(t.scheme).size() + 1) : text;
        EXPECT_EQ(ssp, utf8(uri.getEscapedSchemeSpecificPart())) << t.text;
        EXPECT_EQ(t.scheme == nullptr, uri.isRelative()) << t.text;
        // A URI built from parts is hierarchical even when its text, such as "dns:example", would
        // parse as opaque.
        EXPECT_TRUE(uri.isHierarchical()) << t.text;
        // Parsing the text form gives the same parts back (a text with a scheme
        // and no "/" after it parses as an opaque URI instead).
        CURI parsed(uri.toString());
        EXPECT_EQ(utf8(uri.getScheme()), utf8(parsed.getScheme())) << t.text;
        // For the opaque results, "dns:example" and "tcp:?#", the scheme is the one part that can
        // be compared.
        if (parsed.isHierarchical()) {
            EXPECT_EQ(utf8(uri.getUserInfo()), utf8(parsed.getUserInfo())) << t.text;
            EXPECT_EQ(utf8(uri.getHost()), utf8(parsed.getHost())) << t.text;
            EXPECT_EQ(utf8(uri.getPort()), utf8(parsed.getPort())) << t.text;
            EXPECT_EQ(utf8(uri.getPath()), utf8(parsed.getPath())) << t.text;
            EXPECT_EQ(utf8(uri.getFilename()), utf8(parsed.getFilename())) << t.text;
            EXPECT_EQ(utf8(uri.getQuery()), utf8(parsed.getQuery())) << t.text;
            EXPECT_EQ(utf8(uri.getFragment()), utf8(parsed.getFragment())) << t.text;
        }
    }
}

TEST(URICompose, Parts) {
    CURI file(u8("file"), u8("/Users/x/My File.txt"), u8(""));
    EXPECT_EQ("/Users/x/My File.txt", utf8(file.getPath()));
    EXPECT_EQ("/Users/x/My%20File.txt", utf8(file.getEscapedPath()));
    EXPECT_EQ("My File.txt", utf8(file.getFilename()));
    EXPECT_EQ(".txt", utf8(file.getFileExtension()));
    EXPECT_EQ("/Users/x/", utf8(file.getParentFolder()));
    EXPECT_TRUE(file.hasAuthority());
    EXPECT_EQ("", utf8(file.getAuthority()));
    EXPECT_EQ("", utf8(file.getHost()));
    EXPECT_FALSE(file.hasPort());
    // -1 stands for a missing port.
    EXPECT_EQ(-1, file.getPortNumber());

    CURI dns(u8("dns"), u8("example"));
    EXPECT_FALSE(dns.isRelative());
    EXPECT_TRUE(dns.isHierarchical());
    EXPECT_FALSE(dns.hasAuthority());
    EXPECT_FALSE(dns.hasHost());
    EXPECT_EQ("example", utf8(dns.getPath()));

    CURI hostPort{String(nil), String(nil), u8("h"), u8("8080")};
    EXPECT_EQ(8080, hostPort.getPortNumber());
    EXPECT_EQ("h:8080", utf8(hostPort.getAuthority()));
    EXPECT_TRUE(hostPort.isRelative());

    CURI user(u8("tcp"), String(nil), u8("h"), String(nil), u8("u@x"));
    // The "@" of the user info must be escaped, or the text would split into user "u" and a host
    // that starts with "x@".
    EXPECT_EQ("u%40x@h", utf8(user.getEscapedAuthority()));
    EXPECT_EQ("u%40x", utf8(user.getEscapedUserInfo()));
    EXPECT_EQ("u@x", utf8(user.getUserInfo()));
    EXPECT_EQ("u@x", utf8(CURI(user.toString()).getUserInfo()));

    CURI empty{String(nil), String(nil)};
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(empty.isRelative());
    EXPECT_EQ("", utf8(empty.toString()));
    // Composing from absent parts still yields an empty text rather than a null one. A
    // default-constructed CURI reports null here.
    EXPECT_FALSE(empty.getEscapedSchemeSpecificPart()->isNull());

    // The host goes in unchanged, even where it would need escapes.
    CURI odd(u8("tcp"), u8("/p"), u8("a b"));
    EXPECT_EQ("a b", utf8(odd.getHost()));
    EXPECT_EQ("tcp://a b/p", utf8(odd.toString()));
}

// The whole port text must be digits, without sign or blank. An empty port throws as well, while a
// null one means no port.
TEST(URICompose, PortsThatAreNoNumbersThrow) {
    for (char const* port : {"x", "", "+1", "-1", "80 ", "8o"}) {
        try {
            CURI uri{String(nil), String(nil), u8("h"), u8(port)};
            ADD_FAILURE() << "no error for '" << port << "'";
        } catch (CParseError const& e) {
            EXPECT_EQ("Error parsing integer.", utf8(e.getText())) << port;
        }
    }
}

// The parent is the URI without its last path segment, query and fragment. The slash at the end of
// "a/b/" belongs to the segment "b", so its parent is "a/". A root path is its own parent, and a
// relative path of one segment has none.
TEST(URICompose, ParentFolderURI) {
    struct Case {
        char const* text;
        char const* parent;   // nullptr: no parent folder
    } cases[] = {
        {"tcp://u@h:8080/a/b/c.txt?x#y", "tcp://u@h:8080/a/b/"},
        {"tcp://h/", "tcp://h/"},
        {"file:///x", "file:///"},
        {"a/b/c.txt", "a/b/"},
        {"a/b/", "a/"},
        {"a/", nullptr},
        {"c.txt", nullptr},
        {"urn:a:b", nullptr},
        {"tcp://h", nullptr},
        {"file:///a/My%20Dir/x", "file:///a/My%20Dir/"},
        {"file:///a%3bb/x", "file:///a;b/"},          // re-escaped with the path's set
        {"tcp://u%3ax@h/a/x", "tcp://u:x@h/a/"},       // and the user info with its own
    };
    for (auto const& t : cases) {
        CURI uri(u8(t.text));
        P<IURI> parent = uri.getParentFolderURI();
        // A missing parent is reported as a null pointer, not as an empty URI.
        EXPECT_EQ(t.parent == nullptr, parent.isNull()) << t.text;
        if (!parent.isNull()) {
            EXPECT_EQ(t.parent, utf8(parent->toString())) << t.text;
            EXPECT_FALSE(parent->hasQuery()) << t.text;
            EXPECT_FALSE(parent->hasFragment()) << t.text;
            // Scheme and authority carry over, so the parent of a relative URI is relative too.
            EXPECT_EQ(uri.isRelative(), parent->isRelative()) << t.text;
        }
    }
    CURI composed(u8("file"), u8("/a/b/c"), u8(""));
    P<IURI> parent = composed.getParentFolderURI();
    EXPECT_EQ("/a/b/", utf8(parent->getPath()));
    // The item name of a folder path is its last folder, "b" here, although such a path has no
    // filename.
    EXPECT_EQ("b", utf8(parent->getItemName()));
}

TEST(URICompose, ASCIIText) {
    CURI uri(u8("http"), u8("/\xc3\xa4/\xe2\x82\xac x"), u8("h\xc3\xb6st"), String(nil), String(nil),
             u8("q=\xc3\xbc"));
    EXPECT_EQ("http://h\xc3\xb6st/\xc3\xa4/\xe2\x82\xac%20x?q=\xc3\xbc", utf8(uri.toString()));
    // The non-ASCII characters of host, path and query become the escapes of their UTF-8 bytes in
    // lower-case hex, so U+20AC turns into "%e2%82%ac". Escapes that were there before, such as
    // "%20", are not escaped again.
    EXPECT_EQ("http://h%c3%b6st/%c3%a4/%e2%82%ac%20x?q=%c3%bc", utf8(uri.toASCIIString()));
    // Parsing the ASCII text gives the same URI back.
    CURI parsed(uri.toASCIIString());
    EXPECT_EQ(utf8(uri.toString()), utf8(parsed.toString()));
    EXPECT_EQ("/\xc3\xa4/\xe2\x82\xac x", utf8(parsed.getPath()));
}

} // namespace
