// A pipe broken through the break window, at a fraction button or at a
// length typed, then everything a break must keep: no word from the window
// or the check (reopened too), one more pipe, the same heads, and the end of
// every pipe where it was.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "../../checker/example_projects.h"
#include "checker/node_places.h"
#include "core/format.h"
#include "pipedialogs/ui/frm_break_command.h"
#include "platform/numbers.h"

namespace qor::test {

// Where a pipe is broken: at a button ("1/3", "1/2", "2/3") or at this
// fraction of its length, typed.
struct BreakPoint {
    const char* button = nullptr;
    double typed = 0;
};
inline const BreakPoint EveryBreakPoint[] = {{"1/3"}, {"1/2"}, {"2/3"}, {nullptr, 0.1}, {nullptr, 0.95}};

// Breaks `pipe` at `at` at the node the window offers. False when the point
// does not apply to the pipe (a button that is disabled, a length that is no
// length); everything else is an expectation.
// `chosen`: the words the project earned before the break (wordBeyond),
// which it may keep.
inline bool breakKeepsEveryNode(CheckerProject& p, int pipe, const BreakPoint& at,
                                const std::vector<std::string>& chosen = {}) {
    Session& s = p.s();
    const NetworkTables& n = s.net;
    const int start = n.PipeInts(pipe, pi::StartNode), end = n.PipeInts(pipe, pi::EndNode);
    const double length = n.PipeFloats(pipe, pf::HorizontalLength);
    const double part = RoundTo(length * at.typed, 3);
    const std::string typed = strNum(part);
    // Both parts as long as the check reads a pipe (it lengthens a shorter
    // one to 0.01 m).
    if (!at.button && !(part >= 0.01 && length - part >= 0.01 - 1e-9)) return false;
    const int pipes = s.IntVars[iv::PipeCount], heads = s.IntVars[iv::HeadCount];
    const NodePlaces before = nodePlaces(s);
    const std::vector<std::string> linesBefore = pipeLines(s);
    s.IntVars[iv::SelectedPipe] = pipe;
    frmBreakCommand f(s);
    QPushButton* button = nullptr;
    if (at.button)
        for (QPushButton* b : {f.cmdThirdPipeLength, f.cmdhalfPipeLength, f.cmbTwoThridsPipeLength})
            if (b->text() == at.button) button = b;
    if (button && !button->isEnabled()) return false;
    SCOPED_TRACE(std::to_string(start) + "-" + std::to_string(end) + " broken at " +
                 (at.button ? std::string(at.button) : typed));
    f.show();
    QApplication::setActiveWindow(&f);
    const int node = f.tb[breaktb::NewNode]->text().toInt();
    if (button) {
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        f.txtPipeLength->setFocus();
        QTest::keyClicks(f.txtPipeLength, QString::fromStdString(typed));
    }
    QTest::mouseClick(f.cmbBreak, Qt::LeftButton);
    EXPECT_EQ(f.lastOutcome(), BreakOutcome::Broken);
    EXPECT_EQ(wordBeyond(p, chosen), "");
    EXPECT_TRUE(p.ui.host.messages.empty()) << p.ui.host.messages.front().text;
    const double within = keptPlaceAfter(linesBefore, pipeLines(s));
    EXPECT_EQ(movedEnd(before, nodePlaces(s), start, end, node, within), "");
    EXPECT_TRUE(checksWithoutAWord(p, chosen));
    EXPECT_EQ(movedEnd(before, nodePlaces(s), start, end, node, within), "") << "checked in full";
    EXPECT_EQ(s.IntVars[iv::PipeCount], pipes + 1);
    EXPECT_EQ(s.IntVars[iv::HeadCount], heads);
    return true;
}

} // namespace qor::test
