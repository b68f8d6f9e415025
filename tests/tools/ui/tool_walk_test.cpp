// Every tool that writes, reorders or rewrites pipe lines, on every pipe of
// trees and loops with steep pipes and loops closed at angles that are no
// compass point, with and without "+WR": every node the tool was not asked
// to move stays where it was, after the tool, its undo, its redo and a save
// and reopening; a tool that cannot keep them refuses, says why and changes
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../../checker/example_projects.h"
#include "../../drawing/drawing_fixture.h"
#include "../quick_grid_folders.h"
#include "../tree_fixture.h"
#include "checker/node_places.h"
#include "checker/pipe_line.h"
#include "checker/pipe_run.h"
#include "core/format.h"
#include "drawing/copy_to_node.h"
#include "drawing/dialog_commands.h"
#include "drawing/draw_view.h"
#include "drawing/edit_commands.h"
#include "drawing/mode_commands.h"
#include "drawing/mouse_modes.h"
#include "pipedialogs/add_pipe.h"
#include "pipedialogs/break_pipe.h"
#include "pipedialogs/edit_pipe.h"
#include "pipedialogs/move_pipe.h"
#include "pipedialogs/pipe_proposals.h"
#include "pipedialogs/repeat_group.h"
#include "pipedialogs/type_pipe.h"
#include "pipedialogs/ui/qorf31.h"
#include "pipedialogs/undo_list.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "projectfiles/project_file.h"
#include "projectfiles/project_reader.h"
#include "projectfiles/undo_store.h"
#include "projectdata/project_data.h"
#include "tools/global_changes.h"
#include "tools/node_numbering.h"
#include "tools/pipe_record.h"
#include "tools/tree_planter.h"
#include "tools/ui/qorf38.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include "support/header_lines_in.h"
#include "support/composer_witness.h"
#include "support/project_lines_in.h"

