// Every box whose text a command stores into a Windows-1252 store (the
// project's header, comments and pages, a typed pipe line, the printout's
// options, a pipe data file): a letter the code page cannot keep, typed key
// by key, pasted or set by an assistive tool, is refused at the commit with
// the words the project data fields give, naming the letters; nothing is
// stored, and the box keeps the text and the focus. Letters the code page
// holds are stored as typed.
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "calculation/ui/frm_calc.h"
#include "checker/checker.h"
#include "core/ini_file.h"
#include "core/ui/kept_letters.h"
#include "grids/ui/frm_calc_sum_csv_configer.h"
#include "main_window_fixture.h"
#include "open_job_fixture.h"
#include "pipedialogs/ui/qorf34.h"
#include "projectdata/header_fields.h"
#include "projectdata/ui/frm_edit_text.h"
#include "projectdata/ui/qorf02.h"
#include "projectfiles/project_reader.h"
#include "reports/ui/qorf12.h"
#include "tools/pipe_record.h"
#include "tools/ui/qorf13.h"
#include "tools/ui/qorf38.h"
#include "support/header_lines_in.h"

namespace qor::test {
namespace {

enum class Road { Typed, Pasted, Assistive };
constexpr Road Roads[] = {Road::Typed, Road::Pasted, Road::Assistive};
std::string roadName(Road r) {
    switch (r) {
    case Road::Typed: return "typed";
    case Road::Pasted: return "pasted";
    case Road::Assistive: return "an assistive tool";
    }
    return {};
}

// The line box of a box: a list box's own line.
QWidget* entryOf(QWidget* box) {
    if (auto* c = qobject_cast<QComboBox*>(box)) return c->lineEdit();
    return box;
}

// The text entered by the road: in place of the box's text, or, in a page
// of many lines, as a new first line.
// Where a text goes into a box: over all it holds, as a page's new first
// line, or into a page's first line before what it holds (a pipe data
// file's first line, whose values the reader skips).
enum class Place { Over, NewFirstLine, StartOfFirstLine };

void enter(QWidget* box, const QString& text, Road road, Place place) {
    QWidget* line = entryOf(box);
    line->setFocus();
    auto* page = qobject_cast<QPlainTextEdit*>(line);
    if (page) page->moveCursor(QTextCursor::Start);
    else QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    const bool firstLine = place == Place::NewFirstLine;
    const QString whole = firstLine ? text + "\n" : text;
    switch (road) {
    case Road::Typed:
        // As a keyboard layout sends them: each key with its letter.
        for (QChar c : text) QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, QString(c), Qt::NoModifier);
        if (firstLine) QTest::keyClick(line, Qt::Key_Return);
        break;
    case Road::Pasted:
        QApplication::clipboard()->setText(whole);
        QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
        break;
    case Road::Assistive: {
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(line);
        ASSERT_TRUE(access && access->editableTextInterface()) << "no editable text for an assistive tool";
        QAccessibleEditableTextInterface* editable = access->editableTextInterface();
        if (place != Place::Over) editable->insertText(0, whole);
        else editable->replaceText(0, access->textInterface()->characterCount(), whole);
        break;
    }
    }
}

struct KeptLetters : OpenJobFixture {};

struct Row {
    const char* what;
    std::function<QWidget*(KeptLetters&)> open; // the window as its command opens it
    std::function<QWidget*(QWidget*)> box;
    std::function<void(QWidget*)> commit;
    std::function<std::string(KeptLetters&)> store; // what the commit stores into
    const char* title;
    const char* caption;
    Place place = Place::Over; // a page: where the text goes in
    bool holdsPlainText = true; // the store takes a text of the user's (not a pipe line's fields)
    const char* refused = nullptr; // the letters refused, as the box takes them; null: a sentence
    bool keysOnly = false; // the box's filter lets such letters in by the keys alone
};


TEST_F(KeptLetters, ALetterTheCodePageCannotKeepIsRefusedInEveryBoxByEveryRoad) {
    const auto projectData = [](KeptLetters& f) -> QWidget* {
        auto* d = new QORF02(f.s, f.w.get());
        d->Form_Load();
        return d;
    };
    // A water supply of two points being added, its name to come.
    const auto supplyAdded = [](KeptLetters& f) -> QWidget* {
        auto* d = new QORF02(f.s, f.w.get());
        d->Form_Load();
        d->SSTab1->setCurrentIndex(QORF02::TabSupply);
        d->cmdPumpAdd->click();
        const char* points[] = {"0", "3", "400", "2"};
        for (int i = 0; i < 4; ++i) d->wtext[std::size_t(wt::FirstPoint + i)]->setText(points[i]);
        return d;
    };
    // A head code being added, its reference to come.
    const auto headCodeAdded = [](KeptLetters& f) -> QWidget* {
        auto* d = new QORF02(f.s, f.w.get());
        d->Form_Load();
        d->SSTab1->setCurrentIndex(QORF02::TabHeadCodes);
        d->cmdAddHeadCode->click();
        for (auto [box, text] : {std::pair{wt::Orifice, "15"}, {wt::KFactor, "80"}, {wt::MinPressure, "0.5"}})
            d->wtext[std::size_t(box)]->setText(text);
        return d;
    };
    const auto calcOptions = [](KeptLetters& f) -> QWidget* {
        auto* d = new frmCalc(f.s, f.w.get());
        d->Form_Load();
        return d;
    };
    const auto printoutOptions = [](KeptLetters& f) -> QWidget* {
        f.s.IntVars[iv::HeadSelectionOn] = 1; // the area reference shows
        return new QORF12(f.s, [](Session&) {}, f.w.get());
    };
    const Row rows[] = {
        {"project data, project name", projectData,
         boxOf<QORF02>([](QORF02& d) -> QWidget* { return d.pcombo[pf::ProjectName]; }), press(&QORF02::cmdApply),
         [](KeptLetters& f) { return f.line(hl::ProjectName); }, "Project data", "Project name"},
        {"project data, area reference", projectData,
         boxOf<QORF02>([](QORF02& d) -> QWidget* { return d.pcombo[pf::AreaReference]; }), press(&QORF02::cmdApply),
         [](KeptLetters& f) { return f.line(hl::AreaReference); }, "Project data", "Area reference"},
        {"project data, comments", projectData,
         boxOf<QORF02>([](QORF02& d) -> QWidget* { return d.wtext[wt::Comments]; }), press(&QORF02::cmdApply),
         [](KeptLetters& f) { return f.line(hl::Comments); }, "Project data", "Comments"},
        {"project data, the nodes / pipes page", projectData,
         boxOf<QORF02>([](QORF02& d) -> QWidget* { return d.Text[0]; }), press(&QORF02::cmdApply),
         [](KeptLetters& f) { return f.pipeLines(); }, "Project data", "Nodes / pipes", Place::NewFirstLine},
        {"project data, water supply name, Save", supplyAdded,
         boxOf<QORF02>([](QORF02& d) -> QWidget* { return d.wtext[wt::SupplyName]; }), press(&QORF02::cmbPumpSave),
         [](KeptLetters& f) {
             std::string t;
             for (int i = 1; i <= f.s.IntVars[iv::WaterSupplyCount]; ++i) t += f.s.WaterSupplyNames[std::size_t(i)][0] + "\n";
             return t;
         },
         "Water supply / pump reference", "Water supply name"},
        {"project data, head-code reference, Save", headCodeAdded,
         boxOf<QORF02>([](QORF02& d) -> QWidget* { return d.wtext[wt::HeadCodeReference]; }),
         press(&QORF02::cmdSaveHeadCode),
         [](KeptLetters& f) {
             std::string t;
             for (int i = 1; i <= f.s.IntVars[iv::HeadCodeCount]; ++i) t += f.s.HeadCodeTable[std::size_t(i)] + "\n";
             return t;
         },
         "Head Codes", "Reference"},
        {"calculation options, report comment", calcOptions,
         boxOf<frmCalc>([](frmCalc& d) -> QWidget* { return d.txtComment; }), press(&frmCalc::cmbOK),
         [](KeptLetters& f) { return f.line(hl::Comments); }, "Calculate - Options", "Report Comment"},
        {"calculation options, water supply", calcOptions,
         boxOf<frmCalc>([](frmCalc& d) -> QWidget* { return d.ComWaterSupply; }), press(&frmCalc::cmbOK),
         [](KeptLetters& f) { return f.line(hl::WaterSupply); }, "Calculate - Options", "Water Supply"},
        {"printout options, comment, PDF", printoutOptions,
         boxOf<QORF12>([](QORF12& d) -> QWidget* { return d.txtComment; }), press(&QORF12::cmdPDF),
         [](KeptLetters& f) { return f.line(hl::Comments); }, "Printout options", "Comment"},
        {"printout options, area reference, Print", printoutOptions,
         boxOf<QORF12>([](QORF12& d) -> QWidget* { return d.txtAreaRef; }), press(&QORF12::cmdPrint),
         [](KeptLetters& f) { return f.line(hl::AreaReference); }, "Printout options", "Area reference"},
        {"type a pipe",
         [](KeptLetters& f) -> QWidget* {
             f.s.IntVars[iv::SelectedPipe] = 2;
             return new QORF34(f.s, f.w.get());
         },
         boxOf<QORF34>([](QORF34& d) -> QWidget* { return d.Text1; }), press(&QORF34::Command1),
         [](KeptLetters& f) { return f.pipeLines(); }, nullptr, "Pipe line", Place::Over, false},
        {"pipe record form, direction, Next", [](KeptLetters& f) -> QWidget* { return new QORF38(f.s, f.w.get()); },
         boxOf<QORF38>([](QORF38& d) -> QWidget* { return d.et[rec::Direction]; }), press(&QORF38::Command3),
         [](KeptLetters& f) { return f.pipeLines(); }, nullptr, "Direction@slope", Place::Over, false,
         // The field takes no blank; a word pasted enters as typed.
         "E@\u0130\u0131\u011F\u015F\u8A2D"},
        {"quick grid, project name, OK",
         [](KeptLetters& f) -> QWidget* {
             namespace fs = std::filesystem;
             fs::create_directories(f.prog / "Library");
             fs::copy_file(fs::path(QOR_SOURCE_DIR) / "data/program/Library/user.hcl", f.prog / "Library/user.hcl",
                           fs::copy_options::overwrite_existing);
             f.s.UserDocFolder = (f.jobs / "My QOR").string();
             const char* remembered[] = {"Cold store", "10", "260", "4", "10", "40", "30", "8", "10", "0", "0",
                                         "0.5", "1", "150", "50", "100", "100"};
             for (int i = 0; i < qg::Count; ++i) f.s.sd[std::size_t(QuickGridBox + i)] = remembered[i];
             f.s.sd[QuickGridHeadCode] = "2";
             return new QORF13(f.s, f.w.get());
         },
         boxOf<QORF13>([](QORF13& d) -> QWidget* { return d.tq[qg::ProjectName]; }), press(&QORF13::Command1),
         // The new project's name line, and the name remembered for the next use.
         [](KeptLetters& f) { return f.line(hl::ProjectName) + "\n" + f.s.sd[QuickGridBox]; },
         "Estimate for gridded pipe layouts", "Project name"},
        {"calculation-results CSV settings, delimiter, OK",
         [](KeptLetters& f) -> QWidget* { return new frmCalcSumCSVConfiger(f.s, f.w.get()); },
         boxOf<frmCalcSumCSVConfiger>([](frmCalcSumCSVConfiger& d) -> QWidget* { return d.ComDelimiter; }),
         press(&frmCalcSumCSVConfiger::cmdOK),
         [](KeptLetters& f) { return iniSettingOr(f.s, "CalcCSV", "Deliniter", "(none)"); }, "CSV Settings",
         "Delimiter"},
        {"pipe data editor, Save", [](KeptLetters& f) -> QWidget* { return new frmEditText(f.s, f.w.get()); },
         boxOf<frmEditText>([](frmEditText& d) -> QWidget* { return d.RicPage; }),
         [](QWidget* w) { static_cast<frmEditText*>(w)->mnuSave->trigger(); },
         [](KeptLetters& f) { return readFile(std::filesystem::path(f.s.PdtFolder) / "STD_PIPE.PDT"); }, "Save File",
         "Pipe data", Place::StartOfFirstLine},
    };
    const std::map<std::string, std::pair<std::string, std::string>> aboutFileAndCommand = {
        {"project data, project name", {"A project file", "apply"}},
        {"project data, area reference", {"A project file", "apply"}},
        {"project data, comments", {"A project file", "apply"}},
        {"project data, the nodes / pipes page", {"A project file", "apply"}},
        {"project data, water supply name, Save", {"A project file", "save"}},
        {"project data, head-code reference, Save", {"A project file", "save"}},
        {"calculation options, report comment", {"A project file", "press OK"}},
        {"calculation options, water supply", {"A project file", "press OK"}},
        {"printout options, comment, PDF", {"A project file", "make the PDF"}},
        {"printout options, area reference, Print", {"A project file", "print"}},
        {"type a pipe", {"A project file", "enter it"}},
        {"pipe record form, direction, Next", {"A project file", "go on"}},
        {"quick grid, project name, OK", {"A project file", "press OK"}},
        {"calculation-results CSV settings, delimiter, OK", {"The calculation-results file", "press OK"}},
        {"pipe data editor, Save", {"A pipe data file", "save"}},
    };
    const QString sentence = QString::fromUtf8("Kontrol: \u0130. Y\u0131lmaz \u011F\u015F \u8A2D");
    // Short enough for the narrowest store, a head-code reference of 8.
    const QString kept = QString::fromUtf8("S\u00E3o \u00C4\u00E9\u20AC");
    const std::string keptBytes = "S\xE3o \xC4\xE9\x80";
    for (const Row& row : rows)
        for (Road road : Roads) {
            SCOPED_TRACE(std::string(row.what) + ", " + roadName(road));
            const QString refused = row.refused ? QString::fromUtf8(row.refused) : sentence;
            QPointer<QWidget> window = row.open(*this);
            window->show();
            QApplication::setActiveWindow(window);
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            QWidget* box = row.box(window);
            const std::string before = row.store(*this);
            enter(box, refused, road, row.place);
            if (row.keysOnly && road != Road::Typed) {
                EXPECT_FALSE(winhelp::shownText(box).contains(refused)) << "the filter takes none of it";
                delete window;
                continue;
            }
            ASSERT_TRUE(winhelp::shownText(box).contains(refused))
                << "the letters reach the box: " << winhelp::shownText(box).toStdString();
            ui.host.clear();
            row.commit(window);
            QApplication::processEvents();
            ASSERT_EQ(ui.host.messages.size(), 1u);
            const auto& m = ui.host.messages[0];
            EXPECT_EQ(m.title, row.title ? row.title : window->windowTitle().toStdString());
            EXPECT_NE(m.text.find("holds Windows-1252 text, which cannot keep these letters as typed:"), std::string::npos)
                << m.text;
            EXPECT_NE(m.text.find(std::string(row.caption) + ": \u0130 \u0131 \u011F \u015F \u8A2D\r\n"), std::string::npos)
                << m.text;
            EXPECT_NE(m.text.find("Nothing has been changed: please replace them before you "), std::string::npos) << m.text;
            // The file the text is bound for, and the command it waits for.
            const auto about = aboutFileAndCommand.find(row.what);
            ASSERT_NE(about, aboutFileAndCommand.end()) << "the file and the command of each row";
            EXPECT_EQ(m.text.rfind(about->second.first + " holds Windows-1252 text", 0), 0u) << m.text;
            const std::string ends = "before you " + about->second.second + ".";
            EXPECT_EQ(m.text.substr(m.text.size() - std::min(m.text.size(), ends.size())), ends) << m.text;
            ASSERT_TRUE(window && window->isVisible()) << "the window stays";
            EXPECT_EQ(row.store(*this), before) << "nothing stored";
            EXPECT_TRUE(winhelp::shownText(box).contains(refused)) << "the box keeps the text";
            EXPECT_TRUE(box->hasFocus() || entryOf(box)->hasFocus()) << "the box keeps the focus";

            if (row.holdsPlainText) {
                // Mended with letters the code page holds: stored as typed.
                if (auto* page = qobject_cast<QPlainTextEdit*>(box)) {
                    // The refused text taken out as the user would.
                    page->moveCursor(QTextCursor::Start);
                    if (row.place == Place::StartOfFirstLine)
                        for (qsizetype k = 0; k < refused.size(); ++k)
                            QTest::keyClick(page, Qt::Key_Right, Qt::ShiftModifier);
                    else
                        QTest::keyClick(page, Qt::Key_Down, Qt::ShiftModifier);
                    QTest::keyClick(page, Qt::Key_Delete);
                    ASSERT_FALSE(page->toPlainText().contains(refused));
                }
                enter(box, kept, road, row.place);
                ui.host.clear();
                row.commit(window);
                QApplication::processEvents();
                for (const auto& msg : ui.host.messages)
                    EXPECT_EQ(msg.text.find("cannot keep these letters"), std::string::npos) << msg.text;
                const std::string stored = row.store(*this);
                EXPECT_NE(stored.find(keptBytes), std::string::npos) << stored;
                EXPECT_EQ(stored.find('?'), std::string::npos) << stored;
            }
            delete window;
        }
}

// What the rule leaves alone: a file-system path (the pipe data file's name
// is a name of the file system, whatever its letters), a line or paragraph
// separator pasted from a word processor (a line break), and a text that is
// as the project or the file gave it (unchanged since it was loaded).
TEST_F(KeptLetters, NamesOfFilesLineBreaksAndTextsAsLoadedAreNotRefused) {
    const std::string greek = "\xCE\x93\xCF\x81\xCE\xAE\xCE\xB3\xCE\xBF\xCF\x81\xCE\xBF"; // "Γρήγορο" as UTF-8
    struct Case {
        const char* what;
        std::function<QWidget*(KeptLetters&)> open; // the window, its box as the user left it
        std::function<void(QWidget*)> commit;
        std::function<std::string(KeptLetters&)> store;
        std::string stored; // what the store then holds
    };
    // A name of the file system whose letters Windows-1252 holds, kept as
    // the file system's bytes (one it lacks is refused as in every header
    // box: see the project data window's tests).
    const std::string path = "Soci\xC3\xA9t\xC3\xA9.PDT"; // "Société.PDT"
    const Case cases[] = {
        {"project data, the pipe data file named beyond ASCII",
         [&](KeptLetters& f) -> QWidget* {
             auto* d = new QORF02(f.s, f.w.get());
             d->Form_Load();
             d->pcombo[pf::PipeDataFile]->setEditText(QString::fromStdString(path));
             return d;
         },
         press(&QORF02::cmdApply), [](KeptLetters& f) { return f.line(hl::PipeDataFile); }, path},
        {"project data, a page pasted with a line separator",
         [](KeptLetters& f) -> QWidget* {
             auto* d = new QORF02(f.s, f.w.get());
             d->Form_Load();
             QPlainTextEdit* page = d->Text[0];
             page->setFocus();
             page->moveCursor(QTextCursor::Start);
             QApplication::clipboard()->setText(QString::fromUtf8("' first\u2028' second\u2029"));
             QTest::keyClick(page, Qt::Key_V, Qt::ControlModifier);
             return d;
         },
         press(&QORF02::cmdApply), [](KeptLetters& f) { return f.pipeLines().substr(0, 17); }, "' first\n' second\n"},
        {"project data, a name line as the file gave it",
         [&](KeptLetters& f) -> QWidget* {
             qor::test::storeAsRead(f.s, hl::ProjectName, greek);
             auto* d = new QORF02(f.s, f.w.get());
             d->Form_Load();
             return d;
         },
         press(&QORF02::cmdApply), [](KeptLetters& f) { return f.line(hl::ProjectName); }, greek},
        {"calculation options, the report comment as loaded",
         [&](KeptLetters& f) -> QWidget* {
             qor::test::storeAsRead(f.s, hl::Comments, greek);
             auto* d = new frmCalc(f.s, f.w.get());
             d->Form_Load();
             return d;
         },
         press(&frmCalc::cmbOK), [](KeptLetters& f) { return f.line(hl::Comments); }, greek},
        {"printout options, the comment as loaded",
         [&](KeptLetters& f) -> QWidget* {
             qor::test::storeAsRead(f.s, hl::Comments, greek);
             return new QORF12(f.s, [](Session&) {}, f.w.get());
         },
         press(&QORF12::cmdPDF), [](KeptLetters& f) { return f.line(hl::Comments); }, greek},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<QWidget> window = c.open(*this);
        window->show();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        ui.host.clear();
        c.commit(window);
        QApplication::processEvents();
        for (const auto& m : ui.host.messages)
            EXPECT_EQ(m.text.find("cannot keep these letters"), std::string::npos) << m.text;
        EXPECT_EQ(c.store(*this), c.stored);
        delete window;
    }
}

// A box refused on a page the window does not show: the page is turned to
// it, and the box takes the focus from the button that was clicked.
TEST_F(KeptLetters, TheRefusedBoxIsShownWithTheFocus) {
    auto* d = new QORF02(s, w.get());
    QPointer<QWidget> window = d;
    d->Form_Load();
    d->show();
    QApplication::setActiveWindow(d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    d->SSTab1->setCurrentIndex(QORF02::TabProject);
    enter(d->pcombo[pf::ProjectName], QString::fromUtf8("\u0130zmir"), Road::Pasted, Place::Over);
    d->SSTab1->setCurrentIndex(QORF02::TabDesign);
    ui.host.clear();
    QTest::mouseClick(d->cmdApply, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(d->SSTab1->currentIndex(), QORF02::TabProject);
    EXPECT_TRUE(d->pcombo[pf::ProjectName]->lineEdit()->hasFocus());
    delete window;
}

} // namespace
} // namespace qor::test
