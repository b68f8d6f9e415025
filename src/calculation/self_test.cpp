// Calculation self-test: unpack, read the case list, calculate each case,
// clean up and restore the user's project.
#include "calculation/self_test.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "calculation/calc_run.h"
#include "checker/checker.h"
#include "core/app_services.h"
#include "core/error_log.h"
#include "platform/errors.h"
#include "core/file_helpers.h"
#include "core/format.h"
#include "core/ini_file.h"
#include "core/session.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/zip.h"
#include "projectfiles/design_auth.h"
#include "projectfiles/header_line.h"
#include "projectfiles/project_reader.h"
#include "projectfiles/save_request.h"

namespace qor {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void loadFailure(const Session& s, const std::string& cause) {
    // The cause goes to the log only; it never holds the password.
    WriteErrorLog(s, cause, SelfTestLoadSource, 0, nullptr);
    throw QorError(SelfTestLoadError, SelfTestLoadSource, SelfTestLoadDescription);
}

void wipe(std::string& secret) {
    volatile char* p = secret.data();
    for (std::size_t i = 0; i < secret.size(); ++i) p[i] = 0;
    secret.clear();
}

// A new folder that only this run uses: nothing of the user's can be in it,
// so deleting it afterwards deletes only what was unpacked.
class PrivateFolder {
public:
    explicit PrivateFolder(Session& s) {
        // The session's temporary folder or none: a folder of a fixed name
        // elsewhere may belong to another user's run.
        std::error_code ec;
        const fs::path folder = fs::temp_directory_path(ec);
        if (ec) loadFailure(s, "The self-test finds no temporary folder: " + ec.message());
        std::string pattern = (folder / "QORTestData-XXXXXX").string();
        if (!mkdtemp(pattern.data())) loadFailure(s, "The self-test cannot create its temporary folder");
        path_ = pattern;
        s.LastSelfTestFolder = path_;
    }
    ~PrivateFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::string fileBytes(const std::string& path) {
    std::ifstream in(resolvePath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> splitBars(const std::string& line) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = line.find('|', start);
        parts.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) return parts;
        start = bar + 1;
    }
}

// What a case is calculated with, whatever the user has stored: its own pipe
// data file (shipped beside it), the water-supply curve written in its third
// line (the saved-with-curve layout) or none, and the start-up sizing
// criteria.
void isolateCase(Session& s, const std::string& folder, const std::string& path) {
    s.PdtFolder = folder + PathSep;
    s.sd[sdv::PipeDataFolder] = folder;
    s.sd[sdv::PipeDataHomeFolder] = folder;

    for (auto& row : s.WaterSupplyPoints) row.fill(0);
    for (auto& row : s.WaterSupplyNames) row = {};
    s.WaterSupplyNames[1][0] = "None";
    const std::vector<std::string> lines = splitFileLines(fileBytes(path));
    if (lines.size() > 2) {
        const std::vector<std::string> parts = splitBars(lines[2]);
        if (parts.size() >= 2 && !Trim(parts[0]).empty()) {
            s.WaterSupplyNames[1][0] = Trim(parts[0]);
            for (std::size_t k = 1; k < parts.size() && k <= 17; ++k) s.WaterSupplyPoints[1][k - 1] = Val(parts[k]);
        }
    }
    s.IntVars[iv::WaterSupplyCount] = 1;

    s.IntVars[iv::SizingCriterion] = 1;
    s.FloatVars[fv::MinVelocity] = 0;
    s.FloatVars[fv::MaxVelocity] = 6;
    s.FloatVars[fv::MaxPressureDrop] = 1;
    s.FloatVars[fv::SizingMaxLossPerMetre] = 50;
    s.FloatVars[fv::SizingMaxLoss] = 5;
    s.FloatVars[fv::SizingMinSize] = 25;
}

std::string installPassword(const Session& s) {
    const std::string path = s.ProgramFolder + PathSep + InstallSettingsFile;
    if (!isFileAnyCase(path)) return {};
    try {
        CIniFile ini(s);
        ini.Init(resolvePath(path));
        return ini.GetStringValue("SelfTest", "Password");
    } catch (const std::exception&) {
        return {};
    }
}

// The main window after the restore: caption, menus, counts and drawing of
// the project that is open again.
void announceRestoredProject(Session& s) {
    const std::string& path = s.sd[sdv::ProjectFilePath];
    const std::string& title = s.sd[sdv::ProductTitle];
    app(s).setCaption(path.empty() ? title : title + ": " + ReturnFileName(toNativePath(path)));
    const bool lines = s.IntVars[iv::LastProjectLine] > 5;
    const bool checked = lines && s.IntVars[iv::CalcState] >= 2;
    for (const char* item : {"Fedit", "Fdraw", "Fview"}) app(s).setMenuEnabled(item, lines);
    app(s).setMenuEnabled("Fcalc", checked);
    const bool calculated = s.IntVars[iv::CalcState] == 3;
    for (const char* item : {"Fdisp", "mnuCalcuationReport", "Fprint"}) app(s).setMenuEnabled(item, calculated);
    if (lines) {
        const double area = s.FloatVars[fv::TotalHeadArea];
        const long long pipes = s.IntVars[iv::PipeCount], loops = s.IntVars[iv::LoopCount],
                        heads = s.IntVars[iv::HeadCount];
        app(s).setStatusText(2, "P:" + strNum(double(pipes)) + " L:" + strNum(double(loops)) + " H:" +
                                   strNum(double(heads)) + " A:" + Trim(fmtNum(area, 12, 1)) + "m2");
        app(s).setStatusTip(2, numText(pipes) + " Pipes," + numText(loops) + " Loops and" + numText(heads) +
                                  " Heads totalling" + fmtNum(area, 8, 2) + "m2");
        app(s).drawView();
    } else {
        app(s).setStatusText(2, "");
        app(s).clearDrawing();
    }
    app(s).setStatusText(1, "");
}

} // namespace

