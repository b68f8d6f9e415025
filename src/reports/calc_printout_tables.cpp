// The text pages of the calculation printout: the project data page, the
// operating heads table and the significant pipes table with the balance
// errors. Fields are fmtNum columns laid side by side without separators.
#include <cmath>
#include <functional>

#include "calculation/calc_columns.h"
#include "calculation/calc_options.h"
#include "checker/pipe_line.h"
#include "calculation/option_tokens.h"
#include "core/file_helpers.h"
#include "core/format.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "platform/text_wrap.h"
#include "reports/calc_printout.h"
#include "reports/calc_printout_run.h"

namespace qor {

namespace {

// Left edge of every table header, row and closing line. The head rows set it with setCurrentX
// before printLine, and the other lines pass it to printAt.
constexpr double TableX = 0.15;
// Both table header blocks start at this height on every page, so a continued page puts its header
// where the first page did.
constexpr double TableTop = 5.6;
constexpr double ReportPoints = 11;
// keepRoom moves the cursor back to this height after a page break, so a continued project page
// starts at the same place as the first one.
constexpr double ProjectTop = 5.8;  // the project page's first line, below the title block
constexpr double FooterBand = 1.05; // the footer band and a hair above it

// The same error the drawing page raises for a bad node or fitting index, so any bad table index
// ends the run as a run-time error.
[[noreturn]] void outOfRange() { throw QorError(err::SubscriptOutOfRange, "QOR", "Subscript out of range"); }

// Checks the index against the table's size before reading. A negative or too-large pipe type,
// size index, fitting or supply number raises the subscript error instead of reading past the
// table.
template <class Table>
const auto& row(const Table& t, int i) {
    if (i < 0 || std::size_t(i) >= t.size()) outOfRange();
    return t[std::size_t(i)];
}

// Converts metres of water to bar using the session's metres-per-bar factor. For example, with
// 10.2 per bar, 20.4 m gives 2.0 bar. A zero factor raises the division error instead of producing
// an infinity.
double wmpbDivide(const Session& s, double value) {
    const double perBar = s.FloatVars[fv::WaterMetresPerBar];
    if (perBar == 0) throw QorError(err::DivisionByZero, "QOR", "Division by zero");
    return value / perBar;
}

// Only a to z are changed, so the test does not depend on the locale, and other bytes pass through
// unchanged.
std::string upperAscii(std::string t) {
    for (char& c : t)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return t;
}

// Negative zero prints with a "+" like zero.
double negated(double v) { return v == 0 ? 0.0 : -v; }

// With head selection off, every head operates. With it on, only heads whose HeadSelected flag is
// non-zero operate. h is not range-checked here.
bool operating(const Session& s, int h) { return s.IntVars[iv::HeadSelectionOn] != 1 || s.net.HeadSelected[h] != 0; }

// projectPage splits each line at the length of the first label, so every label must keep exactly
// that length for the colons to line up and for values to wrap under themselves.
const std::array<const char*, 28> Labels = {
    "                        Project name : ", "                      Area reference : ",
    "                  Address / location : ", "                      Project number : ",
    "              Installation number(s) : ", "                   Drawing number(s) : ",
    "                     Issue no / date : ", "                 Designers reference : ",
    "                   Project Data File : ", "               Hazard classification : ",
    "                    Design authority : ", "                   Insurance company : ",
    "      Specified density of discharge : ", "   Assumed maximum area of operation : ",
    " Number of operating sprinkler heads : ", "       Maximum area covered per head : ",
    "  Highest head / nozzle above source : ", "           Number of pipes in system : ",
    "         Pressure loss equation used : ", "                               Fluid : ",
    "                     Pipe Data Table : ", "              Maximum fluid velocity : ",
    "     Volume of pipework and fittings : ", "               Elbows are welded for : ",
    "         Actual density of discharge : ", "          Over 4 remotest head nodes : ",
    "                             Comment : ", "                   Checked by & Date : "};

} // namespace

// substr keeps at most seven characters, so "onepage plan" qualifies but "One page" (read as "ONE
// PAG") does not. A shorter comment line can never match.
bool onePageForm(const Session& s) {
    return upperAscii(s.ProjectLines[hl::Comments].substr(0, 7)) == "ONEPAGE";
}

// Label numbers are 1-based into Labels. The result has 28 lines when the remote heads were
// evaluated and 26 otherwise. The last line is the label with an empty value.
std::vector<std::string> projectPageLines(const Session& s) {
    const auto& L = s.ProjectLines;
    const auto& I = s.IntVars;
    const auto& F = s.FloatVars;
    const auto& n = s.net;
    const bool selection = I[iv::HeadSelectionOn] == 1;
    const std::string& path = s.sd[sdv::ProjectFilePath];

    std::vector<std::string> v;
    auto add = [&](int label, const std::string& value) { v.push_back(Labels[std::size_t(label - 1)] + value); };
    add(1, L[hl::ProjectName]);
    add(2, L[hl::AreaReference]);
    add(3, L[hl::Address]);
    add(4, L[hl::ProjectNumber]);
    add(5, L[hl::InstallationNumbers]);
    add(6, L[hl::DrawingNumbers]);
    add(7, L[hl::IssueText]);
    add(8, L[hl::DesignerReference]);
    // A path of 25 characters or fewer prints whole. A longer one is replaced by what
    // ReturnFileName gives for it.
    add(9, path.size() <= 25 ? path : ReturnFileName(path));
    add(10, L[hl::HazardClass]);
    add(11, L[hl::DesignAuthority]);
    add(12, L[hl::InsuranceCompany]);
    add(13, fmtNum(designDensityNumber(L[hl::DesignDensity]), 8, 2) + " mm/min (l/min/m2)");
    // With selection on, this is the area of the operating heads; otherwise it is the area of all
    // heads.
    add(14, fmtNum(selection ? F[fv::OperatingHeadArea] : F[fv::TotalHeadArea], 8, 2) + " m2");
    const int hydrants = I[iv::HydrantCount];
    // For example, 12 heads and 2 hydrants print the count followed by "    +2 hydrant(s)".
    // Without hydrants, a single blank follows the count.
    add(15, fmtNum(selection ? I[iv::OperatingHeadCount] : I[iv::HeadCount], 5, 0) +
                (hydrants > 0 ? "    +" + numText((long long)hydrants) + " hydrant(s)" : std::string(" ")));
    add(16, fmtNum(F[fv::LargestHeadArea], 8, 2) + " m2");
    add(17, fmtNum(F[fv::HighestHeadLevel], 8, 2) + " m");
    add(18, fmtNum(I[iv::PipeCount], 5, 0) + "    from" + fmtNum(I[iv::MinNominalSize], 4, 0) + " to" +
                fmtNum(I[iv::MaxNominalSize], 4, 0) + " mm");
    const int rule = I[iv::PressureLossRule];
    // Rule values 1 and 2 print Darcy-Weisbach. Every other value, including 0, prints
    // Hazen-Williams.
    add(19, rule == 1 || rule == 2 ? "Darcy-Weisbach" : "Hazen-Williams");
    add(20, L[hl::FluidText]);
    add(21, s.sd[sdv::PipeDataFileName]);
    const int fastest = I[iv::FastestPipe];
    add(22, fmtNum(F[fv::HighestVelocity], 8, 2) + " m/s" + " in pipe" +
                fmtNum(n.PipeInts(fastest, pi::StartNode), 5, 0) + fmtNum(n.PipeInts(fastest, pi::EndNode), 5, 0));
    add(23, fmtNum(F[fv::PipeVolume], 8, 2) + " m3");
    add(24, fmtNum(headerWholeNumber(L[hl::WeldedElbowsFrom]), 5, 0) + "    mm and above");
    // An area above 1.0 marks the four most remote heads as evaluated. Only then are the density
    // line and the line of their four node numbers added.
    if (F[fv::RemoteHeadsArea] > 1.0) {
        add(25, fmtNum(F[fv::RemoteHeadsDensity], 8, 2) + " mm/min over" + fmtNum(F[fv::RemoteHeadsArea], 7, 3) + " m2");
        std::string nodes;
        for (int k = 0; k < 4; ++k) nodes += fmtNum(I[iv::RemoteHeadNodeNumbers + k], 5, 0);
        add(26, nodes);
    }
    // This is the same header line that onePageForm tests, so a "ONEPAGE" marker also prints here
    // as part of the comment.
    add(27, L[hl::Comments]);
    add(28, "");
    return v;
}

std::string sourceDutyText(const Session& s) {
    return "Source duty =" + fmtNum(s.FloatVars[fv::SourceFlow], 8, 1) + " l/min @" +
           fmtNum(s.FloatVars[fv::SourcePressure], 8, 3) + " bar at node no" + fmtNum(s.IntVars[iv::SourceNode], 5, 0);
}

// Supply 0 means no supply. Row k holds eight flow/pressure pairs in entries 0 to 15, flow at the
// even index and pressure at the odd one. For example, pair 3 is points[6] and points[7]. Entry 16
// is a height in metres, converted to bar and added to every pressure.
std::vector<std::string> waterSupplyLines(const Session& s) {
    const int k = s.IntVars[iv::SelectedWaterSupply];
    if (k == 0) return {};
    const auto& points = row(s.WaterSupplyPoints, k);
    std::string flows = "Flow rates =", pressures = "Pressures  =";
    const double adjustment = wmpbDivide(s, points[16]);
    for (int i = 0; i < 8; ++i) {
        flows += fmtNum(points[std::size_t(2 * i)], 7, 0);
        const double p = adjustment + points[std::size_t(2 * i + 1)];
        // Compared in single precision: pressures below 99.9 get three decimals and larger ones
        // two, all in the same width of 7.
        pressures += float(p) < 99.9f ? fmtNum(p, 7, 3) : fmtNum(p, 7, 2);
    }
    return {"Water supply / pump curve : " + s.ProjectLines[hl::WaterSupply], flows + " L/min", pressures + " bar"};
}

// The note is consulted only when no supply is selected, so a selected supply always prints its
// real curve. An empty note leaves the result empty, and projectPage then prints nothing here.
std::vector<std::string> supplyBlockLines(const Session& s) {
    std::vector<std::string> lines = waterSupplyLines(s);
    if (!lines.empty()) return lines;
    // A demand-only duty printed under a supply's name would pass for its
    // balance.
    const std::string note = projectSupplyNote(s);
    // Uses the same lead as the supply title, because projectPage strips that lead from the first
    // line before wrapping it.
    if (!note.empty()) lines.push_back("Water supply / pump curve : " + note);
    return lines;
}

// Built once on first call and returned by reference. Callers print both lines in order above the
// head rows.
const std::array<std::string, 2>& headTableHeader() {
    static const std::array<std::string, 2> h = {
        "Head|Node| Size |  'K'  |F l o w|A r e a|Density mm/min|Pressure  bar|Heights|Pipe",
        " no | no |  mm  | factor| l/min |   m2  |Req.d   Actual| Min   Actual|   m   | no "};
    return h;
}

const std::array<std::string, 3>& pipeTableHeader() {
    static const std::array<std::string, 3> h = {
        "  NUMBERS |  P I P E  | F L O W |DIMENSIONS|ANGLE| VALUES |HEIGHT M|PRESSURES BARS",
        "Pipe|Start|Size   Type|  L/min  | Length VJ|Dir. | Eq.len |  Start | Start   Frict",
        " no | End |Bore    'C'| Vel m/s |EL  T   VT|Slope| mbar/m |   End  |  End   Static"};
    return h;
}

// The head's pipe is stored as a float and rounded half-even to a pipe index. The size is blank
// when the code row is negative. Actual density is flow over area only for areas above 0.1; for
// example, 60 l/min over 12 m2 gives 5.00. Smaller areas print 0.
std::string headTableLine(const Session& s, int h) {
    const auto& n = s.net;
    const int pipe = int(roundHalfEven(n.HeadFloats(h, hf::HeadPipe)));
    const double area = n.HeadFloats(h, hf::HeadArea), flow = n.HeadFloats(h, hf::HeadFlow);
    const std::string size =
        n.HeadFloats(h, hf::HeadCodeRow) < 0 ? std::string(6, ' ') : fmtNum(std::fabs(n.HeadFloats(h, hf::HeadOrifice)), 6, 1);
    return fmtNum(h, 4, 0) + fmtNum(n.PipeInts(pipe, pi::EndNode), 5, 0) + size +
           fmtNum(n.HeadFloats(h, hf::KFactor), 9, 2) + fmtNum(flow, 8, 1) + fmtNum(area, 8, 3) +
           fmtNum(n.HeadFloats(h, hf::HeadDensity), 7, 2) + fmtNum(area > 0.1 ? flow / area : 0.0, 7, 2) +
           fmtNum(n.HeadFloats(h, hf::HeadMinPressure), 7, 2) + fmtNum(n.HeadFloats(h, hf::HeadPressure), 8, 3) +
           fmtNum(n.HeadFloats(h, hf::HeadHeight), 8, 3) + fmtNum(pipe, 5, 0);
}

std::string hydrantTableLine(const Session& s, int p) {
    const auto& n = s.net;
    return fmtNum(n.PipeInts(p, pi::EndNode), 9, 0) + fmtNum(n.PipeFloats(p, pf::HydrantFlow), 23, 1) +
           "    Hydrant      " + fmtNum(n.PipeFloats(p, pf::EndPressure), 20, 3) +
           fmtNum(n.PipeFloats(p, pf::EndNodeZ), 8, 3) + fmtNum(p, 5, 0);
}

std::string orificePlateTableLine(const Session& s, int p) {
    const auto& n = s.net;
    return fmtNum(n.PipeInts(p, pi::EndNode), 9, 0) + fmtNum(n.PipeFloats(p, pf::OrificeK), 15, 2) +
           fmtNum(n.PipeFloats(p, pf::PipeFlow), 8, 1) + "    Orifice plate / MJC" +
           fmtNum(n.PipeFloats(p, pf::OrificeDrop), 14, 3) + fmtNum(p, 13, 0);
}

// Both counts at zero return nothing, even if some pipe carries hydrant flow or an orifice K. The
// hydrant test uses the absolute flow and the orifice test the raw K, each above 1.0.
std::vector<std::string> hydrantAndOrificeLines(const Session& s) {
    std::vector<std::string> out;
    if (s.IntVars[iv::HydrantCount] + s.IntVars[iv::OrificePlateCount] < 1) return out;
    for (int p = 1; p <= s.IntVars[iv::PipeCount]; ++p) {
        if (std::fabs(s.net.PipeFloats(p, pf::HydrantFlow)) > 1.0) out.push_back(hydrantTableLine(s, p));
        if (s.net.PipeFloats(p, pf::OrificeK) > 1.0) out.push_back(orificePlateTableLine(s, p));
    }
    return out;
}

std::array<std::string, 2> pipeTableLines(const Session& s, int p, StaticSign sign) {
    const auto& n = s.net;
    const auto& pd = s.pipeData;
    const int type = n.PipeInts(p, pi::PipeType);
    const int valve = n.PipeInts(p, pi::ValveType);

    // C comes from the material table row of the pipe's type, and the type index is
    // bounds-checked.
    double c = row(pd.PipeMaterialTable, type)[pmt::HazenC];
    // The dry part of a dry system is taken at C 100 where the pipe is C 120.
    if (isDrySystem(s.ProjectLines[hl::FluidText]) && p >= s.IntVars[iv::FirstDryPipe] && c > 119 && c < 121) c = 100;
    // Bore is read from the pipe type's row of BoreTable at the pipe's size index, with both
    // indices checked.
    const double bore = row(row(pd.BoreTable, type), n.PipeInts(p, pi::SizeIndex));
    // The first three characters of the type name, padded with blanks, so "GS" prints as "GS ".
    std::string typeText = row(pd.PipeTypeNames, type)[0].substr(0, 3);
    typeText.resize(3, ' ');
    // The printed length includes the added length. The equivalent length column shows TotalLength
    // instead.
    const double length = n.PipeFloats(p, pf::PipeLength) + n.PipeFloats(p, pf::AddedLength);
    const int vj = n.PipeInts(p, pi::VjCouplings);
    const std::string vjText = vj == 0 ? std::string(3, ' ') : fmtNum(vj, 3, 0);

    // Five blanks are prefixed and the last five characters kept, so "GV" prints as "   GV" and
    // "Butterfly" as "erfly". Without a valve, "OP" marks an orifice plate and "PD" an extra drop.
    // PD is tested second, so it wins when a pipe has both.
    std::string valveText(5, ' ');
    if (valve != 0) {
        const std::string t = "     " + row(pd.FittingNames, valve)[0];
        valveText = t.substr(t.size() - 5);
    } else {
        if (n.PipeFloats(p, pf::OrificeK) > 1.0) valveText = "   OP";
        if (n.PipeFloats(p, pf::ExtraDrop) > 0.001) valveText = "   PD";
    }

    const double direction = n.PipeFloats(p, pf::Direction);
    std::string directionText = fmtNum(direction, 4, 0);
    double slope = n.PipeFloats(p, pf::Slope);
    // Vertical pipes print Up or Dn with a slope of exactly plus or minus 90, whatever slope is
    // stored. Other pipes print the direction number and their stored slope.
    if (direction == dir::Up) {
        directionText = "  Up";
        slope = 90;
    } else if (direction == dir::Down) {
        directionText = "  Dn";
        slope = -90;
    }

    // The start height is the end height of the upstream pipe.
    const double startHeight = n.PipeFloats(n.PipeInts(p, pi::UpstreamPipe), pf::EndNodeZ);
    const double friction = n.PipeFloats(p, pf::FrictionDrop);
    // Friction in bar becomes mbar per metre of equivalent length. For example, 0.05 bar over 25 m
    // gives 50 / 25.001, about 2.0. The added 0.001 keeps a zero length from dividing by zero.
    const double perMetre = std::fabs(friction) * 1000 / (n.PipeFloats(p, pf::TotalLength) + 0.001);
    // Static head times the fluid's specific gravity, converted to bar. Results within 0.001 of
    // zero become exactly 0, so they print as zero rather than as a tiny signed value.
    double stat = wmpbDivide(s, n.PipeFloats(p, pf::StaticHead) * s.FloatVars[fv::FluidSg]);
    if (stat >= -0.001 && stat <= 0.001) stat = 0;

    // Friction is printed negated with a decimals argument of -3, the form that always shows the
    // sign. The static pressure on the second line switches between -3 and 3 according to sign.
    std::string first = fmtNum(p, 4, 0) + fmtNum(n.PipeInts(p, pi::StartNode), 5, 0) +
                        fmtNum(n.PipeInts(p, pi::NominalSize), 5, 0) + "mm   " + typeText +
                        fmtNum(n.PipeFloats(p, pf::PipeFlow), 9, 1) + fmtNum(length, 9, 3) + vjText + directionText +
                        fmtNum(n.PipeFloats(p, pf::TotalLength), 10, 2) + fmtNum(startHeight, 9, 3) +
                        fmtNum(n.PipeFloats(p, pf::StartPressure), 8, 3) + fmtNum(negated(friction), 8, -3);
    std::string second = fmtNum(n.PipeInts(p, pi::EndNode), 9, 0) + fmtNum(bore, 8, 2) + fmtNum(c, 5, 0) +
                         fmtNum(n.PipeFloats(p, pf::Velocity), 9, 1) + fmtNum(n.PipeInts(p, pi::GeometryElbows), 4, 0) +
                         fmtNum(n.PipeInts(p, pi::GeometryTees), 3, 0) + valveText + fmtNum(slope, 6, 1) +
                         fmtNum(perMetre, 7, 1) + fmtNum(n.PipeFloats(p, pf::EndNodeZ), 10, 3) +
                         fmtNum(n.PipeFloats(p, pf::EndPressure), 8, 3) +
                         fmtNum(negated(stat), 8, sign == StaticSign::Always ? -3 : 3);
    return {first, second};
}

std::vector<std::string> balanceErrorLines(const Session& s) {
    const auto& F = s.FloatVars;
    return {"    Maximum flow rate error at nodes : " + fmtNum(F[fv::LastHeadFlowChange], 9, 5) + " L/min",
            "Maximum pressure drop error at nodes : " + fmtNum(F[fv::LastPressureMismatch], 9, 5) + " bar",
            "Maximum pressure drop error in loops : " + fmtNum(F[fv::LoopImbalance], 9, 5) + " bar",
            "     Overall head flow balance error : " + fmtNum(F[fv::FlowBalanceError], 9, 5) + " %"};
}

// Only operating heads with a positive code row are checked. Both tests subtract 0.001 in single
// precision. For example, a minimum of 0.5 bar fails at 0.498 but not at 0.4995. A head short on
// both counts is counted once.
int failingHeadCount(const Session& s) {
    const auto& n = s.net;
    int count = 0;
    for (int h = 1; h <= s.IntVars[iv::HeadCount]; ++h) {
        if (!operating(s, h) || n.HeadFloats(h, hf::HeadCodeRow) <= 0) continue;
        const double area = n.HeadFloats(h, hf::HeadArea);
        const double flow = n.HeadFloats(h, hf::HeadFlow);
        const bool pressureShort =
            float(n.HeadFloats(h, hf::HeadMinPressure)) - 0.001f > float(n.HeadFloats(h, hf::HeadPressure));
        const bool densityShort =
            area > 0 && float(n.HeadFloats(h, hf::HeadDensity)) - 0.001f > float(flow / area);
        if (pressureShort || densityShort) ++count;
    }
    return count;
}

std::string failingHeadsText(const Session& s) {
    return numText((long long)failingHeadCount(s)) + " heads are under the required density / minimum pressures";
}

namespace calcprint {

// Lines are printed with the report font, bold for the first two. keepRoom tests each piece
// against the footer band. On a break it counts the page, draws the frame, sets the font again and
// returns the cursor to the top of the page's text.
void projectPage(Run& r) {
    Session& s = r.s;
    PrintSurface& p = r.p;
    bool bold = true;
    auto reportFont = [&] { p.setFont(s.sd[sdv::ReportFont], ReportPoints, bold); };
    // What does not fit above the footer band goes on to the next page, framed
    // and numbered as every page, below its title block.
    auto keepRoom = [&](double height, const std::function<void()>& font) {
        if (p.currentY() + height <= r.pageHeight() - FooterBand) return;
        p.newPage();
        ++s.IntVars[iv::PrintPageCounters];
        r.frame();
        font();
        p.setCurrentX(0.1);
        p.setCurrentY(ProjectTop);
    };
    reportFont();
    p.setCurrentX(0.1);
    p.setCurrentY(ProjectTop);
    const std::vector<std::string> lines = projectPageLines(s);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A long value goes on under itself, after the colons.
        const std::size_t labelled = std::string_view(Labels[0]).size();
        // The label part is the lead, and only the value is wrapped, so continuation pieces start
        // under the value.
        for (const std::string& piece : r.wrapped(lines[i].substr(0, labelled), lines[i].substr(labelled))) {
            keepRoom(p.lineHeightOf(piece), reportFont);
            p.setCurrentX(0.1);
            p.printLine(piece);
        }
        // Adds the gap after each labelled line, including one that wrapped.
        r.lineAdvance();
        // Only the project name and area reference print bold.
        if (i == 1) {
            bold = false;
            reportFont();
        }
    }

