/*
 * Checks the operations that replace the picture of an image element and the text of a text
 * element. Helpers build elements and operations and turn bitmaps and rich text into strings, so
 * that a state can be compared in one expectation. The two operations differ in where the old
 * state comes from: the picture operation is given it by its caller, while the text operation
 * takes it from the element at the first Do. Some tests run through a history to see what is
 * recorded, others call Do and Undo directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>

#include "graphics/elements/GraphicImage.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/elements/GraphicText.h"
#include "graphics/richtext/RichTextTools.h"
#include "graphics/undo/ElementOperations.h"
#include "graphics/undo/ImageTextOperations.h"
#include "graphics/undo/OperationHistory.h"
#include "support/element_pictures.h"
#include "zuvo/core/Exception.h"

using namespace graphics;
using namespace graphics::components;

namespace {

wxBitmap Filled(int width, int height, unsigned char red, unsigned char green, unsigned char blue) {
    // The false leaves the pixels uninitialised, which is fine because the next line paints the
    // full area.
    wxImage image(width, height, false);
    image.SetRGB(wxRect(0, 0, width, height), red, green, blue);
    return wxBitmap(image);
}

// "none", or the size and the colour of the top-left pixel: "4x3 255,0,0".
std::string Describe(wxBitmap const* bitmap) {
    // One pixel stands for the picture, so the bitmaps compared this way should have a single
    // colour, as those from Filled do. The bitmap needs at least one pixel.
    if (bitmap == nullptr) return "none";
    wxImage image = bitmap->ConvertToImage();
    return std::to_string(image.GetWidth()) + "x" + std::to_string(image.GetHeight()) + " " +
           std::to_string(image.GetRed(0, 0)) + "," + std::to_string(image.GetGreen(0, 0)) + "," +
           std::to_string(image.GetBlue(0, 0));
}

// A null bitmap gives an image without a picture, and an empty file string leaves the file name
// unset.
zuvo::P<CGraphicImage> Image(wxString const& name, wxString const& file, wxBitmap const* bitmap) {
    zuvo::P<CGraphicImage> image = zuvo::newObj<CGraphicImage>();
    image->SetName(name);
    if (!file.empty()) image->SetFilename(wxFileName(file));
    if (bitmap != nullptr) image->SetBitmap(*bitmap);
    return image;
}

// The new picture the editor gives an image: what the element has now as the
// old state, the given one as the new.
zuvo::P<COperationImageChangeBitmap> ChangePicture(CGraphicImage* image, wxBitmap const& bitmap,
                                                   wxString const& name, wxString const& file) {
    // The old state is read from the element here and now, so the operation has to be built before
    // the element changes. Nothing is applied to the element yet; that is left to Do.
    zuvo::P<COperationImageChangeBitmap> change = zuvo::newObj<COperationImageChangeBitmap>(nullptr, "");
    change->SetOldPicture(image->GetPicture());
    change->SetOldName(image->GetName());
    change->SetOldFilename(image->GetFilename());
    change->SetNewBitmap(bitmap);
    change->SetNewName(name);
    change->SetNewFilename(wxFileName(file));
    change->AddElement(image);
    return change;
}

// The expected picture in the form Describe returns, with the element's name and full file path.
struct SImageState {
    std::string bitmap;
    wxString name;
    wxString file;
};

// A failure is reported at these lines and not at the caller's, so tests that call this in a loop
// add a trace with the round.
void ExpectImage(SImageState const& expected, CGraphicImage& image) {
    EXPECT_EQ(expected.bitmap, Describe(picturetest::BitmapOf(&image).get()));
    EXPECT_EQ(expected.name, image.GetName());
    EXPECT_EQ(expected.file, image.GetFilename().GetFullPath());
}

// A buffer of one paragraph with one run.
std::unique_ptr<wxRichTextBuffer> Text(wxString const& text, bool bold = false) {
    std::unique_ptr<wxRichTextBuffer> buffer(new wxRichTextBuffer);
    wxRichTextAttr style;
    if (bold) style.SetFontWeight(wxFONTWEIGHT_BOLD);
    graphicstest::AddRun(graphicstest::AddParagraph(*buffer), text, &style);
    // The paragraph and its run were added by hand, so the buffer has to recompute their text
    // positions before it is used.
    buffer->UpdateRanges();
    return buffer;
}

// The stored form of the element's text, "none" when it has none.
std::string Stored(CGraphicText& text) {
    // Comparing the XML catches changes of formatting as well as of wording, which a comparison of
    // the raw text would miss.
    return text.GetRichTextBuffer() == nullptr ? "none" : graphicstest::SaveXml(*text.GetRichTextBuffer());
}

// No old text is passed in, as the operation fetches that itself when it is performed. It copies
// the buffer, so the caller keeps its own.
zuvo::P<COperationSetRichTextBuffer> ChangeText(CGraphicText* text, wxRichTextBuffer const& buffer) {
    zuvo::P<COperationSetRichTextBuffer> change = zuvo::newObj<COperationSetRichTextBuffer>(nullptr, "");
    change->SetRichTextBuffer(buffer);
    change->AddElement(text);
    return change;
}

} // namespace

// ------------------------------------------------------------------ image

TEST(ImageChangeBitmap, AnImageWithoutPictureGetsOneAndLosesItAgain) {
    zuvo::P<CGraphicImage> image = Image("Cover", "/old/cover.png", nullptr);
    COperationHistory history;
    ASSERT_TRUE(history.Do(ChangePicture(image.get(), Filled(4, 3, 255, 0, 0), "photo", "/new/photo.jpg").get()));
    SImageState const changed{"4x3 255,0,0", "photo", "/new/photo.jpg"};
    SImageState const before{"none", "Cover", "/old/cover.png"};
    ExpectImage(changed, *image);

    // The second round shows that an undo and a redo use up neither of the two stored states.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(history.Undo());
        ExpectImage(before, *image);
        EXPECT_TRUE(image->IsEmpty());
        ASSERT_TRUE(history.Redo());
        ExpectImage(changed, *image);
    }
}

TEST(ImageChangeBitmap, UndoBringsBackTheOldPicture) {
    wxBitmap const old = Filled(6, 2, 0, 0, 255);
    // The element starts with a picture but no file name, so the undo has to bring back an empty
    // file name next to the old bitmap.
    zuvo::P<CGraphicImage> image = Image("Back", "", &old);
    COperationHistory history;
    ASSERT_TRUE(history.Do(ChangePicture(image.get(), Filled(3, 3, 0, 255, 0), "scan", "/scans/a.png").get()));
    ExpectImage({"3x3 0,255,0", "scan", "/scans/a.png"}, *image);
    history.Undo();
    ExpectImage({"6x2 0,0,255", "Back", ""}, *image);
    history.Redo();
    ExpectImage({"3x3 0,255,0", "scan", "/scans/a.png"}, *image);
    history.Undo();
    ExpectImage({"6x2 0,0,255", "Back", ""}, *image);
}

TEST(ImageChangeBitmap, EveryImageOfTheListChanges) {
    wxBitmap const old = Filled(2, 2, 9, 9, 9);
    zuvo::P<CGraphicImage> first = Image("first", "/a.png", &old);
    zuvo::P<CGraphicImage> second = Image("second", "/b.png", nullptr);
    zuvo::P<COperationImageChangeBitmap> change =
        ChangePicture(first.get(), Filled(5, 5, 1, 2, 3), "same", "/same.png");
    // ChangePicture read the old state from the first image alone; the second joins the list
    // without adding an old state of its own.
    change->AddElement(second.get());

    ASSERT_TRUE(change->Do());
    ExpectImage({"5x5 1,2,3", "same", "/same.png"}, *first);
    ExpectImage({"5x5 1,2,3", "same", "/same.png"}, *second);
    // The elements share the one picture of the operation's own copy.
    EXPECT_EQ(first->GetPicture(), second->GetPicture());
    // IsSameAs in wxWidgets compares the reference to the shared bitmap data and not the pixels,
    // so this holds only if no deep copy was made.
    EXPECT_TRUE(first->GetPicture()->GetPixels().IsSameAs(*change->GetNewBitmap()));

    // One old state for all: the one the operation was given.
    change->Undo();
    ExpectImage({"2x2 9,9,9", "first", "/a.png"}, *first);
    // Before the Do this image had no picture and was called "second". The undo writes the
    // operation's single old state to it as well, so it ends up with the first image's picture,
    // name and file.
    ExpectImage({"2x2 9,9,9", "first", "/a.png"}, *second);
}

// Each setter is called twice with bitmaps of different sizes, so the size tells which one was
// kept. The new bitmap goes from 7x1 to 8x2, the old one from 1x1 to 7x1.
TEST(ImageChangeBitmap, TheBitmapsAreTheOperationsOwnCopies) {
    zuvo::P<COperationImageChangeBitmap> change = zuvo::newObj<COperationImageChangeBitmap>(nullptr, "Change Image");
    EXPECT_EQ("Change Image", change->GetName());
    EXPECT_EQ(nullptr, change->GetNewBitmap());

    zuvo::P<CGraphicImage> image = Image("img", "", nullptr);
    change->AddElement(image.get());
    {
        // The caller's bitmaps go before the operation is performed.
        std::unique_ptr<wxBitmap> first(new wxBitmap(Filled(7, 1, 10, 20, 30)));
        std::unique_ptr<wxBitmap> second(new wxBitmap(Filled(8, 2, 40, 50, 60)));
        std::unique_ptr<wxBitmap> old(new wxBitmap(Filled(1, 1, 70, 80, 90)));
        change->SetNewBitmap(*first);
        EXPECT_EQ("7x1 10,20,30", Describe(change->GetNewBitmap()));
        // The operation has a bitmap object of its own, so the pointer it returns stays valid when
        // the caller's object is deleted at the end of the block.
        EXPECT_NE(first.get(), change->GetNewBitmap());
        // A second call replaces the first copy.
        change->SetNewBitmap(*second);
        change->SetOldBitmap(*old);
        change->SetOldBitmap(*first);
    }
    EXPECT_EQ("8x2 40,50,60", Describe(change->GetNewBitmap()));
    ASSERT_TRUE(change->Do());
    EXPECT_EQ("8x2 40,50,60", Describe(picturetest::BitmapOf(image).get()));
    change->Undo();
    EXPECT_EQ("7x1 10,20,30", Describe(picturetest::BitmapOf(image).get()));

    // The element's bitmap outlives the operation.
    change->Do();
    // This was the last reference to the operation, which goes together with its copies; the
    // element must hold on to the picture by itself.
    change = nullptr;
    EXPECT_EQ("8x2 40,50,60", Describe(picturetest::BitmapOf(image).get()));
}

// The missing bitmap is noticed before anything is applied: the name and file given to the
// operation do not reach the element either, and the answer false keeps the operation out of the
// history.
TEST(ImageChangeBitmap, WithoutANewBitmapNothingIsDoneOrRecorded) {
    wxBitmap const old = Filled(2, 2, 1, 1, 1);
    zuvo::P<CGraphicImage> image = Image("kept", "/kept.png", &old);
    zuvo::P<COperationImageChangeBitmap> change = zuvo::newObj<COperationImageChangeBitmap>(nullptr, "");
    change->SetNewName("lost");
    change->SetNewFilename(wxFileName("/lost.png"));
    change->AddElement(image.get());

    COperationHistory history;
    EXPECT_FALSE(history.Do(change.get()));
    EXPECT_EQ(0, history.GetCount());
    ExpectImage({"2x2 1,1,1", "kept", "/kept.png"}, *image);
}

// The list is image, rectangle, image. Do works through it from the front and sets the name before
// it needs the element to be an image, so the rectangle is renamed and then the cast throws.
TEST(ImageChangeBitmap, AnElementOfAnotherKindStopsTheDo) {
    zuvo::P<CGraphicImage> image = Image("image", "/i.png", nullptr);
    zuvo::P<CGraphicRectangle> rect = zuvo::newObj<CGraphicRectangle>();
    rect->SetName("rect");
    zuvo::P<CGraphicImage> after = Image("after", "/after.png", nullptr);
    zuvo::P<COperationImageChangeBitmap> change = ChangePicture(image.get(), Filled(2, 2, 5, 5, 5), "new", "/n.png");
    change->AddElement(rect.get());
    change->AddElement(after.get());

    COperationHistory history;
    EXPECT_THROW(history.Do(change.get()), zuvo::CCastError);
    EXPECT_EQ(0, history.GetCount());
    // The image before it changed, and the offender's name; the one after did not.
    ExpectImage({"2x2 5,5,5", "new", "/n.png"}, *image);
    EXPECT_EQ("new", rect->GetName());
    ExpectImage({"none", "after", "/after.png"}, *after);

    // Undo meets the rectangle and throws as well. The first image is nevertheless restored, so
    // Undo too goes through the list from the front.
    EXPECT_THROW(change->Undo(), zuvo::CCastError);
    ExpectImage({"none", "image", "/i.png"}, *image);
}

// ------------------------------------------------------------------ rich text

TEST(SetRichTextBuffer, EveryUndoGoesBackToTheTextFromBeforeTheFirstDo) {
    zuvo::P<CGraphicText> text = zuvo::newObj<CGraphicText>();
    text->SetRawText("old words", true);
    std::string const before = Stored(*text);
    std::unique_ptr<wxRichTextBuffer> edited = Text("new words");
    zuvo::P<COperationSetRichTextBuffer> change = ChangeText(text.get(), *edited);
    // The expected XML is taken from the operation's copy, which is what Do applies, and not from
    // the caller's buffer.
    std::string const after = graphicstest::SaveXml(*change->GetRichTextBuffer());

    COperationHistory history;
    ASSERT_TRUE(history.Do(change.get()));
    EXPECT_EQ("new words", text->GetRawText());
    EXPECT_EQ(after, Stored(*text));
    // The old text is taken at the first Do and kept. If a redo took it again, the next undo would
    // return "typed meanwhile" instead of "old words".
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(history.Undo());
        EXPECT_EQ("old words", text->GetRawText());
        EXPECT_EQ(before, Stored(*text));
        // A text set between undo and redo is not what the next undo brings back.
        text->SetRawText("typed meanwhile", false);
        ASSERT_TRUE(history.Redo());
        EXPECT_EQ(after, Stored(*text));
    }
    history.Undo();
    EXPECT_EQ(before, Stored(*text));
}

TEST(SetRichTextBuffer, ChangingTheGivenTextOrTheElementsTextAfterwardsChangesNothingItApplies) {
    zuvo::P<CGraphicText> text = zuvo::newObj<CGraphicText>();
    text->SetRawText("original", false);
    std::unique_ptr<wxRichTextBuffer> edited = Text("edited", true);
    zuvo::P<COperationSetRichTextBuffer> change = ChangeText(text.get(), *edited);
    // The operation's copy: another buffer with the same text.
    ASSERT_NE(nullptr, change->GetRichTextBuffer());
    EXPECT_NE(edited.get(), change->GetRichTextBuffer());
    EXPECT_EQ("edited", change->GetRichTextBuffer()->GetText());

    edited->Clear();
    graphicstest::AddRun(graphicstest::AddParagraph(*edited), "changed by the caller");
    // The caller's buffer is first changed and then freed, so neither shared content nor a kept
    // pointer could still yield "edited" below.
    edited.reset();
    ASSERT_TRUE(change->Do());
    EXPECT_EQ("edited", text->GetRawText());
    // The element receives another copy, so editing its text in place cannot reach the text a
    // later redo applies.
    EXPECT_NE(change->GetRichTextBuffer(), text->GetRichTextBuffer());

    // The element's own text changes; the operation's copies do not.
    text->GetRichTextBuffer()->Clear();
    EXPECT_EQ("edited", change->GetRichTextBuffer()->GetText());
    change->Undo();
    EXPECT_EQ("original", text->GetRawText());
    // A text set after the undo is lost twice over: the Do replaces it, and the next undo returns
    // to "original" because that was saved at the first Do.
    text->SetRawText("scribbled", false);
    change->Do();
    EXPECT_EQ("edited", text->GetRawText());
    change->Undo();
    EXPECT_EQ("original", text->GetRawText());
}

// Having no text is an old state too: the undo removes the buffer instead of leaving an empty one.
// The name follows the text, so the Do turns "Title" into "first text" and the undo leaves it
// empty.
TEST(SetRichTextBuffer, ATextElementWithoutTextIsLeftWithoutTextAndNameByTheUndo) {
    zuvo::P<CGraphicText> text = zuvo::newObj<CGraphicText>();
    text->SetName("Title");
    ASSERT_EQ(nullptr, text->GetRichTextBuffer());
    std::unique_ptr<wxRichTextBuffer> edited = Text("first text");
    COperationHistory history;
    ASSERT_TRUE(history.Do(ChangeText(text.get(), *edited).get()));
    EXPECT_EQ("first text", text->GetName());

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        history.Undo();
        EXPECT_EQ(nullptr, text->GetRichTextBuffer());
        EXPECT_TRUE(text->IsEmpty());
        EXPECT_EQ("", text->GetName());
        history.Redo();
        EXPECT_EQ("first text", text->GetRawText());
    }
}

TEST(SetRichTextBuffer, WithoutANewTextTheDoFailsAndTheCompoundAroundItRollsBack) {
    zuvo::P<CGraphicText> text = zuvo::newObj<CGraphicText>();
    text->SetRawText("unchanged", false);
    // A known starting value for the flag, so that the later checks show the compound's effect and
    // not that of setting the text.
    text->SetModified(false);
    std::string const before = Stored(*text);

    zuvo::P<COperationSetRichTextBuffer> change = zuvo::newObj<COperationSetRichTextBuffer>(nullptr, "");
    EXPECT_EQ(nullptr, change->GetRichTextBuffer());
    // As the editor builds "Change Text": the modified flag, then the text.
    zuvo::P<COperationStackElement> compound = zuvo::newObj<COperationStackElement>(nullptr, "Change Text");
    compound->AddElement(text.get());
    // The flag hands the compound's elements to the part, so the text element must have been added
    // before the pushes. Neither part is given an element directly.
    compound->Push(zuvo::newObj<COperationSetModified>(nullptr, "", true).get(), true);
    compound->Push(change.get(), true);

    COperationHistory history;
    // The first part sets the modified flag, then the second answers false for want of a text. The
    // compound undoes the first part, which is why the flag reads false again.
    EXPECT_FALSE(history.Do(compound.get()));
    EXPECT_EQ(0, history.GetCount());
    EXPECT_FALSE(text->GetModified());
    EXPECT_EQ(before, Stored(*text));

    // Given a text, the same compound is one step.
    std::unique_ptr<wxRichTextBuffer> edited = Text("changed");
    // The compound holds this same operation, so giving it a text now is enough; nothing is pushed
    // again. The failed attempt leaves the compound usable.
    change->SetRichTextBuffer(*edited);
    ASSERT_TRUE(history.Do(compound.get()));
    EXPECT_TRUE(text->GetModified());
    EXPECT_EQ("changed", text->GetRawText());
    history.Undo();
    EXPECT_FALSE(text->GetModified());
    EXPECT_EQ(before, Stored(*text));
}

// Unlike the picture operation, this one applies its text to the element at index 0 and passes
// over the rest of the list, in Do as in Undo.
TEST(SetRichTextBuffer, OnlyTheFirstElementChanges) {
    zuvo::P<CGraphicText> first = zuvo::newObj<CGraphicText>();
    zuvo::P<CGraphicText> second = zuvo::newObj<CGraphicText>();
    first->SetRawText("one", false);
    second->SetRawText("two", false);
    std::unique_ptr<wxRichTextBuffer> edited = Text("three");
    zuvo::P<COperationSetRichTextBuffer> change = ChangeText(first.get(), *edited);
    change->AddElement(second.get());

    ASSERT_TRUE(change->Do());
    EXPECT_EQ("three", first->GetRawText());
    EXPECT_EQ("two", second->GetRawText());
    change->Undo();
    EXPECT_EQ("one", first->GetRawText());
    EXPECT_EQ("two", second->GetRawText());
}

TEST(SetRichTextBuffer, AnElementOfAnotherKindOrNoElement) {
    std::unique_ptr<wxRichTextBuffer> edited = Text("text");
    zuvo::P<CGraphicImage> image = Image("image", "", nullptr);
    COperationHistory history;

    zuvo::P<COperationSetRichTextBuffer> wrongKind = zuvo::newObj<COperationSetRichTextBuffer>(nullptr, "");
    wrongKind->SetRichTextBuffer(*edited);
    wrongKind->AddElement(image.get());
    EXPECT_THROW(history.Do(wrongKind.get()), zuvo::CCastError);
    // Undo makes the same cast as Do and throws even though no Do has succeeded.
    EXPECT_THROW(wrongKind->Undo(), zuvo::CCastError);
    EXPECT_EQ("image", image->GetName());

    zuvo::P<COperationSetRichTextBuffer> none = zuvo::newObj<COperationSetRichTextBuffer>(nullptr, "");
    none->SetRichTextBuffer(*edited);
    // With no element Do answers false and is not recorded, while Undo has nothing to restore and
    // answers true.
    EXPECT_FALSE(history.Do(none.get()));
    EXPECT_TRUE(none->Undo());
    EXPECT_EQ(0, history.GetCount());
}

TEST(ImageAndTextOperations, ReportTypeZero) {
    EXPECT_EQ(0, zuvo::newObj<COperationImageChangeBitmap>(nullptr, "")->GetType());
    EXPECT_EQ(0, zuvo::newObj<COperationSetRichTextBuffer>(nullptr, "")->GetType());
}
