#include "core/last_state.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <cfloat>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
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
#include "platform/text_encoding.h"

namespace qor {

namespace {

constexpr int MaxSupplies = 50;

bool startsNoCase(const std::string& line, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= line.size() || std::toupper(static_cast<unsigned char>(line[i])) != prefix[i]) return false;
    return true;
}

// What is wrong with the file, as the one message tells it.
struct Fault {
    std::string what;
};

// True when the value is wholly a number as the program writes them (a
// sign, digits with or without a point, an exponent), with nothing before,
// inside or after it. "inf", "0x7f" or "&H1F" are no numbers here, though a
// leading-number reading would give them a value; nor is "6  9", which that
// reading would join into 69.
bool isPlainNumber(const std::string& t) {
    size_t i = 0, digits = 0;
    auto isDigit = [&](size_t k) { return k < t.size() && t[k] >= '0' && t[k] <= '9'; };
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    for (; isDigit(i); ++i) ++digits;
    if (i < t.size() && t[i] == '.')
        for (++i; isDigit(i); ++i) ++digits;
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (!isDigit(i)) return false;
        while (isDigit(i)) ++i;
    }
    return i == t.size();
}

// The six limits of the "CALC=" block, in the order they are written.
constexpr const KeptRange* LimitRanges[6] = {&kept::MinVelocity,     &kept::MaxVelocity,  &kept::MaxPressureDrop,
                                             &kept::MaxLossPerMetre, &kept::MaxTotalLoss, &kept::MinPipeSize};

// A line whose first characters start a block after the 27 lines at the top.
bool startsBlock(const std::string& line) {
    return startsNoCase(line, "CALC=") || startsNoCase(line, "HEAD") || startsNoCase(line, "PUMP");
}

// closedown counts the supplies it writes in the fourth field of line 1
// ("4 supplies"): a file cut cleanly between two blocks reads like one that
// holds fewer, and only the count tells them apart. A file without it (the
// shipped one, one made by hand) is read without that check.
std::string supplyCountField(int n) { return std::to_string(n) + (n == 1 ? " supply" : " supplies"); }

std::optional<int> countedSupplies(const std::string& field) {
    const std::size_t blank = field.find(' ');
    if (blank == 0 || blank == std::string::npos || blank > 3) return std::nullopt;
    for (std::size_t i = 0; i < blank; ++i)
        if (field[i] < '0' || field[i] > '9') return std::nullopt;
    const int n = std::stoi(field.substr(0, blank));
    if (field.substr(blank + 1) != (n == 1 ? "supply" : "supplies")) return std::nullopt;
    return n;
}

// Reads the file line by line, counting the lines so that a fault can name
// its line. Every line of numbers holds a known count of comma-separated
// values: one more or fewer means a line was added, lost or joined, and every
// later value would be read into the wrong place. What is being read is told
// by the caller (context).
class LineReader {
public:
    LineReader(const std::string& bytes, std::size_t unended) : lines_(splitFileLines(bytes)), unended_(unended) {}
    std::string context;

