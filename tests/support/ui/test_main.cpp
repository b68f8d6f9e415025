// Shared main of the window test executables: a home of the run's own
// (run_home.h), a Qt application on the offscreen platform (unless the
// caller chose one), the C locale, a guard that fails a test leaving a
// window waiting for a user, then GoogleTest.
#include <QApplication>
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>

#include "../run_home.h"
#include "support/ui/unanswered_window_guard.h"

int main(int argc, char** argv) {
    qor::test::RunHome home; // before Qt reads where the user's folders are
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    qor::test::UnansweredWindowGuard guard;
    app.installEventFilter(&guard);
    std::setlocale(LC_ALL, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
