// Pipe-size optimiser: groups, moves, silent recalculations, Apply and
// Cancel.
#include "calculation/optimiser.h"

#include "calculation/calc_columns.h"
#include "calculation/calc_run.h"
#include "checker/edit_road.h"
#include "checker/pipe_line.h"
#include "core/app_services.h"
#include "core/format.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/uihost.h"

namespace qor {

namespace {

// The optimiser's own registers, kept when a snapshot is put back.
constexpr int OwnIntVars[] = {iv::OptimiserRow, iv::OptimiserChanges, iv::OptimiserLastSize, iv::OptimiserStep};
// The float pair is the duty of the previous calculation that takeRecalculation measures against.
constexpr int OwnFloatVars[] = {fv::PreviousSourceFlow, fv::PreviousSourcePressure};

// Pipes beyond PipeRowsTop are never grouped, resized, applied or cancelled.
int pipeCount(const Session& s) { return std::min(s.IntVars[iv::PipeCount], PipeRowsTop); }

// Takes (index, type), the reverse of boreAt's (type, index). Either value out of range gives 0.
int nominalAt(const Session& s, int index, int type) {
    if (index < 1 || index > MaxPdtSizes || type < 1 || type > MaxPdtPipeTypes) return 0;
    return s.pipeData.nominalSizeOf(type, index);
}

// An index or type out of range gives bore 0, which stepGroup treats as a size to skip.
double boreAt(const Session& s, int type, int index) {
    if (index < 1 || index > MaxPdtSizes || type < 1 || type > MaxPdtPipeTypes) return 0;
    return s.pipeData.BoreTable[std::size_t(type)][std::size_t(index)];
}

} // namespace

// Whole copies of the tables and the three register arrays, taken when the optimiser opens; apply
// puts them back only when no pipe size has changed.
struct PipeSizeOptimiser::Snapshot {
    NetworkTables net;
    std::array<int, RegisterSlots> IntVars;
    std::array<double, RegisterSlots> FloatVars;
    std::array<std::string, RegisterSlots> sd;
};

PipeSizeOptimiser::PipeSizeOptimiser(Session& s) : s_(s) {
    // The snapshot is taken before any register is written, so restoring it undoes the opening as
    // well.
    snapshot_ = std::make_unique<Snapshot>(Snapshot{s.net, s.IntVars, s.FloatVars, s.sd});
    s.FloatVars[fv::PreviousSourceFlow] = s.FloatVars[fv::SourceFlow];
    s.FloatVars[fv::PreviousSourcePressure] = s.FloatVars[fv::SourcePressure];
    s.IntVars[iv::OptimiserChanges] = 0;
    // The opening duty text is fixed here for originalDutyText.
    openingDuty_ = dutyText(s);
    formGroups(true);
}

PipeSizeOptimiser::~PipeSizeOptimiser() = default;

std::string PipeSizeOptimiser::columnHeader() {
    return "Pipe Sizes in mm  Pipe  No.  Length  Velocity in m/s\r\n"
           "Original Revised  Type  off     m    Minimum Maximum";
}

std::string PipeSizeOptimiser::dutyText(const Session& s) {
    return LTrim(fmtNum(s.FloatVars[fv::SourceFlow], 9, 1)) + " L/min @ " +
           LTrim(fmtNum(s.FloatVars[fv::SourcePressure], 10, 3)) + " bar";
}

// Groups in list order: size index outside, pipe type inside; a pair forms a
// group only when the checker summed more than 0.1 m of pipe for it. The
// sums are not recomputed by a calculation, so every re-forming finds the
// same groups in the same order.
void PipeSizeOptimiser::formGroups(bool atOpen) {
    Session& s = s_;
    NetworkTables& n = s.net;
    const int pipes = pipeCount(s);
    const int sizes = std::min(s.IntVars[iv::PipeSizeCount], SizeIndexTop);
    const int types = std::min(s.IntVars[iv::PipeTypeCount], PipeTypeRowsTop);
    // The previous groups are kept only to carry their revised sizes over by row position.
    std::vector<SizeGroup> old = std::move(groups_);
    groups_.clear();
    if (atOpen) {
        // Pipes of no group must never match a group row.
        for (int p = 1; p <= pipes; ++p) n.PipeInts(p, pi::SizeGroupRow) = 0;
    }
    for (int sIdx = 1; sIdx <= sizes; ++sIdx) {
        for (int t = 1; t <= types; ++t) {
            if (!(n.LengthByTypeSize(t, sIdx) > 0.1)) continue;
            SizeGroup g;
            const int row = int(groups_.size()) + 1;
            g.openSize = nominalAt(s, sIdx, t);
            g.openIndex = sIdx;
            g.type = t;
            // At opening, or for a row the previous list did not have, the revised size starts as
            // the opening size.
            if (atOpen || std::size_t(row) > old.size()) {
                g.revisedSize = g.openSize;
                g.revisedIndex = sIdx;
            } else {
                g.revisedSize = old[std::size_t(row) - 1].revisedSize;
                g.revisedIndex = old[std::size_t(row) - 1].revisedIndex;
            }
            // Start values for the velocity minimum: a group keeps 999.9 or 9999.9 only if none of
            // its pipes is found.
            g.minVelocity = atOpen ? 999.9 : 9999.9;
            g.maxVelocity = 0;
            for (int p = 1; p <= pipes; ++p) {
                // At opening, membership is by size index and type, and the row is written to each
                // pipe. Later it is by SizeGroupRow, because resize has changed the pipes'
                // SizeIndex.
                const bool member = atOpen ? (n.PipeInts(p, pi::SizeIndex) == sIdx && n.PipeInts(p, pi::PipeType) == t)
                                           : n.PipeInts(p, pi::SizeGroupRow) == row;
                if (!member) continue;
                if (atOpen) n.PipeInts(p, pi::SizeGroupRow) = row;
                ++g.pipes;
                // Group length includes each pipe's added length.
                g.length += n.PipeFloats(p, pf::PipeLength) + n.PipeFloats(p, pf::AddedLength);
                const double v = n.PipeFloats(p, pf::Velocity);
                if (v < g.minVelocity) g.minVelocity = v;
                if (v > g.maxVelocity) g.maxVelocity = v;
            }
            groups_.push_back(g);
        }
    }
}

// The pipe type name is cut or blank-padded to exactly three characters. at() throws for a row
// outside 1..groupCount.
std::string PipeSizeOptimiser::groupLine(int row) const {
    const SizeGroup& g = groups_.at(std::size_t(row) - 1);
    std::string type = s_.pipeData.PipeTypeNames[std::size_t(g.type)][0].substr(0, 3);
    type.resize(3, ' ');
    return fmtNum(g.openSize, 5, 0) + fmtNum(g.revisedSize, 9, 0) + "     " + type + fmtNum(g.pipes, 4, 0) +
           fmtNum(g.length, 9, 2) + fmtNum(g.minVelocity, 8, 2) + fmtNum(g.maxVelocity, 8, 2);
}

// Moves the revised index by step until it lands on a size with a bore of at least 1 for this
// type. From index 4 going up, with index 5 at bore 0 and index 6 at 52, the group moves to 6.
// Leaving 1..sizes shows the box, with the present revised size, and changes nothing.
SizeMove PipeSizeOptimiser::stepGroup(int row, int step) {
    if (row < 1 || row > groupCount()) return SizeMove::NoGroup;
    SizeGroup& g = groups_[std::size_t(row) - 1];
    const int t = g.type;
    const int sizes = std::min(s_.IntVars[iv::PipeSizeCount], MaxPdtSizes);
    const int current = nominalAt(s_, g.revisedIndex, t);
    int index = g.revisedIndex;
    int size = 0;
    do {
        index += step;
        if (index < 1 || index > sizes) {
            const std::string which = index < 1 ? " mm is the smallest diameter applicable" : " mm is the largest diameter applicable";
            msgBox(s_, numText(static_cast<long long>(current)) + which + " to " + s_.pipeData.PipeTypeNames[std::size_t(t)][0] +
                       " pipe",
                   MsgButtons::OK, MsgIcon::Information, "Sorry - cannot change size");
            return index < 1 ? SizeMove::AtSmallest : SizeMove::AtLargest;
        }
        size = nominalAt(s_, index, t);
    } while (boreAt(s_, t, index) < 1.0);
    g.revisedIndex = index;
    g.revisedSize = size;
    // The new index is stored even when its nominal size is 0; the caller then must not call
    // resize.
    return size > 0 ? SizeMove::Moved : SizeMove::ZeroSize;
}

// Writes the group's revised index and size into every pipe of that row, then recalculates
// silently. OptimiserChanges counts calls, so a move and its reverse count twice.
void PipeSizeOptimiser::resize(int row) {
    const SizeGroup& g = groups_.at(std::size_t(row) - 1);
    Session& s = s_;
    ++s.IntVars[iv::OptimiserChanges];
    s.IntVars[iv::OptimiserLastSize] = g.revisedSize;
    ui(s_).yield();
    const int pipes = pipeCount(s);
    for (int p = 1; p <= pipes; ++p) {
        if (s.net.PipeInts(p, pi::SizeGroupRow) != row) continue;
        s.net.PipeInts(p, pi::SizeIndex) = g.revisedIndex;
        s.net.PipeInts(p, pi::NominalSize) = g.revisedSize;
    }
    app(s_).setStatusText(1, "Recalculating system ...");
    RunHydraulicCalculation(s, calcmode::Silent);
}

std::string PipeSizeOptimiser::takeRecalculation() {
    Session& s = s_;
    // Both changes are measured against the previous calculation, not the opening: 1200 before and
    // 1185.5 now reports -14.5 L/min.
    const double dQ = s.FloatVars[fv::SourceFlow] - s.FloatVars[fv::PreviousSourceFlow];
    const double dP = s.FloatVars[fv::SourcePressure] - s.FloatVars[fv::PreviousSourcePressure];
    const std::string status = "Flow has changed by " + LTrim(fmtNum(dQ, 8, 1)) + " L/min" + " and pressure by " +
                               LTrim(fmtNum(dP, 9, 3)) + " bars" + " from previous calculation";
    app(s_).setStatusText(1, status);
    ui(s_).yield();
    // The present duty becomes the base for the next report, and the groups are re-formed with
    // their revised sizes kept.
    s.FloatVars[fv::PreviousSourceFlow] = s.FloatVars[fv::SourceFlow];
    s.FloatVars[fv::PreviousSourcePressure] = s.FloatVars[fv::SourcePressure];
    formGroups(false);
    return status;
}

// Compares NominalSize only, so a pipe moved away and back is not counted.
int PipeSizeOptimiser::changedPipes() const {
    int n = 0;
    const int pipes = pipeCount(s_);
    for (int p = 1; p <= pipes; ++p)
        if (s_.net.PipeInts(p, pi::NominalSize) != s_.net.PipeInts(p, pi::SavedNominalSize)) ++n;
    return n;
}

int PipeSizeOptimiser::apply() {
    Session& s = s_;
    int n = 0;
    const int pipes = pipeCount(s);
    for (int p = 1; p <= pipes; ++p) {
        if (s.net.PipeInts(p, pi::NominalSize) == s.net.PipeInts(p, pi::SavedNominalSize)) continue;
        ++n;
        // Each changed pipe gets its project line rebuilt, and DataChanged is set.
        makePipeLine(s, p);
        s.IntVars[iv::DataChanged] = 1;
    }
    if (n == 0) {
        // Moves that came back to where they started: the trial calculations
        // must not stand for the result the summary showed.
        std::array<int, std::size(OwnIntVars)> keepI{};
        std::array<double, std::size(OwnFloatVars)> keepF{};
        for (std::size_t k = 0; k < keepI.size(); ++k) keepI[k] = s.IntVars[std::size_t(OwnIntVars[k])];
        for (std::size_t k = 0; k < keepF.size(); ++k) keepF[k] = s.FloatVars[std::size_t(OwnFloatVars[k])];
        s.net = snapshot_->net;
        s.IntVars = snapshot_->IntVars;
        s.FloatVars = snapshot_->FloatVars;
        s.sd = snapshot_->sd;
        for (std::size_t k = 0; k < keepI.size(); ++k) s.IntVars[std::size_t(OwnIntVars[k])] = keepI[k];
        for (std::size_t k = 0; k < keepF.size(); ++k) s.FloatVars[std::size_t(OwnFloatVars[k])] = keepF[k];
    }
    return n;
}

// With no changed pipe, apply has already restored the snapshot, and no box or edit is made.
// ZoomStage is reset to 0 before unload runs.
int PipeSizeOptimiser::commit(const std::function<void()>& unload) {
    const int n = apply();
    if (n == 0) return 0;
    msgBox(s_, "The new sizes will now be revised in your input data\r\n"
           "and the checking process repeated to highlight any\r\n"
           "upstream pipe size errors or other problems.",
           MsgButtons::OK, MsgIcon::Information, numText(static_cast<long long>(n)) + " changes made to pipe sizes");
    EditCommit c;
    c.label = "Pipe sizes optimised";
    c.beforeCheck = [&] {
        s_.IntVars[iv::ZoomStage] = 0;
        if (unload) unload();
    };
    c.check = CheckMode::Recheck;
    commitEdit(s_, c);
    return n;
}

// SizeIndex and NominalSize both return to their saved values, and nothing is recalculated here.
// The result is true after any resize, even one that was later reversed.
bool PipeSizeOptimiser::cancel() {
    Session& s = s_;
    const int pipes = pipeCount(s);
    for (int p = 1; p <= pipes; ++p) {
        s.net.PipeInts(p, pi::SizeIndex) = s.net.PipeInts(p, pi::SavedSizeIndex);
        s.net.PipeInts(p, pi::NominalSize) = s.net.PipeInts(p, pi::SavedNominalSize);
    }
    return s.IntVars[iv::OptimiserChanges] > 0;
}

} // namespace qor
