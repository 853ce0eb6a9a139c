#pragma once
// The built-in table of 36 C-core types.

#include <array>
#include <string_view>

namespace trafoc {

struct CoreRecord {
    double ironSection = 0;         // cm2
    double familyConstant = 0;      // carried only
    double magneticPathLength = 0;  // cm
    double meanTurnLength = 0;      // cm
    double coreMass = 0;            // kg
    double efficiency = 0;          // fraction
    double buildHeight = 0;         // mm
    double layerLength = 0;         // mm
    double coolingSurface = 0;      // cm2
    std::string_view typeCode;      // "08 001"
    double ratedPower = 0;          // W
    bool operator==(const CoreRecord&) const = default;
};

inline constexpr int kCoreCount = 36;

using CoreTable = std::array<CoreRecord, kCoreCount>;

// The rows 1 to 36 as built in. Every load gives the same values.
const CoreTable& loadCoreTable();

// Row access by core number 1 to 36.
const CoreRecord& coreRow(int number);

}  // namespace trafoc
