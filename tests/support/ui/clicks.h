// A click into a box as a designer's lands: anywhere along it, on its line
// edit for an editable combo box.
#pragma once
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <vector>

namespace qor::test {

inline QWidget* clickTarget(QWidget* box) {
    if (auto* c = qobject_cast<QComboBox*>(box); c && c->lineEdit()) return c->lineEdit();
    return box;
}

// Near the left edge, in the middle and near the right end of the box.
inline std::vector<int> landingPoints(QWidget* box) {
    const int w = clickTarget(box)->width();
    return {3, w / 2, w - 4};
}

inline void clickAt(QWidget* box, int x) {
    QWidget* target = clickTarget(box);
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(x, target->height() / 2));
}

inline QString boxText(QWidget* box) {
    if (auto* c = qobject_cast<QComboBox*>(box)) return c->currentText();
    if (auto* e = qobject_cast<QLineEdit*>(box)) return e->text();
    return {};
}

} // namespace qor::test
