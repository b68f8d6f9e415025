// Shared main of the logic test executables: a home of the run's own
// (run_home.h), a Qt core application (no windows can exist here), the C
// locale, then GoogleTest.
#include <QCoreApplication>
#include <clocale>
#include <gtest/gtest.h>

#include "build_folder_logs.h"
#include "run_home.h"

int main(int argc, char** argv) {
    qor::test::RunHome home; // before Qt reads where the user's folders are
    QCoreApplication app(argc, argv);
    std::setlocale(LC_ALL, "C");
    ::testing::InitGoogleTest(&argc, argv);
    // A test whose session writes the program's logs into the build fails.
    qor::test::BuildFolderLogsGuard::install();
    return RUN_ALL_TESTS();
}
