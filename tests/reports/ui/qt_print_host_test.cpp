// The program's print host after the PDF printer has written a file: the
// desktop opens it, and where nothing on the desktop opens PDF files the
// user learns where the file was written instead of an error location.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/cshell.h"
#include "reports/full_report.h"
#include "reports/pdf_settings.h"
#include "reports/ui/calc_printout_windows.h"
#include "reports/ui/frm_print_preview.h"
#include "reports/ui/qorf12.h"
#include "reports/ui/qt_print_host.h"
#include "reports_fixture.h"
#include "support/recording_app.h"
#include "support/ui/scripted_modal_host.h"

namespace qor::test {
namespace {

// The program's print host writing real PDF files, with the file question
// answered and the previews recorded by the test.
class AnsweringPrintHost final : public QtPrintHost {
public:
    explicit AnsweringPrintHost(Session& s) : QtPrintHost(s, [](const ShellRequest&) { return shellCode::Ok; }) {}
    std::vector<std::string> asked;                 // suggested names asked about
    std::deque<std::optional<std::string>> answers; // replies (none left: the suggestion)
    std::vector<PrintDocument> shown;

    // No system printer, whatever the machine has.
    std::vector<std::string> printers() override { return {}; }
    std::string defaultPrinter() override { return {}; }
    std::optional<std::string> askPdfFileName(const std::string& suggested) override {
        asked.push_back(suggested);
        if (answers.empty()) return suggested;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    void showDocument(const PrintDocument& doc, int, bool) override { shown.push_back(doc); }
};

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

// The preview's PDF button asks for the file in the program's save dialog,
// run as every modal window of a command is: the name the report suggests is
// offered, the file chosen there is written, and Cancel writes nothing.
TEST_F(ProgramPrintHost, ThePreviewsPdfButtonAsksForTheFileInTheSaveDialog) {
    fullReport(*s);
    ASSERT_FALSE(printer.shown.empty());
    const PrintDocument doc = printer.shown.back();
    QtPrintHost host(*s, [](const ShellRequest&) { return shellCode::Ok; });
    s->hosts.print = &host;
    s->IntVars[iv::PrintDoneShown] = 1;
    const std::filesystem::path suggested = tmp.path() / "jobs" / "FR-site.pdf";
    const std::filesystem::path chosen = tmp.path() / "jobs" / "Level 2 printout.pdf";
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "Cancel" : "a file chosen");
        ScriptedModalHost modal;
        modal.attach(*s);
        modal.expect("PdfFileDialog", [&](QDialog& d) {
            auto* dlg = qobject_cast<QFileDialog*>(&d);
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->windowTitle(), "Save the printout as PDF");
            EXPECT_EQ(dlg->acceptMode(), QFileDialog::AcceptSave);
            EXPECT_EQ(dlg->nameFilters(), QStringList{"PDF files (*.pdf)"});
            EXPECT_EQ(dlg->selectedFiles(), QStringList{QString::fromStdString(suggested.string())});
            if (cancel) {
                d.reject();
                return;
            }
            dlg->selectFile(QString::fromStdString(chosen.string()));
            d.accept(); // the dialog's own accept: it checks the file chosen
        });
        frmPrintPreview preview(*s, doc);
        QTest::mouseClick(preview.cmdPDF, Qt::LeftButton);
        EXPECT_FALSE(modal.pending());
        EXPECT_FALSE(std::filesystem::exists(suggested));
        EXPECT_EQ(std::filesystem::exists(chosen), !cancel);
        EXPECT_EQ(preview.result(), cancel ? QDialog::Rejected : QDialog::Accepted);
    }
    EXPECT_EQ(readFile(chosen).substr(0, 5), "%PDF-");
}

