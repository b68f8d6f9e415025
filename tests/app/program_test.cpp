// The program as a user starts it: the real program folder, a shipped
// example on the command line, /DEV so there is no splash wait.
#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QDir>
#include <QPixmap>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <filesystem>
#include <random>
#include <vector>

#include "calculation/ui/calc_windows.h"
#include "checker/ui/qorf04.h"
#include "core/app_settings.h"
#include "core/ui/window_helpers.h"
#include "core/last_state.h"
#include "mainwindow/mru_list.h"
#include <QDialog>
#include <QLabel>
#include <sstream>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include "mainwindow/ui/frm_startup.h"
#include "mainwindow/ui/qorf03.h"
#include "platform/paths.h"
#include "support/ui/scripted_modal_host.h"
#include "support/recording_print_host.h"
#include "support/scripted_uihost.h"
#include "support/program_folder.h"
#include "support/test_paths.h"
#include "support/ui/screenshots.h"
#include "support/witnessed_session.h"

using namespace qor;
namespace fs = std::filesystem;

namespace {

// The number after a summary line's label (the first line with it).
double figure(const std::string& summary, const std::string& label) {
    const auto at = summary.find("\n" + label);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no line " << label;
        return -1;
    }
    return std::strtod(summary.c_str() + at + 1 + label.size(), nullptr);
}

struct ProgramFixture : ::testing::Test {
    test::TempDir prog, config, docs;
    test::ScopedScriptedUi ui;
    // The scripted UI and the fixture's program folder for a session of the test.
    Session& attach(Session& s) {
        ui.attach(s);
        s.ProgramFolder = prog.str();
        return s;
    }
    void SetUp() override {
        // A private program folder, so the last-state file of the build is
        // never touched nor read.
        test::copyShippedProgramFolder(prog.path());
        setenv("XDG_CONFIG_HOME", config.str().c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", docs.str().c_str(), 1);
        ui.host.allowUnscripted = true;
    }
    // The first shipped example copied as Job.QOR into a folder of the
    // document folder.
    fs::path copiedExample(const std::string& folder) {
        fs::create_directories(docs / folder);
        const fs::path job = docs / folder / "Job.QOR";
        fs::copy_file(prog / "Examples" / "Example1.QOR", job);
        return job;
    }
    // Starts the program on the damaged last-state file in the program
    // folder, then File > Exit: one message, holding each of fragments; the
    // defaults stand; Exit keeps the damaged bytes as qorlast.txt.bad and
    // writes a file that reads clean in its place.
    void startAndExitOnDamagedLastState(const std::vector<std::string>& fragments) {
        const fs::path file = prog / "qorlast.txt";
        const std::string before = test::readFile(file);
        test::WitnessedSession s;
        attach(s);
        ui.host.clear();
        StartupResult r = runStartup(s, {"/DEV"});
        ASSERT_NE(r.mainWindow, nullptr);
        std::string shown;
        for (const auto& m : ui.host.messages) shown += "[" + m.title + "] " + m.text + "\n";
        ASSERT_EQ(ui.host.messages.size(), 1u) << shown;
        const auto& m = ui.host.messages[0];
        EXPECT_EQ(m.title, "Last-State File Error");
        for (const auto& f : fragments) EXPECT_NE(m.text.find(f), std::string::npos) << f << "\n" << m.text;
        EXPECT_DOUBLE_EQ(s.FloatVars[fv::MaxVelocity], 6.0);
        EXPECT_EQ(s.IntVars[iv::WaterSupplyCount], 0);
        EXPECT_TRUE(s.sd[sdv::LastProjectFile].empty());

        r.mainWindow->Fexit_Click();
        EXPECT_EQ(s.IntVars[iv::LastStateWritten], 1);
        EXPECT_EQ(test::readFile(prog / "qorlast.txt.bad"), before);
        const std::string after = test::readFile(file);
        EXPECT_NE(after, before);
        test::WitnessedSession again;
        EXPECT_EQ(readLastStateText(again, after), "");
        EXPECT_EQ(again.IntVars[iv::WaterSupplyCount], 0);
        r.mainWindow->close();
    }
    // The same for each case of a table (what, bytes, fault) in turn: the
    // message names the file, the fault and the name the file is kept as.
    template <class Cases>
    void startAndExitOnEach(const Cases& cases) {
        const fs::path file = prog / "qorlast.txt";
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            fs::remove(prog / "qorlast.txt.bad");
            test::writeFile(file, c.bytes);
            startAndExitOnDamagedLastState({"The last-state file " + file.string() + " cannot be used: " + c.fault,
                                            "When QOR closes, the file is kept as qorlast.txt.bad"});
        }
    }
    void TearDown() override {
        unsetenv("XDG_DOCUMENTS_DIR");
    }
};

} // namespace

