// The print and preview engine: the reports (summary, project data, full
// report, result grids, self-test) lay out a paged document through it, and
// it hands the finished document to the print host for preview, printing or
// PDF. It stands in for the outside print component the reports were
// written against, so its operations keep that component's names and
// arguments.
//
// Units: every position and length is in twips (1/1440 inch, 567 to the
// cm), measured from the top-left corner of the paper, y growing down.
//
// Page: the paper (A4), less the six measures of SetPageLayout:
//   left margin, right margin, top margin, bottom margin, header height,
//   footer height.
// A margin is at least a quarter inch, the edge printers leave unprinted.
// The header band runs from the top margin down by the header height, the
// footer band ends at the bottom margin, and the body ("inside") fills the
// space between them: GetPageBottom is its lowest y, GetCurrentX at the
// start of a line its left edge, GetRightX its right edge.
//
// Sections: SelectSection("header" | "footer" | "inside"). What is put into
// the header and footer is repeated on every page that follows (a page
// takes the header and footer in force when its first body output arrives),
// with "<pg>" replaced by the page's number. Selecting "header" or "footer"
// empties that section and starts its current position at the band's top
// left; selecting "inside" returns to where the body left off.
//
// Text: PrintText and PrintTextAt put one line (a text with line breaks puts
// several) with the top of the line at y. A text may begin with a tag:
//   "<rr>" the left-hand part of a line: flush with the left edge;
//   "<rl>" the right-hand part: flush with the right edge;
//   "<ce>" centred between the edges;
// several tagged parts printed at one y share the line. "<pg>" anywhere in a
// text becomes the page number. After a text the current y is the line below
// it (GetNextLineY) and the current x the line start.
// The height of a line is the font size x 1.2 (x the line spacing percentage
// in spacing mode 1), so layout is the same on every printer, and what the
// fonts that draw its text reach beyond the named font's line (a letter the
// font lacks is drawn in a fallback font, which may stand higher or lower),
// as the presenter measures it: the text stands that much lower in its
// line, the next line that much further down. Texts side by side on a line
// (the cells of a table row, the parts of PrintLineParts) share its height
// and their base line. A text wider
// than the room it has (from its x to the right edge when flush left, the
// width between the edges when centred) goes on over the next lines, broken
// at blanks, aligned as its first line: nothing runs off the page. Widths are
// those of the fonts the names stand for ("Courier New" fixed pitch, others
// as "Arial"), or what the presenter measures as drawn where that is wider
// (letters no installed font draws are drawn as boxes, a blank among them
// too).
//
// Tables: AddTableRow(cells, formats ...) puts one row at the current y,
// cells side by side from the line start; a cell text wider than its cell
// goes on over more lines of the row. A format is "a w;g" or
// "a w;g;color=c": alignment letter a ("l" left, "r" right, "c" centre), w
// the cell's width, g the gap after it, c the text colour (RGB, red in the
// low byte, as a decimal number). A cell without a format of its own takes
// the last one. A row that would reach below the page bottom goes to a new
// page; the table's header rows (rows added with header = true) are printed
// again at the top of that page first, in the font they were added in.
//
// Body text and table rows never run below the page bottom: output that
// would starts a new page. NewPage starts one on request. The body of a page
// starts at the top of its band, or below the header where the header holds
// more than its band.
//
// Errors: an operation given a value it cannot use (an unknown section, a
// measure that is not a number and unit, a column format it cannot read)
// throws QorError; the calling report's trap handles it.
//
// Order of use: construct, SetOutputFile, SetPageLayout, header, footer,
// body, SetFinishValueA..D, ShowDocument. Take() gives the finished document
// without showing it (tests, direct PDF output).
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/print_surface.h"

namespace qor {

// What a failing engine operation throws; what() is the description.
class PrintEngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};


