// INI files with the Windows profile semantics the program was written for:
// section and key names compare without letter case, a value is the text to
// the end of its line, a read gives at most 254 characters, and every write
// and delete is in the file when the call returns. Also the per-user
// settings file qor.ini with GetIniSetting / SaveIniSetting.
#pragma once
#include <string>
#include <vector>

#include "core/settings_io.h"
#include "platform/file_write.h"

namespace qor {

struct Session;
class UiHost;

namespace iniErr {
inline constexpr int InvalidFileName = 17681;   // "Invalid file name"
inline constexpr int FileNotFound = 17682;      // "File not found"
inline constexpr int NotInitialized = 17683;    // "Object not properly initialized"
inline constexpr int InvalidSection = 17684;    // "Invalid section"
inline constexpr int InvalidKey = 17685;        // "Invalid key"
inline constexpr int ComponentFailure = 17686;  // "CIniFile component failure"
} // namespace iniErr

// The longest value a read returns; longer stored values are cut.
inline constexpr size_t IniValueMaxRead = 254;

// One INI file. Errors are QorError with the numbers above and the source
// "QOR.CIniFile"; a failed operation leaves fileName unchanged.
//
// A file that exists but cannot be read, or holds bytes that are not text,
// is reported once per run in the standard error box and reads as holding
// nothing; a write never replaces such a file, so nothing in it is lost.
// Writes go through a temporary file and a rename, so an interrupted write
// leaves the previous file whole; a write that fails (a read-only file, a
// full disk) raises 17686 with its cause after the class's text.
class CIniFile {
public:
    // fileName starts as the program folder & "/MyFileSettings.ini", a
    // placeholder every user replaces (the session's program folder, else the
    // executable's).
    CIniFile();
    // A file that cannot be used goes to the session's error log and, with
    // show, into an error box on its UI host.
    explicit CIniFile(const Session& s, bool show = false);

    // Where a file that cannot be used is reported; none: nowhere.
    SettingsReport reportTo;
    // The session's test faults for writes (none in the program's own use).
    const FileFaultHook* faults = nullptr;
    // Why the last write or delete failed (code 0: it did not fail).
    FileFailure lastWriteFailure;

    void Init(const std::string& fileName);
    void setFileName(const std::string& fileName);
    const std::string& fileName() const { return fileName_; }

