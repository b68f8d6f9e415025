#include "core/last_state.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cfloat>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/error_log.h"
#include "core/file_helpers.h"
#include "core/format.h"
#include "core/head_code_record.h"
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

// What is wrong with the file, as the one message tells it.
struct Fault {
    std::string what;
};

// Reads the file line by line, and values separated by commas or line ends
// as the runtime's list input does, counting the lines so that a fault can
// name its line. What is being read is told by the caller (context).
class LineReader {
public:
    explicit LineReader(const std::string& bytes) {
        size_t start = 0;
        while (start < bytes.size()) {
            size_t end = bytes.find('\n', start);
            if (end == std::string::npos) end = bytes.size();
            std::string l = bytes.substr(start, end - start);
            if (!l.empty() && l.back() == '\r') l.pop_back();
            lines_.push_back(std::move(l));
            start = end + 1;
        }
    }
    std::string context;

    // The rest of the current line, or the next whole line; false at the end.
    bool line(std::string& out) {
        if (hasLine_ && pos_ < cur_.size()) {
            out = cur_.substr(pos_);
            hasLine_ = false;
            return true;
        }
        hasLine_ = false;
        if (next_ >= lines_.size()) return false;
        out = lines_[next_++];
        return true;
    }
    // The next whole line, which must be there.
    std::string needLine() {
        std::string l;
        if (!line(l)) cutShort();
        return l;
    }
    // One comma- or line-separated field; the file must not end first.
    std::string field() {
        if (hasLine_ && pos_ >= cur_.size()) {
            hasLine_ = false;
            return {};
        }
        if (!hasLine_) {
            if (next_ >= lines_.size()) cutShort();
            cur_ = lines_[next_++];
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
    // A number field. Every value read is a single: a number beyond its
    // range cannot be kept, and a field that is not a number is no value.
    double number() {
        const std::string t = field();
        if (!t.empty()) {
            const char c = t[0];
            if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' || c == '&'))
                throw Fault{"line " + std::to_string(next_) + " holds \"" + shown(t) + "\" where a number belongs" +
                            inContext()};
        }
        const double v = Val(t);
        if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) tooLarge(t);
        return v;
    }
    // A number kept as a 16-bit whole number.
    int int16(const std::string& text) {
        try {
            return toInt16(Val(text));
        } catch (const QorError&) {
            tooLarge(text);
        }
    }
    int int16() {
        const double v = number();
        try {
            return toInt16(v);
        } catch (const QorError&) {
            tooLarge(numText(v));
        }
    }

private:
    std::vector<std::string> lines_;
    size_t next_ = 0; // lines read so far, so the number of the current one
    std::string cur_;
    size_t pos_ = 0;
    bool hasLine_ = false;

    std::string inContext() const { return context.empty() ? std::string() : " (" + context + ")"; }
    static std::string shown(const std::string& t) { return t.size() > 40 ? t.substr(0, 40) + "..." : t; }
    [[noreturn]] void tooLarge(const std::string& t) const {
        throw Fault{"line " + std::to_string(next_) + " holds the number " + shown(t) +
                    ", beyond the range the program keeps" + inContext()};
    }
    [[noreturn]] void cutShort() const {
        if (lines_.empty()) throw Fault{"it is empty"};
        throw Fault{"it ends after line " + std::to_string(lines_.size()) + ", in the middle of " + context +
                    "; the file has been cut short"};
    }
};

// What the file holds, gathered whole before any register changes.
struct LastStateImage {
    std::array<std::string, 4> stamp;
    std::string project, date, countText;
    int count = 0;
    std::array<std::string, 23> kept;
    struct Calc {
        std::array<double, 6> limits{};
        int criterion = 0;
    };
    std::vector<Calc> calcs; // every "CALC=" block, the last one standing
    std::vector<std::string> heads;
    struct Supply {
        std::array<double, 17> points{};
        std::array<std::string, 2> names;
    };
    std::vector<Supply> supplies;
};

LastStateImage parseLastState(const std::string& bytes) {
    if (const size_t bad = lineOfBinaryByte(bytes))
        throw Fault{"line " + std::to_string(bad) + " holds binary data (a control character), so this is not the text "
                                                    "of a last-state file"};
    LastStateImage img;
    LineReader in(bytes);
    in.context = "the 27 lines at the top of the file";
    for (auto& f : img.stamp) f = in.field();
    img.project = in.needLine();
    img.date = in.needLine();
    img.countText = in.needLine();
    img.count = in.int16(img.countText);
    for (auto& k : img.kept) k = in.needLine();

    std::string l;
    while (in.line(l)) {
        if (startsNoCase(l, "CALC=")) {
            in.context = "the \"CALC=\" block";
            LastStateImage::Calc c;
            for (double& v : c.limits) v = in.number();
            c.criterion = in.int16();
            img.calcs.push_back(c);
        }
        if (startsNoCase(l, "HEAD")) {
            std::string rec = l;
            if (rec.size() >= 23 && rec[22] == '.') rec.insert(20, " ");
            rec = rec.size() > 5 ? rec.substr(5) : std::string();
            // A 401st or later record replaces record 400.
            if (int(img.heads.size()) < MaxHeadCodes) img.heads.push_back(rec);
            else img.heads.back() = rec;
        }
        if (startsNoCase(l, "PUMP")) {
            LastStateImage::Supply sup;
            sup.names[0] = l.size() > 5 ? l.substr(5) : std::string();
            in.context = "the water supply \"" + sup.names[0] + "\"";
            for (int k = 0; k <= 14; k += 2) sup.points[size_t(k)] = in.number();
            for (int k = 1; k <= 15; k += 2) sup.points[size_t(k)] = in.number();
            sup.points[16] = in.number();
            sup.names[1] = in.needLine();
            if (upperAscii(sup.names[0]) == "NONE") {
                sup.points[16] = 0;
                sup.names[1] = std::string(22, ' ');
            }
            // A 51st or later block replaces supply 50.
            if (int(img.supplies.size()) < MaxSupplies) img.supplies.push_back(sup);
            else img.supplies.back() = sup;
        }
    }
    // closedown ends every line it writes: a last line without its break
    // (a supply's name, say) was cut inside and would read as a wrong value.
    if (const size_t cut = unendedLastLine(bytes))
        throw Fault{"it ends inside line " + std::to_string(cut) + ", which has no line break; the file has been cut short"};
    return img;
}

void applyLastState(Session& s, const LastStateImage& img) {
    for (int i = 0; i < 4; ++i) s.sd[sdv::LastSessionStamp + i] = img.stamp[size_t(i)];
    s.sd[sdv::LastProjectFile] = img.project;
    s.sd[sdv::LastStateDate] = img.date;
    s.sd[sdv::PrintoutCountText] = img.countText;
    s.IntVars[iv::PrintoutCount] = img.count;
    for (int i = 0; i < 23; ++i) s.sd[sdv::LastStateLines + i] = img.kept[size_t(i)];
    if (!img.calcs.empty()) {
        const auto& c = img.calcs.back();
        const int slots[] = {fv::MinVelocity, fv::MaxVelocity, fv::MaxPressureDrop, fv::SizingMaxLossPerMetre,
                             fv::SizingMaxLoss, fv::SizingMinSize};
        for (size_t k = 0; k < 6; ++k) s.FloatVars[size_t(slots[k])] = c.limits[k];
        s.IntVars[iv::SizingCriterion] = c.criterion;
    }
    for (size_t h = 0; h < img.heads.size(); ++h) s.HeadCodeTable[h + 1] = img.heads[h];
    for (size_t m = 0; m < img.supplies.size(); ++m) {
        s.WaterSupplyPoints[m + 1] = img.supplies[m].points;
        s.WaterSupplyNames[m + 1] = img.supplies[m].names;
    }
    s.IntVars[iv::WaterSupplyCount] = int(img.supplies.size());
    s.IntVars[iv::HeadCodeCount] = int(img.heads.size());
}

void reportMissing(Session& s, const std::string& path, const std::string& logText) {
    msgBox(s, "Unable to find the QORLAST.TXT file QOR cannot continue \r\n" + path, MsgButtons::OK, MsgIcon::Critical,
           "Critical Error ");
    WriteErrorLog(s, logText + path, "", 0, nullptr);
}

// One message for a file that is there but cannot be used; the start-up
// defaults stand and closedown keeps a copy before it writes a new file.
void reportRefused(Session& s, const std::string& path, const std::string& fault) {
    msgBox(s,
           "The last-state file " + path + " cannot be used: " + fault + "." + s.NewLine +
               "QOR starts with its default settings. When QOR closes, the file is kept as " +
               ReturnFileName(path) + LastStateRefusedSuffix + " and a new one is written.",
           MsgButtons::OK, MsgIcon::Exclamation, "Last-State File Error");
    WriteErrorLog(s, "QORLAST refused for readin : " + path + " : " + fault, "", 0, nullptr);
}

// Reads the file at path and takes it apart: what is wrong with it, empty
// when it can be used (img then holds it). A missing file is not for this.
std::string fileFault(const std::string& path, LastStateImage& img) {
    std::string bytes;
    int error = 0;
    // A named pipe under its name is never waited on.
    switch (readRegularFile(path, bytes, MaxLastStateFileBytes, error)) {
    case FileRead::Ok: break;
    case FileRead::Missing: return {};
    case FileRead::TooLarge:
        return "it is larger than " + std::to_string(MaxLastStateFileBytes) +
               " bytes, far more than a last-state file holds";
    case FileRead::Folder: return "a folder stands under its name";
    case FileRead::Special: return "it is a device or a pipe, not a file";
    case FileRead::Failed: return std::string("it cannot be read (") + std::strerror(error) + ")";
    }
    try {
        img = parseLastState(bytes);
        return {};
    } catch (const Fault& f) {
        return f.what;
    }
}

} // namespace

