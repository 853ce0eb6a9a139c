/*
 * Turns the texts of command options into values for a design, and builds the messages for texts
 * that cannot be read. A reader gives back either its value or a finished message that names the
 * option, and it stops at the first fault it meets. Single quantities go through parseNumber to a
 * double, while grids go through parseDecimal, which keeps the digits as whole numbers so that
 * steps add up without rounding. The request has to be read before the core, because a suggested
 * core follows from the request's secondary power.
 */
#include "documents/command_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "console/decimal_conversion.h"
#include "console/message_text.h"
#include "design/core_choice.h"
#include "design/winding_entry.h"
#include "tables/core_table.h"

namespace trafoc {

namespace {

// Whole units of 10^-decimals stay exact in a double below 2^53: at most 15 digits in all.
constexpr int kMostGridDigits = 15;
constexpr int kMostGridDecimals = 9;

}  // namespace

std::string quotedText(std::string_view text) { return inQuotes(text, Quoted::Short); }

namespace {

// n must lie between 0 and 18, as 10^19 no longer fits a long long. The calls here stay at 15 or
// below: the differences of decimals are at most 9 and not negative, since the grid takes the
// largest count of the three.
long long powerOfTen(int n) {
    long long p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// A decimal kept as a whole number and the place of its point. "0.050" becomes digits 50, decimals
// 3 and count 2, because leading zeros are not counted while zeros after the first other digit
// are.
struct Decimal {
    long long digits = 0;  // the value without its point
    int decimals = 0;
    int count = 0;         // digits in all
    bool tooLong = false;  // more digits or decimals than a grid value can hold exactly
};

// digits[.digits] or .digits; nothing else.
std::optional<Decimal> parseDecimal(std::string_view text) {
    Decimal d;
    bool point = false;
    bool anyDigit = false;
    for (char c : text) {
        if ((c == '.' || c == ',') && !point) {  // a decimal comma as the dialogue takes it
            point = true;
        } else if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (d.count > 0 || c != '0') ++d.count;
            if (point) ++d.decimals;
            if (d.count > kMostGridDigits || d.decimals > kMostGridDecimals) d.tooLong = true;
            // The digits stop growing once the text is too long, so they cannot overflow, but they
            // are then incomplete. A caller has to look at tooLong before using them.
            if (!d.tooLong) d.digits = d.digits * 10 + (c - '0');
        } else {
            return std::nullopt;
        }
    }
    // An empty text or a lone point ends here, while "5." and ".5" pass. A sign was already
    // refused in the loop, so a decimal is never negative.
    if (!anyDigit) return std::nullopt;
    return d;
}

}  // namespace

// Reads one finite number that must fill the whole text. Range checks are left to the callers,
// which know the limits of their option.
std::optional<double> parseNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // A decimal comma, as the dialogue's entries take it, is a decimal point.
    std::string plain(text);
    const std::size_t comma = plain.find(',');
    if (comma != std::string::npos) {
        // A comma counts as the decimal sign only when it is the sole separator. "1,5" is read as
        // 1.5, but "1,234.5" and "1,2,3" are refused, since a comma there could be meant to group
        // thousands.
        if (plain.find_first_of(".,", comma + 1) != std::string::npos ||
            plain.find('.') != std::string::npos)
            return std::nullopt;
        plain[comma] = '.';
    }
    double value = 0;
    const char* end = plain.data() + plain.size();
    const auto result = readDecimal(plain.data(), end, value);
    if (result.ec != std::errc{} || result.ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Finds the name a mistyped one was probably meant to be, or nothing when none is near enough. An
// exact match is skipped too, so the result always differs from the given text.
std::optional<std::string> closestName(std::string_view given,
                                       const std::vector<std::string>& names) {
    // Levenshtein distance, one row at a time.
    auto distance = [](std::string_view a, std::string_view b) {
        std::vector<std::size_t> row(b.size() + 1);
        // Row 0 of the table: building the first j characters of b from an empty text takes j
        // insertions.
        for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
        for (std::size_t i = 1; i <= a.size(); ++i) {
            // One row serves for the whole table, so the old value up and to the left is kept in
            // diagonal before it is overwritten. Without it a matching or replaced character would
            // be charged from the wrong cell.
            std::size_t diagonal = row[0];
            row[0] = i;
            for (std::size_t j = 1; j <= b.size(); ++j) {
                const std::size_t above = row[j];
                row[j] = std::min(
                    {row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0u : 1u)});
                diagonal = above;
            }
        }
        return row[b.size()];
    };
    std::optional<std::string> best;
    std::size_t bestDistance = 0;
    for (const std::string& name : names) {
        const std::size_t d = distance(given, name);
        // A close name: at most two edits, and fewer than a third of the name.
        if (d == 0 || d > 2 || 3 * d > name.size()) continue;
        // Names reach this point only with one edit and at least three characters, or two edits
        // and at least six. On a tie the earlier name in the list stays.
        if (!best || d < bestDistance) {
            best = name;
            bestDistance = d;
        }
    }
    return best;
}

// Both limits are themselves accepted. A NaN fails the comparisons and is refused.
bool frequencyAccepted(double frequency) {
    return frequency >= kLowestFrequency && frequency <= kHighestFrequency;
}

bool lossNumberAccepted(double lossNumber) { return lossNumber > 0; }

// Needs at least one secondary. The texts are read in order, so winding k of the request is the
// k-th --secondary given.
Read<DesignRequest> readRequest(const WindingOptions& options) {
    DesignRequest request;
    if (options.secondaries.empty())
        return std::string("--secondary: missing; give each secondary as --secondary V:A");
    const auto primary = parseNumber(options.primary);
    if (!primary) return "--primary: not a finite number: " + quotedText(options.primary);
    request.primaryVoltage = *primary;
    // The count covers every secondary given, even beyond the places in the array, so an excess
    // stays visible to whoever checks the request.
    request.secondaryCount = static_cast<double>(options.secondaries.size());
    std::size_t k = 0;
    for (const std::string& text : options.secondaries) {
        const std::size_t colon = text.find(':');
        if (colon == std::string::npos)
            return "--secondary: expected VOLTAGE:CURRENT, got " + quotedText(text);
        // The split is at the first colon: "12:1,5" gives 12 V and 1.5 A. A second colon falls
        // into the current and makes it unreadable as a number.
        const auto voltage = parseNumber(std::string_view(text).substr(0, colon));
        const auto current = parseNumber(std::string_view(text).substr(colon + 1));
        if (!voltage || !current)
            return "--secondary: voltage and current must be finite numbers, got " +
                   quotedText(text);
        // Secondaries beyond the array are still parsed, so a malformed one is reported, but they
        // are not stored.
        if (k < request.secondaries.size()) request.secondaries[k] = {*voltage, *current};
        ++k;
    }
    return request;
}

// The request is entered into a design and windings of its own, only to obtain the secondary power
// that the core choice needs. Both are dropped on return and no state of the caller changes.
double markedCore(const DesignRequest& request, const DesignTables& tables) {
    DesignState design;
    WindingSet windings;
    enterRequest(request, design, windings);
    return firstAdequateCore(design.secondaryPower, tables);
}

Read<double> readCore(std::string_view text, const DesignRequest& request,
                      const DesignTables& tables) {
    // auto starts from the suggested core; the caller takes a larger one where that does not fit.
    if (text == "auto" || text == "suggested") return markedCore(request, tables);
    const auto number = parseNumber(text);
    if (!number)
        return "--core: expected a core number 1 to 36, auto or suggested, got " + quotedText(text);
    // A number is handed on as entered; only its form has been tested here.
    return *number;
}

// An empty result means success. A null pointer stands for an option that was not given and leaves
// its choice untouched, as does "recommended" for the current density. The flux is stored first,
// so it may already be changed when the current density is refused.
std::optional<std::string> readDensities(const std::string* flux, std::string_view fluxMissing,
                                         const std::string* currentDensity,
                                         DesignChoices& choices) {
    if (flux != nullptr) {
        if (flux->empty()) return "--flux: missing " + std::string(fluxMissing);
        const auto density = parseNumber(*flux);
        if (!density) return "--flux: not a finite number: " + quotedText(*flux);
        choices.fluxDensity = *density;
    }
    if (currentDensity != nullptr && *currentDensity != "recommended") {
        const auto density = parseNumber(*currentDensity);
        if (!density)
            return "--current-density: expected a finite number or recommended, got " +
                   quotedText(*currentDensity);
        choices.currentDensity = *density;
    }
    return std::nullopt;
}

Read<Interleaving> readInterleaving(std::string_view option, std::string_view text,
                                    bool eitherAllowed) {
    if (text == "yes") return Interleaving::Yes;
    if (text == "no") return Interleaving::No;
    if (eitherAllowed && text == "either") return Interleaving::Either;
    return std::string(option) +
           (eitherAllowed ? ": expected yes, no or either, got " : ": expected yes or no, got ") +
           quotedText(text);
}

// Brings START, STOP and STEP to whole units of their finest decimal. For "1:1.5:0.05" that is two
// decimals, giving start 100, stop 150 and step 5, so walking the grid is integer arithmetic and
// meets STOP exactly.
Read<DecimalGrid> readGrid(std::string_view option, std::string_view text,
                           bool recommendedAllowed) {
    const std::string form =
        recommendedAllowed ? "START:STOP:STEP (START a number or recommended)" : "START:STOP:STEP";
    const std::string bad = std::string(option) + ": expected " + form +
                            " as decimals (digits and a point), got " + quotedText(text);
    const std::size_t first = text.find(':');
    // With no first colon, second becomes npos as well, so the next test catches one missing colon
    // or two; it also refuses a third.
    const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos || text.find(':', second + 1) != std::string_view::npos)
        return bad;
    const std::string_view startText = text.substr(0, first);
    const auto stop = parseDecimal(text.substr(first + 1, second - first - 1));
    const auto step = parseDecimal(text.substr(second + 1));
    DecimalGrid grid;
    grid.fromRecommendation = recommendedAllowed && startText == "recommended";
    // A recommended start is not known yet. The zero Decimal stands in for it so that the shared
    // checks below pass, and fromRecommendation tells the user of the grid not to take start as a
    // value.
    const auto start = grid.fromRecommendation ? Decimal{} : parseDecimal(startText);
    if (!start || !stop || !step) return bad;
    const std::string tooLong = std::string(option) + ": too many digits in " + quotedText(text) +
                                " (at most 15 in all and 9 decimals, counting the decimals the "
                                "finest value has)";
    if (start->tooLong || stop->tooLong || step->tooLong) return tooLong;
    // The recommendation has three decimals.
    grid.decimals = std::max(
        {start->decimals, stop->decimals, step->decimals, grid.fromRecommendation ? 3 : 0});
    // Every value in units of the finest decimal must stay below 10^15 (exact in a double):
    // 99999999999999.9 with a step of 0.000000001 would not.
    auto units = [&](const Decimal& d, long long& out) {
        // Fifteen digits times 10^9 goes beyond a long long, so the overflow has to be tested
        // before the product is compared with the limit.
        return !__builtin_mul_overflow(d.digits, powerOfTen(grid.decimals - d.decimals), &out) &&
               out < powerOfTen(kMostGridDigits);
    };
    if (!units(*start, grid.start) || !units(*stop, grid.stop) || !units(*step, grid.step))
        return tooLong;
    // Signs are refused earlier, so this catches a step of zero, which would never get from START
    // to STOP.
    if (grid.step <= 0) return std::string(option) + ": the step must be above 0";
    if (!grid.fromRecommendation && grid.start > grid.stop)
        return std::string(option) + ": START must not be above STOP";
    return grid;
}

