#include "projectfiles/new_project.h"

#include <string>

#include "core/app_services.h"
#include "core/error_log.h"
#include "core/head_code_record.h"
#include "core/ini_file.h"
#include "core/session.h"
#include "core/status_panels.h"
#include "platform/paths.h"
#include "projectfiles/header_line.h"
#include "projectfiles/project_reader.h"
#include "projectfiles/save_request.h"
#include "projectfiles/undo_store.h"

namespace qor {

namespace {
// The command's error reports keep the names of the main window's handler.
constexpr const char* Object = "QORF03";
constexpr const char* Procedure = "Fnew_Click";
constexpr int MaxLibraryRecords = 400;

std::string advised(const std::string& advice) { return advice.empty() ? advice : "\r\n\r\n" + advice; }

void readUserLibrary(Session& s) {
    for (auto& h : s.HeadCodeTable) h.clear();
    int n = 0;
    bool refused = false;
    trapStep(s, Object, Procedure, 9, [&] {
        const std::string name = iniSettingOr(s, "ProjData", "HCL", "user.hcl");
        const std::string path = s.LibraryFolder + "/" + name;
        std::string bytes;
        // A library that is no whole text file has been reported; none of
        // its records is taken.
        refused = readHeadCodeLibrary(s, path, bytes) == LibraryRead::Refused;
        HeadCodeReferenceCuts cuts;
        const LibraryRecordLines lib = libraryRecordLines(bytes);
        for (std::size_t i = 0; i < lib.lines.size() && n < MaxLibraryRecords; ++i) {
            const std::string& line = lib.lines[i];
            // A line read as no record, a figure cut among them, gives no
            // record: the library is refused as a whole, as it would be read
            // in part. The record taken is the one the check read.
            const HeadCodeLine read = headCodeLine(line, n + 1);
            if (!read.why.empty()) {
                msgBox(s, toNativePath(resolvePath(path)) + " " + libraryLineNoRecord(line, lib.lineNos[i], read.why) +
                              "; none of its head codes is taken." +
                              advised(headCodeRecordAdvice(line, n + 1, false,
                                                            "in the library, and start the new project again")),
                       MsgButtons::OK, MsgIcon::Exclamation, "Error: Head Codes");
                for (auto& h : s.HeadCodeTable) h.clear();
                n = 0;
                refused = true;
                return;
            }
            ++n;
            s.HeadCodeTable[size_t(n)] = cuts.keep(read.record, n);
        }
        if (cuts.any())
            msgBox(s, cuts.message(toNativePath(resolvePath(path))), MsgButtons::OK, MsgIcon::Information,
                   HeadCodeReferenceCuts::Title);
    });
    if (n > 0) {
        s.IntVars[iv::HeadCodeCount] = n;
        return;
    }
    if (!refused)
        msgBox(s, "The user.hcl file is empty.  QOR has added 1 head to your project file.", MsgButtons::OK,
               MsgIcon::Information, "Error: Head Codes");
    s.HeadCodeTable[1] = defaultHeadCodeRecord();
    s.IntVars[iv::HeadCodeCount] = 1;
}
} // namespace

bool newProject(Session& s) {
    // A save the user asked for that failed keeps the open project.
    bool go = true;
    trapStep(s, Object, Procedure, 1, [&] { go = SaveProjectAs(s); });
    if (!go) return false;
    for (int i = iv::LastProjectLine; i <= iv::HeadsAbove2Bar; ++i) s.IntVars[size_t(i)] = 0;
    clearProjectLines(s);
    s.sd[sdv::ProjectFilePath] = "[Untitled]";
    // No file yet: its first save stamps the owner and creation afresh,
    // instead of carrying the last project's over, and it carries no supply
    // curve of another project.
    for (int f : {sdv::FileOwnerRef, sdv::FileCreated, sdv::FileCounts, sdv::FileFormatVersion}) s.sd[size_t(f)].clear();
    s.ProjectSupplyLine.clear();
    app(s).setCaption(s.sd[sdv::ProductTitle] + " Starting new QOR Project file");
    for (const char* n : {"Fdraw", "Fedit", "Fcalc", "Fdisp", "Fprint"}) app(s).setMenuEnabled(n, false);
    app(s).setMenuEnabled("Fundo", true);
    app(s).setMenuEnabled("Fview", false);
    app(s).toolbarOn(-1);
    app(s).clearDrawing();
    showNetworkSize(s, 0, 0, 0, 0.0);
    showErrorSwitch(s);
    resetEditingState(s);
    s.IntVars[iv::DataChanged] = 0;
    s.IntVars[iv::NewProjectPending] = 1;
    s.IntVars[iv::HeadSelectionOn] = 0;
    s.IntVars[iv::OperatingHeadCount] = 0;
    startUndoHistory(s.undo);
    trapStep(s, Object, Procedure, 8, [&] { recordProjectStart(s, "New QOR Project..."); });
    readUserLibrary(s);
    return true;
}

} // namespace qor
