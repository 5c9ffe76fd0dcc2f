/*
 * Checks which exception an error number turns into and what text it carries, for the functions
 * that take C library numbers and for CSystemErrorManager. Each test provokes a throw inside a
 * lambda, and a helper hands back a clone of the exception for the checks on its class, text and
 * URI. The expected system messages are taken from the C library at run time, so they depend on
 * the process-wide locale. A test that changes the locale therefore has to set it back to C.UTF-8
 * before it ends.
 */
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "zuvo/core/Errors.h"
#include "zuvo/core/SysError.h"

using namespace zuvo;
using wx::CSysError;
using wx::CSystemErrorManager;

namespace {

std::wstring wide(String const& text) {
    // The converted string must stay in a variable, because the pointer read from it is used on
    // the next line. The copy ends at the first zero character.
    String z = toWCharZ(text);
    return std::wstring(reinterpret_cast<wchar_t const*>(z->getData()));
}

// The C library's message for the number, decoded in the current locale.
std::wstring libraryMessage(int number) {
    char const* bytes = std::strerror(number);
    // One more than the byte count leaves room for the terminator. A multibyte text never decodes
    // to more characters than it has bytes, so the buffer is large enough.
    std::wstring result(std::strlen(bytes) + 1, L'\0');
    size_t length = std::mbstowcs(&result[0], bytes, result.size());
    EXPECT_NE(static_cast<size_t>(-1), length);
    // Cuts off the terminator and the unused tail. Two bytes that form one character, for example,
    // leave one character fewer than bytes.
    result.resize(length);
    return result;
}

// A copy of what the call threw, of its own class (the error's clone).
template <class E, class F> P<CException> caught(F&& call) {
    // Only E and classes derived from it are caught here. Any other exception leaves the helper
    // and fails the test in GoogleTest.
    try {
        call();
    } catch (E const& e) {
        return e.cloneException();
    }
    ADD_FAILURE() << "nothing of the expected kind was thrown";
    // ADD_FAILURE does not end the function, so callers still get an error object that they can
    // dereference.
    return newObj<CError>(String("nothing thrown"), nil);
}

// True for derived classes as well; a test for the exact class has to compare typeid.
template <class T> bool isA(P<CException> const& error) {
    return dynamic_cast<T const*>(error.get()) != nullptr;
}

P<IURI> uriOf(P<CException> const& error) {
    CURIError const* uriError = dynamic_cast<CURIError const*>(error.get());
    // Null has two causes here: the error is no CURIError, or it is one without a URI.
    return uriError ? P<IURI>(uriError->getURIImpl()) : P<IURI>();
}

TEST(SysError, MissingFileIsFileNotFound) {
    P<CException> byNumber = caught<CFileNotFoundError>([] { wx::throwSysError(ENOENT); });
    EXPECT_EQ(L"The file was not found.", wide(byNumber->getText()));
    EXPECT_TRUE(uriOf(byNumber).isNull());
    EXPECT_FALSE(isA<CSysError>(byNumber));

    // The failing unlink sets errno to ENOENT. No call that could change errno may come between it
    // and throwLastSysError.
    ASSERT_NE(0, ::unlink("/nonexistent-folder-of-the-test/file"));
    P<CException> byErrno = caught<CFileNotFoundError>([] { wx::throwLastSysError(); });
    EXPECT_TRUE(uriOf(byErrno).isNull());
}

TEST(SysError, OtherNumbersCarryTheLibrarysMessage) {
    // 4321 stands for a number the C library does not know; strerror still returns a text for it,
    // and the error must carry that text.
    for (int number : {EACCES, EEXIST, ENOSPC, EINTR, 4321}) {
        P<CException> error = caught<CSysError>([number] { wx::throwSysError(number); });
        EXPECT_TRUE(isA<CSysError>(error)) << number;
        EXPECT_EQ(libraryMessage(number), wide(error->getText())) << number;
        EXPECT_EQ(L"Error", wide(error->getType())) << number;
    }
    errno = EACCES;
    EXPECT_EQ(libraryMessage(EACCES), wide(caught<CSysError>([] { wx::throwLastSysError(); })->getText()));
}

TEST(SysError, TranslatedMessagesKeepTheirCharacters) {
    // The same message in a UTF-8 and in a Latin-1 locale reads the same.
    std::wstring texts[2];
    char const* locales[2] = {"de_DE.UTF-8", "de_DE.ISO-8859-1"};
    for (int i = 0; i < 2; ++i) {
        // A null result means that the locale is missing and the old one is still set. In the
        // second round that is the first German locale, so C.UTF-8 is restored before the skip
        // returns from the test.
        if (!std::setlocale(LC_ALL, locales[i])) {
            std::setlocale(LC_ALL, "C.UTF-8");
            GTEST_SKIP() << locales[i] << " is not installed";
        }
        // Read while the same locale is set as for the throw, since both the language and the
        // encoding of the message depend on it.
        std::wstring expected = libraryMessage(ENOSPC);
        texts[i] = wide(caught<CSysError>([] { wx::throwSysError(ENOSPC); })->getText());
        EXPECT_EQ(expected, texts[i]) << locales[i];
    }
    std::setlocale(LC_ALL, "C.UTF-8");
    EXPECT_EQ(texts[0], texts[1]);
    bool beyondAscii = false;
    // Without a character above 0x7F both encodings have the same bytes, and the comparison above
    // would prove nothing about decoding.
    for (wchar_t c : texts[0]) beyondAscii = beyondAscii || c > 0x7F;
    if (!beyondAscii) GTEST_SKIP() << "the C library has no translated messages here";
}

TEST(SystemErrorManager, FillsTheNumberIntoTheText) {
    struct Row {
        unsigned int number;
        String text;
        wchar_t const* expected;
    };
    Row const rows[] = {
        {13, String("Error creating unique file name. %ERRORDESC%"), L"Error creating unique file name. 13"},
        {4294967295u, String("failed (%ERRORDESC%), again %ERRORDESC%"), L"failed (-1), again -1"},
        {5, String(nil), L"5"},
        {7, String("no variable"), L"no variable"},
    };
    // The variable is replaced wherever it occurs, by the number as a signed int: 4294967295 has
    // all 32 bits set and reads as -1. A null text gives the number alone, and a text without the
    // variable stays as it is.
    for (Row const& row : rows) {
        P<CException> error =
            caught<CError>([&row] { CSystemErrorManager::throwError(row.number, row.text, nullptr); });
        EXPECT_EQ(row.expected, wide(error->getText())) << row.number;
        EXPECT_EQ(L"Error", wide(error->getType())) << row.number;
        // A plain error, neither a system nor a file error.
        EXPECT_EQ(typeid(CError), typeid(*error)) << row.number;
    }
    EXPECT_EQ(L"17", wide(CSystemErrorManager::getErrorMessage(17)));
    EXPECT_EQ(L"-1", wide(CSystemErrorManager::getErrorMessage(4294967295u)));
}

TEST(SystemErrorManager, MissingFileNamesTheURIWhenGivenOne) {
    P<IURI> uri = newObj<CURI>(String("file:///tmp/missing%20file.txt"));
    P<CException> withURI = caught<CFileNotFoundError>(
        [&uri] { CSystemErrorManager::throwError(2, String("ignored %ERRORDESC%"), uri.get()); });
    // Number 2 is ENOENT, for which the given text is dropped in favour of the file message. The
    // path appears decoded, with %20 as a blank.
    EXPECT_EQ(L"The file '/tmp/missing file.txt' was not found.", wide(withURI->getText()));
    ASSERT_FALSE(uriOf(withURI).isNull());
    EXPECT_EQ(wide(uri->toString()), wide(uriOf(withURI)->toString()));

    P<CObject> notAURI = newObj<CObject>();
    // An object that is no URI counts the same as no object: the message names no file and the
    // error holds no URI.
    for (IBase const* object : {static_cast<IBase const*>(notAURI.get()), static_cast<IBase const*>(nullptr)}) {
        P<CException> error = caught<CFileNotFoundError>(
            [object] { CSystemErrorManager::throwError(2, String("ignored"), object); });
        EXPECT_EQ(L"The file was not found.", wide(error->getText()));
        EXPECT_TRUE(uriOf(error).isNull());
    }
}

} // namespace
