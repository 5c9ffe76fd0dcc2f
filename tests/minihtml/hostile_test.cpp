// Broken and hostile input: every case ends in a page or the error page, with
// the white-space switch and block layout as they were.
#include <gtest/gtest.h>

#include <random>

#include <tinyxml.h>

#include "minihtml/support.h"

using namespace htmltest;

namespace {

// The count must not be negative: the cast would turn it into a huge size for reserve.
std::string repeat(std::string const& piece, int count) {
    std::string out;
    out.reserve(piece.size() * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) out += piece;
    return out;
}

// With html and body the innermost b lies at level depth + 2, and the text sits inside it.
std::string nested(int depth) {
    return "<html><body>" + repeat("<b>", depth) + "x" + repeat("</b>", depth) + "</body></html>";
}

// Values run from 1 to 255. Zero is left out because the text is handed on through c_str() and
// would end there. A fixed seed gives the same bytes on each run, so a failure can be repeated.
std::string randomBytes(unsigned seed, size_t count) {
    std::mt19937 random(seed);
    std::string out;
    for (size_t i = 0; i < count; ++i) out.push_back(static_cast<char>(1 + random() % 255));
    return out;
}

// Gives the words after the error page's heading, joined by '|', or an empty string when the
// heading is not there. An empty result therefore stands for an ordinary page.
std::string errorOf(CHTMLControl* control) {
    std::string const all = runs(control);
    std::string const heading = "Error|reading|document:|";
    std::string::size_type at = all.find(heading);
    return at == std::string::npos ? std::string() : all.substr(at + heading.size());
}

} // namespace

TEST(Hostile, BrokenDocumentsGiveAPageOrTheErrorPage) {
    struct SCase {
        std::string name;
        std::string text;
        std::string error;   // "" a page, "*" the error page with any text, "?" either
    };
    // 1,100,000 pieces of 5 bytes make 5,500,000, just over the 5,242,880 bytes of 5 MiB.
    std::string const big = "<html><body>" + repeat("word ", 1100000) + "</body></html>";
    // The two level rows mark the exact bound: html plus 255 b elements is 256 levels and loads,
    // one more gives the error page.
    SCase const cases[] = {
        {"10000 nested b", nested(10000), "Error|document|nested|too|deeply."},
        {"256 levels", "<html>" + repeat("<b>", 255) + "x" + repeat("</b>", 255) + "</html>", ""},
        {"257 levels", "<html>" + repeat("<b>", 256) + "x" + repeat("</b>", 256) + "</html>",
         "Error|document|nested|too|deeply."},
        {"5 MiB", big, "Error|document|too|large."},
        {"mismatched", "<html><body><b><i>x</b></i></body></html>", "*"},
        {"lone <", "<", "?"},
        {"lone < in text", "<html><body>a < b</body></html>", "?"},
        {"unclosed", "<html><body><p>", "*"},
        {"quotes hold >", "<html><body><a href=\"a>b\">x</a></body></html>", ""},
        {"comment depth", "<html><!--" + repeat("<b>", 500) + "--><body>x</body></html>", ""},
        // TinyXML reads on past a declaration's quoted '>' over the end tag
        // after it, and a lead byte takes the quote after it into the value:
        // either way the elements after it nest.
        {"declarations hide end tags",
         "<html><body>" + repeat("<?xml version='>'</body>'?><b>", 10000) + "x</body></html>",
         "Error|document|nested|too|deeply."},
        {"a lead byte hides a quote", "<html><body><b x=\"\xF2\" y=\">" + repeat("<b>", 10000) + "x</body></html>",
         "Error|document|nested|too|deeply."},
        {"a document type with entities", "<!DOCTYPE html [<!ENTITY w \"word\">]><html><body>&w;</body></html>",
         "Error|document|type|with|internal|subset."},
        {"a plain document type", "<!DOCTYPE html><html><body>x</body></html>", ""},
        {"a public document type",
         "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
         "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\"><html><body>x</body></html>",
         ""},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        // Both settings are tried, since a load that always left the switch on, or always off,
        // would pass with just one of them.
        for (bool condense : {true, false}) {
            TiXmlBase::SetCondenseWhiteSpace(condense);
            SHtml html;
            bool const loaded = html.load(c.text.c_str());
            // An error page counts as loaded too, so true is expected for both outcomes. Rows
            // marked "?" leave the result open and check just the switch and the layout block.
            if (c.error != "?") {
                EXPECT_TRUE(loaded);
            }
            EXPECT_EQ(condense, TiXmlBase::IsWhiteSpaceCondensed());
            EXPECT_FALSE(html.control->isLayoutBlocked());
            std::string const error = errorOf(html.control.get());
            if (c.error == "?") {
                continue;
            } else if (c.error == "*") {
                EXPECT_FALSE(error.empty());
            } else {
                EXPECT_EQ(c.error, error);
            }
        }
    }
    // The switch is static and shared by the process, so it is put back on after the loop's last
    // pass left it off.
    TiXmlBase::SetCondenseWhiteSpace(true);
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SHtml html;
        // Odd seeds give bare bytes; even seeds put them after a real body start, so that they are
        // met as content inside elements.
        std::string text = seed % 2 ? randomBytes(seed, 3000) : "<html><body>" + randomBytes(seed, 3000);
        html.load(text.c_str());
        EXPECT_FALSE(html.control->isLayoutBlocked());
        EXPECT_TRUE(TiXmlBase::IsWhiteSpaceCondensed());
    }
}

