// Cell texts kept as their stored documents until they are shown, measured
// or edited: saved byte for byte as the rich texts they stand for, read back
// as the same texts, shared between copies and made rich texts only for the
// rows a painting draws.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicTable.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/render/Canvas.h"
#include "graphics/render/SkinManager.h"
#include "graphics/richtext/RichTextXml.h"
#include "graphics/richtext/StoredRichText.h"
#include "graphics/storage/ZipTools.h"

using namespace graphics;
using namespace graphicstest;

namespace {

using CCell = CGraphicTable::CCell;

// The texts cells hold, each one a row of its own.
struct SCellText {
    char const* name;
    wxString text;
    bool bold;
};
std::vector<SCellText> const CellTexts = {
    {"plain", "Track 1", false},
    {"bold", "Title", true},
    {"blanks at the edges", "  padded  ", false},
    {"markup and quotes", "a<b> & \"c\" 'd'", false},
    {"beyond ASCII", wxString::FromUTF8("Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\x93 \xE6\x9D\xB1\xE4\xBA\xAC"), false},
    {"tab", "a\tb", false},
    {"two paragraphs", "first\nsecond", false},
    {"a control character", wxString("a") + wxUniChar(1) + "b", false},
    {"no text", "", false},
};

// A text whose paragraph has tabs without positions, as a filled track
// list's cells have them: its document holds an empty attribute, which a
// reading leaves out.
wxRichTextBuffer* TextWithEmptyTabs(wxString const& text) {
    wxRichTextBuffer* buffer = CSkinManager::getGlobalInstance()->CreateRichTextBuffer(nullptr);
    buffer->Clear();
    buffer->AddParagraph(text);
    wxRichTextAttr tabs;
    tabs.SetTabs(wxArrayInt());
    buffer->SetStyle(wxRichTextRange(0, buffer->GetOwnRange().GetEnd()), tabs, wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY);
    return buffer;
}

// A row of every case in the first column; in the second, a text with
// empty tabs.
zuvo::P<CGraphicTable> CasesTable() {
    zuvo::P<CGraphicTable> table = zuvo::newObj<CGraphicTable>();
    table->SetColsAndRows(2, static_cast<int>(CellTexts.size()));
    table->GetCol(0)->SetWidth(40);
    for (size_t r = 0; r < CellTexts.size(); ++r) {
        table->GetCell(0, static_cast<int>(r))->SetRawText(CellTexts[r].text, CellTexts[r].bold);
        table->GetCell(0, static_cast<int>(r))->SetContentId("$TRACKTITLE");
    }
    table->GetCell(1, 0)->TakeRichTextBuffer(TextWithEmptyTabs("4:05"));
    return table;
}

// An element saved into a zip: its document's text and the archive.
struct SSaved {
    std::string xml;
    std::string zip;
};

SSaved SaveToZip(CGraphicElement& element) {
    SSaved saved;
    wxXmlDocument document;
    saved.zip = WriteZip([&](CZipResources& writer, wxZipOutputStream&) {
        document.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, "page"));
        element.SaveToXML(document.GetRoot(), writer);
    });
    wxStringOutputStream text;
    document.Save(text);
    saved.xml = std::string(text.GetString().utf8_str());
    return saved;
}

// The name and bytes of every entry, in order.
std::vector<std::pair<std::string, std::string>> ReadEntries(std::string const& zip) {
    std::vector<std::pair<std::string, std::string>> entries;
    wxMemoryInputStream memory(zip.data(), zip.size());
    wxZipInputStream input(memory);
    while (wxZipEntry* entry = input.GetNextEntry()) {
        std::string bytes;
        char piece[4096];
        while (input.Read(piece, sizeof piece).LastRead() > 0) bytes.append(piece, input.LastRead());
        entries.emplace_back(std::string(entry->GetName().utf8_str()), bytes);
        delete entry;
    }
    return entries;
}

void ExpectSameFile(SSaved const& expected, SSaved const& actual, char const* what) {
    EXPECT_EQ(expected.xml, actual.xml) << what;
    EXPECT_EQ(ReadEntries(expected.zip), ReadEntries(actual.zip)) << what;
}

