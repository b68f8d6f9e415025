// The header lines' one door: the save's check on one line, the setter, and
// the undo store's restore of lines taken from the project.
#include "projectfiles/header_line.h"

#include <utility>

#include "core/header_lines.h"
#include "core/kept_letters.h"
#include "core/session.h"
#include "platform/text_encoding.h"
#include "projectfiles/project_file.h"
#include "projectfiles/project_reader.h"

namespace qor {

// The only code that reaches a header line to write it, the one maker of
// its key. Defined here alone (checked by ctest header_lines).
class HeaderLineDoor {
public:
    static void line(Session& s, int i, std::string text) { s.ProjectLines.setAnyLine({}, std::size_t(i), std::move(text)); }
    static void clearBody(Session& s) { s.ProjectLines.clearBody({}); }
    static void restore(Session& s, const ProjectLineSnapshot& snap) { s.ProjectLines.restore({}, snap); }
};

std::string headerLineRefusal(int line, const std::string& box, const std::string& text) {
    if (line < hl::First || line > hl::Last) return "The field \"" + box + "\" is no header line of the project.";
    std::string why;
    if (lineNotReadBack(fileWithHeaderLine(line, text), 3, why) == 0) return {};
    if (endsProjectLines(text))
        return "The field \"" + box + "\" cannot hold the text END alone: the project file would end there.";
    return "The field \"" + box + "\" " + why + ".";
}

std::string headerTextRefusal(const Session& s, int line, const std::string& box, const std::string& text) {
    std::string refused = headerLineRefusal(line, box, text);
    if (!refused.empty() || text == s.ProjectLines[std::size_t(line)]) return refused;
    const std::string letters = lettersNotKeptNamed(utf8FromText(text));
    if (letters.empty()) return {};
    return "The field \"" + box + "\" holds letters a project file (Windows-1252) cannot keep:" + letters + ".";
}

bool setHeaderLine(Session& s, int line, const std::string& text, const std::string& box, std::string* refusal) {
    std::string refused = headerTextRefusal(s, line, box, text);
    if (refusal) *refusal = refused;
    if (!refused.empty()) return false;
    HeaderLineDoor::line(s, line, text);
    return true;
}

bool headerTextOffered(int line, const std::string& text) {
    return headerLineRefusal(line, "", text).empty() && lettersCp1252Loses(utf8FromText(text)).empty();
}

HeaderLineStandIn::HeaderLineStandIn(Session& s, int line, const std::string& text, const std::string& box)
    : s_(s), line_(line), kept_(s.ProjectLines[std::size_t(line)]) {
    setHeaderLine(s, line, text, box);
}

HeaderLineStandIn::~HeaderLineStandIn() { HeaderLineDoor::line(s_, line_, std::move(kept_)); }

void takeProjectFileLines(Session& s, const ProjectFileLines& file) {
    const std::vector<std::string>& lines = file.lines();
    for (int i = 1; i < int(s.ProjectLines.size()); ++i)
        HeaderLineDoor::line(s, i, i <= int(lines.size()) ? lines[std::size_t(i) - 1] : std::string());
}

void clearProjectLines(Session& s) {
    for (int i = hl::First; i <= hl::Last; ++i) setHeaderLine(s, i, "", hl::caption(i));
    HeaderLineDoor::clearBody(s);
}

// The lines were taken by the table itself, each written through its door.
void restoreProjectLines(Session& s, const ProjectLineSnapshot& snapshot) { HeaderLineDoor::restore(s, snapshot); }

} // namespace qor
