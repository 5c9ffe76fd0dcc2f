// What the tests of the message dialogs and the new-update notice share:
// messages parsed from text, the dialogs with their frame and view in reach,
// modal runs driven by steps, real clicks on native controls and a recording
// system opener first on PATH.
#ifndef RAR_IZOZ_TESTS_DIALOGS_SUPPORT_H
#define RAR_IZOZ_TESTS_DIALOGS_SUPPORT_H

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <tinyxml.h>

// The services' headers before wxWidgets': it defines the macro "_".
#include "rar_izoz/channels/fixtures.h"
#include "rar_izoz/channels/Message.h"
#include "rar_izoz/core/Locale.h"
#include "rar_izoz/gui/HTMLView.h"
#include "rar_izoz/support.h"
#include "rar_izoz/windows/windows_support.h"
#include "support/child_processes.h"
#include "zuvo/gui/controls/Button.h"
#include "zuvo/gui/containers/ModalFrameWindow.h"
#include "zuvo/gui/wx/CoreWindow.h"

// After the services' headers: wxWidgets defines the macro "_".
#include <gtk/gtk.h>
#include <wx/app.h>

#include "support/gtk_events.h"

namespace rar_izoz {
class CChannel;
class CConfigManager;
} // namespace rar_izoz

namespace dialogtest {

using wintest::str;
using zuvo::P;
using zuvo::String;

// A received message: its HTML, and its own layout when given, parsed from
// text and kept for the message's life.
template <class M> struct TReceived {
    explicit TReceived(std::string const& html, std::string const& layout = std::string(),
                       rar_izoz::CConfigManager* config = nullptr, rar_izoz::CChannel* channel = nullptr)
        : document(new TiXmlDocument()) {
        std::string const text = "<message>" + html + (layout.empty() ? "" : "<layout>" + layout + "</layout>") +
                                 "</message>";
        document->Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
        message = zuvo::newObj<M>(config, channel);
        TiXmlElement* root = document->RootElement();
        message->setHtmlElement(root ? root->FirstChildElement("html") : nullptr);
        if (!layout.empty() && root) message->setLayoutElement(root->FirstChildElement("layout"));
    }

    std::unique_ptr<TiXmlDocument> document;
    P<M> message;
};

// A dialog with its frame and view in reach of the tests.
template <class D> class TOpen : public D {
public:
    using D::D;
    zuvo::gui::IModalFrameWindow* window() { return this->frame.get(); }
    rar_izoz::CHTMLView* view() { return this->htmlView.get(); }
    P<zuvo::gui::IWindow> control(char const* id) { return this->frame->findChildWithID(str(id), true); }
};

// The native window of a control, null without one.
inline wxWindow* nativeOf(zuvo::gui::IWindow* window) {
    if (!window) return nullptr;
    P<zuvo::IBase> native = window->getNativeWindow();
    auto* core = zuvo::tryCast<zuvo::gui::wx::IWXCoreWindow>(native.get(), true);
    return core ? core->getWxWindow() : nullptr;
}

// The real clicks sent so far by clickNative.
inline int& clicksSent() {
    static int sent = 0;
    return sent;
}

// A real click on the middle of the control. The pointer leaves first: a
// move to where it already is would never be reported. A window the window
// manager is still placing (on a loaded machine, even after it was shown
// where it stands) is waited for: until then a click would miss it.
inline bool clickNative(wxWindow* window) {
    wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
    wxtest::waitUntil([top] { return wxtest::isOnScreen(top); }, 120000);
    wxtest::xdotool({"mousemove", "0", "0"});
    bool const sent = wintest::clickOn(window);
    if (sent) ++clicksSent();
    return sent;
}

inline bool click(zuvo::gui::IWindow* control) {
    return clickNative(nativeOf(control));
}

inline bool shownOnScreen(std::string const& title) {
    wxTopLevelWindow* top = wintest::topLevel(title);
    return top && top->IsShown();
}

// Runs the frame's modal run through `run` under a unique title made from the
// name: once the frame is shown, runs the action (which may end the run, also
// by a click still on its way); ends it with 42 when it is still open once
// the clicks the action sent have come through and what they queued has run.
// The result of `run`.
inline int runShown(zuvo::gui::IModalFrameWindow* frame, std::string const& name, std::function<int()> const& run,
                    std::function<void()> const& action) {
    static int runs = 0;
    std::string const title = name + " #" + std::to_string(++runs);
    frame->setText(str(title));
    bool acted = false;
    int const sentBefore = clicksSent();
    testsupport::CEventsSeen<GdkEventButton> releases("button-release-event");
    wintest::CScript script(title);
    script.add("on the screen", [&] { return wxtest::isOnScreen(wintest::topLevel(title)); });
    script.add("act", [&] {
        acted = true;
        action();
        return true;
    });
    // A click is handled as GTK passes its release on, before the next tick.
    script.add("end if still open", [&] {
        if (!shownOnScreen(title)) return true;
        if (releases.count() < clicksSent() - sentBefore || wxTheApp->HasPendingEvents()) return false;
        frame->endModal(42);
        return true;
    });
    script.start();
    int const result = run();
    EXPECT_TRUE(acted) << name;
    return result;
}

template <class D> int runShown(TOpen<D>& dialog, std::string const& name, std::function<void()> const& action) {
    return runShown(dialog.window(), name, [&] { return dialog.doModal(); }, action);
}

// The system opener replaced by a script that appends its arguments to a log,
// one call a line, arguments separated by a tab.
class CRecordingOpener {
public:
    CRecordingOpener() {
        std::string const bin = scratch.path("bin");
        ::mkdir(bin.c_str(), 0700);
        log = scratch.path("calls.log");
        std::string const script = bin + "/xdg-open";
        izoztest::writeText(script, "#!/bin/sh\nrecord=\"$#\"\nfor a in \"$@\"; do record=\"$record\t$a\"; done\n"
                                    "printf '%s\\n' \"$record\" >> '" + log + "'\n");
        ::chmod(script.c_str(), 0700);
        char const* path = ::getenv("PATH");
        previousPath = path ? path : "";
        ::setenv("PATH", (bin + ":" + previousPath).c_str(), 1);
    }
    ~CRecordingOpener() { ::setenv("PATH", previousPath.c_str(), 1); }

    // Each call as "<count>\t<arg>...".
    std::vector<std::string> calls() const {
        std::vector<std::string> result;
        std::ifstream in(log);
        std::string line;
        while (std::getline(in, line)) result.push_back(line);
        return result;
    }
    // Whether an opener this process started still runs: it has not written
    // its call yet. (The program starts it before the click's handler returns,
    // and one that has ended wrote its call before.)
    bool running() const {
        std::string const script = scratch.path("bin") + "/xdg-open";
        for (int child : testsupport::childProcesses()) {
            std::ifstream cmdline("/proc/" + std::to_string(child) + "/cmdline");
            std::string const arguments((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
            if (arguments.find(script) != std::string::npos) return true;
        }
        return false;
    }
    // Once the clicks that may start openers were handled: the calls when at
    // least the count came and no opener still runs (bounded).
    std::vector<std::string> waitFor(size_t count) const {
        EXPECT_TRUE(wxtest::waitUntil([&] { return calls().size() >= count && !running(); }, 30000)) << count;
        return calls();
    }

    izoztest::CScratch scratch;
    std::string log;
    std::string previousPath;
};

} // namespace dialogtest

#endif
