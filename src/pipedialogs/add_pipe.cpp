/*
 * Builds the add-pipe dialog's proposals from the selected upstream pipe, and commits the dialog's
 * values as a new pipe row, an optional head record and a stored project line. loadAddPipe fills
 * an AddPipeForm and also writes registers in IntVars and FloatVars, such as NewPipeStartNode,
 * HeadAtStartNode and the dialog type, size, direction and head area. commitAddPipe later reads
 * those registers, so the load must run before the commit of the same dialog. commitAddPipe checks
 * the fields, writes row PipeCount+1 straight into the tables and then inserts its composed line;
 * if the insertion is refused, the saved row contents are put back. The start-node helpers read
 * the start node box, and applyStartNode empties the pipe table for a new network.
 */
#include "pipedialogs/add_pipe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "checker/checker.h"
#include "checker/edit_road.h"
#include "checker/pipe_line.h"
#include "checker/pipe_run.h"
#include "checker/project_end.h"
#include "core/app_services.h"
#include "core/format.h"
#include "core/head_code_record.h"
#include "core/header_lines.h"
#include "core/session.h"
#include "drawing/pipe_details.h"
#include "pipedialogs/pipe_proposals.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/uihost.h"
#include "projectfiles/pipe_data.h"

namespace qor {

namespace {

// The remembered length as the field showed it: its three decimals, then
// no trailing zeros ("2.5", "12", "2.3" for a single-precision 2.3).
std::string lockedLengthText(double v) {
    // fieldText with the length field's decimals gives for example "2.500"; trimming the zeros and
    // then the dot yields "2.5", and "12.000" yields "12".
    std::string t = fieldText(v, textFields()[et::Length].decimals);
    if (t.find('.') != std::string::npos) {
        // Zeros are trimmed only when a dot is present, so a whole text such as "100" keeps its
        // zeros.
        t.erase(t.find_last_not_of('0') + 1);
        if (!t.empty() && t.back() == '.') t.pop_back();
    }
    // A leading dot gets a zero in front, so ".5" shows as "0.5".
    if (!t.empty() && t.front() == '.') t.insert(0, "0");
    return t;
}

// Stores the prompt, then shows it in status pane 1 after the view title and " - ".
void statusPrompt(Session& s, const std::string& prompt) {
    s.sd[sdv::StatusPrompt] = prompt;
    app(s).setStatusText(1, s.sd[sdv::ViewTitle] + " - " + s.sd[sdv::StatusPrompt]);
}

} // namespace

AddPipeForm loadAddPipe(Session& s) {
    AddPipeForm f;
    auto& I = s.IntVars;
    const NetworkTables& n = s.net;
    // u is clamped to 0..PipeRowsTop, and 0 means no upstream pipe. Row 0's columns are still read
    // below, so without a selection the proposals come from whatever row 0 holds.
    const int u = std::clamp(I[iv::SelectedPipe], 0, PipeRowsTop);

    f.upstreamText = "No upstream pipe yet";
    if (u > 0) {
        // Called before the upstream text is built, because that text appends sd[PipeInfoText].
        PipeDetailsText(s, u, DetailsTextMode);
        // The new pipe starts at the upstream pipe's end coordinates.
        s.FloatVars[fv::NewPipeStartX] = n.PipeFloats(u, pf::EndNodeX);
        s.FloatVars[fv::NewPipeStartY] = n.PipeFloats(u, pf::EndNodeY);
        s.FloatVars[fv::NewPipeStartZ] = n.PipeFloats(u, pf::EndNodeZ);
        f.upstreamText = "Pipe" + numText(static_cast<long long>(n.PipeInts(u, pi::StartNode))) + " to" +
                         numText(static_cast<long long>(n.PipeInts(u, pi::EndNode))) + s.NewLine + s.NewLine +
                         s.sd[sdv::PipeInfoText];
        statusPrompt(s, "Enter details of this new pipe");
    }

    I[iv::NewPipeStartNode] = n.PipeInts(u, pi::EndNode);
    // With no pipes yet and nothing selected, the new pipe starts at the network's source node
    // instead of row 0's end node.
    if (I[iv::PipeCount] == 0 && u == 0) I[iv::NewPipeStartNode] = I[iv::SourceNode];
    f.caption = "Adding a pipe - start node =" + numText(static_cast<long long>(I[iv::NewPipeStartNode]));

    // Type and size.
    int t = n.PipeInts(u, pi::PipeType);
    // A stored type of 0 or less would make typeIndex -1, so type 1 is proposed instead.
    if (t <= 0) t = 1;
    I[iv::ProposedPipeType] = I[iv::DialogPipeType] = t;
    I[iv::ProposedPipeSize] = I[iv::DialogPipeSize] = n.PipeInts(u, pi::NominalSize);
    // The count is clamped so that PipeTypeNames is only indexed within 1..MaxPdtPipeTypes; column
    // 1 of each row holds the shown name.
    const int types = std::clamp(I[iv::PipeTypeCount], 0, MaxPdtPipeTypes);
    for (int i = 1; i <= types; ++i) f.types.push_back(s.pipeData.PipeTypeNames[std::size_t(i)][1]);
    f.typeIndex = t - 1;
    // "0" always leads the size list for an unsized pipe; zero sizes from offeredSizes are
    // skipped, so "0" appears only once.
    f.sizes.push_back("0");
    for (int size : offeredSizes(s, t))
        if (size > 0) f.sizes.push_back(plainInt(size));
    f.sizeText = plainInt(n.PipeInts(u, pi::NominalSize));

    // Direction and slope.
    I[iv::DialogDirection] = int(roundHalfEven(n.PipeFloats(u, pf::Direction)));
    f.directionIndex = directionEntryIndex(n.PipeFloats(u, pf::Direction));
    f.slopeText = fieldText(n.PipeFloats(u, pf::Slope), 2);
    std::vector<double> slopes;
    for (int i = 1; i <= std::min(I[iv::PipeCount], PipeRowsTop); ++i) slopes.push_back(n.PipeFloats(i, pf::Slope));
    f.slopes.push_back("0.00");
    // Slopes are listed with two decimals, so a slope of 0.004 passes the v != 0 test and still
    // prints as "0.00"; the erase below removes such duplicates after the first entry.
    const auto slopeList = collectDistinctValues(s, 0, 0.01, slopes);
    for (double v : slopeList)
        if (v != 0) f.slopes.push_back(fieldText(v, 2));
    // The zero that opened the list stays first; sorting may have moved it.
    f.slopes.erase(std::remove(f.slopes.begin() + 1, f.slopes.end(), "0.00"), f.slopes.end());

    // Valve.
    f.valves.push_back(NoValveEntry);
    // Valve names fill positions 1..count after NoValveEntry, so a list position is also the valve
    // number that commitAddPipe stores as ValveType.
    const int valves = std::clamp(I[iv::ValveTypeCount], 0, 30);
    for (int i = 1; i <= valves; ++i) f.valves.push_back(s.pipeData.FittingNames[std::size_t(i)][1]);

    // The head at the start node.
    const int hr = std::clamp(n.PipeInts(u, pi::HeadRow), 0, HeadRowsTop);
    f.headCodes.push_back(NoHeadEntry);
    const int codes = std::clamp(I[iv::HeadCodeCount], 0, 400);
    for (int i = 1; i <= codes; ++i) f.headCodes.push_back(headCodeCut(s.HeadCodeTable[std::size_t(i)], HeadCodeEntryWidth));
    // The code row is stored as a float and rounded half to even to a table row.
    const int codeRow = hr > 0 ? int(roundHalfEven(n.HeadFloats(hr, hf::HeadCodeRow))) : 0;
    // Because NoHeadEntry holds position 0, a code row in 1..codes is also its list position.
    if (hr > 0 && codeRow > 0 && codeRow <= codes) {
        f.headIndex = codeRow;
        s.FloatVars[fv::DialogHeadArea] = n.HeadFloats(hr, hf::HeadArea);
        f.et[et::HeadDensity] = fieldText(n.HeadFloats(hr, hf::HeadDensity), 3);
    } else {
        // A head without a code (or a code beyond the table) proposes no head
        // rather than an area left over from an earlier dialog.
        f.headIndex = 0;
        s.FloatVars[fv::DialogHeadArea] = 0;
    }
    // commitAddPipe reads this to refuse an UP or DOWN pipe from a node that carries a head.
    I[iv::HeadAtStartNode] = hr;
    std::vector<double> areas;
    for (int j = 1; j <= std::min(I[iv::HeadCount], HeadRowsTop); ++j) areas.push_back(n.HeadFloats(j, hf::HeadArea));
    // Each distinct area is shown with three decimals and left-trimmed, and the current dialog
    // area is passed as the first value.
    for (double v : collectDistinctValues(s, s.FloatVars[fv::DialogHeadArea], 0.001, areas))
        f.areas.push_back(LTrim(fmtNum(v, 7, 3)));
    // areaText stays empty when no head is proposed.
    if (f.headIndex > 0) f.areaText = fieldText(s.FloatVars[fv::DialogHeadArea], 3);

    // The extra fields from AddedLength to DeviceArea all start at "0", except the density, which
    // keeps the upstream head's density set above, or stays empty.
    for (int k = et::AddedLength; k <= et::DeviceArea; ++k)
        if (k != et::HeadDensity) f.et[std::size_t(k)] = "0";

    for (int i = 1; i <= std::min(I[iv::PipeCount], PipeRowsTop); ++i) {
        const int line = n.PipeInts(i, pi::ProjectLineNo);
        // Gives one entry per existing pipe; a project line number outside 0..MaxProjectLines
        // shows as an empty entry.
        f.pipeLines.push_back(line >= 0 && line <= MaxProjectLines ? s.ProjectLines[std::size_t(line)] : "");
    }
    // Selects the upstream pipe's own entry, or -1 when there is none.
    f.pipeLineIndex = u - 1;

    // Whether an earlier dialog's end node was in use says nothing of this one.
    I[iv::EndNodeUsed] = 0;
    // With automatic numbering, the end node field is seeded with "0" and replaced by the offered
    // number; a.full reports that no number was left.
    if (s.AutoNodeOn) {
        f.et[et::EndNode] = "0";
        const AutoNodeNumber a = autoEndNodeNumber(s, f.et[et::EndNode]);
        if (a.text) f.et[et::EndNode] = *a.text;
        f.noNodeNumberLeft = a.full;
    }
    if (s.LengthLocked) {
        f.lockCaption = "LL - ON";
        f.et[et::Length] = lockedLengthText(s.LastPipeLength);
    } else {
        f.lockCaption = "LL";
    }
    return f;
}

namespace {

// Shows the message, then returns a result carrying only the outcome and the field to focus. Every
// refusal in commitAddPipe comes before any table is written.
AddPipeResult refuse(const Session& s, AddPipeOutcome o, int focusEt, int focusEc, const std::string& title, const std::string& text,
                     MsgIcon icon) {
    msgBox(s, text, MsgButtons::OK, icon, title);
    AddPipeResult r;
    r.outcome = o;
    r.focusEt = focusEt;
    r.focusEc = focusEc;
    return r;
}

// Direction code of the direction text; later matches replace earlier ones.
struct CommitDirection {
    // A code of -1 means no compass letter matched, and the typed text is then read as a number.
    int code = -1;
    bool up = false, down = false;
};
CommitDirection commitDirection(std::string_view text) {
    const std::string d = upperAscii(text);
    // rfind(p, 0) == 0 is a prefix test. Later matches win, so "NE" matches "N" first and ends as
    // 45, and "SW" ends as 225.
    auto begins = [&](const char* p) { return d.rfind(p, 0) == 0; };
    CommitDirection r;
    if (begins("N")) r.code = 0;
    if (begins("S")) r.code = 180;
    if (begins("NE")) r.code = 45;
    if (begins("E")) r.code = 90;
    if (begins("SE")) r.code = 135;
    if (begins("SW")) r.code = 225;
    if (begins("W")) r.code = 270;
    if (begins("NW")) r.code = 315;
    if (begins("U")) r.up = true;
    if (begins("D")) r.down = true;
    return r;
}

} // namespace

AddPipeResult commitAddPipe(Session& s, const AddPipeValues& v, const std::function<void()>& unload) {
    auto& I = s.IntVars;
    NetworkTables& n = s.net;

    const int e = fieldWhole(v.et[et::EndNode]);
    if (e == 0)
        return refuse(s, AddPipeOutcome::MissingEndNode, et::EndNode, -1, "Missing pipe end node",
                      "You haven't entered the node number at the top of this form", MsgIcon::Exclamation);
    double len = fieldValue(v.et[et::Length]);
    if (float(len) < float(0.01))
        return refuse(s, AddPipeOutcome::MissingLength, et::Length, -1, "Missing pipe length",
                      "You haven't entered the length of this pipe", MsgIcon::Exclamation);

    // The direction, checked before anything is written.
    const CommitDirection cd = commitDirection(v.direction);
    double slope = fieldValue(v.slope);
    int direction = cd.code;
    // A vertical pipe is stored with direction 999 (up) or -999 (down) and slope 0.
    if (cd.up || cd.down) {
        if (I[iv::HeadAtStartNode] >= 1) {
            const std::string title = cd.up ? "This pipe cannot be 'UP'" : "This pipe cannot be 'DOWN'";
            return refuse(s, cd.up ? AddPipeOutcome::CannotGoUp : AddPipeOutcome::CannotGoDown, -1, ec::Direction,
                          title,
                          "There is a head / nozzle at the start node so what sort of fitting were you going to use?",
                          MsgIcon::Critical);
        }
        direction = cd.up ? 999 : -999;
        slope = 0;
    }
    if (direction == -1)
        direction = wholeDirection(roundHalfEven(std::clamp(typedValue(v.direction), -1e9, 1e9)));
    else if (!cd.up && !cd.down) slope = std::clamp(slope, -89.0, 89.0);

    // The checks of the fields also run here: the Add button need not have
    // taken the focus from the field last typed in.
    const bool head = v.headPos > 0;
    FieldContext ctx;
    ctx.head = head;
    // The length is clamped first, then placed in ctx beside the head flag, so that the later
    // field clamps see both.
    len = clampAddField(et::Length, len, ctx).value;
    ctx.length = len;
    auto value = [&](int k) { return clampAddField(k, fieldValue(v.et[std::size_t(k)]), ctx).value; };
    auto whole = [&](int k) { return int(roundHalfEven(clampAddField(k, fieldWhole(v.et[std::size_t(k)]), ctx).value)); };

    // The new pipe takes the row after the last one and, with a head, the head row after the last
    // one.
    const int p = I[iv::PipeCount] + 1;
    const int h = I[iv::HeadCount] + 1;
    if (p > PipeRowsTop || (head && h > HeadRowsTop)) {
        // The project's limits: insertPipeLines tells the user and refuses.
        if (!insertPipeLines(s, {std::string()}, 1, head ? 1 : 0)) {
            AddPipeResult r;
            r.outcome = AddPipeOutcome::ProjectFull;
            return r;
        }
    }
    // Keep the rows as they were, so that a refusal of the insertion leaves
    // the tables untouched.
    std::array<int, PipeIntCols> savedInts{};
    std::array<double, PipeFloatCols> savedFloats{};
    std::array<double, HeadFloatCols> savedHead{};
    for (int c = 0; c < PipeIntCols; ++c) savedInts[std::size_t(c)] = n.PipeInts(p, c);
    for (int c = 0; c < PipeFloatCols; ++c) savedFloats[std::size_t(c)] = n.PipeFloats(p, c);
    if (head)
        for (int c = 0; c < HeadFloatCols; ++c) savedHead[std::size_t(c)] = n.HeadFloats(h, c);

    const ProjectEnd end = findProjectEnd(s);
    const int L = end.lastPipeLine + 1;
    for (int c = 0; c <= 20; ++c) {
        n.PipeInts(p, c) = 0;
        n.PipeFloats(p, c) = 0;
    }
    n.PipeInts(p, pi::ProjectLineNo) = L;
    n.PipeInts(p, pi::StartNode) = I[iv::NewPipeStartNode];
    n.PipeInts(p, pi::GroupSelected) = 1;
    n.PipeInts(p, pi::EndNode) = std::clamp(e, 0, 9999);
    // The size is clamped to 0..1000; a size of 0 also sets the Unsized flag.
    const int size = std::clamp(fieldWhole(v.size), 0, 1000);
    n.PipeInts(p, pi::NominalSize) = size;
    if (size == 0) n.PipeInts(p, pi::Unsized) = 1;
    n.PipeFloats(p, pf::HorizontalLength) = len;
    n.PipeFloats(p, pf::Direction) = direction;
    n.PipeFloats(p, pf::Slope) = slope;
    // typePos is zero-based, hence the +1; valvePos is stored as it is because the valve list
    // starts with the no-valve entry.
    n.PipeInts(p, pi::PipeType) = v.typePos + 1;
    n.PipeInts(p, pi::ValveType) = v.valvePos;

    AddPipeResult r;
    r.densityText = v.et[et::HeadDensity];
    if (head) {
        n.PipeInts(p, pi::HeadRow) = h;
        n.HeadFloats(h, hf::HeadCodeRow) = v.headPos;
        n.HeadFloats(h, hf::HeadArea) = std::clamp(fieldValue(v.area), 0.0, 50.0);
        // The design density as the check and the calculation read it.
        double density = fieldValue(r.densityText);
        // A zero density falls back to the project's design density line, and densityText hands
        // that line back to the dialog.
        if (density == 0) {
            r.densityText = s.ProjectLines[hl::DesignDensity];
            density = designDensityNumber(r.densityText);
        }
        n.HeadFloats(h, hf::HeadDensity) = std::clamp(density, 0.0, 100.0);
    }
    n.PipeFloats(p, pf::AddedLength) = value(et::AddedLength);
    n.PipeFloats(p, pf::ExtraDrop) = value(et::ExtraDrop);
    n.PipeInts(p, pi::AddedElbows) = whole(et::AddedElbows);
    n.PipeInts(p, pi::AddedTees) = whole(et::AddedTees);
    // A hydrant flow typed before the head was chosen stays in its disabled
    // field, but a head and a hydrant cannot share the end node.
    n.PipeFloats(p, pf::HydrantFlow) = value(et::HydrantFlow);
    n.PipeFloats(p, pf::OrificeK) = value(et::OrificeK);
    n.PipeInts(p, pi::VjCouplings) = whole(et::VjCouplings);
    const double f = value(et::DeviceFlow);
    // The flow is placed in ctx before the pressure and area are clamped, so that their limits can
    // depend on it.
    ctx.deviceFlow = f;
    const double pr = std::max(0.1, value(et::DevicePressure));
    const double area = std::max(0.0, value(et::DeviceArea));
    // Device values are stored only for a flow above 1.0, with the pressure at least 0.1 and the
    // area not negative.
    if (f > 1.0) {
        n.PipeFloats(p, pf::AbFlow) = f;
        n.PipeFloats(p, pf::AbPressure) = pr;
        n.PipeFloats(p, pf::AbArea) = area;
    }

    const Insertion inserted =
        insertPipeLinesKeepingRuns(s, {composePipeLine(s, p)}, 1, head ? 1 : 0, "Adding a pipe");
    // Any refusal puts the saved row contents back; NoRoom maps to ProjectFull and every other
    // refusal maps to WouldMoveNodes.
    if (inserted != Insertion::Inserted) {
        for (int c = 0; c < PipeIntCols; ++c) n.PipeInts(p, c) = savedInts[std::size_t(c)];
        for (int c = 0; c < PipeFloatCols; ++c) n.PipeFloats(p, c) = savedFloats[std::size_t(c)];
        if (head)
            for (int c = 0; c < HeadFloatCols; ++c) n.HeadFloats(h, c) = savedHead[std::size_t(c)];
        r.outcome = inserted == Insertion::NoRoom ? AddPipeOutcome::ProjectFull : AddPipeOutcome::WouldMoveNodes;
        return r;
    }
    // PipeCount advances only after the line has been inserted.
    I[iv::PipeCount] = p;
    EditCommit c;
    c.label = "Added pipe" + numText(static_cast<long long>(I[iv::NewPipeStartNode])) + " to" +
              numText(static_cast<long long>(e));
    c.clearsSaveWithoutPrompt = true;
    c.calcState = 1;
    // Captures s and unload by reference, and unloads the dialog before the new prompt is shown.
    c.beforeCheck = [&] {
        if (unload) unload();
        statusPrompt(s, "Click mouse button where you want to add the next pipe");
    };
    c.check = CheckMode::Edit;
    commitEdit(s, c);
    r.outcome = AddPipeOutcome::Added;
    r.pipe = p;
    r.line = L;
    return r;
}

namespace {

// The start node box read as every box is read; however many digits it
// holds, it is a node number beyond 9990.
TypedNumber startNodeNumber(std::string_view text) {
    return readTypedNumber(text, {"the start node number", std::numeric_limits<double>::max(), false});
}

} // namespace

int startNodeFromText(std::string_view text) {
    const TypedNumber n = startNodeNumber(text);
    // A number too large for the reader maps to the top node, 9990.
    if (n.fault == TypedFault::TooLarge) return 9990;
    const double v = n.value; // 0 for a text that is no number
    // The negated test also catches NaN. For example, "0" or "-5" gives 1, "12345" gives 9990, and
    // "12.5" rounds half to even to 12.
    if (!(v >= 1)) return 1;
    if (v > 9990) return 9990;
    return int(std::clamp<long long>(roundHalfEven(v), 1, 9990));
}

bool startNodeTextValid(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    // The first character that is not a space must be a digit, so "-3", ".5" and an empty box are
    // invalid, even though startNodeFromText maps them to a number.
    if (first == std::string_view::npos || !std::isdigit(static_cast<unsigned char>(text[first]))) return false;
    const TypedNumber n = startNodeNumber(text);
    return n && n.value >= 1 && n.value <= 9990;
}

// Resets the pipe count, the selection and the size count, so that the next added pipe is the
// network's first.
void applyStartNode(Session& s, int node) {
    auto& I = s.IntVars;
    I[iv::SourceNode] = node;
    I[iv::PipeCount] = 0;
    I[iv::SelectedPipe] = 0;
    I[iv::PipeSizeCount] = 0;
    // Row 0 gets hl::Last as its project line, so the first pipe's line is placed relative to the
    // header's last line.
    s.net.PipeInts(0, pi::ProjectLineNo) = hl::Last;
    I[iv::ViewKind] = 1;
    I[iv::ZoomStage] = 0;
    readPipeDataFile(s);
}

} // namespace qor
