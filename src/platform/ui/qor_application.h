// The application object of the program and of its window tests: the last
// trap behind every event it delivers. An error that no step of a handler
// traps (a key, a focus change, a click, a paint, a timer, a queued call)
// is reported in the standard form and the program goes on, rather than
// ending with the designer's work unsaved. A write beyond the system's
// file-size limit fails with that cause named, rather than ending the
// process.
#pragma once
#include <QApplication>
#include <exception>
#include <functional>
#include <string>

namespace qor {

class QorApplication final : public QApplication {
public:
    // The window's name and the handler's (control and event), as a trap
    // names them: "frmEditPipe", "txtSlope_LostFocus".
    using Report = std::function<void(const std::exception& error, const std::string& object,
                                      const std::string& procedure)>;

    QorApplication(int& argc, char** argv);
    static QorApplication* instance();

    // Who tells what no step trapped; gives back the one it replaces. With
    // none, the report goes to the standard error stream.
    Report setReport(Report report);
    // How many errors the last trap has caught.
    int untrapped() const { return untrapped_; }

    bool notify(QObject* receiver, QEvent* event) override;

    // The names a report gives for an event delivered to the receiver.
    static std::string objectName(const QObject* receiver);
    static std::string procedureName(const QObject* receiver, const QEvent* event);

private:
    void report(const std::exception& error, QObject* receiver, QEvent* event);

    Report report_;
    int untrapped_ = 0;
    bool reporting_ = false;
};

} // namespace qor
