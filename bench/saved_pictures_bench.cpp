// The program's own projects of large pictures, saved and opened again ten
// times: two texts each holding a pasted flat picture of 8192 x 8192, three
// pasted A4 scans at 600 dpi, two flat drawings of 6000 x 6000, four flat
// drawings of 4000 x 4000 taken in from PNG files of about 30 KB, a logo of
// 3000 x 3000 beside a photo and nine smooth photos, four large pictures
// merged into one design (drawings of 6000 x 6000 and 8000 x 6000, a photo of
// 4000 x 4000), one photo more at each save, one drawing shown by sixteen
// elements, fifteen photos of 3000 x 2000 inserted with New Image (the
// session's peak given too); and the crafted project of one BMP of 8192 x
// 8192 named by sixteen elements. Each is made with the program's own code in a program of
// its own, then opened and saved again ten times, each in a program of its
// own, and then drawn as a user does: opened, painted as the page editor
// shows it at 4 and 12 pixels a millimetre, and printed onto a PDF at 600
// dpi. Given: the file's bytes after each save and how far they are from
// its pictures' own bytes and its XML, the pictures of texts among it, with
// the zip's headers (meant: within 1.1 times, and the same from the second
// save on but for the photo added), the processor time and
// peak memory of each open, and of each step of the drawing (meant: a file
// under 1 MB within 512 MiB and a second a step, any file within 25 bytes of
// peak memory a byte or 512 MiB, whichever is more). Needs a display (run it
// under xvfb-run), in a Release build.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "check.h"
#include "child_app.h"
#include "child_measure.h"
#include "graphics/editor/Editor.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/elements/GraphicText.h"
#include "slv/document/GraphicElementFactory.h"
#include "slv/project/GrownProject.h"
#include "support/build_paths.h"
#include "support/dense_pictures.h"
#include "support/design_paint.h"
#include "support/pdf_print.h"
#include "support/temp_folder.h"
#include "wxutil/WXString.h"
#include "zuvo/core/Exception.h"

namespace {

using benchchild::CpuSeconds;
using benchchild::InChild;
using benchchild::PeakKiB;
using benchchild::SMeasured;

// A child writes into its parent's folder: it ends without its cleanup.
std::string childScratch;

std::string const& Scratch() {
    if (!childScratch.empty()) return childScratch;
    static testsupport::CTempFolder const folder("ziri-saved-pictures-bench");
    return folder.path();
}

std::string ThemeFile() {
    return buildpaths::sourceDir() + "/data/themes/Classic.slvtheme";
}

// ------------------------------------------------------------------ content

// A flat drawing: a white ground and fields of a few colours.
wxImage FlatDrawing(int width, int height, int seed) {
    wxImage image(width, height, false);
    image.SetRGB(wxRect(0, 0, width, height), 255, 255, 255);
    image.SetRGB(wxRect(width / 8, height / 6, width / 3, height / 3), 200, 30, static_cast<unsigned char>(seed * 40));
    image.SetRGB(wxRect(width / 2, height / 2, width / 4, height / 3), 20, 60, 200);
    image.SetRGB(wxRect(width / 10, height * 3 / 4, width * 4 / 5, height / 50 + 1), 30, 30, 30);
    return image;
}

// A scanned page: a white ground, lines of grey text and a little grain.
wxImage ScannedPage(int width, int height, int seed) {
    wxImage image(width, height, false);
    unsigned char* rgb = image.GetData();
    unsigned state = static_cast<unsigned>(seed) * 2654435761u + 1;
    for (int y = 0; y < height; ++y) {
        bool const line = (y / 40) % 3 == 1 && y > 300 && y < height - 300;
        for (int x = 0; x < width; ++x, rgb += 3) {
            state = state * 1103515245u + 12345u;
            int const grain = (state >> 16) % 16 == 0 ? 2 : 0;
            bool const ink = line && x > 300 && x < width - 300 && ((x / 23 + y / 40) % 5) != 0 && (x % 23) < 17;
            unsigned char const value = static_cast<unsigned char>(ink ? 40 + grain : 248 - grain);
            rgb[0] = rgb[1] = rgb[2] = value;
        }
    }
    return image;
}

// A smooth photo (a sky, a studio's ground): few bytes a pixel as a JPEG.
wxImage SmoothPhoto(int width, int height, int seed) {
    wxImage image(width, height, false);
    unsigned char* rgb = image.GetData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, rgb += 3) {
            rgb[0] = static_cast<unsigned char>((x * 200 / width + seed * 40) % 256);
            rgb[1] = static_cast<unsigned char>(y * 255 / height);
            rgb[2] = static_cast<unsigned char>(160 + (x + y) * 80 / (width + height));
        }
    return image;
}

