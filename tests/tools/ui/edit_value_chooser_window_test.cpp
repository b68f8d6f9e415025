// The interactive-edit chooser window: it opens on the last field and value,
// Select pipes hands them to the drawing and closes, a refusal keeps it open.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "../checker/checker_project.h"
#include "tools/ui/qorf36.h"
#include "support/ui/screenshots.h"

namespace qor::test {
namespace {

TEST(EditValueChooserWindow, OpensOnTheLastChoiceAndHandsItOn) {
    CheckerProject p;
    p.s().IntVars[iv::EditField] = 1;
    p.s().sd[sdv::EditValueText] = "2.5";
    QPointer<QORF36> w = showEditValueChooser(p.s());
    EXPECT_EQ(w->windowTitle(), "Edit data values on pipes or heads");
    EXPECT_TRUE(w->oopt[1]->isChecked());
    EXPECT_EQ(w->Text1->text(), "2.5");
    EXPECT_EQ(p.app.status[3], "INTERACTIVE EDIT");
    EXPECT_TRUE(w->grab().save(qor::test::screenshotPath("interactive_edit_chooser.png")));

    w->Text1->setText("0.09");
    p.ui.host.replies = {MsgReply::OK};
    w->Command1->click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->Text1->text().isEmpty());
    w->oopt[7]->setChecked(true);
    w->Text1->setText("12");
    w->Command1->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(p.s().IntVars[iv::CommandMode], 20);
    EXPECT_EQ(p.s().IntVars[iv::EditField], 7);
    EXPECT_FLOAT_EQ(float(p.s().FloatVars[fv::EditValue]), 12.0f);
    delete w.data();
}

} // namespace
} // namespace qor::test
