#include "core/last_state.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <ctime>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/error_log.h"
#include "core/file_helpers.h"
#include "core/format.h"
#include "core/ini_file.h"
#include "core/settings_io.h"
#include "platform/file_read.h"
#include "platform/file_write.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/uihost.h"
#include "platform/text.h"

namespace qor {

namespace {

constexpr int MaxSupplies = 50;
constexpr int MaxHeadCodes = 400;

bool startsNoCase(const std::string& line, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= line.size() || std::toupper(static_cast<unsigned char>(line[i])) != prefix[i]) return false;
    return true;
}

// Reads the file line by line, and values separated by commas or line ends
// as the runtime's list input does.
class LineReader {
public:
    explicit LineReader(std::istream& in) : in_(in) {}
    bool eof() {
        return pos_ >= cur_.size() && !hasLine_ ? in_.peek() == std::char_traits<char>::eof() : false;
    }
    // The rest of the current line, or the next whole line.
    bool line(std::string& out) {
        if (hasLine_ && pos_ < cur_.size()) {
            out = cur_.substr(pos_);
            hasLine_ = false;
            return true;
        }
        hasLine_ = false;
        if (!std::getline(in_, out)) return false;
        if (!out.empty() && out.back() == '\r') out.pop_back();
        return true;
    }
    // One comma- or line-separated field; throws when the file ends first.
    std::string field() {
        if (hasLine_ && pos_ >= cur_.size()) {
            hasLine_ = false;
            return {};
        }
        if (!hasLine_) {
            if (!std::getline(in_, cur_)) throw QorError(62, "QOR", "Input past end of file");
            if (!cur_.empty() && cur_.back() == '\r') cur_.pop_back();
            pos_ = 0;
            hasLine_ = true;
        }
        const size_t comma = cur_.find(',', pos_);
        std::string f;
        if (comma == std::string::npos) {
            f = cur_.substr(pos_);
            hasLine_ = false;
        } else {
            // A comma that ends the line leaves one empty field on that line.
            f = cur_.substr(pos_, comma - pos_);
            pos_ = comma + 1;
        }
        return Trim(f);
    }
    double number() {
        const std::string f = field();
        // A field that is not a number is a type mismatch, as list input has it.
        const std::string t = Trim(f);
        if (!t.empty()) {
            const char c = t[0];
            if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' || c == '&'))
                throw QorError(13, "QOR", "Type mismatch");
        }
        // Every value read is a single: a number beyond its range overflows
        // here, as it would when stored, instead of being kept and failing
        // every later write of the file.
        const double v = Val(t);
        if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) throw QorError(err::Overflow, "QOR", "Overflow");
        return v;
    }

private:
    std::istream& in_;
    std::string cur_;
    size_t pos_ = 0;
    bool hasLine_ = false;
};

void reportMissing(Session& s, const std::string& path, const std::string& logText) {
    msgBox(s, "Unable to find the QORLAST.TXT file QOR cannot continue \r\n" + path, MsgButtons::OK, MsgIcon::Critical,
           "Critical Error ");
    WriteErrorLog(logText + path, "", 0, nullptr);
}

void readValue(Session& s, const char* procedure, long line, const std::function<void()>& f) {
    trapStep(s, "Startup", procedure, line, f);
}

} // namespace

std::string lastStateFilePath(const Session& s) {
    const std::string def = programFolder() + "/qorlast.txt";
    std::string p;
    try {
        p = GetIniSetting(s, "FileLocation", "qorlast", def);
    } catch (const std::exception&) {
        p = def; // qor.ini not written yet: the shipped place
    }
    return resolvePath(p);
}

void ReadInQORLast(Session& s) {
    if (s.VerboseErrLog) WriteErrorLog("Readin QORLAST", "ReadInQORLast", 0, nullptr);
    const std::string path = lastStateFilePath(s);
    if (!FileExists(path)) {
        reportMissing(s, path, "QORLAST not found for readin : ");
        return;
    }
    std::string bytes;
    int error = 0;
    // A last-state file is a few kB; a named pipe under its name is never
    // waited on.
    if (readRegularFile(path, bytes, 16u << 20, error) != FileRead::Ok) {
        reportMissing(s, path, "QORLAST not readable for readin : ");
        return;
    }
    readLastStateText(s, bytes);

    trapStep(s, "Startup", "ReadInQORLast", 1000, [&] {
        const int heads = s.IntVars[iv::HeadCodeCount];
        const std::string lib = programFolder() + "/Library/";
        if (!DirExists(lib)) MakeDir(s, lib);
        const std::string hcl = resolvePath(lib + "user.hcl");
        if (!FileExists(hcl)) {
            // Whole or not at all: a cut-short library would never be written again.
            std::string text;
            for (int i = 1; i <= heads; ++i) text += s.HeadCodeTable[size_t(i)].substr(0, 34) + "\r\n";
            FileFailure f;
            if (!writeFileAtomically(&s.hosts.fileFault, hcl, text, f))
                throw QorError(f.code, "QOR", settings_io::writeFailureText("", f, hcl));
        }
    });
}

