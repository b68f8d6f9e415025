// Small networks for drawing tests, built straight into the network tables
// as the checker leaves them (end-node coordinates, upstream pipes, heads,
// extent), and a drawing host that records every drawing operation.
#pragma once
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/session.h"
#include "core/settings_test_env.h"
#include "drawing/draw_surface.h"
#include "drawing/draw_view.h"
#include "drawing/projection.h"
#include "support/scripted_uihost.h"
#include "support/witnessed_session.h"

namespace qor::test {

// One recorded drawing call. Fields a kind does not use stay at their defaults; a circle keeps its
// centre in x1 and y1 and its radius in r.
struct Op {
    std::string kind; // "line", "circle", "box", "outline", "text", "clear"
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, r = 0;
    Rgb colour;
    int width = 1;
    bool filled = false;
    Rgb fill;
    std::string text;
    bool notXor = false; // an outline drawn with the not-XOR pen
};

inline Op makeOp(const char* kind, double x1 = 0, double y1 = 0, double x2 = 0, double y2 = 0) {
    Op o;
    o.kind = kind;
    o.x1 = x1;
    o.y1 = y1;
    o.x2 = x2;
    o.y2 = y2;
    return o;
}

// Records calls instead of drawing. The current pen, fill, text colour and draw mode are stamped
// on each op as it is recorded, so tests see the state at the moment of each call. The size and
// offset are fixed twip values.
class RecordingSurface : public DrawSurface {
public:
    std::vector<Op> ops;
    Rgb back{255, 255, 255}, fillColour{255, 255, 255}, textColour{0, 0, 0};
    bool fillSolid = false;
    int lineWidth = 1;
    std::string fontName;
    double fontPoints = 0;
    bool bold = false, italic = false;
    Pointer pointer = Pointer::Default;
    int presents = 0;

    double widthTwips() const override { return 9600; }
    double heightTwips() const override { return 7200; }
    double leftTwips() const override { return 40 * 15; }
    double topTwips() const override { return 30 * 15; }
    void setBackColour(Rgb c) override { back = c; }
    void setFont(const std::string& name, double points, bool b, bool i) override {
        fontName = name;
        fontPoints = points;
        bold = b;
        italic = i;
    }
    void setLineWidth(int w) override { lineWidth = w; }
    void setFillColour(Rgb c) override { fillColour = c; }
    void setFillSolid(bool s) override { fillSolid = s; }
    void setTextColour(Rgb c) override { textColour = c; }
    // Discards earlier ops, so ops holds only what was drawn since the last clear, headed by one
    // "clear" op.
    void clear() override {
        ops.clear();
        ops.push_back(makeOp("clear"));
    }
    // Takes the width set by the last setLineWidth; lines ignore fill state.
    void line(double x1, double y1, double x2, double y2, Rgb c) override {
        Op o = makeOp("line", x1, y1, x2, y2);
        o.colour = c;
        o.width = lineWidth;
        ops.push_back(o);
    }
    // Boxes and circles keep both the solid flag and the fill colour, which is how tests see a
    // fill left over from an earlier mark.
    void box(double x1, double y1, double x2, double y2, Rgb c) override {
        Op o = makeOp("box", x1, y1, x2, y2);
        o.colour = c;
        o.width = lineWidth;
        o.filled = fillSolid;
        o.fill = fillColour;
        ops.push_back(o);
    }
    void circle(double x, double y, double r, Rgb c) override {
        Op o = makeOp("circle", x, y);
        o.r = r;
        o.colour = c;
        o.width = lineWidth;
        o.filled = fillSolid;
        o.fill = fillColour;
        ops.push_back(o);
    }
    void text(double x, double y, const std::string& t) override {
        Op o = makeOp("text", x, y);
        o.text = t;
        o.colour = textColour;
        ops.push_back(o);
    }
    void setPointer(Pointer p) override { pointer = p; }
    void present() override { ++presents; }
    void setDrawMode(DrawMode m) override { drawMode = m; }
    void outline(double x1, double y1, double x2, double y2, Rgb c) override {
        Op o = makeOp("outline", x1, y1, x2, y2);
        o.colour = c;
        // The not-XOR flag reflects the draw mode at the time of the call, not at the time of
        // checking.
        o.notXor = drawMode == DrawMode::NotXorPen;
        ops.push_back(o);
    }
    DrawMode drawMode = DrawMode::CopyPen;

