/*
 * Checks the table behind the content grid, by itself and attached to a real grid in a shown
 * frame. The first group works on the bare table: columns per content type, parsing and display of
 * typed values, and the copying of items from and to a content. The second group attaches the
 * table to a grid and watches the moment a row change is announced, which rows are repainted, and
 * whether a long text stays in its cell. In those tests the table is declared before the window,
 * because the grid only borrows it and has to let go of it first.
 */
#include <set>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/grid.h>

#include "PageFixtures.h"
#include "graphics/graphics_test_tools.h"
#include "slv/content/ContentGridTable.h"

using namespace pagetest;
using slv::CContentGridTable;

namespace {

// Items with the given titles.
zuvo::P<slv::CContent> Titles(std::vector<std::string> const& titles) {
    // The content is returned through a counted pointer. Callers pass *Titles(...) straight to
    // ReadFromContent, where the temporary lives until the call is over; that is enough, as the
    // table keeps copies.
    zuvo::P<slv::CContent> content = zuvo::newObj<slv::CContent>();
    for (auto const& title : titles) {
        zuvo::P<slv::CContentItem> item = zuvo::newObj<slv::CContentItem>();
        item->SetTitle(wxString::FromUTF8(title));
        content->AddItem(item.get());
    }
    return content;
}

std::vector<std::string> RowTitles(CContentGridTable& table) {
    std::vector<std::string> titles;
    for (int row = 0; row < table.GetNumberRows(); ++row) titles.push_back(utf8(table.GetRowItem(row)->GetTitle()));
    return titles;
}

// A table that notes its row count whenever it looks for its grid while armed:
// the table looks for the grid to tell it about rows.
class CSpyTable : public CContentGridTable {
public:
    // The count is taken before the base class answers, so it is the number of rows at the moment
    // of telling. The cast is needed because GetNumberRows is not a const method, and the list is
    // mutable for the same reason.
    wxGrid* GetView() const override {
        if (armed) rowsWhenTelling.push_back(const_cast<CSpyTable*>(this)->GetNumberRows());
        return CContentGridTable::GetView();
    }
    mutable std::vector<int> rowsWhenTelling;
    // Off at first, so that attaching the table to a grid leaves no entries.
    bool armed = false;
};

// A grid in a shown frame; the table it shows must outlive it.
struct SGridWindow {
    SGridWindow() {
        frame = new wxFrame(nullptr, wxID_ANY, "grid", wxDefaultPosition, wxSize(600, 300));
        grid = new wxGrid(frame, wxID_ANY, wxDefaultPosition, wxSize(580, 280));
        frame->Show();
    }
    ~SGridWindow() {
        // The grid drops the table while the table still exists. Destroy and the Yield after it
        // would otherwise leave the grid with a pointer to a table that its test is about to
        // destroy.
        grid->SetTable(nullptr);
        frame->Destroy();
        wxTheApp->Yield(true);
    }
    wxFrame* frame;
    wxGrid* grid;
};

// Notes the rows it paints.
class CCountingRenderer : public slv::CGridCellStringRenderer {
public:
    explicit CCountingRenderer(std::set<int>* rows) : m_rows(rows) {}
    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, wxRect const& rect, int row, int col,
              bool isSelected) override {
        m_rows->insert(row);
        slv::CGridCellStringRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
    }
    // A clone reports into the same set, so rows count no matter which copy paints them.
    wxGridCellRenderer* Clone() const override { return new CCountingRenderer(m_rows); }

private:
    std::set<int>* m_rows;
};

} // namespace

