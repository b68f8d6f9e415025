// frmCalcSummary: the four variants and their buttons, the duty on the
// clipboard, the results log beside the project, print, the optimiser
// button, and the modal and modeless showings.
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "calculation/summary_actions.h"
#include "core/format.h"
#include "support/user_locale.h"
#include "calculation/ui/frm_calc_summary.h"
#include "calcwin_support.h"
#include "core/ini_file.h"
#include "platform/errors.h"
#include "platform/file_write.h"
#include "support/header_lines_in.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

// Sends a real left-button press and release through QTest, so each button's handler runs as it
// would from the mouse rather than through a direct slot call.
void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

// Every value here is chosen so the tests can compare exact strings. The CRLF texts come back with
// plain line breaks in the text box. The flow 95.26 shows as 95.3 and the pressure 2.5 as 2.500 on
// the clipboard and in the log. The header lines feed print and the CSV row. Supply 1 with no
// unsized pipes is the one case the table below shows with Optimise offered.
std::unique_ptr<WitnessedSession> summarySession(int calcState, int summaryKind) {
    auto s = newCalcSession();
    s->IntVars[iv::CalcState] = calcState;
    s->IntVars[iv::SummaryKind] = summaryKind;
    s->sd[sdv::ProjectFilePath] = "/projects/JOB1.QOR";
    s->sd[sdv::CheckSummaryTitle] = "Check title";
    s->sd[sdv::CheckSummaryText] = "check line 1\r\ncheck line 2\r\n";
    s->sd[sdv::CalcSummaryTitle] = "Source Duty =    95.3 L/min @   2.500 bar";
    s->sd[sdv::CalcSummaryText] = "calc line 1\r\n";
    qor::test::setHeader(*s, hl::ProjectName, "Warehouse");
    qor::test::setHeader(*s, hl::Address, "1 Dock Road");
    qor::test::setHeader(*s, hl::AreaReference, "REF001");
    qor::test::setHeader(*s, hl::Comments, "Issued for tender");
    s->FloatVars[fv::SourceFlow] = 95.26;
    s->FloatVars[fv::SourcePressure] = 2.5;
    s->IntVars[iv::OperatingHeadCount] = 3;
    s->IntVars[iv::SelectedWaterSupply] = 1;
    return s;
}

// The six buttons that differ between variants; OK is left out because every case expects it
// shown.
struct Buttons {
    bool clip, csv, csvSettings, print, save, optimise;
};

// Uses isHidden rather than isVisible because the window in the variant test is never shown, and
// isVisible reports false for every child of an unshown window.
Buttons visibleButtons(const frmCalcSummary& w) {
    return {!w.cmdClip->isHidden(),  !w.cmdCopyToCSV->isHidden(), !w.cmdCSVconfiger->isHidden(),
            !w.cmdPrint->isHidden(), !w.cmdSaveData->isHidden(),  !w.cmdOptimise->isHidden()};
}

