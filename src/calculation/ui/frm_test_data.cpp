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
#include "platform/print_surface.h"
#include "platform/ui/qt_print_surface.h"

namespace qor {

using calcwin::qs;

namespace {

constexpr int Columns = 7;
const char* const Headers[Columns] = {"Project File", "Check Flow", "Check Pressure", "Test Flow",
                                      "Test Pressure", "Error", "Result"};

frmTestData::SurfaceFactory& surfaceFactory() {
    static frmTestData::SurfaceFactory factory;
    return factory;
}

std::string ltrim(const std::string& t) {
    const auto a = t.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : t.substr(a);
}

// "0.0" and "0.000".
std::string fixed(double v, int decimals) { return ltrim(fmtNum(v, 16, decimals)); }

// A printed line of fixed-pitch characters with a left, centre and right part.
std::string aligned(int width, const std::string& left, const std::string& centre, const std::string& right) {
    std::string line(std::size_t(std::max(width, 1)), ' ');
    auto put = [&](std::size_t at, const std::string& text) {
        if (at >= line.size()) return;
        line.replace(at, std::min(text.size(), line.size() - at), text.substr(0, line.size() - at));
    };
    put(0, left);
    if (!centre.empty()) put(std::size_t(std::max(0, (width - int(centre.size())) / 2)), centre);
    if (!right.empty()) put(std::size_t(std::max(0, width - int(right.size()))), right);
    const auto end = line.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : line.substr(0, end + 1);
}

std::string cellText(QTableWidget* grid, int row, int col) {
    const QTableWidgetItem* item = grid->item(row, col);
    return item ? calcwin::fromQt(item->text()) : std::string();
}

} // namespace

void frmTestData::setPrintSurfaceFactory(SurfaceFactory factory) { surfaceFactory() = std::move(factory); }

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
        for (int c = 0; c < Columns; ++c) FlexGrid->setItem(i, c, new QTableWidgetItem(qs(cells[c])));
    }

    // Column widths kept under "testdata" (twips), where there are any.
    for (int c = 0; c < Columns; ++c) {
        const std::string def = std::to_string(FlexGrid->columnWidth(c) * TwipsPerPixel);
        try {
            const std::string stored =
                RuntimeSettingsStore::GetSetting(RuntimeAppName, "Settings", "testdata" + std::to_string(c), def);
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
        std::unique_ptr<PrintSurface> page =
            surfaceFactory() ? surfaceFactory()() : std::make_unique<QtPrintSurface>();
        line = 2;
        page->setFont("Courier New", 9);
        const double charCm = 9.0 * 0.6 / 72.0 * 2.54;
        const int width = int(page->pageWidth() / charCm);
        const int rowsPerPage = std::max(5, int(page->pageHeight() / (9.0 * 1.2 / 72.0 * 2.54)) - 14);

        // Columns as wide as their widest text.
        std::vector<std::size_t> widths(Columns, 0);
        for (int c = 0; c < Columns; ++c) {
            widths[std::size_t(c)] = std::string(Headers[c]).size();
            for (int r = 0; r < FlexGrid->rowCount(); ++r)
                widths[std::size_t(c)] = std::max(widths[std::size_t(c)], cellText(FlexGrid, r, c).size());
        }
        auto row = [&](auto text) {
            std::string out;
            for (int c = 0; c < Columns; ++c) {
                std::string t = text(c);
                // Numbers right-aligned, texts left-aligned, as the grid shows them.
                const bool number = c >= 1 && c <= 4;
                const std::size_t pad = widths[std::size_t(c)] > t.size() ? widths[std::size_t(c)] - t.size() : 0;
                out += number ? std::string(pad, ' ') + t : t + std::string(pad, ' ');
                out += "  ";
            }
            return ltrim(out).empty() ? std::string() : out.substr(0, out.find_last_not_of(' ') + 1);
        };
        const std::string date =
            calcwin::fromQt(QLocale().toString(QDate::currentDate(), QLocale::LongFormat));

        line = 3;
        const int rows = FlexGrid->rowCount();
        int pageNo = 1;
        int r = 0;
        do {
            if (pageNo > 1) page->newPage();
            page->printLine(aligned(width, "", "QOR Calculation Verification Test", GetMachineName() + " : Computer"));
            page->printLine(aligned(width, "", "", GetLoginName() + " :     User"));
            page->printLine("");
            page->printLine(row([](int c) { return std::string(Headers[c]); }));
            for (int k = 0; k < rowsPerPage && r < rows; ++k, ++r)
                page->printLine(row([&](int c) { return cellText(FlexGrid, r, c); }));
            page->printLine("");
            page->printLine(aligned(width, "QOR Ver: " + s_.VersionText + " : 19", "", date));
            page->printLine(aligned(width, "", "", "Page: " + std::to_string(pageNo)));
            ++pageNo;
        } while (r < rows);
        line = 4;
        page->endDoc();
    } catch (const std::exception& e) {
        WriteErrorLog(errorDescription(e), "QOR.frmTestData.cmdPrint_Click", line, false, false);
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
        WriteErrorLog(errorDescription(e), "QOR.frmTestData.reSizeCol", 1, false, false);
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
