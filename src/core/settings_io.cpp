/*
 * Implements the settings-file primitives: whole-file reads mapped onto three states, Windows-1252
 * capital folding for comparing names, and conversion of stored texts. settingWholeNumber and
 * settingTruthValue build on settingNumber, with settingNumberFault choosing the error code and
 * settingValueError building the QorError that names key, text, file and default. Unusable files
 * are reported once per path per session through the session's mutable logRun, so a const session
 * still logs.
 */
#include "core/settings_io.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "core/error_log.h"
#include "core/file_helpers.h"
#include "platform/file_read.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "core/hosts.h"
#include "core/session.h"

namespace qor::settings_io {
namespace fs = std::filesystem;

ReadState readWholeFile(const std::string& path, std::string& bytes) {
    // A settings file is small; anything far larger is not one.
    constexpr std::size_t MaxSettingsBytes = 16u << 20;
    int error = 0;
    switch (readRegularFile(path, bytes, MaxSettingsBytes, error)) {
    case FileRead::Ok: return ReadState::Ok;
    case FileRead::Missing: return ReadState::Missing;
    // Any outcome of readRegularFile other than Ok or Missing reports Unreadable, and its error
    // code is dropped.
    default: return ReadState::Unreadable;
    }
}

bool folderOfExists(const std::string& path) {
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    // A bare file name such as "qor.ini" has no parent, so the current folder is tested; an error
    // from is_directory gives false through ec instead of throwing.
    if (parent.empty())
        parent = ".";
    return fs::is_directory(parent, ec);
}

std::string writeFailureText(const std::string& what, const FileFailure& f, const std::string& path) {
    std::string text = what.empty() ? f.description : what + ": " + f.description;
    // The path is added only when the cause does not already name it, so it never appears twice.
    if (f.description.find(path) == std::string::npos) text += " - " + path;
    return text;
}

static unsigned char upper1252Char(unsigned char c) {
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 32);
    switch (c) {
    case 0x9A: return 0x8A; // s caron
    case 0x9C: return 0x8C; // oe
    case 0x9E: return 0x8E; // z caron
    case 0xFF: return 0x9F; // y diaeresis
    default: return c;
    }
}

std::string upper1252(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(upper1252Char(static_cast<unsigned char>(c)));
    return out;
}

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper1252Char(static_cast<unsigned char>(a[i])) != upper1252Char(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool reportSettingsFileOnce(const SettingsReport& to, const std::string& path, const std::string& description,
                            const std::string& object, const std::string& procedure, long line) {
    // insert gives false for a path already in reportedFiles, which keeps each file to one report;
    // without a session nothing is recorded.
    if (!to.session || !to.session->logRun.reportedFiles.insert(path).second)
        return false;
    WriteErrorLog(*to.session, description, "QOR." + object + "." + procedure, line);
    if (to.show) msgBox(*to.session, errorReportText(description, object, procedure, line), MsgButtons::OK);
    return true;
}

QorError settingValueError(int number, const std::string& key, const std::string& text, const std::string& file,
                           const std::string& def) {
    const std::string what = number == err::Overflow ? "Overflow" : "Type mismatch";
    return QorError(number, "QOR", what + ": the setting " + key + " in " + file + " holds \"" + text +
                                       "\"; the default " + def + " is used");
}

bool settingNumber(const std::string& text, double& value) {
    const auto a = text.find_first_not_of(" \t");
    if (a == std::string::npos) return false;
    const std::string t = text.substr(a, text.find_last_not_of(" \t") - a + 1);
    // Only a text that readPlainNumber consumes to its last character counts: " 2.5 " trims to
    // "2.5" and passes, "2.5x" does not.
    return readPlainNumber(t, value) == t.size();
}

int settingNumberFault(const std::string& text) {
    double v = 0;
    if (settingNumber(text, v)) return 0;
    // Overflow is chosen only for a text isWholeNumber accepts and that Val then throws on; every
    // other rejected text is a type mismatch.
    if (!isWholeNumber(text)) return err::TypeMismatch;
    try {
        Val(text);
    } catch (const QorError&) {
        return err::Overflow;
    }
    return err::TypeMismatch;
}

long long settingWholeNumber(const std::string& text, const std::string& key, const std::string& file, long long lo,
                             long long hi, long long def) {
    double v = 0;
    if (!settingNumber(text, v)) throw settingValueError(settingNumberFault(text), key, text, file, std::to_string(def));
    // Bounds widened by a half let values that round into range pass: with lo 0 and hi 10, 10.5
    // passes and rounds to even 10; NaN fails here.
    if (!(v >= double(lo) - 0.5 && v <= double(hi) + 0.5))
        throw settingValueError(err::Overflow, key, text, file, std::to_string(def));
    const long long n = roundHalfEven(v);
    // Still needed after rounding: with hi 9, 9.5 passes the check above but rounds to 10 and is
    // refused.
    if (n < lo || n > hi) throw settingValueError(err::Overflow, key, text, file, std::to_string(def));
    return n;
}

bool settingTruthValue(const std::string& text, const std::string& key, const std::string& file, bool def) {
    const std::string u = upper1252(trimBlanksAndTabs(text));
    if (u == "TRUE") return true;
    if (u == "FALSE") return false;
    double v = 0;
    // Any number settingNumber accepts is read, not only whole ones: "0.5" gives true, "0" false.
    if (settingNumber(text, v)) return v != 0;
    throw settingValueError(err::TypeMismatch, key, text, file, def ? "True" : "False");
}

SettingsLines splitSettingsLines(const std::string& bytes) {
    SettingsLines out;
    out.lines = splitFileLines(bytes);
    // A nonzero unendedLine is the number of the line without a line break; that last split line
    // moves to cutTail so no reader takes a value from it.
    if (const std::size_t cut = checkText(bytes).unendedLine) {
        out.cutLine = static_cast<long>(cut);
        out.cutTail = std::move(out.lines.back());
        out.lines.pop_back();
    }
    return out;
}

std::string damageText(const std::string& what, const std::string& path, long firstDamaged, long cutLine) {
    // Empty for a whole, undamaged file, so a caller can test the text; with both faults the two
    // clauses join with "and".
    if (firstDamaged <= 0 && cutLine <= 0) return {};
    std::string text = what + " " + path;
    if (firstDamaged > 0) text += " is damaged from line " + std::to_string(firstDamaged);
    if (firstDamaged > 0 && cutLine > 0) text += " and";
    if (cutLine > 0)
        text += " ends inside its line " + std::to_string(cutLine) + ", which has no line break (cut short or ended by hand without one)";
    return text + "; the damaged lines are ignored and kept";
}

} // namespace qor::settings_io
