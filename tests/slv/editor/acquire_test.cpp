// The image acquisition dialog: state without an image, the clipboard, its
// size over the main window, no scanner, cropping, rotating, scanned sizes,
// recent images and shading.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcmemory.h>
#include <wx/timer.h>
#include <wx/xrc/xmlres.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "AcquireFixtures.h"
#include "EditorFixtures.h"
#include "graphics/clipboard/Clipboard.h"
#include "graphics/clipboard/ClipboardWatch.h"
#include "slv/acquire/AcquireImageDialog.h"
#include "slv/imagesources/RecentImagesManager.h"
#include "slv/imagesources/ScanManager.h"
#include "support/picture_files.h"
#include "support/x11_windows.h"

using editortest::CDialogAnswers;
using slv::CAcquireImageDialog;
using acquiretest::Plain;

namespace {

// Runs DoModal and presses the button of that name once the dialog runs.
wxBitmap* RunAndPress(CAcquireImageDialog* dialog, char const* button) {
    wxTheApp->CallAfter([dialog, button] {
        wxCommandEvent click(wxEVT_BUTTON, XRCID(button));
        dialog->GetEventHandler()->ProcessEvent(click);
    });
    return dialog->DoModal();
}

bool Enabled(CAcquireImageDialog* dialog, int id) {
    wxUpdateUIEvent update(id);
    update.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(update);
    return !update.GetSetEnabled() || update.GetEnabled();
}

int Recent() {
    return slv::CRecentImagesManager::getGlobalInstance()->GetBitmapCount();
}

// The window's size on the screen with the window manager's frame, as the X
// server has it; 0 x 0 while it is not shown there.
wxSize OuterSizeOnScreen(wxWindow* window) {
    int x = 0, y = 0, width = 0, height = 0;
    return x11test::OuterRectOnScreen(window->GetHandle(), x, y, width, height) ? wxSize(width, height) : wxSize();
}

// Runs the dialog until the window manager has framed it at 600 x 450 (at
// most half a minute), then cancels it: it takes that size with its frame,
// on the screen as for wxWidgets, whose size counts the frame it expects
// from the show on.
void ExpectShownAt600x450(CAcquireImageDialog* dialog) {
    wxSize onScreen, size;
    wxLongLong const start = wxGetLocalTimeMillis();
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        onScreen = OuterSizeOnScreen(dialog);
        size = dialog->GetSize();
        if ((onScreen != wxSize(600, 450) || size != onScreen) && wxGetLocalTimeMillis() - start < 30000) return;
        watch.Stop();
        wxCommandEvent cancel(wxEVT_BUTTON, XRCID("CancelButton"));
        dialog->GetEventHandler()->ProcessEvent(cancel);
    });
    watch.Start(20);
    EXPECT_EQ(dialog->DoModal(), nullptr);
    EXPECT_EQ(onScreen, wxSize(600, 450));
    EXPECT_EQ(size, wxSize(600, 450));
}

} // namespace

TEST(Acquire, EmptyDialogHasNoImageAndNothingToConfirm) {
    auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
    EXPECT_EQ(dialog->GetTitle(), "Acquire Image");
    EXPECT_EQ(dialog->GetView()->GetStatusText(), "No Image acquired");
    EXPECT_FALSE(Enabled(dialog, XRCID("ReadyButton")));
    for (int id : {5221, 5226, 5222, 5223}) EXPECT_FALSE(Enabled(dialog, id)) << id;
    dialog->SetBitmap(Plain(40, 30), false);
    EXPECT_TRUE(dialog->GetView()->GetStatusText().empty());
    EXPECT_TRUE(Enabled(dialog, XRCID("ReadyButton")));
    for (int id : {5221, 5226, 5222, 5223}) EXPECT_TRUE(Enabled(dialog, id)) << id;
    int const before = Recent();
    // The first window of the process: wxWidgets asks the window manager for
    // its frame before it shows it.
    ExpectShownAt600x450(dialog);
    EXPECT_EQ(Recent(), before);
    dialog->Destroy();
}

