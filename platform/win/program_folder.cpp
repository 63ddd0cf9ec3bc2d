/*
 * Works out the folders the program uses. init_program_folder fills g_szAppDir from KARATOOL_HOME
 * or, failing that, from the executable's location, and program_file puts that folder before a
 * name. documents_folder is independent of it and looks the user's folder up afresh on each call.
 */
#include "platform/win/program_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

std::string g_szAppDir;

namespace win {

// An empty folder becomes the separator alone; one that already ends in it is unchanged, so
// repeated calls add nothing.
std::string with_trailing_separator(std::string folder) {
  if (folder.empty() || folder.back() != kPathSeparator) folder.push_back(kPathSeparator);
  return folder;
}

std::string executable_folder() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // When the link cannot be read, the current folder stands in for the executable's.
  if (ec) return with_trailing_separator(std::filesystem::current_path(ec).string());
  return with_trailing_separator(exe.parent_path().string());
}

const std::string& init_program_folder() {
  const char* home = std::getenv("KARATOOL_HOME");
  if (home && *home)
    g_szAppDir = with_trailing_separator(home);
  else
    g_szAppDir = executable_folder();
  return g_szAppDir;
}

// Plain joining, which relies on the trailing separator. Before init_program_folder has run the
// folder is empty and the name comes back relative.
std::string program_file(std::string_view name) { return g_szAppDir + std::string(name); }

namespace {

bool is_folder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(path, ec);
}

// XDG_DOCUMENTS_DIR of the user's folder list: a line XDG_DOCUMENTS_DIR="$HOME/..."
// (the form the desktop's user-dirs tool writes); empty when there is none.
std::string xdg_documents(const std::string& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string base = config && *config ? std::string(config) : home + "/.config";
  std::ifstream in(base + "/user-dirs.dirs");
  std::string line;
  constexpr std::string_view key = "XDG_DOCUMENTS_DIR=\"";
  while (std::getline(in, line)) {
    // The key must start the line, so commented-out or indented entries are passed over; the first
    // match decides the result.
    if (line.compare(0, key.size(), key) != 0) continue;
    std::string value = line.substr(key.size());
    const std::size_t quote = value.find('"');
    if (quote == std::string::npos) return {};
    value.resize(quote);
    // Only a leading $HOME is expanded: with home "/home/u", "$HOME/Docs" becomes "/home/u/Docs".
    // A value that is still not absolute is dropped below.
    if (value.compare(0, 5, "$HOME") == 0) value.replace(0, 5, home);
    // The home folder itself stands for "no documents folder".
    return value.empty() || value.front() != '/' || value == home || value == home + "/" ? std::string() : value;
  }
  return {};
}

}  // namespace

// Each candidate must exist as a folder: the configured one, then Documents under the home folder,
// then home itself. Empty means none was found.
std::string documents_folder() {
  const char* h = std::getenv("HOME");
  const std::string home = h ? h : "";
  if (home.empty()) return {};
  if (const std::string xdg = xdg_documents(home); is_folder(xdg)) return xdg;
  if (const std::string docs = home + "/Documents"; is_folder(docs)) return docs;
  return is_folder(home) ? home : std::string();
}

}  // namespace win
