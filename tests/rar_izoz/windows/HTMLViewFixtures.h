// The HTML view tests' fixture: a host window, a trace sink that keeps its
// lines and a scratch folder per test; a view that records its load ends,
// paints and the thread it ends on, and the count of pictures on its page.
#ifndef TESTS_RAR_IZOZ_WINDOWS_HTMLVIEWFIXTURES_H
#define TESTS_RAR_IZOZ_WINDOWS_HTMLVIEWFIXTURES_H

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/toplevel.h>

#include "minihtml/HTMLImage.h"
#include "rar_izoz/gui/HTMLView.h"
#include "support/build_paths.h"
#include "support/http_server.h"
#include "support/temp_folder.h"
#include "windows_support.h"
#include "zuvo/gui/imaging/Image.h"

namespace htmlviewtest {

using rar_izoz::CHTMLView;
using testsupport::CHTTPServer;
using testsupport::THTTPHandler;
namespace http = testsupport::http;
using Routes = std::map<std::string, THTTPHandler>;
using wintest::str;
using zuvo::CRect;
using zuvo::P;

inline std::atomic<int> liveViews{0};

// Records the nesting and the thread of every endLoad and of its end.
class CProbeView : public CHTMLView {
public:
    CProbeView(zuvo::gui::IWindow* parent, int borders) : CHTMLView(parent, nullptr, borders) { ++liveViews; }
    ~CProbeView() override {
        destroyedOnGUI = std::this_thread::get_id() == gui;
        if (destroyedFlag) *destroyedFlag = destroyedOnGUI ? 1 : 2;
        --liveViews;
    }
    void endLoad() override {
        std::lock_guard<std::mutex> lock(mutex);
        CHTMLView::endLoad();
        ends.push_back(getLoadNesting());
        if (std::this_thread::get_id() != gui) ++offGUIEnds;
    }
    void paintBackground(zuvo::gui::IDraw& draw) override {
        ++paints;
        CHTMLView::paintBackground(draw);
    }
    size_t endCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return ends.size();
    }

    std::thread::id gui = std::this_thread::get_id();
    std::mutex mutex;
    std::vector<int> ends;
    int offGUIEnds = 0;
    std::atomic<int> paints{0};
    bool destroyedOnGUI = false;
    int* destroyedFlag = nullptr;
};

class CTraceLines : public zuvo::CObject, public virtual rar_izoz::ITraceSink {
public:
    void onTrace(zuvo::String const& source, zuvo::String const& text, int) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(wxtest::text(source) + ": " + wxtest::text(text));
    }
    std::vector<std::string> lines() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }
    int count(std::string const& prefix) {
        int n = 0;
        for (std::string const& line : lines()) n += line.compare(0, prefix.size(), prefix) == 0;
        return n;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

inline std::string const Skin = buildpaths::sourceDir() + "/data/skins/rar_izoz/";

// The images of the view's page and how many of them hold a picture.
inline int imagesWithPicture(CHTMLView& view, int& images) {
    int withPicture = 0;
    images = 0;
    for (minihtml::CFlowElement* e = view.getFirstElement(); e; e = e->getNext()) {
        if (auto* image = dynamic_cast<minihtml::CHTMLImage*>(e)) {
            ++images;
            withPicture += image->getImage() ? 1 : 0;
        }
    }
    return withPicture;
}

struct HTMLView : ::testing::Test {
    void SetUp() override {
        wintest::startServices();
        topLevels = wxTopLevelWindows.GetCount();
        host = wintest::makeHost(CRect(20, 20, 400, 300));
        trace = zuvo::newObj<CTraceLines>();
        rar_izoz::CApp::setTraceSink(trace.get());
        scratch = testsupport::makeTempFolder("htmlview");
        ASSERT_FALSE(scratch.empty());
    }
    void TearDown() override {
        rar_izoz::CApp::setTraceSink(nullptr);
        rar_izoz::CApp::getGlobalInstance()->setSkinFolder(str(Skin));
        // The host goes with its last reference; a test repeated in this
        // process finds no window of an earlier run.
        host->setVisible(false);
        host = nullptr;
        EXPECT_TRUE(wxtest::waitUntil([&] { return wxTopLevelWindows.GetCount() <= topLevels; }, 10000))
            << wxTopLevelWindows.GetCount() << " top-level windows, " << topLevels << " before";
        if (!scratch.empty()) testsupport::removeTree(scratch);
    }
    P<CProbeView> makeView(int borders = 2) { return zuvo::newObj<CProbeView>(host.get(), borders); }
    std::string file(std::string const& name) const { return scratch + "/" + name; }
    THTTPHandler png(char const* name) const { return http::file(Skin + name); }
    // Routes of five pictures, each delayed.
    Routes delayed(double seconds, Routes routes = Routes()) const {
        for (char const* name : {"/1.png", "/2.png", "/3.png", "/4.png", "/5.png", "/A.png", "/B.png", "/C.png"}) {
            routes[name] = http::delayed(seconds, png("button_normal.png"));
        }
        return routes;
    }
    // Answers as `then` once the flag is set (or after two minutes).
    static THTTPHandler heldUntil(std::atomic<bool>& flag, THTTPHandler then) {
        return [&flag, then](testsupport::CHTTPExchange& exchange) {
            auto const ceiling = std::chrono::steady_clock::now() + std::chrono::minutes(2);
            while (!flag && std::chrono::steady_clock::now() < ceiling) {
                if (!exchange.pause(0.005)) return;
            }
            then(exchange);
        };
    }
    void request(CHTMLView* view, std::string const& url) {
        view->requestImage(view, nullptr, str(url), nullptr);
    }
    bool idle(CHTMLView* view) {
        return wxtest::waitUntil([&] { return view->getLoadNesting() == 0; }, 10000);
    }

    std::string scratch;
    size_t topLevels = 0;
    P<zuvo::gui::IFrameWindow> host;
    P<CTraceLines> trace;
};
} // namespace htmlviewtest

#endif
