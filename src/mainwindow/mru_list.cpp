/*
 * Keeps a most-recently-used list of file paths, newest first and capped at maxCount_. The list is
 * saved in a settings section and can be mirrored into menu entries. Init binds the settings store
 * and, when a menu is wanted, sizes menus_. LoadFromRegistry reads "Count" and the "File001" style
 * keys. AddEntry and RemoveEntry change items_, save the whole list at once, then refresh the
 * menu. refreshMenu rewrites the entries from VisibleCaption, which shortens each path with
 * shortenMenuPath, and then calls onMenuRefresh if one is set.
 */
#include "mainwindow/mru_list.h"

#include <algorithm>
#include <cstdio>

#include "platform/errors.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/text_encoding.h"

namespace qor {

namespace {

// The source name carried by every QorError thrown here.
const char* kSource = "QOR.CMruList";

// Builds a three-digit key: k = 1 gives "File001" and k = 12 gives "File012".
std::string fileKey(int k) {
    char b[16];
    std::snprintf(b, sizeof b, "File%03d", k);
    return b;
}

bool isSep(char c) { return c == '\\' || c == '/'; }

} // namespace

// For example, "C:\Projects\Site\Job.qor" has 24 letters. With a limit of 15, the separators at 16
// and 11 leave remainders that fit, but the one at 2 does not. The result is "...\Site\Job.qor",
// 16 letters, which is within room (18).
std::string shortenMenuPath(const std::string& path, int maxLength) {
    // Lengths count letters: a name's UTF-8 sequence is one.
    const std::vector<size_t> at = letterStarts(path);
    const int L = int(at.size());
    if (L <= maxLength) return path;
    auto from = [&](int letter) { return path.substr(at[size_t(letter)]); };
    std::string result = path;
    int closePos = -1; // leftmost close separator (letter position, from 0)
    // Separators are visited right to left, so closePos ends on the leftmost one whose remainder
    // fits. If none fits, each far separator overwrites result with the text from itself, ending
    // at the leftmost one.
    for (int i = L - 1; i >= 0; --i) {
        if (!isSep(path[at[size_t(i)]])) continue;
        const bool close = L - (i + 1) <= maxLength;
        if (close) {
            closePos = i;
        } else {
            result = "..." + from(closePos >= 0 ? closePos : i);
        }
    }
    // What the rule leaves longer than the limit (and a drive root) would
    // make the menu wider than the screen: a long first folder goes like the
    // others, a long file name keeps its start and its end.
    constexpr int Ellipsis = 3;
    const int room = maxLength + Ellipsis;
    if (int(letterStarts(result).size()) <= room) return result;
    // The first separator from the left whose remainder, counting the separator, fits the limit.
    for (int i = 1; i < L; ++i)
        if (isSep(path[at[size_t(i)]]) && L - i <= maxLength) return "..." + from(i);
    // Reaching here means the file name with its separator is longer than maxLength, so it holds
    // more than keep letters.
    int name = L;
    while (name > 0 && !isSep(path[at[size_t(name - 1)]])) --name;
    const int keep = maxLength - (name > 0 ? 1 : 0) - Ellipsis; // letters of the name shown
    // With a limit of 20, keep is 16 and tail is 8. The result is "..." plus the separator, 8
    // leading letters, "..." and 8 trailing letters, which is 23 letters and equals room.
    const int tail = std::min(10, keep / 2);
    const std::string sep = name > 0 ? path.substr(at[size_t(name - 1)], at[size_t(name)] - at[size_t(name - 1)]) : "";
    return "..." + sep + path.substr(at[size_t(name)], at[size_t(name + keep - tail)] - at[size_t(name)]) + "..." +
           from(L - tail);
}

// Throws for a null store. menus_ gets one slot per item and separator plus one more; slot 0 is
// captioned "MRU List" until refreshMenu overwrites it.
void CMruList::Init(CAppSettings* settings, bool withMenu, int firstMenuIndex) {
    if (!settings) throw QorError(mruErr::InvalidAppSettings, kSource, "Invalid AppSettings object");
    settings_ = settings;
    hasMenu_ = withMenu;
    if (withMenu) {
        const int n = maxCount_ + (TopSeparator ? 1 : 0) + (BottomSeparator ? 1 : 0);
        firstMenuIndex_ = firstMenuIndex;
        menus_.assign(size_t(n + 1), MruMenuEntry{});
        menus_[0].caption = "MRU List";
        if (onMenuRefresh) onMenuRefresh();
    }
}

void CMruList::setAppSettings(CAppSettings* settings) {
    if (!settings) throw QorError(mruErr::InvalidAppSettings, kSource, "Invalid AppSettings object");
    settings_ = settings;
}

std::string CMruList::Caption(int menuIndex) const {
    // With a top separator, firstMenuIndex_ is the separator, so the next index is position 1.
    // Without one, firstMenuIndex_ is position 1 itself. Out-of-range indexes give an empty
    // string.
    const int pos = menuIndex - firstMenuIndex_ + (TopSeparator ? 0 : 1);
    if (pos < 1 || pos > count()) return {};
    return items_[size_t(pos - 1)];
}

void CMruList::setMaxCaptionLength(int n) {
    // Values of 20 or less are ignored and the previous length is kept.
    if (n > 20) maxCaptionLength_ = n;
}

// Items already held are not cut here. Only the next AddEntry of a path not already in the list
// trims the list to the new limit.
void CMruList::setMaxCount(int n) {
    if (n < 1) throw QorError(mruErr::InvalidMaxCount, kSource, "Invalid MaxCount value. Minimum is 1");
    maxCount_ = n;
}

std::string CMruList::VisibleCaption(int position) const {
    if (position < 1 || position > count()) return {};
    return "&" + std::to_string(position) + " " + shortenMenuPath(items_[size_t(position - 1)], maxCaptionLength_);
}

// Paths are compared case-insensitively over ASCII, so a repeated path moves to the front instead
// of appearing twice. A full list loses its oldest entries: with a limit of 4 it is cut to 3, and
// the insert brings it back to 4.
void CMruList::AddEntry(const std::string& path) {
    if (Trim(path).empty()) throw QorError(mruErr::InvalidCaption, kSource, "Invalid Caption value");
    auto it = std::find_if(items_.begin(), items_.end(), [&](const std::string& p) { return equalNoCaseAscii(p, path); });
    if (it != items_.end()) {
        items_.erase(it);
    } else if (count() >= maxCount_) {
        items_.resize(size_t(maxCount_ - 1));
    }
    items_.insert(items_.begin(), path);
    SaveToRegistry();
    if (hasMenu_) refreshMenu();
}

void CMruList::RemoveEntry(const std::string& path) {
    if (Trim(path).empty()) throw QorError(mruErr::InvalidCaption, kSource, "Invalid Caption value");
    // Stored paths are compared trimmed, so a value saved with blanks is still found.
    auto it = std::find_if(items_.begin(), items_.end(),
                           [&](const std::string& p) { return equalNoCaseAscii(Trim(p), Trim(path)); });
    // Removing a path that is not listed throws, and nothing is saved.
    if (it == items_.end()) throw QorError(mruErr::EntryNotFound, kSource, "Menu entry not found");
    items_.erase(it);
    SaveToRegistry();
    if (hasMenu_) refreshMenu();
}

// Count may be stored as an integer or as text, which is then rounded half-even. An unreadable or
// non-positive count loads nothing. Entries are appended to what items_ already holds. Blank ones
// are skipped, so the list can come out shorter than Count.
void CMruList::LoadFromRegistry() {
    if (!settings_) return;
    int c = 0;
    try {
        const SettingValue v = settings_->GetSetting(Section, "Count", std::string("0"));
        c = std::holds_alternative<std::int32_t>(v) ? std::get<std::int32_t>(v)
                                                    : int(roundHalfEven(Val(std::get<std::string>(v))));
    } catch (const std::exception&) {
        c = 0;
    }
    if (c < 1) return;
    c = std::min(c, maxCount_);
    for (int k = 1; k <= c; ++k) {
        std::string p;
        try {
            const SettingValue v = settings_->GetSetting(Section, fileKey(k), std::string());
            if (std::holds_alternative<std::string>(v)) p = std::get<std::string>(v);
        } catch (const std::exception&) {
        }
        if (Trim(p).empty() || count() >= maxCount_) continue;
        items_.push_back(p);
    }
    if (hasMenu_) refreshMenu();
}

// Writes Count as text, then File001 onwards, one per item in list order.
void CMruList::SaveToRegistry() {
    if (!settings_) return;
    // The whole list in one write of the store: the program killed while it
    // saves leaves the old list or the new one, never a part of either.
    std::vector<std::pair<std::string, std::string>> values{{"Count", std::to_string(count())}};
    for (int k = 1; k <= count(); ++k) values.emplace_back(fileKey(k), items_[size_t(k - 1)]);
    try {
        settings_->SaveSection(Section, values);
    } catch (const std::exception&) {
        // a store that cannot be written keeps the list in memory only
    }
}

void CMruList::refreshMenu() {
    // Every slot is hidden first, so slots left by a shorter list disappear. The bounds checks
    // keep writes inside menus_ when the list outgrows the slots sized at Init.
    for (auto& m : menus_) m.visible = false;
    if (count() > 0 && !menus_.empty()) {
        int p = 0;
        if (TopSeparator) {
            menus_[0] = {"-", true};
            p = 1;
        }
        // The bottom separator goes directly after the last item, which is slot p + count().
        if (BottomSeparator && size_t(p + count()) < menus_.size()) menus_[size_t(p + count())] = {"-", true};
        for (int i = 1; i <= count() && size_t(p + i - 1) < menus_.size(); ++i)
            menus_[size_t(p + i - 1)] = {VisibleCaption(i), true};
    }
    if (onMenuRefresh) onMenuRefresh();
}

} // namespace qor
