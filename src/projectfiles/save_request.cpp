// SaveProjectAs: the save dialog for an untitled project, then the save
// question or the silent save of a changed one.
#include "projectfiles/save_request.h"

#include <sys/stat.h>

#include <ctime>
#include <filesystem>

#include "core/app_services.h"
#include "core/file_helpers.h"
#include "core/ini_file.h"
#include "core/session.h"
#include "platform/paths.h"
#include "platform/uihost.h"
#include "projectfiles/project_file.h"
#include "platform/text.h"

namespace qor {

namespace {
std::string folderOf(const std::string& path) {
    const auto cut = lastPathSeparator(path);
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string fileTimeText(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    std::tm tm{};
    localtime_r(&st.st_mtime, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%d/%m/%Y %H:%M:%S", &tm);
    return buf;
}
} // namespace

std::string overwriteQuestion(const std::string& path) {
    const std::string nl = "\r\n";
    const std::filesystem::path p(resolvePath(path));
    std::error_code ec;
    const auto size = std::filesystem::file_size(p, ec);
    const std::string sizeText = ec ? std::string("0") : std::to_string(size);
    const std::string whenText = fileTimeText(p.string());
    return "This file name has been used before." + nl + nl + "Size is" + " " + sizeText +
           " bytes and was last updated on " + whenText + nl + nl + "Do you want to overwrite the previous data?";
}

bool SaveProjectAs(Session& s) {
    auto& iv = s.IntVars;
    auto& sd = s.sd;
    bool lastFailed = false;

    const std::string current = sd[sdv::ProjectFilePath];
    // No path at all: no project was ever opened or started, nothing to keep.
    if (current.empty()) return true;
    if (current == UntitledProject) {
        for (;;) {
            SaveDialogSettings d;
            d.fileName = "";
            d.filter = sd[sdv::ProductTitle] + " Files|*.QOR";
            d.filterIndex = 1;
            d.title = "Save the QOR project file as";
            d.initialFolder = DirExists(s.ProjectFolder) ? s.ProjectFolder : s.UserDocFolder;
            const std::string chosen = s.hosts.saveDialog ? s.hosts.saveDialog->showSaveAs(d) : std::string();

            if (chosen.empty()) {
                if (msgBox(s, "Do you want to exit without saving this information?", MsgButtons::YesNo,
                           MsgIcon::Question, "This data will not be saved") == MsgReply::No)
                    continue;
                iv[iv::DataChanged] = 0;
                break;
            }

            // The project takes the new name only once the user has agreed to
            // replace what is there.
            if (FileExists(chosen) &&
                msgBox(s, overwriteQuestion(chosen), MsgButtons::YesNo, MsgIcon::Question,
                       chosen + " already exists") == MsgReply::No)
                continue;

            sd[sdv::ProjectFilePath] = chosen;
            sd[sdv::LastProjectFile] = chosen;
            const std::string folder = folderOf(chosen);
            sd[sdv::PipeDataFolder] = folder;
            // A settings file that refuses the folder must not cost the save.
            storeIniSetting(s, "FileLocation", "ProjFolder", folder);
            s.ProjectFolder = folder;
            app(s).setCaption(sd[sdv::ProductTitle] + " - Picture screen " + sd[sdv::ProjectFilePath]);

            lastFailed = !saveQorProj(s, savemode::Version3, "");
            if (!lastFailed) {
                iv[iv::DataChanged] = 0;
                iv[iv::SaveWithoutPrompt] = 0;
            }
            // Only a file that was written joins the recent files: a name whose
            // write failed would be offered at the next start for nothing.
            if (!lastFailed && !Trim(chosen).empty()) {
                try {
                    app(s).addFileMRU(chosen);
                } catch (...) {
                }
            }
            break;
        }
    }

    if (iv[iv::DataChanged] >= 1 && iv[iv::SaveWithoutPrompt] == 0) {
        if (msgBox(s, "Your QOR project data has changed do you wish to save to file? ", MsgButtons::YesNo,
                   MsgIcon::Question, "Save QOR Project Data") == MsgReply::Yes)
            lastFailed = !saveQorProj(s, s.SaveMode, "");
    } else if (iv[iv::DataChanged] >= 1 && iv[iv::SaveWithoutPrompt] == 1) {
        lastFailed = !saveQorProj(s, s.SaveMode, "");
    }
    return !lastFailed;
}

} // namespace qor
