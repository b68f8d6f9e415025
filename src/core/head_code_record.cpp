#include "core/head_code_record.h"

#include "core/format.h"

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
