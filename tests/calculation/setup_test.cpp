// Set-up of a run: options from the header, fluid, water supply, refusals and
// warnings.
#include <gtest/gtest.h>

#include "calculation/calc_internal.h"
#include "calculation/calc_options.h"
#include "calculation/calc_ui.h"
#include "support/scripted_uihost.h"
#include "test_network.h"
#include "support/header_lines_in.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

// One pipe to one head: the smallest network a calculation accepts in mode 2.
TNetwork onePipe() {
    // Pipe 1 runs from node 1 to node 2, with a bore of 53.1 and a length of 10; its one head has
    // K 80, area 12, density 5 and minimum pressure 0.
    TNetwork n;
    TPipe p;
    p.from = 1;
    p.to = 2;
    p.bore = 53.1;
    p.length = 10;
    n.pipes.push_back(p);
    n.heads.push_back(THead{1, 80, 12, 5, 0});
    return n;
}

// A small tree of three pipes and two heads that mode 1 accepts.
TNetwork smallTree() {
    TNetwork n;
    // Three 36 mm pipes, each 3 long, form the chain 1-2-3-4; the heads sit on pipes 2 and 3.
    for (auto [from, to] : {std::pair{1, 2}, std::pair{2, 3}, std::pair{3, 4}}) {
        TPipe p;
        p.from = from;
        p.to = to;
        p.bore = 36.0;
        p.length = 3;
        n.pipes.push_back(p);
    }
    n.heads.push_back(THead{2, 80, 12, 5, 0});
    n.heads.push_back(THead{3, 80, 12, 5, 0});
    return n;
}

// The run is declared after the session it was built on, so it is destroyed first while that
// session still exists; goesOn is what calc::setUp returned.
struct SetupResult {
    bool goesOn;
    std::unique_ptr<WitnessedSession> s;
    std::unique_ptr<CalcRun> run;
};

// Header lines and variables set in change are in place before the CalcRun is made, so setUp reads
// them. The UI host is kept by address and must outlive the result.
SetupResult setUpWith(UiHost& ui, const TNetwork& n, int mode, const std::function<void(Session&)>& change = {}) {
    SetupResult r;
    r.s = newCalcSession();
    r.s->hosts.ui = &ui;
    loadNetwork(*r.s, n);
    if (change) change(*r.s);
    r.run = std::make_unique<CalcRun>(*r.s, mode);
    r.goesOn = calc::setUp(*r.run);
    return r;
}

TEST(CalcSetup, FluidLineGivesRuleDensityViscosityAndDryPart) {
    // A density or viscosity of -1 means the line must leave that value alone; both are set to -1
    // before each run.
    struct Case {
        const char* line;
        int rule;
        double density, viscosity; // -1: left as it was
        int wet, firstDry;
    };
    const Case cases[] = {
        {"NFPA 750 DWF", 2, 998.0, 0.95, 1, 0},
        {"Hazen", 0, -1, -1, 1, 0},
        {"DWF DENS=1000 VISC=1.2", 2, 1000.0, 1.2, 1, 0},
        {"dwf dens=1000 visc=1.2", 2, 1000.0, 1.2, 1, 0},
        {"DWF", 2, 998.0, 0.95, 1, 0},
        {"Mist 7501", 1, 998.0, 0.95, 1, 0}, // any "750" selects water mist
        {"dry pipe #12", 0, -1, -1, 0, 12},
        {"Dry #", 0, -1, -1, 0, 0},
        {"Water #12.5", 0, -1, -1, 1, 12}, // halves go to the even neighbour
    };
    ScopedScriptedUi scripted;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Each line is stored as read rather than set with setHeader. Density and viscosity start
        // at -1, so a case that expects -1 shows the line changed neither.
        auto r = setUpWith(scripted.host, onePipe(), calcmode::Silent, [&](Session& s) {
            qor::test::storeAsRead(s, hl::FluidText, c.line);
            s.FloatVars[fv::FluidDensity] = -1;
            s.FloatVars[fv::FluidViscosity] = -1;
        });
        EXPECT_TRUE(r.goesOn);
        EXPECT_EQ(r.s->IntVars[iv::PressureLossRule], c.rule);
        EXPECT_DOUBLE_EQ(r.s->FloatVars[fv::FluidDensity], c.density);
        EXPECT_DOUBLE_EQ(r.s->FloatVars[fv::FluidViscosity], c.viscosity);
        EXPECT_EQ(r.run->WetSystem, c.wet);
        EXPECT_EQ(r.s->IntVars[iv::FirstDryPipe], c.firstDry);
    }
}

