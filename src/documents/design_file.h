#pragma once
// Design files: the JSON document "trafoc-design/1" that `calc --format json` writes and
// `calc --design` reads. The document holds the entries (request and choices) and, written
// by the program, the chosen core's table row, every winding's quantities and every result;
// reading takes the entries and ignores the result sections.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "design/evaluation.h"
#include "documents/command_values.h"
#include "documents/table_file.h"

namespace trafoc {

inline constexpr std::string_view kDesignFormat = "trafoc-design/1";

// A design file is a few kilobytes, or with its own tables (each at most 1 MiB as CSV) a few
// megabytes; anything far larger is not one.
inline constexpr std::size_t kLargestDesignFile = 8 << 20;
// The deepest nesting of objects and arrays a design file may have (it needs four levels).
inline constexpr std::size_t kMostDesignFileDepth = 32;

// The entries of one design, and the tables it is made with.
struct DesignEntries {
    DesignRequest request;
    DesignChoices choices;
    TableSource tables = {};
    // The ambient, the temperature limit and the mains tolerance of the second look.
    WorkingConditions working = {};
    // Read from a file whose choices.coreNumber is "auto": the core taken for the choices.
    bool autoCore = false;
    bool operator==(const DesignEntries&) const = default;
};

// The whole document of a design and its evaluation, every number at full precision (each
// double written so that it reads back to the same bits). A frequency and a loss number other
// than the dialogue's are recorded with the request, and the text of each own table as
// "coreTable" and "wireTable", so that every document reproduces its design alone (also each
// design of a search or a sweep): a design made with the dialogue's tables and mains gives the
// same document as before there were others.
nlohmann::ordered_json designDocument(const DesignEntries& entries, const Evaluation& evaluation);

// --core auto's check beyond fitting: the design's working temperature within the limit of the
// conditions (every design that fits passes where the limit is off).
CoreAcceptance withinTemperatureLimit(const WorkingConditions& conditions);

// The entries of a design file. "coreNumber" may be "auto" (the core the table suggests for the
// secondary power, else the next larger one that fits the other choices, resolved here) or
// "suggested" (the suggested core, fitting or not), and "currentDensity" "recommended". A
// message naming the field (missing, wrong type, not a finite number, out of range, unknown
// field) otherwise. "coreChoice", written by calc, is not read, nor are "working" and
// "warnings"; the choices' "ambient", "thermalClass" or "maxTemperature" and "mainsTolerance"
// are (a file without them has the defaults: 25 °C, class B, 10 %).
// The tables are the ones the file records, each replaced by the own table of `given` where it
// has one; the core row the file records must be that row of the tables.
Read<DesignEntries> readDesignFile(std::string_view text, const TableSource& given = {});

// The text of a design file: the document indented by two, ended by a line end.
std::string designFileText(const nlohmann::ordered_json& document);

}  // namespace trafoc
