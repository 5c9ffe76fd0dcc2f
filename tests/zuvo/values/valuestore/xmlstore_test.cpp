/*
 * Tests CXmlValueStore, which keeps values as attributes and sub-stores as elements of an XML file
 * and saves on changes. The fixture gives a test its own folder, and most tests compare the whole
 * file text or a fresh store's view of it with what was stored. They cover which calls write, how
 * names are escaped, what loading accepts or refuses, and how long sub-stores stay usable. The
 * later tests make saves fail through file size limits and permissions, and check that the old
 * file and the change in memory both survive.
 */
#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/core/Errors.h"
#include "zuvo/services/LogManager.h"
#include "zuvo/values/XmlValueStore.h"
#include "zuvo/wx/disk/support.h"

namespace {

using namespace zuvo;
using namespace disktest;

std::string const NotImplemented = "Method not implemented (): unspecified method.";

class XmlValueStore : public testing::Test {
protected:
    // The folder is named after the running test, so tests do not see each other's files.
    void SetUp() override {
        folder = makeFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
        path = folder + "/settings.xml";
    }

    // Loads the file in the constructor, so a broken file throws from here. A missing file is no
    // error and gives an empty store.
    P<CXmlValueStore> open() { return newObj<CXmlValueStore>(CURI(*fileURI(path)), 1); }

    // Whether the call writes the file: it is removed first and looked for after.
    bool writes(std::function<void()> const& call) {
        // Removing the file first makes a save visible even when it writes the same text again. It
        // also means that whatever is written comes from the store's memory and not from the old
        // file.
        unlink(path.c_str());
        call();
        bool written = exists(path);
        // A written file is passed to xmllint as well, so a save that produces malformed XML fails
        // in whichever test makes it.
        if (written) {
            EXPECT_EQ(0, xmllint(path)) << readFile(path);
        }
        return written;
    }

    // The names an enumeration gives.
    static std::vector<std::string> names(PT<IConstEnum> e) {
        // A vector and not a set: the tests rely on names coming in document order.
        std::vector<std::string> result;
        EXPECT_FALSE(e.isNull());
        while (e->hasMore()) result.push_back(utf8(String(cast<IString>(PCT<IBase>(e->nextConst()).get()))));
        return result;
    }

    std::string folder;
    std::string path;
};

TEST_F(XmlValueStore, ExampleFileStepByStep) {
    P<CXmlValueStore> store = open();
    P<IValueStore> channel;
    struct Step {
        std::function<void()> call;
        char const* file;
    };
    // Each step gives the complete file expected after it. In '1st run' the leading digit needs
    // '__L__' in front and the blank becomes '__32__', which gives '__L__1st__32__run'.
    Step const steps[] = {
        {[&] { store->storeString(String("Version"), String("2.1")); }, "<value-store Version=\"2.1\" />\n"},
        {[&] { store->storeBool(String("1st run"), true); },
         "<value-store Version=\"2.1\" __L__1st__32__run=\"true\" />\n"},
        {[&] { channel = store->openSubStore(String("Channel 7"), 2); },
         "<value-store Version=\"2.1\" __L__1st__32__run=\"true\">\n    <Channel__32__7 />\n</value-store>\n"},
        {[&] { channel->storeInt(String("count"), 3); },
         "<value-store Version=\"2.1\" __L__1st__32__run=\"true\">\n    <Channel__32__7 count=\"3\" />\n"
         "</value-store>\n"},
        {[&] { channel->storeDouble(String("ratio"), 1.0 / 3.0); },
         "<value-store Version=\"2.1\" __L__1st__32__run=\"true\">\n"
         "    <Channel__32__7 count=\"3\" ratio=\"0.333333\" />\n</value-store>\n"},
    };
    // The order matters: the third step sets the sub-store that the two after it write to, and
    // each expected text contains the results of the earlier steps.
    for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i) {
        EXPECT_TRUE(writes(steps[i].call)) << i;
        EXPECT_EQ(steps[i].file, readFile(path)) << i;
    }
    // Read back by a new store, and only the file itself is left in the folder.
    P<CXmlValueStore> again = open();
    EXPECT_EQ("2.1", utf8(again->loadString(String("Version"), String(nil), nullptr)));
    EXPECT_TRUE(again->loadBool(String("1st run"), false, nullptr));
    P<IValueStore> sub = again->openSubStore(String("Channel 7"), 1);
    ASSERT_FALSE(sub.isNull());
    EXPECT_EQ(3, sub->loadInt(String("count"), 0, nullptr));
    // One third was saved as 0.333333, so the stored text and not the original number comes back.
    EXPECT_DOUBLE_EQ(0.333333, sub->loadDouble(String("ratio"), 0, nullptr));
    EXPECT_EQ(std::vector<std::string>{"settings.xml"}, listFolder(folder));
}

