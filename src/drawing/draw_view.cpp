// The redraw: set-up from the registers and settings, the pipes of the view
// (plan, elevation or isometric), then labels and arrows, then the mode
// switch. Each statement runs under the trap, whose Retry runs it again and
// whose Ignore goes on with the next one; Abort leaves the picture as drawn.
#include "drawing/draw_view.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "checker/compass.h"
#include "core/error_log.h"
#include "core/format.h"
#include "core/ini_file.h"
#include "drawing/appearance.h"
#include "drawing/pipe_labels.h"
#include "drawing/projection.h"
#include "platform/numbers.h"
#include "platform/uihost.h"

namespace qor {

namespace {

// Thrown by Trap on Abort and caught only in DrawView. It does not derive from std::exception, so
// no trap catches it and every statement still pending is skipped.
struct AbortRedraw {};

// Runs one redraw statement at a time, with the line number shown in the error dialog and the
// trace. It catches std::exception only.
class Trap {
public:
    explicit Trap(Session& s) : s_(s) {}
    // Set before each pipe's statements and reported as N% in the trace. It keeps the last pipe's
    // number for the statements that follow.
    int pipe = 0; // the pipe being drawn, for the trace

    template <class F>
    void operator()(int line, F&& statement) {
        // Retry runs the same statement again, so a statement that keeps failing keeps asking
        // until Ignore or Abort is chosen.
        for (;;) {
            try {
                statement();
                return;
            } catch (const std::exception& e) {
                if (!retry(e, line)) return;
            }
        }
    }

private:
    // True for Retry; false for Ignore; Abort leaves the redraw.
    bool retry(const std::exception& e, int line) {
        const std::string number = std::to_string(errorNumber(e));
        const std::string description = errorDescription(e);
        const std::string at = std::to_string(line);
        const MsgReply reply = msgBox(s_, number + " " + description + "\r\nin Module PipeDraw - Draw view at line " + at,
                                      MsgButtons::AbortRetryIgnore, MsgIcon::Critical, DrawErrorTitle, 3);
        // The trace is written after the reply, so it records the choice as well as the error.
        WriteTraceLog(s_, "Error in PipeDraw", false);
        WriteTraceLog(s_, "Error No: " + number + ", " + description + " at line " + at, true);
        WriteTraceLog(s_, "Var output N%=" + std::to_string(pipe), true);
        WriteTraceLog(s_, "Var output sd$(114)" + s_.sd[sdv::ScreenFont], true);
        if (reply == MsgReply::Abort) {
            WriteTraceLog(s_, "Abort", true);
            throw AbortRedraw{};
        }
        if (reply == MsgReply::Retry) {
            WriteTraceLog(s_, "Retry", true);
            return true;
        }
        WriteTraceLog(s_, "Ignore", true);
        return false;
    }

    Session& s_;
};

// Strips leading spaces only. A text of spaces alone becomes empty, and callers skip drawing it.
std::string ltrimmed(const std::string& t) {
    const auto a = t.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : t.substr(a);
}

// One object per DrawView call. a, b and lineColour carry the current pipe's drawn ends and colour
// from pipeLine to that view's symbol statements.
class Redraw {
public:
    Redraw(Session& s, DrawingHost& host) : s(s), n(s.net), dt(s.drawing), host(host), pic(host.pic1()), trap(s) {}

    void run() {
        // mine is this redraw's number. If events during the yield start another redraw, the
        // counter moves past mine.
        const unsigned long mine = ++dt.redrawsStarted;
        setUp();
        // The one yield: pending events run before any pipe is drawn. A
        // redraw they start draws the complete picture, so this one stops.
        if (dt.redrawDepth == 1) {
            trap(190, [&] { host.yield(); });
            if (dt.redrawsStarted != mine) return;
        }
        // If building the projection fails and Ignore is chosen, no pipe is drawn. PipeDrawn was
        // cleared in setUp, so labels() then draws nothing either.
        trap(200, [&] { projection.emplace(s, window); });
        if (projection) {
            const int v = projection->view();
            // Any view other than plan, front or side is drawn as isometric.
            if (v == view::Plan)
                plan();
            else if (v == view::Front || v == view::Side)
                elevation(v);
            else
                isometric();
        }
        labels();
        // With head selection on and CalcState 2, the mode becomes 17, or 18 when MouseDownY is
        // above 3. This is skipped when HeadChoiceLeft is set while in mode 7.
        trap(900, [&] {
            const bool left = s.drawing.HeadChoiceLeft && s.IntVars[iv::CommandMode] == 7;
            if (s.IntVars[iv::HeadSelectionOn] == 1 && s.IntVars[iv::CalcState] == 2 && !left) {
                s.IntVars[iv::CommandMode] = 17;
                if (s.FloatVars[fv::MouseDownY] > 3) s.IntVars[iv::CommandMode] = 18;
            }
        });
    }

private:
    // Clamped so that a count outside the table's rows never indexes past it.
    int pipes() const { return std::clamp(s.IntVars[iv::PipeCount], 0, PipeRowsTop); }

