// A small open project for the pipe dialogs: the checker's test project
// (two pipe types, three head codes, design density 5.0) with a first pipe
// 1 -> 100 read and checked, and the undo history started.
#pragma once
#include "checker/checker_project.h"
#include "core/session.h"
#include "projectfiles/undo_store.h"

namespace qor::test {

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
