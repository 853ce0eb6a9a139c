// Design files: what the reader takes, what it refuses (naming the field), and the document that
// reads back to the same entries.

#include "documents/design_file.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "design/evaluation.h"
#include "support/design_file_reading.h"

namespace trafoc {
namespace {

using test::kWorkedFile;
using test::readOk;

TEST(DesignFile, ReadsTheEntriesWithDefaultsAndAuto) {
    // readOk hands back the entries themselves, so a file that should be accepted needs no variant
    // check here.
    const DesignEntries worked = readOk(kWorkedFile);
    EXPECT_EQ(worked.request.secondaryCount, 1);
    EXPECT_EQ(worked.request.secondaries[0], (SecondaryRequest{12, 1}));
    EXPECT_EQ(worked.choices, (DesignChoices{10, 1.2, 3.2, true}));

    // The current density and interleaving may be left out; the core may be "auto".
    const DesignEntries brief = readOk(R"({"format": "trafoc-design/1",
        "request": {"primaryVoltage": 230, "secondaryCount": 2.5,
                    "secondaries": [{"voltage": 6, "current": 2}, {"voltage": 9, "current": 1}]},
        "choices": {"coreNumber": "auto", "fluxDensity": 1.3}})");
    // A count of 2.5 is accepted with two secondaries listed: the fraction needs no third entry,
    // whereas a count of 2 with one entry is refused in the last test.
    EXPECT_EQ(brief.request.secondaryCount, 2.5);
    // 21 W: core 12 is rated 20 W, core 13 21 W; but at 1.3 T core 13's window is 43.3 % short,
    // so "auto" takes core 14, the next larger that fits; "suggested" keeps 13.
    EXPECT_EQ(brief.choices.coreNumber, 14);
    // A density left out stays empty and is not replaced by a number, while interleaving left out
    // becomes true.
    EXPECT_FALSE(brief.choices.currentDensity.has_value());
    EXPECT_TRUE(brief.choices.interleaved);
    // secondaryCount is left out here, yet both secondaries count: 6 V x 2 A + 9 V x 1 A = 21 W,
    // which leads to core 13.
    std::string suggestedText = R"({"format": "trafoc-design/1",
        "request": {"primaryVoltage": 230,
                    "secondaries": [{"voltage": 6, "current": 2}, {"voltage": 9, "current": 1}]},
        "choices": {"coreNumber": "suggested", "fluxDensity": 1.3}})";
    EXPECT_EQ(readOk(suggestedText).choices.coreNumber, 13);
}

TEST(DesignFile, DocumentRoundTripsToTheSameEntries) {
    DesignEntries entries;
    // The sum is 0.30000000000000004, which needs 17 significant digits. Together with the third
    // of an ampere below it fails the round trip if the writer shortens its numbers.
    entries.request.primaryVoltage = 0.1 + 0.2;  // not a short decimal
    // Three secondaries go with 3.5, so the fraction has to survive as well.
    entries.request.secondaryCount = 3.5;
    entries.request.secondaries[0] = {6.3, 1.0 / 3};
    entries.request.secondaries[1] = {24, 0.5};
    entries.request.secondaries[2] = {250, 0.05};
    // Interleaving is false because a field left out reads as true: a writer that dropped it would
    // be noticed. The empty density must likewise come back empty, and the core number keeps its
    // fraction.
    entries.choices = {16.4, 1.1, std::nullopt, false};
    const Evaluation e = evaluateDesign(entries.request, entries.choices);
    // Only the entries are compared. Whatever the document takes from the evaluation must not stop
    // the reader or change what it reads.
    EXPECT_EQ(readOk(designDocument(entries, e).dump()), entries);
    // This is the next double above 4, so a single lost digit would read back as 4. The evaluation
    // is not made again, so the density can only come from the entries.
    entries.choices.currentDensity = 4.0000000000000009;
    // Written with indentation this time, while the first document was on one line; both must read
    // the same.
    EXPECT_EQ(readOk(designDocument(entries, e).dump(2)), entries);
}

