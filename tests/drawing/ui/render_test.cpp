// The drawing painted for real: the drawing area's backing image, the main
// window's redraw and view commands, and pictures of fixture networks (and of
// the shipped examples when there are any) saved (support/ui/screenshots.h).
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include <filesystem>

#include "checker/checker.h"
#include "checker/warning_presenter.h"
#include "core/app_services.h"
#include "core/error_log.h"
#include "core/program_folder_env.h"
#include "drawing/pipe_labels.h"
#include "drawing/ui/drawing_area.h"
#include "mainwindow/ui/main_drawing.h"
#include "drawing/view_commands.h"
#include "drawing_fixture.h"
#include "mainwindow/ui/qorf03.h"
#include "projectfiles/design_auth.h"
#include "projectfiles/project_reader.h"
#include "support/test_paths.h"
#include "support/ui/screenshots.h"

using namespace qor;
using namespace qor::test;
namespace fs = std::filesystem;

namespace {

// A DrawingHost that draws onto the given DrawingArea and ignores status text, tips and menu
// states, so DrawView can run without a main window.
class AreaHost : public DrawingHost {
public:
    explicit AreaHost(DrawingArea& a) : area(a) {}
    DrawSurface& pic1() override { return area; }
    void setStatusText(int, const std::string&) override {}
    void setStatusTip(int, const std::string&) override {}
    void setMenuEnabled(const std::string&, bool) override {}
    DrawingArea& area;
};

// True when a pixel within one pixel of the point (drawing units) has the colour.
bool colourNear(const QImage& img, ScreenPoint p, QColor colour) {
    // Maps drawing units in a 640 by 480 frame to pixels. On a 960 pixel wide image, x = 320
    // becomes 480. It then tests the 3x3 block around that pixel, skipping any pixel that lies off
    // the image.
    const int cx = int(p.x * img.width() / 640), cy = int(p.y * img.height() / 480);
    for (int y = cy - 1; y <= cy + 1; ++y)
        for (int x = cx - 1; x <= cx + 1; ++x)
            if (img.rect().contains(x, y) && QColor(img.pixel(x, y)) == colour) return true;
    return false;
}

// The midpoint of a pipe's start and end, in drawing units.
ScreenPoint mid(Net& net, int p) {
    return {(net.start(p).x + net.end(p).x) / 2, (net.start(p).y + net.end(p).y) / 2};
}

// The two colours the pictures are checked for: blue for an ordinary pipe, red for a pipe marked
// in error.
const QColor Pipe(0, 0, 255), ErrorPipe(255, 0, 0);

// A sprinkler installation: a riser from the source, a main running east with
// four branch lines of three heads each running north, a hydrant off the main
// and a cross main closing a loop between the ends of the first two branches.
void installation(Net& net) {
    // net.pipe returns the new pipe's number, which net.head takes when the pipe ends in a head.
    net.pipe(1, 10, 999, 3, 100);      // riser
    int node = 10;
    for (int b = 0; b < 4; ++b) {
        // The main nodes are 20, 30, 40 and 50. The heads on each branch are numbered next + 1 to
        // next + 3, for example 21, 22 and 23 on the first branch.
        const int next = 20 + 10 * b;
        net.pipe(node, next, 90, b == 0 ? 4 : 3.2, 80); // main
        node = next;
        int from = next;
        for (int h = 1; h <= 3; ++h) {
            const int to = next + h;
            net.head(net.pipe(from, to, 0, h == 1 ? 2.5 : 3, h == 1 ? 40 : 25));
            from = to;
        }
    }
    net.pipe(node, 90, 90, 6, 80);      // on to the hydrant
    // PipeCount is the number of the pipe added just above, so the hydrant flow goes on the pipe
    // to node 90.
    net.n().PipeFloats(net.s().IntVars[iv::PipeCount], pf::HydrantFlow) = 1500;
    // Joins node 23, the end of the first branch, to node 33, the end of the second.
    const int cross = net.pipe(23, 33, 90, 3.2, 40); // closes the loop
    net.n().PipeInts(cross, pi::EndNode) = 33;
    net.extent();
}

// A level grid: a main running north with three range lines of three heads
// running east, their far ends joined by a second main (two loops).
void grid(Net& net) {
    // The range lines start at nodes 2, 3 and 4 and end at heads 101 to 103, 111 to 113 and 121 to
    // 123. The pipes 103 to 113 and 113 to 123 then join their far ends.
    net.pipe(1, 2, 0, 5, 65);
    net.pipe(2, 3, 0, 3, 50);
    net.pipe(3, 4, 0, 3, 50);
    for (int r = 0; r < 3; ++r) {
        int from = 2 + r;
        for (int c = 1; c <= 3; ++c) {
            const int to = 100 + 10 * r + c;
            net.head(net.pipe(from, to, 90, 3, 25));
            from = to;
        }
    }
    net.pipe(103, 113, 0, 3, 32);
    net.pipe(113, 123, 0, 3, 32);
    net.extent();
}

} // namespace

