// Pipe data file reader and writer. The reader takes the values in file
// order (a comma or a line end ends each value), warns about every doubtful
// value through the warning dialog and falls back to the program folder and
// then to STD_PIPE.PDT when a file cannot be read. It fills a working copy of
// the tables and keeps it only when the read ran to its end, so a cancelled
// or failed read never leaves half-new tables behind old counts.
#include "projectfiles/pipe_data.h"
#include "platform/text.h"
#include "projectfiles/file_errors.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/app_services.h"
#include "core/error_log.h"
#include "core/file_helpers.h"
#include "platform/errors.h"
#include "core/format.h"
#include "core/session.h"
#include "platform/numbers.h"
#include "platform/file_read.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"
#include "platform/uihost.h"

namespace qor {

namespace {

const char* const StdPipeFile = "STD_PIPE.PDT";
// A pipe data file is a few kilobytes; anything this large is not one.
constexpr std::uintmax_t MaxPdtFileBytes = 16u * 1024u * 1024u;

// A file that cannot be read; why tells the user what is wrong with a file
// that is there (empty for a missing one).
struct ReadFailure {
    std::string why;
};
struct Cancelled {};

// No name or reference of a pipe data file comes near this; a longer text
// value is a damaged file (text run into a line), not a name.
constexpr std::size_t MaxPdtTextChars = 255;

// Values in file order: a comma or a line end ends a value; blanks around a
// value are not part of it; empty lines between records are skipped. The
// line of each value is counted, so that a value that fails the read is
// named by its line.
class ValueReader {
public:
    explicit ValueReader(const std::string& data) : lines_(splitFileLines(data)) {}

    std::string text() {
        std::string v;
        if (!next(at_, v))
            throw ReadFailure{"The file ends on line " + std::to_string(at_.valueLine) +
                              " before all its values are read: it has been cut short."};
        if (v.size() > MaxPdtTextChars)
            throw ReadFailure{"Line " + std::to_string(at_.valueLine) + " holds a value of " + std::to_string(v.size()) +
                              " characters, far more than any value of a pipe data file."};
        return v;
    }

    // The counts of line 2 decide where every later value is read: a file
    // that holds fewer values than they call for, or more that are not empty,
    // would have its values read in the wrong places (a flood of warnings, or
    // none and another type's figures). It fails the read before any warning.
    void checkValuesLeft(long long wanted, const std::string& counts) const {
        Cursor c = at_;
        std::string v;
        long long found = 0;
        std::size_t lastLine = at_.valueLine;
        while (next(c, v)) {
            if (found == wanted) {
                if (v.empty()) continue; // a trailing comma or blank values
                throw ReadFailure{"Line " + std::to_string(c.valueLine) + " holds values beyond the " +
                                  std::to_string(wanted) + " that " + counts +
                                  " call for: the counts and the rest of the file are out of step."};
            }
            ++found;
            lastLine = c.valueLine;
        }
        if (found < wanted)
            throw ReadFailure{"The file ends on line " + std::to_string(lastLine) +
                              " before all its values are read: " + counts + " call for " + std::to_string(wanted) +
                              " values after line 2, and it holds " + std::to_string(found) +
                              ". The counts are wrong or the file has been cut short."};
    }

    // A value that must be a number: a text that is none fails the read,
    // named, rather than being taken as 0.
    double number(const char* what) { return numberOf(text(), what); }

    // An equivalent length, a number as above ("NaN", "inf", "0x10", an
    // empty value or "1 2" was taken as 0 or 12 without a word). A 0 written
    // with a minus sign, as the writer writes a small negative length, keeps
    // its sign, so that it is warned of as a length below 0.
    double length(const char* what) {
        const std::string t = text();
        const double v = numberOf(t, what);
        return v == 0 && t[0] == '-' ? -0.0 : v;
    }

