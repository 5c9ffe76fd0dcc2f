// The page editor's clipboard commands on the real X clipboard: what other
// programs read after a copy, what they put there pastes, and duplicates.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include <wx/mstream.h>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/richtext/richtextbuffer.h>

#include "graphics/ClipboardTool.h"
#include "graphics/clipboard/Clipboard.h"
#include "graphics/clipboard/ClipboardWatch.h"
#include "graphics/editor/EditorScene.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/elements/GraphicText.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/storage/ZipTools.h"

using namespace graphics;
using namespace graphics::components;
using namespace graphicstest;

namespace {

// Reads through a stream buffer iterator in binary mode, so white space and zero bytes come
// through unchanged. A file that can't be opened gives an empty string, with no failure reported
// here.
std::string BytesOfFile(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Fixture for the tests that work on the clipboard. The clipboard is shared state that outlives a
// test, so several tests call Empty() before they look at it or after they put something there,
// and readers of it run as separate programs through CTool.
class EditorClipboard : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the helpers can count on the
    // scratch folder being there.
    void SetUp() override { ASSERT_TRUE(m_folder.ok()); }
    // Each test, and each editor command it calls, has to leave the clipboard closed. A command
    // that returned with it still open is caught here.
    void TearDown() override { EXPECT_FALSE(wxTheClipboard->IsOpened()); }

    // What xclip reads in that format, the exit code in code.
    std::string Read(std::string const& target, int* code = nullptr) {
        // The run number gives each tool its own output file, so a later read can't pick up what
        // an earlier one wrote.
        CTool tool({"xclip", "-selection", "clipboard", "-o", "-t", target},
                   m_folder.file("xclip-" + std::to_string(++m_runs)));
        // An EXPECT rather than an ASSERT, because the ASSERT macros return without a value and
        // can't be used in a function that returns one.
        EXPECT_TRUE(tool.Started());
        int const result = tool.Wait();
        if (code != nullptr) *code = result;
        return tool.Output();
    }
    // Splits at newlines and drops them. A last piece without a newline still counts as a line,
    // and empty text gives no lines.
    std::vector<std::string> Lines(std::string const& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The entry names of the archive bytes, as "unzip -l" lists them: the
    // rows between the two dashed lines, the name after length, date and time.
    std::vector<std::string> Entries(std::string const& bytes) {
        // The number is raised once here and used again for the listing, so archive-3.zip belongs
        // to list-3. The stream that writes the archive is a temporary, closed at the end of its
        // statement, so unzip finds the whole file.
        std::string const path = m_folder.file("archive-" + std::to_string(++m_runs) + ".zip");
        { std::ofstream(path, std::ios::binary) << bytes; }
        CTool unzip({"unzip", "-l", path}, m_folder.file("list-" + std::to_string(m_runs)));
        EXPECT_EQ(0, unzip.Wait());
        std::vector<std::string> names;
        int dashes = 0;
        for (std::string const& line : Lines(unzip.Output())) {
            if (line.find("---") != std::string::npos) {
                ++dashes;
                continue;
            }
            // No dashed line seen yet means the heading, two seen means the totals. Only rows in
            // between name entries.
            if (dashes != 1) continue;
            std::istringstream row(line);
            std::string length, date, time, name;
            row >> length >> date >> time;
            // Skips the padding and then takes the rest of the row, so a name with spaces in it
            // stays whole. Reading it with >> would stop at the first space.
            std::getline(row >> std::ws, name);
            names.push_back(name);
        }
        return names;
    }
    // Callers must not have the clipboard open, since it is opened and closed here. A failed
    // ASSERT leaves this function only; the calling test goes on.
    static void Empty() {
        ASSERT_TRUE(wxTheClipboard->Open());
        // Done while the clipboard is open and before it is cleared. The tests that set data by
        // hand keep the same order: open, free the held data, change the content, close.
        FreeHeldClipboardData();
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
    }

    // Declared first, so it is constructed before the scratch folder and destroyed after it.
    CClipboardLock m_lock;
    CScratchFolder m_folder;
    // Shared by Read() and Entries(), which both raise it before use.
    int m_runs = 0;
};

// The 40 by 10 size matters to the positions expected below: a text centred at (50, 50) covers 30
// to 70 across and 45 to 55 down.
zuvo::P<CGraphicText> Text(CGraphicDocument* document, SPoint centre, wxString const& text) {
    zuvo::P<CGraphicText> element = zuvo::newObj<CGraphicText>();
    element->SetSize(SSize(40, 10));
    element->SetCenter(centre);
    element->SetRawText(text, false);
    document->Add(element.get());
    return element;
}

// The width and height are the picture's pixels only. The element's box is 20 by 20 whatever they
// are, and the expected group centres are worked out from that box.
zuvo::P<CGraphicImage> BlueImage(CGraphicDocument* document, SPoint centre, int w, int h) {
    wxImage picture(w, h);
    picture.SetRGB(wxRect(0, 0, w, h), 30, 90, 200);
    zuvo::P<CGraphicImage> image = zuvo::newObj<CGraphicImage>();
    image->SetSize(SSize(20, 20));
    image->SetCenter(centre);
    image->SetBitmap(wxBitmap(picture));
    document->Add(image.get());
    return image;
}

// The tolerance takes up rounding from moving and scaling. Both coordinates are checked even when
// the first is off.
void ExpectNearlyAt(SPoint expected, SPoint actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-6);
    EXPECT_NEAR(expected.y, actual.y, 1e-6);
}

} // namespace

