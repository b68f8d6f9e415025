// Writers of the project file: saveQorProj (ProjectLines as they stand) and
// PartSave (pipe lines composed from the tables).
#include "projectfiles/project_file.h"

#include <array>
#include <cstdio>
#include <optional>
#include <vector>

#include "core/app_services.h"
#include "core/error_log.h"
#include "platform/errors.h"
#include "platform/file_read.h"
#include "core/file_helpers.h"
#include "core/session.h"
#include "core/support_archives.h"
#include "core/supply_curve.h"
#include "platform/numbers.h"
#include "platform/text_encoding.h"
#include "platform/uihost.h"
#include "projectfiles/file_errors.h"
#include "projectfiles/project_reader.h"
#include "platform/text.h"

namespace qor {

namespace {
const char* const CrLf = "\r\n";


// A line break inside a stored line would split it in two and shift every
// later line of the file; it is written as a blank.
std::string oneLine(std::string t) {
    for (char& c : t)
        if (c == '\r' || c == '\n') c = ' ';
    return t;
}

std::string appTitle(const Session& s) {
    return s.sd[sdv::ProductTitle].empty() ? std::string("QOR") : s.sd[sdv::ProductTitle];
}

void checkCounts(const Session& s) {
    const int last = s.IntVars[iv::LastProjectLine];
    const int codes = s.IntVars[iv::HeadCodeCount];
    if (last < 0 || last > MaxProjectLines || codes < 0 || codes > MaxHeadCodeRecords)
        throw QorError(err::SubscriptOutOfRange, "QOR", "Subscript out of range");
}

std::string versionDigit(int mode) {
    switch (mode) {
    case savemode::Version1: return "1";
    case savemode::Version2: return "2";
    case savemode::Version3:
    case savemode::WithSupply: return "3";
    default: return "";
    }
}

// A pipe line the writer leaves out: empty once its trailing blanks are
// gone, or the mark of a deleted pipe.
bool leftOut(const std::string& line) {
    std::size_t end = line.size();
    while (end > 0 && line[end - 1] == ' ') --end;
    return end == 0 || line.rfind("Z!Z!", 0) == 0;
}

// The project lines as the file holds them, "END" included: the header as
// it stands, the pipe lines without trailing blanks and without those left
// out, up to the first line a reader takes for the end. Nothing after it can
// come back as a project line (a reader takes what follows for head-code
// records), so the count on line 1 is exactly what a reader finds.
// A header line reading "END" is written in its place, for the last guard
// to refuse: cut there, the file would lose every line after it; only the
// "END" of a project that holds nothing else ends it there.
struct WrittenLine {
    int projectLine; // in ProjectLines; 0 for the "END" the writer adds
    std::string text;
};
std::vector<WrittenLine> writtenProjectLines(const Session& s, int mode) {
    std::vector<WrittenLine> out;
    const int last = s.IntVars[iv::LastProjectLine];
    for (int i = 1; i <= last && i < int(s.ProjectLines.size()); ++i) {
        std::string line = s.ProjectLines[std::size_t(i)];
        if (i > hl::Last) line = RTrim(line);
        if (mode == savemode::Minimal && i > hl::Last && endsProjectLines(line)) continue;
        if (i > hl::Last && leftOut(line)) continue;
        out.push_back({i, oneLine(line)});
        if (mode != savemode::Minimal && i > hl::Last && endsProjectLines(out.back().text)) return out;
    }
    // A project saved before its header was stored opens as its "END" line
    // alone: it is written so again, not with a second "END" the reader
    // would take for a header line.
    if (mode != savemode::Minimal && last == 1 && out.size() == 1 && out.back().text == "END") return out;
    out.push_back({0, "END"});
    return out;
}

// Steps 5, 6 and 8 of the writer: owner and stamp kept once set, counts and
// version renewed.
void fillLineOneFields(Session& s, int mode) {
    auto& sd = s.sd;
    if (sd[sdv::FileFormatVersion].empty()) {
        sd[sdv::FileOwnerRef].clear();
        sd[sdv::FileCreated].clear();
    }
    if (sd[sdv::FileOwnerRef].empty()) sd[sdv::FileOwnerRef] = sd[sdv::UserNumber];
    if (sd[sdv::FileCreated].empty()) sd[sdv::FileCreated] = creationStamp();
    const int last = s.IntVars[iv::LastProjectLine];
    int written = 0;
    if (last < 0 || last > MaxProjectLines) written = last; // refused as it stands by projectFileText
    else
        for (const WrittenLine& line : writtenProjectLines(s, mode))
            // Versions 1 and 2 are read past their empty lines.
            if (!line.text.empty() || mode == savemode::Version3 || mode == savemode::WithSupply) ++written;
    sd[sdv::FileCounts] = fileCountsText(s.IntVars[iv::HeadCodeCount], written);
    sd[sdv::FileFormatVersion] = versionDigit(mode);
}

std::array<std::string, 4> lineOneFields(const Session& s) {
    return {s.sd[sdv::FileOwnerRef], s.sd[sdv::FileCreated], s.sd[sdv::FileCounts], s.sd[sdv::FileFormatVersion]};
}
void restoreLineOneFields(Session& s, const std::array<std::string, 4>& fields) {
    s.sd[sdv::FileOwnerRef] = fields[0];
    s.sd[sdv::FileCreated] = fields[1];
    s.sd[sdv::FileCounts] = fields[2];
    s.sd[sdv::FileFormatVersion] = fields[3];
}

// A line of the file as a message quotes it: without its control
// characters (the message names them), cut short.
std::string quoted(const std::string& line) {
    std::string t;
    for (char c : line)
        if (!isBinaryByte(c)) t += c;
    if (t.size() > 60) t = t.substr(0, textCut(t, 60)) + "...";
    return "\"" + cp1252ToUtf8(t) + "\"";
}

// Where a line of the file comes from, for the user to find it: the box of
// a header line, the text of a project line or record.
std::string placeOfFileLine(const Session& s, int mode, int fileLine, const std::string& text) {
    const std::vector<std::string> file = splitFileLines(text);
    const std::string& line = file[std::size_t(fileLine) - 1];
    const bool withLines2to4 = mode != savemode::Version1;
    const int before = withLines2to4 ? 4 : 1;
    if (fileLine == 1) return "line 1 of the file (its owner, creation stamp and counts)";
    if (fileLine <= before) {
        if (fileLine == 2) return "line 2 of the file (the user and computer names)";
        if (fileLine == 3) return "the water supply's curve (line 3 of the file)";
        return "line 4 of the file";
    }
    const std::vector<WrittenLine> written = writtenProjectLines(s, mode);
    const std::size_t k = std::size_t(fileLine - before - 1);
    if (k < written.size()) {
        const int n = written[k].projectLine;
        if (n >= hl::First && n <= hl::Last)
            return "header line " + std::to_string(n) + " (" + hl::caption(n) + ") " + quoted(line);
        if (n == 0) return "the \"END\" line";
        return "project line " + std::to_string(n) + " " + quoted(line);
    }
    return "head-code record " + std::to_string(k - written.size() + 1) + " " + quoted(line);
}

// The file about to be written read back by the reader's own rules: the
// line it would refuse or read otherwise, named, as a failure of the save.
std::optional<FileFailure> failureReadingBack(const Session& s, int mode, const std::string& text,
                                              const std::string& target) {
    std::string why;
    const int line = lineNotReadBack(text, std::stoi(versionDigit(mode)), why);
    if (line == 0) return std::nullopt;
    return FileFailure{err::BadFileMode, ReturnFileName(target) + " is not saved: " +
                                             placeOfFileLine(s, mode, line, text) + " " + why +
                                             "; saved so, the file would not open again as it is."};
}

// The file a save in mode writes, line 1's fields filled as the save fills
// them, read back before anything is written. A text refused (counts
// outside the tables, or a file that would not open again as written)
// comes back as its failure, with line 1's fields as they were: nothing of
// the project changes for a save that writes nothing.
struct SaveText {
    std::string text;
    std::optional<FileFailure> refused;
    bool notReadBack = false; // refused by the last guard, not by the counts
};
SaveText guardedSaveText(Session& s, int mode, const std::string& target) {
    SaveText out;
    const std::array<std::string, 4> fieldsBefore = lineOneFields(s);
    fillLineOneFields(s, mode);
    try {
        out.text = projectFileText(s, mode);
    } catch (const QorError& e) {
        restoreLineOneFields(s, fieldsBefore);
        out.refused = FileFailure{e.number(), e.description()};
        return out;
    }
    if (mode != savemode::Minimal)
        if ((out.refused = failureReadingBack(s, mode, out.text, target))) {
            restoreLineOneFields(s, fieldsBefore);
            out.notReadBack = true;
        }
    return out;
}

std::string userLine() { return utf8ToCp1252(GetLoginName()) + "," + utf8ToCp1252(GetMachineName()); }

void appendRecords(const Session& s, std::string& out) {
    // An empty record would be an empty line, which a reader skips: it is
    // written as blanks so that every counted record is found again.
    for (int k = 1; k <= s.IntVars[iv::HeadCodeCount]; ++k) {
        const std::string r = oneLine(headCodeCut(s.HeadCodeTable[k], HeadCodeRecordWidth));
        out += (r.empty() ? std::string(HeadCodeRecordWidth, ' ') : r) + CrLf;
    }
}
} // namespace

std::string fileWithHeaderLine(int line, const std::string& text) {
    // Header lines, one pipe line, "END": a header line read as the end
    // would leave the pipe line to be read as a record.
    std::string out = ",," + fileCountsText(0, hl::FirstPipeLine + 1) + ",3" + CrLf;
    out += std::string(",") + CrLf + CrLf + CrLf;
    for (int i = hl::First; i <= hl::Last; ++i) out += (i == line ? oneLine(text) : std::string()) + CrLf;
    return out + "1 10 25 3.000 E" + CrLf + "END" + CrLf;
}

std::string fileCountsText(int headCodeCount, int lastProjectLine) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%03d000%05d", headCodeCount, lastProjectLine);
    return buf;
}

