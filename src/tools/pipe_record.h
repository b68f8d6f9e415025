// The pipe record editor: a stored pipe line shown as twenty fields and
// written back from them, the typing filter and range check of each field,
// and the stepping through the pipes (display, write-back, add, search,
// commit) that the record form drives.
#pragma once
#include <array>
#include <string>

namespace qor {

struct Session;

inline constexpr int RecordFields = 20;
// The record's fields et(0..19), in their tab order.
namespace rec {
inline constexpr int StartNode = 0;
inline constexpr int EndNode = 1;
inline constexpr int Size = 2;
inline constexpr int Length = 3;
inline constexpr int Direction = 4; // direction@slope, as typed
inline constexpr int PipeType = 5;
inline constexpr int ValveType = 6;
inline constexpr int HeadCode = 7;
inline constexpr int HeadArea = 8;
inline constexpr int AddedElbows = 9;  // AE
inline constexpr int AddedTees = 10;   // AT
inline constexpr int AddedLength = 11; // AL
inline constexpr int VjCouplings = 12; // VJ
inline constexpr int HydrantFlow = 13; // HY
inline constexpr int OrificeK = 14;    // OP
inline constexpr int HeadDensity = 15; // DD
inline constexpr int ExtraDrop = 16;   // PD
inline constexpr int AbFlow = 17;      // AB
inline constexpr int AbPressure = 18;
inline constexpr int AbArea = 19;
} // namespace rec
using PipeRecordFields = std::array<std::string, RecordFields>;

// The fields of a stored line, as the form shows them.
PipeRecordFields recordFieldsOfLine(const std::string& line);
// The stored line composed from the fields (upper case).
std::string recordLine(const PipeRecordFields& f);

// Why the record's direction cannot stand in its pipe line as typed, or ""
// when it can: the line is read by blanks, so a direction that is empty or
// holds a blank would have the fields after it read in its place.
std::string recordDirectionRefusal(const Session& s, const PipeRecordFields& f);

// Typing filter: the character the field takes for a typed one (a comma is
// a point), or 0 when the key is dropped.
char recordKey(int field, char typed);

// The field's text after leaving it: corrected into the field's range (the
// type, valve and head-code bounds are the current counts; AL also by the
// length of field 3) and reformatted; corrected tells whether the value
// was changed. The direction field comes back unchanged.
std::string recordFieldChecked(const Session& s, int field, const std::string& text, const std::string& lengthText,
                               bool& corrected);

// The help texts of the fields, from the current counts (sd 220..239).
void setRecordHelpTexts(Session& s);

// The first pipe whose stored line has n as its end-node token; 0 when none.
int findPipeByEndNode(const Session& s, int n);

// The stepping of the record form over the open project. The registers
// ListPipe, ListEditCount, ListAddMode and ListAmended hold its state.
class PipeRecordEditor {
public:
    explicit PipeRecordEditor(Session& s);

    // The form's caption for the shown record.
    std::string caption() const;
    // The fields to show for ListPipe (empty in the add state), and the line
    // they were read from, against which the write-back checks that the
    // project was not changed elsewhere meanwhile.
    PipeRecordFields display();

    // Writes the shown record back when it was changed (an empty added one
    // is dropped). False when its line was changed elsewhere since it was
    // shown, or when an added record would move the last pipe's end (under
    // "+WR") where no length of its line keeps it, or when its direction
    // cannot stand in the line (recordDirectionRefusal), or when it opens a
    // loop whose closing pipe no line keeps in place: told, nothing written.
    bool writeBack(const PipeRecordFields& f, bool changed);

    void first();
    void previous();
    void next();
    void last();
    // False (and a message) when the project holds all the pipes it can.
    bool add();
    // Shows the first pipe ending at node n; n of 0 changes nothing.
    void search(int n);
    // Ends the opening: one undo step and a re-check when anything was written.
    void commit();

private:
    void leaveAddState();
    Session& s_;
    std::string shownLine_;
    int shownLineNo_ = 0;
    int shownPipe_ = 0; // the pipe shown, written back and named
};

} // namespace qor
