// Every box and page whose text a command stores (the project's header,
// comments, supplies, head codes and pipe lines, the calculation's and the
// printout's options, a pipe's direction, a pipe data file, the
// preferences): a control character brought by any road (keys, a paste, a
// drop, an input method, an assistive tool) never enters, a page keeps its
// line breaks, and a compass direction enters by a paste as by its keys.
// Each project so stored is saved and opened again: the opening succeeds
// and holds the text as the box took it.
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "calculation/ui/frm_calc.h"
#include "checker/checker.h"
#include "core/ini_file.h"
#include "core/ui/entry_filter.h"
#include "core/ui/kept_letters.h"
#include "open_job_fixture.h"
#include "main_window_fixture.h"
#include "pipedialogs/pipe_fields.h"
#include "pipedialogs/ui/frm_add_pipe.h"
#include "pipedialogs/ui/frm_edit_pipe.h"
#include "projectdata/header_fields.h"
#include "projectdata/ui/frm_edit_text.h"
#include "projectdata/ui/preferences_dialogs.h"
#include "projectdata/ui/qorf02.h"
#include "projectfiles/project_file.h"
#include "platform/text.h"
#include "projectfiles/project_reader.h"
#include "reports/ui/qorf12.h"
#include "support/ui/entry_roads.h"
#include "tools/pipe_record.h"
#include "tools/ui/qorf38.h"

