/*
 * Works out what the add-pipe dialog offers once an end node is typed, and fills its fields.
 * checkEndNode refuses the source node, the start node and a second pipe between the same start
 * and end. For a node already in the network it finds that node's point in the pipe tables and
 * passes it to proposeGeometry. proposeGeometry turns the offset from NewPipeStartX/Y/Z into a
 * length, a bearing, a slope and a Yes/No box. offeredNodeNumber and autoEndNodeNumber pick the
 * next number from HighestNodeNumber and NodeStep. copyEarlierPipe fills the fields from a chosen
 * row and relies on the EndNodeUsed flag that checkEndNode last set.
 */
#include "pipedialogs/pipe_proposals.h"

#include <algorithm>
#include <cmath>

#include "checker/node_limits.h"
#include "checker/pipe_run.h"
#include "core/format.h"
#include "core/session.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace qor {

namespace {

// Refusals share one shape: the caller gets a critical-icon request, and its buttons are left at
// the default.
MessageRequest stop(std::string title, std::string text) {
    MessageRequest m;
    m.title = std::move(title);
    m.text = std::move(text);
    m.icon = MsgIcon::Critical;
    return m;
}

std::string node(int n) { return numText(static_cast<long long>(n)); }

} // namespace

GeometryProposal proposeGeometry(const Session& s, double x, double y, double z, bool headAtNode) {
    // Worked in single precision throughout, as the tables hold the points.
    const float k = float(3.1415926 / 180);
    const float xs = float(s.FloatVars[fv::NewPipeStartX]);
    const float ys = float(s.FloatVars[fv::NewPipeStartY]);
    const float zs = float(s.FloatVars[fv::NewPipeStartZ]);
    const float dx = float(x) - xs, dy = float(y) - ys, dz = float(z) - zs;

    // Nodes within 0.02 m of each other north-south are taken as the check
    // takes a closing pipe's ends: due east or west, and within 0.02 m both
    // ways, straight up or down. The pipe offered then closes the loop as
    // the check reads it, without a word.
    float b = 0;
    // atan(dx/dy) lies in -90..90. A point south (dy < 0) gets 180 added, and a point north-west
    // gets 360 added. For example, dx=1, dy=-1 gives -45+180 = 135, and dx=-1, dy=1 gives -45+360
    // = 315.
    if (std::fabs(dy) > 0.02f) {
        b = std::atan(dx / dy) / k;
        if (dy < 0) b += 180;
        else if (dx < 0) b += 360;
        // Keeps a float rounding that lands exactly on 360 reading as 0.
        if (b >= 360) b -= 360;
    }
    if (std::fabs(dy) <= 0.02f) {
        // When x equals xs this yields 270, but dx is then within 0.02 m, so the next line
        // overrides it.
        b = float(x) > xs ? 90 : 270;
        // Equal heights count as upward (999).
        if (std::fabs(dx) <= 0.02f) b = float(z) < zs ? -999 : 999;
    }
    const bool vertical = b == 999 || b == -999;
    // The length is horizontal for a sloping pipe. For the ±999 markers it becomes the full 3-D
    // length, since the pipe then runs along z.
    float l = std::sqrt(dx * dx + dy * dy);
    if (std::fabs(b) > 360) l = std::sqrt(l * l + dz * dz);
    // The floor keeps dz/l finite when the two points coincide.
    if (l < 0.01f) l = 0.01f;
    // Slope is the elevation angle, so dz=1 m over l=1 m gives 45 degrees. A vertical pipe carries
    // 0, with the direction holding up or down.
    float slope = std::atan(dz / l) / k;
    if (vertical) slope = 0;

    GeometryProposal g;
    g.length = l;
    g.bearing = b;
    g.slope = slope;
    g.headAtNode = headAtNode;
    // Field texts are trimmed. The title below uses the padded width-9 and width-6 forms.
    g.lengthText = LTrim(fmtNum(l, 9, 3));
    g.directionText = b == 999 ? "U" : b == -999 ? "D" : LTrim(fmtNum(b, 6, 1));
    g.slopeText = LTrim(fmtNum(slope, 6, 1));

    std::string title = "Pipe will be" + fmtNum(l, 9, 3) + " m long";
    if (b == 999) title += " going vertically upwards";
    else if (b == -999) title += " going vertically downwards";
    else title += " at" + fmtNum(b, 6, 1) + " deg from N  @" + fmtNum(slope, 6, 1) + " deg slope";
    // The box's title is cut to the box's width, so the figures also open
    // the text, where they are read whole.
    std::string text = title + s.NewLine + s.NewLine;
    if (headAtNode) text += "This pipe will connect to an existing sprinkler head." + s.NewLine + s.NewLine;
    text += "Click on 'Yes' to use these details or" + s.NewLine + s.NewLine +
            "Click on 'No' to type in your own data or to change end node number";
    g.box.title = std::move(title);
    g.box.text = std::move(text);
    g.box.buttons = MsgButtons::YesNo;
    g.box.icon = MsgIcon::Information;
    return g;
}

