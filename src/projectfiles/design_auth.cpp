// Design-authority table: read from the password-protected archive beside
// the program into memory, queried by the checker and the project data
// window, its default kept in qor.ini. The archive passwords are settings of
// the installation; they are read only here and never shown or logged.
#include "projectfiles/design_auth.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/error_log.h"
#include "platform/errors.h"
#include "platform/file_read.h"
#include "core/file_helpers.h"
#include "core/ini_file.h"
#include "core/session.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/uihost.h"
#include "platform/zip.h"
#include "platform/text.h"

namespace qor {
namespace DesignAuth {

namespace {

// Names this object in every trapStep report.
const char* const Object = "DesignAuth";
// Names the table both inside the archive and as the leftover file that removeLeftoverCsv deletes
// beside the program.
const char* const CsvName = "DesignAuth.csv";

using Rows = std::vector<std::vector<std::string>>;

// Gives -1 for an empty table, so loops written as r <= lastRow(s) run zero times.
int lastRow(const Session& s) { return static_cast<int>(s.designAuth.rows.size()) - 1; }

[[noreturn]] void subscriptOutOfRange() {
    throw QorError(err::SubscriptOutOfRange, "QOR", "Subscript out of range");
}

// Gives a checked reference into the table. A row or column outside it throws SubscriptOutOfRange
// instead of reading past the vectors.
const std::string& cell(const Session& s, int row, int column) {
    const Rows& rows = s.designAuth.rows;
    if (row < 0 || row >= static_cast<int>(rows.size())) subscriptOutOfRange();
    if (column < 0 || column >= static_cast<int>(rows[row].size())) subscriptOutOfRange();
    return rows[row][column];
}

// The cell call makes an out-of-range write throw before anything is changed.
void setCell(Session& s, int row, int column, const std::string& value) {
    cell(s, row, column); // range check
    s.designAuth.rows[row][column] = value;
}

// Show and Default hold "1"/"0"; they are compared as numbers.
bool isOne(const std::string& text) { return Val(text) == 1; }

// Reads a key from the DesignAuth section of the installation settings file in the program folder.
// A missing file, or any std::exception while reading it, gives an empty string, so callers treat
// a failure like an unset key.
std::string installSetting(const Session& s, const std::string& key) {
    const std::string path = s.ProgramFolder + PathSep + InstallSettingsFile;
    if (!isFileAnyCase(path)) return std::string();
    try {
        CIniFile ini(s);
        ini.Init(resolvePath(path));
        return ini.GetStringValue("DesignAuth", key);
    } catch (const std::exception&) {
        return std::string();
    }
}

// Keeps empty fields: "a,,b" gives three parts, an empty text gives one empty part, and a trailing
// comma gives a trailing empty part.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t p = text.find(sep, start);
        if (p == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, p - start));
        start = p + 1;
    }
}

// Lines of the table, split as every reader of our files splits them. A
// last line without its line break was cut inside and is not loaded.
std::vector<std::string> csvLines(const std::string& csv) {
    // A line with no final line break was cut short. Dropping it keeps a partial authority row out
    // of the table.
    std::vector<std::string> lines = splitFileLines(csv);
    if (checkText(csv).unendedLine != 0) lines.pop_back();
    return lines;
}

// What is wrong with an archive the zip layer refused, in the user's terms.
std::string archiveFault(int zipError) {
    // Only the zip layer's error number reaches here; its own wording goes to the error log
    // instead.
    switch (zipError) {
    case zipErr::TooLarge:
        return std::string("its table ") + CsvName + " is larger than " + std::to_string(MaxDesignAuthTableBytes) +
               " bytes, far more than a design-authority table holds";
    case zipErr::NotEncrypted: return "it is not protected by a password, so it is not the archive installed with QOR";
    case zipErr::WrongPassword: return "the password of this installation does not open it, or it is damaged";
    case zipErr::NoSuchEntry: return std::string("it holds no ") + CsvName;
    case zipErr::ReadFailed: return std::string("its table ") + CsvName + " is damaged";
    default: return "it is damaged or not a zip archive";
    }
}