    // Copies the ops of one kind in recorded order, so indexes into the result follow draw order.
    std::vector<Op> of(const std::string& kind) const {
        std::vector<Op> out;
        for (const Op& o : ops)
            if (o.kind == kind) out.push_back(o);
        return out;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Op& o : ops)
            if (o.kind == "text") out.push_back(o.text);
        return out;
    }
};

// Keeps only the last text per status panel and the last state per menu; menus absent from the map
// were never touched. panVisible stays -1 until the redraw sets it.
class RecordingHost : public DrawingHost {
public:
    RecordingSurface surface;
    std::map<int, std::string> status, tips;
    std::map<std::string, bool> menus;
    int panVisible = -1; // -1 never set
    int yields = 0, pointerResets = 0, viewInfoUnloads = 0;
    std::function<void()> onYield;

    DrawSurface& pic1() override { return surface; }
    void setStatusText(int panel, const std::string& text) override { status[panel] = text; }
    void setStatusTip(int panel, const std::string& tip) override { tips[panel] = tip; }
    void setMenuEnabled(const std::string& name, bool enabled) override { menus[name] = enabled; }
    void setPanButtonsVisible(bool v) override { panVisible = v ? 1 : 0; }
    void resetScreenPointer() override { ++pointerResets; }
    void yield() override {
        ++yields;
        // Copying first keeps the running std::function alive when the handler clears or replaces
        // onYield.
        const auto handler = onYield; // the handler may replace itself
        if (handler) handler();
    }
    void unloadViewInfo() override { ++viewInfoUnloads; }
};

// A network built pipe by pipe from the source node at the origin.
class Net {
public:
    // Defaults every drawing test starts from: plan view, zoom 0, CalcState 2, welded elbow size
    // 65, PendTag 1, one pipe type and two fitting names. The scripted UI is attached to the
    // session.
    Net() : session(std::make_unique<WitnessedSession>()) {
        Session& s = *session;
        s.IntVars[iv::ViewKind] = view::Plan;
        s.IntVars[iv::ZoomStage] = 0;
        s.IntVars[iv::CalcState] = 2;
        s.IntVars[iv::WeldedElbowSize] = 65;
        s.IntVars[iv::PendTag] = 1;
        s.FloatVars[fv::HeightFilterOn] = 1;
        s.sd[sdv::ViewTitle] = "Plan";
        s.sd[sdv::StatusPrompt] = "click mouse near centre of a pipe to review its information";
        s.pipeData.PipeTypeNames[1] = {"MS", "Medium steel"};
        s.pipeData.FittingNames[1] = {"GV", "Gate valve"};
        s.pipeData.FittingNames[2] = {"AV", "Alarm valve"};
        ui.attach(s);
    }
    Session& s() { return *session; }
    NetworkTables& n() { return session->net; }

    // A pipe from the end node of the latest pipe ending at start (the source
    // for the first), in a compass direction (999 up, -999 down) with a slope.
    int pipe(int start, int end, double direction, double length, int size = 50, double slope = 0) {
        NetworkTables& t = n();
        // Pipe rows count up from 1. The upstream pipe is the latest earlier pipe ending at start,
        // or 0 for the first, whose row-0 end coordinates give the source position.
        const int p = ++s().IntVars[iv::PipeCount];
        int up = 0;
        for (int q = p - 1; q >= 1; --q)
            if (t.PipeInts(q, pi::EndNode) == start) {
                up = q;
                break;
            }
        t.PipeInts(p, pi::UpstreamPipe) = up;
        t.PipeInts(p, pi::StartNode) = start;
        t.PipeInts(p, pi::EndNode) = end;
        t.PipeInts(p, pi::NominalSize) = size;
        t.PipeInts(p, pi::PipeType) = 1;
        t.PipeFloats(p, pf::Direction) = direction;
        t.PipeFloats(p, pf::Slope) = slope;
        t.PipeFloats(p, pf::HorizontalLength) = length;
        const double rad = 3.14159265358979 / 180;
        double dx = 0, dy = 0, dz = 0;
        if (direction == 999)
            dz = length;
        else if (direction == -999)
            dz = -length;
        else {
            // Compass degrees from north: direction 90 with length 10 gives dx 10 and dy about 0,
            // i.e. east. Slope 10 adds dz = 10 * tan 10° ≈ 1.763, making PipeLength about 10.15
            // while HorizontalLength stays 10. A riser or drop moves only in z.
            dx = length * std::sin(direction * rad);
            dy = length * std::cos(direction * rad);
            dz = length * std::tan(slope * rad);
        }
        t.PipeFloats(p, pf::EndNodeX) = t.PipeFloats(up, pf::EndNodeX) + dx;
        t.PipeFloats(p, pf::EndNodeY) = t.PipeFloats(up, pf::EndNodeY) + dy;
        t.PipeFloats(p, pf::EndNodeZ) = t.PipeFloats(up, pf::EndNodeZ) + dz;
        t.PipeFloats(p, pf::PipeLength) = std::sqrt(dx * dx + dy * dy + dz * dz);
        // Runs after every pipe so the extent and node range are current whenever drawing starts.
        extent();
        return p;
    }

