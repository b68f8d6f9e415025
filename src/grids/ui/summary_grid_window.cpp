/*
 * Provides the frame both summary windows share. The constructor builds the Print button, the
 * hidden not-calculated notice and the grid view over grid_, and wires Print and grid clicks. In
 * their Form_Load, subclasses call printButtonRule, then notCalculatedRule, which settle where the
 * grid's top is. posGrid then hands WindowFrame, a twips view of this window, to the helper's
 * PosGrid. The helper is created on first use and dropped by Form_Unload, which closeEvent runs;
 * Escape closes through the same path. Each resize stretches the grid across the width and down to
 * the bottom.
 */
#include "grids/ui/summary_grid_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "calculation/calc_results.h"
#include "core/error_log.h"
#include "core/session.h"
#include "platform/ui/flex_grid_view.h"

namespace qor {

namespace {

// Every twips figure here is pixels times 15; a 640 px window reports 9600 twips.
constexpr int TwipsPx = 15;

// PosGrid's view of a window: sizes in twips, the outer frame counted as
// the window's own size (a window not yet shown has no frame).
class WindowFrame final : public GridWindow {
public:
    WindowFrame(QWidget* w, QWidget* grid) : w_(w), grid_(grid) {}
    int width() const override { return w_->width() * TwipsPx; }
    int height() const override { return w_->height() * TwipsPx; }
    // Integer division drops the remainder, so 9610 twips becomes 640 px; the height is kept.
    void setWidth(int twips) override { w_->resize(twips / TwipsPx, w_->height()); }
    int clientWidth() const override { return w_->width() * TwipsPx; }
    int clientHeight() const override { return w_->height() * TwipsPx; }
    int gridTop() const override { return grid_->y() * TwipsPx; }
    void moveGrid(int left, int top, int width, int height) override {
        grid_->setGeometry(left / TwipsPx, top / TwipsPx, width / TwipsPx, height / TwipsPx);
    }
    int screenWidth() const override { return screen().width() * TwipsPx; }
    int screenHeight() const override { return screen().height() * TwipsPx; }
    void move(int left, int top) override { w_->move(left / TwipsPx, top / TwipsPx); }

private:
    static QRect screen() {
        const QScreen* sc = QGuiApplication::primaryScreen();
        // With no primary screen, a 1024 by 768 area at the origin is used.
        return sc ? sc->availableGeometry() : QRect(0, 0, 1024, 768);
    }
    QWidget* w_;
    QWidget* grid_;
};

} // namespace

SummaryGridWindow::SummaryGridWindow(Session& s, const char* name, const char* caption, SummaryGridPrint print,
                                     std::string webAddress, QWidget* parent)
    : QWidget(parent, Qt::Window), s_(s), object_(name), print_(std::move(print)), webAddress_(std::move(webAddress)) {
    setObjectName(name);
    setWindowTitle(caption);
    cmdPrint = new QPushButton("Print", this);
    cmdPrint->setObjectName("cmdPrint");
    cmdPrint->setGeometry(8, 6, 90, 28);
    lblNotCalculated = new QLabel("Not calculated: these figures are not results of a calculation", this);
    lblNotCalculated->setObjectName("lblNotCalculated");
    lblNotCalculated->setStyleSheet("color: red; font-weight: bold;");
    lblNotCalculated->setGeometry(110, 6, 520, 28);
    lblNotCalculated->hide();
    // grid_ is a member, already constructed when this body runs, so the view can be built over
    // it.
    FlexGrid = new FlexGridView(grid_, this);
    FlexGrid->setObjectName("FlexGrid");
    FlexGrid->setGeometry(0, SummaryGridTopPx, 600, 360);
    resize(640, 420);
    connect(cmdPrint, &QPushButton::clicked, this, &SummaryGridWindow::cmdPrint_Click);
    connect(FlexGrid, &FlexGridView::Click, this, &SummaryGridWindow::FlexGrid_Click);
}

// The view goes before the grid it shows.
SummaryGridWindow::~SummaryGridWindow() { delete FlexGrid; }

cFlexGridHelper& SummaryGridWindow::gridHelper() {
    // After Form_Unload resets the pointer, the next call creates a fresh helper.
    if (!helper_) helper_ = std::make_unique<cFlexGridHelper>();
    return *helper_;
}

void SummaryGridWindow::printButtonRule() {
    if (!s_.LocalPrinterOn) return;
    cmdPrint->hide();
    // With the button hidden, the grid moves up to y 0, where the button was.
    FlexGrid->move(FlexGrid->x(), 0);
}

void SummaryGridWindow::notCalculatedRule() {
    // The notice is shown only when resultsExist is false.
    if (resultsExist(s_)) return;
    lblNotCalculated->show();
    // The grid was moved to 0 by printButtonRule and would sit under the notice, so it goes back
    // down to SummaryGridTopPx, and the notice moves left to x 8, into the button's place.
    if (s_.LocalPrinterOn) {
        lblNotCalculated->move(8, lblNotCalculated->y());
        FlexGrid->move(FlexGrid->x(), SummaryGridTopPx);
    }
}

void SummaryGridWindow::posGrid(bool centre) {
    WindowFrame frame(this, FlexGrid);
    gridHelper().PosGrid(frame, centre);
}

void SummaryGridWindow::Form_Resize() {
    try {
        const int top = FlexGrid->y();
        // The grid keeps at least 120 / 15 = 8 px of height even when the window is shorter than
        // the grid's top. Any exception is swallowed, so a resize never fails.
        const int h = std::max(height() - top, 120 / TwipsPx);
        FlexGrid->setGeometry(0, top, width(), h);
    } catch (...) {
    }
}

void SummaryGridWindow::FlexGrid_Click() {
    // The sort column is whatever MouseCol reports for the click.
    trapStep(s_, object_, "FlexGrid_Click", 1, [&] { gridHelper().sort(grid_.MouseCol()); });
}

void SummaryGridWindow::cmdPrint_Click() {
    trapStep(s_, object_, "cmdPrint_Click", 1, [&] { printSummaryGrid(s_, grid_, print_, webAddress_); });
}

void SummaryGridWindow::Form_Unload() { helper_.reset(); }

void SummaryGridWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Form_Resize();
}

void SummaryGridWindow::closeEvent(QCloseEvent* e) {
    // Form_Unload runs as step 1 under the name Form_Unload, before the base handler lets the
    // close go on.
    trapStep(s_, object_, "Form_Unload", 1, [&] { Form_Unload(); });
    QWidget::closeEvent(e);
}

void SummaryGridWindow::keyPressEvent(QKeyEvent* e) {
    // Escape closes through closeEvent and so through Form_Unload; every other key goes to
    // QWidget.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace qor
