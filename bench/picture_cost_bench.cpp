// What opening a project costs per byte of its file, by what its pictures
// hold: the crafted projects of tests/fuzz/regressions/project/ whose
// pictures hold many pixels in few bytes (a BMP of 8192 x 8192 in runs named
// by 1, 4 and 16 elements, or in 4 and 16 entries; a text of ten GIFs of
// 8192 x 8192; a PNG of 8192 x 8192 with alpha; a BMP of 8192 x 8191 in 32
// bits a pixel) beside the largest real projects: a data disc of 20,000 files
// on a project with a shipped theme on every item, and 50 distinct photos of
// 1600 x 1200 kept as a camera's JPEG files, and one photo of 8192 x 8192
// (the largest picture taken); that picture flat beside eight texts of 4,096
// one-letter lines (the picture in a few kilobytes, the texts stored); a flat
// drawing of 8000 x 6000
// taken in and kept as a PNG of a few kilobytes, which the floor of a file's
// pictures lets open; and one BMP of 4096 x 4096 in runs shown by 10,000
// image elements of as many sizes, whose scaled copies one cache bounded in
// pixels holds (each element kept its own before); pictures of 16 x 16 whose
// entries unpack to 255 MiB, refused by their bytes; that BMP of 8192 x 8192
// beside 16 texts of 4,096 one-letter lines (in a file under 1 MB), the
// picture first or last, whose floors are one. And what a file's bytes buy
// (RegisterCosts): tables of empty rows and columns, and files above 20 MB
// whose bytes bought pixels they never decode or twice. Each project is
// opened and painted in a program of its own; the growth of its peak memory is given
// per byte of the file. Meant: no crafted project above 512 MiB for a file
// under 1 MB, nor above the real ones per byte for a larger one; the
// program's own files of the most the floors hold within 512 MiB. Apart: a
// text element holding ten GIFs of 8192 x 8192 painted four times (again,
// in a box of another width, and its copy), with the processor time of
// each paint: only the first decodes. And what drawing a project costs
// (rows "crafted_draw/..." and "real_draw/..."): opened, its designs painted
// as the page editor shows them in a view of 1000 x 800 pixels at 4 pixels a
// millimetre, zoomed to 12, with the pointer over them, each as the view
// paints (in passes where a paint would compose more than a view's paint
// may), and printed onto a PDF at 600 dpi, each in a program of its own: the
// processor time of the longest paint of a design in each step, of all its
// paints until drawn in full, and of the print, and the growth of the peak. The crafted ones hold the BMP of 8192 x 8192 shown once, by
// 500 and 2,000 elements each of a size of its own, once in colour beside
// once in grey, the PNG of 8192 x 8192 with alpha, and a GIF of 8192 x 8192
// in a text 3 m wide; beside them twelve and 50 photos, the photo of 8192 x
// 8192, a data disc of 99 files (a table of 99 tracks on every item) and of
// 20,000, and the program's own file of the largest picture beside eight
// long texts; rows "large_draw/...": stacks that nothing hides, made by
// tests/fuzz/make_picture_regressions.py --large (a PNG of 8192 x 8192
// nearly clear shown by 2,000 and 7,500 elements each of a size and a turn
// of its own, opaque and turned, nearly clear in bands along the axes in
// colour and every other element grey, 600 long texts stacked), each beside
// the picture or the text shown once; rows "cost_draw/...": the cost files
// below that the pictures' budget by bytes refused, and the texts of 26.2 MB
// beside the PNGs with the same PNGs beside "pad.png"; rows "step_draw/...":
// files whose pictures cost a paint far more than their bytes, made by
// tests/fuzz/make_picture_regressions.py --step-costs. Every paint goes
// through the view's own rules (graphics::CPaintPasses). Meant: each paint
// within 1 s, the print within 30 s, the peak within 512 MiB or 25 bytes a
// byte of the file, whichever is more. Needs a display (run it under
// xvfb-run), in a Release build.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "check.h"
#include "child_app.h"
#include "child_measure.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/elements/GraphicText.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/render/ViewContext.h"
#include "graphics/richtext/RichTextXml.h"
#include "slv/document/GraphicElementFactory.h"
#include "slv/project/GrownProject.h"
#include "support/build_paths.h"
#include "support/dense_pictures.h"
#include "support/design_paint.h"
#include "support/pdf_print.h"
#include "support/temp_folder.h"
#include "wxutil/PictureInput.h"
#include "wxutil/WXString.h"
#include "zuvo/core/Exception.h"

extern char** environ;

