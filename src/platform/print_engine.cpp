/*
 * Builds a paginated print document from a stream of calls that set the layout and font, choose a
 * section, and add text, lines and table rows. The body's items go straight onto the current page,
 * while header and footer items gather in their Section. When a page first gets body content,
 * fixSections snapshots the header and footer into shared sets. Text is measured by widthOf (a
 * width table, or the presenter's measure, cached), wrapped to the room it has, and moved to a new
 * page when it passes the bottom of the body band. finish() builds each page from its header set,
 * footer set and body items and replaces "<pg>" with the page number; ShowDocument and Take call
 * it, and after that adding text, lines or rows throws. renderDocument then draws a finished
 * document on a PrintSurface in centimetres, relative to the surface's origin.
 */
#include "platform/print_engine.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/numbers.h"
#include "platform/print_surface.h"
#include "platform/text.h"
#include "platform/text_wrap.h"

namespace qor {

namespace {

// A4 paper in twips (1440 to the inch); paperWidth and paperHeight swap the two for landscape.
constexpr int A4Width = 11906;  // 21.0 cm
constexpr int A4Height = 16838; // 29.7 cm

// Only spaces and tabs are trimmed; an all-blank text gives an empty string.
std::string trimmed(const std::string& t) {
    const auto a = t.find_first_not_of(" \t");
    if (a == std::string::npos) return std::string();
    const auto b = t.find_last_not_of(" \t");
    return t.substr(a, b - a + 1);
}

// Each "<pg>" becomes the page number, and the search resumes after the inserted digits: "Page
// <pg>" on page 12 gives "Page 12".
std::string replacePageTag(std::string t, int page) {
    const std::string n = std::to_string(page);
    for (std::size_t at = t.find("<pg>"); at != std::string::npos; at = t.find("<pg>", at + n.size()))
        t.replace(at, 4, n);
    return t;
}

// CR, LF and CRLF each end one line, and the result always has at least one line: "a\r\nb\n" gives
// "a", "b", "", and an empty text gives one empty line.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string cur;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(cur);
            cur.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            cur += c;
        }
    }
    lines.push_back(cur);
    return lines;
}

// A parsed table-cell format: width is in twips (one inch by default), gap is the space after the
// cell before the next one, and colour goes onto each text item of the cell.
struct CellFormat {
    int align = 0; // 0 left, 1 right, 2 centre
    int width = 1440;
    int gap = 0;
    std::uint32_t colour = 0;
};

// "r 3000;200" or "l 1100;100;color=255".
CellFormat parseFormat(const std::string& format) {
    // An optional first letter sets the alignment ('r' right, 'c' centre, any other letter left).
    // The first ";" part is the width, the second is the gap unless it is a colour, and "color="
    // or "colour=" may stand in any later part. Other later parts are ignored. "r 3000;200" gives
    // right, 3000, 200. An empty format, a bare letter, an unreadable number or a negative width
    // or gap throws.
    const std::string f = trimmed(format);
    CellFormat cf;
    if (f.empty()) throw PrintEngineError("Invalid column format: '" + format + "'");
    std::size_t at = 0;
    if (std::isalpha(static_cast<unsigned char>(f[0]))) {
        const char a = char(std::tolower(static_cast<unsigned char>(f[0])));
        cf.align = a == 'r' ? 1 : a == 'c' ? 2 : 0;
        at = 1;
    }
    std::vector<std::string> parts;
    std::string rest = f.substr(at);
    std::size_t start = 0;
    while (true) {
        const auto semi = rest.find(';', start);
        parts.push_back(trimmed(rest.substr(start, semi == std::string::npos ? std::string::npos : semi - start)));
        if (semi == std::string::npos) break;
        start = semi + 1;
    }
    // readPlainNumber must take the whole part, so "3000x" or "3 000" is rejected, not read as
    // 3000 or 3.
    auto number = [&](const std::string& t) {
        double v = 0;
        if (t.empty() || readPlainNumber(t, v) != t.size()) throw PrintEngineError("Invalid column format: '" + format + "'");
        return v;
    };
    cf.width = int(std::lround(number(parts[0])));
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string p = lowerAscii(parts[i]);
        if (p.empty()) continue;
        // The part is already lowercased, so "Color=" is accepted too.
        if (startsWith(p, "color=") || startsWith(p, "colour=")) {
            cf.colour = std::uint32_t(std::llround(number(p.substr(p.find('=') + 1))));
        } else if (i == 1) {
            cf.gap = int(std::lround(number(p)));
        }
    }
    if (cf.width < 0 || cf.gap < 0) throw PrintEngineError("Invalid column format: '" + format + "'");
    return cf;
}

// Advance widths of the printable ASCII characters (32 to 126) in
// thousandths of the font size: the sans-serif font regular and bold.
constexpr short SansWidths[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278, 556, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667, 611, 778,
    722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278,
    278, 278, 469, 556, 333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};
// The bold counterpart of the table above, indexed the same way, by character code minus 32.
constexpr short SansBoldWidths[95] = {
    278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278, 556, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611, 975, 722, 722, 722, 722, 667, 611, 778,
    722, 278, 556, 722, 611, 833, 722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 333,
    278, 333, 584, 556, 333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889, 611, 611,
    611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584};