    void setUp() {
        auto& I = s.IntVars;
        auto& F = s.FloatVars;
        trap(10, [&] {
            host.setStatusText(6, std::to_string(I[iv::LowestNodeNumber]) + " : " + std::to_string(I[iv::HighestNodeNumber]));
        });
        trap(11, [&] {
            host.setStatusTip(6, "Min Node: " + std::to_string(I[iv::LowestNodeNumber]) +
                                     " Max Node: " + std::to_string(I[iv::HighestNodeNumber]));
        });
        trap(20, [&] { host.resetScreenPointer(); });
        // The Display section's Background setting, White when it is absent.
        trap(40, [&] { pic.setBackColour(backgroundColour(drawingSetting(s, "Display", "Background", "White"))); });
        trap(50, [&] { I[iv::SizeColoursOn] = 0; });
        trap(60, [&] {
            const DrawingFont f = drawingFont(s);
            pic.setFont(f.name, f.points, f.bold, f.italic);
        });
        trap(70, [&] { pic.setLineWidth(2); });
        // Colour 15 is white in the palette.
        trap(71, [&] { pic.setFillColour(qbColor(15)); });
        trap(72, [&] {
            // The picture goes, and with it every pipe's place on it.
            std::fill(dt.PipeDrawn.begin(), dt.PipeDrawn.end(), 0);
            pic.clear();
        });
        trap(90, [&] {
            // A pending request resets the label item to 1 only once; clearing it lets later
            // redraws keep the user's label choice.
            if (I[iv::RedrawRequest] == 1) {
                I[iv::PipeLabelItem] = 1;
                I[iv::RedrawRequest] = 0;
            }
        });
        trap(100, [&] {
            // Stores the area's size and place in twips in the float registers.
            F[fv::ViewTransform] = pic.widthTwips();
            F[fv::ViewTransform + 1] = pic.heightTwips();
            F[fv::DrawingAreaPos] = pic.leftTwips();
            F[fv::DrawingAreaPos + 1] = pic.topTwips();
        });
        trap(110, [&] {
            // The Display and Print menus are disabled while data has changed and CalcState is not
            // 3. Nothing in the redraw enables them again.
            if (I[iv::DataChanged] > 0 && I[iv::CalcState] != 3) {
                host.setMenuEnabled("Fdisp", false);
                host.setMenuEnabled("Fprint", false);
            }
        });
        trap(120, [&] { I[iv::PanDisabled] = 0; });
        trap(130, [&] {
            window = worldWindow(s);
            F[fv::ViewTransform + 8] = window.m;
        });
        // The pan buttons show only at zoom stage 3 in view kinds 0 and 1.
        trap(140, [&] { host.setPanButtonsVisible(I[iv::ZoomStage] == 3 && I[iv::ViewKind] <= 1); });
        trap(170, [&] {
            std::string title = s.sd[sdv::ViewTitle] + " - " + s.sd[sdv::StatusPrompt];
            // The height-band title is used only when HeightFilterOn exceeds 1.5, the drawn view
            // is 2 or more, and the zoom stage is 3. For example, a band from 2.5 to 12.5 names
            // both heights to one decimal.
            if (F[fv::HeightFilterOn] > 1.5 && drawnView(I[iv::ViewKind]) >= 2 && I[iv::ZoomStage] == 3)
                title = s.sd[sdv::ViewTitle] + " showing pipes with midpoints between " +
                        fmtNum(F[fv::HeightFilterMin], 5, 1) + " and " + fmtNum(F[fv::HeightFilterMax], 5, 1) + "m";
            host.setStatusText(1, title);
        });
        // Reset on every redraw: pipes in colour 9 (0, 0, 255) and heads in colour 1 (0, 0, 128).
        pipeColour = 9;
        headColour = 1;
    }

