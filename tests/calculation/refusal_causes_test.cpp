// F12 over values that make a run impossible: each is named in the one
// "Cannot calculate!" box the user meets, never an innocent pipe's size,
// length and height, and never a "Calculation Error" that names nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calculation/calc_internal.h"
#include "calculation/calculate_command.h"
#include "core/format.h"
#include "selftest_support.h"
#include "test_network.h"
#include "support/user_locale.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

namespace fs = std::filesystem;

// Example2's pipe 9 and Example3's pipe 3: short pipes off a tee, whose
// fittings outweigh their own length.
constexpr const char* Example2Pipe9 = "  30   31  40   1.500 E           1  0   1  9.000";
constexpr const char* Example3Pipe3 = "  20   25 100   3.000 E          10  0 HY  1200";
constexpr const char* Example2HeadCode = "01 15.0  80.00   0.50 K80 Pend";
constexpr const char* Example2Supply = "Example fire pump\r\n";

// What F12 showed: the refusals' texts, and every box as "[title] text".
struct Pressed {
    CalculateCommandResult result;
    std::vector<std::string> refusals;
    std::vector<std::string> boxes;
};

Pressed pressF12(SelfTestEnvironment& env) {
    env.ui.host.allowUnscripted = true;
    env.ui.host.clear();
    Pressed p;
    p.result = calculateCommand(env.s());
    for (const auto& m : env.ui.host.messages) {
        p.boxes.push_back("[" + m.title + "] " + m.text);
        if (m.title == "Cannot calculate!") p.refusals.push_back(m.text);
    }
    return p;
}

// The shipped pipe data file with the C factor of a pipe type given: the
// record that starts with `record` ("sequence,C,").
std::string pipeDataWithCFactor(const std::string& record, const std::string& c) {
    std::string text = readFile(fs::path(QOR_SOURCE_DIR) / "data" / "program" / "pipedata" / "STD_PIPE.PDT");
    const auto at = text.find("\n" + record);
    EXPECT_NE(at, std::string::npos) << record;
    if (at != std::string::npos) text.replace(at + 1, record.size(), record.substr(0, record.find(',') + 1) + c + ",");
    return text;
}

struct Case {
    const char* what;
    ShippedExample example;
    std::vector<std::string> told; // parts of the one refusal
    int shortPipe = 0;             // the pipe whose fittings outweigh its length, when the run reached it
    const char* pipeDataWarning = nullptr;
    std::vector<std::string> notTold = {"size, length and height", "sizes, lengths and heights"};
    void (*tables)(Session&) = nullptr; // what the tables hold besides the files, after the open
};

void expectRefusedOnce(const Case& c) {
    SCOPED_TRACE(c.what);
    SelfTestEnvironment env;
    Session& s = env.s();
    openShippedExample(env, c.example);
    if (c.pipeDataWarning) {
        ASSERT_EQ(env.warnings.size(), 1u);
        EXPECT_NE(env.warnings[0].find(c.pipeDataWarning), std::string::npos) << env.warnings[0];
    }
    if (c.tables) c.tables(s);
    const Pressed p = pressF12(env);
    EXPECT_TRUE(p.result.ran);
    EXPECT_EQ(p.result.outcome.end, CalcEnd::Refused);
    ASSERT_EQ(p.refusals.size(), 1u) << ::testing::PrintToString(p.boxes);
    for (const auto& box : p.boxes) EXPECT_EQ(box.find("[Calculation Error]"), std::string::npos) << box;
    const std::string& text = p.refusals[0];
    for (const std::string& part : c.told) EXPECT_NE(text.find(part), std::string::npos) << text;
    for (const std::string& part : c.notTold) EXPECT_EQ(text.find(part), std::string::npos) << text;
    EXPECT_NE(s.IntVars[iv::CalcState], 3);
    EXPECT_EQ(s.FloatVars[fv::SourceFlow], 0.0);
    if (c.shortPipe > 0) {
        const int q = c.shortPipe;
        const double own = s.net.PipeFloats(q, pf::PipeLength);
        EXPECT_GT(s.net.PipeFloats(q, pf::TotalLength) - own - s.net.PipeFloats(q, pf::AddedLength), own);
    }
}

