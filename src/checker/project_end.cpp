#include "checker/project_end.h"

#include <algorithm>

#include "checker/pipe_line.h"
#include "checker/pipe_line_door.h"
#include "core/session.h"
#include "platform/numbers.h"
#include "platform/uihost.h"
#include "projectfiles/project_reader.h"

namespace qor {

ProjectEnd findProjectEnd(const Session& s) {
    ProjectEnd e;
    const int last = std::clamp(s.IntVars[iv::LastProjectLine], 0, MaxProjectLines);
    int lastUsed = hl::Last;
    for (int i = hl::FirstPipeLine; i <= MaxProjectLines; ++i) {
        const std::string& line = s.ProjectLines[std::size_t(i)];
        const LineKind kind = pipeLineKind(line);
        if (kind == LineKind::End) {
            e.endLine = i;
            return e;
        }
        if (kind == LineKind::Pipe) e.lastPipeLine = i;
        if (!line.empty()) lastUsed = i;
        if (i >= last && i > lastUsed) break;
    }
    e.endLine = std::min(MaxProjectLines, std::max(lastUsed + 1, e.lastPipeLine + 1));
    return e;
}

bool roomForPipeLines(Session& s, int lines, int addedPipes, int addedHeads) {
    const ProjectEnd e = findProjectEnd(s);
    std::string limit;
    if (e.endLine + lines > MaxProjectLines)
        limit = numText(static_cast<long long>(MaxProjectLines)) + " lines";
    else if (s.IntVars[iv::PipeCount] + addedPipes > s.net.MaxPipes)
        limit = numText(static_cast<long long>(s.net.MaxPipes)) + " pipes";
    else if (s.IntVars[iv::HeadCount] + addedHeads > s.net.MaxHeads)
        limit = numText(static_cast<long long>(s.net.MaxHeads)) + " heads";
    if (limit.empty()) return true;
    msgBox(s, "This would take the project past its limit of" + limit + "." + s.NewLine + "Nothing has been changed.",
           MsgButtons::OK, MsgIcon::Exclamation, "Project limit");
    return false;
}

bool insertPipeLinesAfter(Session& s, int afterLine, const std::vector<std::string>& lines, int addedPipes,
                          int addedHeads) {
    const ProjectEnd e = findProjectEnd(s);
    const int n = int(lines.size());
    if (!roomForPipeLines(s, n, addedPipes, addedHeads)) return false;
    const int at = std::clamp(afterLine, int(hl::Last), e.endLine - 1);
    // A line that closes a loop is composed as every closing pipe is, read
    // against the places of the last check (the lines keep their numbers
    // until they move down).
    std::vector<ComposedPipeLine> composed;
    for (const std::string& line : lines) composed.push_back(closedLine(s, line, at));
    // Everything after the insertion point, "END" included, moves down.
    moveLinesDown(s, at + 1, e.endLine, n);
    for (int k = 0; k < n; ++k) storePipeLine(s, at + 1 + k, std::move(composed[std::size_t(k)]));
    // There stands the end line, or the empty line after the last used one:
    // never a line of the user's.
    const std::string& endLine = s.ProjectLines[std::size_t(e.endLine + n)];
    if (endLine.empty() || endsProjectLines(endLine)) storeEndLine(s, e.endLine + n);
    s.IntVars[iv::LastProjectLine] = e.endLine + n;
    return true;
}

bool insertPipeLines(Session& s, const std::vector<std::string>& lines, int addedPipes, int addedHeads) {
    return insertPipeLinesAfter(s, findProjectEnd(s).lastPipeLine, lines, addedPipes, addedHeads);
}

} // namespace qor
