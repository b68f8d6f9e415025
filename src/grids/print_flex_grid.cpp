/*
 * Prints a FlexGrid to a PDF file through a PrintEngine. Init must come first: it binds the grid,
 * builds one format string per cell and sums the print width. Header and Footer set the texts of
 * two header lines and two footer lines. PrintGrid then lays out the page, the header and footer
 * sections and the grid's rows, repeating the fixed header rows on each new page. Setup operations
 * turn any failure into PrintFlexGridError named after the operation, while PrintGrid runs
 * numbered steps under a StepTrap; the engine is created once, on first use, and then reused.
 */
#include "grids/print_flex_grid.h"

#include <functional>
#include <optional>

#include "core/error_log.h"
#include "core/file_helpers.h"
#include "core/format.h"
#include "core/session.h"
#include "grids/step_trap.h"
#include "platform/errors.h"
#include "platform/print_engine.h"
#include "platform/print_host.h"
#include "platform/text_encoding.h"

namespace qor {

namespace {

// Any exception, including a QorError thrown inside such as an overflow, is replaced by
// PrintFlexGridError with the source "QOR.cPrintFlexGrid." plus the name. The inner code and
// description do not reach the caller.
template <class F>
auto operation(const char* name, F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (...) {
        throw QorError(PrintFlexGridError, std::string("QOR.cPrintFlexGrid.") + name, PrintFlexGridFailure);
    }
}

// Alignment codes 0 to 2 give 'l', 3 to 5 give 'c' and 6 to 8 give 'r'; any other code falls back
// to 'l'. For example, 4 gives 'c'.
char alignmentLetter(int code) {
    if (code >= 0 && code <= 2) return 'l';
    if (code >= 3 && code <= 5) return 'c';
    if (code >= 6 && code <= 8) return 'r';
    return 'l';
}

int wholePart(double v) { return int(v); } // toward zero, as Int of a positive value

} // namespace

// Example: alignment 7, width 1000, factor 0.15, gap 100 and colour 255 give "r
// 1150;100;color=255", because the truncated 150 is added to the width.
std::string gridCellFormat(int alignment, int width, double widthFactor, int gap, std::uint32_t colour) {
    return std::string(1, alignmentLetter(alignment)) + " " + std::to_string(width + wholePart(width * widthFactor)) +
           ";" + std::to_string(gap) + ";color=" + std::to_string(colour);
}

// The second footer line defaults to the long date on the left and the page placeholder on the
// right; Footer with any line other than 1 replaces both.
cPrintFlexGrid::cPrintFlexGrid(Session& s) : s_(s) {
    FooterLine2_left_ = longDateText(s);
    FooterLine2_right_ = "Page: <pg>";
}

cPrintFlexGrid::~cPrintFlexGrid() = default;

// Created once, on the session's print host; every later call returns the same engine.
PrintEngine& cPrintFlexGrid::engine() {
    if (!engine_) engine_ = std::make_unique<PrintEngine>(&printHostOr(s_.hosts.print));
    return *engine_;
}

void cPrintFlexGrid::setLeftMargin(int centimetres) {
    operation("LeftMargin", [&] {
        // The engine parses the centimetres; a result outside the 16-bit range is an overflow,
        // which operation rewraps. The margin is applied at print time only when it is above 0.
        const long twips = PrintEngine::ParseMeasure(std::to_string(centimetres) + " cm");
        if (twips < -32768 || twips > 32767) throw QorError(err::Overflow, "LeftMargin", "Overflow");
        engine();
        leftMargin_ = int(twips);
    });
}

void cPrintFlexGrid::Init(const FlexGrid& grid, double widthFactor, int columnGap) {
    operation("Init", [&] {
        grid_ = &grid;
        engine();
        BusyPointer busy(ui(s_));
        lastCol_ = grid.Cols() - 1;
        lastRow_ = grid.Rows() - 1;
        // assign empties every row's format list, so a repeated Init does not append a second set
        // of formats. The max guards a grid with no rows.
        rowFormats_.assign(std::size_t(std::max(lastRow_ + 1, 0)), {});
        widthFactor_ = widthFactor;
        columnGap_ = columnGap;
        GetHeaderFormatInfo();
    });
}

void cPrintFlexGrid::GetHeaderFormatInfo() {
    operation("GetHeaderFormatInfo", [&] {
        // Alignment and width come from the column, but colour comes from each cell, so every cell
        // gets its own format.
        for (int r = 0; r <= lastRow_; ++r)
            for (int c = 0; c <= lastCol_; ++c)
                rowFormats_[std::size_t(r)].push_back(gridCellFormat(grid_->ColAlignment(c), grid_->ColWidth(c),
                                                                     widthFactor_, columnGap_,
                                                                     grid_->foreColor(r, c)));
        GetPageWidth();
    });
}

void cPrintFlexGrid::GetPageWidth() {
    operation("GetPageWidth", [&] {
        long total = 0;
        // Example: columns 1000 and 2000 wide, factor 0.1, gap 100: 1000+100+100 plus 2000+200+100
        // gives 3500.
        for (int c = 0; c <= lastCol_; ++c) {
            const int w = grid_->ColWidth(c);
            total += w + wholePart(w * widthFactor_) + columnGap_;
        }
        // Kept in a 16-bit integer.
        if (total > 32767) throw QorError(err::Overflow, "GetPageWidth", "Overflow");
        printWidth_ = int(total);
    });
}

std::vector<std::string> cPrintFlexGrid::GetRowData(int row) const {
    return operation("GetRowData", [&] {
        std::vector<std::string> cells;
        for (int c = 0; c <= lastCol_; ++c) cells.push_back(grid_->TextMatrix(row, c));
        return cells;
    });
}

void cPrintFlexGrid::Header(int lineNumber, const std::string& left, const std::string& centre,
                            const std::string& right, std::size_t leftPathFrom) {
    operation("Header", [&] {
        if (lineNumber == 1 || lineNumber < 0) {
            headerLine1_left_ = left;
            headerLine1_Centre_ = centre;
            headerLine1_right_ = right;
            headerPathFrom_[0] = leftPathFrom;
        } else {
            headerLine2_left_ = left;
            headerLine2_Centre_ = centre;
            headerLine2_right_ = right;
            headerPathFrom_[1] = leftPathFrom;
        }
    });
}

void cPrintFlexGrid::Footer(int lineNumber, const std::string& left, const std::string& centre,
                            const std::string& right) {
    operation("Footer", [&] {
        if (lineNumber == 1 || lineNumber < 0) {
            footerLine1_left_ = left;
            FooterLine1_centre_ = centre;
            FooterLine1_right_ = right;
        } else {
            FooterLine2_left_ = left;
            FooterLine2_Centre_ = centre;
            FooterLine2_right_ = right;
        }
    });
}

std::string cPrintFlexGrid::pdfFileName(const std::string& prefix, const std::string& suffix) const {
    // A copy: the project's own path must not be cut to its file name.
    const std::string project = s_.sd[sdv::ProjectFilePath];
    return ChangeFileExt(project, "pdf", prefix, suffix);
}

void cPrintFlexGrid::PrintGrid(const std::string& prefix, const std::string& suffix) {
    const FlexGrid* g = grid_;
    int lastHeader = 0;
    int y = 0;
    std::optional<BusyPointer> busy;
    StepTrap trap(s_, "PrintGrid");
    // trap.step reports false on a failed step; once the trap has aborted, the busy pointer is
    // released at once and the row loop stops.
    auto step = [&](int line, const std::function<void()>& f) {
        if (!trap.step(line, f) && trap.aborted()) busy.reset();
    };
    // Fixed rows go in bold 8-point Arial; this runs at the start and again after each page break.
    auto headerRows = [&](PrintEngine& e) {
        e.SetFontBold(true);
        e.SetFontSize(8);
        e.SetFontName("Arial");
        for (int r = 0; r <= lastHeader; ++r) e.AddTableRow(GetRowData(r), rowFormats_[std::size_t(r)], std::nullopt, false, 4, true);
    };

    step(1, [&] {
        // PrintGrid before Init stops here with error 91 under the trap.
        if (!g) throw QorError(91, "PrintGrid", "Object variable or With block variable not set");
        // With no fixed rows lastHeader is -1, so no header rows print and data starts at row 0.
        lastHeader = g->FixedRows() - 1;
        busy.emplace(ui(s_));
        engine();
    });
    step(2, [&] {
        PrintEngine& e = engine();
        e.SetPageLayout("1.5 cm", "1 cm", "1 cm", "1 cm", "1 cm", "1 cm", 9, "");
        e.SetSwitchA(false);
        e.SetSwitchB(false);
    });
    step(3, [&] { engine().SetOutputFile(pdfFileName(prefix, suffix)); });
    step(4, [&] {
        if (leftMargin_ > 0) engine().SetLeftMargin(leftMargin_);
    });
    step(5, [&] {
        engine().SetLineSpacingMode(1);
        engine().SetLineSpacing(110.0);
    });
    // Orientation 2 when the summed grid width exceeds the engine's page width, else 1.
    step(6, [&] { engine().SetOrientation(printWidth_ > engine().GetPageWidth() ? 2 : 1); });
    step(7, [&] {
        if (!waterMake_.empty()) engine().SetWatermark(waterMake_, 0xE5E5E5u, "", false, 0);
    });
    step(8, [&] {
        PrintEngine& e = engine();
        e.SelectSection("header");
        e.SetFontBold(true);
        e.SetFontSize(8);
        e.SetFontName("Arial");
        // The three parts of a line keep apart: a long project name or file
        // path goes on over more lines, or is shortened in the middle.
        y = e.GetCurrentY();
        e.PrintLineParts(y, {headerLine1_left_, headerPathFrom_[0]}, headerLine1_Centre_, headerLine1_right_);
        y = e.GetCurrentY() + 100;
        e.PrintLineParts(y, {headerLine2_left_, headerPathFrom_[1]}, headerLine2_Centre_, headerLine2_right_);
        y = e.GetCurrentY() + 200;
        e.DrawLine(e.GetLeftX(), y, e.GetRightX(), y, 0);
    });
    step(9, [&] {
        PrintEngine& e = engine();
        e.SelectSection("footer");
        e.SetFontBold(true);
        e.SetFontSize(8);
        e.SetFontName("Arial");
        e.DrawLine(e.GetLeftX(), e.GetCurrentY(), e.GetRightX(), e.GetCurrentY(), 0);
        y = e.GetCurrentY() + 50;
        e.PrintLineParts(y, footerLine1_left_, FooterLine1_centre_, FooterLine1_right_);
        y = e.GetCurrentY() + 50;
        e.PrintLineParts(y, FooterLine2_left_, FooterLine2_Centre_, FooterLine2_right_);
    });
    step(10, [&] {
        engine().SelectSection("inside");
        headerRows(engine());
    });
    step(11, [&] {
        engine().SetFontBold(false);
        engine().SetFontSize(10);
        engine().SetFontName("Courier New");
    });
    if (g)
        for (int r = lastHeader + 1; r <= lastRow_ && !trap.aborted(); ++r) {
            step(12, [&] {
                PrintEngine& e = engine();
                // A new page starts within 500 of the page bottom. The header rows are printed
                // again and the body font is restored, since headerRows leaves it bold 8-point
                // Arial.
                if (e.GetCurrentY() >= e.GetPageBottom() - 500) {
                    e.NewPage("");
                    headerRows(e);
                    e.SetFontBold(false);
                    e.SetFontSize(10);
                    e.SetFontName("Courier New");
                }
                e.AddTableRow(GetRowData(r), rowFormats_[std::size_t(r)], std::nullopt, false, 4, false);
            });
        }
    step(13, [&] {
        PrintEngine& e = engine();
        e.SetFinishValueA(0);
        // Only the second finish value depends on DevMode. The busy pointer is released before the
        // document is shown.
        e.SetFinishValueB(s_.DevMode ? 255 : 32);
        e.SetFinishValueC(0);
        e.SetFinishValueD(0);
        busy.reset();
        e.ShowDocument(2, true);
    });
}

} // namespace qor
