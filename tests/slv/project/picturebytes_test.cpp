// What a file's bytes buy its pictures: pictures of many pixels in few bytes
// padded by the writer so that their file opens again, the floor that the
// pictures and texts of a file share, and templates, themes and the
// clipboard counting and padding their pictures as projects do.
#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/rawbmp.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "ProjectFixtures.h"
#include "graphics/editor/Editor.h"
#include "graphics/model/Clipboard.h"
#include "graphics/model/RichTextXml.h"
#include "graphics/model/ZipResources.h"
#include "slv/theme/Template.h"
#include "slv/theme/Theme.h"
#include "support/child_run.h"
#include "support/dense_pictures.h"
#include "support/sanitizer_memory.h"
#include "zuvo/core/Errors.h"

using namespace projecttest;
using slv::CProject;
using slvtest::newFolder;
using slvtest::readFile;
using slvtest::writeFile;

namespace {

// The colour of a photo's pixel of smooth content (a sky, a studio's
// ground), which a JPEG holds in few bytes.
void SmoothPhotoPixel(int x, int y, wxSize const& size, int seed, unsigned char rgb[3]) {
    rgb[0] = static_cast<unsigned char>((x * 200 / size.x + seed * 40) % 256);
    rgb[1] = static_cast<unsigned char>(y * 255 / size.y);
    rgb[2] = static_cast<unsigned char>(160 + (x + y) * 80 / (size.x + size.y));
}

wxImage SmoothPhoto(wxSize const& size, int seed) {
    wxImage image(size.x, size.y, false);
    unsigned char* rgb = image.GetData();
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x, rgb += 3) SmoothPhotoPixel(x, y, size, seed, rgb);
    return image;
}

// Hands each row of the bitmap's pixels, read in place (3 bytes a pixel, 4
// with alpha), to `row`; false when they cannot be read so or `row` says no.
bool ForEachRow(wxBitmap const& bitmap, std::function<bool(int y, unsigned char const* pixels)> const& row) {
    wxBitmap& pixels = const_cast<wxBitmap&>(bitmap);
    auto walk = [&](auto& data) {
        if (!data) return false;
        unsigned char const* start = reinterpret_cast<unsigned char const*>(data.GetPixels().m_ptr);
        for (int y = 0; y < bitmap.GetHeight(); ++y)
            if (!row(y, start + static_cast<size_t>(y) * static_cast<size_t>(data.GetRowStride()))) return false;
        return true;
    };
    if (bitmap.HasAlpha()) {
        wxAlphaPixelData data(pixels);
        return walk(data);
    }
    wxNativePixelData data(pixels);
    return walk(data);
}

// The colour and alpha of a flat drawing's pixel: a white ground, a red and
// a blue field, a transparent band along its top.
void FlatDrawingPixel(int x, int y, unsigned char rgba[4]) {
    bool const red = x >= 1000 && x < 4000 && y >= 1000 && y < 3000;
    bool const blue = x >= 5000 && x < 7000 && y >= 2000 && y < 3500;
    rgba[0] = red ? 200 : blue ? 20 : 255;
    rgba[1] = red ? 30 : blue ? 60 : 255;
    rgba[2] = red ? 30 : blue ? 200 : 255;
    rgba[3] = y < 500 ? 0 : 255;
}

wxImage FlatDrawing(int width, int height) {
    wxImage image(width, height, false);
    image.SetAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, rgb += 3) {
            unsigned char rgba[4];
            FlatDrawingPixel(x, y, rgba);
            std::memcpy(rgb, rgba, 3);
            *alpha++ = rgba[3];
        }
    return image;
}

// The picture entries of a project file, in order, with their methods.
struct SPictureEntry {
    std::string name;
    int method = 0;
    unsigned long long inFile = 0;
    std::string bytes;
};

