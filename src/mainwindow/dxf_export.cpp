/*
 * Builds the network's DXF text and writes it beside the project file. exportDxf refuses an
 * unnamed project and calls dxfText. dxfText opens one ENTITIES section and runs writePipe for
 * each pipe row from 1 to PipeCount. writePipe sends every entity through one DxfWriter: the pipe
 * line, an optional head stem and circle, node numbers, pressure, head area, size and length
 * labels placed by labelPlace, and the flow text with its arrow. The writer collects group code
 * and value lines in its out string. When given a label pointer, it also records the last text
 * written, which a failure report then names. Model metres are scaled by Mm into drawing
 * millimetres.
 */
#include "mainwindow/dxf_export.h"

#include <cmath>
#include <numbers>

#include "core/app_services.h"
#include "core/error_log.h"
#include "core/file_helpers.h"
#include "core/format.h"
#include "platform/numbers.h"
#include "platform/uihost.h"
#include "projectfiles/file_errors.h"

namespace qor {

namespace {

constexpr double Mm = 1000.0;       // model metres to drawing millimetres
constexpr double TextHeight = 240;  // labels: 0.06 x 1000 x the text factor 4
constexpr double NodeTextHeight = 400;
constexpr double HeadRadius = 250;
constexpr double HeadStem = 100;
constexpr double LabelGap = 200;    // between a pipe and its labels
constexpr double ArrowLeg = 160;
// A direction beyond plus or minus this value marks an upright pipe. Such a pipe gets no rotated
// label and no flow arrow.
constexpr double VerticalDirection = 360; // above: a pipe going up (999) or down (-999)

// Drawing coordinates, already in millimetres once endPoint has scaled them.
struct Point {
    double x = 0, y = 0, z = 0;
};

// Drops leading blanks only. An empty or all-blank string gives an empty string.
std::string trimLeft(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b);
}

// The shortest single-precision form, no leading blank (".75").
std::string shortNumber(double v) { return trimLeft(numTextSingle(static_cast<float>(v))); }

// Formats the value as fmtNum(v, 9, 1), the same call number() makes, but with the leading blanks
// removed for display.
std::string flowText(double v) { return trimLeft(fmtNum(v, 9, 1)); }

// Appends DXF group pairs to out in call order, so entities appear in the file in the order they
// are drawn.
class DxfWriter {
public:
    explicit DxfWriter(std::string* label) : label_(label) {}
    std::string out;

