// readin: the project file of any version into ProjectLines and the
// head-code records. The whole file is read and taken apart first, so that a
// file that turns out unreadable or of an unknown version changes nothing.
#include "projectfiles/project_reader.h"

#include <algorithm>
#include <cstdio>

#include "core/app_services.h"
#include "core/error_log.h"
#include "core/head_code_record.h"
#include "core/last_state.h"
#include "core/settings_io.h"
#include "platform/errors.h"
#include "platform/file_read.h"
#include "core/file_helpers.h"
#include "core/session.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/uihost.h"
#include "projectfiles/file_errors.h"
#include "projectfiles/header_line.h"
#include "projectfiles/pipe_line_text.h"
#include "projectfiles/project_file.h"
#include "projectfiles/undo_store.h"
#include "platform/text.h"
#include "platform/text_encoding.h"

namespace qor {

namespace {

// One field of line 1 as the runtime's comma-separated input gives it:
// blanks around it dropped, surrounding quotes removed.
std::string inputField(const std::string& raw) {
    std::string f = Trim(raw);
    if (f.size() >= 2 && f.front() == '"' && f.back() == '"') f = f.substr(1, f.size() - 2);
    return f;
}

// A control character by the name a user meets it under (ESC, NUL), and
// its code.
std::string controlCharacterName(unsigned char c) {
    static const char* const names[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                          "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                          "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                          "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", c);
    return c < 32 ? std::string(names[c]) + " (" + code + ")" : std::string(code);
}

// Where the first byte no text holds stands in a file, for the message that
// refuses it: "in its line 7 (the control character NUL (0x00) at column
// 12)". Empty for text.
std::string binaryDataPlace(const std::string& bytes) {
    const std::size_t line = lineOfBinaryByte(bytes);
    if (line == 0) return {};
    const std::vector<std::string> lines = splitFileLines(bytes);
    const std::string& text = lines[line - 1];
    const auto at = std::find_if(text.begin(), text.end(), isBinaryByte);
    return "in its line " + std::to_string(line) + " (the control character " +
           controlCharacterName(static_cast<unsigned char>(*at)) + " at column " +
           std::to_string(at - text.begin() + 1) + ")";
}

std::string normaliseVersion(const std::string& f4) {
    return f4.size() >= 2 ? f4.substr(0, 1) : Trim(f4);
}


// The project-line count of F3 (its last five digits), -1 when F3 is not
// the eleven digits the writer makes.
int countedProjectLines(const std::string& counts) {
    if (counts.size() != 11) return -1;
    for (char c : counts)
        if (c < '0' || c > '9') return -1;
    return std::stoi(counts.substr(6));
}

// A pipe line cut short after its nodes ("1   10"): the numbers of its
// leading fields and nothing else, as the check takes them, the mark "???"
// aside.
bool cutPipeLine(const std::string& line) {
    LineTokens fields(line);
    std::vector<std::string> tokens;
    while (tokens.size() < 5 && !fields.exhausted()) tokens.push_back(fields.next());
    if (tokens.size() < 2 || tokens.size() > 4 || !nodeNumberText(tokens[0]) || !nodeNumberText(tokens[1]))
        return false;
    return (tokens.size() < 3 || pipeNumberTaken(tokens[2], FieldKind::Whole)) &&
           (tokens.size() < 4 || pipeNumberTaken(tokens[3], FieldKind::Single));
}

// A pipe line with one of its leading fields damaged ("-5" or "NaN" for its
// size), or cut short: still a pipe line, which no comment line moved down
// resembles.
bool damagedPipeLine(const std::string& line) { return pipeFieldsTaken(line) == 4 || cutPipeLine(line); }

// A header value that the program keeps as a number begins as one, or as
// a designer leaves it unknown (blank, "-", "."); the text of the header
// line above it does not.
bool beginsAsNumber(const std::string& text) {
    const std::string t = Trim(text);
    return t.empty() || (t[0] >= '0' && t[0] <= '9') || t[0] == '+' || t[0] == '-' || t[0] == '.';
}

// A line that begins with "END" in any letter case: the end line, or one
// written for it otherwise ("end", "End of data"), which the check reads as
// no pipe.
bool endMark(std::string_view line) { return upperAscii(line.substr(0, 3)) == "END"; }

// What the checker reads in the place of the first pipe line without taking
// it for a pipe: a short line, a comment, a deleted pipe's placeholder, the
// end mark. An empty line is none of them: no writer puts one among the
// pipe lines, and a comment line left empty stands there once a line added
// above it has moved it down.
bool readsAsFirstPipeLine(const std::string& line) {
    return (!line.empty() && line.size() <= 2) || (!line.empty() && line[0] == '\'') || line.rfind("Z!Z!", 0) == 0 ||
           endMark(line) || readsAsPipeLine(line);
}

} // namespace

// A line as it stands, for a message: its text in quotes, and the tabs
// around it, which the message would not show, in words.
std::string asItStands(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t"), last = line.find_last_not_of(" \t");
    if (first == std::string::npos) return "an empty line";
    const auto tabs = [](std::string_view around) {
        const auto n = std::count(around.begin(), around.end(), '\t');
        return n == 0 ? std::string() : n == 1 ? std::string("a tab") : std::to_string(n) + " tabs";
    };
    const std::string before = tabs(std::string_view(line).substr(0, first)),
                      after = tabs(std::string_view(line).substr(last + 1));
    return (before.empty() ? std::string() : before + " and then ") + "\"" +
           tabsShown(cp1252ToUtf8(line.substr(first, last + 1 - first))) + "\"" +
           (after.empty() ? std::string() : " followed by " + after);
}

namespace {

// Where a file's project lines end is one rule for every layout: at the
// first line below the 18 header lines that reads as the end line
// (endsProjectLines). A header line that reads so would end them inside the
// header, every line after it read as a head-code record or never saved
// again: the file is refused, naming that line.
ReadProblem headerReadsAsEnd(ProjectFileImage& img, int headerLine, int fileLine, const std::string& asWritten) {
    img.headerEndLine = headerLine;
    img.faultLine = fileLine;
    img.movedText = asItStands(asWritten);
    return ReadProblem::HeaderEndLine;
}

// A line after the first end line that the project does not take as its
// own, counted; the first pipe line among them is the one named, else the
// first line.
void noteAfterEnd(ProjectFileImage& img, int fileLine, const std::string& line, bool pipe) {
    ++(pipe ? img.pipeLinesAfterEnd : img.otherLinesAfterEnd);
    if (img.firstAfterEndLine != 0 && !(pipe && img.pipeLinesAfterEnd == 1)) return;
    img.firstAfterEndLine = fileLine;
    img.firstAfterEndText = line.size() > 60 ? line.substr(0, 60) + "..." : line;
}

// A line after the first end line, "END" lines and empty lines aside.
struct AfterEnd {
    std::string line;
    int fileLine;
    bool pipe; // readsAsPipeLine
};

// An "END" before the header is the whole of a project saved before its
// header was stored only where nothing after it is a project line: no
// further "END" line (writtenLines counts every one), no pipe line, and no more
// lines than the records line 1 counts, each numbered in its place as every
// writer numbers them. Anything else after it is the header and the pipes,
// which the records would take in, cut to their width, and the next save
// would lose.
bool onlyRecordsAfter(const ProjectFileImage& img, const std::vector<AfterEnd>& afterEnd) {
    if (img.writtenLines != 1 || int(afterEnd.size()) > img.countOnLine1) return false;
    for (std::size_t k = 0; k < afterEnd.size(); ++k)
        if (afterEnd[k].pipe || !headCodeInPlace(headCodeRecordAsRead(afterEnd[k].line), int(k) + 1)) return false;
    return true;
}

// What the opening tells of the lines after the first end line.
std::string linesAfterEndText(const ProjectFileImage& img, const std::string& name, const std::string& newLine) {
    const auto count = [](int n, const std::string& what) {
        return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
    };
    const int pipes = img.pipeLinesAfterEnd, others = img.otherLinesAfterEnd;
    const std::string what = pipes > 0 && others > 0 ? count(pipes, "pipe line") + " and " + count(others, "other line")
                             : pipes > 0             ? count(pipes, "pipe line")
                                                     : count(others, "line");
    std::string text = name + " holds " + what + " after its \"END\" line on its line " +
                       std::to_string(img.endFileLine) +
                       (pipes + others == 1 ? std::string(", on its line ")
                                            : std::string(", the first") + (pipes > 0 && others > 0 ? " pipe line" : "") +
                                                  " on its line ") +
                       std::to_string(img.firstAfterEndLine) + ": " + asItStands(img.firstAfterEndText) + "." + newLine;
    const bool one = pipes + others == 1;
    const std::string they = one ? "it is" : "they are", them = one ? "it" : "them";
    if (img.pipeLinesAsRecords)
        return text + "Its line 1 counts " + count(img.countOnLine1, "head code") +
               ", which the file holds only with " + them + ": " + they + " read as " +
               (one ? "a head-code record" : "head-code records") + ", and the next save writes " + them +
               " so. Check the head codes before you save.";
    return text + "The project lines end at the first \"END\" line: " + they +
           (img.version == 0 ? std::string(" not read")
                             : one ? std::string(" read neither as a pipe nor as a head-code record")
                                   : std::string(" read neither as pipes nor as head-code records")) +
           ", and the next save leaves " + them + " out. To keep " + them +
           ", close the project without saving and take that \"END\" line out of the file.";
}

// The lines among the pipe lines that a hand or another program added and
// no writer of the format puts there: a comment line, a line written twice
// in a row, and an empty line between the comment line and the lines of
// the pipes (pipeLines is the last line before "END").
int linesAddedAmongPipes(const ProjectFileImage& img, std::size_t pipeLines) {
    const auto at = [&](std::size_t line) -> const std::string& { return img.lines[line - 1]; };
    int added = pipeLines > std::size_t(hl::FirstPipeLine) && at(hl::FirstPipeLine).empty() ? 1 : 0;
    for (std::size_t line = hl::FirstPipeLine; line <= pipeLines; ++line)
        if ((!at(line).empty() && at(line)[0] == '\'') ||
            (line > std::size_t(hl::FirstPipeLine) && !at(line).empty() && at(line) == at(line - 1)))
            ++added;
    return added;
}

// A line added to the header moves every header line after it down one
// place, and the comment line into the first pipe line's: the first place
// that no longer reads as its own is noted in the image. fileLineOf gives
// the line of the file each project line was read from; gained is how many
// lines the file holds beyond its count. A value damaged in its place (a
// header number written "NaN", a pipe's size "+5", a first pipe line cut,
// emptied or garbled) moves nothing: the header counts as moved only where
// the comment line stands in the first pipe line's place while the lines
// gained are not found among the pipe lines, or a header line is written
// twice in a row (a comment line the count holds is no line gained), and a
// number's place is named only where the line below it holds the number
// moved down from it.
bool headerMovedDown(ProjectFileImage& img, const std::vector<int>& fileLineOf, int gained) {
    const auto at = [&](int line) -> const std::string& { return img.lines[std::size_t(line) - 1]; };
    const bool withPipePlace = fileLineOf.size() >= std::size_t(hl::FirstPipeLine);
    if (withPipePlace && (readsAsFirstPipeLine(at(hl::FirstPipeLine)) || damagedPipeLine(at(hl::FirstPipeLine))))
        return false;
    const struct {
        int line;
        const char* place;
    } numbers[] = {{hl::WeldedElbowsFrom, "welded elbows size"},
                   {hl::DesignDensity, "design density"},
                   {hl::DesignArea, "design area"}};
    const auto moved = [&](int line, const char* place) {
        img.faultLine = fileLineOf[std::size_t(line) - 1];
        img.movedText = at(line);
        img.movedPlace = place;
        return true;
    };
    for (const auto& n : numbers)
        if (fileLineOf.size() > std::size_t(n.line) && !beginsAsNumber(at(n.line)) && beginsAsNumber(at(n.line + 1)))
            return moved(n.line, n.place);
    const auto writtenTwice = [&] {
        for (int line = hl::First + 1; line <= hl::FirstPipeLine; ++line)
            if (!at(line).empty() && at(line) == at(line - 1)) return true;
        return false;
    };
    if (withPipePlace && (linesAddedAmongPipes(img, fileLineOf.size()) < gained || writtenTwice()))
        return moved(hl::FirstPipeLine, "first pipe line");
    return false;
}

// The line a CR CR LF first ends, 0 for none. Split as every reader splits,
// it is that line and an empty one: each such ending adds a line.
int lineEndedTwice(const std::string& bytes) {
    const std::size_t at = bytes.find("\r\r\n");
    if (at == std::string::npos) return 0;
    int line = 1;
    for (std::size_t i = 0; i < at; ++i)
        if (bytes[i] == '\n' || (bytes[i] == '\r' && bytes[i + 1] != '\n')) ++line;
    return line;
}

// What the first line holds where its format version belongs, for the
// message that refuses it.
std::string formatFound(const ProjectFileImage& img) {
    if (img.empty) return "is empty";
    if (img.utf16) return "begins with the byte-order mark of UTF-16 text, where a project file holds 8-bit text";
    if (img.binaryLine != 0)
        return "holds binary data (a control character in its line " + std::to_string(img.binaryLine) +
               "), not the text of a project file";
    if (img.versionField.empty()) return "holds no format version at the end of its line 1, where 1, 2 or 3 belongs";
    const std::string shown = img.versionField.size() > 40 ? img.versionField.substr(0, 40) + "..." : img.versionField;
    return "gives \"" + cp1252ToUtf8(shown) + "\" as its format version on its line 1, where 1, 2 or 3 belongs";
}

std::string recordsText(int n) {
    return std::to_string(n) + (n == 1 ? " head-code record" : " head-code records");
}

std::string appTitle(const Session& s) {
    return s.sd[sdv::ProductTitle].empty() ? std::string("QOR") : s.sd[sdv::ProductTitle];
}

// Reads a file with the file-error dialogs; false after Cancel or OK.
bool readWithDialogs(const Session& s, const std::string& path, std::string& bytes) {
    for (int retries = 0;; ++retries) {
        FileFailure f;
        bool tooLarge = false;
        if (readWholeFile(s, path, bytes, f, MaxProjectFileBytes, tooLarge)) return true;
        if (tooLarge) f = {7, "Out of memory: the file is too large for a project file"};
        const bool retry = showFileFailure(s, f, appTitle(s), 6);
        if (!retry || retries >= MaxFileRetries) {
            WriteErrorLog(s, f.description, "QOR readin", f.code, nullptr);
            return false;
        }
    }
}

// The start of the refusal of a file whose comment line reads as a pipe.
std::string pipeLineAsComment(const ProjectFileImage& img, const std::string& name) {
    const std::string& line = img.lines[hl::Comments - 1];
    const std::string shown = line.size() > 60 ? line.substr(0, 60) + "..." : line;
    return fileErrorDescription(err::BadFileMode) + ": " + name + " holds the pipe line \"" + cp1252ToUtf8(shown) +
           "\" on its line " + std::to_string(img.faultLine) + ", where its comment line belongs";
}

void reportProblem(const Session& s, ReadProblem p, const ProjectFileImage& img, const std::string& file) {
    FileFailure f;
    const std::string name = ReturnFileName(file);
    switch (p) {
    case ReadProblem::CutShort:
        if (img.version == 0)
            f = {err::InputPastEnd, fileErrorDescription(err::InputPastEnd) + ": " + name + " ends after " +
                                        std::to_string(img.lines.size()) +
                                        " project lines without its \"END\" line; the file has been cut off and is not opened"};
        else if (int(img.records.size()) < img.headCodeCount && (img.endSeen || img.countedLines <= 0))
            f = {err::InputPastEnd, fileErrorDescription(err::InputPastEnd) + ": " + name + " holds " +
                                        std::to_string(img.records.size()) + " of its " +
                                        std::to_string(img.headCodeCount) +
                                        " head-code records; the file has been cut off and is not opened"};
        else if (int(img.lines.size()) < img.countedLines)
            f = {err::InputPastEnd, fileErrorDescription(err::InputPastEnd) + ": " + name + " ends after " +
                                        std::to_string(img.lines.size()) + " of its " +
                                        std::to_string(img.countedLines) +
                                        " project lines; the file has been cut off and is not opened"};
        else
            // All its lines are there: only the "END" line is not.
            f = {err::BadFileMode, fileErrorDescription(err::BadFileMode) + ": " + name +
                                       " holds no \"END\" line after its project lines (line 1 counts " +
                                       std::to_string(img.countedLines) + " of them and " +
                                       recordsText(img.headCodeCount) +
                                       "), so its head-code records cannot be told from them; the file is not opened"};
        break;
    case ReadProblem::UnreadEndLine:
        f = {err::BadFileMode, fileErrorDescription(err::BadFileMode) + ": " + name + " holds " + img.movedText +
                                   " on its line " + std::to_string(img.faultLine) +
                                   ", where its \"END\" line belongs: only \"END\", in capitals and alone on its "
                                   "line, ends the project lines, so " +
                                   (img.headCodeCount == 1 ? std::string("its head-code record")
                                                           : "its " + std::to_string(img.headCodeCount) +
                                                                 " head-code records") +
                                   " would be read as project lines; the file is not opened"};
        break;
    case ReadProblem::HeaderEndLine:
        f = {err::BadFileMode, fileErrorDescription(err::BadFileMode) + ": " + name + " holds " + img.movedText +
                                   " on its line " + std::to_string(img.faultLine) + ", where its header line " +
                                   std::to_string(img.headerEndLine) + " (" + hl::caption(img.headerEndLine) +
                                   ") belongs: \"END\" ends the project lines, so the header would end there and "
                                   "every line after it would be lost; the file is not opened"};
        break;
    case ReadProblem::Binary:
        f = {err::BadFileMode, fileErrorDescription(err::BadFileMode) + ": " + name + " holds binary data " +
                                   img.binaryPlace + ", not the text of a project file, and is not opened"};
        break;
    case ReadProblem::UnendedLine:
        f = {err::InputPastEnd, fileErrorDescription(err::InputPastEnd) + ": " + name + " ends inside its line " +
                                    std::to_string(img.unendedLine) +
                                    ", which has no line break; the file has been cut off and is not opened"};
        break;
    case ReadProblem::BadCounts: {
        const std::string shown = img.counts.size() > 40 ? img.counts.substr(0, 40) + "..." : img.counts;
        f = {err::BadFileMode, fileErrorDescription(err::BadFileMode) + ": " + name + " holds \"" + shown +
                                   "\" on its line 1 where the count of its head codes belongs; the file is not opened"};
        break;
    }
    case ReadProblem::UnknownFormat:
        msgBox(s, "Unknown file format please update to a newer version of QOR " + s.NewLine + s.NewLine + name + " " +
                      formatFound(img) + ".",
               MsgButtons::OK, MsgIcon::Critical, "File Error - Unknown file format");
        return;
    case ReadProblem::DoubledLineEnd:
        f = {err::BadFileMode, fileErrorDescription(err::BadFileMode) + ": " + name + " ends its line " +
                                   std::to_string(img.faultLine) +
                                   " with CR CR LF, where a project file ends each line with one line break; read so, "
                                   "an empty line would follow each such line and move the lines after it, so the "
                                   "file is not opened"};
        break;
    case ReadProblem::LostHeaderLine:
        f = {err::BadFileMode, pipeLineAsComment(img, name) +
                                   ": a line of its project header is missing, so the file is not opened"};
        break;
    case ReadProblem::HeaderLineAdded: {
        const std::string shown = img.movedText.size() > 60 ? img.movedText.substr(0, 60) + "..." : img.movedText;
        f = {err::BadFileMode, fileErrorDescription(err::BadFileMode) + ": " + name + " holds " +
                                   std::to_string(img.writtenLines) + " project lines where its line 1 counts " +
                                   std::to_string(img.countedLines) + ", and \"" + cp1252ToUtf8(shown) +
                                   "\" on its line " + std::to_string(img.faultLine) + ", where its " + img.movedPlace +
                                   " belongs: a line has been added to its project header and every line after it "
                                   "would be read in the place of another, so the file is not opened"};
        break;
    }
    case ReadProblem::MovedHeaderLine:
        f = {err::BadFileMode, pipeLineAsComment(img, name) + ", and an empty line among its pipe lines on its line " +
                                   std::to_string(img.emptyPipeLine) +
                                   ": a line of its project header has been moved, so the file is not opened"};
        break;
    case ReadProblem::Truncated:
        f = {err::InputPastEnd, fileErrorDescription(err::InputPastEnd) + ": " + name + " ends after its line " +
                                    std::to_string(img.fileLines) +
                                    ", before its project lines; the file has been cut off and is not opened"};
        break;
    case ReadProblem::TooManyLines:
        f = {err::SubscriptOutOfRange, "Subscript out of range: " + name + " holds more than " +
                                            std::to_string(MaxProjectLines) +
                                            " project lines, the most a project can hold; the file is not opened"};
        break;
    case ReadProblem::TooManyRecords:
        if (img.countOnLine1 > MaxHeadCodeRecords)
            f = {err::SubscriptOutOfRange, "Subscript out of range: " + name + " counts " +
                                                std::to_string(img.countOnLine1) + " head-code records on its line 1, more than the " +
                                                std::to_string(MaxHeadCodeRecords) +
                                                " a project can hold; the file is not opened"};
        else
            f = {err::SubscriptOutOfRange, "Subscript out of range: " + name + " holds more than " +
                                                std::to_string(MaxHeadCodeRecords) +
                                                " head-code records, the most a project can hold; the file is not opened"};
        break;
    case ReadProblem::NoHeadCodeRecord:
        f = {err::BadFileMode,
             fileErrorDescription(err::BadFileMode) + ": " + name + " holds " + img.movedText + " on its line " +
                 std::to_string(img.faultLine) + ", after its \"END\" line on its line " +
                 std::to_string(img.endFileLine) + ", where only its head-code records belong: " + img.notRecordWhy +
                 ", so it is no head-code record; the file is not opened."};
        // A record taken out, or made a comment, would move every record
        // after it onto another code: a record is put right where it stands.
        // A pipe line after an "END" written too early belongs above it.
        // A line that reads both ways is told both ways.
        if (const std::string align =
                headCodeRecordAdvice(img.movedLine, img.recordPlace, false, "in the file, and open it again");
            !align.empty())
            f.description += " " + align +
                             (readsAsPipeLine(img.movedLine)
                                  ? " If that line is a pipe line, move it above the \"END\" line instead, and open it again."
                                  : "");
        else
            f.description += " Take that line out of the file, or move it above the \"END\" line as a comment line "
                             "(beginning with \"'\"), and open it again.";
        break;
    case ReadProblem::RecordOutOfPlace: {
        const std::string& written = img.recordNumbered;
        const std::string code = std::to_string(img.recordPlace);
        f = {err::BadFileMode,
             fileErrorDescription(err::BadFileMode) + ": " + name + " holds " + img.movedText + " on its line " +
                 std::to_string(img.faultLine) + ", where the head-code record of code " + code +
                 " stands, beyond the " + std::to_string(img.countOnLine1) +
                 (img.countOnLine1 == 1 ? " head code" : " head codes") + " its line 1 counts: it is numbered \"" +
                 cp1252ToUtf8(written.size() > 10 ? written.substr(0, 10) + "..." : written) +
                 "\", so read as the record of code " + code +
                 " it would give the heads of that code figures written for another code, or none; the file is not "
                 "opened. Number that record " + headCodeNumber(img.recordPlace) +
                 ", or take that line out of the file, and open it again."};
        break;
    }
    case ReadProblem::None: return;
    }
    showFileFailure(s, f, appTitle(s), 10);
    WriteErrorLog(s, f.description, "QOR readin", f.code, nullptr);
}

// Steps 14 to 16 of the reader: flags, menus and the editing state of a new
// project, then the second snapshot.
void finishRead(Session& s, BusyPointer& busy) {
    auto& iv = s.IntVars;
    auto& sd = s.sd;
    iv[iv::DataChanged] = 0;
    iv[iv::CalcState] = 1;
    iv[iv::SaveWithoutPrompt] = 0;
    app(s).setMenuEnabled("Fedit", true);
    app(s).setMenuEnabled("Fcalc", false);
    app(s).setStatusText(1, "");
    app(s).setMenuVisible("Fsav", true);
    app(s).setMenuVisible("Fsave", true);
    app(s).setMenuVisible("Fpinp", true);
    app(s).setMenuEnabled("Fundo", true);

    resetEditingState(s);
    sd[sdv::ViewTitle] = "Plan";

    busy.release();
    recordProjectStart(s);
}

} // namespace

void resetEditingState(Session& s) {
    auto& iv = s.IntVars;
    auto& sd = s.sd;
    iv[iv::PipeLabelItem] = 0;
    iv[iv::ViewKind] = 1;
    iv[iv::CommandMode] = 7;
    iv[iv::ZoomStage] = 0;
    iv[iv::SizeColoursOn] = 0;
    iv[iv::RedrawRequest] = 0;
    for (int k = sdv::TreeMainStart; k <= sdv::TreeSide2Heads; ++k) sd[k].clear();
    sd[sdv::TreeRangeCount] = "1";
    sd[sdv::TreeSide1Heads] = "1";
    sd[sdv::TreeHeadCode] = "3";
    sd[sdv::TreeSide2Heads] = "0";
    s.FloatVars[fv::HeightFilterOn] = 1;
    s.FloatVars[fv::HeightFilterMin] = 0;
    s.FloatVars[fv::HeightFilterMax] = 10;
}

std::string FixDesignAuthorityName(const std::string& name) {
    if (name == "BS 9251, Residential and domestic sprinklers") return "BS 9251 : Residential and domestic sprinklers";
    if (name == "AS2118.1, Standards Australia - Fire Sprinkler") return "AS2118.1 : Standards Australia - Fire Sprinkler";
    return name;
}

std::string userLibraryPath(const Session& s) { return resolvePath(s.ProgramFolder + "/Library/user.hcl"); }

namespace {
// Why the record of a "HEAD" line cannot be the line of code's place in the
// library as File > New reads it; empty where it can.
std::string headLineRecordFault(const std::string& record, int code) {
    if (trimBlanksAndTabs(record).empty())
        return "head code " + std::to_string(code) +
               "'s record is blank, and File > New would take the next record in its place";
    return headCodeLine(record, code).why;
}
} // namespace

void makeUserLibrary(Session& s) {
    trapStep(s, "Startup", "ReadInQORLast", 1000, [&] {
        const std::string lib = s.ProgramFolder + "/Library/";
        if (!DirExists(lib)) MakeDir(s, lib);
        const std::string hcl = userLibraryPath(s);
        // Whatever stands under the name (a folder too) is left untouched.
        if (pathExistsAnyCase(hcl)) return;
        // Nothing is written where File > New would read it otherwise; the
        // "HEAD" lines stay in the last-state file, and the next start tries
        // again once the line named is mended.
        const auto refuse = [&](const std::string& why) {
            msgBox(s,
                   toNativePath(hcl) + " is not made from the head codes of the last-state file " +
                       toNativePath(lastStateFilePath(s)) + ": " + why + ". Mend its \"HEAD\" line, and start QOR again.",
                   MsgButtons::OK, MsgIcon::Exclamation, HeadCodeReferenceCuts::Title);
        };
        const auto place = [](const Session::HeadLine& h) {
            return "its line " + std::to_string(h.lineNo) + " holds " + asItStands(h.text);
        };
        // A line beyond the library's last record would take its place, and
        // that record would be lost with the lines once the library is made.
        if (s.LastStateHeadLines.size() > std::size_t(MaxHeadCodeRecords)) {
            const Session::HeadLine& h = s.LastStateHeadLines[std::size_t(MaxHeadCodeRecords)];
            refuse(place(h) + ": it is the " + std::to_string(MaxHeadCodeRecords + 1) +
                   "st \"HEAD\" line, and a library holds no more than " + std::to_string(MaxHeadCodeRecords) +
                   " head codes: its record would take the place of head code " + std::to_string(MaxHeadCodeRecords) +
                   "'s, which would be lost");
            return;
        }
        // Each line judged as File > New will judge the record it gives,
        // and named by its line in the last-state file.
        for (std::size_t k = 0; k < s.LastStateHeadLines.size(); ++k) {
            const Session::HeadLine& h = s.LastStateHeadLines[k];
            const int code = int(k) + 1;
            const std::string rec = headCodeOfHeadLine(h.text, code);
            const std::string why = headLineRecordFault(rec, code);
            if (why.empty()) continue;
            if (trimBlanksAndTabs(rec).empty()) {
                refuse(place(h) + " with no record after \"HEAD\": " + why);
                return;
            }
            const std::string advice = headCodeRecordAdvice(rec, code, false, "after \"HEAD \"");
            refuse(place(h) + ": " + why + ", so it is no head-code record" +
                   (advice.empty() ? std::string() : ". " + advice.substr(0, advice.size() - 1)));
            return;
        }
        std::vector<std::string> records;
        std::string text;
        for (int i = 1; i <= s.IntVars[iv::HeadCodeCount]; ++i) {
            records.push_back(headCodeCut(s.HeadCodeTable[size_t(i)], HeadCodeLibraryWidth));
            text += records.back() + "\r\n";
        }
        if (const std::string no = libraryNotReadBack(text, records, LibraryReader::FileNew); !no.empty()) {
            // Named by the first "HEAD" line whose records up to it would
            // not read back: the line to mend, not the library's.
            std::string upTo;
            for (std::size_t k = 0; k < records.size() && k < s.LastStateHeadLines.size(); ++k) {
                upTo += records[k] + "\r\n";
                const std::vector<std::string> first(records.begin(), records.begin() + std::ptrdiff_t(k) + 1);
                if (const std::string at = libraryNotReadBack(upTo, first, LibraryReader::FileNew); !at.empty()) {
                    refuse(place(s.LastStateHeadLines[k]) + ": " + at);
                    return;
                }
            }
            refuse(no);
            return;
        }
        // Whole or not at all: a cut-short library would never be written again.
        FileFailure f;
        if (!writeFileAtomically(&s.hosts.fileFault, hcl, text, f))
            throw QorError(f.code, "QOR", settings_io::writeFailureText("", f, hcl));
        // The references cut are told only now that the library holds them:
        // beside a line refused they would make a second box at every start.
        HeadCodeReferenceCuts cuts;
        for (std::size_t k = 0; k < s.LastStateHeadLines.size(); ++k)
            cuts.keep(headCodeOfHeadLine(s.LastStateHeadLines[k].text, int(k) + 1), int(k) + 1);
        // Made from them: closedown writes them back no more.
        s.LastStateHeadLines.clear();
        if (cuts.any())
            msgBox(s, cuts.message(toNativePath(lastStateFilePath(s))), MsgButtons::OK, MsgIcon::Information,
                   HeadCodeReferenceCuts::Title);
    });
}

ReadProblem parseProjectFile(const std::string& fileBytes, ProjectFileImage& img) {
    img = ProjectFileImage{};
    // A text editor may put UTF-8's byte-order mark before line 1; it is no
    // letter of the owner's field.
    constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
    const bool marked = fileBytes.rfind(Utf8Mark, 0) == 0;
    const std::string unmarked = marked ? fileBytes.substr(Utf8Mark.size()) : std::string();
    const std::string& bytes = marked ? unmarked : fileBytes;
    const TextCheck text = checkText(bytes);
    const std::vector<std::string> file = splitFileLines(bytes);
    std::string f[4];
    if (!file.empty()) {
        const std::string& first = file[0];
        std::size_t pos = 0;
        for (int k = 0; k < 4 && pos <= first.size(); ++k) {
            const std::size_t comma = first.find(',', pos);
            const std::size_t end = comma == std::string::npos ? first.size() : comma;
            f[k] = inputField(first.substr(pos, end - pos));
            if (comma == std::string::npos) break;
            pos = comma + 1;
        }
    }
    img.ownerRef = f[0];
    img.created = f[1];
    img.counts = f[2];
    img.formatVersion = normaliseVersion(f[3]);
    img.versionField = f[3];
    img.fileLines = int(file.size());
    img.empty = bytes.empty();
    img.utf16 = bytes.rfind("\xFF\xFE", 0) == 0 || bytes.rfind("\xFE\xFF", 0) == 0;
    img.binaryLine = int(text.binaryLine);
    img.binaryPlace = binaryDataPlace(bytes);
    // A CR CR LF ending reads as a line and an empty one, and a lost header
    // line moves the later ones up: either way the header comes apart, a
    // pipe is read as the comment line, and a save would write it so.
    const int doubled = lineEndedTwice(bytes);
    const auto lostHeaderLine = [&img](int fileLine) {
        if (img.lines.size() < std::size_t(hl::Comments) ||
            !(readsAsPipeLine(img.lines[hl::Comments - 1]) || cutPipeLine(img.lines[hl::Comments - 1])))
            return false;
        img.faultLine = fileLine;
        return true;
    };

    // The end mark written otherwise ("end", "END" and a tab) as the last
    // line of the file, with no "END" line before it and nothing after it:
    // it can only be the end, and it is read as the "END" line it is meant
    // for (told), so that a save writes one "END" and counts it once.
    const auto takeEndWrittenOtherwise = [&](int fileLine) {
        if (img.lines.size() <= std::size_t(hl::Last) || fileLine != int(file.size()) ||
            upperAscii(trimBlanksAndTabs(img.lines.back())) != "END" ||
            std::find(img.lines.begin() + hl::Last, img.lines.end(), "END") != img.lines.end())
            return;
        img.endWrittenOtherwise = asItStands(file.back());
        img.endWrittenLine = fileLine;
        img.lines.back() = "END";
        img.endSeen = true;
    };

    std::size_t next = 1; // index of the next file line
    if (img.ownerRef.find(':') == 2) {
        img.version = 0;
        img.formatVersion.clear();
        if (text.binaryLine != 0) return ReadProblem::Binary;
        if ((img.faultLine = doubled) != 0) return ReadProblem::DoubledLineEnd;
        for (; next < file.size(); ++next) {
            if (img.lines.size() >= std::size_t(MaxProjectLines)) return ReadProblem::TooManyLines;
            img.lines.push_back(Trim(file[next]));
        }
        // Line 1 is no project line here.
        for (std::size_t i = 0; i < img.lines.size() && i < std::size_t(hl::Last); ++i)
            if (endsProjectLines(img.lines[i])) return headerReadsAsEnd(img, int(i) + 1, int(i) + 2, file[i + 1]);
        // This layout counts nothing, but every writer of it ends the pipes
        // with an end mark, in capitals or not: a file without one has lost
        // its tail.
        takeEndWrittenOtherwise(int(file.size()));
        for (std::size_t i = hl::Last; i < img.lines.size() && !img.endSeen; ++i)
            img.endSeen = endMark(img.lines[i]);
        if (!img.endSeen) return ReadProblem::CutShort;
        // The project lines end at the first "END" line, as in every other
        // layout (the check and every save end them there): what follows
        // it is no part of the project, and is told.
        const auto end = std::find_if(img.lines.begin() + std::min<std::ptrdiff_t>(hl::Last, std::ssize(img.lines)),
                                      img.lines.end(), [](const std::string& l) { return endsProjectLines(l); });
        if (end != img.lines.end()) {
            const std::size_t at = std::size_t(end - img.lines.begin());
            img.endFileLine = int(at) + 2;
            for (std::size_t i = at + 1; i < img.lines.size(); ++i)
                if (!img.lines[i].empty() && !endsProjectLines(img.lines[i]))
                    noteAfterEnd(img, int(i) + 2, img.lines[i], readsAsPipeLine(img.lines[i]));
            img.lines.resize(at + 1);
        }
        return lostHeaderLine(hl::Comments + 1) ? ReadProblem::LostHeaderLine : ReadProblem::None;
    }

    const double v = Val(img.formatVersion);
    if (!(v >= 1 && v < 4)) return ReadProblem::UnknownFormat;
    img.version = int(roundHalfEven(v));
    if (img.version < 1 || img.version > 3) return ReadProblem::UnknownFormat;
    if (text.binaryLine != 0) return ReadProblem::Binary;
    if ((img.faultLine = doubled) != 0) return ReadProblem::DoubledLineEnd;
    img.countedLines = countedProjectLines(img.counts);

    // Without its count the records after "END" would all be dropped by the
    // next save: a count that is no number is not taken as 0.
    if (img.counts.size() < 3 || img.counts.find_first_not_of("0123456789") < 3) return ReadProblem::BadCounts;
    const long long count = roundHalfEven(Val(img.counts.substr(0, 3)));
    img.countOnLine1 = count < 0 ? 0 : int(count);
    if (count > MaxHeadCodeRecords) return ReadProblem::TooManyRecords;
    img.headCodeCount = img.countOnLine1;

    if (img.version >= 2) {
        if (file.size() < 4) return ReadProblem::Truncated;
        img.supplyLine = file[2];
        next = 4;
    }

    const bool keepEmpty = img.version == 3;
    bool inRecords = false;
    int commentFileLine = 0; // the line of the file read as the comment line
    std::vector<int> fileLineOf; // the line of the file each project line before "END" was read from
    std::vector<AfterEnd> afterEnd; // the lines after "END", "END" lines and empty lines aside
    int endBeforeHeader = 0;        // the line of the file of an empty project's "END"
    // A line other than "END" read after the first "END" line: every "END"
    // line from then on stands among the records, where no writer puts one.
    bool pastEndLines = false;
    int endsPushedAmongRecords = 0; // those of them read as project lines
    const auto endAmongRecords = [&](int fileLine) {
        if (!pastEndLines) return false;
        if (++img.endsAmongRecords == 1) img.secondEndLine = fileLine;
        return true;
    };
    while (next < file.size()) {
        std::string line = file[next++];
        if (!keepEmpty && line.empty()) {
            // Read past, though a writer may have counted it.
            if (!inRecords) ++img.skippedLines;
            continue;
        }
        if (endsProjectLines(line)) {
            // Only a project saved before its header was stored ends
            // before it: at its first line, its line 1 counting no more,
            // and no more than the records it counts after it (below).
            const bool emptyProject = img.lines.empty() && img.countedLines >= 0 && img.countedLines <= 1;
            if (!inRecords && img.lines.size() < std::size_t(hl::Last) && !emptyProject)
                return headerReadsAsEnd(img, int(img.lines.size()) + 1, int(next), line);
            if (!inRecords && emptyProject) endBeforeHeader = int(next);
            if (!inRecords) img.endFileLine = int(next);
            if (img.lines.size() >= std::size_t(MaxProjectLines)) return ReadProblem::TooManyLines;
            img.lines.push_back("END");
            ++img.writtenLines;
            if (endAmongRecords(int(next))) ++endsPushedAmongRecords;
            inRecords = true;
            img.endSeen = true;
            if (next < file.size()) {
                line = file[next++];
                // An "END" line written next is read with this one, and is
                // no less a line its writer counted.
                if (endsProjectLines(line)) {
                    ++img.writtenLines;
                    endAmongRecords(int(next));
                }
            }
        }
        if (!inRecords) {
            if (img.lines.size() >= std::size_t(MaxProjectLines)) return ReadProblem::TooManyLines;
            img.lines.push_back(Trim(line));
            fileLineOf.push_back(int(next));
            ++img.writtenLines;
            if (img.lines.size() == std::size_t(hl::Comments)) commentFileLine = int(next);
            if (img.lines.size() >= std::size_t(hl::FirstPipeLine) && img.lines.back().empty() && img.emptyPipeLine == 0)
                img.emptyPipeLine = int(next);
        } else if (!endsProjectLines(line) && !line.empty()) {
            afterEnd.push_back({line, int(next), readsAsPipeLine(line)});
            pastEndLines = true;
        }
    }
    // What follows "END" is the head-code records. A line there that reads
    // as a pipe line stands after an "END" written too early: it is no
    // record while the records line 1 counts stand without it, and it is
    // left out; else the count needs it, and it is read as a record where
    // the check reads it as one. Either way the opening tells of it. Any
    // other line the check reads as no record refuses the file: taken as
    // one, the heads of its code would take values no one wrote, and left
    // out, every record after it would move to another code.
    if (endBeforeHeader != 0 && !onlyRecordsAfter(img, afterEnd))
        return headerReadsAsEnd(img, hl::First, endBeforeHeader, file[std::size_t(endBeforeHeader) - 1]);
    const int pipesAfterEnd =
        int(std::count_if(afterEnd.begin(), afterEnd.end(), [](const AfterEnd& a) { return a.pipe; }));
    const bool leaveOut = pipesAfterEnd > 0 && int(afterEnd.size()) - pipesAfterEnd >= img.countOnLine1;
    // A line of blanks is how every writer writes a record left empty; one
    // the records line 1 counts stand without holds nothing, and is read
    // past as an empty line is, so that no record after it moves.
    const auto blank = [](const AfterEnd& a) { return trimBlanksAndTabs(a.line).empty(); };
    const int blanks = int(std::count_if(afterEnd.begin(), afterEnd.end(), blank));
    const bool skipBlanks =
        int(afterEnd.size()) - blanks - (leaveOut ? pipesAfterEnd : 0) >= img.countOnLine1;
    for (const AfterEnd& a : afterEnd) {
        if (a.pipe) {
            noteAfterEnd(img, a.fileLine, a.line, true);
            if (leaveOut) continue;
        }
        if (skipBlanks && blank(a)) continue;
        if (img.records.size() >= std::size_t(MaxHeadCodeRecords)) return ReadProblem::TooManyRecords;
        const int place = int(img.records.size()) + 1;
        const HeadCodeLine read = headCodeLine(a.line, place);
        if (!read.why.empty()) {
            img.notRecordWhy = read.why;
            img.faultLine = a.fileLine;
            img.movedText = asItStands(a.line);
            img.movedLine = a.line;
            img.recordPlace = place;
            return ReadProblem::NoHeadCodeRecord;
        }
        const std::string record = headCodeRecordAsRead(read.record);
        // Beyond the records line 1 counts a record was added by hand: the
        // heads of its place's code would take figures written for another
        // code, or none, where it is numbered otherwise.
        if (place > img.countOnLine1 && !headCodeInPlace(record, place)) {
            img.faultLine = a.fileLine;
            img.movedText = asItStands(a.line);
            img.recordPlace = place;
            img.recordNumbered = headCodeWrittenNumber(record);
            return ReadProblem::RecordOutOfPlace;
        }
        img.records.push_back(record);
    }
    img.pipeLinesAsRecords = pipesAfterEnd > 0 && !leaveOut;
    if (img.headCodeCount == 0 && !fileLineOf.empty()) takeEndWrittenOtherwise(fileLineOf.back());
    // A file cut off (a full disk, a copy broken off) still starts with a
    // good first line: its own counts tell that something is missing.
    if (!img.endSeen && img.countedLines > 0 && int(img.lines.size()) < img.countedLines) return ReadProblem::CutShort;
    // Without an "END" line, lines that end inside the header were cut off
    // there: saved, the "END" every writer adds would stand in the header.
    if (!img.endSeen && !img.lines.empty() && img.lines.size() < std::size_t(hl::Last)) return ReadProblem::Truncated;
    if (int(img.records.size()) < img.headCodeCount) {
        // Nothing is missing when the end mark stands written otherwise
        // ("end", "END" and a tab): the records after it were read as
        // project lines. That line is named as it stands.
        for (std::size_t i = hl::Last; !img.endSeen && i < img.lines.size(); ++i)
            if (endMark(trimBlanksAndTabs(img.lines[i]))) {
                img.faultLine = fileLineOf[i];
                img.movedText = asItStands(file[std::size_t(fileLineOf[i]) - 1]);
                return ReadProblem::UnreadEndLine;
            }
        return ReadProblem::CutShort;
    }
    const int recordsCounted = img.headCodeCount;
    // Every line after "END" is a record: a count below them would leave the
    // rest out of the project, and the next save would drop them.
    img.headCodeCount = int(img.records.size());
    // A record or a line cut inside still reads as one, with a wrong value:
    // only the missing line break, which every writer puts at the end of
    // each line, tells that it was cut, unless the rest of the file shows
    // the last line whole: the "END" line, or the last of the records line
    // 1 counts with its figures whole (a hand edit saved by an editor that
    // ends the last line without a break).
    if ((img.unendedLine = int(text.unendedLine)) != 0) {
        const std::string last = Trim(file.back());
        const int code = int(img.records.size());
        const HeadCodeColumns pressure = headCodeMinPressureCols(code);
        if (img.endSeen && code == recordsCounted) {
            if (last == "END" || img.endWrittenLine != 0) img.unendedWhole = ProjectFileImage::Unended::EndLine;
            else if (code > 0 && int(last.size()) >= pressure.first + pressure.count - 1)
                img.unendedWhole = ProjectFileImage::Unended::Record;
        }
        if (img.unendedWhole == ProjectFileImage::Unended::No) return ReadProblem::UnendedLine;
    }
    if (img.countedLines < 0) return lostHeaderLine(commentFileLine) ? ReadProblem::LostHeaderLine : ReadProblem::None;
    // A file with fewer lines than it counts has lost some, and one with
    // more has gained some: either way every line after the place moved is
    // read as another. Only the "END" of a project without pipe lines went
    // uncounted, by the program's earlier writer, and it moves nothing.
    // Versions 1 and 2 read past empty lines, which their writers may or may
    // not have counted.
    // Pipe lines left out after an "END" written too early may be counted
    // too: they are told as such.
    const int leftOut = img.pipeLinesAsRecords ? 0 : img.pipeLinesAfterEnd;
    const auto fits = [&](int lines) {
        return img.countedLines >= lines && img.countedLines <= lines + std::max(img.skippedLines, leftOut);
    };
    // "END" lines among the records that line 1 does not count move no
    // other line: they are told as what they are, not as lines added.
    img.endsUncounted = img.endsAmongRecords > 0 && !fits(img.writtenLines);
    const int written = img.writtenLines - (img.endsUncounted ? img.endsAmongRecords : 0);
    const int held = int(img.lines.size()) - (img.endsUncounted ? endsPushedAmongRecords : 0);
    const bool endLast = held == written && held > 0 && img.lines[std::size_t(held) - 1] == "END";
    const bool uncountedEnd = img.countedLines <= hl::Last && written == img.countedLines + 1 && endLast;
    const bool counted = fits(written);
    if ((written < img.countedLines || (!counted && !uncountedEnd)) && lostHeaderLine(commentFileLine))
        return ReadProblem::LostHeaderLine;
    if (!counted && !uncountedEnd) {
        // The writers of this format counted the placeholders of deleted
        // and moved pipes, which they leave out, and left a new project's
        // "END" uncounted: such a file holds fewer lines than it counts, or
        // one more ending in "END". Lines added in a text editor or by a
        // program that keeps no count give more. Only the count of head
        // codes is read from line 1, so the count alone refuses nothing: a
        // header line that does not read as its own, as when a line added
        // above it moved it down, does.
        if (written > img.countedLines && headerMovedDown(img, fileLineOf, written - img.countedLines))
            return ReadProblem::HeaderLineAdded;
        img.linesAdded = written > img.countedLines && !(written == img.countedLines + 1 && endLast);
        img.miscounted = true;
    }
    // The writers put no empty line among the pipe lines: one there, with a
    // pipe line where the comment line belongs, is a header line moved down.
    if (img.emptyPipeLine != 0 && lostHeaderLine(commentFileLine)) return ReadProblem::MovedHeaderLine;
    return ReadProblem::None;
}

bool endsProjectLines(const std::string& line) { return Trim(line) == "END"; }

int lineNotReadBack(const std::string& text, int version, std::string& why) {
    ProjectFileImage img;
    const ReadProblem p = parseProjectFile(text, img);
    const std::vector<std::string> file = splitFileLines(text);
    if (p == ReadProblem::Binary) {
        const std::string& line = file[img.binaryLine - 1];
        const auto at = std::find_if(line.begin(), line.end(), isBinaryByte);
        why = (at == line.end() ? std::string("holds a control character")
                                : "holds the control character " + controlCharacterName(static_cast<unsigned char>(*at))) +
              ", which the project file cannot hold";
        return img.binaryLine;
    }
    // The line a file read otherwise than written is named by: the one at
    // fault, the one it ends inside, its end mark written otherwise, else
    // line 1 with its counts.
    const auto readOtherwise = [&] {
        why = "is not read back as it is written";
        const int at = img.faultLine        ? img.faultLine
                       : img.unendedLine    ? img.unendedLine
                       : img.endWrittenLine ? img.endWrittenLine
                                            : 1;
        return std::max(1, std::min(at, int(file.size())));
    };
    if (p == ReadProblem::NoHeadCodeRecord) {
        why = "is not read back as a head-code record: " + img.notRecordWhy;
        return img.faultLine;
    }
    if (p == ReadProblem::HeaderEndLine && (version == 0) == (img.version == 0)) {
        why = std::string("reads \"END\", which ends the project lines") + (version == 0 ? " of a saved project" : "") +
              ": the header would end there, and every line after it would be lost";
        return img.faultLine;
    }
    if (version == 0)
        return p != ReadProblem::None || img.version != 0 || !img.endWrittenOtherwise.empty() ||
                       img.unendedWhole != ProjectFileImage::Unended::No
                   ? readOtherwise()
                   : 0;
    // Versions 1 and 2 are read past their empty lines, which they may not
    // count: only what the reader refuses is told there.
    if (p == ReadProblem::None && img.version == version && version != 3) return 0;
    // Lines 1 to 4, then the project lines up to the first "END".
    constexpr int Before = 4;
    if (p == ReadProblem::None && img.version == 3 && img.writtenLines < img.countedLines) {
        why = "reads \"END\", which ends the project lines: the lines after it would be read as head-code "
              "records and lost";
        // The first: every "END" after it is read as one more project line.
        return Before + int(std::find(img.lines.begin(), img.lines.end(), "END") - img.lines.begin()) + 1;
    }
    if (p != ReadProblem::None || img.version != version || img.miscounted || !img.endWrittenOtherwise.empty() ||
        img.unendedWhole != ProjectFileImage::Unended::No)
        return readOtherwise();
    const int firstRecord = Before + img.writtenLines + 1;
    if (int(img.records.size()) != img.countOnLine1) {
        // A record read as the end of the project lines, or left out.
        for (int line = firstRecord; line <= int(file.size()); ++line)
            if (endsProjectLines(file[std::size_t(line) - 1]) || file[std::size_t(line) - 1].empty()) {
                why = "is not read back as a head-code record";
                return line;
            }
        why = "is not read back as it is written";
        return firstRecord;
    }
    return 0;
}

ReadProblem addLibraryRecords(const std::string& libraryBytes, ProjectFileImage& img, std::vector<int>& libraryLines) {
    LibraryRecordLines lib = libraryRecordLines(libraryBytes);
    img.records = std::move(lib.lines);
    libraryLines = std::move(lib.lineNos);
    if (img.records.size() > std::size_t(MaxHeadCodeRecords)) return ReadProblem::TooManyRecords;
    img.headCodeCount = int(img.records.size());
    return ReadProblem::None;
}

namespace {

// A head-code library is a little text file; a larger one is no library.
constexpr std::size_t MaxLibraryFileBytes = 1u << 20;

void reportLibraryProblem(const Session& s, ReadProblem p, int line, const std::string& path, const std::string& bytes) {
    const std::string name = ReturnFileName(path);
    FileFailure f;
    if (p == ReadProblem::Binary)
        f = {err::BadFileMode, fileErrorDescription(err::BadFileMode) + ": " + name + " holds binary data " +
                                   binaryDataPlace(bytes) + ", not the text of a head-code library, and is not used"};
    else if (p == ReadProblem::UnendedLine)
        f = {err::InputPastEnd, fileErrorDescription(err::InputPastEnd) + ": " + name + " ends inside its line " +
                                    std::to_string(line) +
                                    ", which has no line break; the file has been cut off and is not used"};
    else
        return;
    showFileFailure(s, f, appTitle(s), 11);
    WriteErrorLog(s, f.description + " : " + path, "QOR readin", f.code, nullptr);
}

} // namespace

LibraryRecordLines libraryRecordLines(const std::string& text) {
    LibraryRecordLines r;
    const std::vector<std::string> lines = splitFileLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (trimBlanksAndTabs(lines[i]).empty()) continue;
        r.lines.push_back(lines[i]);
        r.lineNos.push_back(int(i) + 1);
    }
    return r;
}