    // The next whole line; false at the end.
    bool line(std::string& out) {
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
    // The next line, but only a look at it.
    const std::string* peek() const { return next_ < lines_.size() ? &lines_[next_] : nullptr; }
    // The next line as exactly count comma-separated fields (a blank line
    // holds none), trimmed.
    std::vector<std::string> fields(std::size_t count) { return fieldsOf(needLine(), count); }
    // The line read last as exactly count comma-separated fields.
    std::vector<std::string> fieldsOf(const std::string& l, std::size_t count) {
        std::vector<std::string> out;
        if (!Trim(l).empty()) {
            std::size_t from = 0;
            for (std::size_t comma; (comma = l.find(',', from)) != std::string::npos; from = comma + 1)
                out.push_back(Trim(l.substr(from, comma - from)));
            out.push_back(Trim(l.substr(from)));
        }
        if (out.size() != count) {
            // The file ends inside its block: cut short, not a line added.
            if (next_ == unended_ || next_ == lines_.size()) cutShort();
            outOfCount(out.size(), count, "a line has been added, lost or joined");
        }
        return out;
    }
    // A line of count numbers, each within its range. A field holds one
    // value: an empty one holds none and one with a blank inside (" 6  9")
    // two, a value fewer or more as surely as a comma fewer or more, and
    // never a 0 or a 69 to be taken.
    template <std::size_t N>
    std::array<double, N> numbers(const std::array<const KeptRange*, N>& ranges) {
        return numbersOf(needLine(), ranges);
    }
    template <std::size_t N>
    std::array<double, N> numbersOf(const std::string& l, const std::array<const KeptRange*, N>& ranges) {
        const std::vector<std::string> f = fieldsOf(l, N);
        std::array<std::vector<std::string>, N> values;
        std::size_t found = 0, odd = 0;
        for (std::size_t k = 0; k < N; ++k) {
            values[k] = wordsOf(f[k]);
            found += values[k].size();
            if (values[k].size() != 1 && odd == 0) odd = k + 1;
        }
        if (odd) {
            const std::size_t n = values[odd - 1].size();
            outOfCount(found, N, N == 1 ? std::string("a value has been added or lost there")
                                        : "its field " + std::to_string(odd) +
                                              (n == 0 ? std::string(" is empty") : " holds " + valueCount(n)));
        }
        std::array<double, N> out{};
        for (std::size_t k = 0; k < N; ++k) out[k] = inRange(values[k][0], *ranges[k]);
        return out;
    }
    double number(const KeptRange& r) { return numbers<1>({&r})[0]; }
    // A number kept as a 16-bit whole number: the next line, or l, the
    // line read last (the printout count, kept whole as text too).
    int int16(const KeptRange& r) { return int16Of(needLine(), r); }
    int int16Of(const std::string& l, const KeptRange& r) { return int(toInt16(numbersOf<1>(l, {&r})[0])); }
    // One value, a number within its range.
    double inRange(const std::string& t, const KeptRange& r) {
        if (!isPlainNumber(t))
            throw Fault{"line " + std::to_string(next_) + " holds \"" + shown(t) + "\" where a number belongs" +
                        inContext()};
        // Every value read is a single: a number beyond its range, or one
        // too small to be told from 0, cannot be kept.
        double v = 0;
        try {
            v = Val(t);
        } catch (const QorError&) {
            tooLarge(t);
        }
        const bool zeroWritten = t.find_first_of("123456789") >= t.find_first_of("eE");
        if (!std::isfinite(v) || std::fabs(v) > FLT_MAX || (v != 0 && std::fabs(v) < FLT_MIN) ||
            (v == 0 && !zeroWritten))
            tooLarge(t);
        return within(v, t, r);
    }
    [[noreturn]] void misplaced(const std::string& l, const std::string& where,
                                const char* cause = "a line has been added above it") const {
        throw Fault{"line " + std::to_string(next_) + (Trim(l).empty() ? std::string(" is empty") : " holds \"" + shown(l) + "\"") +
                    " " + where + "; " + cause};
    }
    // The number of the line read last (all of them at the end).
    std::size_t lineNumber() const { return next_; }

private:
    std::vector<std::string> lines_;
    std::size_t unended_;
    std::size_t next_ = 0; // lines read so far, so the number of the current one

    std::string inContext() const { return context.empty() ? std::string() : " (" + context + ")"; }
    static std::string shown(const std::string& t) { return t.size() > 40 ? t.substr(0, 40) + "..." : t; }
    // The values of a field: its words between blanks or tabs.
    static std::vector<std::string> wordsOf(const std::string& field) {
        std::vector<std::string> out;
        for (std::size_t at = 0; (at = field.find_first_not_of(" \t", at)) != std::string::npos;) {
            const std::size_t end = std::min(field.find_first_of(" \t", at), field.size());
            out.push_back(field.substr(at, end - at));
            at = end;
        }
        return out;
    }
    [[noreturn]] void outOfCount(std::size_t found, std::size_t count, const std::string& cause) const {
        throw Fault{"line " + std::to_string(next_) + " holds " + valueCount(found) + " where " +
                    std::to_string(count) + (count == 1 ? " belongs" : " belong") + inContext() + "; " + cause};
    }
    static std::string valueCount(std::size_t n) {
        return n == 0 ? std::string("no value") : n == 1 ? std::string("1 value") : std::to_string(n) + " values";
    }
    double within(double v, const std::string& t, const KeptRange& r) const {
        if (v < r.low || v > r.high)
            throw Fault{"line " + std::to_string(next_) + " holds the " + r.what + " " + shown(t) + ", outside " +
                        strNum(r.low) + " to " + strNum(r.high) + r.unit + inContext()};
        return v;
    }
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
        int line = 0; // its "CALC=" line
    };
    std::vector<Calc> calcs; // every "CALC=" block, the last one standing
    std::vector<std::string> heads;
    std::vector<Session::HeadLine> headLines; // every "HEAD" line as it stands
    struct Supply {
        std::array<double, 17> points{};
        std::array<std::string, 2> names;
        int line = 0; // its "PUMP=" line
    };
    std::vector<Supply> supplies;
};