    // The tables hold singles: a number beyond their range cannot be kept
    // (nor written back) and fails the read, like a 16-bit field out of range.
    double real() { return checkedReal(text()); }
    int int16() { return int16(real()); }
    int int16(double v) const {
        try {
            return toInt16(v);
        } catch (const QorError&) {
            outOfRange(numText(v));
        }
    }
    // A count, size or bore: 0 is the file's mark for none, below 0 there is
    // nothing it could mean.
    double notNegative(double v, const char* what) const {
        if (v < 0)
            throw ReadFailure{"Line " + std::to_string(at_.valueLine) + " holds the " + what + " " + Trim(numText(v)) +
                              ", which cannot be below 0."};
        return v;
    }

private:
    struct Cursor {
        std::size_t line = 0, pos = 0;
        bool atLineStart = true;
        std::size_t valueLine = 1;
    };
    std::vector<std::string> lines_;
    Cursor at_;

    // The value at the cursor, moving it on; false at the end of the file.
    bool next(Cursor& c, std::string& v) const {
        for (;;) {
            if (c.line >= lines_.size()) return false;
            const std::string& l = lines_[c.line];
            while (c.pos < l.size() && (l[c.pos] == ' ' || l[c.pos] == '\t')) ++c.pos;
            if (!c.atLineStart || c.pos < l.size()) break;
            ++c.line;
            c.pos = 0;
        }
        c.valueLine = c.line + 1;
        const std::string& l = lines_[c.line];
        const std::size_t end = std::min(l.find(',', c.pos), l.size());
        v = l.substr(c.pos, end - c.pos);
        while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.pop_back();
        if (end < l.size()) {
            c.pos = end + 1;
            c.atLineStart = false;
        } else {
            ++c.line;
            c.pos = 0;
            c.atLineStart = true;
        }
        return true;
    }

    double numberOf(const std::string& t, const char* what) const {
        if (!isWholeNumber(t)) {
            const std::string shown = t.size() > 40 ? t.substr(0, 40) + "..." : t;
            throw ReadFailure{"Line " + std::to_string(at_.valueLine) + " holds the " + what + " \"" + shown +
                              "\", which is not a number."};
        }
        return checkedReal(t);
    }

    double checkedReal(const std::string& t) const {
        double v = 0;
        try {
            v = Val(t);
        } catch (const QorError&) {
            outOfRange(t); // beyond any double: named like one beyond a single
        }
        if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) outOfRange(t);
        return v;
    }

    [[noreturn]] void outOfRange(std::string value) const {
        if (value.size() > 40) value = value.substr(0, 40) + "...";
        throw ReadFailure{"Line " + std::to_string(at_.valueLine) + " holds the number " + Trim(value) +
                          ", beyond the range of the pipe data tables."};
    }
};

bool contains(const std::string& hay, const char* needle) { return hay.find(needle) != std::string::npos; }

// Numbers joined into warning texts: the runtime's single-precision Str.
std::string num(double v) { return numTextSingle(static_cast<float>(v)); }
std::string num(int v) { return numText(static_cast<long long>(v)); }

// An equivalent length outside 0 to 200; "-0" is below 0 as written, and
// so it is told.
bool belowZeroOrAbove200(double length) { return std::signbit(length) || length > 200; }
std::string lengthNum(double length) { return length == 0 && std::signbit(length) ? std::string("-0") : num(length); }

// A name from a project line must stay a plain file name in its folder.
bool isPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

[[noreturn]] void tooLarge() {
    throw ReadFailure{"It is larger than " + std::to_string(MaxPdtFileBytes) +
                      " bytes, far more than a pipe data file holds."};
}

// Read and refused as every reader of our text files does.
void checkWholeText(const std::string& bytes) {
    const TextCheck check = checkText(bytes);
    if (check.binaryLine)
        throw ReadFailure{"Line " + std::to_string(check.binaryLine) +
                          " holds binary data (a control character), not text."};
    if (check.unendedLine)
        throw ReadFailure{"The file ends inside its line " + std::to_string(check.unendedLine) +
                          ", which has no line break: it has been cut short."};
}

std::string readWholeFile(const std::string& path) {
    if (!isFileAnyCase(path)) throw ReadFailure{};
    std::string bytes;
    int error = 0;
    switch (readRegularFile(resolvePath(path), bytes, MaxPdtFileBytes, error)) {
    case FileRead::Ok: break;
    case FileRead::TooLarge: tooLarge();
    default: throw ReadFailure{};
    }
    checkWholeText(bytes);
    return bytes;
}

// Reads into working tables. A live read warns through the session's
// warning dialog and sets what the read leaves in its registers; a read
// that only tests a text (live is null) changes nothing of the session and
// warns of nothing, so that it meets exactly the refusals a live read meets.
class Reader {
public:
    Reader(const Session& s, PipeDataTables& w, Session* live) : s_(s), w_(w), live_(live) {}

