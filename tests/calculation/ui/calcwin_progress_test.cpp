// The progress box in real runs: shown only above 10 heads, its Cancel ends
// the run through the cancel exit, and while the run yields the window that
// was open before it (the main window) takes no input.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "calculation/calc_run.h"
#include "calculation/ui/frm_calc.h"
#include "calculation/ui/qorf09.h"
#include "calcwin_support.h"

namespace qor::test {
namespace {

void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

// Progress boxes still in existence: a box left to a later delete outlives
// the session it writes to.
int liveProgressBoxes() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) n += qobject_cast<QORF09*>(w) != nullptr;
    return n;
}

void acceptOptions(ScopedCalcWindows& windows) {
    windows.expect("frmCalc", [](QDialog& d) { click(static_cast<frmCalc&>(d).cmbOK); });
}

TEST(CalcwinProgress, ShownOnlyAboveTenHeads) {
    for (int heads : {10, 11}) {
        ScopedYieldingUi ui;
        ScopedSettingsFolder settings;
        CalcWinApp app;
        ScopedCalcWindows windows;
        acceptOptions(windows);
        auto s = newCalcSession();
        ui.attach(*s);
        app.attach(*s);
        windows.attach(*s);
        loadNetwork(*s, headsOnBranches(heads));
        bool seen = false;
        std::string caption;
        ui.host.onYield = [&] {
            if (QORF09* box = windows.windows.progressBox(); box && box->isVisible()) {
                seen = true;
                caption = box->windowTitle().toStdString();
            }
        };
        const CalcOutcome out = RunHydraulicCalculation(*s, calcmode::Interactive);
        EXPECT_EQ(out.end, CalcEnd::Complete) << heads;
        EXPECT_EQ(seen, heads > 10) << heads;
        if (heads > 10) {
            EXPECT_EQ(caption, "Calculations in progress");
        }
        EXPECT_EQ(windows.windows.progressBox(), nullptr) << "the run closes the box";
        EXPECT_EQ(liveProgressBoxes(), 0) << heads;
    }
}

TEST(CalcwinProgress, CancelEndsTheRunWhileTheMainWindowTakesNoInput) {
    ScopedYieldingUi ui;
    ScopedSettingsFolder settings;
    CalcWinApp app;
    // The main window, open before the run.
    QWidget mainWindow;
    mainWindow.setObjectName("QORF03");
    auto* command = new QPushButton("Calculate", &mainWindow);
    int commands = 0;
    QObject::connect(command, &QPushButton::clicked, [&] { ++commands; });
    mainWindow.show();

    ScopedCalcWindows windows;
    acceptOptions(windows);
    auto s = newCalcSession();
    ui.attach(*s);
    app.attach(*s);
    windows.attach(*s);
    loadNetwork(*s, headsOnBranches(11));
    s->ProjectLines[hl::WaterSupply] = "None";
    int clicks = 0;
    ui.host.onYield = [&] {
        QORF09* box = windows.windows.progressBox();
        if (!box || !box->isVisible() || clicks++ > 0) return;
        click(command);
        command->setFocus();
        QTest::keyClick(command, Qt::Key_Space);
        click(box->Command1);
    };
    const CalcOutcome out = RunHydraulicCalculation(*s, calcmode::Interactive);
    EXPECT_EQ(clicks, 1) << "the run reached no yield after the Cancel";
    EXPECT_EQ(out.end, CalcEnd::Cancelled);
    EXPECT_EQ(s->IntVars[iv::CalcState], 1);
    EXPECT_EQ(s->FloatVars[fv::SourceFlow], 0);
    EXPECT_EQ(s->FloatVars[fv::SourcePressure], 0);
    EXPECT_EQ(windows.windows.progressBox(), nullptr);
    EXPECT_EQ(liveProgressBoxes(), 0);
    EXPECT_EQ(commands, 0) << "the main window took input during the run";

    // After the run the main window takes input again.
    click(command);
    EXPECT_EQ(commands, 1);
}

TEST(CalcwinProgress, CancelOnlyRaisesTheFlagAndTheMessageIsReadOnActivateOrResize) {
    auto s = newCalcSession();
    s->sd[sdv::ProgressCaption] = "Calculations in progress";
    s->sd[sdv::ProgressMessage] = "One moment please ...";
    QORF09 box(*s);
    box.Form_Load();
    box.show();
    EXPECT_EQ(box.windowTitle(), "Calculations in progress");
    EXPECT_EQ(box.Label1->text(), "One moment please ...");
    EXPECT_EQ(box.Command1->text(), "Cancel");

    click(box.Command1);
    click(box.Command1);
    EXPECT_EQ(s->IntVars[iv::CancelRequested], 1);
    EXPECT_TRUE(box.isVisible()) << "the operation unloads the box, not its Cancel";

    s->sd[sdv::ProgressMessage] = "Balancing flows in loops";
    EXPECT_EQ(box.Label1->text(), "One moment please ...");
    box.resize(box.width() + 40, box.height() + 10);
    EXPECT_EQ(box.Label1->text(), "Balancing flows in loops");

    // The close box asks to cancel as well and leaves the box to the operation.
    s->IntVars[iv::CancelRequested] = 0;
    box.close();
    EXPECT_EQ(s->IntVars[iv::CancelRequested], 1);
    EXPECT_TRUE(box.isVisible());
}

} // namespace
} // namespace qor::test