std::string creationStamp() { return dateText() + " " + timeText(); }

namespace {
// The stored supply that header line 10 names, 0 when none has that name.
int curveRow(const Session& s) { return projectSupplyRow(s); }
} // namespace

std::string waterSupplyCurveLine(const Session& s) {
    const std::string& name = s.ProjectLines[hl::WaterSupply];
    const int row = curveRow(s);
    std::string line = name + "|";
    for (int k = 0; k <= 16; ++k) {
        std::string v = numTextSingle(float(s.WaterSupplyPoints[row][k]));
        if (!v.empty() && v[0] == ' ') v.erase(0, 1);
        line += v;
        if (k < 16) line += "|";
    }
    return line;
}

std::string keptSupplyLine(const Session& s) {
    const std::string& carried = s.ProjectSupplyLine;
    if (Trim(carried).empty()) return {};
    if (curveRow(s) > 0) return waterSupplyCurveLine(s);
    // This machine stores no supply of that name: the curve stays as the
    // file brought it, as long as the project still names it.
    if (sameSupplyName(carried.substr(0, carried.find('|')), s.ProjectLines[hl::WaterSupply])) return carried;
    return {};
}

std::string projectFileText(Session& s, int mode) {
    checkCounts(s);
    const auto& sd = s.sd;
    std::string out;
    if (mode == savemode::Minimal)
        out += sd[sdv::FileOwnerRef] + "," + sd[sdv::FileCreated] + ",," + CrLf;
    else
        out += sd[sdv::FileOwnerRef] + "," + sd[sdv::FileCreated] + "," + sd[sdv::FileCounts] + "," +
               sd[sdv::FileFormatVersion] + CrLf;
    if (mode == savemode::Version2 || mode == savemode::Version3 || mode == savemode::WithSupply) {
        out += userLine() + CrLf;
        out += oneLine(mode == savemode::WithSupply ? waterSupplyCurveLine(s) : keptSupplyLine(s)) + CrLf;
        out += CrLf;
    }

    for (const WrittenLine& line : writtenProjectLines(s, mode)) out += line.text + CrLf;
    if (mode != savemode::Minimal) appendRecords(s, out);
    return out;
}

