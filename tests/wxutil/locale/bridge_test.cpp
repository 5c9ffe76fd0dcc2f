// What wxWidgets' own translation functions and XRC labels answer: the pack
// text of "id:" + text, else wxWidgets' catalogue; and the wxWidgets locale
// that the manager sets up.
#include <clocale>
#include <cstring>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include "env.h"
#include "fixtures.h"

using namespace localetest;
using zuvo::String;

namespace {

// The tests ask wxGetTranslation, the manager's lookups and XRC loading for a text and compare the
// UTF-8 result with that of the source that should win. They share the one global manager, so each
// test sets its language before it looks anything up. The second argument of setCurrentLang
// decides whether wxWidgets' locale follows: with false only the pack table changes. Different
// texts show the source, as "Abbrechen" stands in a pack and "wx-Abbrechen" in wxWidgets'
// catalogue. A test that needs the catalogue calls installWxCatalogue before it switches the
// language.
std::string translated(char const* text) {
    return utf8(wxGetTranslation(wxString::FromUTF8(text)));
}

TEST(WxTranslations, AnswerThePackTextsWithoutAWxLocale) {
    // A language that wxWidgets' locale does not follow: only the packs.
    ASSERT_TRUE(manager().setCurrentLang("en-us", true));
    // The en-us locale set just before stays in place here, so a text that no pack carries comes
    // back in English, as "Close" does.
    ASSERT_TRUE(manager().setCurrentLang("de-de", false));
    EXPECT_EQ(translated("Cancel"), "Abbrechen");
    EXPECT_EQ(utf8(_("Only in packs")), "Nur in Paketen");
    EXPECT_EQ(translated("OK"), "Jawohl");
    EXPECT_EQ(translated("Close"), "Close");
    // "slv.Test.Only" is a pack key, but wxWidgets' functions ask for "id:slv.Test.Only", which no
    // pack has, so the text returns unchanged.
    EXPECT_EQ(translated("slv.Test.Only"), "slv.Test.Only");
}

TEST(WxTranslations, FollowTheLanguageSwitch) {
    ASSERT_TRUE(manager().setCurrentLang("de-de", false));
    EXPECT_EQ(translated("Cancel"), "Abbrechen");
    // False means that no set offers the language. The German table is dropped all the same, which
    // the next two lookups show.
    ASSERT_FALSE(manager().setCurrentLang("fr", false));
    EXPECT_EQ(translated("Cancel"), "Cancel");
    EXPECT_EQ(translated("OK"), "OK");
}

TEST(WxLocale, GermanLocaleBringsWxWidgetsCatalogueBehindThePacks) {
    // The catalogue's folder has to be known before the switch below sets up the locale that loads
    // it.
    installWxCatalogue();
    ASSERT_TRUE(manager().setCurrentLang("de-de", true));
    wxLocale* locale = wxGetLocale();
    ASSERT_NE(locale, nullptr);
    EXPECT_EQ(utf8(locale->GetCanonicalName()), "de_DE");
    EXPECT_GE(locale->GetLanguage(), 9999999);
    // Numbers keep ".".
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");

    // wxWidgets' functions: the pack first, then wxWidgets' catalogue.
    EXPECT_EQ(translated("Cancel"), "Abbrechen");
    // The literal is split because a hex escape takes in every hex digit after it: unsplit, the
    // "e" of "en" would become part of \x9f.
    EXPECT_EQ(translated("Close"), "Schlie\xc3\x9f" "en");
    EXPECT_EQ(translated("Unknown"), "Unknown");

    // Key lookups: "id:" + the default falls back to wxWidgets' answer.
    EXPECT_EQ(utf8(manager().getLocalStringZuvo("id:Close", "Close")), "Schlie\xc3\x9f" "en");
    // The default differs from the text after "id:", so wxWidgets is not asked and the caller's
    // default stands.
    EXPECT_EQ(utf8(manager().getLocalStringZuvo("id:Close", "Other")), "Other");
    // The process-wide localizer gives the same answer as the manager, wxWidgets' fallback
    // included.
    EXPECT_EQ(utf8(zuvo::IStringLocalizer::getGlobalInstance()->getLocalString("id:Close", "Close")),
              "Schlie\xc3\x9f" "en");
    EXPECT_EQ(utf8(manager().getLocalStringZuvo("id:Cancel", "Cancel")), "Abbrechen");

    // wxWidgets only, without the packs.
    EXPECT_EQ(utf8(manager().getLocalStringWX(L"Cancel", nullptr)), "wx-Abbrechen");
    EXPECT_EQ(utf8(manager().getLocalStringWX("Close", nullptr)), "Schlie\xc3\x9f" "en");
    EXPECT_EQ(utf8(manager().getLocalStringWX(L"Close", L"wxstd")), "Schlie\xc3\x9f" "en");
    // A domain limits the search to the catalogue of that name. None is called "otherdomain", so
    // the text itself comes back.
    EXPECT_EQ(utf8(manager().getLocalStringWX(L"Close", L"otherdomain")), "Close");
    // wx-style: the pack, else wxWidgets.
    EXPECT_EQ(utf8(manager().getLocalStringWXStyle(L"Cancel", nullptr)), "Abbrechen");
    EXPECT_EQ(utf8(manager().getLocalStringWXStyle("Close", nullptr)), "Schlie\xc3\x9f" "en");

    // The locale object's own lookup is the manager's wx-style one.
    wxutil::CLocale* own = dynamic_cast<wxutil::CLocale*>(locale);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(utf8(own->GetString(L"Cancel", nullptr)), "Abbrechen");
    EXPECT_EQ(utf8(own->GetStringWXOnly(L"Cancel", nullptr)), "wx-Abbrechen");
}

TEST(WxLocale, XrcLabelsShowThePackTexts) {
    installWxCatalogue();
    ASSERT_TRUE(manager().setCurrentLang("de-de", true));
    std::string const path = packtest::scratchFolder() + "/labels.xrc";
    packtest::writeBytes(path,
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<resource xmlns=\"http://www.wxwidgets.org/wxxrc\" version=\"2.5.3.0\">\n"
                         "  <object class=\"wxPanel\" name=\"LabelsPanel\">\n"
                         "    <object class=\"wxButton\" name=\"CancelButton\"><label>Cancel</label></object>\n"
                         "    <object class=\"wxStaticText\" name=\"CloseText\"><label>Close</label></object>\n"
                         "    <object class=\"wxStaticText\" name=\"PlainText\"><label>Plain</label></object>\n"
                         "  </object>\n"
                         "</resource>\n");
    wxXmlResource resources;
    // The handlers create the controls from the XML, so they must be in place before LoadPanel.
    resources.InitAllHandlers();
    ASSERT_TRUE(resources.Load(wxString::FromUTF8(path)));
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "labels");
    wxPanel* panel = resources.LoadPanel(frame, "LabelsPanel");
    ASSERT_NE(panel, nullptr);
    wxButton* button = dynamic_cast<wxButton*>(panel->FindWindow("CancelButton"));
    wxStaticText* close = dynamic_cast<wxStaticText*>(panel->FindWindow("CloseText"));
    wxStaticText* plain = dynamic_cast<wxStaticText*>(panel->FindWindow("PlainText"));
    ASSERT_TRUE(button && close && plain);
    EXPECT_EQ(utf8(button->GetLabel()), "Abbrechen");
    EXPECT_EQ(utf8(close->GetLabel()), "Schlie\xc3\x9f" "en");
    // Neither a pack nor the catalogue knows "Plain", so the label keeps the text of the file.
    EXPECT_EQ(utf8(plain->GetLabel()), "Plain");
    // The panel and its controls are children of the frame and go with it; none of them is deleted
    // singly.
    frame->Destroy();
}