// Only these three names, after trimming and lowercasing, count as fixed pitch; each of their
// characters is 600 thousandths wide.
bool fixedPitch(const std::string& fontName) {
    const std::string n = lowerAscii(trimmed(fontName));
    return n == "courier new" || n == "courier" || n == "fixedsys";
}

// Twips.
int textWidthIn(const std::string& text, const PrintFont& font) {
    // Adds up each byte's width in thousandths of the font size, then scales by points and twips
    // per point. "abc" in Courier at 10 pt is 1800 units, the twips of 18 points. A byte outside
    // 32..126, such as each byte of a UTF-8 letter, counts 1000, so such text is overestimated.
    long units = 0;
    const bool fixed = fixedPitch(font.name);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (fixed) units += 600;
        else if (c >= 32 && c <= 126) units += (font.bold ? SansBoldWidths : SansWidths)[c - 32];
        else units += 1000; // wider than any letter, so the text still fits
    }
    return int(std::lround(double(units) * font.points * TwipsPerPoint / 1000.0));
}

} // namespace

// ---------------------------------------------------------------- document

std::vector<std::string> PrintDocument::texts(std::size_t page) const {
    // Only the Text items of the page, in the order they were stored; a page beyond the document
    // gives an empty list.
    std::vector<std::string> out;
    if (page >= pages.size()) return out;
    for (const PrintItem& it : pages[page].items)
        if (it.kind == PrintItem::Kind::Text) out.push_back(it.text);
    return out;
}

std::vector<std::string> PrintDocument::allTexts() const {
    std::vector<std::string> out;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const auto t = texts(p);
        out.insert(out.end(), t.begin(), t.end());
    }
    return out;
}

// Matches y exactly. The pointers point into the document, so they hold only while it is
// unchanged.
std::vector<const PrintItem*> PrintDocument::itemsAt(std::size_t page, int y) const {
    std::vector<const PrintItem*> out;
    if (page >= pages.size()) return out;
    for (const PrintItem& it : pages[page].items)
        if (it.kind == PrintItem::Kind::Text && it.y == y) out.push_back(&it);
    return out;
}

// Each page sets its orientation before newPage, so the new sheet takes it; the first page uses
// the surface's sheet already open. The watermark is drawn before the page's items, and twip
// positions become centimetres less the surface origin. Empty texts are skipped.
void renderDocument(const PrintDocument& doc, PrintSurface& surface) {
    auto cm = [](int twips) { return double(twips) / TwipsPerCm; };
    for (std::size_t i = 0; i < doc.pages.size(); ++i) {
        const PrintPage& page = doc.pages[i];
        surface.setLandscape(page.landscape);
        if (i > 0) surface.newPage();
        const double ox = surface.originX(), oy = surface.originY();
        if (!doc.watermark.empty()) surface.drawWatermark(doc.watermark, doc.watermarkColour);
        for (const PrintItem& it : page.items) {
            if (it.kind == PrintItem::Kind::Text) {
                if (it.text.empty()) continue;
                surface.setFont(it.font.name, it.font.points, it.font.bold);
                surface.drawText(cm(it.x) - ox, cm(it.y) - oy, it.text, TextAlign(it.align), it.colour);
            } else {
                // A dot of the surface's pen is 0.1 mm.
                surface.setPenWidth(std::max(1.0, it.lineWidth / (TwipsPerCm / 100.0)));
                surface.drawLine(cm(it.x) - ox, cm(it.y) - oy, cm(it.x2) - ox, cm(it.y2) - oy, it.colour);
            }
        }
    }
    // Leaves the pen at its single-dot width for whatever the surface draws next.
    surface.setPenWidth(1);
}

// ---------------------------------------------------------------- engine

PrintEngine::PrintEngine(DocumentPresenter* presenter) : presenter_(presenter) {
    // The body cursor starts at the top-left of the body band of the default layout.
    body_.x = layout_.left;
    body_.y = layout_.top + layout_.header;
    body_.lastBottom = body_.y;
}

// A number followed by an optional unit, in any letter case: cm, mm, in or ", pt, or twips for no
// unit, "tw" or "twips". "2.5 cm" gives 2.5 × TwipsPerCm rounded, "1in" gives 1440. A negative
// result, one above 100000 twips or an unknown unit throws.
int PrintEngine::ParseMeasure(const std::string& measure) {
    const std::string t = lowerAscii(trimmed(measure));
    double v = 0;
    const std::size_t taken = readPlainNumber(t, v);
    if (taken == 0) throw PrintEngineError("Invalid measurement: '" + measure + "'");
    const std::string unit = trimmed(t.substr(taken));
    double twips = 0;
    if (unit == "cm") twips = v * TwipsPerCm;
    else if (unit == "mm") twips = v * TwipsPerCm / 10.0;
    else if (unit == "in" || unit == "\"") twips = v * 1440.0;
    else if (unit == "pt") twips = v * TwipsPerPoint;
    else if (unit.empty() || unit == "tw" || unit == "twips") twips = v;
    else throw PrintEngineError("Invalid measurement: '" + measure + "'");
    if (twips < 0 || twips > 100000) throw PrintEngineError("Invalid measurement: '" + measure + "'");
    return int(std::lround(twips));
}

