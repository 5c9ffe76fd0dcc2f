/*
 * Checks the rich text styles a skin manager hands out: which paragraph, character and list styles
 * its sheet holds, what attributes they carry, and how the basic style and new text buffers follow
 * from them. Expected values stand in tables, and loops compare them with the sheet's definitions.
 * The fixture makes a skin, then a manager, and gives the tests that manager's sheet. Later tests
 * go on from the sheet to the basic style and to buffers made empty or as copies, and end with a
 * skin file that must leave the styles alone.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/font.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

#include "SkinFixture.h"
#include "slv/SkinManager.h"

using namespace slv;
using namespace skintest;

namespace {

// The sheet may add the style's name to the attributes it hands out.
long Mask(wxRichTextAttr const& attr) {
    return attr.GetFlags() & ~(wxTEXT_ATTR_PARAGRAPH_STYLE_NAME | wxTEXT_ATTR_CHARACTER_STYLE_NAME);
}

// Asks wxWidgets which face it picks for the family on this machine, so the expected names follow
// the installed fonts instead of being fixed in the tables.
wxString Face(wxFontFamily family) {
    return wxFont(12, family, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL).GetFaceName();
}

class AppSkinStyles : public ::testing::Test {
protected:
    // A fatal failure in here keeps the test body from running, so the tests can use m_sheet
    // without checking it for null. The sheet is borrowed from m_manager and is not deleted here.
    void SetUp() override {
        ASSERT_TRUE(m_skin.ok());
        m_manager = zuvo::newObj<CSkinManager>();
        m_sheet = m_manager->GetStyleSheet();
        ASSERT_NE(nullptr, m_sheet);
    }

    CFixtureSkin m_skin;
    zuvo::P<CSkinManager> m_manager;
    wxRichTextStyleSheet* m_sheet = nullptr;
};

TEST_F(AppSkinStyles, TenStylesInTableOrderWithoutBaseOrNext) {
    // Names are collected in index order and compared as whole vectors, so a missing, extra or
    // moved style fails. 4 + 3 + 3 names make the ten.
    std::vector<std::string> paragraphs, characters, lists;
    for (size_t i = 0; i < m_sheet->GetParagraphStyleCount(); ++i) {
        wxRichTextParagraphStyleDefinition* style = m_sheet->GetParagraphStyle(i);
        paragraphs.push_back(std::string(style->GetName().utf8_str()));
        EXPECT_EQ("", style->GetBaseStyle()) << i;
        EXPECT_EQ("", style->GetNextStyle()) << i;
        EXPECT_EQ("", style->GetDescription()) << i;
    }
    for (size_t i = 0; i < m_sheet->GetCharacterStyleCount(); ++i) {
        characters.push_back(std::string(m_sheet->GetCharacterStyle(i)->GetName().utf8_str()));
        EXPECT_EQ("", m_sheet->GetCharacterStyle(i)->GetBaseStyle()) << i;
    }
    for (size_t i = 0; i < m_sheet->GetListStyleCount(); ++i) {
        lists.push_back(std::string(m_sheet->GetListStyle(i)->GetName().utf8_str()));
        EXPECT_EQ("", m_sheet->GetListStyle(i)->GetBaseStyle()) << i;
        EXPECT_EQ("", m_sheet->GetListStyle(i)->GetNextStyle()) << i;
    }
    EXPECT_EQ((std::vector<std::string>{"Normal", "Indented", "Red Bold Indented", "First Line Indented"}), paragraphs);
    EXPECT_EQ((std::vector<std::string>{"Bold", "Italic", "Red Bold"}), characters);
    EXPECT_EQ((std::vector<std::string>{"Bullet List 1", "Numbered List 1", "Outline List 1"}), lists);
    // A sheet of its own for each skin manager.
    EXPECT_NE(CSkinManager::Get()->GetStyleSheet(), m_sheet);
}

TEST_F(AppSkinStyles, ParagraphAndCharacterStylesAsTabled) {
    wxString const roman = Face(wxFONTFAMILY_ROMAN);
    wxString const swiss = Face(wxFONTFAMILY_SWISS);
    struct SCase {
        char const* name;
        bool paragraph;
        wxString face;
        int size;
        wxFontWeight weight;
        wxFontStyle style;
        bool red;
        // wxWidgets applies the left indent to a paragraph's first line and adds the sub-indent
        // for the lines after it. "First Line Indented" has 100 and -100: its first line starts at
        // 100, the others at 100 - 100 = 0.
        int leftIndent;
        int subIndent;
        long mask;
    };
    SCase const cases[] = {
        {"Normal", true, swiss, 10, wxFONTWEIGHT_NORMAL, wxFONTSTYLE_NORMAL, false, 0, 0, 0x63fff},
        {"Indented", true, roman, 12, wxFONTWEIGHT_NORMAL, wxFONTSTYLE_NORMAL, false, 100, 0, 0x300},
        {"Red Bold Indented", true, roman, 12, wxFONTWEIGHT_BOLD, wxFONTSTYLE_NORMAL, true, 100, 0, 0x37d},
        {"First Line Indented", true, swiss, 12, wxFONTWEIGHT_NORMAL, wxFONTSTYLE_NORMAL, false, 100, -100, 0x300},
        {"Bold", false, roman, 12, wxFONTWEIGHT_BOLD, wxFONTSTYLE_NORMAL, false, 0, 0, 0x10},
        {"Italic", false, roman, 12, wxFONTWEIGHT_NORMAL, wxFONTSTYLE_ITALIC, false, 0, 0, 0x20},
        {"Red Bold", false, roman, 12, wxFONTWEIGHT_BOLD, wxFONTSTYLE_NORMAL, true, 0, 0, 0x15},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        wxRichTextStyleDefinition* def = nullptr;
        if (c.paragraph)
            def = m_sheet->FindParagraphStyle(c.name);
        else
            def = m_sheet->FindCharacterStyle(c.name);
        ASSERT_NE(nullptr, def);
        wxRichTextAttr const& attr = def->GetStyle();
        // The flags say which attributes a style sets, and the values are held beside them. Both
        // are checked, because a getter can return a value whose flag is not set: "Bold" has the
        // single bit 0x10 and must still report the roman face at size 12.
        EXPECT_EQ(c.mask, Mask(attr));
        EXPECT_EQ(c.face, attr.GetFontFaceName());
        EXPECT_EQ(c.size, attr.GetFontSize());
        EXPECT_EQ(c.weight, attr.GetFontWeight());
        EXPECT_EQ(c.style, attr.GetFontStyle());
        if (c.red) {
            EXPECT_EQ(wxColour(255, 0, 0), attr.GetTextColour());
        } else {
            EXPECT_FALSE(attr.GetTextColour().IsOk());
        }
        EXPECT_EQ(c.leftIndent, attr.GetLeftIndent());
        EXPECT_EQ(c.subIndent, attr.GetLeftSubIndent());
        EXPECT_EQ(0, attr.GetRightIndent());
        EXPECT_FALSE(attr.GetFontUnderlined());
    }
    // Compares the plain number too, because the value behind wxFONTWEIGHT_BOLD differs between
    // wxWidgets versions and the table would follow it unnoticed.
    EXPECT_EQ(700, m_sheet->FindCharacterStyle("Bold")->GetStyle().GetFontWeight());
}

TEST_F(AppSkinStyles, ListStylesAsTabled) {
    struct SList {
        char const* name;
        int step;
        int bullet[10];
    };
    SList const lists[] = {
        {"Bullet List 1", 60, {0x200, 0x200, 0x200, 0x200, 0x200, 0x200, 0x200, 0x200, 0x200, 0x200}},
        {"Numbered List 1", 60, {0x1101, 0x1084, 0x1090, 0x1088, 0x1101, 0x1101, 0x1101, 0x1101, 0x1101, 0x1101}},
        {"Outline List 1", 120, {0x900, 0x900, 0x900, 0x900, 0x101, 0x101, 0x101, 0x101, 0x101, 0x101}},
    };
    for (SList const& list : lists) {
        SCOPED_TRACE(list.name);
        wxRichTextListStyleDefinition* def = m_sheet->FindListStyle(list.name);
        ASSERT_NE(nullptr, def);
        for (int level = 0; level < 10; ++level) {
            SCOPED_TRACE(level);
            wxRichTextAttr const* attr = def->GetLevelAttributes(level);
            ASSERT_NE(nullptr, attr);
            // The left indent grows by one step a level while the sub-indent stays at one step.
            // With a step of 60, level 0 has 60 and 60, and level 9 has 60 * 10 = 600 and 60.
            EXPECT_EQ(list.step * (level + 1), attr->GetLeftIndent());
            EXPECT_EQ(list.step, attr->GetLeftSubIndent());
            EXPECT_EQ(list.bullet[level], attr->GetBulletStyle());
            // Left as constructed for the numbered and outline lists, whose levels must have no
            // symbol name. In the bullet list, levels 1 and 3 are squares and the other eight are
            // circles.
            wxString symbol;
            if (std::string(list.name) == "Bullet List 1")
                symbol = level == 1 || level == 3 ? "standard/square" : "standard/circle";
            EXPECT_EQ(symbol, attr->GetBulletName());
        }
    }
}

TEST_F(AppSkinStyles, TheBasicStyleIsNormalInBlack) {
    wxRichTextAttr basic = m_manager->GetBasicStyle();
    EXPECT_EQ(0x63fff, Mask(basic));
    EXPECT_EQ(Face(wxFONTFAMILY_SWISS), basic.GetFontFaceName());
    EXPECT_EQ(10, basic.GetFontSize());
    EXPECT_EQ(wxColour(0, 0, 0), basic.GetTextColour());
    // The definitions themselves are unchanged.
    for (wxRichTextStyleSheet* sheet : {m_sheet, CSkinManager::Get()->GetStyleSheet()}) {
        wxRichTextAttr const& normal = sheet->FindParagraphStyle("Normal")->GetStyle();
        // "Normal" has the flag for a text colour but holds no valid colour. Both facts must
        // survive GetBasicStyle(): if black were written into the sheet's definition instead of a
        // copy, the next check would fail.
        EXPECT_NE(0, normal.GetFlags() & wxTEXT_ATTR_TEXT_COLOUR);
        EXPECT_FALSE(normal.GetTextColour().IsOk());
    }
}

TEST(AppSkinBasicStyle, TheLookupOfNormalIgnoresCase) {
    for (char const* name : {"Normal", "NORMAL", "normal", "nOrMaL"}) {
        SCOPED_TRACE(name);
        wxRichTextStyleSheet sheet;
        // "Heading" goes in first with size 30, so a lookup that fell back on the first style
        // would return 30 instead of 17. The sheet takes ownership of both definitions, which is
        // why the test does not delete them.
        wxRichTextParagraphStyleDefinition* other = new wxRichTextParagraphStyleDefinition("Heading");
        wxRichTextAttr big;
        big.SetFontSize(30);
        other->SetStyle(big);
        sheet.AddParagraphStyle(other);
        wxRichTextParagraphStyleDefinition* def = new wxRichTextParagraphStyleDefinition(name);
        wxRichTextAttr attr;
        attr.SetFontSize(17);
        attr.SetTextColour(*wxBLUE);
        def->SetStyle(attr);
        sheet.AddParagraphStyle(def);
        wxRichTextAttr basic = graphics::CSkinCache::GetBasicStyle(&sheet);
        EXPECT_EQ(17, basic.GetFontSize());
        EXPECT_EQ(wxColour(0, 0, 0), basic.GetTextColour());
        EXPECT_EQ(*wxBLUE, def->GetStyle().GetTextColour());
    }
}

TEST_F(AppSkinStyles, ANewBufferIsOneEmptyParagraphWithTheBasicStyle) {
    // The caller owns the buffer it gets. Two calls must therefore give two buffers, or the same
    // one would be deleted twice.
    std::unique_ptr<wxRichTextBuffer> first(m_manager->CreateRichTextBuffer(nullptr));
    std::unique_ptr<wxRichTextBuffer> second(m_manager->CreateRichTextBuffer(nullptr));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(1u, first->GetChildCount());
    EXPECT_EQ("", first->GetText());
    wxRichTextAttr basic = m_manager->GetBasicStyle();
    EXPECT_EQ(basic.GetFlags(), first->GetBasicStyle().GetFlags());
    EXPECT_EQ(basic.GetFontFaceName(), first->GetBasicStyle().GetFontFaceName());
    EXPECT_EQ(10, first->GetBasicStyle().GetFontSize());
    EXPECT_EQ(wxColour(0, 0, 0), first->GetBasicStyle().GetTextColour());
    // The buffer gets the style's attributes but no link to the sheet, so named styles cannot be
    // looked up through it.
    EXPECT_EQ(nullptr, first->GetStyleSheet());
}

TEST_F(AppSkinStyles, ACopyKeepsTheTextTakesTheBasicStyleAndLeavesTheSource) {
    wxRichTextBuffer source;
    wxRichTextAttr other;
    other.SetFontSize(30);
    other.SetTextColour(*wxBLUE);
    source.SetBasicStyle(other);
    source.AddParagraph("first line");
    source.AddParagraph("second line");
    wxRichTextAttr centred;
    centred.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    source.SetStyle(wxRichTextRange(0, 3), centred);
    wxString const text = source.GetText();
    size_t const paragraphs = source.GetChildCount();

    std::unique_ptr<wxRichTextBuffer> copy(m_manager->CreateRichTextBuffer(&source));
    ASSERT_TRUE(copy);
    EXPECT_EQ(text, copy->GetText());
    EXPECT_EQ(paragraphs, copy->GetChildCount());
    EXPECT_EQ(10, copy->GetBasicStyle().GetFontSize());
    EXPECT_EQ(wxColour(0, 0, 0), copy->GetBasicStyle().GetTextColour());
    wxRichTextAttr copied;
    // Position 1 lies in the centred range 0 to 3, so this shows that formatting set on the text
    // is carried over while the basic style beneath it is replaced.
    ASSERT_TRUE(copy->GetStyle(1, copied));
    EXPECT_EQ(wxTEXT_ALIGNMENT_CENTRE, copied.GetAlignment());

    copy->AddParagraph("third");
    EXPECT_EQ(text, source.GetText());
    EXPECT_EQ(30, source.GetBasicStyle().GetFontSize());
    EXPECT_EQ(*wxBLUE, source.GetBasicStyle().GetTextColour());
}

TEST_F(AppSkinStyles, AnySkinFileLeavesTheStyles) {
    CFixtureSkin other;
    ASSERT_TRUE(other.ok());
    // The size of 99 must have no effect on "Normal". Colour 2 matches the red at the gradient's
    // start, which shows that the file was read and that the size did not stay at 10 merely for
    // want of a file.
    other.AddText("skin.xml", "<s><view-gradient start=\"red\" end=\"blue\"/><Normal size=\"99\"/></s>");
    zuvo::P<CSkinManager> skinned = zuvo::newObj<CSkinManager>();
    wxRichTextStyleSheet* sheet = skinned->GetStyleSheet();
    ASSERT_EQ(4u, sheet->GetParagraphStyleCount());
    EXPECT_EQ(10, sheet->FindParagraphStyle("Normal")->GetStyle().GetFontSize());
    EXPECT_EQ(wxColour(255, 0, 0), skinned->GetColour(2));
}

} // namespace
