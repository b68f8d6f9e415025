// The run of the calculation printout: the printer, the copies and the
// order of their sections, the page counters, cancel, the error message and
// the closing steps.
#include "reports/calc_printout.h"

#include <algorithm>
#include <ctime>
#include <memory>

#include "calculation/calc_results.h"
#include "core/app_services.h"
#include "core/error_log.h"
#include "core/file_helpers.h"
#include "core/last_state.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "platform/print_engine.h"
#include "platform/print_host.h"
#include "platform/text_wrap.h"
#include "platform/uihost.h"
#include "reports/calc_printout_run.h"
#include "reports/pdf_settings.h"
#include "reports/printout_options.h"

namespace qor {

namespace calcprint {

// Draws the page frame through DrawPrintoutPage with the run's windows and mark and no extra
// texts.
void Run::frame() { DrawPrintoutPage(s, p, windows, {}, mark); }

void Run::testCancel() const {
    // Cancel is noticed only here. printOnce resets CancelRequested to 0, and a value of 1 throws
    // Cancelled, which printOnce catches to abort the document.
    if (s.IntVars[iv::CancelRequested] == 1) throw Cancelled{};
}

void Run::yieldAndTest() {
    // The UI is yielded to first, so a pending Cancel click can set the flag before the test.
    ui(s).yield();
    testCancel();
}

void Run::lineAdvance() {
    // Each line advances 0.1 down and restarts at x 0.1.
    p.setCurrentY(p.currentY() + 0.1);
    p.setCurrentX(0.1);
}

void Run::tableRule() {
    const double y0 = p.currentY();
    rowGroupCount = 0;
    // The rule is drawn 0.04 below the current line across pageWidth, and the next line starts
    // 0.11 below. rowGroupCount restarts at 0.
    p.drawLine(0.03, y0 + 0.04, pageWidth(), y0 + 0.04);
    p.setCurrentY(y0 + 0.11);
}

void Run::printAt(double x, const std::string& text) {
    p.setCurrentX(x);
    p.printLine(text);
}

void Run::printColumn(int n, const std::string& text) {
    // Columns are 1-based: column 1 is at x 0, and column 11 is ten average character widths in.
    p.setCurrentX((n - 1) * p.averageCharWidth());
    p.printLine(text);
}

std::vector<std::string> Run::wrapped(const std::string& lead, const std::string& value, double x) const {
    // The right edge is the narrower of the run's and the printer's page widths, less 0.1. A piece
    // fits while x plus its text width stays within it.
    const double right = std::min(pageWidth(), p.pageWidth()) - 0.1;
    return wrapInColumn(lead, value, [&](const std::string& t) { return x + p.textWidth(t) <= right; });
}

} // namespace calcprint

namespace {

using calcprint::Run;

void copies(Run& r) {
    Session& s = r.s;
    auto& I = s.IntVars;
    // The copy counter is kept in IntVars, where the section code can read it. Copies are
    // separated by newPage, with none after the last.
    for (I[iv::CurrentCopy] = 1; I[iv::CurrentCopy] <= I[iv::PrintCopies]; ++I[iv::CurrentCopy]) {
        I[iv::PrintRequested] = 1;
        s.sd[sdv::PrintHeaderTexts] = ProjectPageTitle;
        s.sd[sdv::ContinuedText] = "Continued on the next page";
        r.partLabel = "project info";
        // With PrintParts set, the page counters restart and the project page prints. The heads
        // and pipes tables follow only when onePageForm returns false.
        if (I[iv::PrintParts] != 0) {
            I[iv::PrintPageCounters] = 1;
            I[iv::PrintoutCounter] = 0;
            r.frame();
            r.testCancel();
            r.onePage = onePageForm(s);
            calcprint::projectPage(r);
            if (!r.onePage) {
                calcprint::headsTable(r);
                calcprint::pipesTable(r);
            }
        }
        if (I[iv::PrintView] != 0) {
            I[iv::PrintRequested] = 0;
            ++I[iv::PrintoutCounter];
            // For example, arriving with counters 1 and 0, PrintoutCounter becomes 1 and
            // PrintPageCounters becomes 2.
            I[iv::PrintPageCounters] += I[iv::PrintoutCounter];
            r.partLabel = "picture";
            r.p.setFont(s.sd[sdv::ReportFont], 8, false);
            r.yieldAndTest();
            // A new page is started only when the parts were printed before, so a picture-only
            // printout starts on its first page.
            if (I[iv::PrintParts] != 0) r.p.newPage();
            r.frame();
            calcprint::drawingPage(r);
        }
        if (I[iv::CurrentCopy] != I[iv::PrintCopies]) r.p.newPage();
    }
}

} // namespace

namespace {

// The pages of a printout whose figures are no results carry the mark,
// behind whatever the page holds.
class NotCalculatedPages final : public ForwardingPrintSurface {
public:
    using ForwardingPrintSurface::ForwardingPrintSurface;
    void printLine(const std::string& text) override {
        // The watermark is drawn before the first drawing on each page, so it lies beneath the
        // page's content.
        mark();
        ForwardingPrintSurface::printLine(text);
    }
    void drawText(double x, double y, const std::string& text, TextAlign align, std::uint32_t colour) override {
        mark();
        ForwardingPrintSurface::drawText(x, y, text, align, colour);
    }
    void drawLine(double x1, double y1, double x2, double y2, std::uint32_t colour) override {
        mark();
        ForwardingPrintSurface::drawLine(x1, y1, x2, y2, colour);
    }
    void drawRect(double x1, double y1, double x2, double y2, std::uint32_t colour) override {
        mark();
        ForwardingPrintSurface::drawRect(x1, y1, x2, y2, colour);
    }
    void drawCircle(double x, double y, double radius, std::uint32_t colour) override {
        mark();
        ForwardingPrintSurface::drawCircle(x, y, radius, colour);
    }
    void drawImage(double x, double y, double widthCm, double heightCm, const std::uint32_t* pixels, int pixelWidth,
                   int pixelHeight) override {
        mark();
        ForwardingPrintSurface::drawImage(x, y, widthCm, heightCm, pixels, pixelWidth, pixelHeight);
    }
    void newPage() override {
        ForwardingPrintSurface::newPage();
        // Clearing the flag gives the next page its own mark on its first drawing. A page with
        // nothing drawn gets none.
        marked_ = false;
    }

private:
    void mark() {
        if (marked_) return;
        marked_ = true;
        drawWatermark(NotCalculatedMark, NotCalculatedColour);
    }
    bool marked_ = false;
};

enum class RunEnd { Printed, Stopped, FileNotWritten };

// One pass of the printout on the given printer, or on the program's
// printer (pdfChosen: a PDF file the user chose in place of the first one).
// FileNotWritten: the printout is whole but its PDF file could not be
// written; pdfFile names it and failure says why.
RunEnd printOnce(Session& s, CalcPrintoutWindows* windows, PrintSurface* given, const std::string& pdfChosen,
                 std::string& pdfFile, std::string& failure) {
    auto& I = s.IntVars;
    std::unique_ptr<PrintSurface> owned;
    std::unique_ptr<PrintSurface> marked;
    PrintSurface* printer = given;
    std::string partLabel = "print setup";
    BusyPointer busy(ui(s));
    bool progressShown = false;
    // leave unloads the progress window only if it was shown, and releases the busy pointer. Every
    // exit path calls it before any message box.
    auto leave = [&] {
        if (progressShown && windows) windows->unloadProgress();
        progressShown = false;
        busy.release();
    };

    try {
        s.sd[sdv::ProgressCaption] = "Printing in progress";
        app(s).setStatusText(1, "Printing...");
        I[iv::CancelRequested] = 0;
        // The second header text gets the first five characters of the time text.
        s.sd[sdv::PrintHeaderTexts + 1] = timeText(s).substr(0, 5);
        if (!printer) {
            // With no printer given, the first pass opens the program's printer with the default
            // printout path, which may report a PDF name into pdfFile. A later pass opens a PDF
            // printer on the file the user chose.
            if (pdfChosen.empty()) {
                owned = openProgramPrinter(s, printoutPdfPath(s), &pdfFile);
            } else {
                owned = openPdfPrinter(s, pdfChosen, true);
                pdfFile = pdfChosen;
            }
            if (!owned) { // the PDF file name was not given: nothing to print on
                leave();
                app(s).setViewMode();
                return RunEnd::Stopped;
            }
            printer = owned.get();
        }
        // Without results the printer is wrapped, so every page with content carries the
        // not-calculated mark. marked must outlive the run, so it is held for the whole function.
        if (!resultsExist(s)) {
            marked = std::make_unique<NotCalculatedPages>(*printer);
            printer = marked.get();
        }
        if (windows) {
            windows->showProgress(s);
            progressShown = true;
        }
        ApplyPdfLeftMargin(s);

        Run r(s, *printer, windows);
        try {
            copies(r);
        } catch (...) {
            // The section reached is kept before r goes out of scope, so the error message can
            // name it.
            partLabel = r.partLabel;
            throw;
        }
    } catch (const calcprint::Cancelled&) {
        // Cancel aborts and then ends the document. Exceptions from either are swallowed, so
        // Stopped is still returned.
        try {
            if (printer) {
                printer->abortDoc();
                printer->endDoc();
            }
        } catch (const std::exception&) {
        }
        leave();
        app(s).setViewMode();
        return RunEnd::Stopped;
    } catch (const std::exception& e) {
        int number = errorNumber(e);
        // A print engine error that carries no number of its own is reported as 482.
        if (number == 0 && dynamic_cast<const PrintEngineError*>(&e)) number = 482; // the printer's own error
        leave();
        // What was printed goes out; the printout is not complete, so it is
        // neither counted nor announced as finished.
        try {
            if (printer) printer->endDoc();
        } catch (const std::exception&) {
        }
        msgBox(s, "Cannot complete printout", MsgButtons::OK, MsgIcon::Critical,
               "Error" + numText((long long)number) + " at line" + numText(0LL) + " in " + partLabel + " part");
        app(s).setStatusText(1, "");
        app(s).setViewMode();
        return RunEnd::Stopped;
    }

    leave();
    try {
        // Ending the document is where a PDF file gets written. If that fails and pdfFile is
        // known, FileNotWritten is returned so the caller can offer another file, and no error box
        // is shown.
        printer->endDoc();
    } catch (const std::exception& e) {
        if (!pdfFile.empty()) {
            failure = errorDescription(e);
            return RunEnd::FileNotWritten;
        }
        msgBox(s, "Cannot complete printout", MsgButtons::OK, MsgIcon::Critical,
               "Error" + numText((long long)errorNumber(e)) + " at line" + numText(0LL) + " in print setup part");
        app(s).setStatusText(1, "");
        app(s).setViewMode();
        return RunEnd::Stopped;
    }
    return RunEnd::Printed;
}

} // namespace

// Loops over whole printouts. A Stopped pass returns at once and a Printed pass leaves the loop. A
// FileNotWritten pass shows the reason, asks for another PDF name and prints everything again into
// that file.
void PrintCalcReport(Session& s, CalcPrintoutWindows* windows, PrintSurface* given) {
    auto& I = s.IntVars;
    std::string pdfChosen;
    for (;;) {
        std::string pdfFile, failure;
        const RunEnd end = printOnce(s, windows, given, pdfChosen, pdfFile, failure);
        if (end == RunEnd::Stopped) return;
        if (end == RunEnd::Printed) break;
        // The file could not be written (a folder gone or read-only, a full
        // disk): the user learns which file and why, and may print into
        // another.
        msgBox(s, failure + s.NewLine + s.NewLine + "Choose another place for the printout.", MsgButtons::OK,
               MsgIcon::Exclamation, "Cannot complete printout");
        const std::optional<std::string> other = printHostOr(s.hosts.print).askPdfFileName(pdfFile);
        // A cancelled or empty answer ends the run without counting the printout.
        if (!other || other->empty()) {
            app(s).setStatusText(1, "");
            app(s).setViewMode();
            return;
        }
        pdfChosen = *other;
    }
    // The count stops at the most the last-state file keeps.
    if (I[iv::PrintoutCount] < kept::PrintoutCount.high) ++I[iv::PrintoutCount];
    ui(s).yield();
    app(s).setStatusText(1, "Report Complete ");
    // The finished message is shown once, and PrintDoneShown stays 1 afterwards.
    if (I[iv::PrintDoneShown] == 0) {
        msgBox(s, "QOR has finished your print job!\r\r", MsgButtons::OK, MsgIcon::Information, "Report ");
        I[iv::PrintDoneShown] = 1;
    }
    app(s).setViewMode();
}

void PrintCalcReportDirect(Session& s, CalcPrintoutWindows* windows, PrintSurface* printer) {
    // copies sets PrintRequested to 1 again for each copy and to 0 for the picture section.
    s.IntVars[iv::PrintRequested] = 1;
    PrintCalcReport(s, windows, printer);
}

} // namespace qor