TEST(DesignFile, WrongFilesNameTheField) {
    // Each pair holds a file and a part of the message it must give. Several files have more than
    // one fault, so the table also fixes which is named first: a wrong format comes before an
    // empty request, and the request's fields before missing choices. 1e999 is well-formed JSON
    // but too large for a double, so it has a message of its own.
    const std::pair<std::string, const char*> cases[] = {
        {"", "not valid JSON"},
        {"{\"format\": \"trafoc-design/1\",", "not valid JSON"},
        {"[]", "wrong type (expected an object)"},
        {R"({"request": {}, "choices": {}})", "format: missing"},
        {R"({"format": "trafoc-design/2", "request": {}, "choices": {}})", "format: out of range"},
        {R"({"format": "trafoc-design/1", "choices": {}})", "request: missing"},
        {R"({"format": "trafoc-design/1", "request": {"secondaries": []}, "choices": {}})",
         "request.primaryVoltage: missing"},
        {R"({"format": "trafoc-design/1", "request": {"primaryVoltage": "220", "secondaries": []}})",
         "request.primaryVoltage: wrong type"},
        {R"({"format": "trafoc-design/1", "request": {"primaryVoltage": 1e999, "secondaries": []}})",
         "not a finite number"},
        {R"({"format": "trafoc-design/1", "request": {"primaryVoltage": 220, "secondaries": {}}})",
         "request.secondaries: wrong type"},
        {R"({"format": "trafoc-design/1", "request": {"primaryVoltage": 220,
             "secondaries": [{"voltage": 12}]}})",
         "request.secondaries[0].current: missing"},
        {R"({"format": "trafoc-design/1", "request": {"primaryVoltage": 220,
             "secondaries": [{"voltage": 12, "current": 1, "phase": 0}]}})",
         "request.secondaries[0].phase: unknown field"},
        {R"({"format": "trafoc-design/1", "request": {"primaryVoltage": 220, "secondaryCount": 2,
             "secondaries": [{"voltage": 12, "current": 1}]}})",
         "request.secondaryCount: out of range"},
        {R"({"format": "trafoc-design/1", "request": {"primaryVoltage": 220,
             "secondaries": [{"voltage": 12, "current": 1}]}})",
         "choices: missing"},
        {R"({"format": "trafoc-design/1", "request": {"primaryVoltage": 220,
             "secondaries": [{"voltage": 12, "current": 1}]}, "choices": {"fluxDensity": 1.2}})",
         "choices.coreNumber: missing"},
        {R"({"format": "trafoc-design/1", "request": {"primaryVoltage": 220,
             "secondaries": [{"voltage": 12, "current": 1}]},
             "choices": {"coreNumber": "big", "fluxDensity": 1.2}})",
         "choices.coreNumber: wrong type"},
        {R"({"format": "trafoc-design/1", "request": {"primaryVoltage": 220,
             "secondaries": [{"voltage": 12, "current": 1}]},
             "choices": {"coreNumber": 10, "fluxDensity": 1.2, "currentDensity": true}})",
         "choices.currentDensity: wrong type"},
        {R"({"format": "trafoc-design/1", "request": {"primaryVoltage": 220,
             "secondaries": [{"voltage": 12, "current": 1}]},
             "choices": {"coreNumber": 10, "fluxDensity": 1.2, "interleaved": "yes"}})",
         "choices.interleaved: wrong type"},
        // A control byte in a field's name stays out of the one-line message.
        {R"({"format": "trafoc-design/1", "request": {"primaryVoltage": 220,
             "secondaries": [{"voltage": 12, "current": 1}]},
             "choices": {"coreNumber": 10, "fluxDensity": 1.2, "current\nDensity": 4}})",
         "choices.current?Density: unknown field"},
        {R"({"format": "trafoc-design/1", "request": {"primaryVoltage": 220,
             "secondaries": [{"voltage": 12, "current": 1}]},
             "choices": {"coreNumber": 10, "fluxDensity": 1.2}, "notes": "mine"})",
         "'notes': unknown field"},
    };
    for (const auto& [text, named] : cases) {
        // Puts the whole file text into a failure, as the cases have no names.
        SCOPED_TRACE(text);
        auto read = readDesignFile(text);
        ASSERT_TRUE(std::holds_alternative<std::string>(read));
        const std::string& message = std::get<std::string>(read);
        // Searching backwards from position 0 can match only at the very start, so this tests the
        // prefix. MAS documents get a different one.
        EXPECT_EQ(message.rfind("design file: ", 0), 0u) << message;
        EXPECT_NE(message.find(named), std::string::npos) << message;
        // This matters for the field "current\nDensity": the raw string leaves the backslash and n
        // for the JSON parser, which turns them into a real line feed. The message must show a
        // question mark in its place and stay on one line.
        EXPECT_EQ(message.find('\n'), std::string::npos);
    }
}

}  // namespace
}  // namespace trafoc
