// Fixed-width numbers, rounding, the dialogs' value list and the unit
// formatters. Every number written into a stored line, a fixed-column record,
// the last-state file or a printed column goes through fmtNum, so its output
// is exact to the character: it rounds in single precision, step by step.
#pragma once
#include <string>

#include "core/session.h"

namespace qor {

// Right-aligns a real (taken as single precision) in a field of width
// characters with decimals digits after the point (0..6). A negative decimals
// asks for "+" before a value that is not negative and is written back into
// the caller's variable as its absolute value. A whole part too wide for its
// field widens the field (its digits and sign are never cut); a whole-part
// width of exactly 0 leaves sign and whole part out (".500").
// Throws QorError 5 when width < decimals + 1 with decimals > 0.
std::string fmtNumRef(double value, int width, int& decimals);
// The same with decimals by value.
std::string fmtNum(double value, int width, int decimals);
// fmtNum's field for a file that reads it back: where fmtNum writes the
// whole part in exponent form (10,000,000 and more), the exponent form
// alone, the shortest that reads back as the single written, right-aligned
// in width ("1E+07", not fmtNum's "1E+07.00", which no reader takes for a
// number, nor its 7 digits "1.234568E+07" for 12345679).
std::string fmtNumKept(double value, int width, int decimals);

// value * 10^decimals + 0.5, taken to 15 significant digits, rounded down,
// divided by 10^decimals: halves go up (towards plus infinity).
double RoundTo(double value, double decimals);

// Sorts the value list FloatVars(ValueList..last) ascending; nothing when
// last <= ValueList.
void sortFloatList(Session& s, int last);

// The value rounded half away from zero to places decimals, all of them
// written, at least one digit before the point, the point as separator
// (the "0.000" pattern); places 0 gives the whole number alone.
std::string formatFixed(double value, int places);

// The value with places decimals ("0.0", "0.00" ... patterns) and the
// user's decimal separator.
std::string formatLocalFixed(double value, int places);
// "0.000" and "0.00" patterns with the user's decimal separator.
std::string FormatPressure(double value);
std::string FormatFlow(double value);
std::string PressureUnitLabel();
std::string FlowUnitLabel();

// The session's date today in the system's long date form, every letter
// kept (those Windows-1252 lacks as UTF-8): for what is shown or printed.
std::string longDateText(const Session& s);
// The session's time now in the system's short time form, every letter kept.
std::string shortTimeText(const Session& s);
// Today's date in the system's long or short date form, and the current
// time in its long time form without the time zone, for a Windows-1252
// file: the system's form where Windows-1252 holds every letter of it, else
// the same in a plain form (ASCII digits, the month's English name), never
// a "?" in place of a letter.
std::string longDateFileText();
std::string shortDateFileText();
std::string longTimeFileText();

} // namespace qor
