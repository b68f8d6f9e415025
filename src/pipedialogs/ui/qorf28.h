// The move dialog: the picked pipe hung from another node, chosen from the
// network's free ends; commitMovePipe decides.
#pragma once
#include <QDialog>

#include "pipedialogs/move_pipe.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace qor {

namespace winhelp {
class BoxReadings;
}
struct Session;

class QORF28 : public QDialog {
    Q_OBJECT
public:
    explicit QORF28(Session& s, QWidget* parent = nullptr);

    QLabel *Label1 = nullptr, *Label2 = nullptr;
    QComboBox* cmbNodeNumbers = nullptr;
    QPushButton *cmdOk = nullptr, *cmdCancel = nullptr;

    MoveOutcome lastOutcome() const { return last_; }

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void reject() override; // Esc and the close box: as Cancel
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    Session& s_;
    winhelp::BoxReadings* readings_ = nullptr;
    MoveOutcome last_ = MoveOutcome::Cancelled;
    bool done_ = false;
};

// Shows QORF28 modal for SelectedPipe; returns when it is closed.
void showMovePipe(Session& s, QWidget* parent);

} // namespace qor
