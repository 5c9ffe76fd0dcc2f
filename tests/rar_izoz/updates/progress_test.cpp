// The download handler's progress window on the display: it repaints while a
// long download runs, its Cancel ends the run at once, and with two jobs the
// overall bar counts the jobs.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/eventfilter.h>
#include <wx/timer.h>

#include "rar_izoz/gui/ProgressWindow.h"
#include "rar_izoz/windows/windows_support.h"
#include "update_support.h"
#include "zuvo/gui/controls/ProgressBar.h"

namespace {

using updatetest::CHTTPServer;
using updatetest::Routes;
using izoztest::CScratch;
using izoztest::str;
using rar_izoz::CDownload;
using rar_izoz::CDownloadHandler;
using zuvo::P;

// Counts the paint events of the windows inside the top-level window of a title.
class CPaintCounter : public wxEventFilter {
public:
    explicit CPaintCounter(std::string title) : m_title(std::move(title)) { wxEvtHandler::AddFilter(this); }
    ~CPaintCounter() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_PAINT) {
            auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
            auto* top = window ? dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(window)) : nullptr;
            if (top && top->GetTitle().utf8_string() == m_title) ++paints;
        }
        return Event_Skip;
    }
    int paints = 0;

private:
    std::string m_title;
};

P<CDownload> jobWithoutSignature(std::string const& name, std::string const& source, std::string const& target) {
    P<CDownload> download = zuvo::newObj<CDownload>(str(name));
    download->setSourceURI(zuvo::CURI(str(source)));
    download->setTargetURI(izoztest::curi(target));
    download->setProduct(str(updatetest::TestProduct));
    download->setInstalledRevision(0);
    return download;
}

struct DownloadProgress : ::testing::Test {
    void SetUp() override { wintest::startServices(); }
    CScratch scratch;
};

TEST_F(DownloadProgress, RepaintsDuringALongDownloadAndCancelsAtOnce) {
    // 50 MB, throttled so that it would take far longer than the test.
    CHTTPServer server(Routes{{"/big", updatetest::generated(50000000, 65536, 0.02)}});
    ASSERT_GT(server.port(), 0);
    std::string const title = "Update Download Progress";
    P<zuvo::gui::IFrameWindow> host = wintest::makeHost(zuvo::CRect(20, 20, 300, 200));
    host->setVisible(true);
    // The key goes in before the handler takes it.
    ASSERT_TRUE(updatetest::CSigningKey::get().ready());
    updatetest::CSigningKey::get().install();
    P<CDownloadHandler> handler = zuvo::newObj<CDownloadHandler>(true);
    handler->setTitle(str(title));
    handler->addDownload(jobWithoutSignature("zoz_update", server.url("/big"), scratch.path("big.bin")));
    handler->getDownload(0)->setSignature(str(updatetest::CSigningKey::get().manifest(50000000, std::string(64, '0'))));

    CPaintCounter counter(title);
    int paintsWhenShown = -1;
    bool hostDisabled = false;
    // Notes when the cancel reaches the run (its signal is set) and how far
    // the download was then; a watcher that a loaded machine left waiting
    // until the run returned notes it then.
    std::atomic<bool> stopWatching{false};
    std::chrono::steady_clock::time_point cancelled;
    double progressAtCancel = -1;
    std::thread watcher;
    wintest::CScript script(title);
    script.add("shown and painted", [&] {
        wxTopLevelWindow* top = wintest::topLevel(title);
        if (!top || !top->IsShown()) return false;
        if (paintsWhenShown < 0) paintsWhenShown = counter.paints;
        hostDisabled = !host->isEnabled();
        return handler->getProgress() > 2000000 && counter.paints >= paintsWhenShown + 3;
    });
    script.add("cancel clicked", [&] {
        if (!watcher.joinable()) {
            P<zuvo::ISignal> signal = P<rar_izoz::CProgressWindow>(handler->getProgressWindow())->getCancelSignal();
            watcher = std::thread([&, signal] {
                while (!signal->wait(20)) {
                    if (stopWatching) return;
                }
                cancelled = std::chrono::steady_clock::now();
                progressAtCancel = handler->getProgress();
            });
        }
        return wintest::clickOn(wintest::cancelButtonOf(wintest::topLevel(title)));
    });
    script.start();
    int const result = handler->execute(host.get());
    auto const returned = std::chrono::steady_clock::now();
    stopWatching = true;
    if (watcher.joinable()) watcher.join();
    ASSERT_TRUE(script.finished());
    ASSERT_GE(progressAtCancel, 0) << "the cancel never reached the run";
    // Cancelled (1): not the rest of the download (about 15 s) nor a time
    // limit (which ends with 3) ended the run.
    EXPECT_EQ(1, result);
    double const ms = std::chrono::duration<double, std::milli>(returned - cancelled).count();
    RecordProperty("CancelMilliseconds", static_cast<int>(ms));
    // At once: the reads stop at the cancel, at most the one under way goes
    // on, however slow the machine.
    double const afterCancel = handler->getProgress() - progressAtCancel;
    RecordProperty("BytesAfterCancel", static_cast<int>(afterCancel));
    EXPECT_LE(afterCancel, 2 * 16384.0) << "read after the cancel";
    EXPECT_GE(counter.paints, paintsWhenShown + 3);
    EXPECT_TRUE(hostDisabled);
    EXPECT_TRUE(host->isEnabled()) << "enabled again after the run";
    // One job: its bytes on the main bar.
    P<rar_izoz::CProgressWindow> window = handler->getProgressWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(50000000.0, window->getProgressBar()->getMaxProgress());
    EXPECT_GT(window->getProgressBar()->getProgress(), 2000000.0);
    EXPECT_FALSE(wintest::topLevel(title) && wintest::topLevel(title)->IsShown()) << "hidden after the run";
}

