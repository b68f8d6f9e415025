// The gridded-layout estimator: box limits, the layout and its design area,
// the node numbering of the generated pipes, the file it writes and the
// project it opens.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <filesystem>
#include <map>
#include <sstream>

#include "checker/checker.h"
#include "core/app_services.h"
#include "core/error_log.h"
#include "core/session.h"
#include "platform/file_write.h"
#include "core/format.h"
#include "platform/paths.h"
#include "projectfiles/design_auth.h"
#include "projectfiles/project_reader.h"
#include "support/recording_app.h"
#include "opening_app.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "tools/quick_grid.h"
#include "quick_grid_folders.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

namespace fs = std::filesystem;

QuickGridInputs inputs(int ranges, int heads, float riser) {
    QuickGridInputs in;
    in.name = "Store";
    in.density = 10;
    in.area = 260;
    in.ranges = ranges;
    in.headsPerRange = heads;
    in.length = 40;
    in.width = 30;
    in.eaves = 8;
    in.apex = 10;
    in.riserDistance = riser;
    in.mainsInset = 0.5f;
    in.mainsDepth = 1;
    in.riserSize = 150;
    in.rangeSize = 50;
    in.frontSize = 100;
    in.backSize = 100;
    in.headCode = 2;
    return in;
}

// Every pipe as "start-end kind".
std::vector<std::string> pipesOf(const std::vector<GridPipe>& pipes, GridPipeKind kind) {
    std::vector<std::string> out;
    for (const GridPipe& p : pipes)
        if (p.kind == kind) out.push_back(std::to_string(p.start) + "-" + std::to_string(p.end));
    return out;
}

// Front and back node of each range: where the up piece starts and where the
// drop ends.
std::vector<std::pair<int, int>> rangeEnds(const std::vector<GridPipe>& pipes) {
    std::vector<std::pair<int, int>> out;
    std::vector<const GridPipe*> ranges;
    for (const GridPipe& p : pipes)
        if (p.kind == GridPipeKind::Range) ranges.push_back(&p);
    int front = 0;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (front == 0) front = ranges[i]->start;
        if (i + 1 == ranges.size() || ranges[i + 1]->start != ranges[i]->end) {
            out.push_back({front, ranges[i]->end});
            front = 0;
        }
    }
    return out;
}

TEST(QuickGridBoxes, LeavingABoxKeepsItsValueInItsLimits) {
    struct Case {
        int box;
        const char* typed;
        double riserUpper;
        const char* shown;
        bool clamped;
    } cases[] = {
        {7, "2.5", 40, "2.500", false},   {3, "3.6", 40, "4", true},   {3, "0", 40, "4", true},
        {2, "36000", 40, "36000.000", false}, {2, "36001", 40, "36000.000", true},
        {9, "55", 40, "40.000", true},    {9, "", 40, "0.000", false},  {5, "abc", 40, "12.000", true},
        {13, "500", 40, "450", true},     {11, "0.1", 40, "0.200", true},
    };
    for (const Case& c : cases) {
        const QuickGridBoxText t = leaveQuickGridBox(c.box, c.typed, c.riserUpper);
        EXPECT_EQ(t.text, c.shown) << c.box << " " << c.typed;
        EXPECT_EQ(t.clamped, c.clamped) << c.box << " " << c.typed;
    }
    // The name box is never reformatted.
    EXPECT_EQ(leaveQuickGridBox(0, " 2024 Store, A ", 40).text, " 2024 Store, A ");
}

TEST(QuickGridBoxes, KeysOfTheNumberBoxes) {
    EXPECT_EQ(filterQuickGridKey(7, ','), '.');
    EXPECT_EQ(filterQuickGridKey(7, '5'), '5');
    EXPECT_EQ(filterQuickGridKey(7, '.'), '.');
    EXPECT_EQ(filterQuickGridKey(7, 8), 8);
    for (char c : {'-', 'e', 'E', '+', ' ', 'a'}) EXPECT_EQ(filterQuickGridKey(7, c), 0) << c;
    EXPECT_EQ(filterQuickGridKey(0, '-'), '-');
    EXPECT_EQ(filterQuickGridKey(0, '/'), '/');
}

TEST(QuickGridLayout, RiserAtTheTopNumbersFrontAndBackNodes) {
    const QuickGridInputs in = inputs(4, 10, 0);
    const GridLayout g = quickGridLayout(in);
    EXPECT_EQ(g.riser, RiserCase::Top);
    EXPECT_EQ(g.rangesAbove, 0);
    const auto pipes = quickGridPipes(in, g);
    EXPECT_EQ(pipesOf(pipes, GridPipeKind::Riser), (std::vector<std::string>{"120-130", "130-140"}));
    EXPECT_EQ(pipes[0].direction, "U");
    EXPECT_EQ(pipes[1].direction, "S");
    EXPECT_FLOAT_EQ(pipes[0].length, 7);          // eaves less mains depth
    EXPECT_FLOAT_EQ(pipes[1].length, 5 + 0.5f);   // to the first range, plus the inset
    EXPECT_EQ(pipesOf(pipes, GridPipeKind::FrontTrack),
              (std::vector<std::string>{"140-155", "155-170", "170-185"}));
    EXPECT_EQ(pipesOf(pipes, GridPipeKind::BackTrack),
              (std::vector<std::string>{"199-184", "184-169", "169-154"}));
    EXPECT_EQ(rangeEnds(pipes), (std::vector<std::pair<int, int>>{{140, 154}, {155, 169}, {170, 184}, {185, 199}}));
}

