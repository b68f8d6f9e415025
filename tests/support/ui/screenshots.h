// Where the window tests save the pictures they take of what they show: the
// folder QOR_TEST_SHOTS names, to look at them after a run, else a folder in
// the test executable's own home, which goes with the run. Never a fixed
// path: another user's run, or one beside it, would own or clash with it.
#pragma once
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdlib>
#include <filesystem>

#include "support/run_home.h"

namespace qor::test {

// The path of the picture `name` (a file name), its folder made.
inline QString screenshotPath(const QString& name) {
    const char* chosen = std::getenv("QOR_TEST_SHOTS");
    QString folder;
    if (chosen && *chosen) {
        folder = QFile::decodeName(chosen);
    } else {
        const std::string& home = RunHome::current();
        std::error_code ec;
        const std::filesystem::path base = home.empty() ? std::filesystem::temp_directory_path(ec) : std::filesystem::path(home);
        folder = QFile::decodeName(QByteArray::fromStdString((base / "screenshots").string()));
    }
    QDir().mkpath(folder);
    return folder + "/" + name;
}

} // namespace qor::test
