// The project data window: its tabs and fields, typing, the Issue button,
// find and replace on a page, Apply and Cancel, and the main window's command.
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "calculation/calculate_command.h"
#include "calculation/ui/frm_calc_summary.h"
#include "checker/checker.h"
#include "checker/project_end.h"
#include "core/ini_file.h"
#include "core/last_state.h"
#include "projectfiles/project_reader.h"
#include "support/recording_print_host.h"
#include "core/format.h"
#include "core/head_code_record.h"
#include "core/ui/last_trap.h"
#include "platform/ui/qor_application.h"
#include "mainwindow/ui/qorf03.h"
#include "platform/text_encoding.h"
#include "platform/ui/qt_text.h"
#include "projectdata/ui/qorf02.h"
#include "support/ui/entry_roads.h"
#include "support/ui/on_screen.h"
#include "support/ui/real_message_boxes.h"
#include "support/ui/scripted_modal_host.h"
#include "projectdata_fixture.h"
#include "support/user_locale.h"
#include "support/ui/screenshots.h"

namespace qor::test {
namespace {

const std::vector<std::string> Pipes = {"1   10   80    3.000 E       1   0   0",
                                        "10   20   65    4.500 N       1   0   0 DD",
                                        "20   30   25    3.000 E       1   0   1   12.000 DD",
                                        "20   40   25    3.000 W       1   0   1   12.000 DD 7.5"};

struct Qorf02 : ProjectDataFixture {
    Qorf02() { modal.attach(s); }
    ScriptedModalHost modal;
    std::unique_ptr<QORF02> w;
    void open() {
        w = std::make_unique<QORF02>(s);
        w->Form_Load();
    }
    void openShown() {
        open();
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    QLineEdit* edit(int field) { return w->pcombo[std::size_t(field)]->lineEdit(); }
    // Runs f on the next modal dialog the session runs, which must be the
    // one named.
    template <class F>
    void onNextModal(const std::string& name, F f) {
        modal.expect(name, [f](QDialog& d) { f(&d); });
    }
    // Example1 copied into a folder of its own under the jobs folder, the
    // shipped last-state file in the program folder.
    std::filesystem::path example1(const std::string& folderName) {
        namespace fs = std::filesystem;
        const fs::path source = QOR_SOURCE_DIR;
        const fs::path folder = jobs / folderName;
        fs::create_directories(folder);
        const fs::path job = folder / "Example1.QOR";
        fs::copy_file(source / "data" / "examples" / "Example1.QOR", job);
        fs::copy_file(source / "data" / "firstrun" / "qorlast.txt", prog / "qorlast.txt",
                      fs::copy_options::overwrite_existing);
        return job;
    }
    void project4() {
        project(Pipes);
        supplies({"None", "Town main", "Pump B"});
        s.HeadCodeTable[1] = "01 15.0  80.00   0.50 STD1        /jobs/a.QOR";
        s.HeadCodeTable[2] = "02 20.0 115.00   0.35 STD2";
        s.IntVars[iv::HeadCodeCount] = 2;
    }
};

TEST_F(Qorf02, TabsFieldsAndButtons) {
    project4();
    open();
    EXPECT_EQ(w->windowTitle(), "QOR - Project and Design Area Information - ");
    const char* tabs[] = {"&Project data", "Water supply", "&Design area", "&Head codes",
                          "&Nodes / pipes", "N/P2", "N/P3", "N/P4"};
    ASSERT_EQ(w->SSTab1->count(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(w->SSTab1->tabText(i), tabs[i]);
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_TRUE(w->SSTab1->isTabVisible(4));
    for (int i = 5; i < 8; ++i) EXPECT_FALSE(w->SSTab1->isTabVisible(i)) << i;
    EXPECT_TRUE(w->SSTab1->isTabEnabled(4));

    for (int i = 0; i < HeaderFieldCount; ++i) {
        EXPECT_EQ(w->findChild<QComboBox*>(QString("pcombo(%1)").arg(i)), w->pcombo[std::size_t(i)]);
        EXPECT_EQ(w->pcombo[std::size_t(i)]->currentText().toStdString(), line(headerLineOfField(i))) << i;
    }
    EXPECT_EQ(w->wtext[wt::Comments]->text(), "Checked");
    EXPECT_EQ(w->findChild<QLineEdit*>("wtext(22)"), w->wtext[wt::Comments]);
    for (const char* b : {"cmdApply", "cmdCancel", "cmdHelp", "cmdPrint", "cmdDWF", "cmdOptions", "cmdIssue",
                          "cmdPumpAdd", "cmbPumpEdit", "cmbPumpSave", "cmdAddHeadCode", "cmdSaveHeadCode", "cmdEdit",
                          "cmdSave", "cmdLoad", "cmdCompact"})
        EXPECT_NE(w->findChild<QPushButton*>(b), nullptr) << b;
    EXPECT_EQ(w->Text[0]->toPlainText().toStdString(), Pipes[0] + "\n" + Pipes[1] + "\n" + Pipes[2] + "\n" + Pipes[3] + "\n");
    EXPECT_EQ(w->pageHeading[3]->text(), "Start End  mm  Length Direction  PT VT HC  Area  Options");
    EXPECT_EQ(w->lstHeadCodes->count(), 2);
    EXPECT_EQ(w->wtext[wt::Orifice]->text(), "15.0");
    EXPECT_EQ(w->lstPumpList->count(), 3);
    EXPECT_EQ(w->lstPumpList->currentRow(), 1);
    EXPECT_EQ(w->wtext[wt::SupplyName]->text(), "Town main");
    EXPECT_FALSE(w->cmbPumpSave->isHidden());
    EXPECT_FALSE(w->cmbPumpSave->isEnabled());
    EXPECT_EQ(s.IntVars[iv::ProjectDataEdits], 0) << "filling the window is no edit";
}

TEST_F(Qorf02, TypingIntoTheNumericFields) {
    project4();
    openShown();
    w->pcombo[pf::DesignDensity]->setFocus();
    edit(pf::DesignDensity)->clear();
    QTest::keyClicks(edit(pf::DesignDensity), "12,5x/");
    EXPECT_EQ(edit(pf::DesignDensity)->text(), "12.5");
    w->pcombo[pf::DesignArea]->setFocus();
    EXPECT_EQ(edit(pf::DesignDensity)->text(), "12.50") << "leaving the field";

    edit(pf::DesignArea)->clear();
    QTest::keyClicks(edit(pf::DesignArea), "2a16");
    EXPECT_EQ(edit(pf::DesignArea)->text(), "216");

    w->pcombo[pf::WeldedElbows]->setFocus();
    edit(pf::WeldedElbows)->clear();
    QTest::keyClicks(edit(pf::WeldedElbows), "0b65");
    EXPECT_EQ(edit(pf::WeldedElbows)->text(), "065");
    w->pcombo[pf::PipeDataFile]->setFocus();
    EXPECT_EQ(edit(pf::WeldedElbows)->text(), "65");

    // A decimal mark enters the whole-number fields too, never joining the
    // digits around it into another number: leaving writes the number whole.
    w->pcombo[pf::DesignArea]->setFocus();
    edit(pf::DesignArea)->clear();
    QTest::keyClicks(edit(pf::DesignArea), "21,6");
    EXPECT_EQ(edit(pf::DesignArea)->text(), "21.6");
    w->pcombo[pf::DesignDensity]->setFocus();
    EXPECT_EQ(edit(pf::DesignArea)->text(), "22");

    edit(pf::ProjectName)->clear();
    QTest::keyClicks(edit(pf::ProjectName), "Site 1,2");
    EXPECT_EQ(edit(pf::ProjectName)->text(), "Site 1.2");
    EXPECT_GT(s.IntVars[iv::ProjectDataEdits], 0);

    QTest::keyClicks(w->Text[0], "1,5");
    EXPECT_TRUE(w->Text[0]->toPlainText().startsWith("1.5"));
}

TEST_F(Qorf02, IssueButton) {
    project4();
    open();
    w->pcombo[pf::Issue]->setEditText("Issue 3 : 1 March 2024");
    ui.host.replies = {MsgReply::Yes};
    w->cmdIssue->click();
    ASSERT_EQ(ui.host.messages.size(), 1u);
    const std::string proposal = "Issue 4 : " + longDateFileText();
    EXPECT_EQ(ui.host.messages[0].title, "Auto Issue Number");
    EXPECT_EQ(ui.host.messages[0].text, "Do you with to use the Issue number and Date?   \r\n\r\n" + proposal);
    EXPECT_EQ(ui.host.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(w->pcombo[pf::Issue]->currentText().toStdString(), proposal);

    w->pcombo[pf::Issue]->setEditText("---");
    ui.host.clear();
    ui.host.replies = {MsgReply::No};
    w->cmdIssue->click();
    EXPECT_NE(ui.host.messages.at(0).text.find("Issue 1 : "), std::string::npos);
    EXPECT_EQ(w->pcombo[pf::Issue]->currentText(), "---");

    w->pcombo[pf::Issue]->setEditText("Rev B");
    ui.host.clear();
    w->cmdIssue->click();
    EXPECT_TRUE(ui.host.messages.empty());

    // An issue number no next one can follow is named, never an overflow.
    winhelp::LastTrapReports reports(s);
    const int untrapped = QorApplication::instance()->untrapped();
    const std::string digits(300, '9');
    w->pcombo[pf::Issue]->setEditText(QString::fromStdString("Issue " + digits + " : 1 March 2024"));
    ui.host.clear();
    w->cmdIssue->click();
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Number too large");
    // Quoted by its start and its end, as a long path is.
    const std::string quoted = digits.substr(0, 40) + "..." + digits.substr(240);
    EXPECT_EQ(ui.host.messages[0].text.rfind("The number \"" + quoted + "\" in the issue number is larger", 0), 0u)
        << ui.host.messages[0].text;
    EXPECT_EQ(w->pcombo[pf::Issue]->currentText().toStdString(), "Issue " + digits + " : 1 March 2024");
    EXPECT_EQ(QorApplication::instance()->untrapped(), untrapped);
}

// Under a Russian desktop the long date has letters a project file cannot
// keep: the Issue button proposes the date in the form the file holds, which
// Apply stores and the saved file keeps as proposed.
TEST_F(Qorf02, TheIssueDateProposedUnderARussianDesktopIsOneTheProjectFileHolds) {
    ScopedUserLocale russian("ru_RU.UTF-8");
    ASSERT_NE(longDateText(s), longDateFileText()) << "the desktop's own form has Cyrillic letters";
    project4();
    rememberAll();
    const auto path = titled();
    openShown();
    w->SSTab1->setCurrentIndex(QORF02::TabDesign);
    w->pcombo[pf::Issue]->setEditText("Issue 3 : 1 March 2024");
    ui.host.replies = {MsgReply::Yes};
    QTest::mouseClick(w->cmdIssue, Qt::LeftButton);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    const QString shown = w->pcombo[pf::Issue]->currentText();
    ASSERT_TRUE(shown.startsWith("Issue 4 : ")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QString::number(QDate::currentDate().year()))) << shown.toStdString();

    ui.host.clear();
    w->cmdApply->click();
    for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
    ASSERT_TRUE(w->applied());
    const std::string stored = line(hl::IssueText);
    EXPECT_EQ(qtFromCp1252(stored), shown);
    EXPECT_NE(readFile(path).find("\r\n" + stored + "\r\n"), std::string::npos);
}

// A page holding letters the project file cannot keep (pasted, not yet
// applied): Find selects what it found and Replace changes what was
// selected, whatever letters stand before them; the letters stay in the
// page until Apply names them.
TEST_F(Qorf02, FindAndReplaceOnAPageKeepTheirPlaceAfterLettersBeyondTheCodePage) {
    project4();
    openShown();
    w->SSTab1->setCurrentIndex(QORF02::TabPage1);
    QPlainTextEdit* page = w->Text[0];
    page->setFocus();
    page->moveCursor(QTextCursor::Start);
    const QString added = QString::fromUtf8("' Range 1 - \u0130\u00E7 hat \u8A2D\U0001F525\n");
    QApplication::clipboard()->setText(added);
    QTest::keyClick(page, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(page->toPlainText().startsWith(added));

    onNextModal("QORF24", [](QWidget* m) {
        auto* d = qobject_cast<QORF24*>(m);
        ASSERT_NE(d, nullptr);
        QTest::keyClicks(d->Text1, "DD");
        d->Command1->click();
    });
    QTest::keyRelease(page, Qt::Key_F2);
    EXPECT_EQ(page->textCursor().selectionStart(), page->toPlainText().indexOf("DD"));
    EXPECT_EQ(page->textCursor().selectedText(), "DD");

    // Replace within the second occurrence's line only.
    const QString before = page->toPlainText();
    const int second = int(before.indexOf("DD", before.indexOf("DD") + 1));
    QTextCursor c = page->textCursor();
    c.setPosition(second);
    c.setPosition(second + 2, QTextCursor::KeepAnchor);
    page->setTextCursor(c);
    onNextModal("QORF25", [](QWidget* m) {
        auto* d = qobject_cast<QORF25*>(m);
        ASSERT_NE(d, nullptr);
        QTest::keyClicks(d->Text1, "DD");
        QTest::keyClicks(d->Text2, "AE");
        d->Command1->click();
    });
    ui.host.clear();
    ui.host.replies = {MsgReply::OK};
    QTest::keyRelease(page, Qt::Key_F4);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, " 1 changes made");
    EXPECT_EQ(page->toPlainText(), QString(before).replace(second, 2, "AE"));

    ui.host.clear();
    w->cmdApply->click();
    EXPECT_FALSE(w->applied());
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_NE(ui.host.messages[0].text.find("Nodes / pipes: \u0130 \u8A2D \U0001F525\r\n"), std::string::npos)
        << ui.host.messages[0].text;
    EXPECT_TRUE(page->hasFocus());
    EXPECT_EQ(page->textCursor().selectedText(), QString::fromUtf8("\u0130"));
}

TEST_F(Qorf02, FindAndReplaceOnAPage) {
    project4();
    openShown();
    w->SSTab1->setCurrentIndex(QORF02::TabPage1);
    QPlainTextEdit* page = w->Text[0];
    page->setFocus();

    onNextModal("QORF24", [](QWidget* m) {
        auto* d = qobject_cast<QORF24*>(m);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Find what?");
        QTest::keyClicks(d->Text1, "DD");
        d->Command1->click();
    });
    QTest::keyRelease(page, Qt::Key_F2);
    EXPECT_EQ(s.sd[sdv::SearchText], "DD");
    const int first = page->toPlainText().indexOf("DD");
    EXPECT_EQ(page->textCursor().selectionStart(), first);
    EXPECT_EQ(page->textCursor().selectedText(), "DD");

    QTest::keyRelease(page, Qt::Key_F3);
    EXPECT_EQ(page->textCursor().selectionStart(), page->toPlainText().indexOf("DD", first + 1));
    QTest::keyRelease(page, Qt::Key_F3);
    ui.host.replies = {MsgReply::OK};
    QTest::keyRelease(page, Qt::Key_F3);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, "Find string was not in the rest of your data");
    EXPECT_EQ(page->textCursor().selectedText(), "DD");

    // Replace over the whole page: exactly the three occurrences change.
    page->moveCursor(QTextCursor::Start);
    const QString before = page->toPlainText();
    onNextModal("QORF25", [](QWidget* m) {
        auto* d = qobject_cast<QORF25*>(m);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Search / Replace");
        QTest::keyClicks(d->Text1, "DD");
        QTest::keyClicks(d->Text2, "AE");
        d->Command1->click();
    });
    ui.host.clear();
    ui.host.replies = {MsgReply::OK};
    const int edits = s.IntVars[iv::ProjectDataEdits];
    QTest::keyRelease(page, Qt::Key_F4);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, " 3 changes made");
    EXPECT_EQ(ui.host.messages[0].title, "'DD' replaced by 'AE'");
    EXPECT_EQ(page->toPlainText(), QString(before).replace("DD", "AE"));
    EXPECT_EQ(page->textCursor().position(), 0);
    EXPECT_GT(s.IntVars[iv::ProjectDataEdits], edits);

    // Closing the find dialog by its close box keeps the search text.
    onNextModal("QORF24", [](QWidget* m) { m->close(); });
    ui.host.clear();
    QTest::keyRelease(page, Qt::Key_F2);
    EXPECT_EQ(s.sd[sdv::SearchText], "DD");
    ASSERT_EQ(ui.host.messages.size(), 1u) << "the search runs with the text kept";
    EXPECT_EQ(ui.host.messages[0].text, "Find string was not in your data");

    // Cancel of the find dialog empties the search text; F3 then does nothing.
    onNextModal("QORF24", [](QWidget* m) { static_cast<QORF24*>(m)->Command2->click(); });
    ui.host.clear();
    QTest::keyRelease(page, Qt::Key_F2);
    EXPECT_EQ(s.sd[sdv::SearchText], "");
    QTest::keyRelease(page, Qt::Key_F3);
    EXPECT_TRUE(ui.host.messages.empty());
}

TEST_F(Qorf02, ApplyWritesTheProjectAndClosesTheWindow) {
    project4();
    rememberAll();
    const auto path = titled();
    open();
    w->pcombo[pf::ProjectName]->setEditText("  Site B ");
    w->Text[0]->moveCursor(QTextCursor::End);
    w->Text[0]->insertPlainText("30   50   25    2.000 S       1   0   1   12.000");
    w->cmdApply->click();
    EXPECT_TRUE(w->applied());
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_FALSE(w->cmdApply->isEnabled()) << "no second Apply";
    EXPECT_EQ(line(hl::ProjectName), "Site B");
    EXPECT_EQ(line(22), Pipes[3]);
    EXPECT_EQ(line(23), "30   50   25    2.000 S       1   0   1   12.000") << "the last line needs no line break";
    EXPECT_EQ(line(24), "END");
    EXPECT_EQ(s.IntVars[iv::DataChanged], 0);
    EXPECT_NE(readFile(path).find("Site B"), std::string::npos);
    EXPECT_EQ(services.viewModes, 1) << "the closing returns to view mode";
}

// A header line longer than a box usually takes (a page pasted into it, a
// file edited by hand) is shown whole, and Apply saves it whole: the window
// loses none of it.
TEST_F(Qorf02, ApplyKeepsALongHeaderLineWhole) {
    project4();
    const std::string name(1 << 20, 'N'), comments(40000, 'c');
    putLine(hl::ProjectName, name);
    putLine(hl::Comments, comments);
    const auto path = titled();
    open();
    EXPECT_EQ(w->pcombo[pf::ProjectName]->currentText().size(), name.size());
    EXPECT_EQ(w->wtext[wt::Comments]->text().size(), comments.size());
    w->pcombo[pf::AreaReference]->setEditText("Area B");
    w->cmdApply->click();
    ASSERT_TRUE(w->applied());
    EXPECT_EQ(line(hl::ProjectName), name);
    EXPECT_EQ(line(hl::Comments), comments);
    const std::string saved = readFile(path);
    EXPECT_NE(saved.find("\r\n" + name + "\r\n"), std::string::npos);
    EXPECT_NE(saved.find("\r\n" + comments + "\r\n"), std::string::npos);
}

// A field's list offers the remembered replies, yet what is typed stays as
// typed: "Riv" is not completed to the remembered "Riverside Warehouse", nor
// "Area" to "Area A", and Apply writes what was typed.
TEST_F(Qorf02, TypedTextIsNotCompletedFromTheRememberedReplies) {
    project4();
    rememberAll();
    titled();
    openShown();
    const struct {
        int field;
        const char* typed;
    } cases[] = {{pf::ProjectName, "Riv"}, {pf::AreaReference, "Area"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QComboBox* box = w->pcombo[std::size_t(c.field)];
        ASSERT_GE(box->findText(qtFromCp1252(line(headerLineOfField(c.field)))), 0) << "offered as a reply";
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, c.typed);
        EXPECT_EQ(box->currentText().toStdString(), c.typed);
    }
    w->cmdApply->click();
    EXPECT_EQ(line(hl::ProjectName), "Riv");
    EXPECT_EQ(line(hl::AreaReference), "Area");
}

// A qorjobs.dat that is no whole list of replies (cut short, binary data, or
// far larger than any list) is named with its fault as the window opens:
// the Design area tab offers nothing of it, and Apply leaves it as it is.
TEST_F(Qorf02, ADamagedRepliesFileIsNamedOffersNothingAndIsLeftAsItIs) {
    project4();
    titled();
    const std::string whole = "Started afresh\r\nPROJ=Riverside Warehouse\r\nISSU=Issue 1 : 14/03/2024\r\n";
    const struct {
        const char* what;
        std::string bytes;
        const char* told;
    } cases[] = {
        {"short of its last 6 bytes", whole.substr(0, whole.size() - 6), "ends inside its line 3"},
        {"binary data", whole + std::string("PROJ=\0\0\r\n", 9), "holds binary data in its line 4"},
        {"over 16 MB", whole + std::string(16u << 20, 'x') + "\r\n", "is larger than 16777216 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The window has read the whole file once this run; the damage
        // comes after.
        writeFile(repliesFile(), whole);
        open();
        w->cmdCancel->click();
        writeFile(repliesFile(), c.bytes);
        ui.host.clear();
        open();
        ASSERT_EQ(ui.host.messages.size(), 1u);
        const std::string& text = ui.host.messages[0].text;
        EXPECT_NE(text.find(repliesFile().string()), std::string::npos) << text;
        EXPECT_NE(text.find(c.told), std::string::npos) << text;
        EXPECT_NE(text.find("is not used"), std::string::npos) << text;
        w->SSTab1->setCurrentIndex(QORF02::TabDesign);
        QComboBox* issue = w->pcombo[pf::Issue];
        for (int i = 0; i < issue->count(); ++i)
            EXPECT_NE(issue->itemText(i).left(7), "Issue 1") << issue->itemText(i).toStdString();
        w->cmdApply->click();
        ASSERT_TRUE(w->applied());
        EXPECT_EQ(ui.host.messages.size(), 1u) << ui.host.messages.back().text;
        EXPECT_TRUE(readFile(repliesFile()) == c.bytes);
    }
}

// A remembered welded-elbows size, density or area that holds no number a
// field can take is named with its file and key as the window opens; Apply
// then goes on with the fields' own values and writes the file without it.
TEST_F(Qorf02, ARememberedNumberThatIsNoNumberIsNamedAndApplyGoesOn) {
    project4();
    titled();
    const std::string digits(1u << 20, '9');
    for (const char* key : {"WELD", "DENS", "AMAO"})
        for (const std::string& value :
             {std::string("1e999"), std::string("-1e999"), std::string("1e39"), std::string("-1e39"), std::string("NaN"),
              digits}) {
            SCOPED_TRACE(std::string(key) + "=" + value.substr(0, 8));
            writeFile(repliesFile(), "Started afresh\r\nDENS=5.00\r\n" + std::string(key) + "=" + value + "\r\n");
            ui.host.clear();
            open();
            ASSERT_EQ(ui.host.messages.size(), 1u);
            const std::string& text = ui.host.messages[0].text;
            EXPECT_NE(text.find(repliesFile().string()), std::string::npos) << text;
            EXPECT_NE(text.find("line 3: " + std::string(key) + "=" + value.substr(0, 5)), std::string::npos) << text;
            w->cmdApply->click();
            ASSERT_TRUE(w->applied());
            for (std::size_t m = 1; m < ui.host.messages.size(); ++m) ADD_FAILURE() << ui.host.messages[m].text;
            EXPECT_EQ(line(hl::WeldedElbowsFrom), "65");
            EXPECT_EQ(line(hl::DesignDensity), "5.00");
            EXPECT_EQ(line(hl::DesignArea), "216");
            const std::string kept = readFile(repliesFile());
            EXPECT_EQ(kept.find(std::string(key) + "=" + value), std::string::npos);
            EXPECT_EQ(kept.rfind("Started afresh\r\nDENS=5.00\r\n", 0), 0u);
        }
}

// Replies typed into qorjobs.dat by a Linux editor (UTF-8) are offered with
// the letters Windows-1252 has ("Halle Süd"); one holding a letter it has
// not is not offered, since the box would refuse it typed. Apply writes the
// file back with every letter it held.
TEST_F(Qorf02, RepliesSavedAsUtf8KeepEveryLetterThroughApply) {
    project4();
    titled();
    const std::string file = "Started afresh\r\nPROJ=Hala Łódź Północ\r\nADDR=ul. Piotrkowska 5, Łódź\r\n"
                             "PROJ=Halle Süd\r\nADDR=Mühlenstraße 5\r\n";
    writeFile(repliesFile(), file);
    open();
    QComboBox* name = w->pcombo[pf::ProjectName];
    int addressField = -1;
    for (int i = 0; i < HeaderFieldCount; ++i)
        if (headerLineOfField(i) == hl::Address) addressField = i;
    ASSERT_GE(addressField, 0);
    QComboBox* address = w->pcombo[std::size_t(addressField)];
    const QString halle = QString::fromUtf8("Halle Süd");
    EXPECT_LT(name->findText(QString::fromUtf8("Hala Łódź Północ")), 0);
    EXPECT_LT(address->findText(QString::fromUtf8("ul. Piotrkowska 5, Łódź")), 0);
    ASSERT_GE(name->findText(halle), 0);
    ASSERT_GE(address->findText(QString::fromUtf8("Mühlenstraße 5")), 0);
    name->setCurrentIndex(name->findText(halle));
    address->setCurrentIndex(address->findText(QString::fromUtf8("Mühlenstraße 5")));
    w->cmdApply->click();
    ASSERT_TRUE(w->applied());
    EXPECT_EQ(line(hl::ProjectName), "Halle S\xFC" "d");
    EXPECT_EQ(line(hl::Address), "M\xFChlenstra\xDF" "e 5");
    const std::string kept = readFile(repliesFile());
    EXPECT_EQ(kept.substr(0, file.size()), file);
    EXPECT_EQ(kept.find('?'), std::string::npos) << kept;
    EXPECT_EQ(kept.find("Halle", file.size()), std::string::npos) << "the chosen reply is remembered once";
}

// A qorjobs.dat from another hand or an older version may hold control
// characters in its replies: a tab, a next-line, DEL, a line separator (a
// file in UTF-8), a C1 control (a byte Windows-1252 leaves undefined).
// Every text field that offers replies offers each as a paste of it enters
// the box, and none of which a paste enters nothing; picked by the Down
// arrow, the mouse on the list or typing in the open list, a reply enters
// just that, and Apply stores no control character in the project.
TEST_F(Qorf02, ARememberedReplyEntersFromItsListAsAPasteOfItDoes) {
    project4();
    const auto path = titled();
    const auto holdsControl = [](const QString& text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) {
            return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
                   c.category() == QChar::Separator_Paragraph;
        });
    };
    const struct {
        const char* what;
        bool utf8;
        std::vector<std::string> replies;
    } files[] = {
        {"UTF-8", true,
         {"tab\there", "Zeile\xC2\x85NEL", "bell\x7F" "DEL", "Linie\xE2\x80\xA8zwei", "\tfirst cell empty"}},
        {"Windows-1252", false, {"ctl\x81" "C1", "Stra\xDF" "e\x9D" "x", "caf\xE9\t2"}},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.what);
        std::string bytes = "Started afresh\r\n";
        std::vector<int> fields;
        for (int i = 0; i < HeaderFieldCount; ++i) {
            const std::string key = replyKeyOfField(i);
            if (key.empty() || i == pf::PipeDataFile || isNumberField(i)) continue;
            fields.push_back(i);
            for (const std::string& r : file.replies) bytes += key + "=" + r + "\r\n";
        }
        ASSERT_EQ(fields.size(), 11u);
        writeFile(repliesFile(), bytes);
        ui.host.clear();
        openShown();
        ASSERT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
        for (int i : fields) {
            SCOPED_TRACE(fieldCaption(i));
            QComboBox* box = w->pcombo[std::size_t(i)];
            QLineEdit* entry = box->lineEdit();
            w->SSTab1->setCurrentIndex(i <= pf::PipeDataFile ? QORF02::TabProject : QORF02::TabDesign);
            // What a paste of each reply enters into the emptied box.
            QStringList pasted;
            for (const std::string& r : file.replies) {
                enterByRoad(entry, file.utf8 ? QString::fromUtf8(r) : qtFromCp1252(r), Road::Pasted);
                if (!entry->text().isEmpty()) pasted << entry->text();
            }
            ASSERT_EQ(pasted.size(), file.utf8 ? 3 : 1);
            QStringList offered;
            for (int k = 0; k < box->count(); ++k) offered << box->itemText(k);
            EXPECT_EQ(offered, pasted);

            const auto picked = [&](const char* road) {
                EXPECT_FALSE(holdsControl(entry->text())) << road << ": " << entry->text().toStdString();
                EXPECT_TRUE(pasted.contains(entry->text())) << road << ": " << entry->text().toStdString();
            };
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Down);
            for (int k = 0; k < box->count(); ++k) QTest::keyClick(box, Qt::Key_Up);
            for (int k = 0; k < box->count(); ++k) {
                if (k > 0) QTest::keyClick(box, Qt::Key_Down);
                picked("Down arrow");
            }
            for (int k = 0; k < box->count(); ++k) {
                box->showPopup();
                QAbstractItemView* list = box->view();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(k, 0)).center());
                picked("the mouse on the list");
            }
            for (const QString& p : pasted) {
                box->showPopup();
                box->view()->keyboardSearch(QString()); // as a pause after the last word typed
                QTest::keyClicks(box->view(), p.left(3));
                QTest::keyClick(box->view(), Qt::Key_Return);
                picked("typed in the open list");
                EXPECT_EQ(entry->text(), p);
            }
        }
        w->cmdApply->click();
        ASSERT_TRUE(w->applied());
        for (int i : fields) EXPECT_FALSE(holdsControl(qtFromCp1252(line(headerLineOfField(i))))) << fieldCaption(i);
        QString saved = qtFromCp1252(readFile(path));
        saved.remove(u'\r').remove(u'\n');
        EXPECT_FALSE(holdsControl(saved)) << saved.toStdString();
    }

    // The number fields' replies: one holding a control character is no
    // number, named as the window opens and offered nowhere.
    writeFile(repliesFile(), "Started afresh\r\nWELD=6\t5\r\nDENS=5.00\x7F\r\nAMAO=2\xC2\x85" "16\r\nDENS=7.50\r\n");
    ui.host.clear();
    open();
    ASSERT_EQ(ui.host.messages.size(), 1u);
    for (const char* told : {"line 2: WELD=", "line 3: DENS=", "line 4: AMAO="})
        EXPECT_NE(ui.host.messages[0].text.find(told), std::string::npos) << told;
    for (int i : {pf::WeldedElbows, pf::DesignDensity, pf::DesignArea}) {
        QComboBox* box = w->pcombo[std::size_t(i)];
        for (int k = 0; k < box->count(); ++k) EXPECT_FALSE(holdsControl(box->itemText(k))) << fieldCaption(i);
        EXPECT_EQ(box->count(), i == pf::DesignDensity ? 1 : 0) << fieldCaption(i);
    }
}

