// A printer page surface: lengths in centimetres from the top-left corner of
// the printable area, a current font and a current position, text printed a
// line at a time, new page and end of document. The first printed line
// starts the document. The Qt surface (platform/ui) prints on the default
// printer or into a PDF file; the recording surface keeps what was printed,
// page by page, for tests.
#pragma once
#include <string>
#include <vector>

namespace qor {

class PrintSurface {
public:
    virtual ~PrintSurface() = default;
    // Font for the text that follows: a font name as the program writes it
    // ("Courier New", "Arial"), size in points.
    virtual void setFont(const std::string& name, double points, bool bold = false) = 0;
    virtual double currentX() const = 0;
    virtual double currentY() const = 0;
    virtual void setCurrentX(double cm) = 0;
    virtual void setCurrentY(double cm) = 0;
    // Prints Windows-1252 text at the current position and moves to the left
    // edge of the next line (a new page when the page is full).
    virtual void printLine(const std::string& text) = 0;
    virtual void newPage() = 0;
    // Ends the document, so the pages go to the printer or file.
    virtual void endDoc() = 0;
    virtual double pageWidth() const = 0;  // cm
    virtual double pageHeight() const = 0; // cm
};

// Keeps every printed line by page; no page fills up by itself.
class RecordingPrintSurface final : public PrintSurface {
public:
    struct Font {
        std::string name;
        double points = 0;
        bool bold = false;
    };
    std::vector<std::vector<std::string>> pages; // lines of each page begun
    Font font;
    int endDocCount = 0;
    double lineHeight = 0.5; // cm per printed line

    void setFont(const std::string& name, double points, bool bold = false) override;
    double currentX() const override { return x_; }
    double currentY() const override { return y_; }
    void setCurrentX(double cm) override { x_ = cm; }
    void setCurrentY(double cm) override { y_ = cm; }
    void printLine(const std::string& text) override;
    void newPage() override;
    void endDoc() override;
    double pageWidth() const override { return 19.0; }
    double pageHeight() const override { return 27.7; }

    // All lines of all pages in order.
    std::vector<std::string> allLines() const;

private:
    double x_ = 0, y_ = 0;
    bool open_ = false;
};

} // namespace qor
