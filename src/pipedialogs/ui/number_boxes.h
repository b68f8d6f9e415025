// Reading a number box of the pipe dialogs while its field is being left.
// The box that cannot be read tells the user and takes the focus back at
// once (core/ui/box_number.h), from inside the focus change that left it:
// the field the focus was going to then loses a focus it never had, and
// must not be left (validated, clamped, told) on that account.
#pragma once
#include <optional>

#include "platform/typed_number.h"

class QComboBox;
class QLineEdit;

namespace qor {

struct Session;

class NumberBoxReader {
public:
    explicit NumberBoxReader(const Session& s) : s_(s) {}

    // The box's number for its field; nothing when it was told.
    std::optional<double> read(QLineEdit* box, const NumberField& field);
    std::optional<double> read(QComboBox* box, const NumberField& field);
    // True while a box tells and takes the focus back: a focus leaving
    // another field meanwhile is no leaving of it.
    bool telling() const { return telling_; }

private:
    const Session& s_;
    bool telling_ = false;
};

} // namespace qor
