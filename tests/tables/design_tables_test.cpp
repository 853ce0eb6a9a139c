#include "tables/design_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trafoc {
namespace {

TEST(DesignTables, BuiltInUntilOwnRowsAreTaken) {
    const DesignTables& built = builtInTables();
    EXPECT_FALSE(built.ownCores());
    EXPECT_FALSE(built.ownWires());
    EXPECT_EQ(built.coreCount(), kCoreCount);
    EXPECT_EQ(built.wireCount(), kWireCount);
    EXPECT_EQ(&built.core(10), &coreRow(10));
    EXPECT_EQ(&built.wire(66), &wireRow(66));

    // The built-in rows given as an own table are the built-in table.
    DesignTables same;
    same.setCores({loadCoreTable().begin(), loadCoreTable().end()});
    same.setWires({wireTable().begin(), wireTable().end()});
    EXPECT_FALSE(same.ownCores());
    EXPECT_FALSE(same.ownWires());
    EXPECT_EQ(same, built);
}

TEST(DesignTables, OwnTypeCodesOutliveTheRowsTheyWereTakenFrom) {
    DesignTables copy;
    {
        std::vector<std::string> texts = {"A 1", "B 2"};
        std::vector<CoreRecord> rows(2, coreRow(10));
        rows[0].typeCode = texts[0];
        rows[1].typeCode = texts[1];
        rows[1].ratedPower = 20;
        DesignTables own;
        own.setCores(rows);
        texts = {"xxx", "yyy"};  // what the rows viewed is gone
        copy = own;
    }
    ASSERT_TRUE(copy.ownCores());
    ASSERT_EQ(copy.coreCount(), 2);
    EXPECT_EQ(copy.core(1).typeCode, "A 1");
    EXPECT_EQ(copy.core(2).typeCode, "B 2");
    EXPECT_EQ(copy.core(2).ratedPower, 20);
    EXPECT_EQ(copy.wireCount(), kWireCount);  // the wires stay built in
}

TEST(DesignTables, SelectWireOnAnOwnTable) {
    const std::vector<WireRecord> wires = {{0.1, 0.12, 2}, {0.5, 0.55, 0.09}, {1, 1.1, 0.02}};
    struct Case {
        double required;
        int row;
    };
    // The margin is the single-precision 1.05, as for the built-in wires.
    const Case cases[] = {{0.01, 1}, {0.1 * wireMargin, 1}, {0.105, 2},
                          {0.5, 2},  {1.0 * wireMargin, 3}, {1.05, 0},
                          {2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.required);
        EXPECT_EQ(selectWire(c.required, wires), c.row);
    }
    // The built-in selection is the same search over the built-in rows.
    for (double d : {0.0315, 0.105, 0.6317, 3.4, 3.5})
        EXPECT_EQ(selectWire(d, wireTable()), selectWire(d));
}

}  // namespace
}  // namespace trafoc
