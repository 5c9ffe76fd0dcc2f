// The host's window as parent, and web targets opened in the browser.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <wx/app.h>
#include <wx/frame.h>

#include "rar_izoz/app/app_support.h"
#include "rar_izoz/core/App.h"
#include "rar_izoz/core/ConfigManager.h"
#include "rar_izoz/gui/WrappedParentWindow.h"
#include "zuvo/services/System.h"

namespace {

using apptest::str;
using apptest::utf8;
using rar_izoz::CApp;
using rar_izoz::CWrappedParentWindow;
using zuvo::P;
using zuvo::String;

struct SEnabledCall {
    CWrappedParentWindow* window;
    bool enabled;
    bool hostEnabledThen;
};

class CRecordingListener : public zuvo::CObject, public virtual CWrappedParentWindow::IListener {
public:
    explicit CRecordingListener(wxWindow* host) : m_host(host) {}
    void onParentWindowEnabled(CWrappedParentWindow* window, bool enabled) override {
        calls.push_back({window, enabled, m_host ? m_host->IsEnabled() : enabled});
    }
    std::vector<SEnabledCall> calls;

private:
    wxWindow* m_host;
};

// A fake "xdg-open" first on PATH for its life: it writes its arguments,
// each ended by a zero byte, and then a file that says it is done.
class CFakeOpener {
public:
    CFakeOpener() {
        ::mkdir(scratch.path("bin").c_str(), 0755);
        std::string const script = scratch.path("bin/xdg-open");
        izoztest::writeText(script, "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$0.args\"\necho \"$#\" > \"$0.count\"\n");
        ::chmod(script.c_str(), 0755);
        char const* path = ::getenv("PATH");
        m_path = path ? path : "";
        ::setenv("PATH", (scratch.path("bin") + ":" + m_path).c_str(), 1);
    }
    ~CFakeOpener() { ::setenv("PATH", m_path.c_str(), 1); }

    // The arguments of the call; empty when none came within five seconds.
    std::vector<std::string> waitForArguments() const {
        std::string const count = scratch.path("bin/xdg-open.count");
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!izoztest::fileExists(count) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::vector<std::string> arguments;
        if (!izoztest::fileExists(count)) return arguments;
        std::ifstream in(scratch.path("bin/xdg-open.args"), std::ios::binary);
        std::string argument;
        while (std::getline(in, argument, '\0')) arguments.push_back(argument);
        return arguments;
    }
    void reset() const {
        ::unlink(scratch.path("bin/xdg-open.count").c_str());
        ::unlink(scratch.path("bin/xdg-open.args").c_str());
    }

    izoztest::CScratch scratch;

private:
    std::string m_path;
};

// Runs in a scratch working folder for its life.
class CWorkingFolder {
public:
    explicit CWorkingFolder(std::string const& folder) {
        char buffer[4096];
        m_previous = ::getcwd(buffer, sizeof buffer) ? buffer : "/";
        EXPECT_EQ(0, ::chdir(folder.c_str()));
    }
    ~CWorkingFolder() { EXPECT_EQ(0, ::chdir(m_previous.c_str())); }

private:
    std::string m_previous;
};

} // namespace

