#include "mainwindow/tools_commands.h"

#include <filesystem>

#include "core/app_services.h"
#include "core/app_settings.h"
#include "core/error_log.h"
#include "core/file_helpers.h"
#include "core/ini_file.h"
#include "core/last_state.h"
#include "core/support_archives.h"
#include "mainwindow/help_commands.h"
#include "mainwindow/report_commands.h"
#include "platform/cshell.h"
#include "platform/paths.h"
#include "platform/uihost.h"
#include "projectfiles/file_errors.h"
#include "projectfiles/project_file.h"

namespace fs = std::filesystem;

namespace qor {

namespace {

constexpr const char* Object = "QORF03";

CShell shell() {
    return CShell([](const ShellRequest& r) { return app().shellExecute(r); });
}

std::string inProgramFolder(const std::string& name) {
    return resolvePath(AddBackSlash(programFolder(), "\\") + name);
}

// The project's folder: empty for an untitled project.
std::string projectFolder(const Session& s) { return ReturnFolder(s.sd[sdv::ProjectFilePath]); }

} // namespace

void showPathCommand(Session& s) {
    trapStep(Object, "mnuShowPath_Click", 1, [&] {
        const std::string folder = projectFolder(s);
        const std::string file = ReturnFileName(s.sd[sdv::ProjectFilePath]);
        // An untitled project has no folder to show.
        if (file.empty() || folder.empty()) {
            msgBox("You have not opened an QOR project file", MsgButtons::OK, MsgIcon::Exclamation,
                   "Error with file or path");
            return;
        }
        if (msgBox("Open QOR file path for:" + file, MsgButtons::YesNo, MsgIcon::Information, folder, 2) ==
            MsgReply::Yes)
            shell().OpenFolder(folder);
    });
}

void openFolderCommand(Session& s) {
    trapStep(Object, "munOpenFolder_Click", 1, [&] {
        const std::string folder = projectFolder(s);
        if (folder.empty()) {
            msgBox("You have not opened an QOR project file", MsgButtons::OK, MsgIcon::Exclamation, "Error with file");
            return;
        }
        shell().OpenFolder(folder);
    });
}

void toggleAutoSave(Session& s) {
    trapStep(Object, "mnuAutoSave_Click", 1, [&] {
        s.AutoSaveOn = !s.AutoSaveOn;
        app().setMenuChecked("mnuAutoSave", s.AutoSaveOn);
        app().setStatusPicture(7, s.AutoSaveOn ? "disk_save" : "disk_save_off");
        SaveIniSetting("AutoSave", "AutoSave", s.AutoSaveOn ? "True" : "False");
    });
}

void emptyTmpCommand(Session&) {
    if (msgBox("Do you wish to delete all file in the QOR TMP folder?  ", MsgButtons::YesNo, MsgIcon::Question,
               "Delete TMP folder files", 2) != MsgReply::Yes)
        return;
    BusyPointer busy;
    try {
        const std::string tmp = inProgramFolder("tmp");
        for (const char* pattern : {"*.bak", "*.qor", "*.Qo!"}) {
            for (const std::string& file : globAnyCase(tmp, pattern)) {
                std::error_code ec;
                if (fs::is_regular_file(file, ec)) fs::remove(file, ec); // a locked file stays
            }
        }
    } catch (const std::exception&) {
        // Every failure here ends in silence.
    }
}

bool resetLastStateCommand(Session& s) {
    bool done = false;
    trapStep(Object, "mnuResetQORlast_Click", 1, [&] {
        if (s.VerboseErrLog) WriteErrorLog("Reset QOR LAST", Object, 0, false, false);
        const std::string lastState = lastStateFilePath();
        if (msgBox("Save any work before use as QOR will be closed after.", MsgButtons::OKCancel, MsgIcon::Critical,
                   "Critical read before use", 2) != MsgReply::OK)
            return;
        if (msgBox("Do you wish to reset the QORlast file", MsgButtons::YesNo, MsgIcon::Question, "Reset QORLAST") !=
            MsgReply::Yes)
            return;
        const std::string shipped = inProgramFolder("qorlast.dat");
        if (!FileExists(shipped)) {
            msgBox("Cannot find the QORLAST.DAT file", MsgButtons::OK, MsgIcon::Critical, "Reset QORLAST");
            return;
        }
        // The last-state file is replaced only by a whole copy.
        std::string bytes;
        bool tooLarge = false;
        FileFailure f;
        if (!readWholeFile(shipped, bytes, f, 16u << 20, tooLarge) ||
            !writeFileAtomically(resolvePath(lastState), bytes, f))
            throw QorError(f.code, "QOR", f.description.empty() ? "File too large" : f.description);
        ReadInQORLast(s);
        done = true;
        app().unloadMainWindow();
    });
    return done;
}

void resetWindowsCommand(Session&) {
    trapStep(Object, "mnuResetWindows_Click", 1, [&] { RuntimeSettingsStore::DeleteSetting(RuntimeAppName, "FormPos"); });
}

void toggleVerboseLog(Session& s) {
    trapStep(Object, "mnuVerboseErrLog_Click", 1, [&] {
        s.VerboseErrLog = !s.VerboseErrLog;
        app().setMenuChecked("mnuVerboseErrLog", s.VerboseErrLog);
        WriteErrorLog(s.VerboseErrLog ? "VerboseErrLog=TRUE" : "VerboseErrLog=FALSE", "", 0, false, true);
    });
}

void makeErrorLogCommand(Session& s) {
    trapStep(Object, "mnuMakeErrLog_Click", 1, [&] {
        // Said only when the archive was made.
        if (!QOR_error_dat()) return;
        msgBox("We have just created an Error log file [QOR_error_data.zip] which you will find on your desktop" +
                   s.NewLine + "Please email this to Morvex support team at " + webSettings().supportEmail + s.NewLine,
               MsgButtons::OK, MsgIcon::Exclamation, "QOR Error Log file");
    });
}

void deleteErrorLogsCommand(Session&) {
    // delErrorLogFiles reports its own failures, one file at a time.
    if (msgBox("This action will delete any error log files, are you sure you wish to do this?", MsgButtons::OKCancel,
               MsgIcon::Question, "Delete Error Log Files") == MsgReply::OK)
        delErrorLogFiles();
}

void dataPathCommand(Session& s) {
    msgBox("Path: " + s.gsUserINIfilePath, MsgButtons::OK, MsgIcon::Information, "User Data Path : gsUserINIfilePath");
}

void saveTestCommand(Session& s) {
    // A copy under a fixed name, not a save of the project: its changes are
    // still to be saved.
    trapStep(Object, "mnuSaveTest_Click", 1,
             [&] { writeProjectCopy(s, AddBackSlash(programFolder(), "\\") + "testsave.qor"); });
}

void headCodesFormatCommand(Session& s) {
    trapStep(Object, "mnuHeadcodes_Click", 1, [&] {
        app().setMenuEnabled("mnuOriginal", false);
        app().setMenuEnabled("mnuHeadcodes", true);
        s.SaveMode = 3;
    });
}

void preferencesCommand(Session&, bool modal) {
    trapStep(Object, modal ? "munPreferences_Click" : "munQorOption_Click", 1, [&] {
        if (!app().showPreferences(modal)) reportNotAvailable("The preferences window", "QOR - Tools");
    });
}

void storedListsResetCommand(Session&) {
    trapStep(Object, "Freset_Click", 1, [&] {
        if (!app().showStoredListsReset()) reportNotAvailable("The stored lists window", "QOR - Tools");
    });
}

} // namespace qor
