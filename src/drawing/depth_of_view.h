// The height band of the depth-of-view dialog: what it shows when it opens,
// and its OK and Cancel. Wrong input is limited silently, never refused.
#pragma once
#include <string>
#include <utility>

#include "core/session.h"

namespace qor {

inline constexpr const char* DepthOfViewCaption = "Restrict depth of view of isometrics";
inline constexpr double HeightBandTop = 99.99; // greatest maximum height, m

// The explanation: the network's height range and what the band does.
std::string depthOfViewLabel(const Session& s);
// The band's minimum and maximum as the two boxes show them (one decimal).
std::pair<std::string, std::string> depthOfViewTexts(const Session& s);

// OK: the band on, with the leading numbers of the two texts; a minimum below
// 0 becomes 0, a maximum above 99.99 becomes 99.99, and a maximum not above
// the minimum becomes the minimum + 3.
void depthOfViewOk(Session& s, const std::string& minimumText, const std::string& maximumText);
// Cancel: the band off; its heights stay for the next time.
void depthOfViewCancel(Session& s);

} // namespace qor
