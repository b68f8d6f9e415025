#include "tools/global_changes.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "checker/checker.h"
#include "checker/edit_road.h"
#include "checker/pipe_line.h"
#include "core/app_services.h"
#include "core/error_log.h"
#include "core/format.h"
#include "core/head_code_record.h"
#include "core/hosts.h"
#include "core/session.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/typed_number.h"

namespace qor {

namespace {

constexpr const char* Object = "QORF19";

int pipeCount(const Session& s) { return std::clamp(s.IntVars[iv::PipeCount], 0, PipeRowsTop); }
bool selected(const Session& s, int p) { return s.net.PipeInts(p, pi::GroupSelected) == 1; }
int whole(double v) { return int(std::clamp(roundHalfEven(v), -32768LL, 32767LL)); }
// A list's entry, the number it begins with ("50 mm").
int wholeOfEntry(const std::string& entry) { return whole(Val(entry)); }
int typeCount(const Session& s) { return std::clamp(s.IntVars[iv::PipeTypeCount], 0, MaxPdtPipeTypes); }
int sizeCount(const Session& s) { return std::clamp(s.IntVars[iv::PipeSizeCount], 0, MaxPdtSizes); }
int headCodeCount(const Session& s) {
    return std::clamp(s.IntVars[iv::HeadCodeCount], 0, int(s.HeadCodeTable.size()) - 1);
}
bool vertical(const Session& s, int p) {
    const double d = s.net.PipeFloats(p, pf::Direction);
    return std::fabs(d - dir::Up) < 0.5 || std::fabs(d - dir::Down) < 0.5;
}
void markRevised(Session& s, int p, int& count) {
    ++count;
    s.net.PipeInts(p, pi::GlobalRevised) = 1;
}
void tell(const Session& s, const std::string& text, const std::string& title) {
    msgBox(s, text, MsgButtons::OK, MsgIcon::Information, title);
}

// Distinct values (within tolerance) in the order met, at most 34, sorted.
std::vector<float> distinct(const std::vector<float>& values, float tolerance) {
    std::vector<float> out;
    for (float v : values) {
        if (int(out.size()) >= GlobalMaxValues) break;
        if (std::any_of(out.begin(), out.end(), [&](float o) { return std::fabs(o - v) < tolerance; })) continue;
        out.push_back(v);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string fixed(double v, int decimals) { return LTrim(fmtNum(v, 9, decimals)); }

// Marks of the selected pipes by type and size index.
std::vector<std::vector<int>> sizeTypeMarks(const Session& s) {
    std::vector<std::vector<int>> m(MaxPdtPipeTypes + 1, std::vector<int>(MaxPdtSizes + 1, 0));
    for (int p = 1; p <= pipeCount(s); ++p) {
        if (!selected(s, p)) continue;
        const int t = s.net.PipeInts(p, pi::PipeType), j = s.net.PipeInts(p, pi::SizeIndex);
        if (t >= 0 && t <= MaxPdtPipeTypes && j >= 0 && j <= MaxPdtSizes) m[std::size_t(t)][std::size_t(j)] = 1;
    }
    return m;
}

int nominal(const Session& s, int type, int position) {
    const int line = std::clamp(s.pipeData.sizeLine(type), 1, 3);
    return s.pipeData.NominalSizes[std::size_t(position)][std::size_t(line - 1)];
}

// The first size index from which the type's marks sum to one.
int firstMarkedSize(const Session& s, const std::vector<std::vector<int>>& m, int t) {
    double sum = 0;
    for (int j = 0; j <= sizeCount(s); ++j) {
        sum += m[std::size_t(t)][std::size_t(j)];
        if (std::fabs(sum - 1) < 0.1) return j;
    }
    return -1;
}

} // namespace

std::string globalChangesCaption(const Session& s) {
    return "Global changes on" + numText(s.IntVars[iv::BoxPipeCount]) + " pipes and" +
           numText(s.IntVars[iv::BoxHeadCount]) + " heads";
}

std::array<std::string, 3> nodeRangeDefaults(const Session& s) {
    int low = 9999, high = 1;
    for (int p = 1; p <= pipeCount(s); ++p) {
        if (!selected(s, p)) continue;
        for (int n : {s.net.PipeInts(p, pi::StartNode), s.net.PipeInts(p, pi::EndNode)}) {
            low = std::min(low, n);
            high = std::max(high, n);
        }
    }
    return {strNum(low), strNum(high), "0"};
}

int pipeTypeOfEntry(const Session& s, const std::string& entry) {
    int type = 0;
    for (int t = 1; t <= typeCount(s); ++t)
        if (s.pipeData.PipeTypeNames[std::size_t(t)][1] == entry) type = t;
    return type;
}

std::string sizeEntry(int nominalSize) { return strNum(nominalSize) + " mm"; }

SizesTab fillSizesTab(const Session& s) {
    SizesTab tab;
    const auto m = sizeTypeMarks(s);
    if (s.IntVars[iv::UnsizedPipeCount] > 0) tab.oldSizes.push_back("0 mm");
    double total = 0;
    for (int t = 1; t <= typeCount(s); ++t) {
        tab.newTypes.push_back(s.pipeData.PipeTypeNames[std::size_t(t)][1]);
        double typeSum = 0;
        for (int j = 0; j <= sizeCount(s); ++j) {
            typeSum += m[std::size_t(t)][std::size_t(j)];
            total += m[std::size_t(t)][std::size_t(j)];
            if (std::fabs(total - 1) >= 0.1) continue;
            // The lowest-numbered type with a selected pipe lists its sizes.
            for (int k = j; k <= sizeCount(s); ++k) {
                if (m[std::size_t(t)][std::size_t(k)] > 0) tab.oldSizes.push_back(sizeEntry(nominal(s, t, k)));
                if (s.pipeData.BoreTable[std::size_t(t)][std::size_t(k)] > 1.0)
                    tab.newSizes.push_back(sizeEntry(nominal(s, t, k)));
            }
            total = 99;
        }
        if (typeSum > 0.5) tab.oldTypes.push_back(s.pipeData.PipeTypeNames[std::size_t(t)][1]);
    }
    return tab;
}

std::vector<std::string> oldSizesOfType(const Session& s, int type) {
    std::vector<std::string> out;
    if (s.IntVars[iv::UnsizedPipeCount] > 0) out.push_back("0 mm");
    if (type < 1 || type > MaxPdtPipeTypes) return out;
    const auto m = sizeTypeMarks(s);
    const int k = firstMarkedSize(s, m, type);
    if (k < 0) return out;
    for (int j = k; j <= sizeCount(s); ++j)
        if (m[std::size_t(type)][std::size_t(j)] > 0) out.push_back(sizeEntry(nominal(s, type, j)));
    return out;
}

std::vector<std::string> newSizesOfType(const Session& s, int type) {
    std::vector<std::string> out;
    if (type < 1 || type > MaxPdtPipeTypes) return out;
    for (int j = 1; j <= sizeCount(s); ++j)
        if (s.pipeData.BoreTable[std::size_t(type)][std::size_t(j)] > 1.0 && nominal(s, type, j) > 1)
            out.push_back(sizeEntry(nominal(s, type, j)));
    return out;
}

int entryForSize(const std::vector<std::string>& sizes, const std::string& remembered) {
    if (sizes.empty()) return -1;
    const double size = Val(remembered);
    for (std::size_t i = 0; i < sizes.size(); ++i)
        if (Val(sizes[i]) == size) return int(i);
    return 0;
}

LengthsTab fillLengthsTab(const Session& s) {
    LengthsTab tab;
    std::vector<float> lengths, slopes;
    for (int p = 1; p <= pipeCount(s); ++p) {
        if (!selected(s, p)) continue;
        lengths.push_back(float(s.net.PipeFloats(p, pf::HorizontalLength)));
        slopes.push_back(float(s.net.PipeFloats(p, pf::Slope)));
    }
    for (float v : distinct(lengths, 0.001f)) tab.lengths.push_back(fixed(v, 3) + "m");
    std::vector<std::string> slopeValues, matchingValues; // the entries' numbers, without the unit
    for (float v : distinct(slopes, 0.1f)) {
        tab.slopes.push_back(fixed(v, 1) + "deg");
        slopeValues.push_back(fixed(v, 1));
        if (v >= 0 && v <= 45) {
            tab.matching.push_back(fixed(v, 1) + "deg");
            matchingValues.push_back(fixed(v, 1));
        }
    }
    const std::array<std::string, 3> none{};
    tab.newLength = "0.000";
    if (!slopeValues.empty()) tab.newSlope = leaveGlobalBox(gbox::NewSlope, slopeValues.front(), none).text;
    if (!matchingValues.empty()) tab.newMatching = leaveGlobalBox(gbox::NewMatchingSlope, matchingValues.front(), none).text;
    return tab;
}

HeadsTab fillHeadsTab(Session& s) {
    HeadsTab tab;
    const int codes = headCodeCount(s);
    // One mark per head code of the table; 0 is "no head".
    std::vector<bool> marks(std::size_t(codes) + 1, false);
    marks[0] = true;
    s.HeadCodeTable[0] = NoHeadCodeEntry;
    std::vector<float> areas;
    for (int p = 1; p <= pipeCount(s); ++p) {
        if (!selected(s, p)) continue;
        const int h = s.net.PipeInts(p, pi::HeadRow);
        if (h <= 0 || h > HeadRowsTop) continue;
        const long long c = roundHalfEven(s.net.HeadFloats(h, hf::HeadCodeRow));
        if (c <= 0) continue;
        if (c <= codes) marks[std::size_t(c)] = true;
        areas.push_back(float(s.net.HeadFloats(h, hf::HeadArea)));
    }
    for (int i = 0; i <= codes; ++i) {
        const std::string entry = headCodeCut(s.HeadCodeTable[std::size_t(i)], HeadCodeEntryWidth);
        if (marks[std::size_t(i)]) tab.oldCodes.push_back(entry);
        tab.newCodes.push_back(entry);
    }
    const std::vector<float> areaValues = distinct(areas, 0.001f);
    for (float v : areaValues) tab.areas.push_back(fixed(v, 3) + " sq.m");
    if (!areaValues.empty()) tab.newArea = leaveGlobalBox(gbox::NewHeadArea, fixed(areaValues.front(), 3), {}).text;
    return tab;
}

GlobalBoxText leaveGlobalBox(int box, const std::string& text, const std::array<std::string, 3>& nodeBoxes) {
    double v = typedValue(text);
    const double before = v;
    int decimals = 0;
    switch (box) {
    case gbox::LowNode:
        v = std::clamp(v, 0.0, 9800.0);
        break;
    case gbox::HighNode:
        v = std::max(v, typedValue(nodeBoxes[gbox::LowNode]));
        v = std::min(v, 9900.0);
        break;
    case gbox::Increment: {
        const double low = typedValue(nodeBoxes[gbox::LowNode]), high = typedValue(nodeBoxes[gbox::HighNode]);
        if (low + v < 10) v = 10 - low;
        if (v + high > 9990) v = 9990 - high;
        break;
    }
    case gbox::NewLength:
        v = std::clamp(v, 0.0, 999.9);
        decimals = 3;
        break;
    case gbox::NewSlope:
        v = std::clamp(v, -89.0, 89.0);
        decimals = 1;
        break;
    case gbox::NewMatchingSlope:
        v = std::clamp(v, 0.0, 45.0);
        decimals = 1;
        break;
    case gbox::NewHeadArea:
        v = std::clamp(v, 0.0, 100.0);
        decimals = 3;
        break;
    default:
        return {text, false};
    }
    return {fixed(v, decimals), v != before};
}

char filterGlobalKey(int box, char key) {
    if (key == 8 || key == ' ') return key;
    if (key == ',') return '.';
    if ((key >= '0' && key <= '9') || key == '.') return key;
    if (key == '-' && (box == gbox::Increment || box == gbox::NewSlope)) return key;
    return 0;
}

NodeShift applyNodeNumbers(Session& s, const std::array<std::string, 3>& boxes) {
    NodeShift r;
    r.boxes = boxes;
    const int a = whole(typedValue(boxes[gbox::LowNode])), b = whole(typedValue(boxes[gbox::HighNode])),
              d = whole(typedValue(boxes[gbox::Increment]));
    if (d == 0) return r;
    // A shift that would leave the node numbers or join a pipe that is not
    // selected changes nothing.
    std::set<int> others;
    for (int p = 1; p <= pipeCount(s); ++p)
        if (!selected(s, p)) others.insert({s.net.PipeInts(p, pi::StartNode), s.net.PipeInts(p, pi::EndNode)});
    for (int p = 1; p <= pipeCount(s); ++p) {
        if (!selected(s, p)) continue;
        for (int n : {s.net.PipeInts(p, pi::StartNode), s.net.PipeInts(p, pi::EndNode)}) {
            if (n < a || n > b) continue;
            const int to = n + d;
            std::string why;
            if (to < 1 || to > 9999)
                why = "Node" + numText(n) + " would become" + numText(to) + ": node numbers run from 1 to 9999.";
            else if (others.count(to))
                why = "Node" + numText(n) + " would become" + numText(to) +
                      ", the number of a node of a pipe that is not selected.";
            if (!why.empty()) {
                msgBox(s, why, MsgButtons::OK, MsgIcon::Exclamation, "No changes made");
                return r;
            }
        }
    }
    for (int p = 1; p <= pipeCount(s); ++p) {
        if (!selected(s, p)) continue;
        int& start = s.net.PipeInts(p, pi::StartNode);
        if (start >= a && start <= b) {
            start += d;
            markRevised(s, p, r.changes);
        }
        int& end = s.net.PipeInts(p, pi::EndNode);
        if (end >= a && end <= b) {
            end += d;
            markRevised(s, p, r.changes);
        }
    }
    if (r.changes > 0) {
        tell(s, numText(r.changes) + " changes made",
             "Node numbers from" + numText(a) + " to" + numText(b) + (d > 0 ? " increased" : " decreased") + " by" +
                 numText(std::abs(d)));
        s.IntVars[iv::RedrawRequest] = 1;
    }
    r.boxes = {strNum(a + d), strNum(b + d), "0"};
    return r;
}

int applySizesTypes(Session& s, const std::string& oldSizeText, const std::string& newSizeText,
                    const std::string& oldTypeText, const std::string& newTypeText) {
    const int oldSize = wholeOfEntry(oldSizeText), oldType = pipeTypeOfEntry(s, oldTypeText),
              newType = pipeTypeOfEntry(s, newTypeText);
    int newSize = wholeOfEntry(newSizeText);
    int index = 0;
    for (int k = 1; k <= sizeCount(s); ++k)
        if (nominal(s, newType, k) == newSize && s.pipeData.BoreTable[std::size_t(newType)][std::size_t(k)] > 1.0)
            index = k;
    if (index == 0) {
        index = 1;
        newSize = nominal(s, newType, 1);
    }
    int count = 0;
    if (oldSize != newSize || oldType != newType) {
        for (int p = 1; p <= pipeCount(s); ++p) {
            if (!selected(s, p)) continue;
            if (s.net.PipeInts(p, pi::NominalSize) != oldSize || s.net.PipeInts(p, pi::PipeType) != oldType) continue;
            s.net.PipeInts(p, pi::SizeIndex) = index;
            s.net.PipeInts(p, pi::NominalSize) = newSize;
            s.net.PipeInts(p, pi::PipeType) = newType;
            markRevised(s, p, count);
        }
    }
    if (count > 0)
        tell(s, numText(count) + " pipes revised",
             numText(oldSize) + " mm pipes of type" + numText(oldType) + " changed to" + numText(newSize) +
                 " mm of type" + numText(newType));
    return count;
}

int applyLengthsSlopes(Session& s, const std::string& oldLength, const std::string& newLength,
                       const std::string& oldSlope, const std::string& newSlope, const std::string& oldMatching,
                       const std::string& newMatching) {
    int count = 0;
    const int n = pipeCount(s);
    const float oldL = float(Val(oldLength)), newL = float(typedValue(newLength));
    if (!oldLength.empty() && newL > 0.1f && newL != oldL) {
        for (int p = 1; p <= n; ++p) {
            if (!selected(s, p)) continue;
            double& len = s.net.PipeFloats(p, pf::HorizontalLength);
            if (std::fabs(len - oldL) >= 0.001) continue;
            len = newL;
            markRevised(s, p, count);
        }
        if (count > 0)
            tell(s, numText(count) + " pipes revised",
                 "Pipe lengths of " + oldLength + " changed to " + newLength + " m");
    }
    const int afterLengths = count;
    const float oldS = float(Val(oldSlope)), newS = float(typedValue(newSlope));
    if (!oldSlope.empty() && newS != oldS) {
        for (int p = 1; p <= n; ++p) {
            if (!selected(s, p) || vertical(s, p)) continue;
            double& slope = s.net.PipeFloats(p, pf::Slope);
            if (std::fabs(slope - oldS) >= 0.01) continue;
            slope = newS;
            markRevised(s, p, count);
        }
        if (count > afterLengths)
            tell(s, numText(count) + " pipes revised",
                 "Pipe slopes of " + oldSlope + " changed to " + newSlope + " deg");
    }
    const int afterSlopes = count;
    // The matching row offers only slopes from 0 to 45; without one it is
    // not on show and changes nothing.
    const float x = float(Val(oldMatching)), y = float(typedValue(newMatching));
    if (!oldMatching.empty() && x != y) {
        for (int p = 1; p <= n; ++p) {
            if (!selected(s, p) || vertical(s, p)) continue;
            double& slope = s.net.PipeFloats(p, pf::Slope);
            if (std::fabs(slope - x) < 0.01) {
                slope = y;
                markRevised(s, p, count);
            }
            if (std::fabs(slope + x) < 0.01) {
                slope = -y;
                markRevised(s, p, count);
            }
            if (90 - x < 89.9f && std::fabs(slope - (90 - x)) < 0.01) {
                slope = 90 - y;
                if (slope > 89.9) {
                    slope = 0;
                    s.net.PipeFloats(p, pf::Direction) = dir::Up;
                }
                markRevised(s, p, count);
            }
            if (-(90 - x) > -89.9f && std::fabs(slope + (90 - x)) < 0.01) {
                slope = -(90 - y);
                if (slope < -89.9) {
                    slope = 0;
                    s.net.PipeFloats(p, pf::Direction) = dir::Down;
                }
                markRevised(s, p, count);
            }
        }
        if (count > afterSlopes)
            tell(s, numText(count) + " pipes revised",
                 "Pipe slopes matching " + oldMatching + " to be changed to " + newMatching + " deg");
    }
    return count;
}

int applyHeadsAreas(Session& s, const std::string& oldCodeText, const std::string& newCodeText,
                    const std::string& oldAreaText, const std::string& newAreaText) {
    int count = 0;
    const int oldCode = wholeOfEntry(oldCodeText.substr(0, 2)), newCode = wholeOfEntry(newCodeText.substr(0, 2));
    if (oldCode != newCode) {
        auto& I = s.IntVars;
        bool full = false;
        for (int p = 1; p <= pipeCount(s); ++p) {
            if (!selected(s, p)) continue;
            int& h = s.net.PipeInts(p, pi::HeadRow);
            if (h > 0 && oldCode > 0 && roundHalfEven(s.net.HeadFloats(h, hf::HeadCodeRow)) == oldCode) {
                s.net.HeadFloats(h, hf::HeadCodeRow) = newCode;
                if (newCode == 0) h = 0;
                markRevised(s, p, count);
            } else if (h == 0 && oldCode == 0) {
                if (I[iv::HeadCount] >= std::min(s.net.MaxHeads, HeadRowsTop)) {
                    full = true;
                    break;
                }
                const int row = ++I[iv::HeadCount];
                for (int c = 0; c < HeadFloatCols; ++c) s.net.HeadFloats(row, c) = 0;
                s.net.HeadFloats(row, hf::HeadCodeRow) = newCode;
                s.net.HeadFloats(row, hf::HeadArea) = float(typedValue(newAreaText));
                s.net.HeadFloats(row, hf::HeadPipe) = p;
                h = row;
                markRevised(s, p, count);
            }
        }
        if (full)
            msgBox(s,
                   "A project holds at most" + numText(s.net.MaxHeads) + " heads:" + numText(count) +
                       " heads were added and the other pipes were left without one.",
                   MsgButtons::OK, MsgIcon::Exclamation, "Too many heads");
        if (count == 0)
            tell(s, "You can't use this option to add a head to several pipes", "No changes made");
        else
            tell(s, numText(count) + " pipes revised",
                 "Head code" + numText(oldCode) + " changed to head code" + numText(newCode));
    }
    const int afterCodes = count;
    const float oldA = float(Val(oldAreaText)), newA = float(typedValue(newAreaText));
    if (!oldAreaText.empty() && newA != oldA) {
        for (int p = 1; p <= pipeCount(s); ++p) {
            if (!selected(s, p)) continue;
            const int h = s.net.PipeInts(p, pi::HeadRow);
            if (h <= 0) continue;
            double& area = s.net.HeadFloats(h, hf::HeadArea);
            if (std::fabs(area - oldA) >= 0.001) continue;
            area = newA;
            markRevised(s, p, count);
        }
        if (count > afterCodes)
            tell(s, numText(count) + " heads revised",
                 "All head areas of " + oldAreaText + " changed to " + newAreaText + " sq.m");
    }
    return count;
}

void commitGlobalChanges(Session& s, const std::function<void()>& close) {
    int rebuilt = 0;
    for (int p = 1; p <= pipeCount(s); ++p) {
        if (s.net.PipeInts(p, pi::GlobalRevised) != 1) continue;
        s.net.PipeInts(p, pi::GlobalRevised) = 0;
        makePipeLine(s, p);
        ++rebuilt;
    }
    for (int p = 1; p <= pipeCount(s); ++p) s.net.PipeInts(p, pi::GroupSelected) = 0;
    auto leave = [&] {
        s.IntVars[iv::ZoomStage] = 0;
        if (close) close();
        app(s).setViewMode();
    };
    if (rebuilt == 0) {
        leave();
        return;
    }
    EditCommit c;
    c.label = "Amendments made in global changes part";
    c.clearsSaveWithoutPrompt = true;
    c.calcState = 1;
    c.beforeCheck = leave;
    c.check = CheckMode::Recheck;
    commitEdit(s, c);
}

void cancelGlobalChanges(Session& s) {
    bool revised = false;
    for (int p = 1; p <= pipeCount(s); ++p) {
        revised = revised || s.net.PipeInts(p, pi::GlobalRevised) == 1;
        s.net.PipeInts(p, pi::GlobalRevised) = 0;
        s.net.PipeInts(p, pi::GroupSelected) = 0;
    }
    s.IntVars[iv::ZoomStage] = 0;
    app(s).setViewMode();
    // Applied values must not outlive the dialog: the lines still hold the
    // network as it was.
    if (revised) checkPrjData(s, CheckMode::Quiet);
}

} // namespace qor
