// The user's head-code library made at the start from the last-state file's
// records: written only where File > New reads it back as those records.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/head_code_record.h"
#include "core/last_state.h"
#include "core/startup_defaults.h"
#include "platform/file_read.h"
#include "platform/file_write.h"
#include "platform/text.h"
#include "platform/text_encoding.h"
#include "projectfiles/new_project.h"
#include "projectfiles/project_reader.h"
#include "projectfiles_support.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "support/witnessed_session.h"

using namespace qor;

namespace {

struct UserLibrary : ::testing::Test {
    test::TempDir prog, config;
    test::ScopedScriptedUi ui;
    test::WitnessedSession s;
    test::ScopedApp app{s};
    void SetUp() override {
        ui.attach(s);
        s.ProgramFolder = prog.str();
        s.LibraryFolder = (prog / "Library").string();
        setenv("XDG_CONFIG_HOME", config.str().c_str(), 1);
    }
    std::filesystem::path library() const { return prog / "Library" / "user.hcl"; }
    // The start as the program makes it: the last-state file holding `heads`
    // after its kept lines, then the library where the file was taken.
    void start(const std::string& heads) {
        std::string t = "a,b,10:00,\r\n/jobs/last.qor\r\n01/02/2026\r\n7\r\n";
        for (int i = 0; i < 23; ++i) t += "kept" + std::to_string(i) + "\r\n";
        test::writeFile(prog / "qorlast.txt", t + heads);
        StartUpfrm(s);
        if (ReadInQORLast(s)) makeUserLibrary(s);
    }
};

} // namespace

// The records as the table holds them, whatever the blanks after "HEAD",
// with a reference cut to what a project keeps and letters beyond
// Windows-1252; File > New then takes each record
// with the figures the table has.
TEST_F(UserLibrary, IsMadeFromTheRecordsAsTheTableHoldsThem) {
    const struct {
        const char* heads;
        const char* made;
    } cases[] = {
        {"HEAD 01 15.0  80.00   0.50 STD1\r\nHEAD 02 20.0 115.00   0.35 STD2\r\n",
         "01 15.0  80.00   0.50 STD1\r\n02 20.0 115.00   0.35 STD2\r\n"},
        {"HEAD        01 15.0  80.00   0.50 STD1\r\nHEAD\t02 20.0 115.00   0.35 STD2\r\n",
         "01 15.0  80.00   0.50 STD1\r\n02 20.0 115.00   0.35 STD2\r\n"},
        {"HEAD 01 10.0 80.0000  0.50 old record\r\n", "01 10.0 80.0000  0.50 old reco\r\n"},
        // Letters beyond Windows-1252's, as an editor on Linux saves them.
        {"HEAD 01 15.0  80.00   0.50 D\xC3\xBC \xC4\xB0\xC4\xB1\r\n", "01 15.0  80.00   0.50 D\xC3\xBC \xC4\xB0\xC4\xB1\r\n"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heads);
        std::filesystem::remove_all(prog / "Library");
        ui.host.allowUnscripted = true; // the cut reference is told
        start(c.heads);
        ui.host.allowUnscripted = false;
        for (const auto& m : ui.host.messages)
            EXPECT_EQ(m.title, HeadCodeReferenceCuts::Title) << m.text;
        ui.host.clear();
        ASSERT_TRUE(std::filesystem::is_regular_file(library()));
        EXPECT_EQ(test::readFile(library()), c.made);
        // File > New takes each record with the figures the start took.
        const int count = s.IntVars[iv::HeadCodeCount];
        const auto took = s.HeadCodeTable;
        ui.host.allowUnscripted = true; // an empty library gives one head, and says so
        ASSERT_TRUE(newProject(s));
        ui.host.allowUnscripted = false;
        if (count == 0) continue;
        ASSERT_EQ(s.IntVars[iv::HeadCodeCount], count);
        for (int code = 1; code <= count; ++code)
            EXPECT_EQ(headCodeFiguresDiffer(took[size_t(code)], code, s.HeadCodeTable[size_t(code)], code), "")
                << s.HeadCodeTable[size_t(code)];
    }
}

