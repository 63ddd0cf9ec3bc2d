#include "platform/ui/resources.h"

#include <algorithm>
#include <vector>

namespace ui {
namespace {

std::vector<const ResourceSet*>& sets() {
  static std::vector<const ResourceSet*> s;
  return s;
}

const StandardTexts kEnglish{
    "OK",     "Cancel",  "&Yes",   "&No",  "&Abort", "&Retry", "&Ignore",
    "&Apply", "< &Back", "&Next >", "Finish", "Open", "Save As",
    "%s already exists.\nDo you want to replace it?",
};

}  // namespace

void add_resources(const ResourceSet& set) { sets().push_back(&set); }

void remove_resources(const ResourceSet& set) {
  auto& s = sets();
  auto it = std::find(s.rbegin(), s.rend(), &set);
  if (it != s.rend()) s.erase(std::next(it).base());
}

const DialogTemplate* find_dialog(int id) {
  const auto& s = sets();
  for (auto it = s.rbegin(); it != s.rend(); ++it)
    for (const DialogTemplate& d : (*it)->dialogs)
      if (d.id == id) return &d;
  return nullptr;
}

std::string_view load_string(int id) {
  const auto& s = sets();
  for (auto it = s.rbegin(); it != s.rend(); ++it)
    for (const StringEntry& e : (*it)->strings)
      if (e.id == id) return e.text;
  return {};
}

const StandardTexts& standard_texts() {
  const auto& s = sets();
  for (auto it = s.rbegin(); it != s.rend(); ++it)
    if ((*it)->texts) return *(*it)->texts;
  return kEnglish;
}

}  // namespace ui
