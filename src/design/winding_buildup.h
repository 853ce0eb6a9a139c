#pragma once
// How the windings are laid into the core window: layers and interleave sheets per winding, the
// height of the whole build against the usable window height, and the reserve.

#include "design/design_state.h"

namespace trafoc {

// The interleave sheets the build-up lays between the layers of a winding, in mm, held in
// single precision. The winding prescription names the material by exact equality with these.
inline constexpr double kPaperK30Thickness = static_cast<double>(0.03f);
inline constexpr double kPaperS1Thickness = static_cast<double>(0.065f);
inline constexpr double kPressboardThickness = static_cast<double>(0.1f);

// INT(0.9 + raw): a started layer counts once it reaches a tenth of a layer (0.9 held in single
// precision, so a fraction of exactly one tenth is still dropped).
double layersFor(double rawLayerCount);

// The sheet between layers of a winding of this bare wire: 0.03 mm up to 0.25 mm, 0.065 mm
// below 0.5 mm, 0.1 mm from 0.5 mm on.
double interleaveThicknessFor(double wireDiameter);

// Layers, interleave sheets and their thickness of every winding 0 to the last.
void computeLayers(const DesignState& design, WindingSet& windings);

// Winding without interleaves: every winding's sheet count and thickness become 0.
void removeInterleaves(WindingSet& windings);

// The height the insulation between windings adds to the build, in mm: two 0.1 mm sheets of
// varnished cloth at each boundary between neighbouring windings, the count taken as entered.
double insulationBetweenWindings(const WindingSet& windings);

// The radial build of one winding [mm]: its layers of insulated wire and its interleave sheets.
double radialBuild(const Winding& winding);

// The insulation the build-up lays at each boundary between neighbouring windings [mm]: the
// insulation between windings shared equally among the boundaries (0 without a boundary).
double insulationAtBoundary(const WindingSet& windings);

// windingBuild (layers, interleaves and two 0.1 mm sheets between neighbouring windings) and
// availableBuild (90 % of the window's build height).
void calculateBuild(DesignState& design, const WindingSet& windings);

// The build fits when it is not higher than the available height (equality fits).
bool buildFits(const DesignState& design);

// The share of the needed build that the window lacks, in per cent with one decimal, rounded
// half up. A build too high to be represented lacks the whole of it (100).
double missingShare(double windingBuild, double availableBuild);

// round3(100 * (buildHeight - windingBuild) / buildHeight), per cent of the full height.
double buildReserveFor(double buildHeight, double windingBuild);

// The reserve as shown: to one decimal, rounded half up.
double shownReserve(double buildReserve);

}  // namespace trafoc
