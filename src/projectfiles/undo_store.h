// The undo store: a ring of 50 snapshots of ProjectLines with labels and a
// history of 1000 entries naming the slot of each snapshot. Revert is the
// commit of every edit; it also drives the autosave and, in trace mode, the
// support copy of the project.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace qor {

struct Session;

inline constexpr int UndoSlotCount = 50;      // slots 1..50
inline constexpr int UndoHistorySize = 1000;  // entries 1..1000

struct UndoStore {
    // Slot k (1..50) holds ProjectLines(1..count) of one snapshot at lines
    // 1..count; a slot grows to the longest snapshot it has held, and lines
    // above the count keep what an earlier snapshot left there.
    std::array<std::vector<std::string>, UndoSlotCount + 1> UndoSnapshots{};
    std::array<std::string, UndoSlotCount + 1> UndoSlotLabels{};
    // Entry h (1..1000): column 0 the slot, column 1 the number of lines.
    std::array<std::array<int, 2>, UndoHistorySize + 1> UndoHistory{};
    int HistoryCurrent = 0;   // latest entry, 0 = none yet
    int cver = 0;             // slot of the latest snapshot, 0 = none yet
    int HistoryDepth = 50;    // entries the readers offer
    int AutoSaveEvery = 5;    // autosave interval in commits
    int EditsSinceSave = 0;   // commits counted towards the next autosave

    // Which snapshot a slot and an entry hold: every snapshot gets the next
    // serial number. An entry is restorable only while its slot still holds
    // its snapshot and it belongs to the current project's history.
    long SnapshotSerial = 0;
    long HistoryStartSerial = 0;
    std::array<long, UndoSlotCount + 1> SlotSerial{};
    std::array<long, UndoHistorySize + 1> EntrySerial{};
};

// Records the committed change: autosave every fifth commit after the first
// five (autosave on, project titled), then a snapshot of ProjectLines labelled
// OperationLabel, " at " and hh:mm:ss; in trace mode a log entry and a support
// copy. Shows nothing itself.
void Revert(Session& s);

// Starts a new history (reading a project, File New): the next snapshot goes
// into slot 1 as entry 1 and nothing of the previous project is offered.
void startUndoHistory(UndoStore& u);

// True while entry h can be restored: its slot still holds its snapshot and
// it was recorded since the history started.
bool undoEntryRestorable(const UndoStore& u, int h);

// The entries the undo list offers, latest first: HistoryCurrent, then the
// ones before it (wrapping from 1 to 1000), at most HistoryDepth, stopping at
// the first that is no longer restorable.
std::vector<int> undoEntriesOffered(const UndoStore& u);

// Label of entry h ("" when it is not restorable).
std::string undoEntryLabel(const UndoStore& u, int h);

// Copies entry h back into ProjectLines(1..c), sets LastProjectLine = c,
// HistoryCurrent = h and cver = its slot. Returns false, changing nothing,
// when the entry is not restorable.
bool restoreUndoEntry(Session& s, int h);

} // namespace qor
