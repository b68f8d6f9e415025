// Editing one existing pipe: what the edit-pipe dialog shows for a pipe, and
// the commit of its values (the pipe row and head record, the rebuilt stored
// line, the undo step and the re-check). Any command that changes a pipe's
// details in place can call applyPipeEdit.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "pipedialogs/pipe_fields.h"

namespace qor {

struct Session;

// Which pipe a dialog was opened for. The row alone is not enough: while a
// modeless dialog is open other commands may re-read the network, and the
// row can then hold another pipe.
struct PipeIdentity {
    int row = 0;
    int startNode = 0;
    int endNode = 0;
    std::string line; // its stored line: another command's change shows here
};
PipeIdentity identifyPipe(const Session& s, int row);
// True while the row still holds that pipe, unchanged and not deleted.
bool stillSamePipe(const Session& s, const PipeIdentity& id);

// "pipe 100 to  101": each node number after one blank.
std::string pipeName(int startNode, int endNode);

// What the edit dialog shows for a pipe. Loading also sets the dialog's
// registers (DialogPipeType, DialogPipeSize, DialogDirection, DialogHeadArea).
struct EditPipeForm {
    PipeIdentity pipe;
    std::string caption;     // "Edit data for pipe 100 to  101"
    std::string statusText;  // panel 1: "Click on 'Cancel' to leave pipe 100 to  101 as given"
    std::array<std::string, et::Count> et{}; // et(0..11); et(1) only for a coded head
    std::vector<std::string> sizes;
    std::string sizeText;
    std::string directionText;
    std::vector<std::string> slopes;
    std::string slopeText;
    std::vector<std::string> types;
    int typeIndex = -1;
    std::vector<std::string> valves;
    int valveIndex = -1;
    std::vector<std::string> headCodes;
    int headIndex = -1;      // -1: no entry chosen
    std::vector<std::string> areas;
    std::string areaText;
};
EditPipeForm loadEditPipe(Session& s, int pipe);

// The size list of the edit dialog when it is opened: "0" only while the
// network has unsized pipes, then the sizes of 2 mm and more the type offers.
std::vector<std::string> editSizeList(const Session& s, int type);

// The dialog's values at Apply.
struct EditPipeValues {
    std::array<std::string, et::Count> et{};
    std::string size, direction, slope, area;
    int typePos = -1;  // list positions; -1 when nothing is chosen
    int valvePos = -1;
    int headPos = -1;  // 0 = no head
};
// Values that leave the pipe as it is.
EditPipeValues valuesOf(Session& s, int pipe);

enum class EditPipeOutcome { Applied, PipeChanged, ProjectFull };

// Writes the values into the pipe and its head, rebuilds the pipe's stored
// line, records the undo step "Edited pipe 100 to  101", calls `unload`,
// marks the project changed and not calculated and re-reads the network.
// Refused with a message, before anything changes, when the row no longer
// holds the pipe (PipeChanged) or a new head would pass the head limit.
EditPipeOutcome applyPipeEdit(Session& s, const PipeIdentity& pipe, const EditPipeValues& v,
                              const std::function<void()>& unload = {});
EditPipeOutcome applyPipeEdit(Session& s, int pipe, const EditPipeValues& v, const std::function<void()>& unload = {});

// The angle a direction text stands for: the compass words by their first
// letters (later ones winning), "U..." 999, "D..." -999, otherwise the whole
// degrees kept in 0..359.
int editDirection(std::string_view text);

} // namespace qor