TEST(Hostile, DeepTreesGivenAsElementsAreCut) {
    TiXmlElement root("html");
    TiXmlElement* at = &root;
    // The root is level 1, and each b holds its level as text before the next b. InsertEndChild
    // adds a copy, so the walk must go on from the returned pointer; adding to the local child
    // would not reach the tree.
    for (int level = 2; level <= 300; ++level) {
        TiXmlElement child("b");
        child.SetAttribute("level", level);
        child.InsertEndChild(TiXmlText(std::to_string(level).c_str()));
        at = at->InsertEndChild(child)->ToElement();
    }
    SHtml html;
    // The tree is handed over directly, so the depth bound has to hold while elements are walked
    // and not only when text is read.
    ASSERT_TRUE(html.loadElement(&root));
    std::vector<CHTMLText*> texts = textsOf(html.control.get());
    // Levels 2 to 256 give 255 texts. Deeper ones are dropped without an error page, unlike in a
    // document given as text.
    ASSERT_EQ(255u, texts.size());
    EXPECT_EQ("2", str8(texts.front()->getText()));
    EXPECT_EQ("256", str8(texts.back()->getText()));
    // Lists below the bound are not counted either.
    TiXmlElement list("ol");
    TiXmlElement* inner = &list;
    // Buries the item 300 levels below the list, past the bound, so its value 77 must not be found
    // and the maximum stays 0.
    for (int level = 0; level < 300; ++level) inner = inner->InsertEndChild(TiXmlElement("b"))->ToElement();
    TiXmlElement item("li");
    item.SetAttribute("value", 77);
    inner->InsertEndChild(item);
    CParser parser(html.control.get());
    EXPECT_EQ(0, parser.getMaxListItemNumber(&list, 1));
}

TEST(Hostile, BoundedNumbers) {
    // Each number here is far out of range or right at a bound. The margin is held to 4096, and
    // the first range would ask for 2147483648 frames.
    SHtml html;
    ASSERT_TRUE(html.load("<html><body leftmargin=\"2000000000\"><img src=\"s\"><animation fps=\"0\">"
                          "<animframes src=\"f%d\" first=\"0\" last=\"2147483647\"/>"
                          "<animframe src=\"late\"/></animation></img>"
                          "<img src=\"t\"><animation><animframes src=\"a%99999999d\" first=\"1\" last=\"3\"/>"
                          "<animframes src=\"a%.65d\" first=\"1\" last=\"3\"/>"
                          "<animframes src=\"a%64.64d\" first=\"1\" last=\"1\"/></animation></img>"
                          "</body></html>"));
    EXPECT_EQ(4096, html.control->getHorzMargin());
    std::vector<CHTMLImageAnimation*> animations;
    for (CHTMLElement* e : chainOf(html.control.get())) {
        if (CHTMLImageAnimation* a = dynamic_cast<CHTMLImageAnimation*>(e)) animations.push_back(a);
    }
    ASSERT_EQ(2u, animations.size());
    CHTMLImageAnimation* first = animations[0];
    CHTMLImageAnimation* second = animations[1];
    // The range stops at 1000 frames, and the single frame that follows it adds none.
    EXPECT_EQ(1000, first->getFrameCount());
    // A rate of 0 gives 8 frames a second, and 1000 / 8 = 125 milliseconds for each frame.
    EXPECT_EQ(125, first->getFrame(999)->getTime());
    EXPECT_EQ(8, first->getFPS());
    // The patterns with width 99999999 and precision 65 make no frames; 64 for both is still
    // accepted and makes the one frame of its range 1 to 1.
    EXPECT_EQ(1, second->getFrameCount());
    // A pattern over 2 KiB makes no frames.
    SHtml longPattern;
    std::string const doc = "<html><body><img src=\"s\"><animation><animframes src=\"" + repeat("a", 2049) +
                            "%d\" first=\"1\" last=\"2\"/></animation></img></body></html>";
    ASSERT_TRUE(longPattern.load(doc.c_str()));
    // The image animation is expected as the first element of the chain, since the cast is used
    // without a null check.
    EXPECT_EQ(0, dynamic_cast<CHTMLImageAnimation*>(chainOf(longPattern.control.get())[0])->getFrameCount());
}

TEST(Hostile, ElementCountIsBounded) {
    SHtml html;
    // The text has 240,000 characters, well under the 5 MiB bound, so it is the number of elements
    // that reaches its limit.
    std::string const doc = "<html><body>" + repeat("a.", 120000) + "</body></html>";
    ASSERT_TRUE(html.load(doc.c_str()));
    // The count must meet the bound exactly: elements beyond it are left out while the load still
    // reports success.
    EXPECT_EQ(static_cast<size_t>(CParser::MaxElements), chainOf(html.control.get()).size());
}
