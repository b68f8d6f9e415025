/*
 * Runs the Draw menu commands that put the editor into an editing mode or open an editing window.
 * One table maps each menu item name to its handler. runModeCommand wraps the handler in a
 * Command, whose steps each run under trapStep with the handler name (item plus "_Click") and a
 * line number. setMode uses step numbers 1 to 6, so the handlers that call it number their own
 * steps from 7. The modes set here are the ones the click handlers act on, such as 4 for delete
 * and 22 for the first copy press.
 */
#include "drawing/mode_commands.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "core/error_log.h"
#include "drawing/draw_view.h"
#include "drawing/edit_commands.h"

namespace qor {

namespace {

constexpr const char* Object = "QORF03";

// One mode's settings for setMode: the mode number, the panel 3 text, a new prompt and the
// pointer.
struct ModeSetting {
    int mode;
    const char* panel;
    const char* prompt; // nullptr: StatusPrompt unchanged
    Pointer pointer;
};

int pipeCount(const Session& s) { return std::clamp(s.IntVars[iv::PipeCount], 0, PipeRowsTop); }

class Command {
public:
    Command(Session& s, DrawingHost& host, std::string handler)
        : s_(s), host_(host), handler_(std::move(handler)) {}

    // The line number names the step to trapStep, together with Object and the handler name.
    void step(long line, const std::function<void()>& f) { trapStep(s_, Object, handler_, line, f); }

    // Prompt, mode, panel 3, panel 1, pointer, and the head choice ended.
    void setMode(const ModeSetting& m) {
        auto& I = s_.IntVars;
        if (m.prompt) step(1, [&] { s_.sd[sdv::StatusPrompt] = m.prompt; });
        step(2, [&] { I[iv::CommandMode] = m.mode; });
        step(3, [&] { host_.setStatusText(3, m.panel); });
        // Panel 1 is built from the view title and the prompt just set, so the prompt step has to
        // come first.
        step(4, [&] { host_.setStatusText(1, s_.sd[sdv::ViewTitle] + " - " + s_.sd[sdv::StatusPrompt]); });
        step(5, [&] { host_.pic1().setPointer(m.pointer); });
        endHeadChoice();
    }
    void endHeadChoice() {
        step(6, [&] {
            s_.IntVars[iv::HeadSelectionOn] = 0;
            s_.IntVars[iv::OperatingHeadCount] = 0;
        });
    }
    // A dialog that is not part of the program yet: say so and leave the mode.
    void dialog(long line, const std::function<bool()>& show, const char* what) {
        // When the host cannot show the window, the user is told so and the editor drops back to
        // view mode.
        step(line, [&] {
            if (show()) return;
            reportWindowNotAvailable(s_, what);
            SetViewMode(s_, host_);
        });
    }
    void draw(long line) {
        step(line, [&] { DrawView(s_, host_); });
    }

