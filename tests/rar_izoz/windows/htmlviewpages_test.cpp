// The pages the HTML view downloads: read up to a zero byte and refused
// beyond the limit, the pixel limits of its images, a self link with its
// progress, cancel and time limit, and the wheel scrolling the page.
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/timer.h>
// After the services' headers: wxWidgets defines the macro "_".
#include <gtk/gtk.h>

#include "HTMLViewFixtures.h"
#include "rar_izoz/gui/ProgressWindow.h"
#include "zuvo/gui/containers/ScrollPanel.h"
#include "zuvo/gui/layout/GrowLayout.h"
#include "zuvo/gui/window/Window.h"
#include "support/gtk_events.h"

namespace {

using namespace htmlviewtest;

long long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    long long resident = 0;
    statm >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// A GIF of one colour, width x height, LZW-compressed as runs of index 0: after
// each clear code the codes stand for runs of 1, 2, 3 ... pixels until the
// table is full (an 8192 x 8192 image takes about 50 KB).
std::string uniformGif(int width, int height) {
    auto u16 = [](int v) { return std::string{static_cast<char>(v & 0xff), static_cast<char>(v >> 8)}; };
    std::vector<unsigned> codes;
    long long left = static_cast<long long>(width) * height;
    unsigned const clear = 4;
    unsigned const end = 5;
    while (left > 0) {
        codes.push_back(clear);
        codes.push_back(0);
        --left;
        // Code 6 + k stands for a run of k + 2 once the decoder has made it.
        for (unsigned code = 6; code < 4096 && left > 0; ++code) {
            long long const run = code - 4;
            if (run <= left) {
                codes.push_back(code);
                left -= run;
            } else {
                // A shorter run that the table holds already.
                codes.push_back(left == 1 ? 0 : static_cast<unsigned>(left + 4));
                left = 0;
            }
        }
    }
    codes.push_back(end);
    // Packed from the lowest bit on; the width grows with the decoder's table.
    std::string data;
    int width_ = 3;
    unsigned next = 6;
    bool first = true;
    long long bit = 0;
    for (unsigned code : codes) {
        for (int i = 0; i < width_; ++i, ++bit) {
            if (bit % 8 == 0) data += '\0';
            if ((code >> i) & 1) data.back() = static_cast<char>(data.back() | (1 << (bit % 8)));
        }
        if (code == clear) {
            width_ = 3;
            next = 6;
            first = true;
        } else if (code != end) {
            if (!first && next < 4096) {
                ++next;
                if (next > (1u << width_) - 1 && width_ < 12) ++width_;
            }
            first = false;
        }
    }
    std::string gif = "GIF89a" + u16(width) + u16(height) + std::string("\x81\0\0", 3);
    gif += std::string("\xff\xff\xff\x20\x40\x80\0\0\0\0\0\0", 12);
    gif += "\x2c" + u16(0) + u16(0) + u16(width) + u16(height) + std::string(1, '\0') + std::string(1, '\2');
    for (size_t at = 0; at < data.size(); at += 255) {
        std::string const block = data.substr(at, 255);
        gif += static_cast<char>(block.size()) + block;
    }
    return gif + std::string(1, '\0') + "\x3b";
}

TEST_F(HTMLView, PagesAreReadUpToAZeroByteAndRefusedBeyondTheLimit) {
    std::ofstream(file("zero.html").c_str(), std::ios::binary) << std::string("<p>before</p>\0after", 19);
    std::ofstream(file("empty.html").c_str()).close();
    CHTTPServer server(Routes{{"/zero.html", http::file(file("zero.html"))},
                              {"/empty.html", http::file(file("empty.html"))},
                              {"/big.html", http::raw(http::response("200 OK", std::string(5242880, '\0')))}});
    ASSERT_TRUE(server.ok());
    P<CProbeView> view = makeView();
    EXPECT_EQ("<p>before</p>", wxtest::text(view->navigateURL(str(server.url("/zero.html")))));
    EXPECT_EQ("", wxtest::text(view->navigateURL(str(server.url("/empty.html")))));
    EXPECT_EQ("", wxtest::text(view->navigateURL(str(server.url("/big.html")))));
    EXPECT_EQ("", wxtest::text(view->navigateURL(str("file:///etc/hostname"))));
    EXPECT_EQ(2, trace->count("CHTMLView: Error loading "));
    // The cut is said in the log, naming the page.
    EXPECT_EQ(1, trace->count("CHTMLView: The page holds a zero byte at offset 13; what follows it is not shown: " +
                              server.url("/zero.html")));
    // The page stays when a link leads to nothing.
    view->initFromString("<html><body><p>first</p></body></html>");
    minihtml::CFlowElement* first = view->getFirstElement();
    ASSERT_TRUE(first);
    view->navigate(str(server.url("/empty.html")));
    EXPECT_EQ(first, view->getFirstElement());
    view->detach();
}

// Eight images of one 50 KB GIF that decodes to 8192 x 8192 pixels: none is
// decoded, each keeps the placeholder, and memory stays where it was.
TEST_F(HTMLView, AnImageBeyondThePixelLimitKeepsThePlaceholder) {
    std::ofstream(file("big.gif").c_str(), std::ios::binary) << uniformGif(8192, 8192);
    std::ofstream(file("small.gif").c_str(), std::ios::binary) << uniformGif(64, 32);
    CHTTPServer server(Routes{{"/big.gif", http::file(file("big.gif"))}, {"/small.gif", http::file(file("small.gif"))}});
    ASSERT_TRUE(server.ok());
    P<CProbeView> view = makeView();
    host->setVisible(true);
    std::string page = "<html><body><img src=\"" + server.url("/small.gif") + "\"/>";
    for (int i = 0; i < 8; ++i) page += "<img src=\"" + server.url("/big.gif") + "\" width=\"20\" height=\"20\"/>";
    page += "</body></html>";
    long long const before = residentBytes();
    view->initFromString(page.c_str());
    ASSERT_TRUE(idle(view.get()));
    long long const grown = residentBytes() - before;
    RecordProperty("ResidentGrowthMiB", static_cast<int>(grown >> 20));
    int images = 0;
    EXPECT_EQ(1, imagesWithPicture(*view, images)) << "the small one";
    EXPECT_EQ(9, images);
    EXPECT_EQ(64 * 32, view->getDecodedPixels());
    EXPECT_EQ(8, trace->count("CHTMLView: Error loading "));
    EXPECT_LT(grown, 200LL << 20) << "each of the eight would take 256 MiB";
    view->detach();
}

TEST_F(HTMLView, TheViewsImagesTogetherHaveAPixelLimit) {
    std::ofstream(file("small.gif").c_str(), std::ios::binary) << uniformGif(100, 100);
    Routes routes;
    for (int i = 1; i <= 5; ++i) routes["/" + std::to_string(i) + ".gif"] = http::file(file("small.gif"));
    CHTTPServer server(routes);
    ASSERT_TRUE(server.ok());
    P<CProbeView> view = makeView();
    view->setPixelLimits(1000000, 20000);
    std::string page = "<html><body>";
    for (int i = 1; i <= 5; ++i) page += "<img src=\"" + server.url("/" + std::to_string(i) + ".gif") + "\"/>";
    view->initFromString((page + "</body></html>").c_str());
    ASSERT_TRUE(idle(view.get()));
    int images = 0;
    EXPECT_EQ(2, imagesWithPicture(*view, images));
    EXPECT_EQ(20000, view->getDecodedPixels());
    EXPECT_EQ(3, trace->count("CHTMLView: Error loading The page's images have taken all the pixels they may"))
        << ::testing::PrintToString(trace->lines());
    EXPECT_EQ(2u, server.targets().size()) << "the others are not even fetched";
    // One image above the bound of one image is not decoded either.
    P<CProbeView> other = makeView();
    other->setPixelLimits(9999, 1000000);
    other->initFromString(("<html><body><img src=\"" + server.url("/1.gif") + "\"/></body></html>").c_str());
    ASSERT_TRUE(idle(other.get()));
    EXPECT_EQ(1, trace->count("CHTMLView: Error loading The file '" + server.url("/1.gif") + "' is corrupted."));
    EXPECT_EQ(0, imagesWithPicture(*other, images));
    EXPECT_EQ(0, other->getDecodedPixels());
    view->detach();
    other->detach();
}

// A "_self" link to a server that sends a byte now and then: the click
// returns at once to the event loop, a timer goes on ticking, the progress
// window's Cancel ends the load and the page stays.
TEST_F(HTMLView, ASelfLinkLoadsWithProgressAndCancel) {
    std::ofstream(file("slow.html").c_str()) << "<html><body><p>" << std::string(4000, 'x') << "</p></body></html>";
    CHTTPServer server(Routes{{"/slow.html", http::file(file("slow.html"), 64, 2)}});
    ASSERT_TRUE(server.ok());
    P<CProbeView> view = makeView();
    host->setVisible(true);
    std::string const page = "<html><body><p>first</p></body></html>";
    view->initFromString(page.c_str());
    minihtml::CFlowElement* first = view->getFirstElement();
    ASSERT_TRUE(first);

    int ticks = 0;
    bool windowShown = false;
    std::string nested = "not asked";
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        ++ticks;
        // A link followed while the page loads is not.
        if (ticks == 5) nested = wxtest::text(view->navigateURL(str(server.url("/slow.html"))));
        P<rar_izoz::CProgressWindow> progress = view->getPageProgressWindow();
        if (!progress || ticks < 10) return;
        windowShown = true;
        progress->cancel();
    });
    timer.Start(20);
    // The page would take two minutes: the cancel ended the load, as the
    // trace below says.
    view->onLinkClicked(str(server.url("/slow.html")), str("_self"));
    timer.Stop();
    EXPECT_TRUE(windowShown);
    EXPECT_GE(ticks, 10);
    EXPECT_EQ(first, view->getFirstElement()) << "the page stays";
    EXPECT_FALSE(view->getPageProgressWindow());
    EXPECT_EQ(1, trace->count("CHTMLView: Error loading the load was cancelled: "));
    EXPECT_EQ("", nested);
    EXPECT_EQ(1, trace->count("CHTMLView: Error loading a page is loading already: "));
    EXPECT_EQ(1u, server.targets().size());
    view->detach();
}

