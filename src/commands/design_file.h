#pragma once
// Design files: the JSON document "trafoc-design/1" that `calc --format json` writes and
// `calc --design` reads. The document holds the entries (request and choices) and, written
// by the program, the chosen core's table row, every winding's quantities and every result;
// reading takes the entries and ignores the result sections.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "commands/command_values.h"
#include "design/evaluation.h"

namespace trafoc {

inline constexpr std::string_view kDesignFormat = "trafoc-design/1";

// The entries of one design.
struct DesignEntries {
    DesignRequest request;
    DesignChoices choices;
    bool operator==(const DesignEntries&) const = default;
};

// The whole document of a design and its evaluation, every number at full precision (each
// double written so that it reads back to the same bits).
nlohmann::ordered_json designDocument(const DesignEntries& entries, const Evaluation& evaluation);

// The entries of a design file. "coreNumber" may be "auto" (the core the table marks for the
// secondary power, resolved here) and "currentDensity" "recommended". A message naming the
// field (missing, wrong type, not a finite number, out of range, unknown field) otherwise.
Read<DesignEntries> readDesignFile(std::string_view text);

// The same from a file (or standard input for "-").
Read<DesignEntries> loadDesignFile(const std::string& path);

// The text of a design file: the document indented by two, ended by a line end.
std::string designFileText(const nlohmann::ordered_json& document);

}  // namespace trafoc
