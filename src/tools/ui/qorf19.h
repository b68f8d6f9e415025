// QORF19, the global changes on the selected pipes: four tabs (node numbers,
// sizes and types, lengths and slopes, heads and areas), Apply for the tab on
// show and OK committing every applied change as one edit. Closing it any
// other way leaves the network as its lines hold it.
#pragma once
#include <QDialog>
#include <array>

#include "tools/global_changes.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace qor {

class BoxReadings;
struct Session;

class QORF19 : public QDialog {
    Q_OBJECT
public:
    explicit QORF19(Session& s, QWidget* parent = nullptr);

    QTabWidget* SSTab1 = nullptr;
    std::array<QLineEdit*, gbox::Count> tb{};  // by gbox::
    std::array<QComboBox*, glist::Count> cb{}; // by glist::
    QPushButton* Command1 = nullptr; // OK
    QPushButton* Command2 = nullptr; // Apply
    QLabel* matchingNote = nullptr;

    bool shownClamped(int i) const { return clamped_[std::size_t(i)]; }

public slots:
    void Form_Load();
    void ss1();
    void ss2();
    void ss3();
    void cb_Click(int index);
    void tb_GotFocus(int index);
    void tb_LostFocus(int index);
    void SSTab1_Click(int tab);
    void Command1_Click();
    void Command2_Click();
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void colour(int index, bool focused);
    void fill(QComboBox* list, const std::vector<std::string>& entries);
    std::string text(int box) const;
    std::string entry(int list) const;
    void setBox(int box, const std::string& text);
    bool readBoxes(std::initializer_list<int> boxes);
    Session& s_;
    BoxReadings* readings_ = nullptr;
    std::array<bool, gbox::Count> clamped_{};
    bool filling_ = false;
    bool committed_ = false;
};

} // namespace qor
