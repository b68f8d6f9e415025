/*
 * Builds the full hydraulic calculation report as a PDF: a project data page, then a table of
 * operating heads and a table of pipes that carry flow. fullReport gathers the title, footer text
 * and PDF path, creates a print engine and hands both to FullReportRun, which makes its engine
 * calls inside the PrintTrap, each under a step number. The run defines a first page layout with
 * its header and footer, prints the project data and the source duty and supply block, then
 * defines a second layout with its own header and footer for the tables. ReportPlace carries
 * positions between these calls; the heads table sets the left edge that the pipes table and
 * carried-over pages reuse, so headsTable must run before pipesTable.
 */
#include "reports/full_report.h"
#include "checker/pipe_line.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "calculation/calc_results.h"
#include "core/app_services.h"
#include "core/file_helpers.h"
#include "core/format.h"
#include "core/ini_file.h"
#include "core/settings_io.h"
#include "core/web_settings.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/print_host.h"
#include "platform/text_encoding.h"
#include "platform/text_wrap.h"
#include "platform/uihost.h"
#include "reports/calc_printout.h"
#include "reports/print_trap.h"
#include "reports/printout_options.h"

namespace qor {

namespace {

// Labels are right-aligned to this many characters, so that in Courier every value starts in the
// same column; inColumn also wraps a long value back to this column.
constexpr int LabelWidth = 39;
// Used only when no config file is found in the program folder.
constexpr const char* DefaultTitle = "QOR - Hydraulic Calculation Report";
// Rows stop this far above the page bottom; the next row starts a page.
constexpr int PageFoot = 500;
// The source duty line and the supply's three lines 800 below its top.
constexpr int SupplyBlock = 800 + 3 * 10 * 24 * 130 / 100;

// The telephone and fax of the company details, kept as "Tel:<t> Fax:<f>".
std::pair<std::string, std::string> telAndFax(const Session& s) {
    const std::string& t = s.sd[sdv::UserPhoneFax];
    const std::string tel = "Tel:", fax = " Fax:";
    // Text not starting with "Tel:" goes whole into the telephone and the fax is empty. For
    // example, "Tel:12 Fax:34" gives {"12", "34"}, and "Tel:12" gives {"12", ""}.
    if (t.rfind(tel, 0) != 0) return {t, std::string()};
    const auto at = t.find(fax, tel.size());
    if (at == std::string::npos) return {t.substr(tel.size()), std::string()};
    return {t.substr(tel.size(), at - tel.size()), t.substr(at + fax.size())};
}

double pipeValue(const Session& s, int p, int col) { return s.net.PipeFloats(p, col); }
int pipeInt(const Session& s, int p, int col) { return s.net.PipeInts(p, col); }

// The fixed positions of the report are measured from the corner of the
// printable area; the engine measures from the paper's corner.
struct ReportPlace {
    // y where the header's company and project block begins; projectData reuses it as the y of the
    // source duty line.
    int blockTop = 0;
    // x where table rows and carried-over headers start; set by pageHeader and then by headsTable.
    int leftEdge = 0;
};

} // namespace

// Title and second footer line default to the built-in title and the web host. When the config
// file exists, both are read from its Report section in place of the defaults.
FullReportTexts fullReportTexts(const Session& s) {
    FullReportTexts t;
    t.title = DefaultTitle;
    t.footerLeft2 = webSettings(s).webHost;
    const std::string config = AddBackSlash(s.ProgramFolder, "\\") + iniKeys::ConfigFileName;
    if (FileExists(config)) {
        CIniFile ini(s);
        ini.Init(config);
        t.title = ini.GetStringValue(iniKeys::Report::Section, iniKeys::Report::header);
        t.footerLeft2 = ini.GetStringValue(iniKeys::Report::Section, iniKeys::Report::footerLeft2);
    }
    t.pdfFile = printoutPdfPath(s);
    return t;
}

// Pads the label on the left to LabelWidth and leaves longer labels unchanged. For example, "Fluid
// : " has 8 characters, so it gets 31 spaces and the value starts at column 39.
std::string reportLabelLine(const std::string& label, const std::string& value) {
    std::string padded = label;
    if (padded.size() < std::size_t(LabelWidth)) padded.insert(0, std::size_t(LabelWidth) - padded.size(), ' ');
    return padded + value;
}

// Returns the project data page line by line, in print order; only the project name and area
// reference are bold. With head selection on, the area and head count describe the operating heads
// instead of all heads.
std::vector<ReportLine> projectDataLines(const Session& s) {
    const auto& L = s.ProjectLines;
    const auto& iv = s.IntVars;
    const auto& fv = s.FloatVars;
    const bool selection = iv[iv::HeadSelectionOn] == 1;
    std::vector<ReportLine> out;
    auto add = [&](const std::string& label, const std::string& value, bool bold = false) {
        out.push_back({reportLabelLine(label, value), bold});
    };
    const std::string& path = s.sd[sdv::ProjectFilePath];

    add("Project name : ", L[hl::ProjectName], true);
    add("Area reference : ", L[hl::AreaReference], true);
    add("Address / location : ", L[hl::Address]);
    add("Project number : ", L[hl::ProjectNumber]);
    add("Installation number(s) : ", L[hl::InstallationNumbers]);
    add("Drawing number(s) : ", L[hl::DrawingNumbers]);
    add("Issue no / date : ", L[hl::IssueText]);
    add("Designers reference : ", L[hl::DesignerReference]);
    // A path shorter than 36 characters is shown whole; a longer one is cut down to its file name.
    add("Project Data File : ", path.size() < 36 ? path : ReturnFileName(path));
    add("Hazard classification : ", L[hl::HazardClass]);
    add("Design authority : ", L[hl::DesignAuthority]);
    add("Insurance company : ", L[hl::InsuranceCompany]);
    add("Specified density of discharge : ", fmtNum(designDensityNumber(L[hl::DesignDensity]), 8, 2) + " mm/min (l/min/m2)");
    add("Assumed maximum area of operation : ",
        fmtNum(selection ? fv[fv::OperatingHeadArea] : fv[fv::TotalHeadArea], 8, 2) + " m2");
    const int hydrants = iv[iv::HydrantCount];
    // With no hydrants the suffix is a single space, so the head count stands alone.
    const std::string hydrantText =
        hydrants <= 0 ? std::string(" ") : "    +" + numText((long long)hydrants) + " hydrant(s)";
    add("Number of operating sprinkler heads : ",
        fmtNum(selection ? iv[iv::OperatingHeadCount] : iv[iv::HeadCount], 5, 0) + hydrantText);
    add("Maximum area covered per head : ", fmtNum(fv[fv::LargestHeadArea], 8, 2) + " m2");
    add("Highest head / nozzle above source : ", fmtNum(fv[fv::HighestHeadLevel], 8, 2) + " m");
    add("Number of pipes in system : ", fmtNum(iv[iv::PipeCount], 5, 0) + "    from" +
                                             fmtNum(iv[iv::MinNominalSize], 4, 0) + " to" +
                                             fmtNum(iv[iv::MaxNominalSize], 4, 0) + " mm");
    const int rule = iv[iv::PressureLossRule];
    // Rules 1 and 2 name Darcy-Weisbach; every other value, including 0, names Hazen-Williams.
    add("Pressure loss equation used : ", rule == 1 || rule == 2 ? "Darcy-Weisbach" : "Hazen-Williams");
    add("Fluid : ", L[hl::FluidText]);
    add("Pipe Data Table : ", s.sd[sdv::PipeDataFileName]);
    // The fastest pipe is shown by its start and end node numbers, not by its index.
    const int fastest = iv[iv::FastestPipe];
    add("Maximum fluid velocity : ", fmtNum(fv[fv::HighestVelocity], 8, 2) + " m/s" + " in pipe" +
                                         fmtNum(pipeInt(s, fastest, pi::StartNode), 5, 0) +
                                         fmtNum(pipeInt(s, fastest, pi::EndNode), 5, 0));
    add("Volume of pipework and fittings : ", fmtNum(fv[fv::PipeVolume], 8, 2) + " m3");
    add("Elbows are welded for : ", fmtNum(headerWholeNumber(L[hl::WeldedElbowsFrom]), 5, 0) + "    mm and above");
    // The actual density and its node list appear only when the remote heads area is above 1 m2.
    // The four node numbers come from consecutive IntVars starting at RemoteHeadNodeNumbers.
    if (fv[fv::RemoteHeadsArea] > 1.0) {
        add("Actual density of discharge : ", fmtNum(fv[fv::RemoteHeadsDensity], 8, 2) + " mm/min over" +
                                                  fmtNum(fv[fv::RemoteHeadsArea], 7, 3) + " sq.m");
        std::string nodes;
        for (int i = 0; i < 4; ++i) nodes += fmtNum(iv[std::size_t(iv::RemoteHeadNodeNumbers + i)], 5, 0);
        add("Over 4 remotest head nodes : ", nodes);
    }
    add("Comment : ", L[hl::Comments]);
    // An empty value leaves the line blank for a signature.
    add("Checked by & Date : ", "");
    return out;
}

// With selection 0 every head is listed; with 1 only heads marked selected are listed; any other
// value lists none.
bool fullReportListsHead(const Session& s, int h) {
    const int selection = s.IntVars[iv::HeadSelectionOn];
    if (selection == 0) return true;
    return selection == 1 && s.net.HeadSelected[h] == 1;
}

// A pipe is listed only when it carries flow, in either direction, since the sign is dropped.
bool pipeHasRecord(const Session& s, int p) { return std::fabs(pipeValue(s, p, pf::PipeFlow)) > 0; }

std::array<std::string, 2> pipeRecord(const Session& s, int p) {
    return pipeTableLines(s, p, StaticSign::WhenNegative);
}

namespace {

// One run of the report: the engine, the trap and the positions kept
// between engine calls.
class FullReportRun {
public:
    // Holds references only, so the session, trap, engine and busy pointer must outlive the run.
    FullReportRun(Session& s, PrintTrap& trap, PrintEngine& e, BusyPointer& busy)
        : s_(s), trap_(trap), e_(e), busy_(busy) {}

