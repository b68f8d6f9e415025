// Shared main of the logic test executables: a home of the run's own
// (run_home.h), a Qt core application (no windows can exist here), the C
// library's locale (C unless QOR_TEST_C_LOCALE names one), then GoogleTest,
// whose skipped tests the exit status tells (run_all_tests.h).
#include <QCoreApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

#include "build_folder_logs.h"
#include "run_home.h"
#include "run_all_tests.h"

int main(int argc, char** argv) {
    qor::test::RunHome home; // before Qt reads where the user's folders are
    QCoreApplication app(argc, argv);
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