// A K factor, a head's area or a hydrant's flow beyond any the supply can
// give, and a pipe type's C factor no friction can be calculated with, on a
// short pipe whose fittings outweigh its length: the run names the value,
// where it blamed the pipe's "size, length and height" (a friction of
// fittings was counted as the pipe's own fault) or ended in two identical
// "Calculation Error" boxes naming nothing.
TEST(F12Refusals, TheValueThatMakesTheRunImpossibleIsNamedWhateverThePipesFittings) {
    // The K factor in its column of the head code's record.
    auto headCode = [](const char* k) {
        std::string column = k;
        column.resize(7, ' ');
        return ShippedExample{"Example2.QOR", {{Example2HeadCode, "01 15.0 " + column + "  0.50 K80 Pend"}}};
    };
    const std::string theHeadAt31 = "The largest is that of the head at node 31 (pipe 9): ";
    const std::string checkTheHeads = "Check the heads' K factors, areas and densities (DD)";
    auto pipe9 = [](const std::string& line, std::string pipeData = {}) {
        return ShippedExample{"Example2.QOR", {{Example2Pipe9, line}}, {}, pipeData};
    };
    // Pipe 9 alone of pipe type 2, whose C factor is damaged.
    const std::string pipe9OfType2 = "  30   31  40   1.500 E           2  0   1  9.000";
    auto cFactor = [&](const char* c) { return pipe9(pipe9OfType2, pipeDataWithCFactor(" 2,120,", c)); };
    const std::string cOfType2 = "The Hazen Williams 'C' factor of pipe type 2 (Steel heavy EN 10255 H) in the pipe "
                                 "data file STD_PIPE.PDT is ";
    const std::string cFirstPipe = ", so the friction of its pipes cannot be calculated (the first is Pipe 9 (node "
                                   "30 to node 31)).";
    auto hydrant = [](const char* flow, bool supply = true) {
        const std::string line = std::string("  20   25 100   3.000 E          10  0 HY  ") + flow;
        ShippedExample e{"Example3.QOR", {{Example3Pipe3, line}}};
        if (!supply) e.changes.push_back({"Water\r\n0\r\nSTD_PIPE.PDT\r\nTown main - Meadow Court\r\n",
                                          "Water\r\n0\r\nSTD_PIPE.PDT\r\nNone\r\n"});
        return e;
    };
    const std::string hydrantOfPipe3 = "Pipe 3 (node 20 to node 25) has a hydrant flow (HY) of ";
    const Case cases[] = {
        {"K 65536", headCode("65536"), {theHeadAt31, "with a K factor of 65536 (head code 1)", checkTheHeads}, 9},
        {"K 1e8", headCode("1e8"), {theHeadAt31, "with a K factor of 1E+08 (head code 1)"}, 9},
        {"K 1e15", headCode("1e15"), {theHeadAt31, "with a K factor of 1E+15 (head code 1)"}, 9},
        {"K 9999999", headCode("9999999"), {theHeadAt31, "with a K factor of 9999999 (head code 1)"}, 9},
        // No head alone outruns the pump, but together they ask for ten
        // times what it gives at its largest flow.
        {"K 2000", headCode("2000"), {"The flows of the heads add up to ", "with a K factor of 2000"}, 9},
        {"the head's area 1e15", pipe9("  30   31  40   1.500 E           1  0   1  1e15"),
         {theHeadAt31, "an area of 1E+15 m2", checkTheHeads}, 9},
        {"pipe 9 of 10 m, K 65536",
         {"Example2.QOR",
          {{Example2Pipe9, "  30   31  40  10.000 E           1  0   1  9.000"},
           {Example2HeadCode, "01 15.0  65536   0.50 K80 Pend"}}},
         {theHeadAt31, "with a K factor of 65536 (head code 1)"}},
        {"HY 1e8", hydrant("1e8"), {hydrantOfPipe3 + "1E+08 L/min: check the HY of its line."}, 3},
        {"HY 1e6", hydrant("1e6"), {hydrantOfPipe3 + "1000000 L/min"}, 3},
        // Without a supply the hydrant's branch is not balanced: a flow no
        // pipe of its bore carries is the hydrant's.
        {"HY 1e8 without a supply", hydrant("1e8", false), {hydrantOfPipe3 + "1E+08 L/min"}, 3},
        {"C 0", cFactor("0"), {cOfType2 + "0" + cFirstPipe, "Give the pipe type a C factor above 0"}, 0,
         "[Error 22] Hazen Williams 'C' factor is 0"},
        {"C -120", cFactor("-120"), {cOfType2 + "-120" + cFirstPipe}, 0, "[Error 22]"},
        // The file's reader takes a text that is no number as 0, as its
        // warning says.
        {"C NaN", cFactor("NaN"), {cOfType2 + "0" + cFirstPipe}, 0, "[Error 22] Hazen Williams 'C' factor is 0"},
        // A C factor of a number, far below any material's, on Example3's
        // pipe 3 alone, which carries the hydrant's flow: the friction it
        // gives the pipe is named by it.
        {"C 1e-5", {"Example3.QOR", {{Example3Pipe3, "  20   25 100   3.000 E           9  0 HY  1200"}}, {},
                    pipeDataWithCFactor(" 9,110,", "1e-5")},
         {"Pipe 3 (node 20 to node 25) is of pipe type 9 (Ductile iron EN 545 K9 unlined), whose Hazen Williams 'C' "
          "factor in the pipe data file STD_PIPE.PDT is 1E-05: check the C factor of its pipe type."},
         3, "[Error 22]"},
    };
    for (const Case& c : cases) expectRefusedOnce(c);
}

