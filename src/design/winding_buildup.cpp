/*
 * Turns each winding's wire size and turns into layers and interleave sheets, sums them into the
 * height of the whole build, and compares that with the usable part of the core window. The steps
 * share state: computeLayers fills the windings, removeInterleaves may then clear their sheets,
 * and calculateBuild reads the result before buildFits compares the two heights.
 */
#include "design/winding_buildup.h"

#include <cmath>

namespace trafoc {

namespace {

// The constants of the build-up, held in single precision.
inline constexpr double kLayerThreshold = static_cast<double>(0.9f);  // a tenth starts a layer
inline constexpr double kWindowFill = static_cast<double>(0.9f);
// mm, each of the two sheets of varnished cloth between neighbouring windings
inline constexpr double kVarnishedClothThickness = static_cast<double>(0.1f);

}  // namespace

double layersFor(double rawLayerCount) { return std::floor(kLayerThreshold + rawLayerCount); }

double interleaveThicknessFor(double wireDiameter) {
    if (wireDiameter <= 0.25) return kPaperK30Thickness;
    if (wireDiameter < 0.5) return kPaperS1Thickness;
    return kPressboardThickness;
}

void computeLayers(const DesignState& design, WindingSet& windings) {
    const int last = windings.lastIndex();
    for (int k = 0; k <= last; ++k) {
        Winding& w = windings[k];
        // For example, 250 turns of 0.5 mm over 50 mm give 2.5 raw layers, and floor(3.4) makes 3.
        w.layers = layersFor(w.insulatedDiameter * w.turns / design.chosenCore.layerLength);
        // Under a tenth of a layer the count is 0, which would otherwise give -1 sheets.
        if (w.layers <= 1) {
            w.interleaveCount = 0;
            w.interleaveThickness = 0;
        } else {
            // One sheet between each pair of neighbouring layers.
            w.interleaveCount = w.layers - 1;
            w.interleaveThickness = interleaveThicknessFor(w.wireDiameter);
        }
    }
}

// Layers stay as they are; a later computeLayers would bring the sheets back.
void removeInterleaves(WindingSet& windings) {
    const int last = windings.lastIndex();
    for (int k = 0; k <= last; ++k) {
        windings[k].interleaveCount = 0;
        windings[k].interleaveThickness = 0;
    }
}

double insulationBetweenWindings(const WindingSet& windings) {
    return windings.secondaryCount * 2 * kVarnishedClothThickness;
}

double radialBuild(const Winding& winding) {
    return winding.insulatedDiameter * winding.layers +
           winding.interleaveThickness * winding.interleaveCount;
}

double insulationAtBoundary(const WindingSet& windings) {
    const int last = windings.lastIndex();
    return last > 0 ? insulationBetweenWindings(windings) / last : 0;
}

void calculateBuild(DesignState& design, const WindingSet& windings) {
    // Starts from zero so that a repeated call does not add to the old build.
    design.windingBuild = 0;
    const int last = windings.lastIndex();
    for (int k = 0; k <= last; ++k) {
        const Winding& w = windings[k];
        design.windingBuild = design.windingBuild + w.insulatedDiameter * w.layers +
                              w.interleaveThickness * w.interleaveCount;
    }
    design.availableBuild = design.chosenCore.buildHeight * kWindowFill;
    design.windingBuild = design.windingBuild + insulationBetweenWindings(windings);
}

bool buildFits(const DesignState& design) { return design.windingBuild <= design.availableBuild; }

double missingShare(double windingBuild, double availableBuild) {
    // Infinity divided by infinity would give NaN below.
    if (!std::isfinite(windingBuild)) return 100;
    // A build of 24 mm against 21 mm available lacks 3/24, shown as 12.5.
    return std::floor(10 * ((windingBuild - availableBuild) / windingBuild) * 100 + 0.5) / 10;
}

double buildReserveFor(double buildHeight, double windingBuild) {
    // Measured against the full height, so a build that just fits still shows about 10.
    return round3(100 * (buildHeight - windingBuild) / buildHeight);
}

// Negative halves also round upward: -2.25 becomes -2.2.
double shownReserve(double buildReserve) { return std::floor(10 * buildReserve + 0.5) / 10; }

}  // namespace trafoc
