// The most remote heads search on a square grid of heads set by hand: the
// group, its area and density worked out on paper, the skips, and the
// failures that end in the "Cannot determine" message.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "calculation/remote_heads.h"
#include "results_fixtures.h"
#include "results_support.h"
#include "support/scripted_uihost.h"
#include "support/header_lines_in.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

// Nine heads 3 m apart, three by three; head h = 1..9 at x = 3 ((h-1) mod 3),
// y = 3 ((h-1) div 3), each 9 m2 flowing 54 L/min (6 mm/min), on pipe h whose
// end node is 10 + h. The reference head is the middle one, head 5 at (3, 3).
struct Grid {
    std::unique_ptr<WitnessedSession> s = newCalcSession();
    ScopedScriptedUi ui;
    ResultsApp app;

    explicit Grid(int heads = 9) {
        ui.attach(*s);
        s->hosts.app = &app;
        auto& net = s->net;
        for (int h = 1; h <= heads; ++h) {
            net.PipeInts(h, pi::EndNode) = 10 + h;
            net.HeadFloats(h, hf::HeadPipe) = h;
            net.HeadFloats(h, hf::HeadPlanX) = 3.0 * ((h - 1) % 3) + 0.001;
            net.HeadFloats(h, hf::HeadPlanY) = 3.0 * ((h - 1) / 3) + 0.001;
            net.HeadFloats(h, hf::HeadArea) = 9;
            net.HeadFloats(h, hf::HeadFlow) = 54;
            net.HeadFloats(h, hf::HeadDensity) = 5.5;
            net.HeadFloats(h, hf::HeadCodeRow) = 1;
            net.HeadSelected[h] = 1;
        }
        s->IntVars[iv::HeadCount] = heads;
        s->IntVars[iv::PipeCount] = heads;
        s->IntVars[iv::ReferenceHead] = std::min(5, heads);
        s->FloatVars[fv::LargestHeadArea] = 9;
        qor::test::setHeader(*s, hl::DesignAuthority, "LPC Rules");
    }
    std::set<int> rows() const {
        std::set<int> r;
        for (int k = 0; k < 4; ++k)
            r.insert(s->IntVars[iv::RemoteHeadRows + k]);
        return r;
    }
};

TEST(RemoteHeads, SquareGridGivesNineSquareMetresAndSixMillimetres) {
    Grid g;
    FindRemoteHeads(*g.s);
    EXPECT_TRUE(g.ui.host.messages.empty());
    const auto& iv = g.s->IntVars;
    const auto& fv = g.s->FloatVars;
    // o = 0.4 sqrt 9 = 1.2 m; the first search point is (4.2, 4.2) off the
    // middle head. Its four nearest heads are (3,3) 1.70 m, (6,3) and (3,6)
    // 2.16 m, and (6,6) 2.55 m away; bearings from the point: (6,6) 45,
    // (6,3) 123.7, (3,3) 225, (3,6) 326.3 degrees.
    EXPECT_EQ(iv[iv::RemoteHeadRows + 0], 9);
    EXPECT_EQ(iv[iv::RemoteHeadRows + 1], 6);
    EXPECT_EQ(iv[iv::RemoteHeadRows + 2], 5);
    EXPECT_EQ(iv[iv::RemoteHeadRows + 3], 8);
    // Area of the 3 m square 9 m2; density 4 x 54 / 9 / 4 = 6.0 mm/min. The
    // other three points find squares of the same density; the first wins.
    EXPECT_NEAR(fv[fv::RemoteHeadsFlow], 216, 1e-4);
    EXPECT_NEAR(fv[fv::RemoteHeadsArea], 9, 1e-4);
    EXPECT_NEAR(fv[fv::RemoteHeadsDensity], 6.0, 1e-5);
    EXPECT_NEAR(fv[fv::RemoteDesignDensity], 5.5, 1e-6);
    EXPECT_NEAR(fv[fv::RemoteMeanHeadArea], 9, 1e-6);
    // Equal own densities: the first entry becomes the reference head.
    EXPECT_EQ(iv[iv::LowestDensityRemoteHead], 9);
    EXPECT_EQ(iv[iv::ReferenceHead], 9);
    EXPECT_EQ(iv[iv::RemoteHeadNodeNumbers + 0], 19);
    EXPECT_EQ(iv[iv::RemoteHeadNodeNumbers + 1], 16);
    EXPECT_EQ(iv[iv::RemoteHeadNodeNumbers + 2], 15);
    EXPECT_EQ(iv[iv::RemoteHeadNodeNumbers + 3], 18);
    EXPECT_EQ(g.app.status[1], "Searching for 4 most remote heads");
    // No loops: the range flows stay 0.
    EXPECT_EQ(fv[fv::RangeFeedFlow], 0.0);
    EXPECT_EQ(fv[fv::RangeOtherEndFlow], 0.0);
}

TEST(RemoteHeads, TheLowestOwnDensityBecomesTheReferenceHead) {
    Grid g;
    g.s->net.HeadFloats(6, hf::HeadFlow) = 45; // 5 mm/min over its own 9 m2
    FindRemoteHeads(*g.s);
    EXPECT_EQ(g.s->IntVars[iv::ReferenceHead], 6);
    EXPECT_EQ(g.s->IntVars[iv::LowestDensityRemoteHead], 6);
    // The square through head 6 now has the least water: (3 x 54 + 45) / 9 / 4.
    EXPECT_NEAR(g.s->FloatVars[fv::RemoteHeadsDensity], 207.0 / 36.0, 1e-5);
}

