// The calculation self-test: reading qortest.ini, the comparison of rounded
// figures, case names that must stay inside the unpack folder, the private
// unpack folder that is always removed, the shipped archive with the
// installation's password, and the user's project around the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "calculation/self_test.h"
#include "core/error_log.h"
#include "platform/errors.h"
#include "core/format.h"
#include "core/ini_file.h"
#include "platform/zip.h"
#include "selftest_support.h"
#include "support/recording_app.h"
#include "support/header_lines_in.h"

namespace qor::test {
namespace {

namespace fs = std::filesystem;

TEST(SelfTestValues, CapitalPIsThePoint) {
    const struct {
        const char* text;
        double value;
    } cases[] = {{"12P5", 12.5}, {"12p5", 12.0}, {"100P3", 100.3}, {"0P618", 0.618}, {"P5", 0.5},
                 {"1P2P3", 1.2}, {"", 0.0},       {"abc", 0.0},    {" 3 P 25", 3.25}};
    for (const auto& c : cases) EXPECT_EQ(selfTestValue(c.text), c.value) << c.text;
}

TEST(SelfTestValues, RoundedResultsAreComparedExactly) {
    EXPECT_EQ(RoundTo(100.25, 1), selfTestValue("100P3"));
    EXPECT_EQ(RoundTo(2.0625, 3), 2.063);
    EXPECT_EQ(RoundTo(2.06249, 3), 2.062);

    SelfTestCase c;
    c.CheckFlow = selfTestValue("100P3");
    c.CheckPressure = selfTestValue("2P063");
    c.TestFlow = RoundTo(100.25, 1);
    c.TestPressure = RoundTo(2.0625, 3);
    EXPECT_TRUE(c.passed());
    SelfTestCase pressureOff = c;
    pressureOff.TestPressure = RoundTo(2.0635, 3);
    EXPECT_FALSE(pressureOff.passed());
    SelfTestCase flowOff = c;
    flowOff.TestFlow = RoundTo(100.35, 1);
    EXPECT_FALSE(flowOff.passed());
    // A case that was not calculated fails even when nothing was expected.
    SelfTestCase missing;
    missing.ErrorText = selftestReason::FileMissing;
    EXPECT_FALSE(missing.passed());
}

TEST(SelfTestValues, CaseNamesArePlainNamesOnly) {
    for (const char* good : {"CASE01.QOR", "case 1.qor", "A..B.QOR", "x"}) EXPECT_TRUE(plainCaseFileName(good)) << good;
    for (const char* bad : {"", ".", "..", "../CASE01.QOR", "/etc/passwd", "sub/CASE01.QOR", "sub\\CASE01.QOR",
                            "C:\\Jobs\\A.QOR", "a\tb.QOR", "a\nb"})
        EXPECT_FALSE(plainCaseFileName(bad)) << bad;
}

void expectLoadError(const std::function<void()>& f) {
    try {
        f();
        ADD_FAILURE() << "no error";
    } catch (const QorError& e) {
        EXPECT_EQ(e.number(), -2147221404);
        EXPECT_EQ(e.source(), "QOR.frmTestData.Form_Load");
        EXPECT_EQ(e.description(), "frmTestData component failure");
    }
}

TEST(SelfTestIni, NumberAndCases) {
    SelfTestEnvironment env;
    const fs::path ini = env.tmp / "qortest.ini";
    writeFile(ini, "[setup]\r\nnumber=2\r\npath=\r\n[TEST1]\r\nfilename=A.QOR\r\nflow=12P5\r\npressure=1P250\r\n"
                   "[test2]\r\nFileName=B.QOR\r\n");
    const auto cases = readSelfTestIni(env.s(), ini.string());
    ASSERT_EQ(cases.size(), 2u);
    EXPECT_EQ(cases[0].ProjectFile, "\\A.QOR");
    EXPECT_EQ(cases[0].CheckFlow, 12.5);
    EXPECT_EQ(cases[0].CheckPressure, 1.25);
    EXPECT_EQ(cases[1].ProjectFile, "\\B.QOR");
    EXPECT_EQ(cases[1].CheckFlow, 0.0);

    writeFile(ini, "[setup]\r\npath=\r\n");
    expectLoadError([&] { readSelfTestIni(env.s(), ini.string()); });
    fs::remove(ini);
    expectLoadError([&] { readSelfTestIni(env.s(), ini.string()); });
}

// An archive of the tests' own: case 1 under its name, listed with a good
// and a wrong expected pressure, a name that is not in the archive, and
// names that point outside the unpack folder at a real project.
class SelfTestArchiveRun : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path src = env.tmp / "src";
        fs::create_directories(src);
        fs::copy_file(selfTestSource() / "CASE01.QOR", src / "CASE01.QOR");
        fs::copy_file(selfTestSource() / "QORTEST.PDT", src / "QORTEST.PDT");
        outside = (selfTestSource() / "CASE01.QOR").string();
        writeFile(src / "qortest.ini",
                  "[setup]\r\nnumber=7\r\npath=\r\n"
                  "[TEST1]\r\nfilename=CASE01.QOR\r\nflow=60P0\r\npressure=0P618\r\n"
                  "[TEST2]\r\nfilename=CASE01.QOR\r\nflow=60P0\r\npressure=0P619\r\n"
                  "[TEST3]\r\nfilename=MISSING.QOR\r\nflow=0P0\r\npressure=0P000\r\n"
                  "[TEST4]\r\nfilename=" + outside + "\r\nflow=60P0\r\npressure=0P618\r\n"
                  "[TEST5]\r\nfilename=../src/CASE01.QOR\r\nflow=60P0\r\npressure=0P618\r\n"
                  "[TEST6]\r\nfilename=\r\nflow=0P0\r\npressure=0P000\r\n"
                  "[TEST7]\r\nfilename=case01.qor\r\nflow=60P0\r\npressure=0P618\r\n");
        archive = (env.tmp / "test.dat").string();
        zipAddFiles(archive, "*.*", src.string(), Password);
        // The unpack folder is made under the temporary folder: watch it.
        const char* old = std::getenv("TMPDIR");
        hadTmp = old != nullptr;
        if (old) oldTmp = old;
        fs::create_directories(env.tmp / "systemp");
        setenv("TMPDIR", (env.tmp / "systemp").c_str(), 1);
    }
    void TearDown() override {
        if (hadTmp) setenv("TMPDIR", oldTmp.c_str(), 1);
        else unsetenv("TMPDIR");
    }
    static constexpr const char* Password = "Vq7 long test word!";
    SelfTestEnvironment env;
    std::string archive, outside, oldTmp;
    bool hadTmp = false;
};

