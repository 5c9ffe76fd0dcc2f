// The document road: text to tree, the error document, root and body, page
// colours and margins, the text buffer functions and the parse lock.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include <tinyxml.h>
#include <wx/bitmap.h>
#include <wx/image.h>

#include "minihtml/support.h"
#include "rar_izoz/core/App.h"
#include "zuvo/gui/wx/Bitmap.h"
#include "zuvo/gui/wx/DIBDraw.h"

using namespace htmltest;

namespace {

// The words of the error page's runs after its heading.
std::string errorText(CHTMLControl* control) {
    // For an empty text the runs are "Error|reading|document:|Error|document|empty." and the part
    // after the heading, "Error|document|empty.", comes back. Without the heading the result is a
    // marker holding all the runs, which ErrorPageShowsTheReadersText looks for and prints.
    std::string const all = runs(control);
    std::string const heading = "Error|reading|document:|";
    std::string::size_type at = all.find(heading);
    return at == std::string::npos ? "(no error page: " + all + ")" : all.substr(at + heading.size());
}

} // namespace

TEST(Buffers, ReplaceCopyAndDelete) {
    struct SCase {
        char const* text;
        char const* search;
        char const* replacement;
        char const* expected;
    };
    // The search goes left to right and goes on after what it replaced: "aaa" becomes "ba", since
    // the first two letters are used up and one is left. An empty replacement deletes the match.
    SCase const cases[] = {
        {"aaa", "aa", "b", "ba"},
        {"a&nbsp;b&nbsp;", "&nbsp;", "&#160;", "a&#160;b&#160;"},
        {"", "x", "yy", ""},
        {"xyz", "q", "r", "xyz"},
        {"<br><br>", "<br>", "<br/>", "<br/><br/>"},
        {"abcabc", "abc", "", ""},
    };
    for (SCase const& c : cases) {
        // The returned buffer belongs to the caller. safeDeleteString takes the pointer by
        // reference and sets it to null, which is why two can be passed to it twice further down.
        char* result = stringReplace(c.text, c.search, c.replacement);
        EXPECT_STREQ(c.expected, result);
        safeDeleteString(result);
        EXPECT_EQ(nullptr, result);
    }
    char* whole = copyString("hello", -1);
    // A length of -1 copies up to the terminator; 2 copies two characters and adds a terminator. A
    // null source gives null even with a length of 3.
    char* two = copyString("hello", 2);
    EXPECT_STREQ("hello", whole);
    EXPECT_STREQ("he", two);
    EXPECT_EQ(nullptr, copyString(nullptr, 3));
    safeDeleteString(whole);
    safeDeleteString(two);
    safeDeleteString(two);
    // &nbsp; is an HTML name that XML does not define, so it is turned into the numeric &#160;
    // before parsing. <br> is left as it is here.
    char* pre = CParser::preprocessHTMLForXMLParsing("a&nbsp;<br>");
    EXPECT_STREQ("a&#160;<br>", pre);
    safeDeleteString(pre);
}

TEST(Document, NoBreakSpaceIsShownAsASpace) {
    SHtml html;
    ASSERT_TRUE(html.load("<html><body>a&nbsp;b</body></html>"));
    EXPECT_EQ("'a b'", describe(html.control.get()));
}

TEST(Document, ErrorPageShowsTheReadersText) {
    struct SCase {
        char const* text;
        char const* error;
    };
    SCase const cases[] = {
        {"", "Error|document|empty."},
        {"<html><body>x</b></body></html>", ""},
        {"<html><body>x<b>y</body></html>", ""},
        {"<html><body>a < b</body></html>", ""},
        {"<html><body><img src=\"a.png></body></html>", ""},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.text);
        SHtml html;
        // Broken text still loads as true, because the error page is shown in its place. A
        // readable tree with a wrong root gives false, as RootTestLeavesTheControlAlone shows.
        EXPECT_TRUE(html.load(c.text));
        std::string const text = errorText(html.control.get());
        EXPECT_EQ(std::string::npos, text.find("(no error page")) << text;
        if (*c.error) {
            EXPECT_EQ(c.error, text);
        }
    }
    // The page's layout: two breaks, the bold heading centred, two breaks, the text.
    SHtml html;
    html.load("");
    std::vector<CHTMLElement*> chain = chainOf(html.control.get());
    std::vector<CHTMLText*> texts = textsOf(html.control.get());
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ("Error", str8(texts[0]->getText()));
    EXPECT_EQ(1, texts[0]->getHorzAlign());
    EXPECT_EQ(1, texts[0]->getFont()->getStyle() & 1);
    EXPECT_EQ("BR10 BR10 'Error' _ 'reading' _ 'document:' BR10 BR10 BR10 'Error' _ 'document' _ 'empty.' _",
              describe(html.control.get()));
    EXPECT_EQ(0, textsOf(html.control.get()).back()->getFont()->getStyle() & 1);
    // <br> and <hr> written so are accepted, in capitals and with blanks too.
    SHtml accepted;
    ASSERT_TRUE(accepted.load("<html><body>x<br>y<hr>z<BR>w<br >v</body></html>"));
    // The three spellings of br each give a break, while hr gives no entry in this list and just
    // separates y from z.
    EXPECT_EQ("'x' BR10 'y' 'z' BR10 'w' BR10 'v'", describe(accepted.control.get()));
}

