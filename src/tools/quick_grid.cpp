#include "tools/quick_grid.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/app_services.h"
#include "core/error_log.h"
#include "core/file_helpers.h"
#include "core/format.h"
#include "core/head_code_record.h"
#include "core/header_lines.h"
#include "core/hosts.h"
#include "core/session.h"
#include "core/settings_io.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/text_encoding.h"
#include "platform/typed_number.h"
#include "projectfiles/file_errors.h"
#include "projectfiles/project_file.h"
#include "projectfiles/header_line.h"
#include "projectfiles/project_reader.h"

namespace qor {

namespace {

constexpr QuickGridLimit Limits[qg::Count] = {
    {0, 0, 0},      {2, 100, 3},  {9, 36000, 3}, {4, 100, 0},  {3, 40, 0},    {12, 300, 3},
    {12, 150, 3},   {2.5, 100, 3}, {3, 150, 3},  {0, 0, 3},    {0, 100, 3},   {0.2, 1.5, 3},
    {0.5, 2, 3},    {65, 450, 0}, {25, 100, 0},  {50, 250, 0}, {50, 250, 0}};

constexpr const char* Title = "Quickest";
// The level pieces either side of an operating head on the ridge, mm.
constexpr int RidgeStubRun = 100;
constexpr float Pi = 3.1415926f; // the angle is taken in degrees with this pi

int wholeOf(const std::string& text) { return int(roundHalfEven(typedValue(text))); }
float realOf(const std::string& text) { return float(typedValue(text)); }
std::string boolText(bool v) { return v ? "True" : "False"; }

// The ranges visited from the riser outwards when it stands between ranges
// k-1 and k: k-1, k, k-2, k+1, k-3, k+2 ... those outside 1..R skipped.
std::vector<int> alternatingOrder(int k, int R) {
    std::vector<int> order;
    int up = k - 1, down = k;
    bool takeUp = true;
    while (up >= 1 || down <= R) {
        if (takeUp) {
            if (up >= 1) order.push_back(up);
            --up;
        } else {
            if (down <= R) order.push_back(down);
            ++down;
        }
        takeUp = !takeUp;
    }
    return order;
}

// Roof height at distance y from the top wall when the roof slopes top to
// bottom: up from the eaves to the apex at half the length, then down.
float roofHeight(float y, float L, float E, float P) {
    const float half = L / 2;
    if (y < half) return E + (P - E) * (y / half);
    return P - (P - E) * ((y - half) / half);
}

// The level run of each piece beside a head on the ridge, and the sloped
// length the piece next to it gives up for it, in mm, so that the range
// still ends where the others do. A piece steeper than 45 degrees is read
// by its rise, not its run: of the whole millimetres that fit, the pair
// whose run and cut agree most closely is taken.
struct RidgeStub {
    long long run = RidgeStubRun, cut = RidgeStubRun;
};
RidgeStub ridgeStub(int slope, float spacing) {
    if (slope <= 45) return {};
    const double cot = std::tan((90 - slope) * 3.14159265358979323846 / 180);
    const long long most = std::llround(double(spacing) * 1000) - 10; // the cut piece keeps 10 mm
    RidgeStub best{10, std::max(10LL, std::min(most, std::llround(10 / cot)))};
    double bestErr = -1;
    for (long long run = RidgeStubRun; run >= 10; --run) {
        const long long cut = std::llround(double(run) / cot);
        if (cut < 10 || cut > most) continue;
        const double err = std::fabs(double(cut) * cot - double(run));
        if (bestErr < 0 || err < bestErr) bestErr = err, best = {run, cut};
    }
    return best;
}

class PipeWriter {
public:
    explicit PipeWriter(std::vector<GridPipe>& out) : out_(out) {}
    void add(GridPipeKind kind, int start, int end, float length, const std::string& dir, bool head = false) {
        out_.push_back({kind, start, end, length, dir, head});
        node_ = end;
    }
    void next(float length, const std::string& dir, bool head = false) {
        add(GridPipeKind::Range, node_, node_ + 1, length, dir, head);
    }
    int node() const { return node_; }
    void at(int n) { node_ = n; }

private:
    std::vector<GridPipe>& out_;
    int node_ = 0;
};

std::string fileText(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    return bytes;
}

// The file read back by the reader's rules before it is written, as every
// writer of a project reads it: what the reader would refuse, or what the
// project it opens as could not be saved with, named; empty when it is
// whole.
std::string notReadBack(const std::string& path, const std::string& bytes) {
    std::string why;
    const int at = lineNotReadBack(bytes, 0, why);
    if (at == 0) return {};
    // Line 1 holds the owner, stamp and counts; the header follows.
    return ReturnFileName(path) + " is not written: " + fileLineNamed(bytes, at, 1) + " " + why + ".";
}

void writeAll(const Session& s, const std::string& path, const std::string& bytes) {
    FileFailure f;
    if (!writeFileAtomically(s, path, bytes, f))
        throw QorError(f.code, "QOR.QORF13", settings_io::writeFailureText("", f, path));
}

} // namespace

QuickGridLimit quickGridLimit(int box, double riserUpper) {
    QuickGridLimit l = Limits[std::clamp(box, 0, qg::Count - 1)];
    if (box == qg::RiserDistance) l.upper = riserUpper;
    return l;
}

QuickGridBoxText leaveQuickGridBox(int box, const std::string& text, double riserUpper) {
    if (box == qg::ProjectName || box < 0 || box >= qg::Count) return {text, false};
    const QuickGridLimit l = quickGridLimit(box, riserUpper);
    double v = typedValue(text);
    bool clamped = false;
    if (v < l.lower) {
        v = l.lower;
        clamped = true;
    }
    if (v > l.upper) {
        v = l.upper;
        clamped = true;
    }
    return {LTrim(fmtNum(v, 9, l.decimals)), clamped};
}

char filterQuickGridKey(int box, char key) {
    if (box == qg::ProjectName) return key;
    if (key == ',') return '.';
    if (key == '.' || key == 8 || (key >= '0' && key <= '9')) return key;
    return 0;
}

QuickGridForm rememberedQuickGridForm(const Session& s) {
    QuickGridForm f;
    for (int i = 0; i < qg::Count; ++i) f.boxes[std::size_t(i)] = s.sd[std::size_t(QuickGridBox + i)];
    // Only "True" or "False" changes an option; all start cleared.
    auto option = [&](int k, bool& v) {
        const std::string& t = s.sd[std::size_t(QuickGridOptions + k)];
        if (t == "True") v = true;
        if (t == "False") v = false;
    };
    option(0, f.mostUnfavourable);
    option(1, f.mostFavourable);
    option(2, f.slopesLeftRight);
    option(3, f.slopesTopBottom);
    return f;
}

std::vector<std::string> quickGridHeadCodes(const Session& s, const std::string& libraryPath) {
    std::vector<std::string> out;
    std::string bytes;
    // A library cut off or no text has been named, as File > New names it.
    if (readHeadCodeLibrary(s, libraryPath, bytes) != LibraryRead::Ok) return out;
    for (const std::string& line : libraryRecordLines(bytes).lines) out.push_back(headCodeCut(LTrim(line), HeadCodeEntryWidth));
    return out;
}

QuickGridInputs storeQuickGridForm(Session& s, const QuickGridForm& form) {
    auto& sd = s.sd;
    auto slot = [&](int i) -> std::string& { return sd[std::size_t(QuickGridBox + i)]; };
    slot(qg::ProjectName) = form.boxes[qg::ProjectName];
    double riserUpper = 0;
    for (int i = 1; i < qg::Count; ++i) {
        slot(i) = form.boxes[std::size_t(i)];
        const double v = typedValue(slot(i));
        if (i == qg::Length) riserUpper = v;
        const QuickGridLimit l = quickGridLimit(i, riserUpper);
        if (v < l.lower) slot(i) = strNum(l.lower);
        if (v > l.upper) slot(i) = strNum(l.upper);
    }
    sd[std::size_t(QuickGridOptions)] = boolText(form.mostUnfavourable);
    sd[std::size_t(QuickGridOptions + 1)] = boolText(form.mostFavourable);
    sd[std::size_t(QuickGridOptions + 2)] = boolText(form.slopesLeftRight);
    sd[std::size_t(QuickGridOptions + 3)] = boolText(form.slopesTopBottom);

    QuickGridInputs in;
    in.name = slot(qg::ProjectName);
    in.density = realOf(slot(qg::Density));
    in.area = realOf(slot(qg::DesignArea));
    in.ranges = wholeOf(slot(qg::RangeCount));
    in.headsPerRange = wholeOf(slot(qg::HeadsPerRange));
    in.length = realOf(slot(qg::Length));
    in.width = realOf(slot(qg::Width));
    in.eaves = realOf(slot(qg::EavesHeight));
    in.apex = realOf(slot(qg::ApexHeight));
    in.riserDistance = realOf(slot(qg::RiserDistance));
    in.firstHead = realOf(slot(qg::FirstHeadDistance));
    in.mainsInset = realOf(slot(qg::MainsInside));
    in.mainsDepth = realOf(slot(qg::MainsUnderRoof));
    in.riserSize = wholeOf(slot(qg::RiserSize));
    in.rangeSize = wholeOf(slot(qg::RangeSize));
    in.frontSize = wholeOf(slot(qg::FrontTrackSize));
    in.backSize = wholeOf(slot(qg::BackTrackSize));
    in.areaMode = form.mostFavourable ? 2 : 1;
    in.roofMode = form.slopesTopBottom ? 2 : 1;
    in.headCode = form.headCodeRow;
    sd[std::size_t(QuickGridHeadCode)] = strNum(in.headCode);
    in.esfr = upperAscii(in.name).find("ESFR") != std::string::npos;
    s.IntVars[iv::HeadSelectionOn] = 0;
    s.IntVars[iv::OperatingHeadCount] = 0;
    return in;
}

GridLayout quickGridLayout(const QuickGridInputs& in) {
    GridLayout g;
    const int R = std::max(in.ranges, 1), H = std::max(in.headsPerRange, 1);
    const float L = in.length, W = in.width, E = in.eaves;
    g.headArea = L * W / float(R * H);
    g.area = in.area;
    if (L * W < g.area) g.area = L * W;
    g.apex = std::max(in.apex, E);
    g.riserDistance = std::clamp(in.riserDistance, 0.0f, L);
    g.headSpacing = W / float(H);
    g.mainsInset = in.mainsInset;
    if (g.headSpacing / 2 - 0.1f < g.mainsInset) g.mainsInset = g.headSpacing / 2 - 0.1f;
    const float P = g.apex, s = g.headSpacing;

    g.roofAngle = in.roofMode == 1 ? std::atan((P - E) / (W / 2)) * 180 / Pi : 0.0f;

    g.rangeSpacing = L / float(R);
    g.ranges.assign(std::size_t(R) + 1, GridRange{});
    int riserRange = 0;
    for (int r = 1; r <= R; ++r) {
        GridRange& gr = g.ranges[std::size_t(r)];
        gr.y = (float(r) - 0.5f) * g.rangeSpacing;
        // The riser never stands on a range line.
        if (std::fabs(gr.y - g.riserDistance) < 0.05f) g.riserDistance += 0.1f;
        if (riserRange == 0 && gr.y > g.riserDistance) riserRange = r;
        gr.rise = in.roofMode == 1 ? in.mainsDepth - 0.2f : roofHeight(gr.y, L, E, P) - E + in.mainsDepth - 0.2f;
        gr.firstHead = (r - 1) * H + 1;
        gr.lastHead = r * H;
    }

    // Where the design area is searched: the most remote ranges first, or
    // those nearest the riser.
    int start1 = 0, step1 = 0, start2 = 0, step2 = 0;
    bool alternate = false;
    if (riserRange == 1) {
        g.riser = RiserCase::Top;
        g.rangesAbove = 0;
        start1 = R, step1 = -1, start2 = 1, step2 = 1;
    } else if (riserRange == 0) {
        g.riser = RiserCase::Bottom;
        g.rangesAbove = R;
        start1 = 1, step1 = 1, start2 = R, step2 = -1;
    } else {
        g.riser = RiserCase::Between;
        g.rangesAbove = riserRange - 1;
        start1 = 1, step1 = 1;
        if (L / 2 > g.riserDistance) start1 = R, step1 = -1;
        alternate = true;
    }

    float A = g.area;
    float along = in.areaMode == 1 ? 1.2f * std::sqrt(A) : 1.0f * std::sqrt(A);
    if (in.esfr) {
        along = W * 3.95f / float(H);
        A = g.headArea * 11.95f;
        g.area = A;
    }
    float o = (W - along) / 2 + float(std::abs(start1 - g.rangesAbove)) * s / 90;
    if (in.backSize < in.frontSize) o += s / 2;
    if (o + along > W) o = W - along - 1.0f;
    if (o < 0) o = 0;
    if (in.areaMode == 2) {
        o = 0;
        if (along > L) along = A / L;
    } else if (in.firstHead > 0) {
        o = in.firstHead;
        if (o + along > W) o = W - along - 1.0f;
    }

    std::vector<int> order;
    if (in.areaMode == 2 && alternate) {
        order = alternatingOrder(riserRange, R);
    } else {
        const int start = in.areaMode == 1 ? start1 : start2, step = in.areaMode == 1 ? step1 : step2;
        for (int r = start; r >= 1 && r <= R; r += step) order.push_back(r);
    }
    float covered = 0;
    for (int r : order) {
        GridRange& gr = g.ranges[std::size_t(r)];
        float run = 0;
        for (int k = 1; k <= H; ++k) {
            if (g.headPosition(k) < o) continue;
            if (!(run < along && covered < A)) break;
            const int h = gr.firstHead + k - 1;
            if (gr.firstOperating == 0) gr.firstOperating = h;
            gr.lastOperating = h;
            covered += g.headArea;
            run += s;
            ++g.operatingHeads;
        }
        if (covered >= A) break;
    }
    return g;
}

std::vector<GridPipe> quickGridPipes(const QuickGridInputs& in, const GridLayout& g) {
    std::vector<GridPipe> out;
    PipeWriter w(out);
    const int R = int(g.ranges.size()) - 1, H = std::max(in.headsPerRange, 1);
    const float E = in.eaves, W = in.width, t = g.rangeSpacing, s = g.headSpacing, m = g.mainsInset;
    const float alpha = g.roofAngle;
    auto y = [&](int r) { return g.ranges[std::size_t(r)].y; };

    const std::string steep = std::to_string(int(std::floor(90 - alpha + 0.5f)));
    const bool flat = alpha < 0.5f;
    // An odd range puts its middle head on the ridge. A head where the range
    // turns from rising to falling is a tee the checker refuses, so an
    // operating head there sits between two short level pieces; their two
    // nodes make each range's block one number longer.
    const bool ridgeHead = !flat && H % 2 == 1;
    const int block = H + 5 + (ridgeHead ? 1 : 0);
    const RidgeStub stub = ridgeStub(flat ? 0 : int(std::floor(alpha + 0.5f)), s);
    const std::string slope = flat ? "0" : std::to_string(int(std::floor(alpha + 0.5f)));
    const std::string up = flat ? "U" : "W@" + steep, down = flat ? "D" : "W@-" + steep;
    const std::string rising = "E@" + slope, falling = "E@-" + slope;

    // Riser and front track; F(r) is where range r leaves the front track.
    std::vector<int> front(std::size_t(R) + 1, 0);
    const int k = g.rangesAbove;
    w.add(GridPipeKind::Riser, 120, 130, E - in.mainsDepth, "U");
    if (g.riser == RiserCase::Top) {
        w.add(GridPipeKind::Riser, 130, 140, std::fabs(y(1) - g.riserDistance) + m, "S");
        front[1] = 140;
        for (int r = 2; r <= R; ++r) {
            w.add(GridPipeKind::FrontTrack, front[std::size_t(r - 1)], front[std::size_t(r - 1)] + block, t, "S");
            front[std::size_t(r)] = w.node();
        }
    } else if (g.riser == RiserCase::Between) {
        w.add(GridPipeKind::Riser, 130, 140, m, "E");
        for (int r = k; r >= 1; --r) {
            w.add(GridPipeKind::FrontTrack, w.node(), w.node() + block, r == k ? std::fabs(y(k) - g.riserDistance) : t,
                  "N");
            front[std::size_t(r)] = w.node();
        }
        for (int r = k + 1; r <= R; ++r) {
            const int from = r == k + 1 ? 140 : front[std::size_t(r - 1)];
            w.add(GridPipeKind::FrontTrack, from, w.node() + block,
                  r == k + 1 ? std::fabs(y(k + 1) - g.riserDistance) : t, "S");
            front[std::size_t(r)] = w.node();
        }
    } else {
        w.add(GridPipeKind::Riser, 130, 140, std::fabs(y(R) - g.riserDistance) + m, "N");
        front[std::size_t(R)] = 140;
        for (int r = R - 1; r >= 1; --r) {
            w.add(GridPipeKind::FrontTrack, front[std::size_t(r + 1)], front[std::size_t(r + 1)] + block, t, "N");
            front[std::size_t(r)] = w.node();
        }
    }
    auto B = [&](int r) { return front[std::size_t(r)] + block - 1; };
    for (int r = R - 1; r >= 1; --r) w.add(GridPipeKind::BackTrack, B(r + 1), B(r), t, "N");

    // Every range keeps its nodes at the same places along it, to the
    // millimetre a stored length holds: a piece is written as the step
    // between the rounded places of its ends, so each range turns at the
    // ridge and reaches the back track exactly where the others do, however
    // it is cut into pieces. Places are counted in half head spacings from
    // the left wall, measured from the front track.
    const double halfSpacing = double(s) / 2, inset = double(m);
    auto place = [&](int halves) { return std::llround((halves * halfSpacing - inset) * 1000); };
    const long long ridgeAt = place(H), endAt = std::llround((2 * H * halfSpacing - 2 * inset) * 1000);
    for (int r = 1; r <= R; ++r) {
        const GridRange& gr = g.ranges[std::size_t(r)];
        w.at(front[std::size_t(r)]);
        w.next(gr.rise, up);
        long long at = 0;
        auto to = [&](long long target, const std::string& dir, bool head = false) {
            w.next(float(double(target - at) / 1000), dir, head);
            at = target;
        };
        // A level piece beside the ridge head stands for stub.cut of the
        // sloped run.
        auto level = [&](bool head) {
            w.next(float(double(stub.run) / 1000), "E", head);
            at += stub.cut;
        };
        if (gr.firstOperating == 0) {
            if (!flat) {
                to(ridgeAt, rising);
                to(endAt, falling);
            } else {
                to(endAt, "E");
            }
        } else {
            const int f = gr.firstOperating, last = gr.lastOperating;
            bool ridge = false, levelOut = false;
            for (int kk = 1; kk <= H; ++kk) {
                const int h = gr.firstHead + kk - 1;
                const float x = g.headPosition(kk);
                const bool onRidge = std::fabs(x - W / 2) < 0.01f;
                const long long target = place(2 * kk - 1);
                if (h < f) {
                    if (onRidge && !ridge) {
                        ridge = true;
                        to(target, rising);
                    } else if (x > W / 2 && !ridge && !flat) {
                        // Turned at the ridge as every range is, or this
                        // range would end higher or lower than the others.
                        ridge = true;
                        to(ridgeAt, rising);
                        to(target, falling);
                    } else {
                        if (x > W / 2) ridge = true;
                        to(target, ridge ? falling : rising);
                    }
                    continue;
                }
                const bool head = h <= last;
                if (onRidge && !ridge && head && ridgeHead) {
                    ridge = levelOut = true;
                    to(ridgeAt - stub.cut, rising);
                    level(true);
                } else if (onRidge && !ridge) {
                    ridge = true;
                    to(target, rising, head);
                } else if (x > W / 2 && !ridge) {
                    ridge = true;
                    to(ridgeAt, rising);
                    to(target, falling, head);
                } else if (levelOut) {
                    levelOut = false;
                    level(false);
                    to(target, falling, head);
                } else {
                    to(target, ridge ? falling : rising, head);
                }
            }
            to(endAt, falling);
        }
        w.add(GridPipeKind::Range, w.node(), B(r), gr.rise, down);
    }
    return out;
}

std::vector<std::string> quickGridFileLines(const QuickGridInputs& in, const GridLayout& g,
                                            const std::string& pipeDataFile, const std::string& created) {
    std::vector<std::string> out;
    out.push_back("00:00," + created + ",,");
    std::array<std::string, hl::Last + 1> h;
    h[hl::ProjectName] = in.name;
    h[hl::Address] = "---";
    h[hl::ProjectNumber] = "---";
    h[hl::DesignerReference] = "---";
    h[hl::DesignAuthority] = "Loss Prevention Council";
    h[hl::InsuranceCompany] = "Not known";
    h[hl::FluidText] = "Water";
    h[hl::WeldedElbowsFrom] = "80";
    h[hl::PipeDataFile] = pipeDataFile;
    h[hl::WaterSupply] = "None";
    h[hl::AreaReference] = in.areaMode == 2 ? "Most Favourable" : "Most Unfavourable";
    h[hl::InstallationNumbers] = in.esfr ? "1 [Pendent]" : "1";
    h[hl::HazardClass] = in.density < 6 ? "Ordinary Hazard" : "High Hazard";
    h[hl::DesignDensity] = strNumSingle(in.density);
    h[hl::DesignArea] = strNumSingle(g.area);
    h[hl::DrawingNumbers] = "---";
    h[hl::IssueText] = "---";
    h[hl::Comments] = "No comment";
    for (int i = hl::First; i <= hl::Last; ++i) out.push_back(h[std::size_t(i)]);

    out.push_back("100  110" + fmtNum(in.riserSize, 4, 0) + "  1.000 U          " + fmtNum(1, 3, 0) + "  5");
    out.push_back("110  120" + fmtNum(in.riserSize, 4, 0) + "  0.500 U          " + fmtNum(1, 3, 0) + "  6");

    std::vector<GridPipe> pipes = quickGridPipes(in, g);
    // The two fixed pipes take 1.5 m of the riser's rise.
    if (!pipes.empty()) pipes.front().length -= 1.5f;
    auto size = [&](GridPipeKind k) {
        switch (k) {
        case GridPipeKind::Riser: return in.riserSize;
        case GridPipeKind::FrontTrack: return in.frontSize;
        case GridPipeKind::BackTrack: return in.backSize;
        case GridPipeKind::Range: break;
        }
        return in.rangeSize;
    };
    // A number that fills its column would run into the token before it (an
    // area of 100 m² or more, a head code above 99): it keeps a blank.
    auto field = [](const std::string& f) { return f.empty() || f[0] == ' ' ? f : " " + f; };
    auto line = [&](const GridPipe& p) {
        const bool back = p.kind == GridPipeKind::BackTrack;
        std::string l = field(fmtNum(p.start, 5, 0)) + field(fmtNum(p.end, 5, 0)) + field(fmtNum(size(p.kind), 4, 0)) +
                        field(fmtNum(p.length, back ? 7 : 8, 3)) + " " + p.direction + fmtNum(1, 3, 0) + "  0";
        if (p.head) l += field(fmtNum(in.headCode, 3, 0)) + field(fmtNum(g.headArea, 7, 3));
        return LTrim(l);
    };
    // The back track joins nodes that only the ranges create: it comes last.
    for (const GridPipe& p : pipes)
        if (p.kind != GridPipeKind::BackTrack) out.push_back(line(p));
    for (const GridPipe& p : pipes)
        if (p.kind == GridPipeKind::BackTrack) out.push_back(line(p));
    out.push_back("END");
    return out;
}

std::string quickGridPath(const Session& s, const std::string& name, std::string* why) {
    std::string file = Trim(name);
    if (file.empty()) file = "QUICKEST";
    const bool bad = file.find('/') != std::string::npos || file.find('\\') != std::string::npos ||
                     file.find("..") != std::string::npos || file.find('\0') != std::string::npos;
    if (bad) {
        if (why) *why = "A project name for Quick Grid may not hold \"/\", \"\\\" or \"..\": it names the file.";
        return {};
    }
    return s.UserDocFolder + "/Projects/Quick Grid/" + utf8FromText(file) + ".QOR";
}

bool runQuickGrid(Session& s, const QuickGridForm& form, const std::function<void()>& unload) {
    std::string path;
    std::vector<std::string> lines;
    // The name becomes header line 1: refused as the project data window
    // refuses it, before anything is kept or written.
    if (const std::string refused = headerLineRefusal(hl::ProjectName, "Project name", form.boxes[qg::ProjectName]); !refused.empty()) {
        msgBox(s, refused + "\r\nNothing has been written.", MsgButtons::OK, MsgIcon::Exclamation, Title);
        return false;
    }
    // Heads of code 0 have no K factor: there is no project without a code.
    if (form.headCodeRow < 1) {
        msgBox(s,
               "Choose the head code of the heads first.\r\nThe list holds the head codes of " +
                   toNativePath(userLibraryPath(s)) + ".",
               MsgButtons::OK, MsgIcon::Exclamation, Title);
        return false;
    }
    try {
        const QuickGridInputs in = storeQuickGridForm(s, form);
        const int heads = in.ranges * in.headsPerRange;
        if (heads > QuickGridMaxHeads) {
            msgBox(s, "Too many ranges times heads", MsgButtons::OK, MsgIcon::Critical, "You have" + numText(heads));
            return false;
        }
        // The two fixed pipes at the foot of the riser rise 1.5 m.
        if (in.eaves - in.mainsDepth - 1.5f < 0) {
            msgBox(s,
                   "The mains hang " + LTrim(fmtNum(in.mainsDepth, 9, 3)) + " m below eaves at " +
                       LTrim(fmtNum(in.eaves, 9, 3)) +
                       " m: the riser would be shorter than the 1.5 m of its fixed pipes. Raise the eaves or "
                       "the mains.",
                   MsgButtons::OK, MsgIcon::Critical, Title);
            return false;
        }
        std::string why;
        path = quickGridPath(s, in.name, &why);
        if (path.empty()) {
            msgBox(s, why, MsgButtons::OK, MsgIcon::Critical, Title);
            return false;
        }
        const GridLayout g = quickGridLayout(in);
        lines = quickGridFileLines(in, g, s.sd[sdv::PipeDataFileName], dateText() + " " + timeText());
        const std::string bytes = fileText(lines);
        if (const std::string refused = notReadBack(path, bytes); !refused.empty()) {
            msgBox(s, refused + "\r\nNothing has been written.", MsgButtons::OK, MsgIcon::Exclamation, Title);
            return false;
        }

        MakeDir(s, s.UserDocFolder);
        MakeDir(s, s.UserDocFolder + "/Projects");
        MakeDir(s, s.UserDocFolder + "/Projects/Quick Grid");
        if (std::filesystem::exists(path) &&
            msgBox(s, "The file " + path + " already exists.\r\nDo you wish to replace it?", MsgButtons::YesNo,
                   MsgIcon::Question, Title) != MsgReply::Yes)
            return false;
        writeAll(s, path, bytes);
    } catch (const std::exception& e) {
        msgBox(s, "error in quickest\r\n" + errorDescription(e), MsgButtons::OK, MsgIcon::None, Title);
        return false;
    }

    // The generated project opens as any chosen file does.
    return app(s).openProject(path, OpenRoad::QuickGrid, unload);
}

} // namespace qor
