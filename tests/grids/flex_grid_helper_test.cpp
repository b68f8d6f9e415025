// cFlexGridHelper on a grid model: limit and column comparisons, shading,
// sorting by a click on the header with its marks, the window fitted to the
// columns, and column widths kept in the settings store.
#include <gtest/gtest.h>

#include "core/app_settings.h"
#include "grids/flex_grid_helper.h"
#include "grids_fixture.h"
#include "platform/errors.h"
#include "support/user_locale.h"

namespace qor::test {
namespace {

// A window of fixed outer frame: the client area is the outer size less a
// border, the screen 20000 x 15000 twips.
class FakeWindow : public GridWindow {
public:
    int w = 6000, h = 4000, top = 400, left = 0, y = 0;
    int gridLeft = -1, gridTopSet = -1, gridWidth = -1, gridHeight = -1;
    static constexpr int Border = 120, Caption = 450;
    int width() const override { return w; }
    int height() const override { return h; }
    void setWidth(int twips) override { w = twips; }
    int clientWidth() const override { return w - 2 * Border; }
    int clientHeight() const override { return h - Caption - Border; }
    int gridTop() const override { return top; }
    void moveGrid(int l, int t, int width, int height) override {
        gridLeft = l;
        gridTopSet = t;
        gridWidth = width;
        gridHeight = height;
    }
    int screenWidth() const override { return 20000; }
    int screenHeight() const override { return 15000; }
    void move(int l, int t) override {
        left = l;
        y = t;
    }
};

FlexGrid sample() {
    return makeGrid({{"Node", "Head", "Flow", "Code"},
                     {"No", "Code", "L/min", "x"},
                     {"10", "b", "9.50", "0.3"},
                     {"2", "a", "10.25", "0.5"},
                     {"33", "c", "abc", "abc"},
                     {"4", "a", "", ""}},
                    2);
}

std::vector<std::string> column(const FlexGrid& g, int c) {
    std::vector<std::string> out;
    for (int r = 0; r < g.Rows(); ++r) out.push_back(g.TextMatrix(r, c));
    return out;
}

void click(FlexGrid& g, cFlexGridHelper& h, int row, int col) {
    g.setMouseCell(row, col);
    h.sort(col);
}

TEST(FlexGridHelper, CompareColoursTheCellsWhoseShownNumberMeetsTheLimit) {
    struct Case {
        long code;
        std::vector<bool> coloured; // rows 2..5 of column 3: 0.3, 0.5, "abc", ""
    };
    const Case cases[] = {
        {CmpEqual, {false, true, false, false}},  {CmpLess, {true, false, false, false}},
        {CmpGreater, {false, false, false, false}}, {CmpLessEq, {true, true, false, false}},
        {CmpGreaterEq, {false, true, false, false}}, {CmpNotEqual, {true, false, false, false}},
        {7, {false, false, false, false}},           {0, {false, false, false, false}},
    };
    for (const Case& k : cases) {
        FlexGrid g = sample();
        cFlexGridHelper h;
        h.Init(g);
        const int before = g.repaintCount();
        h.Compare(3, 0.5, k.code, RgbRed);
        for (int r = 2; r < 6; ++r)
            EXPECT_EQ(g.foreColor(r, 3), k.coloured[std::size_t(r - 2)] ? RgbRed : FlexGrid::Black)
                << "code " << k.code << " row " << r;
        // Header rows and other columns untouched; one repaint for the pass.
        for (int c = 0; c < 4; ++c) EXPECT_EQ(g.foreColor(0, c), FlexGrid::Black);
        EXPECT_EQ(g.foreColor(2, 2), FlexGrid::Black);
        EXPECT_EQ(g.repaintCount(), before + 1);
        EXPECT_TRUE(g.Redraw());
        EXPECT_EQ(g.Row(), 0);
        EXPECT_EQ(g.Col(), 0);
    }
}

TEST(FlexGridHelper, CompareColumnsCountsEmptyAndWordsAsZeroAndColoursItsTarget) {
    // Column 0 against column 1, code 3 (A > B).
    const std::vector<std::vector<std::string>> rows = {
        {"A", "B"}, {"", "2"}, {"2", ""}, {"abc", "-1"}, {"3", "3"}, {"1.5", "1.25"}};
    struct Case {
        long target;
        bool a, b;
    };
    for (const Case& k : {Case{TargetA, true, false}, Case{TargetB, false, true}, Case{TargetBoth, true, true},
                          Case{4, false, false}}) {
        FlexGrid g = makeGrid(rows, 1);
        cFlexGridHelper h;
        h.Init(g);
        h.CompareColumns(0, 1, CmpGreater, k.target, RgbBlue);
        const bool expected[] = {false, true, true, false, true}; // rows 1..5
        for (int r = 1; r < 6; ++r) {
            const bool hit = expected[r - 1];
            EXPECT_EQ(g.foreColor(r, 0), hit && k.a ? RgbBlue : FlexGrid::Black) << "target " << k.target << " row " << r;
            EXPECT_EQ(g.foreColor(r, 1), hit && k.b ? RgbBlue : FlexGrid::Black) << "target " << k.target << " row " << r;
        }
    }
    // Code 6 colours the rows whose two values differ.
    FlexGrid g = makeGrid(rows, 1);
    cFlexGridHelper h;
    h.Init(g);
    h.CompareColumns(0, 1, CmpNotEqual, TargetBoth, RgbRed);
    const bool differ[] = {true, true, true, false, true};
    for (int r = 1; r < 6; ++r) EXPECT_EQ(g.foreColor(r, 0), differ[r - 1] ? RgbRed : FlexGrid::Black) << r;
}

TEST(FlexGridHelper, HeaderOnlyGridsAreLeftAsTheyWere) {
    FlexGrid g = makeGrid({{"Node", "Flow"}, {"No", "L/min"}}, 2);
    cFlexGridHelper h;
    h.Init(g);
    h.Compare(1, 0, CmpNotEqual, RgbRed);
    h.CompareColumns(0, 1, CmpEqual, TargetBoth, RgbRed);
    h.PaperLine();
    click(g, h, 0, 1);
    EXPECT_EQ(gridTexts(g), (std::vector<std::vector<std::string>>{{"Node", "> Flow"}, {"No", "L/min"}}));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            EXPECT_EQ(g.foreColor(r, c), FlexGrid::Black);
            EXPECT_EQ(g.backColor(r, c), FlexGrid::FixedGrey);
        }
}

TEST(FlexGridHelper, PaperLineShadesDataRowsByTheirPlace) {
    FlexGrid g = sample();
    cFlexGridHelper h;
    h.Init(g);
    EXPECT_FALSE(h.Shaded());
    h.PaperLine();
    EXPECT_TRUE(h.Shaded());
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(g.backColor(0, c), FlexGrid::FixedGrey);
        EXPECT_EQ(g.backColor(1, c), FlexGrid::FixedGrey);
        EXPECT_EQ(g.backColor(2, c), RgbPaleGreen);
        EXPECT_EQ(g.backColor(3, c), RgbWhite);
        EXPECT_EQ(g.backColor(4, c), RgbPaleGreen);
        EXPECT_EQ(g.backColor(5, c), RgbWhite);
    }
    EXPECT_EQ(RgbPaleGreen, 239u + 255u * 256u + 241u * 65536u);
}