// What keeps the lines of a table from being used (said after "the table
// DesignAuth.csv"), empty when nothing does.
std::string tableFault(const std::string& csv, const std::vector<std::string>& lines) {
    // A control character makes the whole table unusable, and the message gives the line it was
    // found on.
    if (const std::size_t line = checkText(csv).binaryLine)
        return "holds binary data (a control character) in its line " + std::to_string(line) + ", not text";
    // A line counts as named when the text before its first comma is not blank. A line with no
    // comma counts as named when it is not blank.
    const bool named = std::any_of(lines.begin(), lines.end(),
                                   [](const std::string& l) { return !Trim(l.substr(0, l.find(','))).empty(); });
    if (!named) return "holds no design authority, only empty lines or lines without a name";
    // The first line decides the column count for every row, so it must reach the NFPA code
    // column; fewer fields would leave later lookups short.
    const size_t columns = split(lines[0], ',').size();
    if (columns <= size_t(dac::NfpaCode))
        return "has " + std::to_string(columns) + " of the " + std::to_string(dac::NfpaCode + 1) +
               " fields (name, metres of water per bar, show, default, NFPA code) in its first line";
    return {};
}

// Where a row of the table stands, for the user to find it: the table, its
// archive, the line and the authority's name.
std::string valuePlace(const Session& s, int row) {
    // Row indexes line up with csvLines, empty lines included, so row + 1 is the line a user finds
    // in the table.
    return std::string(CsvName) + " in " + (AlternativeDesignAuth(s) ? ResDesignAuthArchive : DesignAuthArchive) +
           ", line " + std::to_string(row + 1) + " (" + s.designAuth.rows[row][dac::Name] + ")";
}

std::string shownValue(const std::string& value) {
    // Cuts a value to its first 40 characters plus "..." so a long bad cell cannot swamp the
    // message.
    return "\"" + (value.size() > 40 ? value.substr(0, 40) + "..." : value) + "\"";
}

void removeLeftoverCsv(Session& s) {
    trapStep(s, Object, "ReadCsvFile", 5, [&] {
        // The leftover table is looked for in the program folder with any letter case.
        const std::string leftover = s.ProgramFolder + PathSep + CsvName;
        if (isFileAnyCase(leftover)) std::filesystem::remove(resolvePath(leftover));
    });
}

void wipe(std::string& secretish) {
    // Overwrites the characters before clearing, so the text does not stay behind in the string's
    // buffer after this call.
    std::fill(secretish.begin(), secretish.end(), '\0');
    secretish.clear();
}

} // namespace

bool AlternativeDesignAuth(const Session& s) {
    // Only "1" and the three spellings of true select the alternative archive; any other value, or
    // none, selects the standard one.
    const std::string v = Trim(installSetting(s, "AlternativeDesignAuth"));
    return v == "1" || v == "True" || v == "true" || v == "TRUE";
}

