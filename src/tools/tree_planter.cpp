/*
 * Turns the tree planter's stored inputs into pipe lines and adds them to the project.
 * readTreePlan reads the sd registers and replaces out-of-range values with fixed defaults or
 * limits. treePipeLines hands that plan to Planter, which writes the main, then for each range a
 * main step, an optional vertical pipe and the heads of each side, numbering nodes as it goes.
 * plantTree refuses a bad start node, a missing head code or too few node numbers, then inserts
 * the lines and commits them as one edit followed by a full check.
 */
#include "tools/tree_planter.h"

#include <algorithm>
#include <cmath>

#include "checker/checker.h"
#include "checker/node_limits.h"
#include "checker/pipe_run.h"
#include "checker/edit_road.h"
#include "checker/project_end.h"
#include "core/format.h"
#include "core/head_code_record.h"
#include "core/hosts.h"
#include "core/session.h"
#include "drawing/find_node.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/typed_number.h"

namespace qor {

namespace {

int int16Of(const std::string& text) {
    const double v = std::clamp(typedValue(text), -32768.0, 32767.0);
    return int(roundHalfEven(v));
}
float realOf(const std::string& text) { return float(typedValue(text)); }

std::string num(long long v) { return numText(v); }
std::string num(float v) { return numTextSingle(v); }

// Multiples of 45 become compass letters (0 and 360 both "N"), 999 and -999 become "U" and "D"
// with no slope, and any other angle is "*" and its number; a non-zero slope follows after "@".
std::string directionText(int direction, float slope) {
    std::string code;
    switch (direction) {
    case 0: case 360: code = "N"; break;
    case 45: code = "NE"; break;
    case 90: code = "E"; break;
    case 135: code = "SE"; break;
    case 180: code = "S"; break;
    case 225: code = "SW"; break;
    case 270: code = "W"; break;
    case 315: code = "NW"; break;
    case 999: return "U";
    case -999: return "D";
    default: code = "*" + Trim(numText(static_cast<long long>(direction))); break;
    }
    if (slope != 0) code += "@" + Trim(numTextSingle(slope));
    return code;
}

// Writes the pipes of one generation in order, keeping the node bookkeeping.
class Planter {
public:
    // Keeps a reference to the plan, so the plan must outlive run(); treePipeLines builds and runs
    // the Planter in one expression.
    explicit Planter(const TreePlan& p) : p_(p) {}

    // Worked numbering with firstNode 10, no vertical pipe, firstPipe 1, no head rise and two
    // side-1 heads: main to 10, pipes 10→11 and 11→12 with heads, so the next range's main node is
    // 13 and range 2 starts with main pipe 10→13.
    TreeLines run() {
        write(p_.mainStart, p_.firstNode, p_.mainLength, p_.mainDirection, 0, false, true);
        int mainNode = p_.firstNode;
        int nextRange = 0;
        for (int r = 1; r <= p_.rangeCount; ++r) {
            // Each later range is reached by a main pipe of rangeSpacing from the previous range's
            // main node to the node numbered after that range's last node.
            if (r > 1) {
                write(mainNode, nextRange, p_.rangeSpacing, p_.mainDirection, 0, false, true);
                mainNode = nextRange;
            }
            int root = mainNode;
            // The slope 90 - rangeSlope makes a flat range's vertical pipe exactly 90, which write
            // turns into straight up; this pipe carries the first head itself when there is no
            // first pipe.
            if (p_.verticalHeight > 0.1f) {
                write(mainNode, mainNode + 1, p_.verticalHeight, p_.rangeDirection + 180, 90 - p_.rangeSlope,
                      p_.firstPipe < 0.1f, false);
                root = mainNode + 1;
            }
            // Without a head rise the head sits at the end of the range pipe; otherwise riser()
            // writes a separate pipe that carries it.
            const bool headOnPipe = p_.headRise == 0;
            for (int h = 1; h <= p_.side1Heads; ++h) {
                if (h == 1) {
                    // With firstPipe at or below 0.1 no pipe is written here and the vertical
                    // pipe's end counts as the first head.
                    if (p_.firstPipe > 0.1f) {
                        write(root, root + 1, p_.firstPipe, p_.rangeDirection, p_.rangeSlope, headOnPipe, false);
                        riser();
                    }
                } else {
                    alongRange(p_.rangeDirection, p_.rangeSlope, headOnPipe);
                }
            }
            if (p_.side2Heads > 0) {
                riserOffset_ = 0;
                // Side 2 runs from the same root the opposite way, and its first pipe is the rest
                // of a head spacing, so the two first heads are headSpacing apart: spacing 3 and
                // firstPipe 1 give 2, never below 0.1.
                const float first = std::max(p_.headSpacing - p_.firstPipe, 0.1f);
                for (int h = 1; h <= p_.side2Heads; ++h) {
                    if (h == 1) {
                        // The end node is numbered after side 1's last node, so both sides can
                        // share the root without reusing a number.
                        write(root, lastEnd_ + 1, first, p_.rangeDirection + 180, -p_.rangeSlope, headOnPipe, false);
                        riser();
                    } else {
                        alongRange(p_.rangeDirection + 180, -p_.rangeSlope, headOnPipe);
                    }
                }
            }
            nextRange = lastEnd_ + 1;
        }
        return out_;
    }

private:
    void alongRange(int direction, float slope, bool head) {
        // Steps back over a head node that a riser added: after range node 12 and riser 12→13, the
        // next range pipe runs 12→14.
        const int start = lastEnd_ - riserOffset_;
        write(start, start + 1 + riserOffset_, p_.headSpacing, direction, slope, head, false);
        riser();
    }

