/*
 * A modal dialog that asks for the minimum and maximum height of the depth of view. Form_Load
 * fills the caption, the label and the two boxes from the session. OK reads both boxes as numbers
 * and passes them to depthOfViewOk. Cancel, Escape and the close box each end in
 * depthOfViewCancel, and answered_ keeps it to one call. showDepthOfView builds the dialog on the
 * stack and runs it through runModal.
 */
#include "drawing/ui/qor39.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/session.h"
#include "core/ui/box_number.h"
#include "core/ui/entry_filter.h"
#include "core/ui/form_positions.h"
#include "core/ui/run_modal.h"
#include "core/ui/window_helpers.h"
#include "drawing/depth_of_view.h"
#include "platform/ui/qt_text.h"

namespace qor {

namespace {
QString q(const std::string& cp1252) { return qtFromCp1252(cp1252); }
} // namespace

QOR39::QOR39(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("QOR39");
    setModal(true);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(360);
    // Both height boxes use the system's fixed-pitch font.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Text1->setFont(fixed);
    Text2 = new QLineEdit(this);
    Text2->setObjectName("Text2");
    Text2->setFont(fixed);
    for (QLineEdit* box : {Text1, Text2}) {
        // Each box filters what can be typed as a number and selects its text when entered.
        winhelp::filterNumberEntry(box);
        winhelp::selectOnEntry(box);
    }
    Command1 = new QPushButton("OK", this);
    Command1->setObjectName("Command1");
    Command1->setDefault(true);
    Command2 = new QPushButton("Cancel", this);
    Command2->setObjectName("Command2");
    connect(Command1, &QPushButton::clicked, this, &QOR39::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QOR39::Command2_Click);

    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel("Minimum height in m", this), 0, 0);
    boxes->addWidget(Text1, 0, 1);
    boxes->addWidget(new QLabel("Maximum height in m", this), 1, 0);
    boxes->addWidget(Text2, 1, 1);
    boxes->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(boxes);
    layout->addLayout(buttons);
    Form_Load();
}

void QOR39::Form_Load() {
    setWindowTitle(DepthOfViewCaption);
    QString label = q(depthOfViewLabel(s_));
    // A CRLF pair in the label becomes one \n, so each break shows as a single line break.
    label.replace("\r\n", "\n");
    Label1->setText(label);
    const auto [minimum, maximum] = depthOfViewTexts(s_);
    Text1->setText(q(minimum));
    Text2->setText(q(maximum));
    // The size is settled before centering, so CenterScreen works with the final size.
    adjustSize();
    CenterScreen(s_, this);
}

void QOR39::Command1_Click() {
    // A text that is no height is told in its box, and the dialog stays.
    const auto minimum = winhelp::readBoxNumber(s_, Text1, minimumHeightField());
    if (!minimum) return;
    // The maximum is read only after the minimum parsed.
    const auto maximum = winhelp::readBoxNumber(s_, Text2, maximumHeightField());
    if (!maximum) return;
    // Set before the callbacks, so the reject override cannot cancel an answered dialog.
    answered_ = true;
    depthOfViewOk(s_, *minimum, *maximum);
    accept();
}

void QOR39::Command2_Click() {
    // Calls QDialog::reject directly, bypassing the override, so depthOfViewCancel runs only here.
    answered_ = true;
    depthOfViewCancel(s_);
    QDialog::reject();
}

void QOR39::reject() {
    // This override is reached by Escape or the close box; an answer already given suppresses the
    // cancel callback.
    if (!answered_) depthOfViewCancel(s_);
    answered_ = true;
    QDialog::reject();
}

void showDepthOfView(Session& s, QWidget* owner) {
    // The dialog lives on the stack and is destroyed when runModal returns.
    QOR39 w(s, owner);
    runModal(s, w);
}

} // namespace qor