// The area is 640x480, so drawing units equal pixels here and the midpoints can be read straight
// off the image. Pipe 3 is marked, so it must show red and no blue. The corner stays white.
TEST(DrawingArea, PaintsPipesInTheirColours) {
    DrawingArea area;
    area.resize(640, 480);
    Net net;
    net.pipe(1, 2, 90, 20, 80);
    net.pipe(2, 3, 90, 20, 50);
    net.pipe(3, 4, 0, 10, 50);
    net.n().PipeInts(3, pi::PipeMark) = 1; // found in error
    AreaHost host(area);
    DrawView(net.s(), host);
    const QImage img = area.picture();
    ASSERT_EQ(img.size(), QSize(640, 480));
    EXPECT_TRUE(colourNear(img, mid(net, 1), Pipe));
    EXPECT_TRUE(colourNear(img, mid(net, 2), Pipe));
    EXPECT_TRUE(colourNear(img, mid(net, 3), ErrorPipe));
    EXPECT_FALSE(colourNear(img, mid(net, 3), Pipe));
    EXPECT_EQ(QColor(img.pixel(2, 2)), QColor(255, 255, 255));
    // Pipe 1 (80 >= 65) is two pixels wide, pipe 2 one.
    auto thickness = [&](ScreenPoint p) {
        const int x = int(p.x), y0 = int(p.y);
        int n = 0;
        for (int y = y0 - 4; y <= y0 + 4; ++y) n += QColor(img.pixel(x, y)) == Pipe;
        return n;
    };
    EXPECT_EQ(thickness(mid(net, 1)), 2);
    EXPECT_EQ(thickness(mid(net, 2)), 1);
}

// The settings file is written under the config folder before DrawView runs. The Light-Gray
// background then appears as 223, 223, 223 at a corner pixel.
TEST(DrawingArea, BackgroundFromTheSettings) {
    DrawingArea area;
    area.resize(320, 240);
    Net net;
    net.pipe(1, 2, 90, 20);
    fs::create_directories(net.config.dir / "qor");
    writeFile(net.config.dir / "qor" / "qor.ini", "[Display]\r\nBackground=Light-Gray\r\n");
    AreaHost host(area);
    DrawView(net.s(), host);
    EXPECT_EQ(QColor(area.picture().pixel(1, 1)), QColor(223, 223, 223));
}

TEST(DrawingArea, KeepsItsPictureBetweenPaintsAndScalesWithTheWindow) {
    QWidget top;
    top.resize(700, 520);
    auto* area = new DrawingArea(&top);
    area->setGeometry(10, 10, 640, 480);
    top.show();
    Net net;
    net.pipe(1, 2, 90, 20, 50);
    net.pipe(2, 3, 0, 10, 50);
    AreaHost host(*area);
    DrawView(net.s(), host);
    QApplication::processEvents();
    // Grabs are converted to RGB32 so that the later picture compares equal pixel for pixel,
    // whatever format the grab comes in.
    const QImage first = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(colourNear(first, mid(net, 1), Pipe));
    // Covered and shown again, repainted without a redraw: the same picture.
    top.hide();
    top.show();
    area->update();
    QApplication::processEvents();
    // An equal image after hiding and showing means the paint reuses the stored picture instead of
    // drawing again.
    EXPECT_EQ(area->grab().toImage().convertToFormat(QImage::Format_RGB32), first);

    // A bigger area shows the old picture stretched until the next redraw...
    area->setGeometry(10, 10, 960, 720);
    QApplication::processEvents();
    const QImage stretched = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(stretched.size(), QSize(960, 720));
    // Counts strongly blue, low-red pixels. Scaling softens the pipe colour, so an exact match is
    // not required. More than 100 such pixels shows the old picture was stretched and not left
    // blank.
    int blue = 0;
    for (int x = 0; x < stretched.width(); ++x)
        for (int y = 0; y < stretched.height(); ++y) blue += QColor(stretched.pixel(x, y)).blue() > 200 &&
                                                            QColor(stretched.pixel(x, y)).red() < 100;
    EXPECT_GT(blue, 100);
    // ... which paints at the new size.
    DrawView(net.s(), host);
    const QImage redrawn = area->picture();
    EXPECT_EQ(redrawn.size(), QSize(960, 720));
    EXPECT_TRUE(colourNear(redrawn, mid(net, 1), Pipe));
    // The pipe coordinates stay in drawing units. Pipe 1's end still equals pipe 2's start after
    // the redraw at 960x720.
    EXPECT_EQ(net.n().PipeScreenXY(1, sxy::EndX), net.n().PipeScreenXY(2, sxy::StartX)) << "units, not pixels";
}

