// Reading the number a box holds: one reader for every box that takes a
// number (platform/typed_number.h), whatever road the text came by.
#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

#include "platform/typed_number.h"
#include "platform/uihost.h"

class QAbstractButton;
class QComboBox;
class QEvent;
class QLineEdit;
class QWidget;

namespace qor {

struct Session;

namespace winhelp {

// One character as a number box takes it: the user's own digits (Arabic-
// Indic, Persian, fullwidth …) as ASCII digits, their decimal marks as a
// point or a comma, the Arabic thousands mark and every kind of blank (a
// no-break space from a French sheet) as a blank, the typographic apostrophe
// as "'", a typographic minus as "-".
QChar plainNumberChar(QChar c);

// A character no box's value holds: the control characters (DEL and the C1
// ones among them) and the line and paragraph separators.
bool isControlChar(QChar c);

// The first cell of what was pasted from a row or a column of a sheet: the
// text up to its first tab or line break, line breaks at either end aside.
QString firstCell(const QString& text);

// A box's text as the number reader takes it: the first cell, every
// character through plainNumberChar.
QString plainNumberText(const QString& text);

// The box's number, read without a word (a handler that follows typing).
TypedNumber boxNumber(const QString& text, const NumberField& field);

// The box's number for its field. A text the field cannot take is told in a
// message naming the box and the text, the box is brought into view (the
// pages that hold it shown) and takes the focus back with its text selected,
// and nothing is given.
std::optional<double> readBoxNumber(const Session& s, QLineEdit* box, const NumberField& field);
std::optional<double> readBoxNumber(const Session& s, QComboBox* box, const NumberField& field);

// The box brought into view (the pages that hold it shown), with the focus
// and its text selected; a page turning away from it meanwhile is turned
// back once it is done.
void takeFocusBack(QWidget* box);

// Whether the event is the focus leaving a box for another place in its
// window: not the window losing the focus (another window, a message box
// coming up, the window closing), nor the box's own list or a menu opening
// over it, nor the focus going to a control that closes the window without
// its boxes (closesWithoutReading). What a box holds is read as the designer
// moves on in the window, never while the window goes.
bool leavesTheBox(const QEvent* event);

// The button whose press took the focus from a box (the leaving's focus
// event), or none when the box was left otherwise. Taken before anything is
// told: a message box moves the focus on.
QAbstractButton* pressedButton(const QEvent* leaving);

// A box left by a press on a button, whose leaving has told something and
// let the box go (a value brought into its range): the message box took the
// click's release, so the button would never be clicked. Called from the
// leaving, after the telling: the button is clicked there, so the click does
// its work with the value as corrected, and the press still on its way to
// the button is held back with its release. Nothing for no button.
void clickAfterTelling(QAbstractButton* pressed);

// Marks a control (a window's Cancel) that the focus may go to without the
// box it comes from being read: a click on it closes the window whatever
// the boxes hold.
void closesWithoutReading(QWidget* control);

// The number boxes of a window, read as each is left and again by the
// button that commits the window. A click on that button leaves the box and
// presses it in one go, and a box that tells takes the focus back from
// inside the focus change that left it: a text is told once for each thing
// the user does (a key, a click, a drop), so a commit pressed again or a text
// typed again is told again, and the box the focus was heading to is not
// left meanwhile (telling()).
class BoxReadings : public QObject {
public:
    explicit BoxReadings(const Session& s, QObject* parent = nullptr);
    ~BoxReadings() override;

    // As readBoxNumber; the same text of the same box refused by what the
    // user did last is refused again without a second message.
    std::optional<double> read(QLineEdit* box, const NumberField& field);
    std::optional<double> read(QComboBox* box, const NumberField& field);

    // A message of the window's own about the box's text (a number outside
    // the range the window names), told as a refused text is: once for each
    // thing the user does, the box shown with the focus.
    void tell(QWidget* box, const QString& text, const MessageRequest& message);

    // True while a box tells and takes the focus back.
    bool telling() const { return telling_; }

protected:
    // Counts what the user does, anywhere in the application.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<double> read(QWidget* box, const QString& text, const NumberField& field);

    const Session& s_;
    QPointer<QWidget> told_; // the box whose text was told last, that text, and when
    QString toldText_;
    quint64 toldAt_ = 0;
    quint64 doings_ = 0;            // keys, clicks, drops and input-method texts so far
    bool clickLeftTheBox_ = false; // a click moved the focus; its press is still to come
    bool telling_ = false;
};

} // namespace winhelp
} // namespace qor
