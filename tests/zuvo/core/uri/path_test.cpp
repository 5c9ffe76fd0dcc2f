// Path segments, normalisation, path elements and resolution against a base.
#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/core/URI.h"

using namespace zuvo;
using uritest::part;
using uritest::u8;
using uritest::utf8;

namespace {

// Sets the escaped path of a URI directly and splits it into its elements.
class CPathURI : public CURI {
public:
    // The string skips the URI parser, so a null path, "" or "a//" reaches the splitting step
    // exactly as the table gives it. extractPathElements() takes no argument and works on the
    // member, so escapedPath has to be assigned first.
    explicit CPathURI(String const& escaped) {
        escapedPath = escaped;
        extractPathElements();
    }
};

// Only a whole segment between slashes or path ends counts as a match. "x..y/.." is therefore
// found at 5 and not at 1, and "..." does not contain the segment "..".
TEST(URIPath, FindPathSegment) {
    struct Case {
        char const* path;
        // The search includes the start index. In "a/../..", start 2 finds the ".." at 2, while
        // start 3 lies inside that segment and moves on to the one at 5.
        int start;
        wchar_t const* segment;
        int found;
    } cases[] = {
        {"a/./b", 0, L".", 2},   {"./a", 0, L".", 0},     {"a/.", 0, L".", 2},    {"a/.b/.", 0, L".", 5},
        {"a./.", 0, L".", 3},    {"...", 0, L"..", -1},   {"a/../..", 2, L"..", 2}, {"a/../..", 3, L"..", 5},
        {"..", 0, L"..", 0},     {"x..y/..", 0, L"..", 5}, {"abc", 0, L".", -1},  {"", 0, L".", -1},
    };
    for (auto const& t : cases) {
        String path = u8(t.path);
        IString__Pos found = CURI::findPathSegmentFrom(path->indexToPos(t.start), path, t.segment);
        EXPECT_EQ(t.found, found.charIndex) << t.path << " from " << t.start;
        if (t.found >= 0) {
            // The whole position object has to equal one built from the index, not just its
            // charIndex. A miss is left out because -1 is no index into the path.
            EXPECT_EQ(path->indexToPos(t.found), found) << t.path;
        }
    }
}

// A ".." removes the segment before it and stays when none is left: in "a/b/c/../../../../d" three
// of them consume c, b and a, and the fourth remains, giving "../d". A closing "." or ".." leaves
// the slash of the folder, as in "a/b/.." to "a/". An empty segment counts as one, so "a//../b"
// gives "a/b". Escaped dots such as "%2e%2e" are ordinary text.
TEST(URIPath, Normalize) {
    struct Case {
        char const* path;
        char const* normalized;
    } cases[] = {
        {"a/./b/../c", "a/c"},
        {"/a/b/../c/./d.txt", "/a/c/d.txt"},
        {"a/b/..", "a/"},
        {"a/b/../", "a/"},
        {"a/..", ""},
        {"a/.", "a/"},
        {".", ""},
        {"./", ""},
        {"/.", "/"},
        {"/./", "/"},
        {"./a", "a"},
        {"../../x", "../../x"},
        {"/../a", "/../a"},
        {"/..", "/.."},
        {"/a/../../b", "/../b"},
        {"a/b/c/../../../../d", "../d"},
        {"../a/../b", "../b"},
        {"a/%2e%2e/b", "a/%2e%2e/b"},
        {"a//../b", "a/b"},
        {"a/...", "a/..."},
        {"a/.b/./c", "a/.b/c"},
        {"a/b/", "a/b/"},
        {"a/./././b", "a/b"},
        {"a/b/../../..", ".."},
        {"/a/b/c/../..", "/a/"},
        {"\xc3\xa4/./\xc3\xb6/../x", "\xc3\xa4/x"},
        {"", ""},
    };
    for (auto const& t : cases) {
        String path = u8(t.path);
        // The argument itself is rewritten, so the result is read from path afterwards.
        CURI::normalizePath(path);
        EXPECT_EQ(t.normalized, utf8(path)) << t.path;
    }
    // Null stays null and does not turn into an empty path.
    String null(nil);
    CURI::normalizePath(null);
    EXPECT_TRUE(null->isNull());
}

// The base counts up to and including its last slash, then the relative path is appended and the
// whole is normalised: "/a/b/c" with "../d" becomes "/a/b/../d" and then "/a/d". A base without a
// slash, like "c", adds nothing. With a null base the relative path comes back unnormalised, so
// "x/./y" keeps its dot.
TEST(URIPath, CreateAbsolutePath) {
    struct Case {
        char const* base;
        char const* relative;
        char const* result;
    } cases[] = {
        {"/a/b/c", "d", "/a/b/d"},
        {"/a/b/c", "../d", "/a/d"},
        {"/a/b/c", "../../../d", "/../d"},
        {"/a/b/c", nullptr, "/a/b/"},
        {"/a/b/c", "", "/a/b/"},
        {"/a/b/c", "./x/./y", "/a/b/x/y"},
        {"/a/b/", "c", "/a/b/c"},
        {"c", "d", "d"},
        {"", "d", "d"},
        {nullptr, "x/./y", "x/./y"},
        {nullptr, "../y", "../y"},
    };
    for (auto const& t : cases)
        EXPECT_EQ(part(t.result), utf8(CURI::createAbsolutePath(u8(t.base), u8(t.relative))))
            << part(t.base) << " + " << part(t.relative);
    // With nothing on either side the result is null, not "".
    EXPECT_TRUE(CURI::createAbsolutePath(String(nil), String(nil))->isNull());
}

// Splitting happens on the escaped path and decoding afterwards. In "%2f/b%2Fc" only the plain
// slash separates, so the filename is "b/c" and the parent "%2f/" reads as "//".
TEST(URIPath, PathElements) {
    struct Case {
        char const* path;
        // This is the text behind the last slash, and nullptr when the path ends in one.
        char const* filename;
        // Equals the filename if there is one. Otherwise it is the text between the last two
        // slashes: "a/b/" gives "b", and "a//" gives an empty name with the parent "a/".
        char const* itemName;
        // Starts at the last dot of the filename and includes it, so "c.tar.gz" gives ".gz" and
        // "x." gives ".". Dots in folder names do not count, as "a/b.c/d" shows.
        char const* extension;
        char const* parent;
    } cases[] = {
        {"a/b/c.txt", "c.txt", "c.txt", ".txt", "a/b/"},
        {"c.tar.gz", "c.tar.gz", "c.tar.gz", ".gz", nullptr},
        {".hidden", ".hidden", ".hidden", ".hidden", nullptr},
        {"a/b.c/d", "d", "d", nullptr, "a/b.c/"},
        {"a/b/", nullptr, "b", nullptr, "a/"},
        {"/b/", nullptr, "b", nullptr, "/"},
        {"/", nullptr, nullptr, nullptr, "/"},
        {"b/", nullptr, nullptr, nullptr, nullptr},
        {"a//", nullptr, "", nullptr, "a/"},
        {"x.", "x.", "x.", ".", nullptr},
        {"", "", "", nullptr, nullptr},
        {"a/b%20c.t%78t", "b c.txt", "b c.txt", ".txt", "a/"},
        {"%2f/b%2Fc", "b/c", "b/c", nullptr, "//"},
    };
    for (auto const& t : cases) {
        CPathURI uri(u8(t.path));
        EXPECT_EQ(part(t.filename), utf8(uri.getFilename())) << t.path;
        EXPECT_EQ(part(t.itemName), utf8(uri.getItemName())) << t.path;
        EXPECT_EQ(part(t.extension), utf8(uri.getFileExtension())) << t.path;
        EXPECT_EQ(part(t.parent), utf8(uri.getParentFolder())) << t.path;
    }
    CPathURI none{String(nil)};
    // A null path has none of the elements, unlike "", which has an empty filename and an empty
    // item name.
    EXPECT_FALSE(none.hasFilename() || none.hasItemName() || none.hasFileExtension() || none.hasParentFolder());
}

// A resolved URI: its text form and the parts that tell how it was made.
struct Resolved {
    char const* base;
    char const* reference;
    // Escapes survive here, while the path column is decoded: "c%20d" stays so in the text and
    // reads "/a/c d" as path.
    char const* text;
    char const* scheme;
    char const* authority;
    char const* path;
    char const* query;
    char const* fragment;
    bool relative;
};

// The reference's first part decides how much of the base is used. With a scheme it stands alone,
// with "//" it takes only the base's scheme, and with a leading slash it replaces the path without
// being normalised ("/x/./y" stays). An empty or fragment-only reference keeps the base's path and
// query but drops its fragment. A query alone cuts the path to its folder, so "?q2" against
// "/a/b?q" gives "/a/?q2".
TEST(URIPath, Resolution) {
    Resolved const cases[] = {
        {"file://h/a/b/c", "d", "file://h/a/b/d", "file", "h", "/a/b/d", nullptr, nullptr, false},
        {"file://h/a/b/c", "../d", "file://h/a/d", "file", "h", "/a/d", nullptr, nullptr, false},
        {"file://h/a/b/c", "../../../d", "file://h/../d", "file", "h", "/../d", nullptr, nullptr, false},
        {"file://h/a/b/c", "/x/./y", "file://h/x/./y", "file", "h", "/x/./y", nullptr, nullptr, false},
        {"file://h/a/b/c", "//other/p", "file://other/p", "file", "other", "/p", nullptr, nullptr, false},
        {"file://h/a/b?q#g", "#f", "file://h/a/b?q#f", "file", "h", "/a/b", "q", "f", false},
        {"file://h/a/b?q#g", "", "file://h/a/b?q", "file", "h", "/a/b", "q", nullptr, false},
        {"file://h/a/b?q#g", "?q2", "file://h/a/?q2", "file", "h", "/a/", "q2", nullptr, false},
        {"file://h/a/b?q#g", "c?q2#f2", "file://h/a/c?q2#f2", "file", "h", "/a/c", "q2", "f2", false},
        {"file://h/a/b", "d?x=1#f", "file://h/a/d?x=1#f", "file", "h", "/a/d", "x=1", "f", false},
        {"file:///a/b", "c%20d", "file:///a/c%20d", "file", "", "/a/c d", nullptr, nullptr, false},
        {"dir/file", "x", "dir/x", nullptr, nullptr, "dir/x", nullptr, nullptr, true},
        {"dir/file", "#f", "dir/file#f", nullptr, nullptr, "dir/file", nullptr, "f", true},
        {"file://h/a/b/c", "tcp://other:80", "tcp://other:80", "tcp", "other:80", nullptr, nullptr, nullptr, false},
        {"a/b", "tcp://other:80", "tcp://other:80", "tcp", "other:80", nullptr, nullptr, nullptr, false},
        {"urn:a/b", "c", "urn:a/c", "urn", nullptr, "a/c", nullptr, nullptr, false},
        {"urn:a:b#x", "#f", "urn:a:b#x#f", "urn", nullptr, "a:b#x", nullptr, "f", false},
        // A base with an authority and no path: the merged path begins with "/".
        {"http://h", "x/./y", "http://h/x/y", "http", "h", "/x/y", nullptr, nullptr, false},
        {"http://h?q", "?r", "http://h/?r", "http", "h", "/", "r", nullptr, false},
        // A base without a path and without an authority keeps the reference's path.
        {"?q", "x/./y", "x/./y", nullptr, nullptr, "x/./y", nullptr, nullptr, true},
    };
    for (auto const& t : cases) {
        // std::string is built from the reference and appended with the base, so neither column
        // may be nullptr.
        SCOPED_TRACE(std::string(t.reference) + " against " + t.base);
        CURI base(u8(t.base));
        CURI reference(u8(t.reference));
        CURI resolved(base, reference);
        EXPECT_EQ(t.text, utf8(resolved.toString()));
        EXPECT_EQ(part(t.scheme), utf8(resolved.getScheme()));
        EXPECT_EQ(part(t.authority), utf8(resolved.getAuthority()));
        EXPECT_EQ(part(t.path), utf8(resolved.getPath()));
        EXPECT_EQ(part(t.query), utf8(resolved.getQuery()));
        EXPECT_EQ(part(t.fragment), utf8(resolved.getFragment()));
        EXPECT_EQ(t.relative, resolved.isRelative());
        // The scheme-specific part follows the resolved parts.
        CURI reparsed(resolved.toString());
        EXPECT_EQ(utf8(reparsed.getEscapedSchemeSpecificPart()), utf8(resolved.getEscapedSchemeSpecificPart()));
        EXPECT_EQ(utf8(reparsed.getSchemeSpecificPart()), utf8(resolved.getSchemeSpecificPart()));
        // makeAbsolute in place gives the same, and a second call changes nothing.
        CURI inPlace(reference);
        inPlace.makeAbsolute(base);
        EXPECT_EQ(t.text, utf8(inPlace.toString()));
        if (!inPlace.isRelative()) {
            inPlace.makeAbsolute(CURI(u8("other://x/y/z")));
            EXPECT_EQ(t.text, utf8(inPlace.toString()));
        }
    }
}

TEST(URIPath, ResolutionDerivesTheParts) {
    CURI resolved(CURI(u8("file://h/a/b")), CURI(u8("d?x=1#f")));
    // Everything behind "file:" belongs to this part, including query and fragment.
    EXPECT_EQ("//h/a/d?x=1#f", utf8(resolved.getEscapedSchemeSpecificPart()));
    EXPECT_EQ("d", utf8(resolved.getFilename()));
    EXPECT_EQ("/a/", utf8(resolved.getParentFolder()));
    EXPECT_EQ("h", utf8(resolved.getHost()));

    // The user info contains an escaped "@". The authority has to be split before it is decoded,
    // or the host would begin at the wrong "@".
    CURI withUser(CURI(u8("ftp://us%40er@h:21/a/c")), CURI(u8("b%20x.txt")));
    EXPECT_EQ("us%40er", utf8(withUser.getEscapedUserInfo()));
    EXPECT_EQ("us@er", utf8(withUser.getUserInfo()));
    EXPECT_EQ("h", utf8(withUser.getHost()));
    EXPECT_EQ("21", utf8(withUser.getPort()));
    EXPECT_EQ(21, withUser.getPortNumber());
    EXPECT_EQ("/a/b%20x.txt", utf8(withUser.getEscapedPath()));
    EXPECT_EQ("b x.txt", utf8(withUser.getFilename()));
    EXPECT_EQ(".txt", utf8(withUser.getFileExtension()));
    EXPECT_EQ("ftp://us%40er@h:21/a/b%20x.txt", utf8(withUser.toString()));

    // A network-path reference keeps its own authority, user info and port.
    CURI network(CURI(u8("ftp://u@h:21/a")), CURI(u8("//v@g:22/p")));
    EXPECT_EQ("v", utf8(network.getUserInfo()));
    EXPECT_EQ(22, network.getPortNumber());
    EXPECT_EQ("ftp://v@g:22/p", utf8(network.toString()));

    // Any IURI serves as a base; an absolute reference is copied as it is.
    CURI absolute(u8("tcp://other:80"));
    // The base is held through the interface, so the constructor is called with an IURI and not
    // with a CURI.
    P<IURI> base = CURI(u8("file:///x/y")).clone();
    CURI copy(*base, absolute);
    // Comparing the pointers shows that both URIs share one host string object, which equal text
    // alone would not prove.
    EXPECT_EQ(absolute.getHost().get(), copy.getHost().get());
    EXPECT_EQ(80, copy.getPortNumber());
}

} // namespace