std::string libraryLineNoRecord(const std::string& line, int lineNo, const std::string& why) {
    return "holds " + asItStands(line) + " on its line " + std::to_string(lineNo) + ": " + why +
           ", so it is no head-code record";
}

ReadProblem headCodeLibraryProblem(const std::string& bytes, int& line) {
    const TextCheck text = checkText(bytes);
    line = int(text.unendedLine);
    if (text.binaryLine != 0) return ReadProblem::Binary;
    if (line != 0) return ReadProblem::UnendedLine;
    return ReadProblem::None;
}

std::string headCodeLibraryNotRead(const std::string& bytes) {
    int line = 0;
    switch (headCodeLibraryProblem(bytes, line)) {
    case ReadProblem::Binary: return "it would hold binary data " + binaryDataPlace(bytes);
    case ReadProblem::UnendedLine: return "it would end inside its line " + std::to_string(line) + ", with no line break";
    default: return {};
    }
}

std::string libraryNotReadBack(const std::string& bytes, const std::vector<std::string>& records, LibraryReader reader) {
    if (std::string no = headCodeLibraryNotRead(bytes); !no.empty()) return no;
    const bool load = reader == LibraryReader::Load;
    const std::string by = load ? "Load" : "File > New";
    const LibraryRecordLines lib = libraryRecordLines(decodeFileText(bytes).text);
    const std::vector<std::string>& lines = lib.lines;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const int code = int(i) + 1;
        // A blank line takes no code: every record after it would move onto
        // the code before its own.
        if (trimBlanksAndTabs(records[i]).empty())
            return "head code " + std::to_string(code) + "'s record is blank, and " + by +
                   " would take the next record in its place";
        if (i >= lines.size() || (load && lines[i] != records[i]))
            return "head code " + std::to_string(code) + "'s record " + asItStands(records[i]) +
                   " would not read back as it stands" +
                   (i < lines.size() ? ": " + by + " would take " + asItStands(lines[i]) + " in its place" : "");
        const HeadCodeLine read = headCodeLine(lines[i], code, load);
        if (!read.why.empty())
            return "it would hold, as head code " + std::to_string(code) + ", a record that " +
                   libraryLineNoRecord(lines[i], lib.lineNos[i], read.why);
        // The same text is not the same record where the project reads it in
        // other columns than Load would (blanks before its code, say).
        if (const std::string differ = headCodeFiguresDiffer(records[i], code, read.record, code); !differ.empty())
            return "head code " + std::to_string(code) + "'s record \"" + utf8FromText(records[i]) +
                   "\" would read back as another: " + (load ? "loaded, " : "read by File > New, ") + differ +
                   (load ? " in the project" : " in the head codes the start took");
    }
    if (lines.size() > records.size())
        return "it would hold " + std::to_string(lines.size()) + " records where " +
               (load ? "the project holds " : "the start took ") + std::to_string(records.size());
    return {};
}

