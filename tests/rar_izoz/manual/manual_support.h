// What the tests of the checks the user starts share: an application object
// of their own over settings files, the check server of the channel tests as
// the link-target service, a recording dialog factory with scripted answers,
// a recording "xdg-open", answered message boxes and a host frame.
#ifndef RAR_IZOZ_TESTS_MANUAL_SUPPORT_H
#define RAR_IZOZ_TESTS_MANUAL_SUPPORT_H

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

// Before any wx header: wx's "_" macro would meet the locale's operation.
#include "rar_izoz/core/Locale.h"

#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include "rar_izoz/channels/ChannelManager.h"
#include "rar_izoz/channels/Message.h"
#include "rar_izoz/channels/UpdateMessage.h"
#include "rar_izoz/checker/checker_support.h"
#include "rar_izoz/core/App.h"
#include "rar_izoz/core/ConfigManager.h"
#include "rar_izoz/gui/HtmlMessageDialogFactory.h"
#include "rar_izoz/gui/WrappedParentWindow.h"
#include "rar_izoz/updates/MessageDialogs.h"
#include "rar_izoz/updates/MessageProcessor.h"
#include "rar_izoz/updates/update_support.h"
#include "zuvo/io/StreamManager.h"
#include "zuvo/values/ValueStoreManager.h"

namespace manualtest {

using izoztest::str;
using izoztest::utf8;
using zuvo::P;

// ---------------------------------------------------------------- offers

// What the dialogs were asked, in order ("update <name> parent=host" ...), and
// the answers they give, in order (none left: 3, remind later).
struct SDialogScript {
    std::vector<std::string> events;
    std::vector<int> answers;
    zuvo::gui::IWindow* host = nullptr;

    std::string parentName(zuvo::gui::IWindow* window) const {
        if (!window) return "none";
        return window == host ? "host" : "other";
    }
    int next() {
        if (answers.empty()) return 3;
        int const answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
};

class CScriptedDialog : public zuvo::CObject, public virtual rar_izoz::IMessageDialog {
public:
    explicit CScriptedDialog(SDialogScript* script) : m_script(*script) {}
    int doModal() override { return m_script.next(); }

private:
    SDialogScript& m_script;
};

class CScriptedOverlay : public zuvo::CObject, public virtual rar_izoz::IDarkOverlay {
public:
    explicit CScriptedOverlay(zuvo::gui::IWindow* parent) : m_parent(parent) {}
    zuvo::gui::IWindow* getWindow() override { return m_parent; }

private:
    zuvo::gui::IWindow* m_parent;
};

class CScriptedFactory : public zuvo::CObject, public virtual rar_izoz::IMessageDialogFactory {
public:
    explicit CScriptedFactory(SDialogScript* script) : m_script(*script) {}
    zuvo::PT<rar_izoz::IDarkOverlay> createDarkOverlay(rar_izoz::CConfigManager*, zuvo::gui::IWindow* parent) override {
        return zuvo::newObj<CScriptedOverlay>(parent);
    }
    zuvo::PT<rar_izoz::IMessageDialog> createInfoDialog(rar_izoz::CInfoMessage* message, rar_izoz::CConfigManager*,
                                                        rar_izoz::CChannelManager*, rar_izoz::CLocale*,
                                                        zuvo::gui::IWindow* parent) override {
        return made("info", message, parent);
    }
    zuvo::PT<rar_izoz::IMessageDialog> createUpdateDialog(rar_izoz::CUpdateMessage* message, rar_izoz::CConfigManager*,
                                                          rar_izoz::CChannelManager*, rar_izoz::CLocale*,
                                                          zuvo::gui::IWindow* parent) override {
        return made("update", message, parent);
    }
    zuvo::PT<rar_izoz::IMessageDialog> createUpgradeDialog(rar_izoz::CUpgradeMessage* message,
                                                           rar_izoz::CConfigManager*, rar_izoz::CChannelManager*,
                                                           rar_izoz::CLocale*, zuvo::gui::IWindow* parent) override {
        return made("upgrade", message, parent);
    }

private:
    zuvo::PT<rar_izoz::IMessageDialog> made(char const* kind, rar_izoz::CMessage* message, zuvo::gui::IWindow* parent) {
        m_script.events.push_back(std::string(kind) + " " + utf8(message->getDisplayName()) +
                                  " parent=" + m_script.parentName(parent));
        return zuvo::newObj<CScriptedDialog>(&m_script);
    }
    SDialogScript& m_script;
};

// ---------------------------------------------------------------- boxes

// Answers every message box by its title, OK for any title not listed, and
// keeps what it saw.
class CBoxScript : public wxModalDialogHook {
public:
    struct SBox {
        std::string title;
        std::string text;
        long style;
        wxWindow* parent;
    };

    CBoxScript() { Register(); }
    ~CBoxScript() override { Unregister(); }

    std::map<std::string, int> answers;
    std::vector<SBox> boxes;