void extractFile(Session& s) {
    const bool alternative = AlternativeDesignAuth(s);
    const std::string archive =
        resolvePath(s.ProgramFolder + PathSep + (alternative ? ResDesignAuthArchive : DesignAuthArchive));
    // With no archive there is only a message. csvRead stays as it was, so ReadCsvFile later keeps
    // any table already loaded.
    if (!isFileAnyCase(archive)) {
        msgBox(s, "Sorry QOR cannot continue without the DesignAuth file.  ", MsgButtons::OK, MsgIcon::Critical,
               "Missing File Error");
        return;
    }
    trapStep(s, Object, "extractFile", 2, [&] {
        std::string password = installSetting(s, alternative ? "ResPassword" : "Password");
        // An empty password is refused here rather than handed to the zip layer.
        if (password.empty())
            throw QorError(err::InvalidProcedureCall, "QOR.DesignAuth",
                           "The installation settings hold no password for " + ReturnFileName(archive));
        try {
            // The table feeds the calculation: an archive anyone could have
            // packed is not taken for the one installed.
            if (!zipEntryEncrypted(archive, CsvName))
                throw QorError(zipErr::NotEncrypted, "QOR.Zip", "The table is stored without a password");
            // The byte limit is passed to the read, so an oversized entry fails with
            // zipErr::TooLarge instead of being loaded in full.
            std::string csv = zipReadEntry(archive, CsvName, password, MaxDesignAuthTableBytes);
            // Validating here keeps a bad table from setting csvRead, so ReadCsvFile never parses
            // it.
            if (const std::string fault = tableFault(csv, csvLines(csv)); !fault.empty())
                throw QorError(err::InputPastEnd, "QOR.DesignAuth",
                               "The design-authority archive " + ReturnFileName(archive) + " cannot be used: its table " +
                                   CsvName + " " + fault + ".");
            s.designAuth.csv = std::move(csv);
        } catch (const QorError& e) {
            wipe(password);
            // Errors from other sources keep their own message. Zip errors keep their number but
            // get a user-facing description built by archiveFault.
            if (e.source() != "QOR.Zip") throw;
            // The zip layer's own words go to the error log for support.
            WriteErrorLog(s, e.description(), "QOR.DesignAuth.extractFile", 2, nullptr);
            throw QorError(e.number(), "QOR.DesignAuth",
                           "The design-authority archive " + ReturnFileName(archive) +
                               " cannot be used: " + archiveFault(e.number()) + ".");
        } catch (...) {
            wipe(password);
            throw;
        }
        // The password is wiped on every exit path: here on success, and in both catch blocks
        // before rethrowing.
        wipe(password);
        s.designAuth.csvRead = true;
    });
}

void loadCsvText(Session& s, const std::string& csv) {
    const std::vector<std::string> lines = csvLines(csv);
    const std::string fault = tableFault(csv, lines);
    // built is false when the step throws, for example on a table fault. In that case
    // s.designAuth.rows keeps the table loaded before.
    const bool built = trapStep(s, Object, "ReadCsvFile", 3, [&] {
        // Nothing to choose from: the table read before stays, and no later
        // step looks for a default row that is not there.
        if (!fault.empty())
            throw QorError(err::InputPastEnd, "QOR",
                           std::string("The design-authority table ") + CsvName + " " + fault + ".");
        const size_t columns = split(lines[0], ',').size();
        // Every line gets a row, empty lines included, so row indexes match line numbers. An empty
        // line stays a row of empty cells.
        Rows rows(lines.size(), std::vector<std::string>(columns));
        for (size_t r = 0; r < lines.size(); ++r) {
            if (lines[r].empty()) continue;
            const std::vector<std::string> fields = split(lines[r], ',');
            for (size_t c = 0; c < columns; ++c) {
                // A line shorter than the first line reports each missing field but keeps going;
                // those cells stay empty.
                if (c < fields.size())
                    rows[r][c] = fields[c];
                else
                    showErrorReport(s, "Subscript out of range", Object, "ReadCsvFile", 4);
            }
        }
        s.designAuth.rows = std::move(rows);
    });
    removeLeftoverCsv(s);
    // A default is applied only when there is a table, either the new one or the one kept from
    // before.
    if (built || !s.designAuth.rows.empty()) loadDefaultDesignAuth(s);
}

void ReadCsvFile(Session& s) {
    // csvRead is set only by a successful extractFile, so extractFile must run before this to load
    // a new table.
    if (!s.designAuth.csvRead) {
        // extractFile has said what is wrong with the archive.
        removeLeftoverCsv(s);
        if (!s.designAuth.rows.empty()) loadDefaultDesignAuth(s);
        return;
    }
    loadCsvText(s, s.designAuth.csv);
    // The decrypted text is wiped and the flag reset, so a second call without a new extract takes
    // the first branch and keeps the parsed rows.
    wipe(s.designAuth.csv);
    s.designAuth.csvRead = false;
}