TEST(QuickGridLayout, RiserBetweenRangesFeedsBothWays) {
    QuickGridInputs in = inputs(4, 10, 8); // between range 1 (y 5) and range 2 (y 15)
    const GridLayout g = quickGridLayout(in);
    EXPECT_EQ(g.riser, RiserCase::Between);
    EXPECT_EQ(g.rangesAbove, 1);
    const auto pipes = quickGridPipes(in, g);
    EXPECT_EQ(pipes[1].direction, "E");
    EXPECT_EQ(pipesOf(pipes, GridPipeKind::FrontTrack),
              (std::vector<std::string>{"140-155", "140-170", "170-185", "185-200"}));
    std::map<int, float> frontLength;
    for (const GridPipe& p : pipes)
        if (p.kind == GridPipeKind::FrontTrack) frontLength[p.end] = p.length;
    EXPECT_FLOAT_EQ(frontLength[155], 3);  // up to range 1
    EXPECT_FLOAT_EQ(frontLength[170], 7);  // down to range 2
    EXPECT_FLOAT_EQ(frontLength[185], 10); // range spacing
}

TEST(QuickGridLayout, RiserBelowAllRangesAndOnARangeLine) {
    const GridLayout bottom = quickGridLayout(inputs(4, 10, 40));
    EXPECT_EQ(bottom.riser, RiserCase::Bottom);
    EXPECT_EQ(bottom.rangesAbove, 4);
    // On the line of range 2 (y 15): moved 0.1 m down, so range 2 is above it.
    const GridLayout onLine = quickGridLayout(inputs(4, 10, 15));
    EXPECT_FLOAT_EQ(onLine.riserDistance, 15.1f);
    EXPECT_EQ(onLine.rangesAbove, 2);
}

std::vector<int> operatingRanges(const GridLayout& g) {
    std::vector<int> out;
    for (std::size_t r = 1; r < g.ranges.size(); ++r)
        if (g.ranges[r].firstOperating) out.push_back(int(r));
    return out;
}

TEST(QuickGridLayout, DesignAreaRangesByRiserAndMode) {
    // Area per head 30 m²; 240 m² takes eight heads, more than one range of
    // the length the area allows.
    QuickGridInputs in = inputs(4, 10, 0);
    in.area = 240;
    EXPECT_EQ(operatingRanges(quickGridLayout(in)), (std::vector<int>{3, 4})); // most remote
    in.areaMode = 2; // six heads along a range, then the next range nearest the riser
    EXPECT_EQ(operatingRanges(quickGridLayout(in)), (std::vector<int>{1, 2}));
    // Riser between ranges 2 and 3, most favourable: 2, 3, 1, 4.
    in.riserDistance = 20;
    in.area = 660;
    const GridLayout g = quickGridLayout(in);
    EXPECT_EQ(g.rangesAbove, 2);
    EXPECT_EQ(operatingRanges(g), (std::vector<int>{1, 2, 3}));
    // Nine heads on ranges 2 and 3, the last four on range 1; 4 not reached.
    EXPECT_EQ(g.ranges[2].lastOperating - g.ranges[2].firstOperating + 1, 9);
    EXPECT_EQ(g.ranges[1].lastOperating - g.ranges[1].firstOperating + 1, 4);
    EXPECT_EQ(g.operatingHeads, 22);
}

TEST(QuickGridLayout, EsfrOperatesFourHeadsOnThreeRanges) {
    QuickGridInputs in = inputs(10, 10, 0);
    in.name = "Warehouse esfr";
    in.esfr = true;
    const GridLayout g = quickGridLayout(in);
    EXPECT_EQ(g.operatingHeads, 12);
    EXPECT_EQ(operatingRanges(g), (std::vector<int>{8, 9, 10}));
    for (int r : {8, 9, 10}) EXPECT_EQ(g.ranges[std::size_t(r)].lastOperating - g.ranges[std::size_t(r)].firstOperating, 3);
    EXPECT_FLOAT_EQ(g.area, g.headArea * 11.95f);
}

TEST(QuickGridLayout, AreaLargerThanTheFloorIsTheFloor) {
    QuickGridInputs in = inputs(4, 10, 0);
    in.area = 5000;
    const GridLayout g = quickGridLayout(in);
    EXPECT_FLOAT_EQ(g.area, 1200);
    EXPECT_EQ(g.operatingHeads, 40);
}

