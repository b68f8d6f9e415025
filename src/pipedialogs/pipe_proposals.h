// What the add-pipe dialog proposes beyond the upstream pipe: the check of
// the typed end node against the network, the length, bearing and slope to
// an end node that exists already, the next free node number ("Auto"), and
// the details of an earlier pipe copied into the fields.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "pipedialogs/pipe_fields.h"

namespace qor {

struct Session;

// The pipe from the dialog's start point to an existing node.
struct GeometryProposal {
    double length = 0;   // m; straight length for a vertical pipe
    double bearing = 0;  // degrees from north; 999 up, -999 down
    double slope = 0;    // degrees
    bool headAtNode = false;
    // Texts the fields take on Yes.
    std::string lengthText, directionText, slopeText;
    MessageRequest box;  // Yes / No, information icon
};
// From NewPipeStartXYZ to the point (x, y, z).
GeometryProposal proposeGeometry(const Session& s, double x, double y, double z, bool headAtNode);

// The entry that takes the place of the no-head entry on Yes.
inline constexpr const char* NoHeadPermittedEntry = "No head permitted - existing end node";

struct EndNodeCheck {
    int node = 0;  // the whole number checked, and the one to write back
    std::optional<MessageRequest> refusal; // the field is emptied and keeps the focus
    std::string label;                     // caption of Label22
    std::optional<GeometryProposal> proposal;
    // In place of a proposal, for an end node nearer the start node than any
    // pipe line can keep them apart: told, the field kept.
    std::optional<MessageRequest> notice;
};
// The end-node field when left, its value already kept within 0..9999. Sets
// EndNodeUsed (also after a same-pipe refusal).
EndNodeCheck checkEndNode(Session& s, double value);

// The number a command offers for a new node after `highest`, the highest
// in use: `highest` + `step`, or, where that passes the highest node a pipe
// may start from (the next pipe goes on from it), the number after
// `highest`; nothing when no number is left.
std::optional<int> offeredNodeNumber(int highest, int step);

// "Auto": the offered node number, or nothing when the field holds a number
// already or no number is left (`full`).
struct AutoNodeNumber {
    std::optional<std::string> text;
    bool full = false;
};
AutoNodeNumber autoEndNodeNumber(Session& s, std::string_view endNodeText);
// No number is left after the highest in use: the user types one into the
// box named ("end node number").
MessageRequest noNodeNumberLeftMessage(const Session& s, const std::string& box);

// An earlier pipe's details for the add dialog's fields. The start and end
// node are not part of them.
struct CopiedPipe {
    std::array<std::optional<std::string>, et::Count> et{}; // unset: the field keeps its text
    std::vector<std::string> sizes; // the size list for the pipe's type
    std::string sizeText;
    std::string typeText;
    int typeIndex = 0;
    std::string directionText;
    std::string slopeText;
    std::optional<int> valveIndex;  // unset: the field keeps its entry
    int headIndex = 0;              // 0: no head
    std::string areaText;
};
enum class CopyOutcome { Copied, EndNodeInUse, NoPipe };
struct CopyResult {
    CopyOutcome outcome = CopyOutcome::NoPipe;
    CopiedPipe fields;
};
// Copies pipe `entry` + 1 (the 0-based entry of the dialog's pipe list; -1
// when none is chosen). Refused with a message while the end node typed is
// one the network uses (EndNodeUsed 1). Sets the proposed and dialog type,
// size and direction.
CopyResult copyEarlierPipe(Session& s, int entry);

} // namespace qor
