// The shipped themes over a data disc and a backup disc: a host program's
// list imported as the project's content, every target designed, each theme
// put on each item through its editor page's theme list. Every track-list
// table then shows the files' names and sizes (the backup's titles), each
// column wide enough for its texts, and so does the project saved and
// opened again. An empty file shows "0 KB" and a row of no known size none,
// in the content page's grid, in a theme's track list and in its print.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/printdlg.h>
#include <wx/radiobut.h>
#include <wx/xrc/xmlres.h>

#include "ShippedFixtures.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/render/Canvas.h"
#include "graphics/richtext/TextFit.h"
#include "slv/Content.h"
#include "slv/ContentIds.h"
#include "slv/GraphicTableContent.h"
#include "slv/ValueTexts.h"
#include "slv/content/ContentPanel.h"
#include "slv/document/Item.h"
#include "slv/pages/EditorPanelItem.h"
#include "slv/print/GtkPrintDialogAnswer.h"
#include "slv/print/PrintPanel.h"
#include "slv/print/PrintoutCorrectionDialog.h"
#include "slv/theme/ThemeManager.h"
#include "slv/wizard/SelectDriveDialog.h"

namespace {

using namespace shippedtest;
using graphics::CGraphicTable;

// What a data disc holds, as a host program lists it: names with blanks and
// without, short and long, sizes from bytes to a whole DVD file.
std::vector<SEntry> const Files = {
    {L"IMG_20230814_183012.jpg", 3481221},
    {L"Harbour lights at dusk (long exposure).tif", 48211938},
    {L"Budget 2024 final.xlsx", 48112},
    {L"notes.txt", 12},
    {L"VTS_01_1.VOB", 1073709056},
    {L"Holiday on the coast, part two.mp4", 4294967295LL},
    {L"README", 1},
    {L"Tax return – signed copy.pdf", 921604},
    {L"DSC04122.NEF", 25165824},
    {L"backup-2024-03-01.tar.gz", 734003200},
};

// What a backup disc holds: the titles of its parts.
std::vector<SEntry> const Titles = {
    {L"Documents and letters", 0},
    {L"Photographs 2019 – 2023", 0},
    {L"Mail archive", 0},
    {L"Music collection, part one", 0},
    {L"Projects", 0},
};

// The texts of a column's cells that show items, as the table has them.
std::vector<std::string> ColumnTexts(CGraphicTable const& table, int col) {
    std::vector<std::string> texts;
    for (int row = 0; row < table.GetRowCount(); ++row)
        if (table.GetRow(row)->GetContentId().IsSameAs(slv::ContentItems, false))
            texts.push_back(utf8(table.GetCell(col, row)->GetRawText()));
    return texts;
}

// Pixels a millimetre on the canvas.
double const Scale = 4;

wxImage Paint(graphics::CGraphicContainer& page, graphics::SSize const& size) {
    graphicstest::CCanvas canvas(static_cast<int>(size.width * Scale) + 1, static_cast<int>(size.height * Scale) + 1);
    graphics::SViewContext context = canvas.Context(graphics::Scale(Scale, Scale));
    // As printing paints the page.
    context.viewTarget = graphics::ViewTargetView;
    page.PaintTo(context);
    return canvas.Image();
}

// The table alone, at the top-left corner, without and with its texts: the
// columns between which the texts changed pixels.
std::pair<int, int> InkedColumns(CGraphicTable& source, std::vector<double>& edges) {
    auto paint = [&source](bool texts) {
        zuvo::P<graphics::CGraphicDocument> page = zuvo::newObj<graphics::CGraphicDocument>();
        zuvo::P<slv::CGraphicTableContent> table = zuvo::newObj<slv::CGraphicTableContent>();
        table->Assign(&source);
        table->SetRotation(0);
        table->SetPosition(graphics::SPoint(0, 0));
        if (!texts)
            for (int r = 0; r < table->GetRowCount(); ++r)
                for (int c = 0; c < table->GetColCount(); ++c) table->GetCell(c, r)->Clear();
        table->SetAllDirty(true);
        page->Add(table.get());
        return Paint(*page, table->GetSize());
    };
    wxImage const blank = paint(false);
    wxImage const full = paint(true);
    edges.clear();
    double x = 0;
    edges.push_back(0);
    for (int c = 0; c < source.GetColCount(); ++c)
        if (source.GetCol(c)->GetVisible()) edges.push_back(x += source.GetCol(c)->GetWidth());
    // The first and last visible column with changed pixels.
    int first = -1, last = -1;
    for (int y = 0; y < full.GetHeight(); ++y)
        for (int px = 0; px < full.GetWidth(); ++px) {
            if (full.GetRed(px, y) == blank.GetRed(px, y) && full.GetGreen(px, y) == blank.GetGreen(px, y) &&
                full.GetBlue(px, y) == blank.GetBlue(px, y))
                continue;
            int column = 0;
            while (column + 2 < static_cast<int>(edges.size()) && px >= edges[column + 1] * Scale) ++column;
            if (first < 0 || column < first) first = column;
            last = std::max(last, column);
        }
    return {first, last};
}

// The tables of the page show the entries in the columns of the content ids
// (and in no other), each column with room for its texts.
void ExpectLists(graphics::CGraphicDocument& page, std::vector<wchar_t const*> const& ids,
                 std::vector<std::vector<std::string>> const& texts, int& tables) {
    for (int e = 0; e < page.GetItemCount(); ++e) {
        auto* table = dynamic_cast<slv::CGraphicTableContent*>(page.GetItem(e).get());
        if (table == nullptr) continue;
        ++tables;
        double const width = table->GetSize().width;
        EXPECT_GT(width, 40);
        double shown = 0;
        for (int c = 0; c < table->GetColCount(); ++c) {
            zuvo::P<CGraphicTable::CCol> const col = table->GetCol(c);
            auto const id = std::find_if(ids.begin(), ids.end(),
                                         [&col](wchar_t const* one) { return col->GetContentId() == one; });
            SCOPED_TRACE(utf8(col->GetContentId()));
            EXPECT_EQ(col->GetVisible(), id != ids.end());
            if (id == ids.end()) continue;
            shown += col->GetWidth();
            EXPECT_EQ(ColumnTexts(*table, c), texts[static_cast<size_t>(id - ids.begin())]);
            // Room: no word is broken, and a size stays on one line.
            bool const size = col->GetContentId() == slv::ContentItemSize;
            for (int r = 0; r < table->GetRowCount(); ++r) {
                zuvo::P<CGraphicTable::CCell> const cell = table->GetCell(c, r);
                if (cell->GetRichTextBuffer() == nullptr) continue;
                graphics::STextWidths const need = graphics::MeasureTextWidths(*cell->GetRichTextBuffer());
                EXPECT_LE((size ? need.unbroken : need.widestWord) + 2 * cell->GetMargin(), col->GetWidth())
                    << utf8(cell->GetRawText());
            }
        }
        // The shown columns take the table's whole width.
        EXPECT_NEAR(shown, width, 1e-6);
        std::vector<double> edges;
        std::pair<int, int> const inked = InkedColumns(*table, edges);
        EXPECT_EQ(inked.first, 0);
        EXPECT_EQ(inked.second, static_cast<int>(ids.size()) - 1);
    }
}

// Each theme on each item through the editor pages' theme lists, over the
// project's content; `check` looks at each item's page afterwards.
void EveryThemeOnEveryItem(slv::CStandAloneWizard* wizard,
                           std::function<void(slv::CItem&, std::string const&)> const& check) {
    slv::CThemeManager* themes = slv::CThemeManager::Get();
    ASSERT_GE(themes->GetCount(), 4);
    ASSERT_TRUE(wizard->SetCurrentPage(2, false));
    int pages = 0;
    for (int slot = 0; wizard->GetEditorPage(slot) != nullptr; ++slot, ++pages) {
        slv::CEditorPanelItem* page = wizard->GetEditorPage(slot);
        ASSERT_TRUE(wizard->SetCurrentPage(2 + slot, false));
        zuvo::P<slv::CItem> item = page->GetItem();
        ASSERT_TRUE(item);
        for (int row = 0; row < themes->GetCount(); ++row) {
            ActivateThemeRow(page, row);
            ASSERT_TRUE(item->GetTheme());
            check(*item, utf8(themes->GetItem(row)->GetName()) + " on " + utf8(slv::ItemTypeToStr(item->GetType())));
        }
    }
    EXPECT_EQ(pages, 7);
}

} // namespace