int PrintEngine::TextWidth(const std::string& text) const { return widthOf(text, font_); }

// Takes the larger of the table estimate and the presenter's measure (points to twips, rounded
// up), so a presenter can only widen a text. Results are cached by font name, size, boldness and
// text. With no presenter, or for an empty text, the table alone is used.
int PrintEngine::widthOf(const std::string& text, const PrintFont& font) const {
    const int table = textWidthIn(text, font);
    if (!presenter_ || text.empty()) return table;
    std::string key = font.name + '\n' + std::to_string(font.points) + (font.bold ? "b\n" : "\n") + text;
    if (const auto known = widths_.find(key); known != widths_.end()) return known->second;
    const int drawn = int(std::ceil(presenter_->textWidth(font, text) * TwipsPerPoint));
    return widths_[std::move(key)] = std::max(table, drawn);
}

std::vector<std::string> PrintEngine::fitted(const std::string& text, int room, const PrintFont& font) const {
    // A room of zero or less means no limit, and the text comes back whole.
    if (room <= 0 || widthOf(text, font) <= room) return {text};
    return wrapInColumn("", text, [&](const std::string& t) { return widthOf(t, font) <= room; });
}

// Converts by the factor each code uses: 6 as millimetres, 7 centimetres, 5 inches, 1 points; any
// other code takes the value as twips. (7, 2.0) gives 2 × TwipsPerCm rounded.
int PrintEngine::ToEngineUnits(int unit, double value) const {
    switch (unit) {
    case 6: return int(std::lround(value * TwipsPerCm / 10.0));
    case 7: return int(std::lround(value * TwipsPerCm));
    case 5: return int(std::lround(value * 1440.0));
    case 1: return int(std::lround(value * TwipsPerPoint));
    default: return int(std::lround(value));
    }
}

void PrintEngine::keepOffTheEdge(Layout& l) {
    // Printers leave a quarter inch at each edge of the paper unprinted: a
    // smaller margin is taken as that, so nothing is lost there.
    constexpr int Unprinted = 360;
    // Only the four paper margins are raised to 360 twips; the header and footer heights are left
    // as given.
    for (int* m : {&l.left, &l.right, &l.top, &l.bottom}) *m = std::max(*m, Unprinted);
}

void PrintEngine::SetPageLayout(const std::string& left, const std::string& right, const std::string& top,
                                const std::string& bottom, const std::string& header, const std::string& footer,
                                int paper, const std::string& extra) {
    // Everything is parsed and checked before any state changes, so a throw leaves the old layout
    // in force. The paper and extra arguments are not used, and the orientation stays as it was.
    Layout l;
    l.left = ParseMeasure(left);
    l.right = ParseMeasure(right);
    l.top = ParseMeasure(top);
    l.bottom = ParseMeasure(bottom);
    l.header = ParseMeasure(header);
    l.footer = ParseMeasure(footer);
    keepOffTheEdge(l);
    l.landscape = layout_.landscape;
    if (l.left + l.right >= paperWidth(l) || l.top + l.bottom + l.header + l.footer >= paperHeight(l))
        throw PrintEngineError("The page layout leaves no room for the body");
    // Worked out before layout_ is replaced: the body cursor moves to the new band only while the
    // current page has no body, so text already placed keeps its flow.
    const bool moveBody = pages_.empty() || !pages_.back().hasBody;
    layout_ = l;
    nextLayout_ = l;
    // The change also applies to the page being built, not only to the pages after it.
    if (!pages_.empty()) pages_.back().layout = l;
    if (moveBody) {
        body_.x = l.left;
        body_.y = l.top + l.header;
        body_.lastBottom = body_.y;
    }
}

void PrintEngine::NewPageLayout(const std::string& left, const std::string& right, const std::string& top,
                                const std::string& bottom, const std::string& header, const std::string& footer,
                                int paper) {
    // Sets only nextLayout_, which beginPage gives to pages after the first; the current page
    // keeps its layout. The paper argument is not used.
    Layout l;
    l.left = ParseMeasure(left);
    l.right = ParseMeasure(right);
    l.top = ParseMeasure(top);
    l.bottom = ParseMeasure(bottom);
    l.header = ParseMeasure(header);
    l.footer = ParseMeasure(footer);
    keepOffTheEdge(l);
    l.landscape = nextLayout_.landscape;
    if (l.left + l.right >= paperWidth(l) || l.top + l.bottom + l.header + l.footer >= paperHeight(l))
        throw PrintEngineError("The page layout leaves no room for the body");
    nextLayout_ = l;
    // Sections defined from now on belong to the new layout's pages.
}

