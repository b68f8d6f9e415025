/*
 * Checks how the form-position helpers store a window's place and size as text settings in twips,
 * fifteen to a pixel, under the "FormPos" section, and how loading them moves, sizes or centres
 * the window. Each test works on one QDialog named "frmAddPipe", whose name begins every key, with
 * the session's ProgramFolder pointed at a scoped configuration home. A stored place past the
 * screen's edge, or a stored 0, 0, falls back to centring on the primary screen. The last test
 * opens the dialog again and again and checks that saving what was loaded gives back the very same
 * strings.
 */
#include "core/ui/form_positions.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

#include "core/app_settings.h"
#include "core/error_log.h"
#include "core/session.h"
#include "platform/paths.h"
#include "settings_test_env.h"
#include "support/test_paths.h"
#include "support/ui/on_screen.h"
#include "support/witnessed_session.h"

namespace qor {
namespace {

class FormPositionsTest : public ::testing::Test {
protected:
    // Declared before s, so the scoped home is built before the session, and SetUp can then point
    // the session's ProgramFolder at its folder.
    test::ScopedConfigHome home;
    QDialog form;
    QSize screen;
    test::WitnessedSession s;

    void SetUp() override {
        s.ProgramFolder = home.dir.str();
        form.setObjectName("frmAddPipe");
        form.resize(300, 200);
        // A start that no expected result shares, so a load that leaves the window where it was is
        // caught.
        form.move(7, 9);
        // The whole screen's size, not its free area: centred() halves what is left with integer
        // division, e.g. a 1920 wide screen gives (1920 - 300) / 2 = 810.
        screen = QGuiApplication::primaryScreen()->geometry().size();
    }

