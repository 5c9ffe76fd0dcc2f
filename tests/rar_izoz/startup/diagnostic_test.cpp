// The diagnostic entry: each command opens its window on its own, modally and
// without data; anything else opens nothing; the answer is always -1.
#include "startup_support.h"

namespace {

using startuptest::CBoxAnswers;
using startuptest::CScene;

// What a command showed: the titles of its windows in turn, with their labels
// and shown gauges, each window ended from a timer once seen.
struct SShown {
    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> labels;
    std::vector<int> gauges;
};

SShown runCommand(wchar_t const* command, int* result) {
    SShown shown;
    wxTopLevelWindow* last = nullptr;
    manualtest::CEvery watch(30, [&] {
        for (wxTopLevelWindow* top : startuptest::shownWindows(nullptr)) {
            if (top == last || !startuptest::modalCoreOf(top)) continue;
            last = top;
            shown.titles.push_back(top->GetTitle().utf8_string());
            shown.labels.push_back(startuptest::labelsOf(top));
            shown.gauges.push_back(startuptest::shownGauges(top));
            EXPECT_TRUE(startuptest::endModalOf(top, 0));
            return;
        }
    });
    *result = qinet_StartInternal(command);
    return shown;
}

// The services started as the host starts them, without any channel.
void startServices(CScene& scene) {
    scene.setUp({});
    EXPECT_EQ(0, qinet_StartAllChecks(nullptr));
}

FRESH_TEST(DiagnosticEntry, TheStatusWindowShowsItsTitleAndText) {
    CScene scene;
    startServices(scene);
    CBoxAnswers boxes;
    int result = 0;
    SShown const shown = runCommand(L"show CStatusWindow", &result);
    EXPECT_EQ(-1, result);
    ASSERT_EQ(std::vector<std::string>{"Status"}, shown.titles);
    EXPECT_NE(shown.labels[0].end(), std::find(shown.labels[0].begin(), shown.labels[0].end(), "Text"));
    EXPECT_TRUE(boxes.boxes.empty());
}

FRESH_TEST(DiagnosticEntry, TwoProgressWindowsTheSecondWithTheItemBar) {
    CScene scene;
    startServices(scene);
    CBoxAnswers boxes;
    int result = 0;
    SShown const shown = runCommand(L"show CProgressWindow", &result);
    EXPECT_EQ(-1, result);
    EXPECT_EQ((std::vector<std::string>{"Progress", "Progress"}), shown.titles);
    EXPECT_EQ((std::vector<int>{1, 2}), shown.gauges);
    for (auto const& labels : shown.labels) {
        EXPECT_NE(labels.end(), std::find(labels.begin(), labels.end(), "Progress"));
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

// Every command opens its window and closes with it; no box on the way.
FRESH_TEST(DiagnosticEntry, EveryCommandOpensAndCloses) {
    CScene scene;
    startServices(scene);
    struct {
        wchar_t const* command;
        size_t windows;
    } const cases[] = {
        {L"show CProgressWindow", 2},    {L"show CNewUpdateWindow", 1},        {L"show CUpgradeInfoDialog", 1},
        {L"show CUpdateInfoDialog", 1},  {L"show CInfoDialog", 1},             {L"show CStatusWindow", 1},
        {L"show CChannelSettingsDialog", 1},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(exportstest::utf8(zuvo::toStringObject(c.command, -1)));
        CBoxAnswers boxes;
        int result = 0;
        SShown const shown = runCommand(c.command, &result);
        EXPECT_EQ(-1, result);
        EXPECT_EQ(c.windows, shown.titles.size());
        EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().text;
        // Closed: gone once the event loop has run.
        EXPECT_TRUE(wxtest::waitUntil([] { return startuptest::shownWindows(nullptr).empty(); }, 20000));
    }
}

// A text that names no command, by case, a trailing blank, nothing or null.
FRESH_TEST(DiagnosticEntry, AnythingElseOpensNothing) {
    CScene scene;
    startServices(scene);
    CBoxAnswers boxes;
    for (wchar_t const* command : {L"Show CStatusWindow", L"show CStatusWindow ", L"", L"show", (wchar_t const*)nullptr}) {
        int result = 0;
        SShown const shown = runCommand(command, &result);
        EXPECT_EQ(-1, result);
        EXPECT_TRUE(shown.titles.empty());
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

// Without the services' skin nothing can be built: one error box, still -1.
FRESH_TEST(DiagnosticEntry, WithoutTheSkinOneErrorBox) {
    CScene scene;
    scene.setUp({}, "", "", false);
    CBoxAnswers boxes;
    int result = 0;
    SShown const shown = runCommand(L"show CStatusWindow", &result);
    EXPECT_EQ(-1, result);
    EXPECT_TRUE(shown.titles.empty());
    EXPECT_EQ(std::vector<std::string>{"Error"}, boxes.captions());
}

} // namespace
