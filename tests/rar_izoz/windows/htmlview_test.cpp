// The HTML view: margins, placeholder and load nesting; its image loader
// against a loopback server (order, cache, failures, cancel); the lifetime of
// released and detached views.
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "HTMLViewFixtures.h"
#include "support/watchdog.h"
#include "zuvo/gui/imaging/Image.h"
#include "zuvo/gui/imaging/ImageManager.h"

namespace {

using namespace htmlviewtest;

TEST_F(HTMLView, MarginsAreThreeWhateverTheBorders) {
    for (int borders : {0, 2}) {
        P<CProbeView> view = makeView(borders);
        EXPECT_EQ(3, view->getHorzMargin()) << borders;
        EXPECT_EQ(3, view->getVertMargin()) << borders;
        P<zuvo::gui::IImage> placeholder = view->getEmptyImage();
        ASSERT_TRUE(placeholder);
        EXPECT_EQ(16, placeholder->getSize().width);
        view->detach();
    }
}

TEST_F(HTMLView, PlaceholderMissingRaisesUnreadableLeavesNone) {
    ::mkdir(file("images").c_str(), 0755);
    rar_izoz::CApp::getGlobalInstance()->setSkinFolder(str(scratch + "/"));
    EXPECT_THROW(makeView(), zuvo::CFileNotFoundError);
    // A file no registered loader reads: no placeholder, a working view.
    std::ofstream(file("images/ImageEmpty.png").c_str()) << "no picture here";
    P<CProbeView> view;
    ASSERT_NO_THROW(view = makeView());
    EXPECT_FALSE(view->getEmptyImage());
    view->detach();
}

TEST_F(HTMLView, WithoutAPNGLoaderTheShippedPlaceholderIsNone) {
    // A manager holding only the TGA loader stands in for a build without PNG.
    P<zuvo::gui::IImageManager>& global = zuvo::gui::IImageManager::getGlobalInstance();
    P<zuvo::gui::IImageManager> const saved = global;
    global = zuvo::gui::createGlobalImageManager();
    P<CProbeView> view;
    EXPECT_NO_THROW(view = makeView());
    global = saved;
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->getEmptyImage());
    view->detach();
    // The shipped package with the full set of loaders has one.
    P<CProbeView> full = makeView();
    EXPECT_TRUE(full->getEmptyImage());
    full->detach();
}

TEST_F(HTMLView, NestedLoadsRepaintOnceAtTheLastEnd) {
    P<CProbeView> view = makeView();
    host->setVisible(true);
    ASSERT_TRUE(wxtest::waitUntil([&] { return view->paints.load() > 0; }, 10000)) << "shown";
    // The first show paints several times: on until 150 ms pass without one.
    ASSERT_TRUE(wxtest::waitUntil(
        [&] {
            view->paints = 0;
            wxtest::pump(150);
            return view->paints.load() == 0;
        },
        10000))
        << "painting settles";
    view->beginLoad();
    view->beginLoad();
    view->paints = 0;
    view->endLoad();
    wxtest::pump(150);
    EXPECT_EQ(0, view->paints.load());
    view->endLoad();
    EXPECT_TRUE(wxtest::waitUntil([&] { return view->paints.load() > 0; }, 20000));
    EXPECT_EQ(0, view->getLoadNesting());
    // One end too many: still 0, and another repaint.
    wxtest::pump(100);
    view->paints = 0;
    view->endLoad();
    EXPECT_EQ(0, view->getLoadNesting());
    EXPECT_TRUE(wxtest::waitUntil([&] { return view->paints.load() > 0; }, 20000));
    view->detach();
}

TEST_F(HTMLView, DocumentImagesQueueLoadAndRepaintAfterTheLast) {
    CHTTPServer server(delayed(0.2));
    ASSERT_TRUE(server.ok());
    P<CProbeView> view = makeView();
    std::string const page = "<html><body><img src=\"" + server.url("/1.png") + "\"/><img src=\"" +
                             server.url("/2.png") + "\"/><img src=\"" + server.url("/3.png") + "\"/></body></html>";
    view->initFromString(page.c_str());
    EXPECT_EQ(3, view->getLoadNesting()) << "three queued, the document's own load ended";
    ASSERT_EQ(1u, view->endCount());
    EXPECT_EQ(3, view->ends[0]) << "no repaint at the document's end";
    ASSERT_TRUE(idle(view.get()));
    EXPECT_EQ((std::vector<int>{3, 2, 1, 0}), view->ends);
    EXPECT_EQ(0, view->offGUIEnds);
    EXPECT_EQ(3u, server.targets().size());
    view->detach();
}

