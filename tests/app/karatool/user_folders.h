// The program folder and the user's configuration folder point into temporary folders
// before the application object reads them.
#pragma once

#include <cstdlib>

#include "tests/support/temp_dir.h"

namespace testsupport {

struct UserFolders {
  UserFolders() {
    ::setenv("KARATOOL_HOME", home.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  }
  ~UserFolders() {
    ::unsetenv("KARATOOL_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
  }
  TempDir home, config;
};

}  // namespace testsupport
