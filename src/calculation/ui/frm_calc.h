// frmCalc, "Calculate - Options": the water supply, the warning limits, the
// most remote head, Part Save and the report comment, confirmed by OK before
// a calculation of a network without unsized pipes. CancelRequested is 1
// from the load until an OK that passes the node check.
#pragma once
#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qor {

struct Session;
namespace winhelp { class NumberBoxBehaviour; }

// frmCalc's boxes ot(0..3): the three warning limits, then the most remote
// head's node.
namespace calcbox {
inline constexpr int MinVelocity = 0;
inline constexpr int MaxVelocity = 1;
inline constexpr int MaxPipeLoss = 2; // pressure drop in one pipe
inline constexpr int RemoteHeadNode = 3;
inline constexpr int LimitCount = 3;  // the limits come first
inline constexpr int Count = 4;
} // namespace calcbox

class frmCalc : public QDialog {
    Q_OBJECT
public:
    explicit frmCalc(Session& s, QWidget* parent = nullptr);

    QGroupBox* Frame4;
    QComboBox* ComWaterSupply;
    // Under the combo box: the supply named is not stored on this machine.
    QLabel* lblSupplyNote;
    QCheckBox* chkCalcSource;
    QCheckBox* chkPartSave;
    QGroupBox* FraReportComment;
    QLineEdit* txtComment;
    QGroupBox* Frame3;
    QLineEdit* ot[calcbox::Count];
    QLabel* lblUseThis;
    QCheckBox* chkNo_MRH;
    QLabel* lblMRHIs;
    QCheckBox* chkFind_MRH;
    QLabel* lblAllowQOR;
    QGroupBox* Frame2;
    QLabel* Label5;
    QLabel* Label6;
    QGroupBox* Frame1;
    QLabel* Label4;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* cmbOK;
    QPushButton* cmbCancel;

    bool unloaded() const { return unloaded_; }

public slots:
    void Form_Load();
    void cmbOK_Click();
    void cmbCancel_Click();
    void chkFind_MRH_Click();
    void chkNo_MRH_Click();
    void chkPartSave_Click();
    void showSupplyNote();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    // What OK, Cancel and the close box store goes into the project, which
    // holds Windows-1252: a letter it cannot keep is refused, the dialog
    // stays, and the box keeps what was typed.
    bool lettersKept(bool withSupply);
    bool headerTextsTaken(bool withSupply);
    void Form_Unload();
    void unload();
    Session& s_;
    winhelp::NumberBoxBehaviour* boxes_;
    bool unloaded_ = false;
    // What the boxes were filled with: kept as it stands while shown.
    std::vector<std::string> suppliesFilled_;
    std::string commentFilled_;
};

} // namespace qor
