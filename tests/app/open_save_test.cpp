// Opening and saving projects as a designer does it in the whole program:
// File > Open with its file dialog answered by typing, the recent-files
// list, Save, Save As and New, and the files they leave on disk read back.
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QRadioButton>
#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "checker/ui/qorf04.h"
#include "core/head_code_record.h"
#include "platform/text.h"
#include "core/ini_file.h"
#include "core/stale_temporaries.h"
#include "mainwindow/ui/frm_startup.h"
#include "mainwindow/ui/qorf03.h"
#include "mainwindow/ui/qorf35.h"
#include "pipedialogs/ui/frm_start_node.h"
#include "platform/file_write.h"
#include "projectfiles/project_reader.h"
#include "projectfiles/save_request.h"
#include "projectfiles/undo_store.h"
#include "platform/paths.h"
#include "support/scripted_uihost.h"
#include "support/ui/scripted_modal_host.h"
#include "support/file_size_limit.h"
#include "support/program_folder.h"
#include "support/test_paths.h"
#include "tools/quick_grid.h"
#include "tools/ui/qorf13.h"
#include "support/header_lines_in.h"
#include "support/witnessed_session.h"

using namespace qor;
namespace fs = std::filesystem;

namespace {

// Lines of a file split at CR LF.
std::vector<std::string> fileLines(const std::string& bytes) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i; (i = bytes.find("\r\n", start)) != std::string::npos; start = i + 2)
        out.push_back(bytes.substr(start, i - start));
    if (start < bytes.size()) out.push_back(bytes.substr(start));
    return out;
}

struct OpenSave : ::testing::Test {
    test::TempDir prog, config, docs;
    test::ScopedScriptedUi ui;
    test::WitnessedSession s;
    StartupResult r;
    fs::path jobs;
    // The modal windows shown while a command ran, by object name.
    std::vector<std::string> shown;

    void SetUp() override {
        test::copyShippedProgramFolder(prog.path());
        s.ProgramFolder = prog.str();
        setenv("XDG_CONFIG_HOME", config.str().c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", docs.str().c_str(), 1);
        // The program's own file dialog, whatever desktop the tests run on.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
        ui.host.allowUnscripted = true;
        jobs = docs.path() / "Jobs";
        fs::create_directories(jobs);
    }
    void TearDown() override {
        r = StartupResult{};
        unsetenv("XDG_DOCUMENTS_DIR");
    }
    // The program started on a project, as from its icon with the file.
    void start(const fs::path& project) {
        ui.attach(s);
        r = runStartup(s, {project.string(), "/DEV"});
        ASSERT_NE(r.mainWindow, nullptr);
        ASSERT_TRUE(r.projectOpened);
        ui.host.clear();
    }
    QORF03& w() { return *r.mainWindow; }
    // The program started on a copy of Example 1, jobs/Warehouse.QOR; the
    // lines of the shipped file.
    std::vector<std::string> startOnExample1() {
        fs::copy_file(example(1), jobs / "Warehouse.QOR");
        start(jobs / "Warehouse.QOR");
        return fileLines(test::readFile(example(1)));
    }
    fs::path example(int n) const { return prog.path() / "Examples" / ("Example" + std::to_string(n) + ".QOR"); }

    // Runs a command; every modal window it shows is answered in turn by the
    // next answer (a window with no answer left is closed).
    void answering(const std::function<void()>& command, std::vector<std::function<void(QWidget&)>> answers) {
        QTimer timer;
        QPointer<QWidget> last;
        std::size_t next = 0;
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m || m == last) return;
            last = m;
            shown.push_back(m->objectName().toStdString());
            if (next < answers.size()) answers[next++](*m);
            else if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
        });
        timer.start();
        command();
        timer.stop();
        EXPECT_EQ(next, answers.size()) << "a window the designer expected did not come";
    }
    // File > New with its project data window applied as it opens.
    void newProjectApplied() {
        answering([&] { w().click("Fnew"); }, {[](QWidget& m) {
                      ASSERT_EQ(m.objectName(), "QORF02");
                      auto* apply = m.findChild<QPushButton*>("cmdApply");
                      ASSERT_NE(apply, nullptr);
                      apply->click();
                  }});
    }
    // The file dialog answered as a designer answers it: the name typed in
    // its name box, then Enter.
    static std::function<void(QWidget&)> typed(const std::string& name) {
        return [name](QWidget& m) {
            auto* d = qobject_cast<QFileDialog*>(&m);
            ASSERT_NE(d, nullptr) << m.objectName().toStdString();
            auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(edit, nullptr);
            // The name box has the focus, as when the dialog comes up. The X
            // server grants the focus when it gets to it: a busy machine takes
            // longer than one pass of the event loop.
            d->activateWindow();
            edit->setFocus();
            EXPECT_TRUE(QTest::qWaitFor([edit] { return edit->hasFocus(); }, 5000));
            QTest::keyClicks(edit, QString::fromStdString(name));
            if (edit->completer() && edit->completer()->popup()) edit->completer()->popup()->hide();
            QTest::keyClick(edit, Qt::Key_Return);
            if (d->isVisible()) d->reject(); // the name was not taken: the test fails below
        };
    }
    void saveKeepsTheCurve(bool storedHere);

    // The lines written as jobs/name, each ended as the program ends it.
    void writeLines(const std::string& name, const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& l : lines) text += l + "\r\n";
        test::writeFile(jobs / name, text);
    }
    // File > Open of jobs/name, each of its warnings answered OK: their
    // problems, in turn.
    std::vector<std::string> openAnsweringWarnings(const std::string& name, std::size_t warnings) {
        std::vector<std::string> problems;
        const auto answer = [&](QWidget& m) {
            auto* d = qobject_cast<QORF04*>(&m);
            ASSERT_NE(d, nullptr) << m.objectName().toStdString();
            problems.push_back(d->Label2->text().toStdString());
            d->cbut->click();
        };
        std::vector<std::function<void(QWidget&)>> answers{typed(name)};
        answers.insert(answers.end(), warnings, answer);
        answering([&] { w().click("Fopen"); }, answers);
        return problems;
    }
    // A pipe line as a full check keeps it when it cannot compose it: as
    // typed, marked.
    static std::string marked(const std::string& line) { return "  ???" + line.substr(line.find_first_not_of(' ')); }

    // The text written as jobs/name and chosen in File > Open: refused with
    // one message and no warning, the open project, its window and the
    // refused file all as they were.
    void expectRefused(const std::string& name, const std::string& text, const std::string& title,
                       const std::string& message) {
        SCOPED_TRACE(name);
        const std::string project = s.sd[sdv::ProjectFilePath];
        const QString caption = w().windowTitle();
        const int pipes = s.IntVars[iv::PipeCount], last = s.IntVars[iv::LastProjectLine];
        test::writeFile(jobs / name, text);
        ui.host.clear();
        shown.clear();
        answering([&] { w().click("Fopen"); }, {typed(name)});
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "QORF04"), 0);
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].title, title);
        EXPECT_EQ(ui.host.messages[0].text, message);
        EXPECT_EQ(s.sd[sdv::ProjectFilePath], project);
        EXPECT_EQ(w().windowTitle(), caption);
        EXPECT_EQ(s.IntVars[iv::PipeCount], pipes);
        EXPECT_EQ(s.IntVars[iv::LastProjectLine], last);
        EXPECT_EQ(test::readFile(jobs / name), text) << "the refused file is untouched";
    }
};

} // namespace

// A cut-off file chosen while another project is open is refused, and the
// refusal leaves the open project as it was: its path, caption, menus and
// network. The Save that follows writes the project into its own file, not
// into the refused one.
TEST_F(OpenSave, ARefusedOpenKeepsTheOpenProjectAndItsSaveGoesToItsOwnFile) {
    const fs::path job = jobs / "Warehouse.QOR";
    fs::copy_file(example(1), job);
    const std::string whole = test::readFile(example(2));
    const fs::path cut = jobs / "Cut.QOR";
    test::writeFile(cut, whole.substr(0, whole.size() * 7 / 10));
    start(job);

    for (const char* route : {"File > Open", "recent files"}) {
        SCOPED_TRACE(route);
        // The designer has changed the project and not saved it yet.
        qor::test::storeAsRead(s, hl::ProjectName, std::string("Warehouse revised via ") + route);
        s.IntVars[iv::DataChanged] = 1;
        const QString caption = w().windowTitle();
        const int pipes = s.IntVars[iv::PipeCount];
        const bool calc = w().menuItem("Fcalc")->isEnabled();
        const std::string folder = s.ProjectFolder;
        ui.host.clear();
        ui.host.replies = {MsgReply::No}; // not saved before the other project opens
        if (std::string(route) == "File > Open") {
            answering([&] { w().click("Fopen"); }, {typed("Cut.QOR")});
        } else {
            w().mruList().AddEntry(cut.string());
            w().mruMenu(1)->trigger();
        }
        ASSERT_EQ(ui.host.messages.size(), 2u);
        EXPECT_EQ(ui.host.messages[0].title, "Save QOR Project Data");
        EXPECT_EQ(ui.host.messages[1].text,
                  "Input past end of file: Cut.QOR ends after 47 of its 62 project lines; the file has been cut off "
                  "and is not opened");
        EXPECT_EQ(s.sd[sdv::ProjectFilePath], job.string());
        EXPECT_EQ(w().windowTitle(), caption);
        EXPECT_EQ(s.IntVars[iv::PipeCount], pipes);
        EXPECT_EQ(s.IntVars[iv::DataChanged], 1);
        EXPECT_EQ(w().menuItem("Fcalc")->isEnabled(), calc);
        EXPECT_EQ(s.ProjectFolder, folder);

        ui.host.clear();
        w().click("Fsav");
        EXPECT_TRUE(ui.host.messages.empty());
        EXPECT_EQ(test::readFile(cut), whole.substr(0, whole.size() * 7 / 10)) << "the refused file is untouched";
        EXPECT_EQ(fileLines(test::readFile(job))[4], s.ProjectLines[hl::ProjectName]);
        EXPECT_EQ(s.IntVars[iv::DataChanged], 0);
    }
}

// A field of a stored pipe line that holds no number is named as the
// project opens: the warning's caption names the file, its problem the line
// and the text as it stands. The Save As that follows keeps that text, marked
// for the designer, instead of writing the number it was read as.
TEST_F(OpenSave, AFieldThatHoldsNoNumberIsNamedAndKeptByTheSave) {
    const fs::path job = jobs / "Warehouse.QOR";
    fs::copy_file(example(1), job);
    start(job);
    struct Case {
        const char* line;    // as Example 1 holds it
        const char* damaged; // the same line, one field damaged
        int projectLine;
        const char* field;
        const char* text; // as the warning shows it
    } cases[] = {
        {"  30  100  40   1.500 E           1  0   1  9.000", "  30  100  40     NaN E           1  0   1  9.000", 25,
         "length", "NaN"},
        {" 100  110  32   3.000 E           1  0   1  9.000", " 100  110  32   3.p00 E           1  0   1  9.000", 26,
         "length", "3.p00"},
        {" 110  120  25   3.000 E           1  0   1  9.000", " 110  120  25   9.\xB0" "00 E           1  0   1  9.000", 27,
         "length", "9.\xC2\xB0" "00"},
        {" 120  130  25   3.000 E           1  0   1  9.000", " 120  130 NaN   3.000 E           1  0   1  9.000", 28,
         "size", "NaN"},
        {"  40  200  40   1.500 E           1  0   1  9.000", "  40  200 -inf   1.500 E           1  0   1  9.000", 29,
         "size", "-inf"},
        {" 200  210  32   3.000 E           1  0   1  9.000", " 200  210  32   3.000 E           q  0   1  9.000", 30,
         "pipe type", "q"},
        {" 210  220  25   3.000 E           1  0   1  9.000", " 210  220  25   3.000 E           1  0   <  9.000", 31,
         "head code", "<"},
        {" 220  230  25   3.000 E           1  0   1  9.000", " 220  230  25   3.000 E           1  0   1 1e-320", 32,
         "head area", "1e-320"},
        {"  50  300  40   1.500 E           1  0   1  9.000", "  50  300  40   1e999 E           1  0   1  9.000", 33,
         "length", "1e999"},
    };
    const std::string whole = test::readFile(example(1));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damaged);
        std::string text = whole;
        const std::size_t at = text.find(std::string("\r\n") + c.line + "\r\n");
        ASSERT_NE(at, std::string::npos);
        text.replace(at + 2, std::string(c.line).size(), c.damaged);
        const std::string name = "Damaged" + std::to_string(++n) + ".QOR";
        test::writeFile(jobs / name, text);
        ASSERT_EQ(fileLines(text)[std::size_t(c.projectLine + 3)], c.damaged);

        std::string caption, problem;
        shown.clear();
        answering([&] { w().click("Fopen"); }, {typed(name), [&](QWidget& m) {
                                                     auto* d = qobject_cast<QORF04*>(&m);
                                                     ASSERT_NE(d, nullptr) << m.objectName().toStdString();
                                                     caption = d->windowTitle().toStdString();
                                                     problem = d->Label2->text().toStdString();
                                                     d->cbut->click();
                                                 }});
        EXPECT_EQ(s.sd[sdv::ProjectFilePath], (jobs / name).string());
        EXPECT_EQ(caption, "QOR Warning No: 1 in " + (jobs / name).string());
        EXPECT_EQ(problem, "[Error 17] The " + std::string(c.field) + " at line " + std::to_string(c.projectLine) +
                               " is given as \"" + c.text + "\", which is not a number");
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "QORF04"), 1) << "one warning, for the damaged field only";

        const std::string saved = "Saved" + std::to_string(n) + ".QOR";
        answering([&] { w().click("Fsave"); }, {typed(saved)});
        const auto lines = fileLines(test::readFile(jobs / saved));
        ASSERT_GT(lines.size(), std::size_t(c.projectLine + 3));
        EXPECT_EQ(lines[std::size_t(c.projectLine + 3)], marked(c.damaged));
    }
}

