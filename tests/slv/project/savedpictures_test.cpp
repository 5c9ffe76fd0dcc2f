// Every project the program saves opens again as it was: its pictures (those
// pasted into texts among them) written once each as their own bytes, stored
// or deflated, never padded, so that the file is about the size of its
// pictures and its XML and stays so over saves; a file padded by the earlier
// writer opens, and its next save drops the padding; a picture is decoded
// from exactly the bytes kept; an element's file name survives every save;
// templates, themes and the clipboard count their pictures alike; no project
// is refused a save for its pictures.
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "ProjectFixtures.h"
#include "graphics/clipboard/Clipboard.h"
#include "graphics/editor/Editor.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/pictures/Picture.h"
#include "graphics/richtext/RichTextPicture.h"
#include "graphics/richtext/RichTextXml.h"
#include "graphics/storage/ZipResources.h"
#include "slv/theme/Template.h"
#include "slv/theme/Theme.h"
#include "support/child_run.h"
#include "support/dense_pictures.h"
#include "support/element_pictures.h"
#include "support/palette_pictures.h"
#include "support/picture_files.h"
#include "support/sanitizer_memory.h"
#include "wxutil/PictureInput.h"

using namespace projecttest;
using slv::CProject;
using slvtest::newFolder;
using slvtest::readFile;
using slvtest::writeFile;

namespace {

// An entry of a project file as its directory gives it, with its bytes.
struct SEntry {
    std::string name;
    int method = 0;
    unsigned long long inFile = 0;
    std::string bytes;
};

std::vector<SEntry> EntriesOf(std::string const& path) {
    std::vector<SEntry> entries;
    wxFileInputStream file(wxString::FromUTF8(path));
    wxZipInputStream zip(file);
    while (wxZipEntry* entry = zip.GetNextEntry()) {
        SEntry read;
        read.name = utf8(entry->GetName());
        read.method = entry->GetMethod();
        read.inFile = static_cast<unsigned long long>(entry->GetCompressedSize());
        char piece[65536];
        while (zip.Read(piece, sizeof piece).LastRead() > 0) read.bytes.append(piece, zip.LastRead());
        entries.push_back(std::move(read));
        delete entry;
    }
    return entries;
}

bool IsPictureEntry(std::string const& name) {
    return name.compare(0, 5, "image") == 0;
}

// A flat drawing: a white ground with two fields.
wxImage FlatDrawing(int width, int height, int seed) {
    wxImage image(width, height, false);
    image.SetRGB(wxRect(0, 0, width, height), 255, 255, 255);
    image.SetRGB(wxRect(width / 8, height / 6, width / 3, height / 3), 200, 30, static_cast<unsigned char>(seed));
    image.SetRGB(wxRect(width / 2, height / 2, width / 4, height / 3), 20, 60, 200);
    return image;
}

// A picture file in the folder, as the user picks it.
wxString PictureFile(std::string const& folder, std::string const& name, wxImage const& image, wxBitmapType type) {
    wxString const path = FileIn(folder, name).GetFullPath();
    EXPECT_TRUE(image.SaveFile(path, type));
    return path;
}

// A picture the project shows: of an image element (with its file name) or
// of a text.
struct SShown {
    graphics::PictureRef picture;
    wxString file;
};

// What the project's designs show, in order.
std::vector<SShown> ShownBy(CProject const& project) {
    std::vector<SShown> shown;
    designpaint::ForEachDesign(project, [&shown](graphics::CGraphicDocument& design) {
        for (int i = 0; i < design.GetItemCount(); ++i) {
            zuvo::P<graphics::CGraphicElement> const element = design.GetItem(i);
            if (auto* image = dynamic_cast<graphics::CGraphicImage*>(element.get())) {
                shown.push_back({image->GetPicture(), image->GetFilename().GetFullPath()});
            } else if (auto* text = dynamic_cast<graphics::CGraphicText*>(element.get())) {
                for (wxRichTextObject* paragraph : text->GetRichTextBuffer()->GetChildren())
                    for (wxRichTextObject* run : dynamic_cast<wxRichTextCompositeObject*>(paragraph)->GetChildren()) {
                        if (auto* read = dynamic_cast<graphics::CRichTextPicture*>(run)) {
                            shown.push_back({read->GetPicture(), wxString()});
                        } else if (auto* pasted = dynamic_cast<wxRichTextImage*>(run)) {
                            // As wxWidgets keeps a picture pasted in.
                            wxRichTextImageBlock& block = pasted->GetImageBlock();
                            auto bytes = std::make_shared<std::vector<char>>(
                                block.GetData(), block.GetData() + block.GetDataSize());
                            shown.push_back({graphics::CPicture::OfBytes(bytes), wxString()});
                        }
                    }
            }
        }
    });
    return shown;
}

// The largest difference of a sample between the pictures' pixels.
int Difference(wxImage const& a, wxImage const& b) {
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) return 256;
    size_t const samples = 3 * static_cast<size_t>(a.GetWidth()) * a.GetHeight();
    unsigned char const* const left = a.GetData();
    unsigned char const* const right = b.GetData();
    // The same pixels, the common case, at the speed of memcmp.
    if (std::memcmp(left, right, samples) == 0) return 0;
    int most = 0;
    for (size_t n = 0; n < samples; ++n) most = std::max(most, std::abs(left[n] - right[n]));
    return most;
}

