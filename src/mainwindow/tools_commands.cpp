/*
 * Housekeeping commands of the Tools, Utilities, Reset and Developer menus, written as free
 * functions over the session. Most run their body inside trapStep under the main window's object
 * name, so an error thrown inside is reported in the standard form and the menu command simply
 * ends. Commands that change something ask first through msgBox, and only the expected reply
 * carries on. Toggles keep their session flag, menu check mark and stored setting in step. Folders
 * are opened through a CShell routed to the application's shellExecute.
 */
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
#include "projectfiles/project_reader.h"

namespace fs = std::filesystem;

namespace qor {

namespace {

// The object name that trapStep and WriteErrorLog put on every report from these commands.
constexpr const char* Object = "QORF03";

// The lambda captures the session by reference, so the returned shell must not outlive it.
CShell shell(Session& s) {
    return CShell([&s](const ShellRequest& r) { return app(s).shellExecute(r); });
}

// Appends name to the program folder, with AddBackSlash supplying the separator, then resolves the
// result.
std::string inProgramFolder(const Session& s, const std::string& name) {
    return resolvePath(AddBackSlash(s.ProgramFolder, "\\") + name);
}

// The project's folder: empty for an untitled project.
std::string projectFolder(const Session& s) { return ReturnFolder(s.sd[sdv::ProjectFilePath]); }

} // namespace

// Both the folder and the file name come from the one stored project path. The question names the
// file and uses the folder as its title, and only a Yes opens it.
void showPathCommand(Session& s) {
    trapStep(s, Object, "mnuShowPath_Click", 1, [&] {
        const std::string folder = projectFolder(s);
        const std::string file = ReturnFileName(s.sd[sdv::ProjectFilePath]);
        // An untitled project has no folder to show.
        if (file.empty() || folder.empty()) {
            msgBox(s, "You have not opened an QOR project file", MsgButtons::OK, MsgIcon::Exclamation,
                   "Error with file or path");
            return;
        }
        if (msgBox(s, "Open QOR file path for:" + file, MsgButtons::YesNo, MsgIcon::Information, folder, 2) ==
            MsgReply::Yes)
            shell(s).OpenFolder(folder);
    });
}

// Unlike showPathCommand, this checks only the folder and opens it without asking.
void openFolderCommand(Session& s) {
    trapStep(s, Object, "munOpenFolder_Click", 1, [&] {
        const std::string folder = projectFolder(s);
        if (folder.empty()) {
            msgBox(s, "You have not opened an QOR project file", MsgButtons::OK, MsgIcon::Exclamation, "Error with file");
            return;
        }
        shell(s).OpenFolder(folder);
    });
}

// Flips the flag, then updates three places from the new value: the menu check mark, the picture
// in status panel 7, and the ini text "True" or "False".
void toggleAutoSave(Session& s) {
    trapStep(s, Object, "mnuAutoSave_Click", 1, [&] {
        s.AutoSaveOn = !s.AutoSaveOn;
        app(s).setMenuChecked("mnuAutoSave", s.AutoSaveOn);
        app(s).setStatusPicture(7, s.AutoSaveOn ? "disk_save" : "disk_save_off");
        storeIniSetting(s, "AutoSave", "AutoSave", s.AutoSaveOn ? "True" : "False");
    });
}

// This is not wrapped in trapStep. The busy pointer is set only after the question, so the cursor
// shows busy just while files are deleted.
void emptyTmpCommand(Session& s) {
    if (msgBox(s, "Do you wish to delete all file in the QOR TMP folder?  ", MsgButtons::YesNo, MsgIcon::Question,
               "Delete TMP folder files", 2) != MsgReply::Yes)
        return;
    BusyPointer busy(ui(s));
    try {
        const std::string tmp = inProgramFolder(s, "tmp");
        // Only regular files matching these three patterns go; subfolders and other files stay.
        // The error_code overloads do not throw, so one failure does not stop the loop.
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

// The steps run in a fixed order: two confirmations, a check that the shipped file exists, a
// bounded read, validation, an atomic write, a re-read, then unloading the window. A cancel, a
// refusal or a throw reported by trapStep leaves done false.
bool resetLastStateCommand(Session& s) {
    bool done = false;
    trapStep(s, Object, "mnuResetQORlast_Click", 1, [&] {
        if (s.VerboseErrLog) WriteErrorLog(s, "Reset QOR LAST", Object, 0, nullptr);
        const std::string lastState = lastStateFilePath(s);
        if (msgBox(s, "Save any work before use as QOR will be closed after.", MsgButtons::OKCancel, MsgIcon::Critical,
                   "Critical read before use", 2) != MsgReply::OK)
            return;
        if (msgBox(s, "Do you wish to reset the QORlast file", MsgButtons::YesNo, MsgIcon::Question, "Reset QORLAST") !=
            MsgReply::Yes)
            return;
        const std::string shipped = inProgramFolder(s, "qorlast.dat");
        if (!FileExists(shipped)) {
            msgBox(s, "Cannot find the QORLAST.DAT file", MsgButtons::OK, MsgIcon::Critical, "Reset QORLAST");
            return;
        }
        // The last-state file is replaced only by a whole copy.
        std::string bytes;
        bool tooLarge = false;
        FileFailure f;
        // 16u << 20 caps the read at 16,777,216 bytes. A failure with no description is reported
        // as "File too large".
        if (!readWholeFile(s, shipped, bytes, f, 16u << 20, tooLarge))
            throw QorError(f.code, "QOR", f.description.empty() ? "File too large" : f.description);
        // A copy the start would refuse is no reset: the file there stays.
        if (const std::string no = lastStateFault(bytes); !no.empty()) {
            msgBox(s, "The QORLAST.DAT file " + toNativePath(shipped) + " cannot be used: " + no +
                          ". The last-state file is not reset.",
                   MsgButtons::OK, MsgIcon::Critical, "Reset QORLAST");
            return;
        }
        // A failed write throws to trapStep, so done stays false and the window stays open.
        if (!writeFileAtomically(s, resolvePath(lastState), bytes, f))
            throw QorError(f.code, "QOR", f.description);
        // The user library is made only when the re-read succeeds, but the window is unloaded
        // either way.
        if (ReadInQORLast(s)) makeUserLibrary(s);
        // done is set before unloading, so the caller sees true even though the window is going.
        done = true;
        app(s).unloadMainWindow();
    });
    return done;
}

void resetWindowsCommand(Session& s) {
    // One call removes the whole FormPos entry under the runtime application name.
    trapStep(s, Object, "mnuResetWindows_Click", 1, [&] { RuntimeSettingsStore::DeleteSetting(s, RuntimeAppName, "FormPos"); });
}

// The log line is written after the flip in both directions, with the final true argument.
void toggleVerboseLog(Session& s) {
    trapStep(s, Object, "mnuVerboseErrLog_Click", 1, [&] {
        s.VerboseErrLog = !s.VerboseErrLog;
        app(s).setMenuChecked("mnuVerboseErrLog", s.VerboseErrLog);
        WriteErrorLog(s, s.VerboseErrLog ? "VerboseErrLog=TRUE" : "VerboseErrLog=FALSE", "", 0, nullptr, true);
    });
}

void makeErrorLogCommand(Session& s) {
    trapStep(s, Object, "mnuMakeErrLog_Click", 1, [&] {
        // Said only when the archive was made.
        if (!QOR_error_dat(s)) return;
        msgBox(s, "We have just created an Error log file [QOR_error_data.zip] which you will find on your desktop" +
                   s.NewLine + "Please email this to Morvex support team at " + webSettings(s).supportEmail + s.NewLine,
               MsgButtons::OK, MsgIcon::Exclamation, "QOR Error Log file");
    });
}

void deleteErrorLogsCommand(Session& s) {
    // delErrorLogFiles reports its own failures, one file at a time.
    if (msgBox(s, "This action will delete any error log files, are you sure you wish to do this?", MsgButtons::OKCancel,
               MsgIcon::Question, "Delete Error Log Files") == MsgReply::OK)
        delErrorLogFiles(s);
}

void dataPathCommand(Session& s) {
    msgBox(s, "Path: " + s.gsUserINIfilePath, MsgButtons::OK, MsgIcon::Information, "User Data Path : gsUserINIfilePath");
}

void saveTestCommand(Session& s) {
    // A copy under a fixed name, not a save of the project: its changes are
    // still to be saved.
    trapStep(s, Object, "mnuSaveTest_Click", 1,
             [&] { writeProjectCopy(s, AddBackSlash(s.ProgramFolder, "\\") + "testsave.qor"); });
}

// SaveMode is the value that Fsav_Click passes to backupBeforeSave and Fsave_Click passes to
// saveQorProj. The two menu items are set to match it.
void headCodesFormatCommand(Session& s) {
    trapStep(s, Object, "mnuHeadcodes_Click", 1, [&] {
        app(s).setMenuEnabled("mnuOriginal", false);
        app(s).setMenuEnabled("mnuHeadcodes", true);
        s.SaveMode = 3;
    });
}

// The report name follows modal, so an error is filed under the menu item that started it. A false
// from showPreferences is reported as not available.
void preferencesCommand(Session& s, bool modal) {
    trapStep(s, Object, modal ? "munPreferences_Click" : "munQorOption_Click", 1, [&] {
        if (!app(s).showPreferences(modal)) reportNotAvailable(s, "The preferences window", "QOR - Tools");
    });
}

// Like preferencesCommand, a false from the window call is reported as not available.
void storedListsResetCommand(Session& s) {
    trapStep(s, Object, "Freset_Click", 1, [&] {
        if (!app(s).showStoredListsReset()) reportNotAvailable(s, "The stored lists window", "QOR - Tools");
    });
}

} // namespace qor
