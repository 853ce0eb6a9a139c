// Cost of the two number formats on the figures a design puts on the screens and the report.

#include <benchmark/benchmark.h>

#include <string_view>

#include "console/console.h"

namespace {

// The loss number as the design holds it, in single precision.
inline constexpr double kLossNumber = static_cast<double>(2.8f);

void freeFormat(benchmark::State& state, double value) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(trafoc::formatFree(value));
    }
}

void pictureFormat(benchmark::State& state, std::string_view picture, double value) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(trafoc::formatPicture(picture, value));
    }
}

void entry(benchmark::State& state, std::string_view text) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(trafoc::parseEntry(text));
    }
}

// Figures of a 12 V, 1 A design: primary voltage, turns, loss number, a third, a tiny value.
BENCHMARK_CAPTURE(freeFormat, primaryVoltage, 220.0);
BENCHMARK_CAPTURE(freeFormat, turns, 1163.0);
BENCHMARK_CAPTURE(freeFormat, lossNumber, kLossNumber);
BENCHMARK_CAPTURE(freeFormat, oneThird, 1.0 / 3.0);
BENCHMARK_CAPTURE(freeFormat, tiny, 1e-17);

BENCHMARK_CAPTURE(pictureFormat, resultLossNumber, "#######.###", kLossNumber);
BENCHMARK_CAPTURE(pictureFormat, resultOneThird, "#######.###", 1.0 / 3.0);
BENCHMARK_CAPTURE(pictureFormat, resultTiny, "#######.###", 1e-17);
BENCHMARK_CAPTURE(pictureFormat, fluxDensity, "##.#", 3.25);
BENCHMARK_CAPTURE(pictureFormat, overflow, "##.#", 99.96);

BENCHMARK_CAPTURE(entry, voltage, "220");
BENCHMARK_CAPTURE(entry, exponent, " -3.5e1");

}  // namespace
