#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "reports/pdf_settings.h"
#include "reports/summary_printout.h"
#include "reports/ui/frm_print_preview.h"
#include "reports_fixture.h"

namespace qor::test {
namespace {

class PreviewWindow : public ReportsTest {
protected:
    PrintDocument summary(int lines) {
        std::string text;
        for (int i = 1; i <= lines; ++i) text += "Line " + std::to_string(i) + ": value " + std::to_string(i) + "\r\n";
        PrintSummary(*s, text, "Calculations summary for ", "Mill Lane Warehouse Mill Lane, Leeds", "Area 2 racking",
                     "");
        return printer.shown.back();
    }
};

TEST_F(PreviewWindow, ShowsThePagesOneAtATime) {
    const PrintDocument doc = summary(80);
    ASSERT_EQ(doc.pages.size(), 2u);
    frmPrintPreview w(*s, doc);
    EXPECT_EQ(w.lblPage->text(), "Page 1 of 2");
    EXPECT_FALSE(w.cmdPrevious->isEnabled());
    ASSERT_FALSE(w.picPage->pixmap().isNull());
    // An A4 page at the preview's resolution.
    EXPECT_NEAR(double(w.picPage->pixmap().height()) / w.picPage->pixmap().width(), 29.7 / 21.0, 0.01);
    QTest::mouseClick(w.cmdNext, Qt::LeftButton);
    EXPECT_EQ(w.currentPage(), 1);
    EXPECT_EQ(w.lblPage->text(), "Page 2 of 2");
    EXPECT_FALSE(w.cmdNext->isEnabled());
    // Something is drawn on the page: dark pixels in the header band.
    const QImage img = w.pageImage(0);
    int dark = 0;
    for (int y = 0; y < img.height() / 10; ++y)
        for (int x = 0; x < img.width(); ++x) dark += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(dark, 100);
    QDir().mkpath("/tmp/shots");
    img.save("/tmp/shots/summary_page1.png");
    w.resize(700, 900);
    w.grab().save("/tmp/shots/preview.png");
}

TEST_F(PreviewWindow, PrintGoesToTheProgramsPrinterAndPdfToAChosenFile) {
    const PrintDocument doc = summary(5);
    {
        frmPrintPreview w(*s, doc);
        s->PrinterName = "Plotter";
        QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
        ASSERT_EQ(printer.jobs.size(), 1u);
        EXPECT_EQ(printer.jobs[0].printer, "Plotter");
        EXPECT_EQ(printer.lastJob().endDocCount, 1);
        const auto lines = printer.lastJob().allLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Calculations summary for "), lines.end());
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    {
        frmPrintPreview w(*s, doc);
        printer.answers = {(tmp.path() / "jobs" / "summary.pdf").string()};
        QTest::mouseClick(w.cmdPDF, Qt::LeftButton);
        EXPECT_EQ(printer.asked.back(), (tmp.path() / "jobs" / "site.pdf").string());
        EXPECT_EQ(printer.jobs.back().pdfFile, (tmp.path() / "jobs" / "summary.pdf").string());
    }
    {
        // The PDF printer as the program's printer asks first when set so.
        frmPrintPreview w(*s, doc);
        s->PrinterName = PdfPrinterName;
        SetPdfOutput("/jobs/x.pdf", false, true);
        printer.answers = {std::nullopt};
        const std::size_t jobs = printer.jobs.size();
        QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
        EXPECT_EQ(printer.jobs.size(), jobs); // cancelled: nothing printed
        EXPECT_NE(w.result(), QDialog::Accepted);
    }
}

TEST_F(PreviewWindow, APrinterErrorIsShown) {
    const PrintDocument doc = summary(3);
    frmPrintPreview w(*s, doc);
    printer.failOpen = true;
    QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_NE(ui.host.messages[0].text.find("no printer is installed"), std::string::npos);
    EXPECT_NE(ui.host.messages[0].text.find("frmPrintPreview.cmdPrint_Click"), std::string::npos);
}

} // namespace
} // namespace qor::test