TEST_F(ProgramFixture, StartsOnAnExampleAndShowsTheNetwork) {
    const std::string example = prog.str() + "/Examples/Example1.QOR";
    ASSERT_TRUE(fs::exists(example));
    test::WitnessedSession s;
    attach(s);
    StartupResult r = runStartup(s, {example, "/DEV"});
    ASSERT_NE(r.mainWindow, nullptr);
    EXPECT_TRUE(r.projectOpened);
    for (auto& m : ui.host.messages) ADD_FAILURE() << "[" << m.title << "] " << m.text;
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], example);
    EXPECT_EQ(s.IntVars[iv::CalcState], 2);
    EXPECT_GT(s.IntVars[iv::PipeCount], 0);
    EXPECT_TRUE(r.mainWindow->menuItem("Fcalc")->isEnabled());
    r.mainWindow->resize(1280, 800);
    QPixmap shot = r.mainWindow->grab();
    EXPECT_TRUE(shot.save(qor::test::screenshotPath("program_example1.png")));
    // F12: the options answered OK, then the summary read and closed.
    std::vector<std::string> shown;
    std::string summary, duty;
    test::ScriptedModalHost modal;
    modal.attach(s);
    modal.otherwise = [&](QDialog& d) {
        shown.push_back(d.objectName().toStdString());
        if (auto* ok = d.findChild<QPushButton*>("cmbOK")) {
            ok->click();
            return;
        }
        if (auto* t = d.findChild<QTextEdit*>("txtDisplay")) summary = t->toPlainText().toStdString();
        if (auto* t = d.findChild<QPlainTextEdit*>("txtDisplay")) summary = t->toPlainText().toStdString();
        if (auto* l = d.findChild<QLabel*>("Label1"); l && d.objectName() == "frmCalcSummary")
            duty = l->text().toStdString();
        d.reject();
    };
    const std::string line10 = s.ProjectLines[hl::WaterSupply];
    r.mainWindow->click("Ccall");
    EXPECT_EQ(s.ProjectLines[hl::WaterSupply], line10); // the pre-run put the supply back
    EXPECT_GT(s.PrelimSourceFlow, 0.0);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "frmCalc"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "frmCalcSummary"), shown.end());
    if (std::getenv("QOR_SHOW_SUMMARY")) std::printf("%s\n", summary.c_str());
    // The figures as the designer reads them. The example balances to its
    // town main, whose curve is in the project: 1250 L/min at 3.1 bar and
    // 1500 L/min at 2.5 bar.
    ASSERT_EQ(summary.rfind("Source Duty: ", 0), 0u) << summary;
    std::istringstream first(summary.substr(13));
    double preFlow = 0, prePressure = 0;
    std::string unit;
    first >> preFlow >> unit >> prePressure;
    EXPECT_DOUBLE_EQ(preFlow, s.PrelimSourceFlow);
    EXPECT_DOUBLE_EQ(prePressure, s.PrelimSourcePressure);
    const double flow = figure(summary, "    Source flow rate: ");
    const double pressure = figure(summary, "     Source pressure: ");
    ASSERT_GT(flow, 1250.0);
    ASSERT_LT(flow, 1500.0);
    EXPECT_NEAR(pressure, 3.1 - 0.6 * (flow - 1250.0) / 250.0, 0.0015); // on the curve
    EXPECT_NEAR(flow, s.FloatVars[fv::SourceFlow], 0.0005);
    EXPECT_NEAR(pressure, s.FloatVars[fv::SourcePressure], 0.0005);
    // Without the supply the system needs less than the main then gives.
    EXPECT_LT(preFlow, flow);
    EXPECT_LT(prePressure, pressure);
    EXPECT_NEAR(figure(summary, "   Sum of head flows: "), flow, 0.01); // no hydrants
    EXPECT_NEAR(figure(summary, "For 30 mins duration: "), flow * 0.03, 0.0015); // tank, m3
    EXPECT_EQ(figure(summary, "Heads under pressure: "), 0);
    EXPECT_EQ(figure(summary, " Heads under density: "), 0);
    EXPECT_GE(figure(summary, "   Min. head density: "), 5.0);
    EXPECT_NEAR(figure(summary, " Density over 4 mrhs: "), figure(summary, " Total flow to heads: ") / 4 / 9.0, 0.0015);
    // The window's heading gives the same duty.
    char heading[80];
    std::snprintf(heading, sizeof heading, "Supply Duty =%8.1f L/min @%8.3f bar", flow, pressure);
    EXPECT_EQ(duty, heading);
    for (auto& m : ui.host.messages) ADD_FAILURE() << "[" << m.title << "] " << m.text;
    EXPECT_EQ(s.IntVars[iv::CalcState], 3);
    EXPECT_GT(s.FloatVars[fv::SourceFlow], 0.0);
    EXPECT_GT(s.FloatVars[fv::SourcePressure], 0.0);
    EXPECT_NE(s.sd[sdv::OperationLabel].find("calculated"), std::string::npos) << s.sd[sdv::OperationLabel];
    r.mainWindow->grab().save(qor::test::screenshotPath("program_example1_calculated.png"));
    // The smallest the window can be made still shows menus, bands and panels.
    r.mainWindow->resize(100, 100);
    QPixmap smallest = r.mainWindow->grab();
    EXPECT_GE(smallest.width() * 15, 7000);
    EXPECT_TRUE(smallest.save(qor::test::screenshotPath("program_example1_minimum.png")));
    // Exit writes the last-state file, once.
    fs::remove(prog / "qorlast.txt");
    test::writeFile(prog / "qorlast.txt", "");
    r.mainWindow->Fexit_Click();
    EXPECT_EQ(s.IntVars[iv::LastStateWritten], 1);
    const std::string last = test::readFile(prog / "qorlast.txt");
    EXPECT_NE(last.find("\r\nCALC=\r\n"), std::string::npos);
    test::writeFile(prog / "qorlast.txt", "");
    r.mainWindow->close();
    EXPECT_EQ(test::readFile(prog / "qorlast.txt"), "");
}

