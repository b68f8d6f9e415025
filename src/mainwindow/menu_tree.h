// The main window's menu tree: control names, captions with their "&" access
// keys, shortcut keys and designed states, in menu order. The window builds
// its menus from this table, so other code reaches every item by name.
#pragma once
#include <string>
#include <vector>

namespace qor {

struct MenuItemDef {
    std::string parent;   // control name of the menu it sits in; empty for a top-level menu
    std::string name;     // control name; the click handler is name + "_Click"
    std::string caption;  // "-" makes a separator
    std::string shortcut; // Qt key sequence text ("Ctrl+N", "F12"), empty for none
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    bool checkable = false;
    bool isMenu = false;  // a menu head with items under it
};

// The whole tree, top-level menus first in bar order, each followed by its items.
const std::vector<MenuItemDef>& mainMenuTree();
// Captions of the Display pop-up items (index 1..17 at positions 0..16).
const std::vector<std::string>& displayItemCaptions();
// Address shown as the last Help item and in the caption.
std::string makerWebSite();

} // namespace qor
