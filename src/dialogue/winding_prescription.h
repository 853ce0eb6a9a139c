#pragma once
#include <string>

#include "design/design_state.h"
#include "dialogue/flow.h"

namespace trafoc {

// The winding prescription on the graphics screen: the winding table and the interleave table,
// each in its ruled frame, with a page of its own for the interleave table above four
// secondaries. Returns EvaluatePerformance after the final RETURN.
FlowStage showWindingPrescription(Dialogue& dialogue);

// The interleave material of winding k in the material column of the prescription and of the
// report: after one blank, or after seven for a winding without sheets ("       bez prokladu").
std::string interleaveMaterialText(const WindingSet& windings, int k,
                                   Language language = Language::Czech);

// The number of text rows the interleave table is moved down: the count itself while both
// tables share one screen (at most four secondaries), 0 when it gets a page of its own.
double interleaveRowOffset(double secondaryCount);

}  // namespace trafoc
