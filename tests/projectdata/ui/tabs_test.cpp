// The head codes and water supply tabs of the project data window: their
// buttons, states and what the lists show after each command.
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <functional>

#include "checker/checker.h"
#include "core/format.h"
#include "core/head_code_record.h"
#include "platform/text.h"
#include "core/last_state.h"
#include "core/ui/last_trap.h"
#include "platform/typed_number.h"
#include "platform/ui/qor_application.h"
#include "platform/ui/qt_text.h"
#include "projectfiles/project_reader.h"
#include "projectdata/head_codes.h"
#include "projectdata/ui/fluid_dialogs.h"
#include "projectdata/ui/qorf02.h"
#include <QCheckBox>
#include <QComboBox>
#include "support/ui/entry_roads.h"
#include "support/ui/number_entries.h"
#include "support/ui/real_message_boxes.h"
#include "support/ui/scripted_modal_host.h"
#include "support/user_locale.h"
#include "projectdata_fixture.h"
#include "support/ui/screenshots.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

struct Tabs : ProjectDataFixture {
    Tabs() { modal.attach(s); }
    ScriptedModalHost modal;
    std::unique_ptr<QORF02> w;
    void open() {
        project({"1   10   80    3.000 E       1   0   0"});
        supplies({"None", "Town main", "Pump B"});
        s.HeadCodeTable[1] = "01 15.0  80.00   0.50 STD1        /jobs/a.QOR";
        s.IntVars[iv::HeadCodeCount] = 1;
        w = std::make_unique<QORF02>(s);
        w->Form_Load();
    }
    QString item(int row) { return w->lstHeadCodes->item(row)->text(); }
    // Shown and active, so that the focus moves and clicks land as a
    // designer's do.
    void show(int tab) {
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        w->SSTab1->setCurrentIndex(tab);
        QApplication::processEvents();
    }
    // Example fire pump's curve, stored in row 3.
    static constexpr double FirePump[16] = {0, 5.6, 500, 5.5, 1000, 5.3, 1500, 5, 2000, 4.6, 2500, 4, 3000, 3.2, 3500, 2.2};
    // The fire pump chosen on the supply tab and open for Edit.
    void editFirePump() {
        project({"1   10   80    3.000 E       1   0   0"});
        supplies({"None", "Town main", "Example fire pump"});
        for (int i = 0; i < 16; ++i) s.WaterSupplyPoints[3][std::size_t(i)] = FirePump[i];
        w = std::make_unique<QORF02>(s);
        w->Form_Load();
        show(QORF02::TabSupply);
        clickRow(w->lstPumpList, 2);
        QTest::mouseClick(w->cmbPumpEdit, Qt::LeftButton);
    }
    // The flow of a point typed over, whatever its box held.
    QLineEdit* retypeFlow(int point, const QString& text) {
        QLineEdit* flow = w->wtext[std::size_t(wt::FirstPoint + 2 * (point - 1))];
        QTest::mouseClick(flow, Qt::LeftButton);
        QTest::keyClick(flow, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(flow, text);
        return flow;
    }
    static void clickRow(QListWidget* list, int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    // Tab from the focused box to the next one, its contents selected as
    // Tab selects them, and the new text typed over them.
    static void tabAndType(const char* text) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* box = QApplication::focusWidget();
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }
    // Add, a two-point curve (0 at 3 bar, 400 at 2) typed, the name box
    // clicked: the name is typed next.
    void addTwoPointSupply() {
        QTest::mouseClick(w->cmdPumpAdd, Qt::LeftButton);
        QTest::keyClicks(w->wtext[wt::FirstPoint], "0");
        tabAndType("3");
        tabAndType("400");
        tabAndType("2");
        QTest::mouseClick(w->wtext[wt::SupplyName], Qt::LeftButton);
    }
};

// What the tab shows of a record is what F12 uses: for records that read
// whole, the K factor written into the column before the pressure among
// them, and from code 100 on, each figure the boxes show for a row is the
// one the check takes for its code.
TEST_F(Tabs, TheHeadCodesTabShowsTheFiguresTheCheckUses) {
    project({"1   10   80    3.000 E       1   0   0"});
    const std::vector<std::string> records = {
        "01 15.0 115.125 0.50 K115",   // K 9-15
        "02 10.0  57.000 0.500 K57",
        "03  8.0   5.6    0.5",
        "04 20.0 242.00 100.00 ESFR",  // the pressure filling its columns
    };
    for (std::size_t k = 0; k < records.size(); ++k) s.HeadCodeTable[k + 1] = records[k];
    for (int k = 5; k <= 99; ++k) s.HeadCodeTable[std::size_t(k)] = makeHeadCodeRecord(k, 15, 80, 0.5, "STD", "");
    s.HeadCodeTable[100] = "100 12.5 161.125 1.25 K161";
    s.IntVars[iv::HeadCodeCount] = 100;
    checkPrjData(s, CheckMode::Full);
    w = std::make_unique<QORF02>(s);
    w->Form_Load();
    show(QORF02::TabHeadCodes);
    for (const int k : {1, 2, 3, 4, 50, 100}) {
        SCOPED_TRACE(k);
        clickRow(w->lstHeadCodes, k - 1);
        const std::pair<int, int> shown[] = {
            {wt::Orifice, hcs::Orifice}, {wt::KFactor, hcs::KFactor}, {wt::MinPressure, hcs::MinPressure}};
        for (const auto& [box, stat] : shown)
            EXPECT_DOUBLE_EQ(cStrtod(textFromQt(w->wtext[std::size_t(box)]->text())), s.net.HeadCodeStats(k, stat))
                << textFromQt(w->wtext[std::size_t(box)]->text());
    }
    EXPECT_EQ(s.net.HeadCodeStats(1, hcs::KFactor), 115.125);
    EXPECT_EQ(s.net.HeadCodeStats(100, hcs::KFactor), 161.125);
}

// Right after the opening the boxes show record 01 with no row selected:
// Edit works on that record, and the list cannot swap the record while it
// is being typed.
TEST_F(Tabs, HeadCodeEditRightAfterOpeningChangesTheRecordShown) {
    project({"1   10   80    3.000 E       1   0   0"});
    s.HeadCodeTable[1] = "01 15.0  80.00   0.50 STD1";
    s.HeadCodeTable[2] = "02 20.0 115.00   0.35 STD2";
    s.IntVars[iv::HeadCodeCount] = 2;
    w = std::make_unique<QORF02>(s);
    w->Form_Load();
    show(QORF02::TabHeadCodes);
    EXPECT_EQ(w->lstHeadCodes->currentRow(), -1);
    EXPECT_EQ(w->wtext[wt::KFactor]->text(), "80.00");

    QTest::mouseClick(w->cmdEdit, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), w->wtext[wt::Orifice]);
    tabAndType("57");
    EXPECT_EQ(w->wtext[wt::KFactor]->text(), "57");
    clickRow(w->lstHeadCodes, 1);
    EXPECT_EQ(w->wtext[wt::KFactor]->text(), "57") << "a click in the list keeps what was typed";
    QTest::mouseClick(w->cmdSaveHeadCode, Qt::LeftButton);

    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_EQ(s.HeadCodeTable[1], "01 15.0  57.00   0.50 STD1        [Untitled]");
    EXPECT_EQ(s.HeadCodeTable[2], "02 20.0 115.00   0.35 STD2");
    EXPECT_EQ(item(0), qtFromCp1252(s.HeadCodeTable[1]));
    EXPECT_EQ(w->lstHeadCodes->currentRow(), 0);
    EXPECT_EQ(w->wtext[wt::KFactor]->text(), "57.00");
    EXPECT_TRUE(w->lstHeadCodes->isEnabled());

    // With no record at all there is nothing to edit: Edit says so.
    s.IntVars[iv::HeadCodeCount] = 0;
    w = std::make_unique<QORF02>(s);
    w->Form_Load();
    show(QORF02::TabHeadCodes);
    ui.host.replies = {MsgReply::OK};
    QTest::mouseClick(w->cmdEdit, Qt::LeftButton);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Head Codes");
    EXPECT_TRUE(w->wtext[wt::KFactor]->isReadOnly());
    EXPECT_TRUE(w->cmdApply->isEnabled());
}

// A click on another supply while one is edited neither changes the row
// that Save writes nor the project's supply.
TEST_F(Tabs, SupplyListCannotChangeTheRowBeingEdited) {
    open();
    show(QORF02::TabSupply);
    ASSERT_EQ(w->lstPumpList->currentRow(), 1);
    const auto pumpB = s.WaterSupplyPoints[3];
    QTest::mouseClick(w->cmbPumpEdit, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), w->wtext[wt::FirstPoint]);
    QTest::keyClick(w->wtext[wt::FirstPoint], Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w->wtext[wt::FirstPoint], "150");
    tabAndType("2.5");
    clickRow(w->lstPumpList, 2);
    EXPECT_EQ(w->lstPumpList->currentRow(), 1);
    EXPECT_EQ(line(hl::WaterSupply), "Town main");
    EXPECT_EQ(w->wtext[wt::FirstPoint]->text(), "   150");
    EXPECT_EQ(w->wtext[wt::FirstPoint + 1]->text(), "2.5");
    QTest::mouseClick(w->cmbPumpSave, Qt::LeftButton);

    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_EQ(s.WaterSupplyNames[2][0], "Town main");
    EXPECT_EQ(s.WaterSupplyNames[3][0], "Pump B");
    EXPECT_EQ(s.WaterSupplyPoints[2][0], 150);
    EXPECT_EQ(s.WaterSupplyPoints[2][1], 2.5);
    EXPECT_EQ(s.WaterSupplyPoints[3], pumpB);
    EXPECT_EQ(line(hl::WaterSupply), "Town main");
    ASSERT_EQ(w->lstPumpList->count(), 3);
    EXPECT_EQ(w->lstPumpList->item(1)->text(), "Town main");
    EXPECT_EQ(w->lstPumpList->item(2)->text(), "Pump B");
    EXPECT_TRUE(w->lstPumpList->isEnabled()) << "the list is back once the supply is saved";
}

// The installation number as the designer typed it keeps its words: only
// whole tags are taken out.
TEST_F(Tabs, InstallationOptionsLeaveTheDesignersWordsAlone) {
    open();
    show(QORF02::TabDesign);
    struct Case {
        const char* typed;
        bool untickPendent;
        const char* field;
    } cases[] = {{"Independent 1", true, "Independent 1"},
                 {"Independent 1", false, "Pendent Independent 1"},
                 {"Pendent Independent 1", true, "Independent 1"}};
    for (const Case& c : cases) {
        QLineEdit* box = w->pcombo[pf::Installation]->lineEdit();
        w->pcombo[pf::Installation]->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, c.typed);
        bool seen = false;
        modal.expect("frmInstOpt", [&](QDialog& d) {
            auto& o = dynamic_cast<frmInstOpt&>(d);
            d.show();
            seen = true;
            EXPECT_TRUE(o.chkDrawHeads->isChecked()) << c.typed;
            if (c.untickPendent) QTest::mouseClick(o.chkDrawHeads, Qt::LeftButton);
            EXPECT_EQ(o.chkDrawHeads->isChecked(), !c.untickPendent);
            QTest::mouseClick(o.cmdApply, Qt::LeftButton);
        });
        QTest::mouseClick(w->cmdOptions, Qt::LeftButton);
        EXPECT_TRUE(seen);
        EXPECT_EQ(w->pcombo[pf::Installation]->currentText().toStdString(), c.field) << c.typed;
    }
}

TEST_F(Tabs, HeadCodeAddSaveAndLibraryLoad) {
    open();
    for (QPushButton* b : {w->cmdAddHeadCode, w->cmdSaveHeadCode, w->cmdEdit, w->cmdSave, w->cmdLoad, w->cmdCompact})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(w->wtext[wt::Orifice]->isReadOnly());

    w->cmdAddHeadCode->click();
    EXPECT_EQ(s.IntVars[iv::HeadCodeAddMode], 1);
    EXPECT_FALSE(w->wtext[wt::Orifice]->isReadOnly());
    EXPECT_TRUE(w->wtext[wt::Orifice]->text().isEmpty());
    for (QPushButton* b : {w->cmdAddHeadCode, w->cmdEdit, w->cmdSave, w->cmdLoad, w->cmdCompact, w->cmdApply})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    w->wtext[wt::Orifice]->setText("15");
    w->wtext[wt::KFactor]->setText("80");
    w->wtext[wt::MinPressure]->setText("0.5");
    w->wtext[wt::HeadCodeReference]->setText("STD1");
    w->cmdSaveHeadCode->click();
    ASSERT_EQ(w->lstHeadCodes->count(), 2);
    EXPECT_EQ(item(1), "02 15.0  80.00   0.50 STD1        [Untitled]");
    EXPECT_EQ(w->lstHeadCodes->currentRow(), 1);
    EXPECT_EQ(w->wtext[wt::HeadCodeReference]->text(), "STD1      ");
    EXPECT_TRUE(w->wtext[wt::Orifice]->isReadOnly());
    EXPECT_TRUE(w->cmdApply->isEnabled());

    // Another project's record: Edit and Save tell the user and change nothing.
    w->lstHeadCodes->setCurrentRow(0);
    w->lstHeadCodes_Click();
    w->cmdEdit->click();
    w->wtext[wt::KFactor]->setText("57");
    w->cmdSaveHeadCode->click();
    EXPECT_EQ(item(0), "01 15.0  80.00   0.50 STD1        /jobs/a.QOR");
    EXPECT_EQ(ui.host.messages.size(), 1u);

    const auto lib = jobs / "lib.hcl";
    writeFile(lib, "01 20.0 115.00   0.35 STD2\r\n\r\n");
    std::string asked;
    w->CommonDialog1 = [&](bool save, const std::string& title, const std::string&) {
        asked = title;
        return save ? std::string() : lib.string();
    };
    w->cmdLoad->click();
    EXPECT_EQ(asked, "Load Head Code Library File");
    ASSERT_EQ(w->lstHeadCodes->count(), 3);
    EXPECT_EQ(item(2), "03 20.0 115.00   0.35 STD2    ");
    w->cmdSave->click();
    EXPECT_EQ(asked, "Save Head Code Library File");

    ui.host.replies.push_back(MsgReply::No);
    w->cmdCompact->click();
    EXPECT_EQ(ui.host.messages.back().title, "Compact  Head Codes");
    EXPECT_EQ(w->lstHeadCodes->count(), 3);

    w->SSTab1->setCurrentIndex(QORF02::TabHeadCodes);
    w->show();
    w->grab().save(qor::test::screenshotPath("qorf02_headcodes.png"));
}

