// The three projects of the summary golden texts, each a network with its
// header lines and the plan positions of its heads:
// - a branched system on a three-point supply curve (two range pipes of three
//   heads each, 3 m apart, fed by a riser and a main);
// - a looped grid without a supply (a ladder of five ranges between two
//   cross mains, four loops, fifteen heads);
// - a system that cannot balance: its supply curve gives too little
//   pressure for the far head of a long small-bore range.
#pragma once
#include <memory>
#include <string>

#include "core/session.h"
#include "results_support.h"
#include "test_network.h"
#include "support/witnessed_session.h"

namespace qor::test {

struct ResultsProject {
    std::string name;        // also the golden file's stem
    TNetwork network;
    NodePlan plan;
    std::string areaReference;  // header line 11
    std::string supplyName;     // stored supply and header line 10, "" for none
};

ResultsProject branchedWithSupply();
ResultsProject loopedGridNoSupply();
ResultsProject failingBalance();

// A session loaded with the project as a check would leave it: header lines,
// network tables, head details, the supply (named as the project names it),
// ProjectFilePath "/projects/<name>.QOR".
std::unique_ptr<WitnessedSession> loadProject(const ResultsProject& p);

} // namespace qor::test