    // Reads one file into the working tables. Throws ReadFailure; a Cancel
    // ends the read early and is recorded in WarningReply.
    void read(const std::string& path) { readText(readWholeFile(path)); }

    // The same over the bytes of a file.
    void readText(const std::string& bytes) {
        ValueReader in(bytes);
        try {
            readAll(in);
        } catch (const Cancelled&) {
        } catch (const ReadFailure&) {
            throw;
        } catch (const std::exception& e) {
            throw ReadFailure{errorDescription(e) + "."};
        }
    }

    int types() const { return T_; }
    int sizes() const { return S_; }
    int valves() const { return V_; }

private:
    const Session& s_;
    PipeDataTables& w_;
    Session* live_;
    int T_ = 0, S_ = 0, V_ = 0;

    void warn(const std::string& location, const std::string& problem, const std::string& reason,
              std::string correction = std::string()) {
        if (!live_) return;
        Session& s = *live_;
        s.IntVars[iv::PdtWarningCount] += 1;
        ui(s).yield();
        s.sd[sdv::WarningNumber] =
            LTrim(num(s.IntVars[iv::PdtWarningCount]) + " in Pipe / Fittings Data File " +
                        s.sd[sdv::PipeDataFileName]);
        if (correction.empty()) correction = "Refer to listing of file or the user manual";
        s.sd[sdv::WarningLocation] = location;
        s.sd[sdv::WarningProblem] = problem;
        s.sd[sdv::WarningReason] = reason;
        s.sd[sdv::WarningCorrection] = correction;
        if (s.hosts.warningDialog) s.hosts.warningDialog(s);
        if (s.IntVars[iv::WarningReply] > 1) throw Cancelled{};
    }

    std::string typeLocation(int t) const {
        return "Pipe type" + num(t) + " of" + num(T_) + " = " + w_.PipeTypeNames[t][1];
    }
    std::string valveLocation(int v, int column) const {
        const char* kind = column == 0 ? "Valve type" : "Valve or Fitting type";
        return kind + num(v) + " of" + num(V_) + " = " + w_.FittingNames[v][column];
    }

    static int readCount(ValueReader& in, const char* what) {
        const int n = int(in.notNegative(in.int16(in.number(what)), what));
        // A count of 0 would leave the tables without rows: it is taken as 1.
        return n < 1 ? 1 : n;
    }

