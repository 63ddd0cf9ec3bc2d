// A temporary program folder for the life of the object: g_szAppDir points into a
// fresh folder and is restored afterwards, so tests never touch the real one.
#pragma once

#include <string>

#include "platform/win/program_folder.h"
#include "tests/support/temp_dir.h"

namespace testsupport {

class ProgramFolder {
 public:
  ProgramFolder() : saved_(g_szAppDir) { g_szAppDir = dir_.folder(); }
  ~ProgramFolder() { g_szAppDir = saved_; }
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  const TempDir& dir() const { return dir_; }
  std::string file(const std::string& name) const { return dir_.file(name); }

 private:
  TempDir dir_;
  std::string saved_;
};

}  // namespace testsupport