// A library typed by a Linux editor (UTF-8) loads with every letter of its
// references, also those Windows-1252 has not, and Save writes them back as
// they were, in the file's encoding.
TEST_F(Tabs, ALibraryInUtf8LoadsAndSavesEveryLetter) {
    open();
    const auto lib = jobs / "lib.hcl";
    writeFile(lib, "01 20.0 115.00   0.35 Łódź\r\n02 10.0  57.00   0.50 Süd\r\n");
    w->CommonDialog1 = [&](bool, const std::string&, const std::string&) { return lib.string(); };
    w->cmdLoad->click();
    ASSERT_EQ(w->lstHeadCodes->count(), 3);
    EXPECT_EQ(item(1).trimmed(), QString::fromUtf8("02 20.0 115.00   0.35 Łódź"));
    EXPECT_EQ(item(2).trimmed(), QString::fromUtf8("03 10.0  57.00   0.50 Süd"));
    ui.host.replies.push_back(MsgReply::Yes); // over the file it came from
    w->cmdSave->click();
    const std::string saved = readFile(lib);
    EXPECT_NE(saved.find("02 20.0 115.00   0.35 Łódź"), std::string::npos) << saved;
    EXPECT_NE(saved.find("03 10.0  57.00   0.50 Süd"), std::string::npos) << saved;
    EXPECT_EQ(saved.find('?'), std::string::npos) << saved;
}

// A reference typed longer than the project file keeps of it (8 characters,
// 7 from the 100th code on) is taken whole by the box and cut at Save, which
// says so as a library's load does; the box then shows what a save and a
// reopening of the project give back.
TEST_F(Tabs, AHeadCodeReferenceLongerThanTheFileKeepsIsCutAtSaveWithAWord) {
    open();
    const auto path = titled();
    show(QORF02::TabHeadCodes);
    QLineEdit* ref = w->wtext[wt::HeadCodeReference];
    // Types into the reference box over what it holds, as the designer does.
    auto typeReference = [&](const char* text) {
        ref->setFocus();
        QTest::keyClick(ref, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(ref, text);
        return ref->text().toStdString();
    };
    // Save, then the word: the code, the reference as typed and as kept.
    auto saveTold = [&](const std::string& code, const std::string& typed, const std::string& kept) {
        ui.host.clear();
        ui.host.replies = {MsgReply::OK};
        w->cmdSaveHeadCode->click();
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].title, "Head Codes");
        EXPECT_NE(ui.host.messages[0].text.find(code + "  \"" + typed + "\" is kept as \"" + kept + "\""),
                  std::string::npos)
            << ui.host.messages[0].text;
        EXPECT_EQ(RTrim(ref->text().toStdString()), kept) << "the box shows the record kept";
    };
    std::map<int, std::string> shown; // code -> the reference the box showed

    w->cmdAddHeadCode->click();
    QTest::keyClicks(w->wtext[wt::Orifice], "15");
    QTest::keyClicks(w->wtext[wt::KFactor], "80");
    QTest::keyClicks(w->wtext[wt::MinPressure], "0.5");
    EXPECT_EQ(typeReference("K80 Pendant"), "K80 Pendant") << "the box takes the whole reference";
    saveTold("02", "K80 Pendant", "K80 Pend");
    shown[2] = "K80 Pend";

    // The record just added, edited: cut and told again.
    clickRow(w->lstHeadCodes, 1);
    w->cmdEdit->click();
    typeReference("Std 10 K57");
    saveTold("02", "Std 10 K57", "Std 10 K");
    shown[2] = "Std 10 K";

    // A reference that fits is stored without a word.
    clickRow(w->lstHeadCodes, 1);
    w->cmdEdit->click();
    typeReference("Std K57");
    ui.host.clear();
    w->cmdSaveHeadCode->click();
    EXPECT_TRUE(ui.host.messages.empty());
    shown[2] = "Std K57";

    // The 100th code takes three digits and moves the reference a column on.
    for (int code = 3; code <= 99; ++code)
        s.HeadCodeTable[std::size_t(code)] = makeHeadCodeRecord(code, 10, 80, 0.5, "R" + std::to_string(code), "");
    s.IntVars[iv::HeadCodeCount] = 99;
    w->cmdAddHeadCode->click();
    QTest::keyClicks(w->wtext[wt::Orifice], "20");
    QTest::keyClicks(w->wtext[wt::KFactor], "115");
    QTest::keyClicks(w->wtext[wt::MinPressure], "0.35");
    typeReference("ESFR K115x");
    saveTold("100", "ESFR K115x", "ESFR K1");
    shown[100] = "ESFR K1";
    ASSERT_EQ(s.IntVars[iv::HeadCodeCount], 100);

    w->cmdApply->click();
    ASSERT_TRUE(w->applied());
    ProjectFileImage reopened;
    ASSERT_TRUE(loadProjectFile(s, path.string(), reopened));
    ASSERT_EQ(reopened.headCodeCount, 100);
    for (const auto& [code, text] : shown) {
        const std::string kept = headCodeColumns(reopened.records[std::size_t(code - 1)], headCodeReferenceCols(code));
        EXPECT_EQ(RTrim(kept), text) << "code " << code;
    }
}

// A head-code reference goes into the project file: letters it cannot keep,
// typed, are named at Save and the entry goes on in the box; a reference
// with such letters that came from a library keeps them through an edit of
// the record's other values.
TEST_F(Tabs, AHeadCodeReferenceTypedWithLettersTheFileCannotKeepIsNamed) {
    open();
    show(QORF02::TabHeadCodes);
    QLineEdit* ref = w->wtext[wt::HeadCodeReference];
    w->cmdAddHeadCode->click();
    for (auto [box, text] : {std::pair{wt::Orifice, "15"}, {wt::KFactor, "80"}, {wt::MinPressure, "0.5"}})
        w->wtext[std::size_t(box)]->setText(text);
    ref->setText(QString::fromUtf8("Αθ K80"));
    ui.host.replies = {MsgReply::OK};
    w->cmdSaveHeadCode->click();
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Head Codes");
    EXPECT_NE(ui.host.messages[0].text.find("Reference: Α θ\r\n"), std::string::npos) << ui.host.messages[0].text;
    EXPECT_EQ(s.IntVars[iv::HeadCodeCount], 1) << "nothing stored";
    EXPECT_FALSE(ref->isReadOnly());
    EXPECT_TRUE(ref->hasFocus());
    ref->setText("Ath K80");
    ui.host.clear();
    w->cmdSaveHeadCode->click();
    EXPECT_TRUE(ui.host.messages.empty());
    ASSERT_EQ(s.IntVars[iv::HeadCodeCount], 2);
    EXPECT_EQ(s.HeadCodeTable[2], "02 15.0  80.00   0.50 Ath K80     [Untitled]");

    const auto lib = jobs / "lib.hcl";
    writeFile(lib, "01 20.0 115.00   0.35 \xC5\x81\xC3\xB3" "d\xC5\xBA\r\n");
    w->CommonDialog1 = [&](bool, const std::string&, const std::string&) { return lib.string(); };
    w->cmdLoad->click();
    ASSERT_EQ(s.IntVars[iv::HeadCodeCount], 3);
    clickRow(w->lstHeadCodes, 2);
    w->cmdEdit->click();
    w->wtext[wt::KFactor]->setText("57");
    w->cmdSaveHeadCode->click();
    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_EQ(s.HeadCodeTable[3], "03 20.0  57.00   0.35 \xC5\x81\xF3" "d\xC5\xBA      [Untitled]");
}

// The head-code library's own file dialogs, chosen in as a designer does:
// a library in a folder named in Greek loads, and one saved under a name
// in Cyrillic and German letters is written under that name, byte for
// byte. The chosen path is the file system's, never turned into
// Windows-1252 ("?" for each letter it has not).
TEST_F(Tabs, TheLibraryDialogsKeepThePathsLettersAsTheFileSystemHasThem) {
    namespace fs = std::filesystem;
    open();
    s.LibraryFolder = prog.str() + "/Library";
    fs::create_directories(s.LibraryFolder);
    const fs::path greek = jobs / fs::path(u8"Έργο Αθήνα");
    fs::create_directories(greek);
    const fs::path lib = greek / fs::path(u8"βιβλιοθήκη.hcl");
    writeFile(lib, "01 20.0 115.00   0.35 STD2\r\n");
    // Chooses path in the dialog named CommonDialog1, as typed into its box.
    auto choose = [this](const fs::path& path, bool save) {
        modal.expect("CommonDialog1", [path, save](QDialog& d) {
            auto* dlg = qobject_cast<QFileDialog*>(&d);
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->acceptMode(), save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
            dlg->selectFile(QString::fromStdString(path.string()));
            d.accept(); // the dialog's own accept: it checks the file chosen
        });
    };
    // The window's own dialog: no stand-in replaces CommonDialog1 here.
    choose(lib, false);
    w->cmdLoad->click();
    for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
    ASSERT_EQ(w->lstHeadCodes->count(), 2);
    EXPECT_EQ(item(1), "02 20.0 115.00   0.35 STD2    ");

    const fs::path saved = jobs / fs::path(u8"библиотека Müller.hcl");
    choose(saved, true);
    w->cmdSave->click();
    for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
    ASSERT_TRUE(fs::is_regular_file(saved)) << "written under the name chosen";
    EXPECT_EQ(readFile(saved), "01 15.0  80.00   0.50 STD1        /jobs/a.QOR\r\n02 20.0 115.00   0.35 STD2    \r\n");
    for (const auto& e : fs::directory_iterator(jobs.path()))
        EXPECT_EQ(e.path().filename().string().find('?'), std::string::npos) << e.path();
}

// A library save that cannot write names the file and the cause in the
// standard report, logs the error's own number, and leaves an existing
// library whole.
TEST_F(Tabs, ALibrarySaveThatFailsNamesTheFileAndTheCause) {
    open();
    show(QORF02::TabHeadCodes);
    const auto lib = jobs / "codes.hcl";
    w->CommonDialog1 = [&](bool, const std::string&, const std::string&) { return lib.string(); };
    auto failAt = [this](FileStep at, int error) {
        s.hosts.fileFault = [at, error](FileStep step, const std::string&, std::size_t) {
            return step == at ? error : 0;
        };
    };
    const struct {
        const char* what;
        std::function<void()> arrange;
        std::string cause;
        int number;
    } cases[] = {
        {"full disk", [&] { failAt(FileStep::Write, ENOSPC); }, "Disk full", 61},
        {"read-only file", [&] { ::chmod(lib.c_str(), 0444); }, "Path/File access error", 75},
        {"read-only folder", [&] { failAt(FileStep::CreateTemp, EACCES); },
         "the folder " + jobs.str() + " cannot be written", 75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(lib, "01 20.0 115.00   0.35 STD2\r\n");
        c.arrange();
        ui.host.clear();
        ui.host.replies = {MsgReply::Yes, MsgReply::OK}; // overwrite, then the report
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        s.hosts.fileFault = nullptr;
        ::chmod(lib.c_str(), 0644);
        ASSERT_EQ(ui.host.messages.size(), 2u);
        EXPECT_EQ(ui.host.messages[0].title, "Existing file name");
        EXPECT_EQ(ui.host.messages[1].text, "The head code library could not be written to " + lib.string() + ": " +
                                                c.cause + "\nin QOR.QORF02.cmdSave_Click at line 3");
        EXPECT_EQ(readFile(lib), "01 20.0 115.00   0.35 STD2\r\n");
        const std::string log = readFile(prog / "QOR_error.log");
        EXPECT_NE(log.find(c.cause + " :Err# " + std::to_string(c.number) + " at line: 3"), std::string::npos) << log;
        EXPECT_NE(log.find("File: " + lib.string()), std::string::npos) << log;
    }
}

// A library that adds no head code (blank lines only), or one refused as no
// whole text file (cut inside a record, binary data), leaves the project as
// it was: no change flag, no undo step, the lines, records and list
// unchanged. A refused one is named in one message.
TEST_F(Tabs, LoadingALibraryThatAddsNoCodeLeavesTheProjectUnchanged) {
    open();
    const auto lib = jobs / "lib.hcl";
    const struct {
        const char* what;
        std::string bytes;
        std::size_t messages;
    } cases[] = {
        {"blank lines only", "   \r\n\r\n", 0},
        {"cut inside a record", "01 20.0 115.00   0.35 STD2\r\n02 20.0 115.00   0.", 1},
        {"binary data", std::string("01 20.0 115.00\0  0.35 STD2\r\n", 28), 1},
    };
    w->CommonDialog1 = [&](bool, const std::string&, const std::string&) { return lib.string(); };
    s.IntVars[iv::DataChanged] = 0;
    const auto lines = s.ProjectLines;
    const auto codes = s.HeadCodeTable;
    const int history = s.undo.HistoryCurrent;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(lib, c.bytes);
        ui.host.clear();
        w->cmdLoad->click();
        ASSERT_EQ(ui.host.messages.size(), c.messages);
        if (c.messages) {
            EXPECT_NE(ui.host.messages[0].text.find("lib.hcl"), std::string::npos) << ui.host.messages[0].text;
        }
        EXPECT_EQ(s.IntVars[iv::DataChanged], 0);
        EXPECT_EQ(s.IntVars[iv::HeadCodeCount], 1);
        EXPECT_EQ(s.HeadCodeTable, codes);
        EXPECT_EQ(s.ProjectLines, lines);
        EXPECT_EQ(s.undo.HistoryCurrent, history);
        ASSERT_EQ(w->lstHeadCodes->count(), 1);
        EXPECT_EQ(item(0), "01 15.0  80.00   0.50 STD1        /jobs/a.QOR");
    }
    w->cmdCancel->click();
    EXPECT_EQ(s.IntVars[iv::DataChanged], 0);
    EXPECT_EQ(s.undo.HistoryCurrent, history);
    EXPECT_EQ(s.ProjectLines, lines);
}