// A project named on the command line that is not there: the reader says so
// (over the splash) and the program starts with no project.
TEST_F(ProgramFixture, AMissingCommandLineProjectIsReported) {
    const std::string missing = docs.str() + "/Nope.QOR";
    test::WitnessedSession s;
    attach(s);
    StartupResult r = runStartup(s, {missing, "/DEV"});
    ASSERT_NE(r.mainWindow, nullptr);
    EXPECT_FALSE(r.projectOpened);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Disk File Error");
    EXPECT_NE(ui.host.messages[0].text.find("File not found"), std::string::npos) << ui.host.messages[0].text;
    EXPECT_EQ(s.IntVars[iv::CalcState], 0);
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], "");
    EXPECT_TRUE(s.DevMode);
}

// A project named on the command line whose check gives a warning: the
// warning and then the check summary come while the start-up splash, which
// stays on top of every window, is still up. Each stands above it, where
// the user sees it, the warning still in the middle of the screen.
TEST_F(ProgramFixture, TheWindowsOfTheStartUpCheckStandAboveTheSplash) {
    const fs::path job = copiedExample("Warned");
    std::string text = test::readFile(job);
    const std::string line = "  30  100  40   1.500 E           1  0   1  9.000";
    const auto at = text.find(line);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, line.size(), "  30  100  40     NaN E           1  0   1  9.000");
    test::writeFile(job, text);
    test::WitnessedSession s;
    attach(s);
    test::ScriptedModalHost modal;
    modal.attach(s);
    auto splash = [] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->objectName() == "frmStartUp" && t->isVisible()) return t;
        return static_cast<QWidget*>(nullptr);
    };
    auto aboveTheSplash = [&](QDialog& d) {
        const QWidget* up = splash();
        ASSERT_NE(up, nullptr) << "the splash is up";
        ASSERT_TRUE(up->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(d.windowFlags() & Qt::WindowStaysOnTopHint) << d.objectName().toStdString();
        EXPECT_TRUE(d.isVisible());
    };
    QPoint warningCentre, screenCentre;
    modal.expect("QORF04", [&](QDialog& d) {
        aboveTheSplash(d);
        warningCentre = winhelp::frameRect(&d).center();
        screenCentre = QApplication::primaryScreen()->availableGeometry().center();
        qobject_cast<QORF04*>(&d)->cbut->click();
    });
    modal.expect("frmCalcSummary", [&](QDialog& d) {
        aboveTheSplash(d);
        d.reject();
    });
    StartupResult r = runStartup(s, {job.string(), "/DEV"});
    ASSERT_NE(r.mainWindow, nullptr);
    EXPECT_TRUE(r.projectOpened);
    EXPECT_EQ(modal.shown, (std::vector<std::string>{"QORF04", "frmCalcSummary"}));
    EXPECT_LE((warningCentre - screenCentre).manhattanLength(), 2);
    EXPECT_EQ(splash(), nullptr) << "gone once the start-up is over";

    // Without the splash the summary is an ordinary window again.
    bool onTop = true;
    modal.expect("frmCalcSummary", [&](QDialog& d) {
        onTop = d.windowFlags() & Qt::WindowStaysOnTopHint;
        d.reject();
    });
    r.mainWindow->showSummaryWindow();
    EXPECT_FALSE(onTop);
    r.mainWindow->close();
}

