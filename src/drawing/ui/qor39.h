// QOR39, the depth-of-view dialog: a minimum and a maximum height for the
// height band that the zoom with heights and the elevations and isometrics
// of a zoom window use. Modal.
#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qor {

struct Session;

class QOR39 : public QDialog {
    Q_OBJECT
public:
    explicit QOR39(Session& s, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr; // minimum height
    QLineEdit* Text2 = nullptr; // maximum height
    QPushButton* Command1 = nullptr; // OK
    QPushButton* Command2 = nullptr; // Cancel

public slots:
    void Form_Load();
    void Command1_Click();
    void Command2_Click();

protected:
    // The close box and Esc are Cancel: the band goes off.
    void reject() override;

private:
    Session& s_;
    bool answered_ = false;
};

// Shows QOR39 modally; returns once it is closed.
void showDepthOfView(Session& s, QWidget* owner = nullptr);

} // namespace qor