TEST(Document, RootTestLeavesTheControlAlone) {
    SHtml html;
    ASSERT_TRUE(html.load("<html><body bgcolor=\"#102030\">kept</body></html>"));
    html.images->cancels = 0;
    // The root is tested before the control is cleared, so the old text, the colour and a cancel
    // count of zero all survive. The two texts that hold just comments or a declaration have no
    // root element at all, and a null element is refused the same way.
    EXPECT_FALSE(html.load("<body>other</body>"));
    EXPECT_FALSE(html.load("<!-- only a comment -->"));
    EXPECT_FALSE(html.load("<?xml version=\"1.0\"?><!-- c -->"));
    EXPECT_EQ("'kept'", describe(html.control.get()));
    EXPECT_EQ(gui::CColor(0x10, 0x20, 0x30).getValue(), html.control->getBackColor().getValue());
    EXPECT_EQ(0, html.images->cancels);
    EXPECT_FALSE(html.loadElement(nullptr));
}

TEST(Document, RootAndBodyNames) {
    SHtml html;
    ASSERT_TRUE(html.load("<HTML><body leftmargin=\"7\">a</body></HTML>"));
    EXPECT_EQ("'a'", describe(html.control.get()));
    EXPECT_EQ(7, html.control->getHorzMargin());
    // A body in capitals is no body: its attributes go, its text stays.
    ASSERT_TRUE(html.load("<html><BODY bgcolor=\"#000000\" leftmargin=\"30\">b</BODY></html>"));
    EXPECT_EQ("'b'", describe(html.control.get()));
    // The 7 is left from the load before, as margins persist, while the colour starts again from
    // white. Had BODY been read as the body, the margin would be 30 and the colour black.
    EXPECT_EQ(7, html.control->getHorzMargin());
    EXPECT_EQ(gui::CColor(255, 255, 255).getValue(), html.control->getBackColor().getValue());
    // With a head, only the body shows.
    ASSERT_TRUE(html.load("<html><head><title>T</title></head><body>c<!-- no -->d</body></html>"));
    // The comment is not shown, but it splits the text into two runs.
    EXPECT_EQ("'c' 'd'", describe(html.control.get()));
}

TEST(Document, MarginsPersistAndAreBounded) {
    struct SCase {
        char const* attributes;
        int horz;
        int vert;
    };
    // The rows share one control and depend on their order: a margin that is absent or unreadable
    // keeps the value of the row before. "x1" has no leading number, so 12 stays; "10px" is read
    // as 10. Values beyond 4096 either way are held at 4096 or -4096, also where the digits exceed
    // an int.
    SCase const cases[] = {
        {"leftmargin=\"12\"", 12, 3},     {"", 12, 3},
        {"leftmargin=\"x1\" topmargin=\"10px\"", 12, 10},
        {"leftmargin=\"-5\"", -5, 10},    {"leftmargin=\"2000000000\" topmargin=\"-99999999999999\"", 4096, -4096},
    };
    SHtml html;
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.attributes);
        std::string const doc = std::string("<html><body ") + c.attributes + ">x</body></html>";
        ASSERT_TRUE(html.load(doc.c_str()));
        EXPECT_EQ(c.horz, html.control->getHorzMargin());
        EXPECT_EQ(c.vert, html.control->getVertMargin());
    }
}

TEST(Document, ControlLoadBracketsAndClears) {
    SHtml html;
    html.control->initFromString("<html><body>a<map name=\"m\"></map></body></html>");
    EXPECT_EQ(1, html.control->getMapCount());
    EXPECT_FALSE(html.control->isLayoutBlocked());
    int const cancels = html.images->cancels;
    html.control->initFromString("<html><body>b</body></html>");
    EXPECT_EQ(cancels + 1, html.images->cancels);
    EXPECT_EQ(0, html.control->getMapCount());
    EXPECT_EQ("'b'", describe(html.control.get()));
    TiXmlDocument document;
    document.Parse("<html><body>c</body></html>");
    html.control->initFromElement(document.RootElement());
    EXPECT_EQ("'c'", describe(html.control.get()));
}

