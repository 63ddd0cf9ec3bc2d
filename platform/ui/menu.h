// A menu loaded from the installed resources: items with their ids, separators and
// popups holding entries of their own. A value: copies are whole menus.
//
//   ui::Menu menu;
//   if (menu.load(6062))
//     if (std::optional<ui::Menu> popup = menu.sub_menu(0)) ... show *popup ...
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/export.h"
#include "platform/ui/resources.h"

namespace ui {

class KARATOOL_UI_API Menu {
 public:
  struct Entry {
    MenuEntry kind = MenuEntry::Item;  // Item, Separator or Popup
    int id = 0;
    std::string text;
    std::string prompt;          // an item's string, as loaded with the menu
    std::vector<Entry> entries;  // a popup's own entries
  };

  // Loads menu `id` of the installed sets with the prompts of its items, replacing
  // what the menu held. False (the menu then empty) when no set has it or its popups
  // and End entries do not pair up.
  bool load(int id);
  // Empties the menu.
  void destroy() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }
  const std::vector<Entry>& entries() const { return entries_; }
  // The popup at position `pos` as a menu of its own; nothing when the entry there is
  // not a popup or the position is outside the menu.
  std::optional<Menu> sub_menu(int pos) const;
  // The item of that id at any depth; null when none.
  const Entry* find_item(int id) const;
  // Puts the entries in the place of the item of that id (at any depth), such as the
  // recent files in place of their placeholder; false when there is no such item.
  bool replace_item(int id, const std::vector<Entry>& with);

 private:
  std::vector<Entry> entries_;
};

}  // namespace ui
