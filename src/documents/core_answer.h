#pragma once
// How the subcommands tell which core `--core auto` took: the core the table suggests, the core
// taken, and why, as one line of text and as a JSON object of the output.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "design/evaluation.h"
#include "design/working_figures.h"

namespace trafoc {

// One line (without its end): the core taken and why. `where` says what the cores were tried
// at ("at 1.2 T and the recommended current density"); `working` gives the temperature limit a
// core was passed over for.
std::string coreTakingText(const CoreTaking& taking, std::string_view where,
                           const WorkingConditions& working = {});

// {"given": "auto", "suggested": 18, "taken": 19, "reason": "larger-fits", "suggestedStatus":
// "window-too-small", "text": "..."}; the suggested and taken cores null when there is none.
nlohmann::ordered_json coreTakingDocument(const CoreTaking& taking, std::string_view where,
                                          const WorkingConditions& working = {});

// "at 1.2 T and the recommended current density" for one design's choices.
std::string choicesWhere(const DesignChoices& choices);

}  // namespace trafoc
