// The shipped themes' track lists printed to a PDF through GTK's printing,
// from the print page as a user prints: with every column shown and twelve
// long tracks a list holds every row, or it is marked cut on the canvas and
// the print page says so, counting tracks, before the print dialog and
// prints its whole rows only; words break between words where the columns
// have room; a list that fits says nothing.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/checklst.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/msgdlg.h>

#include "GtkPrintDialogAnswer.h"
#include "PrintFixtures.h"
#include "graphics/dialogs/EditTableDialog.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/render/Canvas.h"
#include "graphics/richtext/TextFit.h"
#include "slv/Content.h"
#include "slv/GraphicTableContent.h"
#include "slv/TableForm.h"
#include "slv/print/PrintPanel.h"
#include "slv/print/PrinterManager.h"
#include "slv/theme/Theme.h"
#include "support/build_paths.h"
#include "wxutil/locale/packs.h"

using namespace printtest;
using graphics::CGraphicTable;
using graphics::components::CEditTableDialog;

namespace {

// The words of the PDF's text as poppler finds them.
std::vector<std::string> PdfWords(std::string const& pdf) {
    std::vector<std::string> words;
    std::string const html = Output("pdftotext -bbox '" + pdf + "' -");
    size_t at = 0;
    while ((at = html.find("<word ", at)) != std::string::npos) {
        size_t const start = html.find('>', at) + 1;
        size_t const end = html.find("</word>", start);
        if (start == std::string::npos + 1 || end == std::string::npos) break;
        std::string word = html.substr(start, end - start);
        for (auto const& entity : {std::make_pair(std::string("&amp;"), std::string("&")),
                                   std::make_pair(std::string("&lt;"), std::string("<")),
                                   std::make_pair(std::string("&gt;"), std::string(">"))})
            for (size_t e = 0; (e = word.find(entity.first, e)) != std::string::npos; e += entity.second.size())
                word.replace(e, entity.first.size(), entity.second);
        words.push_back(word);
        at = end;
    }
    return words;
}

// How many of the PDF's words hold the word whole: texts of neighbouring
// columns may run into one word, a word broken over two lines never is.
int Holding(std::vector<std::string> const& printed, std::string const& word) {
    int count = 0;
    for (std::string const& p : printed) count += p.find(word) != std::string::npos;
    return count;
}

std::vector<std::string> Split(wxString const& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text.utf8_string() + " ") {
        if (c == ' ' || c == '\n') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

char const* const Markers[] = {"Alpha", "Bravo", "Charlie", "Delta", "Echo",    "Foxtrot",
                               "Golf",  "Hotel", "India",   "Juliett", "Kilo", "Lima"};

// An audio disc of twelve long tracks, or of three short ones.
zuvo::P<slv::CContent> Tracks(bool long_) {
    char const* const performers[] = {"Anna Cole-Whitfield & The Quay Street Band",
                                      "Tom Hale and the Harbour Lights Orchestra",
                                      "Maria Delgado-Okonkwo with Strings"};
    zuvo::P<slv::CContent> content = zuvo::newObj<slv::CContent>();
    content->SetType(slv::ContentTypeAudio);
    content->SetTitle("Harbour Lights");
    for (int i = 0; i < (long_ ? 12 : 3); ++i) {
        zuvo::P<slv::CContentItem> item = zuvo::newObj<slv::CContentItem>();
        item->SetType(slv::ContentTypeAudio);
        wxString const marker = Markers[i];
        item->SetTitle(long_ ? marker + " and the Long Road Home Through the Northern Valley" : marker);
        item->SetPerformer(long_ ? performers[i % 3] : "Anna Reed");
        item->SetDisplayFileName(long_ ? wxString::Format("%02d - %s Long Road Home.mp3", i + 1, marker)
                                       : wxString::Format("%02d.mp3", i + 1));
        item->SetDuration(185 + 37 * i);
        item->SetSize(3145728LL + 1048576LL * i);
        content->AddItem(item.get());
    }
    return content;
}

std::function<void(CEditTableDialog*)> g_inside;

void RunInside(CEditTableDialog* dialog) {
    if (g_inside) g_inside(dialog);
}

// Shows every column through the table editor's "Visible Columns" and confirms.
void ShowEveryColumn(CGraphicTable* table) {
    auto* dialog = new CEditTableDialog(nullptr);
    g_inside = [&](CEditTableDialog* d) {
        wxCheckListBox* list = d->GetColumnList();
        for (unsigned c = 0; c < list->GetCount(); ++c) {
            if (list->IsChecked(c)) continue;
            list->Check(c, true);
            wxCommandEvent toggle(wxEVT_CHECKLISTBOX, CEditTableDialog::ID_COLUMNS);
            toggle.SetInt(static_cast<int>(c));
            d->ProcessWindowEvent(toggle);
        }
        wxCommandEvent ok(wxEVT_MENU, CEditTableDialog::ID_OK);
        ok.SetEventObject(d);
        d->ProcessWindowEvent(ok);
    };
    CEditTableDialog::s_onShown = &RunInside;
    EXPECT_TRUE(dialog->DoModal(graphics::EditorModePage, table));
    CEditTableDialog::s_onShown = nullptr;
    g_inside = nullptr;
    dialog->Destroy();
}

std::vector<std::string> ShippedThemes() {
    std::vector<std::string> files;
    for (auto const& entry : std::filesystem::directory_iterator(buildpaths::sourceDir() + "/data/themes"))
        if (entry.path().extension() == ".slvtheme") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// Whether the theme's design holds a track list.
bool HoldsTrackList(slv::CThemeItem* source) {
    zuvo::P<graphics::CGraphicDocument> page = source->GetGraphicDocument();
    for (int e = 0; e < page->GetItemCount(); ++e)
        if (dynamic_cast<slv::CGraphicTableContent*>(page->GetItem(e).get()) != nullptr) return true;
    return false;
}

bool IsPureRed(wxImage const& image, int x, int y) {
    return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 0;
}

class TrackListPrint : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HasTool("pdftotext") || !HasTool("pdftoppm")) GTEST_SKIP() << "poppler-utils missing";
        folder = packtest::scratchFolder() + "/tracklist";
        pdf = folder + "/out.pdf";
        FreshPrinterStore(folder);
        slv::SetPrinterSeam(nullptr);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // One design of the theme on an A3 sheet of its own, filled with the content.
    struct SDesign {
        zuvo::P<slv::CPrintoutSheet> sheet;
        zuvo::P<slv::CItem> item;
        zuvo::P<slv::CGraphicTableContent> table;
        std::string where;
    };
    SDesign Design(slv::CTheme* theme, slv::CThemeItem* source, slv::CContent* content, std::string const& where) {
        SDesign design;
        design.where = where;
        zuvo::P<slv::CDocumentFormat> format = MakeFormat({}, 297, 420);
        zuvo::P<slv::CSheetFormat> sheetFormat = format->GetSheet(0);
        sheetFormat->SetPaperFormat(wxPAPER_A3);
        zuvo::P<slv::CSheetItemFormat> place = slv::CSheetItemFormat::NewInstance(source->GetType());
        place->Assign(source->GetFormat().get());
        place->SetLeftDistance(10);
        place->SetTopDistance(10);
        sheetFormat->Add(place.get());
        design.sheet = zuvo::newObj<slv::CPrintoutSheet>();
        design.sheet->SetFormat(sheetFormat.get());
        design.sheet->SetDocumentFormat(format.get());
        design.item = zuvo::newObj<slv::CItem>();
        design.item->SetFormat(place.get());
        design.item->ApplyTheme(theme, source, content);
        design.sheet->GetItem(0)->SetItem(design.item.get());
        zuvo::P<graphics::CGraphicDocument> page = design.item->GetGraphicDocument();
        for (int e = 0; e < page->GetItemCount() && !design.table; ++e)
            design.table = dynamic_cast<slv::CGraphicTableContent*>(page->GetItem(e).get());
        return design;
    }

    // The print page's print of the sheet to out.pdf, its questions answered
    // "go on" (or "go back"); the texts of the questions asked before GTK's
    // print dialog.
    std::vector<wxString> PrintFromThePage(slv::CPrintoutSheet* sheet, bool goOn = true) {
        std::filesystem::remove(pdf);
        slv::CPrintPanel* panel = new slv::CPrintPanel(wizard.frame);
        panel->SetDialog(&wizard);
        zuvo::P<slv::CPrintoutDocument> printout = zuvo::newObj<slv::CPrintoutDocument>();
        printout->AddSheet(sheet);
        panel->SetPrintout(printout.get());
        std::vector<wxString> asked;
        CDialogAnswers answers;
        {
            CGtkPrintDialogAnswer gtk("file://" + pdf);
            answers.answer = [&](wxDialog* dialog) {
                auto* box = dynamic_cast<wxMessageDialog*>(dialog);
                if (box == nullptr) return wxID_CANCEL;
                EXPECT_EQ(0, gtk.Answered()) << "asked after the print dialog";
                EXPECT_FALSE(std::filesystem::exists(pdf));
                asked.push_back(box->GetTitle() + ": " + box->GetMessage());
                return goOn ? wxID_OK : wxID_CANCEL;
            };
            panel->PrintSheet(0);
            // Going back prints nothing: no print dialog, no file.
            EXPECT_EQ(goOn ? 1 : 0, gtk.Answered());
            if (!goOn) {
                EXPECT_FALSE(std::filesystem::exists(pdf));
            }
        }
        panel->Destroy();
        EXPECT_EQ(answers.titles.size(), asked.size());
        return asked;
    }

    // The red pixels of the table's bottom edge in the page editor; the
    // picture saved under the name unless it is empty.
    int RedAlongTheBottom(CGraphicTable& table, std::string const& name = "") {
        double const scale = 4;
        graphics::SRect const frame(table.GetCenter(), table.GetSize());
        graphicstest::CCanvas canvas(static_cast<int>((frame.x + frame.width + 10) * scale),
                                     static_cast<int>((frame.y + frame.height + 10) * scale));
        graphics::SViewContext context = canvas.Context(graphics::Scale(scale, scale));
        context.viewTarget = graphics::ViewTargetEditor;
        table.PaintTo(context);
        wxImage const image = canvas.Image();
        if (!name.empty()) graphicstest::saveTestOutput(image, "track-lists", name);
        int const bottom = static_cast<int>(std::floor((frame.y + frame.height) * scale));
        int red = 0;
        for (int y = bottom - 2; y <= bottom + 2; ++y)
            for (int x = static_cast<int>(frame.x * scale) + 2; x < static_cast<int>((frame.x + frame.width) * scale) - 2;
                 ++x)
                red += y >= 0 && y < image.GetHeight() && IsPureRed(image, x, y);
        return red;
    }

    void SavePage(std::string const& name) {
        std::string const prefix = folder + "/page";
        std::filesystem::remove(prefix + ".png");
        if (std::system(("pdftoppm -r 60 -f 1 -l 1 -singlefile -png '" + pdf + "' '" + prefix + "'").c_str()) != 0)
            return;
        graphicstest::saveTestOutput(wxImage(wxString::FromUTF8(prefix + ".png"), wxBITMAP_TYPE_PNG), "track-lists",
                                     name);
        std::filesystem::remove(prefix + ".png");
    }

    std::string folder;
    std::string pdf;
    CCapsWizard wizard{0};
};

std::string Stem(std::string const& file) {
    return std::filesystem::path(file).stem().string();
}

} // namespace

