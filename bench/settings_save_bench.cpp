// Saving a settings file of 1,000 values after one change: the framework's
// XML value store with its file in an empty folder and in a folder of 10,000
// other files, beside TinyXML saving the same document through a temporary
// file with fsync, rename and a folder sync (in the crowded folder), in the
// same run. Meant: the store's save in the crowded folder at most 1.2 times
// its save in the empty folder and at most 1.2 times the peer's save. The
// three saves take turns; the ratios of their medians are printed with the
// targets at the end. Measure it in a Release build.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include "check.h"
#include "chf/disk_files.h"
#include "zuvo/values/XmlValueStore.h"

namespace {

int const ValueCount = 1000;
int const OtherFiles = 10000;

// The tests' system service, which also tells whether a file exists.
class CBenchSystem : public chftest::CTestSystem {
public:
    bool fileExists(zuvo::IURI const& file) override {
        struct stat info;
        return ::stat(chftest::nativeBytes(uriToNativePath(file, false)).c_str(), &info) == 0 &&
               S_ISREG(info.st_mode);
    }
};

std::string emptyFolder() {
    return chftest::scratchPath("empty");
}

std::string crowdedFolder() {
    return chftest::scratchPath("crowded");
}

std::string nameOf(int i) {
    return "value" + std::to_string(i);
}

// The settings file as the store writes it: one element with every value.
std::string settingsText() {
    std::string text = "<value-store";
    for (int i = 0; i < ValueCount; ++i) text += " " + nameOf(i) + "=\"setting number " + std::to_string(i) + "\"";
    return text + " />\n";
}

void writeText(std::string const& path, std::string const& text) {
    FILE* file = std::fopen(path.c_str(), "we");
    benchCheck(file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size() &&
                   std::fclose(file) == 0,
               "setup", "cannot write a file");
}

// The value of the attribute in the file, read by TinyXML.
std::string valueInFile(std::string const& path, std::string const& name) {
    TiXmlDocument document;
    if (!document.LoadFile(path.c_str())) return std::string();
    TiXmlElement const* root = document.FirstChildElement();
    char const* value = root ? root->Attribute(name.c_str()) : nullptr;
    return value ? value : std::string();
}

// The names in the folder, "." and ".." left out.
size_t entriesIn(std::string const& folder) {
    size_t count = 0;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            count += std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0;
        closedir(dir);
    }
    return count;
}

// A store of the settings whose file lies in the folder, opened and saved
// once (checked); `firstSave` receives the seconds of that save.
zuvo::P<zuvo::CXmlValueStore> openStore(std::string const& folder, char const* row, double& firstSave) {
    std::string const path = folder + "/settings.xml";
    writeText(path, settingsText());
    zuvo::P<zuvo::CXmlValueStore> store =
        zuvo::newObj<zuvo::CXmlValueStore>(zuvo::CURI(zuvo::toStringObject(path.c_str(), -1)), 1);
    auto const start = std::chrono::steady_clock::now();
    store->storeString(zuvo::String("value7"), zuvo::String("checked"));
    firstSave = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchCheck(valueInFile(path, "value7") == "checked" && valueInFile(path, "value999") == "setting number 999",
               row, "the saved file does not hold the values");
    return store;
}

