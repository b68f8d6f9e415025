/*
 * Loads and commits the move-pipe dialog. loadMovePipe lists the nodes where some pipe ends,
 * leaving out the selected pipe's own start and any node IsNodeFree rejects. commitMovePipe checks
 * the typed node and gives the pipe that start. If a pipe numbered no later than the selected one
 * already ends there, the pipe's line is rebuilt where it stands. Otherwise the old line is
 * written as deleted, a copy goes in after the last pipe ending at the node, and keepBranchBelow
 * reorders the lines in between. A KeptRunsGuard wraps the change: if it refuses, the pipe's start
 * node and mark are put back and nothing is committed.
 */
#include "pipedialogs/move_pipe.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/node_number_field.h"
#include "checker/checker.h"
#include "checker/edit_road.h"
#include "checker/pipe_line.h"
#include "checker/pipe_run.h"
#include "checker/project_end.h"
#include "core/app_services.h"
#include "core/session.h"
#include "drawing/copy_to_node.h"
#include "drawing/edit_commands.h"
#include "pipedialogs/pipe_fields.h"
#include "platform/numbers.h"

namespace qor {

namespace {
// Clamped into 0..PipeRowsTop so the table lookups stay in range; a 0 makes commitMovePipe cancel.
int pickedPipe(const Session& s) { return std::clamp(s.IntVars[iv::SelectedPipe], 0, PipeRowsTop); }
int pipeCount(const Session& s) { return std::clamp(s.IntVars[iv::PipeCount], 0, PipeRowsTop); }
std::string nodeText(int node) { return numText(static_cast<long long>(node)); }

// The check reads the lines in order and takes a pipe only from a node a line
// above it has ended at. The pipes hanging from the moved pipe whose lines
// stand between its old line `from` and its copy (just after line `after`)
// go with it: they follow the copy, in their order, and every other line
// keeps its order.
void keepBranchBelow(Session& s, int p, int from, int after) {
    const NetworkTables& n = s.net;
    // The copy went in at or above the old line, so no line stands between them.
    if (after <= from) return;
    // Indexed by project line number, for lines up to `after`.
    std::vector<bool> branch(std::size_t(after + 1), false);
    bool any = false;
    for (int i = p + 1; i <= pipeCount(s); ++i) {
        const int line = n.PipeInts(i, pi::ProjectLineNo);
        // Only pipes numbered after p are tested, and only those whose lines lie strictly between
        // the old line and the copy.
        if (line > from && line <= after && liesDownstream(s, i, p)) branch[std::size_t(line)] = any = true;
    }
    if (!any) return;
    std::vector<ComposedPipeLine> others, hanging;
    for (int line = from + 1; line <= after; ++line)
        (branch[std::size_t(line)] ? hanging : others).push_back(storedPipeLine(s, line));
    others.push_back(storedPipeLine(s, after + 1)); // the copy
    int line = from + 1;
    for (auto* part : {&others, &hanging})
        for (auto& l : *part) storePipeLine(s, line++, std::move(l));
}
} // namespace

MoveForm loadMovePipe(Session& s) {
    const NetworkTables& n = s.net;
    const int p = pickedPipe(s);
    MoveForm f;
    f.caption = "Move pipe" + numText(static_cast<long long>(p));
    app(s).setStatusText(1, "Moves one or more pipes to another node position");
    f.label1 = "Current Start Node =" + nodeText(n.PipeInts(p, pi::StartNode));
    f.label2 = "Select a new node number";
    // Pipes ending at each node.
    std::vector<int> ending(NodeNumberTop + 1, 0);
    // Starts inverted so that with no valid end node highest < lowest; the list then stays empty
    // and the text stays blank.
    int lowest = NodeNumberTop, highest = 0;
    for (int i = 1; i <= pipeCount(s); ++i) {
        const int e = n.PipeInts(i, pi::EndNode);
        // End nodes outside 1..NodeNumberTop are not counted, which keeps the index inside
        // `ending`.
        if (e < 1 || e > NodeNumberTop) continue;
        ++ending[std::size_t(e)];
        lowest = std::min(lowest, e);
        highest = std::max(highest, e);
    }
    const int own = n.PipeInts(p, pi::StartNode);
    // The pipe's current start is dropped from the offer even when pipes end there.
    if (own >= 0 && own <= NodeNumberTop) ending[std::size_t(own)] = 0;
    // Scanning upward from lowest to highest gives the list in ascending node order.
    for (int node = lowest; node <= highest; ++node)
        if (ending[std::size_t(node)] > 0 && IsNodeFree(s, node)) f.nodes.push_back(std::to_string(node));
    if (highest >= lowest) f.text = std::to_string(highest);
    return f;
}

NumberField moveNodeField() { return nodeNumberField("the new start node number"); }

MoveOutcome commitMovePipe(Session& s, std::string_view text, const std::function<void()>& unload) {
    NetworkTables& n = s.net;
    const int p = pickedPipe(s);
    // Clamped before rounding half to even, so the conversion cannot overflow. A text read as 0
    // (or any value below 1) cancels.
    const long long typed = roundHalfEven(std::clamp(typedValue(text), -1.0, 1.0e6));
    if (typed < 1 || p < 1 || p > pipeCount(s)) {
        if (unload) unload();
        app(s).setViewMode();
        return MoveOutcome::Cancelled;
    }
    const std::string title = "Move pipe" + numText(static_cast<long long>(p));
    int last = 0; // the last pipe ending at the node
    bool downstream = false;
    // A node above NodeNumberTop skips the scan, so last stays 0 and the move is refused as ending
    // at no pipe.
    if (typed <= NodeNumberTop)
        for (int i = 1; i <= pipeCount(s); ++i) {
            if (n.PipeInts(i, pi::EndNode) != typed) continue;
            last = i;
            // Any pipe ending at the node that lies downstream of p blocks the move, even when
            // other pipes ending there do not.
            if (liesDownstream(s, i, p)) downstream = true;
        }
    if (last == 0) {
        msgBox(s, "No pipe ends at node" + numText(typed) + "." + s.NewLine + "Please choose one of the listed nodes.",
               MsgButtons::OK, MsgIcon::Information, title);
        return MoveOutcome::Refused;
    }
    if (downstream) {
        msgBox(s,
               "Node" + numText(typed) + " is at the end of this pipe or further along its own branch." + s.NewLine +
                   "The pipe cannot start there.",
               MsgButtons::OK, MsgIcon::Information, title);
        return MoveOutcome::Refused;
    }
    const int node = int(typed);

    // Only pipes numbered 1..p are tested.
    bool inPlace = false;
    for (int i = 1; i <= p; ++i)
        if (n.PipeInts(i, pi::EndNode) == node) inPlace = true;
    // The slope rules measure a pipe with the line before it: the lines that
    // now meet another line keep their runs, or nothing moves.
    KeptRunsGuard kept(s);
    // The guard's entry for pipe p sits at zero-based p - 1; it is told the new start before any
    // table changes.
    kept.was[std::size_t(p - 1)].startNow = node;
    // Kept so a refusal by the guard can put the pipe row back.
    const int startBefore = n.PipeInts(p, pi::StartNode), markBefore = n.PipeInts(p, pi::PipeMark);
    if (inPlace) {
        n.PipeInts(p, pi::StartNode) = node;
        makePipeLine(s, p);
    } else {
        // Room for one more line is checked before anything is marked, so ProjectFull leaves the
        // tables untouched.
        if (!roomForPipeLines(s, 1, 0, 0)) return MoveOutcome::ProjectFull;
        // The old line is rebuilt with the Deleted mark, and the mark is then cleared. The stored
        // line reads as deleted while pipe p itself stays live for its copy.
        n.PipeInts(p, pi::PipeMark) = mark::Deleted;
        makePipeLine(s, p);
        n.PipeInts(p, pi::PipeMark) = 0;
        n.PipeInts(p, pi::StartNode) = node;
        // Read before the insert shifts any line numbers; `after` is the line of the last pipe
        // ending at the new node.
        const int from = n.PipeInts(p, pi::ProjectLineNo);
        const int after = n.PipeInts(last, pi::ProjectLineNo);
        insertPipeLinesAfter(s, after, {composePipeLine(s, p)}, 0, 0);
        keepBranchBelow(s, p, from, after);
    }
    if (!kept.keep(title)) {
        n.PipeInts(p, pi::StartNode) = startBefore;
        n.PipeInts(p, pi::PipeMark) = markBefore;
        return MoveOutcome::Refused;
    }
    EditCommit c;
    c.label = "Pipe no" + numText(static_cast<long long>(p)) + " moved to " + nodeText(node);
    c.changed = MarksChanged::AfterSnapshot;
    c.clearsSaveWithoutPrompt = true;
    c.calcState = 1;
    // Captures s and unload by reference, so commitEdit must run it before this function returns.
    c.beforeCheck = [&] {
        if (unload) unload();
        app(s).setViewMode();
    };
    c.check = CheckMode::Recheck;
    commitEdit(s, c);
    return MoveOutcome::Moved;
}

} // namespace qor