namespace qor::test {
namespace {

// Loops closed at 44.6 degrees and by a pipe falling at 6.3 degrees from
// an upright one, and a steep pipe turning back after it.
std::vector<std::string> closingPipes() {
    return {"    1   10  100    2.000 N       1   0",
            "   10   20   50    3.000 E       1   0",
            "   20   30   50    4.042 N       1   0",
            "   10   15   50    1.000 N       1   0",
            "   15   30   25    4.273 *44.6   1   0",
            "   20   50   50    2.000 E       1   0",
            "   50   55   50    0.500 U       1   0",
            "   55   30   25    4.510 *333.7@-6.33 1 0",
            "   50   60   50    1.500 N@68.00 1   0",
            "   60   70   50    2.000 S@22.00 1   0   1   9.000"};
}

// A steep pipe with a sloping pipe at a right angle after it, turning back
// from its climb, which is measured from the climb's foot.
std::vector<std::string> turningBackAfterAClimb() {
    return {"    1   10  100    2.000 N       1   0", "   10   20   50    2.500 W@68.00 1   0",
            "   10   30   50    1.023 W@22.00 1   0   1   9.000", "   30   40   50    1.000 N       1   0"};
}

// A fall before a climb (under "+WR" the climb moves the fall's end to
// meet it).
std::vector<std::string> fallBeforeAClimb() {
    return {"    1   10  100    2.000 W@-22.00 1   0", "   10   20   50    1.023 W@68.00 1   0   1   9.000",
            "   10   30   50    3.000 N       1   0", "   30   40   50    1.000 E       1   0"};
}

// A drop and a rise beside it: a drop appended after the rise (under
// "+WR") moves the rise's end to meet it.
std::vector<std::string> dropBesideARise() {
    return {"    1   10  100    2.000 N       1   0", "   10   20   50    2.000 W@-68.00 1   0",
            "   10   30   50    2.000 E@22.00 1   0   1   9.000"};
}

// Directions with tenths of a degree, from an upright pipe.
std::vector<std::string> directionsWithTenths() {
    return {"    1   10  100    2.000 N       1   0", "   10   15   50    0.500 U       1   0",
            "   15   20   50    4.750 *123.4@10.00 1 0", "   20   30   50    2.000 *123.4@10.00 1 0   1   9.000"};
}

// Under "+WR" a short pipe between a climb and a drop turning back.
std::vector<std::string> shortBetweenClimbAndDrop() {
    return {"    1   10  100    2.000 N       1   0", "   10   20   50    4.750 W@68.00 1   0",
            "   20   30   50    0.050 E@22.00 1   0", "   30   40   50    2.000 W@-68.00 1   0   1   9.000"};
}

struct WalkProject {
    const char* name;
    StartingProject base;
    std::vector<std::string> lines; // in place of the base's own, when given
};

std::vector<WalkProject> walkProjects() {
    return {{"Example1", StartingProject::Example1, {}},
            {"a generated network", StartingProject::Generated, {}},
            {"a network of steep pipes", StartingProject::Steep, {}},
            {"steep pipes with sloping pipes either side", StartingProject::SteepMovingBefore, {}},
            {"loops closed at any angle", StartingProject::NoPipes, closingPipes()},
            {"a pipe turning back after a climb", StartingProject::NoPipes, turningBackAfterAClimb()},
            {"a fall before a climb", StartingProject::NoPipes, fallBeforeAClimb()},
            {"a drop beside a rise", StartingProject::NoPipes, dropBesideARise()},
            {"directions with tenths of a degree", StartingProject::NoPipes, directionsWithTenths()},
            {"a short pipe between a climb and a drop", StartingProject::NoPipes, shortBetweenClimbAndDrop()},
            {"a Quick Grid of a pitched roof", StartingProject::NoPipes, quickGridPipeLines("3", "3", "8", "12")}};
}

// The project opened, its header's tags holding "+WR" or not, checked in
// full without a word, its first undo snapshot recorded.
void openWalkProject(CheckerProject& p, const WalkProject& w, bool movesBefore) {
    openStartingProject(p, w.base);
    Session& s = p.s();
    if (!w.lines.empty()) p.lines(w.lines);
    std::string tags = s.ProjectLines[hl::InstallationNumbers];
    for (std::size_t at; (at = upperAscii(tags).find("+WR")) != std::string::npos;) tags.erase(at, 3);
    if (movesBefore) tags += " +WR";
    qor::test::setHeader(s, hl::InstallationNumbers, tags);
    p.shown.clear();
    p.check(CheckMode::Full);
    // A tee whose shape the check names is the drawing's own, not a tool's.
    ASSERT_EQ(wordBeyond(p, {"[Error 15]"}), "");
    p.shown.clear();
    p.ui.host.clear();
    startUndoHistory(s.undo);
    recordProjectStart(s, "Opened");
}

// What a tool was asked to do to the nodes: the nodes it moves or makes
// (passed over), and the new numbers of nodes it renames.
struct Asked {
    std::vector<int> moved;
    std::map<int, int> renamed;
    bool renamesByRow = false; // every row keeps its place: renamed row by row
};

int pipes(const Session& s) { return s.IntVars[iv::PipeCount]; }

// The end nodes of the rows downstream of `pipe` (its own included).
std::vector<int> branchOf(const Session& s, int pipe) {
    std::vector<int> out;
    for (int r = 1; r <= pipes(s); ++r)
        if (liesDownstream(s, r, pipe)) out.push_back(s.net.PipeInts(r, pi::EndNode));
    return out;
}

std::string directionOf(const Session& s, int pipe) {
    const double d = s.net.PipeFloats(pipe, pf::Direction);
    if (d > 998) return "U";
    if (d < -998) return "D";
    return std::to_string(int(roundHalfEven(d)) % 360);
}

class DeletingHost : public DrawingHost {
public:
    DrawSurface& pic1() override { return surface_; }

private:
    RecordingSurface surface_;
};

// A tool run on `pipe`; nullopt when it does not apply to that pipe.
using ToolRun = std::function<std::optional<Asked>(CheckerProject&, int pipe)>;
struct Tool {
    const char* name;
    ToolRun run;
};

// Moves the pipe to the free end `k` the move window offers (-1: its last).
ToolRun moveToFreeEnd(int k) {
    return [k](CheckerProject& p, int pipe) -> std::optional<Asked> {
        Session& s = p.s();
        s.IntVars[iv::SelectedPipe] = pipe;
        const MoveForm f = loadMovePipe(s);
        const int at = k < 0 ? int(f.nodes.size()) - 1 : k;
        if (at < 0 || at >= int(f.nodes.size()) || (k < 0 && at < 2)) return std::nullopt;
        const Asked asked{branchOf(s, pipe), {}, false};
        commitMovePipe(s, f.nodes[std::size_t(at)]);
        return asked;
    };
}

std::vector<Tool> walkedTools() {
    return {
        {"Add pipe",
         [](CheckerProject& p, int pipe) -> std::optional<Asked> {
             Session& s = p.s();
             s.IntVars[iv::SelectedPipe] = pipe;
             const AddPipeForm f = loadAddPipe(s);
             AddPipeValues v;
             v.et = f.et;
             v.et[et::Length] = "2";
             v.size = f.sizeText;
             v.direction = directionOf(s, pipe);
             v.slope = f.slopeText;
             v.typePos = f.typeIndex;
             const int end = int(typedValue(v.et[et::EndNode]));
             commitAddPipe(s, v);
             return Asked{{end}, {}, false};
         }},
        {"Type a pipe",
         [](CheckerProject& p, int pipe) -> std::optional<Asked> {
             Session& s = p.s();
             s.IntVars[iv::SelectedPipe] = pipe;
             loadTypePipe(s);
             const NetworkTables& n = s.net;
             commitTypePipe(s, "9001 25 1.500 " +
                                   directionText(n.PipeFloats(pipe, pf::Direction), n.PipeFloats(pipe, pf::Slope)) +
                                   " 1 0");
             return Asked{{9001}, {}, false};
         }},
        {"Repeat",
         [](CheckerProject& p, int pipe) -> std::optional<Asked> {
             Session& s = p.s();
             const std::string start = std::to_string(s.net.PipeInts(pipe, pi::StartNode));
             const std::string end = std::to_string(s.net.PipeInts(pipe, pi::EndNode));
             if (!findRepeatGroup(s, start, end).groupFound) return std::nullopt;
             // Onto the last free end of the network that is not the group's.
             int target = 0;
             for (int r = pipes(s); r >= 1 && target == 0; --r) {
                 const int e = s.net.PipeInts(r, pi::EndNode);
                 if (IsNodeFree(s, e) && std::to_string(e) != end) target = e;
             }
             if (target == 0) return std::nullopt;
             commitRepeatGroup(s, {start, end, std::to_string(target), {"0", "0", "0", "0", "0", "0"}});
             return Asked{};
         }},
        {"Move to the first free end", moveToFreeEnd(0)},
        {"Move to the second free end", moveToFreeEnd(1)},
        {"Move to the last free end", moveToFreeEnd(-1)},
        {"Delete",
         [](CheckerProject& p, int pipe) -> std::optional<Asked> {
             Session& s = p.s();
             if (pipe < 2) return std::nullopt;
             const Asked asked{branchOf(s, pipe), {}, false};
             s.IntVars[iv::SelectedPipe] = pipe;
             p.ui.host.replies.push_back(MsgReply::Yes);
             DeletingHost host;
             deleteDownstream(s, host);
             return asked;
         }},
        {"Renumber",
         [](CheckerProject& p, int pipe) -> std::optional<Asked> {
             Session& s = p.s();
             const int end = s.net.PipeInts(pipe, pi::EndNode);
             if (renumberNode(s, end, 9500) != NodeRenumber::Renumbered) return std::nullopt;
             p.check();
             return Asked{{}, {{end, 9500}}, false};
         }},
        {"Resequence",
         [](CheckerProject& p, int pipe) -> std::optional<Asked> {
             if (pipe != 1) return std::nullopt;
             p.ui.host.allowUnscripted = true;
             resequenceNodes(p.s(), "1000", "10");
             return Asked{{}, {}, true};
         }},
        {"Global changes of size",
         [](CheckerProject& p, int pipe) -> std::optional<Asked> {
             Session& s = p.s();
             const int type = s.net.PipeInts(pipe, pi::PipeType);
             const std::vector<std::string> sizes = newSizesOfType(s, type);
             const std::string old = sizeEntry(s.net.PipeInts(pipe, pi::NominalSize));
             auto other = std::find_if(sizes.begin(), sizes.end(), [&](const std::string& e) { return e != old; });
             if (other == sizes.end()) return std::nullopt;
             for (int r = 1; r <= pipes(s); ++r) s.net.PipeInts(r, pi::GroupSelected) = 1;
             p.ui.host.allowUnscripted = true;
             const std::string name = s.pipeData.PipeTypeNames[std::size_t(type)][1];
             applySizesTypes(s, old, *other, name, name);
             commitGlobalChanges(s);
             return Asked{{}, {}, true};
         }},
        {"Tree planter",
         [](CheckerProject& p, int pipe) -> std::optional<Asked> {
             Session& s = p.s();
             const int end = s.net.PipeInts(pipe, pi::EndNode);
             const std::vector<int> starts = treeMainStarts(s);
             if (std::find(starts.begin(), starts.end(), end) == starts.end()) return std::nullopt;
             setTreeInputs(s);
             treeInput(s, sdv::TreeMainStart) = std::to_string(end);
             treeInput(s, sdv::TreeFirstNode) = "9100";
             treeInput(s, sdv::TreeRangeCount) = "2";
             p.ui.host.allowUnscripted = true;
             plantTree(s);
             return Asked{};
         }},
        {"The record form, a record written back",
         [](CheckerProject& p, int pipe) -> std::optional<Asked> {
             Session& s = p.s();
             PipeRecordEditor ed(s);
             s.IntVars[iv::ListPipe] = pipe;
             PipeRecordFields f = ed.display();
             if (!ed.writeBack(f, true)) return std::nullopt;
             ed.commit();
             return Asked{{}, {}, true};
         }},
        {"The record form, a record added",
         [](CheckerProject& p, int pipe) -> std::optional<Asked> {
             Session& s = p.s();
             PipeRecordEditor ed(s);
             if (!ed.add()) return std::nullopt;
             PipeRecordFields f = ed.display();
             const NetworkTables& n = s.net;
             f[rec::StartNode] = std::to_string(n.PipeInts(pipe, pi::EndNode));
             f[rec::EndNode] = "9002";
             f[rec::Size] = "25";
             f[rec::Length] = "1.5";
             f[rec::Direction] = directionText(n.PipeFloats(pipe, pf::Direction), n.PipeFloats(pipe, pf::Slope));
             f[rec::PipeType] = "1";
             f[rec::ValveType] = "0";
             if (!ed.writeBack(f, true)) return std::nullopt;
             ed.commit();
             return Asked{{9002}, {}, false};
         }},
    };
}

// Global changes on part of the network: the pipe alone, the branch from
// it, or the pipes read up to it, by turns from one pipe to the next.
std::vector<int> selectPart(Session& s, int pipe) {
    std::vector<int> chosen;
    for (int r = 1; r <= pipes(s); ++r) {
        const bool in = pipe % 3 == 0 ? r == pipe : pipe % 3 == 1 ? liesDownstream(s, r, pipe) : r <= pipe;
        s.net.PipeInts(r, pi::GroupSelected) = in ? 1 : 0;
        if (in) chosen.push_back(r);
    }
    s.IntVars[iv::BoxPipeCount] = int(chosen.size());
    return chosen;
}

// The node tab on part of the network: the nodes of the selected pipes from
// `low` to `high` moved on by `step`; made whole or refused.
std::optional<Asked> renumberPart(CheckerProject& p, int pipe, int low, int high, int step) {
    Session& s = p.s();
    if (step == 0 || low > high) return std::nullopt;
    Asked asked;
    for (int r : selectPart(s, pipe))
        for (int node : {s.net.PipeInts(r, pi::StartNode), s.net.PipeInts(r, pi::EndNode)})
            if (node >= low && node <= high) asked.renamed[node] = node + step;
    p.ui.host.allowUnscripted = true;
    applyNodeNumbers(s, {std::to_string(low), std::to_string(high), std::to_string(step)});
    commitGlobalChanges(s);
    return asked;
}

// The nodes that a change of the given pipes' runs moves with them.
std::vector<int> branchesOf(const Session& s, const std::vector<int>& changed) {
    std::vector<int> out;
    for (int r : changed)
        for (int node : branchOf(s, r)) out.push_back(node);
    return out;
}

std::vector<Tool> partialGlobalChanges() {
    return {
        {"Global changes on part of the network, its nodes moved on by 1000",
         [](CheckerProject& p, int pipe) -> std::optional<Asked> {
             selectPart(p.s(), pipe);
             const std::array<std::string, 3> range = nodeRangeDefaults(p.s());
             return renumberPart(p, pipe, std::stoi(range[0]), std::stoi(range[1]), 1000);
         }},
        {"Global changes on part of the network, the pipe's end onto a node in use",
         [](CheckerProject& p, int pipe) -> std::optional<Asked> {
             const Session& s = p.s();
             const int end = s.net.PipeInts(pipe, pi::EndNode);
             const int other = s.net.PipeInts(pipes(s), pi::EndNode) != end ? s.net.PipeInts(pipes(s), pi::EndNode)
                                                                            : s.net.PipeInts(1, pi::EndNode);
             return renumberPart(p, pipe, end, end, other - end);
         }},
        {"Global changes on part of the network, nodes onto nodes renumbered with them",
         [](CheckerProject& p, int pipe) -> std::optional<Asked> {
             Session& s = p.s();
             const int end = s.net.PipeInts(pipe, pi::EndNode);
             // The next node of the selection above the pipe's end.
             int next = 0;
             for (int r : selectPart(s, pipe))
                 for (int node : {s.net.PipeInts(r, pi::StartNode), s.net.PipeInts(r, pi::EndNode)})
                     if (node > end && (next == 0 || node < next)) next = node;
             if (next == 0) return std::nullopt;
             return renumberPart(p, pipe, end, std::stoi(nodeRangeDefaults(s)[1]), next - end);
         }},
        // One press of the third tab: the pipe's length and, unless it is
        // upright, its slope, in the selected pipes that share them.
        {"Global changes on part of the network, its lengths and slopes",
         [](CheckerProject& p, int pipe) -> std::optional<Asked> {
             Session& s = p.s();
             const std::vector<int> chosen = selectPart(s, pipe);
             auto upright = [&](int r) { return std::fabs(s.net.PipeFloats(r, pf::Direction)) > 360; };
             const std::string length = LTrim(fmtNum(s.net.PipeFloats(pipe, pf::HorizontalLength), 9, 3)) + "m";
             const std::string slope = upright(pipe) ? "" : LTrim(fmtNum(s.net.PipeFloats(pipe, pf::Slope), 9, 1)) + "deg";
             const float oldLength = float(Val(length)), oldSlope = float(Val(slope));
             if (oldLength > 999) return std::nullopt;
             std::vector<int> changed;
             for (int r : chosen)
                 if (std::fabs(s.net.PipeFloats(r, pf::HorizontalLength) - oldLength) < 0.001 ||
                     (!slope.empty() && !upright(r) && std::fabs(s.net.PipeFloats(r, pf::Slope) - oldSlope) < 0.01))
                     changed.push_back(r);
             const Asked asked{branchesOf(s, changed), {}, false};
             p.ui.host.allowUnscripted = true;
             applyLengthsSlopes(s, length, LTrim(fmtNum(oldLength + 0.5, 9, 3)), slope,
                                LTrim(fmtNum(oldSlope + (oldSlope > 80 ? -1 : 1), 9, 1)), "", "");
             commitGlobalChanges(s);
             return asked;
         }},
        // Two tabs, one OK: the pipe's size, and its head's area when it has
        // one, in the selected pipes that share them.
        {"Global changes on part of the network, its sizes and head areas",
         [](CheckerProject& p, int pipe) -> std::optional<Asked> {
             Session& s = p.s();
             const int type = s.net.PipeInts(pipe, pi::PipeType);
             const std::vector<std::string> sizes = newSizesOfType(s, type);
             const std::string old = sizeEntry(s.net.PipeInts(pipe, pi::NominalSize));
             auto other = std::find_if(sizes.begin(), sizes.end(), [&](const std::string& e) { return e != old; });
             const int h = s.net.PipeInts(pipe, pi::HeadRow);
             if (other == sizes.end() && h <= 0) return std::nullopt;
             selectPart(s, pipe);
             p.ui.host.allowUnscripted = true;
             const std::string name = s.pipeData.PipeTypeNames[std::size_t(type)][1];
             if (other != sizes.end()) applySizesTypes(s, old, *other, name, name);
             if (h > 0) {
                 const double area = s.net.HeadFloats(h, hf::HeadArea);
                 applyHeadsAreas(s, "", "", LTrim(fmtNum(area, 9, 3)) + " sq.m", LTrim(fmtNum(area + 1, 9, 3)));
             }
             commitGlobalChanges(s);
             return Asked{};
         }},
    };
}

// Break and Edit pipe, walked alike.
std::vector<Tool> breakAndEdit() {
    return {
        {"Break at half its length",
         [](CheckerProject& p, int pipe) -> std::optional<Asked> {
             Session& s = p.s();
             s.IntVars[iv::SelectedPipe] = pipe;
             const BreakForm f = loadBreakPipe(s);
             const double length = s.net.PipeFloats(pipe, pf::HorizontalLength);
             if (length < 0.02) return std::nullopt;
             const int node = int(typedValue(f.newNode));
             commitBreakPipe(s, f.newNode, strNum(RoundTo(length / 2, 3)));
             return Asked{{node}, {}, false};
         }},
        {"Edit pipe, nothing changed",
         [](CheckerProject& p, int pipe) -> std::optional<Asked> {
             Session& s = p.s();
             s.IntVars[iv::SelectedPipe] = pipe;
             loadEditPipe(s, pipe);
             applyPipeEdit(s, pipe, valuesOf(s, pipe));
             return Asked{};
         }},
    };
}

// The places a run must keep: the nodes as they were, under the numbers the
// tool gave them.
NodeAt expectedPlaces(const Session& s, const NodeAt& before, const std::vector<int>& endsBefore, const Asked& a) {
    std::map<int, int> renamed = a.renamed;
    if (a.renamesByRow)
        for (int r = 1; r <= std::min(pipes(s), int(endsBefore.size())); ++r)
            renamed[endsBefore[std::size_t(r - 1)]] = s.net.PipeInts(r, pi::EndNode);
    NodeAt out;
    for (const auto& [node, at] : before) {
        const auto it = renamed.find(node);
        out[it == renamed.end() ? node : it->second] = at;
    }
    return out;
}

std::string connectionWordOf(const CheckerProject& p) {
    for (const ShownWarning& w : p.shown)
        if (w.problem.rfind("[Error 9]", 0) == 0) return w.problem;
    return "";
}

// Runs the tool on a fresh copy of the project and compares every node.
// Counts the runs that changed the lines and those refused with a word.
void walkOne(const WalkProject& w, bool movesBefore, const Tool& tool, int pipe, int& changed, int& refused) {
    CheckerProject p;
    openWalkProject(p, w, movesBefore);
    Session& s = p.s();
    const NodeAt before = nodesAt(s);
    const std::vector<std::string> linesBefore = pipeLines(s);
    std::vector<int> endsBefore;
    for (int r = 1; r <= pipes(s); ++r) endsBefore.push_back(s.net.PipeInts(r, pi::EndNode));
    const std::string name = std::to_string(s.net.PipeInts(pipe, pi::StartNode)) + "-" +
                             std::to_string(s.net.PipeInts(pipe, pi::EndNode));
    SCOPED_TRACE(std::string(tool.name) + " on " + name + " of " + w.name + (movesBefore ? " under +WR" : ""));
    // A loop's nodes: a tool asked to move one leaves the closing pipe to
    // meet it no longer, as the user chose.
    std::vector<int> loopNodes;
    for (int r = 1; r <= pipes(s); ++r)
        if (s.net.PipeInts(r, pi::LoopPartner) != 0)
            loopNodes.insert(loopNodes.end(), {s.net.PipeInts(r, pi::StartNode), s.net.PipeInts(r, pi::EndNode)});
    const LinesBefore storedBefore(s.ProjectLines);
    const int entryBefore = s.undo.HistoryCurrent;
    const std::optional<Asked> asked = tool.run(p, pipe);
    if (!asked) return;
    // Every line the tool stored went in through the composer: as each of
    // its commits' snapshots holds them (before the re-check), and as they
    // stand.
    for (int h = entryBefore; h != s.undo.HistoryCurrent;) {
        h = h % UndoHistorySize + 1;
        const ProjectLineSnapshot& committed = s.undo.UndoSnapshots[std::size_t(s.undo.UndoHistory[h][0])];
        EXPECT_EQ(linesPastTheComposer(storedBefore, committed, std::size_t(committed.count())),
                  std::vector<std::string>{})
            << "committed";
    }
    EXPECT_EQ(linesPastTheComposer(storedBefore, s.ProjectLines, s.ProjectLines.size() - 1), std::vector<std::string>{});
    if (pipeLines(s) == linesBefore) {
        refused += !p.ui.host.messages.empty();
        EXPECT_EQ(movedNode(before, nodesAt(s)), "") << "nothing changed";
        return;
    }
    ++changed;
    const bool loopMoved = std::any_of(asked->moved.begin(), asked->moved.end(), [&](int node) {
        return std::find(loopNodes.begin(), loopNodes.end(), node) != loopNodes.end();
    });
    auto connectionWord = [&](const CheckerProject& q) { return loopMoved ? std::string() : connectionWordOf(q); };
    const NodeAt expected = expectedPlaces(s, before, endsBefore, *asked);
    const NodeAt after = nodesAt(s);
    EXPECT_EQ(movedNode(expected, after, asked->moved, keptPlaceAfter(linesBefore, pipeLines(s))), "");
    EXPECT_EQ(connectionWord(p), "");

    // Undone, then redone.
    const int entry = s.undo.HistoryCurrent;
    p.shown.clear();
    ASSERT_TRUE(undoOneStep(s));
    EXPECT_EQ(pipeLines(s), linesBefore) << "undone";
    EXPECT_EQ(movedNode(before, nodesAt(s)), "") << "undone";
    ASSERT_TRUE(restoreFromUndoList(s, entry));
    EXPECT_EQ(movedNode(after, nodesAt(s)), "") << "redone";

    // Saved and reopened: the text a save writes, taken apart and taken in
    // as opening the file does.
    ProjectFileImage image;
    ASSERT_EQ(parseProjectFile(projectFileText(s, 3), image), ReadProblem::None);
    takeInProjectFile(s, s.sd[sdv::ProjectFilePath], image, false);
    p.shown.clear();
    p.check(CheckMode::Full);
    EXPECT_EQ(movedNode(after, nodesAt(s)), "") << "saved and reopened";
    EXPECT_EQ(connectionWord(p), "") << "saved and reopened";
}

// Every tool on every pipe of every project, with and without "+WR".
// The runs of a tool that changed the lines, and those refused with a word.
struct Runs {
    int changed = 0, refused = 0;
};

// Every tool on every pipe of every project, with and without "+WR".
std::map<std::string, Runs> walk(const std::vector<Tool>& tools) {
    std::map<std::string, Runs> runs;
    for (const WalkProject& w : walkProjects())
        for (bool movesBefore : {false, true}) {
            CheckerProject first;
            openWalkProject(first, w, movesBefore);
            const Session& s = first.s();
            const int count = pipes(s);
            EXPECT_GT(count, 2) << w.name;
            for (const Tool& tool : tools)
                for (int pipe = 1; pipe <= count; ++pipe) {
                    Runs& r = runs[tool.name];
                    walkOne(w, movesBefore, tool, pipe, r.changed, r.refused);
                }
        }
    return runs;
}

std::vector<Tool> everyTool() {
    std::vector<Tool> tools = walkedTools();
    for (Tool& t : breakAndEdit()) tools.push_back(std::move(t));
    for (Tool& t : partialGlobalChanges()) tools.push_back(std::move(t));
    return tools;
}

TEST(ToolWalk, EveryToolKeepsEveryNodeItWasNotAskedToMove) {
    const std::map<std::string, Runs> runs = walk(everyTool());
    int changed = 0, refused = 0;
    for (const auto& [name, r] : runs) {
        changed += r.changed;
        refused += r.refused;
    }
    EXPECT_GT(changed, 1000);
    EXPECT_GT(refused, 0);
    // Global changes on part of the network: a renumbering that stays whole
    // is made and one that would not is refused; one onto a node in use
    // never is made; every other tab changes what it was asked to.
    const std::vector<Tool> partial = partialGlobalChanges();
    for (const Tool& t : partial) {
        const Runs r = runs.at(t.name);
        SCOPED_TRACE(std::string(t.name) + ": " + std::to_string(r.changed) + " changed, " +
                     std::to_string(r.refused) + " refused");
        const bool ontoInUse = &t == &partial[1];
        const bool renumbering = &t <= &partial[2];
        EXPECT_EQ(r.changed > 0, !ontoInUse);
        if (renumbering) { EXPECT_GT(r.refused, 0); }
    }
}

// A Quick Grid of 2 ranges of 3 heads: the range 120 to 130 repeated onto
// node 157 would end at the grid's node 167. Refused through the window,
// naming the node, and nothing is copied.
TEST(ToolWalk, RepeatOntoANodeWhoseCopyJoinsTheNetworkIsRefused) {
    CheckerProject p;
    openWalkProject(p, {"a Quick Grid", StartingProject::NoPipes, quickGridPipeLines("2", "3", "4", "4")}, false);
    Session& s = p.s();
    const NodeAt before = nodesAt(s);
    ASSERT_EQ(before.count(157), 1u);
    ASSERT_EQ(before.count(167), 1u);
    const std::vector<std::string> lines = pipeLines(s);
    QORF31 f(s);
    f.show();
    QApplication::setActiveWindow(&f);
    QTest::keyClicks(f.Text1, "120");
    QTest::keyClicks(f.Text2, "130");
    QTest::keyClicks(f.Text4, "157");
    p.ui.host.replies.push_back(MsgReply::OK);
    QTest::mouseClick(f.cmdCopy, Qt::LeftButton);
    EXPECT_EQ(f.lastOutcome(), RepeatOutcome::JoinsNetwork);
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_EQ(p.ui.host.messages[0].text,
              "Hung from node 157 the repeated pipes would join the network at node 167, already in use.\r\n"
              "Nothing has been copied.");
    EXPECT_EQ(p.ui.host.messages[0].title, "Incorrect node number  157");
    EXPECT_EQ(pipeLines(s), lines);
    EXPECT_TRUE(f.isVisible()) << "the window stays for another node";
}

// ---- Lines the program writes, through the record form; directions near a
// compass point after an opening.

// Every pipe's end (by start and end node, a loop's closing pipe's own end
// among them) and every node, where the check put them.
struct Places {
    NodePlaces ends;
    NodeAt nodes;
};
Places placesOf(const Session& s) { return {nodePlaces(s), nodesAt(s)}; }

std::string movedFrom(const Places& before, const Session& s, const std::vector<int>& asked = {}) {
    const Places now = placesOf(s);
    if (std::string m = movedNode(before.nodes, now.nodes, asked); !m.empty()) return m;
    if (!asked.empty()) return "";
    return movedEnd(before.ends, now.ends, 0, 0, 0);
}

// Saved and opened again: the text a save writes, taken apart and taken in
// as opening the file does, and checked as the opening checks it.
void saveAndReopen(CheckerProject& p) {
    Session& s = p.s();
    ProjectFileImage image;
    ASSERT_EQ(parseProjectFile(projectFileText(s, 3), image), ReadProblem::None);
    takeInProjectFile(s, s.sd[sdv::ProjectFilePath], image, false);
    p.check(CheckMode::Full);
}

// The open project's records through the record form as the user steps
// through them: the form opened, each record's size typed over and Next
// pressed, Cancel keeping the amendments. Every node stays where it was, as
// the form commits and after a save and an opening.
void throughTheRecordForm(CheckerProject& p) {
    Session& s = p.s();
    const Places before = placesOf(s);
    p.ui.host.allowUnscripted = true;
    p.ui.host.clear();
    {
        QORF38 w(s);
        w.show();
        for (int k = 1; k <= pipes(s); ++k) {
            QLineEdit* size = w.et[rec::Size];
            size->setText(size->text() == "25" ? "50" : "25");
            QTest::mouseClick(w.Command3, Qt::LeftButton);
        }
        QTest::mouseClick(w.Command9, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    }
    for (const auto& m : p.ui.host.messages) EXPECT_NE(m.title, "Pipe record") << m.text;
    EXPECT_EQ(movedFrom(before, s), "") << "committed";
    saveAndReopen(p);
    EXPECT_EQ(movedFrom(before, s), "") << "saved and opened again";
}

// The fields of a pipe line that place its end: its length and direction
// as written.
std::string placingFields(const std::string& line) {
    LineTokens tokens(line);
    for (int i = 0; i < 3; ++i) tokens.next();
    const std::string length = tokens.next();
    return length + " " + tokens.next();
}

// A shipped example opened, its lines as the opening wrote them.
void openShippedExample(CheckerProject& p, const char* name) {
    namespace fs = std::filesystem;
    Session& s = p.s();
    s.PdtFolder = shippedPipeDataFolder();
    const fs::path file = fs::path(QOR_SOURCE_DIR) / "data" / "examples" / name;
    ProjectFileImage image;
    ASSERT_TRUE(loadProjectFile(s, file.string(), image));
    takeInProjectFile(s, file.string(), image, false);
    readPipeDataFile(s);
    s.designAuth.rows.push_back({s.ProjectLines[hl::DesignAuthority], "10P2", "1", "1", "0"});
    p.ui.host.allowUnscripted = true;
    p.check(CheckMode::Full);
}

// Every project of the walk as its opening wrote it, and after every tool on
// every pipe, with and without "+WR", and the shipped examples: every line
// the program wrote passes through the record form, in a project that holds
// a length and direction not passed before.
TEST(ToolWalk, EveryLineTheProgramWritesPassesThroughTheRecordForm) {
    for (const char* name : {"Example2.QOR", "Example3.QOR"}) {
        SCOPED_TRACE(name);
        CheckerProject p;
        openShippedExample(p, name);
        ASSERT_GT(pipes(p.s()), 10);
        throughTheRecordForm(p);
    }
    const std::vector<Tool> tools = everyTool();
    int passed = 0;
    for (const WalkProject& w : walkProjects())
        for (bool movesBefore : {false, true}) {
            std::set<std::string> seen;
            auto pass = [&](CheckerProject& p, const std::string& what) {
                bool fresh = false;
                for (const std::string& line : pipeLines(p.s())) fresh = seen.insert(placingFields(line)).second || fresh;
                if (!fresh) return;
                SCOPED_TRACE(what + " of " + w.name + (movesBefore ? " under +WR" : ""));
                ++passed;
                throughTheRecordForm(p);
            };
            CheckerProject first;
            openWalkProject(first, w, movesBefore);
            const int count = pipes(first.s());
            pass(first, "the opening");
            for (const Tool& tool : tools)
                for (int pipe = 1; pipe <= count; ++pipe) {
                    CheckerProject p;
                    openWalkProject(p, w, movesBefore);
                    const std::vector<std::string> lines = pipeLines(p.s());
                    if (!tool.run(p, pipe) || pipeLines(p.s()) == lines) continue;
                    pass(p, std::string(tool.name) + " on pipe " + std::to_string(pipe));
                }
        }
    EXPECT_GT(passed, 100);
}

// Pipes up to 50 m whose directions lie within half a degree of a compass
// point, level and at slopes either way (near level, near 45 degrees, steep
// and near upright; a climb going on from a steep pipe's foot, which the
// slope rules measure from there), each hung from a main of level pipes: an
// opening writes each direction so that it reads back to the same place;
// the next tool that checks again (Edit pipe, the main's last pipe made
// longer) moves no node it was not asked to move, nor does a save and an
// opening.
TEST(ToolWalk, DirectionsNearACompassPointKeepTheirPlacesAfterAnOpening) {
    const double offsets[] = {-0.49, -0.4, -0.25, -0.1, -0.04, -0.01, 0.01, 0.04, 0.1, 0.25, 0.4, 0.49};
    const double lengths[] = {0.05, 0.3, 1, 5, 20, 50};
    const double slopes[] = {0, 0, 10, -10, 0.3, -0.3, 44.6, -45.4, 85.47, -89.6};
    std::vector<std::string> lines = {"    1   10  100    2.000 N       1   0"};
    auto number = [](double v, int decimals) { return LTrim(fmtNum(v, 9, decimals)); };
    int main = 10, k = 0;
    for (int point = 0; point < 360; point += 45)
        for (double offset : offsets) {
            const double d = point + offset < 0 ? point + offset + 360 : point + offset;
            const double length = lengths[k % 6], slope = slopes[(k / 6 + k) % 10];
            std::string way = "*" + number(d, 2);
            if (slope != 0) way += "@" + number(slope, 2);
            const std::string from = std::to_string(main);
            lines.push_back(from + " " + std::to_string(1000 + k) + " 50 " + number(length, 3) + " " + way + " 1 0");
            // Every third also climbs on its way from a steep pipe's foot.
            if (k % 3 == 0) {
                lines.push_back(from + " " + std::to_string(3000 + k) + " 50 2.000 *" + number(d, 2) + "@60.52 1 0");
                lines.push_back(std::to_string(3000 + k) + " " + std::to_string(5000 + k) + " 50 " +
                                number(length, 3) + " *" + number(d, 2) + "@29.48 1 0 1 9.000");
            }
            lines.push_back(from + " " + std::to_string(main + 1) + " 50 1.000 E 1 0");
            ++main;
            ++k;
        }
    lines.push_back(std::to_string(main) + " 9000 50 1.000 E 1 0");

    CheckerProject p;
    openStartingProject(p, StartingProject::NoPipes);
    p.lines(lines);
    Session& s = p.s();
    p.ui.host.allowUnscripted = true;
    p.check(); // read as typed, nothing written
    const Places typed = placesOf(s);
    p.check(CheckMode::Full);
    EXPECT_EQ(movedFrom(typed, s), "") << "opened";
    // The opening wrote the lines again: some short level pipes at compass
    // codes, the others at their angles.
    ASSERT_EQ(pipes(s), int(lines.size()));
    int codes = 0, angles = 0;
    for (int r = 1; r <= pipes(s); ++r) {
        const int end = s.net.PipeInts(r, pi::EndNode);
        if (end < 1000 || end >= 2000) continue;
        const std::string& line = s.ProjectLines[std::size_t(s.net.PipeInts(r, pi::ProjectLineNo))];
        ++(line.find('*') == std::string::npos ? codes : angles);
    }
    EXPECT_GT(codes, 0);
    EXPECT_GT(angles, 50);

    const int last = pipes(s);
    ASSERT_EQ(s.net.PipeInts(last, pi::EndNode), 9000);
    loadEditPipe(s, last);
    EditPipeValues v = valuesOf(s, last);
    v.et[et::Length] = "2.5";
    ASSERT_EQ(applyPipeEdit(s, last, v), EditPipeOutcome::Applied);
    EXPECT_DOUBLE_EQ(s.net.PipeFloats(last, pf::HorizontalLength), 2.5);
    EXPECT_EQ(movedFrom(typed, s, {9000}), "") << "checked again by Edit pipe";
    const Places edited = placesOf(s);
    saveAndReopen(p);
    EXPECT_EQ(movedFrom(edited, s), "") << "saved and opened again";
    p.check(CheckMode::Full);
    EXPECT_EQ(movedFrom(edited, s), "") << "opened once more";
}

} // namespace
} // namespace qor::test


namespace qor::test {
namespace {

// The groups Repeat takes (first row, last row) that hold a row hanging
// from a node outside them: neither the group's first start node nor the
// end of a row of the group above it.
std::vector<std::pair<int, int>> groupsHangingFromOutside(Session& s) {
    std::vector<std::pair<int, int>> out;
    const NetworkTables& n = s.net;
    for (int i = 1; i <= pipes(s); ++i)
        for (int j = i + 1; j <= pipes(s); ++j) {
            if (!findRepeatGroup(s, std::to_string(n.PipeInts(i, pi::StartNode)),
                                 std::to_string(n.PipeInts(j, pi::EndNode)))
                     .groupFound)
                continue;
            const std::pair<int, int> g{s.IntVars[iv::RepeatFirstRow], s.IntVars[iv::RepeatLastRow]};
            std::vector<int> reached{n.PipeInts(g.first, pi::StartNode)};
            bool outside = false;
            for (int r = g.first; r <= g.second; ++r) {
                outside |= std::find(reached.begin(), reached.end(), n.PipeInts(r, pi::StartNode)) == reached.end();
                reached.push_back(n.PipeInts(r, pi::EndNode));
            }
            if (outside && std::find(out.begin(), out.end(), g) == out.end()) out.push_back(g);
        }
    return out;
}

// Repeat of every group whose rows hang from outside it, onto the last free
// end of the network outside the group, with and without "+WR": refused with
// a word and nothing changed, or copied with every node where it was, no
// word of the check beyond the tees and sizes a copy may earn, and the same
// after a save and reopening.
TEST(ToolWalk, RepeatOfGroupsWhoseRowsHangFromOutsideThemKeepsEveryNode) {
    std::vector<WalkProject> projects = walkProjects();
    projects.push_back({"a group with a row hanging from node 10", StartingProject::NoPipes,
                        {"1 10 100 2.000 N", "10 20 50 2.000 E", "20 30 50 1.000 N", "10 40 50 2.000 W 1 0 1 9.000",
                         "30 57 50 1.000 N 1 0 1 9.000"}});
    const std::vector<std::string> earned = {"[Error 15]", "[Error 14]"};
    int groups = 0, refused = 0;
    for (const WalkProject& w : projects)
        for (bool movesBefore : {false, true}) {
            CheckerProject first;
            openWalkProject(first, w, movesBefore);
            for (const auto& [from, to] : groupsHangingFromOutside(first.s())) {
                CheckerProject p;
                openWalkProject(p, w, movesBefore);
                Session& s = p.s();
                const NetworkTables& n = s.net;
                const std::string start = std::to_string(n.PipeInts(from, pi::StartNode));
                const std::string end = std::to_string(n.PipeInts(to, pi::EndNode));
                std::vector<int> group;
                for (int r = from; r <= to; ++r)
                    group.insert(group.end(), {n.PipeInts(r, pi::StartNode), n.PipeInts(r, pi::EndNode)});
                int target = 0;
                for (int r = pipes(s); r >= 1 && target == 0; --r) {
                    const int e = n.PipeInts(r, pi::EndNode);
                    if (IsNodeFree(s, e) && std::find(group.begin(), group.end(), e) == group.end()) target = e;
                }
                if (target == 0) continue;
                SCOPED_TRACE(std::string(w.name) + (movesBefore ? " under +WR" : "") + ": " + start + " to " + end +
                             " onto " + std::to_string(target));
                ++groups;
                const NodeAt before = nodesAt(s);
                const std::vector<std::string> linesBefore = pipeLines(s);
                const int pipesBefore = pipes(s);
                ASSERT_TRUE(findRepeatGroup(s, start, end).groupFound);
                p.ui.host.allowUnscripted = true;
                const RepeatOutcome outcome =
                    commitRepeatGroup(s, {start, end, std::to_string(target), {"0", "0", "0", "0", "0", "0"}});
                if (outcome != RepeatOutcome::Copied) {
                    ++refused;
                    EXPECT_FALSE(p.ui.host.messages.empty()) << "refused without a word";
                    EXPECT_EQ(pipeLines(s), linesBefore);
                    EXPECT_EQ(movedNode(before, nodesAt(s)), "");
                    continue;
                }
                EXPECT_EQ(s.IntVars[iv::PipeCount], pipesBefore + (to - from + 1));
                EXPECT_EQ(movedNode(before, nodesAt(s)), "");
                EXPECT_EQ(wordBeyond(p, earned), "");
                ProjectFileImage image;
                ASSERT_EQ(parseProjectFile(projectFileText(s, 3), image), ReadProblem::None);
                takeInProjectFile(s, s.sd[sdv::ProjectFilePath], image, false);
                p.shown.clear();
                p.check(CheckMode::Full);
                EXPECT_EQ(movedNode(before, nodesAt(s)), "") << "saved and reopened";
                EXPECT_EQ(wordBeyond(p, earned), "") << "saved and reopened";
            }
        }
    EXPECT_GT(groups, 50);
    EXPECT_GT(refused, 0);
}

} // namespace
} // namespace qor::test


namespace qor::test {
namespace {

const double Deg = 3.14159265358979323846 / 180;
const char* const Points[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};

// The main window's drawing host as far as Copy - By Selection goes: the
// press in command mode 23 is handed to the copy.
struct CopyingHost : RecordingHost {
    Session* s = nullptr;
    bool copyPipesToPoint(double x, double y) override {
        CopyPipesToPoint(*s, *this, x, y);
        return true;
    }
};

// Draw > "Copy - By Selection", a press on the middle of `pipe`, the turn
// item, a press on the end of the last free end outside the pipe's branch.
ToolRun copyBySelection(const char* turn) {
    return [turn](CheckerProject& p, int pipe) -> std::optional<Asked> {
        Session& s = p.s();
        const NetworkTables& n = s.net;
        int target = 0;
        for (int r = pipes(s); r >= 1 && target == 0; --r)
            if (IsNodeFree(s, n.PipeInts(r, pi::EndNode)) && !liesDownstream(s, r, pipe)) target = r;
        if (target == 0) return std::nullopt;
        CopyingHost host;
        host.s = &s;
        s.IntVars[iv::ViewKind] = view::Plan;
        s.sd[sdv::ViewTitle] = "Plan";
        DrawView(s, host);
        s.IntVars[iv::CommandMode] = 7;
        auto press = [&](double x, double y) {
            pic1_MouseDown(s, host, mouse::Left, 0, x, y);
            pic1_MouseUp(s, host, mouse::Left, 0, x, y);
        };
        if (!runModeCommand(s, host, "dcsel")) return std::nullopt;
        press((n.PipeScreenXY(pipe, sxy::StartX) + n.PipeScreenXY(pipe, sxy::EndX)) / 2,
              (n.PipeScreenXY(pipe, sxy::StartY) + n.PipeScreenXY(pipe, sxy::EndY)) / 2);
        if (s.IntVars[iv::CommandMode] != 23) return std::nullopt;
        runModeCommand(s, host, turn);
        press(n.PipeScreenXY(target, sxy::EndX), n.PipeScreenXY(target, sxy::EndY));
        return Asked{};
    };
}

// Repeat of the rows from the project's second row through `pipe` (for a
// loop's closer: the whole loop) onto the last free end outside them.
std::optional<Asked> repeatFromTheSecondRow(CheckerProject& p, int pipe) {
    Session& s = p.s();
    const NetworkTables& n = s.net;
    if (pipe < 2) return std::nullopt;
    const std::string start = std::to_string(n.PipeInts(2, pi::StartNode));
    const std::string end = std::to_string(n.PipeInts(pipe, pi::EndNode));
    if (!findRepeatGroup(s, start, end).groupFound) return std::nullopt;
    int target = 0;
    for (int r = pipes(s); r >= 1 && target == 0; --r)
        if (IsNodeFree(s, n.PipeInts(r, pi::EndNode)) && r > pipe) target = n.PipeInts(r, pi::EndNode);
    if (target == 0) return std::nullopt;
    p.ui.host.allowUnscripted = true;
    commitRepeatGroup(s, {start, end, std::to_string(target), {"0", "0", "0", "0", "0", "0"}});
    return Asked{};
}

// Every tool of the walk, the copies by selection and a Repeat of groups
// holding a whole loop.
std::vector<Tool> toolsThatCheckAgain() {
    std::vector<Tool> tools = everyTool();
    // A loop with two free ends: the last is the second.
    std::erase_if(tools, [](const Tool& t) { return std::string(t.name) == "Move to the last free end"; });
    tools.push_back({"Copy - By Selection", copyBySelection("mnuRotate0")});
    tools.push_back({"Copy - By Selection turned 90", copyBySelection("mnuRotate90")});
    tools.push_back({"Repeat from the second row", repeatFromTheSecondRow});
    return tools;
}

// A loop closing on node 20 within half a degree of a compass point: 10-20
// runs `point` (sloping or level), 10-30 goes `aside` square to its right
// (left when negative), 30-20 closes it as written between its nodes; 20-40
// and 20-50 hang after it for the tools to work on.
struct NearLoop {
    int point = 0;
    double aside = 0, slope = 0;
    static constexpr double Length = 50;

