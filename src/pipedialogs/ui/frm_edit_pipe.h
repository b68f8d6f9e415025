// The edit-pipe dialog: every detail of one existing pipe in the two frames
// "Pipe details" and "Optional items", committed by Apply through
// applyPipeEdit. Opened modal by the edit command, modeless by a double-click
// on the drawing; it stays bound to the pipe it was opened for.
#pragma once
#include <QDialog>
#include <array>

#include "pipedialogs/edit_pipe.h"
#include "core/ui/box_number.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qor {

struct Session;
class PipeComboBox;

class frmEditPipe : public QDialog {
    Q_OBJECT
public:
    // Loads the pipe SelectedPipe.
    explicit frmEditPipe(Session& s, QWidget* parent = nullptr);

    std::array<QLineEdit*, et::Count> et{}; // et(0..11); the end node is no field here
    std::array<PipeComboBox*, ec::Count> ec{};
    QPushButton *cmdApply = nullptr, *cmdCancel = nullptr, *cmdHelp = nullptr, *cmdRemoveSlope = nullptr,
                *cmdRemoveHead = nullptr, *cmdZeroAFAB = nullptr, *cmdPipeSizeUp = nullptr,
                *cmdPipeSizeDown = nullptr;
    QLabel* lblWarring = nullptr;

    // The pipe the dialog was loaded for, and the outcome of the last Apply.
    const PipeIdentity& pipe() const { return pipe_; }
    EditPipeOutcome lastOutcome() const { return last_; }

public slots:
    void cmdApply_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();
    void cmdRemoveHead_Click();
    void cmdRemoveSlope_Click();
    void cmdZeroAFAB_Click();
    void cmdPipeSizeUp_Click();
    void cmdPipeSizeDown_Click();
    void RefreshOptionalItems();

    int et_KeyPress(int index, int keyAscii);
    void et_GotFocus(int index);
    void et_Validate(int index, bool& cancel);
    void et_LostFocus(int index);
    void ec_Click(int index);
    void ec_DropDown(int index);
    void ec_GotFocus(int index);
    void ec_LostFocus(int index);
    int ec_KeyPress(int index, int keyAscii);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void Form_Load();
    void unload();
    void setColours(QWidget* w, const QColor& back, const QColor& text);
    // Validates the field holding the focus, as moving to a button would;
    // false when a field's value stands refused.
    bool leaveFocusedField();
    // A list field left; false when its text is no number it takes.
    bool leaveList(int index);
    bool noHead() const;

    Session& s_;
    winhelp::BoxReadings boxes_;
    PipeIdentity pipe_;
    EditPipeOutcome last_ = EditPipeOutcome::Applied;
    std::array<bool, et::Count> refused_{};
    bool loading_ = false;
};

// The edit dialog of the window, when one is open.
frmEditPipe* loadedEditPipe(QWidget* window);
// Shows frmEditPipe for SelectedPipe: modal (returns when it is closed) or
// modeless. While one is open it is brought forward instead, with the pipe
// it was opened for.
void showEditPipe(Session& s, QWidget* window, bool modal);

} // namespace qor
