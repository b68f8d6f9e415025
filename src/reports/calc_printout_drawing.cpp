// The drawing page of the calculation printout: the network as the last
// redraw placed it, turned a quarter turn onto the page, with end circles,
// node numbers (seven-segment strokes in the isometric views) and the
// symbols of risers, hydrants, valves and heads.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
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

    // Node numbers and the names beside the symbols keep off the texts
    // already on the picture and inside the drawing's frame (between the
    // page's border, the title band and the footer): where a number's own
    // place is taken (nodes that lie on one spot of the view, a riser seen
    // from above, numbers of close nodes) it goes to the nearest free place
    // above or below, so that it stays beside its node and a crowded part of
    // the picture cannot push it over the footer or off the paper.
    struct Box {
        double x1, y1, x2, y2;
    };
    std::vector<Box> taken;
    const double room = 0.05; // kept clear of the frame's lines
    const double left = 0.03 + room, right = s.FloatVars[fv::PageWidth] - room;
    const double top = 1.1 + room, foot = s.FloatVars[fv::PageHeight] - 1 - room;
    auto text = [&](double x, double y, const std::string& t) {
        pr.drawText(x, y, t);
        taken.push_back({x, y, x + pr.textWidth(t), y + pr.lineHeightOf(t)});
    };
    auto placedText = [&](double x, double y, const std::string& t) {
        const double w = pr.textWidth(t), h = pr.lineHeightOf(t);
        x = std::max(left, std::min(x, right - w));
        y = std::max(top, std::min(y, foot - h));
        // The nearest free place above or below in the column from atX, if
        // the frame has one there: the texts the column meets are walked
        // once downwards by their tops and once upwards by their feet.
        std::vector<Box> column;
        auto freeIn = [&](double atX, double& atY) {
            column.clear();
            for (const Box& b : taken)
                if (atX < b.x2 && atX + w > b.x1) column.push_back(b);
            std::sort(column.begin(), column.end(), [](const Box& a, const Box& b) { return a.y1 < b.y1; });
            double down = y;
            for (const Box& b : column) {
                if (b.y1 >= down + h) break;
                down = std::max(down, b.y2);
            }
            std::sort(column.begin(), column.end(), [](const Box& a, const Box& b) { return a.y2 > b.y2; });
            double up = y;
            for (const Box& b : column) {
                if (b.y2 <= up) break;
                if (b.y1 < up + h) up = std::min(up, b.y1 - h);
            }
            const bool downFits = down + h <= foot, upFits = up >= top;
            if (!downFits && !upFits) return false;
            atY = downFits && (!upFits || down - y <= y - up) ? down : up;
            return true;
        };
        // A column full from top to foot (many nodes on one spot of an
        // elevation): the next column aside, left first.
        const double step = w + pr.averageCharWidth();
        for (int k = 0; k * step <= right - left; ++k) {
            for (const double side : {-1.0, 1.0}) {
                const double atX = std::max(left, std::min(x + side * k * step, right - w));
                if (double atY = y; freeIn(atX, atY)) {
                    text(atX, atY, t);
                    return;
                }
                if (k == 0) break;
            }
        }
        text(x, y, t);
    };

    // A number in strokes runs up the page from its first digit: one by a
    // node at the edge of the picture moves in as far as the frame needs.
    auto strokeNumber = [&](int number, double x, double y) {
        const double digits = double(std::to_string(number).size());
        const double rise = (digits - 1) * DigitStep + StrokeH;
        x = std::max(left + 2 * StrokeW, std::min(x, right));
        y = std::max(top + rise, std::min(y, foot));
        drawStrokeNumber(pr, number, x, y);
    };

    const int view = s.IntVars[iv::ViewKind];
    const bool plan = view == 1;
    const bool isometric = view >= 4 && view <= 7;
    const int pipes = s.IntVars[iv::PipeCount];

    // The "H" of each hydrant stands in its square, where the numbers of
    // nodes drawn before it must not go either.
    const auto hydrantMark = [&](int p, const PagePoint& b) {
        return plan && n.PipeFloats(p, pf::HydrantFlow) > 1.0 ? std::optional<PagePoint>({b.x - 0.1, b.y - 0.13})
                                                             : std::nullopt;
    };
    for (int p = 1; p <= pipes; ++p) {
        if (!pipeDrawn(s, p)) continue;
        const PagePoint b = printoutPagePoint(s, n.PipeScreenXY(p, sxy::EndX), n.PipeScreenXY(p, sxy::EndY));
        if (const auto at = hydrantMark(p, b))
            taken.push_back({at->x, at->y, at->x + pr.textWidth("H"), at->y + pr.lineHeightOf("H")});
    }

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
            if (const auto at = hydrantMark(p, b)) {
                pr.drawRect(b.x - 0.2, b.y - 0.2, b.x + 0.2, b.y + 0.2, 0);
                pr.drawText(at->x, at->y, "H");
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
                placedText((a.x + b.x) / 2 - 0.5, (a.y + b.y) / 2 + 0.1, s.pipeData.FittingNames[std::size_t(valve)][0]);
            }
            if (n.PipeFloats(p, pf::HydrantFlow) > 1.0) placedText(b.x + 0.1, b.y - 0.3, "HYD");
            if (operatingHeadOf(s, p) > 0) {
                f = 1.0;
                double side = s.IntVars[iv::PendTag] == 2 ? -1 : 1;
                const double direction = n.PipeFloats(p, pf::Direction);
                if (direction == dir::Down) side = -1;
                if (direction == dir::Up) side = 1;
                pr.drawLine(b.x, b.y, b.x - 0.2 * side, b.y);
                pr.drawLine(b.x - 0.2 * side, b.y, b.x - 0.1 * side, b.y - 0.1);
                pr.drawLine(b.x - 0.2 * side, b.y, b.x - 0.1 * side, b.y + 0.1);
                if (isRemoteHead(s, n.PipeInts(p, pi::HeadRow))) placedText(b.x + 0.1, b.y - 0.2, "MRH");
            }
        }

        const int node = n.PipeInts(p, pi::EndNode);
        unsigned char& mark = labelledMark(s, node);
        if (mark == 0) {
            mark = 1;
            if (view < 4)
                placedText(b.x + dx, b.y - 0.4 * f, std::to_string(node));
            else
                strokeNumber(node, b.x - 0.1, b.y - 0.1);
        }
        if (p == 1) placedText(a.x + dx, a.y + 0.15, std::to_string(n.PipeInts(p, pi::StartNode)));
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