TEST_F(HTMLView, ASelfLinkEndsWithThePageTimeLimit) {
    std::ofstream(file("slow.html").c_str()) << "<html><body><p>" << std::string(4000, 'x') << "</p></body></html>";
    CHTTPServer server(Routes{{"/slow.html", http::file(file("slow.html"), 64, 0.2)}});
    ASSERT_TRUE(server.ok());
    P<CProbeView> view = makeView();
    EXPECT_EQ(120000, view->getPageTimeLimit());
    // A fraction of the page's 13 seconds.
    int const limit = 500;
    view->setPageTimeLimit(limit);
    view->initFromString("<html><body><p>first</p></body></html>");
    minihtml::CFlowElement* first = view->getFirstElement();
    auto const start = std::chrono::steady_clock::now();
    view->onLinkClicked(str(server.url("/slow.html")), str("_self"));
    // Ended by the limit, as the trace below says, and not before it.
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), limit / 1000.0);
    EXPECT_EQ(first, view->getFirstElement());
    EXPECT_EQ(1, trace->count("CHTMLView: Error loading The page did not come in time: "));
    // A quick page replaces it.
    std::ofstream(file("quick.html").c_str()) << "<html><body><p>second</p></body></html>";
    CHTTPServer quick(Routes{{"/quick.html", http::file(file("quick.html"))}});
    ASSERT_TRUE(quick.ok());
    view->onLinkClicked(str(quick.url("/quick.html")), str("_self"));
    EXPECT_NE(first, view->getFirstElement());
    view->detach();
}