// A Load of a library that is not there, or of a folder under the chosen
// name, says so in one message that names the file, and the project stays
// as it was.
TEST_F(Tabs, LoadingALibraryThatIsNotThereOrNoFileSaysSo) {
    open();
    const auto lib = jobs / "lib.hcl";
    const struct {
        const char* what;
        bool folder;
        const char* says;
    } cases[] = {
        {"not there", false, "File not found"},
        {"a folder", true, "is a folder, not a file"},
    };
    w->CommonDialog1 = [&](bool, const std::string&, const std::string&) { return lib.string(); };
    s.IntVars[iv::DataChanged] = 0;
    const auto codes = s.HeadCodeTable;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(lib);
        if (c.folder) std::filesystem::create_directory(lib);
        ui.host.clear();
        w->cmdLoad->click();
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_NE(ui.host.messages[0].text.find(c.says), std::string::npos) << ui.host.messages[0].text;
        EXPECT_NE(ui.host.messages[0].text.find(lib.string()), std::string::npos) << ui.host.messages[0].text;
        EXPECT_EQ(s.IntVars[iv::DataChanged], 0);
        EXPECT_EQ(s.HeadCodeTable, codes);
        EXPECT_EQ(w->lstHeadCodes->count(), 1);
    }
    // A library Save that cannot be written names the file as well.
    std::filesystem::remove_all(lib);
    s.hosts.fileFault = [](FileStep step, const std::string&, std::size_t) { return step == FileStep::Write ? ENOSPC : 0; };
    ui.host.clear();
    w->cmdSave->click();
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_NE(ui.host.messages[0].text.find(lib.string()), std::string::npos) << ui.host.messages[0].text;
    EXPECT_FALSE(std::filesystem::exists(lib));
}

// A curve of three points: a click into the empty fourth flow box and on
// to Save enters nothing there, so no "less than the previous" box stops
// the Save, and the supply keeps its three points.
TEST_F(Tabs, AnEmptyFlowBoxClickedThroughIsNoEntry) {
    open();
    show(QORF02::TabSupply);
    QTest::mouseClick(w->cmdPumpAdd, Qt::LeftButton);
    auto typeInto = [](QLineEdit* box, const char* text) {
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    };
    typeInto(w->wtext[wt::SupplyName], "Town main B");
    const char* points[] = {"0", "4.6", "1000", "4.2", "2500", "3.1"};
    for (int i = 0; i < 6; ++i) typeInto(w->wtext[wt::FirstPoint + i], points[i]);
    QLineEdit* fourthFlow = w->wtext[wt::FirstPoint + 6];
    QTest::mouseClick(fourthFlow, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), fourthFlow);
    QTest::mouseClick(w->cmbPumpSave, Qt::LeftButton);

    ASSERT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
    EXPECT_TRUE(fourthFlow->text().trimmed().isEmpty() || fourthFlow->text().trimmed() == "0");
    ASSERT_EQ(s.IntVars[iv::WaterSupplyCount], 4) << "the Save click was not lost";
    EXPECT_EQ(line(hl::WaterSupply), "Town main B");
    const double want[] = {0, 4.6, 1000, 4.2, 2500, 3.1, 0, 0};
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(s.WaterSupplyPoints[4][std::size_t(k)], want[k], 1e-6) << k;
}

// A flow cleared or set to 0 in the middle of a curve would end the curve
// there for the calculation: Save names the point, stores nothing and the
// entry goes on at that flow. Points cleared after the last point used stay
// silent and are stored as 0.
TEST_F(Tabs, ASupplyCurveWithAGapIsToldAndNotStored) {
    const auto& pump = FirePump;
    struct Case {
        const char* what;
        std::vector<int> points; // whose flows are changed
        const char* typed;
        int toldPoint; // 0: saved without a word
    };
    const Case cases[] = {
        {"point 3 cleared", {3}, "", 3},
        {"point 3 set to 0", {3}, "0", 3},
        {"points 2 and 3 cleared", {2, 3}, "", 2},
        {"the last two points cleared", {7, 8}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editFirePump();
        ASSERT_EQ(line(hl::WaterSupply), "Example fire pump");
        for (int point : c.points) {
            QLineEdit* flow = retypeFlow(point, "");
            QTest::keyClick(flow, Qt::Key_Delete);
            QTest::keyClicks(flow, c.typed);
            // A point left out of the curve goes whole, its pressure too.
            if (c.toldPoint == 0) w->wtext[std::size_t(wt::FirstPoint + 2 * point - 1)]->clear();
        }
        ui.host.clear();
        QTest::mouseClick(w->cmbPumpSave, Qt::LeftButton);

        if (c.toldPoint == 0) {
            for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
            EXPECT_FALSE(w->cmbPumpSave->isEnabled());
            for (int k = 0; k < 12; ++k) EXPECT_DOUBLE_EQ(s.WaterSupplyPoints[3][std::size_t(k)], pump[k]) << k;
            for (int k = 12; k < 16; ++k) EXPECT_EQ(s.WaterSupplyPoints[3][std::size_t(k)], 0) << k;
            continue;
        }
        ASSERT_FALSE(ui.host.messages.empty());
        const auto& told = ui.host.messages.back();
        const std::string point = "Point " + std::to_string(c.toldPoint) + " has no flow";
        EXPECT_EQ(told.text.rfind(point, 0), 0u) << told.text;
        EXPECT_EQ(told.title, "Flows must be in ascending order");
        for (int k = 0; k < 16; ++k) EXPECT_DOUBLE_EQ(s.WaterSupplyPoints[3][std::size_t(k)], pump[k]) << k;
        EXPECT_TRUE(w->cmbPumpSave->isEnabled()) << "the entry goes on";
        QLineEdit* missing = w->wtext[std::size_t(wt::FirstPoint + 2 * (c.toldPoint - 1))];
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), missing);

        // The flows typed in again, the curve is stored whole.
        ui.host.clear();
        for (int point : c.points) retypeFlow(point, QString::number(pump[2 * (point - 1)] + 10));
        QTest::mouseClick(w->cmbPumpSave, Qt::LeftButton);
        for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
        EXPECT_FALSE(w->cmbPumpSave->isEnabled());
        for (int point : c.points)
            EXPECT_DOUBLE_EQ(s.WaterSupplyPoints[3][std::size_t(2 * (point - 1))], pump[2 * (point - 1)] + 10);
        EXPECT_DOUBLE_EQ(s.WaterSupplyPoints[3][14], 3500);
    }
}

// Save of a curve whose flows fall somewhere: a slip of a digit (1000
// typed 10000) leaves the next point below it. Leaving the box compared it
// with the point before only; Save compares every point used and names the
// first that falls. Nothing is stored and the entry goes on at the higher
// flow before it (leaving the lower box would set it to 0), its value
// selected. Equal flows pass.
TEST_F(Tabs, ASupplyCurveOutOfOrderIsToldAndNotStored) {
    const auto& pump = FirePump;
    struct Case {
        const char* what;
        int point; // whose flow is typed
        const char* typed;
        const char* told; // the start of the message; empty: saved without a word
        int focus;        // the box the entry goes on at
    };
    const Case cases[] = {
        {"point 5 typed 20000 for 2000", 5, "20000",
         "Point 6 has a flow of 2500 L/min, less than the 20000 L/min of point 5:", 5},
        {"point 2 typed 5000 for 500", 2, "5000", "Point 3 has a flow of 1000 L/min, less than the 5000 L/min of point 2:",
         2},
        {"point 1 typed 600 for 0", 1, "600", "Point 2 has a flow of 500 L/min, less than the 600 L/min of point 1:", 1},
        {"point 7 typed 4000 for 3000", 7, "4000",
         "Point 8 has a flow of 3500 L/min, less than the 4000 L/min of point 7:", 7},
        {"point 4 typed as point 3", 4, "1000", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editFirePump();
        retypeFlow(c.point, c.typed);
        ui.host.clear();
        QTest::mouseClick(w->cmbPumpSave, Qt::LeftButton);

        if (*c.told == 0) {
            for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
            EXPECT_FALSE(w->cmbPumpSave->isEnabled());
            EXPECT_DOUBLE_EQ(s.WaterSupplyPoints[3][std::size_t(2 * (c.point - 1))], std::atof(c.typed));
            continue;
        }
        ASSERT_EQ(ui.host.messages.size(), 1u);
        const auto& told = ui.host.messages[0];
        EXPECT_EQ(told.text.rfind(c.told, 0), 0u) << told.text;
        EXPECT_NE(told.text.find("The supply has not been saved."), std::string::npos) << told.text;
        EXPECT_EQ(told.title, "Flows must be in ascending order");
        for (int k = 0; k < 16; ++k) EXPECT_DOUBLE_EQ(s.WaterSupplyPoints[3][std::size_t(k)], pump[k]) << k;
        EXPECT_EQ(line(hl::WaterSupply), "Example fire pump");
        EXPECT_TRUE(w->cmbPumpSave->isEnabled()) << "the entry goes on";
        QApplication::processEvents();
        QLineEdit* box = w->wtext[std::size_t(wt::FirstPoint + 2 * (c.focus - 1))];
        ASSERT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->selectedText(), box->text());

        // The slip put right after a click into the box, which keeps its
        // value selected: what is typed replaces it. (A click placed the
        // cursor at the end: "600" and a 0 typed made 6000, 4000 and 3000
        // typed 40003000, clamped to 99999 when left.) The curve is stored
        // whole.
        ui.host.clear();
        QTest::mouseClick(box, Qt::LeftButton);
        const QString again = QString::number(pump[2 * (c.point - 1)]);
        QTest::keyClicks(box, again);
        EXPECT_EQ(box->text(), again);
        QTest::mouseClick(w->cmbPumpSave, Qt::LeftButton);
        for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
        EXPECT_FALSE(w->cmbPumpSave->isEnabled());
        for (int k = 0; k < 16; ++k) EXPECT_DOUBLE_EQ(s.WaterSupplyPoints[3][std::size_t(k)], pump[k]) << k;
    }
}

// A six-point supply saved shows 0 in the flows of points 7 and 8. Edited
// later, its last pressures typed and Tab on into point 7: that 0 is no
// flow out of order, and the click on Save stores the supply. A flow typed
// there below point 6 is within the curve, and told as before.
TEST_F(Tabs, TabIntoAnUnusedPointAfterTheCurveIsNoFlowOutOfOrder) {
    const struct {
        const char* what;
        const char* point7; // typed into point 7's flow; nullptr: left as shown
        bool told;
    } cases[] = {
        {"point 7 left at 0", nullptr, false},
        {"point 7 typed 0", "0", false},
        {"point 7 typed 100", "100", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui.host.clear();
        open();
        show(QORF02::TabSupply);
        QTest::mouseClick(w->cmdPumpAdd, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), w->wtext[wt::FirstPoint]);
        const char* points[] = {"0", "7", "500", "6.8", "1000", "6.5", "2000", "5.9", "2500", "5.2", "3200", "4"};
        QTest::keyClicks(w->wtext[wt::FirstPoint], points[0]);
        for (int i = 1; i < 12; ++i) tabAndType(points[i]);
        QTest::mouseClick(w->wtext[wt::SupplyName], Qt::LeftButton);
        QTest::keyClicks(w->wtext[wt::SupplyName], "Six point pump");
        QTest::mouseClick(w->cmbPumpSave, Qt::LeftButton);
        for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
        ASSERT_EQ(s.IntVars[iv::WaterSupplyCount], 4);
        ASSERT_EQ(w->wtext[wt::FirstPoint + 12]->text().trimmed(), "0");

        QTest::mouseClick(w->cmbPumpEdit, Qt::LeftButton);
        ASSERT_TRUE(w->cmbPumpSave->isEnabled());
        QLineEdit* pressure5 = w->wtext[wt::FirstPoint + 9];
        QTest::mouseClick(pressure5, Qt::LeftButton);
        QTest::keyClick(pressure5, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(pressure5, "5.3");
        tabAndType("3200"); // point 6's flow, as it was
        tabAndType("4.1");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QLineEdit* flow7 = w->wtext[wt::FirstPoint + 12];
        ASSERT_EQ(QApplication::focusWidget(), flow7);
        if (c.point7) {
            QTest::keyClick(flow7, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(flow7, c.point7);
        }
        ui.host.clear();
        QTest::mouseClick(w->cmbPumpSave, Qt::LeftButton);

        if (c.told) {
            ASSERT_EQ(ui.host.messages.size(), 1u);
            EXPECT_EQ(ui.host.messages[0].title, "Flows must be in ascending order");
            EXPECT_EQ(ui.host.messages[0].text, "The flow just entered is less than the previous value of  3200 L/min");
            EXPECT_EQ(flow7->text(), "     0");
            continue;
        }
        for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
        EXPECT_FALSE(w->cmbPumpSave->isEnabled()) << "the Save click was not lost";
        const double want[16] = {0, 7, 500, 6.8, 1000, 6.5, 2000, 5.9, 2500, 5.3, 3200, 4.1, 0, 0, 0, 0};
        for (int k = 0; k < 16; ++k) EXPECT_NEAR(s.WaterSupplyPoints[4][std::size_t(k)], want[k], 1e-9) << k;
    }
}

// A flow or pressure beyond what its box keeps is brought to the end of its
// range when the box is left, and the designer is told so.
TEST_F(Tabs, AValueBroughtIntoItsRangeWhenLeftIsTold) {
    const struct {
        const char* what;
        int box;
        const char* typed;
        const char* shown;
        const char* told; // empty: nothing said
    } cases[] = {
        {"flow of point 8 123456", wt::FirstPoint + 14, "123456", " 99999",
         "The value typed in the flow of point 8 lies outside 0 to 99999 L/min: it has been set to 99999 L/min."},
        {"pressure of point 2 350", wt::FirstPoint + 3, "350", "300.000",
         "The value typed in the pressure of point 2 lies outside 0 to 300 bar: it has been set to 300 bar."},
        {"flow of point 8 99999", wt::FirstPoint + 14, "99999", " 99999", ""},
        {"pump adjustment 12345678", wt::PumpAdjustment, "12345678", "9999999.0",
         "The value typed in the pump adjustment lies outside -9999999 to 9999999 m: it has been set to 9999999 m."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        show(QORF02::TabSupply);
        QTest::mouseClick(w->cmbPumpEdit, Qt::LeftButton);
        QLineEdit* box = w->wtext[std::size_t(c.box)];
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, c.typed);
        ui.host.clear();
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(box->text(), c.shown);
        if (*c.told == 0) {
            for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
            continue;
        }
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].text, c.told);
        EXPECT_EQ(ui.host.messages[0].title, "Value out of range");
    }
}

