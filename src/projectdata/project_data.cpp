// Opening, Apply, Cancel and closing of the project data window.
#include "projectdata/project_data.h"

#include <algorithm>
#include <vector>

#include "calculation/calc_options.h"
#include "checker/checker.h"
#include "checker/edit_road.h"
#include "checker/pipe_line.h"
#include "checker/pipe_line_door.h"
#include "core/app_services.h"
#include "core/error_log.h"
#include "core/file_helpers.h"
#include "core/format.h"
#include "core/head_code_record.h"
#include "core/header_lines.h"
#include "core/ini_file.h"
#include "core/session.h"
#include "platform/file_write.h"
#include "platform/text.h"
#include "platform/uihost.h"
#include "projectdata/remembered_replies.h"
#include "projectdata/water_supplies.h"
#include "projectfiles/design_auth.h"
#include "core/kept_letters.h"
#include "platform/text_encoding.h"
#include "projectfiles/header_line.h"
#include "projectfiles/project_file.h"
#include "projectfiles/project_reader.h"

namespace qor {

namespace {

constexpr const char* Window = "QORF02";

void trace(const Session& s, const std::string& text) {
    if (s.VerboseErrLog) WriteErrorLog(s, text, Window, 0, nullptr);
}

const std::string& line(const Session& s, int n) { return s.ProjectLines[std::size_t(n)]; }

// A header line is one line of the file: a line break in a field would
// shift every line after it when the project is saved.
std::string oneLine(std::string t) {
    std::replace(t.begin(), t.end(), '\r', ' ');
    std::replace(t.begin(), t.end(), '\n', ' ');
    return t;
}

// A header field's text as its line holds it.
std::string storedField(const std::string& field) { return Trim(oneLine(field)); }

constexpr const char* SupplyTitle = "Water supply / pump reference";

// Fluid text proposed for Darcy-Weisbach by the water temperature setting.
std::string darcyFluidText(const std::string& temperature) {
    static const std::pair<const char*, const char*> rows[] = {
        {"4.4", "DWF DENS=999.9 VISC=1.5"},   {"10.0", "DWF DENS=999.7 VISC=1.3"},
        {"15.6", "DWF DENS=998.8 VISC=1.1"},  {"21.1", "DWF DENS=998.0 VISC=0.95"},
        {"26.7", "DWF DENS=996.6 VISC=0.85"}, {"32.2", "DWF DENS=995.4 VISC=0.76"},
        {"37.8", "DWF DENS=993.6 VISC=0.66"},
    };
    for (const auto& r : rows)
        if (temperature == r.first) return r.second;
    return {};
}

void fillSupplies(Session& s, ProjectDataForm& f) {
    const int count = std::clamp(s.IntVars[iv::WaterSupplyCount], 0, int(s.WaterSupplyNames.size()) - 1);
    f.supplies.clear();
    for (int k = 1; k <= count; ++k) f.supplies.push_back(s.WaterSupplyNames[std::size_t(k)][0]);
    // The supply the project names, if it is stored; the line itself stays.
    f.selectedSupply = projectSupplyRow(s) - 1;
    if (f.selectedSupply >= 0) showSupply(s, f, f.selectedSupply + 1);
    f.supplyName = line(s, hl::WaterSupply);
}

} // namespace

CalculationInputs calculationInputs(const Session& s) {
    CalculationInputs in;
    in.supplyLine = s.ProjectLines[hl::WaterSupply];
    // The row the run takes, 0: none.
    const int row = projectSupplyRow(s);
    if (row > 0) in.supply = s.WaterSupplyPoints[std::size_t(row)];
    const int count = std::clamp(s.IntVars[iv::HeadCodeCount], 0, int(s.HeadCodeTable.size()) - 1);
    for (int k = 1; k <= count; ++k) {
        const HeadCodeFigures f = headCodeFigures(s.HeadCodeTable[std::size_t(k)], k);
        in.headCodes.push_back({f.orifice.text, f.kFactor.text, f.minPressure.text});
    }
    return in;
}

std::array<std::string, 4> headCodeSelectionFields(const std::string& record, int position) {
    const int code = position + 1;
    std::array<std::string, 4> r;
    // The figures the check takes, so that the tab shows what F12 uses.
    const HeadCodeFigures f = headCodeFigures(record, code);
    r[hcf::Orifice] = f.orifice.text;
    r[hcf::KFactor] = f.kFactor.text;
    r[hcf::MinPressure] = f.minPressure.text;
    r[hcf::Reference] = LTrim(headCodeColumns(record, headCodeReferenceCols(code)));
    return r;
}

MinusPlace minusPlace(std::string_view text) {
    // A minus stands only in front, after the blanks the box is shown with:
    // "5-2" would read as 5.
    const auto minus = text.rfind('-');
    if (minus == std::string_view::npos) return {};
    return {true, minus == text.find_first_not_of(' ')};
}

char filterWtextKey(int index, char key, const std::string& after) {
    return filterWtextKey(index, key, index == wt::PumpAdjustment ? minusPlace(after) : MinusPlace{});
}

char filterWtextKey(int index, char key, MinusPlace minus) {
    if (index == 16 || index == 17 || index == 22) return key;
    if (index == wt::PumpAdjustment && key != 8 && minus.any && !minus.inFront) return 0;
    if (key == '-') return index == wt::PumpAdjustment && minus.inFront ? key : 0;
    if (key == ',') key = '.';
    if (key == 8 || key == '.' || (key >= '0' && key <= '9')) return key;
    return 0;
}

void showSupply(const Session& s, ProjectDataForm& f, int row) {
    const int count = std::clamp(s.IntVars[iv::WaterSupplyCount], 0, int(s.WaterSupplyNames.size()) - 1);
    if (row < 1 || row > count) return;
    // The row selected is the one shown, and the one Edit and Save address;
    // choosing and saving keep it the row the project's name finds.
    const std::string& name = s.WaterSupplyNames[std::size_t(row)][0];
    const auto& p = s.WaterSupplyPoints[std::size_t(row)];
    for (int i = 0; i < SupplyPointBoxes; ++i)
        f.supplyPoints[std::size_t(i)] = i % 2 == 0 ? fmtNum(float(p[std::size_t(i)]), 6, 0) : fmtNum(float(p[std::size_t(i)]), 7, 3);
    f.supplyName = name;
    f.pumpAdjustment = fmtNum(float(p[16]), 6, 1);
    f.supplyEditEnabled = name != "None";
    const std::string& path = s.WaterSupplyNames[std::size_t(row)][1];
    f.supplyLabel.clear();
    // A long path is shortened as the messages shorten it, so that the label
    // never widens the window past the screen.
    if (!path.empty() && path[0] != ' ')
        f.supplyLabel = path.rfind("[Un", 0) == 0 ? " " : "Last used on " + messagePath(path);
}

bool selectSupply(Session& s, ProjectDataForm& f, int position) {
    auto& iv = s.IntVars;
    // A supply being entered keeps its row until it is saved.
    if (iv[iv::SupplyAddMode] == 1 || iv[iv::SupplyEditMode] == 1) return false;
    const int row = position + 1;
    if (row < 1 || row > std::min(iv[iv::WaterSupplyCount], int(s.WaterSupplyNames.size()) - 1)) return false;
    const std::string& name = s.WaterSupplyNames[std::size_t(row)][0];
    // Line 10 changes now, whatever becomes of the window: the project is
    // marked changed with it, or a Cancel would leave it unsaved. A stored
    // name the name box would refuse typed is refused here too.
    const bool renamed = line(s, hl::WaterSupply) != name;
    if (renamed) {
        if (refuseLettersNotKept(s, {{"Water supply name", utf8FromText(name)}}, SupplyTitle, "choose it") >= 0)
            return false;
        if (const std::string refused = headerLineRefusal(hl::WaterSupply, "Water supply name", name); !refused.empty()) {
            msgBox(s, refused + s.NewLine + "Nothing has been changed.", MsgButtons::OK, MsgIcon::Exclamation,
                   SupplyTitle);
            return false;
        }
    }
    // Of rows named alike (an older last-state file) a project finds the
    // last one: an earlier one chosen would show and save a curve that no
    // run uses. It stays stored, reached again once the other is renamed.
    if (const int found = storedSupplyRow(s, name); found != row) {
        const std::string other = utf8FromText(s.WaterSupplyNames[std::size_t(found)][0]);
        msgBox(s, "The stored supply \"" + utf8FromText(name) + "\" agrees with the stored supply \"" + other +
                   "\" in its first " + std::to_string(SupplyNameMatch) +
                   " letters, which are all a project keeps to find its supply: the calculation and the saved project"
                   " would take the curve of \"" + other + "\"." + s.NewLine + "To use this supply, choose \"" + other +
                   "\" and give it a name of its own with Edit. Nothing has been changed.",
               MsgButtons::OK, MsgIcon::Exclamation, SupplyTitle);
        return false;
    }
    if (renamed) {
        std::string refused;
        if (!setHeaderLine(s, hl::WaterSupply, name, "Water supply name", &refused)) {
            msgBox(s, refused + s.NewLine + "Nothing has been changed.", MsgButtons::OK, MsgIcon::Exclamation,
                   SupplyTitle);
            return false;
        }
        iv[iv::DataChanged] = 1;
    }
    f.selectedSupply = position;
    ++iv[iv::ProjectDataEdits];
    showSupply(s, f, row);
    return true;
}

void openProjectData(Session& s, ProjectDataForm& f) {
    auto& iv = s.IntVars;
    auto step = [&s](long n, auto&& fn) { trapStep(s, Window, "Form_Load", n, fn); };

    step(1, [&] { trace(s, "Open Project Date"); });
    step(3, [&] { app(s).setStatusText(1, ProjectDataPrompt); });
    step(4, [&] {
        f.newProjectFlag = false;
        f.pagesEnabled = true;
        if (s.sd[sdv::OperationLabel] == NewProjectLabel) {
            f.pagesEnabled = false;
            f.newProjectFlag = true;
        }
    });
    step(5, [&] {
        readQORJobsFile(s, repliesFilePath(s));
        if (iv[iv::RememberedReplyCount] > MaxRepliesKept) iv[iv::RememberedReplyCount] = MaxRepliesKept;
    });
    step(6, [&] {
        const int count = std::clamp(iv[iv::HeadCodeCount], 0, int(s.HeadCodeTable.size()) - 1);
        f.headCodes.assign(s.HeadCodeTable.begin() + 1, s.HeadCodeTable.begin() + 1 + count);
        f.headCodeFields = {};
        if (count >= 1) f.headCodeFields = headCodeSelectionFields(f.headCodes.front(), 0);
    });
    step(7, [&] { f.caption = s.sd[sdv::ProductTitle] + ProjectDataCaption; });
    step(8, [&] { fillSupplies(s, f); });
    step(9, [&] { f.comments = line(s, hl::Comments); });
    step(10, [&] {
        f.pages = fillTextPages(s, true);
        if (f.pages.tooBig) msgBox(s, "Job is much too big", MsgButtons::OK, MsgIcon::None, "Text box 4 has too many chars");
        // Each size warning may be shown once in this opening.
        iv[iv::PageLimitWarned] = 0;
        iv[iv::Page4LimitWarned] = 0;
    });
    step(11, [&] {
        for (int i = 0; i < HeaderFieldCount; ++i) {
            const int l = headerLineOfField(i);
            if (l != hl::DesignAuthority) f.fields[std::size_t(i)] = line(s, l);
        }
    });
    step(12, [&] {
        for (auto& l : f.lists) l.clear();
        const int count = std::min(iv[iv::RememberedReplyCount], int(s.RememberedReplies.size()) - 1);
        for (int i = 1; i <= count; ++i) {
            const std::string& r = s.RememberedReplies[std::size_t(i)];
            const int field = fieldOfReplyKey(r);
            if (field >= 0) f.lists[std::size_t(field)].push_back(r.size() > 5 ? r.substr(5) : std::string());
        }
    });
    step(13, [&] {
        std::vector<std::string> files;
        FindFiles(s, s.PdtFolder, "*.pdt", files);
        auto& list = f.lists[pf::PipeDataFile];
        list.insert(list.end(), files.begin(), files.end());
    });
    step(14, [&] {
        if (!line(s, hl::DesignAuthority).empty()) return;
        // What qor.ini keeps for new projects passes the header lines' door
        // as typed text does; one it refuses is said and not taken.
        auto refusedSetting = [&](const std::string& key, int l, const std::string& fallback, const std::string& refused) {
            msgBox(s,
                   "The " + std::string(l == hl::DesignAuthority ? "design authority" : "pipe data file") +
                       " qor.ini keeps for new projects ([ProjData] " + key + ") is not taken:" + s.NewLine + refused +
                       s.NewLine + "\"" + fallback + "\" stands in its place.",
                   MsgButtons::OK, MsgIcon::Exclamation, "Project data");
        };
        const std::string pdt = iniSettingOr(s, "ProjData", "PDT", "STD_PIPE.PDT");
        if (const std::string refused = headerTextRefusal(s, hl::PipeDataFile, fieldCaption(pf::PipeDataFile), pdt);
            refused.empty()) {
            f.fields[pf::PipeDataFile] = pdt;
        } else {
            f.fields[pf::PipeDataFile] = "STD_PIPE.PDT";
            refusedSetting("PDT", hl::PipeDataFile, "STD_PIPE.PDT", refused);
        }
        const std::string rule = iniSettingOr(s, "ProjData", "PLF", "Hazen Williams");
        if (rule == "Hazen Williams") {
            f.fields[pf::Fluid] = "Water";
        } else if (rule == "Darcy-Weisbach") {
            const std::string text = darcyFluidText(iniSettingOr(s, "ProjData", "DWTemp", "21.1"));
            if (!text.empty()) f.fields[pf::Fluid] = text;
        }
        const std::string fallback = DesignAuth::getDefaultDesignAuth(s);
        // A setting the line cannot hold gives way to the program's own.
        std::string refused;
        if (!setHeaderLine(s, hl::DesignAuthority, iniSettingOr(s, "ProjData", "DesignAth", fallback),
                           fieldCaption(pf::DesignAuthority), &refused)) {
            setHeaderLine(s, hl::DesignAuthority, fallback, fieldCaption(pf::DesignAuthority));
            refusedSetting("DesignAth", hl::DesignAuthority, fallback, refused);
        }
    });
    step(15, [&] {
        auto& list = f.lists[pf::DesignAuthority];
        const std::string& current = line(s, hl::DesignAuthority);
        for (const auto& row : s.designAuth.rows) {
            const std::string name = row.empty() ? std::string() : row[0];
            if (DesignAuth::DesignAuthInList(s, name, current)) list.push_back(name);
        }
        f.fields[pf::DesignAuthority] = current;
    });
    step(16, [&] { s.sd[sdv::DesignAuthAtOpen] = line(s, hl::DesignAuthority); });
    f.calculationInputsAtOpen.reset();
    if (!f.newProjectFlag && iv[iv::CalcState] != 0) f.calculationInputsAtOpen = calculationInputs(s);
    for (int r : {iv::ProjectDataEdits, iv::SupplyAddMode, iv::SupplyEditMode, iv::SupplyEditRow, iv::HeadCodeAddMode})
        iv[std::size_t(r)] = 0;
}

ApplyResult applyProjectData(Session& s, ProjectDataForm& f) {
    auto& iv = s.IntVars;
    ApplyResult r;
    auto step = [&s](long n, auto&& fn) { trapStep(s, Window, "Command1_Click", n, fn); };

    // A header line the project file cannot hold (END would end the project
    // when the file is read back, and every line after it would be lost) is
    // refused before anything is stored.
    for (int i = 0; i <= HeaderFieldCount; ++i) {
        const std::string refused =
            i < HeaderFieldCount
                ? headerTextRefusal(s, headerLineOfField(i), fieldCaption(i),
                                    storedField(Trim(f.fields[std::size_t(i)]).empty() ? fieldDefault(s, i)
                                                                                        : f.fields[std::size_t(i)]))
                : headerTextRefusal(s, hl::Comments, "Comments", oneLine(f.comments.empty() ? "---" : f.comments));
        if (refused.empty()) continue;
        msgBox(s, refused + s.NewLine + "Nothing has been changed.", MsgButtons::OK, MsgIcon::Exclamation,
               "Project data");
        return r;
    }
    // Every line of the pages must find a place before anything is written.
    const std::vector<std::string> pipes = pageLines(f.pages.pages);
    if (int(pipes.size()) > maxPipeLines()) {
        msgBox(s, "The node / pipe pages hold " + std::to_string(pipes.size()) + " lines, but a project holds at most " +
                   std::to_string(maxPipeLines()) + " pipe lines." + s.NewLine +
                   "Nothing has been changed: please remove lines before you apply.",
               MsgButtons::OK, MsgIcon::Exclamation, "Too many lines");
        return r;
    }
    r.applied = true;

    step(1, [&] { trace(s, "Start - Apply Project Date"); });
    step(3, [&] {
        if (f.fields[pf::PipeDataFile] != line(s, hl::PipeDataFile)) iv[iv::PipeSizeCount] = 0;
    });
    step(4, [&] {
        for (int i = 0; i < HeaderFieldCount; ++i) {
            std::string& field = f.fields[std::size_t(i)];
            if (!Trim(field).empty()) continue;
            const std::string def = fieldDefault(s, i);
            if (field != def) ++iv[iv::ProjectDataEdits];
            field = def;
        }
    });
    step(5, [&] {
        for (std::string& box : f.supplyPoints) {
            if (!box.empty()) continue;
            box = "0";
            // Boxes left empty because no stored supply is shown are no edit.
            if (f.selectedSupply >= 0) ++iv[iv::ProjectDataEdits];
        }
    });
    step(6, [&] {
        if (iv[iv::RememberedReplyCount] > MaxRepliesKept) iv[iv::RememberedReplyCount] = MaxRepliesKept;
    });
    for (int i = 0; i < HeaderFieldCount; ++i) {
        step(7, [&] {
            const int l = headerLineOfField(i);
            // A default put in an empty field is checked here, as it is stored.
            std::string refused;
            if (!setHeaderLine(s, l, storedField(f.fields[std::size_t(i)]), fieldCaption(i), &refused)) {
                msgBox(s, refused + s.NewLine + "The line keeps what it held.", MsgButtons::OK, MsgIcon::Exclamation,
                       "Project data");
                return;
            }
            const std::string key = replyKeyOfField(i);
            if (key.empty() || replyRemembered(s, key, line(s, l))) return;
            // A line a file brought in letters Windows-1252 lacks stays in the
            // project as it came, but is not remembered where the list would
            // hold it in a second encoding.
            if (!repliesFileKeeps(s, line(s, l))) return;
            int& count = iv[iv::RememberedReplyCount];
            if (count + 1 >= int(s.RememberedReplies.size())) return;
            ++count;
            ++iv[iv::ProjectDataEdits];
            s.RememberedReplies[std::size_t(count)] = key + "=" + line(s, l);
        });
    }
    step(8, [&] {
        if (f.comments.empty()) f.comments = "---";
        const std::string comments = oneLine(f.comments);
        if (comments != line(s, hl::Comments) && setHeaderLine(s, hl::Comments, comments, "Comments"))
            ++iv[iv::ProjectDataEdits];
    });
    step(9, [&] {
        if (line(s, hl::DesignAuthority) != s.sd[sdv::DesignAuthAtOpen]) {
            ++iv[iv::ProjectDataEdits];
            iv[iv::PipeSizeCount] = 0;
        }
    });
    step(10, [&] {
        if (line(s, hl::WaterSupply).empty()) setHeaderLine(s, hl::WaterSupply, "None", "Water supply");
    });
    step(11, [&] { SaveQORJobData(s); });
    step(12, [&] {
        const int oldLast = std::min(iv[iv::LastProjectLine], int(s.ProjectLines.size()) - 1);
        int n = hl::Last;
        // A line typed anew that closes a loop is composed as every closing
        // pipe is, against the places of the last check.
        std::vector<ComposedPipeLine> composed;
        for (const std::string& p : pipes) {
            const int at = hl::Last + 1 + int(composed.size());
            composed.push_back(at <= oldLast && p == line(s, at) ? storedPipeLine(s, at) : closedLine(s, p, at - 1));
        }
        for (ComposedPipeLine& p : composed) storePipeLine(s, ++n, std::move(p));
        endPipeLinesAt(s, ++n, oldLast);
        iv[iv::LastProjectLine] = n;
    });
    iv[iv::DataChanged] = 1;
    iv[iv::PageLimitWarned] = 0;
    step(13, [&] {
        if (iv[iv::ProjectDataEdits] < 1) return;
        // The re-check waits until the window has gone (finishProjectDataApply).
        EditCommit c;
        c.label = "Project data amended";
        commitEdit(s, c);
    });
    step(14, [&] {
        if (iv[iv::ProjectDataEdits] < 1 || iv[iv::NewProjectPending] != 0 ||
            s.sd[sdv::ProjectFilePath] == UntitledProject)
            return;
        r.backupMade = backupBeforeSave(s, savemode::Version3);
        if (r.backupMade) {
            app(s).setStatusText(1, "Backup File Created!");
            ui(s).yield();
        }
        // The save clears DataChanged only when the file is written.
        r.saved = saveQorProj(s, savemode::Version3, "");
    });
    step(15, [&] {
        if (!f.newProjectFlag) return;
        SaveIniSetting(s, "ProjData", "DesignAth", line(s, hl::DesignAuthority));
        SaveIniSetting(s, "ProjData", "PDT", line(s, hl::PipeDataFile));
        f.newProjectFlag = false;
    });
    return r;
}

void finishProjectDataApply(Session& s) {
    s.IntVars[iv::CalcState] = 0;
    s.IntVars[iv::ZoomStage] = 0;
    trapStep(s, Window, "Command1_Click", 17, [&] {
        for (const char* item : {"Fcalc", "Fdisp", "mnuCalcuationReport", "Fprint"}) app(s).setMenuEnabled(item, false);
    });
    trapStep(s, Window, "Command1_Click", 18, [&] { checkPrjData(s, CheckMode::Full); });
    trapStep(s, Window, "Command1_Click", 19, [&] { trace(s, "End - Apply Project Date"); });
}

bool calculationInputsChanged(const Session& s, const ProjectDataForm& f) {
    return f.calculationInputsAtOpen && !(*f.calculationInputsAtOpen == calculationInputs(s));
}

void finishProjectDataCancel(Session& s) {
    trapStep(s, Window, "cmdCancel_Click", 4, [&] {
        EditCommit c;
        c.label = "Project data amended";
        c.calcState = 1;
        c.check = CheckMode::Recheck;
        commitEdit(s, c);
    });
}

void unloadProjectData(Session& s, ProjectDataForm& f) {
    f.newProjectFlag = false;
    trapStep(s, Window, "Form_Unload", 1, [&] { app(s).setViewMode(); });
}

void cancelProjectData(Session& s) {
    trace(s, "Calcel Project Date");
    s.IntVars[iv::ZoomStage] = 0;
    app(s).drawView();
    if (s.IntVars[iv::NewProjectPending] == 1) {
        s.IntVars[iv::NewProjectPending] = 0;
        s.IntVars[iv::SaveWithoutPrompt] = 0;
        s.IntVars[iv::DataChanged] = 0;
        s.sd[sdv::ProjectFilePath] = UntitledProject;
    }
}

ApplyResult ApplyProjectData(Session& s, ProjectDataForm& f) {
    ApplyResult r = applyProjectData(s, f);
    if (!r.applied) return r;
    unloadProjectData(s, f);
    finishProjectDataApply(s);
    return r;
}

} // namespace qor