TEST(WxLocale, SwitchingBackLeavesNothingOfTheFormerLanguage) {
    installWxCatalogue();
    ASSERT_TRUE(manager().setCurrentLang("de-de", true));
    // The number is kept as a value because the locale object may be replaced by the next switch.
    int const german = wxGetLocale()->GetLanguage();
    ASSERT_TRUE(manager().setCurrentLang("en-us", true));
    EXPECT_EQ(utf8(wxGetLocale()->GetCanonicalName()), "en_US");
    EXPECT_NE(wxGetLocale()->GetLanguage(), german);
    EXPECT_EQ(translated("Cancel"), "Cancel");
    // "Close" came from the German catalogue alone, so an English answer shows that the catalogue
    // went with its locale, not just the pack table.
    EXPECT_EQ(translated("Close"), "Close");
    EXPECT_EQ(utf8(manager().getLocalStringZuvo("id:Close", "Close")), "Close");
    // German again finds its own number.
    ASSERT_TRUE(manager().setCurrentLang("de-DE", true));
    EXPECT_EQ(wxGetLocale()->GetLanguage(), german);
    EXPECT_EQ(translated("Close"), "Schlie\xc3\x9f" "en");
}

TEST(WxLocale, StaysWhenWxWidgetsKnowsNeitherLanguage) {
    installWxCatalogue();
    ASSERT_TRUE(manager().setCurrentLang("de-de", true));
    wxLocale* before = wxGetLocale();
    {
        // With an unknown system language as well, the manager finds no other language to set the
        // locale to. The scope ends before the checks, so the variables are back by then.
        CLocaleEnvironment environment("LANG", "qx_QQ");
        // The call fails for the packs too, yet it empties their table: that is why "Cancel"
        // changes from "Abbrechen" to "wx-Abbrechen" below.
        EXPECT_FALSE(manager().setCurrentLang("qx-qq", true));
    }
    // Comparing pointers shows that the locale object itself stayed, not that an equal one took
    // its place.
    EXPECT_EQ(wxGetLocale(), before);
    EXPECT_EQ(utf8(wxGetLocale()->GetCanonicalName()), "de_DE");
    // The packs of the language are in force all the same: none.
    EXPECT_EQ(translated("Cancel"), "wx-Abbrechen");
    EXPECT_EQ(translated("Close"), "Schlie\xc3\x9f" "en");
}

} // namespace