    // A head at the end of pipe p; returns its row.
    int head(int p, double area = 9, double density = 5) {
        // Head rows count up from 1 in call order. Each head gets code row 1 and orifice 15, and
        // its row points back at pipe p.
        const int h = ++s().IntVars[iv::HeadCount];
        n().PipeInts(p, pi::HeadRow) = h;
        n().HeadFloats(h, hf::HeadArea) = area;
        n().HeadFloats(h, hf::HeadDensity) = density;
        n().HeadFloats(h, hf::HeadCodeRow) = 1;
        n().HeadFloats(h, hf::HeadOrifice) = 15;
        n().HeadFloats(h, hf::HeadPipe) = p;
        return h;
    }

    // The network's extent and node range as the checker leaves them.
    void extent() {
        Session& S = s();
        NetworkTables& t = n();
        // Minima and maxima start at 0, so the source at the origin always lies inside the extent.
        // lo starts high so the first node lowers it; for tree() the range comes out 1 to 6.
        double mn[3] = {0, 0, 0}, mx[3] = {0, 0, 0};
        int lo = 99999, hi = 0;
        for (int p = 1; p <= S.IntVars[iv::PipeCount]; ++p) {
            for (int c = 0; c < 3; ++c) {
                mn[c] = std::min(mn[c], t.PipeFloats(p, pf::EndNodeX + c));
                mx[c] = std::max(mx[c], t.PipeFloats(p, pf::EndNodeX + c));
            }
            for (int node : {t.PipeInts(p, pi::StartNode), t.PipeInts(p, pi::EndNode)}) {
                lo = std::min(lo, node);
                hi = std::max(hi, node);
            }
        }
        for (int c = 0; c < 3; ++c) {
            // Writes x, y and z into every second slot from MinX and from MaxX.
            S.FloatVars[fv::MinX + 2 * c] = mn[c];
            S.FloatVars[fv::MaxX + 2 * c] = mx[c];
        }
        S.IntVars[iv::LowestNodeNumber] = lo;
        S.IntVars[iv::HighestNodeNumber] = hi;
    }

    void draw(RecordingHost& host) { DrawView(s(), host); }

    // Screen positions as the last redraw left them; before any draw they hold whatever the tables
    // started with.
    ScreenPoint start(int p) { return {n().PipeScreenXY(p, sxy::StartX), n().PipeScreenXY(p, sxy::StartY)}; }
    ScreenPoint end(int p) { return {n().PipeScreenXY(p, sxy::EndX), n().PipeScreenXY(p, sxy::EndY)}; }

    std::unique_ptr<WitnessedSession> session;
    // Declared after session, so these are destroyed before it and the session outlives the
    // settings and UI attached to it.
    ScopedConfigHome config; // no qor.ini of the user's
    ScopedScriptedUi ui;
};

// The lines drawn between two points (either way round), within a tolerance.
inline int linesBetween(const RecordingSurface& surface, ScreenPoint a, ScreenPoint b, double tol = 0.01) {
    int count = 0;
    for (const Op& o : surface.of("line")) {
        const bool same = std::fabs(o.x1 - a.x) < tol && std::fabs(o.y1 - a.y) < tol && std::fabs(o.x2 - b.x) < tol &&
                          std::fabs(o.y2 - b.y) < tol;
        const bool reversed = std::fabs(o.x1 - b.x) < tol && std::fabs(o.y1 - b.y) < tol &&
                              std::fabs(o.x2 - a.x) < tol && std::fabs(o.y2 - a.y) < tol;
        if (same || reversed) ++count;
    }
    return count;
}

} // namespace qor::test
