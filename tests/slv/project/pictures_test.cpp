// What the pictures of a project may cost: the projects of a few kilobytes
// whose pictures unpacked to gigabytes open and paint within the memory of
// what is drawn, or are refused by name within little processor time and
// memory, projects of many real photos, or of one photo named by many
// elements, open and paint, and files of one picture drawn many times paint,
// zoom and print within bounds (the program's own files saved and opened
// again: savedpictures_test.cpp).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "ProjectFixtures.h"
#include "graphics/editor/Editor.h"
#include "graphics/storage/ZipResources.h"
#include "support/build_paths.h"
#include "support/child_run.h"
#include "support/dense_pictures.h"
#include "support/design_paint.h"
#include "support/pdf_print.h"
#include "support/sanitizer_memory.h"
#include "wxutil/PictureInput.h"
#include "zuvo/core/Errors.h"

using namespace projecttest;
using slv::CProject;
using slvtest::newFolder;
using slvtest::readFile;
using slvtest::writeFile;

namespace {

// The processor seconds of the painting thread a paint of the files whose
// pictures cost more than their bytes may take: the view's quarter of a
// second and the one item that went past it (a text laid out), as the
// sanitizers make them; once laid out, less.
double const PaintBound = 5;
double const LaterPaintBound = 3;

// Opens the project and draws it in a child as a user would: each design
// painted as the page editor shows it (4 pixels a millimetre), zoomed (12),
// with the pointer over it, each as the view paints, in passes until drawn
// in full, then printed onto a PDF at 600 dpi. 0 when each paint took at
// most paintSeconds of processor time (those zoomed and with the pointer,
// once the picture is prepared, zoomedSeconds), the paints of each step
// together fullSeconds and the print printSeconds; 1 when refused, 2 for a
// paint, 3 for a print beyond them (the times printed), 4 for a print that
// made nothing, 5 for a step not drawn in full or beyond fullSeconds.
childtest::SChildRun DrawInChild(wxFileName const& file, double paintSeconds, double printSeconds,
                                 double fullSeconds = 60, double zoomedSeconds = 0) {
    if (zoomedSeconds <= 0) zoomedSeconds = paintSeconds;
    return childtest::RunInChild(
        [&] {
            // As the program at its start.
            picturetest::InstallHandlers();
            zuvo::P<CProject> project = zuvo::newObj<CProject>();
            try {
                project->LoadFromFile(file);
            } catch (wxutil::CWXError const& error) {
                std::fprintf(stderr, "refused: %s\n", utf8(error.getText()).c_str());
                return 1;
            }
            wxSize const view(1000, 800);
            int const painter = 0;
            designpaint::SPasses const screen = designpaint::PaintDesignsInPasses(*project, 4, view, &painter);
            designpaint::SPasses const zoomed = designpaint::PaintDesignsInPasses(*project, 12, view, &painter);
            double const lookUp = designpaint::PointerLookUp(*project, 12, view, &painter);
            designpaint::SPasses const pointer = designpaint::PaintDesignsInPasses(*project, 12, view, &painter);
            double const start = designpaint::CpuSeconds();
            size_t const bytes = printtest::PrintToPdf(*project, 600);
            double const printed = designpaint::CpuSeconds() - start;
            std::printf("%s: painted in %.2f s (in full in %.2f s, %d paints), zoomed in %.2f s (in full in %.2f s, "
                        "%d paints), the pointer over it %.2f s, printed in %.2f s (%zu bytes)\n",
                        utf8(file.GetFullName()).c_str(), screen.longest, screen.total, screen.paints,
                        zoomed.longest, zoomed.total, zoomed.paints, lookUp + pointer.longest, printed, bytes);
            std::fflush(stdout);
            if (screen.longest > paintSeconds) return 2;
            for (double paint : {zoomed.longest, lookUp + pointer.longest})
                if (paint > zoomedSeconds) return 2;
            for (designpaint::SPasses const& step : {screen, zoomed, pointer})
                if (!step.complete || step.total > fullSeconds) return 5;
            if (printed > printSeconds) return 3;
            return bytes > 0 ? 0 : 4;
        },
        300);
}

// The files of tests/fuzz/make_picture_regressions.py --step-costs, made
// once for the tests that draw them; empty where they could not be made.
std::string const& StepCostFiles() {
    static std::string const folder = [] {
        std::string const made = newFolder("step-costs");
        std::string const script = buildpaths::sourceDir() + "/tests/fuzz/make_picture_regressions.py";
        return std::system(("python3 '" + script + "' --step-costs '" + made + "'").c_str()) == 0 ? made
                                                                                                   : std::string();
    }();
    return folder;
}

// A project file whose disc label holds an image element for each entry
// name, the pictures as the entries: the program's own file of one image
// element, its element repeated.
void WriteImagesProject(wxFileName const& file, std::vector<std::string> const& names,
                        std::vector<std::pair<std::string, std::string>> const& pictures) {
    zuvo::P<slv::CDocumentFormat> format = AddFormat("disc", {slv::ItemTypeDisc});
    zuvo::P<CProject> project = zuvo::newObj<CProject>();
    zuvo::P<slv::CDocument> disc = project->GetDocument(slv::TargetTypeDisc);
    disc->SetDesign(true);
    disc->SetFormat(format.get());
    disc->GetItem(0)->GetGraphicDocument()->Add(ImageElement(Picture(4, 4), 10, 10).get());
    project->SaveToFile(file);
    std::string const path = utf8(file.GetFullPath());
    std::string xml;
    {
        wxFileInputStream in(file.GetFullPath());
        wxZipInputStream zip(in);
        while (wxZipEntry* entry = zip.GetNextEntry()) {
            if (entry->GetName() == "project.xml") {
                char buffer[4096];
                while (zip.Read(buffer, sizeof(buffer)).LastRead() > 0) xml.append(buffer, zip.LastRead());
            }
            delete entry;
        }
    }
    size_t const start = xml.find("<image ");
    size_t const end = xml.find("</image>", start);
    ASSERT_NE(std::string::npos, end);
    std::string const element = xml.substr(start, end + 8 - start);
    std::string elements;
    for (std::string const& name : names)
        elements += std::regex_replace(element, std::regex("name=\"image0\\.[a-z]+\""), "name=\"" + name + "\"");
    std::vector<std::pair<std::string, std::string>> entries = pictures;
    entries.emplace_back("project.xml", xml.substr(0, start) + elements + xml.substr(end + 8));
    WriteZip(path, entries);
}

} // namespace

