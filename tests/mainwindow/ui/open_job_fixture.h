// The main window shown over the shipped job "Job.QOR", read and checked, for
// the tables that drive a box of every window to its commit; and how a row
// of such a table names its box and its commit.
#pragma once
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "checker/checker.h"
#include "main_window_fixture.h"
#include "projectfiles/project_reader.h"

namespace qor::test {

struct OpenJobFixture : MainWindowCommandsFixture {
    std::string path;
    void SetUp() override {
        MainWindowCommandsFixture::SetUp();
        ui.host.allowUnscripted = true;
        path = project("Job.QOR").string();
        ASSERT_TRUE(readin(s, path));
        checkPrjData(s, CheckMode::Full);
        ASSERT_GE(s.IntVars[iv::PipeCount], 4);
        w->show();
        QApplication::setActiveWindow(w.get());
    }
    std::string pipeLines() const {
        std::string t;
        for (int i = hl::FirstPipeLine; i <= s.IntVars[iv::LastProjectLine]; ++i) t += s.ProjectLines[std::size_t(i)] + "\n";
        return t;
    }
    std::string line(int n) const { return s.ProjectLines[std::size_t(n)]; }
};

template <class W>
std::function<QWidget*(QWidget*)> boxOf(std::function<QWidget*(W&)> pick) {
    return [pick](QWidget* w) { return pick(*static_cast<W*>(w)); };
}
template <class W>
std::function<void(QWidget*)> press(QPushButton* W::*button) {
    return [button](QWidget* w) { QTest::mouseClick(static_cast<W*>(w)->*button, Qt::LeftButton); };
}

} // namespace qor::test