    // Order matters: the output file is set first; each layout's header and footer are defined
    // right after that layout; and incomplete_ is set at step 4 before pageFooter reads it at step
    // 7.
    void run(const FullReportTexts& t) {
        trap_(4, [&] {
            e_.SetOutputFile(t.pdfFile);
            // Figures of a network not calculated as it stands are no results.
            if (!resultsExist(s_)) e_.SetWatermark(NotCalculatedMark, NotCalculatedColour, "", false, 0);
            incomplete_ = resultsIncomplete(s_);
            e_.SetSwitchA(false);
            app(s_).setStatusText(1, "Printing...");
        });
        trap_(5, [&] {
            e_.SetPageLayout("1 cm", "1 cm", "0.5 cm", "1.0 cm", "3.8 cm", "1.0 cm", 9);
            e_.SetSwitchA(false);
        });
        // The first header adds the company address lines; later pages carry the shorter block.
        trap_(6, [&] { pageHeader(t, true); });
        trap_(7, [&] { pageFooter(t); });
        projectData();
        trap_(8, [&] {
            e_.NewPageLayout("0.8 cm", "0.8 cm", "0.5 cm", "0.5 cm", "2.3 cm", "1.0 cm", 9);
        });
        trap_(9, [&] { pageHeader(t, false); });
        trap_(10, [&] { pageFooter(t); });
        // The tables begin on the first page of the second layout.
        trap_(11, [&] {
            e_.SelectSection("inside");
            e_.NewPage("");
        });
        headsTable();
        trap_(12, [&] { e_.NewPage(""); });
        pipesTable();
        trap_(13, [&] {
            e_.SetFinishValueA(0);
            e_.SetFinishValueB(32);
            e_.SetFinishValueC(0);
            e_.SetFinishValueD(0);
            // The busy pointer is released before the document is shown.
            busy_.release();
            e_.ShowDocument(2, true);
        });
    }

private:
    // Prints one line at the current position as its own trap step, so a failure names the row's
    // step.
    void line(int step, const std::string& text) {
        trap_(step, [&] { e_.PrintTextAt(text, std::nullopt, std::nullopt, 0, 1); });
    }

