#include "reports/printout_options.h"

#include <cctype>

#include "calculation/auto_pipe_size.h"
#include "calculation/summary_actions.h"
#include "checker/edit_road.h"
#include "core/app_services.h"
#include "core/file_helpers.h"
#include "core/header_lines.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "projectfiles/project_file.h"
#include "reports/pdf_settings.h"

namespace qor {

int printViewOf(int viewOption) {
    static const int views[6] = {0, 1, 4, 5, 6, 7};
    return viewOption >= 0 && viewOption < 6 ? views[viewOption] : 0;
}

void ApplyPrintoutOptions(Session& s, const PrintoutOptions& o) {
    auto& iv = s.IntVars;
    iv[iv::PrintRequested] = 1;
    iv[iv::PrintParts] = o.projectData ? 1 : 0;
    iv[iv::PrintView] = printViewOf(o.view);
    if (iv[iv::PrintView] >= 1 && iv[iv::PrintView] != iv[iv::ViewKind]) {
        iv[iv::ViewKind] = iv[iv::PrintView];
        app(s).drawView();
    }
    // The header lines belong to the project: a change is a change to save.
    // The comment is stored with one blank after it; the box shows it with
    // that blank, so a comment left as it was stays as it is, and printing
    // again and again adds nothing to it.
    bool changed = false;
    if (RTrim(o.comment) != RTrim(s.ProjectLines[hl::Comments])) {
        s.ProjectLines[hl::Comments] = RTrim(o.comment) + " ";
        changed = true;
    }
    iv[iv::PrintCopies] = o.copies < 1 ? 1 : o.copies > 3 ? 3 : o.copies;
    if (iv[iv::HeadSelectionOn] == 1) {
        const auto a = o.areaRef.find_first_not_of(' ');
        const std::string area = a == std::string::npos ? std::string() : o.areaRef.substr(a);
        if (s.ProjectLines[hl::AreaReference] != area) changed = true;
        s.ProjectLines[hl::AreaReference] = area;
    }
    EditCommit c;
    c.label = "Printed out" + numText((long long)iv[iv::PrintCopies]) + " copies of results";
    c.changed = changed ? MarksChanged::BeforeSnapshot : MarksChanged::No;
    commitEdit(s, c);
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