TEST_F(SelfTestArchiveRun, PassFailAndReasonsPerCase) {
    env.ui.host.allowUnscripted = true;
    const auto cases = runSelfTestArchive(env.s(), archive, Password);
    ASSERT_EQ(cases.size(), 7u);
    EXPECT_TRUE(cases[0].passed());
    EXPECT_EQ(cases[0].TestFlow, 60.0);
    EXPECT_EQ(cases[0].TestPressure, 0.618);
    // The third decimal of the pressure differs.
    EXPECT_EQ(cases[1].TestPressure, 0.618);
    EXPECT_EQ(cases[1].ErrorText, "");
    EXPECT_FALSE(cases[1].passed());
    // Not in the archive: not calculated, 0 and 0, a reason, FAIL.
    EXPECT_EQ(cases[2].TestFlow, 0.0);
    EXPECT_EQ(cases[2].TestPressure, 0.0);
    EXPECT_EQ(cases[2].ErrorText, "File cannote be found");
    EXPECT_FALSE(cases[2].passed());
    // Names reaching outside the unpack folder are never opened, though the
    // files they name exist and would pass.
    for (int i : {3, 4, 5}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[std::size_t(i)].ErrorText, selftestReason::NotPlainName);
        EXPECT_EQ(cases[std::size_t(i)].TestFlow, 0.0);
        EXPECT_FALSE(cases[std::size_t(i)].passed());
    }
    // A name in another letter case finds the file, as on Windows.
    EXPECT_TRUE(cases[6].passed()) << cases[6].ErrorText;
    // The unpack folder lay in the temporary folder (TMPDIR), under no
    // fixed name elsewhere, and is gone.
    EXPECT_FALSE(env.s().LastSelfTestFolder.empty());
    EXPECT_EQ(fs::path(env.s().LastSelfTestFolder).parent_path(), env.tmp / "systemp");
    EXPECT_FALSE(fs::exists(env.s().LastSelfTestFolder));
    EXPECT_TRUE(fs::is_empty(env.tmp / "systemp"));
}

TEST_F(SelfTestArchiveRun, AUsersTestDataFolderIsNeverTouched) {
    // Where the program used to unpack: the user's own files there stay.
    env.s().UserDocFolder = (env.documentsDir() / "My QOR").string();
    const fs::path theirs = env.documentsDir() / "My QOR" / "TestData";
    fs::create_directories(theirs);
    writeFile(theirs / "CASE01.QOR", "my own project");
    writeFile(theirs / "notes.txt", "keep me");
    writeFile(env.documentsDir() / "TestData", "a file, not a folder");
    env.ui.host.allowUnscripted = true;
    const auto cases = runSelfTestArchive(env.s(), archive, Password);
    EXPECT_TRUE(cases[0].passed());
    EXPECT_EQ(readFile(theirs / "CASE01.QOR"), "my own project");
    EXPECT_EQ(readFile(theirs / "notes.txt"), "keep me");
    EXPECT_EQ(readFile(env.documentsDir() / "TestData"), "a file, not a folder");
    EXPECT_TRUE(fs::is_empty(env.tmp / "systemp"));
}