// A pipe data file whose equivalent lengths hold a value that is no number
// was read with it as 0 (the fitting then added nothing to its pipe) without
// a word. The project that names the file opens on STD_PIPE.PDT, and the
// message says why, naming the file and the line. A 0 written with a minus
// sign is warned of as a length below 0, and the file is read.
TEST_F(OpenSave, AnEquivalentLengthThatIsNoNumberIsNamedAsTheProjectOpens) {
    const fs::path job = jobs / "Warehouse.QOR";
    fs::copy_file(example(1), job);
    start(job);
    const std::vector<std::string> pdt = fileLines(test::readFile(prog.path() / "pipedata" / "STD_PIPE.PDT"));
    ASSERT_EQ(pdt.size(), 48u);
    ASSERT_EQ(pdt[34].substr(0, 6), " 0.76,");
    ASSERT_EQ(pdt[41].substr(0, 6), "    2,");
    const std::string project = test::readFile(example(1));
    const std::string usesStd = "\r\nSTD_PIPE.PDT\r\n";
    ASSERT_NE(project.find(usesStd), std::string::npos);
    const struct {
        const char* what;
        std::size_t line;  // of the pipe data file, its first value replaced
        const char* value;
        const char* named; // empty: read, with a warning
    } cases[] = {
        {"NaN in metres", 35, "NaN", "Line 35 holds the equivalent length in metres \"NaN\", which is not a number."},
        {"0x10 in metres", 36, "0x10", "Line 36 holds the equivalent length in metres \"0x10\", which is not a number."},
        {"blanks in metres", 37, "     ", "Line 37 holds the equivalent length in metres \"\", which is not a number."},
        {"inf in feet", 42, "inf", "Line 42 holds the equivalent length in feet \"inf\", which is not a number."},
        {"a blank inside a length in feet", 43, "1 2", "Line 43 holds the equivalent length in feet \"1 2\", which is not a number."},
        {"-0 in feet", 44, "   -0", ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string pdtName = "DAMAGED" + std::to_string(++n) + ".PDT";
        const fs::path pdtFile = prog.path() / "pipedata" / pdtName;
        auto lines = pdt;
        std::string& l = lines[c.line - 1];
        l = c.value + l.substr(l.find(','));
        std::string text;
        for (const auto& k : lines) text += k + "\r\n";
        test::writeFile(pdtFile, text);
        std::string job = project;
        job.replace(job.find(usesStd), usesStd.size(), "\r\n" + pdtName + "\r\n");
        const std::string jobName = "Job" + std::to_string(n) + ".QOR";
        test::writeFile(jobs / jobName, job);

        ui.host.clear();
        shown.clear();
        std::string problem;
        std::vector<std::function<void(QWidget&)>> answers = {typed(jobName)};
        if (!*c.named)
            answers.push_back([&](QWidget& m) {
                auto* d = qobject_cast<QORF04*>(&m);
                ASSERT_NE(d, nullptr) << m.objectName().toStdString();
                problem = d->Label2->text().toStdString();
                d->cbut->click();
            });
        answering([&] { w().click("Fopen"); }, answers);
        EXPECT_EQ(s.sd[sdv::ProjectFilePath], (jobs / jobName).string());
        EXPECT_EQ(s.IntVars[iv::PipeSizeCount], 14);
        if (!*c.named) {
            EXPECT_EQ(problem, "[Error 29] Equivalent length =-0 ft for 15 mm in the NFPA / FM Rules");
            EXPECT_TRUE(ui.host.messages.empty());
            EXPECT_EQ(s.sd[sdv::PipeDataFileName], pdtName);
            continue;
        }
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "QORF04"), 0);
        ASSERT_EQ(ui.host.messages.size(), 1u);
        const auto& m = ui.host.messages[0];
        EXPECT_EQ(m.title.rfind("Cannot read in ", 0), 0u) << m.title;
        EXPECT_EQ(m.text.rfind("The program will have to continue with STD_PIPE.PDT", 0), 0u) << m.text;
        EXPECT_NE(m.text.find(pdtFile.string() + ": " + c.named), std::string::npos) << m.text;
        EXPECT_EQ(s.sd[sdv::PipeDataFileName], "STD_PIPE.PDT");
    }
}

// Values no pipe can have and text after a line's fields, which a composed
// line would drop: each is named as the project opens, and the save keeps
// every line as it was read, the damaged ones marked for the designer.
TEST_F(OpenSave, ValuesNoPipeCanHaveAreNamedAndTheSaveKeepsEveryLine) {
    const fs::path job = jobs / "Warehouse.QOR";
    fs::copy_file(example(1), job);
    start(job);
    const std::string tail(1 << 20, 'x');
    const struct {
        int projectLine;
        std::string damaged;
        std::string problem;
    } cases[] = {
        {25, "30 100 -5 1.500 E 1 0 1 9.000",
         "[Error 17] The size at line 25 is given as \"-5\", which no pipe can have"},
        {26, " 100  110  32   3.000 E           1  0   1  9.000 OP -60",
         "[Error 17] The orifice plate K at line 26 is given as \"-60\", which no pipe can have"},
        {27, " 110  120  25   3.000 E           1  0   1  9.000 PD -0.5",
         "[Error 17] The pressure drop at line 27 is given as \"-0.5\", which no pipe can have"},
        {28, " 120  130  25   3.000 E           1  0   1  9.000 VJ -2",
         "[Error 17] The couplings at line 28 is given as \"-2\", which no pipe can have"},
        {29, "  40  200  40   1.500 E           1  0   1  9.000 DD -7.5",
         "[Error 17] The design density at line 29 is given as \"-7.5\", which no pipe can have"},
        {30, " 200  210  32   3.000 E           1  0   1  9.000 " + tail,
         "[Error 17] The text after the fields at line 30 is given as \"" + tail.substr(0, 40) +
             "...\", which is no field of a pipe line"},
    };
    auto lines = fileLines(test::readFile(example(1)));
    for (const auto& c : cases) lines[std::size_t(c.projectLine + 3)] = c.damaged;
    writeLines("Damaged.QOR", lines);

    const auto problems = openAnsweringWarnings("Damaged.QOR", std::size(cases));
    ASSERT_EQ(problems.size(), std::size(cases));
    for (std::size_t k = 0; k < problems.size(); ++k) EXPECT_EQ(problems[k], cases[k].problem);
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], (jobs / "Damaged.QOR").string());

    answering([&] { w().click("Fsave"); }, {typed("Kept.QOR")});
    const auto saved = fileLines(test::readFile(jobs / "Kept.QOR"));
    ASSERT_EQ(saved.size(), lines.size());
    for (const auto& c : cases) lines[std::size_t(c.projectLine + 3)] = marked(c.damaged);
    for (std::size_t i = 2; i < lines.size(); ++i) EXPECT_EQ(saved[i], lines[i]) << "line " << i + 1 << " of the file";
}

// A number beyond the range its field is kept in (a whole number past 16
// bits, a figure past a single) in a header line or a pipe line stopped the
// whole check at the first of them with "Error 6", no pipe shown, and the
// lines it had not reached saved as read. Each is named as the project opens,
// the rest is read and checked, and the save keeps each damaged pipe line as
// typed, marked, and writes every other line as the example holds it.
TEST_F(OpenSave, ANumberBeyondItsFieldIsNamedAndTheRestOfTheProjectIsRead) {
    const fs::path job = jobs / "Warehouse.QOR";
    fs::copy_file(example(1), job);
    start(job);
    const int pipes = s.IntVars[iv::PipeCount];
    ASSERT_GT(pipes, 20);
    const std::string whole = "\", which is beyond the whole numbers this field holds, -32768 to 32767";
    const struct {
        int projectLine;
        std::string damaged;
        std::string problem;
    } cases[] = {
        {8, "99999999", "[Error 17] The welded elbows size at line 8 is given as \"99999999" + whole},
        {14, "3.5e38", "[Error 17] The design density at line 14 is given as \"3.5e38\", which is not a number"},
        {25, "  30  100  40   1.500 E           1  0   1  9.000 AE40000",
         "[Error 17] The added elbows at line 25 is given as \"40000" + whole},
        {26, " 100  110  32   3.000 E       40000  0   1  9.000",
         "[Error 17] The pipe type at line 26 is given as \"40000" + whole},
        {27, " 110  120  25   3.000 E           1  0   1 1e39",
         "[Error 17] The head area at line 27 is given as \"1e39\", which is not a number"},
    };
    auto lines = fileLines(test::readFile(example(1)));
    for (const auto& c : cases) lines[std::size_t(c.projectLine + 3)] = c.damaged;
    writeLines("Beyond.QOR", lines);

    const auto problems = openAnsweringWarnings("Beyond.QOR", std::size(cases));
    EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().title << ": " << ui.host.messages.front().text;
    ASSERT_EQ(problems.size(), std::size(cases));
    for (std::size_t k = 0; k < problems.size(); ++k) EXPECT_EQ(problems[k], cases[k].problem);
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], (jobs / "Beyond.QOR").string());
    EXPECT_EQ(s.IntVars[iv::PipeCount], pipes) << "every pipe is read";
    EXPECT_EQ(s.IntVars[iv::CalcState], 2) << "the check ran to its end";

    answering([&] { w().click("Fsave"); }, {typed("Kept.QOR")});
    const auto saved = fileLines(test::readFile(jobs / "Kept.QOR"));
    ASSERT_EQ(saved.size(), lines.size());
    for (const auto& c : cases)
        if (c.projectLine > hl::Last) lines[std::size_t(c.projectLine + 3)] = marked(c.damaged);
    for (std::size_t i = 2; i < lines.size(); ++i) EXPECT_EQ(saved[i], lines[i]) << "line " << i + 1 << " of the file";
}

// A project a text editor saved as UTF-8 with a byte-order mark opens as the
// file without it: the mark is no letter of the owner's field on line 1, and
// the save writes none.
TEST_F(OpenSave, AByteOrderMarkIsNeitherKeptNorWrittenBack) {
    const fs::path job = jobs / "Warehouse.QOR";
    fs::copy_file(example(1), job);
    start(job);
    const std::string text = test::readFile(example(1));
    test::writeFile(jobs / "Marked.QOR", "\xEF\xBB\xBF" + text);
    answering([&] { w().click("Fopen"); }, {typed("Marked.QOR")});
    EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "QORF04"), 0);
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], (jobs / "Marked.QOR").string());
    EXPECT_EQ(s.sd[sdv::FileOwnerRef], "00001");

    answering([&] { w().click("Fsave"); }, {typed("Saved.QOR")});
    const auto saved = fileLines(test::readFile(jobs / "Saved.QOR"));
    const auto lines = fileLines(text);
    ASSERT_EQ(saved.size(), lines.size());
    EXPECT_EQ(saved[0].substr(0, 6), "00001,");
    for (std::size_t i = 4; i < lines.size(); ++i) EXPECT_EQ(saved[i], lines[i]) << "line " << i + 1 << " of the file";
}

// Line 1's count of head codes damaged: taken as 0, every head would lose
// its code (a page of warnings) and the next save every record. The file is
// refused instead, in one message naming it, its line 1 and the text, and
// the open project stays as it was.
TEST_F(OpenSave, AFileWhoseCountOfHeadCodesIsNoNumberIsRefused) {
    const fs::path job = jobs / "Warehouse.QOR";
    fs::copy_file(example(1), job);
    start(job);
    const std::string first = test::readFile(example(1));
    ASSERT_EQ(first.substr(0, 39), "00001,14/03/2024 09:30:00,00100000041,3");
    for (const char* counts : {"NaN", "0x1000000041", "1", ""}) {
        SCOPED_TRACE(counts);
        const std::string damaged = "00001,14/03/2024 09:30:00," + std::string(counts) + ",3" + first.substr(39);
        test::writeFile(jobs / "Counts.QOR", damaged);
        ui.host.clear();
        shown.clear();
        answering([&] { w().click("Fopen"); }, {typed("Counts.QOR")});
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "QORF04"), 0) << "no page of head-code warnings";
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].text, "Bad file mode: Counts.QOR holds \"" + std::string(counts) +
                                                "\" on its line 1 where the count of its head codes belongs; the "
                                                "file is not opened");
        EXPECT_EQ(s.sd[sdv::ProjectFilePath], job.string());
        EXPECT_EQ(s.IntVars[iv::HeadCodeCount], 1);
        EXPECT_EQ(test::readFile(jobs / "Counts.QOR"), damaged) << "the refused file is untouched";
    }
}

// Line 1's count of head codes below the records after "END": every record
// is read, the designer is told, and the save writes them all with their
// count. A count above the records is a file cut off, refused as before.
TEST_F(OpenSave, ACountOfHeadCodesBelowTheRecordsKeepsEveryRecord) {
    const fs::path job = jobs / "Warehouse.QOR";
    fs::copy_file(example(1), job);
    start(job);
    const std::string first = test::readFile(example(1));
    ASSERT_EQ(first.substr(0, 39), "00001,14/03/2024 09:30:00,00100000041,3");
    const std::string record2 = "02 20.0 115.00   0.50 K115";
    struct Case {
        const char* counts;
        bool twoRecords;
        const char* message;
    } cases[] = {
        {"00000000041", false, "Counts.QOR counts 0 head codes on its line 1 but holds 1 head-code records after its "
                               "\"END\" line; all 1 are read, and the next save counts them on line 1"},
        {"00100000041", true, "Counts.QOR counts 1 head codes on its line 1 but holds 2 head-code records after its "
                              "\"END\" line; all 2 are read, and the next save counts them on line 1"},
        {"00200000041", false, "Input past end of file: Counts.QOR holds 1 of its 2 head-code records; the file has "
                               "been cut off and is not opened"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counts);
        std::string damaged = "00001,14/03/2024 09:30:00," + std::string(c.counts) + ",3" + first.substr(39);
        if (c.twoRecords) damaged += record2 + "\r\n";
        const std::size_t records = c.twoRecords ? 2 : 1;
        test::writeFile(jobs / "Counts.QOR", damaged);
        const std::string open = s.sd[sdv::ProjectFilePath];
        ui.host.clear();
        shown.clear();
        answering([&] { w().click("Fopen"); }, {typed("Counts.QOR")});
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "QORF04"), 0) << "no page of head-code warnings";
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].text, c.message);
        if (std::string(c.counts) == "00200000041") {
            EXPECT_EQ(s.sd[sdv::ProjectFilePath], open);
            EXPECT_EQ(test::readFile(jobs / "Counts.QOR"), damaged) << "the refused file is untouched";
            continue;
        }
        EXPECT_EQ(s.IntVars[iv::HeadCodeCount], int(records));

        const std::string saved = "Counted" + std::to_string(++n) + ".QOR";
        answering([&] { w().click("Fsave"); }, {typed(saved)});
        const auto lines = fileLines(test::readFile(jobs / saved));
        ASSERT_EQ(lines.size(), 45 + records);
        EXPECT_EQ(lines[0].substr(lines[0].find(",00")), ",00" + std::to_string(records) + "00000041,3");
        EXPECT_EQ(lines[45], "01 15.0  80.00   0.35 K80 Pend");
        if (c.twoRecords) {
            EXPECT_EQ(lines[46].substr(0, record2.size()), record2);
        }

        ui.host.clear();
        shown.clear();
        answering([&] { w().click("Fopen"); }, {typed(saved)});
        EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "QORF04"), 0);
        EXPECT_EQ(s.IntVars[iv::HeadCodeCount], int(records));
    }
}

// A file with more lines than a project can hold, or one that ends after
// its line 1: the message names the file and what is wrong with it, and the
// open project stays as it was.
TEST_F(OpenSave, AFileTooLongOrEndingAfterItsFirstLineIsRefusedNamingIt) {
    const fs::path job = jobs / "Warehouse.QOR";
    fs::copy_file(example(1), job);
    start(job);
    const std::string first = test::readFile(example(1));
    const std::size_t end = first.find("\r\nEND\r\n");
    ASSERT_NE(end, std::string::npos);
    std::string pipes;
    for (int i = 0; i < 5000; ++i) pipes += "\r\n 420  430  25   3.000 E           1  0   1  9.000";
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"Long.QOR", first.substr(0, end) + pipes + first.substr(end),
         "Subscript out of range: Long.QOR holds more than 5019 project lines, the most a project can hold; the file "
         "is not opened\r\n9QOR at line 10"},
        {"Short.QOR", first.substr(0, first.find("\r\n") + 2),
         "Input past end of file: Short.QOR ends after its line 1, before its project lines; the file has been cut "
         "off and is not opened"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::writeFile(jobs / c.name, c.bytes);
        const QString caption = w().windowTitle();
        const int pipeCount = s.IntVars[iv::PipeCount];
        ui.host.clear();
        answering([&] { w().click("Fopen"); }, {typed(c.name)});
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].text, c.text);
        EXPECT_EQ(s.sd[sdv::ProjectFilePath], job.string());
        EXPECT_EQ(w().windowTitle(), caption);
        EXPECT_EQ(s.IntVars[iv::PipeCount], pipeCount);
        EXPECT_EQ(s.IntVars[iv::LastProjectLine], 41);
    }
}