// The lists of the same form but for their colours (slv/TableForm.h; the
// shipped themes' differ so) go through the table editor once: a later one
// takes the columns the editor made of the first.
TEST_F(TrackListPrint, EveryColumnAndTwelveLongTracksPrintWholeOrAreMarkedAndAnnounced) {
    zuvo::P<slv::CContent> content = Tracks(true);
    std::vector<std::string> const themes = ShippedThemes();
    ASSERT_GE(themes.size(), 4u);
    int designs = 0, cut = 0, printed = 0, printedCut = 0;
    // What the editor made of a form of list.
    std::map<std::string, zuvo::P<CGraphicTable>> edited;
    for (size_t t = 0; t < themes.size(); ++t) {
        zuvo::P<slv::CTheme> theme = zuvo::newObj<slv::CTheme>();
        ASSERT_TRUE(theme->LoadFromFile(wxFileName(wxString::FromUTF8(themes[t])), nullptr, false));
        int tables = 0;
        for (int i = 0; i < theme->GetItemCount(); ++i) {
            zuvo::P<slv::CThemeItem> source = theme->GetItem(i);
            if (!HoldsTrackList(source.get())) continue;
            SDesign design =
                Design(theme.get(), source.get(), content.get(), Stem(themes[t]) + "-" + std::to_string(i));
            if (!design.table) continue;
            SCOPED_TRACE(design.where);
            ++designs;
            CGraphicTable& table = *design.table;
            zuvo::P<CGraphicTable>& made = edited[slvtest::TableForm(table, false)];
            if (made.isNull()) {
                ShowEveryColumn(&table);
                made = zuvo::newObj<slv::CGraphicTableContent>();
                made->Assign(&table);
            } else {
                slvtest::TakeColumns(table, *made);
                EXPECT_EQ(slvtest::TableForm(*made, false), slvtest::TableForm(table, false));
            }
            for (int c = 0; c < table.GetColCount(); ++c) ASSERT_TRUE(table.GetCol(c)->GetVisible()) << c;
            ASSERT_EQ(13, table.GetRowCount());

            // On the canvas: marked exactly when rows are cut.
            int const rowsCut = table.CountCutRows();
            bool const marked =
                RedAlongTheBottom(table, tables == static_cast<int>(t) ? design.where + "-canvas" : "") > 0;
            EXPECT_EQ(rowsCut, table.GetCutRowCount());
            EXPECT_EQ(rowsCut > 0, marked) << rowsCut << " rows cut";
            cut += rowsCut > 0;

            // Each column has room for its widest word in the rows the frame
            // shows (in part or whole), where the table's width has room for
            // them all.
            int const shown = table.GetRowCount() - rowsCut;
            int inFrame = 0;
            for (int r = 0; r < table.GetRowCount(); ++r) {
                zuvo::P<CGraphicTable::CRow> row = table.GetRow(r);
                inFrame += row->GetCachedPos().y - row->GetCachedHeight() < table.GetSize().height;
            }
            double least = 0;
            std::vector<double> widest(static_cast<size_t>(table.GetColCount()), 0);
            for (int c = 0; c < table.GetColCount(); ++c) {
                for (int r = 0; r < inFrame; ++r) {
                    CGraphicTable::CCell& cell = *table.GetCell(c, r);
                    widest[static_cast<size_t>(c)] = std::max(
                        widest[static_cast<size_t>(c)],
                        graphics::MeasureTextWidths(*cell.GetRichTextBuffer(), CGraphicTable::RoomPerChar).widestWord +
                            2 * cell.GetMargin());
                }
                least += widest[static_cast<size_t>(c)];
            }
            if (least <= table.GetSize().width) {
                for (int c = 0; c < table.GetColCount(); ++c)
                    EXPECT_GE(table.GetCol(c)->GetWidth(), widest[static_cast<size_t>(c)] - 1e-6) << "column " << c;
            }

            // Announced before the print dialog, naming the item. One list of
            // each theme is printed, of a different kind each; the others are
            // taken back at the question.
            bool const print = tables++ == static_cast<int>(t);
            table.SetAllDirty(true);
            std::vector<wxString> const asked = PrintFromThePage(design.sheet.get(), print);
            if (rowsCut > 0) {
                ASSERT_EQ(1u, asked.size());
                // Tracks count, not the header row.
                wxString const line = wxString::Format("%s: %d of the track list's 12 tracks",
                                                       slv::ItemTypeToStr(source->GetType()), std::min(rowsCut, 12));
                EXPECT_NE(wxString::npos, asked[0].find("Warning: ")) << asked[0];
                EXPECT_NE(wxString::npos, asked[0].find(line)) << asked[0];
            } else {
                EXPECT_TRUE(asked.empty()) << (asked.empty() ? "" : asked[0].utf8_string());
            }
            if (!print && rowsCut > 0) continue;
            ++printed;
            printedCut += rowsCut > 0;
            // The print lays the list out on its own and finds the rows announced.
            ASSERT_TRUE(std::filesystem::exists(pdf));
            EXPECT_FALSE(table.GetDirty());
            EXPECT_EQ(rowsCut, table.GetCutRowCount()) << "as printed";
            SavePage(design.where + "-all-columns");

            // In the PDF: every row the frame holds, every one of its words
            // whole where its column has room for the cell's widest word.
            std::vector<std::string> const words = PdfWords(pdf);
            std::map<std::string, int> expected;
            for (int r = 0; r < shown; ++r)
                for (int c = 0; c < table.GetColCount(); ++c) {
                    CGraphicTable::CCell& cell = *table.GetCell(c, r);
                    double const room =
                        graphics::MeasureTextWidths(*cell.GetRichTextBuffer(), CGraphicTable::RoomPerChar).widestWord +
                        2 * cell.GetMargin();
                    if (table.GetCol(c)->GetWidth() < room) continue;
                    for (std::string const& word : Split(cell.GetRawText())) ++expected[word];
                }
            for (auto const& word : expected)
                EXPECT_GE(Holding(words, word.first), word.second) << "\"" << word.first << "\"";
            // Whole rows only: of a row the frame cuts nothing is printed.
            for (int track = 0; track < 12; ++track) {
                if (track + 1 < shown || rowsCut == 0) {
                    EXPECT_GE(Holding(words, Markers[track]), 1) << Markers[track];
                } else {
                    EXPECT_EQ(0, Holding(words, Markers[track])) << Markers[track] << " of a row cut";
                }
            }
        }
    }
    EXPECT_EQ(24, designs);
    EXPECT_GE(printed, 4);
    EXPECT_GE(printedCut, 1);
    std::printf("%d of %d track lists cut with every column and twelve long tracks, %d of them printed\n", cut,
                designs, printedCut);
}

