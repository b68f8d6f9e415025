// File menu commands of the main window: new, open, save, save as, version
// save, project manager, exit, delete backups, and the recent-files entries.
#include <QApplication>
#include <QFileDialog>
#include <fstream>

#include "core/error_log.h"
#include "core/file_helpers.h"
#include "core/ini_file.h"
#include "core/last_state.h"
#include "mainwindow/file_names.h"
#include "mainwindow/ui/open_project.h"
#include "mainwindow/ui/qorf03.h"
#include "platform/paths.h"
#include "platform/ui/qt_text.h"
#include "platform/uihost.h"
#include "projectfiles/project_file.h"
#include "projectfiles/new_project.h"
#include "projectfiles/save_request.h"
#include "projectfiles/ui/save_file_dialog.h"
#include "projectfiles/undo_store.h"
#include "pipedialogs/ui/frm_start_node.h"

namespace qor {

namespace {

// "QOR Files|*.QOR" as a Qt filter.
QString qtFilter(const std::string& filter) {
    const auto bar = filter.find('|');
    if (bar == std::string::npos) return qtFromUtf8(filter);
    return qtFromUtf8(filter.substr(0, bar) + " (" + filter.substr(bar + 1) + ")");
}

std::string folderOf(const std::string& path) {
    const auto p = lastPathSeparator(path);
    return p == std::string::npos ? std::string() : path.substr(0, p);
}

} // namespace

void QORF03::Fnew_Click() {
    if (newProject(s_)) {
        // Quick Grid, hidden while an opened file is the project, is back.
        setMenuVisible("Fquic", true);
        closeStartNode();
        Fedit_Click();
        // The return from the modal project data window is the activation
        // the new project waits for, whether or not the desktop reports one.
        Form_Activate();
    }
}

void QORF03::Fopen_Click() {
    Session& s = s_;
    const QString remembered = panel(1)->text();
    setStatusText(1, "Open QOR project file");
    bool go = true;
    trapStep(s, "QORF03", "Fopen_Click", 2, [&] { go = SaveProjectAs(s); });
    if (!go) {
        panel(1)->setText(remembered);
        return;
    }
    const int pending = s.IntVars[iv::NewProjectPending];
    s.IntVars[iv::NewProjectPending] = 0;
    SaveDialogSettings d;
    d.filter = s.sd[sdv::ProductTitle] + " Files|*.QOR";
    d.filterIndex = 1;
    d.title = "Open QOR Project?";
    d.initialFolder = DirExists(s.ProjectFolder) ? s.ProjectFolder : s.UserDocFolder;
    std::string chosen;
    if (openFileDialog) {
        chosen = openFileDialog(d);
    } else {
        chosen = QFileDialog::getOpenFileName(this, qtFromUtf8(d.title), qtFromUtf8(d.initialFolder), qtFilter(d.filter) + ";;All files (*)")
                     .toStdString();
    }
    if (chosen.empty()) {
        panel(1)->setText(remembered);
        return;
    }
    // A refused file leaves everything as it was, the recent-files list too.
    if (!qor::openProject(s, chosen, OpenRoad::OpenCommand)) s.IntVars[iv::NewProjectPending] = pending;
}

void QORF03::Fsav_Click() {
    Session& s = s_;
    s.IntVars[iv::SaveWithoutPrompt] = 1;
    trapStep(s, "QORF03", "Fsav_Click", 2, [&] { backupBeforeSave(s, s.SaveMode); });
    trapStep(s, "QORF03", "Fsav_Click", 3, [&] { SaveProjectAs(s); });
    // The request is for this command only: later changes are asked about again.
    s.IntVars[iv::SaveWithoutPrompt] = 0;
}

void QORF03::Fsave_Click() {
    Session& s = s_;
    if (s.sd[sdv::ProjectFilePath] == "[Untitled]") {
        Fsav_Click();
        return;
    }
    SaveDialogSettings d;
    d.filter = s.sd[sdv::ProductTitle] + " Files|*.QOR";
    d.filterIndex = 1;
    d.title = "Save As?";
    d.initialFolder = s.ProjectFolder;
    std::string name;
    if (saveFileDialog) {
        name = saveFileDialog(d);
    } else {
        // The save request's dialog: the overwrite question comes below in
        // the program's words, and a name typed without the extension gets it.
        name = QtSaveFileDialog(this).showSaveAs(d);
    }
    if (name.empty()) return;
    if (FileExists(name) && msgBox(s, "This file name already exists shall I overwrite?", MsgButtons::YesNo,
                                   MsgIcon::Exclamation, "Existing File Name", 2) != MsgReply::Yes)
        return;
    // Carry on only when the new file was written: a failed write keeps the
    // project, its path and its changed flag as they were.
    if (!saveQorProj(s, s.SaveMode, name)) return;
    // The file just written is the one the user will look for next.
    addFileMRU(name);
    s.sd[sdv::SaveAsPath] = name;
    s.sd[sdv::LastProjectFile] = name;
    s.IntVars[iv::DataChanged] = 0;
    s.IntVars[iv::SaveWithoutPrompt] = 0;
    startUndoHistory(s.undo);
    s.sd[sdv::OperationLabel] = "File " + s.sd[sdv::ProjectFilePath] + " saved as " + name;
    s.sd[sdv::ProjectFilePath] = s.sd[sdv::SaveAsPath];
    setCaption(s.sd[sdv::ProductTitle] + " - Picture screen " + s.sd[sdv::ProjectFilePath]);
    // The new file is read back as any opened file is.
    qor::openProject(s, name, OpenRoad::SaveAs);
}

void QORF03::FsaveVersion_Click() {
    Session& s = s_;
    if (s.VerboseErrLog) WriteErrorLog(s, "Save Version", "FsaveVersion_Click", 0, nullptr);
    trapStep(s, "QORF03", "FsaveVersion_Click", 2, [&] {
        const std::string candidate = nextVersionFileName(s.sd[sdv::ProjectFilePath]);
        if (candidate.empty()) return;
        // A copy under another name: the open project keeps its own state.
        const int changed = s.IntVars[iv::DataChanged];
        const std::string label = s.sd[sdv::OperationLabel];
        const bool ok = saveQorProj(s, 3, candidate);
        s.IntVars[iv::DataChanged] = changed;
        s.sd[sdv::OperationLabel] = label;
        if (ok)
            msgBox(s, "The QOR project has just been saved as:\r\n" + ReturnFileName(toNativePath(candidate)),
                   MsgButtons::OK, MsgIcon::Information, "QOR Project File - Version Save");
    });
}

void QORF03::Fbrow_Click() {
    trapStep(s_, "QORF03", "Fbrow_Click", 1, [&] {
        const std::string program = resolvePath(s_.ProgramFolder + "/QOR project manager.exe");
        if (FileExists(program))
            OpenWithShell(s_, program, "-QOR", "");
        else
            msgBox(s_, "Unable to find the QOR Project Manager", MsgButtons::OK, MsgIcon::Information, "QOR - Help ");
    });
}

void QORF03::Fexit_Click() {
    if (clearReportFolder) clearReportFolder();
    if (closedown && !closedown()) return; // the failed save was reported; nothing is lost
    close();
    QApplication::quit();
}

void QORF03::fkill_Click() {
    Session& s = s_;
    try {
        const std::string path = s.sd[sdv::ProjectFilePath];
        // An untitled project has no folder: backups are never deleted elsewhere.
        if (path == "[Untitled]") return;
        std::string folder = path.empty() ? s_.ProgramFolder : folderOf(path);
        if (folder.empty()) return;
        folder += "/";
        if (msgBox(s, "Do you wish to remove all backup files in the current project folder?  \r\n" + folder,
                   MsgButtons::YesNo, MsgIcon::Exclamation, "Delete *.BAK and *.TMP files") != MsgReply::Yes)
            return;
        BusyPointer busy(ui(s));
        for (const char* pattern : {"*.bak", "*.qo!"})
            for (const std::string& f : globAnyCase(folder, pattern)) std::remove(f.c_str());
    } catch (const std::exception&) {
    }
}

void QORF03::mnuMRU_Click(int index) {
    Session& s = s_;
    trapStep(s, "QORF03", "mnuMRU_Click", 1, [&] {
        const std::string path = mru_.Caption(index);
        if (path.empty()) return;
        if (FileExists(path)) {
            if (!SaveProjectAs(s)) return;
            qor::openProject(s, path, OpenRoad::RecentFile);
        } else {
            msgBox(s, "Sorry cannot find the file\r\nyou requested at this time.", MsgButtons::OK, MsgIcon::Information,
                   "Error - File not found");
            const auto b = path.find_first_not_of(' ');
            mru_.RemoveEntry(path.substr(b, path.find_last_not_of(' ') - b + 1));
        }
    });
}

} // namespace qor