// The terms a refusal weighs, each driving one: an orifice plate (named with
// its K, and its drop as the head law of a plate gives it), a rise, a pipe
// before the failing one, the heads' own pressures at the source, and a head
// without a head code. A figure that is no number is named so.
TEST(F12Refusals, EachTermIsWeighedAndNamedWhereItBelongs) {
    const std::vector<std::string> nowhere = {"(pipe 0)", "(head code 0)", "INF", "NAN", "inf", "nan"};
    auto example2 = [](std::vector<std::pair<std::string, std::string>> changes) {
        return ShippedExample{"Example2.QOR", std::move(changes)};
    };
    const std::string pipe1 = "   1   10 150   2.000 E           1  6";
    const std::string pipe2 = "  10   20 150   4.000 U           1  0";
    const std::string pipe3 = "  20   30 100   2.000 N           1  0";
    auto plus = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<std::string> noPipeSize = plus(nowhere, {"size, length and height"});
    const Case cases[] = {
        {"an orifice plate of K 1.5 on pipe 3", example2({{pipe3, pipe3 + " OP 1.5"}}),
         {"Pipe 3 (node 20 to node 30): the pressure at node 30 works out at ",
          "Pipe 3 (node 20 to node 30) has an orifice plate (OP) of K 1.5, a drop of ",
          " bar: check the OP of its line."},
         0, nullptr, noPipeSize},
        // Pipe 1 is far too small for the pump's flow; pipe 2 after it,
        // smaller still but shorter, is where the pressure fails.
        {"pipe 1 of 32 mm and 20 m before pipe 2 of 25 mm",
         example2({{pipe1, "   1   10  32  20.000 E           1  6"},
                   {pipe2, "  10   20  25   4.000 U           1  0"}}),
         {"Pipe 2 (node 10 to node 20): the pressure at node 20 works out at ",
          "Check the size, length and height of Pipe 1 (node 1 to node 10), and the bores of its pipe type in the pipe "
          "data file STD_PIPE.PDT."},
         0, nullptr, nowhere},
        // Pipe 1 rises 999.9 m, pipe 2 500 m more: the pump's pressure runs
        // out at pipe 2's end.
        {"pipe 1 rising 999.9 m before pipe 2 rising 500 m",
         example2({{pipe1, "   1   10 150 999.900 U           1  6"},
                   {pipe2, "  10   20 150 500.000 U           1  0"}}),
         {"Pipe 2 (node 10 to node 20): the pressure at node 20 works out at ",
          "Pipe 1 (node 1 to node 10) rises 999.9 m: check the length and direction of its line."},
         0, nullptr, noPipeSize},
        // Without a supply, heads of K 0.01 and 1E+17 m2 need a pressure
        // beyond any figure for their flows: the heads are named.
        {"heads of K 0.01, one of 1E+17 m2, without a supply",
         example2({{"Example fire pump\r\nMost Unfavourable", "None\r\nMost Unfavourable"},
                   {Example2HeadCode, "01 15.0 0.01     0.50 K80 Pend"},
                   {Example2Pipe9, "  30   31  40   1.500 E           1  0   1  1e17"}}),
         {"The source pressure works out at ", "The flows of the heads add up to ",
          "The largest is that of the head at node 31 (pipe 9): ", "with a K factor of 0.01 (head code 1), an area of "
          "1E+17 m2"},
         0, nullptr, noPipeSize},
        // An added building's device has no head code.
        {"an added building of 1E+08 L/min at node 130",
         example2({{"  34  130  40   1.500 E           1  0",
                    "  34  130  40   1.500 E           1  0 AB 1e8 0.5 10"}}),
         {"The largest is that of the head at node 130 (pipe 13): ", "with a K factor of "}, 0, nullptr,
         plus(noPipeSize, {"(head code"})},
        // A C factor the tables hold as no number, or beyond any figure.
        {"C of no number in the tables", example2({}), {"pipe type 1 (Steel medium EN 10255 M) in the pipe data file "
                                                        "STD_PIPE.PDT is no number, so the friction"},
         0, nullptr, noPipeSize,
         [](Session& s) { s.pipeData.PipeMaterialTable[1][pmt::HazenC] = std::nan(""); }},
        {"C of -inf in the tables", example2({}), {"pipe type 1 (Steel medium EN 10255 M) in the pipe data file "
                                                   "STD_PIPE.PDT is no number, so the friction"},
         0, nullptr, noPipeSize,
         [](Session& s) { s.pipeData.PipeMaterialTable[1][pmt::HazenC] = -HUGE_VAL; }},
        {"C of 1e300 in the tables", example2({}), {"STD_PIPE.PDT is 1E+300, so the friction"}, 0, nullptr, noPipeSize,
         [](Session& s) { s.pipeData.PipeMaterialTable[1][pmt::HazenC] = 1e300; }},
    };
    for (const Case& c : cases) expectRefusedOnce(c);
}

