// The program's print host after the PDF printer has written a file: the
// desktop opens it, and where nothing on the desktop opens PDF files the
// user learns where the file was written instead of an error location.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/cshell.h"
#include "reports/pdf_settings.h"
#include "reports/ui/calc_printout_windows.h"
#include "reports/ui/qorf12.h"
#include "reports/ui/qt_print_host.h"
#include "reports_fixture.h"
#include "support/recording_app.h"

namespace qor::test {
namespace {

class ProgramPrintHost : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        s->hosts.app = &services;
    }
    RecordingApp services;
};

TEST_F(ProgramPrintHost, APdfNoProgramOpensIsNamedAsWritten) {
    struct Case {
        const char* what;
        long shellResult;
        std::vector<std::string> messages;
    };
    const std::string pdf = (tmp.path() / "jobs" / "FR-site.pdf").string();
    const std::vector<Case> cases = {
        {"a viewer opens it", shellCode::Ok, {}},
        {"nothing opens PDF files",
         shellCode::NoAssociation,
         {"The PDF file was written to " + pdf + " but could not be opened: No association for file extension"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(pdf);
        ui.host.clear();
        std::vector<ShellRequest> requests;
        QtPrintHost host(*s, [&](const ShellRequest& r) {
            requests.push_back(r);
            return c.shellResult;
        });
        s->hosts.print = &host;
        s->IntVars[iv::PrintDoneShown] = 1; // the completion message was shown earlier in the run
        QORF12 w(*s, [](Session& ss) { runCalcPrintout(ss); });
        w.show();
        QTest::mouseClick(w.cmdPDF, Qt::LeftButton);

        EXPECT_TRUE(std::filesystem::exists(pdf));
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].verb, "open");
        EXPECT_EQ(requests[0].target, pdf);
        EXPECT_EQ(ui.host.texts(), c.messages);
        for (const auto& m : ui.host.messages) {
            EXPECT_EQ(m.text.find("in QOR."), std::string::npos) << m.text;
            EXPECT_EQ(m.title, "PDF file");
        }
    }
}

} // namespace
} // namespace qor::test
