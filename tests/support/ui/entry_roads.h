// The roads by which text comes into a box: typed key by key (letters beyond
// ASCII included, as a layout or an input method sends them), pasted with
// Ctrl+V, dropped, and committed by an input method. Each puts the text into
// an empty box that has the focus.
#pragma once
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTest>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <memory>
#include <vector>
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

// The box's accessible interface as an assistive tool reaches it: down the
// accessible tree of its window.
inline QAccessibleInterface* reachedByATool(QWidget* box) {
    std::vector<QAccessibleInterface*> open{QAccessible::queryAccessibleInterface(box->window())};
    while (!open.empty()) {
        QAccessibleInterface* at = open.back();
        open.pop_back();
        if (!at) continue;
        if (at->object() == box) return at;
        for (int i = 0; i < at->childCount(); ++i) open.push_back(at->child(i));
    }
    return nullptr;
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

// An input method's commit that replaces the text it names, counted from
// the cursor (as reconversion and autocorrection send it).
inline void commitReplacing(QLineEdit* box, const QString& text, int from, int length) {
    QInputMethodEvent commit;
    commit.setCommitString(text, from, length);
    QApplication::sendEvent(box, &commit);
}

// The roads a text takes into a box where its selection or its cursor
// stand, beyond the paste roads: a drop at the cursor, an input method's
// commit replacing the selection by its range, and the box's paste called
// by the program.
enum class EntryRoad { CtrlV, ShiftInsert, ContextMenu, InputMethod, Replacing, Dropped, ProgramsPaste };
inline constexpr EntryRoad EntryRoads[] = {EntryRoad::CtrlV,     EntryRoad::ShiftInsert, EntryRoad::ContextMenu,
                                           EntryRoad::InputMethod, EntryRoad::Replacing, EntryRoad::Dropped,
                                           EntryRoad::ProgramsPaste};

inline std::string entryRoadName(EntryRoad r) {
    switch (r) {
    case EntryRoad::CtrlV: return "Ctrl+V";
    case EntryRoad::ShiftInsert: return "Shift+Insert";
    case EntryRoad::ContextMenu: return "context menu";
    case EntryRoad::InputMethod: return "input method";
    case EntryRoad::Replacing: return "input method replacing";
    case EntryRoad::Dropped: return "dropped";
    case EntryRoad::ProgramsPaste: return "the program's paste";
    }
    return {};
}

// The text entered by the road over the box's selection or at its cursor.
// A drop lands at the cursor (a drop replaces no selection); a replacing
// commit names the selection as its range from a cursor at its end.
inline void enterAtTheCursor(QLineEdit* box, const QString& text, EntryRoad road) {
    switch (road) {
    case EntryRoad::CtrlV: pasteByRoad(box, text, PasteRoad::CtrlV); break;
    case EntryRoad::ShiftInsert: pasteByRoad(box, text, PasteRoad::ShiftInsert); break;
    case EntryRoad::ContextMenu: pasteByRoad(box, text, PasteRoad::ContextMenu); break;
    case EntryRoad::InputMethod: pasteByRoad(box, text, PasteRoad::InputMethod); break;
    case EntryRoad::Replacing: {
        const int from = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
        const int length = box->hasSelectedText() ? int(box->selectedText().size()) : 0;
        box->setCursorPosition(from + length);
        commitReplacing(box, text, -length, length);
        break;
    }
    case EntryRoad::Dropped: dropAt(box, text, box->cursorPosition()); break;
    case EntryRoad::ProgramsPaste:
        QApplication::clipboard()->setText(text);
        box->paste();
        break;
    }
}

// The roads of an undo and a redo: Ctrl+Z and Ctrl+Shift+Z, Ctrl+Z and
// Ctrl+Y, and the box's context menu.
enum class UndoRoad { CtrlShiftZ, CtrlY, ContextMenu };
inline constexpr UndoRoad UndoRoads[] = {UndoRoad::CtrlShiftZ, UndoRoad::CtrlY, UndoRoad::ContextMenu};

inline std::string undoRoadName(UndoRoad r) {
    switch (r) {
    case UndoRoad::CtrlShiftZ: return "Ctrl+Z, Ctrl+Shift+Z";
    case UndoRoad::CtrlY: return "Ctrl+Z, Ctrl+Y";
    case UndoRoad::ContextMenu: return "context menu";
    }
    return {};
}

inline void undoByRoad(QLineEdit* box, bool undo, UndoRoad road) {
    if (road == UndoRoad::ContextMenu) {
        EXPECT_TRUE(chooseFromContextMenu(box, undo ? "&Undo" : "&Redo")) << (undo ? "no Undo" : "no Redo") << " in the menu";
    } else if (undo) {
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    } else if (road == UndoRoad::CtrlY) {
        QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
    } else {
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }
}

// One step of a user in a box, written as for doAndCheck below: undo and
// redo by the road given.
inline void doStep(QLineEdit* box, const std::string& word, UndoRoad road = UndoRoad::CtrlShiftZ) {
    if (word == "end") QTest::keyClick(box, Qt::Key_End);
    else if (word == "home") QTest::keyClick(box, Qt::Key_Home);
    else if (word == "left") QTest::keyClick(box, Qt::Key_Left);
    else if (word == "right") QTest::keyClick(box, Qt::Key_Right);
    else if (word == "backspace") QTest::keyClick(box, Qt::Key_Backspace);
    else if (word == "delete") QTest::keyClick(box, Qt::Key_Delete);
    else if (word == "all") QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    else if (word == "cut") QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    else if (word == "copy") QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    else if (word == "shift+left") QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
    else if (word == "shift+right") QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
    else if (word == "undo") undoByRoad(box, true, road);
    else if (word == "redo") undoByRoad(box, false, road);
    else if (word == "menu-undo") chooseFromContextMenu(box, "&Undo");
    else if (word == "menu-redo") chooseFromContextMenu(box, "&Redo");
    else if (word.rfind("type:", 0) == 0) QTest::keyClicks(box, QString::fromStdString(word.substr(5)));
    else if (word.rfind("paste:", 0) == 0) pasteByRoad(box, QString::fromStdString(word.substr(6)), PasteRoad::CtrlV);
    else if (word.rfind("commit:", 0) == 0) pasteByRoad(box, QString::fromStdString(word.substr(7)), PasteRoad::InputMethod);
    else if (word.rfind("drop:", 0) == 0) dropAt(box, QString::fromStdString(word.substr(5)), box->cursorPosition());
    else ADD_FAILURE() << "no such step";
}

// What a user does in a box, step by step, written "end|type:5|home|
// shift+right*5|backspace|undo|redo": keys (end, home, left, right,
// backspace, delete, all for Ctrl+A, cut for Ctrl+X, copy for Ctrl+C,
// shift+left or shift+right, "*n" for n times), type:TEXT key by key,
// paste:TEXT by Ctrl+V, commit:TEXT by an input method, drop:TEXT dropped
// at the cursor, undo (Ctrl+Z), redo (Ctrl+Shift+Z) and menu-undo or
// menu-redo from the box's context menu.
// Checked after each step: an undo or a redo gives back a text the box
// held (after the program's text or a step of the user), an undo right
// after a paste that changed the text gives back the text before it, what
// is typed changes the text only where the selection or the cursor stood,
// and no control character ever stands in the box.
inline void doAndCheck(QLineEdit* box, const std::string& steps) {
    const QString first = box->text();
    std::set<QString> held{first};
    std::istringstream in(steps);
    std::string step;
    QString beforePaste;
    bool afterPaste = false;
    while (std::getline(in, step, '|')) {
        SCOPED_TRACE("after \"" + step + "\" of \"" + steps + "\" from \"" + first.toStdString() + "\"");
        int times = 1;
        std::string word = step;
        if (const auto star = step.rfind('*'); star != std::string::npos && step.find(':') == std::string::npos) {
            times = std::stoi(step.substr(star + 1));
            word = step.substr(0, star);
        }
        const QString before = box->text();
        const int from = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
        const int to = box->hasSelectedText() ? from + int(box->selectedText().size()) : from;
        const bool undoing = word == "undo" || word == "redo" || word == "menu-undo" || word == "menu-redo";
        for (int i = 0; i < times; ++i) doStep(box, word);
        const QString now = box->text();
        for (QChar c : now) {
            EXPECT_FALSE(c.category() == QChar::Other_Control) << "U+" << std::hex << int(c.unicode()) << " in the box";
        }
        if (word.rfind("type:", 0) == 0) {
            EXPECT_TRUE(now.startsWith(before.left(from)) && now.endsWith(before.mid(to)))
                << "\"" << now.toStdString() << "\": typed elsewhere than at the cursor of \"" << before.toStdString() << "\"";
        }
        if (undoing) {
            EXPECT_TRUE(held.count(now)) << "\"" << now.toStdString() << "\", a text the box never held";
            if (afterPaste && word.find("undo") != std::string::npos) {
                EXPECT_EQ(now.toStdString(), beforePaste.toStdString()) << "the paste undone";
            }
        } else {
            held.insert(now);
        }
        afterPaste = word.rfind("paste:", 0) == 0 && now != before;
        if (afterPaste) beforePaste = before;
    }
}

// What a user does in a box, each step written as for doAndCheck (undo and
// redo by the road given) and, after "=", the text the box must then show
// exactly: "type:5=5|shift+left|delete=|undo=5|redo=|type:12=12". After
// every step the cursor and the selection lie within the text and no
// control character stands in it, nor on the clipboard after a copy or a
// cut.
inline void doAndExpect(QLineEdit* box, const std::string& steps, UndoRoad road) {
    std::istringstream in(steps);
    std::string step;
    while (std::getline(in, step, '|')) {
        SCOPED_TRACE("after \"" + step + "\" of \"" + steps + "\" (" + undoRoadName(road) + ")");
        const auto equals = step.find('=');
        std::string word = step.substr(0, equals);
        int times = 1;
        if (const auto star = word.rfind('*'); star != std::string::npos && word.find(':') == std::string::npos) {
            times = std::stoi(word.substr(star + 1));
            word = word.substr(0, star);
        }
        for (int i = 0; i < times; ++i) doStep(box, word, road);
        const QString now = box->text();
        if (equals != std::string::npos) {
            EXPECT_EQ(now.toStdString(), step.substr(equals + 1));
        }
        for (QChar c : now) {
            EXPECT_FALSE(c.category() == QChar::Other_Control) << "U+" << std::hex << int(c.unicode()) << " in the box";
        }
        if (word == "copy" || word == "cut") {
            for (QChar c : QApplication::clipboard()->text()) {
                EXPECT_FALSE(c.category() == QChar::Other_Control) << "U+" << std::hex << int(c.unicode()) << " copied";
            }
        }
        EXPECT_TRUE(box->cursorPosition() >= 0 && box->cursorPosition() <= now.size())
            << "the cursor at " << box->cursorPosition() << " of \"" << now.toStdString() << "\"";
        if (box->hasSelectedText()) {
            EXPECT_TRUE(box->selectionStart() >= 0 && box->selectionEnd() <= now.size())
                << "the selection " << box->selectionStart() << "-" << box->selectionEnd() << " of \""
                << now.toStdString() << "\"";
        }
    }
}

// The roads by which text comes into a page of many lines at its cursor:
// typed key by key (a line break by Return), pasted by Ctrl+V, Shift+Insert
// or the page's context menu, dropped at the cursor, committed by an input
// method, written by an assistive tool through the page's editable text
// interface (an insertion at the cursor, or the page's whole value set).
enum class PageRoad { Typed, CtrlV, ShiftInsert, ContextMenu, Dropped, InputMethod, ToolInsert, ToolValue };
inline constexpr PageRoad PageRoads[] = {PageRoad::Typed,    PageRoad::CtrlV,       PageRoad::ShiftInsert,
                                         PageRoad::ContextMenu, PageRoad::Dropped, PageRoad::InputMethod,
                                         PageRoad::ToolInsert, PageRoad::ToolValue};

inline std::string pageRoadName(PageRoad r) {
    switch (r) {
    case PageRoad::Typed: return "typed";
    case PageRoad::CtrlV: return "Ctrl+V";
    case PageRoad::ShiftInsert: return "Shift+Insert";
    case PageRoad::ContextMenu: return "context menu";
    case PageRoad::Dropped: return "dropped";
    case PageRoad::InputMethod: return "input method";
    case PageRoad::ToolInsert: return "assistive tool, inserted";
    case PageRoad::ToolValue: return "assistive tool, value set";
    }
    return {};
}

inline void enterIntoPage(QPlainTextEdit* page, const QString& text, PageRoad road) {
    page->setFocus();
    switch (road) {
    case PageRoad::Typed:
        for (QChar c : text) {
            const ushort u = c.unicode();
            if (u == '\n') QTest::keyClick(page, Qt::Key_Return);
            else if (u == '\t') QTest::keyClick(page, Qt::Key_Tab);
            else
                QTest::sendKeyEvent(QTest::Click, page, u < 128 ? Qt::Key(QChar(c).toUpper().unicode()) : Qt::Key_unknown,
                                    QString(c), Qt::NoModifier);
        }
        break;
    case PageRoad::CtrlV:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(page, Qt::Key_V, Qt::ControlModifier);
        break;
    case PageRoad::ShiftInsert:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(page, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case PageRoad::ContextMenu: {
        QApplication::clipboard()->setText(text);
        const QPoint at = page->cursorRect().center();
        QContextMenuEvent right(QContextMenuEvent::Mouse, at, page->viewport()->mapToGlobal(at));
        QApplication::sendEvent(page->viewport(), &right);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu) << "no context menu";
        QAction* paste = nullptr;
        for (QAction* a : menu->actions())
            if (a->text().startsWith("&Paste") && a->isEnabled()) paste = a;
        EXPECT_TRUE(paste) << "no Paste in the menu";
        if (paste) paste->trigger();
        menu->close();
        delete menu;
        break;
    }
    case PageRoad::Dropped: {
        const QPoint at = page->cursorRect().center();
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page->viewport(), &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page->viewport(), &drop);
        break;
    }
    case PageRoad::InputMethod: {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(page, &commit);
        break;
    }
    case PageRoad::ToolInsert:
    case PageRoad::ToolValue: {
        QAccessibleInterface* access = reachedByATool(page);
        ASSERT_TRUE(access && access->editableTextInterface() && access->textInterface());
        if (road == PageRoad::ToolValue) access->setText(QAccessible::Value, text);
        else access->editableTextInterface()->insertText(access->textInterface()->cursorPosition(), text);
        break;
    }
    }
}

