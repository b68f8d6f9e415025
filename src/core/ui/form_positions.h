// Where dialogs appear: each form that keeps its place stores its Top, Left
// and, for the resizable text windows, its Width and Height in the runtime
// settings store (application "QOR", section "FormPos"), in twips (15 twips a
// pixel), under the form's name followed by "_Top", "_Left", "Width" and
// "Height". Errors never reach the caller: they go to the error log; a
// settings store that cannot be used is shown on the session's UI host.
#pragma once

class QWidget;

namespace qor {

struct Session;

// Twips a pixel on screen, the unit of stored window positions.
inline constexpr int TwipsPerPixel = 15;

// Form geometry in twips: the outer frame, as the form's Top, Left, Width and
// Height are measured.
double formTopTwips(const QWidget* form);
double formLeftTwips(const QWidget* form);
double formWidthTwips(const QWidget* form);
double formHeightTwips(const QWidget* form);
// Primary screen size in twips.
double screenWidthTwips();
double screenHeightTwips();

// Puts the form in the middle of the primary screen, whole on it
// (winhelp::centre); a failure goes to the error log.
void CenterScreen(const Session& s, QWidget* form);
// Puts the form over the middle of its owner (of the screen without one),
// then moves it, and shrinks it when it is larger, so that it stands whole
// within the screen's free area.
void placeOnScreen(QWidget* form, const QWidget* owner);
// Moves the form to its stored place; centres it when nothing is stored, the
// stored place is 0, 0, lies beyond the screen's width or height, or cannot
// be read.
void LoadFormPos(Session& s, QWidget* form);
void SaveFormPos(Session& s, QWidget* form);
// Gives the form its stored width and height (the defaults, in twips, when
// none are stored), then places it as LoadFormPos does.
void LoadFormSize(Session& s, QWidget* form, int defaultWidth, int defaultHeight);
void SaveFormSize(Session& s, QWidget* form);

} // namespace qor
