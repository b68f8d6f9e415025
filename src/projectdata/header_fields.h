// The project header as the project data window edits it: which of its 16
// entry fields writes which header line, the key its remembered replies
// carry, the default Apply writes into an empty field, the key filter and
// the number forms of the three numeric fields, and the Issue proposal.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/typed_number.h"

namespace qor {

struct Session;

inline constexpr int HeaderFieldCount = 16; // pcombo(0)..pcombo(15)

// Field numbers that other code names.
namespace pf {
inline constexpr int ProjectName = 0;
inline constexpr int DesignAuthority = 4;
inline constexpr int Fluid = 6;
inline constexpr int WeldedElbows = 7;
inline constexpr int PipeDataFile = 8;
inline constexpr int AreaReference = 9;
inline constexpr int Installation = 10;
inline constexpr int DesignDensity = 12;
inline constexpr int DesignArea = 13;
inline constexpr int Issue = 15;
} // namespace pf

// Header line of field i: i + 1 up to field 8, i + 2 from field 9 on.
int headerLineOfField(int field);
// The window's caption of the field ("Project name").
const char* fieldCaption(int field);
// The four-letter key of the field's replies; empty for the design authority.
const char* replyKeyOfField(int field);
// The field whose list offers replies under a key (compared in capitals over
// its first four characters); -1 for keys that are not offered ("PIPE", a
// deleted entry, the first line of a new file).
int fieldOfReplyKey(const std::string& reply);
// What Apply writes into an empty field; the pipe-data-file field takes the
// current pipe data file.
std::string fieldDefault(const Session& s, int field);

// The key filter of the header fields: a comma becomes a point in every
// field; the welded-elbows, density and area fields take digits and the
// point. A decimal mark kept out of a whole-number field would join the
// digits around it into another number ("1.234,5" into 12345); with it the
// number is read whole, or told. Blank and backspace always pass. Returns
// the character to enter, 0 when the key is dropped.
char filterFieldKey(int field, char key);
// The fields that hold a number: welded elbows, density and area.
bool isNumberField(int field);
// What a number field takes: its words in a message, the largest number its
// form (below) writes in its width, and, for the design area, words after
// the number ("216 sq.m").
NumberField headerNumberField(int field);
// A number field's value in its form: "65", "12.50", "216".
std::string headerNumberText(int field, double value);
// Leaving a field: the welded-elbows, density and area fields are rewritten
// in their number form ("065" -> "65", "12.5" -> "12.50", "" -> "0"); a
// text the field cannot take stays as it is, for the window to tell; other
// fields come back unchanged.
std::string reformatField(int field, const std::string& text);

// The Issue button. The proposal for the issue field's text, given today's
// date; nothing when the field holds an issue text of another form.
struct IssueProposal {
    bool propose = false;   // ask the user
    bool malformed = false; // "Issue" without ":": the error report, no proposal
    std::string text;       // "Issue 4 : <date>"
    // An issue number beyond what the next one can be: told, no proposal.
    TypedFault fault = TypedFault::None;
    std::string number; // the number as the field holds it
};
// The issue number the Issue button reads: a whole number of 16 bits, with
// room for the next.
inline const NumberField IssueNumberField{"the issue number", 32766};
IssueProposal proposeIssue(const std::string& issueField, const std::string& dateText);
// The question the Issue button asks before it writes the proposal.
std::string issueQuestion(const std::string& proposal);

// True for a text the runtime reads as a number: blanks around, a sign, digits
// with at most one point, an optional exponent.
bool isNumericText(const std::string& text);

} // namespace qor