namespace {
// folder and net are declared before w, so they are built first. w's initializer uses
// folder.attach(net.s()); reordering these members would hand it an unbuilt object.
struct MainWindowFixture {
    MainWindowFixture() : w(folder.attach(net.s())) {
        net.s().sd[sdv::ProductTitle] = "QOR";
        w.Form_Load();
        installViewCommands(w);
        net.s().hosts.app = &w;
        w.show();
        w.resize(1024, 768);
        QApplication::processEvents();
    }
    QImage picture() { return drawingArea(w).picture(); }
    QString panel(int i) { return w.panel(i)->text(); }

    ScopedProgramFolder folder;
    Net net;
    QORF03 w;
};
} // namespace

TEST(MainWindowDrawing, RedrawAndViewModeThroughTheServices) {
    MainWindowFixture f;
    installation(f.net);
    app(f.net.s()).drawView();
    EXPECT_TRUE(colourNear(f.picture(), mid(f.net, 2), Pipe));
    EXPECT_TRUE(pipeDrawn(f.net.s(), f.net.s().IntVars[iv::PipeCount]));
    // Panel 6 shows the lowest and highest node numbers, which are 1 and 90 in the installation.
    EXPECT_EQ(f.panel(6), "1 : 90");
    EXPECT_EQ(f.w.panel(6)->toolTip(), "Min Node: 1 Max Node: 90");
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(f.w.pan(i)->isVisible());

    f.net.s().IntVars[iv::CommandMode] = 2;
    f.net.s().IntVars[iv::SelectedPipe] = 5;
    // Switching to view mode turns command mode 2 into 7, drops the selected pipe, and sets the
    // panels and the cross cursor.
    app(f.net.s()).setViewMode();
    EXPECT_EQ(f.net.s().IntVars[iv::CommandMode], 7);
    EXPECT_EQ(f.net.s().IntVars[iv::SelectedPipe], 0);
    EXPECT_EQ(f.panel(3), "VIEW");
    EXPECT_EQ(f.panel(1), "Plan - click mouse near centre of a pipe to review its information");
    EXPECT_EQ(f.w.pic1()->cursor().shape(), Qt::CrossCursor);

    // A zoom window in the plan shows the pan buttons.
    f.net.s().IntVars[iv::ZoomStage] = 3;
    f.net.s().FloatVars[fv::ViewWindow + 2] = 5;
    f.net.s().FloatVars[fv::ViewWindow + 3] = 5;
    app(f.net.s()).drawView();
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(f.w.pan(i)->isVisible());

    // Clearing the drawing leaves nothing to pick.
    f.w.clearDrawing();
    EXPECT_FALSE(pipeDrawn(f.net.s(), 2));
    EXPECT_EQ(QColor(f.picture().pixel(5, 5)), QColor(255, 255, 255));
}