    // Prints the centred title with a rule under it, then the company block on the left and the
    // project label/value pairs on the right. It leaves place_ set for the caller.
    void pageHeader(const FullReportTexts& t, bool first) {
        const auto& sd = s_.sd;
        const auto& L = s_.ProjectLines;
        e_.SelectSection("header");
        // Single spacing whatever the body last used, so the block stays
        // inside the header band.
        e_.SetLineSpacingMode(0);
        e_.SetSwitchB(true);
        e_.SetFontBold(true);
        e_.SetFontSize(14);
        e_.SetFontName("Arial");
        place_.blockTop = e_.GetCurrentY() + 50;
        place_.leftEdge = e_.GetCurrentX() + 100;
        e_.PrintTextAt(t.title, e_.GetLeftX() + e_.GetPageWidth() / 2, std::nullopt, 2, 1);
        const int y1 = e_.GetCurrentY(), xr = e_.GetRightX(), y2 = e_.GetCurrentY();
        // The rule starts 100 left of leftEdge, that is at the x current before the title, and
        // runs to the right edge.
        e_.DrawLine(place_.leftEdge - 100, y1 + 50, xr, y2 + 50, 0);
        e_.SetFontSize(8);
        e_.SetCurrentX(place_.leftEdge + 100);
        // The block starts 50 below the rule on the first page and 100 below on later pages.
        place_.blockTop = e_.GetCurrentY() + (first ? 50 : 100);
        e_.SetCurrentY(place_.blockTop);
        const int labelX = e_.GetLeftX() + e_.ToEngineUnits(6, 100);
        const int valueX = e_.GetLeftX() + e_.ToEngineUnits(6, 105);
        const std::pair<const char*, int> pairs[] = {{"Project:", hl::ProjectName},
                                                     {"Project Ref", hl::ProjectNumber},
                                                     {"Area Ref:", hl::AreaReference},
                                                     {"Inst. Number:", hl::InstallationNumbers}};
        // The company block keeps left of the project's labels (bold, as the
        // block's first lines are set).
        int labelsLeft = labelX;
        // Each label is measured as if it ends at labelX; the widest gives the leftmost start. The
        // company block must end 3 units short of that.
        for (const auto& pair : pairs) labelsLeft = std::min(labelsLeft, labelX - e_.TextWidth(pair.first));
        const int companyRight = labelsLeft - e_.ToEngineUnits(6, 3);
        const auto [tel, fax] = telAndFax(s_);
        auto left = [&](const std::string& lead, const std::string& value) { companyLine(lead, value, companyRight); };
        // The first page lists user number, company and five address lines, with the address not
        // bold; later pages list user number and company only. Tel and fax follow on every page.
        if (first) {
            left("Submitted by QOR user number: ", sd[sdv::UserNumber]);
            left("", sd[sdv::UserCompanyName]);
            e_.SetFontBold(false);
            for (int i = 0; i < 5; ++i) left("", sd[std::size_t(sdv::UserAddressLines + i)]);
        } else {
            left("Submitted by user number: ", sd[sdv::UserNumber]);
            left("", sd[sdv::UserCompanyName]);
        }
        left("Tel: ", tel);
        left("Fax: ", fax);

        e_.SetCurrentY(place_.blockTop);
        // On the first page the address lines turned bold off, so it is restored for the project
        // labels; later pages are still bold.
        if (first) e_.SetFontBold(true);
        // Each label beside its value; a value too long for the line goes on
        // under itself and the next pair follows it.
        int y = place_.blockTop;
        // Each pair is drawn at the shared y, and y then moves to whichever of label or value
        // ended lower. A wrapped value therefore pushes the next pair down.
        for (const auto& [label, h] : pairs) {
            e_.PrintTextAt(label, labelX, y, 1, 1);
            const int below = e_.GetCurrentY();
            e_.PrintTextAt(L[std::size_t(h)], valueX, y, 0, 1);
            y = std::max(below, e_.GetCurrentY());
        }
    }