    // A rise or drop to the head, square to the range whichever way the
    // range slopes.
    void riser() {
        if (p_.headRise == 0) return;
        const float s = p_.rangeSlope;
        const bool rise = p_.headRise > 0;
        int direction;
        float slope;
        // A flat range takes a plain vertical pipe; a sloped one tilts the riser so it stays
        // square to the range.
        if (std::fabs(s) < 0.1f) {
            direction = rise ? 999 : -999;
            slope = rise ? 90.0f : -90.0f;
        } else {
            const float tilt = 90.0f - std::fabs(s);
            // The upward square of a rising range leans back, of a falling one forward.
            const bool leansBack = (s > 0) == rise;
            // Example: a range at 90 degrees sloping up 10 with a rising head gives tilt 80,
            // direction 90-180 = -90 wrapped to 270, and slope 80.
            direction = leansBack ? p_.rangeDirection - 180 : p_.rangeDirection;
            slope = rise ? tilt : -tilt;
            if (direction < 0) direction += 360;
        }
        write(lastEnd_, lastEnd_ + 1, std::fabs(p_.headRise), direction, slope, true, false);
        // Set after write, since write resets the offset to 0 for every pipe.
        riserOffset_ = 1;
    }

    void write(int start, int end, float length, int direction, float slope, bool head, bool mainPipe) {
        if (slope == 90) direction = 999;
        if (slope == -90) direction = -999;
        // Folds angles into 0..359 while leaving the 999 and -999 vertical codes alone: 450
        // becomes 90, -90 becomes 270.
        if (direction < 0 && direction > -899) direction += 360;
        if (direction >= 360 && direction <= 898) direction -= 360;
        int size = 0;
        // Under racks the main drops straight down and every other pipe gets size 32; otherwise
        // size stays 0.
        if (p_.racks) {
            if (mainPipe) {
                direction = -999;
                slope = -90;
            } else {
                size = 32;
            }
        }
        if (direction == 999 || direction == -999) slope = 0;
        std::string line = num(static_cast<long long>(start)) + num(static_cast<long long>(end)) +
                            num(static_cast<long long>(size)) + num(length) + " " + directionText(direction, slope) +
                            num(1LL) + num(0LL);
        // The head is counted even under head code 0, so plantTree can refuse heads that have no
        // project code.
        if (head) {
            if (p_.headCode > 0) line += num(static_cast<long long>(p_.headCode)) + num(p_.headArea);
            ++out_.heads;
        }
        out_.lines.push_back(line);
        // The highest start and end numbers feed plantTree's check against the node numbers the
        // check takes.
        out_.highestStart = std::max(out_.highestStart, start);
        out_.highestEnd = std::max(out_.highestEnd, end);
        riserOffset_ = 0;
        lastEnd_ = end;
    }

