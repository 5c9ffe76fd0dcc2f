// Projects in proportion to their content. A project designed with a shipped
// theme on every item of every target (four track tables), filled with the
// files of a data disc (500, 5,000 and 20,000), saved and opened again: the
// fill, the save and the open each timed, with the growth of the peak memory
// that each took, each in a process of its own. Meant: 5,000 files within 10
// times the time and memory of 500, 20,000 within 4.5 times 5,000, and every
// file opens again with its content intact. Then the small crafted projects
// of tests/fuzz/regressions/project/ that cost minutes and gigabytes before,
// each opened and painted (or refused with the reason) in a process of its
// own; meant: within 2 s of processor time and 512 MiB. The ratios are
// printed at the end of the run. Needs a display (run it under xvfb-run), in
// a Release build.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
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
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "check.h"
#include "graphics/model/GraphicElement.h"
#include "graphics/model/GraphicText.h"
#include "graphics/model/RichTextXml.h"
#include "graphics/model/Matrix.h"
#include "graphics/render/ViewContext.h"
#include "slv/document/GraphicElementFactory.h"
#include "slv/project/GrownProject.h"
#include "support/temp_folder.h"
#include "wxutil/WXString.h"
#include "zuvo/core/Exception.h"

namespace {

class CBenchApp : public wxApp {
public:
    bool OnInit() override {
        wxInitAllImageHandlers();
        SetAppName("ProjectScaleBench");
        return true;
    }
};

std::string const& Scratch() {
    static testsupport::CTempFolder const folder("ziri-project-bench");
    return folder.path();
}

long PeakKiB() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double CpuSeconds() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// What a child measured: numbers by name, and a line of text.
struct SMeasured {
    std::map<std::string, double> numbers;
    std::string text;
};

// Runs the work in a child bounded by a minute of processor time; the work
// fills in what it measured, which comes back through a pipe.
SMeasured InChild(std::function<void(SMeasured&)> const& work) {
    int ends[2];
    benchCheck(pipe(ends) == 0, "child", "no pipe");
    std::fflush(nullptr);
    pid_t const child = fork();
    benchCheck(child >= 0, "child", "no process");
    if (child == 0) {
        close(ends[0]);
        rlimit const cpu{static_cast<rlim_t>(CpuSeconds()) + 600, static_cast<rlim_t>(CpuSeconds()) + 600};
        setrlimit(RLIMIT_CPU, &cpu);
        SMeasured measured;
        work(measured);
        std::string out;
        for (auto const& entry : measured.numbers) out += entry.first + "=" + std::to_string(entry.second) + "\n";
        out += "text=" + measured.text + "\n";
        size_t done = 0;
        while (done < out.size()) {
            ssize_t const n = write(ends[1], out.data() + done, out.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        _exit(0);
    }
    close(ends[1]);
    std::string in;
    char buffer[4096];
    ssize_t n;
    while ((n = read(ends[0], buffer, sizeof(buffer))) != 0) {
        if (n < 0) continue;
        in.append(buffer, static_cast<size_t>(n));
    }
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "child: %s %d\n", WIFSIGNALED(status) ? "signal" : "exit",
                     WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
        benchCheck(false, "child", "the child did not end well");
    }
    SMeasured measured;
    size_t start = 0;
    while (start < in.size()) {
        size_t end = in.find('\n', start);
        std::string const line = in.substr(start, end - start);
        start = end + 1;
        size_t const equals = line.find('=');
        if (line.compare(0, 5, "text=") == 0) {
            measured.text = line.substr(5);
        } else if (equals != std::string::npos) {
            measured.numbers[line.substr(0, equals)] = std::stod(line.substr(equals + 1));
        }
    }
    return measured;
}

std::string FileOf(int files) {
    return Scratch() + "/files-" + std::to_string(files) + ".slvprj";
}

// An order-independent fingerprint would hide lost rows: a running hash.
std::string Fingerprint(std::vector<std::string> const& lines) {
    unsigned long long hash = 1469598103934665603ull;
    for (std::string const& line : lines) {
        for (char c : line) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        hash = (hash ^ 10u) * 1099511628211ull;
    }
    return std::to_string(lines.size()) + ":" + std::to_string(hash);
}

long long XmlBytesOf(std::string const& path) {
    wxFileInputStream file(wxString::FromUTF8(path));
    wxZipInputStream zip(file);
    long long bytes = 0;
    while (wxZipEntry* entry = zip.GetNextEntry()) {
        if (entry->GetName().EndsWith(".xml")) bytes += entry->GetSize();
        delete entry;
    }
    return bytes;
}

// The results of the rows, for the ratios at the end.
std::map<std::string, SMeasured>& Results() {
    static std::map<std::string, SMeasured> results;
    return results;
}

std::string const& ThemeFile() {
    static std::string const file = std::string(ZUVO_SOURCE_DIR) + "/data/themes/Classic.slvtheme";
    return file;
}

// Grows the project and saves it: the fill and the save timed, the save's
// peak memory growth measured.
void BM_FillAndSave(benchmark::State& state) {
    int const files = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SMeasured const measured = InChild([files](SMeasured& out) {
            wxLogNull quiet;
            grown::UseShippedFormats(ZUVO_SOURCE_DIR, Scratch());
            zuvo::P<slv::CProject> project = grown::ThemedProject(ThemeFile());
            benchCheck(project && grown::TrackTableCount(*project) == 4, "fill", "not four track tables");
            long const beforeFill = PeakKiB();
            auto start = std::chrono::steady_clock::now();
            grown::ImportDataDisc(*project, files);
            out.numbers["fill_s"] = Seconds(start);
            out.numbers["fill_MiB"] = (PeakKiB() - beforeFill) / 1024.0;
            long const beforeSave = PeakKiB();
            start = std::chrono::steady_clock::now();
            project->SaveToFile(wxFileName(wxString::FromUTF8(FileOf(files))));
            out.numbers["save_s"] = Seconds(start);
            out.numbers["save_MiB"] = (PeakKiB() - beforeSave) / 1024.0;
            out.text = Fingerprint(grown::ContentLines(*project));
        });
        state.SetIterationTime(measured.numbers.at("save_s"));
        Results()["save/" + std::to_string(files)] = measured;
        state.counters["fill_s"] = measured.numbers.at("fill_s");
        state.counters["fill_MiB"] = measured.numbers.at("fill_MiB");
        state.counters["save_MiB"] = measured.numbers.at("save_MiB");
    }
    struct stat info;
    benchCheck(stat(FileOf(files).c_str(), &info) == 0, "save", "no file");
    state.counters["file_MiB"] = static_cast<double>(info.st_size) / (1 << 20);
    state.counters["xml_per_file_byte"] = static_cast<double>(XmlBytesOf(FileOf(files))) / static_cast<double>(info.st_size);
}

// Opens the file that BM_FillAndSave wrote: timed, with its peak memory
// growth; its content must be the one saved.
void BM_Open(benchmark::State& state) {
    int const files = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SMeasured const measured = InChild([files](SMeasured& out) {
            wxLogNull quiet;
            grown::UseShippedFormats(ZUVO_SOURCE_DIR, Scratch());
            zuvo::P<slv::CProject> project = zuvo::newObj<slv::CProject>();
            long const before = PeakKiB();
            auto const start = std::chrono::steady_clock::now();
            try {
                project->LoadFromFile(wxFileName(wxString::FromUTF8(FileOf(files))));
            } catch (zuvo::CException const& error) {
                out.text = "refused: " + std::string(wxutil::toWXString(error.getText()).utf8_str());
                return;
            }
            out.numbers["open_s"] = Seconds(start);
            out.numbers["open_MiB"] = (PeakKiB() - before) / 1024.0;
            out.text = Fingerprint(grown::ContentLines(*project));
        });
        benchCheck(measured.numbers.count("open_s") == 1, "open", measured.text.c_str());
        benchCheck(measured.text == Results()["save/" + std::to_string(files)].text, "open",
                   "the content read back is not the content saved");
        state.SetIterationTime(measured.numbers.at("open_s"));
        Results()["open/" + std::to_string(files)] = measured;
        state.counters["open_MiB"] = measured.numbers.at("open_MiB");
    }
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

// A crafted project opened and painted, or refused: the processor time and
// the peak memory growth of its child.
void BM_Crafted(benchmark::State& state, std::string const& name) {
    std::string const file = std::string(ZUVO_SOURCE_DIR) + "/tests/fuzz/regressions/project/" + name;
    for (auto _ : state) {
        SMeasured const measured = InChild([&file](SMeasured& out) {
            wxLogNull quiet;
            long const before = PeakKiB();
            double const cpu = CpuSeconds();
            zuvo::P<slv::CProject> project = zuvo::newObj<slv::CProject>();
            try {
                project->LoadFromFile(wxFileName(wxString::FromUTF8(file)));
                PaintDesigns(*project);
                out.text = "opened and painted";
            } catch (zuvo::CException const& error) {
                out.text = "refused: " + std::string(wxutil::toWXString(error.getText()).utf8_str());
            }
            out.numbers["cpu_s"] = CpuSeconds() - cpu;
            out.numbers["peak_MiB"] = (PeakKiB() - before) / 1024.0;
        });
        state.SetIterationTime(measured.numbers.at("cpu_s"));
        state.counters["peak_MiB"] = measured.numbers.at("peak_MiB");
        state.counters["within_2s_512MiB"] =
            measured.numbers.at("cpu_s") <= 2.0 && measured.numbers.at("peak_MiB") <= 512 ? 1 : 0;
        Results()["crafted/" + name] = measured;
    }
}

// A text of as many characters as a text may hold (words of six letters, or
// one word), on a page of 200 x 280 mm painted as the editor paints it: the
// first paint lays it out, a repaint only draws.
void BM_PageOfText(benchmark::State& state) {
    bool const words = state.range(0) != 0;
    wxString text;
    for (size_t i = 0; i < graphics::MaxRichTextCharacters; ++i) text += words && i % 7 == 6 ? wxUniChar(' ') : wxUniChar('a' + i % 26);
    zuvo::P<graphics::CGraphicText> element = zuvo::newObj<graphics::CGraphicText>();
    element->SetRawText(text, false);
    element->SetSize(graphics::SSize(200, 280));
    element->SetCenter(graphics::SPoint(105, 148));
    wxBitmap canvas(800, 1100);
    wxMemoryDC dc(canvas);
    graphics::SViewContext context(&dc, nullptr);
    context.matrix = graphics::Scale(3.7, 3.7);
    auto start = std::chrono::steady_clock::now();
    element->PaintTo(context);
    double const first = Seconds(start);
    double slowest = 0;
    for (auto _ : state) {
        start = std::chrono::steady_clock::now();
        element->PaintTo(context);
        double const took = Seconds(start);
        slowest = std::max(slowest, took);
        state.SetIterationTime(took);
    }
    state.counters["first_paint_ms"] = first * 1000;
    state.counters["slowest_repaint_ms"] = slowest * 1000;
}

void PrintRatios() {
    auto number = [](std::string const& row, std::string const& name) {
        auto found = Results().find(row);
        return found == Results().end() || found->second.numbers.count(name) == 0 ? -1.0
                                                                                   : found->second.numbers.at(name);
    };
    std::printf("\nRatios (meant: 5,000 within 10 x 500, 20,000 within 4.5 x 5,000):\n");
    struct SPair {
        char const* row;
        char const* name;
    } const pairs[] = {{"save", "save_s"}, {"save", "save_MiB"}, {"save", "fill_s"},
                       {"open", "open_s"}, {"open", "open_MiB"}};
    for (SPair const& pair : pairs) {
        double const small = number(std::string(pair.row) + "/500", pair.name);
        double const middle = number(std::string(pair.row) + "/5000", pair.name);
        double const large = number(std::string(pair.row) + "/20000", pair.name);
        if (small <= 0 || middle <= 0) continue;
        std::printf("  %-9s 5000/500 = %6.2f %s", pair.name, middle / small, middle / small <= 10 ? "(met)" : "(NOT met)");
        if (large > 0)
            std::printf("   20000/5000 = %5.2f %s", large / middle, large / middle <= 4.5 ? "(met)" : "(NOT met)");
        std::printf("\n");
    }
    std::printf("\nCrafted projects (meant: within 2 s of processor time and 512 MiB):\n");
    for (auto const& entry : Results()) {
        if (entry.first.compare(0, 8, "crafted/") != 0) continue;
        double const cpu = entry.second.numbers.at("cpu_s");
        double const peak = entry.second.numbers.at("peak_MiB");
        std::printf("  %-40s %6.2f s %7.1f MiB %s  %s\n", entry.first.c_str() + 8, cpu, peak,
                    cpu <= 2 && peak <= 512 ? "(met)" : "(NOT met)", entry.second.text.c_str());
    }
}

char const* const CraftedProjects[] = {
    "paragraph-of-1Mi-letters.slvprj",     "paragraph-of-4Mi-letters.slvprj",
    "990000-empty-elements.slvprj",        "attribute-of-63MiB.slvprj",
    "text-of-63MiB-named-four-times.slvprj", "four-texts-of-63MiB.slvprj",
};

} // namespace

int main(int argc, char** argv) {
    wxApp::SetInstance(new CBenchApp());
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
    zuvo::P<slv::CGraphicElementFactory> factory = zuvo::newObj<slv::CGraphicElementFactory>();
    graphics::CGraphicElement::SetFactory(factory.get());
    benchCheck(!Scratch().empty(), "main", "no scratch folder");
    benchmark::Initialize(&argc, argv);
    for (int files : {500, 5000, 20000}) {
        benchmark::RegisterBenchmark("project_fill_and_save", BM_FillAndSave)
            ->Arg(files)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("project_open", BM_Open)
            ->Arg(files)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("page_of_text/words", BM_PageOfText)->Arg(1)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("page_of_text/one_word", BM_PageOfText)->Arg(0)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
    for (char const* name : CraftedProjects) {
        benchmark::RegisterBenchmark((std::string("crafted_open_and_paint/") + name).c_str(), BM_Crafted,
                                     std::string(name))
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatios();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
