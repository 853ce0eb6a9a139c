// The cost of what happens between two keys: the scripted start-up through the title screen,
// and the terminal front-end drawing a screen (curses writing to /dev/null, so the figure is the
// program's own work, not the terminal's).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "console/screen_model.h"
#include "platform/terminal.h"
#include "support/rig.h"
#include "support/worked_keys.h"

namespace {

using trafoc::FlowStage;

// Title RETURN, then the first question of the new design waits for a key.
void startUpThroughTitle(benchmark::State& state) {
    auto rig = trafoc::test::makeRig();
    for (auto _ : state) {
        rig->type("\r");
        const FlowStage waiting = rig->runUntilKeysEnd(FlowStage::StartUp);
        if (waiting != FlowStage::EnterSpecification) {
            state.SkipWithError(
                "the title screen did not lead to the first question of a new design");
            break;
        }
        benchmark::DoNotOptimize(rig->console.model());
    }
}
BENCHMARK(startUpThroughTitle)->Unit(benchmark::kMicrosecond);

// The worked 12 V, 1 A design up to the main menu on the graphics screen.
const std::string kToMainMenu = trafoc::test::workedKeys("\r\r");

// A rig whose dialogue waits in `stage` after the keys; none when it went elsewhere.
std::unique_ptr<trafoc::test::Rig> rigAt(benchmark::State& state, std::string_view keys,
                                         FlowStage stage) {
    auto rig = trafoc::test::makeRig();
    rig->type(keys);
    if (rig->runUntilKeysEnd(FlowStage::StartUp) != stage) {
        state.SkipWithError("the keys did not lead to the screen to measure");
        return nullptr;
    }
    return rig;
}

// The scripted front-end's text of one screen (the main menu, with its box characters).
void screenTextOfMenu(benchmark::State& state) {
    auto rig = rigAt(state, kToMainMenu, FlowStage::MainMenu);
    if (!rig) return;
    for (auto _ : state) benchmark::DoNotOptimize(trafoc::screenText(rig->console.model()));
}
BENCHMARK(screenTextOfMenu)->Unit(benchmark::kMicrosecond);

std::unique_ptr<trafoc::Terminal> benchTerminal(benchmark::State& state) {
    setenv("LINES", "30", 1);
    setenv("COLUMNS", "80", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    trafoc::Terminal::Setup setup;
    setup.output = std::fopen("/dev/null", "w");
    setup.type = "xterm-256color";
    auto opened = trafoc::Terminal::open(setup);
    if (auto* error = std::get_if<std::string>(&opened)) {
        state.SkipWithError(error->c_str());
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<trafoc::Terminal>>(opened));
}

// One key's drawing on the terminal: one cell of the screen changed since the last present.
void terminalPresent(benchmark::State& state, std::string_view keys, FlowStage stage) {
    auto rig = rigAt(state, keys, stage);
    if (!rig) return;
    auto model = std::make_unique<trafoc::ScreenModel>(rig->console.model());
    auto terminal = benchTerminal(state);
    if (!terminal) return;
    char typed = 'a';
    for (auto _ : state) {
        model->cell(model->rows(), 80).ch = typed = typed == 'a' ? 'b' : 'a';
        terminal->present(*model);
    }
}
void terminalPresentTitle(benchmark::State& state) {
    terminalPresent(state, "", FlowStage::StartUp);
}
void terminalPresentMenu(benchmark::State& state) {
    terminalPresent(state, kToMainMenu, FlowStage::MainMenu);
}
BENCHMARK(terminalPresentTitle)->Unit(benchmark::kMicrosecond);
BENCHMARK(terminalPresentMenu)->Unit(benchmark::kMicrosecond);

}  // namespace