// The roads by which a text comes into a box of one line, at the end of its
// text or over the whole of it: typed key by key, pasted by Ctrl+V or the
// box's context menu, dropped, committed by an input method, written by an
// assistive tool (inserted, or the box's value set).
enum class LineRoad { Typed, CtrlV, ContextMenu, Dropped, InputMethod, ToolInsert, ToolValue };
inline constexpr LineRoad LineRoads[] = {LineRoad::Typed,       LineRoad::CtrlV,      LineRoad::ContextMenu, LineRoad::Dropped,
                                  LineRoad::InputMethod, LineRoad::ToolInsert, LineRoad::ToolValue};
inline std::string lineRoadName(LineRoad r) {
    switch (r) {
    case LineRoad::Typed: return "typed";
    case LineRoad::CtrlV: return "Ctrl+V";
    case LineRoad::ContextMenu: return "context menu";
    case LineRoad::Dropped: return "dropped";
    case LineRoad::InputMethod: return "input method";
    case LineRoad::ToolInsert: return "assistive tool, inserted";
    case LineRoad::ToolValue: return "assistive tool, value set";
    }
    return {};
}

inline void enterIntoLine(QLineEdit* line, const QString& text, LineRoad road, bool replace) {
    line->setFocus();
    if (replace) line->selectAll();
    else line->end(false);
    switch (road) {
    case LineRoad::Typed:
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, line, c.unicode() < 128 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown,
                                QString(c), Qt::NoModifier);
        break;
    case LineRoad::CtrlV: pasteByRoad(line, text, PasteRoad::CtrlV); break;
    case LineRoad::ContextMenu: pasteByRoad(line, text, PasteRoad::ContextMenu); break;
    case LineRoad::Dropped:
        if (replace) QTest::keyClick(line, Qt::Key_Delete);
        dropAt(line, text, int(line->text().size()));
        break;
    case LineRoad::InputMethod: pasteByRoad(line, text, PasteRoad::InputMethod); break;
    case LineRoad::ToolInsert:
    case LineRoad::ToolValue: {
        QAccessibleInterface* access = reachedByATool(line);
        ASSERT_TRUE(access && access->editableTextInterface() && access->textInterface());
        const int size = access->textInterface()->characterCount();
        if (road == LineRoad::ToolValue) access->setText(QAccessible::Value, replace ? text : line->text() + text);
        else if (replace) access->editableTextInterface()->replaceText(0, size, text);
        else access->editableTextInterface()->insertText(size, text);
        break;
    }
    }
}

} // namespace qor::test
