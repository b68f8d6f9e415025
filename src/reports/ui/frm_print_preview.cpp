/*
 * Shows a finished PrintDocument one page at a time in a dialog. pageImage renders the page afresh
 * at PreviewDpi into an image, which is kept as shown_. fitPage narrows that image to the scroll
 * area's width when the dialog is shown or resized, and whenever the page changes. Previous and
 * Next go through showPage, which clamps the page number and updates the label and buttons. Print
 * and PDF pass the whole document on and close the dialog with accept only once they have
 * succeeded.
 */
#include "reports/ui/frm_print_preview.h"
#include "platform/print_host.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "core/error_log.h"
#include "core/ui/window_helpers.h"
#include "platform/ui/qt_print_surface.h"
#include "reports/print_output.h"

namespace qor {

namespace {
// The resolution each page is rendered at, so it also sets the pixel size that wholePageSize and
// fitPage work from.
constexpr double PreviewDpi = 100;
QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    return b;
}
} // namespace

frmPrintPreview::frmPrintPreview(Session& s, const PrintDocument& doc, QWidget* parent)
    : QDialog(parent), s_(s), doc_(doc) {
    setObjectName("frmPrintPreview");
    setWindowTitle("Print preview");
    cmdPrint = button(this, "cmdPrint", "&Print");
    cmdPDF = button(this, "cmdPDF", "PDF");
    cmdPrevious = button(this, "cmdPrevious", "< Pre&vious");
    cmdNext = button(this, "cmdNext", "&Next >");
    cmdClose = button(this, "cmdClose", "&Close");
    lblPage = new QLabel(this);
    lblPage->setObjectName("lblPage");
    // Created without a parent; setWidget hands it to the scroll area.
    picPage = new QLabel;
    picPage->setObjectName("picPage");
    picPage->setAlignment(Qt::AlignCenter);
    area_ = new QScrollArea(this);
    area_->setWidget(picPage);
    area_->setWidgetResizable(true);
    area_->setAlignment(Qt::AlignCenter);
    area_->setBackgroundRole(QPalette::Dark);

    auto* bar = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdPrint, cmdPDF, cmdPrevious, cmdNext, lblPage}) bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(cmdClose);
    auto* box = new QVBoxLayout(this);
    box->addLayout(bar);
    box->addWidget(area_, 1);

    connect(cmdPrint, &QPushButton::clicked, this, &frmPrintPreview::cmdPrint_Click);
    connect(cmdPDF, &QPushButton::clicked, this, &frmPrintPreview::cmdPDF_Click);
    connect(cmdPrevious, &QPushButton::clicked, this, &frmPrintPreview::cmdPrevious_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmPrintPreview::cmdNext_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmPrintPreview::cmdClose_Click);
    // Runs before resize so that shown_ already holds the first page that wholePageSize measures.
    showPage(0);
    // Large enough for the first page as drawn, but never past the screen:
    // a smaller screen narrows the page to the window and scrolls down it.
    resize(wholePageSize());
    winhelp::centreFitted(this);
}

QSize frmPrintPreview::wholePageSize() const {
    const QMargins m = layout()->contentsMargins();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area_);
    const int frame = 2 * area_->frameWidth();
    const QSize bar = layout()->itemAt(0)->sizeHint();
    const QSize page = shown_.size(); // none for a document without pages
    // Width is the wider of the button bar and the page with frame and scroll bar, plus margins.
    // Height stacks the bar, the spacing, the page and the frame. With no pages, only the bar and
    // frames count.
    return QSize(std::max(bar.width(), page.width() + frame + scrollBar) + m.left() + m.right(),
                 bar.height() + layout()->spacing() + page.height() + frame + m.top() + m.bottom());
}

void frmPrintPreview::fitPage() {
    QSize size = shown_.size();
    // Before the dialog is visible the viewport has no final size, so the page keeps its drawn
    // size until showEvent.
    if (isVisible() && !shown_.isNull()) {
        const QSize view = area_->maximumViewportSize();
        const auto narrowed = [&](int room) {
            // Never enlarges the page: width is the smaller of room and page width, height follows
            // from the aspect ratio, and INT_MAX keeps height from limiting.
            return size.scaled(std::min(room, size.width()), INT_MAX, Qt::KeepAspectRatio);
        };
        int room = view.width();
        // A page taller than the view brings a vertical scroll bar beside it.
        if (narrowed(room).height() > view.height())
            room -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area_);
        // A room of zero or less leaves the page at its drawn size.
        if (room > 0) size = narrowed(room);
    }
    picPage->setPixmap(shown_.isNull() ? QPixmap()
                                       : QPixmap::fromImage(size == shown_.size()
                                                                ? shown_
                                                                : shown_.scaled(size, Qt::KeepAspectRatio,
                                                                                Qt::SmoothTransformation)));
}

void frmPrintPreview::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    fitPage();
}

void frmPrintPreview::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    fitPage();
}

QImage frmPrintPreview::pageImage(int page) const {
    // Out of range gives a null image, which fitPage shows as an empty pixmap.
    if (page < 0 || page >= int(doc_.pages.size())) return QImage();
    // A copy holding only the wanted page, so the surface renders just that one page.
    PrintDocument one = doc_;
    one.pages = {doc_.pages[std::size_t(page)]};
    QtImageSurface surface(PreviewDpi);
    renderDocument(one, surface);
    surface.endDoc();
    return surface.pages.empty() ? QImage() : surface.pages.front();
}

void frmPrintPreview::showPage(int page) {
    const int n = int(doc_.pages.size());
    // Zero pages give page 0 and "Page 0 of 0", with both Previous and Next disabled.
    page_ = n == 0 ? 0 : std::clamp(page, 0, n - 1);
    shown_ = pageImage(page_);
    fitPage();
    lblPage->setText(QString("Page %1 of %2").arg(n == 0 ? 0 : page_ + 1).arg(n));
    cmdPrevious->setEnabled(page_ > 0);
    cmdNext->setEnabled(page_ + 1 < n);
}

void frmPrintPreview::cmdPrint_Click() {
    trapStep(s_, objectName().toStdString(), "cmdPrint_Click", 1, [&] {
        // Closes only when printDocument reports success; otherwise the preview stays open.
        if (printDocument(s_, doc_)) accept();
    });
}

void frmPrintPreview::cmdPDF_Click() {
    trapStep(s_, objectName().toStdString(), "cmdPDF_Click", 1, [&] {
        PrintHost& host = printHostOr(s_.hosts.print);
        const std::optional<std::string> file = host.askPdfFileName(documentPdfName(s_, doc_));
        // A cancelled or empty file name leaves the preview open with nothing written.
        if (!file || file->empty()) return;
        writeDocumentPdf(s_, doc_, *file);
        accept();
    });
}

void frmPrintPreview::cmdPrevious_Click() { showPage(page_ - 1); }
void frmPrintPreview::cmdNext_Click() { showPage(page_ + 1); }
void frmPrintPreview::cmdClose_Click() { reject(); }

} // namespace qor