// A project that has lost one of its header lines: every header line after
// it moves up one and the first pipe stands where the comment line belongs,
// so the network would be checked and calculated without that pipe and the
// save would write the header so. Each of the shipped examples without one
// of its last header lines is refused, naming the file, the line and the
// pipe line found there; the open project stays as it was. A comment line
// that only begins like a pipe line opens as before, and so does one that
// reads as a pipe line in a file that holds every line its line 1 counts.
TEST_F(OpenSave, AProjectThatLostAHeaderLineIsRefusedNamingIt) {
    const fs::path job = jobs / "Warehouse.QOR";
    fs::copy_file(example(1), job);
    start(job);
    const QString caption = w().windowTitle();
    const int pipes = s.IntVars[iv::PipeCount];
    // Line 23 of each file: line 1, lines 2 to 4, 18 header lines, then the first pipe.
    const char* firstPipes[] = {"1   10 100   2.000 E           1  6", "1   10 150   2.000 E           1  6",
                                "1   10 150  25.000 N          10  5"};
    for (int n = 1; n <= 3; ++n) {
        const auto lines = fileLines(test::readFile(example(n)));
        ASSERT_GT(lines.size(), 23u);
        ASSERT_EQ(lines[22], std::string("   ") + firstPipes[n - 1]);
        for (int lost = 19; lost <= 22; ++lost) {
            const std::string name = "Lost" + std::to_string(n) + "_" + std::to_string(lost) + ".QOR";
            std::string text;
            for (std::size_t i = 0; i < lines.size(); ++i)
                if (int(i) + 1 != lost) text += lines[i] + "\r\n";
            expectRefused(name, text, "Disk File Error",
                          "Bad file mode: " + name + " holds the pipe line \"" + firstPipes[n - 1] +
                              "\" on its line 22, where its comment line belongs: a line of its project header is "
                              "missing, so the file is not opened");
            EXPECT_EQ(s.sd[sdv::ProjectFilePath], job.string());
            EXPECT_EQ(w().windowTitle(), caption);
            EXPECT_EQ(s.IntVars[iv::PipeCount], pipes);
            EXPECT_EQ(s.IntVars[iv::LastProjectLine], 41);
        }
    }

    // The first pipe marked by a check that found an error in it, as a save keeps it.
    auto lines = fileLines(test::readFile(example(1)));
    {
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (i != 19) text += (i == 22 ? "  ???" + std::string(firstPipes[0]) : lines[i]) + "\r\n";
        test::writeFile(jobs / "Marked.QOR", text);
        ui.host.clear();
        answering([&] { w().click("Fopen"); }, {typed("Marked.QOR")});
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].text, "Bad file mode: Marked.QOR holds the pipe line \"???" +
                                                std::string(firstPipes[0]) +
                                                "\" on its line 22, where its comment line belongs: a line of its "
                                                "project header is missing, so the file is not opened");
        EXPECT_EQ(s.sd[sdv::ProjectFilePath], job.string());
    }

    int n = 0;
    for (const char* comment : {"1 10 100 2.000 Northern wing", "1 10 100 2.000", "Pipe 1 10 100 2.000 E 1 6", "",
                                "10 20 100 3.500 N 1 0"}) {
        SCOPED_TRACE(comment);
        lines[21] = comment;
        std::string text;
        for (const auto& l : lines) text += l + "\r\n";
        const std::string name = "Comment" + std::to_string(++n) + ".QOR";
        test::writeFile(jobs / name, text);
        ui.host.clear();
        answering([&] { w().click("Fopen"); }, {typed(name)});
        EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
        EXPECT_EQ(s.sd[sdv::ProjectFilePath], (jobs / name).string());
        EXPECT_EQ(s.ProjectLines[hl::Comments], comment);
        EXPECT_EQ(s.IntVars[iv::PipeCount], pipes);
    }
}

// Lines ending in CR CR LF read as the lines and an empty line after each:
// the header would be scrambled, the design authority not found, and a save
// would write it so. Such a file is refused, naming it and its first line so
// ended, and the open project stays as it was.
TEST_F(OpenSave, AProjectWithLinesEndingInCrCrLfIsRefusedNamingIt) {
    const fs::path job = jobs / "Warehouse.QOR";
    fs::copy_file(example(1), job);
    start(job);
    const QString caption = w().windowTitle();
    const int pipes = s.IntVars[iv::PipeCount];
    const auto lines = fileLines(test::readFile(example(1)));
    ASSERT_EQ(lines.size(), 46u);
    const auto ended = [&](int from) {
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i) text += lines[i] + (int(i) + 1 >= from ? "\r\r\n" : "\r\n");
        return text;
    };
    const struct {
        const char* name;
        int from; // the first line ending in CR CR LF; every line after it too
    } cases[] = {{"Every.QOR", 1}, {"Header.QOR", 20}, {"Pipes.QOR", 30}, {"Record.QOR", 46}};
    ASSERT_EQ(s.IntVars[iv::LastProjectLine], 41);
    for (const auto& c : cases)
        expectRefused(c.name, ended(c.from), "Disk File Error",
                      "Bad file mode: " + std::string(c.name) + " ends its line " + std::to_string(c.from) +
                          " with CR CR LF, where a project file ends each line with one line break; read so, an "
                          "empty line would follow each such line and move the lines after it, so the file is not "
                          "opened");
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], job.string());
    EXPECT_EQ(w().windowTitle(), caption);
    EXPECT_EQ(s.IntVars[iv::PipeCount], pipes);
}

// A project whose lines disagree with the count on its line 1. Fewer lines
// than counted, or one more ending in "END", is what the format's earlier
// writers left after pipes were deleted or moved, or in a new project; more
// is what a text editor or a program that keeps no count leaves (two pipe
// lines added before "END", a generated ring main of 130 hydrants counting
// 34 lines). The file opens and the designer is told, naming both figures;
// a save counts right, and the file it writes opens without a word.
// A header line lost or moved (its comment line where the first pipe
// belongs, a pipe where the comment belongs) is refused.
TEST_F(OpenSave, AProjectHoldingMoreOrFewerLinesThanItCountsIsNamed) {
    const auto lines = startOnExample1();
    ASSERT_EQ(lines.size(), 46u);
    ASSERT_EQ(lines[0], "00001,14/03/2024 09:30:00,00100000041,3");
    ASSERT_EQ(lines[44], "END");
    ASSERT_EQ(lines[31], " 120  130  25   3.000 E           1  0   1  9.000");
    const std::string firstPipe = "1   10 100   2.000 E           1  6";
    ASSERT_EQ(lines[22], "   " + firstPipe);
    const std::string comment = "Branched system: four range pipes of four heads off a cross main";
    ASSERT_EQ(lines[21], comment);
    const std::string commentShown = comment.substr(0, 60) + "...";
    const auto told = [](const std::string& name, int held, const char* how) {
        return name + " holds " + std::to_string(held) +
               " project lines where its line 1 counts 41.\r\nAn earlier version of QOR counted so after pipes were "
               "deleted or moved, or in a new project; otherwise a line has been " + how +
               " and every line after it is read in the place of another.\r\nCheck the project data and the drawing "
               "before you save: the next save counts its lines on line 1.";
    };
    const auto added = [](const std::string& name, int held, int counted) {
        return name + " holds " + std::to_string(held) + " project lines where its line 1 counts " +
               std::to_string(counted) +
               ".\r\nLines added in a text editor or by another program are not counted there; its header lines "
               "stand in their places, so the file is opened.\r\nCheck the project data and the drawing before you "
               "save: the next save counts its lines on line 1.";
    };
    const auto moved = [&](const std::string& name, int held) {
        return "Bad file mode: " + name + " holds " + std::to_string(held) +
               " project lines where its line 1 counts 41, and \"" + commentShown +
               "\" on its line 23, where its first pipe line belongs: a line has been added to its project header "
               "and every line after it would be read in the place of another, so the file is not opened";
    };
    const std::string twoPipes[] = {" 130  140  25   3.000 E           1  0   1  9.000",
                                    " 230  240  25   3.000 E           1  0   1  9.000"};
    const auto ring = fileLines(test::readFile(test::fixture("projects/ring_main_uncounted.QOR")));
    ASSERT_EQ(ring.size(), 286u);
    ASSERT_EQ(ring[0], "00001,14/03/2024 09:30:00,00100000034,3");
    const struct {
        const char* name;
        std::function<void(std::vector<std::string>&)> damage;
        std::string message;
        int lines; // project lines read; 0: refused
        int pipes = 0;
        int saved = lines; // project lines a save writes (an empty pipe line is left out)
    } cases[] = {
        {"LastPipe.QOR", [](auto& l) { l.erase(l.begin() + 43); }, told("LastPipe.QOR", 40, "lost"), 40, 21},
        {"Pipe120.QOR", [](auto& l) { l.erase(l.begin() + 31); }, told("Pipe120.QOR", 40, "lost"), 40, 21},
        {"TwoPipes.QOR", [&](auto& l) { l.insert(l.begin() + 44, std::begin(twoPipes), std::end(twoPipes)); },
         added("TwoPipes.QOR", 43, 41), 43, 24},
        {"EmptyLine.QOR", [](auto& l) { l.insert(l.begin() + 30, ""); }, told("EmptyLine.QOR", 42, "added"), 42, 22, 41},
        {"Ring.QOR", [&](auto& l) { l = ring; }, added("Ring.QOR", 281, 34), 281, 262},
        {"Density.QOR", [](auto& l) { l.insert(l.begin() + 17, l[17]); }, moved("Density.QOR", 42), 0},
        {"TwoAdded.QOR",
         [](auto& l) {
             l.insert(l.begin() + 17, l[17]);
             l.insert(l.begin() + 30, "");
         },
         moved("TwoAdded.QOR", 43), 0},
        {"Swapped.QOR",
         [](auto& l) {
             l[21] = "";
             std::swap(l[21], l[22]);
         },
         "Bad file mode: Swapped.QOR holds the pipe line \"" + firstPipe +
             "\" on its line 22, where its comment line belongs, and an empty line among its pipe lines on its line "
             "23: a line of its project header has been moved, so the file is not opened",
         0},
    };
    ASSERT_EQ(s.IntVars[iv::LastProjectLine], 41);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto damaged = lines;
        c.damage(damaged);
        std::string text;
        for (const auto& l : damaged) text += l + "\r\n";
        if (c.lines == 0) {
            expectRefused(c.name, text, "Disk File Error", c.message);
            continue;
        }
        test::writeFile(jobs / c.name, text);
        ui.host.clear();
        answering([&] { w().click("Fopen"); }, {typed(c.name)});
        ASSERT_FALSE(ui.host.messages.empty());
        EXPECT_EQ(ui.host.messages[0].text, c.message);
        ASSERT_EQ(s.sd[sdv::ProjectFilePath], (jobs / c.name).string());
        EXPECT_EQ(test::readFile(jobs / c.name), text) << "opening leaves the file as it is";
        EXPECT_EQ(s.IntVars[iv::LastProjectLine], c.lines);
        EXPECT_EQ(s.IntVars[iv::PipeCount], c.pipes);

        ui.host.clear();
        w().click("FsaveVersion");
        const std::string version = fs::path(c.name).stem().string() + "_Ver.qor";
        const auto saved = fileLines(test::readFile(jobs / version));
        char counts[16];
        std::snprintf(counts, sizeof counts, ",001000%05d,3", c.saved);
        EXPECT_EQ(saved[0].substr(saved[0].find(',', 6)), counts);
        ui.host.clear();
        answering([&] { w().click("Fopen"); }, {typed(version)});
        EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
        EXPECT_EQ(s.IntVars[iv::LastProjectLine], c.saved);
        EXPECT_EQ(s.IntVars[iv::PipeCount], c.pipes);
    }
}

// A value damaged in its place (a header number "NaN", the first pipe's
// size "+5" or "NaN", the first pipe line cut after its nodes, emptied or
// garbled) and a pipe line copied once more before "END": no header line
// has moved, so File > Open opens the file, telling of the lines added, and
// the check reads the damaged value where it stands.
TEST_F(OpenSave, AValueDamagedInItsPlaceAndALineAddedOpen) {
    const auto lines = startOnExample1();
    ASSERT_EQ(lines[11], "65");
    ASSERT_EQ(lines[17], "5.00");
    ASSERT_EQ(lines[22], "   1   10 100   2.000 E           1  6");
    const struct {
        const char* name;
        std::size_t at;
        std::string value;
    } cases[] = {
        {"ElbowsNaN.QOR", 11, "NaN"},
        {"DensityNaN.QOR", 17, "NaN"},
        {"SizeSigned.QOR", 22, "1 10 +5 2.000 E 1 6"},
        {"SizeNaN.QOR", 22, "1 10 NaN 2.000 E 1 6"},
        {"FirstCut.QOR", 22, "   1   10"},
        {"FirstEmptied.QOR", 22, ""},
        {"FirstGarbled.QOR", 22, "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto damaged = lines;
        damaged[c.at] = c.value;
        damaged.insert(damaged.begin() + 44, damaged[43]);
        std::string text;
        for (const auto& l : damaged) text += l + "\r\n";
        test::writeFile(jobs / c.name, text);
        ui.host.clear();
        answering([&] { w().click("Fopen"); }, {typed(c.name)});
        ASSERT_FALSE(ui.host.messages.empty());
        EXPECT_EQ(ui.host.messages[0].title, "QOR");
        EXPECT_EQ(ui.host.messages[0].text.rfind(std::string(c.name) + " holds 42 project lines where its line 1 "
                                                                      "counts 41.\r\n",
                                                 0),
                  0u)
            << ui.host.messages[0].text;
        EXPECT_EQ(s.sd[sdv::ProjectFilePath], (jobs / c.name).string());
        EXPECT_EQ(s.IntVars[iv::LastProjectLine], 42);
        // Every line stands in its place; the check marks a damaged pipe line.
        const std::string value = Trim(c.value);
        EXPECT_EQ(s.ProjectLines[c.at - 3], c.at < 22 || value.empty() ? value : "  ???" + value);
    }
}

// What the program writes it opens again as written. Example 1 with an
// "END" between its two records (each "END" is a project line) and a comment
// that reads like a pipe line opens; its Version Save writes one "END",
// both records and the count of the lines it wrote, and that file opens
// again with the same project (the fuzzing's finding, replayed with its
// inputs too).
TEST_F(OpenSave, AFileTheProgramWroteOpensAgainAsItWasWritten) {
    startOnExample1();
    const std::string input = test::readFile(test::fixture("fuzz/project_file/end_between_records.QOR"));
    const auto inputLines = fileLines(input);
    ASSERT_EQ(inputLines[0], "00001,14/03/2024 09:30:00,00200000042,3");
    ASSERT_EQ(inputLines[47], "02 15.0  57.00   0.35 K57 Pend");
    test::writeFile(jobs / "Twice.QOR", input);
    ui.host.clear();
    answering([&] { w().click("Fopen"); }, {typed("Twice.QOR")});
    EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
    ASSERT_EQ(s.sd[sdv::ProjectFilePath], (jobs / "Twice.QOR").string());
    ASSERT_EQ(s.IntVars[iv::LastProjectLine], 42);
    EXPECT_EQ(s.ProjectLines[hl::Comments], "1 10 100 2.000 E");
    const std::vector<std::string> read(s.ProjectLines.begin() + 1, s.ProjectLines.begin() + 42);
    const int pipes = s.IntVars[iv::PipeCount];

    w().click("FsaveVersion");
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, "The QOR project has just been saved as:\r\nTwice_Ver.qor");
    const std::string written = test::readFile(jobs / "Twice_Ver.qor");
    const auto lines = fileLines(written);
    ASSERT_EQ(lines.size(), 47u);
    EXPECT_EQ(lines[0].substr(lines[0].find(',', 6)), ",00200000041,3");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.begin() + 45), read);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 44, lines.end()),
              (std::vector<std::string>{"END", "01 15.0  80.00   0.35 K80 Pend", "02 15.0  57.00   0.35 K57 Pend"}));

    ui.host.clear();
    answering([&] { w().click("Fopen"); }, {typed("Twice_Ver.qor")});
    EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
    ASSERT_EQ(s.sd[sdv::ProjectFilePath], (jobs / "Twice_Ver.qor").string());
    EXPECT_EQ(s.IntVars[iv::LastProjectLine], 41);
    EXPECT_EQ(std::vector<std::string>(s.ProjectLines.begin() + 1, s.ProjectLines.begin() + 42), read);
    EXPECT_EQ(s.IntVars[iv::HeadCodeCount], 2);
    EXPECT_EQ(s.HeadCodeTable[2].substr(0, 30), "02 15.0  57.00   0.35 K57 Pend");
    EXPECT_EQ(s.IntVars[iv::PipeCount], pipes);
}

