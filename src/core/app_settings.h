// The settings store that stands in for the registry: keys under a root
// (current user or local machine) made of main branch, company, application
// and section, holding named text or 32-bit number values. Everything lives
// in one per-user file in the user's QOR settings folder; key and value names
// compare without letter case, as in the registry. Every read goes to the
// file and every write is on disk when the call returns.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/settings_io.h"
#include "platform/file_write.h"

namespace qor {

struct Session;
class UiHost;

inline constexpr std::uint32_t HKEY_CLASSES_ROOT_KEY = 0x80000000u;
inline constexpr std::uint32_t HKEY_CURRENT_USER_KEY = 0x80000001u;
inline constexpr std::uint32_t HKEY_LOCAL_MACHINE_KEY = 0x80000002u;

namespace appSetErr {
inline constexpr int InvalidAppName = 17021;      // "Invalid AppName value"
inline constexpr int InvalidCompanyName = 17022;  // "Invalid CompanyName value"
inline constexpr int InvalidMainBranch = 17023;   // "Invalid MainBranch value"
inline constexpr int InvalidRootKey = 17024;      // "Invalid root key value"
inline constexpr int SaveFailed = 17025;          // "Failed saving the application setting"
inline constexpr int DeleteFailed = 17026;        // "Failed deleting the application setting"
inline constexpr int GetAllKeysFailed = 17027;    // "Failed getting all the application keys"
inline constexpr int ComponentFailure = 17028;    // "CAppSettings component failure"
} // namespace appSetErr

// A stored value keeps its type: text or a 32-bit number.
using SettingValue = std::variant<std::string, std::int32_t>;

// Path of the store file: the application-data folder & "QOR/" (found
// whatever its letter case) & "settings_store.ini".
std::string settingsStorePath();

// Errors are QorError with the numbers above and the source "QOR.CAppSettings";
// a failed write adds its cause to the text (a read-only store is refused).
// A store file that cannot be read, or holds lines that are not its own, is
// reported once per run; unreadable, it reads as empty and is never
// replaced; damaged lines are ignored and kept on every write.
class CAppSettings {
public:
    CAppSettings(); // HKEY_LOCAL_MACHINE, "Software", "MyCompany", "MyApplication"

    // Where a store file that cannot be used is reported; none: nowhere.
    SettingsReport reportTo;
    // The session's test faults for writes (none in the program's own use).
    const FileFaultHook* faults = nullptr;

    // Company name first (17022), then application name (17021).
    void Init(const std::string& companyName, const std::string& appName);
    void setAppName(const std::string& name);
    const std::string& AppName() const { return appName_; }
    void setCompanyName(const std::string& name);
    const std::string& CompanyName() const { return companyName_; }
    void setMainBranch(const std::string& name);
    const std::string& MainBranch() const { return mainBranch_; }
    // Only the current user's and the local machine's roots (17024).
    void setRootKey(std::uint32_t root);
    std::uint32_t RootKey() const { return rootKey_; }

    // An empty key deletes the section with all its values; a key names one
    // value. 17026 when there is nothing to delete.
    void DeleteSetting(const std::string& section, const std::string& key);
    // Value names of the section in the order stored (names[0] is the
    // first); 17027 when the section does not exist.
    void GetAllKeys(const std::string& section, std::vector<std::string>& names);
    // The stored text or number, or def when the value (or section) is
    // missing or of another type.
    SettingValue GetSetting(const std::string& section, const std::string& key, const SettingValue& def);

    // Texts are stored as text, Booleans as "True" / "False", numbers as a
    // 32-bit number rounded to the nearest, halves to the even one.
    void SaveSetting(const std::string& section, const std::string& key, const std::string& value);
    void SaveSetting(const std::string& section, const std::string& key, const char* value) {
        SaveSetting(section, key, std::string(value));
    }
    void SaveSetting(const std::string& section, const std::string& key, bool value);
    template <class T>
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
    void SaveSetting(const std::string& section, const std::string& key, T value) {
        saveNumber(section, key, static_cast<double>(value));
    }
    // Replaces every value of the section by the texts given, in their
    // order, in one write of the store: a write cut short at any moment
    // leaves the section whole, as it was or as given. 17025 on failure.
    void SaveSection(const std::string& section, const std::vector<std::pair<std::string, std::string>>& values);

private:
    void saveNumber(const std::string& section, const std::string& key, double value);
    std::string keyPath(const std::string& section) const;

    std::uint32_t rootKey_ = HKEY_LOCAL_MACHINE_KEY;
    std::string mainBranch_ = "Software";
    std::string companyName_ = "MyCompany";
    std::string appName_ = "MyApplication";
};

// The runtime's per-user store of application settings (problems with the
// file are shown on the session's UI host): text values by
// application, section and key (kept in the same file, under the current
// user's "Software\VB and VBA Program Settings").
class RuntimeSettingsStore {
public:
    // The stored text, or def when there is none.
    static std::string GetSetting(const Session& s, const std::string& app, const std::string& section, const std::string& key,
                                  const std::string& def = std::string());
    // Throws QorError 5 when the value cannot be stored, and the file error
    // (61 "Disk full", 75 for a read-only file ...) when the write fails.
    static void SaveSetting(const Session& s, const std::string& app, const std::string& section, const std::string& key,
                            const std::string& value);
    // An empty key deletes the whole section. False when there was nothing to
    // delete (resetting what was never stored is not an error).
    static bool DeleteSetting(const Session& s, const std::string& app, const std::string& section,
                              const std::string& key = std::string());
};

// Any key of the store by its path under a root, for the writers that name
// their own key (the PDF printer's values under HKEY_CURRENT_USER
// "Software\MorvexPDF"). Kinds: "sz" text, "expand_sz" text with %NAME%
// parts (stored as written, never expanded), "dword" a 32-bit number as
// decimal text. Only the current user's and the local machine's roots exist.
bool RegistryKeyExists(std::uint32_t root, const std::string& keyPath);
// Writes the value; with create the key is made when missing. False when
// the value was not written (no such key and create false, another root,
// or a store that cannot be written).
bool RegistrySetValue(std::uint32_t root, const std::string& keyPath, const std::string& name,
                      const std::string& kind, const std::string& data, bool create);
// The stored data of a value and its kind; nullopt when there is none.
std::optional<std::string> RegistryGetValue(std::uint32_t root, const std::string& keyPath, const std::string& name,
                                            std::string* kind = nullptr);

// The application name the program's own runtime settings are kept under.
inline constexpr const char* RuntimeAppName = "QOR";

} // namespace qor