// The plate's drop shown is the head law of the plate at the pipe's flow:
// sg × (Q / K)².
TEST(F12Refusals, AnOrificePlatesDropIsItsOwnAtThePipesFlow) {
    SelfTestEnvironment env;
    openShippedExample(env, {"Example2.QOR", {{"  20   30 100   2.000 N           1  0",
                                              "  20   30 100   2.000 N           1  0 OP 1.5"}}});
    const Pressed p = pressF12(env);
    ASSERT_EQ(p.refusals.size(), 1u);
    const std::string lead = "a drop of ";
    const auto at = p.refusals[0].find(lead);
    ASSERT_NE(at, std::string::npos) << p.refusals[0];
    const double shown = cStrtod(p.refusals[0].substr(at + lead.size()));
    const double q = env.s().net.PipeFloats(3, pf::PipeFlow);
    EXPECT_GT(shown, 100);
    EXPECT_NEAR(shown, (q / 1.5) * (q / 1.5), shown * 1e-6);
}

// The weighing of a refusal, on a small tree whose figures are set by hand:
// pipe 1 from the source to node 10, pipe 2 on to node 20 (where the
// pressure fails), pipe 3 off the way to node 30; a head at nodes 20 and 30.
// Each case gives one term the lead and names what the words must blame.
struct Weighing {
    std::unique_ptr<WitnessedSession> s = newCalcSession();
    std::unique_ptr<CalcRun> run;
    Weighing() {
        TNetwork n;
        n.pipes = {pipeOf(1, 10, 50, 10), pipeOf(10, 20, 50, 10), pipeOf(10, 30, 50, 10)};
        n.heads = {THead{2}, THead{3}};
        loadNetwork(*s, n);
        s->FloatVars[fv::FluidSg] = 1;
        run = std::make_unique<CalcRun>(*s, calcmode::Interactive);
        for (int h : {1, 2}) run->operatingHeads.push_back({h, h + 1, 0.0});
        auto& net = s->net;
        // Every pipe: its own length, 60 L/min, 0.2 bar of friction.
        for (int p = 1; p <= 3; ++p) {
            net.PipeFloats(p, pf::TotalLength) = net.PipeFloats(p, pf::PipeLength);
            net.PipeFloats(p, pf::PipeFlow) = 60;
            net.PipeFloats(p, pf::FrictionDrop) = 0.2;
        }
        for (int h : {1, 2}) net.HeadFloats(h, hf::HeadPressure) = 0.5;
    }
    double& pipe(int p, int column) { return s->net.PipeFloats(p, column); }
};

