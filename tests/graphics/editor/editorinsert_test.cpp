// Inserting elements into the edited page, content ids, automatic text
// fields and the tag switches of the page editor.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <wx/richtext/richtextbuffer.h>
#include <wx/textdlg.h>

#include "graphics/dialogs/EditTextDialog.h"
#include "graphics/editor/EditorScene.h"
#include "graphics/elements/DocumentMask.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/elements/GraphicTable.h"
#include "graphics/elements/GraphicText.h"
#include "graphics/elements/GraphicTextCircle.h"
#include "graphics/elements/Tags.h"
#include "graphics/richtext/TextFit.h"
#include "graphics/undo/ElementOperations.h"
#include "graphics/view/GraphicControl.h"
#include "support/element_pictures.h"

using namespace graphics;
using namespace graphics::components;
using namespace graphicstest;

namespace {

// Answers every edit itself: with an empty compound (accepted, nothing to
// change) or with null (cancelled); counts the asks.
class CEditAnswer : public CLogListener {
public:
    CEditAnswer(std::vector<std::string>* log, bool accept) : CLogListener(log), accept(accept) {}
    // Setting handled tells the editor that the listener has dealt with the edit, so no dialog is
    // needed. The result then decides: an operation, even one without steps, accepts the new
    // element, and null cancels the insertion.
    zuvo::P<COperation> OnEditElement(CGraphicElement*, bool& handled) override {
        ++asked;
        handled = true;
        if (!accept) return nullptr;
        return zuvo::P<COperation>(zuvo::newObj<COperationStackElement>(nullptr, "edited").get());
    }
    bool accept;
    int asked = 0;
};

// The point is the centre of the 4 by 4 element, not its corner; the tests of occupied places rely
// on this.
zuvo::P<CStandIn> At(CGraphicDocument* document, double x, double y) {
    zuvo::P<CStandIn> element = zuvo::newObj<CStandIn>(SRect(SPoint(x, y), SSize(4, 4)), *wxBLUE);
    document->Add(element.get());
    return element;
}

void ExpectAt(SPoint expected, SPoint actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-9);
    EXPECT_NEAR(expected.y, actual.y, 1e-9);
}

// Gives the first position of the entry, so a repeated one counts at its earliest place, and -1
// when it is absent.
int IndexOf(std::vector<std::string> const& log, std::string const& item) {
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i] == item) return static_cast<int>(i);
    return -1;
}

wxBitmap Picture(int w, int h) {
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), 200, 30, 30);
    return wxBitmap(image);
}

// A page area named and tagged as the application makes them.
zuvo::P<CStandInControl> Area(CGraphicControls* areas, SRect const& rect, std::vector<wxString> const& tags,
                              wxString const& name = wxString()) {
    // The order of the calls is the order of the areas, which matters where areas overlap and
    // where a menu id picks an area by index.
    zuvo::P<CStandInControl> area = zuvo::newObj<CStandInControl>(rect, -1);
    for (wxString const& tag : tags) area->SetTag(tag);
    area->SetName(name);
    areas->Add(area.get());
    return area;
}

} // namespace

// ------------------------------------------------------------------ placing

TEST(EditorInsert, FreePlacesFollowTheDiagonal) {
    SPage page;
    std::vector<std::string> log;
    zuvo::P<CEditAnswer> listener = zuvo::newObj<CEditAnswer>(&log, true);
    page.editor->SetEditorListener(listener.get());

    // The pair -1, -1 stands for no position. The text then starts at the default centre and moves
    // by 10 on both axes while an earlier element has its centre there: (60, 35), (70, 45), (80,
    // 55).
    zuvo::P<CGraphicText> first = page.editor->AddNewText(-1, -1, false, wxString());
    ASSERT_NE(nullptr, first.get());
    ExpectAt(SPoint(60, 35), first->GetCenter());
    EXPECT_NEAR(60, first->GetSize().width, 1e-9) << "0.3 of the content box's width";
    EXPECT_NEAR(20, first->GetSize().height, 1e-9);
    zuvo::P<CGraphicText> second = page.editor->AddNewText(-1, -1, false, wxString());
    ExpectAt(SPoint(70, 45), second->GetCenter());
    zuvo::P<CGraphicText> third = page.editor->AddNewText(-1, -1, false, wxString());
    ExpectAt(SPoint(80, 55), third->GetCenter());
    EXPECT_EQ(3, listener->asked) << "outside the theme editor every new text goes through the edit";
    EXPECT_EQ(3, page.document->GetItemCount());

    // Only centres count, strictly closer than 0.001.
    SPage other;
    // Off by 0.0005 on both axes, a distance of about 0.0007, so the place counts as taken and the
    // search goes one step on. The next page has a distance of 0.002, which leaves the place free.
    At(other.document.get(), 60.0005, 34.9995);
    ExpectAt(SPoint(70, 45), other.editor->GetFreeCenterForInsert(SPoint(60, 35), 10));
    SPage apart;
    At(apart.document.get(), 60.002, 35);
    ExpectAt(SPoint(60, 35), apart.editor->GetFreeCenterForInsert(SPoint(60, 35), 10));
    // A step of zero cannot leave an occupied place; it answers the start.
    ExpectAt(SPoint(60.0005, 34.9995), other.editor->GetFreeCenterForInsert(SPoint(60.0005, 34.9995), 0));
}

