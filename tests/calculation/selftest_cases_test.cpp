// The shipped self-test cases against the independent reference solver:
// each case is described here a second time, from the drawing of its pipes
// (bores, C factors and equivalent lengths read off the pipe data file by
// hand, the fittings counted by the geometry rules), and the expected figures
// in qortest.ini must be that solution rounded as the self-test rounds. Then
// every case must pass when calculated by the program itself.
#include <gtest/gtest.h>

#include "core/session.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "calculation/self_test.h"
#include "core/format.h"
#include "reference_solver.h"
#include "selftest_support.h"
#include "test_network.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

namespace fs = std::filesystem;

// Bores of QORTEST.PDT, mm: type 1 (medium steel) by nominal size, type 7
// (copper) by its own size line.
const std::map<int, double> Steel = {{25, 27.3}, {32, 36.0}, {40, 41.9}, {50, 53.1}, {65, 68.9}, {80, 80.9}};
const std::map<int, double> Copper = {{28, 26.2}, {35, 32.6}, {54, 51.6}};

// Equivalent lengths of QORTEST.PDT (metres block), m: screwed elbow (row 1,
// below the welded-elbow size 65 of header line 8), welded elbow (row 2),
// tee (row 4), alarm valve (row 6).
const std::map<int, double> ScrewedElbow = {{25, 0.77}, {32, 1.00}, {40, 1.20}};
const std::map<int, double> WeldedElbow = {{65, 0.88}, {80, 1.10}};
const std::map<int, double> Tee = {{25, 1.50}, {32, 2.10}, {40, 2.40}, {65, 3.80}, {80, 4.80}};
const double AlarmValve80 = 3.90;

TPipe steel(int from, int to, int size, double length, double rise = 0) {
    TPipe p;
    p.from = from;
    p.to = to;
    p.bore = Steel.at(size);
    p.c = 120;
    p.length = length;
    p.rise = rise;
    return p;
}

THead k80(int pipe) { return THead{pipe, 80, 12, 5, 0.5}; }

TNetwork base() {
    TNetwork n;
    n.metresPerBar = 10.2; // BS EN 12845 in the design-authority table
    return n;
}

// Riser with an alarm valve, main, and two ranges of two K80 heads.
// P1 riser: 4 m + alarm valve. P2 main: an elbow at the top of the riser
// (direction 999 to 0, two pipe ends), welded at 80 mm. P3 and P5 leave the
// main's end square at a node of three ends: one tee each. The heads at the
// range nodes continue in line and add nothing.
TNetwork twoRanges(double main, double second) {
    TNetwork n = base();
    n.pipes = {steel(1, 10, 80, 4.0 + AlarmValve80, 4.0),
               steel(10, 20, 80, main + WeldedElbow.at(80)),
               steel(20, 30, 32, 3.0 + Tee.at(32)),
               steel(30, 31, 25, second),
               steel(20, 40, 32, 3.0 + Tee.at(32)),
               steel(40, 41, 25, 3.0)};
    for (int p = 3; p <= 6; ++p) n.heads.push_back(k80(p));
    return n;
}

// A ladder of two cross mains closed by P7, four heads on two spurs.
// P2: elbow (welded, 65). P3, P4: tees at the main's end. P5, P6: elbows
// (E or W to N, two ends). P7 leaves node 31 square (three ends): a tee; it
// closes the loop at node 41 across its partner P6 (270 degrees, three
// ends): a tee on P6. P9 follows P7, the last pipe that ended at node 41:
// 270 degrees at three ends, a tee.
TNetwork ladder(double main, double spur) {
    TNetwork n = base();
    n.pipes = {steel(1, 10, 65, 3.0, 3.0),
               steel(10, 20, 65, main + WeldedElbow.at(65)),
               steel(20, 30, 40, 4.0 + Tee.at(40)),
               steel(20, 40, 40, 4.0 + Tee.at(40)),
               steel(30, 31, 32, 3.0 + ScrewedElbow.at(32)),
               steel(40, 41, 32, 3.0 + ScrewedElbow.at(32) + Tee.at(32)),
               steel(31, 41, 32, 8.0 + Tee.at(32)),
               steel(31, 32, 25, spur),
               steel(41, 42, 25, 3.0 + Tee.at(25)),
               steel(32, 33, 25, 3.0),
               steel(42, 43, 25, 3.0)};
    for (int p : {8, 9, 10, 11}) n.heads.push_back(k80(p));
    return n;
}

struct Case {
    const char* file;
    TNetwork (*network)();
};

