/*
 * Carries out the network edits that a click on the drawing completes: deleting a pipe with
 * everything downstream of it, writing one field in interactive edit, the two presses of the copy
 * selection, and switching operating heads one by one or inside a box. Pipes are followed upstream
 * through the UpstreamPipe column. The PipeMark column carries the red group from the press,
 * through the redraw that shows it, to the step that acts on it. Delete and interactive edit hand
 * their table changes to commitEdit for the undo step and the check.
 */
#include "drawing/edit_commands.h"

#include <algorithm>
#include <utility>

#include "checker/checker.h"
#include "checker/pipe_run.h"
#include "checker/edit_road.h"
#include "checker/pipe_line.h"
#include "core/error_log.h"
#include "core/format.h"
#include "drawing/draw_view.h"
#include "drawing/picking.h"
#include "platform/numbers.h"
#include "platform/uihost.h"

namespace qor {

namespace {

// Clamped to 0..PipeRowsTop so that every loop over the pipes stays inside the table, even when
// the register holds a negative or too large count.
int pipeCount(const Session& s) { return std::clamp(s.IntVars[iv::PipeCount], 0, PipeRowsTop); }

// Starts at pipe 1, unlike the delete loops, so no pipe keeps a mark after this runs.
void clearMarks(Session& s) {
    for (int i = 1; i <= pipeCount(s); ++i) s.net.PipeInts(i, pi::PipeMark) = 0;
}

// Numbers joined into status texts: a leading blank, up to seven digits.
std::string single(double v) { return numTextSingle(float(v)); }

} // namespace

void reportWindowNotAvailable(const Session& s, const std::string& what) {
    msgBox(s, what + " is not available in this version of QOR.", MsgButtons::OK, MsgIcon::Information);
}

// Walks from pipe up the UpstreamPipe chain until it meets `of`, leaves the rows 1..count or has
// made count+1 visits. Example: if the UpstreamPipe of 5 is 3, of 3 is 1 and of 1 is 0, then
// liesDownstream(s, 5, 3) is true at the second visit, while liesDownstream(s, 5, 4) reaches 0 and
// is false. An `of` of 0 is never met, because the walk stops before it.
bool liesDownstream(const Session& s, int pipe, int of) {
    const int count = pipeCount(s);
    int p = pipe;
    for (int steps = 0; steps <= count && p >= 1 && p <= count; ++steps) {
        if (p == of) return true;
        p = s.net.PipeInts(p, pi::UpstreamPipe);
    }
    return false;
}

// ---- Delete --------------------------------------------------------------------

void deleteDownstream(Session& s, DrawingHost& host) {
    auto& I = s.IntVars;
    NetworkTables& n = s.net;
    clearMarks(s);
    I[iv::MarkedPipe] = 0;
    I[iv::DeleteCount] = 0;
    const int picked = I[iv::SelectedPipe];
    // Starts at 2, so pipe 1 is never marked. With SelectedPipe 1 every other pipe is marked; with
    // SelectedPipe 0 none is.
    for (int i = 2; i <= pipeCount(s); ++i)
        if (liesDownstream(s, i, picked)) {
            n.PipeInts(i, pi::PipeMark) = 1;
            ++I[iv::DeleteCount];
        }
    if (I[iv::DeleteCount] == 0) return; // pipe 1 alone: the mode stays

    // The redraw shows the marked group while the question is on screen.
    DrawView(s, host);
    // Cleared before the question, so no pipe stays picked whatever the answer.
    I[iv::SelectedPipe] = 0;
    const std::string count = numText(static_cast<long long>(I[iv::DeleteCount]));
    const std::string text = std::string("You can move this box out of the way") + " by clicking on the title and sliding" +
                             " the mouse to a blank part of the drawing" + " and then letting go of its button." +
                             s.NewLine + s.NewLine + "Do you really want to delete these" + count +
                             " pipes shown in red?";
    if (msgBox(s, text, MsgButtons::YesNo, MsgIcon::Exclamation, "Please confirm deletion of pipes / heads", 2) ==
        MsgReply::Yes) {
        bool deleted = false;
        // The pipes left keep their runs, though the slope rules may now
        // measure one with another line before or after it.
        KeptRunsGuard kept(s);
        // Each deleted pipe's GroupSelected, indexed by pipe number, so it can be given back if
        // the kept runs are refused.
        std::vector<int> selected(std::size_t(pipeCount(s) + 1), 0);
        for (int i = 2; i <= pipeCount(s); ++i) {
            if (n.PipeInts(i, pi::PipeMark) != 1) continue;
            selected[std::size_t(i)] = n.PipeInts(i, pi::GroupSelected);
            n.PipeInts(i, pi::PipeMark) = mark::Deleted;
            makePipeLine(s, i);
            deleted = true;
            n.PipeInts(i, pi::GroupSelected) = 0;
        }
        // When keep answers false the deletion is called off: each pipe marked Deleted gets its
        // GroupSelected back, every mark is cleared and the picture is redrawn, with no undo step
        // made.
        if (deleted && !kept.keep("Please confirm deletion of pipes / heads")) {
            for (int i = 2; i <= pipeCount(s); ++i)
                if (n.PipeInts(i, pi::PipeMark) == mark::Deleted) n.PipeInts(i, pi::GroupSelected) = selected[std::size_t(i)];
            clearMarks(s);
            DrawView(s, host);
            SetViewMode(s, host);
            return;
        }
        // The whole group becomes one undo step named by its count, followed by the full re-check
        // (CheckMode::Recheck) rather than the quiet one that interactive edit uses.
        EditCommit c;
        c.label = "Deleted" + count + " pipes";
        c.changed = deleted ? MarksChanged::BeforeSnapshot : MarksChanged::No;
        c.calcState = 0;
        c.check = CheckMode::Recheck;
        commitEdit(s, c);
    } else {
        // No: only the marks go and the tables stay as they were; the redraw removes the red.
        clearMarks(s);
        DrawView(s, host);
    }
    SetViewMode(s, host);
}

// ---- Interactive edit --------------------------------------------------------------

void interactiveEditPipe(Session& s, DrawingHost& host) {
    auto& I = s.IntVars;
    auto& F = s.FloatVars;
    NetworkTables& n = s.net;
    const int p = I[iv::SelectedPipe];
    const int h = n.PipeInts(p, pi::HeadRow);
    const double value = F[fv::EditValue];

    const char* label = nullptr;
    // Each writer saves the old value in PreviousEditValue for the status text, stores EditValue
    // and names the field. label stays null when no writer stored anything.
    auto intField = [&](int column, const char* name) {
        F[fv::PreviousEditValue] = n.PipeInts(p, column);
        n.PipeInts(p, column) = toInt16(value);
        label = name;
    };
    auto pipeReal = [&](int column, const char* name) {
        F[fv::PreviousEditValue] = n.PipeFloats(p, column);
        n.PipeFloats(p, column) = value;
        label = name;
    };
    auto headReal = [&](int column, const char* name) {
        // A HeadRow below 1 means the pipe has no head, so nothing is written and the edit ends as
        // "No change made".
        if (h < 1) return;
        F[fv::PreviousEditValue] = n.HeadFloats(h, column);
        n.HeadFloats(h, column) = value;
        label = name;
    };
    // EditField 0..8 picks the column. Any other value writes nothing and ends as "No change
    // made".
    switch (I[iv::EditField]) {
    case 0: intField(pi::NominalSize, " pipe size"); break;
    case 1: pipeReal(pf::HorizontalLength, " length"); break;
    case 2: pipeReal(pf::Direction, " direction"); break;
    case 3: pipeReal(pf::Slope, " slope"); break;
    case 4: intField(pi::PipeType, " pipe type"); break;
    case 5: intField(pi::ValveType, " valve type"); break;
    case 6: headReal(hf::HeadCodeRow, " head code"); break;
    case 7: headReal(hf::HeadArea, " head area"); break;
    case 8: headReal(hf::HeadDensity, " head density"); break;
    default: break;
    }

    // The pipe's line is rebuilt even when nothing was written.
    makePipeLine(s, p);
    if (!label) {
        // Nothing was written, yet the project counts as touched.
        I[iv::DataChanged] = 1;
        I[iv::CalcState] = 1;
        host.setStatusText(1, "No change made");
        return;
    }
    EditCommit c;
    c.label = "Pipe no" + numText(static_cast<long long>(p)) + " changed in interactive edit part";
    c.calcState = 1;
    c.check = CheckMode::Quiet;
    commitEdit(s, c);
    // Shows the pipe number, the field name, the old value saved by the writer, the new value and
    // EditUnits.
    host.setStatusText(1, "Pipe number" + numText(static_cast<long long>(p)) + label + " changed from " +
                              single(F[fv::PreviousEditValue]) + " to " + single(value) + s.sd[sdv::EditUnits]);
    // Raised after the quiet check that commitEdit ran.
    I[iv::RecheckNeeded] = 1;
}

// ---- Copy selection ------------------------------------------------------------------

void copySelectionPick(Session& s, DrawingHost& host, double x, double y) {
    auto& I = s.IntVars;
    NetworkTables& n = s.net;
    // LookupPipe leaves the nearest pipe in SelectedPipe; it is 0 when the press hit no pipe, and
    // then only the mode is set to 7.
    LookupPipe(s, x, y);
    I[iv::CopySelectionCount] = 0;
    // The node range starts inverted, so the first marked pipe's nodes replace both ends. For
    // example, group nodes 14, 15 and 16 give "nodes 14 to 16".
    int lowest = 9999, highest = 0;
    const int picked = I[iv::SelectedPipe];
    if (picked == 0) {
        I[iv::CommandMode] = 7;
        return;
    }
    // Starts at 1 and clears every mark in the same pass, so only the new group is red. Unlike
    // delete, pipe 1 joins the group when it is the one picked.
    for (int i = 1; i <= pipeCount(s); ++i) {
        n.PipeInts(i, pi::PipeMark) = 0;
        if (!liesDownstream(s, i, picked)) continue;
        n.PipeInts(i, pi::PipeMark) = 1;
        ++I[iv::CopySelectionCount];
        for (int node : {n.PipeInts(i, pi::StartNode), n.PipeInts(i, pi::EndNode)}) {
            lowest = std::min(lowest, node);
            highest = std::max(highest, node);
        }
    }
    DrawView(s, host);
    // CopyStartPipe keeps the picked pipe for the second press; mode 23 sends that press to
    // copySelectionTo.
    I[iv::CopyStartPipe] = picked;
    host.setStatusText(1, "Now click on the node number to copy these " +
                              numText(static_cast<long long>(I[iv::CopySelectionCount])) + " red pipes onto " +
                              " (nodes " + numText(static_cast<long long>(lowest)) + " to " +
                              numText(static_cast<long long>(highest)) + ")");
    I[iv::CommandMode] = 23;
}

void copySelectionTo(Session& s, DrawingHost& host, double x, double y) {
    if (s.VerboseErrLog)
        WriteErrorLog(s, "Copy Selection, X=" + single(x) + " Y=" + single(y), "QORF03", 0, nullptr);
    // A copy onto no node would hang the group from nowhere: nothing is copied.
    const bool target = pipeEndingNear(s, x, y) != 0;
    // When the host carries out the copy, the marks are left to it and the mode is not changed
    // here. Otherwise, including a press near no pipe end, the marks are cleared and view mode
    // returns.
    if (target && host.copyPipesToPoint(x, y)) return;
    if (target) reportWindowNotAvailable(s, "Copying pipes onto a node");
    clearMarks(s);
    DrawView(s, host);
    SetViewMode(s, host);
}

// ---- Operating heads ---------------------------------------------------------------------

void switchHead(Session& s, int h) {
    auto& I = s.IntVars;
    auto& F = s.FloatVars;
    // Toggles HeadSelected of row h and moves the count and total area with it. Example: switching
    // on a head of area 12.5 when 3 heads total 30 gives 4 and 42.5; switching it off again
    // restores 3 and 30.
    const double area = s.net.HeadFloats(h, hf::HeadArea);
    if (s.net.HeadSelected[h] == 0) {
        s.net.HeadSelected[h] = 1;
        I[iv::OperatingHeadCount] += 1;
        F[fv::OperatingHeadArea] += area;
    } else {
        s.net.HeadSelected[h] = 0;
        I[iv::OperatingHeadCount] -= 1;
        F[fv::OperatingHeadArea] -= area;
    }
}

std::string headsStatusText(const Session& s, const std::string& unit) {
    return numText(static_cast<long long>(s.IntVars[iv::OperatingHeadCount])) + " heads =" +
           fmtNum(s.FloatVars[fv::OperatingHeadArea], 9, 3) + unit + s.sd[sdv::StatusPrompt];
}

void switchPickedHead(Session& s, DrawingHost& host) {
    // In this mode SelectedPipe holds a head row, not a pipe number.
    switchHead(s, s.IntVars[iv::SelectedPipe]);
    DrawView(s, host);
    host.setStatusText(1, headsStatusText(s, " m2"));
}

void switchHeadsInBox(Session& s, DrawingHost& host) {
    auto& I = s.IntVars;
    auto& F = s.FloatVars;
    const NetworkTables& n = s.net;
    host.pic1().setDrawMode(DrawMode::CopyPen);
    const int b = fv::HeadGroupBox;
    // Orders the corners so that F[b] <= F[b+2] and F[b+1] <= F[b+3]. A box dragged from (10, 8)
    // to (2, 5) becomes 2..10 by 5..8, and the inclusive test below then works whichever way the
    // box was drawn.
    if (F[b + 2] < F[b]) std::swap(F[b], F[b + 2]);
    if (F[b + 3] < F[b + 1]) std::swap(F[b + 1], F[b + 3]);
    for (int i = 1; i <= pipeCount(s); ++i) {
        const int h = n.PipeInts(i, pi::HeadRow);
        // Only pipes of the last redraw have end points in PipeScreenXY that match the picture. A
        // pipe without a head row is skipped.
        if (h <= 0 || !pipeDrawn(s, i)) continue;
        const double x = n.PipeScreenXY(i, sxy::EndX), y = n.PipeScreenXY(i, sxy::EndY);
        if (x >= F[b] && x <= F[b + 2] && y >= F[b + 1] && y <= F[b + 3]) {
            // SelectedPipe is left at the last head switched.
            I[iv::SelectedPipe] = h;
            switchHead(s, h);
        }
    }
    // Readies the next box: the prompt, ViewKind 1 and HeadBoxStage 1 are set before the redraw
    // that shows the new choice.
    s.sd[sdv::StatusPrompt] = " - draw another zoom box or press F12 to calculate";
    I[iv::ViewKind] = 1;
    I[iv::HeadBoxStage] = 1;
    DrawView(s, host);
    host.setStatusText(1, headsStatusText(s, " sq.m"));
}

} // namespace qor
