// The edit-command class on live and destroyed text windows, and the
// type-ahead combo box with its history in the settings store.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>
#include <memory>

#include "core/app_settings.h"
#include "core/session.h"
#include "platform/errors.h"
#include "projectdata/ui/smart_combo_box.h"
#include "projectdata/ui/text_edit.h"
#include "../core/settings_test_env.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

// Runs f and returns the number of the QorError it throws, or 0 if f returns normally; any other
// exception type is not caught here and reaches gtest.
int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const QorError& e) {
        return e.number();
    }
    return 0;
}

TEST(CTextEdit, EveryCommandRefusesADestroyedOrMissingWindow) {
    CTextEdit t;
    // The handle is taken while the window is alive and the window is then deleted, so h refers to
    // a destroyed window; the loop checks it alongside a default-constructed, empty handle.
    auto* w = new QPlainTextEdit;
    TextWindowHandle h(w);
    delete w;
    // Both bad handles must give the same number from all eight commands, from the queries CanUndo
    // and IsDirty as much as from the edits.
    for (const TextWindowHandle& bad : {h, TextWindowHandle()}) {
        EXPECT_EQ(errorOf([&] { t.CanUndo(bad); }), 18341);
        EXPECT_EQ(errorOf([&] { t.IsDirty(bad); }), 18341);
        EXPECT_EQ(errorOf([&] { t.Clear(bad); }), 18341);
        EXPECT_EQ(errorOf([&] { t.ClearUndoBuffer(bad); }), 18341);
        EXPECT_EQ(errorOf([&] { t.Copy(bad); }), 18341);
        EXPECT_EQ(errorOf([&] { t.Cut(bad); }), 18341);
        EXPECT_EQ(errorOf([&] { t.Paste(bad); }), 18341);
        EXPECT_EQ(errorOf([&] { t.Undo(bad); }), 18341);
    }
    // The empty handle's error also carries this description and this source.
    try {
        t.IsDirty(TextWindowHandle());
    } catch (const QorError& e) {
        EXPECT_EQ(e.description(), "Invalid window handle");
        EXPECT_EQ(e.source(), "QOR.CTextEdit");
    }
}

TEST(CTextEdit, PasteNeedsTextOnTheClipboard) {
    CTextEdit t;
    QPlainTextEdit w;
    w.setPlainText("keep");
    // setMimeData hands the QMimeData to the clipboard, which takes ownership of it, so it is not
    // deleted here.
    auto* picture = new QMimeData;
    picture->setImageData(QImage(4, 4, QImage::Format_RGB32));
    QApplication::clipboard()->setMimeData(picture);
    // An image on the clipboard is not text, so Paste throws and the window keeps "keep"
    // unchanged.
    EXPECT_EQ(errorOf([&] { t.Paste(&w); }), 18342);
    EXPECT_EQ(w.toPlainText(), "keep");

    QApplication::clipboard()->setText("more ");
    // With the cursor at the start, the pasted "more " goes in front of the existing text, giving
    // "more keep".
    w.moveCursor(QTextCursor::Start);
    t.Paste(&w);
    EXPECT_EQ(w.toPlainText(), "more keep");
}

TEST(CTextEdit, UndoDirtyAndTheUndoBufferActOnTheWindow) {
    CTextEdit t;
    QPlainTextEdit w;
    w.show();
    EXPECT_FALSE(t.CanUndo(&w));
    EXPECT_FALSE(t.IsDirty(&w));
    // Typing both marks the window dirty and gives it an undo step.
    QTest::keyClicks(&w, "abc");
    EXPECT_TRUE(t.IsDirty(&w));
    EXPECT_TRUE(t.CanUndo(&w));
    // Clearing the undo buffer removes the undo steps but keeps the text, so the next Undo has
    // nothing to act on.
    t.ClearUndoBuffer(&w);
    EXPECT_FALSE(t.CanUndo(&w));
    t.Undo(&w); // nothing to undo: nothing happens
    EXPECT_EQ(w.toPlainText(), "abc");

    // Only the step typed after the buffer was cleared can be undone, so undoing "d" goes back to
    // "abc" and no further.
    QTest::keyClicks(&w, "d");
    t.Undo(&w);
    EXPECT_EQ(w.toPlainText(), "abc");
    // Clear is applied with all the text selected and leaves the window empty.
    w.selectAll();
    t.Clear(&w);
    EXPECT_EQ(w.toPlainText(), "");
}

// Members are constructed in declaration order, so the scoped configuration home exists before the
// session and the smart combo box, which is built on the session.
class SmartComboTest : public ::testing::Test {
protected:
    void SetUp() override {
        box.setEditable(true);
        box.show();
    }
    // Item texts of the box in list order, index 0 first.
    QStringList entries() const {
        QStringList l;
        for (int i = 0; i < box.count(); ++i) l << box.itemText(i);
        return l;
    }
    ScopedConfigHome config;
    QComboBox box;
    WitnessedSession s;
    CSmartComboBox smart{s};
};

