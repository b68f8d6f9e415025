/*
 * Keeps registry-style settings in one text store file, with no state held between calls. Each
 * call loads the whole file, edits the list of parsed lines and writes the file back. loadStore
 * parses each line into a StoreLine that keeps its raw text. The find, put and remove helpers work
 * on that list, and saveStore writes every raw line back atomically, so lines that are not touched
 * stay as they were. CAppSettings builds key paths from root, main branch, company, application
 * and section, and throws QorError on failure. The Registry functions return false or nullopt
 * instead, and RuntimeSettingsStore uses a fixed branch plus the application and section. A store
 * that exists but cannot be read is never written over.
 */
#include "core/app_settings.h"

#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/errors.h"
#include "core/session.h"
#include "core/settings_io.h"
#include "platform/file_read.h"
#include "platform/numbers.h"
#include "platform/paths.h"

namespace qor {
namespace sio = settings_io;
namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------
// The store file: "[root\path]" opens a key, "name=type:data" is a value of
// it, types "sz" (text) and "dword" (32-bit number). Names, paths and texts
// are percent-encoded where a character would break the line structure.

struct StoreLine {
    // Other covers empty lines and lines starting with ';'. Damaged covers binary, unparsable
    // lines and values that come before any key. These lines are kept so that a save writes them
    // back.
    enum Kind { Other, Damaged, Key, Value } kind = Other;
    // The exact text that serialize writes. Edits replace the whole StoreLine, and keyLine and
    // valueLine rebuild this text.
    std::string raw;
    std::string path; // Key: the decoded key path
    std::string name; // Value: the decoded value name
    std::string type; // Value: "sz", "dword" or whatever was stored
    std::string data; // Value: the decoded data
};

struct StoreText {
    std::vector<StoreLine> lines;
    std::string cutTail; // a last line without its line break, never read for a value
    // exists is false only when the file is missing. usable is false when the file exists but
    // could not be read; saveStore then writes nothing.
    bool exists = false;
    bool usable = true;
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Turns each control character, DEL, '%' and each character of special into %XX in uppercase hex;
// for example "a=b" with special "=[;" becomes "a%3Db". Bytes of 0x80 and above pass through
// unchanged.
std::string encode(std::string_view text, std::string_view special) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || c == '%' || special.find(ch) != std::string_view::npos) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

// Turns %XX back into one byte and accepts lowercase hex. It returns false when a '%' is not
// followed by two hex digits, as in "50%" or "%G1". The i += 2 and the loop's ++i together skip
// all three characters.
bool decode(std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        const int hi = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
        const int lo = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
        if (hi < 0 || lo < 0)
            return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

// Checks in order: a comment or empty line, binary bytes, a bracketed key, then name=type:data.
// The first '=' ends the name and the first ':' after it ends the type. For example,
// "Width=dword:640" gives name Width, type dword and data 640. Data may itself contain '=' and
// ':', but names must have '=' escaped, which valueLine does.
StoreLine classify(const std::string& raw) {
    StoreLine l;
    l.raw = raw;
    if (raw.empty() || raw.front() == ';')
        return l;
    l.kind = StoreLine::Damaged;
    if (holdsBinaryByte(raw))
        return l;
    if (raw.front() == '[') {
        if (raw.back() != ']' || !decode(std::string_view(raw).substr(1, raw.size() - 2), l.path))
            return l;
        l.kind = StoreLine::Key;
        return l;
    }
    const size_t eq = raw.find('=');
    if (eq == std::string::npos)
        return l;
    const size_t colon = raw.find(':', eq + 1);
    if (colon == std::string::npos)
        return l;
    if (!decode(std::string_view(raw).substr(0, eq), l.name) ||
        !decode(std::string_view(raw).substr(colon + 1), l.data))
        return l;
    l.type = raw.substr(eq + 1, colon - eq - 1);
    l.kind = StoreLine::Value;
    return l;
}

// A value line before the first key line becomes Damaged. firstDamaged is the 1-based position of
// the first damaged line, or 0 if there is none; cutLine comes from the line splitter.
StoreText parse(const std::string& bytes, long& firstDamaged, long& cutLine) {
    StoreText st;
    firstDamaged = 0;
    bool inKey = false;
    sio::SettingsLines split = sio::splitSettingsLines(bytes);
    cutLine = split.cutLine;
    st.cutTail = std::move(split.cutTail);
    for (const std::string& raw : split.lines) {
        StoreLine l = classify(raw);
        if (l.kind == StoreLine::Key)
            inKey = true;
        if (l.kind == StoreLine::Value && !inKey)
            l.kind = StoreLine::Damaged;
        st.lines.push_back(std::move(l));
        if (st.lines.back().kind == StoreLine::Damaged && firstDamaged == 0)
            firstDamaged = static_cast<long>(st.lines.size());
    }
    return st;
}

std::string serialize(const StoreText& st) {
    // Joins the raw texts with "\n" and appends the cut tail, so a last line that had no line
    // break is written back unchanged.
    return sio::joinLines(st.lines, [](const StoreLine& l) -> const std::string& { return l.raw; }, "\n", st.cutTail);
}

StoreLine keyLine(const std::string& path) {
    StoreLine l;
    l.kind = StoreLine::Key;
    l.path = path;
    l.raw = "[" + encode(path, "]") + "]";
    return l;
}

StoreLine valueLine(const std::string& name, const std::string& type, const std::string& data) {
    StoreLine l;
    l.kind = StoreLine::Value;
    l.name = name;
    l.type = type;
    l.data = data;
    l.raw = encode(name, "=[;") + "=" + type + ":" + encode(data, "");
    return l;
}

// True when path lies strictly below key, compared without case. Key "A\B" matches "a\b\C" but not
// "A\BC", because the next character must be a backslash.
bool isUnder(const std::string& path, const std::string& key) {
    return path.size() > key.size() && path[key.size()] == '\\' &&
           sio::equalNoCase(std::string_view(path).substr(0, key.size()), key);
}

long findKey(const StoreText& st, const std::string& path) {
    for (size_t i = 0; i < st.lines.size(); ++i)
        if (st.lines[i].kind == StoreLine::Key && sio::equalNoCase(st.lines[i].path, path))
            return static_cast<long>(i);
    return -1;
}

// A key's lines run up to the next key line or the end of the file; a subkey's header starts a new
// run, so subkeys are not part of it.
size_t keyEnd(const StoreText& st, long header) {
    size_t i = static_cast<size_t>(header) + 1;
    while (i < st.lines.size() && st.lines[i].kind != StoreLine::Key)
        ++i;
    return i;
}

// A key also counts as existing when only one of its subkeys has a header; for example, a file
// holding only "[X\A\B]" makes "X\A" exist.
bool keyExists(const StoreText& st, const std::string& path) {
    for (const StoreLine& l : st.lines)
        if (l.kind == StoreLine::Key && (sio::equalNoCase(l.path, path) || isUnder(l.path, path)))
            return true;
    return false;
}

// A header of -1 gives -1, so callers can pass findKey's result straight in. The first name that
// matches without case wins.
long findValue(const StoreText& st, long header, const std::string& name) {
    if (header < 0)
        return -1;
    const size_t end = keyEnd(st, header);
    for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i)
        if (st.lines[i].kind == StoreLine::Value && sio::equalNoCase(st.lines[i].name, name))
            return static_cast<long>(i);
    return -1;
}

// A missing file gives an empty store that is still usable, so a later save creates the file. A
// read failure and damage in the file are each reported once for that path.
StoreText loadStore(const SettingsReport& host, const std::string& object, const std::string& procedure) {
    const std::string path = settingsStorePath();
    std::string bytes;
    StoreText st;
    switch (sio::readWholeFile(path, bytes)) {
    case sio::ReadState::Missing:
        return st;
    case sio::ReadState::Unreadable:
        st.exists = true;
        st.usable = false;
        sio::reportSettingsFileOnce(host, path, "The settings store " + path + " cannot be read; it is left unchanged",
                                    object, procedure);
        return st;
    case sio::ReadState::Ok:
        break;
    }
    long firstDamaged = 0, cutLine = 0;
    st = parse(bytes, firstDamaged, cutLine);
    st.exists = true;
    if (const std::string damage = sio::damageText("The settings store", path, firstDamaged, cutLine); !damage.empty())
        sio::reportSettingsFileOnce(host, path, damage, object, procedure);
    return st;
}

// False when nothing was written: a store that could not be read (f stays
// empty) or a write that failed (f names the cause).
bool saveStore(const StoreText& st, const FileFaultHook* faults, FileFailure& f) {
    if (!st.usable)
        return false;
    const std::string path = settingsStorePath();
    std::error_code ec;
    // A failure to create the folder is ignored here; the write that follows reports the failure.
    fs::create_directories(fs::path(path).parent_path(), ec);
    return writeFileAtomically(faults, path, serialize(st), f);
}

bool saveStore(const StoreText& st, const FileFaultHook* faults = nullptr) {
    FileFailure f;
    return saveStore(st, faults, f);
}

// A missing key is appended at the end of the file together with the value. An existing value is
// replaced where it stands and keeps its stored name's spelling. A new value goes after the last
// value of its key; for example, with the header at 4, values at 5 and 6 and a note at 7, it is
// inserted at 7.
void putValue(StoreText& st, const std::string& path, const StoreLine& value) {
    const long h = findKey(st, path);
    if (h < 0) {
        st.lines.push_back(keyLine(path));
        st.lines.push_back(value);
        return;
    }
    const long existing = findValue(st, h, value.name);
    if (existing >= 0) {
        StoreLine v = valueLine(st.lines[static_cast<size_t>(existing)].name, value.type, value.data);
        st.lines[static_cast<size_t>(existing)] = v;
        return;
    }
    size_t at = static_cast<size_t>(h) + 1;
    const size_t end = keyEnd(st, h);
    for (size_t i = at; i < end; ++i)
        if (st.lines[i].kind == StoreLine::Value)
            at = i + 1;
    st.lines.insert(st.lines.begin() + static_cast<long>(at), value);
}

// Removes the key and every key below it; false when there was none.
bool removeKey(StoreText& st, const std::string& path) {
    bool removed = false;
    // i is not advanced after an erase, so the line that moved into place i is checked next;
    // subkeys are removed wherever they stand in the file.
    for (size_t i = 0; i < st.lines.size();) {
        const StoreLine& l = st.lines[i];
        if (l.kind == StoreLine::Key && (sio::equalNoCase(l.path, path) || isUnder(l.path, path))) {
            const size_t end = keyEnd(st, static_cast<long>(i));
            st.lines.erase(st.lines.begin() + static_cast<long>(i), st.lines.begin() + static_cast<long>(end));
            removed = true;
        } else {
            ++i;
        }
    }
    return removed;
}

bool removeValue(StoreText& st, const std::string& path, const std::string& name) {
    const long v = findValue(st, findKey(st, path), name);
    if (v < 0)
        return false;
    st.lines.erase(st.lines.begin() + v);
    return true;
}

// ---------------------------------------------------------------------------

const char* const Source = "QOR.CAppSettings";

// Unknown numbers get the class's generic text. Source is the same for every error of the class.
[[noreturn]] void raise(int number, const FileFailure* cause = nullptr) {
    const char* text = "CAppSettings component failure";
    switch (number) {
    case appSetErr::InvalidAppName: text = "Invalid AppName value"; break;
    case appSetErr::InvalidCompanyName: text = "Invalid CompanyName value"; break;
    case appSetErr::InvalidMainBranch: text = "Invalid MainBranch value"; break;
    case appSetErr::InvalidRootKey: text = "Invalid root key value"; break;
    case appSetErr::SaveFailed: text = "Failed saving the application setting"; break;
    case appSetErr::DeleteFailed: text = "Failed deleting the application setting"; break;
    case appSetErr::GetAllKeysFailed: text = "Failed getting all the application keys"; break;
    default: break;
    }
    // A failed write says why, after the class's own text.
    if (cause && cause->code != 0)
        throw QorError(number, Source, sio::writeFailureText(text, *cause, settingsStorePath()));
    throw QorError(number, Source, text);
}

// Any root other than the current-user one is named HKEY_LOCAL_MACHINE; setRootKey and knownRoot
// limit roots to the two known ones earlier.
std::string rootName(std::uint32_t root) {
    return root == HKEY_CURRENT_USER_KEY ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

// Registry paths ignore doubled and trailing separators.
std::string normalKeyPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '/')
            c = '\\';
        if (c == '\\' && (out.empty() || out.back() == '\\'))
            continue;
        out += c;
    }
    while (!out.empty() && out.back() == '\\')
        out.pop_back();
    return out;
}

