// Marked-up window texts: the plain text, the style runs and the fonts they
// are drawn in.
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>
#include <tuple>

#include <tinyxml.h>

#include "rar_izoz/app/app_support.h"
#include "rar_izoz/core/App.h"
#include "rar_izoz/core/Markup.h"
#include "zuvo/gui/skin/SkinManager.h"
#include "zuvo/gui/skin/SkinPackage.h"
#include "zuvo/gui/skin/SkinPackageInfo.h"
#include "zuvo/gui/controls/TextArea.h"
#include "zuvo/gui/drawing/TextStyles.h"
#include "zuvo/services/System.h"
#include "zuvo/containers/ValueList.h"
#include "zuvo/values/XmlParseLock.h"

namespace {

using apptest::str;
using apptest::utf8;
using rar_izoz::windowSetTextIfNotNULL;
using zuvo::P;
using zuvo::String;
using zuvo::gui::CTextArea;

typedef std::tuple<int, int, int> TRun;  // start, length, style of the font

std::vector<TRun> runsOf(CTextArea& window) {
    std::vector<TRun> runs;
    P<zuvo::gui::ITextStyles> styles = window.getTextStyles();
    if (!styles) return runs;
    P<zuvo::gui::ITextStyleCursor> cursor = styles->createStyleCursor();
    while (cursor->next()) {
        P<zuvo::gui::IFont> font = cursor->getFont();
        if (font) runs.emplace_back(cursor->getStart(), cursor->getLength(), font->getStyle());
    }
    return runs;
}

std::string repeat(std::string const& piece, int count) {
    std::string out;
    out.reserve(piece.size() * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) out += piece;
    return out;
}

P<CTextArea> windowWithFont() {
    P<CTextArea> window = zuvo::newObj<CTextArea>();
    window->setFont(zuvo::newObj<apptest::CStandInFont>(str("Own"), 10, 1, 1));
    return window;
}

} // namespace

TEST(MarkedUpTexts, PlainTextRunsAndFonts) {
    struct SCase {
        char const* text;
        char const* plain;
        std::vector<TRun> runs;
        size_t fontsMade;
    };
    SCase const cases[] = {
        {"a<b>x</b>c", "axc", {TRun(1, 1, 1)}, 1},
        {"<b>a</b> <i>c</i>", "ac", {TRun(0, 1, 1), TRun(1, 1, 2)}, 2},
        {"<b>x", "<b>x", {}, 0},
        {"a < b", "a < b", {}, 0},
        {"x</b>", "x</b>", {}, 0},
        {"1\n2", "1\n2", {}, 0},
        {"plain", "plain", {}, 0},
        {"", "", {}, 0},
        {"<b>a<i>x</i></b>", "ax", {TRun(0, 1, 1), TRun(1, 1, 2)}, 2},
        {"<b><q>x</q></b>", "x", {}, 0},
        {"<q><b>x</b></q>", "x", {TRun(0, 1, 1)}, 1},
        {"<B>x</B>", "x", {}, 0},
        {"a<!-- note -->b", "ab", {}, 0},
        {"<b>x</b>y<strong>z</strong>", "xyz", {TRun(0, 1, 1), TRun(2, 1, 1)}, 1},
        {"<s>x</s><strike>y</strike><u>z</u>", "xyz", {TRun(0, 1, 8), TRun(1, 1, 8), TRun(2, 1, 4)}, 2},
        {"a<br>gone</br>b<br/>c", "a\nb\nc", {}, 0},
        {"<b>1\n2</b>", "1\n2", {TRun(0, 1, 1), TRun(2, 1, 1)}, 1},
        {"<b>a b</b> &lt; \xC3\xA9", "a b < \xC3\xA9", {TRun(0, 3, 1)}, 1},
        {"<i>\xE2\x82\xAC</i>x", "\xE2\x82\xAC" "x", {TRun(0, 1, 2)}, 1},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.text);
        P<CTextArea> window = windowWithFont();
        apptest::recordingFonts().calls.clear();
        windowSetTextIfNotNULL(window, zuvo::toStringObjectFromUTF8(c.text, -1), nullptr);
        EXPECT_EQ(c.plain, utf8(window->getText()));
        EXPECT_EQ(c.runs, runsOf(*window));
        std::vector<apptest::SFontCall> const calls = apptest::recordingFonts().calls;
        ASSERT_EQ(c.fontsMade, calls.size());
        for (apptest::SFontCall const& call : calls) {
            EXPECT_EQ("Own", call.name);
            EXPECT_EQ(10, call.height);
            EXPECT_EQ(1, call.antiAlias);
        }
        if (c.runs.empty()) {
            EXPECT_FALSE(window->getTextStyles());
        }
    }
}

