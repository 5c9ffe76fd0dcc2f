// The rich-text editor: loading a buffer starts afresh, saving gives an
// independent copy, text in the background colour is drawn with a halo, and
// another program's picture is pasted as the clipboard's readers take it;
// Paste's state never waits for the clipboard's owner.
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/sizer.h>
#include <wx/timer.h>

#include "graphics/ClipboardTool.h"
#include "graphics/clipboard/Clipboard.h"
#include "graphics/clipboard/ClipboardWatch.h"
#include "graphics/dialogs/DialogTools.h"
#include "graphics/dialogs/PasteState.h"
#include "graphics/dialogs/RichTextCtrl.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/richtext/RichTextPicture.h"
#include "graphics/richtext/RichTextTools.h"
#include "support/picture_files.h"
#include "support/temp_folder.h"
#include "wxutil/PictureInput.h"

using graphics::components::CRichTextCtrl;

namespace {

class RichTextCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "rich text", wxPoint(40, 40), wxSize(300, 160));
        ctrl = new CRichTextCtrl(frame, 1231, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxVSCROLL | wxHSCROLL | wxWANTS_CHARS, wxDefaultValidator, wxTextCtrlNameStr);
    }
    void TearDown() override {
        if (frame != nullptr) frame->Destroy();
        wxTheApp->Yield(true);
    }

    wxFrame* frame = nullptr;
    CRichTextCtrl* ctrl = nullptr;
};

// One paragraph of one run of the text, an empty text too.
std::unique_ptr<wxRichTextBuffer> OneRunBuffer(wxString const& text, wxRichTextAttr const* attr = nullptr) {
    auto buffer = std::make_unique<wxRichTextBuffer>();
    graphicstest::AddRun(graphicstest::AddParagraph(*buffer), text, attr);
    return buffer;
}

TEST_F(RichTextCtrlTest, LoadingAnEmptyBufferStartsAfresh) {
    ctrl->WriteText("typed before");
    ASSERT_TRUE(ctrl->CanUndo());
    wxRichTextBuffer empty;
    EXPECT_TRUE(ctrl->LoadBuffer(empty));
    EXPECT_EQ("", ctrl->GetValue());
    EXPECT_EQ(0, ctrl->GetInsertionPoint());
    EXPECT_FALSE(ctrl->IsModified());
    EXPECT_FALSE(ctrl->CanUndo());
    EXPECT_FALSE(ctrl->CanRedo());
}

TEST_F(RichTextCtrlTest, ASecondLoadReplacesAllAndIsNotModified) {
    ctrl->LoadBuffer(*OneRunBuffer("first text"));
    ctrl->SetInsertionPointEnd();
    ctrl->WriteText(" more");
    EXPECT_TRUE(ctrl->IsModified());
    ctrl->LoadBuffer(*OneRunBuffer("second"));
    EXPECT_EQ("second", ctrl->GetValue());
    EXPECT_FALSE(ctrl->IsModified());
    EXPECT_FALSE(ctrl->CanUndo());
    EXPECT_EQ(0, ctrl->GetInsertionPoint());
}

TEST_F(RichTextCtrlTest, TheLoadedBuffersStyleSheetReplacesTheControls) {
    wxRichTextStyleSheet own;
    wxRichTextStyleSheet loaded;
    ctrl->GetBuffer().SetStyleSheet(&own);
    auto buffer = OneRunBuffer("x");
    buffer->SetStyleSheet(&loaded);
    ctrl->LoadBuffer(*buffer);
    EXPECT_EQ(&loaded, ctrl->GetBuffer().GetStyleSheet());
    wxRichTextBuffer without;
    ctrl->LoadBuffer(without);
    EXPECT_EQ(nullptr, ctrl->GetBuffer().GetStyleSheet());
    EXPECT_EQ(&loaded, buffer->GetStyleSheet());
}

TEST_F(RichTextCtrlTest, SaveGivesACopyThatOutlivesTheControl) {
    wxRichTextAttr red;
    red.SetTextColour(*wxRED);
    ctrl->LoadBuffer(*OneRunBuffer("red text", &red));
    std::string expected = graphicstest::SaveXml(ctrl->GetBuffer());
    wxRichTextBuffer saved;
    graphicstest::AddRun(graphicstest::AddParagraph(saved), "old content");
    ctrl->SaveBuffer(saved);
    frame->Destroy();
    frame = nullptr;
    wxTheApp->Yield(true);
    EXPECT_EQ("red text", saved.GetText());
    EXPECT_EQ(expected, graphicstest::SaveXml(saved));
    EXPECT_FALSE(saved.GetCommandProcessor()->CanUndo());
}

