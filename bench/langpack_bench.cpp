// Loading language packs: a whole pack of 5,000 texts from disk (meant to take
// under 50 ms), its header alone, and the string map from memory. Each row
// checks what it loads before it is timed; a difference ends the program.
#include <clocale>
#include <cwchar>
#include <string>

#include <benchmark/benchmark.h>

#include "check.h"
#include "chf/disk_files.h"
#include "chf/memory_streams.h"
#include "rsf/LangPack.h"

namespace {

// Generates a pack whose ids, texts and default texts all follow from an index, and times three
// ways of reading it back. packPath stores the pack once in the scratch folder for both disk rows,
// while the memory row stores only the string map in a stream. As the generators are
// deterministic, checkTexts makes each expected text again instead of keeping a copy. main removes
// the scratch folder after the last run.
const int TextCount = 5000;

// A pack as the program ships them: keys like "slv.CClass.Id" with a text, a
// default text and now and then a comment.
std::wstring textOf(int i) {
    return L"\u00dcbersetzter Text Nummer " + std::to_wstring(i) + L" mit etwas L\u00e4nge";
}

std::wstring defaultTextOf(int i) {
    return L"Translated text number " + std::to_wstring(i) + L" of some length";
}

// Twenty texts share a class part: 45 gives slv.CClass2.Text45. The index at the end keeps every
// id distinct, which checkTexts relies on.
std::wstring idOf(int i) {
    return L"slv.CClass" + std::to_wstring(i / 20) + L".Text" + std::to_wstring(i);
}

rsf::CLangPack makePack() {
    rsf::CLangPack pack;
    pack.setLangID(langid::CLanguageID(L"de-at"));
    pack.setLangName(L"Deutsch");
    pack.setSubLangName(L"\u00d6sterreich");
    pack.setAppID(L"ziriredo");
    pack.setAppVersion(L"2.0");
    pack.setComment(L"benchmark");
    for (int i = 0; i < TextCount; ++i) {
        // Every tenth entry from 0 on gets the comment, 500 in all; the others get null.
        pack.getStringMap().setEntry(idOf(i).c_str(), textOf(i).c_str(), defaultTextOf(i).c_str(),
                                     i % 10 ? nullptr : L"comment", 0);
    }
    return pack;
}

std::string const& packPath() {
    // Runs on the first call only. Both disk rows call packPath before their timed loops, so the
    // writing is never timed.
    static std::string const path = [] {
        std::string p = chftest::scratchPath("bench.zozLang");
        makePack().store(chftest::widen(p).c_str());
        return p;
    }();
    return path;
}

// Every text of the pack and its default text, as made.
void checkTexts(rsf::CStringMap const& map, char const* row) {
    // With this count right and each of the 5,000 distinct ids found below, the map has no room
    // for an extra entry.
    benchCheck(map.getEntryCount() == TextCount, row, "not 5,000 texts");
    for (int i = 0; i < TextCount; ++i) {
        rsf::CStringMap::CEntry const* entry = map.getEntry(idOf(i).c_str());
        benchCheck(entry && std::wcscmp(entry->getText().getTextOrEmpty(), textOf(i).c_str()) == 0 &&
                       std::wcscmp(entry->getDefaultText().getTextOrEmpty(), defaultTextOf(i).c_str()) == 0,
                   row, "a text is not the one stored");
    }
}

void BM_LoadPack(benchmark::State& state) {
    std::wstring const path = chftest::widen(packPath());
    {
        rsf::CLangPack pack;
        pack.load(path.c_str());
        checkTexts(pack.getStringMap(), "BM_LoadPack");
        benchCheck(std::wcscmp(pack.getLangName(), L"Deutsch") == 0, "BM_LoadPack", "not the pack's language name");
    }
    for (auto _ : state) {
        // A new pack each time, so that load() fills an empty one; its destruction is timed too.
        rsf::CLangPack pack;
        pack.load(path.c_str());
        benchmark::DoNotOptimize(pack.getStringMap().getEntryCount());
    }
    state.counters["texts"] = TextCount;
}
BENCHMARK(BM_LoadPack)->Unit(benchmark::kMillisecond);

void BM_LoadHeaderOnly(benchmark::State& state) {
    std::wstring const path = chftest::widen(packPath());
    {
        rsf::CLangPack pack;
        pack.loadHeaderOnly(path.c_str());
        benchCheck(std::wcscmp(pack.getLangName(), L"Deutsch") == 0, "BM_LoadHeaderOnly",
                   "not the pack's language name");
    }
    for (auto _ : state) {
        rsf::CLangPack pack;
        pack.loadHeaderOnly(path.c_str());
        benchmark::DoNotOptimize(pack.getLangName());
    }
}
BENCHMARK(BM_LoadHeaderOnly)->Unit(benchmark::kMicrosecond);

void BM_LoadStringMapFromMemory(benchmark::State& state) {
    chftest::CVectorStream stream;
    makePack().getStringMap().store(&stream);
    {
        rsf::CStringMap map;
        // store() and load() move the stream's position, so it goes back to the start before every
        // load, here and in the timed loop.
        stream.seek(0);
        map.load(&stream);
        checkTexts(map, "BM_LoadStringMapFromMemory");
    }
    for (auto _ : state) {
        rsf::CStringMap map;
        stream.seek(0);
        map.load(&stream);
        benchmark::DoNotOptimize(map.getEntryCount());
    }
}
BENCHMARK(BM_LoadStringMapFromMemory)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    chftest::useTestSystem();
    chftest::fileStreamFactory();
    benchmark::Initialize(&argc, argv);
    // Initialize takes out the flags it knows, so whatever is left is an error. This return comes
    // before any row has written the pack.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    chftest::removeScratchFolder();
    return 0;
}
