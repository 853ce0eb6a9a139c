#pragma once
// The best designs of a search as a scatter: each listed design a point of its efficiency
// against the figure the designs were ranked by (the core's mass where the ranking is by
// efficiency itself or by the core), numbered by its rank, the best one ringed and the axis of
// the ranking's figure marked.

#include <span>
#include <string>

#include "design/evaluation.h"
#include "design/search.h"
#include "documents/design_file.h"
#include "render/drawing.h"

namespace trafoc {

struct SearchPlotDesign {
    DesignChoices choices;
    Evaluation evaluation;  // a design that fits
};

// `designs` best first; the working temperature is reckoned from `ambient` [°C] (a design in
// runaway is drawn at the hottest of the others). Roles: "design" (a point), "best", "rank",
// "key-axis".
Drawing searchPlot(const DesignRequest& request, Ranking key, const std::string& keyText,
                   std::span<const SearchPlotDesign> designs, double ambient = kDefaultAmbient);

}  // namespace trafoc
