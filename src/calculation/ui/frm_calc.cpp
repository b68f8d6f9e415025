/*
 * Builds and runs the "Calculate - Options" dialog over the session: the constructor lays out the
 * boxes, Form_Load fills them from loadCalcOptions, and OK passes what they hold to
 * acceptCalcOptions. Every way out first runs lettersKept and headerTextsTaken, which check the
 * supply only at OK and the comment every time; a refusal leaves the dialog open with the refused
 * box focused. Form_Unload, guarded by unloaded_, stores the comment and the window position once,
 * whichever of OK, Cancel, Escape or the close box ends the dialog. The supply note under the
 * combo box follows every change of its text.
 */
#include "calculation/ui/frm_calc.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "calculation/calc_options.h"
#include "core/ui/box_number.h"
#include "core/ui/entry_filter.h"
#include "core/ui/kept_letters.h"
#include "core/ui/window_helpers.h"
#include "core/session.h"
#include "core/ui/form_positions.h"
#include "platform/ui/qt_print_surface.h"
#include "platform/ui/qt_text.h"
#include "core/hosts.h"
#include "core/header_lines.h"
#include "projectfiles/header_line.h"

namespace qor {


namespace {

// The text is taken as Latin-1, and the label gets the given object name, as every control in this
// dialog does.
QLabel* label(QWidget* parent, const char* name, const char* text) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setObjectName(name);
    return l;
}

// Only the WindowText role of this label's own palette changes, so other labels and the other
// colour roles are untouched.
void setLabelColour(QLabel* l, const QColor& c) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

} // namespace