// Projects of a few kilobytes that decoded one BMP of 8192 x 8192 in runs
// (557 KB, deflated to a kilobyte) for each of 1, 4 and 16 image elements
// naming it, or held it in 4 and 16 entries (540 MiB to 4.4 GiB and
// minutes), one whose text holds ten GIFs of 8192 x 8192 (seconds a picture
// at its first paint), a PNG of 8192 x 8192 with alpha, a BMP of 8192 x 8191
// in 32 bits a pixel (256 MiB deflated to 255 KB), and pictures of 16 x 16
// followed by 255 MiB of zeros: made by tests/fuzz/make_picture_regressions.py.
// Each picture is kept as its bytes and decoded to what a paint draws, once
// for all the elements, entries and texts of the same bytes: each project
// opens and paints within the memory of what it draws (the BMP of 32 bits
// and the zeros read once, to be looked at), in a child (under
// AddressSanitizer, beside its quarantine). Five distinct pictures of that
// size in a file of a few kilobytes (as the program's earlier version saved
// five flat drawings, and refused beyond four) open and paint alike: what
// they declare costs the open nothing and their decoding follows what is
// drawn.
TEST(ProjectPictures, ProjectsOfCostlyPicturesOpenWithinTheMemoryOfWhatIsDrawn) {
    std::string const folder = newFolder("costly-pictures");
    struct {
        char const* name;
        long mostKiB;
    } const cases[] = {
        {"bmp-8192x8192-named-by-1.slvprj", 96 * 1024},
        {"bmp-8192x8192-named-by-16.slvprj", 96 * 1024},
        {"bmp-8192x8192-in-16-entries.slvprj", 96 * 1024},
        {"text-ten-gifs-8192x8192.slvprj", 384 * 1024},
        {"png-rgba-8192x8192.slvprj", 96 * 1024},
        {"bmp-32-bits-8192x8191.slvprj", 384 * 1024},
        {"bmp-16x16-in-255-mib.slvprj", 384 * 1024},
        {"png-16x16-in-255-mib.slvprj", 384 * 1024},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        wxFileName const file = RegressionIn(folder, c.name);
        childtest::SChildRun const run = OpenAndPaintInChild(file, "", [](CProject const& project) {
            return project.GetUndecodablePictures().empty();
        });
        EXPECT_EQ(0, run.status) << "1, 2: refused (above), 3: a picture not taken";
        EXPECT_LT(run.cpuMillis, 60000);
        std::printf("%s: opened and painted, peak memory grown by %ld KiB\n", c.name, run.growthKiB);
        EXPECT_LT(run.growthKiB, c.mostKiB + sanitizertest::QuarantineKiB());
    }
    // Five distinct pictures of 8192 x 8192 in runs.
    std::string const picture = picturetest::RunsBmp(8192, 8192);
    std::vector<std::string> names;
    std::vector<std::pair<std::string, std::string>> pictures;
    for (int n = 0; n < 5; ++n) {
        std::string own = picture;
        own[54] = static_cast<char>(n);
        names.push_back("image" + std::to_string(n) + ".bmp");
        pictures.emplace_back(names.back(), own);
    }
    wxFileName const five = FileIn(folder, "five.slvprj");
    WriteImagesProject(five, names, pictures);
    EXPECT_LT(five.GetSize().GetValue(), 64u * 1024);
    childtest::SChildRun const run = OpenAndPaintInChild(five, "", [](CProject const& project) {
        return project.GetUndecodablePictures().empty();
    });
    EXPECT_EQ(0, run.status) << "1, 2: refused, 3: a picture not taken";
    // Each decoded in its turn: a few mebibytes beyond one of them, whose
    // decodings fill the quarantine where one leaves some of it free.
    EXPECT_LT(run.growthKiB, 160 * 1024 + sanitizertest::QuarantineKiB());
}