// TinyXML's save of the document through a temporary file beside it.
bool peerSave(TiXmlDocument& document, std::string const& folder, std::string const& path) {
    std::string const temp = folder + "/.peer.xml.tmp";
    FILE* file = std::fopen(temp.c_str(), "we");
    if (!file) return false;
    bool ok = document.SaveFile(file) && std::fflush(file) == 0 && ::fsync(fileno(file)) == 0;
    ok = std::fclose(file) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    int const dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ok = ok && dir >= 0 && ::fsync(dir) == 0;
    if (dir >= 0) ::close(dir);
    return ok;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

enum Kind { StoreEmpty, StoreCrowded, Peer, KindCount };

// Seconds per save, the median of each kind.
double g_median[KindCount] = {};

// Each iteration saves once of each kind, in an order that turns with every
// round, so that all meet the same moments of the disk; the iteration's time
// is the three saves' time.
void BM_SavesTakingTurns(benchmark::State& state) {
    double firstSave[2] = {};
    zuvo::P<zuvo::CXmlValueStore> stores[2] = {openStore(emptyFolder(), "store, empty folder", firstSave[0]),
                                               openStore(crowdedFolder(), "store, crowded folder", firstSave[1])};
    std::string const peerPath = crowdedFolder() + "/peer.xml";
    TiXmlDocument document;
    document.Parse(settingsText().c_str());
    TiXmlElement* root = document.FirstChildElement();
    benchCheck(root != nullptr, "peer", "TinyXML did not read the settings");
    root->SetAttribute("value7", "checked");
    benchCheck(peerSave(document, crowdedFolder(), peerPath) && valueInFile(peerPath, "value7") == "checked", "peer",
               "the saved file does not hold the values");

    std::vector<double> seconds[KindCount];
    int round = 0;
    for (auto _ : state) {
        std::string const name = nameOf(round % ValueCount);
        std::string const value = "changed " + std::to_string(round);
        zuvo::String const storeName = zuvo::toStringObject(name.c_str(), -1);
        zuvo::String const storeValue = zuvo::toStringObject(value.c_str(), -1);
        double total = 0;
        for (int turn = 0; turn < KindCount; ++turn) {
            int const kind = (round + turn) % KindCount;
            auto const start = std::chrono::steady_clock::now();
            if (kind == Peer) {
                root->SetAttribute(name.c_str(), value.c_str());
                benchCheck(peerSave(document, crowdedFolder(), peerPath), "peer", "the save failed");
            } else {
                stores[kind]->storeString(storeName, storeValue);
            }
            double const took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            seconds[kind].push_back(took);
            total += took;
        }
        state.SetIterationTime(total);
        ++round;
    }
    if (round > 0) {
        std::string const name = nameOf((round - 1) % ValueCount);
        std::string const value = "changed " + std::to_string(round - 1);
        benchCheck(valueInFile(emptyFolder() + "/settings.xml", name) == value &&
                       valueInFile(crowdedFolder() + "/settings.xml", name) == value &&
                       valueInFile(peerPath, name) == value,
                   "saves", "the last change is not in every file");
    }
    benchCheck(entriesIn(emptyFolder()) == 1, "store, empty folder", "the folder holds more than the file");
    benchCheck(entriesIn(crowdedFolder()) == static_cast<size_t>(OtherFiles) + 2, "store, crowded folder",
               "the folder holds more than the files");
    for (int kind = 0; kind < KindCount; ++kind) g_median[kind] = median(seconds[kind]);
    state.counters["store_empty_ms"] = g_median[StoreEmpty] * 1000;
    state.counters["store_crowded_ms"] = g_median[StoreCrowded] * 1000;
    state.counters["peer_ms"] = g_median[Peer] * 1000;
    state.counters["other_files"] = OtherFiles;
    // The saves above are not the first of their files: the first of each
    // (not timed with them) also looks for temporaries left beside the file.
    state.counters["first_save_empty_ms"] = firstSave[0] * 1000;
    state.counters["first_save_crowded_ms"] = firstSave[1] * 1000;
}

void report(char const* what, double ours, double theirs) {
    if (ours <= 0 || theirs <= 0) return;
    double const ratio = ours / theirs;
    std::printf("store save in a folder of %d files: %.2fx %s (median %.3f ms / %.3f ms), target at most 1.20x: %s\n",
                OtherFiles, ratio, what, ours * 1000, theirs * 1000, ratio <= 1.2 ? "met" : "NOT MET");
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    zuvo::ISystem::setCreationFunction(+[]() -> zuvo::PT<zuvo::ISystem> { return zuvo::newObj<CBenchSystem>(); });
    chftest::fileStreamFactory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    ::mkdir(emptyFolder().c_str(), 0755);
    ::mkdir(crowdedFolder().c_str(), 0755);
    for (int i = 0; i < OtherFiles; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/other-%05d.dat", i);
        writeText(crowdedFolder() + name, "");
    }
    benchCheck(entriesIn(crowdedFolder()) == static_cast<size_t>(OtherFiles), "setup", "not 10,000 other files");

    benchmark::RegisterBenchmark("SavesTakingTurns", BM_SavesTakingTurns)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(300);
    benchmark::RunSpecifiedBenchmarks();
    report("its save in an empty folder", g_median[StoreCrowded], g_median[StoreEmpty]);
    report("TinyXML's save with fsync, rename and a folder sync", g_median[StoreCrowded], g_median[Peer]);
    benchmark::Shutdown();

    // The scratch folder holds the two folders.
    for (std::string const& folder : {emptyFolder(), crowdedFolder()}) {
        if (DIR* dir = opendir(folder.c_str())) {
            while (dirent* entry = readdir(dir)) {
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                    ::unlink((folder + "/" + entry->d_name).c_str());
            }
            closedir(dir);
        }
        ::rmdir(folder.c_str());
    }
    chftest::removeScratchFolder();
    return 0;
}