// With no replies file yet, the window makes one in Windows-1252. A project
// line in letters it has not (from a project saved as UTF-8) stays in the
// project but is remembered neither in the list nor in the file, which
// would then hold two encodings and read back as neither; a line in its
// own letters is remembered as it stands.
TEST_F(Qorf02, WithNoRepliesFileYetALineInLettersTheFileLacksIsNotRemembered) {
    project4();
    const std::string name = textFromUtf8("Hala Łódź Północ");
    putLine(hl::ProjectName, name);
    putLine(hl::Address, textFromUtf8("Müllerstraße 5"));
    ASSERT_FALSE(std::filesystem::exists(repliesFile()));
    open();
    w->cmdApply->click();
    ASSERT_TRUE(w->applied());
    EXPECT_EQ(line(hl::ProjectName), name);
    const int count = s.IntVars[iv::RememberedReplyCount];
    ASSERT_GT(count, 1);
    for (int i = 1; i <= count; ++i)
        EXPECT_NE(s.RememberedReplies[std::size_t(i)].substr(0, 5), "PROJ=") << s.RememberedReplies[std::size_t(i)];
    const std::string kept = readFile(repliesFile());
    EXPECT_EQ(fileEncodingOf(kept), FileEncoding::Cp1252);
    EXPECT_EQ(kept.rfind("Started afresh\r\n", 0), 0u) << kept;
    EXPECT_NE(kept.find("\r\nADDR=M\xFCllerstra\xDF" "e 5\r\n"), std::string::npos) << kept;
    EXPECT_EQ(kept.find("PROJ="), std::string::npos) << kept;

    // Opened again: the address is offered as it was, no project name.
    open();
    EXPECT_EQ(w->pcombo[pf::ProjectName]->count(), 0);
    EXPECT_GE(w->pcombo[1]->findText(QString::fromUtf8("Müllerstraße 5")), 0);
}

