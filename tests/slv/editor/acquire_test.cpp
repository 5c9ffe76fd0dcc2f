// The image acquisition dialog: state without an image, no scanner, cropping,
// rotating, scanned sizes, recent images, shading, and the file and web
// sources.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/gauge.h>
#include <wx/mstream.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <sys/resource.h>

#include "EditorFixtures.h"
#include "graphics/editor/ClipboardWatch.h"
#include "graphics/model/Clipboard.h"
#include "support/child_run.h"
#include "support/picture_files.h"
#include "support/x11_windows.h"
#include "graphics/model/GraphicElement.h"
#include "graphics/model/GraphicImage.h"
#include "slv/App.h"
#include "slv/StatusFrame.h"
#include "slv/acquire/AcquireImageDialog.h"
#include "slv/editor/EditorPanel.h"
#include "slv/imagesources/EnterURLDialog.h"
#include "slv/imagesources/RecentImagesManager.h"
#include "slv/imagesources/ScanManager.h"
#include "support/http_server.h"
#include "zuvo/core/Errors.h"
#include "zuvo/io/MemoryBlock.h"
#include "zuvo/io/MemoryStream.h"
#include "zuvo/core/URI.h"

using editortest::CDialogAnswers;
using slv::CAcquireImageDialog;

namespace {

wxBitmap Plain(int width, int height, wxColour const& colour = *wxWHITE) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    return wxBitmap(image);
}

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

TEST(Sources, WildcardAndRememberedFolderEveryTime) {
    EXPECT_EQ(CAcquireImageDialog::GetFileWildcard(),
              "All valid formats (*.png,*.jpg,*.bmp,*.gif,*.tif)|*.png;*.jpg;*.bmp;*.gif;*.tif|All files (*.*)|*.*");
    std::string const folder = editortest::ScratchFolder() + "/images/";
    std::system(("mkdir -p " + folder).c_str());
    slv::CApp::getGlobalInstance()->SetDefaultPath(graphics::PathTypeLoadImages,
                                                   wxFileName::DirName(wxString::FromUTF8(folder)));
    std::string const picture = editortest::ScratchFolder() + "/elsewhere.png";
    Plain(30, 20, *wxRED).SaveFile(wxString::FromUTF8(picture), wxBITMAP_TYPE_PNG);
    auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
    CDialogAnswers answers;
    std::vector<wxString> folders;
    answers.answer = [&](wxDialog* d) {
        auto* files = dynamic_cast<wxFileDialog*>(d);
        if (files == nullptr) return wxID_OK;
        folders.push_back(files->GetDirectory());
        EXPECT_EQ(files->GetWildcard(), CAcquireImageDialog::GetFileWildcard());
        files->SetPath(wxString::FromUTF8(picture));
        return wxID_OK;
    };
    wxCommandEvent click(wxEVT_BUTTON, XRCID("FromFileButton"));
    dialog->GetEventHandler()->ProcessEvent(click);
    dialog->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(dialog->LoadImageFile(wxString::FromUTF8(picture)));
    ASSERT_NE(dialog->GetAcquiredBitmap(), nullptr);
    EXPECT_EQ(dialog->GetAcquiredBitmap()->GetSize(), wxSize(30, 20));
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(wxFileName::DirName(folders[0]).GetFullPath(), wxString::FromUTF8(folder));
    EXPECT_EQ(folders[1], folders[0]);

    // A file that is no picture changes nothing and says so.
    std::string const broken = editortest::ScratchFolder() + "/broken.png";
    std::ofstream(broken) << "not a picture";
    answers.answer = [&](wxDialog* d) {
        if (auto* files = dynamic_cast<wxFileDialog*>(d)) files->SetPath(wxString::FromUTF8(broken));
        return wxID_OK;
    };
    wxBitmap* kept = dialog->GetAcquiredBitmap();
    answers.titles.clear();
    answers.messages.clear();
    EXPECT_FALSE(dialog->LoadImageFile(wxString::FromUTF8(broken)));
    EXPECT_EQ(dialog->GetAcquiredBitmap(), kept);
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.titles[0], "Error");
    EXPECT_EQ(answers.messages[0], "Image could not be loaded from the given location.");
    dialog->Destroy();
}