TEST_F(EditorClipboard, OneTextIsPlainTextForOtherPrograms) {
    SPage page;
    zuvo::P<CGraphicText> text = Text(page.document.get(), SPoint(50, 50), "Side A");
    page.Select({text.get()});
    page.editor->CopySelectionToClipboard();
    // TARGETS is the X convention for asking the selection's owner which formats it offers. The
    // owner answers with one name per line as xclip prints them.
    std::vector<std::string> const targets = Lines(Read("TARGETS"));
    EXPECT_TRUE(Has(targets, "quillory.graphics.graphic-document"));
    EXPECT_EQ("Side A", Read("UTF8_STRING"));
    EXPECT_FALSE(page.editor->UndoAvailable()) << "copy records nothing";
    EXPECT_EQ(1, page.editor->GetSelectedCount());
}

TEST_F(EditorClipboard, SeveralElementsGoOnlyInTheOwnFormat) {
    SPage page;
    zuvo::P<CGraphicText> text = Text(page.document.get(), SPoint(50, 50), "Side A");
    zuvo::P<CGraphicImage> image = BlueImage(page.document.get(), SPoint(80, 40), 30, 20);
    // The second picture has other pixel dimensions than the first, so the two are different
    // pictures and need an entry each.
    zuvo::P<CGraphicImage> second = BlueImage(page.document.get(), SPoint(20, 40), 10, 10);
    page.Select({text.get(), image.get(), second.get()});
    page.editor->CopySelectionToClipboard();
    std::vector<std::string> const targets = Lines(Read("TARGETS"));
    EXPECT_TRUE(Has(targets, "quillory.graphics.graphic-document"));
    // The text would be offered as plain text if it were copied alone. With more than one element
    // selected, neither the text nor a picture may stand in for the group.
    EXPECT_FALSE(Has(targets, "UTF8_STRING"));
    EXPECT_FALSE(Has(targets, "image/png"));
    std::vector<std::string> const entries = Entries(Read("quillory.graphics.graphic-document"));
    EXPECT_TRUE(Has(entries, "graphic-document.xml"));
    int images = 0;
    for (std::string const& entry : entries) {
        // Entries that begin with "text" may be present in any number and are passed over. What is
        // left has to be a numbered PNG.
        if (entry == "graphic-document.xml" || entry.rfind("text", 0) == 0) continue;
        EXPECT_TRUE(std::regex_match(entry, std::regex("image[0-9]+\\.png"))) << entry;
        ++images;
    }
    EXPECT_EQ(2, images);
}

