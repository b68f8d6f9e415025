/*
 * Formats error reports and maps caught exceptions to a description and a number. It also writes
 * timestamped entries to two logs in the program folder, moves files to the desktop trash through
 * Qt, and reads the login and machine names. Each log's session line is written once per run; the
 * flags for this in s.logRun are set only after the write succeeds. The log writers and the trash
 * mover catch every exception, so callers on an error path never receive a second one.
 */
#include "core/error_log.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <new>
#include <pwd.h>
#include <unistd.h>

#include "platform/errors.h"
#include "platform/file_write.h"
#include "core/session.h"
#include "core/version.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/uihost.h"

namespace qor {
namespace {

const char* const SessionText = "New session.....................................................";

// Formats the current time unless a time is given; localtime_r uses a caller-owned tm, so
// concurrent calls do not share a buffer.
std::string formatNow(const char* pattern, std::time_t t = std::time(nullptr)) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, pattern, &tm);
    return buf;
}

std::string lineText(long line) { return (line >= 0 ? " " : "") + std::to_string(line); }

} // namespace

std::string errorReportText(const std::string& description, const std::string& object,
                            const std::string& procedure, long line) {
    return description + "\n" + "in QOR." + object + "." + procedure + " " + "at line " + std::to_string(line);
}

void showErrorReport(const Session& s, const std::string& description, const std::string& object,
                     const std::string& procedure, long line) {
    msgBox(s, errorReportText(description, object, procedure, line), MsgButtons::OK);
}

void showErrorReport(const Session& s, const std::exception& e, const std::string& object, const std::string& procedure,
                     long line) {
    showErrorReport(s, errorDescription(e), object, procedure, line);
}

std::string errorDescription(const std::exception& e) {
    // QorError is tested first; a failed allocation maps to "Out of memory" and number 7, and
    // anything else keeps what() and number 0.
    if (auto q = dynamic_cast<const QorError*>(&e)) return q->description();
    if (dynamic_cast<const std::bad_alloc*>(&e)) return "Out of memory";
    return e.what();
}

int errorNumber(const std::exception& e) {
    if (auto q = dynamic_cast<const QorError*>(&e)) return q->number();
    if (dynamic_cast<const std::bad_alloc*>(&e)) return 7;
    return 0;
}

std::string dateText() { return formatNow("%d/%m/%Y"); }
std::string timeText() { return formatNow("%H:%M:%S"); }
std::string dateText(const Session& s) { return formatNow("%d/%m/%Y", now(s)); }
std::string timeText(const Session& s) { return formatNow("%H:%M:%S", now(s)); }

std::string errorLogPath(const Session& s) { return resolvePath(s.ProgramFolder + "/QOR_error.log"); }
std::string traceLogPath(const Session& s) { return resolvePath(s.ProgramFolder + "/ErrorLog.log"); }

void WriteErrorLog(const Session& s, const std::string& description, const std::string& procedure, long line,
                   UiHost* show, bool shortEntry) {
    const std::string path = errorLogPath(s);
    try {
        // Checked before opening, because opening in append mode creates the file; only a newly
        // created log gets the three header lines.
        const bool isNew = !isFileAnyCase(path);
        std::ofstream out(path, std::ios::binary | std::ios::app);
        if (out) {
            // Log stamps use the system clock, not the session's clock.
            const std::string date = dateText();
            const std::string time = timeText();
            if (isNew) {
                out << "QOR Error log created on: " << date << " at " << time << "\r\n";
                out << "QOR path: " << s.ProgramFolder << "\r\n";
                out << "QOR version: " << VersionMajor << "." << VersionMinor << "." << VersionRevision << " : "
                    << BuildNumber << "\r\n";
            }
            if (!s.logRun.errorLogStarted) {
                out << date << " - " << time << ", " << SessionText << "\r\n";
                // The flag is set only after a good write, so a failed session line is tried again
                // with the next entry.
                if (out) s.logRun.errorLogStarted = true;
            }
            // One entry a line, whatever line breaks its text (a name) holds.
            if (shortEntry)
                out << date << " - " << time << ", " << lineBreaksShown(description) << "\r\n";
            else
                out << date << " - " << time << ", " << lineBreaksShown(description) << " --- in "
                    << lineBreaksShown(procedure) << " / " << lineText(line) << "\r\n";
        }
    } catch (...) {
        // A log that cannot be written loses the entry; the caller goes on.
    }
    // The box is shown even when the log could not be written, and it still names the log's path.
    if (show) {
        try {
            msgBox(*show, "Error: " + description + "\n\n" + "The error happened in component '" + procedure +
                       "' at line " + std::to_string(line) + " and was logged (if configured so) to the '" + path +
                       "' file.",
                   MsgButtons::OK, MsgIcon::Critical, "Morvex - QOR");
        } catch (...) {
        }
    }
}

