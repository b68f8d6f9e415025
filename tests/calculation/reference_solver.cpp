/*
 * Solves a test network on its own, independent of the engine, as a set of nonlinear equations.
 * Problem numbers the unknowns (each pipe's flow, each non-source node's pressure and, when a
 * supply curve is given, the source pressure), writes one residual per pipe for its pressure
 * balance and one per node for continuity, and drives them to zero by damped Newton steps solved
 * with solveLinear. referenceSolve solves once on a supply curve, or otherwise bisects the fixed
 * source pressure until the worst-served head just reaches its design flow. Problem keeps a
 * reference to the network, which must outlive it.
 */
#include "reference_solver.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace qor::test {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Returns 0 at zero, so pipeDrop and headFlowAt give exactly 0 at zero flow or pressure.
double sgn(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

// Colebrook-White: 1/sqrt(f) = -2 log10(e/(3.7 D) + 2.51 / (Re sqrt(f))).
double colebrook(double relRough, double re) {
    // Fixed-point iteration on x = 1/sqrt(f), starting at f of about 0.0156; after 200 passes
    // without settling it returns the last value.
    double x = 8.0; // 1/sqrt(f)
    for (int i = 0; i < 200; ++i) {
        // 2.51/(Re sqrt f) is written as 2.51 x / Re, so each pass needs only the previous x.
        double next = -2.0 * std::log10(relRough / 3.7 + 2.51 * x / re);
        if (std::fabs(next - x) < 1e-14) return 1.0 / (next * next);
        x = next;
    }
    return 1.0 / (x * x);
}

// Pressure lost along a pipe in the direction of the flow, signed with it (bar).
double pipeDrop(const TNetwork& n, const TPipe& p, double q) {
    // Friction is worked on the magnitude and the sign of q is put back at the end.
    const double aq = std::fabs(q);
    double friction;
    if (n.rule == 0) {
        friction = 605000.0 * n.sg * p.length * std::pow(aq, 1.85) / (std::pow(p.c, 1.85) * std::pow(p.bore, 4.87));
    } else {
        const double d = p.bore / 1000.0;                          // m
        // q is in L/min; dividing by 60000 gives m3/s before dividing by the bore area.
        const double v = aq / 60000.0 / (Pi / 4.0 * d * d);       // m/s
        // The viscosity is divided by 1000 before use, so a viscosity of 1.4 enters the Reynolds
        // number as 0.0014.
        double re = n.density * v * d / (n.viscosity / 1000.0);
        re = std::max(re, 40000.0); // the program's rule: no laminar zone
        const double f = colebrook(p.roughness / p.bore, re);
        friction = f * (p.length / d) * n.density * v * v / 2.0 / 1e5; // Pa -> bar
    }
    // Only a plate with K above 1 counts; its drop is SG q^2/K^2, so K 1400 passing 700 L/min of
    // water loses 0.25 bar.
    const double orifice = p.orificeK > 1 ? n.sg * q * q / (p.orificeK * p.orificeK) : 0.0;
    return (friction + orifice + p.extraDrop) * sgn(q);
}

double supplyPressure(const TNetwork& n, double q) {
    const auto& c = n.supply;
    std::size_t j = 1;
    while (j + 1 < c.size() && c[j].first < q)
        ++j;
    const double slope = (c[j].second - c[j - 1].second) / (c[j].first - c[j - 1].first);
    return c[j - 1].second + slope * (q - c[j - 1].first);
}

// A negative pressure gives a negative flow of the same size, so the residual stays defined if a
// Newton trial drops a head node below zero.
double headFlowAt(const TNetwork& n, const THead& h, double p) { return h.k * sgn(p) * std::sqrt(std::fabs(p) / n.sg); }

double designFlow(const TNetwork& n, const THead& h) {
    // The larger of density times area and the flow at the minimum pressure: K 80, 12 m2 at 5
    // mm/min, 0.5 bar, SG 1 gives max(60, 56.6) = 60 L/min.
    return std::max(h.density * h.area, h.k * std::sqrt(h.minPressure / n.sg));
}

// Gaussian elimination with partial pivoting; a is destroyed and b ends holding the solution. A
// pivot below 1e-300 throws.
void solveLinear(std::vector<std::vector<double>>& a, std::vector<double>& b) {
    const std::size_t n = b.size();
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t piv = c;
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[piv][c])) piv = r;
        if (std::fabs(a[piv][c]) < 1e-300) throw std::runtime_error("singular Jacobian");
        std::swap(a[c], a[piv]);
        std::swap(b[c], b[piv]);
        for (std::size_t r = c + 1; r < n; ++r) {
            const double f = a[r][c] / a[c][c];
            for (std::size_t k = c; k < n; ++k)
                a[r][k] -= f * a[c][k];
            b[r] -= f * b[c];
        }
    }
    // Back substitution counting c down from n-1 to 0; the c-- > 0 test keeps the unsigned index
    // from wrapping.
    for (std::size_t c = n; c-- > 0;) {
        for (std::size_t k = c + 1; k < n; ++k)
            b[c] -= a[c][k] * b[k];
        b[c] /= a[c][c];
    }
}

