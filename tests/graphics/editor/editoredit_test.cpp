// Editing elements in their dialogs, new pictures for image elements, and
// the page's background.
#include <gtest/gtest.h>

#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include <map>
#include <memory>
#include <string>

#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/tokenzr.h>
#include <wx/zipstrm.h>
#include <wx/xml/xml.h>

#include "graphics/dialogs/EditShapeDialog.h"
#include "graphics/dialogs/EditTableDialog.h"
#include "graphics/dialogs/EditTextDialog.h"
#include "graphics/dialogs/RichTextCtrl.h"
#include "graphics/editor/EditorScene.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/elements/GraphicLines.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/elements/GraphicTable.h"
#include "graphics/elements/GraphicText.h"
#include "graphics/elements/GraphicTextCircle.h"
#include "graphics/elements/ModelFakes.h"
#include "graphics/elements/Tags.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/storage/ZipTools.h"
#include "graphics/undo/Operation.h"
#include "support/child_run.h"
#include "support/element_pictures.h"
#include "support/picture_files.h"
#include "wxutil/PictureInput.h"
#include "wxutil/PictureOutput.h"

using namespace graphics;
using namespace graphics::components;
using namespace graphicstest;

namespace {

// Logs the folders the editor reports and may answer edits itself.
class CFolderListener : public CLogListener {
public:
    explicit CFolderListener(std::vector<std::string>* log) : CLogListener(log) {}
    // Keeps the folder without a file name, in the order of the reports, so a test can check both
    // how often and with which path type the editor called.
    void OnChangeDefaultPath(PathType type, wxFileName const& path) override {
        folders.emplace_back(type, path.GetPath());
    }
    // With handled set to false the editor goes on to its own dialog. With true and no operation
    // the edit counts as done: no dialog opens and there is nothing to undo. The counter rises in
    // both cases.
    zuvo::P<COperation> OnEditElement(CGraphicElement*, bool& handled) override {
        handled = takeOver;
        ++asked;
        return nullptr;
    }
    std::vector<std::pair<PathType, wxString>> folders;
    bool takeOver = false;
    int asked = 0;
};

// The default colour 200,40,40 turns up again in the strings expected from CompareImages.
wxImage Filled(int w, int h, unsigned char r = 200, unsigned char g = 40, unsigned char b = 40) {
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), r, g, b);
    return image;
}

// A picture file of the scratch folder.
wxString PictureFile(CScratchFolder& folder, std::string const& name, int w, int h,
                     wxBitmapType type = wxBITMAP_TYPE_PNG) {
    wxString path = wxString::FromUTF8(folder.file(name).c_str());
    if (type == wxBITMAP_TYPE_PNG || type == wxBITMAP_TYPE_JPEG) {
        // A failed save is recorded as a test failure, but the path is still returned, so the
        // caller's own checks run on and may fail too.
        EXPECT_TRUE(Filled(w, h).SaveFile(path, type));
    } else {
        // wxWidgets writes no GIF of its own; the converter writes both kinds.
        std::string const size = std::to_string(w) + "x" + std::to_string(h);
        // The converter picks the format from the extension in the path, so the name given must
        // agree with type. These files are red and not the colour of Filled.
        EXPECT_EQ(0, runTool({"convert", "-size", size, "xc:red", std::string(path.utf8_str())}));
    }
    return path;
}

// Adds the element to the document as well as returning it. Without a bitmap it is an empty frame,
// which is what the loading tests start from.
zuvo::P<CGraphicImage> Image(CGraphicDocument* document, SRect const& rect, wxBitmap const* bitmap = nullptr) {
    zuvo::P<CGraphicImage> image = zuvo::newObj<CGraphicImage>();
    image->SetSize(rect.GetSize());
    image->SetCenter(rect.GetCenter());
    if (bitmap != nullptr) image->SetBitmap(*bitmap);
    document->Add(image.get());
    return image;
}

// What is said of a picture file that gave no picture: the loading failed,
// the file and why.
wxString Refused(wxString const& path, wxString const& why) {
    // The path is quoted and why continues the sentence after it, so a reason has to start with
    // its verb and end with its full stop, as NoPicture does.
    return "The image could'nt be loaded.\n\n\"" + path + "\" " + why;
}

wxString const NoPicture = "is no picture the program can read (PNG, JPEG, GIF, BMP or TIFF).";

// Frame sizes come from divisions such as 40 * 10 / 30, which have no exact binary value, so they
// are compared with a small tolerance.
void ExpectNear(SSize expected, SSize actual) {
    EXPECT_NEAR(expected.width, actual.width, 1e-6);
    EXPECT_NEAR(expected.height, actual.height, 1e-6);
}

void ExpectNear(SPoint expected, SPoint actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-6);
    EXPECT_NEAR(expected.y, actual.y, 1e-6);
}

} // namespace

// ------------------------------------------------------------------ dialogs

TEST(EditorDialogs, OnlyASingleSelectionWithADialogIsEdited) {
    SPage page;
    zuvo::P<CGraphicText> a = zuvo::newObj<CGraphicText>();
    zuvo::P<CGraphicText> b = zuvo::newObj<CGraphicText>();
    page.document->Add(a.get());
    page.document->Add(b.get());
    zuvo::P<CGraphicRectangle> rectangle =
        zuvo::newObj<CGraphicRectangle>(SRect(10, 10, 20, 20), *wxBLACK_PEN, *wxWHITE_BRUSH);
    zuvo::P<CGraphicLine> line = zuvo::newObj<CGraphicLine>(SPoint(0, 0), SPoint(20, 20), *wxBLACK_PEN);
    zuvo::P<CStandIn> custom = zuvo::newObj<CStandIn>(SRect(0, 0, 5, 5), *wxRED);
    for (CGraphicElement* element : std::vector<CGraphicElement*>{rectangle.get(), line.get(), custom.get()})
        page.document->Add(element);

    // Five selections for which no dialog may open: none at all, two texts that could each be
    // edited alone, and one each of three kinds that have no dialog.
    std::vector<std::vector<CGraphicElement*>> const selections{
        {}, {a.get(), b.get()}, {rectangle.get()}, {line.get()}, {custom.get()}};
    for (auto const& selection : selections) {
        page.Select(selection);
        // Made anew for each selection, so that Ran tells of this one only. It reacts to any
        // dialog, so one of an unexpected kind would be noticed too.
        CWindowDriver driver = AnyDialog();
        wxCommandEvent event(wxEVT_MENU, 5203);
        page.editor->OnSelectionEdit(event);
        EXPECT_FALSE(driver.Ran()) << selection.size();
    }
    // Asking for the element directly gives no operation either, so the selection handler is not
    // the only place that turns it down.
    EXPECT_EQ(nullptr, page.editor->EditElement(rectangle.get()).get());
    EXPECT_FALSE(page.editor->UndoAvailable());
}

