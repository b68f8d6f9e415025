// Helpers for tests: fixture paths and fresh temporary folders.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qor::test {

inline std::filesystem::path fixture(const std::string& name) { return std::filesystem::path(QOR_FIXTURES) / name; }

// A fresh, empty folder under the system temporary folder, removed when the
// object goes out of scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& p);
// A path as the program's messages name it (a temporary folder of any
// length makes the tests' paths as long as it is): the program's own
// shortening, whose cuts its tests pin, so that no test repeats the rule.
std::string shownPath(const std::string& path);
// A value as an INI file gives it back: at most its first 254 characters
// (a path under a long temporary folder is longer).
inline std::string iniReadBack(const std::string& value) { return value.substr(0, 254); }
// The text as one word of a shell command, whatever blanks, quotes or other
// marks it holds.
std::string shellQuoted(const std::string& text);
void writeFile(const std::filesystem::path& p, const std::string& bytes);
// The lines of a text whose every line ends in CR LF (as the program writes
// its files), and such a text made of lines.
std::vector<std::string> crlfLines(const std::string& text);
std::string crlfText(const std::vector<std::string>& lines);
// Such a text without its line n (from 1), or of its first n lines only.
std::string crlfTextWithout(const std::vector<std::string>& lines, std::size_t n);
std::string crlfTextOfFirst(const std::vector<std::string>& lines, std::size_t n);

// Rewrites the uncompressed size that the first entry of the zip archive
// declares, in its local and its central header, as an archive made to
// mislead a reader declares it. False when the archive has no such headers.
bool declareFirstEntrySize(const std::filesystem::path& zip, std::uint32_t size);

} // namespace qor::test
