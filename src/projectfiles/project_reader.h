// The project file reader: every version of the format (old, 1, 2, 3) into
// ProjectLines and HeadCodeTable, the editing state of a freshly read
// project and the first two undo snapshots. The caller then runs the checker
// in full mode, which builds the network tables from the lines.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "core/head_code_record.h" // headCodeLine, headCodeRecordAdvice
#include "platform/file_read.h" // splitFileLines, which every reader of our files uses

namespace qor {

// Far above any real project (5019 lines and 400 records); a larger file is
// refused before it fills the memory.
inline constexpr std::size_t MaxProjectFileBytes = 64u << 20;
// The shipped archives of projects (the examples, the self-test's cases)
// unpack to a few hundred kilobytes; one that would unpack to more than a
// project file may hold is refused before it fills the disk.
inline constexpr std::size_t MaxProjectArchiveBytes = MaxProjectFileBytes;

struct Session;

// A project file taken apart, before anything of the open project changes.
struct ProjectFileImage {
    std::string ownerRef, created, counts, formatVersion; // F1..F4, F4 normalised
    int version = 0;                    // 0 the old layout, else 1..3
    std::vector<std::string> lines;     // project lines 1..n (index 0 is line 1)
    std::vector<std::string> records;   // head-code records found after "END"
    int headCodeCount = 0;              // from F3, or the records found when they are more (old layout: the library's lines)
    int countOnLine1 = -1;              // versions 1 to 3: the head-code count F3 gives
    int countedLines = -1;              // project lines F3 says the file holds, -1 when F3 gives none
    int writtenLines = 0;               // versions 1 to 3: the project lines the file holds as its writer counts
                                        // them: each line up to the first "END", and every "END" line
    int skippedLines = 0;               // versions 1 and 2: the empty lines before "END" that are read past
    int emptyPipeLine = 0;              // versions 1 to 3: the line of the file of the first empty pipe line, 0 for none
    bool endSeen = false;               // an "END" line was found
    std::string supplyLine;             // line 3 of versions 2 and 3: the water-supply curve line, or empty
    int unendedLine = 0;                // UnendedLine: the number of the line the file ends inside
    int fileLines = 0;                  // the lines the file holds
    std::string versionField;           // F4 as line 1 holds it, before normalising
    bool empty = false;                 // the file holds no byte at all
    bool utf16 = false;                 // the file begins with a UTF-16 byte-order mark
    int binaryLine = 0;                 // the line of the first byte no text holds, 0 for text
    std::string binaryPlace;            // and where it stands: "in its line 7 (the control character ...)"
    int faultLine = 0;                  // DoubledLineEnd, LostHeaderLine, HeaderLineAdded: the line of the file at fault
    bool miscounted = false;            // the lines disagree with F3 and the header reads in place: opened, and told
    bool linesAdded = false;            // miscounted: more lines than F3 counts, and not only the one more an
                                        // earlier writer left
    std::string movedText, movedPlace;  // HeaderLineAdded: the line found, and the place it stands in
                                        // UnreadEndLine: the line as it stands (movedText)
    std::string endWrittenOtherwise;    // the last line, the end mark written otherwise ("end", "END" and a
                                        // tab) as it stands, read as the "END" line: opened, and told
    int endWrittenLine = 0;             // and its line of the file
    enum class Unended { No, EndLine, Record };
    Unended unendedWhole = Unended::No; // the last line has no line break, yet the file shows it whole: the
                                        // "END" line, or the last of the records line 1 counts with its
                                        // figures whole (unendedLine names it): opened, and told
    int headerEndLine = 0;              // HeaderEndLine: the header line (1 to 18) that reads as the end line
    // What stands after the first "END" line below the header (endFileLine,
    // its line of the file): the lines that read as pipe lines, and in the
    // old layout, which reads nothing there, every other line too. Left out
    // of the project (versions 1 to 3 while the records line 1 counts stand
    // without them), or read as head-code records (pipeLinesAsRecords):
    // either way told as the file opens, the first of them named.
    int endFileLine = 0;
    int pipeLinesAfterEnd = 0, otherLinesAfterEnd = 0;
    int firstAfterEndLine = 0;          // the first pipe line among them, else the first line
    std::string firstAfterEndText;      // and that line as it stands
    bool pipeLinesAsRecords = false;
    // "END" lines after a line that followed the first "END" line: read with
    // the project lines, ending nothing, and told where line 1 does not count
    // them (secondEndLine names the first).
    int endsAmongRecords = 0;
    int secondEndLine = 0;
    bool endsUncounted = false;         // line 1 counts the project lines without them
    int recordPlace = 0;                // RecordOutOfPlace: the code whose place the record stands in,
    std::string recordNumbered;         // and the code it is written with
    // NoHeadCodeRecord: why the line after "END" (faultLine, movedText as it
    // stands, movedLine as read, recordPlace the code of its place) is no
    // head-code record.
    std::string notRecordWhy;
    std::string movedLine;
};

enum class ReadProblem {
    None,
    UnknownFormat,   // F4 not 1..3 and F1 not of the old form
    Truncated,       // a version-2/3 file that ends inside lines 2-4
    TooManyLines,    // more than 5019 project lines
    TooManyRecords,  // more than 400 head-code records
    CutShort,        // fewer project lines than F3 counts and no "END", records missing, or an
                     // old-layout file without its "END" line
    Binary,          // bytes that no project file holds (NUL and other control characters)
    UnendedLine,     // versions 1 to 3: the last line has no line break and the file does not show it whole
                     // (no "END" line, records missing or more than counted, a record cut inside its figures),
                     // so the file was cut inside it
    BadCounts,       // versions 1 to 3: F3 does not begin with the three digits of the head-code count
    DoubledLineEnd,  // a line ends in CR CR LF, which would put an empty line after it
    LostHeaderLine,  // a pipe line stands where the comment line belongs and the file holds fewer lines
                     // than F3 counts (or F3 counts none): a header line is missing
    HeaderLineAdded, // versions 1 to 3: more project lines than F3 counts, and a header line (welded
                     // elbows size, design density, design area) that begins with no number or a first
                     // pipe line that no pipe reads as: a line added above has moved them down
    MovedHeaderLine, // a pipe line stands where the comment line belongs and an empty line among the pipe
                     // lines, which no writer puts there: a header line has been moved down
    UnreadEndLine,   // versions 1 to 3: no "END" line, head-code records missing, and a line beginning as the
                     // end line does ("end", "END" and a tab): the records were read as project lines
    HeaderEndLine,   // a header line reads as the end line: the project lines would end inside the header
                     // (faultLine names the line of the file, headerEndLine the header line)
    NoHeadCodeRecord, // versions 1 to 3: a line after "END" that the check reads as no head-code record (a
                      // note, a record with a damaged figure), where only records are read: read as one, it
                      // would give every head of its code values no one wrote, and move the records after it
    RecordOutOfPlace, // versions 1 to 3: a record beyond those line 1 counts numbered otherwise than its place
                      // (faultLine, movedText, recordPlace): read, the heads of that code would take figures
                      // written for another code, or none
};

// The end line: "END" in capitals, alone on its line once its blanks are
// trimmed. It ends the project lines of versions 1 to 3 here, and it is the
// one end the check, the node / pipe pages, the writer and every command
// that inserts pipe lines know: a line such as "end of main" or "END300" is
// no end (the check names it), since the file would not end there.
bool endsProjectLines(const std::string& line);

// The last guard of a writer: the text of a project file of the version
// given that it is about to write, read by the reader's own rules. 0 when it
// opens again as written (in version 3 every line it counts on line 1 read
// as a project line, every head-code record as a record); else the line of
// the file the reader refuses or reads as another, and why says what it
// makes of that line. Version 0 is the old layout: it counts nothing and
// reads "END" as any line, but the project it opens as is saved in version
// 3, so a header line that would end the project lines there is refused too.
int lineNotReadBack(const std::string& text, int version, std::string& why);

// Takes the bytes of a project file apart. For the old layout the head-code
// records are the record lines of libraryBytes (user.hcl, libraryRecordLines),
// each with its line in libraryLines; loadProjectFile reads each by
// headCodeLine.
ReadProblem parseProjectFile(const std::string& bytes, ProjectFileImage& image);
ReadProblem addLibraryRecords(const std::string& libraryBytes, ProjectFileImage& image,
                              std::vector<int>& libraryLines);

// The lines of a head-code library's text that hold records, each with its
// line in the file. A line of blanks and tabs alone is no record and takes
// no code: every road that numbers a library's records (File > New, the old
// layout, Load, Quick Grid's chooser) numbers them so.
struct LibraryRecordLines {
    std::vector<std::string> lines;
    std::vector<int> lineNos;
};
LibraryRecordLines libraryRecordLines(const std::string& text);

// headCodeLine, the reading of a library's line as a record, is
// core/head_code_record.h's.

// "holds <the line> on its line <lineNo>: <why>, so it is no head-code
// record", for a message naming the library.
std::string libraryLineNoRecord(const std::string& line, int lineNo, const std::string& why);
// The advice given with such a refusal is headCodeRecordAdvice's
// (core/head_code_record.h).

// The bytes of a library about to be written, read back as the reader named
// reads them: why it would refuse them, take other records than these, or
// read other figures from them, said as "it would …"; empty when it takes
// the records as they stand. Load renumbers each line and must take its
// text as written (the library Save); File > New reads each line as the
// code of its place, where only the figures need read back, the letters of
// the last-state file's records being read as they stand there and as the
// library's encoding here (the library made at the start).
enum class LibraryReader { Load, FileNew };
std::string libraryNotReadBack(const std::string& bytes, const std::vector<std::string>& records, LibraryReader reader);

// A head-code library (*.hcl) as the program reads it: None, Binary, or
// UnendedLine (line then names the line it was cut inside).
ReadProblem headCodeLibraryProblem(const std::string& bytes, int& line);
// A line as it stands, for a message: its text in quotes, and the tabs
// around it, which the message would not show, in words.
std::string asItStands(const std::string& line);
// What makes a head-code library's bytes no library a Load takes (binary
// data, a last line cut off), as "it would …"; empty when they read.
std::string headCodeLibraryNotRead(const std::string& bytes);

enum class LibraryRead { Ok, Missing, Refused };
// Reads a head-code library into bytes. Missing: no file there, and no word
// said (each caller knows what that means for it). Refused: the file cannot
// be read or is no whole library (binary data, cut off, far too large); one
// message has said so, naming the file.
LibraryRead readHeadCodeLibrary(const Session& s, const std::string& path, std::string& bytes);

// The two design-authority names of old files in their present form; any
// other name unchanged.
std::string FixDesignAuthorityName(const std::string& name);

// The head-code library of old files: Library/user.hcl in the program folder.
std::string userLibraryPath(const Session& s);
// Makes the user's head-code library (userLibraryPath) from the head-code
// records the last-state file gave, when nothing stands under its name: whole
// or not at all, and only where File > New reads it back as those records;
// else one message says why, and nothing is written.
void makeUserLibrary(Session& s);

// Reads the project file path (ProjectFilePath when empty) and resets the
// editing state. A file that cannot be read, or whose version is not known,
// is reported and leaves the open project, ProjectFilePath included, exactly
// as it was; the result is then false. With NewProjectPending set no file is
// read. On success ProjectFilePath names the file read.
// backup false reads without the reader's backup copies, for files that
// must leave no copy behind (the self-test's cases).
bool readin(Session& s, const std::string& path = std::string(), bool backup = true);

// readin in two halves, for commands that change the window only once the
// file is known to open: loadProjectFile reads and takes the file apart,
// reporting why it cannot be opened, and changes nothing of the open
// project; takeInProjectFile then makes it the open project (readin's
// steps from the backup copy on).
bool loadProjectFile(const Session& s, const std::string& file, ProjectFileImage& image);
void takeInProjectFile(Session& s, const std::string& file, const ProjectFileImage& image, bool backup = true);

// The editing state every project starts from, read or new: no pipe labels,
// the plan view in view mode without zoom, the drawing toggle and redraw
// request off, the tree-planter entries at their defaults and the height
// filter on over 0 to 10 m.
void resetEditingState(Session& s);

} // namespace qor
