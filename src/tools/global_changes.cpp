/*
 * Carries out global changes on the pipes marked GroupSelected == 1. It fills the dialog's tabs
 * with the distinct values found among the selection and clamps each box's text as the box is
 * left. Node renumbering, sizes and types, lengths and slopes, and head codes and areas are
 * written straight into the network tables, and each changed pipe is marked GlobalRevised. Commit
 * checks the node numbering against the project lines, rewrites the lines of revised pipes and
 * hands the edit to commitEdit with a recheck. Cancel, or a commit with nothing revised, clears
 * the marks and rereads the tables from the lines when anything was revised.
 */
#include "tools/global_changes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "checker/checker.h"
#include "checker/edit_road.h"
#include "checker/pipe_line.h"
#include "checker/pipe_run.h"
#include "core/app_services.h"
#include "core/error_log.h"
#include "core/format.h"
#include "core/head_code_record.h"
#include "core/hosts.h"
#include "core/session.h"
#include "pipedialogs/kept_direction.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/typed_number.h"

namespace qor {

namespace {

constexpr const char* Object = "QORF19";

// The pipe count is clamped to 0 to PipeRowsTop, so loops over 1 to n stay inside the tables.
int pipeCount(const Session& s) { return std::clamp(s.IntVars[iv::PipeCount], 0, PipeRowsTop); }
bool selected(const Session& s, int p) { return s.net.PipeInts(p, pi::GroupSelected) == 1; }
// Rounds half to even, then clamps to the 16-bit signed range. For example, 2.5 gives 2, 3.5 gives
// 4 and 40000 gives 32767.
int whole(double v) { return int(std::clamp(roundHalfEven(v), -32768LL, 32767LL)); }
// A list's entry, the number it begins with ("50 mm").
int wholeOfEntry(const std::string& entry) { return whole(Val(entry)); }
int typeCount(const Session& s) { return std::clamp(s.IntVars[iv::PipeTypeCount], 0, MaxPdtPipeTypes); }
int sizeCount(const Session& s) { return std::clamp(s.IntVars[iv::PipeSizeCount], 0, MaxPdtSizes); }
// The upper bound is the table size less one, so every code up to it can index HeadCodeTable.
int headCodeCount(const Session& s) {
    return std::clamp(s.IntVars[iv::HeadCodeCount], 0, int(s.HeadCodeTable.size()) - 1);
}
bool vertical(const Session& s, int p) {
    const double d = s.net.PipeFloats(p, pf::Direction);
    return std::fabs(d - dir::Up) < 0.5 || std::fabs(d - dir::Down) < 0.5;
}
// Counts changes, not pipes: a pipe whose start and end both shift adds two.
void markRevised(Session& s, int p, int& count) {
    ++count;
    s.net.PipeInts(p, pi::GlobalRevised) = 1;
}
void tell(const Session& s, const std::string& text, const std::string& title) {
    msgBox(s, text, MsgButtons::OK, MsgIcon::Information, title);
}

// Distinct values (within tolerance) in the order met, at most 34, sorted.
std::vector<float> distinct(const std::vector<float>& values, float tolerance) {
    // The first value met wins, and later values within tolerance of a kept one are dropped. For
    // example, 2.0, 2.0005 and 3 with tolerance 0.001 give 2.0 and 3. The cap applies before
    // sorting, so the kept values are the first met, not the smallest.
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
    // Sized one past each maximum so that indexes 0 to Max are valid. A pipe whose type or size
    // index falls outside is not marked.
    std::vector<std::vector<int>> m(MaxPdtPipeTypes + 1, std::vector<int>(MaxPdtSizes + 1, 0));
    for (int p = 1; p <= pipeCount(s); ++p) {
        if (!selected(s, p)) continue;
        const int t = s.net.PipeInts(p, pi::PipeType), j = s.net.PipeInts(p, pi::SizeIndex);
        if (t >= 0 && t <= MaxPdtPipeTypes && j >= 0 && j <= MaxPdtSizes) m[std::size_t(t)][std::size_t(j)] = 1;
    }
    return m;
}

// The type's size line is clamped to 1 to 3 and picks the column of NominalSizes; position is the
// size index.
int nominal(const Session& s, int type, int position) {
    const int line = std::clamp(s.pipeData.sizeLine(type), 1, 3);
    return s.pipeData.NominalSizes[std::size_t(position)][std::size_t(line - 1)];
}

// The first size index from which the type's marks sum to one.
int firstMarkedSize(const Session& s, const std::vector<std::vector<int>>& m, int t) {
    // The running sum reaches 1 at the type's first marked size index. A type with no marks gives
    // -1.
    double sum = 0;
    for (int j = 0; j <= sizeCount(s); ++j) {
        sum += m[std::size_t(t)][std::size_t(j)];
        if (std::fabs(sum - 1) < 0.1) return j;
    }
    return -1;
}

// The nodes a pipe starts and ends at.
struct Ends {
    int start = 0, end = 0;
};

// One entry per pipe, at index p - 1, read from the tables.
std::vector<Ends> endsInTables(const Session& s) {
    std::vector<Ends> out;
    for (int p = 1; p <= pipeCount(s); ++p)
        out.push_back({s.net.PipeInts(p, pi::StartNode), s.net.PipeInts(p, pi::EndNode)});
    return out;
}

// A renumbering that does not map every old node to one new number of its
// own: a node cut in two (the pipes that keep it hang from a node that no
// longer exists) or two nodes joined into one.
struct NodeFault {
    enum Kind { None, Cut, Joined } kind = None;
    int node = 0, to = 0; // the node renumbered and its new number
    int pipe = 0;         // the pipe that keeps the old number (cut) or holds the new one (joined)
};

// The pipe whose start or end was `node` and still is, one outside the
// selection first; 0 for none.
int pipeKeeping(const Session& s, const std::vector<Ends>& was, const std::vector<Ends>& now, int node) {
    // A pipe outside the selection is returned at once. Otherwise the first selected pipe that
    // keeps the node is returned.
    int found = 0;
    for (std::size_t i = 0; i < was.size(); ++i) {
        const bool keeps = (was[i].start == node && now[i].start == node) || (was[i].end == node && now[i].end == node);
        if (!keeps) continue;
        const int p = int(i) + 1;
        if (!selected(s, p)) return p;
        if (found == 0) found = p;
    }
    return found;
}

// The first pass maps each new number to the old node it came from, and two old nodes reaching one
// number is a join. For example, selected pipe 1 goes from 5 to 8 while pipe 2 keeps 8: this gives
// Joined, node 5 to 8, pipe 2. The second pass maps each old node to its new number, and one old
// node reaching two numbers is a cut.
NodeFault renumberingFault(const Session& s, const std::vector<Ends>& was, const std::vector<Ends>& now) {
    auto pairs = [&](std::size_t i) {
        return std::array<std::pair<int, int>, 2>{{{was[i].start, now[i].start}, {was[i].end, now[i].end}}};
    };
    std::map<int, int> oldOf;
    for (std::size_t i = 0; i < was.size(); ++i)
        for (const auto& [from, to] : pairs(i)) {
            const auto [it, fresh] = oldOf.emplace(to, from);
            if (fresh || it->second == from) continue;
            const int renumbered = from != to ? from : it->second;
            const int pipe = pipeKeeping(s, was, now, to);
            // When no pipe keeps the shared number, the pipe where the clash was found is named.
            return {NodeFault::Joined, renumbered, to, pipe > 0 ? pipe : int(i) + 1};
        }
    std::map<int, int> newOf;
    for (std::size_t i = 0; i < was.size(); ++i)
        for (const auto& [from, to] : pairs(i)) {
            const auto [it, fresh] = newOf.emplace(from, to);
            if (fresh || it->second == to) continue;
            const int pipe = pipeKeeping(s, was, now, from);
            return {NodeFault::Cut, from, to != from ? to : it->second, pipe > 0 ? pipe : int(i) + 1};
        }
    return {};
}

std::string faultText(const Session& s, const NodeFault& f, const std::vector<Ends>& now) {
    // The pipe is named by its ends as they would be after the change.
    const Ends& e = now[std::size_t(f.pipe - 1)];
    const std::string pipe = "pipe" + numText(e.start) + " to" + numText(e.end);
    const bool outside = !selected(s, f.pipe);
    std::string text = "Node" + numText(f.node) + " would become" + numText(f.to);
    if (f.kind == NodeFault::Cut)
        text += " in the selected pipes, while " + pipe + (outside ? ", which is not selected," : "") +
                " keeps node" + numText(f.node) + ": the network would be cut in two at node" + numText(f.node) + ".";
    else if (outside)
        text += ", the number of a node of a pipe that is not selected, " + pipe +
                ": the two nodes would be joined into one.";
    else
        text += ", the number of a node already in use by " + pipe + ": the two nodes would be joined into one.";
    return text + s.NewLine + "Nothing has been changed.";
}

void refuse(const Session& s, const std::string& text) {
    msgBox(s, text, MsgButtons::OK, MsgIcon::Exclamation, "No changes made");
}

} // namespace

std::string globalChangesCaption(const Session& s) {
    return "Global changes on" + numText(s.IntVars[iv::BoxPipeCount]) + " pipes and" +
           numText(s.IntVars[iv::BoxHeadCount]) + " heads";
}

std::array<std::string, 3> nodeRangeDefaults(const Session& s) {
    // With no selected pipe, the defaults stay at 9999 and 1. The third box is the increment, 0.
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
    // The last type whose name matches wins; an unknown name gives 0.
    for (int t = 1; t <= typeCount(s); ++t)
        if (s.pipeData.PipeTypeNames[std::size_t(t)][1] == entry) type = t;
    return type;
}

std::string sizeEntry(int nominalSize) { return strNum(nominalSize) + " mm"; }

// The running total runs across every type, so it first reaches 1 at the lowest type with a
// selected pipe, at its first marked size. From there that type lists its marked sizes as old
// sizes and its sizes with bore > 1 as new sizes. Setting the total to 99 keeps any later type
// from listing. Old types gets every type with a mark, and new types gets them all.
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
    // "0 mm" comes first whenever unsized pipes exist, even for an invalid type.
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
    // Starts at size index 1 and keeps sizes with a bore above 1 and a nominal above 1.
    for (int j = 1; j <= sizeCount(s); ++j)
        if (s.pipeData.BoreTable[std::size_t(type)][std::size_t(j)] > 1.0 && nominal(s, type, j) > 1)
            out.push_back(sizeEntry(nominal(s, type, j)));
    return out;
}

