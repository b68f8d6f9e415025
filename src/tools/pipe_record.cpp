/*
 * Edits one pipe's project line as a row of field texts. recordFieldsOfLine splits a line into
 * those texts, recordLine writes them back in fixed columns with keyed extras, and recordKey and
 * recordFieldChecked filter typed keys and keep each value in its range. PipeRecordEditor moves
 * between pipes through shared IntVars (ListPipe, ListAddMode, ListAmended). display has to run
 * before writeBack, because it stores the shown line and writeBack refuses to overwrite a line
 * that has changed since. add raises the pipe count before any line exists, so a writeBack or
 * leaveAddState must follow, and commit records the undo step for everything written.
 */
#include "tools/pipe_record.h"

#include <algorithm>
#include <cctype>

#include "checker/checker.h"
#include "checker/pipe_run.h"
#include "checker/edit_road.h"
#include "checker/pipe_line.h"
#include "checker/project_end.h"
#include "core/app_services.h"
#include "core/format.h"
#include "core/session.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/typed_number.h"
#include "platform/uihost.h"

namespace qor {

namespace {

struct FieldFormat {
    int width, decimals;
    bool whole; // rounded to a whole number before it is shown
};
// How each field shows a number read from a line (the direction is text).
constexpr FieldFormat Shown[RecordFields] = {{6, 0, true}, {6, 0, true}, {5, 0, true}, {9, 3, false}, {0, 0, false},
                                             {3, 0, true}, {3, 0, true}, {4, 0, true}, {9, 3, false}, {3, 0, true},
                                             {3, 0, true}, {9, 1, false}, {3, 0, true}, {9, 0, false}, {8, 1, false},
                                             {9, 2, false}, {9, 2, false}, {8, 0, false}, {9, 3, false}, {8, 3, false}};
// Decimals of the text the range check writes back.
constexpr int CheckedDecimals[RecordFields] = {0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 0, 3, 0, 0, 0, 2, 3, 0, 3, 1};

// Example: a whole field read as 2.5 is rounded half-even to 2 before formatting, and the padding
// the width adds is trimmed off.
std::string shown(int field, double v) {
    const FieldFormat& f = Shown[field];
    if (f.whole) v = double(roundHalfEven(v));
    return Trim(fmtNumKept(v, f.width, f.decimals));
}

// Reads blank-separated tokens; the position rests on the blank that ended
// the last token.
class TokenReader {
public:
    explicit TokenReader(const std::string& line) : line_(line) {}
    void setPosition(std::size_t next) { pos_ = next; }
    bool ended() const { return ended_; }
    // Skips blanks, then takes text up to the next blank. On "12 34" the first call returns "12"
    // and stops on the blank, and the second returns "34" and sets ended; an all-blank tail
    // returns an empty token with ended set.
    std::string read() {
        ended_ = false;
        while (pos_ < line_.size() && line_[pos_] == ' ') ++pos_;
        const std::size_t start = pos_;
        while (pos_ < line_.size() && line_[pos_] != ' ') ++pos_;
        if (pos_ >= line_.size()) ended_ = true;
        return line_.substr(start, pos_ - start);
    }

private:
    // Held by reference: the reader must not outlive the line it was built on.
    const std::string& line_;
    std::size_t pos_ = 0;
    bool ended_ = false;
};

double fieldValue(const PipeRecordFields& f, int i) { return typedValue(f[std::size_t(i)]); }

} // namespace

PipeRecordFields recordFieldsOfLine(const std::string& line) {
    PipeRecordFields f;
    const std::string u = upperAscii(line);
    TokenReader r(line);
    // The leading fields are read by position; the direction keeps its raw text, and every other
    // token is read as a number and shown in its field's format.
    for (int i = rec::StartNode; i <= rec::ValveType; ++i) {
        const std::string t = r.read();
        f[std::size_t(i)] = i == rec::Direction ? t : shown(i, Val(t));
    }
    // Head code and area follow only when the valve token was not the last one; a code that rounds
    // to 0 or less leaves both head fields empty.
    if (!r.ended()) {
        const double code = double(roundHalfEven(Val(r.read())));
        if (code > 0) {
            f[rec::HeadCode] = shown(rec::HeadCode, code);
            f[rec::HeadArea] = shown(rec::HeadArea, Val(r.read()));
        }
    }
    const char* keywords[] = {"AE", "AT", "AL", "VJ", "HY", "OP", "DD", "PD"};
    const int fields[] = {rec::AddedElbows, rec::AddedTees, rec::AddedLength, rec::VjCouplings,
                          rec::HydrantFlow, rec::OrificeK,  rec::HeadDensity, rec::ExtraDrop};
    // Each keyword is looked up in the upper-cased copy, which keeps the same positions as line,
    // and its value is read from just after the two letters; only the first occurrence counts.
    for (int k = 0; k < 8; ++k) {
        const std::size_t at = u.find(keywords[k]);
        if (at != std::string::npos) f[std::size_t(fields[k])] = shown(fields[k], Val(std::string_view(line).substr(at + 2)));
    }
    const std::size_t ab = u.find("AB");
    if (ab != std::string::npos) {
        // The three AB values are read as tokens from just after the keyword, so they need not sit
        // in fixed columns.
        r.setPosition(ab + 2);
        for (int i = rec::AbFlow; i <= rec::AbArea; ++i) f[std::size_t(i)] = shown(i, Val(r.read()));
    }
    return f;
}

// Fixed fields are always written, while keyed fields are written only above a threshold, so zeros
// and small values drop out: an added length of 0.05 is not written, but 0.2 is.
std::string recordLine(const PipeRecordFields& f) {
    auto v = [&](int i) { return fieldValue(f, i); };
    auto whole = [&](int i) { return double(roundHalfEven(v(i))); };
    // Padded to its column, never cut: a longer direction (an angle with a
    // slope, as the program writes them) reads back whole before the blank
    // that ends it.
    std::string direction = upperAscii(f[rec::Direction]);
    // Example: N becomes N followed by nine blanks.
    if (direction.size() < 10) direction.resize(10, ' ');
    std::string line;
    auto add = [&](double value, int width, int decimals) { addLineField(line, value, width, decimals); };
    auto keyed = [&](const char* keyword, double value, int width, int decimals) {
        line += keyword;
        add(value, width, decimals);
    };
    add(v(rec::StartNode), 4, 0);
    add(v(rec::EndNode), 5, 0);
    add(v(rec::Size), 4, 0);
    add(v(rec::Length), 8, 3);
    line += " " + direction;
    add(v(rec::PipeType), 3, 0);
    add(v(rec::ValveType), 3, 0);
    // The head code is rounded before the test, so 0.4 writes neither a head nor an area.
    const double code = whole(rec::HeadCode);
    if (code > 0) {
        add(code, 4, 0);
        add(v(rec::HeadArea), 7, 3);
    }
    // A density needs a head on the line: DD is written only when a head code was.
    if (v(rec::HeadDensity) > 1 && code >= 1) keyed(" DD", v(rec::HeadDensity), 7, 2);
    if (whole(rec::AddedElbows) != 0) keyed(" AE", whole(rec::AddedElbows), 3, 0);
    if (whole(rec::AddedTees) != 0) keyed(" AT", whole(rec::AddedTees), 3, 0);
    if (v(rec::HydrantFlow) > 1) keyed(" HY", v(rec::HydrantFlow), 6, 0);
    if (v(rec::OrificeK) > 1) keyed(" OP", v(rec::OrificeK), 6, 0);
    if (v(rec::ExtraDrop) > 0.1) keyed(" PD", v(rec::ExtraDrop), 6, 3);
    if (v(rec::AddedLength) > 0.1) keyed(" AL", v(rec::AddedLength), 6, 1);
    if (whole(rec::VjCouplings) > 0) keyed(" VJ", whole(rec::VjCouplings), 3, 0);
    if (v(rec::AbFlow) > 1) {
        keyed(" AB", v(rec::AbFlow), 6, 0);
        add(v(rec::AbPressure), 6, 3);
        add(v(rec::AbArea), 7, 1);
    }
    return upperAscii(line);
}

std::string recordDirectionRefusal(const Session& s, const PipeRecordFields& f) {
    const std::string& d = f[rec::Direction];
    const std::string what = d.find_first_not_of(' ') == std::string::npos
                                 ? "The direction is empty: the pipe line would read the pipe type in its place."
                                 : "The direction \"" + d + "\" holds a blank: the pipe line would read it only up "
                                   "to the blank, and what follows as the fields after it.";
    // Accepted only when the direction has text and no blank at all, so leading or trailing blanks
    // are refused too; the message is built first but returned only on refusal.
    if (!Trim(d).empty() && d.find(' ') == std::string::npos) return {};
    return what + s.NewLine + "Nothing has been written.";
}

// Returns the key to insert, or 0 to drop it. The direction takes any key but backspace, blank and
// slash. Elbows and tees take digits, point and minus, the fields listed below take digits only,
// and the rest take digits and a point.
char recordKey(int field, char typed) {
    if (typed == ',') typed = '.';
    if (typed == '\b' || typed == ' ' || typed == '/') return 0;
    if (field == rec::Direction) return typed;
    char lowest = '.';
    if (field == rec::AddedElbows || field == rec::AddedTees) lowest = '-';
    for (int f : {rec::StartNode, rec::EndNode, rec::Size, rec::PipeType, rec::ValveType, rec::HeadCode, rec::AddedLength,
                  rec::VjCouplings, rec::HydrantFlow, rec::OrificeK, rec::AbFlow})
        if (field == f) lowest = '0';
    return typed < lowest || typed > '9' ? 0 : typed;
}

std::string recordFieldChecked(const Session& s, int field, const std::string& text, const std::string& lengthText,
                               bool& corrected) {
    corrected = false;
    if (field == rec::Direction) return text;
    const double entered = typedValue(text);
    double v = entered;
    // Bounded by the text of the length field: with a length of 10, an added -12 becomes -9.5
    // (total 0.5) and 995 becomes 989.9 (total 999.9).
    if (field == rec::AddedLength) {
        const double length = typedValue(lengthText);
        if (length + v < 0) v = 0.5 - length;
        else if (length + v > 999.9) v = 999.9 - length;
    } else {
        static const std::pair<double, double> fixed[RecordFields] = {
            {1, 9998}, {2, 9999}, {0, 900}, {0.01, 999.99}, {0, 0}, {1, 0},   {0, 0},   {0, 0},   {0, 50}, {-5, 25},
            {-5, 25},  {0, 0},    {0, 99},  {0, 32000},     {0, 9999}, {0, 100}, {0, 9.999}, {0, 32000}, {0, 9}, {0, 1000}};
        auto [low, high] = fixed[field];
        // Pipe, valve and head codes are capped by the counts the project holds, not by the table.
        if (field == rec::PipeType) high = s.IntVars[iv::PipeTypeCount];
        if (field == rec::ValveType) high = s.IntVars[iv::ValveTypeCount];
        if (field == rec::HeadCode) high = s.IntVars[iv::HeadCodeCount];
        v = std::max(low, std::min(v, high));
    }
    // corrected is set whenever clamping moved the value away from the typed one.
    corrected = v != entered;
    // From the head code on, a value of 0 comes back as empty text rather than as 0.
    if (field >= rec::HeadCode && v == 0) return std::string();
    return Trim(fmtNumKept(v, 9, CheckedDecimals[field]));
}

void setRecordHelpTexts(Session& s) {
    auto str = [](int n) { return numText(static_cast<long long>(n)); };
    const std::string texts[RecordFields] = {
        "Start node number in the range of 1 to 9998",
        "End node number in the range of 2 to 9999",
        "Size or nominal pipe diameter in mm from 0 to 900",
        "Horizontal length of pipe in metres (or vertical if slope over 45 degrees)",
        "Direction code (N, NE, E etc. or *angle) and optional @slope in degrees",
        "Pipe type code in the range of 1 to" + str(s.IntVars[iv::PipeTypeCount]),
        "Valve type code from 1 to" + str(s.IntVars[iv::ValveTypeCount]) + " or 0 if none",
        "If a sprinkler head at the end node, a head code in the range of 1 to" + str(s.IntVars[iv::HeadCodeCount]),
        "If a sprinkler head at the end node, its area of coverage from 0 to 50 sq.m",
        "Number of added elbows from -5 to 25 - usually 0",
        "Number of added tees from -5 to 25 - usually 0",
        "Length of any added pipe in metres from 1 to 999",
        "Number of victaulic joints from 1 to 99 - usually 0",
        "Constant hydrant flow rate from 10 to 32000 L/min - usually 0",
        "Orifice plate 'K' factor from 1 to 9999 - usually 0",
        "Different density for head if specified in mm/min from 1 to 100",
        "Constant pressure drop from 0.1 to 9 bars - usually 0",
        "Added building flow rate from 1 to 32000 L/min - usually 0",
        "Added building pressure from 0.1 to 9 bars - usually 0",
        "Added building area from 1 to 1000 sq.m - usually 0"};
    // The upper bounds in the texts are the code counts as they stand at this call; the texts fill
    // sd from FieldHelpTexts on, one per field.
    for (int i = 0; i < RecordFields; ++i) s.sd[std::size_t(sdv::FieldHelpTexts + i)] = texts[i];
}

// Returns the first pipe, in pipe order, whose project line's second token rounds to n, or 0 when
// n is 0 or no pipe matches. Lines outside the project, lines of 10 characters or fewer after
// their leading blanks, and lines starting with an apostrophe are skipped.
int findPipeByEndNode(const Session& s, int n) {
    if (n == 0) return 0;
    for (int i = 1; i <= s.IntVars[iv::PipeCount]; ++i) {
        const int lineNo = s.net.PipeInts(i, pi::ProjectLineNo);
        if (lineNo < 1 || lineNo > MaxProjectLines) continue;
        const std::string& raw = s.ProjectLines[std::size_t(lineNo)];
        // An all-blank line gives npos, which the min turns into an empty string instead of an
        // out-of-range substr.
        const std::string line = raw.substr(std::min(raw.size(), raw.find_first_not_of(' ')));
        if (line.size() <= 10 || line[0] == '\'') continue;
        // The end node is the line's second token, whatever the spacing.
        TokenReader r(line);
        r.read();
        if (roundHalfEven(Val(r.read())) == n) return i;
    }
    return 0;
}

// Starts on pipe 1, out of add mode, with nothing amended; the help texts are set here so they
// carry the current code counts.
PipeRecordEditor::PipeRecordEditor(Session& s) : s_(s) {
    s_.IntVars[iv::ListPipe] = 1;
    s_.IntVars[iv::ListEditCount] = 0;
    s_.IntVars[iv::ListAddMode] = 0;
    s_.IntVars[iv::ListAmended] = 0;
    setRecordHelpTexts(s_);
    // No pipe to show: the form opens ready to type the first one.
    if (s_.IntVars[iv::PipeCount] == 0) add();
}

std::string PipeRecordEditor::caption() const {
    return "Pipe" + numText(static_cast<long long>(s_.IntVars[iv::ListPipe])) + " of" +
           numText(static_cast<long long>(s_.IntVars[iv::PipeCount])) + " in " + s_.sd[sdv::ProjectFilePath];
}

// Clears the shown pipe and line first and sets them again only as far as the pipe is found, so in
// add mode or for an out-of-range pipe there is no line stored for writeBack to compare.
PipeRecordFields PipeRecordEditor::display() {
    s_.IntVars[iv::ListEditCount] = 0;
    shownLine_.clear();
    shownLineNo_ = 0;
    shownPipe_ = 0;
    if (s_.IntVars[iv::ListAddMode] == 1) return {};
    const int p = s_.IntVars[iv::ListPipe];
    if (p < 1 || p > s_.IntVars[iv::PipeCount]) return {};
    shownPipe_ = p;
    shownLineNo_ = s_.net.PipeInts(p, pi::ProjectLineNo);
    if (shownLineNo_ < hl::FirstPipeLine || shownLineNo_ > MaxProjectLines) return {};
    shownLine_ = s_.ProjectLines[std::size_t(shownLineNo_)];
    return recordFieldsOfLine(shownLine_);
}

// Undoes the count that add raised; ListPipe is clamped to 1..count and stays at 1 even when no
// pipe is left.
void PipeRecordEditor::leaveAddState() {
    s_.IntVars[iv::PipeCount] -= 1;
    s_.IntVars[iv::ListAddMode] = 0;
    s_.IntVars[iv::ListPipe] = std::clamp(s_.IntVars[iv::ListPipe], 1, std::max(1, s_.IntVars[iv::PipeCount]));
}

// Returns false when the write is refused or fails. It returns true otherwise, including when
// nothing changed or a blank added record was dropped.
bool PipeRecordEditor::writeBack(const PipeRecordFields& f, bool changed) {
    const bool adding = s_.IntVars[iv::ListAddMode] == 1;
    // An added record left without a direction is dropped, typed in or not,
    // so the pipe count always equals the pipes that have lines.
    if (adding && Trim(f[rec::Direction]).empty()) {
        leaveAddState();
        return true;
    }
    if (!changed) return true;
    // An added record is the row Add made; an amended one the pipe shown.
    const int p = adding ? s_.IntVars[iv::ListPipe] : shownPipe_;
    if (const std::string refusal = recordDirectionRefusal(s_, f); !refusal.empty()) {
        msgBox(s_, refusal, MsgButtons::OK, MsgIcon::Exclamation, "Pipe record");
        return false;
    }
    const std::string line = recordLine(f);
    if (adding) {
        // The new line goes right after the last pipe line that the project-end search finds.
        const int lineNo = findProjectEnd(s_).lastPipeLine + 1;
        // The pipes read before keep their runs: under "+WR" the new line
        // would move the last pipe's end to meet it.
        s_.IntVars[iv::PipeCount] -= 1;
        // The count is lowered while the guard is built, so it records only the runs of pipes that
        // already have lines, and then restored.
        KeptRunsGuard kept(s_);
        s_.IntVars[iv::PipeCount] += 1;
        // A failed insert or a refused run check drops the added record through leaveAddState.
        if (!insertPipeLines(s_, {line}, 0, 0) || !kept.keep("Pipe record")) {
            leaveAddState();
            return false;
        }
        s_.net.PipeInts(p, pi::ProjectLineNo) = lineNo;
        s_.IntVars[iv::ListAddMode] = 0;
        shownLineNo_ = lineNo;
        shownPipe_ = p;
    } else {
        // The project may have changed under the form (a delete on the
        // drawing): a line that is no longer the one shown is never written.
        if (shownLineNo_ == 0 || p < 1 || p > s_.IntVars[iv::PipeCount] ||
            s_.net.PipeInts(p, pi::ProjectLineNo) != shownLineNo_ ||
            s_.ProjectLines[std::size_t(shownLineNo_)] != shownLine_) {
            msgBox(s_, "Pipe" + numText(static_cast<long long>(p > 0 ? p : s_.IntVars[iv::ListPipe])) +
                       " has been changed elsewhere since it was shown here, so your changes to it have not been "
                       "written.",
                   MsgButtons::OK, MsgIcon::Exclamation, "Pipe record");
            return false;
        }
        // A record given other nodes may open a loop (the node it closed on
        // renumbered in its partner alone): the closing pipe then places its
        // end node itself, written the way the nodes lay. The runs of other
        // lines are the user's to change here, as typed in this form.
        KeptRunsGuard kept(s_);
        for (RunLine& w : kept.was)
            if (!w.closesLoop) w.runChanged = true;
        // The edited pipe's own run is marked changed even when it closes a loop; was is indexed
        // from pipe 1.
        if (p <= int(kept.was.size())) kept.was[std::size_t(p - 1)].runChanged = true;
        storePipeLine(s_, shownLineNo_, closedLine(s_, line, shownLineNo_ - 1));
        if (!kept.keep("Pipe record")) return false;
    }
    // Refreshed so that a second write to the same record passes the changed-elsewhere test.
    shownLine_ = s_.ProjectLines[std::size_t(shownLineNo_)];
    s_.IntVars[iv::DataChanged] = 1;
    s_.IntVars[iv::SaveWithoutPrompt] = 0;
    s_.IntVars[iv::CalcState] = 1;
    // ListAmended tells commit that an undo step is owed.
    s_.IntVars[iv::ListAmended] = 1;
    return true;
}

// Each move clears add mode and keeps ListPipe inside 1..PipeCount; display reads the new
// position.
void PipeRecordEditor::first() {
    s_.IntVars[iv::ListAddMode] = 0;
    s_.IntVars[iv::ListPipe] = 1;
}

void PipeRecordEditor::previous() {
    s_.IntVars[iv::ListAddMode] = 0;
    if (s_.IntVars[iv::ListPipe] > 1) --s_.IntVars[iv::ListPipe];
}

void PipeRecordEditor::next() {
    s_.IntVars[iv::ListAddMode] = 0;
    if (s_.IntVars[iv::ListPipe] < s_.IntVars[iv::PipeCount]) ++s_.IntVars[iv::ListPipe];
}

void PipeRecordEditor::last() {
    s_.IntVars[iv::ListAddMode] = 0;
    s_.IntVars[iv::ListPipe] = s_.IntVars[iv::PipeCount];
}

bool PipeRecordEditor::add() {
    // Refused at the net's pipe limit; otherwise the count rises at once and ListPipe points at
    // the new last row, which has no line until writeBack inserts one.
    if (s_.IntVars[iv::PipeCount] >= s_.net.MaxPipes) {
        msgBox(s_, "The project holds" + numText(static_cast<long long>(s_.net.MaxPipes)) +
                   " pipes, as many as it can: no pipe can be added.",
               MsgButtons::OK, MsgIcon::Exclamation, "Pipe record");
        return false;
    }
    s_.IntVars[iv::ListAddMode] = 1;
    s_.IntVars[iv::PipeCount] += 1;
    s_.IntVars[iv::ListPipe] = s_.IntVars[iv::PipeCount];
    return true;
}

void PipeRecordEditor::search(int n) {
    s_.IntVars[iv::ListAddMode] = 0;
    // A node of 0, or one that no pipe ends at, keeps the current pipe.
    if (n == 0) return;
    if (const int i = findPipeByEndNode(s_, n)) s_.IntVars[iv::ListPipe] = i;
}

void PipeRecordEditor::commit() {
    // Commits only when something was written; the view mode is restored either way.
    if (s_.IntVars[iv::ListAmended] == 1) {
        // Each line was marked changed as it was written.
        EditCommit c;
        c.label = "Amendments made in Form 2 part";
        c.changed = MarksChanged::No;
        c.check = CheckMode::Edit;
        commitEdit(s_, c);
    }
    app(s_).setViewMode();
}

} // namespace qor
