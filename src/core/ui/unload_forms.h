// Closes the program's other windows when the main window goes.
#pragma once
#include <string>

namespace qor {

struct Session;

// Closes every top-level window whose name differs from the given one, in
// turn; a failure is logged and the next window is closed.
void UnloadAllForms(const Session& s, const std::string& keepName);

} // namespace qor
