// The warning dialog QORF04: what it shows, the reply each way of closing it
// gives, and its printout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <QStandardPaths>

#include "checker/ui/qorf04.h"
#include "checker/warning_presenter.h"
#include "core/program_printer.h"
#include "core/session.h"
#include "platform/print_host.h"
#include "platform/print_surface.h"
#include "platform/ui/qt_print_surface.h"
#include "projectfiles/pipe_data.h"
#include "support/pdf_layout.h"
#include "support/scripted_uihost.h"
#include "support/ui/scripted_modal_host.h"
#include "support/test_paths.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

// Hands the dialog a printer whose pages the test keeps.
struct SharedPrinter final : PrintSurface {
    // Drives the QORF04 warning dialog on a session whose warning registers the fixture fills. It
    // checks the labels, the reply each way of closing writes to the WarningReply register, and
    // the printout. Printing goes through WarningPrintHost, the session's print host. It hands the
    // dialog a SharedPrinter forwarding each call to the fixture's RecordingPrintSurface, a Qt PDF
    // surface, or an exception, and records each printer opened and PDF name asked for.
    // SharedPrinter exists because the dialog gets the surface as an owned pointer, while the
    // pages must outlive it for the test to read them.
    RecordingPrintSurface* to;
    explicit SharedPrinter(RecordingPrintSurface* t) : to(t) {}
    void setFont(const std::string& n, double p, bool b) override { to->setFont(n, p, b); }
    double currentX() const override { return to->currentX(); }
    double currentY() const override { return to->currentY(); }
    void setCurrentX(double cm) override { to->setCurrentX(cm); }
    void setCurrentY(double cm) override { to->setCurrentY(cm); }
    void printLine(const std::string& t) override { to->printLine(t); }
    void newPage() override { to->newPage(); }
    void endDoc() override { to->endDoc(); }
    double pageWidth() const override { return to->pageWidth(); }
    double pageHeight() const override { return to->pageHeight(); }
};

// The session's print host: its default printer prints on the test's
// recording one or into a PDF file, cannot be opened (broken), or there is
// no printer at all; a PDF file named by the printout is written.
struct WarningPrintHost final : PrintHost {
    RecordingPrintSurface* recording = nullptr;
    std::string pdf;
    bool broken = false;
    std::vector<std::pair<std::string, std::string>> opened; // printer, PDF file
    std::vector<std::string> asked;                           // PDF names suggested
    std::optional<std::string> answer;                        // the PDF name chosen
    // True when any source is set; with none set, there are no printers and the default printer
    // name is empty.
    bool installed() const { return recording || !pdf.empty() || broken; }
    std::vector<std::string> printers() override {
        return installed() ? std::vector<std::string>{"Office Laser"} : std::vector<std::string>{};
    }
    std::string defaultPrinter() override { return installed() ? "Office Laser" : ""; }
    // Records each call first, even one that throws. A PDF file name given by the caller wins.
    // Otherwise broken, recording and pdf are tried in that order, and with none of them set no
    // printer is installed.
    std::unique_ptr<PrintSurface> openPrinter(const std::string& printer, const std::string& pdfFile) override {
        opened.push_back({printer, pdfFile});
        if (!pdfFile.empty()) return std::make_unique<QtPrintSurface>(pdfFile);
        if (broken) throw PrintEngineError("Printer error: the printer is not ready");
        if (recording) return std::make_unique<SharedPrinter>(recording);
        if (!pdf.empty()) return std::make_unique<QtPrintSurface>(pdf);
        throw PrintEngineError("Printer error: no printer is installed");
    }
    // Records the suggested name; an empty answer stands for a cancelled question.
    std::optional<std::string> askPdfFileName(const std::string& suggested) override {
        asked.push_back(suggested);
        return answer;
    }
};

class WarningDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.NewLine = "\r\n";
        // Every test starts from this warning; the title, the four labels and the printout are
        // built from these registers.
        s.sd[sdv::WarningNumber] = "3 in Pipe / Fittings Data File STD_PIPE.PDT";
        s.sd[sdv::WarningLocation] = "Pipe type 2 of 11 = Steel heavy EN 10255 H";
        s.sd[sdv::WarningProblem] = "[Error 22] Hazen Williams 'C' factor is 80";
        s.sd[sdv::WarningReason] = "This number is usually in the range of 90 to 150";
        s.sd[sdv::WarningCorrection] = "Refer to listing of file or the user manual";
        s.sd[sdv::UserCompanyName] = "Acme Sprinklers Ltd";
        s.sd[sdv::ReportFont] = "Courier New";
        s.IntVars[iv::WarningReply] = 7; // every way out writes it
        // By default the printer opened prints onto printer, where the tests read the pages.
        printHost.recording = &printer;
        s.hosts.print = &printHost;
    }

    // A loaded, shown dialog.
    std::unique_ptr<QORF04> open() {
        auto d = std::make_unique<QORF04>(s);
        // Form_Load fills the title and the labels from the registers; a test that changes a
        // register calls it again.
        d->Form_Load();
        d->show();
        // Waits until the window is on screen, so that the clicks and key presses that follow
        // reach it.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        return d;
    }

    WitnessedSession s;
    RecordingPrintSurface printer;
    WarningPrintHost printHost;
    // Declared after s, as it is built from it.
    ScopedScriptedUi ui{s};
};