namespace {

// The loopback server of the web sources: the scratch folder's files, and
// answers that announce more than they send (counted once sent).
class CServer {
public:
    CServer() : m_server(Routes()), port(m_server.port() > 0 ? m_server.port() : 0) {}
    wxString Url(char const* path) const { return wxString::Format("http://127.0.0.1:%d/%s", port, path); }
    // The answers that have sent what they send and fell silent; those of them
    // whose client has gone.
    int Stalls() const { return m_held->stalls; }
    int Closed() const { return m_held->closed; }

private:
    // The stalled answers hold their connection, sending nothing more, until
    // the client closes it (or the server ends).
    struct SHeld {
        std::atomic<int> stalls{0};
        std::atomic<int> closed{0};
    };

    std::map<std::string, testsupport::THTTPHandler> Routes() const {
        namespace http = testsupport::http;
        std::string const folder = editortest::ScratchFolder();
        std::shared_ptr<SHeld> const held = m_held;
        auto hold = [held](testsupport::CHTTPExchange& exchange) {
            ++held->stalls;
            exchange.waitForClose();
            ++held->closed;
        };
        auto announced = [hold](long long length, char fill) {
            std::string const sent = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n" +
                                     std::string(100, fill);
            return [hold, sent](testsupport::CHTTPExchange& exchange) {
                if (exchange.send(sent)) hold(exchange);
            };
        };
        return {
            {"/empty", http::raw(http::response("200 OK", ""))},
            {"/big", [](testsupport::CHTTPExchange& exchange) {
                 std::string const block(1 << 20, 'y');
                 if (!exchange.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(65 << 20) + "\r\n\r\n")) return;
                 for (int i = 0; i < 65 && exchange.send(block); ++i) {
                 }
             }},
            // Not even the headers come.
            {"/silent", hold},
            {"/huge", announced(3LL << 30, 'x')},
            {"/slow", announced(100000, 'x')},
            {"*", [folder](testsupport::CHTTPExchange& exchange) {
                 http::file(folder + exchange.request().path())(exchange);
             }},
        };
    }

    std::shared_ptr<SHeld> const m_held = std::make_shared<SHeld>();
    testsupport::CHTTPServer m_server;

public:
    int const port;
};

// Answers the address dialog with the address, every other dialog with OK.
void AnswerAddress(CDialogAnswers& answers, wxString const& address) {
    answers.answer = [address](wxDialog* d) {
        if (auto* ask = dynamic_cast<slv::CEnterURLDialog*>(d)) ask->GetUrlTextCtrl()->SetValue(address);
        return wxID_OK;
    };
}

} // namespace

TEST(Sources, PicturesAboveTheLimitAreRefusedNamingIt) {
    // 8193 × 8192 pixels: one row more than 2^26 allows.
    std::string const picture = editortest::ScratchFolder() + "/panorama.png";
    {
        wxImage huge(8193, 8192);
        ASSERT_TRUE(huge.SaveFile(wxString::FromUTF8(picture), wxBITMAP_TYPE_PNG));
    }
    auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
    dialog->SetBitmap(Plain(30, 20), false);
    wxBitmap* kept = dialog->GetAcquiredBitmap();
    CDialogAnswers answers;
    EXPECT_FALSE(dialog->LoadImageFile(wxString::FromUTF8(picture)));
    EXPECT_EQ(dialog->GetAcquiredBitmap(), kept);
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.titles[0], "Error");
    EXPECT_EQ(answers.messages[0], wxString::FromUTF8("The picture has 8193 \u00d7 8192 pixels. A picture may have at "
                                                      "most 67108864 pixels (for example 8192 \u00d7 8192); it was not "
                                                      "taken in."));
    // At the limit it is taken.
    EXPECT_FALSE(graphics::IsPictureTooLarge(8192, 8192));
    EXPECT_TRUE(graphics::IsPictureTooLarge(8193, 8192));
    EXPECT_TRUE(graphics::IsPictureTooLarge(70000, 70000));
    dialog->Destroy();
    std::remove(picture.c_str());
}

