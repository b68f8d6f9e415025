/*
 * Binds a CListViewExtended to a list widget and registers it with the message service for the
 * list's Resize and Move events. When the service asks, MsgResponse has the list's own handling
 * run first, then WindowProc refits the column widths to the viewport if fitting is on. The header
 * style methods read the header's flags into hds bits and write them back. ResizeColumns measures
 * each column's content and header size hints and passes them to autosizeColumns. Each public
 * method runs its body through member.
 */
#include "drawing/ui/list_view_extended.h"

#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QScrollBar>
#include <QTreeView>
#include <QTreeWidget>

#include "platform/errors.h"
#include "drawing/column_fit.h"
#include "drawing/ui/message_filter.h"

namespace qor {

namespace {
// The list's size and position changes, attached in this order.
constexpr int SizeMessage = QEvent::Resize;
constexpr int MoveMessage = QEvent::Move;

template <class F>
auto member(F&& f) {
    // Hands the body to classOperation with this class's source name and the component-failure
    // code, and returns whatever the body returns, so IsReportView still yields its bool.
    return classOperation(ListViewSource, listViewErr::ComponentFailure, "CListViewExtended component failure",
                          std::forward<F>(f));
}
} // namespace

// Only an object whose Init registered both messages has anything to detach.
CListViewExtended::~CListViewExtended() {
    if (!subclassed_) return;
    // A list already destroyed took its registrations with it.
    try {
        // hwnd_ is a QPointer, so data() is null once the list is gone; the catch keeps any error
        // from leaving the destructor.
        DetachMessage(*this, hwnd_.data(), SizeMessage);
        DetachMessage(*this, hwnd_.data(), MoveMessage);
    } catch (...) {
    }
}

void CListViewExtended::Init(QWidget* list) {
    member([&] {
        // The null check comes before any detaching, so a failed call leaves the old binding in
        // place.
        if (!list) throw QorError(listViewErr::InvalidHandle, ListViewSource, "Invalid window handle");
        if (subclassed_) {
            // The previous list is unregistered first, so it no longer calls this client after the
            // rebind.
            DetachMessage(*this, hwnd_.data(), SizeMessage);
            DetachMessage(*this, hwnd_.data(), MoveMessage);
            subclassed_ = false;
        }
        hwnd_ = list;
        // subclassed_ ends up true only when both attaches succeed, and the destructor and a later
        // Init detach only in that case.
        bool attached = true;
        for (int msg : {SizeMessage, MoveMessage}) {
            try {
                AttachMessage(*this, list, msg);
            } catch (const std::exception&) {
                attached = false;
            }
        }
        subclassed_ = attached;
        // Applies the stored flag to the new list's header, so a setting made before Init takes
        // effect now.
        setPreventColumnResize(preventColumnResize_);
    });
}

void CListViewExtended::setPreventColumnResize(bool prevent) {
    preventColumnResize_ = prevent;
    // Fixed sections take neither a drag nor a double-click on a divider.
    if (QTreeView* v = report()) v->header()->setSectionResizeMode(prevent ? QHeaderView::Fixed : QHeaderView::Interactive);
}

// Null both for a widget that is not a QTreeView and, through the QPointer, for a list already
// destroyed.
QTreeView* CListViewExtended::report() const { return qobject_cast<QTreeView*>(hwnd_.data()); }

bool CListViewExtended::IsReportView() const {
    return member([&] { return report() != nullptr; });
}

void CListViewExtended::requireList() const {
    if (!hwnd_)
        throw QorError(listViewErr::NotInitialized, ListViewSource,
                       "Object not properly initialized. Set the Hwnd property first");
}

long CListViewExtended::headerStyle() {
    return member([&] {
        requireList();
        QTreeView* v = report();
        if (!v) return 0L;
        const QHeaderView* h = v->header();
        // Child is always set, plus exactly one of Visible and Hidden. Example: a visible header
        // with clickable sections that cannot move gives 0x40000000 | 0x10000000 | 0x2 =
        // 0x50000002.
        long style = hds::Child;
        if (!h->isHidden()) style |= hds::Visible;
        else style |= hds::Hidden;
        if (h->sectionsClickable()) style |= hds::Buttons;
        if (h->sectionsMovable()) style |= hds::DragDrop;
        return style;
    });
}

void CListViewExtended::applyHeaderStyle(long style) {
    // Expects a report list; both callers return earlier when there is none. Only the Buttons,
    // DragDrop and Hidden bits have an effect.
    QHeaderView* h = report()->header();
    h->setSectionsClickable((style & hds::Buttons) != 0);
    h->setSectionsMovable((style & hds::DragDrop) != 0);
    h->setHidden((style & hds::Hidden) != 0);
}

void CListViewExtended::RemoveHeaderStyle(long style) {
    member([&] {
        requireList();
        if (!report()) return;
        // Example: current 0x50000042 with Buttons (0x2) removed gives 0x50000040, so the sections
        // stop being clickable but stay movable.
        const long s = headerStyle() & ~style;
        if (s != 0) applyHeaderStyle(s);
    });
}

void CListViewExtended::SetHeaderStyle(long style) {
    member([&] {
        requireList();
        if (!report()) return;
        const long s = headerStyle() | style;
        if (s != 0) applyHeaderStyle(s);
    });
}

void CListViewExtended::ResizeColumns(long mode) {
    member([&] {
        requireList();
        QTreeView* v = report();
        if (!v) return;
        QHeaderView* h = v->header();
        const int count = h->count();
        std::vector<int> contents(static_cast<std::size_t>(count)), headers(static_cast<std::size_t>(count));
        for (int c = 0; c < count; ++c) {
            // The cast reaches the public declaration of sizeHintForColumn in QAbstractItemView;
            // the virtual call still runs QTreeView's version.
            contents[std::size_t(c)] = static_cast<QAbstractItemView*>(v)->sizeHintForColumn(c);
            headers[std::size_t(c)] = h->sectionSizeHint(c);
        }
        // The viewport width is passed so that autosizeColumns can have the last column fill the
        // rest.
        const auto widths = autosizeColumns(contents, headers, int(mode), v->viewport()->width());
        for (int c = 0; c < count; ++c) v->setColumnWidth(c, widths[std::size_t(c)]);
    });
}

void CListViewExtended::SetSubItemIcon(long item, long subItem, long image) {
    member([&] {
        requireList();
        auto* tree = qobject_cast<QTreeWidget*>(hwnd_.data());
        if (!tree) return;
        // item indexes a top-level row and image indexes the icon list kept in the widget's
        // "SmallIcons" property; a missing row or an out-of-range image changes nothing.
        QTreeWidgetItem* row = tree->topLevelItem(int(item));
        const QList<QIcon> icons = tree->property("SmallIcons").value<QList<QIcon>>();
        if (!row || image < 0 || image >= icons.size()) return;
        row->setIcon(int(subItem), icons[int(image)]);
    });
}

long CListViewExtended::MsgResponse() {
    const int msg = CurrentMessageResponse();
    // Resize and Move answer CallBefore, so the list lays itself out before WindowProc reads its
    // new width; any other message answers Consume.
    return msg == SizeMessage || msg == MoveMessage ? msgResponse::CallBefore : msgResponse::Consume;
}

long CListViewExtended::WindowProc(WindowHandle, int msg, MessageParam, MessageParam) {
    if (msg == SizeMessage || msg == MoveMessage) fitToWidth();
    return 0;
}

void CListViewExtended::fitToWidth() {
    if (!IsReportView() || !resizeColumnsToFitWidth_) return;
    QTreeView* v = report();
    QHeaderView* h = v->header();
    const int count = h->count();
    std::vector<int> widths(static_cast<std::size_t>(count));
    for (int c = 0; c < count; ++c) widths[std::size_t(c)] = v->columnWidth(c);
    // fitColumnsToWidth adjusts the widths in place; when it returns false, nothing is applied.
    if (!fitColumnsToWidth(widths, v->viewport()->width(), columnFitWidth_)) return;
    // One repaint for all the width changes.
    v->setUpdatesEnabled(false);
    for (int c = 0; c < count; ++c) v->setColumnWidth(c, widths[std::size_t(c)]);
    // Updates were off while the widths changed, so both the view's and the header's viewports are
    // repainted explicitly.
    v->setUpdatesEnabled(true);
    v->viewport()->update();
    h->viewport()->update();
}

} // namespace qor
