// The design-authority table: the bodies whose rules a design follows, with
// the metres of water per bar the calculation uses for each, whether the
// project data window offers it, which one is the default and its NFPA code.
// It ships inside a password-protected archive beside the program and is
// read from the archive straight into memory.
#pragma once
#include <cstddef>
#include <string>

#include "core/design_auth_table.h"

namespace qor {

struct Session;

// Archive names in the program folder.
inline constexpr const char* DesignAuthArchive = "DesignAuth_V2.dat";
inline constexpr const char* ResDesignAuthArchive = "ResDesignAuth.dat";

// Installation settings beside the program, written by the build (never by
// the program): section [DesignAuth], keys "Password" (main archive),
// "ResPassword" (alternative archive) and "AlternativeDesignAuth" ("1" or
// "True" chooses the alternative archive).
inline constexpr const char* InstallSettingsFile = "QOR_install.ini";

namespace DesignAuth {

// The table is a few kilobytes; an archive whose table declares or inflates
// to more is refused before it fills the memory.
inline constexpr std::size_t MaxDesignAuthTableBytes = 1u << 20;

// True when the installation chose the alternative archive.
bool AlternativeDesignAuth(const Session& s);

// Reads DesignAuth.csv of the chosen archive into memory (nothing is written
// to disk). A missing archive shows "Missing File Error". An archive that
// cannot be used (damaged, not protected by its password, a wrong password,
// no table in it, a table over MaxDesignAuthTableBytes) is reported once in
// the error-report form, saying what is wrong with it.
void extractFile(Session& s);
// Builds the table from what extractFile read, removes any DesignAuth.csv
// left in the program folder and restores the default from qor.ini. When
// extractFile read nothing (and so has said why) the table stays as it was.
void ReadCsvFile(Session& s);
// The same two steps for a given CSV text (used by ReadCsvFile). A text that
// holds no design authority is reported and leaves the table as it was.
void loadCsvText(Session& s, const std::string& csv);

// A value that is no number or lies outside 9.7 to 10.3 gives 10 with a
// message naming the table, its line and the value.
double getDesignAuthStaticValue(Session& s, const std::string& name);
bool DesignAuthInList(const Session& s, const std::string& name, const std::string& current);
// The last row number R (-1 when no table is loaded).
int designAuthNumber(const Session& s);
std::string getDefaultDesignAuth(Session& s);
void setDefaultAuth(Session& s, int row);
void setShowDesignAuth(Session& s, int row);
void saveDefaultDesignAuth(Session& s, int row);
void loadDefaultDesignAuth(Session& s);
// A code that is no whole number from 0 up is named in a message and read as 0.
int getDesignAuth_NFPA_Type(Session& s, const std::string& name);
bool HaveDesignAuthInList(const Session& s, const std::string& name);

} // namespace DesignAuth
} // namespace qor
