#include "mainwindow/ui/frm_startup.h"

#include <QApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "calculation/ui/calc_windows.h"
#include "calculation/ui/qorf32.h"
#include "checker/ui/qorf04.h"
#include "projectfiles/ui/save_file_dialog.h"
#include "core/error_log.h"
#include "core/file_helpers.h"
#include "core/last_state.h"
#include "core/stale_temporaries.h"
#include "core/startup_defaults.h"
#include "mainwindow/ui/pipe_properties_commands.h"
#include "mainwindow/ui/main_drawing.h"
#include "reports/pdf_settings.h"
#include "core/ui/unload_forms.h"
#include "grids/report_export.h"
#include "mainwindow/startup.h"
#include "mainwindow/ui/open_project.h"
#include "mainwindow/ui/qorf03.h"
#include "platform/uihost.h"
#include "projectfiles/design_auth.h"
#include "projectfiles/project_reader.h"
#include "projectfiles/save_request.h"

namespace qor {

frmStartUp::frmStartUp(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::WindowStaysOnTopHint) {
    setObjectName("frmStartUp");
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel("QOR", this);
    QFont f = title->font();
    f.setPointSize(28);
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    auto* sub = new QLabel("Hydraulic calculation of water-based fire protection systems", this);
    sub->setAlignment(Qt::AlignCenter);
    lblQORVer = new QLabel(this);
    lblQORVer->setObjectName("lblQORVer");
    lblQORVer->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addWidget(sub);
    layout->addWidget(lblQORVer);
    setAutoFillBackground(true);
    resize(460, 220);
}

StartupResult::StartupResult() = default;
StartupResult::StartupResult(StartupResult&&) noexcept = default;
StartupResult& StartupResult::operator=(StartupResult&&) noexcept = default;
StartupResult::~StartupResult() = default;

void connectShutdown(Session& s, QORF03& w) {
    w.unloadAllForms = [&s] { UnloadAllForms(s, "QORF03"); };
    w.clearReportFolder = [&s] { ClearReportFolder(s); };
    w.closedown = [&s] {
        return closedown(s, [&s] { return SaveProjectAs(s); });
    };
}

StartupResult runStartup(Session& s, const std::vector<std::string>& args) {
    StartupResult r;
    // Without both archives nothing can be calculated: stop before anything
    // is written for the user.
    if (!designAuthArchivesPresent(s)) {
        msgBox(s, "Sorry QOR cannot continue without the DesignAuth_v2.dat file or ResDesignAuth.dat files.",
               MsgButtons::OK, MsgIcon::Critical, "Missing File Error");
        return r;
    }
    // The session's window hosts; the main window and its save dialog follow
    // once the main window is built.
    r.calcWindows = std::make_unique<CalcWindows>();
    r.calcWindows->attach(s);
    s.hosts.warningDialog = [](Session& x) { QORF04::showWarning(x); };
    // The program's own PDF printer counts: without a system printer the
    // printouts can still be written to PDF.
    s.hosts.printerCount = [&s] { return int(programPrinters(s).size()); };
    MorvexSetup(s);
    const CommandLine cmd = ParseCommandLine(s, args);
    s.DevMode = cmd.devMode;
    // What a killed save left beside the project named here goes as it does
    // in the remembered project folder, whether or not the file then opens.
    if (!cmd.file.empty()) clearStaleTemporariesBeside(cmd.file);

    trapStep(s, "frmStartUp", "Form_Load", 3, [&] {
        DesignAuth::extractFile(s);
        DesignAuth::ReadCsvFile(s);
    });
    // The main window loads here, while the registers are still cleared.
    r.mainWindow = std::make_unique<QORF03>(s);
    QORF03& w = *r.mainWindow;
    // The save dialog of every save request is the main window's.
    r.saveDialog = std::make_unique<QtSaveFileDialog>(&w);
    s.hosts.app = &w;
    s.hosts.saveDialog = r.saveDialog.get();
    w.Form_Load();
    installViewCommands(w);
    installZoomCommands(w);
    installDialogCommands(w);
    connectPipeProperties(w);
    connectShutdown(s, w);

    frmStartUp splash;
    splash.lblQORVer->setText(QString::fromStdString(versionLabelText()));

    StartUpfrm(s);
    if (ReadInQORLast(s)) makeUserLibrary(s);
    w.show();
    w.Form_Activate();
    if (QScreen* sc = w.screen()) splash.move(sc->geometry().center() - splash.rect().center());
    splash.show();
    QApplication::processEvents();
    if (!s.DevMode) {
        Pause(s, 1);
        Pause(s, 1);
    }
    // A named project that cannot be opened is reported by the reader, so
    // the user does not face an empty window without a word; the project is
    // named only once it has been read, so a refused file leaves no path
    // that a later save would write into.
    if (!cmd.file.empty()) r.projectOpened = openProject(s, cmd.file, OpenRoad::CommandLine);
    splash.close();
    return r;
}

} // namespace qor
