/*
 * Checks the texts, types, kept data and class relations of the library's errors, with a fake
 * localizer and a fake system service in place of the real ones. The localizer normally answers
 * with the key, so a text shows which key was looked up; useDefaults() switches to the English
 * default, and a translation set by a test comes before both. The fake system turns a file URI
 * into its path, so a message reveals whether it used the native path or the URI's text. The
 * localizer's settings are static and shared by all tests, hence the fixture that restores them.
 */
#include "zuvo/core/Errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Fakes.h"
#include "zuvo/core/Enum.h"

using namespace zuvo;
using namespace errors_test;

namespace {

// The settings are restored before and after each test, so neither an earlier test nor code
// outside this fixture sees leftover translations. The lookup counter is not reset.
class ErrorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FakeLocalizerState::answerKey = true;
        FakeLocalizerState::translations.clear();
    }
    void TearDown() override {
        FakeLocalizerState::answerKey = true;
        FakeLocalizerState::translations.clear();
    }
    // Translations are searched first, so a key that has one is still answered with the
    // translation after this call.
    static void useDefaults() { FakeLocalizerState::answerKey = false; }
};

// Returns an independent copy, so it can be called on a temporary error.
std::string text(CException const& e) {
    return utf8(e.getText());
}

std::string type(CException const& e) {
    return utf8(e.getType());
}

PT<IURI> fileURI() {
    return fakeURI("file:///home/u/a.txt", "file", "", "/home/u/a.txt");
}

// The fake system has no native path for this scheme and gives the full text if asked to, or else
// an empty string.
PT<IURI> httpURI() {
    return fakeURI("http://example.org/a.txt", "http", "example.org", "/a.txt");
}

PT<IURI> emptyURI() {
    return fakeURI("", nullptr, nullptr, nullptr);
}

} // namespace

// The tests below rely on both fakes being installed. If this one fails, look here first, as wrong
// texts elsewhere are then just a consequence.
TEST_F(ErrorsTest, FakesAreTheGlobalServices) {
    EXPECT_NE(nullptr, dynamic_cast<CFakeLocalizer*>(IStringLocalizer::getGlobalInstance().get()));
    EXPECT_NE(nullptr, dynamic_cast<CFakeSystem*>(ISystem::getGlobalInstance().get()));
}

TEST_F(ErrorsTest, FileNotFoundNamesTheNativePath) {
    useDefaults();
    P<IURI> uri = fileURI();
    CFileNotFoundError error(*uri);
    EXPECT_EQ("The file '/home/u/a.txt' was not found.", text(error));
    EXPECT_EQ("Error", type(error));
    P<IURI> kept = error.getURIImpl();
    ASSERT_NE(nullptr, kept.get());
    // The error keeps a clone of the URI it gets by reference: another object with the same text.
    // It therefore does not depend on the caller's object.
    EXPECT_NE(uri.get(), kept.get());
    EXPECT_EQ(utf8(uri->toString()), utf8(kept->toString()));

    EXPECT_EQ("The file 'http://example.org/a.txt' was not found.", text(CFileNotFoundError(*httpURI())));
    EXPECT_EQ("The file '' was not found.", text(CFileNotFoundError(*emptyURI())));
    // The path itself contains the placeholder. It must come out unchanged, so inserted text may
    // not be searched again.
    EXPECT_EQ("The file '/tmp/%FILE%.txt' was not found.",
              text(CFileNotFoundError(*fakeURI("file:///tmp/%25FILE%25.txt", "file", "", "/tmp/%FILE%.txt"))));
}

TEST_F(ErrorsTest, TranslationsKeepTheirPlaceholders) {
    // Both occurrences of the placeholder are filled, while the lower-case one stays, as the
    // search respects case. The translation is used although the fixture has the localizer answer
    // with keys.
    FakeLocalizerState::translations["zuvo.CFileNotFoundError.Desc"] = "%FILE% fehlt (%FILE%), %file% bleibt";
    EXPECT_EQ("/home/u/a.txt fehlt (/home/u/a.txt), %file% bleibt", text(CFileNotFoundError(*fileURI())));
    // A translation may leave out the placeholder; the text is then used as it stands.
    FakeLocalizerState::translations["zuvo.CFileNotFoundError.Desc"] = "Datei nicht gefunden";
    EXPECT_EQ("Datei nicht gefunden", text(CFileNotFoundError(*fileURI())));
}