TEST_F(XmlValueStore, MissingFileUntilTheFirstChange) {
    P<CXmlValueStore> store = open();
    // Starts as true so that the check after the load shows the call clearing it.
    bool found = true;
    EXPECT_FALSE(store->valueExists(String("a")));
    EXPECT_FALSE(store->subStoreExists(String("a")));
    EXPECT_EQ("d", utf8(store->loadString(String("a"), String("d"), &found)));
    EXPECT_FALSE(found);
    EXPECT_EQ(5, store->loadInt(String("a"), 5, &found));
    EXPECT_EQ(-6, store->loadInt64(String("a"), -6, nullptr));
    EXPECT_TRUE(store->loadBool(String("a"), true, nullptr));
    // A default passes through its text.
    EXPECT_EQ(0.333333, store->loadDouble(String("a"), 1.0 / 3.0, &found));
    EXPECT_FALSE(found);
    EXPECT_TRUE(names(store->getValueNameEnum()).empty());
    EXPECT_TRUE(names(store->getSubStoreNameEnum()).empty());
    EXPECT_FALSE(exists(path));
    // With no change made there is nothing to save, so neither a flush nor a reload creates the
    // file.
    EXPECT_FALSE(writes([&] { store->flushChanges(); }));
    EXPECT_FALSE(writes([&] { store->reload(); }));
}

TEST_F(XmlValueStore, WhichCallsWrite) {
    P<CXmlValueStore> store = open();
    EXPECT_TRUE(writes([&] { store->storeString(String("Version"), String("2.1")); }));
    // Storing an unchanged value still writes, and so does deleting a value that is not there.
    // Deleting an absent sub-store does not.
    EXPECT_TRUE(writes([&] { store->storeString(String("Version"), String("2.1")); }));
    EXPECT_TRUE(writes([&] { store->deleteValue(String("absent")); }));
    EXPECT_FALSE(writes([&] { store->deleteSubStore(String("absent")); }));
    P<IValueStore> none;
    // With flag 1 a missing sub-store is not created: the result is null and nothing is written.
    EXPECT_FALSE(writes([&] { none = store->openSubStore(String("x"), 1); }));
    EXPECT_TRUE(none.isNull());
    P<IValueStore> first;
    P<IValueStore> second;
    // Flag 2 creates the missing element, which is a change and is saved. The second call finds it
    // there and writes nothing.
    EXPECT_TRUE(writes([&] { first = store->openSubStore(String("x"), 2); }));
    EXPECT_FALSE(writes([&] { second = store->openSubStore(String("x"), 2); }));
    // Opening the same sub-store twice gives two objects, although both work on one element.
    EXPECT_NE(first.get(), second.get());
    // After a change every flush writes, from any store of the file.
    EXPECT_TRUE(writes([&] { store->flushChanges(); }));
    // A flush on the sub-store saves the file, just as one on the root store does.
    EXPECT_TRUE(writes([&] { second->flushChanges(); }));
    // Both objects work on one element.
    first->storeInt(String("n"), 4);
    EXPECT_EQ(4, second->loadInt(String("n"), 0, nullptr));
    EXPECT_TRUE(writes([&] { store->deleteSubStore(String("x")); }));
    EXPECT_FALSE(store->subStoreExists(String("x")));
    EXPECT_EQ("<value-store Version=\"2.1\" />\n", readFile(path));
}

TEST_F(XmlValueStore, NameEscaping) {
    P<CXmlValueStore> store = open();
    for (char const* name : {"1st run", ".y", "x-1", "-1", "a__L__b", "a__32__b", "_ok", "é"}) {
        if (std::string(name) == ".y") continue;
        store->storeString(String(str(name)), String("v"));
    }
    // Names that hold an escape of their own have their "__" escaped too;
    // "__L__" counts only in front.
    EXPECT_EQ("<value-store __L__1st__32__run=\"v\" x-1=\"v\" __L__-1=\"v\" a__L__b=\"v\" "
              "a__95____95__32__95____95__b=\"v\" _ok=\"v\" \xC3\xA9=\"v\" />\n",
              readFile(path));
    EXPECT_EQ((std::vector<std::string>{"1st run", "x-1", "-1", "a__L__b", "a__32__b", "_ok", "é"}),
              names(store->getValueNameEnum()));
    // 'ab' and 'a b' are what 'a__L__b' and 'a__32__b' would become if they were unescaped without
    // having been protected. Neither may be found.
    EXPECT_FALSE(store->valueExists(String("ab")));
    EXPECT_FALSE(store->valueExists(String("a b")));
    EXPECT_TRUE(store->valueExists(String("a__L__b")));
    EXPECT_TRUE(store->valueExists(String("a__32__b")));
    EXPECT_EQ("-1", utf8(CXmlValueStore::unescapeXmlName(CXmlValueStore::escapeXmlName(String("-1")))));
    // escapeXmlName does not refuse names: a leading full stop comes back unchanged, and the calls
    // that store under such a name throw.
    EXPECT_EQ(".x", utf8(CXmlValueStore::escapeXmlName(String(".x"))));
}

