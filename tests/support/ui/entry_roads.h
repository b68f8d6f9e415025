// The roads by which text comes into a box: typed key by key (letters beyond
// ASCII included, as a layout or an input method sends them), pasted with
// Ctrl+V, dropped, and committed by an input method. Each puts the text into
// an empty box that has the focus.
#pragma once
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <memory>
#include <string>

namespace qor::test {

enum class Road { Typed, Pasted, Dropped, InputMethod };
inline constexpr Road Roads[] = {Road::Typed, Road::Pasted, Road::Dropped, Road::InputMethod};

inline std::string roadName(Road r) {
    switch (r) {
    case Road::Typed: return "typed";
    case Road::Pasted: return "pasted";
    case Road::Dropped: return "dropped";
    case Road::InputMethod: return "input method";
    }
    return {};
}

// A text dragged from elsewhere and dropped onto the box at a point.
inline void dropText(QLineEdit* box, const QString& text, QPoint at) {
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &drop);
}

inline void enterByRoad(QLineEdit* box, const QString& text, Road road) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    switch (road) {
    case Road::Typed:
        for (QChar c : text) {
            const ushort u = c.unicode();
            const Qt::Key key = u < 128 ? Qt::Key(QChar(c).toUpper().unicode()) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Click, box, key, QString(c), Qt::NoModifier);
        }
        break;
    case Road::Pasted:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        break;
    case Road::Dropped: dropText(box, text, QPoint(box->width() - 4, box->height() / 2)); break;
    case Road::InputMethod: {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(box, &commit);
        break;
    }
    }
}

// The roads a paste takes into a box, over its selection or at its cursor
// as they stand: Ctrl+V, Shift+Insert, the box's own context menu and an
// input method's commit.
enum class PasteRoad { CtrlV, ShiftInsert, ContextMenu, InputMethod };
inline constexpr PasteRoad PasteRoads[] = {PasteRoad::CtrlV, PasteRoad::ShiftInsert, PasteRoad::ContextMenu,
                                           PasteRoad::InputMethod};

inline std::string pasteRoadName(PasteRoad r) {
    switch (r) {
    case PasteRoad::CtrlV: return "Ctrl+V";
    case PasteRoad::ShiftInsert: return "Shift+Insert";
    case PasteRoad::ContextMenu: return "context menu";
    case PasteRoad::InputMethod: return "input method";
    }
    return {};
}

// A right-click on the box, as the user makes it (on the box's line), and
// the entry of the menu that comes up whose untranslated text begins so;
// the menu closed after. False where no such entry is there and enabled.
inline bool chooseFromContextMenu(QLineEdit* box, const char* entry) {
    const QPoint at(4, box->height() / 2);
    QContextMenuEvent right(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
    QApplication::sendEvent(box, &right);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return false;
    QAction* chosen = nullptr;
    for (QAction* a : menu->actions())
        if (a->text().startsWith(entry) && a->isEnabled()) chosen = a;
    if (chosen) chosen->trigger();
    menu->close();
    delete menu;
    return chosen != nullptr;
}

inline void pasteByRoad(QLineEdit* box, const QString& text, PasteRoad road) {
    switch (road) {
    case PasteRoad::CtrlV:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        break;
    case PasteRoad::ShiftInsert:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case PasteRoad::ContextMenu:
        QApplication::clipboard()->setText(text);
        chooseFromContextMenu(box, "&Paste");
        break;
    case PasteRoad::InputMethod: {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(box, &commit);
        break;
    }
    }
}

// A drop at a place along the box's text (0 before its first letter).
inline void dropAt(QLineEdit* box, const QString& text, int place) {
    box->setCursorPosition(place);
    dropText(box, text, box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center());
}

} // namespace qor::test