namespace {

// ------------------------------------------------------------------ child

using benchchild::CpuSeconds;
using benchchild::PeakKiB;

std::string ThemeFile() {
    return buildpaths::sourceDir() + "/data/themes/Classic.slvtheme";
}

void DataDisc(int files, std::string const& path, std::string const& folder) {
    grown::UseShippedFormats(buildpaths::sourceDir(), folder);
    zuvo::P<slv::CProject> project = grown::ThemedProject(ThemeFile());
    grown::ImportDataDisc(*project, files);
    project->SaveToFile(wxFileName(wxString::FromUTF8(path)));
}

// A designed disc whose label holds the photos, each element keeping its
// JPEG file.
void Photos(int count, std::string const& path, std::string const& folder, int width = 1600, int height = 1200) {
    grown::UseShippedFormats(buildpaths::sourceDir(), folder);
    zuvo::P<slv::CProject> project = grown::ThemedProject(ThemeFile());
    zuvo::P<slv::CDocument> disc = project->GetDocument(slv::TargetTypeDisc);
    zuvo::P<graphics::CGraphicDocument> label = disc->GetItem(0)->GetGraphicDocument();
    for (int n = 0; n < count; ++n) {
        wxImage const photo = picturetest::Photo(width, height, static_cast<unsigned>(n));
        std::string const jpeg = picturetest::JpegOf(photo);
        zuvo::P<graphics::CGraphicImage> image = zuvo::newObj<graphics::CGraphicImage>();
        image->SetPicture(graphics::CPicture::OfBytes(std::make_shared<std::vector<char>>(jpeg.begin(), jpeg.end())));
        image->SetPosition(graphics::SPoint(10 + n % 80, 10 + n % 60));
        image->SetSize(graphics::SSize(40, 30));
        label->Add(image.get());
    }
    project->SaveToFile(wxFileName(wxString::FromUTF8(path)));
}

// A themed project whose disc label shows a drawing of that size, flat (a red
// box on white), taken in as the editor takes a background in: the program
// keeps it as a small PNG. With a transparent ground beneath its top rows
// when asked.
zuvo::P<slv::CProject> DrawingProject(std::string const& folder, wxSize const& size, bool transparentTop,
                                      zuvo::P<graphics::CGraphicDocument>& label) {
    grown::UseShippedFormats(buildpaths::sourceDir(), folder);
    zuvo::P<slv::CProject> project = grown::ThemedProject(ThemeFile());
    label = project->GetDocument(slv::TargetTypeDisc)->GetItem(0)->GetGraphicDocument();
    wxBitmap bitmap;
    {
        wxImage image(size.x, size.y, false);
        image.SetRGB(wxRect(size), 255, 255, 255);
        image.SetRGB(wxRect(1000, 1000, 3000, 2000), 200, 30, 30);
        if (transparentTop) {
            image.SetAlpha();
            std::memset(image.GetAlpha(), 255, size_t(size.x) * size.y);
            std::memset(image.GetAlpha(), 0, size_t(size.x) * 500);
        }
        bitmap = wxBitmap(image);
    }
    zuvo::P<graphics::CGraphicImage> image = zuvo::newObj<graphics::CGraphicImage>();
    image->SetBitmap(bitmap);
    image->SetPosition(graphics::SPoint(0, 0));
    image->SetSize(graphics::SSize(120, 120.0 * size.y / size.x));
    label->Add(image.get());
    return project;
}

// A drawing of 8000 x 6000, mostly flat on a transparent ground.
void FlatDrawing(std::string const& path, std::string const& folder) {
    zuvo::P<graphics::CGraphicDocument> label;
    zuvo::P<slv::CProject> project = DrawingProject(folder, wxSize(8000, 6000), true, label);
    project->SaveToFile(wxFileName(wxString::FromUTF8(path)));
}

// The largest picture, flat, beside that many texts of as many one-letter
// lines as a page shows: the picture kept in a few kilobytes, the texts
// stored where their deflated bytes leave them no room beside it.
void DrawingBesideTexts(int texts, std::string const& path, std::string const& folder) {
    zuvo::P<graphics::CGraphicDocument> label;
    zuvo::P<slv::CProject> project = DrawingProject(folder, wxSize(8192, 8192), false, label);
    wxString lines;
    for (size_t i = 0; i < graphics::MaxRichTextParagraphs; ++i) lines += i == 0 ? "a" : "\na";
    for (int n = 0; n < texts; ++n) {
        zuvo::P<graphics::CGraphicText> text = zuvo::newObj<graphics::CGraphicText>();
        text->SetRawText(lines, false);
        text->SetPosition(graphics::SPoint(10, 10 + n));
        text->SetSize(graphics::SSize(40, 10));
        label->Add(text.get());
    }
    project->SaveToFile(wxFileName(wxString::FromUTF8(path)));
}

// One BMP of 4096 x 4096 in runs shown by that many image elements, each of
// a size of its own (30 to 60 mm a side).
void ManySizes(int elements, std::string const& path) {
    std::string images;
    for (int n = 0; n < elements; ++n) {
        char size[64];
        std::snprintf(size, sizeof(size), "width=\"%.1f\" height=\"%.1f\"", 30 + (n % 100) * 0.3,
                      30 + (n / 100 % 100) * 0.3);
        images += std::string("<image><center x=\"60\" y=\"60\"/><size ") + size +
                  "/><attachment-bitmap name=\"image0.bmp\"/></image>";
    }
    std::string const xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<project version=\"2\"><content title=\"T\"><items/></content>"
        "<formats><format id=\"bench.disc\" name=\"Disc\" media-type=\"paper\"><sheet orientation=\"Portrait\" "
        "wx-format=\"3\" width=\"210\" height=\"297\"><item type=\"disc\" top-distance=\"0\" left-distance=\"0\" "
        "width=\"120\" height=\"120\" inner-diameter=\"41\" background-overlap=\"0\"/></sheet></format></formats>"
        "<disc format=\"bench.disc\"><disc><graphic-document version=\"1\"><content-box x=\"0\" y=\"0\" "
        "width=\"120\" height=\"120\"/>" +
        images + "</graphic-document></disc></disc></project>\n";
    std::string const picture = picturetest::RunsBmp(4096, 4096);
    wxFileOutputStream file(wxString::FromUTF8(path));
    wxZipOutputStream zip(file);
    zip.PutNextEntry("image0.bmp");
    zip.Write(picture.data(), picture.size());
    zip.PutNextEntry("project.xml");
    zip.Write(xml.data(), xml.size());
    zip.Close();
}

// Every design of the project painted once, at about the size the editor
// shows a page.
void PaintDesigns(slv::CProject& project) {
    wxBitmap canvas(900, 900);
    wxMemoryDC dc(canvas);
    graphics::SViewContext context(&dc, nullptr);
    context.matrix = graphics::Scale(3, 3);
    for (int target = 0; target < slv::CProject::TargetCount; ++target) {
        zuvo::P<slv::CDocument> document = project.GetDocument(static_cast<slv::TargetType>(target));
        if (!document->GetDesign()) continue;
        for (int item = 0; item < document->GetItemCount(); ++item)
            document->GetItem(item)->GetGraphicDocument()->PaintTo(context);
    }
}

// A text element holding that many GIFs of 8192 x 8192, painted at its
// first paint, again, in a box of another width, and as its copy.
void TextPictures(int count) {
    std::string const gif = picturetest::Hex(picturetest::SolidGif(8192, 8192));
    std::string xml = "<?xml version=\"1.0\"?><richtext><paragraphlayout><paragraph><text>a</text>";
    for (int n = 0; n < count; ++n) xml += "<image imagetype=\"13\"><data>" + gif + "</data></image>";
    xml += "</paragraph></paragraphlayout></richtext>";
    wxRichTextBuffer buffer;
    if (!graphics::LoadRichTextXML(buffer, xml.data(), xml.size())) return;
    std::string().swap(xml);
    long const peak = PeakKiB();
    zuvo::P<graphics::CGraphicText> text = zuvo::newObj<graphics::CGraphicText>();
    text->SetCenter(graphics::SPoint(60, 60));
    text->SetSize(graphics::SSize(100, 100));
    text->SetRichTextBuffer(buffer);
    wxBitmap canvas(900, 900);
    wxMemoryDC dc(canvas);
    graphics::SViewContext context(&dc, nullptr);
    context.matrix = graphics::Scale(3, 3);
    char const* const paints[] = {"cpu_first_s", "cpu_again_s", "cpu_resized_s", "cpu_copy_s"};
    for (char const* paint : paints) {
        if (std::strcmp(paint, "cpu_resized_s") == 0) text->SetSize(graphics::SSize(80, 100));
        if (std::strcmp(paint, "cpu_copy_s") == 0) {
            zuvo::P<graphics::CGraphicText> copy = zuvo::newObj<graphics::CGraphicText>();
            copy->SetCenter(graphics::SPoint(60, 60));
            copy->SetSize(graphics::SSize(80, 100));
            copy->SetRichTextBuffer(*text->GetRichTextBuffer());
            text = copy;
        }
        double const cpu = CpuSeconds();
        text->PaintTo(context);
        std::printf("%s=%.6f\n", paint, CpuSeconds() - cpu);
    }
    std::printf("MiB=%.3f\ntext=painted\n", (PeakKiB() - peak) / 1024.0);
}

void OpenAndPaint(std::string const& path, std::string const& folder) {
    grown::UseShippedFormats(buildpaths::sourceDir(), folder);
    long const peak = PeakKiB();
    double const cpu = CpuSeconds();
    std::string text = "opened and painted";
    {
        zuvo::P<slv::CProject> project = zuvo::newObj<slv::CProject>();
        try {
            project->LoadFromFile(wxFileName(wxString::FromUTF8(path)));
            PaintDesigns(*project);
        } catch (zuvo::CException const& error) {
            text = "refused: " + std::string(wxutil::toWXString(error.getText()).utf8_str());
        }
        std::printf("cpu_s=%.6f\nMiB=%.3f\n", CpuSeconds() - cpu, (PeakKiB() - peak) / 1024.0);
    }
    std::printf("text=%s\n", text.c_str());
}

// Opened, then its designs painted as the page editor shows them in a view
// of 1000 x 800 pixels: at 4 pixels a millimetre, and again; zoomed to 12,
// and again; the pointer over them at 12; then printed at 600 dpi. The
// processor time of the open, of the longest paint of a design in each step
// and of the print, and the growth of the peak.
void Draw(std::string const& path, std::string const& folder) {
    grown::UseShippedFormats(buildpaths::sourceDir(), folder);
    // Each step's figure reaches the parent should a later one end the child.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    long const peak = PeakKiB();
    std::string text = "drawn";
    {
        zuvo::P<slv::CProject> project = zuvo::newObj<slv::CProject>();
        try {
            double const cpu = CpuSeconds();
            project->LoadFromFile(wxFileName(wxString::FromUTF8(path)));
            std::printf("open_s=%.6f\nopen_MiB=%.3f\n", CpuSeconds() - cpu, (PeakKiB() - peak) / 1024.0);
            wxSize const view(1000, 800);
            int const painter = 0;
            // Each step as the view paints, through its rules: its first
            // paint, and the paints that draw the rest in full while the
            // program is idle (the longest a paint of the painting thread,
            // the whole step of the process, decodings aside included).
            auto const step = [&](char const* name, double pixelsPerMM, double before) {
                designpaint::SPasses const passes =
                    designpaint::PaintDesignsInPasses(*project, pixelsPerMM, view, &painter);
                std::printf("%s_s=%.6f\n%s_full_s=%.6f\n%s_paints=%d\n%s_complete=%d\n", name,
                            before + passes.longest, name, before + passes.total, name, passes.paints, name,
                            passes.complete ? 1 : 0);
            };
            step("screen", 4, 0);
            step("screen_again", 4, 0);
            step("zoom", 12, 0);
            step("zoom_again", 12, 0);
            std::printf("painted_MiB=%.3f\n", (PeakKiB() - peak) / 1024.0);
            step("pointer", 12, designpaint::PointerLookUp(*project, 12, view, &painter));
            double const printing = CpuSeconds();
            size_t const bytes = printtest::PrintToPdf(*project, 600);
            std::printf("print_s=%.6f\npdf_MB=%.3f\n", CpuSeconds() - printing, bytes / 1e6);
        } catch (zuvo::CException const& error) {
            text = "refused: " + std::string(wxutil::toWXString(error.getText()).utf8_str());
        }
        std::printf("MiB=%.3f\n", (PeakKiB() - peak) / 1024.0);
    }
    std::printf("text=%s\n", text.c_str());
}

int RunChild(int argc, char** argv) {
    // --child KIND COUNT FILE FOLDER
    if (argc < 6) return 2;
    std::string const kind = argv[2];
    int const count = std::stoi(argv[3]);
    return benchchild::RunInChildApp("PictureCostBench", argv, [&] {
        if (kind == "data_disc") DataDisc(count, argv[4], argv[5]);
        else if (kind == "photos") Photos(count, argv[4], argv[5]);
        else if (kind == "photos_8192x8192") Photos(count, argv[4], argv[5], 8192, 8192);
        else if (kind == "flat_drawing") FlatDrawing(argv[4], argv[5]);
        else if (kind == "many_sizes") ManySizes(count, argv[4]);
        else if (kind == "drawing_beside_texts") DrawingBesideTexts(count, argv[4], argv[5]);
        else if (kind == "open") OpenAndPaint(argv[4], argv[5]);
        else if (kind == "draw") Draw(argv[4], argv[5]);
        else if (kind == "text_pictures") TextPictures(count);
        else return 2;
        return 0;
    });
}

// ------------------------------------------------------------------ parent

std::string const& Scratch() {
    static testsupport::CTempFolder const folder("ziri-picture-bench");
    return folder.path();
}

using benchchild::InChild;
using benchchild::SMeasured;

struct SRow {
    std::string name;
    double fileBytes;
    SMeasured measured;
};

std::vector<SRow>& Rows() {
    static std::vector<SRow> rows;
    return rows;
}

double FileBytes(std::string const& path) {
    struct stat info;
    benchCheck(stat(path.c_str(), &info) == 0, "file", path.c_str());
    return static_cast<double>(info.st_size);
}

void Measure(benchmark::State& state, std::string const& name, std::string const& path) {
    SMeasured const measured = InChild({"open", "0", path, Scratch()});
    benchCheck(measured.Number("MiB") >= 0, "open", "nothing measured");
    double const bytes = FileBytes(path);
    state.SetIterationTime(measured.Number("cpu_s"));
    state.counters["file_KiB"] = bytes / 1024;
    state.counters["peak_MiB"] = measured.Number("MiB");
    state.counters["peak_bytes_per_file_byte"] = measured.Number("MiB") * 1048576 / bytes;
    Rows().push_back({name, bytes, measured});
}

// A real project, written by the program in a child, then opened.
void BM_Real(benchmark::State& state, std::string const& kind) {
    int const count = static_cast<int>(state.range(0));
    std::string const path = Scratch() + "/" + kind + "-" + std::to_string(count) + ".slvprj";
    for (auto _ : state) {
        InChild({kind, std::to_string(count), path, Scratch()});
        Measure(state, kind + "/" + std::to_string(count), path);
        benchCheck(Rows().back().measured.text == "opened and painted", "project",
                   Rows().back().measured.text.c_str());
    }
}

void BM_Crafted(benchmark::State& state, std::string const& name) {
    for (auto _ : state)
        Measure(state, name, buildpaths::sourceDir() + "/tests/fuzz/regressions/project/" + name);
}

// Ten GIFs of 8192 x 8192 in a text: each paint's processor time.
void BM_TextPictures(benchmark::State& state) {
    int const count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SMeasured const measured = InChild({"text_pictures", std::to_string(count), "-", Scratch()});
        benchCheck(measured.text == "painted", "text_pictures", measured.text.c_str());
        state.SetIterationTime(measured.Number("cpu_first_s"));
        for (char const* paint : {"cpu_first_s", "cpu_again_s", "cpu_resized_s", "cpu_copy_s"})
            state.counters[paint] = measured.Number(paint);
        state.counters["peak_MiB"] = measured.Number("MiB");
    }
}

