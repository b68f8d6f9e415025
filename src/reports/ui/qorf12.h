// QORF12, "Printout options": the printer, the parts of the calculation
// printout, the view of its node drawing, the copies, the front-page comment
// and (while only selected heads operate) the area reference; Print and PDF
// apply them and start the printout; the sizes of unsized pipes can be kept.
#pragma once
#include <QDialog>
#include <functional>

#include "core/session.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qor {

class QORF12 : public QDialog {
    Q_OBJECT
public:
    // startPrintout runs the calculation printout once the options are
    // applied (the opener passes it); without one the window says the
    // printout is not available.
    QORF12(Session& s, std::function<void(Session&)> startPrintout = {}, QWidget* parent = nullptr);

    QComboBox* ComPrinters;
    QLabel* Label2;
    QCheckBox* Check1;
    QGroupBox* Frame1;
    QRadioButton* dopt[6];
    QGroupBox* Frame2;
    QRadioButton* copt[3];
    QGroupBox* Frame3;
    QLineEdit* txtComment;
    QLabel* Label3;
    QLineEdit* txtAreaRef;
    QPushButton* cmdSaveUnsizedPipes;
    QPushButton* cmdPrint;
    QPushButton* cmdPDF;
    QPushButton* cmbCancel;

    void Form_Load();

public slots:
    void ComPrinters_Change();
    void ComPrinters_LostFocus();
    void cmdPrint_Click();
    void cmdPDF_Click();
    void cmdSaveUnsizedPipes_Click();
    void cmbCancel_Click();
    void txtComment_GotFocus();
    void txtComment_LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void showCurrentPrinter();
    void applyAndPrint(const char* procedure, const char* logName, bool pdf);

    Session& s_;
    std::function<void(Session&)> startPrintout_;
    bool unloaded_ = false;
};

} // namespace qor
