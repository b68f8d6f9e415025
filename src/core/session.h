// The open session: the register arrays, the project lines and the shared
// tables, created once at start-up and passed by reference to the logic.
// The tables' shapes live here in core (core/*_tables.h) as plain data; the
// layers above own what fills and reads them, so core names no higher layer.
// Capacities are fixed and rows keep their 1-based numbering (slot 0 unused
// where the tables count from 1).
#pragma once
#include <array>
#include <set>
#include <string>
#include <vector>

#include "core/app_settings.h"
#include "core/company_details.h"
#include "core/design_auth_table.h"
#include "core/drawing_tables.h"
#include "core/header_lines.h"
#include "core/hosts.h"
#include "core/network_tables.h"
#include "core/project_lines.h"
#include "core/pipe_data_tables.h"
#include "core/registers.h"
#include "core/undo_tables.h"
#include "platform/paths.h"

namespace qor {

inline constexpr int RegisterSlots = 401;     // 0..400

// Everything of the session but its project lines: assignable whole (the
// self-test puts the user's session back so), where the project lines are
// written only through their doors.
struct SessionState {
    // The user interface and windows the logic asks (message boxes, the main
    // window, the calculation's windows ...). Set once by start-up or a test.
    Hosts hosts;

    std::array<int, RegisterSlots> IntVars{};
    std::array<double, RegisterSlots> FloatVars{};
    std::array<std::string, RegisterSlots> sd{};

    std::string NewLine = "\r\n";
    bool HavePrinter = false;
    bool LocalPrinterOn = false;
    // The program's printer by device name: empty for the system's default
    // printer, "MorvexPDF" for the program's PDF printer (reached through
    // hosts.print).
    std::string PrinterName;
    // The PDF file the calculation printout wrote last in this run and that
    // file's time and size just after: the only file of its name it replaces
    // without asking.
    std::string PrintoutPdfFile;
    std::string PrintoutPdfStamp;

    // Main-window switches read by the logic.
    int ErrorsShown = 0;     // 0 shows the checker's warnings, -1 suppresses them
    bool VerboseErrLog = false;
    // What this run already wrote to its logs: the session line of the error
    // log and of the trace log, and the settings files reported as unusable
    // (each is reported once). Logging changes nothing of the project, so a
    // session read through a const reference still logs.
    struct LogRun {
        bool errorLogStarted = false;
        bool traceLogStarted = false;
        std::set<std::string> reportedFiles;
    };
    mutable LogRun logRun;

    // Folders and start-up values (set by the start-up sequence).
    // The program folder: the installation's files, the logs, the backups.
    // Start-up sets the executable's; a test points it at a folder of its own.
    std::string ProgramFolder = executableFolder(); // no trailing separator
    std::string PdtFolder;       // ends with a separator
    std::string ProjectFolder;
    std::string UserDocFolder;
    std::string LibraryFolder;
    std::string IniFolder;
    std::string gsUserINIfilePath;
    std::string LastFilePath; // the last-state file
    CAppSettings ProgramSettings; // the start-up's settings store (window positions)
    std::string VersionText;
    // The user's company details, read once at start-up.
    CompanyDetails Company;
    // The delimiter of the report-data CSV files, kept for the run (empty
    // until a summary window or a caller loads it).
    std::string CsvExportDelimiter;
    bool AutoSaveOn = false;
    bool DevMode = false;
    int SaveMode = 3;
    // Calculate command and options dialog: the operating heads' save after a
    // run, the pump pre-run switch and the duty that pre-run kept (flow to 1
    // decimal, pressure to 3).
    bool PartSaveOn = false;
    bool CalcSourceOn = false;
    double PrelimSourceFlow = 0;
    double PrelimSourcePressure = 0;
    // The pre-run was made but kept no duty (it did not balance, or ended
    // early): the summary says so instead of showing 0 as the duty.
    bool PrelimSourceUnbalanced = false;
    // The run without the supply was made for this calculate command (before
    // its options window, or by the run once a supply was chosen there).
    bool PrelimSourceSought = false;
    // Unit codes of the formatters: 1 is bar and L/min, the only codes used.
    long PressureUnit = 1;
    long FlowUnit = 1;
    // A check is running: a second one started from one of its yield points
    // is refused.
    bool CheckRunning = false;
    // The private folder the last self-test unpacked into (removed again).
    std::string LastSelfTestFolder;
    // Node numbering (main window, kept in qor.ini [AutoNode]).
    bool AutoNodeOn = true;
    int NodeStep = 10;
    // The add-pipe dialog's length lock and the length it proposes, kept
    // from one dialog to the next for the run.
    bool LengthLocked = false;
    double LastPipeLength = 0;

    // Head-code records of the project (rows 1..HeadCodeCount, at most 400;
    // row 0 unused) and the stored water supplies (rows 1..50): points 0..16
    // (flow, pressure pairs, then the pump adjustment), names 0 the supply,
    // 1 the project that saved it. Row 0 stands for "no supply".
    std::vector<std::string> HeadCodeTable = std::vector<std::string>(401);
    // The last-state file's "HEAD" lines as they stood there, with their
    // line numbers, until the user's library is made from them: closedown
    // writes them back, so a line the start refused can still be mended.
    struct HeadLine {
        std::string text;
        int lineNo = 0;
    };
    std::vector<HeadLine> LastStateHeadLines;
    std::array<std::array<double, 17>, 51> WaterSupplyPoints{};
    std::array<std::array<std::string, 2>, 51> WaterSupplyNames{};
    // The water-supply curve line (line 3) of the file the project was read
    // from, as it stood; empty when the file carried none.
    std::string ProjectSupplyLine;
    // The remembered replies of the project data window's fields (entries
    // 1..RememberedReplyCount, at most 450; entry 0 unused).
    std::vector<std::string> RememberedReplies = std::vector<std::string>(451);

    // Further tables are added by their subsystems as members below.
    NetworkTables net;       // pipe, head, node and loop tables
    PipeDataTables pipeData; // pipe data file: materials, sizes, bores, fittings
    DesignAuthTable designAuth; // design authorities from the shipped archive
    UndoStore undo;          // undo snapshots and history
    DrawingTables drawing;   // what the drawing keeps between redraws
};

struct Session : SessionState {
    // Header lines are written only through projectfiles/header_line.h.
    ProjectLineTable ProjectLines;
};

} // namespace qor
