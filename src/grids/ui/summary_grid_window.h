// The frame the two summary grid windows share: a Print button above a
// result grid that fills the window, a click on the top header row that
// sorts by that column, and the grid's printout. frmHeadRpt and frmPipeRpt
// fill the grid (their Form_Load) and differ in the few points below.
#pragma once
#include <QWidget>
#include <memory>
#include <string>

#include "grids/flex_grid_helper.h"
#include "grids/summary_grids.h"
#include "platform/flex_grid.h"

class QLabel;
class QPushButton;

namespace qor {

struct Session;
class FlexGridView;

class SummaryGridWindow : public QWidget {
    Q_OBJECT
public:
    // webAddress: the maker's web address printed in the footer.
    SummaryGridWindow(Session& s, const char* name, const char* caption, SummaryGridPrint print,
                      std::string webAddress, QWidget* parent);
    ~SummaryGridWindow() override;

    QPushButton* cmdPrint = nullptr;
    // Shown while the project is not calculated as it stands: the figures
    // are then no results.
    QLabel* lblNotCalculated = nullptr;
    FlexGridView* FlexGrid = nullptr;

    qor::FlexGrid& grid() { return grid_; }
    cFlexGridHelper* helper() { return helper_.get(); }

public slots:
    virtual void Form_Load() = 0;
    void Form_Resize();
    void FlexGrid_Click();
    void cmdPrint_Click();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // Form_Unload: the helper goes; frmHeadRpt then keeps its place.
    virtual void Form_Unload();
    // Created on first use.
    cFlexGridHelper& gridHelper();
    // The Print button rule: hidden, and the grid at the top, when the
    // local printer setting is on.
    void printButtonRule();
    // The notice over the grid while the tables hold no results; it keeps
    // the grid below it when the Print button is hidden.
    void notCalculatedRule();
    // PosGrid on this window.
    void posGrid(bool centre);

    Session& s_;
    std::string object_;
    SummaryGridPrint print_;
    std::string webAddress_;
    qor::FlexGrid grid_;
    std::unique_ptr<cFlexGridHelper> helper_;
};

// Grid top below the Print button, pixels.
inline constexpr int SummaryGridTopPx = 40;

} // namespace qor
