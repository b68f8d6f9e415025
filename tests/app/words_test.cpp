// The sources and the README describe this program in its own words: no
// numbered design documents and no talk of another program it would copy.
// Message texts the program shows keep their wording.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Finding {
    std::string where;
    std::string line;
};

std::vector<Finding> scan(const std::vector<fs::path>& roots) {
    // Numbered sections of a document, and a program this one would follow.
    static const std::regex numbered(R"(\bP[a]rts?\b(?! Save))");
    static const std::regex another(R"(\b[Tt]he original('s)?\b(?! start node))");
    static const std::regex document(R"(\bspecif(ication)\b)", std::regex::icase);
    std::vector<Finding> found;
    auto check = [&](const fs::path& file) {
        const std::string ext = file.extension().string();
        if (ext != ".cpp" && ext != ".h" && ext != ".md" && ext != ".txt" && ext != ".cmake" && ext != ".sh" &&
            file.filename() != "CMakeLists.txt" && file.parent_path().filename() != "scripts")
            return;
        std::ifstream in(file);
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            std::smatch m;
            if (std::regex_search(line, numbered) || std::regex_search(line, m, another) ||
                std::regex_search(line, document))
                found.push_back({file.string() + ":" + std::to_string(n), line});
        }
    };
    for (const fs::path& root : roots) {
        if (fs::is_regular_file(root)) {
            check(root);
            continue;
        }
        if (!fs::is_directory(root)) continue;
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (e.is_regular_file()) check(e.path());
    }
    return found;
}

} // namespace

TEST(Words, SourcesAndReadmeSpeakOfThisProgramOnly) {
    const fs::path src(QOR_SOURCE_DIR);
    const auto found = scan({src / "src", src / "tests", src / "bench", src / "fuzz", src / "scripts",
                             src / "README.md", src / "CMakeLists.txt"});
    for (const Finding& f : found) ADD_FAILURE() << f.where << ": " << f.line;
}

TEST(Words, TheScanFindsWhatItLooksFor) {
    // The scan itself, on a folder of planted lines.
    const fs::path dir = fs::temp_directory_path() / "qor_words_scan";
    fs::create_directories(dir);
    {
        // Split so that this file does not hold the words it plants.
        std::ofstream(dir / "a.cpp") << "// as the P" "art 7.101 says\n"
                                     << "// kept as the " "original wrote it\n"
                                     << "// see the speci" "fication\n"
                                     << "msg(\"[Error 3] The end node is the same as the " "original start node\");\n"
                                     << "// the " "original's rounding\n"
                                     << "// Part Save and an origin point\n"
                                     << "// the state the P" "art's window reads\n";
    }
    const auto found = scan({dir});
    fs::remove_all(dir);
    ASSERT_EQ(found.size(), 5u);
    EXPECT_NE(found[0].where.find("a.cpp:1"), std::string::npos);
    EXPECT_NE(found[1].where.find("a.cpp:2"), std::string::npos);
    EXPECT_NE(found[2].where.find("a.cpp:3"), std::string::npos);
    EXPECT_NE(found[3].where.find("a.cpp:5"), std::string::npos);
    EXPECT_NE(found[4].where.find("a.cpp:7"), std::string::npos);
}