TEST_F(ErrorsTest, LocalisedTextsUseTheirKeys) {
    struct Case {
        std::string name;
        std::function<std::string()> make;
        std::string key;
        std::string english;
    };
    // This case compares the reason alone, because the full text wraps it in the sentence about an
    // invalid object state.
    auto endOfEnumReason = [] {
        CEndOfEnumError error(nullptr, nullptr);
        return utf8(error.getReason());
    };
    // Each case builds its error inside a function, since the text is looked up during
    // construction and an error made in advance would keep the answer of the wrong mode. Errors
    // with and without a URI use different keys.
    std::vector<Case> cases = {
        {"end of enumeration", endOfEnumReason, "zuvo.CEndOfEnumError.desc", "end of enumeration already reached"},
        {"file not found", [] { return text(CFileNotFoundError(*fileURI())); }, "zuvo.CFileNotFoundError.Desc",
         "The file '/home/u/a.txt' was not found."},
        {"file not found, no URI", [] { return text(CFileNotFoundError()); },
         "zuvo.CFileNotFoundError.GeneralDesc", "The file was not found."},
        {"format", [] { return text(CFileFormatNotSupportedError(fileURI())); },
         "zuvo.CFileFormatNotSupportedError.Desc", "The format of file '/home/u/a.txt' is not supported."},
        {"format, no URI", [] { return text(CFileFormatNotSupportedError(nil)); },
         "zuvo.CFileFormatNotSupportedError.Desc.FileUnknown", "The file format is not supported."},
        {"corrupted", [] { return text(CFileCorruptedError(fileURI())); }, "zuvo.CFileCorruptedError.Desc",
         "The file '/home/u/a.txt' is corrupted."},
        {"corrupted, no URI", [] { return text(CFileCorruptedError()); },
         "zuvo.CFileCorruptedError.Desc.FileUnknown", "The file is corrupted."},
        {"URI type", [] { return text(CURITypeNotSupportedError(fileURI())); },
         "zuvo.CURITypeNotSupportedError.Desc", "This type of URI ('file:///home/u/a.txt') is not supported."},
        {"URI type, no URI", [] { return text(CURITypeNotSupportedError(nil)); },
         "zuvo.CURITypeNotSupportedError.GeneralDesc", "This type URI is not supported."},
        {"no such object", [] { return text(CNoSuchObjectError(nil)); }, "zuvo.CNoSuchObjectError.desc",
         "No such object."},
    };
    for (Case const& c : cases) {
        // Each case runs twice. The first run shows which key was asked for, the second which
        // English default was passed along with it.
        FakeLocalizerState::answerKey = true;
        EXPECT_EQ(c.key, c.make()) << c.name;
        FakeLocalizerState::answerKey = false;
        EXPECT_EQ(c.english, c.make()) << c.name;
    }
}

TEST_F(ErrorsTest, LookupOnceAndClonesShareTheURI) {
    P<IURI> uri = fileURI();
    // The counter runs on across tests, so the difference counts, not the absolute value.
    int before = FakeLocalizerState::lookups;
    CFileNotFoundError error(*uri);
    EXPECT_EQ(before + 1, FakeLocalizerState::lookups);
    P<CException> clone = error.cloneException();
    EXPECT_EQ(before + 1, FakeLocalizerState::lookups) << "a clone keeps the text that was looked up";
    // The caller's pointer must hold the sole reference to the clone; a higher count would keep it
    // alive for good.
    EXPECT_EQ(1, clone->getRefCount());
    CFileNotFoundError* copy = dynamic_cast<CFileNotFoundError*>(clone.get());
    ASSERT_NE(nullptr, copy);
    // Text, type and URI are compared by address: the clone refers to the same objects and copies
    // none of them. This differs from constructing the error from a URI reference, which does
    // clone the URI.
    EXPECT_EQ(error.getText().get(), copy->getText().get());
    EXPECT_EQ(error.getType().get(), copy->getType().get());
    EXPECT_EQ(P<IURI>(error.getURIImpl()).get(), P<IURI>(copy->getURIImpl()).get());
}

TEST_F(ErrorsTest, URIErrorReplacesItsPlaceholder) {
    P<IURI> uri = fileURI();
    // Both occurrences are replaced by the native path, not by the URI's text.
    CURIError withURI(String("open %URI% or %URI%"), uri);
    EXPECT_EQ("open /home/u/a.txt or /home/u/a.txt", text(withURI));
    EXPECT_EQ("Error", type(withURI));
    EXPECT_EQ("open <uri unknown>", text(CURIError(String("open %URI%"), nil)));
    // A null text gives a general message without a placeholder, yet the URI is still kept and can
    // be asked for.
    CURIError nullText(nil, uri);
    EXPECT_EQ("Unspecified error", text(nullText));
    EXPECT_NE(nullptr, P<IURI>(nullText.getURIImpl()).get());
    EXPECT_EQ(nullptr, P<IURI>(CURIError(String("x"), nil).getURIImpl()).get());
    CStreamError stream(String("read %URI%"), httpURI());
    EXPECT_EQ("read http://example.org/a.txt", text(stream));
}

