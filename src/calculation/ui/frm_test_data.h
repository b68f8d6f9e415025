// frmTestData, "QOR Test verification module": runs the calculation
// self-test while it loads and shows one PASS or FAIL row per stored case in
// a grid that can be printed and whose columns fit their texts on request.
#pragma once
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "calculation/self_test.h"
#include "grids/flex_grid_helper.h"
#include "platform/flex_grid.h"
#include "platform/ui/flex_grid_view.h"

class QPushButton;

namespace qor {

struct Session;

class frmTestData : public QWidget {
    Q_OBJECT
public:
    explicit frmTestData(Session& s, QWidget* parent = nullptr);
    ~frmTestData() override;

    QPushButton* cmdPrint;
    QPushButton* cmdResize;
    FlexGridView* FlexGrid;
    qor::FlexGrid& grid() { return grid_; }

    const std::vector<SelfTestCase>& cases() const { return cases_; }

public slots:
    // Runs the test and fills the grid; throws the load error.
    void Form_Load();
    // The grid as a paged document through the print engine, shown by the
    // session's print host (preview, print, PDF).
    void cmdPrint_Click();
    void cmdResize_Click();
    void reSizeCol();
    void Form_Resize();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override; // Esc closes the window

private:
    void fillGrid();
    Session& s_;
    std::vector<SelfTestCase> cases_;
    qor::FlexGrid grid_;
    std::unique_ptr<cFlexGridHelper> helper_;
};

// The Tools menu's "QOR Test verification module": runs the self-test and
// shows its window modeless. A load failure is raised to the caller as
// QorError SelfTestLoadError and no window is shown.
void showSelfTest(Session& s, QWidget* parent);

} // namespace qor