// Heads take the record in their code's place in the list. A record
// numbered with another code there (records moved by hand) is named with the
// first head that takes it, as the project opens; records in their places
// say nothing.
TEST_F(OpenSave, AHeadCodeRecordOutOfItsPlaceIsNamedAsTheProjectOpens) {
    auto lines = startOnExample1();
    ASSERT_EQ(lines.size(), 46u);
    ASSERT_EQ(lines[45], "01 15.0  80.00   0.35 K80 Pend");
    lines[0] = "00001,14/03/2024 09:30:00,00200000041,3";
    lines.pop_back();
    const std::string k80 = "01 15.0  80.00   0.35 K80 Pend", k57 = "02 15.0  57.00   0.35 K57 Pend";
    const struct {
        const char* name;
        std::vector<std::string> records;
        std::string problem; // empty: no warning
    } cases[] = {
        {"Swapped.QOR", {k57, k80}, "[Error 17] The head-code record in place 1 of the list is numbered \"02\": \"" + k57 + "\""},
        {"Mistyped.QOR", {"0x" + k80.substr(2), k57},
         "[Error 17] The head-code record in place 1 of the list is numbered \"0x\": \"0x" + k80.substr(2) + "\""},
        {"InOrder.QOR", {k80, k57}, ""},
        {"Unused.QOR", {k80, "07" + k57.substr(2)}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        for (const auto& l : lines) text += l + "\r\n";
        for (const auto& r : c.records) text += r + "\r\n";
        test::writeFile(jobs / c.name, text);
        ui.host.clear();
        shown.clear();
        std::vector<std::string> problems;
        const auto warning = [&](QWidget& m) {
            auto* d = qobject_cast<QORF04*>(&m);
            ASSERT_NE(d, nullptr) << m.objectName().toStdString();
            problems.push_back(d->Label2->text().toStdString());
            d->cbut->click();
        };
        if (c.problem.empty())
            answering([&] { w().click("Fopen"); }, {typed(c.name)});
        else
            answering([&] { w().click("Fopen"); }, {typed(c.name), warning});
        EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
        EXPECT_EQ(s.sd[sdv::ProjectFilePath], (jobs / c.name).string());
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "QORF04"), c.problem.empty() ? 0 : 1);
        if (!c.problem.empty()) {
            EXPECT_EQ(problems, std::vector<std::string>{c.problem});
            EXPECT_NE(s.sd[sdv::WarningsText].find("Head code 1 is the record numbered "), std::string::npos);
        }
    }
}

// A hydrant flow on a pipe line takes water out of the network, and the
// stored line keeps one only above 1 L/min. Example 3's first hydrant (its
// line 25) given 1, 0.5, -1 or -5 L/min: the check names it as the project
// opens, the flow is calculated as it stands, and the line keeps its text
// marked, so Save and reopening lose nothing. Flows the line keeps say
// nothing.
TEST_F(OpenSave, AHydrantFlowTheStoredLineWouldLoseOrBelowZeroIsNamedAndKept) {
    startOnExample1();
    auto lines = fileLines(test::readFile(example(3)));
    const std::string hydrant = "  20   25 100   3.000 E          10  0 HY  ";
    ASSERT_EQ(lines[24], hydrant + "1200");
    const auto named = [](const char* text, const char* what) {
        return "[Error 17] The hydrant flow at line 21 is given as \"" + std::string(text) + "\", " + what;
    };
    const struct {
        const char* name;
        const char* flow;
        double value;
        std::string problem; // empty: no warning
    } cases[] = {
        {"One.QOR", "1", 1, named("1", "which a saved pipe line leaves out")},
        {"Half.QOR", "0.5", 0.5, named("0.5", "which a saved pipe line leaves out")},
        {"MinusOne.QOR", "-1", -1, named("-1", "which no pipe can have")},
        {"MinusFive.QOR", "-5", -5, named("-5", "which no pipe can have")},
        {"Two.QOR", "2", 2, ""},
        {"Shipped.QOR", "1200", 1200, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lines[24] = hydrant + c.flow;
        std::string text;
        for (const auto& l : lines) text += l + "\r\n";
        test::writeFile(jobs / c.name, text);
        for (int round = 0; round < 2; ++round) { // as written, then as saved
            ui.host.clear();
            shown.clear();
            std::vector<std::string> problems;
            const auto warning = [&](QWidget& m) {
                auto* d = qobject_cast<QORF04*>(&m);
                ASSERT_NE(d, nullptr) << m.objectName().toStdString();
                problems.push_back(d->Label2->text().toStdString());
                d->cbut->click();
            };
            if (c.problem.empty())
                answering([&] { w().click("Fopen"); }, {typed(c.name)});
            else
                answering([&] { w().click("Fopen"); }, {typed(c.name), warning});
            EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
            ASSERT_EQ(s.sd[sdv::ProjectFilePath], (jobs / c.name).string());
            EXPECT_EQ(problems, c.problem.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.problem});
            EXPECT_EQ(s.net.PipeInts(3, pi::EndNode), 25);
            EXPECT_EQ(s.net.PipeFloats(3, pf::HydrantFlow), c.value);
            w().click("Fsav");
        }
    }
}

// The lost-header test reads the line where the comment belongs as the
// checker reads a pipe: start and end node, size, length, direction. In a
// file whose line 1 counts no lines (only its head codes), Example 1 without
// its comment line has its first pipe there, in each of the forms a pipe
// line takes: refused. Lines that no pipe line reads as open. An old-layout
// file with lines ending in CR CR LF, and a control character in line 1,
// are refused alike.
TEST_F(OpenSave, TheLostHeaderTestKnowsAPipeLineFromAComment) {
    const auto lines = startOnExample1();
    ASSERT_EQ(lines.size(), 46u);
    const auto withoutComment = [&](const std::string& firstPipe) {
        std::string text = "00001,14/03/2024 09:30:00,001,3\r\n";
        for (std::size_t i = 1; i < lines.size(); ++i)
            if (i != 21) text += (i == 22 ? firstPipe : lines[i]) + "\r\n";
        return text;
    };
    const auto lost = [](const std::string& name, const std::string& pipe) {
        return "Bad file mode: " + name + " holds the pipe line \"" + pipe +
               "\" on its line 22, where its comment line belongs: a line of its project header is missing, so the "
               "file is not opened";
    };
    std::string oldLayout = "12:30:00\r\r\n";
    for (std::size_t i = 4; i < 45; ++i) oldLayout += lines[i] + "\r\r\n";
    std::string controlInLine1 = test::readFile(example(1)), controlInVersion = controlInLine1;
    controlInLine1[16] = '\x01';
    controlInVersion[38] = '\x01';
    const struct {
        const char* name;
        std::string text;
        std::string message; // empty: opens
        const char* title = "Disk File Error";
    } cases[] = {
        {"Angle.QOR", withoutComment("1 10 100 2.000 *+45 1 6"), lost("Angle.QOR", "1 10 100 2.000 *+45 1 6")},
        {"Slope.QOR", withoutComment("1 10 100 2.000 N@+1 1 6"), lost("Slope.QOR", "1 10 100 2.000 N@+1 1 6")},
        {"Nines.QOR", withoutComment("9 19 90 2.9 E 1 6"), lost("Nines.QOR", "9 19 90 2.9 E 1 6")},
        {"OneDigit.QOR", withoutComment("1 10 100 2.000 *5 1 6"), lost("OneDigit.QOR", "1 10 100 2.000 *5 1 6")},
        {"HalfNode.QOR", withoutComment("1.5 10 80 3 E"), ""},
        {"NoLength.QOR", withoutComment("1 10 80 . E"), ""},
        {"NoDirection.QOR", withoutComment("1 10 80 3 X"), ""},
        {"Old.QOR", oldLayout,
         "Bad file mode: Old.QOR ends its line 1 with CR CR LF, where a project file ends each line with one line "
         "break; read so, an empty line would follow each such line and move the lines after it, so the file is not "
         "opened"},
        {"Control.QOR", controlInLine1,
         "Bad file mode: Control.QOR holds binary data in its line 1 (the control character SOH (0x01) at column 17), "
         "not the text of a project file, and is not opened"},
        {"ControlVersion.QOR", controlInVersion,
         "Unknown file format please update to a newer version of QOR \r\n\r\nControlVersion.QOR holds binary data (a "
         "control character in its line 1), not the text of a project file.",
         "File Error - Unknown file format"},
    };
    for (const auto& c : cases) {
        if (!c.message.empty()) {
            expectRefused(c.name, c.text, c.title, c.message);
            continue;
        }
        SCOPED_TRACE(c.name);
        test::writeFile(jobs / c.name, c.text);
        ui.host.clear();
        answering([&] { w().click("Fopen"); }, {typed(c.name)});
        for (const auto& m : ui.host.messages) EXPECT_NE(m.title, "Disk File Error") << m.text;
        EXPECT_EQ(s.sd[sdv::ProjectFilePath], (jobs / c.name).string());
        EXPECT_EQ(s.ProjectLines[hl::Comments], fileLines(c.text)[21]);
    }
}

// A file that is no project of a known version: the message keeps its words
// and names the file and what it holds where the version belongs.
TEST_F(OpenSave, AFileOfNoKnownFormatIsNamedWithWhatItHolds) {
    const fs::path job = jobs / "Warehouse.QOR";
    fs::copy_file(example(1), job);
    start(job);
    const QString caption = w().windowTitle();
    const std::string whole = test::readFile(example(1));
    ASSERT_EQ(whole.substr(0, 41), "00001,14/03/2024 09:30:00,00100000041,3\r\n");
    std::string le = "\xFF\xFE", be = "\xFE\xFF";
    for (char ch : whole) {
        le += std::string{ch, '\0'};
        be += std::string{'\0', ch};
    }
    const struct {
        const char* name;
        std::string bytes;
        const char* found;
    } cases[] = {
        {"Empty.QOR", "", "is empty."},
        {"Picture.QOR", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
         "holds binary data (a control character in its line 2), not the text of a project file."},
        {"Utf16.QOR", le, "begins with the byte-order mark of UTF-16 text, where a project file holds 8-bit text."},
        {"Utf16be.QOR", be, "begins with the byte-order mark of UTF-16 text, where a project file holds 8-bit text."},
        {"Version4.QOR", "00001,14/03/2024 09:30:00,00100000041,4" + whole.substr(39),
         "gives \"4\" as its format version on its line 1, where 1, 2 or 3 belongs."},
        {"NoVersion.QOR", "00001,14/03/2024 09:30:00,00100000041" + whole.substr(39),
         "holds no format version at the end of its line 1, where 1, 2 or 3 belongs."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::writeFile(jobs / c.name, c.bytes);
        ui.host.clear();
        answering([&] { w().click("Fopen"); }, {typed(c.name)});
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].title, "File Error - Unknown file format");
        EXPECT_EQ(ui.host.messages[0].text, "Unknown file format please update to a newer version of QOR \r\n\r\n" +
                                                std::string(c.name) + " " + c.found);
        EXPECT_EQ(s.sd[sdv::ProjectFilePath], job.string());
        EXPECT_EQ(w().windowTitle(), caption);
        EXPECT_EQ(s.IntVars[iv::LastProjectLine], 41);
    }
}

// The old layout that Quick Grid writes counts nothing: cut off, it is
// refused like any cut-off file; whole, it opens with every pipe.
TEST_F(OpenSave, ACutOffQuickGridFileIsRefusedAndAWholeOneOpens) {
    const fs::path job = jobs / "Warehouse.QOR";
    fs::copy_file(example(1), job);
    QuickGridInputs in;
    in.name = "Store";
    in.density = 10;
    in.area = 260;
    in.ranges = 2;
    in.headsPerRange = 7;
    in.length = 40;
    in.width = 30;
    in.eaves = 8;
    in.apex = 10;
    in.mainsInset = 0.5f;
    in.mainsDepth = 1;
    in.riserSize = 150;
    in.rangeSize = 50;
    in.frontSize = 100;
    in.backSize = 100;
    in.headCode = 2;
    std::string text;
    for (const std::string& l : quickGridFileLines(in, quickGridLayout(in), "STD_PIPE.PDT", "12/12/2026 10:00:00"))
        text += l + "\r\n";
    ASSERT_GE(fileLines(text).size(), 40u); // 20 pipes or more
    test::writeFile(jobs / "Grid.QOR", text);
    test::writeFile(jobs / "GridCut.QOR", text.substr(0, text.size() * 7 / 10));
    start(job);
    const std::string name = s.ProjectLines[hl::ProjectName];

    answering([&] { w().click("Fopen"); }, {typed("GridCut.QOR")});
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Disk File Error");
    EXPECT_NE(ui.host.messages[0].text.find("GridCut.QOR ends after "), std::string::npos) << ui.host.messages[0].text;
    EXPECT_NE(ui.host.messages[0].text.find("the file has been cut off and is not opened"), std::string::npos);
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], job.string());
    EXPECT_EQ(s.ProjectLines[hl::ProjectName], name);

    ui.host.clear();
    ui.host.clear();
    answering([&] { w().click("Fopen"); }, {typed("Grid.QOR")});
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], (jobs / "Grid.QOR").string());
    // Every line of the file is a project line, the end mark the last.
    ASSERT_EQ(s.IntVars[iv::LastProjectLine], int(fileLines(text).size()) - 1);
    EXPECT_EQ(s.ProjectLines[std::size_t(s.IntVars[iv::LastProjectLine])], "END");
}

