// Head codes tab: add, edit, library load and save, compact.
#include "projectdata/head_codes.h"

#include <algorithm>

#include "checker/pipe_line.h"
#include "core/error_log.h"
#include "core/hosts.h"
#include "core/file_helpers.h"
#include "core/head_code_record.h"
#include "core/session.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/text_encoding.h"
#include "platform/uihost.h"
#include "projectdata/project_data.h"
#include "projectfiles/file_errors.h"
#include "projectfiles/head_code_compaction.h"
#include "projectfiles/project_file.h"
#include "projectfiles/project_reader.h"
#include "platform/typed_number.h"

namespace qor {

namespace {

int headCodeCount(const Session& s) {
    return std::clamp(s.IntVars[iv::HeadCodeCount], 0, int(s.HeadCodeTable.size()) - 1);
}

std::string recordFromFields(const Session& s, int code, const std::array<std::string, 4>& f) {
    // A record is one line of a library: a project path with a line break
    // stamps it as a project not yet saved would.
    const std::string& path = s.sd[sdv::ProjectFilePath];
    auto value = [&](int k) { return readTypedNumber(f[std::size_t(k)], headCodeNumberField(k)).value; };
    return makeHeadCodeRecord(code, value(hcf::Orifice), value(hcf::KFactor), value(hcf::MinPressure),
                              f[hcf::Reference], holdsLineBreak(path) ? UntitledProject : path);
}

// Tells the first number box whose text its columns cannot take; false
// when there is one.
bool numbersTaken(const Session& s, const std::array<std::string, 4>& f) {
    for (int k : {hcf::Orifice, hcf::KFactor, hcf::MinPressure}) {
        const NumberField field = headCodeNumberField(k);
        if (const TypedNumber n = readTypedNumber(f[std::size_t(k)], field); !n) {
            msgBox(s, typedNumberMessage(n, utf8FromText(f[std::size_t(k)]), field, s.NewLine), MsgButtons::OK,
                   MsgIcon::Exclamation, typedNumberTitle(n.fault));
            return false;
        }
    }
    return true;
}

void fileError(const Session& s, const std::string& procedure, const std::string& description, int number, long line,
               const std::string& path) {
    // The box names the file too, not the error log alone.
    const std::string told = description.find(path) == std::string::npos ? description + ": " + path : description;
    showErrorReport(s, told, "QORF02", procedure, line);
    WriteErrorLog(s, description + " :Err# " + std::to_string(number) + " at line: " + std::to_string(line),
                  "FNC: saveQORJobsFile FRM: QORF02", line, nullptr, false);
    WriteErrorLog(s, "File: " + path, "", 0, nullptr, false);
}

} // namespace

std::vector<std::string> headCodeList(const Session& s) {
    const int n = headCodeCount(s);
    return {s.HeadCodeTable.begin() + 1, s.HeadCodeTable.begin() + 1 + n};
}

bool headCodeBelongsToProject(const Session& s, const std::string& record, int code) {
    const std::string owner = headCodeOwner(record, code);
    const std::string& path = s.sd[sdv::ProjectFilePath];
    if (owner.empty() || owner == "[Untitled]") return true;
    return !path.empty() && upperAscii(owner.substr(0, path.size())) == upperAscii(path);
}

bool startHeadCodeAdd(Session& s) {
    if (headCodeCount(s) >= MaxHeadCodeRecords) {
        msgBox(s, "A project holds at most " + std::to_string(MaxHeadCodeRecords) +
                   " head codes. Compact the head codes to make room for a new one.",
               MsgButtons::OK, MsgIcon::Exclamation, HeadCodesTitle);
        return false;
    }
    s.IntVars[iv::HeadCodeAddMode] = 1;
    return true;
}

namespace {
// The reference as a project file keeps it for code: a longer one is cut,
// and the user told, as when a library or a new project gives one.
std::array<std::string, 4> keptFields(const Session& s, int code, std::array<std::string, 4> f) {
    const std::string typed = RTrim(f[hcf::Reference]);
    const auto width = std::size_t(headCodeKeptReferenceWidth(code));
    if (typed.size() <= width) return f;
    f[hcf::Reference] = typed.substr(0, textCut(typed, width));
    HeadCodeReferenceCuts cuts;
    cuts.note(code, typed, RTrim(f[hcf::Reference]));
    msgBox(s, cuts.message(""), MsgButtons::OK, MsgIcon::Information, HeadCodeReferenceCuts::Title);
    return f;
}
} // namespace

NumberField headCodeNumberField(int k) {
    // fmtNum writes one figure more than the readers' columns take.
    switch (k) {
    case hcf::Orifice: return {"the orifice size", 99.9};
    case hcf::KFactor: return {"the K factor", 999.99};
    default: return {"the minimum pressure", 999.99};
    }
}

int saveHeadCode(Session& s, int selected, const std::array<std::string, 4>& typed) {
    auto& iv = s.IntVars;
    if (!numbersTaken(s, typed)) return -1;
    if (iv[iv::HeadCodeAddMode] == 1) {
        iv[iv::HeadCodeAddMode] = 0;
        const int code = headCodeCount(s) + 1;
        if (code > MaxHeadCodeRecords) {
            msgBox(s, "A project holds at most " + std::to_string(MaxHeadCodeRecords) + " head codes.", MsgButtons::OK,
                   MsgIcon::Exclamation, HeadCodesTitle);
            return -1;
        }
        const std::array<std::string, 4> fields = keptFields(s, code, typed);
        iv[iv::HeadCodeCount] = code;
        s.HeadCodeTable[std::size_t(code)] = recordFromFields(s, code, fields);
        // The table is the project's and stays whatever becomes of the window.
        iv[iv::DataChanged] = 1;
        ++iv[iv::ProjectDataEdits];
        return code - 1;
    }
    const int row = selected + 1;
    if (selected < 0 || row > headCodeCount(s)) return -1;
    std::string& old = s.HeadCodeTable[std::size_t(row)];
    if (!headCodeBelongsToProject(s, old, row)) {
        const std::string owner = headCodeOwner(old, row);
        msgBox(s, "Head code " + headCodeNumber(row) + " was last stored by another project:\r\n" + utf8FromText(owner) +
                   "\r\n\r\nIt has not been changed. Add a new head code for this project instead.",
               MsgButtons::OK, MsgIcon::Information, HeadCodesTitle);
        return -1;
    }
    old = recordFromFields(s, row, keptFields(s, row, typed));
    iv[iv::DataChanged] = 1;
    ++iv[iv::ProjectDataEdits];
    return selected;
}

int loadHeadCodeLibrary(Session& s, const std::string& path) {
    std::string bytes;
    switch (readHeadCodeLibrary(s, path, bytes)) {
    case LibraryRead::Ok: break;
    case LibraryRead::Missing: fileError(s, "cmdLoad_Click", "File not found", 53, 2, path); return -1;
    case LibraryRead::Refused: return -1; // binary, cut off or unreadable: said, and nothing taken
    }
    const LibraryRecordLines lib = libraryRecordLines(bytes);
    const std::vector<std::string>& lines = lib.lines;
    const int count = headCodeCount(s);
    if (count + int(lines.size()) > MaxHeadCodeRecords) {
        msgBox(s, "The library holds " + std::to_string(lines.size()) + " head codes and the project " +
                   std::to_string(count) + ": a project holds at most " + std::to_string(MaxHeadCodeRecords) +
                   ".\r\n\r\nNo head code has been loaded.",
               MsgButtons::OK, MsgIcon::Exclamation, HeadCodesTitle);
        return 0;
    }
    // The fields keep their columns: only the code in front is replaced, so
    // a record loaded reads back like one stored here. A line read as no
    // record, a figure cut among them, loads nothing: taken, the heads of its
    // code would take values no one wrote. A line is judged as File > New
    // judges it, in the columns of the number it is written with.
    std::vector<std::string> loaded;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int code = count + int(i) + 1;
        HeadCodeLine read = headCodeLine(lines[i], code, true);
        if (!read.why.empty()) {
            std::string advice = headCodeRecordAdvice(lines[i], code, true, "in the library, and load it again");
            if (!advice.empty()) advice = " " + advice;
            msgBox(s, toNativePath(path) + " " + libraryLineNoRecord(lines[i], lib.lineNos[i], read.why) +
                          ".\r\n\r\nNo head code has been loaded." + advice,
                   MsgButtons::OK, MsgIcon::Exclamation, HeadCodesTitle);
            return 0;
        }
        loaded.push_back(std::move(read.record));
    }
    int n = count;
    HeadCodeReferenceCuts cuts;
    for (const std::string& r : loaded) {
        ++n;
        s.HeadCodeTable[std::size_t(n)] = cuts.keep(r, n);
    }
    s.IntVars[iv::HeadCodeCount] = n;
    if (n > count) s.IntVars[iv::DataChanged] = 1;
    if (cuts.any()) msgBox(s, cuts.message(toNativePath(path)), MsgButtons::OK, MsgIcon::Information, HeadCodesTitle);
    return n - count;
}

