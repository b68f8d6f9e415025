/*
 * Whole checker runs on CheckerProject fixtures, with pipe lines set through lines() and then
 * checkPrjData run in a chosen mode or only its first phases through readOnly. Each test then
 * reads what the run left: the rewritten project lines, the network tables, the status, tips,
 * menus and draws recorded by RecordingApp, and the warnings that the dialog hook collected. Round
 * trips save in Version3, and reopen() in a fresh fixture reads the file back and checks it in
 * full, so rewritten lines and tables must survive both. The cases cover modes, warnings switched
 * off, an unlisted authority, a refused second check, header reading and the end sequence.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "checker/pipe_line.h"
#include "checker_project.h"
#include "checker/node_places.h"
#include "projectfiles/project_file.h"
#include "projectfiles/project_reader.h"
#include "support/test_paths.h"
#include "support/header_lines_in.h"

namespace qor::test {
namespace {

// True when part occurs anywhere in text; an empty part always counts as found.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A network with most of what a line can carry: sizes, slopes, a vertical
// riser, a loop, heads with and without a density, an output device,
// keyword fields and a line in error.
const std::vector<std::string> kProject = {
    "10 20 65 5 E",
    "20 30 50 3 N 1 0 0 0 AE 2",
    "30 40 40 2.5 E@5 1 0 1 9",
    "40 50 32 2 U 1 0 2 12 DD 7.5",
    "20 60 50 3 E",
    "60 40 40 2.512 *0",
    "60 70 25 1.5 S 2 0 1 10.5 HY 300 PD 0.2 AL 1.5 OP 80 VJ 2",
    "70 80 25 0.8 D 2 0 AB 120 1.2 9.5",
    "' a comment",
    "Z!Z!",
    "80 90 25 1200 NW 1 0 1 8",
};

// The first full check rewrites every line into its checked layout, so a second one must leave
// that layout exactly as it is.
TEST(CheckerRun, AFullCheckNeverChangesAValidLine) {
    CheckerProject pr;
    pr.lines(kProject);
    pr.check(CheckMode::Full);
    // Snapshot of the rewritten pipe lines, taken up to but not including index 30.
    const std::vector<std::string> first(pr.s().ProjectLines.begin() + hl::FirstPipeLine, pr.s().ProjectLines.begin() + 30);
    pr.check(CheckMode::Full);
    EXPECT_EQ(std::vector<std::string>(pr.s().ProjectLines.begin() + hl::FirstPipeLine, pr.s().ProjectLines.begin() + 30), first)
        << "a second full check changes nothing";
    // "10 20 65 5 E" comes back in column layout, with the length as 5.000 and two fields
    // appended.
    EXPECT_EQ(first[0], "  10   20  65   5.000 E           1  0");
    EXPECT_EQ(first[10], "  ???80 90 25 1200 NW 1 0 1 8");

    // Save, read back into a fresh session and check again.
    TempDir dir;
    const std::string path = (dir / "ROUND.QOR").string();
    pr.s().sd[sdv::ProjectFilePath] = path;
    ASSERT_TRUE(saveQorProj(pr.s(), savemode::Version3, path));
    CheckerProject back;
    ASSERT_TRUE(back.reopen(path));
    // The file keeps neither the deleted pipe's placeholder nor trailing blanks.
    std::vector<std::string> expected;
    // For an all-blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so the line
    // becomes "".
    for (const auto& l : first)
        if (l != "Z!Z!") expected.push_back(l.substr(0, l.find_last_not_of(' ') + 1));
    const std::vector<std::string> second(back.s().ProjectLines.begin() + hl::FirstPipeLine,
                                          back.s().ProjectLines.begin() + hl::FirstPipeLine + int(expected.size()));
    EXPECT_EQ(second, expected);
    // END must follow the last kept line directly, with nothing left between.
    EXPECT_EQ(back.s().ProjectLines[hl::FirstPipeLine + expected.size()], "END");

    // The tables read back agree too.
    NetworkTables& a = pr.n();
    NetworkTables& b = back.n();
    // The counts must match before the loops, because both loops index rows by pr's counts.
    ASSERT_EQ(back.s().IntVars[iv::PipeCount], pr.s().IntVars[iv::PipeCount]);
    ASSERT_EQ(back.s().IntVars[iv::HeadCount], pr.s().IntVars[iv::HeadCount]);
    // Integer columns must match exactly; float columns may differ by at most 1e-9.
    for (int p = 1; p <= pr.s().IntVars[iv::PipeCount]; ++p) {
        for (int c : {pi::StartNode, pi::EndNode, pi::NominalSize, pi::SizeIndex, pi::PipeType, pi::HeadRow,
                      pi::AddedElbows, pi::VjCouplings})
            EXPECT_EQ(b.PipeInts(p, c), a.PipeInts(p, c)) << "pipe " << p << " column " << c;
        for (int c : {pf::EndNodeX, pf::EndNodeY, pf::EndNodeZ, pf::Direction, pf::Slope, pf::HorizontalLength,
                      pf::HydrantFlow, pf::ExtraDrop, pf::AddedLength, pf::OrificeK, pf::AbFlow})
            EXPECT_NEAR(b.PipeFloats(p, c), a.PipeFloats(p, c), 1e-9) << "pipe " << p << " column " << c;
    }
    for (int h = 1; h <= pr.s().IntVars[iv::HeadCount]; ++h)
        for (int c : {hf::HeadArea, hf::KFactor, hf::HeadDensity, hf::HeadCodeRow, hf::HeadPipe})
            EXPECT_NEAR(b.HeadFloats(h, c), a.HeadFloats(h, c), 1e-9) << "head " << h << " column " << c;
}

// An upright pipe given with a slope rises by its run at that slope. Every
// line the program writes again must read back to the same place: through a
// second full check, an edit of another pipe, a save and a reopening.
TEST(CheckerRun, AnUprightPipeWithASlopeKeepsItsNodesWhereverItsLineIsWritten) {
    // Each case writes the way of the pipe 20 -> 30 and gives the z rise the checker must produce.
    const struct {
        const char* way;
        // 0.413 agrees with 1.023 / tan 68°; "@-22" and a bare "U" both give the full 1.023 m.
        double rise;  // of the pipe 20 -> 30, 1.023 m as written
        bool named;   // a way the reader does not take, named at every check
    } cases[] = {
        {"U@68", 0.413, false},     {"U@-22", 1.023, false}, {"U@-68", 0.413, false}, {"UP@68", 0.413, false},
        {"DOWN@68", -0.413, false}, {"D@68", 0, true},       {"D@22", 0, true},       {"U", 1.023, false},
        {"D", -1.023, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        CheckerProject pr;
        Session& s = pr.s();
        // Only the middle pipe varies between cases; the pipes before and after it fix its
        // neighbours in place.
        pr.lines({"10 20 50 2 E", std::string("20 30 50 1.023 ") + c.way, "30 40 50 2 N"});
        pr.check(CheckMode::Full); // as on opening the project
        const NodePlaces opened = nodePlaces(s);
        // The z of the place keyed {20, 30} minus that of {10, 20} is the rise, checked within
        // KeptPlace.
        EXPECT_NEAR(opened.at({20, 30})[2] - opened.at({10, 20})[2], c.rise, KeptPlace);
        // A warning must appear exactly when the case is a named one, and the first problem text
        // is printed on failure.
        EXPECT_EQ(!pr.shown.empty(), c.named) << (pr.shown.empty() ? "" : pr.shown.front().problem);
        // The middle line as the first full check wrote it; every later stage must place the nodes
        // the same way from this text.
        const std::string written = pr.line(hl::FirstPipeLine + 1);

        pr.shown.clear();
        pr.check(CheckMode::Full);
        EXPECT_EQ(movedEnd(opened, nodePlaces(s), 0, 0, 0), "") << "checked in full again: " << written;
        EXPECT_EQ(!pr.shown.empty(), c.named);

        // Changing pipe 1 and rebuilding only its line re-derives the network from the other lines
        // too, including the upright one.
        s.net.PipeInts(1, pi::NominalSize) = 65;
        makePipeLine(s, 1);
        pr.check();
        EXPECT_EQ(movedEnd(opened, nodePlaces(s), 0, 0, 0), "") << "another pipe edited: " << written;

        TempDir dir;
        const std::string path = (dir / "UPRIGHT.QOR").string();
        s.sd[sdv::ProjectFilePath] = path;
        ASSERT_TRUE(saveQorProj(s, savemode::Version3, path));
        CheckerProject back;
        ASSERT_TRUE(back.reopen(path));
        EXPECT_EQ(movedEnd(opened, nodePlaces(back.s()), 0, 0, 0), "") << "saved and reopened: " << written;
        back.check(CheckMode::Full);
        EXPECT_EQ(movedEnd(opened, nodePlaces(back.s()), 0, 0, 0), "") << "reopened, checked again: " << written;
        // The reopened line must equal the written one minus trailing blanks, since the saved file
        // drops them.
        EXPECT_EQ(back.line(hl::FirstPipeLine + 1), written.substr(0, written.find_last_not_of(' ') + 1));
    }
}

// "0 30" has a bad start node and "X" is not a direction, so the run collects at least three
// warnings with no dialog and no summary window.
TEST(CheckerRun, QuietModeShowsNoDialogButCollectsEverything) {
    CheckerProject pr;
    pr.lines({"10 20 25 1 E", "0 30 25 1 N", "30 40 25 1 X"});
    pr.check(CheckMode::Quiet);
    EXPECT_TRUE(pr.shown.empty());
    EXPECT_EQ(pr.app.summaries, 0);
    EXPECT_TRUE(contains(pr.s().sd[sdv::WarningsText], "Start node 0 for pipe 2 is wrong\r\n"));
    EXPECT_TRUE(contains(pr.s().sd[sdv::WarningsText], "Pipe 30 40 direction = X\r\n"));
    EXPECT_GE(pr.s().IntVars[iv::CheckWarningCount], 3);
    // rfind with position 0 tests whether the status text starts with "Err #: ".
    EXPECT_EQ(pr.app.status[5].rfind("Err #: ", 0), 0u);
    // Three pipes are counted even though two lines are faulty.
    EXPECT_EQ(pr.app.status[2], "P:3 L:0 H:0 A:0.0m2");
    EXPECT_EQ(pr.app.draws, 1);
    EXPECT_EQ(pr.s().IntVars[iv::CalcState], 2);
}

// ErrorsShown = -1 suppresses the dialog; the status and tip still count the three faults and mark
// them [OFF].
TEST(CheckerRun, WarningsSwitchedOffShowNoDialogInAnyMode) {
    for (CheckMode mode : {CheckMode::Edit, CheckMode::Recheck, CheckMode::Full}) {
        CheckerProject pr;
        pr.s().ErrorsShown = -1;
        pr.lines({"0 20 25 1 E", "20 20 25 1 N", "30 40 25 1 N"});
        pr.readOnly(mode);
        EXPECT_TRUE(pr.shown.empty()) << static_cast<int>(mode);
        EXPECT_EQ(pr.app.status[5], "Err #:  3 [OFF]") << static_cast<int>(mode);
        EXPECT_EQ(pr.app.tips[5], " 3 Errors found on last check ") << static_cast<int>(mode);
    }
    // A fixture left at its default ErrorsShown reports [ON] instead.
    CheckerProject on;
    on.lines({"0 20 25 1 E"});
    on.readOnly();
    EXPECT_EQ(on.app.status[5], "Err #:  1 [ON]");
}

TEST(CheckerRun, SummaryWindowOnlyWithCountedWarningsBelowQuietMode) {
    struct Case {
        std::vector<std::string> lines;
        CheckMode mode;
        int summaries;
    } cases[] = {
        {{"10 20 25 1 E", "0 30 25 1 N"}, CheckMode::Recheck, 1},
        {{"10 20 25 1 E", "0 30 25 1 N"}, CheckMode::Full, 1},
        {{"10 20 25 1 E", "0 30 25 1 N"}, CheckMode::Quiet, 0},
    };
    for (const auto& c : cases) {
        CheckerProject pr;
        pr.lines(c.lines);
        pr.check(c.mode);
        EXPECT_EQ(pr.app.summaries, c.summaries) << static_cast<int>(c.mode);
        EXPECT_EQ(pr.s().IntVars[iv::CalcState], 2);
        // The summary title comes from the project-name header, and its last line names
        // ProjectFilePath.
        EXPECT_EQ(pr.s().sd[sdv::CheckSummaryTitle], "Test project");
        EXPECT_TRUE(contains(pr.s().sd[sdv::CheckSummaryText], "       \r\nEnd of summary for [Untitled]\r\n"));
    }
}

// Pipe 4 runs from (1,0) to (0,1) relative to node 20, heading 315° for √2 ≈ 1.414 m, so both
// pipes into node 30 carry a head there. That one Error 13 is shown and counted in the status, yet
// CheckWarningCount stays 0 and no summary opens.
TEST(CheckerRun, DuplicateHeadsAloneAreShownButNotCounted) {
    CheckerProject pr;
    // Node 30 closes a square loop exactly; both pipes into it carry a head.
    pr.lines({"10 20 25 1 E", "20 30 25 1 N 1 0 1 9", "20 40 25 1 E", "40 30 25 1.414 *315 1 0 1 9"});
    pr.check();
    ASSERT_EQ(pr.shown.size(), 1u);
    EXPECT_EQ(pr.shown[0].problem.substr(0, 10), "[Error 13]");
    EXPECT_EQ(pr.s().IntVars[iv::CheckWarningCount], 0) << pr.s().sd[sdv::WarningsText];
    EXPECT_EQ(pr.app.summaries, 0);
    EXPECT_EQ(pr.app.status[5], "Err #:  1 [ON]");
}

// A first valid check fills the tables, so that a refused check can be shown to leave them and the
// draw count untouched.
TEST(CheckerRun, UnlistedAuthorityRefusesTheCheckAndKeepsTheTables) {
    CheckerProject pr;
    pr.lines({"10 20 25 1 E", "20 30 25 1 N"});
    pr.check();
    ASSERT_EQ(pr.s().IntVars[iv::PipeCount], 2);
    const int draws = pr.app.draws;
    qor::test::setHeader(pr.s(), hl::DesignAuthority, "Unknown body");
    pr.lines({"10 20 25 1 E"});
    pr.check();
    ASSERT_EQ(pr.ui.host.messages.size(), 1u);
    EXPECT_EQ(pr.ui.host.messages[0].text, "Sorry the projects Design Authority is not supported in this version of QOR.");
    EXPECT_EQ(pr.ui.host.messages[0].title, "Error with design authority");
    EXPECT_EQ(pr.ui.host.messages[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(pr.app.toolbar, 0);
    // "munEdit" is the key the recorder is expected to hold.
    EXPECT_FALSE(pr.app.menus["munEdit"]);
    EXPECT_FALSE(pr.app.menus["mnuTools"]);
    EXPECT_EQ(pr.s().IntVars[iv::PipeCount], 2);
    EXPECT_EQ(pr.app.draws, draws);
}

// The start node 0 raises a warning, so the hook runs while the outer check is still going and
// tries a nested check.
TEST(CheckerRun, ASecondCheckWhileOneRunsIsRefused) {
    CheckerProject pr;
    pr.lines({"10 20 25 1 E", "0 30 25 1 N"});
    bool inner = true;
    pr.s().hosts.warningDialog = [&](Session& s) {
        inner = checkPrjData(s, CheckMode::Recheck);
        s.IntVars[iv::WarningReply] = 0;
    };
    EXPECT_TRUE(pr.check());
    // The nested check is refused, and after the outer run ends the running flag is clear again.
    EXPECT_FALSE(inner);
    EXPECT_FALSE(checkIsRunning(pr.s()));
    EXPECT_EQ(pr.s().IntVars[iv::PipeCount], 2);
    EXPECT_TRUE(pr.check()) << "the next check after the run is accepted";
}

TEST(CheckerRun, ProjectFileSizeInTheStatusText) {
    TempDir dir;
    const auto file = dir / "JOB.QOR";
    writeFile(file, std::string(3000, 'x'));
    struct Case {
        std::string path;
        std::string status;
    } cases[] = {
        {file.string(), "Reading in and checking " + file.string() + " Size = 2kB"},
        {(dir / "MISSING.QOR").string(), "Reading in and checking " + (dir / "MISSING.QOR").string() + " Size = ???kB"},
        {"[Untitled]", "Reading in and checking [Untitled] Size = ???kB"},
    };
    for (const auto& c : cases) {
        CheckerProject pr;
        pr.s().sd[sdv::ProjectFilePath] = c.path;
        pr.lines({"10 20 25 1 E"});
        // Only the initialisation phase runs here, so status[1] still holds its reading text and
        // not the end-of-check text.
        CheckRun run(pr.s(), CheckMode::Recheck);
        phaseInitialisation(run);
        EXPECT_EQ(pr.app.status[1], c.status);
        pr.check();
        EXPECT_TRUE(pr.ui.host.messages.empty()) << c.path;
        EXPECT_EQ(pr.s().IntVars[iv::CalcState], 2) << c.path;
    }
}

// Raw header values are set to show how initialisation parses them: " 80.5mm" gives 80, and "
// my_pipes " is trimmed, uppercased and given ".TXT".
TEST(CheckerRun, InitialisationReadsTheHeaderLines) {
    CheckerProject pr;
    qor::test::setHeader(pr.s(), hl::WeldedElbowsFrom, " 80.5mm");
    qor::test::setHeader(pr.s(), hl::PipeDataFile, "  my_pipes ");
    qor::test::setHeader(pr.s(), hl::InstallationNumbers, "1 2 pend");
    // An added authority row with NFPA set to 1 leads to NfpaType 2; its "9P7" field reads as 9.7
    // metres per bar.
    pr.s().designAuth.rows.push_back({"US body", "9P7", "1", "0", "1"});
    qor::test::setHeader(pr.s(), hl::DesignAuthority, "US body");
    // Values left over from an earlier run, which initialisation must reset to 0.
    pr.s().IntVars[iv::PipeCount] = 77;
    pr.s().FloatVars[fv::SourceFlow] = 1234;
    CheckRun run(pr.s(), CheckMode::Recheck);
    phaseInitialisation(run);
    EXPECT_EQ(pr.s().IntVars[iv::WeldedElbowSize], 80);
    EXPECT_EQ(pr.s().sd[sdv::PipeDataFileName], "MY_PIPES.TXT");
    EXPECT_EQ(pr.s().IntVars[iv::PendTag], 2);
    EXPECT_EQ(pr.s().IntVars[iv::NfpaType], 2);
    EXPECT_EQ(pr.s().IntVars[iv::PipeDataNfpaType], 2);
    EXPECT_DOUBLE_EQ(pr.s().FloatVars[fv::WaterMetresPerBar], 9.7);
    EXPECT_EQ(pr.s().IntVars[iv::PipeCount], 0);
    EXPECT_EQ(pr.s().FloatVars[fv::SourceFlow], 0);
    // CalcState is 1 and the calculate and print menus are off after initialisation; a finished
    // check leaves CalcState at 2.
    EXPECT_EQ(pr.s().IntVars[iv::CalcState], 1);
    EXPECT_FALSE(pr.app.menus["Fcalc"]);
    EXPECT_FALSE(pr.app.menus["Fprint"]);
}

TEST(CheckerRun, EndSequenceStatusMenusAndViewMode) {
    struct Case {
        int commandMode;
        int viewModes;
    } cases[] = {{7, 1}, {1, 0}, {5, 0}, {6, 0}, {19, 0}, {23, 0}, {4, 1}, {18, 1}};
    for (const auto& c : cases) {
        CheckerProject pr;
        pr.s().IntVars[iv::CommandMode] = c.commandMode;
        pr.lines({"10 20 25 1 E 1 0 1 9", "20 30 25 1 N 1 0 1 3.25"});
        pr.check();
        EXPECT_EQ(pr.app.viewModes, c.viewModes) << c.commandMode;
        // The two heads' areas are 9 + 3.25 = 12.25 m²: the status rounds this to one decimal and
        // the tip shows two.
        EXPECT_EQ(pr.app.status[2], "P:2 L:0 H:2 A:12.3m2");
        EXPECT_EQ(pr.app.tips[2], " 2 Pipes, 0 Loops and 2 Heads totalling   12.25m2");
        EXPECT_EQ(pr.app.status[1], "End of checking [Untitled]");
        for (const char* m : {"Fedit", "Fdraw", "Fcalc", "Fview", "Fsav", "Dadd"}) EXPECT_TRUE(pr.app.menus[m]) << m;
        // A busyDepth of 0 means each busy state entered during the run was left again.
        EXPECT_EQ(pr.app.busyDepth, 0);
        EXPECT_EQ(pr.n().PipeInts(2, pi::SavedNominalSize), 25);
        EXPECT_EQ(pr.n().PipeInts(2, pi::SavedSizeIndex), 2);
    }
}

// a lives on the heap and b is built after it; aProblems is copied before b exists, and sa keeps
// pointing into a's session, which a still owns.
TEST(CheckerRun, ModesZeroAndOneGiveTheSameTables) {
    auto a = std::make_unique<CheckerProject>();
    a->lines(kProject);
    a->check(CheckMode::Edit);
    const auto aProblems = a->problems();
    const Session& sa = a->s();
    CheckerProject b; // installs its own recorder
    b.lines(kProject);
    b.check(CheckMode::Recheck);
    // Rows 0 to 12 and every column of both tables must be exactly equal, not just near.
    for (int p = 0; p <= 12; ++p) {
        for (int c = 0; c < PipeIntCols; ++c) EXPECT_EQ(sa.net.PipeInts(p, c), b.n().PipeInts(p, c));
        for (int c = 0; c < PipeFloatCols; ++c) EXPECT_EQ(sa.net.PipeFloats(p, c), b.n().PipeFloats(p, c));
    }
    EXPECT_EQ(sa.sd[sdv::WarningsText], b.s().sd[sdv::WarningsText]);
    EXPECT_FALSE(aProblems.empty());
    EXPECT_EQ(aProblems, b.problems());
    EXPECT_EQ(sa.ProjectLines, b.s().ProjectLines);
}

} // namespace
} // namespace qor::test
