// A note on the nodes / pipes page that begins as the end line does ("end
// of cross main", "End300", "end") is no end: by every road into the page,
// and by F4's replace, Apply keeps every pipe line after it and the check
// names the note; Add pipe, Type, Repeat and Break keep it and every pipe,
// and the project saved by Save (Ctrl+S) reads back with every line.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "checker/checker.h"
#include "checker/pipe_line.h"
#include "checker/ui/qorf04.h"
#include "main_window_fixture.h"
#include "pipedialogs/ui/frm_add_pipe.h"
#include "pipedialogs/ui/frm_break_command.h"
#include "pipedialogs/ui/qorf31.h"
#include "pipedialogs/ui/qorf34.h"
#include "platform/text.h"
#include "projectdata/ui/qorf02.h"
#include "projectfiles/project_reader.h"
#include "support/ui/entry_roads.h"

namespace qor::test {
namespace {

struct EndLine : MainWindowCommandsFixture {
    std::string path;
    std::vector<std::string> problems; // every warning the check showed
    void SetUp() override {
        MainWindowCommandsFixture::SetUp();
        ui.host.allowUnscripted = true;
        s.hosts.warningDialog = [this](Session& x) {
            problems.push_back(x.sd[sdv::WarningProblem]);
            QORF04::showWarning(x);
        };
        w->show();
        QApplication::setActiveWindow(w.get());
    }
    void openExample1() {
        const std::filesystem::path job = jobs / "Example1.QOR";
        std::filesystem::copy_file(std::filesystem::path(QOR_SOURCE_DIR) / "data" / "examples" / "Example1.QOR", job,
                                   std::filesystem::copy_options::overwrite_existing);
        path = job.string();
        ASSERT_TRUE(readin(s, path));
        checkPrjData(s, CheckMode::Full);
        ASSERT_EQ(s.IntVars[iv::PipeCount], 22);
        problems.clear();
    }
    // Edit > Project Data, the nodes / pipes page edited, Apply: the window
    // as its command opens it, and the check that follows it.
    void editPage(const std::function<void(QORF02&, QPlainTextEdit*)>& edit) {
        bool applied = false;
        modal.expect("QORF02", [&](QDialog& d) {
            auto& q = static_cast<QORF02&>(d);
            q.SSTab1->setCurrentIndex(QORF02::TabPage1);
            edit(q, q.Text[0]);
            QTest::mouseClick(q.cmdApply, Qt::LeftButton);
            applied = q.applied();
        });
        w->click("Fedit");
        EXPECT_FALSE(modal.pending());
        EXPECT_TRUE(applied);
    }
    int pipes() const { return s.IntVars[iv::PipeCount]; }
    int rowEndingAt(int node) const {
        for (int r = 1; r <= pipes(); ++r)
            if (s.net.PipeInts(r, pi::EndNode) == node) return r;
        return 0;
    }
    // The lines the check names as no pipe line.
    std::vector<std::string> notes() const {
        std::vector<std::string> out;
        for (int i = hl::FirstPipeLine; i <= s.IntVars[iv::LastProjectLine]; ++i)
            if (pipeLineKind(s.ProjectLines[std::size_t(i)]) == LineKind::NotAPipe)
                out.push_back(Trim(s.ProjectLines[std::size_t(i)]));
        return out;
    }
    bool endsWithTheEndLine() const {
        return s.ProjectLines[std::size_t(s.IntVars[iv::LastProjectLine])] == "END";
    }
    // The warning names the line by its text (its start, when long).
    bool named(const std::string& line) const {
        const std::string text = line.size() > 40 ? line.substr(0, 40) + "..." : line;
        for (const std::string& p : problems)
            if (p.find("is given as \"" + text + "\", which is neither a pipe line, a comment nor the end line") !=
                std::string::npos)
                return true;
        return false;
    }
};

// Add pipe from node 60, Type a pipe at its end, Repeat the range 400-430
// onto that, Break pipe 60-400: each adds its pipes and keeps the note;
// then Ctrl+S, and the file read back holds every line.
void commandsThenSave(EndLine& f, const std::vector<std::string>& notes) {
    Session& s = f.s;
    {
        SCOPED_TRACE("Add pipe");
        const int before = f.pipes();
        s.IntVars[iv::SelectedPipe] = f.rowEndingAt(60);
        s.IntVars[iv::CommandMode] = 1;
        frmAddPipe d(s, f.w.get());
        d.show();
        d.et[et::EndNode]->setText("700");
        d.et[et::Length]->setText("2");
        d.cmdAddPipe->click();
        ASSERT_EQ(d.lastResult().outcome, AddPipeOutcome::Added);
        EXPECT_EQ(f.pipes(), before + 1);
        EXPECT_EQ(f.notes(), notes);
        EXPECT_TRUE(f.endsWithTheEndLine());
    }
    {
        SCOPED_TRACE("Type a pipe");
        const int before = f.pipes();
        s.IntVars[iv::SelectedPipe] = f.rowEndingAt(700);
        QORF34 d(s, f.w.get());
        d.show();
        QTest::keyClicks(d.Text1, "710 50 2 N 1 0");
        QTest::keyClick(d.Text1, Qt::Key_Return);
        ASSERT_EQ(d.lastOutcome(), TypePipeOutcome::Added);
        EXPECT_EQ(f.pipes(), before + 1);
        EXPECT_EQ(f.notes(), notes);
        EXPECT_TRUE(f.endsWithTheEndLine());
    }
    {
        SCOPED_TRACE("Repeat");
        const int before = f.pipes();
        QORF31 d(s, f.w.get());
        d.show();
        QTest::keyClicks(d.Text1, "400");
        QTest::keyClicks(d.Text2, "430");
        QTest::keyClicks(d.Text4, "710");
        d.cmdCopy->click();
        ASSERT_EQ(d.lastOutcome(), RepeatOutcome::Copied);
        EXPECT_EQ(f.pipes(), before + 3);
        EXPECT_EQ(f.notes(), notes);
        EXPECT_TRUE(f.endsWithTheEndLine());
    }
    {
        SCOPED_TRACE("Break");
        const int before = f.pipes();
        s.IntVars[iv::SelectedPipe] = f.rowEndingAt(400);
        frmBreakCommand d(s, f.w.get());
        d.show();
        d.tb[breaktb::NewNode]->setText("800");
        d.txtPipeLength->setText("0.5");
        d.cmbBreak->click();
        ASSERT_EQ(d.lastOutcome(), BreakOutcome::Broken);
        EXPECT_EQ(f.pipes(), before + 1);
        EXPECT_EQ(f.notes(), notes);
        EXPECT_TRUE(f.endsWithTheEndLine());
    }
    SCOPED_TRACE("Ctrl+S");
    std::vector<std::string> kept;
    for (int i = hl::FirstPipeLine; i <= s.IntVars[iv::LastProjectLine]; ++i)
        if (!Trim(s.ProjectLines[std::size_t(i)]).empty()) kept.push_back(Trim(s.ProjectLines[std::size_t(i)]));
    const int pipesSaved = f.pipes();
    f.ui.host.clear();
    f.w->click("Fsav");
    EXPECT_EQ(s.IntVars[iv::DataChanged], 0) << (f.ui.host.messages.empty() ? "" : f.ui.host.messages[0].text);
    ASSERT_TRUE(readin(s, f.path));
    std::vector<std::string> read;
    for (int i = hl::FirstPipeLine; i <= s.IntVars[iv::LastProjectLine]; ++i) read.push_back(s.ProjectLines[std::size_t(i)]);
    EXPECT_EQ(read, kept) << "every line saved reads back";
    f.problems.clear();
    checkPrjData(s, CheckMode::Full);
    EXPECT_EQ(f.pipes(), pipesSaved);
    for (const std::string& note : notes) EXPECT_TRUE(f.named(note)) << note << " named again";
}

TEST_F(EndLine, ANoteBeginningAsTheEndKeepsEveryPipeByEveryRoadIntoThePage) {
    const struct {
        const char* note;
        bool kept; // a line of the user's, else the end line, which Apply writes itself
    } cases[] = {{"end of cross main", true}, {"End300", true}, {"end", true}, {"END", false}};
    const PageRoad roads[] = {PageRoad::Typed, PageRoad::CtrlV, PageRoad::ToolInsert};
    int runs = 0;
    for (const auto& c : cases) {
        for (PageRoad road : roads) {
            SCOPED_TRACE(std::string(c.note) + ", " + pageRoadName(road));
            openExample1();
            editPage([&](QORF02&, QPlainTextEdit* page) {
                // After the sixth pipe line, 50-60.
                QTextCursor at(page->document()->findBlockByNumber(5));
                ASSERT_TRUE(at.block().text().simplified().startsWith("50 60 ")) << at.block().text().toStdString();
                at.movePosition(QTextCursor::EndOfBlock);
                page->setTextCursor(at);
                enterIntoPage(page, "\n" + QString::fromLatin1(c.note), road);
                ASSERT_EQ(page->document()->findBlockByNumber(6).text(), c.note) << page->toPlainText().toStdString();
                ASSERT_TRUE(page->document()->findBlockByNumber(7).text().simplified().startsWith("30 100 "));
            });

            EXPECT_EQ(pipes(), 22) << "every pipe line after the note is read";
            EXPECT_TRUE(endsWithTheEndLine());
            const std::vector<std::string> notes =
                c.kept ? std::vector<std::string>{Trim(withErrorMarker(c.note))} : std::vector<std::string>{};
            EXPECT_EQ(this->notes(), notes);
            if (c.kept) {
                EXPECT_TRUE(named(c.note)) << (problems.empty() ? "nothing said" : problems[0]);
            }
            commandsThenSave(*this, notes);
            ++runs;
        }
    }
    EXPECT_EQ(runs, 12);
}

// F4 replacing "50  300" by "End300" turns pipe 50-300 into a note: it is
// named, and the pipes after it are read.
TEST_F(EndLine, AReplacementThatMakesANoteOfAPipeLineKeepsThePipesAfterIt) {
    openExample1();
    const std::string note = "End300  40   1.500 E           1  0   1  9.000";
    editPage([&](QORF02&, QPlainTextEdit* page) {
        page->moveCursor(QTextCursor::Start);
        modal.expect("QORF25", [](QDialog& r) {
            auto& box = static_cast<QORF25&>(r);
            QTest::keyClicks(box.Text1, "50  300");
            QTest::keyClicks(box.Text2, "End300");
            box.Command1->click();
        });
        QTest::keyRelease(page, Qt::Key_F4);
        ASSERT_TRUE(page->toPlainText().contains(QString::fromStdString("\n  " + note + "\n")))
            << page->toPlainText().toStdString();
    });

    EXPECT_EQ(pipes(), 21) << "only the line made a note is no pipe";
    EXPECT_TRUE(named(note)) << (problems.empty() ? "nothing said" : problems[0]);
    EXPECT_NE(rowEndingAt(430), 0) << "the last pipe line is read";
    const std::vector<std::string> notes{Trim(withErrorMarker(note))};
    EXPECT_EQ(this->notes(), notes);
    commandsThenSave(*this, notes);
}

} // namespace
} // namespace qor::test
