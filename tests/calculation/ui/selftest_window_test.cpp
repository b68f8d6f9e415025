// frmTestData: the grid of PASS and FAIL rows, differing test values in red,
// the printout, fitting the columns, and a load that fails.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "calculation/self_test.h"
#include "calculation/ui/frm_test_data.h"
#include "platform/errors.h"
#include "core/ini_file.h"
#include "platform/print_surface.h"
#include "platform/zip.h"
#include "selftest_support.h"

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
        writeFile(src / "qortest.ini", "[setup]\r\nnumber=4\r\n"
                                       "[TEST1]\r\nfilename=CASE01.QOR\r\nflow=60P0\r\npressure=0P618\r\n"
                                       "[TEST2]\r\nfilename=CASE08.QOR\r\nflow=122P6\r\npressure=1P127\r\n"
                                       "[TEST3]\r\nfilename=GONE.QOR\r\nflow=1P0\r\npressure=1P000\r\n"
                                       "[TEST4]\r\nfilename=../CASE01.QOR\r\nflow=60P0\r\npressure=0P618\r\n");
        zipAddFiles((env.programDir() / SelfTestArchive).string(), "*.*", src.string(), "window test password");
        writeFile(env.programDir() / "QOR_install.ini", "[SelfTest]\r\nPassword=window test password\r\n");
    }
    std::string cell(frmTestData& w, int row, int col) { return w.FlexGrid->item(row, col)->text().toStdString(); }

    SelfTestEnvironment env;
};

TEST_F(TestDataWindow, OneRowPerCaseWithItsVerdict) {
    frmTestData w(env.s());
    EXPECT_EQ(w.windowTitle().toStdString(), "QOR Test verification module");
    EXPECT_EQ(w.cmdPrint->text().toStdString(), "Print");
    EXPECT_EQ(w.cmdResize->text().toStdString(), "Resize");
    w.Form_Load();
    ASSERT_EQ(w.FlexGrid->columnCount(), 7);
    ASSERT_EQ(w.FlexGrid->rowCount(), 4);
    const char* headers[] = {"Project File", "Check Flow", "Check Pressure", "Test Flow", "Test Pressure", "Error", "Result"};
    for (int c = 0; c < 7; ++c) EXPECT_EQ(w.FlexGrid->horizontalHeaderItem(c)->text().toStdString(), headers[c]);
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
    EXPECT_EQ(w.FlexGrid->item(1, 3)->foreground().color(), red);
    EXPECT_NE(w.FlexGrid->item(1, 4)->foreground().color(), red);
    EXPECT_NE(w.FlexGrid->item(0, 3)->foreground().color(), red);
    EXPECT_EQ(w.FlexGrid->item(0, 0)->background().color(), QColor(255, 255, 255));
    EXPECT_EQ(w.FlexGrid->item(1, 0)->background().color(), QColor(239, 255, 241));
}

TEST_F(TestDataWindow, PrintsTheGridWithItsHeadingAndFooter) {
    frmTestData w(env.s());
    w.Form_Load();
    // The window releases its surface when the printout ends: print into
    // one the test keeps.
    struct Forward : PrintSurface {
        explicit Forward(RecordingPrintSurface& r) : r(r) {}
        RecordingPrintSurface& r;
        void setFont(const std::string& n, double p, bool b) override { r.setFont(n, p, b); }
        double currentX() const override { return r.currentX(); }
        double currentY() const override { return r.currentY(); }
        void setCurrentX(double cm) override { r.setCurrentX(cm); }
        void setCurrentY(double cm) override { r.setCurrentY(cm); }
        void printLine(const std::string& text) override { r.printLine(text); }
        void newPage() override { r.newPage(); }
        void endDoc() override { r.endDoc(); }
        double pageWidth() const override { return r.pageWidth(); }
        double pageHeight() const override { return r.pageHeight(); }
    };
    RecordingPrintSurface recorded;
    RecordingPrintSurface* page = &recorded;
    frmTestData::setPrintSurfaceFactory([&] { return std::make_unique<Forward>(recorded); });
    w.cmdPrint_Click();
    frmTestData::setPrintSurfaceFactory({});
    const std::vector<std::string> lines = page->allLines();
    ASSERT_GE(lines.size(), 10u);
    EXPECT_NE(lines[0].find("QOR Calculation Verification Test"), std::string::npos);
    EXPECT_NE(lines[0].find(" : Computer"), std::string::npos);
    EXPECT_NE(lines[1].find(" :     User"), std::string::npos);
    EXPECT_EQ(lines[3].rfind("Project File", 0), 0u);
    EXPECT_EQ(lines[4].rfind("CASE01.QOR ", 0), 0u);
    EXPECT_NE(lines[4].find("PASS"), std::string::npos);
    EXPECT_NE(lines[7].find("FAIL"), std::string::npos);
    EXPECT_EQ(lines[lines.size() - 2].rfind("QOR Ver: 1.0.0 : 19", 0), 0u);
    EXPECT_NE(lines.back().find("Page: 1"), std::string::npos);
    EXPECT_EQ(page->endDocCount, 1);
}

TEST_F(TestDataWindow, EscapeClosesTheWindow) {
    frmTestData w(env.s());
    w.Form_Load();
    w.show();
    ASSERT_TRUE(w.isVisible());
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    // From the grid too, where the keys go while the user reads the rows.
    w.show();
    w.FlexGrid->setFocus();
    QTest::keyClick(w.FlexGrid, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(TestDataWindow, ResizeFitsEachColumnToItsWidestText) {
    frmTestData w(env.s());
    w.Form_Load();
    for (int c = 0; c < 7; ++c) w.FlexGrid->setColumnWidth(c, 5);
    w.cmdResize_Click();
    const QFontMetrics fm(w.font());
    EXPECT_EQ(w.FlexGrid->columnWidth(5), fm.horizontalAdvance(QString::fromStdString(selftestReason::NotPlainName)) + 16);
    EXPECT_EQ(w.FlexGrid->columnWidth(2), fm.horizontalAdvance("Check Pressure") + 16);
}

TEST_F(TestDataWindow, AFailedLoadShowsNoWindow) {
    writeFile(env.programDir() / "QOR_install.ini", "[SelfTest]\r\nPassword=another word\r\n");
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
    EXPECT_FALSE(shown->isModal());
    EXPECT_EQ(shown->FlexGrid->rowCount(), 4);
    shown->close(); // deletes itself
}

} // namespace
} // namespace qor::test
