#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdlib>

#include "reports/full_report.h"
#include "reports/pdf_settings.h"
#include "reports/summary_printout.h"
#include "reports/ui/frm_print_preview.h"
#include "reports/ui/qt_print_host.h"
#include "grids/print_flex_grid.h"
#include "grids/summary_grids.h"
#include "platform/flex_grid.h"
#include "reports_fixture.h"
#include "support/ui/on_screen.h"
#include "support/ui/screenshots.h"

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
    img.save(qor::test::screenshotPath("summary_page1.png"));
    w.resize(700, 900);
    w.grab().save(qor::test::screenshotPath("preview.png"));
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

// The preview opens whole on whatever screen it meets (ctest runs these on
// several sizes; QOR_TEST_SCREEN names the one asked for), and shows the
// whole width of every page: a wide grid printed across the page keeps its
// last columns in sight.
class PreviewOnScreen : public PreviewWindow {
protected:
    // The pipe summary grid as its print command prints it: wide enough to
    // go across the page.
    PrintDocument pipeGrid() {
        std::vector<std::vector<std::string>> rows = pipeGridHeader();
        for (int r = 1; r <= 60; ++r)
            rows.push_back({std::to_string(100 + r), std::to_string(101 + r), "50", "Steel", "123.45", "1.23", "12.345",
                            "0.123", "3.000", "2.345", "2.222", "0.1234"});
        FlexGrid g;
        g.setCols(int(rows[0].size()));
        g.setRows(int(rows.size()));
        g.setFixedRows(2);
        g.setFixedCols(0);
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 0; c < int(rows[0].size()); ++c) g.setTextMatrix(r, c, rows[std::size_t(r)][std::size_t(c)]);
        for (int c = 0; c < g.Cols(); ++c) g.setColWidth(c, FlexGrid::DefaultColWidth);
        cPrintFlexGrid print(*s);
        print.Init(g, 0.1, 100);
        print.Header(1, "Pipe Summary Report", "", "");
        print.PrintGrid("PD-", "");
        return printer.shown.back();
    }
};

TEST_F(PreviewOnScreen, TheScreenIsTheOneAskedFor) {
    const char* want = std::getenv("QOR_TEST_SCREEN");
    if (!want) GTEST_SKIP() << "no screen size asked for";
    const QSize size = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(QString("%1x%2").arg(size.width()).arg(size.height()).toStdString(), want);
}

TEST_F(PreviewOnScreen, OpensWholeAndShowsTheWholeWidthOfThePage) {
    struct Case {
        const char* what;
        PrintDocument doc;
        bool landscape;
    };
    const Case cases[] = {{"summary", summary(80), false}, {"pipe grid", pipeGrid(), true}};
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.doc.pages.front().landscape, c.landscape);
        frmPrintPreview w(*s, c.doc);
        w.show();
        ASSERT_TRUE(waitOnScreen(w));
        QRect f;
        EXPECT_TRUE(settles([&] {
            f = w.windowHandle()->frameGeometry();
            return free.contains(f);
        })) << "frame " << f.x() << "," << f.y() << " " << f.width() << "x" << f.height() << " on " << free.width()
            << "x" << free.height();

        // The page as drawn, and as shown: the same page, no wider than the view.
        const QImage page = w.pageImage(0);
        const QPixmap shown = w.picPage->pixmap();
        const auto* area = w.findChild<QScrollArea*>();
        ASSERT_NE(area, nullptr);
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(page.width() > page.height(), c.landscape);
        EXPECT_LE(shown.width(), area->viewport()->width());
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << "no scrolling sideways";
        EXPECT_NEAR(double(shown.height()) / shown.width(), double(page.height()) / page.width(), 0.01);
        // Narrowed only where the screen is too small for the page.
        if (shown.width() < page.width()) {
            EXPECT_GE(shown.width(), area->viewport()->width() - 1);
        }
        // What stands in the last columns of the page is in the picture.
        const QImage picture = shown.toImage();
        const auto darkIn = [](const QImage& img, double from, double to) {
            int dark = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = int(img.width() * from); x < int(img.width() * to); ++x)
                    dark += qGray(img.pixel(x, y)) < 128;
            return dark;
        };
        EXPECT_GT(darkIn(page, 0.8, 0.95), 0) << "the page has its last columns";
        EXPECT_GT(darkIn(picture, 0.8, 0.95), 0);
        // The page can be read to its foot.
        EXPECT_TRUE(area->verticalScrollBar()->maximum() == 0 ||
                    area->verticalScrollBar()->maximum() >= shown.height() - area->viewport()->height());
    }
}

// The full report's preview as its command opens it: modal over the main
// window, through the program's print host. It opens whole on the screen,
// frame and caption included, under a window manager too.
TEST_F(PreviewOnScreen, TheReportCommandsPreviewOpensWholeOverTheMainWindow) {
    fullReport(*s);
    ASSERT_EQ(printer.shown.size(), 1u);
    const PrintDocument doc = printer.shown.back();
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    QMainWindow main;
    main.showMaximized();
    ASSERT_TRUE(waitOnScreen(main));
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    bool seen = false;
    QRect f;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<frmPrintPreview*>(QApplication::activeModalWidget());
        if (!w) return;
        seen = true;
        EXPECT_EQ(w->parentWidget(), &main);
        if (waitOnScreen(*w)) {
            EXPECT_TRUE(settles([&] {
                f = w->windowHandle()->frameGeometry();
                return free.contains(f);
            })) << "frame " << f.x() << "," << f.y() << " " << f.width() << "x" << f.height() << " on "
                << free.x() << "," << free.y() << " " << free.width() << "x" << free.height();
        }
        w->cmdClose->click();
    });
    QtPrintHost(*s).showDocument(doc, 2, true);
    EXPECT_TRUE(seen) << "the preview showed";
}

} // namespace
} // namespace qor::test