std::vector<SPictureEntry> PictureEntriesOf(std::string const& path) {
    std::vector<SPictureEntry> entries;
    wxFileInputStream file(wxString::FromUTF8(path));
    wxZipInputStream zip(file);
    while (wxZipEntry* entry = zip.GetNextEntry()) {
        std::string const name = utf8(entry->GetName());
        if (name.compare(0, 5, "image") == 0) {
            SPictureEntry read;
            read.name = name;
            read.method = entry->GetMethod();
            read.inFile = static_cast<unsigned long long>(entry->GetCompressedSize());
            char piece[65536];
            while (zip.Read(piece, sizeof piece).LastRead() > 0) read.bytes.append(piece, zip.LastRead());
            entries.push_back(std::move(read));
        }
        delete entry;
    }
    return entries;
}

} // namespace

// Pictures that hold many pixels in few bytes: three photos of 4000 x 4000
// of smooth content (a JPEG holds more than 10 pixels a byte of them) and a
// flat drawing of 8192 x 4096 with alpha, taken in as the page editor takes
// pictures in (the element given the bitmap, no file kept), count as 69.5
// million pixels, beyond the floor of a file's pictures, in about a
// megabyte: the file was refused by its last picture. The writer stores
// their entries and pads each after its own bytes with zeros, the file
// holding the fewest bytes of pictures that buy them. It opens again within
// the memory of its pictures, each whole: the drawing as drawn, each photo
// as its JPEG alone decodes, close to the photo taken in, its own bytes
// kept. Saved again as it opened, the project writes the same pictures and
// padding, and is no larger.
TEST(PictureBytes, PicturesOfManyPixelsInFewBytesOpenAgain) {
    std::string const folder = newFolder("padded-pictures");
    wxFileName const file = FileIn(folder, "pictures.slvprj");
    wxFileName const again = FileIn(folder, "again.slvprj");
    zuvo::P<slv::CDocumentFormat> format = AddFormat("disc", {slv::ItemTypeDisc});
    int const photos = 3;
    wxSize const photo(4000, 4000);
    wxSize const drawing(8192, 4096);
    childtest::SChildRun const saved = childtest::RunInChild([&] {
        zuvo::P<CProject> project = zuvo::newObj<CProject>();
        zuvo::P<slv::CDocument> disc = project->GetDocument(slv::TargetTypeDisc);
        disc->SetDesign(true);
        disc->SetFormat(format.get());
        zuvo::P<graphics::CGraphicDocument> page = disc->GetItem(0)->GetGraphicDocument();
        for (int n = 0; n < photos; ++n)
            page->Add(ImageElement(wxutil::BitmapOfPicture(SmoothPhoto(photo, n)), 0, 0).get());
        page->Add(ImageElement(wxutil::BitmapOfPicture(FlatDrawing(drawing.x, drawing.y)), 0, 0).get());
        project->SaveToFile(file);
        return 0;
    });
    ASSERT_EQ(0, saved.status);
    std::string const path = utf8(file.GetFullPath());
    std::vector<SPictureEntry> const entries = PictureEntriesOf(path);
    ASSERT_EQ(static_cast<size_t>(photos + 1), entries.size());
    unsigned long long charged = 0;
    unsigned long long pictureBytes = 0;
    unsigned long long ownBytes = 0;
    std::vector<std::string> own;
    for (SPictureEntry const& entry : entries) {
        SCOPED_TRACE(entry.name);
        bool const isDrawing = &entry == &entries.back();
        EXPECT_EQ(isDrawing ? "png" : "jpg", entry.name.substr(entry.name.size() - 3));
        wxSize const size = wxutil::DeclaredPictureSize(entry.bytes.data(), entry.bytes.size());
        EXPECT_EQ(isDrawing ? drawing : photo, size);
        bool const alpha = wxutil::MayHaveAlpha(entry.bytes.data(), entry.bytes.size());
        charged += wxutil::CPictureBudget::Charge(size, 0, alpha);
        EXPECT_EQ(wxZIP_METHOD_STORE, entry.method);
        size_t const picture = wxutil::PictureOwnBytes(entry.bytes.data(), entry.bytes.size());
        EXPECT_LT(picture, entry.bytes.size());
        EXPECT_EQ(std::string::npos, entry.bytes.find_first_not_of('\0', picture));
        own.push_back(entry.bytes.substr(0, picture));
        ownBytes += picture;
        pictureBytes += entry.inFile;
    }
    long long const fileBytes = file.GetSize().GetValue();
    std::printf("%d photos of %d x %d and a drawing of %d x %d: %llu bytes of pictures, %lld bytes in the file\n",
                photos, photo.x, photo.y, drawing.x, drawing.y, ownBytes, fileBytes);
    ASSERT_GT(charged, wxutil::PicturePixelsFloor);
    ASSERT_LT(ownBytes * wxutil::PicturePixelsPerByte, charged);
    EXPECT_EQ((charged + wxutil::PicturePixelsPerByte - 1) / wxutil::PicturePixelsPerByte, pictureBytes);

    // 0 when it opened whole and was saved again, 1 when refused, 2 when not
    // the pictures saved.
    auto same = [&](CProject const& project) {
        std::vector<graphics::CGraphicImage*> const images = ImagesOf(project);
        if (images.size() != own.size() || !project.GetUndecodablePictures().empty()) return false;
        for (size_t n = 0; n < images.size(); ++n) {
            graphics::SPictureSource const& source = images[n]->GetPictureSource();
            wxBitmap const* bitmap = images[n]->GetBitmap();
            if (bitmap == nullptr || !source.HasBytes() ||
                std::string(source.bytes->begin(), source.bytes->end()) != own[n])
                return false;
            if (n + 1 == images.size()) {
                if (bitmap->GetSize() != drawing || !bitmap->HasAlpha()) return false;
                bool const drawn = ForEachRow(*bitmap, [&drawing](int y, unsigned char const* pixels) {
                    unsigned char rgba[4];
                    for (int x = 0; x < drawing.x; ++x, pixels += 4) {
                        FlatDrawingPixel(x, y, rgba);
                        if (std::memcmp(pixels, rgba, 4) != 0) return false;
                    }
                    return true;
                });
                if (!drawn) return false;
                continue;
            }
            // As the JPEG alone decodes, and close to the photo taken in,
            // all of it.
            wxutil::SPicture const alone = wxutil::DecodePicture(own[n].data(), own[n].size());
            if (bitmap->GetSize() != photo || alone.image.GetSize() != photo || bitmap->HasAlpha()) return false;
            unsigned long long difference = 0;
            bool const decoded = ForEachRow(*bitmap, [&](int y, unsigned char const* pixels) {
                size_t const rowBytes = 3 * static_cast<size_t>(photo.x);
                if (std::memcmp(pixels, alone.image.GetData() + static_cast<size_t>(y) * rowBytes, rowBytes) != 0)
                    return false;
                unsigned char rgb[3];
                for (int x = 0; x < photo.x; ++x, pixels += 3) {
                    SmoothPhotoPixel(x, y, photo, static_cast<int>(n), rgb);
                    for (int c = 0; c < 3; ++c) difference += static_cast<unsigned>(std::abs(pixels[c] - rgb[c]));
                }
                return true;
            });
            if (!decoded || difference > 3ull * photo.x * photo.y) return false;
        }
        return true;
    };
    childtest::SChildRun const run = childtest::RunInChild([&] {
        zuvo::P<CProject> project = zuvo::newObj<CProject>();
        try {
            project->LoadFromFile(file);
        } catch (wxutil::CWXError const& error) {
            std::fprintf(stderr, "refused: %s\n", utf8(error.getText()).c_str());
            return 1;
        }
        if (!same(*project)) return 2;
        project->SaveToFile(again);
        return 0;
    });
    EXPECT_EQ(0, run.status) << "1: refused (above), 2: not the pictures saved";
    std::printf("opened within %ld KiB\n", run.growthKiB);
    EXPECT_LT(run.growthKiB, 512 * 1024 + sanitizertest::QuarantineKiB());
    ASSERT_TRUE(again.FileExists());
    EXPECT_LE(again.GetSize().GetValue(), fileBytes);
    std::vector<SPictureEntry> const saved2 = PictureEntriesOf(utf8(again.GetFullPath()));
    ASSERT_EQ(entries.size(), saved2.size());
    for (size_t n = 0; n < entries.size(); ++n) {
        EXPECT_EQ(entries[n].name, saved2[n].name);
        EXPECT_EQ(entries[n].method, saved2[n].method);
        EXPECT_TRUE(entries[n].bytes == saved2[n].bytes) << entries[n].name;
    }
}

