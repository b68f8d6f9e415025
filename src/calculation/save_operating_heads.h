// Saving the operating heads of the last calculation as a project of their
// own: the question, the save dialog of the main window, a version-3 file
// whose pipe lines keep only the operating heads, and an undo step naming
// the file. The open project keeps its own lines, path and changed state.
#pragma once
#include <functional>
#include <string>

#include "core/session.h"

namespace qor {

enum class SaveHeadsResult {
    NotOffered, // the network needs a re-check, or every head operates
    Declined,   // the question was answered otherwise than Yes
    NoFile,     // the save dialog was closed without a name
    OwnFile,    // the name chosen is the open project's own file: refused
    Saved,
};

// SaveOperatingHeads. answered is called as soon as the question has been
// answered, whatever the answer. ComposeOnlyTag and ComposedPipeLine are
// empty again on every way out; an error of the save or of the undo step
// passes to the caller after that.
SaveHeadsResult SaveOperatingHeads(Session& s, const std::function<void()>& answered = {});

} // namespace qor
