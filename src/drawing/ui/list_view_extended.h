// CListViewExtended: fits a report list's columns to their contents or
// headers, keeps them filling the list's width while the list is resized,
// can stop the user resizing columns, changes header styles and puts an
// icon into a sub-item. It sees the list's size and position changes as a
// client of the window-message service.
#pragma once
#include <QPointer>
#include <QWidget>

#include "drawing/message_service.h"

class QTreeView;

namespace qor {

namespace listViewErr {
inline constexpr int NotInitialized = 18221;
inline constexpr int InvalidHandle = 18222;
inline constexpr int ComponentFailure = 18223;
} // namespace listViewErr
inline constexpr const char* ListViewSource = "QOR.CListViewExtended";

// Header style bits the class understands.
namespace hds {
inline constexpr long Buttons = 0x2;   // sections clickable
inline constexpr long Hidden = 0x8;    // header not shown
inline constexpr long DragDrop = 0x40; // sections can be moved
inline constexpr long Child = 0x40000000;
inline constexpr long Visible = 0x10000000;
} // namespace hds

class CListViewExtended : public ISubclass {
public:
    CListViewExtended() = default;
    ~CListViewExtended() override;

    // Binds the object to a list (a report list is a QTreeView). Throws
    // 18222 for no list, leaving the object as it was.
    void Init(QWidget* list);
    void setHwnd(QWidget* list) { Init(list); }
    QWidget* hwnd() const { return hwnd_; }
    bool subclassed() const { return subclassed_; }

    void setPreventColumnResize(bool prevent);
    bool PreventColumnResize() const { return preventColumnResize_; }
    void setResizeColumnsToFitWidth(bool fit) { resizeColumnsToFitWidth_ = fit; }
    bool ResizeColumnsToFitWidth() const { return resizeColumnsToFitWidth_; }
    int ColumnFitWidth() const { return columnFitWidth_; }

    // Each throws 18221 while no list is bound.
    void RemoveHeaderStyle(long style);
    void SetHeaderStyle(long style);
    long headerStyle();
    // Mode 1: columns as wide as their widest item; else as the wider of
    // header and items, the last filling the rest of the list's width.
    void ResizeColumns(long mode);
    // The icon of the list's "SmallIcons" list at image into a sub-item.
    void SetSubItemIcon(long item, long subItem, long image);

    // The service's client: the list's own handling comes first, so the
    // client width is the new one when the columns are rescaled.
    long MsgResponse() override;
    long WindowProc(WindowHandle hwnd, int msg, MessageParam wParam, MessageParam lParam) override;

private:
    QTreeView* report() const;
    bool IsReportView() const;
    void requireList() const;
    void fitToWidth();
    void applyHeaderStyle(long style);

    QPointer<QWidget> hwnd_;
    bool subclassed_ = false;
    bool preventColumnResize_ = false;
    bool resizeColumnsToFitWidth_ = false;
    int columnFitWidth_ = 0;
};

} // namespace qor
