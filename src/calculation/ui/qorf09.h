// QORF09, the progress box of long operations: the caption and message come
// from ProgressTexts, and Cancel only raises CancelRequested; the running
// operation sees the flag at its next test and closes the box itself.
#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace qor {

struct Session;

class QORF09 : public QDialog {
    Q_OBJECT
public:
    explicit QORF09(Session& s, QWidget* parent = nullptr);

    QPushButton* Command1;
    QLabel* Label1;

public slots:
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void Command1_Click();

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // The close box and Escape ask to cancel, as the button does; the box
    // stays until the operation unloads it.
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    Session& s_;
};

} // namespace qor
