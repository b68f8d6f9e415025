// File names the file commands make.
#pragma once
#include <string>

namespace qor {

// Next free version copy of a project: folder, the name up to its first ".",
// "_Ver" and a number, ".qor" (the first candidate has no number). Empty when
// the path has no file name.
std::string nextVersionFileName(const std::string& projectPath);

} // namespace qor
