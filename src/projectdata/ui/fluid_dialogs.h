// frmPLF, the pressure-loss equation dialog, and frmInstOpt, the installation
// options dialog. Each edits the text of one field of the project data window,
// given by reference: it is rewritten on OK / Apply only.
#pragma once
#include <QDialog>
#include <array>
#include <string>

#include "projectdata/fluid_options.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace qor {

struct Session;

class frmPLF : public QDialog {
    Q_OBJECT
public:
    // fluid: the fluid field's text (Windows-1252).
    frmPLF(Session& s, std::string& fluid, QWidget* parent = nullptr);
    QComboBox* ComPLE;
    QComboBox* ComWaterTemp;
    QLineEdit* txtDensity;
    QLineEdit* txtViscosity;
    QPushButton* cmdOK;
    QPushButton* cmdQuit;
public slots:
    void Form_Load();
    void ComPLE_Click();
    void ComWaterTemp_Click();
    void cmdOK_Click();
    void cmdQuit_Click();

private:
    void show(const PressureLossState& st);
    PressureLossState state() const;
    Session& s_;
    std::string& fluid_;
};

class frmInstOpt : public QDialog {
    Q_OBJECT
public:
    // installation: the installation field's text (Windows-1252).
    frmInstOpt(Session& s, std::string& installation, QWidget* parent = nullptr);
    QCheckBox* chkStopChecking;
    QCheckBox* chkAllowExtended;
    QCheckBox* chkAllowHeads;
    QCheckBox* chkDrawHeads;
    QCheckBox* chkDonCalc2MRH;
    QPushButton* cmdApply;
    QPushButton* cmdCancel;
public slots:
    void Form_Load();
    void cmdApply_Click();
    void cmdCancel_Click();

private:
    std::array<QCheckBox*, InstallOptionCount> boxes() const;
    Session& s_;
    std::string& text_;
    std::string opened_;
};

} // namespace qor
