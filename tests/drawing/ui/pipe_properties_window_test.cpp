// The pipe properties window itself: loaded hidden, fed by data and by the
// presses on the drawing, the detail text, the key that closes it, the menu
// item; and pictures of it on a shipped example before and after a
// calculation.
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

#include "calculation/calc_results.h"
#include "calculation/calc_run.h"
#include "checker/checker.h"
#include "checker/warning_presenter.h"
#include "core/app_services.h"
#include "core/program_folder_env.h"
#include "drawing/pipe_details.h"
#include "drawing/pipe_properties.h"
#include "drawing/ui/drawing_area.h"
#include "drawing/ui/pipe_properties_window.h"
#include "drawing_fixture.h"
#include "mainwindow/ui/pipe_properties_commands.h"
#include "mainwindow/ui/main_drawing.h"
#include "mainwindow/ui/qorf03.h"
#include "projectfiles/design_auth.h"
#include "projectfiles/project_reader.h"
#include "properties_fixture.h"
#include "support/test_paths.h"
#include "support/ui/screenshots.h"

using namespace qor;
using namespace qor::test;
namespace fs = std::filesystem;

namespace {

// The text box shows the block's CR LF line ends as plain line breaks.
std::string shownText(const QPlainTextEdit* t) {
    std::string out;
    for (char c : t->toPlainText().toStdString()) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::vector<std::array<std::string, 3>> shown(const Rows& rows) {
    std::vector<std::array<std::string, 3>> out;
    for (const PropertyRow& r : rows) out.push_back({r.item, r.value, r.units});
    return out;
}

} // namespace

TEST(PipePropertiesWindow, LoadsHiddenAndFollowsData) {
    PropertiesNet net;
    RecordingHost host;
    net.draw(host);
    RecordingSurface pic;
    net.s().IntVars[iv::SelectedPipe] = 2;
    QPointer<frmInspector> f = new frmInspector(net.s(), pic);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), "Pipe Properties");
    EXPECT_TRUE(f->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(f->width(), 200); // 3000 twips
    EXPECT_EQ(f->ListView->headerItem()->text(0), "Item");
    EXPECT_EQ(f->ListView->headerItem()->text(1), "Value");
    EXPECT_EQ(f->ListView->headerItem()->text(2), "Units");
    EXPECT_TRUE(f->txtInfo->isHidden());
    // The load fills the list for SelectedPipe and highlights it.
    EXPECT_EQ(f->rows(), shown(join({PipeRows, HeadRows, HeadBefore})));
    EXPECT_EQ(net.s().drawing.InspectorLastPipe, 2);

    net.s().IntVars[iv::SelectedPipe] = 1;
    f->data(1);
    EXPECT_EQ(f->rows()[0][1], " 100 -  110");
    EXPECT_EQ(shownText(f->txtInfo), pipeDetailsBlock(net.s(), 1));
    EXPECT_TRUE(f->txtInfo->isHidden());

    // A press on nothing clears the list and the text.
    net.s().IntVars[iv::SelectedPipe] = 0;
    f->data(0);
    EXPECT_TRUE(f->rows().empty());
    EXPECT_TRUE(f->txtInfo->toPlainText().isEmpty());
    delete f;
}

