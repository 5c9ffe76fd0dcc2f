// What the tests of the services' windows share: the application object over
// the shipped skin package, a host frame, the native windows of a title and
// steps run from a timer inside a modal run.
#ifndef RAR_IZOZ_TESTS_WINDOWS_SUPPORT_H
#define RAR_IZOZ_TESTS_WINDOWS_SUPPORT_H

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "rar_izoz/core/App.h"
#include "rar_izoz/core/MyGUIBuilder.h"
#include "wx_support.h"
#include "zuvo/services/Action.h"
#include "zuvo/gui/containers/FrameWindow.h"
#include "zuvo/core/Signal.h"
#include "zuvo/services/System.h"
#include "support/build_paths.h"

namespace wintest {

using zuvo::P;
using zuvo::String;

inline String str(std::string const& text) {
    return zuvo::toStringObjectFromUTF8(text.c_str(), -1);
}

// Starts the global application object over the shipped package once.
inline void startServices() {
    P<rar_izoz::CApp> app = rar_izoz::CApp::getGlobalInstance();
    if (app->isInited()) return;
    app->setSkinFolder(str(buildpaths::sourceDir() + "/data/skins/rar_izoz/"));
    app->init();
}

// A top-level frame of the services' builder at the given place.
inline P<zuvo::gui::IFrameWindow> makeHost(zuvo::CRect const& rect) {
    startServices();
    P<rar_izoz::CMyGUIBuilder> builder = rar_izoz::CApp::_getGUIBuilder();
    static bool parsed = false;
    if (!parsed) {
        builder->parseXMLString(str("<gui><frame id=\"testHost\" text=\"Host\" layout=\"growVert\">"
                                    "<button id=\"inner\" text=\"Inner\"/></frame></gui>"));
        parsed = true;
    }
    P<zuvo::gui::IWindow> built = builder->buildComponent(str("testHost"), nullptr);
    P<zuvo::gui::IFrameWindow> host = zuvo::cast<zuvo::gui::IFrameWindow>(built.get());
    host->setRect(rect);
    return host;
}

inline P<zuvo::ISignal> newSignal() {
    return zuvo::ISignalFactory::getGlobalInstance()->createSignal();
}

// The shown native top-level window with the title, or null.
inline wxTopLevelWindow* topLevel(std::string const& title) {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* top = dynamic_cast<wxTopLevelWindow*>(window);
        if (top && top->GetTitle().ToStdString() == title) return top;
    }
    return nullptr;
}

inline wxWindow* cancelButtonOf(wxTopLevelWindow* top) {
    return top ? wxWindow::FindWindowByLabel("Cancel", top) : nullptr;
}

// Clicks the middle of the native window with the real pointer.
inline bool clickOn(wxWindow* window) {
    // Until the window manager has framed the window, a click misses it.
    if (!window || !wxtest::isOnScreen(wxGetTopLevelParent(window))) return false;
    wxRect const r = window->GetScreenRect();
    return wxtest::movePointer(r.x + r.width / 2, r.y + r.height / 2) == 0 &&
           wxtest::xdotool({"click", "1"}) == 0;
}

// The outer rectangle on the screen (with the window manager's frame) of the
// shown window of the title, by its X window as xdotool finds it.
inline bool geometryOf(std::string const& title, int& x, int& y, int& width, int& height) {
    std::string const command = "xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    char line[256];
    unsigned long xid = 0;
    while (fgets(line, sizeof line, pipe)) {
        if (xid == 0) xid = std::strtoul(line, nullptr, 10);
    }
    pclose(pipe);
    return xid != 0 && wxtest::outerRectOnScreen(xid, x, y, width, height);
}

// Steps run one after the other from a timer, inside a modal run: a step
// answers true when done, false to be asked again (every 10 ms: each step
// costs a tick at least, and a test runs many). A step not done within two
// minutes fails the test and closes the window of the title.
class CScript {
public:
    typedef std::function<bool()> Step;

    explicit CScript(std::string title) : m_title(std::move(title)) {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { tick(); });
    }
    ~CScript() { m_timer.Stop(); }

    void add(std::string const& name, Step const& step) { m_steps.push_back({name, step}); }
    void start() {
        m_index = 0;
        m_started = wxGetLocalTimeMillis();
        m_timer.Start(10);
    }
    bool finished() const { return m_index >= m_steps.size(); }

private:
    void tick() {
        if (m_busy || finished()) return;
        m_busy = true;
        if (m_steps[m_index].second()) {
            ++m_index;
            m_started = wxGetLocalTimeMillis();
        } else if (wxGetLocalTimeMillis() - m_started > 120000) {
            ADD_FAILURE() << "step timed out: " << m_steps[m_index].first;
            m_index = m_steps.size();
            if (wxTopLevelWindow* top = topLevel(m_title)) top->Close();
        }
        if (finished()) m_timer.Stop();
        m_busy = false;
    }

    std::string m_title;
    wxTimer m_timer;
    std::vector<std::pair<std::string, Step> > m_steps;
    size_t m_index = 0;
    wxLongLong m_started;
    bool m_busy = false;
};

// An action that counts its runs.
class CCountingAction : public zuvo::CObject, public virtual zuvo::IAction {
public:
    void performAction() override { ++runs; }
    int runs = 0;
};

} // namespace wintest

#endif