TEST_F(HTMLView, RequestsDuringALoadAreServedNewestFirst) {
    // The first answer waits until the other two are asked for.
    std::atomic<bool> queued{false};
    Routes routes{{"/B.png", png("button_normal.png")}, {"/C.png", png("button_normal.png")}};
    routes["/A.png"] = heldUntil(queued, png("button_normal.png"));
    CHTTPServer server(routes);
    ASSERT_TRUE(server.ok());
    P<CProbeView> view = makeView();
    request(view.get(), server.url("/A.png"));
    ASSERT_TRUE(wxtest::waitUntil([&] { return server.targets().size() == 1; }));
    request(view.get(), server.url("/B.png"));
    request(view.get(), server.url("/C.png"));
    queued = true;
    ASSERT_TRUE(idle(view.get()));
    EXPECT_EQ((std::vector<std::string>{"/A.png", "/C.png", "/B.png"}), server.targets());
    view->detach();
}

TEST_F(HTMLView, LoadedImagesAnswerEqualTextsOnly) {
    CHTTPServer server(Routes{{"/a.png", png("button_normal.png")}, {"/A.png", png("button_hover.png")}});
    ASSERT_TRUE(server.ok());
    P<CProbeView> view = makeView();
    request(view.get(), server.url("/a.png"));
    ASSERT_TRUE(idle(view.get()));
    view->cancelImageRequests(view.get());
    size_t const ends = view->endCount();
    // Equal text: answered inside requestImage, no GET, no thread, nesting as it was.
    request(view.get(), server.url("/a.png"));
    EXPECT_EQ(0, view->getLoadNesting());
    EXPECT_FALSE(view->hasLoadThread());
    wxtest::pump(200);
    EXPECT_EQ(1u, server.targets().size());
    EXPECT_EQ(ends, view->endCount());
    // Another letter case is another address.
    request(view.get(), server.url("/A.png"));
    EXPECT_EQ(1, view->getLoadNesting());
    ASSERT_TRUE(idle(view.get()));
    EXPECT_EQ((std::vector<std::string>{"/a.png", "/A.png"}), server.targets());
    // Two equal requests before the first load ends: two GETs.
    request(view.get(), server.url("/b.png"));
    request(view.get(), server.url("/b.png"));
    ASSERT_TRUE(idle(view.get()));
    EXPECT_EQ(4u, server.targets().size());
    view->detach();
}