// Each case builds a fresh app, session and window, loads it without showing it, and compares the
// buttons, caption, heading and text against the variant its state and kind select.
TEST(CalcwinSummary, TheFourVariantsAndTheirButtons) {
    // state and kind go into CalcState and SummaryKind; supply, unsized and recheck go into the
    // water supply, unsized pipe and re-check registers read by Form_Load.
    struct Case {
        const char* name;
        int state, kind;
        bool localPrinter;
        int supply, unsized, recheck;
        bool check; // the check summary is shown
        Buttons expected;
    };
    // From the table: state 2 kind 0 (A) shows the check summary with Print only. State 3 kind 0
    // (B) shows everything, but loses Optimise with supply 2 or with unsized pipes, and loses
    // Print with a local printer. State 1 kind 1 (C) shows Print and Save unless a re-check is
    // needed. State 3 kind 2 (D) is B without Optimise. A local printer leaves Print in A.
    const Case cases[] = {
        {"A", 2, 0, true, 1, 0, 0, true, {false, false, false, true, false, false}},
        {"B", 3, 0, false, 1, 0, 0, false, {true, true, true, true, true, true}},
        {"B second supply", 3, 0, false, 2, 0, 0, false, {true, true, true, true, true, false}},
        {"B unsized pipes", 3, 0, false, 0, 2, 0, false, {true, true, true, true, true, false}},
        {"B local printer", 3, 0, true, 1, 0, 0, false, {true, true, true, false, true, true}},
        {"C", 1, 1, false, 1, 0, 0, true, {false, false, false, true, true, false}},
        {"C re-check needed", 1, 1, false, 1, 0, 1, true, {false, false, false, true, false, false}},
        {"D", 3, 2, false, 1, 0, 0, false, {true, true, true, true, true, false}},
    };
    for (const Case& c : cases) {
        CalcWinApp app;
        auto s = summarySession(c.state, c.kind);
        app.attach(*s);
        // These overrides go in after the app is attached and before the window is built, so
        // Form_Load reads them rather than summarySession's defaults.
        s->LocalPrinterOn = c.localPrinter;
        s->IntVars[iv::SelectedWaterSupply] = c.supply;
        s->IntVars[iv::UnsizedPipeCount] = c.unsized;
        s->IntVars[iv::RecheckNeeded] = c.recheck;
        frmCalcSummary w(*s);
        w.Form_Load();
        const Buttons b = visibleButtons(w);
        EXPECT_EQ(b.clip, c.expected.clip) << c.name;
        EXPECT_EQ(b.csv, c.expected.csv) << c.name;
        EXPECT_EQ(b.csvSettings, c.expected.csvSettings) << c.name;
        EXPECT_EQ(b.print, c.expected.print) << c.name;
        EXPECT_EQ(b.save, c.expected.save) << c.name;
        EXPECT_EQ(b.optimise, c.expected.optimise) << c.name;
        EXPECT_FALSE(w.cmdOK->isHidden());
        if (c.check) {
            EXPECT_EQ(w.windowTitle(), "CHECK SUMMARY FOR /projects/JOB1.QOR") << c.name;
            EXPECT_EQ(w.Label1->text(), "Check title");
            // The CRLF pairs of the stored text show up as single line breaks in the plain-text
            // box.
            EXPECT_EQ(w.txtDisplay->toPlainText(), "check line 1\ncheck line 2\n");
        } else {
            EXPECT_EQ(w.windowTitle(), "CALCULATIONS SUMMARY FOR /projects/JOB1.QOR") << c.name;
            EXPECT_EQ(w.Label1->text(), "Source Duty =    95.3 L/min @   2.500 bar");
            EXPECT_EQ(w.txtDisplay->toPlainText(), "calc line 1\n");
        }
        // Status slot 1 carries the same prompt in every variant.
        EXPECT_EQ(app.status[1], "Click on 'OK' to proceed or 'Print' if required now");
        // Loading any variant asks the main window for the delimiter and then for the report
        // export, in that order; the filter in CalcWinApp::events hides other logged calls.
        EXPECT_EQ(app.events(), (std::vector<std::string>{"delimiter|", "exportReport|"})) << "export files regenerated";
    }
    // Neither a check nor a run to show: the window as designed.
    CalcWinApp app;
    auto s = summarySession(1, 0);
    app.attach(*s);
    frmCalcSummary w(*s);
    w.Form_Load();
    EXPECT_EQ(w.windowTitle(), "Check/Calc Summary ");
    EXPECT_EQ(w.txtDisplay->toPlainText(), "");
}

TEST(CalcwinSummary, ClipboardHoldsTheDutyInTheUsersNumberForm) {
    CalcWinApp app;
    auto s = summarySession(3, 0);
    app.attach(*s);
    frmCalcSummary w(*s);
    w.Form_Load();
    w.show();
    // The user's number form is Qt's regional one, whatever the C library's.
    for (const char* cLocale : {"C", CommaLocale}) {
        ScopedUserLocale pinned(cLocale, QLocale(QLocale::English, QLocale::UnitedKingdom));
        click(w.cmdClip);
        // The padding of the summary title ("   95.3", "   2.500") is dropped from the clipboard
        // text, and the same text becomes the button's tooltip.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "95.3 L/min @ 2.500 bar") << cLocale;
        EXPECT_EQ(w.cmdClip->toolTip(), "95.3 L/min @ 2.500 bar") << cLocale;
    }
    {
        // With this pin the expected text uses a decimal comma, and 1234.25 to one place gives
        // 1234,3 with no thousands separator.
        ScopedUserLocale pinned(CommaLocale);
        s->FloatVars[fv::SourceFlow] = 1234.25;
        click(w.cmdClip);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "1234,3 L/min @ 2,500 bar") << "no digit grouping";
    }
    // A value that rounds to zero loses its minus sign, and -12.25 becomes -12.3, so a half is
    // rounded away from zero here.
    EXPECT_EQ(formatLocalFixed(-0.04, 1), "0.0");
    EXPECT_EQ(formatLocalFixed(-12.25, 1), "-12.3");
}

