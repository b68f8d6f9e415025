#include "projectdata/pdt_editor.h"

#include <filesystem>
#include <system_error>

#include "checker/checker.h"
#include "core/file_helpers.h"
#include "core/session.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"
#include "projectfiles/file_errors.h"
#include "projectfiles/pipe_data.h"

namespace qor {

std::string pdtEditorFile(const std::string& pdtFolder, const std::string& entry) {
    if (entry.empty() || entry == "." || entry == ".." || entry.find_first_of("/\\") != std::string::npos ||
        entry.find('\0') != std::string::npos)
        return std::string();
    return AddBackSlash(pdtFolder) + entry;
}

namespace {
// A pipe data file is a small text table; anything near this size is not one.
constexpr std::size_t MaxPdtBytes = 16u * 1024u * 1024u;

std::string failureText(const std::string& path, const FileFailure& f) {
    return "Cannot use the file " + path + "\r\n" + f.description;
}
} // namespace

bool loadPdtText(const std::string& path, std::string& bytes, std::string& error) {
    FileFailure f;
    bool tooLarge = false;
    if (readWholeFile(path, bytes, f, MaxPdtBytes, tooLarge)) return true;
    bytes.clear();
    error = tooLarge ? "The file " + path + " is too large to be a pipe data file." : failureText(path, f);
    return false;
}

bool savePdtText(const Session& s, const std::string& path, const std::string& bytes, std::string& error) {
    // A file the program would then refuse (and give way to STD_PIPE.PDT)
    // is not written: the reader's own rules decide, before anything is.
    if (const std::string why = pipeDataTextRefusal(s, bytes); !why.empty()) {
        error = path + " has not been saved: the program would not read it as a pipe data file.\r\n\r\n" +
                utf8FromText(why) + "\r\n\r\nThe text stays in the editor to be mended.";
        return false;
    }
    FileFailure f;
    if (writeFileAtomically(path, bytes, f)) return true;
    error = failureText(path, f);
    return false;
}

bool takeSavedPipeData(Session& s, const std::string& path) {
    // No tables held: the next check reads the file anyway.
    const std::string& used = s.sd[sdv::PipeDataFilePath];
    if (used.empty() || s.IntVars[iv::PipeSizeCount] == 0) return false;
    std::error_code ec;
    if (!std::filesystem::equivalent(resolvePath(path), used, ec)) return false;
    // The check reads the tables when none are held, as after an opening.
    s.IntVars[iv::PipeSizeCount] = 0;
    if (s.IntVars[iv::LastProjectLine] > 5) checkPrjData(s, CheckMode::Recheck);
    return true;
}

} // namespace qor
