// The head and pipe summary grids: which rows they list, every column's text,
// the colours that flag values beyond a limit, whole grids against the
// tables a calculation of a shipped example left, and their printout.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>

#include "core/error_log.h"
#include "core/format.h"
#include "grids/summary_grids.h"
#include "grids_fixture.h"
#include "platform/print_engine.h"
#include "support/header_lines_in.h"

namespace qor::test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// As "%.<decimals>f" gives it in the C locale, whatever the run's.
std::string f(int decimals, double v) {
    char b[64];
    // std::to_chars ignores the locale, so 1.5 with 2 decimals becomes "1.50" even where the run's
    // locale uses a decimal comma; it writes no terminator, so the string ends at the returned
    // pointer.
    return std::string(b, std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, decimals).ptr);
}

// The first of the head grid's two fixed header rows; data rows start at row 2 in every test
// below.
const std::vector<std::string> HeadHeader0 = {"Node", "Head", "Size", "K", "Flow", "Area",
                                              "Reqd", "Actual", "Minimum", "Actual", "Height"};
// The units under each heading of HeadHeader0, column for column.
const std::vector<std::string> HeadHeader1 = {"No", "Code", "mm", "Factor", "L/min", "m2",
                                              "mm/min", "mm/min", "bar", "bar", "m"};

// Pipes 1..5 in a row from node 10, hydrants at the ends of pipes 1 and 2,
// heads at the ends of pipes 3, 4 and 5.
void headNetwork(GridSession& env) {
    // Pipes are numbered in the order they are added, so pipe 3 ends at node 30 and so on. A
    // hydrant flow of exactly 1.0 is not listed: node 10 has no row in the expected grid, and the
    // network with only this pipe shows the header rows alone.
    env.addPipe({.start = 1, .end = 10, .hydrant = 1.0});
    // A hydrant flow of 1.01 is just above 1.0, so node 20 gets a HYD row with flow 1.01 and
    // actual pressure 2.500.
    env.addPipe({.start = 10, .end = 20, .p2 = 2.5, .hydrant = 1.01});
    env.addPipe({.start = 20, .end = 30});
    env.addPipe({.start = 30, .end = 40});
    env.addPipe({.start = 40, .end = 50});
    // The last pipe's hydrant gives the HYD row at node 60; its negative end pressure shows as
    // "-0.200" and is coloured red below.
    env.addPipe({.start = 50, .end = 60, .p2 = -0.2, .hydrant = 250});
    // AB outlet, area 0: actual density 0.00 below the required 5.
    env.addHead({.pipe = 3, .area = 0, .flow = 60, .pressure = 1.2, .height = 3, .k = 0, .minPressure = 0.5,
                 .size = 0, .density = 5, .code = -1});
    // 4.996 shows as 5.00 and 0.4999 as 0.500: nothing red.
    env.addHead({.pipe = 4, .area = 10, .flow = 49.96, .pressure = 0.4999, .height = 2.5, .k = 80, .minPressure = 0.5,
                 .size = 15, .density = 5, .code = 0});
    // Pressure below the minimum.
    env.addHead({.pipe = 5, .area = 9, .flow = 81, .pressure = 0.65, .height = -1.25, .k = 57.6, .minPressure = 0.7,
                 .size = 20, .density = 5, .code = 12});
}