TEST_F(EditorClipboard, CopyAndPasteOnTheSamePage) {
    SPage page;
    zuvo::P<CGraphicText> text = Text(page.document.get(), SPoint(50, 50), "Side A");
    zuvo::P<CGraphicImage> image = BlueImage(page.document.get(), SPoint(80, 40), 30, 20);
    // Selected in the reverse of the document's order, where the text comes first. That way the
    // order of the pasted items shows which of the two orders the copy keeps.
    page.Select({image.get(), text.get()});
    page.editor->CopySelectionToClipboard();
    EXPECT_TRUE(page.editor->IsClipboardDataAvailable());
    // The result is dropped, so that the next Take() holds only what the paste reported.
    page.Take();
    wxCommandEvent event(wxEVT_MENU, 0);
    page.editor->OnSelectionPaste(event);
    // Needed as an ASSERT: items 2 and 3 are fetched next, after the two originals at 0 and 1.
    ASSERT_EQ(4, page.document->GetItemCount());
    zuvo::P<CGraphicElement> pastedImage = page.document->GetItem(2);
    zuvo::P<CGraphicElement> pastedText = page.document->GetItem(3);
    EXPECT_EQ(GraphicTypeImage, pastedImage->GetType()) << "pasted in selection order";
    EXPECT_NE(image.get(), pastedImage.get());
    ExpectNearlyAt(SPoint(80, 40), pastedImage->GetCenter());
    ExpectNearlyAt(SPoint(50, 50), pastedText->GetCenter());
    EXPECT_EQ("Side A", zuvo::cast<CGraphicText>(static_cast<zuvo::IBase*>(pastedText.get()))->GetRawText());
    EXPECT_EQ(2, page.editor->GetSelectedCount());
    EXPECT_EQ(pastedImage.get(), page.editor->GetSelected(0).get());
    std::vector<std::string> const log = page.Take();
    EXPECT_TRUE(Has(log, "document"));
    EXPECT_TRUE(Has(log, "selection"));
    EXPECT_FALSE(Has(log, "new"));
    EXPECT_EQ("Paste from clipboard", page.editor->GetUndoOperation()->GetName());
    // One step takes back both pasted elements, from four items to two. The clipboard is not
    // touched by it, and the two pages below paste the same copy again.
    page.editor->Undo();
    EXPECT_EQ(2, page.document->GetItemCount());

    // On a smaller page the group's centre lies outside: it goes to (35, 35).
    SPage small(SRect(0, 0, 60, 40));
    small.editor->PasteFromClipboard();
    ASSERT_EQ(2, small.document->GetItemCount());
    // The image covers (70, 30) to (90, 50) and the text (30, 45) to (70, 55), so the group spans
    // 30 to 90 and 30 to 55 with its centre at (60, 42.5), below a page 40 high. Moving that
    // centre to (35, 35) shifts everything by (-25, -7.5): the image goes from (80, 40) to (55,
    // 32.5) and the text from (50, 50) to (25, 42.5).
    ExpectNearlyAt(SPoint(55, 32.5), small.document->GetItem(0)->GetCenter());
    ExpectNearlyAt(SPoint(25, 42.5), small.document->GetItem(1)->GetCenter());

    // Paste and resize stretches the group onto the content box.
    SPage target(SRect(0, 0, 100, 100));
    target.editor->PasteGraphicDocumentFromClipboardAndResize();
    ASSERT_EQ(2, target.document->GetItemCount());
    SRect const box = target.document->GetBoundingRect();
    EXPECT_NEAR(0, box.x, 1e-6);
    // The group was 60 wide and 25 high and ends up 100 by 100, so each direction is scaled on its
    // own and the proportions are not kept.
    EXPECT_NEAR(100, box.width, 1e-6);
    EXPECT_NEAR(100, box.height, 1e-6);
    EXPECT_EQ("Paste from clipboard and resize", target.editor->GetUndoOperation()->GetName());
}

