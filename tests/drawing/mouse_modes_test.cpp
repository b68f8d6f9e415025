// The drawing's command modes driven through its event handlers on a checked
// project: picking, delete downstream, interactive edit, the copy selection,
// switching heads and the commands that set a mode.
#include <gtest/gtest.h>

#include "checker/checker_project.h"
#include "checker/example_projects.h"
#include "drawing/copy_to_node.h"
#include "drawing/drawing_fixture.h"
#include "drawing/edit_commands.h"
#include "drawing/mode_commands.h"
#include "drawing/mouse_modes.h"
#include "drawing/picking.h"
#include "projectfiles/project_file.h"
#include "projectfiles/undo_store.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

// A drawing host that also records what the handlers open.
struct ModeHost : RecordingHost {
    // Holds the pipes handed to the properties window, one entry per press.
    std::vector<int> inspected;
    int menus = 0;
    std::vector<std::string> opened;
    // This is the value every show* method returns. While it is false the handlers report the
    // window as not available and fall back to view mode.
    bool dialogsPresent = false;
    std::vector<std::pair<DrawMode, int>> drawModes; // mode, ops recorded before it

    void inspectPipe(int pipe) override { inspected.push_back(pipe); }
    void showDisplayMenu(double, double) override { ++menus; }
    // Records which dialog was asked for, then returns whether it is taken to be present.
    bool open(const char* what) {
        opened.push_back(what);
        return dialogsPresent;
    }
    bool showAddPipe() override { return open("add"); }
    bool showTypePipe() override { return open("type"); }
    bool showBreakPipe() override { return open("break"); }
    bool showEditPipe(bool modal) override { return open(modal ? "edit" : "edit modeless"); }
    bool showMovePipe() override { return open("move"); }
    bool showRenumberNode() override { return open("renumber"); }
    bool showStartNode() override { return open("start node"); }
    bool showRepeatGroup() override { return open("repeat"); }
    bool showInteractiveEdit() override { return open("interactive edit"); }
};

// Pipe lines of the checker project: start, end, size, length, direction,
// type, valve and, for a head, its code and area.
std::string pipeLine(int from, int to, int size, double length, const char* dir, bool head = false) {
    char buf[96];
    // For example, pipeLine(1, 10, 80, 3, "N") gives "    1   10   80    3.000 N           1   0":
    // three five-wide integers, the length to three decimals, the direction padded to nine, then 1
    // and 0.
    std::snprintf(buf, sizeof buf, "%5d%5d%5d%9.3f %-9s %3d %3d", from, to, size, length, dir, 1, 0);
    std::string l = buf;
    // Each head gets code 1 and area 12, so two selected heads add up to the 24 m2 seen in the
    // head tests.
    if (head) l += "   1  12.000";
    return l;
}

// The blank-separated fields of a line.
std::vector<std::string> tokens(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    // The appended blank ends the last field so that it is pushed too. Only blanks separate
    // fields.
    for (char c : line + " ") {
        if (c != ' ') {
            cur += c;
        } else if (!cur.empty()) {
            out.push_back(cur);
            cur.clear();
        }
    }
    return out;
}

// The pipe lines of a project file (those before "END" with six fields or
// more), by their nodes "from-to".
std::vector<std::string> pipesOfFile(const std::string& file) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < file.size()) {
        size_t e = file.find('\n', at);
        if (e == std::string::npos) e = file.size();
        std::string l = file.substr(at, e - at);
        // The CR of a CRLF line end is dropped, so "END" still matches on files written with CRLF.
        if (!l.empty() && l.back() == '\r') l.pop_back();
        at = e + 1;
        if (l == "END") break;
        const auto t = tokens(l);
        // A pipe is named by its first two fields, start and end node, e.g. "10-50".
        if (t.size() >= 6) out.push_back(t[0] + "-" + t[1]);
    }
    return out;
}

// A checked project drawn in plan. The tree: 1 source-10 north, 2 10-20 east,
// 3 20-30 east (head), 4 30-40 east (head), 5 10-50 west (head).
struct Drawn {
    // Declared first, so it is built before project and destroyed after it.
    ScopedConfigHome config;
    CheckerProject project;
    ModeHost host;
    // This is bound after project is built, since it is declared after it.
    Session& s = project.s();

    explicit Drawn(const std::vector<std::string>& lines = tree()) {
        project.lines(lines);
        EXPECT_TRUE(project.check());
        s.IntVars[iv::ViewKind] = view::Plan;
        s.sd[sdv::ViewTitle] = "Plan";
        redraw();
        // View mode 7, the mode Esc returns to, is set after the first draw so that each test
        // starts from it.
        s.IntVars[iv::CommandMode] = 7;
    }
    static std::vector<std::string> tree() {
        return {pipeLine(1, 10, 80, 3, "N"), pipeLine(10, 20, 65, 4, "E"), pipeLine(20, 30, 25, 3, "E", true),
                pipeLine(30, 40, 25, 3, "E", true), pipeLine(10, 50, 25, 3, "W", true)};
    }
    void redraw() { DrawView(s, host); }
    // The midpoint of a pipe on screen is where the tests click to pick that pipe.
    ScreenPoint mid(int p) {
        const NetworkTables& n = s.net;
        return {(n.PipeScreenXY(p, sxy::StartX) + n.PipeScreenXY(p, sxy::EndX)) / 2,
                (n.PipeScreenXY(p, sxy::StartY) + n.PipeScreenXY(p, sxy::EndY)) / 2};
    }
    ScreenPoint end(int p) { return {s.net.PipeScreenXY(p, sxy::EndX), s.net.PipeScreenXY(p, sxy::EndY)}; }
    // A click: press and release at the point.
    void click(ScreenPoint at, int button = mouse::Left) {
        // Modes that act on the press and modes that act on the release are both driven by the
        // same click.
        pic1_MouseDown(s, host, button, 0, at.x, at.y);
        pic1_MouseUp(s, host, button, 0, at.x, at.y);
    }
    int mode() const { return s.IntVars[iv::CommandMode]; }
    std::vector<std::string> messages() const { return project.ui.host.texts(); }
};