// Every name the store takes is listed as itself and finds its value, values
// and sub-stores alike; names without escapes of their own keep the escaped
// form that files already hold.
TEST_F(XmlValueStore, EscapedNamesReadBackAsThemselves) {
    // An entry without an escaped form checks the round trip alone. Where underscores would read
    // as an escape, each becomes '__95__': 'a__32__b' turns into 'a__95____95__32__95____95__b'.
    // '__L__x' stays as it is, because 'x' needs no mark in front, but '__L__1' would be taken for
    // an escaped '1' and is changed.
    struct Case {
        char const* name;
        char const* escaped;
    } const cases[] = {
        {"1st run", "__L__1st__32__run"}, {"-5", "__L__-5"}, {"a b", "a__32__b"},
        {"my__name", "my__name"}, {"a_ _b", "a___32___b"}, {"_", "_"}, {"__L", "__L"},
        {"a__L__b", "a__L__b"}, {"__L__", "__L__"}, {"__L__x", "__L__x"},
        {"__L__1", "__95____95__L__95____95__1"}, {"__L__-", "__95____95__L__95____95__-"},
        {"a__32__b", "a__95____95__32__95____95__b"}, {"x__95__y", "x__95____95__95__95____95__y"},
        {"1__L__", "__L__1__L__"}, {"a___L__b", "a___L__b"}, {"__3__L__2__", "__3__L__2__"},
        {"1__32__", "__L__1__95____95__32__95____95__"}, {"a__32___ b", nullptr}, {"_L__ c", nullptr},
        {"__ __", nullptr}, {"é__L__", nullptr}, {"__L__ 1", "__L____32__1"},
    };
    P<CXmlValueStore> store = open();
    std::vector<std::string> stored;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        String name = str(c.name);
        String escaped = CXmlValueStore::escapeXmlName(name);
        if (c.escaped) {
            EXPECT_EQ(c.escaped, utf8(escaped));
        }
        EXPECT_EQ(c.name, utf8(CXmlValueStore::unescapeXmlName(escaped)));
        // Each name is stored as its own value, so the loop at the end notices a lookup that lands
        // on another name's entry.
        store->storeString(name, String(str(c.name)));
        P<IValueStore> sub = store->openSubStore(name, 2);
        EXPECT_FALSE(sub.isNull());
        stored.push_back(c.name);
    }
    EXPECT_EQ(0, xmllint(path)) << readFile(path);
    P<CXmlValueStore> again = open();
    // Both listings must match the order of storing, which also shows that no two names ended up
    // in one attribute or element.
    EXPECT_EQ(stored, names(again->getValueNameEnum()));
    EXPECT_EQ(stored, names(again->getSubStoreNameEnum()));
    for (std::string const& name : names(again->getValueNameEnum())) {
        EXPECT_EQ(name, utf8(again->loadString(String(str(name.c_str())), String(""), nullptr)));
        EXPECT_TRUE(again->subStoreExists(String(str(name.c_str())))) << name;
    }
}

// Unescaping gives back every name escaping makes: all names of up to five
// characters made of the escapes' own characters, a blank, '-' and a letter.
TEST(XmlValueStoreNames, UnescapingUndoesEscaping) {
    // Nine characters give 9 + 81 + 729 + 6561 + 59049 = 66429 names of one to five characters.
    // The empty name makes 66430, the number checked at the end.
    std::string const alphabet = "_L3295 -a";
    std::vector<std::string> names = {""};
    int failures = 0;
    for (size_t length = 1; length <= 5; ++length) {
        std::vector<std::string> longer;
        for (std::string const& name : names) {
            // The list holds the names of all shorter lengths too. Extending just those of the
            // previous length keeps a name from being made twice.
            if (name.size() + 1 != length) continue;
            for (char c : alphabet) longer.push_back(name + c);
        }
        for (std::string const& name : longer) {
            String const escaped = CXmlValueStore::escapeXmlName(String(name.c_str()));
            std::string const back = utf8(CXmlValueStore::unescapeXmlName(escaped));
            // Each failure is counted, but the first five alone are printed, so one broken rule
            // does not flood the output.
            if (back != name && failures++ < 5) ADD_FAILURE() << "'" << name << "' -> " << utf8(escaped) << " -> " << back;
        }
        // Appended after both loops, since growing the vector while walking it would invalidate
        // the iterators.
        names.insert(names.end(), longer.begin(), longer.end());
    }
    EXPECT_EQ(0, failures);
    EXPECT_EQ(66430u, names.size());
}

TEST_F(XmlValueStore, NamesThatMakeNoXmlAreRefused) {
    P<CXmlValueStore> store = open();
    store->storeString(String("keep"), String("1"));
    std::string const before = readFile(path);
    // Covers an empty name, a leading full stop, characters that have a meaning in XML, a tab, a
    // semicolon and a null string. Each is refused before the document or the file is touched.
    std::vector<String> const bad = {String(""), String(".x"), String("a=b"), String("a<b"), String("q\""),
                                     String("tab\there"), String("semi;"), String(nil)};
    for (String const& name : bad) {
        SCOPED_TRACE(utf8(name));
        EXPECT_THROW(store->storeString(name, String("v")), CInvalidArgError);
        EXPECT_THROW(store->openSubStore(name, 2), CInvalidArgError);
        EXPECT_THROW(store->deleteValue(name), CInvalidArgError);
        EXPECT_THROW(store->deleteSubStore(name), CInvalidArgError);
        // A null name is an error even for lookups. The other bad names may be looked up and are
        // simply not found.
        if (name->isNull()) {
            EXPECT_THROW(store->loadString(name, String("d"), nullptr), CInvalidArgError);
        } else {
            // Looking up such a name finds nothing.
            EXPECT_EQ("d", utf8(store->loadString(name, String("d"), nullptr)));
            // Flag 1 makes this a mere lookup and gives null, while flag 2 above would have to
            // create the element and throws.
            EXPECT_TRUE(store->openSubStore(name, 1).isNull());
        }
        EXPECT_EQ(before, readFile(path));
    }
    // A null value is the empty text.
    store->storeString(String("empty"), String(nil));
    EXPECT_EQ("<value-store keep=\"1\" empty=\"\" />\n", readFile(path));
}

