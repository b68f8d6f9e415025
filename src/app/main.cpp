// The program: builds the application object and runs the start-up.
#include "core/session.h"
#include "core/ui/last_trap.h"
#include "mainwindow/ui/frm_startup.h"
#include "mainwindow/ui/qorf03.h"
#include "platform/paths.h"
#include "platform/ui/qt_uihost.h"
#include "reports/ui/qt_print_host.h"

// Builds the Qt application, points a static session at the executable's folder and wires in the
// print and UI hosts, then runs the start-up on the arguments after the program name. The event
// loop runs only when start-up made a main window; otherwise the exit code stays 1. The hosts are
// cleared before returning, since the static session outlives these local host objects.
int main(int argc, char** argv) {
    qor::QorApplication app(argc, argv);
    qor::QtUiHost host;
    static qor::Session session;
    session.ProgramFolder = qor::programFolderFrom(QCoreApplication::applicationDirPath().toStdString());
    qor::QtPrintHost printHost(session);
    session.hosts.print = &printHost;
    session.hosts.ui = &host;
    qor::winhelp::LastTrapReports lastTrap(session);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    int rc = 1;
    {
        qor::StartupResult started = qor::runStartup(session, args);
        if (started.mainWindow) {
            host.productTitle = session.sd[qor::sdv::ProductTitle];
            rc = app.exec();
        }
    }
    session.hosts = {};
    return rc;
}
