// The engine's search against every design of the same grids evaluated on its own: the counts
// per refusal rule and per limit, the bounded best list in the order of each ranking, and each
// listed design the same, to the bit, as evaluateDesign gives it.

#include "design/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace trafoc {
namespace {

// Two secondaries, 24 V 0.8 A and 9 V 0.3 A: small cores refuse them (window, overload), large
// ones take them at every flux density.
SearchSpace twoSecondaries() {
    SearchSpace s;
    s.request.secondaryCount = 2;
    s.request.secondaries[0] = {24, 0.8};
    s.request.secondaries[1] = {9, 0.3};
    s.cores = {10, 20};
    s.flux = {false, 2, 100, 160, 10};  // 1.0 to 1.6 T by 0.1
    s.density = {true, 2, 0, 500, 25};  // recommended to 5 A/mm2 by 0.25
    s.interleave = Interleaving::Either;
    return s;
}

struct Design {
    DesignChoices choices;
    Evaluation evaluation;
    long long order;
};

// Every design of the space, each evaluated whole by evaluateDesign, with the counts the
// search should give (the best list left empty).
struct Alone {
    SearchResult counts;
    std::vector<Design> fitting;  // those that fit and meet every limit, in order
};

Alone evaluateAlone(const SearchSpace& s) {
    Alone alone;
    SearchResult& r = alone.counts;
    std::vector<bool> ways;
    if (s.interleave != Interleaving::No) ways.push_back(true);
    if (s.interleave != Interleaving::Yes) ways.push_back(false);
    const auto wayCount = static_cast<long long>(ways.size());
    for (int core = s.cores.first; core <= s.cores.last; ++core) {
        for (long long f = s.flux.start; f <= s.flux.stop; f += s.flux.step) {
            const double flux = s.flux.value(f);
            // Without a current density the evaluation stops at the first rule that refuses,
            // or takes the recommendation.
            const Evaluation first = evaluateDesign(s.request, {double(core), flux, {}, true});
            const bool beforeDensity =
                first.refusal != Refusal::None && first.refusal != Refusal::CurrentDensity &&
                first.refusal != Refusal::Overload && first.refusal != Refusal::WindowTooSmall &&
                first.refusal != Refusal::Unevaluable;
            const bool noDensity = first.refusal == Refusal::CurrentDensityRangeEmpty;
            if (beforeDensity && !(noDensity && !s.density.fromRecommendation)) {
                r.evaluated += wayCount;
                r.refused[static_cast<std::size_t>(first.refusal)] += wayCount;
                continue;
            }
            const long long from = s.density.fromRecommendation
                                       ? s.density.unitsOf(first.design.recommendedCurrentDensity)
                                       : s.density.start;
            for (long long j = from; j <= s.density.stop; j += s.density.step) {
                for (bool interleaved : ways) {
                    const DesignChoices c{double(core), flux, s.density.value(j), interleaved};
                    const Evaluation e = evaluateDesign(s.request, c);
                    const long long order = r.evaluated++;
                    if (!e.fits()) {
                        ++r.refused[static_cast<std::size_t>(e.refusal)];
                        continue;
                    }
                    const double figures[] = {e.design.temperatureRise,
                                              e.design.transformerEfficiency, e.design.buildReserve,
                                              e.voltageRegulation, searchTemperature(e, s.ambient)};
                    static_assert(std::size(figures) == kLimitCount);
                    bool meets = true;
                    for (std::size_t i = 0; i < kLimitCount; ++i) {
                        if (!s.limits[i]) continue;
                        const bool upper = i == 0 || i == 3 || i == 4;
                        if (upper ? figures[i] > *s.limits[i] : figures[i] < *s.limits[i]) {
                            ++r.failed[i];
                            meets = false;
                        }
                    }
                    if (!meets) continue;
                    ++r.met;
                    alone.fitting.push_back({c, e, order});
                }
            }
        }
    }
    return alone;
}

void expectSameCounts(const SearchResult& found, const SearchResult& expected) {
    EXPECT_EQ(found.evaluated, expected.evaluated);
    EXPECT_EQ(found.met, expected.met);
    for (std::size_t i = 0; i < kRefusalCount; ++i)
        EXPECT_EQ(found.refused[i], expected.refused[i]) << refusalName(static_cast<Refusal>(i));
    for (std::size_t i = 0; i < kLimitCount; ++i)
        EXPECT_EQ(found.failed[i], expected.failed[i]) << "limit " << i;
}

// A listed design is the design evaluateDesign gives for its choices, every figure to the bit.
void expectAsEvaluatedAlone(const SearchSpace& s, const SearchCandidate& c) {
    const Evaluation e = evaluateDesign(s.request, c.choices);
    ASSERT_TRUE(e.fits());
    EXPECT_TRUE(c.evaluation.fits());
    EXPECT_TRUE(c.evaluation.design == e.design);
    EXPECT_TRUE(c.evaluation.windings == e.windings);
    EXPECT_EQ(c.evaluation.copperMass, e.copperMass);
    EXPECT_EQ(c.evaluation.voltageRegulation, e.voltageRegulation);
}

// Temperature rise at most, efficiency at least, reserve at least, regulation at most, working
// temperature at most.
std::array<std::optional<double>, kLimitCount> limits(std::optional<double> rise,
                                                      std::optional<double> efficiency,
                                                      std::optional<double> reserve,
                                                      std::optional<double> regulation,
                                                      std::optional<double> temperature = {}) {
    return {rise, efficiency, reserve, regulation, temperature};
}

TEST(SearchDesigns, CountsAndBestListMatchEveryDesignEvaluatedAlone) {
    struct Case {
        const char* name;
        Ranking by;
        std::array<std::optional<double>, kLimitCount> limits;
        std::size_t top;
    };
    const Case cases[] = {
        {"core", Ranking::Core, limits({}, {}, {}, {}), 10},
        {"loss, rise limited", Ranking::Loss, limits(60.0, {}, {}, {}), 7},
        {"rise, every limit", Ranking::Rise, limits(80.0, 70.0, 5.0, 20.0), 25},
        {"efficiency", Ranking::Efficiency, limits({}, {}, 10.0, {}), 1},
        {"copper", Ranking::Copper, limits({}, {}, {}, 15.0), 1000},
        {"mass", Ranking::Mass, limits({}, 75.0, {}, {}), 12},
        {"temperature", Ranking::Temperature, limits({}, {}, {}, {}), 15},
        {"core, temperature limited", Ranking::Core, limits({}, {}, {}, {}, 100.0), 10},
        {"loss, hot ambient and limited", Ranking::Loss, limits({}, {}, {}, {}, 110.0), 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SearchSpace s = twoSecondaries();
        s.by = c.by;
        s.limits = c.limits;
        s.top = c.top;
        if (std::string(c.name).find("hot ambient") != std::string::npos) s.ambient = 45;
        const SearchResult found = searchDesigns(s);
        Alone alone = evaluateAlone(s);
        expectSameCounts(found, alone.counts);
        ASSERT_GT(alone.counts.met, 0);

        // The best `top` of all by the ranking's keys, ties by the order of evaluation.
        struct Keyed {
            double first, second;
            const Design* design;
        };
        std::vector<Keyed> keyed;
        for (const Design& d : alone.fitting) {
            Keyed k{0, 0, &d};
            rankingKeys(s.by, d.evaluation, k.first, k.second, s.ambient);
            keyed.push_back(k);
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
            return a.first != b.first ? a.first < b.first : a.second < b.second;
        });
        const std::size_t listed = std::min(s.top, keyed.size());
        ASSERT_EQ(found.best.size(), listed);
        for (std::size_t i = 0; i < listed; ++i) {
            SCOPED_TRACE(i);
            const SearchCandidate& got = found.best[i];
            EXPECT_EQ(got.choices, keyed[i].design->choices);
            EXPECT_EQ(got.order, keyed[i].design->order);
            EXPECT_EQ(got.first, keyed[i].first);
            EXPECT_EQ(got.second, keyed[i].second);
            expectAsEvaluatedAlone(s, got);
        }
    }
}

// One design a core: each core's best by the ranking's keys, those ranked again, the best `top`.
TEST(SearchDesigns, EachCoreListsTheBestDesignOfEachCore) {
    for (Ranking by : {Ranking::Core, Ranking::Loss, Ranking::Mass}) {
        SearchSpace s = twoSecondaries();
        s.by = by;
        s.each = Each::Core;
        s.top = 6;
        const SearchResult found = searchDesigns(s);
        const Alone alone = evaluateAlone(s);
        expectSameCounts(found, alone.counts);
        std::vector<SearchCandidate> perCore;
        for (const Design& d : alone.fitting) {
            SearchCandidate c;
            c.choices = d.choices;
            c.order = d.order;
            rankingKeys(by, d.evaluation, c.first, c.second);
            auto same = std::find_if(perCore.begin(), perCore.end(), [&](const auto& o) {
                return o.choices.coreNumber == c.choices.coreNumber;
            });
            const auto better = [](const SearchCandidate& a, const SearchCandidate& b) {
                if (a.first != b.first) return a.first < b.first;
                if (a.second != b.second) return a.second < b.second;
                return a.order < b.order;
            };
            if (same == perCore.end()) {
                perCore.push_back(c);
            } else if (better(c, *same)) {
                *same = c;
            }
            std::stable_sort(perCore.begin(), perCore.end(), better);
        }
        ASSERT_GT(perCore.size(), s.top);
        ASSERT_EQ(found.best.size(), s.top);
        for (std::size_t i = 0; i < s.top; ++i) {
            EXPECT_EQ(found.best[i].choices, perCore[i].choices);
            expectAsEvaluatedAlone(s, found.best[i]);
        }
    }
}

// When no design meets the limits, each limit given keeps the fitting design that came
// closest to it; once one design meets them, none is kept.
TEST(SearchDesigns, ClosestDesignsWhenNoneMeetsTheLimits) {
    SearchSpace s = twoSecondaries();
    s.limits = limits(1.0, 99.0, {}, 0.1);
    const SearchResult found = searchDesigns(s);
    EXPECT_EQ(found.met, 0);
    SearchSpace open = s;
    open.limits = {};
    const Alone every = evaluateAlone(open);
    ASSERT_FALSE(every.fitting.empty());
    EXPECT_EQ(found.fitted, static_cast<long long>(every.fitting.size()));
    double lowestRise = 1e300;
    double highestEfficiency = -1e300;
    double lowestRegulation = 1e300;
    for (const Design& d : every.fitting) {
        lowestRise = std::min(lowestRise, d.evaluation.design.temperatureRise);
        highestEfficiency = std::max(highestEfficiency, d.evaluation.design.transformerEfficiency);
        lowestRegulation = std::min(lowestRegulation, d.evaluation.voltageRegulation);
    }
    const auto& closest = found.closest;
    ASSERT_TRUE(closest[0] && closest[1] && closest[3]);
    EXPECT_FALSE(closest[2]);  // no reserve limit given
    EXPECT_EQ(closest[0]->evaluation.design.temperatureRise, lowestRise);
    EXPECT_EQ(closest[1]->evaluation.design.transformerEfficiency, highestEfficiency);
    EXPECT_EQ(closest[3]->evaluation.voltageRegulation, lowestRegulation);
    for (std::size_t i : {0u, 1u, 3u}) expectAsEvaluatedAlone(s, *closest[i]);

    SearchSpace met = s;
    met.limits = limits(1000.0, {}, {}, {});
    const SearchResult some = searchDesigns(met);
    EXPECT_GT(some.met, 0);
    for (const auto& c : some.closest) EXPECT_FALSE(c);
}

// The working temperature's limit: a design in runaway fails it and ranks last; below the
// temperatures reached, the coolest design is kept as the closest.
TEST(SearchDesigns, WorkingTemperatureLimitAndTheCoolestReached) {
    SearchSpace s = twoSecondaries();
    s.limits = limits({}, {}, {}, {}, 26.0);
    const SearchResult found = searchDesigns(s);
    EXPECT_EQ(found.met, 0);
    EXPECT_EQ(found.failed[static_cast<std::size_t>(Limit::MaxTemperature)], found.fitted);
    SearchSpace open = s;
    open.limits = {};
    const Alone every = evaluateAlone(open);
    double coolest = 1e300;
    for (const Design& d : every.fitting)
        coolest = std::min(coolest, searchTemperature(d.evaluation, 25));
    const auto& closest = found.closest[static_cast<std::size_t>(Limit::MaxTemperature)];
    ASSERT_TRUE(closest);
    EXPECT_EQ(closest->first, coolest);
    EXPECT_EQ(searchTemperature(closest->evaluation, 25), coolest);
    expectAsEvaluatedAlone(s, *closest);

    // A copper loss that outruns the cooling: no temperature, ranked after every other.
    Evaluation runaway = closest->evaluation;
    runaway.design.copperLoss = 1e4;
    EXPECT_EQ(searchTemperature(runaway, 25), std::numeric_limits<double>::infinity());
}

// The keys of each ranking read the figures they name (smaller is better).
TEST(SearchDesigns, RankingKeysReadTheirFigures) {
    SearchSpace s = twoSecondaries();
    s.top = 1;
    const SearchResult any = searchDesigns(s);
    ASSERT_EQ(any.best.size(), 1u);
    const Evaluation& e = any.best[0].evaluation;
    const DesignState& d = e.design;
    struct Case {
        Ranking by;
        double first, second;
    };
    const Case cases[] = {{Ranking::Core, d.chosenCore.ratedPower, d.totalLoss},
                          {Ranking::Loss, d.totalLoss, 0},
                          {Ranking::Rise, d.temperatureRise, 0},
                          {Ranking::Efficiency, -d.transformerEfficiency, 0},
                          {Ranking::Copper, e.copperMass, 0},
                          {Ranking::Mass, d.chosenCore.coreMass + e.copperMass, 0},
                          {Ranking::Temperature, workingTemperature(d, 25).temperature, 0}};
    for (const Case& c : cases) {
        double first = -1;
        double second = -1;
        rankingKeys(c.by, e, first, second);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
    }
    EXPECT_GT(e.copperMass, 0);
}

// A grid that starts at a fixed current density counts the current densities below the
// recommendation as refused; one way of interleaving halves the count.
TEST(SearchDesigns, FixedStartAndOneWayOfInterleaving) {
    SearchSpace s = twoSecondaries();
    s.density = {false, 1, 10, 50, 5};  // 1.0 to 5.0 A/mm2 by 0.5
    s.interleave = Interleaving::No;
    s.by = Ranking::Loss;
    const SearchResult found = searchDesigns(s);
    expectSameCounts(found, evaluateAlone(s).counts);
    EXPECT_GT(found.refused[static_cast<std::size_t>(Refusal::CurrentDensity)], 0);
    for (const SearchCandidate& c : found.best) {
        EXPECT_FALSE(c.choices.interleaved);
        expectAsEvaluatedAlone(s, c);
    }
    SearchSpace either = s;
    either.interleave = Interleaving::Either;
    EXPECT_EQ(searchDesigns(either).evaluated, 2 * found.evaluated);
}

// A request refused before the core (too much power) counts every design of the grids under
// its rule, one per way of interleaving, and lists none.
TEST(SearchDesigns, RequestRefusedBeforeTheCoreCountsEveryDesign) {
    SearchSpace s = twoSecondaries();
    s.request.secondaries[0] = {240, 20};
    const SearchResult found = searchDesigns(s);
    const long long designs = 11 * 7 * 2;
    EXPECT_EQ(found.evaluated, designs);
    EXPECT_EQ(found.refused[static_cast<std::size_t>(Refusal::PowerTooLarge)], designs);
    EXPECT_EQ(found.met, 0);
    EXPECT_TRUE(found.best.empty());
}

}  // namespace
}  // namespace trafoc
