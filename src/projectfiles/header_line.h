// The one door to the 18 header lines of ProjectLines. Every writer outside
// the reader stores a header line through setHeaderLine, which makes the
// save's own check first: a text the project file could not hold there, or
// would not read back as written, is refused with the box's name and nothing
// is stored. The table (core/project_lines.h) lets no other code write a
// header line: this module's HeaderLineDoor is its friend for them.
// scripts/check_header_lines.cmake (ctest header_lines) keeps what the type
// cannot say: that friend defined here alone, the reader's door called by
// the reader alone, and no cast around the table.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/project_lines.h"

namespace qor {

struct Session;
struct ProjectFileImage;
namespace test {
struct FileLinesMaker;
}

// The lines of a file as the reader took them apart (lines()[0] is line 1).
// Only the reader makes them (takeInProjectFile), and a test's stand-in for
// a file (tests/support/header_lines_in.h): the reader's door takes nothing
// else.
class ProjectFileLines {
public:
    const std::vector<std::string>& lines() const { return lines_; }

private:
    friend void takeInProjectFile(Session& s, const std::string& file, const ProjectFileImage& image, bool backup);
    friend struct test::FileLinesMaker;
    explicit ProjectFileLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    std::vector<std::string> lines_;
};

// Empty when a project file holding text as header line `line` opens again
// with that line as written (the save's guard, lineNotReadBack, on a file
// made of it); else the sentence that names the box and says why.
std::string headerLineRefusal(int line, const std::string& box, const std::string& text);

// What setHeaderLine refuses: what headerLineRefusal refuses, and a new
// text (one the line does not hold already) with a letter Windows-1252
// lacks, a format character such as U+202E or U+200B among them, as every
// box of a header line refuses it typed. A line a file brought stays as it
// came, stored again unchanged. Empty when the text may be stored.
std::string headerTextRefusal(const Session& s, int line, const std::string& box, const std::string& text);

// Stores text as header line `line` when headerTextRefusal has nothing
// against it and returns true; else stores nothing, returns false and puts
// the refusal in *refusal. Every text that becomes a header line, from a
// box, a list, a settings file or a default, comes in here.
bool setHeaderLine(Session& s, int line, const std::string& text, const std::string& box,
                   std::string* refusal = nullptr);

// Whether a list may offer text for the box of header line `line`: what the
// box would take typed, so a pick stores nothing the box refuses (a text the
// save refuses, a letter Windows-1252 lacks, a format character such as
// U+202E among them).
bool headerTextOffered(int line, const std::string& text);

// A header line that stands in for a while (a run made without the
// project's supply): the text goes in through setHeaderLine, and the line
// gets back exactly what it held when the stand-in ends.
class HeaderLineStandIn {
public:
    HeaderLineStandIn(Session& s, int line, const std::string& text, const std::string& box);
    ~HeaderLineStandIn();
    HeaderLineStandIn(const HeaderLineStandIn&) = delete;
    HeaderLineStandIn& operator=(const HeaderLineStandIn&) = delete;

private:
    Session& s_;
    int line_;
    std::string kept_;
};

// The reader's door: the lines of a file in as lines 1..n, every other line
// emptied. Only the reader calls it in the program, on a file it has taken
// apart; a test stores through it a line as a file would hold it, such as
// one the setter refuses.
void takeProjectFileLines(Session& s, const ProjectFileLines& file);

// Every project line emptied, the header lines through setHeaderLine: the
// lines a new project starts from.
void clearProjectLines(Session& s);

// The lines of a snapshot the table took (ProjectLineTable::snapshot) back
// into ProjectLines, as they were taken: the undo store's restore. Lines
// past the snapshot's count stay as they are.
void restoreProjectLines(Session& s, const ProjectLineSnapshot& snapshot);

} // namespace qor
