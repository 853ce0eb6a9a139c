#pragma once
// The answers of `trafoc search`: the table of the best designs as text (with the keys that
// replay each in the dialogue and each one's working temperature), the same designs as CSV for a
// spreadsheet, the document "trafoc-search/1" as JSON, and the one line that says why no design
// met the constraints.

#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "design/search.h"
#include "design/working_figures.h"
#include "documents/table_file.h"

namespace trafoc {

// The option of each limit, in the order of Limit.
inline constexpr const char* kLimitOptions[kLimitCount] = {
    "--max-rise", "--min-efficiency", "--min-reserve", "--max-regulation", "--max-temperature"};

// The name of each ranking for --by and the JSON document, in the order of Ranking.
inline constexpr const char* kRankingNames[] = {"core",   "loss", "rise",       "efficiency",
                                                "copper", "mass", "temperature"};

// What --by ranks by, in words ("the lowest total loss").
const char* rankingText(Ranking by);

// The settings of a search: its space, and the working conditions of the designs it lists.
struct SearchSettings {
    SearchSpace space;
    WorkingConditions working;
};

// What the search found, with how many designs each refusal rule and each limit excluded, by
// name.
struct SearchOutcome {
    SearchResult result;
    std::map<std::string, long long> excluded;
};

// The table of the best designs as text.
void writeSearchText(std::ostream& out, const SearchSettings& settings, const TableSource& tables,
                     const SearchOutcome& outcome);

// The listed designs as CSV, one a row with every column the text and the JSON have.
void writeSearchCsv(std::ostream& out, const SearchSpace& s, const TableSource& tables,
                    const SearchOutcome& outcome);

// The one line on standard error when no design meets the constraints.
std::string noDesignText(const SearchSettings& settings, const SearchOutcome& outcome);

// The document "trafoc-search/1".
nlohmann::ordered_json searchDocument(const SearchSettings& settings, const TableSource& tables,
                                      const SearchOutcome& outcome);

}  // namespace trafoc
