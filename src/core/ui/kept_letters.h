// The boxes whose text a command stores into a Windows-1252 store (a
// project's lines, pages and comments, the last-state file, the printout's
// options) go through one rule before anything is stored: a letter the code
// page cannot keep is named (core/kept_letters.h) and the command does not
// go on. Text read back from a box comes through textFromQt, which never puts
// "?" in a letter's place.
#pragma once
#include <QString>
#include <string>
#include <vector>

class QWidget;

namespace qor {

struct Session;

namespace winhelp {

struct TypedBox {
    QWidget* box; // a line box, a list box that takes typing or a text page
    std::string caption;
    // The bytes the box was filled with: while it shows them, they are kept
    // as they stand (a name read from a UTF-8 file keeps its letters).
    std::vector<std::string> filledWith = {};
};

// The text a line box, a list box or a text page shows (a page's line and
// paragraph separators as line breaks).
QString shownText(const QWidget* box);

// True when the code page keeps every letter typed into the boxes (a box
// that is hidden, read-only, or shows what it was filled with, is not typed
// into).
// Else the letters are named box by box, the first box that holds one is
// brought into view and takes the focus, its text as the user left it (a
// line box's selected, a page's first such letter), and false comes back:
// nothing is stored. holder names the file when it is not a project.
bool lettersKept(const Session& s, const std::vector<TypedBox>& boxes, const std::string& title,
                 const std::string& command, const std::string& holder = "A project file");

} // namespace winhelp
} // namespace qor
