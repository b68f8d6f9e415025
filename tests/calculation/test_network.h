// Small networks for the calculation tests, described once and used twice:
// loaded into the session's tables the way the checker leaves them, and
// solved by the independent reference solver (reference_solver.h).
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/session.h"
#include "platform/uihost.h"
#include "support/witnessed_session.h"

namespace qor::test {

struct TPipe {
    int from = 0, to = 0;      // node numbers; the source node is TNetwork::sourceNode
    double bore = 50;          // mm
    double c = 120;            // Hazen-Williams C
    double length = 1;         // m, total equivalent length (no fittings added)
    double rise = 0;           // m, end node above start node
    double orificeK = 0;       // orifice plate, 0 = none
    double extraDrop = 0;      // bar
    double hydrantFlow = 0;    // L/min drawn at the end node
    double roughness = 0.046;  // mm
};

struct THead {
    int pipe = 0;              // 1-based pipe at whose end node the head sits
    double k = 80;             // L/min per bar^0.5
    double area = 12;          // m2
    double density = 5;        // mm/min
    double minPressure = 0;    // bar
};

struct TNetwork {
    int sourceNode = 1;
    std::vector<TPipe> pipes;                  // pipe 1 leaves the source
    std::vector<THead> heads;
    std::vector<std::vector<int>> loops;       // signed pipe numbers round each loop
    std::vector<std::pair<double, double>> supply; // (flow, pressure) points; empty = no supply
    double pumpAdjustment = 0;                 // m
    std::string fluidLine = "Water";           // header line 7
    std::string commentLine;                   // header line 18
    double metresPerBar = 10.2;
    // Fluid for the reference solver (must agree with fluidLine).
    int rule = 0;
    double sg = 1.0, density = 998.0, viscosity = 0.95;
};

// One pipe of the description, Hazen-Williams C 120.
inline TPipe pipeOf(int from, int to, double bore, double length, double rise = 0) {
    TPipe p;
    p.from = from;
    p.to = to;
    p.bore = bore;
    p.length = length;
    p.rise = rise;
    return p;
}

// The progress box as a run meets it: each yield is a poll of Cancel, and
// Cancel is pressed at poll `at` (never when 0). Message boxes are recorded
// and answered OK. A test of a loop that must end gives a large `at` as its
// own bound: a run still polling then is cancelled instead of going on.
struct CancelAtPoll final : UiHost {
    CancelAtPoll(Session& session, int atPoll) : s(session), at(atPoll) { s.hosts.ui = this; }
    Session& s;
    int at;
    int polls = 0;
    std::vector<MessageRequest> messages;
    MsgReply messageBox(const MessageRequest& r) override {
        messages.push_back(r);
        return MsgReply::OK;
    }
    std::optional<std::string> inputBox(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    void yield() override {
        if (++polls == at) s.IntVars[iv::CancelRequested] = 1;
    }
    void setBusy(bool) override {}
};

// A fresh session with start-up-like registers for a calculation.
std::unique_ptr<WitnessedSession> newCalcSession();

// Fills the pipe data tables, the network tables, the counts and the supply
// of the session from the description, as a check would leave them: pipe
// types per C factor, size indices per bore, node heights, upstream pipes,
// head rows and loop lists.
void loadNetwork(Session& s, const TNetwork& n);

// The network a finished run calculated, read back from its tables for the
// reference solver: each pipe's bore, C factor and roughness from the pipe
// data, the total equivalent length the run gave it (its own length,
// fittings, valves and added length), its rise, plate, PD and hydrant flow;
// each operating head's K factor, area, density and minimum pressure; the
// loops; the curve of the stored supply row given, with its pump adjustment
// (none for row 0). A wet system under the Hazen-Williams rule.
TNetwork calculatedNetwork(const Session& s, int supplyRow);

// Node pressures from the engine's pipe results: the end pressure of every
// pipe at its end node, pipe 1's start pressure at the source node.
std::vector<double> enginePressures(const Session& s, const TNetwork& n);

} // namespace qor::test
