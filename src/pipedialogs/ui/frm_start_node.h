// The first pipe of a new network: the source node's number, then the
// project file's name and the add-pipe dialog for the first pipe.
#pragma once
#include <QDialog>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qor {

struct Session;

class frmStartNode : public QDialog {
    Q_OBJECT
public:
    explicit frmStartNode(Session& s, QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtStartNode = nullptr;
    QPushButton* cmdOK = nullptr;

    // Opens the add-pipe dialog after OK; by default frmAddPipe, modal.
    // Tests put their own here.
    std::function<void()> showAddPipe;

public slots:
    void cmdOK_Click();
    // Returns the character to enter, 0 to drop it.
    int txtStartNode_KeyPress(int keyAscii);
    void txtStartNode_Validate(bool& cancel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Session& s_;
};

// Shows the dialog modeless (a new, empty project) or modal (the add
// command on an empty project).
void showStartNode(Session& s, QWidget* parent, bool modal);
// Closes an open start-node dialog: a project was opened or a new one begun.
void closeStartNode();

} // namespace qor
