#include "calculation/ui/frm_test_data.h"

#include <QDate>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QTableWidget>
#include <cmath>

#include "calculation/ui/window_helpers.h"
#include "core/app_settings.h"
#include "core/error_log.h"
#include "core/ui/form_positions.h"
#include "core/format.h"
#include "core/session.h"
#include "platform/numbers.h"
#include "core/file_helpers.h"
#include "platform/print_engine.h"
#include "platform/print_host.h"
#include "platform/text.h"
#include "platform/ui/qt_text.h"

namespace qor {


namespace {

constexpr int Columns = 7;
const char* const Headers[Columns] = {"Project File", "Check Flow", "Check Pressure", "Test Flow",
                                      "Test Pressure", "Error", "Result"};

// "0.0" and "0.000".
std::string fixed(double v, int decimals) { return LTrim(fmtNum(v, 16, decimals)); }

std::string cellText(QTableWidget* grid, int row, int col) {
    const QTableWidgetItem* item = grid->item(row, col);
    return item ? cp1252FromQt(item->text()) : std::string();
}

} // namespace

frmTestData::frmTestData(Session& s, QWidget* parent) : QWidget(parent, Qt::Window), s_(s) {
    setObjectName("frmTestData");
    setWindowTitle("QOR Test verification module");
    cmdPrint = new QPushButton("Print", this);
    cmdPrint->setObjectName("cmdPrint");
    cmdResize = new QPushButton("Resize", this);
    cmdResize->setObjectName("cmdResize");
    cmdPrint->setGeometry(8, 8, 90, 28);
    cmdResize->setGeometry(106, 8, 90, 28);
    FlexGrid = new QTableWidget(this);
    FlexGrid->setObjectName("FlexGrid");
    FlexGrid->setGeometry(0, 44, 720, 300);
    FlexGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FlexGrid->verticalHeader()->hide();
    // The option the result grids set: whole rows are selected.
    FlexGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    resize(760, 360);
    connect(cmdPrint, &QPushButton::clicked, this, &frmTestData::cmdPrint_Click);
    connect(cmdResize, &QPushButton::clicked, this, &frmTestData::cmdResize_Click);
}

void frmTestData::Form_Load() {
    cases_ = runSelfTest(s_);
    fillGrid();
}

void frmTestData::fillGrid() {
    const int n = int(cases_.size());
    FlexGrid->clear();
    FlexGrid->setColumnCount(Columns);
    FlexGrid->setRowCount(n);
    for (int c = 0; c < Columns; ++c) FlexGrid->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromLatin1(Headers[c])));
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
        for (int c = 0; c < Columns; ++c) FlexGrid->setItem(i, c, new QTableWidgetItem(qtFromCp1252(cells[c])));
    }

    // Column widths kept under "testdata" (twips), where there are any.
    for (int c = 0; c < Columns; ++c) {
        const std::string def = std::to_string(FlexGrid->columnWidth(c) * TwipsPerPixel);
        try {
            const std::string stored =
                RuntimeSettingsStore::GetSetting(s_, RuntimeAppName, "Settings", "testdata" + std::to_string(c), def);
            const long twips = std::lround(Val(stored));
            if (twips > 0) FlexGrid->setColumnWidth(c, int(twips / TwipsPerPixel));
        } catch (const std::exception&) {
        }
    }
    // Alternate rows white and pale green.
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < Columns; ++c)
            FlexGrid->item(i, c)->setBackground((i + 1) % 2 == 1 ? QColor(255, 255, 255) : QColor(239, 255, 241));
    // Test values that differ from the expected ones in red.
    for (int i = 0; i < n; ++i) {
        const SelfTestCase& k = cases_[std::size_t(i)];
        if (k.CheckFlow != k.TestFlow) FlexGrid->item(i, 3)->setForeground(QColor(255, 0, 0));
        if (k.CheckPressure != k.TestPressure) FlexGrid->item(i, 4)->setForeground(QColor(255, 0, 0));
    }
}

