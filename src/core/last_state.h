// The last-state file qorlast.txt: the last project, the printout count, the
// 23 kept lines, the warning and sizing limits and the stored water supplies,
// carried from one run to the next.
#pragma once
#include <functional>
#include <string>

#include "core/session.h"

namespace qor {

// Path of the last-state file: qor.ini [FileLocation] qorlast, else the
// program folder's qorlast.txt.
std::string lastStateFilePath(const Session& s);

// Reads the file into the registers and tables; a missing file is reported
// and the start-up defaults stand. Creates Library/user.hcl from the file's
// head-code records when the library has none.
void ReadInQORLast(Session& s);
// The reading of ReadInQORLast from the file's bytes: registers and tables
// only, each value's error reported and skipped as the reader does.
void readLastStateText(Session& s, const std::string& bytes);

// Offers to save the open project (saveRequest), then rewrites the file; does
// its work once per run. A missing file is created rather than skipped, so
// the save question is never lost. When the save request reports a failed
// save nothing is written and false comes back, so the caller can keep the
// program open rather than lose the project.
bool closedown(Session& s, const std::function<bool()>& saveRequest);

// The file's text as closedown writes it (lines joined with CR LF).
std::string lastStateText(const Session& s, const std::string& time, const std::string& date);

} // namespace qor
