/*
 * Holds the built-in core table to figures written out here, read through coreRow and
 * loadCoreTable. A sample of rows is compared in full, while the rating, type code and family
 * tests walk the whole table, so that a wrong figure in a row outside the sample can still show.
 * The tests share only constant data and change nothing, so their order does not matter.
 */
#include "tables/core_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

namespace trafoc {
namespace {

// Whole rows, every field, taken from the catalogue: the ends of the table, both halves of the
// screen, the row with the odd type code and both layer lengths of family 20.
struct FullRow {
    int number;
    CoreRecord expected;
};

const FullRow kFullRows[] = {
    {1, {.5, 1.9, 8, 6.2, .03, .6, 5, 20, 21, "08 001", .6}},
    {7, {2.25, 3, 12.8, 9.8, .22, .65, 7, 24, 47, "10 004", 5.5}},
    {13, {2, 12, 19.2, 10.2, .3, .8, 16, 52, 81, "20 001", 21}},
    {16, {4, 12, 22.2, 12.2, .65, .8, 16, 50, 123, "20 003", 45}},
    {18, {6, 12, 22.2, 14.6, 1, .8, 16, 50, 132, "20 005", 65}},
    {19, {4.5, 20, 25.2, 14.6, .85, .84, 22, 65, 148, "26 001", 84}},
    {26, {10, 29, 33, 19.5, 2.5, .87, 27, 83, 290, "31 000", 290}},
    {30, {12.5, 56, 44, 23.4, 4, .9, 36, 127, 500, "40 001", 700}},
    {34, {18, 75, 50, 27, 6.5, .92, 46, 137, 670, "50 004", 1400}},
    {36, {36, 75, 49, 34, 12.5, .92, 46, 137, 1060, "50 006", 2600}},
};

TEST(CoreTable, SpotRowsCarryEveryFieldAsCatalogued) {
    for (const auto& [number, e] : kFullRows) {
        SCOPED_TRACE("core " + std::to_string(number));
        const CoreRecord& r = coreRow(number);
        // Compared exactly and one field at a time: the same decimal literal gives the same
        // double, and a failure names the figure that differs.
        EXPECT_EQ(r.ironSection, e.ironSection);
        EXPECT_EQ(r.familyConstant, e.familyConstant);
        EXPECT_EQ(r.magneticPathLength, e.magneticPathLength);
        EXPECT_EQ(r.meanTurnLength, e.meanTurnLength);
        EXPECT_EQ(r.coreMass, e.coreMass);
        EXPECT_EQ(r.efficiency, e.efficiency);
        EXPECT_EQ(r.buildHeight, e.buildHeight);
        EXPECT_EQ(r.layerLength, e.layerLength);
        EXPECT_EQ(r.coolingSurface, e.coolingSurface);
        EXPECT_EQ(r.typeCode, e.typeCode);
        EXPECT_EQ(r.ratedPower, e.ratedPower);
    }
}

TEST(CoreTable, RatingsInTableOrder) {
    // Entry n - 1 belongs to core n. A missing entry would leave a zero at the end, which the
    // comparison for the last core would reveal.
    const double ratings[kCoreCount] = {.6,  .8,  1.2, 2,   2.6,  3.3,  5.5,  7,    11,
                                        14,  14,  20,  21,  26,   32,   45,   50,   65,
                                        84,  96,  110, 150, 170,  220,  290,  290,  350,
                                        450, 450, 700, 720, 1100, 1400, 1400, 2200, 2600};
    for (int n = 1; n <= kCoreCount; ++n) {
        EXPECT_EQ(coreRow(n).ratedPower, ratings[n - 1]) << "core " << n;
        // Equal neighbours are allowed, as cores 10 and 11 both have 14; core 1 has no row before
        // it.
        if (n > 1) {
            EXPECT_LE(coreRow(n - 1).ratedPower, coreRow(n).ratedPower) << "core " << n;
        }
    }
}

TEST(CoreTable, TypeCodesAreTwoDigitsBlankThreeDigitsAndUnique) {
    std::map<std::string, int> seen;
    for (int n = 1; n <= kCoreCount; ++n) {
        std::string code{coreRow(n).typeCode};
        // Ends the test on a wrong length, because the indices below need all six characters.
        ASSERT_EQ(code.size(), 6u) << "core " << n;
        for (std::size_t i : {0u, 1u, 3u, 4u, 5u}) {
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(code[i]))) << code;
        }
        EXPECT_EQ(code[2], ' ') << code;
        EXPECT_TRUE(seen.emplace(code, n).second) << code << " also on core " << seen[code];
    }
}

// Within a family (the first two digits of the type code) the family constant, the efficiency
// and the build height agree, and so does the layer length outside family 20. A mistyped figure
// in any row breaks one of these.
TEST(CoreTable, FamiliesShareTheirFigures) {
    std::map<std::string, const CoreRecord*> first;
    for (int n = 1; n <= kCoreCount; ++n) {
        const CoreRecord& r = coreRow(n);
        std::string family{r.typeCode.substr(0, 2)};
        // The first row met of a family is the reference for its later rows, which need not be
        // adjacent: core 19 is of family 26, yet core 20 belongs to family 20 again.
        auto [it, inserted] = first.emplace(family, &r);
        if (inserted) continue;
        SCOPED_TRACE("core " + std::to_string(n) + ", family " + family);
        EXPECT_EQ(r.familyConstant, it->second->familyConstant);
        EXPECT_EQ(r.efficiency, it->second->efficiency);
        EXPECT_EQ(r.buildHeight, it->second->buildHeight);
        if (family != "20") {
            EXPECT_EQ(r.layerLength, it->second->layerLength);
        }
    }
    // A mistyped prefix that opens a family of its own has nothing to be compared with above; this
    // count catches it.
    EXPECT_EQ(first.size(), 9u);
}

TEST(CoreTable, FamilyTwentyHasTwoLayerLengths) {
    for (int n : {13, 15, 17}) EXPECT_EQ(coreRow(n).layerLength, 52) << "core " << n;
    for (int n : {16, 18, 20}) EXPECT_EQ(coreRow(n).layerLength, 50) << "core " << n;
}

TEST(CoreTable, RowAccessCountsFromOne) {
    const CoreTable& table = loadCoreTable();
    for (int n = 1; n <= kCoreCount; ++n) {
        // Addresses, not values: coreRow must hand out the table's own row, which also keeps the
        // pointers held by the family test valid.
        EXPECT_EQ(&coreRow(n), &table[static_cast<std::size_t>(n - 1)]) << "core " << n;
    }
    EXPECT_EQ(table.front().typeCode, "08 001");
    EXPECT_EQ(table.back().typeCode, "50 006");
}

}  // namespace
}  // namespace trafoc