TEST_F(XmlValueStore, ValueKinds) {
    P<CXmlValueStore> store = open();
    struct TextCase {
        char const* stored;
        bool isInt;
        int asInt;
        bool asBool;
    };
    // Integers may carry a sign. The exact text 'true' alone reads as true here: 'TRUE' gives
    // false, and the default passed is true, so that false comes from the text.
    for (TextCase const& c : {TextCase{"+7", true, 7, false}, TextCase{"-0", true, 0, false},
                              TextCase{"TRUE", false, 0, false}, TextCase{"true", false, 0, true},
                              TextCase{"2147483647", true, 2147483647, false}}) {
        store->storeString(String("v"), String(c.stored));
        EXPECT_EQ(c.asBool, store->loadBool(String("v"), true, nullptr)) << c.stored;
        if (c.isInt) {
            // The default 99 is none of the expected numbers, so a fallback to it would be
            // noticed.
            EXPECT_EQ(c.asInt, store->loadInt(String("v"), 99, nullptr)) << c.stored;
        }
    }
    // The whole text has to be a number: trailing letters, a leading blank and an empty text are
    // errors and do not give the default.
    for (char const* text : {"12abc", " 12", ""}) {
        store->storeString(String("v"), String(text));
        bool found = false;
        EXPECT_EQ("Error parsing integer.",
                  errorText<CParseError>([&] { store->loadInt(String("v"), 0, &found); }))
            << text;
        // The flag is set before the text is parsed, so the caller learns that the value exists
        // although the call throws.
        EXPECT_TRUE(found);
        EXPECT_THROW(store->loadInt64(String("v"), 0, nullptr), CParseError);
        EXPECT_THROW(store->loadDouble(String("v"), 0, nullptr), CParseError);
    }
    // Lies outside the 32-bit range, so a path through int would change it.
    store->storeInt64(String("big"), -9000000000LL);
    EXPECT_EQ(-9000000000LL, store->loadInt64(String("big"), 0, nullptr));
    struct DoubleCase {
        double value;
        char const* text;
    };
    // Six significant digits are written: 100000 has six and stays plain, while a million needs
    // seven and appears as 1e+06.
    for (DoubleCase const& c : {DoubleCase{0.5, "0.5"}, DoubleCase{100000, "100000"}, DoubleCase{1e6, "1e+06"},
                                DoubleCase{1e20, "1e+20"}, DoubleCase{-2.25, "-2.25"}}) {
        store->storeDouble(String("d"), c.value);
        EXPECT_EQ(c.text, utf8(store->loadString(String("d"), String(nil), nullptr)));
        EXPECT_EQ(c.value, store->loadDouble(String("d"), 0, nullptr));
    }
}

TEST_F(XmlValueStore, DoublesUseAFullStopInEveryLocale) {
    // Copied into a string because a later setlocale call may overwrite the text the pointer
    // refers to.
    std::string const previous = std::setlocale(LC_ALL, nullptr);
    // German writes a comma as the decimal sign. A conversion that followed the locale would store
    // '0,5' and read back wrongly.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale";
    {
        P<CXmlValueStore> store = open();
        store->storeDouble(String("half"), 0.5);
        EXPECT_EQ("0.5", utf8(store->loadString(String("half"), String(nil), nullptr)));
        EXPECT_EQ(0.5, store->loadDouble(String("half"), 0, nullptr));
        // A default passes through its text as well, so this checks writing and parsing in one
        // call.
        EXPECT_EQ(0.25, store->loadDouble(String("missing"), 0.25, nullptr));
    }
    // The locale belongs to the whole process and has to be put back, or the tests that run after
    // this one would inherit it.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ("<value-store half=\"0.5\" />\n", readFile(path));
}

TEST_F(XmlValueStore, BinaryValuesAreNotCarriedOut) {
    P<CXmlValueStore> store = open();
    store->storeString(String("a"), String("1"));
    std::string const before = readFile(path);
    unsigned char data[2] = {1, 2};
    bool found = true;
    EXPECT_EQ(NotImplemented,
              errorText<CMethodNotImplementedError>([&] { store->storeBinary(String("b"), data, 2); }));
    EXPECT_EQ(NotImplemented,
              errorText<CMethodNotImplementedError>([&] { store->loadBinary(String("a"), nullptr, &found); }));
    // The value was looked up before the call was refused, so the flag tells that 'a' exists.
    EXPECT_TRUE(found);
    EXPECT_EQ(before, readFile(path));
}

// ---------------------------------------------------------------- reading files

TEST_F(XmlValueStore, ParseErrorsNameFileAndLine) {
    // A line of '?' stands for errors that have no position to report.
    struct Case {
        char const* content;
        char const* line;
    };
    // A million elements one in the other never reach the parser, nor does
    // a document type with an internal subset.
    std::string nested;
    // Kept in a variable outside the loop because the case refers to its characters by pointer.
    for (int i = 0; i < 1000000; ++i) nested += "<a>";
    char const* const subset = "<?xml version=\"1.0\"?>\n<!DOCTYPE value-store [<!ENTITY a \"aaaa\">]>\n"
                               "<value-store Version=\"&a;\"/>\n";
    // In the first case the stray '<' stands on the third line. An empty file and one of blanks
    // are errors too, unlike a missing file.
    for (Case const& c : {Case{"<a>\n<b>\n<c x=\"1\" <\n</a>\n", "3"}, Case{"", "?"}, Case{"   \n  \n", "?"},
                          Case{nested.c_str(), "?"}, Case{subset, "?"}}) {
        writeFile(path, c.content);
        // The message names the file without its folder.
        EXPECT_EQ(std::string("XML Parse Error in file 'settings.xml', line ") + c.line + ".",
                  errorText<CParseError>([&] { open(); }))
            << std::string(c.content).substr(0, 40);
        P<CXmlValueStoreFactory> factory = newObj<CXmlValueStoreFactory>();
        // The factory passes the error on and does not answer null, which a caller would take for
        // a file it does not handle.
        EXPECT_THROW(factory->openValueStore(*fileURI(path), 1), CParseError);
    }
}

