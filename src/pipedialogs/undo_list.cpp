/*
 * Fills the history-log form from the session's undo store and restores a chosen entry, resetting
 * the head and save flags around the restore.
 */
#include "pipedialogs/undo_list.h"

#include <algorithm>

#include "checker/checker.h"
#include "core/app_services.h"
#include "core/file_helpers.h"
#include "core/session.h"
#include "projectfiles/undo_store.h"

namespace qor {

UndoListForm loadUndoList(const Session& s) {
    UndoListForm f;
    f.caption = "History log for " + CompactPath(s.sd[sdv::ProjectFilePath], 0, true);
    f.entries = undoEntriesOffered(s.undo);
    // Reversed before the labels are built, so labels[i] always belongs to entries[i].
    std::reverse(f.entries.begin(), f.entries.end());
    for (int e : f.entries) f.labels.push_back(undoEntryLabel(s.undo, e));
    return f;
}

bool restoreFromUndoList(Session& s, int entry, const std::function<void()>& unload) {
    // The refusal comes before any flag is touched, so a refused entry leaves the session as it
    // was.
    if (!undoEntryRestorable(s.undo, entry)) return false;
    auto& I = s.IntVars;
    I[iv::HeadSelectionOn] = 0;
    I[iv::OperatingHeadCount] = 0;
    I[iv::DataChanged] = 1;
    I[iv::SaveWithoutPrompt] = 0;
    restoreUndoEntry(s, entry);
    // The window closes before the re-check, so the check runs with the window already gone.
    if (unload) unload();
    checkPrjData(s, CheckMode::Recheck);
    app(s).setViewMode();
    return true;
}

} // namespace qor