LastStateImage parseLastState(const std::string& bytes) {
    const TextCheck text = checkText(bytes);
    if (const size_t bad = text.binaryLine)
        throw Fault{"line " + std::to_string(bad) + " holds binary data (a control character), so this is not the text "
                                                    "of a last-state file"};
    LastStateImage img;
    LineReader in(bytes, text.unendedLine);
    in.context = "the 27 lines at the top of the file";
    const std::vector<std::string> stamp = in.fields(img.stamp.size());
    std::copy(stamp.begin(), stamp.end(), img.stamp.begin());
    img.project = in.needLine();
    img.date = in.needLine();
    img.countText = in.needLine();
    // An empty count is 0, as it always read; anything else is one number.
    if (img.countText.find_first_not_of(" \t") != std::string::npos)
        img.count = in.int16Of(img.countText, kept::PrintoutCount);
    for (auto& k : img.kept) k = in.needLine();

    const std::optional<int> counted = countedSupplies(img.stamp[3]);

    std::string l;
    // closedown writes "CALC=" straight after the kept lines: anything else
    // there is a kept line pushed down by one added above it.
    if (const std::string* after = in.peek(); after && !startsBlock(*after)) {
        in.line(l);
        in.misplaced(l, "where \"CALC=\" belongs after the 23 kept lines");
    }
    // Blocks written by closedown follow one another: after a "CALC=" or a
    // supply block, a line that starts none is a block's line left over by
    // a line lost or added, and an empty one a line added, as anywhere else
    // in the file. Stray lines after a head-code record, which closedown
    // never writes, are skipped; but not a block's first line indented
    // there, which closedown would then write no more.
    std::string lastBlock;
    int blocks = 0;
    while (in.line(l)) {
        if (!startsBlock(l)) {
            if (lastBlock.empty()) {
                if (const std::size_t lead = l.find_first_not_of(" \t");
                    lead != std::string::npos && startsBlock(l.substr(lead)))
                    in.misplaced(l, "after a \"HEAD\" line, where a block's first line belongs with no blank before it",
                                 "the line has been indented");
                continue;
            }
            if (Trim(l).empty())
                in.misplaced(l, "after " + lastBlock + ", where the next block's first line or the end of the file belongs",
                             "a line has been added");
            if (startsBlock(LTrim(l)))
                in.misplaced(l, "after " + lastBlock + ", where a block's first line belongs with no blank before it",
                             "the line has been indented");
            in.misplaced(l, "after " + lastBlock + ", where the next block's first line belongs",
                         "a line has been lost or added above it");
        }
        lastBlock.clear();
        if (startsNoCase(l, "CALC=")) {
            in.context = "the \"CALC=\" block";
            LastStateImage::Calc c;
            c.line = int(in.lineNumber());
            for (size_t k = 0; k < c.limits.size(); ++k) c.limits[k] = in.number(*LimitRanges[k]);
            c.criterion = in.int16(kept::SizingCriterion);
            img.calcs.push_back(c);
            lastBlock = in.context;
        }
        if (startsNoCase(l, "HEAD")) {
            // A record is judged, and the library made, where the start
            // makes it (makeUserLibrary): a line it refuses is kept, not the
            // file refused, so that the next start can take it once mended.
            img.headLines.push_back({l, int(in.lineNumber())});
            const int code = std::min(int(img.heads.size()) + 1, MaxHeadCodeRecords);
            const std::string rec = headCodeOfHeadLine(l, code);
            // A 401st or later record replaces record 400.
            if (int(img.heads.size()) < MaxHeadCodeRecords) img.heads.push_back(rec);
            else img.heads.back() = rec;
        }
        if (startsNoCase(l, "PUMP")) {
            if (counted && ++blocks > *counted)
                throw Fault{"line " + std::to_string(in.lineNumber()) + " starts water supply " + std::to_string(blocks) +
                            " where line 1 counts " + supplyCountField(*counted) + "; a supply has been added"};
            LastStateImage::Supply sup;
            sup.line = int(in.lineNumber());
            sup.names[0] = l.size() > 5 ? l.substr(5) : std::string();
            in.context = "the water supply \"" + sup.names[0] + "\"";
            const std::array<const KeptRange*, 8> flows{&kept::Flow, &kept::Flow, &kept::Flow, &kept::Flow,
                                                        &kept::Flow, &kept::Flow, &kept::Flow, &kept::Flow};
            const std::array<const KeptRange*, 8> pressures{&kept::Pressure, &kept::Pressure, &kept::Pressure,
                                                            &kept::Pressure, &kept::Pressure, &kept::Pressure,
                                                            &kept::Pressure, &kept::Pressure};
            const auto q = in.numbers(flows);
            const auto p = in.numbers(pressures);
            for (size_t k = 0; k < 8; ++k) {
                sup.points[2 * k] = q[k];
                sup.points[2 * k + 1] = p[k];
            }
            sup.points[16] = in.number(kept::PumpAdjustment);
            sup.names[1] = in.needLine();
            // The next block's first line read as the project: this block's
            // project line was lost, and the next block with it.
            if (startsNoCase(sup.names[1], "PUMP=") || startsNoCase(sup.names[1], "CALC="))
                in.misplaced(sup.names[1], "where the project of the water supply \"" + sup.names[0] + "\" belongs",
                             "a line has been lost above it");
            // An empty project line with a stray line after it is a line
            // added after the adjustment: the project's path was pushed down.
            if (const std::string* after = in.peek();
                Trim(sup.names[1]).empty() && after && !Trim(*after).empty() && !startsBlock(*after)) {
                in.line(l);
                in.misplaced(l, "after the water supply \"" + sup.names[0] + "\", whose project line is empty");
            }
            if (upperAscii(sup.names[0]) == "NONE") {
                sup.points[16] = 0;
                sup.names[1] = std::string(22, ' ');
            }
            // A 51st or later block replaces supply 50.
            if (int(img.supplies.size()) < MaxSupplies) img.supplies.push_back(sup);
            else img.supplies.back() = sup;
            lastBlock = in.context;
        }
    }
    // closedown ends every line it writes: a last line without its break
    // (a supply's name, say) was cut inside and would read as a wrong value.
    if (const size_t cut = text.unendedLine)
        throw Fault{"it ends inside line " + std::to_string(cut) + ", which has no line break; the file has been cut short"};
    if (counted) {
        const std::string end = "it ends after line " + std::to_string(in.lineNumber());
        if (img.calcs.empty())
            throw Fault{in.lineNumber() == 27 ? end + ", where \"CALC=\" belongs; the file has been cut short"
                                              : "it holds no \"CALC=\" block after line 27; lines have been lost there"};
        if (blocks < *counted)
            throw Fault{end + " with " + std::to_string(blocks) + " of the " + supplyCountField(*counted) +
                        " line 1 counts; the file has been cut short"};
    }
    return img;
}

