/*
 * Draws printed output, measured in centimetres, onto three kinds of page: a printer, a PDF built
 * in memory and written out whole at endDoc, and a list of A4 page images. QtPainterSurface holds
 * the shared drawing: the current font, the x_/y_ position that printLine advances one line at a
 * time, and text measurement done at an unhinted 1000-pixel size so it scales the same on every
 * device. Each subclass supplies the device, its resolution, the page size and a painter created
 * on first use. newPage, endDoc and abortDoc reset the position, and typeface names are first
 * mapped to installed equivalents.
 */
#include "platform/ui/qt_print_surface.h"

#include <QBuffer>
#include <QFile>
#include <QPdfWriter>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>

#include <algorithm>

#include "platform/errors.h"
#include "platform/file_write.h"
#include "platform/text_encoding.h"
#include "platform/ui/qt_text.h"

namespace qor {

namespace {
// The printable area of the PDF printer and the page images: A4 less a
// quarter inch all round, 19.7 by 28.4 cm as the program's page size.
constexpr double PdfMarginCm = 0.635;
// Image pages are drawn at these sizes, and the printable area is found by taking the margin off
// each side.
constexpr double A4WidthCm = 21.0, A4HeightCm = 29.7;
// The resolution of the PDF files, as a high-resolution PDF printer has.
constexpr int PdfDotsPerInch = 1200;

// Red is in the low byte, the same layout the drawing calls take their colours in.
QColor rgb(std::uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// Every printed line runs left to right from its x, whatever its letters: a
// line that Qt would lay out right to left (one whose first letters are
// Arabic or Hebrew) would put its leading blanks, the indent that keeps a
// value's continuation in its column, at its right end and the letters at
// the x where the line's label column starts. Right-to-left words keep their
// own order inside the line.
void textFrom(QPainter& p) { p.setLayoutDirection(Qt::LeftToRight); }

} // namespace

// Courier, Arial and Times names map to the metric-compatible Liberation fonts, and Fixedsys maps
// to the system fixed font. Any other name is used as a family as it stands. A size of 0 or less
// keeps the font's default size.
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

// Returns how far the laid-out lines reach beyond the font's own ascent and descent, in points,
// for example where a fallback font draws taller letters. At 10 pt, a line ascent of 1100 against
// the font's own 900 gives (1100 - 900) * 10 / 1000 = 2 points above. Empty text reaches nowhere.
TextReach textReachOf(const QFont& font, const QString& text) {
    if (text.isEmpty()) return {};
    // Measured at a large size without hinting, as shares of the size, so
    // that one measure serves every device and resolution.
    constexpr int Em = 1000;
    QFont f(font);
    f.setPixelSize(Em);
    f.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF own(f);
    QTextLayout layout(text, f);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    double ascent = own.ascent(), descent = own.descent();
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The huge width keeps all the text on one line, so only one line's reach is measured.
        line.setLineWidth(1.0e6);
        ascent = std::max(ascent, line.ascent());
        descent = std::max(descent, line.descent());
    }
    layout.endLayout();
    // A font sized in pixels is converted at 72/96, so 16 px counts as 12 pt.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
    return {(ascent - own.ascent()) * points / Em, (descent - own.descent()) * points / Em};
}

namespace {

// How many blanks a line begins with. They are set apart from the letters
// after them: run together with letters no font draws, the blanks too would
// be drawn as boxes, a bar over the column the line's indent keeps free.
int leadingBlanks(const QString& t) {
    int n = 0;
    while (n < t.size() && t[n] == QChar(' ')) ++n;
    return n;
}

// The width of a line as the painter draws it (drawLineText): its leading
// blanks in the font's own blank, then the rest with whatever fonts, or
// boxes, draw its letters.
double drawnWidth(const QFontMetricsF& fm, const QString& t) {
    const int lead = leadingBlanks(t);
    if (lead == 0) return fm.horizontalAdvance(t);
    // For "   ab", this is three widths of the font's blank plus the width of "ab" on its own.
    return lead * fm.horizontalAdvance(QChar(' ')) + fm.horizontalAdvance(t.mid(lead));
}

} // namespace

double textWidthOf(const PrintFont& font, const std::string& text) {
    const QString t = qtFromCp1252(text);
    if (t.isEmpty()) return 0;
    // At a large size without hinting, as a share of the size, as the reach.
    constexpr int Em = 1000;
    QFont f = mapFont(font.name, font.points, font.bold);
    // The point size is read before setPixelSize, because setting a pixel size replaces it. The
    // result is in points: 600 units at 1000 px in a 10 pt font gives 6 points.
    const double points = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 72.0 / 96.0;
    f.setPixelSize(Em);
    f.setHintingPreference(QFont::PreferNoHinting);
    return drawnWidth(QFontMetricsF(f), t) * points / Em;
}

TextReach textReachOf(const PrintFont& font, const std::string& text) {
    return textReachOf(mapFont(font.name, font.points, font.bold), qtFromCp1252(text));
}

std::vector<std::string> installedPrinters() {
    std::vector<std::string> names;
    for (const QString& n : QPrinterInfo::availablePrinterNames()) names.push_back(n.toStdString());
    return names;
}

std::string defaultPrinterName() { return QPrinterInfo::defaultPrinterName().toStdString(); }

// ---------------------------------------------------------------- painting

QtPainterSurface::QtPainterSurface() : font_(mapFont("Courier New", 10)) {}
QtPainterSurface::~QtPainterSurface() = default;

// Converts centimetres on the page into device pixels at the surface's resolution.
QPointF QtPainterSurface::at(double x, double y) const { return QPointF(x * pixelsPerCm(), y * pixelsPerCm()); }

void QtPainterSurface::setFont(const std::string& name, double points, bool bold) { font_ = mapFont(name, points, bold); }

// Measured with the device's own metrics and returned in centimetres, so layout widths match what
// drawLineText draws.
double QtPainterSurface::textWidth(const std::string& text) const {
    const QFontMetricsF fm(font_, device());
    return drawnWidth(fm, qtFromCp1252(text)) / pixelsPerCm();
}

double QtPainterSurface::averageCharWidth() const {
    const QFontMetricsF fm(font_, device());
    return fm.averageCharWidth() / pixelsPerCm();
}

double QtPainterSurface::lineHeight() const {
    const QFontMetricsF fm(font_, device());
    return fm.lineSpacing() / pixelsPerCm();
}

// Points become centimetres at 2.54/72, so a reach of 2 points is about 0.07 cm.
TextReach QtPainterSurface::textReach(const std::string& text) const {
    const TextReach r = textReachOf(font_, qtFromCp1252(text));
    constexpr double cmPerPoint = 2.54 / 72.0;
    return {r.above * cmPerPoint, r.below * cmPerPoint};
}

void QtPainterSurface::drawLineText(QPainter& p, double px, double y, const QString& t) {
    const QFontMetricsF fm(font_, device());
    // The baseline is set at y plus the extra reach above plus the ascent, so taller fallback
    // letters still start below y. The leading blanks become an offset rather than drawn text.
    const double above = textReachOf(font_, t).above * 2.54 / 72.0;
    const int lead = leadingBlanks(t);
    p.drawText(QPointF(px + lead * fm.horizontalAdvance(QChar(' ')), (y + above) * pixelsPerCm() + fm.ascent()),
               t.mid(lead));
}

void QtPainterSurface::printLine(const std::string& text) {
    // Calling painter first begins the document even when the line is empty.
    painter(); // the first output begins the document
    const double lineCm = lineHeightOf(text);
    // A line that would overrun the page starts a new page, but not at the top of a page. That way
    // a line taller than a page is still printed instead of breaking again and again.
    if (y_ > 0 && y_ + lineCm > pageHeight()) newPage();
    const QString t = qtFromCp1252(text);
    if (!t.isEmpty()) {
        QPainter& p = painter();
        textFrom(p);
        p.setFont(font_);
        p.setPen(Qt::black);
        drawLineText(p, x_ * pixelsPerCm(), y_, t);
    }
    // Like a print statement, the line ends back at the left edge, one line further down. An empty
    // line only moves the position down.
    x_ = 0;
    y_ += lineCm;
}

void QtPainterSurface::drawText(double x, double y, const std::string& text, TextAlign align, std::uint32_t colour) {
    QPainter& p = painter();
    const QString t = qtFromCp1252(text);
    if (t.isEmpty()) return;
    textFrom(p);
    p.setFont(font_);
    p.setPen(rgb(colour));
    const QFontMetricsF fm(font_, device());
    double px = x * pixelsPerCm();
    const double w = drawnWidth(fm, t);
    // Right makes the text end at x, and Centre centres it on x. drawText leaves x_ and y_
    // unchanged.
    if (align == TextAlign::Right) px -= w;
    else if (align == TextAlign::Centre) px -= w / 2;
    drawLineText(p, px, y, t);
}

void QtPainterSurface::drawLine(double x1, double y1, double x2, double y2, std::uint32_t colour) {
    QPainter& p = painter();
    QPen pen(rgb(colour));
    // The pen is penDots_ hundredths of a centimetre wide. A value of 3 at 1200 dpi gives 0.03 *
    // 472.4, about 14 px.
    pen.setWidthF(penDots_ * 0.01 * pixelsPerCm());
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    p.drawLine(at(x1, y1), at(x2, y2));
    // The position moves to the line's end, so the next printLine starts where the line stopped.
    x_ = x2;
    y_ = y2;
}

void QtPainterSurface::drawRect(double x1, double y1, double x2, double y2, std::uint32_t colour) {
    QPainter& p = painter();
    QPen pen(rgb(colour));
    pen.setWidthF(penDots_ * 0.01 * pixelsPerCm());
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // normalized lets the two corners be given in either order.
    p.drawRect(QRectF(at(x1, y1), at(x2, y2)).normalized());
}

void QtPainterSurface::drawCircle(double x, double y, double radius, std::uint32_t colour) {
    QPainter& p = painter();
    QPen pen(rgb(colour));
    pen.setWidthF(penDots_ * 0.01 * pixelsPerCm());
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(at(x, y), radius * pixelsPerCm(), radius * pixelsPerCm());
}

void QtPainterSurface::drawImage(double x, double y, double widthCm, double heightCm, const std::uint32_t* pixels,
                                 int pixelWidth, int pixelHeight) {
    if (!pixels || pixelWidth <= 0 || pixelHeight <= 0) return;
    // The pixels are read as 32-bit ARGB rows, each pixelWidth * 4 bytes long. The image wraps the
    // caller's buffer without copying it, and uses it only within this call.
    const QImage image(reinterpret_cast<const uchar*>(pixels), pixelWidth, pixelHeight, pixelWidth * 4,
                       QImage::Format_ARGB32);
    painter().drawImage(QRectF(at(x, y), at(x + widthCm, y + heightCm)), image);
}

void QtPainterSurface::drawWatermark(const std::string& text, std::uint32_t colour) {
    QPainter& p = painter();
    const QString t = qtFromCp1252(text);
    if (t.isEmpty()) return;
    // save and restore keep the big rotated font, the pen and the transform from affecting later
    // drawing.
    p.save();
    QFont f = mapFont("Arial", 60, true);
    p.setFont(f);
    p.setPen(rgb(colour));
    const QPointF centre = at(pageWidth() / 2, pageHeight() / 2);
    p.translate(centre);
    p.rotate(-45);
    const QFontMetricsF fm(f, device());
    // The text is centred on the page centre, with its baseline half the ascent below that point,
    // and drawn along the rotated 45-degree line.
    p.drawText(QPointF(-fm.horizontalAdvance(t) / 2, fm.ascent() / 2), t);
    p.restore();
}

// ---------------------------------------------------------------- printer

QtPrintSurface::QtPrintSurface(const std::string& outputPdf) {
    if (!outputPdf.empty()) {
        setUpPdf(outputPdf);
    } else {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        // With no default printer, the QPrinter keeps whatever printer it chose for itself.
        if (!info.isNull()) printer_->setPrinterName(info.printerName());
    }
}

QtPrintSurface::QtPrintSurface(const std::string& printerName, const std::string& pdfFile, const FileFaultHook* faults)
    : faults_(faults) {
    if (!pdfFile.empty()) {
        setUpPdf(pdfFile);
    } else {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        const QPrinterInfo info =
            printerName.empty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(QString::fromStdString(printerName));
        if (!info.isNull()) printer_->setPrinterName(info.printerName());
    }
}

void QtPrintSurface::setUpPdf(const std::string& pdf) {
    // The PDF is written to a memory buffer, and the file on disk is only written at endDoc. A
    // failed or aborted job therefore leaves any earlier file as it was.
    pdfFile_ = pdf;
    pdfBytes_ = std::make_unique<QByteArray>();
    pdfBuffer_ = std::make_unique<QBuffer>(pdfBytes_.get());
    pdfBuffer_->open(QIODevice::WriteOnly);
    pdf_ = std::make_unique<QPdfWriter>(pdfBuffer_.get());
    pdf_->setResolution(PdfDotsPerInch);
    // QPageLayout takes millimetres, so each margin is 6.35 mm.
    pdf_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                    QMarginsF(PdfMarginCm * 10, PdfMarginCm * 10, PdfMarginCm * 10, PdfMarginCm * 10),
                                    QPageLayout::Millimeter));
}

