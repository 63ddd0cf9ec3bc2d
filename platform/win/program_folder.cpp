#include "platform/win/program_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

std::string g_szAppDir;

namespace win {

std::string with_trailing_separator(std::string folder) {
  if (folder.empty() || folder.back() != kPathSeparator) folder.push_back(kPathSeparator);
  return folder;
}

std::string executable_folder() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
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

std::string program_file(std::string_view name) { return g_szAppDir + std::string(name); }

}  // namespace win
