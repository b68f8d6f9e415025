// Copy - By Selection driven through the drawing's command modes as the main
// window hands them on: the branch picked, a "Rotate" item, the press on the
// node copied onto. Where each copied node lies is worked out here from the
// copied pipe's angle, slope and length, and checked again after the
// project is saved and opened; new node numbers stay within what the check
// takes, or nothing is copied.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "checker/checker_project.h"
#include "checker/example_projects.h"
#include "checker/node_places.h"
#include "drawing/copy_to_node.h"
#include "drawing/drawing_fixture.h"
#include "drawing/mode_commands.h"
#include "drawing/mouse_modes.h"
#include "projectfiles/project_file.h"
#include "projectfiles/undo_store.h"
#include "support/header_lines_in.h"

namespace qor::test {
namespace {

constexpr double Rad = 3.14159265358979323846 / 180;

// The main window's drawing host as far as the copy goes: the press in
// command mode 23 is handed to the copy.
struct CopyingHost : RecordingHost {
    Session* s = nullptr;
    bool copyPipesToPoint(double x, double y) override {
        CopyPipesToPoint(*s, *this, x, y);
        return true;
    }
};

// A project drawn in plan, in view mode, with its undo history started.
struct Copying {
    ScopedConfigHome config;
    CheckerProject p;
    CopyingHost host;
    Session& s = p.s();

