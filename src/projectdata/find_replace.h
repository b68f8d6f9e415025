// Find (F2), find next (F3) and replace (F4) on one text page of the project
// data window. The dialogs put the texts into SearchText and ReplaceText;
// these commands then work on the page text they are given (positions count
// characters of that text, from 0) and return what the page is to show.
// Comparisons are exact: case counts.
#pragma once
#include <optional>
#include <string>

namespace qor {

struct Session;

struct PageSelection {
    int start = 0;  // from 0
    int length = 0;
};

// F2 after the dialog: nothing when SearchText is empty (FindPosition kept).
// Otherwise selects the first occurrence, or says it was not found and puts
// the caret at the top; FindPosition = its position from 1, or 0.
std::optional<PageSelection> pageFind(Session& s, const std::string& page);

// F3: nothing when SearchText is empty or nothing was found last. Otherwise
// selects the next occurrence after the last one found, or says there is
// none, selects the last one again and sets FindPosition to 0.
std::optional<PageSelection> pageFindNext(Session& s, const std::string& page);

struct PageReplacement {
    std::string text; // the page after the changes (unchanged when count is 0)
    int count = 0;
};
// The replacement itself: every occurrence of search that begins inside
// [from, to) replaced by replace, left to right, never searching inside a
// replacement, so it always ends; the rest of the page stays as it was.
PageReplacement replaceInText(const std::string& page, const std::string& search, const std::string& replace,
                              int from, int to);

// F4 after the dialog: nothing when SearchText or ReplaceText is empty.
// Otherwise replaces within the selection (when one character or more is
// selected) or the whole page, sets FindPosition to 0 and reports the count.
// Returns the new page text when something was replaced.
std::optional<std::string> pageReplace(Session& s, const std::string& page, int selectionStart,
                                       int selectionLength);

} // namespace qor