// One side part of a line for PrintEngine::PrintLineParts. pathFrom, where
// given, is where a file path begins in the text (a label before it).
struct PrintLinePart {
    PrintLinePart(std::string text = std::string(), std::size_t pathFrom = std::string::npos)
        : text(std::move(text)), pathFrom(pathFrom) {}
    std::string text;
    std::size_t pathFrom;
};

inline constexpr int TwipsPerCm = 567;
inline constexpr int TwipsPerPoint = 20;

struct PrintFont {
    std::string name = "Arial"; // as the program names fonts ("Arial", "Courier New")
    double points = 10;
    bool bold = false;
};

// One thing placed on a page.
struct PrintItem {
    enum class Kind { Text, Line };
    Kind kind = Kind::Text;
    // Text: x is where it is aligned (see align), y the top of its line;
    // Line: from (x, y) to (x2, y2).
    int x = 0, y = 0, x2 = 0, y2 = 0;
    int align = 0; // text: 0 left edge at x, 1 right edge at x, 2 centred on x
    std::string text; // Windows-1252; "<pg>" already replaced on finished pages
    PrintFont font;
    std::uint32_t colour = 0; // RGB, red in the low byte
    int lineWidth = 0;        // line: twips (0 the thinnest line)
};

struct PrintPage {
    int number = 1; // from 1
    bool landscape = false;
    int width = 0, height = 0; // paper, twips, as turned
    std::vector<PrintItem> items; // header, footer and body items, in drawing order
};

// A finished document: what the host shows, prints or writes as PDF.
struct PrintDocument {
    std::vector<PrintPage> pages;
    std::string outputFile; // the PDF file name the report gave (SetOutputFile)
    std::string watermark;  // "" none
    std::uint32_t watermarkColour = 0;

    // The texts of one page (0-based) or of all pages, in drawing order.
    std::vector<std::string> texts(std::size_t page) const;
    std::vector<std::string> allTexts() const;
    // The texts placed at one y on a page, left to right as placed.
    std::vector<const PrintItem*> itemsAt(std::size_t page, int y) const;
};

// Draws a finished document onto a printer surface, one page of the
// document to one page of the surface (the surface's printable area is
// offset on the paper by its origin). Ends nothing: the caller ends the
// surface's document.
void renderDocument(const PrintDocument& doc, PrintSurface& surface);

// Where finished documents go: the program's print host (Qt: a preview
// window with print and PDF), or a test's recorder.
class DocumentPresenter {
public:
    virtual ~DocumentPresenter() = default;
    // mode and wait as ShowDocument passed them.
    virtual void showDocument(const PrintDocument& doc, int mode, bool wait) = 0;
    // What the fonts that draw text in font reach beyond its line, points,
    // where the document is drawn; a presenter that draws no letters has
    // none.
    virtual TextReach textReach(const PrintFont& font, const std::string& text) const { return {}; }
    // The width of text in font as drawn where the document is drawn,
    // points (letters no font draws take the boxes drawn for them); 0 where
    // the presenter draws no letters.
    virtual double textWidth(const PrintFont& font, const std::string& text) const { return 0; }
};

class PrintEngine {
public:
    // The presenter receives the document at ShowDocument; nullptr keeps it
    // for Take().
    explicit PrintEngine(DocumentPresenter* presenter = nullptr);

