// The print page in the main window at the smallest size it is made for:
// the wizard's buttons below the page's text, and nothing GTK complains of.
#include <chrono>
#include <cstdio>

#include <wx/app.h>
#include <wx/evtloop.h>

#include "MainWindowFixtures.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "slv/document/Item.h"
#include "slv/print/PrintPanel.h"
#include "slv/print/Printout.h"
#include "support/stderr_capture.h"
#include "support/x11_windows.h"

using namespace mainwindowtest;

namespace {

// Runs the event loop until the condition holds, for at most 10 s.
template <class Condition>
bool Await(Condition condition) {
    auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    return true;
}

wxRect ScreenRect(wxWindow* window) {
    return wxRect(window->GetScreenPosition(), window->GetSize());
}

} // namespace

TEST(PrintPageWindow, ButtonsBelowTheTextAndNoGtkComplaintAt900x650) {
    ClearFormats();
    SMainWindow w;
    Design(w.wizard->GetProject(), {slv::TargetTypeDisc});
    zuvo::P<slv::CDocument> disc = w.wizard->GetProject()->GetDocument(slv::TargetTypeDisc);
    for (int i = 0; i < disc->GetItemCount(); ++i)
        disc->GetItem(i)->GetGraphicDocument()->Add(zuvo::newObj<graphics::CGraphicRectangle>(
            graphics::SRect(10, 10, 30, 30), *wxBLACK_PEN, *wxBLACK_BRUSH).get());
    w.wizard->UpdateWizardPages();
    w.frame()->SetSize(900, 650);
    ASSERT_TRUE(w.wizard->DoModal());
    ASSERT_TRUE(Await([&] { return x11test::IsOnScreen(w.frame()->GetHandle()); }));

    slv::CPrintPanel* page = w.wizard->GetPrintPage();
    int print = -1;
    for (int i = 0; i < w.wizard->GetPageInfoCount(); ++i)
        if (w.wizard->GetPageInfo(i)->page == page) print = i;
    ASSERT_GE(print, 0);

    testsupport::CStderrCapture errors(Root() + "/stderr.txt");
    // The page dispatches pending events as it builds its preview, as in the
    // program's main loop.
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    // As a user gets there: page by page, the window settling between.
    for (int i = 1; i <= print; ++i) {
        ASSERT_TRUE(w.wizard->SetCurrentPage(i, false));
        for (int k = 0; k < 20; ++k) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
    }
    wxWindow* hint = page->GetHintLabel();
    ASSERT_NE(hint, nullptr);
    wxRect client;
    std::vector<wxWindow*> buttons;
    for (char const* name : {"HelpButton", "PrevButton", "NextButton", "QuitButton"})
        buttons.push_back(w.frame()->FindWindow(XRCID(name)));
    // Laid out once the events are through.
    EXPECT_TRUE(Await([&] {
        client = wxRect(w.frame()->ClientToScreen(wxPoint(0, 0)), w.frame()->GetClientSize());
        for (wxWindow* button : buttons) {
            wxRect const rect = ScreenRect(button);
            if (!button->IsShownOnScreen() || rect.y < ScreenRect(page).GetBottom() || !client.Contains(rect))
                return false;
        }
        return true;
    }));
    for (wxWindow* button : buttons) {
        wxRect const rect = ScreenRect(button);
        EXPECT_TRUE(button->IsShownOnScreen()) << button->GetName();
        EXPECT_GT(rect.y, ScreenRect(hint).GetBottom()) << button->GetName();
        EXPECT_TRUE(client.Contains(rect)) << button->GetName();
    }
    std::string const text = errors.Text();
    EXPECT_EQ(text.find("Gtk-CRITICAL"), std::string::npos) << text;
    EXPECT_EQ(text.find("Gtk-WARNING"), std::string::npos) << text;
}
