#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/log.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include "SkinFixture.h"
#include "slv/StatusFrame.h"
#include "support/build_paths.h"

using namespace slv;
using namespace skintest;

namespace {

// The resource file the process's XRC resources hold now; one at a time.
void UseResources(wxString const& file) {
    static wxString loaded;
    if (!loaded.empty()) wxXmlResource::Get()->Unload(loaded);
    loaded = file;
    if (!file.empty()) {
        ASSERT_TRUE(wxXmlResource::Get()->Load(file)) << file.utf8_str();
    }
}

wxString ProgramResources() {
    return wxString::FromUTF8(buildpaths::sourceDir() + "/data/skins/default/slv.xrc");
}

template <class T> T* Control(wxWindow* frame, char const* name) {
    return dynamic_cast<T*>(frame->FindWindow(XRCID(name)));
}

// An owner window for the status windows, away from where other tests'
// windows open; it and the status window go with the test.
class StatusWindow : public ::testing::Test {
protected:
    void SetUp() override {
        UseResources(ProgramResources());
        m_owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(100, 680), wxSize(420, 220));
        m_owner->Show();
    }
    void TearDown() override {
        delete m_status;
        m_status = nullptr;
        delete m_owner;
        Settle(2);
    }
    CStatusFrame* Make(bool showProgress, bool offerAbort) {
        delete m_status;
        m_status = new CStatusFrame(m_owner, showProgress, offerAbort);
        return m_status;
    }

    wxFrame* m_owner = nullptr;
    CStatusFrame* m_status = nullptr;
};

TEST_F(StatusWindow, IsBuiltFromItsResourceAndCentred) {
    CStatusFrame* status = Make(true, true);
    EXPECT_EQ("slv.StatusFrame", status->GetName());
    EXPECT_NE(0, status->GetWindowStyleFlag() & wxFRAME_FLOAT_ON_PARENT);
    EXPECT_NE(0, status->GetWindowStyleFlag() & wxFRAME_TOOL_WINDOW);
    EXPECT_EQ(m_owner, status->GetParent());
    for (char const* name : {"StatusLabel", "StatusBitmap", "ProgressBar", "AbortButton"})
        EXPECT_NE(nullptr, status->FindWindow(XRCID(name))) << name;
    // Centred on its owner.
    wxRect owner = m_owner->GetRect();
    wxRect own = status->GetRect();
    EXPECT_NEAR(owner.x + owner.width / 2, own.x + own.width / 2, 2);
    EXPECT_NEAR(owner.y + owner.height / 2, own.y + own.height / 2, 2);
}

TEST_F(StatusWindow, WithoutAbortThereIsNoSignalAndNoButton) {
    for (bool progress : {false, true}) {
        SCOPED_TRACE(progress);
        CStatusFrame* status = Make(progress, false);
        EXPECT_TRUE(status->GetSignal().isNull());
        wxButton* abort = Control<wxButton>(status, "AbortButton");
        ASSERT_NE(nullptr, abort);
        EXPECT_FALSE(abort->IsShown());
        EXPECT_FALSE(abort->IsEnabled());
        wxGauge* bar = Control<wxGauge>(status, "ProgressBar");
        ASSERT_NE(nullptr, bar);
        EXPECT_EQ(progress, bar->IsShown());
        // A click that reaches the handler anyway raises nothing.
        wxCommandEvent click(wxEVT_BUTTON, XRCID("AbortButton"));
        click.SetEventObject(abort);
        status->GetEventHandler()->ProcessEvent(click);
        EXPECT_TRUE(status->GetSignal().isNull());
    }
}

TEST_F(StatusWindow, TwoClicksOnAbortLeaveTheSignalSetAndTheWindowOpen) {
    if (runTool({"xdotool", "version"}) != 0) GTEST_SKIP() << "xdotool is missing";
    CPointerLock lock;
    CStatusFrame* status = Make(false, true);
    zuvo::P<zuvo::ISignal> signal = status->GetSignal();
    ASSERT_FALSE(signal.isNull());
    EXPECT_FALSE(signal->isSet());
    EXPECT_EQ(signal.get(), status->GetSignal().get());
    wxButton* abort = Control<wxButton>(status, "AbortButton");
    ASSERT_NE(nullptr, abort);
    EXPECT_TRUE(abort->IsShown());
    EXPECT_TRUE(abort->IsEnabled());
    int clicks = 0;
    abort->Bind(wxEVT_BUTTON, [&clicks](wxCommandEvent& event) {
        ++clicks;
        event.Skip();
    });
    status->SetText("Downloading the picture...");
    status->Show();
    status->Raise();
    // Placed by the window manager: the button's place on the screen holds.
    ASSERT_TRUE(Until([status] { return x11test::IsOnScreen(status->GetHandle()); }));
    wxPoint centre = abort->GetScreenPosition() + abort->GetSize() / 2;
    ASSERT_EQ(0, runTool({"xdotool", "mousemove", std::to_string(centre.x), std::to_string(centre.y)}));
    for (int expected = 1; expected <= 2; ++expected) {
        Settle(5);
        // Windows of other tests on the same display may open over ours;
        // the click goes only to our own window.
        ASSERT_TRUE(Until([status] {
            if (TopWindowUnderPointer() == XWindowOf(status)) return true;
            status->Raise();
            return false;
        })) << "click " << expected << " would land on another window";
        ASSERT_EQ(0, runTool({"xdotool", "click", "1"}));
        ASSERT_TRUE(Until([&clicks, expected] { return clicks >= expected; })) << "click " << expected;
        EXPECT_TRUE(signal->isSet());
    }
    Settle();
    EXPECT_EQ(2, clicks);
    EXPECT_TRUE(signal->isSet());
    EXPECT_TRUE(status->IsShown());
    EXPECT_TRUE(abort->IsEnabled());
    runTool({"xdotool", "mousemove", "0", "0"});
}