LibraryRead readHeadCodeLibrary(const Session& s, const std::string& path, std::string& bytes) {
    bytes.clear();
    const std::string file = resolvePath(path);
    // Only nothing under the name is a missing library: a folder, a pipe or
    // a link that leads nowhere there is a library that cannot be read.
    if (!pathExistsAnyCase(file)) return LibraryRead::Missing;
    FileFailure f;
    bool tooLarge = false;
    if (!readWholeFile(s, file, bytes, f, MaxLibraryFileBytes, tooLarge)) {
        if (tooLarge)
            f = {err::BadFileMode, fileErrorDescription(err::BadFileMode) + ": " + ReturnFileName(file) +
                                       " is larger than " + std::to_string(MaxLibraryFileBytes) +
                                       " bytes, far more than a head-code library holds, and is not used"};
        else if (f.description.find(file) == std::string::npos)
            f.description += ": " + file + " cannot be read and is not used";
        showFileFailure(s, f, appTitle(s), 11);
        WriteErrorLog(s, f.description + " : " + file, "QOR readin", f.code, nullptr);
        bytes.clear();
        return LibraryRead::Refused;
    }
    int line = 0;
    if (const ReadProblem p = headCodeLibraryProblem(bytes, line); p != ReadProblem::None) {
        reportLibraryProblem(s, p, line, file, bytes);
        bytes.clear();
        return LibraryRead::Refused;
    }
    bytes = decodeFileText(bytes).text;
    return LibraryRead::Ok;
}

