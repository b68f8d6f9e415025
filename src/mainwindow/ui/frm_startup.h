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

class frmStartUp : public QWidget {
    Q_OBJECT
public:
    explicit frmStartUp(QWidget* parent = nullptr);
    QLabel* lblQORVer = nullptr;
};

struct StartupResult {
    std::unique_ptr<QORF03> mainWindow; // null when the program must end
    bool projectOpened = false;
};

// Runs the whole start-up: settings, folders, command line, design
// authorities, register defaults, last-state file, main window, splash and
// the command-line project. With no design-authority archives it reports
// "Missing File Error" and returns no window, having written nothing.
StartupResult runStartup(Session& s, const std::vector<std::string>& args);

// Wires the main window's shut-down road (save question, last-state file).
void connectShutdown(Session& s, QORF03& w);

} // namespace qor
