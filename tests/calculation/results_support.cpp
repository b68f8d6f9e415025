/*
 * Fills a loaded test network with the head values the result phases read, and splits a summary
 * text into lines so tests can read the number after a label.
 */
#include "results_support.h"
#include "support/user_locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace qor::test {

void addHeadDetails(Session& s, const TNetwork& n, const NodePlan& plan) {
    auto& net = s.net;
    double total = 0;
    for (std::size_t i = 0; i < n.heads.size(); ++i) {
        const int h = int(i) + 1;
        const THead& hd = n.heads[i];
        // The head sits at the end node of its pipe, and plan.at throws if that node has no plan
        // position.
        const int node = n.pipes.at(std::size_t(hd.pipe - 1)).to;
        const auto& xy = plan.at(node);
        net.HeadFloats(h, hf::HeadCodeRow) = 1;
        net.HeadFloats(h, hf::HeadOrifice) = 15;
        net.HeadFloats(h, hf::HeadPlanX) = xy.first + 0.001;
        net.HeadFloats(h, hf::HeadPlanY) = xy.second + 0.001;
        net.HeadFloats(h, hf::HeadHeight) = net.PipeFloats(hd.pipe, pf::EndNodeZ);
        total += hd.area;
    }
    s.FloatVars[fv::TotalHeadArea] = total;
    s.FloatVars[fv::HighVelocityLimit] = 10.0;
    s.IntVars[iv::HeadSelectionOn] = 0;
    s.IntVars[iv::OperatingHeadCount] = 0;
}

std::vector<std::string> summaryLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto end = text.find("\r\n", pos);
        if (end == std::string::npos) {
            // A trailing piece without CR LF fails the test but is still kept as the last line.
            ADD_FAILURE() << "text does not end with CR LF: " << text.substr(pos);
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

double valueAfterLabel(const std::vector<std::string>& lines, const std::string& label, int occurrence) {
    int seen = 0;
    for (const auto& l : lines) {
        // Matching is a prefix test, and occurrence counts matches from 1, so 2 skips the first
        // match; 0 or less never matches and throws.
        if (l.rfind(label, 0) == 0 && ++seen == occurrence) return cStrtod(l.substr(label.size()));
    }
    throw std::runtime_error("no line " + label);
}

} // namespace qor::test