    // Page set-up: six measures ("2.0 cm", "15 mm", "1 in", "1440" twips) in
    // the order left, right, top, bottom, header height, footer height, and
    // the paper code (9 = A4, the only paper; others print on A4).
    // SetPageLayout applies to the current page and those after it;
    // NewPageLayout to the pages begun after the call.
    void SetPageLayout(const std::string& left, const std::string& right, const std::string& top,
                       const std::string& bottom, const std::string& header, const std::string& footer,
                       int paper = 9, const std::string& extra = std::string());
    void NewPageLayout(const std::string& left, const std::string& right, const std::string& top,
                       const std::string& bottom, const std::string& header, const std::string& footer,
                       int paper = 9);
    // Left margin in twips for the current layout.
    void SetLeftMargin(int twips);
    // 1 portrait, 2 landscape: the current page when it holds no body output
    // yet, else the pages that follow.
    void SetOrientation(int orientation);
    // Text shown faintly across every page.
    void SetWatermark(const std::string& text, std::uint32_t colour, const std::string& font = std::string(),
                      bool bold = false, int angle = 0);
    // Accepted and kept; they change nothing in the layout.
    void SetSwitchA(bool on) { switchA_ = on; }
    void SetSwitchB(bool on) { switchB_ = on; }
    void SetLineOption(int option) { lineOption_ = option; }
    void SetFinishValueA(int v) { finish_[0] = v; }
    void SetFinishValueB(int v) { finish_[1] = v; }
    void SetFinishValueC(int v) { finish_[2] = v; }
    void SetFinishValueD(int v) { finish_[3] = v; }

    void SelectSection(const std::string& section);
    void SetFontName(const std::string& name);
    void SetFontSize(double points);
    void SetFontBold(bool bold);
    // Mode 1: lines are spaced at the percentage of SetLineSpacing; any
    // other mode spaces them singly.
    void SetLineSpacingMode(int mode);
    void SetLineSpacing(double percent);
    // Width of the lines drawn from now on: a measure ("1 pt", "0.5 mm") or
    // a number of twips.
    void SetLineWidth(const std::string& width);
    void SetLineWidth(int twips);

    int GetCurrentX() const;
    int GetCurrentY() const;
    int GetLeftX() const;      // left edge of the current section
    int GetRightX() const;     // right edge
    int GetNextLineY() const;  // the line below the last text
    int GetPageBottom() const; // lowest y of the body
    int GetPageWidth() const;  // width between the edges
    void SetCurrentX(int x);
    void SetCurrentY(int y);
    // A value in a unit (6 millimetres, 7 centimetres, 5 inches, 1 points,
    // anything else twips) in twips.
    int ToEngineUnits(int unit, double value) const;
    // A measure text ("2.0 cm") in twips; throws on a text it cannot read.
    static int ParseMeasure(const std::string& measure);
    // The width of a text in the current font, twips.
    int TextWidth(const std::string& text) const;

    // Tagged text at (x, y); an omitted x is the current x (the line start
    // after a text), an omitted y the current y.
    void PrintText(const std::string& text, std::optional<int> x = std::nullopt,
                   std::optional<int> y = std::nullopt);
    // Text aligned on x: 0 left at x, 1 ending at x, 2 centred on x.
    void PrintTextAt(const std::string& text, std::optional<int> x = std::nullopt,
                     std::optional<int> y = std::nullopt, int alignment = 0, int style = 1);
    // The left, centre and right parts of one line, tops at y, so that no
    // part runs into another: the centre part is centred, each side keeps to
    // the room beside it (beside the other side when there is no centre) and
    // goes on over further lines in that room; a path in a side part is first
    // shortened in the middle. Where the centre leaves less than a quarter of
    // the width beside it, the sides go on the line below it. Returns the y
    // below the lowest line, which becomes the current y.
    int PrintLineParts(int y, const PrintLinePart& left, const std::string& centre, const PrintLinePart& right);
    void DrawLine(int x1, int y1, int x2, int y2, std::uint32_t colour = 0);
    // One table row (see the head of this file). x omitted: the line start.
    // header: the row is one of the table's header rows. style and bold:
    // bold sets the row's font to bold (the font after the row is as before).
    void AddTableRow(const std::vector<std::string>& cells, const std::vector<std::string>& formats,
                     std::optional<int> x = std::nullopt, bool header = false, int style = 3, bool bold = false);
    // Ends the current page of the body and begins the next.
    void NewPage(const std::string& unused = std::string());

    void SetOutputFile(const std::string& path) { outputFile_ = path; }
    const std::string& OutputFile() const { return outputFile_; }

