#include "mainwindow/ui/open_project.h"

#include "checker/checker.h"
#include "core/app_services.h"
#include "core/error_log.h"
#include "core/ini_file.h"
#include "core/session.h"
#include "core/status_panels.h"
#include "pipedialogs/ui/frm_start_node.h"
#include "projectfiles/project_reader.h"

namespace qor {

namespace {

struct RoadSteps {
    const char* object;
    const char* procedure;
    bool namesLastProject;    // LastProjectFile = the file
    bool namesPipeDataFolder; // PipeDataFolder = its folder
    bool folderFirst;         // the project folder before reading, else after the check
    bool folderSeparator;     // the project folder keeps its final separator
    bool windowsFirst;        // menus off, toolbars on, drawing cleared before reading
    bool calcReportOff;       // also "Calculation Report" off
    bool hidesQuickGrid;
    bool showsPointerAndSwitch; // default pointer on the drawing, panel 5 from the switch
    bool listsFile;           // a recent-files entry
};

RoadSteps stepsOf(OpenRoad road) {
    switch (road) {
    case OpenRoad::OpenCommand:
        return {"QORF03", "Fopen_Click", true, true, true, false, true, false, true, true, true};
    case OpenRoad::RecentFile:
        return {"QORF03", "mnuMRU_Click", false, true, true, false, true, false, false, true, false};
    case OpenRoad::ProjectManager:
        return {"QORF35", "cmdOpen_Click", false, false, false, false, true, true, false, false, true};
    case OpenRoad::CommandLine:
        break;
    }
    return {"frmStartUp", "cmdContinue_Click", false, false, false, true, false, false, false, false, false};
}

// The folder part of a path: without its final separator, or with it.
std::string folderOf(const std::string& path, bool withSeparator) {
    const auto p = path.find_last_of("/\\");
    if (p == std::string::npos) return {};
    return path.substr(0, withSeparator || p == 0 ? p + 1 : p);
}

} // namespace

bool openProject(Session& s, const std::string& path, OpenRoad road) {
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
    if (r.folderFirst) step(2, keepFolder);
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
    // The first-pipe box of an empty project gives way to the opened one:
    // its pipe would land in the file just read.
    closeStartNode();
    step(4, [&] { takeInProjectFile(s, path, image); });
    if (r.showsPointerAndSwitch) {
        app(s).setDrawingBusy(false);
        showErrorSwitch(s);
    }
    step(5, [&] {
        if (s.IntVars[iv::LastProjectLine] > 5) checkPrjData(s, CheckMode::Full);
    });
    if (r.listsFile) step(6, [&] { app(s).addFileMRU(path); });
    if (!r.folderFirst) step(7, keepFolder);
    return true;
}

} // namespace qor