TEST_F(EditorClipboard, TextOfAnotherProgramPastesAsAText) {
    // Without this, content left from before could satisfy the wait below before xclip owns the
    // clipboard.
    Empty();
    std::string const input = m_folder.file("text.txt");
    { std::ofstream(input) << "Track 1 \xe2\x80\x93 Intro"; }
    // By default xclip goes to the background and its first process ends at once. With -quiet it
    // stays in the foreground, so the process started here is the one that holds the clipboard and
    // can be waited for.
    CTool holder({"xclip", "-quiet", "-selection", "clipboard", "-i"}, m_folder.file("holder.txt"), input);
    ASSERT_TRUE(holder.Started());
    SPage page;
    // Started() doesn't mean that xclip has taken the selection yet, so the test polls until the
    // editor sees data to paste.
    ASSERT_TRUE(Until([&] { return page.editor->IsClipboardDataAvailable(); }, 10000));
    page.editor->PasteFromClipboard();
    ASSERT_EQ(1, page.document->GetItemCount());
    zuvo::P<CGraphicElement> element = page.document->GetItem(0);
    ASSERT_EQ(GraphicTypeText, element->GetType());
    // The dash is three bytes in UTF-8. It shows whether the text was decoded as UTF-8, which
    // plain ASCII would not.
    EXPECT_EQ(wxString::FromUTF8("Track 1 \xe2\x80\x93 Intro"),
              zuvo::cast<CGraphicText>(static_cast<zuvo::IBase*>(element.get()))->GetRawText());
    ExpectNearlyAt(SPoint(35, 35), element->GetCenter());
    EXPECT_NEAR(60, element->GetSize().width, 1e-9);
    EXPECT_NEAR(30, element->GetSize().height, 1e-9);
    // Taking the clipboard back ends the other program.
    Empty();
    CClipboard::Get()->CopyBitmap(wxBitmap(2, 2, 24));
    EXPECT_EQ(0, holder.Wait(10000));
}

TEST_F(EditorClipboard, ABitmapAndATextShareOneCentreAndOneStep) {
    {
        wxImage picture(40, 20);
        picture.SetRGB(wxRect(0, 0, 40, 20), 250, 10, 10);
        ASSERT_TRUE(wxTheClipboard->Open());
        // The composite owns the objects added to it, and the clipboard takes over the composite
        // in SetData, so nothing is deleted here.
        wxDataObjectComposite* composite = new wxDataObjectComposite();
        composite->Add(new wxBitmapDataObject(wxBitmap(picture)));
        composite->Add(new wxTextDataObject("From elsewhere"));
        FreeHeldClipboardData();
        wxTheClipboard->SetData(composite);
        wxTheClipboard->Close();
    }
    SPage page;
    // Sits on (35, 35), where the text in the test above was placed, so that the paste has to
    // choose another centre.
    zuvo::P<CStandIn> occupant = zuvo::newObj<CStandIn>(SRect(SPoint(35, 35), SSize(4, 4)), *wxRED);
    page.document->Add(occupant.get());
    page.editor->PasteGraphicDocumentFromClipboardAndResize();
    EXPECT_FALSE(page.editor->UndoAvailable()) << "paste and resize takes documents only";
    page.editor->PasteFromClipboard();
    ASSERT_EQ(3, page.document->GetItemCount());
    zuvo::P<CGraphicElement> image = page.document->GetItem(1);
    zuvo::P<CGraphicElement> text = page.document->GetItem(2);
    EXPECT_EQ(GraphicTypeImage, image->GetType());
    EXPECT_EQ(GraphicTypeText, text->GetType());
    // The usual (35, 35) is taken by the occupant, so the centre moves on by 10 in both
    // directions. The text gets the same centre as the image: the two are placed together, and the
    // second doesn't step aside for the first.
    ExpectNearlyAt(SPoint(45, 45), image->GetCenter());
    ExpectNearlyAt(SPoint(45, 45), text->GetCenter());
    // The picture is 40 by 20 pixels, twice as wide as high, so a width of 60 goes with a height
    // of 30.
    EXPECT_NEAR(60, image->GetSize().width, 1e-6) << "shrunk to the picture's proportions";
    EXPECT_NEAR(30, image->GetSize().height, 1e-6);
    EXPECT_EQ(2, page.editor->GetSelectedCount());
    // A single undo removes both the image and the text and leaves the occupant.
    page.editor->Undo();
    EXPECT_EQ(1, page.document->GetItemCount());
    Empty();
}

