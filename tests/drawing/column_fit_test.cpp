// Column widths of a report list: fitted to items or headers, and rescaled
// to keep filling the list's width.
#include <gtest/gtest.h>

#include "drawing/column_fit.h"

using namespace qor;

TEST(ColumnFit, RescalingKeepsTheColumnsFillingTheWidth) {
    struct Case {
        std::vector<int> widths;
        int fitWidth, client;
        std::vector<int> expected;
        bool changed;
    };
    const Case cases[] = {
        // The first rescaling keeps all but the last, which takes the rest.
        {{80, 60, 17}, 0, 200, {80, 60, 60}, true},
        // Doubling doubles; the last makes the sum exact.
        {{80, 60, 60}, 200, 400, {160, 120, 120}, true},
        // Halves go to the even neighbour: 25 * 1.5 = 37.5 -> 38, 15 * 1.5 = 22.5 -> 22.
        {{25, 15, 60}, 100, 150, {38, 22, 90}, true},
        // One column takes the whole width.
        {{50}, 80, 120, {120}, true},
        // The same width changes nothing.
        {{80, 60, 60}, 200, 200, {80, 60, 60}, false},
        // No columns: only the fit width moves on.
        {{}, 100, 300, {}, true},
    };
    for (const Case& c : cases) {
        std::vector<int> w = c.widths;
        int fit = c.fitWidth;
        EXPECT_EQ(fitColumnsToWidth(w, c.client, fit), c.changed);
        EXPECT_EQ(w, c.expected);
        EXPECT_EQ(fit, c.client);
    }
}

TEST(ColumnFit, AutosizeByItemsOrByHeadersAndItems) {
    const std::vector<int> contents{40, 90, 10}, headers{60, 50, 30};
    EXPECT_EQ(autosizeColumns(contents, headers, 1, 300), (std::vector<int>{40, 90, 10}));
    EXPECT_EQ(autosizeColumns(contents, headers, 2, 300), (std::vector<int>{60, 90, 150}));
    EXPECT_EQ(autosizeColumns(contents, headers, 0, 100), (std::vector<int>{60, 90, 30}));
}

