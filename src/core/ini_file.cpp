/*
 * Reads and writes INI settings files for CIniFile and for the program's own qor.ini. Each
 * CIniFile operation reads the whole file: load resolves the path, parse splits it into lines and
 * classify sorts each line into a section header, a key or other text. The operation then finds
 * the first section and key by trimmed, case-insensitive name. A write changes the line list and
 * store saves it atomically through serialize, which writes every line's raw text, so comments and
 * lines the parser cannot read come back unchanged. The free functions below wrap qor.ini: they
 * report a failure once and fall back to the caller's default.
 */
#include "core/ini_file.h"

#include <climits>
#include <cstdlib>

#include "platform/errors.h"
#include "core/session.h"
#include "core/settings_io.h"
#include "platform/file_read.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"
#include "platform/text.h"

namespace qor {
namespace sio = settings_io;

namespace {

// The source named by every QorError thrown from this file.
const char* const Source = "QOR.CIniFile";
// The limit of an enumeration's names: each name counts its length plus one, as in the platform's
// list buffer.
constexpr size_t ListBufferChars = 8192;

// Always throws; a number without its own case (such as ComponentFailure) gets the generic text.
[[noreturn]] void raise(int number) {
    const char* text = "CIniFile component failure";
    switch (number) {
    case iniErr::InvalidFileName: text = "Invalid file name"; break;
    case iniErr::FileNotFound: text = "File not found"; break;
    case iniErr::NotInitialized: text = "Object not properly initialized"; break;
    case iniErr::InvalidSection: text = "Invalid section"; break;
    case iniErr::InvalidKey: text = "Invalid key"; break;
    default: break;
    }
    throw QorError(number, Source, text);
}

// One line of the file as it was read; lines the parser does not understand
// are kept untouched so a write never loses them.
struct Line {
    // Only Section and Key lines are ever searched. Comments, blank lines, lines with a byte that
    // is not text, and lines without '=' are Other and never match a name.
    enum Kind { Other, Section, Key } kind = Other;
    std::string raw;     // without the line end
    std::string name;    // section or key name, trimmed, as text
    // Kept in the file's bytes and decoded only when read as text, so a path value reads back byte
    // for byte.
    std::string value;   // key value, trimmed, the bytes stored
};

struct IniText {
    std::vector<Line> lines;
    // One-based, because it is taken from the line count just after the push.
    long firstDamaged = 0;  // the first line holding bytes that are not text, 0 for none
    long cutLine = 0;       // the last line, when it has no line break
    std::string cutTail;    // that line, never read for a value
    // A file saved as UTF-8 is read as such: names and text values are
    // decoded, and text written is written in the file's encoding. A path is
    // the file system's bytes in either: never decoded, never encoded.
    FileEncoding encoding = FileEncoding::Cp1252;
    // Turns stored bytes into the program's text; in a CP1252 file the bytes already are that
    // text.
    std::string text(const std::string& stored) const {
        return encoding == FileEncoding::Cp1252 ? stored : textFromUtf8(stored);
    }
    std::string written(const std::string& text) const {
        return encoding == FileEncoding::Cp1252 ? text : utf8FromText(text);
    }
};

// The BOM is stripped only from the first line. '[' is tested before '=', so "[x]=y" is a header.
// A header with no ']' runs to the line's end, so "[Paths" names "Paths". A key's name ends at the
// first '=', so "a=b=c" is key "a" with value "b=c". The name stays in stored bytes here; parse
// decodes it once the encoding is known.
Line classify(const std::string& raw, bool first) {
    Line l;
    l.raw = raw;
    std::string_view t = raw;
    if (first && t.substr(0, 3) == "\xEF\xBB\xBF")
        t.remove_prefix(3);
    if (holdsBinaryByte(t))
        return l;
    t = trimBlanksAndTabs(t);
    if (t.empty() || t.front() == ';')
        return l;
    if (t.front() == '[') {
        size_t close = t.find(']');
        std::string_view name = t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
        l.kind = Line::Section;
        l.name = std::string(trimBlanksAndTabs(name));
        return l;
    }
    size_t eq = t.find('=');
    if (eq == std::string_view::npos)
        return l;
    l.kind = Line::Key;
    l.name = std::string(trimBlanksAndTabs(t.substr(0, eq)));
    l.value = std::string(trimBlanksAndTabs(t.substr(eq + 1)));
    return l;
}

// The text used to find the encoding leaves out every path value. Only its "name" part goes in, so
// file-system bytes cannot tip the choice between CP1252 and UTF-8.
IniText parse(const std::string& bytes) {
    IniText ini;
    sio::SettingsLines split = sio::splitSettingsLines(bytes);
    // The file's encoding is that of its text: a path's bytes (a Latin-1
    // file name in a UTF-8 file) say nothing of it.
    std::string text;
    std::string section;
    for (const std::string& raw : split.lines) {
        ini.lines.push_back(classify(raw, ini.lines.empty()));
        const Line& l = ini.lines.back();
        if (l.kind == Line::Section) section = l.name;
        // The section and key names are still in stored bytes here, because the encoding is
        // decided only after the whole file is read.
        if (l.kind == Line::Key && iniKeys::holdsPath(section, l.name))
            text.append(raw, 0, raw.find('='));
        else
            text += raw;
        text += '\n';
        if (ini.firstDamaged == 0 && holdsBinaryByte(raw)) ini.firstDamaged = static_cast<long>(ini.lines.size());
    }
    // The cut tail counts toward the encoding even though it is never read for a value.
    text += split.cutTail;
    ini.encoding = fileEncodingOf(text);
    // Only names are decoded now; values stay in their bytes until a read asks for text or for a
    // path.
    for (Line& l : ini.lines) l.name = ini.text(l.name);
    ini.cutLine = split.cutLine;
    ini.cutTail = std::move(split.cutTail);
    return ini;
}

std::string serialize(const IniText& ini) {
    // Each line's raw text is joined with CRLF and the cut tail is appended as it was, without a
    // line break.
    return sio::joinLines(ini.lines, [](const Line& l) -> const std::string& { return l.raw; }, "\r\n", ini.cutTail);
}

// Index of the first header of the section, or -1.
long findSection(const IniText& ini, const std::string& section) {
    // The first header with a matching name wins; a later header of the same name is never found.
    const std::string want(trimBlanksAndTabs(section));
    for (size_t i = 0; i < ini.lines.size(); ++i)
        if (ini.lines[i].kind == Line::Section && sio::equalNoCase(ini.lines[i].name, want))
            return static_cast<long>(i);
    return -1;
}

// One past the last line that belongs to the section starting at header.
size_t sectionEnd(const IniText& ini, long header) {
    // Ends at the next header of any name or at the file's end. Lines above the first header
    // belong to no section.
    size_t i = static_cast<size_t>(header) + 1;
    while (i < ini.lines.size() && ini.lines[i].kind != Line::Section)
        ++i;
    return i;
}

// A header of -1 (no such section) finds no key. Only the first section of that name is searched.
long findKey(const IniText& ini, long header, const std::string& key) {
    if (header < 0)
        return -1;
    const std::string want(trimBlanksAndTabs(key));
    const size_t end = sectionEnd(ini, header);
    for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i)
        if (ini.lines[i].kind == Line::Key && sio::equalNoCase(ini.lines[i].name, want))
            return static_cast<long>(i);
    return -1;
}

// ExistingFile makes a missing file an error; Nothing lets a save create the file.
enum class Need { Nothing, ExistingFile };

// Reads the file for an operation. A file that exists but cannot be read is
// reported once and comes back as holding nothing; usable is then false and
// a write must leave the file alone.
struct Loaded {
    IniText ini;
    bool exists = false;
    bool usable = true;
};

// A file that exists but cannot be read comes back empty and unusable, and is reported once. A
// damaged or cut file is reported but still parsed and used.
Loaded load(const SettingsReport& host, const std::string& fileName, const char* procedure, Need need) {
    Loaded r;
    const std::string path = resolvePath(fileName);
    std::string bytes;
    switch (sio::readWholeFile(path, bytes)) {
    case sio::ReadState::Missing:
        if (need == Need::ExistingFile)
            raise(iniErr::FileNotFound);
        return r;
    case sio::ReadState::Unreadable:
        r.exists = true;
        r.usable = false;
        sio::reportSettingsFileOnce(host, path, "The settings file " + path + " cannot be read; it is left unchanged",
                                    "CIniFile", procedure);
        return r;
    case sio::ReadState::Ok:
        break;
    }
    r.exists = true;
    r.ini = parse(bytes);
    if (const std::string damage = sio::damageText("The settings file", path, r.ini.firstDamaged, r.ini.cutLine);
        !damage.empty())
        sio::reportSettingsFileOnce(host, path, damage, "CIniFile", procedure);
    return r;
}

// False when nothing was written: a missing folder (silently, as the
// profile functions do) or a file that could not be read. A folder that is
// there but refuses the write, a read-only file or a full disk is an error
// that names its cause.
bool store(const FileFaultHook* faults, const std::string& fileName, const Loaded& l, FileFailure& f) {
    // Cleared first, so the caller's failure describes only this write.
    f = FileFailure{};
    // Writing the empty content of an unreadable file would replace every setting it holds with
    // the one change.
    if (!l.usable)
        return false;
    const std::string path = resolvePath(fileName);
    // Returns false without raising when the folder is missing; nothing is written.
    if (!sio::folderOfExists(path))
        return false;
    // On failure f keeps the file failure, which storeIniSetting quotes in preference to this
    // exception's text.
    if (!writeFileAtomically(faults, path, serialize(l.ini), f))
        throw QorError(iniErr::ComponentFailure, Source, sio::writeFailureText("CIniFile component failure", f, path));
    return true;
}

void checkSection(const std::string& section) {
    if (section.empty())
        raise(iniErr::InvalidSection);
}

void checkKey(const std::string& key) {
    if (key.empty())
        raise(iniErr::InvalidKey);
}

// Names that would not read back as written.
void checkWritableNames(const std::string& section, const std::string& key) {
    // A ']' would end the header early, CR or LF would split the line, and a NUL cannot be written
    // as text. A key that is blank after trimming, holds '=', or starts with '[' or ';' would read
    // back as another key, a header or a comment.
    if (section.find_first_of("]\r\n", 0) != std::string::npos || section.find('\0') != std::string::npos)
        raise(iniErr::InvalidSection);
    std::string_view k = trimBlanksAndTabs(key);
    if (k.empty() || key.find_first_of("=\r\n") != std::string::npos || key.find('\0') != std::string::npos ||
        k.front() == '[' || k.front() == ';')
        raise(iniErr::InvalidKey);
}

} // namespace

