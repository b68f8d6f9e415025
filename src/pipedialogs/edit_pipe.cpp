/*
 * Builds the edit-pipe dialog's contents from one pipe row and writes the dialog's values back
 * into that row. loadEditPipe reads the pipe and head tables into an EditPipeForm and also sets
 * the Dialog registers, and valuesOf turns that form into the values Apply would send.
 * applyPipeEdit first checks through PipeIdentity that the row still holds the pipe the dialog was
 * opened for. It then writes the row and its head record, rebuilds the stored line with the
 * direction text it chooses, and hands the undo step and re-check to commitEdit.
 */
#include "pipedialogs/edit_pipe.h"

#include <algorithm>

#include "checker/checker.h"
#include "checker/edit_road.h"
#include "checker/pipe_line.h"
#include "core/head_code_record.h"
#include "core/header_lines.h"
#include "core/session.h"
#include "pipedialogs/kept_direction.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/uihost.h"

namespace qor {

namespace {

// ProjectLineNo outside ProjectLines gives an empty string, so a pipe without a stored line
// compares equal only to another empty line.
std::string storedLine(const Session& s, int row) {
    const int line = s.net.PipeInts(row, pi::ProjectLineNo);
    return line >= 0 && line < int(s.ProjectLines.size()) ? s.ProjectLines[std::size_t(line)] : std::string();
}

// The direction and the slope as the dialog shows them: whole degrees, two
// decimals.
int shownAngle(const NetworkTables& n, int p) {
    // Clamped before rounding so a huge or corrupt direction still fits the int conversion.
    return int(roundHalfEven(std::clamp(n.PipeFloats(p, pf::Direction), -1e9, 1e9)));
}
std::string shownSlope(const NetworkTables& n, int p) { return fieldText(n.PipeFloats(p, pf::Slope), 2); }

} // namespace

// A row outside 1..PipeRowsTop keeps node numbers 0 and an empty line, and stillSamePipe then
// rejects it on the row bound.
PipeIdentity identifyPipe(const Session& s, int row) {
    PipeIdentity id;
    id.row = row;
    if (row < 1 || row > PipeRowsTop) return id;
    id.startNode = s.net.PipeInts(row, pi::StartNode);
    id.endNode = s.net.PipeInts(row, pi::EndNode);
    id.line = storedLine(s, row);
    return id;
}

// Rows past the current PipeCount fail as well, and any rewrite of the stored line counts as a
// change even when both nodes match.
bool stillSamePipe(const Session& s, const PipeIdentity& id) {
    if (id.row < 1 || id.row > std::min(s.IntVars[iv::PipeCount], PipeRowsTop)) return false;
    const NetworkTables& n = s.net;
    return n.PipeInts(id.row, pi::PipeMark) != mark::Deleted && n.PipeInts(id.row, pi::StartNode) == id.startNode &&
           n.PipeInts(id.row, pi::EndNode) == id.endNode && storedLine(s, id.row) == id.line;
}

std::string pipeName(int startNode, int endNode) {
    return "pipe" + numText(static_cast<long long>(startNode)) + " to " + numText(static_cast<long long>(endNode));
}

// "0" leads only while unsized pipes exist; offeredSizes gets a third argument of 2 here, which
// loadEditPipe does not pass.
std::vector<std::string> editSizeList(const Session& s, int type) {
    std::vector<std::string> sizes;
    if (s.IntVars[iv::UnsizedPipeCount] > 0) sizes.push_back("0");
    for (int size : offeredSizes(s, type, 2)) sizes.push_back(plainInt(size));
    return sizes;
}

EditPipeForm loadEditPipe(Session& s, int p) {
    EditPipeForm f;
    auto& I = s.IntVars;
    const NetworkTables& n = s.net;
    // Row 0 is allowed through, so the form still loads, with node numbers 0.
    p = std::clamp(p, 0, PipeRowsTop);
    f.pipe = identifyPipe(s, p);
    const std::string name = pipeName(f.pipe.startNode, f.pipe.endNode);
    f.caption = "Edit data for " + name;
    f.statusText = "Click on 'Cancel' to leave " + name + " as given";

    f.et[et::Length] = fieldText(n.PipeFloats(p, pf::HorizontalLength), 3);

    // Type and size.
    const int t = n.PipeInts(p, pi::PipeType);
    I[iv::DialogPipeType] = t;
    I[iv::DialogPipeSize] = n.PipeInts(p, pi::NominalSize);
    const int types = std::clamp(I[iv::PipeTypeCount], 0, MaxPdtPipeTypes);
    for (int i = 1; i <= types; ++i) f.types.push_back(s.pipeData.PipeTypeNames[std::size_t(i)][1]);
    // The list is 0-based, so type 3 sits at index 2; a type outside 1..types selects nothing.
    f.typeIndex = t >= 1 && t <= types ? t - 1 : -1;
    f.sizes = s.IntVars[iv::UnsizedPipeCount] > 0 ? std::vector<std::string>{"0"} : std::vector<std::string>{};
    for (int size : offeredSizes(s, t)) f.sizes.push_back(plainInt(size));
    // The stored size is shown even when the size list does not contain it.
    f.sizeText = plainInt(n.PipeInts(p, pi::NominalSize));

    // Direction and slope.
    const int a = shownAngle(n, p);
    I[iv::DialogDirection] = a;
    f.directionText = directionWord(a);
    f.slopeText = shownSlope(n, p);
    // "0.00" always leads, and the pipes' slopes are added only when the collection gives more
    // than one value.
    f.slopes.push_back("0.00");
    std::vector<double> slopes;
    for (int i = 1; i <= std::min(I[iv::PipeCount], PipeRowsTop); ++i) slopes.push_back(n.PipeFloats(i, pf::Slope));
    const auto slopeList = collectDistinctValues(s, 0, 0.01, slopes);
    if (slopeList.size() > 1)
        for (double v : slopeList) f.slopes.push_back(fieldText(v, 2));

    // Valve.
    f.valves.push_back(NoValveEntry);
    const int valves = std::clamp(I[iv::ValveTypeCount], 0, 30);
    for (int i = 1; i <= valves; ++i) f.valves.push_back(s.pipeData.FittingNames[std::size_t(i)][1]);
    const int valve = n.PipeInts(p, pi::ValveType);
    // Entry 0 is NoValveEntry, so the valve number is its own list position: valve 3 selects
    // FittingNames[3].
    f.valveIndex = valve >= 0 && valve <= valves ? valve : -1;

    // Head.
    const int h = std::clamp(n.PipeInts(p, pi::HeadRow), 0, HeadRowsTop);
    // Reset first so that a pipe without a coded head shows an area of 0.000.
    s.FloatVars[fv::DialogHeadArea] = 0;
    f.headCodes.push_back(NoHeadEntry);
    const int codes = std::clamp(I[iv::HeadCodeCount], 0, 400);
    for (int i = 1; i <= codes; ++i) f.headCodes.push_back(headCodeCut(s.HeadCodeTable[std::size_t(i)], HeadCodeEntryWidth));
    const long long code = h > 0 ? roundHalfEven(std::clamp(n.HeadFloats(h, hf::HeadCodeRow), -1e9, 1e9)) : 0;
    // A missing head row or the output device code selects NoHeadEntry; a code outside 1..codes
    // leaves headIndex at -1 and the density box empty.
    if (h == 0 || code == hf::OutputDeviceCode) {
        f.headIndex = 0;
    } else if (code > 0 && code <= codes) {
        f.et[et::HeadDensity] = fieldText(n.HeadFloats(h, hf::HeadDensity), 3);
        f.headIndex = int(code);
        s.FloatVars[fv::DialogHeadArea] = n.HeadFloats(h, hf::HeadArea);
    }
    std::vector<double> areas;
    for (int i = 1; i <= std::min(I[iv::HeadCount], HeadRowsTop); ++i)
        if (n.HeadFloats(i, hf::HeadCodeRow) > 0) areas.push_back(n.HeadFloats(i, hf::HeadArea));
    for (double v : collectDistinctValues(s, 0, 0.001, areas)) f.areas.push_back(fieldText(v, 3));
    f.areaText = fieldText(s.FloatVars[fv::DialogHeadArea], 3);

    // Optional items.
    f.et[et::AddedLength] = plainNumber(n.PipeFloats(p, pf::AddedLength));
    f.et[et::ExtraDrop] = plainNumber(n.PipeFloats(p, pf::ExtraDrop));
    f.et[et::AddedElbows] = plainInt(n.PipeInts(p, pi::AddedElbows));
    f.et[et::AddedTees] = plainInt(n.PipeInts(p, pi::AddedTees));
    f.et[et::HydrantFlow] = plainNumber(n.PipeFloats(p, pf::HydrantFlow));
    f.et[et::OrificeK] = plainNumber(n.PipeFloats(p, pf::OrificeK));
    f.et[et::VjCouplings] = plainInt(n.PipeInts(p, pi::VjCouplings));
    f.et[et::DeviceFlow] = plainNumber(n.PipeFloats(p, pf::AbFlow));
    f.et[et::DevicePressure] = plainNumber(n.PipeFloats(p, pf::AbPressure));
    f.et[et::DeviceArea] = plainNumber(n.PipeFloats(p, pf::AbArea));
    return f;
}

// Goes through loadEditPipe, so it also sets the dialog registers and the head-area register.
EditPipeValues valuesOf(Session& s, int pipe) {
    const EditPipeForm f = loadEditPipe(s, pipe);
    EditPipeValues v;
    v.et = f.et;
    v.size = f.sizeText;
    v.direction = f.directionText;
    v.slope = f.slopeText;
    v.area = f.areaText;
    v.typePos = f.typeIndex;
    v.valvePos = f.valveIndex;
    v.headPos = f.headIndex;
    return v;
}

// Later tests overwrite earlier ones, so "NE" first matches "N" (0) and ends at 45, and "SW" ends
// at 225. Text starting with none of the letters is read as whole degrees through wholeDirection.
int editDirection(std::string_view text) {
    const std::string d = upperAscii(text);
    auto begins = [&](const char* w) { return d.rfind(w, 0) == 0; };
    int a = -1;
    if (begins("N")) a = 0;
    if (begins("S")) a = 180;
    if (begins("NE")) a = 45;
    if (begins("E")) a = 90;
    if (begins("SE")) a = 135;
    if (begins("SW")) a = 225;
    if (begins("W")) a = 270;
    if (begins("NW")) a = 315;
    if (begins("U")) a = 999;
    if (begins("D")) a = -999;
    if (a == -1) a = wholeDirection(fieldWhole(text));
    return a;
}

EditPipeOutcome applyPipeEdit(Session& s, int pipe, const EditPipeValues& v, const std::function<void()>& unload) {
    // The identity is taken now, so the same-pipe check fails only for a row outside the pipe
    // rows.
    return applyPipeEdit(s, identifyPipe(s, pipe), v, unload);
}

EditPipeOutcome applyPipeEdit(Session& s, const PipeIdentity& id, const EditPipeValues& v,
                              const std::function<void()>& unload) {
    auto& I = s.IntVars;
    NetworkTables& n = s.net;
    // Both refusals come before any write, so a refused Apply leaves the tables untouched.
    if (!stillSamePipe(s, id)) {
        msgBox(s,
               "Another command has changed or moved " + pipeName(id.startNode, id.endNode) +
                   " since this dialog was opened for it." + s.NewLine +
                   "Nothing has been changed: please open the pipe again.",
               MsgButtons::OK, MsgIcon::Exclamation, "Pipe not changed");
        return EditPipeOutcome::PipeChanged;
    }
    const int p = id.row;
    const int h = std::clamp(n.PipeInts(p, pi::HeadRow), 0, HeadRowsTop);
    const int c = v.headPos;
    // Only adding a new head counts against the limit, which is the smaller of MaxHeads and
    // HeadRowsTop: with 50 heads and MaxHeads 50 the edit is refused.
    if (h == 0 && c > 0 && I[iv::HeadCount] + 1 > std::min(n.MaxHeads, HeadRowsTop)) {
        msgBox(s,
               "This would take the project past its limit of" + numText(static_cast<long long>(n.MaxHeads)) +
                   " heads." + s.NewLine + "Nothing has been changed.",
               MsgButtons::OK, MsgIcon::Exclamation, "Project limit");
        return EditPipeOutcome::ProjectFull;
    }

    // A negative size is no size: keep it within what the stored line holds.
    n.PipeInts(p, pi::NominalSize) = std::clamp(fieldWhole(v.size), 0, 1000);
    n.PipeFloats(p, pf::HorizontalLength) = fieldValue(v.et[et::Length]);
    // A loop's closing pipe left as it was is written as every command
    // writes one, from the way the check gave it.
    const bool closes = n.PipeInts(p, pi::LoopPartner) != 0;
    // Read before the direction and slope are overwritten, while the row still holds the check's
    // closing way.
    const std::string closingWay = closes ? closingDirectionText(s, p) : std::string();
    const int a = editDirection(v.direction);
    // The boxes show the way to whole degrees and the slope to two decimals:
    // what the user left as shown keeps what the line gives, to the last
    // decimal, so that an Apply moves no node the user did not turn. Both
    // left, the line keeps its own words for them.
    const std::string way = directionFieldOf(id.line);
    const DirectionField given = readDirectionField(way);
    // A typed direction that parses the same as the word shown for the stored angle counts as
    // left. Both this and the slope test also need the line's own direction field to be readable.
    const bool directionLeft = given.recognised && a == editDirection(directionWord(shownAngle(n, p)));
    const bool slopeLeft = given.recognised && fieldValue(v.slope) == fieldValue(shownSlope(n, p));
    double direction = directionLeft ? given.direction : a;
    double slope = slopeLeft ? given.slope : std::clamp(fieldValue(v.slope), -89.0, 89.0);
    // Up or down forces a slope of 0 unless both boxes were left as shown.
    if ((a == 999 || a == -999) && !(directionLeft && slopeLeft)) slope = 0;
    n.PipeFloats(p, pf::Direction) = direction;
    n.PipeFloats(p, pf::Slope) = slope;
    // A list with nothing chosen leaves its column as it was.
    if (v.typePos >= 0) n.PipeInts(p, pi::PipeType) = v.typePos + 1;
    if (v.valvePos >= 0) n.PipeInts(p, pi::ValveType) = v.valvePos;

    auto fillHead = [&](int row) {
        n.HeadFloats(row, hf::HeadCodeRow) = c;
        n.HeadFloats(row, hf::HeadArea) = fieldValue(v.area);
        double density = fieldValue(v.et[et::HeadDensity]);
        // A density of 0 falls back to the project's design density line.
        if (density == 0) density = designDensityNumber(s.ProjectLines[hl::DesignDensity]);
        n.HeadFloats(row, hf::HeadDensity) = density;
    };
    // A chosen code writes the existing head row. "No head" only unlinks the row and leaves
    // HeadCount and the head record as they are. -1 (nothing chosen) leaves the head untouched.
    if (h > 0 && c > 0) {
        fillHead(h);
    } else if (h > 0 && c == 0) {
        n.PipeInts(p, pi::HeadRow) = 0;
    } else if (h == 0 && c > 0) {
        // A new head takes the next row after the current count.
        I[iv::HeadCount] += 1;
        n.PipeInts(p, pi::HeadRow) = I[iv::HeadCount];
        fillHead(I[iv::HeadCount]);
    }

    n.PipeFloats(p, pf::AddedLength) = fieldValue(v.et[et::AddedLength]);
    n.PipeFloats(p, pf::ExtraDrop) = fieldValue(v.et[et::ExtraDrop]);
    n.PipeInts(p, pi::AddedElbows) = fieldWhole(v.et[et::AddedElbows]);
    n.PipeInts(p, pi::AddedTees) = fieldWhole(v.et[et::AddedTees]);
    n.PipeFloats(p, pf::HydrantFlow) = fieldValue(v.et[et::HydrantFlow]);
    n.PipeFloats(p, pf::OrificeK) = fieldValue(v.et[et::OrificeK]);
    n.PipeInts(p, pi::VjCouplings) = fieldWhole(v.et[et::VjCouplings]);

    // The device values are cleared and stored again only when the flow is above 1.0, so a flow of
    // exactly 1.0 leaves all three at 0. The pressure is raised to at least 0.1 and the area to at
    // least 0.
    n.PipeFloats(p, pf::AbFlow) = 0;
    n.PipeFloats(p, pf::AbPressure) = 0;
    n.PipeFloats(p, pf::AbArea) = 0;
    const double flow = fieldValue(v.et[et::DeviceFlow]);
    const double pressure = std::max(fieldValue(v.et[et::DevicePressure]), fieldValue("0.1"));
    const double area = std::max(fieldValue(v.et[et::DeviceArea]), 0.0);
    if (flow > 1.0) {
        n.PipeFloats(p, pf::AbFlow) = flow;
        n.PipeFloats(p, pf::AbPressure) = pressure;
        n.PipeFloats(p, pf::AbArea) = area;
    }

    // makePipeLine rebuilds the stored line, then its direction field is replaced. Exact text is
    // written when either box changed; otherwise a closing pipe gets its closing way and any other
    // pipe keeps the field it had.
    makePipeLine(s, p);
    const int row = n.PipeInts(p, pi::ProjectLineNo);
    const std::string written = !(directionLeft && slopeLeft) ? exactDirectionText(direction, slope)
                                : closes                      ? closingWay
                                                              : way;
    storePipeLine(s, row, storedPipeLine(s, row).withDirection(written));
    EditCommit edit;
    edit.label = "Edited " + pipeName(id.startNode, id.endNode);
    // calcState 1 marks the project changed and not calculated, and unload runs before the
    // re-check.
    edit.calcState = 1;
    edit.beforeCheck = unload;
    edit.check = CheckMode::Recheck;
    commitEdit(s, edit);
    return EditPipeOutcome::Applied;
}

} // namespace qor
