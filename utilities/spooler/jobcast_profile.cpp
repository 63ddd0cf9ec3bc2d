/*
 * Keeps the settings as text values in one ini file and turns them into checked values on reading.
 * JobcastProfile holds only the path, so each read or write goes to the profile functions afresh.
 * RecentFileList works in memory between Load and Save.
 */
#include "utilities/spooler/jobcast_profile.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/win/profile.h"

namespace jobcast {
namespace {

constexpr std::string_view kDefault = "Default";
constexpr std::string_view kRecent = "Recent File List";
constexpr std::size_t kValueSize = 4096;

std::string recent_key(std::size_t index) { return "File" + std::to_string(index + 1); }

}  // namespace

// " +12 " gives 12. "12k" gives nothing because parsing stops before the end, and a number too
// large for int gives nothing either. "-5" does parse, so callers must check the range.
std::optional<int> parse_block_size(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  // from_chars does not accept a leading plus sign.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string jobcast_profile_path() {
  std::filesystem::path folder;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored, as if it were unset.
  if (config && *config == '/') {
    folder = config;
  } else {
    const char* home = std::getenv("HOME");
    folder = std::filesystem::path(home && *home ? home : ".") / ".config";
  }
  return (folder / "Jobcast" / "Jobcast.ini").string();
}

JobcastProfile::JobcastProfile(std::string path) : path_(std::move(path)) {}

int JobcastProfile::ReadBlockSize() const {
  const std::optional<int> kb = parse_block_size(win::profile_get_string(path_, kDefault, "BlockSize", "", kValueSize));
  return kb && block_size_in_range(*kb) ? *kb : kDefaultBlockSize;
}

bool JobcastProfile::WriteBlockSize(int kb) const { return write(kDefault, "BlockSize", std::to_string(kb)); }

std::string JobcastProfile::ReadPrinter() const {
  return win::profile_get_string(path_, kDefault, "Printer", "", kValueSize);
}

bool JobcastProfile::WritePrinter(std::string_view text) const { return write(kDefault, "Printer", text); }

std::vector<std::string> JobcastProfile::ReadRecentFiles() const {
  std::vector<std::string> files;
  for (std::size_t i = 0; i < kRecentFileCount; ++i) {
    std::string file = win::profile_get_string(path_, kRecent, recent_key(i), "", kValueSize);
    // Empty entries are skipped, so a gap between the keys closes up in the list.
    if (!file.empty()) files.push_back(std::move(file));
  }
  return files;
}

bool JobcastProfile::WriteRecentFiles(const std::vector<std::string>& files) const {
  bool ok = true;
  // All the keys are written, not just those in use. With two files, "File3" to "File8" are
  // blanked; otherwise entries of a longer, earlier list would return at the next load.
  for (std::size_t i = 0; i < kRecentFileCount; ++i) {
    // The write stands before "&& ok" so that one failure does not stop the remaining keys from
    // being written.
    ok = write(kRecent, recent_key(i), i < files.size() ? files[i] : std::string()) && ok;
  }
  return ok;
}

bool JobcastProfile::write(std::string_view section, std::string_view key, std::string_view value) const {
  std::error_code ec;
  // An error here is not reported by itself; the result comes from the write that follows.
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  return win::profile_write_string(path_, section, key, value);
}

void RecentFileList::Add(const std::string& path) {
  if (path.empty()) return;
  // Removing the path first keeps it unique and lets a reopened file move to the front without
  // pushing another one out.
  files_.erase(std::remove(files_.begin(), files_.end(), path), files_.end());
  files_.insert(files_.begin(), path);
  // Only the last entry, the oldest, can be over the limit.
  if (files_.size() > kRecentFileCount) files_.resize(kRecentFileCount);
}

// An index past the end changes nothing.
void RecentFileList::Remove(std::size_t index) {
  if (index < files_.size()) files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace jobcast
