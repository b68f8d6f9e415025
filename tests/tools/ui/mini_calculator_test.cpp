// The mini calculator as the user meets it: the sentences its tabs read on
// opening, the C slider's bands, and the C a later move calculates with.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

#include "tools/mini_calculator.h"
#include "core/session.h"
#include "tools/ui/qorf42.h"
#include "support/ui/screenshots.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

// Returns the label's text as a std::string, so EXPECT_EQ can compare it with a literal and print
// both sides when they differ.
std::string text(const QLabel* l) { return l->text().toStdString(); }

TEST(MiniCalculator, OpeningShowsTheThreeWorkedSentences) {
    WitnessedSession s;
    QORF42 w(s);
    EXPECT_EQ(w.windowTitle(), "Mini Calculator");
    // ASSERT rather than EXPECT, because the tabText calls below index tabs 0 to 2 and need all
    // three to exist.
    ASSERT_EQ(w.sbar->count(), 3);
    EXPECT_EQ(w.sbar->tabText(0), "Friction loss in a pipe");
    EXPECT_EQ(w.sbar->tabText(1), "Nozzle information");
    EXPECT_EQ(w.sbar->tabText(2), "Drill hole 'k' factor");
    EXPECT_EQ(w.sbar->currentIndex(), 0);

    EXPECT_EQ(text(w.Label[qorf42::lbl::Length]), " 10 m pipe length carrying");
    EXPECT_EQ(text(w.Label[qorf42::lbl::Flow]), " 2000 L/min flowing in a");
    EXPECT_EQ(text(w.Label[qorf42::lbl::Bore]), " 80 mm pipe bore with a");
    EXPECT_EQ(text(w.Label[qorf42::lbl::HazenC]), "Hazen-Williams 'C' factor of 120");
    // The velocity follows from the defaults: 2000 L/min is 0.0333 m³/s, and an 80 mm bore has an
    // area of 0.00503 m², so the water moves at 6.6 m/s.
    EXPECT_EQ(text(w.Label[qorf42::lbl::FrictionResult]), "has a pressure drop of 0.594 bar and a velocity of 6.6 m/s");

    EXPECT_EQ(text(w.Label[qorf42::lbl::NozzleKFactor]), "'k' value of  115 with a");
    EXPECT_EQ(text(w.Label[qorf42::lbl::NozzleFlow]), "flow of  180 L/min");
    // The area slider starts at 90 and the label shows 9.0, so that slider counts tenths of a
    // square metre; the drill sliders at 20 show 2.0 in the same way.
    EXPECT_EQ(text(w.Label[qorf42::lbl::NozzleArea]), "covering an area of 9.0 sq.m");
    // Worked from the defaults: 180 L/min over 9 sq.m is 20 mm/min, and (180/115)² is 2.450 bar.
    EXPECT_EQ(text(w.Label[qorf42::lbl::NozzleResult]), "gives a density of 20.00 mm/min and requires a pressure of 2.450 bar");

    EXPECT_EQ(text(w.Label[qorf42::lbl::DrillDiameter]), " 2.0 mm drill hole diameter at");
    EXPECT_EQ(text(w.Label[qorf42::lbl::DrillPressure]), " 2.0 bar pressure");
    // A k of 1.59 times √2.0 is about 2.25, which rounds to the 2.3 L/min shown.
    EXPECT_EQ(text(w.Label[qorf42::lbl::DrillResult]), "gives a 'k' factor of 1.59 and a flow rate of 2.3 L/min");

    // Showing the window lays out the tab bar; tabRect has no real geometry until then.
    w.show();
    for (int i = 0; i < 3; ++i) // every tab caption whole on screen
        EXPECT_LE(w.sbar->tabBar()->tabRect(i).right(), w.sbar->width()) << i;
    EXPECT_TRUE(w.grab().save(qor::test::screenshotPath("mini_calculator.png")));
}