namespace qor::test {
namespace {

QLineEdit* lineOf(QWidget* box) {
    if (auto* c = qobject_cast<QComboBox*>(box)) return c->lineEdit();
    return qobject_cast<QLineEdit*>(box);
}

// A control character stored (line ends aside), which the file's reader
// refuses, or DEL.
bool holdsAControlCharacter(const std::string& bytes) {
    for (unsigned char c : bytes)
        if ((c < 0x20 && c != '\n' && c != '\r') || c == 0x7f) return true;
    return false;
}

struct StoredTexts : OpenJobFixture {};

struct Row {
    const char* what;
    std::function<QWidget*(StoredTexts&)> open; // the window as its command opens it
    std::function<QWidget*(QWidget*)> box;
    std::function<void(QWidget*)> commit;
    std::function<std::string(StoredTexts&)> store; // what the commit stores into, as read again
    bool project = true; // stored in the project, which is saved and opened again
    std::size_t width = std::string::npos; // the store keeps so many characters
};

QWidget* projectData(StoredTexts& f) {
    auto* d = new QORF02(f.s, f.w.get());
    d->Form_Load();
    return d;
}

// A list of the preferences, stored by Save into qor.ini's [section] key.
Row preference(const char* what, QComboBox* frmOptions::*list, const char* section, const char* key) {
    return {what, [](StoredTexts& f) -> QWidget* { return new frmOptions(f.s, f.w.get()); },
            [list](QWidget* w) -> QWidget* { return static_cast<frmOptions*>(w)->*list; }, press(&frmOptions::cmdSave),
            [section, key](StoredTexts& f) { return GetIniSetting(f.s, section, key, ""); }, false};
}

std::vector<Row> textRows() {
    return {
        {"project data, project name", projectData,
         boxOf<QORF02>([](QORF02& d) -> QWidget* { return d.pcombo[pf::ProjectName]; }), press(&QORF02::cmdApply),
         [](StoredTexts& f) { return f.line(hl::ProjectName); }},
        {"project data, comments", projectData,
         boxOf<QORF02>([](QORF02& d) -> QWidget* { return d.wtext[wt::Comments]; }), press(&QORF02::cmdApply),
         [](StoredTexts& f) { return f.line(hl::Comments); }},
        {"project data, water supply name, Add and Save",
         [](StoredTexts& f) -> QWidget* {
             auto* d = new QORF02(f.s, f.w.get());
             d->Form_Load();
             d->SSTab1->setCurrentIndex(QORF02::TabSupply);
             d->cmdPumpAdd->click();
             const char* points[] = {"0", "3", "400", "2"};
             for (int i = 0; i < 4; ++i) d->wtext[std::size_t(wt::FirstPoint + i)]->setText(points[i]);
             return d;
         },
         boxOf<QORF02>([](QORF02& d) -> QWidget* { return d.wtext[wt::SupplyName]; }),
         [](QWidget* w) {
             auto* d = static_cast<QORF02*>(w);
             QTest::mouseClick(d->cmbPumpSave, Qt::LeftButton);
             QTest::mouseClick(d->cmdApply, Qt::LeftButton);
         },
         [](StoredTexts& f) { return f.line(hl::WaterSupply); }},
        {"project data, head-code reference, Add and Save",
         [](StoredTexts& f) -> QWidget* {
             auto* d = new QORF02(f.s, f.w.get());
             d->Form_Load();
             d->SSTab1->setCurrentIndex(QORF02::TabHeadCodes);
             d->cmdAddHeadCode->click();
             for (auto [box, text] : {std::pair{wt::Orifice, "15"}, {wt::KFactor, "80"}, {wt::MinPressure, "0.5"}})
                 d->wtext[std::size_t(box)]->setText(text);
             return d;
         },
         boxOf<QORF02>([](QORF02& d) -> QWidget* { return d.wtext[wt::HeadCodeReference]; }),
         [](QWidget* w) {
             auto* d = static_cast<QORF02*>(w);
             QTest::mouseClick(d->cmdSaveHeadCode, Qt::LeftButton);
             QTest::mouseClick(d->cmdApply, Qt::LeftButton);
         },
         [](StoredTexts& f) {
             std::string t;
             for (int i = 1; i <= f.s.IntVars[iv::HeadCodeCount]; ++i) t += f.s.HeadCodeTable[std::size_t(i)] + "\n";
             return t;
         },
         true, 8},
        {"calculation options, report comment",
         [](StoredTexts& f) -> QWidget* {
             auto* d = new frmCalc(f.s, f.w.get());
             d->Form_Load();
             return d;
         },
         boxOf<frmCalc>([](frmCalc& d) -> QWidget* { return d.txtComment; }), press(&frmCalc::cmbOK),
         [](StoredTexts& f) { return f.line(hl::Comments); }},
        {"calculation options, water supply",
         [](StoredTexts& f) -> QWidget* {
             auto* d = new frmCalc(f.s, f.w.get());
             d->Form_Load();
             return d;
         },
         boxOf<frmCalc>([](frmCalc& d) -> QWidget* { return d.ComWaterSupply; }), press(&frmCalc::cmbOK),
         [](StoredTexts& f) { return f.line(hl::WaterSupply); }},
        {"printout options, comment",
         [](StoredTexts& f) -> QWidget* { return new QORF12(f.s, [](Session&) {}, f.w.get()); },
         boxOf<QORF12>([](QORF12& d) -> QWidget* { return d.txtComment; }), press(&QORF12::cmdPDF),
         [](StoredTexts& f) { return f.line(hl::Comments); }},
        {"printout options, area reference",
         [](StoredTexts& f) -> QWidget* {
             f.s.IntVars[iv::HeadSelectionOn] = 1; // the area reference shows
             return new QORF12(f.s, [](Session&) {}, f.w.get());
         },
         boxOf<QORF12>([](QORF12& d) -> QWidget* { return d.txtAreaRef; }), press(&QORF12::cmdPDF),
         [](StoredTexts& f) { return f.line(hl::AreaReference); }},
        preference("preferences, water temperature", &frmOptions::ComWaterTemp, "ProjData", "DWTemp"),
        preference("preferences, pipe data table", &frmOptions::ComPDT, "ProjData", "PDT"),
        preference("preferences, design authority", &frmOptions::ComDesignAthority, "ProjData", "DesignAth"),
        preference("preferences, pressure loss equation", &frmOptions::ComPressureLossEqu, "ProjData", "PLF"),
        preference("preferences, background colour", &frmOptions::ComBackgroundcolour, "Display", "Background"),
        preference("preferences, head code library", &frmOptions::ComHeadCode, "ProjData", "HCL"),
    };
}

// The store read again: a project saved and opened, or the settings file.
std::string storedAgain(StoredTexts& f, const Row& row) {
    if (row.project) {
        EXPECT_TRUE(saveQorProj(f.s, 3, f.path));
        f.ui.host.clear();
        EXPECT_TRUE(readin(f.s, f.path)) << (f.ui.host.messages.empty() ? "" : f.ui.host.messages[0].text);
    }
    return row.store(f);
}

TEST_F(StoredTexts, NoControlCharacterEntersAStoredTextByAnyRoad) {
    const struct {
        const char* entered;
        const char* typed; // what the keys add
        const char* whole; // what the text entered whole adds
    } cases[] = {
        {"AB\u001bCD\u007fEF", "ABCDEF", ""},
        {"Tank\u001bfed\u007f", "Tankfed", ""},
        // A paste enters its first line.
        {"21.1\nX=1\u001b", "21.1X=1", "21.1"},
        {"Q\u009bG", "QG", ""},
        {"Riverside\r\nmain", "Riversidemain", "Riverside"},
    };
    int entries = 0;
    for (const Row& row : textRows())
        for (LineRoad road : LineRoads)
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(row.what) + ", " + lineRoadName(road) + ", " +
                             testing::PrintToString(std::string(c.entered)));
                path = project("Job.QOR").string();
                ASSERT_TRUE(readin(s, path));
                checkPrjData(s, CheckMode::Full);
                QPointer<QWidget> window = row.open(*this);
                window->show();
                QApplication::setActiveWindow(window);
                QLineEdit* box = lineOf(row.box(window));
                ASSERT_TRUE(box);
                ASSERT_TRUE(winhelp::hasEntryFilter(box));
                // Each its own (a supply's name is stored once).
                const std::string seed = "J" + std::to_string(entries) + " ";
                box->setText(QString::fromStdString(seed));
                enterIntoLine(box, QString::fromUtf8(c.entered), road, false);
                const std::string added = road == LineRoad::Typed ? c.typed : c.whole;
                EXPECT_EQ(box->text().toStdString(), seed + added);
                row.commit(window);
                QApplication::processEvents();
                const std::string stored = storedAgain(*this, row);
                EXPECT_FALSE(holdsAControlCharacter(stored)) << testing::PrintToString(stored);
                EXPECT_NE(stored.find(Trim((seed + added).substr(0, row.width))), std::string::npos)
                    << testing::PrintToString(stored);
                ++entries;
                delete window;
            }
    EXPECT_EQ(entries, int(textRows().size() * std::size(LineRoads) * std::size(cases)));
}

