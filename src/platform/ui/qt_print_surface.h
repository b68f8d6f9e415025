// The printer surface on Qt PrintSupport: the default printer, or a PDF file
// when an output file is named (the PDF printer of the program).
#pragma once
#include <QFont>
#include <memory>
#include <string>

#include "platform/print_surface.h"

class QPainter;
class QPrinter;

namespace qor {

// The font the program's font names stand for here: "Courier New" and
// "Arial" are the metric-compatible Liberation Mono and Liberation Sans,
// "Fixedsys" is the system's fixed font.
QFont mapFont(const std::string& name, double points, bool bold = false);

// Where print jobs go when the program's printer is its PDF printer: a PDF
// file of this name. Empty (the start value) sends them to the default
// printer.
void setPrintOutputFile(const std::string& path);
std::string printOutputFile();

class QtPrintSurface final : public PrintSurface {
public:
    // outputPdf empty: the default printer; else the PDF file to write.
    explicit QtPrintSurface(const std::string& outputPdf = printOutputFile());
    ~QtPrintSurface() override;

    void setFont(const std::string& name, double points, bool bold = false) override;
    double currentX() const override { return x_; }
    double currentY() const override { return y_; }
    void setCurrentX(double cm) override { x_ = cm; }
    void setCurrentY(double cm) override { y_ = cm; }
    // Throws QorError when no printer can be opened.
    void printLine(const std::string& text) override;
    void newPage() override;
    void endDoc() override;
    double pageWidth() const override;
    double pageHeight() const override;

private:
    void begin();
    double pixelsPerCm() const;

    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    QFont font_;
    double x_ = 0, y_ = 0;
};

} // namespace qor
