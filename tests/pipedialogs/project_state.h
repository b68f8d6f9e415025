// What a refused command must leave as it was: the project lines, the pipe
// and head tables as far as their counts reach, the undo list and the
// changed flag.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "core/header_lines.h"
#include "core/network_tables.h"
#include "core/registers.h"
#include "core/session.h"
#include "projectfiles/undo_store.h"

namespace qor::test {

struct ProjectState {
    std::vector<std::string> lines;
    int lastLine = 0, pipes = 0, heads = 0, changed = 0;
    std::vector<int> pipeInts;
    std::vector<double> pipeFloats, headFloats;
    std::vector<std::string> undo; // the entries the undo list offers, with their labels
};

inline ProjectState projectState(const Session& s) {
    ProjectState st;
    const NetworkTables& n = s.net;
    st.lines.assign(s.ProjectLines.begin(), s.ProjectLines.end());
    st.lastLine = s.IntVars[iv::LastProjectLine];
    st.pipes = s.IntVars[iv::PipeCount];
    st.heads = s.IntVars[iv::HeadCount];
    st.changed = s.IntVars[iv::DataChanged];
    for (int p = 1; p <= std::clamp(st.pipes, 0, PipeRowsTop); ++p) {
        for (int c = 0; c < PipeIntCols; ++c) st.pipeInts.push_back(n.PipeInts(p, c));
        for (int c = 0; c < PipeFloatCols; ++c) st.pipeFloats.push_back(n.PipeFloats(p, c));
    }
    for (int h = 1; h <= std::clamp(st.heads, 0, HeadRowsTop); ++h)
        for (int c = 0; c < HeadFloatCols; ++c) st.headFloats.push_back(n.HeadFloats(h, c));
    for (int e : undoEntriesOffered(s.undo)) st.undo.push_back(std::to_string(e) + " " + undoEntryLabel(s.undo, e));
    return st;
}

// What differs between two states, "" when nothing does.
inline std::string stateChange(const ProjectState& was, const ProjectState& now) {
    if (was.lines != now.lines) {
        for (std::size_t i = 0; i < was.lines.size() && i < now.lines.size(); ++i)
            if (was.lines[i] != now.lines[i])
                return "line " + std::to_string(i) + " \"" + was.lines[i] + "\" is now \"" + now.lines[i] + "\"";
        return "the project lines";
    }
    if (was.lastLine != now.lastLine) return "LastProjectLine";
    if (was.pipes != now.pipes) return "PipeCount " + std::to_string(was.pipes) + " is now " + std::to_string(now.pipes);
    if (was.heads != now.heads) return "HeadCount " + std::to_string(was.heads) + " is now " + std::to_string(now.heads);
    if (was.pipeInts != now.pipeInts || was.pipeFloats != now.pipeFloats) return "the pipe table";
    if (was.headFloats != now.headFloats) return "the head table";
    if (was.undo != now.undo) return "the undo list, now " + (now.undo.empty() ? std::string() : now.undo.front());
    if (was.changed != now.changed) return "DataChanged";
    return "";
}

} // namespace qor::test
