// The sources and the README describe this program in its own words: no
// numbered design documents and no talk of another program it would copy.
// Message texts the program shows keep their wording.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/test_paths.h"

namespace fs = std::filesystem;

namespace {

struct Finding {
    std::string where;
    std::string line;
};

// Texts the program shows that happen to hold a watched word: a message
// and a check box keep their wording.
const std::vector<std::string>& ownTexts() {
    static const std::vector<std::string> t{
        "Part Save",
        "The end node is the same as the original start node",
    };
    return t;
}

std::string withoutOwnTexts(std::string line) {
    for (const std::string& text : ownTexts())
        for (std::size_t at; (at = line.find(text)) != std::string::npos;) line.erase(at, text.size());
    return line;
}

std::vector<Finding> scan(const std::vector<fs::path>& roots) {
    // Numbered sections of a document (the capitalised word alone, or in any
    // case before a number), and a program this one would follow.
    static const std::regex section(R"(\bP[a]rts?\b)");
    static const std::regex numbered(R"(\bp[a]rts?\s*[0-9])", std::regex::icase);
    static const std::regex another(R"(\bthe original\b)", std::regex::icase);
    static const std::regex document(R"(\bspecif(ication)\b)", std::regex::icase);
    std::vector<Finding> found;
    auto check = [&](const fs::path& file) {
        const std::string ext = file.extension().string();
        if (ext != ".cpp" && ext != ".h" && ext != ".md" && ext != ".txt" && ext != ".cmake" && ext != ".sh" &&
            file.filename() != "CMakeLists.txt" && file.parent_path().filename() != "scripts")
            return;
        std::ifstream in(file);
        std::string raw;
        for (int n = 1; std::getline(in, raw); ++n) {
            const std::string line = withoutOwnTexts(raw);
            if (std::regex_search(line, section) || std::regex_search(line, numbered) ||
                std::regex_search(line, another) || std::regex_search(line, document))
                found.push_back({file.string() + ":" + std::to_string(n), raw});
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
    const auto found = scan({src / "src", src / "tests", src / "bench", src / "fuzz", src / "scripts", src / "docs",
                             src / "cmake", src / "README.md", src / "CMakeLists.txt"});
    for (const Finding& f : found) ADD_FAILURE() << f.where << ": " << f.line;
}

TEST(Words, TheScanFindsWhatItLooksFor) {
    // The scan itself, on a folder of planted lines.
    const qor::test::TempDir dir;
    fs::create_directories(dir / "docs");
    fs::create_directories(dir / "cmake");
    // Split so that this file does not hold the words it plants.
    std::ofstream(dir / "a.cpp") << "// as the P" "art 7.101 says\n"
                                 << "// kept as the " "original wrote it\n"
                                 << "// see the speci" "fication\n"
                                 << "msg(\"[Error 3] The end node is the same as the " "original start node\");\n"
                                 << "// the " "original's rounding\n"
                                 << "// Part Save and an origin point\n"
                                 << "// the state the P" "art's window reads\n"
                                 << "{\"Pipe type\", \"Pipe material and speci" "fication   \"},\n"
                                 << "// kept as p" "art 3.102 has it\n"
                                 << "// PA" "RT 3 and THE " "ORIGINAL and SPECI" "FICATION\n"
                                 << "// as part of the session, a parting line\n"
                                 << "// Pipe material and Speci" "fication, in another case\n";
    std::ofstream(dir / "docs" / "notes.md") << "A map of the code.\n"
                                             << "As The " "Original does.\n";
    std::ofstream(dir / "cmake" / "list.cmake") << "# layers, lowest first\n"
                                                << "# see the Speci" "fication\n";
    auto found = scan({dir.path()});
    std::vector<std::string> where;
    for (const Finding& f : found) where.push_back(fs::path(f.where).filename().string());
    std::sort(where.begin(), where.end());
    EXPECT_EQ(where, (std::vector<std::string>{"a.cpp:1", "a.cpp:10", "a.cpp:12", "a.cpp:2", "a.cpp:3", "a.cpp:5",
                                               "a.cpp:7", "a.cpp:8", "a.cpp:9", "list.cmake:2", "notes.md:2"}));
}
