// The report folder, the delimiter, the number forms, the hydrant list and
// the writers of rptProjDat.txt, rptNodeData.csv and rptHeadData.csv
// (rptPipeData.csv is in pipe_export.cpp).
#include "grids/report_export.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "calculation/calc_options.h"
#include "calculation/calc_results.h"
#include "core/error_log.h"
#include "core/file_helpers.h"
#include "core/format.h"
#include "core/ini_file.h"
#include "core/settings_io.h"
#include "grids/summary_grids.h"
#include "platform/errors.h"
#include "platform/file_write.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/text_encoding.h"
#include "projectfiles/file_errors.h"

namespace qor {

namespace fs = std::filesystem;

namespace {

// Name under which every error box raised in this file reports its module.
constexpr const char* Module = "ReportFileExport";
// projInfoText refuses to build the text unless it has exactly this many lines, because every
// later value would otherwise shift to another line.
constexpr int ProjInfoLines = 46;

std::string intText(long long v) { return std::to_string(v); }

// Blank-signed text of a double (up to 15 digits).
std::string signedDouble(double v) { return numText(v); }

// Every line, the last one included, ends in CR LF, so the text ends with a line break. An empty
// list gives an empty string.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

} // namespace

// ---- Number forms ----------------------------------------------------------------

std::string changeComma(const std::string& numberText) {
    // Only commas are swapped, and blanks are trimmed at the ends; for example "  2,5 " becomes
    // "2.5".
    std::string t = numberText;
    for (char& c : t)
        if (c == ',') c = '.';
    return Trim(t);
}

// The value is narrowed to float before it is formatted, so the text shows only the digits a
// single-precision value holds.
std::string changeComma(double value) { return changeComma(strNumSingle(float(value))); }

std::string changeCommaDouble(double value) { return changeComma(strNum(value)); }

// The round trip through float rounds the value to single precision. For example 0.1 comes back as
// 0.100000001490116..., which the hydrant rows then print with their longer double digits.
double widened(double tableValue) { return double(float(tableValue)); }

std::string groupedText(double value, int decimals) {
    return regionalForm(formatFixed(value, decimals), true, FigureTarget::Cp1252File);
}

std::string plainText(double value) {
    return regionalForm(strNumSingle(float(value)), false, FigureTarget::Cp1252File);
}

// ---- Delimiter and folder ----------------------------------------------------

void LoadCsvExportDelimiter(Session& s, const std::string& delimiter) {
    // A delimiter that is given wins for the rest of the session, and the ini file is not read at
    // all.
    if (!delimiter.empty()) {
        s.CsvExportDelimiter = delimiter;
        return;
    }
    s.CsvExportDelimiter = iniSettingOr(s, iniKeys::DataExportCSV::Section, iniKeys::DataExportCSV::Deliniter, ",");
}

const std::string& csvDelimiter(Session& s) {
    // The default is stored in the session on first use, so every later call in the run returns
    // the same string; this write is why the Session is not const.
    if (s.CsvExportDelimiter.empty()) s.CsvExportDelimiter = ",";
    return s.CsvExportDelimiter;
}

std::string reportFolderPath() { return resolvePath(AddBackSlash(appDataFolder(), "/") + "QOR/rpt") + "/"; }

namespace {

// Creates the folder when it is missing; throws the runtime's file error
// naming the report folder and why it cannot be made.
void makeFolder(const std::string& folder, const std::string& reportFolder) {
    // Trailing separators are stripped, keeping a single-character root, so that the directory
    // tests and parent_path see the folder itself.
    std::string target = resolvePath(folder);
    while (target.size() > 1 && target.back() == '/') target.pop_back();
    std::error_code ec, probe;
    // A folder that already exists is accepted without trying to create it.
    if (fs::is_directory(target, probe)) return;
    // create_directory also returns false when the folder already exists, so is_directory is asked
    // again. A folder that appeared in the meantime then counts as made.
    if (!fs::create_directory(target, ec) && !fs::is_directory(target, probe)) {
        // When create_directory failed without an error code, EEXIST stands for the cause.
        const int error = ec ? ec.value() : EEXIST;
        // Tells the error mapper whether the parent folder is missing as well, so the message can
        // name that cause instead.
        const bool parentMissing = !fs::is_directory(fs::path(target).parent_path(), probe);
        const int code = fileErrorFromErrno(error, true, parentMissing);
        throw QorError(code, "QOR",
                       fileErrorDescription(code, error) + ": the report folder " + reportFolder + " cannot be made: " +
                           folderNotMadeCause(target, error) + "; the report files are not written");
    }
}

} // namespace

bool writeExportFile(Session& s, const std::string& path, const char* procedure,
                     const std::function<std::string()>& build, UnwrittenReportFiles* unwritten) {
    // Without a collector, failures gather in this local list and are reported at once, before
    // returning.
    UnwrittenReportFiles alone;
    UnwrittenReportFiles& kept = unwritten ? *unwritten : alone;
    std::string text;
    const std::string file = resolvePath(path);
    try {
        text = build();
    } catch (const std::exception& e) {
        kept.files.push_back({file, errorDescription(e), errorDescription(e), procedure, 1});
        if (!unwritten) reportUnwrittenFiles(s, alone);
        return false;
    }
    FileFailure f;
    // writeFileAtomically leaves the old file in place unless the new bytes are complete on disk.
    if (writeFileAtomically(s, file, exportFileBytes(text), f)) return true;
    const std::string told = notWrittenText("report file", file, f);
    const std::string before = notWrittenText("report file", file, FileFailure{});
    // The cause is the failure text with its leading part removed, that part being the text
    // produced for the same file with an empty FileFailure. This relies on the full text starting
    // with that text.
    kept.files.push_back({file, told.substr(before.size()), told, procedure, 2}); // the cause after the file
    if (!unwritten) reportUnwrittenFiles(s, alone);
    return false;
}

void reportUnwrittenFiles(const Session& s, const UnwrittenReportFiles& unwritten) {
    const auto& files = unwritten.files;
    if (files.empty()) return;
    // A single file is told with its own standalone text, procedure and line. The grouped wording
    // is used only for two or more files.
    if (files.size() == 1) {
        showErrorReport(s, files[0].alone, Module, files[0].procedure, files[0].line);
        return;
    }
    // One sentence for each cause, naming its files in the order written.
    std::vector<std::string> causes;
    // Causes are collected without duplicates, in the order their first file was written.
    for (const auto& f : files)
        if (std::find(causes.begin(), causes.end(), f.cause) == causes.end()) causes.push_back(f.cause);
    std::string text;
    for (const std::string& cause : causes) {
        std::vector<std::string> names;
        std::string folder;
        for (const auto& f : files)
            if (f.cause == cause) {
                names.push_back(ReturnFileName(f.path));
                folder = ReturnFolder(f.path);
            }
        std::string listed = names[0];
        // Names are joined with ", " and " and " before the last one. For example, three files A,
        // B, C give "A, B and C", and two give "A and B".
        for (std::size_t i = 1; i < names.size(); ++i) listed += (i + 1 == names.size() ? " and " : ", ") + names[i];
        // Each cause gets its own sentence, separated by the session's line break.
        if (!text.empty()) text += s.NewLine;
        text += (names.size() == 1 ? "The report file " : "The report files ") + listed + " could not be written to " +
                folder + ": " + cause;
    }
    showErrorReport(s, text, Module, "exportReportData", 3);
}

int exportReportData(Session& s, const std::string& folder) {
    std::string dir, rpt;
    try {
        if (!folder.empty()) {
            // A folder passed in is used as given, with a separator added; it is not created or
            // checked.
            dir = AddBackSlash(folder, "/");
        } else {
            const std::string qor = AddBackSlash(appDataFolder(), "/") + "QOR";
            rpt = AddBackSlash(qor, "/") + "rpt";
            // create_directory makes one level only, so the QOR folder is made before rpt. Both
            // failure messages name the rpt path.
            makeFolder(qor, rpt);
            dir = AddBackSlash(resolvePath(qor), "/") + "rpt";
            makeFolder(dir, rpt);
            dir = AddBackSlash(resolvePath(dir), "/");
        }
    } catch (const QorError& e) {
        // Without its folder no file can be written: one report for all four,
        // once a run, as for the other files of the settings folder.
        settings_io::reportSettingsFileOnce({&s, true}, rpt, e.description(), Module,
                                            "exportReportData", 2);
        // Without a folder none of the writers runs, and zero files are reported as written.
        return 0;
    } catch (const std::exception& e) {
        showErrorReport(s, e, Module, "exportReportData", 2);
        return 0;
    }
    // A full disk refuses every file alike: one box tells them all.
    UnwrittenReportFiles unwritten;
    int written = 0;
    // Each writer runs even when an earlier one failed, and each true adds one. The total ranges
    // from 0 to 4.
    written += exportProjInfo(s, dir, &unwritten);
    written += exportNodeDada(s, dir, &unwritten);
    written += exportPipeData(s, dir, false, &unwritten);
    written += exportHeadData(s, dir, &unwritten);
    // All failures of the four writers are reported together here, in a single box.
    reportUnwrittenFiles(s, unwritten);
    return written;
}

void ClearReportFolder(const Session&) {
    // Errors are swallowed throughout: a missing folder returns, an iterator error ends the loop,
    // and a file that cannot be removed is skipped.
    std::error_code ec;
    const std::string folder = reportFolderPath();
    if (!fs::is_directory(folder, ec)) return;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        // Regular files and symbolic links are removed; fs::remove deletes a link itself, not its
        // target. Subfolders are left in place.
        if (it->is_regular_file(fileEc) || it->is_symlink(fileEc)) fs::remove(it->path(), fileEc);
    }
}

