/*
 * Computes list column widths in whole pixels: autosizeColumns for a fresh fit, and
 * fitColumnsToWidth to rescale them as the client width changes. The caller keeps fitWidth between
 * calls as the width the columns last filled.
 */
#include "drawing/column_fit.h"

#include <algorithm>
#include <numeric>

#include "platform/numbers.h"

namespace qor {

std::vector<int> autosizeColumns(const std::vector<int>& contentWidths, const std::vector<int>& headerWidths, int mode,
                                 int clientWidth) {
    std::vector<int> widths(contentWidths.size());
    for (std::size_t c = 0; c < widths.size(); ++c) {
        widths[c] = contentWidths[c];
        if (mode != 1 && c < headerWidths.size()) widths[c] = std::max(widths[c], headerWidths[c]);
    }
    if (mode != 1 && !widths.empty()) {
        // Sums every column but the last; widths 100, 50, 30 in a 400 client give the last column
        // max(30, 250) = 250.
        const int others = std::accumulate(widths.begin(), widths.end() - 1, 0);
        widths.back() = std::max(widths.back(), clientWidth - others);
    }
    return widths;
}

bool fitColumnsToWidth(std::vector<int>& widths, int clientWidth, int& fitWidth) {
    if (clientWidth == fitWidth) return false;
    const double ratio = fitWidth > 0 ? double(clientWidth) / double(fitWidth) : 1.0;
    fitWidth = clientWidth;
    if (widths.empty()) return true;
    int sum = 0;
    for (std::size_t c = 0; c + 1 < widths.size(); ++c) {
        widths[c] = int(roundHalfEven(ratio * widths[c]));
        sum += widths[c];
    }
    // The last column absorbs the rounding, so the columns add up exactly to the client width.
    widths.back() = clientWidth - sum;
    return true;
}

} // namespace qor
