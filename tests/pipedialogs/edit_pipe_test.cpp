/*
 * Tests the pipe edit dialog's logic against a session built from the Network lines. loadEditPipe
 * fills an EditPipeForm from a pipe row, editDirection turns typed text into an angle, and
 * applyPipeEdit writes edited values back as a rewritten project line with an undo entry and a
 * re-read. applyPipeEdit takes either a row or a PipeIdentity captured earlier. The identity form
 * refuses with PipeChanged when that row now holds another pipe or the pipe was edited in between.
 * Results are read back through the pipe's project line, IntVars, FloatVars and the undo list.
 */
#include <gtest/gtest.h>

#include "checker/pipe_line.h"
#include "pipe_project.h"
#include "pipedialogs/edit_pipe.h"
#include "support/project_lines_in.h"

namespace qor::test {
namespace {

// Source 1 -> 100, then 100 -> 101 sloping up 2 degrees; 101 feeds two
// heads (codes 1 and 2, areas 9 and 12); 100 -> 104 ends without a head.
const std::vector<std::string> Network = {
    "    1  100   80    3.000 E          1   0",
    "  100  101   50    2.000 N@2.00     1   0",
    "  101  102   25    1.500 E@-1.50    1   0   1   9.000",
    "  101  103   25    1.500 W          1   0   2  12.000",
    "  100  104   25    1.000 S          1   0",
};

// Each test gets a fresh PipeProject built from Network, so edits made in one test do not carry
// into the next.
class EditPipe : public ::testing::Test {
protected:
    EditPipe() : p(Network) {}
    Session& s() { return p.s(); }
    // Indexes ProjectLines by the pipe's stored ProjectLineNo, so after an applied edit and
    // re-read it returns the rewritten text rather than the original Network string.
    std::string line(int pipe) { return s().ProjectLines[std::size_t(s().net.PipeInts(pipe, pi::ProjectLineNo))]; }
    PipeProject p;
};

TEST_F(EditPipe, LoadShowsEveryFieldOfThePipe) {
    const EditPipeForm f = loadEditPipe(s(), 2);
    // The double space before 101 is part of the expected text and is matched exactly, here and in
    // the status text.
    EXPECT_EQ(f.caption, "Edit data for pipe 100 to  101");
    EXPECT_EQ(f.statusText, "Click on 'Cancel' to leave pipe 100 to  101 as given");
    EXPECT_EQ(f.et[et::Length], "2.000");
    EXPECT_EQ(f.sizeText, "50");
    // No unsized pipe in the network: no "0" entry.
    EXPECT_EQ(f.sizes, (std::vector<std::string>{"20", "25", "32", "40", "50", "65", "80", "100", "150"}));
    EXPECT_EQ(f.directionText, "N");
    EXPECT_EQ(f.slopeText, "2.00");
    // The order, with "0.00" appearing twice, is part of the expectation.
    EXPECT_EQ(f.slopes, (std::vector<std::string>{"0.00", "-1.50", "0.00", "2.00"}));
    EXPECT_EQ(f.typeIndex, 0);
    EXPECT_EQ(f.types, (std::vector<std::string>{"Medium steel", "CPVC"}));
    EXPECT_EQ(f.valveIndex, 0);
    EXPECT_EQ(f.valves.front(), NoValveEntry);
    EXPECT_EQ(f.headIndex, 0);
    // The head list index equals the head code: pipe 4 with code 2 loads as headIndex 2, and the
    // apply tests use headPos 3 for code 3 and 0 for no head.
    EXPECT_EQ(f.headCodes.size(), 4u);
    EXPECT_EQ(f.et[et::HeadDensity], "");
    // The first entry "0.000" goes with no head; the other two are the network's head areas, 9 and
    // 12.
    EXPECT_EQ(f.areas, (std::vector<std::string>{"0.000", "9.000", "12.000"}));
    EXPECT_EQ(f.areaText, "0.000");
    // Covers every field index from AddedLength through DeviceArea; streaming k names the failing
    // index.
    for (int k = et::AddedLength; k <= et::DeviceArea; ++k) EXPECT_EQ(f.et[std::size_t(k)], "0") << k;
    // Loading also stores the pipe's type, size and direction in IntVars: type 1 from the line,
    // size 50, and 0 for N.
    EXPECT_EQ(s().IntVars[iv::DialogPipeType], 1);
    EXPECT_EQ(s().IntVars[iv::DialogPipeSize], 50);
    EXPECT_EQ(s().IntVars[iv::DialogDirection], 0);

    // A pipe ending in a coded head shows its code, area and density.
    const EditPipeForm h = loadEditPipe(s(), 4);
    EXPECT_EQ(h.headIndex, 2);
    EXPECT_EQ(h.areaText, "12.000");
    EXPECT_EQ(h.et[et::HeadDensity], "5.000");
    // The loaded head area is also kept in FloatVars.
    EXPECT_DOUBLE_EQ(s().FloatVars[fv::DialogHeadArea], 12.0);
}

TEST_F(EditPipe, LoadWritesDirectionsAndPlainNumbers) {
    struct Case { double direction; const char* shown; int dialog; };
    // Compass angles are shown as letters, while the dialog value keeps the stored number: 360
    // shows N but stays 360. 999 and -999 show U and D. 22.5 is cut to 22 in both the text and the
    // dialog value.
    const Case cases[] = {{360, "N", 360}, {999, "U", 999}, {-999, "D", -999}, {30, "30", 30},
                          {-45, "-45", -45}, {22.5, "22", 22}, {135, "SE", 135}, {315, "NW", 315}};
    for (const Case& c : cases) {
        s().net.PipeFloats(2, pf::Direction) = c.direction;
        const EditPipeForm f = loadEditPipe(s(), 2);
        EXPECT_EQ(f.directionText, c.shown) << c.direction;
        EXPECT_EQ(s().IntVars[iv::DialogDirection], c.dialog) << c.direction;
    }
    // These values are written without a leading zero: 0.5 becomes ".5" and -0.25 becomes "-.25".
    // Untouched fields stay "0".
    s().net.PipeFloats(2, pf::AddedLength) = 0.5;
    s().net.PipeInts(2, pi::AddedElbows) = -2;
    s().net.PipeFloats(2, pf::ExtraDrop) = -0.25;
    s().net.PipeFloats(2, pf::AbFlow) = 123.5;
    const EditPipeForm f = loadEditPipe(s(), 2);
    EXPECT_EQ(f.et[et::AddedLength], ".5");
    EXPECT_EQ(f.et[et::AddedElbows], "-2");
    EXPECT_EQ(f.et[et::ExtraDrop], "-.25");
    EXPECT_EQ(f.et[et::DeviceFlow], "123.5");
    EXPECT_EQ(f.et[et::HydrantFlow], "0");
}

TEST(EditPipeLoad, UnsizedPipeOffersZero) {
    // The first pipe has size 0, so the size list starts with "0". The second pipe is type 2,
    // whose list is shorter.
    PipeProject p({"    1  100    0    3.000 E          1   0", "  100  101   40    2.000 N          2   0"});
    const EditPipeForm f = loadEditPipe(p.s(), 1);
    EXPECT_EQ(f.sizeText, "0");
    EXPECT_EQ(f.sizes.front(), "0");
    // A size the type does not offer still shows in the field.
    p.n().PipeInts(2, pi::NominalSize) = 40;
    const EditPipeForm g = loadEditPipe(p.s(), 2);
    EXPECT_EQ(g.sizeText, "40");
    EXPECT_EQ(g.sizes, (std::vector<std::string>{"0", "25", "35"}));
    EXPECT_EQ(g.typeIndex, 1);
    // The size list when opened leaves sizes below 2 mm out.
    EXPECT_EQ(editSizeList(p.s(), 2), (std::vector<std::string>{"0", "25", "35"}));
}

TEST(EditPipeDirection, TextToAngle) {
    // Letters are read without regard to case, and text after the compass letters is ignored.
    // Numbers out of range are clamped: -20 gives 0 and 400 gives 359. 360 and 359.6 give 0. A
    // typed 999 is clamped to 359, and only the words give 999 and -999.
    const std::pair<const char*, int> cases[] = {
        {"ne", 45}, {"SE = South East = 135 deg", 135}, {"UP", 999}, {"Down", -999}, {"-20", 0},
        {"400", 359}, {"360", 0}, {"359.6", 0}, {"999", 359}, {"22.5", 22}, {"30", 30}, {"", 0}, {"W", 270},
        {"NW = North West = 315 deg", 315}, {"s", 180}, {"N  = North       =  0 deg", 0}, {"E", 90}};
    for (const auto& [text, angle] : cases) EXPECT_EQ(editDirection(text), angle) << text;
}

TEST_F(EditPipe, ApplyRewritesTheLineWithUndoAndReRead) {
    // Preset values show what the apply changes: CommandMode is kept, while CalcState ends at 2.
    s().IntVars[iv::CommandMode] = 5;
    s().IntVars[iv::CalcState] = 3;
    EditPipeValues v = valuesOf(s(), 2);
    v.size = "65";
    v.et[et::Length] = "4.25";
    v.direction = "ne";
    v.slope = "1.5";
    v.et[et::AddedElbows] = "2";
    v.et[et::VjCouplings] = "22.5"; // a half goes to the even neighbour
    bool unloaded = false;
    // The callback passed as the fourth argument runs during an applied edit; the test only
    // records that it ran.
    EXPECT_EQ(applyPipeEdit(s(), 2, v, [&] { unloaded = true; }), EditPipeOutcome::Applied);
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(line(2), " 100  101  65   4.250 NE@1.50     1  0 AE  2 VJ 22");
    EXPECT_EQ(s().sd[sdv::OperationLabel], "Edited pipe 100 to  101");
    // rfind with position 0 checks that the undo slot label starts with the operation label
    // followed by " at ".
    EXPECT_EQ(s().undo.UndoSlotLabels[std::size_t(s().undo.cver)].rfind("Edited pipe 100 to  101 at ", 0), 0u);
    EXPECT_EQ(s().IntVars[iv::DataChanged], 1);
    EXPECT_EQ(s().IntVars[iv::CalcState], 2); // 1, then the re-read's 2
    EXPECT_EQ(s().IntVars[iv::CommandMode], 5);
    // The re-read still finds all five pipes.
    EXPECT_EQ(s().IntVars[iv::PipeCount], 5);
    EXPECT_DOUBLE_EQ(s().net.PipeFloats(2, pf::Direction), 45);
    EXPECT_EQ(s().net.PipeInts(2, pi::VjCouplings), 22);
}

TEST_F(EditPipe, VerticalAndLimitedSlopes) {
    struct Case { const char* direction; const char* slope; double angle, stored; };
    // For vertical directions the stored slope is 0 whatever was typed. Other slopes beyond ±89
    // are limited to ±89, and 12.25 is kept as typed.
    const Case cases[] = {{"UP", "5", 999, 0}, {"D  = Downwards", "-3", -999, 0}, {"E", "95", 90, 89},
                          {"E", "-120", 90, -89}, {"30", "12.25", 30, 12.25}};
    for (const Case& c : cases) {
        EditPipeValues v = valuesOf(s(), 2);
        v.direction = c.direction;
        v.slope = c.slope;
        ASSERT_EQ(applyPipeEdit(s(), 2, v), EditPipeOutcome::Applied);
        EXPECT_DOUBLE_EQ(s().net.PipeFloats(2, pf::Direction), c.angle) << c.direction;
        EXPECT_NEAR(s().net.PipeFloats(2, pf::Slope), c.stored, 1e-6) << c.direction << " " << c.slope;
    }
}

TEST_F(EditPipe, HeadAddedUpdatedRemovedOrLeft) {
    const int heads = s().IntVars[iv::HeadCount];
    // No head, code 3 chosen: a head is added with the dialog's area and
    // the project's density (the density field read 0).
    EditPipeValues v = valuesOf(s(), 5);
    v.headPos = 3;
    v.area = "10";
    v.et[et::HeadDensity] = "";
    ASSERT_EQ(applyPipeEdit(s(), 5, v), EditPipeOutcome::Applied);
    // Code 3 and area 10.000 are appended with no DD field, since the density falls back to the
    // project's.
    EXPECT_EQ(line(5), " 100  104  25   1.000 S           1  0   3 10.000");
    EXPECT_EQ(s().IntVars[iv::HeadCount], heads + 1);

    // A coded head updated in place; a density away from the project's is kept.
    v = valuesOf(s(), 4);
    v.headPos = 1;
    v.area = "15";
    v.et[et::HeadDensity] = "7.5";
    ASSERT_EQ(applyPipeEdit(s(), 4, v), EditPipeOutcome::Applied);
    // The density 7.5 differs from the project's, so it is written as a DD field next to the
    // updated area 15.000.
    EXPECT_EQ(line(4), " 101  103  25   1.500 W           1  0   1 15.000 DD   7.50");

    // No head chosen: the head goes.
    v = valuesOf(s(), 3);
    v.headPos = 0;
    ASSERT_EQ(applyPipeEdit(s(), 3, v), EditPipeOutcome::Applied);
    EXPECT_EQ(line(3), " 101  102  25   1.500 E@-1.50     1  0");
    EXPECT_EQ(s().IntVars[iv::HeadCount], heads);

    // Nothing chosen in the list: the head stays as it was.
    v = valuesOf(s(), 4);
    // -1 means nothing selected: the area 3 is ignored and the line stays as the previous edit
    // left it.
    v.headPos = -1;
    v.area = "3";
    ASSERT_EQ(applyPipeEdit(s(), 4, v), EditPipeOutcome::Applied);
    EXPECT_EQ(line(4), " 101  103  25   1.500 W           1  0   1 15.000 DD   7.50");
}

TEST_F(EditPipe, OutputDeviceNeedsAFlowAboveOne) {
    EditPipeValues v = valuesOf(s(), 5);
    v.et[et::DeviceFlow] = "1.0";
    v.et[et::DevicePressure] = "2";
    v.et[et::DeviceArea] = "10";
    ASSERT_EQ(applyPipeEdit(s(), 5, v), EditPipeOutcome::Applied);
    // A flow of 1.0 is not above one, so no AB field is written even with pressure and area set.
    EXPECT_EQ(line(5), " 100  104  25   1.000 S           1  0");
    v.et[et::DeviceFlow] = "50";
    v.et[et::DevicePressure] = "0";
    v.et[et::DeviceArea] = "-5";
    ASSERT_EQ(applyPipeEdit(s(), 5, v), EditPipeOutcome::Applied);
    // A flow of 50 writes the AB field. The entered pressure 0 is stored as 0.100 and the area -5
    // as 0.0.
    EXPECT_EQ(line(5), " 100  104  25   1.000 S           1  0 AB    50  0.100    0.0");
    EXPECT_NEAR(s().net.PipeFloats(5, pf::AbPressure), 0.1, 1e-6);
}

TEST_F(EditPipe, ARowThatNowHoldsAnotherPipeIsNotWritten) {
    // The dialog was opened for pipe 101 -> 102 (row 3); then another command
    // took pipe 2 out, so row 3 now holds 101 -> 103.
    const PipeIdentity id = identifyPipe(s(), 3);
    EditPipeValues v = valuesOf(s(), 3);
    v.size = "100";
    // Overwrites pipe 2's line. After p.check() row 3 holds 101 -> 103, as the assert below
    // confirms.
    qor::test::setBodyLine(s(), hl::FirstPipeLine + 1, "Z!Z!"); // pipe 2
    p.check();
    ASSERT_EQ(s().net.PipeInts(3, pi::EndNode), 103);
    const auto lines = s().ProjectLines;
    const int cver = s().undo.cver;
    p.ui.host.messages.clear();
    bool unloaded = false;
    // A refused edit skips the callback, keeps every project line and the undo version, and posts
    // one message.
    EXPECT_EQ(applyPipeEdit(s(), id, v, [&] { unloaded = true; }), EditPipeOutcome::PipeChanged);
    EXPECT_FALSE(unloaded);
    EXPECT_EQ(s().ProjectLines, lines);
    EXPECT_EQ(s().undo.cver, cver);
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_EQ(p.ui.host.messages[0].title, "Pipe not changed");

    // A re-read that leaves the pipe in its row does not stop the edit.
    const PipeIdentity kept = identifyPipe(s(), 4);
    // A re-read that changes nothing leaves row 4 matching its identity.
    p.check();
    EXPECT_EQ(applyPipeEdit(s(), kept, valuesOf(s(), 4)), EditPipeOutcome::Applied);

    // Another edit of the same pipe in between is not silently undone.
    const PipeIdentity before = identifyPipe(s(), 4);
    EditPipeValues other = valuesOf(s(), 4);
    other.et[et::Length] = "2.75";
    ASSERT_EQ(applyPipeEdit(s(), 4, other), EditPipeOutcome::Applied);
    // before was captured ahead of the edit to 2.75, so it no longer matches and the newer length
    // survives.
    EXPECT_EQ(applyPipeEdit(s(), before, valuesOf(s(), 4)), EditPipeOutcome::PipeChanged);
    EXPECT_NEAR(s().net.PipeFloats(4, pf::HorizontalLength), 2.75, 1e-6);
}

TEST_F(EditPipe, NoHeadPastTheHeadLimit) {
    // The limit equals the current count, so any new head goes past it.
    s().net.MaxHeads = s().IntVars[iv::HeadCount];
    const auto lines = s().ProjectLines;
    EditPipeValues v = valuesOf(s(), 5);
    v.headPos = 1;
    p.ui.host.messages.clear();
    EXPECT_EQ(applyPipeEdit(s(), 5, v), EditPipeOutcome::ProjectFull);
    EXPECT_EQ(s().ProjectLines, lines);
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_EQ(p.ui.host.messages[0].title, "Project limit");
    // Changing an existing head is no new head.
    v = valuesOf(s(), 4);
    v.area = "11";
    // Pipe 4 already has a head, so changing its area adds none and is allowed.
    EXPECT_EQ(applyPipeEdit(s(), 4, v), EditPipeOutcome::Applied);
}

} // namespace
} // namespace qor::test