TEST_F(StatusWindow, ProgressShowsTheBarAndEndsAtNothing) {
    CStatusFrame* status = Make(false, false);
    wxGauge* bar = Control<wxGauge>(status, "ProgressBar");
    ASSERT_NE(nullptr, bar);
    EXPECT_FALSE(bar->IsShown());
    status->Show();
    status->InitProgress(12);
    EXPECT_TRUE(bar->IsShown());
    EXPECT_EQ(12, bar->GetRange());
    EXPECT_EQ(0, bar->GetValue());
    for (int step = 1; step <= 12; ++step) {
        status->Progress(step);
        EXPECT_EQ(step, bar->GetValue());
    }
    status->DoneProgress();
    EXPECT_TRUE(bar->IsShown());
    EXPECT_EQ(0, bar->GetRange());
    EXPECT_EQ(0, bar->GetValue());
    // Again, from a bar that was there from the start.
    status->InitProgress(3);
    status->Progress(2);
    EXPECT_EQ(2, bar->GetValue());
    EXPECT_EQ(3, bar->GetRange());
}

TEST_F(StatusWindow, AskedToCloseItStaysForItsOwner) {
    CStatusFrame* status = Make(true, false);
    status->Show();
    ASSERT_TRUE(Until([status] { return x11test::IsOnScreen(status->GetHandle()); }));
    // As the window manager's close button asks.
    x11test::AskToClose(status->GetHandle());
    Settle(5);
    EXPECT_TRUE(status->IsShown());
    EXPECT_FALSE(wxPendingDelete.Member(status));
    // Its owner deletes it (TearDown).
}

TEST_F(StatusWindow, TextAndPictureAreShown) {
    CStatusFrame* status = Make(false, false);
    wxStaticText* label = Control<wxStaticText>(status, "StatusLabel");
    wxStaticBitmap* picture = Control<wxStaticBitmap>(status, "StatusBitmap");
    ASSERT_NE(nullptr, label);
    ASSERT_NE(nullptr, picture);
    status->Show();
    status->SetText("Saving");
    EXPECT_EQ("Saving", label->GetLabel());
    int const shortWidth = label->GetBestSize().x;
    wxString const longer = "Saving the project with all of its pictures and texts";
    status->SetText(longer);
    EXPECT_EQ(longer, label->GetLabel());
    EXPECT_GT(label->GetBestSize().x, shortWidth);
    // Laid out again: the label stays inside the window.
    EXPECT_LE(label->GetPosition().x + label->GetSize().x, status->GetClientSize().x);
    wxImage image(24, 24);
    image.SetRGB(wxRect(0, 0, 24, 24), 10, 200, 30);
    status->SetBitmap(wxBitmap(image));
    ASSERT_TRUE(picture->GetBitmap().IsOk());
    EXPECT_EQ(wxSize(24, 24), picture->GetBitmap().GetSize());
    EXPECT_EQ("10,200,30", Pixel(picture->GetBitmap().ConvertToImage(), 5, 5));
}

// The screen as a picture, saved in the output folder under name.
wxImage Screen(std::string const& name) {
    wxString const path = OutputFolder() + "/" + wxString::FromUTF8(name.c_str()) + ".png";
    if (runTool({"import", "-window", "root", "png:" + std::string(path.utf8_str())}) != 0) return wxImage();
    wxImage shot;
    wxLogNull quiet;
    shot.LoadFile(path, wxBITMAP_TYPE_PNG);
    return shot;
}

