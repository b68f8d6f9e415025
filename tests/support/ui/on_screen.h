// Waiting for a shown window as a user sees it. On the offscreen platform a
// window is on the screen, frame and all, once its events are handled. Under
// a real X server with a window manager (the test run says so with
// QOR_TEST_WM) the manager puts the frame round the window some time after it
// shows, and carries out moves the program asks for in its own time.
#pragma once
#include <QApplication>
#include <QTest>
#include <QWindow>
#include <QWidget>
#include <cstdlib>
#include <functional>

namespace qor::test {

inline bool underWindowManager() { return std::getenv("QOR_TEST_WM") != nullptr; }

// Until the shown window is on the screen with its frame.
inline bool waitOnScreen(QWidget& w) {
    if (!QTest::qWaitForWindowExposed(&w)) return false;
    QApplication::processEvents();
    if (!underWindowManager()) return true;
    return QTest::qWaitFor([&] { return !w.windowHandle()->frameMargins().isNull(); }, 5000);
}

// Until the condition holds, or (under a window manager, whose moves take
// their time) a few seconds have gone by without it.
inline bool settles(const std::function<bool()>& done) {
    QApplication::processEvents();
    if (done()) return true;
    if (!underWindowManager()) return false;
    return QTest::qWaitFor(done, 3000);
}

} // namespace qor::test