EndNodeCheck checkEndNode(Session& s, double value) {
    auto& I = s.IntVars;
    const NetworkTables& n = s.net;
    EndNodeCheck r;
    // One whole number is checked and written back (12.7 is node 13).
    const int N = int(roundHalfEven(std::clamp(value, 0.0, 9999.0)));
    r.node = N;
    const int start = I[iv::NewPipeStartNode];
    // The order of the checks matters. The source and start refusals return before EndNodeUsed is
    // touched, so they leave the flag as it was.
    if (N == I[iv::SourceNode]) {
        r.refusal = stop("Sorry you can't use this number",
                         "Node number" + node(N) + " was used as the source" +
                             " and so cannot be used again - please select another number");
        return r;
    }
    if (N == start) {
        r.refusal = stop("Ohh - you are awful!",
                         "Node number" + node(N) + " is the START node of this pipe!" + s.NewLine +
                             "Please type in another number");
        return r;
    }
    // The pipe count is clamped so the scan never reads past the table rows.
    const int pipes = std::clamp(I[iv::PipeCount], 0, PipeRowsTop);
    int f = 0;
    // f keeps the last row that touches N. It is negative when that row ends at N, so a row that
    // both starts and ends at N counts as ending there.
    for (int p = 1; p <= pipes; ++p) {
        if (n.PipeInts(p, pi::StartNode) == N) f = p;
        if (n.PipeInts(p, pi::EndNode) == N) f = -p;
    }
    // A new number gets no proposal, and EndNodeUsed is cleared so that copying an earlier pipe is
    // allowed.
    if (f == 0) {
        r.label = "is a new number";
        I[iv::EndNodeUsed] = 0;
        return r;
    }
    r.label = "has already been used";
    // This is set before the duplicate test, so a refused duplicate still leaves the flag at 1.
    I[iv::EndNodeUsed] = 1;
    // Only a pipe going start to N is a duplicate here. A pipe going N to start is not looked for.
    for (int p = 1; p <= pipes; ++p) {
        if (n.PipeInts(p, pi::StartNode) == start && n.PipeInts(p, pi::EndNode) == N) {
            r.refusal = stop("You already have a pipe" + node(start) + node(N),
                             "You cannot use this end node as it will then have two pipes the same!" + s.NewLine +
                                 "Please type in another number");
            return r;
        }
    }
    // The node's point: the end of the pipe that ends there. A pipe without
    // an upstream pipe starts at the source point, row 0.
    const int q = std::clamp(f > 0 ? n.PipeInts(f, pi::UpstreamPipe) : -f, 0, PipeRowsTop);
    // The new pipe closes a loop onto N. Nodes nearer than the shortest line
    // reaches are offered no pipe: once the loop were opened, its line would
    // move one of them.
    if (nearerThanAnyLine(n.PipeFloats(q, pf::EndNodeX) - s.FloatVars[fv::NewPipeStartX],
                          n.PipeFloats(q, pf::EndNodeY) - s.FloatVars[fv::NewPipeStartY],
                          n.PipeFloats(q, pf::EndNodeZ) - s.FloatVars[fv::NewPipeStartZ])) {
        // This is a notice rather than a refusal. The typed number stays, EndNodeUsed stays 1, and
        // no proposal is offered.
        MessageRequest m;
        m.title = "Nodes too close together";
        m.text = "Node" + node(N) + " lies less than 0.01 m from node" + node(start) +
                 ", nearer than any pipe line can keep them apart once a loop between them is opened, so no pipe " +
                 "is proposed." + s.NewLine + "Please check the end node number.";
        m.icon = MsgIcon::Information;
        r.notice = std::move(m);
        return r;
    }
    // The node is marked as carrying a head when row q has a head row.
    r.proposal = proposeGeometry(s, n.PipeFloats(q, pf::EndNodeX), n.PipeFloats(q, pf::EndNodeY),
                                 n.PipeFloats(q, pf::EndNodeZ), n.PipeInts(q, pi::HeadRow) > 0);
    return r;
}

