// The recent-file list of the program: the last five files opened, newest first,
// kept in the user's configuration folder ("karatool.ini", section
// [Recent File List], keys File1 to File5).
#pragma once

#include <string>
#include <vector>

namespace karatool {

class RecentFileList {
 public:
  static constexpr int kSize = 5;

  // ini: the file the list lives in; empty: the list is kept in memory only.
  explicit RecentFileList(std::string ini) : ini_(std::move(ini)) {}

  // The file in the user's configuration folder; empty when there is none.
  static std::string default_file();

  // Reads the list, replacing what it held. Empty keys and repeated names are skipped.
  void load();
  // Puts path first (taking it out of its old place), drops the oldest past five and
  // writes the list. False when the file could not be written.
  bool add(const std::string& path);
  // Takes a file out of the list (one that can no longer be opened) and writes it;
  // false as add.
  bool remove(const std::string& path);
  const std::vector<std::string>& files() const { return files_; }

 private:
  bool save() const;

  std::string ini_;
  std::vector<std::string> files_;
};

}  // namespace karatool
