// The program: builds the application object and runs the start-up.
#include <QApplication>

#include "core/session.h"
#include "core/startup_defaults.h"
#include "mainwindow/ui/qorf03.h"
#include "platform/paths.h"
#include "platform/ui/qt_uihost.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    qor::setProgramFolder(QCoreApplication::applicationDirPath().toStdString());
    qor::QtUiHost host;
    qor::setUiHost(&host);

    static qor::Session session;
    qor::StartUpfrm(session);
    host.productTitle = session.sd[qor::sdv::ProductTitle];

    qor::QORF03 window(session);
    qor::setAppServices(&window);
    window.Form_Load();
    window.resize(1280, 800);
    window.show();
    const int rc = app.exec();
    qor::setAppServices(nullptr);
    qor::setUiHost(nullptr);
    return rc;
}