void PrintEngine::SetLeftMargin(int twips) {
    // The raw value is checked against the paper and right margin before being raised to the
    // unprinted edge. The body x follows only when it stood at the old left margin: with x at 1440
    // and a new margin of 2000, x becomes 2000, while an x of 3000 stays.
    if (twips < 0 || twips >= paperWidth(layout_) - layout_.right)
        throw PrintEngineError("Invalid left margin");
    twips = std::max(twips, 360); // the unprinted edge
    const bool atLineStart = body_.x == layout_.left;
    layout_.left = twips;
    nextLayout_.left = twips;
    if (!pages_.empty()) pages_.back().layout.left = twips;
    if (atLineStart) body_.x = twips;
}

void PrintEngine::SetOrientation(int orientation) {
    // Only 2 means landscape. The current page changes too, but only while it has no body.
    if (orientation != 1 && orientation != 2) throw PrintEngineError("Invalid orientation");
    const bool land = orientation == 2;
    nextLayout_.landscape = land;
    if (pages_.empty() || !pages_.back().hasBody) {
        layout_.landscape = land;
        if (!pages_.empty()) pages_.back().layout.landscape = land;
    }
}

void PrintEngine::SetWatermark(const std::string& text, std::uint32_t colour, const std::string&, bool, int) {
    // One watermark for the whole document, the last one set, drawn on every page. The remaining
    // arguments are not used.
    watermark_ = text;
    watermarkColour_ = colour;
}

int PrintEngine::paperWidth(const Layout& l) const { return l.landscape ? A4Height : A4Width; }
int PrintEngine::paperHeight(const Layout& l) const { return l.landscape ? A4Width : A4Height; }

// The header and footer sections take the next layout, the body the layout of the page in force;
// GetPageBottom follows the same rule.
const PrintEngine::Layout& PrintEngine::currentLayout() const {
    // The header and footer being defined after NewPageLayout belong to the
    // pages of the new layout.
    if (current_ != 2) return nextLayout_;
    return layout_;
}

// current_ 0 is the header, 1 the footer, and any other value the body.
PrintEngine::Section& PrintEngine::section() { return current_ == 0 ? header_ : current_ == 1 ? footer_ : body_; }
const PrintEngine::Section& PrintEngine::section() const {
    return current_ == 0 ? header_ : current_ == 1 ? footer_ : body_;
}

void PrintEngine::SelectSection(const std::string& name) {
    // Names are matched in any letter case, and "inside" is another name for the body.
    const std::string n = lowerAscii(trimmed(name));
    int which;
    if (n == "header") which = 0;
    else if (n == "footer") which = 1;
    else if (n == "inside" || n == "body") which = 2;
    else throw PrintEngineError("Unknown section: '" + name + "'");
    current_ = which;
    const Layout& l = nextLayout_;
    // On a page without body, a cursor still untouched at the band top moves below the header's
    // lowest point, so body text clears a header taller than its band.
    if (which == 2 && (pages_.empty() || !pages_.back().hasBody) && body_.y == bandTop() &&
        body_.lastBottom == bandTop()) {
        body_.y = bodyTop();
        body_.lastBottom = body_.y;
    }
    if (which == 0) {
        // A header already taken by a page is replaced, not added to.
        if (!headerDirty_ || header_.items.empty()) {
            header_ = Section{};
            header_.x = l.left;
            header_.y = l.top;
            header_.lastBottom = header_.y;
            headerDirty_ = true;
        }
    } else if (which == 1) {
        if (!footerDirty_ || footer_.items.empty()) {
            footer_ = Section{};
            footer_.x = l.left;
            // The footer starts at the top of the footer band: A4 portrait with a 1440 bottom
            // margin and a 720 footer gives 16838 − 1440 − 720 = 14678.
            footer_.y = paperHeight(l) - l.bottom - l.footer;
            footer_.lastBottom = footer_.y;
            footerDirty_ = true;
        }
    }
}

void PrintEngine::SetFontName(const std::string& name) {
    if (trimmed(name).empty()) throw PrintEngineError("Invalid font name");
    font_.name = trimmed(name);
}

void PrintEngine::SetFontSize(double points) {
    // The negated range test also rejects NaN.
    if (!(points > 0 && points < 400)) throw PrintEngineError("Invalid font size");
    font_.points = points;
}

void PrintEngine::SetFontBold(bool bold) { font_.bold = bold; }
// Only mode 1 applies the spacing percentage; every other mode uses single spacing.
void PrintEngine::SetLineSpacingMode(int mode) { spacingMode_ = mode; }

void PrintEngine::SetLineSpacing(double percent) {
    if (!(percent > 0 && percent <= 1000)) throw PrintEngineError("Invalid line spacing");
    spacing_ = percent;
}

void PrintEngine::SetLineWidth(const std::string& width) { lineWidth_ = ParseMeasure(width); }

void PrintEngine::SetLineWidth(int twips) {
    if (twips < 0) throw PrintEngineError("Invalid line width");
    lineWidth_ = twips;
}

// Single spacing is 1.2 times the font size. In mode 1 it is scaled by the percentage: 10 pt at
// 150% gives 12 × 1.5 = 18 points in twips.
int PrintEngine::lineHeight() const {
    const double single = font_.points * TwipsPerPoint * 1.2;
    return int(std::lround(spacingMode_ == 1 ? single * spacing_ / 100.0 : single));
}

