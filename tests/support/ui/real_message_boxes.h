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
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/ui/qt_uihost.h"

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

} // namespace qor::test