// Returns -1 for an empty list, and otherwise the entry whose leading number equals the remembered
// one. For example, {"25 mm","32 mm"} with "32 mm" gives 1. When nothing matches, the first entry
// is chosen.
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
    // Lengths merge within 0.001 m and slopes within 0.1 deg. Only slopes from 0 to 45 go to the
    // matching list.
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
    // A new length of "0.000" changes nothing, because applyLengthsSlopes needs more than 0.1.
    tab.newLength = "0.000";
    // The new-value boxes start at the smallest distinct value, as leaving the box would clamp it.
    if (!slopeValues.empty()) tab.newSlope = leaveGlobalBox(gbox::NewSlope, slopeValues.front(), none).text;
    if (!matchingValues.empty()) tab.newMatching = leaveGlobalBox(gbox::NewMatchingSlope, matchingValues.front(), none).text;
    return tab;
}

HeadsTab fillHeadsTab(Session& s) {
    HeadsTab tab;
    const int codes = headCodeCount(s);
    // One mark per head code of the table; 0 is "no head".
    std::vector<bool> marks(std::size_t(codes) + 1, false);
    // "No head" is always offered as an old code.
    marks[0] = true;
    // Writes the no-head entry into the session's table row 0 before the entries are cut.
    s.HeadCodeTable[0] = NoHeadCodeEntry;
    std::vector<float> areas;
    for (int p = 1; p <= pipeCount(s); ++p) {
        if (!selected(s, p)) continue;
        const int h = s.net.PipeInts(p, pi::HeadRow);
        if (h <= 0 || h > HeadRowsTop) continue;
        // The code is held as a float and rounded. A code above the table count still adds its
        // area but gets no mark.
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

// Clamps per box and returns the text with the box's decimals, plus whether clamping altered the
// value. For example, LowNode 9850 gives "9800" and true. For Increment with low 5 and 2 typed, 5
// + 2 < 10 gives 5; with high 9985 and 10 typed, the result is 9990 - 9985 = 5. Any other box
// returns its text unchanged with false.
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
    // Backspace and space pass, and a comma becomes a decimal point. A minus sign passes only in
    // Increment and NewSlope; a 0 return drops the key.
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
    // An increment of 0 leaves the boxes as typed and changes nothing.
    if (d == 0) return r;
    // Every node keeps a number of its own: a shift that would take a node
    // out of the node numbers, leave a pipe outside the selection on a node
    // that no longer exists or join two nodes changes nothing.
    const std::vector<Ends> was = endsInTables(s);
    // The shift is tried on a copy first. It stops at the first node that would leave 1 to 9999
    // and then checks for cuts and joins, so the tables are written only when the whole shift
    // passes.
    std::vector<Ends> now = was;
    for (int p = 1; p <= pipeCount(s); ++p) {
        if (!selected(s, p)) continue;
        for (int* node : {&now[std::size_t(p - 1)].start, &now[std::size_t(p - 1)].end}) {
            if (*node < a || *node > b) continue;
            const int to = *node + d;
            if (to < 1 || to > 9999) {
                refuse(s, "Node" + numText(*node) + " would become" + numText(to) +
                              ": node numbers run from 1 to 9999." + s.NewLine + "Nothing has been changed.");
                return r;
            }
            *node = to;
        }
    }
    if (const NodeFault f = renumberingFault(s, was, now); f.kind != NodeFault::None) {
        refuse(s, faultText(s, f, now));
        return r;
    }
    for (int p = 1; p <= pipeCount(s); ++p) {
        if (!selected(s, p)) continue;
        // Each end in the range counts as one change, so one pipe can add two.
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
    // The boxes then show the range moved by the increment. For example, 10 to 20 by 100 gives
    // "110", "120", "0".
    r.boxes = {strNum(a + d), strNum(b + d), "0"};
    return r;
}

int applySizesTypes(Session& s, const std::string& oldSizeText, const std::string& newSizeText,
                    const std::string& oldTypeText, const std::string& newTypeText) {
    const int oldSize = wholeOfEntry(oldSizeText), oldType = pipeTypeOfEntry(s, oldTypeText),
              newType = pipeTypeOfEntry(s, newTypeText);
    // The new size takes the last index whose nominal matches and whose bore is above 1. With
    // none, index 1 and its nominal are used instead.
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
    // Only pipes matching both the old nominal size and the old type change, and only when the
    // size or the type differs.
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
    // Val reads the leading number of an entry such as "2.500m". The new length must exceed 0.1,
    // and pipes match within 0.001 m.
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
            // Vertical pipes are skipped, and slopes match within 0.01 deg. Each phase reports
            // only the changes it added itself.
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
            // Four cases are checked in turn on the same slope: x goes to y, -x to -y, 90 - x to
            // 90 - y, and -(90 - x) to -(90 - y). For example, with x = 30 and y = 40, a slope of
            // 60 becomes 50.
            if (std::fabs(slope - x) < 0.01) {
                slope = y;
                markRevised(s, p, count);
            }
            if (std::fabs(slope + x) < 0.01) {
                slope = -y;
                markRevised(s, p, count);
            }
            // The complement is left out when x is 0.1 or less. A result above 89.9 becomes a
            // slope of 0 with direction Up. For example, x = 20 and y = 0 turn a slope of 70 into
            // Up.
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
    // The codes are read from the first two characters of the entries.
    const int oldCode = wholeOfEntry(oldCodeText.substr(0, 2)), newCode = wholeOfEntry(newCodeText.substr(0, 2));
    if (oldCode != newCode) {
        auto& I = s.IntVars;
        bool full = false;
        for (int p = 1; p <= pipeCount(s); ++p) {
            if (!selected(s, p)) continue;
            int& h = s.net.PipeInts(p, pi::HeadRow);
            // A head whose code matches takes the new code. New code 0 detaches the head from the
            // pipe, but its row stays.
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
    // Areas match within 0.001 sq.m, and only pipes with a head are looked at.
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

namespace {

// A direction whose magnitude exceeds 360 counts as upright.
bool upright(double direction) { return std::fabs(direction) > 360; }

// The selection and the revised marks cleared, the dialog closed; the tables
// read again from the lines when Apply changed them.
void leaveUnchanged(Session& s, const std::function<void()>& close, bool revised) {
    for (int p = 1; p <= pipeCount(s); ++p) {
        s.net.PipeInts(p, pi::GlobalRevised) = 0;
        s.net.PipeInts(p, pi::GroupSelected) = 0;
    }
    s.IntVars[iv::ZoomStage] = 0;
    if (close) close();
    app(s).setViewMode();
    // Applied values must not outlive the dialog: the lines still hold the
    // network as it was.
    if (revised) checkPrjData(s, CheckMode::Quiet);
}

} // namespace

GlobalCommit commitGlobalChanges(Session& s, const std::function<void()>& close) {
    std::vector<int> revised;
    for (int p = 1; p <= pipeCount(s); ++p)
        if (s.net.PipeInts(p, pi::GlobalRevised) == 1) revised.push_back(p);
    if (revised.empty()) {
        leaveUnchanged(s, close, false);
        return GlobalCommit::Unchanged;
    }

    // The lines are read back before they are committed: every node keeps a
    // number of its own, and every pipe not given another length or slope
    // keeps its run, so that no node moves but those the changes move.
    // Apply changed the tables alone: the lines still hold each revised
    // pipe as the last check read it.
    KeptRunsGuard kept(s);
    // The ends are read from the tables for all pipes. For revised pipes, the old ends and length
    // are read back from their project lines.
    const std::vector<Ends> now = endsInTables(s);
    std::vector<Ends> was = now;
    std::vector<std::string> oldLines(revised.size());
    std::vector<bool> wayKept(revised.size());
    for (std::size_t k = 0; k < revised.size(); ++k) {
        const int p = revised[k];
        const int lineNo = std::clamp(s.net.PipeInts(p, pi::ProjectLineNo), 0, MaxProjectLines);
        oldLines[k] = s.ProjectLines[std::size_t(lineNo)];
        LineTokens tokens(oldLines[k]);
        Ends& e = was[std::size_t(p - 1)];
        e.start = int(keptFieldVal(tokens.next(), FieldKind::Whole).value);
        e.end = int(keptFieldVal(tokens.next(), FieldKind::Whole).value);
        tokens.next();
        const double length = keptFieldVal(tokens.next(), FieldKind::Single).value;
        // The pipe as read, under its new numbers (from the tables), which
        // the lines now written give it.
        RunLine& w = kept.was[std::size_t(p - 1)];
        // The read length is clamped to 0.01 to 999.9.
        w.length = std::clamp(length, 0.01, 999.9);
        // The length is compared in single precision. The way counts as kept while the Slope
        // column still equals PipeFlow.
        const bool lengthKept = float(s.net.PipeFloats(p, pf::HorizontalLength)) == float(length);
        const bool slopeKept = s.net.PipeFloats(p, pf::Slope) == s.net.PipeFloats(p, pf::PipeFlow);
        wayKept[k] = slopeKept;
        w.runChanged = !lengthKept || !slopeKept;
        // A pipe Apply made upright was read with the way of its line.
        if (!w.closesLoop && upright(s.net.PipeFloats(p, pf::Direction)) && !upright(w.way.direction))
            w.direction = w.way.direction;
    }
    // The same node check is run between the lines and the tables. On a fault, the quiet check
    // rereads the tables from the lines.
    if (const NodeFault f = renumberingFault(s, was, now); f.kind != NodeFault::None) {
        refuse(s, faultText(s, f, now));
        leaveUnchanged(s, close, true);
        return GlobalCommit::Refused;
    }
    for (std::size_t k = 0; k < revised.size(); ++k) {
        const int p = revised[k];
        // Each revised pipe's line is composed again, and then its direction field is replaced. A
        // kept way restores the old words, and a changed one is written exactly; an empty result
        // leaves the composed line.
        makePipeLine(s, p);
        // A loop's closing pipe whose way is left is written as the composer
        // writes every one.
        if (wayKept[k] && s.net.PipeInts(p, pi::LoopPartner) != 0) continue;
        // A way left as it was keeps the user's words; a new slope is written
        // so that it reads back to the very direction and slope.
        const int row = s.net.PipeInts(p, pi::ProjectLineNo);
        const std::string way =
            wayKept[k] ? directionFieldOf(oldLines[k])
                       : exactDirectionText(s.net.PipeFloats(p, pf::Direction), s.net.PipeFloats(p, pf::Slope));
        if (!way.empty()) storePipeLine(s, row, storedPipeLine(s, row).withDirection(way));
    }
    // When the kept-runs check refuses, the tables are reread from the lines as well.
    if (!kept.keep("No changes made")) {
        leaveUnchanged(s, close, true);
        return GlobalCommit::Refused;
    }
    // The marks are cleared before commitEdit, which gets the closing of the dialog as its
    // beforeCheck step and then a recheck.
    for (int p : revised) s.net.PipeInts(p, pi::GlobalRevised) = 0;
    for (int p = 1; p <= pipeCount(s); ++p) s.net.PipeInts(p, pi::GroupSelected) = 0;
    EditCommit c;
    c.label = "Amendments made in global changes part";
    c.clearsSaveWithoutPrompt = true;
    c.calcState = 1;
    c.beforeCheck = [&] {
        s.IntVars[iv::ZoomStage] = 0;
        if (close) close();
        app(s).setViewMode();
    };
    c.check = CheckMode::Recheck;
    commitEdit(s, c);
    return GlobalCommit::Committed;
}

// The tables are reread only if some pipe was revised. No close callback is passed here.
void cancelGlobalChanges(Session& s) {
    bool revised = false;
    for (int p = 1; p <= pipeCount(s); ++p) revised = revised || s.net.PipeInts(p, pi::GlobalRevised) == 1;
    leaveUnchanged(s, {}, revised);
}

} // namespace qor