    // lead and value as lines from the current x that end before right: the
    // value goes on under itself, after the lead.
    void companyLine(const std::string& lead, const std::string& value, int right) {
        const int x = e_.GetCurrentX();
        const int valueX = x + e_.TextWidth(lead);
        const std::vector<std::string> pieces = wrapInColumn(
            std::string(), value, [&](const std::string& t) { return valueX + e_.TextWidth(t) <= right; });
        for (std::size_t i = 0; i < pieces.size(); ++i)
            e_.PrintTextAt(i == 0 ? lead + pieces[i] : pieces[i], i == 0 ? x : valueX, std::nullopt, 0, 1);
        e_.SetCurrentX(x);
    }

    void pageFooter(const FullReportTexts& t) {
        e_.SelectSection("footer");
        e_.SetFontBold(true);
        e_.SetFontSize(8);
        e_.SetFontName("Arial");
        const int x = e_.GetCurrentX(), y1 = e_.GetCurrentY(), xr = e_.GetRightX(), y2 = e_.GetCurrentY();
        e_.DrawLine(x, y1, xr, y2, 0);
        int y = e_.GetCurrentY() + 50;
        e_.PrintText("<rr>Morvex QOR Ver: " + s_.VersionText, std::nullopt, y);
        e_.PrintText("<rl>" + longDateText(s_) + " - " + shortTimeText(s_), std::nullopt, y);
        // Figures of a run that did not balance: every page says so, between
        // the two texts of the line.
        if (incomplete_) e_.PrintText(std::string("<ce>") + IncompleteDuty, std::nullopt, y);
        y = e_.GetCurrentY() + 50;
        e_.PrintText("<rr>" + t.footerLeft2, std::nullopt, y);
        e_.PrintText("<rl>Page: <pg>", std::nullopt, y);
    }