PrintEngine::Reach PrintEngine::reachOf(const std::string& text, const PrintFont& font) const {
    // The presenter's extra height above and below a normal line, rounded up to twips, with zero
    // or negative values giving 0. With no presenter, or for an empty text, the reach is zero and
    // only the line height counts.
    if (!presenter_ || text.empty()) return {};
    // A text is measured once in each font (the header's texts on every line
    // of the body).
    std::string key = font.name + '\n' + std::to_string(font.points) + (font.bold ? "b\n" : "\n") + text;
    if (const auto known = reaches_.find(key); known != reaches_.end()) return known->second;
    const TextReach r = presenter_->textReach(font, text);
    // Up to the next twip: a line is never a hair short of its letters.
    auto twips = [](double points) { return points > 0 ? int(std::ceil(points * TwipsPerPoint)) : 0; };
    return reaches_[std::move(key)] = Reach{twips(r.above), twips(r.below)};
}

// The amount by which a line set closer than single spacing falls short of it, and zero otherwise.
// At 10 pt and 80%, single is 12 pt and the line height 9.6 pt, so 2.4 pt is added between the
// wrapped lines of one text.
int PrintEngine::apart() const {
    const int single = int(std::lround(font_.points * TwipsPerPoint * 1.2));
    return std::max(0, single - lineHeight());
}

// Each section keeps its own cursor; GetNextLineY gives the bottom of the last text placed there.
int PrintEngine::GetCurrentX() const { return section().x; }
int PrintEngine::GetCurrentY() const { return section().y; }
int PrintEngine::GetNextLineY() const { return section().lastBottom; }
int PrintEngine::GetLeftX() const { return currentLayout().left; }
int PrintEngine::GetRightX() const {
    const Layout& l = currentLayout();
    return paperWidth(l) - l.right;
}
int PrintEngine::GetPageWidth() const {
    const Layout& l = currentLayout();
    return paperWidth(l) - l.left - l.right;
}
int PrintEngine::GetPageBottom() const {
    const Layout& l = current_ == 2 ? layout_ : nextLayout_;
    return paperHeight(l) - l.bottom - l.footer;
}

// No range check here: a body y beyond the band is handled by the page break in putText.
void PrintEngine::SetCurrentX(int x) { section().x = x; }
void PrintEngine::SetCurrentY(int y) { section().y = y; }

// Both always use layout_, the layout of the page in force, and describe the body band between the
// header and the footer.
int PrintEngine::bandTop() const { return layout_.top + layout_.header; }
int PrintEngine::bandBottom() const { return paperHeight(layout_) - layout_.bottom - layout_.footer; }

// A line counts by its lower end, a text by its y plus a single line of its font plus its reach,
// with 60 twips added below. With no header items the result is just bandTop. It reads header_ as
// it is now, not the set the page took.
int PrintEngine::bodyTop() const {
    // The lowest point of the header in force, and a gap below it.
    int bottom = 0;
    for (const PrintItem& it : header_.items) {
        if (it.kind == PrintItem::Kind::Line) bottom = std::max({bottom, it.y, it.y2});
        else {
            const Reach r = reachOf(it.text, it.font);
            bottom = std::max(bottom, it.y + int(std::lround(it.font.points * TwipsPerPoint * 1.2)) + r.above + r.below);
        }
    }
    return std::max(bandTop(), bottom > 0 ? bottom + 60 : 0);
}

// The first page takes layout_ and later pages nextLayout_. layout_ follows the new page so that
// the band functions measure it. Pages are numbered from 1.
void PrintEngine::beginPage() {
    PageState p;
    p.layout = pages_.empty() ? layout_ : nextLayout_;
    layout_ = p.layout;
    p.page.number = int(pages_.size()) + 1;
    p.page.landscape = p.layout.landscape;
    p.page.width = paperWidth(p.layout);
    p.page.height = paperHeight(p.layout);
    pages_.push_back(std::move(p));
}

void PrintEngine::ensurePage() {
    if (pages_.empty()) beginPage();
}

void PrintEngine::fixSections(PageState& p) {
    // Runs once per page (headerSet is set from then on). A new snapshot is made only when the
    // section changed since the last one or none exists; otherwise the page points at the last
    // set, so pages with the same header share one copy.
    if (p.headerSet >= 0) return;
    if (headerDirty_ || headerSets_.empty()) {
        headerSets_.push_back(header_.items);
        headerDirty_ = false;
    }
    if (footerDirty_ || footerSets_.empty()) {
        footerSets_.push_back(footer_.items);
        footerDirty_ = false;
    }
    p.headerSet = int(headerSets_.size()) - 1;
    p.footerSet = int(footerSets_.size()) - 1;
}

// The first body content of a page fixes the header and footer in force at that moment for it.
void PrintEngine::touchBody() {
    ensurePage();
    PageState& p = pages_.back();
    if (!p.hasBody) {
        fixSections(p);
        p.hasBody = true;
    }
}

// The argument is not used. The last page counts as having body even when empty, so two calls in a
// row leave an empty page. The new page's cursor starts below the header, and any broken line is
// forgotten.
void PrintEngine::NewPage(const std::string&) {
    ensurePage();
    PageState& last = pages_.back();
    fixSections(last); // a page left empty keeps the header and footer of its time
    last.hasBody = true;
    beginPage();
    body_.x = layout_.left;
    body_.y = bodyTop();
    body_.lastBottom = body_.y;
    breakFrom_.reset();
}