// The entry of a BMP of 16 x 16 followed by 255 MiB of zeros that claims the
// BMP's own size and checksum is damaged, and read no further than that
// size. Made by tests/fuzz/make_picture_regressions.py.
TEST(ProjectPictures, AnEntryClaimingFewerBytesThanItHoldsIsDamaged) {
    std::string const folder = newFolder("entry-bytes");
    wxFileName const file = RegressionIn(folder, "bmp-16x16-in-255-mib-claiming-less.slvprj");
    std::string const path = utf8(file.GetFullPath());
    childtest::SChildRun const run = OpenAndPaintInChild(
        file, "\"" + path + "\" cannot be opened as a project: it is damaged: the entry \"image0.bmp\" does not read "
              "whole. A save that did not finish can leave a file so.");
    EXPECT_EQ(1, run.status) << "0: opened, 2: refused otherwise (above)";
    EXPECT_LT(run.cpuMillis, 30000);
    EXPECT_LT(run.growthKiB, 64 * 1024);
}

// One photo of 3000 x 2000 named by 50 image elements is one picture,
// decoded once to the level the paint draws, and the project opens and
// paints within the memory of a few copies of that (50 decodings and 50
// chains of halved copies took 400 MiB more).
TEST(ProjectPictures, OnePhotoNamedByFiftyElementsIsDecodedOnceAndPaints) {
    std::string const folder = newFolder("photo-fifty");
    wxFileName const file = FileIn(folder, "fifty.slvprj");
    std::string const photo = picturetest::JpegOf(picturetest::Photo(3000, 2000, 1));
    WriteImagesProject(file, std::vector<std::string>(50, "image0.jpg"), {{"image0.jpg", photo}});
    childtest::SChildRun const run = OpenAndPaintInChild(file, "", [](CProject const& project) {
        std::vector<graphics::CGraphicImage*> const images = ImagesOf(project);
        if (images.size() != 50 || !project.GetUndecodablePictures().empty()) return false;
        for (graphics::CGraphicImage* image : images) {
            if (image->GetPictureSize() != wxSize(3000, 2000) || image->GetPicture() != images.front()->GetPicture())
                return false;
        }
        return images.front()->GetPicture()->GetDecodeCount() == 0;
    });
    EXPECT_EQ(0, run.status) << "3: not one picture for all, or decoded as it opened";
    std::printf("one photo named 50 times: the open grew by %ld KiB\n", run.growthKiB);
    // A copy of 6,000,000 pixels takes 18 to 24 MB.
    EXPECT_LT(run.growthKiB, 96 * 1024);
}