TEST(ContentGrid, ColumnsFollowTheContentType) {
    struct SCase {
        slv::ContentType type;
        std::vector<std::string> labels;
        std::vector<int> weights;
        std::vector<int> alignments;
    } const cases[] = {
        {slv::ContentTypeAudio, {"Title", "Performer", "Duration (Minutes)"}, {10, 10, 5}, {0, 0, 0x200}},
        {slv::ContentTypeData, {"Filename", "Size"}, {8, 3}, {0, 0x200}},
        {slv::ContentTypeVideo, {"Title", "Duration (Minutes)"}, {10, 5}, {0, 0x200}},
        {slv::ContentTypeBackup, {"Title"}, {10}, {0}},
    };
    CContentGridTable table;
    // A new table starts with the three columns of the audio type, before any call of
    // UpdateColumns.
    EXPECT_EQ(3, table.GetNumberCols());
    EXPECT_EQ(0, table.GetNumberRows());
    for (SCase const& c : cases) {
        table.UpdateColumns(c.type);
        std::vector<std::string> labels;
        std::vector<int> weights;
        std::vector<int> alignments;
        for (int col = 0; col < table.GetNumberCols(); ++col) {
            labels.push_back(utf8(table.GetColLabelValue(col)));
            weights.push_back(table.GetColSize(col));
            alignments.push_back(table.GetColAlignment(col));
        }
        EXPECT_EQ(c.labels, labels) << c.type;
        EXPECT_EQ(c.weights, weights) << c.type;
        EXPECT_EQ(c.alignments, alignments) << c.type;
    }
    // Labels count from 1 and come from the row number alone: the table has no rows here, and row
    // 11 still reads "12".
    EXPECT_EQ("1", utf8(table.GetRowLabelValue(0)));
    EXPECT_EQ("12", utf8(table.GetRowLabelValue(11)));
    // Columns follow from the content type, so the generic ways to add or remove them refuse.
    EXPECT_FALSE(table.InsertCols(0, 1));
    EXPECT_FALSE(table.DeleteCols(0, 1));
}

TEST(ContentGrid, ColumnChangesKeepTheItems) {
    CContentGridTable table;
    table.ReadFromContent(*Titles({"One"}));
    // The item now carries both a title and a display file name. Column 0 shows the one or the
    // other depending on the type, so the change there and back proves that the item survived
    // both.
    table.GetRowItem(0)->SetDisplayFileName("one.txt");
    table.UpdateColumns(slv::ContentTypeData);
    EXPECT_EQ("one.txt", utf8(table.GetValue(0, 0)));
    table.UpdateColumns(slv::ContentTypeAudio);
    EXPECT_EQ("One", utf8(table.GetValue(0, 0)));
}

