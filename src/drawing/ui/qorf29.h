// QORF29, "Locate node": the node numbers in use in a list that also takes a
// typed number; OK zooms the plan to the node. Modeless: the drawing keeps
// taking clicks while it is open.
#pragma once
#include <QDialog>
#include <memory>

#include "drawing/draw_surface.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace qor {

namespace winhelp {
class BoxReadings;
}
struct Session;

class QORF29 : public QDialog {
    Q_OBJECT
public:
    // host is the drawing the OK zooms and the Cancel returns to view mode.
    QORF29(Session& s, std::unique_ptr<DrawingHost> host, QWidget* parent = nullptr);
    ~QORF29() override;

    QComboBox* Combo1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr; // OK
    QPushButton* Command2 = nullptr; // Cancel

public slots:
    void Form_Load();
    void Command1_Click();
    void Command2_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Session& s_;
    std::unique_ptr<DrawingHost> host_;
    winhelp::BoxReadings* readings_ = nullptr;
};

// Shows the find-node window modeless (the one already open, loaded afresh);
// it is deleted when closed.
QORF29& showFindNode(Session& s, std::unique_ptr<DrawingHost> host, QWidget* owner);

} // namespace qor
