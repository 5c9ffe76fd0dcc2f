/*
 * Checks the display names of the arrange types, the conversion of zuvo strings to wxString and
 * the test for a leading dollar in a content id. The localizer is shared by the whole process, so
 * the test that fills it has to empty it again.
 */
#include <gtest/gtest.h>

#include "graphics/text/TextUtil.h"
#include "wxutil/WXString.h"
#include "zuvo/values/StringLocalizer.h"

using namespace graphics;

namespace {

TEST(TextArrangeType, NamesEveryValue) {
    struct SCase {
        int type;
        char const* name;
    };
    for (SCase c : {SCase{0, "Center"}, SCase{1, "Center (Vertical)"}, SCase{2, "Center (Horizontal)"},
                    SCase{3, "Fit to"}, SCase{4, "Fit to (Vertical)"}, SCase{5, "Fit to (Horizontal)"}})
        EXPECT_EQ(wxString(c.name), ArrangeTypeToStr(static_cast<ArrangeType>(c.type))) << c.type;
}

TEST(TextArrangeType, NamesAreLocalisedByKey) {
    auto& localizer = zuvo::IStringLocalizer::getGlobalInstance();
    // The key's last part is "Fit to" without its blank. Only this key is set, so the vertical
    // variant falls back to its English text.
    localizer->setLocalString("graphics.ArrangeType.Fitto", "Einpassen");
    EXPECT_EQ(wxString("Einpassen"), ArrangeTypeToStr(ArrangeTypeFitTo));
    EXPECT_EQ(wxString("Fit to (Vertical)"), ArrangeTypeToStr(ArrangeTypeFitToVertical));
    // Without this, a later test in the same process would read "Einpassen" where it expects "Fit
    // to".
    localizer->clear();
}

TEST(TextArrangeType, OtherValuesThrowTheWxError) {
    for (int value : {6, -1, 100}) {
        try {
            ArrangeTypeToStr(static_cast<ArrangeType>(value));
            // A call that returns normally would otherwise let the test pass.
            ADD_FAILURE() << "no error for " << value;
        } catch (wxutil::CWXError const& error) {
            EXPECT_EQ(wxString("ArrangeTypeToStr. Unknwown arrange type:"), wxutil::toWXString(error.getText()));
            EXPECT_EQ(wxString("Error"), wxutil::toWXString(error.getType()));
        }
    }
}

TEST(TextConversion, StringFromZuvo) {
    EXPECT_TRUE(StringFromZuvo(zuvo::String("")).empty());
    EXPECT_TRUE(StringFromZuvo(zuvo::String(zuvo::nil)).empty());
    // The bytes fc and df are the two letters in Latin-1. The literal is split because "\xdfe"
    // would take the e as another hex digit.
    EXPECT_EQ(wxString(L"Gr\u00fc\u00dfe"), StringFromZuvo(zuvo::String("Gr\xfc\xdf" "e")));
}

TEST(TextContentId, OnlyALeadingDollarIsReplaced) {
    EXPECT_TRUE(WillContentIdBeReplaced("$TITLE"));
    EXPECT_TRUE(WillContentIdBeReplaced("$"));
    EXPECT_FALSE(WillContentIdBeReplaced("TITLE"));
    EXPECT_FALSE(WillContentIdBeReplaced("TI$TLE"));
    EXPECT_FALSE(WillContentIdBeReplaced(" $TITLE"));
    EXPECT_FALSE(WillContentIdBeReplaced(""));
}

} // namespace
