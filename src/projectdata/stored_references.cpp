// Stored references: qorjobs.dat by field tag.
#include "projectdata/stored_references.h"

#include "core/settings_io.h"
#include "platform/file_read.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"
#include "projectdata/remembered_replies.h"
#include "projectfiles/file_errors.h"

namespace qor {

namespace {

constexpr std::size_t MaxLinesRead = 450;
const std::string Deleted = "XXXX=";

int tagOfLine(const std::string& line) {
    const std::string t = settings_io::upper1252(line.substr(0, 4));
    for (int i = 0; i < StoredRefTagCount; ++i)
        if (t == storedRefTags()[std::size_t(i)].key) return i;
    return -1;
}

std::string value(const std::string& line) { return line.size() > 5 ? line.substr(5) : std::string(); }

} // namespace

const std::array<StoredRefTag, StoredRefTagCount>& storedRefTags() {
    static const std::array<StoredRefTag, StoredRefTagCount> tags = {{
        {"PROJ", "&Project names"},       {"ADDR", "&Addresses"},
        {"PNUM", "P&roject numbers"},     {"DESI", "&Designers refs"},
        {"INSC", "&Insurance companies"}, {"FLUI", "&Fluids"},
        {"WELD", "&Welded elbows mm"},    {"PIPE", "Pipe &types data files"},
        {"AREF", "Area &references"},     {"INST", "Insta&llation numbers"},
        {"HAZC", "&Hazard classification"}, {"DENS", "Densities in mm/min"},
        {"AMAO", "Areas of operation in sq.m"}, {"DRGN", "Numbers of drawings"},
        {"ISSU", "I&ssues and dates"},
    }};
    return tags;
}

StoredRefsRead readStoredReferences(StoredReferences& r, const std::string& path) {
    StoredRefsRead result;
    r = StoredReferences{};
    r.path = path;
    std::string bytes;
    FileFailure f;
    bool tooLarge = false;
    const bool read = readWholeFile(resolvePath(path), bytes, f, MaxRepliesFileBytes, tooLarge);
    // A damaged file shows nothing, so that OK cannot write a cut entry back
    // as a whole one.
    if (!read && !tooLarge) {
        result.ok = false;
        return result;
    }
    if (repliesFileDamage(path, bytes, tooLarge, f)) {
        result.ok = false;
        result.fault = f.description;
        return result;
    }
    // Read in the file's encoding, the mark of a UTF-8 file dropped before
    // the first line is looked at.
    const DecodedFile decoded = decodeFileText(bytes);
    r.encoding = decoded.encoding;
    for (const std::string& line : splitFileLines(decoded.text)) {
        if (line.size() <= 4) continue;
        // Lines past the list's room stay in the list (shown under no tag
        // only when they carry one) so OK writes them back.
        if (r.lines.size() >= MaxLinesRead) result.more = true;
        r.lines.push_back(line);
        const int t = tagOfLine(line);
        if (t >= 0) r.last[std::size_t(t)] = int(r.lines.size());
    }
    return result;
}

std::string storedReferenceListing(const StoredReferences& r, int tag, int* count) {
    std::string out;
    int n = 0;
    for (const auto& l : r.lines) {
        if (tagOfLine(l) != tag) continue;
        out += value(l) + "\r\n";
        ++n;
    }
    if (count) *count = n;
    return out;
}

void deleteOlderReferences(StoredReferences& r, int tag) {
    for (std::size_t i = 0; i < r.lines.size(); ++i)
        if (tagOfLine(r.lines[i]) == tag && int(i) + 1 != r.last[std::size_t(tag)]) r.lines[i] = Deleted;
}

std::string lastReference(const StoredReferences& r, int tag) {
    const int n = r.last[std::size_t(tag)];
    return n >= 1 && n <= int(r.lines.size()) ? value(r.lines[std::size_t(n - 1)]) : std::string();
}

int writeStoredReferences(const Session& s, const StoredReferences& r, FileFailure& f) {
    std::string text;
    int n = 0;
    for (const auto& l : r.lines) {
        if (l.compare(0, 4, "XXXX") == 0) continue;
        text += l + "\r\n";
        ++n;
    }
    return writeFileAtomically(s, r.path, encodeFileText(text, r.encoding), f) ? n : -1;
}

} // namespace qor
