#include "design/search.h"

#include <algorithm>
#include <cmath>

#include "design/electrical_design.h"

namespace trafoc {

namespace {

long long powerOfTen(int n) {
    long long p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

bool better(const SearchCandidate& a, const SearchCandidate& b) {
    if (a.first != b.first) return a.first < b.first;
    if (a.second != b.second) return a.second < b.second;
    return a.order < b.order;
}

// The best designs seen so far, at most `size` of them: a heap with the worst on top.
class BestList {
  public:
    explicit BestList(std::size_t size) : size_(size) {}

    bool wouldKeep(double first, double second, long long order) const {
        if (heap_.size() < size_) return true;
        SearchCandidate probe;
        probe.first = first;
        probe.second = second;
        probe.order = order;
        return better(probe, heap_.front());
    }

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

// Whether a design that fits meets every limit; each one it fails is counted.
bool meetsLimits(const SearchSpace& space, const Evaluation& e, SearchResult& result) {
    const DesignState& d = e.design;
    const double figures[kLimitCount] = {d.temperatureRise, d.transformerEfficiency, d.buildReserve,
                                         e.voltageRegulation};
    constexpr bool upper[kLimitCount] = {true, false, false, true};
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
double limitFigure(Limit limit, const Evaluation& e) {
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
    }
    return 0;
}

}  // namespace

bool outsideRecommendedFlux(double fluxDensity) {
    return fluxDensity < kLeastRecommendedFlux || fluxDensity > kMostRecommendedFlux;
}

double DecimalGrid::value(long long units) const {
    return static_cast<double>(units) / static_cast<double>(powerOfTen(decimals));
}

long long DecimalGrid::unitsOf(double v) const {
    return std::llround(v * static_cast<double>(powerOfTen(decimals)));
}

long long DecimalGrid::countFrom(long long first) const {
    if (first > stop) return 0;
    return (stop - first) / step + 1;
}

long long DecimalGrid::largestCount() const { return countFrom(fromRecommendation ? 0 : start); }

void rankingKeys(Ranking by, const Evaluation& e, double& first, double& second) {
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
    }
}

namespace {

// One walk over the cores and the flux densities of a search, each pair's designs at every
// current density of the grid and each way of interleaving, into the result.
class SearchWalk {
  public:
    explicit SearchWalk(const SearchSpace& space)
        : space_(space),
          best_(std::max<std::size_t>(space.top, 1)),
          // The derived figures are taken for every design only where a limit or the ranking
          // reads them; else only for the designs the best list keeps.
          deriveEach_(space.by == Ranking::Copper || space.by == Ranking::Mass ||
                      space.limits[static_cast<std::size_t>(Limit::MaxRegulation)]) {
        if (space.interleave != Interleaving::No) ways_.push_back(true);
        if (space.interleave != Interleaving::Yes) ways_.push_back(false);
    }

    SearchResult run() && {
        const DecimalGrid& flux = space_.flux;
        const long long pairs = static_cast<long long>(space_.cores.last - space_.cores.first + 1) *
                                flux.countFrom(flux.start);
        long long pairsDone = 0;
        for (int core = space_.cores.first; core <= space_.cores.last; ++core) {
            for (long long f = flux.start; f <= flux.stop; f += flux.step) {
                if (space_.progress) space_.progress(pairsDone, pairs, result_.evaluated);
                ++pairsDone;
                walkPair(core, flux.value(f));
            }
            finishCore();
        }
        if (space_.progress) space_.progress(pairs, pairs, result_.evaluated);
        // The closest designs matter only where none met the limits.
        if (result_.met > 0) result_.closest = {};
        result_.best = std::move(best_).sorted();
        return std::move(result_);
    }

  private:
    long long wayCount() const { return static_cast<long long>(ways_.size()); }

