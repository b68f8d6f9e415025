// The depth-of-view and find-node windows, and the main window's zoom, pan,
// find node and picture commands on a real drawing area; pictures of the two
// windows and of a zoomed plan go to /tmp/shots.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

#include "core/app_services.h"
#include "core/program_folder_env.h"
#include "drawing/mouse_modes.h"
#include "drawing/ui/drawing_area.h"
#include "drawing/ui/qor39.h"
#include "drawing/ui/qorf29.h"
#include "drawing_fixture.h"
#include "mainwindow/ui/main_drawing.h"
#include "support/ui/scripted_modal_host.h"
#include "mainwindow/ui/qorf03.h"

using namespace qor;
using namespace qor::test;
namespace fs = std::filesystem;

namespace {

void shot(QWidget& w, const char* name) {
    QDir().mkpath("/tmp/shots");
    EXPECT_TRUE(w.grab().save(QString("/tmp/shots/%1.png").arg(name))) << name;
}

// Four branch lines of three pipes each running north off a main running
// east, 3 m apart, all at 2.5 m.
void branches(Net& net) {
    net.pipe(1, 10, 999, 2.5, 100);
    int node = 10;
    for (int b = 0; b < 4; ++b) {
        const int next = 20 + 10 * b;
        net.pipe(node, next, 90, 3, 80);
        node = next;
        int from = next;
        for (int h = 1; h <= 3; ++h) {
            net.head(net.pipe(from, next + h, 0, 3, 25));
            from = next + h;
        }
    }
}

struct MainWindow {
    MainWindow() : w(folder.attach(net.s())) {
        net.s().sd[sdv::ProductTitle] = "QOR";
        w.Form_Load();
        installViewCommands(w);
        installZoomCommands(w);
        net.s().hosts.app = &w;
        w.show();
        w.resize(1024, 768);
        QApplication::processEvents();
    }
    Session& s() { return net.s(); }
    // A press, drag and release on the drawing area, drawing units.
    void drag(double x1, double y1, double x2, double y2) {
        w.pic1_MouseDown(mouse::Left, 0, x1, y1);
        w.pic1_MouseMove(mouse::Left, 0, x2, y2);
        w.pic1_MouseUp(mouse::Left, 0, x2, y2);
    }
    ScopedProgramFolder folder;
    Net net;
    QORF03 w;
};

} // namespace

TEST(DepthOfViewWindow, ShowsTheBandAndLimitsItOnOk) {
    Net net;
    Session& s = net.s();
    s.FloatVars[fv::MinZ] = 0;
    s.FloatVars[fv::MaxZ] = 7.5;
    s.FloatVars[fv::HeightFilterMin] = 0.04;
    s.FloatVars[fv::HeightFilterMax] = 2.46;
    QOR39 w(s);
    w.show();
    EXPECT_EQ(w.windowTitle(), "Restrict depth of view of isometrics");
    EXPECT_TRUE(w.Label1->text().startsWith("Current heights on job are from   0.0 to   7.5 m\n\nYou can restrict"));
    EXPECT_EQ(w.Text1->text(), "0.0");
    EXPECT_EQ(w.Text2->text(), "2.5");
    EXPECT_EQ(w.Command1->text(), "OK");
    EXPECT_EQ(w.Command2->text(), "Cancel");
    shot(w, "QOR39");
    w.Text1->setText("5");
    w.Text2->setText("5");
    w.Command1->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(s.FloatVars[fv::HeightFilterOn], 2);
    EXPECT_EQ(s.FloatVars[fv::HeightFilterMin], 5);
    EXPECT_EQ(s.FloatVars[fv::HeightFilterMax], 8);

    // Cancel, and the close box, switch the band off and keep the heights.
    for (bool closeBox : {false, true}) {
        s.FloatVars[fv::HeightFilterOn] = 2;
        QOR39 c(s);
        c.show();
        EXPECT_EQ(c.Text2->text(), "8.0");
        c.Text2->setText("1");
        if (closeBox)
            c.close();
        else
            c.Command2->click();
        EXPECT_FALSE(c.isVisible());
        EXPECT_EQ(s.FloatVars[fv::HeightFilterOn], 1) << closeBox;
        EXPECT_EQ(s.FloatVars[fv::HeightFilterMax], 8);
    }
}

