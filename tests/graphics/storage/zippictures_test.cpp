// The pictures of one archive: each entry read once and kept as a picture of
// its bytes (deflated as the file holds it where that is less, without the
// zeros the earlier writer padded it with), looked at and not decoded, shared
// by every element that names it and by entries of the same content (as they
// are or deflated in any way); each distinct content, those of its rich texts
// included, takes its pixels from the budget of the file once, within a
// ceiling whatever the file's bytes. The writer stores each content once,
// stored or deflated, whichever takes fewer bytes, and never pads it.
#include <cstring>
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

#include "ZipTools.h"
#include "graphics/pictures/Picture.h"
#include "graphics/storage/ZipResources.h"
#include "graphics/text/XmlProperty.h"
#include "support/dense_pictures.h"
#include "support/picture_files.h"
#include "wxutil/MemoryOutput.h"
#include "wxutil/PictureInput.h"
#include "wxutil/WXString.h"
#include "zuvo/core/Errors.h"

using graphics::CPicture;
using graphics::CPictureBudget;
using graphics::CZipCatalogue;
using graphics::CZipResources;
using graphics::PictureRef;
using graphicstest::Attached;
using graphicstest::CZipReader;
using graphicstest::WriteZip;

namespace {

struct SEntry {
    std::string name;
    std::string bytes;
    // Stored as it is rather than deflated.
    bool stored = false;
};

std::string ZipOf(std::vector<SEntry> const& entries) {
    return WriteZip([&](CZipResources&, wxZipOutputStream& zip) {
        for (SEntry const& entry : entries) {
            auto* zipEntry = new wxZipEntry(entry.name);
            zipEntry->SetMethod(entry.stored ? wxZIP_METHOD_STORE : wxZIP_METHOD_DEFLATE);
            zip.PutNextEntry(zipEntry);
            zip.Write(entry.bytes.data(), entry.bytes.size());
        }
    });
}

// An entry of an archive as its directory gives it, with its bytes.
struct SListed {
    std::string name;
    int method = 0;
    unsigned long long inFile = 0;
    uint32_t crc = 0;
    std::string bytes;
};

std::vector<SListed> EntriesOf(std::string const& archive) {
    std::vector<SListed> entries;
    wxMemoryInputStream memory(archive.data(), archive.size());
    wxZipInputStream zip(memory);
    while (wxZipEntry* entry = zip.GetNextEntry()) {
        SListed read;
        read.name = std::string(entry->GetName().utf8_str());
        read.method = entry->GetMethod();
        read.inFile = static_cast<unsigned long long>(entry->GetCompressedSize());
        read.crc = entry->GetCrc();
        char buffer[65536];
        while (zip.Read(buffer, sizeof(buffer)).LastRead() > 0) read.bytes.append(buffer, zip.LastRead());
        entries.push_back(read);
        delete entry;
    }
    return entries;
}

PictureRef PictureOf(CZipCatalogue& catalogue, wxString const& entry) {
    return catalogue.GetPicture(Attached("attachment-bitmap", entry).get(), "attachment-bitmap", wxFileName());
}

std::string BytesOf(wxImage const& image, wxBitmapType type) {
    wxMemoryOutputStream out;
    image.SaveFile(out, type);
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

std::string Utf8(wxString const& text) {
    return std::string(text.utf8_str());
}

// A BMP in runs of 8192 x 8192 of its own colour (a few hundred kilobytes
// that deflate to a kilobyte).
std::string RunsBmpOf(uint32_t colour) {
    std::string bmp = picturetest::RunsBmp(8192, 8192);
    // The first colour of the table, at 54 bytes: blue, green, red.
    bmp[54] = static_cast<char>(colour & 0xFF);
    bmp[55] = static_cast<char>((colour >> 8) & 0xFF);
    bmp[56] = static_cast<char>((colour >> 16) & 0xFF);
    return bmp;
}

// A grey PNG of its own bytes whose header declares 8192 x 8192 pixels, its
// data a few bytes (it does not decode whole): a few dozen bytes.
std::string ClaimingPng(int seed) {
    std::string const header = picturetest::Be32(8192) + picturetest::Be32(8192) + std::string("\x08\0\0\0\0", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + picturetest::PngChunk("IHDR", header) +
           picturetest::PngChunk("IDAT", picturetest::Deflated(std::to_string(seed))) +
           picturetest::PngChunk("IEND", "");
}

} // namespace

// A file's pictures take at most PicturePixelsCeiling pixels whatever its
// bytes: 1,024 pictures of the largest size. Each picture counts once, as
// the pixels its header declares.
TEST(PictureBudget, TakesEachPictureOnceUpToTheCeilingWhateverTheFilesBytes) {
    CPictureBudget budget;
    EXPECT_EQ(1024ull * wxutil::MaxPicturePixels, budget.GetLimit());
    wxSize const largest(8192, 8192);
    for (uint64_t picture = 1; picture <= 1024; ++picture) ASSERT_TRUE(budget.Take(picture, largest)) << picture;
    EXPECT_EQ(budget.GetLimit(), budget.GetTaken());
    // Taken already: nothing more.
    EXPECT_TRUE(budget.Take(2, largest));
    EXPECT_FALSE(budget.Take(1025, wxSize(1, 1)));
    EXPECT_EQ(budget.GetLimit(), budget.GetTaken());
    EXPECT_EQ("would take the pictures of the file beyond 68719476736 pixels in all", budget.Beyond());
}

// Fifty elements naming one entry get one picture of its bytes, read once
// and not decoded; another entry of the same bytes is the same picture, and
// its pixels count once. A picture's bitmap by entry decodes it whole.
TEST(ZipCatalogue, AnEntryNamedManyTimesIsReadOnceAndShared) {
    std::string const png = picturetest::RgbaPng(300, 200);
    CZipReader reader(ZipOf({{"image0.png", png}, {"image1.png", png}, {"image2.png", picturetest::RgbaPng(30, 20)}}));
    std::vector<PictureRef> pictures;
    for (int n = 0; n < 50; ++n) pictures.push_back(PictureOf(reader.catalogue(), "image0.png"));
    pictures.push_back(PictureOf(reader.catalogue(), "image1.png"));
    ASSERT_NE(nullptr, pictures.front());
    for (PictureRef const& picture : pictures) EXPECT_EQ(pictures.front(), picture);
    PictureRef const other = PictureOf(reader.catalogue(), "image2.png");
    EXPECT_NE(pictures.front(), other);
    EXPECT_EQ(wxSize(300, 200), pictures.front()->GetSize());
    EXPECT_EQ(0, pictures.front()->GetDecodeCount());
    EXPECT_EQ(300ull * 200 + 30 * 20, reader.catalogue().GetPictureBudget().GetTaken());
    EXPECT_TRUE(reader.catalogue().GetUndecodablePictures().empty());
    wxFileName file;
    std::unique_ptr<wxBitmap> const bitmap(
        reader.catalogue().GetBitmapEntry(nullptr, "image0.png", wxBITMAP_TYPE_PNG, file));
    ASSERT_NE(nullptr, bitmap);
    EXPECT_EQ(wxSize(300, 200), bitmap->GetSize());
    EXPECT_EQ(1, pictures.front()->GetDecodeCount());
}

// A zip bomb of pictures: 1,025 distinct PNGs each declaring 8192 x 8192 in
// a few dozen bytes. The first 1,024 are taken, looked at and not decoded;
// the next refuses the archive by the picture's name, size and the limit,
// whichever way it is read (by an element, as a bitmap, in a text); the
// refusal stays. Bytes the reader does not take for a picture are kept and
// cost nothing.
TEST(ZipCatalogue, PicturesBeyondTheCeilingRefuseTheFileByName) {
    std::vector<SEntry> entries;
    for (int n = 0; n < 1024; ++n) entries.push_back({"image" + std::to_string(n) + ".png", ClaimingPng(n)});
    entries.push_back({"image1024.png", ClaimingPng(1024)});
    entries.push_back({"image1025.jpg", "no picture at all"});
    std::string const text = "<?xml version=\"1.0\"?><richtext><paragraphlayout><paragraph><text>a</text>"
                             "<image imagetype=\"15\"><data>" +
                             picturetest::Hex(ClaimingPng(1024)) +
                             "</data></image></paragraph></paragraphlayout></richtext>";
    entries.push_back({"text1026.xml", text});
    std::string const archive = ZipOf(entries);
    ASSERT_LT(archive.size(), 512u * 1024);
    std::string const beyond = CPictureBudget().Beyond();
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        CZipReader reader(archive);
        reader.catalogue().SetXmlBudgetOfFile();
        PictureRef const kept = PictureOf(reader.catalogue(), "image1025.jpg");
        ASSERT_NE(nullptr, kept);
        EXPECT_FALSE(kept->Decodes());
        for (int n = 0; n < 1024; ++n) {
            PictureRef const picture = PictureOf(reader.catalogue(), "image" + std::to_string(n) + ".png");
            ASSERT_NE(nullptr, picture);
            ASSERT_TRUE(picture->Decodes());
            EXPECT_EQ(0, picture->GetDecodeCount());
        }
        std::string const expected = "The picture \"image1024.png\" of 8192 x 8192 pixels " + beyond + ".";
        try {
            if (way == 0) {
                PictureOf(reader.catalogue(), "image1024.png");
            } else if (way == 1) {
                wxFileName file;
                delete reader.catalogue().GetBitmapEntry(nullptr, "image1024.png", wxBITMAP_TYPE_PNG, file);
            } else {
                std::unique_ptr<wxRichTextBuffer> read(
                    reader.catalogue().GetRichTextEntry(Attached("text", "text1026.xml").get(), "text"));
                ADD_FAILURE() << "the text's picture was taken";
                continue;
            }
            ADD_FAILURE() << "the picture beyond was taken";
        } catch (wxutil::CWXError const& error) {
            if (way < 2) {
                EXPECT_EQ(expected, Utf8(wxutil::toWXString(error.getText())));
                EXPECT_EQ("its picture \"image1024.png\" of 8192 x 8192 pixels " + beyond,
                          Utf8(reader.catalogue().GetRefusal()));
            } else {
                EXPECT_EQ("The text \"text1026.xml\" of the file holds a picture of 8192 x 8192 pixels that " +
                              beyond + ".",
                          Utf8(wxutil::toWXString(error.getText())));
            }
        }
        EXPECT_EQ(graphics::PicturePixelsCeiling, reader.catalogue().GetPictureBudget().GetTaken());
    }
}

// One content in two deflated forms (as a zip tool deflates an entry again,
// or two archives merged) and as it is in a text is one picture, counted
// once; the writer stores it once, in the first form it meets, and every
// element names that entry, so that the archive written opens as one
// picture again and writes the same entries.
TEST(ZipCatalogue, OneContentInTwoDeflatedFormsIsOnePictureCountedAndWrittenOnce) {
    std::string const bmp = RunsBmpOf(0x336699);
    std::string const text = "<?xml version=\"1.0\"?><richtext><paragraphlayout><paragraph><text>a</text>"
                             "<image imagetype=\"1\"><data>" +
                             picturetest::Hex(bmp) + "</data></image></paragraph></paragraphlayout></richtext>";
    std::string const archive = WriteZip([&](CZipResources&, wxZipOutputStream& zip) {
        int const levels[] = {9, 1};
        for (int n = 0; n < 2; ++n) {
            zip.SetLevel(levels[n]);
            auto* entry = new wxZipEntry("image" + std::to_string(n) + ".bmp");
            entry->SetMethod(wxZIP_METHOD_DEFLATE);
            zip.PutNextEntry(entry);
            zip.Write(bmp.data(), bmp.size());
        }
        zip.PutNextEntry("text2.xml");
        zip.Write(text.data(), text.size());
    });
    std::vector<SListed> const listed = EntriesOf(archive);
    ASSERT_EQ(3u, listed.size());
    ASSERT_NE(listed[0].inFile, listed[1].inFile) << "two deflated forms";
    ASSERT_LT(listed[0].inFile, bmp.size());
    ASSERT_LT(listed[1].inFile, bmp.size());
    std::string written = archive;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        CZipReader reader(written);
        reader.catalogue().SetXmlBudgetOfFile();
        PictureRef const first = PictureOf(reader.catalogue(), "image0.bmp");
        ASSERT_NE(nullptr, first);
        ASSERT_TRUE(first->Decodes());
        if (round == 0) {
            EXPECT_EQ(first, PictureOf(reader.catalogue(), "image1.bmp"));
        }
        wxString const textEntry = round == 0 ? "text2.xml" : "text1.xml";
        std::unique_ptr<wxRichTextBuffer> read(
            reader.catalogue().GetRichTextEntry(Attached("text", textEntry).get(), "text"));
        ASSERT_NE(nullptr, read);
        EXPECT_EQ(8192ull * 8192ull, reader.catalogue().GetPictureBudget().GetTaken());
        // Written again: an element for each entry, and the text.
        PictureRef const second = PictureOf(reader.catalogue(), round == 0 ? "image1.bmp" : "image0.bmp");
        wxXmlNode root(wxXML_ELEMENT_NODE, "root");
        std::string const again = WriteZip([&](CZipResources& store, wxZipOutputStream&) {
            for (PictureRef const& shown : {first, second})
                store.AddPicture(new wxXmlNode(&root, wxXML_ELEMENT_NODE, "image"), "attachment-bitmap", shown,
                                 wxFileName());
            store.AddRichText(new wxXmlNode(&root, wxXML_ELEMENT_NODE, "text"), "text", read.get());
        });
        std::vector<SListed> const entries = EntriesOf(again);
        ASSERT_EQ(2u, entries.size());
        EXPECT_EQ("image0.bmp", entries[0].name);
        EXPECT_EQ(bmp, entries[0].bytes);
        EXPECT_EQ("text1.xml", entries[1].name);
        int named = 0;
        for (wxXmlNode* node = root.GetChildren(); node != nullptr; node = node->GetNext()) {
            if (node->GetName() != "image") continue;
            wxString entry;
            graphics::GetXmlProperty(graphics::FindXmlChild(node, "attachment-bitmap"), "name", &entry);
            EXPECT_EQ("image0.bmp", Utf8(entry));
            ++named;
        }
        EXPECT_EQ(2, named);
        if (round == 1) {
            EXPECT_EQ(EntriesOf(written)[0].bytes, entries[0].bytes);
        }
        written = again;
    }
}