// Pipe midpoints are (290, 200), (310, 200), (300, 145) and (300, 95), so (300, 200) is 10 from
// both pipes 1 and 2.
TEST(Picking, RadiusTiesAndHeads) {
    // Placed by hand: pipe 1 and pipe 2 with midpoints 10 units left and
    // right of (300, 200); pipe 3 ends at (300, 150) without a head, pipe 4
    // with a head at (300, 100).
    Net net;
    Session& s = net.s();
    s.IntVars[iv::PipeCount] = 4;
    // Row 0 is unused because pipes count from 1. The columns are start x, start y, end x, end y.
    const double rows[5][4] = {{}, {280, 200, 300, 200}, {300, 200, 320, 200}, {300, 140, 300, 150},
                               {300, 90, 300, 100}};
    for (int p = 1; p <= 4; ++p) {
        for (int c = 0; c < 4; ++c) s.net.PipeScreenXY(p, c) = rows[p][c];
        // A pipe is only picked when it is marked as drawn.
        s.drawing.PipeDrawn[std::size_t(p)] = 1;
    }
    s.net.PipeInts(4, pi::HeadRow) = 7;

    LookupPipe(s, 300, 200);
    EXPECT_EQ(s.IntVars[iv::SelectedPipe], 1) << "at equal distance the lower pipe number wins";
    // (290, 300) is exactly 100 from pipe 1's midpoint (290, 200) and gives no pick, while 99.99
    // does, so the radius is strictly below 100.
    LookupPipe(s, 290, 300);
    EXPECT_EQ(s.IntVars[iv::SelectedPipe], 0) << "exactly 100 units from the nearest midpoint";
    LookupPipe(s, 290, 299.99);
    EXPECT_EQ(s.IntVars[iv::SelectedPipe], 1);

    // Mode 17 through the press: the pipe without a head is nearer, the head wins.
    RecordingHost host;
    s.IntVars[iv::CommandMode] = 17;
    // In mode 17 only ends with a head count. Pipe 3 ends right at (300, 150) but has no head, so
    // the head of pipe 4 at (300, 100), 50 away, is chosen and its head row 7 is stored.
    pic1_MouseDown(s, host, mouse::Left, 0, 300, 150);
    EXPECT_EQ(s.IntVars[iv::SelectedPipe], 7) << "a head row, not a pipe";
    pic1_MouseDown(s, host, mouse::Left, 0, 300, 199.99);
    EXPECT_EQ(s.IntVars[iv::SelectedPipe], 7);
    // (300, 200) is exactly 100 from that head, so nothing is picked, the same bound as above.
    pic1_MouseDown(s, host, mouse::Left, 0, 300, 200);
    EXPECT_EQ(s.IntVars[iv::SelectedPipe], 0) << "the head is 100 units away";
}

TEST(MouseModes, PressStepsRightButtonAndEsc) {
    Drawn d;
    Session& s = d.s;
    // Every press hands the picked pipe to the properties window.
    d.click(d.mid(2));
    // A press far from every pipe hands 0 to the properties window.
    d.click({5, 470});
    EXPECT_EQ(d.host.inspected, (std::vector<int>{2, 0}));

    s.IntVars[iv::CommandMode] = 2;
    d.host.status[1] = "Plan - break prompt";
    d.host.status[3] = "BREAK";
    // A right press in a command mode drops back to view mode and opens the Display pop-up, while
    // the panel text stays.
    pic1_MouseDown(s, d.host, mouse::Right, 0, d.mid(3).x, d.mid(3).y);
    EXPECT_EQ(d.mode(), 7);
    EXPECT_EQ(d.host.menus, 1) << "the Display pop-up opens";
    EXPECT_EQ(d.host.status[3], "BREAK") << "the right button changes only the register";
    pic1_MouseUp(s, d.host, mouse::Right, 0, d.mid(3).x, d.mid(3).y);
    EXPECT_TRUE(d.host.opened.empty()) << "nothing completes in view mode";

    // A right press in view mode only opens the pop-up.
    pic1_MouseDown(s, d.host, mouse::Right, 0, 10, 10);
    EXPECT_EQ(d.host.menus, 2);
    EXPECT_EQ(d.mode(), 7);

    // Esc: view mode and "VIEW", the prompt stays.
    for (int mode : {1, 4, 17, 18, 20, 22, 23}) {
        s.IntVars[iv::CommandMode] = mode;
        d.host.status[3] = "OTHER";
        // An ordinary key leaves the mode; only Escape resets it.
        pic1_KeyPress(s, d.host, 'a');
        EXPECT_EQ(d.mode(), mode);
        pic1_KeyPress(s, d.host, mouse::Escape);
        EXPECT_EQ(d.mode(), 7) << mode;
        EXPECT_EQ(d.host.status[3], "VIEW");
        EXPECT_EQ(d.host.status[1], "Plan - break prompt");
    }
}

TEST(MouseModes, ZoomBoxGestureAndItsAbandonment) {
    // Both box modes run the same gesture: the press fixes all four window values at the press
    // point, (100, 120, 100, 120).
    for (int boxMode : {8, 9}) {
        Drawn d;
        Session& s = d.s;
        s.IntVars[iv::CommandMode] = boxMode;
        s.IntVars[iv::ZoomStage] = 1;
        pic1_MouseDown(s, d.host, mouse::Middle, 0, 100, 120);
        EXPECT_EQ(s.IntVars[iv::ZoomStage], 2);
        EXPECT_EQ(d.host.surface.drawMode, DrawMode::NotXorPen);
        for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(s.FloatVars[fv::ViewWindow + k], k % 2 ? 120 : 100);
        EXPECT_EQ(d.host.status[1], "Plan - still holding mouse button down, move to include centres of pipes and "
                                    "release button");
        d.host.surface.ops.clear();
        // A move takes the previous outline off and draws the new one, hence two outlines, and the
        // box's far x becomes 200.
        pic1_MouseMove(s, d.host, 0, 0, 200, 220);
        EXPECT_EQ(d.host.surface.of("outline").size(), 2u);
        EXPECT_DOUBLE_EQ(s.FloatVars[fv::ViewWindow + 2], 200);

        // Esc while the button is held: view mode, the copy pen back; the
        // next moves draw nothing and the release completes nothing.
        pic1_KeyPress(s, d.host, mouse::Escape);
        EXPECT_EQ(d.mode(), 7);
        EXPECT_EQ(d.host.surface.drawMode, DrawMode::CopyPen);
        EXPECT_EQ(s.IntVars[iv::ZoomStage], 2) << "the stage stays";
        d.host.surface.ops.clear();
        pic1_MouseMove(s, d.host, 0, 0, 300, 320);
        pic1_MouseUp(s, d.host, mouse::Left, 0, 300, 320);
        EXPECT_TRUE(d.host.surface.ops.empty());
        EXPECT_EQ(d.mode(), 7);
    }
    // The right button abandons a held head box the same way.
    Drawn d;
    // Head-box mode 18 with its stage at 1 starts a box on the left press, switching to the
    // not-XOR pen.
    d.s.IntVars[iv::CommandMode] = 18;
    d.s.IntVars[iv::HeadBoxStage] = 1;
    pic1_MouseDown(d.s, d.host, mouse::Left, 0, 100, 100);
    ASSERT_EQ(d.host.surface.drawMode, DrawMode::NotXorPen);
    pic1_MouseDown(d.s, d.host, mouse::Right, 0, 150, 150);
    EXPECT_EQ(d.mode(), 7);
    EXPECT_EQ(d.host.surface.drawMode, DrawMode::CopyPen);
    EXPECT_EQ(d.host.menus, 1);
}

