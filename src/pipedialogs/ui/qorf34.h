// The type-a-pipe dialog: the rest of a stored pipe line typed after the
// picked node, opened beside the click; commitTypePipe decides.
#pragma once
#include <QDialog>

#include "pipedialogs/type_pipe.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qor {

struct Session;

class QORF34 : public QDialog {
    Q_OBJECT
public:
    // `area` is the widget whose coordinates the drawing area's place is
    // given in (its parent); without one the dialog is centred.
    explicit QORF34(Session& s, QWidget* parent = nullptr, QWidget* area = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;

    TypePipeOutcome lastOutcome() const { return last_; }

public slots:
    void Command1_Click();
    void Command2_Click();
    // Returns the character to enter, 0 to drop it.
    int Text1_KeyPress(int keyAscii);

protected:
    void reject() override; // Esc and the close box: as Cancel

private:
    void Form_Load(QWidget* area);
    Session& s_;
    TypePipeOutcome last_ = TypePipeOutcome::Closed;
};

// Shows QORF34 modal for SelectedPipe beside the click; returns when closed.
void showTypePipe(Session& s, QWidget* parent, QWidget* area);

} // namespace qor
