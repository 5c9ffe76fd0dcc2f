// What the tests of the exported checks share. Each test runs in a process of
// its own (FRESH_TEST) and sets the services up as the host does: the base
// folder with the shipped skins, settings files listing the channels, the
// check server as the link-target service, and a shown host frame. Offers are
// answered by the scripted dialog factory, message boxes by their captions;
// the services' own windows are found among the top-level windows and driven
// from timers inside their modal runs.
#ifndef RAR_IZOZ_TESTS_STARTUP_SUPPORT_H
#define RAR_IZOZ_TESTS_STARTUP_SUPPORT_H

#include "rar_izoz/manual/manual_support.h"

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include "rar_izoz/channels/ChannelChecker.h"
#include "rar_izoz/exports/exports_support.h"
#include "rar_izoz/exports/fixture.h"
#include "rar_izoz/exports/InetInterface.h"
#include "zuvo/gui/wx/cores/CoreModalFrameWindow.h"

namespace startuptest {

using zuvo::P;

// Message boxes are answered by their captions (OK for any other) and kept
// in exportstest::boxes(); every other modal window runs.
class CBoxAnswers : public wxModalDialogHook {
public:
    struct SBox {
        std::string caption;
        std::string text;
        long style;
        wxWindow* parent;
    };

    CBoxAnswers() { Register(); }
    ~CBoxAnswers() override { Unregister(); }

    std::map<std::string, int> answers;
    std::vector<SBox> boxes;

    std::vector<std::string> captions() const {
        std::vector<std::string> result;
        for (SBox const& box : boxes) result.push_back(box.caption);
        return result;
    }

protected:
    int Enter(wxDialog* dialog) override {
        auto* message = dynamic_cast<wxMessageDialogBase*>(dialog);
        if (!message) return wxID_NONE;
        SBox const box{dialog->GetTitle().utf8_string(), message->GetMessage().utf8_string(),
                       message->GetMessageDialogStyle(), dialog->GetParent()};
        boxes.push_back(box);
        auto const found = answers.find(box.caption);
        return found == answers.end() ? wxID_OK : found->second;
    }
    void Exit(wxDialog*) override {}
};

// The shown top-level windows other than the host.
inline std::vector<wxTopLevelWindow*> shownWindows(wxWindow* host) {
    std::vector<wxTopLevelWindow*> shown;
    for (wxWindow* window : wxTopLevelWindows) {
        auto* top = dynamic_cast<wxTopLevelWindow*>(window);
        if (top && top != host && top->IsShown()) shown.push_back(top);
    }
    return shown;
}

// The toolkit's modal frame behind a native window, or null.
inline zuvo::gui::wx::CCoreModalFrameWindow* modalCoreOf(wxWindow* window) {
    return window ? dynamic_cast<zuvo::gui::wx::CCoreModalFrameWindow*>(window->GetEventHandler()) : nullptr;
}

// Ends the modal run of the toolkit frame behind the window.
inline bool endModalOf(wxWindow* window, int result) {
    zuvo::gui::wx::CCoreModalFrameWindow* core = modalCoreOf(window);
    if (!core) return false;
    core->endModal(result);
    return true;
}

// Presses the button with the label inside the window, as a click would.
inline bool press(wxWindow* top, std::string const& label) {
    wxWindow* button = top ? wxWindow::FindWindowByLabel(wxString::FromUTF8(label), top) : nullptr;
    if (!button) return false;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    return true;
}

// The labels of the window and its children, depth first.
inline std::vector<std::string> labelsOf(wxWindow* window) {
    std::vector<std::string> labels;
    if (!window) return labels;
    labels.push_back(window->GetLabel().utf8_string());
    for (wxWindow* child : window->GetChildren()) {
        std::vector<std::string> const inner = labelsOf(child);
        labels.insert(labels.end(), inner.begin(), inner.end());
    }
    return labels;
}

// The shown gauges below the window.
inline int shownGauges(wxWindow* window) {
    int count = 0;
    for (wxWindow* child : window->GetChildren()) {
        if (dynamic_cast<wxGauge*>(child) && child->IsShown()) ++count;
        count += shownGauges(child);
    }
    return count;
}

// A message list with the children, as the service answers.
inline std::string list(std::string const& children) {
    return checktest::messageList(children);
}

// A news message; `attributes` such as closeapp="true" or showat="shutdown".
inline std::string news(int number, std::string const& attributes = "") {
    return checktest::info(number, attributes);
}

// An internal update order for the archive at the address.
inline std::string internalOrder(std::string const& url, std::string const& signature) {
    return "<internal><download url=\"" + url + "\"/><signature>" + signature + "</signature></internal>";
}

// The whole scene of one test process.
class CScene {
public:
    CScene() : m_scratch(exportstest::makeFolder(exportstest::root() + "/scene")) {}
    ~CScene() {
        rar_izoz::CMessageProcessor::setDefaultDialogFactory(nullptr);
        if (m_frame) m_frame->Destroy();
        wxtest::pump(10);
    }
    CScene(CScene const&) = delete;
    CScene& operator=(CScene const&) = delete;

