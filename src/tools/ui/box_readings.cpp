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

std::optional<double> BoxReadings::read(QLineEdit* box, const NumberField& field) {
    if (!followed_.contains(box)) {
        followed_.insert(box);
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, [this, box] {
            if (told_ == box) told_ = nullptr;
        });
    }
    if (told_ == box && !winhelp::boxNumber(box->text(), field)) {
        box->setFocus();
        box->selectAll();
        return std::nullopt;
    }
    const std::optional<double> v = winhelp::readBoxNumber(s_, box, field);
    told_ = v ? nullptr : box;
    return v;
}

bool BoxReadings::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == told_) told_ = nullptr;
    return QObject::eventFilter(watched, event);
}

} // namespace qor