TEST(Sources, WebAddressesLoadFailLoudlyOrQuietly) {
    Plain(12, 7, *wxBLUE).SaveFile(wxString::FromUTF8(editortest::ScratchFolder() + "/blue.png"), wxBITMAP_TYPE_PNG);
    CServer server;
    ASSERT_NE(server.port, 0);
    auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
    CDialogAnswers answers;
    wxCommandEvent click(wxEVT_BUTTON, XRCID("FromInternetButton"));

    AnswerAddress(answers, server.Url("blue.png"));
    dialog->GetEventHandler()->ProcessEvent(click);
    ASSERT_NE(dialog->GetAcquiredBitmap(), nullptr);
    EXPECT_EQ(dialog->GetAcquiredBitmap()->GetSize(), wxSize(12, 7));
    EXPECT_EQ(answers.titles.size(), 1u);
    wxBitmap* kept = dialog->GetAcquiredBitmap();

    for (wxString const& address : {server.Url("missing.png"), wxString("http://127.0.0.1:1/x.png")}) {
        answers.titles.clear();
        answers.messages.clear();
        AnswerAddress(answers, address);
        dialog->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(dialog->GetAcquiredBitmap(), kept) << address;
        ASSERT_EQ(answers.messages.size(), 2u) << address;
        EXPECT_EQ(answers.messages[1], "Image could not be loaded from the given location.");
    }
    // An empty body: nothing, no message.
    answers.titles.clear();
    AnswerAddress(answers, server.Url("empty"));
    dialog->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(dialog->GetAcquiredBitmap(), kept);
    EXPECT_EQ(answers.titles.size(), 1u);
    dialog->Destroy();
}


TEST(Sources, ADownloadedPngWithAChunkPastItsBytesIsNotDecoded) {
    wxMemoryOutputStream out;
    ASSERT_TRUE(Plain(12, 7, *wxBLUE).ConvertToImage().SaveFile(out, wxBITMAP_TYPE_PNG));
    std::string png(out.GetLength(), '\0');
    out.CopyTo(&png[0], png.size());
    // libpng's own test file: after the header a chunk declaring 1 GiB with
    // four bytes of it, then IEND.
    std::string const huge = png.substr(0, 33) + std::string("\x40\0\0\0tEXt\0\0\0\0", 12) +
                             std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    auto block = [](std::string const& bytes) {
        return zuvo::newObj<zuvo::CMemoryBlock>(static_cast<int>(bytes.size()), bytes.data());
    };
    wxImage const decoded = CAcquireImageDialog::DecodeDownloaded(*block(png)).image;
    ASSERT_TRUE(decoded.IsOk());
    EXPECT_EQ(wxSize(12, 7), decoded.GetSize());
    // In a child: not decoded, and its peak memory grows by less than 10 MiB.
    childtest::SChildRun const run =
        childtest::RunInChild([&] { return CAcquireImageDialog::DecodeDownloaded(*block(huge)).image.IsOk() ? 1 : 0; });
    EXPECT_EQ(0, run.status) << "1: decoded";
    EXPECT_LT(run.growthKiB, 10 * 1024);
    // Through the web source the current picture stays.
    std::ofstream(editortest::ScratchFolder() + "/huge.png", std::ios::binary) << huge;
    CServer server;
    ASSERT_NE(server.port, 0);
    auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
    dialog->SetBitmap(Plain(30, 20), false);
    wxBitmap* kept = dialog->GetAcquiredBitmap();
    CDialogAnswers answers;
    AnswerAddress(answers, server.Url("huge.png"));
    wxCommandEvent click(wxEVT_BUTTON, XRCID("FromInternetButton"));
    dialog->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(dialog->GetAcquiredBitmap(), kept);
    dialog->Destroy();
}