    void readAll(ValueReader& in) {
        in.text();
        in.text();
        T_ = readCount(in, "pipe-type count");
        S_ = readCount(in, "pipe-size count");
        V_ = readCount(in, "valve-type count");
        const int T = std::min(T_, MaxPdtPipeTypes), S = std::min(S_, MaxPdtSizes),
                  V = std::min(V_, MaxPdtValveTypes);
        std::string counts = "the counts of line 2 (pipe types " + std::to_string(T_) + ", sizes " +
                             std::to_string(S_) + ", valve types " + std::to_string(V_);
        if (T != T_ || S != S_ || V != V_)
            counts += "; read as " + std::to_string(T) + ", " + std::to_string(S) + " and " + std::to_string(V);
        counts += ")";
        // Type records, three size lines, bores, valve names, metres and feet.
        in.checkValuesLeft(7LL * T + 3LL * S + 1LL * T * S + 2LL * V + 2LL * V * S, counts);
        if (T_ > MaxPdtPipeTypes || S_ > MaxPdtSizes || V_ > MaxPdtValveTypes) {
            const std::string nl = s_.NewLine;
            warn("First line of file is incorrect", "[Error 20] It should have 3 numbers separated by commas",
                 "The numbers read were:" + nl + "1. Pipe types =" + num(T_) + " (at most 50)" + nl +
                     "2. Pipe sizes =" + num(S_) + " (at most 30)" + nl + "3. Valve types =" + num(V_) +
                     " (at most 20)");
        }
        T_ = std::min(T_, MaxPdtPipeTypes);
        S_ = std::min(S_, MaxPdtSizes);
        V_ = std::min(V_, MaxPdtValveTypes);

        for (int t = 1; t <= T_; ++t) readTypeRecord(in, t);

        for (int k = 1; k <= 3; ++k) {
            for (int i = 1; i <= S_; ++i) w_.NominalSizes[i][k - 1] = int(in.notNegative(in.int16(), "nominal size"));
            for (int i = 2; i <= S_; ++i) {
                const int now = w_.NominalSizes[i][k - 1], before = w_.NominalSizes[i - 1][k - 1];
                if (now < before && now > 0)
                    warn("Nominal pipe sizes line number" + num(k) + " of 3",
                         "[Error 26] The size of" + num(now) + " is smaller than the previous" + " size of" +
                             num(before) + " mm",
                         "The list must be in ascending order to match the table of equivalent lengths further"
                         " in this data file.");
            }
        }

        const bool noBoreCheck = upperAscii(s_.ProjectLines[hl::Comments]).find("-EP") != std::string::npos;
        w_.PdtOptionFlag = noBoreCheck;
        if (live_) live_->pipeData.PdtOptionFlag = noBoreCheck;

        for (int t = 1; t <= T_; ++t) {
            for (int i = 1; i <= S_; ++i) {
                const double bore = in.notNegative(in.real(), "bore");
                w_.BoreTable[t][i] = bore;
                const int n = w_.nominalSizeOf(t, i);
                const double low = static_cast<float>(0.7 * n), high = static_cast<float>(1.3 * n);
                if (bore > 0 && (bore < low || bore > high) && !noBoreCheck)
                    warn(typeLocation(t), "[Error 27] Actual internal diameter (or bore) =" + num(bore) + " mm",
                         "This does not appear to match the corresponding nominal diameter of" + num(n) + " mm",
                         "Perhaps mistyped or in the wrong position in the line but this value will be used in"
                         " the calculations for your current project if not changed.");
            }
        }

        for (int v = 1; v <= V_; ++v) {
            w_.FittingNames[v][0] = in.text();
            w_.FittingNames[v][1] = in.text();
            if (w_.FittingNames[v][0].size() != 2)
                warn(valveLocation(v, 0),
                     "[Error 28] This should be 2 characters long to fit the column on the printout",
                     "But the above reference can be retained if necessary.");
        }

        for (int v = 1; v <= V_; ++v) {
            for (int i = 1; i <= S_; ++i) {
                const double m = in.length("equivalent length in metres");
                w_.EqLengthTable[eql::Metres][v][i] = m;
                w_.EqLengthTable[eql::Used][v][i] = m;
                if (belowZeroOrAbove200(m))
                    warn(valveLocation(v, 1),
                         "[Error 29] Equivalent length =" + lengthNum(m) + " m for" + num(w_.NominalSizes[i][0]) +
                             " mm" + " in the LPC Rules",
                         "It should be in the range of 0 to 200 m but this value will be used in the"
                         " calculations if not changed.");
            }
        }

        const int nfpa = s_.IntVars[iv::PipeDataNfpaType];
        const bool feetRules = nfpa == 2 || nfpa == 3;
        try {
            for (int v = 1; v <= V_; ++v) {
                for (int i = 1; i <= S_; ++i) {
                    const double ft = in.length("equivalent length in feet");
                    w_.EqLengthTable[eql::Feet][v][i] = ft;
                    if (belowZeroOrAbove200(ft))
                        warn(valveLocation(v, 1),
                             "[Error 29] Equivalent length =" + lengthNum(ft) + " ft for" + num(w_.NominalSizes[i][0]) +
                                 " mm" + " in the NFPA / FM Rules",
                             "It should be in the range of 0 to 200 ft but this value will be used in the"
                             " calculations if not changed.");
                    if (feetRules) w_.EqLengthTable[eql::Used][v][i] = static_cast<float>(ft * 0.3048);
                }
            }
        } catch (const Cancelled&) {
            // A Cancel in the feet block still applies the material rules.
        }
        if (feetRules && live_) applyMaterialRules(*live_, nfpa);
    }

