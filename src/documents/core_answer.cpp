/*
 * Turns the outcome of the `--core auto` search into one sentence and into a JSON object holding
 * that same sentence, so the two outputs cannot disagree. The reason in the CoreTaking picks the
 * sentence, and the evaluations it carries supply the power, the refusal and the design whose
 * temperature is worked out again here. No core is tried in this code, so the caller has to pass
 * the working conditions and the `where` text that the search was made with.
 */
#include "documents/core_answer.h"

#include <cstdio>

#include "documents/design_text.h"
#include "documents/working_text.h"
#include "tables/core_table.h"

namespace trafoc {

namespace {

// Why the suggested core was passed over, in a few words.
std::string whyNot(const Evaluation& e) {
    // This refusal alone has a figure worth quoting: a missingShare of 12.34 reads "its window is
    // 12.3 % short". Any other refusal is given by its name.
    if (e.refusal == Refusal::WindowTooSmall) {
        char share[64];
        std::snprintf(share, sizeof share, "%.1f", e.missingShare);
        return std::string("its window is ") + share + " % short";
    }
    return "it is refused (" + std::string(refusalName(e.refusal)) + ")";
}

// How hot a design that fits runs: "runs at 131.204 C" or "runs away thermally".
std::string howHot(const Evaluation& e, const WorkingConditions& working) {
    const WorkingTemperature t = workingTemperature(e.design, working.ambient);
    // Runaway is tested first, so that no temperature is quoted for a design that has run away.
    if (t.runaway) return "runs away thermally";
    return "runs at " + shownNumber(t.temperature) + " C";
}

}  // namespace

std::string choicesWhere(const DesignChoices& choices) {
    return "at " + exactNumber(choices.fluxDensity) + " T and " +
           (choices.currentDensity ? exactNumber(*choices.currentDensity) + " A/mm2"
                                   : std::string("the recommended current density"));
}

std::string coreTakingText(const CoreTaking& t, std::string_view where,
                           const WorkingConditions& working) {
    // These pieces are built before the reason is known, so they must work for every reason,
    // including those whose sentence leaves them out.
    const std::string limit = "the limit of " + temperatureLimitText(working.limit);
    const std::string suggested = std::to_string(t.suggested);
    const std::string power =
        shownNumber(t.suggestedEvaluation.design.secondaryPower) + " W of secondary power";
    switch (t.reason) {
        case CoreReason::SuggestedFits:
            return "Core " + suggested + " (--core auto): the core the table suggests for " +
                   power + "; it fits " + std::string(where);
        case CoreReason::LargerFits:
            // The suggested core can be passed over in two ways: it fits but fails the temperature
            // check, and its heat is quoted against the limit, or it is refused outright, and
            // whyNot tells the refusal.
            if (t.suggestedFailsCheck)
                return "Core " + std::to_string(t.taken) +
                       " (--core auto): the table suggests core " + suggested + " for " + power +
                       ", but it " + howHot(t.suggestedEvaluation, working) + ", above " + limit +
                       "; core " + std::to_string(t.taken) +
                       " is the next larger core that fits within it " + std::string(where);
            return "Core " + std::to_string(t.taken) + " (--core auto): the table suggests core " +
                   suggested + " for " + power + ", but " + whyNot(t.suggestedEvaluation) +
                   "; core " + std::to_string(t.taken) + " is the next larger core that fits " +
                   std::string(where);
        case CoreReason::NoneWithinLimit:
            // Here the taken core is itself above the limit, so the sentence ends with the heat of
            // takenEvaluation, not of the suggested one.
            return "Core " + std::to_string(t.taken) + " (--core auto): the table suggests core " +
                   suggested + " for " + power + "; no core from " + suggested + " to " +
                   std::to_string(t.lastCore) + " fits within " + limit + " " + std::string(where) +
                   ", so core " + std::to_string(t.taken) +
                   ", the smallest that fits, is taken; it " + howHot(t.takenEvaluation, working);
        case CoreReason::NoneFits:
            return "Core " + suggested + " (--core auto): the table suggests core " + suggested +
                   " for " + power + "; no core from " + suggested + " to " +
                   std::to_string(t.lastCore) + " fits " + std::string(where);
        case CoreReason::NotTried:
            return "Core " + suggested + " (--core auto): the table suggests core " + suggested +
                   " for " + power + "; the request is refused before any core is tried";
        case CoreReason::NoneSuggested:
            return "No core (--core auto): no core of the table is rated for the secondary power";
    }
    return "";
}

nlohmann::ordered_json coreTakingDocument(const CoreTaking& t, std::string_view where,
                                          const WorkingConditions& working) {
    nlohmann::ordered_json document = {{"given", "auto"}};
    // A core number of 0 stands for no core and is written as null, so that a reader of the JSON
    // does not take it for a row.
    document["suggested"] = t.suggested > 0 ? nlohmann::ordered_json(t.suggested) : nullptr;
    document["taken"] = t.taken > 0 ? nlohmann::ordered_json(t.taken) : nullptr;
    document["reason"] = std::string(coreReasonName(t.reason));
    if (t.suggested > 0)
        document["suggestedStatus"] = std::string(refusalName(t.suggestedEvaluation.refusal));
    document["text"] = coreTakingText(t, where, working);
    return document;
}

}  // namespace trafoc
