// frmHeadRpt, "Head Summary Report": the operating heads and the hydrants
// with their flows, densities and pressures; densities and pressures below
// what is required in red. Keeps its place between openings.
#pragma once
#include "grids/ui/summary_grid_window.h"

namespace qor {

class frmHeadRpt : public SummaryGridWindow {
    Q_OBJECT
public:
    frmHeadRpt(Session& s, std::string webAddress, QWidget* parent = nullptr);

public slots:
    // Errors of each step are shown in the standard box; loading goes on.
    void Form_Load() override;

protected:
    void Form_Unload() override;
};

// Opens the window modeless, filled from the tables as they stand.
frmHeadRpt* showHeadSummary(Session& s, const std::string& webAddress, QWidget* parent);

} // namespace qor
