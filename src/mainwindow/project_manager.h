// The project manager's file commands as a program without windows calls
// them: the stored header of a project file for the preview, a copy of a
// project file beside it, and a new name for one in its own folder. The
// window (QORF35) chooses the file, asks for the name and shows the list
// again.
#pragma once
#include <string>
#include <vector>

#include "core/header_lines.h"

namespace qor {

struct Session;

// The header a project file starts with: the four comma-separated fields of
// its first line (owner, created, counts, format version), then the lines
// shown beside the preview captions after "Amended :". Lines 2 to 4 (user and
// machine, two empty lines) are passed over; at most the 19 lines after them
// are kept (the 18 header lines and the first pipe), fewer when the file
// ends sooner.
inline constexpr int PreviewSkipped = 3;
inline constexpr int PreviewShown = hl::Last + 1;
struct ProjectPreview {
    std::string fields[4];
    std::vector<std::string> lines;
};

// Reads the preview of a file, whatever the letter case of its name. Throws
// QorError "File not found" for a file that cannot be opened and "Input past
// end of file" for an empty one.
ProjectPreview readProjectPreview(const std::string& file);

// The preview as the window shows it: owner, two blanks, created; counts,
// two blanks, version; then each kept line; every row ended by a line break.
std::string projectPreviewText(const ProjectPreview& p);

// Copies the project file to the first free name beside it: "name_(COPY).qor",
// then "name_(COPY)1.qor", "(COPY)2" ...; a copy of a copy counts on from its
// own name. Never replaces a file. Returns the copy's path, empty when nothing
// was copied (errors are reported as the window's own, "QORF35").
std::string copyProjectFile(Session& s, const std::string& file);

enum class RenameOutcome {
    NoName,       // the name given is empty: nothing happens
    HoldsFolder,  // the name holds a folder (said so); nothing happens
    Exists,       // a file of that name is there (said so); nothing happens
    Renamed,      // the file has its new name; the old one is backed up and gone
    Failed,       // the copy or removal failed (reported); the old file stays where it could
};

// Gives the project file the new name (".qor" added unless it ends in
// ".qor"/".QOR") in its own folder. The new file is complete before the old
// one goes; the old one is kept as a backup first. On success
// sd[LastProjectFile] names the renamed file and renamed holds its path.
RenameOutcome renameProjectFile(Session& s, const std::string& file, const std::string& newName, std::string& renamed);

} // namespace qor