    // The pipe's line; records where it was drawn.
    void pipeLine(int p) {
        trap.pipe = p;
        // Both ends are rounded through float and stored before the line is drawn. PipeDrawn marks
        // the pipe for labels() and pipeDrawn().
        trap(600, [&] {
            a = projection->startOf(s, p);
            b = projection->endOf(s, p);
            a = {double(float(a.x)), double(float(a.y))};
            b = {double(float(b.x)), double(float(b.y))};
            n.PipeScreenXY(p, sxy::StartX) = a.x;
            n.PipeScreenXY(p, sxy::StartY) = a.y;
            n.PipeScreenXY(p, sxy::EndX) = b.x;
            n.PipeScreenXY(p, sxy::EndY) = b.y;
            dt.PipeDrawn[std::size_t(p)] = 1;
        });
        // Pipes whose nominal size is at or above WeldedElbowSize are drawn 2 pixels wide; others
        // 1.
        trap(610, [&] { pic.setLineWidth(n.PipeInts(p, pi::NominalSize) >= s.IntVars[iv::WeldedElbowSize] ? 2 : 1); });
        // Marked pipes are drawn in colour 12, which is red.
        trap(620, [&] { lineColour = n.PipeInts(p, pi::PipeMark) > 0 ? 12 : pipeColour; });
        trap(630, [&] {
            pic.line(a.x, a.y, b.x, b.y, qbColor(lineColour));
            pic.setLineWidth(1);
        });
    }

    // Compares h with the four RemoteHeadRows registers.
    bool isRemoteHead(int h) const {
        for (int k = 0; k < 4; ++k)
            if (s.IntVars[iv::RemoteHeadRows + k] == h) return true;
        return false;
    }

    // True only after a calculation (CalcState 3), for the reference head, and when there is more
    // than one head.
    bool mostRemoteShown(int h) const {
        return s.IntVars[iv::CalcState] == 3 && h == s.IntVars[iv::ReferenceHead] && s.IntVars[iv::HeadCount] > 1;
    }

    void plan() {
        // Only the plan view stores its extents, origin and scales at ViewTransform+2..7.
        // Elevation and isometric leave the values from before.
        trap(300, [&] {
            auto& F = s.FloatVars;
            F[fv::ViewTransform + 2] = DrawingWidth;
            F[fv::ViewTransform + 3] = DrawingHeight;
            F[fv::ViewTransform + 4] = projection->x0;
            F[fv::ViewTransform + 5] = projection->y0;
            F[fv::ViewTransform + 6] = projection->sX;
            F[fv::ViewTransform + 7] = projection->sY;
        });
        for (int p = 1; p <= pipes(); ++p) {
            trap.pipe = p;
            // Deleted pipes skip pipeLine, so their PipeDrawn stays 0 and they get no label.
            if (pipeDeleted(n, p)) continue;
            pipeLine(p);
            trap(310, [&] { pic.setFillColour(qbColor(15)); });
            trap(320, [&] {
                const double d = n.PipeFloats(p, pf::Direction);
                // Vertical pipes get a radius-2 circle at their start, in the line's colour.
                if (d == dir::Up || d == dir::Down) pic.circle(a.x, a.y, 2, qbColor(lineColour));
            });
            trap(330, [&] {
                // A black radius-1 circle at the start marks a pipe running the same direction as
                // its upstream pipe, when the upstream pipe has no head and this pipe has no
                // geometry elbows.
                const int up = n.PipeInts(p, pi::UpstreamPipe);
                if (directionsApart(n.PipeFloats(p, pf::Direction), n.PipeFloats(up, pf::Direction)) == 0 &&
                    n.PipeInts(up, pi::HeadRow) == 0 && n.PipeInts(p, pi::GeometryElbows) <= 0)
                    pic.circle(a.x, a.y, 1, qbColor(0));
            });
            trap(340, [&] {
                // A hydrant (flow above 1) gets a 12-unit box at the pipe's end with an H in it.
                if (n.PipeFloats(p, pf::HydrantFlow) > 1) {
                    pic.box(b.x - 6, b.y - 6, b.x + 6, b.y + 6, qbColor(0));
                    pic.text(b.x - 3, b.y - 6, "H");
                }
            });
            int h = 0;
            trap(350, [&] { h = n.PipeInts(p, pi::HeadRow); });
            if (h <= 0) continue;
            // The head circle starts hollow and thin. It is widened for remote heads and filled
            // with colour 9 for selected heads while head selection is on.
            trap(351, [&] {
                pic.setFillColour(qbColor(15));
                pic.setFillSolid(false);
                pic.setLineWidth(1);
            });
            trap(352, [&] {
                if (isRemoteHead(h)) pic.setLineWidth(2);
            });
            trap(353, [&] {
                if (s.IntVars[iv::HeadSelectionOn] == 1 && n.HeadSelected[h] == 1) {
                    pic.setFillColour(qbColor(9));
                    pic.setFillSolid(true);
                }
            });
            trap(354, [&] {
                pic.circle(b.x, b.y, 4, qbColor(9));
                pic.setLineWidth(1);
            });
            trap(355, [&] {
                if (mostRemoteShown(h)) pic.text(b.x + 5, b.y - 16, "MRH");
            });
        }
        trap(390, [&] {
            pic.setFillSolid(false);
            pic.setLineWidth(1);
        });
    }