// A store that cannot be read raises SaveFailed with no cause, since nothing was written.
void storeValue(const SettingsReport& reportTo, const FileFaultHook* faults, const std::string& path, const StoreLine& value) {
    StoreText st = loadStore(reportTo, "CAppSettings", "SaveSetting");
    if (!st.usable)
        raise(appSetErr::SaveFailed);
    putValue(st, path, value);
    FileFailure f;
    if (!saveStore(st, faults, f))
        raise(appSetErr::SaveFailed, &f);
}

// Accepts an optional '-' and then only digits, so empty text, "-", "+5" and " 5" fail. The loop
// stops at 2^31 so n cannot overflow, which lets "-2147483648" pass while "2147483648" fails the
// max check below.
bool parseDword(const std::string& text, std::int32_t& out) {
    if (text.empty())
        return false;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size())
        return false;
    long long n = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        n = n * 10 + (text[i] - '0');
        if (n > 0x80000000LL)
            return false;
    }
    if (text[0] == '-')
        n = -n;
    if (n > std::numeric_limits<std::int32_t>::max())
        return false;
    out = static_cast<std::int32_t>(n);
    return true;
}

const char* const RuntimeBranch = "HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\";

// Runtime settings live under the fixed branch, the application and the section, with doubled
// separators removed.
std::string runtimeKey(const std::string& app, const std::string& section) {
    return normalKeyPath(RuntimeBranch + app + "\\" + section);
}

} // namespace