TEST(FlexGridHelper, HeaderClicksSortWithMarksAndOnlyTheTopRowSorts) {
    FlexGrid g = sample();
    cFlexGridHelper h;
    h.Init(g);
    h.PaperLine();
    h.Compare(0, 5, CmpGreater, RgbRed); // "10" and "33" red

    // A data row and the second header row do nothing.
    for (int row : {1, 2, 5}) {
        const int before = g.repaintCount();
        click(g, h, row, 0);
        EXPECT_EQ(column(g, 0), (std::vector<std::string>{"Node", "No", "10", "2", "33", "4"}));
        EXPECT_EQ(g.repaintCount(), before);
        EXPECT_EQ(h.SortColumn(), -1);
    }

    // Column 0 (numbers) ascending, then descending, then ascending again.
    click(g, h, 0, 0);
    EXPECT_EQ(column(g, 0), (std::vector<std::string>{"> Node", "No", "2", "4", "10", "33"}));
    click(g, h, 0, 0);
    EXPECT_EQ(column(g, 0), (std::vector<std::string>{"< Node", "No", "33", "10", "4", "2"}));
    // Whole rows moved, colours with them; shading kept by place.
    EXPECT_EQ(gridTexts(g)[2], (std::vector<std::string>{"33", "c", "abc", "abc"}));
    EXPECT_EQ(g.foreColor(2, 0), RgbRed);
    EXPECT_EQ(g.foreColor(3, 0), RgbRed);
    EXPECT_EQ(g.foreColor(4, 0), FlexGrid::Black);
    EXPECT_EQ(g.foreColor(5, 0), FlexGrid::Black);
    for (int r = 2; r < 6; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(g.backColor(r, c), r % 2 ? RgbWhite : RgbPaleGreen) << r << "," << c;
    click(g, h, 0, 0);
    EXPECT_EQ(column(g, 0), (std::vector<std::string>{"> Node", "No", "2", "4", "10", "33"}));

    // Another column: the old mark goes, the new column sorts ascending as
    // text; rows with equal keys keep their order.
    click(g, h, 0, 1);
    EXPECT_EQ(g.TextMatrix(0, 0), "Node");
    EXPECT_EQ(column(g, 1), (std::vector<std::string>{"> Head", "Code", "a", "a", "b", "c"}));
    EXPECT_EQ(column(g, 0), (std::vector<std::string>{"Node", "No", "2", "4", "10", "33"}));
    EXPECT_TRUE(h.SortAscending());

    // Mixed column: empty first, numbers as numbers, words last.
    click(g, h, 0, 2);
    EXPECT_EQ(column(g, 2), (std::vector<std::string>{"> Flow", "L/min", "", "9.50", "10.25", "abc"}));
    EXPECT_EQ(g.TextMatrix(1, 2), "L/min");

    // After Init the next click strips nothing.
    h.Init(g);
    click(g, h, 0, 3);
    EXPECT_EQ(g.TextMatrix(0, 2), "> Flow");
    EXPECT_EQ(g.TextMatrix(0, 3), "> Code");
    EXPECT_TRUE(g.Redraw());
}

TEST(FlexGridHelper, PosGridSizesTheWindowFromColumnOneOn) {
    FlexGrid g = makeGrid({{"a", "b", "c"}, {"1", "2", "3"}}, 1);
    g.setColWidth(0, 500);
    g.setColWidth(1, 1000);
    g.setColWidth(2, 1500);
    cFlexGridHelper h;
    h.Init(g);
    FakeWindow w;
    h.PosGrid(w, false);
    EXPECT_EQ(w.width(), 3140);
    EXPECT_EQ(w.gridLeft, 0);
    EXPECT_EQ(w.gridTopSet, 400);
    EXPECT_EQ(w.gridWidth, 3140 - 2 * FakeWindow::Border);
    EXPECT_EQ(w.gridHeight, 4000 - FakeWindow::Caption - FakeWindow::Border - 400);
    EXPECT_EQ(w.left, 0); // not centred

    // Centred; a window lower than the grid's top + 120 keeps 120.
    FakeWindow low;
    low.h = 900;
    h.PosGrid(low, true);
    EXPECT_EQ(low.gridHeight, 120);
    EXPECT_EQ(low.left, (20000 - 3140) / 2);
    EXPECT_EQ(low.y, (15000 - 900) / 2);

    // Beyond the 16-bit sum: the helper's own error.
    g.setColWidth(1, 32000);
    try {
        h.PosGrid(w, false);
        FAIL() << "no error";
    } catch (const QorError& e) {
        EXPECT_EQ(e.number(), static_cast<int>(0x80044C90u));
        EXPECT_EQ(e.source(), ".cFlexGridHelper.PosGrid");
        EXPECT_EQ(e.description(), "cFlexGridHelper component failure");
    }
}

TEST(FlexGridHelper, ColumnWidthsKeptInTheSettingsStore) {
    GridSession env;
    Session& s = env.s();
    FlexGrid g = sample();
    cFlexGridHelper h;
    h.Init(g);
    // Nothing stored: every width stays.
    h.LoadGridColumnWidths(s, "testdata");
    for (int c = 0; c < 4; ++c) EXPECT_EQ(g.ColWidth(c), FlexGrid::DefaultColWidth);

    for (int c = 0; c < 4; ++c) g.setColWidth(c, 700 + 100 * c);
    h.SaveGridColumnWidths(s, "testdata");
    EXPECT_EQ(RuntimeSettingsStore::GetSetting(s, RuntimeAppName, "Settings", "testdata2"), "900");
    FlexGrid other = sample();
    cFlexGridHelper h2;
    h2.Init(other);
    RuntimeSettingsStore::DeleteSetting(s, RuntimeAppName, "Settings", "testdata3");
    h2.LoadGridColumnWidths(s, "testdata");
    EXPECT_EQ(other.ColWidth(0), 700);
    EXPECT_EQ(other.ColWidth(2), 900);
    EXPECT_EQ(other.ColWidth(3), FlexGrid::DefaultColWidth);

    // A stored width that is no number is the helper's error.
    RuntimeSettingsStore::SaveSetting(s, RuntimeAppName, "Settings", "testdata1", "wide");
    try {
        h2.LoadGridColumnWidths(s, "testdata");
        FAIL() << "no error";
    } catch (const QorError& e) {
        EXPECT_EQ(e.number(), FlexGridHelperError);
        EXPECT_EQ(e.source(), ".cFlexGridHelper.LoadGridColumnWidths");
    }
    // An unbound helper fails the same way.
    cFlexGridHelper unbound;
    try {
        unbound.PaperLine();
        FAIL() << "no error";
    } catch (const QorError& e) {
        EXPECT_EQ(e.source(), ".cFlexGridHelper.PaperLine");
    }
}

// A stored width reads the same under every locale: the point is its
// decimal separator, and a comma makes it no number (a decimal-comma
// locale once read "1200,5" as 1200 and a point locale refused it).
TEST(FlexGridHelper, AStoredWidthReadsTheSameInEveryLocale) {
    GridSession env;
    Session& s = env.s();
    std::vector<std::string> locales = {"C.UTF-8"};
    locales.insert(locales.end(), std::begin(TableLocales), std::end(TableLocales));
    for (const std::string& locale : locales) {
        SCOPED_TRACE(locale);
        ScopedUserLocale user(locale);
        FlexGrid g = sample();
        cFlexGridHelper h;
        h.Init(g);
        RuntimeSettingsStore::SaveSetting(s, RuntimeAppName, "Settings", "widths0", " 1250.0 ");
        RuntimeSettingsStore::SaveSetting(s, RuntimeAppName, "Settings", "widths1", "1e3");
        h.LoadGridColumnWidths(s, "widths");
        EXPECT_EQ(g.ColWidth(0), 1250);
        EXPECT_EQ(g.ColWidth(1), 1000);
        RuntimeSettingsStore::SaveSetting(s, RuntimeAppName, "Settings", "widths1", "1200,5");
        EXPECT_THROW(h.LoadGridColumnWidths(s, "widths"), QorError);
        EXPECT_EQ(g.ColWidth(1), 1000) << "the comma's width is not taken";
    }
}

} // namespace
} // namespace qor::test
