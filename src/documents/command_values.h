#pragma once
// The values the subcommands read from their arguments: numbers, the windings, and grids of
// decimal values for the search and the sweep. Every reader returns the value or a one-line
// message that names what is wrong with it.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "design/evaluation.h"
#include "design/search.h"
#include "design/working_figures.h"

namespace trafoc {

// A value or the message that refuses it.
template <typename T>
using Read = std::variant<T, std::string>;

// A text from outside quoted for a one-line message: inQuotes(text, Quoted::Short).
std::string quotedText(std::string_view text);

// A whole argument as a number, as the dialogue reads an entry (digits with a point or a
// decimal comma and an exponent, an optional minus), and finite; nothing when it is anything
// else.
std::optional<double> parseNumber(std::string_view text);

// The name of `names` closest to a misspelt one (at most two edits away, and fewer than a third
// of its letters), for "did you mean"; nothing when none is that close.
std::optional<std::string> closestName(std::string_view given,
                                       const std::vector<std::string>& names);

// The windings the operator asks for, as given on the command line.
struct WindingOptions {
    std::string primary = "220";           // --primary V
    std::vector<std::string> secondaries;  // --secondary V:A, in order
};

// The request of the windings; without a secondary, the message that --secondary is missing.
// 1 to 7 secondaries make a design; any other count is taken, so
// that the evaluation refuses it by its rule. Secondaries beyond the seventh are read (and
// checked) but cannot be held.
Read<DesignRequest> readRequest(const WindingOptions& options);

// --core N|auto|suggested: the core number as given, or the core the table marks for the
// request's secondary power (for auto, the core to start from: takeFittingCore takes the core).
Read<double> readCore(std::string_view text, const DesignRequest& request,
                      const DesignTables& tables = builtInTables());

// The core the table marks for the secondary power of a request (0 when none is rated for it).
double markedCore(const DesignRequest& request, const DesignTables& tables = builtInTables());

// --flux T and --current-density J|recommended of one design into `choices`, in that order: the
// flux density a finite number (not given: "--flux: missing " and `fluxMissing`), the current
// density a finite number or `recommended` (the choice left as it is). A sweep passes nullptr
// for the one it varies. The message that refuses one, or nothing.
std::optional<std::string> readDensities(const std::string* flux, std::string_view fluxMissing,
                                         const std::string* currentDensity, DesignChoices& choices);

// --interleave yes|no (and either, where allowed).
Read<Interleaving> readInterleaving(std::string_view option, std::string_view text,
                                    bool eitherAllowed);

// A grid START:STOP:STEP of decimal values (digits with at most one point or decimal comma), each
// value exactly the number the decimal it stands for reads as. A current-density grid may start at
// "recommended".
Read<DecimalGrid> readGrid(std::string_view option, std::string_view text, bool recommendedAllowed);

// --cores A-B or a single number: whole core numbers within the table of `coreCount` rows.
Read<CoreRange> readCoreRange(std::string_view text, int coreCount = kCoreCount);

// Whether a frequency may be designed for, and a loss number taken.
bool frequencyAccepted(double frequency);
bool lossNumberAccepted(double lossNumber);

// --ambient C, --thermal-class A|E|B|F|H, --max-temperature C|none and --mains-tolerance %, as
// given (none: not given).
struct WorkingTexts {
    std::optional<std::string> ambient, thermalClass, maxTemperature, mainsTolerance;
};

// The working conditions they give: the ambient from -40 to 70 °C (default 25), the limit a class
// (default B) or a finite temperature or none (not both a class and a temperature), the mains
// tolerance from 0 to 25 % (default 10).
Read<WorkingConditions> readWorkingConditions(const WorkingTexts& texts);

// The ranges and the classes as messages and help texts give them: "-40 to 70 C", "0 to 25 %",
// "A 100, E 115, B 120, F 140, H 165 C", "A, E, B, F or H".
std::string ambientRangeText();
std::string mainsToleranceRangeText();
std::string classLimitsText();
std::string classNamesText();

// Whether a value is taken for the ambient [°C] and for the mains tolerance [%].
bool ambientAccepted(double ambient);
bool mainsToleranceAccepted(double tolerance);

// A whole number from `least` to `most`.
Read<int> readCount(std::string_view option, std::string_view text, int least, int most);

}  // namespace trafoc