TEST(Shipped, DataAndBackupDiscsListTheirEntriesInEveryTheme) {
    RunScenario("DataAndBackupDiscsListTheirEntriesInEveryTheme");
}

TEST(Scenario, DISABLED_DataAndBackupDiscsListTheirEntriesInEveryTheme) {
    InstallRecorder();
    CBoxes boxes;
    zuvo::P<slv::CApp> app = MakeApp();
    ASSERT_TRUE(app->OnInit());
    slv::CStandAloneWizard* wizard = app->GetWizard();
    ASSERT_NE(wizard, nullptr);
    slv::CProject* project = wizard->GetProject();
    DesignEveryTarget(wizard);

    // A data disc: its files' names and sizes.
    CHostList files(slv::ContentTypeData, Files);
    project->GetContent()->LoadFromContentProvider(&files);
    ASSERT_EQ(project->GetContent()->GetItemCount(), static_cast<int>(Files.size()));
    std::vector<std::string> names, sizes;
    for (SEntry const& file : Files) {
        names.push_back(utf8(file.name));
        sizes.push_back(utf8(slv::ByteValueToStr(file.size)));
    }
    int tables = 0;
    bool pictured = false;
    EveryThemeOnEveryItem(wizard, [&](slv::CItem& item, std::string const& where) {
        SCOPED_TRACE(where);
        zuvo::P<graphics::CGraphicDocument> page = item.GetGraphicDocument();
        int const before = tables;
        ExpectLists(*page, {slv::ContentItemDisplayFileName, slv::ContentItemSize}, {names, sizes}, tables);
        // A page with a list, to look at.
        if (!pictured && tables > before && item.GetType() == slv::ItemTypeJewelCaseBack) {
            graphicstest::saveTestOutput(Paint(*page, page->GetContentBox().GetSize()), "data-disc", where);
            pictured = true;
        }
    });
    // Each theme on the items with a track list (the DVD, jewel-case back
    // and Blu-ray items at least).
    int const themes = slv::CThemeManager::Get()->GetCount();
    int const listed = tables / themes;
    EXPECT_EQ(tables, listed * themes);
    EXPECT_GE(listed, 3);

    // Saved and opened again, the lists stay shown.
    std::string const file = std::string(std::getenv("SLV_SHIPPED_ROOT")) + "/data.slvprj";
    ASSERT_TRUE(wizard->SaveProjectFile(wxFileName(wxString::FromUTF8(file))));
    zuvo::P<slv::CProject> again = zuvo::newObj<slv::CProject>();
    again->LoadFromFile(wxFileName(wxString::FromUTF8(file)));
    int reopened = 0;
    for (int t = 0; t < slv::CProject::TargetCount; ++t) {
        zuvo::P<slv::CDocument> document = again->GetDocument(static_cast<slv::TargetType>(t));
        for (int i = 0; i < document->GetItemCount(); ++i) {
            SCOPED_TRACE(utf8(slv::ItemTypeToStr(document->GetItem(i)->GetType())) + " opened again");
            ExpectLists(*document->GetItem(i)->GetGraphicDocument(),
                        {slv::ContentItemDisplayFileName, slv::ContentItemSize}, {names, sizes}, reopened);
        }
    }
    EXPECT_EQ(reopened, listed);

    // A backup disc: its titles.
    CHostList parts(slv::ContentTypeBackup, Titles);
    project->GetContent()->LoadFromContentProvider(&parts);
    std::vector<std::string> titles;
    for (SEntry const& part : Titles) titles.push_back(utf8(part.name));
    tables = 0;
    EveryThemeOnEveryItem(wizard, [&](slv::CItem& item, std::string const& where) {
        SCOPED_TRACE(where + ", backup");
        ExpectLists(*item.GetGraphicDocument(), {slv::ContentItemTitle}, {titles}, tables);
    });
    EXPECT_EQ(tables, listed * themes);
    EXPECT_TRUE(boxes.shown.empty()) << utf8(boxes.shown.back());
    ShutDown(app);
}

