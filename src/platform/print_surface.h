// A printer page surface: lengths in centimetres from the top-left corner of
// the printable area, a current font and a current position, text printed a
// line at a time or placed at a point, lines, boxes and circles, new page and
// end of document. The first output starts the document. The Qt surface
// (platform/ui) prints on a printer, into a PDF file or onto page images; the
// recording surface keeps what was printed, page by page, for tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qor {

// Where a placed text stands against its x: left edge, right edge or centre.
enum class TextAlign { Left = 0, Right = 1, Centre = 2 };

// How far the fonts that draw a text reach beyond the line of the font it is
// set in: above that font's ascent and below its descent (never less than
// 0). A letter the font lacks is drawn in a fallback font, which may stand
// higher or lower (Japanese in a CJK font, Arabic beside a Latin font); a
// printed line must be that much higher, its text that much lower, or it
// runs into the lines beside it.
struct TextReach {
    double above = 0, below = 0;
};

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
    // edge of the next line, lineHeightOf(text) below (a new page when the
    // page is full).
    virtual void printLine(const std::string& text) = 0;
    // Places Windows-1252 text with the top of its line at y, aligned on x,
    // in the current font and the given colour (RGB, red in the low byte);
    // its base line lies below the font's ascent by what the fonts that draw
    // it reach above that (textReach). The current position does not move. A surface that only prints lines
    // prints the text as a line from (x, y).
    virtual void drawText(double x, double y, const std::string& text, TextAlign align = TextAlign::Left,
                          std::uint32_t colour = 0) {
        const double cx = currentX(), cy = currentY();
        setCurrentX(x);
        setCurrentY(y);
        printLine(text);
        setCurrentX(cx);
        setCurrentY(cy);
    }
    // A straight line in the current pen; the current position moves to its
    // end, so the next line can go on from there. The shapes are drawn by
    // surfaces that draw; a surface that only prints lines leaves them out.
    virtual void drawLine(double x1, double y1, double x2, double y2, std::uint32_t colour = 0) {
        setCurrentX(x2);
        setCurrentY(y2);
    }
    virtual void drawRect(double x1, double y1, double x2, double y2, std::uint32_t colour = 0) {}
    virtual void drawCircle(double x, double y, double radius, std::uint32_t colour = 0) {}
    // A picture (pixels 0xAARRGGBB, row by row) into the box from (x, y) of
    // the given size in cm; a surface that only prints lines leaves it out.
    virtual void drawImage(double x, double y, double widthCm, double heightCm, const std::uint32_t* pixels,
                           int pixelWidth, int pixelHeight) {}
    // Pen width of lines in printer dots (1 the thinnest line).
    virtual void setPenWidth(double dots) {}
    // A text set across the current page, faint, behind what it holds.
    virtual void drawWatermark(const std::string& text, std::uint32_t colour) {}
    // Orientation of the pages begun from now on (the current page too while
    // nothing is on it).
    virtual void setLandscape(bool landscape) {}
    virtual void newPage() = 0;
    // Ends the document, so the pages go to the printer or file.
    virtual void endDoc() = 0;
    // Throws the document away: nothing of it reaches the printer or file
    // (a PDF file begun is removed). The caller ends the document after it.
    virtual void abortDoc() {}
    virtual double pageWidth() const = 0;  // cm, printable area
    virtual double pageHeight() const = 0; // cm, printable area
    // Where the printable area starts on the paper, cm from the paper's
    // left and top edges.
    virtual double originX() const { return 0; }
    virtual double originY() const { return 0; }
    // Measures of the current font, cm.
    virtual double averageCharWidth() const { return 0.2; }
    virtual double textWidth(const std::string& text) const { return double(text.size()) * averageCharWidth(); }
    virtual double lineHeight() const { return 0.5; }
    // What the fonts that draw text in the current font reach beyond its
    // line, cm. A surface that draws no letters has none.
    virtual TextReach textReach(const std::string& text) const { return {}; }
    // The height of a printed line of text in the current font: the font's
    // line and what the fonts that draw the text reach beyond it. Every
    // layout of printed lines measures a line by it.
    double lineHeightOf(const std::string& text) const {
        const TextReach r = textReach(text);
        return lineHeight() + r.above + r.below;
    }
};

