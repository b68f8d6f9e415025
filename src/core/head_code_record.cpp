#include "core/head_code_record.h"

#include "core/format.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace qor {

std::string headCodeNumber(int code) {
    std::string t = std::to_string(code);
    if (t.size() < 2) t = "0" + t;
    return t;
}

std::string headCodeColumns(const std::string& record, HeadCodeColumns c) {
    const std::size_t from = std::size_t(c.first - 1);
    return from < record.size() ? record.substr(from, std::size_t(c.count)) : std::string();
}

double headCodeValue(const std::string& record, HeadCodeColumns c) { return Val(Trim(headCodeColumns(record, c))); }

std::string headCodeCut(const std::string& record, int width) { return record.substr(0, std::size_t(width)); }

std::string headCodeRecordAsRead(const std::string& line) {
    std::string r = Trim(line);
    r.resize(std::size_t(HeadCodeRecordWidth), ' ');
    return r;
}

std::string headCodeRenumbered(int code, const std::string& old) {
    const auto blank = old.find(' ');
    const std::string rest = blank == std::string::npos ? old : old.substr(blank + 1);
    return headCodeNumber(code) + " " + rest.substr(0, std::size_t(HeadCodeLibraryWidth - 3));
}

std::string headCodeStamped(const std::string& record, int code, const std::string& path) {
    // The path always starts in its column, also behind a short record.
    std::string kept = record.substr(0, std::size_t(headCodePathColumn(code) - 3));
    kept.resize(std::size_t(headCodePathColumn(code) - 3), ' ');
    return kept + "  " + path;
}

std::string defaultHeadCodeRecord() { return RTrim(makeHeadCodeRecord(1, 15.0, 80.0, 0.5, "STD1", "")); }

std::string makeHeadCodeRecord(int code, double orifice, double kFactor, double minPressure,
                               const std::string& reference, const std::string& path) {
    // A three-digit code pushes every field one column on (see the header).
    std::string r = headCodeNumber(code) + fmtNum(orifice, 5, 1);
    r += fmtNum(kFactor, 7, 2);
    r += fmtNum(minPressure, 7, 2);
    r += ' ';
    std::string ref = reference.substr(0, HeadCodeRefWidth);
    ref.resize(HeadCodeRefWidth, ' ');
    r += ref;
    if (!path.empty()) r += "  " + path;
    return r;
}

} // namespace qor
