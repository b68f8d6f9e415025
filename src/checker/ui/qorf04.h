// The warning dialog: puts one numbered warning of the checker or the pipe
// data reader before the user (Location, Problem, Reason, Correction), lets
// it be printed and returns the choice in IntVars[WarningReply]: 0 go on,
// 3 stop. The caller writes WarningNumber .. WarningCorrection first.
#pragma once
#include <QDialog>
#include <functional>
#include <memory>
#include <string>

class QGroupBox;
class QLabel;
class QPushButton;

namespace qor {

struct Session;
class PrintSurface;

// The four parts of a warning, as Label1..Label4 show them.
namespace warnpart {
inline constexpr int Location = 0;
inline constexpr int Problem = 1;
inline constexpr int Reason = 2;
inline constexpr int Help = 3; // the correction
inline constexpr int Count = 4;
} // namespace warnpart

class QORF04 : public QDialog {
    Q_OBJECT
public:
    explicit QORF04(Session& s, QWidget* parent = nullptr);

    // Loads the dialog, shows it modally and returns when it is unloaded.
    static void showWarning(Session& s);

    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QGroupBox* Frame3;
    QGroupBox* Frame4;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QPushButton* cbut;
    QPushButton* pbut;
    QPushButton* Canbut;

public slots:
    void Form_Load();
    void cbut_Click();
    void Canbut_Click();
    void pbut_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // The close box (and any other reject) unloads: the check goes on.
    void reject() override;

private:
    void Form_Unload();
    Session& s_;
    std::string caption_; // Windows-1252, as the registers hold them
    std::string texts_[warnpart::Count];
};

} // namespace qor
