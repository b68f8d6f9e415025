#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "../checker/checker_project.h"
#include "calculation/auto_pipe_size.h"
#include "projectfiles/undo_store.h"
#include "reports/pdf_settings.h"
#include "reports/printout_options.h"
#include "reports_fixture.h"
#include "support/header_lines_in.h"

namespace qor::test {
namespace {

class PrintoutOptionsTest : public ReportsTest {
protected:
    std::string lastUndoLabel() { return s->sd[sdv::OperationLabel]; }
};

TEST_F(PrintoutOptionsTest, TwoCopiesOfThePlanView) {
    s->IntVars[iv::ViewKind] = 4;
    PrintoutOptions o;
    o.view = 1;
    o.copies = 2;
    o.comment = "Issue B";
    ApplyPrintoutOptions(*s, o);
    EXPECT_EQ(s->IntVars[iv::PrintRequested], 1);
    EXPECT_EQ(s->IntVars[iv::PrintParts], 1);
    EXPECT_EQ(s->IntVars[iv::PrintView], 1);
    EXPECT_EQ(s->IntVars[iv::ViewKind], 1);
    EXPECT_EQ(s->IntVars[iv::PrintCopies], 2);
    EXPECT_EQ(s->ProjectLines[hl::Comments], "Issue B ");
    EXPECT_EQ(s->IntVars[iv::DataChanged], 1);
    EXPECT_EQ(lastUndoLabel(), "Printed out 2 copies of results");
    EXPECT_EQ(s->ProjectLines[hl::AreaReference], "Area 2 racking"); // all heads operate: left alone
}

TEST_F(PrintoutOptionsTest, ViewsCopiesAndTheUnchangedComment) {
    const int views[6] = {0, 1, 4, 5, 6, 7};
    for (int v = 0; v < 6; ++v) EXPECT_EQ(printViewOf(v), views[v]);
    s->IntVars[iv::ViewKind] = 5;
    PrintoutOptions o;
    o.projectData = false;
    o.comment = "First issue"; // as stored, without its closing blank
    ApplyPrintoutOptions(*s, o);
    EXPECT_EQ(s->IntVars[iv::PrintParts], 0);
    EXPECT_EQ(s->IntVars[iv::PrintView], 0);
    EXPECT_EQ(s->IntVars[iv::ViewKind], 5); // not required: the view stays
    EXPECT_EQ(s->IntVars[iv::DataChanged], 0);
    EXPECT_EQ(lastUndoLabel(), "Printed out 1 copies of results");
}

TEST_F(PrintoutOptionsTest, TheAreaReferenceWhileHeadsAreSelected) {
    s->IntVars[iv::HeadSelectionOn] = 1;
    PrintoutOptions o;
    o.comment = "First issue";
    o.areaRef = "   Area 3 mezzanine";
    ApplyPrintoutOptions(*s, o);
    EXPECT_EQ(s->ProjectLines[hl::AreaReference], "Area 3 mezzanine");
    EXPECT_EQ(s->IntVars[iv::DataChanged], 1);
}

TEST_F(PrintoutOptionsTest, HtmlInTheCommentStopsThePrintButton) {
    for (const auto& [comment, stop] : std::vector<std::pair<std::string, bool>>{
             {"see the hTmL report", true}, {"HTML", true}, {"H T M L", false}, {"", false}}) {
        qor::test::storeAsRead(*s, hl::Comments, comment + " ");
        EXPECT_EQ(printSuppressedByComment(*s), stop) << comment;
    }
}

TEST_F(PrintoutOptionsTest, ThePdfFileBesideTheProject) {
    s->sd[sdv::ProjectFilePath] = "/jobs/site.QOR";
    EXPECT_EQ(printoutPdfPath(*s), "/jobs/FR-site.pdf");
    s->sd[sdv::ProjectFilePath] = "C:\\jobs\\site.QOR";
    EXPECT_EQ(printoutPdfPath(*s), "C:\\jobs\\FR-site.pdf");
}

TEST_F(PrintoutOptionsTest, PrintersOnOfferAndTheChoice) {
    EXPECT_EQ(programPrinters(*s), (std::vector<std::string>{"Office Laser", "Plotter", "MorvexPDF"}));
    EXPECT_TRUE(haveMorvexPDF(*s));
    EXPECT_EQ(currentPrinterName(*s), "Office Laser");
    EXPECT_TRUE(SetPrinter(*s, "Plotter"));
    EXPECT_EQ(currentPrinterName(*s), "Plotter");
    EXPECT_FALSE(SetPrinter(*s, "plotter")); // names match exactly
    EXPECT_EQ(s->PrinterName, "Plotter");
    EXPECT_TRUE(SetPrinter(*s, "MorvexPDF"));
}

// Before any choice in a session the printouts print where the options
// window shows the choice: the system's default printer, else the first
// printer offered, which without an installed printer is the PDF printer.
TEST_F(PrintoutOptionsTest, BeforeAnyChoiceThePrinterIsTheOneTheOptionsShow) {
    struct Case {
        const char* what;
        std::vector<std::string> installed;
        std::string defaultName;
        std::string current;
    };
    const std::vector<Case> cases = {
        {"the system's default", {"Office Laser", "Plotter"}, "Plotter", "Plotter"},
        {"no default: the first installed", {"Office Laser", "Plotter"}, "", "Office Laser"},
        {"a default no longer installed", {"Office Laser"}, "Gone", "Office Laser"},
        {"no printer installed: the PDF printer", {}, "", PdfPrinterName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        printer.installed = c.installed;
        printer.defaultName = c.defaultName;
        printer.jobs.clear();
        ASSERT_TRUE(s->PrinterName.empty());
        EXPECT_EQ(currentPrinterName(*s), c.current);
        auto page = openProgramPrinter(*s, "/jobs/FR-site.pdf");
        ASSERT_TRUE(page);
        ASSERT_EQ(printer.jobs.size(), 1u);
        EXPECT_EQ(printer.jobs[0].printer, c.current);
        // The PDF printer, not yet set up, asks for the file of the report.
        EXPECT_EQ(printer.jobs[0].pdfFile, c.current == PdfPrinterName ? "/jobs/FR-site.pdf" : "");
    }
}

TEST_F(PrintoutOptionsTest, RememberingTheSizesOfUnsizedPipes) {
    s->IntVars[iv::PipeCount] = 2;
    for (int p = 1; p <= 2; ++p) s->net.PipeInts(p, pi::ProjectLineNo) = 18 + p;
    s->net.PipeInts(1, pi::Unsized) = 1;
    s->net.PipeInts(1, pi::NominalSize) = 65;
    s->net.PipeInts(2, pi::NominalSize) = 50;
    RememberUnsizedPipeSizes(*s);
    EXPECT_EQ(s->net.PipeInts(1, pi::SavedNominalSize), 65);
    EXPECT_EQ(s->net.PipeInts(2, pi::SavedNominalSize), 0);
    EXPECT_FALSE(s->ProjectLines[hl::FirstPipeLine].empty()); // the pipe's line was rebuilt
    EXPECT_EQ(lastUndoLabel(), "All unsized pipes prefixed");
    EXPECT_EQ(s->IntVars[iv::DataChanged], 1);
}

// Set Pipe Size and the printout's "Remember current sizes of all unsized
// pipes" both keep the size the calculation gave an unsized pipe, also when
// that pipe is the last one of the project: its stored line takes the size
// and "END" stays after it.
TEST(UnsizedPipes, TheLastPipeKeepsItsCalculatedSizeThroughEitherCommand) {
    struct Command {
        const char* name;
        std::function<void(Session&)> run;
        const char* label;
    };
    const Command commands[] = {
        {"Set Pipe Size", [](Session& s) { EXPECT_TRUE(setPipeSizeCommand(s)); },
         "Auto Pipe Size - Unsized pipes captured at "},
        {"printout's prefix", [](Session& s) { RememberUnsizedPipeSizes(s); }, "All unsized pipes prefixed at "},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        CheckerProject p;
        p.lines({"10 20 25 1 N", "20 30 40 1 N", "30 40 0 1 E"});
        p.ui.host.allowUnscripted = true; // the re-checks may warn; they are not under test here
        ASSERT_TRUE(p.check());
        ASSERT_EQ(p.n().PipeInts(3, pi::Unsized), 1);
        // What a calculation leaves: the last pipe sized to 32 mm.
        p.n().PipeInts(3, pi::NominalSize) = 32;
        p.n().PipeInts(3, pi::SizeIndex) = 3;
        const std::string first = p.line(19), second = p.line(20);
        p.ui.host.replies = {MsgReply::Yes};
        c.run(p.s());
        std::istringstream last(p.line(21));
        std::string start, end, size;
        last >> start >> end >> size;
        EXPECT_EQ(start + " " + end + " " + size, "30 40 32") << p.line(21);
        EXPECT_EQ(p.line(19), first);
        EXPECT_EQ(p.line(20), second);
        EXPECT_EQ(p.line(22), "END");
        EXPECT_EQ(p.s().IntVars[iv::LastProjectLine], 22);
        EXPECT_EQ(undoEntryLabel(p.s().undo, p.s().undo.HistoryCurrent).rfind(c.label, 0), 0u);
    }
}

} // namespace
} // namespace qor::test