TEST_F(SmartComboTest, TypeAheadCompletesFromTheListAndBackspaceDoesNot) {
    box.addItems({"Alpha", "Beta"});
    box.setEditText("");
    // Arguments here: not persistent, predictive text on, no settings store, key "SmartComboBox",
    // at most 10 entries.
    smart.Init(&box, false, true, nullptr, "SmartComboBox", 10);
    // "al" matches "Alpha" regardless of case: the typed letters are kept as typed and the rest of
    // the item, "pha", is added selected, so the next key typed replaces it.
    QTest::keyClicks(box.lineEdit(), "al");
    EXPECT_EQ(box.currentText(), "alpha");
    EXPECT_EQ(box.lineEdit()->selectedText(), "pha");
    // "x" replaces the selected "pha", and "alx" matches no item, so nothing is added.
    QTest::keyClicks(box.lineEdit(), "x");
    EXPECT_EQ(box.currentText(), "alx");

    box.setEditText("");
    QTest::keyClicks(box.lineEdit(), "be");
    EXPECT_EQ(box.currentText(), "beta");
    // The first Backspace removes only the selected "ta" and does not complete again; the second
    // deletes a typed letter, again without completion.
    QTest::keyClick(box.lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(box.currentText(), "be");
    QTest::keyClick(box.lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(box.currentText(), "b");
}

TEST_F(SmartComboTest, WithoutPredictiveTextNothingIsCompleted) {
    box.addItems({"Alpha"});
    box.setEditText("");
    // The empty key and zero maximum are not taken, so the defaults 10 and "SmartComboBox" are
    // still in place.
    smart.Init(&box, false, false, nullptr, "", 0); // persistence off: the rest unused
    EXPECT_EQ(smart.MaxCount(), 10);
    EXPECT_EQ(smart.KeyName(), "SmartComboBox");
    QTest::keyClicks(box.lineEdit(), "al");
    EXPECT_EQ(box.currentText(), "al");
}

TEST_F(SmartComboTest, ArgumentsAreRefusedWithTheirNumbers) {
    CAppSettings store;
    // Each Init argument is checked with its own number: no combo box, persistence without a
    // store, an empty key with a store, and a zero maximum.
    EXPECT_EQ(errorOf([&] { smart.Init(nullptr, false, true, nullptr, "", 1); }), 18062);
    EXPECT_EQ(errorOf([&] { smart.Init(&box, true, true, nullptr, "K", 3); }), 18061);
    EXPECT_EQ(errorOf([&] { smart.Init(&box, true, true, &store, "", 3); }), 18064);
    EXPECT_EQ(errorOf([&] { smart.Init(&box, true, true, &store, "K", 0); }), 18065);
    // The refused zero maximum leaves MaxCount at 10.
    EXPECT_EQ(smart.MaxCount(), 10);
    EXPECT_EQ(smart.KeyName(), "K"); // stored before the failing test
    // The setters check their values with the same numbers that Init uses for them.
    EXPECT_EQ(errorOf([&] { smart.setMaxCount(0); }), 18065);
    EXPECT_EQ(errorOf([&] { smart.setKeyName(""); }), 18064);
    EXPECT_EQ(errorOf([&] { smart.setComboBox(nullptr); }), 18062);
    EXPECT_EQ(errorOf([&] { smart.setAppSettings(nullptr); }), 18061);

    // A box set up without persistence refuses all three store operations with the same number.
    CSmartComboBox plain(s);
    plain.Init(&box, false, true, nullptr, "", 0);
    EXPECT_EQ(errorOf([&] { plain.AddCurrentItem(); }), 18063);
    EXPECT_EQ(errorOf([&] { plain.Load(); }), 18063);
    EXPECT_EQ(errorOf([&] { plain.Save(); }), 18063);
    // Persistence switched on without a store: the store operations fail as a whole.
    plain.setPersistent(true);
    EXPECT_EQ(errorOf([&] { plain.Load(); }), 18067);
    EXPECT_EQ(errorOf([&] { plain.Save(); }), 18067);
}

TEST_F(SmartComboTest, AddCurrentItemPutsTheTextFirst) {
    CAppSettings store;
    struct Case {
        QStringList list;
        QString text;
        int max;
        QStringList expected;
    } cases[] = {
        {{"Beta", "ALPHA", "Gamma"}, "alpha", 10, {"alpha", "Beta", "Gamma"}},
        {{"A", "B", "C"}, "D", 3, {"D", "A", "B"}},
        {{}, "only", 3, {"only"}},
        {{"A", "B"}, "", 3, {"A", "B"}},
    };
    for (const Case& c : cases) {
        box.clear();
        box.addItems(c.list);
        smart.Init(&box, true, true, &store, "TestHistory", c.max);
        // The edit text is set after Init, so AddCurrentItem takes this text, and the text is
        // still shown after the call.
        box.setEditText(c.text);
        smart.AddCurrentItem();
        EXPECT_EQ(entries(), c.expected) << c.text.toStdString();
        EXPECT_EQ(box.currentText(), c.text);
    }
}

TEST_F(SmartComboTest, HistoryIsStoredAndLoadedMostRecentFirst) {
    CAppSettings store;
    // Hist1 is stored empty, so Load skips it and the list becomes "x", "y"; the first loaded
    // entry becomes the current text.
    store.SaveSetting("TestHistory", "Hist0", "x");
    store.SaveSetting("TestHistory", "Hist1", "");
    store.SaveSetting("TestHistory", "Hist2", "y");
    smart.Init(&box, true, true, &store, "TestHistory", 3);
    smart.Load();
    EXPECT_EQ(entries(), QStringList({"x", "y"}));
    EXPECT_EQ(box.currentText(), "x");

    box.clear();
    box.addItems({"p", "q"});
    smart.Init(&box, true, true, &store, "TestHistory", 5);
    // With a maximum of 5, Save writes the two items to Hist0 and Hist1 and empty strings to Hist2
    // through Hist4, overwriting the "y" stored earlier; a slot that was not written would read
    // back as "missing".
    smart.Save();
    auto text = [&](const char* name) {
        return std::get<std::string>(store.GetSetting("TestHistory", name, std::string("missing")));
    };
    EXPECT_EQ(text("Hist0"), "p");
    EXPECT_EQ(text("Hist1"), "q");
    for (const char* n : {"Hist2", "Hist3", "Hist4"}) EXPECT_EQ(text(n), "") << n;
}

} // namespace
} // namespace qor::test