// The head-code records come cut to what a project keeps; the cuts of their
// references are returned, to be told.
HeadCodeReferenceCuts applyLastState(Session& s, const LastStateImage& img) {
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
    HeadCodeReferenceCuts cuts;
    for (size_t h = 0; h < img.heads.size(); ++h) s.HeadCodeTable[h + 1] = cuts.keep(img.heads[h], int(h) + 1);
    s.LastStateHeadLines = img.headLines;
    for (size_t m = 0; m < img.supplies.size(); ++m) {
        s.WaterSupplyPoints[m + 1] = img.supplies[m].points;
        s.WaterSupplyNames[m + 1] = img.supplies[m].names;
    }
    s.IntVars[iv::WaterSupplyCount] = int(img.supplies.size());
    s.IntVars[iv::HeadCodeCount] = int(img.heads.size());
    return cuts;
}

void reportMissing(Session& s, const std::string& path, const std::string& logText) {
    msgBox(s, "Unable to find the QORLAST.TXT file QOR cannot continue \r\n" + path, MsgButtons::OK, MsgIcon::Critical,
           "Critical Error ");
    WriteErrorLog(s, logText + path, "", 0, nullptr);
}

// What stands under the file's name and what is wrong with it: empty
// fault when it can be used (img then holds it).
struct FileState {
    bool there = false;    // something stands under the name
    bool aFile = false;    // and it is an ordinary file, which closedown may replace
    std::string fault;
};

