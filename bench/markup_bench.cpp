// Setting a marked-up text on a text area: 80,000 line breaks, and as many
// bold lines, one after the other (meant to take under a second each, even in
// the Debug build). Run it under xvfb-run.
#include <string>

#include <benchmark/benchmark.h>

#include "rar_izoz/core/Markup.h"
#include "zuvo/services/System.h"
#include "zuvo/gui/controls/TextArea.h"

namespace {

void setMarkedUpText(benchmark::State& state, char const* line) {
    zuvo::ISystem::getGlobalInstance();
    std::string text;
    for (int i = 0; i < state.range(0); ++i) text += line;
    zuvo::String const marked = zuvo::toStringObject(text.data(), static_cast<int>(text.size()));
    zuvo::P<zuvo::gui::CTextArea> window = zuvo::newObj<zuvo::gui::CTextArea>();
    for (auto _ : state) rar_izoz::windowSetTextIfNotNULL(window.get(), marked, nullptr);
    state.SetComplexityN(state.range(0));
}

void BM_LineBreaks(benchmark::State& state) {
    setMarkedUpText(state, "line\n");
}

void BM_BoldLines(benchmark::State& state) {
    // Within the length bound at 80,000 lines.
    setMarkedUpText(state, "<b>x</b>\n");
}

} // namespace

BENCHMARK(BM_LineBreaks)->Arg(10000)->Arg(20000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_BoldLines)->Arg(10000)->Arg(20000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