    QPoint centred() const { return QPoint((screen.width() - 300) / 2, (screen.height() - 200) / 2); }
    void store(const std::string& key, const std::string& value) {
        // Writes straight into the settings store, so each case must set both keys itself before
        // it loads.
        RuntimeSettingsStore::SaveSetting(s, "QOR", "FormPos", key, value);
    }
};

TEST_F(FormPositionsTest, NothingStoredCentres) {
    LoadFormPos(s, &form);
    EXPECT_EQ(form.pos(), centred());
}

TEST_F(FormPositionsTest, StoredPlaceDecidesOrCentres) {
    // Screen height and width in twips, fifteen per pixel, so cases can sit exactly on the edge or
    // one pixel past it.
    const long h = screen.height() * 15, w = screen.width() * 15;
    struct Case { std::string top, left; QPoint expected; bool centre; };
    // Traced: the second case gives 1500 / 15 = 100 down and 3000 / 15 = 200 across; the rounded
    // case takes 1500.5 / 15, about 100.03, to 100, and "x" reads as 0, which does not centre
    // because only both being zero does.
    const Case cases[] = {
        {" 0", " 0", {}, true},                                  // 0, 0 counts as nothing stored
        {" 1500", " 3000", {200, 100}, false},                   // on screen: used as it is
        {" " + std::to_string(h + 15), " 150", {}, true},        // saved on a taller screen
        {" 150", " " + std::to_string(w + 15), {}, true},        // saved on a wider screen
        {" " + std::to_string(h), " 150", {10, screen.height()}, false}, // equal to the height: kept
        {"-300", " 0", {0, -20}, false},                         // negative places are accepted
        {"1500.5", "x", {0, 100}, false},                        // leading number, rounded; none is 0
        {"abc", "", {}, true},
    };
    for (const Case& c : cases) {
        // Both keys are rewritten and the form moved back to 7, 9 on every round, so no case
        // inherits the previous one's result.
        store("frmAddPipe_Top", c.top);
        store("frmAddPipe_Left", c.left);
        form.move(7, 9);
        LoadFormPos(s, &form);
        EXPECT_EQ(form.pos(), c.centre ? centred() : c.expected) << c.top << "," << c.left;
    }
}

TEST_F(FormPositionsTest, SaveStoresTwipsAsTheRuntimeWritesNumbers) {
    // 96 and 20 pixels times fifteen give the 1440 and 300 twips expected, each written with a
    // leading space as the runtime writes numbers.
    form.move(96, 20);
    SaveFormPos(s, &form);
    EXPECT_EQ(RuntimeSettingsStore::GetSetting(s, "QOR", "FormPos", "frmAddPipe_Top"), " 300");
    EXPECT_EQ(RuntimeSettingsStore::GetSetting(s, "QOR", "FormPos", "frmAddPipe_Left"), " 1440");
    form.move(0, 0);
    LoadFormPos(s, &form);
    EXPECT_EQ(form.pos(), QPoint(96, 20));
}

TEST_F(FormPositionsTest, SizeWithDefaultsThenCentred) {
    // With nothing stored, the defaults of 6000 and 4500 twips become 400 by 300 pixels, and the
    // window is centred at that size.
    LoadFormSize(s, &form, 6000, 4500);
    EXPECT_EQ(form.size(), QSize(400, 300));
    EXPECT_EQ(form.pos(), QPoint((screen.width() - 400) / 2, (screen.height() - 300) / 2));

    form.resize(320, 240);
    form.move(30, 45);
    // Stores the size under keys with no underscore, and the place as well, since the load below
    // brings back 30, 45 along with 320 by 240.
    SaveFormSize(s, &form);
    EXPECT_EQ(RuntimeSettingsStore::GetSetting(s, "QOR", "FormPos", "frmAddPipeWidth"), " 4800");
    EXPECT_EQ(RuntimeSettingsStore::GetSetting(s, "QOR", "FormPos", "frmAddPipeHeight"), " 3600");
    form.resize(10, 10);
    form.move(0, 0);
    // The stored 4800 and 3600 twips win over the defaults passed again.
    LoadFormSize(s, &form, 6000, 4500);
    EXPECT_EQ(form.size(), QSize(320, 240));
    EXPECT_EQ(form.pos(), QPoint(30, 45));
}

TEST_F(FormPositionsTest, ErrorsAreLoggedNotShown) {
    // Both helpers get no window; each must write its failure to the error log instead of showing
    // it, and the log is read back to find each helper's name in it.
    CenterScreen(s, nullptr);
    LoadFormPos(s, nullptr);
    const std::string log = test::readFile(errorLogPath(s));
    EXPECT_NE(log.find("--- in In QOR.Helper.CenterScreen  /"), std::string::npos);
    EXPECT_NE(log.find("Object variable or With block variable not set : 91 --- in In QOR.Helper.LoadFormPos "),
              std::string::npos);
}

// Loads its size and place as it shows, as the text windows do.
class SizedAsItShows : public QDialog {
public:
    explicit SizedAsItShows(Session& s) : s_(s) { setObjectName("frmAddPipe"); }

protected:
    void showEvent(QShowEvent* e) override {
        // The base show runs first, so size and place are applied to a window already being shown.
        QDialog::showEvent(e);
        LoadFormSize(s_, this, 6000, 4500);
    }

private:
    Session& s_;
};

// A dialog that keeps its place opens where it was closed, however often it
// is opened and whatever frame the desktop puts round it: the place stored is
// the frame's corner, and the frame's corner comes back to it.
TEST_F(FormPositionsTest, AStoredPlaceAndSizeComeBackAsStoredEveryTime) {
    struct Case {
        const char* what;
        std::function<QDialog*()> open;
        std::function<void(QDialog&)> save;
        bool sized;
    };
    const Case cases[] = {
        {"place loaded as the dialog loads",
         [&] {
             auto* d = new QDialog;
             d->setObjectName("frmAddPipe");
             auto* layout = new QVBoxLayout(d);
             layout->addWidget(new QLabel("Node number 7", d));
             // Placed while only the first label is in, before the second makes the dialog taller,
             // so the stored corner must hold through a later change of size.
             LoadFormPos(s, d);
             // The dialog fills in after it is placed, as the dialogs do.
             layout->addWidget(new QLabel("Pipes at the node:\n 5 - 7\n 7 - 40\n 7 - 12", d));
             return d;
         },
         [&](QDialog& d) { SaveFormPos(s, &d); }, false},
        {"size and place loaded as the window shows",
         [&] { return new SizedAsItShows(s); }, [&](QDialog& d) { SaveFormSize(s, &d); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 3000 and 4500 twips put the frame corner at 300, 200 pixels; 6000 by 4500 is a 400 by
        // 300 frame.
        store("frmAddPipe_Top", " 3000");
        store("frmAddPipe_Left", " 4500");
        store("frmAddPipeWidth", " 6000");
        store("frmAddPipeHeight", " 4500");
        // Four openings in a row: were loading and saving to disagree about the frame's corner and
        // the client area's, the stored strings would drift by the frame's offset on the first
        // save.
        for (int opening = 1; opening <= 4; ++opening) {
            SCOPED_TRACE(opening);
            std::unique_ptr<QDialog> d(c.open());
            d->show();
            ASSERT_TRUE(test::waitOnScreen(*d));
            QRect f;
            // The frame is read inside the check handed to test::settles, since the desktop may
            // place the window after show returns; its last reading is printed if the check fails.
            EXPECT_TRUE(test::settles([&] {
                f = d->windowHandle()->frameGeometry();
                return f.topLeft() == QPoint(300, 200) && (!c.sized || f.size() == QSize(400, 300));
            })) << f.x() << "," << f.y() << " " << f.width() << "x" << f.height();
            // Saved while still shown, before close, then compared with the strings it was loaded
            // from; the unique_ptr deletes the dialog at the end of each opening.
            c.save(*d);
            d->close();
            EXPECT_EQ(RuntimeSettingsStore::GetSetting(s, "QOR", "FormPos", "frmAddPipe_Top"), " 3000");
            EXPECT_EQ(RuntimeSettingsStore::GetSetting(s, "QOR", "FormPos", "frmAddPipe_Left"), " 4500");
            EXPECT_EQ(RuntimeSettingsStore::GetSetting(s, "QOR", "FormPos", "frmAddPipeWidth"), " 6000");
            EXPECT_EQ(RuntimeSettingsStore::GetSetting(s, "QOR", "FormPos", "frmAddPipeHeight"), " 4500");
        }
    }
}

} // namespace
} // namespace qor