// A value brought into its range as a click leaves its box is told, and the
// click still does its work: a click on Save stores the supply with the value
// as corrected and ends the entry; a click on another page turns to it, the
// entry left going on. With the program's own message boxes, which take the
// release of the click that brought them up, as with the test's host.
TEST_F(Tabs, AValueCorrectedByAClickLeavesTheClickToDoItsWork) {
    for (bool save : {true, false}) {
        for (bool real : {true, false}) {
            SCOPED_TRACE(std::string(save ? "Save" : "the Design area page") + ", " +
                         (real ? "real message boxes" : "the test's message host"));
            editFirePump();
            UiHost* host = s.hosts.ui;
            std::unique_ptr<RealMessageBoxes> boxes;
            if (real) boxes = std::make_unique<RealMessageBoxes>(s);
            ui.host.clear();
            QLineEdit* pressure = w->wtext[wt::FirstPoint + 3];
            QTest::mouseClick(pressure, Qt::LeftButton);
            QTest::keyClick(pressure, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(pressure, "99999");
            QTabBar* bar = w->SSTab1->tabBar();
            QWidget* target = save ? static_cast<QWidget*>(w->cmbPumpSave) : bar;
            const QPoint at = save ? w->cmbPumpSave->rect().center() : bar->tabRect(QORF02::TabDesign).center();
            if (real) {
                boxes->click(target, at);
            } else {
                QTest::mouseClick(target, Qt::LeftButton, {}, at);
                QApplication::processEvents();
            }
            const std::vector<MessageRequest>& told = real ? boxes->messages : ui.host.messages;
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0].title, "Value out of range");
            EXPECT_NE(told[0].text.find("set to 300 bar"), std::string::npos) << told[0].text;
            EXPECT_EQ(pressure->text(), "300.000");
            if (save) {
                EXPECT_EQ(s.IntVars[iv::SupplyEditMode], 0) << "the supply saved";
                EXPECT_FALSE(w->cmbPumpSave->isEnabled());
                for (int i = 0; i < 16; ++i)
                    EXPECT_DOUBLE_EQ(s.WaterSupplyPoints[3][std::size_t(i)], i == 3 ? 300 : FirePump[i]) << i;
            } else {
                EXPECT_EQ(w->SSTab1->currentIndex(), QORF02::TabDesign);
                EXPECT_EQ(s.IntVars[iv::SupplyEditMode], 1) << "the entry goes on";
                EXPECT_TRUE(w->cmbPumpSave->isEnabled());
                EXPECT_DOUBLE_EQ(s.WaterSupplyPoints[3][3], FirePump[3]);
            }
            s.hosts.ui = host;
            w.reset();
        }
    }
}

// How a corrected supply value is left, and the user's next click after it:
// Tab onto Save is no click, so Save waits for one, and the next click on it
// saves; a click on Save saves, and the click after it (Edit, a new value,
// Save) does its work too. With the program's own message boxes and with
// the test's host.
TEST_F(Tabs, AfterACorrectedSupplyValueTheNextClickIsTheUsers) {
    for (bool byTab : {true, false}) {
        for (bool real : {true, false}) {
            SCOPED_TRACE(std::string(byTab ? "Tab onto Save" : "a click on Save") + ", " +
                         (real ? "real message boxes" : "the test's message host"));
            editFirePump();
            UiHost* host = s.hosts.ui;
            std::unique_ptr<RealMessageBoxes> boxes;
            if (real) boxes = std::make_unique<RealMessageBoxes>(s);
            const auto click = [&](QWidget* target) {
                if (real) boxes->click(target);
                else QTest::mouseClick(target, Qt::LeftButton);
                QApplication::processEvents();
            };
            const auto type = [&](QLineEdit* box, const char* text) {
                QTest::mouseClick(box, Qt::LeftButton);
                QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(box, text);
            };
            ui.host.clear();
            QLineEdit* pressure = w->wtext[wt::FirstPoint + 3];
            type(pressure, "99999");
            if (byTab)
                // The focus as Tab moves it onto Save.
                w->cmbPumpSave->setFocus(Qt::TabFocusReason);
            else
                click(w->cmbPumpSave);
            QApplication::processEvents();
            const std::vector<MessageRequest>& told = real ? boxes->messages : ui.host.messages;
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0].title, "Value out of range");
            EXPECT_EQ(pressure->text(), "300.000");
            if (byTab) {
                EXPECT_EQ(s.IntVars[iv::SupplyEditMode], 1) << "Save is not pressed by itself";
                EXPECT_TRUE(w->cmbPumpSave->isEnabled());
                EXPECT_DOUBLE_EQ(s.WaterSupplyPoints[3][3], FirePump[3]);
                click(w->cmbPumpSave);
                EXPECT_EQ(s.IntVars[iv::SupplyEditMode], 0) << "the next click saves";
                EXPECT_DOUBLE_EQ(s.WaterSupplyPoints[3][3], 300);
            } else {
                ASSERT_EQ(s.IntVars[iv::SupplyEditMode], 0) << "the click saves";
                click(w->cmbPumpEdit);
                ASSERT_EQ(s.IntVars[iv::SupplyEditMode], 1) << "the next click edits";
                type(pressure, "250");
                click(w->cmbPumpSave);
                EXPECT_EQ(s.IntVars[iv::SupplyEditMode], 0) << "and the one after it saves";
                EXPECT_DOUBLE_EQ(s.WaterSupplyPoints[3][3], 250);
            }
            EXPECT_EQ(told.size(), 1u);
            s.hosts.ui = host;
            w.reset();
        }
    }
}

// Every road into the pump adjustment box: keys filter what is typed, but a
// paste or a drop brings text in whole. Text that is no number ("7-3" read
// as 7, "−." typed, "5..5") is told when the box is left and refused at
// Save, nothing stored; the value typed again is stored.
TEST_F(Tabs, APumpAdjustmentThatIsNoNumberIsRefusedWhateverBroughtItIn) {
    const struct {
        const char* what;
        std::function<void(QLineEdit*)> bring;
    } cases[] = {
        // What passes the key filter and is still no number (pasted alone,
        // a sign holds no number and enters nothing).
        {"\"-\" typed", [](QLineEdit* b) { QTest::keyClicks(b, "-"); }},
        // A sign and a point pasted hold no number and enter nothing; typed
        // key by key they enter.
        {"\"\u2212.\" typed",
         [](QLineEdit* b) {
             QTest::sendKeyEvent(QTest::Click, b, Qt::Key_unknown, QString::fromUtf8("\u2212"), Qt::NoModifier);
             QTest::keyClicks(b, ".");
         }},
        {"\"5.,5\" inserted", [](QLineEdit* b) { b->insert("5.,5"); }},
        {"\".\" typed", [](QLineEdit* b) { QTest::keyClicks(b, "."); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        show(QORF02::TabSupply);
        clickRow(w->lstPumpList, 2);
        const auto pumpB = s.WaterSupplyPoints[3];
        QTest::mouseClick(w->cmbPumpEdit, Qt::LeftButton);
        QLineEdit* box = w->wtext[wt::PumpAdjustment];
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        c.bring(box);
        ASSERT_FALSE(box->text().isEmpty());
        ui.host.clear();
        QTest::mouseClick(w->cmbPumpSave, Qt::LeftButton);
        ASSERT_FALSE(ui.host.messages.empty());
        for (const auto& m : ui.host.messages) {
            EXPECT_EQ(m.title, "Not a number");
            EXPECT_NE(m.text.find("in the pump adjustment is no number."), std::string::npos) << m.text;
        }
        EXPECT_EQ(s.WaterSupplyPoints[3], pumpB) << "nothing stored";
        EXPECT_TRUE(w->cmbPumpSave->isEnabled()) << "the entry goes on";
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), box);

        ui.host.clear();
        QTest::keyClicks(box, "-2.5");
        QTest::mouseClick(w->cmbPumpSave, Qt::LeftButton);
        for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
        EXPECT_DOUBLE_EQ(s.WaterSupplyPoints[3][16], -2.5);
    }
}

// The box shows a pump adjustment below zero as "  -1.5": Tab into it
// selects it, so "2" typed replaces it rather than being refused after the
// minus or joined to it.
TEST_F(Tabs, TabIntoANegativePumpAdjustmentAndTypingReplacesIt) {
    open();
    s.WaterSupplyPoints[3][16] = -1.5;
    show(QORF02::TabSupply);
    clickRow(w->lstPumpList, 2);
    QTest::mouseClick(w->cmbPumpEdit, Qt::LeftButton);
    ASSERT_EQ(w->wtext[wt::PumpAdjustment]->text(), "  -1.5");
    QTest::mouseClick(w->wtext[wt::SupplyName], Qt::LeftButton);
    QTest::keyClick(w->wtext[wt::SupplyName], Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w->wtext[wt::PumpAdjustment]);
    QTest::keyClicks(w->wtext[wt::PumpAdjustment], "2");
    EXPECT_EQ(w->wtext[wt::PumpAdjustment]->text(), "2");
    QTest::mouseClick(w->cmbPumpSave, Qt::LeftButton);
    for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
    EXPECT_DOUBLE_EQ(s.WaterSupplyPoints[3][16], 2.0);
}

// A box left with no number, or the name left empty, is told and keeps the
// focus: Tab does not carry the designer on past it.
TEST_F(Tabs, ABoxLeftWithNoNumberOrNoNameKeepsTheFocus) {
    const struct {
        const char* what;
        int box;
        const char* text;
        const char* title;
    } cases[] = {
        {"the name emptied", wt::SupplyName, "", "You have not given a water supply / pump reference!"},
        {"the name blanks only", wt::SupplyName, "   ", "You have not given a water supply / pump reference!"},
        {"the flow of point 2 \"5-2\"", wt::FirstPoint + 2, "5-2", "Not a number"},
        {"the pump adjustment \"7-3\"", wt::PumpAdjustment, "7-3", "Not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        show(QORF02::TabSupply);
        clickRow(w->lstPumpList, 1);
        QTest::mouseClick(w->cmbPumpEdit, Qt::LeftButton);
        QLineEdit* box = w->wtext[std::size_t(c.box)];
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), box);
        box->setText(c.text);
        ui.host.clear();
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_EQ(ui.host.messages.size(), 1u) << ui.host.messages.back().text;
        EXPECT_EQ(ui.host.messages[0].title, c.title);
        EXPECT_EQ(QApplication::focusWidget(), box);
    }
}

// The supply being edited is no other supply: its name changed only in
// letter case is no clash with itself, and is stored.
TEST_F(Tabs, ASupplyRenamedInLetterCaseIsNoClashWithItself) {
    project({"1   10   80    3.000 E       1   0   0"});
    supplies({"None", "Town main", "pump a"});
    for (int k = 0; k < 8; ++k) s.WaterSupplyPoints[3][std::size_t(2 * k + 1)] = 6 - 0.5 * k;
    putLine(hl::WaterSupply, "pump a");
    w = std::make_unique<QORF02>(s);
    w->Form_Load();
    show(QORF02::TabSupply);
    ASSERT_EQ(w->lstPumpList->currentRow(), 2);
    const auto points = s.WaterSupplyPoints[3];
    QTest::mouseClick(w->cmbPumpEdit, Qt::LeftButton);
    QTest::mouseClick(w->wtext[wt::SupplyName], Qt::LeftButton);
    QTest::keyClick(w->wtext[wt::SupplyName], Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w->wtext[wt::SupplyName], "Pump A");
    ui.host.clear();
    QTest::mouseClick(w->cmbPumpSave, Qt::LeftButton);
    for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
    EXPECT_FALSE(w->cmbPumpSave->isEnabled());
    EXPECT_EQ(s.IntVars[iv::WaterSupplyCount], 3);
    EXPECT_EQ(s.WaterSupplyNames[3][0], "Pump A");
    EXPECT_EQ(s.WaterSupplyPoints[3], points);
    EXPECT_EQ(line(hl::WaterSupply), "Pump A");
    EXPECT_EQ(w->lstPumpList->item(2)->text(), "Pump A");
}

// A project names its supply by the first 26 letters, blanks at the end
// and letter case aside: a supply stored with trailing blanks (an older
// last-state file) is the one chosen and shown when the window opens.
TEST_F(Tabs, TheProjectsSupplyIsChosenWhateverBlanksEndItsStoredName) {
    const struct {
        const char* stored;
        const char* line10;
    } cases[] = {
        {"Pump B  ", "Pump B"},
        {"Pump B", "PUMP B   "},
        {"Fire pump - north wing  ", "fire pump - north wing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.stored + "\" for \"" + c.line10 + "\"");
        project({"1   10   80    3.000 E       1   0   0"});
        supplies({"None", "Town main", c.stored});
        putLine(hl::WaterSupply, c.line10);
        w = std::make_unique<QORF02>(s);
        w->Form_Load();
        show(QORF02::TabSupply);
        EXPECT_EQ(w->lstPumpList->currentRow(), 2);
        EXPECT_EQ(w->wtext[wt::FirstPoint + 2]->text().toStdString(), fmtNum(s.WaterSupplyPoints[3][2], 6, 0));
        EXPECT_TRUE(w->cmbPumpEdit->isEnabled());
    }
}