// A last-state file that cannot be used (random bytes; the shipped file cut
// inside a water supply, which gave a box for each value it lacked; one far
// too large, which was reported as not found) gives one message at start-up
// naming the file and its fault; the program starts with its defaults, and
// Exit writes a valid file in its place, keeping the damaged one beside it.
TEST_F(ProgramFixture, ADamagedLastStateFileIsOneMessageThenTheDefaults) {
    const std::string shipped = test::readFile(prog / "qorlast.txt");
    std::mt19937 random(1102);
    std::string noise(4096, '\0');
    for (char& c : noise) c = char(random() & 0xFF);
    const auto inPump = shipped.find("  4.600,  4.500");
    ASSERT_NE(inPump, std::string::npos);
    // A value of the shipped file replaced inside the supply "Example fire pump".
    auto inFirePump = [&](const std::string& from, const std::string& to) {
        std::string t = shipped;
        const auto at = t.find(from, t.find("PUMP=Example fire pump"));
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? t : t.replace(at, from.size(), to);
    };
    struct Case {
        const char* what;
        std::string bytes; // empty: a sparse file over the limit
        const char* fault;
    } cases[] = {
        {"random bytes", noise, "holds binary data"},
        {"cut inside a supply", shipped.substr(0, inPump + 9),
         "in the middle of the water supply \"Town main - Riverside\"; the file has been cut short"},
        {"too large", "", "larger than 1048576 bytes"},
        // This one stopped the program before any window, at every start.
        {"a supply point beyond any number", inFirePump("4.000", "1e999"),
         "line 48 holds the number 1e999, beyond the range the program keeps (the water supply \"Example fire pump\")"},
        {"a flow below 0", inFirePump("    500", "     -1"), "line 47 holds the flow -1, outside 0 to 99999 L/min"},
        // The curve read one line late ran from 0 L/min at 0 bar, and the
        // calculation and Exit took it.
        {"an empty line after a supply's flows", std::string(shipped).insert(shipped.find("   1750\r\n") + 9, "\r\n"),
         "line 43 holds no value where 8 belong (the water supply \"Town main - Riverside\")"},
    };
    const fs::path file = prog / "qorlast.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(prog / "qorlast.txt.bad");
        if (c.bytes.empty()) {
            test::writeFile(file, "");
            fs::resize_file(file, MaxLastStateFileBytes + 1);
        } else {
            test::writeFile(file, c.bytes);
        }
        startAndExitOnDamagedLastState({file.string(), c.fault});
    }
}

