// The number boxes of a tool window are read twice: as each is left, and by
// the button that commits the window. A click on that button leaves the box
// and presses the button in one go; a text the box cannot take is then told
// once, not twice.
#pragma once
#include <QObject>
#include <QPointer>
#include <optional>

#include "platform/typed_number.h"

class QEvent;
class QLineEdit;

namespace qor {

struct Session;

// Whether the event is the focus leaving a box for another place in its
// window: not the window losing the focus (another window, a message box
// coming up), nor a menu opening over it.
bool leavesTheBox(const QEvent* event);

class BoxReadings : public QObject {
public:
    BoxReadings(const Session& s, QObject* parent);

    // Follows the box from its making on: a key typed into it or a change
    // of its text makes a refusal of its text told again.
    void follow(QLineEdit* box);
    // The box's number for its field, read as every box is
    // (winhelp::readBoxNumber): a text the field cannot take is told and
    // the box takes the focus back. A text it was told of already, with no
    // key typed and no change since, is refused without a second message.
    std::optional<double> read(QLineEdit* box, const NumberField& field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const Session& s_;
    QPointer<QLineEdit> told_; // the box whose text was told last
};

} // namespace qor