TEST(PipePropertiesWindow, DoubleClickShowsTheDetailsAndAClickTheListAgain) {
    PropertiesNet net;
    RecordingSurface pic;
    net.s().IntVars[iv::SelectedPipe] = 2;
    frmInspector f(net.s(), pic);
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    QTest::mouseDClick(f.ListView->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_TRUE(f.txtInfo->isVisible());
    EXPECT_EQ(shownText(f.txtInfo), pipeDetailsBlock(net.s(), 2));
    EXPECT_EQ(f.txtInfo->geometry(), f.ListView->geometry());
    // data keeps the text's visibility.
    f.data(2);
    EXPECT_TRUE(f.txtInfo->isVisible());
    QTest::mouseClick(f.txtInfo->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_FALSE(f.txtInfo->isVisible());
}

TEST(PipePropertiesWindow, CtrlVClosesItAndTheHighlightOutlivesIt) {
    PropertiesNet net;
    RecordingHost host;
    net.draw(host);
    RecordingSurface pic;
    net.s().IntVars[iv::SelectedPipe] = 2;
    QPointer<frmInspector> f = new frmInspector(net.s(), pic);
    net.s().drawing.InspectorOn = true;
    f->show();
    QTest::keyClick(f->ListView, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(f->unloaded());
    EXPECT_FALSE(net.s().drawing.InspectorOn);
    EXPECT_EQ(loadedInspector(), nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());

    // A new load draws the pipe highlighted before plain again.
    pic.ops.clear();
    net.s().IntVars[iv::SelectedPipe] = 1;
    frmInspector g(net.s(), pic);
    ASSERT_FALSE(pic.of("line").empty());
    EXPECT_EQ(pic.of("line")[0].colour, (Rgb{0, 0, 255}));
    EXPECT_EQ(linesBetween(pic, net.start(2), net.end(2)), 1);
}

namespace {


// Lets the list lay itself out (its scroll bars follow the column widths
// on a zero timer).
void settle() {
    for (int k = 0; k < 3; ++k) {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents(QEventLoop::AllEvents);
    }
}

struct MainFixture {
    MainFixture() : w(folder.attach(net.s())) {
        net.s().sd[sdv::ProductTitle] = "QOR";
        w.Form_Load();
        installViewCommands(w);
        connectPipeProperties(w);
        net.s().hosts.app = &w;
        w.resize(1024, 768);
        w.show();
        QApplication::processEvents();
    }
    ~MainFixture() {
        if (frmInspector* f = loadedInspector()) delete f;
        net.s().hosts.app = nullptr;
    }
    ScreenPoint mid(int p) { return {(net.start(p).x + net.end(p).x) / 2, (net.start(p).y + net.end(p).y) / 2}; }
    // A left press on the drawing area at a point in drawing units.
    void press(ScreenPoint at) {
        DrawingArea& a = drawingArea(w);
        const QPoint px(int(at.x * a.width() / 640), int(at.y * a.height() / 480));
        QTest::mousePress(&a, Qt::LeftButton, {}, px);
        QTest::mouseRelease(&a, Qt::LeftButton, {}, px);
    }
    ScopedProgramFolder folder;
    PropertiesNet net;
    QORF03 w;
};

} // namespace

TEST(PipePropertiesWindow, PressesOnTheDrawingFeedItShownOrNot) {
    MainFixture f;
    app(f.net.s()).drawView();
    EXPECT_EQ(loadedInspector(), nullptr);
    f.press(f.mid(2));
    EXPECT_EQ(f.net.s().IntVars[iv::SelectedPipe], 2);
    frmInspector* i = loadedInspector();
    ASSERT_NE(i, nullptr);
    EXPECT_FALSE(i->isVisible());
    EXPECT_EQ(i->rows()[0][1], " 110 -  120");
    // The highlight is on the drawing.
    const QImage img = drawingArea(f.w).picture();
    const ScreenPoint m = f.mid(2);
    EXPECT_EQ(QColor(img.pixel(int(m.x * img.width() / 640), int(m.y * img.height() / 480))), QColor(0, 255, 0));

    // The menu item shows it, then closes it; a press loads it again hidden.
    f.w.click("munInspect");
    EXPECT_TRUE(i->isVisible());
    EXPECT_TRUE(f.net.s().drawing.InspectorOn);
    f.w.click("munInspect");
    EXPECT_FALSE(f.net.s().drawing.InspectorOn);
    EXPECT_EQ(loadedInspector(), nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f.press({5, 5}); // far from every pipe
    EXPECT_EQ(f.net.s().IntVars[iv::SelectedPipe], 0);
    ASSERT_NE(loadedInspector(), nullptr);
    EXPECT_TRUE(loadedInspector()->rows().empty());
    // Closed by its close box, the menu item opens it anew.
    f.w.click("munInspect");
    loadedInspector()->close();
    EXPECT_FALSE(f.net.s().drawing.InspectorOn);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f.w.click("munInspect");
    ASSERT_NE(loadedInspector(), nullptr);
    EXPECT_TRUE(loadedInspector()->isVisible());
}

TEST(PipePropertiesScreenshots, ShippedExampleBeforeAndAfterACalculation) {
    const fs::path example = fs::path(QOR_SOURCE_DIR) / "data" / "examples" / "Example1.QOR";
    if (!fs::exists(example)) GTEST_SKIP() << "no Example1.QOR";
    ScopedDataHome trash;
    MainFixture f;
    Session& s = f.net.s();
    s.PdtFolder = (fs::path(QOR_SOURCE_DIR) / "data" / "program" / "pipedata").string() + "/";
    DesignAuth::loadCsvText(s, readFile(fs::path(QOR_SOURCE_DIR) / "data" / "designauth" / "DesignAuth.csv"));
    s.hosts.warningDialog = [](Session& ss) { ss.IntVars[iv::WarningReply] = 0; };
    f.net.ui.host.allowUnscripted = true;
    const fs::path copy = f.folder.dir / example.filename();
    fs::copy_file(example, copy);
    ASSERT_TRUE(readin(s, copy.string()));
    s.sd[sdv::ViewTitle] = "Plan";
    s.IntVars[iv::ViewKind] = 1;
    checkPrjData(s, CheckMode::Full);
    s.hosts.warningDialog = nullptr;
    // The last pipe of the example ends in a head.
    const int p = s.IntVars[iv::PipeCount];
    ASSERT_GT(s.net.PipeInts(p, pi::HeadRow), 0);

    f.press(f.mid(p));
    ASSERT_EQ(s.IntVars[iv::SelectedPipe], p);
    f.w.click("munInspect");
    frmInspector* i = loadedInspector();
    ASSERT_NE(i, nullptr);
    settle();
    const auto before = i->rows();
    auto hasItem = [](const std::vector<std::array<std::string, 3>>& rows, const char* item) {
        return std::any_of(rows.begin(), rows.end(), [&](const auto& r) { return r[0] == item; });
    };
    EXPECT_FALSE(hasItem(before, "Flow"));
    EXPECT_TRUE(hasItem(before, "Reqd. dens"));
    EXPECT_TRUE(i->grab().save(qor::test::screenshotPath("pipe_properties_before.png")));

    // The calculate command without its summary window.
    s.hosts.app = nullptr;
    f.w.Ccall_Click();
    s.hosts.app = &f.w;
    ASSERT_EQ(s.IntVars[iv::CalcState], 3);
    app(s).drawView();
    f.press(f.mid(p));
    settle();
    const auto after = i->rows();
    EXPECT_TRUE(hasItem(after, "Flow"));
    EXPECT_TRUE(hasItem(after, "Pres - Atl (Min)"));
    EXPECT_FALSE(hasItem(after, "Reqd. dens"));
    settle();
    EXPECT_TRUE(i->grab().save(qor::test::screenshotPath("pipe_properties_after.png")));
    // The detail text of the same pipe, as the double-click shows it.
    i->ListView_DblClick();
    settle();
    EXPECT_TRUE(i->grab().save(qor::test::screenshotPath("pipe_properties_details.png")));
    i->txtInfo_Click();
}