// What drawing a project costs: each step's longest paint of a design, the
// print, and the peak.
std::vector<SRow>& DrawRows() {
    static std::vector<SRow> rows;
    return rows;
}

char const* const DrawSteps[] = {"open_s",      "screen_s",     "screen_full_s", "screen_paints",
                                 "screen_again_s", "zoom_s",    "zoom_full_s",   "zoom_paints",
                                 "zoom_again_s", "pointer_s",   "print_s"};

void MeasureDrawing(benchmark::State& state, std::string const& name, std::string const& path) {
    SMeasured const measured = InChild({"draw", "0", path, Scratch()});
    benchCheck(measured.Number("MiB") >= 0, "draw", "nothing measured");
    double longest = 0;
    for (char const* step : DrawSteps) {
        state.counters[step] = measured.Number(step);
        std::string const name = step;
        if (name != "open_s" && name != "print_s" && name.find("full") == std::string::npos &&
            name.find("paints") == std::string::npos)
            longest = std::max(longest, measured.Number(step));
    }
    state.SetIterationTime(longest);
    state.counters["peak_MiB"] = measured.Number("MiB");
    DrawRows().push_back({name, FileBytes(path), measured});
}

// A real project written by the program in a child, then drawn.
void BM_DrawReal(benchmark::State& state, std::string const& kind) {
    int const count = static_cast<int>(state.range(0));
    std::string const path = Scratch() + "/draw-" + kind + "-" + std::to_string(count) + ".slvprj";
    for (auto _ : state) {
        InChild({kind, std::to_string(count), path, Scratch()});
        MeasureDrawing(state, kind + "/" + std::to_string(count), path);
        benchCheck(DrawRows().back().measured.text == "drawn", "project", DrawRows().back().measured.text.c_str());
    }
}