bool saveHeadCodeLibrary(Session& s, const std::string& path) {
    if (FileExists(path) &&
        msgBox(s, "Do you wish to overwrite the existing file?  ", MsgButtons::YesNo, MsgIcon::Question,
               "Existing file name") != MsgReply::Yes)
        return false;
    std::string text;
    const std::vector<std::string> records = headCodeList(s);
    for (const std::string& r : records) text += r + "\r\n";
    const std::string bytes = encodeFileText(text, keptFileEncoding(resolvePath(path)));
    // What Load would refuse, or read otherwise, is said, and nothing written.
    if (const std::string no = libraryNotReadBack(bytes, records, LibraryReader::Load); !no.empty()) {
        msgBox(s, toNativePath(path) + " is not written: " + no + ". Mend the head code and save again.",
               MsgButtons::OK, MsgIcon::Exclamation, HeadCodesTitle);
        return false;
    }
    // A failed write leaves the old library whole and says why.
    FileFailure f;
    if (writeFileAtomically(s, path, bytes, f)) return true;
    fileError(s, "cmdSave_Click", notWrittenText("head code library", path, f), f.code, 3, path);
    return false;
}

bool compactHeadCodes(Session& s) {
    if (msgBox(s, "Do you wish to remove heads codes which are not used in this project file  ", MsgButtons::YesNo,
               MsgIcon::Question, "Compact  Head Codes") != MsgReply::Yes)
        return false;
    const auto codes = s.HeadCodeTable;
    const auto lines = s.ProjectLines;
    const int count = s.IntVars[iv::HeadCodeCount];
    trapStep(s, "QORF02", "cmdCompact_Click", 2, [&] { countHeads(s, makePipeLine); });
    // The codes and the pipe lines change now, whatever becomes of the window.
    if (s.IntVars[iv::HeadCodeCount] != count || s.HeadCodeTable != codes || s.ProjectLines != lines)
        s.IntVars[iv::DataChanged] = 1;
    return true;
}

} // namespace qor
