// QORF42, the mini calculator: three tabs of sliders whose labels read as one
// sentence each, recalculated on every move. It touches nothing of the project.
#pragma once
#include <QDialog>
#include <array>

class QLabel;
class QPushButton;
class QScrollBar;
class QTabWidget;

namespace qor {

class QORF42 : public QDialog {
    Q_OBJECT
public:
    explicit QORF42(QWidget* parent = nullptr);

    QTabWidget* sbar = nullptr;
    std::array<QScrollBar*, 4> hbar{};
    std::array<QScrollBar*, 3> nbar{};
    std::array<QScrollBar*, 2> kbar{};
    // Label1..Label12 at their numbers (index 0 unused).
    std::array<QLabel*, 13> Label{};
    QPushButton* Command1 = nullptr;

public slots:
    void Form_Load();
    void hbar_Change(int index);
    void nbar_Change(int index);
    void kbar_Change(int index);
    void Command1_Click();
};

// The main window's "&Mini calculator": shows the calculator modally.
void showMiniCalculator(QWidget* owner = nullptr);

} // namespace qor
