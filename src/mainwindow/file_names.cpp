/*
 * Picks a free name for a version copy of a project by counting up until FileExists finds nothing.
 * For example, "Job_Ver3.qor" first tries "Job_Ver3.qor" itself, then "Job_Ver1.qor", because the
 * cut is made at the last "_Ver".
 */
#include "mainwindow/file_names.h"

#include "core/file_helpers.h"

namespace qor {

std::string nextVersionFileName(const std::string& projectPath) {
    const auto sep = projectPath.find_last_of("/\\");
    const std::string folder = sep == std::string::npos ? std::string() : projectPath.substr(0, sep + 1);
    const std::string name = sep == std::string::npos ? projectPath : projectPath.substr(sep + 1);
    if (name.empty()) return {};
    const std::string base = folder + name.substr(0, name.find('.'));
    std::string candidate = name.find("_Ver") != std::string::npos ? base + ".qor" : base + "_Ver.qor";
    for (int counter = 1; FileExists(candidate); ++counter) {
        const auto v = candidate.rfind("_Ver");
        candidate = candidate.substr(0, v) + "_Ver" + std::to_string(counter) + ".qor";
    }
    return candidate;
}

} // namespace qor
