// Texts and tables measured before they are placed: a box of the measured
// size shows the text unbroken when painted, and a fitted table shows every
// row with every cell's line unbroken.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/richtext/richtextbuffer.h>

#include "graphics/elements/GraphicTable.h"
#include "graphics/elements/GraphicText.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/render/Canvas.h"
#include "graphics/render/SkinFolder.h"
#include "graphics/richtext/RichTextTools.h"
#include "graphics/richtext/TextFit.h"

using namespace graphics;
using namespace graphicstest;

namespace {

// The text in the given point size (0 keeps the skin's).
void SetText(CGraphicText& element, wxString const& text, int points, bool bold = false) {
    // SetRawText replaces the text and sets its weight, so it comes first; a size of 0 or less
    // stops here and leaves the buffer as SetRawText made it.
    element.SetRawText(text, bold);
    if (points <= 0) return;
    // The size is set on a copy and handed back through SetRichTextBuffer, so the element gets it
    // as a new text, not as a change made behind its back in the live buffer.
    wxRichTextBuffer copy(*element.GetRichTextBuffer());
    wxRichTextAttr size;
    // Only the font size is set in this attribute, so a bold text stays bold when it is applied.
    size.SetFontSize(points);
    copy.SetStyle(wxRichTextRange(0, copy.GetOwnRange().GetEnd()), size);
    element.SetRichTextBuffer(copy);
}

class TextFit : public ::testing::Test {
protected:
    // Pixels per millimetre, from the canvas's own resolution: at 96 pixels per inch, 96 / 25.4 is
    // about 3.78. The small canvas is needed only to ask for it.
    TextFit() { m_scale = CCanvas(10, 10).dc().GetPPI().y / 25.4; }

    // Painted as printed, at the zoom.
    void Paint(CGraphicElement* element, double zoom = 1) {
        // The canvas is dropped on return; what the tests look at afterwards is the layout the
        // painting leaves in the element, so line counts and overflow are read after this call.
        CCanvas canvas(1200, 900);
        SViewContext context = canvas.Context(Scale(m_scale * zoom, m_scale * zoom));
        context.viewTarget = ViewTargetView;
        element->PaintTo(context);
    }

    CSkinFolder m_folder;
    double m_scale;
};

} // namespace

TEST_F(TextFit, TheMeasuredBoxShowsTheTextUnbrokenAtEveryZoom) {
    // The paragraph count is also the expected line count, since an unbroken paragraph takes one
    // line: "Side A\nRecorded..." gives 2.
    struct SCase {
        wxString text;
        int points;
        int paragraphs;
    } const cases[] = {
        {"Midnight", 24, 1},
        {"Midnight Sessions Live", 24, 1},
        {"Side A\nRecorded at home in the summer", 12, 2},
        {"W", 72, 1},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.text.utf8_string());
        zuvo::P<CGraphicText> text = zuvo::newObj<CGraphicText>();
        SetText(*text, c.text, c.points);
        STextWidths const widths = MeasureTextWidths(*text->GetRichTextBuffer());
        EXPECT_GT(widths.unbroken, 0);
        // Equal for a single word such as "Midnight" or "W", hence not strictly less.
        EXPECT_LE(widths.widestWord, widths.unbroken);
        double const height = MeasureTextHeight(*text->GetRichTextBuffer(), widths.unbroken);
        text->SetCenter(SPoint(100, 80));
        // The height gets half a unit to spare, the width none: a width measured too small shows
        // up as a broken line.
        text->SetSize(SSize(widths.unbroken, height + 0.5));
        // The box was measured once, before the loop, and has to hold at each zoom, though glyph
        // widths may round differently.
        for (double zoom : {1.0, 0.5, 2.0}) {
            text->SetSize(text->GetSize());
            Paint(text.get(), zoom);
            EXPECT_EQ(c.paragraphs, LineCount(text->GetRichTextBuffer())) << zoom;
            EXPECT_FALSE(text->GetOverflow()) << zoom;
        }
        // A larger size needs more room.
        zuvo::P<CGraphicText> larger = zuvo::newObj<CGraphicText>();
        SetText(*larger, c.text, c.points * 2);
        // Twice the point size should come near twice the width; 1.5 leaves room for rounding.
        EXPECT_GT(MeasureTextWidths(*larger->GetRichTextBuffer()).unbroken, widths.unbroken * 1.5);
    }
}

TEST_F(TextFit, AtTheWidestWordLinesBreakBetweenWordsOnly) {
    zuvo::P<CGraphicText> text = zuvo::newObj<CGraphicText>();
    SetText(*text, "Duration of every track", 14);
    STextWidths const widths = MeasureTextWidths(*text->GetRichTextBuffer());
    EXPECT_LT(widths.widestWord, widths.unbroken / 2);
    double const height = MeasureTextHeight(*text->GetRichTextBuffer(), widths.widestWord);
    // More than two and a half times the unbroken height means at least three lines, which the
    // painted line count confirms below.
    EXPECT_GT(height, 2.5 * MeasureTextHeight(*text->GetRichTextBuffer(), widths.unbroken));
    text->SetCenter(SPoint(100, 80));
    text->SetSize(SSize(widths.widestWord, height + 0.5));
    Paint(text.get());
    EXPECT_GE(LineCount(text->GetRichTextBuffer()), 3);
    EXPECT_FALSE(text->GetOverflow());
    // "Duration", the widest word, stands whole on the first line.
    wxRichTextParagraph* paragraph = dynamic_cast<wxRichTextParagraph*>(text->GetRichTextBuffer()->GetChild(0));
    // Both assertions end the test before a null paragraph is dereferenced or front() is called on
    // an empty list.
    ASSERT_NE(nullptr, paragraph);
    ASSERT_FALSE(paragraph->GetLines().empty());
    // "Duration" has 8 characters; the line's range may be longer, for instance by the blank after
    // the word.
    EXPECT_GE(paragraph->GetLines().front()->GetAbsoluteRange().GetLength(), 8);
    // In the style it stands in: bold is wider.
    zuvo::P<CGraphicText> bold = zuvo::newObj<CGraphicText>();
    bold->SetRawText("Duration of every track", true);
    zuvo::P<CGraphicText> plain = zuvo::newObj<CGraphicText>();
    plain->SetRawText("Duration of every track", false);
    EXPECT_GT(MeasureTextWidths(*bold->GetRichTextBuffer()).widestWord,
              MeasureTextWidths(*plain->GetRichTextBuffer()).widestWord);
}