TEST(HeadGrid, RowsColumnsAndColours) {
    GridSession env;
    headNetwork(env);
    const FlexGrid g = headSummaryGrid(env.s());
    // Head rows come first, then hydrant rows in pipe order. Code -1 shows "AB", 0 shows blank and
    // others the number. Actual density is flow over area: 49.96/10 = 4.996 shows "5.00" and 81/9
    // shows "9.00", while area 0 shows "0.00".
    EXPECT_EQ(gridTexts(g), (Rows{HeadHeader0,
                                  HeadHeader1,
                                  {"30", "AB", "0.0", "0.0", "60.00", "0.00", "5.00", "0.00", "0.500", "1.200", "3.000"},
                                  {"40", "", "15.0", "80.0", "49.96", "10.00", "5.00", "5.00", "0.500", "0.500", "2.500"},
                                  {"50", "12", "20.0", "57.6", "81.00", "9.00", "5.00", "9.00", "0.700", "0.650", "-1.250"},
                                  {"20", "HYD", "", "", "1.01", "", "", "", "", "2.500", ""},
                                  {"60", "HYD", "", "", "250.00", "", "", "", "", "-0.200", ""}}));
    // Only the two header rows are fixed; no column is.
    EXPECT_EQ(g.FixedRows(), 2);
    EXPECT_EQ(g.FixedCols(), 0);
    for (int c = 0; c < HeadGridColumns; ++c) EXPECT_EQ(g.ColAlignment(c), 4);
    // Red exactly where a required value is above the shown one.
    auto red = [&](int r, int c) { return g.foreColor(r, c) == RgbRed; };
    for (int r = 0; r < g.Rows(); ++r)
        for (int c = 0; c < g.Cols(); ++c) {
            // Head at node 30: required 5.00 above actual 0.00. Head at node 50: minimum 0.700
            // above actual 0.650. The hydrant at node 60 is red too, at -0.200, though its minimum
            // cell is empty. Row 3 stays black because 5.00 and 0.500 are compared as shown.
            const bool expected = (r == 2 && (c == hg::ReqdDensity || c == hg::ActualDensity)) ||
                                  (r == 4 && (c == hg::MinPressure || c == hg::ActualPressure)) ||
                                  (r == 6 && (c == hg::MinPressure || c == hg::ActualPressure));
            EXPECT_EQ(red(r, c), expected) << r << "," << c;
        }
    // Shaded data rows.
    EXPECT_EQ(g.backColor(2, 0), RgbPaleGreen);
    EXPECT_EQ(g.backColor(3, 5), RgbWhite);
}

TEST(HeadGrid, HeadSelectionDecidesWhichHeadsAreListed) {
    struct Case {
        int selectionOn;
        std::vector<int> selected;     // HeadSelected of heads 1..3
        std::vector<std::string> nodes; // column 0 of the data rows
    };
    // With selection off, every head is listed whatever HeadSelected holds. With it on, only the
    // selected heads are listed. Hydrant rows appear in every case.
    const Case cases[] = {
        {0, {0, 0, 0}, {"30", "40", "50", "20", "60"}},
        {1, {1, 0, 1}, {"30", "50", "20", "60"}},
        {1, {0, 0, 0}, {"20", "60"}},
    };
    for (const Case& k : cases) {
        GridSession env;
        headNetwork(env);
        Session& s = env.s();
        s.IntVars[iv::HeadSelectionOn] = k.selectionOn;
        // HeadSelected is indexed from 1, matching head numbers.
        for (int h = 1; h <= 3; ++h) s.net.HeadSelected[h] = k.selected[std::size_t(h - 1)];
        const FlexGrid g = headSummaryGrid(s);
        std::vector<std::string> nodes;
        for (int r = 2; r < g.Rows(); ++r) nodes.push_back(g.TextMatrix(r, 0));
        EXPECT_EQ(nodes, k.nodes) << k.selectionOn;
        // Rows below the two headers are the operating heads plus the hydrants.
        EXPECT_EQ(operatingHeadCount(s) + int(findHyd(s).size()), g.Rows() - 2);
        const Rows all = gridTexts(g);
        // headGridRows yields the same data rows as the grid, without the headers.
        EXPECT_EQ(headGridRows(s), Rows(all.begin() + 2, all.end()));
    }
    // No heads and no hydrant: the header rows alone.
    GridSession empty;
    // A hydrant flow of 1.0 is not above 1.0, so no HYD row.
    empty.addPipe({.start = 1, .end = 2, .hydrant = 1.0});
    EXPECT_EQ(gridTexts(headSummaryGrid(empty.s())), (Rows{HeadHeader0, HeadHeader1}));
}

TEST(HeadGrid, AFailingCellIsReportedAndTheRestFilled) {
    GridSession env;
    headNetwork(env);
    Session& s = env.s();
    // Head 2 now points at a pipe that does not exist, so reading its end node fails.
    s.net.HeadFloats(2, hf::HeadPipe) = 99999; // no such pipe
    // Lets the error dialog appear without a scripted reply.
    env.ui.host.allowUnscripted = true;
    // fillHeadGrid fills a grid the caller owns, where headSummaryGrid returns one.
    FlexGrid g;
    fillHeadGrid(s, g);
    ASSERT_EQ(env.ui.host.messages.size(), 1u);
    // A single report names the error, form, procedure and the number 70. The failing cell stays
    // empty, the rest of its row (flow 49.96) and the next row (node 50) are still filled.
    EXPECT_EQ(env.ui.host.messages[0].text, errorReportText("Subscript out of range", "frmHeadRpt", "Form_Load", 70));
    EXPECT_EQ(g.TextMatrix(3, 0), "");
    EXPECT_EQ(g.TextMatrix(3, 4), "49.96");
    EXPECT_EQ(g.TextMatrix(4, 0), "50");
}

