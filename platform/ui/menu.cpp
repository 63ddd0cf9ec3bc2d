/*
 * Turns the flat entry list of a menu template into a tree, then searches and edits that tree by
 * item id. The helpers walk it depth first and stop at the first match, so with duplicate ids only
 * the earliest item is found or replaced.
 */
#include "platform/ui/menu.h"

namespace ui {
namespace {

const Menu::Entry* find_in(const std::vector<Menu::Entry>& entries, int id) {
  for (const Menu::Entry& e : entries) {
    if (e.kind == MenuEntry::Item && e.id == id) return &e;
    if (const Menu::Entry* inner = find_in(e.entries, id)) return inner;
  }
  return nullptr;
}

// Returns right after the insertion, because erase and insert invalidate the loop's iterators. An
// empty `with` just removes the item.
bool replace_in(std::vector<Menu::Entry>& entries, int id, const std::vector<Menu::Entry>& with) {
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->kind == MenuEntry::Item && it->id == id) {
      it = entries.erase(it);
      entries.insert(it, with.begin(), with.end());
      return true;
    }
    if (replace_in(it->entries, id, with)) return true;
  }
  return false;
}

}  // namespace

bool Menu::load(int id) {
  entries_.clear();
  const MenuTemplate* menu = find_menu(id);
  if (!menu) return false;
  // The popups being filled, outermost first.
  // The entry lists being filled, the menu's own first. A list is only appended to
  // while it is the innermost, so the pointers stay valid.
  std::vector<std::vector<Entry>*> open{&entries_};
  bool balanced = true;
  // For Popup A, Item 1, End, Item 2 the depth of `open` goes 2, 2, 1, 1: item 1 lands inside A
  // and item 2 beside it.
  for (const MenuEntryTemplate& t : menu->entries) {
    if (t.entry == MenuEntry::End) {
      if (open.size() == 1) {  // an End without its popup
        balanced = false;
        break;
      }
      open.pop_back();
      continue;
    }
    const bool item = t.entry == MenuEntry::Item;
    open.back()->push_back(
        {t.entry, item ? t.id : 0, std::string(t.text), item ? std::string(load_string(t.id)) : std::string(), {}});
    if (t.entry == MenuEntry::Popup) open.push_back(&open.back()->back().entries);
  }
  // A depth above 1 means a popup was never ended; the half-built tree is dropped.
  if (!balanced || open.size() != 1) {
    entries_.clear();
    return false;
  }
  return true;
}

std::optional<Menu> Menu::sub_menu(int pos) const {
  if (pos < 0 || static_cast<std::size_t>(pos) >= entries_.size()) return std::nullopt;
  const Entry& e = entries_[static_cast<std::size_t>(pos)];
  if (e.kind != MenuEntry::Popup) return std::nullopt;
  Menu popup;
  // The entries are copied, so changing the returned menu does not alter this one.
  popup.entries_ = e.entries;
  return popup;
}

const Menu::Entry* Menu::find_item(int id) const { return find_in(entries_, id); }

bool Menu::replace_item(int id, const std::vector<Entry>& with) { return replace_in(entries_, id, with); }

}  // namespace ui
