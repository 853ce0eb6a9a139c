#include "design/search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "design/electrical_design.h"

namespace trafoc {

namespace {

// Exact integer power; 0 or a negative n gives 1, and n above 18 would overflow.
long long powerOfTen(int n) {
    long long p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// The evaluation number is unique within a search, so two candidates never compare equal and the
// ranking is reproducible.
bool better(const SearchCandidate& a, const SearchCandidate& b) {
    if (a.first != b.first) return a.first < b.first;
    if (a.second != b.second) return a.second < b.second;
    return a.order < b.order;
}

// The best designs seen so far, at most `size` of them: a heap with the worst on top.
class BestList {
  public:
    explicit BestList(std::size_t size) : size_(size) {}

    // Asked before a candidate is built. In a full list a newcomer that ties the worst on both
    // keys loses, because its order is higher.
    bool wouldKeep(double first, double second, long long order) const {
        if (heap_.size() < size_) return true;
        SearchCandidate probe;
        probe.first = first;
        probe.second = second;
        probe.order = order;
        return better(probe, heap_.front());
    }

    // Makes no comparison of its own: a full list gives up its worst entry whatever arrives, so
    // wouldKeep must have agreed first.
    void offer(SearchCandidate candidate) {
        if (heap_.size() == size_) {
            std::pop_heap(heap_.begin(), heap_.end(), better);
            heap_.pop_back();
        }
        heap_.push_back(std::move(candidate));
        std::push_heap(heap_.begin(), heap_.end(), better);
    }

    std::vector<SearchCandidate> sorted() && {
        std::sort(heap_.begin(), heap_.end(), better);
        return std::move(heap_);
    }

  private:
    std::size_t size_;
    std::vector<SearchCandidate> heap_;
};

// Whether a design that fits meets every limit; each one it fails is counted. `temperature` is
// its working temperature where a limit or the ranking reads it.
bool meetsLimits(const SearchSpace& space, const Evaluation& e, double temperature,
                 SearchResult& result) {
    const DesignState& d = e.design;
    const double figures[kLimitCount] = {d.temperatureRise, d.transformerEfficiency, d.buildReserve,
                                         e.voltageRegulation, temperature};
    constexpr bool upper[kLimitCount] = {true, false, false, true, true};
    bool meets = true;
    for (std::size_t i = 0; i < kLimitCount; ++i) {
        const std::optional<double>& limit = space.limits[i];
        if (!limit) continue;
        const bool ok = upper[i] ? figures[i] <= *limit : figures[i] >= *limit;
        if (!ok) {
            ++result.failed[i];
            meets = false;
        }
    }
    return meets;
}

// The figure a limit reads, signed so that smaller is closer to meeting it.
double limitFigure(Limit limit, const Evaluation& e, double temperature) {
    const DesignState& d = e.design;
    switch (limit) {
        case Limit::MaxRise:
            return d.temperatureRise;
        case Limit::MinEfficiency:
            return -d.transformerEfficiency;
        case Limit::MinReserve:
            return -d.buildReserve;
        case Limit::MaxRegulation:
            return e.voltageRegulation;
        case Limit::MaxTemperature:
            return temperature;
    }
    return 0;
}

// The ways of interleaving a search tries, in order.
struct Ways {
    std::array<bool, 2> way{};
    std::size_t count = 0;
};

// The designs of one core and flux density: every current density of the grid from `first`, each
// way of interleaving, handed to `visit`. Its frame holds nothing to destroy and it is never
// inlined into the search's frame (which holds the best list), so that its calls into the engine
// are plain calls also where exceptions are JavaScript's (the browser build: there a call from a
// frame with something to destroy goes out through JavaScript and back).
template <typename Visit>
[[gnu::noinline]] void eachDesignOfPair(const Evaluation& turns, const DecimalGrid& grid,
                                        long long first, const Ways& ways, Visit& visit) {
    for (long long j = first; j <= grid.stop; j += grid.step) {
        const double density = grid.value(j);
        // Both ways share the windings' wires and layers: they are taken once.
        if (ways.count == 1) {
            Evaluation e = completeUnderived(turns, density, ways.way[0]);
            visit(e, density, ways.way[0]);
            continue;
        }
        const Evaluation layered = layeredAt(turns, density);
        for (std::size_t w = 0; w < ways.count; ++w) {
            Evaluation e = completeLayered(layered, ways.way[w]);
            visit(e, density, ways.way[w]);
        }
    }
}

}  // namespace

bool outsideRecommendedFlux(double fluxDensity) {
    return fluxDensity < kLeastRecommendedFlux || fluxDensity > kMostRecommendedFlux;
}

double DecimalGrid::value(long long units) const {
    // One division of two whole numbers gives the double nearest the decimal: 155 units at 2
    // decimals is 155 / 100, the same double as a typed 1.55. Multiplying by 0.01 could differ in
    // the last bit.
    return static_cast<double>(units) / static_cast<double>(powerOfTen(decimals));
}

long long DecimalGrid::unitsOf(double v) const {
    return std::llround(v * static_cast<double>(powerOfTen(decimals)));
}

long long DecimalGrid::countFrom(long long first) const {
    if (first > stop) return 0;
    // From 100 to 160 by 25: 60 / 25 is 2, plus the first value makes 3 (100, 125, 150). The step
    // must not be 0.
    return (stop - first) / step + 1;
}

long long DecimalGrid::largestCount() const { return countFrom(fromRecommendation ? 0 : start); }

double searchTemperature(const Evaluation& e, double ambient) {
    const WorkingTemperature working = workingTemperature(e.design, ambient);
    return working.runaway ? std::numeric_limits<double>::infinity() : working.temperature;
}

void rankingKeys(Ranking by, const Evaluation& e, double& first, double& second, double ambient) {
    const DesignState& d = e.design;
    second = 0;
    switch (by) {
        case Ranking::Core:
            first = d.chosenCore.ratedPower;
            second = d.totalLoss;
            return;
        case Ranking::Loss:
            first = d.totalLoss;
            return;
        case Ranking::Rise:
            first = d.temperatureRise;
            return;
        case Ranking::Efficiency:
            first = -d.transformerEfficiency;
            return;
        case Ranking::Copper:
            first = e.copperMass;
            return;
        case Ranking::Mass:
            first = d.chosenCore.coreMass + e.copperMass;
            return;
        case Ranking::Temperature:
            first = searchTemperature(e, ambient);
            return;
    }
}

SearchResult searchDesigns(const SearchSpace& space) {
    SearchResult result;
    BestList best(std::max<std::size_t>(space.top, 1));
    Ways ways;
    if (space.interleave != Interleaving::No) ways.way[ways.count++] = true;
    if (space.interleave != Interleaving::Yes) ways.way[ways.count++] = false;
    const auto wayCount = static_cast<long long>(ways.count);
    const DecimalGrid& flux = space.flux;
    const DecimalGrid& grid = space.density;
    // The derived figures are taken for every design only where a limit or the ranking reads
    // them; else only for the designs the best list keeps.
    const bool deriveEach = space.by == Ranking::Copper || space.by == Ranking::Mass ||
                            space.limits[static_cast<std::size_t>(Limit::MaxRegulation)];
    // The working temperature likewise, where its limit or the ranking reads it.
    const bool temperatureEach = space.by == Ranking::Temperature ||
                                 space.limits[static_cast<std::size_t>(Limit::MaxTemperature)];
    const long long pairs = static_cast<long long>(space.cores.last - space.cores.first + 1) *
                            flux.countFrom(flux.start);
    long long pairsDone = 0;
    // With one design per core: the best of the core being walked, offered when it is done.
    std::optional<SearchCandidate> coreBest;
    auto keep = [&](double key1, double key2, long long order) {
        if (space.each == Each::Design) return best.wouldKeep(key1, key2, order);
        if (!coreBest) return true;
        SearchCandidate probe;
        probe.first = key1;
        probe.second = key2;
        probe.order = order;
        return better(probe, *coreBest);
    };
    auto offer = [&](SearchCandidate c) {
        if (space.each == Each::Design) {
            best.offer(std::move(c));
        } else {
            coreBest = std::move(c);
        }
    };
    auto approach = [&](const Evaluation& e, const DesignChoices& choices, long long order,
                        double temperature) {
        for (std::size_t i = 0; i < kLimitCount; ++i) {
            if (!space.limits[i]) continue;
            const double figure = limitFigure(static_cast<Limit>(i), e, temperature);
            std::optional<SearchCandidate>& closest = result.closest[i];
            if (closest && !(figure < closest->first)) continue;
            SearchCandidate c;
            c.choices = choices;
            c.evaluation = e;
            if (!deriveEach) deriveFigures(c.evaluation);
            c.first = figure;
            c.order = order;
            closest = std::move(c);
        }
    };

    for (int core = space.cores.first; core <= space.cores.last; ++core) {
        for (long long f = flux.start; f <= flux.stop; f += flux.step) {
            if (space.progress) space.progress(pairsDone, pairs, result.evaluated);
            ++pairsDone;
            const double fluxDensity = flux.value(f);
            const Evaluation turns =
                evaluateThroughTurns(space.request, core, fluxDensity, *space.tables);
            if (!turns.fits()) {
                result.evaluated += wayCount;
                result.refused[static_cast<std::size_t>(turns.refusal)] += wayCount;
                continue;
            }
            const double recommended = turns.design.recommendedCurrentDensity;
            long long first = grid.start;
            if (grid.fromRecommendation) {
                if (currentDensityRangeEmpty(recommended)) {
                    // No current density can be taken: one refused design each way.
                    result.evaluated += wayCount;
                    result.refused[static_cast<std::size_t>(Refusal::CurrentDensityRangeEmpty)] +=
                        wayCount;
                    continue;
                }
                first = grid.unitsOf(recommended);
            }
            auto visit = [&](Evaluation& e, double density, bool interleaved) {
                const long long order = result.evaluated++;
                if (!e.fits()) {
                    ++result.refused[static_cast<std::size_t>(e.refusal)];
                    return;
                }
                if (deriveEach) deriveFigures(e);
                ++result.fitted;
                const DesignChoices choices{static_cast<double>(core), fluxDensity, density,
                                            interleaved};
                const double temperature =
                    temperatureEach ? searchTemperature(e, space.ambient) : 0;
                if (!meetsLimits(space, e, temperature, result)) {
                    if (result.met == 0) approach(e, choices, order, temperature);
                    return;
                }
                ++result.met;
                double key1 = temperature;
                double key2 = 0;
                if (space.by != Ranking::Temperature)
                    rankingKeys(space.by, e, key1, key2, space.ambient);
                if (!keep(key1, key2, order)) return;
                SearchCandidate c;
                c.choices = choices;
                c.evaluation = std::move(e);
                if (!deriveEach) deriveFigures(c.evaluation);
                c.first = key1;
                c.second = key2;
                c.order = order;
                offer(std::move(c));
            };
            eachDesignOfPair(turns, grid, first, ways, visit);
        }
        if (coreBest) {
            if (best.wouldKeep(coreBest->first, coreBest->second, coreBest->order))
                best.offer(std::move(*coreBest));
            coreBest.reset();
        }
    }
    if (space.progress) space.progress(pairs, pairs, result.evaluated);
    // The closest designs matter only where none met the limits.
    if (result.met > 0) result.closest = {};
    result.best = std::move(best).sorted();
    return result;
}

}  // namespace trafoc
