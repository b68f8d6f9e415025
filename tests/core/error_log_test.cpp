/*
 * Tests the error report and the two logs. errorReportText and trapStep build and show the "in
 * QOR.<module>.<procedure> at line N" text. WriteErrorLog appends CR LF-ended, time-stamped
 * entries to QOR_error.log in the session's program folder, and WriteTraceLog appends to
 * ErrorLog.log. Each log test attaches a WitnessedSession to a ScopedProgramFolder before writing,
 * and a fresh session counts as a new run that adds its own session line. The helpers below split
 * a log at CR LF and match each line against date and time patterns; the last tests cover system
 * names and moving files to the recycle bin.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "core/error_log.h"
#include "platform/errors.h"
#include "program_folder_env.h"
#include "core/session.h"
#include "support/scripted_uihost.h"
#include "support/witnessed_session.h"

using namespace qor;

namespace {

// Returns the pieces before each CR LF, so "a\r\nb\r\n" gives {"a", "b"} and start ends at 6, the
// text's size. A last line without its CR LF is not returned, and the EXPECT below then fails.
std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t p = text.find("\r\n", start);
        if (p == std::string::npos) break;
        lines.push_back(text.substr(start, p - start));
        start = p + 2;
    }
    EXPECT_EQ(start, text.size()) << "text after the last CR LF";
    return lines;
}

// Two digits, two digits and a four-digit year; which of the first two is the day is not checked.
const std::string Date = R"(\d\d/\d\d/\d{4})";
const std::string Time = R"(\d\d:\d\d:\d\d)";
// The exact line written once per run. It holds dots, so patterns take it through esc.
const std::string SessionLine = "New session.....................................................";

// regex_match must match the whole line, not only a part of it.
bool matches(const std::string& line, const std::string& pattern) { return std::regex_match(line, std::regex(pattern)); }

// Puts a backslash before each regex metacharacter ($& is the whole match), so "a.b" becomes
// "a\.b" and literal text can sit inside a pattern.
std::string esc(const std::string& s) { return std::regex_replace(s, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)"); }

} // namespace

TEST(ErrorReport, TextOfEveryTrap) {
    EXPECT_EQ(errorReportText("Division by zero", "Startup", "StartUpfrm", 12),
              "Division by zero\nin QOR.Startup.StartUpfrm at line 12");
}

TEST(ErrorReport, TrapStepShowsTheReportAndCarriesOn) {
    qor::test::WitnessedSession s;
    test::ScopedScriptedUi ui(s);
    int after = 0;
    // A step that throws shows its report and returns false; the next step still runs and returns
    // true.
    EXPECT_FALSE(trapStep(s, "frmStartUp", "Form_Load", 7, [] { throw QorError(53, "QOR", "File not found"); }));
    EXPECT_TRUE(trapStep(s, "frmStartUp", "Form_Load", 8, [&] { after = 1; }));
    EXPECT_EQ(after, 1);
    // Only the failing step raised a box, and that box has the OK button alone.
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, "File not found\nin QOR.frmStartUp.Form_Load at line 7");
    EXPECT_EQ(ui.host.messages[0].buttons, MsgButtons::OK);
}

TEST(ErrorLog, FirstEntryOfANewLogHasHeaderSessionAndEntry) {
    test::ScopedProgramFolder folder;
    qor::test::WitnessedSession s;
    folder.attach(s);
    WriteErrorLog(s, "Overflow", "QOR.Module3.savePrjDataToZIP", 3);
    const auto lines = crlfLines(test::readFile(folder.dir / "QOR_error.log"));
    // A new log holds three header lines (creation stamp, folder, version), then the session line,
    // then the entry.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(matches(lines[0], "QOR Error log created on: " + Date + " at " + Time)) << lines[0];
    EXPECT_EQ(lines[1], "QOR path: " + folder.dir.str());
    EXPECT_EQ(lines[2], "QOR version: 1.0.0 : 19");
    EXPECT_TRUE(matches(lines[3], Date + " - " + Time + ", " + esc(SessionLine))) << lines[3];
    // The line number follows "/ " with a space in the sign's place, so 3 gives "/  3".
    EXPECT_TRUE(matches(lines[4], Date + " - " + Time + ", Overflow --- in QOR\\.Module3\\.savePrjDataToZIP /  3"))
        << lines[4];
}

TEST(ErrorLog, OneSessionLinePerRun) {
    test::ScopedProgramFolder folder;
    qor::test::WitnessedSession s;
    folder.attach(s);
    WriteErrorLog(s, "first", "p1", 1);
    WriteErrorLog(s, "second", "p2", 2);
    auto lines = crlfLines(test::readFile(folder.dir / "QOR_error.log"));
    // Two entries in one run: 3 header lines + 1 session line + 2 entries = 6 lines.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_TRUE(matches(lines[5], Date + " - " + Time + ", second --- in p2 /  2")) << lines[5];

    qor::test::WitnessedSession next; // the next run
    folder.attach(next);
    WriteErrorLog(next, "third", "p3", 3);
    lines = crlfLines(test::readFile(folder.dir / "QOR_error.log"));
    // The new run appends its own session line (index 6) and its entry (index 7) to the existing
    // file, but no second header.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_TRUE(matches(lines[6], Date + " - " + Time + ", " + esc(SessionLine)));
    int headers = 0;
    // rfind with position 0 tests whether the line starts with the text.
    for (const auto& l : lines) headers += l.rfind("QOR Error log created on: ", 0) == 0;
    EXPECT_EQ(headers, 1);
}

// Two sessions in one process, each with its own program folder: each log
// gets its own header, session line and entries, nothing of the other's.
TEST(ErrorLog, EachSessionLogsInItsOwnProgramFolder) {
    test::ScopedProgramFolder one, two;
    qor::test::WitnessedSession a, b;
    one.attach(a);
    two.attach(b);
    WriteErrorLog(a, "from a", "pa", 1);
    WriteErrorLog(b, "from b", "pb", 2);
    WriteErrorLog(a, "again a", "pa", 3);
    const auto la = crlfLines(test::readFile(one.dir / "QOR_error.log"));
    const auto lb = crlfLines(test::readFile(two.dir / "QOR_error.log"));
    // Log a holds 3 header lines, a session line and two entries; log b holds one entry and so has
    // 5 lines.
    ASSERT_EQ(la.size(), 6u);
    ASSERT_EQ(lb.size(), 5u);
    EXPECT_EQ(la[1], "QOR path: " + one.dir.str());
    EXPECT_EQ(lb[1], "QOR path: " + two.dir.str());
    EXPECT_TRUE(matches(lb[3], Date + " - " + Time + ", " + esc(SessionLine))) << lb[3];
    EXPECT_TRUE(matches(lb[4], Date + " - " + Time + ", from b --- in pb /  2")) << lb[4];
    EXPECT_TRUE(matches(la[5], Date + " - " + Time + ", again a --- in pa /  3")) << la[5];
}

TEST(ErrorLog, EntryForms) {
    test::ScopedProgramFolder folder;
    qor::test::WitnessedSession s;
    folder.attach(s);
    WriteErrorLog(s, "Readin QORLAST", "ReadInQORLast", 0);
    // A negative line number takes the sign's place: -5 gives "/ -5".
    WriteErrorLog(s, "bad", "QOR.Helper.UnloadAllForms", -5);
    WriteErrorLog(s, "short one", "ignored", 9, nullptr, true);
    // One entry a line, whatever line breaks its text holds (a file name with
    // a line break, a message of two lines): each is shown as "⏎".
    WriteErrorLog(s, "File: /jobs/two\nlines.QOR", "", 0);
    WriteErrorLog(s, "Disk full:\r\nno room", "QOR.Module3\rclosedown", 6);
    WriteErrorLog(s, "short\n\none", "", 0, nullptr, true);
    WriteTraceLog(s, "Open /jobs/two\nlines.QOR");
    const auto lines = crlfLines(test::readFile(folder.dir / "QOR_error.log"));
    // 4 leading lines + 6 entries = 10. An entry whose text holds CR, LF or CR LF still takes
    // exactly one line.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_TRUE(matches(lines[4], Date + " - " + Time + ", Readin QORLAST --- in ReadInQORLast /  0")) << lines[4];
    EXPECT_TRUE(matches(lines[5], Date + " - " + Time + ", bad --- in QOR\\.Helper\\.UnloadAllForms / -5"))
        << lines[5];
    EXPECT_TRUE(matches(lines[6], Date + " - " + Time + ", short one")) << lines[6];
    EXPECT_TRUE(matches(lines[7], Date + " - " + Time + ", File: /jobs/two\xE2\x8F\x8Elines\\.QOR --- in  /  0")) << lines[7];
    EXPECT_TRUE(matches(lines[8], Date + " - " + Time + ", Disk full:\xE2\x8F\x8Eno room --- in QOR\\.Module3\xE2\x8F\x8E"
                                  "closedown /  6"))
        << lines[8];
    EXPECT_TRUE(matches(lines[9], Date + " - " + Time + ", short\xE2\x8F\x8E\xE2\x8F\x8Eone")) << lines[9];
    // The trace log gets the same replacement: a session line, then one entry.
    const auto trace = crlfLines(test::readFile(folder.dir / "ErrorLog.log"));
    ASSERT_EQ(trace.size(), 2u);
    // find is used here because the trace line's prefix is covered by the TraceLog tests.
    EXPECT_NE(trace[1].find("Open /jobs/two\xE2\x8F\x8Elines.QOR"), std::string::npos) << trace[1];
}

namespace {
// Reads the log at the moment the box appears.
class LogReadingHost final : public UiHost {
public:
    // The log file to read when a box is shown.
    std::filesystem::path log;
    std::string logAtBox;
    MessageRequest request;
    int boxes = 0;
    // Counts the boxes, keeps the last request and reads the log at that moment, so the test can
    // tell whether the entry was written before the message appeared.
    MsgReply messageBox(const MessageRequest& r) override {
        ++boxes;
        request = r;
        logAtBox = test::readFile(log);
        return MsgReply::OK;
    }
    // The test needs none of these calls, so each one does nothing.
    std::optional<std::string> inputBox(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    void yield() override {}
    void setBusy(bool) override {}
};
} // namespace

TEST(ErrorLog, ShownErrorNamesTheRealLogAfterTheEntryIsWritten) {
    test::ScopedProgramFolder folder;
    qor::test::WitnessedSession s;
    folder.attach(s);
    LogReadingHost host;
    host.log = folder.dir / "QOR_error.log";
    // Passing the host shows the error through it in addition to logging it.
    WriteErrorLog(s, "Path not found", "QOR.Open_Save.countHeads", 4, &host);
    ASSERT_EQ(host.boxes, 1);
    // The log already held the entry when the box appeared.
    EXPECT_NE(host.logAtBox.find("Path not found --- in QOR.Open_Save.countHeads /  4"), std::string::npos);
    EXPECT_EQ(host.request.title, "Morvex - QOR");
    EXPECT_EQ(host.request.icon, MsgIcon::Critical);
    EXPECT_EQ(host.request.buttons, MsgButtons::OK);
    // The message names the log by its full path inside the program folder.
    EXPECT_EQ(host.request.text, "Error: Path not found\n\nThe error happened in component 'QOR.Open_Save.countHeads' "
                                 "at line 4 and was logged (if configured so) to the '" +
                                     (folder.dir / "QOR_error.log").string() + "' file.");
}

TEST(ErrorLog, UnwritableLogLosesTheEntrySilently) {
    test::ScopedProgramFolder folder;
    qor::test::WitnessedSession s;
    folder.attach(s);
    // Points the log into two folder levels that do not exist, so the file cannot be opened.
    s.ProgramFolder = (folder.dir / "missing" / "deeper").string();
    test::ScopedScriptedUi ui;
    // Without a host the lost entry raises neither an exception nor a box.
    EXPECT_NO_THROW(WriteErrorLog(s, "lost", "p", 1));
    EXPECT_TRUE(ui.host.messages.empty());
    // With a host the message is still shown even though the log could not be written.
    EXPECT_NO_THROW(WriteErrorLog(s, "shown anyway", "p", 2, &ui.host));
    EXPECT_EQ(ui.host.messages.size(), 1u);
    // Writing the log does not create the missing folders.
    EXPECT_FALSE(std::filesystem::exists(folder.dir / "missing"));
}

TEST(ErrorLog, ExistingLogInOtherCapitalsIsAppendedTo) {
    test::ScopedProgramFolder folder;
    qor::test::WitnessedSession s;
    folder.attach(s);
    // The log is found whatever the capitals of its name, so the entry goes into this file and no
    // second file is made.
    test::writeFile(folder.dir / "qor_ERROR.log", "old\r\n");
    WriteErrorLog(s, "e", "p", 1);
    EXPECT_FALSE(std::filesystem::exists(folder.dir / "QOR_error.log"));
    const auto lines = crlfLines(test::readFile(folder.dir / "qor_ERROR.log"));
    // The old line, then the session line, then the entry.
    ASSERT_EQ(lines.size(), 3u); // no header for an existing file
    EXPECT_EQ(lines[0], "old");
}

TEST(TraceLog, PrefixAndSessionLine) {
    test::ScopedProgramFolder folder;
    qor::test::WitnessedSession s;
    folder.attach(s);
    WriteTraceLog(s, "Error in PipeDraw 5");
    WriteTraceLog(s, "Error in PipeDraw 6");
    const auto lines = crlfLines(test::readFile(folder.dir / "ErrorLog.log"));
    ASSERT_EQ(lines.size(), 3u);
    // Trace lines separate the stamp with " --- " where the error log uses ", ".
    EXPECT_TRUE(matches(lines[0], Date + " - " + Time + " --- " + esc(SessionLine))) << lines[0];
    EXPECT_TRUE(matches(lines[1], Date + " - " + Time + " --- Error in PipeDraw 5")) << lines[1];
}

TEST(TraceLog, BareWritesTheTextAloneAndABareSessionLine) {
    test::ScopedProgramFolder folder;
    qor::test::WitnessedSession s;
    folder.attach(s);
    WriteTraceLog(s, "plain", true);
    WriteTraceLog(s, "again", true);
    // In bare mode no stamp is written, on the session line or on the entries.
    EXPECT_EQ(test::readFile(folder.dir / "ErrorLog.log"), SessionLine + "\r\nplain\r\nagain\r\n");
}

TEST(SystemNames, LoginAndMachineNames) {
    EXPECT_FALSE(GetMachineName().empty());
    // Only bounds are checked, because the names depend on the machine that runs the test.
    EXPECT_LT(GetLoginName().size(), 80u);
}

TEST(RecycleBin, MovesTheFileToTheTrash) {
    // The trash lives under the scoped data home, so the test keeps away from the user's own
    // trash.
    test::ScopedDataHome data;
    test::TempDir dir;
    test::writeFile(dir / "old.qor", "x");
    qor::test::WitnessedSession s;
    // The name given in capitals still finds "old.qor", as the file lookups here ignore letter
    // case.
    EXPECT_TRUE(DeleteToRecycleBin(s, (dir / "OLD.QOR").string(), 0, 0));
    EXPECT_FALSE(std::filesystem::exists(dir / "old.qor"));
    // Returns false once the file is already gone.
    EXPECT_FALSE(DeleteToRecycleBin(s, (dir / "old.qor").string(), 0, 0)); // gone already
}

TEST(RecycleBin, ConfirmationRefusedKeepsTheFile) {
    test::ScopedDataHome data;
    test::TempDir dir;
    test::writeFile(dir / "keep.qor", "x");
    qor::test::WitnessedSession s;
    test::ScopedScriptedUi ui(s);
    ui.host.replies = {MsgReply::No};
    // The last argument 1 asks for confirmation in a Yes/No box; the scripted reply No keeps the
    // file and makes the call return false.
    EXPECT_FALSE(DeleteToRecycleBin(s, (dir / "keep.qor").string(), 0, 1));
    EXPECT_TRUE(std::filesystem::exists(dir / "keep.qor"));
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].buttons, MsgButtons::YesNo);
}
