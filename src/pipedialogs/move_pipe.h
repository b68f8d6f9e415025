// Moving a pipe to another start node: the free ends the move dialog offers
// and the commit, which either changes the start node in place or marks the
// line deleted and inserts the moved pipe after the last pipe ending at the
// new node.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/typed_number.h"

namespace qor {

struct Session;

// What QORF28 shows for SelectedPipe; loading also sets status panel 1.
struct MoveForm {
    std::string caption;            // "Move pipe 7"
    std::string label1;             // "Current Start Node = 101"
    std::string label2;             // "Select a new node number"
    std::vector<std::string> nodes; // free ends, ascending, without the pipe's own start
    std::string text;               // the highest end node
};
MoveForm loadMovePipe(Session& s);

// The combo's text: a node number, as a message names it, and the largest
// number it takes.
NumberField moveNodeField();

enum class MoveOutcome {
    Moved,       // committed, dialog unloaded
    Cancelled,   // empty or 0: dialog unloaded, view mode, nothing changed
    Refused,     // told; the dialog stays for another node
    ProjectFull, // told; nothing changed, the dialog stays
};

// OK for SelectedPipe with the combo's text. Refused: a node at which no pipe
// ends (the move would leave the pipe hanging from nowhere), and a node at
// the pipe's own end or further down its branch (the branch would hang from
// itself), and a move that would move another pipe's end, the slope rules
// measuring it with a line before or after it that the move changes, where
// no length of its line keeps it in place (a moved line's neighbours are
// otherwise given the lengths that keep them). `unload` closes the dialog.
MoveOutcome commitMovePipe(Session& s, std::string_view text, const std::function<void()>& unload = {});

} // namespace qor
