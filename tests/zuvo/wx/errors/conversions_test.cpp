/*
 * Converts strings and geometry between the framework's types and those of wxWidgets, in both
 * directions, and compares the results.
 */
#include <gtest/gtest.h>

#include "zuvo/wx/SystemError.h"

using namespace zuvo;

namespace {

TEST(Conversions, Strings) {
    EXPECT_TRUE(wx::wxStringFromString(String(nil)).empty());
    String empty = wx::stringFromWxString(wxString());
    // A null String becomes an empty wxString, but an empty wxString becomes a String that is not
    // null, so null does not survive the way there and back.
    EXPECT_FALSE(empty->isNull());
    EXPECT_EQ(0, empty->getLength());

    // The last character of the second text lies above U+FFFF, so it needs two units wherever wide
    // characters have 16 bits.
    wchar_t const* texts[] = {L"plain", L"Gr\u00fc\u00dfe \u20ac \U0001D11E", L""};
    for (wchar_t const* text : texts) {
        wxString native = wx::wxStringFromString(String(text));
        EXPECT_EQ(wxString(text), native);
        EXPECT_TRUE(wx::stringFromWxString(native) == String(text));
    }
    // Other encodings come across by their characters.
    EXPECT_EQ(wxString(L"caf\u00e9"), wx::wxStringFromString(toStringObjectFromUTF8("caf\xc3\xa9", -1)));
}

TEST(Conversions, GeometryIsCopiedFieldByField) {
    // Negative sizes and the limits of int must pass unchanged, without being normalised.
    CRect const rects[] = {CRect(1, 2, 3, 4), CRect(-5, -6, 0, -7), CRect(2147483647, -2147483647 - 1, 9, 0)};
    for (CRect const& rect : rects) {
        wxRect native = wx::wxRectFromRect(rect);
        EXPECT_EQ(wxRect(rect.x, rect.y, rect.width, rect.height), native);
        EXPECT_EQ(rect, wx::rectFromWxRect(native));
    }
    EXPECT_EQ(wxSize(640, -480), wx::wxSizeFromSize(CSize(640, -480)));
    EXPECT_EQ(CSize(-3, 7), wx::sizeFromWxSize(wxSize(-3, 7)));
    EXPECT_EQ(wxPoint(-10, 20), wx::wxPointFromPoint(CPoint(-10, 20)));
    EXPECT_EQ(CPoint(30, -40), wx::pointFromWxPoint(wxPoint(30, -40)));
}

} // namespace
