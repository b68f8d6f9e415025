// The add-pipe dialog: one new pipe from the end node of the picked pipe (or
// from the source node for the first pipe), its fields on five tab pages,
// committed by the Add button through commitAddPipe.
#pragma once
#include <QComboBox>
#include <QDialog>
#include <array>

#include "pipedialogs/add_pipe.h"
#include "core/ui/box_number.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace qor {

struct Session;

// A list field that says when its list is about to open.
class PipeComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
signals:
    void dropDown();
};

// The optional items of the add and edit dialogs: which fields are open and
// the warning, as the head code, hydrant, output device and direction read now.
void refreshOptionalItems(const std::array<QLineEdit*, et::Count>& et, const std::array<PipeComboBox*, ec::Count>& ec,
                          QLabel* warning);

class frmAddPipe : public QDialog {
    Q_OBJECT
public:
    explicit frmAddPipe(Session& s, QWidget* parent = nullptr);
    ~frmAddPipe() override; // Form_Terminate

    std::array<QLineEdit*, et::Count> et{};
    std::array<PipeComboBox*, ec::Count> ec{};
    QTabWidget* SSTab1 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QListWidget* List1 = nullptr;
    std::array<QPushButton*, 10> cmdQuickDirection{};
    QPushButton *cmdAddPipe = nullptr, *cmdCancel = nullptr, *cmdHelp = nullptr, *cmdAutoNumber = nullptr,
                *cmdLockLength = nullptr, *cmdRemoveHead = nullptr, *cmdRemoveHeadCode = nullptr,
                *cmdRemoveSlope = nullptr, *cmdPipeSizeDown = nullptr;
    QLabel *Label22 = nullptr, *lblWarring = nullptr, *lblLoopNote = nullptr, *lblOptional = nullptr,
           *lblHoseStream = nullptr;

    // The outcome of the last Add.
    AddPipeResult lastResult() const { return last_; }

public slots:
    void cmdAddPipe_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();
    void cmdAutoNumber_Click();
    void AutoEndNodeNumber();
    void List1_DblClick();
    void cmdLockLength_Click();
    void cmdQuickDirection_Click(int index);
    void SetAddPipeCombos(int index);
    void cmdRemoveHead_Click();
    void cmdRemoveHeadCode_Click();
    void cmdRemoveSlope_Click();
    void cmdPipeSizeDown_Click();
    void SSTab1_Click(int previousTab);
    void CheckAddedLength();

    // Number fields: key filter (returns the character to enter, 0 to drop),
    // focus colours, validation and leaving.
    int et_KeyPress(int index, int keyAscii);
    void et_GotFocus(int index);
    void et_Validate(int index, bool& cancel);
    void et_LostFocus(int index);
    // List fields.
    void ec_Click(int index);
    void ec_DropDown(int index);
    void ec_GotFocus(int index);
    void ec_LostFocus(int index);
    int ec_KeyPress(int index, int keyAscii);

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void Form_Load();
    void setColours(QWidget* w, const QColor& back, const QColor& text);
    // Leaves the field that holds the focus, as moving to a button would;
    // false when its validation kept the focus there, or a box holds a
    // text the commit cannot read whole.
    bool leaveFocusedField();
    // A list field left; false when its text is no number it takes.
    bool leaveList(int index);
    void select(int list, int index); // as the user choosing the entry

    Session& s_;
    winhelp::BoxReadings boxes_;
    AddPipeResult last_;
    int currentTab_ = 0;
    bool loading_ = false;
};

// Shows frmAddPipe modal for a pipe from EndNode(SelectedPipe) (the source
// node for the first pipe); returns when it is closed.
void showAddPipe(Session& s, QWidget* parent);

} // namespace qor
