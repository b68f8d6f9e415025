// The node and pipe text pages of the project data window: the pipe lines
// in their stored form on up to four pages, the page text turned back into
// pipe lines, and the size warnings while a page grows.
//
// Page text here is Windows-1252 with CR LF after every line, so lengths
// count a line break as two characters.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace qor {

struct Session;

inline constexpr int TextPageCount = 4;
inline constexpr int PageCloseLength = 60000; // a page is closed once it holds more
inline constexpr int PageWarnLength = 63000;  // size warnings start above this

inline constexpr const char* PageHeading = "Start End  mm  Length Direction  PT VT HC  Area  Options";
inline constexpr const char* PageHint = "F2=find, F3=next F4=s/r";

struct PageFill {
    std::array<std::string, TextPageCount> pages;
    // Tabs of pages 2..4 shown (index 1..3); page 1's tab is always there.
    std::array<bool, TextPageCount> tabShown{true, false, false, false};
    bool tooBig = false; // the fourth page holds more than a page's worth
};

// Fills the pages from pipe lines 19..LastProjectLine. The lines that follow
// a third full page all go on page 4, so no line is left off a page. Lines
// beginning "Z!Z!" are never shown; the end line (endsProjectLines) is left
// out when the window opens (atOpening) and shown by a rebuild.
PageFill fillTextPages(const Session& s, bool atOpening);

// The lines of the pages in order: each page split at its line breaks (CR LF,
// or a lone LF or CR), a last line without a break kept when it holds more
// than blanks, the end line (endsProjectLines) left out, every line trimmed
// of blanks.
std::vector<std::string> pageLines(const std::array<std::string, TextPageCount>& pages);

// Most pipe lines a project holds: the header, the lines and "END" fill
// ProjectLines 1..5019.
int maxPipeLines();

// What changed, for the size check that every page change and every
// double-click on the tab strip runs.
enum class PageTrigger { Page1, Page2, Page3, Page4, TabStrip };
// Counts an edit and shows at most one size warning, each at most once per
// opening of the window (page 4 has its own flag). lengths: the page texts'
// lengths in characters, line breaks counted as two.
void pageSizeCheck(Session& s, PageTrigger trigger, const std::array<int, TextPageCount>& lengths);

} // namespace qor
