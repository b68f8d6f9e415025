// CBag: a small collection of distinct values (numbers or texts) with a sort,
// read by position from 1. Values compare loosely: numbers by value, texts
// exactly (capitals count), the empty value equal to 0 and to "".
#pragma once
#include <string>
#include <variant>
#include <vector>

namespace qor {

using BagValue = std::variant<std::monostate, double, std::string>;

class CBag {
public:
    // Adds the value unless the bag holds it. A first value that equals the
    // empty value (0 or "") leaves the bag empty; the next value replaces it.
    void AddItem(const BagValue& value);
    // -1 before the first AddItem, 0 while empty, else the number of values.
    long count() const;
    bool HaveItem(const BagValue& value) const;
    // The value at index 1..count; the empty value before the first AddItem.
    // Throws QorError 9 "Subscript out of range" outside the bag.
    BagValue Item(long index) const;
    void List() const {}
    std::vector<BagValue> ReturnBag() const { return values_; }
    // Ascending: numbers by value before texts, texts by character code.
    void sort();

private:
    bool empty() const;
    std::vector<BagValue> values_;
    bool ready_ = false;
};

} // namespace qor