    void projectData() {
        int top = 0, left = 0;
        trap_(20, [&] {
            e_.SelectSection("inside");
            // Nothing is in the body yet: here is its top-left corner.
            top = e_.GetCurrentY();
            left = e_.GetLeftX();
            e_.SetFontBold(true);
            e_.SetFontSize(16);
            e_.PrintText("<ce> Project Data and Design Parameters", std::nullopt, top + 200);
        });
        trap_(21, [&] {
            e_.SelectSection("inside");
            e_.SetCurrentY(top + 400);
            e_.SetFontBold(false);
            e_.SetFontSize(11);
            e_.SetLineSpacingMode(1);
            e_.SetLineSpacing(130);
            e_.SetFontName("Courier New");
            e_.SetCurrentX(left + 500);
            e_.SetFontBold(false);
        });
        s_.IntVars[iv::PrintPageCounters] = 1;
        s_.IntVars[iv::PrintPageCounters + 1] = 0;
        line(22, "");
        std::vector<ReportLine> lines;
        // Building the lines inside the trap makes a failure there report step 23.
        trap_(23, [&] { lines = projectDataLines(s_); });
        for (const ReportLine& l : lines) {
            trap_(24, [&] { e_.SetFontBold(l.bold); });
            // A long value goes on under itself, after the colons.
            for (const std::string& piece : inColumn(l.text, LabelWidth)) line(25, piece);
        }
        trap_(26, [&] {
            e_.SetFontBold(true);
            e_.SetFontSize(18);
            e_.SetFontName("Arial");
            e_.PrintTextAt("", std::nullopt, std::nullopt, 0, 1);
            // The source duty and the supply points below it stay together:
            // when long values have filled the page they begin the next.
            if (!supplyBlockLines(s_).empty() && e_.GetCurrentY() + SupplyBlock > e_.GetPageBottom()) {
                e_.NewPage("");
                e_.SetCurrentX(left + 500);
            }
            place_.blockTop = e_.GetCurrentY();
        });
        trap_(27, [&] { e_.PrintText("<ce> " + sourceDutyText(s_), std::nullopt, place_.blockTop); });
        // Without supply lines the page ends with the duty text.
        if (supplyBlockLines(s_).empty()) return;
        std::vector<std::string> supply;
        trap_(28, [&] {
            e_.SetFontName("Courier New");
            e_.SetFontBold(false);
            e_.SetFontSize(10);
            e_.SetCurrentY(place_.blockTop + 800);
            supply = supplyBlockLines(s_);
        });
        // The first supply line wraps after the width of its 28-character label, so its
        // continuation lines align with its value. Every other line is passed with its whole text
        // as the lead.
        const std::size_t lead = std::string("Water supply / pump curve : ").size();
        for (std::size_t i = 0; i < supply.size(); ++i)
            for (const std::string& piece : inColumn(supply[i], i == 0 ? lead : supply[i].size())) line(29, piece);
    }

