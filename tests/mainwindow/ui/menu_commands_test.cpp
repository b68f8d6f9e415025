/*
 * Checks the main window's Help and Reports menu commands by triggering their menu actions on a
 * window built by the shared commands fixture. The HelpMenu fixture swaps the window's shell
 * opener for a recorder, so tests read back the addresses and paths each command would open and
 * control the code the shell returns. Failures and notices land in the scripted UI host's message
 * list, and modal boxes are met through the fixture's modal expectations. The Reports tests find
 * the summary and grid windows among the visible top-level widgets, then close them and flush
 * deferred deletions so later tests start clean.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstdlib>

#include "calculation/ui/frm_calc_summary.h"
#include "grids/ui/frm_head_rpt.h"
#include "grids/ui/frm_pipe_rpt.h"
#include "mainwindow/about_box.h"
#include "mainwindow/help_commands.h"
#include "mainwindow/ui/frm_about1.h"
#include "main_window_fixture.h"
#include "support/ui/screenshots.h"

using namespace qor;

namespace {

// Nothing is handed to the real shell: each request is recorded in order, and every call returns
// whatever `code` holds when the command runs.
struct HelpMenu : test::MainWindowCommandsFixture {
    std::vector<ShellRequest> requests;
    // Left at Ok, so commands succeed unless a test sets a failure code before triggering.
    long code = shellCode::Ok;
    void SetUp() override {
        MainWindowCommandsFixture::SetUp();
        // Installed after the base SetUp, because `w` only exists once that has run.
        w->shellOpener = [this](const ShellRequest& r) {
            requests.push_back(r);
            return code;
        };
    }
    // Returns an empty string for an index past the recorded requests, so a command that opened
    // nothing fails the comparison instead of reading out of range.
    std::string target(size_t i = 0) const { return i < requests.size() ? requests[i].target : std::string(); }
};

} // namespace

TEST_F(HelpMenu, WebItemsOpenHttpsAddressesFromTheInstallationSettings) {
    // The settings use CRLF line endings, give the web site as http with a trailing slash and the
    // support site with no scheme at all; the expectations below show each coming out as https.
    test::writeFile(prog / "QOR_install.ini", "[Web]\r\nWebSite=http://www.sprink.example/\r\n"
                                              "SupportSite=help.sprink.example\r\nManualFolder=QORab$12cdEF\r\n"
                                              "SupportEmail=desk@sprink.example\r\n"
                                              "[Company]\r\nName=Acme Sprinklers\r\nUserNumber=1234\r\n");
    s.sd[sdv::UserCompanyName] = "Acme Sprinklers";
    s.sd[sdv::UserNumber] = "1234";
    // The four requests are recorded in this trigger order, so targets 0 to 3 are the manual, the
    // update article, the site and the email.
    for (const char* item : {"mnuHelp", "mnuUpdateNews", "mnuWebSite", "mnuEmail"}) w->menuItem(item)->trigger();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(target(0), "https://help.sprink.example/QORab$12cdEF/index.htm");
    EXPECT_EQ(target(1), "https://www.sprink.example/view-article/10-what-is-the-current-version-of-qor.html");
    EXPECT_EQ(target(2), "https://www.sprink.example");
    // The subject is percent-encoded: spaces become %20, the colon %3A and the comma %2C, with the
    // company name and then the user number.
    EXPECT_EQ(target(3), "mailto:desk@sprink.example?subject=QOR%20Support%20Request%20for%20user%3A%20Acme%20"
                         "Sprinklers%2C%201234");
    // Given a context number, the manual address gains "?context=700" after index.htm.
    EXPECT_EQ(manualAddress(webSettings(s), 700), "https://help.sprink.example/QORab$12cdEF/index.htm?context=700");
    EXPECT_TRUE(ui.host.messages.empty());
    {
        // A second window over the same session, scoped so it is destroyed before the test goes
        // on; Form_Load is what applies the configured site to the caption and the last Help item.
        QORF03 loaded(s); // the last Help item and the caption name the configured site
        loaded.Form_Load();
        EXPECT_EQ(loaded.menuItem("mnuWebSite")->text().toStdString(), "www.sprink.example");
        EXPECT_NE(loaded.windowTitle().toStdString().find("www.sprink.example"), std::string::npos);
    }
    EXPECT_EQ(w->menuItem("mnuHelp")->shortcut().toString().toStdString(), "F1");

    // Without settings the shipped defaults are used; every address is https.
    std::filesystem::remove(prog / "QOR_install.ini");
    requests.clear();
    w->menuItem("mnuHelp")->trigger();
    // With the settings file gone, the Help item opens the manual address built from the defaults.
    EXPECT_EQ(target(), manualAddress(defaultWebSettings()));
    EXPECT_EQ(target().rfind("https://", 0), 0u);

    s.sd[sdv::UserCompanyName] = "";
    // An empty company name leaves the format intact, giving "user: , 1234".
    EXPECT_EQ(supportSubject(s), "QOR Support Request for user: , 1234");
}

TEST_F(HelpMenu, AShellFailureIsShownInTheHandlersErrorBox) {
    code = 28;
    w->menuItem("mnuHelp")->trigger();
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, "DDE timeout\nin QOR.QORF03.mnuHelp_Click at line 1");
    // Codes an address does not map pass in silence.
    ui.host.clear();
    // Code 31 gives no message for either the web site or the email item.
    code = 31;
    w->menuItem("mnuWebSite")->trigger();
    w->menuItem("mnuEmail")->trigger();
    EXPECT_TRUE(ui.host.messages.empty());
}

TEST_F(HelpMenu, LicenceAgreementOpensWhenPresentAndOtherwiseNothingFromTheMenu) {
    // Before the licence file exists, the command opens nothing and shows nothing.
    w->menuItem("munLicence")->trigger();
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(ui.host.messages.empty());
    std::filesystem::create_directories(prog / "Manual");
    test::writeFile(prog / "Manual/QOR - Software Licence Agreement.pdf", "%PDF");
    w->menuItem("munLicence")->trigger();
    ASSERT_EQ(requests.size(), 1u);
    // Once the file exists, the request target is its full path under the program folder.
    EXPECT_EQ(target(), (prog / "Manual/QOR - Software Licence Agreement.pdf").string());
}

TEST(AboutBox, VersionLine) {
    // The build suffix ": Build 019" is fixed; only the version text varies.
    EXPECT_EQ(aboutVersionLine("1.8.6"), "QOR Ver 1.8.6: Build 019");
}

TEST_F(HelpMenu, AboutBoxShowsVersionUserAndAnswersItsButtons) {
    s.VersionText = "1.8.6";
    s.sd[sdv::UserCompanyName] = "Acme Sprinklers";
    s.sd[sdv::UserNumber] = "";
    // Any modal other than the expected About box fails the test; the callback runs while the box
    // is modal, so every button is clicked from inside it.
    modal.allowUnexpected = false;
    modal.expect("frmAbout1", [&](QDialog& d) {
        auto* box = qobject_cast<frmAbout1*>(&d);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle().toStdString(), "About QOR");
        EXPECT_EQ(box->lblQORVer->text().toStdString(), "QOR Ver 1.8.6: Build 019");
        EXPECT_EQ(box->lblUser->text().toStdString(), "Acme Sprinklers");
        EXPECT_EQ(box->lblQORLib->text().toStdString(), "");
        // No settings file is written in this test, so the Web and Email labels carry the default
        // host and address.
        EXPECT_EQ(box->lblWeb->text().toStdString(), "Web: " + defaultWebSettings().webHost);
        EXPECT_EQ(box->lblEmailSupport->text().toStdString(), "Email: " + defaultWebSettings().supportEmail);
        EXPECT_EQ(box->cmdSysInfo->text().toStdString(), "&System Info...");
        EXPECT_EQ(box->cmdLicencePDF->text().toStdString(), "Licence");

        // No licence document: said so; the box stays.
        box->cmdLicencePDF->click();
        // No system information tool on the search path.
        const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        // The search path is pointed at the program folder so no system information tool is found,
        // and it is put back straight after so later tests see the original path.
        setenv("PATH", prog.str().c_str(), 1);
        box->cmdSysInfo->click();
        setenv("PATH", oldPath.c_str(), 1);

        box->show();
        box->adjustSize();
        EXPECT_TRUE(box->grab().save(qor::test::screenshotPath("about_box.png")));
        // OK closes the box as Accepted, which returns control to the mnuAbout handler.
        box->cmdOK->click();
        EXPECT_EQ(box->result(), QDialog::Accepted);
    });
    w->menuItem("mnuAbout")->trigger();
    EXPECT_EQ(modalShown, std::vector<std::string>{"frmAbout1"});
    // Exactly two messages: the missing licence file, then the unavailable system information.
    ASSERT_EQ(ui.host.messages.size(), 2u);
    EXPECT_EQ(ui.host.messages[0].text, "Sorry cannot find the correct file!");
    EXPECT_EQ(ui.host.messages[0].title, "QOR - Help file");
    EXPECT_EQ(ui.host.messages[1].text, "System Information Is Unavailable At This Time");
    // Neither button went through the shell opener.
    EXPECT_TRUE(requests.empty());
}

TEST_F(HelpMenu, HelpAndToolsMenusPicture) {
    w->show();
    w->resize(1100, 700);
    for (const char* name : {"Fhelp", "mnuTools"}) {
        QMenu* m = w->menu(name);
        ASSERT_NE(m, nullptr);
        // Each menu pops up at the same point near the window's top left and is hidden after its
        // picture, so only one menu is open at a time.
        m->popup(w->mapToGlobal(QPoint(100, 30)));
        EXPECT_TRUE(m->grab().save(qor::test::screenshotPath(QString("menu_%1.png").arg(name))));
        m->hide();
    }
}

namespace {

// Collects only visible summary windows; hidden ones that still exist are ignored.
std::vector<frmCalcSummary*> openSummaries() {
    std::vector<frmCalcSummary*> out;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<frmCalcSummary*>(top); w && w->isVisible()) out.push_back(w);
    return out;
}

using ReportsMenu = test::MainWindowCommandsFixture;

} // namespace

TEST_F(ReportsMenu, BringsBackTheLastSummariesModeless) {
    // Both texts are stored with CRLF endings, and the display shows them with LF.
    s.sd[sdv::CheckSummaryText] = "check line 1\r\n";
    s.sd[sdv::CalcSummaryText] = "calc line 1\r\n";
    s.IntVars[iv::CalcState] = 3;
    // Messages the test has not scripted are let through instead of failing it.
    ui.host.allowUnscripted = true;
    w->menuItem("Dcheck")->trigger();
    auto open = openSummaries();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_FALSE(open[0]->isModal());
    EXPECT_EQ(open[0]->txtDisplay->toPlainText().toStdString(), "check line 1\n");
    // The calculations summary while the check summary is open: one window, the asked text.
    w->menuItem("Dcalc")->trigger();
    // Flushes deferred deletions before counting, so a summary window queued for deletion is gone
    // when the windows are counted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    open = openSummaries();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->txtDisplay->toPlainText().toStdString(), "calc line 1\n");
    // SummaryKind holds 2 after the calculations summary is shown.
    EXPECT_EQ(s.IntVars[iv::SummaryKind], 2);
    open[0]->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The two grids open modeless from the Reports menu, filled from the tables
// as they stand; the heads grid only when there is a head or a hydrant.
TEST_F(ReportsMenu, HeadsAndPipesSummaryGridsOpenModeless) {
    auto visible = [](const char* name) {
        std::vector<QWidget*> out;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == name && top->isVisible()) out.push_back(top);
        return out;
    };
    // With no heads and no hydrants the heads grid does not open.
    w->Dheads_Click();
    EXPECT_TRUE(visible("frmHeadRpt").empty());
    // One pipe from node 1 to node 2 carrying 61.5, with one head on pipe 1 at the same flow.
    s.IntVars[iv::PipeCount] = 1;
    s.net.PipeInts(1, pi::StartNode) = 1;
    s.net.PipeInts(1, pi::EndNode) = 2;
    s.net.PipeFloats(1, pf::PipeFlow) = 61.5;
    s.IntVars[iv::HeadCount] = 1;
    s.net.HeadFloats(1, hf::HeadPipe) = 1;
    s.net.HeadFloats(1, hf::HeadFlow) = 61.5;
    w->Dheads_Click();
    w->Dpipes_Click();
    // The streamed text is only evaluated when the expectation fails, so front() is only called
    // when there is a message.
    EXPECT_TRUE(ui.host.messages.empty()) << ui.host.texts().front();
    const auto heads = visible("frmHeadRpt");
    const auto pipes = visible("frmPipeRpt");
    ASSERT_EQ(heads.size(), 1u);
    ASSERT_EQ(pipes.size(), 1u);
    EXPECT_FALSE(heads[0]->isModal());
    auto* h = qobject_cast<frmHeadRpt*>(heads[0]);
    auto* p = qobject_cast<frmPipeRpt*>(pipes[0]);
    ASSERT_TRUE(h && p);
    EXPECT_EQ(h->grid().TextMatrix(2, 0), "2");
    // The flow 61.5 shows with two decimals as "61.50" in column 4 of both grids.
    EXPECT_EQ(h->grid().TextMatrix(2, 4), "61.50");
    EXPECT_EQ(p->grid().TextMatrix(2, 4), "61.50");
    h->close();
    p->close();
    // Flushes the deletions queued by close(), so no grid window remains for later tests.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(visible("frmHeadRpt").empty());
}
