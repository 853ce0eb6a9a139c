// The cost of showing a screen as pixels: rendering the main menu's 640 x 480 graphics screen
// to RGB (what the window does for every drawing), its PNG, and its colour text dump.

#include <benchmark/benchmark.h>

#include <string>

#include "render/png_file.h"
#include "render/screen_ansi.h"
#include "render/screen_render.h"
#include "support/rig.h"
#include "support/worked_keys.h"

namespace {

const std::string kToMainMenu = trafoc::test::workedKeys("\r\r");

std::unique_ptr<trafoc::test::Rig> menuRig() {
    auto rig = trafoc::test::makeRig();
    rig->type(kToMainMenu);
    rig->runUntilKeysEnd();
    return rig;
}

void renderMenuScreen(benchmark::State& state) {
    auto rig = menuRig();
    trafoc::ScreenImage image;
    for (auto _ : state) {
        trafoc::renderScreen(rig->console.model(), trafoc::BlinkPhase::Shown, image);
        benchmark::DoNotOptimize(image.rgb.data());
    }
}
BENCHMARK(renderMenuScreen)->Unit(benchmark::kMicrosecond);

void encodeMenuPng(benchmark::State& state) {
    auto rig = menuRig();
    const trafoc::ScreenImage image = trafoc::renderScreen(rig->console.model());
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(trafoc::encodePng(image, error));
}
BENCHMARK(encodeMenuPng)->Unit(benchmark::kMicrosecond);

void ansiTextOfMenu(benchmark::State& state) {
    auto rig = menuRig();
    for (auto _ : state) benchmark::DoNotOptimize(trafoc::ansiScreenText(rig->console.model()));
}
BENCHMARK(ansiTextOfMenu)->Unit(benchmark::kMicrosecond);

}  // namespace
