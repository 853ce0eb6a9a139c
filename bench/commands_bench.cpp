// The subcommands that design without the dialogue, in-process: one calc of the worked
// design, and the default search over every core.

#include <benchmark/benchmark.h>

#include <sstream>

#include "commands/calc.h"
#include "commands/search.h"
#include "design/evaluation.h"
#include "design/search.h"
#include "design/working_figures.h"

namespace {

using namespace trafoc;

CalcOptions workedCalc() {
    CalcOptions options;
    options.windings.secondaries = {"12:1"};
    options.core = "10";
    options.flux = "1.2";
    options.currentDensity = "3.2";
    return options;
}

// `trafoc calc --secondary 12:1 --core 10 --flux 1.2 --current-density 3.2`: reading the
// options, the evaluation and the text summary.
void calcWorkedDesign(benchmark::State& state) {
    const CalcOptions options = workedCalc();
    std::ostringstream err;
    const CommandVoice voice(err, "calc");
    for (auto _ : state) {
        std::ostringstream out;
        benchmark::DoNotOptimize(runCalc(options, out, voice));
        benchmark::DoNotOptimize(out.str().size());
    }
}
BENCHMARK(calcWorkedDesign);

// The same as a design file.
void calcWorkedDesignJson(benchmark::State& state) {
    CalcOptions options = workedCalc();
    options.format = "json";
    std::ostringstream err;
    const CommandVoice voice(err, "calc");
    for (auto _ : state) {
        std::ostringstream out;
        benchmark::DoNotOptimize(runCalc(options, out, voice));
        benchmark::DoNotOptimize(out.str().size());
    }
}
BENCHMARK(calcWorkedDesignJson);

// The engine alone.
void evaluateWorkedDesign(benchmark::State& state) {
    DesignRequest request;
    request.secondaries[0] = {12, 1};
    const DesignChoices choices{10, 1.2, 3.2, true};
    for (auto _ : state) benchmark::DoNotOptimize(evaluateDesign(request, choices));
}
BENCHMARK(evaluateWorkedDesign);

// Runs a search as `trafoc search` runs it, once an iteration.
void timeSearch(benchmark::State& state, const SearchOptions& options) {
    std::ostringstream err;
    const CommandVoice voice(err, "search");
    for (auto _ : state) {
        std::ostringstream out;
        benchmark::DoNotOptimize(runSearch(options, out, voice));
    }
}

// `trafoc search --secondary 12:1 --interleave either`: 36 cores x the default grids.
void searchDefaultGrids(benchmark::State& state) {
    SearchOptions options;
    options.windings.secondaries = {"12:1"};
    options.interleave = "either";
    timeSearch(state, options);
}
BENCHMARK(searchDefaultGrids)->Unit(benchmark::kMillisecond);

// `trafoc search --secondary 12:1 --flux 0.8:1.6:0.01 --each design --interleave either`: 308,002
// designs, every one offered to the best list.
void searchWideFluxEachDesign(benchmark::State& state) {
    SearchOptions options;
    options.windings.secondaries = {"12:1"};
    options.flux = "0.8:1.6:0.01";
    options.each = "design";
    options.interleave = "either";
    timeSearch(state, options);
}
BENCHMARK(searchWideFluxEachDesign)->Unit(benchmark::kMillisecond);

// What the second look costs the default search (`trafoc search --secondary 12:1`): by default
// every design that fits has its working temperature reckoned for the class B limit, and each
// listed design shows it; with `--max-temperature none` the search is as it was before the
// second look (the listed designs still show their temperature).
void searchDefault(benchmark::State& state, const char* maxTemperature) {
    SearchOptions options;
    options.windings.secondaries = {"12:1"};
    if (maxTemperature != nullptr) options.working.maxTemperature = maxTemperature;
    timeSearch(state, options);
}
BENCHMARK_CAPTURE(searchDefault, withTemperatureLimit, nullptr)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(searchDefault, withoutTemperatureLimit, "none")->Unit(benchmark::kMillisecond);

// The engine's search alone over the same grids, with and without the limit.
void searchEngine(benchmark::State& state, bool limited) {
    SearchSpace space;
    space.request.secondaries[0] = {12, 1};
    space.flux = {false, 2, 100, 160, 1};
    space.density = {true, 2, 0, 500, 5};
    space.each = Each::Core;
    if (limited) space.limits[static_cast<std::size_t>(Limit::MaxTemperature)] = 120.0;
    for (auto _ : state) benchmark::DoNotOptimize(searchDesigns(space).met);
}
BENCHMARK_CAPTURE(searchEngine, withTemperatureLimit, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(searchEngine, withoutTemperatureLimit, false)->Unit(benchmark::kMillisecond);

// The second look at one design: the working temperature alone (what the search reckons for
// every design), and every figure (what calc shows).
void workingTemperatureOfWorkedDesign(benchmark::State& state) {
    DesignRequest request;
    request.secondaries[0] = {12, 1};
    const Evaluation e = evaluateDesign(request, {10, 1.2, 3.2, true});
    for (auto _ : state) benchmark::DoNotOptimize(workingTemperature(e.design, 25).temperature);
}
BENCHMARK(workingTemperatureOfWorkedDesign);

void workingFiguresOfWorkedDesign(benchmark::State& state) {
    DesignRequest request;
    request.secondaries[0] = {12, 1};
    const Evaluation e = evaluateDesign(request, {10, 1.2, 3.2, true});
    for (auto _ : state) benchmark::DoNotOptimize(computeWorkingFigures(e, {}).temperature);
}
BENCHMARK(workingFiguresOfWorkedDesign);

}  // namespace