    // One core at one flux density: the turns once, then every current density and way.
    void walkPair(int core, double fluxDensity) {
        const DecimalGrid& grid = space_.density;
        const Evaluation turns =
            evaluateThroughTurns(space_.request, core, fluxDensity, *space_.tables);
        if (!turns.fits()) {
            result_.evaluated += wayCount();
            result_.refused[static_cast<std::size_t>(turns.refusal)] += wayCount();
            return;
        }
        const double recommended = turns.design.recommendedCurrentDensity;
        long long first = grid.start;
        if (grid.fromRecommendation) {
            if (currentDensityRangeEmpty(recommended)) {
                // No current density can be taken: one refused design each way.
                result_.evaluated += wayCount();
                result_.refused[static_cast<std::size_t>(Refusal::CurrentDensityRangeEmpty)] +=
                    wayCount();
                return;
            }
            first = grid.unitsOf(recommended);
        }
        for (long long j = first; j <= grid.stop; j += grid.step) {
            const double density = grid.value(j);
            for (bool interleaved : ways_)
                takeDesign(turns, DesignChoices{.coreNumber = static_cast<double>(core),
                                                .fluxDensity = fluxDensity,
                                                .currentDensity = density,
                                                .interleaved = interleaved});
        }
    }

    // One design: counted, refused or fitted, held against the limits and the ranking.
    void takeDesign(const Evaluation& turns, const DesignChoices& choices) {
        Evaluation e = completeUnderived(turns, *choices.currentDensity, choices.interleaved);
        const long long order = result_.evaluated++;
        if (!e.fits()) {
            ++result_.refused[static_cast<std::size_t>(e.refusal)];
            return;
        }
        if (deriveEach_) deriveFigures(e);
        ++result_.fitted;
        if (!meetsLimits(space_, e, result_)) {
            if (result_.met == 0) approach(e, choices, order);
            return;
        }
        ++result_.met;
        double key1 = 0;
        double key2 = 0;
        rankingKeys(space_.by, e, key1, key2);
        if (!keep(key1, key2, order)) return;
        SearchCandidate c;
        c.choices = choices;
        c.evaluation = std::move(e);
        if (!deriveEach_) deriveFigures(c.evaluation);
        c.first = key1;
        c.second = key2;
        c.order = order;
        offer(std::move(c));
    }

    // Whether a design of these keys would be kept: in the best list, or with one design per
    // core as the best of the core being walked.
    bool keep(double key1, double key2, long long order) const {
        if (space_.each == Each::Design) return best_.wouldKeep(key1, key2, order);
        if (!coreBest_) return true;
        SearchCandidate probe;
        probe.first = key1;
        probe.second = key2;
        probe.order = order;
        return better(probe, *coreBest_);
    }

    void offer(SearchCandidate c) {
        if (space_.each == Each::Design) {
            best_.offer(std::move(c));
        } else {
            coreBest_ = std::move(c);
        }
    }

    // With one design per core: the best of the core just walked, offered to the list.
    void finishCore() {
        if (!coreBest_) return;
        if (best_.wouldKeep(coreBest_->first, coreBest_->second, coreBest_->order))
            best_.offer(std::move(*coreBest_));
        coreBest_.reset();
    }

    // A design that fits but misses a limit: the closest to each limit so far, for the answer
    // when none meets them all.
    void approach(const Evaluation& e, const DesignChoices& choices, long long order) {
        for (std::size_t i = 0; i < kLimitCount; ++i) {
            if (!space_.limits[i]) continue;
            const double figure = limitFigure(static_cast<Limit>(i), e);
            std::optional<SearchCandidate>& closest = result_.closest[i];
            if (closest && !(figure < closest->first)) continue;
            SearchCandidate c;
            c.choices = choices;
            c.evaluation = e;
            if (!deriveEach_) deriveFigures(c.evaluation);
            c.first = figure;
            c.order = order;
            closest = std::move(c);
        }
    }

    const SearchSpace& space_;
    SearchResult result_;
    BestList best_;
    std::optional<SearchCandidate> coreBest_;
    std::vector<bool> ways_;
    const bool deriveEach_;
};

}  // namespace

SearchResult searchDesigns(const SearchSpace& space) { return SearchWalk(space).run(); }

}  // namespace trafoc