// A calculated project "JOB1.QOR" in a folder of its own, its summary
// window shown, for the results log written beside it.
struct ResultsLogWindow {
    // The members are built in declaration order, so the UI host, settings folder, locale and
    // folders exist before the session and window that use them.
    ScopedScriptedUi ui;
    ScopedSettingsFolder settings;
    // Pinning the point form keeps the logged numbers as 95.3 and 2.500 whatever the machine's
    // settings.
    ScopedUserLocale pinned{"C", QLocale(QLocale::English, QLocale::UnitedKingdom)};
    CalcWinApp app;
    TempDir dir;
    TempDir program; // where a named setting is logged
    // State 3 with kind 0 is variant B, so Copy to CSV is offered.
    std::unique_ptr<WitnessedSession> s = summarySession(3, 0);
    // Declared last, so it is destroyed first, before the session it was built on.
    std::unique_ptr<frmCalcSummary> window;
    // The hosts are attached and the project path moved into the temporary folder before the
    // window is built, so its Form_Load sees them and the log lands in that folder as JOB1.CSV.
    ResultsLogWindow() {
        s->ProgramFolder = program.str();
        ui.attach(*s);
        app.attach(*s);
        s->sd[sdv::ProjectFilePath] = (dir / "JOB1.QOR").string();
        window = std::make_unique<frmCalcSummary>(*s);
        window->Form_Load();
        window->show();
    }
};

TEST(CalcwinSummary, TheResultsLogIsCreatedThenAppendedInPrintZones) {
    ResultsLogWindow f;
    auto& ui = f.ui;
    auto& dir = f.dir;
    auto& s = f.s;
    auto& w = *f.window;

    // The default row is comma-separated, unquoted and padded so each field after the first starts
    // a 14-character zone (1-based columns 15, 29 and 43), ending in CRLF.
    const std::string line = "REF001,       95.3,         2.500,        Issued for tender\r\n";
    ASSERT_EQ(line.find("95.3"), 14u);  // column 15
    ASSERT_EQ(line.find("2.500"), 28u); // column 29
    ASSERT_EQ(line.find("Issued"), 42u); // column 43
    // No log exists yet, so this click creates it.
    click(w.cmdCopyToCSV);
    EXPECT_EQ(readFile(dir / "JOB1.CSV"), line) << "the first click creates the log";
    click(w.cmdCopyToCSV);
    EXPECT_EQ(readFile(dir / "JOB1.CSV"), line + line) << "later clicks append, never a header";

    // Quoting on with a semicolon, read at every click.
    SaveIniSetting(*s, "CalcCSV", "Deliniter", ";");
    SaveIniSetting(*s, "CalcCSV", "Quotes", "1");
    // With quotes on, the zone padding is dropped and each field follows its delimiter directly.
    click(w.cmdCopyToCSV);
    // Quoted fields follow their delimiters at once (a quote opens a field
    // only as its first letter) and a quote inside a field is doubled.
    qor::test::storeAsRead(*s, hl::AreaReference, "Area \"B\"; east");
    click(w.cmdCopyToCSV);
    const std::string quoted = "\"REF001\";\"95.3\";\"2.500\";\"Issued for tender\"\r\n"
                               "\"Area \"\"B\"\"; east\";\"95.3\";\"2.500\";\"Issued for tender\"\r\n";
    EXPECT_EQ(readFile(dir / "JOB1.CSV"), line + line + quoted);
    // A valid setting gives no message box.
    EXPECT_TRUE(ui.host.messages.empty());

    // A Quotes value that is no Boolean (a number with more after it, or
    // with a decimal comma, is none either) is named with its key and file,
    // once a run, and the line is logged without quotes, as by default.
    qor::test::setHeader(*s, hl::AreaReference, "REF001");
    // The semicolon still applies while Quotes falls back to off, so the zone padding comes back.
    const std::string plain = "REF001;       95.3;         2.500;        Issued for tender\r\n";
    std::string logged = line + line + quoted;
    // "1x" and "1,0" are rejected just like a word: only a whole Boolean value is accepted.
    for (const char* quotes : {"maybe", "1x", "1,0"}) {
        SCOPED_TRACE(quotes);
        ui.host.clear();
        // Clearing the record of reported files lets the warning show once more for the next
        // value.
        s->logRun.reportedFiles.clear(); // as in a new run
        SaveIniSetting(*s, "CalcCSV", "Quotes", quotes);
        // Two clicks, but only one message, because a setting already reported in this run is not
        // named again.
        click(w.cmdCopyToCSV);
        click(w.cmdCopyToCSV);
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].text, "Type mismatch: the setting [CalcCSV] Quotes in " + iniSettingsPath() +
                                                " holds \"" + quotes +
                                                "\"; the default False is used\nin QOR.frmCalcSummary.cmdCopyToCSV_Click "
                                                "at line 1");
        // Each rejected setting still logs both rows, unquoted.
        logged += plain + plain;
        EXPECT_EQ(readFile(dir / "JOB1.CSV"), logged);
    }
}

