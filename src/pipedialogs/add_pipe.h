// Adding a pipe: what the add-pipe dialog proposes from the upstream pipe,
// and the commit of its values (checks, the pipe row and head record, the
// stored line inserted before "END", the undo step and the re-check); and the
// start node of a new network. The dialogs gather and show; these decide.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pipedialogs/pipe_fields.h"

namespace qor {

struct Session;

// What the add dialog shows when it opens, from SelectedPipe (0: none).
// Loading also sets the dialog's registers (NewPipeStartNode,
// HeadAtStartNode, NewPipeStartXYZ, the proposed and dialog type, size,
// direction and head area) and the status prompt.
struct AddPipeForm {
    std::string caption;       // "Adding a pipe - start node = 100"
    std::string upstreamText;  // Text1
    std::array<std::string, et::Count> et{};
    std::vector<std::string> sizes;   // "0" then the sizes of the type
    std::string sizeText;
    int directionIndex = 0;
    std::string slopeText;
    std::vector<std::string> slopes;
    std::vector<std::string> types;
    int typeIndex = 0;
    std::vector<std::string> valves;
    std::vector<std::string> headCodes;
    int headIndex = 0;        // -1: no entry selected
    std::vector<std::string> areas;
    std::string areaText;
    std::vector<std::string> pipeLines; // List1
    int pipeLineIndex = -1;
    std::string lockCaption;  // "LL - ON" or "LL"
    bool noNodeNumberLeft = false; // automatic numbering found no number to offer: told
};
AddPipeForm loadAddPipe(Session& s);

// The dialog's values at the Add button.
struct AddPipeValues {
    std::array<std::string, et::Count> et{};
    std::string size, direction, slope, area, headCode;
    int typePos = 0;   // list position of ec(3)
    int valvePos = 0;  // list position of ec(4)
    int headPos = 0;   // list position of ec(5), 0 = no head
};

// WouldMoveNodes: the new line, read after the last pipe, would move that
// pipe's end (under "+WR") and no length of its line keeps it: told,
// nothing changed.
enum class AddPipeOutcome { Added, MissingEndNode, MissingLength, CannotGoUp, CannotGoDown, ProjectFull, WouldMoveNodes };
struct AddPipeResult {
    AddPipeOutcome outcome = AddPipeOutcome::Added;
    int focusEt = -1;          // the field at fault (page 0)
    int focusEc = -1;
    int pipe = 0;              // the new pipe's row
    int line = 0;              // its project line
    std::string densityText;   // et(1) as committed (the design density when it was 0)
};

// The Add button: refusals are told in a message box and change nothing;
// on success the dialog is unloaded through `unload` (between the undo step
// and the re-check), the prompt asks for the next pipe and the network is
// re-read. The command mode is left as it is.
AddPipeResult commitAddPipe(Session& s, const AddPipeValues& v, const std::function<void()>& unload = {});

// ---- The start-node dialog.
// The number in the box as the source node: leading number, half to even,
// kept in 1..9990 (an empty or non-numeric text gives 1).
int startNodeFromText(std::string_view text);
// True when the box holds a number in 1..9990 (else the box turns red).
bool startNodeTextValid(std::string_view text);
// Sets SourceNode and empties the pipe table for the first pipe (which then
// lands on line 19), plan view, whole network, and reads the pipe data file.
void applyStartNode(Session& s, int node);

} // namespace qor