    std::vector<std::string> titles() const {
        std::vector<std::string> result;
        for (SBox const& box : boxes) result.push_back(box.title);
        return result;
    }

protected:
    int Enter(wxDialog* dialog) override {
        auto* message = dynamic_cast<wxMessageDialogBase*>(dialog);
        // Other modal windows (the services' skinned dialogs) run as they are.
        if (!message) return wxID_NONE;
        SBox box{dialog->GetTitle().utf8_string(), message->GetMessage().utf8_string(),
                 message->GetMessageDialogStyle(), dialog->GetParent()};
        boxes.push_back(box);
        auto const found = answers.find(box.title);
        return found == answers.end() ? wxID_OK : found->second;
    }
    void Exit(wxDialog*) override {}
};

// The icon of a box's style as the services' box type: 0 information,
// 1 question, 2 warning, 3 error; -1 none.
inline int boxType(long style) {
    if (style & wxICON_ERROR) return 3;
    if (style & wxICON_WARNING) return 2;
    if (style & wxICON_QUESTION) return 1;
    if (style & wxICON_INFORMATION) return 0;
    return -1;
}

// ---------------------------------------------------------------- the browser

// A recording "xdg-open" first on PATH for its life: each call appends its
// arguments as one line.
class CRecordingOpener {
public:
    CRecordingOpener() {
        ::mkdir(m_scratch.path("bin").c_str(), 0755);
        std::string const script = m_scratch.path("bin/xdg-open");
        izoztest::writeText(script, "#!/bin/sh\necho \"$*\" >> \"$0.log\"\n");
        ::chmod(script.c_str(), 0755);
        char const* path = ::getenv("PATH");
        m_path = path ? path : "";
        ::setenv("PATH", (m_scratch.path("bin") + ":" + m_path).c_str(), 1);
    }
    ~CRecordingOpener() { ::setenv("PATH", m_path.c_str(), 1); }
    CRecordingOpener(CRecordingOpener const&) = delete;
    CRecordingOpener& operator=(CRecordingOpener const&) = delete;

