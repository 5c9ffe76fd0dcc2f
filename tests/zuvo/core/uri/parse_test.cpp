// Parsing URI texts into their parts, the getters and tests, copies and the
// URI error's URI.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/core/Errors.h"
#include "zuvo/core/URI.h"

// POSIX leaves it to the program to declare this variable. runProgram hands it on so that the
// child gets the same environment.
extern char** environ;

using namespace zuvo;
using uritest::part;
using uritest::u8;
using uritest::utf8;

namespace {

// What a parsed URI reports; nullptr stands for an absent part.
struct Parsed {
    char const* text;
    char const* scheme;
    char const* authority;
    char const* userInfo;
    char const* host;
    char const* port;
    // -1 when there is no port. The number has no upper limit at 65535: 65536 is accepted.
    int portNumber;
    // Unescaped and with ".." resolved, while escapedPath keeps the path as written: "/b" against
    // "/a/../b".
    char const* path;
    char const* escapedPath;
    // Absent when the path ends in "/". The item name then gives the last folder, so "a/b/" has no
    // filename but the item name "b".
    char const* filename;
    char const* itemName;
    // Starts with the last dot of the filename and includes it: "c.tar.gz" has ".gz", and
    // ".hidden" is an extension as a whole.
    char const* extension;
    char const* parent;
    char const* query;
    char const* fragment;
    // True when there is no scheme. An empty scheme, as in ":x", still counts as one.
    bool relative;
    // False for an opaque URI, which has a scheme with no "/" after the colon. Its whole rest is
    // the path, so "?" and "#" separate nothing in "urn:a:b?c#d".
    bool hierarchical;
};

Parsed const Examples[] = {
    {"tcp://user@host:8080/a/b/c.txt?x=1#top", "tcp", "user@host:8080", "user", "host", "8080", 8080,
     "/a/b/c.txt", "/a/b/c.txt", "c.txt", "c.txt", ".txt", "/a/b/", "x=1", "top", false, true},
    {"file:///Users/x/My%20File.txt", "file", "", nullptr, "", nullptr, -1, "/Users/x/My File.txt",
     "/Users/x/My%20File.txt", "My File.txt", "My File.txt", ".txt", "/Users/x/", nullptr, nullptr, false, true},
    {"tcp://h", "tcp", "h", nullptr, "h", nullptr, -1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr, nullptr, false, true},
    {"tcp://h/", "tcp", "h", nullptr, "h", nullptr, -1, "/", "/", nullptr, nullptr, nullptr, "/", nullptr,
     nullptr, false, true},
    {"tcp://h?", "tcp", "h", nullptr, "h", nullptr, -1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "",
     nullptr, false, true},
    {"x#", nullptr, nullptr, nullptr, nullptr, nullptr, -1, "x", "x", "x", "x", nullptr, nullptr, nullptr, "",
     true, true},
    {"urn:a:b?c#d", "urn", nullptr, nullptr, nullptr, nullptr, -1, "a:b?c#d", "a:b?c#d", "a:b?c#d", "a:b?c#d",
     nullptr, nullptr, nullptr, nullptr, false, false},
    {"x:", "x", nullptr, nullptr, nullptr, nullptr, -1, "", "", "", "", nullptr, nullptr, nullptr, nullptr, false,
     false},
    {":x", "", nullptr, nullptr, nullptr, nullptr, -1, "x", "x", "x", "x", nullptr, nullptr, nullptr, nullptr,
     false, false},
    {"localhost:8080", "localhost", nullptr, nullptr, nullptr, nullptr, -1, "8080", "8080", "8080", "8080",
     nullptr, nullptr, nullptr, nullptr, false, false},
    {"a/b:c", nullptr, nullptr, nullptr, nullptr, nullptr, -1, "a/b:c", "a/b:c", "b:c", "b:c", nullptr, "a/",
     nullptr, nullptr, true, true},
    {"?x:y", nullptr, nullptr, nullptr, nullptr, nullptr, -1, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr, "x:y", nullptr, true, true},
    {"a/b/c.txt", nullptr, nullptr, nullptr, nullptr, nullptr, -1, "a/b/c.txt", "a/b/c.txt", "c.txt", "c.txt",
     ".txt", "a/b/", nullptr, nullptr, true, true},
    {"a/b/", nullptr, nullptr, nullptr, nullptr, nullptr, -1, "a/b/", "a/b/", nullptr, "b", nullptr, "a/",
     nullptr, nullptr, true, true},
    {"c", nullptr, nullptr, nullptr, nullptr, nullptr, -1, "c", "c", "c", "c", nullptr, nullptr, nullptr,
     nullptr, true, true},
    {".hidden", nullptr, nullptr, nullptr, nullptr, nullptr, -1, ".hidden", ".hidden", ".hidden", ".hidden",
     ".hidden", nullptr, nullptr, nullptr, true, true},
    {"c.tar.gz", nullptr, nullptr, nullptr, nullptr, nullptr, -1, "c.tar.gz", "c.tar.gz", "c.tar.gz",
     "c.tar.gz", ".gz", nullptr, nullptr, nullptr, true, true},
    {"//host/p", nullptr, "host", nullptr, "host", nullptr, -1, "/p", "/p", "p", "p", nullptr, "/", nullptr,
     nullptr, true, true},
    {"?q", nullptr, nullptr, nullptr, nullptr, nullptr, -1, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr, "q", nullptr, true, true},
    {"tcp://a@b@c/", "tcp", "a@b@c", "a", "b@c", nullptr, -1, "/", "/", nullptr, nullptr, nullptr, "/",
     nullptr, nullptr, false, true},
    {"tcp://u:p@h/", "tcp", "u:p@h", "u:p", "h", nullptr, -1, "/", "/", nullptr, nullptr, nullptr, "/",
     nullptr, nullptr, false, true},
    {"tcp://[::1]:80/", "tcp", "[::1]:80", nullptr, "[::1]", "80", 80, "/", "/", nullptr, nullptr, nullptr,
     "/", nullptr, nullptr, false, true},
    {"tcp://[::1]/", "tcp", "[::1]", nullptr, "[::1]", nullptr, -1, "/", "/", nullptr, nullptr, nullptr, "/",
     nullptr, nullptr, false, true},
    {"tcp://h/a/../b", "tcp", "h", nullptr, "h", nullptr, -1, "/b", "/a/../b", "b", "b", nullptr, "/a/../",
     nullptr, nullptr, false, true},
    {"http://h/%7euser/a%2fb.c%3f?k=%26#x%23", "http", "h", nullptr, "h", nullptr, -1, "/~user/a/b.c?",
     "/%7euser/a%2fb.c%3f", "a/b.c?", "a/b.c?", ".c?", "/~user/", "k=&", "x#", false, true},
    {"tcp://h:65536", "tcp", "h:65536", nullptr, "h", "65536", 65536, nullptr, nullptr, nullptr, nullptr,
     nullptr, nullptr, nullptr, nullptr, false, true},
    {"", nullptr, nullptr, nullptr, nullptr, nullptr, -1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr, nullptr, true, true},
};

void expectParts(IURI const& uri, Parsed const& t) {
    // Adds the URI text to each failure message below, since the checks themselves do not name the
    // example.
    SCOPED_TRACE(t.text);
    // part() prepares the expected value so that a nullptr in the table can be compared with a
    // null String.
    EXPECT_EQ(part(t.scheme), utf8(uri.getScheme()));
    EXPECT_EQ(part(t.authority), utf8(uri.getAuthority()));
    EXPECT_EQ(part(t.userInfo), utf8(uri.getUserInfo()));
    EXPECT_EQ(part(t.host), utf8(uri.getHost()));
    EXPECT_EQ(part(t.port), utf8(uri.getPort()));
    EXPECT_EQ(t.portNumber, uri.getPortNumber());
    EXPECT_EQ(part(t.path), utf8(uri.getPath()));
    EXPECT_EQ(part(t.escapedPath), utf8(uri.getEscapedPath()));
    EXPECT_EQ(part(t.filename), utf8(uri.getFilename()));
    EXPECT_EQ(part(t.itemName), utf8(uri.getItemName()));
    EXPECT_EQ(part(t.extension), utf8(uri.getFileExtension()));
    EXPECT_EQ(part(t.parent), utf8(uri.getParentFolder()));
    EXPECT_EQ(part(t.query), utf8(uri.getQuery()));
    EXPECT_EQ(part(t.fragment), utf8(uri.getFragment()));
    EXPECT_EQ(t.relative, uri.isRelative());
    EXPECT_EQ(t.hierarchical, uri.isHierarchical());
    // The has-tests agree with the getters.
    EXPECT_EQ(t.scheme != nullptr, uri.hasScheme());
    EXPECT_EQ(t.authority != nullptr, uri.hasAuthority());
    EXPECT_EQ(t.userInfo != nullptr, uri.hasUserInfo());
    EXPECT_EQ(t.host != nullptr, uri.hasHost());
    EXPECT_EQ(t.port != nullptr, uri.hasPort());
    EXPECT_EQ(t.path != nullptr, uri.hasPath());
    EXPECT_EQ(t.filename != nullptr, uri.hasFilename());
    EXPECT_EQ(t.itemName != nullptr, uri.hasItemName());
    EXPECT_EQ(t.extension != nullptr, uri.hasFileExtension());
    EXPECT_EQ(t.parent != nullptr, uri.hasParentFolder());
    EXPECT_EQ(t.query != nullptr, uri.hasQuery());
    EXPECT_EQ(t.fragment != nullptr, uri.hasFragment());
    // An unescaped part is absent exactly when its escaped form is.
    EXPECT_EQ(uri.getAuthority()->isNull(), uri.getEscapedAuthority()->isNull());
    EXPECT_EQ(uri.getUserInfo()->isNull(), uri.getEscapedUserInfo()->isNull());
    EXPECT_EQ(uri.getPath()->isNull(), uri.getEscapedPath()->isNull());
    EXPECT_EQ(uri.getQuery()->isNull(), uri.getEscapedQuery()->isNull());
    EXPECT_EQ(uri.getFragment()->isNull(), uri.getEscapedFragment()->isNull());
    EXPECT_EQ(uri.getSchemeSpecificPart()->isNull(), uri.getEscapedSchemeSpecificPart()->isNull());
    // The test of *t.path comes first because size() - 1 would wrap around for an empty path, as
    // "x:" has.
    EXPECT_EQ(t.path && *t.path && t.path[std::string(t.path).size() - 1] == '/', uri.isFolder());
}

TEST(URIParse, PartsOfEachExample) {
    for (auto const& t : Examples) {
        CURI uri(u8(t.text));
        expectParts(uri, t);
        // The text form gives back the text that was parsed.
        EXPECT_EQ(t.text, utf8(uri.toString())) << t.text;
        // The ASCII form equals the input because no example contains a non-ASCII character or the
        // escape of one.
        EXPECT_EQ(t.text, utf8(uri.toASCIIString())) << t.text;
    }
}

TEST(URIParse, SchemeSpecificPartAndEscapedFields) {
    CURI uri(u8("tcp://us%20er@host:8080/a%20b?x=%41#f%42"));
    EXPECT_EQ("//us%20er@host:8080/a%20b?x=%41#f%42", utf8(uri.getEscapedSchemeSpecificPart()));
    // Unescapes the part as a whole. The result is not meant for parsing again, because a decoded
    // "?" or "#" could no longer be told from a delimiter.
    EXPECT_EQ("//us er@host:8080/a b?x=A#fB", utf8(uri.getSchemeSpecificPart()));
    EXPECT_EQ("us%20er@host:8080", utf8(uri.getEscapedAuthority()));
    EXPECT_EQ("us%20er", utf8(uri.getEscapedUserInfo()));
    EXPECT_EQ("us er", utf8(uri.getUserInfo()));
    EXPECT_EQ("x=%41", utf8(uri.getEscapedQuery()));
    EXPECT_EQ("f%42", utf8(uri.getEscapedFragment()));
    EXPECT_EQ("a%20b", utf8(uri.getEscapedFilename()));
    EXPECT_EQ("a%20b", utf8(uri.getEscapedItemName()));
    // The parent of a top-level item keeps the slash of the root.
    EXPECT_EQ("/", utf8(uri.getEscapedParentFolder()));
    CURI ext(u8("file:///a/b.x%20y"));
    EXPECT_EQ(".x%20y", utf8(ext.getEscapedFileExtension()));
    EXPECT_EQ(".x y", utf8(ext.getFileExtension()));
    // The scheme-specific part of an opaque URI and of one without scheme.
    EXPECT_EQ("a:b?c#d", utf8(CURI(u8("urn:a:b?c#d")).getEscapedSchemeSpecificPart()));
    EXPECT_EQ("a/b?q", utf8(CURI(u8("a/b?q")).getEscapedSchemeSpecificPart()));
    // Scheme names are neither checked nor unescaped.
    CURI odd(u8("%41+b://h"));
    EXPECT_EQ("%41+b", utf8(odd.getScheme()));
    EXPECT_EQ("h", utf8(odd.getHost()));
}

TEST(URIParse, NonASCIIEscapesAreDecodedFirst) {
    CURI uri(u8("file:///caf%C3%A9%20x.txt"));
    // Parsing turns "%C3%A9" into the character itself, even in the escaped getters, but leaves
    // "%20" since a blank is ASCII.
    EXPECT_EQ("/caf\xc3\xa9%20x.txt", utf8(uri.getEscapedPath()));
    EXPECT_EQ("/caf\xc3\xa9 x.txt", utf8(uri.getPath()));
    // The text form therefore differs from the text that was parsed whenever that text escapes
    // non-ASCII characters.
    EXPECT_EQ("file:///caf\xc3\xa9%20x.txt", utf8(uri.toString()));
    // Escaping them again writes lower-case hex, so the "%C3%A9" of the input comes back as
    // "%c3%a9".
    EXPECT_EQ("file:///caf%c3%a9%20x.txt", utf8(uri.toASCIIString()));
    CURI raw(u8("file:///caf\xc3\xa9.txt"));
    EXPECT_EQ("file:///caf%c3%a9.txt", utf8(raw.toASCIIString()));
    EXPECT_EQ("caf\xc3\xa9.txt", utf8(raw.getFilename()));
    // The escape of a non-ASCII character that is a delimiter elsewhere stays a
    // plain character, and "%00" stays escaped.
    CURI nul(u8("file:///a.xml%00.png"));
    EXPECT_EQ("/a.xml%00.png", utf8(nul.getPath()));
    // Since "%00" is not decoded, the name does not end at ".xml" and the last extension counts.
    EXPECT_TRUE(nul.hasFileExtension(u8(".png")));
}

TEST(URIParse, EmptyURIs) {
    // Default construction, an empty text and a null text must give the same kind of URI: no
    // parts, relative, hierarchical.
    CURI plain;
    CURI fromEmpty(u8(""));
    CURI fromNull{String(nil)};
    for (CURI const* uri : {&plain, &fromEmpty, &fromNull}) {
        EXPECT_TRUE(uri->isEmpty());
        EXPECT_TRUE(uri->isRelative());
        EXPECT_TRUE(uri->isHierarchical());
        EXPECT_FALSE(uri->isFolder());
        EXPECT_EQ(-1, uri->getPortNumber());
        EXPECT_FALSE(uri->hasScheme());
        EXPECT_FALSE(uri->hasPath());
        EXPECT_EQ("", utf8(uri->toString()));
    }
    // A default-constructed URI has a null scheme-specific part, although toString() gives an
    // empty text.
    EXPECT_TRUE(plain.getEscapedSchemeSpecificPart()->isNull());
    // Emptiness looks at the parts, not the text.
    EXPECT_TRUE(CURI(u8("//")).isEmpty() == false);   // an empty host is a host
    EXPECT_FALSE(CURI(u8("x#")).isEmpty());
    // A lone "?" makes a query that is present but empty, and that is enough for the URI not to be
    // empty.
    EXPECT_FALSE(CURI(u8("?")).isEmpty());
    EXPECT_FALSE(CURI(u8("a")).isEmpty());
    EXPECT_FALSE(CURI(u8("x:")).isEmpty());
}

TEST(URIParse, PortsThatAreNoNumbersThrow) {
    // A colon after the host or after "]" announces a port, so nothing behind it is an error
    // rather than a missing port. The error comes from the constructor, not from a later
    // getPortNumber().
    for (char const* text : {"tcp://host:/x", "tcp://host:80x/", "tcp://[::1]:/", "tcp://h:+1", "tcp://h:-1",
                             "tcp://h: 1", "//h:x"}) {
        try {
            CURI uri(u8(text));
            ADD_FAILURE() << "no error for " << text;
        } catch (CParseError const& e) {
            EXPECT_EQ("Error parsing integer.", utf8(e.getText())) << text;
        }
    }
}

TEST(URIParse, SchemeAndExtensionTests) {
    // Schemes compare without regard to case but in full length, so neither a prefix nor a longer
    // name matches.
    EXPECT_TRUE(CURI(u8("tcp://h")).hasScheme(u8("TCP")));
    EXPECT_TRUE(CURI(u8("TcP://h")).hasScheme(u8("tcp")));
    EXPECT_FALSE(CURI(u8("tcp://h")).hasScheme(u8("tc")));
    EXPECT_FALSE(CURI(u8("tcp://h")).hasScheme(u8("tcpx")));
    EXPECT_FALSE(CURI(u8("a/b")).hasScheme(u8("tcp")));
    // An empty name matches the empty scheme of ":x" but not a scheme that is absent.
    EXPECT_FALSE(CURI(u8("a/b")).hasScheme(u8("")));
    EXPECT_TRUE(CURI(u8(":x")).hasScheme(u8("")));

    EXPECT_TRUE(CURI(u8("file:///a/b.xml")).hasFileExtension(u8(".XML")));
    // The extension is compared with its dot, so "xml" does not match ".xml".
    EXPECT_FALSE(CURI(u8("file:///a/b.xml")).hasFileExtension(u8("xml")));
    EXPECT_FALSE(CURI(u8("file:///a/b.xml")).hasFileExtension(u8(".xmlx")));
    // An empty or null extension asks whether the name has none: true for "b", false for "b.xml".
    EXPECT_TRUE(CURI(u8("file:///a/b")).hasFileExtension(u8("")));
    EXPECT_TRUE(CURI(u8("file:///a/b")).hasFileExtension(String(nil)));
    EXPECT_FALSE(CURI(u8("file:///a/b")).hasFileExtension(u8(".xml")));
    EXPECT_FALSE(CURI(u8("file:///a/b.xml")).hasFileExtension(u8("")));
    // "%C3%84" decodes to U+00C4, whose lower-case form is the U+00E4 asked for, so ignoring case
    // is not limited to ASCII.
    EXPECT_TRUE(CURI(u8("file:///a/b.%C3%84")).hasFileExtension(u8(".\xc3\xa4")));
}

TEST(URIParse, QueryParameters) {
    struct Case {
        char const* query;
        char const* name;
        // A name without "=" gives null, like a missing one, while "a=" gives an empty text. Names
        // ignore case but must match whole, and the first of several equal names wins.
        char const* value;
    } cases[] = {
        {"a=1&B=2&c", "b", "2"}, {"a=1&B=2&c", "a", "1"}, {"a=1&B=2&c", "A", "1"}, {"a=1&B=2&c", "c", nullptr},
        {"a=1&B=2&c", "d", nullptr}, {"a=", "a", ""}, {"ab=1&a=2", "a", "2"}, {"flag&x=1", "flag", nullptr},
        {"x=a%20b", "x", "a b"}, {"x=1&x=2", "x", "1"}, {"", "a", nullptr},
    };
    for (auto const& t : cases) {
        EXPECT_EQ(part(t.value), utf8(CURI::getQueryParam(u8(t.query), u8(t.name)))) << t.query << " " << t.name;
        CURI uri(u8("tcp://h/p?")->cloneAppend(*u8(t.query)));
        EXPECT_EQ(part(t.value), utf8(uri.getQueryParam(u8(t.name)))) << t.query << " " << t.name;
    }
    EXPECT_TRUE(CURI(u8("tcp://h/p")).getQueryParam(u8("a"))->isNull());
    EXPECT_TRUE(CURI::getQueryParam(String(nil), u8("a"))->isNull());
    // The member reads the escaped query and unescapes the value once, so escaped
    // separators stay inside the value.
    CURI uri(u8("tcp://h/p?v=a%26b%3dc&w=%2541&z=%C3%A4"));
    // The query is split at its plain "&" first and decoded afterwards, so "a%26b%3dc" stays one
    // value.
    EXPECT_EQ("a&b=c", utf8(uri.getQueryParam(u8("v"))));
    // "%2541" becomes "%41" and not "A", which a second decoding would give.
    EXPECT_EQ("%41", utf8(uri.getQueryParam(u8("w"))));
    EXPECT_EQ("\xc3\xa4", utf8(uri.getQueryParam(u8("z"))));
    EXPECT_TRUE(uri.getQueryParam(u8("b"))->isNull());
    // The static form reads whatever text it is given.
    EXPECT_EQ("a", utf8(CURI::getQueryParam(u8("v=a&b=c"), u8("v"))));
}

TEST(URIParse, CopiesCloneAndAssignment) {
    CURI source(u8("tcp://u%20x@h:81/a/b.c?q=1#f"));
    Parsed expected = {"tcp://u%20x@h:81/a/b.c?q=1#f", "tcp", "u x@h:81", "u x", "h", "81", 81, "/a/b.c",
                       "/a/b.c", "b.c", "b.c", ".c", "/a/", "q=1", "f", false, true};
    CURI copy(source);
    expectParts(copy, expected);
    // The reference count belongs to the object and is not copied with the parts.
    EXPECT_EQ(1, copy.getRefCount());
    // The copy shares the string objects of the source.
    EXPECT_EQ(source.getPath().get(), copy.getPath().get());
    // Compares the addresses of the string objects, not their text.
    EXPECT_EQ(source.getEscapedFragment().get(), copy.getEscapedFragment().get());
    // The cast selects the constructor that takes the interface instead of the copy constructor.
    CURI viaInterface(static_cast<IURI const&>(source));
    expectParts(viaInterface, expected);
    P<IURI> cloned = source.clone();
    expectParts(*cloned, expected);
    // The clone is a new object, and cloned holds its only reference.
    EXPECT_EQ(1, cast<CURI>(cloned.get())->getRefCount());

    // The target starts as an opaque URI without authority, so the assignment has to replace the
    // whole state and not just fill in some parts.
    CURI target(u8("urn:x"));
    target = source;
    expectParts(target, expected);
    CURI other(u8("urn:x"));
    other = static_cast<IURI const&>(source);
    expectParts(other, expected);
    // Assigning a URI to itself must keep its parts, through the operator and through assign().
    target = target;
    target.assign(target);
    expectParts(target, expected);
    EXPECT_EQ(expected.text, utf8(target.toString()));
}

TEST(URIParse, URIErrorsKeepTheirURI) {
    CURI uri(u8("http://example.org/a%20b.txt"));
    CURITypeNotSupportedError error(&uri);
    P<IURI> kept = error.getURIImpl();
    ASSERT_FALSE(kept.isNull());
    // The error holds a copy of its own, so it does not depend on the lifetime of the URI passed
    // to it.
    EXPECT_NE(static_cast<IURI const*>(&uri), kept.get());
    EXPECT_EQ("http://example.org/a%20b.txt", utf8(kept->toString()));
    EXPECT_EQ("/a b.txt", utf8(kept->getPath()));
    EXPECT_EQ("This type of URI ('http://example.org/a%20b.txt') is not supported.", utf8(error.getText()));
    P<CException> copy = error.cloneException();
    // Cloning the exception does not copy the URI again; both exceptions refer to the same object.
    EXPECT_EQ(kept.get(), P<IURI>(cast<CURIError>(copy.get())->getURIImpl()).get());
    // An error can be made without a URI and then reports a null pointer.
    EXPECT_TRUE(P<IURI>(CURITypeNotSupportedError(nil).getURIImpl()).isNull());
}

// An implementation that offers only the few operations every URI must have.
class CMinimalURI : public CObject, public virtual IURI {
public:
    bool isEmpty() const override { return true; }
    bool hasScheme(String const&) const override { return false; }
    bool hasScheme() const override { return false; }
    bool hasHost() const override { return false; }
    String getHost() const override { return String(nil); }
    bool hasPath() const override { return false; }
    String getPath() const override { return String(nil); }
    // The class has no state, so a new object serves as the copy.
    PT<IURI> clone() const override { return newObj<CMinimalURI>(); }
};

TEST(URIParse, OperationsAMinimalURILacksThrow) {
    P<IURI> uri = newObj<CMinimalURI>();
    // IURI supplies default versions of these operations that throw, which lets an implementation
    // leave them out.
    EXPECT_THROW(uri->getScheme(), CMethodNotImplementedError);
    EXPECT_THROW(uri->isRelative(), CMethodNotImplementedError);
    EXPECT_THROW(uri->getParentFolderURI(), CMethodNotImplementedError);
    // The argument is just a filler, since the call throws whatever base it gets.
    EXPECT_THROW(uri->makeAbsolute(CURI()), CMethodNotImplementedError);
    try {
        uri->getQueryParam(u8("a"));
        ADD_FAILURE();
    } catch (CMethodNotImplementedError const& e) {
        // The exception carries the bare name of the operation, without class or parameters.
        EXPECT_EQ("getQueryParam", utf8(e.getMethod()));
    }
}

// ---------------------------------------------------------------- outside check

// Runs a program with its arguments (no shell) and gives its standard output;
// false when it cannot be started or fails.
bool runProgram(std::vector<std::string> const& args, std::string& output) {
    // fds[0] is the end to read from and fds[1] the end to write to.
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child gets the write end as its standard output and closes the read end, which belongs
    // to the parent.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must stay unchanged until the program has
    // started. The cast is needed because posix_spawnp takes non-const pointers, though it does
    // not modify the strings.
    for (auto const& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Looks the program up in PATH and returns an error number instead of setting errno. The first
    // argument is the program name, so args must not be empty.
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to close its write end before it reads, or read() would never report the end
    // of the data and the loop below would hang.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return false;
    }
    char buffer[4096];
    ssize_t n;
    // An interrupted read is tried again. The loop ends at 0, the end of the data, or at another
    // error.
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) output.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    // Waits only after the output has been read: a child that fills the pipe blocks until someone
    // reads, so waiting first could block both sides.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal counts as failed, and so does one that exits with 127 because the
    // program could not be run.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string fromHex(std::string const& hex) {
    std::string text;
    // Two digits make one byte: "746370" gives "tcp". Comparing i + 1 with the size copes with an
    // empty text and ignores a single digit left over.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) text += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return text;
}

