// frmCalcAutoSize, "Calculation of unsized pipes": shown instead of the
// options dialog when the network holds pipes without a size. It stores the
// sizing criterion with its limit and the smallest size, re-checks the
// network on OK, and can remove every pipe size first.
#pragma once
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qor {

struct Session;
namespace winhelp { class NumberBoxBehaviour; }

// frmCalcAutoSize's boxes ot(0..3): the limit of each sizing criterion
// (Option1..Option3), then the smallest size.
namespace sizebox {
inline constexpr int MaxVelocity = 0;     // m/s
inline constexpr int MaxLossPerMetre = 1; // mb/m
inline constexpr int MaxTotalLoss = 2;    // bar, source to furthest head
inline constexpr int MinSize = 3;         // mm
inline constexpr int CriterionCount = 3;  // the criteria's limits come first
inline constexpr int Count = 4;
} // namespace sizebox

class frmCalcAutoSize : public QDialog {
    Q_OBJECT
public:
    explicit frmCalcAutoSize(Session& s, QWidget* parent = nullptr);

    QLineEdit* ot[sizebox::Count];
    QGroupBox* Frame1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    QLabel* Label1;
    QGroupBox* Frame2;
    QLabel* Label2;
    QPushButton* cmdZeroPipes;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

public slots:
    void Form_Load();
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdZeroPipes_Click();

protected:
    // Closing the dialog otherwise than by its buttons cancels the run, as
    // the options dialog's close box does (the report menus stay).
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void chooseCriterion(int criterion);
    Session& s_;
    winhelp::NumberBoxBehaviour* boxes_;
    bool unloaded_ = false;
};

} // namespace qor
