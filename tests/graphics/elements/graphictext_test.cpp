/*
 * Follows the text element from its empty state, where it has no buffer, through raw and rich
 * text, assignment and clearing to storage. The element keeps its own wxRichTextBuffer: whatever
 * is handed in is copied and given the element's basic style, and setting raw text also sets the
 * element's name. Saving puts the buffer into a store under a child node, and loading asks the
 * store for it again. The last test makes that round trip through a real zip archive in memory.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/elements/GraphicText.h"
#include "graphics/elements/ModelFakes.h"
#include "graphics/richtext/RichTextTools.h"
#include "graphics/storage/ZipResources.h"
#include "graphics/storage/ZipTools.h"

using namespace graphics;
using namespace graphicstest;

namespace {

// Walks the paragraphs and the runs inside them and stops at the first run that isn't bold.
// Objects that aren't text and runs without characters are passed over. A buffer without any
// characters gives false, so an accidentally empty text can't pass as bold.
bool AllBold(wxRichTextBuffer& buffer) {
    int runs = 0;
    for (wxRichTextObject* paragraph : buffer.GetChildren()) {
        for (wxRichTextObject* run : dynamic_cast<wxRichTextParagraph*>(paragraph)->GetChildren()) {
            wxRichTextPlainText* text = dynamic_cast<wxRichTextPlainText*>(run);
            if (text == nullptr || text->GetText().empty()) continue;
            ++runs;
            if (text->GetAttributes().GetFontWeight() != wxFONTWEIGHT_BOLD) return false;
        }
    }
    return runs > 0;
}

TEST(GraphicText, ANewTextIsEmptyAndEditable) {
    zuvo::P<CGraphicText> text = zuvo::newObj<CGraphicText>();
    EXPECT_TRUE(text->IsEmpty());
    // An empty text has no buffer at all, so callers have to check for null before they use it.
    EXPECT_EQ(nullptr, text->GetRichTextBuffer());
    EXPECT_EQ("", text->GetRawText());
    EXPECT_TRUE(text->GetEnabled());
    EXPECT_TRUE(text->GetEditable());
    EXPECT_FALSE(text->GetOverflow());
    EXPECT_EQ(GraphicTypeText, text->GetType());
    EXPECT_EQ("", text->GetTypeName());
    EXPECT_EQ(-1, text->GetCursor());
    text->SetName("Title");
    EXPECT_EQ("Title", text->GetName());
}

TEST(GraphicText, TheToolTipIsTheOwnOneElseTheEditHint) {
    zuvo::P<CGraphicText> text = zuvo::newObj<CGraphicText>();
    EXPECT_EQ("Double click to edit text", text->GetToolTip());
    text->SetRawText("filled", false);
    // Unlike the plain element's hint, this one stays when the element has content; it depends on
    // being editable and on having no tool tip of its own.
    EXPECT_EQ("Double click to edit text", text->GetToolTip());
    text->SetToolTip("My tip");
    EXPECT_EQ("My tip", text->GetToolTip());
    text->SetToolTip("");
    text->SetEditable(false);
    EXPECT_EQ("", text->GetToolTip());
}

TEST(GraphicText, RawTextMakesParagraphsInTheBasicStyle) {
    zuvo::P<CGraphicText> text = zuvo::newObj<CGraphicText>();
    text->SetName("Name");
    // The line break starts a second paragraph, and the second argument makes the text bold. The
    // buffer gives the text back with the break, while GetRawText joins the paragraphs with a
    // space. The same "a b" replaces the name set before.
    text->SetRawText("a\nb", true);
    ASSERT_FALSE(text->IsEmpty());
    wxRichTextBuffer* buffer = text->GetRichTextBuffer();
    EXPECT_EQ(2u, buffer->GetChildCount());
    EXPECT_EQ("a\nb", buffer->GetText());
    EXPECT_TRUE(AllBold(*buffer));
    EXPECT_EQ("a b", text->GetRawText());
    EXPECT_EQ("a b", text->GetName());
    EXPECT_EQ(10, buffer->GetBasicStyle().GetFontSize());
    text->SetRawText("plain", false);
    EXPECT_FALSE(AllBold(*text->GetRichTextBuffer()));
    // A text without characters still counts as text.
    text->SetRawText("", false);
    // Empty means having no buffer, not having no characters.
    EXPECT_FALSE(text->IsEmpty());
    EXPECT_EQ("", text->GetName());
}

TEST(GraphicText, RichTextsAreCopiedWithTheBasicStyle) {
    wxRichTextBuffer source;
    wxRichTextAttr big;
    // The size differs from the element's own 10 on purpose, so that a basic style kept from the
    // source would be noticed.
    big.SetFontSize(40);
    source.SetBasicStyle(big);
    source.AddParagraph("copied");
    zuvo::P<CGraphicText> text = zuvo::newObj<CGraphicText>();
    text->SetRichTextBuffer(source);
    ASSERT_NE(nullptr, text->GetRichTextBuffer());
    // The element works on its own copy, and the source stays with the caller.
    EXPECT_NE(&source, text->GetRichTextBuffer());
    EXPECT_EQ("copied", text->GetRawText());
    EXPECT_EQ(10, text->GetRichTextBuffer()->GetBasicStyle().GetFontSize());
    EXPECT_TRUE(text->GetRichTextBuffer()->IsDirty());
    // Its own buffer may be handed in.
    text->SetRichTextBuffer(*text->GetRichTextBuffer());
    EXPECT_EQ("copied", text->GetRawText());
}

TEST(GraphicText, AssignTakesTheTextOfTexts) {
    zuvo::P<CGraphicText> target = zuvo::newObj<CGraphicText>();
    target->SetRawText("kept", false);
    zuvo::P<CGraphicText> empty = zuvo::newObj<CGraphicText>();
    empty->SetCenter(SPoint(5, 6));
    // An empty source passes on the common part, such as the centre, but doesn't erase the text of
    // the target.
    target->Assign(empty.get());
    EXPECT_EQ("kept", target->GetRawText());
    EXPECT_EQ(5, target->GetCenter().x);

    zuvo::P<CGraphicText> full = zuvo::newObj<CGraphicText>();
    full->SetRawText("taken", false);
    target->Assign(full.get());
    EXPECT_EQ("taken", target->GetRawText());
    // Each element has its own buffer, so a later edit of one doesn't change the other.
    EXPECT_NE(full->GetRichTextBuffer(), target->GetRichTextBuffer());

    zuvo::P<CGraphicRectangle> other = zuvo::newObj<CGraphicRectangle>();
    other->SetCenter(SPoint(9, 9));
    // From another kind only the common part is taken: the centre moves to 9 and the text stays.
    target->Assign(other.get());
    EXPECT_EQ("taken", target->GetRawText());
    EXPECT_EQ(9, target->GetCenter().x);
}

TEST(GraphicText, ClearDropsTextAndName) {
    zuvo::P<CGraphicText> text = zuvo::newObj<CGraphicText>();
    text->SetRawText("gone", false);
    // Set after the text, because SetRawText writes the name itself.
    text->SetName("also gone");
    text->Clear();
    EXPECT_TRUE(text->IsEmpty());
    EXPECT_EQ("", text->GetName());
}

TEST(GraphicText, AnEmptyTextStoresNoAttachment) {
    zuvo::P<CGraphicText> text = zuvo::newObj<CGraphicText>();
    wxXmlNode node(wxXML_ELEMENT_NODE, "text");
    zuvo::P<COutputStore> out = zuvo::newObj<COutputStore>();
    // With no buffer there is nothing to hand over, so the store isn't called.
    text->SaveToXML(&node, *out);
    EXPECT_TRUE(out->calls.empty());
    zuvo::P<CInputStore> in = zuvo::newObj<CInputStore>();
    zuvo::P<CGraphicText> back = zuvo::newObj<CGraphicText>();
    back->SetRawText("replaced", false);
    // Loading asks the store for the entry in any case. Finding none, it drops the text that was
    // there, so the result matches the saved state and not a mixture of old and new.
    back->LoadFromXML(&node, *in);
    EXPECT_TRUE(back->IsEmpty());
    EXPECT_EQ((std::vector<wxString>{"attachment-richtextbuffer"}), in->calls);
}

TEST(GraphicText, ATextSavedThroughTheZipStoreReadsBackEqual) {
    zuvo::P<CGraphicText> text = zuvo::newObj<CGraphicText>();
    // The leading space, the line break, the quotes and the ampersand are what an XML round trip
    // can easily trim or has to escape.
    text->SetRawText(" Side A\n\"Track\" & more", true);
    text->SetCenter(SPoint(60, 30));
    text->SetSize(SSize(100, 20));
    text->SetRotation(30);
    wxXmlNode node(wxXML_ELEMENT_NODE, "text");
    // The archive is written while the lambda runs, and WriteZip returns its bytes. The node is
    // captured by reference and is filled along the way; loading needs both the node and the
    // bytes.
    std::string bytes = WriteZip([&](CZipResources& writer, wxZipOutputStream&) { text->SaveToXML(&node, writer); });
    EXPECT_NE(nullptr, FindXmlChild(&node, "attachment-richtextbuffer"));
    CZipReader reader(bytes);
    zuvo::P<CGraphicText> back = zuvo::newObj<CGraphicText>();
    back->LoadFromXML(&node, reader.catalogue());
    ASSERT_FALSE(back->IsEmpty());
    EXPECT_EQ(text->GetRichTextBuffer()->GetText(), back->GetRichTextBuffer()->GetText());
    // Comparing the saved XML covers the styles as well, which the comparison of the plain text
    // above doesn't see.
    EXPECT_EQ(SaveXml(*text->GetRichTextBuffer()), SaveXml(*back->GetRichTextBuffer()));
    EXPECT_TRUE(AllBold(*back->GetRichTextBuffer()));
    EXPECT_EQ(30, back->GetRotation());
    // A text just loaded is marked dirty, as one just set is.
    EXPECT_TRUE(back->GetRichTextBuffer()->IsDirty());
}

} // namespace