void BM_DrawCrafted(benchmark::State& state, std::string const& name) {
    for (auto _ : state)
        MeasureDrawing(state, name, buildpaths::sourceDir() + "/tests/fuzz/regressions/project/" + name);
}

// Files of pictures or texts that nothing hides, made by
// tests/fuzz/make_picture_regressions.py --large where they are used: the
// PNG of 8192 x 8192 nearly clear (alpha 8), turned, shown by 2,000 and
// 7,500 elements each of a size of its own; opaque and turned; nearly clear
// in bands of colours along the axes, in colour and every other element in
// grey; 600 text elements stacked, naming one text; and each picture, and
// the text, shown once.
std::string const& LargeDrawingFolder() {
    static std::string const folder = [] {
        std::string const made = Scratch() + "/drawings";
        std::string const script = buildpaths::sourceDir() + "/tests/fuzz/make_picture_regressions.py";
        benchCheck(std::system(("python3 '" + script + "' --large '" + made + "'").c_str()) == 0, "drawings",
                   "files not made");
        return made;
    }();
    return folder;
}

void BM_DrawLarge(benchmark::State& state, std::string const& name) {
    for (auto _ : state) MeasureDrawing(state, name, LargeDrawingFolder() + "/" + name);
}

// Files whose pictures cost a paint far more than their bytes, made by
// tests/fuzz/make_picture_regressions.py --step-costs: a TIFF, a progressive
// JPEG, a flat PNG and a GIF at the floor of a file's pictures, in texts, and
// the JPEG and PNG as elements; 2,048 and 4,096 distinct small PNGs (--many-pictures:
// and 16 mm wide); stacked texts beneath turned nearly clear pictures.
std::string const& StepCostsFolder() {
    static std::string const folder = [] {
        std::string const made = Scratch() + "/step-costs";
        std::string const script = buildpaths::sourceDir() + "/tests/fuzz/make_picture_regressions.py";
        for (char const* kind : {"--step-costs", "--many-pictures"})
            benchCheck(std::system(("python3 '" + script + "' " + kind + " '" + made + "'").c_str()) == 0,
                       "step costs", "files not made");
        return made;
    }();
    return folder;
}