std::string settingsStorePath() { return resolvePath(appDataFolder() + "QOR/settings_store.ini"); }

CAppSettings::CAppSettings() = default;

void CAppSettings::Init(const std::string& companyName, const std::string& appName) {
    setCompanyName(companyName);
    setAppName(appName);
}

void CAppSettings::setAppName(const std::string& name) {
    if (name.empty())
        raise(appSetErr::InvalidAppName);
    appName_ = name;
}

void CAppSettings::setCompanyName(const std::string& name) {
    if (name.empty())
        raise(appSetErr::InvalidCompanyName);
    companyName_ = name;
}

void CAppSettings::setMainBranch(const std::string& name) {
    if (name.empty())
        raise(appSetErr::InvalidMainBranch);
    mainBranch_ = name;
}

void CAppSettings::setRootKey(std::uint32_t root) {
    if (root != HKEY_CURRENT_USER_KEY && root != HKEY_LOCAL_MACHINE_KEY)
        raise(appSetErr::InvalidRootKey);
    rootKey_ = root;
}

// For example, root current user, branch "Software", company "C", application "A" and section "S"
// give "HKEY_CURRENT_USER\Software\C\A\S".
std::string CAppSettings::keyPath(const std::string& section) const {
    return normalKeyPath(rootName(rootKey_) + "\\" + mainBranch_ + "\\" + companyName_ + "\\" + appName_ + "\\" +
                         section);
}

