// The design-authority window: the grid mirrors the table, a click switches
// Show (kept in qor.ini under the row number), a double-click asks and makes
// the row the default.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/ini_file.h"
#include "core/session.h"
#include "platform/paths.h"
#include "projectfiles/design_auth.h"
#include "projectfiles/ui/auth_window.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "support/ui/screenshots.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

// Five authorities; row 0 is the default of the file, row 2 and row 4 hidden.
const char* const Table = "Alpha Rules,10P2,1,1,0\r\n"
                          "Bravo Rules,10P2,1,0,0\r\n"
                          "Charlie Rules,10P2,0,0,0\r\n"
                          "Delta Rules,10P2,1,0,1\r\n"
                          "Echo Rules,10P2,0,0,2\r\n";

class AuthWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* cfg = std::getenv("XDG_CONFIG_HOME");
        hadConfig_ = cfg != nullptr;
        if (cfg) oldConfig_ = cfg;
        std::filesystem::create_directories(tmp.path() / "config" / "qor");
        setenv("XDG_CONFIG_HOME", (tmp.path() / "config").c_str(), 1);
        s.ProgramFolder = tmp.str();
        DesignAuth::loadCsvText(s, Table);
        w = std::make_unique<Auth>(s);
        w->show();
    }
    void TearDown() override {
        w.reset();
        if (hadConfig_) setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
    }

    QPoint cellCentre(int row) const {
        return w->MSFlexGrid1->visualItemRect(w->MSFlexGrid1->item(row, 0)).center();
    }
    void click(int row) { QTest::mouseClick(w->MSFlexGrid1->viewport(), Qt::LeftButton, {}, cellCentre(row)); }
    // A real double-click: press, release, then the second press that the
    // system reports as a double-click, and its release.
    void doubleClick(int row) {
        QWidget* vp = w->MSFlexGrid1->viewport();
        const QPoint at = cellCentre(row);
        QTest::mouseClick(vp, Qt::LeftButton, {}, at);
        QTest::mouseDClick(vp, Qt::LeftButton, {}, at);
    }
    std::string cell(int row, int column) const {
        QTableWidgetItem* item = w->MSFlexGrid1->item(row, column);
        return item ? item->text().toStdString() : std::string("<none>");
    }
    std::string ini(const std::string& key) const { return GetIniSetting(s, "DesignAuth", key, "<missing>"); }

    TempDir tmp;
    WitnessedSession s;
    ScopedScriptedUi ui{s};
    std::unique_ptr<Auth> w;

private:
    std::string oldConfig_;
    bool hadConfig_ = false;
};

TEST_F(AuthWindowTest, GridShowsEveryRowOfTheTableUnderTheThreeCaptions) {
    EXPECT_EQ(w->windowTitle().toStdString(), "QOR - Design Authorities ");
    EXPECT_EQ(w->lblToSet->text().toStdString(),
              "To set the default design authority please select the authority you use most often and then double "
              "click with the left mouse button.  ");
    QTableWidget* g = w->MSFlexGrid1;
    ASSERT_EQ(g->columnCount(), 3);
    EXPECT_EQ(g->horizontalHeaderItem(0)->text(), "Design Authority");
    EXPECT_EQ(g->horizontalHeaderItem(1)->text(), "Show");
    EXPECT_EQ(g->horizontalHeaderItem(2)->text(), "Default");
    EXPECT_EQ(g->columnWidth(0), 5000 / 15);
    // Header row plus rows 0..4: the six rows of the grid.
    ASSERT_EQ(g->rowCount() + 1, 6);
    EXPECT_EQ(cell(0, 0), "Alpha Rules");
    EXPECT_EQ(cell(0, 1), "1");
    EXPECT_EQ(cell(0, 2), "1");
    EXPECT_EQ(cell(2, 0), "Charlie Rules");
    EXPECT_EQ(cell(2, 1), "0");
    EXPECT_EQ(cell(4, 2), "0");
    EXPECT_TRUE(ui.host.messages.empty());
}

TEST_F(AuthWindowTest, ClickingAnotherRowTwiceSwitchesShowAndWritesEachChange) {
    click(3);
    EXPECT_EQ(cell(3, 1), "0");
    EXPECT_EQ(ini(" 3"), "0");
    click(3);
    EXPECT_EQ(cell(3, 1), "1");
    EXPECT_EQ(ini(" 3"), "1");
    EXPECT_EQ(s.designAuth.rows[3][dac::Show], "1");
    // The key is the row number in its runtime text form.
    EXPECT_NE(readFile(tmp.path() / "config" / "qor" / "qor.ini").find("3=1"), std::string::npos);
    EXPECT_TRUE(ui.host.messages.empty());
}