// Two pictures of pixels alike (two copies of one drawing, not sharing their
// pixels) are two pictures, which the writer encodes to the same bytes and
// stores once: both elements name the one entry.
TEST(ZipResources, PicturesEncodedToTheSameBytesAreStoredOnce) {
    wxImage drawing(64, 48, false);
    drawing.SetRGB(wxRect(0, 0, 64, 48), 250, 250, 250);
    drawing.SetRGB(wxRect(8, 8, 20, 10), 200, 20, 40);
    PictureRef const one = CPicture::OfBitmap(wxBitmap(drawing), wxBITMAP_TYPE_PNG);
    PictureRef const other = CPicture::OfBitmap(wxBitmap(drawing.Copy()), wxBITMAP_TYPE_PNG);
    ASSERT_NE(one, other);
    wxXmlNode root(wxXML_ELEMENT_NODE, "root");
    std::string const archive = WriteZip([&](CZipResources& store, wxZipOutputStream&) {
        for (PictureRef const& shown : {one, other, one})
            store.AddPicture(new wxXmlNode(&root, wxXML_ELEMENT_NODE, "image"), "attachment-bitmap", shown,
                             wxFileName());
    });
    std::vector<SListed> const entries = EntriesOf(archive);
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ("image0.png", entries[0].name);
    int named = 0;
    for (wxXmlNode* node = root.GetChildren(); node != nullptr; node = node->GetNext(), ++named) {
        wxString entry;
        graphics::GetXmlProperty(graphics::FindXmlChild(node, "attachment-bitmap"), "name", &entry);
        EXPECT_EQ("image0.png", Utf8(entry));
    }
    EXPECT_EQ(3, named);
}

