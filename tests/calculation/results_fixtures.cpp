/*
 * Builds three fixed test projects, each a ResultsProject holding a pipe network, its heads, an
 * optional supply curve, head plan positions and header text, and loads any one of them into a
 * calculation session. addPipe appends a pipe and returns its number, and the builders use those
 * numbers to place heads and describe loops. loadProject turns a project into a session: network
 * tables first, then head details, then header lines, and the named supply only when there is one.
 */
#include "results_fixtures.h"
#include "support/header_lines_in.h"
#include "support/witnessed_session.h"

namespace qor::test {

namespace {

// Returns the pipe count after the push, which is the new pipe's 1-based number: the first pipe
// added is 1, and heads and loop entries refer to pipes by these numbers.
int addPipe(TNetwork& n, int from, int to, double bore, double length, double rise = 0) {
    TPipe p;
    p.from = from;
    p.to = to;
    p.bore = bore;
    p.length = length;
    p.rise = rise;
    n.pipes.push_back(p);
    return int(n.pipes.size());
}

// K 57, 9 m2 at 5 mm/min: design 45 L/min at (45/57)^2 = 0.623 bar, above
// the 0.5 bar minimum.
THead head(int pipe) { return THead{pipe, 57, 9, 5, 0.5}; }

} // namespace

ResultsProject branchedWithSupply() {
    ResultsProject p;
    p.name = "branched_supply";
    TNetwork& n = p.network;
    addPipe(n, 1, 2, 80.8, 6, 4);  // 1 riser
    addPipe(n, 2, 3, 53.1, 10);    // 2 main
    addPipe(n, 3, 4, 53.1, 3);     // 3 cross main to range B
    addPipe(n, 3, 5, 36.0, 3);     // 4 range A
    addPipe(n, 5, 6, 27.3, 3);     // 5
    addPipe(n, 6, 7, 27.3, 3);     // 6
    addPipe(n, 4, 8, 36.0, 3);     // 7 range B
    addPipe(n, 8, 9, 27.3, 3);     // 8
    addPipe(n, 9, 10, 27.3, 3);    // 9
    // Heads sit only on the range pipes 4 to 9, three per range, so six heads of 9 m2 each.
    for (int pipe : {4, 5, 6, 7, 8, 9})
        n.heads.push_back(head(pipe));
    n.supply = {{0, 6.0}, {600, 5.0}, {1200, 3.0}};
    n.pumpAdjustment = 1.5;
    p.plan = {{5, {3, 0}}, {6, {6, 0}}, {7, {9, 0}}, {8, {3, 3}}, {9, {6, 3}}, {10, {9, 3}}};
    p.areaReference = "Most Unfavourable";
    p.supplyName = "Town main";
    return p;
}

ResultsProject loopedGridNoSupply() {
    ResultsProject p;
    p.name = "looped_grid";
    TNetwork& n = p.network;
    auto a = [](int i) { return 10 + i; };               // cross main A at x 0, y 3i
    auto b = [](int i) { return 20 + i; };               // cross main B at x 12, y 3i
    auto h = [](int i, int j) { return 100 + 10 * i + j; }; // head j of range i at x 3j, y 3i
    addPipe(n, 1, a(0), 80.8, 5, 3.5); // 1 riser
    for (int i = 0; i < 4; ++i)
        addPipe(n, a(i), a(i + 1), 53.1, 3); // 2..5 cross main A
    for (int i = 0; i <= 4; ++i) {          // 6..25 ranges
        // first is the pipe from cross main A to the range's first head, so heads go on first,
        // first+1 and first+2; the fourth pipe, into cross main B, carries none.
        const int first = addPipe(n, a(i), h(i, 1), 36.0, 3);
        addPipe(n, h(i, 1), h(i, 2), 36.0, 3);
        addPipe(n, h(i, 2), h(i, 3), 36.0, 3);
        addPipe(n, h(i, 3), b(i), 36.0, 3);
        for (int j = 0; j < 3; ++j)
            n.heads.push_back(head(first + j));
        for (int j = 1; j <= 3; ++j)
            p.plan[h(i, j)] = {3.0 * j, 3.0 * i};
    }
    for (int i = 0; i < 4; ++i)
        addPipe(n, b(i), b(i + 1), 53.1, 3); // 26..29 cross main B, each closes a loop
    for (int i = 0; i < 4; ++i) {
        // For i = 0, lower 6 and upper 10 give {2, 10, 11, 12, 13, -26, -9, -8, -7, -6}: up cross
        // main A, along range 1, back down cross main B and back along range 0; a negative number
        // walks that pipe against its from-to direction.
        const int lower = 6 + 4 * i, upper = lower + 4;
        n.loops.push_back({2 + i, upper, upper + 1, upper + 2, upper + 3, -(26 + i), -(lower + 3), -(lower + 2),
                           -(lower + 1), -lower});
    }
    n.fluidLine = "Water DWF";
    n.rule = 2;
    p.areaReference = "Remote area 1";
    return p;
}

ResultsProject failingBalance() {
    ResultsProject p;
    p.name = "failed_balance";
    TNetwork& n = p.network;
    // A 9 m rise is 9 / 10.2 = 0.88 bar of static head, more than the 0.8 bar the supply gives at
    // zero flow, so this project cannot balance.
    addPipe(n, 1, 2, 53.1, 10, 9); // 1 riser, 9 m up
    addPipe(n, 2, 3, 36.0, 3);     // 2 range A
    addPipe(n, 3, 4, 27.3, 3);     // 3
    addPipe(n, 2, 5, 36.0, 3);     // 4 to range B
    addPipe(n, 5, 6, 36.0, 3);     // 5 range B
    addPipe(n, 6, 7, 27.3, 3);     // 6
    for (int pipe : {2, 3, 5, 6})
        n.heads.push_back(head(pipe));
    n.supply = {{0, 0.8}, {300, 0.6}};
    p.plan = {{3, {3, 0}}, {4, {6, 0}}, {6, {3, 3}}, {7, {6, 3}}};
    p.areaReference = "Area C";
    p.supplyName = "Weak main";
    return p;
}

std::unique_ptr<WitnessedSession> loadProject(const ResultsProject& p) {
    auto s = newCalcSession();
    loadNetwork(*s, p.network);
    addHeadDetails(*s, p.network, p.plan);
    qor::test::storeAsRead(*s, hl::ProjectName, "Results test " + p.name);
    qor::test::setHeader(*s, hl::DesignAuthority, "LPC Rules for Automatic Sprinkler Installations");
    qor::test::storeAsRead(*s, hl::AreaReference, p.areaReference);
    // Only a named supply is stored, in WaterSupplyNames[1][0], and written to its header line; a
    // project with an empty supplyName leaves both as the new session had them.
    if (!p.supplyName.empty()) {
        s->WaterSupplyNames[1][0] = p.supplyName;
        qor::test::storeAsRead(*s, hl::WaterSupply, p.supplyName);
    }
    // The path is built from the project name, so each project gets its own file path.
    s->sd[sdv::ProjectFilePath] = "/projects/" + p.name + ".QOR";
    return s;
}

} // namespace qor::test
