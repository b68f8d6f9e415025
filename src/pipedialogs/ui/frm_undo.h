// The undo list: the latest recorded changes under their labels; a chosen
// one brings the project back to the state after it.
#pragma once
#include <QDialog>
#include <vector>

class QListWidget;
class QPushButton;
class QStatusBar;

namespace qor {

struct Session;

class frmUndo : public QDialog {
    Q_OBJECT
public:
    explicit frmUndo(Session& s, QWidget* parent = nullptr);

    QListWidget* List1 = nullptr;
    QPushButton *cmbUndo = nullptr, *cmbCancel = nullptr;
    QStatusBar* StatusBar = nullptr;

    // The history entry of each list item.
    const std::vector<int>& entries() const { return entries_; }

public slots:
    void List1_Click();
    void List1_DblClick();
    void cmbUndo_Click();
    void cmbCancel_Click();

private:
    void Form_Load();
    Session& s_;
    std::vector<int> entries_;
};

// Shows frmUndo modal; returns when it is closed.
void showUndoList(Session& s, QWidget* parent);

} // namespace qor