// A picture entry that deflates well is kept as the file holds it, deflated:
// the picture takes about its bytes in the file, decodes from them, and is
// written again as they lie (the same deflated bytes, not inflated and
// deflated anew). One that deflate does not shrink is kept as it is, and
// the writer stores it: each entry takes the fewer bytes.
TEST(ZipCatalogue, APictureIsKeptAndWrittenAsTheFewerBytesOfItsFileOrItsDeflating) {
    wxImage flat(600, 400, false);
    flat.SetRGB(wxRect(0, 0, 600, 400), 30, 90, 200);
    flat.SetRGB(wxRect(100, 100, 200, 50), 250, 250, 0);
    std::string const bmp = BytesOf(flat, wxBITMAP_TYPE_BMP);
    // A PNG of noise, which deflate does not shrink.
    wxImage noise(320, 240, false);
    unsigned state = 7;
    for (size_t n = 0; n < size_t(320) * 240 * 3; ++n) {
        state = state * 1103515245u + 12345u;
        noise.GetData()[n] = static_cast<unsigned char>(state >> 16);
    }
    std::string const png = BytesOf(noise, wxBITMAP_TYPE_PNG);
    std::string const archive = ZipOf({{"image0.bmp", bmp}, {"image1.png", png}});
    std::vector<SListed> const listed = EntriesOf(archive);
    ASSERT_LT(listed[0].inFile * 20, bmp.size());
    CZipReader reader(archive);
    PictureRef const deflated = PictureOf(reader.catalogue(), "image0.bmp");
    PictureRef const plain = PictureOf(reader.catalogue(), "image1.png");
    ASSERT_NE(nullptr, deflated);
    ASSERT_NE(nullptr, plain);
    ASSERT_NE(nullptr, deflated->GetZippedBytes());
    EXPECT_EQ(nullptr, plain->GetZippedBytes());
    EXPECT_LT(deflated->GetKeptBytes(), listed[0].inFile + 200);
    EXPECT_EQ(png.size(), plain->GetKeptBytes());
    std::vector<char> bytes;
    ASSERT_TRUE(deflated->ReadBytes(bytes));
    EXPECT_EQ(bmp, std::string(bytes.begin(), bytes.end()));
    wxImage const decoded = deflated->GetLevel(0);
    ASSERT_TRUE(decoded.IsOk());
    EXPECT_EQ(0, std::memcmp(flat.GetData(), decoded.GetData(), 600 * 400 * 3));

    std::vector<std::unique_ptr<wxXmlNode>> nodes;
    std::string const again = WriteZip([&](CZipResources& writer, wxZipOutputStream&) {
        for (PictureRef const& picture : {deflated, plain}) {
            nodes.emplace_back(new wxXmlNode(wxXML_ELEMENT_NODE, "image"));
            writer.AddPicture(nodes.back().get(), "attachment-bitmap", picture, wxFileName());
        }
    });
    std::vector<SListed> const written = EntriesOf(again);
    ASSERT_EQ(2u, written.size());
    EXPECT_EQ(wxZIP_METHOD_DEFLATE, written[0].method);
    EXPECT_EQ(listed[0].inFile, written[0].inFile);
    EXPECT_EQ(listed[0].crc, written[0].crc);
    EXPECT_EQ(bmp, written[0].bytes);
    EXPECT_EQ(wxZIP_METHOD_STORE, written[1].method);
    EXPECT_EQ(png, written[1].bytes);
    EXPECT_EQ(png.size(), written[1].inFile);
}