TEST_F(EditorClipboard, NothingOrBadDataPastesNothing) {
    Empty();
    SPage page;
    EXPECT_FALSE(page.editor->IsClipboardDataAvailable());
    page.editor->PasteFromClipboard();
    page.editor->PasteGraphicDocumentFromClipboardAndResize();
    EXPECT_EQ(0, page.document->GetItemCount());
    EXPECT_FALSE(page.editor->UndoAvailable());

    // The own format holding no archive, as another program might offer it.
    {
        ASSERT_TRUE(wxTheClipboard->Open());
        CDataObjectGraphicDocument* data = new CDataObjectGraphicDocument();
        // The length counts the nine characters without the terminating zero.
        data->SetData(9, "not a zip");
        FreeHeldClipboardData();
        wxTheClipboard->SetData(data);
        wxTheClipboard->Close();
    }
    // Availability goes by the format on offer, not by its content. The command is therefore
    // enabled here although both pastes then add nothing and record no undo step.
    EXPECT_TRUE(page.editor->IsClipboardDataAvailable());
    page.editor->PasteFromClipboard();
    page.editor->PasteGraphicDocumentFromClipboardAndResize();
    EXPECT_EQ(0, page.document->GetItemCount());
    EXPECT_FALSE(page.editor->UndoAvailable());
    Empty();
}

