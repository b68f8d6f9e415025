// Typing a pipe line: the rest of a stored pipe line typed after the picked
// node, appended after the last pipe as typed and left to the checker.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace qor {

struct Session;

// What QORF34 shows for SelectedPipe. Loading sets NewPipeStartNode and
// TypedLineStart.
struct TypePipeForm {
    std::string caption; // "Add a pipe at node 120 "
    std::string header;  // Label1
    // Where the dialog goes, in twips of the main window's scale: beside the
    // click, inside the drawing area.
    double left = 0, top = 0;
};
TypePipeForm loadTypePipe(Session& s);

// Text1's key filter: a comma becomes a point.
int filterTypedKey(int keyAscii);

enum class TypePipeOutcome {
    Added,       // appended, dialog unloaded
    Closed,      // nothing typed: dialog unloaded, the add command stays
    ProjectFull, // told; nothing changed, the dialog stays
    // The line, read after the last pipe, would move that pipe's end (under
    // "+WR") where no length of its line keeps it: told, nothing changed.
    WouldMoveNodes,
};

// OK with Text1. Control characters (a pasted line break) are dropped and
// the blanks round the text trimmed. `unload` closes the dialog.
TypePipeOutcome commitTypePipe(Session& s, std::string_view typed, const std::function<void()>& unload = {});

} // namespace qor
