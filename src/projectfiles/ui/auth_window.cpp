/*
 * Builds the design-authority window: a label above a read-only grid with three columns (name,
 * Show, Default) that allows one selected row and is filled from s_.designAuth.rows. The
 * constructor connects the grid's click and double-click signals, calls Form_Load to fill the
 * grid, then sizes the window from the column widths and lays out the label and grid. A click
 * passes the current row to DesignAuth::setShowDesignAuth. A confirmed double-click passes it to
 * setDefaultAuth and saveDefaultDesignAuth. Each handler then calls refreshGrid, which rewrites
 * the cells from the table. Each step that touches the table runs through trapStep with the form
 * name, method name and a step number.
 */
#include "projectfiles/ui/auth_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>

#include "core/error_log.h"
#include "core/ui/form_positions.h"
#include "core/session.h"
#include "platform/text_encoding.h"
#include "platform/ui/qt_text.h"
#include "platform/uihost.h"
#include "projectfiles/design_auth.h"

namespace qor {

namespace {

// Width of the name column in twips; refreshGrid divides it by TwipsPerPixel when setting the
// column.
constexpr int NameColumnTwips = 5000;
constexpr int MarginPx = 6;
constexpr int LabelHeightPx = 40;

} // namespace

Auth::Auth(Session& s, QWidget* parent) : QWidget(parent, Qt::Window), s_(s) {
    setObjectName("Auth");
    setWindowTitle("QOR - Design Authorities ");

    lblToSet = new QLabel(this);
    lblToSet->setObjectName("lblToSet");
    lblToSet->setWordWrap(true);
    lblToSet->setText("To set the default design authority please select the authority you use most often and then "
                      "double click with the left mouse button.  ");

    MSFlexGrid1 = new QTableWidget(this);
    MSFlexGrid1->setObjectName("MSFlexGrid1");
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid1->verticalHeader()->setVisible(false); // no fixed column
    MSFlexGrid1->horizontalHeader()->setStretchLastSection(false);

    // Qt reports a double-click as a click followed by the double-click, as
    // the grid this stands for did; so a double-click first switches Show.
    connect(MSFlexGrid1, &QTableWidget::cellClicked, this, [this](int, int) { MSFlexGrid1_Click(); });
    connect(MSFlexGrid1, &QTableWidget::cellDoubleClicked, this, [this](int, int) { MSFlexGrid1_DblClick(); });

    // The grid's top is 6 + 40 + 6 = 52 pixels, below the label. Form_Resize keeps this y and
    // changes only the width and height.
    MSFlexGrid1->move(0, MarginPx + LabelHeightPx + MarginPx);
    // Form_Load has to run before the width sum below, because refreshGrid sets the column count
    // and the name column's width.
    Form_Load();
    // Wide enough for all three columns beside a vertical scroll bar.
    int gridWidth = 2 * MSFlexGrid1->frameWidth() + MSFlexGrid1->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < MSFlexGrid1->columnCount(); ++c) gridWidth += MSFlexGrid1->columnWidth(c);
    // The width is the larger of 7200 twips and the summed grid width. The height is 4800 twips.
    // Both are converted to pixels by integer division.
    resize(std::max(7200 / TwipsPerPixel, gridWidth), 4800 / TwipsPerPixel);
    lblToSet->setGeometry(MarginPx, MarginPx, width() - 2 * MarginPx, LabelHeightPx);
    Form_Resize();
}

void Auth::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Any key other than Esc gets QWidget's usual handling.
    QWidget::keyPressEvent(e);
}

void Auth::Form_Load() { refreshGrid(); }

