/*
 * Checks the rich text side of the skin manager: the style sheet, the basic style, new buffers,
 * and short texts rendered to bitmaps. Font faces and text extents differ between platforms, so
 * they are not written down but taken at run time from wxFont and from a memory DC set to the font
 * the manager is expected to use. For rendered texts, pointer equality shows that a second request
 * was answered from the cache.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/tokenzr.h>

#include "graphics/render/Bitmaps.h"
#include "graphics/render/SkinFolder.h"
#include "graphics/render/SkinManager.h"
#include "graphics/render/TextWrapper.h"
#include "wxutil/WXString.h"

using namespace graphics;
using graphicstest::Skin;

namespace {

// The sheet adds the style's name to the attributes it applies.
long Mask(wxRichTextAttr const& attr) {
    // The flags tell which attributes a style sets; those left out keep the text's own values when
    // the style is applied. Comparing the whole mask therefore also catches an attribute set by
    // mistake.
    return attr.GetFlags() & ~(wxTEXT_ATTR_PARAGRAPH_STYLE_NAME | wxTEXT_ATTR_CHARACTER_STYLE_NAME);
}

wxString Face(wxFontFamily family) {
    return wxFont(12, family, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL).GetFaceName();
}

// Text extents as the styled texts measure them.
class CMeasure {
public:
    CMeasure() : m_bitmap(100, 100), m_dc(m_bitmap) {}
    wxSize Extent(wxString const& text, wxFont const& font) {
        m_dc.SetFont(font);
        return m_dc.GetTextExtent(text);
    }
    // Widest line and summed heights, empty lines left out.
    wxSize Lines(wxString const& text, wxFont const& font) {
        m_dc.SetFont(font);
        wxSize size;
        // wxTOKEN_STRTOK merges neighbouring line breaks and returns no empty tokens: two lines
        // parted by a double break, each 13 high, measure 26, not 39.
        wxStringTokenizer lines(text, "\n", wxTOKEN_STRTOK);
        while (lines.HasMoreTokens()) {
            wxSize line = m_dc.GetTextExtent(lines.GetNextToken());
            size.x = std::max(size.x, line.x);
            size.y += line.y;
        }
        return size;
    }

private:
    // Must be declared before m_dc: members are built in this order, and the DC selects the bitmap
    // in its constructor. On destruction the DC goes first, while the bitmap still exists.
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
};

TEST(SkinStyles, TheSheetHoldsTheTenStyles) {
    wxRichTextStyleSheet* sheet = Skin().GetStyleSheet();
    ASSERT_NE(nullptr, sheet);
    std::vector<std::string> paragraphs, characters, lists;
    for (size_t i = 0; i < sheet->GetParagraphStyleCount(); ++i)
        paragraphs.push_back(std::string(sheet->GetParagraphStyle(i)->GetName().utf8_str()));
    for (size_t i = 0; i < sheet->GetCharacterStyleCount(); ++i)
        characters.push_back(std::string(sheet->GetCharacterStyle(i)->GetName().utf8_str()));
    for (size_t i = 0; i < sheet->GetListStyleCount(); ++i)
        lists.push_back(std::string(sheet->GetListStyle(i)->GetName().utf8_str()));
    EXPECT_EQ((std::vector<std::string>{"Normal", "Indented", "Red Bold Indented", "First Line Indented"}), paragraphs);
    EXPECT_EQ((std::vector<std::string>{"Bold", "Italic", "Red Bold"}), characters);
    EXPECT_EQ((std::vector<std::string>{"Bullet List 1", "Numbered List 1", "Outline List 1"}), lists);
    EXPECT_EQ(0u, sheet->GetBoxStyleCount());
}

TEST(SkinStyles, StylesSetTheirValuesAndMasks) {
    wxRichTextStyleSheet* sheet = Skin().GetStyleSheet();
    wxString const roman = Face(wxFONTFAMILY_ROMAN);
    wxString const swiss = Face(wxFONTFAMILY_SWISS);

    wxRichTextAttr normal = sheet->FindParagraphStyle("Normal")->GetStyle();
    EXPECT_EQ(0x63FFF, Mask(normal));
    EXPECT_EQ(swiss, normal.GetFontFaceName());
    EXPECT_EQ(10, normal.GetFontSize());

    wxRichTextAttr redBold = sheet->FindParagraphStyle("Red Bold Indented")->GetStyle();
    EXPECT_EQ(0x37D, Mask(redBold));
    EXPECT_EQ(roman, redBold.GetFontFaceName());
    EXPECT_EQ(wxFONTWEIGHT_BOLD, redBold.GetFontWeight());
    EXPECT_EQ(wxColour(255, 0, 0), redBold.GetTextColour());
    // Indents are in tenths of a millimetre, so 100 is one centimetre.
    EXPECT_EQ(100, redBold.GetLeftIndent());

    wxRichTextAttr firstLine = sheet->FindParagraphStyle("First Line Indented")->GetStyle();
    EXPECT_EQ(0x300, Mask(firstLine));
    // The sub-indent applies to the lines after the first. A negative one moves them left of the
    // first line, which therefore appears indented.
    EXPECT_EQ(-100, firstLine.GetLeftSubIndent());
    EXPECT_EQ(0x300, Mask(sheet->FindParagraphStyle("Indented")->GetStyle()));

    EXPECT_EQ(0x10, Mask(sheet->FindCharacterStyle("Bold")->GetStyle()));
    EXPECT_EQ(wxFONTSTYLE_ITALIC, sheet->FindCharacterStyle("Italic")->GetStyle().GetFontStyle());
    EXPECT_EQ(0x20, Mask(sheet->FindCharacterStyle("Italic")->GetStyle()));
    EXPECT_EQ(0x15, Mask(sheet->FindCharacterStyle("Red Bold")->GetStyle()));

    wxRichTextListStyleDefinition* bullets = sheet->FindListStyle("Bullet List 1");
    ASSERT_NE(nullptr, bullets);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        wxRichTextAttr const* level = bullets->GetLevelAttributes(i);
        // Each level lies 60 further in than the one before: 60 at level 0, 600 at level 9.
        EXPECT_EQ((i + 1) * 60, level->GetLeftIndent());
        EXPECT_EQ(60, level->GetLeftSubIndent());
        EXPECT_EQ(wxTEXT_ATTR_BULLET_STYLE_STANDARD, level->GetBulletStyle());
        EXPECT_EQ(i == 1 || i == 3 ? "standard/square" : "standard/circle", level->GetBulletName());
    }
    wxRichTextListStyleDefinition* numbers = sheet->FindListStyle("Numbered List 1");
    // One value per level. The first four differ; levels 4 to 9 repeat that of level 0.
    int const numberStyles[] = {0x1101, 0x1084, 0x1090, 0x1088, 0x1101, 0x1101, 0x1101, 0x1101, 0x1101, 0x1101};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(numberStyles[i], numbers->GetLevelAttributes(i)->GetBulletStyle()) << i;
    wxRichTextListStyleDefinition* outline = sheet->FindListStyle("Outline List 1");
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(i < 4 ? 0x900 : 0x101, outline->GetLevelAttributes(i)->GetBulletStyle()) << i;
        EXPECT_EQ((i + 1) * 120, outline->GetLevelAttributes(i)->GetLeftIndent()) << i;
        EXPECT_EQ(120, outline->GetLevelAttributes(i)->GetLeftSubIndent()) << i;
    }
}

TEST(SkinStyles, TheBasicStyleIsNormalInBlack) {
    wxRichTextAttr basic = Skin().GetBasicStyle();
    EXPECT_EQ(0x63FFF, Mask(basic));
    EXPECT_EQ(Face(wxFONTFAMILY_SWISS), basic.GetFontFaceName());
    EXPECT_EQ(10, basic.GetFontSize());
    EXPECT_EQ(wxColour(0, 0, 0), basic.GetTextColour());
}

TEST(SkinStyles, NewBuffersCarryTheBasicStyle) {
    // The caller owns the returned buffer. A null source still gives one empty paragraph, not a
    // buffer without children.
    std::unique_ptr<wxRichTextBuffer> empty(Skin().CreateRichTextBuffer(nullptr));
    ASSERT_TRUE(empty);
    EXPECT_EQ(1u, empty->GetChildCount());
    EXPECT_EQ("", empty->GetText());
    EXPECT_EQ(Face(wxFONTFAMILY_SWISS), empty->GetBasicStyle().GetFontFaceName());
    EXPECT_EQ(10, empty->GetBasicStyle().GetFontSize());
    EXPECT_EQ(wxColour(0, 0, 0), empty->GetBasicStyle().GetTextColour());
    EXPECT_EQ(nullptr, empty->GetStyleSheet());

    wxRichTextBuffer source;
    wxRichTextAttr other;
    // Chosen to differ from the manager's style, so that 10 and black in the copy prove the basic
    // style was replaced while the text was taken over.
    other.SetFontSize(30);
    other.SetTextColour(*wxBLUE);
    source.SetBasicStyle(other);
    source.AddParagraph("first");
    source.AddParagraph("second");
    std::unique_ptr<wxRichTextBuffer> copy(Skin().CreateRichTextBuffer(&source));
    EXPECT_EQ(source.GetText(), copy->GetText());
    EXPECT_EQ(10, copy->GetBasicStyle().GetFontSize());
    EXPECT_EQ(wxColour(0, 0, 0), copy->GetBasicStyle().GetTextColour());
    // A copy of its own.
    copy->AddParagraph("third");
    EXPECT_EQ(wxString::npos, source.GetText().find("third"));
}

TEST(SkinStyles, OnlyStylesOneAndTwoExist) {
    for (int style : {0, 3, -1}) {
        try {
            Skin().GetStyledText("x", style, 100);
            // Reached only if nothing was thrown. ADD_FAILURE doesn't leave the test, so the
            // remaining styles are still tried.
            ADD_FAILURE() << "no error for style " << style;
        } catch (wxutil::CWXError const& error) {
            EXPECT_EQ("CSkinManager.GetStyledText: Unknown style", wxutil::toWXString(error.getText()));
        }
    }
}

TEST(SkinStyles, AFittingTextIsItsExtentPlusTwoAndCached) {
    CMeasure measure;
    wxString const text = "Double click to edit!";
    // Measured in the font the manager is to draw with, as another would give another size. A text
    // of 120 × 13 must become a bitmap of 122 × 15.
    wxSize extent = measure.Extent(text, CreateNonAntiAliasedFont(*wxNORMAL_FONT));
    wxBitmap* styled = Skin().GetStyledText(text, 1, 1000);
    ASSERT_NE(nullptr, styled);
    EXPECT_EQ(extent.x + 2, styled->GetWidth());
    EXPECT_EQ(extent.y + 2, styled->GetHeight());
    EXPECT_EQ(styled, Skin().GetStyledText(text, 1, 1000));
    wxBitmap* highlighted = Skin().GetStyledText(text, 2, 1000);
    EXPECT_NE(styled, highlighted);
    EXPECT_EQ(styled->GetSize(), highlighted->GetSize());

    // Transparent around the text, the dark text colour within.
    wxImage image = styled->ConvertToImage();
    // Reading alpha values needs an alpha channel, so the test stops here without one.
    ASSERT_TRUE(image.HasAlpha());
    int transparent = 0, darkOpaque = 0, haloOpaque = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (image.GetAlpha(x, y) == 0) ++transparent;
            // Blended pixels are left out, since only fully opaque ones are expected to show the
            // exact text and halo colours.
            if (image.GetAlpha(x, y) < 255) continue;
            if (image.GetRed(x, y) == 50 && image.GetGreen(x, y) == 50 && image.GetBlue(x, y) == 50) ++darkOpaque;
            if (image.GetRed(x, y) == 230 && image.GetGreen(x, y) == 230) ++haloOpaque;
        }
    }
    EXPECT_GT(transparent, 0);
    EXPECT_GT(darkOpaque, 0);
    EXPECT_GT(haloOpaque, 0);
}

TEST(SkinStyles, ATooWideTextShrinksThenWraps) {
    CMeasure measure;
    wxFont const base = CreateNonAntiAliasedFont(*wxNORMAL_FONT);
    // Leaves at least 7 points after shrinking by one, still above the 6 at which wrapping takes
    // over.
    ASSERT_GT(base.GetPointSize(), 7) << "the normal font leaves no room to shrink";
    wxString const text = "Shrink this label";
    // A width that the text fits at one point less than the normal size.
    wxFont smaller = base;
    smaller.SetPointSize(base.GetPointSize() - 1);
    wxSize at = measure.Lines(text, smaller);
    // If both sizes measured the same, the text would fit without shrinking and the test would
    // show nothing.
    ASSERT_LT(at.x, measure.Extent(text, base).x);
    // Four pixels of the width are not available to the text. If it measures 108 at the normal
    // size and 100 at the smaller one, the width is 104: the text has 100, fits only after
    // shrinking, and the bitmap becomes 102 wide.
    int const width = at.x + 4;
    wxBitmap* shrunk = Skin().GetStyledText(text, 1, width);
    ASSERT_NE(nullptr, shrunk);
    EXPECT_EQ(at.x + 2, shrunk->GetWidth());
    EXPECT_EQ(at.y + 2, shrunk->GetHeight());
    EXPECT_EQ(shrunk, Skin().GetStyledText(text, 1, width));

    // Too wide even at 6 points: wrapped at the width less 4.
    wxString const longer = "one two three four five six seven";
    wxFont six = base;
    six.SetPointSize(6);
    // With the 4 pixels taken off, a line has room for "three " and 4 more, far less than the
    // whole text needs.
    int const narrow = measure.Extent("three ", six).x + 8;
    // Wrapped here by CTextWrapper in the same font, so the expected size follows the breaks
    // wherever the platform's glyph widths put them.
    wxString wrapped = CTextWrapper(six).Wrap(longer, narrow - 4);
    ASSERT_NE(wxString::npos, wrapped.find('\n'));
    wxSize lines = measure.Lines(wrapped, six);
    wxBitmap* folded = Skin().GetStyledText(longer, 1, narrow);
    ASSERT_NE(nullptr, folded);
    EXPECT_EQ(lines.x + 2, folded->GetWidth());
    EXPECT_EQ(lines.y + 2, folded->GetHeight());
    EXPECT_LE(folded->GetWidth(), narrow);
    // Higher than two lines, so the text was folded at least twice.
    EXPECT_GT(folded->GetHeight(), 2 * measure.Extent("one", six).y);
    EXPECT_EQ(folded, Skin().GetStyledText(longer, 1, narrow));
}

} // namespace