// A file of more values, sub-stores and texts than settings hold never
// reaches the parser, and the error says so; one at the limit opens.
TEST_F(XmlValueStore, AFileOfMoreNodesThanSettingsHoldIsRefusedSayingSo) {
    // The root element and its attribute count as two, so the loop starts at 2 and adds limit - 2
    // elements: the file holds exactly the permitted number.
    size_t const limit = XmlValueStoreLimits.maxNodes;
    std::string at = "<value-store a=\"1\">";
    for (size_t i = 2; i < limit; ++i) at += "<s/>";
    at += "</value-store>";
    writeFile(path, at);
    EXPECT_EQ("1", utf8(open()->loadString(String("a"), String(""), nullptr)));
    // The closing tag '</value-store>' has 14 characters. It is cut off and put back after one
    // more element, which makes limit + 1 nodes.
    writeFile(path, at.substr(0, at.size() - 14) + "<s/></value-store>");
    EXPECT_EQ("XML Parse Error in file 'settings.xml', line ?. It holds more than " + std::to_string(limit) +
                  " elements, attributes and texts.",
              errorText<CParseError>([&] { open(); }));
}

TEST_F(XmlValueStore, ForeignFilesAreKept) {
    // Another root name, a declaration, a comment and text stay as they were.
    writeFile(path, "<?xml version=\"1.0\" ?>\n<!-- note -->\n<settings a=\"1\">\n    <s>text</s>\n</settings>\n");
    P<CXmlValueStore> store = open();
    EXPECT_EQ("1", utf8(store->loadString(String("a"), String(nil), nullptr)));
    // The new attribute goes after the existing one, and the root keeps its own name, since a
    // store takes whatever root element it finds.
    store->storeString(String("b"), String("2"));
    EXPECT_EQ("<?xml version=\"1.0\" ?>\n<!-- note -->\n<settings a=\"1\" b=\"2\">\n    <s>text</s>\n</settings>\n",
              readFile(path));
    EXPECT_EQ(0, xmllint(path));

    // A declaration alone gets its element in memory, and on disk with the first change.
    writeFile(path, "<?xml version=\"1.0\" ?>\n");
    P<CXmlValueStore> bare = open();
    // Opening adds the missing root element in memory but leaves the file alone until something is
    // stored.
    EXPECT_EQ("<?xml version=\"1.0\" ?>\n", readFile(path));
    bare->storeInt(String("n"), 1);
    EXPECT_EQ("<?xml version=\"1.0\" ?>\n<value-store n=\"1\" />\n", readFile(path));
}

// The declaration a loaded file brought is written as this writer writes the
// file (XML 1.0, UTF-8), so that every reader takes the file again.
TEST_F(XmlValueStore, SavedDeclarationsSayWhatTheWriterWrites) {
    // An encoding that does not match the output is replaced by UTF-8, and a version or standalone
    // value that makes no sense is mended or dropped. A declaration that already fits keeps its
    // spelling, 'utf-8' in small letters included.
    struct {
        char const* read;
        char const* written;
    } const cases[] = {
        {"<?xml version=\"1.0\" encoding=\"&quot;\"?>", "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>"},
        {"<?xml version=\"&quot;\" standalone=\"&quot;\"?>", "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>"},
        {"<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>",
         "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>"},
    };
    for (auto const& c : cases) {
        // The bytes E9 are Latin-1 for 'é' and not valid UTF-8. They are expected to come out as
        // C3 A9, in agreement with the declaration written.
        writeFile(path, std::string(c.read) + "\n<value-store a=\"\xE9t\xE9\" />\n");
        open()->storeString(String("b"), String("2"));
        EXPECT_EQ(std::string(c.written) + "\n<value-store a=\"\xC3\xA9t\xC3\xA9\" b=\"2\" />\n", readFile(path))
            << c.read;
        EXPECT_EQ(0, xmllint(path)) << c.read;
        P<CXmlValueStore> again = open();
        EXPECT_EQ("été", utf8(again->loadString(String("a"), String(nil), nullptr))) << c.read;
        EXPECT_EQ("2", utf8(again->loadString(String("b"), String(nil), nullptr))) << c.read;
    }
}

TEST_F(XmlValueStore, Utf8WithLatin1Fallback) {
    P<CXmlValueStore> store = open();
    store->storeString(String("name"), str("café €"));
    EXPECT_EQ("<value-store name=\"caf\xC3\xA9 \xE2\x82\xAC\" />\n", readFile(path));
    EXPECT_EQ("café €", utf8(open()->loadString(String("name"), String(nil), nullptr)));

    // Written by hand in Latin-1, names and values.
    writeFile(path, "<value-store caf\xE9=\"na\xEFve\" ok=\"\xC3\xA9 and \xE9\" />\n");
    P<CXmlValueStore> old = open();
    EXPECT_EQ("naïve", utf8(old->loadString(str("café"), String(nil), nullptr)));
    EXPECT_EQ("é and é", utf8(old->loadString(String("ok"), String(nil), nullptr)));
    EXPECT_EQ((std::vector<std::string>{"café", "ok"}), names(old->getValueNameEnum()));
    // Saved again, everything is UTF-8.
    old->storeString(str("café"), str("naïve"));
    // The untouched value 'ok' is converted along with the stored one, because the whole document
    // is written anew.
    EXPECT_EQ("<value-store caf\xC3\xA9=\"na\xC3\xAFve\" ok=\"\xC3\xA9 and \xC3\xA9\" />\n", readFile(path));
    EXPECT_EQ(0, xmllint(path));
}