TEST(Sources, APickedPngWithAChunkPastItsBytesIsRefusedWithoutItsMemory) {
    std::string const good = editortest::ScratchFolder() + "/picked.png";
    ASSERT_TRUE(Plain(12, 7, *wxBLUE).SaveFile(wxString::FromUTF8(good), wxBITMAP_TYPE_PNG));
    std::string header(33, '\0');
    std::ifstream(good, std::ios::binary).read(&header[0], 33);
    // libpng's own test file beside it: a chunk declaring 1 GiB after the
    // header with four bytes of it, then IEND.
    std::string const huge = editortest::ScratchFolder() + "/picked-huge.png";
    std::ofstream(huge, std::ios::binary) << header << std::string("\x40\0\0\0tEXt\0\0\0\0", 12)
                                          << std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
    dialog->SetBitmap(Plain(30, 20), false);
    wxBitmap* kept = dialog->GetAcquiredBitmap();
    CDialogAnswers answers;
    // In a child: refused, and its peak memory grows by less than 32 MiB.
    childtest::SChildRun const run =
        childtest::RunInChild([&] { return dialog->LoadImageFile(wxString::FromUTF8(huge)) ? 1 : 0; });
    EXPECT_EQ(0, run.status) << "1: loaded";
    EXPECT_LT(run.growthKiB, 32 * 1024);
    // Here: the current picture stays and the user is told.
    EXPECT_FALSE(dialog->LoadImageFile(wxString::FromUTF8(huge)));
    EXPECT_EQ(dialog->GetAcquiredBitmap(), kept);
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0], "Image could not be loaded from the given location.");
    // The picture it was made from is taken.
    EXPECT_TRUE(dialog->LoadImageFile(wxString::FromUTF8(good)));
    ASSERT_NE(dialog->GetAcquiredBitmap(), nullptr);
    EXPECT_EQ(dialog->GetAcquiredBitmap()->GetSize(), wxSize(12, 7));
    EXPECT_EQ(answers.messages.size(), 1u);
    dialog->Destroy();
}

namespace {

std::string Scratch(char const* name) {
    return editortest::ScratchFolder() + "/" + name;
}

// A hostile file and the message that refuses it.
struct SHostileFile {
    std::string path;
    wxString message;
};

// The files that are no picture or declare gigabytes, and files that are no
// regular files, written to the scratch folder.
std::vector<SHostileFile> HostileFiles() {
    wxString const notLoaded = "Image could not be loaded from the given location.";
    std::vector<SHostileFile> files;
    for (picturetest::SNamedBytes const& file : picturetest::NonPictures()) {
        EXPECT_TRUE(picturetest::WriteFile(Scratch(file.name), file.bytes));
        files.push_back({Scratch(file.name), notLoaded});
    }
    EXPECT_TRUE(picturetest::WriteFile(Scratch("claims.jpg"), picturetest::JpegClaiming(20000, 20000)));
    files.push_back({Scratch("claims.jpg"), graphics::PictureTooLargeText(20000, 20000)});
    EXPECT_TRUE(picturetest::WriteFile(Scratch("claims.gif"), picturetest::GifClaiming(16384, 16384)));
    files.push_back({Scratch("claims.gif"), graphics::PictureTooLargeText(16384, 16384)});
    for (picturetest::SNamedBytes const& costly : picturetest::CostlyPictures()) {
        EXPECT_TRUE(picturetest::WriteFile(Scratch(costly.name), costly.bytes));
        files.push_back({Scratch(costly.name), notLoaded});
    }
    // 200 MB of zeros that take no room.
    EXPECT_TRUE(picturetest::WriteSparse(Scratch("large.png"), "", 200LL << 20));
    files.push_back({Scratch("large.png"), notLoaded});
    files.push_back({"/dev/zero", notLoaded});
    EXPECT_TRUE(picturetest::MakeFifo(Scratch("fifo.png")));
    files.push_back({Scratch("fifo.png"), notLoaded});
    return files;
}

} // namespace