TEST(PipeGrid, RowsColumnsAndColours) {
    GridSession env;
    Session& s = env.s();
    // Velocities below 0.5 are shown blue.
    s.FloatVars[fv::MinVelocity] = 0.5;
    // The drop -0.1234 shows as "0.123", its absolute value. The last column is start minus end
    // pressure: 1.0 - 1.2 = -0.200. Type 1 shows "STL".
    env.addPipe({.start = 1, .end = 2, .size = 50, .type = 1, .flow = 300, .velocity = 6.004, .equiv = 12.3456,
                 .drop = -0.1234, .stat = -1.5, .p1 = 1.0, .p2 = 1.2});
    // Size 0 shows "0", not blank. Total drop 2.5 - 1.25 = 1.250, and 1.0004 shows "1.000", so it
    // is not red.
    env.addPipe({.start = 2, .end = 3, .size = 0, .type = 2, .flow = 12.345, .velocity = 6.01, .equiv = 2,
                 .drop = 1.0004, .stat = 3, .p1 = 2.5, .p2 = 1.25});
    // A pipe with zero flow is still listed. Velocity 0.49 is below 0.5 and drop 1.001 is above 1.
    env.addPipe({.start = 3, .end = 4, .size = 25, .type = 3, .flow = 0, .velocity = 0.49, .drop = 1.001, .p1 = 0.5,
                 .p2 = 0.5});
    // Fields left unset show as zero. A velocity of exactly the minimum, 0.50, is not blue.
    env.addPipe({.start = 4, .end = 5, .size = 25, .type = 1, .flow = 1, .velocity = 0.5});
    const FlexGrid g = pipeSummaryGrid(s);
    EXPECT_EQ(gridTexts(g),
              (Rows{{"Start", "End", "Size", "Pipe", "Flow", "Velocity", "Equv Length", "Pressure Drop", "Static",
                     "Start Pressuer", "End Pressure", "Total Pressuer"},
                    {"Node", "Node", "mm", "Type", "L/min", "m/sec", "m", "bar", "m", "bar", "bar", "Drop (Bar)"},
                    {"1", "2", "50", "STL", "300.00", "6.00", "12.346", "0.123", "-1.500", "1.000", "1.200", "-0.200"},
                    {"2", "3", "0", "CU", "12.35", "6.01", "2.000", "1.000", "3.000", "2.500", "1.250", "1.250"},
                    {"3", "4", "25", "CPV", "0.00", "0.49", "0.000", "1.001", "0.000", "0.500", "0.500", "0.000"},
                    {"4", "5", "25", "STL", "1.00", "0.50", "0.000", "0.000", "0.000", "0.000", "0.000", "0.000"}}));
    for (int c = 0; c < PipeGridColumns; ++c) EXPECT_EQ(g.ColAlignment(c), 6);
    // The default text colour, which every unflagged cell keeps.
    const std::uint32_t black = FlexGrid::Black;
    // 6.004 shows 6.00: not above 6; 6.01 is; 0.49 below 0.5 blue, 0.50 not;
    // 1.000 not above 1, 1.001 is.
    EXPECT_EQ(g.foreColor(2, pg::Velocity), black);
    EXPECT_EQ(g.foreColor(3, pg::Velocity), RgbRed);
    EXPECT_EQ(g.foreColor(4, pg::Velocity), RgbBlue);
    EXPECT_EQ(g.foreColor(5, pg::Velocity), black);
    EXPECT_EQ(g.foreColor(3, pg::PressureDrop), black);
    EXPECT_EQ(g.foreColor(4, pg::PressureDrop), RgbRed);
    // Every data cell outside the velocity and drop columns keeps the default colour.
    for (int r = 2; r < 6; ++r)
        for (int c = 0; c < PipeGridColumns; ++c)
            if (c != pg::Velocity && c != pg::PressureDrop) {
                EXPECT_EQ(g.foreColor(r, c), black) << r << "," << c;
            }

    // A minimum above the maximum: the later red test wins.
    s.FloatVars[fv::MinVelocity] = 7;
    // With a minimum of 7, 6.01 is both above the maximum and below the minimum, and shows red
    // because red is tested after blue; 6.00 is only below the minimum, so it is blue.
    EXPECT_EQ(pipeSummaryGrid(s).foreColor(3, pg::Velocity), RgbRed);
    EXPECT_EQ(pipeSummaryGrid(s).foreColor(2, pg::Velocity), RgbBlue);

    GridSession none;
    // A session without pipes gives only the two header rows.
    EXPECT_EQ(pipeSummaryGrid(none.s()).Rows(), 2);
}

