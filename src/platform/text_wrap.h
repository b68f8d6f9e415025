// Breaking a printed value into lines that fit a width, so that long texts
// continue on the next line in their own column instead of running off the
// paper.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace qor {

// The lines of lead followed by value: the first is lead and the start of
// the value; each further one is as many blanks as lead has characters and
// the next part, so that in a fixed-pitch font the value continues in its
// column. fits(line) says whether a whole line fits. A value is broken at a
// blank (the blanks at the break are dropped), else after a path separator,
// else between two characters; every other character of the value appears
// once, in order. Each line
// holds at least one character of the value, so a column too narrow for any
// still gives every character.
std::vector<std::string> wrapInColumn(const std::string& lead, const std::string& value,
                                      const std::function<bool(const std::string&)>& fits);

// lead followed by path, the path shortened in the middle when the whole
// does not fit: its start and its file name stay, and "…" (Windows-1252)
// stands for the folders left out. The start is at least the path's first
// folder (with its root or drive), also where the line then is too long for
// the room (for the caller to wrap); a path with no folder between that and
// its file name comes back whole.
std::string shortenedPath(const std::string& lead, const std::string& path,
                          const std::function<bool(const std::string&)>& fits);

} // namespace qor
