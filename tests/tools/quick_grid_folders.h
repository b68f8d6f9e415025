// Where Quick Grid runs in the tests: a program folder with the head-code
// library, a document folder, the shipped pipe data and design authorities.
#pragma once
#include <filesystem>

#include "core/session.h"
#include "support/test_paths.h"
#include "projectfiles/design_auth.h"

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

} // namespace qor::test
