// Printing a US-Letter sheet of two disc labels (outer diameter 333 pt, hole
// 117 pt; a 1500 x 1500 photo, a bold text, a box and a circle on each) to
// PDF: the print job through wxWidgets' PostScript printer and ps2pdf, beside
// glabels-3-batch on the same sheet (../shared/bench/cd-label-sheet.glabels)
// in the same run. Meant to take at most half the peer's wall time and no
// more than its peak memory. Run under xvfb-run, in a Release build:
//   bench_print_pdf <folder holding cd-label-sheet.glabels>
// Without a photo.jpg beside the file one is made (ImageMagick).
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/generic/printps.h>
#include <wx/image.h>
#include <wx/printdlg.h>

#include "graphics/model/GraphicDocument.h"
#include "graphics/model/GraphicElement.h"
#include "graphics/model/GraphicImage.h"
#include "graphics/model/GraphicPrimitives.h"
#include "graphics/model/GraphicText.h"
#include "slv/App.h"
#include "slv/document/Document.h"
#include "slv/document/GraphicElementFactory.h"
#include "slv/document/Item.h"
#include "slv/format/DocumentFormat.h"
#include "slv/format/SheetFormat.h"
#include "slv/format/SheetItemFormat.h"
#include "slv/print/PrintJob.h"
#include "slv/print/Printout.h"
#include "slv/project/Project.h"
#include "zuvo/StringLocalizer.h"

extern char** environ;

namespace {

constexpr double MMPerPoint = 25.4 / 72;

std::string g_folder;
std::string g_scratch;
// The process's peak once wxWidgets and the application object are up.
long g_startPeakKiB = 0;

class CBenchApp : public wxApp {
public:
    bool OnInit() override {
        wxInitAllImageHandlers();
        return true;
    }
};

zuvo::PT<zuvo::IStringLocalizer> CreateLocalizer() {
    return zuvo::newObj<zuvo::CStringLocalizer>();
}

// Runs the command and waits; its exit status and peak resident set (KiB).
struct SChild {
    int status = -1;
    long peakKiB = 0;
};

SChild SpawnHere(std::vector<std::string> const& args) {
    SChild child;
    std::vector<char*> argv;
    for (std::string const& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return child;
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) < 0) return child;
    child.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    child.peakKiB = usage.ru_maxrss;
    return child;
}

// Linux keeps the peak resident set across exec, and a child spawned from
// this process starts from its peak: commands are started by a small
// launcher forked before anything is loaded. Its protocol: the arguments,
// each ended by NUL, then an empty one; the answer is "status peak\n".
int g_toLauncher = -1;
int g_fromLauncher = -1;

