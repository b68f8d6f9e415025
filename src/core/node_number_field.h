// The box of a node number, read and told alike in every window.
#pragma once
#include <string>
#include <utility>

#include "core/network_tables.h"
#include "platform/typed_number.h"

namespace qor {

// A box that takes a node number: read as the 16-bit whole number a node
// column holds, the window's own range applied after; a number beyond that
// is refused naming the largest node number (NodeNumberTop), the one limit
// of a node that every window names.
inline NumberField nodeNumberField(std::string words) {
    return {std::move(words), LargestWholeNumber, false, NodeNumberTop};
}

} // namespace qor