// A name typed without the extension gets the project's, as the platform's
// save dialog gives it, so that the Open dialog's filter shows the project:
// in Save As, and in the first save of a new project. That first save stamps
// the new project afresh, not with the creation of the project open before.
TEST_F(OpenSave, SavedNamesGetTheProjectExtensionAndANewProjectItsOwnStamp) {
    const fs::path job = jobs / "Warehouse.QOR";
    fs::copy_file(example(1), job);
    start(job);
    const std::string before = s.sd[sdv::FileCreated];
    ASSERT_EQ(before, "14/03/2024 09:30:00");

    answering([&] { w().click("Fsave"); }, {typed("Warehouse-copy")});
    EXPECT_TRUE(fs::exists(jobs / "Warehouse-copy.QOR"));
    EXPECT_FALSE(fs::exists(jobs / "Warehouse-copy"));
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], (jobs / "Warehouse-copy.QOR").string());
    EXPECT_EQ(w().windowTitle().toStdString(), "QOR: Warehouse-copy.QOR");
    // A name that has an extension keeps it.
    answering([&] { w().click("Fsave"); }, {typed("Warehouse.v2")});
    EXPECT_TRUE(fs::exists(jobs / "Warehouse.v2"));
    EXPECT_FALSE(fs::exists(jobs / "Warehouse.v2.QOR"));

    // File New: the project data window applied with a name, then Save.
    newProjectApplied();
    ASSERT_EQ(s.sd[sdv::ProjectFilePath], "[Untitled]");
    shown.clear();
    answering([&] { w().click("Fsav"); }, {typed("Fresh")});
    EXPECT_EQ(shown.front(), "CD1");
    ASSERT_TRUE(fs::exists(jobs / "Fresh.QOR"));
    EXPECT_FALSE(fs::exists(jobs / "Fresh"));
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], (jobs / "Fresh.QOR").string());
    const std::string first = fileLines(test::readFile(jobs / "Fresh.QOR"))[0];
    EXPECT_EQ(first.find(before), std::string::npos) << first;
    EXPECT_EQ(first.rfind(s.sd[sdv::UserNumber] + "," + s.sd[sdv::FileCreated] + ",", 0), 0u) << first;
    EXPECT_NE(s.sd[sdv::FileCreated], before);
    // The new project opens from the Open dialog by the name it was saved as.
    answering([&] { w().click("Fopen"); }, {typed("Fresh.QOR")});
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], (jobs / "Fresh.QOR").string());
}

// Example 1 carries its town main's curve in the file. A save keeps it, also
// on a machine that stores no supply of that name, so the project handed on
// still carries the supply its figures rest on.
void OpenSave::saveKeepsTheCurve(bool storedHere) {
    const std::string curve = fileLines(test::readFile(example(1)))[2];
    ASSERT_EQ(curve, "Town main - Riverside|0|4.6|250|4.5|500|4.3|750|4|1000|3.6|1250|3.1|1500|2.5|1750|1.8|0");
    if (!storedHere) {
        // The last-state file of a machine that never stored that supply.
        std::string last = test::readFile(prog.path() / "qorlast.txt");
        const std::size_t at = last.find("PUMP=Town main - Riverside");
        ASSERT_NE(at, std::string::npos);
        last.erase(at, last.find("PUMP=", at + 5) - at);
        test::writeFile(prog.path() / "qorlast.txt", last);
    }
    const fs::path job = jobs / "Warehouse.QOR";
    fs::copy_file(example(1), job);
    start(job);
    qor::test::setHeader(s, hl::ProjectNumber, "EX-001 rev A");
    s.IntVars[iv::DataChanged] = 1;
    w().click("Fsav");
    const auto lines = fileLines(test::readFile(job));
    EXPECT_EQ(lines[2], curve);
    EXPECT_EQ(lines[6], "EX-001 rev A");
    // Save As carries it into the new file as well.
    answering([&] { w().click("Fsave"); }, {typed("Warehouse-copy.QOR")});
    EXPECT_EQ(fileLines(test::readFile(jobs / "Warehouse-copy.QOR"))[2], curve);
}

TEST_F(OpenSave, ASaveKeepsTheSupplyCurveTheProjectCarries) { saveKeepsTheCurve(true); }

TEST_F(OpenSave, ASaveKeepsTheSupplyCurveOnAMachineThatDoesNotStoreIt) { saveKeepsTheCurve(false); }

namespace {

// File > New on the library given, the project data window applied, then the
// first pipe begun: its source node, the new file's name, and the add dialog
// closed. Each code shows one text in the Head codes tab, in the add
// dialog's chooser and in the saved file; the messages of the command are
// left in the host.
struct NewProjectCodes {
    std::vector<std::string> tab, chooser, saved;
};
NewProjectCodes newProjectOnLibrary(OpenSave& t, const std::string& library, const std::string& name) {
    NewProjectCodes c;
    test::writeFile(t.prog.path() / "Library" / "user.hcl", library);
    t.answering([&] { t.w().click("Fnew"); }, {[&](QWidget& m) {
                    ASSERT_EQ(m.objectName(), "QORF02");
                    auto* list = m.findChild<QListWidget*>("lstHeadCodes");
                    for (int i = 0; i < list->count(); ++i) c.tab.push_back(RTrim(list->item(i)->text().toStdString()));
                    m.findChild<QPushButton*>("cmdApply")->click();
                }});
    QApplication::processEvents();
    QWidget* startNode = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "frmStartNode" && top->isVisible()) startNode = top;
    if (!startNode) {
        ADD_FAILURE() << "no first-pipe dialog";
        return c;
    }
    startNode->findChild<QLineEdit*>("txtStartNode")->setText("100");
    t.answering([&] { startNode->findChild<QPushButton*>("cmdOK")->click(); },
                {OpenSave::typed(name), [&](QWidget& m) {
                     ASSERT_EQ(m.objectName(), "frmAddPipe");
                     auto* codes = m.findChild<QComboBox*>("ec_5");
                     // The first entry is "no head".
                     for (int i = 1; i < codes->count(); ++i)
                         c.chooser.push_back(RTrim(codes->itemText(i).toStdString()));
                     qobject_cast<QDialog*>(&m)->reject();
                 }});
    closeStartNode();
    const std::vector<std::string> lines = fileLines(test::readFile(t.jobs / name));
    auto end = std::find(lines.begin(), lines.end(), "END");
    if (end != lines.end()) ++end;
    for (; end != lines.end(); ++end) c.saved.push_back(RTrim(*end));
    return c;
}

} // namespace

// The shipped library: every reference fits what the project file keeps,
// so all three places show it whole, and no two codes read alike.
TEST_F(OpenSave, ANewProjectShowsTheShippedHeadCodesAsItSavesThem) {
    const fs::path job = jobs / "Warehouse.QOR";
    fs::copy_file(example(1), job);
    start(job);
    const NewProjectCodes c =
        newProjectOnLibrary(*this, test::readFile(prog.path() / "Library" / "user.hcl"), "Fresh.QOR");
    ASSERT_EQ(c.saved.size(), 7u);
    EXPECT_EQ(c.tab, c.saved);
    EXPECT_EQ(c.chooser, c.saved);
    std::set<std::string> references;
    for (std::size_t k = 0; k < c.saved.size(); ++k)
        references.insert(RTrim(headCodeColumns(c.saved[k], headCodeReferenceCols(int(k) + 1))));
    EXPECT_EQ(references.size(), c.saved.size());
    for (auto& m : ui.host.messages) ADD_FAILURE() << "[" << m.title << "] " << m.text;
}

// A library whose references are longer than the file keeps: they are cut as
// they load, so what is shown is what is saved, and the user is told which
// codes lost what (two of them now read alike).
TEST_F(OpenSave, ANewProjectCutsLongHeadCodeReferencesAsItLoadsThemAndSaysSo) {
    const fs::path job = jobs / "Warehouse.QOR";
    fs::copy_file(example(1), job);
    start(job);
    const NewProjectCodes c = newProjectOnLibrary(*this,
                                                  "01 15.0  80.000 0.500 Std K80\r\n"
                                                  "02 20.0 200.000 0.500 Storage 20 K200\r\n"
                                                  "03 20.0 242.000 0.500 Storage 20 K242\r\n",
                                                  "Fresh.QOR");
    EXPECT_EQ(c.saved, (std::vector<std::string>{"01 15.0  80.000 0.500 Std K80", "02 20.0 200.000 0.500 Storage",
                                                 "03 20.0 242.000 0.500 Storage"}));
    EXPECT_EQ(c.tab, c.saved);
    EXPECT_EQ(c.chooser, c.saved);
    const auto told = std::find_if(ui.host.messages.begin(), ui.host.messages.end(),
                                   [](const auto& m) { return m.title == "Head Codes"; });
    ASSERT_NE(told, ui.host.messages.end());
    for (const char* part : {"02  \"Storage 20 K200\" is kept as \"Storage\"",
                             "03  \"Storage 20 K242\" is kept as \"Storage\""})
        EXPECT_NE(told->text.find(part), std::string::npos) << told->text;
    EXPECT_NE(told->text.find((prog.path() / "Library" / "user.hcl").string()), std::string::npos) << told->text;
    EXPECT_EQ(told->text.find("01  "), std::string::npos) << told->text;
}

namespace {

// The commands that open a project: File > Open with its dialog, an entry of
// the recent-files list, the project manager's Open and the project named on
// the command line.
enum class Road { OpenCommand, RecentFile, ProjectManager, CommandLine };

const char* roadName(Road road) {
    switch (road) {
    case Road::OpenCommand: return "File > Open";
    case Road::RecentFile: return "recent files";
    case Road::ProjectManager: return "project manager";
    case Road::CommandLine: return "command line";
    }
    return "";
}

// A program of its own for each road, over the fixture's folders.
struct Program {
    test::WitnessedSession s;
    StartupResult r;
    QORF03& w() { return *r.mainWindow; }
};

// What the designer sees of the open project.
struct Seen {
    std::string path;
    std::vector<std::string> lines;
    std::string title;
    std::vector<std::string> recent;
    int calcState = 0;
    bool operator==(const Seen&) const = default;
};

struct OpenRoads : OpenSave {
    std::unique_ptr<Program> run(const std::vector<std::string>& args) {
        auto p = std::make_unique<Program>();
        p->s.ProgramFolder = prog.str();
        ui.attach(p->s);
        p->r = runStartup(p->s, args);
        if (!p->r.mainWindow) ADD_FAILURE() << "the program did not start";
        return p;
    }
    static Seen seen(Program& p) {
        Seen v;
        if (!p.r.mainWindow) return v;
        v.path = p.s.sd[sdv::ProjectFilePath];
        for (int i = 1; i <= p.s.IntVars[iv::LastProjectLine]; ++i) v.lines.push_back(p.s.ProjectLines[std::size_t(i)]);
        v.title = p.w().windowTitle().toStdString();
        for (int i = 1; i <= p.w().mruList().count(); ++i) v.recent.push_back(p.w().mruList().item(i));
        v.calcState = p.s.IntVars[iv::CalcState];
        return v;
    }
    // The project manager, shown, with the file clicked in its list and
    // then its Open.
    static std::unique_ptr<QORF35> openInManager(Program& p, const fs::path& file) {
        auto manager = std::make_unique<QORF35>(p.s);
        manager->show();
        const auto found = manager->File1->findItems(QString::fromStdString(file.filename().string()), Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1);
        if (found.size() != 1) return manager;
        QTest::mouseClick(manager->File1->viewport(), Qt::LeftButton, {},
                          manager->File1->visualItemRect(found.front()).center());
        QTest::mouseClick(manager->cmdOpen, Qt::LeftButton);
        return manager;
    }
    // Opens the file on the road while the program runs on `open`; the
    // command line starts a program on the file instead, after one started
    // on nothing. `before` is what the designer saw just before; `prepare`
    // runs on the program first (not on the command line).
    std::unique_ptr<Program> openOn(Road road, const fs::path& file, const fs::path& open, Seen& before,
                                    const std::function<void(Program&)>& prepare = {}) {
        if (road == Road::CommandLine) {
            before = seen(*run({"/DEV"}));
            ui.host.clear();
            return run({file.string(), "/DEV"});
        }
        auto p = run({open.string(), "/DEV"});
        if (!p->r.mainWindow) return p;
        if (prepare) prepare(*p);
        if (road == Road::RecentFile) p->w().mruList().AddEntry(file.string());
        before = seen(*p);
        ui.host.clear();
        switch (road) {
        case Road::OpenCommand:
            answering([&] { p->w().click("Fopen"); }, {typed(file.filename().string())});
            break;
        case Road::RecentFile:
            p->w().mruMenu(1)->trigger();
            break;
        default:
            openInManager(*p, file);
        }
        return p;
    }
    static constexpr Road roads[] = {Road::OpenCommand, Road::RecentFile, Road::ProjectManager, Road::CommandLine};
};

} // namespace

// A file the reader refuses (a NUL byte in a pipe line; one cut off before
// its END; one cut inside its last record) is refused alike on every road: one message, and the open
// project, its lines, the title and the recent-files list stay as they were.
TEST_F(OpenRoads, ARefusedFileChangesNothingOnAnyRoad) {
    const fs::path job = jobs / "Warehouse.QOR";
    fs::copy_file(example(1), job);
    std::string nul = test::readFile(example(2));
    const std::size_t pipe = nul.find("\r\nEND\r\n");
    ASSERT_NE(pipe, std::string::npos);
    nul.insert(nul.rfind("\r\n", pipe - 1) + 4, 1, '\0');
    test::writeFile(jobs / "Nul.QOR", nul);
    const std::string whole = test::readFile(example(2));
    test::writeFile(jobs / "Cut.QOR", whole.substr(0, whole.size() * 7 / 10));
    // Cut inside its last record, the head code after END ("80.00   0."):
    // every line before it is whole.
    const std::string first = test::readFile(example(1));
    ASSERT_EQ(first.substr(1602, 10), "80.00   0.");
    test::writeFile(jobs / "CutInRecord.QOR", first.substr(0, 1612));

    for (const char* name : {"Nul.QOR", "Cut.QOR", "CutInRecord.QOR"})
        for (Road road : roads) {
            SCOPED_TRACE(std::string(name) + " by " + roadName(road));
            Seen before;
            auto p = openOn(road, jobs / name, job, before);
            ASSERT_NE(p->r.mainWindow, nullptr);
            EXPECT_EQ(ui.host.messages.size(), 1u);
            EXPECT_EQ(seen(*p), before);
            EXPECT_EQ(p->r.projectOpened, road != Road::CommandLine);
        }
}

