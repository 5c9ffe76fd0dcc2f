// What the tests of Paste's state share: another program that holds a text on
// the clipboard and then stops answering, as a hung owner does, and a look at
// whether an action waited in a loop of its own.
#ifndef GRAPHICS_TESTS_DIALOGS_PASTESTATE_H
#define GRAPHICS_TESTS_DIALOGS_PASTESTATE_H

#include <signal.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/timer.h>

#include "graphics/ClipboardTool.h"
#include "graphics/clipboard/Clipboard.h"
#include "graphics/clipboard/ClipboardWatch.h"
#include "graphics/dialogs/DialogTools.h"

namespace graphicstest {

// For its life another program (xclip) holds a text on the clipboard, seen
// by the clipboard watch, and does not answer. At its end the program
// answers again and the test takes the clipboard back, which ends it.
class CStoppedTextOwner {
public:
    explicit CStoppedTextOwner(std::string const& folder) {
        graphics::components::CClipboardWatch* watch = graphics::components::CClipboardWatch::Get();
        if (folder.empty() || !watch->IsWatching() || !wxTheClipboard->Open()) return;
        graphics::FreeHeldClipboardData();
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
        std::string const input = folder + "/text.txt";
        { std::ofstream(input) << "Harbour Lights"; }
        m_holder = std::make_unique<CTool>(
            std::vector<std::string>{"xclip", "-quiet", "-selection", "clipboard", "-i"}, folder + "/holder.txt", input);
        if (!m_holder->Started()) return;
        if (!dialogtest::Until([&] {
                CTool::Serve();
                return watch->HasText();
            }))
            return;
        m_ready = kill(m_holder->Pid(), SIGSTOP) == 0;
    }
    ~CStoppedTextOwner() {
        if (!m_holder || !m_holder->Started()) return;
        kill(m_holder->Pid(), SIGCONT);
        graphics::CClipboard::Get()->CopyBitmap(wxBitmap(2, 2));
        EXPECT_EQ(0, m_holder->Wait(120000)) << "the other owner did not end";
    }
    CStoppedTextOwner(CStoppedTextOwner const&) = delete;
    CStoppedTextOwner& operator=(CStoppedTextOwner const&) = delete;

    // The text seen and its owner stopped.
    bool Ready() const { return m_ready; }

private:
    std::unique_ptr<CTool> m_holder;
    bool m_ready = false;
};

// Whether the action ran a loop of events: a timer already due fires only
// when one runs.
inline bool RunsALoop(std::function<void()> const& action) {
    bool inside = false;
    bool fired = false;
    wxTimer due;
    due.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { fired = fired || inside; });
    due.StartOnce(1);
    wxMilliSleep(20);
    inside = true;
    action();
    inside = false;
    return fired;
}

} // namespace graphicstest

#endif
