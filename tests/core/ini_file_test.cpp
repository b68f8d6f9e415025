#include "core/ini_file.h"
#include "core/session.h"

#include <cerrno>
#include <algorithm>
#include <functional>
#include <vector>
#include <unistd.h>

#include <filesystem>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include "core/app_settings.h"
#include "core/error_log.h"
#include "core/last_state.h"
#include "platform/errors.h"
#include "platform/file_write.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"
#include "settings_test_env.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "support/witnessed_session.h"

namespace qor {
namespace {
namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const QorError& e) {
        return e.number();
    }
    return 0;
}

class IniFileTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string path = (dir / "test.ini").string();
    test::WitnessedSession s;
    CIniFile ini{s};
    void SetUp() override {
        s.ProgramFolder = dir.str(); // the error log of a report lands here
        ini.Init(path);
    }
};

TEST_F(IniFileTest, SectionAndKeyNamesIgnoreLetterCase) {
    ini.SaveStringValue("FONT", "Name", "Courier New");
    EXPECT_EQ(ini.GetStringValue("Font", "name"), "Courier New");
    ini.SaveStringValue("font", "NAME", "Arial");
    // One section, one key: the second write replaced the first.
    EXPECT_EQ(readFile(path), "[FONT]\r\nName=Arial\r\n");
}

