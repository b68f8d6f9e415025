/*
 * Builds and removes the support archives in the program folder. Each numbered step runs through
 * step(), which logs and shows a failure and lets the procedure go on, so a later step checks the
 * files and strings an earlier step should have produced.
 */
#include "core/support_archives.h"

#include <algorithm>
#include <filesystem>

#include "core/error_log.h"
#include "platform/errors.h"
#include "core/file_helpers.h"
#include "core/shell_folders.h"
#include "platform/paths.h"
#include "platform/uihost.h"
#include "platform/zip.h"

namespace qor {
namespace fs = std::filesystem;

namespace {

// One step of a procedure of Module3: a failure is logged, then shown, and
// the procedure carries on.
template <class F>
bool step(Session& s, const char* procedure, long line, F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        // Logged before it is shown, so the log keeps the error even if showing it fails.
        WriteErrorLog(s, errorDescription(e), std::string("QOR.Module3.") + procedure, line, nullptr);
        showErrorReport(s, e, "Module3", procedure, line);
        return false;
    }
}

std::string inProgramFolder(const Session& s, const std::string& name) { return resolvePath(s.ProgramFolder + "/" + name); }

std::string userDataFolder() {
    // GetPath ends with a separator, so "QOR" is appended directly.
    return resolvePath(CSpecialFolders().GetPath(specialFolder::AppData) + "QOR");
}

void removeFile(const std::string& path) {
    std::error_code ec;
    // A file that does not exist makes remove return false, and that throws here too.
    if (!fs::remove(path, ec) || ec)
        throw QorError(err::PathFileAccess, "QOR", "Path/File access error");
}

std::string withoutChar(std::string text, char c) {
    text.erase(std::remove(text.begin(), text.end(), c), text.end());
    return text;
}

} // namespace

// The date with its slashes removed, followed by the time with its colons removed, gives a file
// name without "/" or ":".
std::string supportStamp() { return withoutChar(dateText(), '/') + withoutChar(timeText(), ':'); }

void savePrjDataToZIP(Session& s, ProjectCopyWriter writeCopy) {
    const char* const proc = "savePrjDataToZIP";
    std::string stamp, temp;
    step(s, proc, 1, [&] {
        stamp = supportStamp();
        temp = s.ProgramFolder + "/" + stamp + ".qor";
    });
    // The path is empty only when step 1 failed, so there is nothing to write.
    if (temp.empty())
        return;
    step(s, proc, 2, [&] {
        if (!writeCopy)
            throw QorError(err::InvalidProcedureCall, "QOR", "No project writer is given");
        writeCopy(s, temp);
    });
    // If the writer failed or made no file, there is nothing to add or remove.
    if (!FileExists(temp))
        return;
    step(s, proc, 3, [&] { zipAddFiles(inProgramFolder(s, ProjectCopiesArchive), stamp + ".qor", s.ProgramFolder, ""); });
    // The temporary file is removed only after the zip step was tried, whether or not that step
    // succeeded.
    step(s, proc, 4, [&] { removeFile(resolvePath(temp)); });
}

bool QOR_error_dat(Session& s) {
    const char* const proc = "QOR_error_dat";
    const std::string archive = inProgramFolder(s, SupportArchive);
    const std::string copies = inProgramFolder(s, ProjectCopiesArchive);
    // Checked before the question, so the message mentions the project copies only when their
    // archive exists.
    const bool haveCopies = FileExists(copies);
    std::string userFolder;
    step(s, proc, 1, [&] { userFolder = userDataFolder(); });

    std::string text = std::string(SupportArchive) + " is made for support and will hold:\n"
                       "- the log, text, pipe data and head-code files of the program folder "
                       "(*.log, *.txt, *.pdt, *.hcl)\n";
    if (haveCopies)
        text += "- the copies of your projects kept while tracing (" + std::string(ProjectCopiesArchive) + ")\n";
    text += "- every file of your settings folder " + userFolder + "\n\nA copy is placed on your desktop. Make it now?";
    // Any reply other than Yes leaves every file untouched and returns false.
    if (msgBox(s, text, MsgButtons::YesNo, MsgIcon::Question) != MsgReply::Yes)
        return false;

    std::string desktop;
    step(s, proc, 2, [&] { desktop = CSpecialFolders().GetPath(specialFolder::Desktop); });
    // Rebuilt from its sources every time.
    step(s, proc, 3, [&] {
        if (FileExists(archive))
            removeFile(archive);
    });
    step(s, proc, 4, [&] { zipAddFiles(archive, "*.log | *.txt | *.pdt | *.hcl", s.ProgramFolder, ""); });
    // Checked again at this point, so the step uses the file state at the time of zipping, not the
    // earlier answer.
    if (FileExists(copies))
        step(s, proc, 5, [&] { zipAddFiles(archive, ProjectCopiesArchive, s.ProgramFolder, ""); });
    step(s, proc, 6, [&] {
        if (DirExists(userFolder))
            zipAddFiles(archive, "*.*", userFolder, "");
    });
    step(s, proc, 7, [&] {
        // An empty desktop path means the lookup in step 2 failed. The copy is reported as
        // path-not-found, but the archive in the program folder remains.
        if (desktop.empty())
            throw QorError(err::PathNotFound, "QOR", "Path not found");
        fs::create_directories(desktop);
        // GetPath already ends with a separator, so the archive name is appended directly. An
        // earlier copy on the desktop is overwritten.
        fs::copy_file(archive, resolvePath(desktop + SupportArchive), fs::copy_options::overwrite_existing);
    });
    // The result depends only on the archive in the program folder, not on the desktop copy.
    return FileExists(archive);
}

void delErrorLogFiles(Session& s) {
    long line = 0;
    for (const char* name : {ProjectCopiesArchive, SupportArchive, "QOR_error.log"}) {
        const std::string path = inProgramFolder(s, name);
        // Steps are numbered 1 to 3 in the order of the names, so a report shows which file
        // failed.
        step(s, "delErrorLogFiles", ++line, [&] {
            if (FileExists(path))
                removeFile(path);
        });
    }
}

} // namespace qor