void frmTestData::cmdPrint_Click() {
    int line = 1;
    try {
        const int rows = FlexGrid->rowCount();
        // Column formats as the grid shows them: alignment, width and a tenth
        // more, a gap of 100, the text colour of each cell.
        constexpr double WidthFactor = 0.1;
        constexpr int ColumnGap = 100;
        auto format = [&](int row, int c) {
            const int w = FlexGrid->columnWidth(c) * TwipsPerPixel;
            const bool number = c >= 1 && c <= 4;
            std::uint32_t colour = 0;
            if (row >= 0) {
                const QColor q = FlexGrid->item(row, c)->foreground().color();
                colour = std::uint32_t(q.red()) | std::uint32_t(q.green()) << 8 | std::uint32_t(q.blue()) << 16;
            }
            return std::string(number ? "r " : "l ") + std::to_string(w + int(w * WidthFactor)) + ";" +
                   std::to_string(ColumnGap) + ";color=" + std::to_string(colour);
        };
        int printWidth = 0;
        for (int c = 0; c < Columns; ++c) {
            const int w = FlexGrid->columnWidth(c) * TwipsPerPixel;
            printWidth += w + int(w * WidthFactor) + ColumnGap;
        }
        std::vector<std::string> headerCells, headerFormats;
        for (int c = 0; c < Columns; ++c) {
            headerCells.push_back(Headers[c]);
            headerFormats.push_back(format(-1, c));
        }

        line = 2;
        PrintEngine e(&printHostOr(s_.hosts.print));
        e.SetPageLayout("1.5 cm", "1 cm", "1 cm", "1 cm", "1 cm", "1 cm", 9);
        e.SetSwitchA(false);
        e.SetSwitchB(false);
        e.SetOutputFile(ChangeFileExt(s_.sd[sdv::ProjectFilePath], "pdf"));
        e.SetLineSpacingMode(1);
        e.SetLineSpacing(110.0);
        e.SetOrientation(printWidth > e.GetPageWidth() ? 2 : 1);

        line = 3;
        e.SelectSection("header");
        e.SetFontBold(true);
        e.SetFontSize(8);
        e.SetFontName("Arial");
        int y = e.GetCurrentY();
        e.PrintText("<ce>QOR Calculation Verification Test", std::nullopt, y);
        e.PrintText("<rl>" + GetMachineName() + " : Computer", std::nullopt, y);
        y = e.GetCurrentY() + 100;
        e.PrintText("<rl>" + GetLoginName() + " :     User", std::nullopt, y);
        y = e.GetCurrentY() + 200;
        e.DrawLine(e.GetLeftX(), y, e.GetRightX(), y, 0);

        e.SelectSection("footer");
        e.SetFontBold(true);
        e.SetFontSize(8);
        e.SetFontName("Arial");
        e.DrawLine(e.GetLeftX(), e.GetCurrentY(), e.GetRightX(), e.GetCurrentY(), 0);
        y = e.GetCurrentY() + 50;
        e.PrintText("<rr>QOR Ver: " + s_.VersionText + " : 19", std::nullopt, y);
        e.PrintText("<rl>" + cp1252FromQt(QLocale().toString(QDate::currentDate(), QLocale::LongFormat)),
                    std::nullopt, y);
        y = e.GetCurrentY() + 50;
        e.PrintText("<rl>Page: <pg>", std::nullopt, y);

        line = 4;
        e.SelectSection("inside");
        e.SetFontBold(true);
        e.SetFontSize(8);
        e.SetFontName("Arial");
        e.AddTableRow(headerCells, headerFormats, std::nullopt, true, 4, true);
        e.SetFontBold(false);
        e.SetFontSize(10);
        e.SetFontName("Courier New");
        for (int r = 0; r < rows; ++r) {
            std::vector<std::string> cells, formats;
            for (int c = 0; c < Columns; ++c) {
                cells.push_back(cellText(FlexGrid, r, c));
                formats.push_back(format(r, c));
            }
            e.AddTableRow(cells, formats, std::nullopt, false, 4, false);
        }
        line = 5;
        e.SetFinishValueA(0);
        e.SetFinishValueB(s_.DevMode ? 255 : 32);
        e.SetFinishValueC(0);
        e.SetFinishValueD(0);
        e.ShowDocument(2, true);
    } catch (const std::exception& e) {
        WriteErrorLog(errorDescription(e), "QOR.frmTestData.cmdPrint_Click", line, &ui(s_));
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

void frmTestData::reSizeCol() {
    try {
        const QFontMetrics fm(font());
        for (int c = 0; c < FlexGrid->columnCount(); ++c) {
            int widest = 0;
            if (const QTableWidgetItem* h = FlexGrid->horizontalHeaderItem(c))
                widest = fm.horizontalAdvance(h->text());
            for (int r = 0; r < FlexGrid->rowCount(); ++r)
                if (const QTableWidgetItem* item = FlexGrid->item(r, c))
                    widest = std::max(widest, fm.horizontalAdvance(item->text()));
            FlexGrid->setColumnWidth(c, widest + 240 / TwipsPerPixel);
        }
    } catch (const std::exception& e) {
        WriteErrorLog(errorDescription(e), "QOR.frmTestData.reSizeCol", 1, nullptr);
    }
}

void frmTestData::Form_Resize() {
    const int top = FlexGrid->y();
    FlexGrid->setGeometry(0, top, width(), std::max(height() - top, 120 / TwipsPerPixel));
}

void frmTestData::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Form_Resize();
}

void showSelfTest(Session& s, QWidget* parent) {
    auto* window = new frmTestData(s, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    try {
        window->Form_Load();
    } catch (...) {
        delete window;
        throw;
    }
    calcwin::centre(window);
    window->show();
}

} // namespace qor
