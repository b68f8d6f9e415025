// Breaking a pipe in two at a new node: what the break dialog shows for the
// picked pipe, its fraction buttons and field rules, and the commit that
// shortens the pipe and inserts the second part directly after it.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/typed_number.h"
#include "platform/uihost.h"

namespace qor {

struct Session;

// What frmBreakCommand shows for SelectedPipe. Loading also keeps the pipe's
// length in BreakPipeLength.
struct BreakForm {
    std::string caption;      // "Break pipe command"
    std::string startNode;    // lblStartNode: "100"
    std::string endNode;      // lblEndNode: " 110" (with its blank)
    std::string pipeType;     // lblPipeType: " 80 mm of Medium steel"
    std::string pipeInfo;     // lblPipeInfo, lines joined by NewLine
    bool thirdsEnabled = true; // "1/3" and "2/3"
    std::string newNode;      // tb(0): the node number offered (offeredNodeNumber), empty when none is left
    bool noNodeNumberLeft = false; // told when the dialog opens
};
BreakForm loadBreakPipe(Session& s);

// The fraction buttons: BreakPipeLength x fraction to 3 decimals, as text;
// nothing (empty) while the length is not above 0.
std::string breakFractionText(const Session& s, double fraction);

// The two boxes, as a message names them, and the largest number each takes.
NumberField breakNodeField();
NumberField breakLengthField();

// tb(0) when it loses the focus: 1..9999 without decimals; `limited` when a
// bound replaced the value (shown in light red).
struct BreakNodeLeave {
    std::string text;
    bool limited = false;
};
BreakNodeLeave leaveBreakNode(std::string_view text);

// Key filters: the character to enter, 0 to drop it.
int filterBreakNodeKey(int keyAscii);   // tb(0): a comma becomes a point
int filterBreakLengthKey(int keyAscii); // txtPipeLength: digits, point, blank, backspace

// The length check: the refusal when the length is not shorter than the pipe.
std::optional<MessageRequest> breakLengthRefusal(const Session& s, std::string_view lengthText);

enum class BreakOutcome {
    Broken,        // committed, dialog unloaded
    Closed,        // no node or no length: dialog unloaded, nothing changed
    NodeUsed,      // told; tb(0) emptied and focused
    LengthRefused, // told; txtPipeLength emptied and focused
    ProjectFull,   // told; nothing changed, the dialog stays
    MovesANode,    // told why the parts cannot keep every node; nothing changed, txtPipeLength focused
};

// The Break button for SelectedPipe. `unload` closes the dialog (before the
// re-check).
BreakOutcome commitBreakPipe(Session& s, std::string_view nodeText, std::string_view lengthText,
                             const std::function<void()>& unload = {});

} // namespace qor
