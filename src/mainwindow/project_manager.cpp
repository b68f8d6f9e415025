/*
 * Carries out the project manager's preview, copy and rename commands on files, without a window.
 * readProjectPreview splits the first line into four fields and keeps a fixed run of the lines
 * after it, which projectPreviewText lays out for display. copyProjectFile and renameProjectFile
 * do their file work inside trapStep under the window name QORF35, so a failing filesystem call is
 * reported rather than thrown, and each tells its caller the result through its return value.
 */
#include "mainwindow/project_manager.h"

#include <filesystem>
#include <fstream>

#include "core/error_log.h"
#include "core/file_helpers.h"
#include "core/session.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace qor {

namespace fs = std::filesystem;

namespace {
// The commands' error reports keep the names of the project manager's window.
constexpr const char* Object = "QORF35";
} // namespace

ProjectPreview readProjectPreview(const std::string& file) {
    std::ifstream in(resolvePath(file), std::ios::binary);
    if (!in) throw QorError(err::FileNotFound, "QOR", "File not found");
    // Strips a trailing carriage return so files with CRLF line ends give the same fields and
    // lines as LF files.
    auto next = [&](std::string& line) {
        if (!std::getline(in, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    };
    ProjectPreview p;
    std::string line;
    if (!next(line)) throw QorError(err::InputPastEnd, "QOR", "Input past end of file");
    size_t start = 0;
    // Takes at most four fields: "A,B,C,D,E" gives A, B, C and D and drops E, while "A,B" fills
    // two and leaves the last two empty.
    for (int f = 0; f < 4; ++f) {
        const size_t comma = line.find(',', start);
        p.fields[f] = Trim(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Counts the lines after the first: the first PreviewSkipped are read and dropped, the next
    // PreviewShown are kept, and the loop stops early at end of file.
    for (int read = 0; read < PreviewSkipped + PreviewShown && next(line); ++read)
        if (read >= PreviewSkipped) p.lines.push_back(line);
    return p;
}

std::string projectPreviewText(const ProjectPreview& p) {
    std::string text = p.fields[0] + "  " + p.fields[1] + "\n" + p.fields[2] + "  " + p.fields[3] + "\n";
    for (const std::string& line : p.lines) text += line + "\n";
    return text;
}

std::string copyProjectFile(Session& s, const std::string& file) {
    const std::string name = ReturnFileName(file);
    const std::string base = ReturnFolder(file) + name.substr(0, name.find('.'));
    // For "pipe.qor" the first try is "pipe_(COPY).qor". A name already holding "(COPY)" starts
    // from its own name, which exists, so the loop below moves it on to "(COPY)1".
    std::string target = name.find("(COPY)") != std::string::npos ? base + ".qor" : base + "_(COPY).qor";
    trapStep(s, Object, "cmdCopy_Click", 3, [&] {
        // Each pass rewrites the tail from "(COPY)" on: "pipe_(COPY).qor" becomes
        // "pipe_(COPY)1.qor", then "pipe_(COPY)2.qor", until a free name is found.
        for (int n = 1; FileExists(target); ++n) {
            size_t at = target.rfind("(COPY)");
            if (at == std::string::npos) at = target.size() - 4; // "(COPY)" stood after the first "."
            target = target.substr(0, at) + "(COPY)" + std::to_string(n) + ".qor";
        }
    });
    bool copied = false;
    trapStep(s, Object, "cmdCopy_Click", 4, [&] {
        if (Trim(name).empty()) return;
        // copy_options::none makes copy_file fail rather than overwrite an existing target; if it
        // throws, copied stays false and the caller gets an empty path.
        fs::copy_file(resolvePath(file), target, fs::copy_options::none);
        copied = true;
    });
    return copied ? target : std::string();
}

RenameOutcome renameProjectFile(Session& s, const std::string& file, const std::string& newName, std::string& renamed) {
    renamed.clear();
    if (newName.empty()) return RenameOutcome::NoName;
    // The new name stays in the file's folder: a name that holds a folder
    // would move the project elsewhere.
    if (newName.find_first_of("/\\") != std::string::npos) {
        msgBox(s, "The file name you specified must not contain a folder.", MsgButtons::OK, MsgIcon::Exclamation,
               "Warring - Rename project file command");
        return RenameOutcome::HoldsFolder;
    }
    std::string target = ReturnFolder(file) + newName;
    const auto endsWith = [&](const char* ext) {
        return target.size() >= 4 && target.compare(target.size() - 4, 4, ext) == 0;
    };
    // "plan" becomes "plan.qor" and "plan.QOR" is kept as is; any other ending, such as
    // "plan.txt", gets ".qor" appended.
    if (!endsWith(".qor") && !endsWith(".QOR")) target += ".qor";
    RenameOutcome outcome = RenameOutcome::Failed;
    trapStep(s, Object, "cmdRename_Click", 3, [&] {
        // Checked in any letter case, so a name that differs only in case from an existing file
        // counts as taken.
        if (pathExistsAnyCase(target)) {
            msgBox(s, "The file name you specified already exists.", MsgButtons::OK, MsgIcon::Exclamation,
                   "Warring - Rename project file command");
            outcome = RenameOutcome::Exists;
        } else if (Trim(newName).empty()) {
            outcome = RenameOutcome::NoName;
        } else {
            // The old file goes only once the new one is complete.
            fs::copy_file(resolvePath(file), target, fs::copy_options::none);
            BackupFile(s, file, "bak", false);
            // Removal comes after the copy and the backup, so if copy_file throws, the original is
            // untouched; outcome becomes Renamed only when every step finishes.
            fs::remove(resolvePath(file));
            s.sd[sdv::LastProjectFile] = target;
            renamed = target;
            outcome = RenameOutcome::Renamed;
        }
    });
    return outcome;
}

} // namespace qor
