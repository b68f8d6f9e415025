// The preferences (frmOptions) as logic: the eleven qor.ini keys with their
// defaults, the lists the dialog offers, and Save. Values are Windows-1252.
#pragma once
#include <string>
#include <vector>

namespace qor {

struct Session;

struct Preferences {
    std::string pdt = "STD_PIPE.PDT";
    std::string designAuthority;
    std::string pressureLoss = "Hazen Williams";
    std::string waterTemperature = "21.1";
    std::string headCodeLibrary = "user.hcl";
    long textColour = 12; // red + 256 * green + 65536 * blue
    std::string fontName = "Arial";
    double fontSize = 8;
    bool fontBold = false;
    bool fontItalic = false;
    std::string background = "White";
};

struct PreferenceLists {
    std::vector<std::string> pdt, designAuthorities, pressureLoss, waterTemperatures, headCodeLibraries, backgrounds;
};

// Reads the keys (the default where a key is empty). A value that cannot be
// read as its kind is reported in the standard box and the default kept.
Preferences readPreferences(const Session& s);
// The lists: pipe data files of the pipe data folder, authorities from the
// third row of the table on, the equations, temperatures, head-code
// libraries of the library folder and the backgrounds.
PreferenceLists preferenceLists(Session& s);
// Writes all eleven keys, in their order.
void savePreferences(const Session& s, const Preferences& p);

// The stored forms of the values that are not plain texts.
std::string fontSizeText(double size);
inline const char* boolText(bool v) { return v ? "True" : "False"; }

} // namespace qor
