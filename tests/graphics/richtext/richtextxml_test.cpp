/*
 * Checks the XML form of rich texts in both directions: buffers built by hand are saved and
 * compared with the expected document, and saved or hand-written documents are loaded and their
 * text, attributes and pictures examined. What a test saves through the fixture's Save is
 * collected and given to xmllint after the test body. Pictures whose decoding could end the
 * program or take much memory are decoded in a forked child, which reports through its exit
 * status. The GIF tests lay out a tiny picture in the parent first, so that one-time set-up does
 * not count as the child's growth.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>

#include "graphics/graphics_test_tools.h"
#include "graphics/richtext/RichTextTools.h"
#include "graphics/richtext/RichTextXml.h"
#include "support/child_run.h"
#include "support/palette_pictures.h"
#include "support/picture_files.h"

using namespace graphics;
using namespace graphicstest;

namespace {

// Ends right after the root's start tag, without a line break: saved documents go on with "\n
// <paragraphlayout", while the hand-written ones put the next element directly behind it.
std::string const head =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<richtext version=\"1.0.0.0\" xmlns=\"http://www.wxwidgets.org\">";

// Documents written by the tests, checked by xmllint at the end of each test.
class RichTextXml : public ::testing::Test {
protected:
    // Saves through SaveXml and remembers the document for TearDown. A document obtained from
    // SaveXml directly is compared but not seen by xmllint.
    std::string Save(wxRichTextBuffer const& buffer) {
        std::string xml = SaveXml(buffer);
        m_written.push_back(xml);
        return xml;
    }
    // Runs after the test body, also when an assertion ended the body early. A test that saved
    // nothing returns at once and so does not need xmllint; for the others a missing xmllint is a
    // failure, not a skip, since the documents would go unchecked.
    void TearDown() override {
        if (m_written.empty()) return;
        if (runTool({"xmllint", "--version"}) != 0) {
            ADD_FAILURE() << "xmllint is missing";
            return;
        }
        CScratchFolder folder;
        ASSERT_TRUE(folder.ok());
        for (size_t i = 0; i < m_written.size(); ++i) {
            std::string path = folder.file("text" + std::to_string(i) + ".xml");
            // The stream is a temporary: it is flushed and closed at the end of this statement, so
            // xmllint finds the whole file when the next one starts it.
            std::ofstream(path, std::ios::binary) << m_written[i];
            EXPECT_EQ(0, runTool({"xmllint", "--noout", path})) << m_written[i];
        }
    }
    // Writes, reads into a fresh buffer and writes again: the same bytes.
    void ExpectRoundTrip(wxRichTextBuffer const& buffer, wxRichTextBuffer& back) {
        // The first ASSERT that fails returns from this helper only, not from the test that called
        // it; the caller goes on with whatever is in the second buffer.
        std::string first = Save(buffer);
        ASSERT_TRUE(LoadXml(back, first));
        EXPECT_EQ(first, Save(back));
        EXPECT_EQ(const_cast<wxRichTextBuffer&>(buffer).GetText(), back.GetText());
    }

private:
    // googletest makes a new fixture object for each test, so these are the documents of one test,
    // in the order they were saved.
    std::vector<std::string> m_written;
};

// Clear leaves no paragraph, and the empty basic style takes away the attributes that would
// otherwise stand on the paragraphlayout element, so the bare frame remains. The tests comparing
// whole documents prepare their buffers the same way.
TEST_F(RichTextXml, AnEmptyBufferIsTheFrame) {
    wxRichTextBuffer buffer;
    buffer.Clear();
    buffer.SetBasicStyle(wxRichTextAttr());
    EXPECT_EQ(head + "\n  <paragraphlayout>\n  </paragraphlayout>\n</richtext>\n", Save(buffer));
}

TEST_F(RichTextXml, RunsAreSplitAtControlCharactersAndEscaped) {
    struct SCase {
        wxString run;
        std::string inner;
    };
    // A blank at either end puts the whole text in literal quotes, while a quote of the text
    // itself becomes &quot;, which keeps the two apart. Control characters cut the run into symbol
    // elements holding their decimal code; between two adjacent ones an empty text element stands,
    // but none before the first or after the last. Tab and carriage return do not cut. Characters
    // beyond ASCII become decimal references: the bytes C3 A9 are U+00E9, hence 233, and F0 9F 98
    // 80 are U+1F600, hence 128512. An empty run writes nothing.
    std::vector<SCase> const cases = {
        {"a b", "\n      <text>a b</text>"},
        {" b", "\n      <text>\" b\"</text>"},
        {"b ", "\n      <text>\"b \"</text>"},
        {wxString(wxUniChar(1)), "\n      <symbol>1</symbol>"},
        {wxString(wxUniChar(1)) + wxString(wxUniChar(2)),
         "\n      <symbol>1</symbol>\n      <text></text>\n      <symbol>2</symbol>"},
        {"x" + wxString(wxUniChar(31)) + "y", "\n      <text>x</text>\n      <symbol>31</symbol>\n      <text>y</text>"},
        {"a\tb\rc", "\n      <text>a\tb\rc</text>"},
        {wxString::FromUTF8("\xC3\xA9"), "\n      <text>&#233;</text>"},
        {wxString::FromUTF8("\xF0\x9F\x98\x80"), "\n      <text>&#128512;</text>"},
        {"< > & \"", "\n      <text>&lt; &gt; &amp; &quot;</text>"},
        {"", ""},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.inner);
        wxRichTextBuffer buffer;
        buffer.Clear();
        buffer.SetBasicStyle(wxRichTextAttr());
        AddRun(AddParagraph(buffer), c.run);
        // Appending a child by hand does not work out text positions, so the ranges are computed
        // once the content is complete.
        buffer.UpdateRanges();
        EXPECT_EQ(ParagraphXml(c.inner), Save(buffer));
    }
}

// The empty run in the middle gets no element of its own, and the runs on both sides of it are
// still written in order.
TEST_F(RichTextXml, ARunWithoutCharactersLeavesItsParagraphsOtherChildren) {
    wxRichTextBuffer buffer;
    buffer.Clear();
    buffer.SetBasicStyle(wxRichTextAttr());
    wxRichTextParagraph* paragraph = AddParagraph(buffer);
    AddRun(paragraph, "a");
    AddRun(paragraph, "");
    AddRun(paragraph, "b");
    buffer.UpdateRanges();
    EXPECT_EQ(ParagraphXml("\n      <text>a</text>\n      <text>b</text>"), Save(buffer));
}

// The whole element is compared, so the order of the attributes is part of the format as well as
// their values. Colours are written as six upper-case hex digits (255, 128, 0 gives #FF8000), and
// the markup characters in the URL are escaped.
TEST_F(RichTextXml, CharacterAttributesInTheirOrder) {
    wxRichTextAttr attr;
    attr.SetTextColour(wxColour(255, 128, 0));
    attr.SetBackgroundColour(wxColour(1, 2, 3));
    attr.SetFontSize(14);
    attr.SetFontStyle(wxFONTSTYLE_ITALIC);
    attr.SetFontWeight(wxFONTWEIGHT_BOLD);
    attr.SetFontUnderlined(true);
    attr.SetFontFaceName("Liberation Serif");
    attr.SetTextEffects(wxTEXT_ATTR_EFFECT_CAPITALS);
    attr.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_CAPITALS);
    attr.SetCharacterStyleName("Bold");
    attr.SetURL("http://example.org/?a=1&b=<2>&c=\"3\"");
    wxRichTextBuffer buffer;
    buffer.Clear();
    buffer.SetBasicStyle(wxRichTextAttr());
    AddRun(AddParagraph(buffer), "x", &attr);
    buffer.UpdateRanges();
    std::string const xml = Save(buffer);
    EXPECT_EQ(ParagraphXml("\n      <text textcolor=\"#FF8000\" bgcolor=\"#010203\" fontsize=\"14\" fontstyle=\"93\" "
                           "fontweight=\"92\" fontunderlined=\"1\" fontface=\"Liberation Serif\" texteffects=\"1\" "
                           "texteffectflags=\"1\" characterstyle=\"Bold\" "
                           "url=\"http://example.org/?a=1&amp;b=&lt;2&gt;&amp;c=&quot;3&quot;\">x</text>"),
              xml);

    // Saving again and getting the same bytes shows that nothing is lost, but a value misread and
    // miswritten the same way would pass. The getters below therefore check the attributes against
    // the values set at the start.
    wxRichTextBuffer back;
    ASSERT_TRUE(LoadXml(back, xml));
    EXPECT_EQ(xml, Save(back));
    wxRichTextParagraph* paragraph = back.GetParagraphAtLine(0);
    ASSERT_NE(nullptr, paragraph);
    // A reference into the buffer that was read: it holds as long as that buffer keeps the run.
    wxRichTextAttr const& read = paragraph->GetChild(0)->GetAttributes();
    EXPECT_EQ(wxColour(255, 128, 0), read.GetTextColour());
    EXPECT_EQ(wxColour(1, 2, 3), read.GetBackgroundColour());
    EXPECT_EQ(14, read.GetFontSize());
    EXPECT_EQ(wxFONTSTYLE_ITALIC, read.GetFontStyle());
    EXPECT_EQ(wxFONTWEIGHT_BOLD, read.GetFontWeight());
    EXPECT_TRUE(read.GetFontUnderlined());
    EXPECT_EQ("Liberation Serif", read.GetFontFaceName());
    EXPECT_EQ("http://example.org/?a=1&b=<2>&c=\"3\"", read.GetURL());
}

// The file holds 90 for normal, 91 for light, 92 for bold, 93 for italic and 94 for slant. Where
// wxWidgets counts weights in hundreds, with bold as 700, the number in memory differs from the
// stored one and has to be translated in both directions; the last checks cover the way back.
TEST_F(RichTextXml, FontWeightsAndStylesAreTheOlderNumbers) {
    struct SCase {
        wxFontWeight weight;
        wxFontStyle style;
        char const* written;
    };
    for (SCase c : {SCase{wxFONTWEIGHT_NORMAL, wxFONTSTYLE_NORMAL, "fontstyle=\"90\" fontweight=\"90\""},
                    SCase{wxFONTWEIGHT_LIGHT, wxFONTSTYLE_SLANT, "fontstyle=\"94\" fontweight=\"91\""},
                    SCase{wxFONTWEIGHT_BOLD, wxFONTSTYLE_ITALIC, "fontstyle=\"93\" fontweight=\"92\""}}) {
        SCOPED_TRACE(c.written);
        wxRichTextAttr attr;
        attr.SetFontStyle(c.style);
        attr.SetFontWeight(c.weight);
        wxRichTextBuffer buffer;
        buffer.Clear();
        buffer.SetBasicStyle(wxRichTextAttr());
        AddRun(AddParagraph(buffer), "w", &attr);
        buffer.UpdateRanges();
        std::string xml = Save(buffer);
        EXPECT_EQ(ParagraphXml(std::string("\n      <text ") + c.written + ">w</text>"), xml);
        wxRichTextBuffer back;
        ASSERT_TRUE(LoadXml(back, xml));
        wxRichTextAttr const& read = back.GetParagraphAtLine(0)->GetChild(0)->GetAttributes();
        EXPECT_EQ(c.weight, read.GetFontWeight());
        EXPECT_EQ(c.style, read.GetFontStyle());
    }
}

// One call may give several attributes: SetLeftIndent(100, -50) is written as leftindent and
// leftsubindent. With the symbol bullet style the bullet text is stored as a character code, "*"
// as 42, and comes back as text. The tab stops are joined with commas in a single attribute.
TEST_F(RichTextXml, ParagraphAttributesInTheirOrder) {
    wxRichTextAttr attr;
    attr.SetTextColour(*wxBLACK);
    attr.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    attr.SetLeftIndent(100, -50);
    attr.SetRightIndent(20);
    attr.SetParagraphSpacingAfter(30);
    attr.SetParagraphSpacingBefore(40);
    attr.SetLineSpacing(15);
    attr.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_SYMBOL);
    attr.SetBulletNumber(3);
    attr.SetBulletText("*");
    attr.SetBulletFont("Symbol");
    attr.SetBulletName("standard/circle");
    attr.SetParagraphStyleName("Normal");
    attr.SetListStyleName("Bullet List 1");
    wxArrayInt tabs;
    tabs.Add(100);
    tabs.Add(250);
    attr.SetTabs(tabs);
    attr.SetPageBreak(true);
    attr.SetOutlineLevel(2);
    wxRichTextBuffer buffer;
    buffer.Clear();
    buffer.SetBasicStyle(wxRichTextAttr());
    AddRun(AddParagraph(buffer, &attr), "p");
    buffer.UpdateRanges();
    std::string const xml = Save(buffer);
    std::string const paragraph =
        "<paragraph textcolor=\"#000000\" alignment=\"2\" leftindent=\"100\" leftsubindent=\"-50\" rightindent=\"20\" "
        "parspacingafter=\"30\" parspacingbefore=\"40\" linespacing=\"15\" bulletstyle=\"32\" bulletnumber=\"3\" "
        "bulletsymbol=\"42\" bulletfont=\"Symbol\" bulletname=\"standard/circle\" parstyle=\"Normal\" "
        "liststyle=\"Bullet List 1\" tabs=\"100,250\" pagebreak=\"1\" outlinelevel=\"2\">";
    // ParagraphXml builds a paragraph element without attributes, so this one is searched for in
    // the document, together with the run and the end tag around which it must stand.
    EXPECT_NE(std::string::npos, xml.find("\n    " + paragraph + "\n      <text>p</text>\n    </paragraph>")) << xml;

    wxRichTextBuffer back;
    ASSERT_TRUE(LoadXml(back, xml));
    EXPECT_EQ(xml, Save(back));
    wxRichTextAttr const& read = back.GetParagraphAtLine(0)->GetAttributes();
    EXPECT_EQ(wxTEXT_ALIGNMENT_CENTRE, read.GetAlignment());
    EXPECT_EQ(100, read.GetLeftIndent());
    EXPECT_EQ(-50, read.GetLeftSubIndent());
    EXPECT_EQ("*", read.GetBulletText());
    ASSERT_EQ(2u, read.GetTabs().GetCount());
    EXPECT_EQ(250, read.GetTabs()[1]);
    EXPECT_TRUE(read.HasPageBreak());
}

// The counterpart of the symbol style above: with the standard style (512) the bullet text goes
// out as it is in bullettext, not as a code in bulletsymbol. A bulletfont is written beside it,
// empty here because no font was set.
TEST_F(RichTextXml, ABulletTextWithoutTheSymbolStyleIsWrittenAsText) {
    wxRichTextAttr attr;
    attr.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_STANDARD);
    attr.SetBulletText("-");
    wxRichTextBuffer buffer;
    buffer.Clear();
    buffer.SetBasicStyle(wxRichTextAttr());
    AddRun(AddParagraph(buffer, &attr), "p");
    buffer.UpdateRanges();
    std::string xml = Save(buffer);
    EXPECT_NE(std::string::npos, xml.find("<paragraph bulletstyle=\"512\" bullettext=\"-\" bulletfont=\"\">")) << xml;
}

// The basic style is written on the paragraphlayout element, with leftsubindent beside leftindent
// although it is 0, and the partial-paragraph mark comes after the attributes.
TEST_F(RichTextXml, TheBuffersOwnAttributesAndPartialParagraphGoOnTheLayout) {
    wxRichTextAttr basic;
    basic.SetFontSize(10);
    basic.SetLeftIndent(5);
    wxRichTextBuffer buffer;
    buffer.Clear();
    buffer.SetBasicStyle(basic);
    buffer.SetPartialParagraph(true);
    std::string xml = Save(buffer);
    EXPECT_EQ(head +
                  "\n  <paragraphlayout fontsize=\"10\" leftindent=\"5\" leftsubindent=\"0\" "
                  "partialparagraph=\"true\">\n  </paragraphlayout>\n</richtext>\n",
              xml);
    // Read back, only the partial-paragraph mark is taken; the buffer's own
    // attributes stay.
    wxRichTextBuffer back;
    // With an empty style to begin with, a font size found after loading could only have come from
    // the document.
    back.SetBasicStyle(wxRichTextAttr());
    ASSERT_TRUE(LoadXml(back, xml));
    EXPECT_TRUE(back.GetPartialParagraph());
    EXPECT_FALSE(back.GetBasicStyle().HasFontPointSize());
}

TEST_F(RichTextXml, AnImageIsItsTypeAndItsDataInHexadecimal) {
    wxImage image(3, 2);
    image.SetRGB(0, 0, 255, 0, 0);
    wxRichTextBuffer buffer;
    buffer.Clear();
    buffer.SetBasicStyle(wxRichTextAttr());
    wxRichTextParagraph* paragraph = AddParagraph(buffer);
    wxRichTextImage* picture = new wxRichTextImage(image, paragraph);
    paragraph->AppendChild(picture);
    buffer.UpdateRanges();
    // The block belongs to the picture, and the picture to the buffer through its paragraph, so
    // the reference stays usable for the comparisons further down.
    wxRichTextImageBlock& block = picture->GetImageBlock();
    ASSERT_TRUE(block.IsOk());
    ASSERT_EQ(wxBITMAP_TYPE_PNG, block.GetImageType());
    std::string hex;
    for (size_t i = 0; i < block.GetDataSize(); ++i) {
        // Two hex digits and the terminating zero that snprintf adds.
        char two[3];
        std::snprintf(two, sizeof(two), "%02X", block.GetData()[i]);
        hex += two;
    }
    // The data must be the block's own bytes as upper-case hex pairs, and 15 is the number of
    // wxBITMAP_TYPE_PNG. Encoding the picture anew could give other bytes, even with the same
    // pixels.
    std::string xml = Save(buffer);
    EXPECT_EQ(ParagraphXml("\n      <image imagetype=\"15\">\n        <data>" + hex + "</data>\n      </image>"), xml);

    wxRichTextBuffer back;
    ASSERT_TRUE(LoadXml(back, xml));
    EXPECT_EQ(xml, Save(back));
    wxRichTextImage* read = dynamic_cast<wxRichTextImage*>(back.GetParagraphAtLine(0)->GetChild(0));
    ASSERT_NE(nullptr, read);
    ASSERT_EQ(block.GetDataSize(), read->GetImageBlock().GetDataSize());
    EXPECT_EQ(0, std::memcmp(block.GetData(), read->GetImageBlock().GetData(), block.GetDataSize()));
    wxImage decoded;
    // Beyond equal bytes, the block still decodes: the 3 pixels of width and the red pixel set at
    // the start come back.
    ASSERT_TRUE(read->GetImageBlock().Load(decoded));
    EXPECT_EQ(3, decoded.GetWidth());
    EXPECT_EQ(255, decoded.GetRed(0, 0));
}

// Writing and reading differ here on purpose: the picture without data is written as an image
// element without a type and with empty data, and loading that document keeps the text alone. A
// save after a load is therefore shorter than the first one.
TEST_F(RichTextXml, AnImageWithoutDataIsWrittenEmptyAndDroppedOnReading) {
    wxRichTextBuffer buffer;
    buffer.Clear();
    buffer.SetBasicStyle(wxRichTextAttr());
    wxRichTextParagraph* paragraph = AddParagraph(buffer);
    AddRun(paragraph, "a");
    paragraph->AppendChild(new wxRichTextImage(paragraph));
    buffer.UpdateRanges();
    std::string xml = Save(buffer);
    EXPECT_EQ(ParagraphXml("\n      <text>a</text>\n      <image>\n        <data></data>\n      </image>"), xml);
    wxRichTextBuffer back;
    ASSERT_TRUE(LoadXml(back, xml));
    EXPECT_EQ(ParagraphXml("\n      <text>a</text>"), SaveXml(back));
}

namespace {

using picturetest::Be32;

// Loads every picture of the buffer's first paragraph in a child process:
// how many loaded (at most 100), or 101 when the child's peak memory grew by
// 10 MiB or more.
int LoadedPicturesInChild(wxRichTextBuffer& buffer) {
    // The child works on its own copy of the buffer and can hand back only its exit status, of
    // which eight bits arrive. So the count is cut at 100 and 101 is free to stand for too much
    // memory.
    pid_t const child = fork();
    if (child == 0) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        // ru_maxrss is a high-water mark that does not fall again when memory is released, so the
        // growth from here on includes pictures already freed at the end. Linux gives it in KiB,
        // which makes 10 * 1024 the 10 MiB limit.
        long const before = usage.ru_maxrss;
        int loaded = 0;
        wxRichTextParagraph* paragraph = buffer.GetParagraphAtLine(0);
        for (size_t i = 0; paragraph != nullptr && i < paragraph->GetChildCount(); ++i) {
            auto* picture = dynamic_cast<wxRichTextImage*>(paragraph->GetChild(i));
            wxImage image;
            if (picture != nullptr && picture->GetImageBlock().Load(image) && image.IsOk()) ++loaded;
        }
        getrusage(RUSAGE_SELF, &usage);
        // _exit leaves without running exit handlers or flushing the output buffers copied from
        // the parent; with exit the child could print googletest's pending output a second time.
        _exit(usage.ru_maxrss - before >= 10 * 1024 ? 101 : std::min(loaded, 100));
    }
    int status = 0;
    // A signal may interrupt the wait, which is then taken up again.
    while (waitpid(child, &status, 0) < 0) {
    }
    // A child ended by a signal has no exit status; -1 matches none of the expected counts.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST_F(RichTextXml, AnImageWhosePngChunkRunsPastItsDataIsDroppedOnReading) {
    std::string const png = picturetest::Encoded(3, 2, wxBITMAP_TYPE_PNG);
    ASSERT_FALSE(png.empty());
    // libpng's own test file: after the header a chunk declaring 1 GiB with
    // four bytes of it, then IEND.
    std::string const huge = png.substr(0, 33) + Be32(1u << 30) + "iTXt" + std::string(4, '\0') +
                             std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    // The first 33 bytes are the PNG signature (8) and the whole IHDR chunk (25). With 4 for the
    // length, 4 for the name, 4 of data and 12 for IEND that makes 57. The sum would come out
    // wrong if a zero byte had cut one of the literals short, which is why the last is given its
    // length.
    ASSERT_EQ(57u, huge.size());
    std::string const xml = head + "<paragraphlayout><paragraph><text>a</text>"
                                   "<image imagetype=\"15\"><data>" + picturetest::Hex(huge) + "</data></image>"
                                   "<image imagetype=\"15\"><data>" + picturetest::Hex(png) + "</data></image>"
                                   "</paragraph></paragraphlayout></richtext>";
    wxRichTextBuffer back;
    ASSERT_TRUE(LoadXml(back, xml));
    wxRichTextParagraph* paragraph = back.GetParagraphAtLine(0);
    ASSERT_NE(nullptr, paragraph);
    // The text and the whole picture are kept, and loading what is there
    // costs little memory.
    EXPECT_EQ(2u, paragraph->GetChildCount());
    // One picture loaded, as the broken one is no longer there to be tried. A result of 101 would
    // mean that the declared 1 GiB, or a good part of it, had been touched.
    EXPECT_EQ(1, LoadedPicturesInChild(back));
}

namespace {

using picturetest::Le16;

// A GIF picture of one colour at (0, 0), its codes at a minimum code size
// of 2: each code one pixel longer than the one before (the code the decoder
// is about to make), a clear code before the table fills. Compressed about
// a thousand to one.
std::string SolidGifPicture(int width, int height) {
    // With a code size of 2, codes 0 to 3 are colours, 4 clears the table, 5 ends the data and 6
    // is the first free entry. Six pixels, say 3 x 2, come out as 4, 0, 6, 7, 5: the 0 paints one
    // pixel, the 6 two and the 7 three. When the next longer run would exceed the pixels left, the
    // table is cleared and the runs start again at one: four pixels are 4, 0, 6, 4, 0, 5.
    std::string codes;
    unsigned long bits = 0;
    int count = 0;
    int next = 6;  // the decoder's next free code
    auto put = [&](unsigned code) {
        // The width must grow at the same code as the decoder's. With 7 as the next free entry a
        // code still takes 3 bits; with 8, since 1 << 3 is no longer above it, 4 bits. GIF codes
        // are 12 bits wide at most.
        int size = 3;
        while (size < 12 && (1 << size) <= next) ++size;
        // Codes are packed from the lowest bit up. Fewer than 8 bits are left over from the code
        // before, so with 12 more they fit easily, and each full byte is moved out at once.
        bits |= static_cast<unsigned long>(code) << count;
        for (count += size; count >= 8; count -= 8, bits >>= 8) codes += static_cast<char>(bits & 0xFF);
    };
    long long left = static_cast<long long>(width) * height;
    long long run = 0;
    bool cleared = true;
    put(4);
    while (left > 0) {
        if (cleared) {
            put(0);
            run = 1;
            cleared = false;
        } else if (run + 1 <= left && next < 4000) {
            put(static_cast<unsigned>(next));
            ++run;
            ++next;
        } else {
            // The clear code goes out before the counter is reset, because the decoder still reads
            // it at the width its full table calls for. In the other order it would be written too
            // narrow and the codes after it would be misread.
            put(4);
            next = 6;
            cleared = true;
            // A clear code paints nothing, so the subtraction below has to be passed over; it
            // would take off the length of the last run once more.
            continue;
        }
        left -= run;
    }
    put(5);
    // The end code rarely finishes on a byte boundary; the bits still held go out in a last byte
    // filled up with zeros.
    if (count > 0) codes += static_cast<char>(bits & 0xFF);
    // The picture descriptor: a comma, the corner, the size and a flag byte of 0 (no colour table
    // of its own, not interlaced). The 2 after it already belongs to the data and is the minimum
    // code size.
    std::string picture = "," + Le16(0) + Le16(0) + Le16(width) + Le16(height) + std::string("\0\x02", 2);
    for (size_t at = 0; at < codes.size(); at += 255) {
        // The codes travel in blocks of at most 255 bytes, each led by its length, which therefore
        // fits in one byte. The block of length 0 added at the end closes the picture.
        std::string const block = codes.substr(at, 255);
        picture += static_cast<char>(block.size()) + block;
    }
    return picture + std::string(1, '\0');
}

// A GIF whose first picture is 1 x 1 and whose others are large: wxWidgets
// decodes every picture of a GIF.
std::string GifOfLargeLaterPictures(int count, int side) {
    // The flag byte 0x81 announces a colour table for the whole file with 4 entries, the 12 bytes
    // that follow. The screen has the size of the large pictures, so a reported size of 1 x 1 can
    // only come from the first picture itself.
    std::string gif = "GIF89a" + Le16(side) + Le16(side) + std::string("\x81\0\0", 3) +
                      std::string("\0\0\0\xFF\xFF\xFF\x80\x80\x80\x40\x40\x40", 12) + SolidGifPicture(1, 1);
    for (int i = 0; i < count; ++i) gif += SolidGifPicture(side, side);
    return gif + ";";
}

// Lays the buffer out as a text's painting does.
void LayOut(wxRichTextBuffer& buffer) {
    // Declared before the DC, so it is destroyed after it: a bitmap must not go away while it is
    // selected.
    wxBitmap bitmap(300, 200);
    wxMemoryDC dc(bitmap);
    wxRichTextDrawingContext context(&buffer);
    wxRect const box(0, 0, 300, 200);
    buffer.Layout(dc, context, box, box, wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
}

// Gives null when the buffer has no paragraph or its first one has no picture, which is how the
// tests notice that a picture was dropped. The buffer keeps ownership of what is returned.
wxRichTextImage* FirstImage(wxRichTextBuffer& buffer) {
    wxRichTextParagraph* paragraph = buffer.GetParagraphAtLine(0);
    for (size_t i = 0; paragraph != nullptr && i < paragraph->GetChildCount(); ++i)
        if (auto* picture = dynamic_cast<wxRichTextImage*>(paragraph->GetChild(i))) return picture;
    return nullptr;
}

// The type is written as given and need not fit the bytes: tests pass wxBITMAP_TYPE_ANY, stored as
// 50, with GIF or PNG data.
std::string WithPicture(int type, std::string const& bytes) {
    return head + "<paragraphlayout><paragraph><text>a</text><image imagetype=\"" + std::to_string(type) +
           "\"><data>" + picturetest::Hex(bytes) + "</data></image></paragraph></paragraphlayout></richtext>";
}

} // namespace

// Only the first picture of a GIF is decoded when a text with it is laid
// out: wxWidgets decodes the six pictures of 4096 x 4096 after it (96 MiB)
// from 100 KB. The picture is kept as it came.
TEST_F(RichTextXml, OfAGifOnlyTheFirstPictureIsDecoded) {
    picturetest::InstallHandlers();
    std::string const gif = GifOfLargeLaterPictures(6, 4096);
    // With so small a file, the memory limit below cannot be reached by the stored bytes and their
    // copies, but only by decoding the later pictures.
    ASSERT_LT(gif.size(), 150u * 1024);
    // What the first layout of a text with a picture sets up is set up
    // before the children measure.
    wxRichTextBuffer first;
    ASSERT_TRUE(LoadXml(first, WithPicture(wxBITMAP_TYPE_GIF, GifOfLargeLaterPictures(0, 1))));
    LayOut(first);
    // With the type left open the data have to be recognised first, and that way must not decode
    // the later pictures either.
    for (int type : {wxBITMAP_TYPE_GIF, wxBITMAP_TYPE_ANY}) {
        SCOPED_TRACE(type);
        wxRichTextBuffer back;
        ASSERT_TRUE(LoadXml(back, WithPicture(type, gif)));
        ASSERT_NE(nullptr, FirstImage(back));
        // A copy, as the editor and the undo steps make them, decodes the same.
        wxRichTextBuffer copy;
        copy.Copy(back);
        // Both laid out in a child: 1 when the picture was decoded at 1 x 1;
        // its peak memory grows by less than 32 MiB.
        pid_t const child = fork();
        if (child == 0) {
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            long const before = usage.ru_maxrss;
            bool decoded = true;
            // The original and the copy are laid out in the same child, so the 32 MiB bound holds
            // for both together, and one picture that was not decoded turns the result to 0.
            for (wxRichTextBuffer* buffer : {&back, &copy}) {
                LayOut(*buffer);
                wxRichTextImage* picture = FirstImage(*buffer);
                decoded = decoded && picture != nullptr &&
                          picture->GetImageState() == wxRichTextImage::ImageState_Loaded &&
                          picture->GetOriginalImageSize() == wxSize(1, 1);
            }
            getrusage(RUSAGE_SELF, &usage);
            // Too much memory outranks the other results: 101 is reported even where both pictures
            // were decoded.
            _exit(usage.ru_maxrss - before >= 32 * 1024 ? 101 : decoded ? 1 : 0);
        }
        int status = 0;
        while (waitpid(child, &status, 0) < 0) {
        }
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(1, WEXITSTATUS(status)) << "0: not decoded, 101: 32 MiB or more";
        // Not decoding the later pictures must not lose them: the saved data hold the whole GIF,
        // with the type number it was read with.
        std::string const xml = Save(back);
        EXPECT_NE(xml.find("<image imagetype=\"" + std::to_string(type) + "\">\n        <data>" + picturetest::Hex(gif) + "</data>"),
                  std::string::npos);
    }
}

// GIF pictures whose codes wxWidgets' decoder cannot take (no code size,
// one of 12, data that end early) end the program when a text with them is
// laid out: the first two are dropped on reading, the last one shows its
// pixels and is written back as it came.
TEST_F(RichTextXml, GifsWithBrokenCodesAreDroppedOrLaidOutWhole) {
    picturetest::InstallHandlers();
    std::vector<uint32_t> const colours = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
    std::string const screen = picturetest::GifScreen(3, 2, colours, 2);
    // The first GIF stops after its 13 bytes of screen and 10 of descriptor, just where the code
    // size should stand. In the second, a minimum size of 12 would need codes of 13 bits, more
    // than GIF allows. The third promises a block of 5 bytes and has one: 0x44 holds, from the low
    // bits up, the clear code 4 and a single pixel of colour 0, and the end code is absent.
    struct {
        char const* what;
        std::string gif;
        bool kept;
    } const cases[] = {
        {"no code size (23 bytes)", picturetest::GifScreen(3, 2) + picturetest::GifDescriptor(3, 2), false},
        {"code size 12",
         screen + picturetest::GifDescriptor(3, 2) + "\x0c" +
             picturetest::GifSubBlocks(std::string("\x44\x01", 2)) + ";",
         false},
        {"data that end early", screen + picturetest::GifDescriptor(3, 2) + "\x02\x05\x44", true},
    };
    // What the first layout of a text with a picture sets up is set up
    // before the children measure.
    wxRichTextBuffer first;
    ASSERT_TRUE(LoadXml(first, WithPicture(wxBITMAP_TYPE_GIF, GifOfLargeLaterPictures(0, 1))));
    LayOut(first);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // Read and laid out in a child, which the decoder may end.
        childtest::SChildRun const run = childtest::RunInChild([&] {
            wxRichTextBuffer back;
            if (!LoadXml(back, WithPicture(wxBITMAP_TYPE_GIF, c.gif))) return 2;
            // A picture dropped on reading is the right result for the cases not to be kept, and
            // there is nothing left to lay out then.
            if (FirstImage(back) == nullptr) return c.kept ? 1 : 0;
            LayOut(back);
            wxRichTextImage* picture = FirstImage(back);
            // The size of 3 x 2 tells the decoded picture from the placeholder, which is 24 x 24.
            return c.kept && picture->GetOriginalImageSize() == wxSize(3, 2) ? 0 : 1;
        });
        EXPECT_EQ(0, run.status) << "1: dropped, kept or laid out otherwise, 2: not read, -1: ended by a signal";
        // Broken codes must not make the decoder run on or ask for much memory, so ending normally
        // is not enough.
        EXPECT_LT(run.cpuMillis, 2000);
        EXPECT_LT(run.growthKiB, 16 * 1024);
        wxRichTextBuffer back;
        // In the test's own process the text is read and saved but not laid out, since it is the
        // layout that decodes the picture.
        ASSERT_TRUE(LoadXml(back, WithPicture(wxBITMAP_TYPE_GIF, c.gif)));
        EXPECT_EQ(c.kept, Save(back).find("<data>" + picturetest::Hex(c.gif) + "</data>") != std::string::npos);
    }
}

// Bytes with a sound header that do not decode show wxWidgets' placeholder,
// and are written back as they came.
TEST_F(RichTextXml, APictureThatDoesNotDecodeShowsThePlaceholder) {
    std::string png = picturetest::Encoded(3, 2, wxBITMAP_TYPE_PNG);
    ASSERT_FALSE(png.empty());
    // The compressed rows spoilt; their chunk stays whole.
    size_t const rows = png.find("IDAT");
    ASSERT_NE(std::string::npos, rows);
    // Overwrites six bytes right behind the chunk's name. The length in front of the name is left
    // alone, so a check of the chunk bounds finds nothing amiss and the picture is kept on
    // reading; it fails later, when it is decoded.
    for (size_t i = rows + 4; i < rows + 10; ++i) png[i] = '\x55';
    wxRichTextBuffer back;
    ASSERT_TRUE(LoadXml(back, WithPicture(wxBITMAP_TYPE_ANY, png)));
    LayOut(back);
    wxRichTextImage* picture = FirstImage(back);
    ASSERT_NE(nullptr, picture);
    // wxWidgets' placeholder is 24 x 24.
    EXPECT_EQ(wxSize(24, 24), picture->GetOriginalImageSize());
    EXPECT_EQ(wxSize(24, 24), picture->GetImageCache().GetSize());
    // Showing the placeholder must not replace what is stored: the type is still the one read, and
    // the data are the spoilt bytes, not those of the placeholder.
    EXPECT_EQ(wxBITMAP_TYPE_ANY, picture->GetImageBlock().GetImageType());
    std::string const xml = Save(back);
    EXPECT_NE(xml.find("<image imagetype=\"50\">\n        <data>" + picturetest::Hex(png) + "</data>"), std::string::npos);
}

// A picture's data that are not pairs of hex digits made wxWidgets' reader
// assert (a dialog in a debug build): such a picture is dropped, the text
// kept. Lower-case digits read as the bytes they give.
TEST_F(RichTextXml, PictureDataThatAreNoHexDigitsAreDropped) {
    std::string const png = picturetest::Encoded(3, 2, wxBITMAP_TYPE_PNG);
    ASSERT_FALSE(png.empty());
    std::string const hex = picturetest::Hex(png);
    std::string lower = hex;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    struct SCase {
        char const* name;
        std::string data;
        bool kept;
    };
    // Most of the bad cases keep an even number of bytes, so that counting alone would not find
    // them. The blank takes the place of the last digit (8 + 1 + size - 9 is the old size), "G0"
    // replaces two digits, and the accented letter is two bytes in UTF-8, though a single
    // character once parsed.
    SCase const cases[] = {
        {"no hex digits", "zz", false},
        {"an odd count", hex + "0", false},
        {"a blank inside", hex.substr(0, 8) + " " + hex.substr(8, hex.size() - 9), false},
        {"a letter past F", hex.substr(0, hex.size() - 2) + "G0", false},
        {"a character beyond ASCII", hex.substr(0, hex.size() - 2) + "\xc3\xa9", false},
        {"lower case", lower, true},
        {"upper case", hex, true},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        wxRichTextBuffer back;
        ASSERT_TRUE(LoadXml(back, head + "<paragraphlayout><paragraph><text>a</text><image imagetype=\"15\"><data>" +
                                      c.data + "</data></image></paragraph></paragraphlayout></richtext>"));
        EXPECT_EQ("a", back.GetText());
        wxRichTextImage* picture = FirstImage(back);
        EXPECT_EQ(c.kept, picture != nullptr);
        if (picture == nullptr) continue;
        wxRichTextImageBlock const& block = picture->GetImageBlock();
        // Compared inside EXPECT_TRUE, so a failure does not print the raw bytes of the picture.
        EXPECT_TRUE(std::string(reinterpret_cast<char const*>(block.GetData()), block.GetDataSize()) == png);
        // The case of the digits is not kept: a picture read from lower-case digits is saved in
        // upper case.
        EXPECT_NE(Save(back).find("<data>" + hex + "</data>"), std::string::npos);
    }
}

TEST_F(RichTextXml, TextsReadBackAsWritten) {
    // Blanks at the ends are guarded by added quotes, so texts that begin or end with a quote of
    // their own are the hard ones: they must not lose it as if it had been added. The text made of
    // a quoted blank and letter needs both kinds at once. U+E000 lies in the private use area and
    // has to come through like any other character.
    std::vector<wxString> const texts = {
        "a b", " b", "b ", " ", "\"q\"", "\" a\"", "\"", "a\"", "\t", " \t ",
        wxString::FromUTF8("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"), "<&>", wxString(wxUniChar(0xE000)) + "\"",
    };
    for (wxString const& text : texts) {
        SCOPED_TRACE(std::string(text.utf8_str()));
        wxRichTextBuffer buffer;
        buffer.Clear();
        buffer.SetBasicStyle(wxRichTextAttr());
        AddRun(AddParagraph(buffer), text);
        AddRun(AddParagraph(buffer), "second");
        buffer.UpdateRanges();
        wxRichTextBuffer back;
        ExpectRoundTrip(buffer, back);
        // Loading joins paragraphs with a line break in GetText. Checked against the source text
        // as well, since the helper compares the two buffers with each other only.
        EXPECT_EQ(text + "\nsecond", back.GetText());
    }
}

TEST_F(RichTextXml, RunsWithControlCharactersReadBackAsTheirText) {
    // Read back, the pieces are runs of their own, so only the text is the same.
    wxString const text = "x\x01y\x02\x02z";
    wxRichTextBuffer buffer;
    buffer.Clear();
    AddRun(AddParagraph(buffer), text);
    buffer.UpdateRanges();
    wxRichTextBuffer back;
    // Between the two adjacent control characters the writer puts an empty text element, which
    // must not add anything to the text when read.
    ASSERT_TRUE(LoadXml(back, Save(buffer)));
    EXPECT_EQ(text, back.GetText());
}

TEST_F(RichTextXml, CharactersXmlCannotHoldAreLeftOutAndTheRestReadsBack) {
    // A reference to U+FFFF or a lone surrogate would make the whole text unreadable.
    wxString const text = wxString("a") + wxUniChar(0xFFFF) + "b" + wxUniChar(0xFFFE) + wxUniChar(0xD800) + "c\x01d";
    wxRichTextBuffer buffer;
    buffer.Clear();
    buffer.SetBasicStyle(wxRichTextAttr());
    wxRichTextAttr face;
    // An attribute cannot hold a symbol element, so in the face name the control character is left
    // out too, not just U+FFFF, and "Sans" remains.
    face.SetFontFaceName(wxString("Sans") + wxUniChar(0x2) + wxUniChar(0xFFFF));
    AddRun(AddParagraph(buffer), text, &face);
    buffer.UpdateRanges();
    std::string const xml = Save(buffer);
    EXPECT_EQ(std::string::npos, xml.find("&#65535;")) << xml;
    EXPECT_NE(std::string::npos, xml.find("fontface=\"Sans\"")) << xml;
    wxRichTextBuffer back;
    ASSERT_TRUE(LoadXml(back, xml));
    EXPECT_EQ(wxString("abc\x01d"), back.GetText());
}

TEST_F(RichTextXml, EscapedQuotesInAttributesAndCdataStayAsTheyAre) {
    // A literal quote inside an attribute in single quotes, a CDATA section
    // that holds the text of an entity, and a comment with one.
    std::string const xml = head +
                            "\n  <paragraphlayout>\n    <paragraph>"
                            "<text url='a\"b&quot;c'>\"<![CDATA[&quot; x]]>\"</text><!-- &quot; -->"
                            "</paragraph>\n  </paragraphlayout>\n</richtext>\n";
    // The quotes outside the CDATA section are those put around a text with a blank at its end, so
    // they are taken off. Inside the section &quot; is six plain characters, and the comment adds
    // no text. Replacing the entity in the raw document before parsing would change both the
    // section and the comment.
    wxRichTextBuffer back;
    ASSERT_TRUE(LoadXml(back, xml));
    EXPECT_EQ("&quot; x", back.GetText());
    EXPECT_EQ("a\"b\"c", back.GetParagraphAtLine(0)->GetChild(0)->GetAttributes().GetURL());
}

TEST_F(RichTextXml, ReadingAWeightAloneGivesTheDefaultFontWithOnlyTheWeight) {
    wxRichTextBuffer back;
    ASSERT_TRUE(LoadXml(back, head + "<paragraphlayout><paragraph><text fontweight=\"92\">b</text></paragraph>"
                                     "</paragraphlayout></richtext>"));
    wxRichTextAttr const& attr = back.GetParagraphAtLine(0)->GetChild(0)->GetAttributes();
    EXPECT_EQ(wxFONTWEIGHT_BOLD, attr.GetFontWeight());
    EXPECT_EQ(12, attr.GetFontSize());
    EXPECT_EQ(wxFONTSTYLE_NORMAL, attr.GetFontStyle());
    EXPECT_FALSE(attr.GetFontUnderlined());
    EXPECT_EQ("", attr.GetFontFaceName());
    // The getters give values for the whole font, but the flags tell which of them count: under
    // the mask of all font flags the weight alone is set. Size 12 and the normal style are thus
    // defaults and do not override those of the paragraph or the buffer.
    EXPECT_EQ(static_cast<long>(wxTEXT_ATTR_FONT_WEIGHT), attr.GetFlags() & wxTEXT_ATTR_FONT);
}

TEST_F(RichTextXml, ColoursAfterTheHashNeedSixHexDigits) {
    struct SCase {
        char const* value;
        bool applied;
        wxColour colour;
    };
    // After a hash exactly six digits are taken, in either case: 00, ff and 7F give 0, 255 and
    // 127. Too few, too many or other letters leave the run without a text colour instead of
    // giving it black. Without a hash the value is looked up as a colour name.
    for (SCase c : {SCase{"#00ff7F", true, wxColour(0, 255, 127)}, SCase{"#12", false, wxColour()},
                    SCase{"#GG0000", false, wxColour()}, SCase{"#1234567", false, wxColour()},
                    SCase{"red", true, wxColour(255, 0, 0)}}) {
        SCOPED_TRACE(c.value);
        wxRichTextBuffer back;
        ASSERT_TRUE(LoadXml(back, head + "<paragraphlayout><paragraph><text textcolor=\"" + c.value +
                                         "\">c</text></paragraph></paragraphlayout></richtext>"));
        wxRichTextAttr const& attr = back.GetParagraphAtLine(0)->GetChild(0)->GetAttributes();
        EXPECT_EQ(c.applied, attr.HasTextColour());
        if (c.applied) { EXPECT_EQ(c.colour, attr.GetTextColour()); }
    }
}

TEST_F(RichTextXml, SymbolsAreTheControlCharactersOnly) {
    wxRichTextBuffer back;
    // Just 1 to 31 count, and both ends are tried: 0 and 32 fall out beside 1 and 31, which stay.
    // 55296 is the surrogate U+D800, no character by itself. A rejected symbol adds nothing and
    // does not stop the reading of those after it.
    ASSERT_TRUE(LoadXml(back, head + "<paragraphlayout><paragraph><text>a</text><symbol>0</symbol>"
                                     "<symbol>55296</symbol><symbol>-1</symbol><symbol>32</symbol>"
                                     "<symbol>1</symbol><symbol>31</symbol><text>b</text></paragraph>"
                                     "</paragraphlayout></richtext>"));
    EXPECT_EQ("a" + wxString(wxUniChar(1)) + wxString(wxUniChar(31)) + "b", back.GetText());
}

TEST_F(RichTextXml, ElementsOutsideTheRulesAreSkippedOrLookedInto) {
    // The richtext-version and stylesheet elements are passed over with all they hold, the
    // stylesheet also further down inside the wrapper. An unknown element in a paragraph is
    // skipped with its content, but one in the layout is looked into, so "two" is found. The image
    // with empty data is dropped.
    std::string const xml = head +
                            "<richtext-version><paragraph><text>version</text></paragraph></richtext-version>"
                            "<stylesheet><paragraph><text>style</text></paragraph></stylesheet>"
                            "<paragraphlayout><paragraph><text>one</text><other><text>no</text></other>"
                            "<image imagetype=\"15\"><data></data></image></paragraph>"
                            "<wrapper><stylesheet><paragraph><text>style2</text></paragraph></stylesheet>"
                            "<paragraph><text>two</text></paragraph></wrapper></paragraphlayout></richtext>";
    wxRichTextBuffer back;
    ASSERT_TRUE(LoadXml(back, xml));
    EXPECT_EQ("one\ntwo", back.GetText());
    // The paragraphs inside the skipped elements must not leave empty ones behind, which the text
    // alone might not make plain.
    EXPECT_EQ(2u, back.GetChildCount());
}

TEST_F(RichTextXml, AFailedLoadLeavesTheBufferEmpty) {
    struct SCase {
        char const* what;
        std::string document;
    };
    // A document can fail by its root, whose name is compared with its case, or by its syntax. The
    // third one breaks off after a text has been opened, so what was read up to there must not
    // stay in the buffer either.
    std::vector<SCase> const cases = {
        {"other root", "<?xml version=\"1.0\"?><notrichtext><paragraphlayout><paragraph><text>x</text></paragraph>"
                       "</paragraphlayout></notrichtext>"},
        {"root in another case", "<RichText><paragraphlayout><paragraph><text>x</text></paragraph>"
                                 "</paragraphlayout></RichText>"},
        {"not well-formed", head + "<paragraphlayout><paragraph><text>x</paragraph>"},
        {"no document", ""},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.what);
        wxRichTextBuffer buffer;
        buffer.Clear();
        // Something to lose: on an empty buffer the check could not tell a cleared text from an
        // untouched one.
        AddRun(AddParagraph(buffer), "old text");
        buffer.UpdateRanges();
        EXPECT_FALSE(LoadXml(buffer, c.document));
        EXPECT_EQ("", buffer.GetText());
    }
}

TEST_F(RichTextXml, AnUnusableStreamLeavesTheBufferAlone) {
    wxRichTextBuffer buffer;
    buffer.Clear();
    AddRun(AddParagraph(buffer), "kept");
    buffer.UpdateRanges();
    // Unlike the empty document of the test above, whose stream is still good and which clears the
    // buffer, this stream has already failed when it is handed over. It is refused before the old
    // text is touched.
    wxMemoryInputStream broken(nullptr, 0);
    broken.GetC();  // reading past the end spoils the stream
    if (broken.IsOk()) GTEST_SKIP() << "the stream stays usable";
    EXPECT_FALSE(LoadRichTextXML(buffer, broken));
    EXPECT_EQ("kept", buffer.GetText());
}

TEST_F(RichTextXml, TheHandlerWritesAndReadsTheSame) {
    CRichTextXMLHandler handler;
    EXPECT_EQ("XML", handler.GetName());
    EXPECT_EQ("xml", handler.GetExtension());
    EXPECT_EQ(wxRICHTEXT_TYPE_XML, handler.GetType());
    EXPECT_TRUE(handler.CanSave());
    EXPECT_TRUE(handler.CanLoad());
    wxRichTextBuffer buffer;
    buffer.Clear();
    AddRun(AddParagraph(buffer), "handled");
    buffer.UpdateRanges();
    wxMemoryOutputStream out;
    ASSERT_TRUE(handler.SaveFile(&buffer, out));
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    // The handler and the plain function must write the same bytes, so a text saved one way can be
    // expected to load the other way.
    EXPECT_EQ(SaveXml(buffer), bytes);
    wxRichTextBuffer back;
    wxMemoryInputStream in(bytes.data(), bytes.size());
    // A second handler reads the text, so nothing the first one may have kept from saving can
    // help.
    ASSERT_TRUE(CRichTextXMLHandler().LoadFile(&back, in));
    EXPECT_EQ("handled", back.GetText());
}

} // namespace
