/*
 * Checks that a menu loaded by id from a resource set becomes a tree of popups, items and
 * separators, and that a failed load leaves nothing behind. Both tests put kSet in scope before
 * they load, because the templates come from there.
 */
#include "platform/ui/menu.h"

#include <gtest/gtest.h>

namespace {

using ui::MenuEntry;

// An End closes the innermost open popup: the first closes Archivio, the second Utensili. Item 42
// is therefore back at the top level, which holds two entries.
constexpr ui::MenuEntryTemplate kTool[] = {
    {MenuEntry::Popup, 0, "Utensili"}, {MenuEntry::Item, 40, "Nuovo"}, {MenuEntry::Separator, 0, ""},
    {MenuEntry::Popup, 0, "Archivio"}, {MenuEntry::Item, 41, "Apri"},  {MenuEntry::End, 0, ""},
    {MenuEntry::End, 0, ""},           {MenuEntry::Item, 42, "Esci"},
};
constexpr ui::MenuEntryTemplate kOpen[] = {{MenuEntry::Popup, 0, "Aperto"}, {MenuEntry::Item, 43, "X"}};
// Menu 8 never closes its popup, while this one has an End with no popup open.
constexpr ui::MenuEntryTemplate kExtraEnd[] = {{MenuEntry::Item, 44, "X"}, {MenuEntry::End, 0, ""}};
constexpr ui::MenuTemplate kMenus[] = {{7, kTool}, {8, kOpen}, {9, kExtraEnd}};
constexpr ui::StringEntry kStrings[] = {{40, "Un nuovo utensile\nNuovo"}};
const ui::ResourceSet kSet{"menus", {}, kStrings, nullptr, {}, kMenus};

TEST(Menu, LoadsPopupsItemsAndPrompts) {
  ui::ResourceScope scope(kSet);
  ui::Menu menu;
  ASSERT_TRUE(menu.load(7));
  ASSERT_EQ(menu.entries().size(), 2u);
  EXPECT_EQ(menu.entries()[1].id, 42);
  const std::optional<ui::Menu> tools = menu.sub_menu(0);
  ASSERT_TRUE(tools);
  ASSERT_EQ(tools->entries().size(), 3u);
  EXPECT_EQ(tools->entries()[0].prompt, "Un nuovo utensile\nNuovo");
  EXPECT_EQ(tools->entries()[1].kind, MenuEntry::Separator);
  const std::optional<ui::Menu> archive = tools->sub_menu(2);
  ASSERT_TRUE(archive);
  EXPECT_EQ(archive->entries()[0].text, "Apri");
  EXPECT_EQ(menu.find_item(41)->text, "Apri");
  EXPECT_EQ(menu.find_item(0), nullptr) << "popups and separators are no items";
  EXPECT_FALSE(menu.sub_menu(1)) << "an item is no popup";
  EXPECT_FALSE(menu.sub_menu(2));
  menu.destroy();
  EXPECT_TRUE(menu.empty());
}

TEST(Menu, MissingOrUnbalancedMenusLoadEmpty) {
  ui::ResourceScope scope(kSet);
  ui::Menu menu;
  for (int id : {6, 8, 9}) {
    // Loading menu 7 first gives the failed load something to clear.
    ASSERT_TRUE(menu.load(7));
    EXPECT_FALSE(menu.load(id)) << id;
    EXPECT_TRUE(menu.empty()) << id;
  }
}

}  // namespace
