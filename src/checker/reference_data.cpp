// The checker's reads of the pipe data, design-authority and head-code
// tables. Every index is checked: a bad pipe data row raises error 9 into
// the checker's trap rather than reading past a table.
#include "checker/reference_data.h"

#include "core/network_tables.h"
#include "core/session.h"
#include "platform/numbers.h"
#include "projectfiles/design_auth.h"
#include "projectfiles/pipe_data.h"

namespace qor::refdata {

namespace {
// Accepts every type from 0 through MaxPdtPipeTypes, both ends included; any other raises the
// table index error instead of indexing the table.
void checkType(int type) {
    if (type < 0 || type > MaxPdtPipeTypes) tableIndexError();
}
// The same inclusive bound for size columns, 0 through MaxPdtSizes.
void checkSize(int k) {
    if (k < 0 || k > MaxPdtSizes) tableIndexError();
}
} // namespace

int sizeLine(const Session& s, int pipeType) {
    checkType(pipeType);
    // The size line is stored one-based as a number; subtracting 1 and rounding half to even gives
    // 0..2, so 2.5 becomes 1.5 and then 2, and anything outside 0..2 is an error.
    const long long line = roundHalfEven(s.pipeData.PipeMaterialTable[std::size_t(pipeType)][pmt::SizeLine] - 1);
    if (line < 0 || line > 2) tableIndexError();
    return int(line);
}

double nominalSize(const Session& s, int k, int line) {
    checkSize(k);
    // Checked here as well, since the line comes from the caller rather than from sizeLine.
    if (line < 0 || line > 2) tableIndexError();
    return s.pipeData.NominalSizes[std::size_t(k)][std::size_t(line)];
}

double bore(const Session& s, int pipeType, int k) {
    checkType(pipeType);
    checkSize(k);
    return s.pipeData.BoreTable[std::size_t(pipeType)][std::size_t(k)];
}

std::string pipeTypeName(const Session& s, int pipeType) {
    checkType(pipeType);
    return s.pipeData.PipeTypeNames[std::size_t(pipeType)][1];
}

bool designAuthListed(Session& s, const std::string& name) { return DesignAuth::HaveDesignAuthInList(s, name); }

int designAuthNfpaType(Session& s, const std::string& name) { return DesignAuth::getDesignAuth_NFPA_Type(s, name); }

double designAuthStaticValue(Session& s, const std::string& name) {
    return DesignAuth::getDesignAuthStaticValue(s, name);
}

void readPipeData(Session& s) { readPipeDataFile(s); }

std::string& headCodeRecord(Session& s, int code) {
    // Bounded by the table's current size; the returned reference stays valid only while
    // HeadCodeTable is not resized.
    if (code < 0 || code >= int(s.HeadCodeTable.size())) tableIndexError();
    return s.HeadCodeTable[std::size_t(code)];
}

} // namespace qor::refdata
