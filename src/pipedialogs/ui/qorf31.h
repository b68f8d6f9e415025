// The repeat dialog: a group of pipes named by its first start node and last
// end node, copied with new node numbers onto an existing end node, with up
// to three direction pairs turned. findRepeatGroup and commitRepeatGroup
// decide.
#pragma once
#include <QDialog>
#include <array>

#include "pipedialogs/repeat_group.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qor {

struct Session;

class QORF31 : public QDialog {
    Q_OBJECT
public:
    explicit QORF31(Session& s, QWidget* parent = nullptr);

    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label6 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text4 = nullptr;
    std::array<QLineEdit*, 6> angles{}; // Text5 .. Text10
    QPlainTextEdit* Text3 = nullptr;
    QPushButton *cmdCopy = nullptr, *Command2 = nullptr;

    RepeatOutcome lastOutcome() const { return last_; }

public slots:
    void Text1_Change();
    void Text2_Change();
    void Text4_Change();
    void cmdCopy_Click();
    void Command2_Click();

protected:
    void done(int result) override; // Form_Unload: back to view mode

private:
    void Form_Load();
    void findGroup();
    Session& s_;
    RepeatOutcome last_ = RepeatOutcome::Nothing;
};

// Shows QORF31 modal; returns when it is closed.
void showRepeatGroup(Session& s, QWidget* parent);

} // namespace qor