// Has no report target, so an unreadable or damaged file is not reported through a session.
CIniFile::CIniFile() : fileName_(executableFolder() + "/MyFileSettings.ini") {}
// The show flag decides whether damage found in the file is shown to the user.
CIniFile::CIniFile(const Session& s, bool show) : fileName_(s.ProgramFolder + "/MyFileSettings.ini") {
    reportTo = {&s, show};
}

// Only the name is stored; the file is first opened by an operation.
void CIniFile::Init(const std::string& fileName) {
    if (fileName.empty())
        raise(iniErr::InvalidFileName);
    fileName_ = fileName;
}

void CIniFile::setFileName(const std::string& fileName) { Init(fileName); }

// The file is loaded before the names are checked, so a missing file raises FileNotFound even for
// an empty section. A key that is not there returns true, or false when the file could not be
// read.
bool CIniFile::DeleteKey(const std::string& section, const std::string& key) {
    if (fileName_.empty())
        raise(iniErr::NotInitialized);
    Loaded l = load(reportTo, fileName_, "DeleteKey", Need::ExistingFile);
    checkSection(section);
    checkKey(key);
    const long k = findKey(l.ini, findSection(l.ini, section), key);
    if (k < 0)
        return l.usable;
    // Removes only the first matching key; a repeat of it further down stays.
    l.ini.lines.erase(l.ini.lines.begin() + k);
    return store(faults, fileName_, l, lastWriteFailure);
}

