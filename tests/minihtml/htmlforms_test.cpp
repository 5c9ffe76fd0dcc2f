// HTML as it is commonly written, read as its XHTML equivalent: named and
// numeric character references, white space between elements, empty
// elements without "/", unquoted attribute values; pages that stay broken
// still show the error page.
#include <gtest/gtest.h>

#include "minihtml/support.h"

using namespace htmltest;

namespace {

std::string preprocessed(char const* text) {
    char* result = CParser::preprocessHTMLForXMLParsing(text);
    std::string const out(result);
    safeDeleteString(result);
    return out;
}

} // namespace

TEST(HtmlForms, ReadAsTheirXHTMLEquivalents) {
    struct SCase {
        char const* content;
        char const* chain;
    };
    SCase const cases[] = {
        // Character references.
        {"voil&agrave;", "'voil\xC3\xA0'"},
        {"&copy; 2024", "'\xC2\xA9' _ '2024'"},
        {"&Omega;&hellip;&euro;", "'\xCE\xA9\xE2\x80\xA6\xE2\x82\xAC'"},
        {"&#233;&#xE9;&#XE9;", "'\xC3\xA9\xC3\xA9\xC3\xA9'"},
        {"&#0;&#xD800;&#1114112;", "'\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD'"},
        {"&amp;&lt;&gt;&quot;&apos;", "'&<>\"''"},
        {"&bogus; a&b &", "'&bogus;' _ 'a&b' _ '&'"},
        {"&copy &#233", "'&copy' _ '&#233'"},
        {"<![CDATA[&copy;]]>", "'&copy;'"},
        // Empty elements and attribute values.
        {"<img src=a.png>", "IMG(a.png)"},
        {"<IMG SRC=b.png src=c.png alt=x width=10>", "IMG(c.png)"},
        {"<img src='d.png' >x", "IMG(d.png) 'x'"},
        {"<img src=e.png></img>y", "IMG(e.png) 'y'"},
        {"a<br clear=all>b<hr noshade=noshade>c", "'a' BR10 'b' 'c'"},
        {"<br></br>d", "BR10 'd'"},
        {"<img src=\"f.png\"/>", "IMG(f.png)"},
        {"<img src=f.png/>", "IMG(f.png)"},
        // An img that holds its animation keeps it; other empty elements may
        // be closed by their end tag.
        {"<img src=s.png><animation><animframe src=f0.png/></animation></img>z", "ANIM(s.png) 'z'"},
        {"<img src=g.png><img src=h.png></img>", "IMG(g.png) IMG(h.png)"},
        {"</br>a<br></br>b", "'a' BR10 'b'"},
        // White space between elements.
        {"<img src=a.png> <img src=b.png>", "IMG(a.png) _ IMG(b.png)"},
        {"<b>x</b>\n\t<i>y</i>", "'x' _ 'y'"},
        {"<p>x</p>\n<p>y</p>", "br0 BR10 'x' br0 br0 BR10 'y' br0"},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.content);
        SHtml html;
        ASSERT_TRUE(html.load(page(c.content).c_str()));
        EXPECT_EQ(c.chain, describe(html.control.get()));
    }
}

TEST(HtmlForms, UnquotedValuesTakeEffect) {
    SHtml html;
    ASSERT_TRUE(html.load(page("<a href=http://h/p?a=1&b=2 target=_blank>l</a><p align=right>r</p>").c_str()));
    std::vector<CHTMLText*> texts = textsOf(html.control.get());
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ("http://h/p?a=1&b=2", str8(texts[0]->getLinkURL()));
    EXPECT_EQ("_blank", str8(texts[0]->getLinkTargetWindow()));
    EXPECT_EQ(2, texts[1]->getHorzAlign());
}

TEST(HtmlForms, BrokenPagesStillShowTheErrorPage) {
    for (char const* broken : {"<html><body><b>x</body></html>", "<html><body>x</i></body></html>",
                               "<html><body><img src=\"a.png></body></html>"}) {
        SCOPED_TRACE(broken);
        SHtml html;
        ASSERT_TRUE(html.load(broken));
        EXPECT_EQ(0u, runs(html.control.get()).find("Error|reading|document:|")) << runs(html.control.get());
    }
}

TEST(HtmlForms, ThePreprocessingForTheXMLReader) {
    struct SCase {
        char const* text;
        char const* expected;
    };
    SCase const cases[] = {
        {"a&nbsp;<br>", "a&#160;<br>"},
        {"&agrave; &bogus; a&b &#xe9; &#0; &amp;", "&#224; &amp;bogus; a&amp;b &#233; &#65533; &amp;"},
        {"<m a=\"x&eacute;\"/>", "<m a=\"x&#233;\"/>"},
        {"<!-- &copy; --><![CDATA[&copy; & ]]><?p &copy;?>", "<!-- &copy; --><![CDATA[&copy; & ]]><?p &copy;?>"},
        // Between tags inside html only, and only white space.
        {"<list> <item/>\n</list>", "<list> <item/>\n</list>"},
        {"<l><html><b>a</b> <i>b</i>\n</html> </l>",
         "<l><html><b>a</b><![CDATA[ ]]><i>b</i><![CDATA[\n]]></html> </l>"},
        // Unquoted values and empty elements stay for the message lists.
        {"<html><img src=a></html>", "<html><img src=a></html>"},
    };
    for (SCase const& c : cases) {
        EXPECT_EQ(c.expected, preprocessed(c.text)) << c.text;
    }
}
