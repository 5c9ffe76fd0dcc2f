/*
 * Tests the miniCrypt Base64 routines and CBase64Resources, the store that puts pictures and rich
 * texts into CDATA sections under an XML node and reads them back. The helpers turn raw buffers
 * into strings and make pictures whose pixels follow from their coordinates, so expected values
 * can be worked out by hand. Some store tests fill a node with the Add calls and read it back with
 * the Get calls; others build the node by hand to try spellings and faults. The last test sends a
 * whole document through a file on disk to a second store. Each store test makes its own store, so
 * no test depends on another's order or flags.
 */
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/xml/xml.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/elements/GraphicText.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/storage/Base64.h"
#include "graphics/storage/Base64Resources.h"
#include "graphics/text/XmlProperty.h"
#include "graphics/text/XmlTools.h"
#include "support/element_pictures.h"

using namespace graphics;
using namespace graphicstest;

namespace {

// Copies the returned text into a string and gives the buffer back through miniCryptFree. A null
// result becomes "<null>", which no encoding can equal, as '<' is not a Base64 character.
std::string Encode(std::string const& bytes) {
    char* text = miniCryptBase64Encode(reinterpret_cast<unsigned char const*>(bytes.data()), static_cast<int>(bytes.size()));
    if (text == nullptr) return "<null>";
    std::string result(text);
    miniCryptFree(text);
    return result;
}

// The decoded bytes; "<false>" when the routine refused the text.
std::string Decode(char const* text) {
    // Both outputs start with values that a successful call has to replace: a length left at -1
    // would not pass for an empty result.
    unsigned char* bytes = nullptr;
    int length = -1;
    if (!miniCryptBase64Decode(bytes, length, text)) {
        // A refusal must leave no buffer behind, since this path returns without freeing one.
        EXPECT_EQ(nullptr, bytes);
        return "<false>";
    }
    // The decoder puts a zero byte after the data and does not count it in the length, so the
    // buffer holds length + 1 bytes.
    EXPECT_EQ(0, bytes[length]);
    // The length is passed along so that a zero byte within the data would not end the string
    // early.
    std::string result(reinterpret_cast<char*>(bytes), static_cast<size_t>(length));
    miniCryptFree(bytes);
    return result;
}

// Red runs from 40 upward with x and blue from 200 downward with y; the remainders keep both
// within a byte. Pixel (0, 0) is (40, 90, 200), the colour a store test later takes as its mask.
wxBitmap OpaqueGradient(int width, int height) {
    wxImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image.SetRGB(x, y, 40 + x * 7 % 200, 90, 200 - y * 5 % 150);
    }
    return wxBitmap(image);
}

// Alpha grows along the diagonal and blue with x: pixel (5, 4) has alpha (5 + 4) * 9 = 81 and blue
// 50, while pixel (0, 0) is fully transparent.
wxBitmap AlphaGradient(int width, int height) {
    wxImage image(width, height);
    // Creates the alpha channel; the per-pixel SetAlpha below needs one to write to.
    image.SetAlpha();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.SetRGB(x, y, 200, 30, x * 10 % 256);
            image.SetAlpha(x, y, static_cast<unsigned char>((x + y) * 9 % 256));
        }
    }
    return wxBitmap(image);
}

// An element node holding one entry as the store reads it.
std::unique_ptr<wxXmlNode> EntryNode(wxString const& name, wxString const& content, wxString const& extension = "png") {
    // The caller owns the outer node, and the entry and its CDATA go with it. The store is given
    // this outer node and looks for the entry among its children.
    std::unique_ptr<wxXmlNode> node(new wxXmlNode(wxXML_ELEMENT_NODE, "image"));
    wxXmlNode* entry = AddXmlChild(node.get(), name);
    // An empty extension leaves the attribute out altogether rather than writing it empty, which
    // is how the "no extension" case is made.
    if (!extension.empty()) SetXmlProperty(entry, "extension", extension);
    AddXmlCDATAChild(entry, content);
    return node;
}

// The Base64 text of a small PNG.
wxString PngText() {
    // The picture is 3 pixels wide, the width by which the tests recognise it once decoded.
    wxMemoryOutputStream out;
    wxImage image(3, 2);
    image.SetRGB(wxRect(0, 0, 3, 2), 10, 200, 30);
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return wxString::FromAscii(Encode(bytes).c_str());
}

// ------------------------------------------------------------------ routines