void BM_DrawStepCosts(benchmark::State& state, std::string const& name) {
    for (auto _ : state) MeasureDrawing(state, name, StepCostsFolder() + "/" + name);
}

char const* const StepCostDrawings[] = {
    "tif-at-the-floor-in-texts.slvprj",    "jpg-at-the-floor-in-texts.slvprj",
    "jpg-at-the-floor-as-elements.slvprj", "png-at-the-floor-in-texts.slvprj",
    "png-at-the-floor-as-elements.slvprj", "gif-at-the-floor-in-texts.slvprj",
    "png-362x362-distinct-2048.slvprj",    "texts-600-beneath-turned-5000.slvprj",
    "png-362x362-distinct-4096.slvprj",    "png-362x362-distinct-2048-16mm.slvprj",
    "png-362x362-distinct-4096-16mm.slvprj",
};

char const* const LargeDrawings[] = {
    "png-8192x8192-faint-turned-1.slvprj",    "png-8192x8192-faint-turned-2000.slvprj",
    "png-8192x8192-faint-turned-7500.slvprj", "png-8192x8192-opaque-turned-1.slvprj",
    "png-8192x8192-opaque-turned-2000.slvprj", "png-8192x8192-faint-bands-1.slvprj",
    "png-8192x8192-faint-bands-2000.slvprj",  "png-8192x8192-faint-bands-grey-2000.slvprj",
    "texts-stacked-1.slvprj",                 "texts-stacked-600.slvprj",
};

