// The About box: version and build, the user the installation is set up
// for, the maker's web site and support address, and the System Info and
// Licence buttons. Shown modally from Help > About/Support.
#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace qor {

struct Session;

class frmAbout1 : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout1(Session& s, QWidget* parent = nullptr);

    QLabel* lblProduct = nullptr;
    QLabel* lblQORVer = nullptr;
    QLabel* lblUserCaption = nullptr;
    QLabel* lblUser = nullptr;
    QLabel* lblQORLibCaption = nullptr;
    QLabel* lblQORLib = nullptr;
    QLabel* lblWeb = nullptr;
    QLabel* lblEmailSupport = nullptr;
    QPushButton* cmdSysInfo = nullptr;
    QPushButton* cmdLicencePDF = nullptr;
    QPushButton* cmdOK = nullptr;

public slots:
    void Form_Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();
    void cmdLicencePDF_Click();
    void StartSysInfo();

private:
    Session& s_;
};

} // namespace qor