// "From Clipboard" follows what the clipboard offers as the clipboard watch
// keeps it, learning it without waiting: the dialog's update does not ask the
// X server at every idle time (waiting for that answer runs the events that
// come meanwhile, a key that opens the file chooser among them).
TEST(Acquire, FromClipboardFollowsTheClipboardAsTheWatchKeepsIt) {
    graphics::components::CClipboardWatch* watch = graphics::components::CClipboardWatch::Get();
    auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
    int const button = XRCID("FromClipboardButton");
    graphics::CClipboard::Get()->CopyBitmap(Plain(4, 4));
    EXPECT_TRUE(editortest::SpinUntil([&] { return watch->HasBitmap(); }, 10000));
    EXPECT_TRUE(Enabled(dialog, button));
    // Enabled, its letter is its own: one it shared with "Cancel" only moved
    // the keyboard between the two.
    dialog->Show();
    wxWindow* from = dialog->FindWindow(button);
    ASSERT_NE(from, nullptr);
    EXPECT_TRUE(editortest::SpinUntil(
        [&] { return x11test::IsOnScreen(from->GetHandle()) && Enabled(dialog, button) && from->IsEnabled(); },
        30000));
    EXPECT_EQ(x11test::SharedMnemonics(dialog->GetHandle()), std::vector<std::string>());
    dialog->Hide();
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject("no picture"));
        wxTheClipboard->Flush();
        wxTheClipboard->Close();
    }
    EXPECT_TRUE(editortest::SpinUntil([&] { return !watch->HasBitmap(); }, 10000));
    int const updates = watch->GetUpdateCount();
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(Enabled(dialog, button));
    EXPECT_EQ(watch->GetUpdateCount(), updates);
    dialog->Destroy();
}

// Over the program's main window, a resizable frame: wxWidgets takes that
// frame's border, whose bottom edge the dialog does not get, and shows the
// dialog at once; the window manager's frame comes later.
TEST(Acquire, OverTheMainWindowItKeepsItsSize) {
    editortest::CTestWizard wizard;
    wxFrame* main = wizard.frame;
    ASSERT_TRUE(editortest::SpinUntil(
        [main] { return x11test::IsOnScreen(main->GetHandle()) && main->GetSize() != main->GetClientSize(); },
        30000));
    auto* dialog = new CAcquireImageDialog(&wizard, main);
    ExpectShownAt600x450(dialog);
    dialog->Destroy();
}

// There is no scanner back-end: the editor page has no Acquire button even
// with the capability, the dialog hides its scanner buttons, and a scan or a
// source choice asked for anyway opens nothing and leaves the dialog as it was.
TEST(Acquire, WithoutAScannerNothingOffersScanning) {
    slv::CScanManager* manager = slv::CScanManager::getGlobalInstance().get();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->IsScanPossible());
    {
        editortest::SPage p(0xff000);
        EXPECT_EQ(p.page->FindWindow(slv::ID_EDITORPANEL_ACQUIRE), nullptr);
    }

    auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
    CDialogAnswers answers;
    std::map<std::string, bool> shown;
    bool scanning = true;
    bool sourcesEnabled = false;
    wxTheApp->CallAfter([&] {
        for (char const* name : {"ScanButton", "SelectSourceButton", "FromFileButton", "FromInternetButton"}) {
            wxWindow* button = dialog->FindWindow(XRCID(name));
            shown[name] = button != nullptr && button->IsShown();
        }
        for (char const* name : {"SelectSourceButton", "ScanButton"}) {
            wxCommandEvent click(wxEVT_BUTTON, XRCID(name));
            dialog->GetEventHandler()->ProcessEvent(click);
        }
        scanning = dialog->IsScanning();
        sourcesEnabled = Enabled(dialog, XRCID("FromFileButton")) && Enabled(dialog, XRCID("FromInternetButton"));
        EXPECT_FALSE(manager->SelectSource(dialog));
        wxCommandEvent cancel(wxEVT_BUTTON, XRCID("CancelButton"));
        dialog->GetEventHandler()->ProcessEvent(cancel);
    });
    EXPECT_EQ(dialog->DoModal(), nullptr);
    EXPECT_EQ((std::map<std::string, bool>{{"ScanButton", false},
                                           {"SelectSourceButton", false},
                                           {"FromFileButton", true},
                                           {"FromInternetButton", true}}),
              shown);
    EXPECT_FALSE(scanning);
    EXPECT_TRUE(sourcesEnabled);
    EXPECT_TRUE(answers.titles.empty());
    EXPECT_EQ(dialog->GetAcquiredBitmap(), nullptr);
    dialog->Destroy();
}