TEST_F(XmlValueStore, ReloadKeepsTheDocumentWhenTheFileIsBrokenOrGone) {
    P<CXmlValueStore> store = open();
    store->storeString(String("a"), String("1"));
    P<IValueStore> sub = store->openSubStore(String("s"), 2);
    sub->storeString(String("x"), String("y"));

    writeFile(path, "<value-store a=\"2\"");
    // The failed parse must not touch the loaded document, so the values and the open sub-store go
    // on working.
    EXPECT_THROW(store->reload(), CParseError);
    EXPECT_EQ("1", utf8(store->loadString(String("a"), String(nil), nullptr)));
    EXPECT_EQ("y", utf8(sub->loadString(String("x"), String(nil), nullptr)));

    unlink(path.c_str());
    // A missing file is no error here: the document in memory stays, and the sub-store opened
    // before can still be used and reloaded.
    store->reload();
    EXPECT_EQ("1", utf8(store->loadString(String("a"), String(nil), nullptr)));
    EXPECT_NO_THROW(sub->reload());

    // A reload that reads the file replaces the document: older sub-stores are spent.
    writeFile(path, "<value-store a=\"3\"><s x=\"z\" /></value-store>");
    store->reload();
    EXPECT_EQ("3", utf8(store->loadString(String("a"), String(nil), nullptr)));
    // The element behind the old object belonged to the replaced document. The object reports this
    // with an error and does not look the name up again; the caller has to open the sub-store
    // anew.
    EXPECT_THROW(sub->loadString(String("x"), String(nil), nullptr), CInvalidObjectStateError);
    P<IValueStore> fresh = store->openSubStore(String("s"), 1);
    ASSERT_FALSE(fresh.isNull());
    EXPECT_EQ("z", utf8(fresh->loadString(String("x"), String(nil), nullptr)));
}

TEST_F(XmlValueStore, DeletedSubStoresAreSpent) {
    P<CXmlValueStore> store = open();
    P<IValueStore> outer = store->openSubStore(String("outer"), 2);
    P<IValueStore> inner = outer->openSubStore(String("inner"), 2);
    P<IValueStore> other = store->openSubStore(String("other"), 2);
    store->deleteSubStore(String("outer"));
    EXPECT_THROW(outer->storeInt(String("n"), 1), CInvalidObjectStateError);
    // Deleting an element also ends the stores opened below it, even those that were not named in
    // the call. A neighbouring sub-store is not affected.
    EXPECT_THROW(inner->valueExists(String("n")), CInvalidObjectStateError);
    other->storeInt(String("n"), 1);
    EXPECT_EQ("<value-store>\n    <other n=\"1\" />\n</value-store>\n", readFile(path));
}

TEST_F(XmlValueStore, StoreWithoutURI) {
    P<CXmlValueStore> store = newObj<CXmlValueStore>(CURI(), 1);
    // The value is set before the save is tried. The call throws for want of a URI, yet the value
    // is in memory and can be read.
    EXPECT_EQ("CXmlValueStore.flushChanges: No URI given",
              errorText<CException>([&] { store->storeString(String("a"), String("1")); }));
    EXPECT_EQ("1", utf8(store->loadString(String("a"), String(nil), nullptr)));
    // Given a URI later, the next flush writes what is in memory.
    store->setURI(CURI(*fileURI(path)));
    store->flushChanges();
    EXPECT_EQ("<value-store a=\"1\" />\n", readFile(path));
    P<IValueStore> sub = store->openSubStore(String("s"), 2);
    // A URI belongs to the root store; a sub-store refuses to take one.
    EXPECT_THROW(dynamic_cast<CXmlValueStore*>(sub.get())->setURI(CURI()), CInvalidObjectStateError);
}

// ---------------------------------------------------------------- failed saves

// Records the messages of the framework's log manager between start and stop.
class CLogRecorder : public CObject, public virtual ILog {
public:
    // Registers this object with the global log manager, so a start has to be paired with a stop,
    // or later tests would keep sending messages here.
    void start() { ILogManager::getGlobalInstance()->addLog(String(nil), this); }
    void stop() { ILogManager::getGlobalInstance()->removeLog(String(nil), this); }
    // The level is ignored and 0 is reported, so messages of low levels are not held back by this
    // log.
    void setMinLogLevel(int) override {}
    int getMinLogLevel() const override { return 0; }
    void log(int level, String const& category, String const& text, long long) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Joins the parts into one line such as '3 zuvo: text', where 3 is the level logError
        // passes. The time is left out, as it could not be compared with a fixed text.
        m_entries.push_back(std::to_string(level) + " " + utf8(category) + ": " + utf8(text));
    }
    void logDebug(String const& c, String const& t) override { log(0, c, t, -1); }
    void logInfo(String const& c, String const& t) override { log(1, c, t, -1); }
    void logWarning(String const& c, String const& t) override { log(2, c, t, -1); }
    void logError(String const& c, String const& t) override { log(3, c, t, -1); }
    std::vector<std::string> entries() const {
        // Returns a copy made under the lock, so the caller can compare it while further messages
        // arrive.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries;
    }

