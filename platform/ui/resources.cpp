/*
 * Keeps a list of installed resource sets and answers lookups by id from it, scanning from the
 * newest set to the oldest so that a later set overrides an earlier one. The list holds pointers,
 * so a set must outlive its installation, and what the lookups return points into the set's own
 * tables. Two further functions turn resource text into usable form, key names into one spelling
 * and character bitmaps into pixels, and answer malformed text with an empty result.
 */
#include "platform/ui/resources.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace ui {
namespace {

// Built on the first call, so sets may be installed from static initialisers of other source
// files.
std::vector<const ResourceSet*>& sets() {
  static std::vector<const ResourceSet*> s;
  return s;
}

// Filled by position: the order must follow the fields of StandardTexts, and two swapped texts
// would still compile.
const StandardTexts kEnglish{
    "OK",     "Cancel",  "&Yes",    "&No",    "&Abort", "&Retry",  "&Ignore",
    "&Apply", "< &Back", "&Next >", "Finish", "Open",   "Save As", "%s already exists.\nDo you want to replace it?",
};

}  // namespace

void add_resources(const ResourceSet& set) { sets().push_back(&set); }

void remove_resources(const ResourceSet& set) {
  // The search runs backwards, so a set installed twice loses its latest entry: A, B, A becomes A,
  // B. The base() of a reverse iterator lies one element further on, hence the std::next before
  // it. A set that is not installed is ignored.
  auto& s = sets();
  auto it = std::find(s.rbegin(), s.rend(), &set);
  if (it != s.rend()) s.erase(std::next(it).base());
}

// The entry of the set installed last that has the id.
template <class T>
const T* find_entry(std::span<const T> ResourceSet::*table, int id) {
  const auto& s = sets();
  for (auto it = s.rbegin(); it != s.rend(); ++it)
    for (const T& e : (*it)->*table)
      if (e.id == id) return &e;
  return nullptr;
}

const DialogTemplate* find_dialog(int id) { return find_entry(&ResourceSet::dialogs, id); }

std::string_view load_string(int id) {
  const StringEntry* e = find_entry(&ResourceSet::strings, id);
  return e ? e->text : std::string_view{};
}

const BitmapTemplate* find_bitmap(int id) { return find_entry(&ResourceSet::bitmaps, id); }

const MenuTemplate* find_menu(int id) { return find_entry(&ResourceSet::menus, id); }

const AcceleratorTemplate* find_accelerators(int id) { return find_entry(&ResourceSet::accelerators, id); }

const ToolbarTemplate* find_toolbar(int id) { return find_entry(&ResourceSet::toolbars, id); }

std::string normalize_key(std::string_view key) {
  auto lower = [](std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  bool ctrl = false, alt = false, shift = false;
  std::string name;
  while (!key.empty()) {
    const std::size_t plus = key.find('+', 1);  // "Ctrl++" names the plus key
    const std::string part = lower(key.substr(0, plus));
    // Without the npos case plus + 1 would wrap to 0, nothing would be removed and the loop would
    // not end.
    key.remove_prefix(plus == std::string_view::npos ? key.size() : plus + 1);
    if (!name.empty()) return {};  // nothing may follow the key
    if (part == "ctrl" || part == "control")
      ctrl = true;
    else if (part == "alt")
      alt = true;
    else if (part == "shift")
      shift = true;
    else
      name = part;
  }
  static const struct {
    const char* in;
    const char* out;
  } kNames[] = {
      {"enter", "Enter"},   {"return", "Enter"}, {"esc", "Esc"},    {"escape", "Esc"},    {"backspace", "Backspace"},
      {"tab", "Tab"},       {"space", "Space"},  {"del", "Delete"}, {"delete", "Delete"}, {"ins", "Insert"},
      {"insert", "Insert"}, {"home", "Home"},    {"end", "End"},    {"pgup", "PgUp"},     {"pgdown", "PgDown"},
      {"left", "Left"},     {"right", "Right"},  {"up", "Up"},      {"down", "Down"},
  };
  std::string out;
  if (name.size() == 1 && std::isgraph(static_cast<unsigned char>(name[0]))) {
    out = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))));
  } else if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f' &&
             std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // At most two digits get here, so stoi cannot overflow. Going through the number also drops a
    // leading zero: "f01" gives "F1", while "f0" and "f25" give an empty result.
    const int n = std::stoi(name.substr(1));
    if (n < 1 || n > 24) return {};
    out = "F" + std::to_string(n);
  } else {
    for (const auto& k : kNames)
      if (name == k.in) out = k.out;
  }
  if (out.empty()) return {};
  return std::string(ctrl ? "Ctrl+" : "") + (alt ? "Alt+" : "") + (shift ? "Shift+" : "") + out;
}

std::vector<std::uint32_t> bitmap_pixels(const BitmapTemplate& bitmap) {
  std::uint32_t colours[256];
  bool known[256] = {};
  // Entries "c RRGGBB": a character, a blank, six hex digits, then a blank or the end.
  const std::string_view p = bitmap.palette;
  // Entries of 8 characters joined by single blanks take 9n - 1 characters: two entries take 17,
  // and 17 + 1 divides by 9.
  if (!p.empty() && (p.size() + 1) % 9 != 0) return {};
  for (std::size_t i = 0; i + 8 <= p.size(); i += 9) {
    if (i + 8 < p.size() && p[i + 8] != ' ') return {};
    std::uint32_t rgb = 0;
    for (std::size_t k = i + 2; k < i + 8; ++k) {
      const char c = p[k];
      const int v = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                           : -1;
      if (v < 0 || p[i + 1] != ' ') return {};
      rgb = rgb << 4 | static_cast<std::uint32_t>(v);
    }
    // Plain char may be negative; the cast keeps the index within 0 to 255.
    const auto key = static_cast<unsigned char>(p[i]);
    colours[key] = 0xFF000000u | rgb;
    known[key] = true;
  }
  // Negative sizes count as 0, as they would otherwise wrap to huge unsigned values.
  const std::size_t count = static_cast<std::size_t>(std::max<int>(bitmap.width, 0)) *
                            static_cast<std::size_t>(std::max<int>(bitmap.height, 0));
  if (bitmap.pixels.size() != count) return {};
  std::vector<std::uint32_t> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto key = static_cast<unsigned char>(bitmap.pixels[i]);
    // Entries of colours not named by the palette are uninitialised, so this test must come before
    // the read.
    if (!known[key]) return {};
    out[i] = colours[key];
  }
  return out;
}

const StandardTexts& english_texts() { return kEnglish; }

const StandardTexts& standard_texts() {
  const auto& s = sets();
  // A set without texts is passed over, and the texts come whole from one set, not field by field.
  for (auto it = s.rbegin(); it != s.rend(); ++it)
    if ((*it)->texts) return *(*it)->texts;
  return kEnglish;
}

}  // namespace ui
