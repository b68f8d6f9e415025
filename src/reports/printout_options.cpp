#include "reports/printout_options.h"

#include <cctype>
#include <tuple>

#include "calculation/auto_pipe_size.h"
#include "calculation/summary_actions.h"
#include "checker/edit_road.h"
#include "core/app_services.h"
#include "core/file_helpers.h"
#include "core/header_lines.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/uihost.h"
#include "projectfiles/header_line.h"
#include "projectfiles/project_file.h"
#include "reports/pdf_settings.h"

namespace qor {

int printViewOf(int viewOption) {
    static const int views[6] = {0, 1, 4, 5, 6, 7};
    return viewOption >= 0 && viewOption < 6 ? views[viewOption] : 0;
}

namespace {
// The comment is stored with one blank after it; the box shows it with that
// blank, so a comment left as it was stays as it is, and printing again and
// again adds nothing to it.
std::string storedComment(const PrintoutOptions& o) { return RTrim(o.comment) + " "; }
std::string storedAreaReference(const PrintoutOptions& o) {
    const auto a = o.areaRef.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : o.areaRef.substr(a);
}
} // namespace

bool printoutHeaderTextsTaken(const Session& s, const PrintoutOptions& o, int* refusedLine) {
    const bool areaStored = s.IntVars[iv::HeadSelectionOn] == 1;
    for (const auto& [line, box, text] :
         {std::tuple<int, const char*, std::string>{hl::Comments, "Comment", storedComment(o)},
          {hl::AreaReference, "Area reference", storedAreaReference(o)}}) {
        if (line == hl::AreaReference && !areaStored) continue;
        const std::string refused = headerTextRefusal(s, line, box, text);
        if (refused.empty()) continue;
        msgBox(s, refused + s.NewLine + "Nothing has been changed.", MsgButtons::OK, MsgIcon::Exclamation,
               "Printout options");
        if (refusedLine) *refusedLine = line;
        return false;
    }
    return true;
}

bool ApplyPrintoutOptions(Session& s, const PrintoutOptions& o, int* refusedLine) {
    auto& iv = s.IntVars;
    if (!printoutHeaderTextsTaken(s, o, refusedLine)) return false;
    const std::string comment = storedComment(o), area = storedAreaReference(o);
    const bool areaStored = iv[iv::HeadSelectionOn] == 1;
    iv[iv::PrintRequested] = 1;
    iv[iv::PrintParts] = o.projectData ? 1 : 0;
    iv[iv::PrintView] = printViewOf(o.view);
    if (iv[iv::PrintView] >= 1 && iv[iv::PrintView] != iv[iv::ViewKind]) {
        iv[iv::ViewKind] = iv[iv::PrintView];
        app(s).drawView();
    }
    // The header lines belong to the project: a change is a change to save.
    bool changed = false;
    if (RTrim(o.comment) != RTrim(s.ProjectLines[hl::Comments])) {
        setHeaderLine(s, hl::Comments, comment, "Comment");
        changed = true;
    }
    iv[iv::PrintCopies] = o.copies < 1 ? 1 : o.copies > 3 ? 3 : o.copies;
    if (areaStored) {
        if (s.ProjectLines[hl::AreaReference] != area) changed = true;
        setHeaderLine(s, hl::AreaReference, area, "Area reference");
    }
    EditCommit c;
    c.label = "Printed out" + numText((long long)iv[iv::PrintCopies]) + " copies of results";
    c.changed = changed ? MarksChanged::BeforeSnapshot : MarksChanged::No;
    commitEdit(s, c);
    return true;
}

bool printSuppressedByComment(const Session& s) {
    return upperAscii(s.ProjectLines[hl::Comments]).find("HTML") != std::string::npos;
}

std::string printoutPdfPath(const Session& s) {
    // An untitled project has no folder of its own: its name alone would
    // land in whatever folder the program runs in (often the root), and the
    // folder of the project opened before is another job's. It goes to the
    // projects folder, else to the first of the documents and home folders
    // that exists.
    if (projectUntitled(s)) {
        std::string folder = s.UserDocFolder.empty() ? std::string() : resolvePath(s.UserDocFolder + "/Projects");
        if (!DirExists(folder)) folder = documentsFolder();
        if (!DirExists(folder)) folder = homeFolder();
        return AddBackSlash(folder, "\\") + ChangeFileExt(UntitledProject, "pdf", "FR-", "");
    }
    return ChangeFileExt(s.sd[sdv::ProjectFilePath], "pdf", "FR-", "");
}

void PreparePdfPrinter(Session& s) {
    const std::string file = printoutPdfPath(s);
    ResetPdfDriverSettings();
    // The name of an untitled project's report is asked for.
    SetPdfOutput(file, true, projectUntitled(s));
}

bool SetPrinter(Session& s, const std::string& name) {
    for (const std::string& n : programPrinters(s))
        if (n == name) {
            s.PrinterName = name;
            return true;
        }
    return false;
}

bool haveMorvexPDF(Session& s) {
    for (const std::string& n : programPrinters(s))
        if (n == PdfPrinterName) return true;
    return false;
}

void RememberUnsizedPipeSizes(Session& s) {
    keepCalculatedSizes(s);
    EditCommit c;
    c.label = "All unsized pipes prefixed";
    c.changed = MarksChanged::AfterSnapshot;
    commitEdit(s, c);
}

} // namespace qor