// A text element holding the picture as the rich text takes one pasted in.
zuvo::P<graphics::CGraphicText> PastedInText(wxImage const& image, double x, double y) {
    zuvo::P<graphics::CGraphicText> text = TextElement("Drawing", x, y);
    wxRichTextBuffer buffer(*text->GetRichTextBuffer());
    buffer.AddImage(image);
    text->SetRichTextBuffer(buffer);
    return text;
}

} // namespace

// Projects made with the program's own code (pictures pasted into texts, flat
// drawings and photos taken in as the page editor takes pictures in, one
// photo more at each save, one picture shown by sixteen elements), saved and
// opened ten times: each opens with its pictures as they were (the lossless
// ones pixel for pixel), holds each picture once, its own bytes and no more
// (no entry padded), takes at most a tenth more than its pictures' bytes and
// its XML, and from its second save on writes the same entries.
TEST(SavedPictures, TheProgramsOwnProjectsOpenAgainAsTheyWereAtAboutTheirBytes) {
    std::string const folder = newFolder("own-projects");
    picturetest::InstallHandlers();
    wxImage const drawing = FlatDrawing(1200, 900, 1);
    std::vector<wxString> photos;
    for (int n = 0; n < 4; ++n)
        photos.push_back(PictureFile(folder, "photo" + std::to_string(n) + ".jpg", picturetest::Photo(400, 300, n),
                                     wxBITMAP_TYPE_JPEG));
    wxString const drawn = PictureFile(folder, "drawing.png", FlatDrawing(1600, 1200, 2), wxBITMAP_TYPE_PNG);
    struct SCase {
        char const* name;
        // Fills the disc label; `save` is the number of the save to come.
        std::function<void(graphics::CGraphicDocument& label, int save)> fill;
        bool lossless;
    } const cases[] = {
        {"pictures pasted into texts",
         [&drawing](graphics::CGraphicDocument& label, int save) {
             if (save > 0) return;
             label.Add(PastedInText(drawing, 10, 10).get());
             label.Add(PastedInText(FlatDrawing(900, 1200, 7), 40, 40).get());
         },
         true},
        {"flat drawings taken in",
         [&drawn](graphics::CGraphicDocument& label, int save) {
             if (save > 0) return;
             // As the page editor takes them in, the file named: kept lossless.
             zuvo::P<graphics::CGraphicImage> image =
                 ImageElement(graphics::components::CEditor::LoadImageFile(drawn), 10, 10);
             image->SetFilename(wxFileName(drawn));
             label.Add(image.get());
             zuvo::P<graphics::CGraphicImage> other = ImageElement(wxBitmap(FlatDrawing(800, 600, 3)), 50, 50);
             other->SetFilename(wxFileName("/drawings/other.png"));
             label.Add(other.get());
         },
         true},
        {"a photo more at each save",
         [&photos](graphics::CGraphicDocument& label, int save) {
             if (save >= static_cast<int>(photos.size())) return;
             zuvo::P<graphics::CGraphicImage> image =
                 ImageElement(graphics::components::CEditor::LoadImageFile(photos[save]), 10 + 5 * save, 10);
             image->SetFilename(wxFileName(photos[save]));
             label.Add(image.get());
         },
         false},
        {"one picture shown by sixteen elements",
         [&drawing](graphics::CGraphicDocument& label, int save) {
             if (save > 0) return;
             zuvo::P<graphics::CGraphicImage> first = ImageElement(wxBitmap(drawing), 0, 0);
             first->SetFilename(wxFileName("/drawings/shown.png"));
             label.Add(first.get());
             for (int n = 1; n < 16; ++n) {
                 zuvo::P<graphics::CGraphicImage> copy = zuvo::newObj<graphics::CGraphicImage>();
                 copy->Assign(first.get());
                 copy->SetCenter(graphics::SPoint(5 * n, 5 * n));
                 label.Add(copy.get());
             }
         },
         true},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        wxFileName const file = FileIn(folder, std::string(c.name).substr(0, 8) + ".slvprj");
        std::string const path = utf8(file.GetFullPath());
        zuvo::P<CProject> project = DiscProject(zuvo::newObj<graphics::CGraphicRectangle>().get());
        c.fill(*project->GetDocument(slv::TargetTypeDisc)->GetItem(0)->GetGraphicDocument(), 0);
        project->SaveToFile(file);
        std::vector<SEntry> last;
        for (int save = 1; save <= 10; ++save) {
            SCOPED_TRACE(save);
            std::vector<SShown> const before = ShownBy(*project);
            zuvo::P<CProject> opened = zuvo::newObj<CProject>();
            ASSERT_EQ("no error", OpenError(opened, file));
            EXPECT_TRUE(opened->GetUndecodablePictures().empty());
            std::vector<SShown> const after = ShownBy(*opened);
            ASSERT_EQ(before.size(), after.size());
            for (size_t n = 0; n < after.size(); ++n) {
                ASSERT_NE(nullptr, after[n].picture);
                ASSERT_TRUE(after[n].picture->Decodes());
                EXPECT_EQ(before[n].picture->GetSize(), after[n].picture->GetSize());
                EXPECT_EQ(before[n].file, after[n].file);
                if (c.lossless) {
                    EXPECT_EQ(0, Difference(before[n].picture->GetWhole(), after[n].picture->GetWhole()));
                }
            }
            project = opened;
            std::vector<SEntry> const entries = EntriesOf(path);
            // Each picture once, as its own bytes; the file about them and its
            // XML.
            std::set<std::string> distinct;
            unsigned long long own = 0;
            for (SEntry const& entry : entries) {
                if (IsPictureEntry(entry.name)) {
                    EXPECT_TRUE(distinct.insert(entry.bytes).second) << entry.name << " holds a picture written before";
                    EXPECT_EQ(entry.bytes.size(), wxutil::PictureOwnBytes(entry.bytes.data(), entry.bytes.size()));
                    // Stored, or deflated where that takes fewer bytes.
                    EXPECT_LE(entry.inFile, entry.bytes.size());
                    own += entry.bytes.size();
                } else {
                    own += entry.inFile;
                }
            }
            unsigned long long const bytes = file.GetSize().GetValue();
            EXPECT_LE(bytes, own + own / 10 + 200 * entries.size());
            if (save > 1 && std::string(c.name) != "a photo more at each save") {
                ASSERT_EQ(last.size(), entries.size());
                for (size_t n = 0; n < entries.size(); ++n) EXPECT_EQ(last[n].bytes, entries[n].bytes) << last[n].name;
            }
            c.fill(*project->GetDocument(slv::TargetTypeDisc)->GetItem(0)->GetGraphicDocument(), save);
            project->SaveToFile(file);
            last = EntriesOf(path);
        }
    }
}

