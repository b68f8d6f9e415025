// Small helpers windows share: texts of the project (kept
// as Windows-1252) to and from Qt, the 16-colour palette, centring and the
// behaviour of the numeric text boxes.
#pragma once
#include <QColor>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <string>

#include "core/ui/entry_filter.h"
#include "platform/ui/qt_text.h"

class QComboBox;
class QLineEdit;
class QWidget;

namespace qor::winhelp {

// Line breaks of the program's texts (CR LF) as Qt shows them.
QString shownText(const std::string& cp1252);

// Colours 0..15 of the classic 16-colour palette.
QColor paletteColour(int index);

// The window with its frame (caption, borders) as it stands on the screen;
// what pos() and frameGeometry() give before the window shows.
QRect frameRect(const QWidget* w);

// Puts a window, measured with its frame, in the middle of the primary
// screen's free area (the screen less its panels), at the size its layout
// gives it; a window larger than that area keeps its caption on it. A window
// not yet shown is placed again as it first shows, once its size is final,
// and once more when a window manager has put its frame around it, unless it
// has been moved meanwhile.
void centre(QWidget* w);

// As centre(), first shrinking a window larger than the free area (its frame
// counted) to fit it: for windows whose contents scroll.
void centreFitted(QWidget* w);

// Moves a window so that it stands whole within the free area of the screen
// it is on (its caption on it when it is larger); a window not yet shown is
// checked again as it first shows.
void keepOnScreen(QWidget* w);

// Moves a window so that the top left corner of its frame, as pos() reads it,
// stands at the point. A window manager frames a window only after it shows,
// around where it was put: a window not yet framed is moved once more as
// soon as its frame is known, so that a stored place comes back as stored.
void moveFrameTo(QWidget* w, QPoint at);

// Gives a window the outer size, its frame counted; as moveFrameTo, once
// more when the frame is known.
void resizeFrameTo(QWidget* w, QSize outer);

// The start-up splash stays on top of every window: a window about to show
// while it is up is made to stay on top as well, so that it stands above the
// splash instead of waiting unseen behind it.
void keepAboveSplash(QWidget* w);

// A combo box whose text the user may type: what is typed stays as typed.
// Qt's editable box would complete it inline from the list (4 becoming 41)
// and add it to the list on Enter; neither happens here.
void makeTypable(QComboBox* box);

// A box whose whole text is selected each time it takes the focus, so that
// what is typed replaces it: also when the focus comes with a click, whose
// press puts the caret where it lands once the box has the focus. The text
// is selected again as that click ends, unless the press dragged out a
// selection of its own. An editable combo box is given as itself.
void selectOnEntry(QLineEdit* box);
void selectOnEntry(QComboBox* box);

// The `ot` boxes: blue text on white with the whole text selected while the
// box has the focus (selectOnEntry), black on white otherwise; what enters
// passes the box's key filter (filterEntry), by default a comma entering as a
// point.
class NumberBoxBehaviour : public QObject {
    Q_OBJECT
public:
    explicit NumberBoxBehaviour(QObject* parent) : QObject(parent) {}
    // A box that takes a word as well (a direction): a word pasted enters
    // as typed.
    void attach(QLineEdit* box, KeyFilter filter = commaToPoint, bool words = false);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace qor::winhelp
