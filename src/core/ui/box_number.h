// Reading the number a box holds: one reader for every box that takes a
// number (platform/typed_number.h), whatever road the text came by.
#pragma once
#include <QString>
#include <optional>

#include "platform/typed_number.h"

class QComboBox;
class QLineEdit;
class QWidget;

namespace qor {

struct Session;

namespace winhelp {

// One character as a number box takes it: the user's own digits (Arabic-
// Indic, Persian, fullwidth …) as ASCII digits, their decimal marks as a
// point or a comma, the Arabic thousands mark and every kind of blank (a
// no-break space from a French sheet) as a blank, a typographic minus as "-".
QChar plainNumberChar(QChar c);

// The first cell of what was pasted from a row or a column of a sheet: the
// text up to its first tab or line break, line breaks at either end aside.
QString firstCell(const QString& text);

// A box's text as the number reader takes it: the first cell, every
// character through plainNumberChar.
QString plainNumberText(const QString& text);

// The box's number, read without a word (a handler that follows typing).
TypedNumber boxNumber(const QString& text, const NumberField& field);

// The box's number for its field. A text the field cannot take is told in a
// message naming the box and the text, the box takes the focus back with its
// text selected, and nothing is given.
std::optional<double> readBoxNumber(const Session& s, QLineEdit* box, const NumberField& field);
std::optional<double> readBoxNumber(const Session& s, QComboBox* box, const NumberField& field);

} // namespace winhelp
} // namespace qor