    // True when the key (or section) was there and is gone from the file.
    bool DeleteKey(const std::string& section, const std::string& key);
    bool DeleteSection(const std::string& section);
    // Key names of the section, or all section names, in file order
    // (names[0] is the first); returns their number.
    long EnumerateAllKeys(const std::string& section, std::vector<std::string>& names);
    long EnumerateAllSections(std::vector<std::string>& names);
    // The value as a 16-bit integer; -1 when the key is missing; 17686 when
    // the stored number does not fit 16 bits.
    int GetNumericValue(const std::string& section, const std::string& key);
    // The value, at most 254 characters; empty when the key is missing. A
    // file saved as UTF-8 is decoded (decodeFileText).
    std::string GetStringValue(const std::string& section, const std::string& key);
    // A value naming a file or folder: the bytes stored, never decoded, for
    // a path is the file system's bytes whatever the file's encoding.
    std::string GetPathValue(const std::string& section, const std::string& key);
    // Writes the number as decimal text without a leading blank ("-5").
    void SaveNumericValue(const std::string& section, const std::string& key, int value);
    // Writes the text unchanged, in the file's encoding; a text with a line
    // break is refused (17686), as it would split into lines that read back
    // as other keys.
    void SaveStringValue(const std::string& section, const std::string& key, const std::string& value);
    // Writes a path as its bytes, whatever the file's encoding.
    void SavePathValue(const std::string& section, const std::string& key, const std::string& value);

private:
    std::string readValue(const std::string& section, const std::string& key, bool path);
    void saveValue(const std::string& section, const std::string& key, const std::string& value, bool path);
    std::string fileName_;
};

// Sections and keys of qor.ini and QOR_config.ini, so every user spells them
// alike (the profile functions would forgive the letter case, nothing else).
namespace iniKeys {
namespace AutoSave { inline constexpr const char* Section = "AutoSave", *AutoSave = "AutoSave"; }
namespace Font { inline constexpr const char* Section = "FONT", *Name = "Name"; }
namespace FileLocation { inline constexpr const char* Section = "FileLocation", *qorlast = "qorlast", *ProjFolder = "ProjFolder"; }
namespace Command { inline constexpr const char* Section = "Command", *Line = "Line"; }
namespace ProjData {
inline constexpr const char* Section = "ProjData", *PDT = "PDT", *DesignAth = "DesignAth", *PLF = "PLF",
                             *DWTemp = "DWTemp", *HCL = "HCL";
}
namespace Text {
inline constexpr const char* Section = "Text", *Colour = "Colour", *FontName = "FontName", *FontSize = "FontSize",
                             *FontBold = "FontBold", *FontItalic = "FontItalic";
}
namespace Display { inline constexpr const char* Section = "Display", *Background = "Background"; }
namespace AutoNode { inline constexpr const char* Section = "AutoNode", *Auto = "Auto", *NodeStep = "NodeStep"; }
namespace RenumberNodes { inline constexpr const char* Section = "RenumberNodes", *StartNode = "StartNode", *Increment = "Increment"; }
namespace CalcOptions { inline constexpr const char* Section = "CalcOptions", *minVel = "minVel", *maxVel = "maxVel", *maxPD = "maxPD"; }
namespace CalcCSV { inline constexpr const char* Section = "CalcCSV", *Deliniter = "Deliniter", *Quotes = "Quotes"; }
namespace DataExportCSV { inline constexpr const char* Section = "DataExportCSV", *Deliniter = "Deliniter"; }
namespace MorvexPDF { inline constexpr const char* Section = "MorvexPDF", *LeftMargin = "LeftMargin"; }
namespace DesignAuth { inline constexpr const char* Section = "DesignAuth", *Default = "Default"; }
// The keys of qor.ini that name a file or folder (the whole command line
// too): GetIniSetting and the others below read and write them as the file
// system's bytes, never decoded or encoded.
bool holdsPath(const std::string& section, const std::string& key);
// QOR_config.ini beside the program (read only, after a FileExists test).
inline constexpr const char* ConfigFileName = "QOR_config.ini";
namespace Config { inline constexpr const char* Section = "Config", *UseLocalPrinter = "UseLocalPrinter"; }
namespace Report { inline constexpr const char* Section = "Report", *header = "header", *footerLeft2 = "footerLeft2"; }
} // namespace iniKeys

// Full path of qor.ini: the application-data folder & "qor/qor.ini" (the
// folder found whatever its letter case). Worked out anew on every call.
std::string iniSettingsPath();

// Problems with qor.ini are shown on the session's UI host. Keys that name a
// file or folder (iniKeys::holdsPath) are read and written as paths.
// Reads a key of qor.ini: the stored text, or def when the stored text is
// empty (a missing key reads as empty). A missing qor.ini raises 17682, as
// the first run's callers expect.
std::string GetIniSetting(const Session& s, const std::string& section, const std::string& key, const std::string& def);
// Writes a key of qor.ini, creating file, section and key as needed; a
// missing folder writes nothing.
void SaveIniSetting(const Session& s, const std::string& section, const std::string& key, const std::string& value);

// For commands that must go on whatever qor.ini does. The read gives def
// while qor.ini does not exist yet, and for a file that cannot be used
// (reported once, naming it). The write reports a file that refuses it once
// per session, naming the file and the cause, and returns false; the
// command goes on with the setting in memory only.
std::string iniSettingOr(const Session& s, const std::string& section, const std::string& key, const std::string& def);
bool storeIniSetting(const Session& s, const std::string& section, const std::string& key, const std::string& value);

// Where a reader of a qor.ini number stands, for the report of a value it
// cannot use.
struct SettingReader {
    const char* object;
    const char* procedure;
    long line;
};
// Every key of qor.ini that holds a number or a truth value is read by one
// of these, whoever reads it: a value that is not wholly one (settingNumber,
// settingTruthValue) is reported once per run and key, in the error log and
// a box naming the key, the text and the file, and the default is used, so
// that a reader called at every redraw does not repeat it.
// A number: the stored text (def when there is none), or def.
std::string iniNumberText(const Session& s, const std::string& section, const std::string& key, const std::string& def,
                          const SettingReader& where);
double iniNumber(const Session& s, const std::string& section, const std::string& key, double def,
                 const SettingReader& where);
// A whole number as settingWholeNumber reads it (within lo..hi), or def.
long long iniWholeNumber(const Session& s, const std::string& section, const std::string& key, long long lo,
                         long long hi, long long def, const SettingReader& where);
// A truth value as settingTruthValue reads it ("True", "False", a number),
// or def.
bool iniTruthValue(const Session& s, const std::string& section, const std::string& key, bool def,
                   const SettingReader& where);

} // namespace qor