TEST_F(HTMLView, FailedLoadsAreTracedKeepThePlaceholderAndAreTriedAgain) {
    // A PNG that declares 65535 x 65535 pixels.
    std::string const huge = file("huge.png");
    std::string const make = "python3 -c \"import struct,zlib,sys\n"
                             "def c(k,d): return struct.pack('>I',len(d))+k+d+struct.pack('>I',zlib.crc32(k+d))\n"
                             "open(sys.argv[1],'wb').write(b'\\x89PNG\\r\\n\\x1a\\n'+c(b'IHDR',struct.pack('>IIBBBBB',"
                             "65535,65535,8,2,0,0,0))+c(b'IDAT',zlib.compress(b'\\0'*4))+c(b'IEND',b''))\" " +
                             huge;
    ASSERT_EQ(0, std::system(make.c_str()));
    CHTTPServer server(Routes{{"/big", http::raw(http::response("200 OK", std::string(20971520, '\0')))},
                              {"/huge.png", http::file(huge)}});
    ASSERT_TRUE(server.ok());
    P<CProbeView> view = makeView();
    host->setVisible(true);
    std::string const page = "<html><body><img src=\"" + server.url("/missing.png") + "\"/></body></html>";
    view->initFromString(page.c_str());
    ASSERT_TRUE(idle(view.get()));
    EXPECT_EQ(1, trace->count("CHTMLView: Error loading "));
    EXPECT_EQ(1u, server.targets().size());
    request(view.get(), server.url("/missing.png"));
    ASSERT_TRUE(idle(view.get()));
    EXPECT_EQ(2u, server.targets().size()) << "a failed load is tried again";
    // Sources that are no http address or outside the skin folder, and data
    // beyond the limits.
    for (std::string const& source : {std::string("file:///dev/zero"), std::string("ftp://127.0.0.1/x.png"),
                                      std::string("images/ImageEmpty.png"), server.url("/big"),
                                      server.url("/huge.png")}) {
        SCOPED_TRACE(source);
        int const before = trace->count("CHTMLView: Error loading ");
        request(view.get(), source);
        ASSERT_TRUE(idle(view.get()));
        EXPECT_EQ(before + 1, trace->count("CHTMLView: Error loading "));
    }
    // A file inside the skin folder is read.
    int const before = trace->count("CHTMLView: Error loading ");
    request(view.get(), wxtest::text(zuvo::ISystem::getGlobalInstance()->nativePathToURI(str(Skin + "button_down.png"))->toString()));
    ASSERT_TRUE(idle(view.get()));
    EXPECT_EQ(before, trace->count("CHTMLView: Error loading "));
    view->detach();
}

TEST_F(HTMLView, CancelDuringTheThirdOfFiveKeepsThreeQueuedForTheNextLoader) {
    // The first answer waits until the others are queued; the third load
    // (of 4) gets a byte now and then without end until it is cancelled;
    // the rest come at once.
    std::atomic<bool> queued{false};
    std::atomic<int> fours{0};
    THTTPHandler const endless = http::endlessTrickle("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", "\x89", 0.05);
    Routes routes{{"/new.png", png("button_down.png")}};
    for (char const* name : {"/2.png", "/3.png", "/5.png"}) routes[name] = png("button_normal.png");
    routes["/1.png"] = heldUntil(queued, png("button_normal.png"));
    routes["/4.png"] = [&, endless](testsupport::CHTTPExchange& exchange) {
        (fours++ == 0 ? endless : png("button_normal.png"))(exchange);
    };
    CHTTPServer server(routes);
    ASSERT_TRUE(server.ok());
    P<CProbeView> view = makeView();
    // The first is under way before the others are queued.
    request(view.get(), server.url("/1.png"));
    ASSERT_TRUE(wxtest::waitUntil([&] { return server.targets().size() == 1; }, 60000));
    for (int i = 2; i <= 5; ++i) request(view.get(), server.url("/" + std::to_string(i) + ".png"));
    EXPECT_EQ(5, view->getLoadNesting());
    queued = true;
    ASSERT_TRUE(wxtest::waitUntil([&] { return server.targets().size() == 3; }, 60000));
    view->cancelImageRequests(view.get());
    EXPECT_FALSE(view->hasLoadThread());
    wxtest::pump(100);
    EXPECT_EQ(2u, view->endCount()) << "two handed over";
    EXPECT_EQ(3, view->getLoadNesting());
    // Newest first: 1 and 5 loaded; 4 was dropped.
    EXPECT_EQ((std::vector<std::string>{"/1.png", "/5.png", "/4.png"}), server.targets());
    request(view.get(), server.url("/new.png"));
    ASSERT_TRUE(idle(view.get()));
    EXPECT_EQ((std::vector<std::string>{"/1.png", "/5.png", "/4.png", "/new.png", "/4.png", "/3.png", "/2.png"}),
              server.targets());
    view->detach();
}

TEST_F(HTMLView, CancelWithoutALoaderRunsNoEventStep) {
    CHTTPServer server(delayed(0.0));
    ASSERT_TRUE(server.ok());
    P<CProbeView> view = makeView();
    for (int round = 0; round < 2; ++round) {
        P<wintest::CCountingAction> action = zuvo::newObj<wintest::CCountingAction>();
        zuvo::ISystem::getGlobalInstance()->postAction(action.get());
        view->cancelImageRequests(view.get());
        EXPECT_EQ(0, action->runs) << round;
        EXPECT_FALSE(view->hasLoadThread());
        wxtest::waitUntil([&] { return action->runs == 1; }, 20000);
        // The second round: a loader that has ended by itself is joined at once.
        request(view.get(), server.url("/1.png"));
        ASSERT_TRUE(idle(view.get()));
    }
    view->detach();
}