// A project file holds Windows-1252 text. Letters it cannot keep, typed
// into the project name and the comments, are named at Apply, field by
// field, before anything is stored: the window stays open with the focus in
// the project name, and the project, its file and qorjobs.dat are as they
// were. Replaced by letters it has, Apply stores them in the project's code
// page.
TEST_F(Qorf02, LettersTheProjectFileCannotKeepAreNamedAtApplyBeforeAnythingIsStored) {
    project4();
    rememberAll();
    const auto path = titled();
    const std::string fileBefore = readFile(path), repliesBefore = readFile(repliesFile());
    const auto linesBefore = s.ProjectLines;
    openShown();
    w->pcombo[pf::ProjectName]->setEditText(QString::fromUtf8("Έργο Αθήνα — Склад №3 🔥 Café"));
    w->wtext[wt::Comments]->setText(QString::fromUtf8("Warehouse B Αποθήκη Β"));
    w->SSTab1->setCurrentIndex(QORF02::TabHeadCodes);
    ui.host.replies = {MsgReply::OK};
    w->cmdApply->click();
    EXPECT_FALSE(w->applied());
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(ui.host.messages.size(), 1u);
    const std::string& text = ui.host.messages[0].text;
    EXPECT_EQ(ui.host.messages[0].title, "Project data");
    EXPECT_NE(text.find("Project name: Έ ρ γ ο Α θ ή ν α С к л а д № 🔥\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Comments: Α π ο θ ή κ η Β\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Nothing has been changed"), std::string::npos) << text;
    EXPECT_EQ(w->SSTab1->currentIndex(), QORF02::TabProject);
    EXPECT_TRUE(edit(pf::ProjectName)->hasFocus());
    EXPECT_EQ(s.ProjectLines, linesBefore);
    EXPECT_TRUE(readFile(path) == fileBefore);
    EXPECT_TRUE(readFile(repliesFile()) == repliesBefore);
    for (QPushButton* b : {w->cmdApply, w->cmdCancel}) EXPECT_TRUE(b->isEnabled());

    // Mended: the em dash and "é" are Windows-1252's own.
    ui.host.clear();
    w->pcombo[pf::ProjectName]->setEditText(QString::fromUtf8("Ergo Athina — Sklad 3 Café"));
    w->wtext[wt::Comments]->setText("Warehouse B");
    w->cmdApply->click();
    ASSERT_TRUE(w->applied());
    EXPECT_TRUE(ui.host.messages.empty());
    const std::string name = "Ergo Athina \x97 Sklad 3 Caf\xE9";
    EXPECT_EQ(line(hl::ProjectName), name);
    EXPECT_EQ(line(hl::Comments), "Warehouse B");
    EXPECT_NE(readFile(path).find("\r\n" + name + "\r\n"), std::string::npos);
    EXPECT_NE(readFile(repliesFile()).find("\r\nPROJ=" + name + "\r\n"), std::string::npos);
}

