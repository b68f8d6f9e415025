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

    // The session it shows, and whether it is still open (not yet closed,
    // rejected or ended): a session has at most one open summary.
    const Session& session() const { return s_; }
    bool isOpen() const { return open_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void done(int result) override;

private:
    void Form_Unload();
    void showCheckSummary();
    void showCalcSummary();
    Session& s_;
    bool unloaded_ = false;
    bool open_ = true;
};

} // namespace qor
