// QORF42, the mini calculator: three tabs of sliders whose labels read as one
// sentence each, recalculated on every move. It touches nothing of the project.
#pragma once
#include <QDialog>
#include <array>

class QLabel;
class QPushButton;
class QScrollBar;
class QTabWidget;

namespace qor {

// The sliders and labels by what they show. Label numbers are the controls'
// own (Label1..Label12).
namespace qorf42 {
namespace hbar {
inline constexpr int Length = 0; // m
inline constexpr int Flow = 1;   // L/min
inline constexpr int Bore = 2;   // mm
inline constexpr int HazenC = 3;
inline constexpr int Count = 4;
} // namespace hbar
namespace nbar {
inline constexpr int KFactor = 0;
inline constexpr int Flow = 1; // L/min
inline constexpr int Area = 2; // tenths of m2
inline constexpr int Count = 3;
} // namespace nbar
namespace kbar {
inline constexpr int Diameter = 0; // tenths of mm
inline constexpr int Pressure = 1; // tenths of bar
inline constexpr int Count = 2;
} // namespace kbar
namespace lbl {
inline constexpr int Length = 1;
inline constexpr int Flow = 2;
inline constexpr int Bore = 3;
inline constexpr int HazenC = 4;
inline constexpr int FrictionResult = 5;
inline constexpr int DrillResult = 6;
inline constexpr int DrillDiameter = 7;
inline constexpr int DrillPressure = 8;
inline constexpr int NozzleKFactor = 9;
inline constexpr int NozzleFlow = 10;
inline constexpr int NozzleResult = 11;
inline constexpr int NozzleArea = 12;
inline constexpr int Count = 13; // index 0 unused
} // namespace lbl
} // namespace qorf42

struct Session;

class QORF42 : public QDialog {
    Q_OBJECT
public:
    // The session only takes the log of a failed placing on the screen.
    explicit QORF42(const Session& s, QWidget* parent = nullptr);

    QTabWidget* sbar = nullptr;
    std::array<QScrollBar*, qorf42::hbar::Count> hbar{};
    std::array<QScrollBar*, qorf42::nbar::Count> nbar{};
    std::array<QScrollBar*, qorf42::kbar::Count> kbar{};
    // Label1..Label12 at their numbers (index 0 unused).
    std::array<QLabel*, qorf42::lbl::Count> Label{};
    QPushButton* Command1 = nullptr;

public slots:
    void Form_Load();
    void hbar_Change(int index);
    void nbar_Change(int index);
    void kbar_Change(int index);
    void Command1_Click();

private:
    const Session& s_;
};

// The main window's "&Mini calculator": shows the calculator modally.
void showMiniCalculator(const Session& s, QWidget* owner = nullptr);

} // namespace qor
