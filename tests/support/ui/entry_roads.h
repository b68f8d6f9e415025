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
#include <QMimeData>
#include <QTest>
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
    case Road::Dropped: {
        QMimeData data;
        data.setText(text);
        const QPointF at(box->width() - 4, box->height() / 2);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
        break;
    }
    case Road::InputMethod: {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(box, &commit);
        break;
    }
    }
}

} // namespace qor::test