TEST(HostWindow, EnablingReachesTheHostAndTheListener) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "host");
    frame->Show();
    {
        P<CWrappedParentWindow> wrapper = zuvo::newObj<CWrappedParentWindow>(frame);
        EXPECT_TRUE(wrapper->isEnabled());
        EXPECT_TRUE(wrapper->isVisible());
        // Without a listener it is the plain window's enabling.
        wrapper->setEnabled(false);
        EXPECT_FALSE(frame->IsEnabled());
        wrapper->setEnabled(true);
        EXPECT_TRUE(frame->IsEnabled());

        P<CRecordingListener> listener = zuvo::newObj<CRecordingListener>(frame);
        wrapper->setListenerWeak(listener);
        wrapper->setEnabled(false);
        EXPECT_FALSE(frame->IsEnabled());
        EXPECT_FALSE(wrapper->isEnabled());
        ASSERT_EQ(1u, listener->calls.size());
        EXPECT_EQ(wrapper.get(), listener->calls[0].window);
        EXPECT_FALSE(listener->calls[0].enabled);
        EXPECT_FALSE(listener->calls[0].hostEnabledThen);
        wrapper->setEnabled(true);
        ASSERT_EQ(2u, listener->calls.size());
        EXPECT_TRUE(listener->calls[1].enabled);
        EXPECT_TRUE(listener->calls[1].hostEnabledThen);
        EXPECT_TRUE(frame->IsEnabled());

        wrapper->setListenerWeak(nullptr);
        wrapper->setEnabled(false);
        EXPECT_EQ(2u, listener->calls.size());
    }
    // Released: the host keeps its last state and its own event handling.
    EXPECT_FALSE(frame->IsEnabled());
    EXPECT_EQ(frame, frame->GetEventHandler());
    frame->Enable();
    frame->Destroy();
    wxTheApp->ProcessPendingEvents();
}

TEST(HostWindow, NoHostWindow) {
    P<CWrappedParentWindow> wrapper = zuvo::newObj<CWrappedParentWindow>(nullptr);
    EXPECT_FALSE(wrapper->isVisible());
    EXPECT_FALSE(wrapper->isEnabled());
    P<CRecordingListener> listener = zuvo::newObj<CRecordingListener>(nullptr);
    wrapper->setListenerWeak(listener);
    wrapper->setEnabled(true);
    EXPECT_TRUE(wrapper->isEnabled());
    ASSERT_EQ(1u, listener->calls.size());
    EXPECT_TRUE(listener->calls[0].enabled);
    EXPECT_EQ(wrapper.get(), listener->calls[0].window);
}

TEST(WebTargets, TheBrowserGetsTheAddressAsOneArgument) {
    CFakeOpener opener;
    CWorkingFolder here(opener.scratch.folder);
    P<CApp> app = zuvo::newObj<CApp>();
    app->getConfigManager()->setProductID(str("P1"));
    app->getConfigManager()->addParam(str("url:additional"), str("a=\"q\"&b=`touch x`&c=$(touch x);touch x"));

    std::string const url = utf8(app->makeInternetURIString(str("update")));
    P<zuvo::IURI> uri = app->makeInternetURI(str("update"));
    EXPECT_EQ(url, utf8(uri->toString()));
    EXPECT_NE(std::string::npos, url.find("/linktarget/?target=update&product=P1&")) << url;

    app->openWebTarget(str("update"));
    std::vector<std::string> const arguments = opener.waitForArguments();
    ASSERT_EQ(1u, arguments.size());
    EXPECT_EQ(url, arguments[0]);
    std::string const tail = "&a=\"q\"&b=`touch x`&c=$(touch x);touch x";
    ASSERT_GT(arguments[0].size(), tail.size());
    EXPECT_EQ(tail, arguments[0].substr(arguments[0].size() - tail.size()));
    EXPECT_FALSE(izoztest::fileExists(opener.scratch.path("x")));
    EXPECT_FALSE(izoztest::fileExists(opener.scratch.path("bin/x")));

    // Any URI: a file by its native path, a web address by its text.
    opener.reset();
    EXPECT_TRUE(app->openWebBrowser(*izoztest::fileURI(opener.scratch.path("some file.html"))));
    EXPECT_EQ(std::vector<std::string>{opener.scratch.path("some file.html")}, opener.waitForArguments());
    opener.reset();
    EXPECT_TRUE(app->openWebBrowser(zuvo::CURI(str("http://127.0.0.1:9/page?a=1"))));
    EXPECT_EQ(std::vector<std::string>{"http://127.0.0.1:9/page?a=1"}, opener.waitForArguments());
    // An empty target still opens an address.
    opener.reset();
    app->openWebTarget(str(""));
    std::vector<std::string> const empty = opener.waitForArguments();
    ASSERT_EQ(1u, empty.size());
    EXPECT_NE(std::string::npos, empty[0].find("?target=&product=P1&"));
}