// Removes the header and every line up to the next header, its comments and blank lines included.
bool CIniFile::DeleteSection(const std::string& section) {
    if (fileName_.empty())
        raise(iniErr::NotInitialized);
    Loaded l = load(reportTo, fileName_, "DeleteSection", Need::ExistingFile);
    checkSection(section);
    const long h = findSection(l.ini, section);
    if (h < 0)
        return l.usable;
    l.ini.lines.erase(l.ini.lines.begin() + h, l.ini.lines.begin() + static_cast<long>(sectionEnd(l.ini, h)));
    return store(faults, fileName_, l, lastWriteFailure);
}

// The list is cleared before anything can throw. A section that is not there gives 0.
long CIniFile::EnumerateAllKeys(const std::string& section, std::vector<std::string>& names) {
    names.clear();
    if (fileName_.empty())
        raise(iniErr::NotInitialized);
    Loaded l = load(reportTo, fileName_, "EnumerateAllKeys", Need::ExistingFile);
    checkSection(section);
    const long h = findSection(l.ini, section);
    if (h < 0)
        return 0;
    size_t used = 0;
    const size_t end = sectionEnd(l.ini, h);
    for (size_t i = static_cast<size_t>(h) + 1; i < end; ++i) {
        const Line& line = l.ini.lines[i];
        if (line.kind != Line::Key)
            continue;
        // Names beyond the platform's list buffer are not read.
        if (used + line.name.size() + 1 >= ListBufferChars)
            break;
        used += line.name.size() + 1;
        names.push_back(line.name);
    }
    return static_cast<long>(names.size());
}