int FindPipeByEndNode(const Session& s, int node) {
    // Pipes are scanned from 1 upward, so the lowest-numbered pipe ending at the node wins.
    for (int p = 1; p <= s.IntVars[iv::PipeCount]; ++p)
        if (s.net.PipeInts(p, pi::EndNode) == node) return p;
    return 0;
}

// ---- rptProjDat.txt ----------------------------------------------------------------

namespace {

std::string headCountLine(const Session& s) {
    const auto& iv = s.IntVars;
    // With head selection on, only the operating heads are counted; otherwise every head is.
    const int heads = iv[iv::HeadSelectionOn] == 1 ? iv[iv::OperatingHeadCount] : iv[iv::HeadCount];
    std::string line = groupedText(heads, 2);
    const int hydrants = iv[iv::HydrantCount];
    // One hydrant gives " &1 hydrant" and three give " &3 hydrant(s)". No hydrants add nothing.
    if (hydrants >= 1)
        line += " &" + numText(static_cast<long long>(hydrants)) + (hydrants == 1 ? " hydrant" : " hydrant(s)");
    return line;
}

std::string densityLine(const Session& s) {
    const auto& fv = s.FloatVars;
    // The design density is used only when both the remote area and its density are positive.
    if (fv[fv::RemoteHeadsArea] > 0 && fv[fv::RemoteHeadsDensity] > 0) return groupedText(fv[fv::RemoteHeadsDensity], 2);
    // Otherwise the density is taken from the head on the pipe ending at the reference head node.
    // For example, flow 80 and area 12 give the value 6.67 followed by " (at MRH)". A zero flow or
    // area gives an empty line.
    const int p = FindPipeByEndNode(s, s.IntVars[iv::ReferenceHeadNode]);
    const int h = s.net.PipeInts(p, pi::HeadRow);
    const double flow = s.net.HeadFloats(h, hf::HeadFlow), area = s.net.HeadFloats(h, hf::HeadArea);
    if (flow > 0 && area > 0) return groupedText(flow / area, 2) + " (at MRH)";
    return "";
}

std::string remoteHeadsLine(const Session& s) {
    const auto& iv = s.IntVars;
    const int remotest = iv[iv::ReferenceHeadNode];
    auto node = [&](int i) { return iv[size_t(iv::RemoteHeadNodeNumbers + i)]; };
    auto text = [](int n) { return numText(static_cast<long long>(n)); };
    std::string line = text(remotest);
    // The parenthesised list appears only when the first remote head node is set. Nodes equal to
    // the reference node are left out.
    if (node(0) > 0) {
        std::string list;
        if (node(0) != remotest) list = text(node(0));
        for (int i = 1; i <= 2; ++i)
            if (node(i) != remotest) list += ", " + text(node(i));
        // The fourth node is joined with "," and no blank. For example, reference 5 with remote
        // nodes 3, 7, 9, 11 gives "5 (3, 7, 9,11)".
        if (node(3) != remotest) list += "," + text(node(3));
        line += " (" + Trim(list) + ")";
    }
    return Trim(line);
}

// Points of the selected supply, "label" then each value and ", ", the last
// comma dropped; empty without a supply.
template <class Form>
std::string supplyLine(const Session& s, const std::string& label, int firstColumn, Form&& form) {
    const int supply = s.IntVars[iv::SelectedWaterSupply];
    if (supply == 0) return "";
    // Supply 0 means none and gives an empty line. Any other index outside the supply table raises
    // the table-index error, which fails the whole file.
    if (supply < 0 || size_t(supply) >= s.WaterSupplyPoints.size()) tableIndexError();
    std::string line = label;
    // Every second column up to 15 is read: eight values from columns 0, 2, …, 14 for flows, or 1,
    // 3, …, 15 for pressures.
    for (int c = firstColumn; c < 16; c += 2) line += form(s.WaterSupplyPoints[size_t(supply)][size_t(c)]) + ", ";
    // Trim removes the final blank, and pop_back then removes the trailing comma.
    line = Trim(line);
    line.pop_back();
    return line;
}

} // namespace