    double direction() const { return 45.0 * point; }
    double rise() const { return Length * std::tan(slope * Deg); }
    std::vector<std::string> lines() const {
        const double closing = std::fmod(direction() + std::atan2(-aside, Length) / Deg + 360, 360.0);
        const double run = std::hypot(Length, aside);
        char partner[80], side[80], closer[80];
        std::snprintf(partner, sizeof partner, "10 20 50 %.3f %s@%.2f", Length, Points[point], slope);
        std::snprintf(side, sizeof side, "10 30 50 %.3f %s", std::fabs(aside), Points[(point + (aside > 0 ? 2 : 6)) % 8]);
        std::snprintf(closer, sizeof closer, "30 20 50 %.4f *%.4f@%.4f", run, closing,
                      std::atan(rise() / run) / Deg);
        return {"1 10 80 2.000 N", partner, side, closer, "20 40 50 2.000 E 1 0 1 9.000",
                "20 50 50 1.500 W 1 0 1 9.000"};
    }
    // Where the lines put every node, from node 1, worked out here.
    NodeAt places() const {
        const double d = direction() * Deg, r = (direction() + 90) * Deg;
        const std::array<double, 3> n10{0, 2, 0};
        const std::array<double, 3> n20{Length * std::sin(d), 2 + Length * std::cos(d), rise()};
        return {{10, n10},
                {20, n20},
                {30, {aside * std::sin(r), 2 + aside * std::cos(r), 0}},
                {40, {n20[0] + 2, n20[1], n20[2]}},
                {50, {n20[0] - 1.5, n20[1], n20[2]}}};
    }
    std::string name() const {
        char text[80];
        std::snprintf(text, sizeof text, "%s, %.3f m aside, slope %.0f", Points[point], aside, slope);
        return text;
    }
};

// "" when the check named no connection and marked no line, else the first.
std::string loopWord(CheckerProject& p) {
    if (std::string w = connectionWordOf(p); !w.empty()) return w;
    const Session& s = p.s();
    for (int l = hl::FirstPipeLine; l <= s.IntVars[iv::LastProjectLine]; ++l)
        if (hasErrorMarker(s.ProjectLines[std::size_t(l)])) return "marked: " + s.ProjectLines[std::size_t(l)];
    return "";
}

// The tool on a fresh copy of the loop: every node (under the number the
// tool gave it) where the lines as written put it, no word of the
// connection and no line marked, after the tool, its undo and redo, and a
// save and reopening. A tool asked to move a node of the loop leaves the
// closer to meet it no longer, as the user chose.
void walkTheLoop(const NearLoop& loop, const Tool& tool, int pipe, int& ran, int& changed) {
    const WalkProject w{"a loop", StartingProject::NoPipes, loop.lines()};
    CheckerProject p;
    openWalkProject(p, w, false);
    Session& s = p.s();
    const NodeAt truth = loop.places();
    const std::vector<std::string> linesBefore = pipeLines(s);
    std::vector<int> endsBefore;
    for (int r = 1; r <= pipes(s); ++r) endsBefore.push_back(s.net.PipeInts(r, pi::EndNode));
    SCOPED_TRACE(std::string(tool.name) + " on row " + std::to_string(pipe));
    const std::optional<Asked> asked = tool.run(p, pipe);
    if (!asked) return;
    ++ran;
    if (pipeLines(s) == linesBefore) {
        // Refused, or checked again with nothing to write: still whole.
        EXPECT_EQ(movedNode(truth, nodesAt(s)), "") << "nothing changed";
        EXPECT_EQ(loopWord(p), "") << "nothing changed";
        return;
    }
    ++changed;
    const bool loopMoved = std::any_of(asked->moved.begin(), asked->moved.end(),
                                       [](int node) { return node == 20 || node == 30; });
    const NodeAt expected = expectedPlaces(s, truth, endsBefore, *asked);
    auto expectWhole = [&](const char* when) {
        EXPECT_EQ(movedNode(expected, nodesAt(s), asked->moved), "") << when;
        if (!loopMoved) {
            EXPECT_EQ(loopWord(p), "") << when;
        }
    };
    expectWhole("after the tool");
    const int entry = s.undo.HistoryCurrent;
    const NodeAt after = nodesAt(s);
    p.shown.clear();
    ASSERT_TRUE(undoOneStep(s));
    EXPECT_EQ(movedNode(truth, nodesAt(s)), "") << "undone";
    EXPECT_EQ(loopWord(p), "") << "undone";
    p.shown.clear();
    ASSERT_TRUE(restoreFromUndoList(s, entry));
    EXPECT_EQ(movedNode(after, nodesAt(s)), "") << "redone";
    if (!loopMoved) {
        EXPECT_EQ(loopWord(p), "") << "redone";
    }
    ProjectFileImage image;
    ASSERT_EQ(parseProjectFile(projectFileText(s, 3), image), ReadProblem::None);
    takeInProjectFile(s, s.sd[sdv::ProjectFilePath], image, false);
    p.shown.clear();
    p.check(CheckMode::Full);
    expectWhole("saved and reopened");
}

// Loops closed within half a degree either side of every compass point,
// level and sloping, through every tool that checks again, on every row.
TEST(ToolWalk, LoopsClosedNearEveryCompassPointStayClosedThroughEveryTool) {
    const std::vector<Tool> tools = toolsThatCheckAgain();
    std::map<std::string, int> ran;
    int changed = 0;
    // 50 m on, 0.436 m aside is 0.4996 degrees off.
    for (int point = 0; point < 8; ++point)
        for (const double aside : {0.436, -0.05, -0.436})
            for (const double slope : {0.0, 3.0}) {
                NearLoop loop;
                loop.point = point;
                loop.aside = aside;
                loop.slope = point % 2 == 0 ? slope : -slope;
                SCOPED_TRACE(loop.name());
                {
                    CheckerProject p;
                    openWalkProject(p, {"a loop", StartingProject::NoPipes, loop.lines()}, false);
                    ASSERT_EQ(movedNode(loop.places(), nodesAt(p.s())), "") << "opened";
                }
                for (const Tool& tool : tools)
                    for (int pipe = 1; pipe <= 6; ++pipe) walkTheLoop(loop, tool, pipe, ran[tool.name], changed);
            }
    for (const Tool& tool : tools) EXPECT_GT(ran[tool.name], 0) << tool.name << " never ran on a loop";
    EXPECT_GT(changed, 1000);
}

} // namespace
} // namespace qor::test


namespace qor::test {
namespace {

// Example1 with a note that begins as the end line does after its pipe line
// `after` (the sixth, or the last: just before the end line), as Apply of the nodes / pipes page stores it, checked in full
// (which names the note), its first undo snapshot recorded.
void openExample1WithNote(CheckerProject& p, const std::string& note, int after) {
    openStartingProject(p, StartingProject::Example1);
    Session& s = p.s();
    int& last = s.IntVars[iv::LastProjectLine];
    int sixth = 0;
    for (int i = hl::FirstPipeLine, seen = 0; i <= last && seen < after; ++i)
        if (pipeLineKind(s.ProjectLines[std::size_t(i)]) == LineKind::Pipe && ++seen == after) sixth = i;
    ASSERT_GT(sixth, 0);
    for (int i = last; i > sixth; --i) qor::test::setBodyLine(s, i + 1, s.ProjectLines[std::size_t(i)]);
    qor::test::setBodyLine(s, sixth + 1, note);
    ++last;
    p.ui.host.allowUnscripted = true;
    p.check(CheckMode::Full);
    p.shown.clear();
    p.ui.host.clear();
    startUndoHistory(s.undo);
    recordProjectStart(s, "Opened");
}

// "" when the lines hold every pipe the check counts, the note once and
// whole, and the end line last; else what is wrong.
std::string noteAndPipesKept(const Session& s, const std::string& note, int pipesAtLeast) {
    int pipeLinesRead = 0, notes = 0;
    const int last = s.IntVars[iv::LastProjectLine];
    for (int i = hl::FirstPipeLine; i < last; ++i) {
        const std::string& line = s.ProjectLines[std::size_t(i)];
        const LineKind kind = pipeLineKind(line);
        if (kind == LineKind::Pipe) ++pipeLinesRead;
        if (kind == LineKind::End) return "the end line stands at line " + std::to_string(i) + " of " + std::to_string(last);
        if (kind == LineKind::NotAPipe) {
            std::string text = Trim(line);
            if (text.rfind("???", 0) == 0) text = Trim(text.substr(3));
            if (text != note) return "the note reads " + line;
            ++notes;
        }
    }
    if (s.ProjectLines[std::size_t(last)] != "END") return "the last line reads " + s.ProjectLines[std::size_t(last)];
    if (notes != 1) return std::to_string(notes) + " notes";
    if (pipes(s) != pipeLinesRead)
        return std::to_string(pipes(s)) + " pipes read of " + std::to_string(pipeLinesRead) + " pipe lines";
    if (pipes(s) < pipesAtLeast) return std::to_string(pipes(s)) + " pipes, " + std::to_string(pipesAtLeast) + " before";
    return "";
}

// A note that looks like the end, after a pipe line, through every tool
// that writes lines (Delete aside, which takes pipes away as asked) on
// every pipe: every pipe line kept and read, the note kept once and named
// by the check, nothing written over it, also once saved and reopened.
TEST(ToolWalk, ANoteThatLooksLikeTheEndIsKeptByEveryTool) {
    std::vector<Tool> tools = toolsThatCheckAgain();
    std::erase_if(tools, [](const Tool& t) { return std::string(t.name) == "Delete"; });
    std::map<std::string, int> changed;
    for (const std::string note : {"end", "End300", "end of cross main"})
        for (const int after : {6, 22}) {
            SCOPED_TRACE(note + " after pipe line " + std::to_string(after));
            for (const Tool& tool : tools)
                for (int pipe = 1; pipe <= 22; ++pipe) {
                    CheckerProject p;
                    openExample1WithNote(p, note, after);
                    Session& s = p.s();
                    ASSERT_EQ(pipes(s), 22);
                    ASSERT_EQ(noteAndPipesKept(s, note, 22), "") << "opened";
                    const std::vector<std::string> before = pipeLines(s);
                    SCOPED_TRACE(std::string(tool.name) + " on row " + std::to_string(pipe));
                    if (!tool.run(p, pipe) || pipeLines(s) == before) continue;
                    ++changed[tool.name];
                    const int now = pipes(s);
                    EXPECT_EQ(noteAndPipesKept(s, note, 22), "");
                    ProjectFileImage image;
                    ASSERT_EQ(parseProjectFile(projectFileText(s, 3), image), ReadProblem::None);
                    takeInProjectFile(s, s.sd[sdv::ProjectFilePath], image, false);
                    p.shown.clear();
                    p.check(CheckMode::Full);
                    EXPECT_EQ(noteAndPipesKept(s, note, now), "") << "saved and reopened";
                    const bool named = std::any_of(p.shown.begin(), p.shown.end(), [&](const ShownWarning& w) {
                        return w.problem.find(note + "\", which is neither a pipe line") != std::string::npos;
                    });
                    EXPECT_TRUE(named) << "saved and reopened";
                }
        }
    for (const char* name : {"Move to the first free end", "Copy - By Selection", "Tree planter",
                             "The record form, a record added", "Global changes of size", "Renumber", "Resequence",
                             "Global changes on part of the network, its nodes moved on by 1000"})
        EXPECT_GT(changed[name], 0) << name;
}

} // namespace
} // namespace qor::test


namespace qor::test {
namespace {

const double Degree = 3.14159265358979323846 / 180;

// A loop whose closing pipe 30-20 runs `way` degrees for `length` metres,
// as a designer types it: its length and angle to three decimals, from
// where the lines before it put its nodes. 10-30 runs 2 m or so at 73
// degrees to it, 10-20 is typed to meet both (its angle to six decimals, its
// run a hair from a whole millimetre, so that the closing pipe's typed
// length is its nodes' distance to 0.05 mm); 10-40 hangs after the loop for
// a pipe to be moved onto.
struct OpenedLoop {
    double way = 0, length = 1;

