/*
 * Carries a design request and the chosen core, flux density, current density and interleaving
 * through the design steps in order, working on one Evaluation that holds the design state, the
 * windings and the tables. Each stage returns the rule that refused, and later stages run only
 * while that is None, so a refused design keeps the figures reached so far. The public functions
 * cut the same chain at different points, after the turns or after the layers, and copy the
 * intermediate result so that it can be continued several ways. On top of this chain,
 * takeFittingCore walks up the core table from the suggested core until a design is taken.
 */
#include "design/evaluation.h"

#include "design/core_choice.h"
#include "design/electrical_design.h"
#include "design/performance_evaluation.h"
#include "design/winding_buildup.h"
#include "design/winding_entry.h"
#include "tables/core_table.h"

namespace trafoc {

std::string_view refusalName(Refusal refusal) {
    switch (refusal) {
        case Refusal::None:
            return "fits";
        case Refusal::SecondaryCount:
            return "secondary-count";
        case Refusal::PrimaryVoltage:
            return "primary-voltage";
        case Refusal::SecondaryValues:
            return "secondary-values";
        case Refusal::PowerTooLarge:
            return "power-too-large";
        case Refusal::PowerZero:
            return "power-zero";
        case Refusal::CoreNumber:
            return "core-number";
        case Refusal::FluxDensity:
            return "flux-density";
        case Refusal::TurnsOutOfRange:
            return "turns-out-of-range";
        case Refusal::PrimaryWithoutTurns:
            return "primary-without-turns";
        case Refusal::CurrentDensityRangeEmpty:
            return "current-density-range-empty";
        case Refusal::CurrentDensity:
            return "current-density";
        case Refusal::Overload:
            return "overload";
        case Refusal::WindowTooSmall:
            return "window-too-small";
        case Refusal::Unevaluable:
            return "unevaluable";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new rule lacks a name.
    return "unknown";
}

// The request is copied in unchecked, so even a refused evaluation shows the entered values. The
// secondary power is computed last because it is taken from the windings filled in the loop.
void enterRequest(const DesignRequest& request, DesignState& design, WindingSet& windings) {
    startDesign(design, windings);
    design.frequency = request.frequency;
    design.lossNumber = request.lossNumber;
    windings[0].voltage = request.primaryVoltage;
    windings.secondaryCount = request.secondaryCount;
    for (int k = 1; k <= windings.lastIndex(); ++k) {
        // Index 0 of the windings is the primary, while the request's array starts with the first
        // secondary, hence the shift by one: winding 3 reads secondaries[2].
        const SecondaryRequest& s = request.secondaries[static_cast<std::size_t>(k - 1)];
        windings[k].voltage = s.voltage;
        windings[k].current = s.current;
    }
    design.secondaryPower = secondaryPower(windings);
}

namespace {

// The comparisons are written as negations so that NaN, for which each comparison is false, is
// refused too. A count of 2.5 passes and uses secondaries 1 and 2, while 7.5 lies above the limit
// of 7 and is refused.
Refusal requestRefusal(const DesignRequest& request, const WindingSet& windings) {
    if (!(request.secondaryCount >= 1 && request.secondaryCount <= kMaxSecondaries))
        return Refusal::SecondaryCount;
    if (!(request.primaryVoltage > 0)) return Refusal::PrimaryVoltage;
    for (int k = 1; k <= windings.lastIndex(); ++k)
        if (!(windings[k].voltage > 0 && windings[k].current > 0)) return Refusal::SecondaryValues;
    return Refusal::None;
}

// The steps from the core choice through the turns and the recommended current density: all
// that depends on the core and the flux density alone.
Refusal stepsThroughTurns(double coreNumber, double fluxDensity, Evaluation& e) {
    DesignState& d = e.design;
    WindingSet& w = e.windings;
    switch (checkSecondaryPower(d.secondaryPower)) {
        case PowerVerdict::TooLarge:
            return Refusal::PowerTooLarge;
        case PowerVerdict::Zero:
            return Refusal::PowerZero;
        case PowerVerdict::Accepted:
            break;
    }
    if (!chooseCore(d, coreNumber, *e.tables)) return Refusal::CoreNumber;
    estimateInputPower(d);
    // Refuses NaN as well as zero, under the same name as a secondary power of zero.
    if (!(d.inputPower > 0)) return Refusal::PowerZero;

    if (!fluxDensityAccepted(d, w, fluxDensity)) return Refusal::FluxDensity;
    // Stored only after acceptance, since calculateTurns works from the state and not from the
    // argument.
    d.fluxDensity = fluxDensity;
    calculateTurns(d, w);
    if (!turnsRepresentable(d, w)) {
        // The winding must be looked up before discardTurns drops the turns it is found by. When
        // no single winding is found, the refusal names the primary.
        const int k = firstTurnsOutOfRange(w);
        e.winding = k < 0 ? 0 : k;
        discardTurns(d, w);
        return Refusal::TurnsOutOfRange;
    }
    // The primary's turns are a divisor in the operating resistance and the magnetising current,
    // so a design with none must not get as far as computePerformance.
    if (w[0].turns < 1) return Refusal::PrimaryWithoutTurns;

    recommendCurrentDensity(d);
    return Refusal::None;
}

// The steps from the current density through the layers of each winding (the same either way
// of interleaving).
Refusal stepsThroughLayers(std::optional<double> currentDensity, Evaluation& e) {
    DesignState& d = e.design;
    WindingSet& w = e.windings;
    // Without an entered value the density already in the state stands, and it goes through the
    // same check as an entered one.
    if (currentDensity) d.currentDensity = *currentDensity;
    if (!currentDensityAccepted(d.currentDensity, d.recommendedCurrentDensity)) {
        // Tells a range without any valid entry from a bad entry: a recommendation of 5.2 A/mm2
        // lies above the limit of 5 and leaves nothing to enter, whereas 2.5 entered against a
        // recommendation of 3 is merely too low.
        return currentDensityRangeEmpty(d.recommendedCurrentDensity)
                   ? Refusal::CurrentDensityRangeEmpty
                   : Refusal::CurrentDensity;
    }
    // Success is a negative result; 0 is a real failure, that of the primary, so the test is for
    // zero or more.
    if (const int failing = sizeWindings(d, w, *e.tables); failing >= 0) {
        e.winding = failing;
        return Refusal::Overload;
    }
    computeLayers(d, w);
    return Refusal::None;
}

// The steps after the layers through the window check.
Refusal stepsThroughWindow(bool interleaved, Evaluation& e) {
    DesignState& d = e.design;
    WindingSet& w = e.windings;
    // Has to come before calculateBuild, which would otherwise count the sheets in the build.
    if (!interleaved) removeInterleaves(w);

    calculateBuild(d, w);
    if (!buildFits(d)) {
        e.missingShare = missingShare(d.windingBuild, d.availableBuild);
        return Refusal::WindowTooSmall;
    }
    d.buildReserve = buildReserveFor(d.chosenCore.buildHeight, d.windingBuild);
    return Refusal::None;
}

// The steps from the current density through the window check.
Refusal stepsFromCurrentDensity(std::optional<double> currentDensity, bool interleaved,
                                Evaluation& e) {
    const Refusal refusal = stepsThroughLayers(currentDensity, e);
    return refusal != Refusal::None ? refusal : stepsThroughWindow(interleaved, e);
}

// The performance of a design through the window check that fits, unless a value leaves the
// range of a double (the dialogue's window check tests the same with firstUnevaluableWinding).
// Such a design is refused and keeps the figures up to the window check: `taken` takes them
// again.
template <typename TakeAgain>
void stepsOfPerformance(Evaluation& e, TakeAgain taken) {
    computePerformance(e.design, e.windings);
    if (const int k = firstNonFiniteWinding(e.design, e.windings); k >= 0) {
        // computePerformance has already overwritten figures in the design, among them the
        // estimated core loss, so the earlier steps are repeated from a kept copy. This replaces
        // the whole evaluation, which is why the refusal and the winding are set afterwards.
        taken(e);
        e.refusal = Refusal::Unevaluable;
        e.winding = k;
    }
}

}  // namespace

// Needs the no-load voltages from computePerformance, and does not check that the design fits:
// callers call it for fitting designs only.
void deriveFigures(Evaluation& e) {
    e.copperMass = copperMass(e.design, e.windings);
    e.voltageRegulation = voltageRegulation(e.windings);
}

Evaluation evaluateThroughTurns(const DesignRequest& request, double coreNumber, double fluxDensity,
                                const DesignTables& tables) {
    Evaluation e;
    // Only the address is kept, and the later stages read the tables through it, so the tables
    // must outlive this evaluation and its copies.
    e.tables = &tables;
    enterRequest(request, e.design, e.windings);
    e.refusal = requestRefusal(request, e.windings);
    if (e.refusal == Refusal::None) e.refusal = stepsThroughTurns(coreNumber, fluxDensity, e);
    return e;
}

Evaluation completeDesign(const Evaluation& throughTurns, std::optional<double> currentDensity,
                          bool interleaved) {
    Evaluation e = completeUnderived(throughTurns, currentDensity, interleaved);
    if (e.fits()) deriveFigures(e);
    return e;
}

Evaluation completeUnderived(const Evaluation& throughTurns, std::optional<double> currentDensity,
                             bool interleaved) {
    Evaluation e = throughTurns;
    if (e.refusal != Refusal::None) return e;
    e.refusal = stepsFromCurrentDensity(currentDensity, interleaved, e);
    if (e.refusal != Refusal::None) return e;
    stepsOfPerformance(e, [&](Evaluation& again) {
        again = throughTurns;
        // The result is dropped because the same steps with the same inputs have just passed.
        stepsFromCurrentDensity(currentDensity, interleaved, again);
    });
    return e;
}

Evaluation layeredAt(const Evaluation& throughTurns, std::optional<double> currentDensity) {
    Evaluation e = throughTurns;
    if (e.refusal == Refusal::None) e.refusal = stepsThroughLayers(currentDensity, e);
    return e;
}

// Works on a copy, since removing the interleaves changes the windings; one layered evaluation can
// therefore be completed both ways, in either order.
Evaluation completeLayered(const Evaluation& layered, bool interleaved) {
    Evaluation e = layered;
    if (e.refusal != Refusal::None) return e;
    e.refusal = stepsThroughWindow(interleaved, e);
    if (e.refusal != Refusal::None) return e;
    stepsOfPerformance(e, [&](Evaluation& again) {
        again = layered;
        stepsThroughWindow(interleaved, again);
    });
    return e;
}

// The refusal stays at None without a test, so the caller must pass a design that fits and has its
// performance computed. The tables pointer keeps its default, the built-in tables.
Evaluation fittingEvaluation(const DesignState& design, const WindingSet& windings) {
    Evaluation e;
    e.design = design;
    e.windings = windings;
    deriveFigures(e);
    return e;
}

Evaluation evaluateDesign(const DesignRequest& request, const DesignChoices& choices,
                          const DesignTables& tables) {
    return completeDesign(
        evaluateThroughTurns(request, choices.coreNumber, choices.fluxDensity, tables),
        choices.currentDensity, choices.interleaved);
}

bool someCoreCanCarry(const DesignState& design, const WindingSet& windings,
                      const DesignTables& tables) {
    for (int row = 1; row <= tables.coreCount(); ++row) {
        // Fresh copies for each row, so that nothing computed for one core reaches the next.
        DesignState d = design;
        WindingSet w = windings;
        chooseCore(d, row, tables);
        estimateInputPower(d);
        d.fluxDensity = kMaxFluxDensity;
        calculateTurns(d, w);
        if (!turnsRepresentable(d, w)) continue;
        d.currentDensity = kMaxCurrentDensity;
        // An overload rules out this core only; the remaining rows are still tried.
        if (sizeWindings(d, w, tables) >= 0) continue;
        computeLayers(d, w);
        removeInterleaves(w);
        calculateBuild(d, w);
        if (buildFits(d)) return true;
    }
    return false;
}

std::string_view coreReasonName(CoreReason reason) {
    switch (reason) {
        case CoreReason::SuggestedFits:
            return "suggested-fits";
        case CoreReason::LargerFits:
            return "larger-fits";
        case CoreReason::NoneFits:
            return "none-fits";
        case CoreReason::NoneSuggested:
            return "none-suggested";
        case CoreReason::NotTried:
            return "not-tried";
        case CoreReason::NoneWithinLimit:
            return "none-within-limit";
    }
    return "unknown";
}

CoreTaking takeFittingCore(const DesignRequest& request,
                           const std::function<Evaluation(int core)>& evaluateOn,
                           const DesignTables& tables, const CoreAcceptance& acceptable) {
    CoreTaking taking;
    taking.lastCore = tables.coreCount();
    DesignState design;
    WindingSet windings;
    enterRequest(request, design, windings);
    taking.suggested = firstAdequateCore(design.secondaryPower, tables);
    // Here taken stays 0 and both evaluations are default-built, for which fits() is true, so a
    // caller must look at the reason or the core number first.
    if (taking.suggested == 0) {
        taking.reason = CoreReason::NoneSuggested;
        return taking;
    }
    // An empty acceptance function tests as false, which lets every fitting design pass.
    auto passes = [&](const Evaluation& e) { return e.fits() && (!acceptable || acceptable(e)); };
    taking.suggestedEvaluation = evaluateOn(taking.suggested);
    // The suggested core is entered as taken from the start, so the returns for NotTried and
    // NoneFits keep it without further work.
    taking.taken = taking.suggested;
    taking.takenEvaluation = taking.suggestedEvaluation;
    if (passes(taking.suggestedEvaluation)) {
        taking.reason = CoreReason::SuggestedFits;
        return taking;
    }
    // A refusal of the request itself (the secondaries, the primary voltage, the power) comes
    // before the core and refuses every core alike.
    if (!taking.suggestedEvaluation.fits() &&
        taking.suggestedEvaluation.refusal < Refusal::CoreNumber) {
        // The comparison relies on the order of the Refusal enumerators: SecondaryValues stands
        // before CoreNumber and ends the search here, while WindowTooSmall stands after it and
        // lets larger cores be tried. A new rule must be placed accordingly.
        taking.reason = CoreReason::NotTried;
        return taking;
    }
    // The suggested design has not passed at this point, so if it fits, the acceptance check
    // turned it down.
    taking.suggestedFailsCheck = taking.suggestedEvaluation.fits();
    // The first core that fits, for when none passes the check.
    int firstFitting = taking.suggestedFailsCheck ? taking.suggested : 0;
    Evaluation firstFittingEvaluation;
    if (firstFitting) firstFittingEvaluation = taking.suggestedEvaluation;
    // Say core 5 is suggested and too small, 6 fits but fails the check and 7 passes: 7 is taken
    // as LargerFits. If no later core passed, 6 would be taken as NoneWithinLimit. When the
    // suggested core is the last one, the loop does not run.
    for (int core = taking.suggested + 1; core <= tables.coreCount(); ++core) {
        Evaluation e = evaluateOn(core);
        if (passes(e)) {
            taking.taken = core;
            taking.takenEvaluation = std::move(e);
            taking.reason = CoreReason::LargerFits;
            return taking;
        }
        if (e.fits() && firstFitting == 0) {
            firstFitting = core;
            firstFittingEvaluation = std::move(e);
        }
    }
    if (firstFitting) {
        taking.taken = firstFitting;
        taking.takenEvaluation = std::move(firstFittingEvaluation);
        taking.reason = CoreReason::NoneWithinLimit;
        return taking;
    }
    taking.reason = CoreReason::NoneFits;
    return taking;
}

CoreTaking takeFittingCore(const DesignRequest& request, const DesignChoices& choices,
                           const DesignTables& tables, const CoreAcceptance& acceptable) {
    return takeFittingCore(
        request,
        [&](int core) {
            // The choices are copied for each core, so the caller's core number stays untouched;
            // with no current density given, each core is evaluated at its own recommendation.
            DesignChoices c = choices;
            c.coreNumber = core;
            return evaluateDesign(request, c, tables);
        },
        tables, acceptable);
}

}  // namespace trafoc
