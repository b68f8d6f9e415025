// The undo store's snapshots and history. The session holds them;
// projectfiles records and restores them (projectfiles/undo_store.h).
#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/project_lines.h"

namespace qor {

inline constexpr int UndoSlotCount = 50;      // slots 1..50
inline constexpr int UndoHistorySize = 1000;  // entries 1..1000

struct UndoStore {
    // Slot k (1..50) holds ProjectLines(1..count) of one snapshot, as the
    // table took it (only the table makes one).
    std::array<ProjectLineSnapshot, UndoSlotCount + 1> UndoSnapshots{};
    std::array<std::string, UndoSlotCount + 1> UndoSlotLabels{};
    // Entry h (1..1000): column 0 the slot, column 1 the number of lines.
    std::array<std::array<int, 2>, UndoHistorySize + 1> UndoHistory{};
    int HistoryCurrent = 0;   // latest entry, 0 = none yet
    int cver = 0;             // slot of the latest snapshot, 0 = none yet
    int HistoryDepth = 50;    // entries the readers offer
    int AutoSaveEvery = 5;    // autosave interval in commits
    int EditsSinceSave = 0;   // commits counted towards the next autosave
    // The project file an autosave could not write, once the user has been
    // told; empty again once a save to it succeeds.
    std::string AutoSaveFailedFile;

    // Which snapshot a slot and an entry hold: every snapshot gets the next
    // serial number. An entry is restorable only while its slot still holds
    // its snapshot and it belongs to the current project's history.
    long SnapshotSerial = 0;
    long HistoryStartSerial = 0;
    std::array<long, UndoSlotCount + 1> SlotSerial{};
    std::array<long, UndoHistorySize + 1> EntrySerial{};
};

} // namespace qor
