/*
 * Builds a test's program folder from shipped sources only: the build's archives, the passwords
 * section and self-test section filtered out of the build's QOR_install.ini, and the data files
 * from the source tree. Lines of that ini are read one at a time; a section header decides whether
 * it and the lines after it are kept, until the next header.
 */
#include "support/program_folder.h"

#include <algorithm>
#include <cctype>

#include "support/test_paths.h"

namespace qor::test {

namespace fs = std::filesystem;

namespace {

// The sections of QOR_install.ini that the build writes.
bool buildsSection(std::string line) {
    // Leading blanks are dropped and the name lowercased, so " [SelfTest]" gives "selftest" and is
    // kept.
    line.erase(0, line.find_first_not_of(" \t"));
    const auto close = line.find(']');
    if (line.empty() || line[0] != '[' || close == std::string::npos) return false;
    std::string name = line.substr(1, close - 1);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name == "designauth" || name == "selftest";
}

bool isSectionLine(const std::string& line) {
    const auto first = line.find_first_not_of(" \t");
    return first != std::string::npos && line[first] == '[';
}

void copyInto(const fs::path& from, const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

} // namespace

void copyShippedProgramFolder(const fs::path& to, const fs::path& bin, const fs::path& source) {
    const fs::path data = source / "data";
    fs::create_directories(to);
    for (const char* archive : {"DesignAuth_v2.dat", "ResDesignAuth.dat", "QOR_TEST_DATA_V2.dat", "Examples.zip"})
        if (fs::exists(bin / archive)) copyInto(bin / archive, to / archive);

    std::string kept;
    bool keep = false;
    const std::string ini = readFile(bin / "QOR_install.ini");
    // Lines before the first header are dropped, since keep starts false.
    for (std::size_t start = 0; start < ini.size();) {
        std::size_t end = ini.find('\n', start);
        if (end == std::string::npos) end = ini.size();
        std::string line = ini.substr(start, end - start);
        start = end + 1;
        // A trailing "\r" is stripped so every kept line ends in exactly one "\r\n", whatever the
        // source used.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (isSectionLine(line)) keep = buildsSection(line);
        if (keep) kept += line + "\r\n";
    }
    writeFile(to / "QOR_install.ini", kept);
    // Only the owner may read or write the written ini.
    fs::permissions(to / "QOR_install.ini", fs::perms::owner_read | fs::perms::owner_write);

    for (const auto& e : fs::recursive_directory_iterator(data / "program"))
        if (e.is_regular_file()) copyInto(e.path(), to / fs::relative(e.path(), data / "program"));
    for (const auto& e : fs::directory_iterator(data / "examples"))
        if (e.path().extension() == ".QOR") copyInto(e.path(), to / "Examples" / e.path().filename());
    for (const auto& e : fs::directory_iterator(data / "firstrun")) copyInto(e.path(), to / e.path().filename());
    // Besides its copy under its own name, qorlast.txt also becomes qorlast.dat.
    copyInto(data / "firstrun" / "qorlast.txt", to / "qorlast.dat");
}

std::string ownPipeDataFolder(const std::filesystem::path& under) {
    const fs::path folder = under / "pipedata";
    fs::create_directories(folder);
    // Overwriting lets a second call over the same folder refresh the copy instead of failing on
    // existing files.
    fs::copy(shippedPipeDataFolder(), folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return folder.string() + "/";
}

} // namespace qor::test
