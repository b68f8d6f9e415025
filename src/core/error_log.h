// The error report of every trap, the error log QOR_error.log and the trace
// log ErrorLog.log in the program folder, and the small system wrappers that
// sit beside them (recycle bin, login and machine names).
#pragma once
#include <exception>
#include <string>

namespace qor {

struct Session;
class UiHost;

// The report every trap shows or logs: the description, a line break,
// "in QOR." object "." procedure " ", "at line " and the line number.
std::string errorReportText(const std::string& description, const std::string& object,
                            const std::string& procedure, long line);
// Shows the report in a message box of the session's UI host with only an OK
// button.
void showErrorReport(const Session& s, const std::string& description, const std::string& object,
                     const std::string& procedure, long line);
void showErrorReport(const Session& s, const std::exception& e, const std::string& object, const std::string& procedure,
                     long line);

// The description of a caught error (a QorError's own, "Out of memory" for a
// failed allocation, else the exception's text) and its number (0 when none).
std::string errorDescription(const std::exception& e);
int errorNumber(const std::exception& e);

// One statement of a trapping procedure: an error is shown in the standard
// box and the caller carries on with its next statement. Returns false when
// the step failed.
template <class F>
bool trapStep(const Session& s, const std::string& object, const std::string& procedure, long line, F&& step) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        showErrorReport(s, e, object, procedure, line);
        return false;
    }
}

// Appends an entry to the session's error log (the header when the file is
// new, the session line with the session's first entry) and, given a host to
// show it on, then shows the error box naming the log file. Never fails: a
// log that cannot be written loses the entry.
void WriteErrorLog(const Session& s, const std::string& description, const std::string& procedure, long line,
                   UiHost* show = nullptr, bool shortEntry = false);
// Appends one line to the trace log; bare leaves out the date and time prefix.
void WriteTraceLog(const Session& s, const std::string& text, bool bare = false);

// The logs in the session's program folder.
std::string errorLogPath(const Session& s);
std::string traceLogPath(const Session& s);

// Current date and time as the logs and stamps write them (dd/mm/yyyy, hh:mm:ss).
std::string dateText();
std::string timeText();
// The same by the session's clock, for what is printed.
std::string dateText(const Session& s);
std::string timeText(const Session& s);

// Moves a file to the desktop's trash. With confirm not 0 the user is asked
// first (through the session's UI host). True when the file went to the
// trash; false, the file staying, for a name too long for the trash's notes.
bool DeleteToRecycleBin(Session& s, const std::string& path, int progress, int confirm);
// The user's login name and the computer name; empty when unknown.
std::string GetLoginName();
std::string GetMachineName();

} // namespace qor
