/*
 * Builds the modeless interactive-edit chooser: one radio button per edit field and a value box,
 * both preset from the session's remembered field and text. Select pipes checks the typed value,
 * then passes the checked field and the text to chooseEditValue. When that call accepts them, the
 * window hides and deletes itself; otherwise the box is cleared for another try. Cancel, Esc and
 * the close box all run cancelEditValue before the window is deleted.
 */
#include "tools/ui/qorf36.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/ui/box_number.h"
#include "core/ui/window_helpers.h"
#include "core/app_services.h"
#include "core/session.h"
#include "core/ui/form_positions.h"
#include "platform/ui/qt_text.h"
#include "tools/edit_value_chooser.h"

namespace qor {

QORF36::QORF36(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("QORF36");
    auto* frame = new QGroupBox("Select one option and type in its new value required", this);
    auto* fl = new QVBoxLayout(frame);
    for (int i = 0; i < EditFieldCount; ++i) {
        oopt[std::size_t(i)] = new QRadioButton(editFieldRow(i).option, frame);
        oopt[std::size_t(i)]->setObjectName(QString("oopt(%1)").arg(i));
        fl->addWidget(oopt[std::size_t(i)]);
    }
    Text1 = new QLineEdit(frame);
    Text1->setObjectName("Text1");
    // A typed comma enters a point; every other key passes.
    (new winhelp::NumberBoxBehaviour(this))->attach(Text1);
    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(new QLabel("New value", frame));
    valueRow->addWidget(Text1);
    fl->addLayout(valueRow);

    Command1 = new QPushButton("&Select pipes", this);
    Command1->setObjectName("Command1");
    Command1->setDefault(true);
    Command2 = new QPushButton("Cancel", this);
    Command2->setObjectName("Command2");
    connect(Command1, &QPushButton::clicked, this, &QORF36::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QORF36::Command2_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    Form_Load();
}

void QORF36::Form_Load() {
    adjustSize();
    CenterScreen(s_, this);
    const int field = s_.IntVars[iv::EditField];
    // A remembered field outside 0 to EditFieldCount-1 leaves every option unchecked.
    if (field >= 0 && field < EditFieldCount) oopt[std::size_t(field)]->setChecked(true);
    Text1->setText(qtFromCp1252(s_.sd[sdv::EditValueText]));
    setWindowTitle("Edit data values on pipes or heads");
}

void QORF36::Command1_Click() {
    // Stays -1 when no option is checked, and is passed on that way.
    int field = -1;
    for (int i = 0; i < EditFieldCount; ++i)
        if (oopt[std::size_t(i)]->isChecked()) field = i;
    // A text that is no value of a single is told in the box; the drawing
    // stays in the mode it is in.
    if (!winhelp::readBoxNumber(s_, Text1, {"the new value"})) return;
    // A false return keeps the chooser open with an empty box, so the user can type again without
    // reopening it.
    if (chooseEditValue(s_, field, textFromQt(Text1->text()))) {
        hide();
        // deleteLater defers destruction until control returns to the event loop, since this runs
        // inside the button's own click signal.
        deleteLater();
        return;
    }
    Text1->clear();
    Text1->setFocus();
}

void QORF36::Command2_Click() {
    hide();
    // The window is hidden first, then the edit is cancelled and the window is queued for
    // deletion.
    cancelEditValue(s_);
    deleteLater();
}

void QORF36::reject() { Command2_Click(); }

QORF36* showEditValueChooser(Session& s, QWidget* owner) {
    app(s).setStatusText(3, "INTERACTIVE EDIT");
    app(s).setStatusText(1, "");
    // Head selection is switched off and its count zeroed before the chooser appears.
    s.IntVars[iv::HeadSelectionOn] = 0;
    s.IntVars[iv::OperatingHeadCount] = 0;
    auto* w = new QORF36(s, owner);
    w->show();
    return w;
}

} // namespace qor