private:
    // Mutable because the const method that reads the entries has to lock it too.
    mutable std::mutex m_mutex;
    std::vector<std::string> m_entries;
};

TEST_F(XmlValueStore, FailedSaveKeepsTheOldFileAndTheChange) {
    P<CXmlValueStore> store = open();
    store->storeString(String("a"), String("1"));
    std::string const before = readFile(path);
    P<CLogRecorder> log = newObj<CLogRecorder>();
    log->start();

    // Files may not grow beyond a few bytes: the save fails while writing.
    struct rlimit previous;
    getrlimit(RLIMIT_FSIZE, &previous);
    struct rlimit small = previous;
    // The limit is the size of the present file, 22 bytes, so the longer new text cannot be
    // written completely. Lowering the soft limit alone lets the process raise it again
    // afterwards.
    small.rlim_cur = before.size();
    // By default this signal ends the process. When it is ignored, the write fails with EFBIG,
    // which the store can handle and report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_NO_THROW(store->storeString(String("b"), String("a longer value than the file may hold")));
    // Put back before any check runs, because the limit holds for every file the process writes,
    // and a redirected test log is one of them.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);

    log->stop();
    EXPECT_EQ(before, readFile(path));
    // The temporary file of the failed save has to be gone as well.
    EXPECT_EQ(std::vector<std::string>{"settings.xml"}, listFolder(folder));
    // Reported where the program's log goes, with the cause.
    std::vector<std::string> const expected = {"3 zuvo: CXmlValueStore: cannot save '" + path + "': " +
                                               std::strerror(EFBIG)};
    EXPECT_EQ(expected, log->entries());
    // The change is kept and written by the next flush.
    store->flushChanges();
    EXPECT_EQ("<value-store a=\"1\" b=\"a longer value than the file may hold\" />\n", readFile(path));
}

TEST_F(XmlValueStore, ReadOnlyFolderKeepsTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root";
    P<CXmlValueStore> store = open();
    store->storeString(String("a"), String("1"));
    std::string const before = readFile(path);
    // The folder takes no new files, but the old file itself could still be written. Its unchanged
    // text therefore shows that the store does not fall back to writing in place.
    chmod(folder.c_str(), 0555);
    EXPECT_NO_THROW(store->storeString(String("a"), String("2")));
    // Permissions are restored before the checks, so the flush below can succeed and the folder
    // can be cleaned up.
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(before, readFile(path));
    // The failed save threw no error, and the new value stays in memory for the flush that
    // follows.
    EXPECT_EQ("2", utf8(store->loadString(String("a"), String(nil), nullptr)));
    store->flushChanges();
    EXPECT_EQ("<value-store a=\"2\" />\n", readFile(path));
}

TEST_F(XmlValueStore, ReadOnlyFileIsNotReplaced) {
    P<CXmlValueStore> store = open();
    store->storeString(String("a"), String("1"));
    std::string const before = readFile(path);
    // Replacing a file by renaming needs write permission on the folder and not on the file, so
    // the store has to respect the file's own mode by itself. The error it reports is EACCES.
    chmod(path.c_str(), 0444);
    P<CLogRecorder> log = newObj<CLogRecorder>();
    log->start();
    EXPECT_NO_THROW(store->storeString(String("a"), String("2")));
    log->stop();
    chmod(path.c_str(), 0644);
    EXPECT_EQ(before, readFile(path));
    EXPECT_EQ(std::vector<std::string>{"settings.xml"}, listFolder(folder));
    std::vector<std::string> const expected = {"3 zuvo: CXmlValueStore: cannot save '" + path + "': " +
                                               std::strerror(EACCES)};
    EXPECT_EQ(expected, log->entries());
}

TEST_F(XmlValueStore, OpeningRemovesTemporariesOfInterruptedSaves) {
    writeFile(path, "<value-store a=\"1\" />\n");
    // A hidden name made of the file's name, eight hex digits and '.tmp'; opening the store is
    // expected to recognise this pattern.
    std::string const stale = folder + "/.settings.xml.0badf00d.tmp";
    writeFile(stale, "<value-sto");
    struct timeval old[2];
    gettimeofday(&old[0], nullptr);
    // Both times, last access and last change, are set back by an hour so that the file looks like
    // one left behind earlier.
    old[0].tv_sec -= 3600;
    old[1] = old[0];
    ASSERT_EQ(0, utimes(stale.c_str(), old));
    P<CXmlValueStore> store = open();
    EXPECT_EQ(std::vector<std::string>{"settings.xml"}, listFolder(folder));
    EXPECT_EQ("1", utf8(store->loadString(String("a"), String(nil), nullptr)));
}

TEST_F(XmlValueStore, SaveKeepsPermissionsAndLinks) {
    writeFile(path, "<value-store />\n");
    chmod(path.c_str(), 0640);
    std::string const link = folder + "/link.xml";
    ASSERT_EQ(0, symlink(path.c_str(), link.c_str()));
    // Opened through the link, so the save has to reach the target: replacing the path as given
    // would put a plain file where the link was.
    P<CXmlValueStore> store = newObj<CXmlValueStore>(CURI(*fileURI(link)), 1);
    store->storeInt(String("n"), 1);
    struct stat info;
    // lstat looks at the link itself, while the stat call below follows it to the file whose mode
    // was set.
    ASSERT_EQ(0, lstat(link.c_str(), &info));
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(0, stat(path.c_str(), &info));
    // The mask drops the file type and leaves the permission bits, which must still be 0640 after
    // the file was replaced.
    EXPECT_EQ(0640u, info.st_mode & 07777);
    EXPECT_EQ("<value-store n=\"1\" />\n", readFile(path));
}

} // namespace

