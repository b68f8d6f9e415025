#include "core/ui/form_positions.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include "core/app_settings.h"
#include "core/error_log.h"
#include "core/session.h"
#include "platform/paths.h"
#include "settings_test_env.h"
#include "support/test_paths.h"

namespace qor {
namespace {

class FormPositionsTest : public ::testing::Test {
protected:
    test::ScopedConfigHome home;
    QDialog form;
    QSize screen;
    Session s;

    void SetUp() override {
        s.ProgramFolder = home.dir.str();
        form.setObjectName("frmAddPipe");
        form.resize(300, 200);
        form.move(7, 9);
        screen = QGuiApplication::primaryScreen()->geometry().size();
    }

    QPoint centred() const { return QPoint((screen.width() - 300) / 2, (screen.height() - 200) / 2); }
    void store(const std::string& key, const std::string& value) {
        RuntimeSettingsStore::SaveSetting(s, "QOR", "FormPos", key, value);
    }
};

TEST_F(FormPositionsTest, NothingStoredCentres) {
    LoadFormPos(s, &form);
    EXPECT_EQ(form.pos(), centred());
}

TEST_F(FormPositionsTest, StoredPlaceDecidesOrCentres) {
    const long h = screen.height() * 15, w = screen.width() * 15;
    struct Case { std::string top, left; QPoint expected; bool centre; };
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
        store("frmAddPipe_Top", c.top);
        store("frmAddPipe_Left", c.left);
        form.move(7, 9);
        LoadFormPos(s, &form);
        EXPECT_EQ(form.pos(), c.centre ? centred() : c.expected) << c.top << "," << c.left;
    }
}

TEST_F(FormPositionsTest, SaveStoresTwipsAsTheRuntimeWritesNumbers) {
    form.move(96, 20);
    SaveFormPos(s, &form);
    EXPECT_EQ(RuntimeSettingsStore::GetSetting(s, "QOR", "FormPos", "frmAddPipe_Top"), " 300");
    EXPECT_EQ(RuntimeSettingsStore::GetSetting(s, "QOR", "FormPos", "frmAddPipe_Left"), " 1440");
    form.move(0, 0);
    LoadFormPos(s, &form);
    EXPECT_EQ(form.pos(), QPoint(96, 20));
}

TEST_F(FormPositionsTest, SizeWithDefaultsThenCentred) {
    LoadFormSize(s, &form, 6000, 4500);
    EXPECT_EQ(form.size(), QSize(400, 300));
    EXPECT_EQ(form.pos(), QPoint((screen.width() - 400) / 2, (screen.height() - 300) / 2));

    form.resize(320, 240);
    form.move(30, 45);
    SaveFormSize(s, &form);
    EXPECT_EQ(RuntimeSettingsStore::GetSetting(s, "QOR", "FormPos", "frmAddPipeWidth"), " 4800");
    EXPECT_EQ(RuntimeSettingsStore::GetSetting(s, "QOR", "FormPos", "frmAddPipeHeight"), " 3600");
    form.resize(10, 10);
    form.move(0, 0);
    LoadFormSize(s, &form, 6000, 4500);
    EXPECT_EQ(form.size(), QSize(320, 240));
    EXPECT_EQ(form.pos(), QPoint(30, 45));
}

TEST_F(FormPositionsTest, ErrorsAreLoggedNotShown) {
    CenterScreen(s, nullptr);
    LoadFormPos(s, nullptr);
    const std::string log = test::readFile(errorLogPath(s));
    EXPECT_NE(log.find("--- in In QOR.Helper.CenterScreen  /"), std::string::npos);
    EXPECT_NE(log.find("Object variable or With block variable not set : 91 --- in In QOR.Helper.LoadFormPos "),
              std::string::npos);
}

} // namespace
} // namespace qor
