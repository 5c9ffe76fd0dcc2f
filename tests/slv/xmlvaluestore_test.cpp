// The XML settings store: its file, its number and boolean texts, broken
// files and refused names.
#include <clocale>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/xml/xml.h>

#include "slv/XmlValueStore.h"
#include "support.h"
#include "zuvo/core/Errors.h"

using namespace slvtest;
using slv::CXmlValueStore;
using zuvo::P;
using zuvo::String;

namespace {

// Gives each test a new folder and the path of a settings file in it that does not exist yet.
// Tests work through a store and then look at the file itself, so that what is in memory can't
// hide what was not saved.
class XmlValueStoreTest : public testing::Test {
protected:
    void SetUp() override {
        m_folder = newFolder("xml");
        m_path = m_folder + "/settings.xml";
    }
    // Runs after a failed assertion too, when there may be no file at all. A test must therefore
    // end with a file written by the store, not with broken content of its own.
    void TearDown() override {
        // Every file the store wrote is XML that others read.
        if (exists(m_path)) expectXmllintReads(m_path);
    }

    P<CXmlValueStore> open() const { return zuvo::newObj<CXmlValueStore>(wxFileName(wxString::FromUTF8(m_path))); }
    // The content has to be on disk before the store is opened, since an open store does not look
    // at the file again.
    P<CXmlValueStore> openWith(std::string const& content) const {
        writeFile(m_path, content);
        return open();
    }

    // The root element's name and its attributes in order, as "name=value".
    std::vector<std::string> rootOfFile() const {
        // Parses the file anew instead of asking the store. The attributes are a linked list in
        // file order, so moved or added ones show. The text for a failed load can't be an
        // element's name and so matches no expectation.
        wxXmlDocument document;
        if (!document.Load(wxString::FromUTF8(m_path)) || document.GetRoot() == nullptr) return {"<no document>"};
        std::vector<std::string> out{utf8(document.GetRoot()->GetName())};
        for (wxXmlAttribute* a = document.GetRoot()->GetAttributes(); a != nullptr; a = a->GetNext()) {
            out.push_back(utf8(a->GetName()) + "=" + utf8(a->GetValue()));
        }
        return out;
    }

    std::string m_folder;
    std::string m_path;
};

using Root = std::vector<std::string>;

// The process's numeric locale for one scope.
class CNumericLocale {
public:
    // With a null name setlocale only reports the current locale. The answer is copied into a
    // string because the next call may overwrite the buffer it points to.
    explicit CNumericLocale(char const* name) : m_saved(std::setlocale(LC_NUMERIC, nullptr)) {
        // Null means that the locale is not installed; the old one then stays in force and ok()
        // tells the test.
        m_ok = std::setlocale(LC_NUMERIC, name) != nullptr;
    }
    ~CNumericLocale() { std::setlocale(LC_NUMERIC, m_saved.c_str()); }
    bool ok() const { return m_ok; }

private:
    std::string m_saved;
    bool m_ok;
};

} // namespace

TEST_F(XmlValueStoreTest, TheFirstStoreMakesAConfigRootWithOneAttribute) {
    P<CXmlValueStore> store = open();
    // Opening alone writes nothing; the file comes with the first stored value.
    EXPECT_FALSE(exists(m_path));
    store->storeInt(String("x"), 5);
    EXPECT_EQ(rootOfFile(), (Root{"config", "x=5"}));
    EXPECT_NE(readFile(m_path).find("encoding=\"UTF-8\""), std::string::npos);
}

// Storing a name again removes its attribute and appends the new one: a, b becomes b, a. The type
// is not kept either, as a was a number and is now the text "false".
TEST_F(XmlValueStoreTest, StoringAgainMovesTheAttributeToTheEnd) {
    P<CXmlValueStore> store = open();
    store->storeInt(String("a"), 1);
    store->storeString(String("b"), String("two"));
    store->storeBool(String("a"), false);
    EXPECT_EQ(rootOfFile(), (Root{"config", "b=two", "a=false"}));
    EXPECT_EQ(utf8(store->loadString(String("a"), String(""), nullptr)), "false");
}

// Only the word "true" counts as true. "1", "yes" and the empty text are false but still found, so
// the default is not used for them.
TEST_F(XmlValueStoreTest, BooleansReadTrueInAnyLetterCase) {
    P<CXmlValueStore> store = openWith("<config a=\"TRUE\" b=\"True\" c=\"1\" d=\"yes\" e=\"\"/>");
    struct SCase {
        char const* name;
        bool value;
    };
    for (SCase const c : {SCase{"a", true}, {"b", true}, {"c", false}, {"d", false}, {"e", false}}) {
        bool found = false;
        // The default is the opposite of the expected value, so an answer that merely handed back
        // the default would fail.
        EXPECT_EQ(store->loadBool(String(c.name), !c.value, &found), c.value) << c.name;
        EXPECT_TRUE(found) << c.name;
    }
}