// Another program's picture, in each type such programs offer, pastes as a
// picture element kept as the bytes that came (a JPEG as that JPEG); Paste
// is on while it is offered. A type the program does not read turns Paste
// off; bytes that do not decode paste nothing and say why.
TEST_F(EditorClipboard, OtherProgramsPicturesPasteInEveryTypeTheyOffer) {
    struct SCase {
        char const* target;
        char const* file;
        // How ImageMagick makes it ("bmp3:" a BMP of the common header);
        // null: bytes given.
        char const* made;
        // The type the pasted picture must report. Zero marks a case in which no element may
        // appear, and also selects the hand-made bytes below.
        int type;
        // Whether Paste is on, and what is said.
        bool offered;
        // A part of the one message expected, or null when the paste must stay silent. The unread
        // type is silent, the damaged JPEG is not.
        char const* said;
    } const cases[] = {
        {"image/jpeg", "photo.jpg", "", wxBITMAP_TYPE_JPEG, true, nullptr},
        {"image/png", "drawing.png", "", wxBITMAP_TYPE_PNG, true, nullptr},
        {"image/gif", "drawing.gif", "", wxBITMAP_TYPE_GIF, true, nullptr},
        {"image/bmp", "drawing.bmp", "bmp3:", wxBITMAP_TYPE_BMP, true, nullptr},
        {"image/webp", "photo.webp", nullptr, 0, false, nullptr},
        {"image/jpeg", "damaged.jpg", nullptr, 0, true, "cannot be decoded"},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " " + c.file);
        Empty();
        std::string const file = m_folder.file(c.file);
        if (c.made != nullptr) {
            // The null test has to come first, because this adds the prefix to the path.
            // ImageMagick picks the format from the prefix or else from the file's extension.
            ASSERT_EQ(0, runTool({"convert", "-size", "30x20", "gradient:red-blue", c.made + file}));
        } else {
            // A JPEG's or a WebP's first bytes, then nothing a decoder takes.
            std::string const head = c.type == 0 && std::string(c.target) == "image/jpeg"
                                         ? std::string("\xFF\xD8\xFF\xE0", 4)
                                         : std::string("RIFF\x10\0\0\0WEBPVP8 ", 16);
            // Both heads are built with an explicit length, since the RIFF one contains zero bytes
            // at which a plain C string would end: 4 for the tag, 4 for the size and 8 for the
            // rest make 16.
            std::ofstream(file, std::ios::binary) << head << std::string(200, 'x');
        }
        std::string const bytes = BytesOfFile(file);
        CTool holder({"xclip", "-quiet", "-selection", "clipboard", "-t", c.target, "-i"},
                     m_folder.file("holder.txt"), file);
        ASSERT_TRUE(holder.Started());
        SPage page;
        // The state Paste shows comes when the owner's change is seen.
        ASSERT_TRUE(Until([&] {
            CTool::Serve();
            // Asks for the exact format rather than for the editor's paste state, because that
            // state stays off for the unread type and the wait would never end well.
            return CClipboard::Get()->DataAvailable(wxDataFormat(c.target));
        }, 10000));
        // Refreshed only once the new owner has been seen, so the two checks below speak of this
        // round's content.
        CClipboardWatch::Get()->Refresh();
        EXPECT_EQ(c.offered, CClipboardWatch::Get()->HasPasteData());
        EXPECT_EQ(c.offered, page.editor->IsClipboardDataAvailable());
        // Has to exist before the paste, whose messages it collects.
        CPromptScope prompts;
        page.editor->PasteFromClipboard();
        if (c.type != 0) {
            ASSERT_EQ(1, page.document->GetItemCount());
            zuvo::P<CGraphicElement> element = page.document->GetItem(0);
            ASSERT_EQ(GraphicTypeImage, element->GetType());
            PictureRef const picture = zuvo::cast<CGraphicImage>(static_cast<zuvo::IBase*>(element.get()))->GetPicture();
            ASSERT_TRUE(picture);
            EXPECT_EQ(c.type, picture->GetType());
            EXPECT_EQ(wxSize(30, 20), picture->GetSize());
            std::vector<char> kept;
            ASSERT_TRUE(picture->ReadBytes(kept));
            // Equal bytes rule out a second encoding, which an equal size and type would not: a
            // JPEG decoded and saved again would still be a 30 by 20 JPEG.
            EXPECT_EQ(bytes, std::string(kept.begin(), kept.end())) << "the bytes that came";
            EXPECT_TRUE(prompts.log.messages.empty());
        } else {
            EXPECT_EQ(0, page.document->GetItemCount());
            EXPECT_FALSE(page.editor->UndoAvailable());
            if (c.said == nullptr) {
                EXPECT_TRUE(prompts.log.messages.empty());
            } else {
                // Fatal, because the first message is read on the next line.
                ASSERT_EQ(1u, prompts.log.messages.size());
                EXPECT_NE(wxNOT_FOUND, prompts.log.messages[0].first.Find(c.said));
            }
        }
        // Taking the clipboard back ends the other program.
        CClipboard::Get()->CopyBitmap(wxBitmap(2, 2, 24));
        // Waiting here also keeps the rounds apart: the next one starts a new holder that writes
        // to the same holder.txt.
        EXPECT_EQ(0, holder.Wait(10000));
    }
    Empty();
}

TEST_F(EditorClipboard, CutEmptiesTheSelectionAndPastesBack) {
    SPage page;
    zuvo::P<CGraphicText> text = Text(page.document.get(), SPoint(50, 50), "Cut me");
    page.Select({text.get()});
    page.Take();
    wxCommandEvent event(wxEVT_MENU, 0);
    page.editor->OnSelectionCut(event);
    EXPECT_EQ(0, page.document->GetItemCount());
    EXPECT_EQ(0, page.editor->GetSelectedCount());
    std::vector<std::string> const log = page.Take();
    EXPECT_TRUE(Has(log, "document"));
    // The selection is empty after the cut, yet no "selection" event is reported for it, only the
    // change of the document.
    EXPECT_FALSE(Has(log, "selection"));
    EXPECT_EQ("Cut Element", page.editor->GetUndoOperation()->GetName());
    EXPECT_EQ("Cut me", Read("UTF8_STRING"));
    page.editor->PasteFromClipboard();
    ASSERT_EQ(1, page.document->GetItemCount());
    ExpectNearlyAt(SPoint(50, 50), page.document->GetItem(0)->GetCenter());
    // The first undo takes back the paste, the second the cut. The check after them compares
    // pointers, so the original element must return, not the pasted copy.
    page.editor->Undo();
    page.editor->Undo();
    EXPECT_EQ(text.get(), page.document->GetItem(0).get()) << "undo brings the cut element back";
    Empty();
}