TEST(EditorInsert, SuppliedPositionsAreTheTopLeftCorner) {
    // A position counts only if both coordinates are usable. The image is 60 by 30, so (10, 20)
    // gives the centre (10 + 30, 20 + 15) = (40, 35). One negative or NaN coordinate discards the
    // other one too: (5, -1) and (-1, 5) both end at the default centre (35, 35).
    struct SCase {
        double x, y;
        SPoint centre;
    } const cases[] = {
        {0, 0, SPoint(30, 15)},
        {10, 20, SPoint(40, 35)},
        {5, -1, SPoint(35, 35)},
        {-1, 5, SPoint(35, 35)},
        {std::numeric_limits<double>::quiet_NaN(), 3, SPoint(35, 35)},
    };
    for (SCase const& c : cases) {
        // A new page for each case; on a shared one an earlier image could occupy the default
        // centre and push the next one along the diagonal.
        SPage page;
        wxBitmap bitmap = Picture(40, 20);
        zuvo::P<CGraphicImage> image = page.editor->AddNewImage(c.x, c.y, true, &bitmap);
        ASSERT_NE(nullptr, image.get());
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        ExpectAt(c.centre, image->GetCenter());
        // The width is 0.3 of the page's 200, and the height follows the picture's ratio: 40 by 20
        // pixels gives 60 by 30.
        EXPECT_NEAR(60, image->GetSize().width, 1e-9);
        EXPECT_NEAR(30, image->GetSize().height, 1e-9);
        ASSERT_NE(nullptr, picturetest::BitmapOf(image));
        EXPECT_EQ(40, picturetest::BitmapOf(image)->GetWidth());
        EXPECT_TRUE(bitmap.IsOk()) << "the caller keeps its bitmap";
    }
}

TEST(EditorInsert, TheThemeEditorOpensNoDialog) {
    CViewFrame<CThemeEditor> holder(wxSize(300, 200));
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    document->SetContentBox(SRect(0, 0, 200, 100));
    holder.view->SetGraphicDocument(document.get());
    // Watches for a dialog of whatever kind while the five handlers run. No listener is set, so
    // nothing else could keep a dialog from opening.
    CWindowDriver driver = AnyDialog();
    // The handlers are called directly, so the id in the event plays no part and one event serves
    // them all.
    wxCommandEvent event = Command(0);
    holder.view->OnAddImage(event);
    holder.view->OnAddText(event);
    holder.view->OnAddTextCircle(event);
    holder.view->OnAddShape(event);
    holder.view->OnAddTable(event);
    EXPECT_FALSE(driver.Ran());
    // Each handler has added one element, in the order of the calls, so the index tells which
    // handler made it.
    ASSERT_EQ(5, document->GetItemCount());
    EXPECT_EQ(GraphicTypeImage, document->GetItem(0)->GetType());
    EXPECT_TRUE(document->GetItem(0)->IsEmpty()) << "an image without a picture";
    EXPECT_EQ(GraphicTypeText, document->GetItem(1)->GetType());
    EXPECT_EQ(GraphicTypeTextCircle, document->GetItem(2)->GetType());
    EXPECT_EQ(GraphicTypeShape, document->GetItem(3)->GetType());
    EXPECT_EQ(GraphicTypeTable, document->GetItem(4)->GetType());
}