TEST(F12Refusals, EachTermIsWeighedByTheRulesTheWordsPromise) {
    const std::string pipe1 = "Pipe 1 (node 1 to node 10)";
    const std::string sizeOfPipe1 = "Check the size, length and height of " + pipe1;
    const std::string sizeOfTheFailingPipe = "Check the pipe's size, length and height";
    const std::string theHeads = "The flows of the heads add up to ";
    struct Case {
        const char* what;
        std::function<void(Weighing&)> set;
        int failingPipe;
        std::string told;
    };
    const Case cases[] = {
        // The C factor of the pipe's type: below 90 it is blamed, at 90 the
        // pipe itself is.
        {"C 85", [](Weighing& w) {
             w.pipe(1, pf::FrictionDrop) = 150;
             w.s->pipeData.PipeMaterialTable[1][pmt::HazenC] = 85;
         }, 2, pipe1 + " is of pipe type 1, whose Hazen Williams 'C' factor in the pipe data file is 85: check the C "
                       "factor of its pipe type."},
        {"C 90", [](Weighing& w) {
             w.pipe(1, pf::FrictionDrop) = 150;
             w.s->pipeData.PipeMaterialTable[1][pmt::HazenC] = 90;
         }, 2, sizeOfPipe1},
        // An added length above the pipe's own is blamed; one below it is
        // part of the pipe.
        {"AL 12 m on a pipe of 10 m", [](Weighing& w) {
             w.pipe(1, pf::FrictionDrop) = 150;
             w.pipe(1, pf::AddedLength) = 12;
             w.pipe(1, pf::TotalLength) = 22;
         }, 2, pipe1 + " has an added length (AL) of 12 m: check the AL of its line."},
        {"AL 8 m on a pipe of 10 m", [](Weighing& w) {
             w.pipe(1, pf::FrictionDrop) = 150;
             w.pipe(1, pf::AddedLength) = 8;
             w.pipe(1, pf::TotalLength) = 18;
         }, 2, sizeOfPipe1},
        // A drop gives pressure: however far, it is never what drove the
        // pressure down.
        {"pipe 1 dropping 900 m", [](Weighing& w) {
             w.pipe(1, pf::StaticHead) = -900;
             w.pipe(2, pf::FrictionDrop) = 50;
         }, 2, sizeOfTheFailingPipe},
        {"pipe 1 rising 900 m", [](Weighing& w) {
             w.pipe(1, pf::StaticHead) = 900;
             w.pipe(2, pf::FrictionDrop) = 50;
         }, 2, pipe1 + " rises 900 m: check the length and direction of its line."},
        // Only the pipes on the way to the failing pressure take from it.
        {"pipe 3 off the way", [](Weighing& w) {
             w.pipe(3, pf::FrictionDrop) = 1000;
             w.pipe(3, pf::ExtraDrop) = 1000;
             w.pipe(2, pf::FrictionDrop) = 50;
         }, 2, sizeOfTheFailingPipe},
        // The heads' own pressures weigh at the source, and only there.
        {"the heads at the source", [](Weighing& w) {
             w.s->net.HeadFloats(2, hf::HeadPressure) = 5000;
             w.pipe(2, pf::FrictionDrop) = 50;
         }, 0, theHeads},
        {"the heads beyond the failing pipe", [](Weighing& w) {
             w.s->net.HeadFloats(1, hf::HeadPressure) = 5000;
             w.pipe(2, pf::FrictionDrop) = 50;
         }, 2, sizeOfTheFailingPipe},
        // Heads and a hydrant on the last pipe ask for more than the supply
        // gives at its largest flow: the hydrant's is the larger demand.
        {"a hydrant on the last pipe", [](Weighing& w) {
             w.pipe(3, pf::HydrantFlow) = 1000;
             w.pipe(1, pf::FrictionDrop) = 150;
             w.run->SupplyInUse = 1;
             w.s->WaterSupplyPoints[1] = {0, 3, 100, 2};
         }, 2, "Pipe 3 (node 10 to node 30) has a hydrant flow (HY) of 1000 L/min: check the HY of its line."},
        // A stored curve that the run does not use asks nothing of the heads.
        {"a curve not in use", [](Weighing& w) {
             w.pipe(1, pf::FrictionDrop) = 150;
             w.run->SupplyInUse = 0;
             w.s->WaterSupplyPoints[1] = {0, 3, 10, 2};
         }, 2, sizeOfPipe1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Weighing w;
        c.set(w);
        const std::string text = calc::causeText(*w.run, c.failingPipe, -150);
        EXPECT_NE(text.find(c.told), std::string::npos) << text;
        EXPECT_EQ(text.find("rises -"), std::string::npos) << text;
    }
}

// Where a head is, and a figure, as a refusal writes them.
TEST(F12Refusals, AHeadWithoutItsPipeIsNamedByItsRowAndNoNumberAsSuch) {
    auto s = newCalcSession();
    TNetwork n;
    n.pipes = {pipeOf(1, 10, 50, 3), pipeOf(10, 20, 50, 3)};
    n.heads = {THead{2}};
    loadNetwork(*s, n);
    CalcRun run(*s, calcmode::Interactive);
    EXPECT_EQ(calc::headPlace(run, 1), "node 20 (pipe 2)");
    for (const double pipe : {0.0, -1.0, 3.0, std::nan("")}) {
        s->net.HeadFloats(1, hf::HeadPipe) = pipe;
        EXPECT_EQ(calc::headPlace(run, 1), "row 1") << pipe;
    }
    for (const double v : {std::nan(""), HUGE_VAL, -HUGE_VAL}) EXPECT_EQ(calc::shownFigure(v), "no number");
    EXPECT_EQ(calc::shownFigure(1e300), "1E+300");
    EXPECT_EQ(calc::shownFigure(65536), "65536");
}

} // namespace
} // namespace qor::test