TEST_F(ErrorsTest, FileNotFoundWithoutURI) {
    useDefaults();
    CFileNotFoundError error;
    EXPECT_EQ("The file was not found.", text(error));
    EXPECT_EQ("Error", type(error));
    EXPECT_EQ(nullptr, P<IURI>(error.getURIImpl()).get());
    FakeLocalizerState::translations["zuvo.CFileNotFoundError.GeneralDesc"] = "lost: %URI%";
    EXPECT_EQ("lost: <uri unknown>", text(CFileNotFoundError()));
}

TEST_F(ErrorsTest, FixedTexts) {
    P<IBase> object = newObj<CEmptyEnum>();
    // Taken from the object at run time, so the expected messages match whatever text it gives
    // itself.
    std::string objectText = utf8(object->toString());
    struct Case {
        std::string name;
        // A plain pointer from new lets errors of different classes share one table. The caller
        // takes over ownership.
        std::function<CException*()> make;
        std::string type;
        std::string text;
    };
    // The localizer answers with keys here, so a text that shows up in English does not come from
    // a lookup; the end of enumeration is the one that shows its key. Null names give the same
    // message as empty ones. The stream errors quote the URI's text, not the native path. The
    // class name is built from typeid because its spelling depends on the compiler.
    std::vector<Case> cases = {
        {"invalid argument, empty names", [] { return new CInvalidArgError(String(), String(), nullptr, nullptr); },
         "Object error", "An invalid argument was passed to method 'unspecified method' of '': unspecified argument"},
        {"invalid argument, null names", [] { return new CInvalidArgError(nil, nil, nullptr, nullptr); },
         "Object error", "An invalid argument was passed to method 'unspecified method' of '': unspecified argument"},
        {"invalid argument, named",
         [&object] { return new CInvalidArgError(String("compare"), String("sort"), object, nullptr); },
         "Object error",
         "An invalid argument was passed to method 'sort' of 'object: " + objectText + "': compare"},
        {"invalid argument, type only",
         [] { return new CInvalidArgError(String("a"), String("m"), nullptr, &typeid(CEmptyEnum)); },
         "Object error",
         std::string("An invalid argument was passed to method 'm' of 'object class: ") + typeid(CEmptyEnum).name() +
             "': a"},
        {"method not implemented", [] { return new CMethodNotImplementedError(String(), nullptr, nullptr); },
         "Object error", "Method not implemented (): unspecified method."},
        {"method not implemented, named",
         [] { return new CMethodNotImplementedError(String("seek"), nullptr, nullptr); }, "Object error",
         "Method not implemented (): seek."},
        {"invalid state", [&object] { return new CInvalidObjectStateError(String("locked"), object, nullptr); },
         "Object error", "The object is in an invalid state (object: " + objectText + "): locked."},
        {"end of enumeration", [&object] { return new CEndOfEnumError(object, nullptr); }, "Object error",
         "The object is in an invalid state (object: " + objectText + "): zuvo.CEndOfEnumError.desc."},
        {"end of enumeration, no object", [] { return new CEndOfEnumError(nullptr, nullptr); }, "Object error",
         "The object is in an invalid state (): zuvo.CEndOfEnumError.desc."},
        {"end of stream", [] { return new CEndOfStreamError(); }, "Error", "Unexpected end of data stream."},
        {"end of stream, URI", [] { return new CEndOfStreamError(httpURI()); }, "Error",
         "Unexpected end of data stream (uri: 'http://example.org/a.txt')."},
        {"end of stream, URI text is not scanned",
         [] { return new CEndOfStreamError(fakeURI("x:%URI%", "x", nullptr, "%URI%")); }, "Error",
         "Unexpected end of data stream (uri: 'x:%URI%')."},
        {"stream closed", [] { return new CStreamClosedError(); }, "Error", "The stream has been closed."},
        {"stream closed, URI", [] { return new CStreamClosedError(*fileURI()); }, "Error",
         "The stream has been closed (uri: 'file:///home/u/a.txt')."},
        {"parse", [] { return new CParseError(String("Error parsing integer.")); }, "Parse error",
         "Error parsing integer."},
        {"no such object, given text", [] { return new CNoSuchObjectError(String("No factory.")); }, "Error",
         "No factory."},
        {"no such object, empty text", [] { return new CNoSuchObjectError(String()); }, "Error", ""},
        {"invalid volume", [] { return new CInvalidVolumeIDError(String("vol7")); }, "Invalid Volume ID Error",
         "Invalid volume id: vol7"},
    };
    for (Case const& c : cases) {
        // PT takes over the pointer from make(), so the error is released at the end of each
        // round, also when an expectation fails.
        PT<CException> error(c.make(), CAdoptRef());
        EXPECT_EQ(c.type, type(*error)) << c.name;
        EXPECT_EQ(c.text, text(*error)) << c.name;
        P<CException> clone = error->cloneException();
        // typeid on the dereferenced pointers gives the dynamic types. A class that inherited
        // cloneException() without its own version would produce a clone of its base and fail
        // here.
        EXPECT_EQ(typeid(*error), typeid(*clone)) << c.name;
        EXPECT_EQ(c.text, text(*clone)) << c.name;
    }
}