TEST_F(IniFileTest, WriteIsInTheFileWhenTheCallReturns) {
    ini.SaveStringValue("FileLocation", "ProjFolder", "/home/u/My QOR/Projects/");
    EXPECT_EQ(readFile(path), "[FileLocation]\r\nProjFolder=/home/u/My QOR/Projects/\r\n");
    ini.SaveNumericValue("Calc", "Limit", -5);
    EXPECT_NE(readFile(path).find("[Calc]\r\nLimit=-5\r\n"), std::string::npos);
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_F(IniFileTest, LongValueReadsBackAsItsFirst254Characters) {
    std::string value;
    for (int i = 0; i < 300; ++i)
        value += static_cast<char>('a' + i % 26);
    ini.SaveStringValue("S", "K", value);
    EXPECT_EQ(ini.GetStringValue("S", "K"), value.substr(0, 254));
    EXPECT_NE(readFile(path).find(value), std::string::npos); // the file keeps it whole
}

TEST_F(IniFileTest, ValueIsTheTextToTheEndOfTheLine) {
    writeFile(path, "[A]\r\nk = a \"quoted\" ; text=with=signs  \r\n");
    EXPECT_EQ(ini.GetStringValue("a", "K"), "a \"quoted\" ; text=with=signs");
}

TEST_F(IniFileTest, NumericValues) {
    writeFile(path, "[N]\nbig=40000\nneg=-32768\nword=abc\nten=10 mm\n");
    EXPECT_EQ(errorOf([&] { ini.GetNumericValue("N", "big"); }), iniErr::ComponentFailure);
    EXPECT_EQ(ini.GetNumericValue("N", "missing"), -1);
    EXPECT_EQ(ini.GetNumericValue("Other", "big"), -1);
    EXPECT_EQ(ini.GetNumericValue("N", "neg"), -32768);
    EXPECT_EQ(ini.GetNumericValue("N", "word"), 0);
    EXPECT_EQ(ini.GetNumericValue("N", "ten"), 10);
}

TEST_F(IniFileTest, InitWithEmptyNameFailsAndKeepsTheOldName) {
    EXPECT_EQ(errorOf([&] { ini.Init(""); }), iniErr::InvalidFileName);
    EXPECT_EQ(ini.fileName(), path);
    EXPECT_EQ(errorOf([&] { ini.setFileName(""); }), iniErr::InvalidFileName);
    EXPECT_EQ(ini.fileName(), path);
}

TEST_F(IniFileTest, ErrorsAndTheirOrder) {
    try {
        ini.GetStringValue("A", "B");
        FAIL() << "no error for a missing file";
    } catch (const QorError& e) {
        EXPECT_EQ(e.number(), iniErr::FileNotFound);
        EXPECT_EQ(e.description(), "File not found");
        EXPECT_EQ(e.source(), "QOR.CIniFile");
    }
    // File existence is tested before the section.
    EXPECT_EQ(errorOf([&] { ini.DeleteKey("", ""); }), iniErr::FileNotFound);
    std::vector<std::string> names{"stale"};
    EXPECT_EQ(errorOf([&] { ini.EnumerateAllSections(names); }), iniErr::FileNotFound);
    EXPECT_TRUE(names.empty());

    // Empty key: refused before anything is written.
    EXPECT_EQ(errorOf([&] { ini.SaveStringValue("S", "", "v"); }), iniErr::InvalidKey);
    EXPECT_EQ(errorOf([&] { ini.SaveStringValue("", "", "v"); }), iniErr::InvalidSection);
    EXPECT_FALSE(fs::exists(path));

    writeFile(path, "");
    EXPECT_EQ(errorOf([&] { ini.DeleteKey("", ""); }), iniErr::InvalidSection);
    EXPECT_EQ(errorOf([&] { ini.DeleteKey("S", ""); }), iniErr::InvalidKey);
    EXPECT_EQ(errorOf([&] { ini.EnumerateAllKeys("", names); }), iniErr::InvalidSection);
}

TEST_F(IniFileTest, TextsThatWouldNotReadBackAreRefused) {
    ini.SaveStringValue("S", "keep", "1");
    const std::string before = readFile(path);
    struct Case { std::string section, key, value; int error; };
    const Case cases[] = {
        {"S", "k", "two\r\n[Other]\r\nx=1", iniErr::ComponentFailure},
        {"S", "k", "line\nbreak", iniErr::ComponentFailure},
        {"S", "a=b", "v", iniErr::InvalidKey},
        {"S", "[x]", "v", iniErr::InvalidKey},
        {"S]", "k", "v", iniErr::InvalidSection},
        {"S\n", "k", "v", iniErr::InvalidSection},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf([&] { ini.SaveStringValue(c.section, c.key, c.value); }), c.error) << c.key << c.value;
    EXPECT_EQ(readFile(path), before);
}

TEST_F(IniFileTest, EnumerationsInFileOrder) {
    writeFile(path, "[B]\nz=1\na=2\n; note\n[]\n[A]\nm=3\n");
    std::vector<std::string> names;
    EXPECT_EQ(ini.EnumerateAllSections(names), 2);
    EXPECT_EQ(names, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(ini.EnumerateAllKeys("b", names), 2);
    EXPECT_EQ(names, (std::vector<std::string>{"z", "a"}));
    EXPECT_EQ(ini.EnumerateAllKeys("Missing", names), 0);
    EXPECT_TRUE(names.empty());
    writeFile(path, "");
    EXPECT_EQ(ini.EnumerateAllSections(names), 0);
}

TEST_F(IniFileTest, WritesKeepEverythingElseOfTheFile) {
    const std::string original = "; settings\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\nnot a key line\r\n";
    writeFile(path, original);
    ini.SaveStringValue("A", "new", "n");
    EXPECT_EQ(readFile(path), "; settings\r\n[A]\r\nx=1\r\nnew=n\r\n\r\n[B]\r\ny=2\r\nnot a key line\r\n");
    EXPECT_TRUE(ini.DeleteKey("a", "NEW"));
    EXPECT_EQ(readFile(path), original);
    EXPECT_TRUE(ini.DeleteSection("a"));
    EXPECT_EQ(readFile(path), "; settings\r\n[B]\r\ny=2\r\nnot a key line\r\n");
    EXPECT_EQ(ini.GetStringValue("A", "x"), "");
}

// A settings file saved as UTF-8 (what a Linux editor writes) reads as the
// same letters as one saved as Windows-1252; a value the program writes into
// it keeps the file's encoding, so the file never becomes a mix of the two.
TEST_F(IniFileTest, AUtf8FileReadsAsAWindowsOneAndKeepsItsEncoding) {
    const std::string file = "; Einstellungen f\xFCr S\xFC" "d-West\r\n[Company]\r\nName=\xC5ngstr\xF6m \x96 S\xFC" "d\r\n";
    const struct {
        const char* what;
        std::string bytes;
        std::string after; // the file after the program's write
    } cases[] = {
        {"UTF-8", cp1252ToUtf8(file), cp1252ToUtf8(file + "Address1=Stra\xDF" "e 5\r\n")},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + cp1252ToUtf8(file),
         "\xEF\xBB\xBF" + cp1252ToUtf8(file + "Address1=Stra\xDF" "e 5\r\n")},
        {"Windows-1252", file, file + "Address1=Stra\xDF" "e 5\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path, c.bytes);
        EXPECT_EQ(ini.GetStringValue("Company", "Name"), "\xC5ngstr\xF6m \x96 S\xFC" "d");
        ini.SaveStringValue("Company", "Address1", "Stra\xDF" "e 5");
        EXPECT_EQ(readFile(path), c.after);
        EXPECT_EQ(ini.GetStringValue("Company", "Address1"), "Stra\xDF" "e 5");
        // A value written over one the file holds: its line too.
        const std::string before = readFile(path);
        const std::string name = "\xC5ngstr\xF6m \x96 S\xFC" "d";
        const std::string renamed = "B\xFCro M\xFCller";
        ini.SaveStringValue("Company", "Name", renamed);
        const bool utf8 = c.bytes != file;
        std::string expected = before;
        const std::string was = utf8 ? cp1252ToUtf8(name) : name;
        expected.replace(expected.find(was), was.size(), utf8 ? cp1252ToUtf8(renamed) : renamed);
        EXPECT_EQ(readFile(path), expected);
        EXPECT_EQ(ini.GetStringValue("Company", "Name"), renamed);
    }
}

// qor.ini's keys that name a file or folder hold the file system's bytes,
// whatever the file's encoding and whatever the path holds (letters beyond
// ASCII and beyond Windows-1252, a backslash, blanks and quotes): written
// as they are, read as they are; its text keeps the file's encoding.
TEST(IniSettings, PathsAreTheFileSystemsBytesInAFileOfAnyEncoding) {
    const std::string paths[] = {"/home/u/Halle/", "/home/u/B\xC3\xBCro M\xC3\xBCller/S\xC3\xBC" "d/",
                                 "/home/u/\xE8\xA8\xAD\xE8\xA8\x88/\xC5\x81\xC3\xB3" "d\xC5\xBA/", "/home/u/a\\b/",
                                 "/home/u/Jobs 'q\"uote/", "/home/u/Halle S\xFC" "d/" /* Latin-1, no UTF-8 */};
    const struct {
        const char* what;
        std::string bytes;
        std::string font; // [Text] FontName as a read gives it
    } files[] = {
        {"UTF-8", "; f\xC3\xBCr S\xC3\xBC" "d\r\n[Text]\r\nFontName=Schrift S\xC3\xBC" "d\r\n", "Schrift S\xFC" "d"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF[Text]\r\nFontName=Schrift S\xC3\xBC" "d\r\n", "Schrift S\xFC" "d"},
        {"Windows-1252", "; f\xFCr S\xFC" "d\r\n[Text]\r\nFontName=Schrift S\xFC" "d\r\n", "Schrift S\xFC" "d"},
        {"ASCII", "[Text]\r\nFontName=Arial\r\n", "Arial"},
    };
    for (const auto& f : files)
        for (const std::string& p : paths) {
            SCOPED_TRACE(std::string(f.what) + " " + p);
            test::ScopedConfigHome home;
            test::WitnessedSession s;
            fs::create_directory(home.dir / "QOR");
            const fs::path ini = home.dir / "QOR" / "qor.ini";
            writeFile(ini, f.bytes);
            SaveIniSetting(s, "Command", "Line", p + "Job.QOR /DEV");
            SaveIniSetting(s, "FileLocation", "ProjFolder", p);
            SaveIniSetting(s, "FileLocation", "ProjFolder", p); // over itself
            SaveIniSetting(s, "ProjData", "HCL", p + "site.hcl");
            SaveIniSetting(s, "ProjData", "PDT", p + "R\xF6hre.PDT"); // a Latin-1 file name
            const std::string written = readFile(ini);
            for (const std::string& line : {"Line=" + p + "Job.QOR /DEV", "ProjFolder=" + p, "HCL=" + p + "site.hcl",
                                            "PDT=" + p + "R\xF6hre.PDT"})
                EXPECT_NE(written.find("\r\n" + line + "\r\n"), std::string::npos) << line << "\n" << written;
            EXPECT_EQ(GetIniSetting(s, "FileLocation", "ProjFolder", ""), p);
            EXPECT_EQ(GetIniSetting(s, "command", "line", ""), p + "Job.QOR /DEV");
            EXPECT_EQ(iniSettingOr(s, "ProjData", "HCL", "user.hcl"), p + "site.hcl");
            EXPECT_EQ(GetIniSetting(s, "ProjData", "PDT", ""), p + "R\xF6hre.PDT");
            EXPECT_EQ(GetIniSetting(s, "Text", "FontName", ""), f.font);
        }
}

TEST_F(IniFileTest, DamagedFileIsReportedOnceAndItsLinesAreKept) {
    test::ScopedScriptedUi ui(s);
    ini.reportTo = {&s, true};
    ui.host.allowUnscripted = true;
    std::string damaged = "[AutoSave]\r\nAutoSave=True\r\n";
    damaged += std::string(40, '\0') + "\r\n[Font]\r\nName=Arial\r\n";
    writeFile(path, damaged);

    EXPECT_EQ(ini.GetStringValue("AutoSave", "AutoSave"), "True");
    EXPECT_EQ(ini.GetStringValue("Font", "Name"), "Arial");
    ini.SaveStringValue("Command", "Line", "qor");
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_NE(ui.host.messages[0].text.find("damaged"), std::string::npos);
    EXPECT_NE(ui.host.messages[0].text.find("\nin QOR.CIniFile.GetStringValue at line 0"), std::string::npos);
    EXPECT_EQ(readFile(path), damaged + "[Command]\r\nLine=qor\r\n");
}

// Lines end alike whatever ends them. No value is taken from a line that
// holds binary data, nor from a last line without its line break (cut short,
// or ended by hand without one): the file is named once with the line, and
// a write keeps such a line as it was, the cut one still last and unended.
TEST_F(IniFileTest, LinesEndAlikeAndNoValueComesFromACutOrDamagedLine) {
    test::ScopedScriptedUi ui(s);
    ini.reportTo = {&s, true};
    ui.host.allowUnscripted = true;
    const struct {
        const char* what;
        std::string bytes;
        const char* pdt;     // what PDT reads as
        const char* hcl;     // what HCL reads as
        const char* report;  // nullptr: no message
        std::string written; // the file after a write of [Command] Line=qor
    } cases[] = {
        {"lone CRs", "[Options]\rPDT=SITE.PDT\rHCL=site.hcl\r", "SITE.PDT", "site.hcl", nullptr,
         "[Options]\r\nPDT=SITE.PDT\r\nHCL=site.hcl\r\n[Command]\r\nLine=qor\r\n"},
        {"LF and CR LF mixed", "[Options]\nPDT=SITE.PDT\r\nHCL=site.hcl\n", "SITE.PDT", "site.hcl", nullptr,
         "[Options]\r\nPDT=SITE.PDT\r\nHCL=site.hcl\r\n[Command]\r\nLine=qor\r\n"},
        {"cut inside its last line", "[Options]\r\nHCL=site.hcl\r\nPDT=SITE.P", "", "site.hcl",
         "ends inside its line 3, which has no line break",
         "[Options]\r\nHCL=site.hcl\r\n[Command]\r\nLine=qor\r\nPDT=SITE.P"},
        {"a control character", "[Options]\r\nPDT=SI\x01TE.PDT\r\nHCL=site.hcl\r\n", "", "site.hcl",
         "is damaged from line 2", "[Options]\r\nPDT=SI\x01TE.PDT\r\nHCL=site.hcl\r\n[Command]\r\nLine=qor\r\n"},
        {"damaged in two lines", "[Options]\r\nHCL=site.hcl\r\nPDT=SI\x01TE.PDT\r\nX=\x02\r\n", "", "site.hcl",
         "is damaged from line 3", "[Options]\r\nHCL=site.hcl\r\nPDT=SI\x01TE.PDT\r\nX=\x02\r\n[Command]\r\nLine=qor\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path, c.bytes);
        s.logRun.reportedFiles.clear();
        ui.host.clear();
        EXPECT_EQ(ini.GetStringValue("Options", "PDT"), c.pdt);
        EXPECT_EQ(ini.GetStringValue("Options", "HCL"), c.hcl);
        ini.SaveStringValue("Command", "Line", "qor");
        EXPECT_EQ(readFile(path), c.written);
        EXPECT_EQ(ini.GetStringValue("Options", "PDT"), c.pdt);
        if (!c.report) {
            EXPECT_TRUE(ui.host.messages.empty());
            continue;
        }
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_NE(ui.host.messages[0].text.find("The settings file " + path + " " + c.report), std::string::npos)
            << ui.host.messages[0].text;
        // and it stands in the error log, where a user who closed the box finds it
        EXPECT_NE(readFile(errorLogPath(s)).find("The settings file " + path + " " + c.report), std::string::npos);
    }
}

TEST_F(IniFileTest, UnreadableFileReadsEmptyAndIsNeverReplaced) {
    test::ScopedScriptedUi ui(s);
    ini.reportTo = {&s, true};
    ui.host.allowUnscripted = true;
    fs::create_directory(path); // exists, but cannot be read as a file
    fs::create_directory(fs::path(path) / "inside");
    EXPECT_EQ(ini.GetStringValue("A", "B"), "");
    ini.SaveStringValue("A", "B", "v");
    EXPECT_EQ(ini.GetNumericValue("A", "B"), -1);
    EXPECT_EQ(ui.host.messages.size(), 1u);
    EXPECT_TRUE(fs::is_directory(fs::path(path) / "inside"));
}

// A named pipe under the file's name is never waited on: it reads as an
// unreadable file at once and is left as it is.
TEST_F(IniFileTest, NamedPipeReadsEmptyAtOnceAndIsLeftAlone) {
    test::ScopedScriptedUi ui(s);
    ini.reportTo = {&s, true};
    ui.host.allowUnscripted = true;
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    EXPECT_EQ(ini.GetStringValue("A", "B"), "");
    ini.SaveStringValue("A", "B", "v");
    EXPECT_EQ(ui.host.messages.size(), 1u);
    EXPECT_TRUE(fs::is_fifo(path));
}

TEST_F(IniFileTest, LinkedFileIsWrittenWhereItLives) {
    fs::create_directory(dir / "dotfiles");
    writeFile(dir / "dotfiles" / "real.ini", "[A]\r\nx=1\r\n");
    fs::create_symlink(dir / "dotfiles" / "real.ini", path);
    ini.SaveStringValue("A", "y", "2");
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(readFile(dir / "dotfiles" / "real.ini"), "[A]\r\nx=1\r\ny=2\r\n");
}

TEST_F(IniFileTest, MissingFolderWritesNothing) {
    ini.Init((dir / "nofolder" / "x.ini").string());
    ini.SaveStringValue("A", "B", "v");
    EXPECT_FALSE(fs::exists(dir / "nofolder"));
}

TEST(IniSettings, QorIniInTheUsersFolder) {
    test::ScopedConfigHome home;
    test::WitnessedSession s;
    // The start-up creates the folder as "QOR"; qor.ini is looked up in "qor".
    fs::create_directory(home.dir / "QOR");
    EXPECT_EQ(errorOf([&] { GetIniSetting(s, "FileLocation", "qorlast", "/default"); }), iniErr::FileNotFound);

    SaveIniSetting(s, "FONT", "Name", "");
    EXPECT_TRUE(fs::exists(home.dir / "QOR" / "qor.ini"));
    EXPECT_EQ(GetIniSetting(s, "Font", "Name", "x"), "x");       // empty value: the default
    EXPECT_EQ(GetIniSetting(s, "Font", "Name", ""), "");         // empty default: the stored text
    EXPECT_EQ(GetIniSetting(s, "Font", "Missing", "Arial"), "Arial");
    SaveIniSetting(s, "Font", "Name", "Courier New");
    EXPECT_EQ(GetIniSetting(s, "FONT", "NAME", "x"), "Courier New");
    EXPECT_EQ(readFile(home.dir / "QOR" / "qor.ini"), "[FONT]\r\nName=Courier New\r\n");
}

// A qor.ini value that is not what its key holds is named with its cause
// (a number beyond any number is an overflow), key, text and file once a run, however often and by whichever reader it
// is read (the drawing at each redraw, the preferences at each opening),
// and the default stands.
TEST(IniSettings, AValueNotOfItsKindIsNamedOnceARun) {
    test::ScopedConfigHome home;
    test::TempDir prog;
    fs::create_directory(home.dir / "QOR");
    const std::string ini = (home.dir / "QOR" / "qor.ini").string();
    writeFile(ini, "[Text]\r\nFontBold=Maybe\r\nFontItalic=yes\r\nFontSize=12pt\r\nColour=1e400\r\n"
                   "[AutoNode]\r\nNodeStep=1e999\r\n");
    const SettingReader drawing{"PipeDraw", "DrawView", 60}, preferences{"frmOptions", "Form_Load", 8};
    const struct {
        const char* what;
        std::function<double(const Session&, const SettingReader&)> read;
        double def;
        std::string told;
    } cases[] = {
        {"a truth value Maybe",
         [](const Session& s, const SettingReader& at) { return iniTruthValue(s, "Text", "FontBold", false, at); }, 0,
         "Type mismatch: the setting [Text] FontBold in " + ini + " holds \"Maybe\"; the default False is used"},
        {"a truth value yes",
         [](const Session& s, const SettingReader& at) { return iniTruthValue(s, "Text", "FontItalic", true, at); }, 1,
         "Type mismatch: the setting [Text] FontItalic in " + ini + " holds \"yes\"; the default True is used"},
        {"a number with a unit",
         [](const Session& s, const SettingReader& at) { return iniNumber(s, "Text", "FontSize", 8, at); }, 8,
         "Type mismatch: the setting [Text] FontSize in " + ini + " holds \"12pt\"; the default 8 is used"},
        {"a number 1e400",
         [](const Session& s, const SettingReader& at) { return iniNumber(s, "Text", "Colour", 12, at); }, 12,
         "Overflow: the setting [Text] Colour in " + ini + " holds \"1e400\"; the default 12 is used"},
        {"a whole number 1e999",
         [](const Session& s, const SettingReader& at) {
             return double(iniWholeNumber(s, "AutoNode", "NodeStep", 1, 32767, 1, at));
         },
         1, "Overflow: the setting [AutoNode] NodeStep in " + ini + " holds \"1e999\"; the default 1 is used"},
    };
    test::WitnessedSession s;
    s.ProgramFolder = prog.str();
    test::ScopedScriptedUi ui(s);
    ui.host.allowUnscripted = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui.host.clear();
        for (const SettingReader& at : {drawing, drawing, preferences, preferences, preferences})
            EXPECT_EQ(c.read(s, at), c.def);
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].text.rfind(c.told, 0), 0u) << ui.host.messages[0].text;
    }
}

TEST(IniSettings, SaveWithoutTheFolderWritesNothing) {
    test::ScopedConfigHome home;
    test::WitnessedSession s;
    SaveIniSetting(s, "AutoSave", "AutoSave", "True");
    EXPECT_FALSE(fs::exists(home.dir / "qor"));
    EXPECT_FALSE(fs::exists(home.dir / "QOR"));
}

// Every writer of the settings files (qor.ini, the settings store through
// both of its users, qorlast.txt): a full disk half-way and a read-only file
// leave the old file whole, the failure names its cause and no temporary file
// stays behind; a new file takes the permissions the umask allows.
TEST(SettingsWriters, FullDiskReadOnlyFileAndUmask) {
    test::ScopedConfigHome home;
    test::TempDir prog;
    test::WitnessedSession s;
    s.ProgramFolder = prog.str();
    test::ScopedScriptedUi ui(s);
    ui.host.allowUnscripted = true;
    fs::create_directory(home.dir / "QOR");
    CAppSettings store;
    store.faults = &s.hosts.fileFault;
    store.setRootKey(HKEY_CURRENT_USER_KEY);
    store.Init("Morvex", "QOR");

    // Each writer: its file and one write, giving the text of the error it
    // raised or showed ("" when it wrote).
    struct Writer {
        const char* name;
        fs::path file;
        std::function<std::string()> write;
    };
    auto raised = [](const std::function<void()>& f) -> std::string {
        try {
            f();
        } catch (const QorError& e) {
            return std::to_string(e.number()) + " " + e.description();
        }
        return "";
    };
    const std::vector<Writer> writers = {
        {"qor.ini", home.dir / "QOR" / "qor.ini",
         [&] { return raised([&] { SaveIniSetting(s, "Font", "Name", "Arial"); }); }},
        {"settings store", home.dir / "QOR" / "settings_store.ini",
         [&] { return raised([&] { store.SaveSetting("MRU Files", "Count", "1"); }); }},
        {"window positions", home.dir / "QOR" / "settings_store.ini",
         [&] { return raised([&] { RuntimeSettingsStore::SaveSetting(s, "QOR", "FormPos", "QORF02_Top", " 10"); }); }},
        {"qorlast.txt", prog / "qorlast.txt",
         [&] {
             ui.host.clear();
             s.IntVars[iv::LastStateWritten] = 0;
             closedown(s, {});
             return ui.host.messages.empty() ? std::string() : ui.host.messages.back().text;
         }},
    };
    auto folderNames = [](const fs::path& folder) {
        std::vector<std::string> n;
        for (const auto& e : fs::directory_iterator(folder)) n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    };

    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        // The last-state file's old content is one it can read (one it
        // cannot is kept aside as .bad before it is replaced).
        std::string old = "[Old]\r\nkept=1\r\n";
        if (w.file.filename() == "qorlast.txt") {
            old = "QOR,1,10:00,\r\n";
            for (int line = 2; line <= 27; ++line) old += "\r\n";
        }
        writeFile(w.file, old);
        const auto before = folderNames(w.file.parent_path());

        s.hosts.fileFault = [](FileStep step, const std::string&, std::size_t) {
            return step == FileStep::Write ? ENOSPC : 0;
        };
        std::string error = w.write();
        EXPECT_NE(error.find("Disk full"), std::string::npos) << error;
        EXPECT_NE(error.find(w.file.filename().string()), std::string::npos) << error;
        EXPECT_EQ(readFile(w.file), old);
        EXPECT_EQ(folderNames(w.file.parent_path()), before);
        s.hosts.fileFault = nullptr;

        ::chmod(w.file.c_str(), 0444);
        error = w.write();
        EXPECT_NE(error.find("Path/File access error"), std::string::npos) << error;
        EXPECT_EQ(readFile(w.file), old);
        struct stat st {};
        ::stat(w.file.c_str(), &st);
        EXPECT_EQ(st.st_mode & 07777, 0444u);
        ::chmod(w.file.c_str(), 0644);

        fs::remove(w.file);
        const mode_t mask = ::umask(027);
        error = w.write();
        ::umask(mask);
        EXPECT_EQ(error, "");
        ::stat(w.file.c_str(), &st);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
}

} // namespace
} // namespace qor
