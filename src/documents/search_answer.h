#pragma once
// The answers of `trafoc search`: the table of the best designs as text (with the keys that
// replay each in the dialogue), the document "trafoc-search/1" as JSON, and the one line that
// says why no design met the constraints.

#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "design/search.h"
#include "documents/table_file.h"

namespace trafoc {

// The option of each limit, in the order of Limit.
inline constexpr const char* kLimitOptions[kLimitCount] = {"--max-rise", "--min-efficiency",
                                                           "--min-reserve", "--max-regulation"};

// The name of each ranking for --by and the JSON document, in the order of Ranking.
inline constexpr const char* kRankingNames[] = {"core",       "loss",   "rise",
                                                "efficiency", "copper", "mass"};

// What --by ranks by, in words ("the lowest total loss").
const char* rankingText(Ranking by);

// What the search found, with how many designs each refusal rule and each limit excluded, by
// name.
struct SearchOutcome {
    SearchResult result;
    std::map<std::string, long long> excluded;
};

// The search's table of designs as text.
void writeSearchText(std::ostream& out, const SearchSpace& s, const TableSource& tables,
                     const SearchOutcome& outcome);

// The one line on standard error when no design meets the constraints.
std::string noDesignText(const SearchSpace& s, const SearchOutcome& outcome);

// The document "trafoc-search/1".
nlohmann::ordered_json searchDocument(const SearchSpace& s, const TableSource& tables,
                                      const SearchOutcome& outcome);

}  // namespace trafoc