// Two hundred distinct photos of 800 x 600 (96 million pixels without alpha,
// as many as 50 of 1600 x 1200, beyond the floor of a file's pictures), kept
// as a camera's JPEG files, open and paint by the bytes they hold.
TEST(ProjectPictures, TwoHundredDistinctPhotosOpenAndPaint) {
    std::string const folder = newFolder("photos-200");
    wxFileName const file = FileIn(folder, "photos.slvprj");
    std::vector<std::string> names;
    std::vector<std::pair<std::string, std::string>> pictures;
    unsigned long long bytes = 0;
    for (unsigned n = 0; n < 200; ++n) {
        names.push_back("image" + std::to_string(n) + ".jpg");
        pictures.emplace_back(names.back(), picturetest::JpegOf(picturetest::Photo(800, 600, n)));
        bytes += pictures.back().second.size();
    }
    std::printf("200 photos: %llu bytes, %.1f pixels a byte\n", bytes, 200.0 * 800 * 600 / static_cast<double>(bytes));
    WriteImagesProject(file, names, pictures);
    pictures.clear();
    childtest::SChildRun const run = OpenAndPaintInChild(file, "", [](CProject const& project) {
        std::vector<graphics::CGraphicImage*> const images = ImagesOf(project);
        if (images.size() != 200 || !project.GetUndecodablePictures().empty()) return false;
        for (graphics::CGraphicImage* image : images) {
            if (image->GetPictureSize() != wxSize(800, 600)) return false;
            for (graphics::CGraphicImage* other : images)
                if (other != image && other->GetPicture() == image->GetPicture()) return false;
        }
        return true;
    });
    EXPECT_EQ(0, run.status);
    long long const fileBytes = wxFileName::GetSize(file.GetFullPath()).GetValue();
    std::printf("200 photos: the open grew by %ld KiB for %lld bytes, %.1f a byte\n", run.growthKiB, fileBytes,
                run.growthKiB * 1024.0 / static_cast<double>(fileBytes));
    // Each photo kept as its bytes and decoded to what the paint draws.
    EXPECT_LT(run.growthKiB * 1024.0, 25.0 * static_cast<double>(fileBytes));
}