    // A line printed from the current x, as lines that end inside the right
    // edge: what follows its first lead characters goes on under itself.
    std::vector<std::string> inColumn(const std::string& text, std::size_t lead) const {
        // Room runs from the current x to the right edge at the time of the call, so x must
        // already be set to where the lines will print.
        const int room = e_.GetRightX() - e_.GetCurrentX();
        const std::size_t n = std::min(lead, text.size());
        return wrapInColumn(text.substr(0, n), text.substr(n),
                            [&](const std::string& t) { return e_.TextWidth(t) <= room; });
    }

    // Printed at the engine's next line y, below whatever was printed last.
    void tableTitle(const char* title) {
        e_.PrintText(title, std::nullopt, e_.GetNextLineY());
    }

    // Drawn from the current x, so callers must set x first.
    void rule(int y) { e_.DrawLine(e_.GetCurrentX(), y, e_.GetRightX(), y, 0); }

    // The rule under a column header; the rows start on it.
    void ruleUnderHeader() {
        const int y = e_.GetCurrentY();
        rule(y);
        e_.SetCurrentX(place_.leftEdge);
        e_.SetCurrentY(y);
        e_.SetFontBold(false);
    }

    template <std::size_t N>
    void columnHeader(const std::array<std::string, N>& lines) {
        for (const std::string& l : lines) e_.PrintTextAt(l, std::nullopt, std::nullopt, 0, 1);
    }

    // With a page bottom of 28000, for example, the page counts as full once the current y reaches
    // 27500; the next row then starts a new page.
    bool pageFull() const { return e_.GetCurrentY() >= e_.GetPageBottom() - PageFoot; }

    // Step 31 records the current x as leftEdge, which every later row, carried-over header and
    // the pipes table start from. The first page uses line spacing 95, while carried-over pages
    // use 100.
    void headsTable() {
        static const char* Title = "<ce>Operating Sprinkler Heads, Nozzles and Hydrants";
        trap_(30, [&] {
            e_.SelectSection("inside");
            e_.SetFontBold(true);
            e_.SetFontSize(18);
            tableTitle(Title);
        });
        trap_(31, [&] {
            const int y = e_.GetCurrentY() + 80;
            place_.leftEdge = e_.GetCurrentX();
            rule(y);
            // The column header starts below the rule, as on the pages after.
            e_.SetCurrentY(y + 50);
        });
        trap_(32, [&] {
            e_.SetCurrentX(place_.leftEdge);
            e_.SetFontSize(11);
            e_.SetLineSpacingMode(1);
            e_.SetLineSpacing(95);
            e_.SetFontName("Courier New");
            columnHeader(headTableHeader());
        });
        trap_(33, [&] { ruleUnderHeader(); });
        // Heads are numbered from 1 to HeadCount inclusive.
        for (int h = 1; h <= s_.IntVars[iv::HeadCount]; ++h) {
            bool listed = false;
            trap_(34, [&] { listed = fullReportListsHead(s_, h); });
            if (!listed) continue;
            trap_(35, [&] {
                // Fullness is checked before each listed row, so a carried-over page repeats the
                // title and column header before the row.
                if (!pageFull()) return;
                tableOnNewPage(Title, headTableHeader());
                ruleUnderHeader();
            });
            std::string text;
            trap_(36, [&] { text = headTableLine(s_, h); });
            line(37, text);
        }
        std::vector<std::string> extra;
        // After the rows come the hydrant and orifice lines, a blank line and the failing heads
        // text.
        trap_(38, [&] { extra = hydrantAndOrificeLines(s_); });
        for (const std::string& l : extra) line(39, l);
        line(40, "");
        std::string closing;
        trap_(41, [&] { closing = failingHeadsText(s_); });
        line(42, closing);
    }