    void readTypeRecord(ValueReader& in, int t) {
        auto& m = w_.PipeMaterialTable[t];
        const double seq = in.real();
        m[pmt::HazenC] = in.real();
        m[pmt::CFactor] = in.real();
        m[pmt::Roughness] = in.real();
        m[pmt::SizeLine] = in.real();
        w_.PipeTypeNames[t][0] = in.text();
        w_.PipeTypeNames[t][1] = in.text();

        if (seq != t)
            warn(typeLocation(t),
                 "[Error 21] Sequence number is" + num(seq) + " and not the correct number of" + num(t),
                 "Perhaps mistyped or one or more commas missed out in a previous line or this line is just in"
                 " the wrong place.");
        if (m[pmt::HazenC] < 90 || m[pmt::HazenC] > 150)
            warn(typeLocation(t), "[Error 22] Hazen Williams 'C' factor is" + num(m[pmt::HazenC]),
                 "This number is usually in the range of 90 to 150 but the entered value will be used in the"
                 " calculations if this pipe type is given in your current project.");
        if (m[pmt::CFactor] < 0.4 || m[pmt::CFactor] > 1.6) {
            const std::string nl = s_.NewLine;
            warn(typeLocation(t),
                 "[Error 23] Correction factor for Hazen Williams 'C' factor of" + num(m[pmt::HazenC]) + " is" +
                     num(m[pmt::CFactor]),
                 "This number is usually in the range of 0.7 to 1.5 but the entered value will be used in the"
                 " calculations if this pipe type is given in your current project.",
                 "The LPC Rules specify the following correction factors :-" + nl + nl +
                     " HW 'C' = 100 Factor = 0.714  HW 'C' = 110 Factor = 0.850" + nl +
                     " HW 'C' = 120 Factor = 1.000  HW 'C' = 130 Factor = 1.160" + nl +
                     " HW 'C' = 140 Factor = 1.330  HW 'C' = 150 Factor = 1.490" + nl);
        }
        if (m[pmt::Roughness] < 0.0001 || m[pmt::Roughness] > 0.99) {
            try {
                warn(typeLocation(t), "[Error 24] Roughness =" + fmtNum(m[pmt::Roughness], 9, 5) + " mm",
                     "It must be in the range of 0.0001 to 0.99 mm",
                     "It has been changed to 0.046 to permit you to proceed.");
            } catch (const Cancelled&) {
                m[pmt::Roughness] = 0.046;
                throw;
            }
            m[pmt::Roughness] = 0.046;
        }
        if (m[pmt::SizeLine] < 1 || m[pmt::SizeLine] > 3) {
            try {
                warn(typeLocation(t), "[Error 24] Nominal sizes line =" + num(m[pmt::SizeLine]),
                     "It must be 1, 2 or 3 to suit the corresponding list of nominal pipe sizes to match the"
                     " actual internal pipe diameters for this pipe type. ",
                     "It has been changed to 1 to permit you to proceed.");
            } catch (const Cancelled&) {
                m[pmt::SizeLine] = 1;
                throw;
            }
            m[pmt::SizeLine] = 1;
        }
        const size_t abbr = w_.PipeTypeNames[t][0].size();
        if (abbr < 2 || abbr > 3)
            warn(typeLocation(t), "[Error 25] The abbreviated reference is " + w_.PipeTypeNames[t][0],
                 " It can only be 2 or 3 characters long to fit the column on the printout but the above ref"
                 " can be retained as required.");
    }