TEST_F(XmlValueStoreTest, DoublesAreWrittenWithAPointInEveryLocale) {
    CNumericLocale german("de_DE.UTF-8");
    // Without a locale that has a decimal comma the test would prove nothing, so a missing one is
    // a failure and not a skip.
    ASSERT_TRUE(german.ok());
    P<CXmlValueStore> store = open();
    store->storeDouble(String("half"), 2.5);
    store->storeDouble(String("big"), 1234567.0);
    store->storeDouble(String("small"), 0.0001);
    // Six significant digits are kept: 1234567 is written as 1.23457e+06 and reads back as
    // 1234570, so storing a double can lose digits.
    EXPECT_EQ(rootOfFile(), (Root{"config", "half=2.5", "big=1.23457e+06", "small=0.0001"}));
    bool found = false;
    EXPECT_EQ(store->loadDouble(String("half"), 0, &found), 2.5);
    EXPECT_TRUE(found);
    EXPECT_EQ(store->loadDouble(String("big"), 0, &found), 1234570.0);
}

// The loads differ on bad text: loadInt and loadDouble give the default and clear found, while
// loadInt64 throws and leaves found as it was. A decimal comma is accepted when reading a double,
// though never written.
TEST_F(XmlValueStoreTest, NumberTextsThatDoNotParse) {
    P<CXmlValueStore> store = openWith("<config comma=\"2,5\" bad=\"12x\" empty=\"\" big=\"5000000000\"/>");
    bool found = false;
    EXPECT_EQ(store->loadDouble(String("comma"), 0, &found), 2.5);
    EXPECT_TRUE(found);
    // Set to true before each load, so that a false afterwards must have been written by that
    // load.
    found = true;
    EXPECT_EQ(store->loadInt(String("bad"), 7, &found), 7);
    EXPECT_FALSE(found);
    found = true;
    EXPECT_EQ(store->loadDouble(String("bad"), 7.5, &found), 7.5);
    EXPECT_FALSE(found);
    found = true;
    EXPECT_EQ(store->loadDouble(String("empty"), 7.5, &found), 7.5);
    EXPECT_FALSE(found);
    // Outside the range of int: not found either.
    found = true;
    // 5000000000 is above 2147483647, the largest 32-bit int. It is refused rather than cut off;
    // loadInt64 below reads the same text in full.
    EXPECT_EQ(store->loadInt(String("big"), 7, &found), 7);
    EXPECT_FALSE(found);
    found = true;
    try {
        store->loadInt64(String("bad"), 7, &found);
        ADD_FAILURE() << "no parse error";
    } catch (zuvo::CParseError const& e) {
        EXPECT_EQ(utf8(e.getText()), "Error parsing integer.");
    }
    EXPECT_TRUE(found) << "found was changed";
    EXPECT_EQ(store->loadInt64(String("big"), 0, &found), 5000000000LL);
}

// Only a store without a usable file makes a "config" root. A loaded root keeps its name, and
// child elements the store has no use for are written back.
TEST_F(XmlValueStoreTest, ALoadedRootKeepsItsNameAndEverythingElse) {
    P<CXmlValueStore> store =
        openWith("<?xml version=\"1.0\"?>\n<settings a=\"1\" b=\"x\"><child keep=\"me\">text</child></settings>\n");
    bool found = false;
    EXPECT_EQ(store->loadInt(String("a"), 0, &found), 1);
    EXPECT_TRUE(found);
    EXPECT_EQ(utf8(store->loadString(String("b"), String(""), &found)), "x");
    store->storeInt(String("c"), 3);
    EXPECT_EQ(rootOfFile(), (Root{"settings", "a=1", "b=x", "c=3"}));
    std::string const written = readFile(m_path);
    EXPECT_NE(written.find("<child keep=\"me\">text</child>"), std::string::npos) << written;
    // The backup is for files that could not be read; this one could.
    EXPECT_FALSE(exists(m_path + ".bak"));
}

TEST_F(XmlValueStoreTest, ABrokenFileReadsAsDefaultsAndSurvivesAsBackup) {
    std::string const broken = "<config a=\"1\"><unclosed></config>";
    P<CXmlValueStore> store = openWith(broken);
    bool found = true;
    // The attribute a stands before the error, yet the default comes back: nothing is taken from a
    // file that fails to parse.
    EXPECT_EQ(store->loadInt(String("a"), 9, &found), 9);
    EXPECT_FALSE(found);
    // Reading leaves the disk alone. The copy is made by the first save, just before the broken
    // content would be lost.
    EXPECT_FALSE(exists(m_path + ".bak"));
    store->storeInt(String("b"), 2);
    EXPECT_EQ(readFile(m_path + ".bak"), broken);
    EXPECT_EQ(rootOfFile(), (Root{"config", "b=2"}));
    // Taken once: later saves leave the backup alone.
    writeFile(m_path + ".bak", "older");
    store->storeInt(String("c"), 3);
    EXPECT_EQ(readFile(m_path + ".bak"), "older");
    EXPECT_EQ(rootOfFile(), (Root{"config", "b=2", "c=3"}));
}

