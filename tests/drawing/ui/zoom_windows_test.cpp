// The depth-of-view and find-node windows, and the main window's zoom, pan,
// find node and picture commands on a real drawing area; pictures of the two
// windows and of a zoomed plan are saved (support/ui/screenshots.h).
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "core/app_services.h"
#include "core/program_folder_env.h"
#include "core/ui/last_trap.h"
#include "drawing/mouse_modes.h"
#include "drawing/ui/drawing_area.h"
#include "drawing/ui/qor39.h"
#include "drawing/ui/qorf29.h"
#include "drawing_fixture.h"
#include "mainwindow/ui/main_drawing.h"
#include "platform/text_encoding.h"
#include "support/ui/entry_roads.h"
#include "support/ui/number_entries.h"
#include "support/ui/scripted_modal_host.h"
#include "support/user_locale.h"
#include "mainwindow/ui/qorf03.h"
#include "support/ui/screenshots.h"

using namespace qor;
using namespace qor::test;
namespace fs = std::filesystem;

namespace {

void shot(QWidget& w, const char* name) {
    EXPECT_TRUE(w.grab().save(qor::test::screenshotPath(QString("%1.png").arg(name)))) << name;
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

// Each entry of numberEntries() typed and pasted, under each locale of
// EntryLocales, then the texts a test adds: calls enter(locale, road, text,
// held number, title of the message that tells it).
template <class Enter>
void forEveryEntry(Enter enter) {
    forEachEntry([&](const EntryCase& c) {
        enter(c.locale, c.road, c.entry.text, c.entry.held, c.entry.name == "grouped" ? "Not a number" : "Number too large");
    });
}

// The message of a box that was told: its title, and the text as the box
// shows it (a long one by its start and its end) in the words that name the box.
void expectTold(const ScriptedUiHost& ui, const char* title, const QString& shown, const char* words) {
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, title);
    EXPECT_NE(ui.messages[0].text.find("\"" + shortForMessage(shown.toStdString()) + "\" in " + words + " "),
              std::string::npos)
        << ui.messages[0].text;
}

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

// A height typed or pasted in the designer's locale is read whole: a
// minimum of 1234.5 is no 1234 or 1, and the band's limits then apply
// silently. A text that is no height, or one beyond any the boxes show
// again, is told in its box, which keeps the focus, and the band stays as
// it was.
TEST(DepthOfViewWindow, WhatEntersAHeightIsReadWholeOrTold) {
    struct Box {
        QLineEdit* QOR39::*box;
        const char* words;
        double minimum[3], maximum[3]; // for 2.5, 12 and 1234.5, the band 0 to 10 before
    };
    const Box boxes[] = {
        // A maximum not above the minimum becomes the minimum + 3.
        {&QOR39::Text1, "the minimum height", {2.5, 12, 1234.5}, {10, 15, 1237.5}},
        {&QOR39::Text2, "the maximum height", {0, 0, 0}, {2.5, 12, 99.99}},
    };
    const double held[3] = {2.5, 12, 1234.5};
    auto* app = QorApplication::instance();
    ASSERT_NE(app, nullptr);
    auto enter = [&](const std::string& locale, Road road, const QString& text, const Box& b,
                     std::optional<double> number, const char* title, std::pair<double, double> band) {
        Net net;
        Session& s = net.s();
        net.ui.host.allowUnscripted = true;
        winhelp::LastTrapReports reports(s);
        const int untrapped = app->untrapped();
        s.FloatVars[fv::HeightFilterMin] = 0;
        s.FloatVars[fv::HeightFilterMax] = 10;
        QOR39 w(s);
        w.show();
        QApplication::setActiveWindow(&w);
        QLineEdit* box = w.*b.box;
        enterByRoad(box, text, road);
        const QString shown = box->text();
        SCOPED_TRACE(locale + ", " + roadName(road) + ", " + b.words + ": \"" + shown.toStdString() + "\"");
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        EXPECT_EQ(app->untrapped(), untrapped);
        if (!number) {
            expectTold(net.ui.host, title, shown, b.words);
            EXPECT_TRUE(w.isVisible());
            EXPECT_TRUE(box->hasFocus());
            EXPECT_EQ(box->text(), shown);
            EXPECT_EQ(s.FloatVars[fv::HeightFilterOn], 1);
            EXPECT_EQ(s.FloatVars[fv::HeightFilterMin], 0);
            EXPECT_EQ(s.FloatVars[fv::HeightFilterMax], 10);
            return;
        }
        for (const auto& m : net.ui.host.messages) ADD_FAILURE() << m.text;
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(s.FloatVars[fv::HeightFilterOn], 2);
        EXPECT_NEAR(s.FloatVars[fv::HeightFilterMin], band.first, 1e-9);
        EXPECT_NEAR(s.FloatVars[fv::HeightFilterMax], band.second, 1e-9);
    };
    forEveryEntry([&](const char* locale, Road road, const QString& text, std::optional<double> number,
                      const char* title) {
        for (const Box& b : boxes) {
            const int k = number ? int(std::find(held, held + 3, *number) - held) : 0;
            ASSERT_LT(k, 3);
            enter(locale, road, text, b, number, title, {b.minimum[k], b.maximum[k]});
        }
    });
    // Words after a height, and a height beyond what a box shows again: told.
    enter("the run's locale", Road::Typed, "abc", boxes[0], std::nullopt, "Not a number", {});
    enter("the run's locale", Road::Typed, "2.5m", boxes[1], std::nullopt, "Not a number", {});
    enter("the run's locale", Road::Typed, "1e39", boxes[0], std::nullopt, "Number too large", {});
    // Blanks round a height, and an empty box (0), are read.
    enter("the run's locale", Road::Typed, " 1.5 ", boxes[0], 1.5, "", {1.5, 10});
    enter("the run's locale", Road::Typed, "", boxes[1], 0.0, "", {0, 3});
}

// A node number typed or pasted in the designer's locale is read whole:
// 1234.5 finds node 1234, not 1. A text that is no node number, or one
// beyond any, is told in the box, and the window stays for another.
TEST(FindNodeWindow, WhatEntersTheNodeNumberIsReadWholeOrTold) {
    auto* app = QorApplication::instance();
    ASSERT_NE(app, nullptr);
    // Node 2 at (4, 0), node 12 at (4, 4), node 1234 at (8, 4): the window
    // reaches 3 m below and left of each.
    auto enter = [&](const std::string& locale, Road road, const QString& text, std::optional<double> number,
                     const char* title, std::optional<std::pair<double, double>> corner) {
        Net net;
        net.pipe(1, 2, 90, 4);
        net.pipe(2, 12, 0, 4);
        net.pipe(12, 1234, 90, 4);
        auto host = std::make_unique<RecordingHost>();
        net.draw(*host);
        Session& s = net.s();
        net.ui.host.allowUnscripted = true;
        winhelp::LastTrapReports reports(s);
        const int untrapped = app->untrapped();
        QWidget owner;
        QORF29& w = showFindNode(s, std::move(host), &owner);
        QApplication::setActiveWindow(&w);
        QLineEdit* box = w.Combo1->lineEdit();
        enterByRoad(box, text, road);
        const QString shown = box->text();
        SCOPED_TRACE(locale + ", " + roadName(road) + ": \"" + shown.toStdString() + "\"");
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        EXPECT_EQ(app->untrapped(), untrapped);
        if (!number) {
            expectTold(net.ui.host, title, shown, "the node number");
            EXPECT_TRUE(w.isVisible());
            EXPECT_TRUE(box->hasFocus());
            EXPECT_EQ(w.Combo1->currentText(), shown);
            EXPECT_EQ(s.IntVars[iv::ZoomStage], 0);
            return;
        }
        for (const auto& m : net.ui.host.messages) ADD_FAILURE() << m.text;
        EXPECT_FALSE(w.isVisible());
        if (!corner) {
            EXPECT_EQ(s.IntVars[iv::ZoomStage], 0);
            return;
        }
        EXPECT_EQ(s.IntVars[iv::ZoomStage], 3);
        EXPECT_NEAR(s.FloatVars[fv::ViewWindow], corner->first, 1e-9);
        EXPECT_NEAR(s.FloatVars[fv::ViewWindow + 1], corner->second, 1e-9);
    };
    forEveryEntry([&](const char* locale, Road road, const QString& text, std::optional<double> number,
                      const char* title) {
        std::optional<std::pair<double, double>> corner;
        if (number == 2.5) corner = {{1, -3}};     // node 2, halves to even
        if (number == 12) corner = {{1, 1}};       // node 12
        if (number == 1234.5) corner = {{5, 1}};   // node 1234
        enter(locale, road, text, number, title, corner);
    });
    // Words, and a number no node can have: told; an empty box finds nothing.
    enter("the run's locale", Road::Typed, "abc", std::nullopt, "Not a number", {});
    enter("the run's locale", Road::Typed, "40000", std::nullopt, "Number too large", {});
    enter("the run's locale", Road::Typed, "", 0.0, "", std::nullopt);
}

// Zoom - Specify Heights with a minimum of 300 digits: told in the depth-of-
// view window, which keeps the band as it was, so the next Specify Heights
// opens with the band shown and takes a height typed with a comma.
TEST(ZoomCommands, SpecifyHeightsTellsAHeightBeyondAnyAndOpensAgain) {
    MainWindow m;
    branches(m.net);
    Session& s = m.s();
    app(s).drawView();
    m.net.ui.host.allowUnscripted = true;
    winhelp::LastTrapReports reports(s);
    const int untrapped = QorApplication::instance()->untrapped();
    const QString digits(300, u'7');
    ScriptedModalHost modal;
    modal.attach(s);
    modal.expect("QOR39", [&](QDialog& d) {
        auto& q39 = dynamic_cast<QOR39&>(d);
        QApplication::setActiveWindow(&q39);
        enterByRoad(q39.Text1, digits, Road::Typed);
        QTest::mouseClick(q39.Command1, Qt::LeftButton);
        EXPECT_TRUE(q39.isVisible());
        EXPECT_TRUE(q39.Text1->hasFocus());
        QTest::mouseClick(q39.Command2, Qt::LeftButton);
    });
    m.w.click("Zinspec");
    const std::string told = "The number \"" + std::string(40, '7') + "..." + std::string(60, '7') +
                             "\" in the minimum height is larger than the minimum height can take";
    EXPECT_EQ(m.net.ui.host.messages.size(), 1u);
    EXPECT_EQ(s.FloatVars[fv::HeightFilterOn], 1);
    EXPECT_EQ(s.FloatVars[fv::HeightFilterMin], 0);

    modal.expect("QOR39", [&](QDialog& d) {
        auto& q39 = dynamic_cast<QOR39&>(d);
        EXPECT_EQ(q39.Text1->text(), "0.0");
        QApplication::setActiveWindow(&q39);
        enterByRoad(q39.Text1, "2,5", Road::Typed);
        QTest::mouseClick(q39.Command1, Qt::LeftButton);
    });
    m.w.click("Zinspec");
    EXPECT_FALSE(modal.pending());
    // Told once, in the window; no error of the command after it.
    ASSERT_FALSE(m.net.ui.host.messages.empty());
    EXPECT_EQ(m.net.ui.host.messages[0].text.rfind(told, 0), 0u) << m.net.ui.host.messages[0].text;
    for (std::size_t i = 1; i < m.net.ui.host.messages.size(); ++i) ADD_FAILURE() << m.net.ui.host.messages[i].text;
    EXPECT_EQ(s.FloatVars[fv::HeightFilterOn], 2);
    EXPECT_DOUBLE_EQ(s.FloatVars[fv::HeightFilterMin], 2.5);
    EXPECT_EQ(s.IntVars[iv::CommandMode], 9);
    EXPECT_EQ(QorApplication::instance()->untrapped(), untrapped);
}
