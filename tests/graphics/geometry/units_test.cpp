/*
 * Checks how measurements are converted, formatted and read back under different user locales. A
 * CScopedLocale in a block decides the decimal mark and whether lengths appear in centimetres or
 * inches, while the MM functions take and return millimetres. The last tests take the same path
 * through real wxWidgets controls: a value is written as text with its unit in a label, and text
 * is read, clamped in the shown unit and turned back into millimetres.
 */
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "graphics/geometry/Units.h"
#include "graphics/graphics_test_tools.h"
#include "zuvo/values/StringLocalizer.h"

using namespace graphics;
using graphicstest::CScopedLocale;

namespace {

TEST(UnitsSystem, SettingsFollowTheUserLocaleOnEveryCall) {
    struct SCase {
        char const* locale;
        int measure;
        char const* decimal;
        char const* thousands;
    };
    for (SCase c : {SCase{"de_DE.UTF-8", 1, ",", "."}, SCase{"en_US.UTF-8", 2, ".", ","},
                    SCase{"en_GB.UTF-8", 1, ".", ","}, SCase{"C", 1, ".", ""}}) {
        // Declared inside the loop so that each row's locale object is gone before the next one is
        // made.
        CScopedLocale locale(c.locale);
        EXPECT_EQ(c.measure, GetSystemMeasureTypeFromOS()) << c.locale;
        EXPECT_EQ(wxString(c.decimal), GetDecimalSeparatorFromOS()) << c.locale;
        EXPECT_EQ(wxString(c.thousands), GetThousandSeparatorFromOS()) << c.locale;
    }
    // The process's own numeric locale plays no part.
    CScopedLocale process("de_DE.UTF-8", true);
    ASSERT_TRUE(process.ok());
    CScopedLocale user("en_US.UTF-8");
    // The process locale would give a comma; the point shows that the user's setting decides.
    EXPECT_EQ(wxString("."), GetDecimalSeparatorFromOS());
    EXPECT_EQ(2, GetSystemMeasureTypeFromOS());
    EXPECT_EQ(3, GetSystemPaperFormatFromOS());
}

TEST(UnitsSystem, AnUnknownLocaleCountsAsMetricWithAPoint) {
    CScopedLocale locale("xx_NOWHERE.UTF-8");
    EXPECT_EQ(1, GetSystemMeasureTypeFromOS());
    EXPECT_EQ(wxString("."), GetDecimalSeparatorFromOS());
}

TEST(UnitsConversion, InchesMillimetresAndPixels) {
    EXPECT_DOUBLE_EQ(25.4, InchToMM(1));
    EXPECT_NEAR(1, MMToInch(25.4), 1e-15);
    // The resolutions are per axis: 25.4 mm is 1 inch at 96, and 50.8 mm is 2 inches at 300, which
    // makes 600.
    SSize pixels = MMSizeToScreen(96, 300, SSize(25.4, 50.8));
    EXPECT_NEAR(96, pixels.width, 1e-9);
    EXPECT_NEAR(600, pixels.height, 1e-9);
    SSize mm = ScreenSizeToMM(SSize(96, 48));
    EXPECT_DOUBLE_EQ(25.4, mm.width);
    EXPECT_DOUBLE_EQ(12.7, mm.height);
}

TEST(UnitsFormat, DoubleToStrUsesTheUserSeparatorExceptForWidthZero) {
    for (bool process : {false, true}) {
        CScopedLocale locale("de_DE.UTF-8", process);
        ASSERT_TRUE(locale.ok());
        EXPECT_EQ(wxString("3,14"), DoubleToStr(3.14159, 1, 2)) << process;
        // Width 0 also ignores the precision of 2 and gives six decimals.
        EXPECT_EQ(wxString("3.141590"), DoubleToStr(3.14159, 0, 2)) << process;
        // Width 6 pads the four characters of -2,5 with two spaces on the left.
        EXPECT_EQ(wxString("  -2,5"), DoubleToStr(-2.5, 6, 1)) << process;
    }
    CScopedLocale locale("en_US.UTF-8");
    EXPECT_EQ(wxString("1234.50"), DoubleToStr(1234.5, 1, 2));
    EXPECT_EQ(wxString("3"), DoubleToStr(3.14159, 1, 0));
    // A negative precision is no precision: six decimals.
    EXPECT_EQ(wxString("0.500000"), DoubleToStr(0.5, 1, -3));
}

TEST(UnitsFormat, MMValueToStrInTheUserUnit) {
    {
        CScopedLocale locale("en_GB.UTF-8");
        // 123.456 mm is 12.3456 cm, and centimetres show one decimal fewer than the 2 asked for.
        // Inches show one more: 4.860 below.
        EXPECT_EQ(wxString("12.3 cm"), MMValueToStr(123.456, true, 1, 2));
        EXPECT_EQ(wxString("1"), MMValueToStr(10, false, 1, 0));
        EXPECT_EQ(wxString("cm"), MMExtensionToStr(true));
    }
    {
        CScopedLocale locale("en_US.UTF-8");
        EXPECT_EQ(wxString("4.860 inches"), MMValueToStr(123.456, true, 1, 2));
        EXPECT_EQ(wxString("inches"), MMExtensionToStr(false));
        EXPECT_EQ(wxString("\""), MMExtensionToStr(true));
    }
    {
        CScopedLocale locale("de_DE.UTF-8");
        EXPECT_EQ(wxString("12,3 cm"), MMValueToStr(123.456, true, 1, 2));
    }
}

TEST(UnitsFormat, UnitTextsAreLocalised) {
    auto& localizer = zuvo::IStringLocalizer::getGlobalInstance();
    localizer->setLocalString("graphics.Unit.cm", "Zentimeter");
    localizer->setLocalString("graphics.Unit.InchesShort", "in");
    CScopedLocale metric("de_DE.UTF-8");
    EXPECT_EQ(wxString("1,5 Zentimeter"), MMValueToStr(15, true, 1, 2));
    {
        CScopedLocale imperial("en_US.UTF-8");
        EXPECT_EQ(wxString("in"), MMExtensionToStr(true));
    }
    // The localizer is global, so texts left in it would reach later tests. The checks above are
    // non-fatal EXPECTs, which lets this line run even when one fails.
    localizer->clear();
}

TEST(UnitsRead, BothDecimalMarksAreTaken) {
    for (char const* name : {"de_DE.UTF-8", "en_US.UTF-8", "C"}) {
        CScopedLocale locale(name);
        for (char const* text : {"2,5", "2.5"}) {
            double value = -1;
            EXPECT_TRUE(GetValueFromStr(text, &value, -1, -1)) << name << " " << text;
            EXPECT_DOUBLE_EQ(2.5, value) << name << " " << text;
        }
        for (char const* text : {"1,234.5", "abc", "", "1.2.3", " 5"}) {
            // Starting from -1 shows that a failed read writes 0 rather than leaving the variable
            // alone.
            double value = -1;
            EXPECT_FALSE(GetValueFromStr(text, &value, -1, -1)) << name << " '" << text << "'";
            EXPECT_EQ(0, value) << name << " " << text;
        }
    }
}

TEST(UnitsRead, BoundsClampAndMinusOneIsNoBound) {
    CScopedLocale locale("en_US.UTF-8");
    struct SCase {
        char const* text;
        double minimum;
        double maximum;
        double expected;
    };
    // Clamping still counts as success. Since -1 means no bound, the pair 0 and -1 limits only
    // from below, while another negative bound such as -0.9 does apply.
    for (SCase c : {SCase{"15", 0, 10, 10}, SCase{"-3", 0, -1, 0}, SCase{"-3", -1, -1, -3}, SCase{"5", 6, 10, 6},
                    SCase{"1e2", -1, 50, 50}, SCase{"-0.95", -0.9, -1, -0.9}}) {
        double value = 0;
        EXPECT_TRUE(GetValueFromStr(c.text, &value, c.minimum, c.maximum)) << c.text;
        EXPECT_DOUBLE_EQ(c.expected, value) << c.text << " " << c.minimum << " " << c.maximum;
    }
}

class UnitsControls : public ::testing::Test {
protected:
    void SetUp() override {
        m_frame = new wxFrame(nullptr, wxID_ANY, "units");
        m_text = new wxTextCtrl(m_frame, wxID_ANY);
        m_label = new wxStaticText(m_frame, wxID_ANY, "?");
    }
    // Deleting the frame also destroys the text control and the label, its children, so they must
    // not be deleted on their own.
    void TearDown() override { delete m_frame; }