// A file the earlier writer wrote, its picture entries stored and followed by
// zero bytes so that their bytes bought their pixels, opens with the pictures
// as they were; its next save writes each picture's own bytes alone.
TEST(SavedPictures, AFilePaddedByTheEarlierWriterOpensAndItsNextSaveDropsThePadding) {
    std::string const folder = newFolder("padded");
    wxImage const drawing = FlatDrawing(800, 600, 5);
    zuvo::P<graphics::CGraphicImage> image = ImageElement(wxBitmap(drawing), 10, 10);
    image->SetFilename(wxFileName("/drawings/padded.png"));
    zuvo::P<CProject> project = DiscProject(image.get());
    wxFileName const file = FileIn(folder, "padded.slvprj");
    project->SaveToFile(file);
    std::string const path = utf8(file.GetFullPath());
    std::vector<SEntry> const saved = EntriesOf(path);
    ASSERT_EQ(2u, saved.size());
    ASSERT_EQ("image0.png", saved[0].name);
    std::string const own = saved[0].bytes;
    // As the earlier writer wrote it: stored, three bytes a pixel.
    {
        wxFFileOutputStream out(wxString::FromUTF8(path));
        wxZipOutputStream zip(out);
        auto* picture = new wxZipEntry("image0.png");
        picture->SetMethod(wxZIP_METHOD_STORE);
        zip.PutNextEntry(picture);
        zip.Write(own.data(), own.size());
        std::string const zeros(800 * 600 * 3 - own.size(), '\0');
        zip.Write(zeros.data(), zeros.size());
        zip.PutNextEntry("project.xml");
        zip.Write(saved[1].bytes.data(), saved[1].bytes.size());
    }
    unsigned long long const padded = file.GetSize().GetValue();
    ASSERT_GT(padded, 800ull * 600 * 3);
    zuvo::P<CProject> opened = zuvo::newObj<CProject>();
    ASSERT_EQ("no error", OpenError(opened, file));
    std::vector<graphics::CGraphicImage*> const images = ImagesOf(*opened);
    ASSERT_EQ(1u, images.size());
    EXPECT_EQ(0, Difference(drawing, images[0]->GetPicture()->GetWhole()));
    EXPECT_EQ(own.size(), images[0]->GetPicture()->GetKeptBytes());
    opened->SaveToFile(file);
    std::vector<SEntry> const again = EntriesOf(path);
    ASSERT_EQ(2u, again.size());
    EXPECT_EQ(own, again[0].bytes);
    EXPECT_LT(file.GetSize().GetValue(), own.size() + saved[1].bytes.size() + 1000);
}