// The grids of a calculated shipped example against the tables the run
// left, formatted here on their own.
TEST(SummaryGrids, AShippedExampleAfterItsCalculation) {
    GridSession env;
    env.calculateExample("Example1.QOR");
    Session& s = env.s();
    // More than four heads, so the comparison covers several rows.
    ASSERT_GT(s.IntVars[iv::HeadCount], 4);

    Rows heads = {HeadHeader0, HeadHeader1};
    for (int h = 1; h <= s.IntVars[iv::HeadCount]; ++h) {
        auto v = [&](int c) { return s.net.HeadFloats(h, c); };
        // The head's pipe is held as a float and rounded to a pipe index.
        const int pipe = int(std::lround(v(hf::HeadPipe)));
        const double code = v(hf::HeadCodeRow);
        heads.push_back({std::to_string(s.net.PipeInts(pipe, pi::EndNode)),
                         code == -1 ? "AB" : code == 0 ? "" : f(0, code), f(1, v(hf::HeadOrifice)),
                         f(1, v(hf::KFactor)), f(2, v(hf::HeadFlow)), f(2, v(hf::HeadArea)),
                         f(2, v(hf::HeadDensity)),
                         f(2, v(hf::HeadArea) == 0 ? 0.0 : v(hf::HeadFlow) / v(hf::HeadArea)),
                         f(3, v(hf::HeadMinPressure)), f(3, v(hf::HeadPressure)), f(3, v(hf::HeadHeight))});
    }
    // Hydrant rows follow the heads in pipe order, only for flows above 1.0, as in the hand-built
    // network.
    for (int p = 1; p <= s.IntVars[iv::PipeCount]; ++p)
        if (s.net.PipeFloats(p, pf::HydrantFlow) > 1.0)
            heads.push_back({std::to_string(s.net.PipeInts(p, pi::EndNode)), "HYD", "", "",
                             f(2, s.net.PipeFloats(p, pf::HydrantFlow)), "", "", "", "",
                             f(3, s.net.PipeFloats(p, pf::EndPressure)), ""});
    const FlexGrid hg = headSummaryGrid(s);
    EXPECT_EQ(gridTexts(hg), heads);
    // Every head operated and met its minimum pressure.
    for (int r = 2; r < hg.Rows(); ++r) EXPECT_EQ(hg.foreColor(r, hg::ActualPressure), FlexGrid::Black) << r;

    Rows pipes = {pipeGridHeader()[0], pipeGridHeader()[1]};
    int fast = 0;
    for (int p = 1; p <= s.IntVars[iv::PipeCount]; ++p) {
        auto v = [&](int c) { return s.net.PipeFloats(p, c); };
        // The grid shows the first three characters of the type's first name.
        const int type = s.net.PipeInts(p, pi::PipeType);
        pipes.push_back({std::to_string(s.net.PipeInts(p, pi::StartNode)), std::to_string(s.net.PipeInts(p, pi::EndNode)),
                         std::to_string(s.net.PipeInts(p, pi::NominalSize)),
                         s.pipeData.PipeTypeNames[std::size_t(type)][0].substr(0, 3), f(2, v(pf::PipeFlow)),
                         f(2, v(pf::Velocity)), f(3, v(pf::TotalLength)), f(3, std::fabs(v(pf::FrictionDrop))),
                         f(3, v(pf::StaticHead)), f(3, v(pf::StartPressure)), f(3, v(pf::EndPressure)),
                         f(3, v(pf::StartPressure) - v(pf::EndPressure))});
        // Velocity is rounded to two decimals before the test, as the grid compares the shown
        // value: 6.004 becomes 6.00 and is not counted.
        if (std::round(v(pf::Velocity) * 100) / 100 > s.FloatVars[fv::MaxVelocity]) ++fast;
    }
    const FlexGrid pgrid = pipeSummaryGrid(s);
    EXPECT_EQ(gridTexts(pgrid), pipes);
    EXPECT_GT(s.IntVars[iv::PipeCount], 10);
    int red = 0;
    for (int r = 2; r < pgrid.Rows(); ++r)
        if (pgrid.foreColor(r, pg::Velocity) == RgbRed) ++red;
    // Red velocity cells match exactly the pipes above the maximum.
    EXPECT_EQ(red, fast);
}

