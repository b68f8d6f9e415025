/*
 * Tests the main window's summary, grid, report, printout and companion-program commands against a
 * recording app host. The host logs each window request and opens only the windows listed as
 * present. A request for an absent window still shows in the log, followed by a "not available in
 * this version" message. An error raised inside a window is reported with the handler's name. The
 * printout asks for confirmation for each result that falls short, and any "No" reply ends it.
 * Tests set session state directly through IntVars, FloatVars and header lines before calling each
 * command.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/errors.h"
#include "mainwindow/report_commands.h"
#include "platform/paths.h"
#include "support/recording_app.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "support/header_lines_in.h"
#include "support/witnessed_session.h"

using namespace qor;

namespace {

// The shared recording main window, whose report named in "failing" (as
// logged, arguments included) raises an error as its window would.
struct ReportServices : test::RecordingApp {
    // Compared with the latest log entry, so it must match that entry exactly, arguments included,
    // such as "exportReport|".
    std::string failing;
    // The report and window requests, in order.
    std::vector<std::string> calls() const {
        // logOf keeps only the log entries with these names, which filters out other host traffic.
        return logOf({"fullReport", "exportReport", "summaryModeless", "headsGrid", "pipesGrid", "qorData",
                      "printoutOptions", "exportHasFile"});
    }
    // Throws error 7 when the request just logged is the failing one, standing in for an error
    // raised inside that window. Otherwise it defers to the recording app.
    bool answer(const std::string& kind) override {
        if (log.back() == failing) throw QorError(7, "QOR", "Out of memory");
        return RecordingApp::answer(kind);
    }
};

struct ReportCommands : ::testing::Test {
    test::ScopedScriptedUi ui;
    ReportServices services;
    test::WitnessedSession s;
    void SetUp() override {
        ui.attach(s);
        s.hosts.app = &services;
    }
    // Clears the host pointer so the session does not keep a pointer to the services after the
    // test.
    void TearDown() override { s.hosts.app = nullptr; }
};

} // namespace

// checkSummaryCommand sets SummaryKind to 1 and calcSummaryCommand sets it to 2, and both open the
// same modeless summary. The first headsSummaryCommand requests nothing because the network has
// neither heads nor hydrants. Only the second one, after HydrantCount is 1, reaches the heads
// grid.
TEST_F(ReportCommands, SummariesGridsAndReportsGoToTheirWindowsOrSaySoWhenAbsent) {
    services.present = {"summaryModeless", "headsGrid"};
    s.IntVars[iv::SummaryKind] = 0;
    checkSummaryCommand(s);
    EXPECT_EQ(s.IntVars[iv::SummaryKind], 1);
    calcSummaryCommand(s);
    EXPECT_EQ(s.IntVars[iv::SummaryKind], 2);
    // Heads only when the network has heads or hydrants.
    headsSummaryCommand(s);
    s.IntVars[iv::HydrantCount] = 1;
    headsSummaryCommand(s);
    EXPECT_EQ(services.calls(), (std::vector<std::string>{"summaryModeless", "summaryModeless", "headsGrid"}));
    EXPECT_TRUE(ui.host.messages.empty());

    // With no window present, each command still logs its request and then says the window is not
    // available. The export command logs its empty argument after "|".
    services.log.clear();
    services.present.clear();
    pipesSummaryCommand(s);
    calculationReportCommand(s);
    projectDataPrintCommand(s);
    exportHasFileCommand(s);
    exportReportCommand(s);
    calcSummaryCommand(s);
    EXPECT_EQ(services.calls(), (std::vector<std::string>{"pipesGrid", "fullReport", "qorData", "exportHasFile",
                                                          "exportReport|", "summaryModeless"}));
    EXPECT_EQ(ui.host.texts(), (std::vector<std::string>{
                                   "The pipes summary is not available in this version of QOR.",
                                   "The calculation report is not available in this version of QOR.",
                                   "The project data printout is not available in this version of QOR.",
                                   "The model export file is not available in this version of QOR.",
                                   "The report data export is not available in this version of QOR.",
                                   "The calculations summary is not available in this version of QOR."}));

    // With the local printer the project data printout is not offered.
    ui.host.clear();
    services.log.clear();
    // The local printer refuses the printout before any window is requested.
    s.LocalPrinterOn = true;
    projectDataPrintCommand(s);
    EXPECT_TRUE(services.calls().empty());
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, "Sorry this option is not available at this time");
    EXPECT_EQ(ui.host.messages[0].title, "Print Option");
}

// Only a number at the start counts: leading spaces are skipped and trailing text is ignored. Text
// first, or an empty line, gives 0.
TEST_F(ReportCommands, DesignAreaIsTheNumberAtTheStartOfLine15) {
    struct Case {
        const char* line;
        double area;
    };
    for (const Case& c : {Case{"216 sq.m", 216}, Case{"  72.5m2", 72.5}, Case{"AMAO 216", 0}, Case{"", 0}}) {
        qor::test::storeAsRead(s, hl::DesignArea, c.line);
        EXPECT_DOUBLE_EQ(designArea(s), c.area) << c.line;
    }
}

TEST_F(ReportCommands, PrintoutAsksOnlyWhereTheResultsFallShort) {
    struct Case {
        double flowErr, pipeErr, headErr, balance, design, reached, area;
        const char* line15;
        std::vector<MsgReply> replies;
        int questions; // asked
        bool opens;
    };
    const std::vector<Case> cases = {
        {2.0, 0.005, 0.005, 1.0, 5.0, 4.995, 100, "100", {}, 0, true},
        {2.01, 0, 0, 0, 5.0, 5.0, 100, "100", {MsgReply::Yes}, 1, true},
        {0, 0, 0, 1.5, 5.0, 5.0, 100, "100", {MsgReply::Yes}, 1, true},       // balance alone
        {0, 0, 0.006, 0, 5.0, 5.0, 100, "100", {MsgReply::No}, 1, false},     // head error alone; No ends
        {0, 0, 0, 0, 5.0, 4.98, 100, "100", {MsgReply::Yes}, 1, true},
        {0, 0, 0, 0, 5.0, 5.0, 99.9, "100 sq.m", {MsgReply::No}, 1, false},
        {0, 0, 0, 0, 5.0, 5.0, 99.9, "AMAO", {}, 0, true},                    // no leading number: no area
        {3, 0, 0, 0, 5.0, 4.0, 50, "216", {MsgReply::Yes, MsgReply::Yes, MsgReply::Yes}, 3, true},
        {3, 0, 0, 0, 5.0, 4.0, 50, "216", {MsgReply::Yes, MsgReply::No}, 2, false},
    };
    // Only the printout options window is present, and a printer is attached, so a fully confirmed
    // printout reaches exactly one request.
    services.present = {"printoutOptions"};
    s.HavePrinter = true;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        ui.host.clear();
        services.log.clear();
        auto& f = s.FloatVars;
        // A source flow of 500 marks the project as calculated. The refusal test shows that 0.99
        // does not.
        f[fv::SourceFlow] = 500;
        f[fv::LastHeadFlowChange] = c.flowErr;
        f[fv::LastPressureMismatch] = c.pipeErr;
        f[fv::HeadPressureMismatch] = c.headErr;
        f[fv::FlowBalanceError] = c.balance;
        f[fv::RemoteDesignDensity] = c.design;
        f[fv::RemoteHeadsDensity] = c.reached;
        f[fv::TotalHeadArea] = c.area;
        qor::test::storeAsRead(s, hl::DesignArea, c.line15);
        // Reset for each case, because every printout attempt sets it to 1 and the status panel to
        // "PRINT", even one ended by No.
        s.IntVars[iv::PrintRequested] = 0;
        // Replies are consumed in order, one per question asked.
        for (MsgReply r : c.replies) ui.host.replies.push_back(r);
        printoutCommand(s);
        EXPECT_EQ(int(ui.host.messages.size()), c.questions) << "case " << i;
        for (const auto& m : ui.host.messages) EXPECT_EQ(m.title, "Are you sure you want to get a printout?");
        EXPECT_EQ(services.calls().size(), c.opens ? 1u : 0u) << "case " << i;
        EXPECT_EQ(s.IntVars[iv::PrintRequested], 1);
        EXPECT_EQ(services.status[3], "PRINT");
    }
}

TEST_F(ReportCommands, PrintoutQuestionTextsQuoteTheFigures) {
    services.present = {"printoutOptions"};
    s.HavePrinter = true;
    auto& f = s.FloatVars;
    f[fv::SourceFlow] = 500;
    f[fv::LastHeadFlowChange] = 3.456;
    f[fv::LastPressureMismatch] = 0.0123;
    f[fv::RemoteDesignDensity] = 5;
    f[fv::RemoteHeadsDensity] = 4.5;
    f[fv::TotalHeadArea] = 180;
    qor::test::setHeader(s, hl::DesignArea, "216");
    for (int i = 0; i < 3; ++i) ui.host.replies.push_back(MsgReply::Yes);
    printoutCommand(s);
    EXPECT_EQ(ui.host.texts(),
              (std::vector<std::string>{
                  "The calculation routine did not finish the iterations properly - there is still   3.46 L/min "
                  "flow error and  0.012 bar pressure error in the system.",
                  "You specified    5.00 mm/min density but only have   4.50 mm/min over the 4 most remotest heads.",
                  "The total area covered by the heads is only  180.0 sq.m\r\n but the AMAO given as Q15 on data "
                  "form 1 is  216.0 sq.m"}));
    EXPECT_EQ(services.calls(), std::vector<std::string>{"printoutOptions"});
}

// Without a printer the printout says so. With one, a source flow of 0.99 counts as not
// calculated, so the command returns with no message, no request, no status and PrintRequested
// left at 0.
TEST_F(ReportCommands, PrintoutRefusesWithoutPrinterAndBeforeACalculation) {
    services.present = {"printoutOptions"};
    s.HavePrinter = false;
    s.FloatVars[fv::SourceFlow] = 500;
    printoutCommand(s);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, "Sorry you do not have any printers attached!");
    EXPECT_EQ(ui.host.messages[0].title, "Error with printer");
    ui.host.clear();
    s.HavePrinter = true;
    s.FloatVars[fv::SourceFlow] = 0.99;
    printoutCommand(s);
    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_TRUE(services.calls().empty());
    EXPECT_EQ(s.IntVars[iv::PrintRequested], 0);
    EXPECT_TRUE(services.status.empty());
}

// Both programs are looked for in the program folder's "reporter" subfolder. Each missing one gets
// its own message titled "QOR - Help " with its trailing space, and nothing is started.
TEST_F(ReportCommands, CompanionProgramsAreLookedUpInTheReporterFolder) {
    test::TempDir prog;
    s.ProgramFolder = prog.str();
    reportViewerCommand(s);
    dataAnalysisCommand(s);
    EXPECT_EQ(ui.host.texts(), (std::vector<std::string>{"Unable to find the QOR Report Viewer",
                                                         "Unable to find the QOR Data analysis reporter"}));
    EXPECT_EQ(ui.host.messages[0].title, "QOR - Help ");
    EXPECT_TRUE(services.shell.empty());

    ui.host.clear();
    std::filesystem::create_directories(prog / "reporter");
    // Only the files' presence matters, not their contents.
    test::writeFile(prog / "reporter/QOR Report Viewer.exe", "x");
    test::writeFile(prog / "reporter/QOR Data Analysis.exe", "x");
    reportViewerCommand(s);
    dataAnalysisCommand(s);
    EXPECT_TRUE(ui.host.messages.empty());
    // The viewer is opened with the "open" verb, and the analysis program is launched with the
    // "-QOR" argument.
    ASSERT_EQ(services.shell.size(), 2u);
    EXPECT_EQ(services.shell[0].verb, "open");
    EXPECT_EQ(services.shell[0].target, (prog / "reporter/QOR Report Viewer.exe").string());
    EXPECT_EQ(services.shell[1].verb, "launch");
    EXPECT_EQ(services.shell[1].arguments, std::vector<std::string>{"-QOR"});
}

// Each command's window request throws in turn, and the command turns the error into one message
// naming the main window's handler.
TEST_F(ReportCommands, AnErrorInAReportWindowIsReportedNamingTheHandler) {
    struct Case {
        const char* failing;
        void (*command)(Session&);
        const char* handler;
    };
    const Case cases[] = {{"pipesGrid", pipesSummaryCommand, "Dpipes_Click"},
                          {"qorData", projectDataPrintCommand, "Fpinp_Click"},
                          {"exportReport|", exportReportCommand, "mnuExportReport_Click"},
                          {"summaryModeless", checkSummaryCommand, "Dcheck_Click"},
                          {"fullReport", calculationReportCommand, "mnuCalcuationReport_Click"}};
    for (const Case& c : cases) {
        ui.host.clear();
        services.failing = c.failing;
        c.command(s);
        ASSERT_EQ(ui.host.messages.size(), 1u) << c.handler;
        // The message is the error's own text followed by the form and handler it came from.
        EXPECT_EQ(ui.host.messages[0].text, std::string("Out of memory\nin QOR.QORF03.") + c.handler + " at line 1");
    }
}
