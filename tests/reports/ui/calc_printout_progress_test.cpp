/*
 * Tests the progress box of the calculation printout. PrintCalcReport runs with
 * QtCalcPrintoutWindows and a recording surface; in the first test a Hooked surface acts when the
 * first line of the head table header prints: it reads the box's caption, message and modality,
 * saves a screenshot and clicks Cancel. Both tests check afterwards that the box is gone, from the
 * windows and as a top-level widget, and check the surface's abort and end-of-document counts and
 * the session's printout count.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "calculation/ui/qorf09.h"
#include "core/app_services.h"
#include "reports/calc_printout.h"
#include "reports/ui/calc_printout_windows.h"
#include "reports_fixture.h"
#include "support/ui/screenshots.h"

namespace qor::test {
namespace {

// Progress boxes still in existence: a box left to a later delete outlives
// the session it writes to.
int liveProgressBoxes() {
    int n = 0;
    // qobject_cast gives nullptr for any other widget, so only progress boxes are counted.
    for (QWidget* w : QApplication::topLevelWidgets()) n += qobject_cast<QORF09*>(w) != nullptr;
    return n;
}

// A printer that lets the test act as a text is printed.
class Hooked final : public ForwardingPrintSurface {
public:
    explicit Hooked(PrintSurface& to) : ForwardingPrintSurface(to) {}
    std::function<void(const std::string&)> onText;
    void printLine(const std::string& t) override {
        // The hook runs before the line is passed on, so a Cancel clicked here comes before the
        // surface records that line.
        if (onText) onText(t);
        ForwardingPrintSurface::printLine(t);
    }
};

class CalcPrintoutProgress : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        // One part and one copy, hence "Copy No 1 of 1" in the box.
        s->IntVars[iv::PrintParts] = 1;
        s->IntVars[iv::PrintCopies] = 1;
        s->FloatVars[fv::WaterMetresPerBar] = 10.2;
    }
    RecordingPrintSurface page;
    QtCalcPrintoutWindows windows;
};

TEST_F(CalcPrintoutProgress, TheBoxShowsThePageAndItsCancelThrowsTheDocumentAway) {
    Hooked printer(page);
    QString caption, message;
    bool modal = false;
    printer.onText = [&](const std::string& t) {
        // Only the first header line acts; every other text passes through.
        if (t != headTableHeader()[0]) return;
        QORF09* box = windows.progressBox();
        ASSERT_TRUE(box);
        ASSERT_TRUE(box->isVisible());
        caption = box->windowTitle();
        message = box->Label1->text();
        modal = box->windowModality() == Qt::ApplicationModal;
        box->grab().save(qor::test::screenshotPath("calc_printout_progress.png"));
        // Command1 is the box's Cancel.
        box->Command1->click();
    };
    PrintCalcReport(*s, &windows, &printer);
    EXPECT_EQ(caption, "Printing in progress");
    EXPECT_EQ(message, "Now on Page No 2\r\nCopy No 1 of 1");
    EXPECT_TRUE(modal);
    EXPECT_EQ(windows.progressBox(), nullptr);
    EXPECT_EQ(liveProgressBoxes(), 0);
    EXPECT_EQ(page.abortCount, 1);
    // A cancelled printout is not counted.
    EXPECT_EQ(s->IntVars[iv::PrintoutCount], 0);
    EXPECT_TRUE(ui.host.messages.empty());
    // Nothing after the table header that saw the Cancel.
    EXPECT_EQ(page.allLines().back(), headTableHeader()[1]);
}

TEST_F(CalcPrintoutProgress, ACompletedPrintoutUnloadsTheBox) {
    PrintCalcReport(*s, &windows, &page);
    EXPECT_EQ(windows.progressBox(), nullptr);
    EXPECT_EQ(liveProgressBoxes(), 0);
    EXPECT_EQ(page.abortCount, 0);
    EXPECT_EQ(page.endDocCount, 1);
    EXPECT_EQ(s->IntVars[iv::PrintoutCount], 1);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    // A completed printout ends with one message titled "Report ".
    EXPECT_EQ(ui.host.messages[0].title, "Report ");
}

} // namespace
} // namespace qor::test
