// Every print button of every window on a desktop with no printer at all,
// each pressed first thing in a session that never printed: the printout
// reaches the PDF printer, which the printout options name as the printer,
// and no "no printer is installed" stands in its way.
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calculation/ui/frm_test_data.h"
#include "checker/ui/qorf04.h"
#include "core/program_printer.h"
#include "core/ui/run_modal.h"
#include "mainwindow/ui/frm_startup.h"
#include "mainwindow/ui/qorf03.h"
#include "platform/print_host.h"
#include "platform/print_surface.h"
#include "reports/ui/frm_print_preview.h"
#include "support/program_folder.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "support/ui/scripted_modal_host.h"
#include "support/witnessed_session.h"

using namespace qor;
namespace fs = std::filesystem;

namespace {

// A desktop without a single printer: the system has none to open, the PDF
// printer writes its files (kept as recorded pages), the file question is
// answered with a file of the test's folder, and finished documents are
// previewed in the program's preview window.
class NoPrinterDesktop final : public PrintHost {
public:
    struct Job {
        std::string printer, pdfFile;
        std::shared_ptr<RecordingPrintSurface> pages;
    };
    NoPrinterDesktop(Session& s, fs::path folder) : s_(s), folder_(std::move(folder)) {}
    std::vector<Job> jobs;          // every open asked of the host, in order
    std::vector<std::string> asked; // PDF names suggested

    std::vector<std::string> printers() override { return {}; }
    std::string defaultPrinter() override { return {}; }
    std::optional<std::string> askPdfFileName(const std::string& suggested) override {
        asked.push_back(suggested);
        return (folder_ / ("printout " + std::to_string(asked.size()) + ".pdf")).string();
    }
    void showDocument(const PrintDocument& doc, int, bool) override {
        frmPrintPreview preview(s_, doc, QApplication::activeWindow());
        runModal(s_, preview);
    }

private:
    std::unique_ptr<PrintSurface> openPrinter(const std::string& printer, const std::string& pdfFile) override {
        jobs.push_back({printer, pdfFile, std::make_shared<RecordingPrintSurface>()});
        if (pdfFile.empty()) throw PrintEngineError("Printer error: no printer is installed");
        return std::make_unique<Kept>(jobs.back().pages);
    }
    class Kept final : public ForwardingPrintSurface {
    public:
        explicit Kept(std::shared_ptr<RecordingPrintSurface> r) : ForwardingPrintSurface(*r), keep_(std::move(r)) {}

    private:
        std::shared_ptr<RecordingPrintSurface> keep_;
    };
    Session& s_;
    fs::path folder_;
};

QWidget* topLevel(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible()) return w;
    return nullptr;
}

void press(QWidget& window, const char* button) {
    auto* b = window.findChild<QPushButton*>(button);
    ASSERT_NE(b, nullptr) << window.objectName().toStdString() << "." << button;
    b->click();
}

struct FirstPrint : ::testing::Test {
    test::TempDir prog, docs;
    test::ScopedScriptedUi ui;
    void SetUp() override {
        // A private program folder: the build's last-state file is never
        // read, so nothing of an earlier session names a printer.
        test::copyShippedProgramFolder(prog.path());
        setenv("XDG_DOCUMENTS_DIR", docs.str().c_str(), 1);
        ui.host.allowUnscripted = true;
    }
    void TearDown() override {
        unsetenv("XDG_DOCUMENTS_DIR");
        unsetenv("XDG_CONFIG_HOME");
    }
};

} // namespace