// Both ends are included and must be cores of the table. "7" gives 7 to 7, while "3-", "-3" and
// "1-5-9" are refused: the first two leave an empty part, the last leaves "-9" unread.
Read<CoreRange> readCoreRange(std::string_view text, int coreCount) {
    const std::string bad = "--cores: expected core numbers A-B (or one number) from 1 to " +
                            std::to_string(coreCount) + ", got " + quotedText(text);
    auto whole = [coreCount](std::string_view part) -> std::optional<int> {
        int n = 0;
        const char* end = part.data() + part.size();
        const auto result = std::from_chars(part.data(), end, n);
        if (part.empty() || result.ec != std::errc{} || result.ptr != end) return std::nullopt;
        if (n < 1 || n > coreCount) return std::nullopt;
        return n;
    };
    const std::size_t dash = text.find('-');
    const auto first = whole(text.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : whole(text.substr(dash + 1));
    if (!first || !last) return bad;
    if (*first > *last)
        return "--cores: the first core must not be above the last, got " + quotedText(text);
    return CoreRange{*first, *last};
}

// Both limits are allowed values. The conversion skips no blanks and takes no plus sign, and a
// number too large for an int comes back as an error, so such texts get the same message as one
// out of range.
Read<int> readCount(std::string_view option, std::string_view text, int least, int most) {
    int n = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, n);
    if (text.empty() || result.ec != std::errc{} || result.ptr != end || n < least || n > most)
        return std::string(option) + ": expected a whole number from " + std::to_string(least) +
               " to " + std::to_string(most) + ", got " + quotedText(text);
    return n;
}

