#include "platform/typed_number.h"

#include <langinfo.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "platform/numbers.h"
#include "platform/text_encoding.h"

namespace qor {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isMark(int c) { return c == '.' || c == ','; }
// A grouping mark as the box's helpers give it (onlyGroups).
bool groupsOnly(char c) { return isBlank(c) || c == '\''; }

// The text without the grouping marks that stand between digits, each of
// which must stand before exactly three digits; none where one does not
// ("2 5" is never 25). A mark elsewhere stays: a blank is skipped as ever,
// an apostrophe before or after the number is no number.
std::optional<std::string> withoutGrouping(std::string_view t) {
    std::string out;
    std::size_t i = 0;
    while (i < t.size()) {
        if (!groupsOnly(t[i])) {
            out += t[i++];
            continue;
        }
        std::size_t j = i;
        while (j < t.size() && groupsOnly(t[j])) ++j;
        if (i > 0 && isDigit(t[i - 1]) && j < t.size() && isDigit(t[j])) {
            std::size_t k = j;
            while (k < t.size() && isDigit(t[k])) ++k;
            if (k - j != 3) return std::nullopt;
        } else {
            out.append(t.substr(i, j - i));
        }
        i = j;
    }
    return out;
}

// Whether a number from_chars finds out of range is a tiny one: its
// exponent, counting the digits before the point, is below zero.
bool underflows(const std::string& num) {
    std::size_t i = num[0] == '-' ? 1 : 0;
    long whole = 0, lead = 0;
    bool nonZero = false;
    for (; i < num.size() && isDigit(num[i]); ++i) {
        nonZero = nonZero || num[i] != '0';
        if (nonZero) ++whole;
    }
    if (i < num.size() && num[i] == '.')
        for (++i; i < num.size() && isDigit(num[i]) && !nonZero; ++i) {
            if (num[i] != '0') nonZero = true;
            else ++lead;
        }
    const auto e = num.find('e');
    // A saturated exponent stays far from either end of a long.
    const long exp = e == std::string::npos ? 0 : std::clamp(std::strtol(num.c_str() + e + 1, nullptr, 10), -1000000000L, 1000000000L);
    return (whole > 0 ? exp + whole : exp - lead) < 0;
}

// Reads the characters one by one, blanks skipped. The end of the text is
// told apart from every character, a NUL among them: a control character in
// a text is something after the number, never its end.
constexpr int End = -1;

class Reader {
public:
    explicit Reader(std::string_view t) : t_(t) {}
    int peek() {
        while (i_ < t_.size() && isBlank(t_[i_])) ++i_;
        return i_ < t_.size() ? static_cast<unsigned char>(t_[i_]) : End;
    }
    int peekAfter() { // the character after the next one, blanks skipped
        peek();
        std::size_t j = i_ + 1;
        while (j < t_.size() && isBlank(t_[j])) ++j;
        return j < t_.size() ? static_cast<unsigned char>(t_[j]) : End;
    }
    void next() { ++i_; }
    bool atEnd() { return peek() == End; }

private:
    std::string_view t_;
    std::size_t i_ = 0;
};

// Reads the text with a comma or a point as its one decimal mark.
TypedNumber readMarked(std::string_view text, const NumberField& field) {
    // A control character is neither a blank, nor a word, nor the text's end.
    if (std::any_of(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) < 32 && c != '\t') || c == 127; }))
        return {TypedFault::NoNumber, 0};
    Reader in(text);
    std::string num;
    if (in.peek() == '+' || in.peek() == '-') {
        if (in.peek() == '-') num += '-';
        in.next();
    }
    bool digits = false;
    while (isDigit(in.peek())) {
        num += char(in.peek());
        digits = true;
        in.next();
    }
    bool point = false;
    if (isMark(in.peek())) {
        point = true;
        num += '.';
        in.next();
        while (isDigit(in.peek())) {
            num += char(in.peek());
            digits = true;
            in.next();
        }
    }
    if (!digits) {
        // Empty, or a sign or a point on its own: nothing typed yet.
        if (in.atEnd()) return {};
        return {field.wordsAfter && num.empty() && !point ? TypedFault::None : TypedFault::NoNumber, 0};
    }
    const int e = in.peek();
    if ((e == 'E' || e == 'e' || e == 'D' || e == 'd') &&
        (isDigit(in.peekAfter()) || in.peekAfter() == '+' || in.peekAfter() == '-')) {
        in.next();
        std::string ex = "e";
        if (in.peek() == '+' || in.peek() == '-') {
            ex += char(in.peek());
            in.next();
        }
        bool any = false;
        while (isDigit(in.peek())) {
            ex += char(in.peek());
            any = true;
            in.next();
        }
        if (!any) return {TypedFault::NoNumber, 0};
        num += ex;
    }
    // A second decimal mark: a grouped number or two numbers, never the
    // first part of either.
    if (isMark(in.peek()) && isDigit(in.peekAfter())) return {TypedFault::NoNumber, 0};
    if (!in.atEnd() && !field.wordsAfter) return {TypedFault::NoNumber, 0};

    double v = 0;
    const auto [ptr, ec] = std::from_chars(num.data(), num.data() + num.size(), v, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Beyond a double either way: too small to hold is 0, as a stored
        // field keeps it; too large is larger than any field.
        if (!underflows(num)) return {TypedFault::TooLarge, 0};
        v = 0;
    } else if (ec != std::errc() || ptr != num.data() + num.size()) {
        return {TypedFault::NoNumber, 0};
    }
    if (!std::isfinite(v) || std::fabs(v) > field.largest) return {TypedFault::TooLarge, 0};
    return {TypedFault::None, v == 0 ? 0.0 : v};
}

