// The grid model: what reads as a number, and rows and columns outside it.
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/flex_grid.h"
#include "support/user_locale.h"

#include <vector>

namespace qor {
namespace {

// What reads as a number: the point whatever the C library's locale, and
// the user's decimal comma where Qt's regional form has one (the grids show
// figures with it and read them back).
TEST(FlexGridModel, WhatReadsAsANumber) {
    struct Case {
        const char* text;
        bool number;
        double value;
    };
    const std::vector<Case> pointCases = {
        {"0.3", true, 0.3}, {" -1.250 ", true, -1.25}, {".5", true, 0.5},    {"5.", true, 5},    {"1e3", true, 1000},
        {"+2", true, 2},    {"", false, 0},            {"  ", false, 0},     {"abc", false, 0},  {"1,5", false, 0},
        {"1.2.3", false, 0}, {"-", false, 0},          {"1e", false, 0},     {"HYD", false, 0},  {"12a", false, 0},
        {"&H1F", false, 0}};
    const std::vector<Case> commaCases = {
        {"1,5", true, 1.5},  {" -1,250 ", true, -1.25}, {"62,95", true, 62.95}, {",5", true, 0.5},    {"2,5e1", true, 25},
        {"0.3", true, 0.3},  {"1,2,3", false, 0},       {"1,5 m", false, 0},    {"8,70,40", false, 0}, {"HYD", false, 0}};
    struct Setting {
        const char* cLocale;
        QLocale regional;
        const std::vector<Case>& cases;
    };
    for (const Setting& under : {Setting{"C", QLocale::c(), pointCases}, Setting{test::CommaLocale, QLocale::c(), pointCases},
                                 Setting{test::CommaLocale, QLocale(QLocale::German, QLocale::Germany), commaCases}}) {
        test::ScopedUserLocale user(under.cLocale, under.regional);
        const std::string what = std::string(" under ") + under.cLocale + ", " + under.regional.name().toStdString();
        for (const Case& k : under.cases) {
            double v = -99;
            EXPECT_EQ(readsAsNumber(k.text, v), k.number) << k.text << what;
            if (k.number) {
                EXPECT_DOUBLE_EQ(v, k.value) << k.text << what;
            }
        }
    }
}

TEST(FlexGridModel, ShapeKeepsCellsAndRefusesCellsOutside) {
    FlexGrid g;
    g.setCols(3);
    g.setRows(4);
    g.setTextMatrix(3, 2, "x");
    g.setForeColor(3, 2, 255);
    g.setRows(5);
    EXPECT_EQ(g.TextMatrix(3, 2), "x");
    EXPECT_EQ(g.foreColor(3, 2), 255u);
    EXPECT_EQ(g.backColor(0, 0), FlexGrid::FixedGrey);
    EXPECT_EQ(g.backColor(4, 1), FlexGrid::White);
    for (auto [r, c] : {std::pair{5, 0}, std::pair{0, 3}, std::pair{-1, 0}}) {
        try {
            g.setTextMatrix(r, c, "y");
            ADD_FAILURE() << r << "," << c;
        } catch (const QorError& e) {
            EXPECT_EQ(e.number(), FlexGridSubscriptError);
        }
    }
    // Redrawing on again repaints once; staying on does not.
    int paints = 0;
    g.onRepaint = [&] { ++paints; };
    g.setRedraw(true);
    g.setRedraw(false);
    g.setRedraw(false);
    g.setRedraw(true);
    EXPECT_EQ(paints, 1);
}

} // namespace
} // namespace qor
