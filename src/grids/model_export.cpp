#include "grids/model_export.h"

#include "calculation/calc_options.h"
#include "calculation/calc_results.h"
#include "calculation/summary_actions.h"
#include "core/file_helpers.h"
#include "core/format.h"
#include "grids/report_export.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"
#include "platform/uihost.h"
#include "projectfiles/file_errors.h"

namespace qor {

namespace {

// Bar per metre of water when the design authority gives no metres per bar.
constexpr double DefaultBarPerMetre = 0.1;

template <class Table>
const auto& row(const Table& table, int r) {
    if (r < 0 || std::size_t(r) >= table.size()) tableIndexError();
    return table[std::size_t(r)];
}

// A table value (single precision) with a fixed number of decimals, rounded
// from its own 7-digit text, so 2.345 gives 2.35.
std::string fixed(double v, int decimals) { return formatFixed(Val(strNumSingle(float(v))), decimals); }
// A table value's ordinary text (7 digits), point decimals.
std::string plain(double v) { return strNumSingle(float(v)); }
std::string whole(int v) { return std::to_string(v); }

// Today's date and the time, in the system's short date and long time forms.
std::string stampText() { return shortDateFileText() + ", " + longTimeFileText(); }

double barPerMetre(const Session& s) {
    const double m = double(float(s.FloatVars[fv::WaterMetresPerBar]));
    return m == 0 ? DefaultBarPerMetre : 1.0 / m;
}

} // namespace

std::string hasFileName(const Session& s) { return ChangeFileExt(s.sd[sdv::ProjectFilePath], "HAS"); }

double nozzleMinPressure(double minPressure, double area, double density, double k) {
    // As written to 2 decimals, the values the record shows.
    auto shown = [](double v) { return Val(fixed(v, 2)); };
    const double m = shown(minPressure), a = shown(area), d = shown(density), kf = shown(k);
    double p = m;
    if (a > 0 && kf != 0) {
        const double q = d * a;
        const double r = (q / kf) * (q / kf);
        if (r > p) p = r;
    }
    return p;
}

std::string hasFileText(const Session& s) {
    const auto& iv = s.IntVars;
    const auto& fv = s.FloatVars;
    const NetworkTables& n = s.net;
    const PipeDataTables& pd = s.pipeData;
    const int pipes = iv[iv::PipeCount];
    std::string out;
    auto line = [&](const std::string& text) { out += text + "\r\n"; };

    line("'HAS file ver 3");
    line("'" + stampText());
    if (!s.ProjectLines[hl::ProjectName].empty()) line("'" + s.ProjectLines[hl::ProjectName]);
    line("'File: " + ReturnFileName(s.sd[sdv::ProjectFilePath]));
    line("'QOR Source Flow & Pressure: " + fixed(fv[fv::SourceFlow], 2) + "  L/min @ " +
         fixed(fv[fv::SourcePressure], 3) + " Bar");
    // A comment, which the reading program passes over: the duty above and
    // the figures below come from a run that did not balance.
    if (resultsIncomplete(s)) line(std::string("'") + IncompleteDuty);
    // So is a duty of the demand alone where the project names a supply.
    if (const std::string note = projectSupplyNote(s); !note.empty()) line("'" + note);
    line("'Calculation Parameters");
    if (iv[iv::PressureLossRule] == 0) {
        line("EQ=HW");
    } else {
        line("EQ=DW");
        line("DN=" + plain(fv[fv::FluidDensity]));
        line("CP=" + plain(fv[fv::FluidViscosity]));
    }
    line("SP=" + (fv[fv::WaterMetresPerBar] == 0 ? std::string("0.1") : formatFixed(barPerMetre(s), 4)));

    line("'Pipe data - S Node, E Node, Pipe Dia, Length, HWF, DW, Static");
    for (int p = 1; p <= pipes; ++p) {
        const int type = n.PipeInts(p, pi::PipeType);
        const auto& material = row(pd.PipeMaterialTable, type);
        line("P," + whole(n.PipeInts(p, pi::StartNode)) + "," + whole(n.PipeInts(p, pi::EndNode)) + "," +
             fixed(row(row(pd.BoreTable, type), n.PipeInts(p, pi::SizeIndex)), 2) + "," +
             fixed(n.PipeFloats(p, pf::TotalLength), 3) + "," + plain(material[pmt::HazenC]) + "," +
             plain(material[pmt::Roughness]) + "," + fixed(n.PipeFloats(p, pf::StaticHead), 3));
    }

    line("'Start of nozzle data - Node#, k Factor, Area, Reqd Dens, MinP");
    for (int h = 1; h <= iv[iv::HeadCount]; ++h) {
        const int node = headNodeOf(s, h);
        if (node <= 0 || n.HeadSelected[h] != 1) continue;
        const double k = n.HeadFloats(h, hf::KFactor), area = n.HeadFloats(h, hf::HeadArea),
                     density = n.HeadFloats(h, hf::HeadDensity);
        line("N," + whole(node) + "," + fixed(k, 2) + "," + fixed(area, 2) + "," + fixed(density, 2) + "," +
             strNum(nozzleMinPressure(n.HeadFloats(h, hf::HeadMinPressure), area, density, k)));
    }

    line("'Hydrant data - Node#, flow");
    for (int p = 1; p <= pipes; ++p)
        if (n.PipeFloats(p, pf::HydrantFlow) > 0)
            line("H," + whole(n.PipeInts(p, pi::EndNode)) + "," + plain(n.PipeFloats(p, pf::HydrantFlow)));

    const int supply = iv[iv::SelectedWaterSupply];
    if (supply != 0) {
        const auto& points = row(s.WaterSupplyPoints, supply);
        // The pump adjustment in metres of water, as bar.
        const double adjustment = widened(points[16]) * barPerMetre(s);
        std::string flows = "PF", pressures = "PP";
        for (int i = 0; i < 8; ++i) {
            flows += "," + plain(points[size_t(2 * i)]);
            pressures += "," + formatFixed(widened(points[size_t(2 * i + 1)]) + adjustment, 3);
        }
        line("'Pump data");
        line(flows);
        line(pressures);
    }

    line("'Orifice plates - Start Node, End Node, K factor");
    for (int p = 1; p <= pipes; ++p)
        if (n.PipeFloats(p, pf::OrificeK) > 0)
            line("OP," + whole(n.PipeInts(p, pi::StartNode)) + "," + whole(n.PipeInts(p, pi::EndNode)) + "," +
                 plain(n.PipeFloats(p, pf::OrificeK)));

    line("'Pressure Drop - Start Node, End Node, PD bar");
    for (int p = 1; p <= pipes; ++p)
        if (n.PipeFloats(p, pf::ExtraDrop) > 0)
            line("DP," + whole(n.PipeInts(p, pi::StartNode)) + "," + whole(n.PipeInts(p, pi::EndNode)) + "," +
                 fixed(n.PipeFloats(p, pf::ExtraDrop), 3));

    line("'Node data, X, Y, Z");
    if (pipes >= 1) line("ND," + whole(n.PipeInts(1, pi::StartNode)) + ",0.000,0.000,0.000");
    for (int p = 1; p <= pipes; ++p)
        line("ND," + whole(n.PipeInts(p, pi::EndNode)) + "," + fixed(n.PipeFloats(p, pf::EndNodeX), 3) + "," +
             fixed(n.PipeFloats(p, pf::EndNodeY), 3) + "," + fixed(n.PipeFloats(p, pf::EndNodeZ), 3));
    return out;
}

bool ExportHasFile(Session& s) {
    // Before a calculation, or after a change since the last one, the tables
    // hold no flows: every pipe would go out with length 0 and no duty.
    if (!resultsExist(s)) {
        msgBox(s, "This project has not been calculated since it was opened or last changed, so there are no results "
                  "to export. Calculate it first, then export the HAS file.",
               MsgButtons::OK, MsgIcon::Information, "Export HAS File");
        return false;
    }
    if (projectUntitled(s)) {
        msgBox(s, "Please save the project first: the HAS file is written beside the project file.", MsgButtons::OK,
               MsgIcon::Exclamation, "Export HAS File");
        return false;
    }
    const std::string text = hasFileText(s);
    FileFailure f;
    const std::string file = resolvePath(hasFileName(s));
    if (!writeFileAtomically(s, file, exportFileBytes(text), f))
        throw QorError(f.code, "QOR", notWrittenText("HAS file", file, f));
    return true;
}

} // namespace qor
