// Support for the tests of the calculation's windows: the windows as a
// session's hosts with a modal runner that drives each modal window, a UI
// host whose yield lets the test act (and lets Qt deliver its events) while a
// run yields, a main window that records what the windows ask of it, a per-user settings
// folder of the test's own, and small networks.
#pragma once
#include <QDialog>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calculation/ui/calc_windows.h"
#include "support/ui/scripted_modal_host.h"
#include "core/session.h"
#include "support/recording_app.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "test_network.h"

namespace qor::test {

// Message boxes go to the scripted host; a yield calls onYield, then lets
// Qt deliver what is pending.
class YieldingUiHost final : public UiHost {
public:
    ScriptedUiHost scripted;
    std::function<void()> onYield;
    int yields = 0;
    MsgReply messageBox(const MessageRequest& r) override { return scripted.messageBox(r); }
    std::optional<std::string> inputBox(const std::string& p, const std::string& t, const std::string& d) override {
        return scripted.inputBox(p, t, d);
    }
    void yield() override;
    void setBusy(bool busy) override { scripted.setBusy(busy); }
};

class ScopedYieldingUi {
public:
    Session& attach(Session& s) {
        s.hosts.ui = &host;
        return s;
    }
    YieldingUiHost host;
};

// The calculation's windows for one test; attach makes them a session's
// hosts, with the scripted modal host: each modal window is handed to the
// next driver in the queue (by its object name); a modal window nobody
// expected fails the test and is closed.
class ScopedCalcWindows {
public:
    using Driver = ScriptedModalHost::Driver;
    // Makes the windows the session's calculation hosts and the scripted
    // modal host its modal host.
    Session& attach(Session& s) {
        windows.attach(s);
        return modal.attach(s);
    }
    void expect(const std::string& objectName, Driver driver) { modal.expect(objectName, std::move(driver)); }
    ScriptedModalHost modal;
    std::vector<std::string>& shown = modal.shown; // object names of the modal windows, in order
    CalcWindows windows;
};

// The shared recording main window with the full report and the report
// data export present.
class CalcWinApp : public RecordingApp {
public:
    CalcWinApp() { present = {"fullReport", "exportReport"}; }
    // The printouts, exports and windows asked for, in order.
    std::vector<std::string> events() const {
        return logOf({"printSummary", "fullReport", "delimiter", "exportReport", "csvSettings"});
    }
};

// XDG_CONFIG_HOME pointed at a fresh folder holding "qor/" for qor.ini.
class ScopedSettingsFolder {
public:
    ScopedSettingsFolder();
    ~ScopedSettingsFolder();
    std::string iniText() const; // qor.ini as written, "" when missing
    TempDir dir;

private:
    std::string old_;
    bool hadOld_ = false;
};

// A tree of one main and n branch pipes, each branch ending in a head.
TNetwork headsOnBranches(int heads);

} // namespace qor::test
