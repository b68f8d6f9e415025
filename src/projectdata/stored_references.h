// The stored-references viewer (QORF18) as logic: the remembered replies of
// qorjobs.dat read by field tag, the deletion of every reference of a tag but
// its last, and the rewrite of the file.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/text_encoding.h"

namespace qor {

struct Session;
struct FileFailure;

inline constexpr int StoredRefTagCount = 15;
struct StoredRefTag {
    const char* key;
    const char* caption;
};
const std::array<StoredRefTag, StoredRefTagCount>& storedRefTags();

struct StoredReferences {
    std::string path;
    std::vector<std::string> lines;           // lines of 5 characters or more, in file order
    std::array<int, StoredRefTagCount> last{}; // index + 1 of each tag's last line, 0 for none
    int tag = 0;                              // the tag shown
    FileEncoding encoding = FileEncoding::Cp1252; // the file's, kept when it is written
};

// Reads the file; lines of 4 characters or fewer are skipped. A missing,
// unreadable or damaged file reads as empty (ok false, fault says why);
// past 450 lines the rest is left unread but kept in the file (more true),
// and nothing of it is lost by OK.
struct StoredRefsRead {
    bool ok = true;
    bool more = false;
    std::string fault;
};
StoredRefsRead readStoredReferences(StoredReferences& r, const std::string& path);

// The values of the tag, one per line (CR LF after each), and their number.
std::string storedReferenceListing(const StoredReferences& r, int tag, int* count = nullptr);
// Marks every line of the tag but its last as deleted ("XXXX=").
void deleteOlderReferences(StoredReferences& r, int tag);
// The last reference's value, "" when the tag has none.
std::string lastReference(const StoredReferences& r, int tag);
// Writes the lines not marked deleted; returns the number written, -1 when
// the file could not be written (it is then left as it was, and f says why).
int writeStoredReferences(const Session& s, const StoredReferences& r, FileFailure& f);

} // namespace qor
