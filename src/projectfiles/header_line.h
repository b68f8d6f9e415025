// The one door to the 18 header lines of ProjectLines. Every writer outside
// the reader stores a header line through setHeaderLine, which makes the
// save's own check first: a text the project file could not hold there, or
// would not read back as written, is refused with the box's name and nothing
// is stored. scripts/check_header_lines.cmake (ctest header_lines) refuses
// any other write of a header line.
#pragma once
#include <string>
#include <vector>

namespace qor {

struct Session;

// Empty when a project file holding text as header line `line` opens again
// with that line as written (the save's guard, lineNotReadBack, on a file
// made of it); else the sentence that names the box and says why.
std::string headerLineRefusal(int line, const std::string& box, const std::string& text);

// Stores text as header line `line` when headerLineRefusal has nothing
// against it and returns true; else stores nothing, returns false and puts
// the refusal in *refusal.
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

// The lines 1..count of an undo snapshot back into ProjectLines, as they
// were taken from it.
void restoreProjectLines(Session& s, const std::vector<std::string>& snapshot, int count);

} // namespace qor
