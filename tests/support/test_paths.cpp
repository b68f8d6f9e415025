/*
 * Supplies file and text helpers for tests: self-removing temporary folders named for the process,
 * whole-file reads and writes, CR LF line splitting and joining, shell quoting, and a patch of a
 * zip entry's declared size.
 */
#include "support/test_paths.h"

#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

#include "platform/file_write.h"
#include "support/run_home.h"

namespace qor::test {

// Named for the process and its start time: a later run removes the
// folders that a run killed outright left (run_home.h).
TempDir::TempDir() {
    // Static, so the process marks are worked out once per run. The random suffix is redrawn until
    // create_directory makes a folder that did not exist before.
    static const std::string marks = std::to_string(::getpid()) + "-" + processStartTime(::getpid()) + "-";
    std::random_device rd;
    for (;;) {
        auto p = std::filesystem::temp_directory_path() / ("qortest-" + marks + std::to_string(rd()));
        if (std::filesystem::create_directory(p)) {
            path_ = p;
            break;
        }
    }
}

TempDir::~TempDir() { removeFolder(path_); }

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> lines;
    // Only text ending in CR LF forms a line, so "a\r\nb" gives {"a"}, and a lone LF stays inside
    // its line.
    for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    return lines;
}

std::string crlfText(const std::vector<std::string>& lines) {
    std::string t;
    for (const auto& l : lines) t += l + "\r\n";
    return t;
}

std::string crlfTextWithout(const std::vector<std::string>& lines, std::size_t n) {
    auto l = lines;
    // With n counted from 1, n = 2 erases lines[1].
    l.erase(l.begin() + long(n - 1));
    return crlfText(l);
}

std::string crlfTextOfFirst(const std::vector<std::string>& lines, std::size_t n) {
    return crlfText({lines.begin(), lines.begin() + long(n)});
}

std::string shownPath(const std::string& path) { return messagePath(path); }

std::string shellQuoted(const std::string& text) {
    std::string q = "'";
    // Each quote closes the quoting, adds an escaped quote and reopens it, so it's becomes
    // 'it'\''s'.
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool declareFirstEntrySize(const std::filesystem::path& zip, std::uint32_t size) {
    std::string bytes = readFile(zip);
    // The signature of each header and where its uncompressed size stands.
    for (const auto& [signature, sizeAt] : {std::pair<std::string, std::size_t>{"PK\x03\x04", 22}, {"PK\x01\x02", 24}}) {
        const std::size_t at = bytes.find(signature);
        if (at == std::string::npos || at + sizeAt + 4 > bytes.size()) return false;
        // Writes the size little-endian, so 0x01020304 becomes the bytes 04 03 02 01.
        for (int k = 0; k < 4; ++k) bytes[at + sizeAt + std::size_t(k)] = char((size >> (8 * k)) & 0xFF);
    }
    // Written only after both headers are patched, so a false return leaves the file unchanged.
    writeFile(zip, bytes);
    return true;
}

} // namespace qor::test
