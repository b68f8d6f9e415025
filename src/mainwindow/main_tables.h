// Constant tables the main window provides to the printed report.
#pragma once
#include <array>
#include <string>

namespace qor {

// Segments of the seven-segment figure of each digit, in drawing order:
// 1 lower left, 2 upper left, 3 top, 4 upper right, 5 lower right, 6 bottom, 7 middle.
inline const std::array<std::string, 10> DigitStrokes{"123456", "45",    "34716",   "34567", "2457",
                                                      "23567",  "123567", "345", "1234567", "234567"};

} // namespace qor