    void applyMaterialRules(Session& s, int nfpa) {
        for (int t = 1; t <= T_; ++t) {
            auto& m = w_.PipeMaterialTable[t];
            const std::string name = LTrim(upperAscii(w_.PipeTypeNames[t][1]));
            if (nfpa == 2 && upperAscii(w_.PipeTypeNames[t][0]) == "S40") s.IntVars[iv::Schedule40PipeType] = t;
            if (nfpa == 2 && contains(name, "SCHEDULE 40")) s.IntVars[iv::Schedule40PipeType] = t;
            auto rule = [&](const char* word, double c, double newC, double factor) {
                if (contains(name, word) && m[pmt::HazenC] == c) {
                    m[pmt::HazenC] = newC;
                    m[pmt::CFactor] = factor;
                }
            };
            rule("DUCTILE", 110, 100, 0.714);
            rule("PVC", 140, 150, 1.49);
            rule("PLASTIC", 140, 150, 1.49);
            rule("CEMENT", 130, 140, 1.33);
            rule("COPPER", 140, 150, 1.49);
        }
    }
};

} // namespace


void readPipeDataFile(Session& s) {
    int failures = 0;
    s.IntVars[iv::WarningReply] = 0;
    s.IntVars[iv::Schedule40PipeType] = 0;
    // Folders not set yet never mean the working folder or the root.
    const std::string pdtFolder = s.PdtFolder.empty() ? s.ProgramFolder + PathSep + "pipedata" + PathSep : s.PdtFolder;
    const std::string home = s.sd[sdv::PipeDataHomeFolder].empty() ? s.ProgramFolder : s.sd[sdv::PipeDataHomeFolder];
    std::string path = pdtFolder + s.sd[sdv::PipeDataFileName];
    std::string why; // the faults of the files that are there, not yet shown

    for (;;) {
        s.IntVars[iv::WarningReply] = 0;
        s.IntVars[iv::Schedule40PipeType] = 0;
        app(s).setStatusText(1, "Reading in and checking " + path + " ...");
        // Rows beyond the new counts must not keep another file's figures
        // (the calculation reads the elbow and tee rows whatever the count).
        PipeDataTables work;
        Reader reader(s, work, &s);
        try {
            if (!isPlainFileName(s.sd[sdv::PipeDataFileName])) throw ReadFailure{};
            reader.read(path);
        } catch (const ReadFailure& failure) {
            ++failures;
            // What is wrong with a file that is there follows the next
            // message, also when the program folder was tried after it
            // (once for a file tried again).
            const std::string fault = s.NewLine + s.NewLine + path + ": " + failure.why;
            if (!failure.why.empty() && why.find(fault) == std::string::npos) why += fault;
            const std::string& name = s.sd[sdv::PipeDataFileName];
            if (s.sd[sdv::PipeDataFolder] != s.sd[sdv::PipeDataHomeFolder] && failures <= 3) {
                path = home + PathSep + name;
                continue;
            }
            if (name != StdPipeFile && failures <= 6) {
                msgBox(s, "The program will have to continue with STD_PIPE.PDT" + why, MsgButtons::OK, MsgIcon::None,
                       "Cannot read in " + path);
                why.clear();
                s.sd[sdv::PipeDataFileName] = StdPipeFile;
                path = pdtFolder + StdPipeFile;
                continue;
            }
            msgBox(s, "This file is missing or corrupt" + why, MsgButtons::OK, MsgIcon::Critical,
                   "Error in reading " + path);
            s.IntVars[iv::WarningReply] = 3;
            s.sd[sdv::PipeDataFilePath] = path;
            return;
        }
        s.sd[sdv::PipeDataFilePath] = resolvePath(path);
        if (s.IntVars[iv::WarningReply] < 2) {
            s.pipeData = work;
            s.IntVars[iv::PipeTypeCount] = reader.types();
            s.IntVars[iv::PipeSizeCount] = reader.sizes();
            s.IntVars[iv::ValveTypeCount] = reader.valves();
        }
        return;
    }
}

