// What the checker reads of the pipe data tables, the design-authority table
// and the head-code records, in the checker's own terms.
#pragma once
#include <string>

namespace qor {

struct Session;

namespace refdata {

// Size line (0..2) of a pipe type: PipeMaterialTable column 2, less 1.
int sizeLine(const Session& s, int pipeType);
// NominalSizes(k, line) and BoreTable(type, k).
double nominalSize(const Session& s, int k, int line);
double bore(const Session& s, int pipeType, int k);
// PipeTypeNames(type, 1).
std::string pipeTypeName(const Session& s, int pipeType);

bool designAuthListed(Session& s, const std::string& name);
int designAuthNfpaType(Session& s, const std::string& name);
double designAuthStaticValue(Session& s, const std::string& name);

// Reads the pipe data file named in PipeDataFileName (warnings may be cancelled).
void readPipeData(Session& s);

// HeadCodeTable(code), rows 1..400.
std::string& headCodeRecord(Session& s, int code);

} // namespace refdata
} // namespace qor