// A suite of its own: the lists above take most of a suite's time.
class TrackListFits : public TrackListPrint {};

TEST_F(TrackListFits, AListThatFitsShowsNoMarkAndAsksNothing) {
    zuvo::P<slv::CContent> content = Tracks(false);
    std::vector<std::string> const themes = ShippedThemes();
    for (size_t t = 0; t < themes.size(); ++t) {
        zuvo::P<slv::CTheme> theme = zuvo::newObj<slv::CTheme>();
        ASSERT_TRUE(theme->LoadFromFile(wxFileName(wxString::FromUTF8(themes[t])), nullptr, false));
        int tables = 0;
        for (int i = 0; i < theme->GetItemCount(); ++i) {
            zuvo::P<slv::CThemeItem> source = theme->GetItem(i);
            if (!HoldsTrackList(source.get())) continue;
            SDesign design =
                Design(theme.get(), source.get(), content.get(), Stem(themes[t]) + "-" + std::to_string(i));
            if (!design.table) continue;
            // One list of each theme, a different kind of item each.
            if (tables++ != static_cast<int>(t)) continue;
            SCOPED_TRACE(design.where);
            CGraphicTable& table = *design.table;
            EXPECT_EQ(0, table.CountCutRows());
            EXPECT_EQ(0, RedAlongTheBottom(table, design.where + "-fits-canvas"));
            EXPECT_TRUE(PrintFromThePage(design.sheet.get()).empty());
            SavePage(design.where + "-fits");
            std::vector<std::string> const words = PdfWords(pdf);
            for (int track = 0; track < 3; ++track) EXPECT_GE(Holding(words, Markers[track]), 1) << Markers[track];
            EXPECT_GE(Holding(words, "Duration"), 1);
        }
    }
}
