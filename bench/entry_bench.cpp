// A long paste into a box that filters what enters it, by Ctrl+V: a text
// box whose key rule binds every road (the type-a-pipe line), one whose rule
// binds the keys alone (the project data text fields), a number box whose
// rule reads the text (a minus only in front), and the boxes of the project
// data window with their own key rules: the water supply points, the pump
// adjustment and the head code's K factor. A paste costs time in proportion
// to its length, up to the 32767 characters a line box holds and beyond
// (a line of 1 MB from another program, which no number box takes whole).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <cstdlib>
#include <memory>

#include "core/header_lines.h"
#include "support/header_lines_in.h"
#include "support/project_lines_in.h"
#include "core/session.h"
#include "core/ui/entry_filter.h"
#include "pipedialogs/ui/qorf34.h"
#include "projectdata/ui/qorf02.h"

namespace {

using namespace qor;

constexpr int LineBoxLimit = 32767;
constexpr int OneMegabyte = 1 << 20;

// A number box takes a number whole or not at all; a text box what fits.
enum class Takes { Number, Text };

void pasteInto(benchmark::State& state, QLineEdit& box, QChar letter, Takes takes) {
    const QString text(qsizetype(state.range(0)), letter);
    const qsizetype fits = std::min<qsizetype>(text.size(), box.maxLength());
    const qsizetype kept = takes == Takes::Number && fits < text.size() ? 0 : fits;
    QApplication::clipboard()->setText(text);
    for (auto _ : state) {
        box.setText(QString());
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(&box, &paste);
        if (box.text().size() != kept) state.SkipWithError("the paste did not enter as far as the box holds");
    }
    state.SetComplexityN(state.range(0));
}

void BM_PasteIntoATextBox(benchmark::State& state) {
    QLineEdit box;
    winhelp::filterEntry(&box, winhelp::commaToPoint);
    pasteInto(state, box, u'a', Takes::Text);
}

void BM_PasteIntoAFieldWhoseRuleBindsTheKeys(benchmark::State& state) {
    QLineEdit box;
    winhelp::filterTypedKeys(&box, winhelp::charFilter([](char key) { return key == ',' ? '.' : key; }));
    pasteInto(state, box, u'a', Takes::Text);
}

void BM_PasteIntoANumberBox(benchmark::State& state) {
    QLineEdit box;
    winhelp::filterNumberEntry(&box, [](int key, const QString&) { return key >= '0' && key <= '9' ? key : 0; });
    pasteInto(state, box, u'7', Takes::Number);
}

// The project data window of a small project, its supply and head-code
// boxes open to typing.
struct ProjectData {
    Session s;
    std::unique_ptr<QORF02> w;
    ProjectData() {
        const char* header[] = {"Warehouse", "Quay Road", "P-1", "JW", "BS EN 12845", "Mutual", "Water", "65",
                                "STD_PIPE.PDT", "Town main", "Area A", "1", "OH3", "5.00", "216", "DRG 101",
                                "Issue 2", "Checked"};
        for (int i = 0; i < hl::Last; ++i) qor::test::setHeader(s, i + 1, header[i]);
        qor::test::setBodyLine(s, hl::FirstPipeLine, "1   10   80    3.000 E       1   0   0");
        qor::test::setBodyLine(s, hl::FirstPipeLine + 1, "END");
        s.IntVars[iv::LastProjectLine] = hl::FirstPipeLine + 1;
        s.HeadCodeTable[1] = "01 15.0  80.00   0.50 STD1";
        s.IntVars[iv::HeadCodeCount] = 1;
        w = std::make_unique<QORF02>(s);
        w->Form_Load();
    }
};

// A box of the window, open to typing as a click on the tab's button
// leaves it.
void pasteIntoProjectData(benchmark::State& state, int tab, QPushButton* QORF02::*button, int box) {
    ProjectData d;
    d.w->SSTab1->setCurrentIndex(tab);
    (d.w.get()->*button)->click();
    pasteInto(state, *d.w->wtext[std::size_t(box)], u'7', Takes::Number);
}

void BM_PasteIntoTheWaterSupplyPoint(benchmark::State& state) {
    pasteIntoProjectData(state, QORF02::TabSupply, &QORF02::cmdPumpAdd, wt::FirstPoint);
}

void BM_PasteIntoThePumpAdjustment(benchmark::State& state) {
    pasteIntoProjectData(state, QORF02::TabSupply, &QORF02::cmdPumpAdd, wt::PumpAdjustment);
}

void BM_PasteIntoTheHeadCodeKFactor(benchmark::State& state) {
    pasteIntoProjectData(state, QORF02::TabHeadCodes, &QORF02::cmdEdit, wt::KFactor);
}

// The type-a-pipe line, a line box that holds the rest of a pipe line.
void BM_PasteIntoTheTypeAPipeLine(benchmark::State& state) {
    ProjectData d;
    QORF34 dialog(d.s);
    pasteInto(state, *dialog.Text1, u'7', Takes::Text);
}

void lengths(benchmark::internal::Benchmark* b) {
    b->Arg(512)->Arg(4096)->Arg(LineBoxLimit)->Arg(OneMegabyte);
}

BENCHMARK(BM_PasteIntoATextBox)->Apply(lengths);
BENCHMARK(BM_PasteIntoAFieldWhoseRuleBindsTheKeys)->Apply(lengths);
BENCHMARK(BM_PasteIntoANumberBox)->Apply(lengths);
BENCHMARK(BM_PasteIntoTheWaterSupplyPoint)->Apply(lengths)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteIntoThePumpAdjustment)->Apply(lengths)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteIntoTheHeadCodeKFactor)->Apply(lengths)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteIntoTheTypeAPipeLine)->Apply(lengths)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
