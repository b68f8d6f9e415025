// The list-view extension on a real report list, as the properties window
// uses it: binding, the columns kept to the list's width, the header modes.
#include <QHeaderView>
#include <QListView>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/errors.h"
#include "drawing/ui/list_view_extended.h"
#include "drawing/ui/message_filter.h"

using namespace qor;

namespace {

// Runs f and returns the number of the QorError it throws, after checking that the error came from
// CListViewExtended. It returns 0 when f throws nothing, so a 0 result means the call went
// through.
int numberOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const QorError& e) {
        EXPECT_EQ(e.source(), "QOR.CListViewExtended");
        return e.number();
    }
    return 0;
}

// A report list like the properties window's: a tree widget with no root decoration and three
// columns of 80, 60 and 17 pixels, inside a top widget that is shown. Stretching of the last
// section is off, so any later change in the widths comes from the extension and not from the
// header itself.
struct Report {
    QWidget top;
    QTreeWidget* list;
    Report() {
        list = new QTreeWidget(&top);
        list->setRootIsDecorated(false);
        list->header()->setStretchLastSection(false);
        list->setColumnCount(3);
        list->setHeaderLabels({"Item", "Value", "Units"});
        list->setColumnWidth(0, 80);
        list->setColumnWidth(1, 60);
        list->setColumnWidth(2, 17);
        list->setGeometry(0, 0, 200, 150);
        top.resize(400, 300);
        top.show();
    }
    std::vector<int> widths() const { return {list->columnWidth(0), list->columnWidth(1), list->columnWidth(2)}; }
    // The viewport width is the widget width minus its frame and any scroll bar. The fit tests
    // compare against this value, not against the 200 or 220 given to the geometry.
    int client() const { return list->viewport()->width(); }
};

} // namespace

// Before Init every method throws NotInitialized and hwnd() is null. Init(nullptr) throws
// InvalidHandle both before and after a good binding.
TEST(ListViewExtended, MethodsNeedABoundList) {
    CListViewExtended x;
    EXPECT_EQ(numberOf([&] { x.ResizeColumns(2); }), listViewErr::NotInitialized);
    EXPECT_EQ(numberOf([&] { x.SetHeaderStyle(hds::Buttons); }), listViewErr::NotInitialized);
    EXPECT_EQ(numberOf([&] { x.RemoveHeaderStyle(hds::Buttons); }), listViewErr::NotInitialized);
    EXPECT_EQ(numberOf([&] { x.SetSubItemIcon(0, 1, 0); }), listViewErr::NotInitialized);
    EXPECT_EQ(numberOf([&] { x.Init(nullptr); }), listViewErr::InvalidHandle);
    EXPECT_EQ(x.hwnd(), nullptr);

    Report r;
    x.Init(r.list);
    EXPECT_TRUE(x.subclassed());
    EXPECT_TRUE(isSubclassed(r.list));
    EXPECT_EQ(numberOf([&] { x.Init(nullptr); }), listViewErr::InvalidHandle);
    EXPECT_EQ(x.hwnd(), r.list); // a refused binding leaves the old one
}

// With fitting on, a resize to 220 keeps the first two columns and gives the last one the rest of
// the client width. For example, a client width of 216 leaves 216 - 140 = 76 for column 2.
// ColumnFitWidth records the client width the columns were fitted to.
TEST(ListViewExtended, ColumnsFollowTheListsWidth) {
    Report r;
    CListViewExtended x;
    x.setResizeColumnsToFitWidth(true);
    x.Init(r.list);
    r.list->resize(220, 150);
    const int first = r.client();
    EXPECT_EQ(r.widths(), (std::vector<int>{80, 60, first - 140}));
    EXPECT_EQ(x.ColumnFitWidth(), first);

    // A move that keeps the width changes nothing.
    r.list->setColumnWidth(0, 70);
    r.list->move(10, 10);
    // Only a change of width triggers a refit, so the 70 set by hand survives the move.
    EXPECT_EQ(r.widths()[0], 70);

    r.list->setColumnWidth(0, 80);
    // The frame overhead is 220 - first and does not change. The new width of 220 + first
    // therefore gives a client width of exactly 2 * first.
    r.list->resize(220 + first, 150); // the client width doubles
    const int second = r.client();
    ASSERT_EQ(second, 2 * first);
    // The columns scale by second / first = 2, starting from the 80 restored just above: 80
    // becomes 160 and 60 becomes 120. The last column takes what is left, second - 280.
    EXPECT_EQ(r.widths(), (std::vector<int>{160, 120, second - 280}));
}