TEST(Base64, EncodesWithoutPaddingOrLineBreaks) {
    // RFC 4648's vectors without their padding.
    struct SCase {
        char const* bytes;
        char const* text;
    };
    // Both directions are checked on each pair. The lengths 0 to 6 pass twice through every
    // remainder modulo 3, the only thing that decides how many characters end the text.
    for (SCase c : {SCase{"", ""}, SCase{"f", "Zg"}, SCase{"fo", "Zm8"}, SCase{"foo", "Zm9v"}, SCase{"foob", "Zm9vYg"},
                    SCase{"fooba", "Zm9vYmE"}, SCase{"foobar", "Zm9vYmFy"}}) {
        EXPECT_EQ(c.text, Encode(c.bytes)) << c.bytes;
        EXPECT_EQ(c.bytes, Decode(c.text)) << c.text;
    }
    // The bits 11111011 11111111 split into 62, 63 and, filled up with two zero bits, 60: '+', '/'
    // and '8'. This fixes the standard alphabet, not the URL-safe one with '-' and '_'.
    EXPECT_EQ("+/8", Encode("\xfb\xff"));
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    // The step grows with n: every length up to 8, then 10, 12, 14, 16, 19 and so on to 249.
    // Taking the tail of the table puts the high bytes into even the shortest inputs, n = 1 being
    // the single byte 0xFF.
    for (size_t n = 0; n <= all.size(); n += 1 + n / 8) {
        std::string bytes = all.substr(all.size() - n);
        std::string text = Encode(bytes);
        // Eight bits a byte in characters of six bits, rounded up: 1 byte gives 13 / 6 = 2
        // characters, 2 bytes give 3, and 3 bytes give 4.
        EXPECT_EQ((8 * n + 5) / 6, text.size()) << n;
        EXPECT_EQ(std::string::npos, text.find_first_of("=\r\n ")) << n;
        EXPECT_EQ(bytes, Decode(text.c_str())) << n;
    }
    // A negative length is refused with null, not taken as empty input, which gives an empty text.
    EXPECT_EQ(nullptr, miniCryptBase64Encode(nullptr, -1));
}

TEST(Base64, DecodingTakesWholeCharactersOnlyAndRefusesOthers) {
    // A final single character gives nothing.
    EXPECT_EQ("foo", Decode("Zm9vY"));
    // Six bits make no whole byte, yet the call succeeds with an empty result; a refusal would
    // show as "<false>".
    EXPECT_EQ("", Decode("Z"));
    // Refused are padding, blanks and line breaks, the two URL-safe characters, and bytes above
    // 0x7F, which are negative where char is signed. The routine itself does not skip trailing
    // white space; the store accepts it.
    for (char const* text : {"Zm9v=", "Zm9vYg==", "Zm 9v", "Zm9v\n", "Zm-9", "Zm_9", "\xc3\xa9", "Zm9\x80"})
        EXPECT_EQ("<false>", Decode(text)) << text;
    // Starts from a pointer that must never be freed and a nonzero length, to show that a refusal
    // resets both outputs instead of leaving the caller's old values.
    unsigned char* bytes = reinterpret_cast<unsigned char*>(1);
    int length = 5;
    EXPECT_FALSE(miniCryptBase64Decode(bytes, length, "a*b"));
    EXPECT_EQ(nullptr, bytes);
    EXPECT_EQ(0, length);
    miniCryptFree(nullptr);
}

// ------------------------------------------------------------------ store