    explicit Copying(const std::vector<std::string>& lines) {
        s.ErrorsShown = -1;
        startUndoHistory(s.undo);
        p.lines(lines);
        p.check();
        p.shown.clear();
        host.s = &s;
        s.IntVars[iv::ViewKind] = view::Plan;
        s.sd[sdv::ViewTitle] = "Plan";
        DrawView(s, host);
        s.IntVars[iv::CommandMode] = 7;
    }
    int row(int from, int to) const {
        for (int i = 1; i <= s.IntVars[iv::PipeCount]; ++i)
            if (s.net.PipeInts(i, pi::StartNode) == from && s.net.PipeInts(i, pi::EndNode) == to) return i;
        return 0;
    }
    void press(double x, double y) {
        pic1_MouseDown(s, host, mouse::Left, 0, x, y);
        pic1_MouseUp(s, host, mouse::Left, 0, x, y);
    }
    // Draw > "Copy - By Selection", a press on the branch's first pipe
    // from-to, the "Rotate" item, a press on the node `onto`.
    void copy(int from, int to, const char* rotate, int onto) {
        const NetworkTables& n = s.net;
        const int root = row(from, to);
        int target = 0;
        for (int i = 1; i <= s.IntVars[iv::PipeCount]; ++i)
            if (n.PipeInts(i, pi::EndNode) == onto) target = i;
        ASSERT_GT(root, 0);
        ASSERT_GT(target, 0);
        ASSERT_TRUE(runModeCommand(s, host, "dcsel"));
        press((n.PipeScreenXY(root, sxy::StartX) + n.PipeScreenXY(root, sxy::EndX)) / 2,
              (n.PipeScreenXY(root, sxy::StartY) + n.PipeScreenXY(root, sxy::EndY)) / 2);
        ASSERT_EQ(s.IntVars[iv::CopyStartPipe], root);
        ASSERT_EQ(s.IntVars[iv::CommandMode], 23);
        ASSERT_TRUE(runModeCommand(s, host, rotate));
        press(n.PipeScreenXY(target, sxy::EndX), n.PipeScreenXY(target, sxy::EndY));
    }
    // Saves the project into a file of its own and opens it again.
    bool saveAndReopen(const TempDir& dir) {
        const std::string file = (dir / "COPIED.QOR").string();
        writeProjectCopy(s, file);
        p.shown.clear();
        return p.reopen(file);
    }
};

std::string fixed(double v, int decimals) {
    char b[32];
    std::snprintf(b, sizeof b, "%.*f", decimals, v);
    return b;
}

// Where the end of pipe from-to lies from its start, as the check placed it.
std::array<double, 3> offsetOf(const NodePlaces& at, std::pair<int, int> pipe, std::pair<int, int> before) {
    const auto& a = at.at(before);
    const auto& b = at.at(pipe);
    return {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
}

// A pipe of 999 m (a hundredth of a degree is 0.17 m there), level and
// sloping, copied onto node 30 by every "Rotate" item: node 40 lies where
// the pipe points turned by exactly the rotation, with its slope, as the
// lines are checked and again once saved and opened. Up and down stay.
TEST(CopySelectionDirections, EveryCopiedNodeLiesWhereThePipePointsTurned) {
    constexpr double Length = 999;
    constexpr double Within = KeptPlace + 0.0002; // the rounding the check allows, and a single's at 1 km
    const char* const angles[] = {"22.5", "0.05", "359.95", "44.6", "10.3", "123.45", "270", "315", "360", "0"};
    const double slopes[] = {0, 5.55, -2.5};
    const struct {
        const char* item;
        int turn;
    } rotations[] = {{"mnuRotate0", 0}, {"mnuRotate90", 90}, {"mnuRotate180", 180}, {"mnuRotate270", 270}};
    int copies = 0;
    for (const char* angle : angles)
        for (const double slope : slopes)
            for (const auto& r : rotations) {
                const std::string way = std::string("*") + angle + (slope != 0 ? "@" + fixed(slope, 2) : "");
                SCOPED_TRACE("10 20 50 999.000 " + way + " turned " + std::to_string(r.turn));
                Copying c({"1 10 80 2.000 N", "10 20 50 999.000 " + way, "10 30 50 3.000 E"});
                ASSERT_EQ(wordBeyond(c.p), "");
                c.copy(10, 20, r.item, 30);
                ASSERT_EQ(c.s.IntVars[iv::PipeCount], 4);
                ASSERT_EQ(c.row(30, 40), 4) << "the copy hangs from node 30";
                EXPECT_EQ(c.s.drawing.CopyRotation, 0);
                EXPECT_TRUE(c.p.ui.host.messages.empty()) << c.p.ui.host.messages.front().text;
                EXPECT_TRUE(checksWithoutAWord(c.p));
                // The way as the check reads "*a": a single, turned.
                const double turned = std::fmod(double(float(std::stod(angle))) + r.turn, 360.0);
                const double dx = Length * std::sin(turned * Rad), dy = Length * std::cos(turned * Rad),
                             dz = Length * std::tan(double(float(slope)) * Rad);
                const std::string copied = c.p.line(22);
                TempDir dir;
                for (const bool reopened : {false, true}) {
                    if (reopened) {
                        ASSERT_TRUE(c.saveAndReopen(dir));
                    }
                    const std::array<double, 3> d = offsetOf(nodePlaces(c.s), {30, 40}, {10, 30});
                    const char* when = reopened ? "reopened, " : "";
                    EXPECT_NEAR(d[0], dx, Within) << when << "east of node 30, the copy written " << copied;
                    EXPECT_NEAR(d[1], dy, Within) << when << "north of node 30, the copy written " << copied;
                    EXPECT_NEAR(d[2], dz, Within) << when << "above node 30, the copy written " << copied;
                }
                EXPECT_TRUE(c.p.shown.empty()) << c.p.shown.front().problem;
                ++copies;
            }
    EXPECT_EQ(copies, 10 * 3 * 4);

    // A riser and a drop keep their way whatever the turn.
    for (const char* way : {"U", "D"}) {
        Copying c({"1 10 80 2.000 N", std::string("10 20 50 4.000 ") + way, "10 30 50 3.000 E"});
        c.copy(10, 20, "mnuRotate90", 30);
        ASSERT_EQ(c.row(30, 40), 4) << way;
        EXPECT_DOUBLE_EQ(c.s.net.PipeFloats(4, pf::Direction), c.s.net.PipeFloats(2, pf::Direction)) << way;
        EXPECT_TRUE(checksWithoutAWord(c.p)) << way;
    }
}

// A loop's closing pipe copied with its branch where the copy closes no
// loop: the copy points the way the check found between the nodes the pipe
// joins (3 m west over 999 m north), turned, not that way rounded to a tenth
// of a degree, which would put its end half a metre off.
TEST(CopySelectionDirections, AClosingPipeCopiedWhereItClosesNoLoopPointsAsItDid) {
    const double way = std::atan2(-3.0, 999.0) / Rad;
    for (const auto& [item, turn] : {std::pair{"mnuRotate0", 0}, std::pair{"mnuRotate90", 90}}) {
        SCOPED_TRACE(item);
        Copying c({"1 10 100 2.000 N", "10 20 50 3.000 E", "10 30 50 999.000 N", "20 30 50 999.005 *359.83",
                   "30 40 50 2.000 N 1 0 1 9.000"});
        ASSERT_EQ(wordBeyond(c.p), "");
        ASSERT_NE(c.s.net.PipeInts(c.row(20, 30), pi::LoopPartner), 0) << "20 to 30 closes a loop";
        c.copy(10, 20, item, 40); // 10-20 and the closer 20-30 onto node 40
        ASSERT_EQ(c.row(40, 50), 6);
        ASSERT_EQ(c.row(50, 60), 7) << "the closer's copy ends at a node of its own";
        EXPECT_TRUE(c.p.ui.host.messages.empty()) << c.p.ui.host.messages.front().text;
        EXPECT_TRUE(checksWithoutAWord(c.p));
        const double turned = std::fmod(way + 360 + turn, 360.0);
        const std::string copied = c.p.line(25);
        TempDir dir;
        for (const bool reopened : {false, true}) {
            if (reopened) {
                ASSERT_TRUE(c.saveAndReopen(dir));
            }
            const std::array<double, 3> d = offsetOf(nodePlaces(c.s), {50, 60}, {40, 50});
            EXPECT_NEAR(d[0], 999.005 * std::sin(turned * Rad), KeptPlace + 0.0002) << reopened << " " << copied;
            EXPECT_NEAR(d[1], 999.005 * std::cos(turned * Rad), KeptPlace + 0.0002) << reopened << " " << copied;
        }
    }
}

// Branches copied onto nodes near the top of the numbers: a pipe starts at
// node 9900 and ends at node 9901 at most. A copy whose numbers fit is made
// and passes the check; one that would need a number beyond is refused,
// naming the highest number it would need, and changes nothing.
// Under "+WR" a steep copy appended after a long rise would lengthen that
// rise beyond what a pipe line holds: the copy is refused as the other
// refusals of the command are, the marks and the turn gone, back in view
// mode, nothing written.
TEST(CopySelectionRefusal, ACopyTheSlopeRulesWouldReadElsewhereEndsTheCommand) {
    Copying c({"    1   10  100    2.000 N       1   0", "   10   20   50    2.000 W@-68.00 1   0",
               "   10   30   50  999.500 E@22.00 1   0   1   9.000"});
    qor::test::setHeader(c.s, hl::InstallationNumbers, "+WR");
    c.p.check();
    c.p.ui.host.clear();
    DrawView(c.s, c.host);
    c.s.IntVars[iv::CommandMode] = 7;
    const auto before = c.s.ProjectLines;
    const int pipes = c.s.IntVars[iv::PipeCount], history = c.s.undo.HistoryCurrent;
    c.copy(10, 20, "mnuRotate0", 30);
    ASSERT_EQ(c.p.ui.host.messages.size(), 1u);
    EXPECT_EQ(c.p.ui.host.messages[0].text.rfind("Pipe 10 to 30 would be read at another place", 0), 0u)
        << c.p.ui.host.messages[0].text;
    EXPECT_EQ(c.s.ProjectLines, before);
    EXPECT_EQ(c.s.IntVars[iv::PipeCount], pipes);
    EXPECT_EQ(c.s.undo.HistoryCurrent, history);
    EXPECT_EQ(c.s.IntVars[iv::CommandMode], 7);
    EXPECT_EQ(c.s.drawing.CopyRotation, 0);
    for (int i = 1; i <= pipes; ++i) EXPECT_EQ(c.s.net.PipeInts(i, pi::PipeMark), 0) << "the marks go, pipe " << i;
}

TEST(CopySelectionNodeNumbers, NearTheTopACopyFitsOrIsRefused) {
    const std::vector<std::string> lines = {"1 10 80 2.000 N",      "10 20 50 3.000 E",     "20 30 50 3.000 N",
                                            "10 9880 50 3.000 W",   "9880 9881 50 3.000 N", "9881 9890 50 3.000 W",
                                            "9890 9891 50 3.000 N", "9891 9895 50 3.000 W", "10 9871 50 3.000 S"};
    const struct {
        int from, to; // the branch's first pipe: 20-30 alone, or 10-20 with 20-30
        int onto;
        std::vector<std::pair<int, int>> made; // the copies' nodes; none when refused
        const char* needs;                     // the highest number named when refused
    } cases[] = {
        {20, 30, 9890, {{9890, 9900}}, ""},               // an end at 9900
        {20, 30, 9891, {{9891, 9901}}, ""},               // an end at 9901, which starts nothing
        {10, 20, 9871, {{9871, 9882}, {9882, 9892}}, ""}, // 9881 in use
        {20, 30, 9895, {}, "9905"},
        {10, 20, 9880, {}, "9902"}, // 9890 and 9891 in use: 9892, then 9902
        {10, 20, 9891, {}, "9911"}, // 9901 would start the second pipe
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.from) + "-" + std::to_string(k.to) + " onto " + std::to_string(k.onto));
        Copying c(lines);
        ASSERT_EQ(wordBeyond(c.p), "");
        const auto before = c.s.ProjectLines;
        const int pipes = c.s.IntVars[iv::PipeCount], history = c.s.undo.HistoryCurrent;
        c.copy(k.from, k.to, "mnuRotate90", k.onto);
        EXPECT_EQ(c.s.drawing.CopyRotation, 0);
        if (!k.made.empty()) {
            EXPECT_TRUE(c.p.ui.host.messages.empty()) << c.p.ui.host.messages.front().text;
            ASSERT_EQ(c.s.IntVars[iv::PipeCount], pipes + int(k.made.size()));
            for (std::size_t m = 0; m < k.made.size(); ++m)
                EXPECT_EQ(c.row(k.made[m].first, k.made[m].second), pipes + 1 + int(m))
                    << k.made[m].first << "-" << k.made[m].second;
            EXPECT_TRUE(checksWithoutAWord(c.p));
            continue;
        }
        EXPECT_EQ(c.s.ProjectLines, before) << "nothing is copied";
        EXPECT_EQ(c.s.IntVars[iv::PipeCount], pipes);
        EXPECT_EQ(c.s.undo.HistoryCurrent, history);
        EXPECT_EQ(c.s.IntVars[iv::CommandMode], 7);
        for (int i = 1; i <= pipes; ++i) EXPECT_EQ(c.s.net.PipeInts(i, pi::PipeMark), 0) << "the marks go, pipe " << i;
        ASSERT_EQ(c.p.ui.host.messages.size(), 1u);
        const MessageRequest& m = c.p.ui.host.messages[0];
        EXPECT_EQ(m.title, "Copy pipes");
        EXPECT_EQ(m.text, "Copied onto node " + std::to_string(k.onto) + " the pipes would need node numbers up to " +
                              k.needs + ", and a pipe starts at node 1 to 9900 and ends at node 2 to 9901: no node " +
                              "number is left for them." + c.s.NewLine + "Nothing has been copied.");
    }
}

} // namespace
} // namespace qor::test
