// The stored pipe line: one text line per pipe in ProjectLines. Its reading
// (line kinds, tokens, direction codes, what text is a pipe line) is
// projectfiles/pipe_line_text.h, which the project file's reader shares;
// makePipeLine composes the line from the tables.
#pragma once
#include "core/header_lines.h"
#include <string>
#include <string_view>
#include <utility>

#include "projectfiles/pipe_line_text.h" // the reading of a pipe line's text, shared with the reader

namespace qor {

struct Session;
class ComposedPipeLine;

// The composer's functions, the only ones that make a ComposedPipeLine.
ComposedPipeLine closedLine(const Session& s, const std::string& line, int afterLine);
ComposedPipeLine storedPipeLine(const Session& s, int row);
void makePipeLine(Session& s, int pipe);

// A pipe line the composer made, the one thing its store takes
// (storePipeLine): a text made anywhere else does not become one.
class ComposedPipeLine {
public:
    const std::string& text() const { return text_; }
    // The line with its direction field (withDirectionField) or its length
    // (withLengthField, checker/pipe_run.h) written again: still the
    // composer's.
    ComposedPipeLine withDirection(std::string_view way) const;
    ComposedPipeLine withLength(double length) const;

private:
    friend ComposedPipeLine closedLine(const Session& s, const std::string& line, int afterLine);
    friend ComposedPipeLine storedPipeLine(const Session& s, int row);
    friend void makePipeLine(Session& s, int pipe);
    explicit ComposedPipeLine(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

// What a cut leaves of a pipe line: text that ends before its direction,
// the fifth field, which no field after it can stand in for. A comment is
// none, however short.
bool isPipeLineRemains(std::string_view line);

// A hydrant flow the composed line keeps ("HY"): one of 1 L/min or less
// either way is left out of it.
bool hydrantFlowKept(double flow);

// A number of the project's header (welded elbows from, design density,
// design area); one beyond any number reads as 0, as the check names it.
double headerNumber(std::string_view text);
// A header line's whole number as the check reads it: one beyond 16 bits is
// 0, as it is named.
int16_t headerWholeNumber(std::string_view text);
// A header number the tables keep as a single (the design density and area):
// one beyond any number, or beyond the single ("1e308"), reads as 0, as the
// check names it, and so does one too small for a single to tell from 0
// ("1e-46").
double headerSingleNumber(std::string_view text);
// The design density (header line 14) as the check reads it; the
// calculation, its summary and the stored pipe line's "DD" read it so too.
inline double designDensityNumber(std::string_view text) { return headerSingleNumber(text); }
// The largest design area the project data takes, m2.
inline constexpr double LargestDesignArea = 999999;
// The design area (header line 15) as the check reads it: one above the
// largest reads as 0, as the check names it.
double designAreaNumber(std::string_view text);
// A number of a head-code column: one beyond any number, or beyond the
// single the head tables keep it as, reads as 0 with beyond set, as the
// check names it.
double headCodeColumnNumber(std::string_view text, bool& beyond);

// Value of a keyword found anywhere in the upper-cased line (first occurrence
// only): the number read from the text directly after its two letters, kept
// as a single (keptFieldVal). Returns false when the keyword is absent.
bool keywordValue(std::string_view upperLine, std::string_view keyword, KeptNumber& value);

// The text of a pipe line from the first token that no field reads: text
// after the fields, which a composed line would drop. positional is the
// number of tokens the positional fields took; after a keyword only its
// number may follow. Empty when there is none.
std::string strayText(std::string_view line, int positional);

// Direction text of a composed line ("NE", "U", "*123.4@-2.50" ...). An
// upright pipe keeps its slope ("U@68.00", "DOWN@68.00"), which the reading
// gave its rise: the line reads back to the same place.
std::string directionText(double direction, double slope);

// The direction and slope in forms that read back to the very single they
// were written for: directionText where it does, else the angle and the
// slope in their shortest such forms ("*44.63", "*123.4@10.004", "U@68",
// "DOWN@70").
std::string exactDirectionText(double direction, double slope);

// How far a composed line may put a pipe's end from where its own text put
// it: the stored lengths hold millimetres, so within half of one.
inline constexpr double KeptPlaceTolerance = 0.0005;

// The direction text of a pipe's composed line. The compass code or angle of
// directionText where it reads back to the same place (a level pipe short
// enough that rounding its direction moves its end less than
// KeptPlaceTolerance; a sloping or upright pipe only to the same direction
// and slope, as the slope rules and the rise read them); else the text its
// line holds, as the user wrote it, when that reads back to its direction
// and slope; else exactDirectionText. A loop's closing pipe takes
// closingDirectionText.
std::string composedDirectionText(const Session& s, int pipe);

// How far the way written for a loop's closing pipe may put its end, at its
// length, from where the nodes it joins lie: a hundredth of a millimetre, so
// that the loop opened (the pipe it closes onto deleted, moved, or the node
// renumbered in it alone) leaves the node where it was to the rounding of
// the length.
inline constexpr double ClosingPlaceTolerance = 0.00001;

// The direction text of a loop's closing pipe, the one form every command
// writes it in (closingWayText, from the way between the nodes it joins as
// the last check placed them, closingWayOfPipe). An upright closing pipe is
// written "U" or "D"; a way given the pipe since the check derived it (a
// command that turns it as asked) is written as exactDirectionText.
std::string closingDirectionText(const Session& s, int pipe);

// Whether the check, reading `text` as the way of a closing pipe of
// `length` whose nodes lie (dx, dy, dz) apart, takes it as closing the loop
// (readClosing): the check's own reading, through which every composed
// closing pipe's way is read back before its line is stored.
bool closingTextReadsBack(std::string_view text, double length, double dx, double dy, double dz);

// The composition of a closing pipe's way, for one of `length` whose nodes
// lie (dx, dy, dz) apart and whose line holds `written`: of the text as
// written, the compass code or angle of directionText, and the way the nodes
// lie with the fewest decimals, the first that reads back as closing the
// loop (closingTextReadsBack) and keeps ClosingPlaceTolerance of where the
// nodes lie, so that the loop opened leaves every node where it was. Where
// none does (nodes within 0.02 m of east or west of each other in plan,
// which the check reads as due east or west, more than its degree from
// where they lie): the written text when it reads back, else the way the
// check gives. Never a text that would read the loop as open.
std::string closingWayText(double dx, double dy, double dz, double length, std::string_view written);

// The way of a pipe that closed a loop and closes it no longer, from where
// its nodes lay (dx, dy, dz): the first of the same texts that keeps
// ClosingPlaceTolerance of that place, so that its end node stays. One the
// check read upright (its nodes within 0.02 m in plan) is written upright
// only where its end node lies above or below its start; else the way its
// nodes lay, its length taken as a steep pipe's rise or another's run.
std::string placingWayText(double dx, double dy, double dz, double length, std::string_view written);

// A pipe line about to be inserted directly after line `afterLine`, with
// its way composed as a closing pipe's (closingWayText) when it would close
// a loop onto nodes the last check placed from lines before it, and its
// written way reads back as closing it; else the line as it is. Every
// insertion of pipe lines takes its lines through it (insertPipeLinesAfter),
// and so does every line typed whole (the pages, the record form).
ComposedPipeLine closedLine(const Session& s, const std::string& line, int afterLine);

// Line `row` below the header as it stands, to be stored again (moved among
// the lines, or with a field written anew): what a door stored there once.
ComposedPipeLine storedPipeLine(const Session& s, int row);

// The line's direction field as it stands (its fifth field); empty when the
// line has none.
std::string directionFieldOf(std::string_view line);

// The line with its direction field replaced by `text`, the fields after it
// where they stood when the new text leaves room.
std::string withDirectionField(std::string_view line, std::string_view text);

// The one store of a pipe line: ProjectLines(row) takes the composed line.
void storePipeLine(Session& s, int row, ComposedPipeLine line);
// A header line named is refused by type.
void storePipeLine(Session& s, hl::HeaderLine row, ComposedPipeLine line) = delete;

// The composed line of a pipe row, from its current table values.
std::string composePipeLine(const Session& s, int pipe);

// Composes the pipe's line into ProjectLines(ProjectLineNo), or into
// ComposedPipeLine when ComposeOnlyTag is set.
void makePipeLine(Session& s, int pipe);

// Appends a figure of a composed line, in a form the reader takes back
// (fmtNumKept). Fields after the first always keep a blank before them: a
// value that fills its width would otherwise run into the field before and
// be read back as one number.
void addLineField(std::string& line, double value, int width, int decimals);

} // namespace qor
