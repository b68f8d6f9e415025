// The drawing page of the calculation printout: the network as the last
// redraw placed it, turned a quarter turn onto the page, with end circles,
// node numbers (seven-segment strokes in the isometric views) and the
// symbols of risers, hydrants, valves and heads.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "drawing/draw_view.h"
#include "platform/errors.h"
#include "reports/calc_printout.h"
#include "reports/calc_printout_run.h"

namespace qor {

namespace {

constexpr double StrokeW = 0.09;
constexpr double StrokeH = 0.1;
constexpr double DigitStep = 0.15;

// Segments of the seven-segment figure of each digit, in drawing order:
// 1 lower left, 2 upper left, 3 top, 4 upper right, 5 lower right, 6 bottom, 7 middle.
const std::array<std::string, 10> DigitStrokes{"123456", "45",    "34716",   "34567", "2457",
                                               "23567",  "123567", "345", "1234567", "234567"};

bool isRemoteHead(const Session& s, int headRow) {
    for (int k = 0; k < 4; ++k)
        if (s.IntVars[iv::RemoteHeadRows + k] == headRow) return true;
    return false;
}

// The head on pipe p when it operates, else 0.
int operatingHeadOf(const Session& s, int p) {
    const int h = s.net.PipeInts(p, pi::HeadRow);
    if (s.IntVars[iv::HeadSelectionOn] == 1 && h > 0 && s.net.HeadSelected[h] == 0) return 0;
    return h;
}

unsigned char& labelledMark(Session& s, int node) {
    if (node < 0 || std::size_t(node) >= s.drawing.NodeUsed.size())
        throw QorError(err::SubscriptOutOfRange, "QOR", "Subscript out of range");
    return s.drawing.NodeUsed[std::size_t(node)];
}

} // namespace

PagePoint printoutPagePoint(const Session& s, double sx, double sy) {
    const double kx = (s.FloatVars[fv::PageWidth] - 1) / 480;
    const double ky = (s.FloatVars[fv::PageHeight] - 3) / 640;
    return {kx * sy + 0.5, (640 - sx) * ky + 1.5};
}

void drawStrokeNumber(PrintSurface& p, int number, double x, double y) {
    const std::string digits = std::to_string(number);
    const double w = StrokeW, h = StrokeH;
    double Y = y;
    for (char d : digits) {
        if (d < '0' || d > '9') continue;
        const double X = x;
        for (char code : DigitStrokes[std::size_t(d - '0')]) {
            switch (code) {
            case '1': p.drawLine(X, Y, X - w, Y); break;
            case '2': p.drawLine(X - w, Y, X - 2 * w, Y); break;
            case '3': p.drawLine(X - 2 * w, Y, X - 2 * w, Y - h); break;
            case '4': p.drawLine(X - w, Y - h, X - 2 * w, Y - h); break;
            case '5': p.drawLine(X, Y - h, X - w, Y - h); break;
            case '6': p.drawLine(X, Y, X, Y - h); break;
            case '7': p.drawLine(X - w, Y, X - w, Y - h); break;
            default: break;
            }
        }
        Y -= DigitStep;
    }
}

namespace calcprint {

void drawingPage(Run& r) {
    Session& s = r.s;
    PrintSurface& pr = r.p;
    const auto& n = s.net;
    pr.setFont(s.sd[sdv::ReportFont], 8, false);
    pr.setPenWidth(3);
    std::fill(s.drawing.NodeUsed.begin(), s.drawing.NodeUsed.end(), 0);

    // Node numbers keep off the texts already on the picture: nodes that lie
    // on one spot of the view (a riser seen from above, floors one over the
    // other) have their numbers one under the other.
    struct Box {
        double x1, y1, x2, y2;
    };
    std::vector<Box> taken;
    auto text = [&](double x, double y, const std::string& t) {
        pr.drawText(x, y, t);
        taken.push_back({x, y, x + pr.textWidth(t), y + pr.lineHeight()});
    };
    auto nodeText = [&](double x, double y, const std::string& t) {
        const double w = pr.textWidth(t);
        for (bool moved = true; moved;) {
            moved = false;
            for (const Box& b : taken)
                if (x < b.x2 && x + w > b.x1 && y < b.y2 && y + pr.lineHeight() > b.y1) {
                    y = b.y2;
                    moved = true;
                }
        }
        text(x, y, t);
    };

    const int view = s.IntVars[iv::ViewKind];
    const bool plan = view == 1;
    const bool isometric = view >= 4 && view <= 7;
    const int pipes = s.IntVars[iv::PipeCount];

    for (int p = 1; p <= pipes; ++p) {
        // A pipe the last redraw left out has no place on the picture.
        if (!pipeDrawn(s, p)) continue;
        const PagePoint a = printoutPagePoint(s, n.PipeScreenXY(p, sxy::StartX), n.PipeScreenXY(p, sxy::StartY));
        const PagePoint b = printoutPagePoint(s, n.PipeScreenXY(p, sxy::EndX), n.PipeScreenXY(p, sxy::EndY));
        pr.drawLine(a.x, a.y, b.x, b.y);
        pr.drawCircle(b.x, b.y, 0.03);
        double dx = 0.08, f = -0.3;

        if (plan) {
            if (std::fabs(a.x - b.x) < 0.05 && std::fabs(a.y - b.y) < 0.05) {
                pr.drawCircle(b.x, b.y, 0.07);
                pr.drawCircle(b.x, b.y, 0.05);
                f = 0.8;
            }
            if (n.PipeFloats(p, pf::HydrantFlow) > 1.0) {
                pr.drawRect(b.x - 0.2, b.y - 0.2, b.x + 0.2, b.y + 0.2, 0);
                text(b.x - 0.1, b.y - 0.13, "H");
                dx = 0.3;
            }
            if (n.PipeInts(p, pi::HeadRow) > 0) {
                dx = 0.08;
                f = 1.0;
            }
        }
        if (isometric) {
            dx = 0.1;
            f = -0.2;
            const int valve = n.PipeInts(p, pi::ValveType);
            if (valve > 4) {
                if (std::size_t(valve) >= s.pipeData.FittingNames.size())
                    throw QorError(err::SubscriptOutOfRange, "QOR", "Subscript out of range");
                text((a.x + b.x) / 2 - 0.5, (a.y + b.y) / 2 + 0.1, s.pipeData.FittingNames[std::size_t(valve)][0]);
            }
            if (n.PipeFloats(p, pf::HydrantFlow) > 1.0) text(b.x + 0.1, b.y - 0.3, "HYD");
            if (operatingHeadOf(s, p) > 0) {
                f = 1.0;
                double side = s.IntVars[iv::PendTag] == 2 ? -1 : 1;
                const double direction = n.PipeFloats(p, pf::Direction);
                if (direction == dir::Down) side = -1;
                if (direction == dir::Up) side = 1;
                pr.drawLine(b.x, b.y, b.x - 0.2 * side, b.y);
                pr.drawLine(b.x - 0.2 * side, b.y, b.x - 0.1 * side, b.y - 0.1);
                pr.drawLine(b.x - 0.2 * side, b.y, b.x - 0.1 * side, b.y + 0.1);
                if (isRemoteHead(s, n.PipeInts(p, pi::HeadRow))) text(b.x + 0.1, b.y - 0.2, "MRH");
            }
        }

        const int node = n.PipeInts(p, pi::EndNode);
        unsigned char& mark = labelledMark(s, node);
        if (mark == 0) {
            mark = 1;
            if (view < 4)
                nodeText(b.x + dx, b.y - 0.4 * f, std::to_string(node));
            else
                drawStrokeNumber(pr, node, b.x - 0.1, b.y - 0.1);
        }
        if (p == 1) nodeText(a.x + dx, a.y + 0.15, std::to_string(n.PipeInts(p, pi::StartNode)));
    }

    if (plan) {
        for (int p = 1; p <= pipes; ++p) {
            if (!pipeDrawn(s, p) || operatingHeadOf(s, p) <= 0) continue;
            const PagePoint b = printoutPagePoint(s, n.PipeScreenXY(p, sxy::EndX), n.PipeScreenXY(p, sxy::EndY));
            pr.drawCircle(b.x, b.y, 0.15);
            if (isRemoteHead(s, n.PipeInts(p, pi::HeadRow))) pr.drawCircle(b.x, b.y, 0.07);
        }
    }
}

} // namespace calcprint

} // namespace qor
