// File New as a program without windows calls it: the save request for the
// open project, then an empty untitled project with the editing state every
// project starts from and the head codes of the user's library.
#pragma once

namespace qor {

struct Session;

// False when a save the user asked for failed: the open project stays as it
// is. Otherwise the registers 0..44 and the project lines are cleared, the
// project is "[Untitled]" with a fresh undo history, and the head-code table
// holds the user's library (qor.ini [ProjData] HCL, "user.hcl" by default,
// at most 400 records); an empty library gives one standard head and says so.
// The caller shows the project data window.
bool newProject(Session& s);

} // namespace qor