namespace {

// A track list as a narrow table: a bold header row and three tracks.
zuvo::P<CGraphicTable> NarrowTrackTable() {
    zuvo::P<CGraphicTable> table = zuvo::newObj<CGraphicTable>();
    table->SetColsAndRows(3, 4);
    std::vector<std::vector<wxString>> const texts = {
        {"No.", "Title", "Duration"}, {"1", "Midnight Train", "3:45"}, {"2", "Harbour Lights", "4:02"},
        {"3", "Slow Morning Rain", "5:17"}};
    for (int r = 0; r < 4; ++r) {
        table->GetRow(r)->SetHeight(-1);
        for (int c = 0; c < 3; ++c) table->GetCell(c, r)->SetRawText(texts[r][c], r == 0);
    }
    // Three columns of 5 make the 15 of the box, too narrow for the titles, so a table that shows
    // them unbroken owes it to FitToContent.
    for (int c = 0; c < 3; ++c) table->GetCol(c)->SetWidth(5);
    table->SetCenter(SPoint(100, 80));
    table->SetSize(SSize(15, 6));
    return table;
}

} // namespace

TEST_F(TextFit, AFittedTableShowsEveryRowWithNoCellLineBroken) {
    zuvo::P<CGraphicTable> table = NarrowTrackTable();
    // Taken before the fit, which changes the size but must grow the box around the same centre.
    SPoint const centre = table->GetCenter();
    table->FitToContent(200);
    EXPECT_TRUE(table->GetCenter().Equal(centre));
    EXPECT_LE(table->GetSize().width, 200);
    Paint(table.get());
    // The layout height is compared after painting; a layout taller than the box would mean rows
    // beyond its edge.
    EXPECT_NEAR(table->GetLayoutSize().height, table->GetSize().height, 0.01) << "every row within the box";
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(1, LineCount(table->GetCell(c, r)->GetRichTextBuffer())) << r << "," << c;
    // Columns wider than their texts stay as wide.
    zuvo::P<CGraphicTable> wide = NarrowTrackTable();
    for (int c = 0; c < 3; ++c) wide->GetCol(c)->SetWidth(60);
    wide->FitToContent(200);
    // 3 * 60 = 180 is within the limit of 200, so nothing is taken away.
    EXPECT_DOUBLE_EQ(180, wide->GetSize().width);
    // On a page narrower than those columns the room beside the texts goes
    // first: still no line broken.
    double const limit = table->GetSize().width + 5;
    // Guards the case itself: only a limit below 180 forces the columns to shrink, while the 5
    // added above still leaves the texts room.
    ASSERT_LT(limit, 180);
    zuvo::P<CGraphicTable> tight = NarrowTrackTable();
    for (int c = 0; c < 3; ++c) tight->GetCol(c)->SetWidth(60);
    tight->FitToContent(limit);
    // The table fills the limit instead of shrinking on to the bare width of its texts.
    EXPECT_NEAR(limit, tight->GetSize().width, 0.01);
    Paint(tight.get());
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(1, LineCount(tight->GetCell(c, r)->GetRichTextBuffer())) << r << "," << c;
}

TEST_F(TextFit, ANarrowPageBreaksLinesBetweenWordsFirst) {
    zuvo::P<CGraphicTable> table = NarrowTrackTable();
    // A limit far beyond the texts' need gives the unbroken widths that the narrow table is
    // compared with.
    table->FitToContent(1000);
    double const unbroken = table->GetSize().width;
    double const title = table->GetCol(1)->GetWidth();
    // With a title column of 30, for example, the page would be 10 too narrow: less than the
    // titles want, with much of their width left for whole words.
    double const limit = unbroken - title / 3;
    zuvo::P<CGraphicTable> narrow = NarrowTrackTable();
    narrow->FitToContent(limit);
    EXPECT_NEAR(limit, narrow->GetSize().width, 0.01);
    // The short columns keep their unbroken widths; the titles wrap by words.
    EXPECT_NEAR(table->GetCol(0)->GetWidth(), narrow->GetCol(0)->GetWidth(), 1);
    EXPECT_LT(narrow->GetCol(1)->GetWidth(), title);
    Paint(narrow.get());
    // Wrapped titles need taller rows, so the fitted height has to count the added lines.
    EXPECT_NEAR(narrow->GetLayoutSize().height, narrow->GetSize().height, 0.01);
    EXPECT_EQ(1, LineCount(narrow->GetCell(2, 0)->GetRichTextBuffer()));
    // Row 3 holds "Slow Morning Rain", the title with the most words.
    EXPECT_GT(LineCount(narrow->GetCell(1, 3)->GetRichTextBuffer()), 1);
}