// Names spelt in files the store did not write (or in the "__95__" form an
// earlier version wrote for names that hold escapes) are each listed under a
// name that loads, stores, opens and deletes them, and stay as they are
// spelt in the file.
TEST_F(XmlValueStore, EveryListedNameOfAFileFindsItsEntry) {
    // The first name is the spelling in the file, the second the one the store lists. '__L__' in
    // front is dropped just where the rest could not begin a name: '__L__1' lists as '1', but
    // '__L__x' stays whole. 'a__95____95__b' lists as 'a__b', which the store itself would have
    // written without escapes.
    struct Case {
        char const* stored;
        char const* listed;
    } const cases[] = {
        {"a__L__b", "a__L__b"}, {"__L__", "__L__"}, {"__L____L__", "__L____L__"}, {"__L__x", "__L__x"},
        {"__L__1", "1"}, {"__L__-5", "-5"}, {"a__95__b", "a_b"}, {"a__95____95__b", "a__b"},
        {"x__32__y", "x y"}, {"__L____32__1", "__L__ 1"}, {"\xC3\xA9__L__", "\xC3\xA9__L__"},
        {"a__95____95__L__95____95__b", "a__L__b"}, {"__L__1__95____95__L__95____95__", "1__L__"},
        {"__95____95__L__95____95__", "__L__"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.stored);
        std::string const name = c.stored;
        // The attribute and the element have the same spelling, so values and sub-stores are
        // checked against one rule.
        writeFile(path,
                  "<value-store " + name + "=\"v\" other=\"o\">\n    <" + name + " inner=\"1\" />\n</value-store>\n");
        P<CXmlValueStore> store = open();
        EXPECT_EQ((std::vector<std::string>{c.listed, "other"}), names(store->getValueNameEnum()));
        EXPECT_EQ(std::vector<std::string>{c.listed}, names(store->getSubStoreNameEnum()));
        String const listed = str(c.listed);
        bool found = false;
        EXPECT_EQ("v", utf8(store->loadString(listed, String(""), &found)));
        EXPECT_TRUE(found);
        EXPECT_TRUE(store->valueExists(listed));
        // Flag 0 is enough to open a sub-store that already exists.
        P<IValueStore> sub = store->openSubStore(listed, 0);
        ASSERT_FALSE(sub.isNull());
        EXPECT_EQ(1, sub->loadInt(String("inner"), 0, nullptr));
        // A change keeps the entry and its spelling.
        store->storeString(listed, String("w"));
        EXPECT_EQ("<value-store " + name + "=\"w\" other=\"o\">\n    <" + name + " inner=\"1\" />\n</value-store>\n",
                  readFile(path));
        // Both calls use the listed name, and the final text shows that the entries under the
        // file's own spelling are gone while the other value stays.
        store->deleteValue(listed);
        store->deleteSubStore(listed);
        EXPECT_EQ("<value-store other=\"o\" />\n", readFile(path));
        EXPECT_FALSE(store->valueExists(listed));
        EXPECT_FALSE(store->subStoreExists(listed));
    }
}

// A document type that TinyXML ends at its first '>' with a quote still open
// is read up to there, and the file written back with values that hold
// quotes and '[' reads again; a subset inside the node is refused.
TEST_F(XmlValueStore, AForeignDocumentTypeIsWrittenBackReadable) {
    // A quote is left open in each of these, so a reader that waits for its partner could take the
    // quotes of the attributes below as part of the node.
    for (char const* head : {"<!DOCTYPE\">", "<!DOCTYPE value-store SYSTEM 'a>", "<!doctype x \"y\" '>"}) {
        SCOPED_TRACE(head);
        writeFile(path, std::string(head) + "\n<value-store a=\"1\" />\n");
        P<CXmlValueStore> store = open();
        // Written in double quotes, and in single ones (the text holds a
        // double quote).
        store->storeString(String("b"), String("[x]"));
        store->storeString(String("c"), String("[\"x\"] it's"));
        // A position of 0 means that the file starts with this text. The comparison stops at the
        // opening single quote of the last value, whose full text is checked after loading.
        EXPECT_EQ(0u, readFile(path).find(std::string(head) + "\n<value-store a=\"1\" b=\"[x]\" c='"))
            << readFile(path);
        P<CXmlValueStore> again = open();
        EXPECT_EQ("1", utf8(again->loadString(String("a"), String(""), nullptr)));
        EXPECT_EQ("[x]", utf8(again->loadString(String("b"), String(""), nullptr)));
        EXPECT_EQ("[\"x\"] it's", utf8(again->loadString(String("c"), String(""), nullptr)));
    }
    // The quotes are balanced here and the bracket lies inside the node, so this is a real
    // internal subset and loading throws.
    writeFile(path, "<!DOCTYPE x SYSTEM \"a\" [<!ENTITY e \"v\">]>\n<value-store a=\"&e;\" />\n");
    EXPECT_THROW(open(), CParseError);
}
