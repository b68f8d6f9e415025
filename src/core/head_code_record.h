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

namespace qor {

inline constexpr int HeadCodeRefWidth = 10;

// The code as written at the start of a record: "01".."99", "100".."400".
std::string headCodeNumber(int code);
// Columns the fields of the record of row `code` are moved right by.
inline int headCodeShift(int code) { return code >= 100 ? 1 : 0; }

struct HeadCodeColumns {
    int first, count;
};
// Columns (from 1) of the fields of a record of the given row.
inline HeadCodeColumns headCodeOrificeCols(int code) { return {4 + headCodeShift(code), 4}; }
inline HeadCodeColumns headCodeKFactorCols(int code) { return {9 + headCodeShift(code), 6}; }
inline HeadCodeColumns headCodeMinPressureCols(int code) { return {16 + headCodeShift(code), 6}; }
inline HeadCodeColumns headCodeReferenceCols(int code) { return {23 + headCodeShift(code), HeadCodeRefWidth}; }
inline int headCodePathColumn(int code) { return 35 + headCodeShift(code); }

// The text of those columns (shorter or empty past the end of the record).
std::string headCodeColumns(const std::string& record, HeadCodeColumns c);

// A whole record: code, the three numbers by fmtNum, the reference padded or
// cut to 10 characters and, when path is not empty, two blanks and the path.
std::string makeHeadCodeRecord(int code, double orifice, double kFactor, double minPressure,
                               const std::string& reference, const std::string& path);

} // namespace qor
