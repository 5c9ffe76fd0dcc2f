// The new-update notice's answers that run the update: OK against a loopback
// server with an archive signed by a key made by openssl, and more
// information through the update dialog of the notice's own processor.
#include <glob.h>
#include <sys/stat.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "notice_support.h"
#include "rar_izoz/channels/fixtures.h"
#include "rar_izoz/channels/InfoChannel.h"
#include "rar_izoz/channels/UpdateMessage.h"
#include "rar_izoz/gui/HtmlMessageDialogFactory.h"
#include "rar_izoz/updates/update_support.h"
#include "support/child_processes.h"
#include "support/http_server.h"

namespace {

using dialogtest::CBoxAnswers;
using dialogtest::CNotice;
using dialogtest::TReceived;
using rar_izoz::CUpdateMessage;
using updatetest::CSigningKey;
using wintest::str;
using zuvo::P;

typedef TReceived<CUpdateMessage> SUpdate;

bool waitForFile(std::string const& path, int millis) {
    auto const end = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
    while (std::chrono::steady_clock::now() < end) {
        if (izoztest::fileExists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// That no installer was started since this process's children were
// `before`: none runs or has ended unseen (the program sees its end only
// while it dispatches events), and none left its marker; looked at in that
// order, so that one ending in between is seen by its marker.
void expectNoInstallerStarted(std::set<int> const& before, std::string const& marker) {
    EXPECT_EQ(std::set<int>(), testsupport::childProcessesSince(before)) << "processes were started";
    EXPECT_FALSE(izoztest::fileExists(marker)) << "the installer ran";
}

int countGets(testsupport::CHTTPServer const& server, std::string const& path) {
    int count = 0;
    for (std::string const& each : server.targets()) count += each == path;
    return count;
}

// A signed archive whose installer leaves a marker, a tampered copy, and the
// server of both; downloads go to a temporary folder of the test's own.
struct NewUpdateAnswers : ::testing::Test {
    void SetUp() override {
        wintest::startServices();
        if (!wxtest::hasXdotool()) GTEST_SKIP() << "no xdotool";
        ASSERT_TRUE(CSigningKey::get().ready()) << "openssl could not make the key";
        CSigningKey::get().install();
        rar_izoz::CMessageProcessor::setUpdateHandlerRun(nullptr);
        char const* previous = ::getenv("TMPDIR");
        hadTemp = previous != nullptr;
        if (hadTemp) previousTemp = previous;
        ASSERT_EQ(0, ::mkdir(root.path("tmp").c_str(), 0700));
        ::setenv("TMPDIR", root.path("tmp").c_str(), 1);
        ASSERT_EQ(0, ::mkdir(root.path("served").c_str(), 0755));
        std::string const installer = "#!/bin/sh\ntouch '" + marker() + ".tmp'\nmv '" + marker() + ".tmp' '" +
                                      marker() + "'\n";
        ASSERT_TRUE(updatetest::makeZip(root.path("served/update.zip"), {{"setup.sh", 0755, installer, "file"}},
                                        root.folder));
        signature = CSigningKey::get().sign(root.path("served/update.zip"));
        std::string tampered = chftest::readWholeFile(root.path("served/update.zip"));
        tampered[tampered.size() / 2] ^= 1;
        izoztest::writeText(root.path("served/tampered.zip"), tampered);
        server.reset(new testsupport::CHTTPServer(
            {{"/u.zip", testsupport::http::file(root.path("served/update.zip"))},
             {"/t.zip", testsupport::http::file(root.path("served/tampered.zip"))}}));
        ASSERT_TRUE(server->ok());
        stores.config->setFlags(rar_izoz::CConfigManager::FlagSilent);
        stores.config->setProductID(str(updatetest::TestProduct));
        stores.installedRevision("2.0", 0);
    }
    void TearDown() override {
        if (hadTemp) {
            ::setenv("TMPDIR", previousTemp.c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
        rar_izoz::registerHtmlMessageDialogs();
    }
    std::string marker() const { return root.path("installed"); }
    // Whether the pattern names some path (read in this process: a shell per
    // look took a second on a loaded machine, and the looks are polled).
    static bool anyPath(std::string const& pattern) {
        glob_t found{};
        bool const any = ::glob(pattern.c_str(), 0, nullptr, &found) == 0 && found.gl_pathc > 0;
        ::globfree(&found);
        return any;
    }
    // Whether some download folder holds the unpacked installer.
    bool unpacked() const { return anyPath(root.path("tmp") + "/*/setup.sh"); }
    // Whether the temporary folder holds no download folder.
    bool tempEmpty() const { return !anyPath(root.path("tmp") + "/qinet*"); }
    P<rar_izoz::CChannel> channel() {
        P<rar_izoz::CChannel> made = zuvo::newObj<rar_izoz::CInfoChannel>(stores.config.get(), stores.locale.get());
        made->setID(str("-updates-"));
        return made;
    }
    // An update from the path with the signature; its channel stays with it.
    std::unique_ptr<SUpdate> update(std::string const& path, std::string const& signed_, bool closeApp,
                                    std::string const& id) {
        channels.push_back(channel());
        std::unique_ptr<SUpdate> made(new SUpdate("<html><body><p>Version 2</p></body></html>", "",
                                                  stores.config.get(), channels.back().get()));
        made->message->setDownloadURL(str(server->url(path)));
        made->message->setSignature(str(signed_));
        made->message->setCloseApp(closeApp);
        made->message->setUniqueID(str(id));
        made->message->setName(str("Editor"));
        return made;
    }

    izoztest::CScratch root;
    channeltest::CStores stores{"<value-store/>", "<value-store/>"};
    std::vector<P<rar_izoz::CChannel>> channels;
    std::unique_ptr<testsupport::CHTTPServer> server;
    std::string signature;
    bool hadTemp = false;
    std::string previousTemp;
};

TEST_F(NewUpdateAnswers, OkHidesTheNoticeAndRunsTheSignedUpdate) {
    struct SCase {
        char const* name;
        char const* path;
        bool goodSignature;
        bool closeApp;
        bool duringFadeIn;
        int result;
        char const* box;
        bool started;
    } const cases[] = {
        {"signed", "/u.zip", true, false, false, 5, "Install Update", true},
        {"signed, the application closes", "/u.zip", true, true, false, 6, "Install Update", true},
        {"signed, clicked during the fade-in", "/u.zip", true, false, true, 5, "Install Update", true},
        {"missing", "/missing.zip", true, false, false, 4, "Download Error", false},
        {"tampered", "/t.zip", true, false, false, 4, "Download Invalid", false},
        {"signature of another file", "/u.zip", false, false, false, 4, "Download Invalid", false},
    };
    std::string const badSignature = CSigningKey::get().sign(root.path("served/tampered.zip"));
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(marker().c_str());
        // Each case starts from the installation before the update.
        stores.installedRevision("2.0", 0);
        updatetest::shell(root.path("tmp"), "rm -rf ./*");
        std::unique_ptr<SUpdate> offer = update(c.path, c.goodSignature ? signature : badSignature, c.closeApp, c.name);
        std::set<int> const children = testsupport::childProcesses();
        P<CNotice> made = zuvo::newObj<CNotice>(stores.config.get(), nullptr, stores.locale.get(),
                                                offer->message.get(), zuvo::nil);
        int const before = countGets(*server, c.path);
        CBoxAnswers boxes(wxID_YES);
        bool hiddenAtBox = false;
        boxes.onBox = [&] {
            // A fade-in still running must not bring the notice back: looked
            // at once its timer has stopped, or has ticked twice since.
            int const ticks = made->ticks;
            wxtest::waitUntil([&] { return !made->timer()->isRunning() || made->ticks >= ticks + 2; }, 20000);
            hiddenAtBox = !made->frame()->isVisible() && !dialogtest::shownOnScreen("OK notice");
        };
        double clickedAt = -1.0;
        int const result = made->runModal("OK notice", 0, [&] {
            if (!c.duringFadeIn) wxtest::waitUntil([&] { return made->frame()->getOpacity() >= 1.0; }, 20000);
            clickedAt = made->frame()->getOpacity();
            // The click comes through the run's own loop, as the user's does.
            EXPECT_TRUE(dialogtest::click(made->control("okButton").get()));
        });
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(std::vector<std::string>{c.box}, boxes.titles);
        EXPECT_TRUE(hiddenAtBox);
        if (c.duringFadeIn) { EXPECT_LT(clickedAt, 1.0); }
        EXPECT_EQ(1, countGets(*server, c.path) - before) << "one download";
        if (c.started) {
            EXPECT_TRUE(waitForFile(marker(), 10000)) << "the installer ran";
            // Its folder goes once it has ended.
            EXPECT_TRUE(wxtest::waitUntil([&] { return tempEmpty(); }, 20000));
        } else {
            expectNoInstallerStarted(children, marker());
            EXPECT_FALSE(unpacked());
            EXPECT_TRUE(tempEmpty()) << "the failed download's folder is removed";
        }
        EXPECT_FALSE(made->frame()->isVisible());
    }
}

TEST_F(NewUpdateAnswers, MoreInformationShowsTheOfferThroughItsOwnProcessor) {
    struct SCase {
        char const* name;
        char const* label; // the offer's button
        bool factory;      // a factory registered when the notice is made
        int result;
        bool blocked;
        bool started;
    } const cases[] = {
        {"remind later", "Remind Me Later", true, 4, false, false},
        {"do not update", "Do Not Update", true, 4, true, false},
        {"closed", nullptr, true, 5, false, false},
        {"no factory registered", "Remind Me Later", false, 4, false, false},
        {"update now, the application closes", "Update Now", true, 6, false, true},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(marker().c_str());
        // Each case starts from the installation before the update.
        stores.installedRevision("2.0", 0);
        std::unique_ptr<SUpdate> offer = update("/u.zip", signature, true, c.name);
        std::set<int> const children = testsupport::childProcesses();
        if (!c.factory) rar_izoz::CMessageProcessor::setDefaultDialogFactory(nullptr);
        P<CNotice> made = zuvo::newObj<CNotice>(stores.config.get(), nullptr, stores.locale.get(),
                                                offer->message.get(), zuvo::nil);
        rar_izoz::registerHtmlMessageDialogs();
        CBoxAnswers boxes(wxID_YES);
        bool offered = false;
        bool noticeHidden = false;
        wxTimer watcher;
        wxLongLong const start = wxGetLocalTimeMillis();
        watcher.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (wxWindow* window : wxTopLevelWindows) {
                auto* top = dynamic_cast<wxDialog*>(window);
                // Clicked once the window manager shows it: before that it takes no click.
                if (!top || top->GetTitle() != "Update Available" || !wxtest::isOnScreen(top)) continue;
                watcher.Stop();
                offered = true;
                noticeHidden = !made->frame()->isVisible();
                if (c.label) {
                    EXPECT_TRUE(dialogtest::clickNative(wxWindow::FindWindowByLabel(c.label, top))) << c.label;
                } else {
                    top->Close();
                }
                return;
            }
            if (wxGetLocalTimeMillis() - start > 30000) watcher.Stop();
        });
        int const result = made->runModal("More notice", 0, [&] {
            wxtest::waitUntil([&] { return made->frame()->getOpacity() >= 1.0; }, 20000);
            watcher.Start(40);
            EXPECT_TRUE(dialogtest::click(made->control("moreInfosButton").get()));
        });
        watcher.Stop();
        EXPECT_TRUE(offered);
        EXPECT_TRUE(noticeHidden);
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.blocked, offer->message->isBlocked());
        if (c.started) {
            EXPECT_TRUE(waitForFile(marker(), 10000)) << "the installer ran";
        } else {
            expectNoInstallerStarted(children, marker());
        }
    }
}

} // namespace