TEST_F(FirstPrint, EveryPrintButtonReachesThePdfPrinterWithNoPrinterInstalled) {
    struct Case {
        const char* what;
        // Opens the window whose button prints (nullptr: a modal window,
        // pressed by the modal host) or runs the menu command.
        std::function<QWidget*(Session&, QORF03&)> open;
        const char* window; // its object name
        const char* button; // the button that prints
        const char* preview; // the preview's button the document goes out by ("": no preview)
        const char* mark;    // a text the printout holds
    };
    auto menu = [](const char* item) {
        return [item](Session&, QORF03& main) -> QWidget* {
            main.click(item);
            return nullptr;
        };
    };
    auto menuThenWindow = [](const char* item, const char* window) {
        return [item, window](Session&, QORF03& main) -> QWidget* {
            main.click(item);
            return topLevel(window);
        };
    };
    const std::vector<Case> cases = {
        {"the warning box's Print",
         [](Session& s, QORF03&) -> QWidget* {
             s.sd[sdv::WarningNumber] = "1 in Job.QOR";
             s.sd[sdv::WarningLocation] = "Pipe 3";
             s.sd[sdv::WarningProblem] = "[Error 5] Length is 0";
             s.sd[sdv::WarningReason] = "A pipe needs a length";
             s.sd[sdv::WarningCorrection] = "Give the pipe its length";
             auto* d = new QORF04(s);
             d->setAttribute(Qt::WA_DeleteOnClose);
             d->Form_Load();
             d->show();
             return d;
         },
         "QORF04", "pbut", "", "[Error 5] Length is 0"},
        {"Project Data's Print (the input data listing)",
         [](Session&, QORF03& main) -> QWidget* {
             main.showProjectDataWindow();
             return main.findChild<QWidget*>("QORF02");
         },
         "QORF02", "cmdPrint", "", "Input data checked by"},
        {"the printout options' Print", menu("Fprint"), "QORF12", "cmdPrint", "",
         "Full Hydraulic Calculations Computer Printout"},
        {"the printout options' PDF", menu("Fprint"), "QORF12", "cmdPDF", "",
         "Full Hydraulic Calculations Computer Printout"},
        {"the check summary's Print", menuThenWindow("Dcheck", "frmCalcSummary"), "frmCalcSummary", "cmdPrint",
         "cmdPrint", "Check summary for "},
        {"the calculations summary's Print", menuThenWindow("Dcalc", "frmCalcSummary"), "frmCalcSummary", "cmdPrint",
         "cmdPrint", "Calculations summary for "},
        {"the calculation report, printed from its preview", menu("mnuCalcuationReport"), "frmPrintPreview",
         "cmdPrint", "", "Hydraulic Calculation Report"},
        {"the calculation report, its preview's PDF", menu("mnuCalcuationReport"), "frmPrintPreview", "cmdPDF", "",
         "Hydraulic Calculation Report"},
        {"the project data printout", menu("Fpinp"), "frmPrintPreview", "cmdPrint", "", "QOR Project Data"},
        {"the heads summary grid's Print", menuThenWindow("Dheads", "frmHeadRpt"), "frmHeadRpt", "cmdPrint",
         "cmdPrint", "Heads, Nozzles and Hydrant Data"},
        {"the pipes summary grid's Print", menuThenWindow("Dpipes", "frmPipeRpt"), "frmPipeRpt", "cmdPrint",
         "cmdPrint", "Pipe Data"},
        {"Quick Grid's Print this screen", menu("Fquic"), "QORF13", "Command3", "", ""},
        {"the self-test window's Print",
         [](Session& s, QORF03& main) -> QWidget* {
             showSelfTest(s, &main);
             return topLevel("frmTestData");
         },
         "frmTestData", "cmdPrint", "cmdPrint", "QOR Calculation Verification Test"},
    };
    // One case from start-up to the end; a failed step ends only its case.
    auto run = [&](const Case& c) {
        // A session of its own: a new user's settings (no PDF printer set
        // up, no printer chosen) and the example opened at start-up.
        test::TempDir config, pdfs;
        setenv("XDG_CONFIG_HOME", config.str().c_str(), 1);
        fs::create_directories(docs / "Jobs");
        const fs::path job = docs / "Jobs" / "Job.QOR";
        fs::remove(job);
        fs::copy_file(prog / "Examples" / "Example1.QOR", job);
        test::WitnessedSession s;
        ui.attach(s);
        s.ProgramFolder = prog.str();
        NoPrinterDesktop desktop(s, pdfs.path());
        s.hosts.print = &desktop;
        test::ScriptedModalHost modal;
        modal.attach(s);
        bool armed = false, pressed = false; // armed: after the start-up and the calculation
        modal.otherwise = [&](QDialog& d) {
            const std::string name = d.objectName().toStdString();
            if (name == c.window && armed && !pressed) {
                pressed = true;
                d.show();
                press(d, c.button);
            } else if (name == "frmPrintPreview" && *c.preview) {
                press(d, c.preview);
            } else if (auto* ok = d.findChild<QPushButton*>("cmbOK")) {
                ok->click();
            }
            if (d.isVisible()) d.reject();
        };
        StartupResult r = runStartup(s, {job.string(), "/DEV"});
        ASSERT_NE(r.mainWindow, nullptr);
        ASSERT_TRUE(r.projectOpened);
        r.mainWindow->click("Ccall");
        ASSERT_EQ(s.IntVars[iv::CalcState], 3);
        ASSERT_TRUE(desktop.jobs.empty());
        ui.host.clear();
        armed = true;

        if (QWidget* w = c.open(s, *r.mainWindow)) {
            ASSERT_EQ(w->objectName().toStdString(), c.window);
            pressed = true;
            press(*w, c.button);
            w->close();
        }
        EXPECT_TRUE(pressed) << c.window << " was not shown";
        // The calculation printout says when it is done; nothing else is said.
        for (const auto& m : ui.host.messages)
            if (m.text != "QOR has finished your print job!\r\r") ADD_FAILURE() << "[" << m.title << "] " << m.text;
        ASSERT_EQ(desktop.jobs.size(), 1u);
        const auto& j = desktop.jobs[0];
        EXPECT_EQ(j.printer, PdfPrinterName);
        // The file the user named, or the calculation printout's own beside
        // the project when its PDF button set the printer up.
        EXPECT_TRUE(fs::path(j.pdfFile).parent_path() == pdfs.path() || j.pdfFile == (job.parent_path() / "FR-Job.pdf").string())
            << j.pdfFile;
        // The file question, before any PDF set-up, starts beside the project.
        for (const std::string& suggested : desktop.asked)
            EXPECT_EQ(suggested.rfind((job.parent_path() / "").string(), 0), 0u) << suggested;
        EXPECT_EQ(j.pages->endDocCount, 1);
        ASSERT_FALSE(j.pages->items.empty());
        if (*c.mark) {
            bool found = false;
            for (const std::string& line : j.pages->allLines()) found = found || line.find(c.mark) != std::string::npos;
            EXPECT_TRUE(found) << "the printout lacks \"" << c.mark << "\"";
        } else {
            EXPECT_FALSE(j.pages->itemsOf(0, RecordingPrintSurface::Kind::Image).empty());
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run(c);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
    }
}