// The picture written as a file of that type in the scratch folder and taken
// in as the page editor takes a picture in: the element given its pixels
// and the file's name.
zuvo::P<graphics::CGraphicImage> TakenIn(wxImage const& image, wxBitmapType type, std::string const& name,
                                         double x, double y, double width) {
    wxString const path = wxString::FromUTF8(Scratch() + "/" + name);
    wxImage file = image;
    if (type == wxBITMAP_TYPE_JPEG) file.SetOption(wxIMAGE_OPTION_QUALITY, 85);
    benchCheck(file.SaveFile(path, type), "content", name.c_str());
    zuvo::P<graphics::CGraphicImage> element = zuvo::newObj<graphics::CGraphicImage>();
    element->SetBitmap(graphics::components::CEditor::LoadImageFile(path));
    element->SetFilename(wxFileName(path));
    element->SetPosition(graphics::SPoint(x, y));
    element->SetSize(graphics::SSize(width, width * image.GetHeight() / image.GetWidth()));
    return element;
}

// The file taken in as New Image takes it: kept as the file's bytes, scaled
// to fit 3000 pixels where larger.
zuvo::P<graphics::CGraphicImage> Inserted(std::string const& name, double x, double y, double width) {
    wxString const path = wxString::FromUTF8(Scratch() + "/" + name);
    graphics::PictureRef const picture = graphics::components::CEditor::LoadPictureFile(path, 3000);
    benchCheck(static_cast<bool>(picture), "insert", name.c_str());
    zuvo::P<graphics::CGraphicImage> element = zuvo::newObj<graphics::CGraphicImage>();
    element->SetPicture(picture);
    element->SetFilename(wxFileName(path));
    element->SetPosition(graphics::SPoint(x, y));
    element->SetSize(graphics::SSize(width, width * picture->GetSize().y / picture->GetSize().x));
    return element;
}

// A text element holding the picture as a rich text takes one pasted in.
zuvo::P<graphics::CGraphicText> PastedInText(wxImage const& image, double x, double y) {
    zuvo::P<graphics::CGraphicText> text = zuvo::newObj<graphics::CGraphicText>();
    text->SetRawText("Pasted", false);
    text->SetPosition(graphics::SPoint(x, y));
    text->SetSize(graphics::SSize(60, 60));
    wxRichTextBuffer buffer(*text->GetRichTextBuffer());
    buffer.AddImage(image);
    text->SetRichTextBuffer(buffer);
    return text;
}

zuvo::P<graphics::CGraphicDocument> LabelOf(slv::CProject& project) {
    return project.GetDocument(slv::TargetTypeDisc)->GetItem(0)->GetGraphicDocument();
}

