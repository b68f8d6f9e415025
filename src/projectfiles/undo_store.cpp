// Revert, the commit of every edit: autosave, snapshot, trace copy.
#include "projectfiles/undo_store.h"

#include "core/app_services.h"
#include "core/error_log.h"
#include "core/session.h"
#include "core/support_archives.h"
#include "platform/numbers.h"
#include "platform/uihost.h"
#include "projectfiles/file_errors.h"
#include "projectfiles/header_line.h"
#include "projectfiles/project_file.h"

namespace qor {

namespace {
void logFailure(const Session& s, const std::exception& e, int step) {
    // The failure is logged under "QOR.Module3.Revert" with the step reached, so the log shows
    // which part of Revert failed.
    WriteErrorLog(s, errorDescription(e), "QOR.Module3.Revert", step, nullptr);
}

// An autosave that fails must not hold up the edit (or a calculation) with a
// retry box on every fifth commit: the user is told once which file could
// not be written, and the project stays marked as changed.
void autoSave(Session& s) {
    FileFailure f;
    // When autoSaveProject fails, f carries the description that goes into the message.
    if (autoSaveProject(s, f)) return;
    const std::string& file = s.sd[sdv::ProjectFilePath];
    // AutoSaveFailedFile holds the last path that failed. Repeated failures of that path stay
    // silent, and a different path shows the box again.
    if (s.undo.AutoSaveFailedFile == file) return;
    s.undo.AutoSaveFailedFile = file;
    msgBox(s, "The automatic save could not write the project file" + s.NewLine + file + s.NewLine +
               "(" + f.description + ")." + s.NewLine + s.NewLine +
               "Your changes are kept in QOR and the work goes on; save the project with Save As to keep them." +
               s.NewLine + "This is not shown again for this file.",
           MsgButtons::OK, MsgIcon::Exclamation, "Autosave failed");
}
} // namespace

void recordProjectStart(Session& s, const std::optional<std::string>& label) {
    // OperationLabel is replaced only when a label is given. Revert then stores it as the
    // snapshot's label.
    if (label) s.sd[sdv::OperationLabel] = *label;
    Revert(s);
}

void startUndoHistory(UndoStore& u) {
    u.HistoryCurrent = 0;
    u.cver = 0;
    // Entries whose serial is at most this value fail undoEntryRestorable. The previous project's
    // snapshots are therefore hidden without being cleared.
    u.HistoryStartSerial = u.SnapshotSerial;
}

void Revert(Session& s) {
    UndoStore& u = s.undo;
    int step = 1;
    int copied = 0;
    try {
        u.AutoSaveEvery = 5;
        ui(s).setBusy(true);
        step = 2;
        if (s.AutoSaveOn) {
            app(s).setStatusPicture(7, "disk_save_BW");
            // An untitled project has no file to save into: the autosave
            // waits until the user has named one. A project nobody changed
            // (just opened, or only calculated) is already on disk as it is.
            if (u.EditsSinceSave == u.AutoSaveEvery && s.sd[sdv::ProjectFilePath] != UntitledProject &&
                !s.sd[sdv::ProjectFilePath].empty() && s.IntVars[iv::DataChanged] != 0)
                autoSave(s);
            u.EditsSinceSave += 1;
            if (u.EditsSinceSave > u.AutoSaveEvery) u.EditsSinceSave = 1;
        }
    } catch (const std::exception& e) {
        logFailure(s, e, step);
    }

    try {
        step = 3;
        u.HistoryDepth = 50;
        step = 4;
        u.HistoryCurrent += 1;
        // Both rings are 1-based. HistoryCurrent wraps from UndoHistorySize to 1, and cver wraps
        // from UndoSlotCount to 1.
        if (u.HistoryCurrent > UndoHistorySize) u.HistoryCurrent = 1;
        u.cver += 1;
        if (u.cver > UndoSlotCount) u.cver = 1;
        step = 5;
        int count = s.IntVars[iv::LastProjectLine];
        // The line count is clamped to 0..MaxProjectLines before it is stored and used for the
        // snapshot.
        if (count < 0) count = 0;
        if (count > MaxProjectLines) count = MaxProjectLines;
        // An entry holds its slot in column 0 and its line count in column 1. restoreUndoEntry
        // reads both back.
        u.UndoHistory[u.HistoryCurrent][0] = u.cver;
        u.UndoHistory[u.HistoryCurrent][1] = count;
        step = 6;
        u.UndoSlotLabels[u.cver] = s.sd[sdv::OperationLabel] + " at " + timeText();
        step = 7;
        u.UndoSnapshots[u.cver] = s.ProjectLines.snapshot(count);
        // copied is used only in the verbose log line. It stays 0 when the snapshot throws.
        copied = count + 1;
        u.SnapshotSerial += 1;
        // The slot and the entry get the same new serial. An older entry naming this slot stops
        // being restorable, because its serial no longer equals the slot's.
        u.SlotSerial[u.cver] = u.SnapshotSerial;
        u.EntrySerial[u.HistoryCurrent] = u.SnapshotSerial;
    } catch (const std::exception& e) {
        logFailure(s, e, step);
        if (s.VerboseErrLog)
            WriteErrorLog(s, "UNDO HIS: cver%=" + numText((long long)u.cver) + " n%=" + numText((long long)copied), "",
                          0, nullptr);
    }
    // The busy state is cleared whatever happened in the two blocks above.
    ui(s).setBusy(false);

    if (s.VerboseErrLog) {
        try {
            WriteErrorLog(s, s.sd[sdv::OperationLabel], "", 0, nullptr);
            // In trace mode, a copy of the project goes into the support archive. Its failure is
            // logged as step 9.
            savePrjDataToZIP(s, &writeProjectCopy);
        } catch (const std::exception& e) {
            logFailure(s, e, 9);
        }
    }
}

bool undoEntryRestorable(const UndoStore& u, int h) {
    // There are four checks: h is within 1..UndoHistorySize, the entry was recorded after the
    // history start, its slot is within range, and the slot has not been reused since. For
    // example, with 50 slots, the entry with serial 3 fails once serial 53 has reused slot 3.
    if (h < 1 || h > UndoHistorySize) return false;
    const long serial = u.EntrySerial[h];
    if (serial <= u.HistoryStartSerial) return false;
    const int slot = u.UndoHistory[h][0];
    if (slot < 1 || slot > UndoSlotCount) return false;
    return u.SlotSerial[slot] == serial;
}

std::vector<int> undoEntriesOffered(const UndoStore& u) {
    std::vector<int> out;
    int h = u.HistoryCurrent;
    // The walk goes backwards, wrapping from 1 to UndoHistorySize. It stops after HistoryDepth
    // entries or at the first entry that is not restorable.
    for (int k = 0; k < u.HistoryDepth && undoEntryRestorable(u, h); ++k) {
        out.push_back(h);
        h = h - 1 < 1 ? UndoHistorySize : h - 1;
    }
    return out;
}

std::string undoEntryLabel(const UndoStore& u, int h) {
    return undoEntryRestorable(u, h) ? u.UndoSlotLabels[u.UndoHistory[h][0]] : std::string();
}

bool restoreUndoEntry(Session& s, int h) {
    UndoStore& u = s.undo;
    if (!undoEntryRestorable(u, h)) return false;
    const int slot = u.UndoHistory[h][0];
    const int count = u.UndoHistory[h][1];
    restoreProjectLines(s, u.UndoSnapshots[slot]);
    s.IntVars[iv::LastProjectLine] = count;
    // Later entries stay in the history. The next Revert records after h into slot + 1,
    // overwriting whatever those held.
    u.HistoryCurrent = h;
    u.cver = slot;
    return true;
}

} // namespace qor
