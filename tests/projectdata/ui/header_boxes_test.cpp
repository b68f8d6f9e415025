// The project data window's boxes and lists that become header lines: what
// the project file cannot hold, and what the boxes refuse typed, is refused
// where it is typed or picked, and nothing is stored.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <filesystem>

#include "checker/checker.h"
#include "core/last_state.h"
#include "platform/ui/qt_text.h"
#include "projectdata/header_fields.h"
#include "projectdata/ui/qorf02.h"
#include "projectfiles/project_reader.h"
#include "projectdata_fixture.h"
#include "support/ui/scripted_modal_host.h"

namespace qor::test {
namespace {

// Names another hand may leave in a UTF-8 file (the last-state file's
// supplies, qorjobs.dat): "END", which would end the project lines, and
// texts with format characters or letters Windows-1252 lacks, which would
// reach the project as bytes that read back as other letters.
const char* const Refused[] = {
    "END",
    " END ",
    "RLO\xE2\x80\xAE" "evil",
    "zero\xE2\x80\x8Bwidth",
    "B\xEF\xBB\xBF" "OM",
    "L\xE2\x80\x8ERM",
    "\xE2\x81\xA6LRI",
    "tag\xF3\xA0\x81\x81",
    "\xE8\xA8\xAD\xE8\xA8\x88",
};

struct HeaderBoxes : ProjectDataFixture {
    HeaderBoxes() { modal.attach(s); }
    ScriptedModalHost modal;
    std::unique_ptr<QORF02> w;
    void open(int tab = QORF02::TabProject) {
        w = std::make_unique<QORF02>(s);
        w->Form_Load();
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        w->SSTab1->setCurrentIndex(tab);
        QApplication::processEvents();
    }
    static void clickRow(QListWidget* list, int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    static void typeInto(QWidget* box, const QString& text) {
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(box, &typed);
    }
};

// Add, a curve, a name the project file cannot hold as header line 10,
// Save: refused naming the box; no supply stored, line 10 as it was, also
// once the window is cancelled, and the entry goes on at the name.
TEST_F(HeaderBoxes, ASupplyNamedEndIsRefusedAtSaveAndNothingIsStored) {
    for (const char* name : {"END", "  END  "}) {
        SCOPED_TRACE(name);
        project({"1   10   80    3.000 E       1   0   0"});
        supplies({"None", "Town main"});
        s.IntVars[iv::DataChanged] = 0;
        const auto names = s.WaterSupplyNames;
        const auto points = s.WaterSupplyPoints;
        open(QORF02::TabSupply);
        QTest::mouseClick(w->cmdPumpAdd, Qt::LeftButton);
        const char* typed[] = {"0", "4", "1000", "3"};
        for (int i = 0; i < 4; ++i) w->wtext[std::size_t(wt::FirstPoint + i)]->setText(typed[i]);
        typeInto(w->wtext[wt::SupplyName], QString::fromUtf8(name));
        ui.host.clear();
        QTest::mouseClick(w->cmbPumpSave, Qt::LeftButton);
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].title, "Water supply / pump reference");
        EXPECT_EQ(ui.host.messages[0].text,
                  "The field \"Water supply name\" cannot hold the text END alone: the project file would end "
                  "there.\r\nThe supply has not been saved.");
        EXPECT_EQ(s.IntVars[iv::WaterSupplyCount], 2);
        EXPECT_EQ(s.WaterSupplyNames, names);
        EXPECT_EQ(s.WaterSupplyPoints, points);
        EXPECT_EQ(line(hl::WaterSupply), "Town main");
        EXPECT_EQ(s.IntVars[iv::DataChanged], 0);
        EXPECT_TRUE(w->cmbPumpSave->isEnabled()) << "the entry goes on";
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), w->wtext[wt::SupplyName]);
        QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
        EXPECT_EQ(line(hl::WaterSupply), "Town main");
        EXPECT_EQ(s.IntVars[iv::WaterSupplyCount], 2);
    }
}

// A stored supply whose name the name box would refuse typed is not made
// the project's supply when its row is clicked: told, naming the box, line
// 10 and the changed flag as they were, the list back at the project's
// supply. Another row is still chosen as ever.
TEST_F(HeaderBoxes, AStoredSupplyTheNameBoxWouldRefuseIsNotChosenFromTheList) {
    project({"1   10   80    3.000 E       1   0   0"});
    std::vector<std::string> names = {"None", "Town main", "Pump B"};
    names.insert(names.end(), std::begin(Refused), std::end(Refused));
    supplies(names);
    s.IntVars[iv::DataChanged] = 0;
    open(QORF02::TabSupply);
    ASSERT_EQ(w->lstPumpList->currentRow(), 1);
    for (int row = 3; row < int(names.size()); ++row) {
        SCOPED_TRACE(names[std::size_t(row)]);
        ui.host.clear();
        clickRow(w->lstPumpList, row);
        ASSERT_EQ(ui.host.messages.size(), 1u);
        const std::string& said = ui.host.messages[0].text;
        EXPECT_EQ(ui.host.messages[0].title, "Water supply / pump reference");
        EXPECT_NE(said.find("Water supply name"), std::string::npos) << said;
        EXPECT_NE(said.find("Nothing has been changed"), std::string::npos) << said;
        EXPECT_EQ(line(hl::WaterSupply), "Town main");
        EXPECT_EQ(s.IntVars[iv::DataChanged], 0);
        EXPECT_EQ(w->lstPumpList->currentRow(), 1);
        EXPECT_EQ(w->wtext[wt::SupplyName]->text(), "Town main");
    }
    ui.host.clear();
    clickRow(w->lstPumpList, 2);
    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_EQ(line(hl::WaterSupply), "Pump B");
    EXPECT_EQ(s.IntVars[iv::DataChanged], 1);
}

