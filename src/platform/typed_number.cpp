#include "platform/typed_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/text_encoding.h"

namespace qor {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isMark(int c) { return c == '.' || c == ','; }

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

} // namespace

TypedNumber readTypedNumber(std::string_view text, const NumberField& field) {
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

double typedValue(std::string_view text) {
    static const NumberField leading{"", NumberField{}.largest, true};
    return readTypedNumber(text, leading).value;
}

std::string typedNumberMessage(TypedFault fault, const std::string& typed, const NumberField& field,
                               const std::string& newLine) {
    // 300 digits would run past the box's edge on one line.
    const std::string shown = shortForMessage(typed);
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
    return "The text \"" + shown + "\" in " + field.words + " is no number." + newLine +
           "Please type the value again in digits, with a point or a comma for decimals and no grouping" +
           (field.wordsAfter ? ", before any words." : ".");
}

std::string typedNumberTitle(TypedFault fault) {
    return fault == TypedFault::TooLarge ? "Number too large" : "Not a number";
}

} // namespace qor
