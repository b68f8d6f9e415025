// "CSV Settings": the delimiter and quotes of the calculation-results file,
// and the deletion of the project's results file. Opened modally by the
// calculation summary window.
#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace qor {

struct Session;

class frmCalcSumCSVConfiger : public QDialog {
    Q_OBJECT
public:
    explicit frmCalcSumCSVConfiger(Session& s, QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    QLabel* lblDelimiter = nullptr;
    QComboBox* ComDelimiter = nullptr;
    QCheckBox* chkUseQuotes = nullptr;
    QPushButton* cmdDelCSV = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdDelCSV_Click();

private:
    Session& s_;
};

// What the summary window's CSV settings button calls.
void showCalcSumCSVConfiger(Session& s, QWidget* owner = nullptr);

} // namespace qor