TEST_F(DownloadProgress, OverallBarCountsTwoJobs) {
    ASSERT_TRUE(updatetest::CSigningKey::get().ready());
    updatetest::CSigningKey::get().install();
    // Seven and eight pieces of 16 KiB, 20 ms apart: each job spans several
    // looks of the timer below.
    long long const oneSize = 100000;
    long long const twoSize = 120000;
    izoztest::writeText(scratch.path("one.served"), std::string(oneSize, '1'));
    izoztest::writeText(scratch.path("two.served"), std::string(twoSize, '2'));
    CHTTPServer server(Routes{{"/one", updatetest::throttled(scratch.path("one.served"), 16384, 0.02)},
                              {"/two", updatetest::throttled(scratch.path("two.served"), 16384, 0.02)}});
    ASSERT_GT(server.port(), 0);
    std::string const title = "Two Downloads";
    P<CDownloadHandler> handler = zuvo::newObj<CDownloadHandler>(true);
    handler->setTitle(str(title));
    handler->addDownload(jobWithoutSignature("first", server.url("/one"), scratch.path("one.bin")));
    handler->addDownload(jobWithoutSignature("second", server.url("/two"), scratch.path("two.bin")));
    handler->getDownload(0)->setSignature(str(updatetest::CSigningKey::get().sign(scratch.path("one.served"))));
    handler->getDownload(1)->setSignature(str(updatetest::CSigningKey::get().sign(scratch.path("two.served"))));

    std::vector<double> values;
    std::vector<double> maxima;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        P<rar_izoz::CProgressWindow> window = handler->getProgressWindow();
        if (!window) return;
        P<zuvo::gui::IProgressBar> overall = window->getProgressBar();
        maxima.push_back(overall->getMaxProgress());
        if (values.empty() || values.back() != overall->getProgress()) values.push_back(overall->getProgress());
    });
    timer.Start(20);
    EXPECT_EQ(0, handler->execute(nullptr));
    timer.Stop();
    EXPECT_EQ((std::vector<double>{0.0, 1.0}), values);
    ASSERT_FALSE(maxima.empty());
    for (double maximum : maxima) EXPECT_EQ(2.0, maximum);
    EXPECT_EQ(1, handler->getProgressItem());
    EXPECT_EQ(static_cast<double>(twoSize), handler->getProgressWindow()->getItemProgressBar()->getMaxProgress());
}

} // namespace