// The last-state file as Exit writes it for the shipped supplies, then a
// supply block put out of shape: a line lost (the empty project line of
// "None", the project line of "Town main - Riverside", the line "PUMP=Example
// fire pump"), that line indented, or the file cut cleanly after line 27, 35
// or 40. Each took stored supplies away without a word (Example1 then
// calculated on demand only), and Exit wrote the file without them. The
// start names the file and the line, and Exit keeps the damaged file aside
// before it writes a new one.
TEST_F(ProgramFixture, ASupplyBlockOutOfShapeIsNamedAndKeptAsideAtExit) {
    const fs::path file = prog / "qorlast.txt";
    std::vector<std::string> lines;
    {
        test::WitnessedSession s;
        attach(s);
        ui.host.clear();
        StartupResult r = runStartup(s, {"/DEV"});
        ASSERT_NE(r.mainWindow, nullptr);
        for (auto& m : ui.host.messages) ADD_FAILURE() << "[" << m.title << "] " << m.text;
        ASSERT_EQ(s.IntVars[iv::WaterSupplyCount], 4);
        r.mainWindow->Fexit_Click();
        r.mainWindow->close();
        const std::string written = test::readFile(file);
        lines = test::crlfLines(written);
    }
    ASSERT_EQ(lines.size(), 55u);
    ASSERT_EQ(lines[35], "PUMP=None");
    ASSERT_EQ(lines[40], "PUMP=Town main - Riverside");
    ASSERT_EQ(lines[45], "PUMP=Example fire pump");
    const auto join = test::crlfText;
    auto without = [&](std::size_t n) { return test::crlfTextWithout(lines, n); };
    auto cutAfter = [&](std::size_t n) { return test::crlfTextOfFirst(lines, n); };
    auto indented = lines;
    indented[45] = " " + indented[45];
    // The first n lines, line 1 counting count.
    auto counting = [&](std::size_t n, const std::string& count) {
        auto l = std::vector<std::string>(lines.begin(), lines.begin() + long(n));
        l[0] = l[0].substr(0, l[0].rfind(',') + 1) + count;
        return join(l);
    };
    // The last supply's project line lost, a "CALC=" block after it.
    auto calcAfterLastSupply = lines;
    calcAfterLastSupply.pop_back();
    calcAfterLastSupply.insert(calcAfterLastSupply.end(), lines.begin() + 27, lines.begin() + 35);
    const struct {
        const char* what;
        std::string bytes;
        const char* fault;
    } cases[] = {
        {"the empty line after the \"PUMP=None\" block lost", without(40),
         "line 40 holds \"PUMP=Town main - Riverside\" where the project of the water supply \"None\" belongs"},
        {"the project line of \"Town main - Riverside\" lost", without(45),
         "line 45 holds \"PUMP=Example fire pump\" where the project of the water supply \"Town main - Riverside\""},
        {"\"PUMP=Example fire pump\" lost", without(46), "line 46 holds \"      0,    500,"},
        {"\"PUMP=Example fire pump\" indented by one blank", join(indented),
         "line 46 holds \" PUMP=Example fire pump\" after the water supply \"Town main - Riverside\""},
        {"cut after line 27", cutAfter(27), "it ends after line 27, where \"CALC=\" belongs"},
        {"cut after line 35", cutAfter(35), "it ends after line 35 with 0 of the 4 supplies line 1 counts"},
        {"cut after line 40", cutAfter(40), "it ends after line 40 with 1 of the 4 supplies line 1 counts"},
        {"cut after line 50", cutAfter(50), "it ends after line 50 with 3 of the 4 supplies line 1 counts"},
        {"4 supplies under a count of 19", counting(55, "19 supplies"),
         "it ends after line 55 with 4 of the 19 supplies line 1 counts"},
        {"2 supplies under a count of 1", counting(45, "1 supply"),
         "line 41 starts water supply 2 where line 1 counts 1 supply; a supply has been added"},
        {"a \"CALC=\" where the last supply's project belongs", join(calcAfterLastSupply),
         "line 55 holds \"CALC=\" where the project of the water supply \"Town main - Meadow Court\" belongs"},
    };
    startAndExitOnEach(cases);
}

// A line of numbers in the shipped last-state file with a value more or
// fewer inside its fields: an empty flow field read as 0 (Example1 then
// calculated without its supply, and Exit wrote 0.000 with nothing kept),
// a stray second value was joined to the first (" 6  9" read as a maximum
// velocity of 69, "  0.000 9" as a pump adjustment of .0009, "0 9" as 9
// printouts), and "1,5" read as 1 printout. The start names the file and
// the line, and Exit keeps the damaged file aside before it writes a new one.
TEST_F(ProgramFixture, ALineOfNumbersWithAValueMoreOrFewerIsNamedAndKeptAsideAtExit) {
    const fs::path file = prog / "qorlast.txt";
    const std::vector<std::string> lines = test::crlfLines(test::readFile(file));
    ASSERT_EQ(lines[3], "0");
    ASSERT_EQ(lines[29], " 6 ");
    ASSERT_EQ(lines[40], "PUMP=Town main - Riverside");
    ASSERT_EQ(lines[42].substr(0, 16), "  4.600,  4.500,");
    ASSERT_EQ(lines[43], "  0.000");
    auto replaced = [&](std::size_t n, const std::string& to) {
        auto l = lines;
        l[n - 1] = to;
        return test::crlfText(l);
    };
    const std::string riverside = " (the water supply \"Town main - Riverside\")";
    const struct {
        const char* what;
        std::string bytes;
        std::string fault;
    } cases[] = {
        {"an empty field in a supply curve", replaced(43, "       ," + lines[42].substr(8)),
         "line 43 holds 7 values where 8 belong" + riverside + "; its field 1 is empty"},
        {"a stray second value after the maximum velocity", replaced(30, " 6  9"),
         "line 30 holds 2 values where 1 belongs (the \"CALC=\" block)"},
        {"a stray second value after a pump adjustment", replaced(44, "  0.000 9"),
         "line 44 holds 2 values where 1 belongs" + riverside},
        {"a stray second value after the printout count", replaced(4, "0 9"), "line 4 holds 2 values where 1 belongs"},
        {"a printout count of 1,5", replaced(4, "1,5"), "line 4 holds 2 values where 1 belongs"},
    };
    startAndExitOnEach(cases);
}