// A project finds its supply by the first 26 letters of its name, without
// regard to case: a supply added whose name agrees with a stored one there
// could never be reached, and used to be shown, edited and overwritten in
// its place. Add refuses it, naming the other; a name of its own is saved.
TEST_F(Tabs, ASupplyNamedAsAnotherInTheLettersThatCountIsRefusedAtAdd) {
    const struct {
        const char* name;
        const char* other; // empty: saved
    } cases[] = {
        {"Town main - Riverside Road B", "Town main - Riverside Road A"},
        {"TOWN MAIN - RIVERSIDE ROAD", "Town main - Riverside Road A"},
        {"Pump B", "Pump B"},
        {"  pump b ", "Pump B"},
        {"Town main - Riverside Roa", ""},
        {"Pump B2", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        s.WaterSupplyNames[4] = {"Town main - Riverside Road A", "/jobs/a.QOR"};
        s.WaterSupplyPoints[4] = {0, 6, 800, 5};
        s.IntVars[iv::WaterSupplyCount] = 4;
        w = std::make_unique<QORF02>(s);
        w->Form_Load();
        show(QORF02::TabSupply);
        const auto before = s.WaterSupplyPoints;
        addTwoPointSupply();
        QTest::keyClicks(w->wtext[wt::SupplyName], c.name);
        ui.host.clear();
        QTest::mouseClick(w->cmbPumpSave, Qt::LeftButton);
        if (*c.other == 0) {
            for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
            ASSERT_EQ(s.IntVars[iv::WaterSupplyCount], 5);
            EXPECT_EQ(s.WaterSupplyNames[5][0], c.name);
            EXPECT_DOUBLE_EQ(s.WaterSupplyPoints[5][3], 2);
            continue;
        }
        ASSERT_EQ(ui.host.messages.size(), 1u);
        const auto& m = ui.host.messages[0];
        EXPECT_EQ(m.title, "Water supply / pump reference");
        EXPECT_EQ(m.text.rfind("The name \"" + std::string(c.name) + "\" agrees with the stored supply \"" + c.other +
                                   "\" in its first 26 letters",
                               0),
                  0u)
            << m.text;
        EXPECT_EQ(s.IntVars[iv::WaterSupplyCount], 4);
        EXPECT_EQ(s.WaterSupplyPoints, before);
        EXPECT_TRUE(w->cmbPumpSave->isEnabled()) << "the entry goes on";
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), w->wtext[wt::SupplyName]);
    }
}

// A supply's name is kept in Windows-1252 (the last-state file, the
// project's header): a letter it has not is named at Save and nothing is
// stored; a letter it has is kept in its code page.
TEST_F(Tabs, ASupplyNameWithLettersTheFilesCannotKeepIsNamedAtSave) {
    const struct {
        const char* typed;
        const char* stored; // empty: refused
        const char* named;  // the letters the message lists
    } cases[] = {
        {"Αποθήκη Β", "", " Α π ο θ ή κ η Β"},
        {"Склад №3", "", " С к л а д №"},
        {"Café Süd 🔥", "", " 🔥"},
        {"Café Süd", "Caf\xe9 S\xfc" "d", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        open();
        w = std::make_unique<QORF02>(s);
        w->Form_Load();
        show(QORF02::TabSupply);
        const int count = s.IntVars[iv::WaterSupplyCount];
        const auto names = s.WaterSupplyNames;
        addTwoPointSupply();
        // Typed as a keyboard of the letters' script sends them.
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(c.typed));
        QApplication::sendEvent(w->wtext[wt::SupplyName], &typed);
        ASSERT_EQ(w->wtext[wt::SupplyName]->text(), QString::fromUtf8(c.typed));
        ui.host.clear();
        QTest::mouseClick(w->cmbPumpSave, Qt::LeftButton);
        if (*c.stored) {
            for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
            ASSERT_EQ(s.IntVars[iv::WaterSupplyCount], count + 1);
            EXPECT_EQ(s.WaterSupplyNames[std::size_t(count + 1)][0], c.stored);
            continue;
        }
        ASSERT_EQ(ui.host.messages.size(), 1u);
        const auto& m = ui.host.messages[0];
        EXPECT_EQ(m.title, "Water supply / pump reference");
        EXPECT_NE(m.text.find(std::string("Water supply name:") + c.named + "\r\n"), std::string::npos) << m.text;
        EXPECT_NE(m.text.find("Nothing has been changed"), std::string::npos) << m.text;
        EXPECT_EQ(s.IntVars[iv::WaterSupplyCount], count);
        EXPECT_EQ(s.WaterSupplyNames, names);
        EXPECT_TRUE(w->cmbPumpSave->isEnabled()) << "the entry goes on";
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), w->wtext[wt::SupplyName]);
        EXPECT_EQ(w->wtext[wt::SupplyName]->selectedText(), w->wtext[wt::SupplyName]->text());
    }
}

// Two stored supplies named alike in their first 26 letters (as an older
// last-state file may hold them): the project finds the last of them, so a
// click on the earlier one is refused, naming the later, and nothing
// changes; the later one is shown, edited and saved into its own row. Edit
// after the keys alone moved the list edits the supply shown. Once the later
// one has a name of its own, the earlier one is chosen with its own curve.
TEST_F(Tabs, OfSuppliesNamedAlikeOnlyTheOneTheProjectFindsIsShownAndSaved) {
    project({"1   10   80    3.000 E       1   0   0"});
    supplies({"None", "Town main", "Twin pump", "TWIN PUMP  "});
    s.WaterSupplyPoints[3] = {0, 4.6, 1000, 3.6, 1750, 1.8};
    s.WaterSupplyPoints[4] = {0, 3.6, 1000, 2.6, 1750, 0.8};
    const auto twin = s.WaterSupplyPoints[3], later = s.WaterSupplyPoints[4];
    w = std::make_unique<QORF02>(s);
    w->Form_Load();
    show(QORF02::TabSupply);
    ASSERT_EQ(w->lstPumpList->currentRow(), 1) << "Town main";
    const QString townPressure = w->wtext[wt::FirstPoint + 1]->text();

    ui.host.clear();
    clickRow(w->lstPumpList, 2);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Water supply / pump reference");
    EXPECT_EQ(ui.host.messages[0].text.rfind("The stored supply \"Twin pump\" agrees with the stored supply \"TWIN PUMP  \""
                                             " in its first 26 letters",
                                             0),
              0u)
        << ui.host.messages[0].text;
    EXPECT_NE(ui.host.messages[0].text.find("Nothing has been changed."), std::string::npos);
    EXPECT_EQ(line(hl::WaterSupply), "Town main");
    EXPECT_EQ(s.IntVars[iv::DataChanged], 0);
    EXPECT_EQ(w->lstPumpList->currentRow(), 1);
    EXPECT_EQ(w->wtext[wt::FirstPoint + 1]->text(), townPressure);

    ui.host.clear();
    clickRow(w->lstPumpList, 3);
    for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
    EXPECT_EQ(line(hl::WaterSupply), "TWIN PUMP  ");
    EXPECT_EQ(w->wtext[wt::FirstPoint + 1]->text(), "  3.600");
    EXPECT_EQ(w->wtext[wt::FirstPoint + 5]->text(), "  0.800");

    // The keys move the list to the earlier one; Edit and Save keep to the
    // one shown.
    w->lstPumpList->setFocus();
    QTest::keyClick(w->lstPumpList, Qt::Key_Up);
    ASSERT_EQ(w->lstPumpList->currentRow(), 2);
    QTest::mouseClick(w->cmbPumpEdit, Qt::LeftButton);
    EXPECT_EQ(w->lstPumpList->currentRow(), 3);
    retypeFlow(2, "1100");
    QTest::mouseClick(w->cmbPumpSave, Qt::LeftButton);
    for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
    EXPECT_FALSE(w->cmbPumpSave->isEnabled()) << "saved";
    EXPECT_EQ(s.WaterSupplyPoints[3], twin);
    auto edited = later;
    edited[2] = 1100;
    EXPECT_EQ(s.WaterSupplyPoints[4], edited);
    EXPECT_EQ(s.WaterSupplyNames[4][0], "TWIN PUMP  ");

    // The later one renamed: the earlier one is chosen, with its own curve.
    QTest::mouseClick(w->cmbPumpEdit, Qt::LeftButton);
    QLineEdit* name = w->wtext[wt::SupplyName];
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, "Twin pump - standby");
    QTest::mouseClick(w->cmbPumpSave, Qt::LeftButton);
    for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
    clickRow(w->lstPumpList, 2);
    for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
    EXPECT_EQ(line(hl::WaterSupply), "Twin pump");
    EXPECT_EQ(w->wtext[wt::FirstPoint + 1]->text(), "  4.600");
    EXPECT_EQ(s.WaterSupplyPoints[3], twin);
}

// A last-state file refused at start-up leaves no supply, and the file the
// Exit writes holds none, not even "None": the next start's first supply
// stands in row 1. Its Edit and Save store what is typed, and the next Exit
// writes it.
TEST_F(Tabs, TheFirstSupplyAfterARefusedLastStateFileIsEditedAndKept) {
    namespace fs = std::filesystem;
    std::string damaged = readFile(fs::path(QOR_SOURCE_DIR) / "data" / "firstrun" / "qorlast.txt");
    const auto at = damaged.find("  4.600,");
    ASSERT_NE(at, std::string::npos);
    damaged.replace(at, 8, "  4.6e, ");
    writeFile(prog / "qorlast.txt", damaged);
    ui.host.allowUnscripted = true;
    ReadInQORLast(s);
    ASSERT_EQ(s.IntVars[iv::WaterSupplyCount], 0);
    ASSERT_TRUE(closedown(s, {}));
    // The next start.
    s.IntVars[iv::LastStateWritten] = 0;
    ReadInQORLast(s);
    ASSERT_EQ(s.IntVars[iv::WaterSupplyCount], 0);
    ui.host.clear();
    ui.host.allowUnscripted = false;

    project({"1   10   80    3.000 E       1   0   0"});
    w = std::make_unique<QORF02>(s);
    w->Form_Load();
    show(QORF02::TabSupply);
    ASSERT_EQ(w->lstPumpList->count(), 0);
    QTest::mouseClick(w->cmdPumpAdd, Qt::LeftButton);
    QTest::keyClicks(w->wtext[wt::FirstPoint], "0");
    tabAndType("5");
    tabAndType("1000");
    tabAndType("4");
    QTest::mouseClick(w->wtext[wt::SupplyName], Qt::LeftButton);
    QTest::keyClicks(w->wtext[wt::SupplyName], "Test A");
    QTest::mouseClick(w->cmbPumpSave, Qt::LeftButton);
    ASSERT_EQ(s.IntVars[iv::WaterSupplyCount], 1);
    ASSERT_EQ(w->lstPumpList->currentRow(), 0);
    ASSERT_TRUE(w->cmbPumpEdit->isEnabled());

    QTest::mouseClick(w->cmbPumpEdit, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), w->wtext[wt::FirstPoint]);
    QLineEdit* flow2 = w->wtext[wt::FirstPoint + 2];
    QTest::mouseClick(flow2, Qt::LeftButton);
    QTest::keyClick(flow2, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(flow2, "1200");
    QTest::mouseClick(w->cmbPumpSave, Qt::LeftButton);
    for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
    EXPECT_EQ(flow2->text(), "  1200");
    EXPECT_DOUBLE_EQ(s.WaterSupplyPoints[1][2], 1200);

    s.IntVars[iv::LastStateWritten] = 0;
    ASSERT_TRUE(closedown(s, {}));
    const std::string written = readFile(prog / "qorlast.txt");
    EXPECT_NE(written.find("PUMP=Test A\r\n      0,   1200,"), std::string::npos) << written;
    WitnessedSession next;
    ASSERT_EQ(readLastStateText(next, written), "");
    ASSERT_EQ(next.IntVars[iv::WaterSupplyCount], 1);
    EXPECT_DOUBLE_EQ(next.WaterSupplyPoints[1][2], 1200);
}

TEST_F(Tabs, SupplyAddStoresSelectsAndEndsTheEntry) {
    open();
    EXPECT_TRUE(w->cmdPumpAdd->isEnabled());
    EXPECT_FALSE(w->cmbPumpSave->isEnabled());
    w->cmdPumpAdd->click();
    EXPECT_TRUE(w->cmbPumpSave->isEnabled());
    for (QPushButton* b : {w->cmdPumpAdd, w->cmbPumpEdit, w->cmdPrint, w->cmdApply}) EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(w->wtext[wt::FirstPoint]->isReadOnly());
    EXPECT_TRUE(w->wtext[wt::FirstPoint + 5]->text().isEmpty());
    w->wtext[wt::SupplyName]->setText("Fire pump");
    w->wtext[wt::FirstPoint]->setText("0");
    w->wtext_LostFocus(0);
    w->wtext[wt::FirstPoint + 2]->setText("500");
    w->wtext_LostFocus(2);
    w->wtext[wt::FirstPoint + 4]->setText("400");
    w->wtext_LostFocus(4);
    EXPECT_EQ(w->wtext[wt::FirstPoint + 4]->text(), "     0");
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, "The flow just entered is less than the previous value of   500 L/min");
    w->wtext[wt::FirstPoint + 1]->setText("350");
    w->wtext_LostFocus(1);
    EXPECT_EQ(w->wtext[wt::FirstPoint + 1]->text(), "300.000");
    w->cmbPumpSave->click();
    EXPECT_EQ(s.IntVars[iv::WaterSupplyCount], 4);
    EXPECT_EQ(w->lstPumpList->count(), 4);
    EXPECT_EQ(w->lstPumpList->currentRow(), 3);
    EXPECT_EQ(line(hl::WaterSupply), "Fire pump");
    EXPECT_EQ(s.WaterSupplyPoints[4][1], 300);
    EXPECT_EQ(s.WaterSupplyPoints[4][2], 500);
    EXPECT_TRUE(w->wtext[wt::FirstPoint]->isReadOnly());
    EXPECT_FALSE(w->cmbPumpSave->isEnabled());
    EXPECT_TRUE(w->cmdApply->isEnabled());
    EXPECT_TRUE(w->cmbPumpEdit->isEnabled());

    w->lstPumpList->setCurrentRow(0);
    w->lstPumpList_Click();
    EXPECT_FALSE(w->cmbPumpEdit->isEnabled()) << "None cannot be edited";

    w->SSTab1->setCurrentIndex(QORF02::TabSupply);
    w->show();
    w->grab().save(qor::test::screenshotPath("qorf02_supply.png"));
}