// What a comma does in a text (its blanks taken out) where the locale
// groups thousands with it.
enum class CommaRole { DecimalMark, Groups, InDoubt };

struct CommaReading {
    CommaRole role = CommaRole::DecimalMark;
    std::string ungrouped; // the text without its grouping commas
};

// A comma groups thousands where it stands after one to three digits (not a
// lone 0 or a leading 0) and before three digits and the number's end or
// another such comma; groups that a decimal point follows, or two groups and
// more, are grouping; a single group with no point is in doubt ("2,500":
// 2500, or 2.5 typed with a decimal comma). Any other comma is the decimal
// mark, as everywhere.
CommaReading commaReading(const std::string& t) {
    std::size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    const std::size_t lead = i;
    while (i < t.size() && isDigit(t[i])) ++i;
    if (i == lead || i - lead > 3 || t[lead] == '0') return {};
    int groups = 0;
    std::string ungrouped = t.substr(0, i);
    while (i + 3 < t.size() && t[i] == ',' && isDigit(t[i + 1]) && isDigit(t[i + 2]) && isDigit(t[i + 3]) &&
           (i + 4 == t.size() || !isDigit(t[i + 4]))) {
        ungrouped += t.substr(i + 1, 3);
        i += 4;
        ++groups;
    }
    if (groups == 0 || (i < t.size() && t[i] == ',')) return {};
    ungrouped += t.substr(i);
    const bool point = i < t.size() && t[i] == '.';
    return {point || groups > 1 ? CommaRole::Groups : CommaRole::InDoubt, ungrouped};
}

// A reading for a message: plain digits, as short as the number allows.
std::string readingText(double v) {
    char buf[400];
    const bool plain = std::fabs(v) < 1e15 && (v == 0 || std::fabs(v) >= 1e-6);
    const auto end = std::to_chars(buf, buf + sizeof buf, v, plain ? std::chars_format::fixed : std::chars_format::general).ptr;
    std::string t(buf, end);
    for (char& c : t)
        if (c == 'e') c = 'E';
    return t;
}

} // namespace

bool commaGroupsThousands() {
    // What the desktop writes, not the toolkit's own table: for ar_EG and
    // fa_IR the toolkit names the Arabic marks, while the C library, as the
    // desktop's programs, writes "1,500.5". The C locale groups with nothing:
    // a comma there stays the decimal mark it has always been.
    const char* point = nl_langinfo(RADIXCHAR);
    const char* group = nl_langinfo(THOUSEP);
    return point && group && std::string_view(point) == "." && std::string_view(group) == ",";
}