// Records the last-state file gives that File > New would read otherwise:
// a blank one (the library would skip its line, and every record after it
// land on the code before its own), one whose code is written in another
// width (its figures read in other columns), one whose figure is no number,
// one whose code takes two columns as the start reads it and one as File >
// New reads the library.
// No library is made; one message names it, the last-state file and why.
TEST_F(UserLibrary, IsNotMadeWhereFileNewWouldReadItOtherwise) {
    const struct {
        const char* heads;
        const char* why;
    } cases[] = {
        {"HEAD 01 15.0  80.00   0.50 STD1\r\nHEAD\r\nHEAD 03 20.0 115.00   0.35 STD2\r\n",
         "head code 2's record is blank, and File > New would take the next record in its place"},
        {"HEAD 01 15.0  80.00   0.50 STD1\r\nHEAD    \r\n",
         "head code 2's record is blank, and File > New would take the next record in its place"},
        {"HEAD 5  15.0  80.00   0.50\r\n", "it begins with \"5\", where a head-code record begins with its code in 2 digits"},
        // The old layout's blank would not make it read either.
        {"HEAD 01 12345678901234.5 old\r\n", "its minimum pressure (columns 16 to 21) reads \"34.5 o\", which is no number"},
        {"HEAD 01 10.0 80.0000  0.500 old\r\n", "cut from \"0.500\""},
        {"HEAD 01 1x.0  80.00   0.50 STD1\r\n", "its orifice (columns 4 to 7) reads \"1x.0\", which is no number"},
        // A code mistyped as a letter of two UTF-8 bytes: the start takes it
        // as a code of two columns, the figures in theirs, but File > New
        // reads the library as UTF-8, the letter as one column.
        {"HEAD \xC3\xBC 15.0  80.00   0.50 STD1\r\n",
         "it would hold, as head code 1, a record that holds \"\xC3\xBC 15.0  80.00   0.50 STD1\" on its line 1: it "
         "begins with \"\xC3\xBC\", where a head-code record begins with its code in 2 digits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heads);
        std::filesystem::remove_all(prog / "Library");
        ui.host.clear();
        ui.host.allowUnscripted = true;
        start(c.heads);
        ui.host.allowUnscripted = false;
        EXPECT_FALSE(std::filesystem::exists(library()));
        ASSERT_EQ(ui.host.messages.size(), 1u);
        const std::string& m = ui.host.messages[0].text;
        EXPECT_NE(m.find(library().string() + " is not made from the head codes of the last-state file " +
                         (prog / "qorlast.txt").string() + ": "),
                  std::string::npos)
            << m;
        EXPECT_NE(m.find(c.why), std::string::npos) << m;
        EXPECT_NE(m.find("Mend its \"HEAD\" line, and start QOR again."), std::string::npos) << m;
    }
    // Mended, the next start makes it.
    ui.host.clear();
    start("HEAD 01 15.0  80.00   0.50 STD1\r\n");
    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_EQ(test::readFile(library()), "01 15.0  80.00   0.50 STD1\r\n");
}

// A last-state file the start cannot use gives no library, nor does one
// under the name's place: a folder there is left as it is at the start and
// at the exit, and a library there is not written again.
TEST_F(UserLibrary, IsMadeOnlyWhereTheFileWasTakenAndNothingStandsUnderItsName) {
    ui.host.allowUnscripted = true;
    start("CALC=\r\n .5 \r\nHEAD 01 15.0  80.00   0.50 STD1\r\n"); // refused whole: a limit lost
    EXPECT_EQ(ui.host.messages.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(prog / "Library"));

    ui.host.clear();
    ui.host.allowUnscripted = false;
    std::filesystem::create_directories(library() / "kept");
    start("HEAD 01 15.0  80.00   0.50 STD1\r\n");
    for (const auto& m : ui.host.messages) ADD_FAILURE() << m.title << ": " << m.text;
    EXPECT_EQ(s.IntVars[iv::HeadCodeCount], 1);
    EXPECT_TRUE(closedown(s, {}));
    for (const auto& m : ui.host.messages) ADD_FAILURE() << m.title << ": " << m.text;
    EXPECT_TRUE(std::filesystem::is_directory(library() / "kept"));

    std::filesystem::remove_all(prog / "Library");
    std::filesystem::create_directories(prog / "Library");
    test::writeFile(library(), "01 11.0  57.00   0.50 MINE\r\n");
    s.IntVars[iv::LastStateWritten] = 0;
    start("HEAD 01 15.0  80.00   0.50 STD1\r\n");
    EXPECT_EQ(test::readFile(library()), "01 11.0  57.00   0.50 MINE\r\n");
}

// Written whole or not at all: a full disk is reported with its cause and
// leaves no cut-short user.hcl, so the next start writes it again.
TEST_F(UserLibrary, AFullDiskLeavesNoCutShortLibrary) {
    std::string heads;
    for (int i = 1; i <= 40; ++i)
        heads += "HEAD " + std::string(i < 10 ? "0" : "") + std::to_string(i) + " 15.0  80.00   0.50 STD1\r\n";
    s.hosts.fileFault = [](FileStep step, const std::string&, std::size_t done) {
        return step == FileStep::Write && done >= 512 ? ENOSPC : 0;
    };
    ui.host.allowUnscripted = true;
    start(heads);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_NE(ui.host.messages[0].text.find("Disk full - " + library().string()), std::string::npos)
        << ui.host.messages[0].text;
    EXPECT_NE(ui.host.messages[0].text.find("in QOR.Startup.ReadInQORLast"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(library()));
    EXPECT_TRUE(std::filesystem::is_empty(prog / "Library"));

    s.hosts.fileFault = nullptr;
    ui.host.clear();
    start(heads);
    EXPECT_TRUE(ui.host.messages.empty());
    const std::string lib = test::readFile(library());
    EXPECT_EQ(lib.substr(0, 28), "01 15.0  80.00   0.50 STD1\r\n");
    EXPECT_EQ(lib.size(), 40u * 28);
}

namespace {
// The "HEAD" lines of a last-state file, as they stand there.
std::vector<std::string> headLinesOf(const std::string& text) {
    std::vector<std::string> heads;
    for (const std::string& l : splitFileLines(text))
        if (l.rfind("HEAD", 0) == 0) heads.push_back(l);
    return heads;
}
// The line of the file holding `line`, from 1; 0 for none.
int lineOf(const std::string& text, const std::string& line) {
    const std::vector<std::string> lines = splitFileLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == line) return int(i) + 1;
    return 0;
}
} // namespace

// "HEAD" lines of every layout through a start, closedown and the next
// start: each becomes the library with the figures it holds, or is refused
// in one message naming the last-state file, its line there and its record
// aligned where its figures stand apart, and is still in the file (with
// every other "HEAD" line) after any number of starts; once the library is
// made, closedown writes them no more.
TEST_F(UserLibrary, EveryHeadLineBecomesTheLibraryWithItsFiguresOrStaysToBeMended) {
    using Figures = std::array<const char*, 3>;
    std::string hundred; // codes 1 to 99, the place of code 100 next
    for (int code = 1; code <= 99; ++code)
        hundred += "HEAD " + headCodeNumber(code) + " 15.0  80.00   0.50 STD\r\n";
    const std::string ninetyEight = hundred.substr(0, hundred.find("HEAD 99 ")); // the place of code 99 next
    const std::string good = "HEAD 01 15.0  80.00   0.50 STD1\r\n";
    const struct {
        const char* what;
        std::string heads;
        Figures figures = {};   // of the last record, once made
        const char* reference = "";
        std::string refused = {}; // else: the record quoted, then the aligned form ("" for none)
        std::string aligned = {};
    } cases[] = {
        {"the old layout, its pressure joined to the K factor", "HEAD 01 15.0   80.0010.50 old\r\n",
         {"15.0", "80.00", "10.50"}, "old"},
        {"the old layout, its reference a column early", "HEAD 01 15.0  80.00  0.50 STD1\r\n",
         {"15.0", "80.00", "0.50"}, "STD1"},
        {"the shipped layout, three decimals", "HEAD 01 10.0  57.000 0.700 Std K57\r\n",
         {"10.0", "57.000", "0.700"}, "Std K57"},
        {"a three-decimal pressure, its point in the 23rd character", "HEAD 01 15.0  80.00  0.350 X\r\n",
         {"15.0", "80.00", "0.350"}, "X"},
        {"the writer's layout", good + "HEAD 02 15.0  80.00   0.35 K80 Pend\r\n", {"15.0", "80.00", "0.35"},
         "K80 Pend"},
        {"code 100", hundred + "HEAD 100 15.0  80.00   0.50 K100\r\n", {"15.0", "80.00", "0.50"}, "K100"},
        {"the old layout at code 100", hundred + "HEAD 100 15.0   80.0010.50 X\r\n", {"15.0", "80.00", "10.50"}, "X"},
        {"the old layout at code 99, the last of two digits", ninetyEight + "HEAD 99 15.0   80.0010.50 X\r\n",
         {"15.0", "80.00", "10.50"}, "X"},
        // Neither as it stands nor with the old layout's blank.
        {"a K factor written into the pressure's columns", "HEAD 01 12.5       115.0     0.35 X\r\n", {}, "",
         "HEAD 01 12.5       115.0     0.35 X", "01 12.5  115.0   0.35 X"},
        {"a record typed with tabs, expanded", good + "HEAD 02      15.0    80.00   0.35 K80 tab\r\n", {}, "",
         "HEAD 02      15.0    80.00   0.35 K80 tab", "02 15.0  80.00   0.35 K80 tab"},
        {"a record typed with tabs", good + "HEAD 02\t15.0\t80.00\t0.35\tK80\r\n", {}, "",
         "HEAD 02\xE2\x86\x92" "15.0\xE2\x86\x92" "80.00\xE2\x86\x92" "0.35\xE2\x86\x92K80", "02 15.0  80.00   0.35 K80"},
        {"a code written in one digit", "HEAD 1 15.0  80.00   0.50\r\n", {}, "", "HEAD 1 15.0  80.00   0.50",
         "01 15.0  80.00   0.50"},
        {"a record that reads otherwise once kept", "HEAD 01 15.0  80.00        12345678x\r\n", {}, "",
         "HEAD 01 15.0  80.00        12345678x", ""},
        {"code 101 read otherwise by the old layout's blank", hundred + "HEAD 100 15.0  80.00   0.50 K\r\nHEAD 101  6.4      999.99  2\r\n",
         {}, "", "HEAD 101  6.4      999.99  2", "101  6.4 999.99      2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(prog / "Library");
        s.IntVars[iv::LastStateWritten] = 0;
        ui.host.clear();
        ui.host.allowUnscripted = true;
        start(c.heads);
        const std::vector<std::string> written = headLinesOf(c.heads);
        const std::string last = (prog / "qorlast.txt").string();
        if (c.refused.empty()) {
            EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages[0].text;
            const std::vector<std::string> lib = splitFileLines(test::readFile(library()));
            ASSERT_EQ(lib.size(), written.size());
            const int code = int(lib.size());
            const HeadCodeFigures f = headCodeFigures(lib.back(), code);
            EXPECT_EQ(f.orifice.text, c.figures[0]);
            EXPECT_EQ(f.kFactor.text, c.figures[1]);
            EXPECT_EQ(f.minPressure.text, c.figures[2]);
            EXPECT_EQ(Trim(headCodeColumns(lib.back(), {headCodeReferenceCols(code).first, 40})), c.reference);
            // File > New takes them so.
            ASSERT_TRUE(newProject(s));
            ASSERT_EQ(s.IntVars[iv::HeadCodeCount], code);
            EXPECT_EQ(headCodeFiguresDiffer(lib.back(), code, s.HeadCodeTable[size_t(code)], code), "");
            // Made: closedown writes the lines no more, and the next start
            // leaves the library as it is.
            ui.host.clear();
            ASSERT_TRUE(closedown(s, {}));
            EXPECT_TRUE(headLinesOf(test::readFile(prog / "qorlast.txt")).empty());
            continue;
        }
        EXPECT_FALSE(std::filesystem::exists(library()));
        // Twice over: closedown keeps the lines, so the next start says the
        // same of the line where it now stands.
        for (int run = 1; run <= 3; ++run) {
            SCOPED_TRACE("start " + std::to_string(run));
            const std::string text = test::readFile(prog / "qorlast.txt");
            EXPECT_EQ(headLinesOf(text), written);
            ASSERT_EQ(ui.host.messages.size(), 1u) << "one box";
            const std::string& m = ui.host.messages[0].text;
            const std::string refusedLine = written.back();
            EXPECT_NE(m.find(library().string() + " is not made from the head codes of the last-state file " + last +
                             ": its line " + std::to_string(lineOf(text, refusedLine)) + " holds \"" + c.refused +
                             "\": "),
                      std::string::npos)
                << m;
            if (c.aligned.empty())
                EXPECT_EQ(m.find("With its figures so aligned"), std::string::npos) << m;
            else
                EXPECT_NE(m.find("With its figures so aligned that record reads \"" + c.aligned + "\""), std::string::npos)
                    << m;
            EXPECT_EQ(m.find("Take that line out"), std::string::npos) << m;
            EXPECT_NE(m.find("Mend its \"HEAD\" line, and start QOR again."), std::string::npos) << m;
            EXPECT_FALSE(std::filesystem::exists(library()));
            ui.host.clear();
            ASSERT_TRUE(closedown(s, {}));
            EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages[0].text;
            EXPECT_EQ(headLinesOf(test::readFile(prog / "qorlast.txt")), written);
            // The next start, on the file closedown wrote.
            s.IntVars[iv::LastStateWritten] = 0;
            StartUpfrm(s);
            if (ReadInQORLast(s)) makeUserLibrary(s);
        }
        ui.host.allowUnscripted = false;
    }
}

// File > New takes a library's record without the blanks before it (an
// indented line stored as it stands would read its orifice as "1 15"), and
// a refusal names the line of the library it stands on, blank lines before
// it counted.
TEST_F(UserLibrary, FileNewTakesIndentedRecordsAndNamesTheLineOfARefusedOne) {
    std::filesystem::create_directories(prog / "Library");
    ui.host.allowUnscripted = true;
    test::writeFile(library(), "\r\n  \t\r\n 01 15.0  80.00   0.50 STD1\r\n\r\n    02 20.0 115.00   0.35 K115\r\n");
    ASSERT_TRUE(newProject(s));
    EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages[0].text;
    ASSERT_EQ(s.IntVars[iv::HeadCodeCount], 2);
    EXPECT_EQ(s.HeadCodeTable[1], "01 15.0  80.00   0.50 STD1");
    EXPECT_EQ(s.HeadCodeTable[2], "02 20.0 115.00   0.35 K115");
    EXPECT_EQ(headCodeFigures(s.HeadCodeTable[1], 1).orifice.text, "15.0");
    EXPECT_EQ(headCodeFigures(s.HeadCodeTable[2], 2).kFactor.text, "115.00");

    test::writeFile(library(), "\r\n \r\n01 15.0  80.00   0.50 STD1\r\n\t\r\n02 8.5 57.00 0.35 Std K57\r\n");
    ui.host.clear();
    ASSERT_TRUE(newProject(s));
    // The new project from the first is offered for saving first.
    ASSERT_EQ(ui.host.messages.size(), 2u) << ui.host.messages[0].text;
    EXPECT_EQ(ui.host.messages[1].title, "Error: Head Codes");
    const std::string& m = ui.host.messages[1].text;
    EXPECT_NE(m.find(library().string() + " holds \"02 8.5 57.00 0.35 Std K57\" on its line 5: "), std::string::npos) << m;
    EXPECT_NE(m.find("With its figures so aligned that record reads \"02  8.5  57.00   0.35 Std K57\""), std::string::npos)
        << m;
    EXPECT_EQ(s.IntVars[iv::HeadCodeCount], 1);

    // A record written without its code is shown aligned with its place's.
    test::writeFile(library(), "01 15.0  80.00   0.50 STD1\r\n12.5 80.00 0.50 X\r\n");
    ui.host.clear();
    ASSERT_TRUE(newProject(s));
    ASSERT_FALSE(ui.host.messages.empty());
    const std::string& uncoded = ui.host.messages.back().text;
    EXPECT_NE(uncoded.find(library().string() + " holds \"12.5 80.00 0.50 X\" on its line 2: "), std::string::npos)
        << uncoded;
    EXPECT_NE(uncoded.find("that record reads \"02 12.5  80.00   0.50 X\""), std::string::npos) << uncoded;
}

// One box a start, and only where it is due: the references a project cuts
// are told where the library is made of them, not beside the box of a line
// refused (a blank one too), nor where a library already stands and the
// "HEAD" lines are kept start after start. More "HEAD" lines than a
// library holds make none: the last would take the place of code 400's
// record, which the lines' going would lose; once that line is taken out,
// the library holds each record in its place.
TEST_F(UserLibrary, EachStartGivesOneBoxForItsHeadLinesOnlyWhereOneIsDue) {
    const std::string longRef = "HEAD 01 15.0  80.00   0.50 REFERENCE LONG\r\n";
    std::string fourHundred;
    for (int code = 1; code <= MaxHeadCodeRecords; ++code)
        fourHundred += "HEAD " + headCodeNumber(code) + " 15.0  80.00   0." + std::to_string(10 + code % 90) + " R" +
                       std::to_string(code) + "\r\n";
    const std::string beyond = "HEAD 401 20.0 115.00   0.35 LAST ONE\r\n";
    const struct {
        const char* what;
        std::string heads;
        bool libraryThere;
        const char* box; // what the one box each start gives says; "" for none
        std::string named = {}; // the "HEAD" line it names, where it names one
    } cases[] = {
        {"made, a reference cut", longRef, false, "01  \"REFERENCE LONG\" is kept as \"REFERENC\""},
        {"a blank line after a reference cut", longRef + "HEAD\r\n", false,
         "\" with no record after \"HEAD\": head code 2's record is blank", "HEAD"},
        {"a refused line after a reference cut", longRef + "HEAD 02 12.5       115.0     0.35 X\r\n", false, "\": ",
         "HEAD 02 12.5       115.0     0.35 X"},
        // A code mistyped as a letter of two UTF-8 bytes reads as a record
        // at the start but not in the library made: named by its own line,
        // as the start reads the file (Windows-1252).
        {"a line the library would read otherwise, after a reference cut",
         longRef + "HEAD \xC3\xBC 15.0  80.00   0.50 STD1\r\n", false, "\": it would hold, as head code 2, a record that",
         "HEAD \xC3\xBC 15.0  80.00   0.50 STD1"},
        {"a library already there", longRef + "HEAD 02 12.5       115.0     0.35 X\r\n", true, ""},
        {"a line beyond the library's last", fourHundred + beyond, false,
         "\": it is the 401st \"HEAD\" line, and a library holds no more than 400 head codes: its record would take "
         "the place of head code 400's, which would be lost",
         "HEAD 401 20.0 115.00   0.35 LAST ONE"},
    };
    const std::string mine = "01 11.0  57.00   0.50 MINE\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(prog / "Library");
        if (c.libraryThere) {
            std::filesystem::create_directories(prog / "Library");
            test::writeFile(library(), mine);
        }
        s.IntVars[iv::LastStateWritten] = 0;
        ui.host.clear();
        ui.host.allowUnscripted = true;
        start(c.heads);
        const bool made = std::string(c.what).rfind("made", 0) == 0;
        for (int run = 1; run <= 3; ++run) {
            SCOPED_TRACE("start " + std::to_string(run));
            if (*c.box) {
                ASSERT_EQ(ui.host.messages.size(), 1u);
                const std::string said =
                    c.named.empty() ? std::string(c.box)
                                    : "its line " + std::to_string(lineOf(test::readFile(prog / "qorlast.txt"), c.named)) +
                                          " holds \"" + cp1252ToUtf8(c.named) + c.box;
                EXPECT_NE(ui.host.messages[0].text.find(said), std::string::npos) << ui.host.messages[0].text;
            } else {
                for (const auto& m : ui.host.messages) ADD_FAILURE() << m.title << ": " << m.text;
            }
            if (c.libraryThere) EXPECT_EQ(test::readFile(library()), mine);
            else EXPECT_EQ(std::filesystem::exists(library()), made);
            ui.host.clear();
            ASSERT_TRUE(closedown(s, {}));
            EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages[0].text;
            const std::string text = test::readFile(prog / "qorlast.txt");
            EXPECT_EQ(headLinesOf(text), made ? std::vector<std::string>() : headLinesOf(c.heads));
            if (made) break;
            s.IntVars[iv::LastStateWritten] = 0;
            StartUpfrm(s);
            if (ReadInQORLast(s)) makeUserLibrary(s);
        }
        ui.host.allowUnscripted = false;
    }
    // The line beyond taken out, the library holds the 400 in their places.
    std::filesystem::remove_all(prog / "Library");
    s.IntVars[iv::LastStateWritten] = 0;
    ui.host.clear();
    start(fourHundred);
    EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages[0].text;
    const std::vector<std::string> lib = splitFileLines(test::readFile(library()));
    ASSERT_EQ(lib.size(), std::size_t(MaxHeadCodeRecords));
    EXPECT_EQ(lib.back(), "400 15.0  80.00   0.50 R400");
}

// References longer than a project keeps, told once the library is made of
// them: the message names the first twelve cut, counts the rest and names
// the last-state file they came from.
TEST_F(UserLibrary, ManyCutReferencesAreNamedUpToTwelveAndTheRestCounted) {
    const struct {
        int records;
        const char* more; // the line that counts the rest, empty when none
    } cases[] = {{12, ""}, {13, "\r\n... and 1 more\r\n"}, {15, "\r\n... and 3 more\r\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records);
        std::filesystem::remove_all(prog / "Library");
        std::string heads;
        for (int code = 1; code <= c.records; ++code)
            heads += "HEAD " + headCodeNumber(code) + " 10.0  80.00   0.50 old record\r\n";
        ui.host.clear();
        ui.host.allowUnscripted = true;
        start(heads);
        ui.host.allowUnscripted = false;
        EXPECT_EQ(s.IntVars[iv::HeadCodeCount], c.records);
        ASSERT_TRUE(std::filesystem::is_regular_file(library()));
        ASSERT_EQ(ui.host.messages.size(), 1u);
        const std::string& m = ui.host.messages[0].text;
        EXPECT_EQ(ui.host.messages[0].title, HeadCodeReferenceCuts::Title);
        int named = 0;
        for (std::size_t at = 0; (at = m.find("\" is kept as \"old reco\"", at)) != std::string::npos; ++at) ++named;
        EXPECT_EQ(named, std::min(c.records, 12)) << m;
        EXPECT_NE(m.find("\r\n12  \"old record\""), std::string::npos) << m;
        EXPECT_EQ(m.find("\r\n13  \"old record\""), std::string::npos) << m;
        if (*c.more) EXPECT_NE(m.find(c.more), std::string::npos) << m;
        else EXPECT_EQ(m.find(" more"), std::string::npos) << m;
        EXPECT_NE(m.find("File: " + (prog / "qorlast.txt").string()), std::string::npos) << m;
    }
}