// File > Exit writes the recent-files list in one write of the settings
// store. Killed during Exit, the program left the list cut (File001 only,
// a Count without its entries, an empty store), and the next Exit kept the
// loss. Stopped at any of the store's writes during Exit, as a kill stops
// it, the store now holds the whole list.
TEST_F(ProgramFixture, ExitStoppedAtAnyStoreWriteLeavesTheRecentFilesWhole) {
    const std::vector<std::string> list = {"/jobs/Riverside.QOR", "/jobs/Meadow Court.QOR", "/jobs/Block A.QOR",
                                           "/jobs/Block B.QOR",   "/jobs/Warehouse.QOR",    "/jobs/Depot.QOR"};
    auto store = [] {
        auto a = std::make_unique<CAppSettings>();
        a->setRootKey(HKEY_CURRENT_USER_KEY);
        a->Init("Morvex", "QOR");
        return a;
    };
    auto storedList = [&] {
        auto a = store();
        CMruList m;
        m.Init(a.get(), false);
        m.LoadFromRegistry();
        std::vector<std::string> out;
        for (int k = 1; k <= m.count(); ++k) out.push_back(m.item(k));
        return out;
    };
    // One run ended by File > Exit whose store writes fail from the stop-th
    // on (0: none fails); the count of the store's writes comes back.
    auto exitStoppedAt = [&](int stop) {
        fs::remove(settingsStorePath());
        {
            auto a = store();
            CMruList m;
            m.Init(a.get(), false);
            for (auto p = list.rbegin(); p != list.rend(); ++p) m.AddEntry(*p);
        }
        EXPECT_EQ(storedList(), list);
        test::WitnessedSession s;
        attach(s);
        StartupResult r = runStartup(s, {"/DEV"});
        EXPECT_NE(r.mainWindow, nullptr);
        if (!r.mainWindow) return 0;
        EXPECT_EQ(r.mainWindow->mruList().count(), 6);
        int writes = 0;
        s.hosts.fileFault = [&](FileStep step, const std::string& path, std::size_t) {
            if (fs::path(path).filename() != "settings_store.ini") return 0;
            if (step == FileStep::CreateTemp) ++writes;
            return stop > 0 && writes >= stop ? EIO : 0;
        };
        r.mainWindow->Fexit_Click();
        r.mainWindow->close();
        s.hosts.fileFault = nullptr;
        EXPECT_EQ(storedList(), list);
        return writes;
    };
    const int writes = exitStoppedAt(0);
    ASSERT_GE(writes, 1);
    for (int stop = 1; stop <= writes; ++stop) {
        SCOPED_TRACE("store writes from the " + std::to_string(stop) + ". on fail");
        exitStoppedAt(stop);
    }
}

// A project in a folder whose name begins like the developer switch opens.
TEST_F(ProgramFixture, AProjectInADevelopmentFolderOpens) {
    const fs::path job = copiedExample("Development");
    test::WitnessedSession s;
    attach(s);
    StartupResult r = runStartup(s, {"/DEV", job.string()});
    ASSERT_NE(r.mainWindow, nullptr);
    EXPECT_TRUE(r.projectOpened);
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], job.string());
    EXPECT_EQ(s.IntVars[iv::CalcState], 2);
    for (auto& m : ui.host.messages) ADD_FAILURE() << "[" << m.title << "] " << m.text;
}

