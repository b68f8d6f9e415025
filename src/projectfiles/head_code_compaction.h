// Head-code compaction: drops the head-code records no head uses, numbers the
// rest 1, 2, 3 ... in their old order, renumbers the heads' references and
// rebuilds every pipe's stored line with the new numbers.
#pragma once
#include <string>

#include "projectfiles/project_file.h"

namespace qor {

struct Session;

// countHeads: no change flag, undo snapshot or check (the caller decides);
// redraws at the end. Does nothing when no head uses a head code. compose is
// the checker's makePipeLine; without one it changes nothing and says so,
// because the renumbered heads would no longer match their stored lines.
void countHeads(Session& s, const PipeLineComposer& compose);

// The new record i made from an old record: the code ("01".."09", "10" ...),
// one blank and up to 31 characters after the old record's first blank (the
// whole record when it has none).
std::string compactedHeadCodeRecord(int i, const std::string& oldRecord);

} // namespace qor
