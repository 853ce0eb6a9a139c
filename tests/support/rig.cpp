/*
 * Drives the dialogue stage by stage on fake devices until it ends or its keys run out.
 */
#include "support/rig.h"

namespace trafoc::test {

FlowStage Rig::runUntilKeysEnd(FlowStage first) {
    FlowStage stage = first;
    try {
        while (stage != FlowStage::End) {
            // Kept so that running out of keys names the stage that was interrupted.
            FlowStage running = stage;
            try {
                stage = runStage(dialogue, stage);
            } catch (const EndOfKeys&) {
                return running;
            }
        }
    } catch (const EndOfKeys&) {
    }
    return FlowStage::End;
}

std::unique_ptr<Rig> makeRig() { return std::make_unique<Rig>(); }

}  // namespace trafoc::test