    // Upright (1) or hanging (-1) head symbol at the end of pipe p.
    int headOrientation(int p) const {
        // Upright by default; PendTag 2 makes it hanging. Up or a slope above 60 is checked last
        // and wins: PendTag 2 with slope 70 gives 1.
        int k = 1;
        if (s.IntVars[iv::PendTag] == 2) k = -1;
        const double d = n.PipeFloats(p, pf::Direction), slope = n.PipeFloats(p, pf::Slope);
        if (d == dir::Down || slope < -60) k = -1;
        if (d == dir::Up || slope > 60) k = 1;
        return k;
    }

    void headStrokes(int k, int colour) {
        const Rgb c = qbColor(colour);
        // A stem 8 units from the pipe's end towards smaller y when k is 1, with two arms reaching
        // 4 units to each side. k of -1 mirrors all three strokes.
        pic.line(b.x, b.y, b.x, b.y - 8 * k, c);
        pic.line(b.x, b.y - 8 * k, b.x - 4, b.y - 4 * k, c);
        pic.line(b.x, b.y - 8 * k, b.x + 4, b.y - 4 * k, c);
    }

    void elevation(int v) {
        for (int p = 1; p <= pipes(); ++p) {
            trap.pipe = p;
            bool drawn = false;
            trap(400, [&] { drawn = projection->includes(s, p); });
            if (!drawn) continue;
            pipeLine(p);
            trap(410, [&] {
                const double d = n.PipeFloats(p, pf::Direction);
                // A flat pipe seen end-on gets a circle at its start: directions 0 and 180 in the
                // front view, 90 and 270 in the side view.
                const bool endOn = v == view::Front ? (d == 0 || d == 180) : (d == 90 || d == 270);
                if (n.PipeFloats(p, pf::Slope) == 0 && endOn) pic.circle(a.x, a.y, 2, qbColor(lineColour));
            });
            int h = 0;
            trap(420, [&] { h = n.PipeInts(p, pi::HeadRow); });
            if (h <= 0) continue;
            int k = 1, colour = headColour;
            trap(421, [&] { k = headOrientation(p); });
            // A head with a negative orifice is drawn in colour 12, which is red.
            trap(422, [&] { colour = n.HeadFloats(h, hf::HeadOrifice) < 0 ? 12 : headColour; });
            trap(423, [&] {
                // While head selection is on, unselected heads are drawn 1 pixel wide and all
                // others 2.
                pic.setLineWidth(s.IntVars[iv::HeadSelectionOn] == 1 && n.HeadSelected[h] == 0 ? 1 : 2);
            });
            trap(424, [&] {
                headStrokes(k, colour);
                pic.setLineWidth(1);
            });
        }
    }

