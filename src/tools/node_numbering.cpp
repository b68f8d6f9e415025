/*
 * Renumbers nodes in the pipe table, either one node wherever a pipe starts or ends there, or
 * every node in use mapped onto a start-and-step sequence. Both write the start and end node
 * columns in place through reference accessors and rebuild each touched pipe's line with
 * makePipeLine. They then pass an EditCommit to commitEdit, whose beforeCheck closes the dialog
 * and asks for a redraw. pipesAtNodeText only reads the table, for the renumber dialog.
 */
#include "tools/node_numbering.h"

#include <algorithm>
#include <cstdint>

#include "checker/checker.h"
#include "checker/edit_road.h"
#include "checker/pipe_line.h"
#include "core/app_services.h"
#include "core/format.h"
#include "core/ini_file.h"
#include "core/session.h"
#include "platform/numbers.h"
#include "platform/typed_number.h"
#include "platform/text.h"
#include "platform/uihost.h"

namespace qor {

namespace {
// References into the pipe table, so assigning through them changes the pipe itself.
int& startNode(Session& s, int p) { return s.net.PipeInts(p, pi::StartNode); }
int& endNode(Session& s, int p) { return s.net.PipeInts(p, pi::EndNode); }
int pipeCount(const Session& s) { return s.IntVars[iv::PipeCount]; }
} // namespace

std::string pipesAtNodeText(const Session& s, int node) {
    std::string text;
    // One line per pipe: a pipe with both ends at the node is listed once, as its start.
    for (int p = 1; p <= pipeCount(s); ++p) {
        const int a = s.net.PipeInts(p, pi::StartNode), b = s.net.PipeInts(p, pi::EndNode);
        if (a != node && b != node) continue;
        text += (a == node ? "Start node for" : "End   node for") + fmtNum(a, 5, 0) + " to" + fmtNum(b, 5, 0) +
                s.NewLine;
    }
    return text;
}

NodeRenumber renumberNode(Session& s, int oldNode, int newNode, const std::function<void()>& closed) {
    if (newNode < NodeMin || newNode > NodeMax || newNode == oldNode) return NodeRenumber::Unchanged;
    // The whole table is searched before any pipe changes, so a taken number leaves every pipe as
    // it was.
    for (int p = 1; p <= pipeCount(s); ++p) {
        if (startNode(s, p) == newNode || endNode(s, p) == newNode) {
            // The dialog closes after this message: it tells what happened
            // rather than asking for a number there is no box left to take.
            msgBox(s, "Node number " + Trim(numText(static_cast<long long>(newNode))) + " is already taken" + s.NewLine +
                       "Node " + Trim(numText(static_cast<long long>(oldNode))) +
                       " has not been renumbered. Renumber it again with a number in the range of 1 to 9999 that no "
                       "pipe uses",
                   MsgButtons::OK, MsgIcon::Information, "Error - Renumber Node ");
            return NodeRenumber::Taken;
        }
    }
    bool changed = false;
    // Two separate tests, so a pipe with both ends at oldNode has both of them renumbered.
    for (int p = 1; p <= pipeCount(s); ++p) {
        if (startNode(s, p) == oldNode) {
            startNode(s, p) = newNode;
            makePipeLine(s, p);
            changed = true;
        }
        if (endNode(s, p) == oldNode) {
            endNode(s, p) = newNode;
            makePipeLine(s, p);
            changed = true;
        }
    }
    EditCommit c;
    c.label = "Node" + numText(static_cast<long long>(oldNode)) + " renumbered to" +
              numText(static_cast<long long>(newNode));
    // When no pipe held oldNode the commit still runs, with no marks, and Renumbered is returned.
    c.changed = changed ? MarksChanged::BeforeSnapshot : MarksChanged::No;
    c.beforeCheck = [&] {
        s.IntVars[iv::RedrawRequest] = 1;
        if (closed) closed();
    };
    c.redrawWithoutCheck = true;
    commitEdit(s, c);
    return NodeRenumber::Renumbered;
}

Resequence resequenceNodes(Session& s, const std::string& startText, const std::string& stepText,
                           const std::function<void()>& closed) {
    const std::vector<int> used = countNodesInUse(s);
    const int count = s.IntVars[iv::NodeNumberCount];
    // Limited before any arithmetic, and the arithmetic in 64 bits, so no
    // numbering can wrap round into the valid range.
    // The texts are read as every box is read (the dialog refuses one that
    // is no number before).
    const double startValue = typedValue(startText), stepValue = typedValue(stepText);
    // Rounded, then kept in 0..NodeMax and -1000..1000: a start text of -3 becomes 0, which zeroes
    // the step below and sends the call to the path that renumbers nothing.
    const long long start = std::clamp<long long>(roundHalfEven(std::clamp(startValue, -1e9, 1e9)), 0, NodeMax);
    long long step = std::clamp<long long>(roundHalfEven(std::clamp(stepValue, -1e9, 1e9)), -1000, 1000);
    if (start == 0) step = 0;

    if (start >= NodeMin && step != 0) {
        if (count > 0) {
            // Example: 50 nodes from 100 in steps of 200 end at 9900 and pass; steps of 250 end at
            // 12350 and are refused; 20 nodes from 10 in steps of -1 end at -9 and are refused.
            const long long last = start + (count - 1) * step;
            if (last > NodeMax) {
                msgBox(s, "You cannot have node numbers greater than 9999 and your highest node number will be" +
                           numText(last),
                       MsgButtons::OK, MsgIcon::Question, "Start node or increment is too large");
                return Resequence::Refused;
            }
            if (last < NodeMin) {
                msgBox(s, "You cannot have node numbers under 1 and your lowest node number will be" + numText(last),
                       MsgButtons::OK, MsgIcon::Question, "Negative increment is too large");
                return Resequence::Refused;
            }
        }
        // Maps old number to new in ascending old order: the lowest node in use gets start, the
        // next start + step, and so on. A non-zero step gives every node its own number, so no two
        // nodes are joined; nodes not in use stay mapped to 0.
        std::vector<int> map(NodeMax + 1, 0);
        long long k = 0;
        for (int n = NodeMin; n <= NodeMax; ++n)
            if (used[std::size_t(n)] > 0) map[std::size_t(n)] = int(start + (k++) * step);
        for (int p = 1; p <= pipeCount(s); ++p) {
            const int a = startNode(s, p), b = endNode(s, p);
            // Ends outside NodeMin..NodeMax keep their number, and every pipe's line is rebuilt
            // whether or not it changed.
            if (a >= NodeMin && a <= NodeMax) startNode(s, p) = map[std::size_t(a)];
            if (b >= NodeMin && b <= NodeMax) endNode(s, p) = map[std::size_t(b)];
            makePipeLine(s, p);
        }
        EditCommit c;
        c.label = "All nodes renumbered from " + startText + " in steps of " + stepText;
        c.changed = MarksChanged::AfterSnapshot;
        // Runs inside the commit: the texts as typed, not the rounded numbers, are stored, and the
        // dialog closes before the redraw request.
        c.beforeCheck = [&] {
            // A settings file that refuses the texts must not stop the commit half way.
            storeIniSetting(s, "RenumberNodes", "StartNode", startText);
            storeIniSetting(s, "RenumberNodes", "Increment", stepText);
            if (closed) closed();
            s.IntVars[iv::RedrawRequest] = 1;
        };
        c.check = CheckMode::Recheck;
        commitEdit(s, c);
        return Resequence::Done;
    }
    // Nothing renumbered: no undo step, yet the project is re-read as after one.
    if (closed) closed();
    s.IntVars[iv::RedrawRequest] = 1;
    s.IntVars[iv::DataChanged] = 1;
    checkPrjData(s, CheckMode::Recheck);
    return Resequence::Done;
}

} // namespace qor
