// frmTestData: the grid of PASS and FAIL rows, differing test values in red,
// the printout, fitting the columns, and a load that fails.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <algorithm>

#include "calculation/self_test.h"
#include "calculation/ui/frm_test_data.h"
#include "platform/errors.h"
#include "core/error_log.h"
#include "core/ini_file.h"
#include "platform/print_engine.h"
#include "support/recording_print_host.h"
#include "platform/zip.h"
#include "selftest_support.h"
#include "support/ui/screenshots.h"

namespace qor::test {
namespace {

namespace fs = std::filesystem;

class TestDataWindow : public ::testing::Test {
protected:
    // The shipped cases plus one with a wrong expected flow and one missing.
    void SetUp() override {
        const fs::path src = env.tmp / "src";
        fs::create_directories(src);
        for (const char* f : {"CASE01.QOR", "CASE08.QOR", "QORTEST.PDT"}) fs::copy_file(selfTestSource() / f, src / f);
        // The archive packs four cases. TEST1 expects what CASE01 gives. TEST2 expects 122.6 while
        // the run gives 122.7. TEST3 names a file the archive lacks. TEST4 names a path with
        // "../". The rows below show the ini's "60P0" as "60.0".
        writeFile(src / "qortest.ini", "[setup]\r\nnumber=4\r\n"
                                       "[TEST1]\r\nfilename=CASE01.QOR\r\nflow=60P0\r\npressure=0P618\r\n"
                                       "[TEST2]\r\nfilename=CASE08.QOR\r\nflow=122P6\r\npressure=1P127\r\n"
                                       "[TEST3]\r\nfilename=GONE.QOR\r\nflow=1P0\r\npressure=1P000\r\n"
                                       "[TEST4]\r\nfilename=../CASE01.QOR\r\nflow=60P0\r\npressure=0P618\r\n");
        // The archive is sealed with the same password QOR_install.ini then names, so Form_Load
        // can open it. AFailedLoadShowsNoWindow writes another password over that ini to make the
        // load fail.
        zipAddFiles((env.programDir() / SelfTestArchive).string(), "*.*", src.string(), "window test password");
        writeFile(env.programDir() / "QOR_install.ini", "[SelfTest]\r\nPassword=window test password\r\n");
    }
    // Reads one cell's text. It needs a filled grid, so call it only after Form_Load.
    std::string cell(frmTestData& w, int row, int col) { return w.FlexGrid->item(row, col)->text().toStdString(); }