std::optional<int> offeredNodeNumber(int highest, int step) {
    // The sum is formed in long long so that highest + step cannot overflow int before it is
    // compared with top.
    const long long top = highestNodeTaken(true);
    const long long next = static_cast<long long>(highest) + step;
    // With highest 100 and step 10, 110 is offered when it lies within LowestStartNode..top. If
    // 110 is past top and 100 is below top, 101 is offered. Otherwise nothing is offered.
    if (next >= LowestStartNode && next <= top) return int(next);
    if (next > top && highest >= 0 && highest < top) return highest + 1;
    return std::nullopt;
}

AutoNodeNumber autoEndNodeNumber(Session& s, std::string_view endNodeText) {
    AutoNodeNumber r;
    // A typed number other than "0" leaves both text and full unset.
    if (!(endNodeText.empty() || endNodeText == "0")) return r;
    auto& I = s.IntVars;
    // A zero highest is written back into the session as 100, so the first offer is 100 + NodeStep
    // and later calls start from there.
    if (I[iv::HighestNodeNumber] == 0) I[iv::HighestNodeNumber] = 100;
    const std::optional<int> next = offeredNodeNumber(I[iv::HighestNodeNumber], s.NodeStep);
    if (!next) {
        r.full = true;
        return r;
    }
    r.text = plainInt(*next);
    return r;
}

MessageRequest noNodeNumberLeftMessage(const Session& s, const std::string& box) {
    MessageRequest m;
    m.title = "No node number left";
    m.text = "No node number is left after" + node(s.IntVars[iv::HighestNodeNumber]) + ": a pipe may start at node" +
             node(highestNodeTaken(true)) + " at most." + s.NewLine + "Please type in the " + box + ".";
    m.icon = MsgIcon::Information;
    return m;
}