// The pictures and the texts of a file share one floor. The largest picture
// (8192 x 8192, flat, without alpha, in a few kilobytes) beside 16 texts of
// 4,096 one-letter lines, in a file under 1 MB (padded so that its XML may be
// read): each floor alone holds its kind, so that the file took 440 MiB,
// the two floors at once. Now the texts after the picture are refused by the
// eleventh, and the picture after the texts by what they left. The program's
// own file of that picture taken in beside eight such texts, either first,
// and the picture with alpha, opens and paints: its writer stores the texts
// whose deflated bytes leave them no room beside the picture, and their
// bytes buy it. Made by tests/fuzz/make_picture_regressions.py.
TEST(PictureBytes, ThePicturesAndTextsOfAFileShareOneFloor) {
    std::string const folder = newFolder("shared-floor");
    struct {
        char const* name;
        std::string pattern;
    } const cases[] = {
        {"bmp-8192x8192-beside-16-texts.slvprj",
         "its text \"text10\\.xml\" would take the texts of the file beyond ([0-9]+) paragraphs and runs, more than "
         "text entries of [0-9]+ bytes allow beside pictures of 50331648 pixels\\."},
        {"16-texts-beside-bmp-8192x8192.slvprj",
         "its picture \"image0\\.bmp\" of 8192 x 8192 pixels would take the pictures of the file beyond ([0-9]+) "
         "pixels in all \\(one without alpha counting as three quarters\\), more than a file of [0-9]+ bytes of "
         "pictures holds beside texts of 131072 paragraphs and runs\\."},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        wxFileName const file = RegressionIn(folder, c.name);
        std::string const prefix = "\"" + utf8(file.GetFullPath()) + "\" cannot be opened as a project: ";
        childtest::SChildRun const run = childtest::RunInChild([&] {
            zuvo::P<CProject> project = zuvo::newObj<CProject>();
            try {
                project->LoadFromFile(file);
                return 0;
            } catch (wxutil::CWXError const& error) {
                std::string const text = utf8(error.getText());
                std::smatch found;
                if (text.compare(0, prefix.size(), prefix) != 0) return 2;
                std::string const why = text.substr(prefix.size());
                if (!std::regex_match(why, found, std::regex(c.pattern))) {
                    std::fprintf(stderr, "refused: %s\n", text.c_str());
                    return 2;
                }
                // Ten texts fit beside the picture, eleven do not; the
                // picture finds less than itself left beside 16 texts.
                unsigned long long const limit = std::stoull(found[1]);
                bool const byText = c.name[0] == 'b';
                return (byText ? limit >= 10 * 8192 && limit < 11 * 8192 : limit < 8192ull * 8192 * 3 / 4) ? 1 : 3;
            }
        });
        std::printf("%s: refused, peak memory grown by %ld KiB\n", c.name, run.growthKiB);
        EXPECT_EQ(1, run.status) << "0: opened, 2: refused otherwise (above), 3: the limit is not what shares";
        EXPECT_LT(run.growthKiB, 512 * 1024 + sanitizertest::QuarantineKiB());
    }

    // The program's own: the picture taken in and eight texts of 4,096 lines;
    // the picture first with alpha (a transparent ground along its top).
    zuvo::P<slv::CDocumentFormat> format = AddFormat("disc", {slv::ItemTypeDisc});
    wxString lines;
    for (size_t i = 0; i < graphics::MaxRichTextParagraphs; ++i) lines += i == 0 ? "a" : "\na";
    for (bool pictureFirst : {true, false}) {
        SCOPED_TRACE(pictureFirst ? "picture with alpha first" : "texts first");
        wxFileName const drawing = FileIn(folder, "drawing.png");
        wxFileName const file = FileIn(folder, pictureFirst ? "picture-first.slvprj" : "texts-first.slvprj");
        childtest::SChildRun const saved = childtest::RunInChild([&] {
            {
                wxImage image(8192, 8192, false);
                image.SetRGB(wxRect(0, 0, 8192, 8192), 255, 255, 255);
                image.SetRGB(wxRect(1000, 1000, 3000, 2000), 200, 30, 30);
                if (pictureFirst) {
                    image.SetAlpha();
                    std::memset(image.GetAlpha(), 255, size_t(8192) * 8192);
                    std::memset(image.GetAlpha(), 0, size_t(8192) * 500);
                }
                if (!image.SaveFile(drawing.GetFullPath(), wxBITMAP_TYPE_PNG)) return 2;
            }
            wxBitmap const bitmap = graphics::components::CEditor::LoadImageFile(drawing.GetFullPath());
            if (!bitmap.IsOk() || bitmap.GetSize() != wxSize(8192, 8192) || bitmap.HasAlpha() != pictureFirst) return 3;
            zuvo::P<CProject> project = zuvo::newObj<CProject>();
            zuvo::P<slv::CDocument> disc = project->GetDocument(slv::TargetTypeDisc);
            disc->SetDesign(true);
            disc->SetFormat(format.get());
            zuvo::P<graphics::CGraphicDocument> page = disc->GetItem(0)->GetGraphicDocument();
            zuvo::P<graphics::CGraphicImage> image = ImageElement(bitmap, 0, 0);
            if (pictureFirst) page->Add(image.get());
            for (int i = 0; i < 8; ++i) page->Add(TextElement(lines, 10, 10 + i).get());
            if (!pictureFirst) page->Add(image.get());
            project->SaveToFile(file);
            return 0;
        });
        ASSERT_EQ(0, saved.status);
        wxRemoveFile(drawing.GetFullPath());
        childtest::SChildRun const run = OpenAndPaintInChild(file, "", [](CProject const& project) {
            zuvo::P<graphics::CGraphicDocument> page =
                project.GetDocument(slv::TargetTypeDisc)->GetItem(0)->GetGraphicDocument();
            return page->GetItemCount() == 9 && ImagesOf(project).size() == 1 &&
                   ImagesOf(project).front()->GetBitmap() != nullptr;
        });
        std::printf("the picture and eight texts (%llu bytes): opened, peak memory grown by %ld KiB\n",
                    static_cast<unsigned long long>(file.GetSize().GetValue()), run.growthKiB);
        EXPECT_EQ(0, run.status) << "2: refused (above), 3: not the design";
        EXPECT_LT(run.growthKiB, 512 * 1024 + sanitizertest::QuarantineKiB());
    }
}

