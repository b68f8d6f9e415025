// No test waits on a window nobody answers. A window that runs an event loop
// of its own (QDialog::exec, a Qt message box or file chooser, a popup
// menu's exec) waits for a user; a test that did not script it would wait
// until the test run's time limit. The window tests' main installs this
// guard on the application: such a window fails the running test and is
// closed as soon as its loop waits for input. Windows shown without a loop
// of their own (the scripted modal host shows them; a progress box) are left
// to whoever showed them, and a window that a test answers from a timer is
// closed by the answer before its loop waits.
#pragma once
#include <QObject>

namespace qor::test {

class UnansweredWindowGuard : public QObject {
public:
    // Made once the application is: it listens to the main event loop.
    explicit UnansweredWindowGuard(QObject* parent = nullptr);
    ~UnansweredWindowGuard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace qor::test