namespace {

// Message boxes noted and answered (Yes to a question), the drive choice
// handed to the driver once it shows, the printout's adjustment before the
// first print answered "Print"; GTK's print dialog shows.
class CPageHook : public wxModalDialogHook {
public:
    CPageHook() { Register(); }
    ~CPageHook() override { Unregister(); }
    int Enter(wxDialog* dialog) override {
        if (dynamic_cast<wxPrintDialogBase*>(dialog) != nullptr) return wxID_NONE;
        if (auto* drives = dynamic_cast<slv::CSelectDriveDialog*>(dialog)) {
            std::function<void(slv::CSelectDriveDialog*)> run = driver;
            wxTheApp->CallAfter([run, drives] { run(drives); });
            return wxID_NONE;
        }
        // The adjustment asked before the first print on a printer: "Print".
        if (dynamic_cast<slv::CPrintoutCorrectionDialog*>(dialog) != nullptr) {
            ++adjustments;
            return wxID_OK;
        }
        auto* message = dynamic_cast<wxMessageDialog*>(dialog);
        shown.push_back(message != nullptr ? message->GetMessage() : dialog->GetTitle());
        if (message == nullptr) return wxID_CANCEL;
        return (message->GetMessageDialogStyle() & wxYES_NO) != 0 ? wxID_YES : wxID_OK;
    }
    void Exit(wxDialog*) override {}