// A comma typed into a header text field enters a point; a text pasted (by
// every road) keeps its commas, in the window, in the project Apply stores
// and in its file.
TEST_F(Qorf02, APastedCommaStaysACommaInTheTextFields) {
    project4();
    rememberAll();
    const auto path = titled();
    const int address = 1, number = 2;
    const QString pastedAddress = QString::fromUtf8("Rua das Palmeiras, 1.200 \u2013 S\u00e3o Paulo");
    const QString pastedName = QString::fromUtf8("Galp\u00e3o, 1.200");
    for (PasteRoad road : PasteRoads) {
        SCOPED_TRACE(pasteRoadName(road));
        openShown();
        for (const auto& [field, pasted] : {std::pair{address, pastedAddress}, std::pair{int(pf::ProjectName), pastedName}}) {
            QLineEdit* box = edit(field);
            box->setFocus();
            box->selectAll();
            pasteByRoad(box, pasted + "\r\n", road);
            EXPECT_EQ(box->text().toStdString(), pasted.toStdString());
        }
        edit(number)->setFocus();
        edit(number)->selectAll();
        QTest::keyClicks(edit(number), "A,1");
        EXPECT_EQ(edit(number)->text(), "A.1");
        w->cmdApply->click();
        ASSERT_TRUE(w->applied());
        EXPECT_EQ(line(hl::Address), "Rua das Palmeiras, 1.200 \x96 S\xE3o Paulo");
        EXPECT_EQ(line(hl::ProjectName), "Galp\xE3o, 1.200");
        EXPECT_EQ(line(hl::ProjectNumber), "A.1");
        EXPECT_NE(readFile(path).find("\r\nRua das Palmeiras, 1.200 \x96 S\xE3o Paulo\r\n"), std::string::npos);
    }
}

// Print in the window lists the fields as they stand, every letter as
// typed, also those a project file cannot keep (Apply names them).
TEST_F(Qorf02, PrintListsTheFieldsWithEveryLetterTyped) {
    project4();
    RecordingPrintHost printer;
    s.hosts.print = &printer;
    open();
    const std::string name = "Έργο Αθήνα — Склад №3 🔥 Café", comments = "Warehouse B Αποθήκη Β";
    w->pcombo[pf::ProjectName]->setEditText(QString::fromUtf8(name));
    w->wtext[wt::Comments]->setText(QString::fromUtf8(comments));
    w->cmdPrint->click();
    ASSERT_EQ(printer.jobs.size(), 1u);
    std::string printed;
    for (const auto& page : printer.jobs[0].surface->pages)
        for (const auto& l : page) printed += utf8FromText(l) + "\n";
    // The name wraps in its column after the "№3".
    for (const std::string& typed : {std::string("Έργο Αθήνα — Склад №3"), std::string("🔥 Café"), comments})
        EXPECT_NE(printed.find(typed), std::string::npos) << printed;
    EXPECT_EQ(printed.find('?'), std::string::npos) << printed;
}