TEST(MarkedUpTexts, SameStyleSharesOneFontAndEarlierStylesStay) {
    P<CTextArea> window = windowWithFont();
    windowSetTextIfNotNULL(window, str("<b>x</b>y<b>z</b>"), nullptr);
    P<zuvo::gui::ITextStyles> styles = window->getTextStyles();
    ASSERT_TRUE(styles);
    P<zuvo::gui::ITextStyleCursor> cursor = styles->createStyleCursor();
    std::vector<zuvo::gui::IFont*> fonts;
    while (cursor->next()) {
        if (P<zuvo::gui::IFont> font = cursor->getFont()) fonts.push_back(font.get());
    }
    ASSERT_EQ(2u, fonts.size());
    EXPECT_EQ(fonts[0], fonts[1]);
    // A text without runs keeps the styles set before.
    windowSetTextIfNotNULL(window, str("plain"), nullptr);
    EXPECT_EQ(styles.get(), window->getTextStyles().get());
    EXPECT_EQ("plain", utf8(window->getText()));
}

TEST(MarkedUpTexts, WithoutABaseFontTheTextStaysPlain) {
    P<CTextArea> window = zuvo::newObj<CTextArea>();
    ASSERT_FALSE(window->getFont());
    ASSERT_FALSE(window->getDefaultFont());
    apptest::recordingFonts().calls.clear();
    windowSetTextIfNotNULL(window, str("a<b>x</b>"), nullptr);
    EXPECT_EQ("ax", utf8(window->getText()));
    EXPECT_FALSE(window->getTextStyles());
    EXPECT_TRUE(apptest::recordingFonts().calls.empty());
    // A null window is left alone.
    windowSetTextIfNotNULL(nullptr, str("<b>x</b>"), nullptr);
    rar_izoz::windowSetEnabledIfNotNULL(nullptr, false);
    rar_izoz::windowSetEnabledIfNotNULL(window, false);
    EXPECT_FALSE(window->isEnabled());
}

TEST(MarkedUpTexts, BaseFontFromTheWindowsSkin) {
    izoztest::CScratch scratch;
    std::string const folder = scratch.path("skin/");
    ::mkdir(folder.c_str(), 0755);
    izoztest::writeText(folder + "skin.xml",
                        "<?xml version=\"1.0\"?>\n<skinpackage><skininfo name=\"Fonts\"/>"
                        "<skinset id=\"\"><fieldskin id=\"textarea\"><textlayer/>"
                        "<textlayer><font name=\"FaceOne\" size=\"11\"/></textlayer></fieldskin>"
                        "<buttonskin id=\"plain\"><textlayer states=\"*\"><font name=\"FaceButton\" size=\"9\"/></textlayer>"
                        "</buttonskin></skinset>"
                        "<skinset id=\"alt\"><fieldskin id=\"textarea\"><textlayer><font name=\"FaceTwo\" size=\"13\"/>"
                        "</textlayer></fieldskin></skinset></skinpackage>\n");
    P<zuvo::gui::skin::CSkinPackageInfo> info = zuvo::newObj<zuvo::gui::skin::CSkinPackageInfo>();
    info->init(*izoztest::fileURI(folder));
    P<zuvo::gui::skin::ISkinPackage> package = info->loadPackage();
    P<zuvo::gui::skin::ISkinManager> manager = zuvo::gui::skin::ISkinManager::getGlobalInstance();
    manager->setActiveSkinPackage(package);

    struct SCase {
        char const* parentSet;  // null: none
        char const* ownSet;
        char const* skin;
        char const* face;
    };
    SCase const cases[] = {
        {nullptr, nullptr, nullptr, "Own"},      {"alt", nullptr, nullptr, "FaceTwo"},
        {"alt", "", nullptr, "FaceOne"},         {nullptr, "alt", nullptr, "FaceTwo"},
        {"", "alt", nullptr, "FaceTwo"},         {"", nullptr, "plain", "Own"},
        {"nosuchset", nullptr, nullptr, "Own"},  {"", nullptr, "nosuchskin", "Own"},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(std::string(c.parentSet ? c.parentSet : "-") + "/" + (c.ownSet ? c.ownSet : "-") + "/" +
                     (c.skin ? c.skin : "-"));
        P<CTextArea> parent = zuvo::newObj<CTextArea>();
        P<CTextArea> window = windowWithFont();
        parent->addChild(window);
        if (c.parentSet) parent->getProperties()->setStringValue(str("skinset"), str(c.parentSet));
        if (c.ownSet) window->getProperties()->setStringValue(str("skinset"), str(c.ownSet));
        if (c.skin) window->getProperties()->setStringValue(str("skin"), str(c.skin));
        apptest::recordingFonts().calls.clear();
        windowSetTextIfNotNULL(window, str("<i>x</i>"), nullptr);
        std::vector<apptest::SFontCall> const calls = apptest::recordingFonts().calls;
        ASSERT_EQ(1u, calls.size());
        EXPECT_EQ(c.face, calls[0].name);
        // Only the mark-up's style, not the base font's.
        EXPECT_EQ(2, calls[0].style);
        parent->removeChild(window);
    }
    manager->setActiveSkinPackage(nullptr);
}