void CAppSettings::DeleteSetting(const std::string& section, const std::string& key) {
    StoreText st = loadStore(reportTo, "CAppSettings", "DeleteSetting");
    const std::string path = keyPath(section);
    // An empty key name removes the whole section and its subkeys. When nothing was removed, or
    // the store was unreadable so the save wrote nothing, f holds no code and the error carries
    // only the plain text.
    const bool removed = key.empty() ? removeKey(st, path) : removeValue(st, path, key);
    FileFailure f;
    if (!removed || !saveStore(st, faults, f))
        raise(appSetErr::DeleteFailed, &f);
}

void CAppSettings::GetAllKeys(const std::string& section, std::vector<std::string>& names) {
    names.clear();
    StoreText st = loadStore(reportTo, "CAppSettings", "GetAllKeys");
    const std::string path = keyPath(section);
    // Raises only when neither the section nor any subkey of it exists. When only subkeys exist,
    // findKey gives -1 and the list stays empty; subkey names are never listed.
    if (!keyExists(st, path))
        raise(appSetErr::GetAllKeysFailed);
    const long h = findKey(st, path);
    if (h < 0)
        return;
    const size_t end = keyEnd(st, h);
    for (size_t i = static_cast<size_t>(h) + 1; i < end; ++i)
        if (st.lines[i].kind == StoreLine::Value)
            names.push_back(st.lines[i].name);
}