TEST_F(HTMLView, HandOversRunOnTheGUIThreadWhileBytesTrickle) {
    Routes routes;
    for (int i = 1; i <= 3; ++i) routes["/" + std::to_string(i) + ".png"] = http::file(Skin + "button_normal.png", 64, 0.002);
    CHTTPServer server(routes);
    ASSERT_TRUE(server.ok());
    P<CProbeView> view = makeView();
    for (int i = 1; i <= 3; ++i) request(view.get(), server.url("/" + std::to_string(i) + ".png"));
    ASSERT_TRUE(idle(view.get()));
    EXPECT_EQ(3u, view->endCount());
    EXPECT_EQ(0, view->offGUIEnds);
    view->detach();
}

TEST_F(HTMLView, AReleasedViewEndsOnTheGUIThreadAfterItsLoader) {
    CHTTPServer server(delayed(0.3));
    ASSERT_TRUE(server.ok());
    int destroyed = 0;
    {
        P<CProbeView> view = makeView();
        view->destroyedFlag = &destroyed;
        request(view.get(), server.url("/1.png"));
        // Drop the view's self-registrations but leave the loader running.
        view->setImageManager(nullptr);
        view->setNavigateHandler(nullptr);
    }
    EXPECT_EQ(0, destroyed) << "the loader still holds the view";
    ASSERT_TRUE(wxtest::waitUntil([&] { return destroyed != 0; }, 5000));
    EXPECT_EQ(1, destroyed) << "destroyed on the GUI thread";
}

TEST_F(HTMLView, ADetachedViewEndsWithItsOwnersLastReference) {
    // Detached while a download is under way (one that never ends: a byte
    // now and then, so that no limit of the client's ends it either), and
    // after the loader ended by itself with no event turn since.
    Routes never;
    never["/1.png"] = http::endlessTrickle("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", "\x89", 0.05);
    for (bool downloading : {true, false}) {
        CHTTPServer server(downloading ? never : delayed(0.0));
        ASSERT_TRUE(server.ok());
        int destroyed = 0;
        P<CProbeView> view = makeView();
        view->destroyedFlag = &destroyed;
        request(view.get(), server.url("/1.png"));
        if (downloading) {
            ASSERT_TRUE(wxtest::waitUntil([&] { return server.targets().size() == 1; }, 60000));
        } else {
            ASSERT_TRUE(idle(view.get()));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        {
            // Only the detach can end the download: a wait for it would hang.
            testsupport::CWatchdog watchdog(120, "detaching the view");
            view->detach();
        }
        view = nullptr;
        EXPECT_EQ(1, destroyed) << "ended at once, on the GUI thread; " << downloading;
        wxtest::pump(50);
    }
}

TEST_F(HTMLView, FiftyDetachedViewsLeaveNothingBehind) {
    CHTTPServer server(delayed(0.0));
    ASSERT_TRUE(server.ok());
    int const before = liveViews.load();
    for (int i = 0; i < 50; ++i) {
        P<CProbeView> view = makeView();
        request(view.get(), server.url("/" + std::to_string(i % 5 + 1) + ".png"));
        if (i % 2) { ASSERT_TRUE(idle(view.get())); }
        view->detach();
    }
    EXPECT_TRUE(wxtest::waitUntil([&] { return liveViews.load() == before; }, 5000));
}

TEST(HTMLViewGUISize, SizeIsFixedForAnyWindow) {
    P<rar_izoz::CHTMLViewGUISize> size = zuvo::newObj<rar_izoz::CHTMLViewGUISize>(540, 280);
    EXPECT_EQ(540, size->getSizeForWindow(nullptr).width);
    EXPECT_EQ(280, size->getSizeForWindow(nullptr).height);
}

} // namespace