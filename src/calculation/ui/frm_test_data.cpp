/*
 * Runs the calculation self-test when it loads and lists each returned case as one row of a
 * seven-column grid, under a header row. The window owns the grid model grid_ and shows it through
 * FlexGridView. A cFlexGridHelper, made afresh on each fill, loads saved column widths and marks
 * differing check and test values in red. Print sends the grid through cPrintFlexGrid and logs a
 * failure with the stage reached. showSelfTest creates the window; if loading throws, it deletes
 * the window and rethrows, otherwise it centres and shows it.
 */
#include "calculation/ui/frm_test_data.h"

#include <QDate>
#include <QFontMetrics>
#include <QLocale>
#include <QPushButton>
#include <QKeyEvent>
#include <QResizeEvent>
#include <cmath>

#include "core/ui/window_helpers.h"
#include "core/app_settings.h"
#include "core/error_log.h"
#include "core/ui/form_positions.h"
#include "core/format.h"
#include "core/session.h"
#include "platform/numbers.h"
#include "core/file_helpers.h"
#include "grids/flex_grid_helper.h"
#include "grids/print_flex_grid.h"
#include "platform/ui/flex_grid_view.h"
#include "platform/text.h"
#include "platform/ui/qt_text.h"

namespace qor {


namespace {

constexpr int Columns = 7;
// Twips, the unit setColWidth takes here; reSizeCol converts pixels to it.
constexpr int InitialColumnWidth = 1500; // twips
const char* const Headers[Columns] = {"Project File", "Check Flow", "Check Pressure", "Test Flow",
                                      "Test Pressure", "Error", "Result"};

// "0.0" and "0.000".
std::string fixed(double v, int decimals) { return LTrim(fmtNum(v, 16, decimals)); }

} // namespace

// Qt::Window makes it a separate top-level window even though it has a parent.
frmTestData::frmTestData(Session& s, QWidget* parent) : QWidget(parent, Qt::Window), s_(s) {
    setObjectName("frmTestData");
    setWindowTitle("QOR Test verification module");
    cmdPrint = new QPushButton("Print", this);
    cmdPrint->setObjectName("cmdPrint");
    cmdResize = new QPushButton("Resize", this);
    cmdResize->setObjectName("cmdResize");
    cmdPrint->setGeometry(8, 8, 90, 28);
    cmdResize->setGeometry(106, 8, 90, 28);
    FlexGrid = new FlexGridView(grid_, this);
    FlexGrid->setObjectName("FlexGrid");
    FlexGrid->setGeometry(0, 44, 720, 300);
    resize(760, 360);
    connect(cmdPrint, &QPushButton::clicked, this, &frmTestData::cmdPrint_Click);
    connect(cmdResize, &QPushButton::clicked, this, &frmTestData::cmdResize_Click);
}

// The view goes before the grid it shows.
frmTestData::~frmTestData() { delete FlexGrid; }

void frmTestData::Form_Load() {
    // The cases must be stored before fillGrid, which reads only cases_.
    cases_ = runSelfTest(s_);
    fillGrid();
}

void frmTestData::fillGrid() {
    const int n = int(cases_.size());
    // A new helper on each fill, so no state from an earlier grid carries over.
    helper_ = std::make_unique<cFlexGridHelper>();
    helper_->Init(grid_);
    // Drawing stays off until every cell is set, and is turned back on at the end of the fill.
    grid_.setRedraw(false);
    grid_.setCols(Columns);
    // Row 0 is the header and the cases follow from row 1, so 5 cases give 6 rows.
    grid_.setRows(n + 1);
    grid_.setFixedRows(1);
    grid_.setFixedCols(0);
    // The option the result grids set: the user may drag column widths.
    grid_.setAllowUserResizing(1);
    for (int c = 0; c < Columns; ++c) {
        grid_.setTextMatrix(0, c, Headers[c]);
        // Figures right, texts left, on screen and on paper.
        grid_.setColAlignment(c, c >= 1 && c <= 4 ? 7 : 1);
        grid_.setColWidth(c, InitialColumnWidth);
    }
    for (int i = 0; i < n; ++i) {
        const SelfTestCase& k = cases_[std::size_t(i)];
        // The case's own file name: the stored "\" before it is no part of it.
        const std::string cells[Columns] = {k.fileName(),
                                            fixed(k.CheckFlow, 1),
                                            fixed(k.CheckPressure, 3),
                                            fixed(k.TestFlow, 1),
                                            fixed(k.TestPressure, 3),
                                            k.ErrorText.empty() ? std::string("None") : k.ErrorText,
                                            k.passed() ? "PASS" : "FAIL"};
        for (int c = 0; c < Columns; ++c) grid_.setTextMatrix(i + 1, c, cells[c]);
    }
    grid_.setRedraw(true);
    // Column widths kept under "testdata", where there are any; a stored
    // width that cannot be read leaves the rest as they are.
    try {
        helper_->LoadGridColumnWidths(s_, "testdata");
    } catch (const std::exception&) {
    }
    helper_->PaperLine();
    // Test values that differ from the expected ones in red.
    helper_->CompareColumns(1, 3, CmpNotEqual, TargetB, RgbRed);
    helper_->CompareColumns(2, 4, CmpNotEqual, TargetB, RgbRed);
}

void frmTestData::cmdPrint_Click() {
    // Records how far printing got (1 setup, 2 headers and footers, 3 output) for the error log
    // entry.
    int line = 1;
    try {
        cPrintFlexGrid printer(s_);
        printer.Init(grid_, 0.1, 100);
        line = 2;
        printer.Header(1, "", "QOR Calculation Verification Test", GetMachineName() + " : Computer");
        printer.Header(2, "", "", GetLoginName() + " :     User");
        printer.Footer(1, "QOR Ver: " + s_.VersionText + " : 19", "", longDateText(s_));
        printer.Footer(2, "", "", "Page: <pg>");
        line = 3;
        printer.PrintGrid("", "");
    } catch (const std::exception& e) {
        WriteErrorLog(s_, errorDescription(e), "QOR.frmTestData.cmdPrint_Click", line, &ui(s_));
    }
}

void frmTestData::cmdResize_Click() { reSizeCol(); }

void frmTestData::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Each column gets the widest of its texts, the header included, measured in pixels, converted to
// twips and padded by 240 twips. For example, 50 pixels at 15 twips per pixel give 750 + 240 =
// 990.
void frmTestData::reSizeCol() {
    try {
        const QFontMetrics fm(font());
        for (int c = 0; c < grid_.Cols(); ++c) {
            double widest = 0;
            for (int r = 0; r < grid_.Rows(); ++r)
                widest = std::max(widest, std::round(fm.horizontalAdvance(qtFromCp1252(grid_.TextMatrix(r, c))) *
                                                         double(TwipsPerPixel) + 240));
            grid_.setColWidth(c, int(widest));
        }
        grid_.refresh();
    } catch (const std::exception& e) {
        WriteErrorLog(s_, errorDescription(e), "QOR.frmTestData.reSizeCol", 1, nullptr);
    }
}

void frmTestData::Form_Resize() {
    const int top = FlexGrid->y();
    // The grid keeps its top and fills the rest of the window's width and height, but is never
    // shorter than 120 twips in pixels.
    FlexGrid->setGeometry(0, top, width(), std::max(height() - top, 120 / TwipsPerPixel));
}

void frmTestData::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Form_Resize();
}

void showSelfTest(Session& s, QWidget* parent) {
    auto* window = new frmTestData(s, parent);
    // Closing the window frees it, so the caller keeps no pointer to it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    try {
        window->Form_Load();
    } catch (...) {
        // A window that failed to load is never shown and gets no close event, so it is deleted
        // here before the error goes on.
        delete window;
        throw;
    }
    winhelp::centre(window);
    window->show();
}

} // namespace qor
