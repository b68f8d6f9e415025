/*
 * Builds the type-a-pipe dialog: a header label and one entry line in the system's fixed font,
 * with OK and Cancel. Form_Load fills it from loadTypePipe and places it at the stored point of
 * the drawing area, or centres it when there is none. OK checks the typed letters, then hands the
 * text to commitTypePipe, which closes the dialog through the callback it is given. Every other
 * way out goes through reject.
 */
#include "pipedialogs/ui/qorf34.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/kept_letters.h"
#include "core/ui/run_modal.h"
#include "core/ui/window_helpers.h"
#include "core/app_services.h"
#include "core/session.h"
#include "platform/text_encoding.h"
#include "platform/ui/qt_text.h"

namespace qor {

namespace {
QString q(const std::string& t) { return qtFromCp1252(t); }
// The form's left and top are in twips, 15 to a pixel, so a stored left of 1500 places the dialog
// 100 pixels into the area.
constexpr double TwipsPerPixel = 15;
} // namespace

QORF34::QORF34(Session& s, QWidget* parent, QWidget* area) : QDialog(parent), s_(s) {
    setObjectName("QORF34");
    setModal(true);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setFont(fixed);
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Text1->setFont(fixed);
    winhelp::selectOnEntry(Text1);
    winhelp::filterLineEntry(Text1, [this](int key, const QString&) { return Text1_KeyPress(key); });
    Command1 = new QPushButton("OK", this);
    Command1->setObjectName("Command1");
    Command1->setDefault(true);
    Command2 = new QPushButton("Cancel", this);
    Command2->setObjectName("Command2");
    // Cancel is not auto-default, so Enter in the entry line always reaches OK.
    Command2->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* main = new QVBoxLayout(this);
    main->addWidget(Label1);
    main->addWidget(Text1);
    main->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, &QORF34::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QORF34::Command2_Click);
    // Runs last, once every widget it fills exists.
    Form_Load(area);
}

void QORF34::Form_Load(QWidget* area) {
    const TypePipeForm f = loadTypePipe(s_);
    setWindowTitle(q(f.caption));
    Text1->clear();
    Label1->setText(q(f.header));
    adjustSize();
    if (area) {
        move(area->mapToGlobal(QPoint(int(f.left / TwipsPerPixel), int(f.top / TwipsPerPixel))));
        // Beside the click, yet never past the screen's edge.
        winhelp::keepOnScreen(this);
    } else {
        winhelp::centre(this);
    }
}

int QORF34::Text1_KeyPress(int keyAscii) { return filterTypedKey(keyAscii); }

void QORF34::Command1_Click() {
    // What is typed becomes a line of the project.
    if (!winhelp::lettersKept(s_, {{Text1, "Pipe line"}}, windowTitle().toStdString(), "enter it")) return;
    last_ = commitTypePipe(s_, textFromQt(Text1->text()), [this] { accept(); });
}

void QORF34::Command2_Click() { reject(); }

// Esc, the close box and Cancel all end here, so every close except through OK returns the
// application to view mode.
void QORF34::reject() {
    QDialog::reject();
    app(s_).setViewMode();
}

void showTypePipe(Session& s, QWidget* parent, QWidget* area) {
    // The dialog lives on the stack, and runModal returns only once it is closed.
    QORF34 f(s, parent, area);
    runModal(s, f);
}

} // namespace qor