TEST_F(ErrorsTest, EndOfEnumerationAboutTheEnumeration) {
    P<IEnum> e = newObj<CEmptyEnum>();
    try {
        // Catching by the base class shows that a handler for invalid object states also sees the
        // end of an enumeration; the cast then confirms the exact kind.
        e->next();
        FAIL() << "no end of enumeration";
    } catch (CInvalidObjectStateError const& error) {
        EXPECT_NE(nullptr, dynamic_cast<CEndOfEnumError const*>(&error));
        EXPECT_EQ(static_cast<IBase const*>(e.get()), error.getObject());
        ASSERT_NE(nullptr, error.getObjectType());
        // The recorded type is that of the actual object, CEmptyEnum, although the call went
        // through an IEnum pointer.
        EXPECT_TRUE(*error.getObjectType() == typeid(CEmptyEnum));
        std::string t = text(error);
        std::string ending = "): zuvo.CEndOfEnumError.desc.";
        // Just the ending is compared, since the part before it contains the object's text.
        EXPECT_EQ(ending, t.substr(t.size() - ending.size()));
    }
}

TEST_F(ErrorsTest, KindsAreCaughtByTheirBases) {
    // Runs the thrower and collects the names of the classes the error can be cast to. Names come
    // in the order of the checks, so expected lists must follow that order. If nothing is thrown
    // the list stays empty, and an exception that is not a CException passes through.
    auto caughtAs = [](std::function<void()> thrower) {
        std::vector<std::string> bases;
        try {
            thrower();
        } catch (CException const& e) {
            if (dynamic_cast<CError const*>(&e)) bases.push_back("CError");
            if (dynamic_cast<CObjectError const*>(&e)) bases.push_back("CObjectError");
            if (dynamic_cast<CInvalidObjectStateError const*>(&e)) bases.push_back("CInvalidObjectStateError");
            if (dynamic_cast<CURIError const*>(&e)) bases.push_back("CURIError");
            if (dynamic_cast<CFileError const*>(&e)) bases.push_back("CFileError");
            if (dynamic_cast<CStreamError const*>(&e)) bases.push_back("CStreamError");
        }
        return bases;
    };
    typedef std::vector<std::string> Bases;
    // Comparing whole lists also shows what an error is not: the stream error may not count as a
    // file error, nor the file errors as stream errors.
    EXPECT_EQ((Bases{"CError", "CObjectError", "CInvalidObjectStateError"}),
              caughtAs([] { throw CEndOfEnumError(nullptr, nullptr); }));
    EXPECT_EQ((Bases{"CError", "CObjectError"}),
              caughtAs([] { throw CInvalidArgError(nil, nil, nullptr, nullptr); }));
    EXPECT_EQ((Bases{"CError", "CURIError", "CFileError"}), caughtAs([] { throw CFileNotFoundError(); }));
    EXPECT_EQ((Bases{"CError", "CURIError", "CFileError"}), caughtAs([] { throw CFileCorruptedError(); }));
    EXPECT_EQ((Bases{"CError", "CURIError", "CStreamError"}), caughtAs([] { throw CStreamClosedError(); }));
    EXPECT_EQ((Bases{"CError", "CURIError"}), caughtAs([] { throw CURITypeNotSupportedError(); }));
    EXPECT_EQ((Bases{"CError"}), caughtAs([] { throw CParseError(String("x")); }));
}

TEST_F(ErrorsTest, PlaceholderReplacement) {
    String plain(L"no placeholder here");
    // Comparing addresses shows that no new string is made when there is nothing to replace. The
    // next line checks the same for the overload that takes String arguments.
    EXPECT_EQ(plain.get(), plain.cloneReplace("%FILE%", "x").get()) << "no occurrence: the same string object";
    EXPECT_EQ(plain.get(), plain.cloneReplace(String("%FILE%"), String("x")).get());
    EXPECT_EQ("xx", utf8(String("%FILE%%FILE%").cloneReplace("%FILE%", "x")));
    // The replacement equals the placeholder. A search that started again inside the inserted text
    // would never end, so it has to continue behind it.
    EXPECT_EQ("[%FILE%] %file%", utf8(String("[%FILE%] %file%").cloneReplace(String("%FILE%"), String("%FILE%"))));
    // A replacement with a character outside ASCII must survive: U+00E9 becomes the two bytes C3
    // A9 in UTF-8. The replacement is also shorter than the placeholder, 4 characters for 6.
    EXPECT_EQ("caf\xC3\xA9 %file%", utf8(String("%FILE% %file%").cloneReplace(String("%FILE%"), String(L"caf\u00e9"))));
}
