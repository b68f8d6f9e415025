#include <gtest/gtest.h>

#include "projectfiles/undo_store.h"
#include "reports/pdf_settings.h"
#include "reports/printout_options.h"
#include "reports_fixture.h"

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
        s->ProjectLines[hl::Comments] = comment + " ";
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

} // namespace
} // namespace qor::test
