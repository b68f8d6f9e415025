// Head fields of a pipe line (head code and area) inside the reading phase.
#pragma once

#include "checker/phases.h"
#include "checker/pipe_line.h"

namespace qor {

enum class HeadFieldsEnd { Next, Stop };

// Reads fields 8 and 9 of pipe row p, creates its head record with the code's
// values, checks code, area and K, and keeps the per-code statistics.
// errorCode is the line's error code ([Error 10] sets 10). A code or area
// whose text is no number is named as being on project line `line`, except
// the code read from an output device's "B", which the line always gives.
// Stop when the user cancelled one of the warnings.
HeadFieldsEnd readHeadFields(CheckRun& run, LineTokens& tokens, int line, int p, int startNode, int endNode,
                             double density, bool deviceLine, int& errorCode);

} // namespace qor
