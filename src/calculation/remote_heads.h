// The most remote heads: the group of four operating heads round the
// reference head that encloses the lowest density of coverage, and the flows
// that feed the reference head's range in a gridded system.
#pragma once

#include "core/session.h"

namespace qor {

// Searches round the reference head (or the head the options named) and
// writes RemoteHeadRows, RemoteHeadNodeNumbers and RemoteHeadResults. A
// failure or an empty result is reported in a message box; the run goes on.
void FindRemoteHeads(Session& s);

// Check of the group found: false when it holds no head area at all.
bool RemoteHeadsDensity(const Session& s);

} // namespace qor
