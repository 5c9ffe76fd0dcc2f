// Keys sent to a window of this process while a test runs its modal loop.
#ifndef TESTS_SLV_SKIN_KEYSFORWINDOW_H
#define TESTS_SLV_SKIN_KEYSFORWINDOW_H

#include <unistd.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <wx/timer.h>

#include "slv/skin/SkinFixture.h"

namespace skintest {

// Looks every 300 ms for a shown window of this process with the title and
// sends it the keys, again every ten seconds while it stays (a loaded machine
// may take seconds to handle them); Escape after six tries so that no dialog
// waits for good.
class CKeysForWindow {
public:
    CKeysForWindow(std::string const& title, std::vector<std::vector<std::string>> keys)
        : m_keys(std::move(keys)) {
        m_timer.Bind(wxEVT_TIMER, [this, title](wxTimerEvent&) {
            // A tick that ran xdotool on a loaded machine may outlast the
            // period: the next one waits its period after it, so that the
            // program's loops that dispatch whatever is pending still end.
            if (std::chrono::steady_clock::now() - m_tickEnd < std::chrono::milliseconds(250)) return;
            struct SEnd {
                std::chrono::steady_clock::time_point& at;
                ~SEnd() { at = std::chrono::steady_clock::now(); }
            } end{m_tickEnd};
            std::string const ids = skintest::Capture(
                {"xdotool", "search", "--onlyvisible", "--pid", std::to_string(getpid()), "--name", "^" + title + "$"});
            if (ids == "<failed>" || ids.empty()) return;
            auto const now = std::chrono::steady_clock::now();
            if (sent > 0 && now - m_last < std::chrono::seconds(10)) return;
            m_last = now;
            std::string const id = ids.substr(0, ids.find('\n'));
            skintest::CPointerLock lock;
            // Keys only where the focus is: a window that never gets it
            // counts as a try.
            bool const focused = skintest::FocusWindow(id);
            if (++sent > 6) {
                if (focused) skintest::runTool({"xdotool", "key", "--clearmodifiers", "Escape"});
                return;
            }
            if (!focused) return;
            for (auto const& command : m_keys) {
                std::vector<std::string> args{"xdotool"};
                args.insert(args.end(), command.begin(), command.end());
                skintest::runTool(args);
            }
        });
        m_timer.Start(300);
    }
    ~CKeysForWindow() { m_timer.Stop(); }

    int sent = 0;

private:
    std::vector<std::vector<std::string>> m_keys;
    std::chrono::steady_clock::time_point m_last;
    std::chrono::steady_clock::time_point m_tickEnd;
    wxTimer m_timer;
};

} // namespace skintest

#endif
