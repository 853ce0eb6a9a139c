// The fuzzers' own checks: a figure that is not finite where a figure stands is a finding; a
// JSON null, or a word of the input (a type code, an argument), is not.

#include "fuzz_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace trafoc {
namespace {

TEST(FuzzChecks, FiguresThatAreNotFiniteAreFindings) {
    const char* findings[] = {
        "Window reserve                 inf %\n",
        "recommended current density inf A/mm2",
        "Core loss -inf W",
        "\"reserve\": nan,",
        "reserve=\"NaN\"",
        "1,2,inf\n",
        "<text>reserve inf %</text>",
    };
    for (const char* text : findings) {
        SCOPED_TRACE(text);
        EXPECT_DEATH(fuzz::requireFiniteText(text), "");
    }
    nlohmann::ordered_json document = {{"design", {{"reserve", 12.5}}}};
    document["design"]["reserve"] = std::numeric_limits<double>::infinity();
    EXPECT_DEATH(fuzz::requireFiniteJson(document), "");
    document["design"]["reserve"] = std::nan("");
    EXPECT_DEATH(fuzz::requireFiniteJson(document), "");
}

TEST(FuzzChecks, NullsAndWordsOfTheInputAreNoFindings) {
    const std::vector<std::string> codes = {"A-1nan", "8null", "inf", "X", "Xnan"};
    const char* texts[] = {
        "\"suggested\": null, \"taken\": null, \"suggestedCore\": null",
        "Core type C                 A-1nan",
        "Core type C                 8null",
        "Core type C                 inf",
        "core Xnan (12 005), core X",
        "the information, infinite, nano, Nanette",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        fuzz::requireFiniteText(text, codes);
    }
    nlohmann::ordered_json document = {{"suggested", nullptr}, {"reserve", 12.5}, {"n", 3}};
    fuzz::requireFiniteJson(document);
    SUCCEED();
}

}  // namespace
}  // namespace trafoc