std::string lastStateFilePath(const Session& s) {
    const std::string def = s.ProgramFolder + "/qorlast.txt";
    std::string p;
    try {
        p = GetIniSetting(s, "FileLocation", "qorlast", def);
    } catch (const std::exception&) {
        p = def; // qor.ini not written yet: the shipped place
    }
    return resolvePath(p);
}

void ReadInQORLast(Session& s) {
    if (s.VerboseErrLog) WriteErrorLog(s, "Readin QORLAST", "ReadInQORLast", 0, nullptr);
    const std::string path = lastStateFilePath(s);
    if (!FileExists(path)) {
        reportMissing(s, path, "QORLAST not found for readin : ");
        return;
    }
    LastStateImage img;
    if (const std::string fault = fileFault(path, img); !fault.empty()) {
        reportRefused(s, path, fault);
        return;
    }
    applyLastState(s, img);

    trapStep(s, "Startup", "ReadInQORLast", 1000, [&] {
        const int heads = s.IntVars[iv::HeadCodeCount];
        const std::string lib = s.ProgramFolder + "/Library/";
        if (!DirExists(lib)) MakeDir(s, lib);
        const std::string hcl = resolvePath(lib + "user.hcl");
        if (!FileExists(hcl)) {
            // Whole or not at all: a cut-short library would never be written again.
            std::string text;
            for (int i = 1; i <= heads; ++i) text += headCodeCut(s.HeadCodeTable[size_t(i)], HeadCodeLibraryWidth) + "\r\n";
            FileFailure f;
            if (!writeFileAtomically(&s.hosts.fileFault, hcl, text, f))
                throw QorError(f.code, "QOR", settings_io::writeFailureText("", f, hcl));
        }
    });
}

