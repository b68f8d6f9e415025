// QORF36: the interactive-edit chooser. The user picks a field and types its
// new value; "Select pipes" hands them to the drawing (command mode 20).
#pragma once
#include <QDialog>
#include <array>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qor {

struct Session;

class QORF36 : public QDialog {
    Q_OBJECT
public:
    explicit QORF36(Session& s, QWidget* parent = nullptr);

    std::array<QRadioButton*, 9> oopt{};
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr; // Select pipes
    QPushButton* Command2 = nullptr; // Cancel

public slots:
    void Form_Load();
    void Command1_Click();
    void Command2_Click();

protected:
    void reject() override; // Esc and the close box are Cancel

private:
    Session& s_;
};

// The main window's Interactive Edit command: the chooser, modeless.
QORF36* showEditValueChooser(Session& s, QWidget* owner = nullptr);

} // namespace qor