// What the supply tab stores, the last-state file written at the close
// keeps and the next start reads back: any pump adjustment (the tab takes
// every one), one too long for the file's column at the end of what it keeps.
TEST_F(Tabs, SavedSuppliesReadBackFromTheLastStateFile) {
    project({"1   10   80    3.000 E       1   0   0"});
    supplies({"None"});
    w = std::make_unique<QORF02>(s);
    w->Form_Load();
    const struct {
        const char* adjustment;
        double kept;
    } cases[] = {{"5000", 5000}, {"99999999999999999999999999999999999999999", 9999999}, {"12345678", 9999999}, {"2.5", 2.5}};
    int row = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.adjustment);
        w->cmdPumpAdd->click();
        w->wtext[wt::SupplyName]->setText(QString("Tank %1").arg(row));
        const char* points[] = {"0", "6", "500", "4.5"};
        for (int i = 0; i < 4; ++i) {
            w->wtext[wt::FirstPoint + i]->setText(points[i]);
            w->wtext_LostFocus(wt::FirstPoint + i);
        }
        w->wtext[wt::PumpAdjustment]->setText(c.adjustment);
        w->cmbPumpSave->click();
        ++row;
        ASSERT_EQ(s.IntVars[iv::WaterSupplyCount], row);
        EXPECT_FLOAT_EQ(float(s.WaterSupplyPoints[std::size_t(row)][16]), float(c.kept));
    }
    EXPECT_TRUE(ui.host.messages.empty());

    WitnessedSession next;
    ASSERT_EQ(readLastStateText(next, lastStateText(s, "10:00", "01/01/2026")), "");
    ASSERT_EQ(next.IntVars[iv::WaterSupplyCount], 5);
    for (int r = 2; r <= 5; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(next.WaterSupplyNames[std::size_t(r)][0], "Tank " + std::to_string(r - 1));
        EXPECT_DOUBLE_EQ(next.WaterSupplyPoints[std::size_t(r)][1], 6);
        EXPECT_DOUBLE_EQ(next.WaterSupplyPoints[std::size_t(r)][2], 500);
        EXPECT_DOUBLE_EQ(next.WaterSupplyPoints[std::size_t(r)][3], 4.5);
        EXPECT_FLOAT_EQ(float(next.WaterSupplyPoints[std::size_t(r)][16]), float(cases[r - 2].kept));
    }
}

// A tank below the pump gives a negative adjustment: the box takes one minus,
// in front, as typed keys; any other minus is dropped as before, and so is a
// key typed before the minus. The value
// stored keeps its sign (the file keeps -9999999 to 9999999 m).
TEST_F(Tabs, APumpAdjustmentTypedBelowZeroKeepsItsMinus) {
    const struct {
        const char* what;
        std::function<void(QLineEdit*)> type;
        const char* shown;
        double stored;
    } cases[] = {
        {"-2.0 typed", [](QLineEdit* b) { QTest::keyClicks(b, "-2.0"); }, "-2.0", -2.0},
        {"a second minus", [](QLineEdit* b) { QTest::keyClicks(b, "--2.5"); }, "-2.5", -2.5},
        {"a minus after a digit", [](QLineEdit* b) { QTest::keyClicks(b, "2-0"); }, "20", 20},
        {"a minus put in front of 2.0",
         [](QLineEdit* b) {
             QTest::keyClicks(b, "2.0");
             QTest::keyClick(b, Qt::Key_Home);
             QTest::keyClicks(b, "-");
         },
         "-2.0", -2.0},
        {"a digit typed before the minus",
         [](QLineEdit* b) {
             QTest::keyClicks(b, "-2");
             QTest::keyClick(b, Qt::Key_Home);
             QTest::keyClicks(b, "5");
         },
         "-2", -2.0},
        {"2.0 typed", [](QLineEdit* b) { QTest::keyClicks(b, "2.0"); }, "2.0", 2.0},
        {"a digit added to -2.2 as shown", [](QLineEdit* b) {
             b->setText("  -2.2");
             QTest::keyClick(b, Qt::Key_End);
             QTest::keyClicks(b, "5");
         },
         "  -2.25", -2.25},
        {"a minus before the blanks of 2.0 as shown", [](QLineEdit* b) {
             b->setText("   2.0");
             QTest::keyClick(b, Qt::Key_Home);
             QTest::keyClicks(b, "-");
         },
         "-   2.0", -2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        show(QORF02::TabSupply);
        clickRow(w->lstPumpList, 2);
        ASSERT_EQ(line(hl::WaterSupply), "Pump B");
        QTest::mouseClick(w->cmbPumpEdit, Qt::LeftButton);
        QLineEdit* box = w->wtext[wt::PumpAdjustment];
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        c.type(box);
        EXPECT_EQ(box->text().toStdString(), c.shown);
        ui.host.clear();
        QTest::mouseClick(w->cmbPumpSave, Qt::LeftButton);
        for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
        EXPECT_DOUBLE_EQ(s.WaterSupplyPoints[3][16], c.stored);
        EXPECT_EQ(w->wtext[wt::PumpAdjustment]->text().toStdString(), fmtNum(c.stored, 6, 1));
    }
}

// A paste into the pump adjustment keeps its key rule: a minus enters only
// in front (after the blanks the box is shown with), nothing enters before
// a minus, and digits join a value below zero as typed ones do; by every
// road of a paste.
TEST_F(Tabs, APasteIntoThePumpAdjustmentKeepsItsMinusInFront) {
    const struct {
        const char* seed;
        int cursor;
        const char* pasted;
        const char* shown;
    } cases[] = {
        {"", 0, "-2.5", "-2.5"},          {"  -1.5", 6, "25", "  -1.525"}, {"  ", 2, "-3", "  -3"},
        {"   2.0", 3, "-1", "   -12.0"}, {"-2", 0, "5", "-2"},            {"  -2", 1, "7", "  -2"},
        {"2", 1, "-3", "2"},              {"-2", 2, "-3", "-2"},           {"  -2", 4, "0.5", "  -20.5"},
        {"7", 1, "2-3", "7"},
    };
    for (PasteRoad road : PasteRoads) {
        open();
        show(QORF02::TabSupply);
        clickRow(w->lstPumpList, 2);
        QTest::mouseClick(w->cmbPumpEdit, Qt::LeftButton);
        QLineEdit* box = w->wtext[wt::PumpAdjustment];
        box->setFocus();
        for (const auto& c : cases) {
            SCOPED_TRACE(pasteRoadName(road) + ", \"" + c.pasted + "\" into \"" + c.seed + "\" at " +
                         std::to_string(c.cursor));
            box->setText(c.seed);
            box->setCursorPosition(c.cursor);
            pasteByRoad(box, c.pasted, road);
            EXPECT_EQ(box->text().toStdString(), c.shown);
        }
    }
}

TEST_F(Tabs, PressureLossDialogRewritesOnlyTheFluidField) {
    open();
    w->pcombo[pf::Fluid]->setEditText("Water");
    bool seen = false;
    modal.expect("frmPLF", [&](QDialog& d) {
        auto& plf = dynamic_cast<frmPLF&>(d);
        seen = true;
        EXPECT_EQ(plf.windowTitle(), "Pressure Loss Equation  ");
        EXPECT_EQ(plf.ComPLE->currentText(), "Hazen Williams");
        EXPECT_FALSE(plf.ComWaterTemp->isEnabled());
        EXPECT_EQ(plf.ComWaterTemp->currentText(), "21.1");
        plf.cmdOK->click();
    });
    w->cmdDWF->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(w->pcombo[pf::Fluid]->currentText(), "Water");
    EXPECT_EQ(line(hl::FluidText), "Water") << "only Apply writes the line";

    w->pcombo[pf::Fluid]->setEditText("dwf dens=998.0 visc=0.95");
    modal.expect("frmPLF", [&](QDialog& d) {
        auto& plf = dynamic_cast<frmPLF&>(d);
        EXPECT_EQ(plf.ComWaterTemp->currentText(), "21.1");
        EXPECT_EQ(plf.txtDensity->text(), "998.0");
        plf.ComWaterTemp->setCurrentIndex(6);
        plf.ComWaterTemp_Click();
        EXPECT_EQ(plf.txtViscosity->text(), "0.66");
        plf.cmdOK->click();
    });
    w->cmdDWF->click();
    EXPECT_EQ(w->pcombo[pf::Fluid]->currentText(), "DWF DENS=993.6 VISC=0.66");

    w->pcombo[pf::Fluid]->setEditText("DWF DENS=998.8 VISC=1.1");
    modal.expect("frmPLF", [&](QDialog& d) {
        auto& plf = dynamic_cast<frmPLF&>(d);
        EXPECT_FALSE(plf.ComWaterTemp->isEnabled());
        EXPECT_TRUE(plf.ComWaterTemp->currentText().isEmpty());
        d.show();
        d.grab().save(qor::test::screenshotPath("frmPLF.png"));
        plf.cmdOK->click();
    });
    w->cmdDWF->click();
    EXPECT_EQ(w->pcombo[pf::Fluid]->currentText(), "DWF DENS=998.8 VISC=1.1");

    modal.expect("frmPLF", [&](QDialog& d) { dynamic_cast<frmPLF&>(d).cmdQuit->click(); });
    w->pcombo[pf::Fluid]->setEditText("Foam");
    w->cmdDWF->click();
    EXPECT_EQ(w->pcombo[pf::Fluid]->currentText(), "Foam");
}

TEST_F(Tabs, InstallationOptionsDialog) {
    open();
    w->pcombo[pf::Installation]->setEditText("1");
    modal.expect("frmInstOpt", [&](QDialog& d) {
        auto& o = dynamic_cast<frmInstOpt&>(d);
        EXPECT_EQ(o.windowTitle(), "Project Data - Options ");
        EXPECT_EQ(o.chkDonCalc2MRH->text(), QString::fromUtf8("Don\u2019t calculate 4 MRH"));
        for (QCheckBox* c : {o.chkStopChecking, o.chkAllowExtended, o.chkAllowHeads, o.chkDrawHeads, o.chkDonCalc2MRH}) {
            EXPECT_FALSE(c->isChecked());
            c->setChecked(true);
        }
        d.show();
        d.grab().save(qor::test::screenshotPath("frmInstOpt.png"));
        o.cmdApply->click();
    });
    w->cmdOptions->click();
    EXPECT_EQ(w->pcombo[pf::Installation]->currentText(), "-4MRH -SH Pendent -AC -FC 1");

    // The tag is removed in its own letter case only.
    w->pcombo[pf::Installation]->setEditText("PENDENT 1");
    modal.expect("frmInstOpt", [&](QDialog& d) {
        auto& o = dynamic_cast<frmInstOpt&>(d);
        EXPECT_TRUE(o.chkDrawHeads->isChecked());
        o.chkDrawHeads->setChecked(false);
        o.cmdApply->click();
    });
    w->cmdOptions->click();
    EXPECT_EQ(w->pcombo[pf::Installation]->currentText(), "PENDENT 1");
    w->pcombo[pf::Installation]->setEditText("1");
    modal.expect("frmInstOpt", [&](QDialog& d) {
        auto& o = dynamic_cast<frmInstOpt&>(d);
        o.chkStopChecking->setChecked(true);
        o.cmdCancel->click();
    });
    w->cmdOptions->click();
    EXPECT_EQ(w->pcombo[pf::Installation]->currentText(), "1");
}

// A number typed, pasted, dropped or committed by an input method passes the
// one key filter: a comma is a point (where the desktop groups thousands
// with a comma, ar_EG and fa_IR, it stays a comma for the reader), the
// typographic minus a minus in front of the pump adjustment; what the box
// shows is what Save and Apply store, in every locale.
TEST_F(Tabs, WhatEntersANumberBoxByAnyRoadIsWhatIsStored) {
    const struct {
        const char* entered;
        const char* shown;
        double stored;
        std::optional<bool> typedOnly = {}; // typed only, or every other road only
    } pump[] = {{"\u22125.5", "-5.5", -5.5}, {"\u22123", "-3", -3}, {"2,5", "2.5", 2.5}, {"5\u22122", "52", 52, true},
                // Pasted whole, "5-2" holds no number: nothing enters.
                {"5\u22122", "", 0, false}};
    // Apply stores the density as the box shows it; pasted whole, a number
    // below 0 enters nothing where no minus may be typed.
    const struct {
        const char* entered;
        const char* shown;
        std::optional<bool> typedOnly = {};
    } density[] = {{"2,5", "2.5"}, {"12,75", "12.75"}, {"\u22122,5", "2.5", true}, {"\u22122,5", "", false}};
    for (const char* locale : TableLocales) {
        ScopedUserLocale user(locale);
        // What the box shows here: a comma stays where the desktop groups
        // thousands with one.
        auto here = [&](const char* entered, const char* shown) {
            std::string t = shown;
            if (commaGroupsIn(locale) && std::string(entered).find(',') != std::string::npos)
                std::replace(t.begin(), t.end(), '.', ',');
            return t;
        };
        for (Road road : Roads) {
            for (const auto& c : pump) {
                if (c.typedOnly.has_value() && *c.typedOnly != (road == Road::Typed)) continue;
                SCOPED_TRACE(std::string(locale) + ", pump adjustment " + roadName(road) + " \"" + c.entered + "\"");
                open();
                show(QORF02::TabSupply);
                clickRow(w->lstPumpList, 2);
                QTest::mouseClick(w->cmbPumpEdit, Qt::LeftButton);
                QLineEdit* box = w->wtext[wt::PumpAdjustment];
                enterByRoad(box, QString::fromUtf8(c.entered), road);
                EXPECT_EQ(box->text().toStdString(), here(c.entered, c.shown));
                ui.host.clear();
                QTest::mouseClick(w->cmbPumpSave, Qt::LeftButton);
                for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
                EXPECT_NEAR(s.WaterSupplyPoints[3][16], c.stored, 1e-6);
            }
            for (const auto& c : density) {
                if (c.typedOnly.has_value() && *c.typedOnly != (road == Road::Typed)) continue;
                SCOPED_TRACE(std::string(locale) + ", design density " + roadName(road) + " \"" + c.entered + "\"");
                titled();
                open();
                show(QORF02::TabDesign);
                QLineEdit* box = w->pcombo[pf::DesignDensity]->lineEdit();
                enterByRoad(box, QString::fromUtf8(c.entered), road);
                EXPECT_EQ(box->text().toStdString(), here(c.entered, c.shown));
                w->cmdApply->click();
                ASSERT_TRUE(w->applied());
                // A box left empty stores 0; a comma is written as the field
                // writes its number.
                if (here(c.entered, c.shown) != c.shown) EXPECT_DOUBLE_EQ(cStrtod(s.ProjectLines[hl::DesignDensity]), cStrtod(c.shown));
                else EXPECT_EQ(s.ProjectLines[hl::DesignDensity], *c.shown ? c.shown : "0.00");
            }
        }
    }
}


// A pressure typed at a point the curve does not reach (no flow there, nor
// after it) would be stored and left out by the calculation without a word,
// where a flow typed there after a gap is told: Save names the point and
// stores nothing, the entry going on at its flow. A pressure of 0 there, or
// the point emptied, is no fault.
TEST_F(Tabs, APressureAtAPointTheCurveDoesNotReachIsToldAtSave) {
    const struct {
        const char* what;
        const char* pressure4;
        int told; // 0: stored without a word
    } cases[] = {{"a pressure of 3.5", "3.5", 4}, {"a pressure of 0", "0", 0}, {"no pressure", "", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        show(QORF02::TabSupply);
        QTest::mouseClick(w->cmdPumpAdd, Qt::LeftButton);
        QTest::keyClicks(w->wtext[wt::FirstPoint], "0");
        tabAndType("5");
        tabAndType("500");
        tabAndType("4");
        QTest::mouseClick(w->wtext[std::size_t(wt::FirstPoint + 7)], Qt::LeftButton);
        QTest::keyClicks(w->wtext[std::size_t(wt::FirstPoint + 7)], c.pressure4);
        QTest::mouseClick(w->wtext[wt::SupplyName], Qt::LeftButton);
        QTest::keyClicks(w->wtext[wt::SupplyName], "Short pump");
        ui.host.clear();
        QTest::mouseClick(w->cmbPumpSave, Qt::LeftButton);
        if (c.told == 0) {
            for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
            ASSERT_EQ(s.IntVars[iv::WaterSupplyCount], 4);
            EXPECT_EQ(s.WaterSupplyPoints[4][2], 500);
            EXPECT_EQ(s.WaterSupplyPoints[4][7], 0);
            continue;
        }
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].title, "A pressure without a flow");
        EXPECT_EQ(ui.host.messages[0].text,
                  "Point 4 has a pressure but no flow: the calculation ends the curve at point 2 and would leave it "
                  "out.\r\nEnter the flow of point 4, or empty its pressure. The supply has not been saved.");
        EXPECT_EQ(s.IntVars[iv::WaterSupplyCount], 3) << "nothing stored";
        EXPECT_TRUE(w->cmbPumpSave->isEnabled()) << "the entry goes on";
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), w->wtext[std::size_t(wt::FirstPoint + 6)]);
    }
}

