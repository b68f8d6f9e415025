// A modal window that no test answers fails the test at once instead of
// waiting for a user until the run's time limit.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <string>

#include "core/session.h"
#include "core/ui/run_modal.h"
#include "support/ui/scripted_modal_host.h"
#include "support/witnessed_session.h"

using namespace qor;

namespace {

// A window that will not go by its own reject(), as some of the program's do.
class StubbornDialog : public QDialog {
public:
    void reject() override {}
};

// The failures a statement adds, kept from the running test.
struct Failures {
    ::testing::TestPartResultArray results;
    std::string text() const {
        std::string all;
        for (int i = 0; i < results.size(); ++i) all += results.GetTestPartResult(i).message() + std::string("\n");
        return all;
    }
};

// Closes the window some turns of its loop after the guard would have,
// should the guard not: a broken guard then fails this test instead of hanging the
// run.
struct Backstop : QObject {
    bool closed = false;
    QPointer<QWidget> shown;
    int turns = 0;
    Backstop() {
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (!shown || !shown->isVisible()) return;
            if (++turns < 10) {
                QTimer::singleShot(0, this, [] {}); // another turn, not a wait
                return;
            }
            closed = true;
            if (auto* d = qobject_cast<QDialog*>(shown.data())) d->QDialog::done(QDialog::Rejected);
            else shown->hide();
        });
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show) {
            shown = static_cast<QWidget*>(o);
            turns = 0;
        }
        return false;
    }
};

} // namespace

TEST(UnansweredWindow, ARunModalWithoutAHostFailsAtOnce) {
    test::WitnessedSession s; // no modal host: runModal runs the window's own loop
    StubbornDialog dialog;
    dialog.setObjectName("frmNobodyAnswers");
    Backstop backstop;
    dialog.installEventFilter(&backstop);
    Failures f;
    {
        ::testing::ScopedFakeTestPartResultReporter intercept(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &f.results);
        runModal(s, dialog);
    }
    EXPECT_FALSE(backstop.closed) << "the window was not closed by the guard";
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(f.results.size(), 1) << f.text();
    EXPECT_TRUE(f.results.GetTestPartResult(0).nonfatally_failed());
    EXPECT_NE(f.text().find("frmNobodyAnswers"), std::string::npos) << f.text();
}

TEST(UnansweredWindow, AMessageBoxAndAPopupMenuFailAtOnce) {
    QMessageBox box(QMessageBox::Question, "QOR", "Replace the file?", QMessageBox::Yes | QMessageBox::No);
    box.setObjectName("question");
    QMenu menu;
    menu.setObjectName("labels");
    menu.addAction("Node Numbers");
    Backstop backstop;
    box.installEventFilter(&backstop);
    menu.installEventFilter(&backstop);
    Failures f;
    QAction* chosen = nullptr;
    {
        ::testing::ScopedFakeTestPartResultReporter intercept(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &f.results);
        box.exec();
        chosen = menu.exec(QPoint(10, 10));
    }
    EXPECT_EQ(chosen, nullptr);
    EXPECT_FALSE(backstop.closed) << "a window was not closed by the guard";
    ASSERT_EQ(f.results.size(), 2) << f.text();
    EXPECT_NE(f.text().find("\"question\""), std::string::npos) << f.text();
    EXPECT_NE(f.text().find("\"labels\""), std::string::npos) << f.text();
}

TEST(UnansweredWindow, WindowsTheTestAnswersPass) {
    test::WitnessedSession s;
    test::ScriptedModalHost host;
    host.attach(s);
    QDialog scripted;
    scripted.setObjectName("frmScripted");
    scripted.setModal(true);
    host.expect("frmScripted", [](QDialog& d) {
        // Shown modal and left open while the driver works, events handled.
        QApplication::processEvents();
        EXPECT_TRUE(d.isVisible());
        d.accept();
    });
    // One answered from a timer in its own loop, as a test of the program's
    // own message boxes answers them.
    QDialog answered;
    Failures f;
    int reply = -1;
    {
        ::testing::ScopedFakeTestPartResultReporter intercept(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &f.results);
        runModal(s, scripted);
        QTimer::singleShot(0, &answered, [&] { answered.accept(); });
        reply = answered.exec();
        QApplication::processEvents();
    }
    EXPECT_EQ(reply, QDialog::Accepted);
    EXPECT_EQ(f.results.size(), 0) << f.text();
    EXPECT_EQ(host.shown, std::vector<std::string>{"frmScripted"});
}
