#include "platform/text_wrap.h"

#include "platform/text_encoding.h"

namespace qor {

std::vector<std::string> wrapInColumn(const std::string& lead, const std::string& value,
                                      const std::function<bool(const std::string&)>& fits) {
    std::vector<std::string> lines;
    const std::string indent(lead.size(), ' ');
    std::string rest = value;
    bool first = true;
    while (true) {
        const std::string& head = first ? lead : indent;
        if (fits(head + rest) || rest.empty()) {
            lines.push_back(head + rest);
            return lines;
        }
        // The longest start of the rest that fits (at least one character).
        std::size_t n = 1;
        while (n < rest.size() && fits(head + rest.substr(0, n + 1))) ++n;
        // A letter of several bytes (a path's UTF-8) is never parted.
        std::size_t cut = textCut(rest, n), skip = 0;
        for (std::size_t k = n + 1; cut == 0 && k <= rest.size(); ++k) cut = textCut(rest, k);
        const auto blank = rest.find_last_of(' ', n);
        if (blank != std::string::npos && blank > 0 && rest.find_first_not_of(' ') < blank) {
            cut = blank;
            skip = 1;
        } else if (const auto sep = rest.find_last_of("/\\", n - 1); sep != std::string::npos) {
            cut = sep + 1;
        }
        std::string piece = rest.substr(0, cut);
        while (skip == 1 && !piece.empty() && piece.back() == ' ') piece.pop_back();
        lines.push_back(head + piece);
        rest = rest.substr(cut + skip);
        while (skip == 1 && !rest.empty() && rest.front() == ' ') rest.erase(0, 1);
        if (rest.empty()) return lines;
        first = false;
    }
}

namespace {

// Where the path's first folder ends (its root and a drive "C:" with it):
// the start that a shortened path always shows. npos when there is none.
std::size_t firstFolderEnd(const std::string& path) {
    const std::size_t from = path.find_first_not_of("/\\");
    if (from == std::string::npos) return std::string::npos;
    std::size_t end = path.find_first_of("/\\", from);
    if (end != std::string::npos && end > from && path[end - 1] == ':') {
        const std::size_t next = path.find_first_not_of("/\\", end);
        end = next == std::string::npos ? std::string::npos : path.find_first_of("/\\", next);
    }
    return end;
}

} // namespace

std::string shortenedPath(const std::string& lead, const std::string& path,
                          const std::function<bool(const std::string&)>& fits) {
    if (fits(lead + path)) return lead + path;
    const auto sep = path.find_last_of("/\\");
    if (sep == std::string::npos || sep == 0) return lead + path;
    // Whatever the room, the start stays: a file name too long for any line
    // still shows where the file is.
    const std::size_t start = firstFolderEnd(path);
    if (start == std::string::npos || start >= sep) return lead + path;
    const std::string tail = path.substr(sep); // the separator and the file name
    const std::string ellipsis = "\x85";
    std::size_t keep = start;
    while (keep + 1 < sep && fits(lead + path.substr(0, keep + 1) + ellipsis + tail)) ++keep;
    return lead + path.substr(0, textCut(path, keep)) + ellipsis + tail;
}

} // namespace qor