TEST_F(SelfTestArchiveRun, AWrongPasswordIsALoadErrorAndLeavesNothingBehind) {
    expectLoadError([&] { runSelfTestArchive(env.s(), archive, "wrong"); });
    EXPECT_TRUE(fs::is_empty(env.tmp / "systemp"));
    expectLoadError([&] { runSelfTestArchive(env.s(), (env.tmp / "none.dat").string(), Password); });
    EXPECT_TRUE(fs::is_empty(env.tmp / "systemp"));
    // The log names the cause, never the password.
    const std::string log = readFile(errorLogPath(env.s()));
    EXPECT_NE(log.find("QOR.frmTestData.Form_Load"), std::string::npos);
    EXPECT_EQ(log.find(Password), std::string::npos);
}

// A temporary folder that is no folder is a load error naming it; the
// self-test makes no folder anywhere else.
TEST_F(SelfTestArchiveRun, ATemporaryFolderThatIsNoFolderIsALoadError) {
    writeFile(env.tmp / "notafolder", "x");
    setenv("TMPDIR", (env.tmp / "notafolder").c_str(), 1);
    expectLoadError([&] { runSelfTestArchive(env.s(), archive, Password); });
    EXPECT_NE(readFile(errorLogPath(env.s())).find("The self-test finds no temporary folder"), std::string::npos);
    EXPECT_TRUE(env.s().LastSelfTestFolder.empty());
}

// An archive whose first case declares 300 MB is refused before anything
// is unpacked: the load error, and the cause in the log.
TEST_F(SelfTestArchiveRun, AnArchiveUnpackingTooMuchIsALoadErrorAndLeavesNothingBehind) {
    ASSERT_TRUE(declareFirstEntrySize(archive, 300000000u));
    expectLoadError([&] { runSelfTestArchive(env.s(), archive, Password); });
    EXPECT_TRUE(fs::is_empty(env.tmp / "systemp"));
    EXPECT_NE(readFile(errorLogPath(env.s())).find("unpacks to more than"), std::string::npos);
}

// The program's self-test: the shipped archive and installation settings in
// the program folder, and the user's project around it.
class SelfTestProgram : public ::testing::Test {
protected:
    void SetUp() override {
        env.s().hosts.app = &app;
        fs::copy_file(fs::path(QOR_BIN_DIR) / SelfTestArchive, env.programDir() / SelfTestArchive);
        fs::copy_file(fs::path(QOR_BIN_DIR) / "QOR_install.ini", env.programDir() / "QOR_install.ini");
        CIniFile ini;
        ini.Init((env.programDir() / "QOR_install.ini").string());
        password = ini.GetStringValue("SelfTest", "Password");
    }
    // A user's project: case 3 saved under a name of its own.
    void openUsersProject() {
        const fs::path mine = env.documentsDir() / "Warehouse.QOR";
        fs::copy_file(selfTestSource() / "CASE03.QOR", mine);
        env.openProject(mine);
        projectPath = env.s().sd[sdv::ProjectFilePath];
    }
    SelfTestEnvironment env;
    test::RecordingApp app;
    std::string password, projectPath;
};

TEST_F(SelfTestProgram, TheShippedArchiveIsProtectedAndHoldsTheCases) {
    ASSERT_EQ(password.size(), 19u);
    const std::string archive = (env.programDir() / SelfTestArchive).string();
    EXPECT_THROW(zipReadEntry(archive, SelfTestIniName), QorError);
    EXPECT_EQ(zipReadEntry(archive, SelfTestIniName, password), readFile(selfTestSource() / SelfTestIniName));
    std::vector<std::string> names = zipList(archive);
    std::sort(names.begin(), names.end());
    std::vector<std::string> shipped;
    for (const auto& e : fs::directory_iterator(selfTestSource()))
        if (e.path().extension() != ".txt") shipped.push_back(e.path().filename().string());
    std::sort(shipped.begin(), shipped.end());
    EXPECT_EQ(names, shipped);
}

TEST_F(SelfTestProgram, EveryShippedCasePassesAndNoProjectStaysOpen) {
    const auto cases = runSelfTest(env.s());
    ASSERT_EQ(cases.size(), 12u);
    for (const auto& c : cases) EXPECT_TRUE(c.passed()) << c.ProjectFile << " " << c.ErrorText;
    EXPECT_TRUE(env.ui.host.messages.empty());
    EXPECT_EQ(env.s().sd[sdv::ProjectFilePath], "");
    EXPECT_EQ(env.s().IntVars[iv::LastProjectLine], 0);
    EXPECT_EQ(env.s().ProjectLines[hl::ProjectName], "");
    ASSERT_FALSE(app.logOf({"draw", "clear"}).empty());
    EXPECT_EQ(app.logOf({"draw", "clear"}).back(), "clear");
    EXPECT_FALSE(fs::exists(env.s().LastSelfTestFolder));
}

