#include "app/karatool/recent_files.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "platform/win/profile.h"
#include "platform/win/user_folders.h"

namespace karatool {
namespace {

constexpr const char* kSection = "Recent File List";
constexpr std::size_t kPathBuffer = 4096;
// What the list can hold, with room for its section, keys, line ends and comments.
constexpr std::uintmax_t kMaxListFile = 64 * 1024;

std::string key(int i) { return "File" + std::to_string(i + 1); }

}  // namespace

std::string RecentFileList::default_file() {
  const std::string folder = win::config_folder("karatool");
  return folder.empty() ? std::string() : folder + "/karatool.ini";
}

void RecentFileList::load() {
  files_.clear();
  if (ini_.empty()) return;
  // The list's file holds five names of at most kPathBuffer characters; a far larger
  // file is not read at all (each key would read all of it), and the list starts empty.
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(ini_, ec);
  if (!ec && size > kMaxListFile) return;
  for (int i = 0; i < kSize; ++i) {
    std::string path = win::profile_get_string(ini_, kSection, key(i), "", kPathBuffer);
    if (!path.empty() && std::find(files_.begin(), files_.end(), path) == files_.end())
      files_.push_back(std::move(path));
  }
}

bool RecentFileList::add(const std::string& path) {
  // A name that would break the ini file's lines is not kept.
  if (path.empty() || path.find_first_of("\r\n") != std::string::npos) return true;
  files_.erase(std::remove(files_.begin(), files_.end(), path), files_.end());
  files_.insert(files_.begin(), path);
  if (files_.size() > static_cast<std::size_t>(kSize)) files_.resize(kSize);
  return save();
}

bool RecentFileList::remove(const std::string& path) {
  files_.erase(std::remove(files_.begin(), files_.end(), path), files_.end());
  return save();
}

bool RecentFileList::save() const {
  if (ini_.empty()) return true;
  // One write of every key: the file is replaced once.
  std::vector<win::ProfileEntry> entries;
  for (int i = 0; i < kSize; ++i)
    entries.push_back({kSection, key(i), i < static_cast<int>(files_.size()) ? files_[i] : std::string()});
  return win::profile_write_strings(ini_, entries);
}

}  // namespace karatool