namespace {

std::string shortest(double value) {
    char buffer[64];
    const auto result = writeShortest(buffer, buffer + sizeof buffer, value);
    // The buffer has no closing zero, so the string is cut at the end the conversion reports.
    return std::string(buffer, result.ptr);
}

}  // namespace

// Built from the same constants that ambientAccepted tests, so the message follows when a limit is
// changed. The mains tolerance is handled in the same way.
std::string ambientRangeText() {
    return shortest(kLeastAmbient) + " to " + shortest(kMostAmbient) + " C";
}

std::string mainsToleranceRangeText() {
    return shortest(kLeastMainsTolerance) + " to " + shortest(kMostMainsTolerance) + " %";
}

std::string classLimitsText() {
    std::string text;
    for (ThermalClass c : kThermalClasses)
        text += (text.empty() ? "" : ", ") + std::string(thermalClassName(c)) + " " +
                shortest(classTemperature(c));
    return text + " C";
}

// Joins the names as a sentence would: three of them read "x, y or z". The first position is
// tested before the last, so a single name would stand without "or".
std::string classNamesText() {
    std::string text;
    const std::size_t count = std::size(kThermalClasses);
    for (std::size_t i = 0; i < count; ++i)
        text += std::string(i == 0           ? ""
                            : i + 1 == count ? " or "
                                             : ", ") +
                std::string(thermalClassName(kThermalClasses[i]));
    return text;
}

