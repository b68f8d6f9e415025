// The main window: menus, four toolbars in their bands, the drawing area
// with its pan buttons and the seven-panel status bar. Other subsystems reach
// it through AppServices (status texts, menu states, redraws) and by the
// control names of its menu items.
#pragma once
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <array>
#include <functional>
#include <map>

#include "core/app_services.h"
#include "core/app_settings.h"
#include "core/session.h"
#include "mainwindow/mru_list.h"
#include "projectfiles/save_request.h"

class QDialog;
class QMenu;
class QAction;

namespace qor {

// A status-bar panel that reports clicks. On a narrow window each panel
// gives up its spare width down to its text; the prompt gives up more and
// shows its text cut with "...", so the panels never run into each other.
class StatusPanel : public QLabel {
    Q_OBJECT
public:
    StatusPanel(int index, QWidget* parent);
    int index() const { return index_; }
    void setPreferredWidth(int pixels) { preferredWidth_ = pixels; }
    void setCutsText(bool cuts) { cutsText_ = cuts; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
signals:
    void clicked(int index);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    int index_;
    int preferredWidth_ = 0;
    bool cutsText_ = false;
};

class QORF03 : public QMainWindow, public AppServices {
    Q_OBJECT
public:
    explicit QORF03(Session& session, QWidget* parent = nullptr);
    ~QORF03() override;

    Session& session() { return s_; }

    // Menu items by control name (menu heads too). nullptr for an unknown name.
    QAction* menuItem(const std::string& name) const;
    QMenu* menu(const std::string& name) const;
    QToolBar* toolbar(const std::string& name) const; // "tb_file", "tb_view", "tb_draw", "tb_calc"
    QWidget* coolBar() const { return coolBar_; }
    QWidget* pic1() const { return pic1_; }
    QPushButton* pan(int index) const { return pan_.at(size_t(index)); }
    StatusPanel* panel(int index) const { return panels_.at(size_t(index - 1)); }
    QMenu* displayMenu() const { return displayMenu_; }
    std::array<int, 4> bandWidths() const { return bandWidths_; } // twips
    void setBandWidths(const std::array<int, 4>& twips);

    // Window size in twips (outer size).
    int widthTwips() const;
    int heightTwips() const;
    void setSizeTwips(int width, int height);

    // Toolbars, by the names the rest of the program uses.
    void ToolBarEnable(QToolBar* toolbar, bool enabled);
    void toolbarOn(int on) override;

    // Handlers that later parts of the program provide by name ("Fnew_Click").
    using Handler = std::function<void()>;
    void setHandler(const std::string& handlerName, Handler h);
    // Runs the handler of a menu item, as a click on it does.
    void click(const std::string& itemName);

    // Shut-down road: called once by the close box and by File Exit.
    // False when a save the user asked for failed: the program then stays.
    std::function<bool()> closedown;
    // Unloads every other window (the program's own windows register here).
    std::function<void()> unloadAllForms;
    // The recent-files list takes the paths that other windows add.
    std::function<void(const std::string&)> addFileMRUHandler;

    // File dialogs: the Qt dialogs unless a test installs its own. Each
    // returns the chosen path, empty when cancelled.
    std::function<std::string(const SaveDialogSettings&)> openFileDialog;
    std::function<std::string(const SaveDialogSettings&)> saveFileDialog;
    // Empties the report export folder (File Exit); set by the report exports.
    std::function<void()> clearReportFolder;
    // Hands requests to the desktop: the desktop's opener unless a test
    // installs a recorder.
    std::function<long(const ShellRequest&)> shellOpener;

    CMruList& mruList() { return mru_; }
    // The recent-files menu elements mnuMRU(0..8).
    QAction* mruMenu(int index) const;