// An "sz" value returns its text and a parsable "dword" returns its number; any other type or bad
// number returns def.
SettingValue CAppSettings::GetSetting(const std::string& section, const std::string& key, const SettingValue& def) {
    StoreText st = loadStore(reportTo, "CAppSettings", "GetSetting");
    const long v = findValue(st, findKey(st, keyPath(section)), key);
    if (v < 0)
        return def;
    const StoreLine& l = st.lines[static_cast<size_t>(v)];
    if (l.type == "sz")
        return l.data;
    std::int32_t n = 0;
    if (l.type == "dword" && parseDword(l.data, n))
        return n;
    return def;
}

void CAppSettings::SaveSetting(const std::string& section, const std::string& key, const std::string& value) {
    storeValue(reportTo, faults, keyPath(section), valueLine(key, "sz", value));
}

// Replaces every value of the section with the given pairs, stored as "sz" in the given order;
// values missing from the list are dropped. Duplicate names are all written, and readers take the
// first.
void CAppSettings::SaveSection(const std::string& section,
                               const std::vector<std::pair<std::string, std::string>>& values) {
    StoreText st = loadStore(reportTo, "CAppSettings", "SaveSetting");
    if (!st.usable)
        raise(appSetErr::SaveFailed);
    const std::string path = keyPath(section);
    long h = findKey(st, path);
    if (h < 0) {
        st.lines.push_back(keyLine(path));
        h = static_cast<long>(st.lines.size()) - 1;
    }
    // The section's values give way to the new ones; its other lines (notes,
    // damaged lines) stay after them.
    const auto first = st.lines.begin() + h + 1, end = st.lines.begin() + static_cast<long>(keyEnd(st, h));
    // body is built from the old range before the erase, so the copied note lines are taken before
    // their iterators become invalid; insert uses the iterator that erase returns.
    std::vector<StoreLine> body;
    for (const auto& [name, data] : values)
        body.push_back(valueLine(name, "sz", data));
    for (auto i = first; i != end; ++i)
        if (i->kind != StoreLine::Value)
            body.push_back(*i);
    const auto at = st.lines.erase(first, end);
    st.lines.insert(at, body.begin(), body.end());
    FileFailure f;
    if (!saveStore(st, faults, f))
        raise(appSetErr::SaveFailed, &f);
}

void CAppSettings::SaveSetting(const std::string& section, const std::string& key, bool value) {
    SaveSetting(section, key, std::string(value ? "True" : "False"));
}

void CAppSettings::saveNumber(const std::string& section, const std::string& key, double value) {
    // The range check allows half a unit beyond each end for rounding. roundHalfEven(2147483647.5)
    // gives 2147483648, which the second check rejects, while -2147483648.5 rounds to -2147483648
    // and is kept.
    if (!std::isfinite(value) || value < -2147483648.5 || value > 2147483647.5)
        raise(appSetErr::ComponentFailure);
    const long long n = roundHalfEven(value);
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
        raise(appSetErr::ComponentFailure);
    storeValue(reportTo, faults, keyPath(section), valueLine(key, "dword", std::to_string(n)));
}

