#pragma once
// One evaluation of a whole design: what the operator asks for and what the operator chooses,
// taken through every step of the design in the dialogue's order, with the rule that refuses
// it where one does. The dialogue asks these steps one by one; the calculator and the search
// take them all at once, so that every answer can be typed into the dialogue and gives the
// same figures.

#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include "design/design_state.h"
#include "design/winding_entry.h"
#include "tables/design_tables.h"

namespace trafoc {

struct SecondaryRequest {
    double voltage = 0;  // V
    double current = 0;  // A
    bool operator==(const SecondaryRequest&) const = default;
};

// What the operator asks for: the primary voltage and the secondaries, on a mains frequency and
// with a core iron of a loss number (the dialogue's are 50 Hz and 2.8 W/kg).
struct DesignRequest {
    double primaryVoltage = kStartPrimaryVoltage;  // V
    // The count as entered, 1 to 7 (a fraction is kept, as the dialogue keeps it); the
    // secondaries 1 up to its whole part are used.
    double secondaryCount = 1;
    std::array<SecondaryRequest, kMaxSecondaries> secondaries{};
    double frequency = kMainsFrequency;  // Hz
    double lossNumber = kLossNumber;     // W/kg at 1.5 T and that frequency
    bool operator==(const DesignRequest&) const = default;
};

// What the operator chooses: core, flux density, current density and interleaving.
struct DesignChoices {
    double coreNumber = 0;                 // as entered, 1 to 36
    double fluxDensity = 0;                // T
    std::optional<double> currentDensity;  // A/mm2; none: the recommended one
    bool interleaved = true;
    bool operator==(const DesignChoices&) const = default;
};

// The rules that refuse a design, in the order the dialogue applies them.
enum class Refusal {
    None,
    SecondaryCount,            // not 1 to 7
    PrimaryVoltage,            // not above 0
    SecondaryValues,           // a voltage or a current not above 0
    PowerTooLarge,             // secondary power above 2600 W
    PowerZero,                 // secondary power (or input power) of 0 W
    CoreNumber,                // no table row: not 1 to 36
    FluxDensity,               // not in (0, 1.6], or turns beyond range at it
    TurnsOutOfRange,           // the windings' turns beyond range even at 1.6 T
    PrimaryWithoutTurns,       // the primary gets no turn
    CurrentDensityRangeEmpty,  // the recommendation lies above 5 A/mm2
    CurrentDensity,            // below the recommendation, or above 5 A/mm2
    Overload,                  // no wire of the table carries a winding's current
    WindowTooSmall,            // the windings do not fit the core window
    Unevaluable,               // the figures leave the range of a double
};

// A stable name of each rule ("window-too-small", ...), for design files and messages.
std::string_view refusalName(Refusal refusal);

struct Evaluation {
    Refusal refusal = Refusal::None;
    // The winding a refusal names (0 the primary): turns out of range, overload, unevaluable.
    int winding = -1;
    // The share of the needed build the window lacks, per cent with one decimal.
    double missingShare = 0;
    // Every figure up to the step that refused (all of them for a design that fits).
    DesignState design{};
    WindingSet windings{};
    // Of a design that fits (0 otherwise): the figures the dialogue does not show, for the
    // calculator, the search and design files.
    double copperMass = 0;         // kg
    double voltageRegulation = 0;  // %
    // The tables the design is made with; they outlive the evaluation.
    const DesignTables* tables = &builtInTables();

