#pragma once
// The worked design as a short design file, and a design file read in a test that expects it to
// read: any message is a failure of the test.

#include <gtest/gtest.h>

#include <string_view>

#include "documents/design_file.h"

namespace trafoc::test {

inline constexpr std::string_view kWorkedFile = R"({
  "format": "trafoc-design/1",
  "request": {"primaryVoltage": 220, "secondaries": [{"voltage": 12, "current": 1}]},
  "choices": {"coreNumber": 10, "fluxDensity": 1.2, "currentDensity": 3.2, "interleaved": true}
})";

inline DesignEntries readOk(std::string_view text) {
    auto read = readDesignFile(text);
    if (auto* error = std::get_if<std::string>(&read)) ADD_FAILURE() << *error;
    return std::holds_alternative<DesignEntries>(read) ? std::get<DesignEntries>(read)
                                                       : DesignEntries{};
}

}  // namespace trafoc::test