TEST(MouseModes, MiddleButtonInViewModeKeepsTheMarks) {
    Drawn d;
    Session& s = d.s;
    // The middle press in view mode selects pipe 2 but keeps MarkedPipe and HighlightedPipe at 4,
    // while the left press clears both.
    for (auto [button, kept] : {std::pair{mouse::Middle, true}, std::pair{mouse::Left, false}}) {
        s.IntVars[iv::MarkedPipe] = 4;
        s.IntVars[iv::HighlightedPipe] = 4;
        pic1_MouseDown(s, d.host, button, 1, d.mid(2).x, d.mid(2).y);
        EXPECT_EQ(s.IntVars[iv::SelectedPipe], 2);
        EXPECT_EQ(s.IntVars[iv::MarkedPipe], kept ? 4 : 0) << button;
        EXPECT_EQ(s.IntVars[iv::HighlightedPipe], kept ? 4 : 0) << button;
    }
}

TEST(MouseModes, ReleaseOpensTheDialogOfTheMode) {
    struct Case {
        int mode, typing;
        bool atNode;
        const char* dialog;
        int pipe;
    } cases[] = {{1, 0, true, "add", 3},       {1, 1, true, "type", 3},  {2, 0, false, "break", 2},
                 {5, 0, false, "edit", 2},     {10, 0, false, "move", 4}, {6, 0, true, "renumber", 5}};
    for (const Case& c : cases) {
        Drawn d;
        d.host.dialogsPresent = true;
        d.s.IntVars[iv::CommandMode] = c.mode;
        d.s.IntVars[iv::AddByTyping] = c.typing;
        d.s.IntVars[iv::MarkedPipe] = 3;
        const ScreenPoint at = c.atNode ? d.end(c.pipe) : d.mid(c.pipe);
        // The click lands 3 right and 2 up from the target, so the pick works within a tolerance.
        d.click({at.x + 3, at.y - 2});
        EXPECT_EQ(d.host.opened, std::vector<std::string>{c.dialog});
        EXPECT_EQ(d.s.IntVars[iv::SelectedPipe], c.pipe) << c.dialog;
        EXPECT_EQ(d.s.IntVars[iv::MarkedPipe], 0);
        EXPECT_EQ(d.mode(), c.mode) << "the dialog ends the mode, not the drawing";
        // When adding by typing, the exact click point is stored for the dialog.
        if (c.typing) {
            EXPECT_DOUBLE_EQ(d.s.FloatVars[fv::ClickPointX], at.x + 3);
            EXPECT_DOUBLE_EQ(d.s.FloatVars[fv::ClickPointY], at.y - 2);
        }
    }
    // A window that is not there yet says so and leaves the mode.
    Drawn d;
    d.s.IntVars[iv::CommandMode] = 10;
    // The reply is queued before the click because the release shows a message box that needs one
    // answer.
    d.project.ui.host.replies.push_back(MsgReply::OK);
    d.click(d.mid(4));
    EXPECT_EQ(d.messages(), std::vector<std::string>{"Moving a pipe is not available in this version of QOR."});
    EXPECT_EQ(d.mode(), 7);
    EXPECT_EQ(d.host.status[3], "VIEW");

    // Nothing near the click: nothing opens and the mode stays.
    d.s.IntVars[iv::CommandMode] = 1;
    // This point is near no pipe or node. The mode stays at 1, and the message count is still the
    // one from the move.
    d.click({639, 1});
    EXPECT_EQ(d.mode(), 1);
    EXPECT_EQ(d.messages().size(), 1u);
}

TEST(MouseModes, DoubleClickOpensTheEditWindowModeless) {
    Drawn d;
    d.host.dialogsPresent = true;
    // A click in view mode selects pipe 3; a double click then opens its edit window modeless.
    d.click(d.mid(3));
    pic1_DblClick(d.s, d.host);
    EXPECT_EQ(d.host.opened, std::vector<std::string>{"edit modeless"});
    // Edit mode has opened it modally on the release already; in the head
    // modes SelectedPipe holds a head row.
    for (int mode : {5, 17, 18}) {
        d.host.opened.clear();
        d.s.IntVars[iv::CommandMode] = mode;
        // Setting SelectedPipe to 1 ensures the double click is refused because of the mode, not
        // because nothing is selected.
        d.s.IntVars[iv::SelectedPipe] = 1;
        pic1_DblClick(d.s, d.host);
        EXPECT_TRUE(d.host.opened.empty()) << mode;
    }
}