void readLastStateText(Session& s, const std::string& bytes) {
    std::istringstream file(bytes);
    LineReader in(file);
    int line = 0;
    auto step = [&](const std::function<void()>& f) { readValue(s, "ReadInQORLast", ++line, f); };

    step([&] {
        for (int i = 0; i < 4; ++i) s.sd[sdv::LastSessionStamp + i] = in.field();
    });
    step([&] { in.line(s.sd[sdv::LastProjectFile]); });
    step([&] { in.line(s.sd[sdv::LastStateDate]); });
    step([&] {
        in.line(s.sd[sdv::PrintoutCountText]);
        s.IntVars[iv::PrintoutCount] = toInt16(Val(s.sd[sdv::PrintoutCountText]));
    });
    for (int i = 0; i < 23; ++i) step([&] { in.line(s.sd[sdv::LastStateLines + i]); });

    int supplies = 0, heads = 0;
    std::string l;
    while (in.line(l)) {
        if (startsNoCase(l, "CALC=")) {
            for (int slot : {fv::MinVelocity, fv::MaxVelocity, fv::MaxPressureDrop, fv::SizingMaxLossPerMetre,
                             fv::SizingMaxLoss, fv::SizingMinSize})
                step([&] { s.FloatVars[size_t(slot)] = in.number(); });
            step([&] { s.IntVars[iv::SizingCriterion] = toInt16(in.number()); });
        }
        if (startsNoCase(l, "HEAD")) {
            heads = std::min(heads + 1, MaxHeadCodes);
            std::string rec = l;
            if (rec.size() >= 23 && rec[22] == '.') rec.insert(20, " ");
            s.HeadCodeTable[size_t(heads)] = rec.size() > 5 ? rec.substr(5) : std::string();
        }
        if (startsNoCase(l, "PUMP")) {
            supplies = std::min(supplies + 1, MaxSupplies);
            auto& pts = s.WaterSupplyPoints[size_t(supplies)];
            auto& names = s.WaterSupplyNames[size_t(supplies)];
            names[0] = l.size() > 5 ? l.substr(5) : std::string();
            for (int k = 0; k <= 14; k += 2) step([&] { pts[size_t(k)] = in.number(); });
            for (int k = 1; k <= 15; k += 2) step([&] { pts[size_t(k)] = in.number(); });
            step([&] { pts[16] = in.number(); });
            step([&] {
                if (!in.line(names[1])) throw QorError(62, "QOR", "Input past end of file");
            });
            if (upperAscii(names[0]) == "NONE") {
                pts[16] = 0;
                names[1] = std::string(22, ' ');
            }
        }
    }
    s.IntVars[iv::WaterSupplyCount] = supplies;
    s.IntVars[iv::HeadCodeCount] = heads;
}

std::string lastStateText(const Session& s, const std::string& time, const std::string& date) {
    std::ostringstream o;
    const char* nl = "\r\n";
    o << s.sd[sdv::LastSessionStamp] << ',' << s.sd[sdv::LastSessionStamp + 1] << ',' << time << ',' << nl;
    o << s.sd[sdv::LastProjectFile] << nl;
    o << date << nl;
    o << s.IntVars[iv::PrintoutCount] << nl;
    for (int i = 0; i < 23; ++i) o << Trim(s.sd[sdv::LastStateLines + i]) << nl;
    o << "CALC=" << nl;
    for (int slot : {fv::MinVelocity, fv::MaxVelocity, fv::MaxPressureDrop, fv::SizingMaxLossPerMetre,
                     fv::SizingMaxLoss, fv::SizingMinSize})
        o << numText(s.FloatVars[size_t(slot)]) << ' ' << nl;
    o << numText(static_cast<long long>(s.IntVars[iv::SizingCriterion])) << ' ' << nl;
    const int n = std::clamp(s.IntVars[iv::WaterSupplyCount], 0, MaxSupplies);
    for (int sup = 1; sup <= n; ++sup) {
        const auto& pts = s.WaterSupplyPoints[size_t(sup)];
        const auto& names = s.WaterSupplyNames[size_t(sup)];
        o << "PUMP=" << names[0] << nl;
        for (int k = 0; k <= 14; k += 2) o << fmtNum(pts[size_t(k)], 7, 0) << (k < 14 ? "," : "");
        o << nl;
        for (int k = 1; k <= 15; k += 2) o << fmtNum(pts[size_t(k)], 7, 3) << (k < 15 ? "," : "");
        o << nl;
        o << fmtNum(pts[16], 7, 3) << nl;
        o << names[1] << nl;
    }
    return o.str();
}

bool closedown(Session& s, const std::function<bool()>& saveRequest) {
    if (s.VerboseErrLog) WriteErrorLog("WRITE QORLAST", "Closedown", 0, nullptr);
    if (s.IntVars[iv::LastStateWritten] == 1) return true;
    // The save question comes first and never depends on the last-state file.
    bool saved = true;
    trapStep(s, "Module3", "closedown", 4, [&] {
        if (saveRequest) saved = saveRequest();
    });
    if (!saved) return false;
    const std::string path = lastStateFilePath(s);
    if (!FileExists(path)) WriteErrorLog("QORLAST not found for closedown : " + path, "", 0, nullptr);
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char time[8], date[16];
    std::strftime(time, sizeof time, "%H:%M", &tm);
    std::strftime(date, sizeof date, "%d/%m/%Y", &tm);
    s.sd[sdv::LastSessionStamp + 2] = time;
    const bool written = trapStep(s, "Module3", "closedown", 6, [&] {
        FileFailure f;
        if (!writeFileAtomically(&s.hosts.fileFault, path, lastStateText(s, time, date), f))
            throw QorError(f.code, "QOR", settings_io::writeFailureText("", f, path));
    });
    if (written) s.IntVars[iv::LastStateWritten] = 1;
    return true;
}

} // namespace qor