TEST(EditorInsert, MenuCommandsUseTheLastContextMenuPoint) {
    SPage page;
    std::vector<std::string> log;
    zuvo::P<CEditAnswer> listener = zuvo::newObj<CEditAnswer>(&log, true);
    page.editor->SetEditorListener(listener.get());
    wxCommandEvent event = Command(0);
    // Without a stored point the command falls back to the default insert centre, and there the
    // element is centred rather than placed by its corner.
    EXPECT_FALSE(page.editor->HasInsertPosition());
    page.editor->OnAddText(event);
    ASSERT_EQ(1, page.document->GetItemCount());
    // Before any menu: about the middle of the page in view.
    ExpectAt(SPoint(100, 50), page.document->GetItem(0)->GetCenter());
    // The stored point is the top left corner of the new element. The square is 60 wide, so its
    // centre is (100 + 30, 50 + 30) = (130, 80). It reaches down to y 110 and is not pushed back
    // onto the page.
    page.editor->SetInsertPosition(SPoint(100, 50));
    page.editor->OnAddShape(event);
    ASSERT_EQ(2, page.document->GetItemCount());
    zuvo::P<CGraphicElement> shape = page.document->GetItem(1);
    EXPECT_EQ(GraphicTypeShape, shape->GetType());
    ExpectAt(SPoint(130, 80), shape->GetCenter());  // a square of 0.3 times the width
    CGraphicShape* asShape = zuvo::cast<CGraphicShape>(static_cast<zuvo::IBase*>(shape.get()));
    EXPECT_EQ(CGraphicShape::ShapeTypeRectangle, asShape->GetShape());
    EXPECT_EQ(*wxWHITE, asShape->GetBrush().GetColour());
    EXPECT_EQ(*wxBLACK, asShape->GetPen().GetColour());
    // An element added through a menu command becomes the selection.
    EXPECT_EQ(page.document->GetItem(1).get(), page.editor->GetSelected(0).get());
}

namespace {

// A disc of 117 mm with a hole of 41 mm as the page's mask.
zuvo::P<CGraphicDocumentMask> DiscMask() {
    zuvo::P<CGraphicDocumentMask> mask = zuvo::newObj<CGraphicDocumentMask>();
    // The second argument is the diameter: 117 around (58.5, 58.5) fills the page from edge to
    // edge. The black hole comes second so that it lies on top of the white disc.
    mask->Add(zuvo::newObj<CGraphicCircle>(SPoint(58.5, 58.5), 117, *wxWHITE_PEN, *wxWHITE_BRUSH).get());
    mask->Add(zuvo::newObj<CGraphicCircle>(SPoint(58.5, 58.5), 41, *wxBLACK_PEN, *wxBLACK_BRUSH).get());
    return mask;
}

// Answers the text dialog as a user who types the text in that point size.
class CTyping : public CLogListener {
public:
    CTyping(std::vector<std::string>* log, wxString typed, int points)
        : CLogListener(log), typed(std::move(typed)), points(points) {}
    // Changes the text element itself, as the dialog would, and returns an operation without steps
    // just to accept it. Other kinds of elements are accepted unchanged.
    zuvo::P<COperation> OnEditElement(CGraphicElement* element, bool& handled) override {
        handled = true;
        auto* text = dynamic_cast<CGraphicText*>(element);
        if (text != nullptr) {
            text->SetRawText(typed, false);
            // Works on a copy of the buffer and hands it back, so the element learns of the new
            // font size through its setter.
            wxRichTextBuffer sized(*text->GetRichTextBuffer());
            // The attribute carries nothing but a font size, so SetStyle leaves the other
            // formatting of the text alone.
            wxRichTextAttr size;
            size.SetFontSize(points);
            sized.SetStyle(wxRichTextRange(0, sized.GetOwnRange().GetEnd()), size);
            text->SetRichTextBuffer(sized);
        }
        return zuvo::P<COperation>(zuvo::newObj<COperationStackElement>(nullptr, "edited").get());
    }
    wxString typed;
    int points;
};

} // namespace

TEST(EditorInsert, BeforeAnyContextMenuTheMiddleOfTheShownPagePartIsUsed) {
    SPage page(SRect(0, 0, 117, 117));
    std::vector<std::string> log;
    zuvo::P<CEditAnswer> listener = zuvo::newObj<CEditAnswer>(&log, true);
    page.editor->SetEditorListener(listener.get());
    // With no mask and an empty page the answer is simply the middle of the page, 117 / 2 on both
    // axes.
    ExpectAt(SPoint(58.5, 58.5), page.editor->GetDefaultInsertCenter());
    // A disc hides its middle: the ring above the hole takes the element.
    page.editor->SetGraphicMask(DiscMask().get());
    SPoint const ring = page.editor->GetDefaultInsertCenter();
    EXPECT_NEAR(58.5, ring.x, 1e-9);
    double const fromMiddle = 58.5 - ring.y;
    // The hole's radius is 20.5 and the disc's is 58.5. The place must keep more than 10 from both
    // edges, so its y lies between 10 and 28.
    EXPECT_GT(fromMiddle, 20.5 + 10);
    EXPECT_LT(fromMiddle, 58.5 - 10);
    wxCommandEvent event = Command(0);
    page.editor->OnAddShape(event);
    ASSERT_EQ(1, page.document->GetItemCount());
    ExpectAt(ring, page.document->GetItem(0)->GetCenter());
    // A second one takes the next free place.
    page.editor->OnAddShape(event);
    // The first shape now occupies the ring position, so the same diagonal step applies as for
    // other insertions.
    ExpectAt(ring + SPoint(10, 10), page.document->GetItem(1)->GetCenter());
    // The page in view moves with the look-at area.
    SPage wide;
    wide.editor->SetLookAtRect(SRect(40, 20, 100, 60));
    // The middle of the look-at area: 40 + 100 / 2 = 90 and 20 + 60 / 2 = 50.
    ExpectAt(SPoint(90, 50), wide.editor->GetDefaultInsertCenter());
}

