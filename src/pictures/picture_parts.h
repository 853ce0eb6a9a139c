#pragma once
// Pieces the pictures of a design share: figures as short text, the heading of a picture,
// round tick values for axes, and labels stacked beside what they name without overlapping.

#include <string>
#include <vector>

#include "design/evaluation.h"
#include "render/drawing.h"

namespace trafoc {

// A figure as the screens show it, to thousandths, without trailing zeros ("3.196", "12").
std::string figureText(double value);

// What is asked of the transformer, as one line: "primary 230 V; secondaries 12 V 1 A, ...".
std::string requestText(const DesignRequest& request);

// The three lines at the top of a picture: its title (bold), the request, and what else the
// picture shows (`detail`, in `detailInk`, with its role).
void addHeading(Drawing& drawing, const std::string& title, const DesignRequest& request,
                const std::string& detail, Ink detailInk = Ink::Text,
                const std::string& detailRole = "");

// Round tick values (1, 2 or 5 times a power of ten apart) covering [low, high], about
// `count` of them; the first at or below low, the last at or above high.
std::vector<double> roundTicks(double low, double high, int count);

// A label wanted at height `wanted` (a baseline centre, drawing units).
struct StackedLabel {
    double wanted = 0;
    double placed = 0;
};

// Moves the labels apart so that neighbours are at least `gap` apart, each as near its wanted
// height as that allows, the whole stack kept between `top` and `bottom` where it fits.
void stackLabels(std::vector<StackedLabel>& labels, double gap, double top, double bottom);

}  // namespace trafoc