// A picture named by sixteen elements is written once, every element's
// attachment naming that entry; another picture of new pixels is encoded
// once and the same bytes are written at the next writing.
TEST(ZipResources, APictureShownByManyElementsIsWrittenOnce) {
    std::string const png = picturetest::Encoded(64, 48, wxBITMAP_TYPE_PNG);
    PictureRef const picture = CPicture::OfBytes(std::make_shared<std::vector<char>>(png.begin(), png.end()));
    wxImage pixels(40, 30, false);
    pixels.SetRGB(wxRect(0, 0, 40, 30), 10, 200, 30);
    PictureRef const drawn = CPicture::OfBitmap(wxBitmap(pixels));
    std::string writings[2];
    for (std::string& writing : writings) {
        std::vector<std::unique_ptr<wxXmlNode>> nodes;
        writing = WriteZip([&](CZipResources& writer, wxZipOutputStream&) {
            for (int n = 0; n < 16; ++n) {
                nodes.emplace_back(new wxXmlNode(wxXML_ELEMENT_NODE, "image"));
                writer.AddPicture(nodes.back().get(), "attachment-bitmap", n % 2 == 0 ? picture : drawn,
                                  wxFileName());
            }
        });
        for (int n = 0; n < 16; ++n)
            EXPECT_EQ(n % 2 == 0 ? "image0.png" : "image1.jpg",
                      Utf8(graphics::FindXmlChild(nodes[n].get(), "attachment-bitmap")->GetAttribute("name")));
    }
    std::vector<SListed> const first = EntriesOf(writings[0]);
    ASSERT_EQ(2u, first.size());
    std::vector<SListed> const second = EntriesOf(writings[1]);
    ASSERT_EQ(2u, second.size());
    EXPECT_EQ(first[1].bytes, second[1].bytes) << "the pixels encoded once";
}

