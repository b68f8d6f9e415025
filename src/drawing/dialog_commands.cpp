/*
 * Carries out the Edit and Wizards commands that set up the session registers before a dialog
 * runs: undoing one history step, marking every pipe for the global-change dialog, bracketing the
 * Project Data window, and starting the Quick Grid estimator. Most steps run under trapStep, with
 * module "QORF03", the handler name and a step number, so any failure is reported against that
 * step. The caller shows the Project Data window between projectDataCommandStart and
 * projectDataCommandEnd. Undo and the global and Project Data commands all end the head choice by
 * clearing HeadSelectionOn and OperatingHeadCount.
 */
#include "drawing/dialog_commands.h"

#include <algorithm>
#include <functional>

#include "checker/checker.h"
#include "drawing/edit_commands.h"
#include "projectfiles/save_request.h"
#include "core/app_services.h"
#include "core/error_log.h"
#include "core/support_archives.h"
#include "platform/numbers.h"
#include "projectfiles/project_file.h"
#include "projectfiles/undo_store.h"

namespace qor {

bool undoOneStep(Session& s) {
    auto& I = s.IntVars;
    UndoStore& u = s.undo;
    bool restored = false;
    int entry = 0;
    try {
        // The body is a lambda so that its early returns skip the restore but still reach the
        // verbose log after the catch.
        [&] {
            // For example, HistoryCurrent 3 restores entry 2; slot 0, or cver below 2, restores
            // nothing.
            if (u.HistoryCurrent < 1 || u.cver < 2) return;
            entry = u.HistoryCurrent - 1;
            if (!undoEntryRestorable(u, entry)) return;
            I[iv::HeadSelectionOn] = 0;
            I[iv::OperatingHeadCount] = 0;
            // DataChanged is set and the no-prompt save cleared before the restore, so even a
            // restore that fails part-way leaves the project marked as changed.
            I[iv::DataChanged] = 1;
            I[iv::SaveWithoutPrompt] = 0;
            restoreUndoEntry(s, entry);
            // Set before the re-check, so a check that throws still returns true once the entry
            // itself was restored.
            restored = true;
            checkPrjData(s, CheckMode::Recheck);
            app(s).setViewMode();
        }();
    } catch (const std::exception& e) {
        // Where the step failed, for whoever reads the trace afterwards.
        if (s.VerboseErrLog)
            WriteTraceLog(s, "UNDO ONE: cver%=" + std::to_string(u.cver) + " n%=" + std::to_string(entry));
        showErrorReport(s, e, "QORF03", "FundoOneStep_Click", 1);
    }
    // Runs whether or not anything was restored: it logs the operation label and saves a zip copy
    // of the project.
    if (s.VerboseErrLog) {
        trapStep(s, "QORF03", "FundoOneStep_Click", 8, [&] {
            WriteErrorLog(s, s.sd[sdv::OperationLabel], "", 0, nullptr);
            savePrjDataToZIP(s, &writeProjectCopy);
        });
    }
    return restored;
}

void globalChangesOnAllPipes(Session& s, DrawingHost& host) {
    auto& I = s.IntVars;
    auto step = [&](long line, const std::function<void()>& f) { trapStep(s, "QORF03", "Dglob_Click", line, f); };
    step(1, [&] { host.setStatusText(3, "GLOBAL"); });
    step(2, [&] {
        // The box counts are the whole network's, because step 4 selects every pipe.
        I[iv::BoxPipeCount] = I[iv::PipeCount];
        I[iv::BoxHeadCount] = I[iv::HeadCount];
    });
    step(3, [&] {
        I[iv::HeadSelectionOn] = 0;
        I[iv::OperatingHeadCount] = 0;
    });
    step(4, [&] {
        // The clamp keeps a count outside 0..PipeRowsTop from marking rows the table does not
        // have.
        for (int i = 1; i <= std::clamp(I[iv::PipeCount], 0, PipeRowsTop); ++i) s.net.PipeInts(i, pi::GroupSelected) = 1;
    });
    step(5, [&] {
        if (!host.showGlobalChanges()) reportWindowNotAvailable(s, "Global changes on all pipes");
    });
}

void projectDataCommandStart(Session& s) {
    auto step = [&](long line, const std::function<void()>& f) { trapStep(s, "QORF03", "Fedit_Click", line, f); };
    step(1, [&] {
        if (s.VerboseErrLog) WriteErrorLog(s, "Open Project Data", "", 0, nullptr);
    });
    step(2, [&] { app(s).setStatusText(3, "EDIT"); });
    step(3, [&] {
        s.IntVars[iv::HeadSelectionOn] = 0;
        s.IntVars[iv::OperatingHeadCount] = 0;
    });
}

void projectDataCommandEnd(Session& s) {
    trapStep(s, "QORF03", "Fedit_Click", 5, [&] {
        app(s).setMenuVisible("Fsav", true);
        app(s).setMenuVisible("Fsave", true);
    });
}

void quickGridCommand(Session& s, DrawingHost& host) {
    // The estimator replaces the open project: a save the user asked for that
    // failed keeps it, as New and Open do.
    if (!SaveProjectAs(s)) return;
    // Reached only when SaveProjectAs returned true.
    s.IntVars[iv::NewProjectPending] = 0;
    host.setStatusText(1, "Complete or amend numbers as required and click on 'OK' to generate this gridded system");
    if (!host.showQuickGrid()) reportWindowNotAvailable(s, "The gridded-layout estimator");
}

} // namespace qor