namespace {

// A photo's bytes as a camera gives them, or a flat drawing's as PNG.
std::shared_ptr<std::vector<char> const> PictureBytes(bool photo) {
    int const w = photo ? 640 : 300;
    int const h = photo ? 480 : 200;
    wxImage image(w, h);
    // A fixed start value makes the noise, and with it the test data, the same on every run.
    unsigned state = 7;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            state = state * 1103515245u + 12345u;
            // Takes the top eight bits of the state, since the low bits of such a generator repeat
            // after a short period. The result lies in 0 to 63, and a drawing gets 0 throughout.
            unsigned const noise = photo ? (state >> 24) % 64 : 0;
            // The remainder keeps each channel within a byte. At x = 639 with noise 63 the red is
            // 213 + 63 = 276, which wraps to 20.
            image.SetRGB(x, y, (x / 3 + noise) % 256, (y / 2 + noise) % 256, x < w / 2 ? 40 : 220);
        }
    wxMemoryOutputStream out;
    if (photo) image.SetOption(wxIMAGE_OPTION_QUALITY, 90);
    EXPECT_TRUE(image.SaveFile(out, photo ? wxBITMAP_TYPE_JPEG : wxBITMAP_TYPE_PNG));
    auto bytes = std::make_shared<std::vector<char>>(static_cast<size_t>(out.GetLength()));
    out.CopyTo(bytes->data(), bytes->size());
    return bytes;
}

} // namespace

// A picture copied is put on the clipboard as its own bytes, nothing decoded;
// other programs get a PNG made when they ask. Pasted again and again, into
// another page and back, and duplicated, every element shows the one
// picture: a save stores it once, as its bytes.
TEST_F(EditorClipboard, APictureCopiedPastedAndDuplicatedStaysOnePictureOfItsBytes) {
    struct SCase {
        bool photo;
        char const* entry;
    } const cases[] = {{true, "image0.jpg"}, {false, "image0.png"}};
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.entry);
        std::shared_ptr<std::vector<char> const> const bytes = PictureBytes(c.photo);
        PictureRef const picture = CPicture::OfBytes(bytes);
        // Checked up front, so that a later failure points at the clipboard path and not at the
        // test's own bytes.
        ASSERT_TRUE(picture && picture->Decodes());
        SPage page;
        zuvo::P<CGraphicImage> image = zuvo::newObj<CGraphicImage>();
        image->SetSize(SSize(40, 30));
        image->SetCenter(SPoint(60, 50));
        image->SetPicture(picture);
        page.document->Add(image.get());
        page.Select({image.get()});
        // The page painted first: its paints decode the level they show, once.
        page.editor->Refresh(false);
        page.editor->Update();
        Until([&] { return !page.editor->IsDrawnInPart(); }, 30000);
        // Taken after painting has finished. A paint still under way could decode during the copy
        // and spoil the comparison below.
        int const painted = picture->GetDecodeCount();
        page.editor->CopySelectionToClipboard();
        EXPECT_EQ(painted, picture->GetDecodeCount()) << "a copy decodes nothing";
        std::map<std::string, std::string> const own = ZipEntryBytes(Read("quillory.graphics.graphic-document"));
        // Fatal, because at() on the next line throws when the entry is missing.
        ASSERT_EQ(1u, own.count(c.entry));
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), own.at(c.entry)) << "the picture's own bytes";

        // Another program asks for the PNG: a PNG is its own bytes, a JPEG
        // decoded and encoded then.
        std::string const png = Read("image/png");
        // An upper limit: at most one more decode for the JPEG and none for the PNG. With two
        // decodes after painting, the JPEG may reach three.
        EXPECT_GE(painted + (c.photo ? 1 : 0), picture->GetDecodeCount());
        if (!c.photo) {
            EXPECT_EQ(std::string(bytes->begin(), bytes->end()), png);
        }
        // The stream reads the string's memory in place, so png has to outlive it.
        wxMemoryInputStream in(png.data(), png.size());
        wxImage const offered(in, wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(offered.IsOk());
        EXPECT_EQ(picture->GetSize(), offered.GetSize());

        for (int n = 0; n < 15; ++n) page.editor->PasteFromClipboard();
        page.Select({image.get()});
        page.editor->DuplicateSelection();
        // Into another page, copied there and pasted back.
        SPage other;
        other.editor->PasteFromClipboard();
        ASSERT_EQ(1, other.document->GetItemCount());
        other.Select({other.document->GetItem(0).get()});
        other.editor->CopySelectionToClipboard();
        page.editor->PasteFromClipboard();
        // The original, 15 pastes, one duplicate and the one pasted back from the other page make
        // 18.
        ASSERT_EQ(18, page.document->GetItemCount());
        for (int n = 0; n < page.document->GetItemCount(); ++n) {
            auto* shown = dynamic_cast<CGraphicImage*>(page.document->GetItem(n).get());
            ASSERT_NE(nullptr, shown);
            // Compares the picture objects themselves, not their content. Even a trip through the
            // clipboard and another page must lead back to the same object.
            EXPECT_EQ(picture.get(), shown->GetPicture().get()) << "element " << n;
        }
        std::string const saved = SavedZip(page.document.get());
        std::map<std::string, std::string> const entries = ZipEntryBytes(saved);
        ASSERT_EQ(2u, entries.size()) << "one picture entry beside the document";
        ASSERT_EQ(1u, entries.count(c.entry));
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), entries.at(c.entry));
        // Leaves a tenth for the archive's own overhead. With a photo of 100000 bytes and a
        // document of 5000 the limit is 115500, which a second copy of the photo would far exceed.
        EXPECT_LE(saved.size(), 1.1 * (bytes->size() + entries.at("project.xml").size()));
    }
}