    SelfTestEnvironment env;
};

TEST_F(TestDataWindow, OneRowPerCaseWithItsVerdict) {
    // The title and both button captions are set by the constructor, before Form_Load fills the
    // grid.
    frmTestData w(env.s());
    EXPECT_EQ(w.windowTitle().toStdString(), "QOR Test verification module");
    EXPECT_EQ(w.cmdPrint->text().toStdString(), "Print");
    EXPECT_EQ(w.cmdResize->text().toStdString(), "Resize");
    w.Form_Load();
    ASSERT_EQ(w.FlexGrid->columnCount(), 7);
    ASSERT_EQ(w.FlexGrid->rowCount(), 4);
    const char* headers[] = {"Project File", "Check Flow", "Check Pressure", "Test Flow", "Test Pressure", "Error", "Result"};
    for (int c = 0; c < 7; ++c) EXPECT_EQ(w.FlexGrid->horizontalHeaderItem(c)->text().toStdString(), headers[c]);
    // Rows keep the ini's order. A case that is not run shows 0.0 and 0.000 as its test values,
    // with its reason in the Error column. A result that differs from the expected one by 0.1
    // (122.6 against 122.7) is enough to FAIL.
    const std::vector<std::vector<std::string>> rows = {
        {"CASE01.QOR", "60.0", "0.618", "60.0", "0.618", "None", "PASS"},
        {"CASE08.QOR", "122.6", "1.127", "122.7", "1.127", "None", "FAIL"},
        {"GONE.QOR", "1.0", "1.000", "0.0", "0.000", "File cannote be found", "FAIL"},
        {"../CASE01.QOR", "60.0", "0.618", "0.0", "0.000", selftestReason::NotPlainName, "FAIL"},
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 7; ++c) EXPECT_EQ(cell(w, r, c), rows[std::size_t(r)][std::size_t(c)]) << r << "," << c;
    // Test values that differ from the expected ones are red; others keep
    // their colour. Rows are shaded white and pale green in turn.
    const QColor red(255, 0, 0);
    // In row 1 only the flow differs; its pressure 1.127 matches, so that cell keeps its colour.
    // Row 0 matches throughout.
    EXPECT_EQ(w.FlexGrid->item(1, 3)->foreground().color(), red);
    EXPECT_NE(w.FlexGrid->item(1, 4)->foreground().color(), red);
    EXPECT_NE(w.FlexGrid->item(0, 3)->foreground().color(), red);
    EXPECT_EQ(w.FlexGrid->item(0, 0)->background().color(), QColor(255, 255, 255));
    EXPECT_EQ(w.FlexGrid->item(1, 0)->background().color(), QColor(239, 255, 241));
    w.grab().save(qor::test::screenshotPath("frmTestData.png"));
}

TEST_F(TestDataWindow, PrintsTheGridWithItsHeadingAndFooter) {
    frmTestData w(env.s());
    w.Form_Load();
    RecordingPrintHost printer;
    // The recording host is installed only for the click and cleared afterwards, so the session
    // never keeps a pointer to this local.
    env.s().hosts.print = &printer;
    w.cmdPrint_Click();
    env.s().hosts.print = nullptr;
    ASSERT_EQ(printer.shown.size(), 1u);
    const PrintDocument& d = printer.shown[0];
    ASSERT_EQ(d.pages.size(), 1u);
    // The page-0 texts are searched for exact matches, so each heading and footer line must match
    // to the letter.
    const auto t = d.texts(0);
    auto has = [&](const std::string& text) { return std::find(t.begin(), t.end(), text) != t.end(); };
    EXPECT_TRUE(has("QOR Calculation Verification Test"));
    EXPECT_TRUE(has(GetMachineName() + " : Computer"));
    EXPECT_TRUE(has(GetLoginName() + " :     User"));
    EXPECT_TRUE(has("QOR Ver: 1.0.0 : 19"));
    EXPECT_TRUE(has("Page: 1"));
    // The header row in bold Arial 8, then one row a case in Courier New 10,
    // cells side by side: each row's cells share one line.
    auto item = [&](const std::string& text) -> const PrintItem* {
        for (const PrintItem& it : d.pages[0].items)
            if (it.kind == PrintItem::Kind::Text && it.text == text) return &it;
        return nullptr;
    };
    const PrintItem* header = item("Project File");
    const PrintItem* result = item("Result");
    ASSERT_TRUE(header && result);
    EXPECT_TRUE(header->font.bold);
    EXPECT_EQ(header->font.name, "Arial");
    EXPECT_EQ(result->y, header->y);
    EXPECT_LT(header->x, result->x);
    // Takes every item on the CASE08 row's y and expects them in column order, one per grid
    // column.
    const auto row = d.itemsAt(0, item("CASE08.QOR")->y);
    ASSERT_EQ(row.size(), 7u);
    const std::vector<std::string> want = {"CASE08.QOR", "122.6", "1.127", "122.7", "1.127", "None", "FAIL"};
    for (std::size_t c = 0; c < 7; ++c) EXPECT_EQ(row[c]->text, want[c]);
    EXPECT_EQ(row[0]->font.name, "Courier New");
    EXPECT_FALSE(row[0]->font.bold);
    EXPECT_EQ(row[1]->align, 1); // numbers right-aligned as the grid shows them
    EXPECT_EQ(row[0]->align, 0);
    EXPECT_EQ(row[3]->colour, 255u); // the differing test flow in red
    EXPECT_EQ(row[4]->colour, 0u);
    EXPECT_GT(item("CASE08.QOR")->y, header->y);
}

TEST_F(TestDataWindow, EscapeClosesTheWindow) {
    frmTestData w(env.s());
    w.Form_Load();
    w.show();
    ASSERT_TRUE(w.isVisible());
    // Escape sent to the dialog itself hides it.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    // From the grid too, where the keys go while the user reads the rows.
    w.show();
    w.FlexGrid->setFocus();
    // The second Escape goes to the grid with focus. It must still close the window, even though
    // the grid receives the key first.
    QTest::keyClick(w.FlexGrid, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(TestDataWindow, ResizeFitsEachColumnToItsWidestText) {
    frmTestData w(env.s());
    w.Form_Load();
    // Shrinking every column to 5 first means the checks only pass if Resize widens them. Each
    // width is the widest text's advance plus 16. Column 5's widest text is the NotPlainName
    // reason. Column 2's is its header, "Check Pressure", which is wider than its values.
    for (int c = 0; c < 7; ++c) w.FlexGrid->setColumnWidth(c, 5);
    w.cmdResize_Click();
    const QFontMetrics fm(w.font());
    EXPECT_EQ(w.FlexGrid->columnWidth(5), fm.horizontalAdvance(QString::fromStdString(selftestReason::NotPlainName)) + 16);
    EXPECT_EQ(w.FlexGrid->columnWidth(2), fm.horizontalAdvance("Check Pressure") + 16);
}

TEST_F(TestDataWindow, AFailedLoadShowsNoWindow) {
    writeFile(env.programDir() / "QOR_install.ini", "[SelfTest]\r\nPassword=another word\r\n");
    // With the wrong password the load throws before any window is shown. The scan below looks for
    // a visible frmTestData among the top-level widgets by its object name.
    EXPECT_THROW(showSelfTest(env.s(), nullptr), QorError);
    int testWindows = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmTestData" && w->isVisible()) ++testWindows;
    EXPECT_EQ(testWindows, 0);
}

TEST_F(TestDataWindow, TheMenuCommandShowsTheWindowModeless) {
    env.ui.host.allowUnscripted = true;
    showSelfTest(env.s(), nullptr);
    frmTestData* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<frmTestData*>(w); t && t->isVisible()) shown = t;
    ASSERT_NE(shown, nullptr);
    // The window is modeless, so showSelfTest returns while it stays open. The grid is already
    // filled with the four cases.
    EXPECT_FALSE(shown->isModal());
    EXPECT_EQ(shown->FlexGrid->rowCount(), 4);
    shown->close(); // deletes itself
}

} // namespace
} // namespace qor::test
