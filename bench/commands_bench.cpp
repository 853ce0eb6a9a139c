// The subcommands that design without the dialogue, in-process: one calc of the worked
// design, and the default search over every core.

#include <benchmark/benchmark.h>

#include <sstream>

#include "commands/calc.h"
#include "commands/search.h"
#include "design/evaluation.h"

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
    for (auto _ : state) {
        std::ostringstream out;
        benchmark::DoNotOptimize(runCalc(options, out, err));
        benchmark::DoNotOptimize(out.str().size());
    }
}
BENCHMARK(calcWorkedDesign);

// The same as a design file.
void calcWorkedDesignJson(benchmark::State& state) {
    CalcOptions options = workedCalc();
    options.format = "json";
    std::ostringstream err;
    for (auto _ : state) {
        std::ostringstream out;
        benchmark::DoNotOptimize(runCalc(options, out, err));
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

// `trafoc search --secondary 12:1 --interleave either`: 36 cores x the default grids.
void searchDefaultGrids(benchmark::State& state) {
    SearchOptions options;
    options.windings.secondaries = {"12:1"};
    options.interleave = "either";
    std::ostringstream err;
    for (auto _ : state) {
        std::ostringstream out;
        benchmark::DoNotOptimize(runSearch(options, out, err));
    }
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
    std::ostringstream err;
    for (auto _ : state) {
        std::ostringstream out;
        benchmark::DoNotOptimize(runSearch(options, out, err));
    }
}
BENCHMARK(searchWideFluxEachDesign)->Unit(benchmark::kMillisecond);

}  // namespace
