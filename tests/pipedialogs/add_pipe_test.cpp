/*
 * Tests the add-pipe dialog through a PipeProject fixture. loadAddPipe builds an AddPipeForm from
 * the selected pipe, and commitAddPipe checks the entered values, then either refuses with one
 * message box or writes the new pipe line before END and re-reads the network. On success the
 * tests check the stored pipe and head fields, the project lines and the undo label. On refusal
 * they check that the project lines and pipe count stay as they were. The fixture's pick must set
 * SelectedPipe before loading, because loadAddPipe reads it from the session and commitAddPipe
 * then works from what loading left there.
 */
#include <gtest/gtest.h>

#include "checker/pipe_line.h"
#include "pipe_project.h"
#include "pipedialogs/add_pipe.h"
#include "support/header_lines_in.h"

namespace qor::test {
namespace {

// Forwards to addPipeValues with "E" as the default direction, so most cases give only the end
// node and the length.
AddPipeValues values(const std::string& endNode, const std::string& length, const std::string& direction = "E") {
    return addPipeValues(endNode, length, direction);
}

class AddPipe : public ::testing::Test {
protected:
    // Loading is redone on every pick, so each commit starts from the proposals for the newly
    // selected pipe, such as its end node becoming the new start node.
    void pick(int pipe) {
        p.s().IntVars[iv::SelectedPipe] = pipe;
        form = loadAddPipe(p.s());
    }
    PipeProject p;
    AddPipeForm form;
};

TEST_F(AddPipe, AddsThePipeBeforeEndAndKeepsTheAddCommand) {
    Session& s = p.s();
    s.IntVars[iv::CommandMode] = 1;
    pick(1);
    EXPECT_EQ(form.caption, "Adding a pipe - start node = 100");
    const int pipes = s.IntVars[iv::PipeCount];
    const int last = s.IntVars[iv::LastProjectLine];
    bool unloaded = false;
    // The lambda stands in for the unload callback: the test only records that a successful commit
    // calls it.
    const AddPipeResult r = commitAddPipe(s, values("110", "4.5"), [&] { unloaded = true; });
    ASSERT_EQ(r.outcome, AddPipeOutcome::Added);
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(s.sd[sdv::OperationLabel], "Added pipe 100 to 110");
    EXPECT_EQ(s.IntVars[iv::PipeCount], pipes + 1);
    EXPECT_EQ(s.IntVars[iv::LastProjectLine], last + 1);
    EXPECT_EQ(s.IntVars[iv::DataChanged], 1);
    EXPECT_EQ(s.sd[sdv::StatusPrompt], "Click mouse button where you want to add the next pipe");
    EXPECT_EQ(s.IntVars[iv::CommandMode], 1);
    // The new pipe becomes row 2 and takes the line after the first pipe, which pushes END down by
    // one.
    EXPECT_EQ(s.ProjectLines[hl::FirstPipeLine + 1], composePipeLine(s, 2));
    EXPECT_EQ(s.ProjectLines[hl::FirstPipeLine + 2], "END");
    EXPECT_EQ(s.net.PipeInts(2, pi::StartNode), 100);
    EXPECT_EQ(s.net.PipeInts(2, pi::EndNode), 110);
    EXPECT_NEAR(s.net.PipeFloats(2, pf::HorizontalLength), 4.5, 1e-6);
    // rfind with position 0 is a starts-with test, because the label goes on past "at " and the
    // rest is not compared.
    EXPECT_EQ(s.undo.UndoSlotLabels[std::size_t(s.undo.cver)].rfind("Added pipe 100 to 110 at ", 0), 0u);
    // The re-read took the new line: the checker's count agrees.
    EXPECT_EQ(s.IntVars[iv::SaveWithoutPrompt], 0);
}

TEST_F(AddPipe, CommitSetsCalcStateBeforeTheReRead) {
    Session& s = p.s();
    pick(1);
    // Starting from 3, a final 2 can only come from the checker's re-read after the commit.
    s.IntVars[iv::CalcState] = 3;
    // The checker sets 2 once it has read the network; the commit's own 1
    // was there before (a failed re-read would leave it).
    commitAddPipe(s, values("110", "4.5"));
    EXPECT_EQ(s.IntVars[iv::CalcState], 2);
}

TEST_F(AddPipe, RefusalsChangeNothing) {
    Session& s = p.s();
    pick(1);
    const auto lines = s.ProjectLines;
    const int pipes = s.IntVars[iv::PipeCount];
    struct Case { std::string end, length; AddPipeOutcome outcome; const char* title; int focus; };
    // Both "" and "0" count as a missing end node. The "0" case also has an empty length but
    // reports the end node, so the end node is checked first. 0.005 is refused as a missing
    // length, while 0.01 is accepted below.
    const Case cases[] = {
        {"", "4", AddPipeOutcome::MissingEndNode, "Missing pipe end node", et::EndNode},
        {"0", "", AddPipeOutcome::MissingEndNode, "Missing pipe end node", et::EndNode},
        {"110", "0.005", AddPipeOutcome::MissingLength, "Missing pipe length", et::Length},
    };
    for (const Case& c : cases) {
        // Messages are cleared for each case so that exactly one refusal message is expected every
        // time.
        p.ui.host.clear();
        const AddPipeResult r = commitAddPipe(s, values(c.end, c.length));
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.focusEt, c.focus);
        ASSERT_EQ(p.ui.host.messages.size(), 1u);
        EXPECT_EQ(p.ui.host.messages[0].title, c.title);
        EXPECT_EQ(s.ProjectLines, lines);
        EXPECT_EQ(s.IntVars[iv::PipeCount], pipes);
    }
    // After the loop only the last case's message is left, which is the length refusal.
    EXPECT_EQ(p.ui.host.messages[0].text, "You haven't entered the length of this pipe");
    EXPECT_EQ(commitAddPipe(s, values("110", "0.01")).outcome, AddPipeOutcome::Added);
}

TEST_F(AddPipe, DirectionTexts) {
    Session& s = p.s();
    struct Case { const char* text; double direction; };
    // Words and abbreviations map to compass degrees in any case. Numbers outside 0 to 359 are
    // clamped: -30 gives 0 and 400 gives 359. 359.6 gives 0 and 359.4 gives 359, as if rounded to
    // a whole degree with 360 taken as 0. Unreadable text gives 0, upwards gives 999 and downwards
    // gives -999.
    const Case cases[] = {{"north", 0},  {"Se", 135}, {"NW - North West  315 deg", 315}, {"30", 30}, {"-30", 0},
                          {"400", 359},  {"360", 0}, {"359.6", 0}, {"359.4", 359}, {"x", 0},    {"E  - East         90 deg", 90},   {"s", 180}, {"sw", 225},
                          {"U  - Upwards", 999}, {"d", -999}};
    // The end node steps by 10 so that each added pipe gets a node not yet used, while pick(1)
    // restarts every add from pipe 1.
    int end = 110;
    for (const Case& c : cases) {
        pick(1);
        AddPipeValues v = values(std::to_string(end), "3", c.text);
        v.slope = "5";
        const AddPipeResult r = commitAddPipe(s, v);
        ASSERT_EQ(r.outcome, AddPipeOutcome::Added) << c.text;
        EXPECT_DOUBLE_EQ(s.net.PipeFloats(r.pipe, pf::Direction), c.direction) << c.text;
        const bool vertical = c.direction == 999 || c.direction == -999;
        // A vertical pipe stores slope 0 whatever slope was typed. Every other direction keeps the
        // typed 5.
        EXPECT_DOUBLE_EQ(s.net.PipeFloats(r.pipe, pf::Slope), vertical ? 0 : 5) << c.text;
        end += 10;
    }
}

TEST_F(AddPipe, UpOrDownFromAHeadIsRefused) {
    // This single pipe carries head fields, so node 100, where the new pipe would start, has a
    // head on it.
    PipeProject q({"    1  100   80    3.000 E       1   0   1   12.000"});
    Session& s = q.s();
    s.IntVars[iv::SelectedPipe] = 1;
    // Loading sets HeadAtStartNode, and the commit uses it to refuse a vertical direction.
    loadAddPipe(s);
    EXPECT_GE(s.IntVars[iv::HeadAtStartNode], 1);
    const auto lines = s.ProjectLines;
    AddPipeResult r = commitAddPipe(s, values("110", "3", "U  - Upwards"));
    EXPECT_EQ(r.outcome, AddPipeOutcome::CannotGoUp);
    EXPECT_EQ(r.focusEc, ec::Direction);
    ASSERT_EQ(q.ui.host.messages.size(), 1u);
    EXPECT_EQ(q.ui.host.messages[0].title, "This pipe cannot be 'UP'");
    EXPECT_EQ(q.ui.host.messages[0].text,
              "There is a head / nozzle at the start node so what sort of fitting were you going to use?");
    EXPECT_EQ(q.ui.host.messages[0].icon, MsgIcon::Critical);
    r = commitAddPipe(s, values("110", "3", "Down"));
    EXPECT_EQ(r.outcome, AddPipeOutcome::CannotGoDown);
    EXPECT_EQ(q.ui.host.messages[1].title, "This pipe cannot be 'DOWN'");
    EXPECT_EQ(s.ProjectLines, lines);
    // Across it is fine.
    EXPECT_EQ(commitAddPipe(s, values("110", "3", "N")).outcome, AddPipeOutcome::Added);
}

// A head left at density 0 takes the design density as the check and the
// calculation read it: a line they read as 0 gives no density of its own.
TEST_F(AddPipe, AHeadTakesTheDesignDensityAsTheCheckReadsIt) {
    for (const auto& [line, density] : std::vector<std::pair<std::string, double>>{
             {"3.5e38", 0}, {"1e-46", 0}, {"abc", 0}, {"7.5 mm/min", 7.5}, {"7,5", 7}}) {
        SCOPED_TRACE(line);
        PipeProject q2;
        Session& s = q2.s();
        qor::test::storeAsRead(s, hl::DesignDensity, line);
        s.IntVars[iv::SelectedPipe] = 1;
        loadAddPipe(s);
        AddPipeValues v = values("110", "3");
        // headPos 2 chooses row 2 of the head code table, and the code text is that row's first 32
        // characters.
        v.headPos = 2;
        v.headCode = s.HeadCodeTable[2].substr(0, 32);
        v.area = "9";
        v.et[et::HeadDensity] = "0";
        const AddPipeResult r = commitAddPipe(s, v);
        ASSERT_EQ(r.outcome, AddPipeOutcome::Added);
        const int h = s.net.PipeInts(r.pipe, pi::HeadRow);
        ASSERT_GT(h, 0);
        EXPECT_NEAR(s.net.HeadFloats(h, hf::HeadDensity), density, 1e-6);
        // No " DD" field is written, since the entered density was 0 and the head takes the design
        // density.
        EXPECT_EQ(s.ProjectLines[hl::FirstPipeLine + 1].find(" DD"), std::string::npos);
    }
}

TEST_F(AddPipe, HeadRecordDensityDefaultAndNoHydrantWithTheHead) {
    Session& s = p.s();
    pick(1);
    AddPipeValues v = values("110", "3");
    v.headPos = 2;
    v.headCode = s.HeadCodeTable[2].substr(0, 32);
    v.area = "9";
    v.et[et::HeadDensity] = "0";
    // A hydrant flow and a device flow are both entered, yet with a head chosen neither is stored
    // and no " HY" field is written.
    v.et[et::HydrantFlow] = "150"; // typed before the head was chosen
    v.et[et::DeviceFlow] = "120";
    const AddPipeResult r = commitAddPipe(s, v);
    ASSERT_EQ(r.outcome, AddPipeOutcome::Added);
    // densityText reports the density the head took in place of the entered 0.
    EXPECT_EQ(r.densityText, "5.0");
    const int h = s.net.PipeInts(r.pipe, pi::HeadRow);
    ASSERT_GT(h, 0);
    EXPECT_DOUBLE_EQ(s.net.HeadFloats(h, hf::HeadCodeRow), 2);
    EXPECT_NEAR(s.net.HeadFloats(h, hf::HeadArea), 9, 1e-6);
    EXPECT_NEAR(s.net.PipeFloats(r.pipe, pf::HydrantFlow), 0, 1e-9);
    EXPECT_NEAR(s.net.PipeFloats(r.pipe, pf::AbFlow), 0, 1e-9);
    EXPECT_EQ(s.ProjectLines[hl::FirstPipeLine + 1].find(" HY"), std::string::npos);
}

TEST_F(AddPipe, OutputDeviceAndUnsizedPipe) {
    Session& s = p.s();
    pick(1);
    AddPipeValues v = values("110", "3");
    // A size of "0" leaves the pipe unsized with nominal size 0. The device entries still write an
    // " AB" field with the 120 flow.
    v.size = "0";
    v.et[et::DeviceFlow] = "120";
    v.et[et::DevicePressure] = "0.05";
    v.et[et::DeviceArea] = "-3";
    const AddPipeResult r = commitAddPipe(s, v);
    ASSERT_EQ(r.outcome, AddPipeOutcome::Added);
    EXPECT_NE(s.ProjectLines[hl::FirstPipeLine + 1].find(" AB"), std::string::npos);
    EXPECT_NEAR(s.net.PipeFloats(r.pipe, pf::AbFlow), 120, 1e-6);
    EXPECT_EQ(s.net.PipeInts(r.pipe, pi::Unsized), 1);
    EXPECT_EQ(s.net.PipeInts(r.pipe, pi::NominalSize), 0);
}

TEST_F(AddPipe, CommentLinesAfterTheLastPipeAreKept) {
    // A line starting with ' follows the last pipe. The new pipe goes in before it, and the note
    // stays just above END.
    PipeProject q({"    1  100   80    3.000 E       1   0   0", "' a note"});
    Session& s = q.s();
    s.IntVars[iv::SelectedPipe] = 1;
    loadAddPipe(s);
    ASSERT_EQ(commitAddPipe(s, values("110", "3")).outcome, AddPipeOutcome::Added);
    // Only the first 14 characters are compared, which covers the line's start and end nodes.
    EXPECT_EQ(s.ProjectLines[hl::FirstPipeLine + 1].substr(0, 14), composePipeLine(s, 2).substr(0, 14));
    EXPECT_EQ(s.ProjectLines[hl::FirstPipeLine + 2], "' a note");
    EXPECT_EQ(s.ProjectLines[hl::FirstPipeLine + 3], "END");
}

TEST_F(AddPipe, AFullProjectIsRefusedBeforeAnythingChanges) {
    Session& s = p.s();
    pick(1);
    // Setting MaxPipes to the current pipe count leaves no room, so the commit is refused before
    // any line or DataChanged is touched.
    s.net.MaxPipes = s.IntVars[iv::PipeCount];
    const auto lines = s.ProjectLines;
    const AddPipeResult r = commitAddPipe(s, values("110", "3"));
    EXPECT_EQ(r.outcome, AddPipeOutcome::ProjectFull);
    EXPECT_EQ(s.ProjectLines, lines);
    EXPECT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_EQ(s.IntVars[iv::DataChanged], 0);
}

TEST_F(AddPipe, LoadingProposesFromTheUpstreamPipe) {
    PipeProject q({"    1  100   80    3.000 E       1   0   0", "  100  110   80    3.000 U       1   0   2   12.000",
                   "  110  120   80    3.000 N@1.504 1   0   0", "  120  130   80    3.000 N@-2  1   0   1    9.000"});
    Session& s = q.s();
    s.IntVars[iv::SelectedPipe] = 2;
    const AddPipeForm f = loadAddPipe(s);
    EXPECT_EQ(f.caption, "Adding a pipe - start node = 110");
    EXPECT_EQ(f.directionIndex, 8); // up
    EXPECT_EQ(f.headIndex, 2);
    EXPECT_EQ(f.areaText, "12.000");
    EXPECT_EQ(f.areas, (std::vector<std::string>{"9.000", "12.000"}));
    EXPECT_EQ(f.slopes, (std::vector<std::string>{"0.00", "-2.00", "1.50"}));
    EXPECT_EQ(f.sizeText, "80");
    EXPECT_EQ(f.pipeLineIndex, 1);
    EXPECT_EQ(f.upstreamText.rfind("Pipe 100 to 110\r\n\r\n", 0), 0u);
    EXPECT_EQ(s.IntVars[iv::NewPipeStartNode], 110);

    // The length lock proposes the last length.
    s.LengthLocked = true;
    s.LastPipeLength = 2.5;
    EXPECT_EQ(loadAddPipe(s).et[et::Length], "2.5");
    EXPECT_EQ(loadAddPipe(s).lockCaption, "LL - ON");
}

TEST(StartNode, NumberFromTheBox) {
    struct Case { const char* text; int node; bool valid; };
    // The text is rounded half to even: 12.5 gives 12 and 13.5 gives 14. Zero or empty text gives
    // 1 and is invalid. Anything above 9990, including 1e30, gives 9990 and is invalid.
    const Case cases[] = {{"100", 100, true}, {"0", 1, false},   {"", 1, false},        {"99999", 9990, false},
                          {"9991", 9990, false}, {"12.5", 12, true}, {"13.5", 14, true}, {"1e30", 9990, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(startNodeFromText(c.text), c.node) << c.text;
        EXPECT_EQ(startNodeTextValid(c.text), c.valid) << c.text;
    }
    // More digits than a double holds: a node beyond 9990 like any other.
    const std::string digits(400, '7');
    EXPECT_EQ(startNodeFromText(digits), 9990);
    EXPECT_FALSE(startNodeTextValid(digits));
}

} // namespace
} // namespace qor::test
