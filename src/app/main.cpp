// The program: builds the application object and runs the start-up.
#include <QApplication>
#include <QMainWindow>

#include "core/session.h"
#include "core/startup_defaults.h"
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

    QMainWindow window;
    window.setWindowTitle(QString::fromStdString(session.sd[qor::sdv::ProductTitle]));
    window.resize(800, 600);
    window.show();
    const int rc = app.exec();
    qor::setUiHost(nullptr);
    return rc;
}
