// The two node numbering dialogs: frmRenumberNode gives the picked node a new
// number; frmResequenceNodes renumbers every node from a start in steps.
#pragma once
#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qor {

class BoxReadings;
struct Session;

class frmRenumberNode : public QDialog {
    Q_OBJECT
public:
    explicit frmRenumberNode(Session& s, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtNewNodeNumber = nullptr;
    QPushButton* cmdReNoOk = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void Form_Load();
    // False (box red, message shown) for a number outside 1..9999 or a text
    // that is no number.
    bool txtNewNodeNumber_Validate();
    void cmdReNoOk_Click();
    void cmdCancel_Click();
    void Form_Unload();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override; // Form_DblClick: centre
    void done(int r) override;

private:
    Session& s_;
    BoxReadings* readings_ = nullptr;
    bool unloaded_ = false;
};

// frmResequenceNodes' boxes ot(0..1).
namespace reseq {
inline constexpr int StartNode = 0;
inline constexpr int Increment = 1;
inline constexpr int Count = 2;
} // namespace reseq

class frmResequenceNodes : public QDialog {
    Q_OBJECT
public:
    explicit frmResequenceNodes(Session& s, QWidget* parent = nullptr);

    std::array<QLineEdit*, reseq::Count> ot{}; // by reseq::
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void Form_Load();
    bool ot_Validate(int index);
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int r) override;

private:
    Session& s_;
    BoxReadings* readings_ = nullptr;
    bool unloaded_ = false;
};

// What the main window and the drawing call.
void showRenumberNode(Session& s, QWidget* owner = nullptr);
void showResequenceNodes(Session& s, QWidget* owner = nullptr);

} // namespace qor
