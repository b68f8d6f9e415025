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
        for (int k = treein::MainStart; k <= treein::HeadRise; ++k) treeInput(p.s(), k).clear();
        treeInput(p.s(), treein::MainStart) = "100";
        treeInput(p.s(), treein::MainDirection) = "90";
        treeInput(p.s(), treein::MainLength) = "5";
        treeInput(p.s(), treein::RangeCount) = "4";
        treeInput(p.s(), treein::RangeSpacing) = "3";
        treeInput(p.s(), treein::FirstNode) = "110";
        treeInput(p.s(), treein::Side1Heads) = "6";
        treeInput(p.s(), treein::RangeDirection) = "0";
        treeInput(p.s(), treein::HeadCode) = "01 15.0  80.00";
        treeInput(p.s(), treein::HeadSpacing) = "3";
        treeInput(p.s(), treein::FirstPipe) = "1.5";
        treeInput(p.s(), treein::Side2Heads) = "4";
    }
    CheckerProject p;
};

} // namespace qor::test
