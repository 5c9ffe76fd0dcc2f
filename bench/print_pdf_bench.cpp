// Printing the US-Letter sheet of two disc labels of
// ../shared/bench/cd-label-sheet.glabels (a 1500 x 1500 photo, a bold red
// title, a transparent yellow box and a circle on each label, rebuilt as a
// project of the program) to a PDF file the way a user does: the print job
// through GTK's print dialog (answered as a user choosing "Print to File")
// and GTK's printing, beside glabels-3-batch printing the same sheet, in the
// same run. Each side's PDF is checked before it is timed.
//
// The job's own time runs from the user's choice in the dialog to the
// finished file, its added peak memory is the peak resident set over that
// time above the resident set at its start. The peer's printing work is
// its whole run minus its run on an empty copy of the sheet (time and peak
// memory). Meant: the job within 1x the peer's work in both. Run under
// xvfb-run, in a Release build:
//   bench_print_pdf <folder holding cd-label-sheet.glabels>
// Without a photo.jpg beside the file one is made (ImageMagick). Without
// glabels-3-batch (Debian package glabels) the peer's row is skipped.
//
// Pages of many distinct pictures (tests/fuzz/make_picture_regressions.py
// --step-costs and --many-pictures: 2,048 and 4,096 PNGs of 362 x 362 at
// alpha 60) printed the same way, with the print's status window: the
// job's time and processor time, its added peak memory, the longest the
// GUI thread's loop did not turn during it (the window unanswered), beside
// the screen's paint of the same design at 4 pixels a millimetre in passes
// (the longest paint, and until drawn in full) in the same run. Meant: the
// 2,048 within 6 s, the 4,096 within 12 s, each within 512 MiB of added
// peak, the loop turning at least every half second.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/image.h>

#include <wx/filename.h>
#include <wx/log.h>

#include "graphics/elements/GraphicElement.h"
#include "slv/App.h"
#include "slv/document/GraphicElementFactory.h"
#include "slv/print/GtkPrintDialogAnswer.h"
#include "slv/print/LabelSheet.h"
#include "slv/print/PlatformPrint.h"
#include "slv/print/PrintJob.h"
#include "slv/print/PrinterManager.h"
#include "slv/print/Printout.h"
#include "slv/project/GrownProject.h"
#include "support/build_paths.h"
#include "support/design_paint.h"
#include "support/loop_watch.h"
#include "zuvo/core/Exception.h"
#include "zuvo/values/StringLocalizer.h"

extern char** environ;