    bool fits() const { return refusal == Refusal::None; }
};

// The design as the dialogue would give it for these entries.
Evaluation evaluateDesign(const DesignRequest& request, const DesignChoices& choices,
                          const DesignTables& tables = builtInTables());

// evaluateDesign in two parts, for a search that tries many current densities and both ways of
// interleaving on one core and flux density: the steps through the turns and the recommended
// current density (all that depends on the core and the flux density alone), then the rest.
// completeDesign(evaluateThroughTurns(r, c.coreNumber, c.fluxDensity), c.currentDensity,
// c.interleaved) is evaluateDesign(r, c) to the last bit. A refusal of the first part is kept.
// The second part takes the tables of the first.
Evaluation evaluateThroughTurns(const DesignRequest& request, double coreNumber, double fluxDensity,
                                const DesignTables& tables = builtInTables());
Evaluation completeDesign(const Evaluation& throughTurns, std::optional<double> currentDensity,
                          bool interleaved);

// completeDesign with the derived figures (copper mass, regulation) left at 0, for a search
// that needs them only for the designs it keeps: deriveFigures then fills them in, and
// completeUnderived and deriveFigures together give completeDesign to the last bit.
Evaluation completeUnderived(const Evaluation& throughTurns, std::optional<double> currentDensity,
                             bool interleaved);
void deriveFigures(Evaluation& evaluation);

// completeUnderived in two parts, for a search that tries both ways of interleaving at one
// current density: the steps through the layers of the windings (the wires and their layers are
// the same either way), then the window check and the performance for one way.
// completeLayered(layeredAt(t, j), i) is completeUnderived(t, j, i) to the last bit.
Evaluation layeredAt(const Evaluation& throughTurns, std::optional<double> currentDensity);
Evaluation completeLayered(const Evaluation& layered, bool interleaved);

// The evaluation of a design the dialogue has taken through the window check and the
// performance (it fits): the design and windings with the figures derived from them, the same
// as evaluateDesign gives for the entries the dialogue holds.
Evaluation fittingEvaluation(const DesignState& design, const WindingSet& windings);

// The design state after the winding entry: starting values (the request's frequency and loss
// number), the windings and the secondary power, as the dialogue holds them when the core table
// is shown.
void enterRequest(const DesignRequest& request, DesignState& design, WindingSet& windings);

// Whether any core of the table could hold these windings (design and windings as after the
// winding entry) at some flux density and current density the dialogue accepts. The build is
// smallest at the largest flux density and current density without interleaves, so that is the
// build each core is tried with.
bool someCoreCanCarry(const DesignState& design, const WindingSet& windings,
                      const DesignTables& tables = builtInTables());

// The core a design takes when the operator leaves the choice to the program: the core the table
// suggests for the secondary power (the first rated for it), else the next larger core that
// fits, as an operator who sees the window too small takes a larger core. Where a design must
// also pass a check beyond fitting (its working temperature within a limit), the core taken is
// the first from the suggested on that fits and passes it, else the first that fits.
enum class CoreReason {
    SuggestedFits,    // the suggested core fits (and passes the check)
    LargerFits,       // the suggested core does not fit (or fails the check); a larger one does
    NoneFits,         // neither the suggested core nor a larger one fits: the suggested is kept
    NoneSuggested,    // no core of the table is rated for the power
    NotTried,         // the request is refused before any core: the suggested core is kept
    NoneWithinLimit,  // cores fit, but none passes the check: the first that fits is taken
};

// The check beyond fitting that a core's design must pass to be taken; none: every design that
// fits passes.
using CoreAcceptance = std::function<bool(const Evaluation& fitting)>;

// A stable name of each reason ("larger-fits", ...), for design files.
std::string_view coreReasonName(CoreReason reason);

struct CoreTaking {
    int suggested = 0;  // the core the table suggests (0: none)
    int taken = 0;      // the core the design takes (0: none)
    int lastCore = 0;   // the last core of the table, the largest that was tried
    CoreReason reason = CoreReason::NoneSuggested;
    Evaluation suggestedEvaluation;  // the suggested core's design (why it was passed over)
    Evaluation takenEvaluation;      // the taken core's design
    // Whether the suggested core's design fits but fails the check (why it was passed over).
    bool suggestedFailsCheck = false;
};

// The core for a request from the suggested one on: `evaluateOn(core)` gives the design a core
// would carry (for a range of designs, the one that fits, if any does).
CoreTaking takeFittingCore(const DesignRequest& request,
                           const std::function<Evaluation(int core)>& evaluateOn,
                           const DesignTables& tables = builtInTables(),
                           const CoreAcceptance& acceptable = {});

// The same for one design: the choices' flux density, current density (the recommended density
// of each core when none is given) and interleaving; the choices' core number is not read.
CoreTaking takeFittingCore(const DesignRequest& request, const DesignChoices& choices,
                           const DesignTables& tables = builtInTables(),
                           const CoreAcceptance& acceptable = {});

}  // namespace trafoc