TEST(EditorInsert, ATypedTextGetsABoxThatShowsItUnbroken) {
    SPage page(SRect(0, 0, 120, 120));
    std::vector<std::string> log;
    // The listener is kept and its text and size are changed between the insertions, so one object
    // plays three different users.
    zuvo::P<CTyping> typing = zuvo::newObj<CTyping>(&log, "Midnight Sessions", 24);
    page.editor->SetEditorListener(typing.get());
    wxCommandEvent event = Command(0);
    page.editor->OnAddText(event);
    ASSERT_EQ(1, page.document->GetItemCount());
    auto* text = dynamic_cast<CGraphicText*>(page.document->GetItem(0).get());
    ASSERT_NE(nullptr, text);
    // Measured from the element's own buffer instead of fixed numbers, because the widths depend
    // on the fonts installed.
    STextWidths const widths = MeasureTextWidths(*text->GetRichTextBuffer());
    EXPECT_GT(widths.unbroken, 36) << "wider than the default 0.3 of the page";
    EXPECT_NEAR(widths.unbroken, text->GetSize().width, 1e-9);
    // The height is that of the text laid out at this width plus 0.5 of slack.
    EXPECT_NEAR(MeasureTextHeight(*text->GetRichTextBuffer(), widths.unbroken) + 0.5, text->GetSize().height, 1e-9);
    // The box grows around the default centre, so a wider text stays in the middle of the page.
    ExpectAt(SPoint(60, 60), text->GetCenter());

    // A long text wraps at the page's width; a short one keeps the default width.
    typing->typed = "A title far too long to stand on one line of this rather small page";
    page.editor->OnAddText(event);
    auto* longer = dynamic_cast<CGraphicText*>(page.document->GetItem(1).get());
    // The unbroken width would exceed the page, so the box stops at 120 and the text wraps. More
    // than twice the height of the first text shows that it takes several lines.
    EXPECT_NEAR(120, longer->GetSize().width, 1e-9);
    EXPECT_GT(longer->GetSize().height, 2 * text->GetSize().height);
    EXPECT_GE(longer->GetPosition().y, 0) << "kept on the page";
    typing->typed = "Hi";
    typing->points = 10;
    page.editor->SetInsertPosition(SPoint(10, 20));
    page.editor->OnAddText(event);
    auto* shorter = dynamic_cast<CGraphicText*>(page.document->GetItem(2).get());
    // The short text needs less than 0.3 of the page, so the width stays at 0.3 * 120 = 36. The
    // height does shrink, below the 20 that an empty new text gets.
    EXPECT_NEAR(36, shorter->GetSize().width, 1e-9);
    // With a stored point the corner stays fixed and the box is resized from there, unlike the
    // centred case above.
    ExpectAt(SPoint(10, 20), shorter->GetPosition());
    EXPECT_LT(shorter->GetSize().height, 20);
}