namespace {

std::string g_folder;
std::string g_scratch;
double g_oursSeconds = 0;
long g_oursKiB = 0;
double g_peerSeconds = 0;
long g_peerKiB = 0;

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

bool HasProgram(char const* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// A field of /proc/self/status in KiB.
long StatusKiB(char const* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    std::string const prefix = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.compare(0, prefix.size(), prefix) == 0) return std::atol(line.c_str() + prefix.size());
    return 0;
}

// Starts a new peak of the resident set (Linux 4.0 on).
void ResetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

std::string Output(std::string const& command) {
    std::string output;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    pclose(pipe);
    return output;
}

// One US-Letter page with white holes and corners, the rings printed and
// a red title on each label; an empty text when it is right.
std::string CheckPdf(std::string const& pdf, bool labelGeometryOnly = false) {
    std::string const info = Output("pdfinfo '" + pdf + "'");
    if (info.find("Pages:           1") == std::string::npos) return "not one page: " + info;
    if (info.find("(letter)") == std::string::npos) return "not US Letter: " + info;
    std::string const png = g_scratch + "/check";
    if (std::system(("pdftoppm -r 100 -singlefile -png '" + pdf + "' '" + png + "'").c_str()) != 0)
        return "pdftoppm failed";
    wxImage page(wxString::FromUTF8(png + ".png"), wxBITMAP_TYPE_PNG);
    if (!page.IsOk()) return "no page image";
    auto at = [&](double xmm, double ymm) {
        int const x = static_cast<int>(xmm / 25.4 * 100), y = static_cast<int>(ymm / 25.4 * 100);
        return wxColour(page.GetRed(x, y), page.GetGreen(x, y), page.GetBlue(x, y));
    };
    auto white = [](wxColour const& c) { return c.Red() >= 250 && c.Green() >= 250 && c.Blue() >= 250; };
    double const r = printtest::SLabelSheet::Diameter / 2;
    for (int label = 0; label < 2; ++label) {
        double const cx = printtest::SLabelSheet::Left + r, cy = printtest::SLabelSheet::Top(label) + r;
        if (!white(at(cx, cy))) return "the hole is printed";
        for (int dx : {-1, 1})
            for (int dy : {-1, 1})
                if (!white(at(cx + dx * 0.8 * r, cy + dy * 0.8 * r))) return "a corner is printed";
        if (white(at(cx + 0.75 * r, cy))) return "the ring is blank";
        if (labelGeometryOnly) continue;
        graphics::SRect const title = printtest::SLabelSheet::TitleBox(label);
        int red = 0;
        for (double y = title.y; y < title.y + title.height; y += 0.25)
            for (double x = title.x; x < title.x + title.width; x += 0.25) {
                wxColour const c = at(x, y);
                red += c.Red() > 180 && c.Green() < 90 && c.Blue() < 90;
            }
        if (red < 50) return "no red title";
    }
    return std::string();
}

void BM_PrintJobToPdf(benchmark::State& state) {
    printtest::SLabelSheet sheet;
    wxImage const photo(wxString::FromUTF8(g_folder + "/photo.jpg"), wxBITMAP_TYPE_JPEG);
    if (!sheet.Build(photo)) {
        state.SkipWithError("the sheet could not be built (photo.jpg missing?)");
        return;
    }
    std::string const pdf = g_scratch + "/ours.pdf";
    std::chrono::steady_clock::time_point start;
    long startKiB = 0;
    auto const printOnce = [&](double& seconds, long& addedKiB) {
        std::filesystem::remove(pdf);
        // Starts the clock and the peak as the user's choice is made.
        slv::platformprint::CPrintChoiceHook stopwatch([&](slv::platformprint::SPrintChoice const&) {
            startKiB = StatusKiB("VmRSS");
            ResetPeak();
            start = std::chrono::steady_clock::now();
            return true;
        });
        printtest::CGtkPrintDialogAnswer dialog("file://" + pdf);
        zuvo::newObj<slv::CPrintoutPrinter>()->PrintSheet(nullptr, nullptr, sheet.sheet.get(), false, false, true);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        addedKiB = StatusKiB("VmHWM") - startKiB;
        return dialog.Answered() == 1 && stopwatch.Reported();
    };
    double seconds = 0;
    long addedKiB = 0;
    if (!printOnce(seconds, addedKiB)) {
        state.SkipWithError("GTK's print dialog was not answered");
        return;
    }
    std::string const wrong = CheckPdf(pdf);
    if (!wrong.empty()) {
        state.SkipWithError(("the PDF is wrong: " + wrong).c_str());
        return;
    }
    double total = 0;
    long peak = 0;
    for (auto _ : state) {
        if (!printOnce(seconds, addedKiB)) {
            state.SkipWithError("GTK's print dialog was not answered");
            break;
        }
        state.SetIterationTime(seconds);
        total += seconds;
        peak = std::max(peak, addedKiB);
    }
    g_oursSeconds = state.iterations() > 0 ? total / static_cast<double>(state.iterations()) : 0;
    g_oursKiB = peak;
    state.counters["added_peak_KiB"] = static_cast<double>(peak);
    state.counters["pdf_KiB"] = static_cast<double>(std::filesystem::file_size(pdf) / 1024);
}

void BM_PeerGlabelsBatch(benchmark::State& state) {
    std::string const pdf = g_scratch + "/peer.pdf";
    std::string const emptyPdf = g_scratch + "/peer-empty.pdf";
    auto const run = [&](std::string const& sheet, std::string const& out, double& seconds) {
        auto const begin = std::chrono::steady_clock::now();
        SChild const child = Spawn({"glabels-3-batch", "-o", out, g_folder + "/" + sheet});
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        return child;
    };
    double seconds = 0;
    if (run("cd-label-sheet.glabels", pdf, seconds).status != 0) {
        state.SkipWithError("glabels-3-batch failed");
        return;
    }
    std::string const wrong = CheckPdf(pdf);
    if (!wrong.empty()) {
        state.SkipWithError(("the peer's PDF is wrong: " + wrong).c_str());
        return;
    }
    double whole = 0, empty = 0;
    long wholeKiB = 0, emptyKiB = 0;
    for (auto _ : state) {
        double full = 0, none = 0;
        SChild const a = run("cd-label-sheet.glabels", pdf, full);
        SChild const b = run("empty.glabels", emptyPdf, none);
        if (a.status != 0 || b.status != 0) {
            state.SkipWithError("glabels-3-batch failed");
            break;
        }
        state.SetIterationTime(std::max(0.0, full - none));
        whole += full;
        empty += none;
        wholeKiB = std::max(wholeKiB, a.peakKiB);
        emptyKiB = std::max(emptyKiB, b.peakKiB);
    }
    double const n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    g_peerSeconds = (whole - empty) / n;
    g_peerKiB = wholeKiB - emptyKiB;
    state.counters["whole_ms"] = whole / n * 1000;
    state.counters["empty_ms"] = empty / n * 1000;
    state.counters["peak_KiB"] = static_cast<double>(wholeKiB);
    state.counters["empty_peak_KiB"] = static_cast<double>(emptyKiB);
    state.counters["added_peak_KiB"] = static_cast<double>(wholeKiB - emptyKiB);
}

// The pages of many pictures, made once.
std::string const& ManyPicturesFolder() {
    static std::string const folder = [] {
        std::string const made = g_scratch + "/many-pictures";
        std::string const script = buildpaths::sourceDir() + "/tests/fuzz/make_picture_regressions.py";
        for (char const* kind : {"--step-costs", "--many-pictures"})
            if (std::system(("python3 '" + script + "' " + kind + " '" + made + "' >/dev/null").c_str()) != 0)
                return std::string();
        return made;
    }();
    return folder;
}

struct SManyRow {
    std::string name;
    double seconds = 0;
    double cpu = 0;
    long addedKiB = 0;
    long longestMs = 0;
    double screenLongest = 0;
    double screenFull = 0;
    double pdfMB = 0;
};

std::vector<SManyRow>& ManyRows() {
    static std::vector<SManyRow> rows;
    return rows;
}

void BM_PrintManyPictures(benchmark::State& state, std::string const& name) {
    if (ManyPicturesFolder().empty()) {
        state.SkipWithError("the pages could not be made");
        return;
    }
    grown::UseShippedFormats(buildpaths::sourceDir(), g_scratch);
    zuvo::P<slv::CProject> project = zuvo::newObj<slv::CProject>();
    try {
        wxLogNull quiet;
        project->LoadFromFile(wxFileName(wxString::FromUTF8(ManyPicturesFolder() + "/" + name)));
    } catch (zuvo::CException const&) {
        state.SkipWithError("the project did not open");
        return;
    }
    zuvo::P<slv::CPrintoutDocument> sheets = slv::CPrintoutGenerator().Generate(project.get());
    if (!sheets || sheets->IsEmpty()) {
        state.SkipWithError("nothing to print");
        return;
    }
    std::string const pdf = g_scratch + "/many.pdf";
    for (auto _ : state) {
        SManyRow row;
        row.name = name;
        // The screen's paint of the same design, as the page editor's view.
        int const painter = 0;
        designpaint::SPasses const passes =
            designpaint::PaintDesignsInPasses(*project, 4, wxSize(1000, 800), &painter);
        row.screenLongest = passes.longest;
        row.screenFull = passes.total;
        std::filesystem::remove(pdf);
        std::chrono::steady_clock::time_point start;
        double startCpu = 0;
        long startKiB = 0;
        slv::platformprint::CPrintChoiceHook stopwatch([&](slv::platformprint::SPrintChoice const&) {
            startKiB = StatusKiB("VmRSS");
            ResetPeak();
            startCpu = designpaint::CpuSeconds();
            start = std::chrono::steady_clock::now();
            return true;
        });
        printtest::CGtkPrintDialogAnswer dialog("file://" + pdf);
        testsupport::CLoopWatch watch;
        zuvo::newObj<slv::CPrintoutPrinter>()->PrintSheet(nullptr, nullptr, sheets->GetSheet(0).get(), false, false,
                                                          true);
        row.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        row.cpu = designpaint::CpuSeconds() - startCpu;
        row.addedKiB = StatusKiB("VmHWM") - startKiB;
        watch.Stop();
        row.longestMs = static_cast<long>(watch.Longest().count());
        if (dialog.Answered() != 1 || !stopwatch.Reported() || !std::filesystem::exists(pdf)) {
            state.SkipWithError("GTK's print dialog was not answered, or no file was written");
            break;
        }
        row.pdfMB = static_cast<double>(std::filesystem::file_size(pdf)) / 1e6;
        state.SetIterationTime(row.seconds);
        state.counters["cpu_s"] = row.cpu;
        state.counters["added_peak_MiB"] = row.addedKiB / 1024.0;
        state.counters["longest_unanswered_ms"] = static_cast<double>(row.longestMs);
        state.counters["screen_s"] = row.screenLongest;
        state.counters["screen_full_s"] = row.screenFull;
        ManyRows().push_back(row);
    }
}

char const* const ManyPictures[] = {
    "png-362x362-distinct-2048.slvprj",
    "png-362x362-distinct-4096.slvprj",
    "png-362x362-distinct-2048-16mm.slvprj",
    "png-362x362-distinct-4096-16mm.slvprj",
};

void PrintManyRows() {
    if (ManyRows().empty()) return;
    std::fprintf(stderr,
                 "\nPages of many pictures printed to a file (meant: the 2,048 within 6 s, the 4,096 within 12 s, "
                 "within 512 MiB added, the loop turning within 500 ms), beside the screen's paint (4 px/mm):\n");
    std::fprintf(stderr, "  %-40s %8s %8s %9s %11s %9s %9s %7s\n", "page", "print s", "cpu s", "added MiB",
                 "unanswered", "screen s", "full s", "PDF MB");
    for (SManyRow const& row : ManyRows()) {
        bool const many = row.name.find("4096") != std::string::npos;
        bool const met = row.seconds <= (many ? 12 : 6) && row.addedKiB <= 512 * 1024 && row.longestMs <= 500;
        std::fprintf(stderr, "  %-40s %8.2f %8.2f %9.1f %8ld ms %9.2f %9.2f %7.2f %s\n", row.name.c_str(),
                     row.seconds, row.cpu, row.addedKiB / 1024.0, row.longestMs, row.screenLongest, row.screenFull,
                     row.pdfMB, met ? "met" : "NOT MET");
    }
}

// The sheet without its objects.
bool WriteEmptySheet(std::string const& from, std::string const& to) {
    std::ifstream in(from);
    std::stringstream text;
    text << in.rdbuf();
    std::string const empty = std::regex_replace(text.str(), std::regex("<Objects([^>]*)>[\\s\\S]*</Objects>"),
                                                 "<Objects$1>\n  </Objects>");
    std::ofstream out(to);
    out << empty;
    return static_cast<bool>(out);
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
    WriteEmptySheet(g_scratch + "/cd-label-sheet.glabels", g_scratch + "/empty.glabels");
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

    benchmark::RegisterBenchmark("PrintJobToPdf", BM_PrintJobToPdf)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(5);
    if (HasProgram("glabels-3-batch"))
        benchmark::RegisterBenchmark("PeerGlabelsBatch", BM_PeerGlabelsBatch)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(5);
    else
        std::fprintf(stderr, "glabels-3-batch not found (Debian package glabels): the peer is skipped\n");
    for (char const* name : ManyPictures)
        benchmark::RegisterBenchmark((std::string("PrintManyPictures/") + name).c_str(), BM_PrintManyPictures,
                                     std::string(name))
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
    benchmark::RunSpecifiedBenchmarks();
    PrintManyRows();
    if (g_peerSeconds > 0 && g_peerKiB > 0)
        std::fprintf(stderr,
                     "print job beside the peer's printing work: time %.2fx (%.0f ms / %.0f ms), "
                     "added peak memory %.2fx (%ld KiB / %ld KiB)\n",
                     g_oursSeconds / g_peerSeconds, g_oursSeconds * 1000, g_peerSeconds * 1000,
                     static_cast<double>(g_oursKiB) / static_cast<double>(g_peerKiB), g_oursKiB, g_peerKiB);
    benchmark::Shutdown();
    std::filesystem::remove_all(g_scratch, error);
    if (g_toLauncher >= 0) close(g_toLauncher);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