TEST_F(HTMLView, TheWheelScrollsThePageAndStopsAtItsEnd) {
    if (!wxtest::hasXdotool()) GTEST_SKIP() << "no xdotool";
    P<CProbeView> view = makeView();
    std::string page = "<html><body>";
    for (int i = 0; i < 60; ++i) page += "<p>Line " + std::to_string(i) + "</p>";
    view->initFromString((page + "</body></html>").c_str());
    P<zuvo::gui::IWindow> outer = view->getWindow();
    outer->setLayoutParams(zuvo::newObj<zuvo::gui::CGrowLayoutParams>(1.0, 1.0).get());
    host->setRect(CRect(20, 20, 400, 300));
    host->doLayout();
    host->setVisible(true);
    zuvo::gui::IScrollPanel* panel = zuvo::tryCast<zuvo::gui::IScrollPanel>(outer.get());
    ASSERT_TRUE(panel);
    ASSERT_TRUE(wxtest::waitUntil([&] {
        CRect const r = outer->getRect();
        return r.height > 20 && view->getContentWindow()->getRect().height > 5 * r.height;
    })) << "the page is five times taller than the view: " << outer->getRect().height << " "
        << view->getContentWindow()->getRect().height << " " << outer->getRect().width;
    CRect const screen = outer->getRectOnScreen();
    wxPoint const middle(screen.x + screen.width / 2, screen.y + screen.height / 2);
    ASSERT_EQ(0, wxtest::movePointer(middle.x, middle.y));
    // Five notches a step: each moves a tenth of the view, and the page is
    // many views tall. A step ends when the page moved, or once its notches
    // have come and been handled.
    testsupport::CEventsSeen<GdkEventScroll> notches("scroll-event");
    auto wheel = [&](char const* button) {
        int const before = panel->getScrollPosition().y;
        int const seen = notches.count();
        wxtest::xdotool({"click", "--repeat", "5", "--delay", "10", button});
        wxtest::waitUntil(
            [&] {
                return panel->getScrollPosition().y != before ||
                       (notches.count() >= seen + 5 && !wxTheApp->HasPendingEvents());
            },
            60000);
        return panel->getScrollPosition().y;
    };
    EXPECT_EQ(0, panel->getScrollPosition().y);
    int const first = wheel("5");
    EXPECT_GT(first, 0) << "the content moved up";
    int last = first;
    int const end = view->getContentWindow()->getRect().height - outer->getRect().height;
    // A step that moved nothing away from the end was only slow to arrive.
    for (int i = 0; i < 400; ++i) {
        int const now = wheel("5");
        if (now == last && std::abs(end - now) <= 20) break;
        EXPECT_GE(now, last);
        last = now;
    }
    EXPECT_NEAR(end, last, 20) << "stopped at the end";
    EXPECT_EQ(last, wheel("5"));
    EXPECT_LT(wheel("4"), last) << "and back";
    view->detach();
}

} // namespace