// Fills the project's disc label with the content of the kind, as at the
// save of that number (the photos come one a save).
void Fill(slv::CProject& project, std::string const& kind, int save) {
    zuvo::P<graphics::CGraphicDocument> label = LabelOf(project);
    if (kind == "photo_more_each_save") {
        label->Add(TakenIn(picturetest::Photo(1600, 1200, static_cast<unsigned>(save)), wxBITMAP_TYPE_JPEG,
                           "photo" + std::to_string(save) + ".jpg", 10 + save * 3, 10, 40)
                       .get());
        return;
    }
    if (save > 0) return;
    if (kind == "texts_flat_8192_x2") {
        for (int n = 0; n < 2; ++n) label->Add(PastedInText(FlatDrawing(8192, 8192, n), 10 + 50 * n, 10).get());
    } else if (kind == "texts_a4_scans_x3") {
        for (int n = 0; n < 3; ++n) label->Add(PastedInText(ScannedPage(4960, 7016, n), 10 + 30 * n, 10).get());
    } else if (kind == "flat_6000_x2") {
        for (int n = 0; n < 2; ++n)
            label->Add(TakenIn(FlatDrawing(6000, 6000, n), wxBITMAP_TYPE_PNG, "flat6000-" + std::to_string(n) + ".png",
                               10 + 50 * n, 10, 50)
                           .get());
    } else if (kind == "flat_4000_x4") {
        for (int n = 0; n < 4; ++n)
            label->Add(TakenIn(FlatDrawing(4000, 4000, n), wxBITMAP_TYPE_PNG, "flat4000-" + std::to_string(n) + ".png",
                               10 + 25 * n, 10, 25)
                           .get());
    } else if (kind == "logo_photo_nine_smooth") {
        label->Add(TakenIn(FlatDrawing(3000, 3000, 1), wxBITMAP_TYPE_PNG, "logo.png", 5, 5, 30).get());
        label->Add(TakenIn(picturetest::Photo(3000, 2000, 1), wxBITMAP_TYPE_JPEG, "photo.jpg", 40, 5, 40).get());
        for (int n = 0; n < 9; ++n)
            label->Add(TakenIn(SmoothPhoto(3500, 3000, n), wxBITMAP_TYPE_JPEG, "smooth" + std::to_string(n) + ".jpg",
                               5 + 12 * n, 60, 12)
                           .get());
    } else if (kind == "merged_four_large") {
        label->Add(TakenIn(FlatDrawing(6000, 6000, 1), wxBITMAP_TYPE_PNG, "large0.png", 5, 5, 50).get());
        label->Add(TakenIn(FlatDrawing(8000, 6000, 2), wxBITMAP_TYPE_PNG, "large1.png", 60, 5, 50).get());
        label->Add(TakenIn(FlatDrawing(6000, 6000, 3), wxBITMAP_TYPE_PNG, "large2.png", 5, 60, 50).get());
        label->Add(TakenIn(picturetest::Photo(4000, 4000, 4), wxBITMAP_TYPE_JPEG, "large3.jpg", 60, 60, 50).get());
    } else if (kind == "one_drawing_shown_by_16") {
        zuvo::P<graphics::CGraphicImage> first =
            TakenIn(FlatDrawing(4000, 4000, 5), wxBITMAP_TYPE_PNG, "shown.png", 5, 5, 20);
        label->Add(first.get());
        for (int n = 1; n < 16; ++n) {
            zuvo::P<graphics::CGraphicImage> copy = zuvo::newObj<graphics::CGraphicImage>();
            copy->Assign(first.get());
            copy->SetPosition(graphics::SPoint(5 + 6 * n, 5 + 5 * n));
            label->Add(copy.get());
        }
    }
}

// The bytes the file's picture entries hold as the pictures' own, and those
// its XML takes in the file with the zip's headers and directory (all but
// the picture entries' data).
void Sizes(std::string const& path, double fileBytes, double& pictures, double& xml) {
    pictures = 0;
    double inFile = 0;
    wxFileInputStream file(wxString::FromUTF8(path));
    wxZipInputStream zip(file);
    while (wxZipEntry* entry = zip.GetNextEntry()) {
        if (entry->GetName().StartsWith("image")) {
            pictures += static_cast<double>(entry->GetSize());
            inFile += static_cast<double>(entry->GetCompressedSize());
        }
        delete entry;
    }
    xml = fileBytes - inFile;
}

double FileBytes(std::string const& path) {
    struct stat info;
    benchCheck(stat(path.c_str(), &info) == 0, "file", path.c_str());
    return static_cast<double>(info.st_size);
}

// ------------------------------------------------------------------ child

// Fifteen photos of 3000 x 2000 inserted one by one with New Image, the
// page painted after each as the editor shows it: the peak's growth over the
// session (the files written before).
void InsertPhotos(slv::CProject& project) {
    for (int n = 0; n < 15; ++n) {
        wxImage photo = picturetest::Photo(3000, 2000, static_cast<unsigned>(n + 1));
        photo.SetOption(wxIMAGE_OPTION_QUALITY, 85);
        std::string const name = "inserted" + std::to_string(n) + ".jpg";
        benchCheck(photo.SaveFile(wxString::FromUTF8(Scratch() + "/" + name), wxBITMAP_TYPE_JPEG), "content",
                   name.c_str());
    }
    long const peak = PeakKiB();
    double const cpu = CpuSeconds();
    zuvo::P<graphics::CGraphicDocument> label = LabelOf(project);
    int const painter = 0;
    for (int n = 0; n < 15; ++n) {
        label->Add(Inserted("inserted" + std::to_string(n) + ".jpg", 5 + 7 * (n % 5), 5 + 30 * (n / 5), 30).get());
        designpaint::PaintDesigns(project, 4, wxSize(1000, 800), &painter);
    }
    std::printf("inserted_s=%.6f\ninserted_MiB=%.3f\n", CpuSeconds() - cpu, (PeakKiB() - peak) / 1024.0);
}

