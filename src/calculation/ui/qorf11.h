// QORF11, the list window of the limit lists: the source duty, the list's
// title, a fixed-pitch column header and the list itself; OK closes it and
// the run goes on with the next list.
#pragma once
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qor {

struct Session;

class QORF11 : public QDialog {
    Q_OBJECT
public:
    explicit QORF11(Session& s, QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label3;
    QLabel* Label2;
    QPlainTextEdit* Text1;
    QPushButton* Command1;

public slots:
    void Form_Load();
    void Command1_Click();

private:
    Session& s_;
};

} // namespace qor
