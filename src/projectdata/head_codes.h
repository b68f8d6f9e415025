// The head codes tab's commands as logic: add, edit, library load and save,
// compact. The records' text form is in core/head_code_record.h. Fields are
// the detail boxes' texts (orifice, K factor, minimum pressure, reference,
// indexed by hcf::); a box without a number counts as 0.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/typed_number.h"

namespace qor {

struct Session;

inline constexpr const char* HeadCodeLibraryExt = "hcl";
inline constexpr const char* HeadCodesTitle = "Head Codes";

// Records of rows 1..HeadCodeCount, as the list shows them. Every command
// that changes the table (or, Compact, the pipe lines) marks the project
// changed at once: the window's Cancel does not undo it.
std::vector<std::string> headCodeList(const Session& s);

// True when the record was last stored by the open project (or by none, or
// by a project not yet saved), so this project may change it.
bool headCodeBelongsToProject(const Session& s, const std::string& record, int code);

// Add: enters add mode, or refuses with a message when the table is full.
bool startHeadCodeAdd(Session& s);

// What the number boxes of a record take (k: hcf::Orifice, KFactor,
// MinPressure): the largest number its columns hold as the readers take it
// (99.9 mm, 999.99, 999.99 bar).
NumberField headCodeNumberField(int k);

// Save of the detail boxes. In add mode a new record is appended in the open
// project's name; otherwise the record at the selected list position (from
// 0) is rebuilt from the boxes, unless another project stored it (the user
// is told and nothing changes). A number box that holds no number its
// columns take is told and nothing changes. Returns the list position to
// select, -1 when nothing was stored.
int saveHeadCode(Session& s, int selected, const std::array<std::string, 4>& fields);

// Appends the records of a library file, renumbered from the current count
// on and cut to 30 characters; blank lines are skipped. Refused with a
// message, before anything changes, when the table would pass 400 records.
// Returns the number of records added (-1 when the file could not be read).
int loadHeadCodeLibrary(Session& s, const std::string& path);

// Writes rows 1..HeadCodeCount to a library file, each as held. An existing
// file is replaced only when the user says so. Returns true when written.
bool saveHeadCodeLibrary(Session& s, const std::string& path);

// Compact: asks, then keeps only the codes the heads use (renumbered).
// Returns true when the user said yes.
bool compactHeadCodes(Session& s);

} // namespace qor