std::string projInfoText(const Session& s) {
    const auto& iv = s.IntVars;
    const auto& fv = s.FloatVars;
    std::vector<std::string> L;
    L.push_back(s.VersionText);
    L.push_back(s.Company.userNumber);
    L.push_back(s.Company.name);
    // The number of address lines is not fixed here; the line-count check below catches any total
    // other than 46.
    for (const std::string& a : s.Company.address) L.push_back(a);
    L.push_back(s.Company.telephone);
    L.push_back(s.Company.fax);
    L.push_back("Web site address");
    L.push_back("email address");
    for (int line = hl::First; line <= hl::Last; ++line) L.push_back(s.ProjectLines[size_t(line)]);
    L.push_back(headCountLine(s));
    L.push_back(groupedText(fv[fv::MaxZ], 2));
    // Rules 1 and 2 both mean Darcy Weisbach; any other value is written as Hazen Williams.
    L.push_back(iv[iv::PressureLossRule] == 1 || iv[iv::PressureLossRule] == 2 ? "Darcy Weisbach" : "Hazen Williams");
    L.push_back(groupedText(fv[fv::PipeVolume], 2));
    L.push_back(groupedText(fv[fv::HighestVelocity], 2));
    L.push_back(plainText(iv[iv::HeadSelectionOn] == 1 ? fv[fv::OperatingHeadArea] : fv[fv::TotalHeadArea]));
    L.push_back(densityLine(s));
    L.push_back(remoteHeadsLine(s));
    // A named supply with a curve is the pump the source duty comes from.
    L.push_back(iv[iv::SelectedWaterSupply] != 0 ? "Pump" : "Source");
    L.push_back(groupedText(fv[fv::SourceFlow], 2));
    L.push_back(groupedText(fv[fv::SourcePressure], 3));
    L.push_back(plainText(iv[iv::SourceNode]));
    L.push_back(s.sd[sdv::ProjectFilePath]);
    // A supply named and left aside has no curve to list: its note stands in
    // the flow rates' line, so the name above is not read as the pump used.
    const std::string flows = supplyLine(s, "Flow rates (lpm) : ", 0, plainText);
    const std::string note = projectSupplyNote(s);
    // The supply note replaces the flow line only when no flows were listed. Otherwise the flow
    // line stands, even when it is empty.
    L.push_back(flows.empty() && !note.empty() ? note : flows);
    L.push_back(supplyLine(s, "Pressure (Bar) : ", 1, [](double v) { return groupedText(v, 3); }));
    L.push_back(longDateFileText());
    // A line break inside a stored value would shift every later line.
    for (std::string& l : L)
        for (char& c : l)
            if (c == '\r' || c == '\n') c = ' ';
    // The throw happens inside the build step, so writeExportFile reports it and the previous
    // rptProjDat.txt stays on disk.
    if (int(L.size()) != ProjInfoLines) throw QorError(err::InvalidProcedureCall, "QOR", "Invalid procedure call or argument");
    return joinLines(L);
}