bool ReadAll(int fd, char* data, size_t size) {
    while (size > 0) {
        ssize_t const n = read(fd, data, size);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void StartLauncher() {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_t const pid = fork();
    if (pid < 0) return;
    if (pid == 0) {
        close(in[1]);
        close(out[0]);
        std::vector<std::string> args;
        std::string arg;
        char c = 0;
        while (read(in[0], &c, 1) == 1) {
            if (c != '\0') {
                arg += c;
                continue;
            }
            if (!arg.empty()) {
                args.push_back(arg);
                arg.clear();
                continue;
            }
            SChild const child = SpawnHere(args);
            args.clear();
            SChild answer[1] = {child};
            if (write(out[1], answer, sizeof answer) != static_cast<ssize_t>(sizeof answer)) break;
        }
        _exit(0);
    }
    close(in[0]);
    close(out[1]);
    g_toLauncher = in[1];
    g_fromLauncher = out[0];
}

SChild Spawn(std::vector<std::string> const& args) {
    if (g_toLauncher < 0) return SpawnHere(args);
    std::string message;
    for (std::string const& arg : args) message.append(arg).push_back('\0');
    message.push_back('\0');
    SChild child;
    if (write(g_toLauncher, message.data(), message.size()) != static_cast<ssize_t>(message.size()) ||
        !ReadAll(g_fromLauncher, reinterpret_cast<char*>(&child), sizeof child))
        return SChild();
    return child;
}

long OwnPeakKiB() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

bool HasProgram(char const* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// The paper named by a PostScript file's "%%DocumentPaperSizes" comment, in
// lower case.
std::string PaperOf(std::string const& file) {
    std::ifstream in(file);
    std::string line;
    std::string const key = "%%DocumentPaperSizes:";
    for (int i = 0; i < 50 && std::getline(in, line); ++i)
        if (line.compare(0, key.size(), key) == 0) {
            std::string paper;
            for (char c : line.substr(key.size()))
                if (std::isalnum(static_cast<unsigned char>(c))) paper += static_cast<char>(std::tolower(c));
            return paper;
        }
    return "letter";
}

// The dialog's part is played here; the pages go to a PostScript file.
class CFilePrinter : public slv::IPrinterSeam {
public:
    std::string file;
    bool printed = false;
    bool PrintDialog(wxWindow*, wxPrintDialogData& data) override {
        data.SetNoCopies(1);
        data.GetPrintData().SetPrinterName("bench");
        return true;
    }
    void Print(wxPrintout* printout, wxPrintDialogData& data) override {
        data.GetPrintData().SetPrintMode(wxPRINT_MODE_FILE);
        data.GetPrintData().SetFilename(wxString::FromUTF8(file));
        wxPostScriptPrinter printer(&data);
        printed = printer.Print(nullptr, printout, false);
    }
};

// The sheet as a project: one disc design in both places of the sheet.
struct SSheet {
    zuvo::P<slv::CProject> project = zuvo::newObj<slv::CProject>();
    zuvo::P<slv::CDocumentFormat> format = zuvo::newObj<slv::CDocumentFormat>();
    zuvo::P<slv::CPrintoutSheet> sheet = zuvo::newObj<slv::CPrintoutSheet>();

    bool Build(std::string const& photoFile) {
        double const diameter = 333 * MMPerPoint;
        format->SetId("bench.cd-labels");
        format->SetMediaType(slv::MediaTypeLabel);
        format->SetSheetCount(1);
        zuvo::P<slv::CSheetFormat> sheetFormat = format->GetSheet(0);
        sheetFormat->SetWidth(215.9);
        sheetFormat->SetHeight(279.4);
        sheetFormat->SetOrientation(1);
        sheetFormat->SetPaperFormat(wxPAPER_LETTER);
        for (int i = 0; i < 2; ++i) {
            zuvo::P<slv::CSheetItemFormat> place = slv::CSheetItemFormat::NewInstance(slv::ItemTypeDisc);
            place->SetLeftDistance(139.5 * MMPerPoint);
            place->SetTopDistance((49.5 + 360 * i) * MMPerPoint);
            place->SetWidth(diameter);
            place->SetHeight(diameter);
            place->SetBackgroundOverlap(0);
            place->SetInnerDiameter(117 * MMPerPoint);
            sheetFormat->Add(place.get());
        }
        sheet->SetFormat(sheetFormat.get());
        sheet->SetDocumentFormat(format.get());

        wxImage photo(wxString::FromUTF8(photoFile), wxBITMAP_TYPE_JPEG);
        if (!photo.IsOk()) return false;
        zuvo::P<slv::CDocument> document = project->GetDocument(slv::TargetTypeDisc);
        document->SetDesign(true);
        document->SetFormat(format.get());
        zuvo::P<slv::CItem> item;
        for (int i = 0; i < document->GetItemCount() && !item; ++i)
            if (document->GetItem(i)->GetType() == slv::ItemTypeDisc) item = document->GetItem(i);
        if (!item) return false;
        zuvo::P<graphics::CGraphicDocument> design = item->GetGraphicDocument();
        graphics::SRect const box = item->GetFormat()->GetBoundingRect();
        auto const at = [&](double x, double y, double w, double h) {
            return graphics::SRect(box.x + x * MMPerPoint, box.y + y * MMPerPoint, w * MMPerPoint, h * MMPerPoint);
        };
        design->Add(zuvo::newObj<graphics::CGraphicImage>(at(0, 0, 333, 333), wxBitmap(photo)).get());
        zuvo::P<graphics::CGraphicText> text = zuvo::newObj<graphics::CGraphicText>();
        text->SetRawText("My Mix Disc 2026", true);
        graphics::SRect const textBox = at(40, 60, 250, 30);
        text->SetSize(graphics::SSize(textBox.width, textBox.height));
        text->SetCenter(graphics::SPoint(textBox.x + textBox.width / 2, textBox.y + textBox.height / 2));
        design->Add(text.get());
        design->Add(zuvo::newObj<graphics::CGraphicRectangle>(at(20, 200, 290, 60),
                                                              wxPen(*wxBLACK, 2), wxBrush(wxColour(255, 255, 0)))
                        .get());
        graphics::SRect const circle = at(100, 100, 133, 133);
        design->Add(zuvo::newObj<graphics::CGraphicCircle>(
                        graphics::SPoint(circle.x + circle.width / 2, circle.y + circle.height / 2), circle.width,
                        wxPen(*wxBLUE, 3), *wxTRANSPARENT_BRUSH, 3 * MMPerPoint)
                        .get());
        for (int i = 0; i < 2; ++i) sheet->GetItem(i)->SetItem(item.get());
        return true;
    }
};

void BM_PrintJobToPdf(benchmark::State& state) {
    SSheet sheet;
    if (!sheet.Build(g_folder + "/photo.jpg")) {
        state.SkipWithError("the sheet could not be built (photo.jpg missing?)");
        return;
    }
    if (!HasProgram("ps2pdf")) {
        state.SkipWithError("ps2pdf missing");
        return;
    }
    zuvo::P<CFilePrinter> printer = zuvo::newObj<CFilePrinter>();
    printer->file = g_scratch + "/ours.ps";
    slv::SetPrinterSeam(printer.get());
    std::string const pdf = g_scratch + "/ours.pdf";
    long childPeak = 0;
    double printSeconds = 0, convertSeconds = 0;
    for (auto _ : state) {
        auto const start = std::chrono::steady_clock::now();
        zuvo::newObj<slv::CPrintoutPrinter>()->PrintSheet(nullptr, nullptr, sheet.sheet.get(), false, false, true);
        auto const printed = std::chrono::steady_clock::now();
        // Ghostscript takes the paper from the file's comment, not its default.
        SChild const child = Spawn({"ps2pdf", "-dFIXEDMEDIA", "-sPAPERSIZE=" + PaperOf(printer->file), printer->file, pdf});
        printSeconds += std::chrono::duration<double>(printed - start).count();
        convertSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - printed).count();
        if (!printer->printed || child.status != 0) {
            state.SkipWithError("printing to PDF failed");
            break;
        }
        childPeak = std::max(childPeak, child.peakKiB);
    }
    slv::SetPrinterSeam(nullptr);
    state.counters["print_ms"] = benchmark::Counter(printSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ps2pdf_ms"] = benchmark::Counter(convertSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["peak_KiB"] = static_cast<double>(std::max(OwnPeakKiB(), childPeak));
    state.counters["own_peak_KiB"] = static_cast<double>(OwnPeakKiB());
    state.counters["start_peak_KiB"] = static_cast<double>(g_startPeakKiB);
    state.counters["ps2pdf_peak_KiB"] = static_cast<double>(childPeak);
}

void BM_PeerGlabelsBatch(benchmark::State& state) {
    std::string const pdf = g_scratch + "/peer.pdf";
    long peak = 0;
    for (auto _ : state) {
        SChild const child = Spawn({"glabels-3-batch", "-o", pdf, g_folder + "/cd-label-sheet.glabels"});
        if (child.status != 0) {
            state.SkipWithError("glabels-3-batch failed");
            break;
        }
        peak = std::max(peak, child.peakKiB);
    }
    state.counters["peak_KiB"] = static_cast<double>(peak);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    g_folder = argc > 1 ? argv[1] : "../shared/bench";
    if (!std::filesystem::exists(g_folder + "/cd-label-sheet.glabels")) {
        std::fprintf(stderr, "usage: %s <folder holding cd-label-sheet.glabels>\n", argv[0]);
        return 2;
    }
    std::error_code error;
    g_scratch = (std::filesystem::temp_directory_path() / ("bench_print_pdf." + std::to_string(getpid()))).string();
    std::filesystem::create_directories(g_scratch, error);
    // Both read the sheet and its photo from the scratch folder; the given
    // folder is left as it is.
    std::filesystem::copy_file(g_folder + "/cd-label-sheet.glabels", g_scratch + "/cd-label-sheet.glabels",
                               std::filesystem::copy_options::overwrite_existing, error);
    if (std::filesystem::exists(g_folder + "/photo.jpg"))
        std::filesystem::copy_file(g_folder + "/photo.jpg", g_scratch + "/photo.jpg",
                                   std::filesystem::copy_options::overwrite_existing, error);
    else
        Spawn({"convert", "-size", "1500x1500", "plasma:fractal", g_scratch + "/photo.jpg"});
    g_folder = g_scratch;
    // The peer reads the photo relative to the working folder.
    if (chdir(g_scratch.c_str()) != 0) return 1;
    StartLauncher();

    zuvo::IStringLocalizer::setCreationFunction(&CreateLocalizer);
    zuvo::P<slv::CGraphicElementFactory> factory = zuvo::newObj<slv::CGraphicElementFactory>();
    graphics::CGraphicElement::SetFactory(factory.get());
    wxApp::SetInstance(new CBenchApp());
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
    slv::CApp::getGlobalInstance();
    g_startPeakKiB = OwnPeakKiB();

    benchmark::RegisterBenchmark("PrintJobToPdf", BM_PrintJobToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();
    if (HasProgram("glabels-3-batch"))
        benchmark::RegisterBenchmark("PeerGlabelsBatch", BM_PeerGlabelsBatch)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    else
        std::fprintf(stderr, "glabels-3-batch not found: the peer is skipped\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(g_scratch, error);
    if (g_toLauncher >= 0) close(g_toLauncher);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
