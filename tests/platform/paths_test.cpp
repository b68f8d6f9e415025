#include <gtest/gtest.h>

#include "platform/paths.h"
#include "support/test_paths.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

using namespace qor;
namespace fs = std::filesystem;

namespace {

// Mixed-case files as a project copied from Windows would have them.
class PathResolver : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(tmp / "Jobs" / "Site A");
        test::writeFile(tmp / "Jobs" / "Site A" / "Plan.QOR", "p");
        test::writeFile(tmp / "Jobs" / "Site A" / "old.qor", "o");
        test::writeFile(tmp / "Jobs" / "Site A" / "README", "r");
        test::writeFile(tmp / "Jobs" / "Site A" / "notes.txt", "n");
        fs::create_directories(tmp / "Jobs" / "Site A" / "sub.qor"); // a folder, not a file
        test::writeFile(tmp / "Data.txt", "1");
        test::writeFile(tmp / "DATA.txt", "2");
    }
    std::string t(const std::string& rel) const { return tmp.str() + "/" + rel; }
    test::TempDir tmp;
};

// Sets or clears an environment variable for one test.
class EnvVar {
public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* v = std::getenv(name))
            old_ = v;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace

TEST_F(PathResolver, FindsExistingPathsWhateverTheirCase) {
    struct Case {
        std::string given, expected;
    };
    const Case cases[] = {
        {t("jobs/site a/plan.qor"), t("Jobs/Site A/Plan.QOR")},
        {t("JOBS/SITE A/PLAN.QOR"), t("Jobs/Site A/Plan.QOR")},
        {t("Jobs/Site A/Plan.QOR"), t("Jobs/Site A/Plan.QOR")},
        {t("jobs//site a/./plan.qor"), t("Jobs/Site A/./Plan.QOR")},
        {t("jobs/site a/"), t("Jobs/Site A/")},
        // Stored Windows paths.
        {tmp.str() + "\\JOBS\\site a\\Plan.qor", t("Jobs/Site A/Plan.QOR")},
        // What does not exist keeps its given name inside the folder that does.
        {t("JOBS/new.QOR"), t("Jobs/new.QOR")},
        {t("jobs/Missing/x.qor"), t("Jobs/Missing/x.qor")},
        // An exact match wins over another case.
        {t("Data.txt"), t("Data.txt")},
        {t("DATA.txt"), t("DATA.txt")},
        {t("data.TXT"), t("DATA.txt")}, // no exact one: the first in name order
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolvePath(c.given), c.expected) << c.given;
    EXPECT_EQ(resolvePath(""), "");
}