QtPrintSurface::~QtPrintSurface() {
    // A job that was never ended still has its painter closed before the device goes away.
    if (painter_ && painter_->isActive()) painter_->end();
}

QPagedPaintDevice& QtPrintSurface::paged() const {
    if (pdf_) return *pdf_;
    return *printer_;
}
int QtPrintSurface::resolution() const { return pdf_ ? pdf_->resolution() : printer_->resolution(); }

double QtPrintSurface::pixelsPerCm() const { return resolution() / 2.54; }
const QPaintDevice* QtPrintSurface::device() const { return &paged(); }

double QtPrintSurface::pageWidth() const {
    // The page size is the printable area, not the whole sheet, converted from device pixels to
    // centimetres.
    return paged().pageLayout().paintRectPixels(resolution()).width() / pixelsPerCm();
}

double QtPrintSurface::pageHeight() const {
    return paged().pageLayout().paintRectPixels(resolution()).height() / pixelsPerCm();
}

// The offset of the printable area from the sheet's corner, in centimetres (millimetres divided by
// 10).
double QtPrintSurface::originX() const { return paged().pageLayout().paintRect(QPageLayout::Millimeter).left() / 10.0; }
double QtPrintSurface::originY() const { return paged().pageLayout().paintRect(QPageLayout::Millimeter).top() / 10.0; }

