// Draw > "Copy - By Selection" in the main window, by its menu items and real
// presses on the drawing: a turned copy's far node lies where the copied
// pipe points, turned, worked out here from its angle, slope and length,
// in the session and once the project is saved (Ctrl+S) and opened again.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

#include "checker/checker.h"
#include "checker/node_places.h"
#include "drawing/ui/drawing_area.h"
#include "drawing/view_commands.h"
#include "mainwindow/ui/main_drawing.h"
#include "mainwindow/ui/main_window_fixture.h"
#include "projectfiles/project_reader.h"

using namespace qor;

namespace {

// Factor from degrees to radians.
constexpr double Rad = 3.14159265358979323846 / 180;

struct CopySelectionWindow : test::MainWindowCommandsFixture {
    // The window is shown, sized and made active, and events are processed, so the later mouse
    // clicks reach a laid-out drawing area.
    void SetUp() override {
        test::MainWindowCommandsFixture::SetUp();
        installViewCommands(*w);
        w->show();
        w->resize(1280, 800);
        QApplication::setActiveWindow(w.get());
        QApplication::processEvents();
    }
    // The small project with its four pipe lines replaced.
    std::filesystem::path projectWith(const std::string& name, const std::vector<std::string>& pipes) {
        // Replaces everything from the first pipe line ("    1   10   80") up to "END\r\n" with
        // the given lines, each ending in "\r\n". Both markers must be in the file, the pipe line
        // first. The result is written to the jobs folder.
        std::string t = test::readFile(project(name));
        const std::size_t first = t.find("    1   10   80"), end = t.find("END\r\n");
        std::string lines;
        for (const std::string& l : pipes) lines += l + "\r\n";
        t.replace(first, end - first, lines);
        const auto path = jobs / name;
        test::writeFile(path, t);
        return path;
    }
    void open(const std::filesystem::path& path) {
        // The open dialog is stubbed to return this path. drawView then works out the screen
        // places that press() relies on.
        w->openFileDialog = [path](const SaveDialogSettings&) { return path.string(); };
        w->Fopen_Click();
        w->drawView();
        setMainViewMode(*w);
    }
    DrawingArea& area() { return drawingArea(*w); }
    // Scales a point in 640 x 480 drawing units to widget pixels. For example, x = 320 on a
    // 960-pixel-wide area becomes 480.
    void press(double x, double y) {
        QTest::mouseClick(&area(), Qt::LeftButton, {},
                          {int(std::lround(x * area().width() / 640)), int(std::lround(y * area().height() / 480))});
    }
    // Returns the number of the pipe from one node to another, or 0 when there is none.
    int row(int from, int to) const {
        for (int i = 1; i <= s.IntVars[iv::PipeCount]; ++i)
            if (s.net.PipeInts(i, pi::StartNode) == from && s.net.PipeInts(i, pi::EndNode) == to) return i;
        return 0;
    }
};

TEST_F(CopySelectionWindow, ATurnedCopyPointsWhereItsPipePointsTurned) {
    // Matches the "999.000" length written into pipe 2's line.
    constexpr double Length = 999;
    const struct {
        const char* way;
        double angle, slope;
        const char* item;
        int turn;
    } cases[] = {
        {"*22.5", 22.5, 0, "mnuRotate90", 90},
        {"*0.05", 0.05, 0, "mnuRotate90", 90},
        {"*359.95@5.55", 359.95, 5.55, "mnuRotate180", 180},
        {"*44.6@-2.50", 44.6, -2.5, "mnuRotate270", 270},
    };
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("10 20 50 999.000 ") + c.way + " by " + c.item);
        // Pipe 2 (10->20) carries the direction under test. The copy is placed on node 30, at the
        // end of pipe 3.
        const auto path = projectWith("Turned" + std::to_string(++k) + ".QOR",
                                      {"    1   10   80    2.000 N       1   0   0",
                                       "   10   20   50  999.000 " + std::string(c.way) + "       1   0   0",
                                       "   10   30   50    3.000 E       1   0   0",
                                       "   30   35   50    3.000 E       1   0   0"});
        // Messages may pass unscripted while opening. Afterwards the host is cleared and scripting
        // is required, so any unexpected message shows up.
        ui.host.allowUnscripted = true;
        open(path);
        ASSERT_EQ(s.IntVars[iv::PipeCount], 4);
        ui.host.clear();
        ui.host.allowUnscripted = false;
        const NetworkTables& n = s.net;
        // Selection copy mode, then a click on pipe 2's midpoint selects it and sets CommandMode
        // 23.
        w->click("dcsel");
        press((n.PipeScreenXY(2, sxy::StartX) + n.PipeScreenXY(2, sxy::EndX)) / 2,
              (n.PipeScreenXY(2, sxy::StartY) + n.PipeScreenXY(2, sxy::EndY)) / 2);
        ASSERT_EQ(s.IntVars[iv::CommandMode], 23);
        w->click(c.item);
        // Placing on node 30 creates pipe 5, from 30 to the next node number, 40.
        press(n.PipeScreenXY(3, sxy::EndX), n.PipeScreenXY(3, sxy::EndY)); // node 30
        ASSERT_EQ(row(30, 40), 5) << "the copy hangs from node 30";
        EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
        // The copy's project line, printed with any failure.
        const std::string written = s.ProjectLines[hl::FirstPipeLine + 4];
        // The expected angle uses the angle rounded to single precision. For example, 359.95 + 180
        // = 539.95, which wraps to 179.95.
        const double turned = std::fmod(double(float(c.angle)) + c.turn, 360.0);
        // The same checks run in the session, then after Ctrl+S and a reopen; DataChanged 0
        // confirms the save.
        for (const bool reopened : {false, true}) {
            if (reopened) {
                ui.host.allowUnscripted = true;
                w->click("Fsav");
                ASSERT_EQ(s.IntVars[iv::DataChanged], 0) << "saved";
                open(path);
                ASSERT_EQ(row(30, 40), 5);
            }
            const test::NodePlaces at = test::nodePlaces(s);
            const auto& from = at.at({10, 30});
            const auto& end = at.at({30, 40});
            const char* when = reopened ? "reopened, " : "";
            // East is L sin and north is L cos of the turned angle. The height change is L tan of
            // the slope, which the turn leaves alone.
            EXPECT_NEAR(end[0] - from[0], Length * std::sin(turned * Rad), test::KeptPlace + 0.0002) << when << written;
            EXPECT_NEAR(end[1] - from[1], Length * std::cos(turned * Rad), test::KeptPlace + 0.0002) << when << written;
            EXPECT_NEAR(end[2] - from[2], Length * std::tan(double(float(c.slope)) * Rad), test::KeptPlace + 0.0002)
                << when << written;
        }
    }
}