TEST_F(WarningDialogTest, ShowsTheWarningInItsFourFrames) {
    auto d = open();
    EXPECT_EQ(d->objectName(), "QORF04");
    // The title is "QOR Warning No: " followed by the WarningNumber register.
    EXPECT_EQ(d->windowTitle(), "QOR Warning No: 3 in Pipe / Fittings Data File STD_PIPE.PDT");
    const std::pair<const char*, const char*> frames[] = {
        {"Frame1", "Location"}, {"Frame2", "Problem"}, {"Frame3", "Reason"}, {"Frame4", "Correction"}};
    for (const auto& [name, caption] : frames) {
        auto* f = d->findChild<QGroupBox*>(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(f->title(), caption);
    }
    EXPECT_EQ(d->findChild<QLabel*>("Label1")->text(), "Pipe type 2 of 11 = Steel heavy EN 10255 H");
    EXPECT_EQ(d->findChild<QLabel*>("Label2")->text(), "[Error 22] Hazen Williams 'C' factor is 80");
    EXPECT_EQ(d->findChild<QLabel*>("Label3")->text(), "This number is usually in the range of 90 to 150");
    EXPECT_EQ(d->findChild<QLabel*>("Label4")->text(), "Refer to listing of file or the user manual");
    EXPECT_EQ(d->findChild<QPushButton*>("cbut")->text(), "OK");
    EXPECT_EQ(d->findChild<QPushButton*>("pbut")->text(), "&Print");
    EXPECT_EQ(d->findChild<QPushButton*>("Canbut")->text(), "&Cancel");
    // As the default button, OK is the one Enter presses.
    EXPECT_TRUE(d->cbut->isDefault());
    // Texts come from the registers as Windows-1252 bytes.
    s.sd[sdv::WarningLocation] = "Pipe type 1 of 1 = Stahl \xE4 \x80";
    d->Form_Load();
    EXPECT_EQ(d->Label1->text(), QString::fromUtf8("Pipe type 1 of 1 = Stahl \xC3\xA4 \xE2\x82\xAC"));
    // The dialog never changes the texts it was given.
    EXPECT_EQ(s.sd[sdv::WarningProblem], "[Error 22] Hazen Williams 'C' factor is 80");
}

TEST_F(WarningDialogTest, EachWayOutGivesItsReply) {
    struct Case {
        const char* what;
        void (*act)(QORF04&);
        int reply;
    };
    // OK, Enter and the close box give 0; Cancel and Esc give 3.
    const Case cases[] = {
        {"OK", [](QORF04& d) { QTest::mouseClick(d.cbut, Qt::LeftButton); }, 0},
        {"Cancel", [](QORF04& d) { QTest::mouseClick(d.Canbut, Qt::LeftButton); }, 3},
        {"Enter", [](QORF04& d) { QTest::keyClick(&d, Qt::Key_Return); }, 0},
        {"Esc", [](QORF04& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 3},
        {"close box", [](QORF04& d) { d.close(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset for each case, since each dialog writes the same register.
        s.IntVars[iv::WarningReply] = 7;
        auto d = open();
        c.act(*d);
        // Every way out hides the dialog.
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(s.IntVars[iv::WarningReply], c.reply);
    }
}

TEST_F(WarningDialogTest, ShownModallyAndReturnsWhenClosed) {
    ScriptedModalHost modal;
    // Attaching hands the session the scripted host, whose script registered for QORF04 answers
    // the dialog when it is shown.
    modal.attach(s);
    modal.expect("QORF04", [&](QDialog& d) {
        EXPECT_TRUE(d.isModal());
        static_cast<QORF04&>(d).Canbut->click();
    });
    // Returns only after the script has clicked Cancel, with the reply 3 written.
    QORF04::showWarning(s);
    EXPECT_EQ(modal.shown, std::vector<std::string>{"QORF04"});
    EXPECT_EQ(s.IntVars[iv::WarningReply], 3);
}

TEST_F(WarningDialogTest, PrintPrintsTheWarningAndKeepsTheDialogOpen) {
    // An empty correction still prints its "Help     : " line.
    s.sd[sdv::WarningCorrection].clear();
    auto d = open();
    QTest::mouseClick(d->pbut, Qt::LeftButton);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->cbut->isVisible() && d->pbut->isVisible() && d->Canbut->isVisible());
    // Printing writes no reply, so 7 is still there.
    EXPECT_EQ(s.IntVars[iv::WarningReply], 7);
    // The font is the ReportFont register, at 10 points.
    EXPECT_EQ(printer.font.name, "Courier New");
    EXPECT_EQ(printer.font.points, 10);
    // The dialog ends each document itself.
    EXPECT_EQ(printer.endDocCount, 1);
    ASSERT_EQ(printer.pages.size(), 1u);
    const auto& p = printer.pages[0];
    // Fifteen lines: the four heading lines, then the title at 4. Location, Problem, Reason and
    // Help follow at 6, 8, 10 and 12, one line in two, and the closing empty line is at 14.
    ASSERT_EQ(p.size(), 15u);
    EXPECT_EQ(p[0], "Acme Sprinklers Ltd");
    EXPECT_EQ(p[2].rfind("Error message printout at ", 0), 0u);
    // "Error message printout at " is 26 characters long. So the hour sits at 26 and 27, the colon
    // at 28, the minutes at 29 and 30, and " on " starts at 31.
    EXPECT_EQ(p[2].substr(28, 1), ":"); // hh:mm
    EXPECT_EQ(p[2].substr(31, 4), " on ");
    EXPECT_EQ(p[4], "QOR Warning No: 3 in Pipe / Fittings Data File STD_PIPE.PDT");
    EXPECT_EQ(p[5], "");
    EXPECT_EQ(p[6], "Location : Pipe type 2 of 11 = Steel heavy EN 10255 H");
    EXPECT_EQ(p[8], "Problem  : [Error 22] Hazen Williams 'C' factor is 80");
    EXPECT_EQ(p[10], "Reason   : This number is usually in the range of 90 to 150");
    EXPECT_EQ(p[12], "Help     : ");
    EXPECT_EQ(p[14], "");
    // The body register is left empty after a printout that got through.
    EXPECT_TRUE(s.sd[sdv::PrintBodyText].empty());

    QTest::mouseClick(d->pbut, Qt::LeftButton); // a second printout, a second page
    EXPECT_EQ(printer.pages.size(), 2u);
    EXPECT_EQ(printer.endDocCount, 2);
    QTest::mouseClick(d->cbut, Qt::LeftButton);
    // Closing with OK after printing still writes 0.
    EXPECT_EQ(s.IntVars[iv::WarningReply], 0);
}

TEST_F(WarningDialogTest, AFailedPrintIsReportedAndTheDialogStays) {
    printHost.recording = nullptr;
    printHost.broken = true; // the system's printer cannot be opened
    auto d = open();
    QTest::mouseClick(d->pbut, Qt::LeftButton);
    // One message, holding the printer's error text and the handler it came from.
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_NE(ui.host.messages[0].text.find("the printer is not ready"), std::string::npos);
    EXPECT_NE(ui.host.messages[0].text.find("in QOR.QORF04.pbut_Click"), std::string::npos);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->cbut->isVisible() && d->pbut->isVisible() && d->Canbut->isVisible());
    // The dialog stays open with all three buttons and writes no reply.
    EXPECT_EQ(s.IntVars[iv::WarningReply], 7);
}

// A desktop with no printer, a session that never printed: the first Print
// goes to the PDF printer, the one the printout options show, and asks for
// its file; it never says that no printer is installed.
TEST_F(WarningDialogTest, WithNoPrinterAtAllTheFirstPrintGoesToThePdfPrinter) {
    TempDir dir;
    const std::string pdf = (dir / "Warning.pdf").string();
    printHost.recording = nullptr; // nothing installed
    printHost.answer = pdf;
    // No printer has been chosen in this session.
    ASSERT_TRUE(s.PrinterName.empty());
    auto d = open();
    QTest::mouseClick(d->pbut, Qt::LeftButton);
    // Any message shown fails the test with its text.
    for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
    EXPECT_EQ(printHost.asked.size(), 1u);
    // Opened once, as the PDF printer, with the file the question returned.
    EXPECT_EQ(printHost.opened, (std::vector<std::pair<std::string, std::string>>{{PdfPrinterName, pdf}}));
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // The file starts with the PDF header.
    EXPECT_EQ(readFile(pdf).rfind("%PDF", 0), 0u);
}

TEST_F(WarningDialogTest, PrintsToThePdfFileOfThePdfPrinter) {
    TempDir dir;
    const std::string pdf = (dir / "QORF04.pdf").string();
    printHost.recording = nullptr;
    // The default printer now writes into this file.
    printHost.pdf = pdf;
    auto d = open();
    QTest::mouseClick(d->pbut, Qt::LeftButton);
    EXPECT_TRUE(ui.host.messages.empty());
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // Over 500 bytes, so not an empty file.
    EXPECT_GT(std::filesystem::file_size(pdf), 500u);
    EXPECT_EQ(readFile(pdf).rfind("%PDF", 0), 0u);
}

// The printout goes where the program's printer choice sends the other
// printouts: a printer chosen by name, or the PDF printer, which asks for
// the file (and prints nothing when that is cancelled); never the system's
// default printer behind the choice's back.
TEST_F(WarningDialogTest, PrintsOnThePrinterThePrintoutsAreSentTo) {
    auto d = open();
    // Set after the dialog is open, so the printer is chosen when Print is pressed, not when the
    // dialog loads.
    s.PrinterName = "Plotter";
    QTest::mouseClick(d->pbut, Qt::LeftButton);
    ASSERT_EQ(printHost.opened.size(), 1u);
    // Opened by the chosen name with no PDF file; the host still prints it on the recording
    // surface.
    EXPECT_EQ(printHost.opened[0], (std::pair<std::string, std::string>{"Plotter", ""}));
    EXPECT_EQ(printer.endDocCount, 1);

    TempDir dir;
    const std::string pdf = (dir / "Warning.pdf").string();
    s.PrinterName = PdfPrinterName;
    printHost.recording = nullptr; // the system's printer is not there
    printHost.opened.clear();
    printHost.answer = std::nullopt; // the question for the file cancelled
    QTest::mouseClick(d->pbut, Qt::LeftButton);
    EXPECT_TRUE(ui.host.messages.empty());
    // Nothing is opened and nothing is reported; the only trace is the one question asked.
    EXPECT_TRUE(printHost.opened.empty());
    EXPECT_EQ(printHost.asked.size(), 1u);

    printHost.answer = pdf;
    // The same choice with a file name answered: the PDF printer is opened with that file.
    QTest::mouseClick(d->pbut, Qt::LeftButton);
    EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages[0].text;
    ASSERT_EQ(printHost.opened.size(), 1u);
    EXPECT_EQ(printHost.opened[0], (std::pair<std::string, std::string>{PdfPrinterName, pdf}));
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(readFile(pdf).rfind("%PDF", 0), 0u);
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    const auto pages = pdfWords(pdf);
    ASSERT_EQ(pages.size(), 1u);
    // The single page holds the title once.
    EXPECT_EQ(wholeCount(pages[0], "QOR Warning No: 3 in Pipe / Fittings Data File STD_PIPE.PDT"), 1);
    // Each printout leaves the dialog and its buttons in place.
    EXPECT_TRUE(d->cbut->isVisible() && d->pbut->isVisible() && d->Canbut->isVisible());
}

// A company name wider than the page goes on under itself: on the PDF
// printer every word of the printout stays inside the page and apart from
// the others, and the name is printed whole, before the blank line and the
// heading.
TEST_F(WarningDialogTest, ALongCompanyNameGoesOnUnderItselfInsideThePage) {
    const std::string name = "Northern Fire Protection and Sprinkler Engineering Services Ltd (Yorkshire and North East "
                             "Division).";
    // 100 characters, which the test expects to find on at least two lines.
    ASSERT_EQ(name.size(), 100u);
    s.sd[sdv::UserCompanyName] = name;
    auto d = open();
    QTest::mouseClick(d->pbut, Qt::LeftButton);
    ASSERT_EQ(printer.pages.size(), 1u);
    const auto& p = printer.pages[0];
    // The single-blank heading line marks where the company name ends.
    const auto blank = std::find(p.begin(), p.end(), " ");
    ASSERT_NE(blank, p.end());
    // At least two lines come before it, so the name was cut.
    EXPECT_GE(blank - p.begin(), 2);
    std::string joined;
    for (auto it = p.begin(); it != blank; ++it) joined += (joined.empty() ? "" : " ") + *it;
    // Joining the pieces with one blank each gives the name back. So every cut falls at a blank,
    // and that blank is not printed.
    EXPECT_EQ(joined, name);
    // The timestamp line comes right after the blank line.
    EXPECT_EQ((blank + 1)->rfind("Error message printout at ", 0), 0u);

    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    TempDir dir;
    const std::string pdf = (dir / "QORF04.pdf").string();
    printHost.recording = nullptr;
    // A second printout, this time into a PDF file.
    printHost.pdf = pdf;
    QTest::mouseClick(d->pbut, Qt::LeftButton);
    EXPECT_TRUE(ui.host.messages.empty());
    const auto pages = pdfWords(pdf);
    EXPECT_TRUE(laidOutCleanly(pages));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(wholeCount(pages[0], name), 1);
    EXPECT_EQ(wholeCount(pages[0], name + "Error message printout at"), 1);
}

// Installed as the presenter, the dialog answers the pipe data reader: Cancel
// leaves the counts as they were.
TEST_F(WarningDialogTest, CancelInTheDialogStopsThePipeDataRead) {
    // The dialog answers the warnings raised while pipe data is read.
    s.hosts.warningDialog = [](Session& x) { QORF04::showWarning(x); };
    TempDir dir;
    std::filesystem::create_directories(dir / "pipedata");
    writeFile(dir / "pipedata" / "BAD.PDT",
              "10:00,\r\n1,1,1\r\n1,80,1,0.046,1,MS,Steel\r\n25\r\n25\r\n0\r\n27\r\nSE,Elbow\r\n0.77\r\n2\r\n");
    s.PdtFolder = dir.str() + "/pipedata/";
    s.sd[sdv::PipeDataFolder] = s.sd[sdv::PipeDataHomeFolder] = dir.str();
    s.sd[sdv::PipeDataFileName] = "BAD.PDT";
    // Counts set beforehand, so the test shows whether the read changed them.
    s.IntVars[iv::PipeTypeCount] = 4;
    s.IntVars[iv::PipeSizeCount] = 9;
    s.IntVars[iv::ValveTypeCount] = 5;
    std::string caption;
    ScriptedModalHost modal;
    modal.attach(s);
    modal.expect("QORF04", [&](QDialog& d) {
        caption = d.windowTitle().toStdString();
        // Esc cancels, giving the reply 3.
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    readPipeDataFile(s);
    // The first warning of the file, named in the title.
    EXPECT_EQ(caption, "QOR Warning No: 1 in Pipe / Fittings Data File BAD.PDT");
    EXPECT_EQ(s.IntVars[iv::WarningReply], 3);
    // A cancelled read leaves all three counts as they were.
    EXPECT_EQ(s.IntVars[iv::PipeTypeCount], 4);
    EXPECT_EQ(s.IntVars[iv::PipeSizeCount], 9);
    EXPECT_EQ(s.IntVars[iv::ValveTypeCount], 5);
}

} // namespace
} // namespace qor::test