// Whether some pixel of the image lies within one step of the grey.
bool HasGrey(wxImage const& image, int grey) {
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            if (std::abs(r - grey) <= 1 && std::abs(g - grey) <= 1 && std::abs(b - grey) <= 1) return true;
        }
    return false;
}

TEST_F(RichTextCtrlTest, TextInTheBackgroundColourGetsAHalo) {
    dialogtest::CPointerLock lock;
    struct SCase {
        wxColour colour;
        int halo;
        char const* name;
    } const cases[] = {{*wxWHITE, 127, "richtext-white-on-white"}, {*wxBLACK, 255, "richtext-black-on-black"}};
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(ctrl, 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->Show();
    ASSERT_TRUE(dialogtest::Until([&] { return x11test::IsOnScreen(frame->GetHandle()); }));
    for (SCase const& c : cases) {
        wxRichTextAttr attr;
        attr.SetTextColour(c.colour);
        attr.SetFontSize(28);
        attr.SetFontWeight(wxFONTWEIGHT_BOLD);
        ctrl->SetBackgroundColour(c.colour);
        ctrl->LoadBuffer(*OneRunBuffer("HALO", &attr));
        // Until the painted halo is on screen: on a loaded display the paint
        // may come late, or another test's window may cover ours for a while.
        bool halo = false;
        bool shotOk = true;
        dialogtest::Until([&] {
            frame->Raise();
            ctrl->Refresh();
            ctrl->Update();
            dialogtest::Settle(5);
            wxImage shot = dialogtest::Screenshot(frame, c.name);
            shotOk = shot.IsOk();
            if (!shotOk) return true;
            // Only the editor's text area counts.
            wxPoint at = ctrl->GetScreenPosition() - frame->GetScreenPosition();
            wxRect area(at, wxSize(200, 60));
            area.Intersect(wxRect(shot.GetSize()));
            halo = !area.IsEmpty() && HasGrey(shot.GetSubImage(area), c.halo);
            return halo;
        });
        ASSERT_TRUE(shotOk) << c.name;
        EXPECT_TRUE(halo) << c.name;
    }
}

} // namespace

namespace {

// The first picture of the control's text; null without one.
wxRichTextImage* FirstPicture(CRichTextCtrl& ctrl) {
    wxRichTextObjectList const& paragraphs = ctrl.GetBuffer().GetChildren();
    for (wxRichTextObjectList::compatibility_iterator p = paragraphs.GetFirst(); p; p = p->GetNext()) {
        auto* paragraph = dynamic_cast<wxRichTextParagraph*>(p->GetData());
        if (paragraph == nullptr) continue;
        for (wxRichTextObjectList::compatibility_iterator c = paragraph->GetChildren().GetFirst(); c; c = c->GetNext())
            if (auto* picture = dynamic_cast<wxRichTextImage*>(c->GetData())) return picture;
    }
    return nullptr;
}

} // namespace