frmCalc::frmCalc(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("frmCalc");
    setWindowTitle("Calculate - Options");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    // Parented to the dialog; each of the four ot boxes is attached to it below.
    boxes_ = new winhelp::NumberBoxBehaviour(this);

    Frame4 = new QGroupBox("Water Supply", this);
    Frame4->setObjectName("Frame4");
    ComWaterSupply = new QComboBox(Frame4);
    ComWaterSupply->setObjectName("ComWaterSupply");
    // The combo box is typable and filtered with anyKey; its edit text starts as the placeholder
    // "Water Supply" until Form_Load replaces it.
    winhelp::makeTypable(ComWaterSupply);
    winhelp::selectOnEntry(ComWaterSupply);
    winhelp::filterEntry(ComWaterSupply, winhelp::anyKey);
    ComWaterSupply->setEditText("Water Supply");
    ComWaterSupply->setMinimumWidth(260);
    chkCalcSource = new QCheckBox("Calc Source ", Frame4);
    chkCalcSource->setObjectName("chkCalcSource");
    chkPartSave = new QCheckBox("Part Save", Frame4);
    chkPartSave->setObjectName("chkPartSave");
    lblSupplyNote = new QLabel(Frame4);
    lblSupplyNote->setObjectName("lblSupplyNote");
    // Hidden until showSupplyNote finds a note to show.
    lblSupplyNote->setVisible(false);
    auto* supplyColumn = new QVBoxLayout(Frame4);
    auto* supplyLayout = new QHBoxLayout;
    supplyLayout->addWidget(ComWaterSupply, 1);
    supplyLayout->addWidget(chkCalcSource);
    supplyLayout->addWidget(chkPartSave);
    supplyColumn->addLayout(supplyLayout);
    supplyColumn->addWidget(lblSupplyNote);

    FraReportComment = new QGroupBox("Report Comment ", this);
    FraReportComment->setObjectName("FraReportComment");
    txtComment = new QLineEdit(FraReportComment);
    txtComment->setObjectName("txtComment");
    txtComment->setToolTip("This comment will be added to the Project Data and printer on the report");
    winhelp::selectOnEntry(txtComment);
    winhelp::filterEntry(txtComment, winhelp::anyKey);
    auto* commentLayout = new QHBoxLayout(FraReportComment);
    commentLayout->addWidget(txtComment);

    // All four boxes are made on the dialog first and moved later: the node box into Frame3 and
    // the three limit boxes into Frame1.
    for (int i = 0; i < calcbox::Count; ++i) {
        ot[i] = new QLineEdit(this);
        ot[i]->setObjectName(QString("ot(%1)").arg(i));
        ot[i]->setMaximumWidth(90);
        boxes_->attach(ot[i]);
    }
    ot[calcbox::RemoteHeadNode]->setFont(mapFont("Courier New", 9));

    Frame3 = new QGroupBox("Most remote head (node number)", this);
    Frame3->setObjectName("Frame3");
    ot[calcbox::RemoteHeadNode]->setParent(Frame3);
    // Disabled here, with Find MRH ticked below; Form_Load then sets both from the stored options.
    ot[calcbox::RemoteHeadNode]->setEnabled(false);
    lblUseThis = label(Frame3, "lblUseThis", "Use this node number for MRH  ");
    chkNo_MRH = new QCheckBox(Frame3);
    chkNo_MRH->setObjectName("chkNo_MRH");
    lblMRHIs = label(Frame3, "lblMRHIs", "MRH is not required  ");
    chkFind_MRH = new QCheckBox(Frame3);
    chkFind_MRH->setObjectName("chkFind_MRH");
    chkFind_MRH->setChecked(true);
    lblAllowQOR = label(Frame3, "lblAllowQOR", "Allow QOR to find the most remote head");
    auto* mrh = new QGridLayout(Frame3);
    mrh->addWidget(lblUseThis, 0, 0);
    mrh->addWidget(ot[calcbox::RemoteHeadNode], 0, 1);
    mrh->addWidget(lblMRHIs, 1, 0);
    mrh->addWidget(chkNo_MRH, 1, 1);
    mrh->addWidget(lblAllowQOR, 2, 0);
    mrh->addWidget(chkFind_MRH, 2, 1);

    Frame2 = new QGroupBox("Design parameters", this);
    Frame2->setObjectName("Frame2");
    Label5 = label(Frame2, "Label5", "");
    Label6 = label(Frame2, "Label6", "");
    auto* design = new QVBoxLayout(Frame2);
    design->addWidget(Label5);
    design->addWidget(Label6);

    Frame1 = new QGroupBox("Limits for warning messages", this);
    Frame1->setObjectName("Frame1");
    Label4 = label(Frame1, "Label4", "Minimum velocity (m/s)");
    Label2 = label(Frame1, "Label2", "Maximum velocity (m/s)");
    Label3 = label(Frame1, "Label3", "Maximum pressure drop (bar)");
    ot[calcbox::MinVelocity]->setToolTip("Minimum velocity before QOR will give an error warning. If set to -1 QOR will not give an error ");
    ot[calcbox::MaxVelocity]->setToolTip("Maximum velocity before QOR will give an error warning ");
    ot[calcbox::MaxPipeLoss]->setToolTip("Maximum pressure drop in a pipe before QOR will give an error warning. ");
    auto* limits = new QGridLayout(Frame1);
    // Labels by box index, in calcbox order: ot(0) minimum velocity, ot(1) maximum velocity, ot(2)
    // maximum pressure drop.
    QLabel* names[calcbox::LimitCount] = {Label4, Label2, Label3};
    for (int i = 0; i < calcbox::LimitCount; ++i) {
        ot[i]->setParent(Frame1);
        limits->addWidget(names[i], i, 0);
        limits->addWidget(ot[i], i, 1);
    }

    cmbOK = new QPushButton("OK", this);
    cmbOK->setObjectName("cmbOK");
    cmbOK->setDefault(true);
    cmbCancel = new QPushButton("Cancel", this);
    cmbCancel->setObjectName("cmbCancel");
    cmbCancel->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(Frame3, 0, 0);
    grid->addWidget(Frame1, 0, 1);
    grid->addWidget(Frame2, 1, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmbOK);
    buttons->addWidget(cmbCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame4);
    layout->addWidget(FraReportComment);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // SetFixedSize holds the dialog at its layout's size hint, so the user cannot resize it and it
    // grows or shrinks as lblSupplyNote shows or hides.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmbOK, &QPushButton::clicked, this, &frmCalc::cmbOK_Click);
    connect(cmbCancel, &QPushButton::clicked, this, &frmCalc::cmbCancel_Click);
    connect(chkFind_MRH, &QCheckBox::clicked, this, &frmCalc::chkFind_MRH_Click);
    connect(chkNo_MRH, &QCheckBox::clicked, this, &frmCalc::chkNo_MRH_Click);
    connect(chkPartSave, &QCheckBox::clicked, this, &frmCalc::chkPartSave_Click);
    // Every change of the supply text, typed or picked from the list, refreshes the note.
    connect(ComWaterSupply, &QComboBox::editTextChanged, this, &frmCalc::showSupplyNote);
}

void frmCalc::showSupplyNote() {
    // The shown text goes to supplyNotUsedNote as a std::string and the answer comes back through
    // qtFromCp1252; an empty answer hides the label.
    const QString note = qtFromCp1252(supplyNotUsedNote(s_, textFromQt(ComWaterSupply->currentText())));
    lblSupplyNote->setText(note);
    lblSupplyNote->setVisible(!note.isEmpty());
}