    auto dutyFont = [&] { p.setFont(s.sd[sdv::ScreenFont], 18, false); };
    dutyFont();
    const std::string duty = sourceDutyText(s);
    // The room for the blank, duty and blank lines is checked together, so the duty never leaves
    // its spacing behind on the previous page.
    keepRoom(2 * p.lineHeightOf(" ") + p.lineHeightOf(duty), dutyFont);
    r.printColumn(6, " ");
    r.printColumn(6, duty);
    r.printColumn(6, " ");

    const std::vector<std::string> supply = supplyBlockLines(s);
    if (!supply.empty()) {
        reportFont();
        const std::string lead = "Water supply / pump curve : ";
        // The supply block is indented eleven average character widths in the report font, set
        // just above.
        const double x = 11 * p.averageCharWidth();
        const std::vector<std::string> title = r.wrapped(lead, supply[0].substr(lead.size()), x);
        // The supply block stays together.
        double block = 0.1;
        for (const std::string& piece : title) block += p.lineHeightOf(piece);
        for (std::size_t i = 1; i < supply.size(); ++i) block += p.lineHeightOf(supply[i]);
        keepRoom(block, reportFont);
        for (const std::string& piece : title) r.printAt(x, piece);
        r.lineAdvance();
        for (std::size_t i = 1; i < supply.size(); ++i) r.printColumn(4, supply[i]);
    }
    // With the one-page form, no page is ended, so the drawing follows on the same sheet.
    if (!r.onePage) p.newPage();
}

namespace {

void headTableHeaderBlock(Run& r) {
    r.p.setFont(r.s.sd[sdv::ReportFont], ReportPoints, false);
    r.p.setCurrentY(TableTop);
    // The row group count is reset so the first rows of each page form a fresh group of five.
    r.rowGroupCount = 0;
    for (const std::string& h : headTableHeader()) r.printAt(TableX, h);
    r.tableRule();
}

void pipeTableHeaderBlock(Run& r) {
    r.p.setFont(r.s.sd[sdv::ReportFont], ReportPoints, false);
    r.p.setCurrentY(TableTop);
    r.rowGroupCount = 0;
    for (const std::string& h : pipeTableHeader()) r.printAt(TableX, h);
    r.tableRule();
}

// Prints a blank line and the continued text, then starts a counted, framed page. The caller must
// print the header block again after it.
void continuedOnNextPage(Run& r) {
    r.printAt(6.8, " ");
    r.printAt(6.8, r.s.sd[sdv::ContinuedText]);
    r.p.newPage();
    ++r.s.IntVars[iv::PrintPageCounters];
    r.frame();
}

} // namespace

void headsTable(Run& r) {
    Session& s = r.s;
    auto& I = s.IntVars;
    // The title and the counter are set before frame, because frame draws the title block from
    // them.
    s.sd[sdv::PrintHeaderTexts] = HeadsTableTitle;
    ++I[iv::PrintPageCounters];
    r.partLabel = "head info";
    r.frame();
    headTableHeaderBlock(r);
    r.yieldAndTest();

    const int heads = I[iv::HeadCount];
    for (int h = 1; h <= heads; ++h) {
        if (!operating(s, h)) continue;
        r.p.setCurrentX(TableX);
        r.p.printLine(headTableLine(s, h));
        // tableRule resets the count, so a rule falls after every fifth printed row.
        if (++r.rowGroupCount == 5) r.tableRule();
        // No page break follows the last head, so the table never ends with an empty continued
        // page.
        if (r.p.currentY() > r.pageHeight() - 3.0 && h != heads) {
            if (r.rowGroupCount != 0) r.tableRule();
            continuedOnNextPage(r);
            headTableHeaderBlock(r);
        }
        // A yield after every row lets Cancel stop the run in the middle of a long table.
        r.yieldAndTest();
        if (h == heads && r.rowGroupCount != 0) r.tableRule();
    }
    // With selection on, the last head may be skipped, so the in-loop closing rule never runs.
    // This closes the open group instead.
    if (I[iv::HeadSelectionOn] == 1 && r.rowGroupCount != 0) r.tableRule();

    if (I[iv::HydrantCount] + I[iv::OrificePlateCount] > 0) {
        // Lines that would run into the footer go on to the next page, under
        // the column header, as the head rows do.
        bool onThisPage = false;
        for (const std::string& line : hydrantAndOrificeLines(s)) {
            if (r.p.currentY() > r.pageHeight() - 3.0) {
                if (onThisPage) r.tableRule();
                continuedOnNextPage(r);
                headTableHeaderBlock(r);
            }
            r.printAt(TableX, line);
            onThisPage = true;
        }
        r.tableRule();
    }

    // The failing heads line is printed only when at least 2.5 remain above the page bottom; it is
    // not carried to a new page.
    if (r.p.currentY() < r.pageHeight() - 2.5) {
        r.printAt(TableX, " ");
        r.printAt(2.0, failingHeadsText(s));
    }
    r.p.newPage();
}

void pipesTable(Run& r) {
    Session& s = r.s;
    auto& I = s.IntVars;
    s.sd[sdv::PrintHeaderTexts] = PipesTableTitle;
    ++I[iv::PrintPageCounters];
    r.partLabel = "pipe info";
    r.frame();
    pipeTableHeaderBlock(r);
    r.yieldAndTest();

    const int pipes = I[iv::PipeCount];
    for (int p = 1; p <= pipes; ++p) {
        // With selection on, pipes carrying less than 0.01 l/min are left out of the table.
        if (I[iv::HeadSelectionOn] == 1 && std::fabs(s.net.PipeFloats(p, pf::PipeFlow)) < 0.01) continue;
        const std::array<std::string, 2> lines = pipeTableLines(s, p);
        r.printAt(TableX, lines[0]);
        r.printAt(TableX, lines[1]);
        // Every pipe is closed by its own rule. This resets the row group count, which headsTable
        // uses but this table never reaches.
        r.tableRule();
        r.yieldAndTest();
        if (r.p.currentY() > r.pageHeight() - 3.0 && p != pipes) {
            continuedOnNextPage(r);
            pipeTableHeaderBlock(r);
        }
    }

    const int nfpa = I[iv::PipeDataNfpaType];
    // The balance errors print only for pipe data NFPA types 1, 8 and 9, and only with 3.5 of room
    // left. They are never carried to a new page.
    if ((nfpa == 1 || nfpa == 8 || nfpa == 9) && r.p.currentY() < r.pageHeight() - 3.5) {
        r.printAt(5.0, " ");
        for (const std::string& line : balanceErrorLines(s)) r.printAt(3.0, line);
    }
}

} // namespace calcprint

} // namespace qor
