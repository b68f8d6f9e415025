// frmCalcSummary: the check summary or the calculation summary, with the
// duty for the clipboard, the results log beside the project and its CSV
// settings, print, saving the operating heads and the pipe-size optimiser.
// Which summary it shows follows CalcState and SummaryKind when it loads.
#pragma once
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qor {

struct Session;

class frmCalcSummary : public QDialog {
    Q_OBJECT
public:
    explicit frmCalcSummary(Session& s, QWidget* parent = nullptr);

    QPushButton* cmdCSVconfiger;
    QPushButton* cmdCopyToCSV;
    QPushButton* cmdClip;
    QPushButton* cmdOK;
    QPushButton* cmdPrint;
    QPushButton* cmdSaveData;
    QPushButton* cmdOptimise;
    QPlainTextEdit* txtDisplay;
    QLabel* Label1;

public slots:
    void Form_Load();
    void cmdClip_Click();
    void cmdCopyToCSV_Click();
    void cmdCSVconfiger_Click();
    void cmdOptimise_Click();
    void cmdOK_Click();
    void cmdPrint_Click();
    void cmdSaveData_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void Form_Unload();
    void showCheckSummary();
    void showCalcSummary();
    Session& s_;
    bool unloaded_ = false;
};

} // namespace qor