// Each line of the text is handled on its own: tags, room, wrapping and page break. Body items go
// to the current page, while header and footer items go to their section and mark it changed.
// Throws once the document is finished.
void PrintEngine::putText(const std::string& text, std::optional<int> x, std::optional<int> y, int align,
                          bool tagged) {
    if (finished_) throw PrintEngineError("The document is finished");
    const bool body = current_ == 2;
    if (body) touchBody();
    Section& sec = section();
    int yy = y.value_or(sec.y);
    const int lh = lineHeight();
    bool first = true;
    // Only the text right after a page break can be the other part of the
    // line that broke.
    const std::optional<int> brokeAt = breakFrom_;
    // Used only by this call; any later text, line or row resets it.
    breakFrom_.reset();
    for (const std::string& raw : splitLines(text)) {
        std::string whole = raw;
        int ax = x.value_or(sec.x);
        int al = align;
        // A tag at the start of a line overrides x and alignment: "<rr>" sets the line flush left
        // at the left margin, "<rl>" flush right at the right margin, and "<ce>" centres it on the
        // page. Internal calls pass tagged false, so their texts are never read for tags.
        if (tagged) {
            if (startsWith(whole, "<rr>")) {
                whole = whole.substr(4);
                ax = GetLeftX();
                al = 0;
            } else if (startsWith(whole, "<rl>")) {
                whole = whole.substr(4);
                ax = GetRightX();
                al = 1;
            } else if (startsWith(whole, "<ce>")) {
                whole = whole.substr(4);
                ax = GetLeftX() + GetPageWidth() / 2;
                al = 2;
            }
        }
        // Left-aligned text has up to the right margin, right-aligned text back to the left
        // margin, and centred text twice the nearer distance. With margins 1440 and 10466, centred
        // at 5953 gives 2 × 4513 = 9026. An x beyond the margin gives no room, so the line stays
        // whole.
        const int room = al == 0   ? GetRightX() - ax
                         : al == 1 ? ax - GetLeftX()
                                   : 2 * std::min(ax - GetLeftX(), GetRightX() - ax);
        for (const std::string& line : fitted(whole, room, font_)) {
            // The lines of one text keep apart even where lines are set
            // closer than the font's height.
            if (!first) yy += apart();
            first = false;
            const Reach reach = reachOf(line, font_);
            const int height = lh + reach.above + reach.below;
            if (body) {
                // A second part of a line that went over to a new page follows it.
                if (brokeAt && yy == *brokeAt) {
                    yy = breakTo_;
                    breakFrom_ = brokeAt; // a third part may follow
                }
                // A line that would pass the band bottom goes to a new page, unless it already
                // stands at the body top. A line too tall for any page is then placed rather than
                // breaking page after page.
                if (yy + height > bandBottom() && yy > bodyTop()) {
                    const int from = yy;
                    // The body x is kept, so the text goes on in its column on the new page.
                    const int lineStart = body_.x; // the text goes on in its column
                    NewPage();
                    body_.x = lineStart;
                    touchBody();
                    yy = body_.y;
                    // Records where the line broke and where it went, for a continuation in the
                    // next text.
                    breakFrom_ = from;
                    breakTo_ = yy;
                }
            }
            PrintItem it;
            it.kind = PrintItem::Kind::Text;
            it.x = ax;
            it.y = yy;
            it.align = al;
            it.text = line;
            it.font = font_;
            (body ? pages_.back().page.items : sec.items).push_back(it);
            if (current_ == 0) headerDirty_ = true;
            if (current_ == 1) footerDirty_ = true;
            // Each line moves down by the line height plus its own reach.
            yy += height;
        }
    }
    // Both cursors end below the last line placed.
    sec.y = yy;
    sec.lastBottom = yy;
}

void PrintEngine::PrintText(const std::string& text, std::optional<int> x, std::optional<int> y) {
    // Left-aligned, with tags read.
    putText(text, x, y, 0, true);
}

void PrintEngine::PrintTextAt(const std::string& text, std::optional<int> x, std::optional<int> y, int alignment,
                              int) {
    // Only 0 to 2 are accepted; the last argument is not used.
    if (alignment < 0 || alignment > 2) throw PrintEngineError("Invalid alignment");
    putText(text, x, y, alignment, true);
}

