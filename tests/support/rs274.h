// The stand-alone RS-274 interpreter "rs274" of the Debian package linuxcnc-uspace
// (scripts/setup installs it), for tests that check written NC programs.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace testsupport {

// The interpreter's path, or empty when it is not installed.
inline std::string rs274() {
  for (const char* dir : {"/usr/bin", "/usr/local/bin"}) {
    const std::string path = std::string(dir) + "/rs274";
    if (::access(path.c_str(), X_OK) == 0) return path;
  }
  return {};
}

// Runs the interpreter on an NC file in batch mode, in `work`; its exit status and what
// it printed.
inline int interpret_nc(const std::string& program, const std::string& nc, const std::filesystem::path& work,
                        std::string* log) {
  const std::string logPath = (work / "rs274.log").string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(work.c_str()) != 0) ::_exit(126);
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::execl(program.c_str(), program.c_str(), "-g", nc.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  *log = read_bytes(logPath);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testsupport
