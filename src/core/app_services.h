// What the logic needs of the windows above it: status texts, menu states,
// redraws and the windows it opens. The main window is set as the session's
// hosts.app; without one nothing is shown, so logic runs without windows.
// Every method has a default body, so adding one never breaks a caller.
#pragma once
#include <functional>
#include <string>

#include "platform/cshell.h"

namespace qor {

// The commands that open a project file; what each one does around the read
// is tabled beside openProject (mainwindow/ui/open_project.h).
enum class OpenRoad { OpenCommand, RecentFile, ProjectManager, CommandLine, QuickGrid, SaveAs };

class AppServices {
public:
    virtual ~AppServices() = default;
    // Main window status bar: panel 1..7 text and tooltip.
    virtual void setStatusText(int panel, const std::string& text) {}
    virtual void setStatusTip(int panel, const std::string& tip) {}
    virtual void setStatusPicture(int panel, const std::string& imageKey) {}
    // Main window caption.
    virtual void setCaption(const std::string& caption) {}
    // Menu items by control name ("Fcalc", "Fsav" ...).
    virtual void setMenuEnabled(const std::string& name, bool enabled) {}
    virtual void setMenuVisible(const std::string& name, bool visible) {}
    virtual void setMenuChecked(const std::string& name, bool checked) {}
    virtual void toolbarOn(int on) {}
    // Drawing: redraw the current view, return to view mode, clear the area.
    virtual void drawView() {}
    virtual void setViewMode() {}
    virtual void clearDrawing() {}
    virtual void setDrawingBusy(bool busy) {}
    // Windows the logic opens.
    virtual void showProjectDataWindow() {}
    virtual void showSummaryWindow() {}
    // Reports and export files that the calculation summary window uses.
    // printSummary: page heading of title, project line, area reference and
    // subtitle, then the summary as a label and value table.
    virtual void printSummary(const std::string& text, const std::string& title, const std::string& projectLine,
                              const std::string& areaReference, const std::string& subtitle) {}
    // LoadCsvExportDelimiter and exportReportData (empty: the INI delimiter,
    // the default report folder).
    virtual void loadCsvExportDelimiter(const std::string& delimiter) {}

    // Reports, grids and export files of the Reports and Developer menus.
    // Each returns false while the part of the program that provides it is
    // not present, so the command can tell the user rather than do nothing.
    virtual bool printFullReport() { return false; }          // the full calculation report
    virtual bool exportReportData(const std::string& folder) { return false; }
    virtual bool showSummaryModeless() { return false; }      // frmCalcSummary by SummaryKind
    virtual bool showHeadsGrid() { return false; }            // frmHeadRpt, modeless
    virtual bool showPipesGrid() { return false; }            // frmPipeRpt, modeless
    virtual bool printQorData() { return false; }             // the project file with line numbers
    virtual bool showPrintoutOptions() { return false; }      // QORF12, modal; it prints
    virtual bool exportHasFile() { return false; }            // the model export file
    // Windows of the Tools and Developer menus.
    virtual bool showPreferences(bool modal) { return false; } // frmOptions
    virtual bool showStoredListsReset() { return false; }     // QORF18, modal
    // Ends the program by the ordinary shut-down road (the main window's unload).
    virtual void unloadMainWindow() {}

    // Every request to the desktop (documents, folders, addresses, programs)
    // goes through here, so a test can record them instead.
    virtual long shellExecute(const ShellRequest& request) { return desktopOpener(request); }
    // The "CSV Settings" window of the results log (modal).
    virtual void showCalcCsvSettings() {}
    virtual void addFileMRU(const std::string& path) {}
    // Opens a project file by the one road of every command that opens one.
    // closeCaller closes the asking window once the file is known to open,
    // before it is taken in. False when the file was refused (the reader
    // said why) or there is no main window to open it in.
    virtual bool openProject(const std::string& path, OpenRoad road, const std::function<void()>& closeCaller) {
        return false;
    }
};

} // namespace qor
