// The slope rules at their edges: each row a pipe read after a steep one (or
// a steep one after a sloping one), with whether the rule holds, the nodes
// worked out by hand from the run and rise each pipe then has.
#include <gtest/gtest.h>

#include <cmath>

#include "checker_project.h"
#include "support/header_lines_in.h"

namespace qor::test {
namespace {

const double Rad = 3.1415926 / 180;

// Run and rise of a stored length at its slope: beyond 45 degrees the
// length is the rise.
struct RunRise {
    double run, rise;
};
RunRise stored(double length, double slope) {
    if (std::fabs(slope) > 45) return {length * std::tan((90 - std::fabs(slope)) * Rad), slope > 0 ? length : -length};
    return {length, length * std::tan(slope * Rad)};
}

struct Point {
    double x, y, z;
};
Point along(Point from, double direction, RunRise r) {
    return {from.x + r.run * std::sin(direction * Rad), from.y + r.run * std::cos(direction * Rad), from.z + r.rise};
}

// Where the reading put a pipe's end node, the source at the origin.
Point endOf(CheckerProject& pr, int pipe) {
    const NetworkTables& n = pr.n();
    return {n.PipeFloats(pipe, pf::EndNodeX) - n.PipeFloats(0, pf::EndNodeX),
            n.PipeFloats(pipe, pf::EndNodeY) - n.PipeFloats(0, pf::EndNodeY),
            n.PipeFloats(pipe, pf::EndNodeZ) - n.PipeFloats(0, pf::EndNodeZ)};
}

void expectAt(const Point& got, const Point& want, const char* node) {
    EXPECT_NEAR(got.x, want.x, 1e-6) << node;
    EXPECT_NEAR(got.y, want.y, 1e-6) << node;
    EXPECT_NEAR(got.z, want.z, 1e-6) << node;
}

// What the rules do with the second pipe: nothing; its run grows by the
// first pipe's rise times tan(its slope) (A and B); or, under "+WR", the
// first pipe's run grows by the second's rise times tan(the first's slope)
// so that its end meets the steep pipe (C).
enum class Rule { None, RunGrows, FirstMoves };

struct Row {
    const char* tags;
    double dir1, slope1, len1;
    double dir2, slope2, len2;
    Rule rule;
    const char* why;
};

// Pipes 10-20 and 20-30, both 25 mm, written with their direction as "*"
// and slope, so each row gives the figures it is about.
TEST(SlopeRules, EachRuleHoldsWithinItsWindowAndNowhereElse) {
    const Row rows[] = {
        // A: turning back after a steep pipe, the slopes adding to between 89 and 91.
        {"", 90, 60, 2, 270, 30, 3, Rule::RunGrows, "A: 60 + 30"},
        {"", 90, 60.5, 2, 270, 30, 3, Rule::RunGrows, "A: 90.5 lies within"},
        {"", 90, 61, 2, 270, 30, 3, Rule::None, "A: 91 lies outside"},
        {"", 90, 59, 2, 270, 30, 3, Rule::None, "A: 89 lies outside"},
        {"", 90, 80, 2, 270, 30, 3, Rule::None, "A: 110 lies outside"},
        {"", 90.6, 60, 2, 270, 30, 3, Rule::RunGrows, "A: -179.4 rounds down to -180"},
        {"", 89.6, 60, 2, 270, 30, 3, Rule::None, "A: -180.4 rounds down to -181"},
        {"", 90, 40, 2, 270, 50, 3, Rule::None, "A: the pipe before is not steep"},
        // B: going on the same way, rising, the slopes' whole degrees adding to 90.
        {"", 90, 60, 2, 90, 30, 3, Rule::RunGrows, "B: 60 + 30"},
        {"", 90, 60, 2, 90, 30.6, 3, Rule::RunGrows, "B: 90.6 rounds down to 90"},
        {"", 90, 60, 2, 90, 29.6, 3, Rule::None, "B: 89.6 rounds down to 89"},
        {"", 90, 60, 2, 90, -30, 3, Rule::None, "B: falling"},
        {"", 90, -60, 2, 90, -30, 3, Rule::None, "B: falling after a drop"},
        {"", 90.6, 60, 2, 90, 30, 3, Rule::RunGrows, "B: 0.6 rounds down to 0"},
        {"", 89.4, 60, 2, 90, 30, 3, Rule::None, "B: -0.6 rounds down to -1"},
        {"", 0.4, 60, 2, 359.8, 30, 3, Rule::RunGrows, "B: 0.6 round the circle past north"},
        {"", 359.6, 60, 2, 0.2, 30, 3, Rule::None, "B: -0.6 round the circle past north"},
        // "-LC" switches A and B off, whatever its letters' case.
        {"-LC", 90, 60, 2, 90, 30, 3, Rule::None, "B under -LC"},
        {"-lc", 90, 60, 2, 90, 30, 3, Rule::None, "B under -lc"},
        {"-Lc", 90, 60, 2, 270, 30, 3, Rule::None, "A under -Lc"},
        // C ("+WR"): a steep pipe after a sloping one moves that one's end.
        {"+WR", 90, -30, 3, 90, 60, 2, Rule::FirstMoves, "C: climbing out of a fall"},
        {"+wr", 90, -30, 3, 90, 60, 2, Rule::FirstMoves, "C: +wr"},
        {"+Wr", 90, 30, 3, 270, -60, 2, Rule::FirstMoves, "C: dropping back from a rise"},
        {"+WR", 90, 30, 3, 270, -60.5, 2, Rule::FirstMoves, "C: 90.5 lies within"},
        {"+WR", 270, 30, 3, 90, -60, 2, Rule::FirstMoves, "C: dropping back from a rise, west then east"},
        {"+WR", 359.5, -30, 3, 0.3, 60, 2, Rule::FirstMoves, "C: climbing out of a fall, past north"},
        {"+WR", 90, 30, 3, 270, -61, 2, Rule::None, "C: 91 lies outside"},
        {"+WR", 90, 30, 3, 270, -70, 2, Rule::None, "C: 100 lies outside"},
        {"+WR", 90, 29, 3, 270, -60, 2, Rule::None, "C: 89 lies outside"},
        {"+WR", 90, 30, 3, 90, 60, 2, Rule::None, "C: climbing on after a rise"},
        {"", 90, -30, 3, 90, 60, 2, Rule::None, "C without +WR"},
        {"+wr -lc", 90, -30, 3, 90, 60, 2, Rule::None, "C under -lc"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.why) + " [" + r.tags + "]");
        CheckerProject pr;
        qor::test::storeAsRead(pr.s(), hl::InstallationNumbers, r.tags);
        char l1[80], l2[80];
        std::snprintf(l1, sizeof l1, "10 20 25 %g *%g@%g", r.len1, r.dir1, r.slope1);
        std::snprintf(l2, sizeof l2, "20 30 25 %g *%g@%g", r.len2, r.dir2, r.slope2);
        pr.lines({l1, l2});
        pr.readOnly();
        RunRise first = stored(r.len1, r.slope1), second = stored(r.len2, r.slope2);
        if (r.rule == Rule::RunGrows) {
            second.run += first.rise * std::tan(r.slope2 * Rad);
            second.rise = second.run * std::tan(r.slope2 * Rad);
        } else if (r.rule == Rule::FirstMoves) {
            first.run += second.rise * std::tan(r.slope1 * Rad);
            first.rise = first.run * std::tan(r.slope1 * Rad);
        }
        const Point node20 = along({0, 0, 0}, r.dir1, first);
        expectAt(endOf(pr, 1), node20, "node 20");
        expectAt(endOf(pr, 2), along(node20, r.dir2, second), "node 30");
    }
}

// A steep rise and a pipe turning back from it, slopes adding to 110: the
// turn is no right angle, so node 30 lies 3 m back west of node 20 at 30
// degrees, where a window opened above 89 put it 0.67 m higher.
TEST(SlopeRules, APipeTurningBackFromASteepOneOutsideTheWindowKeepsItsRun) {
    CheckerProject pr;
    pr.lines({"10 20 25 2 E@80", "20 30 25 3 W@30"});
    pr.readOnly();
    const Point node30 = endOf(pr, 2);
    EXPECT_NEAR(node30.x, -2.647, 5e-4);
    EXPECT_NEAR(node30.z, 3.732, 5e-4);
}

// Rule A holds only for a pipe starting where the steep pipe ends: one
// turning back from the steep pipe's start keeps its run.
TEST(SlopeRules, TurningBackHoldsOnlyAtTheSteepPipesEnd) {
    CheckerProject pr;
    pr.lines({"1 10 25 1 N", "10 20 25 2 E@60", "10 30 25 3 W@30"});
    pr.readOnly();
    ASSERT_TRUE(pr.shown.empty()) << pr.shown.front().problem;
    const Point node10 = endOf(pr, 1);
    expectAt(endOf(pr, 3), along(node10, 270, stored(3, 30)), "node 30");
}

} // namespace
} // namespace qor::test