// A project whose entries a zip tool deflated again at its best, its pictures
// in far fewer bytes than the program wrote them (two pictures of 8192 x 8192
// that the earlier reader bought only by the file's bytes), opens with each
// picture as the same bytes; its next save writes them as the program does.
TEST(SavedPictures, AProjectCompressedAgainByAZipToolOpensAsItWas) {
    std::string const folder = newFolder("compressed-again");
    std::string const pictures[] = {picturetest::RgbaPng(8192, 8192), picturetest::RunsBmp(8192, 8192)};
    zuvo::P<CProject> project = DiscProject(zuvo::newObj<graphics::CGraphicRectangle>().get());
    graphics::CGraphicDocument& label = *project->GetDocument(slv::TargetTypeDisc)->GetItem(0)->GetGraphicDocument();
    for (int n = 0; n < 2; ++n) {
        zuvo::P<graphics::CGraphicImage> image = zuvo::newObj<graphics::CGraphicImage>();
        image->SetPicture(graphics::CPicture::OfBytes(
            std::make_shared<std::vector<char>>(pictures[n].begin(), pictures[n].end())));
        image->SetPosition(graphics::SPoint(10 + 40 * n, 10));
        image->SetSize(graphics::SSize(30, 30));
        label.Add(image.get());
    }
    wxFileName const file = FileIn(folder, "again.slvprj");
    project->SaveToFile(file);
    std::string const path = utf8(file.GetFullPath());
    std::vector<SEntry> const saved = EntriesOf(path);
    unsigned long long const written = file.GetSize().GetValue();
    {
        wxFFileOutputStream out(wxString::FromUTF8(path));
        wxZipOutputStream zip(out, 9);
        for (SEntry const& entry : saved) {
            auto* again = new wxZipEntry(wxString::FromUTF8(entry.name));
            again->SetMethod(wxZIP_METHOD_DEFLATE);
            zip.PutNextEntry(again);
            zip.Write(entry.bytes.data(), entry.bytes.size());
        }
    }
    ASSERT_LT(file.GetSize().GetValue(), written);
    zuvo::P<CProject> opened = zuvo::newObj<CProject>();
    ASSERT_EQ("no error", OpenError(opened, file));
    std::vector<graphics::CGraphicImage*> const images = ImagesOf(*opened);
    ASSERT_EQ(2u, images.size());
    for (int n = 0; n < 2; ++n) {
        std::vector<char> kept;
        ASSERT_TRUE(images[n]->GetPicture()->ReadBytes(kept));
        EXPECT_EQ(pictures[n], std::string(kept.begin(), kept.end())) << n;
        EXPECT_EQ(wxSize(8192, 8192), images[n]->GetPicture()->GetSize());
    }
    opened->SaveToFile(file);
    std::vector<SEntry> const again = EntriesOf(path);
    ASSERT_EQ(saved.size(), again.size());
    for (size_t n = 0; n < saved.size(); ++n) EXPECT_EQ(saved[n].bytes, again[n].bytes) << saved[n].name;
}

// A BMP in runs whose bytes end in a lone count, followed by zero bytes past
// the file size its header gives (as the earlier writer padded it, or one
// zero of its own): the zeros would read as a run of 4 pixels of the first
// colour over pixels a run before wrote, so that the picture decoded with
// them differed from the one kept without them. It is decoded from the bytes
// kept: shown and saved alike.
TEST(SavedPictures, ABmpInRunsFollowedByZerosIsShownAsItIsKept) {
    std::string const folder = newFolder("bmp-zeros");
    // Bottom row first: 12 pixels of colour 5 (the row and 4 of the next),
    // an end of row, then a count without its colour.
    std::string const runs = std::string("\x0C\x05\x00\x00\x04", 5);
    std::string const bmp = picturetest::PalettedBmp(8, 2, 8, picturetest::TableOf(8), runs, 1);
    for (size_t zeros : {size_t(1), size_t(4000)}) {
        SCOPED_TRACE(zeros);
        std::string const followed = bmp + std::string(zeros, '\0');
        ASSERT_EQ(bmp.size(), wxutil::PictureOwnBytes(followed.data(), followed.size()));
        wxImage const withZeros = wxutil::DecodePicture(followed.data(), followed.size()).image;
        wxImage const own = wxutil::DecodePicture(bmp.data(), bmp.size()).image;
        ASSERT_GT(Difference(withZeros, own), 0) << "the zeros change the picture";
        zuvo::P<CProject> project = DiscProject(ImageElement(Picture(8, 2), 10, 10).get());
        wxFileName const file = FileIn(folder, "runs.slvprj");
        project->SaveToFile(file);
        std::string const path = utf8(file.GetFullPath());
        std::vector<std::pair<std::string, std::string>> entries = ZipEntries(path);
        ASSERT_EQ("image0.jpg", entries[0].first);
        entries[0] = {"image0.bmp", followed};
        entries[1].second.replace(entries[1].second.find("image0.jpg"), 10, "image0.bmp");
        WriteZip(path, entries);
        zuvo::P<CProject> opened = zuvo::newObj<CProject>();
        ASSERT_EQ("no error", OpenError(opened, file));
        wxImage const shown = ImagesOf(*opened).at(0)->GetPicture()->GetWhole();
        EXPECT_EQ(0, Difference(own, shown));
        opened->SaveToFile(file);
        zuvo::P<CProject> again = zuvo::newObj<CProject>();
        ASSERT_EQ("no error", OpenError(again, file));
        EXPECT_EQ(0, Difference(shown, ImagesOf(*again).at(0)->GetPicture()->GetWhole()));
        EXPECT_EQ(bmp, EntriesOf(path).at(0).bytes);
    }
}