// The archive again with one entry's bytes replaced.
std::string Rewritten(std::string const& zip, std::string const& name, std::string const& bytes) {
    return WriteZip([&](CZipResources&, wxZipOutputStream& out) {
        for (auto const& entry : ReadEntries(zip)) {
            out.PutNextEntry(wxString::FromUTF8(entry.first));
            std::string const& written = entry.first == name ? bytes : entry.second;
            out.Write(written.data(), written.size());
        }
    });
}

zuvo::P<CGraphicTable> LoadTable(SSaved const& saved) {
    wxXmlDocument document;
    wxMemoryInputStream text(saved.xml.data(), saved.xml.size());
    EXPECT_TRUE(document.Load(text));
    CZipReader reader(saved.zip);
    zuvo::P<CGraphicTable> table = zuvo::newObj<CGraphicTable>();
    table->LoadFromXML(document.GetRoot(), reader.catalogue());
    return table;
}

// The document the live text of the cell writes.
std::string LiveDocument(CCell& cell) {
    std::string document;
    WriteRichTextXML(*cell.GetRichTextBuffer(), document);
    return document;
}

std::string Utf8OfCellText(wxString const& text) {
    return std::string(text.utf8_str());
}

// The catalogue's reading of every text whole, as it reads a text that is
// not a cell's.
class CWholeTexts : public zuvo::CObject, public virtual IResourceInputStore {
public:
    explicit CWholeTexts(CZipCatalogue* catalogue) : m_catalogue(*catalogue) {}
    wxRichTextBuffer* GetRichTextEntry(wxXmlNode* node, wxString const& name) override {
        return m_catalogue.GetRichTextEntry(node, name);
    }
    wxRichTextBuffer* GetRichTextDocument(wxXmlNode* node, wxString const& name, std::string& document) override {
        return m_catalogue.GetRichTextDocument(node, name, document);
    }
    void LetGoRichText(wxRichTextBuffer const& read) override { m_catalogue.LetGoRichText(read); }
    wxBitmap* GetBitmapEntry(wxXmlNode* node, wxString const& name, int type, wxFileName& file) override {
        return m_catalogue.GetBitmapEntry(node, name, type, file);
    }
    wxBitmap* GetBitmapEntry(wxXmlNode* node, wxString const& name, wxFileName& file) override {
        return m_catalogue.GetBitmapEntry(node, name, file);
    }

private:
    CZipCatalogue& m_catalogue;
};

// Texts of one column in one style, the first read whole, the others of
// its form but for their runs; and texts that no run of that form holds.
std::vector<wxString> const ColumnTexts = {
    "Track 1",
    "Holiday 2001 - picture 00001.jpg",
    "  padded  ",
    " ",
    "a<b> & \"c\" 'd'",
    "&amp; &#34; &lt;",
    "a]]>b",
    "\"quoted\"",
    "\"",
    wxString::FromUTF8("Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\x93 \xE6\x9D\xB1\xF0\x9F\x8E\xB5"),
    "a\tb",
    "first\nsecond",
    wxString("a") + wxUniChar(1) + "b",
    wxString('x', 5000),
};

zuvo::P<CGraphicTable> ColumnTable() {
    zuvo::P<CGraphicTable> table = zuvo::newObj<CGraphicTable>();
    table->SetColsAndRows(1, static_cast<int>(ColumnTexts.size()));
    for (size_t r = 0; r < ColumnTexts.size(); ++r)
        table->GetCell(0, static_cast<int>(r))->SetRawText(ColumnTexts[r], false);
    return table;
}

} // namespace