TEST(RemoteHeads, SkipsLeaveEveryRegisterClearedAndSayNothing) {
    struct Row {
        const char* what;
        std::function<void(Session&)> set;
        bool skipped;
    };
    const std::vector<Row> rows = {
        {"BS 9251 in line 5", [](Session& s) { qor::test::setHeader(s, hl::DesignAuthority, "BS 9251:2014"); }, true},
        {"bs 9251 in line 5", [](Session& s) { qor::test::setHeader(s, hl::DesignAuthority, "bs 9251:2014"); }, false},
        {"-4MRH in line 12", [](Session& s) { qor::test::setHeader(s, hl::InstallationNumbers, "1 -4MRH"); }, true},
        {"node text 0", [](Session& s) { s.sd[sdv::RemoteHeadNodeText] = "0"; }, true},
        {"empty node text", [](Session& s) { s.sd[sdv::RemoteHeadNodeText] = ""; }, false},
        {"NFPA 2", [](Session& s) { s.IntVars[iv::PipeDataNfpaType] = 2; }, true},
        {"NFPA 3", [](Session& s) { s.IntVars[iv::PipeDataNfpaType] = 3; }, true},
        {"three operating", [](Session& s) {
             s.IntVars[iv::HeadSelectionOn] = 1;
             s.IntVars[iv::OperatingHeadCount] = 3;
         }, true},
        {"reference head without a code", [](Session& s) { s.net.HeadFloats(5, hf::HeadCodeRow) = -1; }, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Grid g;
        // Values of an earlier run, which the search clears first.
        g.s->IntVars[iv::RemoteHeadRows] = 7;
        g.s->FloatVars[fv::RemoteHeadsDensity] = 3.3;
        g.s->FloatVars[fv::RangeFlowDifference] = 12;
        r.set(*g.s);
        FindRemoteHeads(*g.s);
        EXPECT_TRUE(g.ui.host.messages.empty());
        if (r.skipped) {
            EXPECT_EQ(g.rows(), std::set<int>{0});
            EXPECT_EQ(g.s->FloatVars[fv::RemoteHeadsDensity], 0.0);
            EXPECT_EQ(g.s->IntVars[iv::ReferenceHead], 5);
            EXPECT_EQ(g.app.status.count(1), 0u);
        } else {
            EXPECT_EQ(g.rows(), (std::set<int>{5, 6, 8, 9}));
        }
        EXPECT_EQ(g.s->FloatVars[fv::RangeFlowDifference], 0.0);
    }
}

TEST(RemoteHeads, ThreeHeadsAreNoSearch) {
    Grid g(3);
    FindRemoteHeads(*g.s);
    EXPECT_TRUE(g.ui.host.messages.empty());
    EXPECT_EQ(g.rows(), std::set<int>{0});
    for (int slot = fv::RemoteHeadsFlow; slot <= fv::RemoteMeanHeadArea; ++slot)
        EXPECT_EQ(g.s->FloatVars[slot], 0.0);
}

TEST(RemoteHeads, AGivenHeadIsTheCentreAndTheReferenceEvenWhenSkipped) {
    {
        Grid g;
        g.s->IntVars[iv::RemoteHeadGiven] = 1;
        qor::test::setHeader(*g.s, hl::DesignAuthority, "BS 9251");
        FindRemoteHeads(*g.s);
        EXPECT_EQ(g.s->IntVars[iv::ReferenceHead], 1);
    }
    {
        Grid g;
        g.s->IntVars[iv::RemoteHeadGiven] = 1; // the corner head at (0, 0)
        FindRemoteHeads(*g.s);
        EXPECT_EQ(g.rows(), (std::set<int>{1, 2, 4, 5}));
    }
}

TEST(RemoteHeads, SmallHeadsNeverJoinAGroup) {
    Grid g;
    g.s->net.HeadFloats(9, hf::HeadArea) = 0.4;
    FindRemoteHeads(*g.s);
    const auto rows = g.rows();
    EXPECT_EQ(rows.count(9), 0u);
    EXPECT_EQ(rows.size(), 4u);
}

TEST(RemoteHeads, NoGroupOrAFailureEndsWithTheMessage) {
    struct Row {
        const char* what;
        std::function<void(Session&)> set;
    };
    const std::vector<Row> rows = {
        {"no head area in the statistics", [](Session& s) { s.FloatVars[fv::LargestHeadArea] = 0; }},
        {"heads in one line", [](Session& s) {
             for (int h = 1; h <= 9; ++h) s.net.HeadFloats(h, hf::HeadPlanY) = 0.001;
         }},
        {"a given head outside the table", [](Session& s) { s.IntVars[iv::RemoteHeadGiven] = 5000; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Grid g;
        g.ui.host.replies = {MsgReply::OK};
        r.set(*g.s);
        FindRemoteHeads(*g.s);
        ASSERT_EQ(g.ui.host.messages.size(), 1u);
        const auto& m = g.ui.host.messages[0];
        EXPECT_EQ(m.text, "Cannot determine 4 remotest heads");
        EXPECT_EQ(m.title, "MRHEADS - Remote Head Calculation ");
        EXPECT_EQ(m.icon, MsgIcon::Information);
        EXPECT_EQ(m.buttons, MsgButtons::OK);
        EXPECT_EQ(g.rows(), std::set<int>{0});
        EXPECT_EQ(g.s->FloatVars[fv::RemoteHeadsDensity], 0.0);
    }
}

TEST(RemoteHeads, NoGroupMakesRowZeroTheReferenceHead) {
    Grid g;
    g.ui.host.replies = {MsgReply::OK};
    g.s->FloatVars[fv::LargestHeadArea] = 0;
    FindRemoteHeads(*g.s);
    EXPECT_EQ(g.s->IntVars[iv::ReferenceHead], 0);
    EXPECT_EQ(g.s->IntVars[iv::LowestDensityRemoteHead], 0);
    EXPECT_FALSE(RemoteHeadsDensity(*g.s));
}

} // namespace
} // namespace qor::test