// A drawing of 8000 x 6000 pixels, mostly flat on a transparent ground,
// taken in as the page editor takes a background in (CEditor::LoadImageFile,
// the element given the bitmap): the project keeps it as a PNG of far fewer
// bytes than a thousandth of its pixels, and opens and paints again within
// the memory of what is drawn of it.
TEST(ProjectPictures, ALargeFlatDrawingTakenInOpensAgain) {
    std::string const folder = newFolder("flat-drawing");
    wxFileName const drawing = FileIn(folder, "drawing.png");
    wxFileName const file = FileIn(folder, "drawing.slvprj");
    zuvo::P<slv::CDocumentFormat> format = AddFormat("disc", {slv::ItemTypeDisc});
    childtest::SChildRun const saved = childtest::RunInChild([&] {
        {
            wxImage image(8000, 6000, false);
            image.SetRGB(wxRect(0, 0, 8000, 6000), 255, 255, 255);
            image.SetRGB(wxRect(1000, 1000, 3000, 2000), 200, 30, 30);
            image.SetRGB(wxRect(5000, 3000, 2000, 2500), 20, 60, 200);
            image.SetAlpha();
            std::memset(image.GetAlpha(), 255, size_t(8000) * 6000);
            std::memset(image.GetAlpha(), 0, size_t(8000) * 500);
            if (!image.SaveFile(drawing.GetFullPath(), wxBITMAP_TYPE_PNG)) return 2;
        }
        wxBitmap const bitmap = graphics::components::CEditor::LoadImageFile(drawing.GetFullPath());
        if (!bitmap.IsOk() || bitmap.GetSize() != wxSize(8000, 6000)) return 3;
        zuvo::P<CProject> project = zuvo::newObj<CProject>();
        zuvo::P<slv::CDocument> disc = project->GetDocument(slv::TargetTypeDisc);
        disc->SetDesign(true);
        disc->SetFormat(format.get());
        zuvo::P<graphics::CGraphicImage> image = ImageElement(bitmap, 0, 0);
        image->SetSize(graphics::SSize(120, 90));
        disc->GetItem(0)->GetGraphicDocument()->Add(image.get());
        project->SaveToFile(file);
        return 0;
    });
    ASSERT_EQ(0, saved.status);
    long long pictureBytes = 0;
    for (auto const& entry : StoredSizes(utf8(file.GetFullPath())))
        if (entry.first != "project.xml") pictureBytes += entry.second;
    std::printf("a flat drawing of 8000 x 6000: %lld bytes of pictures\n", pictureBytes);
    ASSERT_GT(pictureBytes, 0);
    ASSERT_LT(static_cast<unsigned long long>(pictureBytes) * 1000, 8000ull * 6000ull);
    childtest::SChildRun const run = OpenAndPaintInChild(file, "", [](CProject const& project) {
        std::vector<graphics::CGraphicImage*> const images = ImagesOf(project);
        return images.size() == 1 && project.GetUndecodablePictures().empty() &&
               images.front()->GetPictureSize() == wxSize(8000, 6000);
    });
    EXPECT_EQ(0, run.status) << "2: refused (above), 3: not the drawing";
    EXPECT_LT(run.growthKiB, 96 * 1024 + sanitizertest::QuarantineKiB());
}

// Files of one picture drawn many times, made by
// tests/fuzz/make_picture_regressions.py: a BMP of 8192 x 8192 in runs (the
// floor of every file) shown by 500 image elements each of a size of its own
// (far more copies than half the cache of copies holds: before, a second a
// paint and 4.5 s a zoom step in a Release build, where 2,000 sizes took
// 14.7 s and up to 40 s here, and a printed page beyond 3 GB; the 2,000, the
// same path further, are drawn by bench_picture_cost), and once in colour
// beside once in grey (911 MiB painted, a gigabyte printed); a GIF of 8192 x
// 8192 in a text element 3 m wide (655 MiB at its first paint); one element
// showing that BMP; 2,000 elements of a PNG of 8192 x 8192 at 8 of 255
// opaque all over, stacked on the disc's centre, each of a size of its own
// (seconds a zoom step: nothing hid what lies beneath). Each is opened,
// painted, zoomed, pointed at and printed in a child, every paint within a
// bound of processor time far below what the sanitizers made of the seconds
// they took, and within the memory of the file's floor (512 MiB, under
// AddressSanitizer beside its quarantine).
TEST(ProjectPictures, FilesOfOnePictureDrawnManyTimesPaintZoomAndPrintWithinBounds) {
    std::string const folder = newFolder("drawn-pictures");
    for (char const* name : {"bmp-8192x8192-named-by-1.slvprj", "bmp-8192x8192-in-500-sizes.slvprj",
                             "bmp-8192x8192-colour-and-grey.slvprj", "text-gif-8192x8192-3-m-wide.slvprj",
                             "png-8192x8192-few-percent-stacked-2000.slvprj"}) {
        SCOPED_TRACE(name);
        wxFileName const file = RegressionIn(folder, name);
        childtest::SChildRun const run = DrawInChild(file, 10, 30);
        EXPECT_EQ(0, run.status) << "1: refused, 2: a paint, 3: the print beyond its time, 4: nothing printed, "
                                    "5: not drawn in full";
        EXPECT_LT(run.cpuMillis, 120000);
        std::printf("%s: drawn, peak memory grown by %ld KiB\n", name, run.growthKiB);
        EXPECT_LT(run.growthKiB, 512 * 1024 + sanitizertest::QuarantineKiB());
    }
}

