// The pictures of a design, in-process: the winding window of the worked design composed and
// written as SVG (what `trafoc calc --format svg` does after the evaluation).

#include <benchmark/benchmark.h>

#include "pictures/window_picture.h"
#include "render/svg_writer.h"

namespace {

using namespace trafoc;

void windowPictureSvg(benchmark::State& state) {
    DesignEntries entries;
    entries.request.primaryVoltage = 220;
    entries.request.secondaryCount = 1;
    entries.request.secondaries[0] = {12, 1};
    entries.choices = {10, 1.2, 3.2, true};
    const Evaluation e = evaluateDesign(entries.request, entries.choices);
    for (auto _ : state) {
        const std::string svg = svgDocument(windowPicture(entries, e));
        benchmark::DoNotOptimize(svg.data());
    }
}
BENCHMARK(windowPictureSvg)->Unit(benchmark::kMicrosecond);

}  // namespace
