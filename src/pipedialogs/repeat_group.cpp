/*
 * Repeats a run of consecutive pipe rows under node numbers shifted by one offset, hung from an
 * existing end node. findRepeatGroup finds the rows from a start node to an end node and stores
 * their bounds in RepeatFirstRow and RepeatLastRow. commitRepeatGroup reads those bounds, so it
 * depends on a search run against the current tables. It checks the shifted numbers for duplicate
 * pipes, range, contact with nodes in use and starts outside the group, then checks for room. It
 * then appends the copies with turned directions, inserts their project lines and commits the edit
 * with a recheck.
 */
#include "pipedialogs/repeat_group.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "core/node_number_field.h"
#include "checker/checker.h"
#include "checker/compass.h"
#include "checker/edit_road.h"
#include "checker/node_limits.h"
#include "checker/pipe_line.h"
#include "checker/pipe_run.h"
#include "checker/project_end.h"
#include "core/session.h"
#include "pipedialogs/pipe_fields.h"
#include "platform/numbers.h"
#include "platform/uihost.h"

namespace qor {

namespace {

// Every loop bound goes through this clamp to the table's row limit.
int pipeCount(const Session& s) { return std::clamp(s.IntVars[iv::PipeCount], 0, PipeRowsTop); }
std::string num(long long v) { return numText(v); }

// A node box: its number kept in lo..9999 and cut to a whole number.
int nodeOf(std::string_view text, int lo) { return int(std::clamp(typedValue(text), double(lo), 9999.0)); }

// Scans only rows 1..pipeCount, so rows beyond the count are never matched.
bool anyPipe(const Session& s, int column, int node) {
    for (int i = 1; i <= pipeCount(s); ++i)
        if (s.net.PipeInts(i, column) == node) return true;
    return false;
}

// A direction turned by the pair `from` -> `to`: one within 0.1 degrees of
// `from`, measured round the circle, turns by exactly `to` - `from`, so that
// its copy points where it pointed, turned (its slope is its own). A pair of
// two equal angles, and an upright pipe, turn nothing.
double turnedDirection(double direction, double from, double to) {
    // The pair (90, 180) turns a direction of 90.05 to 180.05 and leaves 45 as it is. A comparison
    // that is not below 0.1, NaN included, changes nothing.
    if (from == to || !(directionsApart(direction, from) < 0.1)) return direction;
    return turnedBy(direction, to - from);
}

} // namespace

// The three node boxes share nodeNumberField's rules. The angle box is a plain NumberField with
// its label.
NumberField repeatStartField() { return nodeNumberField("the start node number"); }
NumberField repeatEndField() { return nodeNumberField("the end node number"); }
NumberField repeatTargetField() { return nodeNumberField("the existing end node number"); }
NumberField repeatAngleField() { return {"the angle"}; }

RepeatGroupView findRepeatGroup(Session& s, std::string_view startText, std::string_view endText) {
    auto& I = s.IntVars;
    const NetworkTables& n = s.net;
    RepeatGroupView v;
    // A start no pipe begins at, or an end no pipe finishes at, becomes 0, and nothing is found.
    int start = nodeOf(startText, 1), end = nodeOf(endText, 1);
    if (!anyPipe(s, pi::StartNode, start)) start = 0;
    if (!anyPipe(s, pi::EndNode, end)) end = 0;
    // The bounds are cleared first, so a failed search leaves commitRepeatGroup no stale group.
    I[iv::RepeatFirstRow] = I[iv::RepeatLastRow] = 0;
    if (start == 0 || end == 0) return v;

    int first = 0, last = 0;
    std::string message;
    // Rows are skipped until one starts at the start node, and the run stops at the first row
    // ending at the end node. For start 5 and end 9, rows 5-6, 6-7, 7-9 give the group 1..3.
    for (int i = 1; i <= pipeCount(s); ++i) {
        if (first == 0) {
            if (n.PipeInts(i, pi::StartNode) != start) continue;
            first = i;
        }
        const int e = n.PipeInts(i, pi::EndNode);
        if (e == end) {
            last = i;
            break;
        }
        // Only the first higher end node is reported, and the scan goes on regardless.
        if (e > end && message.empty())
            message = "Cannot repeat this group as there is a higher" + s.NewLine + "node number of" + num(e) +
                      " given for a pipe." + s.NewLine + "Please try another start - end node group";
    }
    // The warning reaches the view only when no group is found. A found group overwrites it with
    // the rows' project lines.
    v.text3 = message;
    if (first == 0 || last == 0) return v;
    I[iv::RepeatFirstRow] = first;
    I[iv::RepeatLastRow] = last;
    std::string text;
    for (int i = first; i <= last; ++i) {
        const int line = n.PipeInts(i, pi::ProjectLineNo);
        // A line number out of range adds only a blank line, so the view still has one line per
        // row.
        if (line >= 0 && line <= MaxProjectLines) text += s.ProjectLines[std::size_t(line)];
        text += s.NewLine;
    }
    v.text3 = text;
    v.groupFound = true;
    return v;
}

RepeatOutcome commitRepeatGroup(Session& s, const RepeatInput& in, const std::function<void()>& unload) {
    auto& I = s.IntVars;
    NetworkTables& n = s.net;
    const int target = nodeOf(in.text4, 0);
    const int first = I[iv::RepeatFirstRow], last = I[iv::RepeatLastRow];
    const bool group = first >= 1 && last >= first && last <= pipeCount(s);
    // A typed target that no pipe ends at is refused only when a valid group is stored. Without
    // one, the next test returns Nothing.
    if (group && target >= 1 && !anyPipe(s, pi::EndNode, target)) {
        msgBox(s,
               std::string("You must enter an existing end node") + " otherwise these pipes will not connect to the" +
                   " rest of your system",
               MsgButtons::OK, MsgIcon::Critical, "Incorrect node number " + num(target));
        return RepeatOutcome::NotEndNode;
    }
    if (!group || target == 0) return RepeatOutcome::Nothing;

    // A group starting at node 5 hung from node 105 gives an offset of 100, so 5-6 is copied as
    // 105-106.
    const int offset = target - n.PipeInts(first, pi::StartNode);
    int clashes = 0;
    // The copies' node numbers beyond what the check takes: the lowest and
    // the highest needed.
    bool tooLow = false, tooHigh = false;
    int lowest = NodeNumberTop, highest = 0;
    for (int i = first; i <= last; ++i) {
        const int a = n.PipeInts(i, pi::StartNode) + offset, b = n.PipeInts(i, pi::EndNode) + offset;
        tooLow = tooLow || a < LowestStartNode || b < LowestEndNode;
        // Starts and ends have separate upper bounds, highestNodeTaken(true) and
        // highestNodeTaken(false).
        tooHigh = tooHigh || a > highestNodeTaken(true) || b > highestNodeTaken(false);
        lowest = std::min({lowest, a, b});
        highest = std::max({highest, a, b});
        int same = 0;
        for (int j = 1; j <= pipeCount(s); ++j) {
            const int js = n.PipeInts(j, pi::StartNode), je = n.PipeInts(j, pi::EndNode);
            // A pipe between the same two nodes in either direction counts as a duplicate. There
            // is one box per clashing row, shown before the summary.
            if ((js == a && je == b) || (js == b && je == a)) same = j;
        }
        if (same == 0) continue;
        ++clashes;
        msgBox(s,
               "This will create a new pipe" + num(a) + " to " + num(b) + " which already exists in the system as pipe number" +
                   num(same) + s.NewLine + s.NewLine + "Click on 'OK' to continue checking",
               MsgButtons::OK, MsgIcon::Critical, "Warning - invalid node number entered");
    }
    if (clashes > 0) {
        msgBox(s,
               std::string("You will need to select another group of pipes") +
                   " to repeat or a new start node number as this list" + " is incorrect. Just click on 'OK' here to" +
                   " clear this screen and then perhaps on 'Cancel'",
               MsgButtons::OK, MsgIcon::Critical, "Sorry - please retry the node numbers used");
        return RepeatOutcome::Clashes;
    }
    if (tooLow || tooHigh) {
        // When both flags are set, only the high figure is named.
        const std::string needed = tooHigh ? "numbers up to" + num(highest) : "numbers down to" + num(lowest);
        msgBox(s,
               "Hung from node" + num(target) + " the repeated pipes would need node " + needed +
                   ", and a pipe starts at node " + std::to_string(LowestStartNode) + " to " +
                   std::to_string(highestNodeTaken(true)) + " and ends at node " + std::to_string(LowestEndNode) +
                   " to " + std::to_string(highestNodeTaken(false)) + ": no node number is left for them." +
                   s.NewLine + "Nothing has been copied.",
               MsgButtons::OK, MsgIcon::Critical, "Incorrect node number " + num(target));
        return RepeatOutcome::OutOfRange;
    }
    // The copy meets the network at the node it hangs from alone: a copied
    // node already in use would tie it in where nobody asked. Each copy hangs
    // from the node it is hung from or from an earlier copy's end: a row of
    // the group that hangs from a node outside it would be copied hanging
    // from a node no pipe reaches.
    std::set<int> inUse, joins, copied{target};
    int outside = 0; // the first such row
    for (int j = 1; j <= pipeCount(s); ++j) {
        inUse.insert(n.PipeInts(j, pi::StartNode));
        inUse.insert(n.PipeInts(j, pi::EndNode));
    }
    // The copied set starts with the target and gains each row's shifted end. A shifted start not
    // yet reached is a join when that node is in use and an outside start when it is not. A
    // shifted end already in use is a join.
    for (int i = first; i <= last; ++i) {
        const int a = n.PipeInts(i, pi::StartNode) + offset, b = n.PipeInts(i, pi::EndNode) + offset;
        if (!copied.count(a) && inUse.count(a)) joins.insert(a);
        if (!copied.count(a) && !inUse.count(a) && outside == 0) outside = i;
        if (!copied.count(b) && inUse.count(b)) joins.insert(b);
        copied.insert(b);
    }
    if (!joins.empty()) {
        std::string nodes;
        for (int node : joins) nodes += (nodes.empty() ? "" : ",") + num(node);
        msgBox(s,
               "Hung from node" + num(target) + " the repeated pipes would join the network at node" +
                   (joins.size() > 1 ? "s" : "") + nodes + ", already in use." + s.NewLine +
                   "Nothing has been copied.",
               MsgButtons::OK, MsgIcon::Critical, "Incorrect node number " + num(target));
        return RepeatOutcome::JoinsNetwork;
    }
    if (outside != 0) {
        const int from = n.PipeInts(outside, pi::StartNode);
        msgBox(s,
               "Hung from node" + num(target) + " the repeated pipes would hang from node" + num(from + offset) +
                   ", which no pipe reaches: pipe" + num(from) + " to" + num(n.PipeInts(outside, pi::EndNode)) +
                   " of the group hangs from node" + num(from) + ", outside the group." + s.NewLine +
                   "Nothing has been copied.",
               MsgButtons::OK, MsgIcon::Critical, "Incorrect node number " + num(target));
        return RepeatOutcome::HangsOutside;
    }
    const int count = last - first + 1;
    int heads = 0;
    for (int i = first; i <= last; ++i) heads += n.PipeInts(i, pi::HeadRow) > 0 ? 1 : 0;
    // Room is asked for one pipe line per row, along with the count of rows carrying a head.
    if (!roomForPipeLines(s, count, count, heads)) return RepeatOutcome::ProjectFull;

    std::array<double, 6> angle{};
    // The six boxes form three (from, to) pairs, each clamped to 0..360.
    for (int k = 0; k < 6; ++k) angle[std::size_t(k)] = std::clamp(typedValue(in.angles[std::size_t(k)]), 0.0, 360.0);

    const int pipes0 = pipeCount(s);
    // Copies take the project lines after the last pipe line and the table rows after the current
    // count.
    const int firstLine = findProjectEnd(s).lastPipeLine + 1;
    std::vector<std::string> lines;
    for (int i = first; i <= last; ++i) {
        const int r = pipes0 + 1 + (i - first);
        // Every column is copied first, then the nodes, line number and marks are overwritten.
        for (int c = 0; c < PipeIntCols; ++c) n.PipeInts(r, c) = n.PipeInts(i, c);
        for (int c = 0; c < PipeFloatCols; ++c) n.PipeFloats(r, c) = n.PipeFloats(i, c);
        n.PipeInts(r, pi::StartNode) = n.PipeInts(i, pi::StartNode) + offset;
        n.PipeInts(r, pi::EndNode) = n.PipeInts(i, pi::EndNode) + offset;
        n.PipeInts(r, pi::ProjectLineNo) = firstLine + (i - first);
        n.PipeInts(r, pi::GroupSelected) = 1;
        n.PipeInts(r, pi::PipeMark) = 0;
        // The copy of a loop's closing pipe closes no loop of its own unless
        // the check finds one: it is written the way the pipe goes, in full,
        // as its nodes lie.
        copyClosingWay(n, i, r);
        // The pairs apply in order, each to the result of the last. With (90,180) then (180,270),
        // a direction of 90 becomes 180 and then 270.
        for (int pair = 0; pair < 3; ++pair)
            n.PipeFloats(r, pf::Direction) =
                turnedDirection(n.PipeFloats(r, pf::Direction), angle[std::size_t(2 * pair)], angle[std::size_t(2 * pair + 1)]);
        // The line is composed from row r after all edits, so it carries the shifted nodes and
        // turned direction.
        lines.push_back(composePipeLine(s, r));
    }
    const Insertion inserted =
        insertPipeLinesKeepingRuns(s, lines, count, heads, "Repeat a group of existing pipes with new node numbers");
    // Any failure other than NoRoom is reported as WouldMoveNodes.
    if (inserted != Insertion::Inserted)
        return inserted == Insertion::NoRoom ? RepeatOutcome::ProjectFull : RepeatOutcome::WouldMoveNodes;
    // The count grows only after insertion succeeds, so failed copies lie beyond the counted rows.
    I[iv::PipeCount] = pipes0 + count;
    EditCommit c;
    c.label = "Copied " + in.text1 + " to " + in.text2 + " again to " + in.text4;
    c.clearsSaveWithoutPrompt = true;
    c.calcState = 1;
    // The caller's unload runs before the recheck that the commit requests.
    c.beforeCheck = unload;
    c.check = CheckMode::Recheck;
    commitEdit(s, c);
    return RepeatOutcome::Copied;
}

} // namespace qor