TEST(Acquire, ReadyUntouchedGivesTheAcquiredBitmapItselfAndRemembersItOnce) {
    auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
    dialog->SetBitmap(Plain(64, 48), false);
    int const before = Recent();
    wxBitmap* result = RunAndPress(dialog, "ReadyButton");
    EXPECT_EQ(result, dialog->GetAcquiredBitmap());
    EXPECT_EQ(Recent(), before + 1);
    dialog->Destroy();
}

TEST(Acquire, CropTruncatesAndStaysInsideTheBitmap) {
    struct SCase {
        graphics::SRect frame;
        wxSize expected;
    } const cases[] = {
        {{0, 0, 639.6, 480}, {639, 480}},
        {{10.7, 20.2, 100.9, 50.5}, {100, 50}},
        // Beyond the bitmap: clamped.
        {{600, 400, 100, 100}, {40, 80}},
    };
    for (SCase const& c : cases) {
        auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
        dialog->SetBitmap(Plain(640, 480), false);
        graphics::SRect const image = dialog->GetImageElement()->GetBoundingRect();
        dialog->GetCropFrame()->SetSize(graphics::SSize(c.frame.width, c.frame.height));
        dialog->GetCropFrame()->SetPosition(graphics::SPoint(image.x + c.frame.x, image.y + c.frame.y));
        wxBitmap* result = RunAndPress(dialog, "ReadyButton");
        ASSERT_NE(result, nullptr);
        EXPECT_NE(result, dialog->GetAcquiredBitmap());
        EXPECT_EQ(result->GetSize(), c.expected);
        dialog->Destroy();
    }
}

// A file's picture is kept as the file's bytes through Ready and in the
// recent images, not encoded again; a crop is encoded once, as a PNG where
// the file was lossless (the pixels cropped, unchanged).
TEST(Acquire, AFilesPictureKeepsItsBytesAndACropIsEncodedAsItsKind) {
    struct SCase {
        char const* name;
        wxBitmapType type;
        bool crop;
    } const cases[] = {
        {"photo.jpg", wxBITMAP_TYPE_JPEG, false},
        {"drawing.png", wxBITMAP_TYPE_PNG, false},
        {"photo-cut.jpg", wxBITMAP_TYPE_JPEG, true},
        {"drawing-cut.png", wxBITMAP_TYPE_PNG, true},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const bytes = picturetest::Encoded(64, 48, c.type);
        std::string const path = acquiretest::Scratch(c.name);
        ASSERT_TRUE(picturetest::WriteFile(path, bytes));
        auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
        ASSERT_TRUE(dialog->LoadImageFile(wxString::FromUTF8(path)));
        if (c.crop) {
            graphics::SRect const image = dialog->GetImageElement()->GetBoundingRect();
            dialog->GetCropFrame()->SetSize(graphics::SSize(30, 20));
            dialog->GetCropFrame()->SetPosition(graphics::SPoint(image.x + 10, image.y + 5));
        }
        int const before = Recent();
        wxBitmap* result = RunAndPress(dialog, "ReadyButton");
        ASSERT_NE(result, nullptr);
        graphics::PictureRef const picture = dialog->GetResultPicture();
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->HasBytes());
        EXPECT_EQ(c.type, picture->GetType());
        EXPECT_EQ(result->GetSize(), picture->GetSize());
        std::vector<char> kept;
        ASSERT_TRUE(picture->ReadBytes(kept));
        EXPECT_EQ(!c.crop, std::string(kept.begin(), kept.end()) == bytes);
        if (c.crop && c.type == wxBITMAP_TYPE_PNG) {
            wxImage const shown = result->ConvertToImage();
            wxImage const stored = picture->GetWhole();
            ASSERT_EQ(shown.GetSize(), stored.GetSize());
            EXPECT_EQ(0, std::memcmp(shown.GetData(), stored.GetData(),
                                     static_cast<size_t>(shown.GetWidth()) * shown.GetHeight() * 3));
        }
        slv::CRecentImagesManager* recent = slv::CRecentImagesManager::getGlobalInstance().get();
        ASSERT_EQ(Recent(), before + 1);
        EXPECT_EQ(picture, recent->GetPicture(Recent() - 1));
        EXPECT_EQ(result->GetSize(), recent->GetBitmap(Recent() - 1).GetSize());
        dialog->Destroy();
    }
}

