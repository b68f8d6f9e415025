// The undo list: the latest recorded changes of the project under their
// labels, and the return to the state after any one of them.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace qor {

struct Session;

// What frmUndo shows: the entries still restorable among the latest 50,
// oldest first, the present state last (and selected).
struct UndoListForm {
    std::string caption;             // "History log for <project>"
    std::vector<int> entries;        // history entries, in list order
    std::vector<std::string> labels; // their labels
};
UndoListForm loadUndoList(const Session& s);

// Restores history entry `entry`: all heads operate again, the project is
// marked changed, its lines become the snapshot's; `unload` closes the
// window before the re-check and the return to view mode. An entry whose
// snapshot has been replaced is refused (false), changing nothing.
bool restoreFromUndoList(Session& s, int entry, const std::function<void()>& unload = {});

} // namespace qor
