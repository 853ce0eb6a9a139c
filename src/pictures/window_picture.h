#pragma once
// The winding window of a design drawn to scale: the core's window in section, the layer
// length across and the build height up, the windings laid from the core outward as the
// build-up adds them (each layer a band of the wire's insulated diameter, each interleave sheet
// a band of its thickness, the insulation between windings), the usable height, and the
// reserve left or the overflow of a window that is too small.

#include "design/evaluation.h"
#include "documents/design_file.h"
#include "render/drawing.h"

namespace trafoc {

// Whether the evaluation got as far as the window check (it fits, or its window is too small).
bool hasWindowPicture(const Evaluation& e);

// The picture of the window (e such that hasWindowPicture(e)). The shapes' roles name the
// parts: "window", "layer-K" and "interleave-K" for winding K, "insulation", "reserve",
// "usable", "overflow", "scale-bar".
Drawing windowPicture(const DesignEntries& entries, const Evaluation& e);

}  // namespace trafoc