// Pixels of the rectangle (screen coordinates) near the colour.
int PixelsNear(wxImage const& shot, wxRect const& rect, wxColour const& colour) {
    int count = 0;
    for (int y = std::max(0, rect.y); y < std::min(shot.GetHeight(), rect.GetBottom() + 1); ++y)
        for (int x = std::max(0, rect.x); x < std::min(shot.GetWidth(), rect.GetRight() + 1); ++x)
            if (std::abs(shot.GetRed(x, y) - colour.Red()) < 30 && std::abs(shot.GetGreen(x, y) - colour.Green()) < 30 &&
                std::abs(shot.GetBlue(x, y) - colour.Blue()) < 30)
                ++count;
    return count;
}

// Shown before long work that dispatches nothing, the window is on the
// screen drawn, its text in it, and what a window that has just gone (a
// question answered) covered of its owner is drawn again: the screen taken
// while nothing is dispatched shows it so.
TEST_F(StatusWindow, ShownDrawnBeforeTheWorkGoesOn) {
    CPointerLock lock;
    wxColour const ownColour(20, 60, 200);
    wxColour const questionColour(230, 20, 20);
    m_owner->SetBackgroundColour(ownColour);
    m_owner->Refresh();
    ASSERT_TRUE(Until([this] { return x11test::IsOnScreen(m_owner->GetHandle()); }));
    // The question, larger than the status window, over the owner.
    wxRect const owner = m_owner->GetScreenRect();
    auto* question = new wxFrame(m_owner, wxID_ANY, "question", owner.GetPosition() + wxPoint(20, 20),
                                 wxSize(owner.width - 40, owner.height - 40), wxFRAME_FLOAT_ON_PARENT | wxBORDER_NONE);
    question->SetBackgroundColour(questionColour);
    question->Show();
    ASSERT_TRUE(Until([&] {
        return x11test::IsOnScreen(question->GetHandle()) &&
               PixelsNear(Screen("status-question"), question->GetScreenRect(), questionColour) > 1000;
    }));
    wxRect const covered = question->GetScreenRect();
    // Answered: gone, and nothing dispatched from here on.
    question->Destroy();
    CStatusFrame* status = Make(true, false);
    status->SetText("Reading Disc");
    status->Centre(wxBOTH);
    EXPECT_TRUE(status->ShowDrawn());
    wxImage const shot = Screen("status-shown-drawn");
    ASSERT_TRUE(shot.IsOk());
    // The question is drawn over: none of its colour is left.
    EXPECT_EQ(0, PixelsNear(shot, covered, questionColour));
    EXPECT_GT(PixelsNear(shot, covered, ownColour), 1000);
    // The text is in the window.
    wxStaticText* label = Control<wxStaticText>(status, "StatusLabel");
    ASSERT_NE(nullptr, label);
    wxRect const text = label->GetScreenRect();
    EXPECT_GT(PixelsNear(shot, text, *wxBLACK) + PixelsNear(shot, text, wxColour(46, 52, 54)), 5);
    Settle(2);
}

// Resources of the test's own; the folder goes after the resources are unloaded.
class StatusWindowResources : public ::testing::Test {
protected:
    void TearDown() override { UseResources(ProgramResources()); }

    CFixtureSkin m_folder;
};

TEST_F(StatusWindowResources, MissingControlsAreLeftOut) {
    ASSERT_TRUE(m_folder.ok());
    std::string path = m_folder.AddText("partial.xrc", "<?xml version=\"1.0\"?>\n"
                                                     "<resource xmlns=\"http://www.wxwidgets.org/wxxrc\">\n"
                                                     "<object class=\"wxFrame\" name=\"slv.StatusFrame\">\n"
                                                     "  <object class=\"wxStaticText\" name=\"StatusLabel\">\n"
                                                     "    <label>Wait</label>\n"
                                                     "  </object>\n"
                                                     "</object>\n"
                                                     "</resource>\n");
    UseResources(wxString::FromUTF8(path.c_str()));
    std::unique_ptr<CStatusFrame> status(new CStatusFrame(nullptr, true, true));
    status->Show();
    status->SetText("Still here");
    status->SetBitmap(wxBitmap(8, 8));
    status->InitProgress(4);
    status->Progress(2);
    status->DoneProgress();
    EXPECT_EQ("Still here", Control<wxStaticText>(status.get(), "StatusLabel")->GetLabel());
    EXPECT_FALSE(status->GetSignal().isNull());
    Settle(5);
}

TEST_F(StatusWindowResources, WithoutItsResourceItIsAnEmptyWindow) {
    UseResources(wxEmptyString);
    std::unique_ptr<CStatusFrame> status(new CStatusFrame(nullptr, false, true));
    EXPECT_TRUE(status->GetHandle() != nullptr);
    status->Show();
    status->SetText("Nothing to show it in");
    status->InitProgress(2);
    status->DoneProgress();
    EXPECT_FALSE(status->GetSignal().isNull());
    status->GetSignal()->set();
    EXPECT_TRUE(status->GetSignal()->isSet());
    Settle(5);
}

} // namespace
