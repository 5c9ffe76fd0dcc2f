// URIs made by composing, resolving and taking parents: no character is lost,
// and their text form reads back as the same parts.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/core/URI.h"

using namespace zuvo;
using uritest::u8;
using uritest::utf8;

namespace {

// The parts a text form must give back.
void expectReadsBackAsItself(IURI const& uri) {
    std::string const text = utf8(uri.toString());
    SCOPED_TRACE(text);
    CURI reread(uri.toString());
    EXPECT_EQ(text, utf8(reread.toString()));
    EXPECT_EQ(utf8(uri.getScheme()), utf8(reread.getScheme()));
    EXPECT_EQ(utf8(uri.getAuthority()), utf8(reread.getAuthority()));
    EXPECT_EQ(utf8(uri.getHost()), utf8(reread.getHost()));
    EXPECT_EQ(utf8(uri.getEscapedPath()), utf8(reread.getEscapedPath()));
    EXPECT_EQ(utf8(uri.getPath()), utf8(reread.getPath()));
    EXPECT_EQ(utf8(uri.getParentFolder()), utf8(reread.getParentFolder()));
    EXPECT_EQ(utf8(uri.getFilename()), utf8(reread.getFilename()));
    EXPECT_EQ(utf8(uri.getQuery()), utf8(reread.getQuery()));
    EXPECT_EQ(utf8(uri.getFragment()), utf8(reread.getFragment()));
    // An unescaped colon in a first segment would show here, since "a:b/c" reads as an absolute
    // URI with the scheme "a".
    EXPECT_EQ(uri.isRelative(), reread.isRelative());
}

struct Made {
    char const* name;
    // Runs inside the loop, not while the table is built, so a failure in it is reported under the
    // name of its case.
    std::function<P<IURI>()> make;
    char const* text;
    char const* path;
};

// Both strings are parsed as URIs of their own before they are resolved. The result is returned as
// an interface pointer, the type that Made::make has to deliver.
P<IURI> resolved(String const& base, String const& reference) {
    return newObj<CURI>(CURI(base), CURI(reference));
}

// Scheme, host or base as Latin-1 strings (String("...")) and parts beyond
// Latin-1: the results keep every character.
TEST(URIRoundTrip, LatinOnePartsLoseNoCharacter) {
    // Each case joins a String("...") part with a u8() part that holds multi-byte characters. The
    // joined string has to be able to hold both, whichever of them comes first.
    Made const cases[] = {
        {"resolved against a Latin-1 base", [] { return resolved(String("http://a/b/c/"), u8("f\xcf\xa9t.txt")); },
         "http://a/b/c/f\xcf\xa9t.txt", "/b/c/f\xcf\xa9t.txt"},
        {"made absolute in place",
         [] {
             P<CURI> uri = newObj<CURI>(u8("\xe7\x94\xa8/\xe2\x82\xac.txt"));
             uri->makeAbsolute(CURI(String("file:///home/")));
             // The new pointer to the same object is made before the local uri goes out of scope.
             return P<IURI>(uri.get());
         },
         "file:///home/\xe7\x94\xa8/\xe2\x82\xac.txt", "/home/\xe7\x94\xa8/\xe2\x82\xac.txt"},
        {"composed with a Latin-1 scheme",
         [] { return P<IURI>(newObj<CURI>(String("file"), u8("/x/\xe7\x94\xa8\xe6\x88\xb7/a.txt"), String(""))); },
         "file:///x/\xe7\x94\xa8\xe6\x88\xb7/a.txt", "/x/\xe7\x94\xa8\xe6\x88\xb7/a.txt"},
        {"composed host, query and fragment",
         [] {
             // The arguments are not in the order of the text: the path comes second, before host
             // and port, yet is written behind them. The null argument leaves no trace in the
             // result.
             return P<IURI>(newObj<CURI>(String("http"), String("/p"), u8("h\xe2\x82\xac.test"), String("8080"),
                                         String(nil), u8("q=\xcf\xa9"), u8("\xcf\xa9")));
         },
         "http://h\xe2\x82\xac.test:8080/p?q=\xcf\xa9#\xcf\xa9", "/p"},
        {"parent of a resolved URI",
         [] { return resolved(String("http://a/b/"), u8("\xcf\xa9/c.txt"))->getParentFolderURI(); },
         "http://a/b/\xcf\xa9/", "/b/\xcf\xa9/"},
    };
    for (Made const& c : cases) {
        SCOPED_TRACE(c.name);
        P<IURI> uri = c.make();
        EXPECT_EQ(c.text, utf8(uri->toString()));
        EXPECT_EQ(c.path, utf8(uri->getPath()));
        // No character became a "?" that reads back as a query.
        EXPECT_EQ(std::string(c.text).find('?') != std::string::npos, uri->hasQuery());
        expectReadsBackAsItself(*uri);
    }
    // Checks the joining of paths without a URI around it: the base contributes "/a/", and the
    // character behind it must survive.
    EXPECT_EQ("/a/\xcf\xa9", utf8(CURI::createAbsolutePath(String("/a/b"), u8("\xcf\xa9"))));
}

// A path that begins with "//" without an authority, and a first segment with
// ":" without a scheme, are written so that they read back as they are.
TEST(URIRoundTrip, TextFormReadsBackAsTheSameParts) {
    Made const cases[] = {
        {"composed path beginning with two slashes", [] { return P<IURI>(newObj<CURI>(String("s"), String("//x/y"))); },
         "s:/.//x/y", "//x/y"},
        {"composed relative path beginning with two slashes",
         [] { return P<IURI>(newObj<CURI>(String(nil), String("//x"))); }, "/.//x", "//x"},
        {"normalised to two slashes", [] { return resolved(String("s:/a/b"), String("..//x")); }, "s:/.//x", "//x"},
        {"normalised to two slashes, composed",
         [] { return P<IURI>(newObj<CURI>(String("s"), String("/a/..//x"))); }, "s:/.//x", "//x"},
        {"parent of an escaped colon", [] { return CURI(String("a%3Ab/c")).getParentFolderURI(); }, "a%3ab/",
         "a:b/"},
        {"composed relative path with a colon", [] { return P<IURI>(newObj<CURI>(String(nil), String("./a:b/c"))); },
         "a%3ab/c", "a:b/c"},
        {"colons of the first segment only",
         [] { return P<IURI>(newObj<CURI>(String(nil), String("a:b:c/d:e"))); }, "a%3ab%3ac/d:e", "a:b:c/d:e"},
        {"resolved against a relative base", [] { return resolved(String("x"), String("./a:b")); }, "a%3ab",
         "a:b"},
        {"parent of a protected path",
         [] { return CURI(String("s"), String("//x/y")).getParentFolderURI(); }, "s:/.//x/", "//x/"},
        // Unchanged: a colon behind the first segment, a scheme, an authority.
        {"colon in a later segment", [] { return P<IURI>(newObj<CURI>(String(nil), String("a/b:c"))); }, "a/b:c",
         "a/b:c"},
        {"colon with a scheme", [] { return P<IURI>(newObj<CURI>(String("urn"), String("a:b"))); }, "urn:a:b",
         "a:b"},
        {"two slashes behind an authority",
         [] { return P<IURI>(newObj<CURI>(String("file"), String("//x"), String(""))); }, "file:////x", "//x"},
    };
    for (Made const& c : cases) {
        SCOPED_TRACE(c.name);
        P<IURI> uri = c.make();
        // A null result would be dereferenced by the following checks, so the test ends here and
        // the remaining cases do not run.
        ASSERT_FALSE(uri.isNull());
        EXPECT_EQ(c.text, utf8(uri->toString()));
        // The path shows neither protection: "s:/.//x/y" has the path "//x/y", and "a%3ab/c" has
        // "a:b/c".
        EXPECT_EQ(c.path, utf8(uri->getPath()));
        expectReadsBackAsItself(*uri);
    }
}

} // namespace
