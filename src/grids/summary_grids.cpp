/*
 * Builds the head and pipe summary grids from the session's network tables and prints them. A
 * constexpr column table for each grid gives every column its two header texts and a cell
 * function. The header rows, the row lists and the grid filling all read from these same tables,
 * and static_asserts pin each entry to its grid column index. Hydrants found on pipes follow the
 * listed heads in the head grid. Each grid is filled, then highlighted, then handed to
 * cPrintFlexGrid in the order Init, Header, Footer, watermark, PrintGrid.
 */
#include "grids/summary_grids.h"

#include <cmath>
#include <iterator>

#include "calculation/calc_results.h"
#include "core/error_log.h"
#include "core/file_helpers.h"
#include "core/format.h"
#include "core/session.h"
#include "grids/print_flex_grid.h"
#include "platform/numbers.h"
#include "platform/text_encoding.h"

namespace qor {

namespace {

// The output-device code reads "AB". Any other code is shown as a whole number, and one that
// formats to "0" or "-0" leaves the cell empty.
std::string headCode(double code) {
    if (code == hf::OutputDeviceCode) return "AB";
    const std::string t = formatFixed(code, 0); // "###": 0 shows nothing
    return t == "0" || t == "-0" ? std::string() : t;
}

double headFloat(const Session& s, int h, int col) { return s.net.HeadFloats(h, col); }

// A grid's table of columns lists them in the order their names give.
template <typename Column, std::size_t N>
constexpr bool columnsInOrder(const Column (&columns)[N]) {
    for (std::size_t c = 0; c < N; ++c)
        if (columns[c].name != int(c)) return false;
    return true;
}

// The head grid, one entry per column in grid order: its name, its two
// header rows, the cell of a head row and the cell of a hydrant row (none:
// left empty).
struct HeadColumn {
    int name;              // its hg:: index
    const char* top;       // header row 0
    const char* bottom;    // header row 1, where no unit label gives it
    std::string (*unit)(); // the unit label of header row 1, or none
    std::string (*cell)(const Session& s, int h);
    std::string (*hydrant)(const HydrantEntry& e);
};

// A null hydrant function leaves that column blank in hydrant rows; only node, code, flow and
// actual pressure are filled.
constexpr HeadColumn HeadColumns[] = {
    {hg::Node, "Node", "No", nullptr, [](const Session& s, int h) { return std::to_string(headNodeOf(s, h)); },
     [](const HydrantEntry& e) { return std::to_string(e.node); }},
    {hg::Code, "Head", "Code", nullptr, [](const Session& s, int h) { return headCode(headFloat(s, h, hf::HeadCodeRow)); },
     [](const HydrantEntry&) { return std::string("HYD"); }},
    {hg::Size, "Size", "mm", nullptr,
     [](const Session& s, int h) { return formatLocalFixed(headFloat(s, h, hf::HeadOrifice), 1); }, nullptr},
    {hg::KFactor, "K", "Factor", nullptr,
     [](const Session& s, int h) { return formatLocalFixed(headFloat(s, h, hf::KFactor), 1); }, nullptr},
    {hg::Flow, "Flow", "", &FlowUnitLabel, [](const Session& s, int h) { return FormatFlow(headFloat(s, h, hf::HeadFlow)); },
     [](const HydrantEntry& e) { return formatLocalFixed(e.flow, 2); }},
    {hg::Area, "Area", "m2", nullptr,
     [](const Session& s, int h) { return formatLocalFixed(headFloat(s, h, hf::HeadArea), 2); }, nullptr},
    {hg::ReqdDensity, "Reqd", "mm/min", nullptr,
     [](const Session& s, int h) { return formatLocalFixed(headFloat(s, h, hf::HeadDensity), 2); }, nullptr},
    {hg::ActualDensity, "Actual", "mm/min", nullptr,
     [](const Session& s, int h) {
         const double area = headFloat(s, h, hf::HeadArea);
         // A zero area shows a density of 0.00 instead of dividing by zero.
         return formatLocalFixed(area == 0 ? 0 : headFloat(s, h, hf::HeadFlow) / area, 2);
     },
     nullptr},
    {hg::MinPressure, "Minimum", "", &PressureUnitLabel,
     [](const Session& s, int h) { return FormatPressure(headFloat(s, h, hf::HeadMinPressure)); }, nullptr},
    {hg::ActualPressure, "Actual", "", &PressureUnitLabel,
     [](const Session& s, int h) { return FormatPressure(headFloat(s, h, hf::HeadPressure)); },
     [](const HydrantEntry& e) { return formatLocalFixed(e.pressure, 3); }},
    {hg::Height, "Height", "m", nullptr,
     [](const Session& s, int h) { return formatLocalFixed(headFloat(s, h, hf::HeadHeight), 3); }, nullptr},
};
static_assert(std::size(HeadColumns) == HeadGridColumns, "one entry per column of the head grid");
static_assert(columnsInOrder(HeadColumns), "each head grid column stands at the place its name gives");

std::vector<std::string> hydrantCells(const HydrantEntry& e) {
    std::vector<std::string> row;
    // A hydrant row reads, for example, node, "HYD", its flow with two decimals and its pressure
    // with three, with every other cell empty.
    for (const HeadColumn& c : HeadColumns) row.push_back(c.hydrant ? c.hydrant(e) : std::string());
    return row;
}

// The short reference of a pipe type: its first three characters.
std::string pipeTypeText(const Session& s, int type) {
    // at() throws for a type outside the name table. The first name is cut to three characters, so
    // a six-letter name keeps its first three letters and shorter names stay whole.
    return s.pipeData.PipeTypeNames.at(std::size_t(type))[0].substr(0, 3);
}

// Three decimals in the system's number format with its grouping, in the
// marks and digits of the grid's other columns.
std::string regionalFixed3(double v) { return regionalForm(formatFixed(v, 3), true, FigureTarget::Shown); }

// The pipe grid, one entry per column in grid order: its name, its two
// header rows and its cell.
struct PipeColumn {
    int name;            // its pg:: index
    const char* top;     // header row 0
    const char* bottom;  // header row 1, where no unit label gives it
    std::string (*unit)(); // the unit label of header row 1, or none
    std::string (*cell)(const Session& s, int p);
};

double pipeFloat(const Session& s, int p, int col) { return s.net.PipeFloats(p, col); }
std::string pipeInt(const Session& s, int p, int col) { return std::to_string(s.net.PipeInts(p, col)); }

constexpr PipeColumn PipeColumns[] = {
    {pg::StartNode, "Start", "Node", nullptr, [](const Session& s, int p) { return pipeInt(s, p, pi::StartNode); }},
    {pg::EndNode, "End", "Node", nullptr, [](const Session& s, int p) { return pipeInt(s, p, pi::EndNode); }},
    {pg::Size, "Size", "mm", nullptr, [](const Session& s, int p) { return pipeInt(s, p, pi::NominalSize); }},
    {pg::PipeType, "Pipe", "Type", nullptr,
     [](const Session& s, int p) { return pipeTypeText(s, s.net.PipeInts(p, pi::PipeType)); }},
    {pg::Flow, "Flow", "", &FlowUnitLabel,
     [](const Session& s, int p) { return FormatFlow(pipeFloat(s, p, pf::PipeFlow)); }},
    {pg::Velocity, "Velocity", "m/sec", nullptr,
     [](const Session& s, int p) { return formatLocalFixed(pipeFloat(s, p, pf::Velocity), 2); }},
    {pg::EquivLength, "Equv Length", "m", nullptr,
     [](const Session& s, int p) { return formatLocalFixed(pipeFloat(s, p, pf::TotalLength), 3); }},
    {pg::PressureDrop, "Pressure Drop", "", &PressureUnitLabel,
     [](const Session& s, int p) { return FormatPressure(std::fabs(pipeFloat(s, p, pf::FrictionDrop))); }},
    {pg::Static, "Static", "m", nullptr,
     [](const Session& s, int p) { return regionalFixed3(pipeFloat(s, p, pf::StaticHead)); }},
    {pg::StartPressure, "Start Pressuer", "", &PressureUnitLabel,
     [](const Session& s, int p) { return FormatPressure(pipeFloat(s, p, pf::StartPressure)); }},
    {pg::EndPressure, "End Pressure", "", &PressureUnitLabel,
     [](const Session& s, int p) { return FormatPressure(pipeFloat(s, p, pf::EndPressure)); }},
    {pg::TotalDrop, "Total Pressuer", "Drop (Bar)", nullptr,
     [](const Session& s, int p) {
         // Start minus end pressure keeps its sign, while the Pressure Drop column shows the
         // friction drop as an absolute value.
         return FormatPressure(pipeFloat(s, p, pf::StartPressure) - pipeFloat(s, p, pf::EndPressure));
     }},
};
static_assert(std::size(PipeColumns) == PipeGridColumns, "one entry per column of the pipe grid");
static_assert(columnsInOrder(PipeColumns), "each pipe grid column stands at the place its name gives");

std::vector<std::string> pipeCells(const Session& s, int p) {
    std::vector<std::string> row;
    for (const PipeColumn& c : PipeColumns) row.push_back(c.cell(s, p));
    return row;
}

void shapeGrid(FlexGrid& g, int columns, int dataRows) {
    g.setCols(columns);
    // Row count is the data rows plus the header rows, which are made fixed; no column is fixed.
    g.setRows(dataRows + SummaryHeaderRows);
    g.setFixedRows(SummaryHeaderRows);
    g.setFixedCols(0);
    g.setAllowUserResizing(1);
}

void putHeader(FlexGrid& g, const std::vector<std::vector<std::string>>& header) {
    for (int r = 0; r < int(header.size()); ++r)
        for (int c = 0; c < int(header[std::size_t(r)].size()); ++c)
            g.setTextMatrix(r, c, header[std::size_t(r)][std::size_t(c)]);
}

} // namespace

std::vector<HydrantEntry> findHyd(const Session& s) {
    std::vector<HydrantEntry> list;
    for (int p = 1; p <= s.IntVars[iv::PipeCount]; ++p) {
        // Only pipes whose hydrant flow exceeds 1.0 count. Each gives its end node, flow, end
        // pressure and end height, in pipe order.
        if (s.net.PipeFloats(p, pf::HydrantFlow) > 1.0)
            list.push_back({s.net.PipeInts(p, pi::EndNode), s.net.PipeFloats(p, pf::HydrantFlow),
                            s.net.PipeFloats(p, pf::EndPressure), s.net.PipeFloats(p, pf::EndNodeZ)});
    }
    return list;
}

bool headListed(const Session& s, int head) {
    // With head selection off, every head is listed; otherwise only heads whose selection flag is
    // 1.
    return s.IntVars[iv::HeadSelectionOn] != 1 || s.net.HeadSelected[head] == 1;
}

// Counts exactly the heads headListed accepts, so the grid's row count matches the rows filled.
int operatingHeadCount(const Session& s) {
    if (s.IntVars[iv::HeadSelectionOn] != 1) return s.IntVars[iv::HeadCount];
    int n = 0;
    for (int h = 1; h <= s.IntVars[iv::HeadCount]; ++h)
        if (s.net.HeadSelected[h] == 1) ++n;
    return n;
}

std::vector<std::vector<std::string>> headGridHeader() {
    std::vector<std::vector<std::string>> rows(SummaryHeaderRows);
    for (const HeadColumn& c : HeadColumns) {
        rows[0].push_back(c.top);
        // A unit label, when present, replaces the fixed second header text.
        rows[1].push_back(c.unit ? c.unit() : c.bottom);
    }
    return rows;
}

std::vector<std::vector<std::string>> pipeGridHeader() {
    std::vector<std::vector<std::string>> rows(SummaryHeaderRows);
    for (const PipeColumn& c : PipeColumns) {
        rows[0].push_back(c.top);
        rows[1].push_back(c.unit ? c.unit() : c.bottom);
    }
    return rows;
}

std::vector<std::vector<std::string>> headGridRows(const Session& s) {
    std::vector<std::vector<std::string>> rows;
    for (int h = 1; h <= s.IntVars[iv::HeadCount]; ++h) {
        if (!headListed(s, h)) continue;
        std::vector<std::string> row;
        for (const HeadColumn& c : HeadColumns) row.push_back(c.cell(s, h));
        rows.push_back(std::move(row));
    }
    // Heads first, then hydrants, in the same order fillHeadGrid uses.
    for (const HydrantEntry& e : findHyd(s)) rows.push_back(hydrantCells(e));
    return rows;
}

std::vector<std::vector<std::string>> pipeGridRows(const Session& s) {
    std::vector<std::vector<std::string>> rows;
    for (int p = 1; p <= s.IntVars[iv::PipeCount]; ++p) rows.push_back(pipeCells(s, p));
    return rows;
}

void fillHeadGrid(const Session& s, FlexGrid& g) {
    constexpr const char* Object = "frmHeadRpt";
    int heads = 0;
    std::vector<HydrantEntry> hydrants;
    // Each step runs under trapStep. A step the user ignores leaves its variable at its start
    // value, so a failed count sizes the grid with zero heads.
    trapStep(s, Object, "Form_Load", 3, [&] { heads = operatingHeadCount(s); });
    trapStep(s, Object, "findHyd", 2, [&] { hydrants = findHyd(s); });
    trapStep(s, Object, "Form_Load", 5, [&] { shapeGrid(g, HeadGridColumns, heads + int(hydrants.size())); });
    trapStep(s, Object, "Form_Load", 6, [&] { putHeader(g, headGridHeader()); });
    // Starts on the last header row, so the first increment lands on the first data row.
    int row = SummaryHeaderRows - 1;
    for (int h = 1; h <= s.IntVars[iv::HeadCount]; ++h) {
        bool listed = false;
        trapStep(s, Object, "Form_Load", 7, [&] { listed = headListed(s, h); });
        if (!listed) continue;
        ++row;
        for (int c = 0; c < HeadGridColumns; ++c)
            trapStep(s, Object, "Form_Load", 70 + c, [&] { g.setTextMatrix(row, c, HeadColumns[c].cell(s, h)); });
    }
    // The hydrant list gathered earlier is reused, so its length matches the rows that shapeGrid
    // allowed.
    for (const HydrantEntry& e : hydrants) {
        ++row;
        const std::vector<std::string> cells = hydrantCells(e);
        trapStep(s, Object, "Form_Load", 8, [&] {
            for (int c = 0; c < HeadGridColumns; ++c) g.setTextMatrix(row, c, cells[std::size_t(c)]);
        });
    }
    trapStep(s, Object, "Form_Load", 9, [&] {
        for (int c = 0; c < g.Cols(); ++c) g.setColAlignment(c, HeadGridAlignment);
    });
}

void fillPipeGrid(const Session& s, FlexGrid& g) {
    const int n = s.IntVars[iv::PipeCount];
    shapeGrid(g, PipeGridColumns, n);
    putHeader(g, pipeGridHeader());
    // Pipe p goes to grid row p + 1, so pipe 1 lands on row 2. No step here is trapped; a failure
    // propagates to the caller.
    for (int p = 1; p <= n; ++p) {
        const std::vector<std::string> cells = pipeCells(s, p);
        for (int c = 0; c < PipeGridColumns; ++c) g.setTextMatrix(p + 1, c, cells[std::size_t(c)]);
    }
    for (int c = 0; c < g.Cols(); ++c) g.setColAlignment(c, PipeGridAlignment);
}

void highlightHeadGrid(cFlexGridHelper& helper) {
    // The helper compares required with actual density, and minimum with actual pressure,
    // colouring red in both columns.
    helper.CompareColumns(hg::ReqdDensity, hg::ActualDensity, CmpGreater, TargetBoth, RgbRed);
    helper.CompareColumns(hg::MinPressure, hg::ActualPressure, CmpGreater, TargetBoth, RgbRed);
}

void highlightPipeGrid(const Session& s, cFlexGridHelper& helper) {
    // Velocity is checked against both session limits, blue on one side and red on the other; the
    // pressure drop is checked against its maximum, in red.
    helper.Compare(pg::Velocity, s.FloatVars[fv::MinVelocity], CmpLess, RgbBlue);
    helper.Compare(pg::Velocity, s.FloatVars[fv::MaxVelocity], CmpGreater, RgbRed);
    helper.Compare(pg::PressureDrop, s.FloatVars[fv::MaxPressureDrop], CmpGreater, RgbRed);
}

FlexGrid headSummaryGrid(const Session& s) {
    FlexGrid g;
    cFlexGridHelper helper;
    helper.Init(g);
    fillHeadGrid(s, g);
    // Filling comes between helper.Init and the comparisons, so the compared columns already hold
    // their figures.
    helper.PaperLine();
    highlightHeadGrid(helper);
    return g;
}

FlexGrid pipeSummaryGrid(const Session& s) {
    FlexGrid g;
    cFlexGridHelper helper;
    helper.Init(g);
    fillPipeGrid(s, g);
    helper.PaperLine();
    highlightPipeGrid(s, helper);
    return g;
}

std::string gridPrintFileText(const Session& s) {
    const std::string& path = s.sd[sdv::ProjectFilePath];
    // Paths of up to 30 characters are printed whole; longer ones are compacted.
    return path.size() <= 30 ? path : CompactPath(path, 0, true);
}

std::string gridPrintAreaText(const Session& s) {
    const std::string& area = s.ProjectLines[hl::AreaReference];
    // "---" means no area reference and prints nothing.
    return area == "---" ? std::string() : "Area: " + area;
}

void printSummaryGrid(Session& s, const FlexGrid& grid, const SummaryGridPrint& kind, const std::string& webAddress) {
    const std::string fileText = gridPrintFileText(s);
    const std::string areaText = gridPrintAreaText(s);
    cPrintFlexGrid printer(s);
    // Width factor 0.1 and gap 100: for example, a column 1500 wide prints at 1500 + 150,
    // separated by 100.
    printer.Init(grid, 0.1, 100);
    printer.Header(1, s.ProjectLines[hl::ProjectName], kind.title, s.sd[sdv::UserCompanyName]);
    const std::string fileLabel = "File : ";
    // The length of "File : " marks where the path starts, so only the path part is shortened,
    // never the label.
    printer.Header(2, fileLabel + fileText, areaText, "", fileLabel.size());
    // Figures of a run that did not balance: every page says so.
    printer.Footer(1, "QOR Ver: " + s.VersionText, resultsIncomplete(s) ? IncompleteDuty : "", longDateText(s));
    // "<pg>" is left for the engine to replace with each page number.
    printer.Footer(2, webAddress, "", "Page: <pg>");
    // Figures of a network not calculated as it stands are no results.
    if (!resultsExist(s)) printer.setWaterMake(NotCalculatedMark);
    // The watermark must be set before PrintGrid; the PDF name is built from the kind's prefix and
    // an empty suffix.
    printer.PrintGrid(kind.prefix, "");
}

} // namespace qor