// Templates, themes and the clipboard's documents count their pictures the
// same way: beside a picture of 8192 x 8192 with alpha (a template's or
// theme's thumbnail, or the picture that 16 image elements of a document on
// the clipboard name), a file of a few kilobytes has no room for another of
// 16 x 16, which refuses it by name before it is decoded.
TEST(PictureBytes, TemplatesThemesAndTheClipboardCountTheirPicturesTheSameWay) {
    std::string const folder = newFolder("design-pictures");
    std::string const picture = picturetest::RgbaPng(8192, 8192);
    std::string const small = picturetest::RunsBmp(16, 16);
    std::string const item = "<item><format/><graphic-document version=\"1\"><image><attachment-bitmap "
                             "name=\"image1.bmp\"/></image></graphic-document></item>";
    auto pictureBytes = [](std::string const& path) {
        long long bytes = 0;
        for (auto const& entry : StoredSizes(path))
            if (entry.first.find("image") == 0) bytes += entry.second;
        return bytes;
    };
    std::string const why = "its picture \"image1.bmp\" of 16 x 16 pixels ";
    struct {
        char const* kind;
        char const* entry;
    } const designs[] = {{"template", "template.xml"}, {"theme", "theme.xml"}};
    for (auto const& design : designs) {
        SCOPED_TRACE(design.kind);
        wxFileName const file = FileIn(folder, std::string("thumbnail.") + design.kind);
        std::string const path = utf8(file.GetFullPath());
        WriteZip(path, {{"image0.png", picture},
                        {"image1.bmp", small},
                        {design.entry, std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<") + design.kind +
                                           "><attachment-thumbnail name=\"image0.png\"/>" + item + "</" +
                                           design.kind + ">\n"}});
        long long const bytes = pictureBytes(path);
        std::string const message =
            "\"" + path + "\" cannot be read: " + why + PicturesBeyond(wxutil::PicturePixelsFloor, bytes) + ".";
        childtest::SChildRun const run = RefusedInChild(message, [&] {
            if (std::string(design.kind) == "template")
                zuvo::newObj<slv::CTemplate>()->LoadFromFile(file, nullptr, false);
            else
                zuvo::newObj<slv::CTheme>()->LoadFromFile(file, nullptr, false);
        });
        EXPECT_EQ(1, run.status);
        EXPECT_LT(run.growthKiB, 512 * 1024 + sanitizertest::QuarantineKiB());
    }
    std::string elements;
    for (int n = 0; n < 16; ++n) elements += "<image><attachment-bitmap name=\"image0.png\"/></image>";
    elements += "<image><attachment-bitmap name=\"image1.bmp\"/></image>";
    wxFileName const file = FileIn(folder, "clipboard.zip");
    std::string const path = utf8(file.GetFullPath());
    WriteZip(path, {{"image0.png", picture},
                    {"image1.bmp", small},
                    {"graphic-document.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<project version=\"1\">" +
                                                 elements + "</project>\n"}});
    std::string const data = readFile(path);
    long long const bytes = pictureBytes(path);
    std::string const message = "The picture \"image1.bmp\" of 16 x 16 pixels " +
                                PicturesBeyond(wxutil::PicturePixelsFloor, bytes) + ".";
    childtest::SChildRun const run = RefusedInChild(message, [&] {
        graphics::CDataObjectGraphicDocument object;
        object.SetData(data.size(), data.data());
        object.GetGraphicDocument(zuvo::newObj<graphics::CGraphicDocument>().get());
    });
    EXPECT_EQ(1, run.status);
    EXPECT_LT(run.growthKiB, 512 * 1024 + sanitizertest::QuarantineKiB());
}

