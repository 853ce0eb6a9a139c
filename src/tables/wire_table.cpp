#include "tables/wire_table.h"

#include <cstddef>

#include "tables/design_tables.h"

namespace trafoc {

namespace {

// Bare diameter and diameter over the enamel in mm, resistance in ohm per metre. Row 66 is
// carried as built in: 3.3 mm bare and 3.12 mm over the enamel.
// clang-format off
constexpr WireTable kWires{{
    {.03, .048, 24.819},  {.04, .058, 13.961},  {.05, .068, 8.935},   {.056, .077, 7.123},
    {.063, .084, 5.628},  {.071, .092, 4.431},  {.08, .101, 3.49},    {.09, .111, 2.757},
    {.1, .121, 2.233},    {.112, .141, 1.78},   {.125, .154, 1.429},  {.132, .161, 1.281},
    {.14, .169, 1.139},   {.15, .179, .992},    {.16, .189, .872},    {.17, .2, .772},
    {.18, .21, .689},     {.19, .22, .587},     {.2, .23, .558},      {.212, .247, .497},
    {.224, .259, .445},   {.236, .271, .401},   {.25, .285, .357},    {.265, .303, .318},
    {.28, .318, .284},    {.3, .338, .248},     {.315, .36, .225},    {.335, .38, .199},
    {.355, .4, .177},     {.375, .42, .158},    {.4, .445, .139},     {.425, .477, .123},
    {.45, .502, .11},     {.475, .527, .099},   {.5, .552, .089},     {.53, .59, .079},
    {.56, .62, .071},     {.6, .66, .062},      {.63, .69, .056},     {.67, .735, .049},
    {.71, .775, .044},    {.75, .825, .039},    {.8, .875, .034},     {.85, .925, .031},
    {.9, .975, .027},     {.95, 1.025, .024},   {1, 1.075, .022},     {1.06, 1.155, .019},
    {1.12, 1.215, .017},  {1.18, 1.275, .016},  {1.25, 1.345, .014},  {1.32, 1.415, .012},
    {1.4, 1.495, .011},   {1.5, 1.595, .009},   {1.6, 1.695, .008},   {1.7, 1.8, .007},
    {1.8, 1.9, .006},     {1.9, 2, .006},       {2, 2.1, .005},       {2.12, 2.26, .004},
    {2.24, 2.33, .004},   {2.36, 2.47, .004},   {2.5, 2.61, .003},    {2.65, 2.77, .003},
    {2.8, 2.92, .002},    {3.3, 3.12, .002},
}};
// clang-format on

constexpr bool ascendingBareDiameters() {
    for (std::size_t i = 1; i < kWires.size(); ++i)
        if (!(kWires[i - 1].bareDiameter < kWires[i].bareDiameter)) return false;
    return true;
}
// The selection halves the table: the first wire that serves is found the same way as by
// trying each in turn only while the wires grow thicker row by row.
static_assert(ascendingBareDiameters());

}  // namespace

const WireTable& wireTable() { return kWires; }

const WireRecord& wireRow(int number) { return kWires[static_cast<std::size_t>(number - 1)]; }

int selectWire(double requiredDiameter) { return selectWire(requiredDiameter, kWires); }

}  // namespace trafoc