TEST_F(XmlValueStoreTest, EmptyAndRootlessFilesAreKeptToo) {
    for (std::string const& content : {std::string(), std::string("<?xml version=\"1.0\"?>\n"), std::string("plain")}) {
        // The rounds share one path, so the backup of the round before has to go; otherwise it
        // would be kept and this round's content never copied.
        std::filesystem::remove(m_path + ".bak");
        P<CXmlValueStore> store = openWith(content);
        store->storeInt(String("x"), 1);
        EXPECT_EQ(readFile(m_path + ".bak"), content);
        EXPECT_EQ(rootOfFile(), (Root{"config", "x=1"}));
    }
}

// A file of more nodes than settings hold is refused like a broken one; one
// at the limit reads.
TEST_F(XmlValueStoreTest, AFileOfMoreNodesThanSettingsHoldReadsAsDefaultsAndSurvivesAsBackup) {
    std::string at = "<config a=\"1\">";
    // Adds maxNodes - 2 empty elements, which makes maxNodes - 1 with the root. For a limit of 10,
    // i runs from 2 to 9: eight elements and the root.
    for (size_t i = 2; i < slv::SettingsXmlLimits.maxNodes; ++i) at += "<s/>";
    at += "</config>";
    bool found = false;
    EXPECT_EQ(openWith(at)->loadInt(String("a"), 9, &found), 1);
    EXPECT_TRUE(found);
    // The closing tag "</config>" is 9 characters long. It is cut off, one more element added and
    // the tag put back, so the two files differ by a single element.
    std::string const beyond = at.substr(0, at.size() - 9) + "<s/></config>";
    P<CXmlValueStore> store = openWith(beyond);
    EXPECT_EQ(store->loadInt(String("a"), 9, &found), 9);
    EXPECT_FALSE(found);
    store->storeInt(String("b"), 2);
    EXPECT_EQ(readFile(m_path + ".bak"), beyond);
    EXPECT_EQ(rootOfFile(), (Root{"config", "b=2"}));
}

// White space that starts a text stays whole when the file is written back,
// in every encoding: expat hands a text it converts in pieces of 1 KiB, and
// 1,100 blanks before a character kept 77 of them.
TEST_F(XmlValueStoreTest, WhiteSpaceStartingATextIsWrittenBackWholeInEveryEncoding) {
    std::string const white(1100, ' ');
    std::string const body = "<config a=\"1\"><note>" + white + "x</note></config>";
    // The two bytes are the byte order mark of little-endian UTF-16.
    std::string utf16 = "\xff\xfe";
    // Each ASCII character becomes its own byte followed by a zero byte. Adding body makes the
    // range a std::string, so the literal's closing null is not part of it.
    for (char c : "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + body) {
        utf16 += c;
        utf16 += '\0';
    }
    for (std::string const& content :
         {utf16, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + body,
          "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + body, "<?xml version=\"1.0\"?>" + body}) {
        SCOPED_TRACE(content.substr(0, 40));
        P<CXmlValueStore> store = openWith(content);
        store->storeInt(String("b"), 2);
        EXPECT_EQ(rootOfFile(), (Root{"config", "a=1", "b=2"}));
        // The search is for one byte per character, so the file that came in as UTF-16 must not go
        // back out as UTF-16.
        EXPECT_NE(readFile(m_path).find("<note>" + white + "x</note>"), std::string::npos) << readFile(m_path);
    }
}

TEST_F(XmlValueStoreTest, InvalidUtf8ReadsAsLatin1) {
    // The lone byte E9 is no UTF-8 and is read as Latin-1, which makes it C3 A9 in UTF-8. The
    // valid pair C3 BC in the same file stays one character, so the fallback does not spoil the
    // texts that are good.
    P<CXmlValueStore> store = openWith("<config name=\"caf\xe9\" ok=\"\xc3\xbc\"/>");
    bool found = false;
    EXPECT_EQ(utf8(store->loadString(String("name"), String(""), &found)), "caf\xc3\xa9");
    EXPECT_TRUE(found);
    EXPECT_EQ(utf8(store->loadString(String("ok"), String(""), &found)), "\xc3\xbc");
    store->storeInt(String("x"), 1);
    // Such a file counts as readable, so no backup is taken, and the next save turns it into
    // proper UTF-8.
    EXPECT_FALSE(exists(m_path + ".bak"));
    EXPECT_EQ(rootOfFile(), (Root{"config", "name=caf\xc3\xa9", "ok=\xc3\xbc", "x=1"}));
}

