// The pipe record form: lines split into fields and composed back, the field
// checks, stepping, adding, searching and the one commit of an opening.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "../checker/checker_project.h"
#include "checker/project_end.h"
#include "tools/pipe_record.h"
#include "tools/ui/qorf38.h"

namespace qor::test {
namespace {

class PipeRecordFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> lines;
        for (int i = 0; i < 20; ++i)
            lines.push_back(" " + std::to_string(100 + i) + " " + std::to_string(101 + i) + " 25 3 E 1 0");
        lines.push_back("' a closing comment");
        p.lines(lines);
        ASSERT_TRUE(p.check());
        p.s().sd[sdv::ProjectFilePath] = "/jobs/site.QOR";
        p.ui.host.allowUnscripted = false;
    }
    CheckerProject p;
};


TEST_F(PipeRecordFormTest, StepsThroughThePipes) {
    QORF38 w(p.s());
    EXPECT_EQ(w.windowTitle(), "Pipe 1 of 20 in /jobs/site.QOR");
    EXPECT_EQ(w.et[rec::StartNode]->text(), "100");
    w.show();
    QDir().mkpath("screenshots");
    EXPECT_TRUE(w.grab().save("screenshots/pipe_record_form.png"));
    w.Command4->click();
    EXPECT_EQ(w.windowTitle(), "Pipe 20 of 20 in /jobs/site.QOR");
    w.Command3->click();
    EXPECT_EQ(w.windowTitle(), "Pipe 20 of 20 in /jobs/site.QOR");
    w.Command1->click();
    w.Command2->click();
    EXPECT_EQ(w.windowTitle(), "Pipe 1 of 20 in /jobs/site.QOR");
    const int undoBefore = int(p.s().undo.SnapshotSerial);
    w.Command9->click();
    EXPECT_EQ(int(p.s().undo.SnapshotSerial), undoBefore); // nothing written: no undo step
}

TEST_F(PipeRecordFormTest, AnAmendedRecordIsWrittenAndCommittedOnce) {
    QORF38 w(p.s());
    w.Command3->click();
    w.Command3->click(); // pipe 3
    w.et[rec::Length]->setText("4.5");
    w.Command3->click();
    EXPECT_EQ(p.line(21), " 102  103  25   4.500 E           1  0");
    EXPECT_EQ(w.windowTitle(), "Pipe 4 of 20 in /jobs/site.QOR");
    const long undoBefore = p.s().undo.SnapshotSerial;
    w.Command9->click();
    EXPECT_EQ(p.s().undo.SnapshotSerial, undoBefore + 1);
    EXPECT_EQ(p.s().sd[sdv::OperationLabel], "Amendments made in Form 2 part");
    EXPECT_DOUBLE_EQ(p.n().PipeFloats(3, pf::HorizontalLength), 4.5);
}

TEST_F(PipeRecordFormTest, AddWritesAfterTheLastPipeAndAnEmptyAddIsDropped) {
    QORF38 w(p.s());
    w.Command7->click();
    EXPECT_EQ(w.windowTitle(), "Pipe 21 of 21 in /jobs/site.QOR");
    const char* typed[] = {"120", "121", "25", "3", "N", "1", "0"};
    for (int i = 0; i < 7; ++i) w.et[std::size_t(i)]->setText(typed[i]);
    w.Command7->click();
    EXPECT_EQ(p.line(39), " 120  121  25   3.000 N           1  0");
    EXPECT_EQ(p.line(40), "' a closing comment"); // the comment moved down, not overwritten
    EXPECT_EQ(p.line(41), "END");
    EXPECT_EQ(w.windowTitle(), "Pipe 22 of 22 in /jobs/site.QOR");
    w.Command9->click(); // the empty record 22 is dropped
    EXPECT_EQ(p.s().IntVars[iv::PipeCount], 21);
    EXPECT_EQ(p.n().PipeInts(21, pi::EndNode), 121);

    QORF38 v(p.s());
    v.Command7->click();
    v.close(); // the close box commits as Cancel does
    EXPECT_EQ(p.s().IntVars[iv::PipeCount], 21);
}

TEST_F(PipeRecordFormTest, SearchReadsTheEndNodeToken) {
    p.line(25) = "5 7 50 3 E 1 0"; // single blanks: its end node is 7
    p.line(30) = " 109 750 25 3 E 1 0";
    QORF38 w(p.s());
    p.ui.host.inputs = {std::string("750")};
    w.Command8->click();
    EXPECT_EQ(w.windowTitle(), "Pipe 12 of 20 in /jobs/site.QOR");
    p.ui.host.inputs = {std::string("4242")};
    w.Command8->click();
    EXPECT_EQ(w.windowTitle(), "Pipe 12 of 20 in /jobs/site.QOR");
    p.ui.host.inputs = {std::nullopt};
    w.Command8->click();
    EXPECT_EQ(w.windowTitle(), "Pipe 12 of 20 in /jobs/site.QOR");
    EXPECT_EQ(p.ui.host.prompts.size(), 3u);
    EXPECT_EQ(p.ui.host.prompts[0], "Enter the end node number\r\nof the pipe you wish to edit");
}

TEST_F(PipeRecordFormTest, ALineChangedElsewhereIsNeverWrittenOver) {
    QORF38 w(p.s());
    w.Command3->click(); // pipe 2, line 20
    w.et[rec::Length]->setText("9");
    p.line(20) = " 101 102 25 7 W 1 0"; // another command changed it meanwhile
    p.ui.host.replies = {MsgReply::OK};
    w.Command3->click();
    EXPECT_EQ(p.line(20), " 101 102 25 7 W 1 0");
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_NE(p.ui.host.messages[0].text.find("changed elsewhere"), std::string::npos);
}

TEST_F(PipeRecordFormTest, KeysTypedIntoTheFields) {
    QORF38 w(p.s());
    w.show();
    w.et[rec::Length]->clear();
    QTest::keyClicks(w.et[rec::Length], "2,5 /x");
    EXPECT_EQ(w.et[rec::Length]->text(), "2.5");
    w.et[rec::StartNode]->setText("0");
    w.et_LostFocus(0);
    EXPECT_EQ(w.et[rec::StartNode]->text(), "1");
    EXPECT_NE(w.et[rec::StartNode]->palette().color(QPalette::Text), QColor(Qt::black));
}

} // namespace
} // namespace qor::test