// A machine without a printer of its own still has the program's PDF
// printer: the calculation printout reaches its options window.
TEST_F(ProgramFixture, WithNoInstalledPrinterThePrintoutStillOffersThePdfPrinter) {
    test::RecordingPrintHost printer;
    printer.installed.clear();
    printer.defaultName.clear();
    test::WitnessedSession s;
    attach(s);
    s.hosts.print = &printer;
    StartupResult r = runStartup(s, {prog.str() + "/Examples/Example1.QOR", "/DEV"});
    ASSERT_NE(r.mainWindow, nullptr);
    ASSERT_TRUE(r.projectOpened);
    EXPECT_TRUE(s.HavePrinter);
    std::vector<std::string> shown;
    test::ScriptedModalHost modal;
    modal.attach(s);
    modal.otherwise = [&](QDialog& d) {
        shown.push_back(d.objectName().toStdString());
        if (auto* ok = d.findChild<QPushButton*>("cmbOK")) {
            ok->click();
            return;
        }
        d.reject();
    };
    r.mainWindow->click("Ccall");
    ASSERT_EQ(s.IntVars[iv::CalcState], 3);
    ui.host.clear();
    shown.clear();
    r.mainWindow->click("Fprint");
    for (auto& m : ui.host.messages) ADD_FAILURE() << "[" << m.title << "] " << m.text;
    EXPECT_EQ(shown, std::vector<std::string>{"QORF12"});
    r.mainWindow->close();
}

// Wizards > Quick Grid on a changed project whose save fails: the failure is
// reported and the estimator does not open, so its OK cannot replace the
// unsaved project. Declining the save still opens it.
TEST_F(ProgramFixture, QuickGridKeepsAChangedProjectWhoseSaveFails) {
    const fs::path job = copiedExample("Jobs");
    test::WitnessedSession s;
    attach(s);
    StartupResult r = runStartup(s, {job.string(), "/DEV"});
    ASSERT_NE(r.mainWindow, nullptr);
    ASSERT_TRUE(r.projectOpened);
    std::vector<std::string> shown;
    test::ScriptedModalHost modal;
    modal.attach(s);
    modal.otherwise = [&](QDialog& d) {
        shown.push_back(d.objectName().toStdString());
        d.reject();
    };
    s.IntVars[iv::DataChanged] = 1;
    const int pipes = s.IntVars[iv::PipeCount];
    // The project's folder has gone, so saving it fails.
    fs::remove_all(docs / "Jobs");
    ui.host.clear();
    ui.host.allowUnscripted = true;
    ui.host.replies = {MsgReply::Yes, MsgReply::Cancel, MsgReply::Cancel, MsgReply::Cancel};
    r.mainWindow->click("Fquic");
    ASSERT_GE(ui.host.messages.size(), 2u); // the question, then the failure
    EXPECT_EQ(ui.host.messages[0].title, "Save QOR Project Data");
    EXPECT_TRUE(shown.empty()) << shown.front();
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], job.string());
    EXPECT_EQ(s.IntVars[iv::DataChanged], 1);
    EXPECT_EQ(s.IntVars[iv::PipeCount], pipes);

    ui.host.clear();
    ui.host.allowUnscripted = true;
    ui.host.replies = {MsgReply::No};
    r.mainWindow->click("Fquic");
    EXPECT_EQ(shown, std::vector<std::string>{"QORF13"});
    EXPECT_EQ(s.IntVars[iv::DataChanged], 1); // cancelled: the project stays
    modal.otherwise = nullptr;
    s.IntVars[iv::DataChanged] = 0;
    r.mainWindow->close();
}

// Open hides Quick Grid from the Wizards menu while the opened file is the
// project; a new project brings it back.
TEST_F(ProgramFixture, QuickGridIsBackInTheWizardsMenuAfterNew) {
    test::WitnessedSession s;
    attach(s);
    StartupResult r = runStartup(s, {prog.str() + "/Examples/Example1.QOR", "/DEV"});
    ASSERT_NE(r.mainWindow, nullptr);
    QAction* quick = r.mainWindow->menuItem("Fquic");
    ASSERT_NE(quick, nullptr);
    EXPECT_TRUE(quick->isVisible());
    r.mainWindow->openFileDialog = [&](const SaveDialogSettings&) { return prog.str() + "/Examples/Example2.QOR"; };
    r.mainWindow->click("Fopen");
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], prog.str() + "/Examples/Example2.QOR");
    EXPECT_FALSE(quick->isVisible());
    std::vector<std::string> shown;
    test::ScriptedModalHost modal;
    modal.attach(s);
    modal.otherwise = [&](QDialog& d) {
        shown.push_back(d.objectName().toStdString());
        d.reject();
    };
    r.mainWindow->click("Fnew");
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], "[Untitled]");
    EXPECT_TRUE(quick->isVisible());
    // The untitled project's save dialog cancelled, and its loss accepted.
    struct Cancelled final : SaveFileDialog {
        std::string showSaveAs(const SaveDialogSettings&) override { return {}; }
    } cancelled;
    s.hosts.saveDialog = &cancelled;
    ui.host.replies = {MsgReply::Yes};
    r.mainWindow->click("Fquic");
    EXPECT_NE(std::find(shown.begin(), shown.end(), "QORF13"), shown.end());
    modal.otherwise = nullptr;
    s.IntVars[iv::DataChanged] = 0;
    r.mainWindow->close();
}