TEST_F(AuthWindowTest, ClickingTheDefaultRowChangesAndWritesNothing) {
    click(0);
    EXPECT_EQ(cell(0, 1), "1");
    EXPECT_EQ(cell(0, 2), "1");
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "config" / "qor" / "qor.ini"));
}

TEST_F(AuthWindowTest, DoubleClickAndYesOnAHiddenRowMakesItTheShownDefault) {
    ui.host.replies = {MsgReply::Yes};
    doubleClick(4); // the click first shows the row, the question follows
    ASSERT_EQ(ui.host.messages.size(), 1u);
    const MessageRequest& q = ui.host.messages[0];
    EXPECT_EQ(q.text, "Would you like to set this as the Default Valve");
    EXPECT_EQ(q.title, "Design Authority - Default Valve");
    EXPECT_EQ(q.buttons, MsgButtons::YesNo);
    EXPECT_EQ(q.icon, MsgIcon::Question);
    EXPECT_EQ(cell(4, 1), "1");
    EXPECT_EQ(cell(4, 2), "1");
    // The previous default keeps its Show and loses Default.
    EXPECT_EQ(cell(0, 1), "1");
    EXPECT_EQ(cell(0, 2), "0");
    EXPECT_EQ(DesignAuth::getDefaultDesignAuth(s), "Echo Rules");
    EXPECT_EQ(std::stoi(ini("Default")), 4);
    // The next start takes the default back from qor.ini.
    WitnessedSession next;
    ui.attach(next);
    DesignAuth::loadCsvText(next, Table);
    EXPECT_EQ(DesignAuth::getDefaultDesignAuth(next), "Echo Rules");
}

TEST_F(AuthWindowTest, DoubleClickAnsweredNoKeepsTheDefaultAndTheClicksSwitch) {
    ui.host.replies = {MsgReply::No};
    doubleClick(1);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(cell(1, 1), "0"); // the click before the question stays
    EXPECT_EQ(cell(1, 2), "0");
    EXPECT_EQ(cell(0, 2), "1");
    EXPECT_EQ(ini("Default"), "<missing>");
    EXPECT_EQ(ini(" 1"), "0");
}

TEST_F(AuthWindowTest, AVerySmallWindowKeepsTheGridAtLeast120TwipsHigh) {
    w->resize(60, 20);
    QApplication::processEvents();
    EXPECT_GE(w->MSFlexGrid1->height() * 15, Auth::MinGridHeightTwips);
    EXPECT_EQ(w->MSFlexGrid1->x(), 0);
    w->resize(600, 500);
    QApplication::processEvents();
    EXPECT_EQ(w->MSFlexGrid1->width(), w->width());
    EXPECT_EQ(w->MSFlexGrid1->y() + w->MSFlexGrid1->height(), w->height());
}

// Opened from a main window that stands near the screen's lower right
// corner, with the shipped table (more rows than the window shows): the
// window stands whole on the screen, every column in view, and Esc closes it.
TEST_F(AuthWindowTest, OpensWholeOnScreenWithEveryColumnAndClosesOnEscape) {
    WitnessedSession shipped;
    ui.attach(shipped);
    DesignAuth::loadCsvText(shipped, readFile(std::filesystem::path(QOR_SOURCE_DIR) / "data/designauth/DesignAuth.csv"));
    QWidget owner;
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    owner.setGeometry(free.right() - 300, free.bottom() - 200, 600, 400);
    owner.show();
    QPointer<Auth> a = showAuthWindow(shipped, &owner);
    ASSERT_TRUE(a);
    QApplication::processEvents();
    const QRect at = a->frameGeometry();
    EXPECT_TRUE(free.contains(at)) << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
    QTableWidget* g = a->MSFlexGrid1;
    ASSERT_GT(g->rowCount(), 10);
    EXPECT_TRUE(g->verticalScrollBar()->isVisible()); // the rows need it
    for (int c = 0; c < 3; ++c)
        EXPECT_LE(g->columnViewportPosition(c) + g->columnWidth(c), g->viewport()->width()) << "column " << c;
    EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
    a->grab().save(qor::test::screenshotPath("design_authorities.png"));
    QTest::keyClick(a.data(), Qt::Key_Escape);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(a.isNull()); // closed and gone
    // From the grid as well.
    w->MSFlexGrid1->setFocus();
    QTest::keyClick(w->MSFlexGrid1, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

} // namespace
} // namespace qor::test