// Templates, themes, a project's template export and the clipboard's
// documents buy their pictures alike: a document of three photos kept as
// their JPEG files, each of 6000 x 6000 in a few hundred bytes (81 million
// pixels counted, beyond the floor), written by each, holds them in stored
// entries padded with zeros after their own bytes, as many as buy them, and
// the budget that the catalogue gives the file takes them (nothing is
// decoded).
TEST(PictureBytes, TemplatesThemesAndTheClipboardPadTheirPicturesAlike) {
    std::string const folder = newFolder("design-padding");
    std::string const jpeg = picturetest::JpegClaiming(6000, 6000);
    ASSERT_FALSE(jpeg.empty());
    graphics::SPictureSource source;
    source.bytes = std::make_shared<std::vector<char> const>(jpeg.begin(), jpeg.end());
    source.type = wxBITMAP_TYPE_JPEG;
    auto fill = [&source](graphics::CGraphicDocument& document) {
        for (int n = 0; n < 3; ++n) {
            zuvo::P<graphics::CGraphicImage> image = ImageElement(Picture(16, 16), 10 * n, 0);
            image->SetBitmap(*image->GetBitmap(), source);
            document.Add(image.get());
        }
    };
    unsigned long long const charged = 3 * wxutil::CPictureBudget::Charge(wxSize(6000, 6000), 0, false);
    ASSERT_GT(charged, wxutil::PicturePixelsFloor);
    auto check = [&](std::string const& archive) {
        wxMemoryInputStream memory(archive.data(), archive.size());
        wxZipInputStream zip(memory);
        unsigned long long pictureBytes = 0;
        int pictures = 0;
        while (wxZipEntry* entry = zip.GetNextEntry()) {
            std::string bytes;
            char piece[65536];
            while (zip.Read(piece, sizeof piece).LastRead() > 0) bytes.append(piece, zip.LastRead());
            if (bytes.compare(0, jpeg.size(), jpeg) == 0) {
                ++pictures;
                EXPECT_EQ(wxZIP_METHOD_STORE, entry->GetMethod());
                EXPECT_EQ(std::string::npos, bytes.find_first_not_of('\0', jpeg.size()));
                pictureBytes += static_cast<unsigned long long>(entry->GetCompressedSize());
            }
            delete entry;
        }
        EXPECT_EQ(3, pictures);
        EXPECT_EQ((charged + wxutil::PicturePixelsPerByte - 1) / wxutil::PicturePixelsPerByte, pictureBytes);
        wxMemoryInputStream again(archive.data(), archive.size());
        wxZipInputStream reread(again);
        graphics::CZipCatalogue catalogue(&reread);
        EXPECT_GE(catalogue.GetPictureBudget().GetLimit(), charged);
    };
    {
        SCOPED_TRACE("template");
        zuvo::P<slv::CTemplate> design = zuvo::newObj<slv::CTemplate>();
        fill(*design->GetItem(0)->GetGraphicDocument());
        wxFileName const file = FileIn(folder, "photos.slvtpl");
        design->SaveToFile(file);
        check(readFile(utf8(file.GetFullPath())));
    }
    {
        SCOPED_TRACE("theme");
        zuvo::P<slv::CTheme> design = zuvo::newObj<slv::CTheme>();
        fill(*design->GetItem(0)->GetGraphicDocument());
        wxFileName const file = FileIn(folder, "photos.slvtheme");
        design->SaveToFile(file);
        check(readFile(utf8(file.GetFullPath())));
    }
    {
        SCOPED_TRACE("a project's template");
        zuvo::P<slv::CDocumentFormat> format = AddFormat("disc", {slv::ItemTypeDisc});
        zuvo::P<CProject> project = zuvo::newObj<CProject>();
        zuvo::P<slv::CDocument> disc = project->GetDocument(slv::TargetTypeDisc);
        disc->SetDesign(true);
        disc->SetFormat(format.get());
        fill(*disc->GetItem(0)->GetGraphicDocument());
        wxFileName const file = FileIn(folder, "project.slvtpl");
        project->SaveToTemplate(file);
        check(readFile(utf8(file.GetFullPath())));
    }
    {
        SCOPED_TRACE("the clipboard");
        zuvo::P<graphics::CGraphicDocument> document = zuvo::newObj<graphics::CGraphicDocument>();
        fill(*document);
        graphics::CDataObjectGraphicDocument object;
        object.SetGraphicDocument(document.get());
        check(std::string(static_cast<char const*>(object.GetData()), object.GetSize()));
    }
}
