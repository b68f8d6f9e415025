/*
 * Wraps readBoxNumber so that telling_ is true for the whole read, including any message and the
 * focus being taken back, and is put back afterwards.
 */
#include "pipedialogs/ui/number_boxes.h"

#include "core/ui/box_number.h"

namespace qor {

namespace {

template <class Box>
std::optional<double> readTelling(const Session& s, Box* box, const NumberField& field, bool& telling) {
    // The previous value is restored, not false, so a read nested inside another read's focus
    // change leaves the outer one still telling.
    const bool was = telling;
    telling = true;
    const std::optional<double> v = winhelp::readBoxNumber(s, box, field);
    telling = was;
    return v;
}

} // namespace

std::optional<double> NumberBoxReader::read(QLineEdit* box, const NumberField& field) {
    return readTelling(s_, box, field, telling_);
}

std::optional<double> NumberBoxReader::read(QComboBox* box, const NumberField& field) {
    return readTelling(s_, box, field, telling_);
}

} // namespace qor