TEST(QuickGridPipes, FlatRoofAndPitchedRoofTexts) {
    QuickGridInputs flat = inputs(4, 10, 0);
    flat.apex = flat.eaves;
    const auto fp = quickGridPipes(flat, quickGridLayout(flat));
    std::map<std::string, int> dirs;
    for (const GridPipe& p : fp)
        if (p.kind == GridPipeKind::Range) ++dirs[p.direction];
    // Ranges 1 and 2 carry no head: one straight piece each.
    EXPECT_EQ(dirs["E"], 2);
    EXPECT_EQ(dirs["U"], 4);
    EXPECT_EQ(dirs["D"], 4);
    EXPECT_GT(dirs["E@0"], 0);
    EXPECT_GT(dirs["E@-0"], 0);

    const QuickGridInputs pitched = inputs(4, 10, 0); // 2 m over 15 m: 7.6 degrees
    const auto pp = quickGridPipes(pitched, quickGridLayout(pitched));
    std::map<std::string, int> pd;
    for (const GridPipe& p : pp)
        if (p.kind == GridPipeKind::Range) ++pd[p.direction];
    EXPECT_EQ(pd["W@82"], 4);
    EXPECT_EQ(pd["W@-82"], 4);
    EXPECT_GT(pd["E@8"], 0);
    EXPECT_GT(pd["E@-8"], 0);
}

TEST(QuickGridPipes, EvenHeadsSplitTheFirstOperatingPieceBeyondTheRidge) {
    QuickGridInputs in = inputs(4, 10, 0);
    in.area = 1200; // every head operates
    const GridLayout g = quickGridLayout(in);
    const auto pipes = quickGridPipes(in, g);
    // Range 1: up, first head (shortened), heads 2..5 rising, then head 6
    // split at the ridge, heads 7..10 falling, closing piece, drop.
    std::vector<std::string> r1;
    for (const GridPipe& p : pipes)
        if (p.kind == GridPipeKind::Range && p.start >= 140 && p.end <= 154)
            r1.push_back(p.direction + (p.head ? "+h" : ""));
    EXPECT_EQ(r1, (std::vector<std::string>{"W@82", "E@8+h", "E@8+h", "E@8+h", "E@8+h", "E@8+h", "E@8", "E@-8+h",
                                             "E@-8+h", "E@-8+h", "E@-8+h", "E@-8+h", "E@-8", "W@-82"}));
    EXPECT_FLOAT_EQ(pipes[std::size_t(std::find_if(pipes.begin(), pipes.end(),
                                                    [](const GridPipe& p) { return p.head; }) -
                                       pipes.begin())]
                        .length,
                    1.5f - 0.5f);
}

// Each range rises to the ridge and falls from it by the same stored
// millimetres as every other, whatever pieces its heads cut it into: a
// range whose heads before the design area cross the ridge turns there too,
// and a spacing the stored lengths round does not add up differently.
TEST(QuickGridPipes, EveryRangeRisesAndFallsByTheSameStoredLengths) {
    QuickGridInputs beyond = inputs(4, 10, 0);
    beyond.area = 9;
    beyond.firstHead = 17.202f; // one head, the 7th of range 4, beyond the ridge
    QuickGridInputs rounded = inputs(54, 10, 0);
    rounded.width = 26.982f; // a spacing of 2.6982 m
    rounded.area = 300;
    rounded.areaMode = 2;
    const struct {
        const char* what;
        QuickGridInputs in;
    } cases[] = {{"first head beyond the ridge", beyond}, {"a spacing rounded", rounded}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const GridLayout g = quickGridLayout(c.in);
        const auto pipes = quickGridPipes(c.in, g);
        // Per range: the stored millimetres rising, falling, and the
        // pieces' directions, up and drop left out.
        std::map<int, std::pair<long long, long long>> mm;
        std::map<int, std::vector<std::string>> dirs;
        int range = 0;
        for (const GridPipe& p : pipes) {
            if (p.kind != GridPipeKind::Range) continue;
            if (p.direction.rfind("W@", 0) == 0 && p.direction.find('-') == std::string::npos) {
                ++range;
                continue;
            }
            if (p.direction.rfind("W@", 0) == 0) continue;
            const long long stored = std::llround(std::stod(fmtNum(p.length, 8, 3)) * 1000);
            (p.direction.find('-') == std::string::npos ? mm[range].first : mm[range].second) += stored;
            dirs[range].push_back(p.direction + (p.head ? "+h" : ""));
        }
        ASSERT_EQ(mm.size(), std::size_t(c.in.ranges));
        for (const auto& [r, sums] : mm) EXPECT_EQ(sums, mm[1]) << "range " << r;
        if (c.in.areaMode == 1) {
            EXPECT_EQ(dirs[4], (std::vector<std::string>{"E@8", "E@8", "E@8", "E@8", "E@8", "E@8", "E@-8", "E@-8+h",
                                                          "E@-8", "E@-8", "E@-8", "E@-8"}));
        }
    }
}

TEST(QuickGridFile, FirstLineHeaderAndFixedPipes) {
    QuickGridInputs in = inputs(4, 10, 0);
    in.density = 5;
    const GridLayout g = quickGridLayout(in);
    const auto lines = quickGridFileLines(in, g, "STD_PIPE.PDT", "12/12/2026 10:00:00");
    ASSERT_GT(lines.size(), 22u);
    EXPECT_EQ(lines[0], "00:00,12/12/2026 10:00:00,,");
    const std::vector<std::string> header(lines.begin() + 1, lines.begin() + 19);
    EXPECT_EQ(header, (std::vector<std::string>{"Store", "---", "---", "---", "Loss Prevention Council", "Not known",
                                                "Water", "80", "STD_PIPE.PDT", "None", "Most Unfavourable", "1",
                                                "Ordinary Hazard", "5", "260", "---", "---", "No comment"}));
    EXPECT_EQ(lines[19], "100  110 150  1.000 U            1  5");
    EXPECT_EQ(lines[20], "110  120 150  0.500 U            1  6");
    EXPECT_EQ(lines[21], "120  130 150   5.500 U  1  0"); // the riser less the fixed 1.5 m
    EXPECT_EQ(lines.back(), "END");
    // Head lines carry the code and the area per head; back track comes last.
    bool headSeen = false;
    for (const auto& l : lines)
        if (l.find(" 2 30.000") != std::string::npos) headSeen = true;
    EXPECT_TRUE(headSeen);
    EXPECT_EQ(lines[lines.size() - 2], "169  154 100 10.000 N  1  0");
}

