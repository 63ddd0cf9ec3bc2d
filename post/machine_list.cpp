/*
 * Keeps the machine list in g_postList and moves it to and from a profile file. Used rows sit at
 * the front with no empty description between them; PostListCount relies on this, and removing and
 * appending build on its result. Edits change memory alone until WritePostList stores them.
 */
#include "post/machine_list.h"

#include <utility>
#include <vector>

#include "platform/win/numbers.h"
#include "platform/win/profile.h"
#include "platform/win/program_folder.h"

namespace {

std::string section_name(int row) { return win::format("POST%d", row); }

std::string cut(std::string_view text) { return std::string(text.substr(0, kPostTextMax)); }

}  // namespace

std::string PostListPath() { return win::program_file(kPostListName); }

int ReadPostList(const std::string& path) {
  int used = 0;
  for (int row = 0; row < kPostListRows; ++row) {
    const std::string section = section_name(row);
    std::string description = win::profile_get_string(path, section, "Desc", "", kPostTextMax + 1);
    if (description.empty()) continue;
    // The used count never passes row, so the index stays in range; descriptions in POST0 and
    // POST2 alone land in rows 0 and 1.
    PostEntry& entry = g_postList[static_cast<std::size_t>(used++)];
    entry.description = std::move(description);
    entry.fileName = win::profile_get_string(path, section, "Filename", "", kPostTextMax + 1);
  }
  // Clears rows left from an earlier read, which FindPostEntry would otherwise still match.
  for (int row = used; row < kPostListRows; ++row) g_postList[static_cast<std::size_t>(row)] = PostEntry{};
  return used;
}

bool WritePostList(const std::string& path, std::string* error) {
  std::vector<win::ProfileEntry> entries;
  entries.reserve(2 * kPostListRows);
  for (int row = 0; row < kPostListRows; ++row) {
    const PostEntry& entry = g_postList[static_cast<std::size_t>(row)];
    const std::string section = section_name(row);
    entries.push_back({section, "Desc", entry.description});
    entries.push_back({section, "Filename", entry.fileName});
  }
  return win::profile_write_strings(path, entries, error);
}

int PostListCount() {
  int used = 0;
  while (used < kPostListRows && !g_postList[static_cast<std::size_t>(used)].description.empty()) ++used;
  return used;
}

const PostEntry* FindPostEntry(std::string_view description) {
  for (const PostEntry& entry : g_postList) {
    // The empty test keeps an empty search text from matching an unused row.
    if (!entry.description.empty() && entry.description == description) return &entry;
  }
  return nullptr;
}

// An index out of range throws std::out_of_range, negative ones included, since the cast makes
// them huge.
void SwapPostRows(int a, int b) {
  std::swap(g_postList.at(static_cast<std::size_t>(a)), g_postList.at(static_cast<std::size_t>(b)));
}

bool RemovePostRow(int row) {
  const int used = PostListCount();
  if (row < 0 || row >= used) return false;
  // With 4 rows in use, removing row 1 moves rows 2 and 3 to 1 and 2; row 3 is then emptied.
  for (int i = row; i + 1 < used; ++i) {
    g_postList[static_cast<std::size_t>(i)] = std::move(g_postList[static_cast<std::size_t>(i + 1)]);
  }
  g_postList[static_cast<std::size_t>(used - 1)] = PostEntry{};
  return true;
}

bool AppendPostRow(std::string_view description, std::string_view fileName) {
  const int used = PostListCount();
  if (used >= kPostListRows) return false;
  g_postList[static_cast<std::size_t>(used)] = PostEntry{cut(description), cut(fileName)};
  return true;
}
