#include <gtest/gtest.h>

#include "checker/pipe_line.h"
#include "core/format.h"
#include "checker/node_places.h"
#include "pipe_project.h"
#include "pipedialogs/break_pipe.h"
#include "pipedialogs/kept_direction.h"
#include "platform/numbers.h"
#include "support/header_lines_in.h"

namespace qor::test {
namespace {

// 1 -> 100 -> 110 (a head) -> 120.
const std::vector<std::string> kNet = {
    "   1  100  80   3.000 E           1  0",
    " 100  110  50  12.000 N           1  0   1  9.000",
    " 110  120  50   4.000 E           1  0",
};

class BreakPipe : public ::testing::Test {
protected:
    BreakPipe() : p(kNet) {}
    BreakForm pick(int pipe) {
        p.s().IntVars[iv::SelectedPipe] = pipe;
        return loadBreakPipe(p.s());
    }
    PipeProject p;
};

TEST_F(BreakPipe, FormAndFractionButtons) {
    Session& s = p.s();
    const BreakForm f = pick(2);
    EXPECT_EQ(f.caption, "Break pipe command");
    EXPECT_EQ(f.startNode, "100");
    EXPECT_EQ(f.endNode, " 110");
    EXPECT_EQ(f.pipeType, " 50 mm of Medium steel");
    EXPECT_EQ(f.pipeInfo, "Horizontal length = 12.000 m\r\nDirection =   0.0 deg from N  @    0.0 deg");
    EXPECT_EQ(f.newNode, "130") << "highest node 120 + step 10";
    EXPECT_TRUE(f.thirdsEnabled);
    EXPECT_EQ(breakFractionText(s, 1.0 / 3), "4");
    EXPECT_EQ(breakFractionText(s, 0.5), "6");
    EXPECT_EQ(breakFractionText(s, 2.0 / 3), "8");

    struct Case { double length; const char* third; const char* half; const char* twoThirds; bool thirds; };
    const Case cases[] = {{10, "3.333", "5", "6.667", true}, {0.8, "0.267", "0.4", "0.533", false},
                          {1.0, "0.333", "0.5", "0.667", true}, {0, "", "", "", false}};
    for (const Case& c : cases) {
        s.net.PipeFloats(2, pf::HorizontalLength) = c.length;
        EXPECT_EQ(pick(2).thirdsEnabled, c.thirds) << c.length;
        EXPECT_EQ(breakFractionText(s, 1.0 / 3), c.third) << c.length;
        EXPECT_EQ(breakFractionText(s, 0.5), c.half) << c.length;
        EXPECT_EQ(breakFractionText(s, 2.0 / 3), c.twoThirds) << c.length;
    }
}

TEST_F(BreakPipe, VerticalPipesSayWhichWay) {
    PipeProject q({"   1  100  80   3.000 E           1  0", " 100  110  50   2.500 U           1  0",
                   " 110  111  50   1.000 D           1  0"});
    q.s().IntVars[iv::SelectedPipe] = 2;
    EXPECT_EQ(loadBreakPipe(q.s()).pipeInfo, "Vertical length =  2.500 m\r\nUPWARDS");
    q.s().IntVars[iv::SelectedPipe] = 3;
    EXPECT_EQ(loadBreakPipe(q.s()).pipeInfo, "Vertical length =  1.000 m\r\nDOWNWARDS");
    q.s().IntVars[iv::SelectedPipe] = 2;
    ASSERT_EQ(commitBreakPipe(q.s(), "105", "1"), BreakOutcome::Broken);
    EXPECT_DOUBLE_EQ(q.n().PipeFloats(2, pf::Direction), 999);
    EXPECT_DOUBLE_EQ(q.n().PipeFloats(3, pf::Direction), 999) << "both parts stay upward";
    EXPECT_NEAR(q.n().PipeFloats(3, pf::HorizontalLength), 1.5, 1e-6);
}

TEST_F(BreakPipe, MiddleBreakShiftsLaterLinesAndMovesTheHead) {
    Session& s = p.s();
    pick(2);
    s.IntVars[iv::CommandMode] = 2;
    const std::string last = p.line(21);
    const int viewModes = p.app.viewModes;
    bool unloaded = false;
    ASSERT_EQ(commitBreakPipe(s, "105", "4", [&] { unloaded = true; }), BreakOutcome::Broken);
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(p.line(19), kNet[0]);
    EXPECT_EQ(p.line(20), " 100  105  50   4.000 N           1  0");
    EXPECT_EQ(p.line(21), " 105  110  50   8.000 N           1  0   1  9.000");
    EXPECT_EQ(p.line(22), last);
    EXPECT_EQ(p.line(23), "END");
    EXPECT_EQ(s.IntVars[iv::LastProjectLine], 23);
    EXPECT_EQ(s.IntVars[iv::PipeCount], 4);
    EXPECT_EQ(s.IntVars[iv::HeadCount], 1);
    EXPECT_EQ(s.net.PipeInts(2, pi::HeadRow), 0);
    EXPECT_GT(s.net.PipeInts(3, pi::HeadRow), 0);
    EXPECT_EQ(s.net.PipeInts(3, pi::GroupSelected), 1);
    EXPECT_EQ(s.sd[sdv::OperationLabel], "Pipe 100 to  110 broken in two");
    EXPECT_EQ(s.undo.UndoSlotLabels[std::size_t(s.undo.cver)].rfind("Pipe 100 to  110 broken in two at ", 0), 0u);
    EXPECT_EQ(s.IntVars[iv::DataChanged], 1);
    EXPECT_EQ(s.IntVars[iv::SaveWithoutPrompt], 0);
    EXPECT_GT(p.app.viewModes, viewModes) << "the break ends in view mode";
}

TEST_F(BreakPipe, RefusalsAndEmptyEntriesChangeNothing) {
    Session& s = p.s();
    pick(2);
    const auto lines = s.ProjectLines;
    struct Case { const char* node; const char* length; BreakOutcome outcome; const char* title; };
    const Case cases[] = {
        {"100", "4", BreakOutcome::NodeUsed, "Node number 100 has already been used"}, // the pipe's own start
        {"110", "4", BreakOutcome::NodeUsed, "Node number 110 has already been used"}, // its own end
        {"1", "4", BreakOutcome::NodeUsed, "Node number 1 has already been used"},
        {"105", "12", BreakOutcome::LengthRefused, "Error with pipe length"},       // equal, by Enter
        {"105", "11.9999", BreakOutcome::LengthRefused, "Error with pipe length"},  // stored as 12.000
        {"105", "30", BreakOutcome::LengthRefused, "Error with pipe length"},
        {"", "4", BreakOutcome::Closed, nullptr},
        {"0", "4", BreakOutcome::Closed, nullptr},
        {"105", "", BreakOutcome::Closed, nullptr},
        {"105", "0.0004", BreakOutcome::Closed, nullptr},
    };
    for (const Case& c : cases) {
        p.ui.host.clear();
        bool unloaded = false;
        EXPECT_EQ(commitBreakPipe(s, c.node, c.length, [&] { unloaded = true; }), c.outcome) << c.node << " " << c.length;
        EXPECT_EQ(unloaded, c.outcome == BreakOutcome::Closed) << c.node << " " << c.length;
        if (c.title) {
            ASSERT_EQ(p.ui.host.messages.size(), 1u) << c.node;
            EXPECT_EQ(p.ui.host.messages[0].title, c.title);
        } else {
            EXPECT_TRUE(p.ui.host.messages.empty());
        }
        EXPECT_EQ(s.ProjectLines, lines) << c.node << " " << c.length;
        EXPECT_EQ(s.IntVars[iv::PipeCount], 3);
    }
    EXPECT_EQ(p.ui.host.messages.size(), 0u);
    EXPECT_EQ(commitBreakPipe(s, "105", "11.99"), BreakOutcome::Broken);
}

TEST_F(BreakPipe, LengthCheckOfTheBox) {
    Session& s = p.s();
    pick(2);
    EXPECT_FALSE(breakLengthRefusal(s, "11.99"));
    EXPECT_FALSE(breakLengthRefusal(s, ""));
    auto m = breakLengthRefusal(s, "12");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->text, "The break length cannot be longer that the pipe");
    EXPECT_EQ(m->icon, MsgIcon::Exclamation);
    // Far longer than any pipe, beyond what three decimals can be rounded to.
    EXPECT_TRUE(breakLengthRefusal(s, "1e30"));
}

TEST_F(BreakPipe, NodeBoxClampAndKeyFilters) {
    struct Case { const char* text; const char* shown; bool limited; };
    const Case cases[] = {{"0", "1", true}, {"", "1", true}, {"-5", "1", true}, {"12000", "9999", true},
                          {"125", "125", false}, {"12.5", "13", false}, {"9999", "9999", false}};
    for (const Case& c : cases) {
        const BreakNodeLeave r = leaveBreakNode(c.text);
        EXPECT_EQ(r.text, c.shown) << c.text;
        EXPECT_EQ(r.limited, c.limited) << c.text;
    }
    EXPECT_EQ(filterBreakNodeKey(','), '.');
    EXPECT_EQ(filterBreakNodeKey('x'), 'x');
    std::string kept;
    for (char k : std::string("1,5 -/a.9")) {
        if (int r = filterBreakLengthKey(k)) kept += char(r);
    }
    EXPECT_EQ(kept, "1.5 .9");
    EXPECT_EQ(filterBreakLengthKey(8), 8);
}

TEST_F(BreakPipe, HydrantAndOutputDeviceGoWithTheEndNode) {
    PipeProject q({"   1  100  80   3.000 E           1  0", " 100  110  50  10.000 N           1  0 HY  500",
                   " 100  130  50  10.000 E           1  0 AB   120  1.200    9.5"});
    Session& s = q.s();
    s.IntVars[iv::SelectedPipe] = 2;
    ASSERT_EQ(commitBreakPipe(s, "105", "4"), BreakOutcome::Broken);
    EXPECT_DOUBLE_EQ(q.n().PipeFloats(2, pf::HydrantFlow), 0);
    EXPECT_NEAR(q.n().PipeFloats(3, pf::HydrantFlow), 500, 1e-6);
    EXPECT_EQ(q.n().PipeInts(3, pi::EndNode), 110);
    s.IntVars[iv::SelectedPipe] = 4;
    ASSERT_EQ(commitBreakPipe(s, "125", "6"), BreakOutcome::Broken);
    EXPECT_DOUBLE_EQ(q.n().PipeFloats(4, pf::AbFlow), 0);
    EXPECT_NEAR(q.n().PipeFloats(5, pf::AbFlow), 120, 1e-6);
    EXPECT_EQ(q.n().PipeInts(5, pi::EndNode), 130);
    EXPECT_EQ(s.IntVars[iv::HeadCount], 1) << "the device's record sits at node 130";
    EXPECT_EQ(q.n().PipeInts(5, pi::HeadRow), 1);
}

TEST_F(BreakPipe, LastPipeAndNewNetworkGiveTheSameLines) {
    // Read from a file: LastProjectLine names "END".
    Session& s = p.s();
    pick(3);
    ASSERT_EQ(commitBreakPipe(s, "115", "1.5"), BreakOutcome::Broken);
    EXPECT_EQ(p.line(21), " 110  115  50   1.500 E           1  0");
    EXPECT_EQ(p.line(22), " 115  120  50   2.500 E           1  0");
    EXPECT_EQ(p.line(23), "END");

    // Entered from new: LastProjectLine names the last pipe line.
    PipeProject q(kNet);
    q.s().IntVars[iv::LastProjectLine] = 21;
    q.s().IntVars[iv::SelectedPipe] = 3;
    ASSERT_EQ(commitBreakPipe(q.s(), "115", "1.5"), BreakOutcome::Broken);
    for (int i = 19; i <= 23; ++i) EXPECT_EQ(q.line(i), p.line(i)) << i;

    // No "END" after the pipes (the project data window's Apply): none is overwritten.
    PipeProject r(kNet);
    r.putLine(22, "");
    r.s().IntVars[iv::LastProjectLine] = 21;
    r.s().IntVars[iv::SelectedPipe] = 2;
    ASSERT_EQ(commitBreakPipe(r.s(), "105", "4"), BreakOutcome::Broken);
    EXPECT_EQ(r.line(22), kNet[2]);
    EXPECT_EQ(r.line(23), "END");
}

TEST_F(BreakPipe, RefusedAtTheProjectsLimits) {
    Session& s = p.s();
    pick(2);
    const auto lines = s.ProjectLines;
    s.net.MaxPipes = 3;
    EXPECT_EQ(commitBreakPipe(s, "105", "4"), BreakOutcome::ProjectFull);
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_EQ(p.ui.host.messages[0].title, "Project limit");
    EXPECT_EQ(s.ProjectLines, lines);
    EXPECT_EQ(s.net.PipeInts(2, pi::EndNode), 110);
}

// A pipe read after a steep one at a right angle to it has its run measured
// from the steep pipe's foot, and under "+WR" a sloping pipe read before a
// steep one at a right angle to it is moved by the steep pipe's rise: broken
// anywhere, the steep pipe's pieces and the pipes either side keep every
// node where it was, and the check says nothing.
TEST(BreakSteepPipe, EveryNodeStaysWhereItWas) {
    const std::vector<std::string> turningBack = {
        "   1   10  80   2.000 E           1  0",
        "  10   20  50   1.023 W@68.00     1  0",
        "  20   30  50   2.000 E@22.00     1  0   1  9.000"};
    // The same going on to node 40, and a second way there that closes a loop.
    const auto closingALoop = [](std::vector<std::string> lines) {
        lines.back() = lines.back().substr(0, lines.back().find(" 0   1  9.000") + 2);
        lines.insert(lines.end(), {"  30   40  50   3.000 N           1  0   1  9.000",
                                   "  20   60  50   3.000 N           1  0", "  60   40  50   2.413 E@22.00     1  0"});
        return lines;
    };
    // Climbing out of a fall: under "+WR" the fall is moved to the climb's foot.
    const std::vector<std::string> outOfAFall = {
        "   1   10  80   2.000 W@-22.00    1  0",
        "  10   20  50   1.023 W@68.00     1  0",
        "  20   30  50   2.000 E@22.00     1  0   1  9.000"};
    // Upright, written with a slope: it rises by its run at that slope.
    const std::vector<std::string> upright = {
        "   1   10  80   2.000 E           1  0",
        "  10   20  50   1.023 U@68.00     1  0",
        "  20   30  50   2.000 U@22.00     1  0   1  9.000"};
    const struct {
        const char* name;
        std::vector<std::string> lines;
        int pipe; // the steep one
    } nets[] = {
        {"turning back", turningBack, 2},
        {"turning back, closing a loop", closingALoop(turningBack), 2},
        {"going on rising",
         {"   1   10  80   2.000 E           1  0", "  10   20  50   1.023 E@68.00     1  0",
          "  20   30  50   2.000 E@22.00     1  0   1  9.000"},
         2},
        {"going on after a steep drop",
         {"   1   10  80   2.000 E           1  0", "  10   20  50   1.500 E@-68.00    1  0",
          "  20   30  50   2.000 E@22.00     1  0   1  9.000"},
         2},
        {"turning back at 50 degrees",
         {"   1   10  80   2.000 E           1  0", "  10   20  50   2.750 S@50.00     1  0",
          "  20   30  50   6.000 N@40.00     1  0   1  9.000"},
         2},
        {"climbing out of a fall, turning back", outOfAFall, 2},
        {"climbing out of a fall, closing a loop", closingALoop(outOfAFall), 2},
        {"climbing out of a fall at 50 degrees",
         {"   1   10  80   4.000 S@-40.00    1  0", "  10   20  50   2.750 S@50.00     1  0",
          "  20   30  50   6.000 N@40.00     1  0   1  9.000"},
         2},
        {"dropping back, going on rising",
         {"   1   10  80   2.000 E@22.00     1  0", "  10   20  50   1.500 W@-68.00    1  0",
          "  20   30  50   2.000 W@22.00     1  0   1  9.000"},
         2},
        {"dropping back out of a fall",
         {"   1   10  80   2.000 E@-22.00    1  0", "  10   20  50   1.500 W@-68.00    1  0",
          "  20   30  50   2.000 W@22.00     1  0   1  9.000"},
         2},
        {"climbing out of a fall that turned back from a climb",
         {"   1   10  80   1.000 N@68.00     1  0", "  10   20  50   2.000 S@-22.00    1  0",
          "  20   30  50   1.023 S@68.00     1  0", "  30   40  50   2.000 N@22.00     1  0   1  9.000"},
         3},
        {"upright, going on upright", upright, 2},
    };
    for (const char* tags : {"", "+WR"})
        for (const auto& net : nets)
            for (const double fraction : {1.0 / 3, 0.5, 2.0 / 3, 0.1, 0.95}) {
                PipeProject p(net.lines);
                Session& s = p.s();
                qor::test::storeAsRead(s, hl::InstallationNumbers, tags);
                s.ErrorsShown = 0;
                // Read again under the tags.
                p.check();
                const int start = s.net.PipeInts(net.pipe, pi::StartNode);
                const int end = s.net.PipeInts(net.pipe, pi::EndNode);
                const double length = RoundTo(s.net.PipeFloats(net.pipe, pf::HorizontalLength) * fraction, 3);
                SCOPED_TRACE(std::string(net.name) + (*tags ? " under " : "") + tags + ", broken at " +
                             strNum(length));
                ASSERT_TRUE(p.shown.empty()) << p.shown.front().problem << p.shown.front().reason;
                const NodePlaces before = nodePlaces(s);
                const std::vector<std::string> linesBefore = pipeLines(s);
                s.IntVars[iv::SelectedPipe] = net.pipe;
                ASSERT_EQ(commitBreakPipe(s, "500", strNum(length)), BreakOutcome::Broken);
                const double within = keptPlaceAfter(linesBefore, pipeLines(s));
                EXPECT_EQ(movedEnd(before, nodePlaces(s), start, end, 500, within), "");
                EXPECT_TRUE(p.shown.empty()) << p.shown.front().problem << p.shown.front().reason;
                p.check(CheckMode::Full);
                EXPECT_TRUE(p.shown.empty()) << p.shown.front().problem << p.shown.front().reason;
                EXPECT_EQ(movedEnd(before, nodePlaces(s), start, end, 500, within), "") << "checked in full";
                for (int l = hl::FirstPipeLine; l < s.IntVars[iv::LastProjectLine]; ++l)
                    EXPECT_FALSE(hasErrorMarker(p.line(l))) << p.line(l);
            }
    // The pipe after the pieces is written longer by the run the first
    // piece's rise gave it; the rest of its line stays as it was.
    PipeProject p(nets[0].lines);
    p.s().IntVars[iv::SelectedPipe] = 2;
    ASSERT_EQ(commitBreakPipe(p.s(), "500", "0.512"), BreakOutcome::Broken);
    EXPECT_EQ(p.line(20), "  10  500  50   0.512 W@68.00     1  0");
    EXPECT_EQ(p.line(21), " 500   20  50   0.511 W@68.00     1  0");
    EXPECT_EQ(p.line(22), "  20   30  50   2.207 E@22.00     1  0   1  9.000");
    // Under "+WR" the fall before them is written shorter by what the second
    // piece's rise took off it, the pipe after them as without the tag.
    PipeProject wr(outOfAFall);
    qor::test::setHeader(wr.s(), hl::InstallationNumbers, "1 +WR");
    wr.check();
    wr.s().IntVars[iv::SelectedPipe] = 2;
    ASSERT_EQ(commitBreakPipe(wr.s(), "500", "0.512"), BreakOutcome::Broken);
    EXPECT_EQ(wr.line(19), "   1   10  80   1.794 W@-22.00    1  0");
    EXPECT_EQ(wr.line(20), "  10  500  50   0.512 W@68.00     1  0");
    EXPECT_EQ(wr.line(21), " 500   20  50   0.511 W@68.00     1  0");
    EXPECT_EQ(wr.line(22), "  20   30  50   2.207 E@22.00     1  0   1  9.000");
    // An upright pipe's parts keep its slope, as a steep pipe's do (1.023 m
    // at 68 degrees rose 0.413 m); the upright pipe after them is written
    // longer by the run that the second part's smaller rise no longer gives it.
    PipeProject up(upright);
    up.s().IntVars[iv::SelectedPipe] = 2;
    ASSERT_EQ(commitBreakPipe(up.s(), "500", "0.512"), BreakOutcome::Broken);
    EXPECT_EQ(up.line(20), "  10  500  50   0.512 U@68.00     1  0");
    EXPECT_EQ(up.line(21), " 500   20  50   0.511 U@68.00     1  0");
    EXPECT_EQ(up.line(22), "  20   30  50   2.084 U@22.00     1  0   1  9.000");
}

// The numbers of the warnings shown ("[Error 15]" ...), in order.
std::vector<std::string> warningNumbers(const std::vector<ShownWarning>& shown) {
    std::vector<std::string> out;
    for (const ShownWarning& w : shown) out.push_back(w.problem.substr(0, w.problem.find(']') + 1));
    return out;
}

// The pipes either side that the slope rules tie to a broken pipe, and the
// pipe that closes a loop, in lines written with single blanks, as a pipe
// line written again would not keep them: broken at a third, a half and two
// thirds, every node stays where it was, nothing is said, the parts go the
// way the pipe was read, and every other line stays byte for byte as it was
// but the one the break must write again; or the break is refused, saying
// why, and nothing changes.
TEST(BreakTiedPipes, EveryNodeStaysAndEveryOtherLineIsAsWritten) {
    const struct {
        const char* name;
        const char* tags;
        std::vector<std::string> lines;
        int pipe;            // the one broken
        int rewritten;       // the row whose line the break writes again, 0 for none
        const char* refused; // the words of the refusal, or none
        const char* way;     // the parts' way
    } cases[] = {
        {"a climb at 60 degrees, then a pipe turning back at 30", "",
         {"1 10 100 2.000 N", "10 20 50 2.000 E@60.00", "20 30 50 2.000 W@30.00 1 0 1 9.000"}, 2, 3, nullptr,
         "E@60.00"},
        {"the pipe turning back at 30 degrees after a climb at 60", "+WR",
         {"1 10 100 2.000 N", "10 20 50 2.000 E@60.00", "20 30 50 2.000 W@30.00 1 0 1 9.000"}, 3, 0, nullptr,
         "W@30.00"},
        {"an upright drop at 70 degrees, then one going on down at 20", "",
         {"1 10 100 2.000 N", "10 20 50 2.000 DOWN@70.00", "20 30 50 2.000 DOWN@20.00 1 0 1 9.000"}, 2, 3, nullptr,
         "DOWN@70.00"},
        {"under +WR, an upright pipe before a steep one", "+WR",
         {"1 10 100 2.000 N", "10 20 50 2.000 U@-22.00", "20 30 50 1.023 U@68.00", "30 40 50 2.000 E 1 0 1 9.000"}, 3,
         0, "an upright pipe has none", "U@68.00"},
        {"under +WR, a fall too short to be moved back by a drop's first part", "+WR",
         {"1 10 100 2.000 N", "10 20 50 4.750 W@68.00", "20 30 50 0.050 E@22.00",
          "30 40 50 2.000 W@-68.00 1 0 1 9.000"},
         4, 0, " m, and a pipe is 0.01 m to 999.9 m long.", "W@-68.00"},
        {"a pipe at 44.6 degrees", "", {"1 10 100 2.000 N", "10 20 50 4.273 *44.6", "20 30 50 2.000 N 1 0 1 9.000"}, 2,
         0, nullptr, "*44.6"},
        // The designer's words, where the composer would write "NE".
        {"a pipe written *45", "", {"1 10 100 2.000 N", "10 20 50 4.243 *45", "20 30 50 2.000 N 1 0 1 9.000"}, 2, 0,
         nullptr, "*45"},
        {"a pipe written ne", "", {"1 10 100 2.000 N", "10 20 50 4.243 ne", "20 30 50 2.000 N 1 0 1 9.000"}, 2, 0,
         nullptr, "ne"},
        {"a loop closed at 44.6 degrees", "",
         {"1 10 100 2.000 N", "10 20 50 3.000 E", "20 30 50 3.042 N 1 0 1 9.000", "10 30 25 4.273 *44.6"}, 4, 0,
         nullptr, nullptr},
        {"a loop closed by a pipe turning back from a steep climb", "",
         {"1 10 100 2.000 N", "10 60 50 2.000 E", "60 40 50 1.998 U", "10 20 50 1.023 W@68.00",
          "20 40 50 2.000 E@22.00 1 0 1 9.000"},
         5, 0, nullptr, nullptr},
        // Given by its rise at 50 degrees, the nodes it joins half a degree
        // steeper: its parts go at the steeper slope, and the rest of the run
        // is the run its line gave.
        {"a loop closed by a steep pipe read half a degree off its nodes", "",
         {"1 10 100 2.000 N", "10 60 50 1.678 E", "60 40 50 2.035 U", "10 40 50 2.000 E@50.00"}, 4, 0, nullptr,
         nullptr},
    };
    for (const auto& c : cases)
        for (const double fraction : {1.0 / 3, 0.5, 2.0 / 3}) {
            PipeProject p(c.lines);
            Session& s = p.s();
            qor::test::storeAsRead(s, hl::InstallationNumbers, c.tags);
            s.ErrorsShown = 0;
            p.check();
            const NetworkTables& n = s.net;
            const int start = n.PipeInts(c.pipe, pi::StartNode), end = n.PipeInts(c.pipe, pi::EndNode);
            const std::string length = strNum(RoundTo(n.PipeFloats(c.pipe, pf::HorizontalLength) * fraction, 3));
            SCOPED_TRACE(std::string(c.name) + ", broken at " + length);
            // A loop closed at 44.6 degrees from a pipe going north makes no
            // tee the check knows: that word is the user's, and stays.
            const std::vector<std::string> words = warningNumbers(p.shown);
            p.shown.clear();
            const NodePlaces before = nodePlaces(s);
            const std::vector<std::string> linesBefore = pipeLines(s);
            const auto projectBefore = s.ProjectLines;
            s.IntVars[iv::SelectedPipe] = c.pipe;
            p.ui.host.clear();
            const BreakOutcome outcome = commitBreakPipe(s, "500", length);
            if (c.refused) {
                EXPECT_EQ(outcome, BreakOutcome::MovesANode);
                EXPECT_EQ(s.ProjectLines, projectBefore);
                EXPECT_EQ(p.ui.host.messages.size(), 1u);
                if (p.ui.host.messages.size() != 1) continue;
                EXPECT_EQ(p.ui.host.messages[0].title, "Pipe not broken");
                EXPECT_NE(p.ui.host.messages[0].text.find(c.refused), std::string::npos) << p.ui.host.messages[0].text;
                EXPECT_NE(p.ui.host.messages[0].text.find("Nothing has been changed"), std::string::npos);
                continue;
            }
            EXPECT_EQ(outcome, BreakOutcome::Broken) << (p.ui.host.messages.empty() ? "" : p.ui.host.messages[0].text);
            if (outcome != BreakOutcome::Broken) continue;
            EXPECT_EQ(warningNumbers(p.shown), words);
            const std::vector<std::string> after = pipeLines(s);
            EXPECT_EQ(movedEnd(before, nodePlaces(s), start, end, 500, keptPlaceAfter(linesBefore, after)), "");
            for (int row = 1; row <= int(c.lines.size()); ++row) {
                if (row == c.pipe) continue;
                const std::string& now = after[std::size_t(row < c.pipe ? row - 1 : row)];
                if (row == c.rewritten)
                    EXPECT_NE(now, c.lines[std::size_t(row - 1)]) << "pipe " << row << " is not written again";
                else
                    EXPECT_EQ(now, c.lines[std::size_t(row - 1)]) << "pipe " << row;
            }
            if (c.way) {
                for (int part : {0, 1})
                    EXPECT_EQ(directionFieldOf(after[std::size_t(c.pipe - 1 + part)]), c.way) << "part " << part + 1;
            }
            p.shown.clear();
            p.check(CheckMode::Full);
            EXPECT_EQ(warningNumbers(p.shown), words);
            EXPECT_EQ(movedEnd(before, nodePlaces(s), start, end, 500, keptPlaceAfter(linesBefore, after)), "")
                << "checked in full";
        }
}

} // namespace
} // namespace qor::test