// The nodes / pipes page and the pipe data editor's page: an ESC inserted
// into a pipe line enters nothing, lines pasted after the last keep their
// breaks of every kind, a tab enters as a blank between a line's fields.
TEST_F(StoredTexts, APageKeepsItsLineBreaksAndTakesNoControlCharacter) {
    const struct {
        const char* entered;
        bool atTheEnd;     // after the last line, else at the start of the first
        bool typed;        // the keys enter it too (a tab a blank, Return a line break)
        const char* lines; // the lines then added, each ended by "|"; null: none
    } cases[] = {
        {" 420\u001b", false, false, nullptr},
        {"10 50 50 2.000 N\u001b\r\n", true, false, nullptr},
        {"10 50 50 2.000 N\r\n", true, true, "10 50 50 2.000 N|"},
        {"10\t50\t50\t2.000\tN\n", true, true, "10 50 50 2.000 N|"},
        {"10 50 50 2.000 N\u2028""50 60 50 1.000 E\u2029", true, false, "10 50 50 2.000 N|50 60 50 1.000 E|"},
        {"10 50 50 2.000 N\r50 60 50 1.000 E\r\n", true, false, "10 50 50 2.000 N|50 60 50 1.000 E|"},
    };
    int entries = 0;
    for (PageRoad road : PageRoads) {
        if (road == PageRoad::ToolValue) continue; // the whole page: below
        for (const auto& c : cases) {
            if (road == PageRoad::Typed && !c.typed) continue;
            SCOPED_TRACE(pageRoadName(road) + ", " + testing::PrintToString(std::string(c.entered)));
            path = project("Job.QOR").string();
            ASSERT_TRUE(readin(s, path));
            checkPrjData(s, CheckMode::Full);
            std::string before;
            for (int i = hl::FirstPipeLine; i <= s.IntVars[iv::LastProjectLine]; ++i)
                if (Trim(s.ProjectLines[std::size_t(i)]) != "END") before += Trim(s.ProjectLines[std::size_t(i)]) + "|";
            auto* d = new QORF02(s, w.get());
            QPointer<QWidget> window = d;
            d->Form_Load();
            d->show();
            d->SSTab1->setCurrentIndex(QORF02::TabPage1);
            QPlainTextEdit* page = d->Text[0];
            ASSERT_TRUE(winhelp::hasEntryFilter(page));
            page->moveCursor(c.atTheEnd ? QTextCursor::End : QTextCursor::Start);
            enterIntoPage(page, QString::fromUtf8(c.entered), road);
            for (QChar ch : page->toPlainText())
                if (ch.category() == QChar::Other_Control && ch != u'\n') {
                    ADD_FAILURE() << "U+" << std::hex << int(ch.unicode()) << " in the page";
                    break;
                }
            QTest::mouseClick(d->cmdApply, Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_TRUE(saveQorProj(s, 3, path));
            ui.host.clear();
            ASSERT_TRUE(readin(s, path)) << (ui.host.messages.empty() ? "" : ui.host.messages[0].text);
            std::string after;
            for (int i = hl::FirstPipeLine; i <= s.IntVars[iv::LastProjectLine]; ++i)
                if (Trim(s.ProjectLines[std::size_t(i)]) != "END") after += Trim(s.ProjectLines[std::size_t(i)]) + "|";
            EXPECT_FALSE(holdsAControlCharacter(after)) << testing::PrintToString(after);
            EXPECT_EQ(after, before + (c.lines ? c.lines : ""));
            ++entries;
            delete window;
        }
    }
    EXPECT_GT(entries, 30);

    // The pipe data editor's page, its whole text set by an assistive tool:
    // a control character in it enters nothing, and the file saved reads
    // again.
    for (bool control : {true, false}) {
        SCOPED_TRACE(control ? "with an ESC" : "without");
        frmEditText editor(s, w.get());
        editor.show();
        QPlainTextEdit* page = editor.RicPage;
        ASSERT_TRUE(winhelp::hasEntryFilter(page));
        const QString before = page->toPlainText();
        ASSERT_FALSE(before.isEmpty());
        const QString changed = QString(before).replace("\n", control ? "\u001b\n" : "\t\n");
        enterIntoPage(page, changed, PageRoad::ToolValue);
        EXPECT_EQ(page->toPlainText(), control ? before : QString(before).replace("\n", " \n"));
        editor.mnuSave->trigger();
        const std::string saved = readFile(std::filesystem::path(s.PdtFolder) / "STD_PIPE.PDT");
        EXPECT_FALSE(holdsAControlCharacter(saved)) << testing::PrintToString(saved.substr(0, 200));
    }
}

// A compass direction, a vertical and an angle enter the direction boxes by
// a paste, a drop, an input method and an assistive tool as by the keys, and
// are stored as the pipe's direction; a control character among them
// enters nothing.
TEST_F(StoredTexts, ADirectionEntersByEveryRoadAsByItsKeys) {
    const struct {
        const char* what;
        std::function<QWidget*(StoredTexts&)> open;
        std::function<QLineEdit*(QWidget*)> box;
        std::function<void(QWidget*)> commit;
        int pipe; // the pipe whose line takes the direction
    } rows[] = {
        {"edit pipe",
         [](StoredTexts& f) -> QWidget* {
             f.s.IntVars[iv::SelectedPipe] = 3;
             return new frmEditPipe(f.s, f.w.get());
         },
         [](QWidget* w) { return static_cast<frmEditPipe*>(w)->ec[ec::Direction]->lineEdit(); },
         press(&frmEditPipe::cmdApply), 3},
        {"add pipe",
         [](StoredTexts& f) -> QWidget* {
             f.s.IntVars[iv::SelectedPipe] = 3;
             f.s.IntVars[iv::CommandMode] = 1;
             f.s.AutoNodeOn = false;
             auto* d = new frmAddPipe(f.s, f.w.get());
             d->et[et::EndNode]->setText("110");
             d->et[et::Length]->setText("4");
             return d;
         },
         [](QWidget* w) { return static_cast<frmAddPipe*>(w)->ec[ec::Direction]->lineEdit(); },
         press(&frmAddPipe::cmdAddPipe), 5},
        {"pipe record form",
         [](StoredTexts& f) -> QWidget* {
             auto* d = new QORF38(f.s, f.w.get());
             QTest::mouseClick(d->Command3, Qt::LeftButton); // the second pipe
             QTest::mouseClick(d->Command3, Qt::LeftButton); // the third
             return d;
         },
         [](QWidget* w) { return static_cast<QORF38*>(w)->et[rec::Direction]; },
         [](QWidget* w) { QTest::mouseClick(static_cast<QORF38*>(w)->Command1, Qt::LeftButton); }, 3},
    };
    const struct {
        const char* entered;
        const char* shown; // null: nothing enters
    } cases[] = {{"NE", "NE"}, {"E", "E"}, {"SW", "SW"}, {"S", "S"}, {"N\u001bE", nullptr}};
    for (const auto& row : rows)
        for (LineRoad road : LineRoads)
            for (const auto& c : cases) {
                const bool typed = road == LineRoad::Typed;
                SCOPED_TRACE(std::string(row.what) + ", " + lineRoadName(road) + ", " +
                             testing::PrintToString(std::string(c.entered)));
                path = project("Job.QOR").string();
                ASSERT_TRUE(readin(s, path));
                checkPrjData(s, CheckMode::Full);
                QPointer<QWidget> window = row.open(*this);
                window->show();
                QApplication::setActiveWindow(window);
                QLineEdit* box = row.box(window);
                ASSERT_TRUE(box && winhelp::hasEntryFilter(box));
                const QString own = box->text();
                enterIntoLine(box, QString::fromUtf8(c.entered), road, true);
                const QString shown = c.shown ? QString::fromUtf8(c.shown) : typed ? QString("NE") : QString();
                // Nothing entered over a selection leaves the text as it was
                // (a drop replaces no selection: the text was deleted first).
                const QString refused = road == LineRoad::Dropped ? QString() : own;
                EXPECT_EQ(box->text().toStdString(), (shown.isEmpty() ? refused : shown).toStdString());
                if (shown.isEmpty()) {
                    delete window;
                    continue;
                }
                row.commit(window);
                QApplication::processEvents();
                EXPECT_TRUE(saveQorProj(s, 3, path));
                ui.host.clear();
                ASSERT_TRUE(readin(s, path)) << (ui.host.messages.empty() ? "" : ui.host.messages[0].text);
                checkPrjData(s, CheckMode::Full);
                ASSERT_GE(s.IntVars[iv::PipeCount], row.pipe);
                const std::string stored = s.ProjectLines[std::size_t(s.net.PipeInts(row.pipe, pi::ProjectLineNo))];
                EXPECT_NE((" " + stored + " ").find(" " + shown.toStdString() + " "), std::string::npos)
                    << testing::PrintToString(stored);
                delete window;
            }
}

} // namespace
} // namespace qor::test
