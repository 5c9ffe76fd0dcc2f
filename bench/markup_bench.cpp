// Setting a marked-up text on a text area: 80,000 line breaks, and as many
// bold lines, one after the other (meant to take under a second each, even in
// the Debug build). Before timing, each row checks that the area shows the
// text without its marks; a difference ends the program. Run it under
// xvfb-run.
#include <string>

#include <benchmark/benchmark.h>

#include "check.h"
#include "rar_izoz/core/Markup.h"
#include "zuvo/services/System.h"
#include "zuvo/gui/controls/TextArea.h"

namespace {

// `line` is set range(0) times; the area then shows `shown` as many times.
void setMarkedUpText(benchmark::State& state, char const* line, char const* shown, char const* row) {
    zuvo::ISystem::getGlobalInstance();
    std::string text;
    std::string plain;
    for (int i = 0; i < state.range(0); ++i) {
        text += line;
        plain += shown;
    }
    zuvo::String const marked = zuvo::toStringObject(text.data(), static_cast<int>(text.size()));
    zuvo::P<zuvo::gui::CTextArea> window = zuvo::newObj<zuvo::gui::CTextArea>();
    rar_izoz::windowSetTextIfNotNULL(window.get(), marked, nullptr);
    zuvo::String const utf8 = zuvo::toUTF8N(window->getText());
    benchCheck(std::string(reinterpret_cast<char const*>(utf8->getData()), static_cast<size_t>(utf8->getDataBytes())) ==
                   plain,
               row, "the area does not show the text without its marks");
    for (auto _ : state) rar_izoz::windowSetTextIfNotNULL(window.get(), marked, nullptr);
    state.SetComplexityN(state.range(0));
}

void BM_LineBreaks(benchmark::State& state) {
    setMarkedUpText(state, "line\n", "line\n", "BM_LineBreaks");
}

void BM_BoldLines(benchmark::State& state) {
    // Within the length bound at 80,000 lines.
    setMarkedUpText(state, "<b>x</b>\n", "x\n", "BM_BoldLines");
}

} // namespace

BENCHMARK(BM_LineBreaks)->Arg(10000)->Arg(20000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_BoldLines)->Arg(10000)->Arg(20000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