class Problem {
public:
    // Nodes are numbered in the order they first appear as from or to; the source node gets no
    // unknown.
    explicit Problem(const TNetwork& n) : n_(n) {
        for (const TPipe& p : n.pipes)
            for (int node : {p.from, p.to})
                if (node != n.sourceNode && !index_.count(node)) {
                    const int k = int(index_.size());
                    index_[node] = k;
                }
        np_ = int(n.pipes.size());
        nn_ = int(index_.size());
        withSupply_ = !n.supply.empty();
        // Metres of fluid per bar; a pipe's rise divided by this is its static pressure change in
        // bar.
        m_ = n.metresPerBar / n.sg;
    }

    // Layout of x and of the residual: pipe flows at 0..np_-1, node pressures at np_..np_+nn_-1,
    // then the source pressure last when there is a supply curve.
    int size() const { return np_ + nn_ + (withSupply_ ? 1 : 0); }

    // Start values: the design flows of the heads and the hydrant flows
    // carried back to the source along a spanning tree of the pipes.
    std::vector<double> start(double sourcePressure) const {
        std::vector<double> x(std::size_t(size()), 0.0);
        // The first listed pipe into each node; a non-source node that no pipe ends at makes carry
        // throw from at().
        std::map<int, int> parentPipe; // node -> pipe that first reaches it
        for (int i = 0; i < np_; ++i) {
            const TPipe& p = n_.pipes[std::size_t(i)];
            if (!parentPipe.count(p.to) && p.to != n_.sourceNode) parentPipe[p.to] = i;
        }
        auto carry = [&](int node, double q) {
            int guard = 0;
            // The guard stops the walk if parent pipes form a cycle.
            while (node != n_.sourceNode && ++guard < 10000) {
                const int i = parentPipe.at(node);
                x[std::size_t(i)] += q;
                node = n_.pipes[std::size_t(i)].from;
            }
        };
        for (const THead& h : n_.heads)
            carry(n_.pipes[std::size_t(h.pipe - 1)].to, designFlow(n_, h));
        for (const TPipe& p : n_.pipes)
            if (p.hydrantFlow != 0) carry(p.to, p.hydrantFlow);
        // No pipe starts at exactly zero, where sgn and |q|^1.85 give a zero slope.
        for (int i = 0; i < np_; ++i)
            if (x[std::size_t(i)] == 0) x[std::size_t(i)] = 1.0;
        for (int k = 0; k < nn_; ++k)
            x[std::size_t(np_ + k)] = sourcePressure * 0.7;
        if (withSupply_) x[std::size_t(np_ + nn_)] = sourcePressure;
        return x;
    }

    double pressureOf(const std::vector<double>& x, int node, double sourcePressure) const {
        if (node == n_.sourceNode) return withSupply_ ? x[std::size_t(np_ + nn_)] : sourcePressure;
        return x[std::size_t(np_ + index_.at(node))];
    }