void Auth::refreshGrid() {
    // Cells are rewritten in place rather than cleared: a cleared grid would
    // forget the row pressed, and the double-click that follows a click
    // (which rebuilds the grid) would never arrive.
    const int current = MSFlexGrid1->currentRow();
    // There are designAuthNumber + 1 grid rows, one for each table row 0..designAuthNumber. The
    // fill loop below uses the same bound.
    trapStep(s_, "Auth", "refreshGrid", 1, [&] {
        MSFlexGrid1->setColumnCount(3);
        MSFlexGrid1->setRowCount(DesignAuth::designAuthNumber(s_) + 1);
        MSFlexGrid1->setColumnWidth(0, NameColumnTwips / TwipsPerPixel);
        MSFlexGrid1->setHorizontalHeaderLabels({"Design Authority", "Show", "Default"});
    });
    const auto& rows = s_.designAuth.rows;
    for (int r = 0; r <= DesignAuth::designAuthNumber(s_); ++r) {
        // Each row has its own trapStep call. rows.at throws for a row the table does not hold,
        // instead of reading past the end.
        trapStep(s_, "Auth", "refreshGrid", 3, [&] {
            const auto& row = rows.at(size_t(r));
            const int columns[3] = {dac::Name, dac::Show, dac::Default};
            for (int c = 0; c < 3; ++c) {
                // The column indices come from dac. A row shorter than a column's index shows that
                // cell empty. The text is converted from CP1252 for display.
                const std::string text = size_t(columns[c]) < row.size() ? row[size_t(columns[c])] : std::string();
                // Existing items are reused, so the current cell survives the refresh.
                if (QTableWidgetItem* item = MSFlexGrid1->item(r, c))
                    item->setText(qtFromCp1252(text));
                else
                    MSFlexGrid1->setItem(r, c, new QTableWidgetItem(qtFromCp1252(text)));
            }
        });
    }
    // This restores the row that was current before the refresh, if it still exists. For example,
    // row 3 stays current after a click rebuilds a grid of 5 rows.
    if (current >= 0 && current < MSFlexGrid1->rowCount() && MSFlexGrid1->currentRow() != current)
        MSFlexGrid1->setCurrentCell(current, 0);
}

void Auth::MSFlexGrid1_Click() {
    // currentRow is -1 when no row is current, and setShowDesignAuth receives that value as it is.
    trapStep(s_, "Auth", "MSFlexGrid1_Click", 1, [&] { DesignAuth::setShowDesignAuth(s_, MSFlexGrid1->currentRow()); });
    refreshGrid();
}

void Auth::MSFlexGrid1_DblClick() {
    // The row is read before the question is asked. The table's default is changed and then saved
    // only on Yes.
    const int row = MSFlexGrid1->currentRow();
    trapStep(s_, "Auth", "MSFlexGrid1_DblClick", 2, [&] {
        if (msgBox(s_, "Would you like to set this as the Default Valve", MsgButtons::YesNo, MsgIcon::Question,
                   "Design Authority - Default Valve") == MsgReply::Yes) {
            DesignAuth::setDefaultAuth(s_, row);
            DesignAuth::saveDefaultDesignAuth(s_, row);
        }
    });
    refreshGrid();
}

void Auth::Form_Resize() {
    // Errors while resizing (a minimised window) are of no interest.
    try {
        const int top = MSFlexGrid1->y();
        // The minimum height rounds up. For example, with 15 twips per pixel, (120 + 14) / 15
        // gives 8 pixels.
        const int minHeight = (MinGridHeightTwips + TwipsPerPixel - 1) / TwipsPerPixel;
        // The grid fills the full width and the height below its top, but is never shorter than
        // the minimum.
        MSFlexGrid1->setGeometry(0, top, width(), std::max(height() - top, minHeight));
        // The label's width is clamped at 0 for windows narrower than two margins (12 pixels).
        lblToSet->setGeometry(MarginPx, MarginPx, std::max(width() - 2 * MarginPx, 0), LabelHeightPx);
    } catch (...) {
    }
}

void Auth::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Every resize lays out the grid and label again from the new size.
    Form_Resize();
}

Auth* showAuthWindow(Session& s, QWidget* owner) {
    auto* w = new Auth(s, owner);
    // Because of this attribute, closing the window, with Esc too, deletes it. The returned
    // pointer is then no longer valid.
    w->setAttribute(Qt::WA_DeleteOnClose);
    // The window is placed once before it is shown.
    placeOnScreen(w, owner);
    w->show();
    placeOnScreen(w, owner); // again, now that the frame is known
    return w;
}

} // namespace qor