    // Each group is two CR LF terminated lines, the code then the value. For example, group(0,
    // "LINE") appends "0\r\nLINE\r\n".
    void group(int code, const std::string& value) {
        out += std::to_string(code);
        out += "\r\n";
        out += value;
        out += "\r\n";
    }
    // Values go through fmtNum(v, 9, 1) without trimming, so any padding fmtNum produces stays in
    // the value line.
    void number(int code, double v) { group(code, fmtNum(v, 9, 1)); }
    // Every entity starts with its type (code 0), its layer name (code 8) and its colour number
    // (code 62). The colour is written with a blank on each side.
    void head(const char* entity, const char* layer, int colour) {
        group(0, entity);
        group(8, layer);
        group(62, " " + std::to_string(colour) + " ");
    }
    // The start point goes in codes 10, 20 and 30; the end point goes in 11, 21 and 31.
    void line(const char* layer, int colour, const Point& a, const Point& b) {
        head("LINE", layer, colour);
        number(10, a.x);
        number(20, a.y);
        number(30, a.z);
        number(11, b.x);
        number(21, b.y);
        number(31, b.z);
    }
    // Writes the centre x and y, then the radius (code 40), then the centre z.
    void circle(const char* layer, int colour, const Point& c, double r) {
        head("CIRCLE", layer, colour);
        number(10, c.x);
        number(20, c.y);
        number(40, r);
        number(30, c.z);
    }
    // The label is set before any group is written, so after an exception the caller's label holds
    // the last text begun.
    void text(const char* layer, int colour, const Point& p, double height, double rotation, const std::string& t) {
        if (label_) *label_ = t;
        head("TEXT", layer, colour);
        number(10, p.x);
        number(20, p.y);
        number(40, height);
        number(30, p.z);
        number(50, rotation);
        group(1, t);
    }

private:
    // May be null, in which case no text is recorded.
    std::string* label_;
};

// Converts degrees to radians before calling std::sin or std::cos.
double sinDeg(double d) { return std::sin(d * std::numbers::pi / 180.0); }
double cosDeg(double d) { return std::cos(d * std::numbers::pi / 180.0); }

// Where a size or length label sits: along the pipe, beside it, ending near
// its midpoint. Vertical pipes (up or down) get an upright label beside the
// midpoint.
struct LabelPlace {
    double rotation = 0, dx = 0, dy = 0;
};

// Estimates the text width as 0.7 of the height per character. A three-character size at height
// 240 is 504 wide.
LabelPlace labelPlace(double direction, const std::string& text) {
    const double h = TextHeight;
    const double w = 0.7 * h * double(text.size());
    LabelPlace p;
    // An upright pipe's label is unrotated and offset 144 to the right and 120 down from the
    // midpoint.
    if (direction > VerticalDirection || direction < -VerticalDirection) {
        p.dx = 0.6 * h;
        p.dy = -0.5 * h;
        return p;
    }
    // The direction is rounded half-even to whole degrees, and a negative one is moved into
    // 0..359; for example, -90 becomes 270.
    long long d = roundHalfEven(direction);
    if (d < 0) d += 360;
    const double s = sinDeg(double(d)), c = cosDeg(double(d));
    // The rotation formulas keep the text readable. For direction 90, s=1 and c=0, giving rotation
    // 0, dx=-w and dy=200. Direction 270 gives the same placement, so both senses of a horizontal
    // pipe label the same spot.
    if (d <= 180) {
        p.rotation = d <= 90 ? 90.0 - double(d) : 450.0 - double(d);
        p.dx = -LabelGap * c - w * s;
        p.dy = LabelGap * s - w * c;
    } else {
        p.rotation = d <= 270 ? 270.0 - double(d) : 630.0 - double(d);
        p.dx = LabelGap * c + w * s;
        p.dy = -LabelGap * s + w * c;
    }
    return p;
}

// A pipe row's end node, scaled to millimetres. A pipe's start point is taken as the end point of
// its upstream pipe's row.
Point endPoint(const Session& s, int row) {
    const auto& pf = s.net.PipeFloats;
    return {pf(row, pf::EndNodeX) * Mm, pf(row, pf::EndNodeY) * Mm, pf(row, pf::EndNodeZ) * Mm};
}

// Draws one pipe from S, the end of its upstream row, to E, its own end, and labels it around E
// and the midpoint M.
void writePipe(const Session& s, DxfWriter& w, int p) {
    const auto& pi = s.net.PipeInts;
    const auto& pf = s.net.PipeFloats;
    const Point S = endPoint(s, pi(p, pi::UpstreamPipe));
    const Point E = endPoint(s, p);
    const Point M{(S.x + E.x) / 2, (S.y + E.y) / 2, (S.z + E.z) / 2};
    const double direction = pf(p, pf::Direction);
    const int headRow = pi(p, pi::HeadRow);

    w.line("1", 7, S, E);

    bool headDrawn = false;
    double zL = E.z;
    // A positive head row means the pipe ends at a head. The stem points up by 100 unless PendTag
    // is 2. An explicit Down or Up direction is checked last and overrides PendTag.
    if (headRow > 0) {
        double dz = HeadStem;
        if (s.IntVars[iv::PendTag] == 2) dz = -HeadStem;
        if (direction == dir::Down) dz = -HeadStem;
        if (direction == dir::Up) dz = HeadStem;
        const Point H{E.x, E.y, E.z + dz};
        // When head selection is on, only selected heads are drawn. zL still takes the stem
        // height, so labels sit at the head's level even when the head is hidden.
        headDrawn = !(s.IntVars[iv::HeadSelectionOn] == 1 && s.net.HeadSelected[headRow] == 0);
        if (headDrawn) {
            w.line("1", 7, E, H);
            w.circle("1", 7, H, HeadRadius);
        }
        zL = H.z;
    }

    // The node number sits 400 right and 400 up beside a drawn head, otherwise 100 right and 200
    // up. A pipe steeper than 45 moves it 600 below.
    double dx = headDrawn ? 400 : 100, dy = headDrawn ? 400 : 200;
    if (std::fabs(pf(p, pf::Slope)) > 45) dy = -600;
    w.text("2", 3, {E.x + dx, E.y + dy, zL}, NodeTextHeight, 0, std::to_string(pi(p, pi::EndNode)));
    // Only pipe 1 labels its start node. Every other start is the end of an upstream row, and that
    // row labels it.
    if (p == 1)
        w.text("2", 3, {S.x + 400, S.y + 400, S.z}, NodeTextHeight, 0, std::to_string(pi(p, pi::StartNode)));

    dy = headDrawn ? -640 : -340;
    // The end pressure is shown to three decimals plus "bar", below the node. Its offset depends
    // on whether a head was drawn.
    w.text("5", 5, {E.x + 200, E.y + dy, zL}, TextHeight, 0, trimLeft(fmtNum(pf(p, pf::EndPressure), 9, 3)) + "bar");
    const double area = findHeadArea(s, p);
    // findHeadArea returns -1 when no head row names this pipe, so only a positive area is
    // labelled, 400 below the pressure.
    if (area > 0) w.text("6", 3, {E.x + 200, E.y + dy - 400, zL}, TextHeight, 0, FormatFlow(area) + "m2");

    // Returns where the label was placed, so the flow text and arrow can follow the last length
    // label.
    auto alongPipe = [&](const char* layer, int colour, const std::string& t) {
        const LabelPlace lp = labelPlace(direction, t);
        const Point at{M.x + lp.dx, M.y + lp.dy, M.z};
        w.text(layer, colour, at, TextHeight, lp.rotation, t);
        return at;
    };
    alongPipe("3", 1, std::to_string(pi(p, pi::NominalSize)));
    // Layer 7 shows PipeLength plus TotalLength; layer 8 shows HorizontalLength plus AddedLength.
    // Both are placed at the same labelPlace offset from M.
    alongPipe("7", 5, shortNumber(pf(p, pf::PipeLength) + pf(p, pf::TotalLength)));
    const Point T = alongPipe("8", 1, shortNumber(pf(p, pf::HorizontalLength) + pf(p, pf::AddedLength)));

    // Flows are results: before a calculation the column holds the slope
    // the checker read, which is no flow.
    const bool calculated = s.IntVars[iv::CalcState] == 3;
    // The sign is kept for the arrow; only the magnitude is printed.
    const double flow = calculated ? pf(p, pf::PipeFlow) : 0.0;
    const std::string ft = flowText(std::fabs(flow));
    // The flow text goes 600 below the layer 8 label and is unrotated.
    w.text("4", 6, {T.x, T.y - 600, M.z}, TextHeight, 0, ft);
    if (headDrawn)
        w.text("4", 6, {E.x + 400, E.y + 80, E.z + 400}, TextHeight, 0,
               flowText(calculated ? s.net.HeadFloats(headRow, hf::HeadFlow) : 0.0));

    // Zero flow or an upright pipe gets no arrow.
    if (flow == 0 || direction > VerticalDirection || direction < -VerticalDirection) return;
    // The arrow tip A lies past the flow text, using an estimated width of 0.9 of 240, which is
    // 216 per character, and sits 480 below T.
    const Point A{T.x + 0.9 * TextHeight * double(ft.size()), T.y - 480, M.z};
    // Each leg ends 160 from A, with angles measured from +y towards +x, as pipe directions are.
    auto leg = [&](double angle) {
        return Point{A.x + ArrowLeg * sinDeg(angle), A.y + ArrowLeg * cosDeg(angle), M.z};
    };
    // For direction 90, positive flow puts the legs at 315 and 225, trailing to the west, so the
    // arrow points along the pipe. Negative flow uses 45 and 135, which points it back.
    const double first = flow > 0 ? 225 : 315, second = flow > 0 ? 135 : 45;
    w.line("4", 6, leg(direction + first), A);
    w.line("4", 6, A, leg(direction + second));
}

// Shows one OK box with the description, the label being written and a step number: 3 for building
// the text, 4 for writing the file.
void reportFailure(const Session& s, const std::string& description, const std::string& label, int line) {
    msgBox(s, description + "\nin QOR.QORF03.RDFX A=" + label + "at line " + std::to_string(line), MsgButtons::OK);
}

} // namespace