// The tests' program folders take nothing a user added or changed in
// build/bin: company details and web addresses in QOR_install.ini, a
// QOR_config.ini, edited shipped files, files of their own, the last state,
// logs and copies. The build's archives and passwords come along.
TEST(ShippedProgramFolder, TakesTheBuildsFilesAndNothingOfTheUsers) {
    const fs::path source = QOR_SOURCE_DIR;
    test::TempDir bin, to;
    const std::string passwords = "[DesignAuth]\r\nPassword=AB123CD\r\nResPassword=ABCDEFGH12\r\n"
                                  "AlternativeDesignAuth=0\r\n[SelfTest]\r\nPassword=s3lf-test\r\n";
    test::writeFile(bin / "QOR_install.ini", "[Company]\r\nName=Acme Sprinklers\r\nUserNumber=U-17\r\n" + passwords +
                                                 "[Web]\r\nWebSite=https://acme.example/\r\n");
    for (const char* archive : {"DesignAuth_v2.dat", "ResDesignAuth.dat", "QOR_TEST_DATA_V2.dat", "Examples.zip"})
        test::writeFile(bin / archive, std::string("packed ") + archive);
    const char* users[] = {"Library/user.hcl", "pipedata/STD_PIPE.PDT", "Examples/Example1.QOR", "qorlast.txt",
                           "qorlast.dat"};
    for (const char* f : users) {
        fs::create_directories((bin / f).parent_path());
        test::writeFile(bin / f, "changed by the user\r\n");
    }
    for (const char* f : {"QOR_config.ini", "pipedata/MINE.PDT", "Library/mine.hcl", "Examples/Job.QOR",
                          "tmp/Job.QOR", "QOR_error.log", "qorlast.txt.bad"}) {
        fs::create_directories((bin / f).parent_path());
        test::writeFile(bin / f, "the user's\r\n");
    }

    test::copyShippedProgramFolder(to.path(), bin.path(), source);

    EXPECT_EQ(test::readFile(to / "QOR_install.ini"), passwords);
    for (const char* archive : {"DesignAuth_v2.dat", "ResDesignAuth.dat", "QOR_TEST_DATA_V2.dat", "Examples.zip"})
        EXPECT_EQ(test::readFile(to / archive), std::string("packed ") + archive);
    const std::pair<const char*, const char*> shipped[] = {
        {"Library/user.hcl", "data/program/Library/user.hcl"},
        {"pipedata/STD_PIPE.PDT", "data/program/pipedata/STD_PIPE.PDT"},
        {"Examples/Example1.QOR", "data/examples/Example1.QOR"},
        {"qorlast.txt", "data/firstrun/qorlast.txt"},
        {"qorlast.dat", "data/firstrun/qorlast.txt"},
    };
    for (const auto& [placed, from] : shipped) EXPECT_EQ(test::readFile(to / placed), test::readFile(source / from)) << placed;
    std::vector<std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(to.path()))
        if (e.is_regular_file()) all.push_back(fs::relative(e.path(), to.path()).generic_string());
    std::vector<std::string> want = {"QOR_install.ini", "DesignAuth_v2.dat", "ResDesignAuth.dat", "QOR_TEST_DATA_V2.dat",
                                     "Examples.zip", "qorlast.txt", "qorlast.dat"};
    for (const auto& e : fs::recursive_directory_iterator(source / "data" / "program"))
        if (e.is_regular_file()) want.push_back(fs::relative(e.path(), source / "data" / "program").generic_string());
    for (const auto& e : fs::directory_iterator(source / "data" / "examples"))
        if (e.path().extension() == ".QOR") want.push_back("Examples/" + e.path().filename().string());
    std::sort(all.begin(), all.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(all, want);
}