TEST(EditorInsert, CircularTextsSitInTheirArea) {
    SPage page(SRect(0, 0, 120, 80));
    {
        // Outside the theme editor the text dialog opens first; cancelled,
        // nothing is inserted.
        CWindowDriver driver(IsA<CEditTextDialog>(),
                             [](wxWindow* window) { static_cast<CModalFrame*>(window)->EndModal(wxID_CANCEL); });
        EXPECT_EQ(nullptr, page.editor->AddNewTextCircle(-1, -1, false, wxString()).get());
        EXPECT_TRUE(driver.Ran());
        EXPECT_EQ(0, page.document->GetItemCount());
        EXPECT_EQ(0, CountWindows<CEditTextDialog>());
    }

    std::vector<std::string> log;
    zuvo::P<CEditAnswer> listener = zuvo::newObj<CEditAnswer>(&log, true);
    page.editor->SetEditorListener(listener.get());
    zuvo::P<CGraphicTextCircle> circle = page.editor->AddNewTextCircle(-1, -1, false, wxString());
    ASSERT_NE(nullptr, circle.get());
    // The size is 0.3 of the shorter side of the page: 0.3 * 80 = 24, not 0.3 * 120 = 36.
    EXPECT_NEAR(24, circle->GetSize().width, 1e-9);
    EXPECT_NEAR(24, circle->GetSize().height, 1e-9);
    ExpectAt(SPoint(60, 40), circle->GetCenter());

    zuvo::P<CGraphicControls> areas = zuvo::newObj<CGraphicControls>();
    // The first area covers x 0 to 60 over the full height, the second x 40 to 120 over the upper
    // half. They overlap for x 40 to 60 and y 0 to 40.
    Area(areas.get(), SRect(0, 0, 60, 80), {"back"});
    Area(areas.get(), SRect(40, 0, 80, 40), {"front"});
    page.editor->SetGraphicAreas(areas.get());
    // For a circular text the position picks the area and is not a corner: the element goes to the
    // middle of that area. (50, 10) lies in both areas, and the second one's shorter side of 40
    // gives 0.3 * 40 = 12.
    zuvo::P<CGraphicTextCircle> top = page.editor->AddNewTextCircle(50, 10, false, wxString());
    ExpectAt(SPoint(80, 20), top->GetCenter());  // inside both areas the one added last wins
    EXPECT_NEAR(12, top->GetSize().width, 1e-9);
    // (10, 70) is below the second area, so the first one takes the text, at its middle (30, 40).
    zuvo::P<CGraphicTextCircle> left = page.editor->AddNewTextCircle(10, 70, false, "$title");
    ExpectAt(SPoint(30, 40), left->GetCenter());
    EXPECT_EQ("$title", left->GetContentId());
    EXPECT_EQ(3, listener->asked) << "a circular text with a content id still goes through the edit";
    zuvo::P<CGraphicTextCircle> outside = page.editor->AddNewTextCircle(119, 79, false, wxString());
    ExpectAt(SPoint(60, 40), outside->GetCenter());  // no area holds the point: the content box
}

TEST(EditorInsert, ATextWithAContentIdOpensNoDialog) {
    // Makes a provider of content ids and sample texts available until the test ends. It is
    // declared before the page and so outlives it.
    CProviderScope provider;
    SPage page;
    CWindowDriver driver = AnyDialog();
    // No listener: any edit would open the real text dialog.
    zuvo::P<CGraphicText> text = page.editor->AddNewText(-1, -1, true, "$items");
    ASSERT_NE(nullptr, text.get());
    EXPECT_EQ("$items", text->GetContentId());
    EXPECT_EQ("Sample of $items", text->GetRawText());
    EXPECT_EQ(1, page.document->GetItemCount());
    EXPECT_EQ(0, CountWindows<CModalFrame>());
    EXPECT_FALSE(driver.Ran());

    // Entry 5235 is the provider's third id, at the last context-menu point.
    page.editor->SetInsertPosition(SPoint(0, 0));
    wxCommandEvent event = Command(5235);
    page.editor->OnTextFieldClick(event);
    ASSERT_EQ(2, page.document->GetItemCount());
    zuvo::P<CGraphicElement> field = page.document->GetItem(1);
    EXPECT_EQ("$subtitle", field->GetContentId());
    EXPECT_EQ("Sample of $subtitle", zuvo::cast<CGraphicText>(static_cast<zuvo::IBase*>(field.get()))->GetRawText());
    ExpectAt(SPoint(30, 10), field->GetCenter());
    EXPECT_EQ(field.get(), page.editor->GetSelected(0).get());
    // Ids outside the provider's list insert nothing.
    wxCommandEvent beyond = Command(ID_EDITOR_TEXT_FIELD_FIRST + 5);
    page.editor->OnTextFieldClick(beyond);
    EXPECT_EQ(2, page.document->GetItemCount());
}

TEST(EditorInsert, WithoutAProviderTheIdStaysAndTheTextIsEmpty) {
    SPage page;
    // No provider is set up here, so the id is stored but no sample text can be found and the
    // buffer stays null. Code that reads the buffer of such an element has to allow for that.
    zuvo::P<CGraphicText> text = page.editor->AddNewText(-1, -1, false, "$title");
    ASSERT_NE(nullptr, text.get());
    EXPECT_EQ("$title", text->GetContentId());
    EXPECT_EQ(nullptr, text->GetRichTextBuffer());
    // The menu entry gets its id from the provider's list, so without a provider even the first
    // entry has nothing to insert.
    wxCommandEvent event = Command(ID_EDITOR_TEXT_FIELD_FIRST);
    page.editor->OnTextFieldClick(event);
    EXPECT_EQ(1, page.document->GetItemCount()) << "no provider, no field";
}

