// The project file reader: every version of the format (old, 1, 2, 3) into
// ProjectLines and HeadCodeTable, the editing state of a freshly read
// project and the first two undo snapshots. The caller then runs the checker
// in full mode, which builds the network tables from the lines.
#pragma once
#include <string>
#include <vector>

namespace qor {

struct Session;

// A project file taken apart, before anything of the open project changes.
struct ProjectFileImage {
    std::string ownerRef, created, counts, formatVersion; // F1..F4, F4 normalised
    int version = 0;                    // 0 the old layout, else 1..3
    std::vector<std::string> lines;     // project lines 1..n (index 0 is line 1)
    std::vector<std::string> records;   // head-code records found after "END"
    int headCodeCount = 0;              // from F3 (old layout: the library's lines)
    int countedLines = -1;              // project lines F3 says the file holds, -1 when F3 gives none
    bool endSeen = false;               // an "END" line was found
    std::string supplyLine;             // line 3 of versions 2 and 3: the water-supply curve line, or empty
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
};

// Takes the bytes of a project file apart. For the old layout the head-code
// records are the lines of libraryBytes (user.hcl), unchanged.
ReadProblem parseProjectFile(const std::string& bytes, ProjectFileImage& image);
ReadProblem addLibraryRecords(const std::string& libraryBytes, ProjectFileImage& image);

// Text lines of a file: ended by CR LF, LF or CR; no empty line after a
// final line break.
std::vector<std::string> splitFileLines(const std::string& bytes);

// The two design-authority names of old files in their present form; any
// other name unchanged.
std::string FixDesignAuthorityName(const std::string& name);

// The head-code library of old files: Library/user.hcl in the program folder.
std::string userLibraryPath(const Session& s);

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