bool exportProjInfo(Session& s, const std::string& folder, UnwrittenReportFiles* unwritten) {
    return writeExportFile(s, folder + "rptProjDat.txt", "exportProjInfo", [&] { return projInfoText(s); }, unwritten);
}

// ---- rptNodeData.csv and rptHeadData.csv -------------------------------------------

std::string nodeDataText(Session& s) {
    const std::string d = csvDelimiter(s);
    // Every numeric field goes through csvFigure with "." as its mark, so it never contains the
    // delimiter.
    const auto n = [&](const std::string& point) { return csvFigure(point, '.', d); };
    const auto& hfl = s.net.HeadFloats;
    std::vector<std::string> L{"Node" + d + "Elev" + d + "KF" + d + "P" + d + "q"};
    // Only listed heads are written, in head order, and the Elev column takes the head height.
    for (int h = 1; h <= s.IntVars[iv::HeadCount]; ++h) {
        if (!headListed(s, h)) continue;
        L.push_back(n(intText(headNodeOf(s, h))) + d + n(changeComma(hfl(h, hf::HeadHeight))) + d +
                    n(changeComma(hfl(h, hf::KFactor))) + d + n(changeComma(hfl(h, hf::HeadPressure))) + d +
                    n(changeComma(hfl(h, hf::HeadFlow))));
    }
    // Hydrants carry their single-precision table values widened.
    for (const HydrantEntry& y : findHyd(s))
        L.push_back(n(intText(y.node)) + d + n(signedDouble(widened(y.height))) + d + "HYD" + d +
                    n(signedDouble(widened(y.pressure))) + d + n(signedDouble(widened(y.flow))));
    // Hydrant rows come after all head rows, with the literal "HYD" in the KF column.
    return joinLines(L);
}