void frmCalc::Form_Load() {
    LoadFormPos(s_, this);
    const CalcOptionsView v = loadCalcOptions(s_);
    ComWaterSupply->clear();
    // A stored supply's name from a hand-edited file may hold what the box
    // never takes: it is offered as a paste of it would enter, or not at all,
    // and only where the box would take it typed.
    suppliesFilled_.clear();
    for (const auto& name : v.supplies) {
        // A name that a paste would reduce to nothing, or that headerTextOffered does not offer
        // for the water-supply header line, is left out of both the list and suppliesFilled_.
        if (const QString shown = winhelp::pastedOver(ComWaterSupply, qtFromCp1252(name));
            !shown.isEmpty() && headerTextOffered(hl::WaterSupply, textFromQt(shown))) {
            ComWaterSupply->addItem(shown);
            // A pick stores what is offered, never the bytes behind it.
            suppliesFilled_.push_back(textFromQt(shown));
        }
    }
    // The stored supply text goes last, as it stands, so the text shown at load is among the
    // filled texts even when it is not offered as an item.
    suppliesFilled_.push_back(v.supplyText);
    commentFilled_ = v.comment;
    // Index -1 leaves no item selected, and the edit text set next shows the stored supply whether
    // or not it matches an item.
    ComWaterSupply->setCurrentIndex(-1);
    ComWaterSupply->setEditText(qtFromCp1252(v.supplyText));
    // The boxes take the texts loadCalcOptions gives, not figures formatted here.
    for (int i = 0; i < calcbox::LimitCount; ++i) ot[i]->setText(qtFromCp1252(v.limits[i]));
    ot[calcbox::RemoteHeadNode]->setText(qtFromCp1252(v.nodeText));
    ot[calcbox::RemoteHeadNode]->setEnabled(v.nodeEnabled);
    txtComment->setText(qtFromCp1252(v.comment));
    Label5->setText(qtFromCp1252(v.label5));
    Label6->setText(qtFromCp1252(v.label6));
    // With labelsWarn both design-parameter labels take palette colour 12; otherwise the dialog's
    // normal text colour is set back explicitly.
    const QColor text = v.labelsWarn ? winhelp::paletteColour(12) : palette().color(QPalette::WindowText);
    setLabelColour(Label5, text);
    setLabelColour(Label6, text);
    chkFind_MRH->setChecked(v.findTicked);
    chkNo_MRH->setChecked(v.noMrhTicked);
    chkPartSave->setChecked(v.partSave);
    chkCalcSource->setChecked(v.calcSource);
    setLabelColour(lblSupplyNote, winhelp::paletteColour(12));
    // Called directly so the note matches the loaded text even where setting the edit text emitted
    // no change.
    showSupplyNote();
}

// When withSupply is false, as on Cancel, Escape and the close box, only the comment is checked,
// and the message names "close" instead of "press OK".
bool frmCalc::lettersKept(bool withSupply) {
    std::vector<winhelp::TypedBox> boxes;
    if (withSupply) boxes.push_back({ComWaterSupply, "Water Supply", suppliesFilled_});
    boxes.push_back({txtComment, "Report Comment", {commentFilled_}});
    return winhelp::lettersKept(s_, boxes, "Calculate - Options", withSupply ? "press OK" : "close");
}

// The comment becomes header line 18 on every way out, and the supply's name
// header line 10 at OK: a text the project file cannot hold there is refused
// as the project data window refuses it, and the dialog stays.
bool frmCalc::headerTextsTaken(bool withSupply) {
    // The supply goes first, and the loop stops at the first refusal, so when both texts are
    // refused only the supply's refusal is shown.
    struct Box { QWidget* box; int line; const char* caption; std::string text; };
    std::vector<Box> boxes;
    if (withSupply)
        boxes.push_back({ComWaterSupply, hl::WaterSupply, "Water Supply",
                         textFromQt(ComWaterSupply->currentText(), suppliesFilled_)});
    boxes.push_back({txtComment, hl::Comments, "Report Comment", textFromQt(txtComment->text(), {commentFilled_})});
    for (const Box& b : boxes) {
        // An empty string from headerTextRefusal means the text is taken.
        const std::string refused = headerTextRefusal(s_, b.line, b.caption, b.text);
        if (refused.empty()) continue;
        msgBox(s_, refused + s_.NewLine + "Nothing has been changed.", MsgButtons::OK, MsgIcon::Exclamation,
               "Calculate - Options");
        // Focus returns to the refused box with all its text selected, ready to be typed over; for
        // the combo box that is its line edit.
        b.box->setFocus();
        if (b.box == txtComment) txtComment->selectAll();
        else ComWaterSupply->lineEdit()->selectAll();
        return false;
    }
    return true;
}