QPainter& QtPrintSurface::painter() {
    if (painter_) return *painter_;
    // painter_ is only stored after begin succeeds, so a job that fails to start throws again on
    // the next output rather than drawing with an inactive painter.
    if (printer_ && !printer_->isValid()) throw QorError(482, "QOR.Printer", "Printer error: no printer is installed");
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(&paged()))
        throw QorError(482, "QOR.Printer", "Printer error: the print job could not be started");
    painter_ = std::move(painter);
    painter_->setFont(font_);
    painter_->setRenderHint(QPainter::Antialiasing);
    return *painter_;
}

void QtPrintSurface::setLandscape(bool landscape) {
    paged().setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void QtPrintSurface::newPage() {
    // Calling painter here means a page break given as the first output still begins the job.
    painter();
    if (!paged().newPage()) throw QorError(482, "QOR.Printer", "Printer error: cannot start a new page");
    x_ = 0;
    y_ = 0;
}

void QtPrintSurface::endDoc() {
    x_ = 0;
    y_ = 0;
    // Without any output, nothing is printed and no PDF file is written.
    if (!painter_) return;
    const bool ended = painter_->end();
    painter_.reset();
    if (!pdf_) {
        if (!ended) throw QorError(482, "QOR.Printer", "Printer error: the print job could not be finished");
        return;
    }
    if (!ended) throw QorError(482, "QOR.Printer", "The PDF document could not be finished: " + pdfFile_ + " is unchanged");
    // The bytes are copied out and the buffer emptied before writing. writeFileAtomically then
    // replaces the file as a whole, and a failure is raised with the failure's own code and the
    // file's name.
    const std::string bytes(pdfBytes_->constData(), std::size_t(pdfBytes_->size()));
    pdfBytes_->clear();
    FileFailure f;
    if (!writeFileAtomically(faults_, pdfFile_, bytes, f))
        throw QorError(f.code, "QOR.Printer", notWrittenText("PDF file", pdfFile_, f));
}

void QtPrintSurface::abortDoc() {
    if (!painter_) return;
    // A printer job is cancelled, not finished.
    if (printer_) printer_->abort();
    painter_->end();
    painter_.reset();
    // A PDF is only in memory until the end: dropping it leaves any older
    // file of that name as it was.
    if (pdfBytes_) pdfBytes_->clear();
    x_ = 0;
    y_ = 0;
}

// ---------------------------------------------------------------- page images

QtImageSurface::QtImageSurface(double dotsPerInch) : dpi_(dotsPerInch) {}

QtImageSurface::~QtImageSurface() {
    if (painter_ && painter_->isActive()) painter_->end();
}

// 21 - 2 * 0.635 gives 19.73 cm wide in portrait, and 28.43 cm in height.
double QtImageSurface::pageWidth() const { return (landscape_ ? A4HeightCm : A4WidthCm) - 2 * PdfMarginCm; }
double QtImageSurface::pageHeight() const { return (landscape_ ? A4WidthCm : A4HeightCm) - 2 * PdfMarginCm; }
double QtImageSurface::originX() const { return PdfMarginCm; }
double QtImageSurface::originY() const { return PdfMarginCm; }

// Null until the first page exists. Measurement before any output therefore uses no device.
const QPaintDevice* QtImageSurface::device() const { return pages.empty() ? nullptr : &pages.back(); }

void QtImageSurface::startPage() {
    // The previous page's painter is ended before a new image is added and painted on.
    if (painter_) painter_->end();
    const double ppcm = pixelsPerCm();
    const double w = (landscape_ ? A4HeightCm : A4WidthCm) * ppcm, h = (landscape_ ? A4WidthCm : A4HeightCm) * ppcm;
    // The size is rounded to whole pixels: at 96 dpi, 21 cm * 37.8 px/cm gives 793.7, which
    // becomes 794.
    QImage img(int(w + 0.5), int(h + 0.5), QImage::Format_RGB32);
    // The dots-per-metre values record the resolution in the image, for example 3780 at 96 dpi.
    img.setDotsPerMeterX(int(ppcm * 100 + 0.5));
    img.setDotsPerMeterY(int(ppcm * 100 + 0.5));
    img.fill(Qt::white);
    pages.push_back(img);
    painter_ = std::make_unique<QPainter>(&pages.back());
    painter_->setRenderHint(QPainter::Antialiasing);
    painter_->setRenderHint(QPainter::TextAntialiasing);
    // Positions are of the printable area.
    painter_->translate(PdfMarginCm * ppcm, PdfMarginCm * ppcm);
}

QPainter& QtImageSurface::painter() {
    if (!painter_) startPage();
    return *painter_;
}

void QtImageSurface::setLandscape(bool landscape) {
    // Only pages started afterwards take the new orientation; a page already begun keeps its size.
    landscape_ = landscape;
}

void QtImageSurface::newPage() {
    // If nothing has been drawn yet, a first page is started before the new one. A page break
    // before any output therefore leaves a blank first page, as on a printer.
    if (!painter_) startPage();
    startPage();
    x_ = 0;
    y_ = 0;
}

void QtImageSurface::abortDoc() {
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
    // Every page drawn so far is dropped.
    pages.clear();
}

void QtImageSurface::endDoc() {
    // The finished pages stay in pages for the caller to read.
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
}

} // namespace qor