// One setUp checks the SG and VJ tokens, the welded-elbow size, and the clearing of values left by
// an earlier run: source flow, pressure mismatch, pipe marks, group selection and the cancel flag.
TEST(CalcSetup, OptionTokensAndRunStartValues) {
    ScopedScriptedUi scripted;
    auto r = setUpWith(scripted.host, onePipe(), calcmode::Silent, [](Session& s) {
        qor::test::setHeader(s, hl::FluidText, "WATER SG=1.2");
        qor::test::setHeader(s, hl::Comments, "VJ=.5");
        qor::test::setHeader(s, hl::WeldedElbowsFrom, "65");
        s.FloatVars[fv::SourceFlow] = 123;
        s.FloatVars[fv::HeadPressureMismatch] = 4;
        s.net.PipeInts(1, pi::PipeMark) = 1;
        s.net.PipeInts(1, pi::GroupSelected) = 1;
        s.IntVars[iv::CancelRequested] = 1;
    });
    ASSERT_TRUE(r.goesOn);
    EXPECT_DOUBLE_EQ(r.run->FluidSg, 1.2);
    // The session keeps SG as a float, so the stored value is float(1.2) widened to double, not
    // the double 1.2.
    EXPECT_DOUBLE_EQ(r.s->FloatVars[fv::FluidSg], double(1.2f));
    EXPECT_DOUBLE_EQ(r.run->CouplingEqLength, 0.5);
    EXPECT_EQ(r.run->WeldedElbowSize, 65);
    EXPECT_EQ(r.s->FloatVars[fv::SourceFlow], 0);
    EXPECT_EQ(r.s->FloatVars[fv::HeadPressureMismatch], 0);
    EXPECT_EQ(r.s->net.PipeInts(1, pi::PipeMark), 0);
    EXPECT_EQ(r.s->net.PipeInts(1, pi::GroupSelected), 0);
    EXPECT_EQ(r.s->IntVars[iv::CancelRequested], 0);
    // CalcState 2 is the value newCalcSession starts with, so setUp leaves it at 2.
    EXPECT_EQ(r.s->IntVars[iv::CalcState], 2);
    EXPECT_FLOAT_EQ(r.run->BalanceTolerance, 0.01f);
    EXPECT_FLOAT_EQ(r.run->FinalTolerance, 0.001f);
}

// The expected values fit 1 + 0.03 per loop up to a cap of 1.7: 23 loops give 1.69, while 30 would
// give 1.9 and so stop at 1.7.
TEST(CalcSetup, LoopRelaxationIsCappedAt1_7) {
    ScopedScriptedUi scripted;
    for (auto [loops, relaxation] : {std::pair{0, 1.0f}, std::pair{10, 1.3f}, std::pair{23, 1.69f}, std::pair{30, 1.7f}}) {
        // The structured binding is copied to a plain int so that the lambda can capture it.
        const int loopCount = loops;
        auto r = setUpWith(scripted.host, onePipe(), calcmode::Silent, [&](Session& s) { s.IntVars[iv::LoopCount] = loopCount; });
        EXPECT_FLOAT_EQ(r.run->LoopRelaxation, relaxation) << loops << " loops";
    }
}

