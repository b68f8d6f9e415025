// What may enter a box that has a key filter. Every character, whatever road
// it comes by (a key, a paste, a drop, an input method, the program's own
// paste), passes the box's filter as a typed key does: what the box shows is
// what is read from it. What passes enters as the user's own change, undone
// and redone as any other; an undo or a redo gives back a text the box held,
// and a refused key or paste leaves the box and its undo history untouched.
#pragma once
#include <QString>
#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace qor::winhelp {

// A box's key filter: one character as typed (its code, 255 for any beyond
// ASCII) and the box's text as it would stand with it; gives the code to enter
// in its place, or 0 to refuse the character.
using KeyFilter = std::function<int(int key, const QString& after)>;

// The filters of the logic take and give a char: a refused character is 0.
KeyFilter charFilter(std::function<char(char key)> filter);

// A typed comma enters a point; every other character enters as typed.
int commaToPoint(int key, const QString& after);

// Every character enters as typed: a box of names or words, whose filter
// keeps only control characters out.
int anyKey(int key, const QString& after);

// Puts the filter on the box (an editable combo box: on its text). The
// typographic minus (U+2212, which some layouts and input methods send) is
// a minus; control characters (DEL and the C1 ones among them) and line
// separators never enter: a paste holding one in its first cell enters
// nothing; a paste or drop of which nothing passes changes nothing, as a
// refused key; a paste holding tabs or line breaks of any kind (cells of a
// sheet) enters its first cell. A paste, a drop and an input method's text
// committed whole are each undone on their own, apart from the keys typed
// beside them. Text an assistive tool writes through the box's accessible
// interface enters as a paste, whatever interface Qt had made for the box
// before (an editable combo box's line has one from the start); a
// read-only or disabled box takes none. Text the program sets with setText
// stays as set.
void filterEntry(QLineEdit* box, KeyFilter filter);
void filterEntry(QComboBox* box, KeyFilter filter);

// The same for a box that holds a line of words: a pasted row of a sheet
// enters its first line, its cells as the line's words (a tab a blank).
void filterLineEntry(QLineEdit* box, KeyFilter filter);

// The same for a text box whose filter is a key rule only: a text pasted,
// dropped or committed whole by an input method enters as it stands (its
// first line, or nothing where it holds a control character; a pasted
// comma stays a comma).
void filterTypedKeys(QLineEdit* box, KeyFilter filter);
void filterTypedKeys(QComboBox* box, KeyFilter filter);

// The same for a box that takes a number: the user's own digits, decimal
// marks and blanks enter as the number reader takes them
// (plainNumberChar), before the key filter sees them. A text entered whole,
// one character as many, enters the number its first cell holds, or
// nothing: a text that holds no number (blanks, apostrophes, signs and
// points alone), a number the box cannot take, sign and all, and one it
// would hold only cut short (longer than the room the box has left) or
// rounded (more digits than a number keeps, or too small to be told from
// 0) enter nothing.
void filterNumberEntry(QLineEdit* box, KeyFilter filter = commaToPoint);
void filterNumberEntry(QComboBox* box, KeyFilter filter = commaToPoint);

// The same for a box that takes a number or a word (a direction: an angle,
// or a compass point): a text entered whole that holds letters and no
// digit enters as its keys enter it (a compass word pasted as typed), or
// nothing.
void filterNumberOrWordEntry(QLineEdit* box, KeyFilter filter);
void filterNumberOrWordEntry(QComboBox* box, KeyFilter filter);

// The same for a box of whole numbers read to the nearest, halves to even:
// a pasted decimal enters so ("12.5" as 12, "13.5" as 14), not cut to its
// whole part.
void filterNearestNumberEntry(QLineEdit* box, KeyFilter filter);

// The same for a page of many lines: a typed key passes the page's key
// filter (a tab typed or pasted enters as a blank: the lines' fields stand
// apart by blanks); a text pasted, dropped, committed by an input method or
// written by an assistive tool enters as it stands, each line break of any
// kind (CR LF, CR, LF, a line or paragraph separator) a line break of the
// page. A text holding any other control character enters nothing. Text the
// program sets with setPlainText stays as set.
void filterPageEntry(QPlainTextEdit* page, KeyFilter filter);

// The page's paste, as its Ctrl+V makes it.
void pastePage(QPlainTextEdit* page);

// What a paste of text enters into the box where it replaces all the box
// holds, as a pick from the box's list does: the text as the box's filter
// lets it in (a paste's first cell), or an empty text where nothing of it
// enters. A list that offers texts from outside (a file from another hand)
// shows them so, and a pick enters nothing the box's filter refuses. A box
// without a filter takes the text as it stands.
QString pastedOver(const QComboBox* box, const QString& text);

// Whether what enters the box passes a filter put on it above.
bool hasEntryFilter(const QLineEdit* box);
bool hasEntryFilter(const QPlainTextEdit* page);

} // namespace qor::winhelp
