/*
 * Wraps short texts to pixel limits computed from the widths of their own words, so the expected
 * breaks do not depend on which font the system has as its default. The fixture measures with a
 * memory DC that has a bitmap and that font selected, and the wrapper is built from the same font;
 * with another one, limits a pixel above or below a word's width would prove nothing.
 */
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "graphics/render/TextWrapper.h"

using namespace graphics;

namespace {

// Text widths in the wrapper's font, measured the same way.
class TextWrapperTest : public ::testing::Test {
protected:
    TextWrapperTest() : m_font(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT)), m_bitmap(10, 10) {
        m_dc.SelectObject(m_bitmap);
        m_dc.SetFont(m_font);
    }
    ~TextWrapperTest() override { m_dc.SelectObject(wxNullBitmap); }
    int Width(wxString const& text) {
        wxCoord w = 0, h = 0;
        m_dc.GetTextExtent(text, &w, &h);
        return w;
    }
    wxFont m_font;
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
};

TEST_F(TextWrapperTest, BreaksGoAfterBlanksAndPunctuation) {
    CTextWrapper wrapper(m_font);
    wxString const text = "one two,three:four-five?six.seven";
    // Room for everything: the text as it is.
    EXPECT_EQ(text, wrapper.Wrap(text, 100000));
    // Room for exactly "one two," on the first line.
    int first = Width("one ") + Width("two,");
    // The limit is one pixel short of the three words side by side, so "two," still fits and
    // "three:" moves down.
    EXPECT_EQ("one two,\nthree:", wrapper.Wrap("one two,three:", first + Width("three:") - 1));
    // Each word on its line when nothing fits beside it.
    EXPECT_EQ("\none \ntwo,\nthree", wrapper.Wrap("one two,three", 0));
    EXPECT_EQ("\na", wrapper.Wrap("a", -5));
}

TEST_F(TextWrapperTest, AWordWiderThanTheLimitGetsItsOwnLine) {
    CTextWrapper wrapper(m_font);
    wxString const wide = "Extraordinarily";
    int limit = Width(wide) - 1;
    ASSERT_GT(limit, Width("a "));
    EXPECT_EQ("\n" + wide, wrapper.Wrap(wide, limit));
    EXPECT_EQ("a \n" + wide + " \nb", wrapper.Wrap("a " + wide + " b", limit));
}

TEST_F(TextWrapperTest, LineBreaksOfTheTextStayAndRestartTheWidth) {
    CTextWrapper wrapper(m_font);
    // One pixel more than a line needs. Were the width not counted anew after the line break, the
    // second "aaa " would already exceed it.
    int limit = Width("aaa ") + Width("bbb") + 1;
    EXPECT_EQ("aaa bbb\naaa bbb", wrapper.Wrap("aaa bbb\naaa bbb", limit));
    EXPECT_EQ("\n\naaa\n\nbbb", wrapper.Wrap("\n\naaa\n\nbbb", limit));
}

TEST_F(TextWrapperTest, DelimitersInARowAreWordsOfTheirOwnButOnlyOneTrailingStays) {
    CTextWrapper wrapper(m_font);
    EXPECT_EQ("a  b", wrapper.Wrap("a  b", 100000));
    EXPECT_EQ("end.", wrapper.Wrap("end...", 100000));
    EXPECT_EQ("a\n", wrapper.Wrap("a\n\n\n", 100000));
    EXPECT_EQ("", wrapper.Wrap("", 100));
}

} // namespace
