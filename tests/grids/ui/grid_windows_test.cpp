// frmHeadRpt and frmPipeRpt: what they show, sorting by a click on the top
// header line, the Print button and its rule, sizes and places, and
// screenshots of both.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>

#include "core/app_settings.h"
#include "core/ui/form_positions.h"
#include "grids/ui/frm_head_rpt.h"
#include "grids/ui/frm_pipe_rpt.h"
#include "grids_fixture.h"
#include "platform/ui/flex_grid_view.h"
#include "support/ui/screenshots.h"
#include "support/header_lines_in.h"

namespace qor::test {
namespace {

void headNetwork(GridSession& env) {
    env.addPipe({.start = 1, .end = 10, .hydrant = 1.0});
    env.addPipe({.start = 10, .end = 20, .p2 = 2.5, .hydrant = 1.01});
    env.addPipe({.start = 20, .end = 30});
    env.addPipe({.start = 30, .end = 40});
    env.addPipe({.start = 40, .end = 50});
    env.addHead({.pipe = 3, .area = 0, .flow = 60, .pressure = 1.2, .height = 3, .minPressure = 0.5, .density = 5,
                 .code = -1});
    env.addHead({.pipe = 4, .area = 10, .flow = 49.96, .pressure = 0.4999, .height = 2.5, .k = 80,
                 .minPressure = 0.5, .size = 15, .density = 5, .code = 0});
    env.addHead({.pipe = 5, .area = 9, .flow = 81, .pressure = 0.65, .height = -1.25, .k = 57.6, .minPressure = 0.7,
                 .size = 20, .density = 5, .code = 12});
}

// The three velocities 6.004, 6.01 and 0.49 against a minimum of 0.5 give the black, red and blue
// cells of column 5. Column 11 shows -0.200 for the first pipe, which equals p1 1.0 less p2 1.2.
void pipeNetwork(GridSession& env) {
    env.s().FloatVars[fv::MinVelocity] = 0.5;
    env.addPipe({.start = 1, .end = 2, .size = 50, .type = 1, .flow = 300, .velocity = 6.004, .equiv = 12.3456,
                 .drop = -0.1234, .stat = -1.5, .p1 = 1.0, .p2 = 1.2});
    env.addPipe({.start = 2, .end = 3, .size = 0, .type = 2, .flow = 12.345, .velocity = 6.01, .equiv = 2,
                 .drop = 1.0004, .stat = 3, .p1 = 2.5, .p2 = 1.25});
    env.addPipe({.start = 3, .end = 4, .size = 25, .type = 3, .flow = 0, .velocity = 0.49, .drop = 1.001, .p1 = 0.5,
                 .p2 = 0.5});
}

// Reads a cell's text as std::string, so results compare directly with literals.
std::string shown(FlexGridView* v, int row, int col) { return v->item(row, col)->text().toStdString(); }
// A header item holds both header lines, joined by a newline, as in "Node\nNo".
std::string header(FlexGridView* v, int col) { return v->horizontalHeaderItem(col)->text().toStdString(); }

// A click on a header line of a column: line 0 the top one.
void clickHeader(FlexGridView* v, int col, int line) {
    QHeaderView* h = v->horizontalHeader();
    const int band = h->height() / 2;
    const QPoint at(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, band * line + band / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
}

// Saves the window's image under the suite's screenshot folder; a failed save is ignored.
void shoot(QWidget* w, const char* name) {
    w->grab().save(qor::test::screenshotPath(QString("%1.png").arg(name)));
}

TEST(GridWindows, HeadGridShowsItsRowsAndColours) {
    GridSession env;
    headNetwork(env);
    // The second argument is a text that the Print test finds on the printed page.
    frmHeadRpt w(env.s(), "www.morvex.example");
    EXPECT_EQ(w.windowTitle().toStdString(), "Head Summary Report");
    EXPECT_EQ(w.cmdPrint->text().toStdString(), "Print");
    EXPECT_EQ(w.FlexGrid->objectName().toStdString(), "FlexGrid");
    // Form_Load fills the grid, so it must run before the rows are read.
    w.Form_Load();
    w.show();
    EXPECT_TRUE(env.ui.host.messages.empty());
    // Two header lines per column in the header, data rows below.
    EXPECT_EQ(header(w.FlexGrid, 0), "Node\nNo");
    EXPECT_EQ(header(w.FlexGrid, 4), "Flow\nL/min");
    ASSERT_EQ(w.FlexGrid->rowCount(), 4);
    ASSERT_EQ(w.FlexGrid->columnCount(), 11);
    const std::vector<std::string> row0 = {"30", "AB", "0.0", "0.0", "60.00", "0.00", "5.00", "0.00", "0.500", "1.200", "3.000"};
    for (int c = 0; c < 11; ++c) EXPECT_EQ(shown(w.FlexGrid, 0, c), row0[std::size_t(c)]) << c;
    EXPECT_EQ(shown(w.FlexGrid, 3, 1), "HYD");
    const QColor red(255, 0, 0);
    EXPECT_EQ(w.FlexGrid->item(0, 6)->foreground().color(), red);
    EXPECT_EQ(w.FlexGrid->item(0, 7)->foreground().color(), red);
    EXPECT_NE(w.FlexGrid->item(1, 6)->foreground().color(), red);
    EXPECT_EQ(w.FlexGrid->item(2, 9)->foreground().color(), red);
    EXPECT_EQ(w.FlexGrid->item(0, 0)->background().color(), QColor(239, 255, 241));
    EXPECT_EQ(w.FlexGrid->item(1, 0)->background().color(), QColor(255, 255, 255));
    EXPECT_EQ(w.FlexGrid->item(0, 0)->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Sized to its columns from the second on: 10 x (1000 + 200) + 240.
    EXPECT_EQ(w.width(), (10 * 1200 + 240) / 15);
    shoot(&w, "frmHeadRpt");
}

TEST(GridWindows, AClickOnTheTopHeaderLineSorts) {
    GridSession env;
    headNetwork(env);
    frmHeadRpt w(env.s(), "");
    w.Form_Load();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    FlexGridView* v = w.FlexGrid;
    // Data cells and the second header line do not sort.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(1, 2)).center());
    clickHeader(v, 2, 1);
    EXPECT_EQ(header(v, 2), "Size\nmm");
    EXPECT_EQ(shown(v, 0, 0), "30");

    // The first click sorts ascending and marks the title with "> ". The head with no size sorts
    // first, as an empty text.
    clickHeader(v, 2, 0);
    EXPECT_EQ(header(v, 2), "> Size\nmm");
    std::vector<std::string> sizes;
    for (int r = 0; r < 4; ++r) sizes.push_back(shown(v, r, 2));
    EXPECT_EQ(sizes, (std::vector<std::string>{"", "0.0", "15.0", "20.0"}));
    // A second click on the same column reverses the order and turns the mark to "< ".
    clickHeader(v, 2, 0);
    EXPECT_EQ(header(v, 2), "< Size\nmm");
    EXPECT_EQ(shown(v, 0, 2), "20.0");
    // The red pressure cells moved with their row; shading stayed by place.
    EXPECT_EQ(v->item(0, 9)->foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(shown(v, 0, 9), "0.650");
    EXPECT_EQ(v->item(0, 0)->background().color(), QColor(239, 255, 241));
    EXPECT_EQ(v->item(1, 0)->background().color(), QColor(255, 255, 255));
    // Another column: the old mark goes.
    clickHeader(v, 3, 0);
    EXPECT_EQ(header(v, 2), "Size\nmm");
    EXPECT_EQ(header(v, 3), "> K\nFactor");
    shoot(&w, "frmHeadRpt_sorted");
    EXPECT_TRUE(env.ui.host.messages.empty());
}

// Closing stores the window's position in the runtime settings, and Form_Load of a new window
// reads it back.
TEST(GridWindows, HeadGridKeepsItsPlace) {
    GridSession env;
    headNetwork(env);
    {
        frmHeadRpt w(env.s(), "");
        w.Form_Load();
        w.show();
        w.move(140, 90);
        QApplication::processEvents();
        w.close();
    }
    // The key exists only once the closed window has saved its top.
    EXPECT_NE(RuntimeSettingsStore::GetSetting(env.s(), RuntimeAppName, "FormPos", "frmHeadRpt_Top"), "");
    frmHeadRpt again(env.s(), "");
    again.Form_Load();
    // Form_Load restores the position before show, so the stored 140, 90 applies directly.
    EXPECT_EQ(again.y(), 90);
    EXPECT_EQ(again.x(), 140);
}

TEST(GridWindows, PipeGridOpensCentredWithFittedColumns) {
    GridSession env;
    pipeNetwork(env);
    frmPipeRpt w(env.s(), "");
    EXPECT_EQ(w.windowTitle().toStdString(), "Pipe Summary Report");
    w.Form_Load();
    w.show();
    EXPECT_TRUE(env.ui.host.messages.empty());
    ASSERT_EQ(w.FlexGrid->rowCount(), 3);
    EXPECT_EQ(header(w.FlexGrid, 11), "Total Pressuer\nDrop (Bar)");
    EXPECT_EQ(shown(w.FlexGrid, 0, 7), "0.123");
    EXPECT_EQ(shown(w.FlexGrid, 0, 11), "-0.200");
    EXPECT_EQ(w.FlexGrid->item(0, 5)->foreground().color(), QColor(0, 0, 0));
    EXPECT_EQ(w.FlexGrid->item(1, 5)->foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(w.FlexGrid->item(2, 5)->foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(w.FlexGrid->item(0, 5)->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // The window took its width from the columns before they were fitted.
    EXPECT_EQ(w.width(), (11 * 1200 + 240) / 15);
    // Each column its widest text + 240 twips.
    const QFontMetrics fm(w.font());
    // Column widths are kept in twips: the text's pixel advance times 15, plus 240, rounded.
    EXPECT_EQ(w.grid().ColWidth(11), int(std::round(fm.horizontalAdvance("Total Pressuer") * 15.0 + 240)));
    // The first column's title has two lines, so its width comes from the wider of "Start" and
    // "Node".
    const int startNode = std::max(fm.horizontalAdvance("Start"), fm.horizontalAdvance("Node"));
    EXPECT_EQ(w.grid().ColWidth(0), int(std::round(startNode * 15.0 + 240)));
    // The view's pixel width is the twips width divided by 15, truncated.
    EXPECT_EQ(w.FlexGrid->columnWidth(11), w.grid().ColWidth(11) / 15);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Horizontal centring on the available screen area is allowed to be off by one pixel through
    // integer halving.
    EXPECT_NEAR(w.x(), (screen.width() - w.width()) / 2, 1);
    shoot(&w, "frmPipeRpt");
}

TEST(GridWindows, PrintButtonPrintsAndTheLocalPrinterRuleHidesIt) {
    GridSession env;
    pipeNetwork(env);
    // The printout's file goes beside the project, named with "PD-" before the project's stem and
    // ending in .pdf.
    env.s().sd[sdv::ProjectFilePath] = "/jobs/Site A.QOR";
    qor::test::setHeader(env.s(), hl::ProjectName, "Mill Lane");
    qor::test::setHeader(env.s(), hl::AreaReference, "---");
    frmPipeRpt w(env.s(), "www.morvex.example");
    w.Form_Load();
    w.show();
    QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
    ASSERT_EQ(env.printer.shown.size(), 1u);
    const PrintDocument& d = env.printer.shown[0];
    EXPECT_EQ(d.outputFile, "/jobs/PD-Site A.pdf");
    const auto t = d.texts(0);
    for (const char* want : {"Mill Lane", "Pipe Data", "File : /jobs/Site A.QOR", "www.morvex.example", "0.123"})
        EXPECT_NE(std::find(t.begin(), t.end(), want), t.end()) << want;
    // With an area reference of "---", no Area line is printed.
    EXPECT_EQ(std::find(t.begin(), t.end(), "Area: ---"), t.end());

    // With the local printer rule on, the Print button is hidden and the grid moves up to the
    // window's top.
    env.s().LocalPrinterOn = true;
    frmPipeRpt local(env.s(), "");
    local.Form_Load();
    local.show();
    EXPECT_FALSE(local.cmdPrint->isVisible());
    EXPECT_EQ(local.FlexGrid->y(), 0);
    // Shrunk below the grid's top + 120 twips: the grid keeps 120 (8 px).
    w.resize(w.width(), 20);
    QApplication::processEvents();
    EXPECT_EQ(w.FlexGrid->y(), SummaryGridTopPx);
    EXPECT_EQ(w.FlexGrid->height(), 8);
    // Without the button, the grid takes the window's full height.
    local.resize(local.width(), 300);
    EXPECT_EQ(local.FlexGrid->y(), 0);
    EXPECT_EQ(local.FlexGrid->height(), 300);
}

TEST(GridWindows, AFailingPipeLoadAsksAbortRetryIgnore) {
    GridSession env;
    pipeNetwork(env);
    // An unknown pipe type makes Form_Load fail on its third line. The scripted Abort ends the
    // question box.
    env.s().net.PipeInts(2, pi::PipeType) = 500; // no such pipe type
    env.ui.host.replies.push_back(MsgReply::Abort);
    frmPipeRpt w(env.s(), "");
    w.Form_Load();
    ASSERT_EQ(env.ui.host.messages.size(), 1u);
    EXPECT_EQ(env.ui.host.messages[0].buttons, MsgButtons::AbortRetryIgnore);
    EXPECT_NE(env.ui.host.messages[0].text.find("in Form_Load at line 3"), std::string::npos);
    // A busy depth of 0 shows the busy state was released even though loading failed.
    EXPECT_EQ(env.ui.host.busyDepth, 0);
}

} // namespace
} // namespace qor::test