// A supply box keeps the sign typed: a minus alone is no number, told as
// the box is left and at Save, which stores nothing; a minus before more
// nines than any single holds is the lowest adjustment the file keeps, never
// the highest. A flow too small for a single to tell from 0 is 0, without a
// word.
TEST_F(Tabs, ASupplyBoxKeepsTheSignTypedAndReadsATinyFlowAs0) {
    const QString minusNines = "-" + QString(40, u'9');
    const QString tiny = "0." + QString(40, u'0') + "1";
    const struct {
        const char* what;
        int box;
        QString typed;
        const char* toldTitle; // as the box is left; empty: nothing said
        std::string toldText;
        QString shown; // once left
        bool saved;
        double stored;
    } cases[] = {
        {"a minus alone", wt::PumpAdjustment, "-", "Not a number",
         typedNumberMessage(TypedFault::NoNumber, "-", NumberField{"the pump adjustment"}, s.NewLine), "-", false, 0},
        {"a minus and 40 nines", wt::PumpAdjustment, minusNines, "Value out of range",
         "The value typed in the pump adjustment is beyond the range of numbers QOR keeps: it has been set to -9999999 m.",
         "-9999999.0", true, -9999999},
        {"a flow of 0. and 40 zeros and 1", wt::FirstPoint, tiny, "", "", "     0", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        show(QORF02::TabSupply);
        QTest::mouseClick(w->cmdPumpAdd, Qt::LeftButton);
        QTest::mouseClick(w->wtext[wt::SupplyName], Qt::LeftButton);
        QTest::keyClicks(w->wtext[wt::SupplyName], "New pump");
        QLineEdit* box = w->wtext[std::size_t(c.box)];
        enterByRoad(box, c.typed, Road::Typed);
        ASSERT_EQ(box->text(), c.typed) << "every key entered";
        ui.host.clear();
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
        if (*c.toldTitle == 0) {
            for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
        } else {
            ASSERT_EQ(ui.host.messages.size(), 1u);
            EXPECT_EQ(ui.host.messages[0].title, c.toldTitle);
            EXPECT_EQ(ui.host.messages[0].text, c.toldText);
        }
        EXPECT_EQ(box->text(), c.shown);
        ui.host.clear();
        QTest::mouseClick(w->cmbPumpSave, Qt::LeftButton);
        QApplication::processEvents();
        if (!c.saved) {
            ASSERT_EQ(ui.host.messages.size(), 1u);
            EXPECT_EQ(ui.host.messages[0].title, c.toldTitle);
            EXPECT_EQ(ui.host.messages[0].text, c.toldText);
            EXPECT_EQ(QApplication::focusWidget(), box);
            EXPECT_EQ(s.IntVars[iv::WaterSupplyCount], 3) << "nothing stored";
            EXPECT_TRUE(w->cmbPumpSave->isEnabled()) << "the entry goes on";
            continue;
        }
        for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
        ASSERT_EQ(s.IntVars[iv::WaterSupplyCount], 4);
        EXPECT_EQ(s.WaterSupplyPoints[4][std::size_t(c.box == wt::PumpAdjustment ? 16 : c.box)], c.stored);
    }
}

// ---- Number boxes -----------------------------------------------------------------

// What each box of the window makes of an entry of numberEntries(), in their
// order: told (a text no number, or a number beyond what the box's form
// writes), or the text the box shows once left, and what is stored.
struct Entered {
    TypedFault told = TypedFault::None;
    const char* shown = "";    // the box once left
    const char* stored = "";   // the header line, or the value stored
    const char* atOnce = "";   // the header line when Apply is pressed in the box
    bool brought = false;      // brought into the box's range, with a word
};
constexpr TypedFault NoNumber = TypedFault::NoNumber, TooLarge = TypedFault::TooLarge;
constexpr std::size_t EntryCount = 9;

struct ProjectDataWindow : Tabs {
    // The text a message names: the box's as it stood.
    static std::string shownText(const QLineEdit* box) { return utf8FromQt(box->text()); }
    // The focus in the combo box or its line.
    static bool focusIn(const QWidget* w) {
        const QWidget* f = QApplication::focusWidget();
        return f && (f == w || w->isAncestorOf(f));
    }
    void expectTold(TypedFault fault, const std::string& text, const NumberField& field) {
        ASSERT_FALSE(ui.host.messages.empty());
        for (const auto& m : ui.host.messages) {
            EXPECT_EQ(m.text, typedNumberMessage(fault, text, field, s.NewLine));
            EXPECT_EQ(m.title, typedNumberTitle(fault));
        }
    }
};

// Every number box of the window, every entry typed and pasted, under a
// desktop with a point, one with a comma and one with Arabic digits: a
// number is read whole and stored in the box's form, or the box names the
// text and keeps it, the focus there and nothing stored; nothing reaches
// the last trap.
TEST_F(ProjectDataWindow, WhatEntersANumberBoxIsReadWholeOrTold) {
    ASSERT_EQ(numberEntries().size(), EntryCount);
    const struct {
        int field;
        Entered entered[EntryCount];
    } header[] = {
        {pf::WeldedElbows,
         {{{}, "1400", "1400", "1400"}, {TooLarge}, {TooLarge}, {NoNumber}, {{}, "3", "3", "2.5"},
          {{}, "1235", "1235", "1235"}, {{}, "1235", "1235", "1235"}, {{}, "3", "3", "2.5"}, {{}, "12", "12", "12"}}},
        {pf::DesignDensity,
         {{TooLarge}, {TooLarge}, {TooLarge}, {NoNumber}, {{}, "2.50", "2.50", "2.5"}, {TooLarge}, {TooLarge},
          {{}, "2.50", "2.50", "2.5"}, {{}, "12.00", "12.00", "12"}}},
        {pf::DesignArea,
         {{{}, "1400", "1400", "1400"}, {TooLarge}, {TooLarge}, {NoNumber}, {{}, "3", "3", "2.5"},
          {{}, "1235", "1235", "1235"}, {{}, "1235", "1235", "1235"}, {{}, "3", "3", "2.5"}, {{}, "12", "12", "12"}}},
    };
    // A supply being added: the flow and the pressure of point 1 and the pump
    // adjustment, each brought into the range the last-state file keeps.
    const struct {
        int box;
        Entered entered[EntryCount];
    } supply[] = {
        {wt::FirstPoint,
         {{{}, "  1400", "1400"}, {{}, " 99999", "99999", "", true}, {{}, " 99999", "99999", "", true}, {NoNumber},
          {{}, "     3", "3"}, {{}, "  1235", "1235"}, {{}, "  1235", "1235"}, {{}, "     3", "3"}, {{}, "    12", "12"}}},
        {wt::FirstPoint + 1,
         {{{}, "300.000", "300", "", true}, {{}, "300.000", "300", "", true}, {{}, "300.000", "300", "", true},
          {NoNumber}, {{}, "  2.500", "2.5"}, {{}, "300.000", "300", "", true}, {{}, "300.000", "300", "", true},
          {{}, "  2.500", "2.5"}, {{}, " 12.000", "12"}}},
        {wt::PumpAdjustment,
         {{{}, "1400", "1400"}, {{}, "9999999.0", "9999999", "", true}, {{}, "9999999.0", "9999999", "", true},
          {NoNumber}, {{}, "2.5", "2.5"}, {{}, "1234.5", "1234.5"}, {{}, "1234.5", "1234.5"}, {{}, "2.5", "2.5"},
          {{}, "12", "12"}}},
    };
    // A head code being added: what its columns take.
    const struct {
        int k;
        Entered entered[EntryCount];
    } headCode[] = {
        {hcf::Orifice,
         {{TooLarge}, {TooLarge}, {TooLarge}, {NoNumber}, {{}, "", "2.5"}, {TooLarge}, {TooLarge}, {{}, "", "2.5"},
          {{}, "", "12"}}},
        {hcf::KFactor,
         {{TooLarge}, {TooLarge}, {TooLarge}, {NoNumber}, {{}, "", "2.5"}, {TooLarge}, {TooLarge}, {{}, "", "2.5"},
          {{}, "", "12"}}},
        {hcf::MinPressure,
         {{TooLarge}, {TooLarge}, {TooLarge}, {NoNumber}, {{}, "", "2.5"}, {TooLarge}, {TooLarge}, {{}, "", "2.5"},
          {{}, "", "12"}}},
    };
    winhelp::LastTrapReports reports(s);
    const int untrapped = QorApplication::instance()->untrapped();
    forEachEntry([&](const EntryCase& c) {
        const EntryCase& entryCase = c;
        const std::size_t e = c.index;
        const NumberEntry& entry = c.entry;
        const Road road = c.road;
        const std::string trace = std::string(c.locale) + ", " + entry.name + " " + roadName(road);
        for (const auto& row : header) {
            const NumberField field = headerNumberField(row.field);
            const Entered& x = row.entered[e];
            const int tab = row.field <= pf::PipeDataFile ? QORF02::TabProject : QORF02::TabDesign;
            for (bool tabAway : {true, false}) {
                SCOPED_TRACE(trace + " into " + field.words + (tabAway ? ", Tab, Apply" : ", Apply at once"));
                titled();
                open();
                show(tab);
                const std::string before = line(headerLineOfField(row.field));
                QComboBox* c = w->pcombo[std::size_t(row.field)];
                enterByRoad(c->lineEdit(), entry.text, road);
                const std::string typed = shownText(c->lineEdit());
                if (enteredNothing(entryCase, c->lineEdit()->text())) {
                    w.reset();
                    continue;
                }
                ui.host.clear();
                if (tabAway) {
                    QTest::keyClick(c->lineEdit(), Qt::Key_Tab);
                    QApplication::processEvents();
                    if (x.told != TypedFault::None) {
                        expectTold(x.told, typed, field);
                        EXPECT_TRUE(focusIn(c)) << "the box keeps the focus";
                        EXPECT_EQ(shownText(c->lineEdit()), typed);
                    } else {
                        for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
                        EXPECT_EQ(shownText(c->lineEdit()), x.shown);
                    }
                    ui.host.clear();
                }
                w->cmdApply->click();
                if (x.told != TypedFault::None) {
                    expectTold(x.told, typed, field);
                    EXPECT_FALSE(w->applied());
                    EXPECT_EQ(w->SSTab1->currentIndex(), tab);
                    EXPECT_TRUE(focusIn(c));
                    EXPECT_EQ(line(headerLineOfField(row.field)), before) << "nothing stored";
                } else {
                    for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
                    ASSERT_TRUE(w->applied());
                    // A comma the box keeps (where the desktop groups with
                    // one) is written as the field writes its number.
                    const bool commaKept = commaGroupsIn(entryCase.locale) && typed.find(',') != std::string::npos;
                    EXPECT_EQ(line(headerLineOfField(row.field)), tabAway || commaKept ? x.stored : x.atOnce);
                }
                w.reset();
            }
        }
        for (const auto& row : supply) {
            const NumberField field{row.box == wt::PumpAdjustment ? "the pump adjustment"
                                    : row.box % 2 == 0            ? "the flow of point 1"
                                                                  : "the pressure of point 1"};
            const Entered& x = row.entered[e];
            SCOPED_TRACE(trace + " into " + field.words);
            open();
            show(QORF02::TabSupply);
            QTest::mouseClick(w->cmdPumpAdd, Qt::LeftButton);
            QTest::mouseClick(w->wtext[wt::SupplyName], Qt::LeftButton);
            QTest::keyClicks(w->wtext[wt::SupplyName], "New pump");
            QLineEdit* box = w->wtext[std::size_t(row.box)];
            enterByRoad(box, entry.text, road);
            const std::string typed = shownText(box);
            if (enteredNothing(entryCase, box->text())) continue;
            ui.host.clear();
            QTest::keyClick(box, Qt::Key_Tab);
            QApplication::processEvents();
            if (x.told != TypedFault::None) {
                expectTold(x.told, typed, field);
                EXPECT_EQ(QApplication::focusWidget(), box);
                ui.host.clear();
                QTest::mouseClick(w->cmbPumpSave, Qt::LeftButton);
                expectTold(x.told, typed, field);
                EXPECT_EQ(s.IntVars[iv::WaterSupplyCount], 3) << "nothing stored";
                EXPECT_TRUE(w->cmbPumpSave->isEnabled()) << "the entry goes on";
                continue;
            }
            if (x.brought) {
                ASSERT_EQ(ui.host.messages.size(), 1u);
                EXPECT_EQ(ui.host.messages[0].title, "Value out of range");
            } else {
                for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
            }
            // The pump adjustment keeps the text as entered where it reads
            // as the value kept (its blanks, a comma kept for the reader).
            EXPECT_EQ(shownText(box), row.box == wt::PumpAdjustment && !x.brought ? typed : x.shown);
            ui.host.clear();
            QTest::mouseClick(w->cmbPumpSave, Qt::LeftButton);
            for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
            ASSERT_EQ(s.IntVars[iv::WaterSupplyCount], 4);
            EXPECT_DOUBLE_EQ(s.WaterSupplyPoints[4][std::size_t(row.box == wt::PumpAdjustment ? 16 : row.box)],
                             cStrtod(x.stored));
        }
        for (const auto& row : headCode) {
            const NumberField field = headCodeNumberField(row.k);
            const Entered& x = row.entered[e];
            SCOPED_TRACE(trace + " into " + field.words);
            open();
            show(QORF02::TabHeadCodes);
            QTest::mouseClick(w->cmdAddHeadCode, Qt::LeftButton);
            QLineEdit* box = w->wtext[std::size_t(HeadCodeBoxes[row.k])];
            enterByRoad(box, entry.text, road);
            const std::string typed = shownText(box);
            if (enteredNothing(entryCase, box->text())) continue;
            QTest::keyClick(box, Qt::Key_Tab);
            ui.host.clear();
            w->cmdSaveHeadCode->click();
            if (x.told != TypedFault::None) {
                expectTold(x.told, typed, field);
                EXPECT_EQ(QApplication::focusWidget(), box);
                EXPECT_EQ(s.IntVars[iv::HeadCodeCount], 1) << "nothing stored";
                EXPECT_FALSE(box->isReadOnly()) << "the entry goes on";
                continue;
            }
            for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
            ASSERT_EQ(s.IntVars[iv::HeadCodeCount], 2);
            const HeadCodeColumns cols[] = {headCodeOrificeCols(2), headCodeKFactorReadCols(2),
                                            headCodeMinPressureCols(2)};
            EXPECT_DOUBLE_EQ(headCodeValue(s.HeadCodeTable[2], cols[row.k]), cStrtod(x.stored));
        }
    });
    EXPECT_EQ(QorApplication::instance()->untrapped(), untrapped) << "nothing reached the last trap";
}


// A number with a comma in the design area, a supply's flow and a head
// code's K factor: where
// the locale groups thousands with a comma, "1,000" is told naming both
// readings, the box keeping it and the focus, nothing stored (never the
// area 1, or a flow of 1.2 told only as less than the point before); a
// grouped number with its point is read as grouped; where the comma is the
// decimal mark it is read so; "1.234,5" is no number anywhere. The same in
// a curve's pressure and the pump adjustment, and for the Arabic thousands
// mark: "١٬٥٠٠" is 1500, "٢٬٥" told, never 25.
TEST_F(ProjectDataWindow, ACommaIsReadAsTheLocaleWritesNumbersOrToldInDoubt) {
    auto whole = [](double v) { return cFormat("%.0f", std::floor(v + 0.5)); };
    auto expectWord = [&](const CommaCase& c, const std::string& words) {
        ASSERT_FALSE(ui.host.messages.empty());
        const MessageRequest& m = ui.host.messages[0];
        if (c.reading.kind == CommaReading::InDoubt) {
            EXPECT_EQ(m.title, "Thousands or decimals?");
            EXPECT_EQ(m.text.rfind(commaInDoubtMessage(c, words), 0), 0u) << m.text;
        } else {
            EXPECT_EQ(m.title, "Not a number") << m.text;
            if (c.entry.misgrouped) {
                EXPECT_EQ(m.text.rfind(misgroupedMessage(c, words), 0), 0u) << m.text;
            }
        }
    };
    forEachCommaEntry([&](const CommaCase& c) {
        {
            SCOPED_TRACE("the design area");
            titled();
            open();
            show(QORF02::TabDesign);
            const std::string before = line(hl::DesignArea);
            QComboBox* box = w->pcombo[pf::DesignArea];
            enterComma(box->lineEdit(), c);
            ui.host.clear();
            QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
            QApplication::processEvents();
            if (c.reading.kind != CommaReading::Number) {
                expectWord(c, "the design area");
                EXPECT_TRUE(focusIn(box)) << "the box keeps the focus";
                if (c.reading.kind == CommaReading::InDoubt) { EXPECT_EQ(box->lineEdit()->text(), c.entry.text); }
                ui.host.clear();
                w->cmdApply->click();
                expectWord(c, "the design area");
                EXPECT_FALSE(w->applied());
                EXPECT_EQ(line(hl::DesignArea), before) << "nothing stored";
            } else {
                for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
                w->cmdApply->click();
                ASSERT_TRUE(w->applied());
                EXPECT_EQ(line(hl::DesignArea), whole(c.value()));
            }
            w.reset();
        }
        // A curve's flow and pressure, and the pump adjustment: each stores
        // the number read, a pressure beyond 300 bar brought to it (told).
        const struct {
            int index;
            const char* words;
            std::function<double(double)> stored;
            double highest;
        } supplyBoxes[] = {
            {wt::FirstPoint, "the flow of point 1", [&](double v) { return cStrtod(whole(v)); }, 99999},
            {wt::FirstPoint + 1, "the pressure of point 1", [](double v) { return v; }, 300},
            {wt::PumpAdjustment, "the pump adjustment", [](double v) { return v; }, 9999999},
        };
        for (const auto& supply : supplyBoxes) {
            SCOPED_TRACE(supply.words);
            open();
            show(QORF02::TabSupply);
            QTest::mouseClick(w->cmdPumpAdd, Qt::LeftButton);
            QTest::mouseClick(w->wtext[wt::SupplyName], Qt::LeftButton);
            QTest::keyClicks(w->wtext[wt::SupplyName], "New pump");
            QLineEdit* box = w->wtext[std::size_t(supply.index)];
            enterComma(box, c);
            ui.host.clear();
            QTest::keyClick(box, Qt::Key_Tab);
            QApplication::processEvents();
            if (c.reading.kind != CommaReading::Number) {
                expectWord(c, supply.words);
                EXPECT_EQ(QApplication::focusWidget(), box);
                if (c.reading.kind == CommaReading::InDoubt) { EXPECT_EQ(box->text(), c.entry.text); }
                ui.host.clear();
                QTest::mouseClick(w->cmbPumpSave, Qt::LeftButton);
                expectWord(c, supply.words);
                EXPECT_EQ(s.IntVars[iv::WaterSupplyCount], 3) << "nothing stored";
            } else {
                const bool beyond = c.value() > supply.highest;
                for (const auto& m : ui.host.messages)
                    if (!beyond || m.title != "Value out of range") ADD_FAILURE() << m.text;
                ui.host.clear();
                QTest::mouseClick(w->cmbPumpSave, Qt::LeftButton);
                for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
                ASSERT_EQ(s.IntVars[iv::WaterSupplyCount], 4);
                const int column = supply.index == wt::PumpAdjustment ? 16 : supply.index - wt::FirstPoint;
                EXPECT_NEAR(s.WaterSupplyPoints[4][std::size_t(column)],
                            supply.stored(std::min(c.value(), supply.highest)), 1e-3);
            }
            w.reset();
        }
        {
            SCOPED_TRACE("the K factor of a head code");
            open();
            show(QORF02::TabHeadCodes);
            QTest::mouseClick(w->cmdAddHeadCode, Qt::LeftButton);
            QLineEdit* box = w->wtext[std::size_t(HeadCodeBoxes[hcf::KFactor])];
            enterComma(box, c);
            QTest::keyClick(box, Qt::Key_Tab);
            ui.host.clear();
            w->cmdSaveHeadCode->click();
            if (c.reading.kind != CommaReading::Number) {
                expectWord(c, "the K factor");
                EXPECT_EQ(QApplication::focusWidget(), box);
                EXPECT_EQ(s.IntVars[iv::HeadCodeCount], 1) << "nothing stored";
            } else if (c.value() > 999.99) {
                ASSERT_FALSE(ui.host.messages.empty());
                EXPECT_EQ(ui.host.messages[0].title, "Number too large");
                EXPECT_EQ(s.IntVars[iv::HeadCodeCount], 1) << "nothing stored";
            } else {
                for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
                ASSERT_EQ(s.IntVars[iv::HeadCodeCount], 2);
                EXPECT_NEAR(headCodeValue(s.HeadCodeTable[2], headCodeKFactorReadCols(2)), c.value(), 0.006);
            }
            w.reset();
        }
    });
}

// A number at the edge of what its field keeps is taken, one beyond it told
// in the box, which keeps it and the focus, with nothing stored: the design
// density keeps up to 999.99, a head code's orifice size up to 99.9.
TEST_F(ProjectDataWindow, ANumberAtTheEdgeOfItsFieldIsTakenAndOneBeyondIsTold) {
    const struct {
        const char* typed;
        const char* stored; // the header line; empty: told
    } density[] = {{"150", "150.00"}, {"999.99", "999.99"}, {"1000", ""}};
    for (const auto& c : density) {
        SCOPED_TRACE(std::string("design density ") + c.typed);
        titled();
        open();
        show(QORF02::TabDesign);
        const std::string before = line(hl::DesignDensity);
        QComboBox* box = w->pcombo[pf::DesignDensity];
        enterByRoad(box->lineEdit(), c.typed, Road::Typed);
        ui.host.clear();
        QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
        QApplication::processEvents();
        if (*c.stored == 0) {
            expectTold(TooLarge, c.typed, headerNumberField(pf::DesignDensity));
            EXPECT_TRUE(focusIn(box)) << "the box keeps the focus";
            EXPECT_EQ(shownText(box->lineEdit()), c.typed);
            ui.host.clear();
            w->cmdApply->click();
            expectTold(TooLarge, c.typed, headerNumberField(pf::DesignDensity));
            EXPECT_FALSE(w->applied());
            EXPECT_EQ(line(hl::DesignDensity), before) << "nothing stored";
        } else {
            for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
            EXPECT_EQ(shownText(box->lineEdit()), c.stored);
            w->cmdApply->click();
            for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
            ASSERT_TRUE(w->applied());
            EXPECT_EQ(line(hl::DesignDensity), c.stored);
        }
        w.reset();
    }
    const struct {
        const char* typed;
        double stored; // 0: told
    } orifice[] = {{"99.9", 99.9}, {"100", 0}, {"150", 0}};
    for (const auto& c : orifice) {
        SCOPED_TRACE(std::string("orifice size ") + c.typed);
        open();
        show(QORF02::TabHeadCodes);
        QTest::mouseClick(w->cmdAddHeadCode, Qt::LeftButton);
        QLineEdit* box = w->wtext[std::size_t(HeadCodeBoxes[hcf::Orifice])];
        enterByRoad(box, c.typed, Road::Typed);
        QTest::keyClick(box, Qt::Key_Tab);
        ui.host.clear();
        w->cmdSaveHeadCode->click();
        if (c.stored == 0) {
            expectTold(TooLarge, c.typed, headCodeNumberField(hcf::Orifice));
            EXPECT_EQ(QApplication::focusWidget(), box);
            EXPECT_EQ(shownText(box), c.typed);
            EXPECT_EQ(s.IntVars[iv::HeadCodeCount], 1) << "nothing stored";
            EXPECT_FALSE(box->isReadOnly()) << "the entry goes on";
            continue;
        }
        for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
        ASSERT_EQ(s.IntVars[iv::HeadCodeCount], 2);
        EXPECT_NEAR(headCodeValue(s.HeadCodeTable[2], headCodeOrificeCols(2)), c.stored, 1e-4);
    }
}

} // namespace
} // namespace qor::test
