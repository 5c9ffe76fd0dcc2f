// The translation of stored format and template names.
#include <gtest/gtest.h>

#include "slv/TranslationManager.h"
#include "support.h"

using slv::CTranslationManager;
using namespace slvtest;

namespace {

// Expands a display name given as UTF-8. True is expected for every name, even one without a
// marker such as "100%" or with an unknown word, so callers need compare the text alone.
std::string Expand(char const* name) {
    // No case expects this text, so a call that returns true without writing its result fails the
    // comparison.
    wxString result = "stale";
    EXPECT_TRUE(CTranslationManager::Get()->GetTranslationForDisplayname(wxString::FromUTF8(name), result));
    return utf8(result);
}

} // namespace

TEST(TranslationManager, OneInstance) {
    CTranslationManager* manager = CTranslationManager::Get();
    // Without this check two null pointers would compare equal below and pass.
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(CTranslationManager::Get(), manager);
}

// A word counts only as a whole: "artists" and " artist" miss although "artist" is known. A miss
// returns false but still writes the word back unchanged.
TEST(TranslationManager, WholeWordsOfTheTableInAnyLetterCase) {
    struct SCase {
        char const* word;
        bool known;
        char const* translation;
    };
    SCase const cases[] = {
        {"ARTIST", true, "Artist"},
        {"artist", true, "Artist"},
        {"Artist", true, "Artist"},
        {"artists", false, "artists"},
        {"art", false, "art"},
        {" artist", false, " artist"},
        {"Tray_Type", true, "Tray Type"},
        {"slim", true, "Slim"},
        {"TRAY_IN_ONE", true, "Tray in one"},
        {"Red Stripes", true, "Red Stripes"},
        {"No.", true, "No."},
        {"photo_quality", true, "Photo Quality"},
        {"a4_sheet", true, "A4 Sheet"},
        {"", false, ""},
        {"%artist", false, "%artist"},
    };
    for (SCase const& c : cases) {
        wxString translation = "stale";
        EXPECT_EQ(CTranslationManager::Get()->GetTranslation(wxString::FromUTF8(c.word), translation), c.known)
            << c.word;
        EXPECT_EQ(utf8(translation), c.translation) << c.word;
    }
}

TEST(TranslationManager, WordsFollowTheLanguageThroughTheirKeys) {
    // The tests that follow expect English again, so this choice of language must end with the
    // test's scope.
    CLanguage german("de-de");
    wxString translation;
    EXPECT_TRUE(CTranslationManager::Get()->GetTranslation("ARTIST", translation));
    EXPECT_EQ(utf8(translation), "K\xc3\xbcnstler");
    // The tray type's key is spelt "TryType".
    EXPECT_TRUE(CTranslationManager::Get()->GetTranslation("tray_type", translation));
    EXPECT_EQ(utf8(translation), "Schachttyp");
    EXPECT_EQ(Expand("%Printer %Tray_Type"), "Drucker Schachttyp");
    // A word the pack lacks keeps its English default.
    EXPECT_TRUE(CTranslationManager::Get()->GetTranslation("gold", translation));
    // The call still returned true: the table decides whether a word is known, the language only
    // which text it gets.
    EXPECT_EQ(utf8(translation), "Gold");
}

// A marked word runs from the % to the first character that cannot belong to a word, such as a
// space, period, hyphen or é. So "%no." looks up "no", not the table's "No.", and the unknown word
// comes out as "XXnoXX" with the period after it. A % with no word behind it stays.
TEST(TranslationManager, MarkedWordsOfDisplayNames) {
    struct SCase {
        char const* name;
        char const* expanded;
    };
    SCase const cases[] = {
        {"%Printer", "Printer"},
        {"%Tray_Type", "Tray Type"},
        {"Epson %tray_type 2", "Epson Tray Type 2"},
        {"%photo_quality", "Photo Quality"},
        {"%photo quality", "Photo quality"},
        {"%no.", "XXnoXX."},
        {"%artist%title", "ArtistTitle"},
        {"%%artist", "%Artist"},
        {"100%", "100%"},
        {"%", "%"},
        {"50 % off", "50 % off"},
        {"%caf\xc3\xa9x", "XXcafXX\xc3\xa9x"},
        {"%Unknown_Word-2", "XXUnknown_WordXX-2"},
        {"", ""},
        {"A4 %glossy %labels, 2x", "A4 Glossy Labels, 2x"},
    };
    for (SCase const& c : cases) EXPECT_EQ(Expand(c.name), c.expanded) << c.name;
}

TEST(TranslationManager, TheResultMayBeTheInputItself) {
    wxString name = "%gold %label";
    // Input and output are one object here, so the name must not be overwritten while it is still
    // being read.
    EXPECT_TRUE(CTranslationManager::Get()->GetTranslationForDisplayname(name, name));
    EXPECT_EQ(utf8(name), "Gold Label");
}

TEST(TranslationManager, TranslationsHoldingMarkersAreNotExpandedAgain) {
    CLanguage french("fr-fr");
    // "artist" -> "%artist": the expansion ends.
    EXPECT_EQ(Expand("%artist"), "%artist");
    EXPECT_EQ(Expand("%artist and %artist"), "%artist and %artist");
    // "title" -> "%title %title" would grow without end.
    EXPECT_EQ(Expand("%title"), "%title %title");
    // An empty translation: the character after the word is not examined again.
    EXPECT_EQ(Expand("%size%gold"), "%gold");
    // The character passed over after "%size" is the space here, so "%gold" is still found; above
    // it was the % itself.
    EXPECT_EQ(Expand("%size %gold"), " Gold");
    // "time" -> "%size": the inserted marker stays.
    EXPECT_EQ(Expand("%time"), "%size");
}
