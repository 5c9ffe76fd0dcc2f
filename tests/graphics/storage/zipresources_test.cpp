/*
 * Writes zip archives into strings, through CZipResources or by putting raw entries, and checks
 * what the catalogue of a CZipReader finds in them. An XML node links the two sides: adding a
 * bitmap, text or picture gives the node an attachment child whose name attribute is the entry's
 * name, and reading follows that name back. Nodes therefore have to outlive the writing lambda
 * wherever a test looks at them afterwards. Damaged or oversized input is made by patching encoded
 * bytes, and some of it is decoded in a forked child so that memory use can be measured as well as
 * the result.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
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
#include <wx/zipstrm.h>

#include "graphics/graphics_test_tools.h"
#include "graphics/pictures/Picture.h"
#include "graphics/render/SkinManager.h"
#include "graphics/richtext/RichTextTools.h"
#include "graphics/richtext/RichTextXml.h"
#include "graphics/storage/ZipResources.h"
#include "graphics/storage/ZipTools.h"
#include "graphics/text/XmlProperty.h"
#include "support/picture_files.h"
#include "support/repeated.h"
#include "wxutil/WXString.h"

using namespace graphics;
using namespace graphicstest;

namespace {

// A bitmap without mask or alpha, which AddBitmap stores as JPEG by default. Read-back checks rely
// on the colour: 120 is the green and 220 the blue they compare with.
wxBitmap Opaque(int width = 8, int height = 6) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 20, 120, 220);
    return wxBitmap(image);
}

// Only the alpha at (1, 1) gets a known value, 40, so that is the one pixel whose alpha a test may
// compare.
wxBitmap WithAlpha() {
    wxImage image(4, 4);
    image.SetAlpha();
    image.SetAlpha(1, 1, 40);
    return wxBitmap(image);
}

// Magenta is the mask colour, so the whole picture is masked out except the black pixel at (1, 1).
wxBitmap WithMask() {
    wxImage image(4, 4);
    image.SetRGB(wxRect(0, 0, 4, 4), 255, 0, 255);
    image.SetRGB(1, 1, 0, 0, 0);
    image.SetMaskColour(255, 0, 255);
    return wxBitmap(image);
}

// Encodes in memory, without a file. The string is first sized to the stream's length, because
// CopyTo fills a buffer that must already exist.
std::string Encoded(wxImage const& image, wxBitmapType type) {
    wxMemoryOutputStream out;
    image.SaveFile(out, type);
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

std::string AttachmentName(wxXmlNode* node, wxString const& attachment) {
    for (wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetName() == attachment) return std::string(child->GetAttribute("name").utf8_str());
    }
    return "<none>";
}

TEST(ZipResources, TheIdGeneratorCountsFromZero) {
    CIdGenerator ids;
    // GetLastID gives the number that the next GetNextId will hand out, not the one handed out
    // last: 0 at the start, and 2 once 0 and 1 are gone. Reading it does not advance the counter.
    EXPECT_EQ(0, ids.GetLastID());
    EXPECT_EQ(0, ids.GetNextId());
    EXPECT_EQ(1, ids.GetNextId());
    EXPECT_EQ(2, ids.GetLastID());
}

TEST(ZipResources, EntriesAreNumberedAcrossKindsInWriteOrder) {
    wxXmlNode page(wxXML_ELEMENT_NODE, "document");
    // A node built with a parent becomes that parent's child and is deleted with it, so these raw
    // pointers need no delete and stay valid as long as page does.
    wxXmlNode* picture = new wxXmlNode(&page, wxXML_ELEMENT_NODE, "image");
    wxXmlNode* text = new wxXmlNode(&page, wxXML_ELEMENT_NODE, "text");
    wxXmlNode* masked = new wxXmlNode(&page, wxXML_ELEMENT_NODE, "image");
    wxXmlNode* alpha = new wxXmlNode(&page, wxXML_ELEMENT_NODE, "image");
    wxBitmap opaque = Opaque(), withMask = WithMask(), withAlpha = WithAlpha();
    wxRichTextBuffer buffer;
    buffer.AddParagraph("zipped text");
    std::string bytes = WriteZip([&](CZipResources& writer, wxZipOutputStream&) {
        EXPECT_FALSE(writer.GetNoPression());
        EXPECT_FALSE(writer.GetReduceResources());
        // The .png in the source path does not decide the format here: AddBitmap still stores this
        // opaque bitmap as image0.jpg. AddPicture does take the extension into account, as a later
        // test shows.
        writer.AddBitmap(picture, "attachment-bitmap", &opaque, wxFileName("/somewhere/else.png"));
        writer.AddRichText(text, "attachment-richtextbuffer", &buffer);
        // A mask or an alpha channel would be lost in a JPEG, so these two bitmaps become PNG
        // entries. Their numbers continue after the text's: 2 and 3.
        writer.AddBitmap(masked, "attachment-bitmap", &withMask, wxFileName());
        writer.AddBitmap(alpha, "attachment-bitmap", &withAlpha, wxFileName());
    });
    EXPECT_EQ("image0.jpg", AttachmentName(picture, "attachment-bitmap"));
    EXPECT_EQ("text1.xml", AttachmentName(text, "attachment-richtextbuffer"));
    EXPECT_EQ("image2.png", AttachmentName(masked, "attachment-bitmap"));
    EXPECT_EQ("image3.png", AttachmentName(alpha, "attachment-bitmap"));

    // The archive as other programs see it.
    CScratchFolder folder;
    ASSERT_TRUE(folder.ok());
    std::string zipPath = folder.file("resources.zip");
    std::ofstream(zipPath, std::ios::binary) << bytes;
    std::string listing = ToolOutput({"unzip", "-l", zipPath}, folder);
    ASSERT_FALSE(listing.empty()) << "unzip is missing or failed";
    std::vector<std::string> const names = {"image0.jpg", "text1.xml", "image2.png", "image3.png"};
    // Each name must stand further down the listing than the one before, which proves the write
    // order. Zero works as the start because unzip prints its header lines before the first entry.
    size_t last = 0;
    for (std::string const& name : names) {
        size_t at = listing.find(name);
        ASSERT_NE(std::string::npos, at) << name;
        EXPECT_GT(at, last) << name;
        last = at;
    }
    std::string root = zipPath.substr(0, zipPath.rfind('/'));
    for (std::string const& name : names) folder.file(name);
    // With -o unzip overwrites without asking, so the test cannot hang on a prompt.
    ASSERT_EQ(0, runTool({"unzip", "-q", "-o", zipPath, "-d", root}));
    // Each picture is of its kind by its signature, as any reader takes it
    // (not by what an installed ImageMagick's identify says of it, whose
    // wording may change with its version).
    for (char const* image : {"image0.jpg", "image2.png", "image3.png"}) {
        std::ifstream in(root + "/" + image, std::ios::binary);
        std::string const start(std::istreambuf_iterator<char>(in), {});
        // Character 7 of "image0.jpg" is the first letter of the extension, so 'j' selects the
        // three JPEG bytes and anything else the eight PNG bytes. The names must keep a one-digit
        // number for this to hold.
        std::string const signature = image[7] == 'j' ? std::string("\xFF\xD8\xFF", 3) : std::string("\x89PNG\r\n\x1A\n", 8);
        EXPECT_EQ(signature, start.substr(0, signature.size())) << image;
    }
    EXPECT_EQ(0, runTool({"xmllint", "--noout", root + "/text1.xml"}));
}

TEST(ZipResources, NoCompressionStoresPngAndEveryAddIsAnEntry) {
    wxXmlNode page(wxXML_ELEMENT_NODE, "document");
    wxXmlNode* first = new wxXmlNode(&page, wxXML_ELEMENT_NODE, "image");
    wxXmlNode* second = new wxXmlNode(&page, wxXML_ELEMENT_NODE, "image");
    wxBitmap opaque = Opaque();
    std::string bytes = WriteZip([&](CZipResources& writer, wxZipOutputStream&) {
        // Without compression even an opaque bitmap goes in as PNG, where the default would be
        // JPEG. Adding the same bitmap twice through AddBitmap gives two entries, image0.png and
        // image1.png.
        writer.SetNoCompression(true);
        writer.SetReduceResources(true);
        EXPECT_TRUE(writer.GetNoPression());
        EXPECT_TRUE(writer.GetReduceResources());
        writer.AddBitmap(first, "attachment-bitmap", &opaque, wxFileName());
        writer.AddBitmap(second, "attachment-bitmap", &opaque, wxFileName());
    });
    EXPECT_EQ("image0.png", AttachmentName(first, "attachment-bitmap"));
    EXPECT_EQ("image1.png", AttachmentName(second, "attachment-bitmap"));
    CZipReader reader(bytes);
    EXPECT_EQ(2, reader.catalogue().GetEntryCount());
    // Reduced or not, the image keeps its size.
    wxFileName file;
    std::unique_ptr<wxBitmap> back(reader.catalogue().GetBitmapEntry(second, "attachment-bitmap", file));
    ASSERT_TRUE(back);
    EXPECT_EQ(wxSize(8, 6), back->GetSize());
    // PNG is lossless, so the blue value must be exactly 220; the JPEG test below has to allow a
    // tolerance.
    EXPECT_EQ(220, back->ConvertToImage().GetBlue(2, 2));
}

// The counter belongs to one writer and is not shared by the process: both rounds get text0.xml,
// where a shared counter would give text1.xml in the second.
TEST(ZipResources, EachWriterStartsAtZero) {
    for (int run = 0; run < 2; ++run) {
        wxXmlNode node(wxXML_ELEMENT_NODE, "text");
        wxRichTextBuffer buffer;
        WriteZip([&](CZipResources& writer, wxZipOutputStream&) {
            writer.AddRichText(&node, "attachment-richtextbuffer", &buffer);
        });
        EXPECT_EQ("text0.xml", AttachmentName(&node, "attachment-richtextbuffer"));
    }
}

TEST(ZipResources, ImagesReadBackByTheirAttachment) {
    wxXmlNode page(wxXML_ELEMENT_NODE, "document");
    wxXmlNode* jpeg = new wxXmlNode(&page, wxXML_ELEMENT_NODE, "image");
    wxXmlNode* png = new wxXmlNode(&page, wxXML_ELEMENT_NODE, "image");
    wxBitmap opaque = Opaque(), withAlpha = WithAlpha();
    std::string bytes = WriteZip([&](CZipResources& writer, wxZipOutputStream&) {
        writer.AddBitmap(jpeg, "attachment-bitmap", &opaque, wxFileName());
        writer.AddBitmap(png, "attachment-bitmap", &withAlpha, wxFileName());
    });
    CZipReader reader(bytes);
    // The file name is an output as well. A successful read clears it, so the path given here is
    // gone afterwards, while a node without an attachment leaves it as it was.
    wxFileName file("/kept/by/the/caller.png");
    // The attachment's element name is matched without regard to case, unlike the entry names in
    // the archive.
    std::unique_ptr<wxBitmap> fromJpeg(reader.catalogue().GetBitmapEntry(jpeg, "ATTACHMENT-BITMAP", file));
    ASSERT_TRUE(fromJpeg);
    EXPECT_EQ(wxSize(8, 6), fromJpeg->GetSize());
    // JPEG changes colours slightly, so green may be up to 8 away from 120.
    EXPECT_NEAR(120, fromJpeg->ConvertToImage().GetGreen(3, 3), 8);
    EXPECT_FALSE(file.IsOk());
    std::unique_ptr<wxBitmap> fromPng(reader.catalogue().GetBitmapEntry(png, "attachment-bitmap", file));
    ASSERT_TRUE(fromPng);
    EXPECT_EQ(40, fromPng->ConvertToImage().GetAlpha(1, 1));

    // No attachment child: null, and the file name stays.
    wxXmlNode bare(wxXML_ELEMENT_NODE, "image");
    wxFileName kept("/kept.png");
    EXPECT_EQ(nullptr, reader.catalogue().GetBitmapEntry(&bare, "attachment-bitmap", kept));
    EXPECT_EQ("/kept.png", kept.GetFullPath());
    // A child without a name, or naming an entry that is not there.
    std::unique_ptr<wxXmlNode> nameless(new wxXmlNode(wxXML_ELEMENT_NODE, "image"));
    // The constructor hangs the new node under nameless, which deletes it; the unused result of
    // new is not a leak.
    new wxXmlNode(nameless.get(), wxXML_ELEMENT_NODE, "attachment-bitmap");
    EXPECT_EQ(nullptr, reader.catalogue().GetBitmapEntry(nameless.get(), "attachment-bitmap", kept));
    EXPECT_EQ(nullptr, reader.catalogue().GetBitmapEntry(Attached("attachment-bitmap", "image9.png").get(),
                                                         "attachment-bitmap", kept));
}

// The bytes are valid JPEG in all entries but the .bmp, so a failure comes from the extension.
// "PIC0.JPG" shows that its case does not matter, "jpeg" and "gif" are not accepted, and
// "pic5.png" fails because the PNG decoder is given JPEG data.
TEST(ZipResources, TheExtensionChoosesTheDecoder) {
    wxImage image(5, 3);
    image.SetRGB(wxRect(0, 0, 5, 3), 200, 10, 10);
    std::string jpeg = Encoded(image, wxBITMAP_TYPE_JPEG);
    std::string bytes = WriteZip([&](CZipResources&, wxZipOutputStream& zip) {
        PutRaw(zip, "PIC0.JPG", jpeg);
        PutRaw(zip, "pic1.jpeg", jpeg);
        PutRaw(zip, "pic2.bmp", Encoded(image, wxBITMAP_TYPE_BMP));
        PutRaw(zip, "pic3.gif", jpeg);
        PutRaw(zip, "pic4", jpeg);
        PutRaw(zip, "pic5.png", jpeg);
    });
    CZipReader reader(bytes);
    struct SCase {
        char const* entry;
        bool decodes;
    };
    for (SCase c : {SCase{"PIC0.JPG", true}, SCase{"pic1.jpeg", false}, SCase{"pic2.bmp", true},
                    SCase{"pic3.gif", false}, SCase{"pic4", false}, SCase{"pic5.png", false}}) {
        SCOPED_TRACE(c.entry);
        wxFileName file;
        // The node from Attached is a temporary that lives until the end of this whole expression,
        // long enough for the pointer taken from it.
        std::unique_ptr<wxBitmap> bitmap(
            reader.catalogue().GetBitmapEntry(Attached("attachment-bitmap", c.entry).get(), "attachment-bitmap", file));
        EXPECT_EQ(c.decodes, bitmap != nullptr);
        if (bitmap) { EXPECT_EQ(wxSize(5, 3), bitmap->GetSize()); }
    }
}

// A leading "/" or "./" is dropped from the name asked for, and a leading "/" also from the name
// in the archive: "/lead.txt" is found as "lead.txt", and "plain.txt" as "/plain.txt". Case is
// kept, so "image0.png" does not find "Image0.png".
TEST(ZipResources, LookupIsExactAfterLeadingSlashesGo) {
    std::string bytes = WriteZip([&](CZipResources&, wxZipOutputStream& zip) {
        PutRaw(zip, "Image0.png", "a");
        PutRaw(zip, "/lead.txt", "b");
        PutRaw(zip, "twice.txt", "first");
        PutRaw(zip, "twice.txt", "second");
        PutRaw(zip, "plain.txt", "c");
    });
    CZipReader reader(bytes);
    CZipCatalogue& catalogue = reader.catalogue();
    EXPECT_NE(nullptr, catalogue.FindEntry("Image0.png"));
    EXPECT_EQ(nullptr, catalogue.FindEntry("image0.png"));
    EXPECT_NE(nullptr, catalogue.FindEntry("lead.txt"));
    EXPECT_NE(nullptr, catalogue.FindEntry("./lead.txt"));
    EXPECT_NE(nullptr, catalogue.FindEntry("/plain.txt"));
    EXPECT_EQ(catalogue.FindEntry("plain.txt"), catalogue.FindEntry("./plain.txt"));
    EXPECT_EQ(nullptr, catalogue.FindEntry("missing.txt"));
    // Of two equal names the later answers; both count.
    EXPECT_EQ(5, catalogue.GetEntryCount());
    // Indexes follow the write order from 0, so the second "twice.txt" is entry 3. Index 5, one
    // past the last of five, gives null.
    EXPECT_EQ(catalogue.GetEntry(3), catalogue.FindEntry("twice.txt"));
    EXPECT_TRUE(catalogue.OpenEntry("twice.txt"));
    EXPECT_EQ("plain.txt", catalogue.GetEntry(4)->GetName());
    EXPECT_EQ(nullptr, catalogue.GetEntry(5));
    EXPECT_FALSE(catalogue.OpenEntry("missing.txt"));
}

// The two sizes tell the entries apart: a width of 6 means the content came from the later one,
// not just its directory record.
TEST(ZipResources, TheLaterOfTwoEqualNamesIsRead) {
    wxImage small(2, 2), large(6, 6);
    std::string bytes = WriteZip([&](CZipResources&, wxZipOutputStream& zip) {
        PutRaw(zip, "pic.png", Encoded(small, wxBITMAP_TYPE_PNG));
        PutRaw(zip, "pic.png", Encoded(large, wxBITMAP_TYPE_PNG));
    });
    CZipReader reader(bytes);
    wxFileName file;
    std::unique_ptr<wxBitmap> bitmap(
        reader.catalogue().GetBitmapEntry(Attached("attachment-bitmap", "pic.png").get(), "attachment-bitmap", file));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(6, bitmap->GetWidth());
}

// An archive without entries still opens, and lookups in it give null instead of failing.
TEST(ZipResources, AnEmptyArchiveAnswersNothing) {
    CZipReader reader(WriteZip([](CZipResources&, wxZipOutputStream&) {}));
    EXPECT_EQ(0, reader.catalogue().GetEntryCount());
    EXPECT_EQ(nullptr, reader.catalogue().FindEntry("image0.png"));
    EXPECT_EQ(nullptr, reader.catalogue().GetRichTextEntry(Attached("attachment-richtextbuffer", "text0.xml").get(),
                                                           "attachment-richtextbuffer"));
}

// The smaller of the two side ratios scales both sides, so the proportions stay. For 400 x 200 in
// a box of 100 x 20 the ratios are 0.25 and 0.1, and 0.1 gives 40 x 20. Smaller pictures are
// enlarged, 50 x 50 to 100 x 100, and a box of -1 x -1 means no scaling.
TEST(ZipResources, ScaledReadsFitTheBox) {
    std::string bytes = WriteZip([&](CZipResources&, wxZipOutputStream& zip) {
        PutRaw(zip, "wide.png", Encoded(wxImage(400, 200), wxBITMAP_TYPE_PNG));
        PutRaw(zip, "square.png", Encoded(wxImage(50, 50), wxBITMAP_TYPE_PNG));
        PutRaw(zip, "other.tif", Encoded(wxImage(50, 50), wxBITMAP_TYPE_PNG));
    });
    CZipReader reader(bytes);
    struct SCase {
        char const* entry;
        wxSize box;
        wxSize result;
    };
    for (SCase c : {SCase{"wide.png", wxSize(100, 100), wxSize(100, 50)},
                    SCase{"square.png", wxSize(100, 100), wxSize(100, 100)},
                    SCase{"wide.png", wxSize(-1, -1), wxSize(400, 200)},
                    SCase{"wide.png", wxSize(100, 20), wxSize(40, 20)}}) {
        SCOPED_TRACE(c.entry);
        ASSERT_TRUE(reader.catalogue().OpenEntry(c.entry));
        std::unique_ptr<wxBitmap> bitmap(reader.catalogue().GetBitmapEntry(c.entry, c.box));
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(c.result, bitmap->GetSize());
    }
    // The entry exists and opens, and its bytes are a valid PNG, so the null that follows is due
    // to the .tif extension.
    ASSERT_TRUE(reader.catalogue().OpenEntry("other.tif"));
    EXPECT_EQ(nullptr, reader.catalogue().GetBitmapEntry("other.tif", wxSize(10, 10)));
    int w = 0, h = 0;
    // The box comes first, then the picture's size. For 3 x 1 in 30 x 30 the ratios are 10 and 30,
    // so the result is 30 x 10.
    CZipCatalogue::ScaleSizes(wxSize(30, 30), wxSize(3, 1), w, h);
    EXPECT_EQ(30, w);
    EXPECT_EQ(10, h);
    CZipCatalogue::ScaleSizes(wxSize(30, 30), wxSize(1, 3), w, h);
    EXPECT_EQ(10, w);
    EXPECT_EQ(30, h);
}

// The image with its header's width and height replaced.
std::string Oversized(wxBitmapType type) {
    std::string bytes = Encoded(wxImage(4, 4), type);
    // Writes the low 16 bits of v in the byte order the format needs: 10000 is 0x2710, stored as
    // 27 10 for PNG and as 10 27 for BMP.
    auto put16 = [&bytes](size_t at, unsigned v, bool bigEndian) {
        bytes[at] = static_cast<char>(bigEndian ? v >> 8 : v & 0xFF);
        bytes[at + 1] = static_cast<char>(bigEndian ? v & 0xFF : v >> 8);
    };
    if (type == wxBITMAP_TYPE_PNG) {
        // IHDR: 10000 × 10000.
        for (size_t at : {16u, 20u}) {
            // Width is at 16 and height at 20, after the 8-byte signature and the chunk's length
            // and type. Both are four bytes, big-endian, so the upper half is zeroed and the lower
            // half takes the value.
            put16(at, 0, true);
            put16(at + 2, 10000, true);
        }
    } else if (type == wxBITMAP_TYPE_BMP) {
        // BMP keeps width at 18 and height at 22 as four little-endian bytes. Writing the lower
        // two is enough, since the upper two are already zero for a 4 x 4 image.
        put16(18, 10000, false);
        put16(22, 10000, false);
    } else {
        // FF C0 starts the baseline frame header. Two length bytes and one precision byte follow
        // the marker, which puts the height at 5 and the width at 7 from its start.
        size_t sof = bytes.find("\xFF\xC0");
        if (sof != std::string::npos) {
            put16(sof + 5, 65000, true);
            put16(sof + 7, 65000, true);
        }
    }
    return bytes;
}

TEST(ZipResources, ImagesLargerThanAllowedReadAsMissing) {
    std::string bytes = WriteZip([&](CZipResources&, wxZipOutputStream& zip) {
        PutRaw(zip, "big.png", Oversized(wxBITMAP_TYPE_PNG));
        PutRaw(zip, "big.bmp", Oversized(wxBITMAP_TYPE_BMP));
        PutRaw(zip, "big.jpg", Oversized(wxBITMAP_TYPE_JPEG));
        PutRaw(zip, "fine.jpg", Encoded(wxImage(4, 4), wxBITMAP_TYPE_JPEG));
    });
    // Oversized returns a JPEG unchanged if it finds no frame header, so this makes sure that the
    // patch took hold. 65000 is FD E8. The length 9 is passed because the pattern contains a zero
    // byte, where a plain C string would end.
    ASSERT_NE(std::string::npos, Oversized(wxBITMAP_TYPE_JPEG).find("\xFF\xC0\x00\x11\x08\xFD\xE8\xFD\xE8", 0, 9));
    CZipReader reader(bytes);
    for (char const* entry : {"big.png", "big.bmp", "big.jpg"}) {
        SCOPED_TRACE(entry);
        wxFileName file;
        EXPECT_EQ(nullptr, reader.catalogue().GetBitmapEntry(Attached("attachment-bitmap", entry).get(),
                                                             "attachment-bitmap", file));
        // The scaled read is a second way to the same bytes and must refuse them too. Opening
        // succeeds, so the null is not that of a missing entry.
        ASSERT_TRUE(reader.catalogue().OpenEntry(entry));
        EXPECT_EQ(nullptr, reader.catalogue().GetBitmapEntry(entry, wxSize(10, 10)));
    }
    wxFileName file;
    // An unpatched JPEG from the same encoder and archive is the counter-check: the nulls above
    // come from the claimed sizes.
    std::unique_ptr<wxBitmap> fine(
        reader.catalogue().GetBitmapEntry(Attached("attachment-bitmap", "fine.jpg").get(), "attachment-bitmap", file));
    EXPECT_TRUE(fine);
}

long PeakKiB() {
    // Linux gives ru_maxrss in KiB. It is a high-water mark that does not fall when memory is
    // freed, so even a brief allocation shows once its pages have been touched.
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Decodes the bytes in a child process: whether the result was valid
// (exit 0) or not (exit 1), and 2 when the child's peak memory grew by
// 10 MiB or more.
int DecodedInChild(std::string const& bytes, wxBitmapType type = wxBITMAP_TYPE_JPEG) {
    // A forked child starts with its own resource counters, so a peak reached by earlier tests
    // cannot hide the growth measured here. A crash in the decoder also ends only the child.
    pid_t const child = fork();
    if (child == 0) {
        long const before = PeakKiB();
        bool const valid = CZipCatalogue::DecodeImage(std::vector<char>(bytes.begin(), bytes.end()), type).IsOk();
        // _exit skips the exit handlers and the buffered output inherited from the test process,
        // which would otherwise run or appear twice. Growth is checked first, so 2 is returned
        // even for a valid image.
        _exit(PeakKiB() - before >= 10 * 1024 ? 2 : valid ? 0 : 1);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    // A child killed by a signal gives -1, which matches none of the expected results, so a crash
    // fails the test.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ZipResources, AJpegSizeIsReadAsLibjpegReadsItOrTheJpegIsRefused) {
    std::string const plain = Encoded(Opaque(16, 12).ConvertToImage(), wxBITMAP_TYPE_JPEG);
    size_t const sof = plain.find("\xFF\xC0");
    ASSERT_NE(std::string::npos, sof);
    // One stray byte before the frame marker: libjpeg passes over it.
    std::string const stray = plain.substr(0, sof) + std::string(1, '\0') + plain.substr(sof);
    // The same with a frame header claiming 20000 x 20000 (1.2 GB decoded).
    std::string huge = stray;
    // The stray byte has moved the marker to sof + 1, so height and width start at sof + 6. 4E 20
    // is 20000, and 20000 x 20000 pixels of three bytes are the 1.2 GB.
    huge.replace(sof + 6, 4, std::string("\x4E\x20\x4E\x20", 4));
    // Stray bytes, 0xFF fill bytes and a stuffed zero before the marker.
    std::string noisy = huge.substr(0, sof) + std::string("\x17\xFF\x00\xFF\xFF", 5) + huge.substr(sof + 1);
    // Cut before the frame header: no size to be had.
    std::string const cut = plain.substr(0, sof);

    // Stray bytes alone must not lead to a refusal: this JPEG has its true size and still has to
    // decode to 16 x 12.
    wxImage const read = CZipCatalogue::DecodeImage(std::vector<char>(stray.begin(), stray.end()), wxBITMAP_TYPE_JPEG);
    ASSERT_TRUE(read.IsOk());
    EXPECT_EQ(wxSize(16, 12), read.GetSize());
    // The result has to be 1, not 2: the picture is refused without the memory for its claimed
    // size having been used.
    EXPECT_EQ(1, DecodedInChild(huge));
    EXPECT_EQ(1, DecodedInChild(noisy));
    EXPECT_EQ(1, DecodedInChild(cut));
    EXPECT_EQ(0, DecodedInChild(plain));
    // The same through an archive's attachment.
    std::string bytes = WriteZip([&](CZipResources&, wxZipOutputStream& zip) { PutRaw(zip, "huge.jpg", huge); });
    CZipReader reader(bytes);
    wxFileName file;
    std::unique_ptr<wxXmlNode> const node = Attached("attachment-bitmap", "huge.jpg");
    EXPECT_EQ(nullptr, reader.catalogue().GetBitmapEntry(node.get(), "attachment-bitmap", file));
}

using picturetest::Be32;
using picturetest::PngChunk;

TEST(ZipResources, APngChunkRunningPastItsBytesIsRefusedBeforeLibpngAllocatesIt) {
    std::string const png = Encoded(Opaque(16, 12).ConvertToImage(), wxBITMAP_TYPE_PNG);
    // The signature takes 8 bytes and the IHDR chunk 25: length 4, type 4, data 13 and checksum 4.
    // New chunks can be inserted at this point without touching the header.
    size_t const afterHeader = 8 + 25;
    ASSERT_EQ(std::string("IHDR"), png.substr(12, 4));
    std::string const text = PngChunk("tEXt", std::string("Comment\0a picture", 17));
    // The 57 bytes of libpng's own test files: a chunk declaring 1 GiB, four
    // bytes of it, and IEND.
    auto huge = [&](char const* type) {
        // 1 GiB is still a length that the PNG format permits, so it can be recognised as wrong
        // only by comparing it with the bytes that are really there.
        return png.substr(0, afterHeader) + Be32(1u << 30) + type + std::string(4, '\0') + PngChunk("IEND", "");
    };
    struct {
        char const* what;
        std::string bytes;
        // The exit code expected of DecodedInChild: 0 for decoded, 1 for refused. A 2 would mean
        // that the declared length had cost memory.
        int decoded;
    } const cases[] = {
        {"plain", png, 0},
        {"with a text chunk", png.substr(0, afterHeader) + text + png.substr(afterHeader), 0},
        {"1 GiB tEXt", huge("tEXt"), 1},
        {"1 GiB zTXt", huge("zTXt"), 1},
        {"1 GiB iTXt", huge("iTXt"), 1},
        {"1 GiB sPLT", huge("sPLT"), 1},
        {"IDAT cut short", png.substr(0, png.size() - 20), 1},
    };
    // 33 bytes up to the end of IHDR, 12 of the broken chunk and 12 of IEND. The index 2 is the
    // first of the 1 GiB cases, so the order of the table matters here.
    ASSERT_EQ(57u, cases[2].bytes.size());
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.decoded, DecodedInChild(c.bytes, wxBITMAP_TYPE_PNG));
        // With wxBITMAP_TYPE_ANY the format is detected from the bytes instead of being given, and
        // the outcome must be the same.
        EXPECT_EQ(c.decoded, DecodedInChild(c.bytes, wxBITMAP_TYPE_ANY));
    }
    // The same through an archive's attachment.
    std::string bytes = WriteZip([&](CZipResources&, wxZipOutputStream& zip) { PutRaw(zip, "huge.png", huge("tEXt")); });
    CZipReader reader(bytes);
    wxFileName file;
    std::unique_ptr<wxXmlNode> const node = Attached("attachment-bitmap", "huge.png");
    EXPECT_EQ(nullptr, reader.catalogue().GetBitmapEntry(node.get(), "attachment-bitmap", file));
}

// Sets the uncompressed size that the central directory and the local
// headers give every entry.
void DeclareSize(std::string& zip, uint32_t size) {
    // The uncompressed size lies 24 bytes into a central directory record but 22 into a local
    // header, so each signature has its own offset.
    std::pair<std::string, size_t> const fields[] = {{"PK\x01\x02", 24}, {"PK\x03\x04", 22}};
    for (auto const& [magic, field] : fields) {
        for (size_t at = zip.find(magic); at != std::string::npos; at = zip.find(magic, at + 4)) {
            // Zip numbers are little-endian: 300 MiB is 0x12C00000 and is written as 00 00 C0 12.
            for (int i = 0; i < 4; ++i) zip[at + field + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
        }
    }
}

TEST(ZipResources, EntriesDeclaringMoreThanAllowedReadAsMissing) {
    wxXmlNode text(wxXML_ELEMENT_NODE, "text");
    wxXmlNode picture(wxXML_ELEMENT_NODE, "image");
    wxRichTextBuffer buffer;
    buffer.AddParagraph("declared too large");
    wxBitmap opaque = Opaque();
    std::string bytes = WriteZip([&](CZipResources& writer, wxZipOutputStream& zip) {
        // Level 0 turns deflating off. DeclareSize later changes only the uncompressed size, so
        // the field for the compressed size goes on giving the real number of bytes.
        zip.SetLevel(0);
        writer.AddRichText(&text, "attachment-richtextbuffer", &buffer);
        writer.AddBitmap(&picture, "attachment-bitmap", &opaque, wxFileName());
    });
    {
        // The unpatched archive has to give the text back first; otherwise the null after patching
        // could have some other cause.
        CZipReader honest(bytes);
        std::unique_ptr<wxRichTextBuffer> read(honest.catalogue().GetRichTextEntry(&text, "attachment-richtextbuffer"));
        ASSERT_TRUE(read);
    }
    DeclareSize(bytes, 300u * 1024 * 1024);
    CZipReader reader(bytes);
    ASSERT_EQ(2, reader.catalogue().GetEntryCount());
    // The catalogue reports the size the archive declares, not the number of bytes present, so the
    // check on it can be made before anything is read.
    EXPECT_GT(reader.catalogue().GetEntry(0)->GetSize(), 256LL * 1024 * 1024);
    EXPECT_EQ(nullptr, reader.catalogue().GetRichTextEntry(&text, "attachment-richtextbuffer"));
    wxFileName file;
    EXPECT_EQ(nullptr, reader.catalogue().GetBitmapEntry(&picture, "attachment-bitmap", file));
}

TEST(ZipResources, RichTextsReadBackWithTheSkinsBasicStyle) {
    wxXmlNode text(wxXML_ELEMENT_NODE, "text");
    wxXmlNode broken(wxXML_ELEMENT_NODE, "text");
    std::unique_ptr<wxRichTextBuffer> buffer(CSkinManager::getGlobalInstance()->CreateRichTextBuffer(nullptr));
    buffer->Clear();
    // The leading blank, the accented letter and the ampersand are what an XML round trip may lose
    // or damage: whitespace, encoding and escaping.
    AddRun(AddParagraph(*buffer), " leading blank");
    AddRun(AddParagraph(*buffer), wxString::FromUTF8("caf\xC3\xA9 & more"));
    buffer->UpdateRanges();
    std::string bytes = WriteZip([&](CZipResources& writer, wxZipOutputStream& zip) {
        writer.AddRichText(&text, "attachment-richtextbuffer", buffer.get());
        PutRaw(zip, "broken.xml", "<richtext><paragraphlayout>");
    });
    CZipReader reader(bytes);
    std::unique_ptr<wxRichTextBuffer> read(reader.catalogue().GetRichTextEntry(&text, "ATTACHMENT-RICHTEXTBUFFER"));
    ASSERT_TRUE(read);
    EXPECT_EQ(buffer->GetText(), read->GetText());
    // A text that has just been read already counts as changed.
    EXPECT_TRUE(read->IsDirty());
    // Comparing the saved XML also covers paragraphs and styles, which GetText leaves out.
    EXPECT_EQ(SaveXml(*buffer), SaveXml(*read));
    EXPECT_EQ(10, read->GetBasicStyle().GetFontSize());
    // A text that does not parse is still a buffer, an empty one.
    std::unique_ptr<wxRichTextBuffer> damaged(reader.catalogue().GetRichTextEntry(
        Attached("attachment-richtextbuffer", "broken.xml").get(), "attachment-richtextbuffer"));
    ASSERT_TRUE(damaged);
    EXPECT_EQ("", damaged->GetText());
    // This node was never given an attachment, hence the null. An attachment whose text does not
    // parse gives an empty buffer instead, as above.
    EXPECT_EQ(nullptr, reader.catalogue().GetRichTextEntry(&broken, "attachment-richtextbuffer"));
}

TEST(ZipResources, ImageChecksum) {
    zuvo::P<CZipResources> writer = zuvo::newObj<CZipResources>(nullptr);
    wxImage image(2, 1);
    image.SetRGB(0, 0, 1, 2, 3);
    image.SetRGB(1, 0, 4, 5, 6);
    // The sum of all colour bytes times 100000000, plus width times 10000, plus height: 1 + 2 + 3
    // + 4 + 5 + 6 = 21 gives 2100020001. Being a sum, it does not depend on the order of the
    // pixels, so different pictures of one size can share a value.
    EXPECT_EQ(21LL * 100000000 + 2 * 10000 + 1, writer->GetHashFromImage(image));
    image.SetAlpha();
    image.SetAlpha(0, 0, 10);
    image.SetAlpha(1, 0, 20);
    // Alpha bytes join the sum: 21 + 10 + 20 = 51. The result, 5100020001, no longer fits 32 bits,
    // hence the LL.
    EXPECT_EQ(51LL * 100000000 + 2 * 10000 + 1, writer->GetHashFromImage(image));
}

} // namespace

// ------------------------------------------------------------------ pictures kept as read

TEST(ZipResources, APictureReadIsWrittenBackByteForByte) {
    wxImage photo(24, 16);
    // Each channel has to fit a byte: x * 10 ends at 230 and y * 15 at 225, but x * y reaches 345
    // and is wrapped.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) photo.SetRGB(x, y, x * 10, y * 15, (x * y) % 256);
    std::string const jpeg = Encoded(photo, wxBITMAP_TYPE_JPEG);
    std::string const png = Encoded(photo, wxBITMAP_TYPE_PNG);
    std::string const archive = WriteZip([&](CZipResources&, wxZipOutputStream& zip) {
        PutRaw(zip, "image0.jpg", jpeg);
        PutRaw(zip, "image1.png", png);
        PutRaw(zip, "image2.jpg", "no picture at all");
    });
    CZipReader reader(archive);
    struct SCase {
        std::string entry;
        std::string bytes;
        bool decodes;
    } const cases[] = {{"image0.jpg", jpeg, true}, {"image1.png", png, true}, {"image2.jpg", "no picture at all", false}};
    std::vector<PictureRef> pictures;
    for (SCase const& c : cases) {
        std::unique_ptr<wxXmlNode> node = Attached("attachment-bitmap", c.entry);
        // This name is what the list of undecodable pictures shows in quotes, followed by the
        // entry's name in brackets.
        SetXmlProperty(node.get(), "name", wxString("pic-") + c.entry);
        // Unlike GetBitmapEntry, GetPicture gives an object even when the bytes are no picture. It
        // keeps them, so that they can be written again unchanged.
        PictureRef const picture = reader.catalogue().GetPicture(node.get(), "attachment-bitmap", wxFileName());
        ASSERT_NE(nullptr, picture) << c.entry;
        EXPECT_EQ(c.decodes, picture->Decodes()) << c.entry;
        ASSERT_TRUE(picture->HasBytes()) << c.entry;
        std::vector<char> bytes;
        ASSERT_TRUE(picture->ReadBytes(bytes));
        EXPECT_EQ(c.bytes, std::string(bytes.begin(), bytes.end())) << c.entry;
        pictures.push_back(picture);
    }
    EXPECT_EQ((std::vector<wxString>{"\"pic-image2.jpg\" (image2.jpg)"}), reader.catalogue().GetUndecodablePictures());

    // Written again: the bytes as they were, under their own kind, also with
    // the no-compression flag and for the picture that did not decode.
    for (bool noCompression : {false, true}) {
        // Declared outside the lambda because the names given to the nodes are read after the
        // archive is finished.
        std::vector<std::unique_ptr<wxXmlNode>> nodes;
        std::string const again = WriteZip([&](CZipResources& writer, wxZipOutputStream&) {
            writer.SetNoCompression(noCompression);
            for (size_t i = 0; i < pictures.size(); ++i) {
                nodes.emplace_back(new wxXmlNode(wxXML_ELEMENT_NODE, "image"));
                writer.AddPicture(nodes.back().get(), "attachment-bitmap", pictures[i], wxFileName());
            }
        });
        CZipReader back(again);
        for (size_t i = 0; i < pictures.size(); ++i) {
            // A new writer counts from 0 and the pictures are added in their first order, so
            // number and extension must both match the original entry's name.
            EXPECT_EQ(cases[i].entry, AttachmentName(nodes[i].get(), "attachment-bitmap"));
            std::vector<char> bytes;
            ASSERT_TRUE(back.catalogue().ReadEntry(wxString(cases[i].entry), bytes));
            EXPECT_EQ(cases[i].bytes, std::string(bytes.begin(), bytes.end())) << cases[i].entry;
        }
    }
}

TEST(ZipResources, NewPicturesFromALosslessSourceAreStoredLossless) {
    wxBitmap opaque = Opaque();
    wxXmlNode page(wxXML_ELEMENT_NODE, "document");
    // The bitmaps are opaque, so a PNG entry here follows from the type or the file name and not
    // from transparency. With neither, or with the JPEG type, the entry is a JPEG. The number in
    // each expected name is the case's position in the table.
    struct SCase {
        wxFileName file;
        int type;
        std::string entry;
    } const cases[] = {
        {wxFileName(), 0, "image0.jpg"},
        // Without a type, the file's extension tells.
        {wxFileName("/scans/page.png"), 0, "image1.png"},
        {wxFileName(), wxBITMAP_TYPE_PNG, "image2.png"},
        {wxFileName(), wxBITMAP_TYPE_GIF, "image3.png"},
        {wxFileName(), wxBITMAP_TYPE_TIFF, "image4.png"},
        {wxFileName(), wxBITMAP_TYPE_JPEG, "image5.jpg"},
    };
    std::vector<wxXmlNode*> nodes;
    WriteZip([&](CZipResources& writer, wxZipOutputStream&) {
        for (SCase const& c : cases) {
            nodes.push_back(new wxXmlNode(&page, wxXML_ELEMENT_NODE, "image"));
            // Pixels of their own each, a pixel apart: the same ones would be
            // one picture, and the same bytes written one entry.
            wxImage own = opaque.ConvertToImage();
            // The node is pushed first, so the size runs from 1 to 6 and the red value from 40 to
            // 240. A seventh case would give 280, which wraps to 24 in a byte and is still
            // different from the others.
            own.SetRGB(0, 0, static_cast<unsigned char>(40 * nodes.size()), 0, 0);
            writer.AddPicture(nodes.back(), "attachment-bitmap", CPicture::OfBitmap(wxBitmap(own), c.type), c.file);
        }
    });
    for (size_t i = 0; i < nodes.size(); ++i) EXPECT_EQ(cases[i].entry, AttachmentName(nodes[i], "attachment-bitmap"));
}