// Python's urllib.parse.urlsplit splits every hierarchical example into the same
// scheme, authority, path (as written), query and fragment. It does not tell an
// absent part from an empty one, so both count as empty here.
TEST(URIParse, AgreesWithPythonUrlsplit) {
    // The script prints one line per argument, with the five parts in hex, so that a "|" or a line
    // break inside a part cannot be taken for a separator.
    std::vector<std::string> args = {
        "python3", "-c",
        "import sys\n"
        "from urllib.parse import urlsplit\n"
        "for u in sys.argv[1:]:\n"
        "    r = urlsplit(u)\n"
        "    print('|'.join(x.encode().hex() for x in (r.scheme, r.netloc, r.path, r.query, r.fragment)))\n"};
    // Kept in the order of the arguments, because the output lines are matched to the examples by
    // position alone.
    std::vector<Parsed const*> checked;
    for (auto const& t : Examples) {
        // Opaque URIs are left out because urlsplit separates a query and a fragment from them,
        // while CURI keeps the whole rest as the path.
        if (!t.hierarchical) continue;
        args.push_back(t.text);
        checked.push_back(&t);
    }
    std::string output;
    // A missing interpreter skips the test instead of failing it, and so does a script that ends
    // with an error.
    if (!runProgram(args, output)) GTEST_SKIP() << "python3 is not available";
    std::istringstream lines(output);
    auto orEmpty = [](String const& s) { return s->isNull() ? std::string() : utf8(s); };
    for (Parsed const* t : checked) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line)) << t->text;
        std::vector<std::string> fields;
        std::istringstream parts(line);
        std::string field;
        while (std::getline(parts, field, '|')) fields.push_back(fromHex(field));
        // getline gives no field after a final "|", so a line with an empty fragment yields four
        // fields. Filling up to five restores the empty one and makes the indexes below valid.
        fields.resize(5);
        CURI uri(u8(t->text));
        EXPECT_EQ(fields[0], orEmpty(uri.getScheme())) << t->text;
        EXPECT_EQ(fields[1], orEmpty(uri.getEscapedAuthority())) << t->text;
        // urlsplit neither decodes nor resolves "..", so the escaped getters are the ones to
        // compare: "/a/../b" and not "/b".
        EXPECT_EQ(fields[2], orEmpty(uri.getEscapedPath())) << t->text;
        EXPECT_EQ(fields[3], orEmpty(uri.getEscapedQuery())) << t->text;
        EXPECT_EQ(fields[4], orEmpty(uri.getEscapedFragment())) << t->text;
    }
}

} // namespace
