// The start-up window: a short splash with the version caption over the main
// window, and the start-up sequence that it runs.
#pragma once
#include <QLabel>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "core/session.h"

namespace qor {

class QORF03;
class CalcWindows;
class QtSaveFileDialog;

class frmStartUp : public QWidget {
    Q_OBJECT
public:
    explicit frmStartUp(QWidget* parent = nullptr);
    QLabel* lblQORVer = nullptr;
};

// What the start-up built. The session's hosts point at these windows, so
// the result lives as long as the session is used with them.
struct StartupResult {
    StartupResult();
    StartupResult(StartupResult&&) noexcept;
    StartupResult& operator=(StartupResult&&) noexcept;
    ~StartupResult();
    std::unique_ptr<CalcWindows> calcWindows;
    std::unique_ptr<QtSaveFileDialog> saveDialog;
    std::unique_ptr<QORF03> mainWindow; // null when the program must end
    bool projectOpened = false;
};

// Runs the whole start-up: the session's window hosts (the UI host is the
// caller's, set before), settings, folders, command line, design
// authorities, register defaults, last-state file, main window, splash and
// the command-line project. With no design-authority archives it reports
// "Missing File Error" and returns no window, having written nothing.
StartupResult runStartup(Session& s, const std::vector<std::string>& args);

// Wires the main window's shut-down road (save question, last-state file).
void connectShutdown(Session& s, QORF03& w);


} // namespace qor