    wxFrame* m_frame = nullptr;
    wxTextCtrl* m_text = nullptr;
    wxStaticText* m_label = nullptr;
};

TEST_F(UnitsControls, MetricLocaleShowsAndReadsCentimetres) {
    CScopedLocale locale("de_DE.UTF-8");
    m_text->SetValue("2,54");
    EXPECT_NEAR(25.4, GetMMValueFromTextCtrl(m_text, -1, -1), 1e-12);
    SetMMValueToTextCtrl(25.4, m_text, m_label);
    EXPECT_EQ(wxString("2,54"), m_text->GetValue());
    EXPECT_EQ(wxString("cm"), m_label->GetLabel());
    // The bounds are in the shown unit.
    m_text->SetValue("30");
    // 30 cm is cut to the bound of 20 cm, which is 200 mm.
    EXPECT_NEAR(200, GetMMValueFromTextCtrl(m_text, 0, 20), 1e-12);
    m_text->SetValue("zwei");
    // Unreadable text comes back as 0, the same as a typed 0.
    EXPECT_EQ(0, GetMMValueFromTextCtrl(m_text, -1, -1));
}

TEST_F(UnitsControls, ImperialLocaleShowsAndReadsInches) {
    CScopedLocale locale("en_US.UTF-8");
    SetMMValueToTextCtrl(25.4, m_text, m_label);
    EXPECT_EQ(wxString("1.000"), m_text->GetValue());
    EXPECT_EQ(wxString("\""), m_label->GetLabel());
    m_text->SetValue("1");
    EXPECT_NEAR(25.4, GetMMValueFromTextCtrl(m_text, -1, -1), 1e-12);
}

TEST_F(UnitsControls, PlainValuesInTextControls) {
    CScopedLocale locale("de_DE.UTF-8");
    int changes = 0;
    m_text->Bind(wxEVT_TEXT, [&](wxCommandEvent&) { ++changes; });
    SetValueToTextCtrl(1.24, m_text, 1, 1);
    EXPECT_EQ(wxString("1,2"), m_text->GetValue());
    // Counted before the next SetValue, which raises wxEVT_TEXT again.
    EXPECT_EQ(1, changes);
    m_text->SetValue("7,5");
    EXPECT_DOUBLE_EQ(5, GetValueFromTextCtrl(m_text, 0, 5));
    m_text->SetValue("x");
    EXPECT_EQ(0, GetValueFromTextCtrl(m_text, -1, -1));
}

} // namespace
