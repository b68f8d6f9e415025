// The printer surface on Qt PrintSupport: a printer by name (the default
// printer when none is named), or a PDF file; and page images for previews.
#pragma once
#include <QFont>
#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_write.h"
#include "platform/print_engine.h"
#include "platform/print_surface.h"

class QBuffer;
class QByteArray;
class QPagedPaintDevice;
class QPainter;
class QPaintDevice;
class QPdfWriter;
class QPrinter;

namespace qor {

// The font the program's font names stand for here: "Courier New" and
// "Arial" are the metric-compatible Liberation Mono and Liberation Sans,
// "Fixedsys" is the system's fixed font.
QFont mapFont(const std::string& name, double points, bool bold = false);

// What the fonts that draw text reach beyond the line of font, points: the
// fallback fonts Qt takes for the letters font lacks, measured as the PDF
// files and printers draw them. Every printed line's height and base line
// come from it (the surfaces here and the program's print host for the
// engine's layout).
TextReach textReachOf(const QFont& font, const QString& text);
TextReach textReachOf(const PrintFont& font, const std::string& text);
// The width of a text in a report font as the printer surfaces draw it
// (letters no font draws as boxes), points, the same on every device.
double textWidthOf(const PrintFont& font, const std::string& text);

// The installed printers by name, in the system's order, and the default.
std::vector<std::string> installedPrinters();
std::string defaultPrinterName();

// Painting shared by the printer and the page images: positions in cm of the
// printable area, converted with the device's resolution.
class QtPainterSurface : public PrintSurface {
public:
    ~QtPainterSurface() override;

    void setFont(const std::string& name, double points, bool bold = false) override;
    double currentX() const override { return x_; }
    double currentY() const override { return y_; }
    void setCurrentX(double cm) override { x_ = cm; }
    void setCurrentY(double cm) override { y_ = cm; }
    // Throws QorError when the printer or file cannot be opened.
    void printLine(const std::string& text) override;
    void drawText(double x, double y, const std::string& text, TextAlign align = TextAlign::Left,
                  std::uint32_t colour = 0) override;
    void drawLine(double x1, double y1, double x2, double y2, std::uint32_t colour = 0) override;
    void drawRect(double x1, double y1, double x2, double y2, std::uint32_t colour = 0) override;
    void drawCircle(double x, double y, double radius, std::uint32_t colour = 0) override;
    void drawImage(double x, double y, double widthCm, double heightCm, const std::uint32_t* pixels, int pixelWidth,
                   int pixelHeight) override;
    void setPenWidth(double dots) override { penDots_ = dots > 0 ? dots : 1; }
    void drawWatermark(const std::string& text, std::uint32_t colour) override;
    double textWidth(const std::string& text) const override;
    double averageCharWidth() const override;
    double lineHeight() const override;
    TextReach textReach(const std::string& text) const override;

protected:
    QtPainterSurface();
    // The painter on the current page, beginning the document when needed.
    virtual QPainter& painter() = 0;
    virtual const QPaintDevice* device() const = 0;
    virtual double pixelsPerCm() const = 0;
    QPointF at(double x, double y) const;
    // Draws t with the top of its line at y (device pixels from the x of
    // its left end): its base line below the font's ascent by what the
    // fonts that draw it reach above that.
    void drawLineText(QPainter& p, double px, double y, const QString& t);

    QFont font_;
    double x_ = 0, y_ = 0;
    double penDots_ = 1;
};

// A PDF file is made in memory and written whole at the end of the document
// (temporary file, then the rename), so a failed or abandoned document never
// replaces an older file of that name; endDoc throws the write's failure.
class QtPrintSurface final : public QtPainterSurface {
public:
    // outputPdf empty: the default printer; else the PDF file to write.
    explicit QtPrintSurface(const std::string& outputPdf);
    // A printer by its name (empty: the default printer) or, when pdfFile is
    // given, a PDF file. faults: the session's test faults for the write.
    QtPrintSurface(const std::string& printerName, const std::string& pdfFile, const FileFaultHook* faults = nullptr);
    ~QtPrintSurface() override;

    void setLandscape(bool landscape) override;
    void newPage() override;
    void endDoc() override;
    void abortDoc() override;
    double pageWidth() const override;
    double pageHeight() const override;
    double originX() const override;
    double originY() const override;

private:
    QPainter& painter() override;
    const QPaintDevice* device() const override;
    double pixelsPerCm() const override;
    QPagedPaintDevice& paged() const;
    int resolution() const;
    void setUpPdf(const std::string& pdf);

    std::unique_ptr<QPrinter> printer_; // a printer; none for a PDF file
    std::unique_ptr<QByteArray> pdfBytes_;
    std::unique_ptr<QBuffer> pdfBuffer_;
    std::unique_ptr<QPdfWriter> pdf_;
    std::string pdfFile_;
    const FileFaultHook* faults_ = nullptr;
    std::unique_ptr<QPainter> painter_;
};

// Pages painted on images (a preview): A4 with the printable area of the
// PDF printer, at the given resolution.
class QtImageSurface final : public QtPainterSurface {
public:
    explicit QtImageSurface(double dotsPerInch = 96);
    ~QtImageSurface() override;

    std::vector<QImage> pages;

    void setLandscape(bool landscape) override;
    void newPage() override;
    void endDoc() override;
    void abortDoc() override;
    double pageWidth() const override;
    double pageHeight() const override;
    double originX() const override;
    double originY() const override;

private:
    QPainter& painter() override;
    const QPaintDevice* device() const override;
    double pixelsPerCm() const override { return dpi_ / 2.54; }
    void startPage();

    double dpi_;
    bool landscape_ = false;
    std::unique_ptr<QPainter> painter_;
};

} // namespace qor