TEST(Base64Store, BitmapsAreEmbeddedAsPngWithAlphaAndJpegWithout) {
    zuvo::P<CBase64Resources> store = zuvo::newObj<CBase64Resources>();
    EXPECT_FALSE(store->GetOnlyEmbeddIfNecessary());
    wxXmlNode node(wxXML_ELEMENT_NODE, "image");
    wxBitmap alpha = AlphaGradient(12, 9);
    wxBitmap opaque = OpaqueGradient(12, 9);
    wxImage masked = OpaqueGradient(12, 9).ConvertToImage();
    // The mask colour is that of pixel (0, 0) and, at this size, of no other pixel. The picture
    // has a mask but no alpha channel, and still has to become PNG, as JPEG can hold neither.
    masked.SetMaskColour(40, 90, 200);
    wxBitmap withMask(masked);
    store->AddBitmap(&node, "first", &alpha, wxFileName());
    store->AddBitmap(&node, "second", &opaque, wxFileName());
    store->AddBitmap(&node, "third", &withMask, wxFileName());
    EXPECT_EQ((std::vector<std::string>{"first", "second", "third"}), Children(&node));
    std::vector<std::string> extensions;
    for (wxXmlNode* entry = node.GetChildren(); entry != nullptr; entry = entry->GetNext()) {
        // The first attribute of each entry is its extension, given as "name=value".
        extensions.push_back(Attributes(entry).at(0));
        // One CDATA section, nothing else.
        ASSERT_NE(nullptr, entry->GetChildren());
        EXPECT_EQ(wxXML_CDATA_SECTION_NODE, entry->GetChildren()->GetType());
        EXPECT_EQ(nullptr, entry->GetChildren()->GetNext());
    }
    EXPECT_EQ((std::vector<std::string>{"extension=png", "extension=jpg", "extension=png"}), extensions);

    // Without the only-embed flag the entry is read even though a file is named, and the name is
    // cleared. The path therefore need not exist.
    wxFileName file("/somewhere/picture.png");
    std::unique_ptr<wxBitmap> back(store->GetBitmapEntry(&node, "first", file));
    ASSERT_NE(nullptr, back.get());
    EXPECT_FALSE(file.HasName());
    wxImage image = back->ConvertToImage();
    wxImage original = alpha.ConvertToImage();
    ASSERT_TRUE(image.HasAlpha());
    EXPECT_EQ(original.GetAlpha(5, 4), image.GetAlpha(5, 4));
    EXPECT_EQ(original.GetBlue(5, 4), image.GetBlue(5, 4));
    std::unique_ptr<wxBitmap> jpeg(store->GetBitmapEntry(&node, "second", file));
    ASSERT_NE(nullptr, jpeg.get());
    // JPEG is lossy, so the size is compared and not the pixels.
    EXPECT_EQ(12, jpeg->GetWidth());
}

TEST(Base64Store, EntriesAreFoundInAnyCaseWithWhiteSpaceAtTheirEnd) {
    zuvo::P<CBase64Resources> store = zuvo::newObj<CBase64Resources>();
    wxString const text = PngText();
    struct SCase {
        char const* name;
        wxString entry;
        wxString content;
        wxString extension;
        bool found;
    };
    // The extension chooses the picture format, so PNG bytes marked "gif" or left without an
    // extension give no bitmap. White space is accepted at the end of the text only, and text that
    // is nothing else counts as no picture.
    for (SCase const& c : {SCase{"plain", "attachment-bitmap", text, "png", true},
                           SCase{"capitals", "Attachment-Bitmap", text, "png", true},
                           SCase{"trailing white space", "attachment-bitmap", text + "\n  \t\n", "png", true},
                           SCase{"extension in capitals", "attachment-bitmap", text, "PNG", true},
                           SCase{"gif", "attachment-bitmap", text, "gif", false},
                           SCase{"no extension", "attachment-bitmap", text, "", false},
                           SCase{"foreign character", "attachment-bitmap", text.Left(8) + "\u00e9" + text.Mid(8), "png", false},
                           SCase{"padding", "attachment-bitmap", text + "==", "png", false},
                           SCase{"blank inside", "attachment-bitmap", text.Left(8) + " " + text.Mid(8), "png", false},
                           SCase{"only white space", "attachment-bitmap", " \n ", "png", false},
                           SCase{"no picture", "attachment-bitmap", "QUJDREVGRw", "png", false},
                           SCase{"other name", "attachment-image", text, "png", false}}) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<wxXmlNode> node = EntryNode(c.entry, c.content, c.extension);
        wxFileName file;
        std::unique_ptr<wxBitmap> bitmap(store->GetBitmapEntry(node.get(), "attachment-bitmap", file));
        EXPECT_EQ(c.found, bitmap != nullptr);
        if (bitmap) { EXPECT_EQ(3, bitmap->GetWidth()); }
    }
    // With the type given the extension plays no part.
    std::unique_ptr<wxXmlNode> node = EntryNode("attachment-bitmap", text, "gif");
    wxFileName file;
    std::unique_ptr<wxBitmap> typed(store->GetBitmapEntry(node.get(), "attachment-bitmap", wxBITMAP_TYPE_PNG, file));
    EXPECT_NE(nullptr, typed.get());
}

