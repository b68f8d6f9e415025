// The break dialog: the picked pipe broken in two at a new node, the length
// from its start given in the box or by the fraction buttons; commitBreakPipe
// decides.
#pragma once
#include <QDialog>
#include <array>

#include "pipedialogs/break_pipe.h"
#include "core/ui/box_number.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qor {

struct Session;

// The control array tb holds one box: the new node.
namespace breaktb {
inline constexpr int NewNode = 0;
inline constexpr int Count = 1;
} // namespace breaktb

class frmBreakCommand : public QDialog {
    Q_OBJECT
public:
    explicit frmBreakCommand(Session& s, QWidget* parent = nullptr);

    std::array<QLineEdit*, breaktb::Count> tb{};
    QLineEdit* txtPipeLength = nullptr;
    QPushButton *cmdThirdPipeLength = nullptr, *cmdhalfPipeLength = nullptr, *cmbTwoThridsPipeLength = nullptr;
    QPushButton *cmbBreak = nullptr, *cmbCancel = nullptr;
    QLabel *Label5 = nullptr, *Label6 = nullptr, *lblStartNode = nullptr, *lblEndNode = nullptr,
           *lblPipeType = nullptr, *lblPipeInfo = nullptr;
    QWidget* sketch = nullptr; // the pipe drawn with Line1 to Line5

    BreakOutcome lastOutcome() const { return last_; }

public slots:
    void cmdThirdPipeLength_Click();
    void cmdhalfPipeLength_Click();
    void cmbTwoThridsPipeLength_Click();
    void cmbBreak_Click();
    void cmbCancel_Click();
    // Returns the character to enter, 0 to drop it.
    int tb_KeyPress(int index, int keyAscii);
    void tb_GotFocus(int index);
    void tb_LostFocus(int index);
    int txtPipeLength_KeyPress(int keyAscii);
    void txtPipeLength_Validate(bool& cancel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override; // Esc and the close box: as Cancel

private:
    void Form_Load();
    // The node box left; false when its text is no node number it takes.
    bool leaveNode(int index);
    Session& s_;
    winhelp::BoxReadings boxes_;
    BreakOutcome last_ = BreakOutcome::Closed;
    bool committing_ = false;
};

// Shows frmBreakCommand modal for SelectedPipe; returns when it is closed.
void showBreakPipe(Session& s, QWidget* parent);

} // namespace qor