// One message for a file that is there but cannot be used; the start-up
// defaults stand and closedown keeps a copy before it writes a new file
// (a folder or a device under the name is left as it is).
void reportRefused(Session& s, const std::string& path, const FileState& f) {
    msgBox(s,
           "The last-state file " + path + " cannot be used: " + f.fault + "." + s.NewLine +
               "QOR starts with its default settings. " +
               (f.aFile ? "When QOR closes, the file is kept as " + ReturnFileName(path) + LastStateRefusedSuffix +
                              " and a new one is written."
                        : std::string("Nothing is written there when QOR closes.")),
           MsgButtons::OK, MsgIcon::Exclamation, "Last-State File Error");
    WriteErrorLog(s, "QORLAST refused for readin : " + path + " : " + f.fault, "", 0, nullptr);
}

// Reads the file at path and takes it apart. Nothing of a start-up reader's
// errors escapes: whatever goes wrong is the file's fault, told in words.
FileState fileState(const std::string& path, LastStateImage& img, const FileFaultHook* fault) {
    FileState st;
    st.there = pathExistsAnyCase(path);
    if (!st.there) return st;
    try {
        std::string bytes;
        int error = injectedFault(fault, FileStep::Read, path, 0);
        // A named pipe under its name is never waited on.
        switch (error ? FileRead::Failed : readRegularFile(path, bytes, MaxLastStateFileBytes, error)) {
        case FileRead::Ok: break;
        case FileRead::Missing:
            // A link that leads nowhere: something is there, but no file.
            st.fault = "it is a link to a file that is not there";
            return st;
        case FileRead::TooLarge:
            st.aFile = true;
            st.fault = "it is larger than " + std::to_string(MaxLastStateFileBytes) +
                       " bytes, far more than a last-state file holds";
            return st;
        case FileRead::Folder: st.fault = "a folder stands under its name"; return st;
        case FileRead::Special: st.fault = "it is a device or a pipe, not a file"; return st;
        case FileRead::Failed:
            st.aFile = error != ELOOP;
            st.fault = error == ELOOP ? "it is a link that leads round in a loop, not a file"
                                      : std::string("it cannot be read (") + std::strerror(error) + ")";
            return st;
        }
        st.aFile = true;
        img = parseLastState(bytes);
    } catch (const Fault& f) {
        st.fault = f.what;
    } catch (const std::exception& e) {
        st.fault = std::string("it cannot be read (") + e.what() + ")";
    }
    return st;
}

} // namespace

std::string keptValueFault(const KeptRange& r, double value) {
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return "is beyond the range of numbers QOR keeps";
    const float single = float(value);
    if (single != 0 && std::fabs(single) < FLT_MIN) return "is too small to be told from 0";
    if (single < r.low || single > r.high)
        return "lies outside " + strNum(r.low) + " to " + strNum(r.high) + r.unit;
    return {};
}

double typedNumber(const std::string& typed) {
    try {
        return Val(typed);
    } catch (const QorError&) {
        // Only a number beyond any a double holds overflows.
        const size_t first = typed.find_first_not_of(" \t");
        return first != std::string::npos && typed[first] == '-' ? -HUGE_VAL : HUGE_VAL;
    }
}

double keptTypedValue(const KeptRange& r, const std::string& typed) {
    const double v = std::clamp(typedNumber(typed), r.low, r.high);
    return std::fabs(v) < FLT_MIN ? 0.0 : v;
}

std::string lastStateFilePath(const Session& s) {
    const std::string def = s.ProgramFolder + "/qorlast.txt";
    // Until qor.ini is written: the shipped place.
    return resolvePath(iniSettingOr(s, "FileLocation", "qorlast", def));
}

bool ReadInQORLast(Session& s) {
    if (s.VerboseErrLog) WriteErrorLog(s, "Readin QORLAST", "ReadInQORLast", 0, nullptr);
    const std::string path = lastStateFilePath(s);
    LastStateImage img;
    const FileState st = fileState(path, img, &s.hosts.fileFault);
    if (!st.there) {
        reportMissing(s, path, "QORLAST not found for readin : ");
        return false;
    }
    if (!st.fault.empty()) {
        reportRefused(s, path, st);
        return false;
    }
    // The references cut are told where the library is made of them.
    applyLastState(s, img);
    return true;
}

