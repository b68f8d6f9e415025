// The design-authority window: the authorities of the shipped table in a
// grid, where a click switches whether the project data window offers an
// authority and a double-click makes it the default. The window keeps no data
// of its own; every change goes to the table and qor.ini and the grid is
// rebuilt from the table.
#pragma once
#include <QWidget>

class QLabel;
class QTableWidget;

namespace qor {

struct Session;

class Auth : public QWidget {
    Q_OBJECT
public:
    explicit Auth(Session& s, QWidget* parent = nullptr);

    QLabel* lblToSet = nullptr;
    // The grid: the header row holds the captions, table row r is grid row r.
    QTableWidget* MSFlexGrid1 = nullptr;

    // The grid's smallest height, in twips.
    static constexpr int MinGridHeightTwips = 120;

public slots:
    void refreshGrid();
    void Form_Load();
    void Form_Resize();
    void MSFlexGrid1_Click();
    void MSFlexGrid1_DblClick();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override; // Esc closes the window

private:
    Session& s_;
};

// Opens the window modeless; it is deleted when closed.
Auth* showAuthWindow(Session& s, QWidget* owner = nullptr);

} // namespace qor