// A click whose append fails leaves the log as it was and names it with the
// cause: a full disk, a read-only log (also for the superuser), a folder that
// takes no new file, a log kept through a link on a share that is not mounted. The next click then writes
// a whole line of its own after the last one, also after a last line that
// had lost its line break.
TEST(CalcwinSummary, AnAppendThatFailsLeavesTheResultsLogAsItWas) {
    ResultsLogWindow f;
    auto& ui = f.ui;
    auto& dir = f.dir;
    auto& s = f.s;
    auto& w = *f.window;
    const std::filesystem::path log = dir / "JOB1.CSV";
    // The last line of the old log has no line break, which the final successful click has to
    // complete.
    const std::string old = "REF000,       90.0,         2.000,        first\r\nREF000,       91.0";
    const std::string line = "REF001,       95.3,         2.500,        Issued for tender\r\n";
    // Sorted names in the project folder, compared before and after each click to show that no
    // temporary file is left behind.
    auto names = [&] {
        std::vector<std::string> n;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    };

    // arrange sets up the failure, restore undoes it before the next case, and cause is the text
    // expected after the log's path.
    struct Case {
        const char* name;
        std::function<void()> arrange, restore;
        std::string cause;
    };
    const Case cases[] = {
        {"full disk",
         [&] {
             // The hook gets each file step with its path and size, and a nonzero errno fails that
             // step. Here only the write fails with ENOSPC; every other step gets 0.
             s->hosts.fileFault = [](FileStep step, const std::string&, std::size_t) {
                 return step == FileStep::Write ? ENOSPC : 0;
             };
         },
         [&] { s->hosts.fileFault = nullptr; }, "Disk full"},
        {"read-only log", [&] { std::filesystem::permissions(log, std::filesystem::perms::owner_read); },
         [&] { std::filesystem::permissions(log, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write); },
         "Path/File access error"},
        {"read-only folder",
         [&] {
             // The append goes through a temporary file in the log's folder. Failing its creation
             // with EACCES is reported as the folder, not the log.
             s->hosts.fileFault = [](FileStep step, const std::string&, std::size_t) {
                 return step == FileStep::CreateTemp ? EACCES : 0;
             };
         },
         [&] { s->hosts.fileFault = nullptr; }, "the folder " + dir.str() + " cannot be written"},
        {"link to a share not mounted",
         [&] {
             // The real log is moved aside and its name becomes a link into a "share" subfolder
             // that does not exist, so opening through it fails with "Path not found".
             std::filesystem::rename(log, dir / "kept.CSV");
             std::filesystem::create_symlink(dir / "share" / "JOB1.CSV", log);
         },
         [&] {
             // Removes the dangling link and puts the kept log back under its own name.
             std::filesystem::remove(log);
             std::filesystem::rename(dir / "kept.CSV", log);
         },
         "Path not found"},
    };
    // The log is written once for all cases, so each case must leave it unchanged and each restore
    // must make it writable again.
    writeFile(log, old);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        const auto before = names();
        ui.host.clear();
        click(w.cmdCopyToCSV);
        EXPECT_EQ(ui.host.messages.size(), 1u);
        // Guarded so a missing message fails the count check above instead of indexing an empty
        // list.
        const std::string text = ui.host.messages.empty() ? "" : ui.host.messages[0].text;
        // rfind with position 0 can only match at the start, so this checks that the text begins
        // with the path and the cause.
        EXPECT_EQ(text.rfind("The results log could not be written to " + log.string() + ": " + c.cause, 0), 0u)
            << text;
        EXPECT_NE(text.find("\nin QOR.frmCalcSummary.cmdCopyToCSV_Click at line 1"), std::string::npos) << text;
        EXPECT_EQ(names(), before) << "no temporary file stays";
        // In the link case the log's path is the link itself, so the check is that nothing was
        // created at the target.
        if (std::filesystem::is_symlink(log)) {
            EXPECT_FALSE(std::filesystem::exists(dir / "share")) << "nothing is written where the link points";
        } else {
            EXPECT_EQ(readFile(log), old);
        }
        c.restore();
    }
    ui.host.clear();
    click(w.cmdCopyToCSV);
    EXPECT_TRUE(ui.host.messages.empty());
    // The first successful append ends the old unterminated line with CRLF and then writes its own
    // row.
    EXPECT_EQ(readFile(log), old + "\r\n" + line);
}