namespace {
// saveQorProj, with the failure dialogs (interactive) or without them, the
// failure then coming back in *quiet.
bool saveProject(Session& s, int mode, const std::string& path, FileFailure* quiet) {
    (void)waterSupplyCurveLine(s); // step 1: only mode 4 writes it, in projectFileText
    // Any other mode writes nothing and, unlike a save, leaves the project
    // marked as changed.
    if (mode < savemode::Minimal || mode > savemode::WithSupply) return false;

    BusyPointer busy(ui(s));
    auto& sd = s.sd;
    const std::string target = path.empty() ? sd[sdv::ProjectFilePath] : path;

    auto failed = [&](const FileFailure& f, bool listed) {
        WriteErrorLog(s, f.description, "saveQorProj", f.code, nullptr);
        busy.release();
        if (listed) app(s).setStatusPicture(7, "disk_save_BW");
        if (quiet) *quiet = f;
        return false;
    };

    // The last guard: a file the reader would refuse, or read otherwise, is
    // not written, and nothing of the project changes.
    const SaveText guarded = guardedSaveText(s, mode, target);
    if (guarded.refused && !guarded.notReadBack) {
        if (!quiet) showFileFailure(s, *guarded.refused, appTitle(s), 10);
        return failed(*guarded.refused, false);
    }
    if (guarded.refused) {
        if (!quiet) {
            busy.release();
            msgBox(s,
                   guarded.refused->description + s.NewLine + s.NewLine +
                       "Nothing has been written: the file on disk is as it was, and your changes are kept. "
                       "Please correct that line and save again.",
                   MsgButtons::OK, MsgIcon::Exclamation, appTitle(s));
        }
        return failed(*guarded.refused, false);
    }
    const std::string& text = guarded.text;

    std::string backupNotMade;
    BackupFile(s, target, "QO!", false, &backupNotMade);

    if (mode == savemode::Version3 && s.VerboseErrLog && ReturnFileName(target).size() != 18)
        WriteErrorLog(s, "SaveFile: " + target, "", 0, nullptr);

    // A retry makes again the backup that a failure gave up or could not
    // make. It is made once the new file is written, before that replaces
    // the file: the room it takes is then no longer needed for the file, and
    // the version replaced is kept, or the user told that it is not.
    bool backupAgain = false, backupMissing = false;
    const auto beforeReplacing = [&] {
        if (backupAgain) BackupFile(s, target, "QO!", false, &backupNotMade);
        backupMissing = !backupNotMade.empty() && !backupHoldsFile(target, "QO!");
    };
    for (int retries = 0;; ++retries) {
        FileFailure f;
        if (writeFileAtomically(s, target, text, f, beforeReplacing)) break;
        // The backup made first may hold the very room the file needs; the
        // file is as it was, so the copy of it goes before a retry.
        if (f.code == err::DiskFull && dropBackupOfUnchangedFile(target, "QO!")) backupAgain = true;
        if (!backupNotMade.empty()) backupAgain = true;
        // The box names the file below its fixed text; the log keeps the bare error.
        const bool retry = !quiet && showFileFailure(s, fileWriteFailure(f, target), appTitle(s), 9);
        if (!retry || retries >= MaxFileRetries) return failed(f, isListedFileFailure(f.code));
    }

    s.IntVars[iv::DataChanged] = 0;
    s.IntVars[iv::SaveWithoutPrompt] = 0;
    sd[sdv::OperationLabel] = "Data saved";
    if (s.undo.AutoSaveFailedFile == target) s.undo.AutoSaveFailedFile.clear();
    busy.release();
    app(s).setStatusPicture(7, "disk_save");
    if (backupMissing && !quiet)
        msgBox(s, target + " is saved, but no backup copy of the version it replaced was made:" + s.NewLine + backupNotMade,
               MsgButtons::OK, MsgIcon::Exclamation, "Backup File");
    return true;
}
} // namespace