// The cells of a column in one style, read as a table reads them (each text
// of the form of the first but for its run kept without being parsed), give
// the texts, the stored documents and the count of the XML budget that
// reading each whole gives, and are saved again byte for byte.
TEST(StoredCellTexts, TextsOfAFormReadBeforeReadAsTheirWholeReadingsRead) {
    SSaved const saved = SaveToZip(*ColumnTable());
    wxXmlDocument document;
    wxMemoryInputStream text(saved.xml.data(), saved.xml.size());
    ASSERT_TRUE(document.Load(text));
    CZipReader formed(saved.zip);
    zuvo::P<CGraphicTable> opened = zuvo::newObj<CGraphicTable>();
    opened->LoadFromXML(document.GetRoot(), formed.catalogue());
    CZipReader whole(saved.zip);
    zuvo::P<CWholeTexts> wholeTexts = zuvo::newObj<CWholeTexts>(&whole.catalogue());
    zuvo::P<CGraphicTable> read = zuvo::newObj<CGraphicTable>();
    read->LoadFromXML(document.GetRoot(), *wholeTexts);
    EXPECT_FALSE(formed.catalogue().IsDamaged());
    EXPECT_EQ("", Utf8OfCellText(formed.catalogue().GetRefusal()));
    EXPECT_EQ(whole.catalogue().GetXmlBudget().GetNodesLeft(), formed.catalogue().GetXmlBudget().GetNodesLeft());
    EXPECT_EQ(whole.catalogue().GetXmlBudget().GetBytesFor(RichTextXmlLimits),
              formed.catalogue().GetXmlBudget().GetBytesFor(RichTextXmlLimits));
    EXPECT_EQ(0u, formed.catalogue().GetTextObjects());
    ASSERT_EQ(read->GetRowCount(), opened->GetRowCount());
    for (int r = 0; r < opened->GetRowCount(); ++r) {
        CCell& cell = *opened->GetCell(0, r);
        EXPECT_TRUE(cell.IsStored()) << r;
        EXPECT_EQ(Utf8OfCellText(read->GetCell(0, r)->GetRawText()), Utf8OfCellText(cell.GetRawText())) << r;
    }
    ExpectSameFile(saved, SaveToZip(*opened), "saved again");
    for (int r = 0; r < opened->GetRowCount(); ++r) {
        EXPECT_EQ(Utf8OfCellText(ColumnTexts[static_cast<size_t>(r)]),
                  Utf8OfCellText(opened->GetCell(0, r)->GetRichTextBuffer()->GetText()))
            << r;
        EXPECT_EQ(Utf8OfCellText(read->GetCell(0, r)->GetRichTextBuffer()->GetText()),
                  Utf8OfCellText(opened->GetCell(0, r)->GetRichTextBuffer()->GetText()))
            << r;
    }
}

// A run reads surely as the text it holds only when it is of printable
// ASCII and references the reader does not rewrite.
TEST(StoredCellTexts, OnlyPlainRunsAreTakenAsTheirText) {
    struct SCase {
        char const* run;
        bool plain;
        size_t characters;
    } const cases[] = {
        {"Track 1", true, 7},        {"\"  padded  \"", true, 10}, {"\" \"", true, 1},
        {"a&lt;b&gt; &amp; c", true, 8}, {"&#252;&#128181;", true, 2}, {"", false, 0},
        {"   ", false, 0},           {"\"\"", false, 0},            {"\"a", false, 0},
        {"a\"", false, 0},           {"\"", false, 0},              {"&quot;", false, 0},
        {"&#34;", false, 0},         {"&#9;", false, 0},            {"&#x41;", false, 0},
        {"&apos;", false, 0},        {"a & b", false, 0},           {"a]]>b", false, 0},
        {"a\tb", false, 0},          {"\xC3\xBC", false, 0},        {"&#55296;", false, 0},
    };
    for (SCase const& c : cases) {
        size_t characters = 0;
        EXPECT_EQ(c.plain, CStoredRichText::IsPlainRun(c.run, 100, characters)) << c.run;
        if (c.plain) {
            EXPECT_EQ(c.characters, characters) << c.run;
        }
    }
    size_t characters = 0;
    EXPECT_FALSE(CStoredRichText::IsPlainRun("abc", 2, characters));
    EXPECT_TRUE(CStoredRichText::IsPlainRun("abc", 3, characters));
}