// A good file opens the same way on every road: the title, the check's
// CalcState, the first undo snapshot of the lines as read; the Open command
// and the project manager list it first among the recent files, the others
// leave the list as it was.
TEST_F(OpenRoads, AGoodFileOpensAlikeOnEveryRoad) {
    const fs::path job = jobs / "Warehouse.QOR";
    fs::copy_file(example(1), job);
    const fs::path other = jobs / "Other.QOR";
    fs::copy_file(example(2), other);

    std::vector<std::string> asRead; // the project lines of the file, each trimmed, to its END
    for (const std::string& line : fileLines(test::readFile(other))) {
        const auto b = line.find_first_not_of(' ');
        asRead.push_back(b == std::string::npos ? "" : line.substr(b, line.find_last_not_of(' ') - b + 1));
    }
    asRead.erase(asRead.begin(), asRead.begin() + 4);
    asRead.resize(std::size_t(std::find(asRead.begin(), asRead.end(), "END") - asRead.begin()) + 1);
    std::vector<std::string> first; // the lines as the first road left them
    for (Road road : roads) {
        SCOPED_TRACE(roadName(road));
        Seen before;
        auto p = openOn(road, other, job, before);
        ASSERT_NE(p->r.mainWindow, nullptr);
        for (auto& m : ui.host.messages) ADD_FAILURE() << "[" << m.title << "] " << m.text;
        const Seen now = seen(*p);
        EXPECT_EQ(now.path, other.string());
        EXPECT_EQ(now.title, "QOR: Other.QOR");
        EXPECT_EQ(now.calcState, 2);
        ASSERT_GT(now.lines.size(), 19u);
        EXPECT_EQ(now.lines.back(), "END");
        if (first.empty()) first = now.lines;
        EXPECT_EQ(now.lines, first);
        // The first undo snapshot holds the lines as the file gives them.
        const UndoStore& u = p->s.undo;
        EXPECT_EQ(undoEntryLabel(u, 1).rfind("As read in from disk at ", 0), 0u) << undoEntryLabel(u, 1);
        const auto& slot = u.UndoSnapshots[std::size_t(u.UndoHistory[1][0])];
        ASSERT_EQ(u.UndoHistory[1][1], int(asRead.size()));
        EXPECT_EQ(std::vector<std::string>(slot.begin() + 1, slot.begin() + 1 + long(asRead.size())), asRead);
        if (road == Road::OpenCommand || road == Road::ProjectManager) {
            ASSERT_FALSE(now.recent.empty());
            EXPECT_EQ(now.recent.front(), other.string());
        } else {
            EXPECT_EQ(now.recent, before.recent);
        }
    }
}

// File New straight after opening a project that carries its supply curve:
// the new project's first save stamps line 1 afresh and carries no curve of
// the project before on line 3.
TEST_F(OpenSave, ANewProjectSavedRightAfterAnOpenCarriesNothingOfTheOpenedFile) {
    const fs::path job = jobs / "Warehouse.QOR";
    fs::copy_file(example(1), job);
    start(job);
    const std::vector<std::string> opened = fileLines(test::readFile(job));
    ASSERT_EQ(opened[0].rfind(s.sd[sdv::FileOwnerRef] + ",14/03/2024 09:30:00,", 0), 0u) << opened[0];
    ASSERT_FALSE(opened[2].empty());

    newProjectApplied();
    answering([&] { w().click("Fsav"); }, {typed("Fresh.QOR")});
    const std::vector<std::string> saved = fileLines(test::readFile(jobs / "Fresh.QOR"));
    ASSERT_GT(saved.size(), 3u);
    EXPECT_EQ(saved[0].rfind(s.sd[sdv::UserNumber] + "," + s.sd[sdv::FileCreated] + ",", 0), 0u) << saved[0];
    EXPECT_EQ(saved[0].find("14/03/2024"), std::string::npos) << saved[0];
    EXPECT_EQ(saved[2], "");
}

namespace {

// How many windows of the name are on the screen.
int windowsShown(const char* name) {
    int n = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        n += top->objectName() == name && top->isVisible() ? 1 : 0;
    return n;
}

// The save dialog of an untitled project, cancelled.
struct CancelledSave final : SaveFileDialog {
    std::string showSaveAs(const SaveDialogSettings&) override { return {}; }
};

// The project lines as they stand, 1 to the last.
std::vector<std::string> projectLines(const Session& s) {
    std::vector<std::string> out;
    for (int i = 1; i <= s.IntVars[iv::LastProjectLine]; ++i) out.push_back(s.ProjectLines[std::size_t(i)]);
    return out;
}

} // namespace

// Wizards > Quick Grid on a new project that waits for its first pipe: the
// generated project opens as a chosen file opens. The first-pipe dialog of
// the empty project goes, the Quick Grid folder becomes the project folder,
// and the project is checked, in view mode with Calculate on, and first
// among the recent files.
TEST_F(OpenSave, QuickGridOpensItsProjectAsAChosenFileOpens) {
    const fs::path job = jobs / "Warehouse.QOR";
    fs::copy_file(example(1), job);
    start(job);
    newProjectApplied();
    QApplication::processEvents();
    ASSERT_EQ(windowsShown("frmStartNode"), 1);

    CancelledSave cancelled;
    s.hosts.saveDialog = &cancelled;
    ui.host.replies = {MsgReply::Yes}; // the new project is not kept
    const char* boxes[qg::Count] = {"Depot", "10", "260", "4", "10", "40", "30", "8", "10",
                                    "0",     "0",  "0.5", "1", "150", "50", "100", "100"};
    answering([&] { w().click("Fquic"); }, {[&](QWidget& m) {
                  auto* q = qobject_cast<QORF13*>(&m);
                  ASSERT_NE(q, nullptr) << m.objectName().toStdString();
                  for (int i = 0; i < qg::Count; ++i) q->tq[std::size_t(i)]->setText(boxes[i]);
                  q->Option1->setChecked(true);
                  q->Option3->setChecked(true);
                  q->Combo1->setCurrentIndex(1);
                  q->Command1->click();
              }});
    QApplication::processEvents();
    // Only the question about the new project: no warning, no failure.
    ASSERT_EQ(ui.host.messages.size(), 1u) << ui.host.messages.back().text;
    EXPECT_EQ(ui.host.messages[0].title, "This data will not be saved");
    const fs::path file = fs::path(s.UserDocFolder) / "Projects" / "Quick Grid" / "Depot.QOR";
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], file.string());
    EXPECT_EQ(windowsShown("frmStartNode"), 0);
    EXPECT_EQ(windowsShown("QORF13"), 0);
    EXPECT_EQ(s.ProjectFolder, file.parent_path().string());
    EXPECT_EQ(s.IntVars[iv::CalcState], 2);
    EXPECT_GT(s.IntVars[iv::HeadCount], 0);
    EXPECT_EQ(s.IntVars[iv::CommandMode], 7);
    EXPECT_TRUE(w().menuItem("Fcalc")->isEnabled());
    ASSERT_GE(w().mruList().count(), 1);
    EXPECT_EQ(w().mruList().item(1), file.string());
    closeStartNode();
}

// File > New, its project data applied, waits for its first pipe. Save As
// writes it, the first time and again under another name (which reads the
// new file back), and each time the project still waits for its first pipe.
TEST_F(OpenSave, SaveAsOfANewProjectLeavesItWaitingForItsFirstPipe) {
    const fs::path job = jobs / "Warehouse.QOR";
    fs::copy_file(example(1), job);
    start(job);
    newProjectApplied();
    QApplication::processEvents();
    ASSERT_EQ(windowsShown("frmStartNode"), 1);
    ASSERT_EQ(s.IntVars[iv::CommandMode], 1);

    for (const char* name : {"Fresh.QOR", "Fresh2.QOR"}) {
        SCOPED_TRACE(name);
        answering([&] { w().click("Fsave"); }, {typed(name)});
        QApplication::processEvents();
        for (auto& m : ui.host.messages) ADD_FAILURE() << "[" << m.title << "] " << m.text;
        ASSERT_EQ(s.sd[sdv::ProjectFilePath], (jobs / name).string());
        EXPECT_TRUE(fs::exists(jobs / name));
        EXPECT_EQ(windowsShown("frmStartNode"), 1) << "the first pipe is still awaited";
        EXPECT_EQ(s.IntVars[iv::PipeCount], 0);
    }
    closeStartNode();
}

// Save As reads the new file back by the road of every opened file: the
// project is then what the file holds, also a new project whose project
// data window was cancelled; the project folder and the recent files stay.
TEST_F(OpenSave, SaveAsReadsTheNewFileBackAsItStands) {
    const fs::path job = jobs / "Warehouse.QOR";
    fs::copy_file(example(1), job);
    start(job);
    answering([&] { w().click("Fnew"); }, {}); // the project data window cancelled
    ASSERT_EQ(s.IntVars[iv::NewProjectPending], 1);
    answering([&] { w().click("Fsav"); }, {typed("Fresh.QOR")});
    ASSERT_EQ(s.sd[sdv::ProjectFilePath], (jobs / "Fresh.QOR").string());
    const std::string folder = s.ProjectFolder;
    std::vector<std::string> recent;
    for (int i = 1; i <= w().mruList().count(); ++i) recent.push_back(w().mruList().item(i));

    ui.host.clear();
    answering([&] { w().click("Fsave"); }, {typed("Fresh2.QOR")});
    for (auto& m : ui.host.messages) ADD_FAILURE() << "[" << m.title << "] " << m.text;
    ASSERT_EQ(s.sd[sdv::ProjectFilePath], (jobs / "Fresh2.QOR").string());
    std::vector<std::string> onDisk = fileLines(test::readFile(jobs / "Fresh2.QOR"));
    ASSERT_GE(onDisk.size(), 5u);
    onDisk.erase(onDisk.begin(), onDisk.begin() + 4);
    onDisk.resize(std::size_t(std::find(onDisk.begin(), onDisk.end(), "END") - onDisk.begin()) + 1);
    EXPECT_EQ(projectLines(s), onDisk);
    EXPECT_EQ(undoEntryLabel(s.undo, 1).rfind("As read in from disk at ", 0), 0u) << undoEntryLabel(s.undo, 1);
    EXPECT_EQ(s.ProjectFolder, folder);
    // The file written joins the recent files, first.
    recent.insert(recent.begin(), (jobs / "Fresh2.QOR").string());
    std::vector<std::string> now;
    for (int i = 1; i <= w().mruList().count(); ++i) now.push_back(w().mruList().item(i));
    EXPECT_EQ(now, recent);
}

// File > New, its data applied, saved into a folder that is not there: the
// write fails and is cancelled. Save As then writes the project elsewhere.
// The next start offers the file written among the recent files, never
// the name that was never written.
TEST_F(OpenSave, OnlyAFileWrittenJoinsTheRecentFiles) {
    const fs::path job = jobs / "Warehouse.QOR";
    fs::copy_file(example(1), job);
    start(job);
    newProjectApplied();
    ASSERT_EQ(s.sd[sdv::ProjectFilePath], "[Untitled]");
    s.IntVars[iv::DataChanged] = 1;
    ui.host.clear();
    ui.host.replies = {MsgReply::Cancel, MsgReply::Cancel}; // no retry of either failed write
    answering([&] { w().click("Fsav"); }, {typed("Missing/Fresh.QOR")});
    const fs::path missing = jobs / "Missing" / "Fresh.QOR";
    ASSERT_FALSE(ui.host.messages.empty()); // the failed write was named
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], missing.string());

    ui.host.clear();
    answering([&] { w().click("Fsave"); }, {typed("Elsewhere.QOR")});
    for (auto& m : ui.host.messages) ADD_FAILURE() << "[" << m.title << "] " << m.text;
    ASSERT_TRUE(fs::exists(jobs / "Elsewhere.QOR"));
    w().Fexit_Click();
    r.mainWindow->close();
    r = StartupResult{};

    test::WitnessedSession again;
    ui.attach(again);
    again.ProgramFolder = prog.str();
    StartupResult next = runStartup(again, {"/DEV"});
    ASSERT_NE(next.mainWindow, nullptr);
    std::vector<std::string> offered;
    for (int i = 1; i <= next.mainWindow->mruList().count(); ++i) offered.push_back(next.mainWindow->mruList().item(i));
    EXPECT_EQ(offered, std::vector<std::string>{(jobs / "Elsewhere.QOR").string()});
    next.mainWindow->close();
}