// Stored supplies: 1 "Town main" (first pressure 4 bar), 2 "Pump" (first
// flow 50, pressure 6), 3 "Weak" (0.5 bar), 4 "None 2" (5 bar), 5 "Town main"
// again (3 bar).
void storeSupplies(Session& s) {
    // Row 0 is unused and rows 1 to 5 are filled. Each curve starts with the point from first[],
    // then takes flow 1000 at half the first pressure; row 1, for example, is (0, 4) then (1000,
    // 2).
    s.IntVars[iv::WaterSupplyCount] = 5;
    // Row 5 repeats row 1's name with spaces around it, so the match must trim the stored name as
    // well as the header line.
    const char* names[] = {"", "Town main", "Pump", "Weak", "None 2", " Town main "};
    const double first[][2] = {{0, 0}, {0, 4}, {50, 6}, {0, 0.5}, {0, 5}, {0, 3}};
    for (int r = 1; r <= 5; ++r) {
        s.WaterSupplyNames[std::size_t(r)][0] = names[r];
        s.WaterSupplyPoints[std::size_t(r)] = {};
        s.WaterSupplyPoints[std::size_t(r)][0] = first[r][0];
        s.WaterSupplyPoints[std::size_t(r)][1] = first[r][1];
        s.WaterSupplyPoints[std::size_t(r)][2] = 1000;
        s.WaterSupplyPoints[std::size_t(r)][3] = first[r][1] / 2;
    }
}

// A name that matches no row leaves SupplyRow at 1. A refused supply, whether found or not, leaves
// SupplyInUse and SelectedWaterSupply at 0.
TEST(CalcSetup, SupplySelection) {
    struct Case {
        const char* line10;
        int row, inUse, selected;
    };
    const Case cases[] = {
        {"Town main", 5, 1, 5},  // the later of two rows with the name
        {"  Pump ", 2, 1, 2},    // trimmed on both sides
        {"pump", 2, 1, 2},       // letter case aside
        {"TOWN MAIN", 5, 1, 5},
        {"Pumps", 1, 0, 0},      // the first 26 letters must agree
        {"Weak", 3, 0, 0},       // a first pressure of 0.5 bar is no supply
        {"None 2", 4, 0, 0},     // "NON" names are never used
        {"None", 1, 0, 0},       // no stored supply of that name: no supply
        {"Unknown", 1, 0, 0},
    };
    ScopedScriptedUi scripted;
    scripted.host.allowUnscripted = true; // the pump-curve warning of "Pump"
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line10);
        auto r = setUpWith(scripted.host, onePipe(), calcmode::Silent, [&](Session& s) {
            storeSupplies(s);
            qor::test::storeAsRead(s, hl::WaterSupply, c.line10);
        });
        EXPECT_EQ(r.run->SupplyRow, c.row);
        EXPECT_EQ(r.run->SupplyInUse, c.inUse);
        EXPECT_EQ(r.s->IntVars[iv::SelectedWaterSupply], c.selected);
    }
}

// Whatever name header line 10 holds, the note under the options window's
// box and atop the summary says why the run balances to the demand alone,
// exactly when the run uses no supply; "None" and an empty line stay silent.
TEST(CalcSetup, ASupplyNamedButNotUsedHasItsNoteAndOnlyThen) {
    // A found supply is refused when its first pressure is 0.5 bar or less, or when its name
    // begins with Non. An unfound name gets "not found", except None in any case and an empty
    // line.
    const std::string low = " is not used: its first pressure is 0.5 bar or less: demand only";
    const std::string non = " is not used: its name begins with Non: demand only";
    struct Case {
        const char* line10;
        int inUse;
        std::string note;
    };
    const Case cases[] = {
        {"Town main", 1, ""},
        {"Barely", 1, ""}, // 0.5001 bar
        {"Weak", 0, "Supply Weak" + low},
        {" Weak ", 0, "Supply Weak" + low},
        {"Dry", 0, "Supply Dry" + low}, // 0 bar
        {"None 2", 0, "Supply None 2" + non},
        {"nonesuch pump", 0, "Supply nonesuch pump" + non},
        {"None", 0, ""},
        {"NONE", 0, ""},
        {"", 0, ""},
        {"Unknown", 0, "Supply Unknown not found: demand only"},
        {"Nonsuch Road main", 0, "Supply Nonsuch Road main not found: demand only"},
    };
    ScopedScriptedUi scripted;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line10);
        auto r = setUpWith(scripted.host, onePipe(), calcmode::Silent, [&](Session& s) {
            storeSupplies(s);
            // Rows 6 to 8 are added after the five rows from storeSupplies. Barely at 0.5001 bar
            // shows that the limit is strictly above 0.5, Dry has 0 bar, and nonesuch pump tests
            // the Non prefix in lower case.
            s.IntVars[iv::WaterSupplyCount] = 8;
            const std::pair<const char*, double> more[] = {{"Barely", 0.5001}, {"Dry", 0}, {"nonesuch pump", 5}};
            for (int k = 0; k < 3; ++k) {
                const auto row = std::size_t(6 + k);
                s.WaterSupplyNames[row][0] = more[k].first;
                s.WaterSupplyPoints[row] = {};
                s.WaterSupplyPoints[row][1] = more[k].second;
                s.WaterSupplyPoints[row][2] = 1000;
            }
            qor::test::storeAsRead(s, hl::WaterSupply, c.line10);
        });
        EXPECT_EQ(r.run->SupplyInUse, c.inUse);
        // The note gets the header text untrimmed, yet " Weak " must give "Supply Weak", so the
        // name in the note is trimmed.
        EXPECT_EQ(supplyNotUsedNote(*r.s, c.line10), c.note);
    }
}