// Headers with an empty name are skipped. A name repeated in several headers is listed each time.
long CIniFile::EnumerateAllSections(std::vector<std::string>& names) {
    names.clear();
    if (fileName_.empty())
        raise(iniErr::NotInitialized);
    Loaded l = load(reportTo, fileName_, "EnumerateAllSections", Need::ExistingFile);
    size_t used = 0;
    for (const Line& line : l.ini.lines) {
        if (line.kind != Line::Section || line.name.empty())
            continue;
        if (used + line.name.size() + 1 >= ListBufferChars)
            break;
        used += line.name.size() + 1;
        names.push_back(line.name);
    }
    return static_cast<long>(names.size());
}

// A missing key gives -1, the same as a stored -1. The value is an optional sign followed by
// leading digits: "12abc" reads 12 and "abc" reads 0. A result outside -32768..32767 raises
// ComponentFailure, e.g. "40000".
int CIniFile::GetNumericValue(const std::string& section, const std::string& key) {
    if (fileName_.empty())
        raise(iniErr::NotInitialized);
    Loaded l = load(reportTo, fileName_, "GetNumericValue", Need::ExistingFile);
    const long k = findKey(l.ini, findSection(l.ini, section), key);
    if (k < 0)
        return -1;
    // The profile functions take the leading decimal digits, with a sign.
    const std::string& v = l.ini.lines[static_cast<size_t>(k)].value;
    size_t i = 0;
    bool negative = false;
    if (i < v.size() && (v[i] == '-' || v[i] == '+'))
        negative = v[i++] == '-';
    long long n = 0;
    // Checking inside the loop stops a long digit string before it overflows the long long.
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
        n = n * 10 + (v[i] - '0');
        if (n > INT_MAX)
            raise(iniErr::ComponentFailure);
    }
    if (negative)
        n = -n;
    if (n < -32768 || n > 32767)
        raise(iniErr::ComponentFailure);
    return static_cast<int>(n);
}

// A path is returned in its stored bytes and any other value is decoded. Either is cut to
// IniValueMaxRead characters after that. Both kinds are reported under "GetStringValue".
std::string CIniFile::readValue(const std::string& section, const std::string& key, bool path) {
    if (fileName_.empty())
        raise(iniErr::NotInitialized);
    Loaded l = load(reportTo, fileName_, "GetStringValue", Need::ExistingFile);
    const long k = findKey(l.ini, findSection(l.ini, section), key);
    if (k < 0)
        return std::string();
    const std::string& stored = l.ini.lines[static_cast<size_t>(k)].value;
    std::string v = path ? stored : l.ini.text(stored);
    if (v.size() > IniValueMaxRead)
        v.resize(IniValueMaxRead);
    return v;
}

std::string CIniFile::GetStringValue(const std::string& section, const std::string& key) {
    return readValue(section, key, false);
}

std::string CIniFile::GetPathValue(const std::string& section, const std::string& key) {
    return readValue(section, key, true);
}

// Out of range, a missing file name raises NotInitialized before ComponentFailure, as every other
// call does. In range, the value is saved as decimal text.
void CIniFile::SaveNumericValue(const std::string& section, const std::string& key, int value) {
    if (value < -32768 || value > 32767) {
        if (fileName_.empty())
            raise(iniErr::NotInitialized);
        raise(iniErr::ComponentFailure);
    }
    SaveStringValue(section, key, std::to_string(value));
}

void CIniFile::SaveStringValue(const std::string& section, const std::string& key, const std::string& value) {
    saveValue(section, key, value, false);
}

void CIniFile::SavePathValue(const std::string& section, const std::string& key, const std::string& value) {
    saveValue(section, key, value, true);
}

