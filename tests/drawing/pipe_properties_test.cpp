// The pipe properties window's content: its rows before and after a
// calculation, the fittings text and the highlight on the drawing.
#include <gtest/gtest.h>

#include <algorithm>

#include "drawing/pipe_properties.h"
#include "drawing_fixture.h"
#include "properties_fixture.h"
#include "support/user_locale.h"

using namespace qor;
using namespace qor::test;


TEST(PipeProperties, RowsBeforeAndAfterACalculation) {
    PropertiesNet net;
    EXPECT_EQ(pipePropertyRows(net.s(), 2), join({PipeRows, HeadRows, HeadBefore}));
    net.calculate();
    EXPECT_EQ(pipePropertyRows(net.s(), 2), join({PipeRows, ResultRows, HeadRows, HeadAfter}));
    // An edit after the calculation: the results go again.
    net.s().IntVars[iv::CalcState] = 1;
    EXPECT_EQ(pipePropertyRows(net.s(), 2), join({PipeRows, HeadRows, HeadBefore}));
}

// The same rows under a decimal-comma locale, as the toolkit sets the C
// library's from the desktop's: every figure keeps its point.
TEST(PipeProperties, RowsKeepThePointUnderACommaLocale) {
    ScopedUserLocale de(CommaLocale);
    PropertiesNet net;
    EXPECT_EQ(pipePropertyRows(net.s(), 2), join({PipeRows, HeadRows, HeadBefore}));
    net.calculate();
    EXPECT_EQ(pipePropertyRows(net.s(), 2), join({PipeRows, ResultRows, HeadRows, HeadAfter}));
}

TEST(PipeProperties, SizeLengthAndHeadVariants) {
    PropertiesNet net;
    NetworkTables& n = net.n();
    n.PipeInts(2, pi::NominalSize) = 0;
    n.PipeFloats(2, pf::TotalLength) = 0;
    n.HeadFloats(1, hf::HeadCodeRow) = 0;
    Rows rows = pipePropertyRows(net.s(), 2);
    ASSERT_EQ(rows.size(), 7u); // a head without a code: the empty row and its number only
    EXPECT_EQ(rows[1], (PropertyRow{"DN (ID)", "AUTO", ""}));
    EXPECT_EQ(rows[3], (PropertyRow{"Pipe Length", "3.000", "m"}));
    EXPECT_EQ(rows[6], (PropertyRow{"Head No.", "1", ""}));

    // A total length equal to the length shows the length alone.
    n.PipeFloats(2, pf::TotalLength) = n.PipeFloats(2, pf::PipeLength);
    EXPECT_EQ(pipePropertyRows(net.s(), 2)[3], (PropertyRow{"Pipe Length", "3.000", "m"}));

    // After a calculation a head without flow has no density row.
    n.HeadFloats(1, hf::HeadCodeRow) = 3;
    net.calculate();
    n.HeadFloats(1, hf::HeadFlow) = 0;
    rows = pipePropertyRows(net.s(), 2);
    EXPECT_EQ(rows.back().item, "Height");

    // A pipe without a head ends after its results; nothing picked, no rows.
    EXPECT_EQ(pipePropertyRows(net.s(), 1).back().item, "Velocity");
    EXPECT_TRUE(pipePropertyRows(net.s(), 0).empty());
}

TEST(PipeProperties, StaticPressureWithoutAFluidIsReportedAndTheRestFollows) {
    PropertiesNet net;
    net.calculate();
    net.s().FloatVars[fv::FluidSg] = 0;
    const Rows rows = pipePropertyRows(net.s(), 2);
    ASSERT_EQ(net.ui.host.messages.size(), 1u);
    const std::string text = net.ui.host.messages[0].text;
    EXPECT_NE(text.find("Division by zero"), std::string::npos) << text;
    EXPECT_NE(text.find("in QOR.frmInspector.pipeData "), std::string::npos) << text;
    auto at = std::find_if(rows.begin(), rows.end(), [](const PropertyRow& r) { return r.item == "Static"; });
    ASSERT_NE(at, rows.end());
    EXPECT_EQ(at->value, "");
    EXPECT_EQ((at + 1)->item, "Flow");
    EXPECT_EQ(rows.back().item, "Atl dens - (Reqd. dens)");
}

TEST(PipeProperties, FittingsText) {
    struct Case {
        int elbows, tees, couplings;
        const char* text;
    };
    const Case cases[] = {
        {2, 3, 1, " 3T 2E1V"}, {2, 0, 0, " 2E"}, {0, 1, 0, " 1T"}, {0, 0, 3, "3V"}, {0, 0, 0, ""}, {12, 0, 10, " 12E10V"},
    };
    for (const Case& c : cases) {
        Net net;
        net.pipe(100, 110, 90, 3);
        net.n().PipeInts(1, pi::GeometryElbows) = c.elbows;
        net.n().PipeInts(1, pi::GeometryTees) = c.tees;
        net.n().PipeInts(1, pi::VjCouplings) = c.couplings;
        EXPECT_EQ(getFittings(net.s(), 1), c.text);
    }
}

TEST(PipeProperties, HighlightFollowsThePicks) {
    PropertiesNet net;
    RecordingHost host;
    net.draw(host);
    RecordingSurface pic;
    const Rgb green{0, 255, 0}, blue{0, 0, 255};
    int last = 0;

    EXPECT_TRUE(highlightPipe(net.s(), pic, 2, last));
    ASSERT_EQ(pic.of("line").size(), 1u);
    EXPECT_EQ(pic.of("line")[0].colour, green);
    EXPECT_EQ(pic.of("line")[0].width, 1);
    EXPECT_EQ(last, 2);

    // The same pipe again: drawn again, nothing drawn plain.
    pic.ops.clear();
    highlightPipe(net.s(), pic, 2, last);
    ASSERT_EQ(pic.of("line").size(), 1u);
    EXPECT_EQ(pic.of("line")[0].colour, green);

    // The riser (a point in plan, 80 mm): pipe 2 plain, then line and circle.
    pic.ops.clear();
    highlightPipe(net.s(), pic, 1, last);
    const auto lines = pic.of("line");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].colour, blue);
    EXPECT_EQ(linesBetween(pic, net.start(2), net.end(2)), 1);
    EXPECT_EQ(lines[1].colour, green);
    EXPECT_EQ(lines[1].width, 2);
    ASSERT_EQ(pic.of("circle").size(), 1u);
    EXPECT_EQ(pic.of("circle")[0].colour, green);

    // Nothing picked: the riser drawn plain, nothing marked, the last kept.
    pic.ops.clear();
    EXPECT_FALSE(highlightPipe(net.s(), pic, 0, last));
    ASSERT_EQ(pic.of("line").size(), 1u);
    EXPECT_EQ(pic.of("line")[0].colour, blue);
    EXPECT_EQ(pic.of("circle")[0].colour, blue);
    EXPECT_EQ(last, 1);
}

