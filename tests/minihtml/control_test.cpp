// The HTML control: link routing, navigation, loads and block layout,
// clearing and destruction, and image maps.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "minihtml/host.h"
#include "support/temp_folder.h"

using namespace htmltest;

namespace {

// A folder first on PATH with an xdg-open that writes its arguments, one a
// line after their count, into a file of its own per call.
class CFakeXdgOpen {
public:
    // The script writes its record to part.$$ and then renames it to call.$$, so a record under
    // the final name is already whole. $$ is the shell's process id, which keeps calls that run at
    // the same time in separate files. PATH is changed for the whole process, so an object of this
    // class must be destroyed before other code relies on the former PATH.
    CFakeXdgOpen() {
        folder = testsupport::makeTempFolder("minihtml-open");
        std::string const script = folder + "/xdg-open";
        // The folder's name holds no character the shell would read.
        std::ofstream(script) << "#!/bin/sh\n"
                                 "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \""
                              << folder << "/part.$$\"\n"
                              << "mv \"" << folder << "/part.$$\" \"" << folder << "/call.$$\"\n";
        ::chmod(script.c_str(), 0700);
        // The former PATH stays behind the new folder because the script itself needs it to find
        // mv. It is copied, as the pointer from getenv may not survive the setenv below.
        char const* path = std::getenv("PATH");
        oldPath = path ? path : "/usr/bin:/bin";
        ::setenv("PATH", (folder + ":" + oldPath).c_str(), 1);
    }
    ~CFakeXdgOpen() {
        ::setenv("PATH", oldPath.c_str(), 1);
        if (!folder.empty()) testsupport::removeTree(folder);
    }
    // The files of finished calls; with parts, also those being written.
    std::vector<std::string> names(bool parts = false) const {
        std::vector<std::string> out;
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (dirent* entry = ::readdir(dir)) {
                std::string const name = entry->d_name;
                if (name.compare(0, 5, "call.") == 0 || (parts && name.compare(0, 5, "part.") == 0)) {
                    out.push_back(name);
                }
            }
            ::closedir(dir);
        }
        return out;
    }
    // Waits (at most 5 s) until count calls are written; their records.
    std::vector<std::string> calls(size_t count) const {
        // 500 rounds of 10 ms make the 5 s. When they run out the loop simply ends, so a missing
        // call shows up as a short list in the caller's comparison and not as a hang. More than
        // count records may also come back.
        for (int i = 0; i < 500 && names().size() < count; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::vector<std::string> out;
        for (std::string const& name : names()) {
            std::ifstream in(folder + "/" + name);
            std::stringstream text;
            text << in.rdbuf();
            out.push_back(text.str());
        }
        // File names end in process ids and readdir promises no order, so records are sorted by
        // their text to make the result repeatable.
        std::sort(out.begin(), out.end());
        return out;
    }

    std::string folder;
    std::string oldPath;
};

// Each row gets its own control, handlers and opener folder, so nothing carries over. The rows fix
// the order of choice: a target of exactly _self with a navigate handler goes to that handler;
// anything else goes to the link handler; without one, the address goes to xdg-open if its scheme
// is allowed, and otherwise nothing happens.
TEST(HtmlLinks, RoutingTable) {
    // The quote, the $(...) and the backquotes would be changed or split by a shell. The expected
    // record, a count of 1 and then the same text, proves the address reached xdg-open as one
    // untouched argument.
    std::string const odd = "http://127.0.0.1/a\"b$(touch x)`id`";
    struct SCase {
        char const* target;
        std::string url;
        bool navigator;
        bool linkHandler;
        std::string navigated;  // the address asked, "" for none
        std::string told;       // what the link handler got, "" for nothing
        std::string opened;     // what xdg-open got, "" for nothing
    };
    // The row with "empty" has no page behind it, yet the link handler is not told: once the
    // navigate handler is asked, the click is used up. "_SELF" with the same two handlers goes to
    // the link handler, so the target is compared with case, whereas HTTP: and MailTo: show that
    // the scheme is not.
    SCase const cases[] = {
        {"_self", "p1", true, true, "p1", "", ""},
        {"_self", "empty", true, true, "empty", "", ""},
        {"_self", "p1", false, true, "", "p1|_self", ""},
        {"_SELF", "p1", true, true, "", "p1|_SELF", ""},
        {"top", "p1", true, true, "", "p1|top", ""},
        {"", "p1", true, true, "", "p1|", ""},
        {"_SELF", "http://127.0.0.1/s", true, false, "", "", "1\nhttp://127.0.0.1/s\n"},
        {"_self", "https://127.0.0.1/t", false, false, "", "", "1\nhttps://127.0.0.1/t\n"},
        {"", odd, false, false, "", "", "1\n" + odd + "\n"},
        {"", "HTTP://127.0.0.1/u", false, false, "", "", "1\nHTTP://127.0.0.1/u\n"},
        {"", "MailTo:someone@127.0.0.1", false, false, "", "", "1\nMailTo:someone@127.0.0.1\n"},
        {"", "ftp://127.0.0.1/x", false, false, "", "", ""},
        {"", "javascript:x", false, false, "", "", ""},
        {"", "page2.html", false, false, "", "", ""},
        {"", "", false, false, "", "", ""},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " " + c.url);
        CFakeXdgOpen open;
        SProbe probe;
        P<CNavigator> navigator = newObj<CNavigator>();
        navigator->pages["p1"] = page("one");
        P<CRecordingLinkHandler> links = newObj<CRecordingLinkHandler>();
        if (c.navigator) probe.control->setNavigateHandler(navigator);
        if (c.linkHandler) probe.control->setLinkHandler(links);
        probe.control->onLinkClicked(toStringObjectFromUTF8(c.url.c_str(), -1), String(c.target));
        // An empty expectation turns into an empty list, not a list with one empty string, so the
        // comparison checks the number of requests as well as their text.
        EXPECT_EQ(c.navigated.empty() ? std::vector<std::string>() : std::vector<std::string>{c.navigated},
                  navigator->asked);
        EXPECT_EQ(c.told.empty() ? std::vector<std::string>() : std::vector<std::string>{c.told}, links->clicks);
        if (!c.opened.empty()) {
            EXPECT_EQ(std::vector<std::string>{c.opened}, open.calls(1));
        } else {
            // A call made for the case would be written before this one.
            probe.control->setLinkHandler(nullptr);
            // With the link handler removed and a target that is not _self, the sentinel reaches
            // xdg-open even in rows that set a navigator. Separate processes may finish out of
            // order, so the further 100 ms let a late record appear.
            probe.control->onLinkClicked(String("http://127.0.0.1/sentinel"), String(""));
            open.calls(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            EXPECT_EQ(std::vector<std::string>{"1\nhttp://127.0.0.1/sentinel\n"}, open.calls(1));
        }
    }
    EXPECT_TRUE(CHTMLControl::isSystemOpenable(String("https://x/")));
    EXPECT_FALSE(CHTMLControl::isSystemOpenable(String("file:///etc/passwd")));
    EXPECT_FALSE(CHTMLControl::isSystemOpenable(String()));
    // Odd addresses are judged by their scheme alone, without an error.
    std::pair<char const*, bool> const oddAddresses[] = {
        {"http://[", true}, {"%zz:x", false}, {":", false}, {"\x01http://x", false}, {"mailto", false}};
    for (auto const& c : oddAddresses) {
        // open starts as the wrong answer, so a call that throws leaves a value the second check
        // rejects too.
        bool open = !c.second;
        EXPECT_NO_THROW(open = CHTMLControl::isSystemOpenable(String(c.first))) << c.first;
        EXPECT_EQ(c.second, open) << c.first;
    }
}

// The test first sets up state that a clear would disturb: a request count, a back colour, cursor
// 11 and a known first element. The same pointer afterwards shows the page was kept, not rebuilt
// with equal text.
TEST(HtmlNavigation, WithoutHandlerOrTextNothingChanges) {
    SProbe probe;
    P<CRecordingImageManager> images = newObj<CRecordingImageManager>();
    probe.control->setImageManager(images);
    probe.control->initFromString(page("<font color=\"red\">kept</font>").c_str());
    probe.control->setBackColor(gui::CColor(1, 2, 3));
    P<gui::IMouseCursor> hand = gui::IWindowSystem::getGlobalInstance()->getDefaultMouseCursor(11);
    probe.control->getContentWindow()->setMouseCursor(hand.get());
    CFlowElement* first = probe.control->getFirstElement();
    int const cancels = images->cancels;
    probe.passes();

    probe.control->navigate(String("p1"));
    P<CNavigator> navigator = newObj<CNavigator>();
    probe.control->setNavigateHandler(navigator);
    probe.control->navigate(String("nothing-there"));

    EXPECT_EQ(std::vector<std::string>{"nothing-there"}, navigator->asked);
    EXPECT_EQ(first, probe.control->getFirstElement());
    EXPECT_EQ("'kept'", describe(probe.control.get()));
    EXPECT_EQ(cancels, images->cancels);
    EXPECT_EQ(gui::CColor(1, 2, 3), probe.control->getBackColor());
    EXPECT_EQ(11, cursorNumber(probe.control->getContentWindow().get()));
    EXPECT_TRUE(probe.passes().empty());
}

TEST(HtmlNavigation, ReplacesThePageAndResetsTheCursor) {
    SProbe probe;
    P<CNavigator> navigator = newObj<CNavigator>();
    navigator->pages["next"] = page("second page");
    navigator->pages["doc"] = "<doc><p>not html</p></doc>";
    probe.control->setNavigateHandler(navigator);
    probe.control->initFromString("<html><body bgcolor=\"#102030\">first</body></html>");
    EXPECT_EQ(gui::CColor(0x10, 0x20, 0x30), probe.control->getBackColor());
    P<gui::IMouseCursor> hand = gui::IWindowSystem::getGlobalInstance()->getDefaultMouseCursor(11);
    probe.control->getContentWindow()->setMouseCursor(hand.get());

    probe.control->navigate(String("next"));
    EXPECT_EQ("second|page", runs(probe.control.get()));
    EXPECT_EQ(0, cursorNumber(probe.control->getContentWindow().get()));
    // One load comes from initFromString and one from navigate; equal begins and ends mean that
    // both were closed.
    EXPECT_EQ(2, probe.control->begins);
    EXPECT_EQ(probe.control->begins, probe.control->ends);

    // A root other than html leaves the cleared page: empty and white.
    probe.control->setBackColor(gui::CColor(9, 9, 9));
    probe.control->getContentWindow()->setMouseCursor(hand.get());
    // This text parses, but its root is doc. The old page is already gone by the time the root is
    // refused, which is why the colour (9, 9, 9) turns white and the cursor goes back to 0. By
    // contrast, an address without a page changes nothing.
    probe.control->navigate(String("doc"));
    EXPECT_EQ(nullptr, probe.control->getFirstElement());
    EXPECT_EQ(gui::CColor(255, 255, 255), probe.control->getBackColor());
    EXPECT_EQ(0, cursorNumber(probe.control->getContentWindow().get()));
}

TEST(HtmlNavigation, PageBytesReadTheSameUnderEveryLocale) {
    std::string const saved = std::setlocale(LC_ALL, nullptr);
    char const* savedLang = std::getenv("LANG");
    std::string const lang = savedLang ? savedLang : "";
    for (char const* locale : {"C", "C.UTF-8"}) {
        SCOPED_TRACE(locale);
        ::setenv("LANG", locale, 1);
        ASSERT_NE(nullptr, std::setlocale(LC_ALL, locale));
        SProbe probe;
        P<CNavigator> navigator = newObj<CNavigator>();
        navigator->pages["utf8"] = page("caf\xc3\xa9");
        probe.control->setNavigateHandler(navigator);
        probe.control->navigate(String("utf8"));
        std::vector<CHTMLText*> texts = textsOf(probe.control.get());
        ASSERT_EQ(1u, texts.size());
        String const text = texts[0]->getText();
        // The page holds five bytes for the word, and C3 A9 is UTF-8 for U+00E9, so the right
        // reading has four characters with 0xE9 at index 3. Reading byte by byte would give five.
        ASSERT_EQ(4, text->getLength());
        EXPECT_EQ(0xE9u, text->getCharAt(3));
    }
    std::setlocale(LC_ALL, saved.c_str());
    if (savedLang) {
        ::setenv("LANG", lang.c_str(), 1);
    } else {
        ::unsetenv("LANG");
    }
}

// An image manager that throws on its first request.
class CThrowingImages : public CObject, public virtual CHTMLControl::IImageManager {
public:
    void requestImage(CHTMLControl*, CHTMLElement*, String const&, IBase*) override {
        throw CInvalidArgError(String("host failed"), String(nil), nullptr, nullptr);
    }
    void cancelImageRequests(CHTMLControl*) override {}
};

TEST(HtmlLoading, LoadsStayBalancedAndAlwaysReportTrue) {
    SProbe probe;
    EXPECT_TRUE(probe.control->initFromString(page("plain").c_str()));
    EXPECT_TRUE(probe.control->initFromString("<html><body>broken</html>"));
    EXPECT_NE(std::string::npos, describe(probe.control.get()).find("'document:'"));
    EXPECT_TRUE(probe.control->initFromString("<other>x</other>"));
    EXPECT_NE(std::string::npos, describe(probe.control.get()).find("'document:'"));
    EXPECT_EQ(3, probe.control->begins);
    EXPECT_EQ(0, probe.control->depth);

    // A parser that throws, and a host that throws: the exception passes and
    // the load has ended.
    EXPECT_THROW(probe.control->initFromString(
                     page("<img src=\"s\"><animation><animframes src=\"%s\" first=\"1\" last=\"2\"/>"
                          "</animation></img>")
                         .c_str()),
                 CException);
    EXPECT_EQ(0, probe.control->depth);
    probe.control->setImageManager(newObj<CThrowingImages>());
    EXPECT_THROW(probe.control->initFromString(page("<img src=\"a.png\"/>").c_str()), CInvalidArgError);
    // The document owns the tree that RootElement() points into, so it must stay alive during the
    // initFromElement call.
    TiXmlDocument document;
    document.Parse(page("<img src=\"b.png\"/>").c_str());
    EXPECT_THROW(probe.control->initFromElement(document.RootElement()), CInvalidArgError);
    EXPECT_EQ(0, probe.control->depth);
    // Three loads that returned and three that threw make six ends, so an exception does not skip
    // the end of a load.
    EXPECT_EQ(6, probe.control->ends);
    EXPECT_FALSE(probe.control->isLayoutBlocked());
}

TEST(HtmlLoading, BlockLayoutSuspendsAndEndsWithOneLayout) {
    SProbe probe;
    probe.control->initFromString(page("some words to lay out").c_str());
    int const height = probe.control->getContentHeight();
    ASSERT_GT(height, 6);
    // Holding the old line stack keeps its memory from being reused. Without this reference a new
    // stack could land at the same address, and the comparison after endBlockLayout would mean
    // nothing.
    P<CFlowControl::CLine> lines = probe.control->getLineStack();
    probe.passes();

    probe.control->beginBlockLayout();
    // The widths would wrap the words quite differently, so an unchanged height for all three
    // shows that no new lines are built while the block lasts.
    for (int width : {0, 10, 5000}) EXPECT_EQ(height, probe.control->doContentLayout(width, 0)) << width;
    EXPECT_EQ(lines.get(), probe.control->getLineStack().get());
    probe.control->doLayout();
    EXPECT_TRUE(probe.passes() == std::vector<std::string>{"pass"});

    probe.control->endBlockLayout();
    EXPECT_EQ((std::vector<std::string>{"end-block", "layout", "pass", "pass", "repaint"}),
              probe.passes());
    EXPECT_NE(lines.get(), probe.control->getLineStack().get());
}

TEST(HtmlLoading, DeliveriesLayOutOnlyOutsideBlockLayout) {
    SProbe probe;
    P<CRecordingImageManager> images = newObj<CRecordingImageManager>();
    images->image = makeImage(120, 80);
    probe.control->setImageManager(images);
    probe.passes();
    // The host answers from within its request, while the page is built.
    probe.control->initFromString(page("<img src=\"a.png\"/> and text").c_str());
    std::vector<std::string> const load = probe.passes();
    // The record is split at end-block. Two entries must come before it, and since find over that
    // first part returns end when nothing matches, equality with end proves that no layout is
    // among them. The layout runs once, after the block ends, by which time the picture's size is
    // known.
    auto const end = std::find(load.begin(), load.end(), "end-block");
    ASSERT_NE(load.end(), end);
    EXPECT_EQ(load.begin() + 2, end) << "the delivery runs its two passes, suspended";
    EXPECT_EQ(end, std::find(load.begin(), end, "layout")) << "a layout ran while the page was built";
    EXPECT_EQ((std::vector<std::string>{"end-block", "layout", "pass", "pass", "repaint"}),
              std::vector<std::string>(end, load.end()));
    CHTMLImage* image = dynamic_cast<CHTMLImage*>(probe.control->getFirstElement());
    ASSERT_TRUE(image);
    EXPECT_EQ(120, image->getWidth());

    // Later: a delivery that leaves the flag set lays out twice, dirty first.
    bool relayout = true;
    P<gui::IImage> other = makeImage(30, 20);
    // The element asked for a.png and the name delivered is A.PNG, so names match without regard
    // to case. The width going from 120 to 30 shows that the new picture took effect.
    probe.control->deliverImage(image, String("A.PNG"), other.get(), nullptr, relayout);
    EXPECT_TRUE(relayout);
    EXPECT_EQ((std::vector<std::string>{"layout", "pass", "pass"}), probe.passes());
    EXPECT_EQ(30, image->getWidth());
    // One that clears it, or that nothing takes, lays out nothing.
    relayout = true;
    // A null picture under the element's own name leaves the flag set, so this call still causes
    // one layout with two passes.
    probe.control->deliverImage(image, String("a.png"), nullptr, nullptr, relayout);
    EXPECT_TRUE(relayout);
    EXPECT_EQ((std::vector<std::string>{"layout", "pass", "pass"}), probe.passes());
    relayout = false;
    probe.control->deliverImage(image, String("b.png"), other.get(), nullptr, relayout);
    EXPECT_FALSE(relayout);
    EXPECT_TRUE(probe.passes().empty());
}

TEST(HtmlLoading, StylePictureGoesToTheStyleOnly) {
    SProbe probe;
    P<CRecordingImageManager> images = newObj<CRecordingImageManager>();
    probe.control->setImageManager(images);
    probe.control->initFromString(
        "<html><body style=\"background-image: url(bg.png)\"><img src=\"bg.png\"/></body></html>");
    P<CStyle> style = probe.control->getStyle();
    ASSERT_TRUE(style);
    CHTMLImage* image = dynamic_cast<CHTMLImage*>(probe.control->getFirstElement());
    ASSERT_TRUE(image);
    P<gui::IImage> picture = makeImage(8, 8);
    bool relayout = false;
    // Both the body style and the img name bg.png. The delivery passes no element and names the
    // style, so the flag changes from false to true while the img, despite the equal name, stays
    // without a picture.
    probe.control->deliverImage(nullptr, String("bg.png"), picture.get(), style.get(), relayout);
    EXPECT_TRUE(relayout);
    EXPECT_FALSE(image->getImage());
}

// Checks, when asked to cancel, that the control still has every handler.
class CCancelProbe : public CRecordingImageManager {
public:
    // The base class call keeps the cancels count working. The handlers are looked at inside the
    // callback because their state at that moment is what the destruction test needs.
    void cancelImageRequests(CHTMLControl* control) override {
        CRecordingImageManager::cancelImageRequests(control);
        controls.push_back(control);
        handlersSet.push_back(control->getImageManager() && control->getNavigateHandler() &&
                              control->getLinkHandler());
    }
    std::vector<CHTMLControl*> controls;
    std::vector<bool> handlersSet;
};

TEST(HtmlClear, WhitePageCancelledRequestsMarginsKept) {
    SProbe probe;
    P<CCancelProbe> images = newObj<CCancelProbe>();
    probe.control->setImageManager(images);
    probe.control->initFromString(
        "<html><body leftmargin=\"7\" topmargin=\"9\" bgcolor=\"#000000\"><map name=\"m\"></map>x</body></html>");
    ASSERT_EQ(1, probe.control->getMapCount());
    images->controls.clear();
    int const cancels = images->cancels;
    probe.control->clear();
    EXPECT_EQ(cancels + 1, images->cancels);
    EXPECT_EQ(std::vector<CHTMLControl*>{probe.control.get()}, images->controls);
    EXPECT_EQ(gui::CColor(255, 255, 255), probe.control->getBackColor());
    EXPECT_EQ(7, probe.control->getHorzMargin());
    EXPECT_EQ(9, probe.control->getVertMargin());
    EXPECT_EQ(0, probe.control->getMapCount());
    EXPECT_EQ(nullptr, probe.control->getFirstElement());
    EXPECT_FALSE(probe.control->getStyle());
    EXPECT_FALSE(probe.control->getLineStack());
    // Without a manager nothing is asked.
    probe.control->setImageManager(nullptr);
    probe.control->clear();
    EXPECT_EQ(cancels + 1, images->cancels);
}

TEST(HtmlClear, DestructionCancelsBeforeTheHandlersGo) {
    P<CCancelProbe> images = newObj<CCancelProbe>();
    {
        gui_test::SContainerFrame frame;
        P<CHTMLControl> control = newObj<CHTMLControl>(frame.frame.get(), nullptr, 0);
        control->setImageManager(images);
        control->setNavigateHandler(newObj<CNavigator>());
        control->setLinkHandler(newObj<CRecordingLinkHandler>());
        CHTMLControl* raw = control.get();
        // This drops the last reference, so the control is destroyed here. raw is used afterwards
        // as an address to compare and is never followed.
        control = nullptr;
        EXPECT_EQ(std::vector<CHTMLControl*>{raw}, images->controls);
    }
    // One entry means one cancel, and its true means that all three handlers were still set then.
    EXPECT_EQ(std::vector<bool>{true}, images->handlersSet);
    EXPECT_EQ(1, images->getRefCount());
}

// Tells when it goes.
class CMortalLinks : public CRecordingLinkHandler {
public:
    explicit CMortalLinks(bool* gone) : gone(gone) {}
    ~CMortalLinks() override { *gone = true; }
    bool* gone;
};

TEST(HtmlClear, TheSameHandlerSetAgainStays) {
    SProbe probe;
    bool gone = false;
    CMortalLinks* links = nullptr;
    {
        // made ends with this block, so the control then holds the one remaining reference.
        // Setting the same pointer again from links would free the object if the setter let go of
        // the old handler before taking the new one.
        P<CMortalLinks> made = newObj<CMortalLinks>(&gone);
        links = made.get();
        probe.control->setLinkHandler(made);
    }
    probe.control->setLinkHandler(links);
    EXPECT_FALSE(gone);
    EXPECT_EQ(links, probe.control->getLinkHandler().get());
    probe.control->setLinkHandler(nullptr);
    EXPECT_TRUE(gone);
}

// A host that is its own image manager and navigate handler, as the HTML view
// is, and clears its handlers when it closes.
class CSelfHost : public CHTMLControl,
                  public virtual CHTMLControl::IImageManager,
                  public virtual CHTMLControl::INavigateHandler {
public:
    CSelfHost(gui::IWindow* parent, bool* gone) : CHTMLControl(parent, nullptr, 0), gone(gone) {}
    ~CSelfHost() override { *gone = true; }
    // The handlers are counted references, so after open() the host holds itself and its count
    // cannot fall to zero. close() must run before the owner lets go, or the host is never freed.
    void open() {
        setImageManager(this);
        setNavigateHandler(this);
    }
    void close() {
        setImageManager(nullptr);
        setNavigateHandler(nullptr);
    }
    void requestImage(CHTMLControl*, CHTMLElement*, String const&, IBase*) override {}
    void cancelImageRequests(CHTMLControl*) override {}
    String navigateURL(String const&) override { return String(""); }
    bool* gone;
};

TEST(HtmlClear, ASelfRegisteredHostThatClosedIsFreed) {
    gui_test::SContainerFrame frame;
    bool gone = false;
    {
        P<CSelfHost> host = newObj<CSelfHost>(frame.frame.get(), &gone);
        host->open();
        host->initFromString(page("<img src=\"x.png\"/>").c_str());
        host->close();
    }
    EXPECT_TRUE(gone);
}

TEST(HtmlClear, AMillionElementsGoWithoutDeepRecursion) {
    SProbe probe;
    CHTMLControl* control = probe.control.get();
    P<CHTMLElement> middle;
    for (int i = 0; i < 1000000; ++i) {
        P<CHTMLElement> element = newObj<CHTMLEndAnchorExpansion>(control, -1, 0);
        if (i == 500000) middle = element;
        control->addElement(element.get());
    }
    // If releasing an element released its successor from within its destructor, a million
    // elements would nest a million calls and exhaust the stack, so the chain has to be taken
    // apart without such nesting. The element held in middle survives, and must come out with its
    // control pointer null because the page it belonged to is gone.
    control->clear();
    EXPECT_EQ(nullptr, control->getFirstElement());
    EXPECT_EQ(nullptr, middle->getControl());
    middle = nullptr;
}

TEST(HtmlMaps, FoundByTheNameAfterTheFirstCharacter) {
    SProbe probe;
    P<CHTMLMap> m = newObj<CHTMLMap>(), second = newObj<CHTMLMap>(), big = newObj<CHTMLMap>();
    m->setName(String("m"));
    second->setName(String("m"));
    big->setName(String("M"));
    probe.control->addMap(m);
    probe.control->addMap(second);
    probe.control->addMap(big);
    struct SCase {
        char const* useMap;
        CHTMLMap* found;
    };
    // The first character is dropped unseen and the rest is compared with case. So "xm" finds m,
    // "##m" looks for "#m" and fails, and "m" leaves an empty name, which matches nothing. Of the
    // two maps named m, the one added first is found.
    SCase const cases[] = {{"#m", m.get()}, {"xm", m.get()}, {"#M", big.get()}, {"m", nullptr},
                           {"#", nullptr},  {"", nullptr},   {"##m", nullptr}};
    for (SCase const& c : cases) {
        EXPECT_EQ(c.found, probe.control->findMap(String(c.useMap)).get()) << c.useMap;
    }
    EXPECT_EQ(nullptr, probe.control->findMap(String()).get());
    P<CHTMLMap> lower = newObj<CHTMLMap>();
    lower->setName(String("lower"));
    probe.control->clear();
    probe.control->addMap(lower);
    EXPECT_EQ(nullptr, probe.control->findMap(String("#LOWER")).get());
}

} // namespace