char const* const DrawnProjects[] = {
    "bmp-8192x8192-named-by-1.slvprj",   "bmp-8192x8192-in-500-sizes.slvprj",
    "bmp-8192x8192-in-2000-sizes.slvprj", "bmp-8192x8192-colour-and-grey.slvprj",
    "text-gif-8192x8192-3-m-wide.slvprj", "png-rgba-8192x8192.slvprj",
    "png-8192x8192-clear-pixel-stacked-2000.slvprj", "png-8192x8192-few-percent-stacked-2000.slvprj",
};

char const* const CraftedProjects[] = {
    "bmp-8192x8192-named-by-1.slvprj",   "bmp-8192x8192-named-by-4.slvprj",    "bmp-8192x8192-named-by-16.slvprj",
    "bmp-8192x8192-in-4-entries.slvprj", "bmp-8192x8192-in-16-entries.slvprj", "text-ten-gifs-8192x8192.slvprj",
    "png-rgba-8192x8192.slvprj",         "bmp-32-bits-8192x8191.slvprj",       "bmp-16x16-in-255-mib.slvprj",
    "png-16x16-in-255-mib.slvprj",       "bmp-16x16-in-255-mib-claiming-less.slvprj",
    "bmp-8192x8192-beside-16-texts.slvprj", "16-texts-beside-bmp-8192x8192.slvprj",
};

// ------------------------------------------------------------------ costs

// What a file's bytes buy beside what it holds: the tables of 2,000 and
// 3,000 empty rows and columns of tests/fuzz/regressions/project/, and files
// of 25.2 MB made by tests/fuzz/make_cost_regressions.py (three PNGs of 8192
// x 8192 with alpha beside stored bytes in "pad.gif", which nothing decodes,
// or in "pad.png", which nothing names, or beside 50 stored texts of 4,096
// paragraphs, the pictures named first or last), the texts of 27 MB (as
// many bytes as buy their paragraphs) before the pictures, and two pictures
// of 8192 x 8192 with alpha and two without beside as many bytes as bought
// them at the former rate of 256 pixels a byte, and zip bombs of 1,024 and
// 1,025 distinct PNGs each declaring 8192 x 8192 in a few dozen bytes (the
// pictures' ceiling and one past it): each opened and painted in a program
// of its own, its peak memory a byte of the file beside the real projects'.
// Meant: no file above 20 MB
// beyond the largest real project a byte (RealPerByte), none under 1 MB
// above 512 MiB.
std::vector<SRow>& CostRows() {
    static std::vector<SRow> rows;
    return rows;
}

std::string const& CostFolder() {
    static std::string const folder = [] {
        std::string const made = Scratch() + "/costs";
        std::string const script = buildpaths::sourceDir() + "/tests/fuzz/make_cost_regressions.py";
        for (std::string const& args : {"--large '" + made + "' 25.2", "--large '" + made + "' 26.2",
                                       "--large '" + made + "' 27",
                                       "--at-the-rate '" + made + "' 256", "--declared '" + made + "' 1024",
                                       "--declared '" + made + "' 1025"})
            benchCheck(std::system(("python3 '" + script + "' " + args).c_str()) == 0, "costs", "files not made");
        return made;
    }();
    return folder;
}

