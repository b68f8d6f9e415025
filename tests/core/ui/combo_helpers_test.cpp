/*
 * Checks the two combo box helpers: exact text lookup by index, and appending file names that
 * match a pattern to a combo box.
 */
#include <gtest/gtest.h>

#include <QComboBox>

#include "core/ui/combo_helpers.h"
#include "core/session.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "support/witnessed_session.h"

using namespace qor;

// With "25" at indexes 1 and 3 the first wins, giving 1. "steel" and " 25" give -1, since case and
// blanks must match exactly. An empty box gives -1.
TEST(ComboHelpers, IndexOfIsExact) {
    QComboBox box;
    EXPECT_EQ(ComboIndexOf(&box, "25"), -1);
    box.addItems({"20", "25", "Steel", "25"});
    EXPECT_EQ(ComboIndexOf(&box, "25"), 1);
    EXPECT_EQ(ComboIndexOf(&box, "steel"), -1);
    EXPECT_EQ(ComboIndexOf(&box, "Steel"), 2);
    EXPECT_EQ(ComboIndexOf(&box, " 25"), -1);
}

// "STD_PIPE.PDT" matches "*.pdt" but "notes.txt" does not. A missing directory adds nothing and
// posts no message to the scripted host.
TEST(ComboHelpers, LoadsFileNamesWithoutClearing) {
    test::TempDir dir;
    test::writeFile(dir / "STD_PIPE.PDT", "");
    test::writeFile(dir / "metric.pdt", "");
    test::writeFile(dir / "notes.txt", "");
    QComboBox box;
    box.addItem("first");
    test::WitnessedSession s;
    test::ScopedScriptedUi ui{s};
    LoadCombBoxWithFiles(s, dir.str(), "*.pdt", &box);
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.itemText(0), "first");
    EXPECT_EQ(box.itemText(1), "metric.pdt");
    EXPECT_EQ(box.itemText(2), "STD_PIPE.PDT");
    LoadCombBoxWithFiles(s, (dir / "missing").string(), "*.pdt", &box);
    EXPECT_EQ(box.count(), 3);
    EXPECT_TRUE(ui.host.messages.empty());
}