TEST(DeleteDownstream, YesDeletesTheBranchAndTheFileLeavesItOut) {
    Drawn d;
    Session& s = d.s;
    s.IntVars[iv::CommandMode] = 4;
    const int history = s.undo.HistoryCurrent;
    // The Yes reply is queued ahead of the confirmation box that the click raises.
    d.project.ui.host.replies.push_back(MsgReply::Yes);
    // Pipe 2 (10-20) and the pipes below it, 3 and 4, make the 3 pipes named in the box.
    d.click(d.mid(2));
    ASSERT_EQ(d.project.ui.host.messages.size(), 1u);
    const MessageRequest& m = d.project.ui.host.messages[0];
    EXPECT_EQ(m.title, "Please confirm deletion of pipes / heads");
    EXPECT_EQ(m.buttons, MsgButtons::YesNo);
    EXPECT_EQ(m.defaultButton, 2);
    EXPECT_EQ(m.text, "You can move this box out of the way by clicking on the title and sliding the mouse to a "
                      "blank part of the drawing and then letting go of its button.\r\n\r\nDo you really want to "
                      "delete these 3 pipes shown in red?");
    // The deleted pipes' lines stay as "Z!Z!" placeholders, so the lines of pipes 1 and 5 keep
    // their places.
    for (int line : {20, 21, 22}) EXPECT_EQ(s.ProjectLines[std::size_t(line)].substr(0, 4), "Z!Z!") << line;
    EXPECT_EQ(tokens(s.ProjectLines[hl::FirstPipeLine])[1], "10");
    EXPECT_EQ(tokens(s.ProjectLines[hl::FirstPipeLine + 4])[1], "50");
    EXPECT_EQ(s.IntVars[iv::LastProjectLine], 24) << "the placeholders keep their lines";
    EXPECT_EQ(s.undo.HistoryCurrent, history + 1);
    EXPECT_EQ(s.sd[sdv::OperationLabel].rfind("Deleted 3 pipes", 0), 0u);
    // After the re-check only pipes 1 and 5 remain, with pipe 5's head as the single head.
    EXPECT_EQ(s.IntVars[iv::PipeCount], 2) << "the re-check no longer reads them";
    EXPECT_EQ(s.IntVars[iv::HeadCount], 1);
    EXPECT_EQ(d.mode(), 7);

    TempDir dir;
    const std::string path = (dir / "deleted.QOR").string();
    saveQorProj(s, savemode::Version3, path);
    const std::string file = readFile(path);
    EXPECT_EQ(file.find("Z!Z!"), std::string::npos);
    // Saving leaves the placeholders out, so only 1-10 and 10-50 are written.
    EXPECT_EQ(pipesOfFile(file), (std::vector<std::string>{"1-10", "10-50"}));
}

TEST(DeleteDownstream, NoChangesNothingAndPipeOneIsNeverMarked) {
    Drawn d;
    Session& s = d.s;
    const std::vector<std::string> before(s.ProjectLines.begin(), s.ProjectLines.begin() + 30);
    s.IntVars[iv::CommandMode] = 4;
    d.project.ui.host.replies.push_back(MsgReply::No);
    // Pipe 3 (20-30) and pipe 4 below it make 2 pipes. With No, neither lines, marks nor
    // DataChanged change, and the mode returns to 7.
    d.click(d.mid(3));
    EXPECT_EQ(d.messages().size(), 1u);
    EXPECT_NE(d.messages()[0].find("delete these 2 pipes"), std::string::npos);
    EXPECT_EQ(std::vector<std::string>(s.ProjectLines.begin(), s.ProjectLines.begin() + 30), before);
    for (int p = 1; p <= 5; ++p) EXPECT_EQ(s.net.PipeInts(p, pi::PipeMark), 0);
    EXPECT_EQ(d.mode(), 7);
    EXPECT_EQ(s.IntVars[iv::DataChanged], 0);

    // Pipe 1: every pipe downstream of it but never pipe 1 itself.
    s.IntVars[iv::CommandMode] = 4;
    d.project.ui.host.replies.push_back(MsgReply::No);
    // Pipe 1 offers the 4 pipes below it, and never itself.
    d.click(d.mid(1));
    EXPECT_NE(d.messages().back().find("delete these 4 pipes"), std::string::npos);

    // A single pipe with nothing downstream of pipe 1: nothing happens at all.
    Drawn one({pipeLine(1, 10, 80, 3, "N", true)});
    one.s.IntVars[iv::CommandMode] = 4;
    one.click(one.mid(1));
    EXPECT_TRUE(one.messages().empty());
    EXPECT_EQ(one.mode(), 4);
}

TEST(DeleteDownstream, AChainThatNeverEndsIsFollowedOnlySoFar) {
    Drawn d;
    NetworkTables& n = d.s.net;
    // Pipe 3 hangs below 2 and pipe 4 below 3, so pointing 2 upstream at 4 closes a loop. The walk
    // still stops: 4 lies below 2, but neither 1 nor 5 is reported.
    n.PipeInts(2, pi::UpstreamPipe) = 4; // 2 -> 4 -> 3 -> 2 ...
    EXPECT_TRUE(liesDownstream(d.s, 4, 2));
    EXPECT_FALSE(liesDownstream(d.s, 4, 1));
    EXPECT_FALSE(liesDownstream(d.s, 4, 5));
    // An upstream number past the pipe count ends the walk with false, even though pipe 5 hangs
    // below pipe 1 in the tree.
    n.PipeInts(5, pi::UpstreamPipe) = 900; // beyond the pipes
    EXPECT_FALSE(liesDownstream(d.s, 5, 1));
}

// Twelve pipes of 3 m in a row eastwards, a head on the last.
std::vector<std::string> row12() {
    std::vector<std::string> l;
    // Nodes run 1-10, 10-20 and so on up to 110-120. Each pipe is size 50 and 3 m long, and only
    // pipe 12 has a head.
    for (int i = 1; i <= 12; ++i) l.push_back(pipeLine(i == 1 ? 1 : i * 10 - 10, i * 10, 50, 3, "E", i == 12));
    return l;
}

TEST(InteractiveEdit, WholeFieldsRoundHalvesToEven) {
    // Field 0 is the size, token 2 of the line. It is rounded half to even: 62.5 gives 62, 63.5
    // gives 64 and 40.4 gives 40.
    for (auto [value, stored] : {std::pair{62.5, 62}, std::pair{63.5, 64}, std::pair{40.4, 40}}) {
        Drawn d(row12());
        Session& s = d.s;
        s.IntVars[iv::CommandMode] = 20;
        s.IntVars[iv::EditField] = 0;
        s.FloatVars[fv::EditValue] = value;
        d.click(d.mid(5));
        EXPECT_EQ(tokens(s.ProjectLines[hl::FirstPipeLine + 4])[2], std::to_string(stored)) << value;
        // The old size, 50, is kept as the previous value.
        EXPECT_DOUBLE_EQ(s.FloatVars[fv::PreviousEditValue], 50);
        EXPECT_EQ(d.mode(), 20) << "the mode stays for the next pipe";
        EXPECT_EQ(s.IntVars[iv::RecheckNeeded], 1);
    }
}