// Places a left part, a centred part and a right part on one line and returns the lowest point
// reached, which becomes the section's cursor. The left and right parts wrap within their rooms,
// and the part after pathFrom is first shortened by shortenedPath.
int PrintEngine::PrintLineParts(int y, const PrintLinePart& left, const std::string& centre, const PrintLinePart& right) {
    const int l = GetLeftX(), r = GetRightX(), w = r - l;
    const int gap = TwipsPerCm / 3; // between two parts of a line
    auto width = [&](const std::string& t) { return widthOf(t, font_); };
    int leftRoom = 0, rightRoom = 0;
    bool sidesBelow = false;
    if (!centre.empty()) {
        // Each side gets half of what the centre leaves, less the gap. With a width of 9000 and a
        // centre 3000 wide, that is 3000 − gap, and the sides drop below the centre when this is
        // under 2250.
        leftRoom = rightRoom = (w - std::min(width(centre), w)) / 2 - gap;
        sidesBelow = leftRoom < w / 4;
    }
    if (centre.empty() || sidesBelow) {
        const int half = (w - gap) / 2;
        // Each side gets at least half, and more when the other side is short. With w 9000, a gap
        // of 200 and a right text 1000 wide, the left part gets max(4400, 7800) = 7800.
        leftRoom = std::max(half, w - gap - width(right.text));
        rightRoom = std::max(half, w - gap - width(left.text));
    }
    auto pieces = [&](const PrintLinePart& part, int room) {
        if (part.text.empty()) return std::vector<std::string>();
        auto fits = [&](const std::string& t) { return width(t) <= room; };
        std::string text = part.text;
        if (part.pathFrom != std::string::npos && part.pathFrom <= text.size())
            text = shortenedPath(text.substr(0, part.pathFrom), text.substr(part.pathFrom), fits);
        return wrapInColumn("", text, fits);
    };
    const std::vector<std::string> leftPieces = pieces(left, leftRoom), rightPieces = pieces(right, rightRoom);
    const int centreX = l + w / 2;
    // Only the centre's first line takes part in the shared base line.
    const std::string centreFirst = centre.empty() ? std::string() : fitted(centre, 2 * std::min(centreX - l, r - centreX), font_).front();
    // The first lines of the parts side by side share a base line: each
    // stands as low as the one whose fonts reach highest.
    int above = 0;
    for (const std::string* t : {&centreFirst, leftPieces.empty() ? nullptr : &leftPieces.front(),
                                 rightPieces.empty() ? nullptr : &rightPieces.front()})
        if (t && !(sidesBelow && t == &centreFirst)) above = std::max(above, reachOf(*t, font_).above);
    int bottom = y, sideY = y;
    if (!centre.empty()) {
        // Lowered by the difference in reach, so the centre's base line meets those of the sides.
        putText(centre, centreX, sidesBelow ? y : y + above - reachOf(centreFirst, font_).above, 2, false);
        bottom = section().y;
        if (sidesBelow) sideY = bottom;
    }
    auto side = [&](const std::vector<std::string>& part, int x, int align) {
        int yy = sideY;
        bool first = true;
        for (const std::string& piece : part) {
            if (!first) yy += apart();
            // Only the first piece is set on the shared base line; later pieces follow below it.
            putText(piece, x, first ? yy + above - reachOf(piece, font_).above : yy, align, false);
            yy = section().y;
            first = false;
        }
        bottom = std::max(bottom, yy);
    };
    side(leftPieces, l, 0);
    side(rightPieces, r, 1);
    // The cursor goes below the lowest of the three parts.
    section().y = bottom;
    section().lastBottom = bottom;
    return bottom;
}

void PrintEngine::DrawLine(int x1, int y1, int x2, int y2, std::uint32_t colour) {
    // Coordinates are absolute twips, and the line width is the one in force now. A line resets
    // any broken-line continuation. Body lines go to the current page; header and footer lines go
    // to their section and mark it changed.
    if (finished_) throw PrintEngineError("The document is finished");
    PrintItem it;
    it.kind = PrintItem::Kind::Line;
    it.x = x1;
    it.y = y1;
    it.x2 = x2;
    it.y2 = y2;
    it.colour = colour;
    it.lineWidth = lineWidth_;
    breakFrom_.reset();
    if (current_ == 2) {
        touchBody();
        pages_.back().page.items.push_back(it);
    } else {
        section().items.push_back(it);
        if (current_ == 0) headerDirty_ = true;
        else footerDirty_ = true;
    }
}

int PrintEngine::cellRoom(std::size_t index, int align, int width, int cellX) {
    // A cell keeps to its width; only the first cell, when flush right, may
    // reach to its left into the margin (as far as printers print).
    if (index == 0 && align == 1) return std::max(width, cellX + width - 360);
    return width;
}

PrintEngine::RowLines PrintEngine::rowLines(const TableRow& row, int x) const {
    // A bad format throws here. Cells beyond the formats reuse the last one, and with no formats
    // every cell is left-aligned and one inch wide.
    std::vector<CellFormat> formats;
    for (const std::string& fm : row.formats) formats.push_back(parseFormat(fm));
    if (formats.empty()) formats.push_back(CellFormat{});
    RowLines out;
    std::size_t lines = 1;
    int cx = x;
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
        const CellFormat& cf = formats[std::min(i, formats.size() - 1)];
        out.pieces.push_back(fitted(row.cells[i], cellRoom(i, cf.align, cf.width, cx), row.font));
        lines = std::max(lines, out.pieces.back().size());
        cx += cf.width + cf.gap;
    }
    // A row is as high as its tallest cell; each of its lines as high as
    // the fonts that draw the cells' texts on it reach.
    out.tops.push_back(0);
    for (std::size_t k = 0; k < lines; ++k) {
        Reach line;
        for (const auto& cell : out.pieces)
            if (k < cell.size()) {
                const Reach r = reachOf(cell[k], row.font);
                line.above = std::max(line.above, r.above);
                line.below = std::max(line.below, r.below);
            }
        out.above.push_back(line.above);
        // tops[k] is the offset of the row's line k from the row top, one entry past the last
        // line, each line adding the row's line height and its tallest reach: {0, lh+a0+b0, ...}.
        out.tops.push_back(out.tops.back() + row.lineHeight + line.above + line.below);
    }
    return out;
}