    // Finishes the document and hands it to the presenter (once; later calls
    // hand the same document again).
    void ShowDocument(int mode = 2, bool wait = true);
    // Finishes the document and gives it to the caller.
    PrintDocument Take();

    int PageCount() const { return int(pages_.size()); }

private:
    struct Layout {
        int left = 1134, right = 1134, top = 567, bottom = 567, header = 850, footer = 850;
        bool landscape = false;
    };
    struct Section {
        std::vector<PrintItem> items;
        int x = 0, y = 0;
        int lastBottom = 0; // GetNextLineY
    };
    struct PageState {
        PrintPage page;
        Layout layout;
        int headerSet = -1, footerSet = -1; // index into the kept sections; -1 not yet fixed
        bool hasBody = false;
    };
    struct TableRow {
        std::vector<std::string> cells, formats;
        std::optional<int> x;
        PrintFont font; // header rows repeat in the font they were added in
        int lineHeight = 0;
    };
    // What the fonts that draw a text reach beyond the line of its font,
    // twips.
    struct Reach {
        int above = 0, below = 0;
    };
    // A table row laid out from x: the pieces of each cell, the top of each
    // of its lines from the row's top (one more: the row's height), and
    // what each line's texts reach above their font's ascent.
    struct RowLines {
        std::vector<std::vector<std::string>> pieces;
        std::vector<int> tops;
        std::vector<int> above;
        int height() const { return tops.back(); }
    };

    static void keepOffTheEdge(Layout& l);
    // How wide the text of a table cell may be: the cell's index in its
    // row, its alignment (0 left, 1 right, 2 centre), width and left x.
    static int cellRoom(std::size_t index, int align, int width, int cellX);
    int paperWidth(const Layout& l) const;
    int paperHeight(const Layout& l) const;
    const Layout& currentLayout() const;
    Section& section();
    const Section& section() const;
    int bandTop() const;
    int bandBottom() const;
    int bodyTop() const;
    // The pieces of a text, each at most room twips wide in the font.
    std::vector<std::string> fitted(const std::string& text, int room, const PrintFont& font) const;
    // The width of a text in a font, twips: the widths of the fonts the
    // names stand for, or what the presenter measures as drawn where that is
    // wider.
    int widthOf(const std::string& text, const PrintFont& font) const;
    int lineHeight() const;
    Reach reachOf(const std::string& text, const PrintFont& font) const;
    RowLines rowLines(const TableRow& row, int x) const;
    // What the next line of the same text moves down beyond the line
    // height, where the spacing sets lines closer than the font is high.
    int apart() const;
    void ensurePage();
    void beginPage();
    void touchBody();
    void fixSections(PageState& p);
    void putText(const std::string& text, std::optional<int> x, std::optional<int> y, int align, bool tagged);
    void putRow(const TableRow& row);
    void finish();

    DocumentPresenter* presenter_;
    Layout layout_;     // of the current page
    Layout nextLayout_; // of pages begun from now on
    std::vector<PageState> pages_;
    std::vector<std::vector<PrintItem>> headerSets_, footerSets_;
    bool headerDirty_ = true, footerDirty_ = true;
    Section header_, footer_, body_;
    int current_ = 2; // 0 header, 1 footer, 2 inside
    PrintFont font_;
    int spacingMode_ = 0;
    double spacing_ = 100;
    int lineWidth_ = 0;
    std::vector<TableRow> tableHeader_;
    bool lastRowWasHeader_ = false;
    std::string outputFile_;
    mutable std::map<std::string, Reach> reaches_; // measured texts by font
    mutable std::map<std::string, int> widths_;    // measured texts by font
    std::string watermark_;
    std::uint32_t watermarkColour_ = 0;
    bool switchA_ = false, switchB_ = false;
    int lineOption_ = 0;
    int finish_[4] = {0, 0, 0, 0};
    bool finished_ = false;
    PrintDocument doc_;
    std::optional<int> breakFrom_; // the y of the last text that went over to a new page
    int breakTo_ = 0;
};

} // namespace qor
