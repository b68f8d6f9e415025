// Inputs of a tree of four centre-fed ranges of ten heads from node 100.
#pragma once
#include <sstream>
#include <string>

#include "../checker/checker_project.h"
#include "tools/tree_planter.h"

namespace qor::test {

inline std::string pipeOf(const std::string& line) {
    std::istringstream in(line);
    std::string a, b;
    in >> a >> b;
    return a + "-" + b;
}

// The inputs of that tree, as the dialog keeps them.
inline void setTreeInputs(Session& s) {
    for (int k = sdv::TreeMainStart; k <= sdv::TreeHeadRise; ++k) treeInput(s, k).clear();
    treeInput(s, sdv::TreeMainStart) = "100";
    treeInput(s, sdv::TreeMainDirection) = "90";
    treeInput(s, sdv::TreeMainLength) = "5";
    treeInput(s, sdv::TreeRangeCount) = "4";
    treeInput(s, sdv::TreeRangeSpacing) = "3";
    treeInput(s, sdv::TreeFirstNode) = "110";
    treeInput(s, sdv::TreeSide1Heads) = "6";
    treeInput(s, sdv::TreeRangeDirection) = "0";
    treeInput(s, sdv::TreeHeadCode) = "01 15.0  80.00";
    treeInput(s, sdv::TreeHeadSpacing) = "3";
    treeInput(s, sdv::TreeFirstPipe) = "1.5";
    treeInput(s, sdv::TreeSide2Heads) = "4";
}

class TreeCommitTest : public ::testing::Test {
protected:
    void SetUp() override {
        p.ui.host.allowUnscripted = true; // the full re-check may report the new heads
        setTreeInputs(p.s());
    }
    CheckerProject p;
};

} // namespace qor::test