TEST(QuickGridFile, LargeHeadAreasAndCodesStaySeparateTokens) {
    QuickGridInputs in = inputs(4, 3, 0); // 40 x 30 m in 12 heads: 100 m² each
    in.headCode = 105;
    in.area = 1200;
    const GridLayout g = quickGridLayout(in);
    ASSERT_FLOAT_EQ(g.headArea, 100);
    bool seen = false;
    for (const std::string& l : quickGridFileLines(in, g, "STD_PIPE.PDT", "x")) {
        std::istringstream t(l);
        std::vector<std::string> tok;
        for (std::string x; t >> x;) tok.push_back(x);
        if (tok.size() != 9) continue;
        seen = true;
        EXPECT_EQ(tok[7], "105") << l;
        EXPECT_EQ(tok[8], "100.000") << l;
    }
    EXPECT_TRUE(seen);
}

// A program folder with the head-code library, a document folder and the
// shipped pipe data and design authorities.
class QuickGridRun : public ::testing::Test {
protected:
    void SetUp() override {
        quickGridFolders(s, tmp.path());
        s.sd[sdv::ProductTitle] = "QOR";
        s.hosts.app = &app;
        app.session = &s;
        s.hosts.warningDialog = [this](Session& ss) {
            warnings.push_back(ss.sd[sdv::WarningProblem] + " at " + ss.sd[sdv::WarningLocation]);
            ss.IntVars[iv::WarningReply] = 0;
        };
        form.boxes = {"Depot", "10", "260", "4", "10", "40", "30", "8", "10", "0", "0", "0.5", "1",
                      "150", "50", "100", "100"};
        form.mostUnfavourable = true;
        form.slopesLeftRight = true;
        form.headCodeRow = 2; // "02 15.0  80.000 0.500 Std K80"
    }

    fs::path quickFolder() const { return tmp / "My QOR" / "Projects" / "Quick Grid"; }

    OpeningApp app;
    TempDir tmp;
    WitnessedSession s;
    ScopedScriptedUi ui{s};
    std::vector<std::string> warnings;
    QuickGridForm form;

private:
};

TEST_F(QuickGridRun, WritesOpensAndChecksTheProjectWithoutWarnings) {
    bool unloaded = false;
    form.boxes[0] = "  Depot  ";
    ASSERT_TRUE(runQuickGrid(s, form, [&] { unloaded = true; }));
    EXPECT_TRUE(unloaded);
    const fs::path file = quickFolder() / "Depot.QOR";
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], file.string());
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
    EXPECT_EQ(s.IntVars[iv::CalcState], 2);
    EXPECT_EQ(s.IntVars[iv::LoopCount], 3);
    EXPECT_EQ(s.IntVars[iv::HeadCount], int(std::count_if(s.ProjectLines.begin() + 19,
                                                           s.ProjectLines.begin() + s.IntVars[iv::LastProjectLine],
                                                           [](const std::string& l) {
                                                               return l.find(" 2 30.000") != std::string::npos;
                                                           })));
    EXPECT_GT(s.IntVars[iv::HeadCount], 0);
    EXPECT_EQ(s.ProjectLines[hl::ProjectName], "Depot");
    EXPECT_EQ(app.logOf({"open"}),
              std::vector<std::string>{"open|" + file.string() + "|" + std::to_string(int(OpenRoad::QuickGrid))});
    // What OK remembers.
    EXPECT_EQ(s.sd[QuickGridBox + 5], "40");
    EXPECT_EQ(s.sd[QuickGridOptions], "True");
    EXPECT_EQ(s.sd[QuickGridOptions + 1], "False");
    EXPECT_EQ(s.sd[QuickGridHeadCode], "2");
    EXPECT_EQ(s.IntVars[iv::HeadSelectionOn], 0);
}

