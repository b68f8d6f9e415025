// The pipe record form: lines split into fields and composed back, the field
// checks, stepping, adding, searching and the one commit of an opening.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "../checker/checker_project.h"
#include "../checker/example_projects.h"
#include "checker/node_places.h"
#include "checker/pipe_line.h"
#include "projectfiles/project_file.h"
#include "projectfiles/project_reader.h"
#include "projectfiles/undo_store.h"
#include "checker/project_end.h"
#include "tools/pipe_record.h"
#include "tools/ui/qorf38.h"
#include "support/ui/screenshots.h"

namespace qor::test {
namespace {

// Twenty pipes 100-101 .. 119-120, 3 m east, and a comment after them.
void twentyPipes(CheckerProject& p) {
    std::vector<std::string> lines;
    for (int i = 0; i < 20; ++i)
        lines.push_back(" " + std::to_string(100 + i) + " " + std::to_string(101 + i) + " 25 3 E 1 0");
    lines.push_back("' a closing comment");
    p.lines(lines);
    ASSERT_TRUE(p.check());
    p.s().sd[sdv::ProjectFilePath] = "/jobs/site.QOR";
    p.ui.host.allowUnscripted = false;
}

// The form shown and active, the text typed over a field clicked into.
QLineEdit* typeInto(QORF38& w, int index, const char* typed) {
    w.show();
    QApplication::setActiveWindow(&w);
    QLineEdit* field = w.et[std::size_t(index)];
    QTest::mouseClick(field, Qt::LeftButton);
    field->selectAll();
    QTest::keyClicks(field, typed);
    return field;
}

// A way the user presses a button or leaves the form, from a field.
struct FormRoad {
    const char* name;
    std::function<void(QORF38&, QLineEdit*)> take;
};
const FormRoad CancelClicked{"a click on Cancel", [](QORF38& w, QLineEdit*) { QTest::mouseClick(w.Command9, Qt::LeftButton); }};
const FormRoad Esc{"Esc", [](QORF38&, QLineEdit* field) { QTest::keyClick(field, Qt::Key_Escape); }};
const FormRoad CloseBox{"the close box", [](QORF38& w, QLineEdit*) { w.close(); }};

class PipeRecordFormTest : public ::testing::Test {
protected:
    void SetUp() override { twentyPipes(p); }
    CheckerProject p;
};


TEST_F(PipeRecordFormTest, StepsThroughThePipes) {
    QORF38 w(p.s());
    EXPECT_EQ(w.windowTitle(), "Pipe 1 of 20 in /jobs/site.QOR");
    EXPECT_EQ(w.et[rec::StartNode]->text(), "100");
    w.show();
    EXPECT_TRUE(w.grab().save(qor::test::screenshotPath("pipe_record_form.png")));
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

// The record just added is the one the form goes on showing: amended at
// once, and again, its own line takes each amendment, never refused as
// changed elsewhere; whether it was written by Next or by another Add.
TEST(PipeRecordFormAdd, ARecordJustAddedIsAmendedInItsOwnLine) {
    const struct {
        const char* road;
        std::vector<QPushButton* QORF38::*> writes; // the buttons that write it and show it again
    } roads[] = {{"Next", {&QORF38::Command3}}, {"Add, then Last", {&QORF38::Command7, &QORF38::Command4}}};
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        CheckerProject p;
        twentyPipes(p);
        QORF38 w(p.s());
        w.show();
        QApplication::setActiveWindow(&w);
        QTest::mouseClick(w.Command7, Qt::LeftButton);
        const char* typed[] = {"120", "121", "25", "3", "N", "1", "0"};
        for (int i = 0; i < 7; ++i) typeInto(w, i, typed[i]);
        for (QPushButton* QORF38::*b : r.writes) QTest::mouseClick(w.*b, Qt::LeftButton);
        EXPECT_EQ(p.line(39), " 120  121  25   3.000 N           1  0");
        ASSERT_EQ(w.windowTitle(), "Pipe 21 of 21 in /jobs/site.QOR");
        ASSERT_EQ(w.et[rec::EndNode]->text(), "121");
        for (const char* length : {"4", "5.5"}) {
            typeInto(w, rec::Length, length);
            QTest::mouseClick(w.Command3, Qt::LeftButton); // Next, at the last pipe: written, still shown
            EXPECT_TRUE(p.ui.host.messages.empty()) << p.ui.host.messages.front().text;
            EXPECT_EQ(p.line(39), std::string(" 120  121  25   ") + (length[1] ? "5.500" : "4.000") +
                                      " N           1  0");
            EXPECT_EQ(w.windowTitle(), "Pipe 21 of 21 in /jobs/site.QOR");
        }
        QTest::mouseClick(w.Command9, Qt::LeftButton);
        EXPECT_EQ(p.s().IntVars[iv::PipeCount], 21);
        EXPECT_DOUBLE_EQ(p.n().PipeFloats(21, pf::HorizontalLength), 5.5);
        EXPECT_EQ(p.line(40), "' a closing comment");
        EXPECT_EQ(p.line(41), "END");
    }
}

TEST_F(PipeRecordFormTest, SearchReadsTheEndNodeToken) {
    p.putLine(25, "5 7 50 3 E 1 0"); // single blanks: its end node is 7
    p.putLine(30, " 109 750 25 3 E 1 0");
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
    p.putLine(20, " 101 102 25 7 W 1 0"); // another command changed it meanwhile
    p.ui.host.replies = {MsgReply::OK};
    w.Command3->click();
    EXPECT_EQ(p.line(20), " 101 102 25 7 W 1 0");
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_NE(p.ui.host.messages[0].text.find("changed elsewhere"), std::string::npos);
}

// The menu command brings the open form forward rather than opening a
// second one over the same project; once the form is closed it opens anew.
TEST_F(PipeRecordFormTest, TheMenuKeepsOneFormOpen) {
    QWidget owner;
    owner.show();
    auto forms = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QORF38*>(w) && w->isVisible()) ++n;
        return n;
    };
    QPointer<QORF38> first = showPipeRecordForm(p.s(), &owner);
    first->Command3->click(); // pipe 2
    for (int choice = 2; choice <= 11; ++choice) {
        SCOPED_TRACE(choice);
        QApplication::setActiveWindow(&owner);
        EXPECT_EQ(showPipeRecordForm(p.s(), &owner), first.data());
        EXPECT_EQ(forms(), 1);
        EXPECT_EQ(first->windowTitle(), "Pipe 2 of 20 in /jobs/site.QOR"); // as it stood
    }
    first->Command9->click();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    QPointer<QORF38> again = showPipeRecordForm(p.s(), &owner);
    EXPECT_EQ(forms(), 1);
    EXPECT_EQ(again->windowTitle(), "Pipe 1 of 20 in /jobs/site.QOR");
    again->Command9->click();
}

