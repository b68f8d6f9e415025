/*
 * CBag keeps its values in a vector whose first slot, once AddItem has run, doubles as a
 * placeholder: while that slot compares equal to the empty value the bag counts as empty, and the
 * next value added overwrites it instead of being appended. Every lookup, emptiness test and the
 * sort go through the loose compare below.
 */
#include "core/value_bag.h"

#include <utility>

#include "platform/errors.h"

namespace qor {
namespace {

// Loose comparison: -1, 0 or 1. The empty value counts as 0 against a
// number and as "" against a text; a number is below any text.
int compare(const BagValue& a, const BagValue& b) {
    auto num = [](const BagValue& v) { return std::holds_alternative<double>(v) ? std::get<double>(v) : 0.0; };
    auto txt = [](const BagValue& v) {
        return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string();
    };
    const bool aText = std::holds_alternative<std::string>(a), bText = std::holds_alternative<std::string>(b);
    const bool aEmpty = std::holds_alternative<std::monostate>(a), bEmpty = std::holds_alternative<std::monostate>(b);
    if (aEmpty && bEmpty) return 0;
    if (aText && bText) {
        const int c = txt(a).compare(txt(b));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // Text against the empty value compares with "": "a" is above it, while "" equals it.
    if ((aText && bEmpty) || (aEmpty && bText)) {
        const int c = txt(a).compare(txt(b));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // The other side is a number or empty here, and both of those sit below any text.
    if (aText) return 1;
    if (bText) return -1;
    const double x = num(a), y = num(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace

bool CBag::empty() const { return values_.empty() || compare(values_[0], BagValue{}) == 0; }

void CBag::AddItem(const BagValue& value) {
    if (!ready_) {
        values_.assign(1, BagValue{});
        ready_ = true;
    }
    if (HaveItem(value)) return;
    // For example, adding 0 and then 7: the 0 fills the placeholder and leaves the bag empty, and
    // the 7 then overwrites it.
    if (empty()) values_[0] = value;
    else values_.push_back(value);
}

long CBag::count() const {
    if (!ready_) return -1;
    if (empty()) return 0;
    return long(values_.size());
}

bool CBag::HaveItem(const BagValue& value) const {
    if (empty()) return false;
    for (const BagValue& v : values_)
        if (compare(v, value) == 0) return true;
    return false;
}

BagValue CBag::Item(long index) const {
    if (!ready_) return BagValue{};
    if (index < 1 || index > long(values_.size()))
        throw QorError(err::SubscriptOutOfRange, "QOR", "Subscript out of range");
    return values_[size_t(index - 1)];
}

void CBag::sort() {
    if (!ready_ || values_.size() < 2) return;
    // A bubble sort whose next pass ends at the last swap position; a pass whose only exchange was
    // at 0 leaves the rest already ordered.
    size_t limit = values_.size() - 1;
    for (;;) {
        size_t lastExchange = 0;
        bool exchanged = false;
        for (size_t i = 0; i < limit; ++i) {
            if (compare(values_[i], values_[i + 1]) > 0) {
                std::swap(values_[i], values_[i + 1]);
                lastExchange = i;
                exchanged = true;
            }
        }
        if (!exchanged || lastExchange == 0) break;
        limit = lastExchange;
    }
}

} // namespace qor
