// The pipe-size optimiser without its window: pipes grouped by size and
// type, one group moved an available size up or down and recalculated
// silently, and the trial sizes applied to the project lines or put back.
// Between opening and Apply or Cancel only the pipe table holds the trial
// sizes; ProjectLines are untouched until Apply.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/session.h"

namespace qor {

// One (size index, pipe type) group in list order. Rows count from 1 as the
// pipes' SizeGroupRow does; the list shows row r as entry r - 1.
struct SizeGroup {
    int openSize = 0;     // nominal size when the window opened, mm
    int openIndex = 0;    // size index when the window opened
    int revisedSize = 0;  // nominal size now, mm
    int revisedIndex = 0; // size index now
    int type = 0;         // pipe type
    // Over the group's pipes.
    int pipes = 0;
    double length = 0;    // sum of PipeLength + AddedLength, m
    double minVelocity = 0, maxVelocity = 0;
};

enum class SizeMove {
    Moved,        // pipes resized and recalculated
    ZeroSize,     // the step landed on a size index of nominal size 0: stored, nothing recalculated
    AtSmallest,   // "Sorry - cannot change size" shown, nothing changed
    AtLargest,
    NoGroup,      // no group chosen
};

class PipeSizeOptimiser {
public:
    // Takes the snapshot that Apply without a net change puts back, forms the
    // groups (every pipe's SizeGroupRow written, 0 for pipes of no group) and
    // keeps the opening duty in PreviousSourceFlow / PreviousSourcePressure.
    explicit PipeSizeOptimiser(Session& s);
    ~PipeSizeOptimiser();

    const std::vector<SizeGroup>& groups() const { return groups_; } // index 0 is row 1
    int groupCount() const { return int(groups_.size()); }

    // The column header, one group's list line and the duty text.
    static std::string columnHeader();
    std::string groupLine(int row) const;
    static std::string dutyText(const Session& s);
    std::string originalDutyText() const { return "Original source duty = " + openingDuty_; }
    static std::string revisedDutyText(const Session& s) { return " Revised source duty = " + dutyText(s); }

    // Steps 2 to 4 of a move: the next available size of group row in the
    // direction step (1 up, -1 down), stored in the group; the box when there
    // is none. Moved means the pipes must now be resized (resize()).
    SizeMove stepGroup(int row, int step);
    // Step 5: the group's pipes take its revised size, OptimiserChanges and
    // OptimiserLastSize are counted and the network recalculated silently.
    void resize(int row);
    // What newcalc reports: the status text of the change since the previous
    // calculation; then the previous duty becomes the present one and the
    // groups are re-formed from SizeGroupRow.
    std::string takeRecalculation();

    // Pipes whose nominal size differs from the size the checker read.
    int changedPipes() const;
    // Apply: rebuilds the changed pipes' lines (DataChanged 1) and returns
    // their number. With none, the tables, registers and texts are put back
    // as they were when the optimiser opened.
    int apply();
    // Apply as the command: with changes, tells how many, records the undo
    // step "Pipe sizes optimised", runs unload (the optimiser and summary
    // windows go) and re-checks. Returns the number of changed pipes.
    int commit(const std::function<void()>& unload);
    // Cancel: every pipe takes the size the checker read. True when moves
    // were made, so the caller recalculates.
    bool cancel();

private:
    void formGroups(bool atOpen);
    Session& s_;
    std::vector<SizeGroup> groups_;
    std::string openingDuty_;
    struct Snapshot;
    std::unique_ptr<Snapshot> snapshot_;
};

} // namespace qor