TEST(SummaryGrids, PrintedWithTheProjectInTheHeaderLines) {
    GridSession env;
    Session& s = env.s();
    headNetwork(env);
    qor::test::setHeader(s, hl::ProjectName, "Mill Lane Warehouse");
    qor::test::setHeader(s, hl::AreaReference, "Area 2 racking");
    s.sd[sdv::ProjectFilePath] = "/jobs/Site A.QOR";
    const FlexGrid g = headSummaryGrid(s);
    // The last argument is printed as plain text in the header; it appears among the page texts
    // checked below.
    printSummaryGrid(s, g, HeadGridPrint, "www.morvex.example");
    ASSERT_EQ(env.printer.shown.size(), 1u);
    const PrintDocument& d = env.printer.shown[0];
    // The PDF goes beside the project file, named "HR-" plus the project's name with ".pdf" in
    // place of ".QOR".
    EXPECT_EQ(d.outputFile, "/jobs/HR-Site A.pdf");
    const auto texts = d.texts(0);
    for (const std::string t : {"Mill Lane Warehouse", "Heads, Nozzles and Hydrant Data", "Acme Sprinklers Ltd",
                                "File : /jobs/Site A.QOR", "Area: Area 2 racking", "QOR Ver: 2.4.1",
                                "www.morvex.example", "Page: 1", "HYD", "-0.200"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
    // A red cell prints red.
    bool redPrinted = false;
    // Keeps the colour of the last item reading 0.650, the head at node 50 below its minimum.
    for (const PrintItem& it : d.pages[0].items)
        if (it.text == "0.650") redPrinted = it.colour == RgbRed;
    EXPECT_TRUE(redPrinted);

    // Header line 11 "---" leaves the area out; any other text, the empty
    // one too, is printed after "Area: ".
    qor::test::setHeader(s, hl::AreaReference, "---");
    // "---" gives an empty area text.
    EXPECT_EQ(gridPrintAreaText(s), "");
    qor::test::setHeader(s, hl::AreaReference, "");
    // An empty reference still prints the label.
    EXPECT_EQ(gridPrintAreaText(s), "Area: ");
    // A path of 30 characters is printed as it is.
    s.sd[sdv::ProjectFilePath] = "/jobs/abcdefghijklmnopqrst.QOR";
    ASSERT_EQ(s.sd[sdv::ProjectFilePath].size(), 30u);
    // At 30 characters the path is not shortened.
    EXPECT_EQ(gridPrintFileText(s), s.sd[sdv::ProjectFilePath]);
}

// A long project path in a grid printout's header keeps its start and its
// file name, "…" standing for the folders between, and no part of a header
// line runs into another: a gap stays between them.
TEST(SummaryGrids, AGridPrintoutShortensTheFilePathInTheMiddleAndKeepsTheLinePartsApart) {
    GridSession env;
    Session& s = env.s();
    headNetwork(env);
    qor::test::setHeader(s, hl::ProjectName, "Mill Lane Warehouse, racking extension for the second phase of the works");
    qor::test::setHeader(s, hl::AreaReference, "Area 2 racking");
    s.sd[sdv::ProjectFilePath] =
        "/home/designer/projects/2024/Mill Lane Warehouse/Phase 2 extension/racking area B/issue C/Site A.QOR";
    printSummaryGrid(s, headSummaryGrid(s), HeadGridPrint, "www.morvex.example");
    ASSERT_EQ(env.printer.shown.size(), 1u);
    const PrintDocument& d = env.printer.shown[0];

    // The horizontal extent and baseline of one printed text, for the overlap check.
    struct Box {
        std::string text;
        int left, right, y;
    };
    std::vector<Box> header;
    std::string file;
    int fileY = -1, titleY = -1;
    for (const PrintItem& it : d.pages[0].items) {
        if (it.kind != PrintItem::Kind::Text) continue;
        if (it.text.rfind("File : ", 0) == 0) {
            file = it.text;
            fileY = it.y;
        }
        if (it.text == HeadGridPrint.title) titleY = it.y;
        // A separate engine set to the item's font measures its width apart from the printer that
        // drew it.
        PrintEngine m;
        m.SetFontName(it.font.name);
        m.SetFontSize(it.font.points);
        m.SetFontBold(it.font.bold);
        const int w = m.TextWidth(it.text);
        // Align 0 starts at x, 1 ends at x, and anything else is centred: width 1000 centred at
        // 5000 spans 4500 to 5500.
        const int left = it.align == 0 ? it.x : it.align == 1 ? it.x - w : it.x - w / 2;
        header.push_back({it.text, left, left + w, it.y});
    }
    ASSERT_GE(fileY, 0);
    ASSERT_GE(titleY, 0);
    EXPECT_EQ(file.rfind("File : /home/", 0), 0u) << file;
    // The byte \x85 marks where the middle folders were cut, and it sits directly before the file
    // name.
    EXPECT_NE(file.find("\x85/Site A.QOR"), std::string::npos) << file;
    EXPECT_LT(file.size(), std::string("File : ").size() + s.sd[sdv::ProjectFilePath].size());

    // The minimum gap is a third of a centimetre, in twips.
    const int gap = TwipsPerCm / 3;
    int pairs = 0;
    for (const Box& a : header)
        for (const Box& b : header) {
            // Each pair is compared once, left box first, and only on the file and title lines.
            if (&a == &b || a.y != b.y || (a.y != fileY && a.y != titleY) || a.left > b.left) continue;
            ++pairs;
            EXPECT_GE(b.left - a.right, gap) << "'" << a.text << "' and '" << b.text << "'";
        }
    // At least three pairs on those two lines, so the check cannot pass on nothing.
    EXPECT_GE(pairs, 3); // title with name and company, path with area
}

// A file name too long for the header's line: the path still shows where the
// file is (its start, "…" for the folders between) and the name whole, over
// the lines it takes in the left part's room.
TEST(SummaryGrids, AGridPrintoutOfAFileNameLongerThanItsLineKeepsThePathsStartAndTheWholeName) {
    GridSession env;
    Session& s = env.s();
    headNetwork(env);
    qor::test::setHeader(s, hl::AreaReference, "Area 2 racking");
    std::string name = "Mill Lane Warehouse racking extension second phase issue C";
    while (name.size() < 246) name += " and revision " + std::to_string(name.size());
    // Cut to 246 characters so that with ".QOR" the name is exactly 250.
    name.resize(246);
    name += ".QOR";
    ASSERT_EQ(name.size(), 250u);
    struct Case {
        const char* what;
        std::string path;
        std::string start; // what stands between "File : " and "…"
    };
    // A Unix path keeps its first folder, and a drive path keeps the drive and first folder.
    const Case cases[] = {
        {"deep", "/home/designer/projects/2024/Mill Lane/" + name, "/home"},
        {"a drive", "C:\\Jobs\\Mill Lane\\" + name, "C:\\Jobs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.sd[sdv::ProjectFilePath] = c.path;
        // Clears the earlier case's printout, so index 0 is this case's.
        env.printer.shown.clear();
        printSummaryGrid(s, headSummaryGrid(s), HeadGridPrint, "www.morvex.example");
        ASSERT_EQ(env.printer.shown.size(), 1u);
        const auto& items = env.printer.shown[0].pages[0].items;
        // The left part of header line 2: its first line and those under it.
        std::string file;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].kind != PrintItem::Kind::Text || items[i].text.rfind("File : ", 0) != 0) continue;
            // Continuation lines are the following left-aligned texts at the same x as the "File :
            // " item; they are joined in order.
            for (std::size_t k = i; k < items.size() && items[k].kind == PrintItem::Kind::Text &&
                                    items[k].align == 0 && items[k].x == items[i].x;
                 ++k)
                file += items[k].text;
            break;
        }
        // The substring starts one character before the name, so it takes in the separator ahead
        // of it.
        std::string want = "File : " + c.start + "\x85" + c.path.substr(c.path.size() - name.size() - 1);
        std::erase(want, ' ');
        // Spaces are dropped on both sides, since the wrap can split or lose them.
        std::erase(file, ' ');
        EXPECT_EQ(file, want);
    }
}

} // namespace
} // namespace qor::test