// The new line always starts a row of its own, and no blank row comes
// before it, whatever ends the log's last line.
TEST(CalcwinSummary, TheNextLineFollowsWhateverEndsTheLastOneWithoutABlankRow) {
    // Each case rewrites the log, so nothing carries over between endings.
    ResultsLogWindow f;
    const std::filesystem::path log = f.dir / "JOB1.CSV";
    const std::string first = "REF000,       90.0,         2.000,        first";
    const std::string line = "REF001,       95.3,         2.500,        Issued for tender\r\n";
    // An empty ending gets a full CRLF, and a lone CR gets the LF that completes it. Logs ending
    // in CRLF or a bare LF get nothing added, so a bare LF stays as it was.
    const struct {
        const char* ending;
        std::string written;
    } cases[] = {
        {"\r\n", first + "\r\n" + line},
        {"", first + "\r\n" + line},
        {"\r", first + "\r\n" + line},
        {"\n", first + "\n" + line},
    };
    for (const auto& c : cases) {
        // PrintToString shows the ending with its escapes, so "\r" and "\n" can be told apart in a
        // failure.
        SCOPED_TRACE(::testing::PrintToString(std::string(c.ending)));
        writeFile(log, first + c.ending);
        click(f.window->cmdCopyToCSV);
        EXPECT_TRUE(f.ui.host.messages.empty());
        EXPECT_EQ(readFile(log), c.written);
    }
}

// Reports > Calculations summary on a project not calculated since it was
// read or changed: Log to CSV is offered, but there is no duty to log. It
// appends nothing and says why; once calculated, it appends the duty.
TEST(CalcwinSummary, NoResultIsLoggedBeforeACalculation) {
    const std::string line = "REF001,       95.3,         2.500,        Issued for tender\r\n";
    // Kind 2 is variant D, which offers Copy to CSV in every state. Only state 3 counts as
    // calculated.
    for (int state : {1, 2, 3}) {
        SCOPED_TRACE(state);
        ScopedScriptedUi ui;
        ScopedSettingsFolder settings;
        ScopedUserLocale pinned{"C", QLocale(QLocale::English, QLocale::UnitedKingdom)};
        CalcWinApp app;
        TempDir dir;
        auto s = summarySession(state, 2);
        ui.attach(*s);
        app.attach(*s);
        s->sd[sdv::ProjectFilePath] = (dir / "JOB1.QOR").string();
        frmCalcSummary w(*s);
        w.Form_Load();
        w.show();
        ASSERT_FALSE(w.cmdCopyToCSV->isHidden());
        click(w.cmdCopyToCSV);
        // The calculated state creates the log with the one zoned row and shows no box.
        if (state == 3) {
            EXPECT_TRUE(ui.host.messages.empty());
            EXPECT_EQ(readFile(dir / "JOB1.CSV"), line);
            continue;
        }
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].title, "Copy to CSV file");
        EXPECT_NE(ui.host.messages[0].text.find("has not been calculated"), std::string::npos)
            << ui.host.messages[0].text;
        // The refusal happens before any file is touched, so not even an empty log is created.
        EXPECT_FALSE(std::filesystem::exists(dir / "JOB1.CSV")) << "nothing appended";
    }
}