TEST(Sources, HostileFilesAreRefusedPromptlyInLittleMemoryAndSaySo) {
    picturetest::InstallHandlers();
    auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
    dialog->SetBitmap(Plain(30, 20), false);
    wxBitmap* kept = dialog->GetAcquiredBitmap();
    for (SHostileFile const& file : HostileFiles()) {
        SCOPED_TRACE(file.path);
        // In a child that a minute ends: its peak memory grows by less than
        // 32 MiB.
        childtest::SChildRun const run = childtest::RunInChild([&] {
            alarm(60);
            CDialogAnswers answers;
            if (dialog->LoadImageFile(wxString::FromUTF8(file.path))) return 1;
            if (dialog->GetAcquiredBitmap() != kept) return 2;
            if (answers.messages.size() != 1 || answers.messages[0] != file.message) return 3;
            return 0;
        });
        EXPECT_EQ(0, run.status) << "-1: ended by a signal, 1: loaded, 2: picture changed, 3: not the message";
        EXPECT_LT(run.cpuMillis, 2000);
        EXPECT_LT(run.growthKiB, 32 * 1024);
    }
    dialog->Destroy();
}

TEST(Sources, PicturesOfEveryKindLoadWhateverTheirName) {
    struct {
        char const* name;
        wxBitmapType type;
    } const kinds[] = {{"kind.png", wxBITMAP_TYPE_PNG}, {"kind.jpg", wxBITMAP_TYPE_JPEG},
                       {"kind.gif", wxBITMAP_TYPE_GIF}, {"kind.bmp", wxBITMAP_TYPE_BMP},
                       {"kind.tif", wxBITMAP_TYPE_TIFF}, {"png-named.jpg", wxBITMAP_TYPE_PNG}};
    auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
    CDialogAnswers answers;
    for (auto const& kind : kinds) {
        SCOPED_TRACE(kind.name);
        ASSERT_TRUE(picturetest::WriteFile(Scratch(kind.name), picturetest::Encoded(13, 7, kind.type)));
        EXPECT_TRUE(dialog->LoadImageFile(wxString::FromUTF8(Scratch(kind.name))));
        ASSERT_NE(dialog->GetAcquiredBitmap(), nullptr);
        EXPECT_EQ(dialog->GetAcquiredBitmap()->GetSize(), wxSize(13, 7));
        EXPECT_TRUE(answers.messages.empty());
    }
    dialog->Destroy();
}

TEST(Sources, DownloadedHostilePicturesAreRefusedInLittleMemoryAndSaySo) {
    picturetest::InstallHandlers();
    struct {
        char const* name;
        std::string bytes;
        wxString message;
    } const downloads[] = {
        {"tga-header.png", picturetest::NonPictures()[0].bytes, "Image could not be loaded from the given location."},
        {"claims.jpg", picturetest::JpegClaiming(20000, 20000), graphics::PictureTooLargeText(20000, 20000)},
        {"claims.gif", picturetest::GifClaiming(16384, 16384), graphics::PictureTooLargeText(16384, 16384)},
    };
    CServer server;
    ASSERT_NE(server.port, 0);
    auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
    dialog->SetBitmap(Plain(30, 20), false);
    wxBitmap* kept = dialog->GetAcquiredBitmap();
    for (auto const& download : downloads) {
        SCOPED_TRACE(download.name);
        // Decoded in a child: refused, and its peak memory grows by less than
        // 32 MiB.
        zuvo::P<zuvo::CMemoryBlock> block =
            zuvo::newObj<zuvo::CMemoryBlock>(static_cast<int>(download.bytes.size()), download.bytes.data());
        childtest::SChildRun const run = childtest::RunInChild(
            [&] { return CAcquireImageDialog::DecodeDownloaded(*block).image.IsOk() ? 1 : 0; });
        ASSERT_EQ(0, run.status) << "-1: ended by a signal, 1: decoded";
        EXPECT_LT(run.growthKiB, 32 * 1024);
        // Through the web source: the current picture stays and the user is
        // told after the address dialog.
        ASSERT_TRUE(picturetest::WriteFile(Scratch(download.name), download.bytes));
        CDialogAnswers answers;
        AnswerAddress(answers, server.Url(download.name));
        wxCommandEvent click(wxEVT_BUTTON, XRCID("FromInternetButton"));
        dialog->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(dialog->GetAcquiredBitmap(), kept);
        ASSERT_EQ(answers.messages.size(), 2u);
        EXPECT_EQ(answers.messages[1], download.message);
    }
    dialog->Destroy();
}