// Every layout the window can ask for checks clean: odd and even heads per
// range, flat roofs and both pitches, the design area over the ridge and
// away from it, the riser at the top, between ranges and at the bottom. The
// real checker reads each written project.
TEST_F(QuickGridRun, EveryGeneratedLayoutChecksClean) {
    // Buildings whose heads cover at most the 31 m² the checker allows each.
    struct Building {
        const char *heads, *ranges, *width;
        const char* beyondRidge; // a first head past the middle of the width
        const char* nearArea;    // an area the ranges nearest the riser cover short of the middle
    } buildings[] = {{"9", "5", "30", "16", "60"},
                     {"10", "5", "30", "16", "60"},
                     {"3", "8", "15", "8", "20"},
                     {"4", "8", "15", "8", "20"},
                     // A head spacing of 2.6982 m, which the stored lengths
                     // round, on 54 ranges 0.741 m apart.
                     {"10", "54", "26.982", "16", "100"}};
    struct Roof {
        const char* name;
        const char *eaves, *apex;
        bool topToBottom;
    } roofs[] = {{"flat", "8", "8", false},          {"pitched L to R", "8", "10", false},
                 {"steep L to R", "5", "14", false},  {"pitched T to B", "8", "10", true},
                 {"over 45 degrees", "3", "20", false}}; // its pieces are read by their rise
    enum class Area { OverRidge, BeyondRidge, NearRiser };
    int cases = 0, ridgeHeads = 0;
    for (const Building& b : buildings)
        for (const Roof& roof : roofs)
            for (Area area : {Area::OverRidge, Area::BeyondRidge, Area::NearRiser})
                for (const char* riser : {"0", "17", "40"}) {
                    const std::string name = std::string("Grid ") + b.heads + " on " + b.ranges + " " + roof.name +
                                             " " + std::to_string(int(area)) + " " + riser;
                    SCOPED_TRACE(name);
                    QuickGridForm f = form;
                    f.boxes[0] = name;
                    f.boxes[2] = area == Area::OverRidge ? "260" : area == Area::BeyondRidge ? "30" : b.nearArea;
                    f.boxes[3] = b.ranges;
                    f.boxes[4] = b.heads;
                    f.boxes[6] = b.width;
                    f.boxes[7] = roof.eaves;
                    f.boxes[8] = roof.apex;
                    f.boxes[9] = riser;
                    f.boxes[10] = area == Area::BeyondRidge ? b.beyondRidge : "0";
                    f.mostUnfavourable = area != Area::NearRiser;
                    f.mostFavourable = area == Area::NearRiser;
                    f.slopesLeftRight = !roof.topToBottom;
                    f.slopesTopBottom = roof.topToBottom;
                    // Whether an operating head stands on the ridge (the
                    // middle of the width) of some range.
                    const QuickGridInputs in = storeQuickGridForm(s, f);
                    const GridLayout g = quickGridLayout(in);
                    ASSERT_LE(g.headArea, 31.0f);
                    bool onRidge = false;
                    for (std::size_t r = 1; r < g.ranges.size(); ++r)
                        for (int h = g.ranges[r].firstOperating; h && h <= g.ranges[r].lastOperating; ++h)
                            if (std::fabs(g.headPosition(h - g.ranges[r].firstHead + 1) - in.width / 2) < 0.01f)
                                onRidge = true;
                    if (in.headsPerRange % 2) {
                        EXPECT_EQ(onRidge, area == Area::OverRidge);
                    }
                    if (onRidge && !roof.topToBottom && std::string(roof.apex) != roof.eaves) ++ridgeHeads;

                    warnings.clear();
                    ui.host.clear();
                    ASSERT_TRUE(runQuickGrid(s, f));
                    EXPECT_TRUE(warnings.empty()) << warnings.front();
                    EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
                    EXPECT_EQ(s.IntVars[iv::CalcState], 2);
                    EXPECT_EQ(s.IntVars[iv::HeadCount], g.operatingHeads);
                    ++cases;
                }
    EXPECT_EQ(cases, 225);
    EXPECT_EQ(ridgeHeads, 18);
}

// The layout of the report: 7 ranges of 9 heads, 27 x 42 m, eaves 5 m and
// apex 7 m. The head on the ridge sits between two short level pieces, so
// the range turns where no head is, and each range's block of node numbers
// is one longer.
TEST_F(QuickGridRun, AHeadOnTheRidgeSitsBetweenLevelPieces) {
    form.boxes = {"Ridge", "10", "260", "7", "9", "27", "42", "5", "7", "0", "0", "0.5", "1",
                  "150", "50", "100", "100"};
    const QuickGridInputs in = storeQuickGridForm(s, form);
    const GridLayout g = quickGridLayout(in);
    const auto pipes = quickGridPipes(in, g);
    EXPECT_EQ(pipesOf(pipes, GridPipeKind::FrontTrack).front(), "140-155");
    EXPECT_EQ(rangeEnds(pipes).front(), (std::pair<int, int>{140, 154}));
    const GridRange& last = g.ranges[7];
    ASSERT_LE(last.firstOperating, last.firstHead + 4);
    ASSERT_GE(last.lastOperating, last.firstHead + 4);
    std::vector<std::string> r7;
    for (const GridPipe& p : pipes)
        if (p.kind == GridPipeKind::Range && p.start >= 230 && p.end <= 244)
            r7.push_back(p.direction + (p.head ? "+h" : ""));
    ASSERT_GE(r7.size(), 8u);
    const auto ridge = std::find(r7.begin(), r7.end(), "E+h");
    ASSERT_NE(ridge, r7.end());
    EXPECT_EQ(*(ridge - 1), "E@5");
    EXPECT_EQ(*(ridge + 1), "E");
    EXPECT_EQ(*(ridge + 2), "E@-5+h");

    warnings.clear();
    ASSERT_TRUE(runQuickGrid(s, form));
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
    EXPECT_EQ(s.IntVars[iv::CalcState], 2);
}

