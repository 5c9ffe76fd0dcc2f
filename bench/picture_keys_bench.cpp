// Projects of many pictures of one size and one CRC-32 that differ in
// content (BMPs of 1024 x 256 a pixel apart, their last bytes set so that
// every checksum is the same: tests/fuzz/make_zip_forms.py --colliding),
// opened and saved again, beside the same pictures with checksums of their
// own, each step in a program of its own: the processor time and the growth
// of the peak memory of the open and of the save. Each row checks first that
// every picture stayed its own through the open and the save. Meant: the
// pictures of one checksum within about the cost of those of their own (the
// work of reading each picture once). Needs a display (run it under
// xvfb-run), in a Release build.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "check.h"
#include "child_app.h"
#include "child_measure.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicImage.h"
#include "slv/document/Document.h"
#include "slv/document/GraphicElementFactory.h"
#include "slv/document/Item.h"
#include "slv/project/Project.h"
#include "support/build_paths.h"
#include "support/temp_folder.h"
#include "wxutil/WXString.h"
#include "zuvo/core/Exception.h"

namespace {

using benchchild::CpuSeconds;
using benchchild::InChild;
using benchchild::PeakKiB;
using benchchild::SMeasured;

// ------------------------------------------------------------------ child

// The distinct pictures of the disc label's image elements, and how many
// elements show one.
size_t DistinctPictures(slv::CProject const& project, size_t& shown) {
    std::set<graphics::CPicture const*> pictures;
    shown = 0;
    zuvo::P<graphics::CGraphicDocument> page =
        project.GetDocument(slv::TargetTypeDisc)->GetItem(0)->GetGraphicDocument();
    for (int i = 0; i < page->GetItemCount(); ++i) {
        auto* image = dynamic_cast<graphics::CGraphicImage*>(page->GetItem(i).get());
        if (image == nullptr || !image->GetPicture() || !image->GetPicture()->Decodes()) continue;
        ++shown;
        pictures.insert(image->GetPicture().get());
    }
    return pictures.size();
}

// The entries of a zip file.
size_t EntryCount(std::string const& path) {
    wxFileInputStream file(wxString::FromUTF8(path));
    wxZipInputStream zip(file);
    size_t count = 0;
    while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()}) ++count;
    return count;
}

// Opens the file and saves it into the folder: the processor time and the
// peak's growth of each, the pictures after the open and the entries of the
// file saved.
void OpenAndSave(std::string const& path, std::string const& folder) {
    zuvo::P<slv::CProject> project = zuvo::newObj<slv::CProject>();
    long const peak = PeakKiB();
    double const start = CpuSeconds();
    try {
        project->LoadFromFile(wxFileName(wxString::FromUTF8(path)));
    } catch (zuvo::CException const& error) {
        std::printf("text=refused: %s\n", std::string(wxutil::toWXString(error.getText()).utf8_str()).c_str());
        return;
    }
    double const opened = CpuSeconds();
    long const openPeak = PeakKiB();
    size_t shown = 0;
    size_t const distinct = DistinctPictures(*project, shown);
    std::string const saved = folder + "/saved.slvprj";
    double const saveStart = CpuSeconds();
    project->SaveToFile(wxFileName(wxString::FromUTF8(saved)));
    double const done = CpuSeconds();
    std::printf("open_cpu_s=%.3f\nopen_MiB=%.1f\nsave_cpu_s=%.3f\nsave_MiB=%.1f\n", opened - start,
                (openPeak - peak) / 1024.0, done - saveStart, (PeakKiB() - openPeak) / 1024.0);
    std::printf("shown=%zu\ndistinct=%zu\nentries=%zu\ntext=opened and saved\n", shown, distinct, EntryCount(saved));
    unlink(saved.c_str());
}

int RunChild(int argc, char** argv) {
    // --child open_save FILE FOLDER
    if (argc < 5 || std::strcmp(argv[2], "open_save") != 0) return 2;
    return benchchild::RunInChildApp("PictureKeysBench", argv, [&] {
        OpenAndSave(argv[3], argv[4]);
        return 0;
    });
}

// ------------------------------------------------------------------ parent

std::string const& Scratch() {
    static testsupport::CTempFolder const folder("ziri-picture-keys-bench");
    return folder.path();
}

std::map<std::string, SMeasured>& Results() {
    static std::map<std::string, SMeasured> results;
    return results;
}

// The file of that many pictures, of one checksum or of their own, made
// once.
std::string FileOf(std::string const& kind, int count) {
    std::string const file = Scratch() + "/" + kind + "-" + std::to_string(count) + ".slvprj";
    struct stat info;
    if (stat(file.c_str(), &info) == 0) return file;
    std::string const script = buildpaths::sourceDir() + "/tests/fuzz/make_zip_forms.py";
    benchCheck(std::system(("python3 -B '" + script + "' --colliding " + std::to_string(count) + " '" + Scratch() + "'")
                               .c_str()) == 0,
               "picture_keys", "make_zip_forms.py failed");
    benchCheck(stat(file.c_str(), &info) == 0, "picture_keys", "no file");
    return file;
}

void BM_OpenAndSave(benchmark::State& state, std::string const& kind) {
    int const count = static_cast<int>(state.range(0));
    std::string const file = FileOf(kind, count);
    for (auto _ : state) {
        SMeasured const measured = InChild({"open_save", file, Scratch()});
        benchCheck(measured.text == "opened and saved", "picture_keys", measured.text.c_str());
        benchCheck(measured.Number("shown") == count && measured.Number("distinct") == count &&
                       measured.Number("entries") == count + 1,
                   "picture_keys", "a picture did not stay its own");
        state.SetIterationTime(measured.Number("open_cpu_s") + measured.Number("save_cpu_s"));
        for (char const* name : {"open_cpu_s", "open_MiB", "save_cpu_s", "save_MiB"})
            state.counters[name] = measured.Number(name);
        Results()[kind + "/" + std::to_string(count)] = measured;
    }
}

void PrintTable() {
    std::printf("\nOpen and save again, processor seconds and the peak's growth (MiB):\n");
    for (auto const& [row, measured] : Results())
        std::printf("  %-16s open %7.2f s %7.1f MiB   save %7.2f s %7.1f MiB\n", row.c_str(),
                    measured.Number("open_cpu_s"), measured.Number("open_MiB"), measured.Number("save_cpu_s"),
                    measured.Number("save_MiB"));
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return RunChild(argc, argv);
    benchCheck(!Scratch().empty(), "main", "no scratch folder");
    benchmark::Initialize(&argc, argv);
    for (char const* kind : {"colliding", "own-crcs"}) {
        for (int count : {200, 400}) {
            benchmark::RegisterBenchmark((std::string("picture_keys_open_and_save/") + kind).c_str(), BM_OpenAndSave,
                                         std::string(kind))
                ->Arg(count)
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintTable();
    return 0;
}
