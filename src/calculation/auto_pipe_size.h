// The Auto Pipe Size commands of the Calculate menu as a program without
// windows calls them: Zero Pipe Size makes every pipe unsized, Set Pipe Size
// keeps the sizes the last calculation chose for the unsized pipes.
#pragma once
#include "core/session.h"

namespace qor {

// The question both Zero Pipe Size roads ask (OK / Cancel, Cancel the
// default). True when the reply is OK.
bool confirmZeroPipeSizes(Session& s);

// Asks; on OK every pipe's SizeIndex and NominalSize become 0 and its line
// is rewritten, one undo step "All pipes set to 0 mm", then the re-check.
// False when the question was declined and nothing changed.
bool zeroPipeSizeCommand(Session& s);

// With unsized pipes and the reply Yes, each unsized pipe keeps the size the
// calculation gave it (SavedNominalSize = NominalSize, line rewritten), one
// undo step "Auto Pipe Size - Unsized pipes captured". Every road but the
// declined Zero question ends in the re-check. True when pipes were captured.
bool setPipeSizeCommand(Session& s);

// Each unsized pipe keeps the size the last calculation gave it
// (SavedNominalSize = NominalSize) and its stored line is rewritten; the
// caller commits the change.
void keepCalculatedSizes(Session& s);

} // namespace qor
