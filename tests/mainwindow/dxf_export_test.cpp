/*
 * Checks the DXF drawing built from a session's pipe network. A fixture writes pipes and heads
 * straight into the session tables, and dxfText renders the drawing. Helpers split the result into
 * CR LF lines, group-code pairs and one-line entity briefs, which the tests compare with expected
 * strings. Other tests drive exportDxf through the scripted UI to see where the file goes and what
 * the user is told, both on success and on a write fault. The last two tests read, check and
 * calculate the shipped examples first, then pass the drawing to the ezdxf reader when it is
 * installed and compare drawings across locales.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "calculation/calc_run.h"
#include "calculation/calculate_command.h"
#include "checker/checker.h"
#include "checker/warning_presenter.h"
#include "mainwindow/dxf_export.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "projectfiles/design_auth.h"
#include "projectfiles/file_errors.h"
#include "projectfiles/project_reader.h"
#include "support/recording_app.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "support/user_locale.h"
#include "projectfiles/header_line.h"
#include "support/header_lines_in.h"
#include "support/witnessed_session.h"

using namespace qor;
namespace fs = std::filesystem;

namespace {

using Group = std::pair<std::string, std::string>;
using Entity = std::vector<Group>;

// Splits text at each CR LF. Bytes after the last CR LF are not returned but fail the expectation,
// so a final line without its terminator shows up as a test failure.
std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    // i is assigned in the condition before it is used; start then jumps past the two-byte
    // terminator.
    for (size_t i; (i = text.find("\r\n", start)) != std::string::npos; start = i + 2)
        out.push_back(text.substr(start, i - start));
    EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
    return out;
}

// The entities between "ENTITIES" and "ENDSEC", each as its groups.
std::vector<Entity> entities(const std::string& text) {
    const auto lines = crlfLines(text);
    std::vector<Entity> out;
    // Skips the four header lines (0, SECTION, 2, ENTITIES) and the four footer lines (0, ENDSEC,
    // 0, EOF), reading the rest two lines at a time as a group code and its value; the empty
    // drawing's eight lines give no entity.
    for (size_t i = 4; i + 1 < lines.size() - 4; i += 2) {
        // A group code of "0" opens a new entity and every later pair joins it until the next "0",
        // so the body must start with a "0" pair.
        if (lines[i] == "0") out.emplace_back();
        out.back().emplace_back(lines[i], lines[i + 1]);
    }
    return out;
}

// Returns the first value for the group code, or "?" when the entity lacks it, so a missing group
// shows in a brief instead of vanishing.
std::string value(const Entity& e, const std::string& code) {
    for (const auto& [c, v] : e)
        if (c == code) return v;
    return "?";
}

// Entities as short texts: "TEXT 2 3 | 400.0 150.0 100.0 | 400.0 0.0 | 110".
std::string brief(const Entity& e) {
    // Drops the blanks that pad each number to nine characters, e.g. "   -250.0" becomes "-250.0".
    auto n = [&](const char* code) {
        std::string v = value(e, code);
        return v.substr(v.find_first_not_of(' '));
    };
    const std::string kind = value(e, "0");
    std::string head = kind + " " + value(e, "8") + value(e, "62");
    if (kind == "LINE")
        return head + "| " + n("10") + " " + n("20") + " " + n("30") + " > " + n("11") + " " + n("21") + " " + n("31");
    if (kind == "CIRCLE") return head + "| " + n("10") + " " + n("20") + " " + n("30") + " r " + n("40");
    // Every kind other than LINE and CIRCLE is briefed as text: insertion point, height (40),
    // angle (50) and the unstripped string (1).
    return head + "| " + n("10") + " " + n("20") + " " + n("30") + " h " + n("40") + " a " + n("50") + " | " +
           value(e, "1");
}

// Each test starts from a calculated session (CalcState 3) with the scripted UI and the recording
// app attached.
struct DxfFixture : ::testing::Test {
    test::ScopedScriptedUi ui;
    test::WitnessedSession s;
    test::RecordingApp app;
    void SetUp() override {
        ui.attach(s);
        s.hosts.app = &app;
        s.IntVars[iv::CalcState] = 3;
        s.IntVars[iv::PendTag] = 1;
    }
    // Members are destroyed in reverse order, app before s, so the session's pointer to app is
    // cleared first.
    void TearDown() override { s.hosts.app = nullptr; }

    // Pipe p from its upstream pipe's end to (x, y, z) metres.
    void pipe(int p, int upstream, int from, int to, double x, double y, double z, double direction) {
        auto& pi = s.net.PipeInts;
        auto& pf = s.net.PipeFloats;
        pi(p, pi::UpstreamPipe) = upstream;
        pi(p, pi::StartNode) = from;
        pi(p, pi::EndNode) = to;
        pi(p, pi::NominalSize) = 25;
        pf(p, pf::EndNodeX) = x;
        pf(p, pf::EndNodeY) = y;
        pf(p, pf::EndNodeZ) = z;
        pf(p, pf::Direction) = direction;
        // PipeCount follows the highest pipe number set, so pipes may be added in any order.
        s.IntVars[iv::PipeCount] = std::max(s.IntVars[iv::PipeCount], p);
    }
    // Gives pipe p a head in the given row; the row stores the area, the flow and the pipe number
    // back.
    void head(int p, int row, double area, double flow) {
        s.net.PipeInts(p, pi::HeadRow) = row;
        s.net.HeadFloats(row, hf::HeadArea) = area;
        s.net.HeadFloats(row, hf::HeadFlow) = flow;
        s.net.HeadFloats(row, hf::HeadPipe) = p;
    }
    std::vector<std::string> briefs() {
        std::vector<std::string> out;
        for (const Entity& e : entities(dxfText(s))) out.push_back(brief(e));
        return out;
    }
};

} // namespace

// With no pipe the ENTITIES section is empty: only the section header, ENDSEC and EOF, each line
// ended by CR LF.
TEST_F(DxfFixture, NoPipesGiveTheEightLinesOfAnEmptyDrawing) {
    EXPECT_EQ(dxfText(s), "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n");
}

TEST_F(DxfFixture, OnePipeWithAHeadGivesEveryEntityInItsPlace) {
    pipe(1, 0, 100, 110, 0, -0.25, 0, 180);
    auto& pf = s.net.PipeFloats;
    pf(1, pf::PipeFlow) = 56.66;
    pf(1, pf::EndPressure) = 1.2;
    pf(1, pf::PipeLength) = 0.25;
    pf(1, pf::TotalLength) = 1.05;
    pf(1, pf::HorizontalLength) = 0.25;
    head(1, 1, 9, 56.66);

    const std::string text = dxfText(s);
    // Numbers are 9 characters with one decimal; colours have a blank each side.
    const auto lines = crlfLines(text);
    ASSERT_GE(lines.size(), 20u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.begin() + 10),
              (std::vector<std::string>{"0", "LINE", "8", "1", "62", " 7 "}));
    EXPECT_EQ(lines[19], "   -250.0");

    // Pipe flow 56.66 is printed with one decimal as 56.7; direction 180 turns the pipe labels to
    // 270 degrees, and the last two lines draw the flow arrow.
    EXPECT_EQ(briefs(), (std::vector<std::string>{
                            "LINE 1 7 | 0.0 0.0 0.0 > 0.0 -250.0 0.0",
                            "LINE 1 7 | 0.0 -250.0 0.0 > 0.0 -250.0 100.0",   // head stem
                            "CIRCLE 1 7 | 0.0 -250.0 100.0 r 250.0",
                            "TEXT 2 3 | 400.0 150.0 100.0 h 400.0 a 0.0 | 110", // end node, at the head's height
                            "TEXT 2 3 | 400.0 400.0 0.0 h 400.0 a 0.0 | 100",   // start node of pipe 1
                            "TEXT 5 5 | 200.0 -890.0 100.0 h 240.0 a 0.0 | 1.200bar",
                            "TEXT 6 3 | 200.0 -1290.0 100.0 h 240.0 a 0.0 | 9.00m2",
                            "TEXT 3 1 | 200.0 211.0 0.0 h 240.0 a 270.0 | 25",
                            "TEXT 7 5 | 200.0 379.0 0.0 h 240.0 a 270.0 | 1.3",
                            "TEXT 8 1 | 200.0 379.0 0.0 h 240.0 a 270.0 | .25",
                            "TEXT 4 6 | 200.0 -221.0 0.0 h 240.0 a 0.0 | 56.7",
                            "TEXT 4 6 | 400.0 -170.0 400.0 h 240.0 a 0.0 | 56.7", // head flow
                            "LINE 4 6 | 1177.1 12.1 0.0 > 1064.0 -101.0 0.0",    // arrow pointing south
                            "LINE 4 6 | 1064.0 -101.0 0.0 > 950.9 12.1 0.0",
                        }));
}

TEST_F(DxfFixture, LabelsTurnWithThePipeAndVerticalPipesGetNoArrow) {
    struct Case {
        double direction;
        const char* rotation;
        bool arrow;
    };
    const Case cases[] = {{0, "90.0", true},     {45, "45.0", true},   {90, "0.0", true},   {91, "359.0", true},
                          {180, "270.0", true},  {181, "89.0", true},  {270, "0.0", true},  {271, "359.0", true},
                          {360, "270.0", true},  {89.5, "0.0", true},  {999, "0.0", false}, {-999, "0.0", false}};
    for (const Case& c : cases) {
        // Resets the session tables to their defaults for each case and reloads the lines as the
        // reader would, so CalcState must be set again afterwards.
        static_cast<SessionState&>(s) = SessionState();
        qor::test::noLinesAsRead(s); // the lines, through the reader's door
        s.IntVars[iv::CalcState] = 3;
        pipe(1, 0, 100, 110, 1, 1, 1, c.direction);
        s.net.PipeFloats(1, pf::PipeFlow) = 10;
        const auto ents = entities(dxfText(s));
        ASSERT_GE(ents.size(), 7u);
        // Entity 4 is the pipe-size label, coming after the pipe's line, the end and start node
        // numbers and the pressure label.
        EXPECT_EQ(value(ents[4], "1"), "25");
        // The angle is padded like every number to nine characters, e.g. "90.0" gets five leading
        // blanks.
        EXPECT_EQ(value(ents[4], "50"), std::string(9 - std::string(c.rotation).size(), ' ') + c.rotation)
            << c.direction;
        // The flow arrow adds two lines, giving 10 entities instead of 8; directions 999 and -999
        // give none.
        EXPECT_EQ(ents.size(), c.arrow ? 10u : 8u) << c.direction;
    }
    // A pipe going down (the last case): labels beside the midpoint, upright.
    const auto ents = entities(dxfText(s));
    EXPECT_EQ(brief(ents[4]), "TEXT 3 1 | 644.0 380.0 500.0 h 240.0 a 0.0 | 25");
}

TEST_F(DxfFixture, HeadsStemsFollowPendentDirectionAndTheHeadChoice) {
    pipe(1, 0, 100, 110, 0, 0, 3, 999); // going up, pendent installation: the stem points up
    head(1, 1, 9, 50);
    pipe(2, 1, 110, 120, 3, 0, 3, 90);  // pendent: down
    head(2, 2, 9, 50);
    pipe(3, 1, 110, 130, 0, 3, 3, 0);   // not operating under a head choice: no stem, labels still lowered
    head(3, 3, 12, 50);
    s.net.PipeFloats(3, pf::Slope) = 50; // steep: end node number below the node
    s.IntVars[iv::PendTag] = 2;
    s.IntVars[iv::HeadSelectionOn] = 1;
    s.net.HeadSelected[1] = 1;
    s.net.HeadSelected[2] = 1;
    s.net.HeadSelected[3] = 0;
    // With PendTag 2 and the head choice on, only selected heads get a stem and circle: pipe 1's
    // circle sits 100 mm above its 3000 mm end, pipe 2's 100 mm below, and pipe 3 has none.
    const auto b = briefs();
    auto has = [&](const std::string& x) { return std::find(b.begin(), b.end(), x) != b.end(); };
    EXPECT_TRUE(has("CIRCLE 1 7 | 0.0 0.0 3100.0 r 250.0"));
    EXPECT_TRUE(has("CIRCLE 1 7 | 3000.0 0.0 2900.0 r 250.0"));
    EXPECT_EQ(std::count_if(b.begin(), b.end(), [](const std::string& x) { return x.rfind("CIRCLE", 0) == 0; }), 2);
    EXPECT_TRUE(has("TEXT 2 3 | 100.0 2400.0 2900.0 h 400.0 a 0.0 | 130"));
    EXPECT_TRUE(has("TEXT 5 5 | 200.0 2660.0 2900.0 h 240.0 a 0.0 | 0.000bar"));
    EXPECT_TRUE(has("TEXT 6 3 | 200.0 2260.0 2900.0 h 240.0 a 0.0 | 12.00m2"));
    // Pipe 3 keeps its head area even without a circle; pipe 4 has no head, giving -1.
    EXPECT_EQ(findHeadArea(s, 3), 12);
    EXPECT_EQ(findHeadArea(s, 4), -1);
}

TEST_F(DxfFixture, BeforeACalculationNoFlowIsShown) {
    // After a check the flow column holds the slope read from the line.
    pipe(1, 0, 100, 110, 0, 5, 0.5, 0);
    s.net.PipeFloats(1, pf::PipeFlow) = 5.7;
    // State 2 is checked but not calculated.
    s.IntVars[iv::CalcState] = 2;
    const auto b = briefs();
    ASSERT_EQ(b.size(), 8u); // no arrow
    // The last entity is the flow label, which shows 0.0 instead of the 5.7 stored in the flow
    // column.
    EXPECT_EQ(b[7].substr(b[7].size() - 5), "| 0.0");
}

TEST_F(DxfFixture, ExportWritesBesideTheProjectAndSaysSoOnlyOnSuccess) {
    test::TempDir jobs;
    pipe(1, 0, 100, 110, 0, -0.25, 0, 180);

    // An untitled project has no folder to write beside, so the export fails with one message and
    // nothing named dxf appears in the working directory.
    s.sd[sdv::ProjectFilePath] = "[Untitled]";
    EXPECT_FALSE(exportDxf(s));
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "DXF File Creation");
    EXPECT_FALSE(fs::exists("dxf"));

    ui.host.clear();
    app.log.clear();
    const fs::path project = jobs / "Block A.QOR";
    s.sd[sdv::ProjectFilePath] = project.string();
    // A file already there under the drawing's name is replaced by the drawing.
    test::writeFile(jobs / "Block A.dxf", "old");
    EXPECT_TRUE(exportDxf(s));
    EXPECT_EQ(test::readFile(jobs / "Block A.dxf"), dxfText(s));
    EXPECT_EQ(ui.host.texts(), std::vector<std::string>{"QOR has saved the DXF file"});
    // Only the status and viewMode calls are picked out of the app log for comparison.
    EXPECT_EQ(app.logOf({"status", "viewMode"}), (std::vector<std::string>{"status|3|DXFOUT", "viewMode"}));
    // The busy indicator is balanced once the export returns.
    EXPECT_EQ(ui.host.busyDepth, 0);

    // A full disk: one error report, no success message, the old file whole.
    ui.host.clear();
    test::writeFile(jobs / "Block A.dxf", "old");
    // The fault hook fails only the Write step, with ENOSPC; the message names the path, the error
    // text and where it was raised.
    s.hosts.fileFault = [](FileStep step, const std::string&, std::size_t) { return step == FileStep::Write ? ENOSPC : 0; };
    EXPECT_FALSE(exportDxf(s));
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, "The DXF file could not be written to " + (jobs / "Block A.dxf").string() +
                                            ": Disk full\nin QOR.QORF03.RDFX A=at line 4");
    EXPECT_EQ(test::readFile(jobs / "Block A.dxf"), "old");
    // The busy indicator is balanced after a failed write too.
    EXPECT_EQ(ui.host.busyDepth, 0);
}

namespace {

// The system's Python with ezdxf, when the package is installed.
bool haveEzdxf() {
    // std::system gives 0 only when the interpreter exits cleanly after the import; all output is
    // discarded.
    return std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0;
}

// The user's configuration and data folders (the trash of replaced backups)
// inside a test's own folder while it runs.
class ScopedUserFolders {
public:
    // Points both XDG variables at subfolders of folder, remembering each previous value first.
    explicit ScopedUserFolders(const fs::path& folder) {
        for (const auto& [name, sub] : {std::pair{"XDG_CONFIG_HOME", "config"}, std::pair{"XDG_DATA_HOME", "data"}}) {
            old_.emplace_back(name, std::getenv(name) ? std::getenv(name) : "");
            setenv(name, (folder / sub).c_str(), 1);
        }
    }
    // Restores each variable; one that was unset or empty before is left unset.
    ~ScopedUserFolders() {
        for (const auto& [name, old] : old_) {
            if (old.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), old.c_str(), 1);
        }
    }

private:
    std::vector<std::pair<std::string, std::string>> old_;
};

// A shipped example copied into the folder, opened and calculated by the
// calculate command as the user gives it, so that the labels carry the
// pressures of a finished calculation.
void calculateExample(Session& s, test::ScopedScriptedUi& ui, const fs::path& folder, const char* name) {
    const fs::path source = QOR_SOURCE_DIR;
    ui.attach(s);
    s.ProgramFolder = folder.string();
    // Every checker warning is answered with reply 0 without showing a dialog.
    s.hosts.warningDialog = [](Session& ss) { ss.IntVars[iv::WarningReply] = 0; };
    s.sd[sdv::ProductTitle] = "QOR";
    s.PdtFolder = (source / "data/program/pipedata").string() + "/";
    DesignAuth::loadCsvText(s, test::readFile(source / "data/designauth/DesignAuth.csv"));
    fs::copy_file(source / "data/examples" / name, folder / name, fs::copy_options::overwrite_existing);
    // These ASSERTs only return from this function, so callers must check HasFatalFailure
    // afterwards.
    ASSERT_TRUE(readin(s, (folder / name).string()));
    checkPrjData(s, CheckMode::Full);
    const CalculateCommandResult run = calculateCommand(s);
    ASSERT_TRUE(run.ran);
    ASSERT_EQ(run.outcome.end, CalcEnd::Complete);
    ASSERT_EQ(s.IntVars[iv::CalcState], 3);
}

} // namespace

TEST(DxfReader, EveryShippedExampleReadsWithoutErrorInARealDxfReader) {
    if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
    test::TempDir tmp;
    ScopedUserFolders folders(tmp.path());
    test::ScopedScriptedUi ui;
    ui.host.allowUnscripted = true;
    // The script recovers the file and exits with the error count if the audit finds errors.
    // Otherwise it prints the LINE, CIRCLE and TEXT counts and the sorted layer names on one line,
    // then each text on layer 5 on its own line.
    const char* script =
        "import sys, ezdxf\n"
        "from ezdxf import recover\n"
        "doc, auditor = recover.readfile(sys.argv[1])\n"
        "if auditor.has_errors: sys.exit('errors: %d' % len(auditor.errors))\n"
        "msp = doc.modelspace()\n"
        "print(len(msp.query('LINE')), len(msp.query('CIRCLE')), len(msp.query('TEXT')),\n"
        "      ' '.join(sorted({e.dxf.layer for e in msp})))\n"
        "for t in msp.query('TEXT[layer==\"5\"]'): print(t.dxf.text)\n";
    test::writeFile(tmp / "read.py", script);
    for (const char* name : {"Example1.QOR", "Example2.QOR", "Example3.QOR"}) {
        SCOPED_TRACE(name);
        test::WitnessedSession s;
        calculateExample(s, ui, tmp.path(), name);
        // A failed ASSERT inside calculateExample only left that function, so the test stops here.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(exportDxf(s));
        // The drawing is named after the first eight characters of the project file, "Example1",
        // plus ".dxf".
        const fs::path dxf = tmp / (std::string(name).substr(0, 8) + ".dxf");
        ASSERT_TRUE(fs::exists(dxf));
        const std::string out = tmp.str() + "/out.txt";
        const std::string cmd = "/usr/bin/python3 " + test::shellQuoted((tmp / "read.py").string()) + " " +
                                test::shellQuoted(dxf.string()) + " > " + test::shellQuoted(out) + " 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << test::readFile(out);
        const std::string counts = test::readFile(out);
        const int pipes = s.IntVars[iv::PipeCount];
        int lines = 0, circles = 0, texts = 0;
        char layers[64] = {};
        // %63[^\n] reads the rest of the first line, the layer names, within the 64-byte buffer.
        ASSERT_EQ(std::sscanf(counts.c_str(), "%d %d %d %63[^\n]", &lines, &circles, &texts, layers), 4) << counts;
        EXPECT_EQ(circles, s.IntVars[iv::HeadCount]);
        // Each pipe gives one line and each head one stem; arrows can only add more.
        EXPECT_GE(lines, pipes + circles);
        EXPECT_EQ(texts, 6 * pipes + 1 + 2 * circles); // six labels a pipe, the first start node, area and flow a head
        EXPECT_EQ(std::string(layers), "1 2 3 4 5 6 7 8");

        // The pressure labels as the reader sees them, one a pipe at its end
        // node in pipe order: the pressures of the finished calculation.
        std::vector<std::string> labels;
        // Every line after the first is one layer-5 text, a pressure label.
        for (size_t at = counts.find('\n'); at != std::string::npos && at + 1 < counts.size();) {
            const size_t next = counts.find('\n', at + 1);
            labels.push_back(counts.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
            at = next;
        }
        ASSERT_EQ(int(labels.size()), pipes);
        for (int p = 1; p <= pipes; ++p) {
            const std::string& l = labels[p - 1];
            ASSERT_GT(l.size(), 3u);
            ASSERT_EQ(l.substr(l.size() - 3), "bar") << l;
            EXPECT_GT(Val(l), 0.0) << "pipe " << p << ": " << l;
            // The labels carry three decimals, so 0.0006 covers the 0.0005 rounding.
            EXPECT_NEAR(Val(l), s.net.PipeFloats(p, pf::EndPressure), 0.0006) << "pipe " << p;
        }
    }
}

// Under a decimal-comma locale (the toolkit sets the C library's from the
// desktop's): Example1's drawing is the C locale's, the head areas in the
// regional form with the locale's one comma.
TEST(DxfUnderACommaLocale, Example1DrawsAsUnderTheCLocaleWithRegionalAreas) {
    test::TempDir tmp;
    ScopedUserFolders folders(tmp.path());
    // Each call calculates Example1 under the given C library locale and regional QLocale and
    // returns its drawing.
    auto drawing = [&](const std::string& locale, const QLocale& regional) {
        test::ScopedUserLocale user(locale, regional);
        test::ScopedScriptedUi ui;
        ui.host.allowUnscripted = true;
        test::WitnessedSession s;
        calculateExample(s, ui, tmp.path(), "Example1.QOR");
        return dxfText(s);
    };
    const QLocale german(QLocale::German, QLocale::Germany);
    const std::string plain = drawing("C", QLocale::c());
    const std::string comma = drawing(test::CommaLocale, german);
    // Stops if any calculation failed inside the lambda, whose ASSERTs only leave
    // calculateExample.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(comma, drawing("C", german)) << "the C library's locale changes nothing";
    // Every area label "9.00m2" becomes "9,00m2", nothing else changes.
    std::vector<std::string> want = crlfLines(plain);
    int areas = 0;
    for (std::string& line : want)
        if (line.size() > 2 && line.compare(line.size() - 2, 2, "m2") == 0) {
            ASSERT_EQ(std::count(line.begin(), line.end(), '.'), 1) << line;
            line[line.find('.')] = ',';
            ++areas;
        }
    // Makes sure the comparison covers at least one area label.
    EXPECT_GT(areas, 0);
    EXPECT_EQ(crlfLines(comma), want);
}