TEST(InteractiveEdit, LengthOfPipe12AndItsStatusText) {
    Drawn d(row12());
    Session& s = d.s;
    s.IntVars[iv::CommandMode] = 20;
    // Field 1 is the length, token 3 of the line, written to three decimals.
    s.IntVars[iv::EditField] = 1;
    s.FloatVars[fv::EditValue] = 4.5;
    s.sd[sdv::EditUnits] = " m";
    const int history = s.undo.HistoryCurrent;
    d.click(d.mid(12));
    // The status line pads both numbers and appends EditUnits as given: " m" yields "4.5 m".
    EXPECT_EQ(d.host.status[1], "Pipe number 12 length changed from  3 to  4.5 m");
    EXPECT_EQ(tokens(s.ProjectLines[hl::FirstPipeLine + 11])[3], "4.500");
    EXPECT_DOUBLE_EQ(s.net.PipeFloats(12, pf::HorizontalLength), 4.5);
    EXPECT_EQ(s.undo.HistoryCurrent, history + 1);
    EXPECT_EQ(s.sd[sdv::OperationLabel].rfind("Pipe no 12 changed in interactive edit part", 0), 0u);
    // The re-check ran quietly: it wrote status 1 but showed nothing to the user.
    EXPECT_TRUE(d.project.app.status.count(1)) << "the quiet re-check ran";
    EXPECT_TRUE(d.project.shown.empty());

    // The same value on the next pipe clicked.
    d.click(d.mid(11));
    EXPECT_EQ(d.host.status[1], "Pipe number 11 length changed from  3 to  4.5 m");
    EXPECT_EQ(s.undo.HistoryCurrent, history + 2);
}

TEST(InteractiveEdit, HeadFieldOnAPipeWithoutHeadChangesNothing) {
    // Fields 6 to 9 and -1 are not applied to pipe 5, which has no head. The line is rebuilt but
    // keeps its fields, and no undo step or re-check follows.
    for (int field : {6, 7, 8, 9, -1}) {
        Drawn d(row12());
        Session& s = d.s;
        const std::string before = s.ProjectLines[hl::FirstPipeLine + 4];
        s.IntVars[iv::CommandMode] = 20;
        s.IntVars[iv::EditField] = field;
        s.FloatVars[fv::EditValue] = 2;
        const int history = s.undo.HistoryCurrent;
        d.click(d.mid(5));
        EXPECT_EQ(d.host.status[1], "No change made") << field;
        EXPECT_EQ(s.undo.HistoryCurrent, history) << "no undo step";
        EXPECT_EQ(tokens(s.ProjectLines[hl::FirstPipeLine + 4]), tokens(before));
        EXPECT_EQ(s.IntVars[iv::DataChanged], 1) << "the line is still rebuilt";
        EXPECT_EQ(s.IntVars[iv::RecheckNeeded], 0);
    }
    // A head field on the pipe with the head.
    Drawn d(row12());
    d.s.IntVars[iv::CommandMode] = 20;
    d.s.IntVars[iv::EditField] = 7;
    d.s.FloatVars[fv::EditValue] = 9.5;
    d.s.sd[sdv::EditUnits] = "m2";
    d.click(d.mid(12));
    // The units "m2" have no leading blank, so they follow the number directly.
    EXPECT_EQ(d.host.status[1], "Pipe number 12 head area changed from  12 to  9.5m2");
    EXPECT_EQ(tokens(d.s.ProjectLines[hl::FirstPipeLine + 11]).back(), "9.500");
}

TEST(CopySelection, PromptNodesAndAFarPress) {
    Drawn d;
    Session& s = d.s;
    // "dcsel" enters mode 22 and asks for the branch's first pipe.
    ASSERT_TRUE(runModeCommand(s, d.host, "dcsel"));
    EXPECT_EQ(d.mode(), 22);
    EXPECT_EQ(d.host.status[3], "COPY PIPES");
    EXPECT_EQ(d.host.status[1], "Select first pipe nearest the source that you want to begin copying from");

    // Picking pipe 2 marks it and the pipes below it, 3 and 4, and the mode moves on to 23 to wait
    // for the node.
    d.click(d.mid(2));
    EXPECT_EQ(d.mode(), 23) << "the picking press does not copy as well";
    EXPECT_EQ(d.host.status[1], "Now click on the node number to copy these  3 red pipes onto  (nodes  10 to  40)");
    EXPECT_EQ(s.IntVars[iv::CopyStartPipe], 2);
    EXPECT_EQ(s.IntVars[iv::CopySelectionCount], 3);
    for (int p = 1; p <= 5; ++p) EXPECT_EQ(s.net.PipeInts(p, pi::PipeMark), p >= 2 && p <= 4 ? 1 : 0) << p;

    // A press far from every node copies nothing and returns to view mode.
    const std::vector<std::string> before(s.ProjectLines.begin(), s.ProjectLines.begin() + 30);
    d.host.dialogsPresent = true;
    // 200 below pipe 5's end is near no pipe end, as the ASSERT confirms before the press.
    const ScreenPoint far{d.end(5).x, d.end(5).y + 200};
    ASSERT_EQ(pipeEndingNear(s, far.x, far.y), 0);
    // A press away from every node ends the copy: the mode returns to view, the marks are cleared,
    // and no line or message changes.
    d.click(far);
    EXPECT_EQ(d.mode(), 7);
    EXPECT_EQ(d.host.status[3], "VIEW");
    EXPECT_EQ(std::vector<std::string>(s.ProjectLines.begin(), s.ProjectLines.begin() + 30), before);
    for (int p = 1; p <= 5; ++p) EXPECT_EQ(s.net.PipeInts(p, pi::PipeMark), 0);
    EXPECT_TRUE(d.messages().empty());

    // Pipe 1 takes the whole network; a press on no pipe ends the command.
    runModeCommand(s, d.host, "dcsel");
    // From pipe 1 the whole network of 5 pipes is marked.
    d.click(d.mid(1));
    EXPECT_EQ(d.host.status[1], "Now click on the node number to copy these  5 red pipes onto  (nodes  1 to  50)");
    runModeCommand(s, d.host, "dcsel");
    // In mode 22 a press on no pipe ends the command without a selection.
    d.click({639, 479});
    EXPECT_EQ(d.mode(), 7);
}

