// The main window's part in the tests of the tools: a project file a tool
// asks to open is read and checked in full, the asking window closed once
// the file is known to open. The main window's own road of every opened
// file is tested with the whole program (tests/app).
#pragma once
#include <functional>
#include <string>

#include "checker/checker.h"
#include "core/session.h"
#include "projectfiles/project_reader.h"
#include "support/recording_app.h"

namespace qor::test {

struct OpeningApp : RecordingApp {
    Session* session = nullptr;
    bool openProject(const std::string& p, OpenRoad road, const std::function<void()>& closeCaller) override {
        RecordingApp::openProject(p, road, {});
        ProjectFileImage image;
        if (!session || !loadProjectFile(*session, p, image)) return false;
        if (closeCaller) closeCaller();
        takeInProjectFile(*session, p, image);
        checkPrjData(*session, CheckMode::Full);
        return true;
    }
};

} // namespace qor::test