TEST(EditorInsert, AnnouncesDocumentSelectionAndNewElementInThisOrder) {
    CProviderScope provider;
    SPage page;
    // The listener writes to the page's own log, so its entries and the editor's events stand in
    // one sequence and can be compared. Entries with the prefix L: come from the listener.
    zuvo::P<CLogListener> listener = zuvo::newObj<CLogListener>(&page.log);
    page.editor->SetEditorListener(listener.get());
    zuvo::P<CGraphicText> text = page.editor->AddNewText(-1, -1, true, "$title");
    std::vector<std::string> const log = page.Take();
    int const document = IndexOf(log, "document");
    int const selection = IndexOf(log, "selection");
    int const added = IndexOf(log, "new");
    // IndexOf gives -1 for a missing entry, which would pass the comparisons below, so the
    // presence of the document event is checked first.
    ASSERT_GE(document, 0);
    EXPECT_LT(IndexOf(log, "history"), document);
    EXPECT_LT(document, selection);
    EXPECT_LT(selection, added);
    EXPECT_LT(added, IndexOf(log, "L:new"));
    EXPECT_EQ(1, page.editor->GetSelectedCount());
    EXPECT_TRUE(text->GetSelected());
    EXPECT_TRUE(page.editor->GetModified());
    EXPECT_EQ("Add Text", page.editor->GetUndoOperation()->GetName());

    // Without select: inserted and announced, the selection untouched.
    zuvo::P<CGraphicText> quiet = page.editor->AddNewText(-1, -1, false, "$title");
    std::vector<std::string> const second = page.Take();
    EXPECT_EQ(-1, IndexOf(second, "document"));
    EXPECT_EQ(-1, IndexOf(second, "selection"));
    EXPECT_GE(IndexOf(second, "new"), 0);
    EXPECT_EQ(text.get(), page.editor->GetSelected(0).get());
    ExpectAt(SPoint(70, 45), quiet->GetCenter());

    // Undo takes it out, redo puts it back on top.
    page.editor->Undo();
    EXPECT_EQ(1, page.document->GetItemCount());
    page.editor->Redo();
    // Redo puts the same object back, not a copy, and at its old place in the order.
    EXPECT_EQ(quiet.get(), page.document->GetItem(1).get());
}

TEST(EditorInsert, CancelOrVetoInsertsNothing) {
    SPage page;
    std::vector<std::string> log;
    // Null from the listener means the user cancelled. Nothing may be left behind: no element, and
    // no step in the history.
    zuvo::P<CEditAnswer> cancel = zuvo::newObj<CEditAnswer>(&log, false);
    page.editor->SetEditorListener(cancel.get());
    EXPECT_EQ(nullptr, page.editor->AddNewText(-1, -1, true, wxString()).get());
    // The image is given no bitmap, so the editor has to ask for one, and that ask is among the
    // three counted.
    EXPECT_EQ(nullptr, page.editor->AddNewImage(-1, -1, true, nullptr).get());
    EXPECT_EQ(nullptr, page.editor->AddNewShape(-1, -1, true, CGraphicShape::ShapeTypeEllipse, nullptr).get());
    EXPECT_EQ(3, cancel->asked);
    EXPECT_EQ(0, page.document->GetItemCount());
    EXPECT_FALSE(page.editor->UndoAvailable());

    zuvo::P<CEditAnswer> veto = zuvo::newObj<CEditAnswer>(&log, true);
    // This listener would accept an edit but refuses the insertion itself, so the refusal has to
    // work without a cancelled edit.
    veto->allow = false;
    page.editor->SetEditorListener(veto.get());
    // Empties the log so that the check at the end sees the refused insertions alone.
    page.Take();
    wxBitmap bitmap = Picture(10, 10);
    EXPECT_EQ(nullptr, page.editor->AddNewImage(-1, -1, true, &bitmap).get());
    EXPECT_EQ(nullptr, page.editor->AddNewTable(-1, -1, wxString(), true).get());
    EXPECT_EQ(0, page.document->GetItemCount());
    EXPECT_EQ(-1, IndexOf(page.Take(), "new"));
}