namespace {
bool knownRoot(std::uint32_t root) { return root == HKEY_CURRENT_USER_KEY || root == HKEY_LOCAL_MACHINE_KEY; }
std::string rootedPath(std::uint32_t root, const std::string& keyPath) {
    return normalKeyPath(rootName(root) + "\\" + keyPath);
}
} // namespace

// An unknown root gives false without reading the store.
bool RegistryKeyExists(std::uint32_t root, const std::string& keyPath) {
    if (!knownRoot(root)) return false;
    const StoreText st = loadStore({}, "cRegistry", "KeyExists");
    return keyExists(st, rootedPath(root, keyPath));
}

bool RegistrySetValue(std::uint32_t root, const std::string& keyPath, const std::string& name,
                      const std::string& kind, const std::string& data, bool create) {
    // An empty key path or unknown root is refused. Without create, the key or one of its subkeys
    // must already exist. The type is stored as given, and any failure returns false rather than
    // throwing.
    if (!knownRoot(root) || normalKeyPath(keyPath).empty()) return false;
    StoreText st = loadStore({}, "cRegistry", "SetValue");
    if (!st.usable) return false;
    const std::string path = rootedPath(root, keyPath);
    if (!create && !keyExists(st, path)) return false;
    putValue(st, path, valueLine(name, kind, data));
    return saveStore(st);
}

// Returns the data whatever its stored type; kind, when given, receives that type.
std::optional<std::string> RegistryGetValue(std::uint32_t root, const std::string& keyPath, const std::string& name,
                                            std::string* kind) {
    if (!knownRoot(root)) return std::nullopt;
    const StoreText st = loadStore({}, "cRegistry", "GetValue");
    const long v = findValue(st, findKey(st, rootedPath(root, keyPath)), name);
    if (v < 0) return std::nullopt;
    const StoreLine& l = st.lines[static_cast<size_t>(v)];
    if (kind) *kind = l.type;
    return l.data;
}

std::string RuntimeSettingsStore::GetSetting(const Session& s, const std::string& app, const std::string& section,
                                             const std::string& key, const std::string& def) {
    StoreText st = loadStore({&s, true}, "RuntimeSettingsStore", "GetSetting");
    const long v = findValue(st, findKey(st, runtimeKey(app, section)), key);
    // Only "sz" values are returned; a value of any other type gives def.
    if (v < 0 || st.lines[static_cast<size_t>(v)].type != "sz")
        return def;
    return st.lines[static_cast<size_t>(v)].data;
}

void RuntimeSettingsStore::SaveSetting(const Session& s, const std::string& app, const std::string& section, const std::string& key,
                                       const std::string& value) {
    StoreText st = loadStore({&s, true}, "RuntimeSettingsStore", "SaveSetting");
    // An unreadable store, an empty application or an empty section throws InvalidProcedureCall. A
    // write that fails with no code also ends there.
    if (st.usable && !app.empty() && !section.empty()) {
        putValue(st, runtimeKey(app, section), valueLine(key, "sz", value));
        FileFailure f;
        if (saveStore(st, &s.hosts.fileFault, f))
            return;
        // A write that failed is a file error of its own, not a wrong argument.
        if (f.code != 0)
            throw QorError(f.code, "QOR.RuntimeSettingsStore", sio::writeFailureText("", f, settingsStorePath()));
    }
    throw QorError(err::InvalidProcedureCall, "QOR.RuntimeSettingsStore", "Invalid procedure call or argument");
}

bool RuntimeSettingsStore::DeleteSetting(const Session& s, const std::string& app, const std::string& section,
                                         const std::string& key) {
    // Returns false instead of throwing; an empty key removes the whole section and its subkeys.
    if (app.empty() || section.empty())
        return false;
    StoreText st = loadStore({&s, true}, "RuntimeSettingsStore", "DeleteSetting");
    const std::string path = runtimeKey(app, section);
    const bool removed = key.empty() ? removeKey(st, path) : removeValue(st, path, key);
    return removed && saveStore(st, &s.hosts.fileFault);
}

} // namespace qor