// The backups beside the project that a save (Warehouse.QO!) and an opening
// (Warehouse.bak) make never replace a read-only one, as no writer replaces
// a read-only file. The project itself is still saved and opened, without
// a word about the backup; a backup that may be replaced still is.
TEST_F(OpenSave, ReadOnlyBackupsAreKeptAndTheProjectStillSavedAndOpened) {
    const fs::path job = jobs / "Warehouse.QOR";
    fs::copy_file(example(1), job);
    start(job);
    const fs::path qo = jobs / "Warehouse.QO!", bak = jobs / "Warehouse.bak";
    for (const fs::path& b : {qo, bak}) {
        test::writeFile(b, "an older backup\r\n");
        fs::permissions(b, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    qor::test::setHeader(s, hl::ProjectNumber, "EX-002");
    s.IntVars[iv::DataChanged] = 1;
    ui.host.clear();
    w().click("Fsav");
    EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
    EXPECT_EQ(fileLines(test::readFile(job))[6], "EX-002");
    EXPECT_EQ(s.IntVars[iv::DataChanged], 0);

    w().mruList().AddEntry(job.string());
    w().mruMenu(1)->trigger();
    EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
    EXPECT_EQ(s.ProjectLines[hl::ProjectNumber], "EX-002");
    EXPECT_EQ(s.IntVars[iv::CalcState], 2);
    for (const fs::path& b : {qo, bak}) EXPECT_EQ(test::readFile(b), "an older backup\r\n") << b;

    // Writable again, both are replaced by the next save and opening.
    for (const fs::path& b : {qo, bak}) fs::permissions(b, fs::perms::owner_write, fs::perm_options::add);
    s.IntVars[iv::DataChanged] = 1;
    w().click("Fsav");
    w().mruMenu(1)->trigger();
    for (const fs::path& b : {qo, bak}) EXPECT_EQ(test::readFile(b), test::readFile(job)) << b;
}

// Save and Save As that fail on a full disk or on a read-only file name the
// file and the cause on a line below the box's own text; the file on disk
// stays as it was.
TEST_F(OpenSave, AFailedSaveNamesTheFileBelowItsMessage) {
    const fs::path job = jobs / "Warehouse.QOR", copy = jobs / "Copy.QOR";
    fs::copy_file(example(1), job);
    start(job);
    const std::string full = "Disk or device is full! \r\nDisk full: ",
                      readOnly = "File or path error occurred it might be\r\nthat the file is read only!  \r\n"
                                 "Path/File access error: ";
    struct Case {
        const char* what;
        bool saveAs, diskFull;
        std::string text;
    } cases[] = {
        {"Save, disk full", false, true,
         full + test::shownPath(job.string()) + " could not be written: the disk is full\r\n"},
        {"Save, read-only", false, false, readOnly + test::shownPath(job.string()) + " is read-only\r\n"},
        {"Save As, disk full", true, true,
         full + test::shownPath(copy.string()) + " could not be written: the disk is full\r\n"},
        {"Save As, read-only", true, false, readOnly + test::shownPath(copy.string()) + " is read-only\r\n"},
    };
    w().saveFileDialog = [&](const SaveDialogSettings&) { return copy.string(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path target = c.saveAs ? copy : job;
        const std::string old = test::readFile(example(2));
        test::writeFile(target, old);
        if (c.diskFull)
            s.hosts.fileFault = [](FileStep step, const std::string&, std::size_t) {
                return step == FileStep::Write ? ENOSPC : 0;
            };
        else
            fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        s.IntVars[iv::DataChanged] = 1;
        ui.host.clear();
        if (c.saveAs) ui.host.replies = {MsgReply::Yes, MsgReply::Cancel}; // replace Copy.QOR; no retry
        else ui.host.replies = {MsgReply::Cancel};
        w().click(c.saveAs ? "Fsave" : "Fsav");
        std::vector<std::string> drive;
        for (const auto& m : ui.host.messages)
            if (m.title == "Drive File Error") drive.push_back(m.text);
        ASSERT_EQ(drive.size(), 1u);
        EXPECT_EQ(drive[0], c.text);
        EXPECT_EQ(test::readFile(target), old);
        EXPECT_EQ(s.sd[sdv::ProjectFilePath], job.string());
        s.hosts.fileFault = nullptr;
        fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
    }
}

namespace {
// Set in the environment of the process a test starts to run itself again.
constexpr const char* UnderFileSizeLimit = "QOR_TEST_UNDER_FILE_SIZE_LIMIT";

// The files of a folder, by name.
std::set<std::string> filesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}
} // namespace

// Under a file-size limit (ulimit -f, as a shared machine may set one) a
// write past it fails naming that cause, never a full disk, instead of the
// system ending the program: a project larger than the limit opens though
// its copies cannot be taken, its Save is refused with the message, the
// edit stays and nothing is left beside the file; with the limit lifted the
// same Save writes it. The limit and a process it would end stay in a
// process of their own: this test, started again by itself.
TEST_F(OpenSave, AWriteBeyondTheFileSizeLimitIsRefusedAndTheProgramGoesOn) {
    if (!std::getenv(UnderFileSizeLimit)) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string self = "/proc/self/exe", filter = std::string("--gtest_filter=") + test->test_suite_name() + "." +
                                                        test->name();
        std::vector<std::string> env = {std::string(UnderFileSizeLimit) + "=1"};
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        std::vector<char*> argv = {self.data(), filter.data(), nullptr}, envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t child = 0;
        ASSERT_EQ(::posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "its checks failed: see its output above";
        return;
    }
    const fs::path job = jobs / "Warehouse.QOR";
    fs::copy_file(example(1), job);
    const std::string before = test::readFile(job);
    struct rlimit unlimited {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    struct rlimit limit = unlimited;
    limit.rlim_cur = 1024;
    ASSERT_LT(limit.rlim_cur, before.size());
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);

    start(job);
    qor::test::setHeader(s, hl::ProjectNumber, "EX-002");
    s.IntVars[iv::DataChanged] = 1;
    w().click("Fsav");
    std::vector<std::string> disk;
    for (const auto& m : ui.host.messages) {
        EXPECT_NE(m.title, "Drive File Error") << m.text;
        if (m.title == "Disk File Error") disk.push_back(m.text);
    }
    ASSERT_EQ(disk.size(), 1u) << ui.host.texts().size();
    EXPECT_EQ(disk[0], "File too large: " + test::shownPath(job.string()) +
                           " could not be written: it would be larger than the system allows");
    EXPECT_EQ(test::readFile(job), before);
    EXPECT_EQ(filesIn(jobs), (std::set<std::string>{"Warehouse.QOR"}));
    EXPECT_EQ(s.IntVars[iv::DataChanged], 1);
    EXPECT_EQ(s.ProjectLines[hl::ProjectNumber], "EX-002");

    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &unlimited), 0);
    ui.host.clear();
    w().click("Fsav");
    EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
    EXPECT_EQ(fileLines(test::readFile(job))[6], "EX-002");
    EXPECT_EQ(s.IntVars[iv::DataChanged], 0);
}

// A first start under a file-size limit (ulimit -f 1) names the cause of
// every file it could not write: the examples not unpacked (in the examples
// folder the user knows), and the backup copies of the project it opens,
// whose older copy in the program's tmp folder stays. The backup is said
// once a run for the file.
TEST_F(OpenSave, AStartUnderAFileSizeLimitNamesWhatItCouldNotWrite) {
    const fs::path job = jobs / "Warehouse.QOR", tmpCopy = prog.path() / "tmp" / "Warehouse.QOR";
    fs::copy_file(example(1), job);
    fs::create_directories(tmpCopy.parent_path());
    test::writeFile(tmpCopy, "an older copy\r\n");
    ui.attach(s);
    {
        test::FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.set());
        r = runStartup(s, {job.string(), "/DEV"});
        ASSERT_NE(r.mainWindow, nullptr);
        EXPECT_TRUE(r.projectOpened);
        std::vector<std::string> examples, backup;
        for (const auto& m : ui.host.messages) {
            if (m.title == "Examples not unpacked") examples.push_back(m.text);
            if (m.title == "Backup File") backup.push_back(m.text);
        }
        const std::string examplesFolder = (docs.path() / "My QOR" / "Examples").string();
        ASSERT_EQ(examples.size(), 1u) << ui.host.texts().size();
        EXPECT_NE(examples[0].find("\r\nCannot write \"" + examplesFolder + "/"), std::string::npos) << examples[0];
        EXPECT_NE(examples[0].find(".QOR\": File too large\r\n"), std::string::npos) << examples[0];
        EXPECT_EQ(backup, std::vector<std::string>{"No backup copy of " + job.string() +
                                                   " was made as it was opened:\r\nFile too large: " +
                                                   test::shownPath(tmpCopy.string()) +
                                                   " could not be written: it would be larger than the system allows"});
        EXPECT_EQ(test::readFile(tmpCopy), "an older copy\r\n");
        EXPECT_FALSE(fs::exists(jobs / "Warehouse.bak"));

        ui.host.clear();
        ASSERT_TRUE(readin(s, job.string()));
        for (const auto& m : ui.host.messages) EXPECT_NE(m.title, "Backup File") << m.text;
    }
    EXPECT_EQ(s.ProjectLines[hl::ProjectNumber], "EX-001");
}

// On a nearly full disk the ".QO!" copy a Save makes first takes the room
// the new file needs. When the write fails for want of room, that copy of
// the file left as it was goes, whether it was new or replaced an older
// backup, so Retry finds the room and saves, and Cancel leaves the folder as
// it was but for the older backup the copy replaced. The Retry makes the
// backup again, keeping the version it replaces, or says that it could not;
// a ".QO!" that is not the copy this save made (an older one the save could
// not replace) is never taken for it.
TEST_F(OpenSave, ASaveShortOfRoomGivesTheRoomOfItsBackupBack) {
    const fs::path job = jobs / "Warehouse.QOR", qo = jobs / "Warehouse.QO!";
    const fs::path tmpCopy = fs::path(s.ProgramFolder) / "tmp" / "Warehouse.QOR";
    fs::copy_file(example(1), job);
    start(job);
    // The disk holds the project and room for one more file of its size and
    // a little: a write fails once the folder would outgrow that.
    const auto folderBytes = [&] {
        std::uintmax_t n = 0;
        for (const auto& e : fs::directory_iterator(jobs)) n += e.is_regular_file() ? e.file_size() : 0;
        return n;
    };
    const std::uintmax_t room = folderBytes() + fs::file_size(job) + 600;
    std::set<std::string> files = filesIn(jobs);
    files.erase(qo.filename().string());
    // A folder standing where the backup in the program's tmp folder goes
    // makes the backup fail; at the first failed write, or from the start.
    enum class Blocked { Never, AtTheFailure, FromTheStart };
    Blocked blocked = Blocked::Never;
    const auto block = [&] {
        fs::remove_all(tmpCopy);
        fs::create_directories(tmpCopy);
    };
    s.hosts.fileFault = [&](FileStep step, const std::string&, std::size_t) {
        if (step != FileStep::Write || folderBytes() + 512 <= room) return 0;
        if (blocked == Blocked::AtTheFailure) block();
        return ENOSPC;
    };
    const std::string notMade = "Path/File access error: " + test::shownPath(tmpCopy.string()) +
                                " is a folder, not a file";
    struct Case {
        const char* what;
        std::optional<std::string> older; // a backup there before the save
        std::deque<MsgReply> replies;
        bool saved;
        Blocked blocked;
        bool olderKept; // the .QO! afterwards: the older backup, else the version replaced when saved
        bool told;      // the backup not made is said
    } cases[] = {
        {"Retry", std::nullopt, {MsgReply::Retry}, true, Blocked::Never, false, false},
        {"Cancel", std::nullopt, {MsgReply::Cancel}, false, Blocked::Never, false, false},
        {"Retry over an older backup", "an older backup\r\n", {MsgReply::Retry}, true, Blocked::Never, false, false},
        {"Retry, the backup no longer made", std::nullopt, {MsgReply::Retry}, true, Blocked::AtTheFailure, false, true},
        // As large as the project: the room left is too small for the file.
        {"Cancel, the older backup not replaced", std::string(fs::file_size(job), '#'), {MsgReply::Cancel}, false,
         Blocked::FromTheStart, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(qo);
        fs::remove_all(tmpCopy);
        if (c.older) test::writeFile(qo, *c.older);
        blocked = c.blocked;
        if (blocked == Blocked::FromTheStart) block();
        const std::string old = test::readFile(job);
        qor::test::storeAsRead(s, hl::ProjectNumber, std::string("EX-") + c.what);
        s.IntVars[iv::DataChanged] = 1;
        ui.host.clear();
        ui.host.replies = c.replies;
        ui.host.replies.push_back(MsgReply::Cancel); // a second failure ends it
        w().click("Fsav");
        std::vector<std::string> drive, backup;
        for (const auto& m : ui.host.messages) {
            if (m.title == "Drive File Error") drive.push_back(m.text);
            if (m.title == "Backup File") backup.push_back(m.text);
        }
        ASSERT_EQ(drive.size(), 1u);
        EXPECT_EQ(drive[0], "Disk or device is full! \r\nDisk full: " + test::shownPath(job.string()) +
                                " could not be written: the disk is full\r\n");
        EXPECT_EQ(s.IntVars[iv::DataChanged], c.saved ? 0 : 1);
        EXPECT_EQ(fileLines(test::readFile(job))[6], c.saved ? std::string("EX-") + c.what : fileLines(old)[6]);
        if (c.olderKept) EXPECT_EQ(test::readFile(qo), *c.older) << "an older backup, not this save's copy";
        else if (c.saved && !c.told) EXPECT_EQ(test::readFile(qo), old) << "the version replaced";
        else EXPECT_FALSE(fs::exists(qo)) << "the copy of the file as it stayed";
        EXPECT_EQ(backup, c.told ? std::vector<std::string>{job.string() + " is saved, but no backup copy of the "
                                                                           "version it replaced was made:\r\n" +
                                                            notMade}
                                 : std::vector<std::string>{});
        std::set<std::string> now = files;
        if (fs::exists(qo)) now.insert(qo.filename().string());
        EXPECT_EQ(filesIn(jobs), now);
    }
    fs::remove_all(tmpCopy);
    s.hosts.fileFault = nullptr;
}

// File > New whose project data window was cancelled leaves a new project
// waiting for its first pipe. An Open of a file the reader refuses, on every
// road that opens a chosen file, leaves it waiting; the project manager
// stays open for another choice.
TEST_F(OpenRoads, ARefusedOpenKeepsANewProjectWaitingForItsFirstPipe) {
    const fs::path job = jobs / "Warehouse.QOR";
    fs::copy_file(example(1), job);
    const std::string whole = test::readFile(example(2));
    test::writeFile(jobs / "Cut.QOR", whole.substr(0, whole.size() * 7 / 10));
    for (Road road : {Road::OpenCommand, Road::RecentFile, Road::ProjectManager}) {
        SCOPED_TRACE(roadName(road));
        auto p = run({job.string(), "/DEV"});
        ASSERT_NE(p->r.mainWindow, nullptr);
        answering([&] { p->w().click("Fnew"); }, {}); // the project data window cancelled
        ASSERT_EQ(p->s.IntVars[iv::NewProjectPending], 1);
        CancelledSave cancelled;
        p->s.hosts.saveDialog = &cancelled;
        ui.host.clear();
        ui.host.replies = {MsgReply::Yes}; // the new project is not saved first
        std::unique_ptr<QORF35> manager;
        switch (road) {
        case Road::OpenCommand:
            answering([&] { p->w().click("Fopen"); }, {typed("Cut.QOR")});
            break;
        case Road::RecentFile:
            p->w().mruList().AddEntry((jobs / "Cut.QOR").string());
            p->w().mruMenu(1)->trigger();
            break;
        default:
            manager = openInManager(*p, jobs / "Cut.QOR");
            EXPECT_TRUE(manager->isVisible());
        }
        ASSERT_FALSE(ui.host.messages.empty());
        EXPECT_EQ(ui.host.messages.back().title, "Disk File Error");
        EXPECT_EQ(p->s.IntVars[iv::NewProjectPending], 1);
        EXPECT_EQ(p->s.sd[sdv::ProjectFilePath], "[Untitled]");
        manager.reset();
    }
}

// A project that cannot be read is reported naming the file and the true
// cause: one this user may not read, a link to a file that is not there, a
// loop of links, a name in its path longer than the system takes (named with
// its own length), a path longer than the system takes.
TEST_F(OpenRoads, AnUnreadableProjectIsReportedWithItsFileAndCause) {
    const fs::path job = jobs / "Warehouse.QOR";
    fs::copy_file(example(1), job);
    const fs::path locked = jobs / "Locked.QOR", dangling = jobs / "Dangling.QOR", loop = jobs / "LoopA.QOR";
    fs::copy_file(example(2), locked);
    fs::create_symlink(jobs / "Gone.QOR", dangling);
    fs::create_symlink(jobs / "LoopB.QOR", loop);
    fs::create_symlink(loop, jobs / "LoopB.QOR");
    std::string longPath = jobs.string();
    while (longPath.size() <= 4200) longPath += "/folder/..";
    longPath += "/Warehouse.QOR";
    // One name too long among legal ones: the message gives that name's length.
    fs::create_directories(jobs / std::string(250, 'L'));
    const std::string longName = (jobs / std::string(250, 'L') / std::string(300, 'F') / "Warehouse.QOR").string();
    struct Case {
        const char* what;
        Road road;
        std::string file;
        std::string text;
    } cases[] = {
        {"may not be read", Road::RecentFile, locked.string(),
         "Permission denied: " + test::shownPath(locked.string()) + " may not be read with this user's permissions"},
        {"link to nothing", Road::CommandLine, dangling.string(),
         "File not found: " + test::shownPath(dangling.string()) + " is a link to a file that is not there"},
        {"loop of links", Road::CommandLine, loop.string(),
         "Bad file name or number: " + test::shownPath(loop.string()) +
             " cannot be reached: the links in its path lead round in a loop"},
        {"name too long", Road::CommandLine, longName,
         "Bad file name or number: " + test::shownPath(longName) +
             " cannot be reached: a name in its path is 300 bytes long; the system takes names of at most 255 bytes"},
        {"path too long", Road::CommandLine, longPath,
         "Bad file name or number: " + test::shownPath(longPath) +
             " has a path of " + std::to_string(longPath.size()) +
             " bytes; the system takes paths shorter than 4096 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seen before;
        // As root every file can be read: the refusal is the system's answer
        // to the opening.
        auto p = openOn(c.road, c.file, job, before, [&](Program& q) {
            q.s.hosts.fileFault = [&](FileStep step, const std::string& path, std::size_t) {
                return step == FileStep::Open && path == locked.string() ? EACCES : 0;
            };
        });
        ASSERT_NE(p->r.mainWindow, nullptr);
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].title, "Disk File Error");
        EXPECT_EQ(ui.host.messages[0].text, c.text);
        EXPECT_EQ(seen(*p), before);
    }
}