// Another program's picture pasted into the text is read as the clipboard's
// other pictures are: one of more pixels than a picture may have (200 MiB
// of pixels in a PNG of 200 KB) is not pasted. wxWidgets' paste gave it to
// its PNG handler as it came.
TEST_F(RichTextCtrlTest, APastedPictureIsReadAsPicturesFromOutsideAre) {
    graphicstest::CClipboardLock turn;
    testsupport::CTempFolder const scratch("richtext-paste");
    ASSERT_FALSE(scratch.path().empty());
    struct {
        char const* what;
        std::string png;
        bool pasted;
    } const cases[] = {
        {"5 x 4", picturetest::GreyPng(5, 4), true},
        {"8200 x 8200", picturetest::GreyPng(8200, 8200), false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // Let go of the clipboard first: what this process holds answers too.
        ASSERT_TRUE(wxTheClipboard->Open());
        graphics::FreeHeldClipboardData();
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
        std::string const input = scratch.path() + "/picture.png";
        ASSERT_TRUE(picturetest::WriteFile(input, c.png));
        graphicstest::CTool holder({"xclip", "-quiet", "-selection", "clipboard", "-t", "image/png", "-i"},
                                   scratch.path() + "/holder.txt", input);
        ASSERT_TRUE(holder.Started());
        ASSERT_TRUE(dialogtest::Until([] {
            graphicstest::CTool::Serve();
            wxClipboardLocker open;
            if (!open) return false;
            return wxTheClipboard->IsSupported(wxDF_BITMAP);
        }));
        ctrl->LoadBuffer(*OneRunBuffer("text"));
        ctrl->SetInsertionPointEnd();
        ASSERT_TRUE(ctrl->CanPaste());
        dialogtest::CMessageBoxes boxes;
        ctrl->Paste();
        wxRichTextImage* picture = FirstPicture(*ctrl);
        EXPECT_EQ(c.pasted, picture != nullptr);
        EXPECT_EQ("text", ctrl->GetValue().Left(4));
        // One not pasted says why: its size.
        ASSERT_EQ(c.pasted ? 0u : 1u, boxes.shown.size());
        if (!c.pasted) {
            EXPECT_NE(wxNOT_FOUND, boxes.shown[0].Find("8200")) << boxes.shown[0];
        }
        if (picture != nullptr) {
            wxRichTextImageBlock const& block = picture->GetImageBlock();
            wxutil::SPicture const decoded = wxutil::DecodePicture(block.GetData(), block.GetDataSize());
            EXPECT_EQ(wxSize(5, 4), decoded.image.GetSize());
            EXPECT_TRUE(ctrl->CanUndo());
            // The PNG as it came, not decoded and encoded again.
            EXPECT_EQ(wxBITMAP_TYPE_PNG, block.GetImageType());
            EXPECT_EQ(c.png, std::string(reinterpret_cast<char const*>(block.GetData()), block.GetDataSize()));
        }
        // Taking the clipboard back ends the other program.
        graphics::CClipboard::Get()->CopyBitmap(wxBitmap(2, 2));
        EXPECT_EQ(0, holder.Wait(10000));
        std::remove(input.c_str());
        std::remove((scratch.path() + "/holder.txt").c_str());
    }
}

// Another program's picture in each type such programs offer pastes into
// the text: a JPEG, a PNG and a BMP as their bytes, a GIF as the PNG of its
// pixels; a type the program does not read leaves Paste off, and bytes that
// do not decode say so.
TEST_F(RichTextCtrlTest, OtherProgramsPicturesPasteInEveryTypeTheyOffer) {
    graphicstest::CClipboardLock turn;
    testsupport::CTempFolder const scratch("richtext-types");
    ASSERT_FALSE(scratch.path().empty());
    struct {
        char const* target;
        char const* file;
        char const* made;
        // The block's type, 0 when nothing may be pasted; whether it holds
        // the bytes that came.
        int type;
        bool same;
    } const cases[] = {
        {"image/jpeg", "photo.jpg", "", wxBITMAP_TYPE_JPEG, true},
        {"image/png", "drawing.png", "", wxBITMAP_TYPE_PNG, true},
        {"image/bmp", "drawing.bmp", "bmp3:", wxBITMAP_TYPE_BMP, true},
        {"image/gif", "drawing.gif", "", wxBITMAP_TYPE_PNG, false},
        {"image/webp", "drawing.png", "", 0, false},
        {"image/jpeg", "damaged.jpg", nullptr, 0, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.target);
        ASSERT_TRUE(wxTheClipboard->Open());
        graphics::FreeHeldClipboardData();
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
        std::string const input = scratch.path() + "/" + c.file;
        if (c.made != nullptr) {
            ASSERT_EQ(0, graphicstest::runTool({"convert", "-size", "30x20", "gradient:red-blue", c.made + input}));
        } else {
            // A JPEG's first bytes, then nothing a decoder takes.
            std::ofstream(input, std::ios::binary) << std::string("\xFF\xD8\xFF\xE0", 4) << std::string(200, 'x');
        }
        std::string bytes;
        {
            std::ifstream in(input, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        graphicstest::CTool holder({"xclip", "-quiet", "-selection", "clipboard", "-t", c.target, "-i"},
                                   scratch.path() + "/holder.txt", input);
        ASSERT_TRUE(holder.Started());
        ASSERT_TRUE(dialogtest::Until([&c] {
            graphicstest::CTool::Serve();
            return graphics::CClipboard::Get()->DataAvailable(wxDataFormat(c.target));
        }));
        ctrl->LoadBuffer(*OneRunBuffer("text"));
        ctrl->SetInsertionPointEnd();
        // Paste is on while a picture is offered; one that does not decode
        // says why.
        bool const damaged = c.made == nullptr;
        EXPECT_EQ(c.type != 0 || damaged, ctrl->CanPaste());
        dialogtest::CMessageBoxes boxes;
        ctrl->Paste();
        wxRichTextImage* picture = FirstPicture(*ctrl);
        EXPECT_EQ(c.type != 0, picture != nullptr);
        ASSERT_EQ(damaged ? 1u : 0u, boxes.shown.size());
        if (damaged) {
            EXPECT_NE(wxNOT_FOUND, boxes.shown[0].Find("cannot be decoded")) << boxes.shown[0];
        }
        if (picture != nullptr) {
            wxRichTextImageBlock const& block = picture->GetImageBlock();
            EXPECT_EQ(c.type, block.GetImageType());
            std::string const held(reinterpret_cast<char const*>(block.GetData()), block.GetDataSize());
            EXPECT_EQ(c.same, held == bytes);
            wxutil::SPicture const decoded = wxutil::DecodePicture(held.data(), held.size());
            ASSERT_TRUE(decoded.image.IsOk());
            EXPECT_EQ(wxSize(30, 20), decoded.image.GetSize());
            // Red at the top, blue at the bottom, as it came.
            EXPECT_GT(decoded.image.GetRed(0, 0), 200);
            EXPECT_GT(decoded.image.GetBlue(15, 19), 200);
        }
        graphics::CClipboard::Get()->CopyBitmap(wxBitmap(2, 2));
        EXPECT_EQ(0, holder.Wait(10000));
        std::remove(input.c_str());
        std::remove((scratch.path() + "/holder.txt").c_str());
    }
}

// The picture of the program's own document of one image goes into the text
// as stored: a JPEG as that JPEG, one picture with the element's, and so
// after the text's copy is saved and read again.
TEST_F(RichTextCtrlTest, AnImageCopiedInTheProgramPastesAsItsOwnBytes) {
    graphicstest::CClipboardLock turn;
    picturetest::InstallHandlers();
    wxImage photo(48, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x) photo.SetRGB(x, y, x * 5, y * 7, (x * y) % 256);
    wxMemoryOutputStream out;
    ASSERT_TRUE(photo.SaveFile(out, wxBITMAP_TYPE_JPEG));
    auto jpeg = std::make_shared<std::vector<char>>(static_cast<size_t>(out.GetLength()));
    out.CopyTo(jpeg->data(), jpeg->size());
    graphics::PictureRef const picture = graphics::CPicture::OfBytes(jpeg);
    zuvo::P<graphics::CGraphicDocument> document = zuvo::newObj<graphics::CGraphicDocument>();
    zuvo::P<graphics::CGraphicImage> image = zuvo::newObj<graphics::CGraphicImage>();
    image->SetSize(graphics::SSize(20, 20));
    image->SetPicture(picture);
    document->Add(image.get());
    graphics::CClipboard::Get()->CopyGraphicDocument(document.get());
    ctrl->LoadBuffer(*OneRunBuffer("text"));
    ctrl->SetInsertionPointEnd();
    ASSERT_TRUE(ctrl->CanPaste());
    ctrl->Paste();
    wxRichTextImage* pasted = FirstPicture(*ctrl);
    ASSERT_NE(nullptr, pasted);
    wxRichTextImageBlock const& block = pasted->GetImageBlock();
    EXPECT_EQ(wxBITMAP_TYPE_JPEG, block.GetImageType());
    EXPECT_EQ(std::string(jpeg->begin(), jpeg->end()),
              std::string(reinterpret_cast<char const*>(block.GetData()), block.GetDataSize()));
    wxRichTextBuffer saved;
    ctrl->SaveBuffer(saved);
    graphics::CRichTextPicture* kept = nullptr;
    for (auto p = saved.GetChildren().GetFirst(); p; p = p->GetNext()) {
        auto* paragraph = dynamic_cast<wxRichTextParagraph*>(p->GetData());
        for (auto c = paragraph->GetChildren().GetFirst(); c && kept == nullptr; c = c->GetNext())
            kept = dynamic_cast<graphics::CRichTextPicture*>(c->GetData());
    }
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(picture.get(), kept->GetPicture().get()) << "one picture with the element's";
    EXPECT_LE(picture->GetDecodeCount(), 1) << "decoded once at most";
    ASSERT_TRUE(wxTheClipboard->Open());
    graphics::FreeHeldClipboardData();
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
}

// Paste's state comes from the clipboard as last seen: an owner that stopped
// answering holds nothing up (wxWidgets' own check waited for it in a loop
// of its own, half a minute a question, drawing nothing meanwhile).
TEST_F(RichTextCtrlTest, PastesStateNeverWaitsForTheClipboardsOwner) {
    graphicstest::CClipboardLock turn;
    testsupport::CTempFolder const scratch("richtext-owner");
    graphicstest::CStoppedTextOwner const owner(scratch.path());
    ASSERT_TRUE(owner.Ready());
    wxUpdateUIEvent update(wxID_PASTE);
    EXPECT_FALSE(graphicstest::RunsALoop([&] { ctrl->ProcessWindowEvent(update); }));
    EXPECT_TRUE(update.GetSetEnabled());
    EXPECT_TRUE(update.GetEnabled());
    ctrl->SetEditable(false);
    wxUpdateUIEvent readOnly(wxID_PASTE);
    ctrl->ProcessWindowEvent(readOnly);
    EXPECT_FALSE(readOnly.GetEnabled());
}