bool saveQorProj(Session& s, int mode, const std::string& path) { return saveProject(s, mode, path, nullptr); }

namespace {
// The guarded text of a save that is not this session's save: line 1's
// fields stay as the session holds them, whatever the text says.
SaveText guardedTextOnly(Session& s, int mode, const std::string& path) {
    const std::array<std::string, 4> fieldsBefore = lineOneFields(s);
    SaveText guarded = guardedSaveText(s, mode, path);
    restoreLineOneFields(s, fieldsBefore);
    return guarded;
}
} // namespace

std::optional<FileFailure> saveRefusal(Session& s, int mode, const std::string& path) {
    if (mode < savemode::Minimal || mode > savemode::WithSupply) return std::nullopt;
    return guardedTextOnly(s, mode, path.empty() ? s.sd[sdv::ProjectFilePath] : path).refused;
}

bool backupBeforeSave(Session& s, int mode) {
    // A save the guard refuses writes nothing: a fresh copy would only take
    // the place of the older backup, which may be the one the user needs.
    if (saveRefusal(s, mode, "")) return false;
    return BackupFile(s, s.sd[sdv::ProjectFilePath], "QO!", false);
}

bool autoSaveProject(Session& s, FileFailure& failure) {
    failure = {};
    return saveProject(s, savemode::Version3, "", &failure);
}