// The file name an image element remembers is written at every save and read
// back at every open, also where its picture comes from the file's entry.
TEST(SavedPictures, TheFileNamesOfImagesSurviveEverySave) {
    std::string const folder = newFolder("file-names");
    zuvo::P<graphics::CGraphicImage> image = ImageElement(Picture(20, 10), 10, 10);
    image->SetFilename(wxFileName("/pictures/holiday/beach.jpg"));
    zuvo::P<CProject> project = DiscProject(image.get());
    wxFileName const file = FileIn(folder, "names.slvprj");
    project->SaveToFile(file);
    for (int save = 0; save < 3; ++save) {
        zuvo::P<CProject> opened = zuvo::newObj<CProject>();
        ASSERT_EQ("no error", OpenError(opened, file));
        std::vector<graphics::CGraphicImage*> const images = ImagesOf(*opened);
        ASSERT_EQ(1u, images.size());
        EXPECT_EQ("/pictures/holiday/beach.jpg", utf8(images[0]->GetFilename().GetFullPath())) << save;
        opened->SaveToFile(file);
    }
}

// Templates, themes and the clipboard's documents count their pictures as
// projects do: beside a thumbnail of 8192 x 8192 with alpha (a template's or
// theme's, or the picture that 16 image elements of a document on the
// clipboard name), four more distinct pictures of that size in a file of a
// few kilobytes are taken (the earlier version refused the fifth), and a
// zip bomb of 1,024 more, each declaring that size in a few dozen bytes,
// refuses the file by the 1,025th distinct picture, named, before anything
// is decoded.
TEST(SavedPictures, TemplatesThemesAndTheClipboardCountTheirPicturesAlike) {
    std::string const folder = newFolder("design-pictures");
    for (bool const bomb : {false, true}) {
        SCOPED_TRACE(bomb);
        std::vector<std::pair<std::string, std::string>> pictures = {{"image0.png", picturetest::RgbaPng(8192, 8192)}};
        std::string elements;
        for (int n = 1; n <= (bomb ? 1024 : 4); ++n) {
            std::string bmp = bomb ? ClaimingPng(n) : picturetest::RunsBmp(8192, 8192);
            if (!bomb) bmp[54] = static_cast<char>(n);
            std::string const name = "image" + std::to_string(n) + (bomb ? ".png" : ".bmp");
            pictures.emplace_back(name, bmp);
            elements += "<image><attachment-bitmap name=\"" + name + "\"/></image>";
        }
        std::string const why =
            "its picture \"image1024.png\" of 8192 x 8192 pixels " + graphics::CPictureBudget().Beyond() + ".";
        struct {
            char const* kind;
            char const* entry;
        } const designs[] = {{"template", "template.xml"}, {"theme", "theme.xml"}};
        for (auto const& design : designs) {
            SCOPED_TRACE(design.kind);
            wxFileName const file = FileIn(folder, std::string("thumbnail.") + design.kind);
            std::string const path = utf8(file.GetFullPath());
            std::vector<std::pair<std::string, std::string>> entries = pictures;
            entries.emplace_back(design.entry, std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<") +
                                                   design.kind +
                                                   "><attachment-thumbnail name=\"image0.png\"/><dvd-case><format/>"
                                                   "<graphic-document version=\"1\">" +
                                                   elements + "</graphic-document></dvd-case></" + design.kind + ">\n");
            WriteZip(path, entries);
            childtest::SChildRun const run = RefusedInChild("\"" + path + "\" cannot be read: " + why, [&] {
                if (std::string(design.kind) == "template")
                    zuvo::newObj<slv::CTemplate>()->LoadFromFile(file, nullptr, false);
                else
                    zuvo::newObj<slv::CTheme>()->LoadFromFile(file, nullptr, false);
            });
            EXPECT_EQ(bomb ? 1 : 0, run.status) << "0: read, 1: refused (above), 2: refused otherwise";
            EXPECT_LT(run.growthKiB, 64 * 1024 + sanitizertest::QuarantineKiB());
        }
        std::string named;
        for (int n = 0; n < 16; ++n) named += "<image><attachment-bitmap name=\"image0.png\"/></image>";
        wxFileName const file = FileIn(folder, "clipboard.zip");
        std::string const path = utf8(file.GetFullPath());
        std::vector<std::pair<std::string, std::string>> entries = pictures;
        entries.emplace_back("graphic-document.xml",
                             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<project version=\"1\">" + named +
                                 elements + "</project>\n");
        WriteZip(path, entries);
        std::string const data = readFile(path);
        EXPECT_LT(data.size(), 512u * 1024);
        childtest::SChildRun const run = RefusedInChild(
            "The picture \"image1024.png\" of 8192 x 8192 pixels " + graphics::CPictureBudget().Beyond() + ".", [&] {
                graphics::CDataObjectGraphicDocument object;
                object.SetData(data.size(), data.data());
                object.GetGraphicDocument(zuvo::newObj<graphics::CGraphicDocument>().get());
            });
        EXPECT_EQ(bomb ? 1 : 0, run.status) << "0: read, 1: refused (above), 2: refused otherwise";
        EXPECT_LT(run.growthKiB, 64 * 1024 + sanitizertest::QuarantineKiB());
    }
}