double getDesignAuthStaticValue(Session& s, const std::string& name) {
    // An authority not in the table keeps this value and gets 10 with no message.
    std::string value = "10";
    int found = -1;
    trapStep(s, Object, "getDesignAuthStaticValue", 1, [&] {
        for (int r = 0; r <= lastRow(s); ++r) {
            const auto& row = s.designAuth.rows[r];
            if (!row.empty() && row[dac::Name] == name) {
                if (row.size() <= dac::MetresPerBar) subscriptOutOfRange();
                value = row[dac::MetresPerBar];
                found = r;
                break;
            }
        }
    });
    std::string number = value;
    // The table may write the decimal point as P: "10P2" becomes "10.2", which is 10.2, inside 9.7
    // to 10.3.
    for (char& c : number)
        if (c == 'P') c = '.';
    // Only a value that is wholly a number is one: "NaN" or "10P2x" would
    // otherwise pass as 0 or 10.2 unnamed.
    const bool isNumber = isWholeNumber(number);
    double metres = 0;
    bool inRange = false;
    if (isNumber) {
        try {
            metres = Val(number);
            // A value outside 9.7 to 10.3, or one Val cannot read, falls through to the message
            // and 10.
            inRange = metres >= 9.7 && metres <= 10.3;
        } catch (const QorError&) {
        }
    }
    if (!inRange) {
        std::string text = "QOR has found a error in the Design Authority Data File. You calculation may not be correct "
                           "please contact Morvex for support.";
        // The row's place and the bad value are added only when a row was found; otherwise only
        // the general text is shown.
        if (found >= 0)
            text += s.NewLine + s.NewLine + valuePlace(s, found) + ": the metres of water per bar is given as " +
                    shownValue(value) + (isNumber ? ", outside 9.7 to 10.3" : ", which is not a number") +
                    ". 10 is used.";
        metres = 10;
        msgBox(s, text, MsgButtons::OK, MsgIcon::Critical, "Error - Design Authority Data File");
    }
    return metres;
}

bool DesignAuthInList(const Session& s, const std::string& name, const std::string& current) {
    for (const auto& row : s.designAuth.rows) {
        // Rows too short to hold Show are skipped. The current authority counts as listed even
        // when it is hidden.
        if (row.size() <= dac::Show || row[dac::Name] != name) continue;
        if (isOne(row[dac::Show]) || name == current) return true;
    }
    return false;
}

// The row count minus one, so -1 for an empty table.
int designAuthNumber(const Session& s) { return lastRow(s); }

std::string getDefaultDesignAuth(Session& s) {
    // An empty table, or a first row without a Default column, is told to the user and gives an
    // empty name.
    if (s.designAuth.rows.empty() || s.designAuth.rows[0].size() <= dac::Default) {
        msgBox(s, "Please set the default design authority" + s.NewLine + "QOR MENU : Tools -> Options ->  Design Authority" +
                   s.NewLine,
               MsgButtons::OK, MsgIcon::None, "Error - Default Design Authority");
        return std::string();
    }
    // Gives the first row whose Default is 1, or an empty name when no row has one.
    for (const auto& row : s.designAuth.rows)
        if (row.size() > dac::Default && isOne(row[dac::Default])) return row[dac::Name];
    return std::string();
}

void setDefaultAuth(Session& s, int row) {
    trapStep(s, Object, "setDefaultAuth", 1, [&] {
        // Checked first, so a bad row throws before any default is cleared and the table never
        // ends up without one.
        cell(s, row, dac::Default); // the row must exist before any row loses its default
        for (int r = 0; r <= lastRow(s); ++r)
            if (s.designAuth.rows[r].size() > dac::Default) s.designAuth.rows[r][dac::Default] = "0";
        setCell(s, row, dac::Default, "1");
        // The default row is always made visible as well.
        setCell(s, row, dac::Show, "1");
    });
}