// selectWaterSupply can be called again on the same run, and each call must drop the result of the
// one before instead of keeping it.
TEST(CalcSetup, RepeatedSupplySelectionStartsAfresh) {
    ScopedScriptedUi scripted;
    auto r = setUpWith(scripted.host, onePipe(), calcmode::Silent, [](Session& s) {
        storeSupplies(s);
        qor::test::setHeader(s, hl::WaterSupply, "Town main");
    });
    ASSERT_EQ(r.run->SupplyInUse, 1);
    // The options dialog chose the weak supply and its OK set 1.
    qor::test::setHeader(*r.s, hl::WaterSupply, "Weak");
    // SelectedWaterSupply is set to 1 by hand to show that the weak supply resets it to 0.
    r.s->IntVars[iv::SelectedWaterSupply] = 1;
    selectWaterSupply(*r.run);
    EXPECT_EQ(r.run->SupplyRow, 3);
    EXPECT_EQ(r.run->SupplyInUse, 0);
    EXPECT_EQ(r.s->IntVars[iv::SelectedWaterSupply], 0);
    // A name that is not stored drops the supply chosen before.
    qor::test::setHeader(*r.s, hl::WaterSupply, "Town main");
    selectWaterSupply(*r.run);
    ASSERT_EQ(r.run->SupplyInUse, 1);
    qor::test::setHeader(*r.s, hl::WaterSupply, "Gone");
    selectWaterSupply(*r.run);
    EXPECT_EQ(r.run->SupplyInUse, 0);
    EXPECT_EQ(r.s->IntVars[iv::SelectedWaterSupply], 0);
}

// Each mode gets its own host with one OK reply queued. A first flow of 50 l/min raises the same
// single box in silent mode as in interactive mode, and the run still goes on.
TEST(CalcSetup, PumpCurveWarningInBothModes) {
    for (int mode : {calcmode::Interactive, calcmode::Silent}) {
        ScopedScriptedUi scripted;
        scripted.host.replies.push_back(MsgReply::OK);
        auto r = setUpWith(scripted.host, smallTree(), mode, [](Session& s) {
            storeSupplies(s);
            qor::test::setHeader(s, hl::WaterSupply, "Pump");
        });
        EXPECT_TRUE(r.goesOn);
        ASSERT_EQ(scripted.host.messages.size(), 1u) << "mode " << mode;
        const auto& m = scripted.host.messages[0];
        EXPECT_EQ(m.title, "Perhaps incorrect pump curve");
        EXPECT_EQ(m.text, "Your first flow value is 50 l/min and should be zero so you may not get the right answers "
                          "for this system");
        EXPECT_EQ(m.icon, MsgIcon::None);
        EXPECT_EQ(m.buttons, MsgButtons::OK);
    }
}