TEST(CalcwinSummary, AnUntitledProjectHasNoResultsLog) {
    ScopedScriptedUi ui;
    ScopedSettingsFolder settings;
    CalcWinApp app;
    TempDir dir;
    auto s = summarySession(3, 0);
    ui.attach(*s);
    app.attach(*s);
    // The placeholder name has no folder to put a log beside.
    s->sd[sdv::ProjectFilePath] = "[Untitled]";
    frmCalcSummary w(*s);
    w.Form_Load();
    w.show();
    const auto cwd = std::filesystem::current_path();
    // The working folder is switched to the empty temporary one, so a log written under a relative
    // name would show up there. It is restored right after the click, before any assertion can end
    // the test.
    std::filesystem::current_path(dir.path());
    click(w.cmdCopyToCSV);
    std::filesystem::current_path(cwd);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Copy to CSV file");
    // The folder stays empty, so no relative JOB1.CSV or similar was written.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no log written anywhere";
}

TEST(CalcwinSummary, PrintFollowsTheSummaryShown) {
    struct Case {
        int state, kind;
        std::string expected;
    };
    // The check-summary variants (A, C) print the check text under "Check summary for " with the
    // joined header lines and reference. D prints the calculation text with the duty title at the
    // end. B hands printing to the main window's full report instead.
    const Case cases[] = {
        {2, 0, "printSummary|check line 1\r\ncheck line 2\r\n|Check summary for |Warehouse 1 Dock Road|REF001|"},
        {1, 1, "printSummary|check line 1\r\ncheck line 2\r\n|Check summary for |Warehouse 1 Dock Road|REF001|"},
        {3, 2, "printSummary|calc line 1\r\n|Calculations summary for |Warehouse 1 Dock Road|REF001|"
               "Source Duty =    95.3 L/min @   2.500 bar"},
        {3, 0, "fullReport"},
    };
    for (const Case& c : cases) {
        CalcWinApp app;
        auto s = summarySession(c.state, c.kind);
        app.attach(*s);
        frmCalcSummary w(*s);
        w.Form_Load();
        w.show();
        // Clears the delimiter and export entries left by Form_Load, so only the print request
        // remains.
        app.log.clear();
        click(w.cmdPrint);
        EXPECT_EQ(app.events(), std::vector<std::string>{c.expected}) << c.state << " " << c.kind;
    }
}

// The summary window is modeless: an error inside the optimiser it opens
// (a run or a change of sizes failing) is reported in the standard form and
// the summary goes on, instead of the error reaching the program's loop.
TEST(CalcwinSummary, AnErrorInsideTheOptimiserIsReportedAndTheSummaryGoesOn) {
    CalcWinApp app;
    auto s = summarySession(3, 0);
    app.attach(*s);
    ScopedScriptedUi ui;
    ui.attach(*s);
    // The error box is not scripted in advance, so unscripted boxes are allowed and recorded.
    ui.host.allowUnscripted = true;
    frmCalcSummary w(*s);
    ScriptedModalHost modal;
    modal.attach(*s);
    // Showing QORF32 throws inside the modal run, as a failing run inside the optimiser would.
    modal.expect("QORF32", [](QDialog&) { throw QorError(6, "QOR", "Overflow"); });
    w.Form_Load();
    w.show();
    // The click's handler catches the error itself, so nothing propagates out of the mouse event.
    EXPECT_NO_THROW(click(w.cmdOptimise));
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, "Overflow\nin QOR.frmCalcSummary.cmdOptimise_Click at line 1");
    EXPECT_TRUE(w.isVisible());
    click(w.cmdOK);
    EXPECT_FALSE(w.isVisible());
}

