// cPrintFlexGrid: a result grid as a paged document on the print engine.
// The table layout comes from the grid itself (column alignment, width plus
// a share of it and a gap, the text colour of every cell); each page has two
// header lines and two footer lines of three parts each, the grid's header
// rows repeat at the top of every page, and the PDF is named after the
// project file. One object per printout: Init, Header, Footer, optionally
// waterMake, then PrintGrid.
//
// Cells travel to the engine as lists, one entry per cell, so a cell text
// holding a comma (a decimal comma among them) stays one cell.
//
// Every operation except PrintGrid raises its failures as error 0x80040064
// with the source "QOR.cPrintFlexGrid.<operation>" and the description
// "cPrintFlexGrid component failure". PrintGrid reports its own errors in an
// Abort/Retry/Ignore box.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/flex_grid.h"

namespace qor {

struct Session;
class PrintEngine;

inline constexpr int PrintFlexGridError = static_cast<int>(0x80040064u);
inline constexpr const char* PrintFlexGridFailure = "cPrintFlexGrid component failure";

class cPrintFlexGrid {
public:
    explicit cPrintFlexGrid(Session& s);
    ~cPrintFlexGrid();

    std::string headerLine1_left() const { return headerLine1_left_; }
    int LeftMargin() const { return leftMargin_; }
    // Whole centimetres; the engine turns "n cm" into its units.
    void setLeftMargin(int centimetres);
    std::string waterMake() const { return waterMake_; }
    void setWaterMake(const std::string& text) { waterMake_ = text; }

    void Init(const FlexGrid& grid, double widthFactor, int columnGap);
    void PrintGrid(const std::string& prefix, const std::string& suffix);
    // Line 1 when lineNumber is 1 or negative, line 2 otherwise. leftPathFrom:
    // where a file path starts in the left part, which is then shortened in
    // the middle where the line has no room for it.
    void Header(int lineNumber, const std::string& left, const std::string& centre, const std::string& right,
                std::size_t leftPathFrom = std::string::npos);
    void Footer(int lineNumber, const std::string& left, const std::string& centre, const std::string& right);

    // What Init worked out: per grid row the format part of each column,
    // and the printed table's width.
    const std::vector<std::vector<std::string>>& RowFormats() const { return rowFormats_; }
    int PrintWidth() const { return printWidth_; }
    // The file the document is saved under as PDF.
    std::string pdfFileName(const std::string& prefix, const std::string& suffix) const;
    // The cell texts of one grid row, one entry per cell.
    std::vector<std::string> GetRowData(int row) const;

private:
    void GetHeaderFormatInfo();
    void GetPageWidth();
    PrintEngine& engine();

    Session& s_;
    const FlexGrid* grid_ = nullptr;
    std::unique_ptr<PrintEngine> engine_;
    int lastRow_ = 0, lastCol_ = 0;
    int printWidth_ = 0;
    double widthFactor_ = 0;
    int columnGap_ = 0;
    std::vector<std::vector<std::string>> rowFormats_;
    std::string waterMake_;
    int leftMargin_ = 0;
    std::size_t headerPathFrom_[2] = {std::string::npos, std::string::npos};
    std::string headerLine1_left_, headerLine1_Centre_, headerLine2_left_, headerLine1_right_, headerLine2_Centre_,
        headerLine2_right_, footerLine1_left_, FooterLine1_centre_, FooterLine1_right_, FooterLine2_left_,
        FooterLine2_Centre_, FooterLine2_right_, Footer_centre_;
};

// The column format part of a grid cell: alignment letter, " ", width plus
// the whole part of width x factor, ";", gap, ";color=", text colour.
std::string gridCellFormat(int alignment, int width, double widthFactor, int gap, std::uint32_t colour);

} // namespace qor