    Session& s_;
    DrawingHost& host_;
    std::string handler_;
};

void addCommand(Command& c, bool typing) {
    Session& s = c.s_;
    const bool empty = s.IntVars[iv::PipeCount] == 0;
    // Mode 1. An empty network is told that no pipes exist yet.
    c.setMode({1, typing ? "ADD A PIPE" : "ADD",
               empty ? "No pipes yet specified" : "click mouse near node number where you want to add another pipe",
               Pointer::Default});
    c.step(7, [&] { s.IntVars[iv::AddByTyping] = typing ? 1 : 0; });
    c.step(8, [&] { s.IntVars[iv::RedrawRequest] = 1; });
    c.draw(9);
    // An empty network gets the first pipe window; if that window cannot be shown, view mode
    // follows.
    if (s.IntVars[iv::PipeCount] == 0) c.dialog(10, [&] { return c.host_.showStartNode(); }, "The first pipe window");
}

void deleteCommand(Command& c) {
    Session& s = c.s_;
    c.setMode({4, "DELETE", "click mouse near centre of pipe that you want to delete", Pointer::Crosshair});
    bool cleared = false;
    // Marks left over from an earlier command are cleared, and the picture is redrawn only when
    // one was found.
    c.step(7, [&] {
        for (int i = 1; i <= pipeCount(s); ++i) {
            if (s.net.PipeInts(i, pi::PipeMark) == 0) continue;
            s.net.PipeInts(i, pi::PipeMark) = 0;
            cleared = true;
        }
    });
    if (cleared) c.draw(8);
}

void moveCommand(Command& c) {
    c.setMode({10, "MOVE", "Select the centre of pipe that you wish to move", Pointer::Crosshair});
    c.step(7, [&] { c.s_.IntVars[iv::RedrawRequest] = 1; });
    c.draw(8);
}

void copySelectionCommand(Command& c) {
    Session& s = c.s_;
    // Copy selection does not use setMode, so the prompt and pointer stay as they are. Every mark
    // is cleared, mode 22 waits for the first press, and the redraw comes before panel 1 is
    // overwritten with the copy instruction.
    c.step(1, [&] {
        for (int i = 1; i <= pipeCount(s); ++i) s.net.PipeInts(i, pi::PipeMark) = 0;
    });
    c.step(2, [&] { s.IntVars[iv::CommandMode] = 22; });
    c.step(3, [&] { c.host_.setStatusText(3, "COPY PIPES"); });
    c.step(4, [&] { c.host_.setStatusText(1, s.sd[sdv::ViewTitle] + " - " + s.sd[sdv::StatusPrompt]); });
    c.endHeadChoice();
    c.draw(7);
    c.step(8, [&] {
        c.host_.setStatusText(1, "Select first pipe nearest the source that you want to begin copying from");
    });
}

// The two commands that open a dialog in place of setting a mode.
void dialogCommand(Command& c, const char* panel, const std::function<bool()>& show, const char* what) {
    c.step(1, [&] { c.host_.setStatusText(3, panel); });
    // Panel 1 is emptied. No mode is set, so the current one stays unless the window cannot be
    // shown, in which case view mode follows.
    c.step(2, [&] { c.host_.setStatusText(1, ""); });
    c.endHeadChoice();
    c.dialog(7, show, what);
}

struct Entry {
    const char* item;
    std::function<void(Command&)> run;
};

// Built once, on first use; this order is also the order of modeCommandItems.
const std::vector<Entry>& entries() {
    static const std::vector<Entry> e{
        {"Dadd", [](Command& c) { addCommand(c, false); }},
        {"Tpipe", [](Command& c) { addCommand(c, true); }},
        {"Dbreak",
         [](Command& c) {
             c.setMode({2, "BREAK", "click mouse near pipe that you want to break in two", Pointer::Crosshair});
         }},
        {"Ddel", deleteCommand},
        {"Dedit",
         [](Command& c) {
             c.setMode({5, "EDIT", "click mouse near centre of pipe that you want to edit", Pointer::Crosshair});
         }},
        {"Dmove", moveCommand},
        {"Drenum",
         [](Command& c) { c.setMode({6, "RENUMBER", "Select the node number to renumber", Pointer::Default}); }},
        {"dcsel", copySelectionCommand},
        {"dcnode",
         [](Command& c) {
             dialogCommand(c, "COPY", [&] { return c.host_.showRepeatGroup(); }, "Copying pipes by node numbers");
         }},
        {"iedit",
         [](Command& c) {
             dialogCommand(c, "INTERACTIVE EDIT", [&] { return c.host_.showInteractiveEdit(); },
                           "The interactive edit window");
         }},
        {"mnuRotate0", [](Command& c) { c.step(1, [&] { c.s_.drawing.CopyRotation = 0; }); }},
        {"mnuRotate90", [](Command& c) { c.step(1, [&] { c.s_.drawing.CopyRotation = 90; }); }},
        {"mnuRotate180", [](Command& c) { c.step(1, [&] { c.s_.drawing.CopyRotation = 180; }); }},
        {"mnuRotate270", [](Command& c) { c.step(1, [&] { c.s_.drawing.CopyRotation = 270; }); }},
    };
    return e;
}

} // namespace

const std::vector<std::string>& modeCommandItems() {
    static const std::vector<std::string> items = [] {
        std::vector<std::string> v;
        for (const Entry& e : entries()) v.push_back(e.item);
        return v;
    }();
    return items;
}

// Matches the item name exactly and runs the first entry that matches, returning true. An unknown
// item runs nothing and gives false.
bool runModeCommand(Session& s, DrawingHost& host, const std::string& item) {
    for (const Entry& e : entries()) {
        if (item != e.item) continue;
        Command c(s, host, item + "_Click");
        e.run(c);
        return true;
    }
    return false;
}

void displayItemCommand(Session& s, DrawingHost& host, int index) {
    // Menu items count from 1 and PipeLabelItem counts from 0, so index 3 gives 2. Each of the two
    // steps is trapped on its own.
    trapStep(s, Object, "munDisplayItem_Click", 1, [&] { s.IntVars[iv::PipeLabelItem] = index - 1; });
    trapStep(s, Object, "munDisplayItem_Click", 2, [&] { DrawView(s, host); });
}

} // namespace qor