TEST(CalcwinSummary, OkCloseBoxCsvSettingsAndOptimise) {
    CalcWinApp app;
    auto s = summarySession(3, 0);
    app.attach(*s);
    // Left at 7 on purpose: the driver checks that the Optimise button resets the row to 0 before
    // opening the optimiser.
    s->IntVars[iv::OptimiserRow] = 7;
    frmCalcSummary w(*s);
    ScriptedModalHost modal;
    modal.attach(*s);
    modal.expect("QORF32", [&](QDialog& d) {
        EXPECT_EQ(s->IntVars[iv::OptimiserRow], 0);
        // The optimiser is parented to the summary window.
        EXPECT_EQ(d.parentWidget(), &w);
        // Rejecting closes the optimiser as Cancel does, with no moves.
        d.reject();
    });
    w.Form_Load();
    w.show();
    click(w.cmdOptimise);
    EXPECT_EQ(modal.shown, std::vector<std::string>{"QORF32"});
    click(w.cmdCSVconfiger);
    ASSERT_FALSE(app.events().empty());
    EXPECT_EQ(app.events().back(), "csvSettings");
    click(w.cmdOK);
    EXPECT_FALSE(w.isVisible());
    // Closing through OK unloads the window, which puts the editor back into view mode once.
    EXPECT_EQ(app.viewModes, 1) << "unloading returns the editor to view mode";

    frmCalcSummary other(*s);
    other.Form_Load();
    other.show();
    // The close box unloads too, so the count rises to 2.
    other.close();
    EXPECT_EQ(app.viewModes, 2);
}

TEST(CalcwinSummary, ModelessShowingsShareOneWindowAndAModalOneReplacesIt) {
    CalcWinApp app;
    ScopedCalcWindows windows;
    auto s = summarySession(3, 2);
    app.attach(*s);
    windows.attach(*s);
    // The second modeless call with the same session reuses the open window rather than opening
    // another.
    showCalcSummary(*s, nullptr, false);
    showCalcSummary(*s, nullptr, false);
    int open = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "frmCalcSummary" && top->isVisible()) ++open;
    EXPECT_EQ(open, 1);

    // Kind 0 turns the window into variant B. The modal call below must load it again rather than
    // reuse the modeless one.
    s->IntVars[iv::SummaryKind] = 0;
    windows.expect("frmCalcSummary", [&](QDialog& d) {
        auto& w = static_cast<frmCalcSummary&>(d);
        EXPECT_TRUE(w.isModal());
        EXPECT_EQ(w.txtDisplay->toPlainText(), "calc line 1\n");
        EXPECT_FALSE(w.cmdOptimise->isHidden()) << "variant B, loaded afresh";
        click(w.cmdOK);
    });
    // The modal call returns after the driver clicks OK. Deferred deletions are then delivered so
    // windows closed with deleteLater are gone before the scan.
    showCalcSummary(*s, nullptr, true);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->objectName() == "frmCalcSummary" && top->isVisible());
}

// Two sessions in one process: each keeps its own summary window, and a
// modal window of one runs through that session's modal host alone.
TEST(CalcwinSummary, TwoSessionsKeepTheirOwnSummaryAndModalHost) {
    CalcWinApp app;
    ScopedCalcWindows first, second;
    auto a = summarySession(3, 2);
    auto b = summarySession(3, 2);
    // A different text for the second session, so the two windows can be told apart.
    b->sd[sdv::CalcSummaryText] = "other line\r\n";
    app.attach(*a);
    app.attach(*b);
    first.attach(*a);
    second.attach(*b);
    showCalcSummary(*a, nullptr, false);
    showCalcSummary(*b, nullptr, false);
    std::vector<std::string> open;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<frmCalcSummary*>(top); w && w->isVisible())
            open.push_back(w->txtDisplay->toPlainText().toStdString());
    // Top-level widgets come in no fixed order, so the texts are sorted before comparing.
    std::sort(open.begin(), open.end());
    EXPECT_EQ(open, (std::vector<std::string>{"calc line 1\n", "other line\n"}));

    b->IntVars[iv::SummaryKind] = 0;
    // The modal showing of the second session must run through its own host only; the first host's
    // list stays empty.
    second.expect("frmCalcSummary", [&](QDialog& d) { click(static_cast<frmCalcSummary&>(d).cmdOK); });
    showCalcSummary(*b, nullptr, true);
    EXPECT_EQ(second.shown, std::vector<std::string>{"frmCalcSummary"});
    EXPECT_TRUE(first.shown.empty());
    int stillOpen = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<frmCalcSummary*>(top); w && w->isVisible()) {
            ++stillOpen;
            // The window left open belongs to the first session, so the modal call of the second
            // replaced only its own window.
            EXPECT_EQ(&w->session(), a.get());
            w->close();
        }
    EXPECT_EQ(stillOpen, 1) << "the first session's summary stays open";
    // Lets the closed windows be deleted before the next test.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace qor::test