// Each line leaves its number out or gives a zero or negative SG, density or viscosity. The first
// half checks setUp in interactive mode; the second runs the whole calculation silently and
// expects no box and no source flow or pressure left behind.
TEST(CalcSetup, FluidWithoutWeightOrViscosityIsRefused) {
    const char* lines[] = {"Water SG=", "Water SG=0", "DWF DENS=0", "DWF DENS=-5", "DWF VISC=0", "NFPA 750 VISC=-1"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        ScopedScriptedUi scripted;
        scripted.host.replies.push_back(MsgReply::OK);
        auto r = setUpWith(scripted.host, smallTree(), calcmode::Interactive, [&](Session& s) { qor::test::storeAsRead(s, hl::FluidText, line); });
        EXPECT_FALSE(r.goesOn);
        EXPECT_EQ(r.run->outcome.end, CalcEnd::Refused);
        ASSERT_EQ(scripted.host.messages.size(), 1u);
        EXPECT_EQ(scripted.host.messages[0].title, "Cannot calculate!");
        EXPECT_EQ(scripted.host.messages[0].icon, MsgIcon::Critical);
        // The whole run refuses too, in silent mode without a box.
        ScopedScriptedUi silent;
        auto s = newCalcSession();
        // The interactive host is attached before the silent one, and only the silent host's
        // messages are checked.
        scripted.attach(*s);
        silent.attach(*s);
        loadNetwork(*s, smallTree());
        qor::test::storeAsRead(*s, hl::FluidText, line);
        const CalcOutcome out = RunHydraulicCalculation(*s, calcmode::Silent);
        EXPECT_EQ(out.end, CalcEnd::Refused);
        EXPECT_TRUE(silent.host.messages.empty());
        EXPECT_EQ(s->FloatVars[fv::SourceFlow], 0);
        EXPECT_EQ(s->FloatVars[fv::SourcePressure], 0);
    }
    // Under Hazen-Williams density and viscosity are not used.
    ScopedScriptedUi scripted;
    auto r = setUpWith(scripted.host, smallTree(), calcmode::Interactive, [](Session& s) {
        qor::test::setHeader(s, hl::FluidText, "Water");
        // Viscosity 0 is refused under the density rules but accepted here, because the line
        // "Water" selects rule 0, as "Hazen" does in the first test.
        s.FloatVars[fv::FluidViscosity] = 0;
    });
    EXPECT_TRUE(r.goesOn);
}

// Each block gets its own host. onePipe is refused in interactive mode but accepted in silent mode
// with no message, and CalcState stays at 2 after the refusal.
TEST(CalcSetup, NetworkRefusalsInInteractiveMode) {
    {
        SCOPED_TRACE("one pipe");
        ScopedScriptedUi scripted;
        scripted.host.replies.push_back(MsgReply::OK);
        auto r = setUpWith(scripted.host, onePipe(), calcmode::Interactive);
        EXPECT_FALSE(r.goesOn);
        ASSERT_EQ(scripted.host.messages.size(), 1u);
        EXPECT_EQ(scripted.host.messages[0].title, "Cannot calculate!");
        EXPECT_EQ(scripted.host.messages[0].text, "There are no operating sprinkler heads so flow = 0");
        EXPECT_EQ(r.s->IntVars[iv::CalcState], 2);
    }
    {
        SCOPED_TRACE("one pipe, silent");
        ScopedScriptedUi scripted;
        auto r = setUpWith(scripted.host, onePipe(), calcmode::Silent);
        EXPECT_TRUE(r.goesOn);
        EXPECT_TRUE(scripted.host.messages.empty());
    }
    {
        SCOPED_TRACE("hydrants without heads or supply");
        ScopedScriptedUi scripted;
        scripted.host.replies.push_back(MsgReply::OK);
        // Every pipe carries a hydrant flow of 100, with no heads and no supply, so the refusal
        // asks for a pump curve.
        TNetwork n = smallTree();
        n.heads.clear();
        for (auto& p : n.pipes)
            p.hydrantFlow = 100;
        auto r = setUpWith(scripted.host, n, calcmode::Interactive);
        EXPECT_FALSE(r.goesOn);
        ASSERT_EQ(scripted.host.messages.size(), 1u);
        EXPECT_EQ(scripted.host.messages[0].title, "You must specify a pump curve if you have hydrant(s) and no heads");
        EXPECT_EQ(scripted.host.messages[0].icon, MsgIcon::Question);
        EXPECT_EQ(scripted.host.messages[0].text,
                  "Hydrants have a constant flow rate so you should change the hydrant to a 'big' sprinkler head with "
                  "the correct 'k' factor based on the required pressure OR change the furthest hydrant to an 'added "
                  "building' where you can specify the same flow rate but at a given pressure");
    }
}

