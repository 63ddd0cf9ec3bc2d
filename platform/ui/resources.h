// Resources as data: dialog templates, string tables and the texts of the layer's own
// buttons and prompts. Each deliverable writes its set as constant tables (see
// resources/karatool) and installs it at start-up; the layer looks templates and
// strings up by id in the installed sets, the one installed last first.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/export.h"

namespace ui {

// Kinds of controls.
enum class Kind : std::uint8_t {
  Static,   // text label
  Edit,     // text field (one line, or several with style::multi_line)
  Button,   // push button
  Check,    // check box (toggles itself when clicked)
  Radio,    // radio button (checks itself and clears the others of its group)
  Group,    // frame with a title
  Combo,    // drop-down list (with an edit field with style::editable)
  List,     // list box (several selected lines with style::multi_select)
  Tree,     // tree of text items
  Bar,      // progress bar showing value() percent
  Picture,  // push button showing a bitmap (picture())
  UpDown,   // pair of arrows reporting +1 / -1 steps
  View,     // view window: an OpenGL drawable with mouse and keys (view_window.h)
};

// Style bits of a control.
namespace style {
inline constexpr unsigned group = 0x1;  // first control of a group (radio buttons)
inline constexpr unsigned disabled = 0x2;
inline constexpr unsigned hidden = 0x4;
inline constexpr unsigned default_button = 0x8;  // pressed by Enter
inline constexpr unsigned lower_case = 0x10;     // edit keeps its text in lower case
inline constexpr unsigned read_only = 0x20;
inline constexpr unsigned multi_line = 0x40;
inline constexpr unsigned multi_select = 0x80;  // list box
inline constexpr unsigned editable = 0x100;     // combo box with an edit field
// The control fills its window, as the window is sized: a view in a child window
// whose template is 0 x 0, which fills its pane or bar.
inline constexpr unsigned fill = 0x200;
}  // namespace style

// Control ids of labels that nothing addresses.
inline constexpr int kNoId = -1;

// Positions and sizes are in dialog units: a quarter of the average character width
// across, an eighth of the character height down.
struct ControlTemplate {
  int id;
  Kind kind;
  std::string_view text;
  std::int16_t x, y, cx, cy;
  unsigned style = 0;
};

struct DialogTemplate {
  int id;
  std::string_view caption;
  std::int16_t cx, cy;
  std::span<const ControlTemplate> controls;
};

struct StringEntry {
  int id;
  std::string_view text;
};

// Texts the layer itself shows: standard buttons, property sheet buttons, file dialog
// titles and the overwrite question ("%s" is the path).
struct StandardTexts {
  std::string_view ok, cancel, yes, no, abort, retry, ignore;
  std::string_view apply, back, next, finish;
  std::string_view open_title, save_title, overwrite;
};

// A bitmap as text: one character per pixel, row after row from the top; the palette
// maps each character to a colour, as entries "c RRGGBB" separated by blanks
// (". FFFFFF # 000000").
struct BitmapTemplate {
  int id;
  std::int16_t width, height;
  std::string_view palette;
  std::string_view pixels;
};

// A menu as a list of entries: a popup's entries follow it up to its End entry. An
// item's prompt is the string of its id (status line and short form joined by "\n").
enum class MenuEntry : std::uint8_t { Item, Separator, Popup, End };

struct MenuEntryTemplate {
  MenuEntry entry;
  int id;  // items; 0 for the others
  std::string_view text;
};

struct MenuTemplate {
  int id;
  std::span<const MenuEntryTemplate> entries;
};

// An accelerator table: each key, written as text with its modifiers first
// ("Ctrl+N", "Shift+F6", "Alt+Backspace", "Enter", "Esc"), sends its command to the
// frame that loaded the table.
struct AcceleratorEntry {
  std::string_view key;
  int command;
};

struct AcceleratorTemplate {
  int id;
  std::span<const AcceleratorEntry> entries;
};

// A toolbar: its buttons in order, each a command and the index of its image in a
// bitmap strip (images of image_cx x image_cy pixels side by side); command 0 is a
// separator. A button's tooltip is the short form of its command's prompt.
struct ToolbarButtonTemplate {
  int command;
  int image;
};

struct ToolbarTemplate {
  int id;
  int bitmap;
  std::int16_t image_cx, image_cy;
  std::span<const ToolbarButtonTemplate> buttons;
};

struct ResourceSet {
  std::string_view name;
  std::span<const DialogTemplate> dialogs;
  std::span<const StringEntry> strings;
  const StandardTexts* texts = nullptr;
  std::span<const BitmapTemplate> bitmaps = {};
  std::span<const MenuTemplate> menus = {};
  std::span<const AcceleratorTemplate> accelerators = {};
  std::span<const ToolbarTemplate> toolbars = {};
};

KARATOOL_UI_API void add_resources(const ResourceSet& set);
KARATOOL_UI_API void remove_resources(const ResourceSet& set);

// Null when no installed set has the dialog.
KARATOOL_UI_API const DialogTemplate* find_dialog(int id);
// Empty when no installed set has the string.
KARATOOL_UI_API std::string_view load_string(int id);
// Null when no installed set has the bitmap.
KARATOOL_UI_API const BitmapTemplate* find_bitmap(int id);
// Null when no installed set has the menu.
KARATOOL_UI_API const MenuTemplate* find_menu(int id);
// Null when no installed set has the table.
KARATOOL_UI_API const AcceleratorTemplate* find_accelerators(int id);
KARATOOL_UI_API const ToolbarTemplate* find_toolbar(int id);
// A key of an accelerator table in one spelling: the modifiers in the order Ctrl,
// Alt, Shift, then the key ("ctrl+shift+f6" gives "Ctrl+Shift+F6", "Return" gives
// "Enter", "Escape" gives "Esc"); empty when the text names no key.
KARATOOL_UI_API std::string normalize_key(std::string_view key);
// The pixels as 0xAARRGGBB, row after row; empty when the bitmap's text does not fit
// its size or uses a character its palette lacks.
KARATOOL_UI_API std::vector<std::uint32_t> bitmap_pixels(const BitmapTemplate& bitmap);
// From the set installed last that has them; English when none has.
KARATOOL_UI_API const StandardTexts& standard_texts();
// The layer's English texts, for sets that speak English.
KARATOOL_UI_API const StandardTexts& english_texts();

// Installs a set for the life of the object.
class ResourceScope {
 public:
  explicit ResourceScope(const ResourceSet& set) : set_(set) { add_resources(set_); }
  ~ResourceScope() { remove_resources(set_); }
  ResourceScope(const ResourceScope&) = delete;
  ResourceScope& operator=(const ResourceScope&) = delete;

 private:
  const ResourceSet& set_;
};

}  // namespace ui