    // AppServices
    void setStatusText(int panel, const std::string& text) override;
    void setStatusTip(int panel, const std::string& tip) override;
    void setStatusPicture(int panel, const std::string& imageKey) override;
    void setCaption(const std::string& caption) override;
    void setMenuEnabled(const std::string& name, bool enabled) override;
    void setMenuVisible(const std::string& name, bool visible) override;
    void setMenuChecked(const std::string& name, bool checked) override;
    void clearDrawing() override;
    void drawView() override;
    void setViewMode() override;
    void showSummaryWindow() override;
    // The checker's request: the project data window without waiting.
    void showProjectDataWindow() override;
    void setDrawingBusy(bool busy) override;
    void addFileMRU(const std::string& path) override;
    // The one road of every command that opens a project (open_project.h).
    bool openProject(const std::string& path, OpenRoad road, const std::function<void()>& closeCaller) override;
    bool showSummaryModeless() override;
    // The printed reports (report_services.cpp).
    void printSummary(const std::string& text, const std::string& title, const std::string& projectLine,
                      const std::string& areaReference, const std::string& subtitle) override;
    bool printFullReport() override;
    bool printQorData() override;
    bool showPrintoutOptions() override;
    // The head and pipe summary grids, modeless (report_services.cpp).
    bool showHeadsGrid() override;
    bool showPipesGrid() override;
    // The export files and the results-file settings (report_services.cpp).
    void loadCsvExportDelimiter(const std::string& delimiter) override;
    bool exportReportData(const std::string& folder) override;
    bool exportHasFile() override;
    void showCalcCsvSettings() override;
    // frmOptions and QORF18 (preference_services.cpp).
    bool showPreferences(bool modal) override;
    bool showStoredListsReset() override;
    void unloadMainWindow() override;
    long shellExecute(const ShellRequest& request) override;

public slots:
    void Form_Load();
    void Form_Activate();
    bool Form_QueryUnload();
    void Form_Unload();
    void Form_Resize();
    void CoolBar1_HeightChanged(int newHeight);
    void munCoolBar_Click();
    void mnuResize_Click();
    void munResizeForm2_Click();
    void StatusBar_PanelClick(int panel);
    // File commands
    void Fnew_Click();
    void Fedit_Click();
    void Fopen_Click();
    void Fsav_Click();
    void Fsave_Click();
    void FsaveVersion_Click();
    void Fbrow_Click();
    void Fexit_Click();
    void fkill_Click();
    void mnuMRU_Click(int index);
    // Calculate commands
    void Cind_Click();
    void Cboxes_Click();
    void Ccurr_Click();
    void Ccall_Click();
    void mnuCalcZeroPipe_Click();
    void mnuCalcSetPipe_Click();
    void HeadReset_Click();
    void Fcalc_Click();
    void mnuAuth_Click();
    void minicalc_Click();
    void Drenode_Click();
    void treest_Click();
    void Dform_Click();
    void mnuPdtEdit_Click();
    void mnuTestModule_Click();
    // Report commands
    void munRepoter_Click();
    void mnuCalcuationReport_Click();
    void Fprint_Click();
    void mnuDataAnalysis_Click();
    void Dheads_Click();
    void Dpipes_Click();
    void Dcheck_Click();
    void Dcalc_Click();
    void Fpinp_Click();
    void munExport_Click();
    void mnuExportReport_Click();
    void Rdxf_Click();
    // Help menu
    void mnuHelp_Click();
    void mnuEmail_Click();
    void mnuUpdateNews_Click();
    void munLicence_Click();
    void mnuAbout_Click();
    void mnuWebSite_Click();
    // Node numbering
    void setAutoIncNo(int step);
    void mnuAutoNodeSet_Click();
    void munAutoIncr1_Click();
    void munAutoIncr2_Click();
    void munAutoIncr3_Click();
    void munAutoIncr4_Click();
    void munAutoIncr5_Click();
    void munAutoIncr6_Click();
    void munAutoIncr7_Click();
    void munAutoIncr8_Click();
    void munAutoIncr9_Click();
    void munAutoIncr10_Click();
    void munAutoIncr50_Click();
    void munAutoIncr100_Click();
    // Tools and utilities
    void mnuShowPath_Click();
    void munOpenFolder_Click();
    void munPreferences_Click();
    void mnuAutoSave_Click();
    void mnuEmptyTMP_Click();
    void mnuResetQORlast_Click();
    void mnuResetWindows_Click();
    void Freset_Click();
    void mnuVerboseErrLog_Click();
    void mnuMakeErrLog_Click();
    void mnuDelErrorLogFiles_Click();
    void mnuDataPath_Click();
    void mnuSaveTest_Click();
    void mnuHeadcodes_Click();
    void munQorOption_Click();
    // Drawing area pic1 and the commands that set a mode on it
    void pic1_MouseDown(int button, int shift, double x, double y);
    void pic1_MouseMove(int button, int shift, double x, double y);
    void pic1_MouseUp(int button, int shift, double x, double y);
    void pic1_Click();
    void pic1_DblClick();
    void pic1_KeyPress(int keyAscii);
    void munDisplayItem_Click(int index);
    void Dadd_Click();
    void Tpipe_Click();
    void Dbreak_Click();
    void Ddel_Click();
    void Dedit_Click();
    void Dmove_Click();
    void Drenum_Click();
    void dcsel_Click();
    void dcnode_Click();
    void iedit_Click();
    void mnuRotate0_Click();
    void mnuRotate90_Click();
    void mnuRotate180_Click();
    void mnuRotate270_Click();
    void tb_file_ButtonClick(QAction* button);
    void tb_view_ButtonClick(QAction* button);
    void tb_draw_ButtonClick(QAction* button);
    void tb_calc_ButtonClick(QAction* button);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;

private:
    void buildMenus();
    void connectDrawingArea();
    void runModeCommand(const std::string& item);
    void loadCoolBar();
    void buildStatusBar();
    void layoutCoolBar();
    void resizeTo(int widthTwips, int heightTwips);
    void runHandler(const std::string& itemName);
    void toolbarClick(QAction* button, const std::vector<std::pair<QString, std::string>>& keys);
    void buildMruMenu();
    void applyMruMenu();
    void startHeadChoice(bool byGroup);
    void showHeadChoiceStatus(const std::string& unit);

    Session& s_;
    std::map<std::string, QAction*> items_;
    std::map<std::string, QMenu*> menus_;
    std::map<std::string, Handler> handlers_;
    std::map<std::string, QToolBar*> toolbars_;
    QWidget* central_ = nullptr;
    QWidget* coolBar_ = nullptr;
    QWidget* pic1_ = nullptr;
    QMenu* displayMenu_ = nullptr;
    std::array<QPushButton*, 8> pan_{};
    std::array<StatusPanel*, 7> panels_{};
    std::array<int, 4> bandWidths_{};
    bool loaded_ = false;
    bool unloaded_ = false;
    bool inResize_ = false;
    CAppSettings settings_;
    CMruList mru_;
    std::vector<QAction*> mruActions_;
};

} // namespace qor