TEST(Acquire, RotatingResetsTheFrameAndKeepsTheRecentFlag) {
    auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
    dialog->SetBitmap(Plain(64, 48), true);
    dialog->GetCropFrame()->SetSize(graphics::SSize(10, 10));
    wxCommandEvent left(wxEVT_MENU, 5221);
    dialog->GetEventHandler()->ProcessEvent(left);
    EXPECT_EQ(dialog->GetAcquiredBitmap()->GetSize(), wxSize(48, 64));
    EXPECT_TRUE(dialog->IsFromRecent());
    EXPECT_EQ(dialog->GetCropFrame()->GetSize().width, 48);
    EXPECT_EQ(dialog->GetCropFrame()->GetSize().height, 64);
    // A rotated recent image is not remembered again.
    int const before = Recent();
    ASSERT_NE(RunAndPress(dialog, "ReadyButton"), nullptr);
    EXPECT_EQ(Recent(), before);
    dialog->Destroy();
}

TEST(Acquire, ScannedImagesFitInto3000Pixels) {
    auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
    dialog->OnImageReceived(Plain(3001, 10));
    EXPECT_EQ(dialog->GetAcquiredBitmap()->GetSize(), wxSize(3000, 9));
    dialog->OnImageReceived(Plain(3000, 20));
    EXPECT_EQ(dialog->GetAcquiredBitmap()->GetSize(), wxSize(3000, 20));
    EXPECT_FALSE(dialog->IsFromRecent());
    dialog->Destroy();
}

TEST(Acquire, ScreenshotShowsTheShadingOutsideTheFrame) {
    auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
    dialog->Show();
    dialog->SetSize(600, 450);
    dialog->Layout();
    dialog->SetBitmap(Plain(200, 200), false);
    graphics::SRect const image = dialog->GetImageElement()->GetBoundingRect();
    dialog->GetCropFrame()->SetSize(graphics::SSize(100, 100));
    dialog->GetCropFrame()->SetPosition(graphics::SPoint(image.x + 50, image.y + 50));
    wxSize const size = dialog->GetView()->GetClientSize();
    wxBitmap shot(size);
    {
        wxMemoryDC dc(shot);
        dialog->GetView()->PaintToDc(dc);
    }
    wxImage const picture = shot.ConvertToImage();
    dialog->GetView()->UpdateMatrix();
    wxPoint const inside = dialog->GetView()->WorldToClient(graphics::SPoint(image.x + 100, image.y + 100)).GetWxPoint();
    wxPoint const outside = dialog->GetView()->WorldToClient(graphics::SPoint(image.x + 20, image.y + 100)).GetWxPoint();
    // White under 128 grey at alpha 100: 255 * 155 / 255 + 128 * 100 / 255.
    int const shaded = 155 + 128 * 100 / 255;
    EXPECT_NEAR(picture.GetRed(outside.x, outside.y), shaded, 3);
    EXPECT_NEAR(picture.GetGreen(outside.x, outside.y), shaded, 3);
    EXPECT_EQ(picture.GetRed(inside.x, inside.y), 255);
    dialog->Destroy();
}
