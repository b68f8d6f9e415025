// QORF37, the tree planter dialog: fifteen inputs (five lists, ten number
// boxes) beside a sketch of a main with its ranges, OK generating the tree.
#pragma once
#include <QDialog>
#include <array>

#include "tools/tree_planter.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qor {

class BoxReadings;
struct Session;

class QORF37 : public QDialog {
    Q_OBJECT
public:
    explicit QORF37(Session& s, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    std::array<QComboBox*, treelist::Count> cb1{};
    std::array<QLineEdit*, treebox::Count> tb1{};
    QPushButton* Command1 = nullptr; // OK
    QPushButton* Command2 = nullptr; // Cancel

public slots:
    void Form_Load();
    void tb1_LostFocus(int index);
    void Command1_Click();
    void Command2_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Session& s_;
    BoxReadings* readings_ = nullptr;
};

// The main window's Tree Planter command.
void showTreePlanter(Session& s, QWidget* owner = nullptr);

} // namespace qor
