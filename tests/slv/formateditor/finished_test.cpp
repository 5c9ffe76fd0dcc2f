// The summary page of the format editor.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <wx/richtext/richtextctrl.h>

#include "EditorFixtures.h"
#include "graphics/geometry/Units.h"
#include "graphics/view/View.h"
#include "slv/ValueTexts.h"
#include "zuvo/values/StringLocalizer.h"

using namespace editortest;
using ::testing::ElementsAre;

namespace {

// Expected measures go through the library's own formatting, so the tests check which values
// appear and where, not how a number or its unit is written.
std::string Mm(double value) {
    return utf8(graphics::MMValueToStr(value, true, 1, 2));
}

// Opens the editor on an existing format and jumps to its last page, the summary. The check on the
// page change is an EXPECT because the fatal assertions of the test library can't be used in a
// constructor. The format is kept as a member so that it lives as long as the test needs the page.
struct SOnFinished : SEditor {
    explicit SOnFinished(zuvo::P<slv::CDocumentFormat> const& f)
        : SEditor(slv::TargetTypeJewelCase),
          format(f) {
        Start(format.get(), false);
        EXPECT_TRUE(editor->SetCurrentPage(editor->GetPageCount() - 1));
    }
    std::vector<std::string> Lines() { return Paragraphs(editor->GetFinishedPage()->GetRichText()); }
    zuvo::P<slv::CDocumentFormat> format;
};

TEST(FinishedPage, TwelveParagraphsForACustomSheet) {
    zuvo::P<slv::CSheetItemFormat> front = Item(slv::ItemTypeJewelCaseFront, 10, 20);
    zuvo::P<slv::CSheetItemFormat> disc = Item(slv::ItemTypeDisc, 30, 150);
    // A disc with a fold width must still show no fold line: its entry consists of the position
    // and the two diameters, where the front shows a size instead.
    disc->SetWidthFold(5);
    SOnFinished e(Format("x.1", "Summary", {front, disc}, 200, 280));
    std::string const orientation = utf8(slv::wxOrientationToStr(1));
    EXPECT_THAT(e.Lines(),
                ElementsAre("Paperformat:\tCustom (" + Mm(200) + " x " + Mm(280) + ")", "Media type:\tSheet of paper",
                            "Orientation:\t" + orientation, "Number of Sheets:\t1", "", "Sheet #1",
                            utf8(front->GetDisplayName()) + "\tFrom left: " + Mm(10) + " From top: " + Mm(20),
                            " \tSize: " + Mm(121) + " x " + Mm(121), "",
                            utf8(disc->GetDisplayName()) + "\tFrom left: " + Mm(30) + " From top: " + Mm(150),
                            " \tOuter diameter: " + Mm(117), " \tInner diameter: " + Mm(41)));
    wxRichTextCtrl* text = e.editor->GetFinishedPage()->GetRichText();
    EXPECT_TRUE(text->HasFlag(wxRE_READONLY));
    wxRichTextAttr style;
    // Position 2 lies within the first paragraph, whose style carries the tab stop. The rich text
    // control counts tab stops in tenths of a millimetre, so 400 puts the values 40 mm from the
    // left.
    ASSERT_TRUE(text->GetStyle(2, style));
    ASSERT_EQ(style.GetTabs().GetCount(), 1u);
    EXPECT_EQ(style.GetTabs()[0], 400);
    EXPECT_EQ(utf8(e.editor->GetPreview()->GetStatusText()), "Preview for format");
}

TEST(FinishedPage, OverlapLineFromTenThousandthAndFoldLine) {
    zuvo::P<slv::CSheetItemFormat> shown = Item(slv::ItemTypeJewelCaseBack, 0, 0);
    // The two overlaps lie on either side of the limit: 0.0001 is still listed, 0.00005 counts as
    // none. That gives 13 lines: six up to the sheet heading, four for the back with its overlap,
    // size and fold, a blank one, and two for the front.
    shown->SetBackgroundOverlap(0.0001);
    zuvo::P<slv::CSheetItemFormat> hidden = Item(slv::ItemTypeJewelCaseFront, 0, 130);
    hidden->SetBackgroundOverlap(0.00005);
    SOnFinished e(Format("x.1", "Overlap", {shown, hidden}));
    std::vector<std::string> lines = e.Lines();
    ASSERT_GE(lines.size(), 13u);
    EXPECT_EQ(lines[7], " \tBackground overlap: " + Mm(0.0001));
    EXPECT_EQ(lines[8], " \tSize: " + Mm(151) + " x " + Mm(118));
    EXPECT_EQ(lines[9], " \tWidth fold: " + Mm(6));
    EXPECT_EQ(lines[10], "");
    EXPECT_EQ(lines[12], " \tSize: " + Mm(121) + " x " + Mm(121));
    EXPECT_EQ(lines.size(), 13u);
}

TEST(FinishedPage, ReadingTwiceLeavesOneSummary) {
    SOnFinished e(Format("x.1", "Twice", {Item(slv::ItemTypeJewelCaseFront, 0, 0)}));
    std::vector<std::string> const first = e.Lines();
    // Entering the page has filled the text once already, so a second read must replace the
    // summary and not append to it.
    e.editor->GetFinishedPage()->ReadData(e.editor);
    EXPECT_EQ(e.Lines(), first);
}

TEST(FinishedPage, SheetHeadingTranslationNeedsOneIntegerConversion) {
    zuvo::P<zuvo::IStringLocalizer> texts = zuvo::IStringLocalizer::getGlobalInstance();
    zuvo::P<slv::CDocumentFormat> format = Format("x.1", "Packs");
    format->SetSheetCount(2);
    // The heading is formatted with an integer, so a translation with %s doesn't match the
    // argument and the English text is used instead. With %d the translation is accepted. Each
    // editor lives in its own block, so it is gone before the text changes.
    texts->setLocalString("slv.CFormatEditorFinishedPanel.SheetX", "Blatt #%s");
    {
        SOnFinished e(format);
        EXPECT_THAT(e.Lines(), ::testing::Contains("Sheet #1"));
        EXPECT_THAT(e.Lines(), ::testing::Contains("Sheet #2"));
    }
    texts->setLocalString("slv.CFormatEditorFinishedPanel.SheetX", "Blatt %d");
    {
        SOnFinished e(format);
        EXPECT_THAT(e.Lines(), ::testing::Contains("Blatt 2"));
    }
    // The localizer is shared by the whole process; a translation left behind would change the
    // headings in later tests.
    texts->clear();
}

} // namespace