// The stored lengths of every range against the window's figures, worked
// out from the width W, the heads per range H and the mains inset m alone:
// the pieces of a range add up to W - 2m to the millimetre; head k stands
// (k - 0.5)W/H - m along it; the first and the closing piece are W/2H - m; a
// range without operating heads is W - 2m flat, or W/2 - m up to the ridge
// and as much down; a head on the ridge sits between two level pieces of
// 0.100 m, the sloped runs either side each 0.100 m shorter; the up and
// drop pieces are the range's rise.
TEST_F(QuickGridRun, TheStoredRangeLengthsAreTheWindowsFigures) {
    struct Case {
        const char* what;
        const char *ranges, *heads, *length, *width, *eaves, *apex, *inset, *depth;
        bool topToBottom;
        long long insetMm; // the inset as the layout takes it: at most W/2H - 0.1
        bool ridgeHead;    // an operating head stands on the ridge of some range
    } cases[] = {
        {"nine heads under a pitched roof", "7", "9", "27", "42", "5", "7", "0.5", "1", false, 500, true},
        {"ten heads under a pitched roof", "4", "10", "40", "30", "8", "10", "0.5", "1", false, 500, false},
        {"a spacing of 2.698 m under a flat roof", "5", "10", "30", "26.98", "8", "8", "0.5", "1", false, 500, false},
        {"a spacing of 2.698 m, the inset held to 1.249 m", "5", "10", "30", "26.98", "8", "10", "1.5", "1.2", false,
         1249, false},
        {"a roof sloping top to bottom", "4", "10", "40", "30", "8", "10", "0.5", "1", true, 500, false},
    };
    auto mm = [](const char* metres) { return std::llround(std::stod(metres) * 1000); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QuickGridForm f = form;
        f.boxes[qg::RangeCount] = c.ranges;
        f.boxes[qg::HeadsPerRange] = c.heads;
        f.boxes[qg::Length] = c.length;
        f.boxes[qg::Width] = c.width;
        f.boxes[qg::EavesHeight] = c.eaves;
        f.boxes[qg::ApexHeight] = c.apex;
        f.boxes[qg::MainsInside] = c.inset;
        f.boxes[qg::MainsUnderRoof] = c.depth;
        f.boxes[qg::RangeSize] = "40"; // no other pipe has this size
        f.slopesLeftRight = !c.topToBottom;
        f.slopesTopBottom = c.topToBottom;
        const QuickGridInputs in = storeQuickGridForm(s, f);
        const GridLayout g = quickGridLayout(in);
        const std::vector<std::string> lines = quickGridFileLines(in, g, "STD_PIPE.PDT", "x");

        // The range pieces as stored, range by range in the file's order.
        struct Piece {
            long long mm;
            std::string dir;
            bool head;
        };
        std::vector<std::vector<Piece>> ranges;
        int lastEnd = -1;
        for (std::size_t i = 19; i < lines.size(); ++i) {
            std::istringstream t(lines[i]);
            std::vector<std::string> tok;
            for (std::string x; t >> x;) tok.push_back(x);
            if (tok.size() < 7 || tok[2] != "40") continue;
            if (std::stoi(tok[0]) != lastEnd) ranges.emplace_back();
            lastEnd = std::stoi(tok[1]);
            ranges.back().push_back({std::llround(std::stod(tok[3]) * 1000), tok[4], tok.size() == 9});
        }
        const int R = std::stoi(c.ranges), H = std::stoi(c.heads);
        ASSERT_EQ(int(ranges.size()), R);
        const long long W = mm(c.width), m = c.insetMm;
        const bool flat = std::string(c.eaves) == c.apex || c.topToBottom;
        // Head k's place along the range, from the front track.
        auto headAt = [&](int k) { return std::llround(double((2 * k - 1) * W) / (2 * H) - double(m)); };
        bool ridgeSeen = false;
        for (int r = 1; r <= R; ++r) {
            SCOPED_TRACE("range " + std::to_string(r));
            const std::vector<Piece>& pieces = ranges[std::size_t(r - 1)];
            ASSERT_GE(pieces.size(), 3u);
            // The rise: the mains run m_roof below the eaves, the ranges
            // 0.2 m below the roof.
            double rise = std::stod(c.depth) - 0.2;
            if (c.topToBottom) {
                const double L = std::stod(c.length), E = std::stod(c.eaves), P = std::stod(c.apex);
                const double y = (r - 0.5) * L / R;
                const double z = y < L / 2 ? E + (P - E) * y / (L / 2) : P - (P - E) * (y - L / 2) / (L / 2);
                rise = z - E + std::stod(c.depth) - 0.2;
            }
            EXPECT_EQ(pieces.front().mm, std::llround(rise * 1000));
            EXPECT_EQ(pieces.back().mm, std::llround(rise * 1000));
            const std::vector<Piece> run(pieces.begin() + 1, pieces.end() - 1);
            long long along = 0, rising = 0, falling = 0;
            std::vector<long long> heads, levels;
            for (const Piece& p : run) {
                along += p.mm;
                if (p.dir == "E") levels.push_back(p.mm);
                else if (p.dir.find('-') == std::string::npos) rising += p.mm;
                else falling += p.mm;
                if (p.head) heads.push_back(along);
            }
            EXPECT_EQ(along, W - 2 * m);
            if (heads.empty()) {
                if (flat) {
                    ASSERT_EQ(run.size(), 1u);
                    EXPECT_EQ(run[0].dir, "E");
                } else {
                    ASSERT_EQ(run.size(), 2u);
                    EXPECT_EQ(run[0].mm, W / 2 - m);
                    EXPECT_EQ(run[1].mm, W / 2 - m);
                }
                continue;
            }
            EXPECT_EQ(run.front().mm, headAt(1));
            EXPECT_EQ(run.back().mm, W - 2 * m - headAt(H));
            // The operating heads stand at consecutive heads' places.
            int k = 1;
            while (k <= H && headAt(k) != heads.front()) ++k;
            ASSERT_LE(k, H) << "the first head at " << heads.front() << " mm";
            for (std::size_t i = 0; i < heads.size(); ++i) EXPECT_EQ(heads[i], headAt(k + int(i))) << i;
            if (flat) continue;
            const bool onRidge = !levels.empty();
            ridgeSeen = ridgeSeen || onRidge;
            const long long stub = onRidge ? 100 : 0;
            const std::vector<long long> twoLevelPieces{100, 100};
            EXPECT_EQ(levels, onRidge ? twoLevelPieces : std::vector<long long>());
            EXPECT_EQ(rising, W / 2 - m - stub);
            EXPECT_EQ(falling, W / 2 - m - stub);
        }
        EXPECT_EQ(ridgeSeen, c.ridgeHead);
    }
}

