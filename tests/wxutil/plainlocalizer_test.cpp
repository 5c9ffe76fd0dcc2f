// The locale manager when the process-wide localizer is the library's plain
// one (this test program registers none of its own): it uses the plain
// interface and raises no cast error.
#include <cwchar>

#include <gtest/gtest.h>

#include "locale/packs.h"
#include "wxutil/LocaleManager.h"

namespace {

std::string utf8(zuvo::String const& text) {
    zuvo::String bytes = zuvo::toUTF8N(text);
    return std::string(reinterpret_cast<char const*>(bytes->getData()), static_cast<size_t>(bytes->getDataBytes()));
}

TEST(PlainLocalizer, ManagerFillsAndReadsItWithoutCastError) {
    std::string const folder = packtest::makeFolder("plain");
    ASSERT_TRUE(packtest::writePacks(folder, {{"App-de.zozLang", L"de", L"Deutsch", nullptr, L"App",
                                               {{L"slv.Test.Key", L"Schl\u00fcssel"}, {L"id:Cancel", L"Abbrechen"}}}}));
    zuvo::P<zuvo::IStringLocalizer> global = zuvo::IStringLocalizer::getGlobalInstance();
    ASSERT_EQ(zuvo::tryCast<wxutil::CMyStringLocalizer>(global.get()), nullptr);

    zuvo::P<wxutil::CLocaleManager> manager = zuvo::newObj<wxutil::CLocaleManager>();
    manager->add(wxString::FromUTF8(folder), "App-", "App");
    bool found = false;
    EXPECT_NO_THROW(found = manager->setCurrentLang("de", false));
    EXPECT_TRUE(found);
    EXPECT_TRUE(manager->getStringLocalizer().isNull());
    // The plain localizer holds the texts and answers by itself.
    EXPECT_EQ(utf8(global->getLocalString("slv.Test.Key", "d")), "Schl\xc3\xbcssel");
    EXPECT_EQ(utf8(manager->getLocalStringZuvo("slv.Test.Key", "d")), "Schl\xc3\xbcssel");
    EXPECT_EQ(utf8(manager->getLocalStringZuvo("id:Close", "Close")), "Close");
    EXPECT_EQ(utf8(manager->getLocalStringZuvo("slv.Test.Other", "d")), "d");
    wchar_t const* cancel = manager->getLocalStringWXStyle(L"Cancel", nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(std::wcscmp(cancel, L"Abbrechen"), 0);
    EXPECT_EQ(wxGetTranslation("Cancel"), wxString("Abbrechen"));
    EXPECT_NO_THROW(manager->setCurrentLang("fr", false));
    EXPECT_EQ(utf8(global->getLocalString("slv.Test.Key", "d")), "d");
}

} // namespace