TEST(EditorInsert, TheDefaultTable) {
    // 0.3 of this width is the default column's 50 mm: the inserted size
    // (which scales the columns) keeps it.
    SPage page(SRect(0, 0, 500.0 / 3, 100));
    zuvo::P<CGraphicTable> table = page.editor->AddNewTable(-1, -1, "ignored", false);
    ASSERT_NE(nullptr, table.get());
    EXPECT_EQ(1, table->GetColCount());
    EXPECT_EQ(1, table->GetRowCount());
    EXPECT_DOUBLE_EQ(50, table->GetCol(0)->GetWidth());
    // The row stores -1 and no fixed height; the height the table really takes shows in GetSize
    // below.
    EXPECT_DOUBLE_EQ(-1, table->GetRow(0)->GetHeight());
    EXPECT_EQ("_(Title)", table->GetCell(0, 0)->GetRawText());
    wxRichTextAttr style;
    ASSERT_NE(nullptr, table->GetCell(0, 0)->GetRichTextBuffer());
    // Position 1 lies inside the title, so the style read is that of its characters.
    table->GetCell(0, 0)->GetRichTextBuffer()->GetStyle(1, style);
    EXPECT_EQ(wxFONTWEIGHT_BOLD, style.GetFontWeight());
    ExpectAt(SPoint(60, 35), table->GetCenter());
    EXPECT_NEAR(50, table->GetSize().width, 1e-9) << "wider than its title needs";
    // As high as its one row: the title's line, at least the least row height.
    EXPECT_GE(table->GetSize().height, 4);
    EXPECT_LT(table->GetSize().height, 15);
    // The call passed false for select, yet the table is selected. Callers cannot use that
    // argument to keep the old selection here.
    EXPECT_EQ(table.get(), page.editor->GetSelected(0).get()) << "the default table is always selected";
    EXPECT_EQ("Add Table", page.editor->GetUndoOperation()->GetName());

    // A given table is inserted itself; its announcement comes before the selection's.
    zuvo::P<CGraphicTable> mine = zuvo::newObj<CGraphicTable>();
    page.Take();
    // The table passed in becomes the page's element itself, so the pointers must be equal. For
    // tables the new element is announced before the selection, the reverse of the order for
    // texts.
    EXPECT_EQ(mine.get(), page.editor->AddNewTable(5, 5, mine.get(), true).get());
    std::vector<std::string> const log = page.Take();
    EXPECT_LT(IndexOf(log, "new"), IndexOf(log, "selection"));
    EXPECT_EQ(mine.get(), page.document->GetItem(1).get());
}

// ------------------------------------------------------------------ content ids

namespace {

// Answers the content-id box: OK with the text, or Cancel.
CWindowDriver AnswerContentId(bool ok, wxString const& text, wxString* shown) {
    // The lambda copies the text but holds just the pointer to shown, so that string has to
    // outlive the driver.
    return CWindowDriver(IsA<wxTextEntryDialog>(), [=](wxWindow* window) {
        wxTextEntryDialog* dialog = static_cast<wxTextEntryDialog*>(window);
        *shown = dialog->GetTitle() + "|" + dialog->GetValue();
        // The text is typed before Cancel as well, so a cancelled box proves that the typed value
        // is dropped.
        dialog->SetValue(text);
        dialog->EndModal(ok ? wxID_OK : wxID_CANCEL);
    });
}

} // namespace

TEST(EditorContentIds, CancelKeepsTheIdAndOkSetsIt) {
    SPage page;
    zuvo::P<CStandIn> element = At(page.document.get(), 50, 50);
    // Set directly on the element before the log is emptied, so that the loop starts from a known
    // id and a clean log.
    element->SetContentId("$title");
    page.Select({element.get()});
    page.Take();
    wxCommandEvent event = Command(5225);
    // The cases run on one element, so each starts from the id the one before left. OK counts as a
    // change even if the id stays the same, blanks around the id are kept, and an empty text
    // clears it.
    struct SCase {
        bool ok;
        wxString typed;
        wxString expected;
        bool modified;
    } const cases[] = {
        {false, "$other", "$title", false},
        {true, "$title", "$title", true},
        {true, " $items ", " $items ", true},
        {true, "", "", true},
    };
    for (SCase const& c : cases) {
        wxString shown;
        wxString const before = element->GetContentId();
        {
            CWindowDriver driver = AnswerContentId(c.ok, c.typed, &shown);
            page.editor->OnEditContentId(event);
            EXPECT_TRUE(driver.Ran());
        }
        EXPECT_EQ("Insert Content Id|" + before, shown);
        EXPECT_EQ(c.expected, element->GetContentId());
        std::vector<std::string> const log = page.Take();
        // Exactly one event for OK and none for Cancel; a second one would mean that the page was
        // announced as changed twice.
        EXPECT_EQ(c.modified ? 1 : 0, static_cast<int>(std::count(log.begin(), log.end(), "modified")));
        EXPECT_EQ(-1, IndexOf(log, "history"));
    }
    EXPECT_FALSE(page.editor->UndoAvailable()) << "content ids stay outside the history";
    // No selection: no box.
    page.Select({});
    // The driver cancels the box if one does open, so a mistake here fails the test instead of
    // blocking it.
    CWindowDriver driver(IsA<wxTextEntryDialog>(), [](wxWindow* window) {
        static_cast<wxDialog*>(window)->EndModal(wxID_CANCEL);
    });
    page.editor->OnEditContentId(event);
    EXPECT_FALSE(driver.Ran());
}

