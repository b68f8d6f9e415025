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

class TreeCommitTest : public ::testing::Test {
protected:
    void SetUp() override {
        p.ui.host.allowUnscripted = true; // the full re-check may report the new heads
        for (int k = sdv::TreeMainStart; k <= sdv::TreeHeadRise; ++k) treeInput(p.s(), k).clear();
        treeInput(p.s(), sdv::TreeMainStart) = "100";
        treeInput(p.s(), sdv::TreeMainDirection) = "90";
        treeInput(p.s(), sdv::TreeMainLength) = "5";
        treeInput(p.s(), sdv::TreeRangeCount) = "4";
        treeInput(p.s(), sdv::TreeRangeSpacing) = "3";
        treeInput(p.s(), sdv::TreeFirstNode) = "110";
        treeInput(p.s(), sdv::TreeSide1Heads) = "6";
        treeInput(p.s(), sdv::TreeRangeDirection) = "0";
        treeInput(p.s(), sdv::TreeHeadCode) = "01 15.0  80.00";
        treeInput(p.s(), sdv::TreeHeadSpacing) = "3";
        treeInput(p.s(), sdv::TreeFirstPipe) = "1.5";
        treeInput(p.s(), sdv::TreeSide2Heads) = "4";
    }
    CheckerProject p;
};

} // namespace qor::test