// Passes everything on to another surface: the base of surfaces that add a
// step of their own (an action at the end of the document), and of test
// printers whose pages the test keeps after the printout released them.
class ForwardingPrintSurface : public PrintSurface {
public:
    explicit ForwardingPrintSurface(PrintSurface& to) : to_(to) {}
    void setFont(const std::string& name, double points, bool bold = false) override { to_.setFont(name, points, bold); }
    double currentX() const override { return to_.currentX(); }
    double currentY() const override { return to_.currentY(); }
    void setCurrentX(double cm) override { to_.setCurrentX(cm); }
    void setCurrentY(double cm) override { to_.setCurrentY(cm); }
    void printLine(const std::string& text) override { to_.printLine(text); }
    void drawText(double x, double y, const std::string& text, TextAlign align = TextAlign::Left,
                  std::uint32_t colour = 0) override {
        to_.drawText(x, y, text, align, colour);
    }
    void drawLine(double x1, double y1, double x2, double y2, std::uint32_t colour = 0) override {
        to_.drawLine(x1, y1, x2, y2, colour);
    }
    void drawRect(double x1, double y1, double x2, double y2, std::uint32_t colour = 0) override {
        to_.drawRect(x1, y1, x2, y2, colour);
    }
    void drawCircle(double x, double y, double radius, std::uint32_t colour = 0) override {
        to_.drawCircle(x, y, radius, colour);
    }
    void drawImage(double x, double y, double widthCm, double heightCm, const std::uint32_t* pixels, int pixelWidth,
                   int pixelHeight) override {
        to_.drawImage(x, y, widthCm, heightCm, pixels, pixelWidth, pixelHeight);
    }
    void setPenWidth(double dots) override { to_.setPenWidth(dots); }
    void drawWatermark(const std::string& text, std::uint32_t colour) override { to_.drawWatermark(text, colour); }
    void setLandscape(bool landscape) override { to_.setLandscape(landscape); }
    void newPage() override { to_.newPage(); }
    void endDoc() override { to_.endDoc(); }
    void abortDoc() override { to_.abortDoc(); }
    double pageWidth() const override { return to_.pageWidth(); }
    double pageHeight() const override { return to_.pageHeight(); }
    double originX() const override { return to_.originX(); }
    double originY() const override { return to_.originY(); }
    double averageCharWidth() const override { return to_.averageCharWidth(); }
    double textWidth(const std::string& text) const override { return to_.textWidth(text); }
    double lineHeight() const override { return to_.lineHeight(); }
    TextReach textReach(const std::string& text) const override { return to_.textReach(text); }

private:
    PrintSurface& to_;
};

// Keeps every printed text and drawn shape by page; no page fills up by
// itself. Its font measures are those of a fixed-pitch font (a character 0.6
// of the size wide, a line 1.2 of the size high), so tests can work out
// positions by hand.
class RecordingPrintSurface final : public PrintSurface {
public:
    struct Font {
        std::string name;
        double points = 0;
        bool bold = false;
    };
    enum class Kind { Text, Line, Rect, Circle, Watermark, Image };
    struct Item {
        Kind kind = Kind::Text;
        double x = 0, y = 0, x2 = 0, y2 = 0; // text: its point; circle: centre and radius in x2; image: size
        int pixelWidth = 0, pixelHeight = 0;  // image
        std::string text;
        TextAlign align = TextAlign::Left;
        Font font;
        double penWidth = 1;
        std::uint32_t colour = 0;
    };
    // Texts of each page begun, printed lines and placed texts in order.
    std::vector<std::vector<std::string>> pages;
    // Everything put on each page, with its place.
    std::vector<std::vector<Item>> items;
    std::vector<bool> landscape; // of each page
    Font font;
    double penWidth = 1;
    int endDocCount = 0;
    int abortCount = 0; // documents thrown away (their pages stay here for the test)
    double lineHeightCm = 0.5; // cm per printed line of printLine
    double widthCm = 19.0, heightCm = 27.7;

    void setFont(const std::string& name, double points, bool bold = false) override;
    double currentX() const override { return x_; }
    double currentY() const override { return y_; }
    void setCurrentX(double cm) override { x_ = cm; }
    void setCurrentY(double cm) override { y_ = cm; }
    void printLine(const std::string& text) override;
    void drawText(double x, double y, const std::string& text, TextAlign align = TextAlign::Left,
                  std::uint32_t colour = 0) override;
    void drawLine(double x1, double y1, double x2, double y2, std::uint32_t colour = 0) override;
    void drawRect(double x1, double y1, double x2, double y2, std::uint32_t colour = 0) override;
    void drawCircle(double x, double y, double radius, std::uint32_t colour = 0) override;
    void drawImage(double x, double y, double widthCm, double heightCm, const std::uint32_t* pixels, int pixelWidth,
                   int pixelHeight) override;
    void setPenWidth(double dots) override { penWidth = dots; }
    void drawWatermark(const std::string& text, std::uint32_t colour) override;
    void setLandscape(bool on) override;
    void newPage() override;
    void endDoc() override;
    void abortDoc() override { ++abortCount; }
    double pageWidth() const override { return landscape_ ? heightCm : widthCm; }
    double pageHeight() const override { return landscape_ ? widthCm : heightCm; }
    double textWidth(const std::string& text) const override { return double(text.size()) * averageCharWidth(); }
    double averageCharWidth() const override { return font.points * 0.6 / 72.0 * 2.54; }
    double lineHeight() const override { return font.points * 1.2 / 72.0 * 2.54; }

    // All texts of all pages in order.
    std::vector<std::string> allLines() const;
    // The items of one kind on a page (0-based).
    std::vector<Item> itemsOf(std::size_t page, Kind kind) const;

private:
    void ensurePage();
    Item& add(Kind kind);
    double x_ = 0, y_ = 0;
    bool open_ = false;
    bool landscape_ = false;
};

} // namespace qor