namespace {

// The calling thread's processor time.
long long CpuMillis() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000LL +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

slv::CStatusFrame* ShownStatus() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* status = dynamic_cast<slv::CStatusFrame*>(window)) return status;
    return nullptr;
}

} // namespace

TEST(Sources, AbortEndsAStalledDownloadPromptlyQuietlyWhileEventsFlow) {
    // Two answers send headers and 100 bytes, then nothing; one sends nothing.
    // Each then holds its connection, sending nothing more, until the client
    // closes it: the download can only end by the abort, or by the client's
    // own limit for a silent server (60 s), which ends it with an error.
    struct SCase {
        char const* path;
        bool pulses;
    } const cases[] = {{"slow", false}, {"huge", true}, {"silent", true}};
    CServer server;
    ASSERT_NE(server.port, 0);
    for (SCase const& c : cases) {
        auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
        CDialogAnswers answers;
        AnswerAddress(answers, server.Url(c.path));
        int ticks = 0, stallTick = -1, abortTick = -1, paints = 0, range = -1, value = -1;
        bool pulsing = false, bound = false;
        std::chrono::steady_clock::time_point stalled, aborted;
        long long stallCpu = -1, stallWall = -1;
        int const stallsBefore = server.Stalls();
        int const closedBefore = server.Closed();
        int heldAtAbort = -1;
        wxTimer timer;
        // Every 50 ms. Once the answer has fallen silent (and, with a length
        // the bar counts, its 100 bytes show), five more ticks come, then the
        // user presses Abort.
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            slv::CStatusFrame* status = ShownStatus();
            if (status == nullptr) return;
            if (!bound) {
                bound = true;
                status->Bind(wxEVT_PAINT, [&](wxPaintEvent& paint) {
                    ++paints;
                    paint.Skip();
                });
            }
            status->Refresh();
            ++ticks;
            if (abortTick >= 0) return;
            pulsing = status->IsPulsing();
            if (auto* gauge = dynamic_cast<wxGauge*>(status->FindWindow(XRCID("ProgressBar")))) {
                range = gauge->GetRange();
                value = gauge->GetValue();
            }
            if (stallTick < 0) {
                if (server.Stalls() == stallsBefore || (!c.pulses && value != 100)) return;
                stallTick = ticks;
                stalled = std::chrono::steady_clock::now();
                stallCpu = CpuMillis();
                return;
            }
            if (ticks < stallTick + 5) return;
            abortTick = ticks;
            aborted = std::chrono::steady_clock::now();
            stallCpu = CpuMillis() - stallCpu;
            stallWall = std::chrono::duration_cast<std::chrono::milliseconds>(aborted - stalled).count();
            // The server still holds the connection the client keeps open.
            heldAtAbort = server.Stalls() - stallsBefore - (server.Closed() - closedBefore);
            wxCommandEvent abort(wxEVT_BUTTON, XRCID("AbortButton"));
            status->GetEventHandler()->ProcessEvent(abort);
        });
        long long afterAbort = -1;
        wxTheApp->CallAfter([&] {
            timer.Start(50);
            wxCommandEvent click(wxEVT_BUTTON, XRCID("FromInternetButton"));
            dialog->GetEventHandler()->ProcessEvent(click);
            timer.Stop();
            afterAbort = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                               aborted)
                             .count();
            wxCommandEvent cancel(wxEVT_BUTTON, XRCID("CancelButton"));
            dialog->GetEventHandler()->ProcessEvent(cancel);
        });
        EXPECT_EQ(dialog->DoModal(), nullptr);
        // Events flowed while the download waited: five ticks of the timer
        // after it fell silent, and the status window painted.
        ASSERT_GE(abortTick, 6) << c.path << ": the answer never fell silent";
        EXPECT_GE(paints, 1) << c.path;
        // The abort ended the download: the server held its connection when
        // it came and sends nothing before the client goes, and no limit of
        // the client's ended it (that would have told the user of an error).
        EXPECT_EQ(heldAtAbort, 1) << c.path;
        EXPECT_EQ(answers.titles.size(), 1u) << c.path << ": a message besides the address dialog";
        // The client closed the connection it held.
        EXPECT_TRUE(editortest::SpinUntil([&] { return server.Closed() == closedBefore + 1; }, 60000)) << c.path;
        RecordProperty(std::string(c.path) + "AfterAbortMs", static_cast<int>(afterAbort));
        RecordProperty(std::string(c.path) + "TicksAfterAbort", ticks - abortTick);
        // Waiting for the silent server does not keep a processor busy: the
        // thread's processor time while it waited is well below the time it
        // waited (a busy wait would take all it was given).
        RecordProperty(std::string(c.path) + "StallCpuMs", static_cast<int>(stallCpu));
        RecordProperty(std::string(c.path) + "StallWallMs", static_cast<int>(stallWall));
        EXPECT_LT(stallCpu, stallWall * 6 / 10) << c.path;
        EXPECT_EQ(pulsing, c.pulses) << c.path;
        if (!c.pulses) {
            EXPECT_EQ(range, 100000) << c.path;
            EXPECT_EQ(value, 100) << c.path;
        }
        // No image, the window gone.
        EXPECT_EQ(dialog->GetAcquiredBitmap(), nullptr) << c.path;
        EXPECT_EQ(ShownStatus(), nullptr) << c.path;
        dialog->Destroy();
    }
}