    // The calls so far, after waiting up to `millis` for at least `count`.
    std::vector<std::string> calls(size_t count = 1, int millis = 5000) const {
        auto const end = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
        std::vector<std::string> lines;
        for (;;) {
            lines.clear();
            std::ifstream in(m_scratch.path("bin/xdg-open.log"));
            std::string line;
            while (std::getline(in, line)) lines.push_back(line);
            if (lines.size() >= count || std::chrono::steady_clock::now() >= end) return lines;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // The target names of the calls (the "target" query value).
    std::vector<std::string> targets(size_t count = 1, int millis = 5000) const {
        std::vector<std::string> names;
        for (std::string const& call : calls(count, millis)) names.push_back(targetOf(call));
        return names;
    }

    static std::string targetOf(std::string const& address) {
        size_t const at = address.find("target=");
        if (at == std::string::npos) return "";
        size_t const end = address.find('&', at);
        return address.substr(at + 7, end == std::string::npos ? std::string::npos : end - at - 7);
    }

private:
    izoztest::CScratch m_scratch;
    std::string m_path;
};

// ---------------------------------------------------------------- the application

// An application object of the test's own over "local.xml", "user.xml" and
// "product.xml" in a scratch folder. The local store lists the channels and
// holds the given attributes (such as UpdateType="1").
class CAppSetup {
public:
    CAppSetup(std::vector<std::string> const& channelIDs, std::string const& localAttributes = "",
              std::string const& localChildren = "", std::string const& userChildren = "")
        : app(zuvo::newObj<rar_izoz::CApp>()) {
        std::string attributes = localAttributes;
        for (size_t i = 0; i < channelIDs.size(); ++i) {
            attributes += " InfoChannelID_" + std::to_string(i) + "=\"" + channelIDs[i] + "\"";
        }
        ::mkdir(scratch.path("lang").c_str(), 0755);
        izoztest::writeText(scratch.path("local.xml"), channeltest::storeXml(attributes, localChildren));
        izoztest::writeText(scratch.path("user.xml"), channeltest::storeXml("", userChildren));
        izoztest::writeText(scratch.path("product.xml"), channeltest::storeXml("revision-2.0=\"0\""));
        rar_izoz::CConfigManager* c = config();
        c->setValueStore(izoztest::openStore(scratch.path("local.xml")), izoztest::curi(scratch.path("local.xml")));
        c->setUserValueStore(izoztest::openStore(scratch.path("user.xml")), izoztest::curi(scratch.path("user.xml")));
        c->setProductValueStore(izoztest::openStore(scratch.path("product.xml")),
                                izoztest::curi(scratch.path("product.xml")));
        c->setProductID(str("7361"));
        c->setProductName(str("Test Product"));
        c->setVersion(str("2.0"));
        c->setLang(str("en-us"));
        c->setBaseFolder(str(scratch.folder));
    }

    rar_izoz::CConfigManager* config() { return app->getConfigManager().get(); }
    // The link-target service is the server at the base address.
    void service(std::string const& base) { config()->addParam(str("url:linktarget"), str(base)); }

    izoztest::CScratch scratch;
    P<rar_izoz::CApp> app;
};

// ---------------------------------------------------------------- answers of the service

inline std::string messageList(std::string const& children) {
    return checktest::messageList(children);
}

// An update offer whose archive is at the address (closes the application
// unless told otherwise).
inline std::string updateOffer(std::string const& url, std::string const& signature,
                               std::string const& attributes = "", std::string const& id = "2.1") {
    return "<update type=\"update\" id=\"" + id + "\" name=\"Fix\" unique-id=\"fix-" + id + "\"" +
           (attributes.empty() ? std::string() : " " + attributes) + "><download url=\"" + url +
           "\"/><signature>" + signature + "</signature><description><html><p>new</p></html></description></update>";
}

inline std::string upgradeOffer(std::string const& attributes = "") {
    return "<upgrade id=\"up1\" unique-id=\"up-1\" name=\"Next\" successor=\"Next\"" +
           (attributes.empty() ? std::string() : " " + attributes) +
           "><download url=\"http://127.0.0.1:1/up.zip\"/><signature>S</signature>"
           "<description><html/></description></upgrade>";
}

// The "target" values of the server's logged GETs.
inline std::vector<std::string> targetsOf(checktest::CCheckServer const& server) {
    std::vector<std::string> targets;
    for (std::string const& get : server.gets()) targets.push_back(CRecordingOpener::targetOf(get));
    return targets;
}

// ---------------------------------------------------------------- the whole scene

// The framework started, the services over the shipped skin, the scripted
// dialog factory registered, a shown host frame with its wrapper, and a
// temporary folder of the test's own for the downloads.
struct ManualChecks : ::testing::Test {
    void SetUp() override {
        zuvo::ISystem::getGlobalInstance();
        zuvo::IStreamManager::getGlobalInstance();
        zuvo::IValueStoreManager::getGlobalInstance();
        wintest::startServices();
        // Far enough from the screen's edges that a larger window centred
        // over it fits: a window manager keeps windows on the screen.
        frame = new wxFrame(nullptr, wxID_ANY, "Host", wxPoint(300, 250), wxSize(400, 300));
        frame->Show();
        // Placed by the window manager first: what comes over it is centred on where it is.
        EXPECT_TRUE(wxtest::waitUntil([this] { return wxtest::isOnScreen(frame); }, 30000));
        parent = zuvo::newObj<rar_izoz::CWrappedParentWindow>(frame);
        dialogs.host = parent.get();
        rar_izoz::CMessageProcessor::setDefaultDialogFactory(zuvo::newObj<CScriptedFactory>(&dialogs));
        // The tests' key pair, made in the process's temporary folder before
        // TMPDIR names this test's own, which goes with the test.
        updatetest::CSigningKey::get();
        char const* previous = ::getenv("TMPDIR");
        hadTemp = previous != nullptr;
        if (hadTemp) previousTemp = previous;
        ASSERT_EQ(0, ::mkdir(temp.path("tmp").c_str(), 0700));
        ::setenv("TMPDIR", temp.path("tmp").c_str(), 1);
    }
    void TearDown() override {
        // The services' own dialogs again, as their start-up registered them.
        rar_izoz::registerHtmlMessageDialogs();
        if (hadTemp) {
            ::setenv("TMPDIR", previousTemp.c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
        parent = nullptr;
        frame->Destroy();
        wxtest::pump(10);
    }

    // A signed archive whose installer leaves the file "marker" in the
    // temporary scratch; its signature.
    std::string signedUpdate(std::string const& name) {
        std::string const installer = "#!/bin/sh\ntouch '" + marker() + "'\n";
        EXPECT_TRUE(updatetest::makeZip(temp.path(name), {{"setup.sh", 0755, installer, "file"}}, temp.folder));
        return updatetest::CSigningKey::get().sign(temp.path(name));
    }
    std::string marker() const { return temp.path("marker"); }
    bool installerRan(int seconds = 10) const {
        auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (izoztest::fileExists(marker())) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // Whether any file named "setup.sh" was unpacked below the temporary folder.
    // Empties the temporary folder.
    void clearTemp() const {
        chftest::runProgram({"sh", "-c", "rm -rf \"$0\"/tmp/* \"$0\"/marker", temp.folder}, temp.folder);
    }
    bool anythingUnpacked() const {
        return !chftest::runProgram({"find", temp.path("tmp"), "-name", "setup.sh"}, temp.folder).out.empty();
    }

    izoztest::CScratch temp;
    wxFrame* frame = nullptr;
    P<rar_izoz::CWrappedParentWindow> parent;
    SDialogScript dialogs;
    bool hadTemp = false;
    std::string previousTemp;
};

// Calls the step every `millis` ms while it lives; wx timers run inside the
// checks' modal waits.
class CEvery {
public:
    CEvery(int millis, std::function<void()> step) : m_step(std::move(step)) {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { m_step(); });
        m_timer.Start(millis);
    }
    ~CEvery() { m_timer.Stop(); }

private:
    std::function<void()> m_step;
    wxTimer m_timer;
};

} // namespace manualtest

#endif
