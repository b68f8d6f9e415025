// A long paste into a box that filters what enters it, by Ctrl+V: a text
// box whose key rule binds every road (the type-a-pipe line), one whose rule
// binds the keys alone (the project data text fields), and a number box
// whose rule reads the text (a minus only in front). A paste costs time in
// proportion to its length, up to the 32767 characters a line box holds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <cstdlib>

#include "core/ui/entry_filter.h"

namespace {

using namespace qor;

void pasteInto(benchmark::State& state, QLineEdit& box, QChar letter) {
    const QString text(qsizetype(state.range(0)), letter);
    QApplication::clipboard()->setText(text);
    for (auto _ : state) {
        box.setText(QString());
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(&box, &paste);
        if (box.text().size() != text.size()) state.SkipWithError("the paste did not enter whole");
    }
    state.SetComplexityN(state.range(0));
}

void BM_PasteIntoATextBox(benchmark::State& state) {
    QLineEdit box;
    winhelp::filterEntry(&box, winhelp::commaToPoint);
    pasteInto(state, box, u'a');
}

void BM_PasteIntoAFieldWhoseRuleBindsTheKeys(benchmark::State& state) {
    QLineEdit box;
    winhelp::filterTypedKeys(&box, winhelp::charFilter([](char key) { return key == ',' ? '.' : key; }));
    pasteInto(state, box, u'a');
}

void BM_PasteIntoANumberBox(benchmark::State& state) {
    QLineEdit box;
    winhelp::filterNumberEntry(&box, [](int key, const QString&) { return key >= '0' && key <= '9' ? key : 0; });
    pasteInto(state, box, u'7');
}

BENCHMARK(BM_PasteIntoATextBox)->RangeMultiplier(4)->Range(512, 32767)->Complexity(benchmark::oN);
BENCHMARK(BM_PasteIntoAFieldWhoseRuleBindsTheKeys)->RangeMultiplier(4)->Range(512, 32767)->Complexity(benchmark::oN);
BENCHMARK(BM_PasteIntoANumberBox)->RangeMultiplier(4)->Range(512, 32767)->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