// The cases are secret: after a run no copy of any of them is left on disk,
// not as a reader's backup, an autosave or a trace copy.
TEST_F(SelfTestProgram, NothingOfTheArchiveStaysOnDisk) {
    openUsersProject();
    env.s().AutoSaveOn = true;
    env.s().VerboseErrLog = true;
    env.s().undo.EditsSinceSave = 4; // an autosave would fall due at once
    const auto files = [&] {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(env.tmp.path()))
            if (e.is_regular_file()) out.push_back(fs::relative(e.path(), env.tmp.path()).string());
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto before = files();
    const std::string log = fs::exists(errorLogPath(env.s())) ? readFile(errorLogPath(env.s())) : "";

    const auto cases = runSelfTest(env.s());
    ASSERT_EQ(cases.size(), 12u);

    EXPECT_EQ(files(), before);
    EXPECT_EQ(fs::exists(errorLogPath(env.s())) ? readFile(errorLogPath(env.s())) : "", log);
    EXPECT_FALSE(fs::exists(env.s().LastSelfTestFolder));
    EXPECT_TRUE(env.s().AutoSaveOn);
    EXPECT_TRUE(env.s().VerboseErrLog);
}

TEST_F(SelfTestProgram, AChangedProjectIsOfferedForSavingAndComesBackUnsaved) {
    openUsersProject();
    Session& s = env.s();
    qor::test::setHeader(s, hl::ProjectName, "Warehouse - changed, not saved");
    s.IntVars[iv::DataChanged] = 1;
    const std::vector<std::string> lines = s.ProjectLines.lines();
    const auto intVars = s.IntVars;
    const auto floatVars = s.FloatVars;
    const int pipes = s.IntVars[iv::PipeCount];
    const int history = s.undo.HistoryCurrent;
    const std::string pdt = s.PdtFolder;
    const std::string onDisk = readFile(projectPath);
    env.ui.host.replies.push_back(MsgReply::No);

    const auto cases = runSelfTest(s);
    ASSERT_FALSE(env.ui.host.messages.empty());
    EXPECT_EQ(env.ui.host.messages[0].text, "Your QOR project data has changed do you wish to save to file? ");
    EXPECT_EQ(cases.size(), 12u);
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], projectPath);
    EXPECT_TRUE(fs::exists(s.sd[sdv::ProjectFilePath]));
    EXPECT_EQ(s.ProjectLines.lines(), lines);
    EXPECT_EQ(s.IntVars, intVars);
    EXPECT_EQ(s.FloatVars, floatVars);
    EXPECT_EQ(s.IntVars[iv::PipeCount], pipes);
    EXPECT_EQ(s.undo.HistoryCurrent, history);
    EXPECT_EQ(s.PdtFolder, pdt);
    EXPECT_EQ(readFile(projectPath), onDisk);
    ASSERT_FALSE(app.captions.empty());
    EXPECT_EQ(app.captions.back(), "QOR: Warehouse.QOR");
    ASSERT_FALSE(app.logOf({"draw", "clear"}).empty());
    EXPECT_EQ(app.logOf({"draw", "clear"}).back(), "draw");
}

TEST_F(SelfTestProgram, AChangedProjectSavedOnRequest) {
    openUsersProject();
    qor::test::setHeader(env.s(), hl::ProjectName, "Warehouse - changed and saved");
    env.s().IntVars[iv::DataChanged] = 1;
    env.ui.host.replies.push_back(MsgReply::Yes);
    runSelfTest(env.s());
    EXPECT_NE(readFile(projectPath).find("Warehouse - changed and saved"), std::string::npos);
    EXPECT_EQ(env.s().IntVars[iv::DataChanged], 0);
    EXPECT_EQ(env.s().sd[sdv::ProjectFilePath], projectPath);
}

TEST_F(SelfTestProgram, WithoutThePasswordSettingTheLoadFailsAndTheProjectStays) {
    openUsersProject();
    writeFile(env.programDir() / "QOR_install.ini", "[DesignAuth]\r\nPassword=XX\r\n");
    const std::vector<std::string> lines = env.s().ProjectLines.lines();
    expectLoadError([&] { runSelfTest(env.s()); });
    EXPECT_EQ(env.s().ProjectLines.lines(), lines);
    EXPECT_EQ(env.s().sd[sdv::ProjectFilePath], projectPath);
}

} // namespace
} // namespace qor::test
