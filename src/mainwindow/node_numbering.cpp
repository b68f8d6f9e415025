/*
 * Keeps the Auto Node switch and the node step in the session and writes each change to qor.ini
 * section AutoNode. setNodeStep passes every step through normalisedNodeStep, which accepts only
 * the twelve values of nodeStepItems and falls back to 10, so the menu never stores an unlisted
 * step. The two read functions fill the session from qor.ini at start-up; the toggle and set
 * functions then change it from the menu.
 */
#include "mainwindow/node_numbering.h"

#include <cctype>

#include "platform/errors.h"
#include "core/ini_file.h"
#include "core/settings_io.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace qor {

namespace {

constexpr const char* Section = "AutoNode";
// Fallback for any step not in the menu, and the default when NodeStep is unreadable.
constexpr int DefaultStep = 10;

} // namespace

const std::array<std::pair<int, const char*>, 12>& nodeStepItems() {
    // A function-local static, built once on first call; its order is the submenu order.
    static const std::array<std::pair<int, const char*>, 12> items{{{1, "munAutoIncr1"},
                                                                    {2, "munAutoIncr2"},
                                                                    {3, "munAutoIncr3"},
                                                                    {4, "munAutoIncr4"},
                                                                    {5, "munAutoIncr5"},
                                                                    {6, "munAutoIncr6"},
                                                                    {7, "munAutoIncr7"},
                                                                    {8, "munAutoIncr8"},
                                                                    {9, "munAutoIncr9"},
                                                                    {10, "munAutoIncr10"},
                                                                    {50, "munAutoIncr50"},
                                                                    {100, "munAutoIncr100"}}};
    return items;
}

// Linear search of the twelve values: 7 gives 7, 50 gives 50, while 20 or 0 gives 10.
int normalisedNodeStep(int n) {
    for (const auto& [value, name] : nodeStepItems())
        if (value == n) return n;
    return DefaultStep;
}

int setNodeStep(Session& s, int n) {
    // Normalised before storing, so the value written and the value returned are always one the
    // submenu can check.
    s.NodeStep = normalisedNodeStep(n);
    storeIniSetting(s, Section, "NodeStep", std::to_string(s.NodeStep));
    return s.NodeStep;
}

bool toggleAutoNode(Session& s) {
    s.AutoNodeOn = !s.AutoNodeOn;
    // These two spellings are what readAutoNodeSetting later reads back through settingTruthValue.
    storeIniSetting(s, Section, "Auto", s.AutoNodeOn ? "True" : "False");
    return s.AutoNodeOn;
}

void readAutoNodeSetting(Session& s) {
    // A value that is no truth value leaves the default in force.
    s.AutoNodeOn = true;
    const std::string stored = iniSettingOr(s, Section, "Auto", "True");
    // Trimmed first so surrounding blanks in the ini text do not stop a truth value from
    // converting; the section, key and file path are passed so a failure can name them.
    s.AutoNodeOn =
        settings_io::settingTruthValue(Trim(stored), std::string("[") + Section + "] Auto", iniSettingsPath(), true);
}

void readNodeStepSetting(Session& s) {
    // A value that does not convert leaves the default in force; it is told
    // as every qor.ini number is, in the program's own box.
    s.NodeStep = int(iniWholeNumber(s, Section, "NodeStep", -32768, 32767, DefaultStep, {"QORF03", "Form_Load", 8}));
}

} // namespace qor
