/*
 * Checks how a CItem fills its design from a CContent and how it translates marked words. ItemWith
 * puts elements into an item's graphic document, one call such as ReplaceFields,
 * UpdateContentTableColumns or TranslateElements runs over them, and the test reads the result
 * from the elements it still holds. Tables are compared as short strings of row heights and texts,
 * or as the XML documents their cells write. The translation tests change shared local texts and
 * set them back at their end, because other tests rely on the default words.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/xml/xml.h>

#include "DocumentFixtures.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/richtext/RichTextXml.h"
#include "graphics/storage/ResourceStore.h"
#include "slv/ContentIds.h"
#include "slv/GraphicTableContent.h"
#include "slv/document/Item.h"
#include "support/element_pictures.h"

using namespace doctest;
using slv::CItem;

namespace {

// A one-column track-list table whose rows are told apart by their heights;
// item rows show "$item-title", the others the text "row".
zuvo::P<slv::CGraphicTableContent> Table(std::vector<std::pair<double, wxString>> const& rows) {
    // A row copied during filling keeps its height, so the height tells which pattern row a filled
    // row came from.
    zuvo::P<slv::CGraphicTableContent> t = zuvo::newObj<slv::CGraphicTableContent>();
    t->SetColsAndRows(1, static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        int const row = static_cast<int>(r);
        t->GetRow(row)->SetHeight(rows[r].first);
        t->GetRow(row)->SetContentId(rows[r].second);
        // A row with a content id counts as an item row whatever the id's case; its cell is bound
        // to the item title and starts with a placeholder text that filling must replace.
        bool const items = !rows[r].second.empty();
        t->GetCell(0, row)->SetRawText(items ? "x" : "row", false);
        t->GetCell(0, row)->SetContentId(items ? wxString(slv::ContentItemTitle) : wxString());
    }
    // Done after the ids of rows and cells are set, so that the indices are built from their final
    // values.
    t->UpdateIndices();
    return t;
}

// "height:text" per row.
std::string Rows(graphics::CGraphicTable* t) {
    // A cell without a buffer gives an empty text after the colon, which differs from a cell
    // holding one blank: "2:" against "2: ".
    std::string result;
    for (int r = 0; r < t->GetRowCount(); ++r) {
        wxRichTextBuffer* b = t->GetCell(0, r)->GetRichTextBuffer();
        result += (result.empty() ? "" : " ") + std::to_string(static_cast<int>(t->GetRow(r)->GetHeight())) + ":" +
                  (b != nullptr ? utf8(b->GetText()) : "");
    }
    return result;
}

// The document holds the given elements themselves, not copies, so a test can check its own
// pointers after the item has worked on them.
zuvo::P<CItem> ItemWith(std::vector<zuvo::P<graphics::CGraphicElement>> const& elements) {
    zuvo::P<CItem> item = zuvo::newObj<CItem>();
    for (auto const& e : elements) item->GetGraphicDocument()->Add(e.get());
    return item;
}

// The picture's contents do not matter; tests tell bitmaps apart by their pixel size.
wxBitmap Bitmap(int w, int h) {
    wxImage image(w, h);
    return wxBitmap(image);
}

} // namespace

// Filling replaces the item rows by one row per item and leaves the rows without an id around
// them. With more items than item rows the last item row is repeated: heights 3 and 4 with three
// items give 3, 4, 4. With fewer, surplus item rows go.
TEST(ItemFilling, TrackListRowPlans) {
    wxString const I = "$items";
    // In these cases the result keeps at least two rows. One heading and no items leaves a blank
    // item row, and a lone item row with one item gains a blank second row. Two plain rows and no
    // items lose the item row altogether, and the call then returns false.
    struct SCase {
        std::vector<std::pair<double, wxString>> rows;
        int items;
        char const* expected;
        bool filled;
    } const cases[] = {
        {{{1, ""}, {2, I}}, 3, "1:row 2:T1 2:T2 2:T3", true},
        {{{1, ""}, {3, I}, {4, "$ITEMS"}}, 3, "1:row 3:T1 4:T2 4:T3", true},
        {{{1, ""}, {3, I}, {4, I}}, 1, "1:row 3:T1", true},
        {{{1, ""}, {2, I}, {5, ""}}, 2, "1:row 2:T1 2:T2 5:row", true},
        {{{1, ""}, {2, I}}, 0, "1:row 2: ", true},
        {{{2, I}}, 1, "2:T1 2: ", true},
        {{{1, ""}, {6, ""}, {2, I}}, 0, "1:row 6:row", false},
    };
    for (SCase const& c : cases) {
        // Each case needs a table of its own, because filling changes the rows that serve as the
        // pattern.
        zuvo::P<slv::CGraphicTableContent> table = Table(c.rows);
        zuvo::P<CItem> item = ItemWith({table});
        zuvo::P<slv::CContent> content = Content(c.items);
        EXPECT_EQ(item->ReplaceFields(content.get()), c.filled) << c.expected;
        EXPECT_EQ(Rows(table.get()), c.expected) << c.items << " items";
        EXPECT_EQ(table->GetColCount(), 1);
    }
}

namespace {

// The documents of the texts the cells write, in the order written.
class CDocuments : public zuvo::CObject, public virtual graphics::IResourceOutputStore {
public:
    // A cell may hand over a live buffer or a document already written. The buffer is written out
    // here, so both ways end as the same kind of text and can be compared.
    void AddRichText(wxXmlNode*, wxString const&, wxRichTextBuffer* buffer) override {
        documents.emplace_back();
        graphics::WriteRichTextXML(*buffer, documents.back());
    }
    // The cell's stored text arrives as a finished document and is kept byte for byte.
    void AddRichTextXml(wxXmlNode*, wxString const&, std::string const& document) override {
        documents.push_back(document);
    }
    // Pictures play no part in the comparison and are dropped, but the interface requires the
    // method.
    void AddBitmap(wxXmlNode*, wxString const&, wxBitmap*, wxFileName const&) override {}
    std::vector<std::string> documents;
};

// Saving the cell is the way to see its text without asking for its rich text buffer, which could
// make one and hide what the cell had stored. A cell that writes no text gives an empty string.
std::string DocumentOf(graphics::CGraphicTable::CCell& cell) {
    zuvo::P<CDocuments> store = zuvo::newObj<CDocuments>();
    wxXmlNode node(wxXML_ELEMENT_NODE, "cell");
    cell.SaveToXML(&node, *store);
    return store->documents.empty() ? std::string() : store->documents.front();
}

} // namespace

// A track list of many rows takes most of its texts from the pattern's
// stored text, without a rich text made for each: every cell writes the
// very document that a rich text in the pattern's style holding its value
// writes, whatever the value holds (blanks at its edges, markup, letters
// beyond ASCII, a tab, a line break, nothing, more than a page shows); and
// so when it is filled again from the rows of that filling.
TEST(ItemFilling, EveryFilledCellWritesTheDocumentOfItsValue) {
    // One item row with two columns is the whole pattern; the ten items below must turn it into
    // ten rows.
    zuvo::P<slv::CGraphicTableContent> table = zuvo::newObj<slv::CGraphicTableContent>();
    table->SetColsAndRows(2, 1);
    table->GetRow(0)->SetContentId(slv::ContentItems);
    table->GetCell(0, 0)->SetRawText("x", false);
    table->GetCell(0, 0)->SetContentId(slv::ContentItemTitle);
    table->GetCell(1, 0)->SetRawText("0 KB", false);
    table->GetCell(1, 0)->SetContentId(slv::ContentItemSize);
    table->UpdateIndices();
    // Styled patterns: a bold red title, a centred size.
    wxRichTextAttr title;
    // The styles make a lost or wrong pattern visible: a cell with the right words but default
    // formatting writes a different document.
    title.SetFontWeight(wxFONTWEIGHT_BOLD);
    title.SetTextColour(*wxRED);
    table->GetCell(0, 0)->GetRichTextBuffer()->SetStyle(wxRichTextRange(0, 1), title);
    wxRichTextAttr size;
    size.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    table->GetCell(1, 0)->GetRichTextBuffer()->SetStyle(wxRichTextRange(0, 4), size);
    // The long title is ten characters over the limit, and the empty one is there for the blank
    // that stands in for a missing value. Plain titles come first and last, so an effect of a
    // special value on the rows after it would show.
    std::vector<wxString> const titles = {"Plain",
                                          " blank before",
                                          "blank after ",
                                          "markup <b>&amp;\"quoted\"</b>",
                                          wxString::FromUTF8("\xC3\x9C" "ber \xE2\x9C\x93 \xF0\x9F\x98\x80"),
                                          "a\ttab",
                                          "two\nlines",
                                          "",
                                          wxString('x', graphics::MaxRichTextCharacters + 10),
                                          "Plain again"};
    zuvo::P<slv::CContent> content = Content(static_cast<int>(titles.size()));
    for (size_t i = 0; i < titles.size(); ++i) {
        content->GetItem(static_cast<int>(i))->SetTitle(titles[i]);
        // Sizes run from 0 to 13500000, so the second column varies from row to row as well.
        content->GetItem(static_cast<int>(i))->SetSize(static_cast<long long>(i) * 1500000);
    }
    // The patterns as they stand, for the expected documents.
    std::vector<std::unique_ptr<wxRichTextBuffer>> patterns;
    // Filling writes the first item into the pattern row itself, so copies are taken beforehand;
    // afterwards the original cells no longer hold the pattern.
    for (int c = 0; c < 2; ++c)
        patterns.emplace_back(new wxRichTextBuffer(*table->GetCell(c, 0)->GetRichTextBuffer()));
    zuvo::P<CItem> item = ItemWith({table});
    // The lambda reads table and content by reference, so each call compares with the values of
    // that moment. A failed ASSERT inside it leaves the lambda, not the whole test.
    auto filledAsPatterns = [&] {
        ASSERT_EQ(table->GetRowCount(), static_cast<int>(titles.size()));
        for (int r = 0; r < table->GetRowCount(); ++r) {
            for (int c = 0; c < 2; ++c) {
                SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
                wxString value =
                    content->GetValueForContentId(c == 0 ? slv::ContentItemTitle : slv::ContentItemSize, r);
                // An empty value is written as a single blank, so the expected document must hold
                // that blank too.
                if (value.empty()) value = " ";
                // ReplaceRichTextBuffer returns a new buffer in the pattern's style, which the
                // caller owns. It is the slow, direct way to the same result and serves as the
                // measure for the cell.
                std::unique_ptr<wxRichTextBuffer> expected(
                    slv::CGraphicTableContent::ReplaceRichTextBuffer(patterns[static_cast<size_t>(c)].get(), value));
                std::string written;
                graphics::WriteRichTextXML(*expected, written);
                EXPECT_EQ(written, DocumentOf(*table->GetCell(c, r)));
            }
        }
    };
    ASSERT_TRUE(item->ReplaceFields(content.get()));
    filledAsPatterns();
    // Filled again, its rows of that filling the pattern, one for each item:
    // the same documents for the values now.
    for (size_t i = 0; i < titles.size(); ++i) {
        // The titles are reversed, so special values change rows: row 2 goes from "blank after "
        // to empty, and row 7 the other way. Text left over from the first filling would show at
        // once.
        content->GetItem(static_cast<int>(i))->SetTitle(titles[titles.size() - 1 - i]);
        content->GetItem(static_cast<int>(i))->SetSize(static_cast<long long>(i) * 2700000);
    }
    // The expected documents still come from the copies made before the first filling, so the
    // styles must survive both fillings.
    ASSERT_TRUE(item->ReplaceFields(content.get()));
    filledAsPatterns();
}

// The table carries the same ids on itself, its row and its cell as a track list, but it is a
// plain CGraphicTable. Ids alone do not make a table fillable: it keeps its two rows although
// there are three items.
TEST(ItemFilling, TableNotNamedTrackListIsUntouched) {
    zuvo::P<graphics::CGraphicTable> plain = zuvo::newObj<graphics::CGraphicTable>();
    plain->SetColsAndRows(1, 2);
    plain->SetContentId("$items");
    plain->GetRow(1)->SetContentId("$items");
    plain->GetCell(0, 1)->SetRawText("x", false);
    plain->GetCell(0, 1)->SetContentId("$item-title");
    zuvo::P<CItem> item = ItemWith({plain});
    zuvo::P<slv::CContent> content = Content(3);
    EXPECT_FALSE(item->ReplaceFields(content.get()));
    EXPECT_EQ(plain->GetRowCount(), 2);
    EXPECT_EQ(utf8(plain->GetCell(0, 1)->GetRichTextBuffer()->GetText()), "x");
}

TEST(ItemFilling, TextsTakeTheirValueAndKeepTheirStyle) {
    zuvo::P<graphics::CGraphicText> title = Text("old", "$title");
    // Without the leading "$" the id is not a field name, so this text stays as it is.
    zuvo::P<graphics::CGraphicText> unbound = Text("mine", "title");
    zuvo::P<graphics::CGraphicText> empty = Text("bold", "$subtitle");
    // This text was never given any words, and must take the value all the same.
    zuvo::P<graphics::CGraphicText> none = zuvo::newObj<graphics::CGraphicText>();
    none->SetContentId("$title");
    // Position 0 of the subtitle is bold.
    wxRichTextAttr bold;
    bold.SetFontWeight(wxFONTWEIGHT_BOLD);
    empty->GetRichTextBuffer()->SetStyle(wxRichTextRange(0, 4), bold);
    zuvo::P<CItem> item = ItemWith({title, unbound, empty, none});
    zuvo::P<slv::CContent> content = Content(1);
    EXPECT_TRUE(item->ReplaceFields(content.get()));
    EXPECT_EQ(TextOf(title.get()), "Album");
    EXPECT_EQ(TextOf(unbound.get()), "mine");
    // A missing value becomes one blank instead of nothing, which leaves a character to carry the
    // style. The check below finds the bold on it at position 0.
    EXPECT_EQ(TextOf(empty.get()), " ");
    wxRichTextAttr style;
    ASSERT_TRUE(empty->GetRichTextBuffer()->GetStyle(0, style));
    EXPECT_EQ(style.GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(TextOf(none.get()), "Album");
}

// Images bound to the thumb id take the thumbs in the order of the elements, skipping items
// without one. Items 1 and 3 have thumbs, so the first image gets the 200 by 100 picture, the
// second the 30 by 60 one, and the third finds none left.
TEST(ItemFilling, ThumbsFillImagesInOrder) {
    zuvo::P<slv::CContent> content = Content(4, slv::ContentTypeVideo);
    wxBitmap const second = Bitmap(200, 100);
    wxBitmap const fourth = Bitmap(30, 60);
    content->GetItem(1)->SetThumb(&second);
    content->GetItem(3)->SetThumb(&fourth);
    wxBitmap const original = Bitmap(5, 5);
    std::vector<zuvo::P<graphics::CGraphicImage>> images;
    for (wxString id : {"$item-thumb", "$ITEM-THUMB", "$item-thumb"})
        images.push_back(zuvo::newObj<graphics::CGraphicImage>(graphics::SRect(0, 0, 50, 50), original));
    images[0]->SetContentId("$item-thumb");
    images[1]->SetContentId("$ITEM-THUMB");
    images[2]->SetContentId("$item-thumb");
    // Placed between the first and second thumb image with another id, it must neither change nor
    // use up a thumb.
    zuvo::P<graphics::CGraphicImage> other = zuvo::newObj<graphics::CGraphicImage>(graphics::SRect(0, 0, 50, 50), original);
    other->SetContentId("$title");
    zuvo::P<CItem> item = ItemWith({images[0], other, images[1], images[2]});
    // Twice: the search starts again each time.
    for (int pass = 0; pass < 2; ++pass) {
        // Refilling must give the same pictures and the same sizes, so an image that was fitted
        // once does not shrink with every pass.
        item->ReplaceFields(content.get());
        EXPECT_EQ(picturetest::BitmapOf(images[0])->GetWidth(), 200);
        // The picture keeps its proportions inside the 50 by 50 frame: 200 by 100 is scaled by
        // 0.25 to 50 by 25, and 30 by 60 becomes 25 by 50.
        EXPECT_NEAR(images[0]->GetSize().width, 50, 1e-9);
        EXPECT_NEAR(images[0]->GetSize().height, 25, 1e-9);
        EXPECT_EQ(picturetest::BitmapOf(images[1])->GetWidth(), 30);
        EXPECT_NEAR(images[1]->GetSize().width, 25, 1e-9);
        EXPECT_NEAR(images[1]->GetSize().height, 50, 1e-9);
        // With no thumb left the image keeps its original 5 pixel bitmap and its full frame.
        EXPECT_EQ(picturetest::BitmapOf(images[2])->GetWidth(), 5);
        EXPECT_NEAR(images[2]->GetSize().width, 50, 1e-9);
        EXPECT_EQ(picturetest::BitmapOf(other)->GetWidth(), 5);
    }
}

// Columns with known ids are shown or hidden by the type of the content, while a column with an id
// of its own keeps the visibility it was given. The table's frame must stay where it was
// throughout.
TEST(ItemFilling, ColumnsFollowTheKindOfContent) {
    zuvo::P<slv::CGraphicTableContent> table = zuvo::newObj<slv::CGraphicTableContent>();
    table->SetPosition(graphics::SPoint(12, 34));
    table->SetSize(graphics::SSize(150, 20));
    int const performer = table->GetColIndexByContentId(slv::ContentItemPerformer);
    int const title = table->GetColIndexByContentId(slv::ContentItemTitle);
    int const size = table->GetColIndexByContentId(slv::ContentItemSize);
    // The indices are used to reach columns below, so the test stops here if a new table lacks one
    // of them.
    ASSERT_GE(performer, 0);
    ASSERT_GE(title, 0);
    ASSERT_GE(size, 0);
    // The column is added at the end, so the three indices found above stay valid.
    table->InsertCols(table->GetColCount(), 1, 20);
    int const remarks = table->GetColCount() - 1;
    table->GetCol(remarks)->SetContentId("Remarks");
    table->GetCol(remarks)->SetVisible(false);
    // This mark is separate from the column's visible flag; the size column must come out not
    // visible for data content.
    table->GetCol(size)->SetHiddenByTheme(true);
    graphics::SRect const before = table->GetBoundingRect();
    zuvo::P<CItem> item = ItemWith({table});

    zuvo::P<slv::CContent> data = Content(1, slv::ContentTypeData);
    item->UpdateContentTableColumns(data.get());
    EXPECT_FALSE(table->GetCol(performer)->GetVisible());
    EXPECT_FALSE(table->GetCol(title)->GetVisible());
    EXPECT_FALSE(table->GetCol(size)->GetVisible());
    // The added column was hidden before the call and stays so; the audio content below does not
    // show it either.
    EXPECT_FALSE(table->GetCol(remarks)->GetVisible());

    zuvo::P<slv::CContent> audio = Content(1, slv::ContentTypeAudio);
    item->UpdateContentTableColumns(audio.get());
    EXPECT_TRUE(table->GetCol(performer)->GetVisible());
    EXPECT_TRUE(table->GetCol(title)->GetVisible());
    EXPECT_FALSE(table->GetCol(remarks)->GetVisible());

    graphics::SRect const after = table->GetBoundingRect();
    // Hiding and showing columns must not move or resize the table: its rectangle after both
    // updates equals the one before, up to rounding.
    EXPECT_NEAR(after.x, before.x, 1e-9);
    EXPECT_NEAR(after.y, before.y, 1e-9);
    EXPECT_NEAR(after.width, before.width, 1e-9);
    EXPECT_NEAR(after.height, before.height, 1e-9);

    // The opposite case: once shown, the added column stays visible even for data content, which
    // hides performer and title.
    table->GetCol(remarks)->SetVisible(true);
    item->UpdateContentTableColumns(data.get());
    EXPECT_TRUE(table->GetCol(remarks)->GetVisible());
}

// A marked word is written _(word) and is looked up under its key, so "title" finds the text for
// Title. Brackets without the underscore, as in "Side (A)", are plain text. A missing closing
// bracket replaces the whole text by the error, including words before it that could have been
// translated.
TEST(ItemTranslation, MarkedWords) {
    SetLocalText("slv.CTranslationManager.Title", "Titel");
    SetLocalText("slv.CTranslationManager.Size", "Größe");
    struct SCase {
        char const* text;
        char const* expected;
    } const cases[] = {
        {"_(title) and _(size)", "Titel and Größe"},
        {"_(title) _(title)", "Titel Titel"},
        {"Side (A) _(title)", "Side (A) Titel"},
        {"_(unknown)", "Missing translation: unknown"},
        {"_(title", "Error Translation.. missing ) in text"},
        {"a _(title) b _(size", "Error Translation.. missing ) in text"},
    };
    for (SCase const& c : cases) {
        // The literals hold UTF-8, so the conversion is stated; the result is converted back for
        // the comparison.
        zuvo::P<graphics::CGraphicText> t = Text(wxString::FromUTF8(c.text));
        zuvo::P<CItem> item = ItemWith({t});
        item->TranslateElements();
        EXPECT_EQ(TextOf(t.get()), c.expected) << c.text;
        // The qualified call goes past the override, which would show the text itself, and reads
        // the stored name, which translation sets as well.
        EXPECT_EQ(utf8(t->graphics::CGraphicBase::GetName()), c.expected);
    }
    // The local texts are shared, and later tests expect the word "Title" again.
    SetLocalText("slv.CTranslationManager.Title", "Title");
    SetLocalText("slv.CTranslationManager.Size", "Size");
}

// A translated word is not searched again. Otherwise "_(title)!" would be replaced within itself
// without end. Here each of the two markers is replaced once, giving "_(title)! _(title)!".
TEST(ItemTranslation, TranslationHoldingItsOwnMarkerEnds) {
    SetLocalText("slv.CTranslationManager.Title", "_(title)!");
    wxString text = "_(title) _(title)";
    // TranslateText is static and changes the string in place; its result tells whether there was
    // a marker.
    EXPECT_TRUE(CItem::TranslateText(text));
    EXPECT_EQ(utf8(text), "_(title)! _(title)!");
    SetLocalText("slv.CTranslationManager.Title", "Title");
}

// With no marker the call returns false and must not touch the name, so a name given by hand
// survives translation.
TEST(ItemTranslation, NoMarkerLeavesTheTextAndName) {
    zuvo::P<graphics::CGraphicText> t = Text("plain (text)");
    t->SetName("my name");
    zuvo::P<CItem> item = ItemWith({t});
    EXPECT_FALSE(item->TranslateElement(t.get()));
    // The stored name (a text shows its text as name while it has one).
    EXPECT_EQ(utf8(t->graphics::CGraphicBase::GetName()), "my name");
    EXPECT_EQ(TextOf(t.get()), "plain (text)");
}

// The line break stays out of the name: "Title", a break and "second" are stored as "Title
// second".
TEST(ItemTranslation, NameIsTheTextOnOneLine) {
    zuvo::P<graphics::CGraphicText> t = Text("_(title)\nsecond");
    zuvo::P<CItem> item = ItemWith({t});
    EXPECT_TRUE(item->TranslateElement(t.get()));
    EXPECT_EQ(utf8(t->graphics::CGraphicBase::GetName()), "Title second");
}

// Each run of a paragraph is translated by itself, so a marker cut in two by a change of style is
// not put together.
TEST(ItemTranslation, MarkerSplitOverTwoRunsIsAnErrorInTheFirst) {
    zuvo::P<graphics::CGraphicText> t = zuvo::newObj<graphics::CGraphicText>();
    std::unique_ptr<wxRichTextBuffer> buffer(new wxRichTextBuffer);
    buffer->AddParagraph("x");
    // AddParagraph makes a paragraph with one plain run. That run is shortened to the first half
    // and a second run is appended, to get a split that plain text input would not produce.
    wxRichTextParagraph* paragraph = wxDynamicCast(buffer->GetChildren().GetFirst()->GetData(), wxRichTextParagraph);
    ASSERT_NE(paragraph, nullptr);
    auto* first = wxDynamicCast(paragraph->GetChildren().GetFirst()->GetData(), wxRichTextPlainText);
    ASSERT_NE(first, nullptr);
    first->SetText("_(ti");
    wxRichTextAttr bold;
    bold.SetFontWeight(wxFONTWEIGHT_BOLD);
    // Bold on the first half gives the two runs different styles, a reason for them to be
    // separate.
    first->SetAttributes(bold);
    paragraph->AppendChild(new wxRichTextPlainText("tle)", paragraph));
    // The runs were changed directly, not through the buffer's own editing methods, so the
    // character ranges have to be worked out again before the buffer is used.
    buffer->UpdateRanges();
    zuvo::P<CItem> item = zuvo::newObj<CItem>();
    EXPECT_TRUE(item->TranslateRichTextBuffer(buffer.get()));
    // The first run "_(ti" has no closing bracket and is replaced by the error text; "tle)" holds
    // no marker and stays behind it. The result is true, because the text was changed.
    EXPECT_EQ(utf8(buffer->GetText()), "Error Translation.. missing ) in texttle)");
}

// A new track list has marked words in its heading row, and translating the table goes through its
// cells. The second call returns false because no marker is left.
TEST(ItemTranslation, TableCellsAreTranslated) {
    zuvo::P<slv::CGraphicTableContent> table = zuvo::newObj<slv::CGraphicTableContent>();
    zuvo::P<CItem> item = ItemWith({table});
    EXPECT_TRUE(item->TranslateElement(table.get()));
    // The column is found by its content id, so the check does not depend on the order of the
    // default columns.
    int const title = table->GetColIndexByContentId(slv::ContentItemTitle);
    EXPECT_EQ(utf8(table->GetCell(title, 0)->GetRichTextBuffer()->GetText()), "Title");
    EXPECT_FALSE(item->TranslateElement(table.get()));
}
