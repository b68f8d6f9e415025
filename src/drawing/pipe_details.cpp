// Every number goes through fmtNum with the widths of the fixed layout, so
// the labels line up in the viewer's fixed-pitch text box.
#include "drawing/pipe_details.h"

#include <cmath>

#include "platform/errors.h"
#include "core/format.h"
#include "platform/numbers.h"

namespace qor {

namespace {

// Bounds-checked row access: a negative row or one at or past size() calls tableIndexError.
template <class Table>
const auto& row(const Table& table, int r) {
    if (r < 0 || std::size_t(r) >= table.size()) tableIndexError();
    return table[std::size_t(r)];
}

// Matches the direction exactly against the named compass points; 999 and -999 also set vertical.
// Any other value, such as 100, becomes its fmtNum text (width 6, one decimal) with leading spaces
// removed, followed by " deg from N".
std::string directionText(double direction, bool& vertical) {
    // The comparison is at float precision, so 90.0001 does not give "East" and falls through to
    // the numeric text.
    const float d = float(direction);
    vertical = false;
    struct Named {
        float degrees;
        const char* text;
    };
    static const Named names[] = {{0, "North"},  {45, "North East"},  {90, "East"},      {135, "South East"},
                                  {180, "South"}, {225, "South West"}, {270, "West"},     {315, "North West"},
                                  {360, "North"}, {999, "Up"},         {-999, "Down"}};
    for (const Named& n : names)
        if (d == n.degrees) {
            vertical = std::abs(n.degrees) == 999;
            return n.text;
        }
    std::string t = fmtNum(direction, 6, 1);
    t.erase(0, t.find_first_not_of(' '));
    return t + " deg from N";
}

// Throws a DivisionByZero QorError instead of returning an infinity.
double divide(double a, double b) {
    if (b == 0) throw QorError(err::DivisionByZero, "QOR", "Division by zero");
    return a / b;
}

// Builds the text one CR LF line at a time; end() adds one more CR LF, which leaves a blank line
// before the closing "End of details for pipe" line, and that last line has no CR LF.
class Block {
public:
    void line(const std::string& label, const std::string& value, const std::string& unit = "") {
        text_ += label + value + unit + "\r\n";
    }
    void empty() { text_ += "\r\n"; }
    std::string end(int pipe) { return text_ + "\r\nEnd of details for pipe" + numText(pipe); }

private:
    std::string text_;
};

} // namespace

std::string pipeDetailsHeading(const Session& s, int pipe) {
    const NetworkTables& n = s.net;
    return "Start node" + numText(n.PipeInts(pipe, pi::StartNode)) + "   End node" + numText(n.PipeInts(pipe, pi::EndNode));
}

std::string pipeDetailsBlock(const Session& s, int p) {
    const NetworkTables& n = s.net;
    const PipeDataTables& pd = s.pipeData;
    const bool calculated = s.IntVars[iv::CalcState] == 3;

    bool vertical = false;
    const std::string d = directionText(n.PipeFloats(p, pf::Direction), vertical);
    // A vertical pipe shows a slope of 0, and its length label comes from vertical, not from the
    // slope.
    const double slope = vertical ? 0.0 : n.PipeFloats(p, pf::Slope);
    const int type = n.PipeInts(p, pi::PipeType);
    const int valve = n.PipeInts(p, pi::ValveType);
    const int up = n.PipeInts(p, pi::UpstreamPipe);

    Block b;
    b.line(" Pipe size: ", fmtNum(n.PipeInts(p, pi::NominalSize), 5, 0),
           std::string("     mm") + (n.PipeInts(p, pi::Unsized) == 1 ? " [0]" : ""));
    // Column 1 of the pipe type's name row; a type outside the table fails in row().
    b.line(" Pipe type:    ", row(pd.PipeTypeNames, type)[1] + "   [" + numText(type) + "]");
    // The bore is looked up by pipe type, then by size index, with each index bounds-checked.
    b.line("      Bore: ", fmtNum(row(row(pd.BoreTable, type), n.PipeInts(p, pi::SizeIndex)), 8, 2), "  mm");
    // A slope beyond 45 degrees either way, for example -60, gets the label "  Vert len: ".
    b.line(vertical || std::fabs(slope) > 45 ? "  Vert len: " : "Horiz leng: ",
           fmtNum(n.PipeFloats(p, pf::HorizontalLength), 9, 3), " m");
    b.line("Act length: ", fmtNum(n.PipeFloats(p, pf::PipeLength) + n.PipeFloats(p, pf::AddedLength), 9, 3), " m");
    b.line(" Direction: ", d);
    b.line("     Slope: ", fmtNum(slope, 9, 3), " deg");
    b.line("    Static: ", fmtNum(n.PipeFloats(p, pf::StaticHead), 9, 3), " m");
    b.line("    Elbows: ", fmtNum(n.PipeInts(p, pi::GeometryElbows), 5, 0));
    b.line("      Tees: ", fmtNum(n.PipeInts(p, pi::GeometryTees), 5, 0));
    if (valve > 0) b.line("Valve type: ", row(pd.FittingNames, valve)[1]);
    if (n.PipeInts(p, pi::VjCouplings) > 0) b.line("Victaulics: ", fmtNum(n.PipeInts(p, pi::VjCouplings), 5, 0));
    // Each of these three items appears only when its value is above 1; the hydrant flow is
    // compared by magnitude, so -5 is shown.
    if (std::fabs(n.PipeFloats(p, pf::HydrantFlow)) > 1)
        b.line("   Hydrant: ", fmtNum(n.PipeFloats(p, pf::HydrantFlow), 9, 3), " L/min");
    if (n.PipeFloats(p, pf::OrificeK) > 1) b.line("Orifice pl: ", fmtNum(n.PipeFloats(p, pf::OrificeK), 9, 3));
    if (n.PipeFloats(p, pf::ExtraDrop) > 1)
        b.line("  Extra pd: ", fmtNum(n.PipeFloats(p, pf::ExtraDrop), 9, 3), " bar");
    static const char* const startLabels[3] = {" Start 'x': ", " Start 'y': ", " Start 'z': "};
    static const char* const endLabels[3] = {"   End 'x': ", "   End 'y': ", "   End 'z': "};
    // c steps through the x, y and z columns after EndNodeX; the start point is read from the
    // upstream pipe's row.
    for (int c = 0; c < 3; ++c) b.line(startLabels[c], fmtNum(n.PipeFloats(up, pf::EndNodeX + c), 9, 3), " m");
    for (int c = 0; c < 3; ++c) b.line(endLabels[c], fmtNum(n.PipeFloats(p, pf::EndNodeX + c), 9, 3), " m");
    if (up > 0)
        b.line("  Upstream: ", fmtNum(n.PipeInts(up, pi::StartNode), 5, 0) + fmtNum(n.PipeInts(up, pi::EndNode), 5, 0));

    if (calculated) {
        const double f = std::fabs(n.PipeFloats(p, pf::FrictionDrop));
        const double total = n.PipeFloats(p, pf::TotalLength);
        b.line(" Flow rate: ", fmtNum(n.PipeFloats(p, pf::PipeFlow), 9, 3), " L/min");
        b.line("  Velocity: ", fmtNum(n.PipeFloats(p, pf::Velocity), 9, 3), " m/s");
        b.line("Eq. length: ", fmtNum(total, 9, 3), " m");
        b.line("Start pres: ", fmtNum(n.PipeFloats(p, pf::StartPressure), 9, 3), " bar");
        b.line("  Friction: ", fmtNum(f, 9, 3), " bar");
        // Bar per metre of this fluid: for example 10.2 water metres per bar at SG 1.0 gives 10.2,
        // so a 5.1 m static head prints as 0.5 bar.
        const double metresPerBar = divide(s.FloatVars[fv::WaterMetresPerBar], s.FloatVars[fv::FluidSg]);
        b.line("    Static: ", fmtNum(divide(n.PipeFloats(p, pf::StaticHead), metresPerBar), 9, 3), " bar");
        b.line(" End press: ", fmtNum(n.PipeFloats(p, pf::EndPressure), 9, 3), " bar");
        // The 0.001 keeps a zero equivalent length finite; a 0.2 bar friction drop over 50 m gives
        // 200 / 50.001, about 4.000 mbar/m.
        b.line("     P.d/m: ", fmtNum(f * 1000 / (total + 0.001), 9, 3), " mbar/m");
    }

    const int h = n.PipeInts(p, pi::HeadRow);
    // The head section appears only for a pipe whose end node carries a head row.
    if (h != 0) {
        const double code = n.HeadFloats(h, hf::HeadCodeRow);
        const double area = n.HeadFloats(h, hf::HeadArea);
        b.empty();
        b.line("    Head number" + numText(h) + " of" + numText(s.IntVars[iv::HeadCount]), "");
        b.empty();
        b.line("   Node no: ", fmtNum(n.PipeInts(p, pi::EndNode), 5, 0));
        if (code > 0) {
            b.line(" Head code: ", fmtNum(code, 5, 0));
            b.line("   Orifice: ", fmtNum(n.HeadFloats(h, hf::HeadOrifice), 7, 1), "   mm");
        }
        b.line("'K' factor: ", fmtNum(n.HeadFloats(h, hf::KFactor), 8, 2));
        b.line("      Area: ", fmtNum(area, 9, 3), " sq.m");
        b.line("Min. press: ", fmtNum(n.HeadFloats(h, hf::HeadMinPressure), 9, 3), " bar");
        b.line("Reqd. dens: ", fmtNum(n.HeadFloats(h, hf::HeadDensity), 9, 3), " mm/min");
        static const char* const coordLabels[3] = {"'x' co-ord: ", "'y' co-ord: ", "'z' co-ord: "};
        for (int c = 0; c < 3; ++c) b.line(coordLabels[c], fmtNum(n.PipeFloats(p, pf::EndNodeX + c), 9, 3), " m");
        if (calculated) {
            const double flow = n.HeadFloats(h, hf::HeadFlow);
            b.line(" Flow rate: ", fmtNum(flow, 9, 3), " L/min");
            // A head with no area reports a density of 0 rather than dividing.
            b.line(" Act. dens: ", fmtNum(area > 0 ? flow / area : 0.0, 9, 3), " mm/min");
            b.line("  Pressure: ", fmtNum(n.HeadFloats(h, hf::HeadPressure), 9, 3), " bar");
            b.line("    Height: ", fmtNum(n.HeadFloats(h, hf::HeadHeight), 9, 3), " m");
        }
    }
    return b.end(p);
}

void drawPipeOver(const Session& s, DrawSurface& pic, int pipe, int colour) {
    const NetworkTables& n = s.net;
    const double x1 = n.PipeScreenXY(pipe, sxy::StartX), y1 = n.PipeScreenXY(pipe, sxy::StartY);
    const double x2 = n.PipeScreenXY(pipe, sxy::EndX), y2 = n.PipeScreenXY(pipe, sxy::EndY);
    pic.setLineWidth(n.PipeInts(pipe, pi::NominalSize) > s.IntVars[iv::WeldedElbowSize] ? 2 : 1);
    const Rgb c = qbColor(colour);
    pic.line(x1, y1, x2, y2, c);
    if (std::fabs(x1 - x2) < 2 && std::fabs(y1 - y2) < 2) pic.circle(x1, y1, 3, c);
}

// The pipe argument chooses the text, while the highlight follows SelectedPipe; a null viewer in
// viewer mode returns with nothing changed.
void PipeDetailsText(Session& s, int pipe, int mode, PipeViewer* viewer) {
    if (mode == DetailsTextMode) {
        s.sd[sdv::PipeInfoText] = pipeDetailsBlock(s, pipe);
        return;
    }
    if (!viewer) return;
    const int selected = s.IntVars[iv::SelectedPipe];
    const int highlighted = s.IntVars[iv::HighlightedPipe];
    // Repaints only when the selection moved since the last call, so repeated calls for the same
    // pipe draw nothing.
    if (selected != highlighted) {
        DrawSurface& pic = viewer->pic1();
        if (highlighted > 0) drawPipeOver(s, pic, highlighted, PlainPipeColour);
        // Row 0 is no pipe: nothing to mark at the corner of the drawing.
        if (selected > 0) drawPipeOver(s, pic, selected, HighlightColour);
        pic.present();
        s.IntVars[iv::HighlightedPipe] = selected;
    }
    const int count = s.IntVars[iv::PipeCount];
    // With 12 pipes and pipe 12 selected this is (true, true, false): upstream and previous are
    // hidden only at pipe 1, and next only at the last pipe.
    viewer->setStepButtons(selected != 1, selected != 1, selected != count);
    // Both texts are built before PipeInfoText is stored, so a throw from either leaves
    // PipeInfoText unchanged.
    const std::string heading = pipeDetailsHeading(s, pipe);
    const std::string block = pipeDetailsBlock(s, pipe);
    s.sd[sdv::PipeInfoText] = heading;
    viewer->showDetails(block, heading);
}

} // namespace qor