void Make(std::string const& kind, std::string const& path, std::string const& folder) {
    grown::UseShippedFormats(buildpaths::sourceDir(), folder);
    zuvo::P<slv::CProject> project = grown::ThemedProject(ThemeFile());
    if (kind == "photos_15_inserted") InsertPhotos(*project);
    Fill(*project, kind, 0);
    double const cpu = CpuSeconds();
    project->SaveToFile(wxFileName(wxString::FromUTF8(path)));
    std::printf("save_s=%.6f\ntext=made\n", CpuSeconds() - cpu);
}

// Opened (the time and peak measured), given what the save of that number
// adds, and saved.
void Resave(std::string const& kind, int save, std::string const& path, std::string const& folder) {
    grown::UseShippedFormats(buildpaths::sourceDir(), folder);
    long const peak = PeakKiB();
    std::string text = "saved";
    {
        zuvo::P<slv::CProject> project = zuvo::newObj<slv::CProject>();
        try {
            double cpu = CpuSeconds();
            project->LoadFromFile(wxFileName(wxString::FromUTF8(path)));
            std::printf("open_s=%.6f\nopen_MiB=%.3f\n", CpuSeconds() - cpu, (PeakKiB() - peak) / 1024.0);
            Fill(*project, kind, save);
            cpu = CpuSeconds();
            project->SaveToFile(wxFileName(wxString::FromUTF8(path)));
            std::printf("save_s=%.6f\n", CpuSeconds() - cpu);
        } catch (zuvo::CException const& error) {
            text = "refused: " + std::string(wxutil::toWXString(error.getText()).utf8_str());
        }
        std::printf("MiB=%.3f\n", (PeakKiB() - peak) / 1024.0);
    }
    std::printf("text=%s\n", text.c_str());
}

// As bench_picture_cost draws a project: opened, painted at 4 and 12 pixels
// a millimetre (each twice), the pointer over it, printed at 600 dpi.
void Draw(std::string const& path, std::string const& folder) {
    grown::UseShippedFormats(buildpaths::sourceDir(), folder);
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
            std::printf("screen_s=%.6f\n", designpaint::PaintDesigns(*project, 4, view, &painter));
            std::printf("screen_again_s=%.6f\n", designpaint::PaintDesigns(*project, 4, view, &painter));
            std::printf("painted_MiB=%.3f\n", (PeakKiB() - peak) / 1024.0);
            std::printf("zoom_s=%.6f\n", designpaint::PaintDesigns(*project, 12, view, &painter));
            std::printf("zoom_again_s=%.6f\n", designpaint::PaintDesigns(*project, 12, view, &painter));
            std::printf("zoomed_MiB=%.3f\n", (PeakKiB() - peak) / 1024.0);
            std::printf("pointer_s=%.6f\n", designpaint::PointerOver(*project, 12, view, &painter));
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
    // --child WHAT KIND SAVE FILE FOLDER
    if (argc < 7) return 2;
    std::string const what = argv[2];
    childScratch = argv[6];
    return benchchild::RunInChildApp("SavedPicturesBench", argv, [&] {
        if (what == "make") Make(argv[3], argv[5], argv[6]);
        else if (what == "resave") Resave(argv[3], std::stoi(argv[4]), argv[5], argv[6]);
        else if (what == "draw") Draw(argv[5], argv[6]);
        else return 2;
        return 0;
    });
}

// ------------------------------------------------------------------ parent

struct SRow {
    std::string name;
    std::vector<double> bytes;
    std::vector<double> own;
    double openMost = 0;
    double openMiB = 0;
    // The session that inserted the pictures (where one did).
    SMeasured made;
    SMeasured drawn;
};

std::vector<SRow>& Rows() {
    static std::vector<SRow> rows;
    return rows;
}

void Record(SRow& row, std::string const& path) {
    double pictures = 0;
    double xml = 0;
    double const bytes = FileBytes(path);
    Sizes(path, bytes, pictures, xml);
    row.bytes.push_back(bytes);
    row.own.push_back(pictures + xml);
}