bool onlyGroups(char32_t c) {
    switch (c) {
    case U' ': case U'\t': case U'\'':
    case 0x00A0: // no-break space
    case 0x066C: // Arabic thousands separator
    case 0x2019: // right single quotation mark, the typographic apostrophe
    case 0x202F: // narrow no-break space
    case 0x205F: case 0x3000:
        return true;
    default: return c >= 0x2000 && c <= 0x200A; // the spaces of typography
    }
}

TypedNumber readTypedNumber(std::string_view typed, const NumberField& field) {
    const std::optional<std::string> ungrouped = withoutGrouping(typed);
    if (!ungrouped) {
        TypedNumber misgrouped{TypedFault::NoNumber, 0};
        misgrouped.misgrouped = true;
        return misgrouped;
    }
    const std::string_view text = *ungrouped;
    if (text.find(',') == std::string_view::npos || !commaGroupsThousands()) return readMarked(text, field);
    // Blanks are skipped everywhere in a number: the same number without them.
    std::string compact;
    for (const char c : text)
        if (!isBlank(c)) compact += c;
    const CommaReading comma = commaReading(compact);
    if (comma.role == CommaRole::DecimalMark) return readMarked(text, field);
    if (comma.role == CommaRole::Groups) return readMarked(comma.ungrouped, field);
    const TypedNumber asPoint = readMarked(compact, field);
    if (!asPoint) return asPoint;
    static const NumberField anySize{"", std::numeric_limits<double>::max(), true};
    TypedNumber doubt{TypedFault::CommaInDoubt, 0};
    doubt.commaAsPoint = asPoint.value;
    doubt.commaAsGroup = readMarked(comma.ungrouped, anySize).value;
    return doubt;
}

double typedValue(std::string_view text) {
    static const NumberField leading{"", NumberField{}.largest, true};
    return readTypedNumber(text, leading).value;
}

std::string typedNumberMessage(TypedFault fault, const std::string& typed, const NumberField& field,
                               const std::string& newLine) {
    return typedNumberMessage(TypedNumber{fault, 0}, typed, field, newLine);
}

std::string typedNumberMessage(const TypedNumber& reading, const std::string& typed, const NumberField& field,
                               const std::string& newLine) {
    const TypedFault fault = reading.fault;
    // 300 digits would run past the box's edge on one line.
    const std::string shown = shortForMessage(typed);
    if (fault == TypedFault::CommaInDoubt) {
        const std::string grouped = readingText(reading.commaAsGroup), decimal = readingText(reading.commaAsPoint);
        return "The number \"" + shown + "\" in " + field.words + " reads as " + grouped +
               " where the comma groups thousands, or as " + decimal + " where the comma is the decimal mark." +
               newLine + "Please type the number meant without the comma: " + grouped + " or " + decimal + ".";
    }
    if (fault == TypedFault::TooLarge) {
        // Written with a point whatever the C library's locale, as every
        // figure of the program's messages.
        char largest[32];
        const double named = field.namedLargest > 0 ? field.namedLargest : field.largest;
        const auto end = std::to_chars(largest, largest + sizeof largest, named, std::chars_format::general, 7).ptr;
        std::string limit(largest, end);
        for (char& c : limit)
            if (c == 'e') c = 'E';
        return "The number \"" + shown + "\" in " + field.words + " is larger than " + field.words +
               " can take (at most " + limit + ")." + newLine + "Please type a smaller value.";
    }
    const std::string cause =
        reading.misgrouped ? ": a mark grouping thousands stands between its digits before more or fewer than three." : ".";
    return "The text \"" + shown + "\" in " + field.words + " is no number" + cause + newLine +
           "Please type the value again in digits, with a point or a comma for decimals and no grouping" +
           (field.wordsAfter ? ", before any words." : ".");
}

std::string typedNumberTitle(TypedFault fault) {
    if (fault == TypedFault::CommaInDoubt) return "Thousands or decimals?";
    return fault == TypedFault::TooLarge ? "Number too large" : "Not a number";
}

} // namespace qor
