// Node numbering tools: one node renumbered in every pipe that meets it, and
// every node in use renumbered from a start number in fixed steps.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "drawing/find_node.h" // countNodesInUse

namespace qor {

struct Session;

inline constexpr int NodeMin = 1;
inline constexpr int NodeMax = NodeNumberTop;

// The pipes that meet the node, one line each in pipe order ("Start node for"
// or "End   node for", then the pipe's nodes), for the renumber dialog.
std::string pipesAtNodeText(const Session& s, int node);

enum class NodeRenumber { Unchanged, Taken, Renumbered };
// Gives the node a new number in every pipe that starts or ends there and
// rebuilds their lines, records the undo step, runs closed (the dialog goes
// away) and redraws. A new number outside 1..9999 or equal to the old one
// changes nothing; a number in use is refused with a message and changes
// nothing. No re-check: the tables the checker derives are rebuilt by the
// next check.
NodeRenumber renumberNode(Session& s, int oldNode, int newNode, const std::function<void()>& closed = {});

enum class Resequence { Refused, Done };
// Renumbers every node in use from the start in steps (the texts as typed in
// the dialog, read as numbers): the lowest old number gets the start and the
// others follow in order (reversed by a negative step). A numbering that
// would leave 1..9999 is refused with a message and changes nothing. A start
// below 1 or a step of 0 renumbers nothing. On Done the numbers are written
// back to the settings, the undo step is recorded, the project is marked
// changed and re-checked; closed runs just before the re-check (the dialog
// goes away first, so the check's own windows stand alone).
Resequence resequenceNodes(Session& s, const std::string& startText, const std::string& stepText,
                           const std::function<void()>& closed = {});

} // namespace qor
