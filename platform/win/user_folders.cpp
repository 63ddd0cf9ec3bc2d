/*
 * Finds the per-user folders from environment variables, with a fallback when the variable is
 * unset, empty or relative. A runtime folder is returned only after is_private_folder has accepted
 * it, whether it was named by the environment or made under /tmp. The configuration folder is
 * built, parents included, by make_folders. No result is kept between calls, so each call reads
 * the environment and the disk again.
 */
#include "platform/win/user_folders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace win {
namespace {

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

bool absolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// Creates every missing folder of path with the mode (parents too).
bool make_folders(const std::string& path, mode_t mode) {
  // A prefix ends at each '/' after the first character and at the end of the path: "/a/b" gives
  // "/a", then "/a/b".
  for (std::size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos != path.size() && path[pos] != '/') continue;
    const std::string part = path.substr(0, pos);
    if (::mkdir(part.c_str(), mode) != 0 && errno != EEXIST) return false;
  }
  // EEXIST also comes back when a plain file has the name, so the end result is checked here.
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool is_private_folder(const std::string& path) {
  struct stat st {};
  // lstat looks at a link itself, so a link to a private folder is still refused by S_ISDIR.
  if (::lstat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

std::string runtime_folder(std::string_view program, std::string* error) {
  std::string folder = env("XDG_RUNTIME_DIR");
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (absolute(folder) && is_private_folder(folder)) return folder;

  folder = "/tmp/" + std::string(program) + "-" + std::to_string(::getuid());
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    if (error) *error = folder + ": " + std::strerror(errno);
    return {};
  }
  // Someone else may have made the name first: use it only when it is ours alone.
  if (!is_private_folder(folder)) {
    if (error) *error = folder + ": not a private folder of this user";
    return {};
  }
  return folder;
}

std::string config_folder(std::string_view program) {
  std::string base = env("XDG_CONFIG_HOME");
  if (!absolute(base)) {
    const std::string home = env("HOME");
    if (!absolute(home)) return {};
    base = home + "/.config";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string folder = base + "/" + std::string(program);
  if (!make_folders(folder, 0700)) return {};
  return folder;
}

}  // namespace win