TEST(MainWindowDrawing, ViewCommandsRecordTheViewAndRedraw) {
    MainWindowFixture f;
    installation(f.net);
    Session& s = f.net.s();
    // Each case holds a menu item, the ViewKind it sets, the view title, and the text expected in
    // panel 4.
    struct Case {
        const char* item;
        int kind;
        const char* title;
        const char* panel;
    } cases[] = {{"Vpzout", 1, "Plan", "Plan"},
                 {"Vfront", 2, "Front elevation", "Front"},
                 {"Vside", 3, "Side elevation", "Side"},
                 {"Visolbl", 4, "Isometric from south west (bottom left)", "SW"},
                 {"Visobr", 5, "Isometric from south east (bottom right)", "SE"},
                 {"Visotl", 6, "Isometric from north west (top left)", "NW"},
                 {"Visotr", 7, "Isometric from north east (top right)", "NE"}};
    for (const Case& c : cases) {
        s.IntVars[iv::CommandMode] = 5; // an edit command waiting for its click
        f.w.click(c.item);
        EXPECT_EQ(s.IntVars[iv::ViewKind], c.kind) << c.item;
        EXPECT_EQ(s.sd[sdv::ViewTitle], c.title);
        EXPECT_EQ(f.panel(4).toStdString(), c.panel);
        EXPECT_EQ(s.IntVars[iv::CommandMode], 5) << "the command stays";
        // Panel 1 joins the view title and the session's status prompt with " - ".
        EXPECT_EQ(f.panel(1).toStdString(), std::string(c.title) + " - " + s.sd[sdv::StatusPrompt]);
        EXPECT_TRUE(colourNear(f.picture(), mid(f.net, 2), Pipe)) << c.item;
    }
    // The toolbar's buttons run the same handlers.
    f.w.tb_view_ButtonClick(f.w.toolbar("tb_view")->findChild<QAction*>("frontView"));
    EXPECT_EQ(s.IntVars[iv::ViewKind], 2);
}

TEST(MainWindowDrawing, ViewCommandsKeepOrDropTheZoomWindow) {
    MainWindowFixture f;
    installation(f.net);
    Session& s = f.net.s();
    // A zoom box in effect: stage 3 with ZoomWindowOn set.
    auto zoomed = [&] {
        s.IntVars[iv::ZoomStage] = 3;
        s.drawing.ZoomWindowOn = true;
        s.FloatVars[fv::ViewWindow + 2] = 8;
        s.FloatVars[fv::ViewWindow + 3] = 6;
        s.FloatVars[fv::ViewHeightRange + 1] = 3;
    };
    zoomed();
    f.w.click("Vfront");
    EXPECT_EQ(s.IntVars[iv::ZoomStage], 3) << "an elevation shows the zoom window";
    f.w.click("Visolbl");
    EXPECT_EQ(s.IntVars[iv::ZoomStage], 3) << "so does an isometric after a zoom box";
    // The plan command clears both the stage and ZoomWindowOn. After that the isometric command
    // Visobr also finds stage 0.
    f.w.click("Vpzout");
    EXPECT_EQ(s.IntVars[iv::ZoomStage], 0);
    EXPECT_FALSE(s.drawing.ZoomWindowOn);
    f.w.click("Visobr");
    EXPECT_EQ(s.IntVars[iv::ZoomStage], 0);
    // Stage 3 without a zoom box (pan or locate node): the isometric shows all.
    s.IntVars[iv::ZoomStage] = 3;
    f.w.click("Visotl");
    EXPECT_EQ(s.IntVars[iv::ZoomStage], 0);
    s.IntVars[iv::ZoomStage] = 3;
    f.w.click("Vside");
    EXPECT_EQ(s.IntVars[iv::ZoomStage], 3);
}

TEST(MainWindowDrawing, ViewCommandsWriteTheirTraceEntries) {
    MainWindowFixture f;
    installation(f.net);
    // Trace entries are written only while VerboseErrLog is set. The last click after turning it
    // off must leave the log unchanged.
    f.net.s().VerboseErrLog = true;
    for (const char* item : {"Vpzout", "Vfront", "Vside", "Visolbl", "Visobr", "Visotl", "Visotr", "Vside"})
        f.w.click(item);
    const std::string log = readFile(errorLogPath(f.net.s()));
    for (const char* t : {"View - Plan --- in", "View - Front Elv --- in", "View - SW --- in", "View - SE --- in",
                          "View - NW --- in", "View - NE --- in"})
        EXPECT_NE(log.find(t), std::string::npos) << t;
    std::size_t n = 0;
    // Vside is clicked twice. Each search restarts one character past the previous match, so both
    // entries are counted.
    for (std::size_t at = 0; (at = log.find("View - Front Side", at)) != std::string::npos; ++at) ++n;
    EXPECT_EQ(n, 2u) << "one entry per press";
    f.net.s().VerboseErrLog = false;
    f.w.click("Vfront");
    EXPECT_EQ(readFile(errorLogPath(f.net.s())), log);
}

