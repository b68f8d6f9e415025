// The reading of a pipe line's text, as the check reads it: the kind of a
// line, its blank-separated fields, how a number field and the direction
// are taken, and the one judgement of what text is a pipe line
// (readsAsPipeLine), which the project file's reader makes of the lines
// after "END" and the check makes of every line it reads. The check's own
// reading of a pipe (checker/) is built on these.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "core/head_code_record.h"
#include "platform/numbers.h" // plainNumberText

namespace qor {

// NotAPipe: a line that begins with "END" in any letter case (after blanks
// and the marker of a line read with errors) but is not the end line: a
// note, or the end mark written otherwise. No start node can be read from
// it, and it does not end the pipes either: the check names it.
enum class LineKind { Short, Deleted, Comment, End, NotAPipe, Pipe };

// Kind of a line in the pipe part of ProjectLines, tested on the line as stored.
// A line of blanks alone is as empty as a short one: reading a file and the
// node / pipe pages both store it as an empty line. The end is the line the
// file's reader ends the project lines at (endsProjectLines), and no other.
LineKind pipeLineKind(std::string_view line);

// The marker a full check puts in front of a line read with errors.
inline constexpr std::string_view ErrorMarker = "  ???";
// True when the line already carries the marker (blanks, then "???").
bool hasErrorMarker(std::string_view line);
// The line with exactly one marker in front: a marker it carries already
// (also one that lost its blanks in a saved file) is not doubled.
std::string withErrorMarker(std::string_view line);

// Blank-separated tokens of a pipe line, left to right. Only the space
// separates; a tab belongs to a token. A leading "???" marker is passed over.
class LineTokens {
public:
    explicit LineTokens(std::string_view line);
    // Skips blanks and takes the characters up to the next blank. Reaching the
    // end of the line while taking it marks the line as ended.
    std::string next();
    bool ended() const { return ended_; }
    // True when nothing but blanks is left.
    bool exhausted() const;
    // Puts the reading position on a character (0-based); the next token
    // starts at the character after it.
    void placeOn(std::size_t index);
    // The tokens taken so far, and the index just past the last one.
    int taken() const { return taken_; }
    std::size_t position() const { return pos_; }

private:
    std::string_view line_;
    std::size_t pos_ = 0;  // index of the next character to examine
    bool ended_ = false;
    int taken_ = 0;
};

// The value of a field's text as Val reads it; a text beyond any number
// (Val's overflow) reads as 0 with beyond set, so that the reader names it
// instead of ending the check.
double fieldVal(std::string_view text, bool& beyond);

// What a field's number is kept as in the tables: a 16-bit whole number, or
// a single, as every figure of the program is.
enum class FieldKind { Whole, Single };
// A field's number as the tables keep it. A text beyond any number, or a
// number beyond a single, reads as 0 with beyond set; a whole number
// outside -32768..32767 reads as 0 with outside set. The check names either
// with its line and text and goes on.
struct KeptNumber {
    double value = 0;
    bool beyond = false;
    bool outside = false;
};
KeptNumber keptFieldVal(std::string_view text, FieldKind kind);
// True when a number rounds to a whole number beyond 16 bits.
bool outsideWhole(double value);

// Direction field: compass code, "U", "D" or "*" angle, with "@" slope.
struct DirectionField {
    bool recognised = false;
    double direction = 0;  // degrees clockwise from north; 999 up, -999 down
    double slope = 0;      // degrees, -90..90
};
DirectionField readDirectionField(std::string_view token);

// True when the token begins with one of the keywords: where a line stops
// giving positional fields, a field reads it as no number (0), as it should.
bool isKeywordToken(std::string_view token);

// A node number as the check takes it from a pipe line: digits alone, within
// the 16 bits of the tables. A point, a sign or an exponent ("15.0", "+5",
// "1e1") is no node number: no writer numbers a node so, while every
// head-code record writes its orifice, where a pipe's end node stands, with
// a point. The check names such a text and reads its rounded value.
bool nodeNumberText(std::string_view text);
// The angle after "*" or the slope after "@" of a direction as the check
// takes it: a plain number within a single.
bool directionNumberTaken(std::string_view text);
// A direction as the check takes it: a code its reading recognises
// (readDirectionField: "N", "EAST1", "up", "*45", "DOWN@10"), and its angle
// and slope, where it gives them, taken as numbers.
bool directionTaken(std::string_view token);
// A size (whole) or length (single) field as the check takes it: a plain
// number the field keeps, not below 0.
bool pipeNumberTaken(std::string_view text, FieldKind kind);

// How many of the five leading fields of a line (start node, end node, size,
// length, direction) the check takes as written, the marker of a line read
// with errors aside.
int pipeFieldsTaken(std::string_view line);

// The one judgement of what text is a pipe line: a line the check reads as a
// pipe (LineKind::Pipe) whose five leading fields it takes as written. A
// designer's comment, the header's lines and a head-code record (its orifice
// written with a point where the end node stands) are none; "420 450 25
// 3.000 EAST1", "1 10 25.0 3 *45@2" and "01 15 80 0.5 SW" typed by hand are.
bool readsAsPipeLine(std::string_view line);

// The judgement of a head-code record's figures (headCodeFigureFault,
// readsAsHeadCodeRecord) is core/head_code_record.h's.

} // namespace qor