// Without setResizeColumnsToFitWidth the widths stay as they were. A QListView is not a report
// list, so even with fitting asked for, its fit width stays 0.
TEST(ListViewExtended, NotFittedUnlessAskedOrNotAReport) {
    Report r;
    CListViewExtended x;
    x.Init(r.list);
    const auto before = r.widths();
    r.list->resize(300, 150);
    EXPECT_EQ(r.widths(), before);

    QListView plain(&r.top);
    plain.show();
    CListViewExtended y;
    y.setResizeColumnsToFitWidth(true);
    y.Init(&plain);
    plain.resize(250, 100);
    EXPECT_EQ(y.ColumnFitWidth(), 0);
}

// Init on a second list removes the hook from the first list and hooks the second. The recorded
// fit width carries over unchanged.
TEST(ListViewExtended, RebindingDetachesTheOldListAndKeepsTheFitWidth) {
    Report a, b;
    CListViewExtended x;
    x.setResizeColumnsToFitWidth(true);
    x.Init(a.list);
    a.list->resize(260, 150);
    const int fit = x.ColumnFitWidth();
    ASSERT_GT(fit, 0);
    x.Init(b.list);
    EXPECT_FALSE(isSubclassed(a.list));
    EXPECT_TRUE(isSubclassed(b.list));
    EXPECT_EQ(x.ColumnFitWidth(), fit);
}

// setPreventColumnResize switches every header section between Fixed and Interactive.
TEST(ListViewExtended, PreventColumnResizeFixesTheSections) {
    Report r;
    CListViewExtended x;
    x.Init(r.list);
    EXPECT_EQ(r.list->header()->sectionResizeMode(0), QHeaderView::Interactive);
    x.setPreventColumnResize(true);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(r.list->header()->sectionResizeMode(c), QHeaderView::Fixed);
    x.setPreventColumnResize(false);
    EXPECT_EQ(r.list->header()->sectionResizeMode(2), QHeaderView::Interactive);
}

TEST(ListViewExtended, ResizeColumnsByItemsOrHeaders) {
    Report r;
    r.list->setHeaderLabels({"A much longer heading", "V", "U"});
    new QTreeWidgetItem(r.list, {"x", "12345678901234567890", "m"});
    CListViewExtended x;
    x.Init(r.list);
    // Mode 1 sizes the columns by their items. Mode 2 takes the headings into account too, as the
    // next check shows.
    x.ResizeColumns(1);
    const int byItem = r.list->columnWidth(0);
    x.ResizeColumns(2);
    EXPECT_GT(r.list->columnWidth(0), byItem); // the heading is wider than "x"
    int sum = r.list->columnWidth(0) + r.list->columnWidth(1) + r.list->columnWidth(2);
    // The sum can exceed the client width when the fitted columns are already wider than the list.
    EXPECT_GE(sum, r.client()); // the last column fills the rest
}

// The hds flags map onto the header: Buttons to clickable sections, DragDrop to movable sections,
// Hidden to a hidden header.
TEST(ListViewExtended, HeaderStyles) {
    Report r;
    CListViewExtended x;
    x.Init(r.list);
    x.RemoveHeaderStyle(hds::Buttons);
    EXPECT_FALSE(r.list->header()->sectionsClickable());
    x.SetHeaderStyle(hds::Buttons | hds::DragDrop);
    EXPECT_TRUE(r.list->header()->sectionsClickable());
    EXPECT_TRUE(r.list->header()->sectionsMovable());
    x.SetHeaderStyle(hds::Hidden);
    EXPECT_TRUE(r.list->header()->isHidden());
}

// Destroying the Report deletes the list together with its top widget. The extension must then be
// destroyed without throwing, even though its list is already gone.
TEST(ListViewExtended, ReleasedAfterItsListIsGone) {
    auto r = std::make_unique<Report>();
    auto x = std::make_unique<CListViewExtended>();
    x->Init(r->list);
    r.reset();
    EXPECT_NO_THROW(x.reset());
}