namespace {
std::string advised(const std::string& advice) { return advice.empty() ? advice : ". " + advice; }
} // namespace

bool loadProjectFile(const Session& s, const std::string& file, ProjectFileImage& img) {
    std::string bytes;
    if (!readWithDialogs(s, file, bytes)) return false;
    ReadProblem problem = parseProjectFile(bytes, img);
    if (problem == ReadProblem::None && img.version == 0) {
        std::string library;
        const std::string libraryPath = userLibraryPath(s);
        if (!readWithDialogs(s, libraryPath, library)) return false;
        int line = 0;
        if (const ReadProblem p = headCodeLibraryProblem(library, line); p != ReadProblem::None) {
            reportLibraryProblem(s, p, line, libraryPath, library);
            return false;
        }
        std::vector<int> libraryLines;
        problem = addLibraryRecords(decodeFileText(library).text, img, libraryLines);
        // The records are saved with the project after its "END" line, where
        // a line the check reads as no record refuses the file.
        for (std::size_t k = 0; problem == ReadProblem::None && k < img.records.size(); ++k) {
            const int code = int(k) + 1;
            HeadCodeLine read = headCodeLine(img.records[k], code);
            if (read.why.empty()) {
                img.records[k] = std::move(read.record);
                continue;
            }
            const FileFailure f{err::BadFileMode,
                                fileErrorDescription(err::BadFileMode) + ": " + ReturnFileName(file) +
                                    " takes its head codes from " + toNativePath(resolvePath(libraryPath)) +
                                    ", which " + libraryLineNoRecord(img.records[k], libraryLines[k], read.why) +
                                    "; the file is not opened" +
                                    advised(headCodeRecordAdvice(img.records[k], code, false,
                                                                  "in the library, and open the file again"))};
            showFileFailure(s, f, appTitle(s), 10);
            WriteErrorLog(s, f.description, "QOR readin", f.code, nullptr);
            return false;
        }
        if (problem == ReadProblem::None) {
            // Kept as the project will save them, so that the tab, the
            // choosers and the saved file show one text.
            HeadCodeReferenceCuts cuts;
            for (std::size_t k = 0; k < img.records.size(); ++k) img.records[k] = cuts.keep(img.records[k], int(k) + 1);
            if (cuts.any())
                msgBox(s, cuts.message(toNativePath(resolvePath(libraryPath))), MsgButtons::OK, MsgIcon::Information,
                       HeadCodeReferenceCuts::Title);
        }
    }
    if (problem != ReadProblem::None) {
        reportProblem(s, problem, img, file);
        return false;
    }
    if (img.version != 0 && img.headCodeCount > img.countOnLine1)
        msgBox(s, ReturnFileName(file) + " counts " + std::to_string(img.countOnLine1) +
                      " head codes on its line 1 but holds " + std::to_string(img.headCodeCount) +
                      " head-code records after its \"END\" line; all " + std::to_string(img.headCodeCount) +
                      " are read, and the next save counts them on line 1",
               MsgButtons::OK, MsgIcon::Exclamation, appTitle(s));
    if (img.pipeLinesAfterEnd + img.otherLinesAfterEnd > 0)
        msgBox(s, linesAfterEndText(img, ReturnFileName(file), s.NewLine), MsgButtons::OK, MsgIcon::Exclamation,
               appTitle(s));
    if (img.endsUncounted) {
        const bool one = img.endsAmongRecords == 1;
        const std::string them = one ? "it" : "them";
        msgBox(s, ReturnFileName(file) + " holds " +
                      (one ? std::string("a second \"END\" line on its line ")
                           : std::to_string(img.endsAmongRecords) + " more \"END\" lines, the first on its line ") +
                      std::to_string(img.secondEndLine) + ", after its \"END\" line on its line " +
                      std::to_string(img.endFileLine) + ": only the first ends the project lines, so " +
                      (one ? "it ends" : "they end") + " nothing, and the head-code records are read on past " + them +
                      ". The next save writes " + them + " after the first \"END\" line.",
               MsgButtons::OK, MsgIcon::Information, appTitle(s));
    }
    const std::string otherwise = img.endWrittenOtherwise;
    if (img.unendedWhole != ProjectFileImage::Unended::No)
        msgBox(s, ReturnFileName(file) + " ends without a line break after its line " + std::to_string(img.unendedLine) +
                      ", " +
                      (img.unendedWhole != ProjectFileImage::Unended::EndLine ? std::string()
                       : otherwise.empty() ? std::string("its \"END\" line")
                                           : "its \"END\" line written as " + otherwise) +
                      (img.unendedWhole == ProjectFileImage::Unended::EndLine ? std::string()
                       : img.records.size() == 1 ? std::string("its one head-code record, with its figures whole")
                                                 : "the last of the " + recordsText(img.countOnLine1) +
                                                       " its line 1 counts, with its figures whole") +
                      " (as a text editor may save a file): the file is opened as it stands, and the next save ends "
                      "every line" +
                      (otherwise.empty() ? std::string() : " and writes \"END\" there") + ".",
               MsgButtons::OK, MsgIcon::Information, appTitle(s));
    else if (!otherwise.empty())
        msgBox(s, ReturnFileName(file) + " holds " + otherwise + " on its line " + std::to_string(img.endWrittenLine) +
                      ", where its \"END\" line belongs: it is read as that line, and the next save writes \"END\" "
                      "there.",
               MsgButtons::OK, MsgIcon::Information, appTitle(s));
    if (img.miscounted)
        msgBox(s, ReturnFileName(file) + " holds " + std::to_string(img.writtenLines) +
                      " project lines where its line 1 counts " + std::to_string(img.countedLines) + "." + s.NewLine +
                      (img.linesAdded
                           ? std::string("Lines added in a text editor or by another program are not counted there; "
                                         "its header lines stand in their places, so the file is opened.")
                           : "An earlier version of QOR counted so after pipes were deleted or moved, or in a new "
                             "project; otherwise a line has been " +
                                 std::string(img.writtenLines < img.countedLines ? "lost" : "added") +
                                 " and every line after it is read in the place of another.") +
                      s.NewLine +
                      "Check the project data and the drawing before you save: the next save counts its lines on line 1.",
               MsgButtons::OK, MsgIcon::Exclamation, appTitle(s));
    return true;
}

