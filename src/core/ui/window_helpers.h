// Small helpers windows share: texts of the project (kept
// as Windows-1252) to and from Qt, the 16-colour palette, centring and the
// behaviour of the numeric text boxes.
#pragma once
#include <QColor>
#include <QObject>
#include <QString>
#include <string>

#include "platform/ui/qt_text.h"

class QLineEdit;
class QWidget;

namespace qor::winhelp {

// Line breaks of the program's texts (CR LF) as Qt shows them.
QString shownText(const std::string& cp1252);

// Colours 0..15 of the classic 16-colour palette.
QColor paletteColour(int index);

// Puts a window in the middle of the primary screen.
void centre(QWidget* w);

// The `ot` boxes: blue text on white with the whole text selected while the
// box has the focus, black on white otherwise; a typed comma enters a point.
class NumberBoxBehaviour : public QObject {
    Q_OBJECT
public:
    explicit NumberBoxBehaviour(QObject* parent) : QObject(parent) {}
    void attach(QLineEdit* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace qor::winhelp
