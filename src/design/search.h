#pragma once
// The search over a range of cores, a grid of flux densities and a grid of current densities,
// with and without interleaves: every design of the grids evaluated as the dialogue would give
// it, the designs that fit and meet the limits ranked, the best few kept with their evaluation.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "design/evaluation.h"
#include "design/working_figures.h"

namespace trafoc {

// A grid START:STOP:STEP of decimal values, held as whole multiples of 10^-decimals, so that
// each value is exactly the number the decimal it stands for reads as (and can be typed into
// the dialogue to give the same design). A current-density grid may start at the recommended
// current density of each core and flux density.
struct DecimalGrid {
    bool fromRecommendation = false;
    int decimals = 0;     // the values are whole multiples of 10^-decimals
    long long start = 0;  // in those units (unused from the recommendation)
    long long stop = 0;
    long long step = 1;

    double value(long long units) const;
    long long unitsOf(double value) const;  // the nearest whole number of units
    // How many values the grid holds from `first` (in units) on: 0 when first > stop.
    long long countFrom(long long first) const;
    // The most values it can hold (from the recommendation: from 0 on).
    long long largestCount() const;
};

// Whole core numbers within the table, first to last (the default: the built-in table).
struct CoreRange {
    int first = 1;
    int last = 36;
};

// With interleaves, without them, or both ways (with first).
enum class Interleaving { Yes, No, Either };

// What the best designs are ranked by; each key smaller is better, ties by the order of
// evaluation (core, flux density, current density, with interleaves before without).
enum class Ranking {
    Core,         // the smallest rated core, then the lowest total loss
    Loss,         // the lowest total loss
    Rise,         // the lowest temperature rise
    Efficiency,   // the highest efficiency
    Copper,       // the least copper
    Mass,         // the least weight: core mass and copper mass
    Temperature,  // the lowest working temperature (runaway last)
};

// What the best list holds: the best design of each core, or the best designs whatever their
// core.
enum class Each { Core, Design };

// The flux densities the dialogue recommends [T]; a design outside them is marked.
inline constexpr double kLeastRecommendedFlux = 1.0;
inline constexpr double kMostRecommendedFlux = 1.6;
bool outsideRecommendedFlux(double fluxDensity);

// The limits a design must meet, in the order of SearchSpace::limits.
enum class Limit {
    MaxRise,         // temperature rise [K] at most
    MinEfficiency,   // efficiency [%] at least
    MinReserve,      // window reserve [%] at least
    MaxRegulation,   // voltage regulation [%] at most
    MaxTemperature,  // working temperature [°C] at most (a design in runaway fails it)
};
inline constexpr std::size_t kLimitCount = 5;

inline constexpr std::size_t kRefusalCount = static_cast<std::size_t>(Refusal::Unevaluable) + 1;

struct SearchSpace {
    DesignRequest request;
    CoreRange cores;
    DecimalGrid flux;     // T
    DecimalGrid density;  // A/mm2
    Interleaving interleave = Interleaving::Yes;
    std::array<std::optional<double>, kLimitCount> limits{};  // none: no limit
    Ranking by = Ranking::Core;
    Each each = Each::Design;
    std::size_t top = 10;  // the most designs kept, at least 1
    // The ambient temperature [°C] the working temperature is reckoned from (its limit and its
    // ranking read it).
    double ambient = kDefaultAmbient;
    // The tables the designs are made with; the cores range over their rows.
    const DesignTables* tables = &builtInTables();
    // Called before each core and flux density, and at the end, with the pairs of core and flux
    // density done, their total and the designs evaluated so far (for a progress display);
    // none: not called.
    std::function<void(long long done, long long total, long long evaluated)> progress;
};

// One design of the best list: the choices that give it and its evaluation (a design that fits).
struct SearchCandidate {
    DesignChoices choices;
    Evaluation evaluation;
    double first = 0;     // the ranking's key
    double second = 0;    // its second key (0 where the ranking has one key)
    long long order = 0;  // the design's place in the order of evaluation, from 0
};

struct SearchResult {
    long long evaluated = 0;  // designs of the grids, refused ones included
    long long met = 0;        // designs that fit and meet every limit
    // How many designs each refusal rule refused (indexed by Refusal; None stays 0) and how
    // many fitting designs failed each limit (one design may fail several).
    std::array<long long, kRefusalCount> refused{};
    std::array<long long, kLimitCount> failed{};
    std::vector<SearchCandidate> best;  // the best `top` designs, best first
    long long fitted = 0;               // designs that fit (before the limits)
    // For each limit given: of the designs that fit, the one that came closest to it (the
    // lowest rise, the highest efficiency, the highest reserve, the lowest regulation, the lowest
    // working temperature).
    std::array<std::optional<SearchCandidate>, kLimitCount> closest{};
};

// The ranking's keys of a design that fits; the working temperature is reckoned from the ambient
// [°C] (a design in runaway has an infinite one).
void rankingKeys(Ranking by, const Evaluation& evaluation, double& first, double& second,
                 double ambient = kDefaultAmbient);

// The working temperature [°C] a search ranks and limits a design that fits by: infinite in
// runaway.
double searchTemperature(const Evaluation& evaluation, double ambient);

// Walks every core, flux density, current density and way of interleaving of the space. A core
// and flux density refused before the current density count as one refused design for each
// way of interleaving; so does a grid from the recommendation where the recommendation lies
// above 5 A/mm2.
SearchResult searchDesigns(const SearchSpace& space);

}  // namespace trafoc