TEST(Document, WhiteSpaceSwitchRestoredAndParsedUnderTheLock) {
    SHtml html;
    for (bool before : {true, false}) {
        // TinyXML keeps this switch in a static shared by the whole process, so a load must put
        // back what it found, also when the text is broken. Both starting values are tried, since
        // one alone could match by chance.
        TiXmlBase::SetCondenseWhiteSpace(before);
        ASSERT_TRUE(html.load("<html><body>a  b</body></html>"));
        EXPECT_EQ(before, TiXmlBase::IsWhiteSpaceCondensed());
        html.load("<html>broken");
        EXPECT_EQ(before, TiXmlBase::IsWhiteSpaceCondensed());
    }
    TiXmlBase::SetCondenseWhiteSpace(true);
    // While another thread holds the lock, a parse waits for it.
    std::atomic<bool> held(false);
    std::atomic<bool> release(false);
    std::thread holder([&] {
        std::lock_guard<std::recursive_mutex> lock(rar_izoz::CApp::getXMLParseLock());
        held = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::atomic<bool> parsed(false);
    std::thread parser([&] {
        std::lock_guard<std::recursive_mutex> lock(rar_izoz::CApp::getXMLParseLock());
        parsed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(parsed);
    // release must be set before the join, or the holder would loop for ever and the join never
    // return.
    release = true;
    holder.join();
    parser.join();
    EXPECT_TRUE(parsed);
    // The lock is re-entrant: a parse inside a held lock goes through.
    std::lock_guard<std::recursive_mutex> lock(rar_izoz::CApp::getXMLParseLock());
    EXPECT_TRUE(html.load("<html><body>z</body></html>"));
}

TEST(Document, TextAndAttributesAreUTF8WithLatin1Fallback) {
    auto wide = [](String const& text) {
        return std::wstring(reinterpret_cast<wchar_t const*>(toWCharZ(text)->getData()));
    };
    SHtml html;
    ASSERT_TRUE(html.load("<html><body><a href=\"h\xC3\xA9\" target=\"t\">gr\xC3\xBC\xC3\x9F</a></body></html>"));
    std::vector<CHTMLText*> texts = textsOf(html.control.get());
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ(std::wstring(L"gr\u00FC\u00DF"), wide(texts[0]->getText()));
    EXPECT_EQ(std::wstring(L"h\u00E9"), wide(texts[0]->getLinkURL()));
    // A tree from elsewhere may hold Latin-1 bytes: each invalid byte is its own character.
    TiXmlElement root("html");
    TiXmlElement link("a");
    link.SetAttribute("href", "caf\xE9");
    // C3 A9 is a valid UTF-8 pair and the lone E9 is not a complete sequence, yet both become
    // U+00E9. So the fallback works byte by byte and does not turn the whole string into Latin-1.
    link.SetAttribute("target", "\xC3\xA9t\xE9");
    link.InsertEndChild(TiXmlText("na\xEFve"));
    // TinyXML inserts a copy, so the link's attributes and text must be complete before this line.
    root.InsertEndChild(link);
    ASSERT_TRUE(html.loadElement(&root));
    texts = textsOf(html.control.get());
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ(std::wstring(L"na\u00EFve"), wide(texts[0]->getText()));
    EXPECT_EQ(std::wstring(L"caf\u00E9"), wide(texts[0]->getLinkURL()));
    EXPECT_EQ(std::wstring(L"\u00E9t\u00E9"), wide(texts[0]->getLinkTargetWindow()));
}

TEST(Document, ScreenshotOfBackgroundAndLink) {
    struct SCase {
        char const* body;
        int red, green, blue;
    };
    SCase const cases[] = {
        {"bgcolor=\"#C0C0C0\"", 192, 192, 192},
        {"bgcolor=\"white\"", 255, 255, 255},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.body);
        SHtml html;
        fakeFontFactory()->real = gui::IFontFactory::creationFunction()();
        // A colour found in neither row is set first, so the corner pixel can match only if the
        // load took the colour from the body.
        html.control->setBackColor(gui::CColor(9, 9, 9));
        std::string const doc = std::string("<html><body ") + c.body +
                                "><font face=\"DejaVu Sans\" size=\"7\"><a href=\"x\">MMMM</a></font></body></html>";
        ASSERT_TRUE(html.load(doc.c_str()));
        P<gui::wx::CDIBDraw> draw = newObj<gui::wx::CDIBDraw>(CSize(200, 80));
        html.control->paintBackground(*draw);
        // The link run, drawn with a real font of the wx factory.
        std::vector<CHTMLText*> texts = textsOf(html.control.get());
        ASSERT_EQ(1u, texts.size());
        P<gui::IFontFactory> real = gui::IFontFactory::creationFunction()();
        P<gui::IFont> font = real->createFont(String("DejaVu Sans"), 40, 4, -1, nil);
        draw->setColor(texts[0]->getTextColor());
        draw->setFont(font.get());
        draw->drawText(CPoint(0, 0), texts[0]->getText());
        wxImage image = draw->getWXBitmap()->getWxBitmap().ConvertToImage();
        EXPECT_EQ(c.red, image.GetRed(199, 79));
        EXPECT_EQ(c.green, image.GetGreen(199, 79));
        EXPECT_EQ(c.blue, image.GetBlue(199, 79));
        int blue = 0;
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 200; ++x) {
                // Smoothed glyph edges mix blue with the background, so just the full blue inside
                // the strokes is counted. The bound of 20 asks for proof that text was drawn, not
                // for an exact shape.
                if (image.GetRed(x, y) == 0 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 255) ++blue;
            }
        }
        EXPECT_GT(blue, 20);
    }
}