std::string pipeDataTextRefusal(const Session& s, const std::string& bytes) {
    PipeDataTables work;
    try {
        if (bytes.size() > MaxPdtFileBytes) tooLarge();
        checkWholeText(bytes);
        Reader(s, work, nullptr).readText(bytes);
    } catch (const ReadFailure& failure) {
        return failure.why.empty() ? std::string("It cannot be read as a pipe data file.") : failure.why;
    }
    return {};
}

namespace {

// A value the file cannot hold without changing what is read back.
void refuseText(const std::string& text, const std::string& what) {
    if (text.find_first_of(",\r\n") != std::string::npos)
        throw QorError(err::InvalidProcedureCall, "QOR.writePipeDataFile",
                       what + " \"" + utf8FromText(text) +
                           "\" holds a comma or a line break, which the pipe data file cannot store."
                           " Nothing has been written.");
}

// Lines of S values under the sizes of size line 1: narrow columns below
// 100 mm, wide ones from 100 mm and for the last value. A column widens when
// one of its values needs more room, so no digit is ever lost and the block
// still lines up.
std::vector<std::string> sizeColumns(const PipeDataTables& d, int S, const std::vector<std::vector<double>>& rows,
                                     int decimals, int narrow, int wide, const std::string& sep) {
    std::vector<int> width(S + 1, wide);
    for (int i = 1; i < S; ++i) width[i] = d.NominalSizes[i][0] <= 99 ? narrow : wide;
    for (const auto& r : rows)
        for (int i = 1; i <= S; ++i)
            width[i] = std::max<int>(width[i], static_cast<int>(fmtNumKept(r[i], width[i], decimals).size()));
    std::vector<std::string> lines;
    for (const auto& r : rows) {
        std::string line;
        for (int i = 1; i <= S; ++i) {
            line += fmtNumKept(r[i], width[i], decimals);
            if (i < S) line += sep;
        }
        lines.push_back(line);
    }
    return lines;
}

std::string timeOfDay() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", tm.tm_hour, tm.tm_min);
    return buf;
}

} // namespace