TEST_F(XmlValueStoreTest, NamesThatAreNoXmlNamesAreRefusedBeforeAnythingChanges) {
    P<CXmlValueStore> store = open();
    store->storeInt(String("plain"), 1);
    std::string const before = readFile(m_path);
    for (char const* name : {"a b", "", "1a", "-a", ".a", "a<b", "a\"b", "a=b", "a&b", " a", "a/b"}) {
        try {
            store->storeInt(String(name), 2);
            ADD_FAILURE() << "'" << name << "' was taken";
        } catch (zuvo::CError const& e) {
            // The message has to carry the refused name. For the empty name find answers 0, so
            // there the check says nothing beyond the type of the error.
            EXPECT_NE(utf8(e.getText()).find(name), std::string::npos) << utf8(e.getText());
        }
        EXPECT_THROW(store->storeString(String(name), String("v")), zuvo::CError) << name;
        // Asking for a name that can't exist is no error: the answer is false, where storing
        // throws.
        EXPECT_FALSE(store->valueExists(String(name))) << name;
    }
    EXPECT_THROW(store->storeDouble(String(zuvo::nil), 1.0), zuvo::CError);
    // The whole file is compared, so a refused store must not even have saved the same values
    // again in another form.
    EXPECT_EQ(readFile(m_path), before);
    // Plain names go into the file unchanged, unlike the framework's store.
    for (char const* name : {"a-b", "_x", "a.b", "x1", "\xc3\xa4ppel"}) {
        // Hyphen, dot and digit are fine after the first character, where the list above refuses
        // them. The name is converted from UTF-8 explicitly because the last one starts with a
        // letter outside ASCII.
        store->storeInt(zuvo::toStringObjectFromUTF8(name, -1), 3);
    }
    EXPECT_EQ(rootOfFile(), (Root{"config", "plain=1", "a-b=3", "_x=3", "a.b=3", "x1=3", "\xc3\xa4ppel=3"}));
}

TEST_F(XmlValueStoreTest, TextsXmlCannotCarryAreRefused) {
    P<CXmlValueStore> store = open();
    store->storeString(String("kept"), String("1"));
    std::string const before = readFile(m_path);
    // Two control characters and U+FFFE, none of which XML 1.0 allows even as a character
    // reference. The first literal is split because "\x01b" would be read as the single escape 1B.
    for (char const* text : {"a\x01" "b", "\x1f", "\xef\xbf\xbe"}) {
        EXPECT_THROW(store->storeString(String("v"), zuvo::toStringObjectFromUTF8(text, -1)), zuvo::CError);
    }
    EXPECT_FALSE(store->valueExists(String("v")));
    EXPECT_EQ(readFile(m_path), before);
}

TEST_F(XmlValueStoreTest, AnOpenStoreDoesNotSeeChangesFromOutside) {
    P<CXmlValueStore> store = open();
    store->storeInt(String("a"), 1);
    writeFile(m_path, "<config a=\"1\" b=\"2\"/>");
    // Neither call reads the file again, so b stays unknown to this store and is gone from the
    // file after its next save.
    store->reload();
    store->flushChanges();
    EXPECT_FALSE(store->valueExists(String("b")));
    // Its next save is the whole of its own document: the last save wins.
    store->storeInt(String("c"), 3);
    EXPECT_EQ(rootOfFile(), (Root{"config", "a=1", "c=3"}));
}

// The save has to go through the link into the real file. Putting a new file in the link's place
// would leave real.xml with the old content.
TEST_F(XmlValueStoreTest, ALinkStaysALink) {
    std::string const real = m_folder + "/real.xml";
    writeFile(real, "<config a=\"1\"/>");
    std::filesystem::create_symlink(real, m_path);
    P<CXmlValueStore> store = open();
    store->storeInt(String("b"), 2);
    EXPECT_TRUE(std::filesystem::is_symlink(m_path));
    EXPECT_NE(readFile(real).find("b=\"2\""), std::string::npos);
}

TEST_F(XmlValueStoreTest, WriteSavesTheDocumentAsAStoreDoes) {
    P<CXmlValueStore> store = openWith("<settings a=\"1\"/>");
    // With the file gone, what Write puts there can only come from the document in memory. No
    // value was changed, so it saves without waiting for a store.
    std::filesystem::remove(m_path);
    store->Write();
    EXPECT_EQ(rootOfFile(), (Root{"settings", "a=1"}));
}