TEST(Base64Store, EmptyOrMissingEntriesGiveNoStream) {
    zuvo::P<CBase64Resources> store = zuvo::newObj<CBase64Resources>();
    std::unique_ptr<wxXmlNode> empty = EntryNode("text", "");
    EXPECT_EQ(nullptr, store->GetStreamFromBase64CDATA(empty.get(), "text"));
    EXPECT_EQ(nullptr, store->GetStreamFromBase64CDATA(empty.get(), "other"));
    EXPECT_EQ(nullptr, store->GetRichTextEntry(empty.get(), "text"));
    std::unique_ptr<wxXmlNode> node = EntryNode("data", "Zm9vYmFy");
    // The entry is called "data": the name is matched in any case here too.
    std::unique_ptr<wxMemoryInputStream> stream(store->GetStreamFromBase64CDATA(node.get(), "DATA"));
    ASSERT_NE(nullptr, stream.get());
    // One byte more than is read; it stays zero and ends the string for the comparison.
    char bytes[7] = {};
    stream->Read(bytes, 6);
    EXPECT_EQ(6u, stream->LastRead());
    EXPECT_STREQ("foobar", bytes);
}

TEST(Base64Store, WithTheOnlyEmbedFlagFilesGoFirst) {
    CScratchFolder folder;
    ASSERT_TRUE(folder.ok());
    std::string const path = folder.file("kept.png");
    // The file's picture is 5 pixels wide and the one handed to the store 9, so the width tells
    // which source a bitmap came from.
    ASSERT_TRUE(OpaqueGradient(5, 4).ConvertToImage().SaveFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG));
    std::string const junk = folder.file("junk.png");
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // store opens the file.
    std::ofstream(junk) << "no picture";

    zuvo::P<CBase64Resources> store = zuvo::newObj<CBase64Resources>();
    store->SetOnlyEmbeddIfNecessary(true);
    EXPECT_TRUE(store->GetOnlyEmbeddIfNecessary());
    wxXmlNode node(wxXML_ELEMENT_NODE, "image");
    wxBitmap bitmap = OpaqueGradient(9, 9);
    // The named file exists, so no entry is written. The next two calls embed, one because its
    // file is missing and one because it names none.
    store->AddBitmap(&node, "existing", &bitmap, wxFileName(wxString::FromUTF8(path.c_str())));
    store->AddBitmap(&node, "missing", &bitmap, wxFileName(wxString::FromUTF8(folder.file("gone.png").c_str())));
    store->AddBitmap(&node, "unnamed", &bitmap, wxFileName());
    EXPECT_EQ((std::vector<std::string>{"missing", "unnamed"}), Children(&node));

    // A named file is read instead of the entry, and the name stays.
    wxFileName kept(wxString::FromUTF8(path.c_str()));
    std::unique_ptr<wxBitmap> fromFile(store->GetBitmapEntry(&node, "missing", kept));
    ASSERT_NE(nullptr, fromFile.get());
    EXPECT_EQ(5, fromFile->GetWidth());
    EXPECT_TRUE(kept.HasName());
    // A named file that is no picture, or does not exist, gives null: there is no falling back to
    // the entry, though "missing" is present in the node. The name stays in these cases too.
    for (std::string const& name : {junk, folder.file("nowhere.png")}) {
        wxFileName file(wxString::FromUTF8(name.c_str()));
        std::unique_ptr<wxBitmap> none(store->GetBitmapEntry(&node, "missing", file));
        EXPECT_EQ(nullptr, none.get()) << name;
        EXPECT_TRUE(file.HasName());
    }
    // Without a file name the entry is read.
    wxFileName none;
    std::unique_ptr<wxBitmap> fromEntry(store->GetBitmapEntry(&node, "unnamed", none));
    ASSERT_NE(nullptr, fromEntry.get());
    EXPECT_EQ(9, fromEntry->GetWidth());
}

TEST(Base64Store, RichTextsComeBackWithTheirText) {
    zuvo::P<CBase64Resources> store = zuvo::newObj<CBase64Resources>();
    zuvo::P<CGraphicText> text = zuvo::newObj<CGraphicText>();
    // The second argument asks for bold, which the style read at position 1 confirms at the end.
    text->SetRawText("Tracks of the disc\nSecond line", true);
    wxXmlNode node(wxXML_ELEMENT_NODE, "text");
    store->AddRichText(&node, "attachment-richtextbuffer", text->GetRichTextBuffer());
    ASSERT_EQ((std::vector<std::string>{"attachment-richtextbuffer"}), Children(&node));
    std::unique_ptr<wxRichTextBuffer> back(store->GetRichTextEntry(&node, "attachment-richtextbuffer"));
    ASSERT_NE(nullptr, back.get());
    EXPECT_EQ(text->GetRichTextBuffer()->GetText(), back->GetText());
    EXPECT_TRUE(back->IsDirty());
    wxRichTextAttr style;
    ASSERT_TRUE(back->GetStyle(1, style));
    EXPECT_EQ(wxFONTWEIGHT_BOLD, style.GetFontWeight());
}

