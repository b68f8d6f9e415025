// The recent-files list: up to six project paths, most recent first, kept in
// the settings store and shown in the File menu through a menu array.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/app_settings.h"

namespace qor {

namespace mruErr {
inline constexpr int InvalidAppSettings = 17861; // "Invalid AppSettings object"
inline constexpr int InvalidMaxCount = 17863;    // "Invalid MaxCount value. Minimum is 1"
inline constexpr int InvalidCaption = 17864;     // "Invalid Caption value"
inline constexpr int EntryNotFound = 17865;      // "Menu entry not found"
inline constexpr int ComponentFailure = 17867;   // "CMruList component failure"
} // namespace mruErr

// One element of the menu array the list drives.
struct MruMenuEntry {
    std::string caption;
    bool visible = false;
};

class CMruList {
public:
    // Binds the store and, with a menu, loads MaxCount + separators elements
    // (element 0 is the designed one). The menu callback is told after every
    // refresh so the window can show the elements.
    void Init(CAppSettings* settings, bool withMenu, int firstMenuIndex = 0);
    void setAppSettings(CAppSettings* settings);
    CAppSettings* AppSettings() const { return settings_; }

    bool BottomSeparator = true;
    bool TopSeparator = true;
    std::string Section = "MRU Files";

    // Path behind a menu element; empty outside the list.
    std::string Caption(int menuIndex) const;
    int count() const { return int(items_.size()); }
    int MaxCaptionLength() const { return maxCaptionLength_; }
    void setMaxCaptionLength(int n);
    int MaxCount() const { return maxCount_; }
    void setMaxCount(int n);
    // "&" position " " and the path shortened from the left.
    std::string VisibleCaption(int position) const;
    const std::string& item(int position) const { return items_.at(size_t(position - 1)); }

    void AddEntry(const std::string& path);
    void RemoveEntry(const std::string& path);
    void LoadFromRegistry();
    void SaveToRegistry();

    const std::vector<MruMenuEntry>& menus() const { return menus_; }
    int firstMenuIndex() const { return firstMenuIndex_; }
    std::function<void()> onMenuRefresh;

private:
    void refreshMenu();

    CAppSettings* settings_ = nullptr;
    std::vector<std::string> items_;
    int maxCount_ = 6;
    int maxCaptionLength_ = 40;
    bool hasMenu_ = false;
    int firstMenuIndex_ = 0;
    std::vector<MruMenuEntry> menus_;
};

// Shortens a path for a menu from the left at its separators, counting
// letters (UTF-8 sequences whole); what that leaves longer than maxLength
// and a drive root is shortened further, a long file name in its middle.
std::string shortenMenuPath(const std::string& path, int maxLength);

} // namespace qor