namespace {

// A flat grey PNG of the size, each row of one value (that of its row and
// the seed): 8192 x 8192 takes about 200 KB.
std::string FlatPng(unsigned width, unsigned height, int seed) {
    std::string const header = picturetest::Be32(width) + picturetest::Be32(height) + std::string("\x08\0\0\0\0", 5);
    std::string rows;
    rows.reserve((static_cast<size_t>(width) + 1) * height);
    for (unsigned y = 0; y < height; ++y) {
        rows += '\0';
        rows.append(width, static_cast<char>(y / 64 + 40 * seed));
    }
    return std::string("\x89PNG\r\n\x1a\n", 8) + picturetest::PngChunk("IHDR", header) +
           picturetest::PngChunk("IDAT", picturetest::Deflated(rows)) + picturetest::PngChunk("IEND", "");
}

// An image element showing the picture of the file's bytes, as an opened
// project keeps it.
zuvo::P<graphics::CGraphicImage> ImageOfFile(std::string const& path, double x) {
    auto bytes = std::make_shared<std::vector<char>>();
    std::string const read = readFile(path);
    bytes->assign(read.begin(), read.end());
    zuvo::P<graphics::CGraphicImage> image = ImageElement(projecttest::Picture(4, 4), x, 10);
    image->SetPicture(graphics::CPicture::OfBytes(bytes, wxBITMAP_TYPE_PNG));
    image->SetFilename(wxFileName(wxString::FromUTF8(path)));
    return image;
}

// A text element whose rich text holds the picture of the file's bytes.
zuvo::P<graphics::CGraphicText> TextOfFile(std::string const& path, double x) {
    zuvo::P<graphics::CGraphicText> text = TextElement("Drawing", x, 40);
    std::string const xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<richtext version=\"1.0.0.0\">"
                            "<paragraphlayout><paragraph><text>a</text><image imagetype=\"15\"><data>" +
                            picturetest::Hex(readFile(path)) + "</data></image></paragraph></paragraphlayout>"
                            "</richtext>\n";
    wxRichTextBuffer buffer(*text->GetRichTextBuffer());
    EXPECT_TRUE(graphics::LoadRichTextXML(buffer, xml.data(), xml.size()));
    text->SetRichTextBuffer(buffer);
    return text;
}

} // namespace

