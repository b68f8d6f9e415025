// The report-data export: after every check or calculation a snapshot of the
// project and its results goes into the report folder as plain text files
// that outside reporting programs read: rptProjDat.txt (46 lines),
// rptNodeData.csv, rptPipeData.csv and rptHeadData.csv. The export only
// reads the tables. Each file is built whole in memory and replaces the old
// one only once it is complete on disk; a file that cannot be written is
// reported once in the standard error box and the other files are still
// written. Text is Windows-1252 bytes (the whole file UTF-8 with a byte-order
// mark where a letter needs it, exportFileBytes), lines end in CR LF, and
// every field of a CSV file is separated by the one delimiter; a number field never
// holds it (csvFigure), so no field is quoted but a number no mark can keep
// apart from the delimiter.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/session.h"

namespace qor {

// ---- Number forms shared by the four files ----------------------------------

// Point text of a table value (single precision): up to 7 significant
// digits, "." as decimal point in every locale, no grouping, no blanks.
std::string changeComma(double value);
// Point text of a number already in text form: "," becomes "." and the
// outer blanks go.
std::string changeComma(const std::string& numberText);
// Point text of a double (up to 15 significant digits).
std::string changeCommaDouble(double value);
// A fixed number of decimals in the regional form a Windows-1252 file holds
// (regionalMarks: the system's decimal mark and digit grouping where it has
// bytes for them), rounded half away from zero.
std::string groupedText(double value, int decimals);
// A single-precision value's ordinary text with that form's decimal mark,
// no grouping, no blank.
std::string plainText(double value);
// Single-precision table values widened to double, as the hydrant rows and
// the pipe file's sums carry them.
double widened(double tableValue);

// ---- The export --------------------------------------------------------------

// A non-empty delimiter is kept for the run; an empty one loads
// qor.ini [DataExportCSV] "Deliniter" (default ",").
void LoadCsvExportDelimiter(Session& s, const std::string& delimiter);
// The delimiter the CSV writers use: "," while none is kept.
const std::string& csvDelimiter(Session& s);

// The report folder: the application-data folder's "QOR/rpt/", with a
// trailing separator. Not created.
std::string reportFolderPath();

// Writes the four files into the folder (empty: the report folder, created
// when missing; a folder that is given is used as it is and not created).
// The files that could not be written are told in one standard box, each
// named with its cause; nothing else is shown. Returns the number of files
// written whole.
int exportReportData(Session& s, const std::string& folder);

// Deletes every file of the report folder (subfolders stay); silent.
void ClearReportFolder(const Session& s);

// The first pipe 1..PipeCount ending at the node; 0 when none.
int FindPipeByEndNode(const Session& s, int node);

// The files' whole texts (each line ended by CR LF).
std::string projInfoText(const Session& s);
std::string nodeDataText(Session& s);
std::string headDataText(Session& s);
std::string pipeDataText(Session& s, bool allPipes);

// Report files that could not be written, kept to be told together.
struct UnwrittenReportFiles {
    struct File {
        std::string path;
        std::string cause;   // why, as the box names it after the file
        std::string alone;   // what the box says of this file when it is the only one
        const char* procedure;
        int line;
    };
    std::vector<File> files;
};

// Builds a file's text and writes it whole at path (the old file stays
// until the new one is complete on disk). A failure, in building or
// writing, gives false and is kept in unwritten when that is given, else
// reported in the standard box under the procedure's name.
bool writeExportFile(Session& s, const std::string& path, const char* procedure,
                     const std::function<std::string()>& build, UnwrittenReportFiles* unwritten = nullptr);

// Tells the files not written in one standard box: a file alone as its
// writer tells it, several by name, grouped by cause. Nothing for none.
void reportUnwrittenFiles(const Session& s, const UnwrittenReportFiles& unwritten);

// Each writer writes its file into the folder (ending in a separator);
// a failure gives false and is kept or reported as writeExportFile does.
bool exportProjInfo(Session& s, const std::string& folder, UnwrittenReportFiles* unwritten = nullptr);
bool exportNodeDada(Session& s, const std::string& folder, UnwrittenReportFiles* unwritten = nullptr);
bool exportHeadData(Session& s, const std::string& folder, UnwrittenReportFiles* unwritten = nullptr);
bool exportPipeData(Session& s, const std::string& folder, bool allPipes, UnwrittenReportFiles* unwritten = nullptr);

// ---- Per-pipe values of rptPipeData.csv (getFittings is the drawing's) --------

// The hydrant flow at the pipe's end when there is one, else the flow of its
// head (row 0: none, 0), as blank-signed text.
std::string findHeadFlow(const Session& s, int pipe);
// The K factor of the pipe's head as blank-signed text.
std::string findHeadKfactor(const Session& s, int pipe);
// The rise of the pipe in bar of the fluid; 0 without a fluid, without a
// design authority's metres per bar, and within 0.001 bar of 0.
double getStatic(const Session& s, int pipe);
// The equivalent length of the fittings (total less pipe and added
// length), as blank-signed text of the double.
std::string getPipeEquvLength(const Session& s, int pipe);
// "HYD", "DP", "OP", "AB" and their joined forms; "" for a plain pipe.
std::string PipeTypeCode(const Session& s, int pipe);

} // namespace qor
