#include "calculation/ui/calc_windows.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "calculation/calc_run.h"
#include "calculation/limit_lists.h"
#include "calculation/save_operating_heads.h"
#include "calculation/ui/frm_calc.h"
#include "calculation/ui/frm_calc_auto_size.h"
#include "calculation/ui/frm_calc_summary.h"
#include "calculation/ui/qorf09.h"
#include "calculation/ui/qorf11.h"
#include "core/session.h"
#include "core/ui/run_modal.h"

namespace qor {

namespace {

bool userInput(QEvent::Type t) {
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Close:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
        return true;
    default: return false;
    }
}

} // namespace

// Keeps user input away from the windows that were open when a run started
// (the main window among them) until the run ends, so that no edit, file
// command or second calculation can interleave with the run at its yields.
// The progress box always takes input: its Cancel is the way to stop.
class RunInputGuard : public QObject {
public:
    void begin() {
        std::vector<QPointer<QWidget>> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !qobject_cast<QORF09*>(w)) open.emplace_back(w);
        levels_.push_back(std::move(open));
        if (levels_.size() == 1) qApp->installEventFilter(this);
    }
    void end() {
        if (levels_.empty()) return;
        levels_.pop_back();
        if (levels_.empty()) qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!userInput(event->type())) return false;
        QWidget* w = qobject_cast<QWidget*>(watched);
        for (QObject* o = watched; !w && o; o = o->parent()) w = qobject_cast<QWidget*>(o);
        if (!w) return event->type() == QEvent::Shortcut || event->type() == QEvent::ShortcutOverride;
        QWidget* top = w->window();
        if (qobject_cast<QORF09*>(top)) return false;
        for (const auto& level : levels_)
            for (const auto& blocked : level)
                if (blocked == top) {
                    if (event->type() == QEvent::Close) event->ignore();
                    return true;
                }
        return false;
    }

private:
    std::vector<std::vector<QPointer<QWidget>>> levels_;
};

struct CalcWindows::Impl {
    QPointer<QORF09> progress;
    RunInputGuard guard;
};

CalcWindows::CalcWindows() : d_(new Impl) {}

CalcWindows::~CalcWindows() {
    closeProgress();
    delete d_;
}

void CalcWindows::showOptionsDialog(CalcRun& run) {
    frmCalc dialog(run.s);
    dialog.Form_Load();
    runModal(run.s, dialog);
}

void CalcWindows::showSizingDialog(CalcRun& run) {
    frmCalcAutoSize dialog(run.s);
    dialog.Form_Load();
    runModal(run.s, dialog);
}

void CalcWindows::showProgress(CalcRun& run) {
    if (!d_->progress) {
        d_->progress = new QORF09(run.s);
        d_->progress->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    d_->progress->Form_Load();
    d_->progress->show();
    d_->progress->raise();
}

void CalcWindows::closeProgress() {
    if (!d_->progress) return;
    // Deleted now, not later: the box writes to the session it shows, and a
    // deferred delete let it outlive that session (a close or activation
    // reaching the hidden box then wrote freed memory).
    QORF09* box = d_->progress;
    d_->progress = nullptr;
    delete box;
}

QORF09* CalcWindows::progressBox() const { return d_->progress; }

void CalcWindows::runStarted(CalcRun&) { d_->guard.begin(); }
void CalcWindows::runEnded(CalcRun&) { d_->guard.end(); }

void CalcWindows::showLimitLists(CalcRun& run) {
    runLimitLists(run.s, [](Session& s) {
        QORF11 window(s);
        window.Form_Load();
        runModal(s, window);
    });
}

void CalcWindows::saveOperatingHeads(CalcRun& run) {
    SaveOperatingHeads(run.s, [&run] { run.errorReportArmed = false; });
}

void CalcWindows::attach(Session& s) {
    s.hosts.calc = this;
    s.hosts.calcResults = this;
}

void CalcWindows::detach(Session& s) {
    if (s.hosts.calc == this) s.hosts.calc = nullptr;
    if (s.hosts.calcResults == this) s.hosts.calcResults = nullptr;
}

CalcWindows* calcWindows(Session& s) { return dynamic_cast<CalcWindows*>(s.hosts.calc); }

namespace {
// The session's summary window still open, if any.
frmCalcSummary* openSummary(const Session& s) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* summary = qobject_cast<frmCalcSummary*>(w); summary && &summary->session() == &s && summary->isOpen())
            return summary;
    return nullptr;
}
} // namespace

void showCalcSummary(Session& s, QWidget* parent, bool modal) {
    if (frmCalcSummary* old = openSummary(s)) {
        const bool owned = old->testAttribute(Qt::WA_DeleteOnClose);
        if (!modal && !owned) { // a modal summary stays in front
            old->raise();
            old->activateWindow();
            return;
        }
        // A modeless window is replaced, so it shows the summary asked for
        // now; a modal one below us closes and is left to the caller that
        // shows it.
        old->close();
        if (owned) delete old;
    }
    if (modal) {
        frmCalcSummary window(s, parent);
        window.setModal(true);
        window.Form_Load();
        runModal(s, window);
        return;
    }
    auto* window = new frmCalcSummary(s, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->Form_Load();
    window->show();
}



} // namespace qor