// Files that nothing hides, made by tests/fuzz/make_picture_regressions.py:
// the PNG of 8192 x 8192 nearly clear (alpha 8) shown by 500 elements
// stacked on the disc, each of a size and a turn of its own (a composition
// of 7 to 10 ms each zoomed: at 2,000 seconds a step, at 7,500 16 to 37 s),
// opaque and turned, nearly clear in bands of colours along the axes, in
// colour and with every other element grey; and 150 text elements stacked,
// naming one text of 64 paragraphs (each kept a picture of its part of the
// view: 1.95 GiB at 600). Each is opened, painted, zoomed, pointed at and
// printed in a child: every paint zoomed or with the pointer within 3 s of
// processor time (the view's passes take about a quarter of a second each;
// the first paint, which prepares the picture, within 10 s), each step
// drawn in full within 60 s, within the memory of the file's floor.
TEST(ProjectPictures, FilesThatNothingHidesPaintInPassesZoomAndPrintWithinBounds) {
    std::string const folder = newFolder("drawn-unhidden");
    for (char const* name : {"png-8192x8192-faint-turned-500.slvprj", "png-8192x8192-opaque-turned-500.slvprj",
                             "png-8192x8192-faint-bands-500.slvprj", "png-8192x8192-faint-bands-grey-500.slvprj",
                             "texts-stacked-150.slvprj"}) {
        SCOPED_TRACE(name);
        wxFileName const file = RegressionIn(folder, name);
        childtest::SChildRun const run = DrawInChild(file, 10, 30, 60, 3);
        EXPECT_EQ(0, run.status) << "1: refused, 2: a paint, 3: the print beyond its time, 4: nothing printed, "
                                    "5: not drawn in full";
        std::printf("%s: drawn, peak memory grown by %ld KiB\n", name, run.growthKiB);
        EXPECT_LT(run.growthKiB, 512 * 1024 + sanitizertest::QuarantineKiB());
    }
}

// The program's own content drawn alike: a label of twelve distinct photos of
// 1600 x 1200 kept as a camera's JPEG files, within the memory of a few
// copies of them.
TEST(ProjectPictures, TheProgramsOwnPhotosPaintZoomAndPrintWithinBounds) {
    std::string const folder = newFolder("drawn-photos");
    wxFileName const file = FileIn(folder, "twelve-photos.slvprj");
    std::vector<std::string> names;
    std::vector<std::pair<std::string, std::string>> pictures;
    for (unsigned n = 0; n < 12; ++n) {
        names.push_back("image" + std::to_string(n) + ".jpg");
        pictures.emplace_back(names.back(), picturetest::JpegOf(picturetest::Photo(1600, 1200, n)));
    }
    WriteImagesProject(file, names, pictures);
    pictures.clear();
    childtest::SChildRun const run = DrawInChild(file, 10, 30);
    EXPECT_EQ(0, run.status) << "1: refused, 2: a paint, 3: the print beyond its time, 4: nothing printed";
    std::printf("twelve photos: drawn, peak memory grown by %ld KiB\n", run.growthKiB);
    EXPECT_LT(run.growthKiB, 256 * 1024 + sanitizertest::QuarantineKiB());
}