// What the fields hold on the way to the project: a name and comments read
// from the project as UTF-8 and left untouched stay byte for byte; a name
// typed with "ü" is stored in the project's code page; a pipe data file
// typed as "Röhre.PDT" keeps the file system's bytes and is found on disk.
TEST_F(Qorf02, NamesKeepTheirBytesAndTypedTextTakesTheProjectsCodePage) {
    namespace fs = std::filesystem;
    const std::string utf8Name = "Hala \xC5\x81\xC3\xB3" "d\xC5\xBA", utf8Comments = "\xCE\x91\xCF\x80\xCE\xBF\xCE\xB8\xCE\xAE\xCE\xBA\xCE\xB7";
    {
        SCOPED_TRACE("untouched UTF-8");
        project4();
        putLine(hl::ProjectName, utf8Name);
        putLine(hl::Comments, utf8Comments);
        const auto path = titled();
        open();
        w->pcombo[pf::AreaReference]->setEditText("Area B");
        w->cmdApply->click();
        ASSERT_TRUE(w->applied());
        EXPECT_TRUE(ui.host.messages.empty());
        EXPECT_EQ(line(hl::ProjectName), utf8Name);
        EXPECT_EQ(line(hl::Comments), utf8Comments);
        EXPECT_NE(readFile(path).find("\r\n" + utf8Name + "\r\n"), std::string::npos);
    }
    {
        SCOPED_TRACE("typed with a letter of the code page");
        project4();
        titled();
        open();
        w->pcombo[pf::ProjectName]->setEditText(QString::fromUtf8("Halle Süd"));
        w->cmdApply->click();
        ASSERT_TRUE(w->applied());
        EXPECT_EQ(line(hl::ProjectName), "Halle S\xFC" "d");
    }
    // A name of the file system beyond ASCII that the project's code page
    // holds ("Трубы.PDT" is refused: see ThePipeDataFileBoxRefuses...).
    for (const char* name : {"Röhre.PDT"}) {
        SCOPED_TRACE(std::string("a pipe data file named beyond ASCII: ") + name);
        project4();
        titled();
        open();
        // Copied in while the window is open: the name is typed, not chosen
        // from the list.
        const fs::path pdt = fs::path(s.PdtFolder) / name;
        fs::copy_file(fs::path(s.PdtFolder) / "STD_PIPE.PDT", pdt);
        w->pcombo[pf::PipeDataFile]->setEditText(QString::fromUtf8(name));
        ui.host.clear();
        w->cmdApply->click();
        for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
        ASSERT_TRUE(w->applied());
        EXPECT_EQ(line(hl::PipeDataFile), name);
        s.IntVars[iv::PipeSizeCount] = 0;
        ui.host.allowUnscripted = true;
        finishProjectDataApply(s);
        for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
        EXPECT_GT(s.IntVars[iv::PipeSizeCount], 0) << "the pipe data file was found and read";
        EXPECT_EQ(s.IntVars[iv::PipeCount], 4);
    }
}

// The pipe data file's box is a header line's box as every other: a name
// typed with a format character (U+202E turns the text after it around,
// U+200B shows nothing) or a letter Windows-1252 lacks is named at Apply and
// nothing is stored; a file of the pipe data folder so named is not offered
// in its list.
TEST_F(Qorf02, ThePipeDataFileBoxRefusesWhatEveryHeaderBoxRefuses) {
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        const char* named; // as the message names the letter
    } cases[] = {
        {"STD\u202EFDP.PDT", "U+202E"},
        {"STD\u200B_PIPE.PDT", "U+200B"},
        {"\uFF33\uFF34\uFF24_PIPE.PDT", "\uFF33"},
        {"\u0422\u0440\u0443\u0431\u044B.PDT", "\u0422"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        project4();
        const auto path = titled();
        const std::string fileBefore = readFile(path);
        const auto linesBefore = s.ProjectLines;
        fs::copy_file(fs::path(s.PdtFolder) / "STD_PIPE.PDT", fs::path(s.PdtFolder) / c.name,
                      fs::copy_options::overwrite_existing);
        openShown();
        QComboBox* box = w->pcombo[pf::PipeDataFile];
        EXPECT_EQ(box->findText(QString::fromUtf8(c.name)), -1) << "offered in the list";
        EXPECT_GE(box->findText("STD_PIPE.PDT"), 0);
        box->setEditText(QString::fromUtf8(c.name));
        ui.host.clear();
        ui.host.replies = {MsgReply::OK};
        w->cmdApply->click();
        EXPECT_FALSE(w->applied());
        ASSERT_EQ(ui.host.messages.size(), 1u);
        const std::string& text = ui.host.messages[0].text;
        EXPECT_NE(text.find(std::string("Pipe types data file: ") + c.named), std::string::npos) << text;
        EXPECT_NE(text.find("Nothing has been changed"), std::string::npos) << text;
        EXPECT_EQ(s.ProjectLines, linesBefore);
        EXPECT_TRUE(readFile(path) == fileBefore);
        w.reset();
        fs::remove(fs::path(s.PdtFolder) / c.name);
    }
}

// What qor.ini keeps for a new project's design authority and pipe data
// file passes the header lines' door as typed text does: one with U+202E,
// U+200B or a letter Windows-1252 lacks is said as the window opens and not
// taken, so neither Apply nor the save that follows writes it.
TEST_F(Qorf02, AQorIniSettingTheBoxWouldRefuseIsToldAndNotTaken) {
    const struct {
        const char* authority;
        const char* pdt;
        const char* named;
    } cases[] = {
        {"BS EN 12845\u202E : reversed", "STD_PIPE.PDT", "U+202E"},
        {"BS EN\u200B12845", "STD_PIPE.PDT", "U+200B"},
        {"\uFF22\uFF33 EN 12845", "STD_PIPE.PDT", "\uFF22"},
        {"BS EN 12845 : Fixed firefighting systems - Automatic sprinkler systems", "STD\u202EFDP.PDT", "U+202E"},
        {"BS EN 12845 : Fixed firefighting systems - Automatic sprinkler systems", "\u0422\u0440\u0443\u0431\u044B.PDT",
         "\u0422"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.authority) + " / " + c.pdt);
        project4();
        putLine(hl::DesignAuthority, ""); // a new project's
        SaveIniSetting(s, "ProjData", "DesignAth", c.authority);
        SaveIniSetting(s, "ProjData", "PDT", c.pdt);
        const auto path = titled();
        ui.host.clear();
        ui.host.replies = {MsgReply::OK};
        open();
        ASSERT_EQ(ui.host.messages.size(), 1u);
        const std::string& text = ui.host.messages[0].text;
        EXPECT_NE(text.find("qor.ini"), std::string::npos) << text;
        EXPECT_NE(text.find(c.named), std::string::npos) << text;
        EXPECT_EQ(ui.host.messages[0].title, "Project data");
        const bool authorityRefused = std::string(c.pdt) == "STD_PIPE.PDT";
        const std::string authority =
            authorityRefused ? DesignAuth::getDefaultDesignAuth(s) : std::string(c.authority);
        EXPECT_EQ(line(hl::DesignAuthority), authority);
        EXPECT_EQ(edit(pf::PipeDataFile)->text().toStdString(), "STD_PIPE.PDT");
        ui.host.clear();
        w->pcombo[pf::AreaReference]->setEditText("Area B"); // an edit, so Apply saves
        w->cmdApply->click();
        ASSERT_TRUE(w->applied());
        for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
        EXPECT_EQ(line(hl::DesignAuthority), authority);
        EXPECT_EQ(line(hl::PipeDataFile), "STD_PIPE.PDT");
        const std::string file = readFile(path);
        EXPECT_NE(file.find("\r\n" + authority + "\r\n"), std::string::npos);
        for (const char* mark : {"\u202E", "\u200B", "\uFF22", "\u0422"}) EXPECT_EQ(file.find(mark), std::string::npos) << mark;
        EXPECT_EQ(file.find("?.PDT"), std::string::npos) << "a name with ? for its letters";
        w.reset();
    }
}

// A design density of 300 digits left in its box, the window then applied,
// cancelled or closed by its box: Apply names the number and stays, the
// closings say nothing and store nothing, and the window goes whole.
// Reading the box as the runtime's Val did raised an overflow while the
// closing took the focus from the box, through the toolkit's own closing
// of the dialog, which then never ended: destroying the window later read
// what that closing had left behind.
TEST_F(Qorf02, ANumberTheFieldCannotTakeIsToldAndTheWindowStillClosesWhole) {
    winhelp::LastTrapReports reports(s);
    const int untrapped = QorApplication::instance()->untrapped();
    const QString digits(300, u'7');
    const struct {
        const char* what;
        std::function<void(QORF02&)> close;
    } closings[] = {
        {"Apply after a number it takes", [](QORF02& w) {
             QTest::keyClick(w.pcombo[pf::DesignDensity]->lineEdit(), Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(w.pcombo[pf::DesignDensity]->lineEdit(), "7,5");
             w.cmdApply->click();
         }},
        {"Cancel", [](QORF02& w) { w.cmdCancel->click(); }},
        {"the close box", [](QORF02& w) { w.close(); }},
    };
    for (const auto& c : closings) {
        SCOPED_TRACE(c.what);
        project4();
        titled();
        openShown();
        w->SSTab1->setCurrentIndex(QORF02::TabDesign);
        w->pcombo[pf::DesignDensity]->setFocus();
        QTest::keyClick(edit(pf::DesignDensity), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit(pf::DesignDensity), digits);
        ui.host.clear();
        // The click takes the focus from the box on its way: Apply alone tells.
        QTest::mouseClick(w->cmdApply, Qt::LeftButton);
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].title, "Number too large");
        EXPECT_NE(ui.host.messages[0].text.find("in the design density is larger than the design density can take"),
                  std::string::npos)
            << ui.host.messages[0].text;
        EXPECT_FALSE(w->applied());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(line(hl::DesignDensity), "5.00");

        ui.host.clear();
        c.close(*w);
        EXPECT_FALSE(w->isVisible());
        for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
        EXPECT_EQ(line(hl::DesignDensity), w->applied() ? "7.5" : "5.00");
        w.reset();
        QApplication::processEvents();
    }
    EXPECT_EQ(QorApplication::instance()->untrapped(), untrapped) << "nothing reached the last trap";
}