void BM_Cost(benchmark::State& state, std::string const& path) {
    for (auto _ : state) {
        SMeasured const measured = InChild({"open", "0", path, Scratch()});
        benchCheck(measured.Number("MiB") >= 0, "open", "nothing measured");
        double const bytes = FileBytes(path);
        state.SetIterationTime(measured.Number("cpu_s"));
        state.counters["file_KiB"] = bytes / 1024;
        state.counters["peak_MiB"] = measured.Number("MiB");
        state.counters["peak_bytes_per_file_byte"] = measured.Number("MiB") * 1048576 / bytes;
        CostRows().push_back({path.substr(path.rfind('/') + 1), bytes, measured});
    }
}

// The same file drawn as the crafted ones are (opened, painted at 4 and 12
// pixels a millimetre, printed at 600 dpi).
void BM_CostDraw(benchmark::State& state, std::string const& path) {
    for (auto _ : state) MeasureDrawing(state, path.substr(path.rfind('/') + 1), path);
}

void RegisterCosts() {
    std::string const regressions = buildpaths::sourceDir() + "/tests/fuzz/regressions/project/";
    std::vector<std::string> paths = {regressions + "table-of-2000-empty-rows-and-cols.slvprj",
                                      regressions + "table-of-3000-empty-rows-and-cols.slvprj"};
    for (char const* name : {"pictures-beside-pad-gif-25.2MB", "pictures-beside-pad-png-25.2MB",
                             "pictures-beside-texts-25.2MB", "texts-beside-pictures-25.2MB",
                             "texts-beside-pictures-27MB", "pictures-at-the-rate",
                             "pictures-without-alpha-at-the-rate", "pictures-declared-1024", "pictures-declared-1025"})
        paths.push_back(CostFolder() + "/" + name + ".slvprj");
    for (std::string const& path : paths) {
        benchmark::RegisterBenchmark(("cost_open_and_paint/" + path.substr(path.rfind('/') + 1)).c_str(), BM_Cost,
                                     path)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    // The files that the pictures' budget by bytes refused, now opened, and
    // the texts of 26.2 MB beside the PNGs with the same pictures beside an
    // entry nothing reads.
    for (char const* name : {"texts-beside-pictures-26.2MB", "pictures-beside-pad-png-26.2MB",
                             "texts-beside-pictures-27MB", "pictures-declared-1024"}) {
        std::string const path = CostFolder() + "/" + name + ".slvprj";
        benchmark::RegisterBenchmark((std::string("cost_draw/") + name).c_str(), BM_CostDraw, path)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

// The peak memory a byte of the file of the largest real project, as the
// guide gives it: the data disc of 20,000 files in bench_project_scale
// before its cells kept their texts as stored (26; now 7.6). The real
// projects here take up to about 21.4 (photos).
double const RealPerByte = 25;

void PrintCostRows() {
    if (CostRows().empty()) return;
    double real = 0;
    for (SRow const& row : Rows())
        if (row.name.compare(0, 9, "data_disc") == 0 || row.name.compare(0, 6, "photos") == 0)
            real = std::max(real, row.measured.Number("MiB") * 1048576 / row.fileBytes);
    std::printf("\nWhat a file's bytes buy (meant: above 20 MB within %.1f a byte, the real projects here %.1f; "
                "under 1 MB within 512 MiB):\n",
                RealPerByte, real);
    for (SRow const& row : CostRows()) {
        double const mib = row.measured.Number("MiB");
        double const perByte = mib * 1048576 / row.fileBytes;
        bool const met = row.fileBytes < 1048576 ? mib <= 512 : row.fileBytes < 20e6 || perByte <= RealPerByte;
        std::printf("  %-40s %10.0f bytes %8.1f MiB %8.1f a byte %6.2f s %s  %s\n", row.name.c_str(), row.fileBytes,
                    mib, perByte, row.measured.Number("cpu_s"), met ? "(met)" : "(NOT met)",
                    row.measured.text.substr(0, 200).c_str());
    }
}

void PrintRows() {
    double real = 0;
    for (SRow const& row : Rows())
        if (row.name.compare(0, 9, "data_disc") == 0 || row.name.compare(0, 6, "photos") == 0)
            real = std::max(real, row.measured.Number("MiB") * 1048576 / row.fileBytes);
    std::printf("\nPeak memory per byte of file (meant: crafted within the real projects' %.1f, and within 512 MiB "
                "under 1 MB):\n",
                real);
    for (SRow const& row : Rows()) {
        double const mib = row.measured.Number("MiB");
        double const perByte = mib * 1048576 / row.fileBytes;
        bool const crafted = row.name.compare(0, 9, "data_disc") != 0 && row.name.compare(0, 6, "photos") != 0;
        // The program's own files of the most its floors hold: within 512
        // MiB, whatever their size.
        bool const own =
            row.name.compare(0, 12, "flat_drawing") == 0 || row.name.compare(0, 20, "drawing_beside_texts") == 0;
        // A small file has the fixed cost of any open; it is held to 512 MiB.
        bool const met = !crafted || (row.fileBytes < 1048576 || own ? mib <= 512 : perByte <= real);
        std::printf("  %-38s %10.0f bytes %8.1f MiB %8.1f a byte %6.2f s %s  %s\n", row.name.c_str(), row.fileBytes,
                    mib, perByte, row.measured.Number("cpu_s"), crafted ? (met ? "(met)" : "(NOT met)") : "(real)",
                    row.measured.text.substr(0, 160).c_str());
    }
    std::printf("\nDrawing: processor seconds of the open, of the longest paint of a design on screen (4 px/mm) "
                "and of all its paints until drawn in full, again, zoomed (12 px/mm) and in full (and the paints), "
                "again, with the pointer over it, and of the print (600 dpi); the peak (meant under 1 MB: each "
                "paint within 1 s, the print within 30 s, the peak within 512 MiB or 25 a byte, whichever is "
                "more):\n");
    std::printf("  %-42s %8s %6s %6s %6s %5s %6s %6s %6s %5s %6s %6s %7s %7s\n", "project", "bytes", "open",
                "screen", "full", "paints", "again", "zoom", "full", "paints", "again", "pointer", "print", "MiB");
    for (SRow const& row : DrawRows()) {
        SMeasured const& m = row.measured;
        bool const real = row.name.find(".slvprj") == std::string::npos;
        double longest = 0;
        for (char const* step : {"screen_s", "screen_again_s", "zoom_s", "zoom_again_s", "pointer_s"})
            longest = std::max(longest, m.Number(step));
        bool complete = true;
        for (char const* step : {"screen", "screen_again", "zoom", "zoom_again", "pointer"})
            complete = complete && m.Number(std::string(step) + "_complete") == 1;
        // Within 512 MiB or RealPerByte a byte of the file, whichever is more.
        bool const met = longest <= 1 && complete && m.Number("print_s") <= 30 &&
                         m.Number("MiB") <= std::max(512.0, RealPerByte * row.fileBytes / 1048576);
        std::printf("  %-42s %8.0f %6.2f %6.2f %6.2f %5.0f %6.2f %6.2f %6.2f %5.0f %6.2f %6.2f %7.2f %7.1f %s %s\n",
                    row.name.c_str(), row.fileBytes, m.Number("open_s"), m.Number("screen_s"),
                    m.Number("screen_full_s"), m.Number("screen_paints"), m.Number("screen_again_s"),
                    m.Number("zoom_s"), m.Number("zoom_full_s"), m.Number("zoom_paints"), m.Number("zoom_again_s"),
                    m.Number("pointer_s"), m.Number("print_s"),
                    m.Number("MiB"), real ? "(real)" : (met ? "(met)" : "(NOT met)"), m.text.substr(0, 120).c_str());
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return RunChild(argc, argv);
    benchCheck(!Scratch().empty(), "main", "no scratch folder");
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("real_open_and_paint/data_disc", BM_Real, std::string("data_disc"))
        ->Arg(20000)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("real_open_and_paint/photos", BM_Real, std::string("photos"))
        ->Arg(50)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("real_open_and_paint/photos_8192x8192", BM_Real, std::string("photos_8192x8192"))
        ->Arg(1)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("crafted_open_and_paint/flat_drawing", BM_Real, std::string("flat_drawing"))
        ->Arg(1)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("crafted_open_and_paint/drawing_beside_texts", BM_Real,
                                 std::string("drawing_beside_texts"))
        ->Arg(8)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("crafted_open_and_paint/many_sizes", BM_Real, std::string("many_sizes"))
        ->Arg(10000)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    for (char const* name : CraftedProjects) {
        benchmark::RegisterBenchmark((std::string("crafted_open_and_paint/") + name).c_str(), BM_Crafted,
                                     std::string(name))
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (char const* name : DrawnProjects) {
        benchmark::RegisterBenchmark((std::string("crafted_draw/") + name).c_str(), BM_DrawCrafted, std::string(name))
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (char const* name : LargeDrawings) {
        benchmark::RegisterBenchmark((std::string("large_draw/") + name).c_str(), BM_DrawLarge, std::string(name))
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (char const* name : StepCostDrawings) {
        benchmark::RegisterBenchmark((std::string("step_draw/") + name).c_str(), BM_DrawStepCosts,
                                     std::string(name))
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    struct {
        char const* kind;
        int count;
    } const drawnReal[] = {{"photos", 12},          {"photos", 50},          {"photos_8192x8192", 1},
                           {"data_disc", 99},       {"data_disc", 20000},    {"drawing_beside_texts", 8}};
    for (auto const& real : drawnReal) {
        benchmark::RegisterBenchmark((std::string("real_draw/") + real.kind).c_str(), BM_DrawReal,
                                     std::string(real.kind))
            ->Arg(real.count)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("text_pictures/paints", BM_TextPictures)
        ->Arg(10)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    RegisterCosts();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRows();
    PrintCostRows();
    return 0;
}
