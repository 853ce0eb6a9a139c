// The second look at a design: its working temperature, the figures there, high mains, leakage
// and what to order. The expected figures were worked out by hand (on a calculator) from the
// method's figures of each design.

#include "design/working_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "design/evaluation.h"
#include "support/worked_design.h"

namespace trafoc {
namespace {

using test::sameBytes;

DesignRequest workedRequest() {
    DesignRequest request;
    request.primaryVoltage = 220;
    request.secondaryCount = 1;
    request.secondaries[0] = {12, 1};
    return request;
}

Evaluation worked(double flux = 1.2, double core = 10) {
    Evaluation e = evaluateDesign(workedRequest(), {core, flux, 3.2, true});
    EXPECT_TRUE(e.fits()) << refusalName(e.refusal);
    return e;
}

WorkingConditions at(double ambient, double tolerance = 10) {
    WorkingConditions c;
    c.ambient = ambient;
    c.mainsTolerance = tolerance;
    return c;
}

// The worked design (copper loss 2.03749 W, core loss 0.98560 W, cooling surface 77 cm2, so
// c = 14.0260 K/W): T = (T_amb + c (P_fe + P_cu (1 - 20 alpha))) / (1 - c P_cu alpha).
struct HotCase {
    const char* name;
    double ambient;
    double temperature, rise, factor;
    double primaryResistance, secondaryResistance, operatingResistance;
    double fullLoadVoltage, copperLoss, totalLoss, efficiency, regulation;
    double resistiveVoltage, shortCircuitVoltage;
};

class WorkedDesignHot : public testing::TestWithParam<HotCase> {};

TEST_P(WorkedDesignHot, FiguresAtTheWorkingTemperature) {
    const HotCase& h = GetParam();
    const Evaluation e = worked();
    const WorkingFigures f = computeWorkingFigures(e, at(h.ambient));
    ASSERT_FALSE(f.runaway);
    EXPECT_NEAR(f.temperature, h.temperature, 1e-5);
    EXPECT_NEAR(f.rise, h.rise, 1e-5);
    EXPECT_NEAR(f.resistanceFactor, h.factor, 1e-7);
    EXPECT_NEAR(f.windings[0].dcResistance, h.primaryResistance, 1e-4);
    EXPECT_NEAR(f.windings[1].dcResistance, h.secondaryResistance, 1e-6);
    EXPECT_EQ(f.windings[0].operatingResistance, 0);
    EXPECT_NEAR(f.windings[1].operatingResistance, h.operatingResistance, 1e-6);
    EXPECT_NEAR(f.windings[1].fullLoadVoltage, h.fullLoadVoltage, 1e-6);
    EXPECT_NEAR(f.copperLoss, h.copperLoss, 1e-6);
    EXPECT_NEAR(f.totalLoss, h.totalLoss, 1e-6);
    EXPECT_NEAR(f.efficiency, h.efficiency, 1e-5);
    EXPECT_NEAR(f.regulation, h.regulation, 1e-5);
    ASSERT_EQ(f.leakage.size(), 1u);
    ASSERT_TRUE(f.leakage[0].resistiveVoltage && f.leakage[0].shortCircuitVoltage);
    EXPECT_NEAR(*f.leakage[0].resistiveVoltage, h.resistiveVoltage, 1e-5);
    EXPECT_NEAR(*f.leakage[0].shortCircuitVoltage, h.shortCircuitVoltage, 1e-5);
    // Within class B's 120 °C: no warning.
    EXPECT_EQ(f.limit, 120);
    EXPECT_EQ(f.warnings, WorkingWarnings{});
}

INSTANTIATE_TEST_SUITE_P(
    Ambient, WorkedDesignHot,
    testing::Values(HotCase{"At25", 25, 73.399145, 48.399145, 1.2098586, 205.27529, 1.2549041,
                            2.4650798, 11.572414, 2.4650798, 3.4506798, 77.030832, 21.301344,
                            14.880644, 14.895611},
                    HotCase{"At40", 40, 90.296953, 50.296953, 1.2762670, 216.54273, 1.3237850,
                            2.6003865, 11.437108, 2.6003865, 3.5859865, 76.130174, 22.736399,
                            15.697433, 15.711622}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(WorkingFigures, LeaveTheMethodsFiguresAsTheyAre) {
    const Evaluation e = worked();
    const Evaluation copy = e;
    const WorkingFigures f = computeWorkingFigures(e, at(40));
    EXPECT_TRUE(sameBytes(e.design, copy.design));
    EXPECT_TRUE(sameBytes(e.windings, copy.windings));
    // The method's rise (42.402 K) leaves out the hotter copper: the working rise is larger.
    EXPECT_GT(f.rise, e.design.temperatureRise);
}

TEST(WorkingTemperature, NoLossAtTwentyDegreesLeavesTheResistancesAsTheyAre) {
    DesignState d;
    d.chosenCore.coolingSurface = 77;
    const WorkingTemperature t = workingTemperature(d, 20);
    EXPECT_FALSE(t.runaway);
    EXPECT_EQ(t.temperature, 20);
    EXPECT_EQ(t.resistanceFactor, 1);
}

TEST(WorkingTemperature, CopperLossThatOutgrowsTheCoolingIsRunaway) {
    // The worked design's core with 20 W of copper loss: c P_cu alpha = 14.026 * 20 * 0.00393
    // = 1.102, so no temperature balances the loss.
    Evaluation e = worked();
    e.design.copperLoss = 20;
    e.design.totalLoss = e.design.coreLoss + 20;
    const WorkingFigures f = computeWorkingFigures(e, at(25));
    EXPECT_TRUE(f.runaway);
    EXPECT_TRUE(f.warnings.runaway);
    EXPECT_FALSE(f.warnings.aboveLimit);
    EXPECT_EQ(f.temperature, 0);
    EXPECT_EQ(f.resistanceFactor, 0);
    EXPECT_EQ(f.windings[1].fullLoadVoltage, 0);
    // What needs no temperature is still there.
    EXPECT_NEAR(f.windings[0].wireLength, 289.044, 1e-5);
    ASSERT_EQ(f.leakage.size(), 1u);
    EXPECT_TRUE(f.leakage[0].reactiveVoltage.has_value());
    EXPECT_FALSE(f.leakage[0].resistiveVoltage.has_value());
    EXPECT_FALSE(f.leakage[0].shortCircuitVoltage.has_value());
    // Runaway is above every limit but none.
    EXPECT_TRUE(aboveLimit(workingTemperature(e.design, 25), 165.0));
    EXPECT_FALSE(aboveLimit(workingTemperature(e.design, 25), std::nullopt));

    // Just inside the bound (c P_cu alpha = 0.99) a temperature exists, high as it is.
    e.design.copperLoss = 0.99 / (1080.0 / 77 * static_cast<double>(0.00393f));
    const WorkingTemperature hot = workingTemperature(e.design, 25);
    EXPECT_FALSE(hot.runaway);
    EXPECT_GT(hot.temperature, 2000);
}

TEST(WorkingFigures, ALimitBelowTheWorkingTemperatureWarns) {
    const Evaluation e = worked();
    WorkingConditions c = at(25);
    c.limit = {TemperatureLimit::Kind::Temperature, ThermalClass::B, 70};
    WorkingFigures f = computeWorkingFigures(e, c);
    EXPECT_EQ(f.limit, 70);
    EXPECT_TRUE(f.warnings.aboveLimit);
    EXPECT_FALSE(f.warnings.runaway);
    // A limit equal to the temperature is kept.
    c.limit.temperature = f.temperature;
    EXPECT_FALSE(computeWorkingFigures(e, c).warnings.aboveLimit);
    c.limit.kind = TemperatureLimit::Kind::None;
    f = computeWorkingFigures(e, c);
    EXPECT_FALSE(f.limit.has_value());
    EXPECT_FALSE(f.warnings.aboveLimit);
}

TEST(ThermalClass, LimitsAndNames) {
    struct Row {
        ThermalClass c;
        const char* name;
        double limit;
    };
    for (const Row& r : {Row{ThermalClass::A, "A", 100}, Row{ThermalClass::E, "E", 115},
                         Row{ThermalClass::B, "B", 120}, Row{ThermalClass::F, "F", 140},
                         Row{ThermalClass::H, "H", 165}}) {
        EXPECT_EQ(classTemperature(r.c), r.limit) << r.name;
        EXPECT_EQ(thermalClassName(r.c), r.name);
        EXPECT_EQ(thermalClassNamed(r.name), r.c);
        const std::string small(1, static_cast<char>(r.name[0] - 'A' + 'a'));
        EXPECT_EQ(thermalClassNamed(small), r.c);
        EXPECT_EQ((TemperatureLimit{TemperatureLimit::Kind::Class, r.c, 0}.degrees()), r.limit);
    }
    for (const char* bad : {"", "C", "BB", "Y", "120", "b "})
        EXPECT_FALSE(thermalClassNamed(bad).has_value()) << bad;
    EXPECT_EQ(TemperatureLimit{}.degrees(), 120);  // class B by default
}

TEST(HighMains, TheWorkedDesignTenPerCentUp) {
    // 1.32 T and 242 V: core loss 1.32^2 * 2.8 * 0.5 * 1.1 / 2.25 = 1.19258 W, field 1.11361 A/cm,
    // I_0 = sqrt((16 * 1.11361 / 2294)^2 + (1.19258 / 242)^2) = 0.00919856 A.
    const WorkingFigures f = computeWorkingFigures(worked(), at(25));
    EXPECT_NEAR(f.highMains.primaryVoltage, 242, 1e-9);
    EXPECT_NEAR(f.highMains.fluxDensity, 1.32, 1e-12);
    EXPECT_FALSE(f.highMains.beyondCurve);
    ASSERT_TRUE(f.highMains.noLoadCurrent.has_value());
    EXPECT_NEAR(*f.highMains.noLoadCurrent, 0.00919856, 5e-9);
}

TEST(HighMains, NoToleranceChangesNothing) {
    const Evaluation e = worked();
    const WorkingFigures f = computeWorkingFigures(e, at(25, 0));
    EXPECT_EQ(f.highMains.primaryVoltage, e.windings[0].voltage);
    EXPECT_EQ(f.highMains.fluxDensity, e.design.fluxDensity);
    ASSERT_TRUE(f.highMains.noLoadCurrent.has_value());
    EXPECT_EQ(*f.highMains.noLoadCurrent, e.design.noLoadCurrent);
    // The top of the curve itself is on it.
    const Evaluation top = worked(1.6, 12);
    const WorkingFigures atTop = computeWorkingFigures(top, at(25, 0));
    EXPECT_FALSE(atTop.highMains.beyondCurve);
    EXPECT_EQ(*atTop.highMains.noLoadCurrent, top.design.noLoadCurrent);
}

TEST(HighMains, AboveTheCurveSaysSoInsteadOfACurrent) {
    // 1.5 T raised by 10 % is 1.65 T, above the curve's 1.6 T.
    const WorkingFigures f = computeWorkingFigures(worked(1.5, 12), at(25));
    EXPECT_NEAR(f.highMains.fluxDensity, 1.65, 1e-12);
    EXPECT_TRUE(f.highMains.beyondCurve);
    EXPECT_FALSE(f.highMains.noLoadCurrent.has_value());
}

TEST(Leakage, WorkedDesignByHand) {
    // Primary 17 layers of 0.22 mm and 16 sheets of 0.03 mm: 4.22 mm; secondary 4 layers of
    // 0.69 mm and 3 sheets of 0.1 mm: 3.06 mm; 0.2 mm between them. With l_m = 0.126 m and
    // h = 0.030 m: L = 4 pi 1e-7 * 2294^2 * 0.126 * (4.22/3 + 3.06/3 + 0.2) 1e-3 / 0.030
    // = 0.0729543 H. I_1 = 147 / 2294 A, so u_x = 2 pi 50 L I_1 / 220 = 0.667578 %.
    const WorkingFigures f = computeWorkingFigures(worked(), at(25));
    ASSERT_EQ(f.leakage.size(), 1u);
    const LeakagePair& p = f.leakage[0];
    EXPECT_EQ(p.windings, (std::array<int, 2>{0, 1}));
    EXPECT_NEAR(p.inductance, 0.0729543, 5e-8);
    ASSERT_TRUE(p.reactiveVoltage.has_value());
    EXPECT_NEAR(*p.reactiveVoltage, 0.667578, 5e-7);
}

TEST(Leakage, PairsFurtherApartSeeTheWindingsBetween) {
    // 230 V with 12 V 2 A and 6 V 1 A on core 18, 1.2 T, 3 A/mm2. The builds of the three
    // windings: a0 = 0.318 * 11 + 0.065 * 10 = 4.148 mm, a1 = 0.975 * 2 + 0.1 = 2.05 mm,
    // a2 = 0.69 * 1 = 0.69 mm; 0.2 mm at each boundary; l_m = 0.146 m, h = 0.050 m, N1 = 1599.
    DesignRequest r;
    r.primaryVoltage = 230;
    r.secondaryCount = 2;
    r.secondaries[0] = {12, 2};
    r.secondaries[1] = {6, 1};
    const Evaluation e = evaluateDesign(r, {18, 1.2, 3.0, true});
    ASSERT_TRUE(e.fits()) << refusalName(e.refusal);
    const WorkingFigures f = computeWorkingFigures(e, at(25));
    ASSERT_EQ(f.leakage.size(), 3u);
    EXPECT_EQ(f.leakage[0].windings, (std::array<int, 2>{0, 1}));
    EXPECT_EQ(f.leakage[1].windings, (std::array<int, 2>{0, 2}));
    EXPECT_EQ(f.leakage[2].windings, (std::array<int, 2>{1, 2}));
    // L per mm of (a_j/3 + a_k/3 + d): 4 pi 1e-7 * 1599^2 * 0.146 / 0.050 * 1e-3 = 9.381875 mH:
    // (0, 1) 9.381875 * (4.148/3 + 2.05/3 + 0.2) = 21.25933 mH; (0, 2), with winding 1 and two
    // boundaries between, 9.381875 * (4.148/3 + 0.69/3 + 0.4 + 2.05) = 38.11543 mH; (1, 2)
    // 9.381875 * (2.05/3 + 0.69/3 + 0.2) = 10.44515 mH.
    EXPECT_NEAR(f.leakage[0].inductance, 0.02125933, 5e-9);
    EXPECT_NEAR(f.leakage[1].inductance, 0.03811543, 5e-9);
    EXPECT_NEAR(f.leakage[2].inductance, 0.01044515, 5e-9);
    // Only the primary's pairs have short-circuit voltages.
    EXPECT_TRUE(f.leakage[1].shortCircuitVoltage.has_value());
    EXPECT_FALSE(f.leakage[2].reactiveVoltage.has_value());
    EXPECT_FALSE(f.leakage[2].shortCircuitVoltage.has_value());
}

TEST(CircuitModel, WorkedDesignsMagnetizingInductanceAndCoreLossResistance) {
    // L_m = 220 / (2 pi 50 * 0.00656483) = 106.672 H; R_fe = 220^2 / 0.98560 = 49107.1 ohm.
    const WorkingFigures f = computeWorkingFigures(worked(), at(25));
    ASSERT_TRUE(f.magnetizingInductance.has_value());
    EXPECT_NEAR(*f.magnetizingInductance, 106.672, 5e-4);
    EXPECT_NEAR(f.coreLossResistance, 49107.14, 5e-2);
}

TEST(CircuitModel, NoMagnetizingInductanceWhereTheCurveIsBelowZero) {
    // At 0.15 T the curve gives a negative field (about -0.15 A/cm).
    const Evaluation e = worked(0.15, 36);
    ASSERT_LT(e.design.magnetizingField, 0);
    const WorkingFigures f = computeWorkingFigures(e, at(25));
    EXPECT_FALSE(f.magnetizingInductance.has_value());
    EXPECT_GT(f.coreLossResistance, 0);
}

TEST(WhatToOrder, WorkedDesignsWireAndCopper) {
    // 2294 * 0.126 m = 289.044 m of 0.19 mm: 289.044 * pi/4 * 0.19^2 * 8.9e-3 = 0.0729375 kg;
    // 147 * 0.126 m = 18.522 m of 0.63 mm: 0.0513865 kg (the method's centimetre, 0.01 in single
    // precision, makes the lengths 2.2e-8 of themselves shorter).
    const Evaluation e = worked();
    const WorkingFigures f = computeWorkingFigures(e, at(25));
    ASSERT_EQ(f.windingCount, 2);
    EXPECT_NEAR(f.windings[0].wireLength, 289.044, 1e-5);
    EXPECT_NEAR(f.windings[1].wireLength, 18.522, 1e-6);
    EXPECT_NEAR(f.windings[0].copperMass, 0.0729375, 5e-8);
    EXPECT_NEAR(f.windings[1].copperMass, 0.0513865, 5e-8);
    EXPECT_NEAR(f.wireLength, 307.566, 1e-5);
    EXPECT_EQ(f.copperMass, e.copperMass);
    EXPECT_NEAR(f.copperMass, 0.1243240, 5e-7);
}

}  // namespace
}  // namespace trafoc
