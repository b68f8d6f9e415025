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

// Path of the last-state file: qor.ini [FileLocation] qorlast, else the
// program folder's qorlast.txt.
std::string lastStateFilePath(const Session& s);

// Reads the file into the registers and tables; a missing file is reported
// and the start-up defaults stand. A file that cannot be used (too large,
// binary, cut short, a value that is no number or out of range) changes
// nothing: one message names the file and the fault. Creates
// Library/user.hcl from the file's head-code records when the library has
// none.
void ReadInQORLast(Session& s);
// The reading of ReadInQORLast from the file's bytes, registers and tables
// only. The whole file is taken apart first: on a fault nothing changes and
// the fault comes back as text (empty when the file was read).
std::string readLastStateText(Session& s, const std::string& bytes);

// Offers to save the open project (saveRequest), then rewrites the file; does
// its work once per run (a write that failed has been reported, and is not
// tried and reported again by a later call). A missing file is created rather than skipped, so
// the save question is never lost; a file there that cannot be used is first
// copied to its name & LastStateRefusedSuffix (and left unreplaced when no
// copy can be made). When the save request reports a failed save nothing is
// written and false comes back, so the caller can keep the program open
// rather than lose the project.
bool closedown(Session& s, const std::function<bool()>& saveRequest);

// The file's text as closedown writes it (lines joined with CR LF).
std::string lastStateText(const Session& s, const std::string& time, const std::string& date);

} // namespace qor
