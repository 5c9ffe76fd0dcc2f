// The values, fonts and cursors that cross between the toolkit and wxWidgets.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/cursor.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include "zuvo/core/Errors.h"
#include "zuvo/gui/wx/Conversions.h"
#include "zuvo/gui/wx/Font.h"
#include "zuvo/gui/wx/MouseCursor.h"

#include "wx_support.h"

namespace wxtest {
namespace {

// ---------------------------------------------------------------- conversions

TEST(Conversions, ColoursKeepRedGreenBlueAndTakeTheAlphaGiven) {
    wxColour const colour = wxColorFromColor(CColor(17, 34, 51), 128);
    EXPECT_EQ(17, colour.Red());
    EXPECT_EQ(34, colour.Green());
    EXPECT_EQ(51, colour.Blue());
    EXPECT_EQ(128, colour.Alpha());
    CColor const back = colorFromWxColor(colour);
    EXPECT_EQ(CColor(17, 34, 51), back);
    EXPECT_EQ(0u, back.getValue() >> 24);
    EXPECT_EQ(0x00332211u, colorFromWxColor(wxColorFromColor(CColor(17 | 34 << 8 | 51 << 16), 128)).getValue());
    // The low 8 bits of the alpha.
    EXPECT_EQ(0, wxColorFromColor(CColor(1, 2, 3), 256).Alpha());
    EXPECT_EQ(255, wxColorFromColor(CColor(1, 2, 3), 255).Alpha());
    // The colour's own high byte is not an alpha.
    EXPECT_EQ(7, wxColorFromColor(CColor(0xFF030201u), 7).Alpha());
    EXPECT_EQ(CColor(0x804020), colorFromWxColor(wxColour(0x20, 0x40, 0x80, 0)));
}

TEST(Conversions, StringsEndAtTheirFirstZeroAndKeepEveryCharacter) {
    wxString withZero(L"ab");
    withZero += wxUniChar(0);
    withZero += L"cd";
    EXPECT_EQ("ab", text(stringFromWxString(withZero)));
    EXPECT_TRUE(wxStringFromString(String(nil)).empty());
    EXPECT_TRUE(wxStringFromString(String("")).empty());
    wchar_t const wide[] = {L'x', static_cast<wchar_t>(0x1F600), L'\u00e9', 0};
    wxString const native = wxStringFromString(String(wide));
    EXPECT_EQ(3u, native.length());
    EXPECT_TRUE(native == wxString(wide));
    EXPECT_TRUE(String(wide) == stringFromWxString(native));
    EXPECT_EQ(3, stringFromWxString(native)->getLength());
}

TEST(Conversions, GeometryIsCopiedFieldByField) {
    EXPECT_EQ(wxRect(-1, 2, -30, 4), wxRectFromRect(CRect(-1, 2, -30, 4)));
    EXPECT_EQ(-5, wxRectFromRect(CRect(0, 0, -5, 3)).width);
    EXPECT_EQ(-5, rectFromWxRect(wxRect(0, 0, -5, 3)).width);
    EXPECT_EQ(CRect(-1, -1, -1, -1), rectFromWxRect(wxRect(-1, -1, -1, -1)));
    EXPECT_EQ(wxSize(-1, 7), wxSizeFromSize(CSize(-1, 7)));
    EXPECT_EQ(CSize(5, -1), sizeFromWxSize(wxSize(5, -1)));
    EXPECT_EQ(wxPoint(-1, 9), wxPointFromPoint(CPoint(-1, 9)));
    EXPECT_EQ(CPoint(3, -4), pointFromWxPoint(wxPoint(3, -4)));
}

// ---------------------------------------------------------------- fonts

TEST(Fonts, MetricsAreMeasuredOnceOnTheSampleText) {
    P<CFont> font = newObj<CFont>(*wxNORMAL_FONT, static_cast<wxDC*>(nullptr));
    wxBitmap bitmap(50, 50, -1);
    wxMemoryDC dc(bitmap);
    dc.SetFont(*wxNORMAL_FONT);
    wxCoord width = 0, height = 0, descent = 0;
    dc.GetTextExtent(wxT(" `~!@#$%^&*()-_=+\\|[]{};:\"'<,>.?/1234567890"
                         "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"),
                     &width, &height, &descent);
    EXPECT_GT(descent, 0);
    EXPECT_EQ(height - descent, font->getAscent());
    EXPECT_EQ(descent, font->getDescent());
    EXPECT_EQ(font->getDescent(), font->getLeading());
    // The height is at the display's resolution, whatever the measuring context answers.
    EXPECT_EQ(static_cast<int>(wxNORMAL_FONT->GetPointSize() / 72.0 * wxGetDisplayPPI().y), font->getHeight());
    EXPECT_EQ(1, font->getAntiAlias());
    EXPECT_EQ(wxNORMAL_FONT->GetFaceName().ToStdString(), text(font->getName()));
}

TEST(Fonts, MeasuringOnTheCallersContextLeavesTheFontSetThere) {
    wxBitmap bitmap(20, 20, -1);
    wxMemoryDC dc(bitmap);
    wxFont big(*wxNORMAL_FONT);
    big.SetPointSize(30);
    P<CFont> font = newObj<CFont>(big, static_cast<wxDC*>(&dc));
    EXPECT_TRUE(dc.GetFont() == big);
    EXPECT_EQ(static_cast<int>(30 / 72.0 * wxGetDisplayPPI().y), font->getHeight());
}

TEST(Fonts, StyleBitsFollowWeightStyleAndUnderline) {
    struct SCase {
        wxFontWeight weight;
        wxFontStyle style;
        bool underlined;
        int bits;
    } const cases[] = {
        {wxFONTWEIGHT_NORMAL, wxFONTSTYLE_NORMAL, false, 0}, {wxFONTWEIGHT_BOLD, wxFONTSTYLE_NORMAL, false, 1},
        {wxFONTWEIGHT_NORMAL, wxFONTSTYLE_ITALIC, false, 2}, {wxFONTWEIGHT_NORMAL, wxFONTSTYLE_NORMAL, true, 4},
        {wxFONTWEIGHT_BOLD, wxFONTSTYLE_ITALIC, true, 7},    {wxFONTWEIGHT_LIGHT, wxFONTSTYLE_NORMAL, false, 0},
        {wxFONTWEIGHT_NORMAL, wxFONTSTYLE_SLANT, false, 0},
    };
    for (SCase const& c : cases) {
        wxFont native(wxFontInfo(12).Family(wxFONTFAMILY_SWISS).Underlined(c.underlined));
        native.SetWeight(c.weight);
        native.SetStyle(c.style);
        P<CFont> font = newObj<CFont>(native, static_cast<wxDC*>(nullptr));
        EXPECT_EQ(c.bits, font->getStyle()) << c.weight << " " << c.style << " " << c.underlined;
        EXPECT_EQ(1, font->getAntiAlias());
    }
}

TEST(Fonts, SharesTheWxFontAndDerivesNothing) {
    wxFont native(*wxNORMAL_FONT);
    P<CFont> font = newObj<CFont>(native, static_cast<wxDC*>(nullptr));
    EXPECT_EQ(native.GetRefData(), font->getWxFont().GetRefData());
    IFont* plain = font.get();
    IWXFont* wxFont = cast<IWXFont>(static_cast<IBase*>(plain));
    EXPECT_TRUE(wxFont->getWxFont() == native);
    try {
        font->createDerivedFont(12, 1, nil);
        ADD_FAILURE() << "a font was derived";
    } catch (CMethodNotImplementedError const& e) {
        EXPECT_EQ("Method not implemented (): unspecified method.", text(e.getText()));
    }
}

// ---------------------------------------------------------------- cursors

TEST(Cursors, KeepTheirOwnSharedCopy) {
    wxCursor const hand(wxCURSOR_HAND);
    P<CMouseCursor> first = newObj<CMouseCursor>(hand);
    P<CMouseCursor> second = newObj<CMouseCursor>(hand);
    EXPECT_EQ(&first->getWxCursor(), &first->getWxCursor());
    EXPECT_NE(&first->getWxCursor(), &second->getWxCursor());
    EXPECT_EQ(hand.GetRefData(), first->getWxCursor().GetRefData());
    EXPECT_EQ(hand.GetRefData(), second->getWxCursor().GetRefData());
    IMouseCursor* plain = first.get();
    EXPECT_EQ(static_cast<IWXMouseCursor*>(first.get()), cast<IWXMouseCursor>(static_cast<IBase*>(plain)));
    P<CForeignCursor> foreign = newObj<CForeignCursor>();
    EXPECT_EQ(nullptr, tryCast<IWXMouseCursor>(static_cast<IBase*>(foreign.get())));
}

} // namespace
} // namespace wxtest