TEST(FindNodeWindow, ListsTheNodesAndZoomsOnOk) {
    Net net;
    net.pipe(100, 110, 90, 4);
    net.pipe(110, 120, 0, 4);
    auto host = std::make_unique<RecordingHost>();
    RecordingHost& h = *host;
    net.draw(h);
    Session& s = net.s();
    s.IntVars[iv::CommandMode] = 2;
    QWidget owner;
    QORF29& w = showFindNode(s, std::move(host), &owner);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isModal());
    EXPECT_EQ(w.windowTitle(), "Locate node");
    EXPECT_EQ(w.Label1->text(), "Select node number");
    QStringList items;
    for (int i = 0; i < w.Combo1->count(); ++i) items << w.Combo1->itemText(i);
    EXPECT_EQ(items, (QStringList{"100", "110", "120"}));
    EXPECT_EQ(w.Combo1->currentText(), "120");
    EXPECT_EQ(s.IntVars[iv::NodeNumberCount], 3);
    shot(w, "QORF29");

    w.Combo1->setEditText("110.5");
    w.Command1->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(s.IntVars[iv::ZoomStage], 3);
    EXPECT_EQ(s.FloatVars[fv::ViewWindow], 1);
    EXPECT_EQ(s.FloatVars[fv::ViewWindow + 2], 7);
    EXPECT_EQ(s.IntVars[iv::CommandMode], 7);
    EXPECT_EQ(h.panVisible, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(owner.findChild<QORF29*>(), nullptr) << "closed windows go";

    // Cancel returns to view mode and changes nothing else.
    auto other = std::make_unique<RecordingHost>();
    s.IntVars[iv::CommandMode] = 2;
    s.IntVars[iv::ZoomStage] = 0;
    QORF29& c = showFindNode(s, std::move(other), &owner);
    c.Command2->click();
    EXPECT_EQ(s.IntVars[iv::CommandMode], 7);
    EXPECT_EQ(s.IntVars[iv::ZoomStage], 0);
}

// A typed node number stays as typed: "1" is not completed to the listed 100,
// so OK does not zoom to a node nobody chose.
TEST(FindNodeWindow, ATypedNumberStaysAsTyped) {
    Net net;
    net.pipe(100, 110, 90, 4);
    net.pipe(110, 120, 0, 4);
    auto host = std::make_unique<RecordingHost>();
    net.draw(*host);
    Session& s = net.s();
    QWidget owner;
    QORF29& w = showFindNode(s, std::move(host), &owner);
    QApplication::setActiveWindow(&w);
    w.Combo1->setFocus();
    QTest::keyClick(w.Combo1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.Combo1, "1");
    EXPECT_EQ(w.Combo1->currentText(), "1");
    QTest::keyClicks(w.Combo1, "1");
    EXPECT_EQ(w.Combo1->currentText(), "11");
    EXPECT_EQ(w.Combo1->count(), 3) << "nothing typed joins the list";
}