    void isometric() {
        // When the projection draws no pipes, PipeDrawn stays all 0, so no labels follow.
        if (!projection->drawsPipes()) return;
        for (int p = 1; p <= pipes(); ++p) {
            trap.pipe = p;
            bool drawn = false;
            trap(500, [&] { drawn = projection->includes(s, p); });
            if (!drawn) continue;
            pipeLine(p);
            trap(510, [&] {
                if (n.PipeFloats(p, pf::HydrantFlow) > 1) pic.text(b.x + 5, b.y - 16, "HYD");
            });
            int h = 0;
            trap(520, [&] { h = n.PipeInts(p, pi::HeadRow); });
            if (h <= 0) continue;
            int k = 1, colour = headColour;
            trap(521, [&] { k = headOrientation(p); });
            trap(522, [&] { colour = n.HeadFloats(h, hf::HeadOrifice) < 0 ? 12 : headColour; });
            trap(523, [&] {
                if (mostRemoteShown(h)) pic.text(b.x + 5, b.y - 16, "MRH");
            });
            trap(524, [&] { pic.setLineWidth(2); });
            trap(525, [&] {
                // Remote heads are drawn in colour 13. This comes after the orifice check, so it
                // overrides red.
                if (isRemoteHead(h)) colour = 13;
            });
            trap(526, [&] {
                if (s.IntVars[iv::HeadSelectionOn] == 1 && n.HeadSelected[h] == 0) pic.setLineWidth(1);
            });
            trap(527, [&] {
                headStrokes(k, colour);
                pic.setLineWidth(1);
            });
        }
    }

    ScreenPoint drawnStart(int p) const { return {n.PipeScreenXY(p, sxy::StartX), n.PipeScreenXY(p, sxy::StartY)}; }
    ScreenPoint drawnEnd(int p) const { return {n.PipeScreenXY(p, sxy::EndX), n.PipeScreenXY(p, sxy::EndY)}; }

    // Works from the stored screen ends. Nothing is drawn when arrowAngle returns false; otherwise
    // the four corners go to ArrowShape 1..4 and two colour-13 strokes meet at mid.
    void arrow(int p, double flow) {
        const ScreenPoint start = drawnStart(p), end = drawnEnd(p);
        int degrees = 0;
        if (!arrowAngle(start, end, degrees)) return;
        const auto corners = arrowCorners(start, end, degrees);
        for (int k = 1; k <= 4; ++k) dt.ArrowShape[std::size_t(k)] = {corners[std::size_t(k)].x, corners[std::size_t(k)].y};
        const ArrowStrokes st = arrowStrokes(start, end, corners, flow);
        pic.line(st.a.x, st.a.y, st.mid.x, st.mid.y, qbColor(13));
        pic.line(st.mid.x, st.mid.y, st.b.x, st.b.y, qbColor(13));
    }