    std::vector<double> residual(const std::vector<double>& x, double sourcePressure) const {
        std::vector<double> r(std::size_t(size()), 0.0);
        for (int i = 0; i < np_; ++i) {
            const TPipe& p = n_.pipes[std::size_t(i)];
            const double q = x[std::size_t(i)];
            // Zero when the pressure difference along the pipe equals its signed drop plus the
            // static change from its rise.
            r[std::size_t(i)] = pressureOf(x, p.from, sourcePressure) - pressureOf(x, p.to, sourcePressure) -
                                pipeDrop(n_, p, q) - p.rise / m_;
            // A pipe's hydrant flow is drawn at its to node; with the head discharges subtracted
            // below, each node's row is inflow less outflow less what leaves there.
            if (p.to != n_.sourceNode) r[std::size_t(np_ + index_.at(p.to))] += q - p.hydrantFlow;
            if (p.from != n_.sourceNode) r[std::size_t(np_ + index_.at(p.from))] -= q;
        }
        for (const THead& h : n_.heads) {
            const int node = n_.pipes[std::size_t(h.pipe - 1)].to;
            r[std::size_t(np_ + index_.at(node))] -= headFlowAt(n_, h, pressureOf(x, node, sourcePressure));
        }
        if (withSupply_) {
            double qs = 0;
            for (int i = 0; i < np_; ++i)
                if (n_.pipes[std::size_t(i)].from == n_.sourceNode) qs += x[std::size_t(i)];
            // Zero when the source pressure sits on the curve at the total flow leaving the
            // source, raised by the pump adjustment turned to bar.
            r[std::size_t(np_ + nn_)] = x[std::size_t(np_ + nn_)] - supplyPressure(n_, qs) - n_.pumpAdjustment / m_;
        }
        return r;
    }

    // Damped Newton-Raphson with a finite-difference Jacobian.
    void solve(std::vector<double>& x, double sourcePressure) const {
        auto norm = [](const std::vector<double>& v) {
            double s = 0;
            for (double e : v)
                s = std::max(s, std::fabs(e));
            return s;
        };
        std::vector<double> r = residual(x, sourcePressure);
        for (int it = 0; it < 200; ++it) {
            if (norm(r) < 1e-11) return;
            const std::size_t n = x.size();
            std::vector<std::vector<double>> jac(n, std::vector<double>(n));
            for (std::size_t c = 0; c < n; ++c) {
                // Central differences with a step of 1e-7 relative to the unknown, and never below
                // 1e-7 absolute.
                const double h = 1e-7 * std::max(1.0, std::fabs(x[c]));
                std::vector<double> xp = x, xm = x;
                xp[c] += h;
                xm[c] -= h;
                const auto rp = residual(xp, sourcePressure), rm = residual(xm, sourcePressure);
                for (std::size_t row = 0; row < n; ++row)
                    jac[row][c] = (rp[row] - rm[row]) / (2 * h);
            }
            std::vector<double> step = r;
            solveLinear(jac, step);
            double lambda = 1.0;
            // The step is halved until the largest residual falls, at most 40 times; the last
            // trial is taken even if it did not improve.
            for (int k = 0; k < 40; ++k) {
                std::vector<double> trial = x;
                for (std::size_t c = 0; c < n; ++c)
                    trial[c] -= lambda * step[c];
                auto rt = residual(trial, sourcePressure);
                if (norm(rt) < norm(r) || k == 39) {
                    x = trial;
                    r = rt;
                    break;
                }
                lambda /= 2;
            }
        }
        // The loop stops below 1e-11; after 200 iterations anything up to 1e-8 is still accepted.
        if (norm(r) > 1e-8) throw std::runtime_error("reference solver did not converge");
    }