// Every name and value check runs before the file is read. A missing file starts empty and is
// created. An unreadable file is left as it is, and nothing is thrown.
void CIniFile::saveValue(const std::string& section, const std::string& key, const std::string& value, bool path) {
    if (fileName_.empty())
        raise(iniErr::NotInitialized);
    checkSection(section);
    checkKey(key);
    checkWritableNames(section, key);
    // A line break would split the value across lines, and a byte that is not text would make the
    // line read as Other.
    if (value.find_first_of("\r\n") != std::string::npos || holdsBinaryByte(value))
        raise(iniErr::ComponentFailure);
    lastWriteFailure = FileFailure{};
    Loaded l = load(reportTo, fileName_, "SaveStringValue", Need::Nothing);
    if (!l.usable)
        return;
    const std::string sec(trimBlanksAndTabs(section));
    const std::string k(trimBlanksAndTabs(key));
    const long h = findSection(l.ini, sec);
    Line entry;
    entry.kind = Line::Key;
    entry.name = k;
    // The line as the file will hold it, and its value as a read finds it.
    const auto line = [&](const std::string& name) {
        return path ? l.ini.written(name + "=") + value : l.ini.written(name + "=" + value);
    };
    // Holds what a later parse would find: the stored form, trimmed.
    entry.value = std::string(trimBlanksAndTabs(path ? value : l.ini.written(value)));
    const long existing = findKey(l.ini, h, k);
    // An existing key keeps its own spelling of the name, since it was matched without case. Its
    // whole raw line is rewritten, so spacing around '=' is not kept.
    if (existing >= 0) {
        Line& old = l.ini.lines[static_cast<size_t>(existing)];
        entry.name = old.name;
        entry.raw = line(old.name);
        old = entry;
    } else if (h >= 0) {
        // After the section's last key, ahead of blank lines that part it from the next.
        size_t at = static_cast<size_t>(h) + 1;
        const size_t end = sectionEnd(l.ini, h);
        for (size_t i = at; i < end; ++i)
            if (l.ini.lines[i].kind == Line::Key)
                at = i + 1;
        entry.raw = line(k);
        l.ini.lines.insert(l.ini.lines.begin() + static_cast<long>(at), entry);
    } else {
        // A section that is not there is added at the file's end under its trimmed name, with the
        // key under it.
        Line header;
        header.kind = Line::Section;
        header.name = sec;
        header.raw = l.ini.written("[" + sec + "]");
        entry.raw = line(k);
        l.ini.lines.push_back(header);
        l.ini.lines.push_back(entry);
    }
    // The result is not used: a write skipped for a missing folder is silent, while a refused
    // write throws.
    store(faults, fileName_, l, lastWriteFailure);
}

namespace iniKeys {
// The section and key pairs whose values are file-system paths, matched without case. Their values
// are never decoded or encoded, and parse keeps them out of the encoding choice.
bool holdsPath(const std::string& section, const std::string& key) {
    static const struct {
        const char *section, *key;
    } paths[] = {
        {FileLocation::Section, FileLocation::qorlast}, {FileLocation::Section, FileLocation::ProjFolder},
        {Command::Section, Command::Line},              {ProjData::Section, ProjData::PDT},
        {ProjData::Section, ProjData::HCL},
    };
    for (const auto& p : paths)
        if (sio::equalNoCase(section, p.section) && sio::equalNoCase(key, p.key)) return true;
    return false;
}
} // namespace iniKeys

namespace {
// Sends each key to the path or text reader according to holdsPath.
std::string readSetting(CIniFile& ini, const std::string& section, const std::string& key) {
    return iniKeys::holdsPath(section, key) ? ini.GetPathValue(section, key) : ini.GetStringValue(section, key);
}
void writeSetting(CIniFile& ini, const std::string& section, const std::string& key, const std::string& value) {
    if (iniKeys::holdsPath(section, key))
        ini.SavePathValue(section, key, value);
    else
        ini.SaveStringValue(section, key, value);
}
} // namespace

// The program's settings file, under the application-data folder.
std::string iniSettingsPath() { return resolvePath(appDataFolder() + "qor/qor.ini"); }

// An empty value gives def when def is not empty, so a key stored empty reads the same as a key
// that is missing.
std::string GetIniSetting(const Session& s, const std::string& section, const std::string& key, const std::string& def) {
    CIniFile ini(s, true);
    ini.setFileName(iniSettingsPath());
    std::string value = readSetting(ini, section, key);
    if (!value.empty() || def.empty())
        return value;
    return def;
}

