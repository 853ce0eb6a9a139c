#pragma once
// A console and a dialogue on the fakes of the outside devices.

#include <memory>

#include "dialogue/flow.h"
#include "support/fakes.h"

namespace trafoc::test {

// A console and a dialogue on fakes. Heap-allocate it (the screen model is large).
struct Rig : ConsoleRig {
    FakeClock clock;
    MemorySink printer;
    Dialogue dialogue{console, clock, printer};

    // Runs the dialogue from `first` until the keys run out or the dialogue ends; returns the
    // stage that was running when the keys ran out, or End.
    FlowStage runUntilKeysEnd(FlowStage first = FlowStage::StartUp);
};

std::unique_ptr<Rig> makeRig();

}  // namespace trafoc::test
