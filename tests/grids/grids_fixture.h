// What the grid tests share: a session with a private program folder and
// configuration, a scripted UI host and a recording print host; small
// networks written straight into the tables; and a shipped example read,
// checked and calculated as the program does it.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/session.h"
#include "platform/flex_grid.h"
#include "support/recording_print_host.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "support/witnessed_session.h"

namespace qor::test {

class GridSession {
public:
    GridSession();
    ~GridSession();
    GridSession(const GridSession&) = delete;
    GridSession& operator=(const GridSession&) = delete;

    Session& s() { return *session; }

    // One pipe row with the columns the grids read.
    struct PipeRow {
        int start = 0, end = 0, size = 0, type = 1;
        double flow = 0, velocity = 0, equiv = 0, drop = 0, stat = 0, p1 = 0, p2 = 0, hydrant = 0, z = 0;
    };
    int addPipe(const PipeRow& r);
    // One head at the end of pipe: area, flow, pressure, height, K, minimum
    // pressure, size, required density, head code.
    struct HeadRow {
        int pipe = 0;
        double area = 0, flow = 0, pressure = 0, height = 0, k = 0, minPressure = 0, size = 0, density = 0,
               code = 1;
        int selected = 1;
    };
    int addHead(const HeadRow& r);

    // Reads, checks in full mode and calculates a shipped example.
    void calculateExample(const std::string& name);

    TempDir tmp;
    ScopedScriptedUi ui;
    RecordingPrintHost printer;
    std::unique_ptr<WitnessedSession> session;
    std::vector<std::string> warnings;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> oldEnv_;
};

// The cell texts of a grid, row by row.
std::vector<std::vector<std::string>> gridTexts(const FlexGrid& g);
// A grid of header rows and data rows given as texts.
FlexGrid makeGrid(const std::vector<std::vector<std::string>>& rows, int fixedRows);

} // namespace qor::test
