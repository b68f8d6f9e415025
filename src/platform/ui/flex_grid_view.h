// The grid control on screen: a table that shows a FlexGrid model. The
// model's header rows are the table's header, one line each, so they stay
// in sight while the data rows scroll; every cell shows the model's text,
// text colour, background and column alignment, and each column its width
// (twips, 15 a pixel). The view repaints whenever the model asks
// (FlexGrid::onRepaint, called when redrawing is switched back on). A click
// sets the model's mouse cell, a header row included (the header line
// under the pointer), and then emits Click. With AllowUserResizing 1 the
// user drags column widths, which go back into the model.
#pragma once
#include <QTableWidget>

#include "platform/flex_grid.h"

namespace qor {

class FlexGridView : public QTableWidget {
    Q_OBJECT
public:
    explicit FlexGridView(FlexGrid& model, QWidget* parent = nullptr);
    ~FlexGridView() override;

    FlexGrid& grid() { return model_; }
    // Shows the model as it is now.
    void showModel();
    // The rectangle of a model cell in the view's coordinates (a header row
    // in the header's band above the viewport).
    QRect cellRect(int row, int col) const;

signals:
    void Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clicked(int modelRow, int col);
    FlexGrid& model_;
    bool showing_ = false;
    int pressY_ = 0; // where the last press on the header fell
};

// RGB with red in the low byte, as the model keeps colours.
QColor flexColour(std::uint32_t rgb);

} // namespace qor
