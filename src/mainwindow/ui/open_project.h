// Opening a project file: the one road of every command that opens one, so
// that a file the reader refuses is handled in one place. The file is read
// and taken apart before anything changes; a refused one has been reported
// and leaves the open project, the menus and toolbars, the drawing, the
// title and the recent-files list as they were.
#pragma once
#include <functional>
#include <string>

#include "core/app_services.h" // OpenRoad

namespace qor {

struct Session;

// The commands that open a project (OpenRoad), each with its own steps
// around the read (the fields of the road table in open_project.cpp):
//
//                       Open      recent    project   command   Quick     Save
//                       command   file      manager   line      Grid      As
//  LastProjectFile      the file  -         selected  -         -         -
//  PipeDataFolder       folder    folder    -         -         -         -
//  ProjectFolder, INI   before    before    after     after the after     -
//                       reading   reading   the check check,    the check
//                                                     separator
//  menus off, toolbars  yes       yes       yes, and  -         -         -
//  on, drawing cleared                      mnuCalcuationReport
//  Quick Grid hidden    yes       -         -         -         -         -
//  pointers, panel 5    yes       yes       -         -         -         -
//  view mode, Calculate -         -         -         -         yes       -
//  recent-files entry   yes       -         yes       -         yes       -
//  first-pipe dialog    closed    closed    closed    closed    closed    -
//
// Every road closes the asking window (closeCaller), reads the file (caption,
// undo history from "As read in from disk", CalcState 1) and checks it in
// full when it holds more than five lines. Errors of a step are reported
// under the command's own name and the next step runs.
//
// Opens the file on the road given. False when the reader refused it (it
// said why) and nothing has changed; closeCaller has then not run.
bool openProject(Session& s, const std::string& path, OpenRoad road,
                 const std::function<void()>& closeCaller = {});

} // namespace qor
