#include "support/ui/unanswered_window_guard.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace qor::test {

namespace {

int loopLevel() { return QThread::currentThread()->loopLevel(); }

// The guard: the timers still pending when the run ends go with it.
QObject* owner = nullptr;

// After the timers already due: a test that answers a window from a timer of
// its own (started before the window showed) answers it first. A zero
// single shot would come sooner, as a posted call.
void later(std::function<void()> f) {
    auto* t = new QTimer(owner);
    t->setSingleShot(true);
    QObject::connect(t, &QTimer::timeout, [t, f] {
        t->deleteLater();
        f();
    });
    t->start(0);
}

bool waitsForAUser(const QWidget& w) {
    return w.isWindow() && (w.isModal() || w.testAttribute(Qt::WA_ShowModal) || w.windowType() == Qt::Popup);
}

bool onTop(const QWidget* w) { return QApplication::activeModalWidget() == w || QApplication::activePopupWidget() == w; }

struct Waiting {
    QPointer<QWidget> window;
    int levelAtShow;
};
std::vector<Waiting> waiting;

void closeUnanswered(QWidget& w) {
    ADD_FAILURE() << "A window no test answers was left waiting for a user: " << w.metaObject()->className() << " \""
                  << w.objectName().toStdString() << "\" titled \"" << w.windowTitle().toStdString() << "\"";
    // The base class's done(): a window's own reject() or done() may refuse
    // to close or ask a question of its own.
    if (auto* d = qobject_cast<QDialog*>(&w)) d->QDialog::done(QDialog::Rejected);
    else w.hide();
}

void check(QPointer<QWidget> w, int levelAtShow) {
    if (!w || !w->isVisible()) return;
    // No loop started since it showed: whoever showed it goes on and closes it.
    if (loopLevel() <= levelAtShow) return;
    // A window above it came later and is checked on its own; this one is
    // looked at again once that has gone.
    if (!onTop(w)) {
        later([w, levelAtShow] { check(w, levelAtShow); });
        return;
    }
    waiting.push_back({w, levelAtShow});
}

// The window's loop has handled what was due and is about to wait for the
// user. A test's answer still under way (waiting for the focus, typing)
// handles events without this wait, and its window has gone before it.
void aboutToWait() {
    std::vector<Waiting> still;
    for (const Waiting& x : waiting) {
        if (!x.window || !x.window->isVisible()) continue;
        if (loopLevel() > x.levelAtShow && onTop(x.window)) closeUnanswered(*x.window);
        else still.push_back(x);
    }
    waiting = std::move(still);
}

} // namespace

UnansweredWindowGuard::UnansweredWindowGuard(QObject* parent) : QObject(parent) {
    owner = this;
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [] {
        if (!waiting.empty()) aboutToWait();
    });
}

UnansweredWindowGuard::~UnansweredWindowGuard() { owner = nullptr; }

bool UnansweredWindowGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (waitsForAUser(*w)) {
            QPointer<QWidget> shown(w);
            const int level = loopLevel();
            later([shown, level] { check(shown, level); });
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qor::test
