// One complete design in memory, from the title screen to the end of the program: the worked
// 12 V, 1 A transformer on core 10, its prescription and results, a printed report into memory,
// and the end from the main menu. Measures the whole dialogue the way an operator runs it.

#include <benchmark/benchmark.h>

#include <string_view>

#include "support/rig.h"
#include "support/worked_keys.h"

namespace {

using trafoc::FlowStage;

// Title RETURN; accept 220 V; one secondary of 12 V, 1 A; core 10; 1.2 T; 3.2 A/mm2; RETURN after
// the wires; interleaving yes; reserve accepted; RETURN on the prescription and on the results;
// print (switch-on RETURN); end.
const std::string kWorkedDesignKeys = trafoc::test::workedKeys("\r\r2\r5");

void completeDialogue(benchmark::State& state) {
    auto rig = trafoc::test::makeRig();
    std::size_t printed = 0;
    for (auto _ : state) {
        rig->printer.bytes.clear();
        rig->type(kWorkedDesignKeys);
        const FlowStage last = rig->runUntilKeysEnd(FlowStage::StartUp);
        if (last != FlowStage::End || !rig->keyboard.empty()) {
            state.SkipWithError("the scripted design did not reach the end of the program");
            break;
        }
        printed = rig->printer.bytes.size();
        benchmark::DoNotOptimize(printed);
    }
    state.counters["printedBytes"] = static_cast<double>(printed);
}

BENCHMARK(completeDialogue)->Unit(benchmark::kMicrosecond);

}  // namespace
