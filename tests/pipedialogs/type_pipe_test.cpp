/*
 * Tests for adding a pipe as one typed line. loadTypePipe takes the selected pipe's end node as
 * the new start node and places the form beside the last click. commitTypePipe trims the text,
 * puts that node in front of it, and stores it as a new pipe line after the last one. Empty text
 * closes the form, and text that needs a pipe or head row beyond the project's limits is refused
 * with nothing changed.
 */
#include <gtest/gtest.h>

#include "pipe_project.h"
#include "pipedialogs/type_pipe.h"

namespace qor::test {
namespace {

class TypePipe : public ::testing::Test {
protected:
    TypePipe() : p({"   1  100  50   3.000 N           1  0", " 100  120  50   3.000 E           1  0"}) {
        p.s().IntVars[iv::SelectedPipe] = 2;
    }
    PipeProject p;
};

TEST_F(TypePipe, TypedLineStoredAfterTheLastPipeAsTyped) {
    Session& s = p.s();
    s.IntVars[iv::CommandMode] = 1;
    const TypePipeForm f = loadTypePipe(s);
    EXPECT_EQ(f.caption, "Add a pipe at node 120 ");
    EXPECT_EQ(f.header, "End mm Length Dir@deg PT VT HC Area   Options");
    EXPECT_EQ(s.IntVars[iv::NewPipeStartNode], 120);
    bool unloaded = false;
    // The outer blanks are cut and "120 " is put in front, which gives the line checked below.
    ASSERT_EQ(commitTypePipe(s, "  130 50  2.5 N 1 0  ", [&] { unloaded = true; }), TypePipeOutcome::Added);
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(p.line(21), "120 130 50  2.5 N 1 0") << "blanks inside stay";
    EXPECT_EQ(p.line(22), "END");
    EXPECT_EQ(s.IntVars[iv::LastProjectLine], 22);
    EXPECT_EQ(s.IntVars[iv::PipeCount], 3);
    EXPECT_EQ(s.net.PipeInts(3, pi::EndNode), 130);
    EXPECT_EQ(s.net.PipeInts(3, pi::GroupSelected), 1);
    EXPECT_EQ(s.sd[sdv::OperationLabel], "Pipe 120 130 50  2.5 N 1 0 typed in");
    EXPECT_EQ(s.IntVars[iv::DataChanged], 1);
    EXPECT_EQ(s.IntVars[iv::CommandMode], 1) << "the add command stays";
}

TEST_F(TypePipe, ControlCharactersDroppedAndEmptyTextCloses) {
    Session& s = p.s();
    loadTypePipe(s);
    const auto lines = s.ProjectLines;
    const int viewModes = p.app.viewModes;
    // Blanks, tabs and line breaks alone count as empty text.
    for (const char* empty : {"", "   ", "\r\n", " \t "}) {
        bool unloaded = false;
        EXPECT_EQ(commitTypePipe(s, empty, [&] { unloaded = true; }), TypePipeOutcome::Closed);
        EXPECT_TRUE(unloaded);
    }
    EXPECT_EQ(s.ProjectLines, lines);
    EXPECT_EQ(p.app.viewModes, viewModes) << "an empty OK leaves the add command on";
    // The trailing CR LF is dropped and not stored.
    ASSERT_EQ(commitTypePipe(s, "130 50 2 E 1 0\r\n"), TypePipeOutcome::Added);
    EXPECT_EQ(p.line(21), "120 130 50 2 E 1 0");
    EXPECT_EQ(p.line(22), "END");
}

TEST_F(TypePipe, RefusedAtTheProjectsLimits) {
    Session& s = p.s();
    loadTypePipe(s);
    const auto lines = s.ProjectLines;
    // With no head rows allowed, only text that would create a head is refused.
    s.net.MaxHeads = 0;
    // A head code after the valve type, or an output device, needs a head record.
    for (const char* withHead : {"130 50 2 E 1 0 1 9.0", "130 50 2 E 1 0 AB 120 1.2 9.5"}) {
        p.ui.host.clear();
        EXPECT_EQ(commitTypePipe(s, withHead), TypePipeOutcome::ProjectFull) << withHead;
        ASSERT_EQ(p.ui.host.messages.size(), 1u);
        EXPECT_EQ(p.ui.host.messages[0].title, "Project limit");
        EXPECT_EQ(s.ProjectLines, lines);
    }
    s.net.MaxPipes = 2;
    EXPECT_EQ(commitTypePipe(s, "130 50 2 E 1 0"), TypePipeOutcome::ProjectFull);
    EXPECT_EQ(s.ProjectLines, lines);
    // With one pipe row free, the line goes in even though MaxHeads is still 0.
    s.net.MaxPipes = 3;
    EXPECT_EQ(commitTypePipe(s, "130 50 2 E 1 0 0"), TypePipeOutcome::Added) << "head code 0 is no head";
}

TEST_F(TypePipe, PlacedBesideTheClickInsideTheDrawingArea) {
    Session& s = p.s();
    auto& F = s.FloatVars;
    F[fv::ViewTransform] = 9600;      // width, twips
    F[fv::ViewTransform + 1] = 7200;  // height
    F[fv::DrawingAreaPos] = 300;
    F[fv::DrawingAreaPos + 1] = 600;
    struct Case { double x, y, left, top; };
    // A click counts 15 twips per unit (64 -> 960, 48 -> 720). The form sits 50 twips right of and
    // below the click, offset by the drawing area's position. At x 600 (9000 twips) it moves 4900
    // to the left. At y 470 (7050 twips) its top is set 1600 above the area's bottom, which is 600
    // + 7200.
    const Case cases[] = {
        {64, 48, 960 + 300 + 50, 720 + 600 + 50},
        {600, 48, 9000 + 300 + 50 - 4900, 720 + 600 + 50},      // near the right edge: to the left
        {64, 470, 960 + 300 + 50, 600 + 7200 - 1600},            // near the bottom: lifted
    };
    for (const Case& c : cases) {
        F[fv::ClickPointX] = c.x;
        F[fv::ClickPointY] = c.y;
        const TypePipeForm f = loadTypePipe(s);
        EXPECT_NEAR(f.left, c.left, 1e-9) << c.x << "," << c.y;
        EXPECT_NEAR(f.top, c.top, 1e-9) << c.x << "," << c.y;
    }
    // A typed comma becomes a decimal point, and letters pass through unchanged.
    EXPECT_EQ(filterTypedKey(','), '.');
    EXPECT_EQ(filterTypedKey('E'), 'E');
}

} // namespace
} // namespace qor::test
