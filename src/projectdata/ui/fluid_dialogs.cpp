/*
 * Two Qt dialogs, each editing a caller's text through a reference that must outlive the dialog.
 * frmPLF fills its combos and first state in Form_Load and keeps nothing between clicks. Each
 * combo pick reads the widgets into a PressureLossState, lets pickEquation or pickTemperature
 * change it and shows it again, and OK stores confirmPressureLoss of the shown state in the fluid
 * text. frmInstOpt ticks its boxes from the installation text as opened, and on Apply rebuilds
 * that text from the copy and the ticks. Each handler's work runs inside trapStep under its form
 * and procedure names, and Quit and Cancel only reject.
 */
#include "projectdata/ui/fluid_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/error_log.h"
#include "core/ini_file.h"
#include "core/ui/window_helpers.h"
#include "platform/text_encoding.h"
#include "platform/ui/qt_text.h"

namespace qor {

namespace {

// Both combo boxes of frmPLF are made here, so they get the same winhelp set-up.
QComboBox* combo(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    winhelp::makeTypable(c);
    winhelp::selectOnEntry(c);
    return c;
}
} // namespace

// ---- frmPLF -------------------------------------------------------------------

frmPLF::frmPLF(Session& s, std::string& fluid, QWidget* parent) : QDialog(parent), s_(s), fluid_(fluid) {
    setObjectName("frmPLF");
    setWindowTitle("Pressure Loss Equation  ");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ComPLE = combo(this, "ComPLE");
    ComWaterTemp = combo(this, "ComWaterTemp");
    txtDensity = new QLineEdit(this);
    txtDensity->setObjectName("txtDensity");
    // Density and viscosity are shown, never typed: only show() fills them, and state() reads them
    // back.
    txtDensity->setEnabled(false);
    txtViscosity = new QLineEdit(this);
    txtViscosity->setObjectName("txtViscosity");
    txtViscosity->setEnabled(false);
    cmdOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QString(), this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdQuit = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QString(), this);
    cmdQuit->setObjectName("cmdQuit");
    connect(ComPLE, &QComboBox::activated, this, [this] { ComPLE_Click(); });
    connect(ComWaterTemp, &QComboBox::activated, this, [this] { ComWaterTemp_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, &frmPLF::cmdOK_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &frmPLF::cmdQuit_Click);

    auto* g = new QGridLayout;
    g->addWidget(ComPLE, 0, 0, 1, 2);
    g->addWidget(new QLabel("Water Temp (C)", this), 1, 0);
    g->addWidget(ComWaterTemp, 1, 1);
    g->addWidget(new QLabel("Density (Kg/m3)", this), 2, 0);
    g->addWidget(txtDensity, 2, 1);
    g->addWidget(new QLabel("Viscosity", this), 3, 0);
    g->addWidget(txtViscosity, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdQuit);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(buttons);
    // Runs last, once every widget exists, since show() writes to all of them.
    Form_Load();
}

void frmPLF::show(const PressureLossState& st) {
    ComPLE->setEditText(QString::fromLatin1(st.equation.c_str()));
    ComWaterTemp->setEditText(qtFromCp1252(st.temperature));
    // Whether the temperature combo is enabled is part of the state, so state() reads it back and
    // the pickers see it.
    ComWaterTemp->setEnabled(st.temperatureEnabled);
    txtDensity->setText(qtFromCp1252(st.density));
    txtViscosity->setText(qtFromCp1252(st.viscosity));
}

// Rebuilds the state from what is on screen; the widgets are its only store between clicks.
PressureLossState frmPLF::state() const {
    PressureLossState st;
    st.equation = textFromQt(ComPLE->currentText());
    st.temperature = textFromQt(ComWaterTemp->currentText());
    st.temperatureEnabled = ComWaterTemp->isEnabled();
    st.density = textFromQt(txtDensity->text());
    st.viscosity = textFromQt(txtViscosity->text());
    return st;
}

void frmPLF::Form_Load() {
    trapStep(s_, "frmPLF", "Form_Load", 1, [&] {
        for (const auto& r : waterTemperatureRows()) ComWaterTemp->addItem(QString::fromLatin1(r.temperature));
        ComPLE->addItem(HazenWilliams);
        ComPLE->addItem(DarcyWeisbach);
        // "21.1" is passed as the fallback for the ProjData DWTemp setting, and openPressureLoss
        // builds the first state from the fluid text and that temperature.
        const std::string preferred = iniSettingOr(s_, "ProjData", "DWTemp", "21.1");
        show(openPressureLoss(fluid_, preferred));
    });
}

void frmPLF::ComPLE_Click() {
    trapStep(s_, "frmPLF", "ComPLE_Click", 1, [&] {
        PressureLossState st = state();
        // pickEquation gets the state as shown, typed text included, and the dialog then shows st
        // as the call left it.
        pickEquation(st);
        show(st);
    });
}

void frmPLF::ComWaterTemp_Click() {
    trapStep(s_, "frmPLF", "ComWaterTemp_Click", 1, [&] {
        PressureLossState st = state();
        pickTemperature(st);
        show(st);
    });
}

void frmPLF::cmdOK_Click() {
    // The fluid text is replaced with what confirmPressureLoss makes of the shown state; accept()
    // then closes the dialog.
    trapStep(s_, "frmPLF", "cmdOK_Click", 1, [&] { fluid_ = confirmPressureLoss(state()); });
    accept();
}

void frmPLF::cmdQuit_Click() { reject(); }

// ---- frmInstOpt ------------------------------------------------------------------

frmInstOpt::frmInstOpt(Session& s, std::string& installation, QWidget* parent) : QDialog(parent), s_(s), text_(installation) {
    setObjectName("frmInstOpt");
    setWindowTitle("Project Data - Options ");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto box = [this](const char* name, const QString& caption, const char* tip) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(name);
        if (tip) c->setToolTip(QString::fromUtf8(tip));
        return c;
    };
    // Tips are given as UTF-8 text because some hold a typographic apostrophe.
    chkStopChecking = box("chkStopChecking", "&Stop checking for fitting errors", "Don\u2019t check for fitting errors ");
    chkAllowExtended = box("chkAllowExtended", "&Allow extended coverage heads >21m2", "Allow head area to be more than 21m2");
    chkAllowHeads = box("chkAllowHeads", "Allow heads on large pipes", "Allow heads on pipes over 65mm without an error");
    chkDrawHeads = box("chkDrawHeads", "&Draw heads as 'Pendent'", "Draw all heads pendent ");
    chkDonCalc2MRH = box("chkDonCalc2MRH", QString::fromUtf8("Don\u2019t calculate 4 MRH"), nullptr);
    cmdApply = new QPushButton("A&pply", this);
    cmdApply->setObjectName("cmdApply");
    cmdApply->setDefault(true);
    cmdCancel = new QPushButton("&Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    connect(cmdApply, &QPushButton::clicked, this, &frmInstOpt::cmdApply_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmInstOpt::cmdCancel_Click);
    auto* v = new QVBoxLayout(this);
    for (QCheckBox* c : {chkStopChecking, chkAllowExtended, chkAllowHeads, chkDrawHeads, chkDonCalc2MRH}) v->addWidget(c);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdApply);
    buttons->addWidget(cmdCancel);
    v->addLayout(buttons);
    Form_Load();
}

