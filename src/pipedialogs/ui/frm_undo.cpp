/*
 * Lists the recorded changes that loadUndoList gives and restores the one the user picks.
 * Form_Load fills the list and entries_ in the same order, so a list row indexes entries_
 * directly. Undo stays disabled until an item is clicked, while a double-click undoes at once.
 * restoreFromUndoList receives the chosen entry and a callback that accepts the dialog. Each step
 * runs under trapStep with this form's and method's names.
 */
#include "pipedialogs/ui/frm_undo.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "core/ui/run_modal.h"
#include "core/ui/window_helpers.h"
#include "calculation/ui/calc_windows.h"
#include "core/error_log.h"
#include "core/session.h"
#include "pipedialogs/undo_list.h"
#include "platform/ui/qt_text.h"
#include "platform/uihost.h"

namespace qor {

namespace {
// Captions and labels arrive as CP-1252 text and are converted for Qt.
QString q(const std::string& t) { return qtFromCp1252(t); }
} // namespace

frmUndo::frmUndo(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("frmUndo");
    setModal(true);
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    List1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    List1->setMinimumSize(460, 300);
    cmbUndo = new QPushButton("Undo", this);
    cmbUndo->setObjectName("cmbUndo");
    cmbCancel = new QPushButton("Cancel", this);
    cmbCancel->setObjectName("cmbCancel");
    cmbCancel->setAutoDefault(false);
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName("StatusBar");
    StatusBar->setSizeGripEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmbUndo);
    buttons->addWidget(cmbCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(List1);
    main->addLayout(buttons);
    main->addWidget(StatusBar);
    connect(List1, &QListWidget::itemClicked, this, &frmUndo::List1_Click);
    connect(List1, &QListWidget::itemDoubleClicked, this, &frmUndo::List1_DblClick);
    connect(cmbUndo, &QPushButton::clicked, this, &frmUndo::cmbUndo_Click);
    connect(cmbCancel, &QPushButton::clicked, this, &frmUndo::cmbCancel_Click);
    Form_Load();
}

void frmUndo::Form_Load() {
    trapStep(s_, "frmUndo", "Form_Load", 1, [&] {
        const UndoListForm f = loadUndoList(s_);
        setWindowTitle(q(f.caption));
        entries_ = f.entries;
        List1->clear();
        for (const std::string& label : f.labels) List1->addItem(q(label));
        // The present state selected; the button waits for the user's own choice.
        if (List1->count() > 0) List1->setCurrentRow(List1->count() - 1);
        cmbUndo->setEnabled(false);
        // Nothing recorded: nothing can be chosen.
        List1->setEnabled(List1->count() > 0);
    });
    adjustSize();
    winhelp::centre(this);
}

void frmUndo::List1_Click() { cmbUndo->setEnabled(true); }

void frmUndo::List1_DblClick() { cmbUndo_Click(); }

void frmUndo::cmbUndo_Click() {
    trapStep(s_, "frmUndo", "cmbUndo_Click", 1, [&] {
        const int row = List1->currentRow();
        // No current row gives -1; that, or a row with no entry, leaves the dialog open with
        // nothing restored.
        if (row < 0 || row >= int(entries_.size())) return;
        // accept is left to the callback, so the dialog closes only when the restore calls it.
        restoreFromUndoList(s_, entries_[std::size_t(row)], [this] { accept(); });
    });
}

void frmUndo::cmbCancel_Click() { reject(); }

void showUndoList(Session& s, QWidget* parent) {
    // Lives on the stack: runModal returns before f goes out of scope.
    frmUndo f(s, parent);
    runModal(s, f);
}

} // namespace qor