void writeProjectCopy(Session& s, const std::string& path) {
    const SaveText guarded = guardedTextOnly(s, savemode::Version3, path);
    if (guarded.refused) throw QorError(guarded.refused->code, "QOR", guarded.refused->description);
    const std::string& text = guarded.text;
    FileFailure f;
    if (!writeFileAtomically(s, path, text, f)) throw QorError(f.code, "QOR", f.description);
}

std::string fileLineNamed(const std::string& bytes, int line, int linesBeforeHeader) {
    const std::vector<std::string> file = splitFileLines(bytes);
    const std::string text = line >= 1 && line <= int(file.size()) ? file[std::size_t(line) - 1] : std::string();
    const int header = line - linesBeforeHeader;
    if (header >= hl::First && header <= hl::Last)
        return "header line " + std::to_string(header) + " (" + hl::caption(header) + ") " + quoted(text);
    return "line " + std::to_string(line) + " of the file " + quoted(text);
}

void PartSave(Session& s, const std::string& path, const PipeLineComposer& compose) {
    if (s.VerboseErrLog) WriteErrorLog(s, "PartSave: " + path, "", 0, nullptr);
    if (!compose) throw QorError(5, "QOR.PartSave", "The pipe-line composer is not available");
    const int pipes = s.IntVars[iv::PipeCount];
    if (pipes < 0 || pipes > MaxProjectLines) throw QorError(err::SubscriptOutOfRange, "QOR", "Subscript out of range");
    checkCounts(s);

    const std::array<std::string, 4> fieldsBefore = lineOneFields(s);
    fillLineOneFields(s, savemode::Version3);
    // This file holds the header, one line per pipe and "END".
    s.sd[sdv::FileCounts] = fileCountsText(s.IntVars[iv::HeadCodeCount], hl::Last + pipes + 1);
    const auto& sd = s.sd;
    std::string out = sd[sdv::FileOwnerRef] + "," + sd[sdv::FileCreated] + "," + sd[sdv::FileCounts] + "," +
                      sd[sdv::FileFormatVersion] + CrLf;
    out += userLine() + CrLf + oneLine(keptSupplyLine(s)) + CrLf + CrLf;
    for (int i = 1; i <= hl::Last; ++i) out += oneLine(s.ProjectLines[i]) + CrLf;
    {
        // The composer must leave ProjectLines alone: with the tag empty it
        // would write into them.
        struct TagGuard {
            Session& s;
            std::string old;
            ~TagGuard() { s.sd[sdv::ComposeOnlyTag] = old; }
        } guard{s, s.sd[sdv::ComposeOnlyTag]};
        if (s.sd[sdv::ComposeOnlyTag].empty()) s.sd[sdv::ComposeOnlyTag] = path.empty() ? "-" : path;
        for (int p = 1; p <= pipes; ++p) {
            compose(s, p);
            out += oneLine(s.sd[sdv::ComposedPipeLine]) + CrLf;
        }
    }
    out += std::string("END") + CrLf;
    appendRecords(s, out);

    // The file the calculation hands on opens again as every save does.
    std::string why;
    if (const int line = lineNotReadBack(out, 3, why)) {
        restoreLineOneFields(s, fieldsBefore); // nothing is written
        throw QorError(err::BadFileMode, "QOR",
                       ReturnFileName(path) + " is not written: " + fileLineNamed(out, line, 4) + " " + why +
                           "; written so, the file would not open again as it is.");
    }

    FileFailure f;
    if (!writeFileAtomically(s, path, out, f)) throw QorError(f.code, "QOR", notWrittenText("project file", path, f));
}

} // namespace qor