    // A table carried over to a new page: its title, the rule and the column
    // header again.
    template <class Header>
    void tableOnNewPage(const char* title, const Header& header) {
        e_.NewPage("");
        e_.SetFontBold(true);
        e_.SetFontSize(18);
        tableTitle(title);
        const int y = e_.GetCurrentY() + 80;
        rule(y);
        e_.SetCurrentX(place_.leftEdge);
        e_.SetCurrentY(y + 50);
        e_.SetFontSize(11);
        e_.SetLineSpacingMode(1);
        e_.SetLineSpacing(100);
        e_.SetFontName("Courier New");
        columnHeader(header);
    }

    // Follows the heads table on the new page run opened at step 12 and keeps its leftEdge. Each
    // listed pipe takes two lines and a separating rule.
    void pipesTable() {
        static const char* Title = "<ce>Hydraulically Significant Pipes in System";
        trap_(50, [&] {
            e_.SetFontSize(11);
            e_.SetLineSpacingMode(1);
            e_.SetLineSpacing(90);
            e_.SetFontBold(true);
            e_.SetFontSize(18);
            tableTitle(Title);
        });
        trap_(51, [&] {
            const int y = e_.GetCurrentY() + 80;
            rule(y);
            e_.SetCurrentX(place_.leftEdge);
            e_.SetCurrentY(y + 50);
        });
        trap_(52, [&] {
            e_.SetFontSize(11);
            e_.SetFontName("Courier New");
            columnHeader(pipeTableHeader());
        });
        trap_(53, [&] {
            ruleUnderHeader();
            e_.SetFontSize(11);
        });
        for (int p = 1; p <= s_.IntVars[iv::PipeCount]; ++p) {
            bool has = false;
            trap_(54, [&] { has = pipeHasRecord(s_, p); });
            if (!has) continue;
            trap_(55, [&] {
                if (!pageFull()) return;
                tableOnNewPage(Title, pipeTableHeader());
                // Line option 0 and width "1 pt" are set before the header rule, so that rule is
                // not drawn at width 5, the width left by the row separators.
                e_.SetLineOption(0);
                e_.SetLineWidth("1 pt");
                ruleUnderHeader();
            });
            std::array<std::string, 2> record;
            trap_(56, [&] { record = pipeRecord(s_, p); });
            line(57, record[0]);
            line(58, record[1]);
            trap_(59, [&] {
                // The separator is drawn 10 below the record, and the next record starts 10 below
                // the separator.
                const int y = e_.GetCurrentY() + 10;
                e_.SetLineWidth(5);
                rule(y);
                e_.SetCurrentX(place_.leftEdge);
                e_.SetCurrentY(y + 10);
            });
        }
        std::vector<std::string> closing;
        // Balance error lines close the pipes table.
        trap_(60, [&] { closing = balanceErrorLines(s_); });
        for (const std::string& l : closing) line(61, l);
    }

    Session& s_;
    PrintTrap& trap_;
    PrintEngine& e_;
    BusyPointer& busy_;
    // Shared by pageHeader, projectData and both tables; each reads values an earlier step left.
    ReportPlace place_;
    // Set once at step 4; every footer reads it.
    bool incomplete_ = false;
};

} // namespace

// The busy pointer is held for the whole run; the run releases it itself before showing the
// document. A PrintAborted thrown during the run ends the report with no further output.
void fullReport(Session& s) {
    BusyPointer busy(ui(s));
    PrintTrap trap(s, "fullReport");
    try {
        FullReportTexts texts;
        trap(2, [&] { texts = fullReportTexts(s); });
        // The engine prints through the session's print host, or through what printHostOr gives
        // when there is none.
        PrintEngine e(&printHostOr(s.hosts.print));
        s.sd[sdv::ProgressCaption] = "Printing in progress";
        FullReportRun(s, trap, e, busy).run(texts);
    } catch (const PrintAborted&) {
    }
}

} // namespace qor