// Apply reads the density though it was never entered, and tells it on its
// own tab with the focus in it; the Issue button's number too large gives the
// focus back to the Issue box; Cancel clicked from a bad density closes the
// window without a word.
TEST_F(Qorf02, ABadNumberIsToldInItsBoxShownAndCancelSaysNothing) {
    project4();
    titled();
    openShown();
    w->SSTab1->setCurrentIndex(QORF02::TabProject);
    w->pcombo[pf::ProjectName]->setFocus();
    w->pcombo[pf::Issue]->setEditText(QString::fromStdString("Issue " + std::string(40, '9') + " : 1 March 2024"));
    ui.host.clear();
    QTest::mouseClick(w->cmdIssue, Qt::LeftButton);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Number too large");
    EXPECT_TRUE(w->pcombo[pf::Issue]->hasFocus());

    QComboBox* density = w->pcombo[pf::DesignDensity];
    density->setEditText("1.234,5");
    ui.host.clear();
    QTest::mouseClick(w->cmdApply, Qt::LeftButton);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Not a number");
    EXPECT_EQ(w->SSTab1->currentIndex(), QORF02::TabDesign);
    EXPECT_TRUE(density->hasFocus());
    EXPECT_FALSE(w->applied());
    EXPECT_TRUE(w->isVisible());

    ui.host.clear();
    QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
    for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(line(hl::DesignDensity), "5.00");
}

TEST_F(Qorf02, CancelAndTheCloseBoxDiscardTheEdits) {
    project4();
    const auto before = s.ProjectLines;
    open();
    w->pcombo[pf::ProjectName]->setEditText("Changed");
    w->Text[0]->setPlainText("");
    w->cmdCancel->click();
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_EQ(s.ProjectLines, before);
    EXPECT_EQ(services.draws, 1);

    s.IntVars[iv::NewProjectPending] = 1;
    s.IntVars[iv::DataChanged] = 1;
    open();
    w->pcombo[pf::ProjectName]->setEditText("Changed");
    w->close();
    EXPECT_EQ(s.ProjectLines, before);
    EXPECT_EQ(s.IntVars[iv::NewProjectPending], 1) << "the close box leaves a pending new project";
    EXPECT_EQ(s.IntVars[iv::DataChanged], 1);
}

TEST_F(Qorf02, TypingPastTheWarningSizeWarnsOncePerOpening) {
    std::vector<std::string> lines;
    for (int i = 0; i < 600; ++i) lines.push_back(std::string(98, 'x')); // 60000 characters with the line breaks
    project(lines);
    for (int opening = 0; opening < 2; ++opening) {
        open();
        EXPECT_FALSE(w->SSTab1->isTabVisible(QORF02::TabPage2)) << "typing does not show a tab";
        ui.host.clear();
        ui.host.replies = {MsgReply::OK};
        w->Text[0]->moveCursor(QTextCursor::End);
        w->Text[0]->insertPlainText(QString(3000, 'y')); // pasted: 63000 characters
        EXPECT_TRUE(ui.host.messages.empty());
        QTest::keyClicks(w->Text[0], "12");
        ASSERT_EQ(ui.host.messages.size(), 1u) << opening;
        EXPECT_EQ(ui.host.messages[0].title, "You are getting near the limit of input data!");
        EXPECT_NE(ui.host.messages[0].text.find("typed in 63001 characters"), std::string::npos);
        EXPECT_FALSE(w->SSTab1->isTabVisible(QORF02::TabPage2));
        w->cmdCancel->click();
    }
    open();
    EXPECT_EQ(s.IntVars[iv::ProjectDataEdits], 0);
    emit w->SSTab1->tabBar()->tabBarDoubleClicked(0);
    EXPECT_EQ(s.IntVars[iv::ProjectDataEdits], 1) << "a double-click on the tabs counts as an edit";
}

// As many pipe lines as a project holds: the header, the lines and "END"
// fill every line of the project. Applied, not refused.
TEST_F(Qorf02, ApplyTakesAsManyPipeLinesAsAProjectHolds) {
    project4();
    rememberAll();
    std::vector<std::string> lines;
    for (int i = 1; i < maxPipeLines(); ++i) lines.push_back(std::to_string(i) + "   " + std::to_string(i + 1) + "   25    1.000 E");
    project(lines);
    openShown();
    w->SSTab1->setCurrentIndex(QORF02::TabPage1);
    QPlainTextEdit* last = w->Text[0];
    for (QPlainTextEdit* page : w->Text)
        if (!page->toPlainText().isEmpty()) last = page;
    last->setFocus();
    last->moveCursor(QTextCursor::End);
    QTest::keyClicks(last, "5000   5001   25    1.000 E");
    ui.host.allowUnscripted = false;
    QTest::mouseClick(w->cmdApply, Qt::LeftButton);
    EXPECT_TRUE(ui.host.messages.empty()) << (ui.host.messages.empty() ? "" : ui.host.messages[0].text);
    EXPECT_TRUE(w->applied());
    EXPECT_EQ(s.IntVars[iv::LastProjectLine], MaxProjectLines);
    EXPECT_EQ(line(MaxProjectLines - 1), "5000   5001   25    1.000 E");
    EXPECT_EQ(line(MaxProjectLines), "END");
}

TEST_F(Qorf02, ChoosingASupplySetsTheProjectsSupply) {
    project4();
    open();
    w->lstPumpList->setCurrentRow(2);
    w->lstPumpList_Click();
    EXPECT_EQ(line(hl::WaterSupply), "Pump B");
    EXPECT_EQ(w->wtext[wt::SupplyName]->text(), "Pump B");
    EXPECT_EQ(w->wtext[wt::FirstPoint]->text(), "   300");
    EXPECT_EQ(s.IntVars[iv::ProjectDataEdits], 1);
}

// Choosing another supply changes line 10 at once, so the project is marked
// changed at once: after a Cancel the change is still there to be saved.
TEST_F(Qorf02, ChoosingASupplyMarksTheProjectChangedThroughACancel) {
    project4();
    s.IntVars[iv::DataChanged] = 0;
    openShown();
    w->SSTab1->setCurrentIndex(QORF02::TabSupply);
    QListWidget* list = w->lstPumpList;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(s.IntVars[iv::DataChanged], 0) << "the supply the project already names";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(line(hl::WaterSupply), "Pump B");
    EXPECT_EQ(s.IntVars[iv::DataChanged], 1);
    QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
    EXPECT_EQ(line(hl::WaterSupply), "Pump B");
    EXPECT_EQ(s.IntVars[iv::DataChanged], 1);
}

TEST_F(Qorf02, ScreenshotOfEachTab) {
    project4();
    std::vector<std::string> lines = Pipes;
    for (int i = 0; i < 900; ++i) lines.push_back("  " + std::to_string(100 + i) + "  " + std::to_string(101 + i) +
                                                  "   25    3.000 E       1   0   1   12.000 Padding to fill the page");
    project(lines);
    rememberAll();
    openShown();
    const char* names[] = {"project", "supply", "design", "headcodes", "page1", "page2", "page3", "page4"};
    for (int i = 0; i < 8; ++i) {
        if (!w->SSTab1->isTabVisible(i)) continue;
        w->SSTab1->setCurrentIndex(i);
        QApplication::processEvents();
        const QPixmap shot = w->grab();
        EXPECT_FALSE(shot.isNull());
        shot.save(qor::test::screenshotPath(QString("qorf02_%1.png").arg(names[i])));
    }
    EXPECT_TRUE(w->SSTab1->isTabVisible(5)) << "the lines take two pages";
}

// The supply tab names the project a supply was last used on. However deep
// the project's folder, the window fits the screen's free area with its
// buttons on it, and the label shortens the path as the messages do. (ctest
// runs this on screens of four sizes too.)
struct ProjectDataOnScreen : Qorf02 {};

