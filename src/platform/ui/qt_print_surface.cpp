#include "platform/ui/qt_print_surface.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "core/errors.h"
#include "platform/text_encoding.h"

namespace qor {

namespace {
std::string& outputFileSlot() {
    static std::string path;
    return path;
}
} // namespace

QFont mapFont(const std::string& name, double points, bool bold) {
    QFont f;
    const QString n = QString::fromStdString(name).trimmed();
    if (n.compare("Fixedsys", Qt::CaseInsensitive) == 0) {
        f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    } else if (n.compare("Courier New", Qt::CaseInsensitive) == 0 || n.compare("Courier", Qt::CaseInsensitive) == 0) {
        f = QFont("Liberation Mono");
        f.setStyleHint(QFont::Monospace);
    } else if (n.compare("Arial", Qt::CaseInsensitive) == 0) {
        f = QFont("Liberation Sans");
        f.setStyleHint(QFont::SansSerif);
    } else if (n.compare("Times New Roman", Qt::CaseInsensitive) == 0) {
        f = QFont("Liberation Serif");
        f.setStyleHint(QFont::Serif);
    } else {
        f = QFont(n);
    }
    if (points > 0) f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void setPrintOutputFile(const std::string& path) { outputFileSlot() = path; }
std::string printOutputFile() { return outputFileSlot(); }

QtPrintSurface::QtPrintSurface(const std::string& outputPdf)
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)), font_(mapFont("Courier New", 10)) {
    if (!outputPdf.empty()) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(QString::fromStdString(outputPdf));
    } else {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (!info.isNull()) printer_->setPrinterName(info.printerName());
    }
}

QtPrintSurface::~QtPrintSurface() {
    if (painter_ && painter_->isActive()) painter_->end();
}

double QtPrintSurface::pixelsPerCm() const { return printer_->resolution() / 2.54; }

double QtPrintSurface::pageWidth() const {
    return printer_->pageLayout().paintRectPixels(printer_->resolution()).width() / pixelsPerCm();
}

double QtPrintSurface::pageHeight() const {
    return printer_->pageLayout().paintRectPixels(printer_->resolution()).height() / pixelsPerCm();
}

void QtPrintSurface::begin() {
    if (painter_) return;
    if (printer_->outputFormat() != QPrinter::PdfFormat && !printer_->isValid())
        throw QorError(482, "QOR.Printer", "Printer error: no printer is installed");
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(printer_.get()))
        throw QorError(482, "QOR.Printer", "Printer error: the print job could not be started");
    painter_ = std::move(painter);
    painter_->setFont(font_);
    x_ = 0;
    y_ = 0;
}

void QtPrintSurface::setFont(const std::string& name, double points, bool bold) {
    font_ = mapFont(name, points, bold);
    if (painter_) painter_->setFont(font_);
}

void QtPrintSurface::printLine(const std::string& text) {
    begin();
    const QFontMetricsF fm(font_, printer_.get());
    const double lineCm = fm.lineSpacing() / pixelsPerCm();
    if (y_ > 0 && y_ + lineCm > pageHeight()) newPage();
    const QString t = QString::fromUtf8(cp1252ToUtf8(text));
    if (!t.isEmpty()) painter_->drawText(QPointF(x_ * pixelsPerCm(), y_ * pixelsPerCm() + fm.ascent()), t);
    x_ = 0;
    y_ += lineCm;
}

void QtPrintSurface::newPage() {
    begin();
    if (!printer_->newPage()) throw QorError(482, "QOR.Printer", "Printer error: cannot start a new page");
    x_ = 0;
    y_ = 0;
}

void QtPrintSurface::endDoc() {
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
    x_ = 0;
    y_ = 0;
}

} // namespace qor
