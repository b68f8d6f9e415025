// Message boxes as the user meets them: each a real modal box shown by the
// program's own host, answered from inside its loop by a key or a click whose
// events reach the application as the user's do. The release of a click whose
// press brought a box up is taken by the box, as on a desktop: the control
// pressed is not clicked. And the roads by which a user leaves a box of a
// window: to another place of the window, by the window's commit, or out of
// the window altogether.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/ui/qt_uihost.h"
#include "support/ui/clicks.h"

namespace qor::test {

class RealMessageBoxes final : public UiHost {
public:
    enum class Answer { Key, Click };
    Answer answer = Answer::Key;
    std::vector<MessageRequest> messages;

    template <class S>
    explicit RealMessageBoxes(S& s) {
        s.hosts.ui = this;
    }

    MsgReply messageBox(const MessageRequest& r) override {
        messages.push_back(r);
        QTimer::singleShot(0, [this] { answerShown(0); });
        return real_.messageBox(r);
    }
    std::optional<std::string> inputBox(const std::string&, const std::string&, const std::string&) override {
        ADD_FAILURE() << "an input box";
        return std::nullopt;
    }
    void yield() override { QApplication::processEvents(); }
    void setBusy(bool) override {}

    // A click as the hand makes it: the press, then the release unless a box
    // the press brought up took it.
    void click(QWidget* w, QPoint at = {}) {
        if (at.isNull()) at = w->rect().center();
        pressing_ = true;
        QTest::mousePress(w, Qt::LeftButton, {}, at);
        const bool taken = !pressing_;
        pressing_ = false;
        if (!taken && w) QTest::mouseRelease(w, Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }

    std::vector<std::string> titles() const {
        std::vector<std::string> t;
        for (const auto& m : messages) t.push_back(m.title);
        return t;
    }

private:
    static QMessageBox* shownBox() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) return b;
        return nullptr;
    }
    void answerShown(int tries) {
        QMessageBox* box = shownBox();
        if (!box) {
            if (tries < 50) QTimer::singleShot(0, [this, tries] { answerShown(tries + 1); });
            return;
        }
        if (pressing_) {
            QTest::mouseRelease(box, Qt::LeftButton, {}, box->rect().center());
            pressing_ = false;
        }
        QPushButton* ok = box->defaultButton();
        if (answer == Answer::Click && ok) {
            QTest::mouseClick(ok, Qt::LeftButton);
        } else {
            QWidget* at = box->focusWidget() ? box->focusWidget() : box;
            QTest::keyClick(at, Qt::Key_Return);
        }
    }

    QtUiHost real_;
    bool pressing_ = false;
};

// The roads out of a box.
enum class Leave { Cancel, Esc, CloseBox, OtherWindow, RightClick, TabClick, Enter };

inline const char* leaveName(Leave l) {
    switch (l) {
    case Leave::Cancel: return "Cancel clicked";
    case Leave::Esc: return "Esc";
    case Leave::CloseBox: return "the close box";
    case Leave::OtherWindow: return "another window activated";
    case Leave::RightClick: return "a right-click";
    case Leave::TabClick: return "another tab clicked";
    case Leave::Enter: return "Enter";
    }
    return "";
}

// Whether the road moves on in the window (to another page, or by its
// commit), where a refused text is told; else the user leaves the window,
// or stays in the box, and nothing is told.
inline bool movesOnInTheWindow(Leave l) { return l == Leave::TabClick || l == Leave::Enter; }

// The box's own menu, as a right-click opens it, closed again unused.
inline void rightClick(QWidget* box) {
    const QPoint at(4, box->height() / 2);
    QTest::mousePress(box, Qt::RightButton, {}, at);
    QTimer::singleShot(0, [] {
        if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
    });
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
    QApplication::sendEvent(box, &menu);
    QTest::mouseRelease(box, Qt::RightButton, {}, at);
    QApplication::processEvents();
}

// Another window of the desktop activated, then the window again.
inline void activateAnotherWindow(QWidget& window) {
    QWidget other;
    other.setWindowTitle("Another application");
    other.resize(200, 100);
    other.show();
    QApplication::setActiveWindow(&other);
    QApplication::processEvents();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    QApplication::setActiveWindow(&other);
    QApplication::processEvents();
    other.close();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
}