TEST_F(QuickGridRun, NamesAndTheFileTheyGive) {
    form.boxes[0] = "   ";
    ASSERT_TRUE(runQuickGrid(s, form));
    EXPECT_TRUE(fs::is_regular_file(quickFolder() / "QUICKEST.QOR"));

    // A second OK with the same name asks before replacing.
    ui.host.clear();
    ui.host.replies.push_back(MsgReply::No);
    const std::string before = s.sd[sdv::ProjectFilePath];
    s.sd[sdv::ProjectFilePath] = "kept";
    EXPECT_FALSE(runQuickGrid(s, form));
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_NE(ui.host.messages[0].text.find("already exists"), std::string::npos);
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], "kept");

    for (const char* bad : {"a/b", "..", "x\\y", "../Depot"}) {
        SCOPED_TRACE(bad);
        ui.host.clear();
        form.boxes[0] = bad;
        EXPECT_FALSE(runQuickGrid(s, form));
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].title, "Quickest");
        EXPECT_EQ(s.sd[sdv::ProjectFilePath], "kept");
    }
    EXPECT_FALSE(fs::exists(tmp / "My QOR" / "Projects" / "Depot.QOR"));
}

TEST_F(QuickGridRun, RefusedInputsLeaveTheProjectAndWriteNothing) {
    struct Case {
        int box1, box2;
        const char *v1, *v2;
        const char *title, *text;
    } cases[] = {
        {3, 4, "26", "40", "You have 1040", "Too many ranges times heads"},
        {7, 12, "2.5", "2", "Quickest", nullptr}, // the riser would be shorter than its fixed pipes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ui.host.clear();
        QuickGridForm f = form;
        f.boxes[std::size_t(c.box1)] = c.v1;
        f.boxes[std::size_t(c.box2)] = c.v2;
        bool unloaded = false;
        EXPECT_FALSE(runQuickGrid(s, f, [&] { unloaded = true; }));
        EXPECT_FALSE(unloaded);
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].title, c.title);
        if (c.text) {
            EXPECT_EQ(ui.host.messages[0].text, c.text);
        }
        EXPECT_EQ(ui.host.messages[0].icon, MsgIcon::Critical);
        EXPECT_EQ(s.sd[sdv::ProjectFilePath], "[Untitled]");
        EXPECT_FALSE(fs::exists(quickFolder() / "Depot.QOR"));
    }
    // 25 x 40 is still accepted.
    form.boxes[3] = "25";
    form.boxes[4] = "40";
    ui.host.clear();
    EXPECT_TRUE(runQuickGrid(s, form));
}