const Case Cases[] = {
    {"CASE01.QOR",
     [] {
         // One head, no fittings (a straight line north).
         TNetwork n = base();
         n.pipes = {steel(1, 10, 50, 6.15), steel(10, 20, 25, 3.0)};
         n.heads = {k80(2)};
         return n;
     }},
    {"CASE02.QOR", [] { return twoRanges(12.05, 3.65); }},
    {"CASE03.QOR", [] { return ladder(6.05, 3.15); }},
    {"CASE04.QOR",
     [] {
         TNetwork n = twoRanges(12.1, 3.0);
         n.supply = {{0, 4.5}, {300, 4.2}, {600, 3.6}, {900, 2.6}};
         return n;
     }},
    {"CASE05.QOR",
     [] {
         TNetwork n = twoRanges(12.15, 3.0);
         n.rule = 2; // "DWF": water at 998 kg/m3 and 0.95 cP, steel 0.046 mm
         return n;
     }},
    {"CASE06.QOR",
     [] {
         TNetwork n = ladder(6.1, 3.0);
         n.rule = 2;
         n.supply = {{0, 3.8}, {400, 3.6}, {800, 3.0}, {1200, 1.9}};
         n.pumpAdjustment = 2.0;
         return n;
     }},
    {"CASE07.QOR",
     [] {
         // A 300 L/min hydrant off the top of the riser: node 10 now has
         // three ends, so the main takes a tee instead of its elbow, and the
         // hydrant pipe (999 to 90) a tee as well.
         TNetwork n = twoRanges(12.05, 3.65);
         n.pipes[1].length = 12.05 + Tee.at(80);
         TPipe h = steel(10, 50, 65, 5.0 + Tee.at(65));
         h.hydrantFlow = 300;
         n.pipes.push_back(h);
         return n;
     }},
    {"CASE08.QOR",
     [] {
         // Orifice plate K 250, fixed drop 0.2 bar and 2.5 m added length on
         // the feed; two heads in line.
         TNetwork n = base();
         TPipe feed = steel(1, 10, 50, 6.25 + 2.5);
         feed.orificeK = 250;
         feed.extraDrop = 0.2;
         n.pipes = {feed, steel(10, 20, 32, 3.0), steel(20, 30, 25, 3.05)};
         n.heads = {k80(2), k80(3)};
         return n;
     }},
    {"CASE09.QOR",
     [] {
         // "DRY": C 120 becomes 100 and the fittings count 0.714 of their
         // length in every pipe.
         TNetwork n = base();
         const double f = 0.714;
         n.pipes = {steel(1, 10, 80, 4.0 + AlarmValve80 * f, 4.0),
                    steel(10, 20, 80, 12.2 + WeldedElbow.at(80) * f),
                    steel(20, 30, 32, 3.0 + Tee.at(32) * f),
                    steel(30, 31, 25, 3.1),
                    steel(20, 40, 32, 3.0 + Tee.at(32) * f),
                    steel(40, 41, 25, 3.0)};
         for (TPipe& p : n.pipes) p.c = 100;
         for (int p = 3; p <= 6; ++p) n.heads.push_back(k80(p));
         return n;
     }},
    {"CASE10.QOR",
     [] {
         // One unsized range of four K80 heads (60 L/min each), sized for at
         // most 0.8 x 6 = 4.8 m/s from 25 mm up; a size carries at most
         // 4.8 x 0.04712 x bore^2 L/min: 25 mm 168.6, 32 mm 293.1.
         // Range pipes 240, 180, 120 and 60 L/min (a little more once
         // balanced): 32, 32, 25, 25. The range turns off the main's end
         // (two ends): an elbow on its first pipe, screwed at 32 mm.
         TNetwork n = base();
         n.pipes = {steel(1, 10, 80, 4.0 + AlarmValve80, 4.0),
                    steel(10, 20, 80, 12.05 + WeldedElbow.at(80)),
                    steel(20, 30, 32, 3.0 + ScrewedElbow.at(32)),
                    steel(30, 31, 32, 3.1),
                    steel(31, 32, 25, 3.0),
                    steel(32, 33, 25, 3.0)};
         for (int p : {3, 4, 5, 6}) n.heads.push_back(k80(p));
         return n;
     }},
    {"CASE11.QOR",
     [] {
         // Copper (C 140) in a straight line; two couplings of 0.5 m
         // ("VJ=0.5" in the comments) on the feed. K57 heads need 0.7 bar
         // (47.7 L/min) rather than 5 x 9 = 45 L/min; the last head's own
         // density 6.5 gives it 58.5 L/min.
         TNetwork n = base();
         auto copper = [](int from, int to, int size, double length) {
             TPipe p;
             p.from = from;
             p.to = to;
             p.bore = Copper.at(size);
             p.c = 140;
             p.roughness = 0.0015;
             p.length = length;
             return p;
         };
         n.pipes = {copper(1, 10, 54, 5.1 + 2 * 0.5), copper(10, 20, 35, 3.0), copper(20, 30, 28, 3.1),
                    copper(30, 40, 28, 3.0)};
         n.heads = {THead{2, 57, 9, 5, 0.7}, THead{3, 57, 9, 5, 0.7}, THead{4, 57, 9, 6.5, 0.7}};
         return n;
     }},
    {"CASE12.QOR",
     [] {
         // SG 1.1: friction and head law scaled, 10.2 / 1.1 m per bar.
         // Each horizontal pipe after a riser: an elbow; each riser after a
         // pipe ending in a head: a tee (the head makes three ends).
         TNetwork n = base();
         n.fluidLine = "Antifreeze SG=1.1";
         n.sg = 1.1;
         n.pipes = {steel(1, 10, 50, 8.0, 8.0),
                    steel(10, 20, 40, 3.1 + ScrewedElbow.at(40)),
                    steel(20, 21, 32, 3.0 + Tee.at(32), 3.0),
                    steel(21, 30, 32, 3.15 + ScrewedElbow.at(32)),
                    steel(30, 31, 25, 3.0 + Tee.at(25), 3.0),
                    steel(31, 40, 25, 3.0 + ScrewedElbow.at(25))};
         // K115 at 0.35 bar: 115 x sqrt(0.35 / 1.1) = 64.9 L/min > 45.
         n.heads = {THead{2, 115, 9, 5, 0.35}, THead{4, 115, 9, 5, 0.35}, THead{6, 115, 9, 5, 0.35}};
         return n;
     }},
};