// A window with a box that takes a number, opened for one road.
struct LeavingWindow {
    QPointer<QDialog> dialog;
    QWidget* box = nullptr;        // a line edit, or an editable list
    QPushButton* cancel = nullptr; // none: the window has no Cancel
    QTabWidget* tabs = nullptr;    // none: the window has no pages
    int otherPage = -1;
    bool enterCommits = false;     // Enter presses the window's commit
    bool enterTried = true;        // false: Enter is left out (its commit takes any text)
    bool escCloses = true;         // false: Esc is kept from closing the window
};

inline bool takes(const LeavingWindow& w, Leave road) {
    return !(road == Leave::Cancel && !w.cancel) && !(road == Leave::TabClick && !w.tabs) &&
           !(road == Leave::Enter && !w.enterTried);
}

// Types the refused text into the box as the user does, leaves it by the
// road and checks what the user meets: moving on in the window tells once,
// the box shown with the focus and its text; leaving the window, another
// window activated or the box's own menu tell nothing.
inline void leaveByRoad(RealMessageBoxes& boxes, const LeavingWindow& w, Leave road, const QString& refused) {
    w.dialog->show();
    QApplication::setActiveWindow(w.dialog);
    QApplication::processEvents();
    QLineEdit* edit = qobject_cast<QLineEdit*>(clickTarget(w.box));
    ASSERT_TRUE(edit);
    boxes.click(edit);
    ASSERT_EQ(QApplication::focusWidget(), w.box);
    edit->selectAll();
    QTest::keyClicks(edit, refused);
    ASSERT_EQ(boxText(w.box), refused);
    ASSERT_TRUE(boxes.messages.empty());
    switch (road) {
    case Leave::Cancel: boxes.click(w.cancel); break;
    case Leave::Esc: QTest::keyClick(edit, Qt::Key_Escape); break;
    case Leave::CloseBox: w.dialog->close(); break;
    case Leave::OtherWindow: activateAnotherWindow(*w.dialog); break;
    case Leave::RightClick: rightClick(edit); break;
    case Leave::TabClick: boxes.click(w.tabs->tabBar(), w.tabs->tabBar()->tabRect(w.otherPage).center()); break;
    case Leave::Enter: QTest::keyClick(edit, Qt::Key_Return); break;
    }
    QApplication::processEvents();
    const bool leavesTheWindow =
        road == Leave::Cancel || (road == Leave::Esc && w.escCloses) || road == Leave::CloseBox;
    const bool tells = road == Leave::TabClick || (road == Leave::Enter && w.enterCommits);
    EXPECT_EQ(boxes.messages.size(), tells ? 1u : 0u) << ::testing::PrintToString(boxes.titles());
    if (leavesTheWindow) {
        EXPECT_TRUE(w.dialog.isNull() || !w.dialog->isVisible());
        return;
    }
    ASSERT_FALSE(w.dialog.isNull());
    EXPECT_TRUE(w.dialog->isVisible());
    EXPECT_EQ(boxText(w.box), refused);
    EXPECT_TRUE(w.box->isVisible());
    // The window's focus, which is the application's once the window is
    // active again.
    EXPECT_EQ(w.dialog->focusWidget(), w.box)
        << (w.dialog->focusWidget() ? w.dialog->focusWidget()->objectName().toStdString() : "")
        << (w.tabs ? " page " + std::to_string(w.tabs->currentIndex()) : "");
}

inline const Leave EveryLeave[] = {Leave::Cancel,     Leave::Esc,      Leave::CloseBox, Leave::OtherWindow,
                                   Leave::RightClick, Leave::TabClick, Leave::Enter};
inline const RealMessageBoxes::Answer EveryAnswer[] = {RealMessageBoxes::Answer::Key, RealMessageBoxes::Answer::Click};

inline std::string roadTrace(const char* window, Leave road, RealMessageBoxes::Answer a) {
    return std::string(window) + ", " + leaveName(road) +
           (a == RealMessageBoxes::Answer::Key ? ", answered by a key" : ", answered by a click");
}

} // namespace qor::test
