// Repeating a group of pipes with new node numbers: the group named by the
// start node of its first pipe and the end node of its last, its copy hung
// from an existing end node with every node shifted by one offset, and up to
// three direction pairs turned.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/typed_number.h"

namespace qor {

struct Session;

// The two node boxes changed: RepeatFirstRow and RepeatLastRow are set (0
// for no group). `text3` is what Text3 shows now (nullopt: it keeps what it
// showed); `groupFound` shows Frame2, empties Text4 and puts the focus there.
struct RepeatGroupView {
    std::optional<std::string> text3;
    bool groupFound = false;
};
RepeatGroupView findRepeatGroup(Session& s, std::string_view startText, std::string_view endText);

// The boxes as a message names them, and the largest number each takes:
// the group's start and end node, the existing end node the copy hangs
// from, and the angles.
NumberField repeatStartField();
NumberField repeatEndField();
NumberField repeatTargetField();
NumberField repeatAngleField();

struct RepeatInput {
    std::string text1, text2, text4;   // the node boxes, as typed
    std::array<std::string, 6> angles; // Text5 .. Text10: from, to, from, to, from, to
};

enum class RepeatOutcome {
    Copied,       // appended, dialog unloaded
    NotEndNode,   // told; Text4 emptied and focused
    Nothing,      // no group or no node: the dialog stays
    Clashes,      // copies would repeat existing pipes: told, nothing copied
    OutOfRange,   // a new node would leave 1..9999: told, nothing copied
    ProjectFull,  // told, nothing copied
    // A copy would meet the network at a node in use other than the one it
    // hangs from, or its lines, read after the last pipe, would move that
    // pipe's end (under "+WR") where no length of its line keeps it: told,
    // nothing copied.
    JoinsNetwork,
    WouldMoveNodes,
    // A pipe of the group hangs from a node outside it: its copy would hang
    // from a node no pipe reaches. Told, nothing copied.
    HangsOutside,
};

// The Copy button. `unload` closes the dialog (before the re-check).
RepeatOutcome commitRepeatGroup(Session& s, const RepeatInput& in, const std::function<void()>& unload = {});

} // namespace qor