    // pipeFlow and headFlow are 1-based with slot 0 unused; nodePressure is indexed by node
    // number, and numbers no pipe uses stay 0.
    RefSolution solution(const std::vector<double>& x, double sourcePressure) const {
        RefSolution s;
        int maxNode = n_.sourceNode;
        for (const TPipe& p : n_.pipes)
            maxNode = std::max({maxNode, p.from, p.to});
        s.nodePressure.assign(std::size_t(maxNode) + 1, 0.0);
        for (const auto& [node, k] : index_)
            s.nodePressure[std::size_t(node)] = x[std::size_t(np_ + k)];
        s.sourcePressure = withSupply_ ? x[std::size_t(np_ + nn_)] : sourcePressure;
        s.nodePressure[std::size_t(n_.sourceNode)] = s.sourcePressure;
        s.pipeFlow.assign(std::size_t(np_) + 1, 0.0);
        for (int i = 0; i < np_; ++i) {
            s.pipeFlow[std::size_t(i) + 1] = x[std::size_t(i)];
            // Only pipes that start at the source add to its flow.
            if (n_.pipes[std::size_t(i)].from == n_.sourceNode) s.sourceFlow += x[std::size_t(i)];
        }
        s.headFlow.assign(n_.heads.size() + 1, 0.0);
        for (std::size_t h = 0; h < n_.heads.size(); ++h)
            s.headFlow[h + 1] =
                headFlowAt(n_, n_.heads[h], s.nodePressure[std::size_t(n_.pipes[std::size_t(n_.heads[h].pipe - 1)].to)]);
        return s;
    }

    bool withSupply() const { return withSupply_; }

    // Static lift (bar) from the source to the highest head.
    double highestLift() const {
        // Heights are summed along pipes in list order, so each pipe's from node must already be
        // placed or at() throws; a later pipe into the same node overwrites its height.
        std::map<int, double> z{{n_.sourceNode, 0.0}};
        for (const TPipe& p : n_.pipes)
            z[p.to] = z.at(p.from) + p.rise;
        double top = 0;
        for (const THead& h : n_.heads)
            top = std::max(top, z.at(n_.pipes[std::size_t(h.pipe - 1)].to));
        return top / m_;
    }

    // Smallest ratio of a head's flow to its design flow.
    double worstRatio(const RefSolution& s) const {
        double worst = 1e300;
        for (std::size_t h = 0; h < n_.heads.size(); ++h)
            worst = std::min(worst, s.headFlow[h + 1] / designFlow(n_, n_.heads[h]));
        return worst;
    }

private:
    const TNetwork& n_;
    std::map<int, int> index_; // node -> unknown number among the node pressures
    int np_ = 0, nn_ = 0;
    bool withSupply_ = false;
    double m_ = 10;
};

} // namespace

RefSolution referenceSolve(const TNetwork& n) {
    Problem pb(n);
    if (pb.withSupply()) {
        // On a supply curve the source pressure is an unknown, so the passed pressure is unused;
        // the start takes the curve's first point.
        auto x = pb.start(n.supply.front().second);
        pb.solve(x, 0);
        return pb.solution(x, 0);
    }
    // The source pressure that gives the worst-served head exactly its design
    // flow: head flows rise with the source pressure, so bisect.
    // Below the static lift of the highest head some head has no pressure.
    double lo = pb.highestLift(), hi = lo + 1.0;
    // x carries each solve's result into the next as its start.
    auto x = pb.start(hi);
    for (;;) {
        pb.solve(x, hi);
        if (pb.worstRatio(pb.solution(x, hi)) >= 1.0) break;
        lo = hi;
        hi = lo + 2 * (hi - pb.highestLift());
        if (hi > 1e4) throw std::runtime_error("no source pressure serves the heads");
    }
    // Each of 60 halvings starts from the last solution that served every head, and hi always
    // stays on the serving side.
    std::vector<double> xs = x;
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        std::vector<double> xm = xs;
        pb.solve(xm, mid);
        if (pb.worstRatio(pb.solution(xm, mid)) >= 1.0) {
            hi = mid;
            xs = xm;
        } else {
            lo = mid;
        }
    }
    // Solving again at hi leaves the returned pressure on the side where every head gets at least
    // its design flow.
    pb.solve(xs, hi);
    return pb.solution(xs, hi);
}

} // namespace qor::test