bool ambientAccepted(double ambient) { return ambient >= kLeastAmbient && ambient <= kMostAmbient; }

bool mainsToleranceAccepted(double tolerance) {
    return tolerance >= kLeastMainsTolerance && tolerance <= kMostMainsTolerance;
}

// Starts from the default conditions and replaces only those whose text is present. Any refusal
// returns a message alone, so no half-read conditions reach the caller.
Read<WorkingConditions> readWorkingConditions(const WorkingTexts& t) {
    WorkingConditions c;
    if (t.ambient) {
        const auto ambient = parseNumber(*t.ambient);
        if (!ambient || !ambientAccepted(*ambient))
            return "--ambient: expected a temperature from " + ambientRangeText() + ", got " +
                   quotedText(*t.ambient);
        c.ambient = *ambient;
    }
    // Both options write the same limit, and the one read later would silently replace the other.
    // The clash is therefore reported before either text is read.
    if (t.thermalClass && t.maxTemperature)
        return std::string(
            "--thermal-class and --max-temperature both set the temperature limit; give one");
    if (t.thermalClass) {
        const auto named = thermalClassNamed(*t.thermalClass);
        if (!named)
            return "--thermal-class: expected " + classNamesText() + ", got " +
                   quotedText(*t.thermalClass);
        c.limit = {TemperatureLimit::Kind::Class, *named, 0};
    }
    if (t.maxTemperature) {
        if (*t.maxTemperature == "none") {
            c.limit = {TemperatureLimit::Kind::None, kDefaultThermalClass, 0};
        } else {
            const auto limit = parseNumber(*t.maxTemperature);
            if (!limit)
                return "--max-temperature: expected a temperature in C or none, got " +
                       quotedText(*t.maxTemperature);
            // The kind tells which entry counts: here it is the number, and the class is merely
            // the default. Any finite temperature is taken, without a range check at this point.
            c.limit = {TemperatureLimit::Kind::Temperature, kDefaultThermalClass, *limit};
        }
    }
    if (t.mainsTolerance) {
        const auto tolerance = parseNumber(*t.mainsTolerance);
        if (!tolerance || !mainsToleranceAccepted(*tolerance))
            return "--mains-tolerance: expected a share from " + mainsToleranceRangeText() +
                   ", got " + quotedText(*t.mainsTolerance);
        c.mainsTolerance = *tolerance;
    }
    return c;
}

}  // namespace trafoc
