#pragma once
// The plot of a sweep: the varied quantity (flux density or current density) across, and
// against it four small plots one above the other: efficiency, temperature rise, total loss and
// window reserve. Refused designs are gaps, their reasons named below; the recommended range is
// shaded.

#include <optional>
#include <span>

#include "design/evaluation.h"
#include "documents/design_file.h"
#include "render/drawing.h"

namespace trafoc {

struct SweepSample {
    std::optional<double> value;  // none: refused before the range's first value was known
    Evaluation evaluation;
};

// `fixed` holds the request and the choices that stay; `varyFlux` tells which quantity varies.
// Roles: "recommended" (the shaded range), "curve", "point", "refused", "reason".
Drawing sweepPlot(const DesignEntries& fixed, bool varyFlux, std::span<const SweepSample> samples);

}  // namespace trafoc