TEST(EditorDialogs, AnAcceptedUnchangedDialogIsOneStep) {
    // The expected name is that of the undo step; a circular text shares its dialog and its step
    // name with the plain text.
    struct SCase {
        std::string kind;
        wxString name;
    } const cases[] = {{"text", "Change Text"}, {"circle", "Change Text"}, {"table", "Change Table"},
                       {"shape", "Change shape"}};
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.kind);
        SPage page;
        zuvo::P<CGraphicElement> element;
        std::function<bool(wxWindow*)> match;
        std::function<void(wxWindow*)> accept;
        if (c.kind == "text" || c.kind == "circle") {
            zuvo::P<CGraphicText> text = zuvo::newObj<CGraphicText>();
            if (c.kind == "circle") text = zuvo::P<CGraphicText>(zuvo::newObj<CGraphicTextCircle>().get());
            text->SetSize(SSize(40, 20));
            // Each kind gets some content of its own before the dialog opens, which is compared
            // afterwards: accepting an unchanged dialog must not lose it.
            text->SetRawText("Kept", false);
            element = text.get();
            match = IsA<CEditTextDialog>();
            accept = [](wxWindow* window) { ClickButton(window, CEditTextDialog::ID_OK); };
        } else if (c.kind == "table") {
            zuvo::P<CGraphicTable> table = zuvo::newObj<CGraphicTable>();
            table->SetColsAndRows(2, 2);
            table->GetCell(1, 1)->SetRawText("cell", false);
            element = table.get();
            match = IsA<CEditTableDialog>();
            // The dialogs are accepted in different ways: the text dialog by a click on its
            // button, the table dialog with its own ID_OK, the shape dialog with wxID_OK.
            accept = [](wxWindow* window) { static_cast<CEditTableDialog*>(window)->EndModal(CEditTableDialog::ID_OK); };
        } else {
            zuvo::P<CGraphicShape> shape = zuvo::newObj<CGraphicShape>(SRect(10, 10, 30, 20));
            shape->SetShape(CGraphicShape::ShapeTypeEllipse);
            element = shape.get();
            match = IsA<CEditShapeDialog>();
            accept = [](wxWindow* window) { static_cast<wxDialog*>(window)->EndModal(wxID_OK); };
        }
        // Cleared before the edit so that a set flag afterwards can only come from the accepted
        // dialog, and so that undo has a clean state to return to.
        element->SetModified(false);
        page.document->Add(element.get());
        page.Select({element.get()});
        // Empties the log of what adding and selecting reported; the events read further down then
        // belong to the edit.
        page.Take();
        {
            // The driver has to exist before the modal dialog opens, since EditSelectedElement
            // does not return until the dialog is closed. The block ends it before the results are
            // checked.
            CWindowDriver driver(match, accept);
            page.editor->EditSelectedElement();
            EXPECT_TRUE(driver.Ran());
        }
        EXPECT_TRUE(element->GetModified());
        EXPECT_TRUE(page.editor->GetModified());
        ASSERT_TRUE(page.editor->UndoAvailable());
        EXPECT_EQ(c.name, page.editor->GetUndoOperation()->GetName());
        std::vector<std::string> const log = page.Take();
        EXPECT_TRUE(Has(log, "edited"));
        EXPECT_TRUE(Has(log, "modified"));
        // The edit works on the element in place: the page still holds the same object and not a
        // changed copy, so pointers to it stay valid.
        EXPECT_EQ(element.get(), page.document->GetItem(0).get());
        if (c.kind == "text" || c.kind == "circle") {
            EXPECT_EQ("Kept", zuvo::cast<CGraphicText>(static_cast<zuvo::IBase*>(element.get()))->GetRawText());
        }
        if (c.kind == "table") {
            EXPECT_EQ("cell", zuvo::cast<CGraphicTable>(static_cast<zuvo::IBase*>(element.get()))->GetCell(1, 1)->GetRawText());
        }
        if (c.kind == "shape") {
            EXPECT_EQ(CGraphicShape::ShapeTypeEllipse,
                      zuvo::cast<CGraphicShape>(static_cast<zuvo::IBase*>(element.get()))->GetShape());
        }
        page.editor->Undo();
        EXPECT_FALSE(element->GetModified()) << "one undo restores the flag";
        EXPECT_FALSE(page.editor->UndoAvailable());
        // Accepted dialogs must not linger as hidden windows; a count above 0 would mean that one
        // was not destroyed.
        EXPECT_EQ(0, CountWindows<CEditTextDialog>());
        EXPECT_EQ(0, CountWindows<CEditTableDialog>());
        EXPECT_EQ(0, CountWindows<CEditShapeDialog>());
    }
}

TEST(EditorDialogs, ATextWithoutContentGetsOne) {
    SPage page;
    zuvo::P<CGraphicText> text = zuvo::newObj<CGraphicText>();
    text->SetSize(SSize(40, 20));
    page.document->Add(text.get());
    {
        CWindowDriver driver(IsA<CEditTextDialog>(), [](wxWindow* window) {
            CEditTextDialog* dialog = static_cast<CEditTextDialog*>(window);
            // Types through the dialog's own editor control, so the text takes the way of a user's
            // input and is not set on the element.
            dialog->GetEditor()->WriteText("Typed");
            ClickButton(dialog, CEditTextDialog::ID_OK);
        });
        // EditElement only returns the operation. Unlike EditSelectedElement in the test before,
        // it neither runs it nor records it for undo, so the text is still without a buffer here.
        zuvo::P<COperationElement> op = page.editor->EditElement(text.get());
        ASSERT_NE(nullptr, op.get());
        EXPECT_EQ(nullptr, text->GetRichTextBuffer()) << "nothing changes before the operation runs";
        op->Do();
    }
    ASSERT_NE(nullptr, text->GetRichTextBuffer());
    // White space around the text is stripped before comparing; only the typed word matters here.
    EXPECT_EQ("Typed", std::string(text->GetRawText().Strip(wxString::both).utf8_str()));
}

TEST(EditorDialogs, CancelAndTakeOverLeaveNoTrace) {
    SPage page;
    zuvo::P<CGraphicTable> table = zuvo::newObj<CGraphicTable>();
    table->SetColsAndRows(1, 1);
    zuvo::P<CGraphicShape> shape = zuvo::newObj<CGraphicShape>(SRect(50, 10, 30, 20));
    page.document->Add(table.get());
    page.document->Add(shape.get());
    for (CGraphicElement* element : std::vector<CGraphicElement*>{table.get(), shape.get()}) {
        page.Select({element});
        // No accepting action is given here, so the dialog opens, Ran becomes true, and it is
        // closed without a change: no flag is set and no step recorded.
        CWindowDriver driver = AnyDialog();
        page.editor->EditSelectedElement();
        EXPECT_TRUE(driver.Ran());
        EXPECT_FALSE(element->GetModified());
    }
    EXPECT_FALSE(page.editor->UndoAvailable());

    std::vector<std::string> log;
    zuvo::P<CFolderListener> listener = zuvo::newObj<CFolderListener>(&log);
    listener->takeOver = true;
    page.editor->SetEditorListener(listener.get());
    page.Select({shape.get()});
    CWindowDriver driver = AnyDialog();
    page.editor->EditSelectedElement();
    EXPECT_FALSE(driver.Ran()) << "a listener that handles the edit suppresses the dialog";
    // Exactly one question to the listener for one edit; a second would show the edit being
    // offered twice.
    EXPECT_EQ(1, listener->asked);
    EXPECT_FALSE(page.editor->UndoAvailable());
    EXPECT_EQ(0, CountWindows<CEditTableDialog>());
    EXPECT_EQ(0, CountWindows<CEditShapeDialog>());
}

TEST(EditorDialogs, TheBackgroundGraphicTakesTheLayersBeneath) {
    SPage page(SRect(0, 0, 120, 80));
    zuvo::P<CGraphicDocument> below = zuvo::newObj<CGraphicDocument>();
    zuvo::P<CGraphicDocument> above = zuvo::newObj<CGraphicDocument>();
    zuvo::P<CStandIn> under = zuvo::newObj<CStandIn>(SRect(0, 0, 5, 5), *wxRED);
    zuvo::P<CStandIn> over = zuvo::newObj<CStandIn>(SRect(0, 0, 5, 5), *wxRED);
    zuvo::P<CStandIn> own = zuvo::newObj<CStandIn>(SRect(10, 10, 5, 5), *wxRED);
    below->Add(under.get());
    above->Add(over.get());
    page.document->Add(own.get());
    // The layer number decides: the one at -1 lies beneath the page and is taken into the
    // background graphic, the one at 100 lies above and is left out.
    page.editor->AddGraphicLayer(-1, below.get());
    page.editor->AddGraphicLayer(100, above.get());
    {
        zuvo::P<CGraphicDocument> background = page.editor->GetBackgroundGraphic();
        ASSERT_EQ(2, background->GetItemCount());
        // The background graphic refers to the same element objects and holds no copies, lowest
        // layer first.
        EXPECT_EQ(under.get(), background->GetItem(0).get());
        EXPECT_EQ(own.get(), background->GetItem(1).get());
        EXPECT_DOUBLE_EQ(120, background->GetContentBox().width);
    }
    // Checked after the collected document has been released: the page must still own its element,
    // and the layer's element must not have been moved into it.
    EXPECT_EQ(1, page.document->GetItemCount());
    EXPECT_EQ(own.get(), page.document->GetItem(0).get());
}

// ------------------------------------------------------------------ images

