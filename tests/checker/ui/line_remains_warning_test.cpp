// What a cut leaves of a pipe line, and a number not written plainly, told
// in the warning dialog the check shows, as the user meets them.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "../checker_project.h"
#include "checker/ui/qorf04.h"
#include "support/ui/scripted_modal_host.h"

namespace qor::test {
namespace {

TEST(LineRemainsWarning, TheWarningDialogNamesTheLineAndItsText) {
    // Each case holds the lines given, the expected location and problem labels, the project line
    // to read back, and the text expected there.
    const struct {
        std::vector<std::string> lines;
        const char* location;
        const char* problem;
        int line;
        const char* kept;
    } cases[] = {
        {{"1", "1 10 100 2 E 1 4", "10 20 25 1 N 1 0 1 9.000"},
         "Line 19",
         "[Error 17] The pipe line at line 19 is given as \"1\", which ends before its direction: the remains of a "
         "pipe line",
         19,
         "  ???1"},
        {{"1 10 100 2 E 1 4", "10 20 25 &H10 N 1 0 1 9.000"},
         "Pipe 2 at line 20",
         "[Error 17] The length at line 20 is given as \"&H10\", which is not a number",
         20,
         "  ???10 20 25 &H10 N 1 0 1 9.000"},
        {{"1 10 100 2 E 1 4", "10 20 25 1 N 1 0 1 9.000 AL 1d2"},
         "Pipe 2 at line 20",
         "[Error 17] The added length at line 20 is given as \"1d2\", which is not a number",
         20,
         "  ???10 20 25 1 N 1 0 1 9.000 AL 1d2"},
        // A node written with a point, a sign or an exponent: read rounded,
        // it would join the pipe where the text does not say.
        {{"1 10 100 2 E 1 4", "10 15.5 25 1 N 1 0"},
         "Pipe 2 at line 20",
         "[Error 17] The end node at line 20 is given as \"15.5\", which is no node number",
         20,
         "  ???10 15.5 25 1 N 1 0"},
        {{"1 10 100 2 E 1 4", "10.0 20 25 1 N 1 0"},
         "Pipe 2 at line 20",
         "[Error 17] The start node at line 20 is given as \"10.0\", which is no node number",
         20,
         "  ???10.0 20 25 1 N 1 0"},
        {{"1 10 100 2 E 1 4", "10 +20 25 1 N 1 0"},
         "Pipe 2 at line 20",
         "[Error 17] The end node at line 20 is given as \"+20\", which is no node number",
         20,
         "  ???10 +20 25 1 N 1 0"},
        {{"1 10 100 2 E 1 4", "10 2e1 25 1 N 1 0"},
         "Pipe 2 at line 20",
         "[Error 17] The end node at line 20 is given as \"2e1\", which is no node number",
         20,
         "  ???10 2e1 25 1 N 1 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        // A fresh project for each case, so a line kept by one case cannot show up in the next.
        CheckerProject pr;
        pr.s().hosts.warningDialog = [](Session& s) { QORF04::showWarning(s); };
        ScriptedModalHost modal;
        modal.attach(pr.s());
        // Runs when the check opens the dialog; the labels are read before the click closes it.
        modal.expect("QORF04", [&](QDialog& d) {
            auto& w = static_cast<QORF04&>(d);
            EXPECT_EQ(w.Label1->text().toStdString(), c.location);
            EXPECT_EQ(w.Label2->text().toStdString(), c.problem);
            w.cbut->click();
        });
        pr.lines(c.lines);
        pr.check(CheckMode::Full);
        EXPECT_EQ(modal.shown, std::vector<std::string>{"QORF04"});
        EXPECT_EQ(pr.line(c.line), c.kept) << "kept as typed, for the designer to put right";
    }
}

} // namespace
} // namespace qor::test