// Distance of a value from the nearest rounding boundary of its decimals.
double marginToBoundary(double v, int decimals) {
    const double scaled = v * std::pow(10.0, decimals);
    return std::fabs(scaled - std::floor(scaled) - 0.5) / std::pow(10.0, decimals);
}

std::vector<SelfTestCase> shippedList() {
    return readSelfTestIni(WitnessedSession(), (selfTestSource() / SelfTestIniName).string());
}

TEST(SelfTestCases, ExpectedFiguresAreTheReferenceSolutionRounded) {
    const std::vector<SelfTestCase> list = shippedList();
    ASSERT_EQ(list.size(), std::size(Cases));
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(Cases[i].file);
        EXPECT_EQ(list[i].fileName(), Cases[i].file);
        const RefSolution ref = referenceSolve(Cases[i].network());
        EXPECT_EQ(list[i].CheckFlow, RoundTo(ref.sourceFlow, 1)) << "reference " << ref.sourceFlow;
        EXPECT_EQ(list[i].CheckPressure, RoundTo(ref.sourcePressure, 3)) << "reference " << ref.sourcePressure;
        // Far enough from a rounding boundary that the program's balance
        // tolerance cannot round it the other way.
        EXPECT_GT(marginToBoundary(ref.sourceFlow, 1), 0.01) << ref.sourceFlow;
        EXPECT_GT(marginToBoundary(ref.sourcePressure, 3), 0.0001) << ref.sourcePressure;
    }
}

TEST(SelfTestCases, EveryShippedCasePassesWithoutAWarning) {
    SelfTestEnvironment env;
    // The cases carry their own supplies and pipe data: the user's must not
    // matter.
    env.s().WaterSupplyNames[1][0] = "Town main A";
    env.s().WaterSupplyPoints[1] = {0, 9.0, 2000, 8.0};
    env.s().IntVars[iv::SizingCriterion] = 2;
    env.s().FloatVars[fv::SizingMinSize] = 50;
    env.s().PdtFolder = env.tmp.str() + "/elsewhere/";

    fs::copy(selfTestSource(), env.tmp.path() / "cases");
    std::vector<SelfTestCase> list = shippedList();
    for (SelfTestCase& c : list) {
        SCOPED_TRACE(c.ProjectFile);
        runSelfTestCase(env.s(), (env.tmp.path() / "cases").string(), c);
        EXPECT_EQ(c.ErrorText, "");
        EXPECT_TRUE(c.passed()) << "calculated " << c.TestFlow << " L/min @ " << c.TestPressure << " bar, expected "
                                << c.CheckFlow << " @ " << c.CheckPressure;
        EXPECT_EQ(env.s().IntVars[iv::CheckWarningCount], 0) << env.s().sd[sdv::WarningsText];
    }
    EXPECT_TRUE(env.warnings.empty());
    EXPECT_TRUE(env.ui.host.messages.empty());
}

} // namespace
} // namespace qor::test