namespace {
void resetReadState(Session& s) {
    app(s).clearDrawing();
    s.IntVars[iv::LastProjectLine] = 0;
    s.sd[sdv::RemoteHeadNodeText].clear();
    s.IntVars[iv::HeadSelectionOn] = 0;
    s.IntVars[iv::OperatingHeadCount] = 0;
    s.IntVars[iv::RecheckNeeded] = 0;
}
} // namespace

void takeInProjectFile(Session& s, const std::string& file, const ProjectFileImage& img, bool backup) {
    auto& iv = s.IntVars;
    auto& sd = s.sd;
    BusyPointer busy(ui(s));
    sd[sdv::ProjectFilePath] = file;
    resetReadState(s);
    // A copy that cannot be written is said once a run for the file, the
    // project opening all the same.
    std::string notMade;
    if (backup && !BackupFile(s, file, "bak", false, &notMade) && !notMade.empty() &&
        s.logRun.reportedFiles.insert("bak:" + file).second)
        msgBox(s, "No backup copy of " + file + " was made as it was opened:" + s.NewLine + notMade,
               MsgButtons::OK, MsgIcon::Exclamation, "Backup File");
    app(s).setStatusText(1, "Reading in: " + CompactPath(file, 40, true));
    app(s).setCaption(sd[sdv::ProductTitle] + ": " + ReturnFileName(file));

    s.net.PipeInts.fill(0);
    s.net.PipeFloats.fill(0);
    s.net.HeadSelected.fill(0);
    s.net.HeadFloats.fill(0);
    iv[iv::PipeSizeCount] = 0;
    iv[iv::NewProjectPending] = 0;
    iv[iv::PrintoutCounter] = 0;
    if (s.VerboseErrLog) WriteErrorLog(s, file, "", 0, nullptr, true);

    sd[sdv::FileOwnerRef] = img.ownerRef;
    sd[sdv::FileCreated] = img.created;
    sd[sdv::FileCounts] = img.counts;
    sd[sdv::FileFormatVersion] = img.formatVersion;
    s.ProjectSupplyLine = img.supplyLine;

    for (auto& r : s.HeadCodeTable) r.clear();
    for (std::size_t k = 0; k < img.records.size(); ++k) s.HeadCodeTable[int(k) + 1] = img.records[k];
    iv[iv::HeadCodeCount] = img.headCodeCount;

    const int n = int(img.lines.size());
    if (img.version != 3 && n >= hl::DesignAuthority) {
        std::vector<std::string> lines = img.lines;
        std::string& authority = lines[std::size_t(hl::DesignAuthority) - 1];
        authority = Trim(FixDesignAuthorityName(authority));
        takeProjectFileLines(s, ProjectFileLines(std::move(lines)));
    } else {
        takeProjectFileLines(s, ProjectFileLines(img.lines));
    }

    iv[iv::LastProjectLine] = n;
    // The lines are as on disk: the snapshots below must not count as a
    // change that an autosave would write back.
    iv[iv::DataChanged] = 0;
    app(s).setMenuEnabled("Fundo", true);
    startUndoHistory(s.undo);
    recordProjectStart(s, "As read in from disk");

    finishRead(s, busy);
}

bool readin(Session& s, const std::string& path, bool backup) {
    if (s.IntVars[iv::NewProjectPending] == 1) {
        BusyPointer busy(ui(s));
        resetReadState(s);
        s.IntVars[iv::NewProjectPending] = 0;
        finishRead(s, busy);
        return true;
    }

    const std::string file = path.empty() ? s.sd[sdv::ProjectFilePath] : path;
    // The whole file is taken apart first: one that turns out unreadable or
    // of an unknown version changes nothing.
    ProjectFileImage img;
    if (!loadProjectFile(s, file, img)) return false;
    takeInProjectFile(s, file, img, backup);
    return true;
}

} // namespace qor