namespace {
// Pictures of the main window in the plan and the views.
void savePictures(MainWindowFixture& f, const std::string& name, const std::vector<const char*>& items) {
    for (const char* item : items) {
        // Node numbering is set before each click, so every saved picture carries node labels.
        f.net.s().IntVars[iv::PipeLabelItem] = label::NodeNumbers;
        f.w.click(item);
        // The file name uses the view's panel text. For example, Vpzout on the grid gives
        // drawing_grid_Plan.png.
        const QString file =
            qor::test::screenshotPath(QString::fromStdString("drawing_" + name + "_" + viewCommand(item)->panel + ".png"));
        EXPECT_TRUE(f.w.grab().save(file)) << file.toStdString();
    }
}

// Every pipe the view takes is drawn at its place on the picture.
void expectEveryPipeShown(MainWindowFixture& f, Net& net, const char* item) {
    // Labels are turned off before the click. Either colour is accepted, because a checked project
    // may mark pipes in error.
    net.s().IntVars[iv::PipeLabelItem] = 0;
    f.w.click(item);
    const QImage img = f.picture();
    for (int p = 1; p <= net.s().IntVars[iv::PipeCount]; ++p) {
        EXPECT_TRUE(pipeDrawn(net.s(), p)) << item << " pipe " << p;
        EXPECT_TRUE(colourNear(img, mid(net, p), Pipe) || colourNear(img, mid(net, p), ErrorPipe))
            << item << " pipe " << p;
    }
}
} // namespace

// Each network gets its own scope, so each has a fresh main window and program folder.
TEST(DrawingScreenshots, FixtureNetworksInPlanAndTheViews) {
    {
        MainWindowFixture f;
        installation(f.net);
        expectEveryPipeShown(f, f.net, "Vpzout");
        expectEveryPipeShown(f, f.net, "Visolbl");
        savePictures(f, "installation", {"Vpzout", "Vfront", "Vside", "Visolbl", "Visobr", "Visotl", "Visotr"});
    }
    {
        MainWindowFixture f;
        grid(f.net);
        expectEveryPipeShown(f, f.net, "Vpzout");
        expectEveryPipeShown(f, f.net, "Visotr");
        savePictures(f, "grid", {"Vpzout", "Visotr"});
    }
}

// The shipped example projects, read and checked as the program does, then
// drawn in the plan and the south-west isometric.
TEST(DrawingScreenshots, ShippedExamples) {
    const fs::path examples = fs::path(QOR_SOURCE_DIR) / "data" / "examples";
    std::vector<fs::path> files;
    // Only regular files whose extension is exactly ".QOR" are taken; the comparison is
    // case-sensitive.
    if (fs::is_directory(examples))
        for (const auto& e : fs::directory_iterator(examples))
            if (e.is_regular_file() && e.path().extension() == ".QOR") files.push_back(e.path());
    if (files.empty()) GTEST_SKIP() << "no example projects under data/examples";
    // Sorting fixes the order of the projects and of their saved pictures.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        ScopedDataHome trash; // backups the reader replaces
        MainWindowFixture f;
        Session& s = f.net.s();
        s.PdtFolder = (fs::path(QOR_SOURCE_DIR) / "data" / "program" / "pipedata").string() + "/";
        DesignAuth::loadCsvText(s, readFile(fs::path(QOR_SOURCE_DIR) / "data" / "designauth" / "DesignAuth.csv"));
        // The warning dialog is replaced by one that replies 0, so checkPrjData runs to the end
        // without showing anything.
        s.hosts.warningDialog = [](Session& ss) { ss.IntVars[iv::WarningReply] = 0; };
        f.net.ui.host.allowUnscripted = true;
        // The reader works on a copy in the temporary program folder, so the shipped file is not
        // changed.
        const fs::path copy = f.folder.dir / file.filename();
        fs::copy_file(file, copy);
        ASSERT_TRUE(readin(s, copy.string()));
        s.sd[sdv::ViewTitle] = "Plan";
        s.IntVars[iv::ViewKind] = 1;
        checkPrjData(s, CheckMode::Full);
        // An example that reads in with no pipes fails here, before the drawing checks.
        ASSERT_GT(s.IntVars[iv::PipeCount], 0);
        expectEveryPipeShown(f, f.net, "Vpzout");
        expectEveryPipeShown(f, f.net, "Visolbl");
        savePictures(f, file.stem().string(), {"Vpzout", "Visolbl"});
    }
}
