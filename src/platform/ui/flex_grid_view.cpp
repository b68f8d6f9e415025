/*
 * Shows a FlexGrid model in a QTableWidget: the model's fixed rows become the lines of the
 * horizontal header, and its other rows become table rows, so table row r is model row r +
 * FixedRows. showModel rebuilds every item from the model and runs again whenever the model calls
 * onRepaint. The destructor clears that hook so the model stops calling the view once it is gone.
 * Clicks on cells and on header sections both pass through clicked, which sets the model's mouse
 * cell before emitting Click. A filter on the header records where each press falls, so a header
 * click can tell which fixed row it hit.
 */
#include "platform/ui/flex_grid_view.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <algorithm>

#include "platform/ui/qt_text.h"

namespace qor {

namespace {

// The model keeps widths in twips; converting to pixels divides by this and truncates, so 1000
// twips shows as 66 px.
constexpr int TwipsPerPx = 15;

// The code divided by 3 picks left, centre or right, and the code modulo 3 picks top, middle or
// bottom. So 4 is centred both ways and 8 is right and bottom. Any code outside 0..8 falls through
// to left and middle.
Qt::Alignment alignmentOf(int code) {
    Qt::Alignment h = Qt::AlignLeft;
    if (code >= 3 && code <= 5) h = Qt::AlignHCenter;
    else if (code >= 6 && code <= 8) h = Qt::AlignRight;
    Qt::Alignment v = Qt::AlignVCenter;
    if (code == 0 || code == 3 || code == 6) v = Qt::AlignTop;
    else if (code == 2 || code == 5 || code == 8) v = Qt::AlignBottom;
    return h | v;
}

} // namespace

// Red is in the low byte, so 0x0000FF is red and 0xFF0000 is blue.
QColor flexColour(std::uint32_t rgb) { return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF)); }

FlexGridView::FlexGridView(FlexGrid& model, QWidget* parent) : QTableWidget(parent), model_(model) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setMinimumSectionSize(1);
    // The filter sees each press on the header before sectionClicked fires, which leaves pressY_
    // ready for the lambda below.
    horizontalHeader()->viewport()->installEventFilter(this);
    // Cell signals give table rows, so the fixed rows are added back to make a model row.
    connect(this, &QTableWidget::cellClicked, this, [this](int r, int c) { clicked(r + model_.FixedRows(), c); });
    // A click on a header (not the drag of a divider): the header line the
    // press fell on.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        // With no fixed rows the header is hidden, and a click on it is ignored.
        const int fixed = model_.FixedRows();
        if (fixed <= 0) return;
        // The header height is split evenly among the fixed rows. With a 60 px header and 3 fixed
        // rows, a press at y 45 gives band 20 and row 2. The clamp keeps the leftover pixels of an
        // uneven split in the last row.
        const int band = std::max(horizontalHeader()->height() / fixed, 1);
        clicked(std::clamp(pressY_ / band, 0, fixed - 1), c);
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int px) {
        // showing_ stops showModel's own setColumnWidth calls from writing their truncated widths
        // back. Without it, 1000 twips shown as 66 px would return as 990.
        if (!showing_ && c < model_.Cols()) model_.setColWidth(c, px * TwipsPerPx);
    });
    model_.onRepaint = [this] { showModel(); };
    showModel();
}

FlexGridView::~FlexGridView() { model_.onRepaint = nullptr; }

void FlexGridView::showModel() {
    showing_ = true;
    // A selection would stand on another row after a sort and hide its colours.
    clearSelection();
    const int fixed = model_.FixedRows();
    const int cols = model_.Cols();
    setColumnCount(cols);
    // If the model has fewer rows than fixed rows, the count is clamped to zero rather than going
    // negative.
    setRowCount(std::max(model_.Rows() - fixed, 0));
    horizontalHeader()->setVisible(fixed > 0);
    horizontalHeader()->setSectionResizeMode(model_.AllowUserResizing() ? QHeaderView::Interactive
                                                                         : QHeaderView::Fixed);
    for (int c = 0; c < cols; ++c) {
        QStringList lines;
        // Each fixed row becomes one line of the header text. The header's colour comes from model
        // row 0 only.
        for (int r = 0; r < fixed; ++r) lines << qtFromCp1252(model_.TextMatrix(r, c));
        auto* h = new QTableWidgetItem(lines.join('\n'));
        h->setForeground(flexColour(model_.foreColor(0, c)));
        h->setTextAlignment(Qt::AlignCenter);
        setHorizontalHeaderItem(c, h);
        setColumnWidth(c, model_.ColWidth(c) / TwipsPerPx);
        const Qt::Alignment a = alignmentOf(model_.ColAlignment(c));
        // Data items start at the first non-fixed model row and are placed at row r - fixed of the
        // table.
        for (int r = fixed; r < model_.Rows(); ++r) {
            auto* item = new QTableWidgetItem(qtFromCp1252(model_.TextMatrix(r, c)));
            item->setForeground(flexColour(model_.foreColor(r, c)));
            item->setBackground(flexColour(model_.backColor(r, c)));
            item->setTextAlignment(a);
            setItem(r - fixed, c, item);
        }
    }
    showing_ = false;
}

// Data rows come from visualRect, shifted by the viewport's offset into widget coordinates. Header
// rows share the header height equally, and the band height is 0 when there are no fixed rows.
QRect FlexGridView::cellRect(int row, int col) const {
    const int fixed = model_.FixedRows();
    if (row >= fixed) {
        QRect r = visualRect(model()->index(row - fixed, col));
        return r.translated(viewport()->pos());
    }
    const QHeaderView* h = horizontalHeader();
    const int band = fixed > 0 ? h->height() / fixed : 0;
    return QRect(h->sectionViewportPosition(col) + h->pos().x(), h->pos().y() + row * band, h->sectionSize(col), band);
}

bool FlexGridView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == horizontalHeader()->viewport() && event->type() == QEvent::MouseButtonPress)
        pressY_ = int(static_cast<QMouseEvent*>(event)->position().y());
    return QTableWidget::eventFilter(watched, event);
}

void FlexGridView::clicked(int modelRow, int col) {
    // The mouse cell is set before Click, so handlers of Click can read which cell was hit.
    model_.setMouseCell(modelRow, col);
    emit Click();
}

} // namespace qor
