// Loading language packs: a whole pack of 5,000 texts from disk (meant to take
// under 50 ms), its header alone, and the string map from memory.
#include <clocale>
#include <string>

#include <benchmark/benchmark.h>

#include "chf/disk_files.h"
#include "chf/memory_streams.h"
#include "rsf/LangPack.h"

namespace {

const int TextCount = 5000;

// A pack as the program ships them: keys like "slv.CClass.Id" with a text, a
// default text and now and then a comment.
rsf::CLangPack makePack() {
    rsf::CLangPack pack;
    pack.setLangID(langid::CLanguageID(L"de-at"));
    pack.setLangName(L"Deutsch");
    pack.setSubLangName(L"\u00d6sterreich");
    pack.setAppID(L"ziriredo");
    pack.setAppVersion(L"2.0");
    pack.setComment(L"benchmark");
    for (int i = 0; i < TextCount; ++i) {
        std::wstring const n = std::to_wstring(i);
        std::wstring const id = L"slv.CClass" + std::to_wstring(i / 20) + L".Text" + n;
        std::wstring const text = L"\u00dcbersetzter Text Nummer " + n + L" mit etwas L\u00e4nge";
        std::wstring const def = L"Translated text number " + n + L" of some length";
        pack.getStringMap().setEntry(id.c_str(), text.c_str(), def.c_str(), i % 10 ? nullptr : L"comment", 0);
    }
    return pack;
}

std::string const& packPath() {
    static std::string const path = [] {
        std::string p = chftest::scratchPath("bench.zozLang");
        makePack().store(chftest::widen(p).c_str());
        return p;
    }();
    return path;
}

void BM_LoadPack(benchmark::State& state) {
    std::wstring const path = chftest::widen(packPath());
    for (auto _ : state) {
        rsf::CLangPack pack;
        pack.load(path.c_str());
        benchmark::DoNotOptimize(pack.getStringMap().getEntryCount());
    }
    state.counters["texts"] = TextCount;
}
BENCHMARK(BM_LoadPack)->Unit(benchmark::kMillisecond);

void BM_LoadHeaderOnly(benchmark::State& state) {
    std::wstring const path = chftest::widen(packPath());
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
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    chftest::removeScratchFolder();
    return 0;
}