TEST(ContentGrid, TypedDurationsAndSizes) {
    // The expected "716,800 KB" has the thousands separator of this locale.
    graphicstest::CScopedLocale english("en_US.UTF-8");
    struct SCase {
        slv::ContentType type;
        int col;
        char const* typed;
        // Also tells whether the cell counts as empty afterwards: an entry that parses leaves a
        // filled cell, even when its value is 0.
        bool valid;
        // Durations are typed in minutes: "3:30" is 3 * 60 + 30 = 210 seconds, and so is 3.5 * 60
        // with either decimal sign. Minutes stop at 9999, so "12345" becomes 599940 seconds.
        double seconds;
        // "700 mb" is 700 * 1024 * 1024 = 734003200 bytes, shown as 716,800 KB. The limit of 9999
        // holds for the number as typed, not for the kilobytes shown: "12000 kb" is cut to 9999 KB
        // while 700 mb passes. A number without a unit means bytes, and the display rounds up, so
        // 12 bytes read "1 KB".
        long long bytes;
        char const* shown;
    } const cases[] = {
        {slv::ContentTypeAudio, 2, "3:30", true, 210, 0, "3:30"},
        {slv::ContentTypeAudio, 2, "3.5", true, 210, 0, "3:30"},
        {slv::ContentTypeAudio, 2, "3,5", true, 210, 0, "3:30"},
        {slv::ContentTypeAudio, 2, "abc", false, 0, 0, ""},
        {slv::ContentTypeAudio, 2, "3:x", false, 0, 0, ""},
        {slv::ContentTypeAudio, 2, ":", false, 0, 0, ""},
        {slv::ContentTypeAudio, 2, "12345", true, 9999 * 60.0, 0, "9999:00"},
        {slv::ContentTypeData, 1, "700 mb", true, 0, 734003200LL, "716,800 KB"},
        {slv::ContentTypeData, 1, "12", true, 0, 12, "1 KB"},
        // No bytes are no kilobyte.
        {slv::ContentTypeData, 1, "0", true, 0, 0, "0 KB"},
        {slv::ContentTypeData, 1, "12000 kb", true, 0, 9999LL * 1024, "9,999 KB"},
        {slv::ContentTypeData, 1, "much", false, 0, 0, ""},
    };
    for (SCase const& c : cases) {
        CContentGridTable table;
        table.UpdateColumns(c.type);
        table.InsertRows(0, 1);
        // A value from before: an entry that does not parse replaces it by 0.
        table.GetRowItem(0)->SetDuration(99);
        table.GetRowItem(0)->SetSize(99);
        table.SetValue(0, c.col, wxString::FromUTF8(c.typed));
        zuvo::P<slv::CContentItem> item = table.GetRowItem(0);
        EXPECT_EQ(c.shown, utf8(table.GetValue(0, c.col))) << c.typed;
        EXPECT_EQ(!c.valid, table.IsEmptyCell(0, c.col)) << c.typed;
        if (c.type == slv::ContentTypeAudio) {
            EXPECT_DOUBLE_EQ(c.seconds, item->GetDuration()) << c.typed;
        } else {
            // Both "much" and "0" leave GetSize at 0, so this value cannot tell them apart; the
            // shown text and IsEmptyCell above do.
            EXPECT_EQ(c.bytes, item->GetSize()) << c.typed;
        }
    }
}

// A size that is not known shows nothing, one of no bytes "0 KB".
TEST(ContentGrid, UnknownAndZeroSizes) {
    CContentGridTable table;
    table.UpdateColumns(slv::ContentTypeData);
    // Row 0 keeps the state of a new item, whose size was never set.
    table.InsertRows(0, 4);
    table.GetRowItem(1)->SetSize(0);
    // A negative size counts as unknown and shows the same as row 0.
    table.GetRowItem(2)->SetSize(-1);
    // A single byte is rounded up to a whole kilobyte.
    table.GetRowItem(3)->SetSize(1);
    std::vector<std::string> shown;
    std::vector<bool> empty;
    for (int row = 0; row < 4; ++row) {
        shown.push_back(utf8(table.GetValue(row, 1)));
        empty.push_back(table.IsEmptyCell(row, 1));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"", "0 KB", "", "1 KB"}));
    EXPECT_EQ(empty, (std::vector<bool>{true, false, true, false}));
}

TEST(ContentGrid, TextsAndEmptyCells) {
    CContentGridTable table;
    table.InsertRows(0, 1);
    EXPECT_TRUE(table.IsEmptyCell(0, 0));
    EXPECT_TRUE(table.IsEmptyCell(0, 1));
    // Writing an empty text still fills the cell. A text that was never set and one set to "" both
    // read as "", and IsEmptyCell is what separates them.
    table.SetValue(0, 0, "");
    EXPECT_FALSE(table.IsEmptyCell(0, 0));
    EXPECT_EQ("", utf8(table.GetValue(0, 0)));
    table.SetValue(0, 1, "Somebody");
    EXPECT_EQ("Somebody", utf8(table.GetValue(0, 1)));
    EXPECT_EQ("Somebody", utf8(table.GetRowItem(0)->GetPerformer()));
    // Outside the table nothing is read or written.
    EXPECT_EQ("", utf8(table.GetValue(3, 0)));
    EXPECT_TRUE(table.IsEmptyCell(0, 9));
    table.SetValue(5, 0, "x");
    // A row past the end gives a null pointer, and the write to row 5 did not create it.
    EXPECT_TRUE(table.GetRowItem(5).isNull());
}