TEST(CopySelection, ThePressOnANodeHandsOnTheCopy) {
    // This host takes the copy itself, so the second press only has to hand on its point.
    struct CopyHost : ModeHost {
        std::vector<std::pair<double, double>> copies;
        bool copyPipesToPoint(double x, double y) override {
            copies.push_back({x, y});
            return true;
        }
    };
    Drawn d;
    CopyHost host;
    d.s.IntVars[iv::CommandMode] = 22;
    pic1_MouseDown(d.s, host, mouse::Left, 0, d.mid(3).x, d.mid(3).y);
    // The second press, 4 right of pipe 5's end, is handed on at that exact point.
    pic1_MouseDown(d.s, host, mouse::Left, 0, d.end(5).x + 4, d.end(5).y);
    ASSERT_EQ(host.copies.size(), 1u);
    EXPECT_DOUBLE_EQ(host.copies[0].first, d.end(5).x + 4);

    // Without the copy the user is told and the marks go.
    d.s.IntVars[iv::CommandMode] = 22;
    d.click(d.mid(3));
    // The OK reply is queued for the box that the second press raises.
    d.project.ui.host.replies.push_back(MsgReply::OK);
    d.click(d.end(5));
    EXPECT_EQ(d.messages(), std::vector<std::string>{"Copying pipes onto a node is not available in this version of QOR."});
    EXPECT_EQ(d.mode(), 7);
    EXPECT_EQ(d.s.net.PipeInts(3, pi::PipeMark), 0);
}

TEST(HeadSwitch, ClickSwitchesOneHeadWithCountAndArea) {
    Drawn d;
    Session& s = d.s;
    s.IntVars[iv::CommandMode] = 17;
    s.IntVars[iv::HeadSelectionOn] = 1;
    s.sd[sdv::StatusPrompt] = ": Select heads - press F12 to calculate";
    const int history = s.undo.HistoryCurrent;
    // Clicking a head's end switches that head. Each head has area 12, so two heads give 24.
    d.click(d.end(3));
    d.click(d.end(5));
    const int h3 = s.net.PipeInts(3, pi::HeadRow), h5 = s.net.PipeInts(5, pi::HeadRow);
    EXPECT_EQ(s.net.HeadSelected[h3], 1);
    EXPECT_EQ(s.net.HeadSelected[h5], 1);
    EXPECT_EQ(s.net.HeadSelected[s.net.PipeInts(4, pi::HeadRow)], 0);
    EXPECT_EQ(s.IntVars[iv::OperatingHeadCount], 2);
    EXPECT_DOUBLE_EQ(s.FloatVars[fv::OperatingHeadArea], 24);
    EXPECT_EQ(d.host.status[1], " 2 heads =   24.000 m2: Select heads - press F12 to calculate");
    // A second click on the same head switches it back, leaving 1 head and 12 m2.
    d.click(d.end(3));
    EXPECT_EQ(s.net.HeadSelected[h3], 0);
    EXPECT_EQ(d.host.status[1], " 1 heads =   12.000 m2: Select heads - press F12 to calculate");
    EXPECT_EQ(d.mode(), 17);
    // Switching heads makes no undo step and does not mark the data as changed.
    EXPECT_EQ(s.undo.HistoryCurrent, history);
    EXPECT_EQ(s.IntVars[iv::DataChanged], 0);

    // The pipe without a head beside a head is never switched.
    d.click(d.mid(1));
    EXPECT_EQ(s.IntVars[iv::OperatingHeadCount], 1);
}

