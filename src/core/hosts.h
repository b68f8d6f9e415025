// What a session asks of the world outside its logic: the user interface and
// the windows above the logic. These are the session's only links to a user
// interface. The program's start-up sets them once; each test fixture sets its
// own for its session. An empty slot means "no such window": the logic then
// shows nothing and still does all of its work (a run still computes every
// result, a check still builds its tables).
#pragma once
#include <cstddef>
#include <ctime>
#include <functional>
#include <string>

#include "platform/uihost.h"

class QDialog; // a window of the layers above; core never shows one

namespace qor {

struct Session;
class AppServices;    // core/app_services.h
class CalcUi;         // calculation/calc_ui.h
class CalcResultsUi;  // calculation/calc_results.h
class SaveFileDialog; // projectfiles/save_request.h
class PrintHost;      // platform/print_host.h
enum class FileStep;  // platform/file_write.h

struct Hosts {
    // Message and input boxes, yielding to the event loop, the busy pointer.
    UiHost* ui = nullptr;
    // The main window: status bar, caption, menus, redraws, the windows it opens.
    AppServices* app = nullptr;
    // The calculation's options and sizing dialogs, progress box and status text.
    CalcUi* calc = nullptr;
    // The limit lists and the save of the operating heads after a run.
    CalcResultsUi* calcResults = nullptr;
    // The save-as dialog of a save request; none cancels every request.
    SaveFileDialog* saveDialog = nullptr;
    // The numbered-warning dialog of the checker and the pipe data reader:
    // shows sd 94..98 modally and leaves the answer in IntVars[WarningReply].
    std::function<void(Session&)> warningDialog;
    // The printers, PDF files and the preview of finished documents; none
    // means no printer.
    PrintHost* print = nullptr;
    // Runs a modal window (runModal, core/ui/run_modal.h): empty runs the
    // window's own event loop; a test drives the window here and closes it.
    std::function<void(QDialog&)> modal;
    // Number of installed printers; none means no printer is known.
    std::function<int()> printerCount;
    // Lets a test make one step of a file read or write fail (every writer
    // of the session's files goes through it): returns an errno value to
    // fail with, 0 to let the step run.
    std::function<int(FileStep step, const std::string& path, std::size_t bytesDone)> fileFault;
    // The time the printouts are dated by; empty is the system's clock. A
    // test sets its own day, so that what it reads does not hang on the
    // day it runs.
    std::function<std::time_t()> clock;
};

// The session's hosts, or the silent ones where a slot is empty.
UiHost& ui(const Session& s);
AppServices& app(const Session& s);
// The session's time now: its clock's, or the system's.
std::time_t now(const Session& s);

// A message box through the session's UI host.
MsgReply msgBox(const Session& s, const std::string& text, MsgButtons buttons = MsgButtons::OK,
                MsgIcon icon = MsgIcon::None, const std::string& title = std::string(), int defaultButton = 1);

} // namespace qor