TEST(ContentGrid, RowsAreCopiesUntilWrittenBack) {
    zuvo::P<slv::CContent> content = Titles({"A", "B"});
    CContentGridTable table;
    table.ReadFromContent(*content);
    table.SetValue(0, 0, "Changed");
    EXPECT_EQ("A", utf8(content->GetItem(0)->GetTitle()));
    table.WriteToContent(*content);
    // Writing back replaces the content's items; had it appended them, there would be four.
    ASSERT_EQ(2, content->GetItemCount());
    EXPECT_EQ("Changed", utf8(content->GetItem(0)->GetTitle()));
    // The way back copies too, so later edits in the table do not reach the content.
    EXPECT_NE(content->GetItem(0).get(), table.GetRowItem(0).get());
}

TEST(ContentGrid, TheGridIsToldBeforeTheRowsChange) {
    CSpyTable table;
    SGridWindow window;
    table.ReadFromContent(*Titles({"0", "1", "2", "3"}));
    // The false keeps ownership of the table with this test, where it is a local variable.
    window.grid->SetTable(&table, false, wxGrid::wxGridSelectCells);
    ASSERT_EQ(4, window.grid->GetNumberRows());

    // Armed once the grid is attached, so the lists below hold nothing but row changes.
    table.armed = true;
    EXPECT_TRUE(window.grid->InsertRows(4, 2));
    // One entry with the old count: the grid was told while the table still had 4 rows. Had the
    // rows been added first, the entry would be 6.
    EXPECT_EQ(std::vector<int>{4}, table.rowsWhenTelling);
    EXPECT_EQ(6, window.grid->GetNumberRows());
    EXPECT_EQ(6, table.GetNumberRows());
    table.rowsWhenTelling.clear();
    // Called on the table and not on the grid, which therefore learns of the change through the
    // table's message alone.
    EXPECT_TRUE(table.DeleteRows(4, 2));
    EXPECT_EQ(std::vector<int>{6}, table.rowsWhenTelling);
    EXPECT_EQ(4, window.grid->GetNumberRows());

    table.rowsWhenTelling.clear();
    EXPECT_TRUE(table.DeleteRows(1, 2));
    EXPECT_EQ(std::vector<int>{4}, table.rowsWhenTelling);
    // Rows 1 and 2 of the four are gone, which leaves the first and the last.
    EXPECT_EQ((std::vector<std::string>{"0", "3"}), RowTitles(table));
    EXPECT_EQ(2, window.grid->GetNumberRows());

    table.rowsWhenTelling.clear();
    table.Clear();
    // Clearing announces the rows that are about to go, here the remaining 2.
    EXPECT_EQ(std::vector<int>{2}, table.rowsWhenTelling);
    EXPECT_EQ(0, table.GetNumberRows());
    EXPECT_EQ(0, window.grid->GetNumberRows());
    table.armed = false;
}

