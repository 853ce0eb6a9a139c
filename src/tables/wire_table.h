#pragma once
// The built-in table of 66 enamelled copper wires and the rule that picks one.

#include <array>

namespace trafoc {

struct WireRecord {
    double bareDiameter = 0;  // mm
    double overDiameter = 0;  // mm, over the enamel
    double ohmPerMetre = 0;   // ohm/m
};

inline constexpr int kWireCount = 66;

using WireTable = std::array<WireRecord, kWireCount>;

const WireTable& wireTable();

// Row access by wire number 1 to 66.
const WireRecord& wireRow(int number);

// The number (1 to 66) of the thinnest wire whose bare diameter times the wire margin reaches
// the required diameter, or 0 when even the largest wire is too thin.
int selectWire(double requiredDiameter);

}  // namespace trafoc
