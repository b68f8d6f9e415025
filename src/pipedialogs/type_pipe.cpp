/*
 * Builds the dialog for typing one pipe line and commits that line. loadTypePipe places the dialog
 * beside the click and takes the selected pipe's end node as the new line's start, storing it in
 * NewPipeStartNode and TypedLineStart. commitTypePipe puts that stored start in front of the
 * cleaned typed text, checks room for the line and any head it carries, inserts it, flags it as
 * selected and commits the edit. loadTypePipe must therefore run before commitTypePipe, because
 * the commit reads TypedLineStart.
 */
#include "pipedialogs/type_pipe.h"

#include <algorithm>
#include <cctype>

#include "checker/checker.h"
#include "checker/edit_road.h"
#include "checker/pipe_line.h"
#include "checker/pipe_run.h"
#include "checker/project_end.h"
#include "core/session.h"
#include "platform/numbers.h"

namespace qor {

namespace {

// Whether a typed line would give its end node a head or an output device,
// for the heads limit: a head code after end node, size, length, direction,
// pipe type and valve type, or the "AB" keyword.
bool typedHead(const std::string& rest) {
    std::string upper = rest;
    // Upper-cases a copy of the line so that "ab" or "Ab" also counts as the keyword; the keyword
    // matches anywhere in the line.
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (upper.find("AB") != std::string::npos) return true;
    LineTokens tokens(rest);
    std::string code;
    // The typed text begins with the end node, so the seventh token is the head code. A line with
    // fewer than seven tokens has no code and gives no head.
    for (int k = 0; k < 7; ++k) {
        if (tokens.exhausted()) return false;
        code = tokens.next();
    }
    // Read as the checker reads it: a code beyond any number is none.
    bool beyond = false;
    // Only a code that reads as above zero counts as a head.
    return fieldVal(code, beyond) > 0;
}

} // namespace

TypePipeForm loadTypePipe(Session& s) {
    auto& F = s.FloatVars;
    TypePipeForm f;
    const double W = F[fv::ViewTransform], H = F[fv::ViewTransform + 1];
    const double X0 = F[fv::DrawingAreaPos], Y0 = F[fv::DrawingAreaPos + 1];
    // Scales the click from a 640 by 480 grid to the view's size. For example, ClickPointX 320
    // with W 9600 gives x 4800.
    const double x = F[fv::ClickPointX] / 640 * W, y = F[fv::ClickPointY] / 480 * H;
    f.top = y + Y0 + 50;
    // The dialog is 1600 tall. If it would reach past the bottom of the drawing area, it moves up
    // so that its bottom sits on Y0 + H.
    if (Y0 + H < f.top + 1600) f.top = Y0 + H - 1600;
    f.left = x + X0 + 50;
    // The dialog is 4845 wide. If it would pass the right edge, it moves to the left of the click.
    // For example, X0 0, W 9600 and x 6000 give left 6050, which overflows, so left becomes 1150.
    if (X0 + W < f.left + 4845) f.left = f.left - 4900;

    // Keeps the row index within the pipe table, even when SelectedPipe is out of range.
    const int p = std::clamp(s.IntVars[iv::SelectedPipe], 0, PipeRowsTop);
    s.IntVars[iv::NewPipeStartNode] = s.net.PipeInts(p, pi::EndNode);
    // The trailing blank lets the typed text follow the start node directly and still form
    // separate tokens.
    s.sd[sdv::TypedLineStart] = strNum(double(s.IntVars[iv::NewPipeStartNode])) + " ";
    f.caption = "Add a pipe at node " + s.sd[sdv::TypedLineStart];
    f.header = "End mm Length Dir@deg PT VT HC Area   Options";
    return f;
}

// A decimal comma typed in Text1 enters as a point, so "2,5" reads as 2.5.
int filterTypedKey(int keyAscii) { return keyAscii == ',' ? '.' : keyAscii; }

TypePipeOutcome commitTypePipe(Session& s, std::string_view typed, const std::function<void()>& unload) {
    auto& I = s.IntVars;
    std::string t;
    for (char c : typed)
        if (static_cast<unsigned char>(c) >= 32 && c != 127) t += c;
    const std::size_t a = t.find_first_not_of(' ');
    t = a == std::string::npos ? std::string() : t.substr(a, t.find_last_not_of(' ') - a + 1);
    if (t.empty()) {
        // An empty or all-blank entry closes the dialog and changes nothing.
        if (unload) unload();
        return TypePipeOutcome::Closed;
    }
    // A line that carries a head counts one head, so the room check includes the heads limit.
    const int heads = typedHead(t) ? 1 : 0;
    if (!roomForPipeLines(s, 1, 1, heads)) return TypePipeOutcome::ProjectFull;
    const Insertion inserted =
        insertPipeLinesKeepingRuns(s, {s.sd[sdv::TypedLineStart] + t}, 1, heads, "Add a pipe at node " + s.sd[sdv::TypedLineStart]);
    // NoRoom is reported as a full project. Any other failed insertion is reported as
    // WouldMoveNodes.
    if (inserted != Insertion::Inserted)
        return inserted == Insertion::NoRoom ? TypePipeOutcome::ProjectFull : TypePipeOutcome::WouldMoveNodes;
    // Flags GroupSelected on row PipeCount + 1. PipeCount is first clamped to at most PipeRowsTop
    // - 1, so the row stays within the table.
    s.net.PipeInts(std::clamp(I[iv::PipeCount], 0, PipeRowsTop - 1) + 1, pi::GroupSelected) = 1;
    EditCommit c;
    c.label = "Pipe " + s.sd[sdv::TypedLineStart] + t + " typed in";
    c.clearsSaveWithoutPrompt = true;
    c.calcState = 1;
    // The dialog closes before the checker runs.
    c.beforeCheck = unload;
    c.check = CheckMode::Edit;
    commitEdit(s, c);
    return TypePipeOutcome::Added;
}

} // namespace qor
