// Column widths of a report list: fitted to contents and headers, and kept
// filling the list's width as the list is resized.
#pragma once
#include <vector>

namespace qor {

// Widths for ResizeColumns: mode 1 fits each column to its widest item;
// any other mode to the wider of its header and its widest item, the last
// column then also filling what is left of the client width.
std::vector<int> autosizeColumns(const std::vector<int>& contentWidths, const std::vector<int>& headerWidths, int mode,
                                 int clientWidth);

// Rescales the columns to a new client width: every column but the last by
// clientWidth / fitWidth (1 when fitWidth is 0), rounded with halves to even,
// the last taking the rest. fitWidth becomes clientWidth. False, and nothing
// changed, when the client width is fitWidth already.
bool fitColumnsToWidth(std::vector<int>& widths, int clientWidth, int& fitWidth);

} // namespace qor
