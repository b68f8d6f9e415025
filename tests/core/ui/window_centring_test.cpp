// Centring a window the way the dialogs do it, before they show: the window
// shows centred in the screen's free area at the size its layout gives it,
// its frame counted, whole on the screen.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

#include "core/session.h"
#include "core/ui/form_positions.h"
#include "core/ui/window_helpers.h"
#include "support/witnessed_session.h"

namespace qor {
namespace {

// The primary screen's available geometry, the part not reserved for panels, against which every
// test here measures the frame.
QRect freeArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// A dialog laid out by its layout, with a list that measures its entries as
// it first shows.
struct LaidOutDialog {
    QDialog d;
    QComboBox* list = new QComboBox(&d);
    QVBoxLayout* layout = new QVBoxLayout(&d);
    // The list starts empty; cases that fill it do so after centring, so its entries are measured
    // only as the dialog first shows.
    LaidOutDialog() {
        layout->addWidget(new QLabel("A caption of some length for the dialog", &d));
        layout->addWidget(list);
    }
};

TEST(WindowCentring, ShowsCentredAtItsFinalSize) {
    test::WitnessedSession s;
    using Centre = std::function<void(QWidget*)>;
    struct Case {
        const char* what;
        Centre centre;
        std::function<void(LaidOutDialog&)> beforeShow; // the dialog goes on loading
    };
    const Centre helper = [](QWidget* w) { winhelp::centre(w); };
    const Centre centreScreen = [&s](QWidget* w) { CenterScreen(s, w); };
    const Centre fitted = [](QWidget* w) { winhelp::centreFitted(w); };
    // Starts 200 by 100 larger than the free area, so centreFitted must shrink the window as well
    // as place it.
    const Centre fittedFromLarger = [](QWidget* w) {
        w->resize(freeArea().size() + QSize(200, 100));
        winhelp::centreFitted(w);
    };
    auto fillList = [](LaidOutDialog& t) {
        for (int i = 0; i < 5; ++i) t.list->addItem(QString(60, QChar('W')));
    };
    auto growTaller = [](LaidOutDialog& t) {
        auto* tall = new QLabel(&t.d);
        tall->setMinimumHeight(freeArea().height() * 2 / 3);
        t.layout->addWidget(tall);
    };
    const Case cases[] = {
        {"laid out, no more", helper, {}},
        {"entries added after centring", helper, fillList},
        {"grown after centring", helper, growTaller},
        {"through CenterScreen, grown after", centreScreen, growTaller},
        {"centred and fitted", fitted, {}},
        {"centred and fitted, grown after", fitted, growTaller},
        {"centred and fitted from larger than the screen", fittedFromLarger, {}},
    };
    const QRect free = freeArea();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LaidOutDialog t;
        c.centre(&t.d);
        // Runs after centring and before show, so the centring must hold for the size the dialog
        // reaches as it shows, not the size it had when centred.
        if (c.beforeShow) c.beforeShow(t);
        t.d.show();
        QApplication::processEvents();
        const QRect f = t.d.frameGeometry();
        EXPECT_TRUE(free.contains(f)) << f.x() << "," << f.y() << " " << f.width() << "x" << f.height();
        // Equal gaps on both sides to within a pixel, allowing for the odd pixel that halving an
        // odd difference leaves.
        EXPECT_NEAR(f.left() - free.left(), (free.width() - f.width()) / 2.0, 1.0);
        EXPECT_NEAR(f.top() - free.top(), (free.height() - f.height()) / 2.0, 1.0);
    }
}

TEST(WindowCentring, AWindowMovedAfterCentringStaysWhereItWasPut) {
    LaidOutDialog t;
    winhelp::centre(&t.d);
    // A move made after centring and before show must win over the centring.
    t.d.move(freeArea().topLeft() + QPoint(10, 20));
    t.d.show();
    QApplication::processEvents();
    EXPECT_EQ(t.d.frameGeometry().topLeft(), freeArea().topLeft() + QPoint(10, 20));
}

TEST(WindowCentring, AWindowLargerThanTheScreenKeepsItsCaptionOnIt) {
    QDialog d;
    // Bigger than the free area both ways; the frame's top-left must land on the free area's
    // corner, so the caption stays on the screen.
    d.resize(freeArea().size() + QSize(200, 100));
    winhelp::centre(&d);
    d.show();
    QApplication::processEvents();
    EXPECT_EQ(d.frameGeometry().topLeft(), freeArea().topLeft());
}

TEST(WindowCentring, KeptOnScreenPastTheEdge) {
    LaidOutDialog t;
    const QRect free = freeArea();
    // Placed near the right and bottom edges, so the frame would run past both until keepOnScreen
    // pulls it back flush with the free area's bottom-right corner.
    t.d.move(free.right() - 20, free.bottom() - 10);
    winhelp::keepOnScreen(&t.d);
    t.d.show();
    QApplication::processEvents();
    EXPECT_TRUE(free.contains(t.d.frameGeometry()));
    EXPECT_EQ(t.d.frameGeometry().bottomRight(), free.bottomRight());
}

} // namespace
} // namespace qor