std::string readLastStateText(Session& s, const std::string& bytes) {
    try {
        applyLastState(s, parseLastState(bytes));
        return {};
    } catch (const Fault& f) {
        return f.what;
    }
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
    if (s.VerboseErrLog) WriteErrorLog(s, "WRITE QORLAST", "Closedown", 0, nullptr);
    if (s.IntVars[iv::LastStateWritten] == 1) return true;
    // The save question comes first and never depends on the last-state file.
    bool saved = true;
    trapStep(s, "Module3", "closedown", 4, [&] {
        if (saveRequest) saved = saveRequest();
    });
    if (!saved) return false;
    const std::string path = lastStateFilePath(s);
    if (!FileExists(path)) WriteErrorLog(s, "QORLAST not found for closedown : " + path, "", 0, nullptr);
    if (LastStateImage old; FileExists(path) && !fileFault(path, old).empty()) {
        // A file the start-up could not use is kept for whoever can mend it;
        // when no copy can be made it is not replaced either.
        const bool kept = trapStep(s, "Module3", "closedown", 5, [&] {
            std::filesystem::copy_file(path, path + LastStateRefusedSuffix,
                                       std::filesystem::copy_options::overwrite_existing);
        });
        if (!kept) {
            s.IntVars[iv::LastStateWritten] = 1; // said once: the later calls of this run say nothing
            return true;
        }
    }
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char time[8], date[16];
    std::strftime(time, sizeof time, "%H:%M", &tm);
    std::strftime(date, sizeof date, "%d/%m/%Y", &tm);
    s.sd[sdv::LastSessionStamp + 2] = time;
    trapStep(s, "Module3", "closedown", 6, [&] {
        FileFailure f;
        if (!writeFileAtomically(&s.hosts.fileFault, path, lastStateText(s, time, date), f))
            throw QorError(f.code, "QOR", settings_io::writeFailureText("", f, path));
    });
    // Written or reported: Exit, the close request and the unload all call
    // here, and a failed write is told once, not once for each.
    s.IntVars[iv::LastStateWritten] = 1;
    return true;
}

} // namespace qor