std::array<QCheckBox*, InstallOptionCount> frmInstOpt::boxes() const {
    // Index order of the options, which Form_Load and cmdApply_Click match to ticked[i]:
    // draw-pendent is index 2 and heads-on-large-pipes index 3, the reverse of their places on
    // screen.
    return {chkStopChecking, chkAllowExtended, chkDrawHeads, chkAllowHeads, chkDonCalc2MRH};
}

void frmInstOpt::Form_Load() {
    trapStep(s_, "frmInstOpt", "Form_Load", 1, [&] {
        // The text as opened is kept, and Apply rebuilds from this copy, so the ticks apply to
        // that text and not to any later change of text_.
        opened_ = text_;
        const auto ticked = readInstallOptions(opened_);
        const auto b = boxes();
        for (int i = 0; i < InstallOptionCount; ++i) b[std::size_t(i)]->setChecked(ticked[std::size_t(i)]);
    });
}

void frmInstOpt::cmdApply_Click() {
    trapStep(s_, "frmInstOpt", "cmdApply_Click", 1, [&] {
        std::array<bool, InstallOptionCount> ticked{};
        const auto b = boxes();
        for (int i = 0; i < InstallOptionCount; ++i) ticked[std::size_t(i)] = b[std::size_t(i)]->isChecked();
        text_ = applyInstallOptions(opened_, ticked);
    });
    accept();
}

void frmInstOpt::cmdCancel_Click() { reject(); }

} // namespace qor