// The full calculation report and the calculation printout both name their
// PDF "FR-" and the project's name. The printout writes its file unasked only
// as it left it itself; a file another report wrote there is replaced only
// when the user says so, No choosing another file and Cancel printing
// nothing.
TEST_F(ProgramPrintHost, ThePrintoutAsksBeforeReplacingThePdfTheFullReportWrote) {
    AnsweringPrintHost host(*s);
    s->hosts.print = &host;
    s->IntVars[iv::PrintDoneShown] = 1;
    const std::filesystem::path pdf = tmp.path() / "jobs" / "FR-site.pdf";
    auto fullReportPdf = [&] {
        fullReport(*s);
        ASSERT_FALSE(host.shown.empty());
        frmPrintPreview preview(*s, host.shown.back());
        QTest::mouseClick(preview.cmdPDF, Qt::LeftButton); // saved under the name it suggests
        ASSERT_EQ(host.asked.back(), pdf.string());
    };
    // A file written anew takes the place of the old one under its name.
    auto written = [&] {
        struct stat st {};
        ::stat(pdf.c_str(), &st);
        return std::make_pair(readFile(pdf), st.st_ino);
    };
    auto questions = [&] {
        std::vector<std::string> out;
        for (const auto& m : ui.host.messages)
            if (m.title == "PDF file") out.push_back(m.text);
        return out;
    };
    fullReportPdf();
    ASSERT_TRUE(std::filesystem::exists(pdf));

    struct Case {
        const char* what;
        std::optional<MsgReply> reply; // nullopt: no question expected
        std::optional<std::string> answer;
        bool replaced;
        std::filesystem::path other; // a file chosen instead
    };
    const std::vector<Case> cases = {
        {"Cancel prints nothing", MsgReply::Cancel, std::nullopt, false, {}},
        {"No chooses another file", MsgReply::No, (tmp.path() / "jobs" / "printout.pdf").string(), false,
         tmp.path() / "jobs" / "printout.pdf"},
        {"Yes replaces it", MsgReply::Yes, std::nullopt, true, {}},
        {"the printout's own file is replaced unasked", std::nullopt, std::nullopt, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = written();
        ui.host.clear();
        if (c.reply) ui.host.replies.push_back(*c.reply);
        host.asked.clear();
        if (c.answer) host.answers = {c.answer};
        QORF12 w(*s, [](Session& ss) { runCalcPrintout(ss); });
        w.show();
        QTest::mouseClick(w.cmdPDF, Qt::LeftButton);
        const auto q = questions();
        if (c.reply) {
            ASSERT_EQ(q.size(), 1u);
            EXPECT_NE(q[0].find(pdf.string()), std::string::npos) << q[0];
        } else {
            EXPECT_TRUE(q.empty());
        }
        EXPECT_EQ(written() != before, c.replaced);
        EXPECT_EQ(host.asked.size(), c.other.empty() ? 0u : 1u);
        if (!c.other.empty()) {
            EXPECT_TRUE(std::filesystem::exists(c.other));
        }
    }

    // The full report writes the file again: the next printout asks again.
    fullReportPdf();
    ui.host.clear();
    ui.host.replies.push_back(MsgReply::Cancel);
    const auto report = written();
    QORF12 w(*s, [](Session& ss) { runCalcPrintout(ss); });
    w.show();
    QTest::mouseClick(w.cmdPDF, Qt::LeftButton);
    EXPECT_EQ(questions().size(), 1u);
    EXPECT_EQ(written(), report);
}

// A PDF printout into a folder that is gone, or whose folder is a file: the
// user learns the file and the cause, not an error number, and is offered
// another place; the printout written there is complete and counted, and
// without a place chosen nothing is. A place chosen there that fails too is
// named with its own cause in the same way, and another place is offered
// again.
TEST_F(ProgramPrintHost, APdfThatCannotBeWrittenIsNamedWithItsCauseAndAnotherPlaceOffered) {
    AnsweringPrintHost host(*s);
    s->hosts.print = &host;
    s->IntVars[iv::PrintDoneShown] = 1;
    writeFile(tmp.path() / "afile", "not a folder\n");
    const std::string elsewhere = (tmp.path() / "jobs" / "elsewhere.pdf").string();
    const std::string underFile = (tmp.path() / "afile" / "elsewhere.pdf").string();
    struct Case {
        const char* what;
        std::filesystem::path project;
        std::deque<std::optional<std::string>> answers;
        std::vector<std::string> failed; // besides the first file, in order
    };
    const std::vector<Case> cases = {
        {"a folder deleted, another place chosen", tmp.path() / "gone" / "site.QOR", {elsewhere}, {}},
        {"a folder deleted, no place chosen", tmp.path() / "gone" / "site.QOR", {std::nullopt}, {}},
        {"a folder that is a file, another place chosen", tmp.path() / "afile" / "site.QOR", {elsewhere}, {}},
        {"a folder deleted, a place under a file chosen, then another place", tmp.path() / "gone" / "site.QOR",
         {underFile, elsewhere}, {underFile}},
        {"a folder deleted, a place under a file chosen, then none", tmp.path() / "gone" / "site.QOR",
         {underFile, std::nullopt}, {underFile}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(elsewhere);
        s->sd[sdv::ProjectFilePath] = c.project.string();
        std::vector<std::string> failed = {(c.project.parent_path() / "FR-site.pdf").string()};
        failed.insert(failed.end(), c.failed.begin(), c.failed.end());
        const bool written = c.answers.back().has_value();
        const int counted = s->IntVars[iv::PrintoutCount];
        ui.host.clear();
        host.asked.clear();
        host.answers = c.answers;
        QORF12 w(*s, [](Session& ss) { runCalcPrintout(ss); });
        w.show();
        QTest::mouseClick(w.cmdPDF, Qt::LeftButton);

        ASSERT_EQ(ui.host.messages.size(), failed.size()) << ui.host.texts().front();
        for (std::size_t i = 0; i < failed.size(); ++i) {
            const MessageRequest& m = ui.host.messages[i];
            EXPECT_EQ(m.title, "Cannot complete printout");
            const std::string lead = "The PDF file could not be written to " + failed[i] + ": ";
            EXPECT_EQ(m.text.rfind(lead, 0), 0u) << m.text;
            EXPECT_GT(m.text.find("\r\n", lead.size()), lead.size()) << "no cause in " << m.text;
        }
        EXPECT_EQ(host.asked, failed);
        EXPECT_EQ(std::filesystem::exists(elsewhere), written);
        EXPECT_EQ(s->IntVars[iv::PrintoutCount], counted + (written ? 1 : 0));
    }
}

} // namespace
} // namespace qor::test