    const TreePlan& p_;
    TreeLines out_;
    int lastEnd_ = 0;
    int riserOffset_ = 0;
};

} // namespace

// A reference into the sd registers, so the dialog's edits are what readTreePlan later reads.
std::string& treeInput(Session& s, int slot) { return s.sd[std::size_t(slot)]; }

std::vector<int> treeEndNodes(Session& s) { return nodeNumbersInUse(s, true); }

namespace {

// The source node a new network's first pipe starts from, as the check takes it.
int newSourceNode(const Session& s) {
    // A stored source node outside 1..highest start node falls back to 1.
    const int n = s.IntVars[iv::SourceNode];
    return n >= 1 && n <= highestNodeTaken(true) ? n : 1;
}
} // namespace

std::vector<int> treeMainStarts(Session& s) {
    std::vector<int> nodes = treeEndNodes(s);
    // A project without pipes offers only the source node, from which the main becomes the first
    // pipe.
    if (s.IntVars[iv::PipeCount] < 1) return {newSourceNode(s)};
    // An end node above the highest start node could start no pipe.
    std::erase_if(nodes, [](int n) { return n > highestNodeTaken(true); });
    return nodes;
}

TreeBoxValue treeBoxValue(int box, const std::string& typed) {
    struct Range {
        double minimum, maximum;
        int decimals;
    };
    // One row per treebox index, in treebox order: minimum, maximum, decimals.
    static constexpr Range Ranges[treebox::Count] = {{0.5, 99.9, 3}, {0, 360, 0}, {2.0, 6.1, 3}, {1, 9000, 0},
                                                   {0, 359, 0},    {2.0, 6.1, 3}, {0, 45, 1},  {0, 4, 3},
                                                   {0, 2, 3},      {-3, 3, 3}};
    // An out-of-range box index takes the nearest row.
    const Range& r = Ranges[std::clamp(box, 0, treebox::Count - 1)];
    TreeBoxValue out;
    out.value = typedValue(typed);
    if (box == treebox::MainDirection) {
        // A negative direction becomes 0 and counts as changed; above 360 is the racks marker 400,
        // not counted as changed.
        if (out.value < 0) out.value = 0, out.changed = true;
        else if (out.value > 360) out.value = 400;
    } else if (out.value < r.minimum || out.value > r.maximum) {
        // Example: head spacing typed as 7 becomes 6.1 with changed set.
        out.value = std::clamp(out.value, r.minimum, r.maximum);
        out.changed = true;
    }
    out.text = Trim(fmtNum(out.value, 9, r.decimals));
    return out;
}

TreePlan readTreePlan(Session& s) {
    auto in = [&](int slot) -> const std::string& { return treeInput(s, slot); };
    TreePlan p;
    p.mainStart = int16Of(in(sdv::TreeMainStart));
    p.mainDirection = int16Of(in(sdv::TreeMainDirection));
    p.mainLength = realOf(in(sdv::TreeMainLength));
    p.rangeCount = int16Of(in(sdv::TreeRangeCount));
    p.rangeSpacing = realOf(in(sdv::TreeRangeSpacing));
    p.firstNode = int16Of(in(sdv::TreeFirstNode));
    p.side1Heads = int16Of(in(sdv::TreeSide1Heads));
    p.rangeDirection = int16Of(in(sdv::TreeRangeDirection));
    p.headCode = int16Of(headCodeWrittenNumber(in(sdv::TreeHeadCode)));
    p.headSpacing = realOf(in(sdv::TreeHeadSpacing));
    p.rangeSlope = realOf(in(sdv::TreeRangeSlope));
    p.verticalHeight = realOf(in(sdv::TreeVerticalHeight));
    p.firstPipe = realOf(in(sdv::TreeFirstPipe));
    p.side2Heads = int16Of(in(sdv::TreeSide2Heads));
    p.headRise = realOf(in(sdv::TreeHeadRise));

    // Out-of-range values take defaults rather than the nearest limit: a main length of 150
    // becomes 0.2 and a spacing of 8 becomes 3.0.
    if (p.mainLength < 0.2f || p.mainLength > 100) p.mainLength = 0.2f;
    if (p.rangeSpacing < 0.5f || p.rangeSpacing > 6.1f) p.rangeSpacing = 3.0f;
    if (p.headSpacing < 0.5f || p.headSpacing > 6.1f) p.headSpacing = 3.0f;
    // Keeps generated nodes above the main's start: start 20 with first node 15 gives 30.
    if (p.firstNode <= p.mainStart) p.firstNode = p.mainStart + 10;
    if (p.rangeDirection < 0 || p.rangeDirection > 359) p.rangeDirection = 0;
    if (p.rangeSlope < -45 || p.rangeSlope > 45) p.rangeSlope = 0;
    p.verticalHeight = std::clamp(p.verticalHeight, 0.0f, 4.0f);
    if (p.firstPipe < 0) p.firstPipe = 0;
    if (p.firstPipe > p.headSpacing) p.firstPipe = p.headSpacing;
    // Without a vertical pipe or first pipe, run would write no pipe to side 1's first head, so a
    // 0.5 first pipe is given.
    if (p.verticalHeight == 0 && p.firstPipe == 0) p.firstPipe = 0.5f;
    // The area each head covers: spacings 3 and 3 give 9.
    p.headArea = p.rangeSpacing * p.headSpacing;
    // Racks carry no head area, no vertical pipes and only flat ranges.
    if (p.mainDirection > 360) {
        p.racks = true;
        p.headArea = 0;
        p.verticalHeight = 0;
        p.rangeSlope = 0;
    }
    return p;
}

TreeLines treePipeLines(const TreePlan& plan) { return Planter(plan).run(); }

TreePlanting plantTree(Session& s, const std::function<void()>& closed) {
    const TreePlan plan = readTreePlan(s);
    // A main from a node no pipe ends at would hang from nothing; without a
    // pipe it starts the network from any node a pipe may start at.
    const std::vector<int> ends = treeEndNodes(s);
    // Without pipes any start node that passes the range test below may begin the network;
    // otherwise it must be an end node.
    const bool fromNetwork = s.IntVars[iv::PipeCount] < 1 ||
                             std::find(ends.begin(), ends.end(), plan.mainStart) != ends.end();
    if (!fromNetwork || plan.mainStart < LowestStartNode || plan.mainStart > highestNodeTaken(true)) {
        msgBox(s,
               "The main cannot start from node" + numText(static_cast<long long>(plan.mainStart)) + "." + s.NewLine +
                   "Choose its start node from the list \"Start node number for main\".",
               MsgButtons::OK, MsgIcon::Exclamation, "Tree planter");
        return TreePlanting::NoStartNode;
    }
    const TreeLines t = treePipeLines(plan);
    // Heads without a code of the project would be lost, or changed, by the check.
    if (t.heads > 0 && (plan.headCode < 1 || plan.headCode > s.IntVars[iv::HeadCodeCount])) {
        msgBox(s,
               "Choose the head code of the heads first." + s.NewLine +
                   (s.IntVars[iv::HeadCodeCount] > 0
                        ? "The list \"Head code\" holds the head codes of the project."
                        : "The project has no head codes yet: add them in the project data."),
               MsgButtons::OK, MsgIcon::Exclamation, "Tree planter");
        return TreePlanting::NoHeadCode;
    }
    // The nodes after the main's start are numbered here: each one the check
    // would replace would tie the tree to another place.
    if (t.highestStart > highestNodeTaken(true) || t.highestEnd > highestNodeTaken(false)) {
        msgBox(s,
               "The tree would need node numbers up to" +
                   numText(static_cast<long long>(std::max(t.highestStart, t.highestEnd))) +
                   ", and a pipe starts at node" + numText(static_cast<long long>(highestNodeTaken(true))) +
                   " and ends at node" + numText(static_cast<long long>(highestNodeTaken(false))) +
                   " at most: no node number is left for it after node" +
                   numText(static_cast<long long>(plan.mainStart)) + "." + s.NewLine +
                   "Nothing has been planted: choose a lower \"First node no\", or fewer ranges or heads.",
               MsgButtons::OK, MsgIcon::Exclamation, "Tree planter");
        return TreePlanting::NoNodeNumberLeft;
    }
    const Insertion inserted = insertPipeLinesKeepingRuns(s, t.lines, int(t.lines.size()), t.heads, "Tree planter");
    // Every refusal other than NoRoom is reported as WouldMoveNodes.
    if (inserted != Insertion::Inserted)
        return inserted == Insertion::NoRoom ? TreePlanting::NoRoom : TreePlanting::WouldMoveNodes;
    // One commit carries the label, the undo step and the full check, and runs closed before that
    // check.
    EditCommit c;
    c.label = "Tree estimate added" + numText(static_cast<long long>(plan.rangeCount)) + " ranges of" +
              numText(static_cast<long long>(plan.side1Heads + plan.side2Heads)) + " heads";
    c.clearsSaveWithoutPrompt = true;
    c.calcState = 1;
    c.beforeCheck = closed;
    c.check = CheckMode::Full;
    commitEdit(s, c);
    return TreePlanting::Planted;
}

} // namespace qor
