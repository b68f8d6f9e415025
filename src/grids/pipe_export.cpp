// rptPipeData.csv: one row of 23 fields per pipe that carries flow, and the
// per-pipe values it is made of.
#include <cmath>

#include "core/error_log.h"
#include "drawing/pipe_properties.h"
#include "grids/report_export.h"
#include "platform/errors.h"
#include "platform/numbers.h"

namespace qor {

namespace {

// Module name under which trapped reports a per-pipe value's failure, beside that value's
// procedure name.
constexpr const char* Module = "ReportFileExport";
// Static pressures within 0.001 bar of zero either way are written as 0: 0.0004 gives 0, while
// 0.0015 stays.
constexpr double StaticDeadBand = 0.001; // bar

template <class Table>
const auto& row(const Table& table, int r) {
    // An index below 0 or past the table's end calls tableIndexError instead of being read.
    if (r < 0 || std::size_t(r) >= table.size()) tableIndexError();
    return table[std::size_t(r)];
}

// pfv widens a single-precision pipe value to double; piv reads an integer pipe column.
double pfv(const Session& s, int p, int col) { return widened(s.net.PipeFloats(p, col)); }
int piv(const Session& s, int p, int col) { return s.net.PipeInts(p, col); }

// The C factor in the system's format; where the system's decimal separator
// is the delimiter itself the point is used, so the row keeps its fields.
std::string cFactorText(double c, const std::string& delimiter) {
    return csvFigure(changeComma(c), userDecimalPoint(), delimiter);
}

// A per-pipe value whose failure is reported under its own name; the row
// then carries what the value had so far.
template <class T, class F>
T trapped(const Session& s, const char* procedure, T fallback, F&& f) {
    T value = fallback;
    // value is assigned only once f has returned. If f fails, the fallback, or nothing newer, is
    // what the caller gets.
    trapStep(s, Module, procedure, 1, [&] { value = f(); });
    return value;
}

} // namespace

std::string findHeadFlow(const Session& s, int p) {
    return trapped<std::string>(s, "findHeadFlow", "", [&] {
        const double hydrant = s.net.PipeFloats(p, pf::HydrantFlow);
        // A hydrant flow above 0 takes precedence; otherwise the flow of the head at the pipe's
        // HeadRow is used.
        const double flow = hydrant > 0 ? hydrant : s.net.HeadFloats(piv(s, p, pi::HeadRow), hf::HeadFlow);
        return numTextSingle(float(flow));
    });
}

std::string findHeadKfactor(const Session& s, int p) {
    return trapped<std::string>(s, "findHeadKfactor", "", [&] {
        return numTextSingle(float(s.net.HeadFloats(piv(s, p, pi::HeadRow), hf::KFactor)));
    });
}

double getStatic(const Session& s, int p) {
    return trapped<double>(s, "getStatic", 0.0, [&] {
        const double sg = widened(s.FloatVars[fv::FluidSg]);
        const double metresPerBar = widened(s.FloatVars[fv::WaterMetresPerBar]);
        // Without a fluid or a design authority's metres per bar there is no
        // conversion to bar.
        if (sg == 0 || metresPerBar == 0) return 0.0;
        // Head in metres divided by metres per bar over the specific gravity: 5 m at 10.2 metres
        // per bar and gravity 1 gives about 0.49 bar.
        const double x = pfv(s, p, pf::StaticHead) / (metresPerBar / sg);
        return (x >= -StaticDeadBand && x <= StaticDeadBand) ? 0.0 : x;
    });
}

std::string getPipeEquvLength(const Session& s, int p) {
    return trapped<std::string>(s, "getPipeEquvLength", "", [&] {
        // The total length less the pipe and added lengths: total 12.5, pipe 10 and added 0.5 give
        // 2.
        return numText(pfv(s, p, pf::TotalLength) - (pfv(s, p, pf::AddedLength) + pfv(s, p, pf::PipeLength)));
    });
}

std::string PipeTypeCode(const Session& s, int p) {
    std::string code;
    // DP replaces HYD, while OP and AB are appended. A hydrant with an orifice gives "HYDOP"; a
    // hydrant with an extra drop gives "DP"; no feature gives "".
    if (s.net.PipeFloats(p, pf::HydrantFlow) > 0) code = "HYD";
    if (s.net.PipeFloats(p, pf::ExtraDrop) > 0) code = "DP";
    if (s.net.PipeFloats(p, pf::OrificeK) > 0) code += "OP";
    if (s.net.PipeFloats(p, pf::AbFlow) > 0) code += "AB";
    return code;
}

std::string pipeDataText(Session& s, bool allPipes) {
    const std::string d = csvDelimiter(s);
    const PipeDataTables& pd = s.pipeData;
    const char* headers[] = {"N1", "N2", "E1",  "E2", "KF", "Q",   "q",  "NB", "ID", "FTGS", "VALVES", "Notes",
                             "L",  "F",  "T",   "MAT", "CF", "P1", "Pe", "Pf", "Vel", "PL",  "P2"};
    std::string out;
    // The first header takes no delimiter before it; the 23 names follow the order of fields
    // below.
    for (const char* h : headers) out += (out.empty() ? "" : d) + h;
    out += "\r\n";
    const int n = s.IntVars[iv::PipeCount];
    for (int p = 1; p <= n; ++p) {
        const double flow = s.net.PipeFloats(p, pf::PipeFlow);
        // Only with allPipes false, a flow that is 0 in single precision is skipped; a NaN flow
        // also fails the test.
        if (!allPipes && !(std::fabs(float(flow)) > 0)) continue;
        const int type = piv(s, p, pi::PipeType);
        // Computed once, it decides the KF field and fills the q field.
        const std::string q = findHeadFlow(s, p);
        const double drop = pfv(s, p, pf::FrictionDrop), total = pfv(s, p, pf::TotalLength);
        // This n shadows the pipe count inside the loop. Each number is first written with a
        // point, then passed through csvFigure against delimiter d.
        const auto n = [&](const std::string& point) { return csvFigure(point, '.', d); };
        // E1 is the upstream pipe's end elevation. KF is "0.00" when q is not above 0. L adds pipe
        // and added length in single precision. PL is drop per 1000 of length: 0.25 over 50 gives
        // 5, or "0" when either is 0, which avoids dividing by zero.
        const std::string fields[] = {
            n(std::to_string(piv(s, p, pi::StartNode))),
            n(std::to_string(piv(s, p, pi::EndNode))),
            n(changeComma(s.net.PipeFloats(piv(s, p, pi::UpstreamPipe), pf::EndNodeZ))),
            n(changeComma(s.net.PipeFloats(p, pf::EndNodeZ))),
            n(Val(q) > 0 ? changeComma(findHeadKfactor(s, p)) : "0.00"),
            n(changeComma(flow)),
            n(changeComma(q)),
            n(changeComma(piv(s, p, pi::NominalSize))),
            n(changeComma(row(row(pd.BoreTable, type), piv(s, p, pi::SizeIndex)))),
            getFittings(s, p),
            row(pd.FittingNames, piv(s, p, pi::ValveType))[0],
            PipeTypeCode(s, p),
            n(changeComma(double(float(float(pfv(s, p, pf::PipeLength)) + float(pfv(s, p, pf::AddedLength)))))),
            n(changeComma(getPipeEquvLength(s, p))),
            n(changeComma(total)),
            row(pd.PipeTypeNames, type)[0],
            cFactorText(row(pd.PipeMaterialTable, type)[pmt::HazenC], d),
            n(changeComma(s.net.PipeFloats(p, pf::StartPressure))),
            n(changeCommaDouble(getStatic(s, p))),
            n(changeComma(drop)),
            n(changeComma(s.net.PipeFloats(p, pf::Velocity))),
            n(drop != 0 && total != 0 ? changeCommaDouble(drop * 1000.0 / total) : "0"),
            n(changeComma(s.net.PipeFloats(p, pf::EndPressure))),
        };
        std::string line = fields[0];
        // Fields are joined by the same delimiter as the header, and each row ends in CR LF.
        for (size_t i = 1; i < std::size(fields); ++i) line += d + fields[i];
        out += line + "\r\n";
    }
    return out;
}

bool exportPipeData(Session& s, const std::string& folder, bool allPipes, UnwrittenReportFiles* unwritten) {
    // The folder is joined directly to the file name, so it must already end in a path separator.
    return writeExportFile(
        s, folder + "rptPipeData.csv", "exportPipeData", [&] { return pipeDataText(s, allPipes); }, unwritten);
}

} // namespace qor