// Onto node 9895 the copy of 20-30 would end at node 9905, a number the
// check does not take: the copy is refused, saying so, and the project is
// as it was.
TEST_F(CopySelectionWindow, ACopyNeedingANodeBeyond9901IsRefused) {
    // Pipe 4 ends at node 9895, the node the copy of pipe 3 is placed on.
    ui.host.allowUnscripted = true;
    open(projectWith("Top.QOR", {"    1   10   80    2.000 N       1   0   0", "   10   20   50    3.000 E       1   0   0",
                                 "   20   30   50    3.000 N       1   0   0", "   10 9895   50    3.000 W       1   0   0"}));
    ASSERT_EQ(s.IntVars[iv::PipeCount], 4);
    ui.host.clear();
    ui.host.allowUnscripted = false;
    // A snapshot of the project lines, to show the refusal changes nothing.
    const auto before = s.ProjectLines;
    const NetworkTables& n = s.net;
    w->click("dcsel");
    press((n.PipeScreenXY(3, sxy::StartX) + n.PipeScreenXY(3, sxy::EndX)) / 2,
          (n.PipeScreenXY(3, sxy::StartY) + n.PipeScreenXY(3, sxy::EndY)) / 2);
    ASSERT_EQ(s.IntVars[iv::CommandMode], 23);
    // Scripting is required now, so the reply to the refusal message is queued before the press.
    ui.host.replies.push_back(MsgReply::OK);
    press(n.PipeScreenXY(4, sxy::EndX), n.PipeScreenXY(4, sxy::EndY)); // node 9895
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text,
              "Copied onto node 9895 the pipes would need node numbers up to 9905, and a pipe starts at node 1 to "
              "9900 and ends at node 2 to 9901: no node number is left for them.\r\nNothing has been copied.");
    EXPECT_EQ(s.ProjectLines, before);
    EXPECT_EQ(s.IntVars[iv::PipeCount], 4);
    EXPECT_EQ(s.IntVars[iv::DataChanged], 0);
    // The command mode leaves 23 for 7, and pipe 3 loses its mark.
    EXPECT_EQ(s.IntVars[iv::CommandMode], 7);
    EXPECT_EQ(n.PipeInts(3, pi::PipeMark), 0);
}

} // namespace
