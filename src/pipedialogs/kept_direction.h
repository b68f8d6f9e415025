// The direction field of a pipe line, read and replaced in place
// (directionFieldOf, withDirectionField: checker/pipe_line.h). A command
// that rewrites a line the user did not ask to turn writes its way with
// exactDirectionText, and that of a loop's closing pipe with
// closingDirectionText, so that no node moves.
#pragma once
#include "checker/pipe_line.h"