// Takes the session's fault hook, so a test can fail the write; every error reaches the caller.
void SaveIniSetting(const Session& s, const std::string& section, const std::string& key, const std::string& value) {
    CIniFile ini(s, true);
    ini.faults = &s.hosts.fileFault;
    ini.setFileName(iniSettingsPath());
    writeSetting(ini, section, key, value);
}

// A missing qor.ini gives the default silently. Any other QorError is reported once, then the
// default. Other exceptions give the default unreported.
std::string iniSettingOr(const Session& s, const std::string& section, const std::string& key, const std::string& def) {
    try {
        return GetIniSetting(s, section, key, def);
    } catch (const QorError& e) {
        // No qor.ini yet (a first run, or a folder that could not be made,
        // which the start-up has reported): the default.
        if (e.number() != iniErr::FileNotFound)
            sio::reportSettingsFileOnce({&s, true}, iniSettingsPath(),
                                        "The settings file " + iniSettingsPath() + " cannot be read (" +
                                            e.description() + "); QOR goes on with its default settings",
                                        "CIniFile", "GetStringValue");
    } catch (const std::exception&) {
    }
    return def;
}

// Reports a failed write once and returns false, so the caller goes on without the setting kept.
bool storeIniSetting(const Session& s, const std::string& section, const std::string& key, const std::string& value) {
    const std::string path = iniSettingsPath();
    CIniFile ini(s, true);
    ini.faults = &s.hosts.fileFault;
    try {
        ini.setFileName(path);
        writeSetting(ini, section, key, value);
        return true;
    } catch (const std::exception& e) {
        // A file failure names the system's cause, which is preferred to the exception's generic
        // text.
        const std::string cause =
            ini.lastWriteFailure.code != 0 ? ini.lastWriteFailure.description : std::string(e.what());
        sio::reportSettingsFileOnce({&s, true}, path,
                                    "The settings file " + path + " cannot be written (" + cause +
                                        "); QOR goes on, but the settings changed now are not kept",
                                    "CIniFile", "SaveStringValue");
        return false;
    }
}

namespace {
// Told once per key: the file and the key name what is reported.
void reportUnusedSetting(const Session& s, const std::string& name, const std::string& description,
                         const SettingReader& where) {
    // The report's key joins the file and the setting's name, so each setting is reported once,
    // apart from others in the same file.
    sio::reportSettingsFileOnce({&s, true}, iniSettingsPath() + " " + name, description, where.object, where.procedure,
                                where.line);
}
} // namespace

// A stored text that fails the number check is reported once and replaced by def; a good text is
// returned unchanged.
std::string iniNumberText(const Session& s, const std::string& section, const std::string& key, const std::string& def,
                          const SettingReader& where) {
    const std::string text = iniSettingOr(s, section, key, def);
    const int fault = sio::settingNumberFault(text);
    if (fault == 0) return text;
    const std::string name = "[" + section + "] " + key;
    reportUnusedSetting(s, name, sio::settingValueError(fault, name, text, iniSettingsPath(), def).description(), where);
    return def;
}

// The default is passed on as text formatted by strNum, and v starts at def before the text is
// read into it.
double iniNumber(const Session& s, const std::string& section, const std::string& key, double def,
                 const SettingReader& where) {
    double v = def;
    sio::settingNumber(iniNumberText(s, section, key, strNum(def), where), v);
    return v;
}

// The default goes in as "True" or "False". A QorError from reading the value is reported once,
// and def is returned.
bool iniTruthValue(const Session& s, const std::string& section, const std::string& key, bool def,
                   const SettingReader& where) {
    const std::string name = "[" + section + "] " + key;
    try {
        return sio::settingTruthValue(iniSettingOr(s, section, key, def ? "True" : "False"), name, iniSettingsPath(),
                                      def);
    } catch (const QorError& e) {
        reportUnusedSetting(s, name, e.description(), where);
    }
    return def;
}

// A value outside lo..hi, or not a whole number, raises a QorError that is reported once, and def
// is returned.
long long iniWholeNumber(const Session& s, const std::string& section, const std::string& key, long long lo,
                         long long hi, long long def, const SettingReader& where) {
    const std::string name = "[" + section + "] " + key;
    try {
        return sio::settingWholeNumber(iniSettingOr(s, section, key, std::to_string(def)), name, iniSettingsPath(), lo,
                                       hi, def);
    } catch (const QorError& e) {
        reportUnusedSetting(s, name, e.description(), where);
    }
    return def;
}

} // namespace qor
