// The design-authority table as read from the shipped archive: the bodies
// whose rules a design follows. The session holds it; projectfiles reads it
// (projectfiles/design_auth.h).
#pragma once
#include <string>
#include <vector>

namespace qor {

// Columns of a row (the DesignAuth.csv layout).
namespace dac {
inline constexpr int Name = 0;
inline constexpr int MetresPerBar = 1; // "P" stands for the decimal point: "10P2"
inline constexpr int Show = 2;         // "1" offered, "0" hidden
inline constexpr int Default = 3;      // "1" for the default row
inline constexpr int NfpaCode = 4;
} // namespace dac

struct DesignAuthTable {
    // Rows 0..R in file order, columns 0..C (C + 1 fields of the first line);
    // every cell is text, empty where the line had no field.
    std::vector<std::vector<std::string>> rows;
    // Content of DesignAuth.csv between extractFile and ReadCsvFile.
    std::string csv;
    bool csvRead = false;
};

} // namespace qor