// "\\" is a letter of a name here: a path that is there is taken as given;
// one that is not is read as a stored Windows path where its folders are
// there, and kept as given where they are not.
TEST_F(PathResolver, ABackslashIsALetterOfANameThatIsThere) {
    test::writeFile(tmp / "a\\b.QOR", "x");
    fs::create_directories(tmp / "c\\d");
    test::writeFile(tmp / "c\\d" / "e.QOR", "x");
    const struct {
        std::string given, resolved;
        std::string name; // what follows lastPathSeparator
    } cases[] = {
        {t("a\\b.QOR"), t("a\\b.QOR"), "a\\b.QOR"},
        {t("c\\d/e.QOR"), t("c\\d/e.QOR"), "e.QOR"},
        {t("C\\D/E.qor"), t("c\\d/e.QOR"), "E.qor"},
        // A new name in a folder that is there, as a file dialog gives it.
        {t("x\\y.QOR"), t("x\\y.QOR"), "x\\y.QOR"},
        // Stored Windows paths.
        {tmp.str() + "\\JOBS\\site a\\Plan.qor", t("Jobs/Site A/Plan.QOR"), "Plan.qor"},
        {t("Jobs\\new.QOR"), t("Jobs/new.QOR"), "new.QOR"},
        {"C:\\Jobs\\none.pdf", "C:/Jobs/none.pdf", "none.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(resolvePath(c.given), c.resolved);
        const size_t sep = lastPathSeparator(c.given);
        ASSERT_NE(sep, std::string::npos);
        EXPECT_EQ(c.given.substr(sep + 1), c.name);
    }
    EXPECT_TRUE(isFileAnyCase(t("a\\b.QOR")));
    EXPECT_FALSE(pathExistsAnyCase(t("a/b.QOR")));
}

// Inside a folder found by another case, a name that is there exactly is
// taken before one that differs only in case (which would come first in
// name order); a stored folder path keeps the separator it ends in; and a
// relative name holding "\\" that is there is taken as given, not as a
// Windows path.
TEST_F(PathResolver, ExactNamesTrailingSeparatorsAndRelativeNamesAsGiven) {
    test::writeFile(tmp / "Jobs" / "Data.txt", "1");
    test::writeFile(tmp / "Jobs" / "DATA.txt", "2");
    EXPECT_EQ(resolvePath(t("jobs/Data.txt")), t("Jobs/Data.txt"));
    EXPECT_EQ(resolvePath(t("jobs/DATA.txt")), t("Jobs/DATA.txt"));
    EXPECT_EQ(resolvePath(t("jobs/data.txt")), t("Jobs/DATA.txt"));

    EXPECT_EQ(resolvePath(t("jobs\\site a\\")), t("Jobs/Site A/"));
    EXPECT_EQ(resolvePath(t("Jobs\\Site A\\")), t("Jobs/Site A/"));

    test::writeFile(tmp / "a\\b.QOR", "x");
    fs::create_directories(tmp / "a");
    test::writeFile(tmp / "a" / "b.QOR", "y"); // what the name would read as a Windows path
    const fs::path was = fs::current_path();
    fs::current_path(tmp.path());
    const std::string relative = resolvePath("a\\b.QOR");
    const bool file = isFileAnyCase("a\\b.QOR");
    fs::current_path(was);
    EXPECT_EQ(relative, "a\\b.QOR");
    EXPECT_TRUE(file);
}

TEST_F(PathResolver, TellsFilesFromFolders) {
    EXPECT_TRUE(isFileAnyCase(t("JOBS/site a/plan.qor")));
    EXPECT_FALSE(isDirAnyCase(t("JOBS/site a/plan.qor")));
    EXPECT_TRUE(isDirAnyCase(tmp.str() + "\\jobs\\SITE A"));
    EXPECT_FALSE(isFileAnyCase(t("jobs/site a")));
    EXPECT_FALSE(pathExistsAnyCase(t("jobs/SUB.QOR")));
    EXPECT_TRUE(pathExistsAnyCase(t("jobs/site a/SUB.QOR")));
    EXPECT_FALSE(pathExistsAnyCase(t("jobs/site b/plan.qor")));
}

TEST_F(PathResolver, GlobsFilesOnlyWithoutCaseInNameOrder) {
    EXPECT_EQ(globAnyCase(t("jobs/site a"), "*.qor"),
              (std::vector<std::string>{t("Jobs/Site A/old.qor"), t("Jobs/Site A/Plan.QOR")}));
    EXPECT_EQ(globAnyCase(tmp.str() + "\\JOBS\\Site A", "p?AN.*"),
              (std::vector<std::string>{t("Jobs/Site A/Plan.QOR")}));
    EXPECT_EQ(globAnyCase(t("jobs/site a"), "*.*").size(), 4u); // "README" too, as on Windows
    EXPECT_TRUE(globAnyCase(t("jobs/site a"), "*.pdt").empty());
    EXPECT_TRUE(globAnyCase(t("no such folder"), "*").empty());
}

TEST(Wildcards, MatchWithoutCase) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        {"*.pdt", "STD_PIPE.PDT", true}, {"*.qor", "x.qor.bak", false}, {"?.txt", "ab.txt", false},
        {"??.txt", "ab.TXT", true},      {"a*b*c", "aXbYc", true},     {"a*b*c", "aXbYcd", false},
        {"*", "", true},                 {"*.*", "README", true},      {"abc.*", "abc", true},
        {"abc.*", "abcd", false},        {"*.log", "error.log", true}, {"QOR_*.zip", "qor_err.zip", true},
        {"\u00DC*", "\u00FCber", true},  {"x", "X", true},             {"x", "xx", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
}

TEST(ProgramFolder, DefaultsToTheExecutablesFolderAndIsKeptWithoutATrailingSeparator) {
    const std::string exeFolder = fs::read_symlink("/proc/self/exe").parent_path().string();
    EXPECT_EQ(executableFolder(), exeFolder);
    EXPECT_EQ(programFolderFrom(""), exeFolder);
    EXPECT_EQ(programFolderFrom("/opt/qor/bin/"), "/opt/qor/bin");
    EXPECT_EQ(programFolderFrom("\\srv\\qor"), "/srv/qor");
}

TEST(UserFolders, FollowTheXdgSettings) {
    test::TempDir home;
    EnvVar h("HOME", home.str());
    EnvVar d("XDG_DOCUMENTS_DIR", std::nullopt);
    EnvVar c("XDG_CONFIG_HOME", std::nullopt);

    EXPECT_EQ(appDataFolder(), home.str() + "/.config/");
    EXPECT_EQ(documentsFolder(), home.str() + "/Documents/");

    fs::create_directories(home / ".config");
    test::writeFile(home / ".config" / "user-dirs.dirs",
                    "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                    "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(documentsFolder(), home.str() + "/Dokumente/");

    {
        EnvVar c2("XDG_CONFIG_HOME", home.str() + "/cfg/");
        EXPECT_EQ(appDataFolder(), home.str() + "/cfg/");
        EXPECT_EQ(documentsFolder(), home.str() + "/Documents/"); // no user-dirs.dirs there
    }
    {
        EnvVar d2("XDG_DOCUMENTS_DIR", "/data/docs");
        EXPECT_EQ(documentsFolder(), "/data/docs/");
    }
    EnvVar c3("XDG_CONFIG_HOME", "relative/ignored");
    EXPECT_EQ(appDataFolder(), home.str() + "/.config/");
}