std::string lastStateFault(const std::string& bytes) {
    try {
        parseLastState(bytes);
        return {};
    } catch (const Fault& f) {
        return f.what;
    } catch (const std::exception& e) {
        return std::string("it cannot be read (") + e.what() + ")";
    }
}

std::string readLastStateText(Session& s, const std::string& bytes) {
    try {
        applyLastState(s, parseLastState(bytes));
        return {};
    } catch (const Fault& f) {
        return f.what;
    } catch (const std::exception& e) {
        return std::string("it cannot be read (") + e.what() + ")";
    }
}

namespace {
// A path with a line break would be read back as two lines: the file keeps
// no such path (its line stays empty), and closedown says so.
std::string pathLine(const std::string& path) { return holdsLineBreak(path) ? std::string() : path; }

std::vector<std::string> pathsNotKept(const Session& s) {
    std::vector<std::string> paths;
    auto note = [&](const std::string& p) {
        if (holdsLineBreak(p) && std::find(paths.begin(), paths.end(), p) == paths.end()) paths.push_back(p);
    };
    note(s.sd[sdv::LastProjectFile]);
    const int n = std::clamp(s.IntVars[iv::WaterSupplyCount], 0, MaxSupplies);
    for (int sup = 1; sup <= n; ++sup) note(s.WaterSupplyNames[size_t(sup)][1]);
    return paths;
}
} // namespace

std::string lastStateText(const Session& s, const std::string& time, const std::string& date) {
    std::ostringstream o;
    const char* nl = "\r\n";
    const int n = std::clamp(s.IntVars[iv::WaterSupplyCount], 0, MaxSupplies);
    o << s.sd[sdv::LastSessionStamp] << ',' << s.sd[sdv::LastSessionStamp + 1] << ',' << time << ','
      << supplyCountField(n) << nl;
    o << pathLine(s.sd[sdv::LastProjectFile]) << nl;
    o << date << nl;
    o << s.IntVars[iv::PrintoutCount] << nl;
    for (int i = 0; i < 23; ++i) o << Trim(s.sd[sdv::LastStateLines + i]) << nl;
    o << "CALC=" << nl;
    for (int slot : {fv::MinVelocity, fv::MaxVelocity, fv::MaxPressureDrop, fv::SizingMaxLossPerMetre,
                     fv::SizingMaxLoss, fv::SizingMinSize})
        o << numText(s.FloatVars[size_t(slot)]) << ' ' << nl;
    o << numText(static_cast<long long>(s.IntVars[iv::SizingCriterion])) << ' ' << nl;
    for (int sup = 1; sup <= n; ++sup) {
        const auto& pts = s.WaterSupplyPoints[size_t(sup)];
        const auto& names = s.WaterSupplyNames[size_t(sup)];
        o << "PUMP=" << names[0] << nl;
        for (int k = 0; k <= 14; k += 2) o << fmtNum(pts[size_t(k)], 7, 0) << (k < 14 ? "," : "");
        o << nl;
        for (int k = 1; k <= 15; k += 2) o << fmtNum(pts[size_t(k)], 7, 3) << (k < 15 ? "," : "");
        o << nl;
        o << fmtNum(pts[16], 7, 3) << nl;
        o << pathLine(names[1]) << nl;
    }
    // Written back as they stood while no library has been made from them
    // (the file would otherwise hold none after one run): a line the start
    // refused is mended here, and none is lost.
    for (const Session::HeadLine& h : s.LastStateHeadLines) o << h.text << nl;
    return o.str();
}

namespace {
// A figure read back is the one held where they differ by no more than the
// file's rounding: half a step of its last place, and the rounding of the
// single or double it is kept as. Nothing is the same as a number that is
// none, nor as one beyond every number.
bool readsAsHeld(double read, double held, double halfStep, double epsilon) {
    return std::isfinite(held) && std::fabs(read - held) <= halfStep + 2 * std::fabs(held) * epsilon;
}

// The limits are written with 15 significant digits (numText).
bool limitReadsAsHeld(double read, double held) {
    const double halfStep = held == 0 ? 0 : 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(held))) - 14);
    return readsAsHeld(read, held, halfStep, DBL_EPSILON);
}

