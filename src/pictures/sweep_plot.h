#pragma once
// The plot of a sweep: the varied quantity (flux density or current density) across, and
// against it five small plots one above the other: efficiency, temperature rise, the working
// temperature (with its limit dashed), total loss and window reserve. Refused
// designs are gaps, their reasons named below; the recommended range is shaded.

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

// `fixed` holds the request, the choices that stay and the working conditions; `varyFlux` tells
// which quantity varies. Roles: "recommended" (the shaded range), "curve", "point", "refused",
// "reason", "limit".
Drawing sweepPlot(const DesignEntries& fixed, bool varyFlux, std::span<const SweepSample> samples);

}  // namespace trafoc
