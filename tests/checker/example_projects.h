// The projects every tool is tried on: the shipped Example1 read as the
// program reads it (its pipe data file and head codes), Example1's header and
// head codes without a pipe, and a generated network of centre-fed ranges
// with risers, a vertical pipe and a sloping range under the same header.
#pragma once
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "checker_project.h"
#include "projectfiles/pipe_data.h"
#include "projectfiles/project_file.h"
#include "projectfiles/project_reader.h"
#include "support/program_folder.h"
#include "support/project_lines_in.h"
#include "support/test_paths.h"
#include "support/header_lines_in.h"

namespace qor::test {

// WithoutEnd: Example1 as the project data window's Apply leaves it, its pipe
// lines stored back without the "END" line, the last project line the last
// pipe line's. Steep: a network of steep pipes with pipes at right angles
// after them, in a tree and closing a loop. SteepMovingBefore: steep pipes
// with sloping pipes at right angles either side, under "+WR".
enum class StartingProject { Example1, NoPipes, Generated, WithoutEnd, Steep, SteepMovingBefore };

inline const char* startingProjectName(StartingProject k) {
    switch (k) {
    case StartingProject::Example1: return "Example1";
    case StartingProject::NoPipes: return "a project without pipes";
    case StartingProject::Generated: return "a generated network";
    case StartingProject::WithoutEnd: return "Example1 without its END line";
    case StartingProject::Steep: return "a network of steep pipes";
    case StartingProject::SteepMovingBefore: return "a network of steep pipes under +WR";
    }
    return "";
}

// Pipes of the generated network: a main of three ranges, one centre-fed with
// a rise to every head, one lifted by a vertical pipe and sloping, one
// end-fed with drops; a loop closes two range ends.
inline std::vector<std::string> generatedPipes() {
    return {"    1   10  100    2.000 E       1   0",
            "   10   20   80    3.000 N       1   0",
            "   20   21   40    1.500 E       1   0",
            "   21   22   25    0.300 U       1   0   1   9.000",
            "   21   23   25    3.000 E       1   0",
            "   23   24   25    0.300 U       1   0   1   9.000",
            "   20   25   40    1.500 W       1   0",
            "   25   26   25    0.300 U       1   0   1   9.000",
            "   20   30   80    3.000 N       1   0",
            "   30   31   40    1.200 U       1   0",
            "   31   32   32    1.500 E@5     1   0   1   9.000",
            "   32   33   25    3.000 E@5     1   0   1   9.000",
            "   30   40   65    3.000 N       1   0",
            "   40   41   32    1.500 E       1   0",
            "   41   42   25    0.300 D       1   0   1   9.000",
            "   41   43   25    3.000 E       1   0",
            "   43   44   25    0.300 D       1   0   1   9.000",
            "   43   23   25    6.000 S       1   0"};
}

// A steep pipe is given by its rise, and a pipe read directly after it at a
// right angle to it by its run from the steep pipe's foot: one turning back
// at 22 degrees after one rising at 68, whose end a second way closes a loop
// on; one going on rising after a steep drop; one turning back at 40 degrees
// after one rising at 50.
inline std::vector<std::string> steepPipes() {
    return {"    1   10  100    2.000 N       1   0",
            "   10   20   50    1.023 W@68.00 1   0",
            "   20   30   50    2.000 E@22.00 1   0",
            "   30   40   50    3.000 N       1   0   1   9.000",
            "   20   60   50    3.000 N       1   0",
            "   60   40   50    2.413 E@22.00 1   0",
            "   10   11  100    3.000 N       1   0",
            "   11   70   50    1.500 E@-68.00 1  0",
            "   70   80   50    2.000 E@22.00 1   0   1   9.000",
            "   11   12  100    3.000 N       1   0",
            "   12   90   50    2.750 E@50.00 1   0",
            "   90   95   50    6.000 W@40.00 1   0   1   9.000"};
}

// Under "+WR" a sloping pipe read before a steep one at a right angle to it
// is moved to meet it: the network above to node 11, its first pipe a fall
// that the climb after it moves; then a rise that the drop turning back
// after it moves, and a pipe going on rising after the drop.
inline std::vector<std::string> steepPipesMovingBefore() {
    std::vector<std::string> lines = steepPipes();
    lines.resize(7);
    lines.front() = "    1   10  100    2.000 W@-22.00 1   0";
    lines.insert(lines.end(), {"   11   12   50    2.000 E@22.00 1   0", "   12   13   50    1.500 W@-68.00 1  0",
                               "   13   14   50    2.000 W@22.00 1   0   1   9.000"});
    return lines;
}

// The project of the kind named, read and checked in full without a word;
// what the check said is cleared.
inline void openStartingProject(CheckerProject& p, StartingProject kind) {
    namespace fs = std::filesystem;
    Session& s = p.s();
    s.PdtFolder = shippedPipeDataFolder();
    ProjectFileImage image;
    const fs::path file = fs::path(QOR_SOURCE_DIR) / "data" / "examples" / "Example1.QOR";
    ASSERT_TRUE(loadProjectFile(s, file.string(), image));
    takeInProjectFile(s, file.string(), image, false);
    readPipeDataFile(s);
    // Its design authority, as the shipped table lists it.
    s.designAuth.rows.push_back({s.ProjectLines[hl::DesignAuthority], "10P2", "1", "1", "0"});
    if (kind == StartingProject::NoPipes || kind == StartingProject::Generated || kind == StartingProject::Steep ||
        kind == StartingProject::SteepMovingBefore) {
        for (int i = hl::FirstPipeLine; i <= MaxProjectLines; ++i) qor::test::setBodyLine(s, i, "");
        p.lines(kind == StartingProject::Generated           ? generatedPipes()
                : kind == StartingProject::Steep             ? steepPipes()
                : kind == StartingProject::SteepMovingBefore ? steepPipesMovingBefore()
                                                             : std::vector<std::string>{});
    }
    if (kind == StartingProject::SteepMovingBefore) qor::test::setHeader(s, hl::InstallationNumbers, s.ProjectLines[hl::InstallationNumbers] + " +WR");
    p.ui.host.clear();
    p.check(CheckMode::Full);
    if (kind == StartingProject::WithoutEnd) {
        int& last = s.IntVars[iv::LastProjectLine];
        ASSERT_EQ(s.ProjectLines[std::size_t(last)], "END");
        qor::test::setBodyLine(s, last, "");
        --last;
        p.check();
        ASSERT_TRUE(s.ProjectLines[std::size_t(last + 1)].empty()) << "the check has not put END back";
    }
    ASSERT_TRUE(p.shown.empty()) << p.shown.front().problem;
    ASSERT_TRUE(p.ui.host.messages.empty()) << p.ui.host.messages.front().text;
    p.shown.clear();
}

// Runs walk(kind, p, pipe) for every pipe of each kind of project, each
// time on a copy of that project opened afresh, so that no walk sees what
// an earlier one changed.
template <class Walk>
void onEveryPipeOfEach(std::initializer_list<StartingProject> kinds, Walk walk) {
    for (StartingProject kind : kinds) {
        CheckerProject first;
        openStartingProject(first, kind);
        for (int pipe = 1; pipe <= first.s().IntVars[iv::PipeCount]; ++pipe) {
            CheckerProject p;
            openStartingProject(p, kind);
            walk(kind, p, pipe);
        }
    }
}

// The first thing the check showed that is not one of the words `chosen`
// (the beginnings of the problems a user's own choice may earn, such as
// "[Error 14]" for a large pipe hung from a small one), or "" when none.
inline std::string wordBeyond(const CheckerProject& p, const std::vector<std::string>& chosen = {}) {
    for (const ShownWarning& w : p.shown) {
        bool allowed = false;
        for (const std::string& c : chosen) allowed |= w.problem.rfind(c, 0) == 0;
        if (!allowed) return w.problem + " / " + w.correction;
    }
    return "";
}

// Checks the project in full, then (for a project opened from its file, whose
// pipe data file the reopening reads again) saves it, reopens it and checks it
// again: true when nothing was said beyond the words `chosen`, no message was
// shown and no line is marked.
inline ::testing::AssertionResult checksWithoutAWord(CheckerProject& p, const std::vector<std::string>& chosen = {}) {
    Session& s = p.s();
    TempDir folder;
    const int passes = s.PdtFolder.empty() ? 1 : 2;
    for (int pass = 0; pass < passes; ++pass) {
        if (pass == 1) {
            const std::string file = (folder / "REOPENED.QOR").string();
            writeProjectCopy(s, file);
            ProjectFileImage image;
            if (!loadProjectFile(s, file, image)) return ::testing::AssertionFailure() << "the saved file does not open";
            takeInProjectFile(s, file, image, false);
        }
        p.shown.clear();
        p.ui.host.clear();
        p.check(CheckMode::Full);
        const char* when = pass == 0 ? "" : "reopened, ";
        if (const std::string w = wordBeyond(p, chosen); !w.empty())
            return ::testing::AssertionFailure() << when << "the check says " << w;
        if (!p.ui.host.messages.empty())
            return ::testing::AssertionFailure() << when << "told " << p.ui.host.messages.front().text;
        if (!chosen.empty()) continue; // a word the user earned may mark a line
        for (int l = hl::FirstPipeLine; l <= s.IntVars[iv::LastProjectLine]; ++l)
            if (s.ProjectLines[std::size_t(l)].find("???") != std::string::npos)
                return ::testing::AssertionFailure()
                       << when << "line " << l << " marked: " << s.ProjectLines[std::size_t(l)];
    }
    return ::testing::AssertionSuccess();
}

} // namespace qor::test