void BM_Saved(benchmark::State& state, std::string const& kind) {
    std::string const path = Scratch() + "/" + kind + ".slvprj";
    bool const crafted = kind == "bmp_8192_named_by_16";
    for (auto _ : state) {
        SRow row;
        row.name = kind;
        if (crafted) {
            std::string const source =
                buildpaths::sourceDir() + "/tests/fuzz/regressions/project/bmp-8192x8192-named-by-16.slvprj";
            benchCheck(std::system(("cp '" + source + "' '" + path + "'").c_str()) == 0, "copy", source.c_str());
        } else {
            row.made = InChild({"make", kind, "0", path, Scratch()});
            benchCheck(row.made.text == "made", "make", row.made.text.c_str());
        }
        Record(row, path);
        double cpu = 0;
        for (int save = 1; save <= 10; ++save) {
            SMeasured const saved = InChild({"resave", kind, std::to_string(save), path, Scratch()});
            benchCheck(saved.text == "saved", "resave", saved.text.c_str());
            row.openMost = std::max(row.openMost, saved.Number("open_s"));
            row.openMiB = std::max(row.openMiB, saved.Number("open_MiB"));
            cpu += saved.Number("open_s");
            Record(row, path);
        }
        row.drawn = InChild({"draw", kind, "0", path, Scratch()});
        state.SetIterationTime(cpu);
        state.counters["file_MB"] = row.bytes.back() / 1e6;
        state.counters["to_own"] = row.bytes.back() / row.own.back();
        state.counters["open_MiB"] = row.openMiB;
        state.counters["peak_MiB"] = row.drawn.Number("MiB");
        Rows().push_back(row);
    }
}

void PrintRows() {
    std::printf("\nSaved and opened ten times: the file's bytes at the first save and the last, how far they are "
                "from the pictures' own bytes and the XML (meant within 1.1), whether the saves from the second on "
                "wrote as many bytes; the slowest open and its peak; then drawn: each step's processor seconds and "
                "the peak (meant under 1 MB: a second a step and 512 MiB; any file within 25 a byte or 512 MiB):\n");
    std::printf("  %-26s %11s %11s %6s %6s %7s %8s | %6s %6s %6s %7s %8s %5s\n", "project", "first", "last", "to own",
                "same", "open s", "open MiB", "screen", "zoom", "print", "MiB", "a byte", "met");
    for (SRow const& row : Rows()) {
        double most = 0;
        for (size_t n = 0; n < row.bytes.size(); ++n) most = std::max(most, row.bytes[n] / row.own[n]);
        bool same = true;
        for (size_t n = 2; n < row.bytes.size(); ++n) same = same && row.bytes[n] == row.bytes[1];
        SMeasured const& m = row.drawn;
        double const bytes = row.bytes.back();
        double const mib = std::max(m.Number("MiB"), row.openMiB);
        double const perByte = mib * 1048576 / bytes;
        double steps = std::max(row.openMost, std::max(m.Number("screen_s"), m.Number("zoom_s")));
        steps = std::max(steps, m.Number("print_s"));
        bool const memoryMet = mib <= std::max(512.0, 25 * bytes / 1048576);
        bool const timeMet = bytes >= 1048576 || steps <= 1;
        bool const met = most <= 1.1 && memoryMet && timeMet;
        std::printf("  %-26s %11.0f %11.0f %6.3f %6s %7.2f %8.1f | %6.2f %6.2f %6.2f %7.1f %8.1f %5s %s\n",
                    row.name.c_str(), row.bytes.front(), bytes, most, same ? "yes" : "no", row.openMost, row.openMiB,
                    m.Number("screen_s"), m.Number("zoom_s"), m.Number("print_s"), mib, perByte, met ? "yes" : "NO",
                    m.text.substr(0, 80).c_str());
    }
    for (SRow const& row : Rows()) {
        if (row.made.Number("inserted_MiB") < 0) continue;
        std::printf("  %s: inserted in %.2f s, peak %.1f MiB (reopened and drawn: %.1f MiB)\n", row.name.c_str(),
                    row.made.Number("inserted_s"), row.made.Number("inserted_MiB"),
                    std::max(row.drawn.Number("MiB"), row.openMiB));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return RunChild(argc, argv);
    benchCheck(!Scratch().empty(), "main", "no scratch folder");
    benchmark::Initialize(&argc, argv);
    for (char const* kind : {"texts_flat_8192_x2", "texts_a4_scans_x3", "flat_6000_x2", "flat_4000_x4",
                             "logo_photo_nine_smooth", "merged_four_large", "photo_more_each_save",
                             "one_drawing_shown_by_16", "bmp_8192_named_by_16", "photos_15_inserted"}) {
        benchmark::RegisterBenchmark((std::string("saved_ten_times/") + kind).c_str(), BM_Saved, std::string(kind))
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRows();
    return 0;
}
