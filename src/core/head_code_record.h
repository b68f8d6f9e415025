// The text form of one head-code record, shared by every reader and writer:
// the code, then the orifice (mm), K factor (L/min/bar^0.5) and minimum
// pressure (bar) right-aligned in fixed widths, a blank, the reference in 10
// columns, two blanks and the path of the project that last stored it.
//
//   01 15.0  80.00   0.50 STD1        [Untitled]
//
// Codes 1 to 99 take columns 1-2. A code from 100 on takes three digits and
// moves every field one column right, so a record always reads back by the
// same rule whatever its row.
#pragma once
#include <string>
#include <vector>

namespace qor {

inline constexpr int HeadCodeRefWidth = 10;

// What each place keeps of a record, from its first character:
inline constexpr int HeadCodeRecordWidth = 30;  // a project file, and a record loaded from a library
inline constexpr int HeadCodeEntryWidth = 32;   // an entry of a chooser: the code to the end of its reference
inline constexpr int HeadCodeTreeEntryWidth = 31; // an entry of the tree planter's chooser
inline constexpr int HeadCodeLibraryWidth = 34; // a library made from the table: all but the path
inline constexpr int MaxHeadCodeRecords = 400;

// The code as written at the start of a record: "01".."99", "100".."400".
std::string headCodeNumber(int code);
// Columns the fields of the record of row `code` are moved right by.
inline int headCodeShift(int code) { return code >= 100 ? 1 : 0; }

struct HeadCodeColumns {
    int first, count;
};
// Columns (from 1) of the fields of a record of the given row.
inline HeadCodeColumns headCodeOrificeCols(int code) { return {4 + headCodeShift(code), 4}; }
inline HeadCodeColumns headCodeMinPressureCols(int code) { return {16 + headCodeShift(code), 6}; }
inline HeadCodeColumns headCodeReferenceCols(int code) { return {23 + headCodeShift(code), HeadCodeRefWidth}; }
inline int headCodePathColumn(int code) { return 35 + headCodeShift(code); }

// The K factor is read one column past its written width, into the blank
// before the pressure.
inline HeadCodeColumns headCodeKFactorReadCols(int code) { return {9 + headCodeShift(code), 7}; }

// Characters of the reference that a project file keeps of the record of
// this code: 8, or 7 from code 100 on.
inline int headCodeKeptReferenceWidth(int code) { return HeadCodeRecordWidth - headCodeReferenceCols(code).first + 1; }

// The code a record is numbered with: its text up to the first blank,
// leading blanks aside.
std::string headCodeWrittenNumber(const std::string& record);
// A record's written number as a code: digits alone, at most four; empty
// for a record that holds nothing at all.
bool headCodeNumberText(const std::string& written);
// Heads take the record in their code's place: true when the record there
// is numbered with that code (or holds nothing at all).
bool headCodeInPlace(const std::string& record, int code);

// The path of the project that last stored the record: its text from the
// two blanks before the path column on, without blanks at either end (empty
// for a short record).
std::string headCodeOwner(const std::string& record, int code);

// The text of those columns (shorter or empty past the end of the record).
std::string headCodeColumns(const std::string& record, HeadCodeColumns c);

// One figure of a record as every reader takes it (the check, the
// calculation, the Head codes tab, the printouts): the text of its columns,
// blanks at either end aside. A figure is read only whole: `cut` is empty
// when its columns hold it alone, else it says how they do not (a character
// joined to it just before or after its columns, a second group of
// characters, or its columns blank while a figure stands after them), and
// the record is no record.
struct HeadCodeFigure {
    HeadCodeColumns cols;
    const char* field;
    // Below 0 no orifice or pressure can be; a K factor below 0.01 the
    // check tells with the heads that use it.
    bool negativeIsFault;
    std::string text;
    std::string cut;
};
struct HeadCodeFigures {
    HeadCodeFigure orifice, kFactor, minPressure;
    const HeadCodeFigure* begin() const { return &orifice; }
    const HeadCodeFigure* end() const { return &minPressure + 1; }
};
// The three figures of the record of row `code`: the orifice, the K factor
// (read to the blank before the pressure) and the minimum pressure.
HeadCodeFigures headCodeFigures(const std::string& record, int code);
// The figure as a message names it: its field and columns.
std::string headCodeFigureNamed(const HeadCodeFigure& figure);
// Empty when every figure of the record is read whole; else why not, naming
// the first figure that is not and its columns.
std::string headCodeFigureCut(const std::string& record, int code);
// The first figure that reads otherwise in record b (of code codeB) than in
// record a (of code codeA), as "its K factor would read "57.00" where it
// reads "7.00""; empty when all three read alike.
std::string headCodeFiguresDiffer(const std::string& a, int codeA, const std::string& b, int codeB);
// The record with the figures it holds aligned in their columns, as the
// program writes them: its code, then the first three words after it (blanks
// and tabs between them alike), each a plain number that fits its field, then
// the rest as its reference. The code is the one written, in two digits or
// three ("5" and "007" are "05" and "07"), which must be `code`'s width where
// one is given; a record whose first word is a figure with a point ("12.5
// ...") lacks its code and is given `code`'s. Empty where its
// figures cannot be told apart so, or where the aligned record would not be
// read whole as those figures (readsAsHeadCodeRecord).
std::string headCodeAligned(const std::string& record, int code = 0);
// Where each figure of a record belongs, as a sentence for a message.
std::string headCodeFigureColumnsText();
// What the designer is asked of a record whose figures do not stand in
// their columns: where each belongs, the record aligned where its figures
// can be told apart (headCodeAligned, with `code` for a record that lacks
// its own), and to align it `where` ("in the file, and open it again").
std::string headCodeAlignAdvice(const std::string& record, const std::string& where, int code = 0);
// A text of a record quoted in a message, as the program's text
// (utf8FromText), its tabs shown (tabsShown).
std::string headCodeQuoted(const std::string& text);
// A text to be quoted in a message with each tab, which a message would show
// as a gap like any blank, as "\u2192".
std::string tabsShown(const std::string& text);
// How the check takes a figure of a head-code record (headCodeFigures): a
// blank reads as 0 and says nothing; otherwise a plain number within a
// single, and not below 0 where nothing can be (a K factor below 0.01 is
// told with the heads that use it), read whole. Anything else the check
// names, with the record's code.
enum class HeadColumnFault { None, NotANumber, Negative, Cut };
HeadColumnFault headCodeFigureFault(const HeadCodeFigure& figure);

// The one judgement of what text is the head-code record of a code's place
// (the record without the blanks before it; headCodeLine reads a line of a
// file by it): one whose orifice, K factor and minimum pressure the check
// takes whole as written in their columns (headCodeFigureFault), after a
// code written in as many characters as its place's code (a record moved by
// hand or its code mistyped is still one; the check names it at its first
// head). A record left empty is one. A note, words, a pipe line's text or a
// record with a damaged figure is none: read as one, every head of its code
// would take a value no one wrote. When it is none, *why says so, naming
// what it holds.
bool readsAsHeadCodeRecord(const std::string& record, int code, std::string* why = nullptr);

// A line of a head-code library, or after a project file's "END", read as
// the record of `code`. The record is the line without the blanks before it
// (renumbered: with `code` in place of its own number, as Load takes it),
// and what is checked is what is stored: the line is judged in the columns
// of its own number (readsAsHeadCodeRecord), and the record a project keeps
// of it (its first HeadCodeRecordWidth characters) must read the same
// figures. `why` is empty when both hold; else it says why not, and the
// record is empty.
struct HeadCodeLine {
    std::string record;
    std::string why;
};
HeadCodeLine headCodeLine(const std::string& line, int code, bool renumbered = false);
// Where a line refused as no record holds its figures apart (blanks or tabs
// between them: headCodeAligned), what the designer is asked to do `where`
// ("in the file, and open it again"): align it, shown aligned as its place
// reads it (its own code where that reads there, any code's width where it
// is renumbered, else its place's code); where it begins with a code of the
// width it is judged at (headCodeLine) and a figure is no number or below
// 0, put that right; a code of that width and figures that cannot be told
// apart: align them; figures apart that fit no field: put them right. Never
// to take the record out: every record after it would move onto another
// code. Empty for a line that holds no record's figures at all.
std::string headCodeRecordAdvice(const std::string& line, int code, bool renumbered, const std::string& where);

// The record a last-state file's "HEAD" line gives the code of its place:
// the text after "HEAD" and one more character, blanks before it aside. The
// old layout put the minimum pressure a column to the left (a point in its
// third column): a blank after the K factor's columns moves it back, but
// only where the record then reads whole (headCodeLine) and the blank
// splits no figure, and only where the record does not read whole as it
// stands.
std::string headCodeOfHeadLine(const std::string& line, int code);

// The number in those columns, blanks trimmed; 0 past the end of the record.
double headCodeValue(const std::string& record, HeadCodeColumns c);

// The first `width` characters of a record (one of the widths above).
std::string headCodeCut(const std::string& record, int width);
// A record as a project file or a loaded library gives it: without blanks
// at either end, padded with blanks or cut to HeadCodeRecordWidth.
std::string headCodeRecordAsRead(const std::string& line);
// The record of `code` made from another record: the new code, one blank
// and up to 31 characters after the old record's first blank (the whole old
// record when it has none). The fields keep their columns.
std::string headCodeRenumbered(int code, const std::string& old);
// The record of row `code` that Load takes from a library line: the new code
// in place of the line's own number (leading blanks aside), then the rest of
// the line (the fields keep their columns), padded with blanks to
// HeadCodeRecordWidth; HeadCodeReferenceCuts::keep then cuts it to what a
// project keeps.
std::string headCodeLoaded(int code, const std::string& line);
// What a project file would not keep of the reference of a record that
// stands in its final columns: the text past HeadCodeRecordWidth up to the
// two blanks before a path, without trailing blanks. Empty when it fits.
std::string headCodeReferenceBeyondKept(const std::string& record);

// A library's records as a project takes them, cut to what its file keeps,
// so that the tab, the choosers and the saved file show one text. The
// references that lose characters are noted, so that the user is told once
// which codes may no longer be told apart by their reference.
class HeadCodeReferenceCuts {
public:
    static constexpr const char* Title = "Head Codes";
    // The record cut to HeadCodeRecordWidth; noted when its reference is cut.
    std::string keep(const std::string& record, int code);
    // Notes the reference of code, whole, as kept.
    void note(int code, const std::string& whole, const std::string& kept);
    bool any() const { return !notes_.empty(); }
    // The message naming the file and each cut reference as it was and as
    // kept; without a file (a reference typed), the references alone.
    std::string message(const std::string& file) const;

private:
    std::vector<std::string> notes_;
};

// The record stamped with the project that uses it: its text up to the path
// column (padded with blanks), two blanks, then the path.
std::string headCodeStamped(const std::string& record, int code, const std::string& path);
// The record a new project starts with when its library gives none.
std::string defaultHeadCodeRecord();

// A whole record: code, the three numbers by fmtNum, the reference padded or
// cut to 10 characters and, when path is not empty, two blanks and the path.
std::string makeHeadCodeRecord(int code, double orifice, double kFactor, double minPressure,
                               const std::string& reference, const std::string& path);

} // namespace qor