TEST(MarkedUpTexts, ParsesWaitForTheProcessWideParseLock) {
    EXPECT_EQ(&zuvo::getXmlParseLock(), &rar_izoz::CApp::getXMLParseLock());
    P<CTextArea> window = zuvo::newObj<CTextArea>();
    std::atomic<bool> parsed{false};
    std::thread parser;
    {
        std::lock_guard<std::recursive_mutex> lock(zuvo::getXmlParseLock());
        parser = std::thread([&] {
            windowSetTextIfNotNULL(window, str("a<b>x</b>"), nullptr);
            parsed = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(parsed.load());
    }
    parser.join();
    EXPECT_TRUE(parsed.load());
    EXPECT_EQ("ax", utf8(window->getText()));
    // The switch is left off for texts.
    EXPECT_FALSE(TiXmlBase::IsWhiteSpaceCondensed());
}

// A text nested deeper or longer than the mark-up's bounds is not read as
// mark-up: it shows as it is, without styles.
TEST(MarkedUpTexts, TextsBeyondTheBoundsShowAsTheyAre) {
    struct SCase {
        char const* name;
        std::string text;
        bool marked;
    };
    SCase const cases[] = {
        {"256 levels", repeat("<b>", 256) + "x" + repeat("</b>", 256), true},
        {"257 levels", repeat("<b>", 257) + "x" + repeat("</b>", 257), false},
        {"100,000 levels", repeat("<b>", 100000) + "x" + repeat("</b>", 100000), false},
        {"100,000 levels left open", repeat("<b>", 100000) + "x", false},
        // With "<root>" and "</root>" around it: 1 MiB, and a byte more.
        {"a megabyte", "<b>x</b>" + std::string(1048555, 'y'), true},
        {"over a megabyte", "<b>x</b>" + std::string(1048556, 'y'), false},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        P<CTextArea> window = windowWithFont();
        windowSetTextIfNotNULL(window, str(c.text), nullptr);
        if (c.marked) {
            EXPECT_NE(c.text, utf8(window->getText()));
            EXPECT_TRUE(window->getTextStyles());
        } else {
            EXPECT_EQ(c.text, utf8(window->getText()));
            EXPECT_FALSE(window->getTextStyles());
        }
    }
}

namespace {

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

} // namespace

// Every line break and every styled stretch used to copy or walk all that
// came before it. The ceiling is generous: the quadratic way took over half a
// minute; the figure itself is measured by bench_markup.
TEST(MarkedUpTexts, LineBreaksAndStretchesTakeLinearTime) {
    struct SCase {
        char const* name;
        std::string text;
        std::string plain;
        size_t runs;
    };
    SCase const cases[] = {
        {"80,000 line breaks", repeat("line\n", 80000), repeat("line\n", 80000), 0},
        // Within the length bound: 80,000 times "<b>x</b><br/>" in the mark-up read.
        {"80,000 bold lines", repeat("<b>x</b>\n", 80000), repeat("x\n", 80000), 80000},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        P<CTextArea> window = windowWithFont();
        // The thread's own CPU time: other work on a loaded machine adds nothing to it.
        double const start = threadSeconds();
        windowSetTextIfNotNULL(window, str(c.text), nullptr);
        double const seconds = threadSeconds() - start;
        // Compared whole: a failure's difference of texts this long would take long itself.
        EXPECT_TRUE(c.plain == utf8(window->getText()));
        EXPECT_EQ(c.runs, runsOf(*window).size());
        EXPECT_LT(seconds, 8.0);
    }
}