    void labels() {
        int item = 0;
        trap(700, [&] { item = s.IntVars[iv::PipeLabelItem]; });
        // With NoText there are neither labels nor arrows.
        if (item == label::NoText) return;
        // Cleared on every redraw, so a once-per-node label appears once per end node in each
        // picture.
        trap(701, [&] { std::fill(dt.NodeUsed.begin(), dt.NodeUsed.end(), 0); });
        // Used when reading the colour fails and Ignore is chosen. Value 12 gives red 12, green 0,
        // blue 0.
        Rgb colour = colourFromValue(12);
        trap(702, [&] { colour = labelColour(iniNumberText(s, "Text", "Colour", "12", {"PipeDraw", "DrawView", 702})); });
        const bool calculated = s.IntVars[iv::CalcState] == 3;
        for (int p = 1; p <= pipes(); ++p) {
            // Pipes this redraw did not draw have no place on the picture.
            if (!dt.PipeDrawn[std::size_t(p)]) continue;
            trap.pipe = p;
            trap(710, [&] { pic.setTextColour(colour); });
            PipeLabel l;
            trap(720, [&] { l = pipeLabel(s, p, item); });
            trap(721, [&] {
                if (!l.oncePerNode || l.text.empty()) return;
                const int node = n.PipeInts(p, pi::EndNode);
                if (node < 0 || node > NodeNumberTop) tableIndexError();
                // The first drawn pipe ending at a node keeps its text; later pipes ending there
                // have it cleared.
                if (dt.NodeUsed[std::size_t(node)] != 0)
                    l.text.clear();
                else
                    dt.NodeUsed[std::size_t(node)] = 1;
            });
            if (l.text.empty()) continue;
            trap(730, [&] {
                const ScreenPoint start = drawnStart(p), end = drawnEnd(p);
                // Labels go at the midpoint, or at the end when atEnd is set, moved by (2, 1)
                // where there is a head. The text is then offset by (4, -2).
                ScreenPoint place{(start.x + end.x) / 2, (start.y + end.y) / 2};
                if (l.atEnd) {
                    place = end;
                    if (n.PipeInts(p, pi::HeadRow) > 0) place = {place.x + 2, place.y + 1};
                }
                pic.text(place.x + 4, place.y - 2, ltrimmed(l.text));
            });
            // The source label goes at pipe 1's start, and only when pipe 1 was drawn this time.
            if (p == 1) {
                trap(740, [&] {
                    const std::string t = ltrimmed(sourceLabel(s, item));
                    if (!t.empty()) pic.text(drawnStart(1).x + 4, drawnStart(1).y - 2, t);
                });
            }
            trap(750, [&] {
                // After a calculation, a head flow that differs from its pipe's flow by more than
                // 0.5 is written at the end: head 60.0 against pipe 61.0 is shown. Direction and
                // slope labels draw an arrow with flow 1.
                if (item == label::FlowRate && calculated) {
                    const int h = n.PipeInts(p, pi::HeadRow);
                    const double flow = n.PipeFloats(p, pf::PipeFlow);
                    if (h > 0 && std::fabs(n.HeadFloats(h, hf::HeadFlow) - flow) > 0.5) {
                        const ScreenPoint end = drawnEnd(p);
                        pic.text(end.x + 2, end.y - 2, ltrimmed(fmtNum(n.HeadFloats(h, hf::HeadFlow), 9, 1)));
                    }
                    arrow(p, flow);
                } else if (item == label::Direction || item == label::Slope) {
                    arrow(p, 1);
                }
            });
        }
    }

    Session& s;
    NetworkTables& n;
    DrawingTables& dt;
    DrawingHost& host;
    DrawSurface& pic;
    Trap trap;
    WorldWindow window;
    std::optional<ViewProjection> projection;
    int pipeColour = 9, headColour = 1, lineColour = 9;
    ScreenPoint a, b; // drawn start and end of the current pipe
};

// Counts how deeply redraws are nested; the count drops on any exit.
struct DepthGuard {
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
    int& depth;
};

// Presents the picture however the redraw ends, including when an exception unwinds it.
struct PresentOnExit {
    DrawSurface& pic;
    ~PresentOnExit() { pic.present(); }
};

} // namespace

void DrawView(Session& s, DrawingHost& host) {
    // Built before present, so it is destroyed after it: the depth still counts this redraw while
    // the picture is presented.
    DepthGuard depth(s.drawing.redrawDepth);
    PresentOnExit present{host.pic1()};
    try {
        // Only AbortRedraw is caught here. Any other exception reaches the caller after the
        // picture is presented.
        Redraw(s, host).run();
    } catch (const AbortRedraw&) {
        // What was drawn so far stays.
    }
}

// Pipes 0 and those beyond PipeRowsTop give false without reading the table.
bool pipeDrawn(const Session& s, int pipe) {
    return pipe >= 1 && pipe <= PipeRowsTop && s.drawing.PipeDrawn[std::size_t(pipe)] != 0;
}

void SetViewMode(Session& s, DrawingHost& host) {
    // The information window's unload handler calls back here; that call
    // must not unload it again.
    s.IntVars[iv::CommandMode] = 7;
    s.IntVars[iv::SelectedPipe] = 0;
    s.IntVars[iv::MarkedPipe] = 0;
    // The flag is set before the unload and cleared by Reset on return or on an exception. A call
    // made from inside the unload therefore skips this block.
    if (!s.drawing.UnloadingViewInfo) {
        s.drawing.UnloadingViewInfo = true;
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{s.drawing.UnloadingViewInfo};
        host.unloadViewInfo();
    }
    host.setStatusText(3, "VIEW");
    s.sd[sdv::StatusPrompt] = "click mouse near centre of a pipe to review its information";
    host.setStatusText(1, s.sd[sdv::ViewTitle] + " - " + s.sd[sdv::StatusPrompt]);
    // The crosshair pointer goes with view mode, whose prompt asks for a click near a pipe.
    host.pic1().setPointer(Pointer::Crosshair);
}

} // namespace qor