TEST_F(ProjectDataOnScreen, ASupplyLastUsedInADeepFolderLeavesTheWindowWholeOnTheScreen) {
    const std::string folder = "/home/designer/Documents/QOR Projects/2024 Contracts/Northern Distribution Centre "
                               "Phase 2 - Sprinkler Installation/Area 3 High Bay Racking/Revision C Issued for "
                               "Construction";
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"197 characters", folder + "/Warehouse racking1.QOR"},
        {"150 characters", folder.substr(0, 127) + "/Warehouse racking.QOR"},
        {"wide letters, beyond ASCII", "/home/WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW/" + std::string(60, 'M') +
                                           "/Müller Łódź Straße/" + std::string(80, 'W') + "/Lager Süd.QOR"},
        {"far beyond any screen", folder + "/" + folder + "/" + folder + "/Warehouse racking.QOR"},
    };
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        project4();
        for (int k = 1; k <= 3; ++k) s.WaterSupplyNames[std::size_t(k)][1] = c.path;
        openShown();
        ASSERT_TRUE(waitOnScreen(*w));
        w->SSTab1->setCurrentIndex(QORF02::TabSupply);
        QApplication::processEvents();
        EXPECT_EQ(utf8FromQt(w->lblLabel30->text()), "Last used on " + shownPath(c.path));
        EXPECT_TRUE(settles([&] { return free.contains(w->frameGeometry()); }));
        const QRect frame = w->frameGeometry();
        EXPECT_TRUE(free.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                          << frame.height() << " on " << free.width() << "x" << free.height();
        for (QPushButton* b : {w->cmdApply, w->cmdCancel, w->cmdHelp, w->cmdPrint})
            EXPECT_TRUE(free.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()))) << b->objectName().toStdString();
        w->cmdCancel->click();
    }
}

TEST_F(Qorf02, ApplyChecksTheProjectOnceTheWindowHasGone) {
    project4();
    rememberAll();
    bool seen = false;
    onNextModal("QORF02", [&seen](QWidget* m) {
        auto* d = qobject_cast<QORF02*>(m);
        ASSERT_NE(d, nullptr);
        seen = true;
        d->pcombo[pf::ProjectName]->setEditText("Checked again");
        d->cmdApply->click();
    });
    ui.host.allowUnscripted = true;
    openProjectDataWindow(s, nullptr, true);
    EXPECT_TRUE(seen);
    EXPECT_EQ(line(hl::ProjectName), "Checked again");
    EXPECT_EQ(s.IntVars[iv::PipeCount], 4) << "the project was read and checked again";
    EXPECT_EQ(s.IntVars[iv::ZoomStage], 0);
}

TEST_F(Qorf02, TheMainWindowOpensTheWindow) {
    project4();
    {
        QORF03 main(s);
        s.hosts.app = &main;
        main.Form_Load();
        bool modal = false;
        onNextModal("QORF02", [&modal](QWidget* m) {
            auto* d = qobject_cast<QORF02*>(m);
            ASSERT_NE(d, nullptr);
            modal = true;
            d->cmdCancel->click();
        });
        main.click("Fedit");
        EXPECT_TRUE(modal) << "the project-data command";

        // The checker's request: shown at once, the main window taking no input.
        main.showProjectDataWindow();
        QORF02* d = main.findChild<QORF02*>();
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->isModal());
        main.showProjectDataWindow();
        EXPECT_EQ(main.findChildren<QORF02*>().size(), 1u) << "a second request raises the open window";
        d->cmdCancel->click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(main.findChildren<QORF02*>().size(), 0u);
    }
    s.hosts.app = &services;
}

// Example1 calculated, then the project data window: a supply or a head
// code saved on its tabs stays when the window is cancelled or closed, and
// so does a supply chosen in the list. The calculation used them: its
// results are stale, as after an edit of the network. The project is read
// and checked again (the new K factor reaches the heads), Log to CSV of the
// summary window still open logs nothing, the calculation report is marked
// NOT CALCULATED and the printout is no longer offered. A window closed with
// nothing stored leaves the results as they were.
// Example1's town main with point 4's flow typed as point 3's (500 L/min),
// or 500.4 and 499.6 typed, which the boxes show as 500 when left: two
// points of one flow are a step of the curve, saved without a word, and the
// calculation reads on past it to the last point. It balances where the
// curve as shipped does, 1463.6 L/min at 2.587 bar (the line from 1250 to
// 1500 L/min is the same), not at 1960.4 L/min and 4.300 bar on a curve
// cut at the step.
TEST_F(Qorf02, TwoEqualFlowsAreSavedAndCalculatedAsOneCurve) {
    namespace fs = std::filesystem;
    const struct {
        const char* what;
        std::vector<std::pair<int, const char*>> typed; // point, flow
    } cases[] = {
        {"point 4 typed 500", {{4, "500"}}},
        {"point 4 typed 500.4", {{4, "500.4"}}},
        {"point 3 typed 499.6, point 4 500", {{3, "499.6"}, {4, "500"}}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path job = example1(std::to_string(++n));
        ReadInQORLast(s);
        ASSERT_TRUE(readin(s, job.string()));
        checkPrjData(s, CheckMode::Full);
        ui.host.clear();
        openShown();
        w->SSTab1->setCurrentIndex(QORF02::TabSupply);
        QApplication::processEvents();
        ASSERT_EQ(w->lstPumpList->currentItem()->text(), "Town main - Riverside");
        const int row = w->lstPumpList->currentRow() + 1;
        QTest::mouseClick(w->cmbPumpEdit, Qt::LeftButton);
        for (const auto& [point, flow] : c.typed) {
            QLineEdit* box = w->wtext[std::size_t(wt::FirstPoint + 2 * (point - 1))];
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, flow);
        }
        QTest::mouseClick(w->cmbPumpSave, Qt::LeftButton);
        for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
        ASSERT_FALSE(w->cmbPumpSave->isEnabled()) << "saved";
        const double flows[] = {0, 250, 500, 500, 1000, 1250, 1500, 1750};
        for (int k = 0; k < 8; ++k) EXPECT_DOUBLE_EQ(s.WaterSupplyPoints[std::size_t(row)][std::size_t(2 * k)], flows[k]) << k;
        EXPECT_EQ(w->wtext[wt::FirstPoint + 6]->text(), "   500");
        w.reset();

        const CalculateCommandResult r = calculateCommand(s);
        for (const auto& m : ui.host.messages) ADD_FAILURE() << "[" << m.title << "] " << m.text;
        ASSERT_TRUE(r.ran);
        ASSERT_EQ(r.outcome.end, CalcEnd::Complete);
        EXPECT_EQ(s.IntVars[iv::SupplyCurveExceeded], 0);
        EXPECT_NEAR(s.FloatVars[fv::SourceFlow], 1463.6, 0.05);
        EXPECT_NEAR(s.FloatVars[fv::SourcePressure], 2.587, 0.0005);
    }
}

TEST_F(Qorf02, AChangeStoredByTheTabsLeavesTheResultsStale) {
    namespace fs = std::filesystem;
    RecordingPrintHost printer;
    s.hosts.print = &printer;
    s.LibraryFolder = prog.str() + "/Library";
    auto onTab = [](QORF02& d, int tab) {
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        d.SSTab1->setCurrentIndex(tab);
        QApplication::processEvents();
    };
    auto retype = [](QLineEdit* box, const char* text) {
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    };
    auto supplyPoint5 = [&](QORF02& d) {
        onTab(d, QORF02::TabSupply);
        ASSERT_EQ(d.lstPumpList->currentItem()->text(), "Town main - Riverside");
        QTest::mouseClick(d.cmbPumpEdit, Qt::LeftButton);
        retype(d.wtext[wt::FirstPoint + 8], "900");
        QTest::mouseClick(d.cmbPumpSave, Qt::LeftButton);
        ASSERT_FALSE(d.cmbPumpSave->isEnabled()) << "saved";
    };
    const struct {
        const char* what;
        std::function<void(QORF02&)> change;
        bool closeBox;
        bool stale;
        int codes = 1; // Example1's record, then one of K 80 at 0.35 bar for each further code
    } cases[] = {
        {"supply point 5 1000 -> 900, Cancel", supplyPoint5, false, true},
        {"supply point 5 1000 -> 900, close box", supplyPoint5, true, true},
        {"head code 01 K 80 -> 115, Cancel",
         [&](QORF02& d) {
             onTab(d, QORF02::TabHeadCodes);
             QTest::mouseClick(d.cmdEdit, Qt::LeftButton);
             retype(d.wtext[wt::KFactor], "115");
             QTest::mouseClick(d.cmdSaveHeadCode, Qt::LeftButton);
         },
         false, true},
        {"minimum pressure of head code 01 0.50 -> 0.75, Cancel",
         [&](QORF02& d) {
             onTab(d, QORF02::TabHeadCodes);
             QTest::mouseClick(d.cmdEdit, Qt::LeftButton);
             retype(d.wtext[wt::MinPressure], "0.75");
             QTest::mouseClick(d.cmdSaveHeadCode, Qt::LeftButton);
         },
         false, true},
        // Codes from 100 take their figures one column further right.
        {"minimum pressure of head code 100 0.35 -> 0.36, Cancel",
         [&](QORF02& d) {
             onTab(d, QORF02::TabHeadCodes);
             QListWidget* list = d.lstHeadCodes;
             ASSERT_EQ(list->count(), 100);
             list->scrollToItem(list->item(99));
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(99)).center());
             QTest::mouseClick(d.cmdEdit, Qt::LeftButton);
             retype(d.wtext[wt::MinPressure], "0.36");
             QTest::mouseClick(d.cmdSaveHeadCode, Qt::LeftButton);
             EXPECT_EQ(headCodeFigures(s.HeadCodeTable[100], 100).minPressure.text, "0.36") << s.HeadCodeTable[100];
         },
         false, true, 100},
        {"another supply chosen, Cancel",
         [&](QORF02& d) {
             onTab(d, QORF02::TabSupply);
             QListWidget* list = d.lstPumpList;
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
             ASSERT_EQ(s.ProjectLines[hl::WaterSupply], "Example fire pump");
         },
         false, true},
        {"nothing stored, Cancel", [](QORF02&) {}, false, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path job = example1(std::to_string(++n));
        if (c.codes > 1) {
            std::string text = readFile(job);
            const std::size_t counts = text.find(",00100000041,");
            ASSERT_NE(counts, std::string::npos);
            std::string counted = std::to_string(c.codes);
            text.replace(counts + 1, 3, counted.insert(0, 3 - counted.size(), '0'));
            for (int k = 2; k <= c.codes; ++k) text += makeHeadCodeRecord(k, 15, 80, 0.35, "K80", "") + "\r\n";
            writeFile(job, text);
        }
        const fs::path folder = job.parent_path();
        QORF03 main(s);
        s.hosts.app = &main;
        main.Form_Load();
        ReadInQORLast(s);
        ui.host.allowUnscripted = true;
        ASSERT_TRUE(readin(s, job.string()));
        checkPrjData(s, CheckMode::Full);
        modal.otherwise = [](QDialog& d) {
            if (auto* ok = d.findChild<QPushButton*>("cmbOK")) ok->click();
            else d.reject();
        };
        main.click("Ccall");
        ASSERT_EQ(s.IntVars[iv::CalcState], 3);
        ASSERT_GT(s.IntVars[iv::HeadCount], 0);
        ASSERT_EQ(s.IntVars[iv::HeadCodeCount], c.codes);
        main.click("Dcalc"); // the summary, left open beside the main window
        frmCalcSummary* summary = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmCalcSummary*>(top); f && f->isVisible()) summary = f;
        ASSERT_NE(summary, nullptr);
        ASSERT_TRUE(main.menuItem("Fprint")->isEnabled());

        onNextModal("QORF02", [&](QWidget* m) {
            auto* d = qobject_cast<QORF02*>(m);
            ASSERT_NE(d, nullptr);
            c.change(*d);
            if (c.closeBox) d->close();
            else QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
        });
        main.click("Fedit");
        ASSERT_FALSE(modal.pending());
        ui.host.clear();

        EXPECT_EQ(s.IntVars[iv::CalcState], c.stale ? 2 : 3);
        EXPECT_EQ(main.menuItem("Fprint")->isEnabled(), !c.stale);
        if (c.stale) {
            EXPECT_EQ(s.undo.UndoSlotLabels[std::size_t(s.undo.cver)].rfind("Project data amended at ", 0), 0u);
            EXPECT_EQ(s.FloatVars[fv::SourceFlow], 0.0) << "the earlier duty is gone";
        }
        if (std::string(c.what).rfind("head code", 0) == 0) {
            for (int h = 1; h <= s.IntVars[iv::HeadCount]; ++h) EXPECT_EQ(s.net.HeadFloats(h, hf::KFactor), 115) << h;
        }

        QTest::mouseClick(summary->cmdCopyToCSV, Qt::LeftButton);
        const fs::path log = folder / "Example1.CSV";
        if (c.stale) {
            ASSERT_EQ(ui.host.messages.size(), 1u);
            EXPECT_EQ(ui.host.messages[0].title, "Copy to CSV file");
            EXPECT_FALSE(fs::exists(log)) << readFile(log);
        } else {
            EXPECT_TRUE(ui.host.messages.empty());
            const std::string logged = readFile(log);
            EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
        }

        printer.shown.clear();
        main.click("mnuCalcuationReport");
        ASSERT_EQ(printer.shown.size(), 1u);
        EXPECT_EQ(printer.shown[0].watermark, c.stale ? "NOT CALCULATED" : "");
        summary->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        s.hosts.app = &services;
    }
}

