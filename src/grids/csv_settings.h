// The settings of the calculation-results file beside the project (one line
// appended per use of the summary window's copy-to-CSV): its field
// delimiter and whether fields are quoted, kept in qor.ini [CalcCSV] under
// "Deliniter" and "Quotes"; and the deletion of the project's results file.
// The "CSV Settings" dialog (frmCalcSumCSVConfiger) shows and stores them.
#pragma once
#include <string>
#include <vector>

#include "core/session.h"

namespace qor {

// What the dialog shows when it opens.
struct CalcCsvForm {
    std::string delimiter = ",";  // the list's text: the stored delimiter
    bool useQuotes = false;       // checked for any stored text but "0"
    bool canDelete = false;       // the project's results file exists
};

// The entries of the delimiter list, in order (the last a single blank).
const std::vector<std::string>& calcCsvDelimiterChoices();

CalcCsvForm loadCalcCsvForm(const Session& s);

// OK: stores the delimiter as chosen or typed (an empty one reads back as
// ",") and "1" or "0" for the quotes. A qor.ini that refuses them is
// reported once; the window closes all the same.
void saveCalcCsvSettings(const Session& s, const std::string& delimiter, bool useQuotes);

enum class CsvDeleteResult {
    NotAsked,  // the user answered No: nothing happened
    Deleted,
    Missing,   // the file was already gone: reported
    Failed,    // the file could not be deleted: reported
};

// Asks "Delete the existing CSV file for this project? " and on Yes deletes
// the project's results file. A file that is gone or cannot be deleted is
// reported; the settings are never touched.
CsvDeleteResult deleteResultsCsv(const Session& s);

} // namespace qor