// Uses no fixture, as the body checks only the document, the selection, the undo steps and the
// reported events.
TEST(EditorDuplicate, CopiesGoAlongTheDiagonal) {
    SPage page;
    zuvo::P<CGraphicText> first = zuvo::newObj<CGraphicText>();
    first->SetSize(SSize(10, 10));
    first->SetCenter(SPoint(50, 50));
    first->SetRawText("Twice", true);
    first->SetContentId("$title");
    first->SetTag("front");
    page.document->Add(first.get());
    page.Select({first.get()});
    page.Take();
    wxCommandEvent event(wxEVT_MENU, 0);
    page.editor->OnSelectionDuplicate(event);
    ASSERT_EQ(2, page.document->GetItemCount());
    zuvo::P<CGraphicElement> copy = page.document->GetItem(1);
    // The copy lies 10 further in both directions than the original at (50, 50).
    ExpectNearlyAt(SPoint(60, 60), copy->GetCenter());
    EXPECT_EQ("$title", copy->GetContentId());
    EXPECT_TRUE(copy->HasTag("front"));
    EXPECT_EQ("Twice", zuvo::cast<CGraphicText>(static_cast<zuvo::IBase*>(copy.get()))->GetRawText());
    EXPECT_EQ(copy.get(), page.editor->GetSelected(0).get());
    EXPECT_EQ("Duplicate", page.editor->GetUndoOperation()->GetName());
    std::vector<std::string> const log = page.Take();
    EXPECT_TRUE(Has(log, "selection"));
    EXPECT_FALSE(Has(log, "new"));

    page.Select({first.get()});
    page.editor->DuplicateSelection();
    ASSERT_EQ(3, page.document->GetItemCount());
    // Duplicating the first element again would land on (60, 60), where the first copy already is,
    // so the new one goes a step further to (70, 70).
    ExpectNearlyAt(SPoint(70, 70), page.document->GetItem(2)->GetCenter());
    // Each duplicate is a step of its own, so two undos are needed to get back to the one element.
    page.editor->Undo();
    page.editor->Undo();
    EXPECT_EQ(1, page.document->GetItemCount());
}
