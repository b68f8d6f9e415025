// File primitives shared by the settings files (the INI files and the
// settings store): whole-file reads that tell a missing file from an
// unreadable one, the texts of failed writes, letter-case folding of names, and the once-per-run report
// of a settings file that cannot be used.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors.h"
#include "platform/file_write.h"

namespace qor {
struct Session;

// Where a settings file that cannot be used is reported: the session's error
// log and, with show, an error box on the session's UI host. No session: not
// reported at all.
struct SettingsReport {
    const Session* session = nullptr;
    bool show = false;
};
} // namespace qor

namespace qor::settings_io {

enum class ReadState { Ok, Missing, Unreadable };
// Reads the whole file into bytes.
ReadState readWholeFile(const std::string& path, std::string& bytes);

// Settings files are written with writeFileAtomically (platform/file_write.h).
bool folderOfExists(const std::string& path);
// The text of an error raised for a failed write: the text that names the
// operation, then the cause and the file ("CIniFile component failure: Disk
// full - /home/x/.config/QOR/qor.ini"); with what empty, the cause first.
std::string writeFailureText(const std::string& what, const FileFailure& f, const std::string& path);

// The lines of a settings file, split and checked as every reader of our
// files does. A line holding binary data is damaged: it is ignored and kept.
// A last line without its line break was cut inside (or ended by hand
// without one): it is set apart as cutTail, never read for a value, and
// written back after all other lines, still without a line break, so that
// no later read takes a value from it either.
struct SettingsLines {
    std::vector<std::string> lines;
    std::string cutTail;
    long cutLine = 0; // the number of the cut line, 0 when the file is whole
};
SettingsLines splitSettingsLines(const std::string& bytes);
// The lines joined again, each followed by eol, and the cut line last.
template <class Lines, class Raw>
std::string joinLines(const Lines& lines, Raw raw, const char* eol, const std::string& cutTail) {
    std::string out;
    for (const auto& l : lines) {
        out += raw(l);
        out += eol;
    }
    return out + cutTail;
}
// The report of a settings file with damaged lines or a cut last line
// (what names the file: "The settings file", "The settings store"); empty
// when it has neither.
std::string damageText(const std::string& what, const std::string& path, long firstDamaged, long cutLine);

// Windows-1252 letters folded to capitals, as the profile functions compare.
std::string upper1252(std::string_view text);
bool equalNoCase(std::string_view a, std::string_view b);

// Logs a settings file that cannot be used in the session's error log and,
// with show, puts the standard error box on the session's UI host, once per
// file and session; later problems with the same file stay silent. Without
// a session nothing is reported. True when this call reported it.
bool reportSettingsFileOnce(const SettingsReport& to, const std::string& path, const std::string& description,
                            const std::string& object, const std::string& procedure, long line = 0);

// True when a text kept in a settings file is wholly one number (blanks
// around it allowed) with the point as its decimal separator, whatever the
// user's: a file's number reads the same in every locale, and "2,5" is none.
bool settingNumber(const std::string& text, double& value);
// Why a text is no settingNumber: 6 "Overflow" for a number beyond any
// ("1e999"), else 13 "Type mismatch"; 0 when it is one.
int settingNumberFault(const std::string& text);
// A whole number kept as text in a settings file (qor.ini or the settings
// store), converted as the runtime converts a text to an integer: the whole
// text must be a number (settingNumber), rounded halves to even.
// A text that is not a number raises 13 "Type mismatch", a number outside
// lo..hi 6 "Overflow"; the description names the key, the text stored and
// the file, and that def is used instead, so that whoever shows it tells
// the user which setting to mend.
long long settingWholeNumber(const std::string& text, const std::string& key, const std::string& file, long long lo,
                             long long hi, long long def);
// A truth value kept as text in a settings file: "True" or "False" in any
// letter case, or a whole number (0 false, any other true). Anything else
// raises 13 "Type mismatch" naming the key, the text, the file and that def
// is used instead.
bool settingTruthValue(const std::string& text, const std::string& key, const std::string& file, bool def);
// The error settingWholeNumber raises, for a stored text that does not
// convert to what the key holds (a truth value, say).
QorError settingValueError(int number, const std::string& key, const std::string& text, const std::string& file,
                           const std::string& def);

} // namespace qor::settings_io