TEST(EditorContentIds, AssignToFollowsTheFirstSelectedElement) {
    SPage page;
    zuvo::P<CGraphicControls> areas = zuvo::newObj<CGraphicControls>();
    // The tags are passed as front, back, but the area keeps them in string order, so back is the
    // one that is assigned.
    Area(areas.get(), SRect(0, 0, 100, 100), {"front", "back"}, "Back");
    Area(areas.get(), SRect(100, 0, 100, 100), {}, "Nothing");
    page.editor->SetGraphicAreas(areas.get());
    zuvo::P<CStandIn> a = At(page.document.get(), 10, 10);
    zuvo::P<CStandIn> b = At(page.document.get(), 20, 20);
    // The offset from 5334 is the index of the area: 5334 is the first area, 5335 the second.
    wxCommandEvent first = Command(5334);

    // The first selected element decides for both. If it has the tag, both lose it, otherwise both
    // get it: with a lacking and b having the tag, both have it afterwards. The elements do not
    // switch one by one.
    struct SCase {
        bool aHas, bHas;
        bool expected;
    } const cases[] = {{true, false, false}, {false, true, true}, {false, false, true}, {true, true, false}};
    for (SCase const& c : cases) {
        // Clears what the case before left, so each case starts from exactly the tags it names.
        a->RemoveTag("back");
        b->RemoveTag("back");
        if (c.aHas) a->SetTag("back");
        if (c.bHas) b->SetTag("back");
        page.Select({a.get(), b.get()});
        page.Take();
        page.editor->OnAssignToClick(first);
        EXPECT_EQ(c.expected, a->HasTag("back"));
        EXPECT_EQ(c.expected, b->HasTag("back"));
        EXPECT_FALSE(a->HasTag("front")) << "the first tag in string order";
        // One event for the whole selection, not one for each element.
        EXPECT_EQ(1, static_cast<int>(std::count(page.log.begin(), page.log.end(), "modified")));
    }
    // An area without tags, an index beyond the areas, no selection: nothing.
    page.Take();
    // 5335 is the area without tags; 5336 and 5434 lie past the two areas.
    for (int id : {5335, 5336, 5434}) {
        wxCommandEvent event = Command(id);
        page.editor->OnAssignToClick(event);
    }
    page.Select({});
    page.editor->OnAssignToClick(first);
    EXPECT_TRUE(page.Take().empty());
    EXPECT_FALSE(page.editor->UndoAvailable());
}

TEST(EditorContentIds, TransparentHitSwitchesWithTheFirstElement) {
    SPage page;
    zuvo::P<CStandIn> a = At(page.document.get(), 10, 10);
    zuvo::P<CStandIn> b = At(page.document.get(), 20, 20);
    // The tag is set through the constant and read below by its text. Saved pages hold tags as
    // text, so a changed constant would show up here.
    b->SetTag(sTag_Transparent_Hit);
    wxCommandEvent event = Command(5219);
    page.Select({a.get(), b.get()});
    page.Take();
    // The first element lacks the tag, so both end up with it. The second call finds it on the
    // first element and takes it from both.
    page.editor->OnTransparentHitTest(event);
    EXPECT_TRUE(a->HasTag("transparent-hit"));
    EXPECT_TRUE(b->HasTag("transparent-hit"));
    // The whole log is compared, so one modified event and nothing else, in particular no history
    // event, may appear.
    EXPECT_EQ(std::vector<std::string>{"modified"}, page.Take());
    page.editor->OnTransparentHitTest(event);
    EXPECT_FALSE(a->HasTag("transparent-hit"));
    EXPECT_FALSE(b->HasTag("transparent-hit"));
    page.Select({});
    page.Take();
    page.editor->OnTransparentHitTest(event);
    EXPECT_TRUE(page.Take().empty()) << "nothing selected: only a repaint";
    EXPECT_FALSE(page.editor->UndoAvailable());
}