// Replacing a Quick Grid project that cannot be written (a full disk
// half-way, a read-only file) leaves the older file whole, names the cause
// and opens nothing; a new file takes the permissions the umask allows.
TEST_F(QuickGridRun, AFailedWriteKeepsTheOlderProjectAndSaysWhy) {
    const fs::path file = quickFolder() / "Depot.QOR";
    fs::create_directories(quickFolder());
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* cause;
    } cases[] = {
        {"full disk",
         [&] {
             s.hosts.fileFault = [](FileStep step, const std::string&, std::size_t done) {
                 return step == FileStep::Write && done >= 1024 ? ENOSPC : 0;
             };
         },
         "Disk full"},
        {"read-only file", [&] { ::chmod(file.c_str(), 0444); }, "Path/File access error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(file, "older project\r\n");
        c.arrange();
        ui.host.clear();
        ui.host.replies = {MsgReply::Yes, MsgReply::OK};
        EXPECT_FALSE(runQuickGrid(s, form));
        ASSERT_EQ(ui.host.messages.size(), 2u);
        EXPECT_EQ(ui.host.messages[1].text,
                  "error in quickest\r\n" + std::string(c.cause) + " - " + file.string());
        EXPECT_EQ(readFile(file), "older project\r\n");
        EXPECT_EQ(s.sd[sdv::ProjectFilePath], "[Untitled]");
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(quickFolder())) names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"Depot.QOR"});
        s.hosts.fileFault = nullptr;
        ::chmod(file.c_str(), 0644);
    }

    fs::remove(file);
    const mode_t mask = ::umask(027);
    ui.host.clear();
    const bool written = runQuickGrid(s, form);
    ::umask(mask);
    ASSERT_TRUE(written);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(QuickGridRun, UnvisitedBoxesAreClampedAtOk) {
    form.boxes[5] = "500";
    form.boxes[3] = "";
    const QuickGridInputs in = storeQuickGridForm(s, form);
    EXPECT_FLOAT_EQ(in.length, 300);
    EXPECT_EQ(in.ranges, 4);
    EXPECT_EQ(s.sd[QuickGridBox + 5], "300");
    EXPECT_EQ(s.sd[QuickGridBox + 3], "4");
    EXPECT_EQ(in.headCode, 2);
    // The code is the chosen entry's row, remembered whole: from 100 on it
    // has three digits.
    for (const auto& [row, remembered] : {std::pair<int, const char*>{100, "100"}, {7, "7"}, {400, "400"}}) {
        form.headCodeRow = row;
        EXPECT_EQ(storeQuickGridForm(s, form).headCode, row);
        EXPECT_EQ(s.sd[QuickGridHeadCode], remembered);
    }
    form.boxes[0] = "2024 Store";
    EXPECT_EQ(storeQuickGridForm(s, form).name, "2024 Store");
}

// The chooser lists the library's records as the project takes them, and
// the heads of the project take the record of the entry chosen: blanks
// before a record are no part of it, a line of blanks or tabs takes no
// code in the chooser nor in the project, and of two records written with
// the same number the entry's row decides (the check names the record
// numbered otherwise than its place). A record whose figures stand a field
// too far right opens no project, the library and its line named.
TEST_F(QuickGridRun, TheHeadsTakeTheRecordOfTheEntryChosen) {
    const fs::path library = tmp / "prog" / "Library" / "user.hcl";
    const std::string k57 = "01 10.0  57.000 0.700 Std K57", k80 = "02 15.0  80.000 0.500 Std K80";
    struct Case {
        std::string what, library;
        int row;
        std::vector<std::string> entries;
        double k;                   // of every head; 0: no project opened
        std::string told = {};      // a warning the check gives, or the refusal
    };
    std::vector<Case> cases = {
        {"blank lines", "\r\n  \r\n\t\r\n" + k57 + "\r\n \t \r\n" + k80 + "\r\n\r\n", 2, {k57, k80}, 80},
        {"two records numbered 01", k57 + "\r\n01 15.0  80.000 0.500 Std K80\r\n", 2,
         {k57, "01 15.0  80.000 0.500 Std K80"}, 80, "[Error 17] The head-code record in place 2 of the list is numbered \"01\""},
        {"a record typed with tabs", k57 + "\r\n\r\n02      15.0    80.000  0.500 Std K80\r\n", 1,
         {k57, "02      15.0    80.000  0.500 St"}, 0,
         "which holds \"02      15.0    80.000  0.500 Std K80\" on its line 3: its orifice (columns 4 to 7) is blank, "
         "while \"15.0\" stands after it in columns 9 to 12"},
    };
    for (int blanks : {1, 4, 12}) {
        const std::string before(std::size_t(blanks), ' ');
        cases.push_back({std::to_string(blanks) + " blanks before each record", before + k57 + "\r\n" + before + k80 + "\r\n",
                         2, {k57, k80}, 80});
    }
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(library, c.library);
        EXPECT_EQ(quickGridHeadCodes(s, userLibraryPath(s)), c.entries);
        ui.host.clear();
        warnings.clear();
        form.boxes[qg::ProjectName] = "Depot " + std::to_string(++made);
        form.headCodeRow = c.row;
        if (c.k == 0) {
            EXPECT_FALSE(runQuickGrid(s, form));
            ASSERT_EQ(ui.host.messages.size(), 1u);
            EXPECT_NE(ui.host.messages[0].text.find(library.string() + ", " + c.told), std::string::npos)
                << ui.host.messages[0].text;
            continue;
        }
        ASSERT_TRUE(runQuickGrid(s, form)) << ui.host.messages.front().text;
        ASSERT_GT(s.IntVars[iv::HeadCount], 0);
        for (int h = 1; h <= s.IntVars[iv::HeadCount]; ++h) {
            EXPECT_EQ(s.net.HeadFloats(h, hf::KFactor), c.k);
            EXPECT_EQ(s.net.HeadFloats(h, hf::HeadCodeRow), c.row);
        }
        if (c.told.empty()) EXPECT_TRUE(warnings.empty()) << warnings.front();
        else EXPECT_TRUE(!warnings.empty() && warnings.front().rfind(c.told, 0) == 0) << ::testing::PrintToString(warnings);
    }
}

TEST_F(QuickGridRun, TheChooserListsTheLibrary) {
    const auto codes = quickGridHeadCodes(s, userLibraryPath(s));
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes[1], "02 15.0  80.000 0.500 Std K80");
    for (const auto& c : codes) EXPECT_LE(c.size(), 32u);
    EXPECT_TRUE(quickGridHeadCodes(s, (tmp / "none.hcl").string()).empty());
}

} // namespace
} // namespace qor::test