namespace {
// Runs in another current folder while it lives.
struct InFolder {
    fs::path was = fs::current_path();
    explicit InFolder(const fs::path& f) { fs::current_path(f); }
    ~InFolder() { fs::current_path(was); }
};
} // namespace

// What a save killed half-way left beside a project (".NAME.saving-" and six
// characters) goes when the program starts on that project: named as it
// lies in the current folder, and also when the file is then refused. A
// fresh one, maybe of a save still running, stays.
TEST_F(OpenRoads, StartingOnAProjectClearsWhatAKilledSaveLeftBesideIt) {
    const std::string whole = test::readFile(example(2));
    struct Case {
        const char* what;
        fs::path folder;
        std::string argument; // the project as named on the command line
        bool opens;
    } cases[] = {
        {"named in the current folder", jobs / "Here", "Warehouse.QOR", true},
        {"refused", jobs / "Cut", (jobs / "Cut" / "Warehouse.QOR").string(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(c.folder);
        const fs::path project = c.folder / "Warehouse.QOR";
        test::writeFile(project, c.opens ? whole : whole.substr(0, whole.size() * 7 / 10));
        const fs::path left = c.folder / ".Warehouse.bmp.saving-Ab12Cd", running = c.folder / ".Other.QOR.saving-Ef34Gh";
        test::writeFile(left, std::string(4096, 'x'));
        fs::last_write_time(left, fs::file_time_type::clock::now() - std::chrono::hours(2));
        test::writeFile(running, "a save in progress");
        InFolder here(c.folder);
        ui.host.clear();
        auto p = run({c.argument, "/DEV"});
        ASSERT_NE(p->r.mainWindow, nullptr);
        EXPECT_EQ(p->r.projectOpened, c.opens);
        EXPECT_FALSE(fs::exists(left));
        EXPECT_TRUE(fs::exists(running));
    }
}

// A project whose name is as long as the system takes (250 and 255 bytes,
// letters of two bytes among them) opens, saves and opens again with its
// backups beside it: the save's temporary name is cut to fit, never inside
// a letter. What a killed save of such a project left goes at the next save;
// a long file of the user's that only looks like it stays. A backup whose
// own name would be too long ("NAME.Q" of 255 bytes gives "NAME.bak" of 257)
// is not made, and that is said once a run; the project is still saved.
TEST_F(OpenRoads, AProjectWithTheLongestNameSavesAndOpensAgain) {
    const auto named = [](std::size_t bytes, const std::string& extension) {
        std::string stem = "B3 "; // the cut of a temporary name falls inside the "\xC3\xBC"
        while (stem.size() + extension.size() < bytes) stem += "Lagerhalle S\xC3\xBC" "d ";
        stem.resize(bytes - extension.size());
        if ((static_cast<unsigned char>(stem.back()) & 0xE0) == 0xC0) stem.back() = 'x'; // no half letter
        return stem + extension;
    };
    const auto there = [](const fs::path& f) { // a name too long is not there
        std::error_code ec;
        return fs::exists(f, ec);
    };
    struct Case {
        const char* what;
        std::string name;
        bool backupsFit;
    } cases[] = {
        {"250 bytes", named(250, ".QOR"), true},
        {"255 bytes", named(255, ".QOR"), true},
        {"255 bytes, backups too long", named(255, ".Q"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.name.size(), c.what[2] == '0' ? 250u : 255u);
        const fs::path job = jobs / c.name;
        const std::string stem = c.name.substr(0, c.name.rfind('.') + 1);
        const fs::path bak = jobs / (stem + "bak"), qo = jobs / (stem + "QO!");
        fs::copy_file(example(1), job);
        ui.host.clear();
        auto p = run({job.string(), "/DEV"});
        ASSERT_NE(p->r.mainWindow, nullptr);
        ASSERT_TRUE(p->r.projectOpened);
        Session& q = p->s;
        const auto backupSaid = [&](const std::string& extension) {
            int n = 0;
            for (const auto& m : ui.host.messages)
                n += m.text == "No backup copy was made beside " + job.string() + ": its name with the extension " +
                                   extension + " would be 257 bytes long; the system takes names of at most 255 "
                                   "bytes. The backup copy is kept in " + (prog.path() / "tmp" / c.name).string() + ".";
            return n;
        };
        EXPECT_EQ(backupSaid("bak"), c.backupsFit ? 0 : 1);
        EXPECT_EQ(ui.host.messages.size(), c.backupsFit ? 0u : 1u);
        EXPECT_EQ(there(bak), c.backupsFit);

        std::string temporary;
        q.hosts.fileFault = [&](FileStep step, const std::string& path, std::size_t) {
            if (step == FileStep::Rename && path == job.string())
                for (const auto& e : fs::directory_iterator(jobs))
                    if (e.path().filename().string().rfind(".B3 ", 0) == 0) temporary = e.path().filename().string();
            return 0;
        };
        for (int save = 1; save <= 2; ++save) {
            qor::test::storeAsRead(q, hl::ProjectNumber, "EX-00" + std::to_string(save));
            q.IntVars[iv::DataChanged] = 1;
            ui.host.clear();
            p->w().click("Fsav");
            EXPECT_EQ(ui.host.messages.size(), !c.backupsFit && save == 1 ? 1u : 0u);
            EXPECT_EQ(backupSaid("QO!"), !c.backupsFit && save == 1 ? 1 : 0);
            EXPECT_EQ(q.IntVars[iv::DataChanged], 0);
            EXPECT_EQ(fileLines(test::readFile(job))[6], "EX-00" + std::to_string(save));
        }
        EXPECT_EQ(there(qo), c.backupsFit);
        q.hosts.fileFault = nullptr;
        ASSERT_FALSE(temporary.empty());
        EXPECT_EQ(temporary.size(), 254u); // not 255: the letter of two bytes is not split
        EXPECT_EQ(QString::fromUtf8(temporary.data(), qsizetype(temporary.size())).toUtf8().toStdString(), temporary);
        EXPECT_TRUE(isOurTemporaryName(temporary)) << temporary;

        // A save killed half-way: its temporary, and a look-alike of the user's.
        const fs::path left = jobs / temporary, mine = jobs / (temporary.substr(0, 230) + ".saving-notes");
        for (const fs::path& f : {left, mine}) {
            test::writeFile(f, "half");
            fs::last_write_time(f, fs::file_time_type::clock::now() - std::chrono::hours(2));
        }
        q.IntVars[iv::DataChanged] = 1;
        p->w().click("Fsav");
        EXPECT_FALSE(fs::exists(left));
        EXPECT_TRUE(fs::exists(mine));

        ui.host.clear();
        // The name put into the dialog's name box whole: keys give ASCII only.
        answering([&] { p->w().click("Fopen"); }, {[&](QWidget& m) {
                      auto* edit = m.findChild<QLineEdit*>("fileNameEdit");
                      ASSERT_NE(edit, nullptr);
                      edit->setText(QString::fromStdString(c.name));
                      QTest::keyClick(edit, Qt::Key_Return);
                      if (m.isVisible()) qobject_cast<QDialog*>(&m)->reject();
                  }});
        EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
        EXPECT_EQ(q.sd[sdv::ProjectFilePath], job.string());
        EXPECT_EQ(q.ProjectLines[hl::ProjectNumber], "EX-002");
        EXPECT_EQ(q.IntVars[iv::CalcState], 2);
        if (c.backupsFit) {
            EXPECT_EQ(test::readFile(bak), test::readFile(job));
            EXPECT_EQ(fs::file_size(qo), fs::file_size(job));
        }
        p.reset();
        fs::remove_all(jobs);
        fs::create_directories(jobs);
    }
}

namespace {
// HOME for as long as it lives.
struct HomeAt {
    std::string was = std::getenv("HOME") ? std::getenv("HOME") : "";
    explicit HomeAt(const fs::path& home) { setenv("HOME", home.c_str(), 1); }
    ~HomeAt() { setenv("HOME", was.c_str(), 1); }
};
} // namespace

// A write that fails names its file or folder and the true cause, on the
// roads the designer takes: Save As into a folder that takes no new file,
// Save of a project that has become a loop of links, Calculate and the
// calculations summary with ~/.config a file where the folder should be
// (its report folder cannot be made: said once a run, not at every export).
TEST_F(OpenRoads, AFailedWriteNamesItsFileAndTheTrueCause) {
    const fs::path job = jobs / "Warehouse.QOR", locked = jobs / "Locked", copy = locked / "Copy.QOR";
    const fs::path loopA = jobs / "LoopA.QOR";
    test::TempDir home;
    test::writeFile(home.path() / ".config", "not a folder");
    const std::string rpt = (home.path() / ".config" / "QOR" / "rpt").string();
    const std::string readOnly = "File or path error occurred it might be\r\nthat the file is read only!  \r\n";
    struct Case {
        const char* what;
        fs::path project;
        std::function<void(Program&)> arrange, command;
        std::string text;
        int saidOfTwo; // how often two runs of the command say it
    } cases[] = {
        {"Save As into a read-only folder", job,
         [&](Program& p) {
             fs::create_directories(locked);
             p.w().saveFileDialog = [&](const SaveDialogSettings&) { return copy.string(); };
             p.s.hosts.fileFault = [&](FileStep step, const std::string& path, std::size_t) {
                 return step == FileStep::CreateTemp && path == copy.string() ? EACCES : 0;
             };
         },
         [&](Program& p) {
             ui.host.replies = {MsgReply::Cancel};
             p.s.IntVars[iv::DataChanged] = 1;
             p.w().click("Fsave");
         },
         readOnly + "Path/File access error: " + test::shownPath(copy.string()) + " cannot be written: the folder " + locked.string() +
             " cannot be written\r\n",
         2},
        {"Save of a project become a loop of links", loopA,
         [&](Program&) {
             fs::remove(loopA);
             fs::create_symlink(jobs / "LoopB.QOR", loopA);
             fs::create_symlink(loopA, jobs / "LoopB.QOR");
         },
         [&](Program& p) {
             ui.host.replies = {MsgReply::Cancel};
             p.s.IntVars[iv::DataChanged] = 1;
             p.w().click("Fsav");
         },
         "Bad file name or number: " + test::shownPath(loopA.string()) +
             " cannot be reached: the links in its path lead round in a loop",
         2},
        {"Calculate and its summary with ~/.config a file", job,
         [&](Program&) {},
         [&](Program& p) {
             test::ScriptedModalHost modal;
             modal.attach(p.s);
             modal.otherwise = [](QDialog& d) {
                 if (auto* ok = d.findChild<QPushButton*>("cmbOK")) ok->click();
                 else d.reject();
             };
             p.w().click("Ccall");
             p.w().click("Dcalc");
             for (QWidget* top : QApplication::topLevelWidgets())
                 if (top->objectName() == "frmCalcSummary") top->close();
         },
         "Path not found: the report folder " + rpt + " cannot be made: " + (home.path() / ".config").string() +
             " is a file, not a folder; the report files are not written\nin QOR.ReportFileExport.exportReportData "
             "at line 2",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::copy_file(example(1), c.project, fs::copy_options::overwrite_existing);
        std::optional<HomeAt> atHome;
        if (c.text.find(rpt) != std::string::npos) {
            atHome.emplace(home.path());
            unsetenv("XDG_CONFIG_HOME");
        }
        auto p = run({c.project.string(), "/DEV"});
        ASSERT_NE(p->r.mainWindow, nullptr);
        c.arrange(*p);
        ui.host.clear();
        c.command(*p);
        c.command(*p);
        int said = 0;
        std::string all;
        for (const auto& m : ui.host.messages) {
            said += m.text.find(c.text) != std::string::npos;
            all += m.text + "\n----\n";
        }
        EXPECT_EQ(said, c.saidOfTwo) << all;
        p->s.hosts.fileFault = nullptr;
        p.reset();
        setenv("XDG_CONFIG_HOME", config.str().c_str(), 1);
    }
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_TRUE(fs::is_symlink(loopA));
}

// A project named on the command line without its folder, as when the
// program is started in the project's folder: the project opens from there
// and its folder becomes the project folder, for this run and in qor.ini,
// as when the whole path is given.
TEST_F(OpenRoads, AProjectNamedWithoutItsFolderKeepsItsFolder) {
    const fs::path here = jobs / "Here", project = here / "Warehouse.QOR";
    fs::create_directories(here);
    fs::copy_file(example(1), project);
    std::string folder, iniFolder;
    {
        auto whole = run({project.string(), "/DEV"});
        ASSERT_TRUE(whole->r.projectOpened);
        folder = whole->s.ProjectFolder;
        iniFolder = GetIniSetting(whole->s, "FileLocation", "ProjFolder", "");
        ASSERT_EQ(fs::path(folder).lexically_normal(), fs::path(here.string() + "/").lexically_normal());
    }
    for (const std::string argument : {"Warehouse.QOR", "./Warehouse.QOR", "\"Warehouse.QOR\""}) {
        SCOPED_TRACE(argument);
        // The project folder is another one before the start.
        SaveIniSetting(run({"/DEV"})->s, "FileLocation", "ProjFolder", (jobs / "Other").string());
        InFolder in(here);
        ui.host.clear();
        auto p = run({argument, "/DEV"});
        ASSERT_TRUE(p->r.projectOpened);
        EXPECT_TRUE(ui.host.messages.empty());
        // Named as the system names the working folder, which may differ
        // from the temporary folder's own name (one reached through a link
        // or a descriptor): the same folder.
        const fs::path started = fs::current_path();
        EXPECT_EQ(p->s.sd[sdv::ProjectFilePath], (started / "Warehouse.QOR").string());
        EXPECT_TRUE(fs::equivalent(p->s.sd[sdv::ProjectFilePath], project));
        EXPECT_EQ(fs::path(p->s.ProjectFolder).lexically_normal(), fs::path(started.string() + "/").lexically_normal());
        EXPECT_TRUE(fs::equivalent(p->s.ProjectFolder, folder));
        // The stored folder is the project's, read back as an INI read gives
        // it: cut to its longest value where the path is longer.
        const std::string ini = GetIniSetting(p->s, "FileLocation", "ProjFolder", "");
        EXPECT_EQ(ini, p->s.ProjectFolder.substr(0, IniValueMaxRead));
        if (ini.size() < IniValueMaxRead && iniFolder.size() < IniValueMaxRead) {
            EXPECT_TRUE(fs::equivalent(ini, iniFolder));
        }
    }
}