// Another writer's run of characters beyond ASCII as UTF-8 is kept as the
// run it is, as the program's references are; one whose bytes read as
// another encoding, or are cut short, keeps its whole document. Either gives
// the text read.
TEST(StoredCellTexts, ARunOfUtf8IsKeptAsItsRunAndOtherBytesKeepTheirDocument) {
    struct {
        char const* name;
        char const* encoding;
        std::string run;
        bool asRun;
    } const cases[] = {
        {"UTF-8", "UTF-8", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\x93 \xE6\x9D\xB1 \xF0\x9F\x8E\xB5", true},
        {"UTF-8 beside references", "UTF-8", "&#233; \xC3\xA9 &amp; &lt;b&gt;", true},
        {"a Latin-1 byte", "ISO-8859-1", "Caf\xE9", false},
        {"UTF-8's bytes read as Latin-1", "ISO-8859-1", "Gr\xC3\xBC\xC3\x9F" "e", false},
        {"a sequence cut short read as Latin-1", "ISO-8859-1", "a\xE2\x80", false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const document = std::string("<?xml version=\"1.0\" encoding=\"") + c.encoding +
                                     "\"?>\n<richtext version=\"1.0.0.0\" xmlns=\"http://www.wxwidgets.org\">"
                                     "<paragraphlayout><paragraph><text>" + c.run +
                                     "</text></paragraph></paragraphlayout></richtext>\n";
        wxRichTextBuffer buffer;
        ASSERT_TRUE(LoadRichTextXML(buffer, document.data(), document.size()));
        ASSERT_FALSE(buffer.GetText().empty());
        CStoredRichText const stored(document, buffer);
        EXPECT_EQ(c.asRun, stored.GetTail() != nullptr);
        EXPECT_EQ(Utf8OfCellText(buffer.GetText()), Utf8OfCellText(stored.GetText()));
        std::string written;
        stored.Write(written);
        EXPECT_EQ(document, written);
    }
}

TEST(StoredCellTexts, ASavedTableOpenedAndSavedAgainWritesTheSameBytesWithoutMakingRichTexts) {
    zuvo::P<CGraphicTable> table = CasesTable();
    for (int r = 0; r < table->GetRowCount(); ++r) {
        EXPECT_TRUE(table->GetCell(0, r)->IsStored()) << CellTexts[static_cast<size_t>(r)].name;
        EXPECT_EQ(r == 0, table->GetCell(1, r)->IsStored());
        EXPECT_EQ(r != 0, table->GetCell(1, r)->IsEmpty());
    }
    SSaved const first = SaveToZip(*table);
    zuvo::P<CGraphicTable> opened = LoadTable(first);
    ASSERT_EQ(table->GetRowCount(), opened->GetRowCount());
    for (int r = 0; r < opened->GetRowCount(); ++r)
        EXPECT_TRUE(opened->GetCell(0, r)->IsStored()) << CellTexts[static_cast<size_t>(r)].name;
    ExpectSameFile(first, SaveToZip(*opened), "saved again");
    // Made rich texts, they write what they were stored as.
    for (int r = 0; r < opened->GetRowCount(); ++r)
        for (int c = 0; c < 2; ++c) opened->GetCell(c, r)->GetRichTextBuffer();
    for (int r = 0; r < opened->GetRowCount(); ++r) EXPECT_FALSE(opened->GetCell(0, r)->IsStored());
    // The text with empty tabs reads back without them (entries are
    // numbered row by row).
    auto const count = [](std::string const& document) {
        size_t n = 0;
        for (size_t at = document.find(" tabs=\"\""); at != std::string::npos; at = document.find(" tabs=\"\"", at + 1)) ++n;
        return n;
    };
    ASSERT_GT(ReadEntries(first.zip).size(), 1u);
    EXPECT_EQ(count(ReadEntries(first.zip)[1].second), count(LiveDocument(*opened->GetCell(1, 0))) + 1);
    ExpectSameFile(first, SaveToZip(*opened), "made rich texts");
    // And so do their copies.
    zuvo::P<CGraphicTable> copy = zuvo::newObj<CGraphicTable>();
    copy->AssignCells(opened.get());
    ExpectSameFile(first, SaveToZip(*copy), "copied");
}

TEST(StoredCellTexts, AStoredTextReadsAsItsRichTextAndNothingIsKeptToUndo) {
    zuvo::P<CGraphicTable> table = CasesTable();
    for (size_t r = 0; r < CellTexts.size(); ++r) {
        CCell& cell = *table->GetCell(0, static_cast<int>(r));
        wxString const stored = cell.GetRawText();
        EXPECT_TRUE(cell.IsStored()) << CellTexts[r].name;
        wxRichTextBuffer* text = cell.GetRichTextBuffer();
        ASSERT_NE(nullptr, text) << CellTexts[r].name;
        EXPECT_TRUE(cell.GetDirty()) << CellTexts[r].name;
        EXPECT_EQ(0u, text->GetCommandProcessor()->GetCommands().GetCount()) << CellTexts[r].name;
        EXPECT_EQ(cell.GetRawText(), stored) << CellTexts[r].name;
        wxString expected = CellTexts[r].text;
        expected.Replace("\n", " ");
        // The control character is a symbol of its own.
        if (r + 2 != CellTexts.size()) {
            EXPECT_EQ(expected, stored) << CellTexts[r].name;
        }
        wxRichTextAttr style;
        if (!CellTexts[r].text.empty()) {
            ASSERT_TRUE(text->GetStyle(1, style)) << CellTexts[r].name;
            EXPECT_EQ(CellTexts[r].bold, style.GetFontWeight() == wxFONTWEIGHT_BOLD) << CellTexts[r].name;
        }
    }
}

TEST(StoredCellTexts, ATextMadeLiveAndChangedSavesWhatItShows) {
    zuvo::P<CGraphicTable> table = LoadTable(SaveToZip(*CasesTable()));
    CCell& cell = *table->GetCell(0, 0);
    ASSERT_TRUE(cell.IsStored());
    wxRichTextBuffer* text = cell.GetRichTextBuffer();
    text->AddParagraph("more");
    // Asked again, the same rich text.
    EXPECT_EQ(text, cell.GetRichTextBuffer());
    EXPECT_EQ(wxString("Track 1 more"), cell.GetRawText());
    std::string const shown = LiveDocument(cell);
    zuvo::P<CGraphicTable> again = LoadTable(SaveToZip(*table));
    EXPECT_EQ(wxString("Track 1 more"), again->GetCell(0, 0)->GetRawText());
    EXPECT_EQ(shown, LiveDocument(*again->GetCell(0, 0)));
    // A new text in place of a stored one.
    CCell& other = *again->GetCell(0, 1);
    ASSERT_TRUE(other.IsStored());
    wxRichTextBuffer replacement;
    replacement.AddParagraph("Replaced");
    other.SetRichTextBuffer(replacement);
    EXPECT_FALSE(other.IsStored());
    EXPECT_EQ(wxString("Replaced"), LoadTable(SaveToZip(*again))->GetCell(0, 1)->GetRawText());
}

TEST(StoredCellTexts, CopiesShareTheStoredTextAndAColumnInOneStyleSharesItsParts) {
    size_t const before = CStoredRichText::SharedPartCount();
    zuvo::P<CGraphicTable> table = zuvo::newObj<CGraphicTable>();
    int const rows = 2000;
    table->SetColsAndRows(2, rows);
    for (int r = 0; r < rows; ++r) {
        table->GetCell(0, r)->SetRawText(wxString::Format("Track %d", r), false);
        table->GetCell(1, r)->SetRawText(wxString::Format("%d:%02d", r / 60, r % 60), true);
    }
    // Two styles: what comes before and after the text of each.
    EXPECT_LE(CStoredRichText::SharedPartCount(), before + 4);
    zuvo::P<CGraphicTable> copy = zuvo::newObj<CGraphicTable>();
    copy->AssignCells(table.get());
    EXPECT_LE(CStoredRichText::SharedPartCount(), before + 4);
    for (int r = 0; r < rows; r += 397) {
        EXPECT_TRUE(copy->GetCell(0, r)->IsStored());
        EXPECT_EQ(table->GetCell(1, r)->GetRawText(), copy->GetCell(1, r)->GetRawText());
    }
    // The copy's text goes its own way once changed.
    copy->GetCell(0, 0)->GetRichTextBuffer()->AddParagraph("changed");
    EXPECT_EQ(wxString("Track 0 changed"), copy->GetCell(0, 0)->GetRawText());
    EXPECT_EQ(wxString("Track 0"), table->GetCell(0, 0)->GetRawText());
    EXPECT_TRUE(table->GetCell(0, 0)->IsStored());
}

TEST(StoredCellTexts, PaintingMakesRichTextsOfTheRowsItDrawsOnly) {
    zuvo::P<CGraphicTable> table = zuvo::newObj<CGraphicTable>();
    int const rows = 300;
    table->SetColsAndRows(2, rows);
    table->GetCol(0)->SetWidth(30);
    table->GetCol(1)->SetWidth(20);
    for (int r = 0; r < rows; ++r) {
        table->GetRow(r)->SetHeight(5);
        table->GetCell(0, r)->SetRawText(wxString::Format("Track %d", r), false);
        table->GetCell(1, r)->SetRawText("3:58", false);
    }
    table->SetCenter(SPoint(30, 30));
    table->SetSize(SSize(50, 40));
    CCanvas canvas(400, 400);
    SViewContext context = canvas.Context(Scale(3, 3));
    context.viewTarget = ViewTargetView;
    table->PaintTo(context);
    int live = 0;
    for (int r = 0; r < rows; ++r)
        if (!table->GetCell(0, r)->IsStored()) ++live;
    EXPECT_GT(live, 0);
    EXPECT_LT(live, 20);
    EXPECT_FALSE(table->GetCell(0, 0)->IsStored());
    EXPECT_TRUE(table->GetCell(0, rows - 1)->IsStored());
    // The table editor shows every row.
    context.viewTarget = ViewTargetTableEditor;
    table->SetDirty(true);
    table->PaintTo(context);
    for (int r = 0; r < rows; r += 37) EXPECT_FALSE(table->GetCell(1, r)->IsStored()) << r;
}

TEST(StoredCellTexts, ATextOfAnotherWriterIsWrittenAgainAsItWasRead) {
    SSaved saved = SaveToZip(*CasesTable());
    std::string const foreign =
        "<?xml version=\"1.0\"?>\n<richtext version=\"1.0.0.0\" xmlns=\"http://www.wxwidgets.org\">"
        "<paragraphlayout><paragraph tabs=\"\"><text><![CDATA[Side B & C]]></text></paragraph>"
        "</paragraphlayout></richtext>\n";
    ASSERT_EQ("text0.xml", ReadEntries(saved.zip).at(0).first);
    saved.zip = Rewritten(saved.zip, "text0.xml", foreign);
    zuvo::P<CGraphicTable> opened = LoadTable(saved);
    CCell& cell = *opened->GetCell(0, 0);
    EXPECT_TRUE(cell.IsStored());
    EXPECT_EQ(wxString("Side B & C"), cell.GetRawText());
    SSaved const again = SaveToZip(*opened);
    EXPECT_EQ(foreign, ReadEntries(again.zip).at(0).second);
    ExpectSameFile(saved, again, "saved again");
    // Shown, it is the text read; changed, what it shows.
    EXPECT_EQ(wxString("Side B & C"), cell.GetRichTextBuffer()->GetText());
    ExpectSameFile(saved, SaveToZip(*opened), "made a rich text");
    cell.GetRichTextBuffer()->AddParagraph("D");
    EXPECT_EQ(wxString("Side B & C D"), LoadTable(SaveToZip(*opened))->GetCell(0, 0)->GetRawText());
}

TEST(StoredCellTexts, ATextWithPicturesIsWrittenAsItsRichTextWrites) {
    SSaved saved = SaveToZip(*CasesTable());
    // Bytes that are no picture: the reading leaves them out.
    std::string const pictured =
        "<?xml version=\"1.0\"?>\n<richtext version=\"1.0.0.0\" xmlns=\"http://www.wxwidgets.org\">"
        "<paragraphlayout><paragraph><text>a</text><image imagetype=\"15\"><data>00112233</data></image>"
        "</paragraph></paragraphlayout></richtext>\n";
    saved.zip = Rewritten(saved.zip, "text0.xml", pictured);
    zuvo::P<CGraphicTable> opened = LoadTable(saved);
    EXPECT_TRUE(opened->GetCell(0, 0)->IsStored());
    EXPECT_EQ(wxString("a"), opened->GetCell(0, 0)->GetRawText());
    std::string const written = ReadEntries(SaveToZip(*opened).zip).at(0).second;
    EXPECT_EQ(std::string::npos, written.find("00112233"));
    EXPECT_NE(std::string::npos, written.find("<text>a</text>"));
}