// No save is refused for its pictures: projects of five distinct flat PNGs
// of 8192 x 8192 (in images and in texts), which the earlier version refused
// to save in a file of their bytes, and of one drawing shown five times and
// in a text, save in about the bytes of their pictures, open again with
// every picture, and save again under a new name; the clipboard takes their
// document and reads it back. The pictures are never decoded.
TEST(SavedPictureLimit, EveryProjectIsSavedWhateverItsPicturesDeclare) {
    std::string const folder = newFolder("picture-limit");
    std::vector<std::string> drawings;
    for (int n = 0; n < 5; ++n) {
        drawings.push_back(utf8(FileIn(folder, "drawing" + std::to_string(n) + ".png").GetFullPath()));
        writeFile(drawings.back(), FlatPng(8192, 8192, n));
    }
    std::string const dot = utf8(FileIn(folder, "dot.png").GetFullPath());
    writeFile(dot, FlatPng(1, 1, 0));
    struct SCase {
        char const* name;
        std::vector<std::string> images;
        std::vector<std::string> texts;
        // The distinct pictures.
        size_t distinct;
    } const cases[] = {
        {"five drawings", {drawings[0], drawings[1], drawings[2], drawings[3], drawings[4]}, {}, 5},
        {"three in texts, two in images", {drawings[0], drawings[1]}, {drawings[2], drawings[3], drawings[4]}, 5},
        {"four drawings and a dot", {drawings[0], drawings[1], drawings[2], drawings[3], dot}, {}, 5},
        {"one drawing in five images and a text",
         {drawings[0], drawings[0], drawings[0], drawings[0], drawings[0]},
         {drawings[0]},
         1},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        wxFileName const file = FileIn(folder, "project.slvprj");
        wxFileName const renamed = FileIn(folder, "renamed.slvprj");
        std::string const path = utf8(file.GetFullPath());
        DiscProject(zuvo::newObj<graphics::CGraphicRectangle>().get())->SaveToFile(file);
        zuvo::P<CProject> project = zuvo::newObj<CProject>();
        ASSERT_EQ("no error", OpenError(project, file));
        zuvo::P<graphics::CGraphicDocument> label =
            project->GetDocument(slv::TargetTypeDisc)->GetItem(0)->GetGraphicDocument();
        double x = 0;
        for (std::string const& image : c.images) label->Add(ImageOfFile(image, x += 5).get());
        for (std::string const& text : c.texts) label->Add(TextOfFile(text, x += 5).get());
        int const elements = label->GetItemCount();
        project->SetModified(true);
        std::string error = "no error";
        try {
            project->SaveToFile(file);
        } catch (wxutil::CWXError const& refusal) {
            error = utf8(refusal.getText());
        }
        EXPECT_EQ("no error", error);
        EXPECT_LT(file.GetSize().GetValue(), 1300000u) << "about the bytes of the pictures";
        for (wxFileName const& saved : {file, renamed}) {
            zuvo::P<CProject> opened = zuvo::newObj<CProject>();
            ASSERT_EQ("no error", OpenError(opened, saved));
            zuvo::P<graphics::CGraphicDocument> read =
                opened->GetDocument(slv::TargetTypeDisc)->GetItem(0)->GetGraphicDocument();
            ASSERT_EQ(elements, read->GetItemCount());
            std::vector<SShown> const shown = ShownBy(*opened);
            ASSERT_EQ(c.images.size() + c.texts.size(), shown.size());
            std::set<graphics::CPicture const*> distinct;
            for (SShown const& picture : shown) {
                ASSERT_NE(nullptr, picture.picture);
                EXPECT_TRUE(picture.picture->Decodes());
                EXPECT_EQ(0, picture.picture->GetDecodeCount());
                distinct.insert(picture.picture.get());
            }
            EXPECT_EQ(c.distinct, distinct.size());
            // Saved again, to a new name.
            if (saved == file) opened->SaveToFile(renamed);
        }
        // The clipboard's document of the same elements.
        graphics::CDataObjectGraphicDocument object;
        object.SetGraphicDocument(label.get());
        EXPECT_GT(object.GetSize(), 0u);
        zuvo::P<graphics::CGraphicDocument> pasted = zuvo::newObj<graphics::CGraphicDocument>();
        EXPECT_TRUE(object.GetGraphicDocument(pasted.get()));
        EXPECT_EQ(elements, pasted->GetItemCount());
    }
}

namespace {

// A zip file of the entries, each stored or deflated at its level (0:
// stored).
void WriteLeveledZip(std::string const& path, std::vector<std::pair<std::string, std::string>> const& entries,
                     std::vector<int> const& levels) {
    wxFFileOutputStream out(wxString::FromUTF8(path));
    wxZipOutputStream zip(out);
    for (size_t n = 0; n < entries.size(); ++n) {
        int const level = n < levels.size() ? levels[n] : -1;
        auto* entry = new wxZipEntry(wxString::FromUTF8(entries[n].first));
        entry->SetMethod(level == 0 ? wxZIP_METHOD_STORE : wxZIP_METHOD_DEFLATE);
        if (level > 0) zip.SetLevel(level);
        zip.PutNextEntry(entry);
        zip.Write(entries[n].second.data(), entries[n].second.size());
        zip.SetLevel(-1);
    }
    zip.Close();
}

// The project.xml of a disc project whose label shows the entries, each by
// an image element.
std::string ProjectShowing(std::string const& folder, std::vector<std::string> const& entries) {
    wxFileName const file = FileIn(folder, "made.slvprj");
    DiscProject(zuvo::newObj<graphics::CGraphicRectangle>().get())->SaveToFile(file);
    std::string xml;
    for (SEntry const& entry : EntriesOf(utf8(file.GetFullPath())))
        if (entry.name == "project.xml") xml = entry.bytes;
    std::string elements;
    for (std::string const& entry : entries)
        elements += "<image><attachment-bitmap name=\"" + entry + "\"/></image>";
    size_t const rectangle = xml.find("<rectangle");
    EXPECT_NE(std::string::npos, rectangle);
    xml.insert(rectangle, elements);
    return xml;
}

// Opens the file, checks that its label shows that many pictures, of that
// many distinct ones, each as it was (not decoded), and saves it as the next
// name; the entries of the pictures of the file saved.
std::vector<SEntry> OpenCheckAndSave(wxFileName const& file, wxFileName const& next, size_t shown, size_t distinct) {
    zuvo::P<CProject> opened = zuvo::newObj<CProject>();
    EXPECT_EQ("no error", OpenError(opened, file));
    std::vector<graphics::CGraphicImage*> const images = ImagesOf(*opened);
    EXPECT_EQ(shown, images.size());
    std::set<graphics::CPicture const*> pictures;
    for (graphics::CGraphicImage* image : images) {
        EXPECT_TRUE(image->GetPicture() && image->GetPicture()->Decodes());
        pictures.insert(image->GetPicture().get());
    }
    EXPECT_EQ(distinct, pictures.size());
    std::string error = "no error";
    try {
        opened->SaveToFile(next);
    } catch (wxutil::CWXError const& refusal) {
        error = utf8(refusal.getText());
    }
    EXPECT_EQ("no error", error);
    std::vector<SEntry> entries = EntriesOf(utf8(next.GetFullPath()));
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](SEntry const& entry) { return !IsPictureEntry(entry.name); }),
                  entries.end());
    return entries;
}

} // namespace

