#pragma once
// The built-in table of 66 enamelled copper wires and the rule that picks one.

#include <array>

namespace trafoc {

struct WireRecord {
    double bareDiameter = 0;  // mm
    double overDiameter = 0;  // mm, over the enamel
    double ohmPerMetre = 0;   // ohm/m
    bool operator==(const WireRecord&) const = default;
};

inline constexpr int kWireCount = 66;

// The factor by which a bare diameter is raised before it is compared with the required one:
// 1.05 held in single precision (1.0499999523...), so 0.1 mm serves only up to 0.10499999... mm.
inline constexpr double wireMargin = static_cast<double>(1.05f);

using WireTable = std::array<WireRecord, kWireCount>;

const WireTable& wireTable();

// Row access by wire number 1 to 66.
const WireRecord& wireRow(int number);

// The number (1 to 66) of the thinnest wire whose bare diameter times the wire margin reaches
// the required diameter, or 0 when even the largest wire is too thin.
int selectWire(double requiredDiameter);

}  // namespace trafoc
