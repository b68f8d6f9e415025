#include "mainwindow/node_numbering.h"

#include <cctype>

#include "platform/errors.h"
#include "core/ini_file.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace qor {

namespace {

constexpr const char* Section = "AutoNode";
constexpr int DefaultStep = 10;

// qor.ini's value, or the default while the file does not exist yet.
std::string iniOr(const Session& s, const char* key, const char* def) {
    try {
        return GetIniSetting(s, Section, key, def);
    } catch (const std::exception&) {
        return def;
    }
}

[[noreturn]] void typeMismatch() { throw QorError(err::TypeMismatch, "QOR", "Type mismatch"); }

} // namespace

const std::array<std::pair<int, const char*>, 12>& nodeStepItems() {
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

int normalisedNodeStep(int n) {
    for (const auto& [value, name] : nodeStepItems())
        if (value == n) return n;
    return DefaultStep;
}

int setNodeStep(Session& s, int n) {
    s.NodeStep = normalisedNodeStep(n);
    SaveIniSetting(s, Section, "NodeStep", std::to_string(s.NodeStep));
    return s.NodeStep;
}

bool toggleAutoNode(Session& s) {
    s.AutoNodeOn = !s.AutoNodeOn;
    SaveIniSetting(s, Section, "Auto", s.AutoNodeOn ? "True" : "False");
    return s.AutoNodeOn;
}

void readAutoNodeSetting(Session& s) {
    const std::string u = upperAscii(Trim(iniOr(s, "Auto", "True")));
    if (u == "TRUE")
        s.AutoNodeOn = true;
    else if (u == "FALSE")
        s.AutoNodeOn = false;
    else if (!u.empty() && (std::isdigit(static_cast<unsigned char>(u[0])) || u[0] == '-' || u[0] == '+' || u[0] == '.'))
        s.AutoNodeOn = Val(u) != 0; // a number converts: 0 is false, any other true
    else
        typeMismatch();
}

void readNodeStepSetting(Session& s) {
    const std::string t = Trim(iniOr(s, "NodeStep", "10"));
    if (t.empty() || !(std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '-' || t[0] == '+' || t[0] == '.'))
        typeMismatch();
    s.NodeStep = toInt16(Val(t));
}

} // namespace qor