    std::vector<wxString> shown;
    int adjustments = 0;
    std::function<void(slv::CSelectDriveDialog*)> driver;
};

// A click on the page's control.
void Click(wxWindow* page, char const* name, wxEventType type) {
    wxWindow* control = page->FindWindow(XRCID(name));
    ASSERT_NE(control, nullptr) << name;
    if (auto* radio = dynamic_cast<wxRadioButton*>(control)) radio->SetValue(true);
    wxCommandEvent click(type, control->GetId());
    click.SetEventObject(control);
    control->ProcessWindowEvent(click);
}

// The words of the PDF's text as poppler reads them.
std::vector<std::string> PdfWords(std::string const& pdf) {
    std::string text;
    if (FILE* pipe = popen(("pdftotext -layout '" + pdf + "' - 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        for (size_t n = 0; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
        pclose(pipe);
    }
    std::vector<std::string> words;
    std::string word;
    for (char c : text + " ") {
        if (c == ' ' || c == '\n' || c == '\f' || c == '\t') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

} // namespace

// A suite of its own, run beside the other scenarios.
TEST(ShippedSizes, EmptyAndUnknownSizesShowAlikeOnThePageTheDesignAndThePrint) {
    if (graphicstest::runTool({"pdftotext", "-v"}) != 0) GTEST_SKIP() << "poppler-utils missing";
    RunScenario("EmptyAndUnknownSizesShowAlikeOnThePageTheDesignAndThePrint");
}

// A typed folder of an empty file and a file of 3,000 bytes, a track added
// to it as music (a title, no file), then the list switched to data: the
// grid, the jewel case's back in each theme and its print show "0 KB",
// "3 KB" and no size, and "1 KB" nowhere.
TEST(Scenario, DISABLED_EmptyAndUnknownSizesShowAlikeOnThePageTheDesignAndThePrint) {
    InstallRecorder();
    CPageHook hook;
    zuvo::P<slv::CApp> app = MakeApp();
    ASSERT_TRUE(app->OnInit());
    slv::CStandAloneWizard* wizard = app->GetWizard();
    ASSERT_NE(wizard, nullptr);
    slv::CProject* project = wizard->GetProject();
    project->GetDocument(slv::TargetTypeJewelCase)->SetDesign(true);
    wizard->GetTargetPage()->ReadFromProject(project);
    std::string const root = std::getenv("SLV_SHIPPED_ROOT");
    std::string const folder = root + "/home/Files";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/empty.txt").close();
    std::ofstream(folder + "/notes.txt") << std::string(3000, 'n');

    // The content page: the folder typed into the drive choice, a row added
    // as music, then data again.
    ASSERT_TRUE(wizard->SetCurrentPage(1, false));
    slv::CContentPanel* content = wizard->GetContentPage();
    ASSERT_NE(content, nullptr);
    hook.driver = [&](slv::CSelectDriveDialog* dialog) {
        dialog->GetDrivesCombo()->ChangeValue(wxString::FromUTF8(folder));
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(dialog->FindWindow(wxID_OK));
        dialog->ProcessWindowEvent(ok);
    };
    Click(content, "ImportButton", wxEVT_BUTTON);
    wxGrid* grid = content->GetGrid();
    ASSERT_EQ(2, grid->GetNumberRows());
    Click(content, "AudioRadioButton", wxEVT_RADIOBUTTON);
    Click(content, "NewButton", wxEVT_BUTTON);
    ASSERT_EQ(3, grid->GetNumberRows());
    grid->DisableCellEditControl();
    Click(content, "DataRadioButton", wxEVT_RADIOBUTTON);
    std::vector<std::string> rows;
    for (int row = 0; row < 3; ++row)
        rows.push_back(utf8(grid->GetCellValue(row, 0) + "|" + grid->GetCellValue(row, 1)));
    EXPECT_EQ(rows, (std::vector<std::string>{"empty.txt|0 KB", "notes.txt|3 KB", "|"}));

    // The back's design in each theme, through its page's theme list; the
    // last one printed.
    auto trackList = [](slv::CItem& item) {
        zuvo::P<graphics::CGraphicDocument> document = item.GetGraphicDocument();
        for (int e = 0; e < document->GetItemCount(); ++e)
            if (auto* table = dynamic_cast<slv::CGraphicTableContent*>(document->GetItem(e).get())) return table;
        return static_cast<slv::CGraphicTableContent*>(nullptr);
    };
    slv::CEditorPanelItem* backPage = nullptr;
    for (int slot = 0; wizard->GetEditorPage(slot) != nullptr && backPage == nullptr; ++slot) {
        ASSERT_TRUE(wizard->SetCurrentPage(2 + slot, false));
        slv::CEditorPanelItem* page = wizard->GetEditorPage(slot);
        ActivateThemeRow(page, 0);
        if (trackList(*page->GetItem()) != nullptr) backPage = page;
    }
    ASSERT_NE(backPage, nullptr) << "no track list on the jewel case in the first theme";
    zuvo::P<slv::CItem> back = backPage->GetItem();
    int const themes = slv::CThemeManager::Get()->GetCount();
    ASSERT_GE(themes, 4);
    for (int row = 0; row < themes; ++row) {
        SCOPED_TRACE(utf8(slv::CThemeManager::Get()->GetItem(row)->GetName()));
        ActivateThemeRow(backPage, row);
        slv::CGraphicTableContent* table = trackList(*back);
        ASSERT_NE(table, nullptr);
        int sizeColumn = -1;
        for (int c = 0; c < table->GetColCount(); ++c)
            if (table->GetCol(c)->GetContentId() == slv::ContentItemSize) sizeColumn = c;
        ASSERT_GE(sizeColumn, 0);
        EXPECT_TRUE(table->GetCol(sizeColumn)->GetVisible());
        // An empty value keeps its row with a blank.
        std::vector<std::string> shown = ColumnTexts(*table, sizeColumn);
        for (std::string& text : shown) text = utf8(wxString::FromUTF8(text).Strip(wxString::both));
        EXPECT_EQ(shown, (std::vector<std::string>{"0 KB", "3 KB", ""}));
    }

    // Printed from the print page to a PDF through GTK's print dialog.
    slv::CPrintPanel* print = wizard->GetPrintPage();
    int printIndex = -1;
    for (int i = 0; i < wizard->GetPageInfoCount(); ++i)
        if (wizard->GetPageInfo(i)->page == print) printIndex = i;
    ASSERT_GE(printIndex, 0);
    ASSERT_TRUE(wizard->SetCurrentPage(printIndex, false));
    zuvo::P<slv::CPrintoutDocument> printout = print->GetPrintout();
    ASSERT_TRUE(printout);
    int sheet = -1;
    for (int i = 0; i < printout->GetSheetCount() && sheet < 0; ++i)
        for (int k = 0; k < printout->GetSheet(i)->GetItemCount(); ++k) {
            zuvo::P<slv::CPrintoutItem> place = printout->GetSheet(i)->GetItem(k);
            if (place && place->GetItem() == back) sheet = i;
        }
    ASSERT_GE(sheet, 0);
    std::string const pdf = root + "/back.pdf";
    {
        printtest::CGtkPrintDialogAnswer gtk("file://" + pdf);
        print->PrintSheet(sheet);
        EXPECT_EQ(1, gtk.Answered());
    }
    EXPECT_EQ(1, hook.adjustments);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    std::vector<std::string> const words = PdfWords(pdf);
    std::vector<std::string> sizes;
    for (size_t i = 1; i < words.size(); ++i)
        if (words[i] == "KB") sizes.push_back(words[i - 1] + " KB");
    EXPECT_EQ(sizes, (std::vector<std::string>{"0 KB", "3 KB"}));
    EXPECT_NE(std::find(words.begin(), words.end(), "empty.txt"), words.end());
    EXPECT_NE(std::find(words.begin(), words.end(), "notes.txt"), words.end());
    EXPECT_TRUE(hook.shown.empty()) << utf8(hook.shown.front());
    ShutDown(app);
}