void PrintEngine::putRow(const TableRow& row) {
    // Places items from the lines rowLines computed. Right-aligned text is anchored at the cell's
    // right edge and centred text at its middle. This function does not start a page; AddTableRow
    // has already done that for the body.
    Section& sec = section();
    const bool body = current_ == 2;
    const PrintFont& f = row.font;
    std::vector<CellFormat> formats;
    for (const std::string& fm : row.formats) formats.push_back(parseFormat(fm));
    if (formats.empty()) formats.push_back(CellFormat{});
    int cx = row.x.value_or(sec.x);
    const RowLines lines = rowLines(row, cx);
    const int y = sec.y;
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
        const CellFormat& cf = formats[std::min(i, formats.size() - 1)];
        for (std::size_t k = 0; k < lines.pieces[i].size(); ++k) {
            const std::string& piece = lines.pieces[i][k];
            PrintItem it;
            it.kind = PrintItem::Kind::Text;
            it.align = cf.align;
            // The anchor matches the alignment drawn: the right edge for 1, the middle for 2, the
            // left edge otherwise.
            it.x = cf.align == 1 ? cx + cf.width : cf.align == 2 ? cx + cf.width / 2 : cx;
            // On the base line of its row's line.
            it.y = y + lines.tops[k] + lines.above[k] - reachOf(piece, f).above;
            it.text = piece;
            it.font = f;
            it.colour = cf.colour;
            (body ? pages_.back().page.items : sec.items).push_back(it);
        }
        cx += cf.width + cf.gap;
    }
    // The cursor moves down by the whole row, whose height is set by its tallest cell.
    sec.y = y + lines.height();
    sec.lastBottom = sec.y;
}

void PrintEngine::AddTableRow(const std::vector<std::string>& cells, const std::vector<std::string>& formats,
                              std::optional<int> x, bool header, int, bool bold) {
    // The row takes the current font and line height, with its own boldness. The int argument is
    // not used.
    if (finished_) throw PrintEngineError("The document is finished");
    TableRow row{cells, formats, x, font_, lineHeight()};
    row.font.bold = bold;
    // A bad format fails before anything is placed.
    const int height = rowLines(row, x.value_or(section().x)).height();
    const bool body = current_ == 2;
    if (body) {
        touchBody();
        breakFrom_.reset();
        // A row that does not fit below the cursor goes to a new page, unless the cursor is at the
        // body top. The new page repeats the saved header rows, except when the row itself is a
        // header row.
        if (body_.y + height > bandBottom() && body_.y > bodyTop()) {
            const int lineStart = body_.x;
            NewPage();
            body_.x = lineStart;
            touchBody();
            if (!header)
                for (const TableRow& h : tableHeader_) putRow(h);
        }
    }
    if (header) {
        // Consecutive header rows form the repeated header; a header row after other rows starts a
        // new one.
        if (!lastRowWasHeader_) tableHeader_.clear();
        tableHeader_.push_back(row);
    }
    lastRowWasHeader_ = header;
    putRow(row);
    if (current_ == 0) headerDirty_ = true;
    if (current_ == 1) footerDirty_ = true;
}

void PrintEngine::finish() {
    // Calling it twice does nothing more. An empty engine still gives one empty page. A page that
    // never got body takes the header and footer in force now.
    if (finished_) return;
    ensurePage();
    doc_ = PrintDocument{};
    doc_.outputFile = outputFile_;
    doc_.watermark = watermark_;
    doc_.watermarkColour = watermarkColour_;
    for (PageState& p : pages_) {
        fixSections(p);
        PrintPage page = p.page;
        page.items.clear();
        for (const PrintItem& it : headerSets_[std::size_t(p.headerSet)]) page.items.push_back(it);
        for (const PrintItem& it : footerSets_[std::size_t(p.footerSet)]) page.items.push_back(it);
        // Header items come first, then footer, then body, and the renderer draws them in that
        // order.
        for (const PrintItem& it : p.page.items) page.items.push_back(it);
        for (PrintItem& it : page.items)
            if (it.kind == PrintItem::Kind::Text) it.text = replacePageTag(it.text, page.number);
        doc_.pages.push_back(std::move(page));
    }
    finished_ = true;
}

void PrintEngine::ShowDocument(int mode, bool wait) {
    finish();
    // The document is finished even when there is no presenter to show it.
    if (presenter_) presenter_->showDocument(doc_, mode, wait);
}

PrintDocument PrintEngine::Take() {
    // The engine keeps the finished document, so later calls return the same one.
    finish();
    return doc_;
}

} // namespace qor