std::string headDataText(Session& s) {
    const std::string d = csvDelimiter(s);
    const auto n = [&](const std::string& point) { return csvFigure(point, '.', d); };
    const auto& hfl = s.net.HeadFloats;
    std::vector<std::string> L{"Node" + d + "KF" + d + "Flow" + d + "Area" + d + "Rqd" + d + "Act" + d + "MinP" + d +
                               "ActP" + d + "Height"};
    for (int h = 1; h <= s.IntVars[iv::HeadCount]; ++h) {
        if (!headListed(s, h)) continue;
        // Flow and area are narrowed to float and the density is computed and narrowed in float.
        // For example, 60 over 12 gives "5". A zero area writes "0" instead of dividing.
        const float flow = float(hfl(h, hf::HeadFlow)), area = float(hfl(h, hf::HeadArea));
        const std::string actual = area > 0 ? changeComma(double(float(flow / area))) : "0";
        L.push_back(n(intText(headNodeOf(s, h))) + d + n(changeComma(hfl(h, hf::KFactor))) + d + n(changeComma(flow)) +
                    d + n(changeComma(area)) + d + n(changeComma(hfl(h, hf::HeadDensity))) + d + n(actual) + d +
                    n(changeComma(hfl(h, hf::HeadMinPressure))) + d + n(changeComma(hfl(h, hf::HeadPressure))) + d +
                    n(changeComma(hfl(h, hf::HeadHeight))));
    }
    // Hydrants have no K factor, area or densities: 0 and four blank fields.
    for (const HydrantEntry& y : findHyd(s))
        L.push_back(n(intText(y.node)) + d + n("0") + d + n(signedDouble(widened(y.flow))) + d + " " + d + " " + d +
                    " " + d + " " + d + n(signedDouble(widened(y.pressure))) + d + n(signedDouble(widened(y.height))));
    // Hydrant rows put flow, pressure and height in their own columns, with blanks in the four
    // density and pressure fields between them.
    return joinLines(L);
}

bool exportNodeDada(Session& s, const std::string& folder, UnwrittenReportFiles* unwritten) {
    return writeExportFile(s, folder + "rptNodeData.csv", "exportNodeDada", [&] { return nodeDataText(s); }, unwritten);
}

bool exportHeadData(Session& s, const std::string& folder, UnwrittenReportFiles* unwritten) {
    return writeExportFile(s, folder + "rptHeadData.csv", "exportHeadData", [&] { return headDataText(s); }, unwritten);
}

} // namespace qor
