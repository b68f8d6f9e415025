/*
 * Records what a printout puts on its pages, for tests. Each output call appends an Item to the
 * last page of items, and each text also goes to the last entry of pages. ensurePage begins a page
 * on the first output, or on the first output after endDoc, and keeps items and landscape at least
 * as long as pages. printLine and drawLine move the current position; placed texts and the other
 * shapes leave it where it is.
 */
#include "platform/print_surface.h"

namespace qor {

void RecordingPrintSurface::setFont(const std::string& name, double points, bool bold) {
    font = Font{name, points, bold};
}

// A page is begun when no document is open or pages is empty. The resizes cover a test that
// shortened items or landscape but not pages.
void RecordingPrintSurface::ensurePage() {
    if (!open_ || pages.empty()) { // a test may have cleared the pages
        pages.emplace_back();
        items.emplace_back();
        landscape.push_back(landscape_);
        open_ = true;
    }
    if (items.size() < pages.size()) items.resize(pages.size());
    if (landscape.size() < pages.size()) landscape.resize(pages.size(), landscape_);
}

// Each item takes the font and pen width current at the time it is added. The returned reference
// lasts only until the next item is added to the same page.
RecordingPrintSurface::Item& RecordingPrintSurface::add(Kind kind) {
    ensurePage();
    Item it;
    it.kind = kind;
    it.font = font;
    it.penWidth = penWidth;
    items.back().push_back(it);
    return items.back().back();
}

// Moves down by the fixed lineHeightCm rather than by lineHeight(), and never starts a page by
// itself: from y 1.0, the next line lands at 1.5.
void RecordingPrintSurface::printLine(const std::string& text) {
    Item& it = add(Kind::Text);
    it.x = x_;
    it.y = y_;
    it.text = text;
    pages.back().push_back(text);
    x_ = 0;
    y_ += lineHeightCm;
}

void RecordingPrintSurface::drawText(double x, double y, const std::string& text, TextAlign align,
                                     std::uint32_t colour) {
    Item& it = add(Kind::Text);
    it.x = x;
    it.y = y;
    it.text = text;
    it.align = align;
    it.colour = colour;
    pages.back().push_back(text);
}

void RecordingPrintSurface::drawLine(double x1, double y1, double x2, double y2, std::uint32_t colour) {
    Item& it = add(Kind::Line);
    it.x = x1;
    it.y = y1;
    it.x2 = x2;
    it.y2 = y2;
    it.colour = colour;
    x_ = x2;
    y_ = y2;
}

void RecordingPrintSurface::drawRect(double x1, double y1, double x2, double y2, std::uint32_t colour) {
    Item& it = add(Kind::Rect);
    it.x = x1;
    it.y = y1;
    it.x2 = x2;
    it.y2 = y2;
    it.colour = colour;
}

void RecordingPrintSurface::drawCircle(double x, double y, double radius, std::uint32_t colour) {
    Item& it = add(Kind::Circle);
    it.x = x;
    it.y = y;
    // A circle keeps its radius in x2.
    it.x2 = radius;
    it.colour = colour;
}

void RecordingPrintSurface::drawImage(double x, double y, double widthCm, double heightCm, const std::uint32_t*,
                                      int pixelWidth, int pixelHeight) {
    Item& it = add(Kind::Image);
    it.x = x;
    it.y = y;
    it.x2 = widthCm;
    it.y2 = heightCm;
    it.pixelWidth = pixelWidth;
    it.pixelHeight = pixelHeight;
}

void RecordingPrintSurface::drawWatermark(const std::string& text, std::uint32_t colour) {
    Item& it = add(Kind::Watermark);
    it.text = text;
    it.colour = colour;
}

void RecordingPrintSurface::setLandscape(bool on) {
    landscape_ = on;
    // A page with nothing on it yet takes the new orientation.
    if (open_ && !items.empty() && items.back().empty() && !landscape.empty()) landscape.back() = on;
}

void RecordingPrintSurface::newPage() {
    ensurePage(); // a new page before any output leaves a blank first page
    pages.emplace_back();
    items.emplace_back();
    landscape.push_back(landscape_);
    x_ = 0;
    y_ = 0;
}

// The pages stay recorded, so the next output begins a new page after them.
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

std::vector<RecordingPrintSurface::Item> RecordingPrintSurface::itemsOf(std::size_t page, Kind kind) const {
    std::vector<Item> out;
    // A page past the last one gives an empty list.
    if (page >= items.size()) return out;
    for (const Item& it : items[page])
        if (it.kind == kind) out.push_back(it);
    return out;
}

} // namespace qor