// Scans head rows from 1 to rowsTop in order; the first row whose HeadPipe equals the pipe wins.
double findHeadArea(const Session& s, int pipe) {
    const auto& h = s.net.HeadFloats;
    for (int row = 1; row <= h.rowsTop(); ++row)
        if (h(row, hf::HeadPipe) == pipe) return h(row, hf::HeadArea);
    return -1;
}

// With a PipeCount of zero or less, the result is just the empty section and EOF.
std::string dxfText(const Session& s, std::string* label) {
    DxfWriter w(label);
    w.group(0, "SECTION");
    w.group(2, "ENTITIES");
    for (int p = 1; p <= s.IntVars[iv::PipeCount]; ++p) writePipe(s, w, p);
    w.group(0, "ENDSEC");
    w.group(0, "EOF");
    return w.out;
}

std::string dxfFileName(const Session& s) { return ChangeFileExt(s.sd[sdv::ProjectFilePath], "dxf"); }

// An empty path or "[Untitled]" is refused before anything is built. Status pane 3 shows "DXFOUT"
// while the export runs.
bool exportDxf(Session& s) {
    const std::string& project = s.sd[sdv::ProjectFilePath];
    if (project.empty() || project == "[Untitled]") {
        msgBox(s, "Please save the project first: the DXF file is written beside the project file.", MsgButtons::OK,
               MsgIcon::Exclamation, "DXF File Creation");
        return false;
    }
    app(s).setStatusText(3, "DXFOUT");
    bool written = false;
    {
        BusyPointer busy(ui(s));
        std::string label;
        std::string text;
        // A throw leaves text empty, so the write below is skipped and the failure is reported
        // only once.
        try {
            text = dxfText(s, &label);
        } catch (const std::exception& e) {
            // The busy pointer is released before each message box is shown.
            busy.release();
            reportFailure(s, errorDescription(e), label, 3);
        }
        if (!text.empty()) {
            FileFailure f;
            const std::string file = dxfFileName(s);
            // writeFileAtomically fills f when it fails, and notWrittenText turns that into the
            // message.
            written = writeFileAtomically(s, file, text, f);
            busy.release();
            if (!written) reportFailure(s, notWrittenText("DXF file", file, f), "", 4);
        }
    }
    if (written) msgBox(s, "QOR has saved the DXF file", MsgButtons::OK, MsgIcon::None, "DXF File Creation");
    // View mode is restored whether or not the file was written.
    app(s).setViewMode();
    return written;
}

} // namespace qor
