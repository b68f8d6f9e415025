/*
 * Tests of the printout options window, each opening it over the fixture's session with a callback
 * that stands in for the printout run. The fixture routes the application services to a
 * RecordingApp so draws and view changes can be counted. Tests click Print, PDF or Cancel, or fill
 * the boxes first, then check what the session holds: the printer name, the print settings, the
 * project's header lines, the operation label and the PDF driver's values. The tests that change
 * HOME and XDG_DOCUMENTS_DIR restore them through EnvVarGuard. Tests that read a written PDF back
 * need pdftotext and skip without it.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "core/app_settings.h"
#include "reports/pdf_settings.h"
#include "reports/printout_options.h"
#include "reports/ui/qorf12.h"
#include "reports/full_report.h"
#include "platform/print_engine.h"
#include "platform/ui/qt_print_surface.h"
#include "platform/ui/qt_text.h"
#include "support/pdf_layout.h"
#include "reports_fixture.h"
#include "support/recording_app.h"
#include "support/ui/clicks.h"
#include "support/ui/screenshots.h"

namespace qor::test {
namespace {

// Puts an environment variable back as it was when the guard goes.
class EnvVarGuard {
public:
    // Records the value now held; a variable that is unset leaves old_ empty, so the destructor
    // unsets it rather than setting it to an empty string.
    explicit EnvVarGuard(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~EnvVarGuard() {
        // name_ is the caller's pointer, not a copy, so the string must outlive the guard; the
        // string literals used here do.
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    // A copy would restore the same variable twice, the second time over whatever the first guard
    // put back.
    EnvVarGuard(const EnvVarGuard&) = delete;
    EnvVarGuard& operator=(const EnvVarGuard&) = delete;

private:
    const char* name_;
    // The optional tells a variable that was unset apart from one that was set to an empty string.
    std::optional<std::string> old_;
};

class PrintoutOptionsWindow : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        // Set after the base SetUp so the window's draw and view-mode calls reach services and can
        // be counted.
        s->hosts.app = &services;
    }
    void TearDown() override {
        ReportsTest::TearDown();
    }
    std::unique_ptr<QORF12> open() {
        // The callback runs only once the window has accepted its options, so counting its calls
        // shows whether Print or PDF got as far as printing.
        return std::make_unique<QORF12>(*s, [this](Session&) { ++printouts; });
    }
    RecordingApp services;
    int printouts = 0;
};

TEST_F(PrintoutOptionsWindow, OpensWithItsDefaults) {
    auto w = open();
    EXPECT_EQ(w->windowTitle(), "Printout options");
    EXPECT_TRUE(w->Check1->isChecked());
    EXPECT_EQ(w->Check1->text(), "Project data, heads and pipes");
    EXPECT_TRUE(w->dopt[qorf12::dopt::NotRequired]->isChecked());
    EXPECT_EQ(w->dopt[qorf12::dopt::IsometricSW]->text(), "&1 = Isometric from south west");
    EXPECT_TRUE(w->copt[qorf12::copt::One]->isChecked());
    EXPECT_EQ(w->Frame1->title(), "Node drawing");
    EXPECT_EQ(w->Frame3->title(), "Comment (if any) to appear on front page");
    EXPECT_EQ(w->txtComment->text(), "First issue ");
    EXPECT_TRUE(w->Label3->isHidden());
    EXPECT_TRUE(w->txtAreaRef->isHidden());
    EXPECT_TRUE(w->cmdSaveUnsizedPipes->isHidden());
    EXPECT_TRUE(w->cmdPDF->isEnabled());
    // The fixture's printers: the test expects three, with the PDF printer last and Office Laser
    // selected.
    ASSERT_EQ(w->ComPrinters->count(), 3);
    EXPECT_EQ(w->ComPrinters->itemText(2), "MorvexPDF");
    EXPECT_EQ(w->ComPrinters->currentText(), "Office Laser");
    EXPECT_EQ(w->Label2->text(), "Office Laser on LPT1:");

    // Selected heads and unsized pipes show their controls.
    s->IntVars[iv::HeadSelectionOn] = 1;
    // Any count of unsized pipes above zero shows the button that remembers their sizes.
    s->IntVars[iv::UnsizedPipeCount] = 3;
    // A printer name set before opening is the one selected, and the label gives its port.
    s->PrinterName = "Plotter";
    auto w2 = open();
    EXPECT_FALSE(w2->txtAreaRef->isHidden());
    EXPECT_EQ(w2->txtAreaRef->text(), "Area 2 racking");
    EXPECT_FALSE(w2->cmdSaveUnsizedPipes->isHidden());
    EXPECT_EQ(w2->ComPrinters->currentText(), "Plotter");
    EXPECT_EQ(w2->Label2->text(), "Plotter on USB001");
}

// The comment takes the focus with its text selected: wherever the click
// into it lands, the comment typed replaces the one offered.
TEST_F(PrintoutOptionsWindow, ACommentTypedIntoTheClickedBoxReplacesTheOneOffered) {
    auto w = open();
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // Each landing point starts from the same state, focus cleared and the offered text back, so a
    // click that does not select all of it fails on its own point.
    for (int x : landingPoints(w->txtComment)) {
        SCOPED_TRACE(x);
        w->txtComment->clearFocus();
        w->txtComment->setText("First issue ");
        clickAt(w->txtComment, x);
        ASSERT_EQ(QApplication::focusWidget(), w->txtComment);
        // The typed text ends up alone only if all of the offered comment was selected when typing
        // began.
        QTest::keyClicks(w->txtComment, "Second issue");
        EXPECT_EQ(w->txtComment->text(), "Second issue");
    }
}

TEST_F(PrintoutOptionsWindow, PdfAppliesTheOptionsAndPrintsToTheProjectsPdf) {
    s->sd[sdv::ProjectFilePath] = "/jobs/site.QOR";
    auto w = open();
    // Two copies and the south-east isometric give PrintCopies 2 and, as this test expects, 5 for
    // both PrintView and ViewKind.
    w->copt[qorf12::copt::Two]->setChecked(true);
    w->dopt[qorf12::dopt::IsometricSE]->setChecked(true);
    w->txtComment->setText("Issue C");
    w->show();
    QTest::mouseClick(w->cmdPDF, Qt::LeftButton);
    EXPECT_EQ(printouts, 1);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(s->PrinterName, "MorvexPDF");
    // The PDF takes the project's folder and name: /jobs/site.QOR gives /jobs/FR-site.pdf.
    EXPECT_EQ(pdfDriverValue("outputfile"), "/jobs/FR-site.pdf");
    EXPECT_EQ(pdfDriverValue("ViewPDF"), "1");
    EXPECT_EQ(pdfDriverValue("BypassSaveAS"), "1");
    EXPECT_EQ(s->IntVars[iv::PrintCopies], 2);
    EXPECT_EQ(s->IntVars[iv::PrintView], 5);
    EXPECT_EQ(s->IntVars[iv::ViewKind], 5);
    EXPECT_EQ(services.draws, 1);
    // The comment is stored with one closing blank: "Issue C" becomes "Issue C ".
    EXPECT_EQ(s->ProjectLines[hl::Comments], "Issue C ");
    EXPECT_EQ(s->sd[sdv::OperationLabel], "Printed out 2 copies of results");
    EXPECT_EQ(services.viewModes, 1);
}

// The comment becomes header line 18 and the area reference, while heads
// are selected, header line 11: a text the project file cannot hold there,
// and a letter Windows-1252 lacks or a format character (named by its
// code), is refused at Print or PDF, naming its box, before anything is
// taken (the printer, the options, the lines); the window stays at the box.
TEST_F(PrintoutOptionsWindow, ACommentOrAreaTheProjectFileCannotHoldIsRefusedAtTheBox) {
    // For each case, area picks the box the text is typed into and said is a piece the refusal
    // must contain.
    const struct {
        bool area;
        const char* text;
        const char* said;
    } cases[] = {
        {false, "END", "The field \"Comment\" cannot hold the text END alone"},
        {false, "  END  ", "The field \"Comment\" cannot hold the text END alone"},
        {false, "issue\x1b" "C", "The field \"Comment\" holds the control character ESC (0x1B)"},
        {false, "RLO\xE2\x80\xAE" "evil", "Comment: U+202E\r\n"},
        {false, "zero\xE2\x80\x8Bwidth", "Comment: U+200B\r\n"},
        {false, "B\xEF\xBB\xBF" "OM", "Comment: U+FEFF\r\n"},
        {true, "END", "The field \"Area reference\" cannot hold the text END alone"},
        {true, " END", "The field \"Area reference\" cannot hold the text END alone"},
        {true, "\xE8\xA8\xAD", "Area reference: \xE8\xA8\xAD\r\n"},
    };
    s->sd[sdv::ProjectFilePath] = "/jobs/site.QOR";
    s->IntVars[iv::HeadSelectionOn] = 1;
    // Each text is refused both at PDF and at Print, in a fresh window each time.
    for (const auto& c : cases) {
        for (bool pdf : {true, false}) {
            SCOPED_TRACE(std::string(c.area ? "area " : "comment ") + c.text + (pdf ? " PDF" : " Print"));
            // Taken before the window opens, so the checks below show that nothing from the
            // refused click remains.
            const std::string comment = s->ProjectLines[hl::Comments], area = s->ProjectLines[hl::AreaReference];
            auto w = open();
            w->show();
            QApplication::setActiveWindow(w.get());
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
            // Into the box as a user goes: the printer box left behind takes
            // its printer then, as it always does.
            QLineEdit* box = c.area ? w->txtAreaRef : w->txtComment;
            // The printer box loses its focus here and applies its printer, so the printer and
            // label are read only after this click.
            QTest::mouseClick(box, Qt::LeftButton);
            const std::string printer = s->PrinterName, label = s->sd[sdv::OperationLabel];
            const int requested = s->IntVars[iv::PrintRequested], changed = s->IntVars[iv::DataChanged];
            box->setText(QString::fromUtf8(c.text));
            // Cleared so the refusal is the one message expected.
            ui.host.clear();
            QTest::mouseClick(pdf ? w->cmdPDF : w->cmdPrint, Qt::LeftButton);
            ASSERT_EQ(ui.host.messages.size(), 1u);
            const std::string& said = ui.host.messages[0].text;
            EXPECT_EQ(ui.host.messages[0].title, "Printout options");
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
            EXPECT_NE(said.find("Nothing has been changed"), std::string::npos) << said;
            EXPECT_EQ(printouts, 0);
            EXPECT_TRUE(w->isVisible());
            // The focus goes back to the box holding the refused text.
            EXPECT_EQ(QApplication::focusWidget(), box);
            EXPECT_EQ(s->ProjectLines[hl::Comments], comment);
            EXPECT_EQ(s->ProjectLines[hl::AreaReference], area);
            EXPECT_EQ(s->PrinterName, printer);
            EXPECT_EQ(s->sd[sdv::OperationLabel], label);
            EXPECT_EQ(s->IntVars[iv::PrintRequested], requested);
            EXPECT_EQ(s->IntVars[iv::DataChanged], changed);
        }
    }
}

// An untitled project has no folder for its report: the PDF button asks for
// the file, starting in the projects folder (not in the folder of the
// project opened before), and never writes into the folder the program runs
// in; a cancelled question prints nothing.
TEST_F(PrintoutOptionsWindow, PdfOfAnUntitledProjectAsksForTheFile) {
    s->sd[sdv::ProjectFilePath] = "[Untitled]";
    // The folder of the project opened before, set only to show that the suggestion does not use
    // it.
    s->ProjectFolder = (tmp.path() / "jobs").string(); // the project opened before
    s->UserDocFolder = (tmp.path() / "docs" / "My QOR").string();
    std::filesystem::create_directories(tmp.path() / "docs" / "My QOR" / "Projects");
    std::vector<bool> opened;
    // Records, for each click, whether openProgramPrinter returned a printer.
    auto print = [&](Session& ss) { opened.push_back(openProgramPrinter(ss, printoutPdfPath(ss)) != nullptr); };
    auto w = std::make_unique<QORF12>(*s, print);
    w->show();
    // The answer replaces the suggested name, so the job goes to first.pdf.
    printer.answers = {std::string((tmp.path() / "jobs" / "first.pdf").string())};
    QTest::mouseClick(w->cmdPDF, Qt::LeftButton);
    ASSERT_EQ(printer.asked.size(), 1u);
    // The suggestion is the user's documents folder, then Projects, then FR- with the untitled
    // name.
    EXPECT_EQ(printer.asked[0], (tmp.path() / "docs" / "My QOR" / "Projects" / "FR-[Untitled].pdf").string());
    // The save question is not bypassed, since the file name must be asked for.
    EXPECT_EQ(pdfDriverValue("BypassSaveAS"), "0");
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].pdfFile, (tmp.path() / "jobs" / "first.pdf").string());

    auto w2 = std::make_unique<QORF12>(*s, print);
    w2->show();
    // No answer stands for a cancelled question: no new job, and the printer comes back null.
    printer.answers = {std::nullopt};
    QTest::mouseClick(w2->cmdPDF, Qt::LeftButton);
    EXPECT_EQ(printer.asked.size(), 2u);
    EXPECT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(opened, (std::vector<bool>{true, false}));
}

// Without a projects folder the untitled project's PDF is still asked for
// in a real folder of the user's (the documents folder, else the home
// folder), never in the root folder a program started from the desktop runs
// in.
TEST_F(PrintoutOptionsWindow, PdfOfAnUntitledProjectWithoutProjectsFolderIsOfferedInTheUsersFolder) {
    // Both guards come before the setenv calls, so the test's values are undone when it ends.
    EnvVarGuard docsVar("XDG_DOCUMENTS_DIR"), homeVar("HOME");
    const std::filesystem::path docs = tmp.path() / "Documents", home = tmp.path() / "home";
    std::filesystem::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", docs.c_str(), 1);
    s->sd[sdv::ProjectFilePath] = "[Untitled]";
    s->UserDocFolder.clear();
    struct Case {
        const char* what;
        bool docsExist;
        std::filesystem::path offered;
    };
    // The documents folder exists in the first case and is removed in the second, so the home
    // folder is offered there.
    for (const Case& c : {Case{"documents folder", true, docs / "FR-[Untitled].pdf"},
                          Case{"home folder", false, home / "FR-[Untitled].pdf"}}) {
        SCOPED_TRACE(c.what);
        if (c.docsExist) std::filesystem::create_directories(docs);
        else std::filesystem::remove_all(docs);
        printer.asked.clear();
        printer.answers = {std::nullopt};
        auto w = std::make_unique<QORF12>(*s, [](Session& ss) { openProgramPrinter(ss, printoutPdfPath(ss)); });
        w->show();
        QTest::mouseClick(w->cmdPDF, Qt::LeftButton);
        ASSERT_EQ(printer.asked.size(), 1u);
        EXPECT_EQ(printer.asked[0], c.offered.string());
        // An offer starting with "/FR-" would be a file in the root folder.
        EXPECT_NE(printer.asked[0].rfind("/FR-", 0), 0u);
        EXPECT_TRUE(printer.jobs.empty());
    }
}

// Print stops without running the printout yet still sets the operation label; PDF with the same
// comment prints.
TEST_F(PrintoutOptionsWindow, HtmlInTheCommentKeepsPrintFromPrintingButNotPdf) {
    auto w = open();
    w->txtComment->setText("see the Html pages");
    QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
    EXPECT_EQ(printouts, 0);
    EXPECT_EQ(s->sd[sdv::OperationLabel], "Printed out 1 copies of results");
    auto w2 = open();
    QTest::mouseClick(w2->cmdPDF, Qt::LeftButton);
    EXPECT_EQ(printouts, 1);
}

TEST_F(PrintoutOptionsWindow, PrintingAgainAndAgainLeavesTheCommentAndTheProjectAsTheyWere) {
    // The comment stored with its one closing blank, as a saved project has it.
    ASSERT_EQ(s->ProjectLines[hl::Comments], "First issue ");
    // Cleared so the test can show that printing an unchanged comment does not mark the project
    // changed.
    s->IntVars[iv::DataChanged] = 0;
    const auto before = s->ProjectLines;
    for (int i = 0; i < 3; ++i) {
        auto w = open();
        w->show();
        // PDF, then Print, then PDF, each in a new window.
        QTest::mouseClick(i == 1 ? w->cmdPrint : w->cmdPDF, Qt::LeftButton);
    }
    EXPECT_EQ(printouts, 3);
    EXPECT_EQ(s->ProjectLines[hl::Comments], "First issue ");
    EXPECT_EQ(s->ProjectLines, before);
    EXPECT_EQ(s->IntVars[iv::DataChanged], 0);
    EXPECT_EQ(s->sd[sdv::OperationLabel], "Printed out 1 copies of results");

    // A comment typed with blanks after it is stored with one.
    auto w = open();
    // However many blanks follow the comment, one is kept; the change sets DataChanged.
    w->txtComment->setText("Issue D   ");
    QTest::mouseClick(w->cmdPDF, Qt::LeftButton);
    EXPECT_EQ(s->ProjectLines[hl::Comments], "Issue D ");
    EXPECT_EQ(s->IntVars[iv::DataChanged], 1);
}

TEST_F(PrintoutOptionsWindow, PrintGoesToTheChosenPrinter) {
    auto w = open();
    // Choosing in the box alone sets the session's printer and the port label, before any button.
    w->ComPrinters->setCurrentText("Plotter");
    EXPECT_EQ(s->PrinterName, "Plotter");
    EXPECT_EQ(w->Label2->text(), "Plotter on USB001");
    QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
    EXPECT_EQ(printouts, 1);
    EXPECT_EQ(s->PrinterName, "Plotter");
}

TEST_F(PrintoutOptionsWindow, LeavingThePrinterBoxOnThePdfPrinterWritesItsSettingsEvenOnCancel) {
    s->sd[sdv::ProjectFilePath] = "/jobs/site.QOR";
    auto w = open();
    w->ComPrinters->setCurrentText("MorvexPDF");
    // Called directly, as the test moves no focus away from the box.
    w->ComPrinters_LostFocus();
    QTest::mouseClick(w->cmbCancel, Qt::LeftButton);
    EXPECT_EQ(pdfDriverValue("outputfile"), "/jobs/FR-site.pdf");
    EXPECT_EQ(printouts, 0);
    EXPECT_EQ(services.viewModes, 1);
    // Cancel applies no options: the copies stay at 0 while the PDF driver's file was already
    // written when the box lost focus.
    EXPECT_EQ(s->IntVars[iv::PrintCopies], 0); // nothing applied
}

TEST_F(PrintoutOptionsWindow, RememberingUnsizedSizesKeepsTheWindowOpen) {
    s->IntVars[iv::UnsizedPipeCount] = 1;
    auto w = open();
    w->show();
    // The window stays open with the button disabled, so the sizes cannot be saved twice.
    QTest::mouseClick(w->cmdSaveUnsizedPipes, Qt::LeftButton);
    EXPECT_FALSE(w->cmdSaveUnsizedPipes->isEnabled());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(s->sd[sdv::OperationLabel], "All unsized pipes prefixed");
    EXPECT_EQ(s->IntVars[iv::DataChanged], 1);
    w->grab().save(qor::test::screenshotPath("qorf12.png"));
}

// The comment typed for the printout goes into the project's header, which
// holds Windows-1252: a letter the code page lacks is named at PDF, and
// nothing is stored or printed; letters it holds are printed in the PDF as
// they were typed.
TEST_F(PrintoutOptionsWindow, TheCommentTypedIsPrintedAsTypedOrItsLettersAreNamed) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    // The callback runs the full report, so the printer's shown documents hold what the PDF click
    // printed.
    QORF12 w(*s, [](Session& session) { fullReport(session); });
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Each character arrives as a key event carrying its text, as typing does, and selectAll first
    // makes it replace the whole comment.
    const auto typeComment = [&](const char* utf8) {
        w.txtComment->setFocus();
        w.txtComment->selectAll();
        for (QChar c : QString::fromUtf8(utf8))
            QTest::sendKeyEvent(QTest::Click, w.txtComment, Qt::Key_unknown, QString(c), Qt::NoModifier);
    };
    typeComment("Kontrol: \u0130. Y\u0131lmaz \u011F\u015F");
    ui.host.clear();
    QTest::mouseClick(w.cmdPDF, Qt::LeftButton);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Printout options");
    // Only the letters Windows-1252 lacks are named, each once and separated by blanks; the dot
    // and the plain letters are not.
    EXPECT_NE(ui.host.messages[0].text.find("Comment: \u0130 \u0131 \u011F \u015F\r\n"), std::string::npos)
        << ui.host.messages[0].text;
    EXPECT_TRUE(printer.shown.empty()) << "nothing printed";
    EXPECT_EQ(s->ProjectLines[hl::Comments], "First issue ");
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.txtComment->hasFocus());
    EXPECT_EQ(w.txtComment->text(), QString::fromUtf8("Kontrol: \u0130. Y\u0131lmaz \u011F\u015F"));

    typeComment("Kontrol: S\u00E3o \u00C4 \u00E9 \u20AC");
    ui.host.clear();
    QTest::mouseClick(w.cmdPDF, Qt::LeftButton);
    // Stored in Windows-1252 bytes: ã as E3, Ä as C4, é as E9 and the euro sign as 80, with the
    // closing blank.
    EXPECT_EQ(s->ProjectLines[hl::Comments], "Kontrol: S\xE3o \xC4 \xE9 \x80 ");
    ASSERT_EQ(printer.shown.size(), 1u);
    const std::string pdf = (tmp.path() / "jobs" / "comment.pdf").string();
    {
        QtPrintSurface surface("", pdf);
        renderDocument(printer.shown.back(), surface);
        surface.endDoc();
    }
    QStringList words;
    for (const PdfPage& page : pdfWords(pdf))
        for (const PdfWord& word : page.words) words << word.text;
    const QString printed = words.join(' ');
    // pdftotext splits the label from its colon, so the page's words joined by blanks read
    // "Comment :".
    EXPECT_TRUE(printed.contains(QString::fromUtf8("Comment : Kontrol: S\u00E3o \u00C4 \u00E9 \u20AC")))
        << printed.toStdString();
}

} // namespace
} // namespace qor::test