CopyResult copyEarlierPipe(Session& s, int entry) {
    auto& I = s.IntVars;
    const NetworkTables& n = s.net;
    CopyResult r;
    // This is the only function here that shows a box itself. It refuses while checkEndNode's last
    // verdict was "already used".
    if (I[iv::EndNodeUsed] == 1) {
        msgBox(s, std::string("The end node specified already exists so this pipe can") + " only be entered afresh",
               MsgButtons::OK, MsgIcon::Critical, "You can't copy a previous pipe!");
        r.outcome = CopyOutcome::EndNodeInUse;
        return r;
    }
    // Out-of-range entries, including -1 for no choice, return NoPipe with empty fields. Rows are
    // 1-based, hence entry + 1.
    if (entry < 0 || entry >= std::min(I[iv::PipeCount], PipeRowsTop)) return r;
    const int p = entry + 1;
    CopiedPipe& c = r.fields;

    c.et[et::Length] = plainNumber(n.PipeFloats(p, pf::HorizontalLength));
    const int types = std::clamp(I[iv::PipeTypeCount], 0, MaxPdtPipeTypes);
    // The stored type is forced into 1..PipeTypeCount, or to 1 when no types exist, before it
    // indexes the name table and the size list.
    const int t = std::clamp(n.PipeInts(p, pi::PipeType), 1, std::max(types, 1));
    // Both the proposed and the dialog copies of type and size are updated, so later proposals
    // start from the copied pipe.
    I[iv::ProposedPipeType] = I[iv::DialogPipeType] = t;
    I[iv::ProposedPipeSize] = I[iv::DialogPipeSize] = n.PipeInts(p, pi::NominalSize);
    c.typeIndex = t - 1;
    c.typeText = s.pipeData.PipeTypeNames[std::size_t(t)][1];
    // The size list always opens with "0", followed by the sizes offered for the type.
    c.sizes.push_back("0");
    for (int size : offeredSizes(s, t)) c.sizes.push_back(plainInt(size));
    c.sizeText = plainInt(n.PipeInts(p, pi::NominalSize));

    // The clamp keeps the rounded direction within int range before the cast.
    const int d = int(roundHalfEven(std::clamp(n.PipeFloats(p, pf::Direction), -1e9, 1e9)));
    I[iv::DialogDirection] = d;
    c.directionText = directionWord(d);
    c.slopeText = fieldText(n.PipeFloats(p, pf::Slope), 2);

    const int valve = n.PipeInts(p, pi::ValveType);
    // A valve number outside 0..ValveTypeCount (capped at 30) leaves valveIndex unset, and the
    // field then keeps its entry.
    if (valve >= 0 && valve <= std::clamp(I[iv::ValveTypeCount], 0, 30)) c.valveIndex = valve;

    // A head record without a head code (an output device) copies as no head.
    const int h = std::clamp(n.PipeInts(p, pi::HeadRow), 0, HeadRowsTop);
    const long long code = h > 0 ? roundHalfEven(std::clamp(n.HeadFloats(h, hf::HeadCodeRow), -1e9, 1e9)) : 0;
    // A code outside 1..HeadCodeCount (capped at 400) leaves headIndex 0, with no area or density
    // text.
    if (code >= 1 && code <= std::clamp(I[iv::HeadCodeCount], 0, 400)) {
        c.headIndex = int(code);
        c.areaText = fieldText(n.HeadFloats(h, hf::HeadArea), 3);
        c.et[et::HeadDensity] = fieldText(n.HeadFloats(h, hf::HeadDensity), 3);
    }

    // The remaining values are copied as plain text, unlike direction and slope, which use the
    // fields' own formats.
    c.et[et::AddedLength] = plainNumber(n.PipeFloats(p, pf::AddedLength));
    c.et[et::ExtraDrop] = plainNumber(n.PipeFloats(p, pf::ExtraDrop));
    c.et[et::AddedElbows] = plainInt(n.PipeInts(p, pi::AddedElbows));
    c.et[et::AddedTees] = plainInt(n.PipeInts(p, pi::AddedTees));
    c.et[et::HydrantFlow] = plainNumber(n.PipeFloats(p, pf::HydrantFlow));
    c.et[et::OrificeK] = plainNumber(n.PipeFloats(p, pf::OrificeK));
    c.et[et::VjCouplings] = plainInt(n.PipeInts(p, pi::VjCouplings));
    c.et[et::DeviceFlow] = plainNumber(n.PipeFloats(p, pf::AbFlow));
    c.et[et::DevicePressure] = plainNumber(n.PipeFloats(p, pf::AbPressure));
    c.et[et::DeviceArea] = plainNumber(n.PipeFloats(p, pf::AbArea));
    r.outcome = CopyOutcome::Copied;
    return r;
}

} // namespace qor