// Files whose pictures cost a paint far more than their bytes, made by
// tests/fuzz/make_picture_regressions.py --step-costs: five progressive
// JPEGs of 7320 x 7320 and four flat PNGs of 8192 x 8192 as image elements
// and in a text, and four GIFs of 8192 x 8192 and four TIFFs of 8190 x 8190
// in a text, each kind at the floor of a file's pictures (the page one paint
// of 1 to 6 s before); 2,048 distinct PNGs of 362 x 362, each shown once (8 s
// a paint, 1.2 GiB printed); 150 stacked texts beneath 500 turned nearly clear
// pictures. Each is opened, painted, zoomed, pointed at and printed in a
// child through the view's rules: each step drawn in full, every paint
// within a bound far below what the sanitizers made of those seconds,
// within the memory of the file's floor.
TEST(ProjectPictures, FilesOfPicturesCostlierThanTheirBytesAreDrawnInFullInBoundedPaints) {
    std::string const& folder = StepCostFiles();
    ASSERT_FALSE(folder.empty());
    // The peak's growth in MiB, and under AddressSanitizer (beside its
    // quarantine), which keeps the many blocks of many pictures and texts
    // apart: in a release build the 2,048 pictures take 281 MiB, the texts
    // beneath turned pictures 373 MiB.
    struct {
        char const* name;
        long mib;
        long sanitizedMib;
    } const files[] = {{"jpg-at-the-floor-as-elements.slvprj", 512, 512},
                       {"png-at-the-floor-as-elements.slvprj", 512, 512},
                       {"jpg-at-the-floor-in-texts.slvprj", 512, 512},
                       {"png-at-the-floor-in-texts.slvprj", 512, 512},
                       {"gif-at-the-floor-in-texts.slvprj", 512, 1024},
                       {"tif-at-the-floor-in-texts.slvprj", 512, 512},
                       {"png-362x362-distinct-2048.slvprj", 512, 2048},
                       {"texts-150-beneath-turned-500.slvprj", 512, 2048}};
    for (auto const& drawn : files) {
        SCOPED_TRACE(drawn.name);
        wxFileName const file(wxString::FromUTF8(folder + "/" + drawn.name));
        childtest::SChildRun const run = DrawInChild(file, PaintBound, 60, 120, LaterPaintBound);
        EXPECT_EQ(0, run.status) << "1: refused, 2: a paint, 3: the print beyond its time, 4: nothing printed, "
                                    "5: not drawn in full";
        std::printf("%s: drawn, peak memory grown by %ld KiB\n", drawn.name, run.growthKiB);
        long const quarantine = sanitizertest::QuarantineKiB();
        EXPECT_LT(run.growthKiB, (quarantine > 0 ? drawn.sanitizedMib : drawn.mib) * 1024 + quarantine);
    }
}

// Two views painting one heavy design in turn (the editor page beside a
// designer window): 150 stacked texts beneath 500 turned nearly clear
// pictures, and 2,048 distinct small pictures. Each view keeps what it
// composed apart from the other's, so that both are drawn in full in paints
// each within the bound, none of them everything at once.
TEST(ProjectPictures, TwoViewsPaintingHeavyDesignsInTurnStayWithinTheBound) {
    std::string const& folder = StepCostFiles();
    ASSERT_FALSE(folder.empty());
    for (char const* name : {"texts-150-beneath-turned-500.slvprj", "png-362x362-distinct-2048.slvprj"}) {
        SCOPED_TRACE(name);
        wxFileName const file(wxString::FromUTF8(folder + "/" + name));
        childtest::SChildRun const run = childtest::RunInChild(
            [&] {
                picturetest::InstallHandlers();
                zuvo::P<CProject> project = zuvo::newObj<CProject>();
                project->LoadFromFile(file);
                int const painters[2] = {0, 0};
                for (double pixelsPerMM : {4.0, 12.0}) {
                    designpaint::SPasses const passes = designpaint::PaintDesignsInTurn(
                        *project, pixelsPerMM, wxSize(1000, 800), &painters[0], &painters[1]);
                    std::printf("%s at %g: the longest paint %.2f s, %d paints, %d begun anew\n", name, pixelsPerMM,
                                passes.longest, passes.paints, passes.restarts);
                    std::fflush(stdout);
                    if (!passes.complete) return 5;
                    if (passes.longest > PaintBound) return 2;
                    if (passes.restarts > 0) return 6;
                }
                return 0;
            },
            300);
        EXPECT_EQ(0, run.status) << "2: a paint beyond the bound, 5: not drawn in full, 6: a view began anew";
    }
}
