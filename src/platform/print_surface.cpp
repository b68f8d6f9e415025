#include "platform/print_surface.h"

namespace qor {

void RecordingPrintSurface::setFont(const std::string& name, double points, bool bold) {
    font = Font{name, points, bold};
}

void RecordingPrintSurface::printLine(const std::string& text) {
    if (!open_ || pages.empty()) { // a test may have cleared the pages
        pages.emplace_back();
        open_ = true;
    }
    pages.back().push_back(text);
    x_ = 0;
    y_ += lineHeight;
}

void RecordingPrintSurface::newPage() {
    if (!open_ || pages.empty()) pages.emplace_back(); // a new page before any text leaves a blank first page
    pages.emplace_back();
    open_ = true;
    x_ = 0;
    y_ = 0;
}

void RecordingPrintSurface::endDoc() {
    ++endDocCount;
    open_ = false;
    x_ = 0;
    y_ = 0;
}

std::vector<std::string> RecordingPrintSurface::allLines() const {
    std::vector<std::string> all;
    for (const auto& p : pages) all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace qor
