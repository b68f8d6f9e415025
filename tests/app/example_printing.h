// What the tests that print the shipped examples share: the program folder
// copied from the build (the shipped examples and settings), settings and
// documents folders of the test's own, and the text of a written PDF file.
#pragma once
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "calculation/ui/calc_windows.h"
#include "core/session.h"
#include "mainwindow/ui/frm_startup.h"
#include "platform/print_host.h"
#include "support/scripted_uihost.h"
#include "platform/paths.h"
#include "support/test_paths.h"

namespace qor::test {

// pdftotext -layout of a PDF file.
inline QString pdfToText(const std::string& pdf) {
    QProcess p;
    p.start(QStandardPaths::findExecutable("pdftotext"), {"-layout", QString::fromStdString(pdf), "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class ExampleFolders {
public:
    ExampleFolders() {
        namespace fs = std::filesystem;
        fs::copy(QOR_BIN_DIR, prog.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        oldProgram_ = programFolder();
        setProgramFolder(prog.str());
        setenv("XDG_CONFIG_HOME", config.str().c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", docs.str().c_str(), 1);
    }
    ~ExampleFolders() {
        setModalRunner({});
        setProgramFolder(oldProgram_);
        unsetenv("XDG_DOCUMENTS_DIR");
    }
    ExampleFolders(const ExampleFolders&) = delete;
    ExampleFolders& operator=(const ExampleFolders&) = delete;

    // Where the written files go: the folder QOR_PRINT_SHOTS names, to keep
    // them for a look, else a folder of the test's own.
    std::string folder() const {
        const char* keep = std::getenv("QOR_PRINT_SHOTS");
        if (keep && *keep) {
            std::filesystem::create_directories(keep);
            return keep;
        }
        return out.str();
    }

    // Starts the program on the shipped example (a file of Examples) with the
    // test's message boxes and printer, as a user opening it.
    StartupResult openExample(Session& s, ScopedScriptedUi& ui, PrintHost& printer, const std::string& file) {
        ui.attach(s);
        s.hosts.print = &printer;
        return runStartup(s, {prog.str() + "/Examples/" + file, "/DEV"});
    }

    TempDir prog, config, docs, out;

private:
    std::string oldProgram_;
};

} // namespace qor::test