// A control character inside a text brought into a header text field never
// joins what stands either side of it ("40<DEL>2 N" is no "402 N"): by a
// key that brings it whole, and by every road of a paste, the field keeps
// its text.
TEST_F(Qorf02, AControlCharacterNeverJoinsItsNeighboursInAHeaderTextField) {
    project4();
    openShown();
    const QString texts[] = {QString("40") + QChar(0x7f) + "2 N", QString("40") + QChar(0) + "2 N",
                             QString("40") + QChar(0x1b) + "2", QString("40") + QChar(0x9b) + "2"};
    for (int field : {pf::ProjectName, 1, pf::AreaReference}) {
        QLineEdit* box = edit(field);
        for (const QString& text : texts) {
            auto check = [&](const std::string& road) {
                EXPECT_EQ(box->text().toStdString(), "Rua 7") << road << ", field " << field << ", "
                                                              << testing::PrintToString(text.toStdString());
            };
            w->SSTab1->setCurrentIndex(field <= pf::PipeDataFile ? QORF02::TabProject : QORF02::TabDesign);
            w->pcombo[std::size_t(field)]->setFocus();
            for (EntryRoad road : EntryRoads) {
                box->setText("Rua 7");
                box->setCursorPosition(4);
                enterAtTheCursor(box, text, road);
                check(entryRoadName(road));
            }
            box->setText("Rua 7");
            box->setCursorPosition(4);
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, text, Qt::NoModifier);
            check("a key");
        }
    }
}

// A head code's number that is no number, being edited: Tab, a click into
// another box or on another page tells "Not a number" once and turns back
// to the box with its text; Save tells it once more and stores nothing.
TEST_F(Qorf02, AHeadCodesNumberTellsAsItIsLeftInTheWindow) {
    enum Road { TabKey, AnotherBox, AnotherPage };
    for (Road road : {TabKey, AnotherBox, AnotherPage}) {
        for (int k : {hcf::Orifice, hcf::KFactor, hcf::MinPressure}) {
            SCOPED_TRACE("road " + std::to_string(road) + ", box " + std::to_string(k));
            project4();
            openShown();
            w->SSTab1->setCurrentIndex(QORF02::TabHeadCodes);
            QTest::mouseClick(w->cmdEdit, Qt::LeftButton);
            const auto codes = s.HeadCodeTable;
            QLineEdit* box = w->wtext[std::size_t(HeadCodeBoxes[k])];
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, "1.2.3");
            ui.host.clear();
            if (road == TabKey) {
                QTest::keyClick(box, Qt::Key_Tab);
            } else if (road == AnotherBox) {
                QTest::mouseClick(w->wtext[k == hcf::Orifice ? wt::KFactor : wt::Orifice], Qt::LeftButton);
            } else {
                QTabBar* bar = w->SSTab1->tabBar();
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(QORF02::TabDesign).center());
            }
            QApplication::processEvents();
            ASSERT_EQ(ui.host.messages.size(), 1u);
            EXPECT_EQ(ui.host.messages[0].title, "Not a number");
            EXPECT_EQ(w->SSTab1->currentIndex(), QORF02::TabHeadCodes);
            EXPECT_EQ(QApplication::focusWidget(), box);
            EXPECT_EQ(box->text(), "1.2.3");
            ui.host.clear();
            QTest::mouseClick(w->cmdSaveHeadCode, Qt::LeftButton);
            QApplication::processEvents();
            ASSERT_EQ(ui.host.messages.size(), 1u);
            EXPECT_EQ(ui.host.messages[0].title, "Not a number");
            EXPECT_EQ(s.HeadCodeTable, codes);
            w.reset();
        }
    }
}

// A refused number in a header box, left by every road a user takes, with
// the program's real message boxes: another page clicked tells, the page
// turned back to show the box with the focus and its text; Cancel, Esc, the
// close box, another window activated or the box's own menu tell nothing.
TEST_F(Qorf02, ARefusedNumberTellsWhenTheUserMovesOnInTheWindowNeverWhenHeLeavesIt) {
    project4();
    titled();
    const std::string nines(40, '9');
    // A supply point's flow is typed once the supply is opened for editing,
    // a head code's K factor once the head code is.
    const int SupplyFlow = -1, KFactor = -2;
    const struct {
        const char* name;
        int field;
        int page, otherPage;
        std::string refused;
    } rows[] = {
        {"welded elbows, then the Water supply tab", pf::WeldedElbows, QORF02::TabProject, QORF02::TabSupply, nines},
        {"welded elbows, then the Nodes / pipes tab", pf::WeldedElbows, QORF02::TabProject, QORF02::TabPage1, nines},
        {"design density, then the Head codes tab", pf::DesignDensity, QORF02::TabDesign, QORF02::TabHeadCodes, nines},
        {"a supply point's flow, then the Design area tab", SupplyFlow, QORF02::TabSupply, QORF02::TabDesign, "1.2.3"},
        {"a head code's K factor, then the Project data tab", KFactor, QORF02::TabHeadCodes, QORF02::TabProject, "1.2.3"},
    };
    for (const auto& row : rows) {
        for (Leave road : EveryLeave) {
            for (auto answer : EveryAnswer) {
                SCOPED_TRACE(roadTrace(row.name, road, answer));
                RealMessageBoxes boxes(s);
                boxes.answer = answer;
                winhelp::LastTrapReports reports(s);
                const auto before = s.ProjectLines;
                auto* q = new QORF02(s);
                q->Form_Load();
                q->SSTab1->setCurrentIndex(row.page);
                QWidget* box = nullptr;
                if (row.field == SupplyFlow) {
                    q->show();
                    q->cmbPumpEdit->click();
                    box = q->wtext[wt::FirstPoint];
                } else if (row.field == KFactor) {
                    q->show();
                    q->cmdEdit->click();
                    box = q->wtext[wt::KFactor];
                } else {
                    box = q->pcombo[std::size_t(row.field)];
                }
                // Esc is kept from throwing away the window's pages.
                const LeavingWindow o{q, box, q->cmdCancel, q->SSTab1, row.otherPage, false, true, false};
                if (takes(o, road)) {
                    leaveByRoad(boxes, o, road, QString::fromStdString(row.refused));
                    if (road == Leave::TabClick && !o.dialog.isNull()) { EXPECT_EQ(q->SSTab1->currentIndex(), row.page); }
                    EXPECT_EQ(s.ProjectLines, before);
                }
                delete o.dialog;
                QApplication::processEvents();
                ui.attach(s);
            }
        }
    }
}

} // namespace
} // namespace qor::test