// A warning shows a box but does not stop setUp. A height of exactly 100.0 m with density 100
// raises no box, while 100.001 m and density 120 each raise one.
TEST(CalcSetup, WarningsLetTheRunContinue) {
    struct Case {
        double highest;
        const char* density;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {100.0, "100", {}},
        {100.001, "5", {"Highest head is  100.001 m above the source node!"}},
        {-150.0, "5", {"Highest head is  150.000 m below the source node!"}},
        {20.0, "120", {"Is density of coverage right?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.density);
        ScopedScriptedUi scripted;
        scripted.host.allowUnscripted = true;
        auto r = setUpWith(scripted.host, smallTree(), calcmode::Interactive, [&](Session& s) {
            s.FloatVars[fv::HighestHeadLevel] = c.highest;
            qor::test::storeAsRead(s, hl::DesignDensity, c.density);
        });
        EXPECT_TRUE(r.goesOn);
        ASSERT_EQ(scripted.host.messages.size(), c.titles.size());
        for (std::size_t i = 0; i < c.titles.size(); ++i)
            EXPECT_EQ(scripted.host.messages[i].title, c.titles[i]);
    }
    // A second run checks the full text of the density box, which quotes the header value as it
    // was written.
    ScopedScriptedUi scripted;
    scripted.host.replies.push_back(MsgReply::OK);
    auto r = setUpWith(scripted.host, smallTree(), calcmode::Interactive, [](Session& s) { qor::test::setHeader(s, hl::DesignDensity, "120"); });
    ASSERT_EQ(scripted.host.messages.size(), 1u);
    EXPECT_EQ(scripted.host.messages[0].text,
              "Density specified =120 mm/min means that your source flow and pressure will be quite high.");
    EXPECT_EQ(scripted.host.messages[0].icon, MsgIcon::Question);
}

// An interactive run on a network with CalcState 3 ends AlreadyCalculated and keeps its results
// and marks. A silent run on the same session calculates again and sets a positive source flow.
TEST(CalcSetup, CalculatedNetworkReturnsAtOnceInInteractiveMode) {
    ScopedScriptedUi scripted;
    auto s = newCalcSession();
    scripted.attach(*s);
    loadNetwork(*s, smallTree());
    s->IntVars[iv::CalcState] = 3;
    s->FloatVars[fv::SourceFlow] = 321;
    s->net.PipeInts(1, pi::PipeMark) = 1;
    const CalcOutcome out = RunHydraulicCalculation(*s, calcmode::Interactive);
    EXPECT_EQ(out.end, CalcEnd::AlreadyCalculated);
    EXPECT_EQ(s->FloatVars[fv::SourceFlow], 321);
    EXPECT_EQ(s->net.PipeInts(1, pi::PipeMark), 1);
    EXPECT_EQ(s->IntVars[iv::CalcState], 3);
    EXPECT_TRUE(scripted.host.messages.empty());
    // A silent run does not return early.
    EXPECT_EQ(RunHydraulicCalculation(*s, calcmode::Silent).end, CalcEnd::SilentDone);
    EXPECT_GT(s->FloatVars[fv::SourceFlow], 0);
}

TEST(CalcSetup, UnsizedPipeOfATypeWithoutSizesIsRefused) {
    ScopedScriptedUi scripted;
    scripted.host.replies.push_back(MsgReply::OK);
    auto r = setUpWith(scripted.host, smallTree(), calcmode::Interactive, [](Session& s) {
        // loadNetwork filled bores only for type 1, since all of smallTree's pipes share C and
        // roughness. Type 2 therefore has none, and the unsized pipe 2 cannot be given a size.
        s.net.PipeInts(2, pi::Unsized) = 1;
        s.net.PipeInts(2, pi::SizeIndex) = 0;
        s.net.PipeInts(2, pi::PipeType) = 2; // a type with no bores at all
        s.IntVars[iv::UnsizedPipeCount] = 1;
    });
    EXPECT_FALSE(r.goesOn);
    ASSERT_EQ(scripted.host.messages.size(), 1u);
    EXPECT_EQ(scripted.host.messages[0].text,
              "Pipe 2 has no size and its pipe type has no sizes in the pipe data file, so it cannot be sized");
}

} // namespace
} // namespace qor::test
