// QORF13, the gridded-layout estimator ("Quick Grid"): the project and design
// data, the building and its roof, the riser and mains, the pipe sizes and
// the head code; OK writes the gridded project and opens it.
#pragma once
#include <QDialog>
#include <array>
#include <string>
#include <vector>

#include "tools/quick_grid.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qor {

class BoxReadings;
struct Session;

class QORF13 : public QDialog {
    Q_OBJECT
public:
    explicit QORF13(Session& s, QWidget* parent = nullptr);

    std::array<QLineEdit*, qg::Count> tq{};
    QRadioButton* Option1 = nullptr; // Most Unfavourable
    QRadioButton* Option2 = nullptr; // Most Favourable
    QRadioButton* Option3 = nullptr; // Roof slopes L to R
    QRadioButton* Option4 = nullptr; // Roof slopes T to B
    QComboBox* Combo1 = nullptr;
    QPushButton* Command1 = nullptr; // OK
    QPushButton* Command2 = nullptr; // Cancel
    QPushButton* Command3 = nullptr; // Print this screen

    // Whether box i was last left with a value its limits changed.
    bool shownClamped(int i) const { return clamped_[std::size_t(i)]; }

public slots:
    void Form_Load();
    void tq_GotFocus(int index);
    void tq_LostFocus(int index);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void colour(int index, bool focused);
    Session& s_;
    BoxReadings* readings_ = nullptr;
    std::array<bool, qg::Count> clamped_{};
};

} // namespace qor