void writePipeDataFile(Session& s) {
    const PipeDataTables& d = s.pipeData;
    const int T = s.IntVars[iv::PipeTypeCount], S = s.IntVars[iv::PipeSizeCount], V = s.IntVars[iv::ValveTypeCount];
    const std::string path = s.sd[sdv::PipeDataFilePath];
    if (T < 1 || T > MaxPdtPipeTypes || S < 1 || S > MaxPdtSizes || V < 1 || V > MaxPdtValveTypes || path.size() < 4)
        throw QorError(err::InvalidProcedureCall, "QOR.writePipeDataFile", "No pipe data has been read");

    for (int t = 1; t <= T; ++t) {
        refuseText(d.PipeTypeNames[t][0].substr(0, 3), "The abbreviation of pipe type" + num(t));
        refuseText(d.PipeTypeNames[t][1], "The name of pipe type" + num(t));
    }
    for (int v = 1; v <= V; ++v) {
        refuseText(d.FittingNames[v][0], "The reference of valve type" + num(v));
        refuseText(d.FittingNames[v][1], "The name of valve type" + num(v));
    }

    const std::string nl = "\r\n";
    std::string out = timeOfDay() + "," + nl;
    out += fmtNum(T, 2, 0) + "," + fmtNum(S, 2, 0) + "," + fmtNum(V, 2, 0) + nl;
    for (int t = 1; t <= T; ++t) {
        const auto& m = d.PipeMaterialTable[t];
        std::string abbr = d.PipeTypeNames[t][0].substr(0, 3);
        abbr.resize(3, ' ');
        out += fmtNum(t, 2, 0) + "," + fmtNumKept(m[pmt::HazenC], 3, 0) + "," + fmtNumKept(m[pmt::CFactor], 5, 3) +
               "," + fmtNumKept(m[pmt::Roughness], 6, 4) + "," + fmtNumKept(m[pmt::SizeLine], 1, 0) + "," + abbr + "," +
               d.PipeTypeNames[t][1] + nl;
    }
    auto block = [&](auto value, int count, int decimals, int narrow, int wide, const std::string& sep) {
        std::vector<std::vector<double>> rows;
        for (int r = 1; r <= count; ++r) {
            std::vector<double> row(S + 1, 0.0);
            for (int i = 1; i <= S; ++i) row[i] = value(r, i);
            rows.push_back(std::move(row));
        }
        for (const auto& line : sizeColumns(d, S, rows, decimals, narrow, wide, sep)) out += line + nl;
    };
    block([&](int k, int i) { return double(d.NominalSizes[i][k - 1]); }, 3, 0, 2, 3, "   ,");
    block([&](int t, int i) { return d.BoreTable[t][i]; }, T, 2, 5, 6, ",");
    for (int v = 1; v <= V; ++v) out += d.FittingNames[v][0] + "," + d.FittingNames[v][1] + nl;
    block([&](int v, int i) { return d.EqLengthTable[eql::Metres][v][i]; }, V, 2, 5, 6, ",");
    block([&](int v, int i) { return d.EqLengthTable[eql::Feet][v][i]; }, V, 0, 5, 6, ",");

    // What is written must read back, by the reader's own rules.
    if (const std::string why = pipeDataTextRefusal(s, out); !why.empty())
        throw QorError(err::InvalidProcedureCall, "QOR.writePipeDataFile",
                       path + " would not be read back as a pipe data file: " + utf8FromText(why) +
                           " Nothing has been written.");

    const std::string backup = path.substr(0, path.size() - 3) + "BAK";
    s.sd[sdv::PipeDataBackupPath] = backup;
    // Both the backup and the file are written beside their target and
    // renamed over it: a full disk or a crash leaves the old backup and the
    // old file whole, and the message says what went wrong.
    try {
        copyFileReplacing(path, backup);
    } catch (const std::system_error& e) {
        const int code = fileErrorFromErrno(e.code().value(), true, false);
        throw QorError(code, "QOR.writePipeDataFile",
                       fileErrorDescription(code, e.code().value()) + ": the backup " + backup + " could not be written. " + path +
                           " and its earlier backup are unchanged.");
    }
    FileFailure failure;
    if (!writeFileAtomically(s, path, out, failure))
        throw QorError(failure.code, "QOR.writePipeDataFile",
                       failure.description + ": " + path + " could not be written. It is unchanged; its backup is " +
                           backup + ".");

    msgBox(s, path + " has been updated with new pipe types/sizes with a backup in " + backup + s.NewLine + s.NewLine +
               "If you want to amend any of the data, choose 'Options' from the top menu. Click on 'OK' to continue.",
           MsgButtons::OK, MsgIcon::None, path + " updated");
}

} // namespace qor