    static std::string angle(double d, int decimals) {
        d = std::fmod(d + 720, 360.0);
        char text[40];
        std::snprintf(text, sizeof text, "*%.*f", decimals, d);
        return text;
    }
    std::vector<std::string> lines() const {
        const double sideWay = way + 73;
        double side = 2, dx = 0, dy = 0, run = 0;
        for (int k = 0;; ++k) {
            side = 2 + 0.001 * k;
            dx = side * std::sin(sideWay * Degree) + length * std::sin(way * Degree);
            dy = side * std::cos(sideWay * Degree) + length * std::cos(way * Degree);
            run = std::hypot(dx, dy);
            if (std::fabs(run - std::round(run * 1000) / 1000) < 0.00005 || k == 5000) break;
        }
        EXPECT_LT(std::fabs(run - std::round(run * 1000) / 1000), 0.00005) << "no side found";
        char partner[80], sideLine[80], closer[80];
        std::snprintf(partner, sizeof partner, "10 20 50 %.3f %s", run, angle(std::atan2(dx, dy) / Degree, 6).c_str());
        std::snprintf(sideLine, sizeof sideLine, "10 30 50 %.3f %s", side, angle(sideWay, 3).c_str());
        std::snprintf(closer, sizeof closer, "30 20 50 %.3f %s", length, angle(way, 3).c_str());
        return {"1 10 80 2.000 N", partner, sideLine, closer, "10 40 50 2.000 " + angle(way + 180, 1)};
    }
    std::string name() const {
        char text[80];
        std::snprintf(text, sizeof text, "closed at %.4f deg over %.3f m", way, length);
        return text;
    }
};

int rowJoining(const Session& s, int start, int end) {
    for (int r = 1; r <= s.IntVars[iv::PipeCount]; ++r)
        if (s.net.PipeInts(r, pi::StartNode) == start && s.net.PipeInts(r, pi::EndNode) == end) return r;
    return 0;
}

// Draw > Delete Pipes on 10-20, Yes: the loop opened.
void deleteThePartner(CheckerProject& p) {
    Session& s = p.s();
    s.IntVars[iv::SelectedPipe] = rowJoining(s, 10, 20);
    ASSERT_GT(s.IntVars[iv::SelectedPipe], 0);
    p.ui.host.replies.push_back(MsgReply::Yes);
    DeletingHost host;
    deleteDownstream(s, host);
    ASSERT_EQ(rowJoining(s, 10, 20), 0) << "deleted";
}

// The first node of `before` (under the number it now has) that is not within
// half a millimetre of where it was, or "".
std::string nodeMovedFrom(const NodeAt& before, const NodeAt& after, const std::map<int, int>& renamed = {}) {
    for (const auto& [node, at] : before) {
        const auto name = renamed.find(node);
        const int now = name == renamed.end() ? node : name->second;
        const auto it = after.find(now);
        if (it == after.end()) return "node " + std::to_string(now) + " is gone";
        const auto& b = it->second;
        const double moved = std::hypot(b[0] - at[0], b[1] - at[1], b[2] - at[2]);
        if (moved > 0.0005) return "node " + std::to_string(now) + " moved " + std::to_string(moved * 1000) + " mm";
    }
    return "";
}

struct Opening {
    const char* name;
    std::function<void(CheckerProject&)> run;
    std::map<int, int> renamed;
};

std::vector<Opening> openings() {
    return {
        {"Delete", deleteThePartner, {}},
        {"Break the closing pipe, then Delete",
         [](CheckerProject& p) {
             Session& s = p.s();
             const int closer = rowJoining(s, 30, 20);
             s.IntVars[iv::SelectedPipe] = closer;
             const BreakForm f = loadBreakPipe(s);
             const double length = s.net.PipeFloats(closer, pf::HorizontalLength);
             // A second part whose ends lie within 0.02 m in plan, or 0.02 m
             // across east or west (which the check reads as east or west),
             // would be read upright or more than a degree from the way its
             // nodes lie, and one too short for a pipe: refused, saying so,
             // nothing changed.
             const std::vector<std::string> lines = pipeLines(s);
             if (commitBreakPipe(s, f.newNode, strNum(RoundTo(length / 2, 3))) != BreakOutcome::Broken) {
                 ASSERT_EQ(p.ui.host.messages.size(), 1u);
                 const std::string& text = p.ui.host.messages[0].text;
                 EXPECT_TRUE(text.find("would be read as upright") != std::string::npos ||
                             text.find("would be read at another way") != std::string::npos ||
                             text.find("a pipe is 0.01 m to 999.9 m long") != std::string::npos)
                     << text;
                 ASSERT_EQ(pipeLines(s), lines);
             }
             deleteThePartner(p);
         },
         {}},
        // 10-20 hung from node 40, read after the closing pipe: 30-20 now
        // places node 20, and 40-20 closes the loop.
        {"Move 10-20 onto node 40",
         [](CheckerProject& p) {
             Session& s = p.s();
             s.IntVars[iv::SelectedPipe] = rowJoining(s, 10, 20);
             loadMovePipe(s);
             ASSERT_EQ(commitMovePipe(s, "40"), MoveOutcome::Moved);
             ASSERT_EQ(s.net.PipeInts(rowJoining(s, 30, 20), pi::LoopPartner), 0) << "opened";
         },
         {}},
        {"Renumber node 20, then Delete",
         [](CheckerProject& p) {
             ASSERT_EQ(renumberNode(p.s(), 20, 9500), NodeRenumber::Renumbered);
             p.check();
             ASSERT_EQ(renumberNode(p.s(), 9500, 20), NodeRenumber::Renumbered);
             p.check();
             deleteThePartner(p);
         },
         {}},
        {"Global changes of the closing pipe's size, then Delete",
         [](CheckerProject& p) {
             Session& s = p.s();
             const int closer = rowJoining(s, 30, 20);
             for (int r = 1; r <= pipes(s); ++r) s.net.PipeInts(r, pi::GroupSelected) = r == closer ? 1 : 0;
             s.IntVars[iv::BoxPipeCount] = 1;
             p.ui.host.allowUnscripted = true;
             const std::string name = s.pipeData.PipeTypeNames[1][1];
             const std::vector<std::string> sizes = newSizesOfType(s, 1);
             const auto other = std::find_if(sizes.begin(), sizes.end(),
                                             [](const std::string& e) { return e != sizeEntry(50); });
             ASSERT_NE(other, sizes.end());
             applySizesTypes(s, sizeEntry(50), *other, name, name);
             commitGlobalChanges(s);
             ASSERT_NE(s.net.PipeInts(rowJoining(s, 30, 20), pi::NominalSize), 50);
             deleteThePartner(p);
         },
         {}},
    };
}

// Loops closed within half a degree of every point of the compass and at
// angles far from any, 0.05 m to 999 m long, opened by each tool (or
// written again by one, then opened): every node stays within half a
// millimetre of where the lines put it, after the tool and after a save
// and an opening.
TEST(ToolWalk, LoopsOpenedByAnyToolLeaveEveryNodeWhereItWas) {
    std::vector<double> ways;
    for (int point = 0; point < 360; point += 45)
        for (const double off : {-0.5, -0.0573, -0.001, 0.0, 0.001, 0.0573, 0.5}) ways.push_back(point + off);
    for (const double way : {22.5, 123.4567, 301.7}) ways.push_back(way);
    const double lengths[] = {0.05, 0.3, 8, 50, 999};
    int opened = 0;
    for (std::size_t k = 0; k < ways.size(); ++k)
        for (const double length : {lengths[k % 5], lengths[(k + 2) % 5]}) {
            const OpenedLoop loop{std::fmod(ways[k] + 360, 360.0), length};
            SCOPED_TRACE(loop.name());
            for (const Opening& o : openings()) {
                SCOPED_TRACE(o.name);
                CheckerProject p;
                openWalkProject(p, {"a loop", StartingProject::NoPipes, loop.lines()}, false);
                ASSERT_NE(p.n().PipeInts(rowJoining(p.s(), 30, 20), pi::LoopPartner), 0) << "closes the loop";
                const NodeAt before = nodesAt(p.s());
                o.run(p);
                if (::testing::Test::HasFatalFailure()) return;
                EXPECT_EQ(nodeMovedFrom(before, nodesAt(p.s()), o.renamed), "");
                saveAndReopen(p);
                EXPECT_EQ(nodeMovedFrom(before, nodesAt(p.s()), o.renamed), "") << "saved and opened again";
                ++opened;
            }
        }
    EXPECT_EQ(opened, int(ways.size()) * 2 * int(openings().size()));
}

// The way a designer types toward a node: the compass code within half a
// degree of a point, else the angle to a tenth. Each reads as closing the
// loop; few keep its nodes where they lie.
std::string typedWay(double way) {
    static const char* const codes[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
    const double w = std::fmod(way + 360, 360.0);
    const long point = std::lround(w / 45);
    if (std::fabs(w - 45.0 * double(point)) <= 0.5) return codes[point % 8];
    return OpenedLoop::angle(w, 1);
}

struct ClosingRoad {
    const char* name;
    std::function<void(CheckerProject&, const OpenedLoop&)> close;
};

// Closing 30-20 from node 30 (10-30 picked): typed, or added with the
// values Add pipe offers for an end node that exists.
std::vector<ClosingRoad> closingRoads() {
    return {
        {"Type a pipe",
         [](CheckerProject& p, const OpenedLoop& loop) {
             Session& s = p.s();
             s.IntVars[iv::SelectedPipe] = rowJoining(s, 10, 30);
             loadTypePipe(s);
             char text[80];
             std::snprintf(text, sizeof text, "20 50 %.3f %s 1 0", loop.length, typedWay(loop.way).c_str());
             ASSERT_EQ(commitTypePipe(s, text), TypePipeOutcome::Added) << text;
         }},
        {"Add pipe, with the values it offers",
         [](CheckerProject& p, const OpenedLoop&) {
             Session& s = p.s();
             s.IntVars[iv::SelectedPipe] = rowJoining(s, 10, 30);
             const AddPipeForm f = loadAddPipe(s);
             const EndNodeCheck end = checkEndNode(s, 20);
             ASSERT_TRUE(end.proposal.has_value());
             AddPipeValues v;
             v.et = f.et;
             v.et[et::EndNode] = "20";
             v.et[et::Length] = end.proposal->lengthText;
             v.direction = end.proposal->directionText;
             v.slope = end.proposal->slopeText;
             v.size = f.sizeText;
             v.typePos = f.typeIndex;
             ASSERT_EQ(commitAddPipe(s, v).outcome, AddPipeOutcome::Added);
         }},
        {"the pages",
         [](CheckerProject& p, const OpenedLoop& loop) {
             Session& s = p.s();
             p.ui.host.allowUnscripted = true;
             // An untitled project: Apply saves no file.
             const std::string path = s.sd[sdv::ProjectFilePath];
             s.sd[sdv::ProjectFilePath] = UntitledProject;
             ProjectDataForm f;
             openProjectData(s, f);
             char text[80];
             std::snprintf(text, sizeof text, "30 20 50 %.3f %s 1 0", loop.length, typedWay(loop.way).c_str());
             std::string& page = f.pages.pages[0];
             if (!page.empty() && page.back() != '\n') page += "\r\n";
             page += std::string(text) + "\r\n";
             applyProjectData(s, f);
             finishProjectDataApply(s);
             s.sd[sdv::ProjectFilePath] = path;
             p.ui.host.clear();
         }},
    };
}

// The pipe lines, one a line, for a failure's message.
std::string linesOf(const Session& s) {
    std::string out;
    for (const std::string& line : pipeLines(s)) out += "\n" + line;
    return out;
}

// How far the closing pipe 30-20's way, as its line stands, would put its end
// from node 20 at the distance between its nodes, read as a pipe that closes
// no loop: what a tool that opens the loop leaves of a way the command
// stored without composing it.
double storedWayOffBy(const Session& s) {
    const NetworkTables& n = s.net;
    const int side = rowJoining(s, 10, 30), partner = rowJoining(s, 10, 20), closer = rowJoining(s, 30, 20);
    const double dx = n.PipeFloats(partner, pf::EndNodeX) - n.PipeFloats(side, pf::EndNodeX);
    const double dy = n.PipeFloats(partner, pf::EndNodeY) - n.PipeFloats(side, pf::EndNodeY);
    const DirectionField way = wayOfLine(s.ProjectLines[std::size_t(n.PipeInts(closer, pi::ProjectLineNo))]);
    const double apart = std::hypot(dx, dy);
    return std::hypot(apart * std::sin(way.direction * Degree) - dx, apart * std::cos(way.direction * Degree) - dy);
}

// After a check: no pipe said not to connect, and no line marked.
void closesWithoutAWord(CheckerProject& p, const char* when) {
    EXPECT_EQ(connectionWordOf(p), "") << when;
    for (const std::string& line : pipeLines(p.s())) EXPECT_FALSE(hasErrorMarker(line)) << when << ": " << line;
}

// Saved and opened twice, each checked in full: nothing said, no node moved.
void savedAndOpenedTwice(CheckerProject& p, const NodeAt& before, const std::map<int, int>& renamed = {},
                         bool withoutAWord = true) {
    for (int k = 0; k < 2; ++k) {
        p.shown.clear();
        saveAndReopen(p);
        if (withoutAWord) closesWithoutAWord(p, "saved and opened again");
        EXPECT_EQ(nodeMovedFrom(before, nodesAt(p.s()), renamed), "") << "saved and opened again" << linesOf(p.s());
    }
}

// Loops closed by typing the closing pipe or adding it at every point of the
// compass and off it, 0.05 m to 999 m long, then opened by each tool: the
// line the command stores closes the loop without a word, and once the loop
// is opened every node stays within half a millimetre of where it was, as the
// tool commits and after two saves and openings.
TEST(ToolWalk, LoopsClosedByTypeOrAddOpenedByAnyToolLeaveEveryNodeWhereItWas) {
    std::vector<double> ways;
    for (int point = 0; point < 360; point += 45)
        for (const double off : {-0.5, -0.0573, 0.0, 0.3}) ways.push_back(point + off);
    for (const double way : {22.5, 123.4567, 301.7}) ways.push_back(way);
    const double lengths[] = {0.05, 0.3, 8, 50, 999};
    int opened = 0;
    const std::vector<ClosingRoad> roads = closingRoads();
    for (std::size_t r = 0; r < roads.size(); ++r)
        for (std::size_t k = 0; k < ways.size(); ++k) {
            const OpenedLoop loop{std::fmod(ways[k] + 360, 360.0), lengths[(k + r) % 5]};
            SCOPED_TRACE(std::string(roads[r].name) + ", " + loop.name());
            // The closing pipe is left to the command, and 10-40 typed after
            // it, so that a pipe moved onto node 40 is read after it.
            std::vector<std::string> lines = loop.lines();
            const std::string hanging = lines[4].substr(lines[4].find(' ') + 1);
            lines.erase(lines.begin() + 3, lines.end());
            for (const Opening& o : openings()) {
                SCOPED_TRACE(o.name);
                CheckerProject p;
                openWalkProject(p, {"a loop", StartingProject::NoPipes, lines}, false);
                roads[r].close(p, loop);
                if (::testing::Test::HasFatalFailure()) return;
                p.s().IntVars[iv::SelectedPipe] = rowJoining(p.s(), 1, 10);
                loadTypePipe(p.s());
                ASSERT_EQ(commitTypePipe(p.s(), hanging + " 1 0"), TypePipeOutcome::Added);
                ASSERT_NE(p.n().PipeInts(rowJoining(p.s(), 30, 20), pi::LoopPartner), 0) << "closes the loop";
                closesWithoutAWord(p, "closed");
                EXPECT_LT(storedWayOffBy(p.s()), 0.0005) << "as stored" << linesOf(p.s());
                const NodeAt before = nodesAt(p.s());
                p.shown.clear();
                o.run(p);
                if (::testing::Test::HasFatalFailure()) return;
                // A pipe moved onto another node keeps its length and way: where
                // it then closes the loop, its length may not fit, as the check
                // says; the nodes stay.
                const bool moves = std::string(o.name).rfind("Move", 0) == 0;
                if (!moves) closesWithoutAWord(p, "opened");
                EXPECT_EQ(nodeMovedFrom(before, nodesAt(p.s()), o.renamed), "") << linesOf(p.s());
                savedAndOpenedTwice(p, before, o.renamed, !moves);
                ++opened;
            }
        }
    EXPECT_EQ(opened, int(roads.size() * ways.size() * openings().size()));
}

// A loop whose closing pipe 30-20 runs `length` m due east or west, from a
// node `across` m north of the start of 10-20, which runs the same way and
// as long: its nodes lie within 0.02 m of each other across east or west,
// which the check reads as due east or west, up to a few degrees from where
// they lie.
std::vector<std::string> eastOrWestLoop(double across, double length, const char* way) {
    char partner[80], side[80], closer[80];
    std::snprintf(partner, sizeof partner, "10 20 50 %.3f %s", length, way);
    std::snprintf(side, sizeof side, "10 30 50 %.3f N", across);
    std::snprintf(closer, sizeof closer, "30 20 50 %.3f %s", length, way);
    return {"1 10 100 2.000 N", partner, side, closer, "10 40 50 2.000 S"};
}

// Short closing pipes near east and west, opened from their file: checked,
// saved and opened twice, the loop stays closed without a word; opened by
// each tool, no node moves.
TEST(ToolWalk, ShortClosersNearEastOrWestStayClosedAndOpenWithoutMovingANode) {
    int runs = 0;
    for (const char* way : {"W", "E"})
        for (const double across : {0.004, 0.01, 0.019})
            for (const double length : {0.05, 0.3, 1.0}) {
                const std::vector<std::string> lines = eastOrWestLoop(across, length, way);
                SCOPED_TRACE(lines[3] + " from " + lines[2]);
                for (const Opening& o : openings()) {
                    SCOPED_TRACE(o.name);
                    CheckerProject p;
                    openWalkProject(p, {"a loop", StartingProject::NoPipes, lines}, false);
                    ASSERT_NE(p.n().PipeInts(rowJoining(p.s(), 30, 20), pi::LoopPartner), 0) << "closes the loop";
                    closesWithoutAWord(p, "opened from its file");
                    const NodeAt before = nodesAt(p.s());
                    savedAndOpenedTwice(p, before);
                    p.shown.clear();
                    o.run(p);
                    if (::testing::Test::HasFatalFailure()) return;
                    const bool moves = std::string(o.name).rfind("Move", 0) == 0;
                    if (!moves) closesWithoutAWord(p, "opened by the tool");
                    EXPECT_EQ(nodeMovedFrom(before, nodesAt(p.s()), o.renamed), "") << linesOf(p.s());
                    savedAndOpenedTwice(p, before, o.renamed, !moves);
                    ++runs;
                }
            }
    EXPECT_EQ(runs, 2 * 3 * 3 * int(openings().size()));
}

// Closing pipes broken at fractions of their length and at a few
// centimetres from either end, among them ways a few degrees from east or
// west (whose short second part the check reads as due east or west) and
// ends that leave the second part's ends within 0.02 m in plan (read as
// upright): each break keeps the loop closed without a word, or (a second
// part read upright, or due east or west more than a degree from where its
// ends lie) is refused, saying why, with nothing changed; no node moves,
// then or once the loop is opened.
TEST(ToolWalk, ClosingPipesBrokenAnywhereStayClosedWithoutAWord) {
    struct Closer {
        std::vector<std::string> lines;
        std::string name;
        double way; // as its nodes lie
    };
    std::vector<Closer> closers;
    for (const double way : {0.0, 90.0, 180.0, 268.8, 91.5, 45.3, 123.4567, 359.7})
        for (const double length : {0.3, 8.0, 999.0}) {
            // Typed a degree and more from east or west over 0.3 m, the
            // closing pipe itself would not fit.
            const double fromEastOrWest = std::fabs(std::fmod(way, 180.0) - 90);
            if (length < 1 && fromEastOrWest > 1 && fromEastOrWest < 5) continue;
            const OpenedLoop loop{way, length};
            closers.push_back({loop.lines(), loop.name(), way});
        }
    closers.push_back({{"1 10 100 2.000 N", "10 20 50 0.300 S", "10 30 50 0.500 E", "30 20 50 0.583 *239.036",
                        "10 40 50 2.000 N"},
                       "a short closer south-west", 239.036});
    for (const double across : {0.01, 0.019})
        closers.push_back({eastOrWestLoop(across, 0.3, "W"), "near west", 270 - std::atan(across / 0.3) / Degree});
    int broken = 0, refused = 0;
    for (const Closer& c : closers) {
        SCOPED_TRACE(c.name);
        CheckerProject probe;
        openWalkProject(probe, {"a loop", StartingProject::NoPipes, c.lines}, false);
        const double whole = probe.n().PipeFloats(rowJoining(probe.s(), 30, 20), pf::HorizontalLength);
        std::vector<double> at;
        for (const double f : {0.1, 1.0 / 3, 0.5, 0.9}) at.push_back(RoundTo(whole * f, 3));
        for (const double fromEnd : {0.025, 0.021, 0.02, 0.019, 0.015})
            if (whole - fromEnd >= 0.01) at.push_back(RoundTo(whole - fromEnd, 3));
        for (const double length : at) {
            SCOPED_TRACE("broken at " + strNum(length));
            CheckerProject p;
            openWalkProject(p, {"a loop", StartingProject::NoPipes, c.lines}, false);
            Session& s = p.s();
            const NodeAt before = nodesAt(s);
            const std::vector<std::string> lines = pipeLines(s);
            s.IntVars[iv::SelectedPipe] = rowJoining(s, 30, 20);
            const BreakForm f = loadBreakPipe(s);
            if (commitBreakPipe(s, f.newNode, strNum(length)) != BreakOutcome::Broken) {
                ASSERT_EQ(p.ui.host.messages.size(), 1u);
                EXPECT_EQ(pipeLines(s), lines);
                // Only a second part whose ends lie within 0.02 m of each
                // other both ways in plan is read as upright; only one whose
                // ends lie within 0.02 m across east or west, more than a
                // degree from it, is read as due east or west.
                const double second = whole - length;
                const double fromEastOrWest = std::fabs(std::fmod(c.way, 180.0) - 90);
                EXPECT_TRUE(second < 0.0285 ||
                            (second * std::fabs(std::cos(c.way * Degree)) < 0.0205 && fromEastOrWest > 1))
                    << p.ui.host.messages[0].text;
                ++refused;
                continue;
            }
            ++broken;
            closesWithoutAWord(p, "broken");
            EXPECT_EQ(nodeMovedFrom(before, nodesAt(s)), "") << "broken";
            savedAndOpenedTwice(p, before);
            p.shown.clear();
            deleteThePartner(p);
            closesWithoutAWord(p, "opened");
            EXPECT_EQ(nodeMovedFrom(before, nodesAt(s)), "") << "opened";
            savedAndOpenedTwice(p, before);
        }
    }
    EXPECT_GT(broken, refused);
}

// A loop closed by an upright pipe: 30-20 joins node 30 to node 20, which
// lies (dx, dy, dz) from it, within 0.02 m in plan, so that the check reads
// the closing pipe as going straight up or down. 10-40 hangs after the
// loop, for 10-20 to be moved onto.
struct UprightLoop {
    const char* name;
    std::vector<std::string> lines; // the loop, its closing pipe fourth
    double dx = 0, dy = 0, dz = 0;
};

UprightLoop uprightLoop(const char* name, double dx, double dy, double dz) {
    const double east = 3 + dx, run = std::hypot(east, dy);
    char partner[80], closer[80];
    std::snprintf(partner, sizeof partner, "10 20 50 %.3f %s@%.4f", run,
                  OpenedLoop::angle(std::atan2(east, dy) / Degree, 6).c_str(), std::atan(dz / run) / Degree);
    std::snprintf(closer, sizeof closer, "30 20 50 %.3f %s", std::hypot(dx, dy, dz), dz < 0 ? "D" : "U");
    return {name, {"1 10 80 2.000 N", partner, "10 30 50 3.000 E", closer, "10 40 50 2.000 S"}, dx, dy, dz};
}

std::vector<UprightLoop> uprightLoops() {
    return {
        {"19 mm east of upright, 0.5 m up",
         {"1 10 80 2.000 N", "10 30 50 1.000 E", "10 20 50 1.019 E@26.134", "30 20 50 0.500 U", "10 40 50 2.000 S"},
         0.019, 0, 0.5},
        uprightLoop("15 mm north of downright, 0.8 m down", 0, 0.015, -0.8),
        uprightLoop("15 mm south-west of upright, 1.6 m up", -0.012, -0.009, 1.6),
        uprightLoop("0.5 mm off upright, 0.3 m up", 0.0004, -0.0003, 0.3),
        uprightLoop("upright, 1.2 m up", 0, 0, 1.2),
        uprightLoop("14 mm apart at one height", 0.01, 0.01, 0),
        uprightLoop("25 mm north-west of downright, 50 mm down", -0.018, 0.017, -0.05),
    };
}

// Closing 30-20 as a file holds it, typed at node 30, or added there with
// the values Add pipe offers for node 20.
struct UprightRoad {
    const char* name;
    std::function<void(CheckerProject&, const UprightLoop&)> close;
};

std::vector<UprightRoad> uprightRoads() {
    // Typed or added, the closing pipe is left to the command, and 10-40
    // typed after it, so that a pipe moved onto node 40 is read after it.
    auto opened = [](CheckerProject& p, const UprightLoop& loop, bool withCloser) {
        std::vector<std::string> lines = loop.lines;
        if (!withCloser) lines.erase(lines.begin() + 3, lines.end());
        openWalkProject(p, {"an upright loop", StartingProject::NoPipes, lines}, false);
    };
    auto hang = [](CheckerProject& p, const UprightLoop& loop) {
        Session& s = p.s();
        s.IntVars[iv::SelectedPipe] = rowJoining(s, 1, 10);
        loadTypePipe(s);
        const std::string& hanging = loop.lines[4];
        ASSERT_EQ(commitTypePipe(s, hanging.substr(hanging.find(' ') + 1) + " 1 0"), TypePipeOutcome::Added);
    };
    return {
        {"from a file", [opened](CheckerProject& p, const UprightLoop& loop) { opened(p, loop, true); }},
        {"Type a pipe",
         [opened, hang](CheckerProject& p, const UprightLoop& loop) {
             opened(p, loop, false);
             Session& s = p.s();
             s.IntVars[iv::SelectedPipe] = rowJoining(s, 10, 30);
             loadTypePipe(s);
             const std::string closer = loop.lines[3];
             const std::string typed = closer.substr(closer.find(' ') + 1) + " 1 0";
             ASSERT_EQ(commitTypePipe(s, typed), TypePipeOutcome::Added) << typed;
             hang(p, loop);
         }},
        {"Add pipe, with the values it offers",
         [opened, hang](CheckerProject& p, const UprightLoop& loop) {
             opened(p, loop, false);
             Session& s = p.s();
             s.IntVars[iv::SelectedPipe] = rowJoining(s, 10, 30);
             const AddPipeForm f = loadAddPipe(s);
             const EndNodeCheck end = checkEndNode(s, 20);
             ASSERT_TRUE(end.proposal.has_value());
             EXPECT_EQ(end.proposal->directionText, loop.dz < 0 ? "D" : "U");
             AddPipeValues v;
             v.et = f.et;
             v.et[et::EndNode] = "20";
             v.et[et::Length] = end.proposal->lengthText;
             v.direction = end.proposal->directionText;
             v.slope = end.proposal->slopeText;
             v.size = f.sizeText;
             v.typePos = f.typeIndex;
             ASSERT_EQ(commitAddPipe(s, v).outcome, AddPipeOutcome::Added);
             hang(p, loop);
         }},
    };
}

// Every road that opens a loop: those of the loops closed at any way, and
// Edit pipe and the record form, which write the closing pipe again or give
// the partner's end another number.
std::vector<Opening> uprightOpenings() {
    std::vector<Opening> out = openings();
    out.push_back({"Edit pipe on the closing pipe, nothing changed, then Delete",
                   [](CheckerProject& p) {
                       Session& s = p.s();
                       const int closer = rowJoining(s, 30, 20);
                       s.IntVars[iv::SelectedPipe] = closer;
                       loadEditPipe(s, closer);
                       ASSERT_EQ(applyPipeEdit(s, closer, valuesOf(s, closer)), EditPipeOutcome::Applied);
                       deleteThePartner(p);
                   },
                   {}});
    out.push_back({"The record form, node 20 of 10-20 renumbered alone",
                   [](CheckerProject& p) {
                       Session& s = p.s();
                       PipeRecordEditor ed(s);
                       s.IntVars[iv::ListPipe] = rowJoining(s, 10, 20);
                       PipeRecordFields f = ed.display();
                       f[rec::EndNode] = "25";
                       ASSERT_TRUE(ed.writeBack(f, true));
                       ed.commit();
                       ASSERT_EQ(rowJoining(s, 10, 20), 0) << "renumbered";
                       ASSERT_EQ(s.net.PipeInts(rowJoining(s, 30, 20), pi::LoopPartner), 0) << "opened";
                   },
                   {}});
    return out;
}

// Loops closed by an upright pipe, as read from a file, typed or added with
// what Add pipe offers, opened by every tool: the loop closes without a
// word, and once it is opened, every node stays where it was, as the tool
// commits and after two saves and openings; the closing pipe then goes the
// way its nodes lay.
TEST(ToolWalk, UprightClosersKeepTheirNodesWhenTheLoopIsOpened) {
    int opened = 0;
    const std::vector<Opening> tools = uprightOpenings();
    for (const UprightLoop& loop : uprightLoops())
        for (const UprightRoad& road : uprightRoads()) {
            SCOPED_TRACE(std::string(loop.name) + ", " + road.name);
            for (const Opening& o : tools) {
                SCOPED_TRACE(o.name);
                CheckerProject p;
                road.close(p, loop);
                if (::testing::Test::HasFatalFailure()) return;
                const int closer = rowJoining(p.s(), 30, 20);
                ASSERT_NE(p.n().PipeInts(closer, pi::LoopPartner), 0) << "closes the loop" << linesOf(p.s());
                EXPECT_GT(std::fabs(p.n().PipeFloats(closer, pf::Direction)), 360) << "read upright";
                closesWithoutAWord(p, "closed");
                const NodeAt before = nodesAt(p.s());
                p.shown.clear();
                o.run(p);
                if (::testing::Test::HasFatalFailure()) return;
                const bool moves = std::string(o.name).rfind("Move", 0) == 0;
                if (!moves) closesWithoutAWord(p, "opened");
                EXPECT_EQ(nodeMovedFrom(before, nodesAt(p.s()), o.renamed), "") << linesOf(p.s());
                savedAndOpenedTwice(p, before, o.renamed, !moves);
                ++opened;
            }
        }
    EXPECT_EQ(opened, int(uprightLoops().size() * uprightRoads().size() * uprightOpenings().size()));
}

// Nodes 0.2 mm apart at one height: Add pipe offers no pipe between them,
// and says why; a closing pipe typed between them closes the loop, but no
// line can keep the node once the loop is opened, so a Delete of its
// partner is refused, saying why, and nothing changes.
TEST(ToolWalk, NodesNearerThanAnyLineAreOfferedNoClosingPipeAndTheirLoopIsNotOpened) {
    const std::vector<std::string> lines = {"1 10 80 2.000 N", "10 20 50 3.000 *89.996180", "10 30 50 3.000 E",
                                            "10 40 50 2.000 S"};
    CheckerProject p;
    openWalkProject(p, {"nodes 0.2 mm apart", StartingProject::NoPipes, lines}, false);
    Session& s = p.s();
    s.IntVars[iv::SelectedPipe] = rowJoining(s, 10, 30);
    loadAddPipe(s);
    const EndNodeCheck end = checkEndNode(s, 20);
    EXPECT_FALSE(end.proposal.has_value());
    ASSERT_TRUE(end.notice.has_value());
    EXPECT_EQ(end.notice->text, "Node 20 lies less than 0.01 m from node 30, nearer than any pipe line can keep them "
                                "apart once a loop between them is opened, so no pipe is proposed.\r\n"
                                "Please check the end node number.");

    loadTypePipe(s);
    ASSERT_EQ(commitTypePipe(s, "20 50 0.010 U 1 0"), TypePipeOutcome::Added);
    ASSERT_NE(p.n().PipeInts(rowJoining(s, 30, 20), pi::LoopPartner), 0);
    closesWithoutAWord(p, "closed");
    const NodeAt before = nodesAt(s);
    const std::vector<std::string> closed = pipeLines(s);
    p.ui.host.clear();
    s.IntVars[iv::SelectedPipe] = rowJoining(s, 10, 20);
    p.ui.host.replies.push_back(MsgReply::Yes);
    DeletingHost host;
    deleteDownstream(s, host);
    EXPECT_EQ(pipeLines(s), closed);
    bool told = false;
    for (const auto& m : p.ui.host.messages)
        told = told || m.text == "Pipe 30 to 20 closes a loop onto node 20, which lies less than 0.01 m from node 30: "
                                 "with the loop opened, no pipe line is short enough to keep it where it is.\r\n"
                                 "Nothing has been changed.";
    EXPECT_TRUE(told);
    p.check();
    EXPECT_EQ(nodeMovedFrom(before, nodesAt(s)), "");
}

// A closing pipe typed a way or a length that does not close the loop is the
// user's to hear of: stored as typed, and the check says it does not
// connect.
TEST(ToolWalk, AClosingPipeTypedAWayThatDoesNotCloseTheLoopIsToldNotReplaced) {
    const UprightLoop loop = uprightLoops()[0];
    for (const char* typed : {"20 50 0.500 E 1 0", "20 50 0.800 U 1 0", "20 50 0.500 D 1 0", "20 50 0.500 N@60 1 0"}) {
        SCOPED_TRACE(typed);
        CheckerProject p;
        std::vector<std::string> lines = loop.lines;
        lines.erase(lines.begin() + 3);
        openWalkProject(p, {"an upright loop", StartingProject::NoPipes, lines}, false);
        Session& s = p.s();
        s.IntVars[iv::SelectedPipe] = rowJoining(s, 10, 30);
        loadTypePipe(s);
        ASSERT_EQ(commitTypePipe(s, typed), TypePipeOutcome::Added);
        EXPECT_NE(connectionWordOf(p), "");
        const std::string line =
            s.ProjectLines[std::size_t(s.net.PipeInts(rowJoining(s, 30, 20), pi::ProjectLineNo))];
        LineTokens tokens(line), wanted(typed);
        tokens.next();
        for (int field = 2; field <= 5; ++field) EXPECT_EQ(tokens.next(), wanted.next()) << line;
    }
}

} // namespace
} // namespace qor::test