void setShowDesignAuth(Session& s, int row) {
    trapStep(s, Object, "setShowDesignAuth", 1, [&] {
        // An out-of-range row is ignored here instead of throwing as cell would.
        if (row < 0 || row > lastRow(s)) return;
        if (isOne(cell(s, row, dac::Default))) return; // the default is always shown
        // Toggles visibility and stores it in qor.ini under the row's index as key, so the setting
        // follows the row's position in the table.
        if (Val(cell(s, row, dac::Show)) == 0) {
            setCell(s, row, dac::Show, "1");
            storeIniSetting(s, "DesignAuth", numText(static_cast<long long>(row)), "1");
        } else {
            setCell(s, row, dac::Show, "0");
            storeIniSetting(s, "DesignAuth", numText(static_cast<long long>(row)), "0");
        }
    });
}

void saveDefaultDesignAuth(Session& s, int row) {
    trapStep(s, Object, "saveDefaultDesignAuth", 1,
             [&] { storeIniSetting(s, "DesignAuth", "Default", numText(static_cast<long long>(row))); });
}

void loadDefaultDesignAuth(Session& s) {
    int row = 0;
    trapStep(s, Object, "loadDefaultDesignAuth", 1, [&] {
        // Without an ini file the row stays 0.
        if (!FileExists(iniSettingsPath())) return;
        const double n = iniNumber(s, "DesignAuth", "Default", 0, {Object, "loadDefaultDesignAuth", 1});
        const long long r = roundHalfEven(n);
        // A stored row that is not in the table (also a negative one) gives row 0.
        row = (n > lastRow(s) || r < 0) ? 0 : static_cast<int>(r);
    });
    setDefaultAuth(s, row);
}

int getDesignAuth_NFPA_Type(Session& s, const std::string& name) {
    // Stays 1 when the authority is not found or its row has no NFPA code column, so such names
    // get type 2.
    double code = 1;
    for (int r = 0; r <= lastRow(s); ++r) {
        const auto& row = s.designAuth.rows[r];
        if (!row.empty() && row[dac::Name] == name) {
            if (row.size() > dac::NfpaCode) {
                const std::string& text = row[dac::NfpaCode];
                code = -1;
                if (isWholeNumber(text)) {
                    try {
                        code = Val(text);
                    } catch (const QorError&) {
                    }
                }
                // A code is a whole number the table can hold; anything else
                // would give the rules of code 0 unnamed.
                if (code < 0 || code > 32767 || code != std::floor(code)) {
                    msgBox(s,
                           "QOR has found a error in the Design Authority Data File. You calculation may not be correct "
                           "please contact Morvex for support." +
                               s.NewLine + s.NewLine + valuePlace(s, r) + ": the NFPA code is given as " +
                               shownValue(text) + ", which is not a whole number from 0 to 32767. The rules of code 0 "
                               "are used.",
                           MsgButtons::OK, MsgIcon::Critical, "Error - Design Authority Data File");
                    code = 0;
                }
            }
            break;
        }
    }
    // Maps the code to a type: 1 gives 2, 2 gives 3, and every other code, 0 included, gives 1.
    if (code == 1) return 2;
    if (code == 2) return 3;
    return 1;
}

bool HaveDesignAuthInList(const Session& s, const std::string& name) {
    // Both sides are trimmed here, unlike DesignAuthInList, so " NFPA " matches a row named
    // "NFPA".
    const std::string wanted = Trim(name);
    for (const auto& row : s.designAuth.rows)
        if (!row.empty() && Trim(row[dac::Name]) == wanted) return true;
    return false;
}

} // namespace DesignAuth
} // namespace qor