TEST(Sources, AbortIsSeenOutsideARunningLoopToo) {
    // The answer holds its connection after 100 bytes until the client goes:
    // only the abort, which a timer gives through the loop the copy makes
    // active, ends the download before the client's 60 s limit for a silent
    // server, which would end it with an error.
    CServer server;
    ASSERT_NE(server.port, 0);
    auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
    auto* status = new slv::CStatusFrame(dialog, true, true);
    status->Show();
    zuvo::P<zuvo::ISignal> abort = status->GetSignal();
    int heldAtAbort = -1;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (server.Stalls() == 0) return;
        heldAtAbort = server.Stalls() - server.Closed();
        timer.Stop();
        abort->set();
    });
    timer.Start(50);
    wxString const address = server.Url("slow");
    zuvo::CURI uri(zuvo::toStringObject(address.wc_str(), static_cast<int>(address.length())));
    CDialogAnswers answers;
    zuvo::P<zuvo::IMemoryBlock> block = dialog->DownloadFile(uri, status);
    timer.Stop();
    EXPECT_FALSE(block);
    EXPECT_EQ(heldAtAbort, 1) << "the abort came while the server held the connection";
    EXPECT_TRUE(answers.titles.empty());
    EXPECT_TRUE(editortest::SpinUntil([&] { return server.Closed() == 1; }, 60000));
    delete status;
    dialog->Destroy();
}

