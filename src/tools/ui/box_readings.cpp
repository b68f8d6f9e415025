#include "tools/ui/box_readings.h"

#include <QFocusEvent>
#include <QLineEdit>

#include "core/ui/box_number.h"

namespace qor {

bool leavesTheBox(const QEvent* event) {
    if (event->type() != QEvent::FocusOut) return false;
    const Qt::FocusReason why = static_cast<const QFocusEvent*>(event)->reason();
    return why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason;
}

BoxReadings::BoxReadings(const Session& s, QObject* parent) : QObject(parent), s_(s) {}

void BoxReadings::follow(QLineEdit* box) {
    // Installed as the box is made, never while one of its events is on its
    // way: a filter added then would have the event handed twice to the
    // window's own.
    box->installEventFilter(this);
    connect(box, &QLineEdit::textChanged, this, [this, box] {
        if (told_ == box) told_ = nullptr;
    });
}

std::optional<double> BoxReadings::read(QLineEdit* box, const NumberField& field) {
    if (told_ == box && !winhelp::boxNumber(box->text(), field)) {
        box->setFocus();
        box->selectAll();
        return std::nullopt;
    }
    const std::optional<double> v = winhelp::readBoxNumber(s_, box, field);
    if (!v) told_ = box;
    else if (told_ == box) told_ = nullptr;
    return v;
}

bool BoxReadings::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == told_) told_ = nullptr;
    return QObject::eventFilter(watched, event);
}

} // namespace qor