void WriteTraceLog(const Session& s, const std::string& text, bool bare) {
    try {
        // With bare, the session line is also written without a prefix.
        const std::string prefix = bare ? std::string() : dateText() + " - " + timeText() + " --- ";
        std::ofstream out(traceLogPath(s), std::ios::binary | std::ios::app);
        if (!out) return;
        if (!s.logRun.traceLogStarted) {
            out << prefix << SessionText << "\r\n";
            if (out) s.logRun.traceLogStarted = true;
        }
        out << prefix << lineBreaksShown(text) << "\r\n";
    } catch (...) {
    }
}

bool DeleteToRecycleBin(Session& s, const std::string& path, int progress, int confirm) {
    try {
        const std::string real = resolvePath(path);
        // A missing file returns false without asking the user.
        if (!pathExistsAnyCase(real)) return false;
        // The trash notes each file in NAME (or NAME-NNNN) ".trashinfo"; Qt
        // retries for ever when that name is too long, so such a file stays.
        const std::string name = std::filesystem::path(real).filename().string();
        // The 16 characters of "-NNNNN.trashinfo" are added to the name's length. With a limit of
        // 255, for example, a 240-character name (256 in total) is left in place.
        if (name.size() + std::strlen("-NNNNN.trashinfo") > longestNameIn(appDataFolder())) return false;
        if (confirm != 0 &&
            msgBox(s, "Are you sure you want to move this file to the Recycle Bin?\n\n" + real, MsgButtons::YesNo,
                   MsgIcon::Question, "Delete File") != MsgReply::Yes)
            return false;
        // The trash lives in the user's data folder; Qt cannot set it up
        // when that folder is missing and then moves the file into the
        // working folder instead, reporting success.
        const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (dataHome.isEmpty() || !QDir().mkpath(dataHome)) return false;
        const QString source = QFile::decodeName(real.c_str());
        QString inTrash;
        if (!QFile::moveToTrash(source, &inTrash)) return false;
        if (QDir::isAbsolutePath(inTrash)) return true;
        QFile::rename(inTrash, source); // not a trash: put the file back
        return false;
    } catch (...) {
        // Any exception means the file stays and the answer is false.
        return false;
    }
}

std::string GetLoginName() {
    char buf[80] = {};
    // getlogin_r can fail with no controlling terminal; in that case the password entry of the
    // effective user is used, and a name of 80 or more characters gives an empty text.
    if (getlogin_r(buf, sizeof buf) == 0 && buf[0]) return buf;
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) {
        std::string n = pw->pw_name;
        return n.size() < 80 ? n : std::string();
    }
    return {};
}

std::string GetMachineName() {
    char buf[80] = {};
    // Passing one byte less than the buffer keeps the zero-filled last byte, so the text stays
    // terminated even if the name is cut short.
    if (gethostname(buf, sizeof buf - 1) != 0) return {};
    return buf;
}

} // namespace qor
