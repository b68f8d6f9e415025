// QORF32, the pipe-size optimiser: the pipes grouped by size and type, one
// group moved a size up or down with a silent recalculation after each move,
// the new duty beside the one it started from; Apply writes the trial sizes
// into the project, Cancel (or the close box) puts them back.
#pragma once
#include <QDialog>
#include <memory>

class QLabel;
class QListWidget;
class QPushButton;

namespace qor {

struct Session;
class PipeSizeOptimiser;

class QORF32 : public QDialog {
    Q_OBJECT
public:
    // summary: the frmCalcSummary the optimiser was opened from, or nullptr.
    explicit QORF32(Session& s, QWidget* summary = nullptr);
    ~QORF32() override;

    QListWidget* List1;
    QLabel* Label2;
    QLabel* Label1;
    QLabel* Label4;
    QPushButton* Command3; // Increase
    QPushButton* Command4; // Decrease
    QPushButton* Command1; // Apply
    QPushButton* Command2; // Cancel

    PipeSizeOptimiser* optimiser() const { return opt_.get(); }

public slots:
    void Form_Load();
    void newsize();
    void newcalc();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void fillList();
    void unloadSummary();
    void focusSummaryOk();
    Session& s_;
    QWidget* summary_;
    std::unique_ptr<PipeSizeOptimiser> opt_;
    bool finished_ = false;
};

// Opens QORF32 modally over the summary window (frmCalcSummary's Optimise).
void showOptimiser(Session& s, QWidget* summary);

} // namespace qor
