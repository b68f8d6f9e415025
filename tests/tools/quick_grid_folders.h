// Where Quick Grid runs in the tests: a program folder with the head-code
// library, a document folder, the shipped pipe data and design authorities.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "core/session.h"
#include "support/test_paths.h"
#include "projectfiles/design_auth.h"
#include "tools/quick_grid.h"
#include "support/witnessed_session.h"

namespace qor::test {

inline void quickGridFolders(Session& s, const std::filesystem::path& tmp) {
    namespace fs = std::filesystem;
    fs::create_directories(tmp / "prog" / "Library");
    fs::copy_file(fs::path(QOR_SOURCE_DIR) / "data" / "program" / "Library" / "user.hcl",
                  tmp / "prog" / "Library" / "user.hcl");
    s.ProgramFolder = (tmp / "prog").string();
    s.UserDocFolder = (tmp / "My QOR").string();
    s.PdtFolder = (fs::path(QOR_SOURCE_DIR) / "data" / "program" / "pipedata").string() + "/";
    s.sd[sdv::PipeDataFileName] = "STD_PIPE.PDT";
    s.sd[sdv::ProjectFilePath] = "[Untitled]";
    DesignAuth::loadCsvText(s, readFile(fs::path(QOR_SOURCE_DIR) / "data" / "designauth" / "DesignAuth.csv"));
}

// The pipe lines Quick Grid writes for a building 12 x 20 m, with the area
// over the ridge (on a pitched roof a head stands on it between level
// pieces): the first line, the header and "END" left out.
inline std::vector<std::string> quickGridPipeLines(const char* ranges, const char* heads, const char* eaves,
                                                   const char* apex) {
    TempDir tmp;
    WitnessedSession s;
    quickGridFolders(s, tmp.path());
    QuickGridForm form;
    form.boxes = {"Roof", "10", "260", ranges, heads, "12", "20", eaves, apex, "0", "0", "0.5", "1",
                  "150", "50", "100", "100"};
    form.mostUnfavourable = true;
    form.slopesLeftRight = true;
    form.headCodeRow = 1;
    const QuickGridInputs in = storeQuickGridForm(s, form);
    const std::vector<std::string> file = quickGridFileLines(in, quickGridLayout(in), "STD_PIPE.PDT", "x");
    return std::vector<std::string>(file.begin() + 1 + 18, file.end() - 1);
}

} // namespace qor::test
