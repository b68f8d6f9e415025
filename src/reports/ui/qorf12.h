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

// The option buttons: dopt by node drawing (the printout's view), copt by
// number of copies less one.
namespace qorf12 {
namespace dopt {
inline constexpr int NotRequired = 0;
inline constexpr int Plan = 1;
inline constexpr int IsometricSW = 2;
inline constexpr int IsometricSE = 3;
inline constexpr int IsometricNW = 4;
inline constexpr int IsometricNE = 5;
inline constexpr int Count = 6;
} // namespace dopt
namespace copt {
inline constexpr int One = 0;
inline constexpr int Two = 1;
inline constexpr int Three = 2;
inline constexpr int Count = 3;
} // namespace copt
} // namespace qorf12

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
    QRadioButton* dopt[qorf12::dopt::Count];
    QGroupBox* Frame2;
    QRadioButton* copt[qorf12::copt::Count];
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
