// The last-state file qorlast.txt: the last project, the printout count, the
// 23 kept lines, the warning and sizing limits and the stored water supplies,
// carried from one run to the next.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "core/session.h"

namespace qor {

// A last-state file is a few kilobytes; a larger one is refused unread.
inline constexpr std::size_t MaxLastStateFileBytes = 1u << 20;
// A refused file is kept under its name with this added when closedown
// replaces it with a valid one.
inline constexpr const char* LastStateRefusedSuffix = ".bad";

// The numbers the file carries and the range each is kept in: the reader
// refuses a file with a value outside its range, and every window that sets
// one of them keeps to the same range, so what QOR writes it reads back.
// Where a window stores a value as typed, its range is far wider than any
// value typed in earnest, yet finite: a limit of 1E+30 is no limit the file
// may hand to the warning lists unsaid.
struct KeptRange {
    const char* what;
    double low, high;
    const char* unit;
};
namespace kept {
// The end of what a box takes where the range is checked, or the value
// brought into it, once the box is read: short of a single's largest.
inline constexpr double Unbounded = 1e38;
inline constexpr KeptRange PrintoutCount{"printout count", 0, 32767, ""};
inline constexpr KeptRange MinVelocity{"minimum velocity", -1000, 1000, " m/s"}; // -1 and below: no warning
// The sizing dialog stores the limits of the criteria not chosen as typed,
// within these.
inline constexpr KeptRange MaxVelocity{"maximum velocity", -1000, 1000, " m/s"};
inline constexpr KeptRange MaxPressureDrop{"maximum pressure drop", 0, 1000, " bar"};
inline constexpr KeptRange MaxLossPerMetre{"maximum loss per metre", -100000, 100000, " mbar/m"};
inline constexpr KeptRange MaxTotalLoss{"maximum total loss", -1000, 1000, " bar"};
inline constexpr KeptRange MinPipeSize{"minimum pipe size", 0, 300, " mm"};
inline constexpr KeptRange SizingCriterion{"sizing criterion", 0, 3, ""}; // 0: none chosen yet
inline constexpr KeptRange Flow{"flow", 0, 99999, " L/min"};
inline constexpr KeptRange Pressure{"pressure", 0, 300, " bar"};
// The supply tab takes any pump adjustment; its column of the file holds
// seven whole digits (a larger one would be written with an exponent).
inline constexpr KeptRange PumpAdjustment{"pump adjustment", -9999999, 9999999, " m"};
} // namespace kept

// What keeps a number from being stored in the file as a value of r, in
// words that follow the number ("lies outside 0 to 1000 bar"); empty when it
// is kept. Every value is kept as a single: one beyond a single's range, or
// too small to be told from 0, is not.
std::string keptValueFault(const KeptRange& r, double value);
// The number typed in a box (its leading number, as Val reads it), brought
// into r for the windows that correct a value rather than refuse it: beyond
// r it becomes the nearer end, too small to be told from 0 it becomes 0.
double keptTypedValue(const KeptRange& r, const std::string& typed);
// The number typed in a box as Val reads it; a number beyond any a double
// holds gives an infinity of its sign rather than an error.
double typedNumber(const std::string& typed);

// Path of the last-state file: qor.ini [FileLocation] qorlast, else the
// program folder's qorlast.txt.
std::string lastStateFilePath(const Session& s);

// Reads the file into the registers and tables; a missing file is reported
// and the start-up defaults stand. A file that cannot be used (too large,
// binary, cut short, a value that is no number or out of range, a line
// added, lost or indented, a line of numbers with a value more or fewer (an
// empty field, two values in one), fewer or more supplies than line 1 counts)
// changes nothing: one message names the file, the line and the fault. True
// when the file was taken (the user's head-code library is then made from
// its records where there is none: makeUserLibrary). Its "HEAD" lines are
// kept as they stand (Session::LastStateHeadLines) for makeUserLibrary to
// judge, and for closedown to write back until a library is made of them.
bool ReadInQORLast(Session& s);
// The reading of ReadInQORLast from the file's bytes, registers and tables
// only. The whole file is taken apart first: on a fault nothing changes and
// the fault comes back as text (empty when the file was read).
std::string readLastStateText(Session& s, const std::string& bytes);

// Offers to save the open project (saveRequest), then rewrites the file; does
// its work once per run (a write that failed has been reported, and is not
// tried and reported again by a later call). A missing file is created rather than skipped, so
// the save question is never lost; a file there that cannot be used is first
// copied to its name & LastStateRefusedSuffix (and left unreplaced when no
// copy can be made). A text the next start would refuse or read otherwise
// (lastStateNotReadBack) is not written, and a message says why. When the save request reports a failed save nothing is
// written and false comes back, so the caller can keep the program open
// rather than lose the project.
bool closedown(Session& s, const std::function<bool()>& saveRequest);

// Why bytes are no last-state file the start would take (the fault it would
// name); empty when they are one.
std::string lastStateFault(const std::string& bytes);
// The text closedown would write, read back as the next start reads it: why
// that start would refuse it, or read anything of it otherwise than the
// session holds it (the stamp's fields, the last project, the printout
// count, a kept line, a limit or the sizing criterion, the count of
// supplies, a supply's name, curve point, pump adjustment or project, a
// "HEAD" line); empty when it reads as written. A figure reads as written
// to the precision the file keeps it (limits to 15 significant digits,
// flows whole and the rest of a supply to three places, as singles). A path
// with a line break, which the file does not keep, is compared as the empty
// line written in its place; a supply named none keeps no adjustment nor
// project.
std::string lastStateNotReadBack(const Session& s, const std::string& text);

// The file's text as closedown writes it (lines joined with CR LF); the
// fourth field of line 1 counts the supplies written ("4 supplies"). The
// "HEAD" lines kept (Session::LastStateHeadLines) end it, as they stood.
std::string lastStateText(const Session& s, const std::string& time, const std::string& date);

} // namespace qor
