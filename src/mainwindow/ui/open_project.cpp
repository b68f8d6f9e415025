#include "mainwindow/ui/open_project.h"

#include "checker/checker.h"
#include "core/app_services.h"
#include "core/error_log.h"
#include "core/ini_file.h"
#include "core/session.h"
#include "core/status_panels.h"
#include "pipedialogs/ui/frm_start_node.h"
#include "platform/paths.h"
#include "projectfiles/project_reader.h"

namespace qor {

namespace {

// When a road keeps the opened file's folder as the project folder.
enum class FolderStep { Never, BeforeReading, AfterCheck };

struct RoadSteps {
    const char* object = "";
    const char* procedure = "";
    bool namesLastProject = false;      // LastProjectFile = the file
    bool namesPipeDataFolder = false;   // PipeDataFolder = its folder
    FolderStep keepsFolder = FolderStep::Never; // ProjectFolder and the INI's ProjFolder
    bool folderSeparator = false;       // the project folder keeps its final separator
    bool windowsFirst = false;          // menus off, toolbars on, drawing cleared before reading
    bool calcReportOff = false;         // also "Calculation Report" off
    bool hidesQuickGrid = false;
    bool showsPointerAndSwitch = false; // default pointer on the drawing, panel 5 from the switch
    bool viewModeAndCalculate = false;  // view mode and the Calculate menu after the check
    bool listsFile = false;             // a recent-files entry
    // The first-pipe dialog of an empty project gives way to the opened
    // one: its pipe would land in the file just read.
    bool closesFirstPipeDialog = true;
};

RoadSteps stepsOf(OpenRoad road) {
    switch (road) {
    case OpenRoad::OpenCommand:
        return {.object = "QORF03", .procedure = "Fopen_Click", .namesLastProject = true,
                .namesPipeDataFolder = true, .keepsFolder = FolderStep::BeforeReading, .windowsFirst = true,
                .hidesQuickGrid = true, .showsPointerAndSwitch = true, .listsFile = true};
    case OpenRoad::RecentFile:
        return {.object = "QORF03", .procedure = "mnuMRU_Click", .namesPipeDataFolder = true,
                .keepsFolder = FolderStep::BeforeReading, .windowsFirst = true, .showsPointerAndSwitch = true};
    case OpenRoad::ProjectManager:
        return {.object = "QORF35", .procedure = "cmdOpen_Click", .keepsFolder = FolderStep::AfterCheck,
                .windowsFirst = true, .calcReportOff = true, .listsFile = true};
    case OpenRoad::QuickGrid:
        return {.object = "QORF13", .procedure = "Command1_Click", .keepsFolder = FolderStep::AfterCheck,
                .viewModeAndCalculate = true, .listsFile = true};
    // Save As reads back the file it has just written: the same project,
    // whose folder stays the project folder and whose first pipe, when it
    // has none yet, is still awaited.
    case OpenRoad::SaveAs:
        return {.object = "QORF03", .procedure = "Fsave_Click", .closesFirstPipeDialog = false};
    case OpenRoad::CommandLine:
        break;
    }
    return {.object = "frmStartUp", .procedure = "cmdContinue_Click", .keepsFolder = FolderStep::AfterCheck,
            .folderSeparator = true};
}

// The folder part of a path: without its final separator, or with it.
std::string folderOf(const std::string& path, bool withSeparator) {
    const auto p = lastPathSeparator(path);
    if (p == std::string::npos) return {};
    return path.substr(0, withSeparator || p == 0 ? p + 1 : p);
}

} // namespace

bool openProject(Session& s, const std::string& path, OpenRoad road, const std::function<void()>& closeCaller) {
    const RoadSteps r = stepsOf(road);
    auto step = [&](long line, auto&& fn) { trapStep(s, r.object, r.procedure, line, fn); };

    // The whole file is read and taken apart first: a refusal changes nothing.
    ProjectFileImage image;
    bool loaded = false;
    step(1, [&] { loaded = loadProjectFile(s, path, image); });
    if (!loaded) return false;

    const std::string folder = folderOf(path, r.folderSeparator);
    auto keepFolder = [&] {
        s.ProjectFolder = folder;
        storeIniSetting(s, "FileLocation", "ProjFolder", folder);
    };
    // The path keeps the case it was given: file names here are case-sensitive.
    s.sd[sdv::ProjectFilePath] = path;
    if (r.namesLastProject) s.sd[sdv::LastProjectFile] = path;
    if (r.namesPipeDataFolder) s.sd[sdv::PipeDataFolder] = folder;
    if (closeCaller) closeCaller();
    if (r.keepsFolder == FolderStep::BeforeReading) step(2, keepFolder);
    if (r.windowsFirst) {
        step(3, [&] {
            AppServices& a = app(s);
            for (const char* menu : {"Fdraw", "Fedit", "Fcalc", "Fdisp", "Fprint"}) a.setMenuEnabled(menu, false);
            if (r.calcReportOff) a.setMenuEnabled("mnuCalcuationReport", false);
            a.setMenuEnabled("Fview", false);
            if (r.hidesQuickGrid) a.setMenuVisible("Fquic", false);
            a.toolbarOn(-1);
            a.clearDrawing();
        });
    }
    if (r.closesFirstPipeDialog) closeStartNode();
    step(4, [&] { takeInProjectFile(s, path, image); });
    if (r.showsPointerAndSwitch) {
        app(s).setDrawingBusy(false);
        showErrorSwitch(s);
    }
    step(5, [&] {
        if (s.IntVars[iv::LastProjectLine] > 5) checkPrjData(s, CheckMode::Full);
    });
    if (r.viewModeAndCalculate) {
        step(6, [&] {
            app(s).setViewMode();
            app(s).setMenuEnabled("Fcalc", true);
        });
    }
    if (r.listsFile) step(7, [&] { app(s).addFileMRU(path); });
    if (r.keepsFolder == FolderStep::AfterCheck) step(8, keepFolder);
    return true;
}

} // namespace qor