TEST(MiniCalculator, SlidersHaveTheirRangesAndSteps) {
    WitnessedSession s;
    QORF42 w(s);
    struct Case {
        QScrollBar* bar;
        // The arrow field is compared with singleStep and the page field with pageStep.
        int minimum, maximum, arrow, page, value;
    } cases[] = {{w.hbar[qorf42::hbar::Length], 1, 100, 1, 10, 10},    {w.hbar[qorf42::hbar::Flow], 10, 10000, 10, 50, 2000},
                 {w.hbar[qorf42::hbar::Bore], 10, 500, 10, 25, 80},   {w.hbar[qorf42::hbar::HazenC], 80, 160, 10, 20, 120},
                 {w.nbar[qorf42::nbar::KFactor], 10, 300, 1, 10, 115},   {w.nbar[qorf42::nbar::Flow], 1, 500, 1, 10, 180},
                 {w.nbar[qorf42::nbar::Area], 10, 360, 1, 1, 90},     {w.kbar[qorf42::kbar::Diameter], 10, 200, 1, 10, 20},
                 {w.kbar[qorf42::kbar::Pressure], 5, 90, 1, 1, 20}};
    for (const Case& c : cases) {
        // Tags each failure with the slider's objectName, so a failing row in the table can be
        // identified.
        SCOPED_TRACE(c.bar->objectName().toStdString());
        EXPECT_EQ(c.bar->minimum(), c.minimum);
        EXPECT_EQ(c.bar->maximum(), c.maximum);
        EXPECT_EQ(c.bar->singleStep(), c.arrow);
        EXPECT_EQ(c.bar->pageStep(), c.page);
        EXPECT_EQ(c.bar->value(), c.value);
    }
}

TEST(MiniCalculator, TheCSliderShowsItsBandAndLaterMovesUseTheRawValue) {
    // Each pair maps a slider value to the C band the label should show, covering both ends of the
    // range and values on each side of the band edges.
    const std::pair<int, int> bands[] = {{80, 80},   {85, 80},   {86, 90},   {94, 90},   {95, 100}, {104, 100},
                                         {105, 110}, {123, 120}, {145, 150}, {154, 150}, {155, 160}, {160, 160}};
    for (auto [slider, shown] : bands) EXPECT_EQ(snapHazenC(slider), shown) << slider;

    WitnessedSession s;
    QORF42 w(s);
    // setValue sends the change signal the window listens to, so the label updates without any
    // user input.
    w.hbar[qorf42::hbar::HazenC]->setValue(85);
    EXPECT_EQ(text(w.Label[qorf42::lbl::HazenC]), "Hazen-Williams 'C' factor of 80");
    w.hbar[qorf42::hbar::HazenC]->setValue(123);
    EXPECT_EQ(text(w.Label[qorf42::lbl::HazenC]), "Hazen-Williams 'C' factor of 120");
    EXPECT_EQ(w.hbar[qorf42::hbar::HazenC]->value(), 123); // the slider keeps its place
    const std::string withSnapped = text(w.Label[qorf42::lbl::FrictionResult]);
    // Right after a C move, the result is worked out with the snapped 120.
    EXPECT_EQ(withSnapped, frictionTexts(10, 2000, 80, 120, 120).result);
    w.hbar[qorf42::hbar::Length]->setValue(11);
    EXPECT_EQ(text(w.Label[qorf42::lbl::HazenC]), "Hazen-Williams 'C' factor of 120");
    // A later move of another slider works out the result with the slider's raw 123, while the
    // label still shows 120.
    EXPECT_EQ(text(w.Label[qorf42::lbl::FrictionResult]), frictionTexts(11, 2000, 80, 123, 120).result);
    // Checks that the two C values really give different texts, since otherwise the line above
    // would pass whatever C was used.
    EXPECT_NE(frictionTexts(11, 2000, 80, 123, 120).result, frictionTexts(11, 2000, 80, 120, 120).result);
}

TEST(MiniCalculator, TheExtremeCornerShowsTheWholeFigure) {
    // 100 m, 10000 L/min through a 10 mm bore at C 80: above six million bar.
    const std::string r = frictionTexts(100, 10000, 10, 80, 80).result;
    const std::string prefix = "has a pressure drop of ";
    // rfind with a start position of 0 matches only at the start of the string, so this tests for
    // a prefix.
    ASSERT_EQ(r.rfind(prefix, 0), 0u);
    const std::string figure = r.substr(prefix.size(), r.find(" bar") - prefix.size());
    // An exact width of 11 characters catches a figure that has been cut short or written in
    // exponent form.
    EXPECT_EQ(figure.size(), 11u) << figure; // seven digits, point, three decimals
    EXPECT_GT(std::stod(figure), 6.0e6);
    EXPECT_LT(std::stod(figure), 6.3e6);
}

TEST(MiniCalculator, OkClosesTheWindow) {
    WitnessedSession s;
    QORF42 w(s);
    w.show();
    w.Command1->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

} // namespace
} // namespace qor::test