// Remembered replies from a UTF-8 qorjobs.dat that a field's box would
// refuse typed, as they stand or as a paste of them enters, are not offered
// in any field's list, so no pick brings one in; typing one of those letters is refused at Apply, naming the box, and
// the project keeps its line.
TEST_F(HeaderBoxes, ARememberedReplyTheBoxWouldRefuseTypedIsNotOffered) {
    project({"1   10   80    3.000 E       1   0   0"});
    supplies({"None", "Town main"});
    titled();
    std::string file = "Started afresh\r\n";
    std::vector<int> fields;
    for (int i = 0; i < HeaderFieldCount; ++i) {
        const std::string key = replyKeyOfField(i);
        if (key.empty() || i == pf::PipeDataFile || isNumberField(i)) continue;
        fields.push_back(i);
        for (const char* r : Refused) file += key + "=" + r + "\r\n";
        file += key + "=END\tits paste enters END\r\n";
        file += key + "=\xEF\xBB\xBF" "Lead mark\r\n"; // a paste leaves the mark out
        file += key + "=Kept reply\r\n";
    }
    ASSERT_FALSE(fields.empty());
    writeFile(repliesFile(), file);
    open();
    for (int i : fields) {
        SCOPED_TRACE(fieldCaption(i));
        QComboBox* box = w->pcombo[std::size_t(i)];
        QStringList offered;
        for (int k = 0; k < box->count(); ++k) offered << box->itemText(k);
        offered.sort();
        EXPECT_EQ(offered, (QStringList{"Kept reply", "Lead mark"}));
    }
    const std::string name = line(hl::ProjectName);
    w->pcombo[pf::ProjectName]->setEditText(QString::fromUtf8("RLO\xE2\x80\xAE" "evil"));
    ui.host.clear();
    QTest::mouseClick(w->cmdApply, Qt::LeftButton);
    EXPECT_FALSE(w->applied());
    ASSERT_EQ(ui.host.messages.size(), 1u);
    // Named by its code: the character itself shows nothing and turns the
    // text after it around.
    EXPECT_NE(ui.host.messages[0].text.find(std::string(fieldCaption(pf::ProjectName)) + ": U+202E\r\n"),
              std::string::npos)
        << ui.host.messages[0].text;
    EXPECT_EQ(line(hl::ProjectName), name);
    // Picked, a reply stores what it was offered as, not the mark behind it.
    QComboBox* box = w->pcombo[pf::ProjectName];
    box->setCurrentIndex(box->findText("Lead mark"));
    ui.host.clear();
    QTest::mouseClick(w->cmdApply, Qt::LeftButton);
    ASSERT_TRUE(w->applied());
    EXPECT_EQ(line(hl::ProjectName), "Lead mark");
}

// Apply saves the project it has changed; a save the guard refuses (header
// line 10 reading END, as a file from another hand may leave it) writes
// nothing and makes no ".QO!" copy, which would take the place of an older
// backup: the file stays byte for byte.
TEST_F(HeaderBoxes, ApplyMakesNoBackupForASaveTheGuardRefuses) {
    namespace fs = std::filesystem;
    const fs::path folder = jobs / "pin";
    fs::create_directories(folder);
    const fs::path job = folder / "Example1.QOR";
    fs::copy_file(fs::path(QOR_SOURCE_DIR) / "data" / "examples" / "Example1.QOR", job);
    fs::copy_file(fs::path(QOR_SOURCE_DIR) / "data" / "firstrun" / "qorlast.txt", prog / "qorlast.txt",
                  fs::copy_options::overwrite_existing);
    ReadInQORLast(s);
    ASSERT_TRUE(readin(s, job.string()));
    checkPrjData(s, CheckMode::Full);
    putLine(hl::WaterSupply, "END");
    const std::string bytes = readFile(job);
    ui.host.allowUnscripted = true;
    open();
    w->pcombo[pf::Issue]->setEditText("Issue 3");
    ui.host.clear();
    QTest::mouseClick(w->cmdApply, Qt::LeftButton);
    ASSERT_TRUE(w->applied());
    bool told = false;
    for (const auto& m : ui.host.messages)
        told = told || m.text.find("header line 10 (Water supply) \"END\"") != std::string::npos;
    EXPECT_TRUE(told);
    EXPECT_EQ(readFile(job), bytes);
    EXPECT_FALSE(fs::exists(folder / "Example1.QO!"));
}

} // namespace
} // namespace qor::test