double selfTestValue(const std::string& text) {
    std::string t = text;
    for (char& c : t)
        if (c == 'P') c = '.';
    return Val(t);
}

bool plainCaseFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    return true;
}

std::vector<SelfTestCase> readSelfTestIni(const Session& s, const std::string& iniPath) {
    std::vector<SelfTestCase> cases;
    int n = -1;
    try {
        if (!isFileAnyCase(iniPath)) loadFailure(s, std::string(SelfTestIniName) + " is missing from the test archive");
        CIniFile ini(s);
        ini.Init(resolvePath(iniPath));
        n = ini.GetNumericValue("setup", "number");
        if (n < 0) loadFailure(s, std::string(SelfTestIniName) + " gives no number of cases");
        (void)ini.GetPathValue("setup", "path"); // read, but never used to find the cases
        cases.resize(std::size_t(n));
        for (int i = 1; i <= n; ++i) {
            const std::string section = "TEST" + std::to_string(i);
            SelfTestCase& c = cases[std::size_t(i) - 1];
            c.ProjectFile = "\\" + ini.GetPathValue(section, "filename");
            c.CheckFlow = selfTestValue(ini.GetStringValue(section, "flow"));
            c.CheckPressure = selfTestValue(ini.GetStringValue(section, "pressure"));
        }
    } catch (const QorError& e) {
        if (e.number() == SelfTestLoadError) throw;
        loadFailure(s, e.description());
    } catch (const std::exception& e) {
        loadFailure(s, e.what());
    }
    return cases;
}

void runSelfTestCase(Session& s, const std::string& folder, SelfTestCase& c) {
    c.TestFlow = 0;
    c.TestPressure = 0;
    c.ErrorText.clear();
    const std::string name = c.fileName();
    if (!plainCaseFileName(name)) {
        c.ErrorText = selftestReason::NotPlainName;
        return;
    }
    const std::string path = folder + PathSep + name;
    s.sd[sdv::ProjectFilePath] = path;
    if (!isFileAnyCase(path)) {
        c.ErrorText = selftestReason::FileMissing;
        return;
    }
    isolateCase(s, folder, resolvePath(path));
    // The cases are secret: no backup copy of one may be left on disk.
    if (!readin(s, path, false)) {
        c.ErrorText = selftestReason::Unreadable;
        return;
    }
    checkPrjData(s, CheckMode::Full);
    if (s.IntVars[iv::CalcState] != 2) {
        c.ErrorText = selftestReason::CheckIncomplete;
        return;
    }
    const CalcOutcome out = RunHydraulicCalculation(s, calcmode::Silent);
    c.TestFlow = RoundTo(s.FloatVars[fv::SourceFlow], 1);
    c.TestPressure = RoundTo(s.FloatVars[fv::SourcePressure], 3);
    if (out.end != CalcEnd::SilentDone) c.ErrorText = selftestReason::CalcIncomplete;
}

std::vector<SelfTestCase> runSelfTestArchive(Session& s, const std::string& archive, const std::string& password) {
    PrivateFolder folder(s);
    try {
        zipExtractAll(archive, folder.path(), password, MaxProjectArchiveBytes);
    } catch (const std::exception& e) {
        loadFailure(s, errorDescription(e));
    }
    std::vector<SelfTestCase> cases = readSelfTestIni(s, folder.path() + PathSep + SelfTestIniName);
    for (SelfTestCase& c : cases) runSelfTestCase(s, folder.path(), c);
    return cases;
}

namespace {
// The user's project back; the record of the run's folder stays.
void restore(Session& s, Session& saved) {
    std::string folder = std::move(s.LastSelfTestFolder);
    static_cast<SessionState&>(s) = std::move(static_cast<SessionState&>(saved));
    restoreProjectLines(s, saved.ProjectLines.snapshot());
    s.LastSelfTestFolder = std::move(folder);
}
} // namespace

std::vector<SelfTestCase> runSelfTest(Session& s) {
    SaveProjectAs(s);
    // Everything a case replaces (the project lines, tables, registers, undo
    // history, pipe data and supplies) comes back afterwards, changes the user
    // chose not to save included.
    auto saved = std::make_unique<Session>(s);
    // Nothing of a case may be written outside the private folder: no
    // autosave (with its backups) and no trace copy; both come back with
    // the user's session.
    s.AutoSaveOn = false;
    s.VerboseErrLog = false;
    std::vector<SelfTestCase> cases;
    try {
        std::string password = installPassword(s);
        try {
            if (password.empty()) loadFailure(s, "The installation settings hold no password for " + std::string(SelfTestArchive));
            cases = runSelfTestArchive(s, resolvePath(s.ProgramFolder + PathSep + SelfTestArchive), password);
        } catch (...) {
            wipe(password);
            throw;
        }
        wipe(password);
    } catch (...) {
        restore(s, *saved);
        announceRestoredProject(s);
        throw;
    }
    restore(s, *saved);
    announceRestoredProject(s);
    return cases;
}


} // namespace qor
