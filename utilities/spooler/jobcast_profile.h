// Jobcast's settings: the block size, the printer and the recent-file list, kept in
// "Jobcast/Jobcast.ini" in the user's configuration folder.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jobcast {

inline constexpr int kDefaultBlockSize = 10;  // kilobytes
inline constexpr int kMinBlockSize = 1;
inline constexpr int kMaxBlockSize = 65536;
inline constexpr std::size_t kRecentFileCount = 8;

// A block size as typed: a whole number, blanks around it allowed; no range check.
std::optional<int> parse_block_size(std::string_view text);
inline bool block_size_in_range(long long kb) { return kb >= kMinBlockSize && kb <= kMaxBlockSize; }

// $XDG_CONFIG_HOME (or ~/.config) followed by "/Jobcast/Jobcast.ini".
std::string jobcast_profile_path();

class JobcastProfile {
 public:
  explicit JobcastProfile(std::string path = jobcast_profile_path());
  // Every Write returns false when a key could not be written.

  // "Default"/"BlockSize": kDefaultBlockSize when missing, not a whole number or
  // outside the valid range.
  int ReadBlockSize() const;
  bool WriteBlockSize(int kb) const;

  // "Default"/"Printer": "driver,device,port" or empty.
  std::string ReadPrinter() const;
  bool WritePrinter(std::string_view text) const;

  std::vector<std::string> ReadRecentFiles() const;
  bool WriteRecentFiles(const std::vector<std::string>& files) const;

  const std::string& path() const { return path_; }

 private:
  bool write(std::string_view section, std::string_view key, std::string_view value) const;
  std::string path_;
};

// The most recently opened files, newest first, at most kRecentFileCount.
class RecentFileList {
 public:
  void Load(const JobcastProfile& profile) { files_ = profile.ReadRecentFiles(); }
  bool Save(const JobcastProfile& profile) const { return profile.WriteRecentFiles(files_); }

  // Puts a path first (moving it when it is already listed).
  void Add(const std::string& path);
  void Remove(std::size_t index);
  const std::vector<std::string>& files() const { return files_; }

 private:
  std::vector<std::string> files_;
};

}  // namespace jobcast