TEST(EditorImages, LargePicturesAreScaledAndFramesFitTheirProportions) {
    CScratchFolder folder;
    ASSERT_TRUE(folder.ok());
    struct SCase {
        int w, h;
        int storedW, storedH;
        SSize frame;
    } const cases[] = {
        {4000, 2000, 3000, 1500, SSize(50, 25)},
        {100, 5000, 60, 3000, SSize(1, 50)},
        {3000, 3000, 3000, 3000, SSize(50, 50)},
        {3000, 1500, 3000, 1500, SSize(50, 25)},
        {1000, 2000, 1000, 2000, SSize(25, 50)},
    };
    // The longer side is limited to 3000 pixels: 4000 x 2000 is scaled by 0.75 to 3000 x 1500 and
    // 100 x 5000 by 0.6 to 60 x 3000, while exactly 3000 stays as it is. The picture is then
    // fitted into the old 50 x 50 frame: 2:1 gives 50 x 25, and 1:50 gives 1 x 50.
    for (SCase const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        wxString const path = PictureFile(folder, "p" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png", c.w, c.h);
        SPage page;
        zuvo::P<CGraphicImage> image = Image(page.document.get(), SRect(SPoint(70, 40), SSize(50, 50)));
        image->SetName("frame");
        // Answers the file dialog with this path for as long as it lives and logs titles, folders,
        // filters and messages, so no window waits for input.
        CPromptScope prompts(path);
        zuvo::P<COperationElement> op = page.editor->EditElement(image.get());
        ASSERT_NE(nullptr, op.get());
        EXPECT_EQ(nullptr, picturetest::BitmapOf(image)) << "nothing changes before the operation runs";
        EXPECT_TRUE(page.editor->PerformOperation(op.get()));
        ASSERT_NE(nullptr, picturetest::BitmapOf(image));
        EXPECT_EQ(c.storedW, picturetest::BitmapOf(image)->GetWidth());
        EXPECT_EQ(c.storedH, picturetest::BitmapOf(image)->GetHeight());
        ExpectNear(c.frame, image->GetSize());
        // The frame shrinks around its centre. Keeping a corner instead would shift every picture
        // whose proportions differ from the frame's.
        ExpectNear(SPoint(70, 40), image->GetCenter());
        // The element takes the file's name without its folder; the full path is kept separately
        // as the file name.
        EXPECT_EQ(wxFileName(path).GetFullName(), image->GetName());
        EXPECT_EQ(path, image->GetFilename().GetFullPath());
        EXPECT_TRUE(image->GetModified());
        EXPECT_EQ("Change Image", op->GetName());
        ASSERT_EQ(1u, prompts.log.titles.size());
        EXPECT_EQ("Open image frame", prompts.log.titles[0]);
        // One undo: no picture again, the old name and size.
        page.editor->Undo();
        // Picture, name, size and modified flag come back in one step, so the operation has to
        // remember the four together.
        EXPECT_EQ(nullptr, picturetest::BitmapOf(image));
        EXPECT_EQ("frame", image->GetName());
        ExpectNear(SSize(50, 50), image->GetSize());
        EXPECT_FALSE(image->GetModified());
    }
}

namespace {

// Opened in binary mode so that the bytes compare one to one. A file that cannot be opened gives
// an empty string and no error.
std::string FileBytes(wxString const& path) {
    std::ifstream in(std::string(path.utf8_str()), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// A picture that needs no scaling keeps the bytes of its file: saved, its
// entry is the file itself; one scaled down is encoded once, PNG where it
// came from a lossless file.
TEST(EditorImages, NewPicturesKeepTheirFilesBytes) {
    picturetest::InstallHandlers();
    CScratchFolder folder;
    ASSERT_TRUE(folder.ok());
    wxImage photo(64, 48);
    // The first two colours stay in range (63 * 4 = 252, 47 * 5 = 235); only the product needs the
    // remainder. The varied pattern makes it unlikely that a picture encoded again would match the
    // file's bytes.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) photo.SetRGB(x, y, x * 4, y * 5, (x * y) % 256);
    wxString const jpeg = wxString::FromUTF8(folder.file("photo.jpg").c_str());
    photo.SetOption(wxIMAGE_OPTION_QUALITY, 95);
    ASSERT_TRUE(photo.SaveFile(jpeg, wxBITMAP_TYPE_JPEG));
    wxImage drawing = Filled(40, 30);
    drawing.SetRGB(wxRect(0, 0, 20, 30), 10, 20, 200);
    wxString const palette = wxString::FromUTF8(folder.file("drawing.png").c_str());
    // Written with a palette, a form that encoding from plain RGB pixels need not reproduce. Equal
    // bytes therefore show that the file itself was kept.
    drawing.SetOption(wxIMAGE_OPTION_PNG_FORMAT, wxPNG_TYPE_PALETTE);
    ASSERT_TRUE(drawing.SaveFile(palette, wxBITMAP_TYPE_PNG));
    wxString const gif = PictureFile(folder, "drawing.gif", 30, 20, wxBITMAP_TYPE_GIF);
    // Too wide by a third: 4000 x 100 is scaled by 0.75 to 3000 x 75, so this is the one case that
    // cannot keep its file's bytes.
    wxString const large = PictureFile(folder, "large.png", 4000, 100);
    struct SCase {
        wxString path;
        char const* entry;
        // Whether the picture keeps the file's bytes, and its entry is them
        // (a GIF, kept, is saved as PNG).
        bool keptOwn;
        bool entryOwn;
        wxSize size;
    } const cases[] = {
        {jpeg, "image0.jpg", true, true, wxSize(64, 48)},
        {palette, "image0.png", true, true, wxSize(40, 30)},
        {gif, "image0.png", true, false, wxSize(30, 20)},
        {large, "image0.png", false, false, wxSize(3000, 75)},
    };
    // Each case is followed from the file to the kept bytes and on to the saved archive, because
    // the two can differ: the GIF is kept as it was but written as PNG.
    for (SCase const& c : cases) {
        SCOPED_TRACE(std::string(c.path.utf8_str()));
        SPage page;
        zuvo::P<CGraphicImage> image = Image(page.document.get(), SRect(SPoint(70, 40), SSize(50, 50)));
        CPromptScope prompts(c.path);
        zuvo::P<COperationElement> op = page.editor->EditElement(image.get());
        ASSERT_NE(nullptr, op.get());
        EXPECT_TRUE(page.editor->PerformOperation(op.get()));
        ASSERT_TRUE(image->GetPicture());
        EXPECT_TRUE(image->GetPicture()->HasBytes()) << "kept as a file's bytes, not as pixels";
        EXPECT_EQ(c.size, image->GetPictureSize());
        EXPECT_LE(image->GetPicture()->GetDecodeCount(), 1) << "decoded once at most";
        std::vector<char> kept;
        ASSERT_TRUE(image->GetPicture()->ReadBytes(kept));
        std::string const file = FileBytes(c.path);
        // Compares two truth values, so it also fails when the scaled picture unexpectedly equals
        // its file.
        EXPECT_EQ(c.keptOwn, std::string(kept.begin(), kept.end()) == file);
        std::map<std::string, std::string> const entries = ZipEntryBytes(SavedZip(page.document.get()));
        // Checked with ASSERT because at() below throws when the entry does not exist.
        ASSERT_EQ(1u, entries.count(c.entry));
        EXPECT_EQ(c.entryOwn, entries.at(c.entry) == file);
        // The picture is stored once: it has one entry, and one more entry makes up the rest of
        // the archive.
        EXPECT_EQ(2u, entries.size());
    }
}

namespace {

// The components of a JPEG's frame, or of a PNG's colour type: 1 grey, 2
// grey with alpha, 3 colour, 4 colour with alpha; 0 for other bytes.
int ComponentsOf(std::vector<char> const& bytes) {
    // Plain char may be signed, in which case 0x89 and 0xFF would read as negative numbers and
    // never equal the constants.
    auto const at = [&bytes](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    // In a PNG the colour type is byte 25: 8 bytes of signature, 4 of length, 4 of chunk type, 4
    // each of width and height and 1 of bit depth come before it. A palette picture has type 3 and
    // falls to the default, 0.
    if (bytes.size() > 25 && at(0) == 0x89 && at(1) == 'P') {
        switch (at(25)) {
        case 0: return 1;
        case 4: return 2;
        case 2: return 3;
        case 6: return 4;
        default: return 0;
        }
    }
    // Starts after the two bytes of the start marker and steps from segment to segment. The bound
    // i + 9 keeps the furthest byte read below, the component count, inside the data.
    for (size_t i = 2; i + 9 < bytes.size();) {
        if (at(i) != 0xFF) return 0;
        unsigned char const marker = at(i + 1);
        // Markers C0 to C2 start a frame. The component count follows the marker (2 bytes), the
        // length (2), the precision (1), the height (2) and the width (2), hence offset 9.
        if (marker >= 0xC0 && marker <= 0xC2) return at(i + 9);
        // The length is big-endian and counts its own two bytes but not the marker, hence the
        // extra 2. A segment at 2 with length bytes 00 10 is 16 long, so the next one starts at
        // 20.
        i += 2 + (static_cast<size_t>(at(i + 2)) << 8 | at(i + 3));
    }
    return 0;
}

} // namespace

// A picture scaled on the way in keeps its colours' form: a grey scan stays
// one grey component in a JPEG or a PNG, a colour photo stays colour; the
// scaled grey scan decodes to the levels of grey it had.
TEST(EditorImages, AScaledGreyPictureStaysGrey) {
    picturetest::InstallHandlers();
    CScratchFolder folder;
    ASSERT_TRUE(folder.ok());
    struct SCase {
        char const* name;
        std::vector<std::string> make;
        int components;
    } const cases[] = {
        {"scan.jpg", {"gradient:white-black", "-colorspace", "Gray"}, 1},
        {"scan.png", {"gradient:white-black", "-colorspace", "Gray"}, 1},
        {"photo.jpg", {"gradient:red-blue"}, 3},
        {"photo.png", {"gradient:red-blue"}, 3},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const file = folder.file(c.name);
        // The size is given before the gradient because it applies to the picture generated after
        // it. At 3200 x 400 the width is over the limit, so the scaling is sure to take place:
        // 3000 / 3200 gives 3000 x 375.
        std::vector<std::string> args = {"convert", "-size", "3200x400"};
        args.insert(args.end(), c.make.begin(), c.make.end());
        args.push_back(file);
        ASSERT_EQ(0, runTool(args));
        std::vector<char> const made = [&] {
            std::string const bytes = FileBytes(wxString::FromUTF8(file.c_str()));
            return std::vector<char>(bytes.begin(), bytes.end());
        }();
        // Checks the test's own material first. Had the tool written a grey scan with three
        // components, the comparison after scaling would say nothing about the editor.
        ASSERT_EQ(c.components, ComponentsOf(made)) << "the file made is not of its kind";
        SPage page;
        zuvo::P<CGraphicImage> image = Image(page.document.get(), SRect(SPoint(70, 40), SSize(50, 50)));
        CPromptScope prompts(wxString::FromUTF8(file.c_str()));
        zuvo::P<COperationElement> op = page.editor->EditElement(image.get());
        ASSERT_NE(nullptr, op.get());
        EXPECT_TRUE(page.editor->PerformOperation(op.get()));
        ASSERT_TRUE(image->GetPicture());
        EXPECT_EQ(wxSize(3000, 375), image->GetPictureSize());
        std::vector<char> kept;
        ASSERT_TRUE(image->GetPicture()->ReadBytes(kept));
        EXPECT_EQ(c.components, ComponentsOf(kept));
        wxImage const whole = image->GetPicture()->GetWhole();
        ASSERT_TRUE(whole.IsOk());
        // Works in both directions: the grey scans must be grey, and the colour photos must not
        // have become so.
        EXPECT_EQ(c.components == 1, wxutil::IsGreyImage(whole));
        if (c.components == 1) {
            // White at the top, black at the bottom, as the scan was.
            EXPECT_GT(whole.GetRed(1500, 2), 240);
            EXPECT_LT(whole.GetRed(1500, 372), 15);
        }
        // Saved, the entry is the picture made.
        std::map<std::string, std::string> const entries = ZipEntryBytes(SavedZip(page.document.get()));
        // The entry keeps the kind of the source: a scaled JPEG is saved as a JPEG and a scaled
        // PNG as a PNG.
        std::string const entry = std::string("image0.") + (std::string(c.name).find(".jpg") != std::string::npos ? "jpg" : "png");
        ASSERT_EQ(1u, entries.count(entry));
        // Saving must write the bytes made when the picture was loaded; encoding a second time
        // would lose quality in a JPEG.
        EXPECT_EQ(std::string(kept.begin(), kept.end()), entries.at(entry));
    }
}

// Photos inserted in a session are kept as their files' bytes and the levels
// the cache holds, as those of an opened file are: no picture holds its
// pixels whole, and what inserting decodes to learn that the bytes decode is
// a level coarser than a page shows (one covering 1024 pixels for each
// photo held the cache's memory of a whole cover).
TEST(EditorImages, InsertedPhotosKeepTheirBytesNotTheirPixels) {
    picturetest::InstallHandlers();
    CScratchFolder folder;
    ASSERT_TRUE(folder.ok());
    SPage page;
    unsigned long long fileBytes = 0;
    std::vector<PictureRef> pictures;
    // The cache is shared by the image elements of the whole process, so earlier tests may have
    // filled it. Only the growth from here on is measured.
    long long const cachedBefore = CGraphicImage::GetCopyCachePixels();
    for (int n = 0; n < 15; ++n) {
        int const width = 2000;
        int const height = 1500;
        // The third argument leaves the pixels uninitialised, which is fine because the loop below
        // writes all of them.
        wxImage photo(width, height, false);
        unsigned char* rgb = photo.GetData();
        // The pointer simply runs on from row to row, since wxImage stores its RGB bytes without
        // padding. The casts wrap at 256, and n shifts the pattern so that the fifteen photos
        // differ.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, rgb += 3) {
                rgb[0] = static_cast<unsigned char>(x + n * 17);
                rgb[1] = static_cast<unsigned char>(y * 3 + n);
                rgb[2] = static_cast<unsigned char>(x * y + n);
            }
        wxString const path = wxString::FromUTF8(folder.file("photo" + std::to_string(n) + ".jpg").c_str());
        ASSERT_TRUE(photo.SaveFile(path, wxBITMAP_TYPE_JPEG));
        fileBytes += FileBytes(path).size();
        zuvo::P<CGraphicImage> image = Image(page.document.get(), SRect(SPoint(70, 40), SSize(50, 50)));
        CPromptScope prompts(path);
        zuvo::P<COperationElement> op = page.editor->EditElement(image.get());
        ASSERT_NE(nullptr, op.get());
        ASSERT_TRUE(page.editor->PerformOperation(op.get()));
        ASSERT_TRUE(image->GetPicture());
        // Holds on to the picture so that its state can be checked once all fifteen are in, when
        // anything kept too long would have added up.
        pictures.push_back(image->GetPicture());
    }
    unsigned long long kept = 0;
    for (PictureRef const& picture : pictures) {
        EXPECT_TRUE(picture->HasBytes());
        EXPECT_FALSE(picture->GetPixels().IsOk()) << "no pixels held whole";
        kept += picture->GetKeptBytes();
    }
    // The sums are equal only if the pictures keep their files' bytes, without a re-encoded
    // version or a second copy being counted.
    EXPECT_EQ(fileBytes, kept);
    EXPECT_LE(CGraphicImage::GetCopyCachePixels(), CGraphicImage::GetCopyCachePixelLimit());
    // At most a level of 512 x 512 a photo (500 x 375 each here; 1000 x 750
    // each before).
    EXPECT_LE(CGraphicImage::GetCopyCachePixels() - cachedBefore, 15LL * 512 * 512);
}

TEST(EditorImages, UndoBringsBackTheOldPicture) {
    CScratchFolder folder;
    ASSERT_TRUE(folder.ok());
    wxString const path = PictureFile(folder, "new.png", 30, 10);
    SPage page;
    wxBitmap const old(Filled(20, 20, 10, 200, 10));
    // Differs from the new picture in colour, size and proportions, so the comparison after undo
    // cannot pass with the wrong one.
    zuvo::P<CGraphicImage> image = Image(page.document.get(), SRect(0, 0, 40, 40), &old);
    image->SetName("old.png");
    image->SetFilename(wxFileName("/pictures/old.png"));
    page.Select({image.get()});
    std::vector<std::string> log;
    zuvo::P<CFolderListener> listener = zuvo::newObj<CFolderListener>(&log);
    page.editor->SetEditorListener(listener.get());
    // Set after the listener is installed; since the listener ends up with a single entry, setting
    // the path from outside is not reported to it.
    page.editor->SetDefaultPath(PathTypeLoadImages, wxFileName::DirName("/start/here"));
    CPromptScope prompts(path);
    page.editor->EditSelectedElement();
    EXPECT_EQ("new.png", image->GetName());
    EXPECT_EQ(30, picturetest::BitmapOf(image)->GetWidth());
    // The new picture is 30 x 10: the frame keeps its width of 40, and the height becomes 40 * 10
    // / 30, about 13.33.
    ExpectNear(SSize(40, 40.0 / 3), image->GetSize());
    // The dialog must open in the folder set before; the folder of the chosen file is taken over
    // only afterwards, by both the listener and the editor.
    EXPECT_EQ("/start/here/", prompts.log.folders.at(0));
    ASSERT_EQ(1u, listener->folders.size());
    EXPECT_EQ(PathTypeLoadImages, listener->folders[0].first);
    EXPECT_EQ(wxFileName(path).GetPath(), listener->folders[0].second);
    EXPECT_EQ(wxFileName(path).GetPath(), page.editor->GetDefaultPath(PathTypeLoadImages).GetPath());

    page.editor->Undo();
    EXPECT_EQ("old.png", image->GetName());
    EXPECT_EQ("/pictures/old.png", image->GetFilename().GetFullPath());
    ASSERT_NE(nullptr, picturetest::BitmapOf(image));
    // The cast only satisfies the parameter type, which is not const. An empty string means that
    // no pixel differs.
    EXPECT_EQ(wxString(), CompareImages(picturetest::BitmapOf(image).get(), const_cast<wxBitmap*>(&old)));
    ExpectNear(SSize(40, 40), image->GetSize());
}

TEST(EditorImages, BrokenFilesAndCancelledDialogs) {
    CScratchFolder folder;
    ASSERT_TRUE(folder.ok());
    std::string const broken = folder.file("broken.png");
    { std::ofstream(broken) << "not a picture at all"; }
    SPage page;
    zuvo::P<CGraphicImage> image = Image(page.document.get(), SRect(0, 0, 40, 40));
    {
        // Without a path the file dialog counts as cancelled: no operation, no message and no
        // change of folder.
        CPromptScope prompts;
        EXPECT_EQ(nullptr, page.editor->EditElement(image.get()).get());
        EXPECT_TRUE(prompts.log.messages.empty());
        EXPECT_EQ(wxString(), page.editor->GetDefaultPath(PathTypeLoadImages).GetFullPath()) << "cancel moves nothing";
    }
    {
        CPromptScope prompts(wxString::FromUTF8(broken.c_str()));
        EXPECT_EQ(nullptr, page.editor->EditElement(image.get()).get());
        ASSERT_EQ(1u, prompts.log.messages.size());
        // A refused file gives exactly one message, and the element keeps its state, as the checks
        // after the two blocks confirm.
        EXPECT_EQ(Refused(wxString::FromUTF8(broken.c_str()), NoPicture), prompts.log.messages[0].first);
        EXPECT_EQ("Information", prompts.log.messages[0].second);
        EXPECT_NE(wxString(), page.editor->GetDefaultPath(PathTypeLoadImages).GetFullPath())
            << "the folder moves before the file is read";
    }
    EXPECT_EQ(nullptr, picturetest::BitmapOf(image));
    EXPECT_FALSE(page.editor->UndoAvailable());
}

namespace {

// libpng's own test file (57 bytes) beside the picture file it starts like:
// after the header a text chunk declaring 1 GiB with four bytes of it, then
// IEND.
wxString HugeChunkFile(CScratchFolder& folder, wxString const& picture) {
    std::ifstream in(std::string(picture.utf8_str()), std::ios::binary);
    // The first 33 bytes of a PNG are its 8-byte signature and the header chunk: 4 of length, 4 of
    // type, 13 of data and 4 of checksum.
    std::string header(33, '\0');
    in.read(&header[0], 33);
    std::string const name = folder.file("huge.png");
    // The lengths are passed explicitly because the literals contain zero bytes, at which a plain
    // C string would end. The length bytes 40 00 00 00 are 0x40000000, or 1 GiB. Together 33 + 12
    // + 12 gives the 57 bytes that the test checks.
    std::ofstream(name, std::ios::binary) << header << std::string("\x40\0\0\0tEXt\0\0\0\0", 12)
                                          << std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    return wxString::FromUTF8(name.c_str());
}

} // namespace

TEST(EditorImages, HostileFilesAreRefusedInLittleMemoryAndSaySo) {
    picturetest::InstallHandlers();
    CScratchFolder folder;
    ASSERT_TRUE(folder.ok());
    wxString const good = PictureFile(folder, "good.png", 12, 7);
    struct SHostile {
        wxString path;
        wxString message;
    };
    // Made from the good picture's header, so the file starts as a valid PNG of 12 x 7 and only
    // the chunk after it is at odds with its length.
    wxString const huge = HugeChunkFile(folder, good);
    std::vector<SHostile> files = {
        {huge, Refused(huge, "is a PNG picture that cannot be decoded: it is damaged or of a form the program does "
                             "not read.")}};
    ASSERT_EQ(57u, wxFileName(files[0].path).GetSize().GetValue());
    // Writes a file and notes the message expected for it. A failed ASSERT leaves only this
    // lambda, not the test, and such a file is then not added to the list.
    auto add = [&](char const* name, std::string const& bytes, wxString const& message) {
        ASSERT_TRUE(picturetest::WriteFile(folder.file(name), bytes));
        files.push_back({wxString::FromUTF8(folder.file(name).c_str()), message});
    };
    add("tga-header.png", picturetest::NonPictures()[0].bytes,
        Refused(wxString::FromUTF8(folder.file("tga-header.png").c_str()), NoPicture));
    // These two are judged by the size they claim and get the text about too large a picture, with
    // the two numbers, in place of the sentence that names the file.
    add("claims.jpg", picturetest::JpegClaiming(20000, 20000), PictureTooLargeText(20000, 20000));
    add("claims.gif", picturetest::GifClaiming(16384, 16384), PictureTooLargeText(16384, 16384));
    // Pictures within the size that would cost too much to decode.
    for (picturetest::SNamedBytes const& costly : picturetest::CostlyPictures()) {
        std::string const name = costly.name;
        // The last four characters of the name tell the kind: ".tif" is expected to be reported as
        // TIFF, and any other ending as JPEG.
        wxString const kind = name.substr(name.size() - 4) == ".tif" ? "TIFF" : "JPEG";
        add(costly.name, costly.bytes,
            Refused(wxString::FromUTF8(folder.file(costly.name).c_str()),
                    "is a " + kind + " picture that cannot be decoded: it is damaged or of a form the program does "
                                     "not read."));
    }
    // A new picture for an image element and a new background.
    struct SEntry {
        char const* what;
        // Runs one of the two ways a picture file gets in and tells whether it was accepted. Each
        // call gets a fresh page, so no state carries over between files.
        std::function<bool(SPage&)> takes;
    } const entries[] = {
        {"picture", [](SPage& page) {
             zuvo::P<CGraphicImage> image = Image(page.document.get(), SRect(0, 0, 40, 40));
             return page.editor->EditElement(image.get()) != nullptr;
         }},
        {"background", [](SPage& page) { return page.editor->EditBackgroundElement(nullptr) != nullptr; }},
    };
    // Both ways must accept the good file without a message first; otherwise the refusals below
    // could have some other cause.
    for (SEntry const& entry : entries) {
        SCOPED_TRACE(entry.what);
        SPage page;
        CPromptScope prompts(good);
        EXPECT_TRUE(entry.takes(page));
        EXPECT_TRUE(prompts.log.messages.empty());
    }
    for (SHostile const& file : files) {
        SCOPED_TRACE(file.path);
        // Loading it in a child: refused within 2 s of processor time, and
        // its peak memory grows by less than 32 MiB.
        childtest::SChildRun const run =
            childtest::RunInChild([&] { return CEditor::LoadImageFile(file.path).IsOk() ? 1 : 0; });
        ASSERT_EQ(0, run.status) << "-1: ended by a signal, 1: loaded";
        EXPECT_LT(run.cpuMillis, 2000);
        // The growth is counted in KiB, so 32 * 1024 stands for 32 MiB.
        EXPECT_LT(run.growthKiB, 32 * 1024);
        // The same file again in this process, since the message box and its text can only be read
        // here.
        for (SEntry const& entry : entries) {
            SCOPED_TRACE(entry.what);
            SPage page;
            CPromptScope prompts(file.path);
            EXPECT_FALSE(entry.takes(page));
            ASSERT_EQ(1u, prompts.log.messages.size());
            EXPECT_EQ(file.message, prompts.log.messages[0].first);
            EXPECT_EQ("Information", prompts.log.messages[0].second);
        }
    }
}

// A picture file that gives no picture is named, with why: the kinds that
// are not read (by their first bytes, whatever the name says), a picture
// that does not decode, a file too large, a file that is missing or is none.
TEST(EditorImages, ARefusedPictureIsNamedWithWhy) {
    CScratchFolder folder;
    ASSERT_TRUE(folder.ok());
    wxString const damaged = "that cannot be decoded: it is damaged or of a form the program does not read.";
    struct SCase {
        char const* name;
        std::function<bool(std::string const&)> make;
        wxString why;
    };
    auto bytes = [](std::string const& content) {
        // The content is captured by value: the string passed in is often a temporary that is gone
        // by the time the returned function writes the file.
        return [content](std::string const& path) { return picturetest::WriteFile(path, content); };
    };
    SCase const cases[] = {
        {"photo.webp", bytes(std::string("RIFF\x24\0\0\0WEBPVP8 \x18\0\0\0", 20)), NoPicture},
        {"phone.heic", bytes(std::string("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24)), NoPicture},
        {"drawing.svg", bytes("<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\"/>"), NoPicture},
        {"scan.tga", bytes(picturetest::NonPictures()[0].bytes), NoPicture},
        {"notes.png", bytes("These are notes, no picture."), NoPicture},
        {"empty.jpg", bytes(""), NoPicture},
        {"cut.png", bytes(picturetest::NonPictures()[3].bytes), "is a PNG picture " + damaged},
        {"cut.gif", bytes(picturetest::NonPictures()[4].bytes), "is a GIF picture " + damaged},
        {"cut.tif", bytes(picturetest::NonPictures()[6].bytes), "is a TIFF picture " + damaged},
        {"huge.bmp",
         [](std::string const& path) {
             // One byte over the limit is enough to be refused. The file is written sparse, so the
             // test does not fill the disk with 256 MB, and it starts with bytes from the sample
             // list, so it is not simply zeros.
             return picturetest::WriteSparse(path, picturetest::NonPictures()[5].bytes,
                                             static_cast<long long>(wxutil::MaxPictureFileBytes) + 1);
         },
         "is larger than 256 MB, more than a picture file may be."},
        {"missing.png", [](std::string const&) { return true; }, "does not exist."},
        {"folder.png", [](std::string const& path) { return ::mkdir(path.c_str(), 0700) == 0; }, "cannot be read."},
        {"pipe.png", [](std::string const& path) { return picturetest::MakeFifo(path); }, "cannot be read."},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const file = folder.file(c.name);
        // For "missing.png" this makes nothing and reports success, so the editor is handed a path
        // that does not exist. The directory and the pipe do exist but are no regular files.
        ASSERT_TRUE(c.make(file));
        wxString const path = wxString::FromUTF8(file.c_str());
        SPage page;
        zuvo::P<CGraphicImage> image = Image(page.document.get(), SRect(0, 0, 40, 40));
        CPromptScope prompts(path);
        EXPECT_EQ(nullptr, page.editor->EditElement(image.get()).get());
        // One message and no more: a log window or a second report from a lower layer would be
        // noticed if it came through the same prompts.
        ASSERT_EQ(1u, prompts.log.messages.size());
        EXPECT_EQ(Refused(path, c.why), prompts.log.messages[0].first);
        EXPECT_EQ("Information", prompts.log.messages[0].second);
        EXPECT_EQ(nullptr, picturetest::BitmapOf(image));
        ::rmdir(file.c_str());
    }
    // The background says the same.
    SPage page(SRect(0, 0, 80, 40));
    // Uses the file left by the first case; the rmdir at the end of the loop removes only
    // directories, so an ordinary file stays.
    wxString const webp = wxString::FromUTF8(folder.file("photo.webp").c_str());
    CPromptScope prompts(webp);
    EXPECT_EQ(nullptr, page.editor->EditBackgroundElement(nullptr).get());
    ASSERT_EQ(1u, prompts.log.messages.size());
    EXPECT_EQ(Refused(webp, NoPicture), prompts.log.messages[0].first);
    EXPECT_EQ(0, page.document->GetItemCount());
}

TEST(EditorImages, GifAndTiffFilesLoad) {
    CScratchFolder folder;
    ASSERT_TRUE(folder.ok());
    // The upper-case extension is on purpose: a file must load whatever the case of its name.
    for (auto const& kind : {std::make_pair("a.gif", wxBITMAP_TYPE_GIF), std::make_pair("b.TIF", wxBITMAP_TYPE_TIFF)}) {
        wxString const path = PictureFile(folder, kind.first, 16, 8, kind.second);
        wxBitmap const bitmap = CEditor::LoadImageFile(path);
        ASSERT_TRUE(bitmap.IsOk()) << kind.first;
        EXPECT_EQ(16, bitmap.GetWidth());
    }
    // Called without a dialog, a path that does not exist gives an invalid bitmap and no
    // exception.
    EXPECT_FALSE(CEditor::LoadImageFile("/nonexistent/picture.png").IsOk());
}

TEST(EditorImages, TheFilterNamesFiveKindsAndPassesSevenInAnyCase) {
    wxString const filter = CEditor::ImageFileFilter("graphics.CGraphicImage.Files");
    // A filter is a chain of label and pattern pairs divided by bars, so two pairs give four
    // parts. Empty parts are kept, so a stray bar would change the count.
    wxArrayString parts = wxStringTokenize(filter, "|", wxTOKEN_RET_EMPTY_ALL);
    ASSERT_EQ(4u, parts.size());
    EXPECT_EQ("All valid formats (*.png,*.jpg,*.bmp,*.gif,*.tif)", parts[0]);
    EXPECT_EQ("All files (*.*)", parts[2]);
    EXPECT_EQ("*.*", parts[3]);
    wxArrayString patterns = wxStringTokenize(parts[1], ";");
    // Without flags fnmatch tells upper case from lower case on this platform, so "B.PNG" passes
    // only if the patterns themselves allow for both.
    auto passes = [&](char const* name) {
        for (wxString const& pattern : patterns)
            if (fnmatch(pattern.utf8_str(), name, 0) == 0) return true;
        return false;
    };
    for (char const* name : {"a.png", "B.PNG", "c.Jpg", "d.jpeg", "e.JPEG", "f.bmp", "g.GIF", "h.tif", "i.TiFF"})
        EXPECT_TRUE(passes(name)) << name;
    // The near misses matter most: "b.pngx" would pass a pattern open at its end, and "png" one
    // that does not ask for the dot.
    for (char const* name : {"a.txt", "b.pngx", "png", "c.svg"}) EXPECT_FALSE(passes(name)) << name;
}

TEST(EditorImages, FitRecordsAResizeAndLeavesTheFlag) {
    SPage page;
    wxBitmap const wide(Filled(200, 100));
    zuvo::P<CGraphicImage> image = Image(page.document.get(), SRect(SPoint(50, 50), SSize(40, 40)), &wide);
    // Cleared so that the check after the fit shows that resizing leaves the flag alone, although
    // the editor reports a modification and records a step.
    image->SetModified(false);
    page.Select({image.get()});
    page.Take();
    wxCommandEvent event(wxEVT_MENU, 5224);
    page.editor->OnImageFitToBitmap(event);
    // A 200 x 100 picture in a 40 x 40 frame keeps the width and halves the height, around the
    // same centre. Fitting again changes nothing, since the proportions already agree.
    ExpectNear(SSize(40, 20), image->GetSize());
    ExpectNear(SPoint(50, 50), image->GetCenter());
    EXPECT_FALSE(image->GetModified());
    EXPECT_EQ("Fit placeholder to image", page.editor->GetUndoOperation()->GetName());
    EXPECT_TRUE(Has(page.Take(), "modified"));
    page.editor->OnImageFitToBitmap(event);
    ExpectNear(SSize(40, 20), image->GetSize());

    // No picture, or no image first: nothing, and nothing thrown.
    zuvo::P<CGraphicImage> empty = Image(page.document.get(), SRect(0, 0, 10, 30));
    zuvo::P<CStandIn> other = zuvo::newObj<CStandIn>(SRect(0, 0, 5, 5), *wxRED);
    page.document->Add(other.get());
    // The steps recorded so far are dropped, so the final check speaks only of the calls that
    // follow.
    page.editor->ClearUndo();
    for (CGraphicElement* first : std::vector<CGraphicElement*>{empty.get(), other.get()}) {
        // The element selected first decides. The image with a picture comes second and must not
        // be fitted in its place.
        page.Select({first, image.get()});
        page.editor->OnImageFitToBitmap(event);
    }
    page.Select({});
    page.editor->OnImageFitToBitmap(event);
    EXPECT_FALSE(page.editor->UndoAvailable());
    ExpectNear(SSize(10, 30), empty->GetSize());
}

TEST(EditorImages, CompareImagesReportsTheFirstDifference) {
    wxBitmap a(Filled(4, 3));
    wxBitmap b(Filled(4, 3));
    EXPECT_EQ(wxString(), CompareImages(&a, &b));
    wxImage changed = Filled(4, 3);
    // Two pixels differ, and the one in row 1 is reported although the other lies in row 2: the
    // rows are compared from the top. The result names the position and then both colours.
    changed.SetRGB(2, 1, 1, 2, 3);
    changed.SetRGB(3, 2, 9, 9, 9);
    wxBitmap c(changed);
    EXPECT_EQ("2,1 1:200,40,40 2:1,2,3", CompareImages(&a, &c));
    wxBitmap small(Filled(2, 3));
    // The smaller bitmap ends at column 2, so the first difference is at 2,0, where the second
    // side has no pixel and shows "-".
    EXPECT_EQ("2,0 1:200,40,40 2:-", CompareImages(&a, &small));
    EXPECT_EQ("invalid", CompareImages(&a, nullptr));
}

// ------------------------------------------------------------------ background

namespace {

// The areas all lie on the same box and differ only in name and tag. The content box has to be set
// as well, as it is what a background is measured against.
zuvo::P<CGraphicControls> Areas(SRect const& box, std::vector<wxString> const& names) {
    zuvo::P<CGraphicControls> areas = zuvo::newObj<CGraphicControls>();
    for (wxString const& name : names) {
        zuvo::P<CStandInControl> area = zuvo::newObj<CStandInControl>(box, -1);
        area->SetName(name);
        // An area without a name gets no tag, which gives the later test a case of an empty name.
        if (!name.empty()) area->SetTag(name);
        areas->Add(area.get());
    }
    areas->SetContentBox(box);
    return areas;
}

} // namespace

TEST(EditorBackground, ABitmapCoversTheAreasAndLiesAtTheBottom) {
    SPage page;
    zuvo::P<CGraphicControls> areas = Areas(SRect(0, 0, 120, 120), {"background", "front"});
    page.editor->SetGraphicAreas(areas.get());
    zuvo::P<CStandIn> other = zuvo::newObj<CStandIn>(SRect(10, 10, 5, 5), *wxRED);
    page.document->Add(other.get());
    wxBitmap const front(Filled(10, 10));
    zuvo::P<CGraphicImage> frontImage = Image(page.document.get(), SRect(20, 20, 10, 10), &front);
    // Tagged with the name of one of the areas, which is why a new background pushes it out; the
    // untagged element beside it stays.
    frontImage->SetTag("front");
    page.Select({other.get()});
    page.Take();
    EXPECT_FALSE(page.editor->HasBackgroundElements());

    wxBitmap bitmap(Filled(100, 50));
    zuvo::P<CGraphicImage> background = page.editor->EditBackgroundElement(&bitmap);
    ASSERT_NE(nullptr, background.get());
    // The background covers the areas and is not fitted into them: the larger of 120 / 100 and 120
    // / 50 is 2.4, so 100 x 50 becomes 240 x 120. Centred on (60, 60) it reaches from -60 to 180
    // and overhangs on both sides.
    ExpectNear(SSize(240, 120), background->GetSize());
    ExpectNear(SPoint(60, 60), background->GetCenter());
    EXPECT_EQ("<Background>", background->GetName());
    EXPECT_TRUE(background->HasTag("background"));
    // Index 0 is the bottom of the page, so the other elements are drawn over the background.
    EXPECT_EQ(0, page.IndexOf(background.get()));
    EXPECT_EQ(-1, page.IndexOf(frontImage.get())) << "an image of an area's name gives way";
    EXPECT_EQ(2, page.document->GetItemCount());
    ASSERT_EQ(1, page.editor->GetSelectedCount());
    EXPECT_EQ(background.get(), page.editor->GetSelected(0).get());
    EXPECT_FALSE(other->GetSelected());
    std::vector<std::string> const log = page.Take();
    EXPECT_TRUE(Has(log, "document"));
    // The selection does change, from the other element to the background, but only the document
    // event is reported for it.
    EXPECT_FALSE(Has(log, "selection"));
    EXPECT_TRUE(bitmap.IsOk()) << "the caller keeps its bitmap";
    EXPECT_TRUE(page.editor->HasBackgroundElements());
    EXPECT_EQ("Change Background", page.editor->GetUndoOperation()->GetName());

    // The saved page lists the background first.
    wxXmlNode root(wxXML_ELEMENT_NODE, "page");
    // Saved into a throwaway store; only the order of the nodes and the tags of the first element
    // are of interest.
    COutputStore store;
    page.document->SaveToXML(&root, store);
    wxXmlNode* first = root.GetChildren();
    while (first != nullptr && !IsXmlValidGraphicType(first->GetName())) first = first->GetNext();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ("image", first->GetName());
    wxXmlNode* tags = first->GetChildren();
    while (tags != nullptr && tags->GetName() != "tags") tags = tags->GetNext();
    ASSERT_NE(nullptr, tags);
    EXPECT_EQ("background", tags->GetChildren()->GetName());

    // A second background replaces the first.
    wxBitmap square(Filled(10, 10));
    zuvo::P<CGraphicImage> second = page.editor->EditBackgroundElement(&square);
    EXPECT_EQ(-1, page.IndexOf(background.get()));
    EXPECT_EQ(0, page.IndexOf(second.get()));
    // Both directions need the factor 12 here, so the square covers the areas exactly and nothing
    // overhangs.
    ExpectNear(SSize(120, 120), second->GetSize());

    // The first undo brings back the first background, the second the image tagged "front". It
    // returns to index 1, above the other element, and not to the end by chance: the order is part
    // of what is undone.
    page.editor->Undo();
    page.editor->Undo();
    EXPECT_EQ(-1, page.IndexOf(background.get()));
    EXPECT_EQ(1, page.IndexOf(frontImage.get())) << "it comes back where it stood";
    EXPECT_EQ(2, page.document->GetItemCount());
}

TEST(EditorBackground, WithoutAreasTheOldOneStays) {
    SPage page(SRect(0, 0, 100, 50));
    wxBitmap bitmap(Filled(20, 10));
    zuvo::P<CGraphicImage> first = page.editor->EditBackgroundElement(&bitmap);
    // Without areas the page's content box takes their place: 20 x 10 times 5 gives 100 x 50.
    ExpectNear(SSize(100, 50), first->GetSize());
    zuvo::P<CGraphicImage> second = page.editor->EditBackgroundElement(&bitmap);
    EXPECT_EQ(0, page.IndexOf(second.get()));
    // Replacing goes by the areas' names, and there are none. The new background slides in
    // beneath, and the old one moves up to index 1.
    EXPECT_EQ(1, page.IndexOf(first.get()));

    // No pixels, no background.
    wxBitmap invalid;
    // A bitmap that is given but invalid is refused at once and does not open the file dialog, as
    // a null pointer would.
    EXPECT_EQ(nullptr, page.editor->EditBackgroundElement(&invalid).get());
    EXPECT_EQ(2, page.document->GetItemCount());
}

TEST(EditorBackground, ClearRemovesOnlyImages) {
    SPage page;
    zuvo::P<CGraphicShape> shape = zuvo::newObj<CGraphicShape>(SRect(0, 0, 10, 10));
    shape->SetTag("background");
    page.document->Add(shape.get());
    // Any element with the tag counts as a background here, not only an image, while clearing
    // takes away images alone.
    EXPECT_TRUE(page.editor->HasBackgroundElements());
    wxCommandEvent event(wxEVT_MENU, 5208);
    page.editor->OnClearBackground(event);
    // A step is recorded even when no image was found, so an undo then changes nothing on the
    // page.
    EXPECT_EQ("Clear Background", page.editor->GetUndoOperation()->GetName()) << "an empty step";
    EXPECT_EQ(1, page.document->GetItemCount());

    wxBitmap bitmap(Filled(20, 10));
    zuvo::P<CGraphicImage> background = page.editor->EditBackgroundElement(&bitmap);
    ASSERT_EQ(1, page.editor->GetSelectedCount());
    page.Take();
    page.editor->ClearBackgroundElements();
    EXPECT_EQ(-1, page.IndexOf(background.get()));
    EXPECT_EQ(0, page.IndexOf(shape.get()));
    EXPECT_TRUE(page.editor->HasBackgroundElements()) << "the shape still carries the tag";
    // The removed background had been selected, so it must leave the selection too; otherwise the
    // editor would go on holding an element that is off the page.
    EXPECT_EQ(0, page.editor->GetSelectedCount());
    EXPECT_TRUE(Has(page.Take(), "document"));
    page.editor->Undo();
    EXPECT_EQ(0, page.IndexOf(background.get()));
}

TEST(EditorBackground, AnImageBecomesTheBackgroundOnce) {
    SPage page;
    zuvo::P<CGraphicControls> areas = Areas(SRect(0, 0, 100, 100), {"front", "back", ""});
    page.editor->SetGraphicAreas(areas.get());
    wxBitmap const picture(Filled(50, 100));
    zuvo::P<CGraphicImage> source = Image(page.document.get(), SRect(10, 10, 20, 40), &picture);
    source->SetTag("front");
    source->SetTag("back");
    // The rotation is there to show that it is carried over and plays no part in computing the
    // size.
    source->SetRotation(90);
    zuvo::P<CStandIn> other = zuvo::newObj<CStandIn>(SRect(0, 0, 5, 5), *wxRED);
    page.document->Add(other.get());
    page.Select({source.get()});
    wxCommandEvent event(wxEVT_MENU, 5206);
    page.editor->OnUseAsBackground(event);
    // The count stays at two because the source is replaced: a new element with its tags and
    // rotation lies at the bottom, and the source is off the page.
    ASSERT_EQ(2, page.document->GetItemCount());
    zuvo::P<CGraphicElement> background = page.document->GetItem(0);
    EXPECT_NE(source.get(), background.get());
    EXPECT_TRUE(background->HasTag("background"));
    EXPECT_TRUE(background->HasTag("front"));
    EXPECT_DOUBLE_EQ(90, background->GetRotation());
    // The 50 x 100 picture needs the factor 2 to fill the width of 100, so its height becomes 200.
    // Turned by 90 degrees it is still measured unrotated.
    ExpectNear(SSize(100, 200), background->GetSize());
    ExpectNear(SPoint(50, 50), background->GetCenter());
    EXPECT_EQ(-1, page.IndexOf(source.get()));
    page.editor->Undo();
    ASSERT_EQ(2, page.document->GetItemCount()) << "the source comes back once";
    // The same source object returns to its old index, so one undo takes back both the new element
    // and the removal.
    EXPECT_EQ(source.get(), page.document->GetItem(0).get());
    EXPECT_EQ(other.get(), page.document->GetItem(1).get());

    // Only an image with a picture that is no background yet.
    zuvo::P<CGraphicImage> empty = Image(page.document.get(), SRect(0, 0, 10, 10));
    page.editor->ClearUndo();
    for (CGraphicElement* first : std::vector<CGraphicElement*>{other.get(), empty.get()}) {
        page.Select({first});
        page.editor->OnUseAsBackground(event);
    }
    source->SetTag("background");
    page.Select({source.get()});
    page.editor->OnUseAsBackground(event);
    page.Select({});
    page.editor->OnUseAsBackground(event);
    EXPECT_FALSE(page.editor->UndoAvailable());
}

TEST(EditorBackground, TheFileDialogRemembersItsFolder) {
    CScratchFolder folder;
    ASSERT_TRUE(folder.ok());
    wxString const path = PictureFile(folder, "back.jpg", 40, 20, wxBITMAP_TYPE_JPEG);
    std::string const broken = folder.file("broken.bmp");
    { std::ofstream(broken) << "BM nothing"; }
    SPage page(SRect(0, 0, 80, 40));
    std::vector<std::string> log;
    zuvo::P<CFolderListener> listener = zuvo::newObj<CFolderListener>(&log);
    page.editor->SetEditorListener(listener.get());
    page.editor->SetDefaultPath(PathTypeLoadBackground, wxFileName::DirName("/old/folder"));
    {
        CPromptScope prompts;
        // Goes through the menu handler once, to show that it opens the same dialog; the later
        // blocks call EditBackgroundElement directly.
        wxCommandEvent event(wxEVT_MENU, 5207);
        page.editor->OnEditBackground(event);
        EXPECT_EQ(0, page.document->GetItemCount());
        ASSERT_EQ(1u, prompts.log.titles.size());
        EXPECT_EQ("Open Background Image", prompts.log.titles[0]);
        EXPECT_EQ("/old/folder/", prompts.log.folders[0]);
        EXPECT_TRUE(prompts.log.filters[0].StartsWith("All valid formats (*.png,*.jpg,*.bmp,*.gif,*.tif)|"));
    }
    {
        CPromptScope prompts(wxString::FromUTF8(broken.c_str()));
        // A null bitmap asks for a file. The content starts with "BM", so it is taken for a BMP
        // and the reason speaks of decoding, not of an unknown kind.
        EXPECT_EQ(nullptr, page.editor->EditBackgroundElement(nullptr).get());
        ASSERT_EQ(1u, prompts.log.messages.size());
        EXPECT_EQ(Refused(wxString::FromUTF8(broken.c_str()),
                          "is a BMP picture that cannot be decoded: it is damaged or of a form the program does not "
                          "read."),
                  prompts.log.messages[0].first);
        // Unlike the folder for image elements, the one for backgrounds stays as it was when the
        // file cannot be read.
        EXPECT_EQ("/old/folder", page.editor->GetDefaultPath(PathTypeLoadBackground).GetPath());
    }
    {
        CPromptScope prompts(path);
        zuvo::P<CGraphicImage> background = page.editor->EditBackgroundElement(nullptr);
        ASSERT_NE(nullptr, background.get());
        // The page has no areas, so its content box counts: 40 x 20 is doubled to 80 x 40.
        ExpectNear(SSize(80, 40), background->GetSize());
        EXPECT_EQ(wxFileName(path).GetPath(), page.editor->GetDefaultPath(PathTypeLoadBackground).GetPath());
        // One report in total, so neither the cancelled dialog nor the broken file told the
        // listener of a folder.
        ASSERT_EQ(1u, listener->folders.size());
        EXPECT_EQ(PathTypeLoadBackground, listener->folders[0].first);
        EXPECT_EQ(wxFileName(path).GetPath(), listener->folders[0].second);
    }
}
