// Small helpers windows share: texts of the project (kept
// as Windows-1252) to and from Qt, the 16-colour palette, centring and the
// behaviour of the numeric text boxes.
#pragma once
#include <QColor>
#include <QObject>
#include <QString>
#include <string>

#include "platform/ui/qt_text.h"

class QComboBox;
class QLineEdit;
class QWidget;

namespace qor::winhelp {

// Line breaks of the program's texts (CR LF) as Qt shows them.
QString shownText(const std::string& cp1252);

// Colours 0..15 of the classic 16-colour palette.
QColor paletteColour(int index);

// Puts a window, measured with its frame, in the middle of the primary
// screen's free area (the screen less its panels), at the size its layout
// gives it; a window larger than that area keeps its caption on it. A window
// not yet shown is placed again as it first shows, once its size and frame
// are final, unless it has been moved meanwhile.
void centre(QWidget* w);

// Moves a window so that it stands whole within the free area of the screen
// it is on (its caption on it when it is larger); a window not yet shown is
// checked again as it first shows.
void keepOnScreen(QWidget* w);

// A combo box whose text the user may type: what is typed stays as typed.
// Qt's editable box would complete it inline from the list (4 becoming 41)
// and add it to the list on Enter; neither happens here.
void makeTypable(QComboBox* box);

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
