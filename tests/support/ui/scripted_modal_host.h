// The one way tests stand in for a modal window's event loop: made the
// session's modal host, it hands each modal window the session runs to the
// next driver queued for the window's object name (shown first, so the
// driver clicks and types as a user would) and records every window's name.
// A window no driver expects goes to the fallback driver when the test gives
// one (a test that answers whatever a whole command opens); else it is
// closed with reject() and, unless unexpected windows are allowed, fails the
// running test too. A driver still queued
// when the host goes fails the test: the window it expected never came.
#pragma once
#include <gtest/gtest.h>

#include <QDialog>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qor::test {

class ScriptedModalHost {
public:
    using Driver = std::function<void(QDialog&)>;
    ScriptedModalHost() = default;
    ScriptedModalHost(const ScriptedModalHost&) = delete;
    ScriptedModalHost& operator=(const ScriptedModalHost&) = delete;
    ~ScriptedModalHost() {
        for (const auto& d : drivers_) ADD_FAILURE() << "A modal window expected by the test was not shown: " << d.first;
    }

    // Makes this the session's modal host (S is the session; a template, so
    // that this support needs no session header).
    template <class S>
    S& attach(S& s) {
        s.hosts.modal = [this](QDialog& d) { run(d); };
        return s;
    }
    void expect(const std::string& objectName, Driver driver) { drivers_.emplace_back(objectName, std::move(driver)); }
    bool pending() const { return !drivers_.empty(); }

    void run(QDialog& dialog) {
        const std::string name = dialog.objectName().toStdString();
        shown.push_back(name);
        if (drivers_.empty() || drivers_.front().first != name) {
            if (otherwise) {
                otherwise(dialog);
                return;
            }
            if (!allowUnexpected) ADD_FAILURE() << "Unexpected modal window " << name;
            dialog.reject();
            return;
        }
        Driver driver = std::move(drivers_.front().second);
        drivers_.pop_front();
        dialog.show();
        driver(dialog);
    }

    std::vector<std::string> shown; // object names of the modal windows, in order
    bool allowUnexpected = false;   // close an unexpected window without failing
    Driver otherwise;               // drives every window no queued driver expects

private:
    std::deque<std::pair<std::string, Driver>> drivers_;
};

} // namespace qor::test
