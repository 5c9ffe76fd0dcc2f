// The image acquisition dialog: state without an image, cropping, rotating,
// scanned sizes, recent images, shading, and the file and web sources.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>

#include "EditorFixtures.h"
#include "graphics/model/GraphicElement.h"
#include "slv/App.h"
#include "slv/StatusFrame.h"
#include "slv/acquire/AcquireImageDialog.h"
#include "slv/imagesources/EnterURLDialog.h"
#include "slv/imagesources/RecentImagesManager.h"
#include "zuvo/MemoryBlock.h"
#include "zuvo/URI.h"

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
    wxTheApp->CallAfter([dialog] { EXPECT_EQ(dialog->GetSize(), wxSize(600, 450)); });
    EXPECT_EQ(RunAndPress(dialog, "CancelButton"), nullptr);
    EXPECT_EQ(Recent(), before);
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

// A python HTTP server on 127.0.0.1 serving the scratch folder, or a script.
class CServer {
public:
    explicit CServer(std::string const& script) {
        std::string const path = editortest::ScratchFolder() + "/server.py";
        std::ofstream(path) << script;
        std::string const portFile = editortest::ScratchFolder() + "/port";
        std::remove(portFile.c_str());
        std::string const folder = editortest::ScratchFolder();
        m_pid = fork();
        if (m_pid == 0) {
            execlp("python3", "python3", path.c_str(), portFile.c_str(), folder.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 500 && port == 0; ++i) {
            std::ifstream in(portFile);
            if (!(in >> port)) port = 0;
            if (port == 0) usleep(10000);
        }
    }
    ~CServer() {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    wxString Url(char const* path) const { return wxString::Format("http://127.0.0.1:%d/%s", port, path); }
    int port = 0;

private:
    pid_t m_pid;
};

char const* const Script = R"(
import http.server, os, sys, time
os.chdir(sys.argv[2])
class H(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *a): pass
    def do_GET(self):
        if self.path == '/empty':
            self.send_response(200); self.send_header('Content-Length', '0'); self.end_headers(); return
        if self.path == '/huge':
            self.send_response(200); self.send_header('Content-Length', str(3 * 1024 ** 3)); self.end_headers()
            self.wfile.write(b'x' * 100); self.wfile.flush(); time.sleep(30); return
        if self.path == '/slow':
            self.send_response(200); self.send_header('Content-Length', '100000'); self.end_headers()
            self.wfile.write(b'x' * 100); self.wfile.flush(); time.sleep(30); return
        return super().do_GET()
s = http.server.ThreadingHTTPServer(('127.0.0.1', 0), H)
open(sys.argv[1] + '.tmp', 'w').write(str(s.server_address[1])); os.rename(sys.argv[1] + '.tmp', sys.argv[1])
s.serve_forever()
)";

// Answers the address dialog with the address, every other dialog with OK.
void AnswerAddress(CDialogAnswers& answers, wxString const& address) {
    answers.answer = [address](wxDialog* d) {
        if (auto* ask = dynamic_cast<slv::CEnterURLDialog*>(d)) ask->GetUrlTextCtrl()->SetValue(address);
        return wxID_OK;
    };
}

} // namespace

TEST(Sources, WebAddressesLoadFailLoudlyOrQuietly) {
    Plain(12, 7, *wxBLUE).SaveFile(wxString::FromUTF8(editortest::ScratchFolder() + "/blue.png"), wxBITMAP_TYPE_PNG);
    CServer server(Script);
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
