// frmPipeRpt, "Pipe Summary Report": every pipe with its flow, velocity and
// pressures; velocities outside the limits and pressure drops above the
// limit coloured. Opens centred, its columns fitted to their texts.
#pragma once
#include "grids/ui/summary_grid_window.h"

namespace qor {

class frmPipeRpt : public SummaryGridWindow {
    Q_OBJECT
public:
    frmPipeRpt(Session& s, std::string webAddress, QWidget* parent = nullptr);

public slots:
    // A failing step asks Abort, Retry or Ignore ("in Form_Load").
    void Form_Load() override;
    // Each column as wide as its widest text (header rows included) + 240
    // twips, measured in the window's font.
    void reSizeCol();
};

frmPipeRpt* showPipeSummary(Session& s, const std::string& webAddress, QWidget* parent);

} // namespace qor
