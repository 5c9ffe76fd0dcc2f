// The checks the user starts and the question before the support form, through
// the exported functions.
#include "startup_support.h"

#include <atomic>
#include <chrono>
#include <memory>

namespace {

using startuptest::CBoxAnswers;
using startuptest::CScene;
using startuptest::CWindowWatch;
using startuptest::list;

char const* const UpToDate = "Your current Version is up to date!";
char const* const DownloadFailed =
    "There was an error during the download of the update information. Please make sure that you are connected "
    "to the internet.";

// The status window shows after five seconds unless the check is silent.
// The checks that show it meet a server that never answers nor ends the
// connection, so only its Cancel ends them (the client's own limit would
// only after a minute, reporting an exception); the silent one gets its
// answer after seven seconds.
FRESH_TEST(ManualUpdateCheck, TheStatusWindowShowsUnlessSilent) {
    CScene scene;
    auto const requests = std::make_shared<std::atomic<int>>(0);
    testsupport::THTTPHandler const answer = checktest::delayed(7, checktest::body(scene.path("empty.xml")));
    scene.serve({}, {{"/linktarget/?target=updatecheck", [requests, answer](testsupport::CHTTPExchange& exchange) {
                          if (++*requests <= 2) exchange.waitForClose();
                          else answer(exchange);
                      }}});
    exportstest::writeFile(scene.path("empty.xml"), list(""));
    scene.setUp({"-updates-"});
    scene.scriptDialogs();
    wxFrame* host = scene.host();
    struct SRun {
        char const* name;
        std::function<int()> check;
        bool status;
    } const runs[] = {
        {"default flags", [&] { return qinet_StartManualUpdateCheck(host); }, true},
        {"113", [&] { return qinet_StartManualUpdateCheckFlags(host, 113); }, true},
        {"113 | 128", [&] { return qinet_StartManualUpdateCheckFlags(host, 113 | 128); }, false},
    };
    for (SRun const& run : runs) {
        SCOPED_TRACE(run.name);
        CBoxAnswers boxes;
        auto const start = std::chrono::steady_clock::now();
        double shownAfter = -1;
        int result = -1;
        std::vector<std::string> exceptions;
        {
            manualtest::CEvery watch(50, [&] {
                wxTopLevelWindow* status = wintest::topLevel("Update");
                if (!status || !status->IsShown() || shownAfter >= 0) return;
                shownAfter = checktest::secondsSince(start);
                EXPECT_TRUE(startuptest::press(status, "Cancel"));
            });
            izoztest::CTraceCapture trace;
            result = run.check();
            exceptions = checktest::receiveExceptions(*trace.sink);
        }
        EXPECT_EQ(0, result);
        EXPECT_EQ(std::vector<std::string>(), exceptions);
        if (run.status) {
            // Not before its delay.
            EXPECT_GE(shownAfter, 4.9);
            // Cancelled: the download counts as failed.
            EXPECT_EQ(std::vector<std::string>{"Error"}, boxes.captions());
        } else {
            EXPECT_LT(shownAfter, 0) << "a silent check showed its status";
            // It waited for the answer.
            EXPECT_GE(checktest::secondsSince(start), 6.9);
            EXPECT_EQ(std::vector<std::string>{"Update Information"}, boxes.captions());
        }
    }
    EXPECT_EQ(3u, scene.gets().size());
}

struct SManualCase {
    char const* name;
    bool down;
    std::string list;
    bool withHost;
    std::string caption;
    std::string text;
    int icon; // 0 information, 3 error
};

// Each row against a server of its own, in one process.
FRESH_TEST(ManualUpdateCheck, BoxesAndAnswersByTheTable) {
    SManualCase const cases[] = {
        {"server down", true, "", true, "Error", DownloadFailed, 3},
        {"empty list", false, list(""), true, "Update Information", UpToDate, 0},
        {"without a host window", false, list(""), false, "Update Information", UpToDate, 0},
    };
    bool first = true;
    for (SManualCase const& c : cases) {
        SCOPED_TRACE(c.name);
        CScene scene;
        if (!c.down) scene.serve({{"updatecheck", c.list}});
        if (first) {
            scene.setUp({"-updates-"});
            scene.scriptDialogs();
            first = false;
        }
        qinet_addParam(L"url:linktarget", exportstest::wide(scene.service()).c_str());
        CBoxAnswers boxes;
        wxFrame* host = c.withHost ? scene.host() : nullptr;
        EXPECT_EQ(0, qinet_StartManualUpdateCheck(host));
        ASSERT_EQ(1u, boxes.boxes.size());
        EXPECT_EQ(c.caption, boxes.boxes[0].caption);
        EXPECT_EQ(c.text, boxes.boxes[0].text);
        EXPECT_EQ(c.icon, manualtest::boxType(boxes.boxes[0].style));
        if (c.withHost) {
            EXPECT_TRUE(boxes.boxes[0].parent != nullptr);
        } else {
            EXPECT_EQ(nullptr, boxes.boxes[0].parent);
        }
        EXPECT_EQ(c.down ? 0u : 1u, scene.gets().size());
    }
}

// Without an update channel there is nothing to ask: up to date.
FRESH_TEST(ManualUpdateCheck, WithoutAnUpdateChannelItIsUpToDate) {
    CScene scene;
    scene.serve({{"updatecheck", list("")}, {"newshtml", list("")}});
    scene.setUp({"news"});
    scene.scriptDialogs();
    CBoxAnswers boxes;
    EXPECT_EQ(0, qinet_StartManualUpdateCheckFlags(scene.host(), 113));
    EXPECT_EQ(std::vector<std::string>{"Update Information"}, boxes.captions());
    ASSERT_EQ(1u, boxes.boxes.size());
    EXPECT_EQ(UpToDate, boxes.boxes[0].text);
    EXPECT_TRUE(scene.gets().empty());
}

int installedSuccessor(zuvo::gui::IWindow*, rar_izoz::CUpdateMessage*, rar_izoz::CConfigManager*,
                       rar_izoz::CLocale*) {
    return 0;
}

// An upgrade that asks the host to close still answers 0.
FRESH_TEST(ManualUpgradeCheck, AnswersZeroEvenWhenAskedToClose) {
    CScene scene;
    scene.serve({{"upgradecheck", list(manualtest::upgradeOffer("closeapp=\"true\""))}});
    scene.setUp({"-upgrades-"});
    scene.scriptDialogs({5});
    rar_izoz::CMessageProcessor::setUpdateHandlerRun(&installedSuccessor);
    CBoxAnswers boxes;
    int const result = qinet_StartManualUpgradeCheck(scene.host());
    rar_izoz::CMessageProcessor::setUpdateHandlerRun(nullptr);
    EXPECT_EQ(0, result);
    ASSERT_EQ(1u, scene.dialogs.events.size());
    EXPECT_EQ(0u, scene.dialogs.events[0].find("upgrade "));
    EXPECT_EQ(std::vector<std::string>{"upgradecheck"}, scene.targets());
    // And without a window, with nothing to offer, the box has no parent.
    CBoxAnswers second;
    exportstest::writeFile(scene.path("list-upgradecheck.xml"), list(""));
    EXPECT_EQ(0, qinet_StartManualUpgradeCheckFlags(nullptr, 0));
    ASSERT_EQ(1u, second.boxes.size());
    EXPECT_EQ("Upgrade Information", second.boxes[0].caption);
    EXPECT_EQ(nullptr, second.boxes[0].parent);
}

// ---------------------------------------------------------------- before support

char const* const SupportQuestion =
    "Please note that your software is not up to date.\n"
    "Should you experience technical difficulties, please run an update and check if that fixes the problem.\n"
    "Click 'Yes' to start the update now or 'No' to continue.";

FRESH_TEST(CanContactSupport, WithoutAnUpdateChannelEightAndNoRequest) {
    CScene scene;
    scene.serve({{"updatecheck", list("")}, {"newshtml", list("")}});
    scene.setUp({"news"});
    scene.scriptDialogs();
    CBoxAnswers boxes;
    EXPECT_EQ(8, qinet_CanContactSupport(scene.host()));
    EXPECT_TRUE(scene.gets().empty());
    EXPECT_TRUE(boxes.boxes.empty());
}

struct SSupportCase {
    char const* name;
    bool parameter; // "updateBeforeContactSupport"
    int answer;     // to the question
    std::vector<int> offerAnswers;
    int result;
    bool asked;
    bool installed;
};

SSupportCase const SupportCases[] = {
    {"yes, the update installed closes", false, wxID_YES, {5}, 1, true, true},
    {"yes, the update dialog closed", false, wxID_YES, {0}, 9, true, false},
    {"no", false, wxID_NO, {}, 8, true, false},
    {"update before support: no question", true, wxID_NO, {3}, 9, false, false},
};

void runSupportCase(size_t index) {
    SSupportCase const& c = SupportCases[index];
    SCOPED_TRACE(c.name);
    CScene scene;
    std::string const signature = scene.signedUpdate("u.zip");
    scene.serve({{"updatecheck", list(manualtest::updateOffer("http://127.0.0.1:PORT/u.zip", signature))}},
                {{"/u.zip", checktest::body(scene.path("u.zip"))}});
    scene.setUp({"-updates-"});
    if (c.parameter) qinet_addParam(L"updateBeforeContactSupport", L"1");
    scene.scriptDialogs(c.offerAnswers);
    CBoxAnswers boxes;
    boxes.answers["Update Information"] = c.answer;
    boxes.answers["Install Update"] = wxID_YES;
    wxFrame* host = scene.host();
    EXPECT_EQ(c.result, qinet_CanContactSupport(host));
    bool asked = false;
    for (CBoxAnswers::SBox const& box : boxes.boxes) {
        if (box.caption != "Update Information") continue;
        asked = true;
        EXPECT_EQ(SupportQuestion, box.text);
        EXPECT_EQ(1, manualtest::boxType(box.style));
        EXPECT_EQ(wxYES_NO, box.style & (wxYES_NO | wxOK | wxCANCEL));
        EXPECT_EQ(host, box.parent);
    }
    EXPECT_EQ(c.asked, asked);
    EXPECT_EQ(c.offerAnswers.size(), scene.dialogs.events.size());
    if (c.installed) {
        EXPECT_TRUE(scene.installerRan());
    } else {
        EXPECT_FALSE(exportstest::exists(scene.marker()));
    }
}

#define SUPPORT_CASE(name, index) \
    FRESH_TEST(CanContactSupport, name) { runSupportCase(index); }

SUPPORT_CASE(YesAndAnInstalledUpdateCloseWithOne, 0)
SUPPORT_CASE(YesAndAClosedUpdateDialogGoOnWithNine, 1)
SUPPORT_CASE(NoLeadsToSupportWithEight, 2)
SUPPORT_CASE(TheParameterSkipsTheQuestion, 3)

} // namespace
