// QORF38, the pipe record form: one stored pipe line at a time as twenty
// fields, stepped through with First / Previous / Next / Last, new pipes typed
// with Add, found by end node with Search; Cancel (or the close box) commits
// every amendment of the opening as one edit.
#pragma once
#include <QDialog>
#include <array>
#include <memory>

#include "tools/pipe_record.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qor {

namespace winhelp {
class BoxReadings;
}
struct Session;

class QORF38 : public QDialog {
    Q_OBJECT
public:
    explicit QORF38(Session& s, QWidget* parent = nullptr);
    ~QORF38() override;

    bool isOf(const Session& s) const { return &s_ == &s; }

    std::array<QLineEdit*, RecordFields> et{};
    QLabel* Label1 = nullptr; // help line
    QLabel* Label5 = nullptr; // instructions
    QPushButton* Command1 = nullptr; // First
    QPushButton* Command2 = nullptr; // Previous
    QPushButton* Command3 = nullptr; // Next
    QPushButton* Command4 = nullptr; // Last
    QPushButton* Command7 = nullptr; // Add
    QPushButton* Command8 = nullptr; // Search
    QPushButton* Command9 = nullptr; // Cancel

public slots:
    void Form_Load();
    void pipdisp();
    void pipup();
    void et_LostFocus(int index);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    // Writes the shown record back when needed; false when it could not be.
    bool commonFirstStep();
    // Every number field of a record about to be written reads whole; the
    // first that does not is told and keeps the focus.
    bool fieldsRead();
    PipeRecordFields fields() const;
    void help(const QString& text);

    Session& s_;
    std::unique_ptr<PipeRecordEditor> editor_;
    winhelp::BoxReadings* readings_ = nullptr;
    bool committed_ = false;
    // The direction as the record shown gave it: kept as it stands.
    std::string shownDirection_;
};

// The main window's "&Form Data Entry / amendment ..." command: the form
// opens modeless, so the drawing keeps working beside it. One form at a
// time: an open form of the project is brought forward as it stands.
QORF38* showPipeRecordForm(Session& s, QWidget* owner = nullptr);

} // namespace qor