// A supply's curve point, or its pump adjustment (index 16), in the
// columns fmtNum writes it in: flows whole, the rest to three places, as
// singles.
bool supplyPointReadsAsHeld(std::size_t k, double read, double held) {
    return readsAsHeld(read, held, k < 16 && k % 2 == 0 ? 0.5 : 0.0005, FLT_EPSILON);
}

std::string figure(double v, const char* unit) { return strNum(v) + unit; }
} // namespace

std::string lastStateNotReadBack(const Session& s, const std::string& text) {
    LastStateImage img;
    try {
        img = parseLastState(text);
    } catch (const Fault& f) {
        return f.what;
    } catch (const std::exception& e) {
        return std::string("it cannot be read (") + e.what() + ")";
    }
    // The time on line 1 and the date on line 3 are closedown's own, from
    // the clock: nothing of the session is there to read them against.
    for (int k = 0; k < 2; ++k)
        if (img.stamp[size_t(k)] != s.sd[sdv::LastSessionStamp + k])
            return "its line 1 would hold \"" + utf8FromText(img.stamp[size_t(k)]) + "\" in its field " +
                   std::to_string(k + 1) + " where QOR holds \"" + utf8FromText(s.sd[sdv::LastSessionStamp + k]) + "\"";
    // A path with a line break is left out on purpose, and said on its own.
    if (const std::string project = pathLine(s.sd[sdv::LastProjectFile]); img.project != project)
        return "its line 2 would read the last project as \"" + utf8FromText(img.project) + "\" where QOR keeps \"" +
               utf8FromText(project) + "\"";
    if (img.count != s.IntVars[iv::PrintoutCount])
        return "its line 4 would read the printout count " + std::to_string(img.count) + " where QOR holds " +
               std::to_string(s.IntVars[iv::PrintoutCount]);
    for (int i = 0; i < 23; ++i)
        if (img.kept[size_t(i)] != Trim(s.sd[sdv::LastStateLines + i]))
            return "its line " + std::to_string(5 + i) + " would read \"" + utf8FromText(img.kept[size_t(i)]) +
                   "\" where QOR keeps \"" + utf8FromText(s.sd[sdv::LastStateLines + i]) + "\"";
    // The start takes the last "CALC=" block of the file.
    if (img.calcs.empty()) return "it would hold no \"CALC=\" block where QOR holds its limits";
    const LastStateImage::Calc& calc = img.calcs.back();
    const int limitSlots[] = {fv::MinVelocity, fv::MaxVelocity, fv::MaxPressureDrop, fv::SizingMaxLossPerMetre,
                              fv::SizingMaxLoss, fv::SizingMinSize};
    for (size_t k = 0; k < 6; ++k) {
        const double held = s.FloatVars[size_t(limitSlots[k])];
        if (!limitReadsAsHeld(calc.limits[k], held))
            return "its line " + std::to_string(calc.line + 1 + int(k)) + " would read the " + LimitRanges[k]->what +
                   " as " + figure(calc.limits[k], LimitRanges[k]->unit) + " where QOR holds " +
                   figure(held, LimitRanges[k]->unit);
    }
    if (calc.criterion != s.IntVars[iv::SizingCriterion])
        return "its line " + std::to_string(calc.line + 7) + " would read the sizing criterion as " +
               std::to_string(calc.criterion) + " where QOR holds " + std::to_string(s.IntVars[iv::SizingCriterion]);
    const int n = std::clamp(s.IntVars[iv::WaterSupplyCount], 0, MaxSupplies);
    if (int(img.supplies.size()) != n)
        return "it would hold " + std::to_string(img.supplies.size()) +
               (img.supplies.size() == 1 ? " water supply" : " water supplies") + " where QOR holds " +
               std::to_string(n);
    if (img.stamp[3] != supplyCountField(n))
        return "its line 1 would hold \"" + utf8FromText(img.stamp[3]) + "\" in its field 4 where QOR counts \"" +
               supplyCountField(n) + "\"";
    for (int sup = 1; sup <= n; ++sup) {
        const LastStateImage::Supply& read = img.supplies[size_t(sup - 1)];
        const auto& names = s.WaterSupplyNames[size_t(sup)];
        const auto& points = s.WaterSupplyPoints[size_t(sup)];
        if (read.names[0] != names[0])
            return "water supply " + std::to_string(sup) + " would be read as \"" + utf8FromText(read.names[0]) +
                   "\", not \"" + utf8FromText(names[0]) + "\"";
        const std::string of = " of the water supply \"" + utf8FromText(names[0]) + "\"";
        for (size_t k = 0; k < 16; ++k) {
            const KeptRange& r = k % 2 == 0 ? kept::Flow : kept::Pressure;
            if (!supplyPointReadsAsHeld(k, read.points[k], points[k]))
                return "its line " + std::to_string(read.line + 1 + int(k % 2)) + " would read the " + r.what +
                       " of point " + std::to_string(k / 2 + 1) + of + " as " + figure(read.points[k], r.unit) +
                       " where QOR holds " + figure(points[k], r.unit);
        }
        // A supply named none has neither: the start reads them blank.
        if (upperAscii(names[0]) == "NONE") continue;
        if (!supplyPointReadsAsHeld(16, read.points[16], points[16]))
            return "its line " + std::to_string(read.line + 3) + " would read the pump adjustment" + of + " as " +
                   figure(read.points[16], kept::PumpAdjustment.unit) + " where QOR holds " +
                   figure(points[16], kept::PumpAdjustment.unit);
        if (const std::string project = pathLine(names[1]); read.names[1] != project)
            return "its line " + std::to_string(read.line + 4) + " would read the project" + of + " as \"" +
                   utf8FromText(read.names[1]) + "\" where QOR keeps \"" + utf8FromText(project) + "\"";
    }
    if (img.headLines.size() != s.LastStateHeadLines.size())
        return "it would hold " + std::to_string(img.headLines.size()) +
               (img.headLines.size() == 1 ? " \"HEAD\" line" : " \"HEAD\" lines") + " where QOR keeps " +
               std::to_string(s.LastStateHeadLines.size());
    for (std::size_t h = 0; h < img.headLines.size(); ++h)
        if (img.headLines[h].text != s.LastStateHeadLines[h].text)
            return "its line " + std::to_string(img.headLines[h].lineNo) + " would read \"" +
                   headCodeQuoted(img.headLines[h].text) + "\" where QOR keeps the \"HEAD\" line \"" +
                   headCodeQuoted(s.LastStateHeadLines[h].text) + "\"";
    return {};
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
    LastStateImage old;
    const FileState st = fileState(path, old, &s.hosts.fileFault);
    if (!st.there) WriteErrorLog(s, "QORLAST not found for closedown : " + path, "", 0, nullptr);
    if (st.there && !st.aFile) {
        // A folder, a device or a broken link: nothing to replace, as the
        // start-up said; written is what this run will ever do here.
        WriteErrorLog(s, "QORLAST not written at closedown : " + path + " : " + st.fault, "", 0, nullptr);
        s.IntVars[iv::LastStateWritten] = 1;
        return true;
    }
    if (st.there && !st.fault.empty()) {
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
    if (const std::vector<std::string> dropped = pathsNotKept(s); !dropped.empty()) {
        std::string list;
        for (const std::string& p : dropped) list += s.NewLine + lineBreaksShown(p);
        msgBox(s,
               "The last-state file keeps one path a line, so it cannot keep a path that holds a line break (shown "
               "as \xE2\x8F\x8E). These are not kept for the next start:" +
                   s.NewLine + list + s.NewLine + s.NewLine + "File: " + path,
               MsgButtons::OK, MsgIcon::Information, "Last-state file");
    }
    trapStep(s, "Module3", "closedown", 6, [&] {
        // What the next start would refuse, or read otherwise, is not
        // written: the file there stays, and the next start reads it.
        const std::string text = lastStateText(s, time, date);
        if (const std::string no = lastStateNotReadBack(s, text); !no.empty()) {
            msgBox(s,
                   "The last-state file " + toNativePath(path) +
                       " is not written, as the next start would not read it as written: " + no +
                       ". The settings of this session are not kept; the file stays as it was.",
                   MsgButtons::OK, MsgIcon::Exclamation, "Last-state file");
            return;
        }
        FileFailure f;
        if (!writeFileAtomically(&s.hosts.fileFault, path, text, f))
            throw QorError(f.code, "QOR", settings_io::writeFailureText("", f, path));
    });
    // Written or reported: Exit, the close request and the unload all call
    // here, and a failed write is told once, not once for each.
    s.IntVars[iv::LastStateWritten] = 1;
    return true;
}

} // namespace qor