void frmCalc::cmbOK_Click() {
    // Both checks stop at the first refusal, so no option is stored while either text is refused.
    if (!lettersKept(true) || !headerTextsTaken(true)) return;
    CalcOptionsInput in;
    in.supplyText = textFromQt(ComWaterSupply->currentText(), suppliesFilled_);
    // Every box is read before anything is stored: a text one cannot take is
    // told there, and the dialog stays as it was.
    for (int i = 0; i < calcbox::LimitCount; ++i) {
        // The number goes to acceptCalcOptions together with the box's raw text.
        const auto limit = winhelp::readBoxNumber(s_, ot[i], calcLimitField(i));
        if (!limit) return;
        in.limits[i] = *limit;
        in.limitTexts[i] = textFromQt(ot[i]->text());
    }
    const auto node = winhelp::readBoxNumber(s_, ot[calcbox::RemoteHeadNode], remoteHeadNodeField());
    if (!node) return;
    in.node = *node;
    in.nodeText = textFromQt(ot[calcbox::RemoteHeadNode]->text());
    // refused is read only on LimitRefused, as the index of the limit box to clear and focus.
    int refused = 0;
    switch (acceptCalcOptions(s_, in, &refused)) {
    case CalcOptionsResult::Accepted: break;
    case CalcOptionsResult::LimitRefused:
        ot[refused]->clear();
        ot[refused]->setFocus();
        return;
    // The supply text is left as typed; only the focus moves.
    case CalcOptionsResult::SupplyRefused:
        ComWaterSupply->setFocus();
        return;
    // The node box is emptied for a new number, and the dialog stays.
    case CalcOptionsResult::NodeWithoutHead:
        ot[calcbox::RemoteHeadNode]->clear();
        ot[calcbox::RemoteHeadNode]->setFocus();
        return;
    }
    // Only an accepted OK reaches unload.
    unload();
}

void frmCalc::cmbCancel_Click() {
    // Once unloaded_ is set the checks are skipped; the options are then cancelled and the dialog
    // ends through unload, whose Form_Unload stores only if it has not run yet.
    if (!unloaded_ && (!lettersKept(false) || !headerTextsTaken(false))) return;
    cancelCalcOptions(s_);
    unload();
}

// The click has already changed chkFind_MRH; clickFindMrh gets the whole state and decides the No
// MRH tick and the node box, which are written back, while the clicked box keeps the tick the
// click gave it.
void frmCalc::chkFind_MRH_Click() {
    MrhBoxes b{chkFind_MRH->isChecked(), chkNo_MRH->isChecked(), textFromQt(ot[calcbox::RemoteHeadNode]->text()), ot[calcbox::RemoteHeadNode]->isEnabled()};
    b = clickFindMrh(b);
    chkNo_MRH->setChecked(b.noMrhTicked);
    ot[calcbox::RemoteHeadNode]->setText(qtFromCp1252(b.nodeText));
    ot[calcbox::RemoteHeadNode]->setEnabled(b.nodeEnabled);
}

// Mirror of chkFind_MRH_Click: clickNoMrh decides the Find MRH tick and the node box, and the No
// MRH tick stays as clicked.
void frmCalc::chkNo_MRH_Click() {
    MrhBoxes b{chkFind_MRH->isChecked(), chkNo_MRH->isChecked(), textFromQt(ot[calcbox::RemoteHeadNode]->text()), ot[calcbox::RemoteHeadNode]->isEnabled()};
    b = clickNoMrh(b);
    chkFind_MRH->setChecked(b.findTicked);
    ot[calcbox::RemoteHeadNode]->setText(qtFromCp1252(b.nodeText));
    ot[calcbox::RemoteHeadNode]->setEnabled(b.nodeEnabled);
}

// Part Save is written to the session at the click itself, before OK or Cancel.
void frmCalc::chkPartSave_Click() { s_.PartSaveOn = chkPartSave->isChecked(); }

// Runs once per dialog: the flag makes later calls from Cancel, Escape or the close box do
// nothing, so the comment and the position are stored a single time.
void frmCalc::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    storeCalcComment(s_, textFromQt(txtComment->text(), {commentFilled_}));
    SaveFormPos(s_, this);
}

// Common end of OK and Cancel: store first, then end the dialog with done.
void frmCalc::unload() {
    Form_Unload();
    done(QDialog::Accepted);
}

// The close box: the comment is stored, CancelRequested stays 1 from the
// load, and the report menus are left as they are.
void frmCalc::closeEvent(QCloseEvent* e) {
    // A refused text ignores the close event, so the window stays open; after unload the checks
    // are skipped.
    if (!unloaded_ && (!lettersKept(false) || !headerTextsTaken(false))) {
        e->ignore();
        return;
    }
    Form_Unload();
    e->accept();
    QDialog::closeEvent(e);
}

// Escape comes here: the same checks as the close box, then the comment is stored before the
// dialog is rejected; cancelCalcOptions is not called on this path.
void frmCalc::reject() {
    if (!unloaded_ && (!lettersKept(false) || !headerTextsTaken(false))) return;
    Form_Unload();
    QDialog::reject();
}

} // namespace qor