// A write-back refused names the pipe the form shows, whatever the pipe
// registers were moved to meanwhile; a pipe whose line was not changed is
// written.
TEST_F(PipeRecordFormTest, ARefusalNamesThePipeTheFormShows) {
    const struct {
        const char* what;
        int listPipe;           // the register moved to this pipe elsewhere
        bool lineChanged;       // pipe 1's line changed elsewhere
        const char* line;       // pipe 1's line afterwards
    } cases[] = {
        {"pipe 1's line changed", 1, true, " 100 101 25 7 W 1 0"},
        {"pipe 1's line changed, the register on pipe 2", 2, true, " 100 101 25 7 W 1 0"},
        {"the register on pipe 2", 2, false, " 100  101  25   9.000 E           1  0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = p.line(hl::FirstPipeLine), second = p.line(hl::FirstPipeLine + 1);
        QORF38 w(p.s());
        w.et[rec::Length]->setText("9");
        if (c.lineChanged) p.putLine(hl::FirstPipeLine, " 100 101 25 7 W 1 0");
        p.s().IntVars[iv::ListPipe] = c.listPipe;
        p.ui.host.clear();
        p.ui.host.replies = {MsgReply::OK};
        w.Command3->click();
        if (c.lineChanged) {
            ASSERT_EQ(p.ui.host.messages.size(), 1u);
            EXPECT_EQ(p.ui.host.messages[0].text.rfind("Pipe 1 has been changed elsewhere since it was shown here", 0), 0u)
                << p.ui.host.messages[0].text;
        } else {
            EXPECT_TRUE(p.ui.host.messages.empty()) << p.ui.host.messages.front().text;
        }
        EXPECT_EQ(p.line(hl::FirstPipeLine), c.line);
        EXPECT_EQ(p.line(hl::FirstPipeLine + 1), second);
        p.putLine(hl::FirstPipeLine, before);
        p.ui.host.clear();
    }
}

// Enter presses Add without leaving the field it is typed in, and Esc and
// the close box close the form (which commits as Cancel does) without
// leaving it: each writes the record as the click that leaves the field
// first writes it, the field's range applied.
TEST_F(PipeRecordFormTest, EnterEscAndTheCloseBoxWriteTheRecordAsAClickDoes) {
    const struct {
        int field;
        const char* typed;
        const char* line; // pipe 1's line written back
    } cases[] = {
        {rec::Length, "1000", " 100  101  25 999.990 E           1  0"},
        {rec::StartNode, "0", "   1  101  25   3.000 E           1  0"},
        {rec::Size, "1200", " 100  101 900   3.000 E           1  0"},
        {rec::AddedLength, "1200", " 100  101  25   3.000 E           1  0 AL 996.9"},
    };
    const FormRoad roads[] = {
        {"a click on Add", [](QORF38& w, QLineEdit*) { QTest::mouseClick(w.Command7, Qt::LeftButton); }},
        {"Enter", [](QORF38&, QLineEdit* field) { QTest::keyClick(field, Qt::Key_Return); }},
        {"a click on Next", [](QORF38& w, QLineEdit*) { QTest::mouseClick(w.Command3, Qt::LeftButton); }},
        CancelClicked, Esc, CloseBox,
    };
    for (const auto& c : cases)
        for (const auto& road : roads) {
            SCOPED_TRACE(std::string(c.typed) + ", " + road.name);
            CheckerProject q;
            twentyPipes(q);
            q.ui.host.allowUnscripted = true; // the check may speak of the pipe written
            q.ui.host.clear();
            QORF38 w(q.s());
            QLineEdit* field = typeInto(w, c.field, c.typed);
            road.take(w, field);
            for (const auto& m : q.ui.host.messages) EXPECT_EQ(m.title.find("Pipe record"), std::string::npos) << m.text;
            EXPECT_EQ(q.line(hl::FirstPipeLine), c.line);
        }
}

// The form has no road out that drops its amendments: Cancel, Esc, the close
// box and Alt+F4 (a close the window manager asks for) each commit them as
// one edit, so a field holding a text it cannot take tells there and keeps
// the form open, nothing committed.
TEST_F(PipeRecordFormTest, EveryRoadOutCommitsAndARefusedFieldTellsThere) {
    const FormRoad roads[] = {
        CancelClicked, Esc, CloseBox,
        {"Alt+F4", [](QORF38& w, QLineEdit*) { w.windowHandle()->close(); }},
    };
    for (const auto& road : roads)
        for (const char* typed : {"4.5", "1.2.3"}) {
            SCOPED_TRACE(std::string(road.name) + ", the length " + typed);
            const bool refused = std::string(typed) == "1.2.3";
            CheckerProject q;
            twentyPipes(q);
            q.ui.host.replies = {MsgReply::OK};
            const long undo = q.s().undo.SnapshotSerial;
            QORF38 w(q.s());
            QLineEdit* length = typeInto(w, rec::Length, typed);
            road.take(w, length);
            QApplication::processEvents();
            EXPECT_EQ(w.isVisible(), refused);
            EXPECT_EQ(q.ui.host.messages.size(), refused ? 1u : 0u);
            EXPECT_EQ(q.s().undo.SnapshotSerial, refused ? undo : undo + 1);
            EXPECT_DOUBLE_EQ(q.n().PipeFloats(1, pf::HorizontalLength), refused ? 3.0 : 4.5);
            if (refused) {
                EXPECT_NE(q.ui.host.messages[0].text.find("\"1.2.3\" in the length"), std::string::npos)
                    << q.ui.host.messages[0].text;
                EXPECT_EQ(QApplication::focusWidget(), length);
                EXPECT_EQ(q.line(hl::FirstPipeLine), " 100 101 25 3 E 1 0");
            } else {
                EXPECT_EQ(q.s().sd[sdv::OperationLabel], "Amendments made in Form 2 part");
            }
        }
}

TEST_F(PipeRecordFormTest, KeysTypedIntoTheFields) {
    QORF38 w(p.s());
    w.show();
    w.et[rec::Length]->clear();
    QTest::keyClicks(w.et[rec::Length], "2,5 /x");
    // The blank enters as a grouping mark would, for the reader to judge.
    EXPECT_EQ(w.et[rec::Length]->text(), "2.5 ");
    w.et[rec::StartNode]->setText("0");
    w.et_LostFocus(0);
    EXPECT_EQ(w.et[rec::StartNode]->text(), "1");
    EXPECT_NE(w.et[rec::StartNode]->palette().color(QPalette::Text), QColor(Qt::black));
}

// A field refused as it is left is told again each time it is left after a
// key typed in it.
TEST_F(PipeRecordFormTest, ARefusedFieldTypedAgainIsToldAgain) {
    QORF38 w(p.s());
    w.show();
    QApplication::setActiveWindow(&w);
    QLineEdit* end = w.et[rec::EndNode];
    end->setFocus();
    end->selectAll();
    p.ui.host.replies = {MsgReply::OK, MsgReply::OK};
    QTest::keyClicks(end, "99999");
    QTest::keyClick(end, Qt::Key_Tab);
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_NE(p.ui.host.messages[0].text.find("the end node"), std::string::npos) << p.ui.host.messages[0].text;
    ASSERT_EQ(QApplication::focusWidget(), end);
    QTest::keyClick(end, Qt::Key_End);
    QTest::keyClicks(end, "9");
    QTest::keyClick(end, Qt::Key_Tab);
    EXPECT_EQ(p.ui.host.messages.size(), 2u);
    EXPECT_EQ(QApplication::focusWidget(), end);
    EXPECT_EQ(p.line(hl::FirstPipeLine), " 100 101 25 3 E 1 0");
}

// Each button that writes the record reads its fields first, left or not: a
// number beyond its field is told and nothing is written or committed. An
// added record without a direction is dropped as ever, whatever it holds.
TEST_F(PipeRecordFormTest, TheButtonsReadTheFieldsTheyWrite) {
    const long undoBefore = p.s().undo.SnapshotSerial;
    for (const char* button : {"Command3", "Command7", "Command9"}) {
        SCOPED_TRACE(button);
        QORF38 w(p.s());
        w.et[rec::EndNode]->setText("99999");
        p.ui.host.clear();
        p.ui.host.replies = {MsgReply::OK};
        w.findChild<QPushButton*>(button)->click();
        ASSERT_EQ(p.ui.host.messages.size(), 1u);
        EXPECT_NE(p.ui.host.messages[0].text.find("\"99999\" in the end node"), std::string::npos);
        EXPECT_EQ(p.s().IntVars[iv::ListPipe], 1);
        EXPECT_EQ(p.s().IntVars[iv::ListAddMode], 0);
        EXPECT_EQ(p.s().IntVars[iv::PipeCount], 20);
        EXPECT_EQ(p.line(hl::FirstPipeLine), " 100 101 25 3 E 1 0");
        EXPECT_EQ(p.s().undo.SnapshotSerial, undoBefore);
        EXPECT_EQ(w.et[rec::EndNode]->text(), "99999");
        w.et[rec::EndNode]->setText("101");
    }

    QORF38 w(p.s());
    w.Command7->click();
    w.et[rec::StartNode]->setText("120");
    w.et[rec::EndNode]->setText("99999");
    p.ui.host.clear();
    w.Command9->click();
    EXPECT_TRUE(p.ui.host.messages.empty()) << p.ui.host.messages.front().text;
    EXPECT_EQ(p.s().IntVars[iv::PipeCount], 20);
    EXPECT_EQ(p.line(39), "' a closing comment");
    EXPECT_EQ(p.s().undo.SnapshotSerial, undoBefore);
}

// The length field at its edges: held to 0.01 .. 999.99 as it is left, in
// light red where it was changed, and written so.
TEST_F(PipeRecordFormTest, TheLengthIsHeldToItsRangeAtItsEdges) {
    const struct {
        const char* typed;
        const char* shown;
        bool red;
    } cases[] = {{"40000", "999.990", true},
                 {"1000", "999.990", true},
                 {"999.99", "999.990", false},
                 {"0.01", "0.010", false},
                 {"0.005", "0.010", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QORF38 w(p.s());
        w.show();
        QApplication::setActiveWindow(&w);
        QLineEdit* length = w.et[rec::Length];
        length->setFocus();
        length->selectAll();
        QTest::keyClicks(length, c.typed);
        QTest::keyClick(length, Qt::Key_Tab);
        EXPECT_EQ(length->text().toStdString(), c.shown);
        EXPECT_EQ(length->palette().color(QPalette::Text) != QColor(Qt::black), c.red);
        w.Command3->click();
        EXPECT_EQ(p.line(hl::FirstPipeLine), std::string(" 100  101  25 ") + std::string(7 - std::strlen(c.shown), ' ') +
                                                 c.shown + " E           1  0");
        w.Command9->click();
    }
}

// The search reply is read as a number and rounded: "12.6" finds the pipe
// that ends at 13.
TEST_F(PipeRecordFormTest, TheSearchRoundsTheReply) {
    p.putLine(23, "  11   12  25   3.000 E           1  0"); // pipe 5
    p.putLine(24, "  12   13  25   3.000 E           1  0"); // pipe 6
    const struct {
        const char* reply;
        int pipe;
    } cases[] = {{"12.6", 6}, {"12,6", 6}, {"12.4", 5}, {"13", 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        QORF38 w(p.s());
        p.ui.host.inputs = {std::string(c.reply)};
        w.Command8->click();
        EXPECT_EQ(p.s().IntVars[iv::ListPipe], c.pipe);
        EXPECT_TRUE(p.ui.host.messages.empty());
    }
}

// The record form on Example1, a generated network and a project without a
// pipe: a record amended, a record added at the last pipe's end (or the first
// pipe of the network), each committed as the form closes; the check says
// nothing of the lines it wrote.
TEST(PipeRecordFormWalk, EveryAmendmentAndAdditionPassesTheCheck) {
    const struct Case {
        const char* what;
        int next;                          // Next pressed before the change
        std::vector<std::pair<int, const char*>> fields; // typed over the record shown
        bool add;                          // a new record, its start the last pipe's end
        int pipes;                         // pipes added
        std::vector<std::string> chosen = {}; // what the user's choice may earn
    } cases[] = {
        // A length may open the loop, whose closing pipe the check then turns.
        {"the third pipe's length", 2, {{rec::Length, "5.5"}}, false, 0, {"[Error 9]", "[Error 15]"}},
        {"the first pipe's size and elbows", 0, {{rec::Size, "150"}, {rec::AddedElbows, "2"}}, false, 0},
        {"a pipe added with a head", 0,
         {{rec::EndNode, "9000"}, {rec::Size, "25"}, {rec::Length, "2.5"}, {rec::Direction, "D"},
          {rec::PipeType, "1"}, {rec::ValveType, "0"}, {rec::HeadCode, "1"}, {rec::HeadArea, "9"}},
         true, 1},
        {"a pipe added rising", 0,
         {{rec::EndNode, "9001"}, {rec::Size, "25"}, {rec::Length, "1"}, {rec::Direction, "U"}, {rec::PipeType, "1"},
          {rec::ValveType, "0"}},
         true, 1},
    };
    for (StartingProject kind : {StartingProject::Example1, StartingProject::Generated, StartingProject::NoPipes,
                                     StartingProject::WithoutEnd})
        for (const Case& c : cases) {
            CheckerProject p;
            openStartingProject(p, kind);
            Session& s = p.s();
            const int pipes = s.IntVars[iv::PipeCount];
            if (!c.add && pipes == 0) continue; // no record to amend
            SCOPED_TRACE(std::string(startingProjectName(kind)) + ": " + c.what);
            s.sd[sdv::ProjectFilePath] = "/jobs/site.QOR";
            p.ui.host.allowUnscripted = true;
            const auto before = s.ProjectLines;
            QORF38 w(s);
            w.show();
            QApplication::setActiveWindow(&w);
            for (int k = 0; k < c.next; ++k) QTest::mouseClick(w.Command3, Qt::LeftButton);
            if (c.add) {
                QTest::mouseClick(w.Command7, Qt::LeftButton);
                const int start = pipes > 0 ? s.net.PipeInts(pipes, pi::EndNode) : 1;
                w.et[rec::StartNode]->setText(QString::number(start));
            }
            for (const auto& [field, text] : c.fields) {
                w.et[std::size_t(field)]->setFocus();
                w.et[std::size_t(field)]->selectAll();
                QTest::keyClicks(w.et[std::size_t(field)], text);
            }
            // Stepping on, or Add again, writes the record; Cancel commits the opening.
            QTest::mouseClick(c.add ? w.Command7 : w.Command3, Qt::LeftButton);
            QTest::mouseClick(w.Command9, Qt::LeftButton);
            EXPECT_FALSE(w.isVisible());
            EXPECT_NE(s.ProjectLines, before) << "nothing written";
            EXPECT_EQ(wordBeyond(p, c.chosen), "");
            EXPECT_TRUE(p.ui.host.messages.empty()) << p.ui.host.messages.front().text;
            EXPECT_TRUE(checksWithoutAWord(p, c.chosen));
            EXPECT_EQ(s.IntVars[iv::PipeCount], pipes + c.pipes);
        }
}

// The direction the program writes is longer than the form's ten
// characters where an angle carries a slope. A record whose size is typed
// over, written back as Cancel keeps the amendment, keeps the direction the
// user did not touch as it stood: no node moves, neither as the form
// commits nor when the project is saved and opened again. A steep pipe
// before a climb going on its way measures the climb from its foot, the two
// slopes making 90 degrees: "@29.48" cut to "@29." would break that.
TEST(PipeRecordFormDirections, ADirectionTheUserDidNotTouchIsWrittenBackAsItWas) {
    const struct {
        const char* what;
        std::vector<std::string> lines;
        int pipe; // the record amended
        const char* direction;
    } cases[] = {
        {"an angle with a steep slope",
         {"    1   10  100    2.000 N       1   0", "   10   20   50    2.000 *150.9@85.47 1   0   1   9.000"}, 2,
         "*150.9@85.47"},
        {"a climb going on from a steep pipe's foot",
         {"    1  200  100    2.000 N       1   0", "  200  215   50    2.000 *268.0@60.52 1   0",
          "  215  225   50    2.000 *268.0@29.48 1   0   1   9.000"},
         3, "*268.0@29.48"},
        {"the shortest angle a full check writes", {"    1   10  100    2.000 N       1   0",
          "   10   20   50   50.000 *123.45679@-0.004 1   0   1   9.000"}, 2, "*123.45679@-0.004"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CheckerProject p;
        openStartingProject(p, StartingProject::NoPipes);
        p.lines(c.lines);
        ASSERT_TRUE(p.check(CheckMode::Full));
        Session& s = p.s();
        const NodeAt before = nodesAt(s);
        p.ui.host.clear();
        p.ui.host.allowUnscripted = false;
        QORF38 w(s);
        w.show();
        QApplication::setActiveWindow(&w);
        for (int k = 1; k < c.pipe; ++k) QTest::mouseClick(w.Command3, Qt::LeftButton);
        ASSERT_EQ(w.et[rec::Direction]->text().toStdString(), c.direction);
        typeInto(w, rec::Size, "25");
        QTest::mouseClick(w.Command9, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(p.ui.host.messages.empty()) << p.ui.host.messages.front().text;
        const std::string line = p.line(hl::FirstPipeLine + c.pipe - 1);
        LineTokens tokens(line);
        for (int i = 0; i < 4; ++i) tokens.next();
        EXPECT_EQ(tokens.next(), c.direction) << line;
        EXPECT_EQ(s.net.PipeInts(c.pipe, pi::NominalSize), 25);
        EXPECT_EQ(movedNode(before, nodesAt(s)), "") << "committed";
        EXPECT_TRUE(p.shown.empty()) << p.shown.front().problem;
        ProjectFileImage image;
        ASSERT_EQ(parseProjectFile(projectFileText(s, 3), image), ReadProblem::None);
        takeInProjectFile(s, s.sd[sdv::ProjectFilePath], image, false);
        ASSERT_TRUE(p.check(CheckMode::Full));
        EXPECT_EQ(movedNode(before, nodesAt(s)), "") << "saved and opened again";
    }
}

// A direction typed into the form is written whole, however long; one that
// cannot stand in the line as typed (left empty, the pipe type would be read
// as the direction) is refused there, saying why, and nothing is written:
// the record stays as typed, the direction field takes the focus.
TEST_F(PipeRecordFormTest, ATypedDirectionIsWrittenWholeOrRefused) {
    QORF38 w(p.s());
    QLineEdit* direction = typeInto(w, rec::Direction, "*150.9@85.47");
    QTest::mouseClick(w.Command3, Qt::LeftButton);
    EXPECT_EQ(p.line(hl::FirstPipeLine), " 100  101  25   3.000 *150.9@85.47  1  0");

    const std::string second = p.line(hl::FirstPipeLine + 1);
    typeInto(w, rec::Length, "4.5");
    direction->setFocus();
    direction->selectAll();
    QTest::keyClick(direction, Qt::Key_Delete);
    ASSERT_EQ(direction->text(), "");
    p.ui.host.replies = {MsgReply::OK};
    QTest::mouseClick(w.Command9, Qt::LeftButton);
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_EQ(p.ui.host.messages[0].text,
              "The direction is empty: the pipe line would read the pipe type in its place.\r\n"
              "Nothing has been written.");
    EXPECT_EQ(p.ui.host.messages[0].title, "Pipe record");
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(direction->hasFocus());
    EXPECT_EQ(w.et[rec::Length]->text(), "4.500");
    EXPECT_EQ(p.line(hl::FirstPipeLine + 1), second);

    QTest::keyClicks(direction, "N");
    QTest::mouseClick(w.Command9, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(p.line(hl::FirstPipeLine + 1), " 101  102  25   4.500 N           1  0");
}

} // namespace
} // namespace qor::test

namespace qor::test {
namespace {

// A record the kept-runs check refuses, as the user meets it: typed in and
// written by Next, told under the form's title, the lines put back and the
// form showing the record as it stands. Nothing was changed, so the project
// asks for no save, its results stand, and Cancel records no undo step.
TEST(PipeRecordFormKeptRuns, ARecordThatWouldMoveANodeIsToldAndChangesNothing) {
    // Node 20 lies 0.2 mm north of node 30, the loop closed onto it by 30-20:
    // renumbered in 10-20 alone, the loop would open and no line is short
    // enough to keep node 20 where it is.
    const std::vector<std::string> nearLoop = {"1 10 80 2.000 N", "10 20 50 3.000 *89.996180", "10 30 50 3.000 E",
                                               "30 20 50 0.010 U 1 0"};
    // Under "+WR", a drop appended after the last pipe's long rise moves the
    // rise's end, and no length of its line keeps it.
    const std::vector<std::string> longRise = {"    1   10  100    2.000 N       1   0",
                                               "   10   20   50    2.000 W@-68.00 1   0",
                                               "   10   30   50  999.500 E@22.00 1   0   1   9.000"};
    const struct {
        const char* what;
        const std::vector<std::string>* lines;
        const char* tags;
        int shown;                                        // the record amended; 0: one added
        std::vector<std::pair<int, const char*>> typed;
        const char* told;
    } cases[] = {
        {"a loop's partner given another end node", &nearLoop, "", 2, {{rec::EndNode, "25"}},
         "Pipe 30 to 20 closes a loop onto node 20, which lies less than 0.01 m from node 30: with the loop opened, "
         "no pipe line is short enough to keep it where it is.\r\nNothing has been changed."},
        {"a drop added after the long rise", &longRise, " +WR", 0,
         {{rec::StartNode, "20"}, {rec::EndNode, "8502"}, {rec::Size, "50"}, {rec::Length, "2"},
          {rec::Direction, "W@-68.00"}, {rec::PipeType, "1"}, {rec::ValveType, "0"}},
         "Pipe 10 to 30 would be read at another place: the slope rules measure it with the pipe line before or "
         "after it, which this change alters, and no length of its line keeps node 30 where it is.\r\n"
         "Nothing has been changed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CheckerProject p;
        openStartingProject(p, StartingProject::NoPipes);
        Session& s = p.s();
        p.lines(*c.lines);
        setHeader(s, hl::InstallationNumbers, s.ProjectLines[hl::InstallationNumbers] + c.tags);
        ASSERT_TRUE(p.check(CheckMode::Full));
        ASSERT_EQ(wordBeyond(p), "");
        startUndoHistory(s.undo);
        recordProjectStart(s, "Opened");
        // As a save, then a calculation, leave it.
        s.IntVars[iv::DataChanged] = 0;
        s.IntVars[iv::SaveWithoutPrompt] = 1;
        s.IntVars[iv::CalcState] = 3;
        s.sd[sdv::ProjectFilePath] = "/jobs/site.QOR";
        const std::vector<std::string> lines = pipeLines(s);
        const int last = s.IntVars[iv::LastProjectLine], pipes = s.IntVars[iv::PipeCount];
        const long undo = s.undo.SnapshotSerial;
        p.ui.host.clear();
        p.ui.host.allowUnscripted = false;
        p.ui.host.replies = {MsgReply::OK};

        QORF38 w(s);
        w.show();
        QApplication::setActiveWindow(&w);
        if (c.shown > 0) {
            for (int k = 1; k < c.shown; ++k) QTest::mouseClick(w.Command3, Qt::LeftButton);
        } else {
            QTest::mouseClick(w.Command7, Qt::LeftButton);
        }
        const QString title = w.windowTitle();
        for (const auto& [field, text] : c.typed) typeInto(w, field, text);
        QTest::mouseClick(w.Command3, Qt::LeftButton);

        ASSERT_EQ(p.ui.host.messages.size(), 1u);
        const MessageRequest& m = p.ui.host.messages[0];
        EXPECT_EQ(m.text, c.told);
        EXPECT_EQ(m.title, "Pipe record");
        EXPECT_EQ(m.buttons, MsgButtons::OK);
        EXPECT_EQ(m.icon, MsgIcon::Exclamation);
        EXPECT_EQ(pipeLines(s), lines);
        EXPECT_EQ(s.IntVars[iv::LastProjectLine], last);
        EXPECT_EQ(s.IntVars[iv::PipeCount], pipes);
        EXPECT_EQ(s.IntVars[iv::DataChanged], 0);
        EXPECT_EQ(s.IntVars[iv::SaveWithoutPrompt], 1);
        EXPECT_EQ(s.IntVars[iv::CalcState], 3);
        if (c.shown > 0) {
            // The refused record is shown again as its line stands.
            EXPECT_EQ(w.windowTitle(), title);
            EXPECT_EQ(w.et[rec::EndNode]->text().toStdString(), recordFieldsOfLine(lines[std::size_t(c.shown - 1)])[rec::EndNode]);
        }

        QTest::mouseClick(w.Command9, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(p.ui.host.messages.size(), 1u);
        EXPECT_EQ(s.undo.SnapshotSerial, undo) << s.sd[sdv::OperationLabel];
        EXPECT_EQ(pipeLines(s), lines);
        EXPECT_EQ(s.IntVars[iv::PipeCount], pipes);
        EXPECT_EQ(s.IntVars[iv::DataChanged], 0);
        EXPECT_EQ(s.IntVars[iv::CalcState], 3);
    }
}

} // namespace
} // namespace qor::test
