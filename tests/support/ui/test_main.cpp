// Shared main of the window test executables: a home of the run's own
// (run_home.h), which keeps Qt's settings too, the program's application
// object on the offscreen platform (unless the caller chose one), whose
// last trap fails a test when no session takes its report, the C library's locale
// (C unless QOR_TEST_C_LOCALE names one), a guard
// that fails a test leaving a window waiting for a user, then GoogleTest,
// whose skipped tests the exit status tells (run_all_tests.h).
#include <QSettings>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

#include "../build_folder_logs.h"
#include "../run_home.h"
#include "../run_all_tests.h"
#include "platform/ui/qor_application.h"
#include "support/ui/unanswered_window_guard.h"

int main(int argc, char** argv) {
    qor::test::RunHome home; // before Qt reads where the user's folders are
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qor::QorApplication app(argc, argv);
    // A test that lets a session take the report (LastTrapReports) reads it
    // there; anywhere else an error that reached the last trap is a fault.
    app.setReport([](const std::exception& e, const std::string& object, const std::string& procedure) {
        ADD_FAILURE() << "An error no step trapped reached the last trap: " << e.what() << " in QOR." << object << "."
                      << procedure;
    });
    // Qt's own settings (the file dialogs' QtProject.conf) go where the
    // configuration folder was at their first use; tests point that folder
    // at temporary folders of theirs, which would be made again after they
    // have gone. The run's home keeps them.
    if (!home.folder().empty())
        for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, QString::fromStdString(home.folder() + "/.config"));
    qor::test::UnansweredWindowGuard guard;
    app.installEventFilter(&guard);
    // The C locale, or the one QOR_TEST_C_LOCALE names (the entries that
    // run the number tests again under a decimal comma); a missing one fails.
    const char* cLocale = std::getenv("QOR_TEST_C_LOCALE");
    if (!std::setlocale(LC_ALL, cLocale && *cLocale ? cLocale : "C")) {
        std::fprintf(stderr, "The locale %s is missing on this machine (scripts/setup provides de_DE.UTF-8).\n", cLocale);
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    // A test whose session writes the program's logs into the build fails.
    qor::test::BuildFolderLogsGuard::install();
    return qor::test::runAllTests();
}
