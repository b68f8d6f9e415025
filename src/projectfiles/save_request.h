// The save request: the one place that makes sure the open project is saved
// before it is replaced or left. An untitled project first gets the save
// dialog; a changed project is then saved after the question, or without it
// after the main window's Save command (SaveWithoutPrompt).
#pragma once
#include <string>

namespace qor {

struct Session;

// What the main window's save dialog is set to before it is shown.
struct SaveDialogSettings {
    std::string fileName;
    std::string filter;        // "QOR Files|*.QOR": description "|" pattern pairs
    int filterIndex = 1;
    std::string title;
    std::string initialFolder;
};

// The save dialog: returns the chosen path, empty when the user cancelled.
// It is the session's hosts.saveDialog: the Qt dialog in the program, a
// scripted one in tests; none cancels every request.
class SaveFileDialog {
public:
    virtual ~SaveFileDialog() = default;
    virtual std::string showSaveAs(const SaveDialogSettings& settings) = 0;
};

// SaveProjectAs. The chosen path is kept as the user gave it. Returns false
// when a save was tried and failed (the project then stays marked changed).
bool SaveProjectAs(Session& s);

// The overwrite question's text for an existing file: its size in bytes and
// its last change.
std::string overwriteQuestion(const std::string& path);

} // namespace qor