// A picture followed by zero bytes in its stored entry, as the earlier writer
// padded it, passes every check of the catalogue's path and is kept as its
// own bytes, which decode to the very pixels of the picture alone and are
// written again without the zeros: a JPEG, PNGs with and without alpha, BMPs
// of 24 bits, of 8 bits in runs and of black rows whose own bytes end in
// zeros. Bytes that are not the picture's own, or zeros after a JPEG cut
// short, stay as they are.
TEST(PaddedPictures, APictureFollowedByZerosIsKeptAsItsOwnBytes) {
    std::string const blackRows = picturetest::PalettedBmp(
        64, 48, 8, {0x000000, 0xFFFFFF}, picturetest::BmpRows(64, 48, 8, [](int, int) { return 0u; }));
    struct {
        char const* ext;
        std::string own;
    } const pictures[] = {
        {"jpg", picturetest::Encoded(64, 48, wxBITMAP_TYPE_JPEG)},
        {"png", picturetest::Encoded(64, 48, wxBITMAP_TYPE_PNG)},
        {"png", picturetest::RgbaPng(64, 48)},
        {"bmp", picturetest::Encoded(64, 48, wxBITMAP_TYPE_BMP)},
        {"bmp", picturetest::RunsBmp(64, 48)},
        {"bmp", blackRows},
    };
    ASSERT_EQ('\0', blackRows.back());
    for (auto const& picture : pictures) {
        std::string const& own = picture.own;
        SCOPED_TRACE(std::string(picture.ext) + " of " + std::to_string(own.size()) + " bytes");
        ASSERT_FALSE(own.empty());
        std::string const padded = own + std::string(3 * own.size() + 1000, '\0');
        wxSize size;
        ASSERT_TRUE(wxutil::IsAcceptedPicture(own.data(), own.size(), wxBITMAP_TYPE_ANY, size));
        EXPECT_EQ(own.size(), wxutil::PictureOwnBytes(own.data(), own.size()));
        EXPECT_EQ(own.size(), wxutil::PictureOwnBytes(padded.data(), padded.size()));
        std::string const marked = own + '\x01' + std::string(100, '\0');
        EXPECT_EQ(marked.size(), wxutil::PictureOwnBytes(marked.data(), marked.size()));

        std::string const padName = std::string("image0.") + picture.ext;
        std::string const ownName = std::string("image1.") + picture.ext;
        std::string const archive = WriteZip([&](CZipResources&, wxZipOutputStream& zip) {
            auto* stored = new wxZipEntry(padName);
            stored->SetMethod(wxZIP_METHOD_STORE);
            zip.PutNextEntry(stored);
            zip.Write(padded.data(), padded.size());
            zip.PutNextEntry(ownName);
            zip.Write(own.data(), own.size());
        });
        CZipReader reader(archive);
        PictureRef const fromPadded = PictureOf(reader.catalogue(), padName);
        PictureRef const fromOwn = PictureOf(reader.catalogue(), ownName);
        ASSERT_NE(nullptr, fromPadded);
        ASSERT_NE(nullptr, fromOwn);
        EXPECT_TRUE(reader.catalogue().GetRefusal().empty());
        std::vector<char> bytes;
        ASSERT_TRUE(fromPadded->ReadBytes(bytes));
        EXPECT_EQ(own, std::string(bytes.begin(), bytes.end()));
        EXPECT_EQ(fromOwn->GetType(), fromPadded->GetType());
        wxImage const a = fromPadded->GetWhole();
        wxImage const b = fromOwn->GetWhole();
        ASSERT_EQ(size, a.GetSize());
        ASSERT_EQ(b.GetSize(), a.GetSize());
        size_t const pixels = static_cast<size_t>(size.x) * size.y;
        EXPECT_EQ(0, std::memcmp(b.GetData(), a.GetData(), 3 * pixels));
        ASSERT_EQ(b.HasAlpha(), a.HasAlpha());
        if (a.HasAlpha()) {
            EXPECT_EQ(0, std::memcmp(b.GetAlpha(), a.GetAlpha(), pixels));
        }
        wxXmlNode node(wxXML_ELEMENT_NODE, "image");
        std::string const again = WriteZip([&](CZipResources& writer, wxZipOutputStream&) {
            writer.AddPicture(&node, "attachment-bitmap", fromPadded, wxFileName());
        });
        EXPECT_EQ(own, EntriesOf(again).at(0).bytes);
    }
    // The last bytes of a JPEG cut short are its data, which zeros after
    // them continue.
    std::string const jpeg = picturetest::Encoded(64, 48, wxBITMAP_TYPE_JPEG);
    std::string const cut = jpeg.substr(0, jpeg.size() - 40) + std::string(100, '\0');
    EXPECT_EQ(cut.size(), wxutil::PictureOwnBytes(cut.data(), cut.size()));
}