TEST(ContentGrid, ExchangingRowsRepaintsTheRowsBetween) {
    CContentGridTable table;
    SGridWindow window;
    std::set<int> painted;
    // The grid takes over the renderer and deletes it.
    window.grid->SetDefaultRenderer(new CCountingRenderer(&painted));
    table.ReadFromContent(*Titles({"first", "second", "third", "fourth", "fifth"}));
    window.grid->SetTable(&table, false, wxGrid::wxGridSelectCells);
    window.grid->ForceRefresh();
    // Row 4 is the last one, so waiting for it shows that the first painting got to the bottom.
    ASSERT_TRUE(SpinUntil([&] { return painted.count(4) == 1; })) << "the grid was never painted";
    // Late paint events get 150 ms to arrive. One that came after the clearing below would pass
    // for a repaint by ExchangeRows.
    SpinUntil([] { return false; }, 150);
    painted.clear();

    // The higher row comes first, so the range to repaint has to be put in order: from 2 and 0 it
    // becomes 0 to 2.
    table.ExchangeRows(2, 0);
    EXPECT_EQ((std::vector<std::string>{"third", "second", "first", "fourth", "fifth"}), RowTitles(table));
    ASSERT_TRUE(SpinUntil([&] { return painted.count(0) && painted.count(1) && painted.count(2); }))
        << "rows 0 to 2 were not repainted";
    // That a row was not painted can be judged only after a wait in which a stray paint would have
    // come.
    SpinUntil([] { return false; }, 100);
    EXPECT_EQ(0u, painted.count(4));
    EXPECT_EQ("third", utf8(window.grid->GetCellValue(0, 0)));
    // Without a grid the rows still trade places.
    window.grid->SetTable(nullptr);
    table.ExchangeRows(0, 2);
    EXPECT_EQ("first", utf8(table.GetValue(0, 0)));
    // Row 9 does not exist, so nothing trades places.
    table.ExchangeRows(0, 9);
    EXPECT_EQ("first", utf8(table.GetValue(0, 0)));
}

TEST(ContentGrid, ALongTitlePaintsNothingIntoTheNextCell) {
    CContentGridTable table;
    SGridWindow window;
    // Performer and duration stay empty: the stock renderer would spill into them.
    table.ReadFromContent(*Titles({"A title far too long for its narrow cell, WWWWWWWWWWWWWWWWWWWWWWWW"}));
    window.grid->SetTable(&table, false, wxGrid::wxGridSelectCells);
    window.grid->SetColSize(0, 60);
    // Overflow is allowed here and again on the attribute below, so only the renderer itself can
    // keep the text inside.
    window.grid->SetDefaultCellOverflow(true);
    // Only the size of this rectangle is used; the cell is drawn at (0, 2) in a picture of its
    // own.
    wxRect const cell = window.grid->CellToRect(0, 0);
    // Ink inside the cell (a pixel off its edges) and elsewhere, the cell
    // drawn at the left of a white picture as wide as the row.
    auto paint = [&](wxGridCellRenderer& renderer, int& inside, int& outside) {
        wxBitmap picture(cell.width * 4, cell.height + 4);
        {
            // The inner block ends the DC before the picture is read, since a bitmap must not be
            // converted while a DC still has it selected.
            wxMemoryDC dc(picture);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            // The call returns a counted reference, which DecRef gives back after the drawing.
            wxGridCellAttr* attr = window.grid->GetOrCreateCellAttr(0, 0);
            attr->SetBackgroundColour(*wxWHITE);
            attr->SetTextColour(*wxBLACK);
            attr->SetOverflow(true);
            renderer.Draw(*window.grid, *attr, dc, wxRect(0, 2, cell.width, cell.height), 0, 0, false);
            attr->DecRef();
        }
        wxImage const image = picture.ConvertToImage();
        inside = outside = 0;
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                // Ink is a pixel dark in all three channels, so the pale edges of smoothed letters
                // do not count.
                bool const ink = image.GetRed(x, y) < 128 && image.GetGreen(x, y) < 128 && image.GetBlue(x, y) < 128;
                if (!ink) continue;
                if (x >= 1 && x < cell.width - 1 && y >= 3 && y < cell.height + 1) ++inside;
                else ++outside;
            }
        }
    };
    int inside = 0;
    int outside = 0;
    wxGridCellStringRenderer stock;
    paint(stock, inside, outside);
    // The control run: with the same text and attribute the stock renderer must spill, or the 0
    // expected of the other renderer would prove nothing.
    ASSERT_GT(outside, 10) << "the stock renderer did not spill: the picture cannot tell";
    slv::CGridCellStringRenderer clipped;
    paint(clipped, inside, outside);
    // Without this check a renderer that draws nothing at all would pass.
    EXPECT_GT(inside, 10) << "no text in the cell";
    EXPECT_EQ(0, outside);
}