// A project the earlier version saved, five flat drawings of 8192 x 8192 each
// stored and followed by zeros as that writer padded them (4 pixels a byte:
// 84 MB), opens, saves as each drawing's own bytes, opens again and saves
// again, to its own name and to a new one: no save is refused for its
// pictures, and the file keeps about their bytes.
TEST(SavedPictureLimit, AProjectPaddedByTheEarlierWriterOpensAndEverySaveOfItGoesThrough) {
    std::string const folder = newFolder("padded-five");
    std::vector<std::pair<std::string, std::string>> entries;
    std::vector<std::string> names;
    std::vector<std::string> own;
    for (int n = 0; n < 5; ++n) {
        own.push_back(FlatPng(8192, 8192, n));
        names.push_back("image" + std::to_string(n) + ".png");
        std::string padded = own.back();
        padded.resize(size_t(8192) * 8192 / 4, '\0');
        entries.emplace_back(names.back(), padded);
    }
    entries.emplace_back("project.xml", ProjectShowing(folder, names));
    wxFileName const file = FileIn(folder, "padded.slvprj");
    WriteLeveledZip(utf8(file.GetFullPath()), entries, {0, 0, 0, 0, 0});
    ASSERT_GT(file.GetSize().GetValue(), 80000000u);
    wxFileName const renamed = FileIn(folder, "renamed.slvprj");
    std::vector<SEntry> const first = OpenCheckAndSave(file, file, 5, 5);
    ASSERT_EQ(5u, first.size());
    for (size_t n = 0; n < first.size(); ++n) EXPECT_EQ(own[n], first[n].bytes) << n;
    EXPECT_LT(file.GetSize().GetValue(), 1300000u);
    for (wxFileName const& next : {file, renamed}) {
        std::vector<SEntry> const again = OpenCheckAndSave(file, next, 5, 5);
        ASSERT_EQ(first.size(), again.size());
        for (size_t n = 0; n < again.size(); ++n) EXPECT_EQ(first[n].bytes, again[n].bytes) << n;
    }
    std::vector<SEntry> const last = OpenCheckAndSave(renamed, renamed, 5, 5);
    EXPECT_EQ(5u, last.size());
}

// A project holding one picture in two deflated forms (two projects merged,
// or one deflated again by a zip tool) opens with one picture for both
// elements, counted once; its save stores that picture once, named by both,
// and opens and saves again alike.
TEST(SavedPictureLimit, OnePictureInTwoDeflatedFormsIsOnePictureStoredOnce) {
    std::string const folder = newFolder("two-forms");
    std::string const bmp = picturetest::RunsBmp(8192, 8192);
    std::vector<std::pair<std::string, std::string>> entries = {{"image0.bmp", bmp}, {"image1.bmp", bmp}};
    entries.emplace_back("project.xml", ProjectShowing(folder, {"image0.bmp", "image1.bmp"}));
    wxFileName const file = FileIn(folder, "merged.slvprj");
    WriteLeveledZip(utf8(file.GetFullPath()), entries, {9, 1});
    std::vector<SEntry> const forms = EntriesOf(utf8(file.GetFullPath()));
    ASSERT_EQ(3u, forms.size());
    ASSERT_NE(forms[0].inFile, forms[1].inFile) << "two deflated forms";
    wxFileName const renamed = FileIn(folder, "renamed.slvprj");
    std::vector<SEntry> const first = OpenCheckAndSave(file, file, 2, 1);
    ASSERT_EQ(1u, first.size());
    EXPECT_EQ(bmp, first[0].bytes);
    std::string xml;
    for (SEntry const& entry : EntriesOf(utf8(file.GetFullPath())))
        if (entry.name == "project.xml") xml = entry.bytes;
    size_t named = 0;
    std::string const attachment = "name=\"" + first[0].name + "\"";
    for (size_t at = xml.find(attachment); at != std::string::npos; at = xml.find(attachment, at + 1)) ++named;
    EXPECT_EQ(2u, named);
    std::vector<SEntry> const again = OpenCheckAndSave(file, renamed, 2, 1);
    ASSERT_EQ(1u, again.size());
    EXPECT_EQ(first[0].bytes, again[0].bytes);
    EXPECT_EQ(1u, OpenCheckAndSave(renamed, renamed, 2, 1).size());
}
