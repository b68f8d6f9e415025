// The header lines' one door: the save's check on one line, the setter, and
// the undo store's restore of lines taken from the project.
#include "projectfiles/header_line.h"

#include <utility>

#include "core/header_lines.h"
#include "core/session.h"
#include "platform/text_encoding.h"
#include "projectfiles/project_file.h"
#include "projectfiles/project_reader.h"

namespace qor {

std::string headerLineRefusal(int line, const std::string& box, const std::string& text) {
    if (line < hl::First || line > hl::Last) return "The field \"" + box + "\" is no header line of the project.";
    std::string why;
    if (lineNotReadBack(fileWithHeaderLine(line, text), 3, why) == 0) return {};
    if (endsProjectLines(text))
        return "The field \"" + box + "\" cannot hold the text END alone: the project file would end there.";
    return "The field \"" + box + "\" " + why + ".";
}

bool setHeaderLine(Session& s, int line, const std::string& text, const std::string& box, std::string* refusal) {
    std::string refused = headerLineRefusal(line, box, text);
    if (refusal) *refusal = refused;
    if (!refused.empty()) return false;
    s.ProjectLines[std::size_t(line)] = text;
    return true;
}

bool headerTextOffered(int line, const std::string& text) {
    return headerLineRefusal(line, "", text).empty() && lettersCp1252Loses(utf8FromText(text)).empty();
}

HeaderLineStandIn::HeaderLineStandIn(Session& s, int line, const std::string& text, const std::string& box)
    : s_(s), line_(line), kept_(s.ProjectLines[std::size_t(line)]) {
    setHeaderLine(s, line, text, box);
}

HeaderLineStandIn::~HeaderLineStandIn() { s_.ProjectLines[std::size_t(line_)] = std::move(kept_); }

void restoreProjectLines(Session& s, const std::vector<std::string>& snapshot, int count) {
    for (int i = 1; i <= count && i < int(snapshot.size()) && i < int(s.ProjectLines.size()); ++i)
        s.ProjectLines[std::size_t(i)] = snapshot[std::size_t(i)];
}

} // namespace qor
