/*
 * Checks how numbers become text and text becomes numbers, first on plain strings and then through
 * text controls, along with the names of page orientations and the selection helpers for lists.
 * The conversions take their unit and separators from a host installed globally, so a test
 * declares a CTestNumberHost before it converts anything and the settings last as long as that
 * object. The control tests share a fixture with a real frame, because they read back what the
 * controls hold.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ContentFixtures.h"
#include "slv/AppNumberHost.h"
#include "slv/ValueTexts.h"
#include "zuvo/values/StringLocalizer.h"

using namespace slv;
using namespace contenttest;

namespace {

// The application's unit and separators as a test sets them; installed for
// its own life.
class CTestNumberHost : public IAppNumberHost {
public:
    CTestNumberHost(MeasureType measure, char const* decimal, char const* thousand)
        : m_measure(measure), m_decimal(decimal), m_thousand(thousand) {
        // Installed once the members are set, so the host can answer from the first question on.
        SetAppNumberHost(this);
    }
    // Puts back no host at all, not the one before. Two of these must therefore not overlap, or
    // the end of one uninstalls the other.
    ~CTestNumberHost() override { SetAppNumberHost(nullptr); }
    // A copy would uninstall the host at its own end while the first object is still in use.
    CTestNumberHost(CTestNumberHost const&) = delete;
    CTestNumberHost& operator=(CTestNumberHost const&) = delete;

    MeasureType GetMeasureType() override { return m_measure; }
    wxString GetDecimalSeparator() override { return m_decimal; }
    wxString GetThousandSeparator() override { return m_thousand; }

private:
    MeasureType m_measure;
    wxString m_decimal;
    wxString m_thousand;
};

TEST(MeasureTexts, ValuesWithTheApplicationsSeparators) {
    CTestNumberHost host(MeasureTypeMillimetres, ",", ".");
    // Fractions of a second are cut, not rounded: 200.9 gives 3:20. Minutes run past 59 instead of
    // turning into hours.
    EXPECT_EQ("3:20", utf8(TimeSecToStr(200.9)));
    EXPECT_EQ("60:00", utf8(TimeSecToStr(3600)));
    EXPECT_EQ("1.234.567", utf8(IntToStr(1234567)));
    EXPECT_EQ("-1.234", utf8(IntToStr(-1234)));
    EXPECT_EQ("1 KB", utf8(ByteValueToStr(1024)));
    // A started kilobyte counts in full, so a single byte over 1024 already shows 2 KB.
    EXPECT_EQ("2 KB", utf8(ByteValueToStr(1025)));
    EXPECT_EQ("716.800 KB", utf8(ByteValueToStr(734003200)));

    // A bound of -1 means no bound: "-3" stays -3 with -1 as the minimum but becomes 0 with a
    // minimum of 0. Numbers out of range are pulled to the bound and still count as read, as "12"
    // does with a maximum of 10.
    struct SCase {
        char const* text;
        double min, max;
        bool ok;
        double value;
    } const cases[] = {
        {"12", 0, 10, true, 10},    {"-3", -1, 9999, true, -3}, {"-3", 0, 200, true, 0},
        {"abc", -1, -1, false, 0},  {" 1", -1, -1, false, 0},   {"2,5", -1, -1, true, 2.5},
        {"2.5", -1, -1, true, 2.5}, {"inf", -1, -1, false, 0},  {"nan", -1, -1, false, 0},
        {"1e999", -1, -1, false, 0}, {"", -1, -1, false, 0},
    };
    for (SCase const& c : cases) {
        // Neither a result nor a default, so the rows that fail prove that 0 was written.
        double v = 99;
        EXPECT_EQ(c.ok, GetValueFromStr(c.text, &v, c.min, c.max)) << c.text;
        EXPECT_EQ(c.value, v) << c.text;
    }
    double v = 99;
    EXPECT_TRUE(GetTimeSecValueFromStr("1:75", &v));
    // 60 + 75: seconds above 59 are accepted and added.
    EXPECT_EQ(135, v);
    v = 99;
    EXPECT_FALSE(GetTimeSecValueFromStr(":", &v));
    // Unlike GetValueFromStr, a failed reading of a time leaves the variable alone.
    EXPECT_EQ(99, v);
    EXPECT_TRUE(GetByteValueFromStr("20000 KB", &v));
    // The number is capped at 9999 before the unit multiplies it, so the limit is 9999 KB, not
    // 9999 bytes.
    EXPECT_EQ(9999 * 1024.0, v);
    // The thousands separator of the application is dropped from sizes.
    EXPECT_TRUE(GetByteValueFromStr("1.500", &v));
    EXPECT_EQ(1500, v);

    // The dollar sign counts only as the first character.
    for (auto const& c : {std::make_pair("$title", true), std::make_pair("title", false),
                          std::make_pair("", false), std::make_pair("x$title", false)})
        EXPECT_EQ(c.second, WillContentIdBeReplaced(c.first)) << c.first;
}

TEST(MeasureTexts, PointAsDecimalSeparatorAndNoGrouping) {
    CTestNumberHost host(MeasureTypeMillimetres, ".", "");
    double v = 0;
    // A comma is read as the decimal point even when the application's separator is the point.
    EXPECT_TRUE(GetValueFromStr("2,5", &v, -1, -1));
    EXPECT_EQ(2.5, v);
    EXPECT_EQ("1234567", utf8(IntToStr(1234567)));
    // With no thousands separator set the point stays a decimal point, whereas "1.500" read as
    // 1500 under the host that groups with points.
    EXPECT_TRUE(GetByteValueFromStr("1.5 GB", &v));
    EXPECT_EQ(1.5 * 1073741824, v);
}

TEST(MeasureTexts, OrientationNames) {
    EXPECT_EQ("Portrait", utf8(wxOrientationToXml(1)));
    EXPECT_EQ("Landscape", utf8(wxOrientationToXml(2)));
    EXPECT_EQ("unknown", utf8(wxOrientationToXml(0)));
    // Case does not matter, and whatever is not portrait reads as landscape. The way back is
    // therefore not exact: 0 is written as "unknown" and comes back as 2.
    for (auto const& c : {std::make_pair("portrait", 1), std::make_pair("PORTRAIT", 1), std::make_pair("Landscape", 2),
                          std::make_pair("unknown", 2), std::make_pair("", 2)})
        EXPECT_EQ(c.second, wxOrientationFromXml(c.first)) << c.first;
    EXPECT_EQ("Portrait", utf8(wxOrientationToStr(1)));
    EXPECT_EQ("unknown", utf8(wxOrientationToStr(3)));
    zuvo::P<zuvo::IStringLocalizer> localizer = zuvo::IStringLocalizer::getGlobalInstance();
    localizer->setLocalString("slv.Orientation.Landscape", "Quer");
    EXPECT_EQ("Quer", utf8(wxOrientationToStr(2)));
    // The localizer is a global instance, so the replaced name would otherwise reach later tests.
    localizer->clear();
}

class MeasureControls : public ::testing::Test {
protected:
    void SetUp() override {
        m_frame = new wxFrame(nullptr, wxID_ANY, "measures", wxDefaultPosition, wxSize(300, 200));
        m_text = new wxTextCtrl(m_frame, wxID_ANY);
        m_label = new wxStaticText(m_frame, wxID_ANY, "?");
        m_frame->Show();
    }
    // The controls are children of the frame and go with it.
    void TearDown() override { m_frame->Destroy(); }

    wxFrame* m_frame = nullptr;
    wxTextCtrl* m_text = nullptr;
    wxStaticText* m_label = nullptr;
};

TEST_F(MeasureControls, LengthsInTheApplicationsUnit) {
    // Each row goes both ways: mm is written and has to appear as shown, then typed is entered and
    // has to read back in millimetres. 25.4 mm shows as 1.000 inches, and 2 inches read as 50.8.
    // The last row has a measure outside the named ones, which is treated as millimetres.
    struct SCase {
        MeasureType measure;
        char const* decimal;
        double mm;
        char const* shown;
        char const* unit;
        char const* typed;
        double read;
    } const cases[] = {
        {MeasureTypeCentimetres, ".", 120, "12.00", "cm", "12.5", 125},
        {MeasureTypeCentimetres, ",", 120, "12,00", "cm", "12,5", 125},
        {MeasureTypeInches, ".", 25.4, "1.000", "inches", "2", 50.8},
        {MeasureTypeMillimetres, ".", 12.345, "12.35", "mm", "7.5", 7.5},
        {static_cast<MeasureType>(9), ".", 3, "3.00", "mm", "4", 4},
    };
    for (SCase const& c : cases) {
        // Lives for one pass of the loop, so it is uninstalled before the next row installs its
        // own.
        CTestNumberHost host(c.measure, c.decimal, "");
        int changes = 0;
        auto count = [&changes](wxCommandEvent&) { ++changes; };
        m_text->Bind(wxEVT_TEXT, count);
        SetMMValueToTextCtrl(c.mm, m_text, m_label);
        // The handler refers to the local counter, while the control lives on after this row.
        // Unbind finds it only through the same function object, which is why the lambda has a
        // name.
        m_text->Unbind(wxEVT_TEXT, count);
        EXPECT_EQ(c.shown, utf8(m_text->GetValue())) << c.shown;
        EXPECT_EQ(c.unit, utf8(m_label->GetLabel())) << c.shown;
        EXPECT_GE(changes, 1) << c.shown;
        // ChangeValue sends no text event, in contrast to the setter tested above.
        m_text->ChangeValue(c.typed);
        EXPECT_NEAR(c.read, GetMMValueFromTextCtrl(m_text, -1, 9999), 1e-9) << c.typed;
    }
    CTestNumberHost host(MeasureTypeCentimetres, ".", "");
    // Bounds apply to the number as typed; no number reads as 0.
    m_text->ChangeValue("20000");
    // 20000 is capped to 9999 centimetres first and then converted, which gives 99990 mm.
    EXPECT_EQ(99990, GetMMValueFromTextCtrl(m_text, -1, 9999));
    m_text->ChangeValue("wide");
    EXPECT_EQ(0, GetMMValueFromTextCtrl(m_text, -1, 9999));
    EXPECT_EQ(0, GetValueFromTextCtrl(m_text, -1, 9999));
    SetValueToTextCtrl(3.14159, m_text, 1, 3);
    EXPECT_EQ("3.142", utf8(m_text->GetValue()));
    // Null controls are no fault.
    SetMMValueToTextCtrl(1, nullptr, nullptr);
    EXPECT_EQ(0, GetMMValueFromTextCtrl(nullptr, -1, -1));
}

TEST_F(MeasureControls, ListSelection) {
    wxListCtrl* list = new wxListCtrl(m_frame, wxID_ANY, wxDefaultPosition, wxSize(200, 100), wxLC_REPORT);
    list->InsertColumn(0, "name");
    // Far more rows than the list's height can show, so row 45 starts out of view and selecting it
    // has to scroll.
    for (int i = 0; i < 60; ++i) list->InsertItem(i, wxString::Format("row %d", i));
    m_frame->Layout();
    wxTheApp->Yield();
    EXPECT_EQ(-1, GetListSelection(list));
    SetItemSelected(45, list, true);
    wxTheApp->Yield();
    EXPECT_TRUE(GetItemSelected(45, list));
    EXPECT_FALSE(GetItemSelected(44, list));
    EXPECT_EQ(wxLIST_STATE_FOCUSED, list->GetItemState(45, wxLIST_STATE_FOCUSED));
    EXPECT_EQ(45, GetListSelection(list));
    long const top = list->GetTopItem();
    EXPECT_LE(top, 45);
    // Row 45 has to lie between the top row and the end of the page. The maximum keeps the check
    // meaningful if the page count is 0.
    EXPECT_GT(top + std::max(1, list->GetCountPerPage()), 45);
    SetItemSelected(50, list, true);
    // The list allows several selected rows, and the first of them is reported. Once 45 is
    // deselected, 50 is found.
    EXPECT_EQ(45, GetListSelection(list));
    SetItemSelected(45, list, false);
    EXPECT_FALSE(GetItemSelected(45, list));
    EXPECT_EQ(0, list->GetItemState(45, wxLIST_STATE_FOCUSED));
    EXPECT_EQ(50, GetListSelection(list));
    EXPECT_EQ(-1, GetListSelection(nullptr));
}

} // namespace
