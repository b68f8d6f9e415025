// Phase "summary": the plain-text report of the checked network, one
// labelled value per line, with the run's findings, the heads per head code
// and the pipe lengths per type and size. It also decides whether the
// project's water supply is a pump curve and records the project against it.
#include <algorithm>
#include <cctype>

#include "checker/phases.h"
#include "checker/pipe_line.h"
#include "core/format.h"
#include "core/supply_curve.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "projectfiles/pipe_data.h"

namespace qor {

namespace {

// Pads with trailing blanks up to `width` and never cuts a longer text; "AB" at width 3 becomes
// "AB ", while "ABCD" stays as it is.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// Holds references to the session and to the text being built, so it must not outlive either;
// every line it writes ends with the session's NewLine.
struct SummaryWriter {
    Session& s;
    std::string& text;

    void line(const std::string& content) { text += content + s.NewLine; }
    // The line is the label, then the number from fmtNum with the given width and decimals, then
    // the unit (none by default).
    void value(const char* label, double v, int width, int decimals, const char* unit = "") {
        line(label + fmtNum(v, width, decimals) + unit);
    }
    // One line when the least and greatest value agree, else two.
    void range(const char* minLabel, const char* maxLabel, const char* singleLabel, int minSlot, int maxSlot,
               int width, int decimals, const char* unit) {
        // The two FloatVars slots are compared exactly, so values that differ in any digit print
        // as a min and a max line.
        const double least = s.FloatVars[minSlot];
        const double greatest = s.FloatVars[maxSlot];
        if (least != greatest) {
            value(minLabel, least, width, decimals, unit);
            value(maxLabel, greatest, width, decimals, unit);
        } else {
            value(singleLabel, least, width, decimals, unit);
        }
    }
};

// "YES" when the supply named in header line 10 has a pump curve; records
// the project against that supply (row 0 when none is stored under the name).
std::string pumpCurveAnswer(Session& s) {
    const int supply = projectSupplyRow(s);

    std::string answer = "NO";
    // A value above 0.5 in column 1 of the supply's points counts as a curve, and only then does
    // that row become SelectedWaterSupply.
    if (s.WaterSupplyPoints[supply][1] > 0.5) {
        answer = "YES";
        s.IntVars[iv::SelectedWaterSupply] = supply;
    }
    // A name starting "NON" in any case turns the answer to NO, but a selection already made above
    // stays; names shorter than three characters are compared as they stand.
    const std::string start = upperAscii(s.WaterSupplyNames[supply][0].substr(0, 3));
    if (start == "NON") answer = "NO";
    // The project path is written to the supply's column 1 whatever the answer is.
    s.WaterSupplyNames[supply][1] = s.sd[sdv::ProjectFilePath];
    return answer;
}

} // namespace

void phaseSummary(CheckRun& run) {
    run.phase = "summary";
    Session& s = run.s;
    NetworkTables& n = run.net;
    const auto& iv = s.IntVars;
    const auto& fv = s.FloatVars;
    // Cleared first so that a second run starts an empty report instead of appending to the last
    // one.
    run.summaryText.clear();
    SummaryWriter w{s, run.summaryText};

    w.value("        No. of pipes: ", iv[iv::PipeCount], 5, 0);
    // Optional lines such as this one make the report's length vary, so its lines cannot be found
    // by position.
    if (iv[iv::UnsizedPipeCount] > 0) w.value("No. of unsized pipes: ", iv[iv::UnsizedPipeCount], 5, 0);
    w.value("        No. of heads: ", iv[iv::HeadCount], 5, 0);
    w.value("        No. of loops: ", iv[iv::LoopCount], 5, 0);
    if (iv[iv::OrificePlateCount] > 0) w.value("      Orifice plates: ", iv[iv::OrificePlateCount], 5, 0);
    w.value("     No. of warnings: ", iv[iv::CheckWarningCount], 5, 0);
    // The warning lines collected by report and noteSilently go in as they are, without a label.
    if (!s.sd[sdv::WarningsText].empty()) run.summaryText += s.sd[sdv::WarningsText] + s.NewLine;

    // The authority is cut to 26 characters.
    w.line("           Authority:  " + s.ProjectLines[hl::DesignAuthority].substr(0, 26));
    // Called once per summary because it changes the session as well as giving the answer.
    w.line("          Pump curve:  " + pumpCurveAnswer(s));
    w.value(" Total area of heads: ", fv[fv::TotalHeadArea], 9, 3, " sq.m");
    // designAreaNumber gives 0 for a value above LargestDesignArea, so that case prints as 0.000.
    w.value("      AMAO specified: ", designAreaNumber(s.ProjectLines[hl::DesignArea]), 9, 3, " sq.m");
    w.value("    Min. node number: ", iv[iv::LowestNodeNumber], 5, 0);
    w.value("    Max. node number: ", iv[iv::HighestNodeNumber], 5, 0);
    w.value("      Min. pipe size: ", iv[iv::MinNominalSize], 5, 0, "     mm");
    w.value("      Max. pipe size: ", iv[iv::MaxNominalSize], 5, 0, "     mm");
    w.value("    Min. pipe length: ", fv[fv::MinPipeLength], 9, 3, " m");
    w.value("    Max. pipe length: ", fv[fv::MaxPipeLength], 9, 3, " m");
    w.value("   No. of head codes: ", iv[iv::HeadCodeCount], 5, 0);

    w.line("Head  No of    Min         Max");
    w.line("code  heads    sq.m        sq.m");
    // Runs over codes 1 to the count taken at the start of the run and leaves out codes with no
    // heads.
    for (int k = 1; k <= run.headCodeCount; ++k) {
        if (n.HeadCodeStats(k, hcs::HeadCount) > 0)
            w.line(fmtNum(k, 3, 0) + fmtNum(n.HeadCodeStats(k, hcs::HeadCount), 7, 0) +
                   fmtNum(n.HeadCodeStats(k, hcs::SmallestArea), 9, 3) +
                   fmtNum(n.HeadCodeStats(k, hcs::LargestArea), 12, 3));
    }

    w.range("   Min. head orifice: ", "   Max. head orifice: ", "   Head orifice size: ", fv::MinHeadOrifice,
            fv::MaxHeadOrifice, 7, 1, "   mm");
    w.range("       Min. head 'k': ", "       Max. head 'k': ", "     Head 'k' factor: ", fv::MinHeadK, fv::MaxHeadK, 8,
            2, "");
    // The area's greatest value comes from the LargestHeadArea slot.
    w.range("      Min. head area: ", "      Max. head area: ", "   Head area covered: ", fv::MinHeadArea,
            fv::LargestHeadArea, 9, 3, " sq.m");
    w.range("     Min. head press: ", "     Max. head press: ", "   Head min pressure: ", fv::MinHeadPressure,
            fv::MaxHeadPressure, 9, 3, " bar");
    w.value("    Min. head height: ", fv[fv::LowestHeadLevel], 9, 3, " m");
    w.value("    Max. head height: ", fv[fv::HighestHeadLevel], 9, 3, " m");
    w.range("        Min. density: ", "        Max. density: ", " Density of coverage: ", fv::MinHeadDensity,
            fv::MaxHeadDensity, 8, 2, "  mm/min");

    if (iv[iv::HydrantCount] > 0) {
        w.value("  Number of hydrants: ", iv[iv::HydrantCount], 5, 0);
        w.value(" Total hydrants flow: ", fv[fv::TotalHydrantFlow], 7, 1, "   L/min");
    }

    w.value("     Min. 'x' co-ord: ", fv[fv::MinX], 9, 3, " m");
    w.value("     Max. 'x' co-ord: ", fv[fv::MaxX], 9, 3, " m");
    w.value("     Min. 'y' co-ord: ", fv[fv::MinY], 9, 3, " m");
    w.value("     Max. 'y' co-ord: ", fv[fv::MaxY], 9, 3, " m");
    w.value("     Min. 'z' co-ord: ", fv[fv::MinZ], 9, 3, " m");
    w.value("     Max. 'z' co-ord: ", fv[fv::MaxZ], 9, 3, " m");

    const PipeDataTables& pdt = s.pipeData;
    // Pipe types are counted from 1 and sizes from 0, so size column 0 is listed too.
    for (int t = 1; t <= iv[iv::PipeTypeCount]; ++t) {
        for (int k = 0; k <= iv[iv::PipeSizeCount]; ++k) {
            const double length = n.LengthByTypeSize(t, k);
            // Written as a negation so that a NaN is skipped as well as any length of 0.1 m or
            // less.
            if (!(length > 0.1)) continue;
            // The bounds are checked only for a length that will be listed.
            if (t > MaxPdtPipeTypes || k > MaxPdtSizes) tableIndexError();
            // SizeLine is stored counting from 1; rounding it and taking 1 away picks a
            // NominalSizes column from 0 to 2, so 2.0 gives column 1, and any other result calls
            // tableIndexError.
            const long long line = roundHalfEven(pdt.PipeMaterialTable[t][pmt::SizeLine]) - 1;
            if (line < 0 || line > 2) tableIndexError();
            const int nominal = pdt.NominalSizes[k][line];
            // The type is shown by its first three characters, padded to three so that the columns
            // line up.
            const std::string shortName = padded(pdt.PipeTypeNames[t][0].substr(0, 3), 3);
            w.line("        " + fmtNum(nominal, 4, 0) + " mm " + shortName + " : " + fmtNum(length, 7, 1) + "   m");
        }
    }

    w.value(" No of lines in file: ", iv[iv::LastProjectLine], 5, 0);
    w.value("No of pipes in loops: ", iv[iv::LoopListLength], 5, 0);
    w.value("   Total pipe length: ", fv[fv::TotalPipeLength], 7, 1, "   m");
    w.value("   Total pipe volume: ", fv[fv::PipeVolume], 9, 3, " cu.m");
}

} // namespace qor
