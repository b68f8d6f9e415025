// The project file (*.QOR): line 1 with four bookkeeping fields (owner,
// creation stamp, counts, version), in versions 2 and 3 the user and computer
// line and two more lines, the project lines, "END" and the head-code
// records. saveQorProj writes ProjectLines as they stand; PartSave writes the
// network rebuilt from the tables. The reader is project_reader.h.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "core/head_code_record.h" // the records' widths and their count
#include "platform/file_write.h"     // FileFailure

namespace qor {

struct Session;

inline constexpr const char* UntitledProject = "[Untitled]";

// Layouts of saveQorProj. Every caller of the program passes 3.
namespace savemode {
inline constexpr int Minimal = 0;   // F1,F2,, then the lines, "END", no records
inline constexpr int Version1 = 1;
inline constexpr int Version2 = 2;
inline constexpr int Version3 = 3;
inline constexpr int WithSupply = 4; // version 3, water-supply curve as line 3
} // namespace savemode

// Writes the open project to path (ProjectFilePath when empty) after a "QO!"
// backup of the old file. The file appears on disk only when it is complete.
// On success clears DataChanged and SaveWithoutPrompt, sets OperationLabel
// "Data saved" and the "disk_save" picture; on failure shows the file-error
// dialog (Retry, Cancel), logs it, shows "disk_save_BW" and changes no flag.
// An unknown mode writes nothing and returns false. True when written.
bool saveQorProj(Session& s, int mode, const std::string& path);

// The last guard on its own, for a command that must know before it acts
// whether a save of the open project in mode (to path, ProjectFilePath when
// empty) would be refused: the failure the save would meet, or nothing.
// Changes nothing.
std::optional<FileFailure> saveRefusal(Session& s, int mode, const std::string& path);

// The "QO!" copy of the project's file that a command makes before it saves
// the open project in mode; none when the save would be refused (it would
// write nothing, and the copy would replace the older backup for nothing).
// True when the copy was made.
bool backupBeforeSave(Session& s, int mode);

// The autosave: saveQorProj in mode 3 to ProjectFilePath, except that a
// failure shows no dialog and is never retried; it is logged and comes back
// in failure, for the caller to tell the user once.
struct FileFailure;
bool autoSaveProject(Session& s, FileFailure& failure);

// Writes a version-3 file whose pipe lines are composed from the pipe and
// head tables (ProjectLines stay as they are; the callers set ComposeOnlyTag
// to the path first). compose is the checker's makePipeLine (it sits above
// this layer). Throws QorError on failure, leaving any old file whole.
using PipeLineComposer = std::function<void(Session& s, int pipe)>;
void PartSave(Session& s, const std::string& path, const PipeLineComposer& compose);

// The copy of the open project that the support archive keeps: the file
// saveQorProj writes in mode 3, but the project stays as it is (still marked
// changed, its line-1 fields untouched), as the copy is not a save. Throws
// QorError on failure. Installed as the support archive's writer.
void writeProjectCopy(Session& s, const std::string& path);

// Line `line` (from 1) of a project file's text, named for a message: its
// header line and box where it is one (the header begins after
// `linesBeforeHeader` lines), else its number, and its text quoted.
std::string fileLineNamed(const std::string& bytes, int line, int linesBeforeHeader);

// The text of the file saveQorProj writes in a mode, with line 1 from the
// four field registers as they stand; changes nothing. Throws QorError 9
// when the counts are outside the tables.
std::string projectFileText(Session& s, int mode);

// F3: HeadCodeCount as 3 digits, "000", LastProjectLine as 5 digits.
// A saved project of one pipe, in today's layout, whose header line `line`
// holds text and every other header line nothing, written as the save
// writes a header line: what the header lines' setter reads back by the
// save's guard.
std::string fileWithHeaderLine(int line, const std::string& text);
std::string fileCountsText(int headCodeCount, int lastProjectLine);

// Line 3 of the mode-4 layout: header line 10, then the 17 points of its
// water supply (row 0 when no supply has that name), separated by "|".
std::string waterSupplyCurveLine(const Session& s);

// Line 3 of a save in modes 2 and 3 and of PartSave: empty unless the
// project's file carried a supply curve; then the curve of the supply header
// line 10 names (as waterSupplyCurveLine), or the carried line itself when
// no stored supply has that name and it is the one the project names, else
// empty. A project handed on keeps the supply its figures rest on.
std::string keptSupplyLine(const Session& s);

// The creation stamp: date, one blank, hh:mm:ss.
std::string creationStamp();

} // namespace qor
