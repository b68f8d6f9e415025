// The undo store: a ring of 50 snapshots of ProjectLines with labels and a
// history of 1000 entries naming the slot of each snapshot. Revert is the
// commit of every edit; it also drives the autosave and, in trace mode, the
// support copy of the project.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/undo_tables.h"

namespace qor {

struct Session;

// Records the committed change: autosave every fifth commit after the first
// five (autosave on, project titled and changed; a failure is told once per
// file and the commit goes on), then a snapshot of ProjectLines labelled
// OperationLabel, " at " and hh:mm:ss; in trace mode a log entry and a support
// copy. Shows nothing itself.
void Revert(Session& s);

// Starts a new history (reading a project, File New): the next snapshot goes
// into slot 1 as entry 1 and nothing of the previous project is offered.
void startUndoHistory(UndoStore& u);

// The edit road's entry for a project just opened or started: a snapshot
// that records no edit (no changed flag, no check), under `label`; with no
// label, under the one the last snapshot took. Every edit goes through
// commitEdit (checker/edit_road.h) instead.
void recordProjectStart(Session& s, const std::optional<std::string>& label = std::nullopt);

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
