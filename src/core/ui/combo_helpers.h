// List helpers for combo boxes: file names of a folder, and the position of
// an entry by its exact text.
#pragma once
#include <string>

class QComboBox;

namespace qor {

struct Session;

// Adds the names of the folder's ordinary files that match the pattern, in
// the order found; the box is not cleared first. Errors are shown.
void LoadCombBoxWithFiles(Session& s, const std::string& folder, const std::string& pattern, QComboBox* combo);
// Position (from 0) of the first entry equal to the text (case counts); -1
// when there is none.
int ComboIndexOf(const QComboBox* combo, const std::string& text);

} // namespace qor
