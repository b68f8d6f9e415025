// A small open project for the pipe dialogs: the checker's test project
// (two pipe types, three head codes, design density 5.0) with a first pipe
// 1 -> 100 read and checked, and the undo history started.
#pragma once
#include "checker/checker_project.h"
#include "core/session.h"
#include "pipedialogs/add_pipe.h"
#include "projectfiles/undo_store.h"

namespace qor::test {

// The add dialog's values for a pipe from the picked pipe's end node, without
// a head.
inline AddPipeValues addPipeValues(const std::string& endNode, const std::string& length,
                                   const std::string& direction = "E", const std::string& slope = "0.00",
                                   const std::string& size = "80") {
    AddPipeValues v;
    for (auto& t : v.et) t = "0";
    v.et[et::EndNode] = endNode;
    v.et[et::Length] = length;
    v.et[et::HeadDensity] = "";
    v.size = size;
    v.direction = direction;
    v.slope = slope;
    v.headCode = NoHeadEntry;
    return v;
}

class PipeProject : public CheckerProject {
public:
    explicit PipeProject(std::vector<std::string> pipeLines = {"    1  100   80    3.000 E       1   0   0"}) {
        s().ErrorsShown = -1;
        startUndoHistory(s().undo);
        lines(pipeLines);
        check();
        shown.clear();
    }
};

} // namespace qor::test