// A document written into one XML file and read back; every entry is
// standard Base64 that Python's decoder takes once padded.
TEST(Base64Store, ADocumentTravelsInOneXmlFile) {
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    document->Add(zuvo::newObj<CGraphicImage>(SRect(0, 0, 30, 20), AlphaGradient(16, 8)));
    document->Add(zuvo::newObj<CGraphicImage>(SRect(40, 0, 30, 20), OpaqueGradient(20, 10)));
    zuvo::P<CGraphicText> text = zuvo::newObj<CGraphicText>();
    text->SetRawText("Liner notes", false);
    document->Add(text);

    CScratchFolder folder;
    ASSERT_TRUE(folder.ok());
    std::string const path = folder.file("project.xml");
    {
        // The writing store and its XML tree end with this block, so what is loaded later can come
        // only from the file.
        zuvo::P<CBase64Resources> store = zuvo::newObj<CBase64Resources>();
        wxXmlDocument xml;
        xml.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, "project"));
        document->SaveToXML(xml.GetRoot(), *store);
        ASSERT_TRUE(xml.Save(wxString::FromUTF8(path.c_str())));
    }
    std::string const script = folder.file("check.py");
    // The script pads each text to a multiple of four (2 characters over get "==", 3 get "=") and
    // decodes it strictly, so a foreign character raises an error. It tells the kinds by their
    // first or last bytes and exits with 3 for unknown data, or 4 when the kinds or their order
    // differ from the items added above.
    std::ofstream(script) << "import base64, sys, xml.dom.minidom\n"
                             "kinds = []\n"
                             "doc = xml.dom.minidom.parse(sys.argv[1])\n"
                             "for node in doc.getElementsByTagName('*'):\n"
                             "    if not node.tagName.startswith('attachment-'): continue\n"
                             "    text = ''.join(c.data for c in node.childNodes if c.nodeType == c.CDATA_SECTION_NODE)\n"
                             "    data = base64.b64decode(text + '=' * (-len(text) % 4), validate=True)\n"
                             "    if data.startswith(b'\\x89PNG\\r\\n\\x1a\\n'): kinds.append('png')\n"
                             "    elif data.startswith(b'\\xff\\xd8\\xff') and data.endswith(b'\\xff\\xd9'): kinds.append('jpg')\n"
                             "    elif b'<richtext' in data: kinds.append('text')\n"
                             "    else: sys.exit(3)\n"
                             "sys.exit(0 if kinds == ['png', 'jpg', 'text'] else 4)\n";
    EXPECT_EQ(0, runTool({"python3", script, path}));

    zuvo::P<CBase64Resources> store = zuvo::newObj<CBase64Resources>();
    wxXmlDocument xml;
    ASSERT_TRUE(xml.Load(wxString::FromUTF8(path.c_str())));
    zuvo::P<CGraphicDocument> copy = zuvo::newObj<CGraphicDocument>();
    copy->LoadFromXML(xml.GetRoot(), *store);
    ASSERT_EQ(3, copy->GetItemCount());
    CGraphicImage* first = dynamic_cast<CGraphicImage*>(copy->GetItem(0).get());
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, picturetest::BitmapOf(first));
    wxImage image = picturetest::BitmapOf(first)->ConvertToImage();
    // The original passes through a bitmap as well, so whatever that conversion changes is the
    // same on both sides and the bytes can be compared exactly.
    wxImage original = AlphaGradient(16, 8).ConvertToImage();
    // wxImage keeps colour as three bytes a pixel and alpha in a separate plane of one byte a
    // pixel, hence two comparisons, of 384 and 128 bytes.
    EXPECT_EQ(0, std::memcmp(original.GetData(), image.GetData(), 16 * 8 * 3));
    EXPECT_EQ(0, std::memcmp(original.GetAlpha(), image.GetAlpha(), 16 * 8));
    CGraphicImage* second = dynamic_cast<CGraphicImage*>(copy->GetItem(1).get());
    ASSERT_NE(nullptr, second);
    ASSERT_NE(nullptr, picturetest::BitmapOf(second));
    // This picture had no alpha and travelled as JPEG, so only its width is certain to be
    // unchanged.
    EXPECT_EQ(20, picturetest::BitmapOf(second)->GetWidth());
    CGraphicText* third = dynamic_cast<CGraphicText*>(copy->GetItem(2).get());
    ASSERT_NE(nullptr, third);
    EXPECT_EQ(wxString("Liner notes"), third->GetRawText());
}

} // namespace