TEST(HeadSwitch, BoxesSwitchHeadsBorderIncluded) {
    Drawn d;
    Session& s = d.s;
    s.IntVars[iv::HeadSelectionOn] = 1;
    // The lambda drives one box: press at a, move to the midpoint and then to b, release. It
    // checks the rubber band between.
    auto box = [&](ScreenPoint a, ScreenPoint b) {
        s.IntVars[iv::CommandMode] = 18;
        pic1_MouseDown(s, d.host, mouse::Left, 0, a.x, a.y);
        EXPECT_EQ(d.host.status[1],
                  "Still holding mouse button down, move to include heads required to be on/off and release button");
        d.host.surface.ops.clear();
        const ScreenPoint m{(a.x + b.x) / 2, (a.y + b.y) / 2};
        pic1_MouseMove(s, d.host, mouse::Left, 0, m.x, m.y);
        pic1_MouseMove(s, d.host, mouse::Left, 0, b.x, b.y);
        // Each move takes the last outline off and draws the new one, in
        // red, with the not-XOR pen until the release.
        const auto band = d.host.surface.of("outline");
        // The first outline taken off is the zero-size one at the press point. Then a→m is drawn,
        // taken off, and a→b is drawn, so there are 4 outlines.
        ASSERT_EQ(band.size(), 4u);
        const double corners[4][2] = {{a.x, a.y}, {m.x, m.y}, {m.x, m.y}, {b.x, b.y}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(band[i].colour, qbColor(4));
            EXPECT_TRUE(band[i].notXor);
            EXPECT_DOUBLE_EQ(band[i].x1, a.x);
            EXPECT_DOUBLE_EQ(band[i].y1, a.y);
            EXPECT_DOUBLE_EQ(band[i].x2, corners[i][0]);
            EXPECT_DOUBLE_EQ(band[i].y2, corners[i][1]);
        }
        // The release switches the heads inside the box and puts the copy pen back.
        pic1_MouseUp(s, d.host, mouse::Left, 0, b.x, b.y);
        EXPECT_EQ(d.host.surface.drawMode, DrawMode::CopyPen);
    };
    // These read the selection state of the heads on pipes 3, 4 and 5.
    auto selected = [&] {
        std::vector<int> v;
        for (int p : {3, 4, 5}) v.push_back(s.net.HeadSelected[s.net.PipeInts(p, pi::HeadRow)]);
        return v;
    };
    s.IntVars[iv::HeadBoxStage] = 1;
    // Corners exactly on the end points of pipes 3 and 4.
    const ScreenPoint a = d.end(3), b = {d.end(4).x, d.end(4).y};
    // A box whose corners lie exactly on the ends of pipes 3 and 4 switches both, so its border
    // counts as inside.
    box(a, b);
    EXPECT_EQ(selected(), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(s.IntVars[iv::HeadBoxStage], 1);
    EXPECT_EQ(s.IntVars[iv::ViewKind], 1);
    EXPECT_EQ(d.mode(), 18);
    EXPECT_EQ(s.sd[sdv::StatusPrompt], " - draw another zoom box or press F12 to calculate");
    // Box selection words the area as "sq.m", while single clicks use "m2".
    EXPECT_EQ(d.host.status[1], " 2 heads =   24.000 sq.m - draw another zoom box or press F12 to calculate");
    box(a, b);
    EXPECT_EQ(selected(), (std::vector<int>{0, 0, 0})) << "the same box again restores every head";
    // A box one unit larger, dragged the other way, selects the same two heads, so the corners are
    // taken in either order.
    box({b.x, b.y + 1}, {a.x - 1, a.y - 1});
    EXPECT_EQ(selected(), (std::vector<int>{1, 1, 0})) << "dragged from bottom right to top left";
    EXPECT_EQ(s.IntVars[iv::OperatingHeadCount], 2);

}

TEST(ModeCommands, PromptsPanelsPointersAndHeads) {
    struct Case {
        const char* item;
        int mode;
        const char* panel;
        const char* prompt;
        Pointer pointer;
    } cases[] = {
        {"Dadd", 1, "ADD", "click mouse near node number where you want to add another pipe", Pointer::Default},
        {"Tpipe", 1, "ADD A PIPE", "click mouse near node number where you want to add another pipe",
         Pointer::Default},
        {"Dbreak", 2, "BREAK", "click mouse near pipe that you want to break in two", Pointer::Crosshair},
        {"Ddel", 4, "DELETE", "click mouse near centre of pipe that you want to delete", Pointer::Crosshair},
        {"Dedit", 5, "EDIT", "click mouse near centre of pipe that you want to edit", Pointer::Crosshair},
        {"Dmove", 10, "MOVE", "Select the centre of pipe that you wish to move", Pointer::Crosshair},
        {"Drenum", 6, "RENUMBER", "Select the node number to renumber", Pointer::Default},
    };
    for (const Case& c : cases) {
        Drawn d;
        Session& s = d.s;
        // The pointer starts as the opposite of the expected one, so the check shows the command
        // itself set it.
        d.host.surface.pointer = c.pointer == Pointer::Default ? Pointer::Crosshair : Pointer::Default;
        s.IntVars[iv::HeadSelectionOn] = 1;
        s.IntVars[iv::OperatingHeadCount] = 3;
        s.net.HeadSelected[1] = 1;
        ASSERT_TRUE(runModeCommand(s, d.host, c.item));
        EXPECT_EQ(d.mode(), c.mode) << c.item;
        EXPECT_EQ(d.host.status[3], c.panel);
        EXPECT_EQ(s.sd[sdv::StatusPrompt], c.prompt);
        // The status line is the view title "Plan" and " - " followed by the prompt.
        EXPECT_EQ(d.host.status[1], std::string("Plan - ") + c.prompt);
        EXPECT_EQ(d.host.surface.pointer, c.pointer) << c.item;
        // Entering any of these modes turns head selection off and zeroes the operating count, but
        // the marks on the heads stay.
        EXPECT_EQ(s.IntVars[iv::HeadSelectionOn], 0);
        EXPECT_EQ(s.IntVars[iv::OperatingHeadCount], 0);
        EXPECT_EQ(s.net.HeadSelected[1], 1) << "the marks stay";
        EXPECT_EQ(s.IntVars[iv::AddByTyping], std::string(c.item) == "Tpipe" ? 1 : 0);
        EXPECT_TRUE(d.host.opened.empty());
    }
    // The temporaries made by make_unique live until the end of the full expression, so the
    // references passed remain valid during the call. An unknown item returns false.
    EXPECT_FALSE(runModeCommand(*std::make_unique<WitnessedSession>(), *std::make_unique<ModeHost>(), "Vpzout"));
}

TEST(ModeCommands, AddOnAnEmptyProjectAndDeleteClearsMarks) {
    Drawn d;
    Session& s = d.s;
    // Delete: marks left by an abandoned copy go and the drawing is redone.
    runModeCommand(s, d.host, "dcsel");
    d.click(d.mid(2));
    d.host.surface.ops.clear();
    runModeCommand(s, d.host, "Ddel");
    // Clearing marks redraws the view, which shows up as a "clear" op.
    EXPECT_FALSE(d.host.surface.of("clear").empty());
    for (int p = 1; p <= 5; ++p) EXPECT_EQ(s.net.PipeInts(p, pi::PipeMark), 0);
    d.host.surface.ops.clear();
    runModeCommand(s, d.host, "Ddel");
    EXPECT_TRUE(d.host.surface.of("clear").empty()) << "no marks, no redraw";

    // Rotation: only the register.
    runModeCommand(s, d.host, "mnuRotate90");
    EXPECT_EQ(s.drawing.CopyRotation, 90);
    runModeCommand(s, d.host, "mnuRotate0");
    EXPECT_EQ(s.drawing.CopyRotation, 0);
    runModeCommand(s, d.host, "mnuRotate270");
    EXPECT_EQ(s.drawing.CopyRotation, 270);

    // Add Pipe on an empty project: the first-pipe window after the redraw.
    s.IntVars[iv::PipeCount] = 0;
    d.host.dialogsPresent = true;
    runModeCommand(s, d.host, "Dadd");
    EXPECT_EQ(s.sd[sdv::StatusPrompt], "No pipes yet specified");
    EXPECT_EQ(d.host.opened, std::vector<std::string>{"start node"});
    EXPECT_EQ(d.mode(), 1);

    // The two commands that open a dialog; without it, the user is told.
    d.host.dialogsPresent = false;
    // One OK reply is queued for each of the two "not available" boxes.
    d.project.ui.host.replies = {MsgReply::OK, MsgReply::OK};
    runModeCommand(s, d.host, "iedit");
    runModeCommand(s, d.host, "dcnode");
    EXPECT_EQ(d.messages(), (std::vector<std::string>{
                                "The interactive edit window is not available in this version of QOR.",
                                "Copying pipes by node numbers is not available in this version of QOR."}));
    EXPECT_EQ(d.mode(), 7);
}

TEST(ModeCommands, DisplayItemsChooseThePipeLabel) {
    Drawn d;
    for (int index : {1, 2, 17}) {
        d.host.surface.ops.clear();
        // Display item index n selects label item n - 1 and redraws the view.
        displayItemCommand(d.s, d.host, index);
        EXPECT_EQ(d.s.IntVars[iv::PipeLabelItem], index - 1);
        EXPECT_FALSE(d.host.surface.of("clear").empty());
    }
}

TEST(HeadSwitch, EscLeavesTheHeadChoiceThroughLaterRedraws) {
    Drawn d;
    Session& s = d.s;
    s.IntVars[iv::HeadSelectionOn] = 1;
    s.IntVars[iv::CalcState] = 2; // a calculation that did not complete
    s.IntVars[iv::CommandMode] = 17;
    d.click(d.end(3));
    // Escape here leaves the head choice made by the click and goes back to view mode.
    pic1_KeyPress(s, d.host, mouse::Escape);
    d.redraw();
    EXPECT_EQ(d.mode(), 7) << "the redraw does not pull the user back";
    EXPECT_EQ(s.IntVars[iv::OperatingHeadCount], 1) << "the choice stays for the calculation";
    // A head command choosing again clears it; a redraw keeps that mode.
    s.drawing.HeadChoiceLeft = false;
    s.IntVars[iv::CommandMode] = 7;
    d.redraw();
    EXPECT_EQ(d.mode(), 17);
}

// Branches of Example1 and of a generated network copied onto a node by the
// drawing's two presses, as the main window hands the second on: the check
// says nothing of the lines the copy wrote.
TEST(CopySelection, EveryBranchCopiedOntoANodePassesTheCheck) {
    // This host runs the real copy on the second press, with the session it is given.
    struct CopyingHost : ModeHost {
        Session* s = nullptr;
        bool copyPipesToPoint(double x, double y) override {
            CopyPipesToPoint(*s, *this, x, y);
            return true;
        }
    };
    // Each case names the branch's first pipe by its start and end node, the node pressed, the
    // rotation applied, and how many pipes the copy should add.
    const struct {
        StartingProject kind;
        int from, to; // the branch's first pipe
        int onto;     // the node pressed
        int rotation;
        int pipes; // copied
    } cases[] = {
        {StartingProject::Example1, 40, 200, 60, 180, 4},  // a range turned west off the cross main's end
        {StartingProject::Example1, 110, 120, 430, 0, 2},  // a range's end onto the last pipe's end
        {StartingProject::Example1, 50, 60, 20, 90, 5},    // the cross main's end with its range, turned
        {StartingProject::WithoutEnd, 40, 200, 60, 180, 4},
        {StartingProject::Generated, 30, 31, 10, 0, 3},    // a vertical pipe and a sloping range
        {StartingProject::Generated, 21, 23, 33, 0, 2},    // a pipe and its riser
        {StartingProject::Generated, 41, 43, 26, 270, 3},  // a range with a drop and a loop's pipe, turned
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(startingProjectName(c.kind)) + ": " + std::to_string(c.from) + "-" +
                     std::to_string(c.to) + " onto " + std::to_string(c.onto));
        ScopedConfigHome config;
        CheckerProject p;
        openStartingProject(p, c.kind);
        Session& s = p.s();
        // The undo history is started so that the copy can record its step.
        startUndoHistory(s.undo);
        s.IntVars[iv::ViewKind] = view::Plan;
        s.sd[sdv::ViewTitle] = "Plan";
        CopyingHost host;
        host.s = &s;
        DrawView(s, host);
        int root = 0, target = 0;
        const int pipes = s.IntVars[iv::PipeCount];
        // The root is found by its start and end node, and the target by its end node. If several
        // pipes match, the last one wins.
        for (int i = 1; i <= pipes; ++i) {
            if (s.net.PipeInts(i, pi::StartNode) == c.from && s.net.PipeInts(i, pi::EndNode) == c.to) root = i;
            if (s.net.PipeInts(i, pi::EndNode) == c.onto) target = i;
        }
        ASSERT_GT(root, 0);
        ASSERT_GT(target, 0);
        const NetworkTables& n = s.net;
        ASSERT_TRUE(runModeCommand(s, host, "dcsel"));
        // The rotation is set after "dcsel" and before the presses that make the copy.
        s.drawing.CopyRotation = c.rotation;
        const double mx = (n.PipeScreenXY(root, sxy::StartX) + n.PipeScreenXY(root, sxy::EndX)) / 2,
                     my = (n.PipeScreenXY(root, sxy::StartY) + n.PipeScreenXY(root, sxy::EndY)) / 2;
        pic1_MouseDown(s, host, mouse::Left, 0, mx, my);
        pic1_MouseUp(s, host, mouse::Left, 0, mx, my);
        ASSERT_EQ(s.IntVars[iv::CopyStartPipe], root);
        const double ex = n.PipeScreenXY(target, sxy::EndX), ey = n.PipeScreenXY(target, sxy::EndY);
        // The press at the target's end is the second press, which this host turns into
        // CopyPipesToPoint.
        pic1_MouseDown(s, host, mouse::Left, 0, ex, ey);
        pic1_MouseUp(s, host, mouse::Left, 0, ex, ey);
        // The copy adds exactly the branch's pipes to the pipe count.
        EXPECT_EQ(s.IntVars[iv::PipeCount], pipes + c.pipes);
        EXPECT_EQ(wordBeyond(p), "");
        // The streamed front() only runs when the expectation fails, which is when there is at
        // least one message.
        EXPECT_TRUE(p.ui.host.messages.empty()) << p.ui.host.messages.front().text;
        EXPECT_TRUE(checksWithoutAWord(p));
    }
}

} // namespace
} // namespace qor::test
