// The number boxes of the tool windows take the focus with their whole text
// selected: wherever the click into one lands, what is typed replaces it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <functional>
#include <memory>

#include "../checker/checker_project.h"
#include "support/ui/clicks.h"
#include "tools/global_changes.h"
#include "tools/pipe_record.h"
#include "tools/tree_planter.h"
#include "tools/ui/qorf19.h"
#include "tools/ui/qorf36.h"
#include "tools/ui/qorf37.h"
#include "tools/ui/qorf38.h"

namespace qor::test {
namespace {

// Each case opens a tool window and clicks into one number box at several points, checking that
// the first key replaces all of the box's text.
TEST(BoxesOnEntry, WhatIsTypedIntoAClickedBoxReplacesItsText) {
    CheckerProject p;
    p.ui.host.allowUnscripted = true;
    p.lines({" 90 100 50 3 E 1 0", " 100 105 50 3 E 1 0"});
    ASSERT_TRUE(p.check());
    p.ui.host.clear();
    // Pipes 1 and 2 are marked as selected and the box count is set to 2, so the windows open on
    // both lines.
    for (int i = 1; i <= 2; ++i) p.n().PipeInts(i, pi::GroupSelected) = 1;
    p.s().IntVars[iv::BoxPipeCount] = 2;
    p.s().sd[sdv::EditValueText] = "2.5";

    struct Case {
        const char* what;
        std::function<QWidget*()> open; // the window, shown
        std::function<QLineEdit*(QWidget*)> box;
    };
    // Holds the windows this test creates. The chooser comes from showEditValueChooser and is
    // never held here, so it is closed at the end of its case instead.
    std::unique_ptr<QWidget> owned;
    const Case cases[] = {
        {"global changes, low node",
         [&] { return (owned = std::make_unique<QORF19>(p.s())).get(); },
         [](QWidget* w) { return static_cast<QORF19*>(w)->tb[gbox::LowNode]; }},
        {"interactive edit value", [&] { return static_cast<QWidget*>(showEditValueChooser(p.s())); },
         [](QWidget* w) { return static_cast<QORF36*>(w)->Text1; }},
        {"tree planter, main length",
         [&] { return (owned = std::make_unique<QORF37>(p.s())).get(); },
         [](QWidget* w) { return static_cast<QORF37*>(w)->tb1[treebox::MainLength]; }},
        {"pipe record, end node",
         [&] { return (owned = std::make_unique<QORF38>(p.s())).get(); },
         [](QWidget* w) { return static_cast<QORF38*>(w)->et[rec::EndNode]; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A QPointer turns null if the window is deleted, so the assertion also catches a window
        // that is gone.
        QPointer<QWidget> w = c.open();
        ASSERT_NE(w, nullptr);
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        QLineEdit* box = c.box(w);
        for (int x : landingPoints(box)) {
            SCOPED_TRACE(x);
            // Without focus, each click is a fresh entry into the box. Unless the click selects
            // all of "123.5", a click between the 3 and the point would turn it into "1239.5", not
            // "9".
            box->clearFocus();
            box->setText("123.5");
            clickAt(box, x);
            ASSERT_EQ(QApplication::focusWidget(), box);
            QTest::keyClicks(box, "9");
            EXPECT_EQ(box->text(), "9");
        }
        box->clearFocus();
        // The chooser, which is not owned, is closed here. The reset deletes an owned window
        // before the next case.
        if (!owned && w) w->close();
        owned.reset();
    }
}

} // namespace
} // namespace qor::test
