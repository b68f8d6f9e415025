// The height band of the depth-of-view dialog: what it shows when it opens,
// and its OK and Cancel. A height out of place is limited silently; only a
// text that is no height is told, in the box.
#pragma once
#include <string>
#include <utility>

#include "core/session.h"
#include "platform/typed_number.h"

namespace qor {

inline constexpr const char* DepthOfViewCaption = "Restrict depth of view of isometrics";
inline constexpr double HeightBandTop = 99.99; // greatest maximum height, m

// The explanation: the network's height range and what the band does.
std::string depthOfViewLabel(const Session& s);
// The band's minimum and maximum as the two boxes show them (one decimal).
std::pair<std::string, std::string> depthOfViewTexts(const Session& s);

// The fields of the two boxes: any height the boxes show again (one
// decimal) and read back.
const NumberField& minimumHeightField();
const NumberField& maximumHeightField();

// OK, with the heights read from the two boxes: the band on; a minimum below
// 0 becomes 0, a maximum above 99.99 becomes 99.99, and a maximum not above
// the minimum becomes the minimum + 3.
void depthOfViewOk(Session& s, double minimum, double maximum);
// Cancel: the band off; its heights stay for the next time.
void depthOfViewCancel(Session& s);

} // namespace qor
