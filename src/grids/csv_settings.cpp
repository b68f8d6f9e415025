/*
 * Reads and writes the results-file CSV settings through the ini helpers, and deletes the
 * project's results file after a Yes/No question. The delimiter passes through quoteCsvDelimiter
 * when stored and unquoteCsvDelimiter when loaded.
 */
#include "grids/csv_settings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "calculation/summary_actions.h"
#include "core/file_helpers.h"
#include "core/ini_file.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/uihost.h"

namespace qor {

namespace {

constexpr const char* DeleteTitle = "Delete CSF file";

std::string stored(const Session& s, const char* key, const std::string& def) {
    return iniSettingOr(s, iniKeys::CalcCSV::Section, key, def);
}

} // namespace

const std::vector<std::string>& calcCsvDelimiterChoices() {
    // This is the order the list shows; the last entry is a single space.
    static const std::vector<std::string> choices{",", ";", "|", " "};
    return choices;
}

CalcCsvForm loadCalcCsvForm(const Session& s) {
    CalcCsvForm f;
    // Checked at load time only. deleteResultsCsv checks the file again.
    f.canDelete = FileExists(resultsCsvPath(s));
    f.delimiter = unquoteCsvDelimiter(stored(s, iniKeys::CalcCSV::Deliniter, ","));
    // A missing key gives "0". Any other text, such as "1", reads as checked.
    f.useQuotes = stored(s, iniKeys::CalcCSV::Quotes, "0") != "0";
    return f;
}

void saveCalcCsvSettings(const Session& s, const std::string& delimiter, bool useQuotes) {
    storeIniSetting(s, iniKeys::CalcCSV::Section, iniKeys::CalcCSV::Deliniter, quoteCsvDelimiter(delimiter));
    storeIniSetting(s, iniKeys::CalcCSV::Section, iniKeys::CalcCSV::Quotes, useQuotes ? "1" : "0");
}

CsvDeleteResult deleteResultsCsv(const Session& s) {
    if (msgBox(s, "Delete the existing CSV file for this project? ", MsgButtons::YesNo, MsgIcon::Question,
               DeleteTitle) != MsgReply::Yes)
        return CsvDeleteResult::NotAsked;
    const std::string path = resultsCsvPath(s);
    // The file may have gone since the form loaded.
    if (!FileExists(path)) {
        msgBox(s, "There is no CSV file for this project to delete:\r\n" + path, MsgButtons::OK, MsgIcon::Information,
               DeleteTitle);
        return CsvDeleteResult::Missing;
    }
    // The resolved path is removed. The errno text is read at once, before another call can change
    // it.
    if (std::remove(resolvePath(path).c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        msgBox(s, "The CSV file could not be deleted:\r\n" + path + "\r\n" + reason, MsgButtons::OK,
               MsgIcon::Exclamation, DeleteTitle);
        return CsvDeleteResult::Failed;
    }
    return CsvDeleteResult::Deleted;
}

} // namespace qor