    // The check server: each target name ("updatecheck", "newshtml",
    // "upgradecheck") answers its list; further routes beside them. PORT in
    // a list stands for the server's port.
    void serve(std::map<std::string, std::string> const& lists, checktest::Routes routes = checktest::Routes()) {
        for (auto const& entry : lists) {
            std::string const file = m_scratch.path("list-" + entry.first + ".xml");
            routes["/linktarget/?target=" + entry.first] = checktest::body(file);
        }
        m_server.reset(new checktest::CCheckServer(routes));
        for (auto const& entry : lists) {
            std::string text = entry.second;
            for (size_t at = text.find("PORT"); at != std::string::npos; at = text.find("PORT")) {
                text.replace(at, 4, std::to_string(m_server->port()));
            }
            izoztest::writeText(m_scratch.path("list-" + entry.first + ".xml"), text);
        }
    }
    // The server's address, for "url:linktarget".
    std::string service() const { return m_server ? m_server->url("") : std::string("http://127.0.0.1:1"); }
    std::vector<std::string> gets() const { return m_server ? m_server->gets() : std::vector<std::string>(); }
    // The target names of the GETs, in order.
    std::vector<std::string> targets() const {
        std::vector<std::string> names;
        for (std::string const& get : gets()) names.push_back(manualtest::CRecordingOpener::targetOf(get));
        return names;
    }

    // The host's set-up: the channels listed in "local.xml" with its further
    // attributes, "user.xml" with its children, "product.xml" at the
    // installed revision 0 unless the test wrote one, the shipped skins
    // unless told, the server as the link-target service.
    void setUp(std::vector<std::string> const& channels, std::string const& localAttributes = "",
               std::string const& userChildren = "", bool skins = true, std::string const& language = "de") {
        std::string const productFile = exportstest::makeFolder(exportstest::root() + "/base") + "/product.xml";
        if (!exportstest::exists(productFile)) {
            exportstest::writeFile(productFile, exportstest::storeXml("revision-2.0.0=\"0\""));
        }
        std::string attributes = localAttributes;
        for (size_t i = 0; i < channels.size(); ++i) {
            attributes += " InfoChannelID_" + std::to_string(i) + "=\"" + channels[i] + "\"";
        }
        exportstest::setUpServices(exportstest::storeXml(attributes), exportstest::storeXml("", userChildren),
                                   language, {}, skins);
        // As the program names it: the base folder alone names one beside it.
        qinet_SetProductFile(exportstest::wide(productFile).c_str());
        qinet_addParam(L"url:linktarget", exportstest::wide(service()).c_str());
    }

    // Starts the services and puts the scripted factory in place of the
    // skinned offer dialogs.
    void scriptDialogs(std::vector<int> const& answers = {}) {
        rar_izoz::CApp::getGlobalInstance()->init();
        dialogs.answers = answers;
        rar_izoz::CMessageProcessor::setDefaultDialogFactory(zuvo::newObj<manualtest::CScriptedFactory>(&dialogs));
    }

    // A shown host frame titled "Host".
    wxFrame* host() {
        if (!m_frame) {
            m_frame = new wxFrame(nullptr, wxID_ANY, "Host", wxPoint(30, 30), wxSize(400, 300));
            m_frame->Show();
            wxtest::pump(20);
        }
        return m_frame;
    }

    // A signed archive whose installer leaves the marker, then runs the
    // further shell lines; its signed manifest for the product and revision.
    // The public key goes to the downloads.
    std::string signedUpdate(std::string const& name, std::string const& product = "5096", int revision = 1000,
                             std::string const& then = "") {
        updatetest::CSigningKey& key = updatetest::CSigningKey::get();
        EXPECT_TRUE(key.ready()) << "openssl could not make the key";
        key.install();
        std::string const installer = "#!/bin/sh\ntouch '" + marker() + "'\n" + then;
        EXPECT_TRUE(updatetest::makeZip(m_scratch.path(name), {{"setup.sh", 0755, installer, "file"}}, m_scratch.folder));
        return key.sign(m_scratch.path(name), product, revision);
    }
    // A copy of the archive with one byte changed.
    void tamper(std::string const& name, std::string const& copy) {
        std::string bytes = exportstest::readFile(m_scratch.path(name));
        bytes[bytes.size() / 2] ^= 1;
        exportstest::writeFile(m_scratch.path(copy), bytes);
    }
    std::string path(std::string const& name) const { return m_scratch.path(name); }
    std::string marker() const { return m_scratch.path("marker"); }
    bool installerRan(int seconds = 10) const {
        return wxtest::waitUntil([&] { return exportstest::exists(marker()); }, seconds * 1000);
    }
    // Whether any "setup.sh" was unpacked in the process's temporary folder.
    bool anythingUnpacked() const {
        return !chftest::runProgram({"find", exportstest::root() + "/tmp", "-name", "setup.sh"}, m_scratch.folder)
                    .out.empty();
    }

    manualtest::SDialogScript dialogs;

private:
    izoztest::CScratch m_scratch;
    std::unique_ptr<checktest::CCheckServer> m_server;
    wxFrame* m_frame = nullptr;
};

// Watches the top-level windows from a timer while it lives: the captions of
// those shown besides the host, in order of their first appearance. The
// check's own wait window is left out once the check has outlasted the delay
// after which it shows, as it may on a loaded machine.
class CWindowWatch {
public:
    explicit CWindowWatch(wxWindow* host, int millis = 20)
        : m_start(std::chrono::steady_clock::now()), m_every(millis, [this, host] {
              for (wxTopLevelWindow* top : shownWindows(host)) {
                  std::string const title = top->GetTitle().utf8_string();
                  if (!m_seen.insert(top).second || (title == "Update" && waited())) continue;
                  titles.push_back(title);
              }
          }) {}
    std::vector<std::string> titles;

private:
    bool waited() const {
        int const delay = rar_izoz::CChannelChecker::StatusWindowDelay;
        return std::chrono::steady_clock::now() - m_start >= std::chrono::milliseconds(delay);
    }

    std::chrono::steady_clock::time_point const m_start;
    std::set<wxTopLevelWindow*> m_seen;
    manualtest::CEvery m_every;
};

} // namespace startuptest

#endif
