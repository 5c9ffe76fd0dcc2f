// The shipped themes' track tables with their hidden columns shown through
// the table editor's "Visible Columns": every shown column gets room of its
// own, by what the columns hold, and no cell's text is drawn beyond its cell.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/checklst.h>
#include <wx/richtext/richtextbuffer.h>

#include "ThemeFixtures.h"
#include "graphics/dialogs/EditTableDialog.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/render/Canvas.h"
#include "graphics/richtext/TextFit.h"
#include "slv/Content.h"
#include "slv/GraphicTableContent.h"
#include "slv/TableForm.h"
#include "slv/document/Item.h"
#include "slv/theme/Theme.h"
#include "support/build_paths.h"

using graphics::CGraphicTable;
using graphics::components::CEditTableDialog;

namespace {

std::function<void(CEditTableDialog*)> g_inside;

void RunInside(CEditTableDialog* dialog) {
    if (g_inside) g_inside(dialog);
}

// An audio disc whose tracks fill every column of a track table.
zuvo::P<slv::CContent> Tracks() {
    zuvo::P<slv::CContent> content = zuvo::newObj<slv::CContent>();
    content->SetType(slv::ContentTypeAudio);
    content->SetTitle("Harbour Lights");
    char const* const titles[] = {"Morning Tide", "Salt and Silver", "The Long Way Home to the Northern Lighthouse"};
    char const* const performers[] = {"Anna Reed", "Anna Reed & The Quay Street Band", "Tom Hale"};
    for (int i = 0; i < 3; ++i) {
        zuvo::P<slv::CContentItem> item = zuvo::newObj<slv::CContentItem>();
        item->SetType(slv::ContentTypeAudio);
        item->SetTitle(titles[i]);
        item->SetPerformer(performers[i]);
        item->SetDisplayFileName(wxString::Format("%02d - track with a long file name.mp3", i + 1));
        item->SetDuration(225 + 61 * i);
        item->SetSize(7340032LL * (i + 1));
        content->AddItem(item.get());
    }
    return content;
}

// The track tables of a shipped theme, each on a page of its own filled with the tracks.
struct STable {
    std::string where;
    zuvo::P<slv::CItem> item;
    zuvo::P<slv::CGraphicTableContent> table;
};

std::vector<STable> TrackTables(std::string const& file, slv::CContent* content) {
    std::vector<STable> tables;
    zuvo::P<slv::CTheme> theme = zuvo::newObj<slv::CTheme>();
    wxString problem;
    EXPECT_TRUE(theme->LoadFromFile(wxFileName(wxString::FromUTF8(file)), nullptr, false, &problem))
        << themetest::utf8(problem);
    for (int i = 0; i < theme->GetItemCount(); ++i) {
        zuvo::P<graphics::CGraphicDocument> page = theme->GetItem(i)->GetGraphicDocument();
        for (int e = 0; e < page->GetItemCount(); ++e) {
            auto* source = dynamic_cast<slv::CGraphicTableContent*>(page->GetItem(e).get());
            if (source == nullptr) continue;
            STable entry;
            entry.where = std::filesystem::path(file).filename().string() + " page " + std::to_string(i);
            entry.table = zuvo::newObj<slv::CGraphicTableContent>();
            entry.table->Assign(source);
            entry.item = zuvo::newObj<slv::CItem>();
            entry.item->GetGraphicDocument()->Add(entry.table.get());
            entry.item->ReplaceFields(content);
            tables.push_back(entry);
        }
    }
    return tables;
}

// Shows the columns through the table editor's check list, in that order, and confirms.
void ShowColumns(CGraphicTable* table, std::vector<int> const& columns) {
    auto* dialog = new CEditTableDialog(nullptr);
    bool ran = false;
    g_inside = [&](CEditTableDialog* d) {
        wxCheckListBox* list = d->GetColumnList();
        for (int c : columns) {
            ASSERT_LT(static_cast<unsigned>(c), list->GetCount());
            list->Check(static_cast<unsigned>(c), true);
            wxCommandEvent toggle(wxEVT_CHECKLISTBOX, CEditTableDialog::ID_COLUMNS);
            toggle.SetInt(c);
            d->ProcessWindowEvent(toggle);
        }
        wxCommandEvent ok(wxEVT_MENU, CEditTableDialog::ID_OK);
        ok.SetEventObject(d);
        d->ProcessWindowEvent(ok);
        ran = true;
    };
    CEditTableDialog::s_onShown = &RunInside;
    EXPECT_TRUE(dialog->DoModal(graphics::EditorModePage, table));
    CEditTableDialog::s_onShown = nullptr;
    g_inside = nullptr;
    dialog->Destroy();
    EXPECT_TRUE(ran);
}

// Pixels a millimetre on the canvas.
double const Scale = 4;

// The table painted alone on a white canvas, its top-left corner 5 mm in.
wxImage Paint(CGraphicTable& table) {
    table.SetPosition(graphics::SPoint(5, 5));
    graphics::SSize const size = table.GetSize();
    graphicstest::CCanvas canvas(static_cast<int>((size.width + 10) * Scale), static_cast<int>((size.height + 10) * Scale));
    graphics::SViewContext context = canvas.Context(graphics::Scale(Scale, Scale));
    // As printing paints the page.
    context.viewTarget = graphics::ViewTargetView;
    table.SetAllDirty(true);
    table.PaintTo(context);
    return canvas.Image();
}

// Left and right of the pixels that differ between the pictures; left > right for none.
// Rows alike are passed whole; in the others the first and last pixels that differ.
std::pair<int, int> Changed(wxImage const& a, wxImage const& b) {
    int const width = a.GetWidth();
    int left = width, right = -1;
    if (a.GetSize() != b.GetSize()) return {0, width};
    size_t const stride = 3 * static_cast<size_t>(width);
    for (int y = 0; y < a.GetHeight(); ++y) {
        unsigned char const* p = a.GetData() + stride * static_cast<size_t>(y);
        unsigned char const* q = b.GetData() + stride * static_cast<size_t>(y);
        if (std::memcmp(p, q, stride) == 0) continue;
        int x = 0;
        while (std::memcmp(p + 3 * x, q + 3 * x, 3) == 0) ++x;
        left = std::min(left, x);
        x = width - 1;
        while (std::memcmp(p + 3 * x, q + 3 * x, 3) == 0) --x;
        right = std::max(right, x);
    }
    return {left, right};
}

// Each visible column has room for text, the columns fill the old width, and
// each column's texts are painted within the column alone.
void ExpectColumnsApart(CGraphicTable& table, double width, std::string const& what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(width, table.GetSize().width, 1e-6);
    zuvo::P<CGraphicTable> empty = zuvo::newObj<CGraphicTable>();
    empty->Assign(&table);
    for (int r = 0; r < empty->GetRowCount(); ++r)
        for (int c = 0; c < empty->GetColCount(); ++c) empty->GetCell(c, r)->Clear();
    wxImage const blank = Paint(*empty);
    double left = 5;
    for (int c = 0; c < table.GetColCount(); ++c) {
        if (!table.GetCol(c)->GetVisible()) continue;
        double const right = left + table.GetCol(c)->GetWidth();
        double margins = 0;
        bool texts = false;
        zuvo::P<CGraphicTable> alone = zuvo::newObj<CGraphicTable>();
        alone->Assign(&table);
        for (int r = 0; r < table.GetRowCount(); ++r) {
            margins = std::max(margins, 2 * table.GetCell(c, r)->GetMargin());
            texts |= !table.GetCell(c, r)->GetRawText().Trim().empty();
            for (int o = 0; o < table.GetColCount(); ++o)
                if (o != c) alone->GetCell(o, r)->Clear();
        }
        EXPECT_GT(table.GetCol(c)->GetWidth(), margins + 1) << "column " << c;
        std::pair<int, int> const ink = Changed(blank, Paint(*alone));
        if (texts) {
            EXPECT_LE(ink.first, ink.second) << "column " << c << " shows nothing";
            EXPECT_GE(ink.first, left * Scale - 1) << "column " << c;
            EXPECT_LE(ink.second, right * Scale + 1) << "column " << c;
        }
        left = right;
    }
}

std::vector<std::string> ShippedThemes() {
    std::vector<std::string> files;
    for (auto const& entry : std::filesystem::directory_iterator(buildpaths::sourceDir() + "/data/themes"))
        if (entry.path().extension() == ".slvtheme") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

// A table the same as one checked before, colours too, is not checked again.
// Tables of the same form but for their colours (slv/TableForm.h; the shipped
// themes' differ so) go through the table editor once: a later one takes the
// columns the editor made of the first and is painted in its own colours.
TEST(ShippedTrackTables, EveryColumnShownGetsRoomOfItsOwn) {
    skintest::CPointerLock lock;
    zuvo::P<slv::CContent> content = Tracks();
    std::vector<std::string> const themes = ShippedThemes();
    ASSERT_GE(themes.size(), 4u);
    int checked = 0;
    std::set<std::string> seen;
    // What the editor made of a form of table, by the form and the columns shown.
    std::map<std::string, zuvo::P<CGraphicTable>> edited;
    for (std::string const& file : themes) {
        std::vector<STable> const tables = TrackTables(file, content.get());
        EXPECT_FALSE(tables.empty()) << file;
        for (STable const& entry : tables) {
            CGraphicTable& table = *entry.table;
            bool const first = &entry == &tables.front();
            if (!seen.insert(slvtest::TableForm(table, true) + (first ? " first" : "")).second) continue;
            std::string const form = slvtest::TableForm(table, false);
            double const width = table.GetSize().width;
            std::vector<int> hidden;
            for (int c = 0; c < table.GetColCount(); ++c)
                if (!table.GetCol(c)->GetVisible()) hidden.push_back(c);
            ASSERT_FALSE(hidden.empty()) << entry.where;
            ExpectColumnsApart(table, width, entry.where + " as shipped");
            // Each hidden column alone, then all of them in turn (in the first table also backwards).
            std::vector<std::vector<int>> orders;
            for (int c : hidden) orders.push_back({c});
            orders.push_back(hidden);
            if (first) orders.emplace_back(hidden.rbegin(), hidden.rend());
            for (std::vector<int> const& order : orders) {
                zuvo::P<CGraphicTable> copy = zuvo::newObj<slv::CGraphicTableContent>();
                copy->Assign(&table);
                std::string what = entry.where + " showing";
                for (int c : order) what += " " + std::to_string(c);
                zuvo::P<CGraphicTable>& made = edited[form + what.substr(entry.where.size())];
                if (made.isNull()) {
                    ShowColumns(copy.get(), order);
                    made = zuvo::newObj<slv::CGraphicTableContent>();
                    made->Assign(copy.get());
                } else {
                    slvtest::TakeColumns(*copy, *made);
                    EXPECT_EQ(slvtest::TableForm(*made, false), slvtest::TableForm(*copy, false)) << what;
                }
                for (int c : order) EXPECT_TRUE(copy->GetCol(c)->GetVisible()) << what;
                ExpectColumnsApart(*copy, width, what);
                // A picture of each theme's first table with every column, to look at.
                if (first && order.size() > 1 && order.front() < order.back())
                    graphicstest::saveTestOutput(Paint(*copy), "track-tables",
                                                 std::filesystem::path(file).stem().string() + "-all-columns");
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 20);
}

namespace {

// Lines of the cells in the rows the table's frame shows that start inside
// a word, as the table was last painted.
int BrokenWordsShown(CGraphicTable& table) {
    int broken = 0;
    for (int r = 0; r < table.GetRowCount() - table.GetCutRowCount(); ++r)
        for (int c = 0; c < table.GetColCount(); ++c) {
            wxRichTextBuffer* text = table.GetCell(c, r)->GetRichTextBuffer();
            if (!table.GetCol(c)->GetVisible() || text == nullptr) continue;
            for (wxRichTextObject* child : text->GetChildren()) {
                auto* paragraph = dynamic_cast<wxRichTextParagraph*>(child);
                if (paragraph == nullptr) continue;
                wxString const words = paragraph->GetTextForRange(paragraph->GetRange());
                long const start = paragraph->GetRange().GetStart();
                for (wxRichTextLine const* line : paragraph->GetLines()) {
                    long const at = line->GetAbsoluteRange().GetStart() - start;
                    // Inside a word: letters before the line and at its start.
                    if (at > 0 && at < static_cast<long>(words.length()) && words[static_cast<size_t>(at - 1)] != ' ' &&
                        words[static_cast<size_t>(at)] != ' ')
                        ++broken;
                }
            }
        }
    return broken;
}

// Whether the visible columns together have room for each one's widest word.
bool RoomForEveryWord(CGraphicTable& table) {
    double least = 0;
    for (int c = 0; c < table.GetColCount(); ++c) {
        if (!table.GetCol(c)->GetVisible()) continue;
        double widest = 0;
        for (int r = 0; r < table.GetRowCount() - table.GetCutRowCount(); ++r) {
            CGraphicTable::CCell& cell = *table.GetCell(c, r);
            if (cell.GetRichTextBuffer() != nullptr)
                widest = std::max(widest, graphics::MeasureTextWidths(*cell.GetRichTextBuffer(), CGraphicTable::RoomPerChar).widestWord +
                                              2 * cell.GetMargin());
        }
        least += widest;
    }
    return least <= table.GetSize().width;
}

// Twelve tracks with long titles, performers and file names.
zuvo::P<slv::CContent> LongTracks() {
    zuvo::P<slv::CContent> content = zuvo::newObj<slv::CContent>();
    content->SetType(slv::ContentTypeAudio);
    for (int i = 0; i < 12; ++i) {
        zuvo::P<slv::CContentItem> item = zuvo::newObj<slv::CContentItem>();
        item->SetType(slv::ContentTypeAudio);
        item->SetTitle(wxString::Format("Song %d of the Long Road Home Through the Northern Valley", i + 1));
        item->SetPerformer("Anna Cole-Whitfield & The Quay Street Band");
        item->SetDisplayFileName(wxString::Format("%02d - Long Road Home.mp3", i + 1));
        item->SetDuration(185 + 37 * i);
        item->SetSize(3145728LL * (i + 1));
        content->AddItem(item.get());
    }
    return content;
}

} // namespace

// A suite of its own: the one above takes most of a suite's time. What it
// checks are widths and lines, which colours leave alone: a table of the same
// form as one checked before but for its colours is not checked again.
TEST(ShippedTrackTableWidths, ShownColumnsGetRoomByWhatTheyHoldAndNewTracksKeepWordsWhole) {
    skintest::CPointerLock lock;
    zuvo::P<slv::CContent> content = Tracks();
    zuvo::P<slv::CContent> longer = LongTracks();
    std::set<std::string> seen;
    for (std::string const& file : ShippedThemes()) {
        std::vector<STable> const tables = TrackTables(file, content.get());
        ASSERT_FALSE(tables.empty()) << file;
        for (STable const& entry : tables) {
            SCOPED_TRACE(entry.where);
            CGraphicTable& table = *entry.table;
            if (!seen.insert(slvtest::TableForm(table, false)).second) continue;
            // The headers in words, as a design applied to an item has them.
            entry.item->TranslateElements();
            double const width = table.GetSize().width;
            std::vector<int> hidden;
            for (int c = 0; c < table.GetColCount(); ++c)
                if (!table.GetCol(c)->GetVisible()) hidden.push_back(c);
            ShowColumns(&table, hidden);
            EXPECT_NEAR(width, table.GetSize().width, 1e-6);
            Paint(table);
            ASSERT_TRUE(RoomForEveryWord(table));
            EXPECT_EQ(0, BrokenWordsShown(table));
            // The single words of numbers and durations get no more than they
            // need, a gap to their neighbours counting.
            for (char const* id : {"$item-index", "$item-duration"}) {
                int const c = table.GetColIndexByContentId(id);
                ASSERT_GE(c, 0) << id;
                double need = 0;
                for (int r = 0; r < table.GetRowCount(); ++r)
                    need = std::max(need, graphics::MeasureTextWidths(*table.GetCell(c, r)->GetRichTextBuffer(),
                                                                      CGraphicTable::RoomPerChar)
                                                  .unbroken +
                                              2 * table.GetCell(c, r)->GetMargin());
                EXPECT_GE(table.GetCol(c)->GetWidth(), need - 1e-6) << id;
                EXPECT_LE(table.GetCol(c)->GetWidth(), need + CGraphicTable::TextGap + 1e-6) << id;
            }

            // Longer tracks later: where words would break, the columns follow them.
            entry.item->ReplaceFields(longer.get());
            EXPECT_NEAR(width, table.GetSize().width, 1e-6);
            Paint(table);
            if (RoomForEveryWord(table)) {
                EXPECT_EQ(0, BrokenWordsShown(table));
            }
        }
    }
}