namespace {

// Gives `size` bytes (endless for -1) in pieces of what is asked, noting each
// asked count; announces `length`.
class CPieces : public zuvo::CObject, public virtual zuvo::IInStream {
public:
    CPieces(long long size, long long length) : m_size(size), m_length(length) {}
    long long getPosition() const override { return given; }
    long long getLength() const override { return m_length; }
    bool isClosed() const override { return false; }
    void close() override {}
    zuvo::PCT<zuvo::IURI> getURI() const override { return zuvo::PCT<zuvo::IURI>(); }
    int readAvailable(void* buffer, int count) override {
        asked.push_back(count);
        long long const left = m_size < 0 ? count : m_size - given;
        int const n = static_cast<int>(std::min<long long>(count, left));
        std::memset(buffer, 'z', static_cast<size_t>(n));
        given += n;
        return n;
    }
    int read(void* buffer, int count) override { return readAvailable(buffer, count); }
    int readLax(void* buffer, int count) override { return readAvailable(buffer, count); }
    int skip(int) override { return 0; }
    int skipLax(int) override { return 0; }
    int skipAvailable(int) override { return 0; }
    bool isEndOfStream() const override { return m_size >= 0 && given >= m_size; }

    std::vector<int> asked;
    long long given = 0;

private:
    long long m_size;
    long long m_length;
};

} // namespace

TEST(Sources, CopyReadsPiecesOf16384AndCountsProgressInBytes) {
    struct SCase {
        long long size;
        size_t reads;
    } const cases[] = {{0, 0}, {16384, 1}, {40000, 3}};
    auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
    for (SCase const& c : cases) {
        for (bool withStatus : {false, true}) {
            CPieces in(c.size, c.size);
            zuvo::P<zuvo::CMemoryBlock> block = zuvo::newObj<zuvo::CMemoryBlock>();
            zuvo::P<zuvo::CMemoryIOStream> out = zuvo::newObj<zuvo::CMemoryIOStream>(block.get());
            slv::CStatusFrame* status = withStatus ? new slv::CStatusFrame(dialog, true, true) : nullptr;
            EXPECT_TRUE(dialog->CopyData(in, *out, status)) << c.size;
            EXPECT_EQ(block->getSize(), c.size);
            EXPECT_EQ(in.asked, std::vector<int>(c.reads, 16384)) << c.size;
            if (status != nullptr) {
                auto* gauge = dynamic_cast<wxGauge*>(status->FindWindow(XRCID("ProgressBar")));
                ASSERT_NE(gauge, nullptr);
                EXPECT_FALSE(status->IsPulsing());
                EXPECT_EQ(gauge->GetRange(), c.size);
                EXPECT_EQ(gauge->GetValue(), c.size);
                delete status;
            }
        }
    }
    dialog->Destroy();
}

TEST(Sources, DownloadsStopAt64MiB) {
    auto* dialog = new CAcquireImageDialog(nullptr, nullptr);
    // An endless stream: exactly 64 MiB are taken, then the copy fails.
    CPieces endless(-1, -1);
    zuvo::P<zuvo::CMemoryBlock> block = zuvo::newObj<zuvo::CMemoryBlock>();
    zuvo::P<zuvo::CMemoryIOStream> out = zuvo::newObj<zuvo::CMemoryIOStream>(block.get());
    EXPECT_THROW(dialog->CopyData(endless, *out, nullptr), zuvo::CStreamError);
    EXPECT_EQ(block->getSize(), CAcquireImageDialog::MaxDownloadBytes);
    EXPECT_EQ(CAcquireImageDialog::MaxDownloadBytes, 64LL * 1024 * 1024);
    block = nullptr;
    out = nullptr;

    // 65 MiB from a server: the message, no image.
    CServer server;
    ASSERT_NE(server.port, 0);
    CDialogAnswers answers;
    AnswerAddress(answers, server.Url("big"));
    wxCommandEvent click(wxEVT_BUTTON, XRCID("FromInternetButton"));
    dialog->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(dialog->GetAcquiredBitmap(), nullptr);
    ASSERT_EQ(answers.messages.size(), 2u);
    EXPECT_EQ(answers.messages[1], "Image could not be loaded from the given location.");
    dialog->Destroy();
}