TEST(ZoomCommands, ZoomBoxPanFindNodeAndPictureOnTheMainWindow) {
    MainWindow m;
    branches(m.net);
    Session& s = m.s();
    app(s).drawView();

    m.w.click("Zinall");
    EXPECT_EQ(s.IntVars[iv::CommandMode], 9);
    EXPECT_EQ(m.w.panel(3)->text(), "WHICH PIPES?");
    EXPECT_EQ(m.w.pic1()->cursor().shape(), Qt::ArrowCursor);
    // A box round the first two branch lines.
    const ScreenPoint a = m.net.start(3), b = m.net.end(9);
    m.drag(a.x - 15, b.y - 15, b.x + 15, a.y + 15);
    ASSERT_EQ(s.IntVars[iv::ZoomStage], 3);
    EXPECT_EQ(s.sd[sdv::ViewTitle], "Zoomed in plan");
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(m.w.pan(i)->isVisible()) << i;
    EXPECT_EQ(s.net.PipeInts(3, pi::GroupSelected), 1);
    EXPECT_EQ(s.net.PipeInts(15, pi::GroupSelected), 0);
    s.IntVars[iv::PipeLabelItem] = 1;
    app(s).drawView();
    shot(m.w, "zoomed_plan");

    // East moves the window by its width: the third branch line comes in.
    const double left = s.FloatVars[fv::ViewWindow];
    const double width = s.FloatVars[fv::ViewWindow + 2] - left;
    m.w.pan(2)->click();
    EXPECT_NEAR(s.FloatVars[fv::ViewWindow + 2] - s.FloatVars[fv::ViewWindow], width, 1e-9);
    EXPECT_GT(s.FloatVars[fv::ViewWindow], left);
    EXPECT_EQ(s.net.PipeInts(11, pi::GroupSelected), 1);
    EXPECT_EQ(s.net.PipeInts(3, pi::GroupSelected), 0);
    shot(m.w, "zoomed_plan_east");

    // Zoom with heights asks for the band in QOR39 first.
    ScriptedModalHost modal;
    modal.attach(m.net.s());
    modal.expect("QOR39", [](QDialog& d) {
        auto& q39 = dynamic_cast<QOR39&>(d);
        q39.Text1->setText("-2");
        q39.Text2->setText("150");
        q39.Command1->click();
    });
    m.w.click("Zinspec");
    EXPECT_EQ(s.FloatVars[fv::HeightFilterOn], 2);
    EXPECT_EQ(s.FloatVars[fv::HeightFilterMin], 0);
    EXPECT_NEAR(s.FloatVars[fv::HeightFilterMax], 99.99, 1e-9);
    EXPECT_EQ(s.IntVars[iv::CommandMode], 9);
    EXPECT_EQ(s.IntVars[iv::ZoomStage], 1);
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(m.w.pan(i)->isVisible()) << i;
    const std::vector<double> before(&s.FloatVars[fv::ViewWindow], &s.FloatVars[fv::ViewWindow] + 4);
    m.w.pan(0)->click();
    EXPECT_EQ(std::vector<double>(&s.FloatVars[fv::ViewWindow], &s.FloatVars[fv::ViewWindow] + 4), before)
        << "no pan while the box is armed";
    m.w.pic1_KeyPress(mouse::Escape);

    // Find node opens its window beside the drawing, which keeps its mode.
    m.w.click("Dlocate");
    EXPECT_EQ(m.w.panel(3)->text(), "LOCATE");
    QORF29* find = m.w.findChild<QORF29*>();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    find->Combo1->setEditText("20");
    find->Command1->click();
    EXPECT_EQ(s.FloatVars[fv::ViewWindow], 3 - 3);
    EXPECT_EQ(s.FloatVars[fv::ViewWindow + 2], 3 + 3);

    // The picture beside the project, as a bitmap an image reader opens.
    const fs::path dir = fs::temp_directory_path() / "qor_zoom_picture";
    fs::remove_all(dir);
    fs::create_directories(dir);
    s.sd[sdv::ProjectFilePath] = (dir / "Site.QOR").string();
    m.net.ui.host.replies = {MsgReply::OK};
    m.w.click("Vsave");
    EXPECT_EQ(m.net.ui.host.texts().back(), "The image has now been saved. ");
    QImage saved;
    ASSERT_TRUE(saved.load(QString::fromStdString((dir / "Site.bmp").string()), "BMP"));
    EXPECT_EQ(saved.size(), m.w.pic1()->size());
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
              drawingArea(m.w).picture().convertToFormat(QImage::Format_RGB32));
    fs::remove_all(dir);
}
